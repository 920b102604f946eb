/*
 * Follows fans from spawning to removal in a loaded level: running at the VIP, being punched,
 * triggering the multiplier, reacting to the level's end and vanishing on a restart. A spawned fan
 * sets itself up on its first frame, so the tests step at least once before they punch or measure
 * it. A punch swaps the animated body for a ragdoll under the same root, which is why bodies are
 * looked up anew and the old ones held by Ref. Most waits are counted in frames, 60 to the second.
 */
#include "FanScenario.h"
#include "actors/FanAnimationController.h"
#include "actors/RagdollData.h"
#include "coins/CoinSpawner.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

namespace {

// Shared by the tests that subscribe CountPunch, so each sets it back to 0 before the punch it
// wants to count.
int PunchReports = 0;
void CountPunch() { ++PunchReports; }

// Looks the body up at each call, because a punch replaces it: the same fan gives its animated
// body before and its ragdoll after.
GameObject* Body(FanController& fan) { return fan.currentVaiant.Get(); }

TEST_F(FanScenario, ARunningFanTurnsToTheVipAndRunsAtItWhileAWaitingOneOnlyTurns) {
  ASSERT_TRUE(LoadLevel());
  FanController* runner = SpawnFan({6, 0.5f, 8});
  FanController* waiter = SpawnFan({-6, 0.5f, 8}, false);
  // The fan builds its body and settles its start area on this first frame; before it there is
  // nothing to check.
  Step();
  ASSERT_TRUE(runner->HasStarted());
  ASSERT_NE(Body(*runner), nullptr);
  EXPECT_NEAR(Body(*runner)->transform().position().y, 0, 1e-4f) << "the body sits 0.5 below the root";
  EXPECT_FALSE(runner->StartMoveCollider->enabled()) << "a running fan has no start area";
  EXPECT_TRUE(waiter->StartMoveCollider->enabled());
  Vector3 runnerFrom = runner->transform().position();
  Step(60);
  Vector3 toVip = glm::normalize(VIP().position() - runnerFrom);
  Vector3 moved = runner->transform().position() - runnerFrom;
  // The dot product keeps only the part of the movement that points at the VIP, so a fan drifting
  // sideways does not pass.
  EXPECT_GT(glm::dot(moved, toVip), 1.0f) << "ran at the VIP";
  EXPECT_NEAR(runner->transform().position().y, 0.5f, 1e-3f) << "pushed only in x and z";
  EXPECT_NEAR(glm::length(waiter->transform().position() - Vector3(-6, 0.5f, 8)), 0, 1e-3f);
  for (FanController* fan : {runner, waiter}) {
    Vector3 facing = fan->transform().rotation() * math::Forward;
    Vector3 flat = VIP().position() - fan->transform().position();
    // Height is dropped so that only the turn about the vertical axis counts. A dot product of
    // 0.99 allows about 8 degrees of error.
    flat.y = 0;
    EXPECT_GT(glm::dot(facing, glm::normalize(flat)), 0.99f) << "faces the VIP horizontally";
  }
  waiter->OnStartRun();
  EXPECT_FALSE(waiter->StartMoveCollider->enabled());
  Vector3 waiterFrom = waiter->transform().position();
  Step(30);
  EXPECT_GT(glm::length(waiter->transform().position() - waiterFrom), 0.3f) << "woken, it runs";
}

// A fan level with or behind the VIP pushes with the force plus 1.5; one ahead, with the force.
TEST_F(FanScenario, AFanLevelWithOrBehindTheVipPushesHarder) {
  ASSERT_TRUE(LoadLevel());
  struct Case {
    float zOffset;
    bool harder;
  };
  // Offset 0 is the boundary: a fan exactly level with the VIP already gets the extra force.
  const Case cases[] = {{5, false}, {0, true}, {-5, true}};
  Vector3 vip = VIP().position();
  std::vector<FanController*> fans;
  float x = -6;
  for (const Case& c : cases) {
    fans.push_back(SpawnFan({vip.x + x, vip.y, vip.z + c.zOffset}));
    // The fans stand at -6, 6 and 18 beside the VIP, far enough apart not to push one another.
    x += 12;
  }
  Step(2);
  float force = GameC::Instance->AllGameData->FanForce;
  for (size_t i = 0; i < fans.size(); ++i) {
    Rigidbody& rb = *fans[i]->rb;
    // Speed and drag left from the first two frames would blur the result. From rest and without
    // drag, the next frame's speed comes from a single push.
    rb.setVelocity(Vector3(0));
    rb.setDrag(0);
  }
  Step();
  for (size_t i = 0; i < fans.size(); ++i) {
    Rigidbody& rb = *fans[i]->rb;
    Vector3 toVip = VIP().position() - fans[i]->transform().position();
    // Force over mass times the tick gives the speed gained. The direction is normalised in three
    // dimensions but pushes only in x and z, so the horizontal share remains: a VIP at (3, 4, 0)
    // from the fan would leave 3/5 of it.
    float expected = (cases[i].harder ? force + FanController::CatchUpForce : force) / rb.mass() *
                     Time::fixedDeltaTime() * glm::length(Vector3(toVip.x, 0, toVip.z)) / glm::length(toVip);
    EXPECT_NEAR(glm::length(rb.velocity()), expected, expected * 0.05f) << "z offset " << cases[i].zOffset;
  }
}

TEST_F(FanScenario, APunchedFanFliesOffAsARagdollDropsCoinsAndIsRemovedLater) {
  ASSERT_TRUE(LoadLevel());
  LevelController::Instance->OnPunch.Subscribe(&CountPunch);
  PunchReports = 0;
  int coinsBefore = SLS::Data().Game.Coins.Value();
  FanController* fan = SpawnFan({0, 0.5f, 6});
  Step();
  GameObject* hitter = GameObject::Create("Hitter");
  hitter->transform().setPosition({0, 0.5f, 5});
  // Taken before the punch, since afterwards Body returns the ragdoll.
  Ref<GameObject> animated = Body(*fan);
  fan->SetIsUsedByPlayer(true);
  fan->OnPunch(&hitter->transform());
  EXPECT_EQ(PunchReports, 1) << "a fan with a coin spawner reports its punch";
  // Without the "Fan" tag, a fist that filters by tag passes over this fan from now on.
  EXPECT_EQ(fan->gameObject().tag, "Untagged");
  EXPECT_TRUE(fan->rb->isKinematic());
  GameObject* ragdoll = Body(*fan);
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_EQ(ragdoll->transform().parent(), &fan->transform());
  EXPECT_EQ(ragdoll->GetComponent<FanAnimationController>(), nullptr);
  Ref<GameObject> ragdollRef = ragdoll;
  Vector3 root = fan->transform().position();
  // The animated body is only gone once a frame has run, so its Ref is not checked straight after
  // the punch.
  Step();
  EXPECT_FALSE(animated) << "the animated body is gone";
  Step(20);
  ASSERT_TRUE(ragdollRef);
  // The torso is measured because the root does not move. The hitter stands at z 5 and the fan at
  // z 6, so away from the hitter means towards larger z.
  Transform& torso = ragdollRef->GetComponent<RagdollData>()->Torso->transform();
  EXPECT_GT(torso.position().z - root.z, 1.0f) << "thrown away from the hitter";
  EXPECT_LT(glm::length(fan->transform().position() - root), 1e-4f) << "the root stays where it was hit";

  // The fan's three coins fly to the guard and are credited by 0.75 s after the punch.
  Step(30);
  // 51 frames, or 0.85 s, have passed since the punch.
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), coinsBefore + 3);
  EXPECT_EQ(GameC::Instance->CoinsPerLVL, 3);

  Ref<GameObject> fanRef = &fan->gameObject();
  StepUntil([&] { return !fanRef; }, 400);
  EXPECT_FALSE(fanRef);
  // The clock is compared without subtracting the moment of the punch, so the tolerance of 1 s
  // also has to take up the frames before it.
  EXPECT_NEAR(Time::time(), GameC::Instance->AllGameData->TimeToDestroy, 1.0f);
  EXPECT_FALSE(ragdollRef) << "the ragdoll goes with the fan";
}

