/*
 * Turns an AnimatorController into flat lists linked by index, and plays them to pose a rig.
 * EnsureBuilt does this on first use: it adopts an equal graph linked earlier on the same thread,
 * or declares the parameters, links the graph and keeps the result. Setters go through ForWrite
 * and change values only; Evaluate then advances time, starts at most one transition and applies
 * the pose. Whatever changes a parameter or the state must clear `settled_`, or a transition that
 * has come to hold would go unnoticed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// The state name getters return references, so their empty answer needs a string that outlives the
// call.
const std::string kEmpty;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

namespace {
// Equal to the bit: a graph linked from one is exactly what linking the other gives.
// (By memcpy: the browser build's standard library has no std::bit_cast.)
bool Same(float a, float b) {
  // Comparing bits sets 0.0f (0x00000000) apart from -0.0f (0x80000000), and lets a NaN equal a
  // NaN of the same bits, which == would not.
  uint32_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}
bool Same(const Vector3& a, const Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const AnimatorTransition& a, const AnimatorTransition& b) {
  if (a.to != b.to || a.hasExitTime != b.hasExitTime || !Same(a.exitTime, b.exitTime) ||
      !Same(a.duration, b.duration) || !Same(a.offset, b.offset) || a.canTransitionToSelf != b.canTransitionToSelf ||
      a.conditions.size() != b.conditions.size())
    return false;
  // The sizes are equal by now, so one index serves both lists.
  for (size_t i = 0; i < a.conditions.size(); ++i) {
    const AnimatorCondition &x = a.conditions[i], &y = b.conditions[i];
    if (x.mode != y.mode || !Same(x.threshold, y.threshold) || x.parameter != y.parameter) return false;
  }
  return true;
}
bool Same(const std::vector<AnimatorTransition>& a, const std::vector<AnimatorTransition>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}
// Order counts, since links are positions: the same states listed in another order make a
// different graph. A new graph field that Link, EnsureBuilt or Validate reads has to be compared
// here too, or an animator would adopt the links of a graph that differs from its own.
bool Same(const AnimatorController& a, const AnimatorController& b) {
  if (a.parameters.size() != b.parameters.size() || a.states.size() != b.states.size() ||
      a.defaultState != b.defaultState || !Same(a.anyStateTransitions, b.anyStateTransitions))
    return false;
  for (size_t i = 0; i < a.parameters.size(); ++i) {
    const AnimatorParameter &x = a.parameters[i], &y = b.parameters[i];
    if (x.type != y.type || !Same(x.defaultFloat, y.defaultFloat) || x.defaultInt != y.defaultInt ||
        x.defaultBool != y.defaultBool || x.name != y.name)
      return false;
  }
  for (size_t i = 0; i < a.states.size(); ++i) {
    const AnimatorState &x = a.states[i], &y = b.states[i];
    if (!Same(x.speed, y.speed) || !Same(x.length, y.length) || !Same(x.bodyTurn, y.bodyTurn) || x.name != y.name ||
        x.pose != y.pose || !Same(x.transitions, y.transitions))
      return false;
  }
  return true;
}
// Few graphs are in play at once; past that many, the oldest kept makes room.
constexpr size_t kLinkedKept = 16;
thread_local uint64_t linkedUses = 0;  // when each kept graph was last used
}  // namespace

// A snapshot of a freshly built animator, with `graph` as the key it is found by. `names` runs
// parallel to `values`. Transitions, conditions and unlinked entries refer to each other by index,
// so they stay right when copied into another animator.
struct Animator::Linked {
  AnimatorController graph;
  std::vector<std::string> names;
  std::vector<Value> values;
  std::vector<StateLinks> stateLinks;
  std::vector<Transition> transitions;
  size_t anyStateTransitionCount = 0;
  std::vector<Condition> conditions;
  std::vector<std::pair<std::string, size_t>> unlinked;
  Playing start;
  std::vector<std::string> problems;
  uint64_t used = 0;
};

std::vector<Animator::Linked>& Animator::LinkedGraphs() {
  // A graph's links point into the pose library only, which never changes: any world may share them.
  thread_local std::vector<Linked> graphs;
  return graphs;
}

// The pointer is good until KeepLinked gives the slot to another graph, so use it at once. A hit
// renews the entry's stamp, which keeps it from being replaced soon.
const Animator::Linked* Animator::FindLinked(const AnimatorController& graph) {
  for (Linked& linked : LinkedGraphs())
    if (Same(linked.graph, graph)) {
      linked.used = ++linkedUses;
      return &linked;
    }
  return nullptr;
}

// Call it straight after linking, before a setter runs: `values_` and `current_` are stored as the
// defaults every later adopter starts from.
const Animator::Linked* Animator::KeepLinked(std::vector<std::string> problems) const {
  std::vector<Linked>& graphs = LinkedGraphs();
  // With the full room reserved up front, adding an entry never moves the earlier ones.
  if (graphs.capacity() < kLinkedKept) graphs.reserve(kLinkedKept);
  Linked* slot = nullptr;
  if (graphs.size() < kLinkedKept) {
    slot = &graphs.emplace_back();
  } else {
    // The entry with the smallest stamp goes. With sixteen graphs stamped 1 to 16, using the first
    // again stamps it 17, so a new graph replaces the one stamped 2.
    slot = &*std::min_element(graphs.begin(), graphs.end(),
                              [](const Linked& a, const Linked& b) { return a.used < b.used; });
  }
  slot->graph = controller;
  // Names past the values are leftovers from an earlier build and must not be stored.
  slot->names.assign(valueNames_.begin(), valueNames_.begin() + static_cast<std::ptrdiff_t>(values_.size()));
  slot->values = values_;
  slot->stateLinks = stateLinks_;
  slot->transitions = transitions_;
  slot->anyStateTransitionCount = anyStateTransitionCount_;
  slot->conditions = conditions_;
  slot->unlinked = unlinked_;
  slot->start = current_;
  slot->problems = std::move(problems);
  slot->used = ++linkedUses;
  return slot;
}

void Animator::Adopt(const Linked& linked) {
  // As the declarations and the link would leave the lists, room and all.
  values_.clear();
  // Going through Declare writes into the spare names rather than replacing the list of them.
  for (size_t i = 0; i < linked.values.size(); ++i) Declare(linked.names[i], linked.values[i]);
  stateLinks_ = linked.stateLinks;
  transitions_.clear();
  transitions_.reserve(linked.transitions.size());
  transitions_.insert(transitions_.end(), linked.transitions.begin(), linked.transitions.end());
  anyStateTransitionCount_ = linked.anyStateTransitionCount;
  conditions_.clear();
  conditions_.reserve(linked.conditions.size());
  conditions_.insert(conditions_.end(), linked.conditions.begin(), linked.conditions.end());
  unlinked_.clear();
  for (const auto& u : linked.unlinked) unlinked_.push_back(u);
  current_ = linked.start;
}

// Does nothing once built. Otherwise parameters and state return to the graph's defaults and a
// transition under way is dropped. Parameters are declared before Link, because Link finds the
// conditions' parameters in `values_`.
void Animator::EnsureBuilt() {
  if (built_) return;
  built_ = true;
  settled_ = false;
  const Linked* linked = FindLinked(controller);
  if (linked) {
    Adopt(*linked);
  } else {
    values_.clear();
    for (const AnimatorParameter& p : controller.parameters) {
      // The first of two parameters with the same name wins, so positions in `values_` can differ
      // from those in `controller.parameters`: a, b, a, c gives c index 2, not 3.
      if (Find(p.name) >= 0) continue;
      // `defaultBool` counts for bools only; a trigger starts unset whatever it says.
      Declare(p.name, {p.type, p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool});
    }
    Link();
    // An empty default means the first state, and an unknown one (-1) is raised to 0 as well.
    // Without states the index stays -1, which LinksAt answers with null.
    int start = controller.defaultState.empty() ? 0 : StateIndex(controller.defaultState);
    current_ = {controller.states.empty() ? -1 : std::max(start, 0), 0};
    linked = KeepLinked(controller.Validate());
  }
  next_ = {};
  transitioning_ = false;
  // Adopted graphs bring their problems along, so each animator reports them under its own
  // object's name. `warned_` outlives a Rebind, so the same problem is not logged again then.
  for (const std::string& problem : linked->problems)
    WarnOnce("graph:" + problem, "Animator on '" + gameObject().name + "': " + problem);
}

// Lays all transitions out in one list, the any-state ones first, and gives each state a range in
// it. With two any-state transitions and states that have one and three, the ranges start at 2 and
// 3 and the list ends at 6. Conditions are laid out the same way, one range per transition.
void Animator::Link() {
  stateLinks_.assign(controller.states.size(), {});
  transitions_.clear();
  conditions_.clear();
  unlinked_.clear();
  // Room for the whole graph at once: a fan's first link would otherwise grow the lists step by step.
  size_t transitions = controller.anyStateTransitions.size(), conditions = 0;
  auto count = [&](const AnimatorTransition& t) { conditions += t.conditions.size(); };
  for (const AnimatorTransition& t : controller.anyStateTransitions) count(t);
  for (const AnimatorState& s : controller.states) {
    transitions += s.transitions.size();
    for (const AnimatorTransition& t : s.transitions) count(t);
  }
  transitions_.reserve(transitions);
  conditions_.reserve(conditions);
  auto add = [&](const AnimatorTransition& t) {
    Transition& out = transitions_.emplace_back();
    out.to = StateIndex(t.to);
    out.hasExitTime = t.hasExitTime;
    out.canTransitionToSelf = t.canTransitionToSelf;
    out.exitTime = t.exitTime;
    out.duration = t.duration;
    out.offset = t.offset;
    out.firstCondition = conditions_.size();
    out.conditionCount = t.conditions.size();
    for (const AnimatorCondition& c : t.conditions) {
      int value = Find(c.parameter);
      // Taken before the push, the size is the index this condition is about to get; ForWrite uses
      // it to fill in the value later.
      if (value < 0) unlinked_.emplace_back(c.parameter, conditions_.size());
      conditions_.push_back({value, c.mode, c.threshold});
    }
  };
  for (const AnimatorTransition& t : controller.anyStateTransitions) add(t);
  anyStateTransitionCount_ = transitions_.size();
  auto timed = [](const AnimatorTransition& t) { return t.hasExitTime; };
  // Any-state transitions are tested from every state, so one with an exit time makes every state
  // timed.
  bool anyStateTimed = std::any_of(controller.anyStateTransitions.begin(), controller.anyStateTransitions.end(), timed);
  for (size_t i = 0; i < controller.states.size(); ++i) {
    const AnimatorState& s = controller.states[i];
    StateLinks& links = stateLinks_[i];
    links.pose = s.pose.empty() ? nullptr : PoseLibrary::Find(s.pose);
    links.speed = s.speed;
    links.length = s.length;
    links.turns = s.bodyTurn != Vector3(0);
    links.timed = anyStateTimed || std::any_of(s.transitions.begin(), s.transitions.end(), timed);
    if (links.turns) links.bodyTurn = math::Euler(s.bodyTurn);
    links.firstTransition = transitions_.size();
    links.transitionCount = s.transitions.size();
    for (const AnimatorTransition& t : s.transitions) add(t);
  }
}

// Unbinding the rig makes the next ApplyPose bind it to the transform again. The graph itself is
// read before this returns.
void Animator::Rebind() {
  built_ = false;
  rig_.Unbind();
  EnsureBuilt();
}

// `other` is left with this animator's former lists, while the ones taken over are emptied but
// keep their room. EnsureBuilt fills them again, which it does only while `built_` is false.
void Animator::TakeBuffers(Animator& other) {
  auto take = [](auto& mine, auto& theirs) {
    mine.swap(theirs);
    mine.clear();
  };
  valueNames_.swap(other.valueNames_);  // spare names only, once the values are gone
  take(values_, other.values_);
  take(stateLinks_, other.stateLinks_);
  take(transitions_, other.transitions_);
  take(conditions_, other.conditions_);
  take(unlinked_, other.unlinked_);
  take(warned_, other.warned_);
}

// The key decides what counts as a repeat, and its prefix keeps the kinds apart. Play and
// CrossFade share "state:", so an unknown state is logged once for both.
void Animator::WarnOnce(const std::string& key, const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(message, this);
}

void Animator::Declare(std::string_view name, const Value& value) {
  // The name goes in before the value, because `values_.size()` is the index of the new entry.
  // With two values and five names, the third name is overwritten and its string's room reused.
  if (values_.size() < valueNames_.size())
    valueNames_[values_.size()] = name;
  else
    valueNames_.emplace_back(name);
  values_.push_back(value);
}

int Animator::Find(std::string_view name) const {
  // The bound is the number of values, not of names: a spare name must not match.
  for (size_t i = 0; i < values_.size(); ++i)
    if (valueNames_[i] == name) return static_cast<int>(i);
  return -1;
}

const Animator::Value* Animator::Lookup(std::string_view name) const {
  int index = Find(name);
  return index >= 0 ? &values_[static_cast<size_t>(index)] : nullptr;
}

// Gives the value to write to, declaring it if need be, or null when the parameter has another
// type, so that the setter drops the write. The pointer leads into `values_` and holds until the
// next declaration. `settled_` is cleared on every path, even if the value turns out the same.
Animator::Value* Animator::ForWrite(std::string_view name, AnimatorParameterType type) {
  EnsureBuilt();
  settled_ = false;
  int index = Find(name);
  if (index < 0) {
    if (!controller.states.empty())
      WarnOnce("param:" + std::string(name),
               "Animator on '" + gameObject().name + "' has no parameter '" + std::string(name) + "'");
    index = static_cast<int>(values_.size());
    Declare(name, {type});
    // Conditions that waited for this name now get its index and leave the waiting list, so their
    // transitions can start to hold.
    std::erase_if(unlinked_, [&](const std::pair<std::string, size_t>& u) {
      if (u.first != name) return false;
      conditions_[u.second].value = index;
      return true;
    });
    return &values_.back();
  }
  Value* v = &values_[static_cast<size_t>(index)];
  if (v->type != type) {
    WarnOnce("type:" + std::string(name), "Animator on '" + gameObject().name + "': '" + std::string(name) + "' is a " +
                                              TypeName(v->type) + ", not a " + TypeName(type));
    return nullptr;
  }
  return v;
}

void Animator::SetTrigger(std::string_view name) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Trigger)) v->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Bool)) v->b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Float)) v->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Int)) v->i = value;
}

// Unlike the setters, the getters neither declare nor warn: an unknown name and a parameter of
// another type both give the default. They build first, so the graph's own defaults can be read
// before the first evaluation.
bool Animator::GetTrigger(std::string_view name) {
  EnsureBuilt();
  const Value* v = Lookup(name);
  return v && v->type == AnimatorParameterType::Trigger && v->b;
}
bool Animator::GetBool(std::string_view name) {
  EnsureBuilt();
  const Value* v = Lookup(name);
  return v && v->type == AnimatorParameterType::Bool && v->b;
}
float Animator::GetFloat(std::string_view name) {
  EnsureBuilt();
  const Value* v = Lookup(name);
  return v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
  EnsureBuilt();
  const Value* v = Lookup(name);
  return v && v->type == AnimatorParameterType::Int ? v->i : 0;
}
bool Animator::HasParameter(std::string_view name) {
  EnsureBuilt();
  return Find(name) >= 0;
}

int Animator::StateIndex(const std::string& name) const {
  for (size_t i = 0; i < controller.states.size(); ++i)
    if (controller.states[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimatorState* Animator::StateAt(int index) const {
  return index >= 0 && index < static_cast<int>(controller.states.size())
             ? &controller.states[static_cast<size_t>(index)]
             : nullptr;
}

// StateAt reads `controller` and this reads the linked copy, so the two agree only while
// `controller` is unchanged since the last build.
const Animator::StateLinks* Animator::LinksAt(int index) const {
  return index >= 0 && index < static_cast<int>(stateLinks_.size()) ? &stateLinks_[static_cast<size_t>(index)]
                                                                    : nullptr;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  EnsureBuilt();
  int index = StateIndex(stateName);
  if (index < 0) {
    WarnOnce("state:" + stateName, "Animator on '" + gameObject().name + "' has no state '" + stateName + "'");
    return;
  }
  // Triggers stay set here, as only Take consumes them. The new state has its own ways out, so
  // `settled_` has to be cleared.
  current_ = {index, normalizedTime};
  transitioning_ = false;
  settled_ = false;
}

void Animator::CrossFade(const std::string& stateName, float seconds, float normalizedTime) {
  EnsureBuilt();
  int index = StateIndex(stateName);
  if (index < 0) {
    WarnOnce("state:" + stateName, "Animator on '" + gameObject().name + "' has no state '" + stateName + "'");
    return;
  }
  // During a transition this replaces the target and restarts the blend from `current_`, the state
  // that was being left. A time of zero or less jumps at once.
  Begin(index, seconds, normalizedTime);
}

const std::string& Animator::CurrentStateName() {
  EnsureBuilt();
  const AnimatorState* s = StateAt(current_.state);
  return s ? s->name : kEmpty;
}

const std::string& Animator::NextStateName() {
  EnsureBuilt();
  const AnimatorState* s = transitioning_ ? StateAt(next_.state) : nullptr;
  return s ? s->name : kEmpty;
}

const std::string& Animator::TargetStateName() { return transitioning_ ? NextStateName() : CurrentStateName(); }

// Turns seconds into play-throughs: a step of 0.1 at speed 2 and length 0.5 adds 0.4. The lower
// bound keeps a zero or negative length from dividing by zero or running backwards. Time is not
// wrapped, so it counts whole rounds too.
void Animator::Advance(Playing& playing, float step) const {
  if (const StateLinks* s = LinksAt(playing.state)) playing.time += step * s->speed / std::max(s->length, 1e-4f);
}

bool Animator::Holds(const Transition& t) const {
  // With nothing to test, the loop below would let it through at once.
  if (t.conditionCount == 0 && !t.hasExitTime) return false;
  // The small margin lets a sum of float steps that falls just short still count. As time is not
  // wrapped, an exit time of 1.5 opens half way through the second round.
  if (t.hasExitTime && current_.time + 1e-5f < t.exitTime) return false;
  for (size_t k = 0; k < t.conditionCount; ++k) {
    const Condition& c = conditions_[t.firstCondition + k];
    if (c.value < 0) return false;
    const Value* v = &values_[static_cast<size_t>(c.value)];
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    float number = v->type == T::Float ? v->f : static_cast<float>(v->i);
    bool ok = false;
    // Each mode checks the type as well, so a condition that does not suit its parameter fails
    // rather than reading the wrong field. Equals and NotEqual cut the threshold to a whole
    // number: 2.7 compares as 2.
    switch (c.mode) {
      case M::If: ok = (v->type == T::Bool || v->type == T::Trigger) && v->b; break;
      case M::IfNot: ok = v->type == T::Bool && !v->b; break;
      case M::Greater: ok = (v->type == T::Float || v->type == T::Int) && number > c.threshold; break;
      case M::Less: ok = (v->type == T::Float || v->type == T::Int) && number < c.threshold; break;
      case M::Equals: ok = v->type == T::Int && v->i == static_cast<int>(c.threshold); break;
      case M::NotEqual: ok = v->type == T::Int && v->i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::TryTransitions() {
  for (size_t k = 0; k < anyStateTransitionCount_; ++k) {
    const Transition& t = transitions_[k];
    // Without this, an any-state transition whose conditions go on holding would restart its own
    // target again and again. A state's own transitions are not held to it.
    if (!t.canTransitionToSelf && t.to == current_.state) continue;
    if (t.to >= 0 && Holds(t)) {
      Take(t);
      return true;
    }
  }
  if (const StateLinks* s = LinksAt(current_.state)) {
    for (size_t k = 0; k < s->transitionCount; ++k) {
      const Transition& t = transitions_[s->firstTransition + k];
      if (t.to >= 0 && Holds(t)) {
        Take(t);
        return true;
      }
    }
  }
  return false;
}

// Clears just the triggers this transition tested; others stay set for a later one. Bools and
// numbers are left alone.
void Animator::Take(const Transition& t) {
  for (size_t k = 0; k < t.conditionCount; ++k)
    if (int value = conditions_[t.firstCondition + k].value; value >= 0) {
      Value& v = values_[static_cast<size_t>(value)];
      if (v.type == AnimatorParameterType::Trigger) v.b = false;
    }
  Begin(t.to, t.duration, t.offset);
}

void Animator::Begin(int to, float duration, float offset) {
  settled_ = false;
  // Jumping here also means `transitionDuration_` is above zero whenever `transitioning_` is set,
  // which the division in ApplyPose relies on.
  if (duration <= 0) {
    current_ = {to, offset};
    transitioning_ = false;
    return;
  }
  next_ = {to, offset};
  transitioning_ = true;
  transitionElapsed_ = 0;
  transitionDuration_ = duration;
}

void Animator::Evaluate(float dt) {
  EnsureBuilt();
  // Without states the bones are left as they are.
  if (stateLinks_.empty()) return;
  float step = dt * speed;
  // Time moves before transitions are tested, so an exit time reached in this frame opens in this
  // frame. `speed` scales the blend as well: at speed 2, a transition of 0.25 s ends after 0.125
  // s.
  Advance(current_, step);
  if (transitioning_) {
    Advance(next_, step);
    transitionElapsed_ += step;
    if (transitionElapsed_ + 1e-6f >= transitionDuration_) {
      // The target has been advancing during the blend, so it plays on from there instead of
      // starting over. Its own transitions are tested in this same evaluation.
      current_ = next_;
      transitioning_ = false;
      settled_ = false;
    }
  }
  if (!transitioning_) {
    const StateLinks* s = LinksAt(current_.state);
    // A settled state is looked at again only if it is timed, since waiting changes nothing else.
    // Taking a transition leaves `settled_` false, so the state just entered is tested in the next
    // evaluation.
    if (!settled_ || (s && s->timed)) settled_ = !TryTransitions();
  }
  ApplyPose();
}

Pose Animator::StatePose(const Playing& playing) const {
  Pose pose;
  const StateLinks* s = LinksAt(playing.state);
  if (!s) return pose;
  if (s->pose) PoseLibrary::Evaluate(*s->pose, playing.time, pose);
  if (s->turns) {
    BonePose& hips = pose.bones[static_cast<size_t>(Bone::Hips)];
    // Quaternion products depend on order: the state's turn goes on the left of the hips' own
    // rotation.
    hips.rotation = s->bodyTurn * hips.rotation;
  }
  return pose;
}

void Animator::ApplyPose() {
  if (!rig_.IsBound()) rig_.Bind(transform());
  rig_.Prefetch();  // while the pose is worked out
  Pose pose = StatePose(current_);
  // The weight is the share of the blend that has passed: 0.1 s of 0.25 s gives 0.4. Clamping also
  // covers a negative `speed`, which takes the elapsed time below zero.
  if (transitioning_)
    pose = Pose::Blend(pose, StatePose(next_), std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f));
  rig_.Apply(pose);
}

void Animator::OnEnable() {
  if (resetOnEnable_) {
    resetOnEnable_ = false;
    // Only marks the graph as unread; the next use builds it from `controller` as it is then.
    built_ = false;
  }
  AnimationSystem::Current().Register(*this);
}

void Animator::OnDisable() {
  // An object still active in the hierarchy means that just the component was disabled, and then
  // the state is kept.
  if (!keepStateOnDisable && !gameObject().activeInHierarchy()) resetOnEnable_ = true;
  if (auto* system = World::Current().FindService<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace engine
