/*
 * Plays spawned coins through a loaded level and checks when they are thrown, where they fly and
 * how they are credited. A spawner releases the coins, each is followed by its "Coin" tag until it
 * is gone, and the credit is then read back from the saved total, the per-level count and the
 * counter's label. The level has to be loaded first, because the guard, the label and the game
 * singletons are reached through it. The last test covers CoinMove, which glides to a point taken
 * from the counter's place on screen.
 */
#include "FanScenario.h"
#include "coins/CoinController.h"
#include "coins/CoinMove.h"
#include "coins/CoinSpawner.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

namespace {

int Coins() { return SLS::Data().Game.Coins.Value(); }
// Coins already marked for destruction are left out, so the count can fall to 0 inside the very
// call that credits them, before another frame has run.
int CoinsInPlay() {
  int n = 0;
  for (GameObject* coin : GameObject::FindGameObjectsWithTag("Coin"))
    if (!coin->IsDestroyPending()) ++n;
  return n;
}

CoinSpawner* Spawner(int coins, const Vector3& at = {0, 0.5f, -30}) {
  GameObject* object = GameObject::Create("Spawner");
  object->transform().setPosition(at);
  auto* spawner = object->AddComponent<CoinSpawner>();
  spawner->CoinsEmount = coins;
  return spawner;
}

TEST_F(FanScenario, ASpawnerThrowsOneCoinEvery50MsUpwardsAndThenGoesWhenFlagged) {
  ASSERT_TRUE(LoadLevel());
  CoinSpawner* spawner = Spawner(3);
  // The spawner deletes itself during the test, so the loop asks this Ref, which turns false once
  // the object is gone, and leaves the raw pointer alone.
  Ref<GameObject> alive = &spawner->gameObject();
  float start = Time::time();
  spawner->OnSpawnCoins(true);
  std::vector<float> thrownAt;
  auto record = [&] {
    for (GameObject* coin : GameObject::FindGameObjectsWithTag("Coin")) {
      Rigidbody& rb = *coin->GetComponent<Rigidbody>();
      const float kick = 15 / rb.mass();  // the impulse of 15 on the coin's own mass
      // Height and speed together pick out a coin in the frame of its throw. With a mass of 1 it
      // leaves at 15 units a second and is 0.25 higher a frame later, far outside the 0.001
      // allowed, so no coin is recorded twice.
      if (coin->transform().position().y > 2.49f && std::abs(rb.velocity().y - kick) < 0.01f * kick &&
          std::abs(coin->transform().position().y - 2.5f) < 1e-3f) {
        thrownAt.push_back(Time::time() - start);
        EXPECT_LE(std::abs(rb.velocity().x), kick);
        EXPECT_LE(std::abs(rb.velocity().z), kick);
      }
    }
  };
  // Recorded once before any frame runs, to catch a coin thrown inside OnSpawnCoins itself.
  record();
  float goneAt = -1;
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    record();
    if (!alive && goneAt < 0) goneAt = Time::time() - start;
  }
  ASSERT_EQ(thrownAt.size(), 3u) << "each coin seen once, 2 above the spawner with its fresh throw";
  const float dt = 1 / 60.0f;
  // The throws are due at 0, 0.05 and 0.10 s. 0.05 s is exactly three frames, so rounding may push
  // a throw into the next one; the tolerance is a frame and a little more.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(thrownAt[static_cast<size_t>(i)], 0.05f * static_cast<float>(i), dt * 1.01f);
  // The spawner outlives its last throw at 0.10 s by one more interval.
  EXPECT_NEAR(goneAt, 0.15f, dt * 1.01f);
}

TEST_F(FanScenario, ASpawnerWithNoCoinsIsDestroyedDuringTheCall) {
  ASSERT_TRUE(LoadLevel());
  CoinSpawner* spawner = Spawner(0);
  spawner->OnSpawnCoins(true);
  EXPECT_TRUE(spawner->gameObject().IsDestroyPending());
  EXPECT_EQ(CoinsInPlay(), 0);
}

TEST_F(FanScenario, CoinsFlyToTheGuardAndAreCreditedAndSavedOneByOne) {
  ASSERT_TRUE(LoadLevel());
  int before = Coins();
  Spawner(3)->OnSpawnCoins(false);
  Step();
  Ref<GameObject> first = GameObject::FindWithTag("Coin");
  ASSERT_TRUE(first);
  Vector3 guard = LevelController::Instance->Guard->position();
  Vector3 last = first->transform().position();
  while (first) {
    // Read before the frame that may destroy the coin, since its position cannot be asked for
    // afterwards. When the loop ends, this is the last place the coin was seen.
    last = first->transform().position();
    Step();
    // Keeps a coin that never arrives from looping for ever; the distance check below then fails
    // on its last position.
    if (Time::frameCount() > 200) break;
  }
  EXPECT_LT(glm::length(last - (guard + Vector3(0, 2, 0))), 0.5f) << "ended its flight above the guard";
  StepUntil([] { return CoinsInPlay() == 0; }, 60);
  EXPECT_EQ(Coins(), before + 3);
  EXPECT_EQ(GameC::Instance->CoinsPerLVL, 3);
  // The closing brace belongs to the search: with an expected total of 13, a stored 130 must not
  // match.
  EXPECT_NE(PlayerPrefs::GetString("Data").find("\"Coins\":{\"Value\":" + std::to_string(before + 3) + "}"),
            std::string::npos)
      << "written at once";
  EXPECT_EQ(GameObject::Find("CoinLabel")->GetComponent<Text>()->text, std::to_string(before + 3))
      << "the counter follows the total";
}

