/*
 * Checks how an animator moves through its state graph: triggers, bools, exit times, any-state
 * transitions, resets and the warnings for faulty graphs. Setters store parameter values, and a
 * Step evaluates transitions, consumes the trigger of the one it takes and advances time. During a
 * blend the current state is still the old one, so many tests ask for the target state instead.
 * Most of them share one graph, built afresh for each animator so that it can be edited freely.
 */
#include <gtest/gtest.h>

#include <functional>

#include "anim/Figure.h"
#include "support/EngineTest.h"

using namespace engine;
using M = AnimatorConditionMode;
using P = AnimatorParameterType;

namespace {

// The VIP's graph, more or less: waits, walks or runs, turns and sits.
AnimatorController VipGraph() {
  AnimatorController c;
  // Later tests edit this graph by index, so order matters: parameters[1] is IsRun, states[0] is
  // Idle and states[1] is Walk. With no default state named, the first state is where the animator
  // starts.
  c.parameters = {Param("OnLevelStart", P::Trigger), Param("IsRun", P::Bool), Param("Rotate", P::Trigger),
                  Param("Sit", P::Trigger)};
  AnimatorState idle = State("Idle", "Idle");
  idle.transitions = {To("Walk", {When("OnLevelStart")}, 0.25f)};
  AnimatorState walk = State("Walk", "Walk");
  walk.transitions = {To("Run", {When("IsRun")}, 0.2f)};
  AnimatorState run = State("Run", "Run");
  run.transitions = {To("Walk", {When("IsRun", M::IfNot)}, 0.2f)};
  AnimatorState turn = State("Turn", "Turn");
  AnimatorTransition sit = To("Sit", {When("Sit")});
  // With an exit time of 1 the turn must play to its end before Sit is accepted, even if the
  // trigger was set much earlier.
  sit.hasExitTime = true;
  sit.exitTime = 1;
  turn.transitions = {sit};
  AnimatorState sitting = State("Sit", "Sit");
  sitting.bodyTurn = {0, 90, 0};
  c.states = {idle, walk, run, turn, sitting};
  c.anyStateTransitions = {To("Turn", {When("Rotate")})};
  return c;
}

class AnimatorStateTest : public EngineTest {
 protected:
  // The graph is assigned after the component exists but before its first use, which is when the
  // animator reads it.
  Animator* MakeAnimator(AnimatorController graph) {
    auto* a = MakeFigure()->AddComponent<Animator>();
    a->controller = std::move(graph);
    return a;
  }
};

TEST_F(AnimatorStateTest, ATriggerIsTakenInTheFrameItIsSetAndConsumedOnce) {
  Animator* a = MakeAnimator(VipGraph());
  Step();
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  a->SetTrigger("OnLevelStart");
  // A trigger can be read back until a step uses it up.
  EXPECT_TRUE(a->GetTrigger("OnLevelStart"));
  Step();
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_EQ(a->NextStateName(), "Walk");
  EXPECT_FALSE(a->GetTrigger("OnLevelStart"));
  // A blend of 0.25 s takes 15 frames at 60 a second.
  Step(15);  // 0.25 s of blending after the frame it began in
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(a->CurrentStateName(), "Walk");

  // No transition out of Walk uses it: it stays set, and nothing restarts.
  a->SetTrigger("OnLevelStart");
  Step(30);
  EXPECT_TRUE(a->GetTrigger("OnLevelStart"));
  EXPECT_EQ(a->TargetStateName(), "Walk");
  a->ResetTrigger("OnLevelStart");
  EXPECT_FALSE(a->GetTrigger("OnLevelStart"));
}

TEST_F(AnimatorStateTest, BoolConditionsAnyStateAndExitTime) {
  Animator* a = MakeAnimator(VipGraph());
  // Enters Walk directly, without the OnLevelStart trigger or the blend out of Idle.
  a->Play("Walk");
  struct Case {
    const char* what;
    std::function<void()> act;
    int frames;
    const char* target;
  };
  // The cases run in order on one animator, each starting where the last one ended. The 13 frames
  // cover the frame that takes the change and the 12 of the 0.2 s blend. For the turn, 58 frames
  // are still too early for Sit, and 2 more bring it to its end.
  const Case cases[] = {
      {"IsRun true runs", [&] { a->SetBool("IsRun", true); }, 1, "Run"},
      {"holding the bool stays", [] {}, 30, "Run"},
      {"IsRun false walks again", [&] { a->SetBool("IsRun", false); }, 13, "Walk"},
      {"Rotate from anywhere turns at once", [&] { a->SetTrigger("Rotate"); }, 1, "Turn"},
      {"Sit waits for the turn to end", [&] { a->SetTrigger("Sit"); }, 58, "Turn"},
      {"and is taken once it has", [] {}, 2, "Sit"},
      {"Rotate again leaves Sit", [&] { a->SetTrigger("Rotate"); }, 1, "Turn"},
  };
  for (const Case& c : cases) {
    c.act();
    Step(c.frames);
    EXPECT_EQ(a->TargetStateName(), c.target) << c.what;
  }
  // Any-state transitions do not restart the state they lead to.
  Step(10);
  // Turn is already running here. Its time must go on rising, and the trigger stays set because no
  // transition consumed it.
  float before = a->NormalizedTime();
  a->SetTrigger("Rotate");
  Step();
  EXPECT_GT(a->NormalizedTime(), before);
  EXPECT_TRUE(a->GetTrigger("Rotate"));
}

// One parameter, one condition on it and a setter called before the first step; taken says whether
// the transition should happen.
struct ConditionCase {
  AnimatorParameter parameter;
  AnimatorCondition condition;
  std::function<void(Animator&)> set;
  bool taken;
};

TEST_F(AnimatorStateTest, ConditionModes) {
  // Greater is strict, so 0.5 against 0.5 fails. A bool nobody has set is false, which satisfies
  // IfNot at once, unless the parameter is declared true as in the last case.
  const ConditionCase cases[] = {
      {Param("f", P::Float), When("f", M::Greater, 0.5f), [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
      {Param("f", P::Float), When("f", M::Greater, 0.5f), [](Animator& a) { a.SetFloat("f", 0.5f); }, false},
      {Param("f", P::Float), When("f", M::Less, 0.5f), [](Animator& a) { a.SetFloat("f", -2); }, true},
      {Param("i", P::Int), When("i", M::Equals, 3), [](Animator& a) { a.SetInteger("i", 3); }, true},
      {Param("i", P::Int), When("i", M::Equals, 3), [](Animator& a) { a.SetInteger("i", 4); }, false},
      {Param("i", P::Int), When("i", M::NotEqual, 3), [](Animator& a) { a.SetInteger("i", 3); }, false},
      {Param("i", P::Int), When("i", M::Greater, 1), [](Animator& a) { a.SetInteger("i", 2); }, true},
      {Param("b", P::Bool), When("b", M::IfNot), [](Animator&) {}, true},
      {Param("b", P::Bool), When("b", M::If), [](Animator& a) { a.SetBool("b", true); }, true},
      {Param("t", P::Trigger), When("t"), [](Animator&) {}, false},
      {Param("b", P::Bool, true), When("b", M::IfNot), [](Animator&) {}, false},  // declared true
  };
  int n = 0;
  for (const ConditionCase& c : cases) {
    AnimatorController graph;
    graph.parameters = {c.parameter};
    AnimatorState from = State("From", "Rest");
    // No duration is passed, so a transition that holds is complete after a single step and the
    // current state can be compared.
    from.transitions = {To("To", {c.condition})};
    graph.states = {from, State("To", "Rest")};
    Animator* a = MakeAnimator(graph);
    c.set(*a);
    Step();
    EXPECT_EQ(a->CurrentStateName(), c.taken ? "To" : "From") << "case " << n++;
  }
}

TEST_F(AnimatorStateTest, DeactivationResetsTheGraphDisablingFreezesIt) {
  Animator* a = MakeAnimator(VipGraph());
  Transform& legL = BoneOf(&a->gameObject(), "LegL");
  a->Play("Run");
  // Run leaves for Walk as soon as IsRun is false, so the bool must be set for the animator to
  // stay in Run during these steps.
  a->SetBool("IsRun", true);
  Step(5);
  a->setEnabled(false);
  // Pose and time are recorded once disabled; neither may move until the component is enabled
  // again, and state and parameters survive.
  Quaternion frozen = legL.localRotation();
  float time = a->NormalizedTime();
  Step(10);
  EXPECT_EQ(legL.localRotation(), frozen);
  EXPECT_EQ(a->NormalizedTime(), time);
  a->setEnabled(true);
  EXPECT_EQ(a->CurrentStateName(), "Run");
  EXPECT_TRUE(a->GetBool("IsRun"));

  // Deactivating the object, unlike disabling the component, returns the graph to its first state
  // and the bool to its default.
  a->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("IsRun"));

  a->keepStateOnDisable = true;
  // The reset above left the animator in Idle, so Run has to be entered again. No step follows
  // before the check, so the false IsRun gets no chance to lead back to Walk.
  a->Play("Run");
  a->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  EXPECT_EQ(a->CurrentStateName(), "Run");
}

TEST_F(AnimatorStateTest, UnknownParametersAreDeclaredWithAWarning) {
  LogCapture log;
  Animator* a = MakeAnimator(VipGraph());
  a->SetTrigger("OnJump");
  // The first call has declared the trigger, so this one is silent. The three warnings are the
  // unknown parameter, the wrong type and the unknown state.
  a->SetTrigger("OnJump");
  EXPECT_TRUE(a->GetTrigger("OnJump"));
  a->SetBool("OnJump", true);  // a trigger, not a bool
  a->Play("Nowhere");
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(log.Contains("no parameter 'OnJump'"));
  EXPECT_TRUE(log.Contains("is a trigger, not a bool"));
  EXPECT_TRUE(log.Contains("no state 'Nowhere'"));

  // Without any graph (a bare test rig) parameters work silently.
  log.Clear();
  auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
  bare->SetBool("OnLevelEnd", true);
  EXPECT_TRUE(bare->GetBool("OnLevelEnd"));
  Step();
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(bare->CurrentStateName(), "");
}

TEST_F(AnimatorStateTest, UnknownNamesInAGraphAreSkippedUntilTheyExist) {
  LogCapture log;
  AnimatorController graph;
  graph.parameters = {Param("Go", P::Trigger)};
  AnimatorState from = State("From", "Rest");
  // A transition to an unknown state is passed over for the next one that holds; a
  // condition on a parameter only a setter declares holds once the setter has run.
  from.transitions = {To("Nowhere", {When("Go")}), To("Late", {When("Late")}), To("To", {When("Go")})};
  graph.states = {from, State("To", "Rest"), State("Late", "Rest")};
  Animator* a = MakeAnimator(graph);
  Step();
  EXPECT_EQ(a->CurrentStateName(), "From");
  // Go satisfies the first and third transitions. The first has no state to lead to and Late is
  // not set, so the third is taken and consumes the trigger.
  a->SetTrigger("Go");
  Step();
  EXPECT_EQ(a->CurrentStateName(), "To");
  EXPECT_FALSE(a->GetTrigger("Go"));

  a->Play("From");
  // Setting the missing parameter declares it, with a warning, and from then on the second
  // transition's condition can hold.
  a->SetTrigger("Late");
  EXPECT_TRUE(log.Contains("no parameter 'Late'"));
  Step();
  EXPECT_EQ(a->CurrentStateName(), "Late");
  EXPECT_FALSE(a->GetTrigger("Late"));
}

TEST_F(AnimatorStateTest, ValidationNamesWhatIsWrongWithAGraph) {
  struct Case {
    std::function<void(AnimatorController&)> breakIt;
    const char* problem;
  };
  // Each edit introduces a single mistake, and the text beside it is the part of the message that
  // must name it. Clearing the conditions leaves Idle's transition with neither conditions nor an
  // exit time, so nothing would say when to take it.
  const Case cases[] = {
      {[](AnimatorController& c) { c.defaultState = "Nope"; }, "default state 'Nope'"},
      {[](AnimatorController& c) { c.states[0].transitions[0].to = "Wlak"; }, "unknown state 'Wlak'"},
      {[](AnimatorController& c) { c.states[1].transitions[0].conditions[0].parameter = "IsRn"; },
       "undeclared parameter 'IsRn'"},
      {[](AnimatorController& c) { c.states[1].transitions[0].conditions[0].mode = M::Greater; },
       "does not fit the parameter 'IsRun'"},
      {[](AnimatorController& c) { c.states[0].pose = "Moonwalk"; }, "unknown pose 'Moonwalk'"},
      {[](AnimatorController& c) { c.states[0].transitions[0].conditions.clear(); }, "neither conditions"},
      {[](AnimatorController& c) { c.parameters.push_back(Param("Sit", P::Bool)); }, "'Sit' is declared twice"},
  };
  // The unedited graph must be clean, or the count of one problem below would prove nothing.
  EXPECT_TRUE(VipGraph().Validate().empty());
  for (const Case& c : cases) {
    // A new copy for each case keeps the mistakes from adding up.
    AnimatorController graph = VipGraph();
    c.breakIt(graph);
    std::vector<std::string> problems = graph.Validate();
    ASSERT_EQ(problems.size(), 1u) << c.problem;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

TEST_F(AnimatorStateTest, AGraphDifferingInOneValueFromOneReadBeforeIsReadAsItselfWithItsOwnWarnings) {
  // Each case: a change to the VIP's graph, made on an animator's copy before its first use while
  // others with the graph as it was run beside it, and where the changed one heads once the
  // level starts.
  struct Case {
    const char* what;
    std::function<void(AnimatorController&)> change;
    const char* target;
  };
  // Starting in Sit, nothing reacts to OnLevelStart, so it stays there. With IsRun true by
  // default, Walk is reached and left again for Run. A condition on Sit ignores the level start,
  // so the animator stays in Idle. An unknown pose does not stop the transition to Walk, it only
  // earns a warning.
  const Case cases[] = {
      {"another default state", [](AnimatorController& c) { c.defaultState = "Sit"; }, "Sit"},
      {"a transition to another state", [](AnimatorController& c) { c.states[0].transitions[0].to = "Sit"; }, "Sit"},
      {"a parameter's default", [](AnimatorController& c) { c.parameters[1].defaultBool = true; }, "Run"},
      {"a condition on another trigger",
       [](AnimatorController& c) { c.states[0].transitions[0].conditions[0].parameter = "Sit"; }, "Idle"},
      {"an unknown pose", [](AnimatorController& c) { c.states[0].pose = "Moonwalk"; }, "Walk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // Neighbours with the plain graph, one made before the changed animator and one after, show
    // that neither takes on the other's values.
    Animator* before = MakeAnimator(VipGraph());
    before->SetTrigger("OnLevelStart");
    AnimatorController changed = VipGraph();
    c.change(changed);
    // Zero for a graph that is merely different, one for the unknown pose. The plain graphs add no
    // warnings, so the log must hold exactly this many.
    const size_t problems = changed.Validate().size();
    Animator* a = MakeAnimator(changed);
    Animator* after = MakeAnimator(VipGraph());
    Step();
    for (Animator* started : {a, after}) started->SetTrigger("OnLevelStart");
    // Long enough for the 0.25 s blend into Walk and, in the IsRun case, for the move on to Run:
    // about 16 frames for the first, with the second starting right after.
    Step(40);
    EXPECT_EQ(a->TargetStateName(), c.target);
    EXPECT_EQ(before->TargetStateName(), "Walk");
    EXPECT_EQ(after->TargetStateName(), "Walk");
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(problems));

    // Read again by another animator, the changed graph warns again, on that one.
    log.Clear();
    Animator* again = MakeAnimator(changed);
    // No step has run for this animator, so asking for its state is enough to make it read the
    // graph and warn. An empty default state means the first one, Idle.
    EXPECT_EQ(again->CurrentStateName(), changed.defaultState.empty() ? "Idle" : changed.defaultState);
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(problems));
    // The four are removed before the next case, so that they do not run beside its animators.
    for (Animator* used : {before, a, after, again}) Destroy(&used->gameObject());
    Step();
  }
}

}  // namespace
