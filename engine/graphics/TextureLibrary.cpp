#include "engine/graphics/TextureLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// White shapes with soft edges, for interfaces made without image files.
std::shared_ptr<Texture2D> Builtin(const std::string& name) {
  bool ring = name == "builtin:ring";
  if (!ring && name != "builtin:circle") return nullptr;
  const int size = 128;
  auto t = std::make_shared<Texture2D>(size, size, Color{1, 1, 1, 0});
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      float outer = std::clamp(r - d, 0.0f, 1.0f);
      float inner = ring ? std::clamp(d - r * 0.8f, 0.0f, 1.0f) : 1.0f;
      t->SetPixel(x, y, {1, 1, 1, outer * inner});
    }
  t->name = name;
  return t;
}

}  // namespace

std::shared_ptr<Texture2D> TextureLibrary::Load(const std::string& relativePath) {
  const std::filesystem::path& root = world_.Service<ContentLibrary>().root();
  if (root != loadedFrom_) {  // the content moved: what was loaded came from elsewhere
    loaded_.clear();
    loadedFrom_ = root;
  }
  if (auto it = loaded_.find(relativePath); it != loaded_.end()) return it->second;
  std::shared_ptr<Texture2D> texture = Builtin(relativePath);
  if (texture) return loaded_.emplace(relativePath, texture).first->second;
  std::filesystem::path relative = std::filesystem::path(relativePath).lexically_normal();
  if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
    Log::Error("texture path '" + relativePath + "' must stay inside the content folder");
  } else {
    std::string error;
    texture = Texture2D::Load(root / relative, &error);
    if (!texture) Log::Error("cannot load texture: " + error);
  }
  loaded_.emplace(relativePath, texture);
  return texture;
}

}  // namespace engine
