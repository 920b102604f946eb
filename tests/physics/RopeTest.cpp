// The rope: particles joined by ordered elements, contacts with distance and
// particle index each step, tearing an element and rebuilding.
#include <algorithm>

#include "engine/physics/Rope.h"
#include "engine/physics/RopeSolver.h"
#include "engine/physics/internal/Simulation.h"
#include "physics/PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physics_test;

namespace {

class RopeTest : public EngineTest {
 protected:
  // A rope hung between two pins, 4 long, 1 above a box that it sags onto.
  Rope* HungRope(bool pinEnd = true) {
    GameObject* go = Spawn("rope", {0, 3, 0});
    solver = go->AddComponent<RopeSolver>();
    Rope* rope = go->AddComponent<Rope>();
    rope->startPoint = {-2, 0, 0};
    rope->endPoint = {2, 0, 0};
    rope->particles = 21;
    rope->pinEnd = pinEnd;
    solver->OnCollision.Subscribe(go, 1, [this](const std::vector<RopeContact>& contacts) {
      ++raises;
      last = contacts;
    });
    return rope;
  }
  RopeSolver* solver = nullptr;
  int raises = 0;
  std::vector<RopeContact> last;
};

// Cells of the ropes' collision cache that still belong to `shape`.
int CachedCellsOf(const btCollisionShape* shape) {
  const btSparseSdf<3>& cache = PhysicsWorld::Current().simulation().dynamics().getWorldInfo().m_sparsesdf;
  int n = 0;
  for (int i = 0; i < cache.cells.size(); ++i)
    for (const btSparseSdf<3>::Cell* c = cache.cells[i]; c; c = c->next) n += c->pclient == shape;
  return n;
}

TEST_F(RopeTest, ElementsLinkNeighbouringParticlesInOrder) {
  Rope* rope = HungRope();
  Step();
  ASSERT_EQ(rope->particleCount(), 21);
  ASSERT_EQ(rope->elementCount(), 20);
  for (int i = 0; i < rope->elementCount(); ++i) {
    const RopeElement& e = rope->elements()[static_cast<size_t>(i)];
    EXPECT_EQ(e.particle1, i);
    EXPECT_EQ(e.particle2, i + 1);
    EXPECT_NEAR(e.restLength, 0.2f, 1e-4f);
    EXPECT_FALSE(e.torn);
  }
  EXPECT_NEAR(rope->particlePosition(0).x, -2, 1e-4f);
  EXPECT_NEAR(rope->particlePosition(20).x, 2, 1e-4f);
}

TEST_F(RopeTest, TheSolverReportsEveryStepAndTouchesCarryParticleAndDistance) {
  GameObject* block = Spawn("block", {0, 1.5f, 0});
  AddBox(block, {1, 1, 2});
  Rope* rope = HungRope(false);  // the free end swings down over the block
  Step(10);
  EXPECT_EQ(raises, 10);
  bool touched = false;
  for (int i = 0; i < 120 && !touched; ++i) {
    Step();
    for (const RopeContact& c : last)
      if (c.distance < 0.01f) touched = true;
  }
  ASSERT_TRUE(touched);
  for (const RopeContact& c : last) {
    EXPECT_GE(c.particle, 0);
    EXPECT_LT(c.particle, rope->particleCount());
    EXPECT_EQ(c.rope, rope);
    EXPECT_EQ(c.other, block->GetComponent<BoxCollider>());
    // The particle really is at that distance above the block's top face (y = 2).
    EXPECT_NEAR(rope->particlePosition(c.particle).y - 2, c.distance, 0.05f);
  }
}

// Blocks of one size share a shape, so the cells the rope's touches built stay for the next
// block of that size. The cache is keyed by shape address: once a shape is freed, a shape
// made later at that address must not read its distances.
TEST_F(RopeTest, CachedDistancesStayWithAKeptShapeAndGoWhenItIsFreed) {
  // The shape of the static object standing where `go` stands.
  auto shapeOf = [](GameObject* go) -> const btCollisionShape* {
    const auto& objects = PhysicsWorld::Current().simulation().dynamics().getCollisionObjectArray();
    btVector3 at(go->transform().position().x, go->transform().position().y, go->transform().position().z);
    for (int i = 0; i < objects.size(); ++i)
      if (objects[i]->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT &&
          objects[i]->getWorldTransform().getOrigin().distance(at) < 1e-4f)
        return objects[i]->getCollisionShape();
    return nullptr;
  };
  GameObject* block = Spawn("block", {0, 1.5f, 0});
  AddBox(block, {1, 1, 2});
  HungRope(false);
  Step(60);
  const btCollisionShape* shape = shapeOf(block);
  ASSERT_GT(CachedCellsOf(shape), 0) << "the rope never touched the block";

  Destroy(block);
  Step(2);
  int cells = CachedCellsOf(shape);
  EXPECT_GT(cells, 0) << "a shape no collider uses yet is kept, and its cells with it";
  GameObject* again = Spawn("again", {0, 1.5f, 0});
  AddBox(again, {1, 1, 2});
  Step();
  EXPECT_EQ(shapeOf(again), shape);
  EXPECT_GE(CachedCellsOf(shape), cells);

  // Blocks of other sizes come and go until the kept shape is the oldest of too many.
  Destroy(again);
  for (size_t i = 0; i <= physics_detail::ShapeCache::kKeptUnused; ++i) {
    GameObject* other = Spawn("other", {10, 1, 0});
    AddBox(other, {0.5f + 0.01f * static_cast<float>(i), 1, 1});
    Step();
    Destroy(other);
    Step();
  }
  Step();
  EXPECT_EQ(CachedCellsOf(shape), 0);
}

TEST_F(RopeTest, ATornElementLetsTheRopeComeApartThereAndStaysListed) {
  for (bool tear : {false, true}) {
    SCOPED_TRACE(tear ? "torn" : "whole");
    RestartWorld();
    Rope* rope = HungRope();
    Step(2);
    if (tear) {
      EXPECT_TRUE(rope->Tear(10));
      EXPECT_FALSE(rope->Tear(10)) << "already torn";
      EXPECT_FALSE(rope->Tear(20)) << "past the last element";
      rope->RebuildConstraintsFromElements();
    }
    Step(120);
    EXPECT_EQ(rope->elementCount(), 20);
    EXPECT_EQ(rope->elements()[10].torn, tear);
    float gap = glm::length(rope->particlePosition(11) - rope->particlePosition(10));
    float neighbour = glm::length(rope->particlePosition(6) - rope->particlePosition(5));
    if (tear) {
      EXPECT_GT(gap, 1.0f) << "the two halves hang from their pins";
    } else {
      EXPECT_LT(gap, 0.3f);
    }
    EXPECT_LT(neighbour, 0.3f);
  }
}

TEST_F(RopeTest, RebuildingRestoresRestLengthsEvenWhenNothingWasTorn) {
  Rope* rope = HungRope();
  Step(60);
  rope->RebuildConstraintsFromElements();
  Step(60);
  for (int i = 0; i + 1 < rope->particleCount(); ++i)
    EXPECT_LT(glm::length(rope->particlePosition(i + 1) - rope->particlePosition(i)), 0.3f);
}

TEST_F(RopeTest, TearingAtTheFirstCloseContactCutsTheRopeWhereItTouches) {
  GameObject* blade = Spawn("blade", {0, 2.85f, 0});  // just under the rope
  AddBox(blade, {0.2f, 0.2f, 2});
  Rope* rope = HungRope();
  int tornAt = -1;
  solver->OnCollision.Subscribe(rope, 2, [&](const std::vector<RopeContact>& contacts) {
    for (const RopeContact& c : contacts)
      if (c.distance < 0.01f && tornAt < 0) {
        tornAt = c.particle;
        if (c.particle < rope->elementCount()) rope->Tear(c.particle);
        rope->RebuildConstraintsFromElements();
        return;
      }
  });
  Step(120);
  ASSERT_GE(tornAt, 8);
  ASSERT_LE(tornAt, 12);
  EXPECT_TRUE(rope->elements()[static_cast<size_t>(tornAt)].torn);
  EXPECT_EQ(std::count_if(rope->elements().begin(), rope->elements().end(), [](auto& e) { return e.torn; }), 1);
}

TEST_F(RopeTest, ARopeHungOnABodyFollowsItAndLetsGoWhenTheBodyIsDestroyed) {
  GameObject* hook = Spawn("hook", {-2, 3, 0});
  AddSphere(hook, 0.2f);
  AddBody(hook, true);
  Rope* rope = HungRope(false);
  rope->startBody = Ref<Rigidbody>(hook->GetComponent<Rigidbody>());
  rope->pinStart = false;
  rope->setEnabled(false);
  rope->setEnabled(true);  // rebuilt with the body
  Step(30);
  for (int i = 0; i < 40; ++i) {
    hook->transform().setPosition(hook->transform().position() + Vector3(0, 0.05f, 0));
    Step();
  }
  Step(60);
  EXPECT_NEAR(rope->particlePosition(0).y, 5, 0.1f);
  Destroy(hook);
  Step(60);
  EXPECT_LT(rope->particlePosition(0).y, 4) << "falls once its hook is gone";
}

}  // namespace
