#include "GuardLevelScenario.h"
#include "actors/FanController.h"
#include "actors/GuardCollisionController.h"
#include "engine/device/Haptics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "ui/CanvasGroupUI.h"
#include "ui/MenuUI.h"

using namespace engine;

namespace {

// The game's own fans, running down the VIP's line, left of the guard's reach.
TEST_F(GuardLevelScenario, RunningFansThatReachTheVipLoseTheLevel) {
  ASSERT_TRUE(LoadLevel());
  const int maxHp = GameC::Instance->AllGameData->VIPMaxHp;
  std::vector<Ref<FanController>> fans;
  for (int i = 0; i < maxHp; ++i) {
    GameObject* fan =
        Instantiate(GameC::Instance->AllGameData->FanPref, {-0.6f, 0.5f, 10.0f + 4 * i}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(fan, nullptr);
    fans.push_back(fan->GetComponent<FanController>());
  }
  bool lost = false;
  GameC::Instance->OnLevelEnd.Subscribe(&guard(), 1, [&](bool won) { lost = !won; });
  Touch();
  ASSERT_TRUE(driver().StepUntil([&] { return lost; }, 60 * 10)) << "hp left: " << vip().hp;
  int hits = 0;
  for (const Ref<FanController>& fan : fans) hits += fan && fan->IsUsedByVIP();
  EXPECT_EQ(hits, maxHp);
  EXPECT_EQ(vip().hp, 0);
  EXPECT_TRUE(MenuUI::Instance->loseUI->gameObject().activeSelf());
}

TEST_F(GuardLevelScenario, TheGuardKnocksARunningFanAway) {
  ASSERT_TRUE(LoadLevel());
  Touch();
  Transform& fist = guard().GetComponentsInChildren<GuardCollisionController>()[0]->transform();
  Vector3 at = fist.position() + Vector3(0, -0.5f, 0.3f);
  GameObject* object =
      Instantiate(GameC::Instance->AllGameData->FanPref, at + Vector3(-30, 0, 0), Quaternion(1, 0, 0, 0));
  Ref<FanController> fan = object->GetComponent<FanController>();
  Step(2);  // set up, far off
  fan->GetComponent<Rigidbody>()->setPosition(at);
  Step(2);
  ASSERT_TRUE(fan);
  EXPECT_TRUE(fan->IsUsedByPlayer());
  EXPECT_EQ(Haptics::PulseCount(), 1);
  EXPECT_EQ(fan->gameObject().tag, "Untagged") << "a punched fan no longer counts as a fan";
}

}  // namespace
