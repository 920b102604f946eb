/*
 * Loads small scenes from JSON text and checks that animators and clips written there behave as
 * authored. Load registers the animation types, hands the registry to the world's content library
 * and lets it build the objects in the active scene. Two kinds of mistake are told apart: a value
 * that cannot be read fails the load and is reported with its JSON path, while a graph that reads
 * well but names missing things loads and is reported in the log.
 */
#include <gtest/gtest.h>

#include "anim/Figure.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TypeRegistry.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AnimatorContentTest : public EngineTest {
 protected:
  HierarchyLoad Load(const std::string& text) {
    static TypeRegistry registry;
    // The registry is static and shared by the tests, while this line runs on each load, so
    // registering the same types repeatedly has to be harmless.
    RegisterAnimTypes(registry);
    auto& library = world().Service<ContentLibrary>();
    library.SetRegistry(registry);
    return library.LoadSceneText(text, "anim.json", world().activeScene());
  }
};

TEST_F(AnimatorContentTest, AStateGraphAuthoredAsNestedRecords) {
  HierarchyLoad load = Load(R"({"objects": [{"name": "Fan", "components": [{"type": "Animator", "fields": {
    "controller": {
      "parameters": [{"name": "OnRun", "type": "Trigger"}, {"name": "OnLevelEnd", "type": "Bool"},
                     {"name": "OnTrigerLevelEnd", "type": "Trigger"}],
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "pose": "IdleClap", "length": 2,
         "transitions": [{"to": "Run", "conditions": [{"parameter": "OnRun"}], "duration": 0}]},
        {"name": "Run", "pose": "Run", "length": 0.6, "speed": 1.5},
        {"name": "Cheer", "pose": "Cheer"},
        {"name": "Sad", "pose": "Sad"}],
      "anyStateTransitions": [
        {"to": "Cheer", "duration": 0,
         "conditions": [{"parameter": "OnTrigerLevelEnd"}, {"parameter": "OnLevelEnd", "mode": "If"}]},
        {"to": "Sad", "duration": 0,
         "conditions": [{"parameter": "OnTrigerLevelEnd"}, {"parameter": "OnLevelEnd", "mode": "IfNot"}]}]
    }}}],
    "children": [{"name": "Hips", "children": [{"name": "LegL"}, {"name": "LegR"}]}]}]})");
  for (const auto& e : load.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(load.ok);
  auto* a = load.roots[0]->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  LogCapture log;
  // The transition has duration 0, so a single step lands in Run without a blend. Its condition
  // gives no mode, which suits a trigger.
  a->SetTrigger("OnRun");
  Step();
  EXPECT_EQ(a->CurrentStateName(), "Run");
  Step(9);
  // Nine frames are 0.15 s; at speed 1.5 over a length of 0.6 that is 0.375 of the state.
  EXPECT_NEAR(a->NormalizedTime(), 9 / 60.0f * 1.5f / 0.6f, 1e-4f);  // Run began at 0 in the trigger frame
  // Hips, LegL and LegR; the root is named Fan, which is no bone.
  EXPECT_EQ(a->rig().BoundCount(), 3);
  // Both any-state transitions wait for the same trigger, and this bool picks between them: true
  // leads to Cheer, false would lead to Sad.
  a->SetBool("OnLevelEnd", true);
  a->SetTrigger("OnTrigerLevelEnd");
  Step();
  EXPECT_EQ(a->CurrentStateName(), "Cheer");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorContentTest, ABrokenGraphLoadsAndSaysWhatIsWrong) {
  HierarchyLoad load = Load(R"({"objects": [{"name": "Car", "components": [{"type": "Animator", "fields": {
    "controller": {"states": [{"name": "Open", "pose": "DoorsOpen",
                               "transitions": [{"to": "Closed", "conditions": [{"parameter": "Close"}]}]}]}}}]}]})");
  ASSERT_TRUE(load.ok);
  // Capturing starts after the load, so the messages expected below must come from the animator
  // using its graph.
  LogCapture log;
  auto* a = load.roots[0]->GetComponent<Animator>();
  a->SetTrigger("Close");
  Step();
  // The trigger is set, but its transition leads to a state that does not exist, so the animator
  // stays where it is.
  EXPECT_EQ(a->CurrentStateName(), "Open");
  EXPECT_TRUE(log.Contains("unknown state 'Closed'"));
  EXPECT_TRUE(log.Contains("undeclared parameter 'Close'"));
}

TEST_F(AnimatorContentTest, BadValuesAreContentErrors) {
  HierarchyLoad load = Load(R"({"objects": [{"components": [{"type": "Animator", "fields": {
    "controller": {"parameters": [{"name": "IsRun", "type": "Boolean"}]}}}]}]})");
  EXPECT_FALSE(load.ok);
  // Stops the test here if there are no errors, since the next check reads the first one.
  ASSERT_FALSE(load.errors.empty());
  EXPECT_NE(load.errors[0].pointer.find("/controller/parameters/0/type"), std::string::npos)
      << load.errors[0].ToString();
}

TEST_F(AnimatorContentTest, ALegacyClipAuthoredWithKeys) {
  HierarchyLoad load = Load(R"({"objects": [{"name": "Projector", "components": [{"type": "Animation", "fields": {
    "clip": "Swing", "wrapMode": "PingPong",
    "clips": [{"name": "Swing", "length": 2,
               "tracks": [{"bone": "Head", "property": "Rotation",
                           "keys": [{"time": 0, "value": [10, 0, 0]}, {"time": 2, "value": [40, 0, 0]}]}]}]}}],
    "children": [{"name": "Head"}]}]})");
  for (const auto& e : load.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(load.ok);
  Transform* head = load.roots[0]->transform().Find("Head");
  // The first frame shows time 0, so 61 frames reach 1 s, half of the 2 s clip: 10 + 0.5 * 30 =
  // 25.
  Step(61);
  EXPECT_NEAR(head->localEulerAngles().x, 25, 0.01f);
  // Two seconds more make 3 s: the clip turned at 2 s and is halfway back, at 25 again.
  Step(120);
  EXPECT_NEAR(head->localEulerAngles().x, 25, 0.01f);  // on its way back
  EXPECT_TRUE(load.roots[0]->GetComponent<Animation>()->isPlaying());
}

}  // namespace