TEST_F(FanScenario, OnlyAFanWithACoinSpawnerReportsItsPunch) {
  ASSERT_TRUE(LoadLevel());
  LevelController::Instance->OnPunch.Subscribe(&CountPunch);
  for (bool withSpawner : {true, false}) {
    PunchReports = 0;
    FanController* fan = SpawnFan({withSpawner ? 5.0f : -5.0f, 0.5f, 8});
    // Removed before the fan's first frame, so the fan never runs with a spawner.
    if (!withSpawner) DestroyImmediate(fan->GetComponent<CoinSpawner>());
    Step();
    // The fan serves as its own hitter. That gives no direction to fly in, but only the report is
    // counted here.
    fan->OnPunch(&fan->transform());
    EXPECT_EQ(PunchReports, withSpawner ? 1 : 0);
  }
}

// 5 or more destructible colliders ahead of a punched fan start the multiplier phase.
TEST_F(FanScenario, TheMultiplierStartsWithFiveDestructibleCollidersAheadNotFour) {
  ASSERT_TRUE(LoadLevel());
  GameObject* hitter = GameObject::Create("Hitter");
  const Vector3 fanAt{0, 0.5f, -30};
  hitter->transform().setPosition(fanAt - Vector3(0, 0, 1));
  // Crates 3 to 9 ahead, within the sweep; one 7 behind the fan is out of its reach.
  Spawn("Crate", fanAt - Vector3(0, 0, 7));
  struct Case {
    int cratesAhead;
    bool starts;
  };
  // Carried over between rounds: the first places four crates and the second adds just the fifth,
  // at z offset 3 + 4 * 1.5 = 9.
  int placed = 0;
  for (const Case c : {Case{4, false}, Case{5, true}}) {
    for (; placed < c.cratesAhead; ++placed)
      Spawn("Crate",
            fanAt + Vector3(static_cast<float>(placed % 2) * 2 - 1, 0, 3.0f + static_cast<float>(placed) * 1.5f));
    FanController* fan = SpawnFan(fanAt);
    Step();
    fan->OnPunch(&hitter->transform());
    EXPECT_EQ(GameC::Instance->OnMutiply, c.starts) << c.cratesAhead << " crates ahead";
  }
  // During the phase a punch does not sweep again; the phase ends after 1.85 s.
  Step(120);
  // 120 frames are 2 s, just past the end of the phase.
  EXPECT_FALSE(GameC::Instance->OnMutiply);
}

