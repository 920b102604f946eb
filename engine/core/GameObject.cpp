/*
 * Builds game objects, attaches their components and keeps the activation state of the hierarchy
 * in step with the calls components receive. Attach and RefreshActivation share two flags on each
 * component: awoken_ lets Awake run once, and enabledCalled_ pairs each OnEnable with one
 * OnDisable. Both flags are set before the call they stand for, because that call may re-enter
 * this code.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/InstanceRecycler.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Scene* scene) {
  World& world = World::Current();
  std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene ? scene : &world.activeScene()));
  GameObject* raw = object.get();
  world.Adopt(std::move(object));
  return raw;
}

// The transform bypasses Attach and is marked as woken and enabled, so it gets no Awake or
// OnEnable call. It is the first component.
GameObject::GameObject(std::string objectName, Scene* scene) : scene_(scene) {
  name = std::move(objectName);
  auto transform = std::unique_ptr<Transform>(new Transform());
  transform_ = transform.get();
  transform_->gameObject_ = this;
  components_.push_back(std::move(transform));
  activeInHierarchy_ = true;
  transform_->awoken_ = true;
  transform_->enabledCalled_ = true;
}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
  // Only the root's scene_ counts; a child's own field may be out of date after its root has
  // moved.
  const Transform* t = transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

// Stamps come from one rising counter, so each change gives a new value. For a component added
// inside a copy that sits under a level node, the objects up to the copy's root get both stamps,
// while the level node gets only shape_.
void GameObject::ShapeChanged(bool placedCopy) {
  static uint64_t changes = 0;
  uint64_t now = ++changes;
  bool own = !placedCopy;
  for (Transform* t = transform_; t; t = t->parent_) {
    GameObject& g = *t->gameObject_;
    g.shape_ = now;
    if (own) g.ownShape_ = now;
    if (g.origin_) own = false;  // above a copy's root the change is inside that copy, not in its parents
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  ShapeChanged();
  // Runs even on an inactive object, whose Awake waits for RefreshActivation.
  c->OnAttached();
  if (auto* behaviour = c->AsBehaviour()) World::Current().RegisterBehaviour(behaviour);
  if (activeInHierarchy_) {
    c->awoken_ = true;
    World::SafeCall(c, "Awake", [c] { c->Awake(); });
    // Checked again because Awake may have disabled the component, deactivated the object or asked
    // for destruction.
    if (c->EnabledFlag() && !c->enabledCalled_ && activeInHierarchy_ && !c->IsDestroyPending()) {
      c->enabledCalled_ = true;
      World::SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
    }
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  Transform* parent = transform_->parent();
  bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // An unchanged state ends the walk here: a child that is itself switched off stays inactive when
  // its parent is activated, and its subtree is not visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Indexes, not iterators: the calls may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now) {
      if (!c->awoken_) {
        c->awoken_ = true;
        World::SafeCall(c, "Awake", [c] { c->Awake(); });
      }
      // An Awake or OnEnable earlier in this loop may have deactivated the object again; the
      // remaining components then get no OnEnable.
      if (c->EnabledFlag() && !c->enabledCalled_ && activeInHierarchy_) {
        c->enabledCalled_ = true;
        World::SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        World::SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
      }
      // Outside the enabledCalled_ test, so a disabled behaviour's coroutines stop too.
      if (auto* behaviour = c->AsBehaviour()) behaviour->StopAllCoroutines();
    }
  }
  // Children come last, since each reads this object's activeInHierarchy_ to work out its own.
  for (size_t i = 0; i < transform_->children().size(); ++i)
    transform_->children()[i]->gameObject().RefreshActivation();
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  // The world's list can hold null entries, hence the test before each use.
  for (GameObject* go : World::Current().objects())
    if (go && go->activeInHierarchy_ && go->tag == t) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> found;
  for (GameObject* go : World::Current().objects())
    if (go && go->activeInHierarchy_ && go->tag == t) found.push_back(go);
  return found;
}

GameObject* GameObject::Find(std::string_view objectName) {
  for (GameObject* go : World::Current().objects())
    if (go && go->activeInHierarchy_ && go->name == objectName) return go;
  return nullptr;
}

void Destroy(Object* object, float delay) {
  if (object) World::Current().Destroy(object, delay);
}

void DestroyImmediate(Object* object) {
  if (object) World::Current().DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform().root();
  // Moving the root is enough: scene() climbs to it from every descendant.
  root->gameObject().scene_ = &World::Current().PersistentScene();
}

}  // namespace engine
