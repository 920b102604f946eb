#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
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

void Animator::EnsureBuilt() {
  if (built_) return;
  built_ = true;
  values_.clear();
  for (const AnimatorParameter& p : controller.parameters) {
    if (Find(p.name)) continue;
    values_.push_back(
        {p.name, p.type, p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool});
  }
  int start = controller.defaultState.empty() ? 0 : StateIndex(controller.defaultState);
  current_ = {controller.states.empty() ? -1 : std::max(start, 0), 0};
  next_ = {};
  transitioning_ = false;
  for (const std::string& problem : controller.Validate())
    WarnOnce("graph:" + problem, "Animator on '" + gameObject().name + "': " + problem);
}

void Animator::Rebind() {
  built_ = false;
  rig_.Unbind();
  EnsureBuilt();
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(message, this);
}

Animator::Value* Animator::Find(const std::string& name) {
  for (Value& v : values_)
    if (v.name == name) return &v;
  return nullptr;
}

Animator::Value* Animator::ForWrite(const std::string& name, AnimatorParameterType type) {
  EnsureBuilt();
  Value* v = Find(name);
  if (!v) {
    if (!controller.states.empty())
      WarnOnce("param:" + name, "Animator on '" + gameObject().name + "' has no parameter '" + name + "'");
    values_.push_back({name, type});
    return &values_.back();
  }
  if (v->type != type) {
    WarnOnce("type:" + name, "Animator on '" + gameObject().name + "': '" + name + "' is a " + TypeName(v->type) +
                                 ", not a " + TypeName(type));
    return nullptr;
  }
  return v;
}

void Animator::SetTrigger(const std::string& name) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Trigger)) v->b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Bool)) v->b = value;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Float)) v->f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Value* v = ForWrite(name, AnimatorParameterType::Int)) v->i = value;
}

bool Animator::GetTrigger(const std::string& name) {
  EnsureBuilt();
  Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Trigger && v->b;
}
bool Animator::GetBool(const std::string& name) {
  EnsureBuilt();
  Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Bool && v->b;
}
float Animator::GetFloat(const std::string& name) {
  EnsureBuilt();
  Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) {
  EnsureBuilt();
  Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Int ? v->i : 0;
}
bool Animator::HasParameter(const std::string& name) {
  EnsureBuilt();
  return Find(name) != nullptr;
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

void Animator::Play(const std::string& stateName, float normalizedTime) {
  EnsureBuilt();
  int index = StateIndex(stateName);
  if (index < 0) {
    WarnOnce("state:" + stateName, "Animator on '" + gameObject().name + "' has no state '" + stateName + "'");
    return;
  }
  current_ = {index, normalizedTime};
  transitioning_ = false;
}

void Animator::CrossFade(const std::string& stateName, float seconds, float normalizedTime) {
  EnsureBuilt();
  int index = StateIndex(stateName);
  if (index < 0) {
    WarnOnce("state:" + stateName, "Animator on '" + gameObject().name + "' has no state '" + stateName + "'");
    return;
  }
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

void Animator::Advance(Playing& playing, float step) const {
  if (const AnimatorState* s = StateAt(playing.state)) playing.time += step * s->speed / std::max(s->length, 1e-4f);
}

bool Animator::Holds(const AnimatorTransition& t) {
  if (t.conditions.empty() && !t.hasExitTime) return false;
  if (t.hasExitTime && current_.time + 1e-5f < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    Value* v = Find(c.parameter);
    if (!v) return false;
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    float number = v->type == T::Float ? v->f : static_cast<float>(v->i);
    bool ok = false;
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
  auto take = [&](const AnimatorTransition& t) {
    int to = StateIndex(t.to);
    if (to < 0) return false;
    for (const AnimatorCondition& c : t.conditions)
      if (Value* v = Find(c.parameter); v && v->type == AnimatorParameterType::Trigger) v->b = false;
    Begin(to, t.duration, t.offset);
    return true;
  };
  for (const AnimatorTransition& t : controller.anyStateTransitions) {
    if (!t.canTransitionToSelf && StateIndex(t.to) == current_.state) continue;
    if (Holds(t) && take(t)) return true;
  }
  if (const AnimatorState* s = StateAt(current_.state)) {
    for (size_t i = 0; i < s->transitions.size(); ++i)
      if (Holds(s->transitions[i]) && take(s->transitions[i])) return true;
  }
  return false;
}

void Animator::Begin(int to, float duration, float offset) {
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
  if (controller.states.empty()) return;
  float step = dt * speed;
  Advance(current_, step);
  if (transitioning_) {
    Advance(next_, step);
    transitionElapsed_ += step;
    if (transitionElapsed_ + 1e-6f >= transitionDuration_) {
      current_ = next_;
      transitioning_ = false;
    }
  }
  if (!transitioning_) TryTransitions();
  ApplyPose();
}

Pose Animator::StatePose(const Playing& playing) const {
  Pose pose;
  const AnimatorState* s = StateAt(playing.state);
  if (!s) return pose;
  if (!s->pose.empty()) {
    auto index = static_cast<size_t>(playing.state);
    if (statePoses_.size() <= index) statePoses_.resize(controller.states.size());
    StatePoseCache& cache = statePoses_[index];
    if (cache.name != s->pose) cache = {s->pose, PoseLibrary::Find(s->pose)};
    if (cache.clip) PoseLibrary::Evaluate(*cache.clip, playing.time, pose);
  }
  if (s->bodyTurn != Vector3(0)) {
    BonePose& hips = pose.bones[static_cast<size_t>(Bone::Hips)];
    hips.rotation = math::Euler(s->bodyTurn) * hips.rotation;
  }
  return pose;
}

void Animator::ApplyPose() {
  if (!rig_.IsBound()) rig_.Bind(transform());
  Pose pose = StatePose(current_);
  if (transitioning_)
    pose = Pose::Blend(pose, StatePose(next_), std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f));
  rig_.Apply(pose);
}

void Animator::OnEnable() {
  if (resetOnEnable_) {
    resetOnEnable_ = false;
    built_ = false;
  }
  AnimationSystem::Current().Register(*this);
}

void Animator::OnDisable() {
  if (!keepStateOnDisable && !gameObject().activeInHierarchy()) resetOnEnable_ = true;
  if (auto* system = World::Current().FindService<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace engine
