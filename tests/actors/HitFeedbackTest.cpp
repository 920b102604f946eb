#include "GuardLevelScenario.h"
#include "actors/ActorEvents.h"
#include "actors/GuardCollisionController.h"
#include "engine/device/Haptics.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/vcam/CameraBrain.h"
#include "ui/HealthHearts.h"
#include "ui/HitFeedback.h"

using namespace engine;

namespace {

class HitFeedbackTest : public GuardLevelScenario {
 protected:
  HitFeedback& feedback() { return *GameObject::Find("HitFeedback")->GetComponent<HitFeedback>(); }
  HealthHearts& hearts() { return *GameObject::Find("Hearts")->GetComponent<HealthHearts>(); }
  CameraBrain& brain() { return *Camera::main()->GetComponent<CameraBrain>(); }
  // Puts a fresh punchable on the VIP's chest for the next physics step.
  void HitVip() {
    Punchable(vip().transform().position() + Vector3(0, 1, 0));
    Step();
  }
};

// A hit on the VIP reads in the frame it lands: red flash, a shaken view, a pulse through the
// vibration switch, and the lost heart greyed; the flash is gone again in under half a second.
TEST_F(HitFeedbackTest, AHitOnTheVipFlashesShakesPulsesAndTakesAHeart) {
  ASSERT_TRUE(LoadLevel());
  Step(2);
  const int hp = vip().hp;
  ASSERT_GE(hp, 3);
  Image& flash = *feedback().hitFlash;
  EXPECT_EQ(flash.color.a, 0) << "transparent at rest";
  int heartsShown = 0;
  for (auto& heart : hearts().hearts) heartsShown += heart->gameObject().activeSelf();
  EXPECT_EQ(heartsShown, hp) << "one heart per point";

  const int pulses = Haptics::PulseCount();
  int heard = 0, hpHeard = -1;
  ActorEvents::OnVipHit.Subscribe(&guard(), 1, [&](Vector3, int left) { ++heard, hpHeard = left; });
  HitVip();
  EXPECT_EQ(vip().hp, hp - 1);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(hpHeard, hp - 1);
  EXPECT_GT(flash.color.a, 0.3f);
  EXPECT_TRUE(brain().IsShaking());
  EXPECT_EQ(Haptics::PulseCount(), pulses + 1);
  EXPECT_EQ(hearts().hearts[static_cast<size_t>(hp - 1)]->color, hearts().lostColor);
  EXPECT_EQ(hearts().hearts[0]->color, hearts().fullColor);
  Step(30);
  EXPECT_EQ(flash.color.a, 0);
  EXPECT_FALSE(brain().IsShaking());

  Haptics::setEnabled(false);  // the player turned vibration off
  HitVip();
  Haptics::setEnabled(true);
  EXPECT_EQ(vip().hp, hp - 2);
  EXPECT_EQ(Haptics::PulseCount(), pulses + 1) << "no pulse with vibration off";
  EXPECT_GT(flash.color.a, 0.3f) << "the flash still shows";
}

// A punch of the guard throws impact sparks at the fist and jolts the view, once per punch.
TEST_F(HitFeedbackTest, APunchThrowsSparksAtTheFistAndJoltsTheView) {
  ASSERT_TRUE(LoadLevel());
  Step(2);
  Transform& fist = guard().GetComponentsInChildren<GuardCollisionController>()[0]->transform();
  int punches = 0;
  ActorEvents::OnGuardPunch.Subscribe(&guard(), 1, [&](Vector3) { ++punches; });
  Punchable(fist.position());
  Step();
  EXPECT_EQ(punches, 1);
  EXPECT_TRUE(brain().IsShaking());
  std::vector<ParticleSystem*> sparks;
  for (GameObject* o : world().Objects())
    if (o && o->activeInHierarchy() && o->name == "PunchSparks(Clone)")
      sparks.push_back(o->GetComponent<ParticleSystem>());
  ASSERT_EQ(sparks.size(), 1u);
  Step();
  ASSERT_GT(sparks[0]->particleCount(), 0);
  EXPECT_LT(glm::length(sparks[0]->particles()[0].position - fist.position()), 1.0f) << "the burst starts at the fist";
  Step(70);
  for (GameObject* o : world().Objects()) EXPECT_FALSE(o && o->name == "PunchSparks(Clone)") << "it removes itself";
}

}  // namespace
