// The world's contact solver drops the friction rows of frictionless contacts: it must
// compute exactly what Bullet's own solver computes, with and without friction about.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/internal/BulletSettings.h"
#include "engine/physics/internal/Dispatcher.h"

namespace {

using namespace engine::physics_detail;

// What is compared for each body after a run.
struct BodyState {
  btVector3 position, velocity, spin;
};

// Boxes and capsules thrown across a floor and into each other, half of them frictionless;
// after `switchAt` steps the sliders' friction goes to 0 while they still slide.
class Scene {
 public:
  // The members are built in the order they are declared, which is why the configuration comes
  // first and the world last: the dispatcher takes the configuration, and the world takes all
  // four.
  explicit Scene(std::unique_ptr<btSequentialImpulseConstraintSolver> solver)
      : configuration_(MakeCollisionConfiguration()),
        dispatcher_(configuration_.get()),
        broadphase_(MakeBroadphase()),
        solver_(std::move(solver)),
        world_(MakeWorld(dispatcher_, *broadphase_, *solver_, *configuration_)) {
    world_->setGravity(btVector3(0, -9.8f, 0));
    // Mass 0 makes the floor static. It is not put in bodies_, so its friction stays at 0.8 when
    // the others are switched.
    Add(0, &plane_, btVector3(0, 0, 0), 0.8f);
    for (int i = 0; i < 24; ++i) {
      float x = static_cast<float>(i % 6) * 1.1f, z = static_cast<float>(i / 6) * 1.1f;
      btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&capsule_) : &box_;
      // The pattern repeats every four bodies: 0 and 1 have no friction, 2 and 3 have 0.6. As
      // shapes alternate, boxes and capsules both come in each kind. Starting heights cycle
      // through 0.5, 1.1 and 1.7.
      btRigidBody* body = Add(1, shape, btVector3(x, 0.5f + 0.6f * static_cast<float>(i % 3), z), i % 4 < 2 ? 0 : 0.6f);
      // Every third body moves against the rest along x, which drives them into each other.
      body->setLinearVelocity(btVector3(i % 3 ? 3.0f : -2.0f, 0, i % 5 ? 1.0f : -1.5f));
      body->setAngularVelocity(btVector3(0, static_cast<float>(i % 7) - 3, 0));
      bodies_.push_back(body);
    }
  }
  ~Scene() {
    // owned_ is declared after world_ and so is destroyed before it; the bodies must leave the
    // world first, or it would be left with pointers to freed bodies.
    for (auto& b : owned_) world_->removeRigidBody(b.get());
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void Run(int steps, int switchAt) {
    for (int s = 0; s < steps; ++s) {
      // A value of -1 matches no step, so friction stays as it was; 0 removes it before the first
      // step.
      if (s == switchAt)
        for (btRigidBody* b : bodies_) b->setFriction(0);
      // With 0 as the substep limit Bullet takes the given time as one single step, so each call
      // is exactly one solve interval.
      world_->stepSimulation(1.0f / 60, 0, 1.0f / 60);
    }
  }
  // The order is that of creation, so the same index means the same body in two scenes.
  std::vector<BodyState> State() const {
    std::vector<BodyState> out;
    for (btRigidBody* b : bodies_)
      out.push_back({b->getWorldTransform().getOrigin(), b->getLinearVelocity(), b->getAngularVelocity()});
    return out;
  }

 private:
  btRigidBody* Add(float mass, btCollisionShape* shape, const btVector3& at, float friction) {
    btVector3 inertia(0, 0, 0);
    // A static body keeps zero inertia.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = friction;
    info.m_startWorldTransform.setOrigin(at);
    owned_.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = owned_.back().get();
    // A body that fell asleep would drop out of the solving, so all are kept awake for the whole
    // run.
    body->forceActivationState(DISABLE_DEACTIVATION);
    world_->addRigidBody(body);
    return body;
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // bodies go before the shapes they use, and the world before the solver, broadphase, dispatcher
  // and configuration it refers to.
  std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> configuration_;
  Dispatcher dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
  btStaticPlaneShape plane_{btVector3(0, 1, 0), 0};
  btBoxShape box_{btVector3(0.4f, 0.4f, 0.4f)};
  btCapsuleShape capsule_{0.3f, 0.6f};
  std::vector<std::unique_ptr<btRigidBody>> owned_;
  std::vector<btRigidBody*> bodies_;
};

TEST(ContactSolverTest, ComputesExactlyWhatBulletsSolverComputes) {
  // The first run keeps the mixed friction throughout; the second drops it after 40 of the 120
  // steps, while contacts already exist.
  for (int switchAt : {-1, 40}) {
    SCOPED_TRACE(switchAt);
    // The two scenes differ in nothing but the solver.
    Scene ours(MakeSolver());
    Scene bullets(std::make_unique<btSequentialImpulseConstraintSolver>());
    ours.Run(120, switchAt);
    bullets.Run(120, switchAt);
    std::vector<BodyState> a = ours.State(), b = bullets.State();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(i);
      for (int k = 0; k < 3; ++k) {
        // The comparison is exact, with no tolerance: a changed order of floating-point operations
        // in the solver is enough to fail it.
        EXPECT_EQ(a[i].position[k], b[i].position[k]);
        EXPECT_EQ(a[i].velocity[k], b[i].velocity[k]);
        EXPECT_EQ(a[i].spin[k], b[i].spin[k]);
      }
    }
  }
}

TEST(ContactSolverTest, TheRunAboveDependsOnItsFriction) {
  // Otherwise the comparison above would not see rows with friction at all.
  Scene mixed(MakeSolver()), frictionless(MakeSolver());
  mixed.Run(120, -1);
  // Switching at step 0 leaves no body in this scene with friction, while half of the other
  // scene's bodies keep theirs.
  frictionless.Run(120, 0);
  std::vector<BodyState> a = mixed.State(), b = frictionless.State();
  int differ = 0;
  // Each body more than 0.05 away from its twin adds one; at least 6 of the 24 have to differ.
  for (size_t i = 0; i < a.size(); ++i) differ += (a[i].position - b[i].position).length() > 0.05f;
  EXPECT_GE(differ, 6);
}

}  // namespace
