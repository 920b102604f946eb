/*
 * Copies objects and wakes the copies. The plain overloads go through the local Copy, the header's
 * component templates straight to InstantiateFor, which does the work: it refuses a null or dying
 * original, asks the world's InstancePool for an inactive copy, gives it its name and pose, and
 * activates it last. The TemplateRef overloads first resolve the reference to its prototype, then
 * call the overload with the same remaining arguments.
 */
#include "engine/scene/Instantiate.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/InstancePool.h"

namespace engine {

namespace detail {

// Copy relies on `root` being cleared first: after a refusal it returns the null left there. A
// null `part` asks for the copy itself.
Object* InstantiateFor(const GameObject* original, const Object* part, const InstantiatePose* pose, Transform* parent,
                       GameObject** root) {
  *root = nullptr;
  if (!original) {
    Log::Error("Instantiate: the object to copy is null");
    return nullptr;
  }
  if (original->IsDestroyPending()) {
    Log::Error("Instantiate: the object to copy '" + original->name + "' is being destroyed");
    return nullptr;
  }
  World& world = World::Current();
  ContentLibrary& library = world.Service<ContentLibrary>();
  Scene* scene = parent ? parent->gameObject().scene() : &world.activeScene();
  const CloneContext* context = nullptr;
  GameObject* copy = world.Service<InstancePool>().Copy(*original, *scene, parent, library.registry(), &context);
  // Copying a copy adds a second suffix: "Crate(Clone)" gives "Crate(Clone)(Clone)".
  copy->name = original->name;
  copy->name += kCopySuffix;
  Transform& t = copy->transform();
  // With a parent and no pose neither branch runs, and the copy keeps the local pose it came with.
  if (pose) {
    t.SetPositionAndRotation(pose->position, pose->rotation);
  } else if (!parent) {
    // A prototype sits under the holder at its own pose, so its world pose is the authored one.
    t.SetPositionAndRotation(original->transform().position(), original->transform().rotation());
  }
  // Comes after the name and pose, so that Awake and OnEnable see both. The copy of an object that
  // is itself inactive stays inactive.
  if (original->activeSelf()) copy->SetActive(true);
  *root = copy;
  return part ? context->Find(part) : copy;
}

}  // namespace detail

namespace {
GameObject* Copy(const GameObject* original, const detail::InstantiatePose* pose, Transform* parent) {
  GameObject* root = nullptr;
  detail::InstantiateFor(original, nullptr, pose, parent, &root);
  return root;
}

// Logs the failure here, so the overloads below return null themselves and do not reach
// InstantiateFor, which would log a second error.
const GameObject* PrototypeOf(const TemplateRef& t) {
  GameObject* prototype = t.Get();
  if (!prototype) Log::Error("Instantiate: the template '" + t.path + "' is not loaded");
  return prototype;
}
}  // namespace

GameObject* Instantiate(const GameObject* original) { return Copy(original, nullptr, nullptr); }
GameObject* Instantiate(const GameObject* original, Transform* parent) { return Copy(original, nullptr, parent); }
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation) {
  detail::InstantiatePose pose{true, position, rotation};
  return Copy(original, &pose, nullptr);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  detail::InstantiatePose pose{true, position, rotation};
  return Copy(original, &pose, parent);
}

GameObject* Instantiate(const TemplateRef& original) {
  const GameObject* p = PrototypeOf(original);
  return p ? Instantiate(p) : nullptr;
}
GameObject* Instantiate(const TemplateRef& original, Transform* parent) {
  const GameObject* p = PrototypeOf(original);
  return p ? Instantiate(p, parent) : nullptr;
}
GameObject* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation) {
  const GameObject* p = PrototypeOf(original);
  return p ? Instantiate(p, position, rotation) : nullptr;
}
GameObject* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  const GameObject* p = PrototypeOf(original);
  return p ? Instantiate(p, position, rotation, parent) : nullptr;
}

}  // namespace engine
