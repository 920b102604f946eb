// The configurable joint: held in place, and turned by its drive to the target rotation.
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/internal/BulletAllocator.h"
#include "engine/physics/internal/Simulation.h"
#include "physics/PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physics_test;

namespace {

// Sets the joint's target every frame, as the limb drivers do.
class Driver : public Behaviour {
 public:
  explicit Driver(Quaternion target) : target_(target) {}
  void Update() override {
    auto* joint = GetComponent<ConfigurableJoint>();
    joint->setTargetRotation(target_);
    readBack = joint->targetRotation();
  }
  // Starts as all zeros, which equals no target used here, so a comparison can't succeed unless
  // Update has run.
  Quaternion readBack{0, 0, 0, 0};

 private:
  Quaternion target_;
};

class JointTest : public EngineTest {
 protected:
  // Passing null for connected ties the limb to the world at the place where it stands. The
  // rotation is set before the joint is added, because the tests measure the target from this
  // starting pose.
  GameObject* Limb(Vector3 position, Quaternion rotation, Rigidbody* connected) {
    GameObject* go = Spawn("limb", position);
    go->transform().setRotation(rotation);
    AddBox(go, {0.3f, 1, 0.3f});
    AddBody(go);
    auto* joint = go->AddComponent<ConfigurableJoint>();
    joint->setConnectedBody(Ref<Rigidbody>(connected));
    return go;
  }
};

TEST_F(JointTest, TheDriveTurnsTheBodyToTheTargetRelativeToWhereItStarted) {
  struct Case {
    const char* name;
    Vector3 euler;
  };
  for (Case c : {Case{"yaw", {0, 30, 0}}, Case{"pitch", {20, 0, 0}}, Case{"roll", {0, 0, -40}},
                 Case{"all three", {10, 20, 30}}, Case{"back to rest", {0, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, so the limb of the case before isn't left at the same spot.
    RestartWorld();
    Quaternion start = math::Euler(0, 45, 0);
    GameObject* limb = Limb({0, 5, 0}, start, nullptr);
    Quaternion target = math::Euler(c.euler);
    limb->AddComponent<Driver>(target);
    Step(90);
    // The target is applied in the limb's starting frame, hence start on the left. Yaw 30 on the
    // start of 45 ends at 75 about y; for pitch and roll the swapped product would be another
    // rotation.
    EXPECT_LT(math::Angle(limb->transform().rotation(), start * target), 1.0f);
    EXPECT_NEAR(limb->transform().position().y, 5, 0.01f) << "the locked anchor holds it against gravity";
  }
}

TEST_F(JointTest, TheTargetIsRelativeToTheConnectedBodyAndFollowsIt) {
  GameObject* torso = Spawn("torso", {0, 5, 0});
  AddBox(torso, {1, 1, 1});
  Rigidbody* torsoBody = AddBody(torso, true);
  GameObject* limb = Limb({0, 4, 0}, math::Identity(), torsoBody);
  // The limb's centre is at 4 and its box is 1 high, so this anchor lies at y = 4.5, where the
  // underside of the torso's box is.
  limb->GetComponent<ConfigurableJoint>()->anchor = {0, 0.5f, 0};  // the shoulder, at the limb's top
  Quaternion target = math::Euler(30, 0, 0);
  limb->AddComponent<Driver>(target);
  Step(60);
  EXPECT_LT(math::Angle(limb->transform().rotation(), target), 1.0f);
  Quaternion turn = math::Euler(0, 90, 0);
  // The torso is kinematic, so the test turns it by hand. The target was given in the torso's
  // frame and must now come out as turn * target, though Driver goes on setting the same value.
  torso->transform().setRotation(turn);
  Step(60);
  EXPECT_LT(math::Angle(limb->transform().rotation(), turn * target), 1.0f);
  // The shoulder lies on the torso's vertical axis, so turning the torso about y must leave it at
  // (0, 4.5, 0).
  Vector3 shoulder = limb->transform().TransformPoint({0, 0.5f, 0});
  EXPECT_LT(glm::length(shoulder - Vector3(0, 4.5f, 0)), 0.02f) << "hangs from the shoulder";
}

TEST_F(JointTest, TheTargetReadsBackExactlyAsSetEvenUnnormalised) {
  GameObject* limb = Limb({0, 5, 0}, math::Identity(), nullptr);
  Quaternion raw(1, 0.2f, -0.3f, 0.1f);  // (w, x, y, z): w held at 1 as the limb drivers build it
  auto* driver = limb->AddComponent<Driver>(raw);
  Step(30);
  // Exact equality: the joint has to keep the value as given. This one has a length of about 1.07,
  // so handing back a normalised copy would fail, while the body itself is compared with the
  // normalised rotation.
  EXPECT_EQ(driver->readBack, raw);
  EXPECT_LT(math::Angle(limb->transform().rotation(), glm::normalize(raw)), 1.0f);
}

TEST_F(JointTest, ALimitedAxisHoldsTheDriveAtItsLimitAndReachesTargetsWithin) {
  // A target of 5 lies within the limit and is reached; 40 lies beyond it, and the limb stops at
  // min(40, 10) = 10. With y and z locked, the angle measured is about x alone.
  for (float target : {5.0f, 40.0f}) {
    SCOPED_TRACE(target);
    RestartWorld();
    GameObject* limb = Limb({0, 5, 0}, math::Identity(), nullptr);
    auto* joint = limb->GetComponent<ConfigurableJoint>();
    joint->angularXMotion = ConfigurableJointMotion::Limited;
    joint->lowAngularXLimit = -10;
    joint->highAngularXLimit = 10;
    joint->angularYMotion = ConfigurableJointMotion::Locked;
    joint->angularZMotion = ConfigurableJointMotion::Locked;
    limb->AddComponent<Driver>(math::Euler(target, 0, 0));
    Step(90);
    EXPECT_LT(math::Angle(limb->transform().rotation(), math::Euler(std::min(target, 10.0f), 0, 0)), 1.0f);
  }
}

TEST_F(JointTest, AJointWaitsForItsConnectedBodyAndLetsGoWhenItIsDestroyed) {
  GameObject* torso = Spawn("torso", {0, 5, 0});
  // Switched off before its body is added, so the limb has nothing to connect to during the first
  // five steps.
  torso->SetActive(false);
  AddBox(torso, {1, 1, 1});
  Rigidbody* torsoBody = AddBody(torso, true);
  GameObject* limb = Limb({0, 4, 0}, math::Identity(), torsoBody);
  auto* joint = limb->GetComponent<ConfigurableJoint>();
  Step(5);
  EXPECT_FALSE(joint->IsConnected());
  torso->SetActive(true);
  // Measured when the torso comes back and not assumed to be 4, so whatever the limb did while
  // waiting doesn't affect the checks below.
  float y = limb->transform().position().y;
  Step(30);
  EXPECT_TRUE(joint->IsConnected());
  EXPECT_NEAR(limb->transform().position().y, y, 0.02f);
  Destroy(torso);
  // Half a second of free fall is about 1.2 m, well past the 0.5 m asked for.
  Step(30);
  EXPECT_FALSE(joint->IsConnected());
  EXPECT_LT(limb->transform().position().y, y - 0.5f) << "falls once nothing holds it";
}

// Ragdolls come and go all session long: every way a joint or its body leaves must
// give its Bullet constraint back, and leave no block of Bullet's memory behind.
TEST_F(JointTest, JointsAndBodiesThatComeAndGoLeaveNothingBehind) {
  // A plain function pointer, so the lambdas below can't capture: each gets the objects of its
  // round as arguments.
  struct Case {
    const char* name;
    void (*leave)(GameObject* torso, GameObject* limb, GameObject* spare);
  };
  const Case cases[] = {
      {"joint first",
       [](GameObject* torso, GameObject* limb, GameObject*) {
         Destroy(limb);
         Destroy(torso);
       }},
      {"connected body first",
       [](GameObject* torso, GameObject* limb, GameObject*) {
         // The torso goes while the joint that refers to it still exists.
         DestroyImmediate(torso);
         Destroy(limb);
       }},
      {"own body first",
       [](GameObject* torso, GameObject* limb, GameObject*) {
         // Just the Rigidbody component goes, which leaves the joint for a while on an object
         // without a body.
         DestroyImmediate(limb->GetComponent<Rigidbody>());
         Destroy(limb);
         Destroy(torso);
       }},
      {"reconnected and made kinematic",
       [](GameObject* torso, GameObject* limb, GameObject* spare) {
         // The syncs separate the changes, so the joint is first moved to the spare body and that
         // body then turns dynamic while joined, all before the limb is destroyed.
         limb->GetComponent<ConfigurableJoint>()->setConnectedBody(Ref<Rigidbody>(spare->GetComponent<Rigidbody>()));
         PhysicsWorld::Current().SyncTransforms();
         spare->GetComponent<Rigidbody>()->setIsKinematic(false);
         PhysicsWorld::Current().SyncTransforms();
         Destroy(limb);
         Destroy(torso);
       }},
      {"switched off",
       [](GameObject* torso, GameObject* limb, GameObject*) {
         limb->SetActive(false);
         PhysicsWorld::Current().SyncTransforms();
         Destroy(limb);
         Destroy(torso);
       }},
  };
  // Lives outside the rounds, so it is part of both the baseline and the final counts.
  GameObject* spare = Spawn("spare", {3, 5, 0});
  AddBox(spare, {1, 1, 1});
  AddBody(spare, true);
  // This reference and the spare must last through every case, which is why this test, unlike its
  // neighbours, doesn't restart the world.
  auto& dynamics = PhysicsWorld::Current().simulation().dynamics();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto round = [&] {
      GameObject* torso = Spawn("torso", {0, 5, 0});
      AddBox(torso, {1, 1, 1});
      Rigidbody* torsoBody = AddBody(torso, true);
      GameObject* limb = Limb({0, 4, 0}, math::Identity(), torsoBody);
      Step(2);
      // A failed ASSERT returns from this lambda only: the round ends without its leave step, and
      // the loop that called it carries on.
      ASSERT_TRUE(limb->GetComponent<ConfigurableJoint>()->IsConnected());
      EXPECT_EQ(dynamics.getNumConstraints(), 1);
      c.leave(torso, limb, spare);
      // Undoes what the reconnecting case did to the shared spare, so each round starts from the
      // same state.
      spare->GetComponent<Rigidbody>()->setIsKinematic(true);
      Step(2);
      EXPECT_EQ(dynamics.getNumConstraints(), 0);
    };
    round();  // Bullet's lists grow to their size once
    // The baseline is taken after one full round. One block lost per round would then show up as
    // 20 more at the end.
    int objects = dynamics.getNumCollisionObjects();
    uint64_t blocks = physics_detail::BulletAllocator::BlocksInUse();
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(dynamics.getNumCollisionObjects(), objects);
    EXPECT_EQ(physics_detail::BulletAllocator::BlocksInUse(), blocks);
  }
}

}  // namespace