// At a won level end (RemoveUpdates) the fans play their lost pose; at a lost one, their cheer.
TEST_F(FanScenario, AtTheLevelEndTheAnimatedFansStopAndShowTheFansResult) {
  struct Case {
    bool playerWins;
    const char* state;
  };
  // The case that only raises RemoveUpdates goes first, because LevelEnd in the second really ends
  // the level.
  for (const Case c : {Case{true, "Sad"}, Case{false, "Cheer"}}) {
    SCOPED_TRACE(c.state);
    // Loads only when there is no level controller, so the second round can carry on in the level
    // of the first.
    if (!LevelController::Instance) {
      ASSERT_TRUE(LoadLevel());
    }
    FanController* fan = SpawnFan({3, 0.5f, 10});
    Step(20);
    ASSERT_EQ(Body(*fan)->GetComponent<Animator>()->CurrentStateName(), "Run");
    if (c.playerWins)
      GameC::Instance->RemoveUpdates.Raise();
    else
      GameC::Instance->LevelEnd(false);
    Step();
    EXPECT_TRUE(fan->rb->isKinematic());
    auto* animator = Body(*fan)->GetComponent<Animator>();
    // One frame after the end the blend may still be running, so the state being blended to is
    // read, not the current one.
    EXPECT_EQ(animator->TargetStateName(), c.state);
    Vector3 at = fan->transform().position();
    Step(10);
    EXPECT_LT(glm::length(fan->transform().position() - at), 1e-4f) << "no longer pushed";
    // Clears the spot, as the next round spawns its fan at the same point.
    Destroy(&fan->gameObject());
  }
}

TEST_F(FanScenario, ALevelRestartRemovesEveryFan) {
  ASSERT_TRUE(LoadLevel());
  // Spawned from a template and not part of the scene file, so reloading the scene's own objects
  // would not be enough to remove it.
  Ref<GameObject> spawned = &SpawnFan({2, 0.5f, 10})->gameObject();
  Step();
  GameC::Instance->RestartLevel();
  Step();
  EXPECT_FALSE(spawned) << "a fan made at run time goes too";
}

}  // namespace
