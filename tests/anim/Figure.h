/*
 * Test helpers for animation: they build a small bone hierarchy, look bones up by name, and fill
 * in the parts of an animator graph. BoneOf finds the bones MakeFigure creates through the same
 * name strings, so renaming one breaks the lookups that use it. The graph builders set only the
 * fields they take and leave the rest at their defaults.
 */
#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/Bones.h"
#include "engine/core/Engine.h"

// A primitive figure rigged with the bone names the poses drive:
// Root -> Hips -> Spine -> (Head, ArmL, ArmR), Hips -> (LegL, LegR).
inline engine::GameObject* MakeFigure(const char* name = "Figure") {
  using engine::GameObject;
  GameObject* root = GameObject::Create(name);
  auto child = [](GameObject* parent, const char* bone, engine::Vector3 at) {
    GameObject* go = GameObject::Create(bone);
    // The position is set after parenting, so it is an offset from the parent: Head ends up 1 +
    // 0.2 + 0.6 = 1.8 above the root.
    go->transform().SetParent(&parent->transform(), false);
    go->transform().setLocalPosition(at);
    return go;
  };
  GameObject* hips = child(root, "Hips", {0, 1, 0});
  GameObject* spine = child(hips, "Spine", {0, 0.2f, 0});
  child(spine, "Head", {0, 0.6f, 0});
  child(spine, "ArmL", {-0.3f, 0.5f, 0});
  child(spine, "ArmR", {0.3f, 0.5f, 0});
  child(hips, "LegL", {-0.15f, 0, 0});
  child(hips, "LegR", {0.15f, 0, 0});
  return root;
}

inline engine::Transform& BoneOf(engine::GameObject* root, const char* name) {
  // Breadth-first, starting with the root itself, so of two equal names the one nearer the root
  // wins. The loop uses an index because push_back may reallocate the vector and invalidate
  // iterators.
  std::vector<engine::Transform*> queue{&root->transform()};
  for (size_t i = 0; i < queue.size(); ++i) {
    if (queue[i]->gameObject().name == name) return *queue[i];
    for (engine::Transform* c : queue[i]->children()) queue.push_back(c);
  }
  // A reference can't be null, so a misspelt bone name ends the test here.
  throw std::runtime_error(std::string("no bone ") + name);
}

// Builders for graphs written in tests.
inline engine::AnimatorState State(std::string name, std::string pose, float length = 1) {
  engine::AnimatorState s;
  s.name = std::move(name);
  s.pose = std::move(pose);
  s.length = length;
  return s;
}

inline engine::AnimatorParameter Param(std::string name, engine::AnimatorParameterType type, bool defaultBool = false) {
  engine::AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  p.defaultBool = defaultBool;
  return p;
}

inline engine::AnimatorCondition When(std::string parameter,
                                      engine::AnimatorConditionMode mode = engine::AnimatorConditionMode::If,
                                      float threshold = 0) {
  return {std::move(parameter), mode, threshold};
}

inline engine::AnimatorTransition To(std::string state, std::vector<engine::AnimatorCondition> conditions,
                                     float duration = 0) {
  engine::AnimatorTransition t;
  t.to = std::move(state);
  t.conditions = std::move(conditions);
  t.duration = duration;
  return t;
}
