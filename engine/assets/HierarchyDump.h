#pragma once
#include "engine/assets/Json.h"

namespace engine {

class GameObject;
class TypeRegistry;

// The object and its children written in the scene file format, every
// reflected field included, for debug views and logs. Objects and components
// get ids ("o<instance id>", "c<instance id>") so references inside the dump
// read back as references; {"objects": [DumpHierarchy(x)]} loads as a scene.
Json DumpHierarchy(const GameObject& object, const TypeRegistry& registry);

}  // namespace engine
