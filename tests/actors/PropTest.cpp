/*
 * Tests what follows when a breakable prop is punched: the intact mesh hides, a broken copy takes
 * its place, and its pieces fly off, shrink and vanish. Most tests call OnPunch directly, with no
 * guard involved, then step the level and look at the pieces or at what they struck. Pieces can in
 * turn punch running fans and other props, so one burst may set off another. A prop with a coin
 * spawner also reports its punch to the level, which the tests count through a shared counter.
 */
#include "FanScenario.h"
#include "actors/DestructController.h"
#include "actors/FanAnimationController.h"
#include "actors/FracturedController.h"
#include "actors/FracturedPart.h"
#include "coins/CoinSpawner.h"
#include "engine/core/Time.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Global because the subscriber is a plain function that captures nothing; the tests that
// subscribe it set it back to 0 before the punch they count.
int PunchReports = 0;
void CountPunch() { ++PunchReports; }

float Horizontal(const Vector3& v) { return glm::length(Vector3(v.x, 0, v.z)); }

// The newest broken copy in play.
FracturedController* BrokenCopy() {
  // Does not stop at the first match, so the last one in the object list wins. Inactive objects
  // and those about to be destroyed are passed over, or the copy of an earlier burst could be
  // taken for the current one.
  FracturedController* found = nullptr;
  for (GameObject* go : World::Current().objects())
    if (go && go->activeInHierarchy() && !go->IsDestroyPending())
      if (auto* copy = go->GetComponent<FracturedController>()) found = copy;
  return found;
}

TEST_F(FanScenario, APunchedPropBurstsIntoPiecesThatFlyAwayAndShrink) {
  ASSERT_TRUE(LoadLevel());
  LevelController::Instance->OnPunch.Subscribe(&CountPunch);
  for (const char* prop : {"Crate", "Barrel"}) {
    SCOPED_TRACE(prop);
    PunchReports = 0;
    const Vector3 at{0, 0.5f, -30};
    auto* controller = Spawn(prop, at)->GetComponent<DestructController>();
    Step();
    GameObject* hitter = GameObject::Create("Hitter");
    hitter->transform().setPosition(at - Vector3(0, 0, 2));
    controller->SetIsUsedByPlayer(true);
    controller->OnPunch(&hitter->transform());
    EXPECT_EQ(PunchReports, 0) << "a prop without a coin spawner reports nothing";
    EXPECT_FALSE(controller->mesh->enabled()) << "the intact prop hides";
    // Only the mesh is switched off by the punch; the colliders stay enabled.
    for (Collider* shape : controller->gameObject().GetComponents<Collider>()) EXPECT_TRUE(shape->enabled());
    FracturedController* copy = BrokenCopy();
    ASSERT_NE(copy, nullptr);
    ASSERT_GE(copy->FracturedParts.size(), 3u);
    // The references are kept apart from the copy's own list, so that they can still be tested for
    // null once the pieces are gone.
    std::vector<Ref<FracturedPart>> pieces = copy->FracturedParts;
    std::vector<float> startDistance;
    startDistance.reserve(pieces.size());
    // Pieces start off centre, so each is measured against its own start. Gaining more than 1 unit
    // in 15 frames (0.25 s) takes over 4 units per second outwards; falling does not count.
    for (auto& piece : pieces) startDistance.push_back(Horizontal(piece->transform().position() - at));
    Step(15);
    for (size_t i = 0; i < pieces.size(); ++i)
      EXPECT_GT(Horizontal(pieces[i]->transform().position() - at), startDistance[i] + 1) << "piece " << i;
    // Works back to the moment of the punch, since 15 frames at 60 per second have passed.
    float punchTime = Time::time() - 15 / 60.0f;
    StepUntil([&] { return Time::time() - punchTime >= 1.6f; }, 200);
    for (auto& piece : pieces) {
      ASSERT_TRUE(piece);
      float scale = piece->transform().localScale().x;
      EXPECT_GT(scale, 0);
      EXPECT_LT(scale, 1) << "shrinking from 1.5 s after the punch";
    }
    // Between 1.6 s and 1.8 s a piece goes from partly shrunk to removed, so the shrinking that
    // starts at 1.5 s has to finish within 0.3 s.
    StepUntil([&] { return Time::time() - punchTime >= 1.8f; }, 60);
    for (auto& piece : pieces) EXPECT_FALSE(piece) << "removed once shrunk to nothing";
    // The copy's object outlives its pieces, so it is removed here before the next prop bursts.
    Destroy(&copy->gameObject());
    Destroy(&controller->gameObject());
    Destroy(hitter);
    Step();
  }
}

