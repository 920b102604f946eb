/*
 * Tests two components that steer a physics joint by writing its targetRotation: LimbsController
 * follows an animated limb, and LimbsRotator switches between two fixed rotations on a timer. Each
 * test hangs a limb in the world, runs a first frame in which the component sets itself up, then
 * steps on and reads the target back from the joint. What LimbsController logs is checked too, in
 * number and order, so its messages count as behaviour here.
 */
#include <string>

#include "actors/LimbsController.h"
#include "actors/LimbsRotator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/UpdateBehaviour.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A dispatcher, an animated limb and a physics limb hung on the world by a joint.
class LimbDriverTest : public EngineTest {
 protected:
  // Made before any limb, so that it already exists when a driver subscribes on its first frame.
  LimbDriverTest() { GameObject::Create("Dispatcher")->AddComponent<UpdateBehaviour>(); }
  ConfigurableJoint* PhysicsLimb(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition({0, 2, 0});
    go->AddComponent<SphereCollider>()->setRadius(0.1f);
    go->AddComponent<Rigidbody>()->setUseGravity(false);
    return go->AddComponent<ConfigurableJoint>();
  }
  // rfind from position 0 can match only at the start, so lines that merely contain the prefix are
  // not counted.
  int Lines(const std::string& prefix) const {
    int n = 0;
    for (const LogCapture::Line& l : log.Lines()) n += l.message.rfind(prefix, 0) == 0;
    return n;
  }
  LogCapture log;
};

struct FollowCase {
  bool mirrored, freezeX, freezeY, freezeZ;
  Quaternion expected;  // for the limb's rotation below
};

// A unit rotation with distinct non-zero x, y, z.
const Quaternion kLimb = math::AngleAxis(60, glm::normalize(Vector3(1, 2, 3)));

TEST_F(LimbDriverTest, TheJointTakesTheLimbsRawComponentsWithWOne) {
  const float x = kLimb.x, y = kLimb.y, z = kLimb.z;
  // Freezing puts 0 in a component and mirroring flips the sign of the others: mirrored with
  // freezeY turns (x, y, z) into (-x, 0, -z). The limb's own w is below 1, so a target copied
  // whole would fail.
  const FollowCase cases[] = {
      {false, false, false, false, Quaternion(1, x, y, z)},
      {true, false, false, false, Quaternion(1, -x, -y, -z)},  // the inverse of a unit rotation
      {false, true, false, true, Quaternion(1, 0, y, 0)},
      {true, false, true, false, Quaternion(1, -x, 0, -z)},
      {false, true, true, true, Quaternion(1, 0, 0, 0)},  // identity whatever the limb does
      {true, true, true, true, Quaternion(1, 0, 0, 0)},
  };
  int n = 0;
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(n);
    GameObject* animated = GameObject::Create("Animated" + std::to_string(n));
    animated->transform().setLocalRotation(kLimb);
    ConfigurableJoint* joint = PhysicsLimb("Physics" + std::to_string(n++));
    auto* driver = joint->gameObject().AddComponent<LimbsController>();
    driver->targetLimb = &animated->transform();
    driver->cj = joint;
    driver->mirrored = c.mirrored;
    driver->freezeX = c.freezeX;
    driver->freezeY = c.freezeY;
    driver->freezeZ = c.freezeZ;
    // One frame to subscribe and one to write the target.
    Step(2);
    Quaternion got = joint->targetRotation();
    EXPECT_EQ(got.w, 1.0f) << "w is 1, not normalised";
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
    EXPECT_FLOAT_EQ(got.z, c.expected.z);
    EXPECT_TRUE(log.Contains("target" + math::ToString(c.expected)));
    EXPECT_TRUE(log.Contains("me" + math::ToString(c.expected)));
    // Each physics limb is made at the same point, so this one has to be gone before the next case
    // makes its own.
    Destroy(animated);
    Destroy(&joint->gameObject());
    Step();
  }
}

TEST_F(LimbDriverTest, TwoLinesPerLimbPerFrameFollowingTheLimbAsItMoves) {
  GameObject* animated = GameObject::Create("Animated");
  ConfigurableJoint* joint = PhysicsLimb("Physics");
  auto* driver = joint->gameObject().AddComponent<LimbsController>();
  driver->targetLimb = &animated->transform();
  driver->GetJoint();
  EXPECT_EQ(driver->cj.Get(), joint);
  Step();  // first frame: subscribes
  log.Clear();
  for (int frame = 0; frame < 10; ++frame) {
    // Turned before the frame runs and compared right after it, so a joint lagging one frame
    // behind would fail.
    animated->transform().setLocalRotation(math::Euler(0, 0, 6.0f * static_cast<float>(frame)));
    Step();
    EXPECT_NEAR(joint->targetRotation().z, animated->transform().localRotation().z, 1e-6f);
  }
  EXPECT_EQ(Lines("target("), 10);
  EXPECT_EQ(Lines("me("), 10);
  // "target" then "me", in pairs.
  for (size_t i = 0; i + 1 < log.Lines().size(); i += 2) {
    // The pairs are read by index from the whole log, so a single line from elsewhere during these
    // ten frames would shift them and fail the test.
    EXPECT_EQ(log.Lines()[i].message.rfind("target(", 0), 0u);
    EXPECT_EQ(log.Lines()[i + 1].message.rfind("me(", 0), 0u);
  }
  Destroy(&driver->gameObject());
  Step();
  // Drops what was logged up to and including the frame of the destruction; only the three frames
  // after it count.
  log.Clear();
  Step(3);
  EXPECT_EQ(Lines("target("), 0) << "unsubscribed when destroyed";
}

struct SwingCase {
  float delay;
  int frames;
  int expectedSwings;
};

TEST_F(LimbDriverTest, TheRotatorAlternatesItsTwoTargetsEveryDelayStartingWithTheFirst) {
  // The two differ in x, y and z, so each swing shows as a changed target.
  const Quaternion first(1, -0.3f, 0.1f, 0.2f), second(1, 0.3f, -0.1f, 0.4f);
  // 60 frames per second: a delay of 0 swings every frame; 0.24 s every 15 frames (the first frame past it).
  for (SwingCase c : {SwingCase{0, 12, 12}, SwingCase{0.24f, 61, 4}}) {
    SCOPED_TRACE(c.delay);
    ConfigurableJoint* joint = PhysicsLimb("Sign");
    auto* rotator = joint->gameObject().AddComponent<LimbsRotator>();
    rotator->minRotX = first.x, rotator->minRotY = first.y, rotator->minRotZ = first.z;
    rotator->maxRotX = second.x, rotator->maxRotY = second.y, rotator->maxRotZ = second.z;
    rotator->delay = c.delay;
    Step();
    EXPECT_EQ(rotator->cj.Get(), joint);
    EXPECT_EQ(joint->targetRotation(), first);
    int swings = 0;
    Quaternion last = joint->targetRotation();
    for (int i = 0; i < c.frames; ++i) {
      Step();
      Quaternion now = joint->targetRotation();
      if (now != last) {
        // The first target is already in place before the loop, so the swings numbered 0, 2, 4
        // lead to the second one.
        EXPECT_EQ(now, swings % 2 == 0 ? second : first);
        ++swings;
      }
      last = now;
    }
    // For 0.24 s, 14 frames last 0.233 s and 15 last 0.25 s: swings come at frames 15, 30, 45 and
    // 60, which makes 4 in 61 frames.
    EXPECT_EQ(swings, c.expectedSwings);
    Destroy(&joint->gameObject());
    Step();
  }
}

}  // namespace
