#pragma once
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// A part of a game object. Engine calls that every component may take:
// Awake on creation (once its object is active), OnEnable / OnDisable as it
// becomes active and enabled or stops being so, OnDestroy before it goes.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Active in the hierarchy and, for behaviours, enabled.
  bool isActiveAndEnabled() const;
  bool HasAwoken() const { return awoken_; }
  // What the frame loop and the destroy path ask of every component, without a dynamic_cast
  // (whose type-name comparisons made up close to half the cost of unloading a level).
  inline Behaviour* AsBehaviour();
  inline const Behaviour* AsBehaviour() const;
  bool IsTransform() const { return kind_ == Kind::Transform; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The object's parent changed (directly or through an ancestor).
  virtual void OnTransformParentChanged() {}
  // On a copy made ahead for reuse, never woken: takes the room its first use fills (buffers
  // kept through the reuse), so that the use, mid-play, takes none.
  virtual void MakeRoom() {}

 protected:
  enum class Kind : unsigned char { Plain, Behaviour, Transform };
  Component() = default;
  explicit Component(Kind kind) : kind_(kind) {}
  // Behaviours answer their own flag; plain components are always enabled.
  inline bool EnabledFlag() const;
  // Called right after the component has been added, before Awake; lets a
  // component register itself with an engine service.
  virtual void OnAttached() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Behaviour;
  friend class InstanceRecycler;
  GameObject* gameObject_ = nullptr;
  Kind kind_ = Kind::Plain;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and no OnDisable since
};

// `component` as a T, or null. A final T is told by its exact type, which is far cheaper than
// dynamic_cast's walk up the class hierarchy comparing type names at each step (finding a
// body for every collider of a level made that a tenth of the level's first frame).
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_final_v<T>)
    return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  else
    return dynamic_cast<T*>(component);
}

}  // namespace engine
