#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Names an object template file (relative to the content root). Loading a
// scene or data asset that mentions it loads the template once into a
// prototype, which Instantiate clones.
struct TemplateRef {
  std::string path;
  Ref<GameObject> prototype;

  TemplateRef() = default;
  TemplateRef(std::string templatePath, GameObject* loaded = nullptr)
      : path(std::move(templatePath)), prototype(loaded) {}

  GameObject* Get() const { return prototype.Get(); }
  // Swaps the path's buffer with `other`'s and names nothing: a component reused by the instance
  // pool keeps the room of the references it fills in itself (see KeepsBuffers).
  void TakeRoom(TemplateRef& other) {
    path.swap(other.path);
    path.clear();
    prototype = nullptr;
  }
  explicit operator bool() const { return prototype.IsAlive(); }
  bool operator==(const TemplateRef& other) const { return path == other.path && prototype == other.prototype; }
};

}  // namespace engine
