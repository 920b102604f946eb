#pragma once
#include "engine/assets/ValueContext.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class TypeRegistry;

// Copies an object with its children and components through the registry:
// every reflected field is copied, references into the original hierarchy are
// mapped to the copy. The copy's root comes back inactive (activeSelf false),
// parented under `parent` with the original's local pose, so that nothing has
// woken yet; the caller places it and then activates it.
// Components of unregistered types cannot be copied: they are left out, with an error in the log.
GameObject* CloneHierarchy(const GameObject& original, Scene& scene, Transform* parent, const TypeRegistry& registry,
                           CloneContext* context = nullptr);

}  // namespace engine