TEST_F(FanScenario, APropWithACoinSpawnerReportsItsPunchAndGoesAfterItsCoins) {
  ASSERT_TRUE(LoadLevel());
  LevelController::Instance->OnPunch.Subscribe(&CountPunch);
  PunchReports = 0;
  GameObject* crate = Spawn("Crate", {0, 0.5f, -30});
  crate->AddComponent<CoinSpawner>()->CoinsEmount = 2;
  Step();
  // Turns null when the crate is destroyed, where the raw pointer would dangle.
  Ref<GameObject> alive = crate;
  crate->GetComponent<DestructController>()->OnPunch(&crate->transform());
  // Checked without a step in between: the report is made inside OnPunch, while the crate itself
  // goes only some frames later.
  EXPECT_EQ(PunchReports, 1);
  ASSERT_NE(BrokenCopy(), nullptr) << "bursts exactly as one without coins";
  StepUntil([&] { return !alive; }, 30);
  EXPECT_FALSE(alive) << "the spawner's object goes after its last coin";
}

// A piece knocks away a running fan it strikes; a waiting fan never.
TEST_F(FanScenario, AFastPieceKnocksARunningFanButNotAWaitingOne) {
  ASSERT_TRUE(LoadLevel());
  const Vector3 at{0, 0.5f, -30};
  auto* crate = Spawn("Crate", at)->GetComponent<DestructController>();
  // Diagonal to the crate, in the paths of its pieces.
  FanController* runner = SpawnFan(at + Vector3(1.2f, 0, 1.2f));
  // Mirrors the runner's place on the other side of the crate; false makes it a waiting fan.
  FanController* waiter = SpawnFan(at + Vector3(-1.2f, 0, -1.2f), false);
  Step();
  crate->OnPunch(&crate->transform());
  Step(10);
  EXPECT_TRUE(runner->IsUsedByPlayer());
  EXPECT_EQ(runner->gameObject().tag, "Untagged");
  ASSERT_TRUE(runner->currentVaiant);
  EXPECT_EQ(runner->currentVaiant->GetComponent<FanAnimationController>(), nullptr) << "a ragdoll now";
  EXPECT_FALSE(waiter->IsUsedByPlayer());
  EXPECT_EQ(waiter->gameObject().tag, "Fan");
}

// A piece's contact punches only above 2 units per second, only what is still punchable.
TEST_F(FanScenario, APieceStrikesOnlyFasterThanTwoUnitsPerSecond) {
  ASSERT_TRUE(LoadLevel());
  struct Case {
    float speed;
    bool running;
    bool alreadyUsed;
    bool punched;
  };
  // Exactly 2.0 is not enough and 2.01 is. At speed 5 a waiting fan and one already used are both
  // left alone.
  const Case cases[] = {
      {2.0f, true, false, false}, {2.01f, true, false, true}, {5, false, false, false}, {5, true, true, false}};
  // Nothing is destroyed between cases, so each gets its own spot 10 units further along x.
  float x = -20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    FracturedController* copy = Spawn("CrateBroken", {x, 5, -40})->GetComponent<FracturedController>();
    FanController* fan = SpawnFan({x, 0.5f, -45}, c.running);
    x += 10;
    Step();
    fan->SetIsUsedByPlayer(c.alreadyUsed);
    FracturedPart& piece = *copy->FracturedParts.front();
    // No step runs between setting the speed and the contact, so gravity cannot lift the 2.0 case
    // over the limit.
    piece.GetComponent<Rigidbody>()->setVelocity({c.speed, 0, 0});
    piece.OnTriggerEnter(*fan->GetComponent<CapsuleCollider>());
    // The tag is what tells a punch here: in the last case the used flag is true beforehand, yet
    // the tag must stay.
    EXPECT_EQ(fan->gameObject().tag == "Untagged", c.punched);
    EXPECT_EQ(fan->IsUsedByPlayer(), c.punched || c.alreadyUsed);
  }
}

TEST_F(FanScenario, PiecesOfABurstPropBreakTheNextPropTheyStrike) {
  ASSERT_TRUE(LoadLevel());
  const Vector3 at{0, 0.5f, -30};
  auto* first = Spawn("Crate", at)->GetComponent<DestructController>();
  // In the path of the piece thrown towards +x +z.
  auto* second = Spawn("Crate", at + Vector3(1.6f, 0, 1.6f))->GetComponent<DestructController>();
  Step();
  first->SetIsUsedByPlayer(true);
  first->OnPunch(&first->transform());
  Step(10);
  EXPECT_TRUE(second->IsUsedByPlayer());
  EXPECT_FALSE(second->mesh->enabled()) << "burst in turn";
}

TEST_F(FanScenario, AtTheLevelEndEveryBrokenCopyDisappearsAtOnce) {
  ASSERT_TRUE(LoadLevel());
  auto* crate = Spawn("Crate", {0, 0.5f, -30})->GetComponent<DestructController>();
  Step();
  crate->OnPunch(&crate->transform());
  ASSERT_NE(BrokenCopy(), nullptr);
  Ref<GameObject> copy = &BrokenCopy()->gameObject();
  // Five frames are far short of the 1.5 s at which pieces start to shrink, so only the level's
  // end can explain the copy's disappearance.
  Step(5);
  GameC::Instance->LevelEnd(true);
  Step();
  EXPECT_FALSE(copy);
}

}  // namespace
