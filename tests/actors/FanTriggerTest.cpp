/*
 * Checks how fans come into play and how their bodies are posed: a trigger that releases a fan, a
 * jump that works once, and idle poses that vary. The pose tests read the animator in two ways, as
 * a trigger still waiting to be used or as the state it has led to, so the number of frames
 * stepped before a check matters.
 */
#include <set>

#include "FanScenario.h"
#include "actors/FanAnimationController.h"
#include "actors/FanTriggerController.h"
#include "actors/StaticFanController.h"
#include "engine/anim/Animator.h"

using namespace engine;

namespace {

TEST_F(FanScenario, ASpawnTriggerReleasesOneRunningFanWhereItStandsAndGoes) {
  ASSERT_TRUE(LoadLevel());
  GameObject* triggerObject = GameObject::Find("FanTrigger");
  ASSERT_NE(triggerObject, nullptr);
  auto* trigger = triggerObject->GetComponent<FanTriggerController>();
  Ref<GameObject> alive = triggerObject;
  Vector3 at = triggerObject->transform().position();
  // The level may hold fans of its own, so the release is checked as a difference of one.
  size_t fansBefore = GameObject::FindGameObjectsWithTag("Fan").size();
  trigger->OnTrigerSpawn();
  // Read before the next frame, in which the trigger object and this component disappear.
  EXPECT_TRUE(trigger->isSpawn);
  Step();
  EXPECT_FALSE(alive) << "the trigger removes itself";
  std::vector<GameObject*> fans = GameObject::FindGameObjectsWithTag("Fan");
  ASSERT_EQ(fans.size(), fansBefore + 1);
  FanController* released = nullptr;
  // The new fan is recognised by its place. It may have run for a frame already, hence the 0.2
  // allowed.
  for (GameObject* fan : fans)
    if (auto* c = fan->GetComponent<FanController>(); c && glm::length(fan->transform().position() - at) < 0.2f)
      released = c;
  ASSERT_NE(released, nullptr) << "released at the trigger's position";
  EXPECT_TRUE(released->IsStartRun);
  // A fan left as a child of the trigger would be destroyed along with it.
  EXPECT_EQ(released->transform().parent(), nullptr);
  Step(20);
  EXPECT_EQ(released->currentVaiant->GetComponent<Animator>()->CurrentStateName(), "Run");
}

TEST_F(FanScenario, AFanBodyJumpsOnlyOnce) {
  ASSERT_TRUE(LoadLevel());
  FanController* fan = SpawnFan({3, 0.5f, 10});
  Step(20);
  auto* body = fan->currentVaiant->GetComponent<FanAnimationController>();
  Animator& animator = *body->anim;
  body->OnJump();
  EXPECT_TRUE(animator.GetTrigger("OnJump"));
  // Three frames let the animator use up the trigger, so finding it unset after the second call
  // shows that the call did not set it again.
  Step(3);
  EXPECT_EQ(animator.TargetStateName(), "Jump");
  body->OnJump();
  EXPECT_FALSE(animator.GetTrigger("OnJump")) << "a second call sets nothing";
}

TEST_F(FanScenario, AnOnlookerAndEveryFanBodyPickAnIdleOfTheirOwn) {
  ASSERT_TRUE(LoadLevel());
  auto* onlooker = GameObject::Find("Onlooker")->GetComponent<StaticFanController>();
  // Once the animator has left "Idle" the second condition holds for all four names and this
  // reaches 4, so the check asks for at least 1.
  int picked = 0;
  for (const char* idle : {"1TypeIdle", "2TypeIdle", "3TypeIdle", "4TypeIdle"})
    if (onlooker->anim->GetTrigger(idle) || onlooker->anim->CurrentStateName() != "Idle") ++picked;
  EXPECT_GE(picked, 1) << "one of the four idle poses was asked for";
  // Over a crowd, the draws differ: eight waiting bodies show more than one pose.
  std::set<std::string> poses;
  // The bodies stand from x -10 to 7.5. If four poses were equally likely, all eight would agree
  // about once in 16,000 runs.
  for (int i = 0; i < 8; ++i) {
    FanController* fan = SpawnFan({-10.0f + 2.5f * static_cast<float>(i), 0.5f, -40}, false);
    Step(2);
    poses.insert(fan->currentVaiant->GetComponent<Animator>()->TargetStateName());
  }
  EXPECT_GT(poses.size(), 1u);
}

}  // namespace
