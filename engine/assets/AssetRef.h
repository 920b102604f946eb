#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

// A data asset: a registered record type loaded from its own JSON file (path
// relative to the content root). Loaded once per world and shared read-only.
template <class T>
struct AssetRef {
  std::string path;
  std::shared_ptr<const T> asset;

  AssetRef() = default;
  AssetRef(std::string assetPath, std::shared_ptr<const T> loaded)
      : path(std::move(assetPath)), asset(std::move(loaded)) {}

  const T* Get() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
  const T* operator->() const {
    if (!asset) ThrowNullReference(typeid(T).name());
    return asset.get();
  }
  const T& operator*() const { return *operator->(); }
};

}  // namespace engine
