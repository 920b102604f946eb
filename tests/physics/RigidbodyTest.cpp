// Bodies: forces by mode, kinematic and dynamic switching, frozen axes, and the
// two-way sync between bodies and transforms.
#include <cmath>

#include "physics/PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physics_test;

namespace {

// The length of one physics step in seconds; the expected values below are worked out from it.
constexpr float kDt = 1.0f / 60.0f;

class RigidbodyTest : public EngineTest {};

// Applies one push in its first FixedUpdate, as game code does.
class PushOnce : public Behaviour {
 public:
  PushOnce(Vector3 force, ForceMode mode) : force_(force), mode_(mode) {}
  void FixedUpdate() override {
    // Without this guard a continuous force would be added again in every step, and the velocity
    // would keep growing where the test expects it to hold.
    if (done_) return;
    done_ = true;
    GetComponent<Rigidbody>()->AddForce(force_, mode_);
  }

 private:
  Vector3 force_;
  ForceMode mode_;
  bool done_ = false;
};

TEST_F(RigidbodyTest, VelocityAfterOneStepFollowsTheForceModeAndTheMass) {
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    float expected;  // x velocity after the step of the push, for a push of 6 along x
  };
  // Force is divided by the mass and lasts one step: 6 / 2 / 60 = 0.05. Acceleration leaves out
  // the mass: 6 / 60 = 0.1. An impulse leaves out the time: 6 / 2 = 3, or 12 for a mass of 0.5. A
  // velocity change leaves out both and gives 6.
  for (Case c : {Case{"continuous force", ForceMode::Force, 2, 6 / 2.0f * kDt},
                 Case{"acceleration", ForceMode::Acceleration, 2, 6 * kDt},
                 Case{"impulse", ForceMode::Impulse, 2, 6 / 2.0f}, Case{"impulse, light", ForceMode::Impulse, 0.5f, 12},
                 Case{"velocity change", ForceMode::VelocityChange, 2, 6}}) {
    SCOPED_TRACE(c.name);
    GameObject* go = Spawn("body", {0, 10, 0});
    AddSphere(go, 0.5f);
    Rigidbody* rb = AddBody(go, false, false);
    rb->setMass(c.mass);
    rb->setAngularDrag(0);
    go->AddComponent<PushOnce>(Vector3(6, 0, 0), c.mode);
    Step();  // Start
    Step();  // FixedUpdate pushes, then the step
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f);
    Step();  // a continuous force lasts one step only
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f);
    // Removed at once, because the next case puts its body at the same spot in the same world.
    DestroyImmediate(go);
  }
}

