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
  explicit operator bool() const { return prototype.IsAlive(); }
  bool operator==(const TemplateRef& other) const { return path == other.path && prototype == other.prototype; }
};

}  // namespace engine
