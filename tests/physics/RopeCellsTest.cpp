// The ropes' distance field cells made from our blocks before Bullet looks them up: the rope
// must move exactly as with Bullet's own solver, and every cell Bullet reads must be one of ours.
#include "engine/physics/internal/RopeCells.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/internal/BulletSettings.h"
#include "engine/physics/internal/Dispatcher.h"

namespace {

using namespace engine::physics_detail;

// A rope dropped across a row of boxes and a ball on a floor, one end pinned, pulled sideways
// so that its particles keep reaching new regions of the shapes.
class RopeScene {
 public:
  explicit RopeScene(bool ourCells)
      : configuration_(MakeCollisionConfiguration()),
        dispatcher_(configuration_.get()),
        broadphase_(MakeBroadphase()),
        solver_(MakeSolver()),
        world_(MakeWorld(dispatcher_, *broadphase_, *solver_, *configuration_, ourCells ? &ropeSolver_ : nullptr)) {
    world_->setGravity(btVector3(0, -9.8f, 0));
    world_->getWorldInfo().m_gravity = btVector3(0, -9.8f, 0);
    if (ourCells) {
      cells_ = std::make_unique<RopeCells>(world_->getWorldInfo().m_sparsesdf);
      ropeSolver_.Attach(cells_.get());
    }
    Add(0, &floor_, btVector3(0, -0.5f, 0));
    for (int i = 0; i < 4; ++i) Add(0, &box_, btVector3(static_cast<float>(i) * 1.5f - 2, 0.5f, 0));
    ball_ = Add(2, &sphere_, btVector3(1, 2.5f, 0.3f));
    rope_.reset(btSoftBodyHelpers::CreateRope(world_->getWorldInfo(), btVector3(-3, 3, 0), btVector3(3, 3, 0), 30, 1));
    rope_->setTotalMass(1);
    rope_->getCollisionShape()->setMargin(0.05f);
    world_->addSoftBody(rope_.get());
    if (cells_) cells_->ReserveAhead(static_cast<size_t>(rope_->m_nodes.size()));
  }
  ~RopeScene() {
    world_->removeSoftBody(rope_.get());
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
  }
  RopeScene(const RopeScene&) = delete;
  RopeScene& operator=(const RopeScene&) = delete;

  void Step(int s) {
    rope_->addForce(btVector3(s % 200 < 100 ? 3.0f : -3.0f, 0, s % 70 < 35 ? 1.5f : -1.5f));
    world_->stepSimulation(1.0f / 60, 0, 1.0f / 60);
    // Old cells let go and a shape's cells dropped, as the game does now and then.
    btSparseSdf<3>& field = world_->getWorldInfo().m_sparsesdf;
    if (s % 40 == 39) {
      if (cells_)
        cells_->GarbageCollect(1);
      else
        field.GarbageCollect(1);
    }
    if (s % 90 == 89) {
      if (cells_)
        cells_->RemoveReferences(&box_);
      else
        field.ncells -= field.RemoveReferences(&box_);
    }
  }
  std::vector<btVector3> Particles() const {
    std::vector<btVector3> out;
    out.reserve(static_cast<size_t>(rope_->m_nodes.size()) + 1);
    for (int i = 0; i < rope_->m_nodes.size(); ++i) out.push_back(rope_->m_nodes[i].m_x);
    out.push_back(ball_->getWorldTransform().getOrigin());
    return out;
  }
  int CellsInField() const {
    const btSparseSdf<3>& field = world_->getWorldInfo().m_sparsesdf;
    int n = 0;
    for (int i = 0; i < field.cells.size(); ++i)
      for (const btSparseSdf<3>::Cell* c = field.cells[i]; c; c = c->next) ++n;
    return n;
  }
  int FieldCount() const { return world_->getWorldInfo().m_sparsesdf.ncells; }
  const RopeCells* cells() const { return cells_.get(); }

 private:
  btRigidBody* Add(float mass, btCollisionShape* shape, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    world_->addRigidBody(bodies_.back().get());
    return bodies_.back().get();
  }

  std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> configuration_;
  Dispatcher dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  RopeSoftBodySolver ropeSolver_;
  std::unique_ptr<DynamicsWorld> world_;
  std::unique_ptr<RopeCells> cells_;  // before the world goes
  btBoxShape floor_{btVector3(20, 0.5f, 20)};
  btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape sphere_{0.4f};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::unique_ptr<btSoftBody> rope_;
  btRigidBody* ball_ = nullptr;
};

TEST(RopeCellsTest, TheRopeMovesAsWithBulletsOwnCellsAndEveryCellReadIsOurs) {
  RopeScene ours(true), bullets(false);
  int most = 0;
  for (int s = 0; s < 600; ++s) {
    ours.Step(s);
    bullets.Step(s);
    const std::vector<btVector3> a = ours.Particles(), b = bullets.Particles();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
      for (int k = 0; k < 3; ++k) ASSERT_EQ(a[i][k], b[i][k]) << "step " << s << ", particle " << i << ", axis " << k;
    // The same cells, all of them from our blocks: Bullet never had to make one.
    ASSERT_EQ(ours.CellsInField(), bullets.CellsInField()) << "step " << s;
    ASSERT_EQ(static_cast<int>(ours.cells()->inUse()), ours.CellsInField()) << "step " << s;
    ASSERT_EQ(ours.FieldCount(), bullets.FieldCount()) << "step " << s;
    most = std::max(most, ours.CellsInField());
  }
  EXPECT_GT(most, 20);  // the rope did reach the shapes
}

}  // namespace