TEST_F(RigidbodyTest, AnImpulseRightAfterSwitchingToDynamicIsKept) {
  GameObject* go = Spawn("limb", {0, 10, 0});
  AddSphere(go, 0.5f);
  Rigidbody* rb = AddBody(go, true);
  Step(2);
  // No step runs between the switch and the impulse, so the push must survive the body's change
  // from kinematic to dynamic. With the default mass the impulse and the resulting velocity have
  // the same numbers.
  rb->setIsKinematic(false);
  rb->setUseGravity(false);
  rb->AddForce({-10, 5, 0}, ForceMode::Impulse);
  Step();
  EXPECT_NEAR(rb->velocity().x, -10, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 5, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDtTimesDragPerStep) {
  GameObject* go = Spawn("body", {0, 10, 0});
  AddSphere(go, 0.5f);
  Rigidbody* rb = AddBody(go, false, false);
  rb->setDrag(3);
  rb->setVelocity({10, 0, 0});
  Step();
  // Gives 10 / 1.05 = 9.524. The simpler rule 10 * (1 - 0.05) would give 9.5, which the tolerance
  // of 0.001 tells apart.
  EXPECT_NEAR(rb->velocity().x, 10 / (1 + kDt * 3), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndSwitchingToDynamicLetsThemFall) {
  Ground();
  GameObject* go = Spawn("crate", {0, 5, 0});
  AddBox(go, {1, 1, 1});
  Rigidbody* rb = AddBody(go, true);
  Step(30);
  EXPECT_FLOAT_EQ(go->transform().position().y, 5);
  // A kinematic body takes its place from the transform, and the body's own position is checked
  // after one step.
  go->transform().setPosition({1, 6, 0});
  Step();
  EXPECT_FLOAT_EQ(rb->position().x, 1);
  EXPECT_FLOAT_EQ(rb->position().y, 6);

  rb->setIsKinematic(false);
  Step(20);
  float fallen = go->transform().position().y;
  // Twenty steps of free fall from 6 come to a little over half a metre, so the body has to start
  // falling promptly to get below 5.5.
  EXPECT_LT(fallen, 5.5f);
  EXPECT_LT(rb->velocity().y, -1);

  // Stopped in mid-fall: the speed it had must not carry it on while it is kinematic.
  rb->setIsKinematic(true);
  Step(20);
  EXPECT_FLOAT_EQ(go->transform().position().y, fallen);

  rb->setIsKinematic(false);
  Step(120);
  EXPECT_NEAR(go->transform().position().y, 0.5f, 0.05f) << "comes to rest on the ground";
}

TEST_F(RigidbodyTest, KinematicBodiesPushDynamicOnesAndMovePositionCarriesThemAlong) {
  struct Case {
    const char* name;
    bool movePosition;
    float beyond;  // the ball ends at least this far along
  };
  // The pusher covers 30 * 0.1 = 3 m either way, from x = -2 to 1. More is asked of MovePosition,
  // which moves the body at a speed, here 0.1 * 60 = 6 m/s, that is passed on to what it touches.
  for (Case c : {Case{"moved by transform", false, 0.5f}, Case{"moved by MovePosition", true, 1.0f}}) {
    SCOPED_TRACE(c.name);
    RestartWorld();
    Ground();
    GameObject* ball = Spawn("ball", {0, 0.5f, 0});
    AddSphere(ball, 0.5f);
    AddBody(ball);
    GameObject* pusher = Spawn("pusher", {-2, 0.5f, 0});
    AddBox(pusher, {1, 1, 1});
    Rigidbody* rb = AddBody(pusher, true);
    Vector3 at = pusher->transform().position();
    for (int i = 0; i < 30; ++i) {
      // The position is added up here and not read back, as MovePosition changes the transform
      // only during the step.
      at += Vector3(0.1f, 0, 0);
      if (c.movePosition)
        rb->MovePosition(at);
      else
        pusher->transform().setPosition(at);
      Step();
    }
    EXPECT_GT(ball->transform().position().x, c.beyond);
  }
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  GameObject* go = Spawn("body", {0, 10, 0});
  AddSphere(go, 0.5f);
  Rigidbody* rb = AddBody(go, false, false);
  rb->setVelocity({0, 0, 3});
  Step(10);
  // Ten steps have carried the body to about z = 0.5. The new position puts it back at z = 0, and
  // the step that follows adds 3 / 60 = 0.05, which shows that the velocity was kept.
  go->transform().setPosition({20, 10, 0});
  Step();
  EXPECT_FLOAT_EQ(go->transform().position().x, 20);
  EXPECT_NEAR(go->transform().position().z, 3 * kDt, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 3, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenRotationAxesTakeNoSpin) {
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 torque;
    bool turns;
  };
  for (Case c : {Case{"free", RigidbodyConstraints::None, {0, 5, 0}, true},
                 Case{"all frozen", RigidbodyConstraints::FreezeRotation, {3, 5, 2}, false},
                 Case{"x frozen, turned about x", RigidbodyConstraints::FreezeRotationX, {5, 0, 0}, false},
                 Case{"x frozen, turned about y", RigidbodyConstraints::FreezeRotationX, {0, 5, 0}, true}}) {
    SCOPED_TRACE(c.name);
    GameObject* go = Spawn("body", {0, 10, 0});
    AddBox(go, {1, 2, 1});
    Rigidbody* rb = AddBody(go, false, false);
    rb->setConstraints(c.constraints);
    rb->AddTorque(c.torque, ForceMode::Impulse);
    // Pushing along z one unit above the centre also turns the body, about x. The cases with x
    // frozen must take none of that, and the free one turns about both x and y.
    rb->AddForceAtPosition({0, 0, 4}, go->transform().position() + Vector3(0, 1, 0), ForceMode::Impulse);
    Step(10);
    float angle = math::Angle(go->transform().rotation(), math::Identity());
    if (c.turns)
      EXPECT_GT(angle, 1.0f);
    else
      EXPECT_LT(angle, 1e-3f);
    // All cases share one world and one spot, so the body must be gone before the next is spawned.
    DestroyImmediate(go);
  }
}

TEST_F(RigidbodyTest, ABodyTurningAboutItsOnlyFreeAxisStaysOnThatAxis) {
  // A flat, tilted plank (not symmetric about the free axis) spun about y with x and z frozen:
  // every one of its axes keeps its height above the ground as it turns.
  GameObject* go = Spawn("plank", {0, 10, 0});
  go->transform().setEulerAngles({30, 0, 20});
  AddBox(go, {3, 0.2f, 1});
  Rigidbody* rb = AddBody(go, false, false);
  rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  // Without drag the spin should stay at 6, so any loss comes from how the frozen axes are
  // handled.
  rb->setAngularDrag(0);
  rb->setAngularVelocity({0, 6, 0});
  Step();
  // The reference is taken after one step, when the body is already turning. A rotation about y
  // leaves the y part of each axis unchanged, so these two values are enough to compare.
  Vector3 up = go->transform().up(), right = go->transform().right();
  // Two seconds at 6 radians per second are 12 radians, nearly two full turns, so a small wobble
  // has time to add up.
  Step(120);
  EXPECT_NEAR(go->transform().up().y, up.y, 1e-4f);
  EXPECT_NEAR(go->transform().right().y, right.y, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().x, 0, 1e-5f);
  EXPECT_NEAR(rb->angularVelocity().z, 0, 1e-5f);
  EXPECT_NEAR(rb->angularVelocity().y, 6, 1e-3f);
}

TEST_F(RigidbodyTest, FreezeRotationKeepsAStandingCapsuleUprightAgainstAWall) {
  // The capsules of fans lean on nothing: with x and z frozen they slide along walls upright.
  Ground();
  GameObject* wall = Spawn("wall", {0, 1, 2});
  AddBox(wall, {4, 2, 0.2f});
  GameObject* go = Spawn("fan", {0, 1, 0});
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->setRadius(0.4f);
  capsule->setHeight(1.8f);
  Rigidbody* rb = AddBody(go);
  rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  for (int i = 0; i < 60; ++i) {
    // A continuous force lasts one step, so it is given again before each: mostly into the wall
    // and partly along it.
    rb->AddForce({3, 0, 8});
    Step();
  }
  EXPECT_NEAR(glm::dot(go->transform().up(), math::Up), 1, 1e-4f);
  // The wall's near face is at 1.9 and the capsule's radius is 0.4, so its centre should stop at
  // 1.5. Using 0.39 allows a centimetre of overlap.
  EXPECT_LT(go->transform().position().z, 2 - 0.1f - 0.39f) << "stopped by the wall";
}

TEST_F(RigidbodyTest, GravityCanBeSwitchedOffAndOn) {
  GameObject* go = Spawn("body", {0, 10, 0});
  AddSphere(go, 0.5f);
  Rigidbody* rb = AddBody(go, false, false);
  Step(30);
  EXPECT_FLOAT_EQ(go->transform().position().y, 10);
  // The body has hung still for half a second by now, and must respond to gravity all the same.
  // Thirty steps then give -9.81 / 2 = -4.905.
  rb->setUseGravity(true);
  Step(30);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 30 * kDt, 0.05f);
}

TEST_F(RigidbodyTest, CollidersOnChildrenShapeTheirAncestorsBody) {
  // A body whose only collider hangs 2 below it on a child rests 2 higher than the child's box.
  Ground();
  GameObject* root = Spawn("root", {0, 5, 0});
  // The body is added before there is any collider; the child's box must join it afterwards.
  Rigidbody* rb = AddBody(root);
  // Keeps the root from toppling over its single foot, so the heights below are exact sums: 0.5
  // for the foot and 2 more for the root.
  rb->setConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* foot = Spawn("foot", {0, -2, 0}, &root->transform());
  AddBox(foot, {1, 1, 1});
  Step(180);
  EXPECT_NEAR(root->transform().position().y, 2.5f, 0.05f);
  EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersStatic) {
  Ground();
  GameObject* go = Spawn("crate", {0, 3, 0});
  auto* box = AddBox(go, {1, 1, 1});
  Rigidbody* rb = AddBody(go);
  Step(10);
  // Only the component goes; the object and its collider stay. The step that follows lets the
  // removal take effect before the height is read.
  Destroy(rb);
  Step();
  float y = go->transform().position().y;
  EXPECT_LT(y, 3);
  Step(30);
  EXPECT_FLOAT_EQ(go->transform().position().y, y);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Still there for others to land on.
  GameObject* ball = Spawn("ball", {0, y + 2, 0});
  AddSphere(ball, 0.5f);
  AddBody(ball);
  Step(120);
  // The ball's centre rests at half the box plus its own radius above the box's centre: 0.5 + 0.5
  // = 1.
  EXPECT_NEAR(ball->transform().position().y, y + 1, 0.05f);
}

TEST_F(RigidbodyTest, DeactivatedBodiesStandStillAndGoOnWhenReactivated) {
  GameObject* go = Spawn("body", {0, 10, 0});
  AddSphere(go, 0.5f);
  AddBody(go);
  Step(5);
  go->SetActive(false);
  // Read after switching off, so both comparisons, still standing and then falling again, are made
  // from the same height.
  float y = go->transform().position().y;
  Step(30);
  EXPECT_FLOAT_EQ(go->transform().position().y, y);
  go->SetActive(true);
  Step(5);
  EXPECT_LT(go->transform().position().y, y);
}

TEST_F(RigidbodyTest, MovePositionCarriesAKinematicBodyThereDuringTheStep) {
  GameObject* go = Spawn("platform", {0, 0, 0});
  AddBox(go, {1, 1, 1});
  Rigidbody* rb = AddBody(go, true);
  Step();
  rb->MovePosition({0, 0, 1});
  EXPECT_FLOAT_EQ(go->transform().position().z, 0) << "moves with the step, not before";
  Step();
  EXPECT_FLOAT_EQ(go->transform().position().z, 1);
  // One metre in a step of 1/60 s is 60 m/s.
  EXPECT_NEAR(rb->velocity().z, 60, 0.01f) << "it carried others along at that speed";
}

// Colliders of one size share a Bullet shape: scaling one must leave its twin as it was.
TEST_F(RigidbodyTest, ScalingAnObjectScalesItsCollidersAndNoOther) {
  Ground();
  GameObject* go = Spawn("crate", {0, 0.5f, 0});
  auto* box = AddBox(go, {1, 1, 1});
  // Far enough to the side that the scaled crate, which reaches from -1.5 to 1.5, doesn't touch
  // it.
  auto* twin = AddBox(Spawn("twin", {-6, 0.5f, 0}), {1, 1, 1});
  Step();
  EXPECT_NEAR(box->bounds().size.x, 1, 0.01f);
  go->transform().setLocalScale({3, 1, 1});
  Step();
  EXPECT_NEAR(box->bounds().size.x, 3, 0.01f);
  EXPECT_NEAR(twin->bounds().size.x, 1, 0.01f);
  // A ball dropped 1.4 to the side of the centre now lands on the wider box.
  GameObject* ball = Spawn("ball", {1.4f, 3, 0});
  AddSphere(ball, 0.25f);
  // Freezing x and the rotation keeps the ball from rolling off the edge, which is only 0.1 away
  // at x = 1.5.
  AddBody(ball)->setConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
  Step(120);
  // The top of the box at 1 plus the radius of 0.25. The unscaled box ended at x = 0.5, so there
  // the ball would have passed it and come to rest at 0.25.
  EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.05f);
}

}  // namespace
