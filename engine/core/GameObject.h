#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
struct InstanceOrigin;

// A node of a scene: name, tag, layer, active flag, a transform and components.
// Owned by the world; keep a Ref, not a pointer, across frames.
class GameObject final : public Object {
 public:
  // Creates an object in `scene`, or in the active scene.
  static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
  ~GameObject() override;

  std::string tag = "Untagged";
  int layer = 0;
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene* scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Adds an already made component (used by factories that know the type by name).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyPending()) found.push_back(t);
    return found;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (!includeInactive && !go.activeInHierarchy()) continue;
      if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // The same into `found` (emptied first), for callers that keep a list for its room.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
    found.clear();
    CollectInChildren(found, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // First active object with the tag, in creation order; null when none.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static GameObject* Find(std::string_view name);

 private:
  friend class World;
  friend class Transform;
  friend class Scene;
  friend class InstanceRecycler;
  friend void DontDestroyOnLoad(GameObject*);
  GameObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> component);
  // A node or component was added, removed or moved here: this object and every ancestor now
  // have a shape other than the one they had. A copy placed here or taken away (`placedCopy`)
  // leaves the own shape of the copies around it as it was: it is kept or deleted on its own.
  void ShapeChanged(bool placedCopy = false);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyPending()) found.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject().CollectInChildren(found, includeInactive);
  }
  // Recomputes activeInHierarchy for this subtree and sends enable/disable calls.
  void RefreshActivation();

  Transform* transform_;
  size_t slot_ = 0;  // index in the world's object lists
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isPrototype_ = false;                // kept copies of it wait for reuse
  bool listedForDestruction_ = false;       // in the hierarchy World::DestroyHierarchy takes down
  bool keptForReuse_ = false;               // part of a dying copy the recycler keeps
  uint64_t shape_ = 0;                      // changes with every ShapeChanged below it
  uint64_t ownShape_ = 0;                   // the same but for copies placed below it
  std::unique_ptr<InstanceOrigin> origin_;  // on a copy that may be kept for reuse
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

// Destroys an object (with its children and components) or a single component
// at the end of the frame, or `delay` seconds of scaled time later.
void Destroy(Object* object, float delay = 0);
// Destroys at once. Prefer Destroy inside frame calls.
void DestroyImmediate(Object* object);
// Moves the object's root into the persistent scene, which is never unloaded.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