// The level ending or restarting credits every coin still waiting or flying, at once.
TEST_F(FanScenario, ALevelEndOrRestartCreditsEveryCoinAtOnce) {
  enum class End { Won, Lost, Restart };
  for (End end : {End::Won, End::Lost, End::Restart}) {
    SCOPED_TRACE(static_cast<int>(end));
    ASSERT_TRUE(LoadLevel());
    // Each round counts from 0, so the 3 expected below does not depend on what the round before
    // it credited.
    GameC::Instance->CoinsPerLVL = 0;
    int before = Coins();
    Spawner(3)->OnSpawnCoins(true);
    Step(18);  // 0.3 s: every coin out, none arrived
    ASSERT_EQ(CoinsInPlay(), 3);
    if (end == End::Restart) {
      GameC::Instance->RestartLevel();
      EXPECT_EQ(GameC::Instance->CoinsPerLVL, 0) << "the reloaded level counts from 0";
    } else {
      GameC::Instance->LevelEnd(end == End::Won);
      EXPECT_EQ(GameC::Instance->CoinsPerLVL, 3);
    }
    EXPECT_EQ(Coins(), before + 3);
    EXPECT_EQ(CoinsInPlay(), 0);
    // One more second gives a coin that survived the mass credit time to land and be counted
    // again.
    Step(60);
    EXPECT_EQ(Coins(), before + 3) << "credited once";
    // A won or lost level is restarted here so that the next round finds a running one; the
    // Restart round has already done so.
    if (end != End::Restart) {
      GameC::Instance->RestartLevel();
      Step();
    }
  }
}

TEST_F(FanScenario, WithTheGuardGoneACoinCountsOnlyToTheSavedTotal) {
  ASSERT_TRUE(LoadLevel());
  int before = Coins();
  Spawner(2)->OnSpawnCoins(false);
  Step(2);
  // The guard goes while coins are still under way. They must finish without a target to fly to,
  // and both still reach the saved total.
  Destroy(&LevelController::Instance->Guard->gameObject());
  StepUntil([] { return CoinsInPlay() == 0; }, 60);
  EXPECT_EQ(Coins(), before + 2);
  EXPECT_EQ(GameC::Instance->CoinsPerLVL, 0);
}

TEST_F(FanScenario, TheCoinCounterShowsTheSavedTotalWithoutSeparators) {
  ASSERT_TRUE(LoadLevel());
  Text& label = *GameObject::Find("CoinLabel")->GetComponent<Text>();
  EXPECT_EQ(label.text, std::to_string(Coins())) << "set when the game's initialisation completed";
  // No frame runs before the check, so the label has to change within SetValue. Four digits are
  // the fewest that would show a thousands separator.
  SLS::Data().Game.Coins.SetValue(1234);
  EXPECT_EQ(label.text, "1234");
}

TEST_F(FanScenario, ACoinMoveGlidesToTheCountersPointAndSwitchesOffNearIt) {
  ASSERT_TRUE(LoadLevel());
  GameObject* target = GameObject::Create("Target");
  target->tag = "CoinTarget";
  GameObject* mover = GameObject::Create("Mover");
  // Kept inactive until the tag is set, because activation is what computes _targetPosition: it is
  // compared below before any frame has run.
  mover->SetActive(false);
  auto* move = mover->AddComponent<CoinMove>();
  move->_targetTag = "CoinTarget";
  mover->SetActive(true);
  Vector3 point =
      Camera::main()->ScreenToWorldPoint(GameObject::FindWithTag("CoinUI")->transform().position() + Vector3(0, 0, 5));
  EXPECT_LT(glm::length(move->_targetPosition - point), 1e-4f);
  Vector3 start = point + Vector3(100, 0, 0);
  mover->transform().setPosition(start);
  target->transform().setPosition(start + Vector3(50, 0, 0));  // out of its pull
  Step();
  // Each frame covers 5 * deltaTime of the remaining distance. At 60 frames a second that is 1/12,
  // so 100 shrinks to about 91.7.
  float expected = 100 * (1 - Time::deltaTime() * 5);
  EXPECT_NEAR(glm::length(mover->transform().position() - point), expected, 1e-2f);
  StepUntil([&] { return !mover->activeSelf(); }, 300);
  EXPECT_FALSE(mover->activeSelf());
  EXPECT_LT(glm::length(mover->transform().position() - point), 5.0f);
  // The frame before the switch-off was still at 5 or more, and one frame keeps 11/12 of the
  // distance, so the mover stops no closer than about 4.58.
  EXPECT_GT(glm::length(mover->transform().position() - point), 4.0f) << "off on its first frame inside 5";
}

}  // namespace
