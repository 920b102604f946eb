#include "GuardLevelScenario.h"
#include "actors/DestructController.h"
#include "actors/FanController.h"
#include "actors/FanTriggerController.h"
#include "actors/FracturedPart.h"
#include "actors/GuardCollisionController.h"
#include "engine/core/Log.h"
#include "engine/device/Haptics.h"
#include "engine/physics/BoxCollider.h"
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

// The guard bursts a crate right beside the VIP: one punch, one pulse, pieces that leave at the
// speed of their own punch (they do not strike each other), and no point lost to the debris.
TEST_F(GuardLevelScenario, ACrateBurstBesideTheVipIsOnePunchAndCostsNoPoint) {
  ASSERT_TRUE(LoadLevel());
  FreeGuard();
  Transform& vipAt = vip().transform();
  guard().transform().setPosition(vipAt.position() + Vector3(1.4f, 0, 0.4f));
  Step(2);
  const int hp = vip().hp;
  const int pulses = Haptics::PulseCount();
  Transform& fist = guard().GetComponentsInChildren<GuardCollisionController>()[0]->transform();
  GameObject* crate = SpawnTemplate("templates/props/Crate.template.json", fist.position());
  ASSERT_NE(crate, nullptr);
  auto* prop = crate->GetComponent<DestructController>();
  float fastest = 0;
  std::vector<Ref<Rigidbody>> pieces;
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    if (pieces.empty())
      for (GameObject* o : world().objects())
        if (o && o->GetComponent<FracturedPart>()) pieces.push_back(o->GetComponent<Rigidbody>());
    for (const Ref<Rigidbody>& piece : pieces)
      if (piece) fastest = std::max(fastest, glm::length(piece->velocity()));
  }
  EXPECT_TRUE(prop->IsUsedByPlayer()) << "the guard's contact burst it";
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(Haptics::PulseCount(), pulses + 1) << "one pulse for one crate";
  const float oneImpulse = FracturedPart::PunchImpulse / pieces.front()->mass();
  EXPECT_LT(fastest, oneImpulse * 1.1f) << "a piece struck by its neighbours leaves faster";
  EXPECT_GT(fastest, oneImpulse * 0.5f);
  EXPECT_EQ(vip().hp, hp) << "the burst's debris is not a hit on the VIP";
}

// A spawn trigger like the levels' own: a wide band across the road, its fan released 3 m to the
// side of the VIP. At any frame rate the fan is set up before its first contact, so it costs a
// point only when its body reaches the VIP, and nothing is logged as broken.
class SpawnedFanTest : public GuardLevelScenario, public ::testing::WithParamInterface<int> {};

TEST_P(SpawnedFanTest, ASpawnedFanCostsAPointOnlyOnceItHasReachedTheVip) {
  LogCapture log;
  driver().setDt(1.0f / static_cast<float>(GetParam()));
  ASSERT_TRUE(LoadLevel());
  FreeGuard();
  Transform& vipAt = vip().transform();
  GameObject* band = GameObject::Create("FanTrigger");
  band->tag = "FanTrigger";
  band->transform().setPosition(vipAt.position() + Vector3(3, 0.5f, 2));
  band->AddComponent<BoxCollider>()->setIsTrigger(true);
  band->GetComponent<BoxCollider>()->setSize({12, 2, 1});
  band->AddComponent<FanTriggerController>();
  Touch();
  guard().transform().setPosition(vipAt.position() + Vector3(-4, 0, 0));  // out of the fan's way

  const int hp = vip().hp;
  Ref<FanController> fan;
  float distanceAtHit = -1;
  for (int frame = 0; frame < GetParam() * 6 && distanceAtHit < 0; ++frame) {
    guard().transform().setPosition(vipAt.position() + Vector3(-4, 0, 0));
    Step();
    if (!fan)
      for (GameObject* o : GameObject::FindGameObjectsWithTag("Fan"))
        if (auto* c = o->GetComponent<FanController>()) fan = c;
    if (vip().hp < hp && fan) {
      Vector3 gap = fan->transform().position() - vipAt.position();
      distanceAtHit = glm::length(Vector3(gap.x, 0, gap.z));
    }
  }
  ASSERT_TRUE(fan) << "the VIP walked into the trigger and a fan came out";
  ASSERT_GE(distanceAtHit, 0) << "the fan ran the VIP down within 6 s";
  EXPECT_EQ(vip().hp, hp - 1);
  EXPECT_LT(distanceAtHit, 1.5f) << "a point was lost before the fan reached the VIP";
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().message);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SpawnedFanTest, ::testing::Values(30, 45, 60, 120, 144));

}  // namespace
