/*
 * Checks what poses do to real bone transforms, and the pose library on its own. An animator binds
 * the descendants named like bones, then writes its state's pose over the rest transforms those
 * bones had at the start. The tests therefore set or record the rest pose before the first step
 * and compare against it afterwards. Frame counts include one frame in which a trigger is taken,
 * so a half-second motion is complete after 31 steps. The last tests sample the library directly,
 * with no objects involved.
 */
#include <gtest/gtest.h>

#include "anim/Figure.h"
#include "engine/anim/PoseLibrary.h"
#include "support/EngineTest.h"

using namespace engine;
using P = AnimatorParameterType;

namespace {

float AngleBetween(const Quaternion& a, const Quaternion& b) { return math::Angle(a, b); }

class AnimatorPoseTest : public EngineTest {};

TEST_F(AnimatorPoseTest, SittingAfterATurnPosesTheNamedBonesOnTopOfTheirRest) {
  GameObject* figure = MakeFigure();
  Transform& hips = BoneOf(figure, "Hips");
  Transform& legL = BoneOf(figure, "LegL");
  legL.setLocalEulerAngles({0, 0, 10});  // an authored rest pose the animation builds on
  auto* a = figure->AddComponent<Animator>();
  a->controller.parameters = {Param("Sit", P::Trigger)};
  AnimatorState idle = State("Idle", "Idle");
  idle.transitions = {To("Sit", {When("Sit")})};
  AnimatorState sit = State("Sit", "Sit", 0.5f);
  sit.bodyTurn = {0, 90, 0};
  a->controller.states = {idle, sit};
  // Both rest values must be read before the first step, because from then on the animator writes
  // to these bones.
  Quaternion legRest = legL.localRotation();
  Vector3 hipsRest = hips.localPosition();

  Step();
  EXPECT_LT(AngleBetween(legL.localRotation(), legRest), 1.0f);  // idle barely moves the legs
  a->SetTrigger("Sit");
  Step(31);  // past the half-second sit
  // The pose is multiplied on the right of the rest rotation, so the leg swings in its own rest
  // frame and keeps the authored 10 degree tilt.
  EXPECT_LT(AngleBetween(legL.localRotation(), legRest * math::Euler(-90, 0, 0)), 0.01f);
  EXPECT_LT(glm::length(hips.localPosition() - (hipsRest + Vector3(0, -0.45f, 0))), 1e-4f);
  // The state's bodyTurn arrives at the hips, while the figure's own transform stays untouched.
  EXPECT_LT(AngleBetween(hips.localRotation(), math::Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(figure->transform().localRotation(), math::Identity());  // only bones move
}

TEST_F(AnimatorPoseTest, CarDoorsCloseAndTransitionsBlendPoses) {
  GameObject* car = GameObject::Create("Car");
  for (const char* name : {"DoorL", "DoorR"}) {
    GameObject* door = GameObject::Create(name);
    door->transform().SetParent(&car->transform(), false);
  }
  Transform& doorL = BoneOf(car, "DoorL");
  Transform& doorR = BoneOf(car, "DoorR");
  auto* a = car->AddComponent<Animator>();
  a->controller.parameters = {Param("Close", P::Trigger), Param("Open", P::Trigger)};
  AnimatorState open = State("Open", "DoorsOpen");
  open.transitions = {To("Close", {When("Close")})};
  AnimatorState close = State("Close", "DoorsClose", 0.5f);
  close.transitions = {To("Open", {When("Open")}, 0.5f)};
  a->controller.states = {open, close};
  Step();
  // The doors mirror each other: the left one stands at -70 degrees, which reads as 290, the right
  // one at 70.
  EXPECT_NEAR(doorL.localEulerAngles().y, 290, 0.01f);
  EXPECT_NEAR(doorR.localEulerAngles().y, 70, 0.01f);
  a->SetTrigger("Close");
  Step(16);  // half of the 0.5 s close: smoothstep(0.5) = 0.5
  EXPECT_NEAR(doorR.localEulerAngles().y, 35, 0.01f);
  Step(15);
  EXPECT_LT(AngleBetween(doorL.localRotation(), math::Identity()), 0.01f);
  EXPECT_LT(AngleBetween(doorR.localRotation(), math::Identity()), 0.01f);
  Step(30);  // a one-shot pose holds its end
  EXPECT_LT(AngleBetween(doorR.localRotation(), math::Identity()), 0.01f);

  a->SetTrigger("Open");  // a 0.5 s cross-fade back to the open pose
  // One frame takes the trigger and 15 more are 0.25 s, half of the fade, so the door is midway
  // between 0 and 70.
  Step(16);
  EXPECT_NEAR(doorR.localEulerAngles().y, 35, 0.01f);
  Step(15);
  EXPECT_NEAR(doorR.localEulerAngles().y, 70, 0.01f);
}

TEST_F(AnimatorPoseTest, ABoneDestroyedMidRunIsLeftOutWhileTheOthersKeepMoving) {
  LogCapture log;
  GameObject* figure = MakeFigure();
  auto* a = figure->AddComponent<Animator>();
  a->controller.states = {State("Run", "Run", 0.6f)};
  Step(3);
  EXPECT_EQ(a->rig().BoundCount(), 7);
  Destroy(&BoneOf(figure, "LegL").gameObject());
  Step();
  Transform& legR = BoneOf(figure, "LegR");
  // Recorded after the leg is gone, so a change in the next three steps proves that the remaining
  // bones are still driven.
  Quaternion before = legR.localRotation();
  Step(3);
  EXPECT_EQ(a->rig().BoundCount(), 6);
  EXPECT_NE(legR.localRotation(), before);
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AnimatorPoseTest, OnlyObjectsNamedExactlyAsABoneAreBoundNearestFirst) {
  // Every bone's name, and names a byte off one: longer, shorter, another case, a byte past
  // eight, a zero byte at the end.
  GameObject* root = GameObject::Create("Rig");
  auto add = [](GameObject* parent, std::string name) {
    GameObject* go = GameObject::Create(std::move(name));
    go->transform().SetParent(&parent->transform(), false);
    return go;
  };
  // Sits directly under the root, one level above the second Hips, and so must win the binding.
  GameObject* near = add(root, "Hips");
  for (std::string_view bone : kBoneNames) add(near, std::string(bone));  // a second Hips, deeper
  // These sit nearer to the root than most real bones, so a loose comparison would bind one of
  // them first or raise the count.
  for (const char* other : {"Hip", "HipsX", "hips", "DoorLeft", "LegLLegLL", "ArmL ", "Doo", ""}) add(root, other);
  // The explicit length keeps the trailing zero byte; without it the string would end at the d and
  // equal the real bone name.
  add(root, std::string("Head\0", 5));
  auto* a = root->AddComponent<Animator>();
  a->controller.states = {State("Idle", "Idle")};
  Step();
  EXPECT_EQ(a->rig().BoundCount(), kBoneCount);
  EXPECT_EQ(a->rig().BoneTransform(Bone::Hips), &near->transform());
  // A right count alone could hide a wrong match, so each slot is also checked for an object of
  // precisely its own name.
  for (size_t b = 0; b < kBoneNames.size(); ++b) {
    Transform* bound = a->rig().BoneTransform(static_cast<Bone>(b));
    ASSERT_NE(bound, nullptr) << kBoneNames[b];
    EXPECT_EQ(bound->gameObject().name, kBoneNames[b]);
  }
}

TEST_F(AnimatorPoseTest, EveryPoseStartsAndEndsWhereItShould) {
  for (std::string_view name : PoseLibrary::Names()) {
    Pose start, almost, end;
    ASSERT_TRUE(PoseLibrary::Evaluate(name, 0, start));
    // Just before the end. A one-shot must not jump between here and 1, whereas a loop at 1 must
    // match its start.
    PoseLibrary::Evaluate(name, 0.999f, almost);
    PoseLibrary::Evaluate(name, 1, end);
    for (int b = 0; b < kBoneCount; ++b) {
      // Loops join up; one-shots hold their last frame.
      const Pose& expected = PoseLibrary::Loops(name) ? start : almost;
      EXPECT_LT(math::Angle(end.bones[b].rotation, expected.bones[b].rotation), 1.5f) << name << " " << b;
      EXPECT_LT(glm::length(end.bones[b].offset - expected.bones[b].offset), 0.01f) << name << " " << b;
    }
  }
  Pose pose;
  EXPECT_FALSE(PoseLibrary::Evaluate("Moonwalk", 0, pose));
}

TEST_F(AnimatorPoseTest, RunSwingsTheLegsOppositeEachOther) {
  Pose quarter;
  PoseLibrary::Evaluate("Run", 0.25f, quarter);
  // Rotating the leg's hanging direction gives the way the foot points; its z part is how far it
  // is forward or back.
  Vector3 left = quarter.bones[static_cast<int>(Bone::LegL)].rotation * Vector3(0, -1, 0);
  Vector3 right = quarter.bones[static_cast<int>(Bone::LegR)].rotation * Vector3(0, -1, 0);
  EXPECT_LT(left.z * right.z, 0);  // one foot forward, the other back
  EXPECT_NEAR(std::fabs(left.z), std::fabs(right.z), 1e-4f);
}

}  // namespace
