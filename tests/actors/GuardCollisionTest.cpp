/*
 * Places objects on the guard's fist and checks which of them get punched and whether the device
 * vibrates. A contact is only noticed when frames run, so tag, flags and collider are set before
 * the first step. The pulse count keeps running within a test, which is why the table test
 * compares differences.
 */
#include "GuardLevelScenario.h"
#include "actors/FanController.h"
#include "actors/GuardCollisionController.h"
#include "engine/device/Haptics.h"

using namespace engine;

namespace {

// Takes the first collision controller under the guard; its transform is also what a punched
// object receives as its hitter.
Transform& Fist(GuardController& guard) {
  return guard.GetComponentsInChildren<GuardCollisionController>()[0]->transform();
}

TEST_F(GuardLevelScenario, TheHittingColliderPunchesOnlyFreshPunchablesTaggedFan) {
  ASSERT_TRUE(LoadLevel());
  struct Case {
    const char* name;
    const char* tag;
    bool alreadyUsed;
    bool haptics;
    int punches;
    int pulses;
  };
  const Case cases[] = {
      {"a fan", "Fan", false, true, 1, 1},
      {"something untagged", "Untagged", false, true, 0, 0},
      {"a fan already hit", "Fan", true, true, 0, 0},
      {"a fan with vibration off", "Fan", false, false, 1, 0},
  };
  Transform& fist = Fist(guard());
  for (const Case& c : cases) {
    Haptics::setEnabled(c.haptics);
    int pulses = Haptics::PulseCount();
    CountingPunchable* p = Punchable(fist.position(), c.tag);
    // Set before any frame runs, so the flag is already there when the contact is handled.
    p->usedByPlayer = c.alreadyUsed;
    Step(2);
    EXPECT_EQ(p->punches, c.punches) << c.name;
    EXPECT_EQ(Haptics::PulseCount() - pulses, c.pulses) << c.name;
    if (c.punches) {
      EXPECT_EQ(p->lastHitter, &fist) << c.name;
      // The object noted the pulse count when it was punched. Equality with the count from before
      // the case proves that no pulse had been sent by then.
      EXPECT_EQ(p->pulsesBeforePunch, pulses) << c.name << ": the pulse comes after the punch";
    }
    Destroy(&p->gameObject());
    // Lets the destruction finish, so that the next case starts with nothing left at the fist.
    Step();
  }
}

TEST_F(GuardLevelScenario, TouchingTheSameFanTwicePunchesItOnce) {
  ASSERT_TRUE(LoadLevel());
  Transform& fist = Fist(guard());
  CountingPunchable* p = Punchable(fist.position());
  Step(2);
  // Moves the object 10 up and out of contact; bringing it back makes a second, separate touch.
  p->transform().setPosition(fist.position() + Vector3(0, 10, 0));
  Step(2);
  p->transform().setPosition(fist.position());
  Step(2);
  EXPECT_EQ(p->punches, 1);
  EXPECT_EQ(Haptics::PulseCount(), 1);
}

TEST_F(GuardLevelScenario, AFanTaggedObjectWithoutAPunchableIsIgnored) {
  ASSERT_TRUE(LoadLevel());
  GameObject* bare = GameObject::Create("Bare");
  bare->tag = "Fan";
  bare->transform().setPosition(Fist(guard()).position());
  bare->AddComponent<SphereCollider>()->setRadius(0.3f);
  Step(2);
  EXPECT_EQ(Haptics::PulseCount(), 0);
}

TEST_F(GuardLevelScenario, AWaitingFanCannotBePunched) {
  ASSERT_TRUE(LoadLevel());
  GameObject* object = GameObject::Create("WaitingFan");
  object->tag = "Fan";
  object->transform().setPosition(Fist(guard()).position());
  auto* fan = object->AddComponent<FanController>();
  // Set before the fan's first frame, so it starts out waiting. It must then refuse the punch
  // without being marked as used, or it could not be hit once it runs.
  fan->IsStartRun = false;
  object->AddComponent<SphereCollider>()->setRadius(0.3f);
  Step(2);
  EXPECT_FALSE(fan->IsUsedByPlayer());
  EXPECT_EQ(Haptics::PulseCount(), 0);
}

}  // namespace
