/*
 * Plays the VIP through a loaded guard level and checks its pace, its health and what its
 * surroundings do on contact. Tests place the guard or other objects relative to the VIP, run a
 * few steps and read the result from the VIP, the game singletons and the menu. Contacts come from
 * real colliders being moved onto the VIP, so a placement takes effect only once steps have run.
 * Health is set through hp and maxHp together, which keeps the expected number of hits small and
 * the health bar fractions easy to predict.
 */
#include "GuardLevelScenario.h"
#include "actors/FanController.h"
#include "actors/FanTriggerController.h"
#include "camera/CameraController.h"
#include "engine/anim/Animator.h"
#include "ui/CanvasGroupUI.h"
#include "ui/MenuUI.h"

using namespace engine;

namespace {

TEST_F(GuardLevelScenario, TheVipSpeedsUpWithTheGuardsLead) {
  ASSERT_TRUE(LoadLevel());
  VIPController& v = vip();
  EXPECT_EQ(CameraController::Instance->VIPFollow->follow.Get(), &v.transform()) << "the camera rig knows the VIP";
  Touch();
  FreeGuard();
  const float speed = v.speed;
  ASSERT_GT(speed, 0);
  struct Case {
    float lead;
    float spd;
    bool running;
  };
  // The gain is 0.175 per unit of lead: 7 gives 1.225 and 20 gives 3.5. A guard behind the VIP
  // gives no gain, and beyond 20 the gain stops growing, so 30 matches 20. The run flag is still
  // off at 7 and on at 7.5.
  const Case cases[] = {
      {-5, speed, false},       {0, speed, false},        {7, speed + 1.225f, false}, {7.5f, speed + 1.3125f, true},
      {20, speed + 3.5f, true}, {30, speed + 3.5f, true},
  };
  Animator& anim = *v.anim;
  for (const Case& c : cases) {
    // Taken before the step, because the lead is measured from here and the distance walked is
    // compared with it afterwards.
    Vector3 at = v.transform().position();
    guard().transform().setPosition({3, 0, at.z + c.lead});
    Step();
    EXPECT_NEAR(v.spd, c.spd, 1e-4f) << "lead " << c.lead;
    EXPECT_EQ(anim.GetBool("IsRun"), c.running) << "lead " << c.lead;
    // A step lasts 1/60 s, so the VIP should advance by its new speed divided by 60 in the very
    // step that computed it.
    EXPECT_NEAR(v.transform().position().z - at.z, c.spd / 60, 1e-4f) << "lead " << c.lead;
    EXPECT_FLOAT_EQ(v.transform().position().x, at.x);
  }
}

TEST_F(GuardLevelScenario, EachPunchableCostsOnePointAndTheLastOneLosesTheLevel) {
  ASSERT_TRUE(LoadLevel());
  VIPController& v = vip();
  EXPECT_EQ(v.hp, GameC::Instance->AllGameData->VIPMaxHp);
  v.hp = v.maxHp = 3;
  int finishes = 0;
  GameC::Instance->RemoveUpdates.Subscribe(&v, 1, [&] { ++finishes; });
  const Vector3 chest = v.transform().position() + Vector3(0, 1, 0);
  // Moves the object onto the chest, then 20 units up again. Leaving contact matters: without it a
  // second hit with the same object would not be a new touch, and the next object would arrive
  // while the last was still there.
  auto hit = [&](CountingPunchable* p) {
    p->transform().setPosition(chest);
    Step(2);
    p->transform().setPosition(chest + Vector3(0, 20, 0));
    Step(2);
  };
  CountingPunchable* first = Punchable(chest + Vector3(0, 20, 0));
  hit(first);
  EXPECT_EQ(v.hp, 2);
  EXPECT_FLOAT_EQ(v.HPOutine->fillAmount, 2.0f / 3);
  EXPECT_TRUE(first->usedByVIP);
  // A fresh touch by an object already marked usedByVIP, so hp has to stay at 2.
  hit(first);
  EXPECT_EQ(v.hp, 2) << "the same punchable hurts once";
  hit(Punchable(chest + Vector3(0, 20, 0), "Untagged"));
  EXPECT_EQ(v.hp, 2) << "only things tagged Fan hurt";
  hit(Punchable(chest + Vector3(0, 20, 0)));
  EXPECT_FLOAT_EQ(v.HPOutine->fillAmount, 1.0f / 3);
  EXPECT_FALSE(MenuUI::Instance->loseUI->gameObject().activeSelf());
  // Third counted hit out of 3 points: the two ignored ones in between have cost nothing.
  hit(Punchable(chest + Vector3(0, 20, 0)));
  EXPECT_EQ(v.hp, 0);
  EXPECT_FLOAT_EQ(v.HPOutine->fillAmount, 0);
  EXPECT_TRUE(MenuUI::Instance->loseUI->gameObject().activeSelf());
  EXPECT_FALSE(v.anim->enabled()) << "the VIP freezes";
  EXPECT_EQ(finishes, 0) << "a defeat does not end the play phase";
}

TEST_F(GuardLevelScenario, SeveralHitsInOneFrameLoseTheLevelOnce) {
  ASSERT_TRUE(LoadLevel());
  Touch();
  VIPController& v = vip();
  v.hp = v.maxHp = 2;
  int losses = 0;
  // Adds one for a lost level and nothing for a won one.
  GameC::Instance->OnLevelEnd.Subscribe(&v, 2, [&](bool won) { losses += !won; });
  for (int i = 0; i < 6; ++i) Punchable(v.transform().position() + Vector3(0.1f * static_cast<float>(i), 1, 0.3f));
  Step(2);
  // Six hits meet 2 points, so the check accepts a value below zero; what matters is the single
  // defeat.
  EXPECT_LE(v.hp, 0);
  EXPECT_EQ(losses, 1) << "six punchables at once, one defeat";
  Step(30);
  EXPECT_EQ(losses, 1);
}

TEST_F(GuardLevelScenario, ADefeatedVipStopsWalkingAndStaysWhileTheCarWaits) {
  ASSERT_TRUE(LoadLevel());
  Touch();
  VIPController& v = vip();
  v.hp = v.maxHp = 1;
  Punchable(v.transform().position() + Vector3(0, 1, 0.3f));
  Step(2);
  ASSERT_EQ(v.hp, 0);
  // A tracked reference turns false if the object is destroyed, so it can be tested before the
  // position is read.
  Ref<GameObject> vipObject = &v.gameObject();
  Vector3 at = v.transform().position();
  float carX = car()->transform().position().x;
  // 400 steps are over six seconds, ample time for a VIP or car still moving to show it.
  Step(400);
  ASSERT_TRUE(vipObject);
  EXPECT_EQ(vipObject->transform().position(), at);
  EXPECT_FLOAT_EQ(car()->transform().position().x, carX);
}

TEST_F(GuardLevelScenario, AWaitingFansStartAreaSetsItRunningWithoutHurtingTheVip) {
  ASSERT_TRUE(LoadLevel());
  VIPController& v = vip();
  const int hp = v.hp;
  GameObject* area = GameObject::Create("WaitingFan");
  area->tag = "Fan";
  area->transform().setPosition(v.transform().position() + Vector3(0, 1, 0));
  auto* fan = area->AddComponent<FanController>();
  fan->IsStartRun = false;
  area->AddComponent<SphereCollider>()->setIsTrigger(true);
  Step(2);
  EXPECT_TRUE(fan->IsStartRun);
  EXPECT_FALSE(fan->IsUsedByVIP());
  EXPECT_EQ(v.hp, hp) << "the first contact only wakes the fan";
}

TEST_F(GuardLevelScenario, ASpawnTriggerReleasesOnceAndOneThatHasSpawnedIsIgnored) {
  ASSERT_TRUE(LoadLevel());
  const Vector3 chest = vip().transform().position() + Vector3(0, 1, 0);
  auto trigger = [&](bool spawned) {
    GameObject* object = GameObject::Create("FanTrigger");
    object->tag = "FanTrigger";
    object->transform().setPosition(chest + Vector3(0, 20, 0));
    object->AddComponent<BoxCollider>()->setIsTrigger(true);
    auto* t = object->AddComponent<FanTriggerController>();
    t->isSpawn = spawned;
    return Ref<FanTriggerController>(t);
  };
  // Both start 20 units above the VIP and are lowered together, so they differ in the isSpawn flag
  // alone. The references reveal which of them was destroyed.
  Ref<FanTriggerController> fresh = trigger(false), spent = trigger(true);
  Step();
  fresh->transform().setPosition(chest);
  spent->transform().setPosition(chest);
  Step(2);
  EXPECT_FALSE(fresh) << "it spawned and removed itself";
  ASSERT_TRUE(spent);
}

}  // namespace
