/*
 * Looks up a graph's states and parameters by name and lists what is wrong with the graph.
 * Validate changes nothing and does not stop at the first problem; the animator logs the messages
 * and plays the graph all the same.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include "engine/anim/PoseLibrary.h"

namespace engine {
namespace {

// Has to agree with Animator::Holds: a pairing refused here is one whose test is false there
// whatever the value. A mode outside the enum fits nothing.
bool Fits(AnimatorConditionMode mode, AnimatorParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorParameterType;
  switch (mode) {
    case M::If: return type == T::Bool || type == T::Trigger;
    case M::IfNot: return type == T::Bool;
    case M::Greater:
    case M::Less: return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual: return type == T::Int;
  }
  return false;
}

}  // namespace

// The first match wins, as in Animator::StateIndex. The pointer leads into `states` and is lost
// when that list is changed.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  if (!defaultState.empty() && !FindState(defaultState))
    problems.push_back(fmt::format("the default state '{}' does not exist", defaultState));
  // Each pair is compared once, so a name declared three times gives three messages.
  for (size_t i = 0; i < parameters.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (parameters[i].name == parameters[j].name)
        problems.push_back(fmt::format("the parameter '{}' is declared twice", parameters[i].name));
  // The checks are independent, so one transition can give several messages. `from` arrives ready
  // to print: state names come quoted, "any state" does not.
  auto check = [&](const std::string& from, const AnimatorTransition& t) {
    if (!FindState(t.to)) problems.push_back(fmt::format("transition from {} to an unknown state '{}'", from, t.to));
    if (t.conditions.empty() && !t.hasExitTime)
      problems.push_back(fmt::format("transition from {} to '{}' has neither conditions nor an exit time", from, t.to));
    for (const AnimatorCondition& c : t.conditions) {
      const AnimatorParameter* p = FindParameter(c.parameter);
      if (!p)
        problems.push_back(
            fmt::format("transition from {} to '{}' tests an undeclared parameter '{}'", from, t.to, c.parameter));
      else if (!Fits(c.mode, p->type))
        problems.push_back(fmt::format("transition from {} to '{}': the condition does not fit the parameter '{}'",
                                       from, t.to, c.parameter));
    }
  };
  for (const AnimatorState& s : states) {
    if (!s.pose.empty() && !PoseLibrary::Has(s.pose))
      problems.push_back(fmt::format("the state '{}' plays an unknown pose '{}'", s.name, s.pose));
    // Animator::Advance would play such a state with a length of 0.0001 s.
    if (s.length <= 0) problems.push_back(fmt::format("the state '{}' has a length of {} s", s.name, s.length));
    for (const AnimatorTransition& t : s.transitions) check("'" + s.name + "'", t);
  }
  for (const AnimatorTransition& t : anyStateTransitions) check("any state", t);
  return problems;
}

}  // namespace engine
