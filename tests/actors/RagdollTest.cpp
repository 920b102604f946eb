/*
 * Tests the switch of a character between animated and ragdoll, then the fan ragdolls built for
 * that switch. TurnToKinematic(true) makes the bodies kinematic and turns the animators on; false
 * frees the bodies, turns the animators off and pushes the bodies that are not excepted. The first
 * tests build a small character by hand and also compare log messages as whole strings, so a
 * changed text in the component fails them. The last one takes the game's own fan looks and checks
 * each against the ragdoll at the same index.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "FanScenario.h"
#include "actors/CustomRagdoll.h"
#include "actors/RagdollData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// A character with two free bodies (one of them excepted from the push when asked) and optional animators.
class CustomRagdollTest : public EngineTest {
 protected:
  // The tests place the two bodies 6 units apart with a radius of 0.2, so they do not touch and
  // their velocities come from push and gravity alone.
  Rigidbody* Body(const std::string& name, float x) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition({x, 10, 0});
    go->AddComponent<SphereCollider>()->setRadius(0.2f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setMass(2);
    return rb;
  }
  // The component is given its bodies and animators before the first step, because its first frame
  // already acts on them. The weapon's animator sits on a separate object and is switched along
  // with the character's own.
  CustomRagdoll* Character(bool withAnimators, bool exceptSecond) {
    GameObject* go = GameObject::Create("Character");
    auto* ragdoll = go->AddComponent<CustomRagdoll>();
    first = Body("Chest", -3);
    second = Body("Arm", 3);
    ragdoll->rigidBodiesComponents = {first, second};
    if (exceptSecond) ragdoll->exceptionRigidPush = {second};
    if (withAnimators) {
      anim = go->AddComponent<Animator>();
      weapon = GameObject::Create("Weapon")->AddComponent<Animator>();
      ragdoll->animatorToTurn = anim;
      ragdoll->animatorToTurnWeapon = weapon;
    }
    return ragdoll;
  }
  // Compares the whole message, unlike a search for a part of it, so True and False lines are
  // counted apart.
  int CountLines(const std::string& text) const {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [&](const LogCapture::Line& l) { return l.message == text; }));
  }

  LogCapture log;
  Rigidbody* first = nullptr;
  Rigidbody* second = nullptr;
  Animator* anim = nullptr;
  Animator* weapon = nullptr;
};

TEST_F(CustomRagdollTest, StartsAnimatedOnItsFirstFrame) {
  CustomRagdoll* ragdoll = Character(true, false);
  // Still false before the first frame: being animated is a state the component enters, not one it
  // is created in.
  EXPECT_FALSE(ragdoll->IsKinematicState());
  Step();
  EXPECT_TRUE(ragdoll->IsKinematicState());
  for (Rigidbody* rb : {first, second}) {
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());
  }
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(CountLines("TurnToKinematic _newState = True"), 1);
  Vector3 before = first->transform().position();
  // A free body would fall about 1.2 units in these 30 frames (half of 9.81 times 0.5 s squared),
  // so an unchanged position shows that physics leaves it alone.
  Step(30);
  EXPECT_EQ(first->transform().position(), before) << "an animated body does not fall";
}

TEST_F(CustomRagdollTest, GoingRagdollDropsAndPushesEveryBodyButTheExceptedOne) {
  CustomRagdoll* ragdoll = Character(true, true);
  Step();
  ragdoll->TurnToKinematic(false);
  EXPECT_FALSE(ragdoll->IsKinematicState());
  EXPECT_FALSE(anim->enabled());
  EXPECT_FALSE(weapon->enabled());
  for (Rigidbody* rb : {first, second}) {
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->useGravity());
  }
  ASSERT_FALSE(log.Lines().empty());
  // The state line comes last, so the line naming the excepted body is written before it.
  EXPECT_EQ(log.Lines().back().message, "TurnToKinematic _newState = False");
  EXPECT_EQ(CountLines("exceptionRigidPush.. itemRigid.name = Arm"), 1);
  Step();
  // The push (-10, 5, 0) on a body of mass 2, then gravity for one step.
  float g = -9.81f * Time::fixedDeltaTime();
  // The push acts as an impulse, divided by the mass: -10 / 2 = -5 along x and 5 / 2 = 2.5 along
  // y.
  Vector3 v = first->velocity();
  EXPECT_NEAR(v.x, -5, 0.05f);
  EXPECT_NEAR(v.y, 2.5f + g, 0.05f);
  EXPECT_NEAR(v.z, 0, 1e-4f);
  EXPECT_NEAR(second->velocity().x, 0, 1e-4f) << "the excepted body only falls";
  EXPECT_NEAR(second->velocity().y, g, 0.05f);

  // Every switch to ragdoll pushes again, and names the excepted body again.
  ragdoll->TurnToKinematic(false);
  Step();
  // The second push adds to the speed left from the first: -5 and another -5 make -10.
  EXPECT_NEAR(first->velocity().x, -10, 0.1f);
  EXPECT_EQ(CountLines("exceptionRigidPush.. itemRigid.name = Arm"), 2);

  // The way back has to undo both halves of the switch, animators on and gravity off, for the
  // excepted body as well.
  ragdoll->TurnToKinematic(true);
  EXPECT_TRUE(anim->enabled() && weapon->enabled());
  for (Rigidbody* rb : {first, second}) EXPECT_FALSE(rb->useGravity());
}

TEST_F(CustomRagdollTest, WithoutAnimatorsOnlyTheBodiesAndTheStateChange) {
  CustomRagdoll* ragdoll = Character(false, false);
  Step();
  ragdoll->TurnToKinematic(false);
  EXPECT_FALSE(first->isKinematic());
  EXPECT_FALSE(ragdoll->IsKinematicState());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CustomRagdollTest, AnEmptyBodyListIsReportedYetTheSwitchStillHappens) {
  // Built without the Character helper, which would fill the body list.
  auto* ragdoll = GameObject::Create("Nobody")->AddComponent<CustomRagdoll>();
  auto* anim = ragdoll->gameObject().AddComponent<Animator>();
  ragdoll->animatorToTurn = anim;
  Step();
  // The first frame reports the empty list and stops there, so the state stays false and no switch
  // is logged.
  EXPECT_EQ(CountLines("rigitBodiesComponents.Count > 0!"), 1);
  EXPECT_FALSE(ragdoll->IsKinematicState()) << "the first frame does nothing else";
  EXPECT_EQ(CountLines("TurnToKinematic _newState = True"), 0);
  ragdoll->TurnToKinematic(false);
  // A direct call reports the empty list again but carries on, so the animator and the state do
  // change.
  EXPECT_EQ(CountLines("rigitBodiesComponents.Count > 0!"), 2);
  EXPECT_FALSE(anim->enabled());
  ragdoll->TurnToKinematic(true);
  EXPECT_TRUE(ragdoll->IsKinematicState());
  EXPECT_TRUE(anim->enabled());
}

// The bone of a figure by name, anywhere below it.
Transform* Part(GameObject& root, const std::string& name) {
  // Gives the first match, or null if there is none. The test below demands every part of the
  // ragdoll but accepts that an animated look lacks one.
  for (Transform* t : root.GetComponentsInChildren<Transform>())
    if (t->gameObject().name == name) return t;
  return nullptr;
}

// The ragdoll must have exactly as many bodies as there are names here, so a part added to the
// fans' ragdolls has to be added to this list too.
const std::vector<std::string> kRagdollParts = {"Hips",     "Head", "ArmL",  "ForearmL", "ArmR",
                                                "ForearmR", "LegL", "ShinL", "LegR",     "ShinR"};

// Every look of a fan has an articulated ragdoll that lines up with it, so the switch at a punch does not jump.
TEST_F(FanScenario, EveryFanLookHasAJointedRagdollThatMatchesItsAnimatedBody) {
  ASSERT_TRUE(LoadLevel());
  const ::AllGameData& data = *GameC::Instance->AllGameData;
  // Looks and ragdolls are paired by index. The ragdoll list may be longer, but a shorter one
  // would be read past its end in the loop.
  ASSERT_GE(data.FanRagdollVariants.size(), data.FanAnimVariants.size());
  const Vector3 root{0, 0.5f, -20};
  for (size_t i = 0; i < data.FanAnimVariants.size(); ++i) {
    SCOPED_TRACE(data.FanRagdollVariants[i].path);
    // The two origins differ by half a unit in height: the look stands at y 0 and its ragdoll at y
    // 0.5, and their parts must still coincide.
    GameObject* animated = Instantiate(data.FanAnimVariants[i], root - Vector3(0, 0.5f, 0), Quaternion(1, 0, 0, 0));
    GameObject* ragdoll = Instantiate(data.FanRagdollVariants[i], root, Quaternion(1, 0, 0, 0));
    auto* marks = ragdoll->GetComponent<RagdollData>();
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(marks->Torso && marks->Head);
    EXPECT_NE(marks->Torso->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(ragdoll->GetComponentsInChildren<Rigidbody>().size(), kRagdollParts.size());
    for (const std::string& name : kRagdollParts) {
      SCOPED_TRACE(name);
      Transform* bone = Part(*ragdoll, name);
      ASSERT_NE(bone, nullptr);
      EXPECT_NE(bone->GetComponent<Rigidbody>(), nullptr);
      EXPECT_EQ(bone->gameObject().tag, "Untagged") << "a flying part never hurts the VIP or gets punched";
      // Compared before any step has run, so neither animation nor physics has moved a part yet.
      if (Transform* shown = Part(*animated, name)) EXPECT_LT(glm::length(shown->position() - bone->position()), 1e-4f);
      // The hips are the root of the chain and need no joint. Each other part may turn within
      // limits but cannot shift along x from the part it hangs on.
      if (name != "Hips") {
        auto* joint = bone->GetComponent<ConfigurableJoint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_TRUE(joint->connectedBody()) << "joined to the part above it";
        EXPECT_EQ(joint->angularXMotion, ConfigurableJointMotion::Limited);
        EXPECT_EQ(joint->xMotion, ConfigurableJointMotion::Locked);
      }
    }
    // connectedBody can be read straight after the copy is made; the joints are asked whether they
    // are connected only once a step has run.
    Step();
    for (ConfigurableJoint* joint : ragdoll->GetComponentsInChildren<ConfigurableJoint>())
      EXPECT_TRUE(joint->IsConnected());
    Destroy(animated);
    Destroy(ragdoll);
  }
}

}  // namespace
