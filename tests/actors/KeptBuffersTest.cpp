// A copy made again from a kept one (the instance pool) reuses the buffers its components filled
// in their last use: none of what they held may come back with them.
#include "FanScenario.h"
#include "anim/Figure.h"
#include "engine/core/Log.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/scene/InstancePool.h"

using namespace engine;
using M = AnimatorConditionMode;
using P = AnimatorParameterType;

namespace {

class KeptBuffersTest : public FanScenario {
 protected:
  // The level in first: its start makes copies ahead of what was copied before it.
  void SetUp() override { ASSERT_TRUE(LoadLevel()); }
  // An inactive original, so that each copy stays inactive until the test wakes it.
  static GameObject* Original(GameObject* go) {
    go->SetActive(false);
    return go;
  }
  // Destroys a copy and makes one again: the kept one must come back.
  GameObject* MadeAgain(GameObject* original, GameObject* copy) {
    Destroy(copy);
    Step();
    EXPECT_EQ(world().Service<InstancePool>().KeptCount(*original), 1u);
    GameObject* again = Instantiate(original);
    EXPECT_EQ(again, copy) << "not the kept copy";
    return again;
  }
};

TEST_F(KeptBuffersTest, AParticleSystemMadeAgainStartsEmptyWithTheRoomOfItsLastUse) {
  GameObject* original = Original(GameObject::Create("Sparks"));
  auto* sparks = original->AddComponent<ParticleSystem>();
  sparks->burstCount = 40;
  sparks->rateOverTime = 0;
  sparks->loop = false;
  sparks->lifetime = 10;
  GameObject* copy = Instantiate(original);
  copy->SetActive(true);
  Step(3);
  ASSERT_EQ(copy->GetComponent<ParticleSystem>()->particleCount(), 40);

  GameObject* again = MadeAgain(original, copy);
  auto* reused = again->GetComponent<ParticleSystem>();
  EXPECT_EQ(reused->particleCount(), 0);
  EXPECT_FALSE(reused->isPlaying());
  EXPECT_GE(reused->particles().capacity(), 40u) << "the particle buffer was not kept";
  again->SetActive(true);
  EXPECT_EQ(reused->particleCount(), 40) << "only the new burst";
}

TEST_F(KeptBuffersTest, AnAnimatorMadeAgainHasTheOriginalsGraphStateParametersAndBones) {
  GameObject* original = Original(MakeFigure("Dancer"));
  auto* animator = original->AddComponent<Animator>();
  animator->controller.parameters = {Param("Go", P::Trigger), Param("Fast", P::Bool)};
  AnimatorState idle = State("Idle", "Idle");
  idle.transitions = {To("Walk", {When("Go")}, 0)};
  animator->controller.states = {idle, State("Walk", "Walk")};

  GameObject* copy = Instantiate(original);
  copy->SetActive(true);
  auto* used = copy->GetComponent<Animator>();
  Step();
  used->SetTrigger("Go");
  used->SetBool("Fast", true);
  used->SetFloat("DeclaredInPlayOnly", 3);
  used->SetTrigger("Go");  // left set: no transition out of Walk consumes it
  Step(3);
  ASSERT_EQ(used->CurrentStateName(), "Walk");
  // The game never edits a copy's graph; were it to, the edit must not outlive the copy.
  used->controller.states.push_back(State("OnlyInThisCopy", "Idle"));

  GameObject* again = MadeAgain(original, copy);
  again->SetActive(true);
  auto* reused = again->GetComponent<Animator>();
  ASSERT_EQ(reused, used) << "not rebuilt in its own memory";
  Step();
  EXPECT_EQ(reused->CurrentStateName(), "Idle");
  EXPECT_FALSE(reused->IsInTransition());
  EXPECT_FALSE(reused->GetTrigger("Go"));
  EXPECT_FALSE(reused->GetBool("Fast"));
  EXPECT_FALSE(reused->HasParameter("DeclaredInPlayOnly"));
  {
    LogCapture log;  // a new copy warns afresh about what it was never told of
    reused->SetFloat("DeclaredInPlayOnly", 1);
    EXPECT_TRUE(log.Contains("has no parameter 'DeclaredInPlayOnly'"));
  }
  ASSERT_EQ(reused->controller.states.size(), 2u);
  EXPECT_EQ(reused->controller.states[1].name, "Walk");
  // Its rig drives its own bones, bound afresh.
  EXPECT_EQ(reused->rig().BoneTransform(Bone::Head), &BoneOf(again, "Head"));
  EXPECT_EQ(reused->rig().BoundCount(), 7);
  // And it plays as the first copy did.
  reused->SetTrigger("Go");
  Step();
  EXPECT_EQ(reused->CurrentStateName(), "Walk");
}

}  // namespace
