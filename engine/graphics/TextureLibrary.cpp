/*
 * Looks a texture up by path in a fixed order: the cache, the built-in shapes, then a file that
 * Problem has passed. The result is stored even when it is null, so a broken path is checked and
 * logged once until the content root changes. Callers of the same path share one Texture2D, so an
 * edit by one shows for the others.
 */
#include "engine/graphics/TextureLibrary.h"

#include <algorithm>
#include <cmath>

#include <fstream>
#include <optional>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/JsonFile.h"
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
      // Distance from the centre, measured at the middle of the pixel. With r = 64, pixel (0, 64)
      // has d of about 63.5 and so an alpha of about 0.5.
      float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      float outer = std::clamp(r - d, 0.0f, 1.0f);
      // The ring's hole reaches out to 0.8 * 64 = 51.2 and fades in over one pixel.
      float inner = ring ? std::clamp(d - r * 0.8f, 0.0f, 1.0f) : 1.0f;
      t->SetPixel(x, y, {1, 1, 1, outer * inner});
    }
  t->name = name;
  return t;
}

}  // namespace

std::string TextureLibrary::Problem(const std::filesystem::path& root, const std::string& relativePath) {
  if (relativePath == "builtin:circle" || relativePath == "builtin:ring") return "";
  std::optional<std::string> key = json_file::NormalizeContentPath(relativePath);
  if (!key) return "texture path '" + relativePath + "' must stay inside the content folder";
  if (!json_file::StaysInside(root, *key))
    return "texture '" + relativePath + "': a symbolic link takes it out of the content folder";
  std::ifstream in(root / *key, std::ios::binary);
  std::error_code ec;
  // On Linux a folder can open as a stream, so the file type is tested too; the error_code form
  // reports failure without throwing.
  if (!in || !std::filesystem::is_regular_file(root / *key, ec)) return "texture file '" + relativePath + "' not found";
  static const char kPng[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  char head[8] = {};
  if (!in.read(head, sizeof head) || !std::equal(head, head + 8, kPng))
    return "texture '" + relativePath + "' is not a PNG image";
  return "";
}

std::shared_ptr<Texture2D> TextureLibrary::Load(const std::string& relativePath) {
  const std::filesystem::path& root = world_.Service<ContentLibrary>().root();
  if (root != loadedFrom_) {  // the content moved: what was loaded came from elsewhere
    loaded_.clear();
    loadedFrom_ = root;
  }
  if (auto it = loaded_.find(relativePath); it != loaded_.end()) return it->second;
  std::shared_ptr<Texture2D> texture = Builtin(relativePath);
  if (texture) return loaded_.emplace(relativePath, texture).first->second;
  if (std::string problem = Problem(root, relativePath); !problem.empty()) {
    Log::Error(problem);
  } else {
    std::string error;
    // Problem came back empty, so the path is known to normalise and the optional holds a value.
    texture = Texture2D::Load(root / *json_file::NormalizeContentPath(relativePath), &error);
    if (!texture) Log::Error("cannot load texture: " + error);
  }
  loaded_.emplace(relativePath, texture);
  return texture;
}

}  // namespace engine
