/*
 * Checks one punch in the real game, from contact to half a second of flight. The test starts the
 * first level, puts a fan in front of the guard's fist and waits until the fan counts as hit. It
 * then records where the ragdoll's parts are and compares them with their places 30 frames later.
 * The recording must come after the hit, when the shown body has become the ragdoll, and before
 * the flight.
 */
#include <vector>

#include "actors/FanController.h"
#include "actors/GuardCollisionController.h"
#include "actors/RagdollData.h"
#include "app/GameStartup.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class RagdollFlightTest : public EngineTest {};

// The guard's fist meets a running fan in the first real level: the fan's
// body turns into its ragdoll, whose parts fly apart from one another with the
// torso carried along the punch.
TEST_F(RagdollFlightTest, APunchedFanFliesAsAJointedRagdollAlongThePunch) {
  ASSERT_NE(StartGame(world(), SourceDir() / "content"), nullptr);
  ASSERT_TRUE(driver().StepUntil([] { return LevelController::IsRunning(); }, 180));
  Step(60);
  driver().Tap({540, 960});
  Step();
  Transform& guard = *LevelController::Instance->Guard;
  Transform& fist = guard.GetComponentsInChildren<GuardCollisionController>()[0]->transform();
  Vector3 at = fist.position() + Vector3(0, -0.5f, 0.3f);
  at.y = 0.5f;
  // Created 30 to the side so that the fan gets its first frames without touching the guard. It is
  // then moved through its Rigidbody to the fist, ready to be hit.
  GameObject* object =
      Instantiate(GameC::Instance->AllGameData->FanPref, at + Vector3(-30, 0, 0), Quaternion(1, 0, 0, 0));
  Ref<FanController> fan = object->GetComponent<FanController>();
  Step(2);  // set up, far off
  fan->GetComponent<Rigidbody>()->setPosition(at);
  // The Ref is tested before use because the fan may be destroyed while the test is stepping.
  ASSERT_TRUE(driver().StepUntil([&] { return fan && fan->IsUsedByPlayer(); }, 10));
  // Taken at the moment of contact, since both the guard and the fan move on afterwards.
  const Vector3 punch = glm::normalize(fan->transform().position() - guard.position());

  GameObject* ragdoll = fan->currentVaiant.Get();
  ASSERT_NE(ragdoll, nullptr);
  auto* marks = ragdoll->GetComponent<RagdollData>();
  ASSERT_NE(marks, nullptr) << "the shown body is the ragdoll";
  std::vector<Rigidbody*> parts = ragdoll->GetComponentsInChildren<Rigidbody>();
  ASSERT_GE(parts.size(), 10u);
  std::vector<Vector3> start;
  start.reserve(parts.size());
  for (Rigidbody* part : parts) start.push_back(part->transform().position());
  Transform& torso = marks->Torso->transform();
  Transform& head = marks->Head->transform();
  const Vector3 torsoStart = torso.position();
  // The distance from head to torso stands for the neck joint. It must stay within 0.1 through the
  // flight, however the body turns.
  const float neck = glm::length(head.position() - torso.position());

  Step(30);  // half a second of flight
  ASSERT_TRUE(fan);
  Vector3 moved = torso.position() - torsoStart;
  // Height is dropped so that falling does not count as flying along the punch.
  Vector3 flat(moved.x, 0, moved.z), flatPunch(punch.x, 0, punch.z);
  EXPECT_GT(glm::dot(flat, glm::normalize(flatPunch)), 1.0f) << "the torso flies along the punch";
  // A cosine above 0.8 keeps the torso within about 37 degrees of the punch direction.
  EXPECT_GT(glm::dot(glm::normalize(flat), glm::normalize(flatPunch)), 0.8f);
  // The parts move on their own: the figure's shape changes while its joints hold.
  float largestChange = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_GT(glm::length(parts[i]->transform().position() - start[i]), 0.3f) << parts[i]->gameObject().name;
    // Compares every pair of parts once. A stiff figure would keep these distances however far it
    // flew or turned, so a change above 0.1 proves that the joints bend.
    for (size_t j = i + 1; j < parts.size(); ++j) {
      float was = glm::length(start[i] - start[j]);
      float now = glm::length(parts[i]->transform().position() - parts[j]->transform().position());
      largestChange = std::max(largestChange, std::abs(now - was));
    }
  }
  EXPECT_GT(largestChange, 0.1f) << "the limbs swing apart from the rigid standing pose";
  EXPECT_NEAR(glm::length(head.position() - torso.position()), neck, 0.1f) << "the neck holds";
}

}  // namespace
