#pragma once
#include <string_view>
#include <type_traits>

#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class CloneContext;

// Copies a template's prototype or a live object with its children: every
// reflected field copied, references inside the copied hierarchy pointing at
// the copy, others kept. The copy wakes at once (Awake, OnEnable) and starts
// on its first frame. It lands under `parent`, or in the active scene.
// A null original or an unloaded template gives null and an error in the log.
//
//   (original)                     the original's world pose, no parent
//   (original, parent)             the original's local pose, under parent
//   (original, position, rotation) at that world pose
//   (original, position, rotation, parent)  at that world pose, under parent
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent);

GameObject* Instantiate(const TemplateRef& original);
GameObject* Instantiate(const TemplateRef& original, Transform* parent);
GameObject* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation);
GameObject* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent);

namespace detail {
// What a copy's name gets after its original's.
inline constexpr std::string_view kCopySuffix = "(Clone)";

struct InstantiatePose {
  bool world = false;  // position/rotation given in world space
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
};
// Returns the copy's counterpart of `part` (an object or component of the original), or null.
Object* InstantiateFor(const GameObject* original, const Object* part, const InstantiatePose* pose, Transform* parent,
                       GameObject** root);
}  // namespace detail

// Copies the component's object and gives back the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr) {
  GameObject* root = nullptr;
  return dynamic_cast<T*>(
      detail::InstantiateFor(original ? &original->gameObject() : nullptr, original, nullptr, parent, &root));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vector3& position,
                                                        const Quaternion& rotation, Transform* parent = nullptr) {
  GameObject* root = nullptr;
  detail::InstantiatePose pose{true, position, rotation};
  return dynamic_cast<T*>(
      detail::InstantiateFor(original ? &original->gameObject() : nullptr, original, &pose, parent, &root));
}

}  // namespace engine
