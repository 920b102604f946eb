#include "engine/graphics/TextureLibrary.h"

#include <cstdlib>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {
// The same rule as the content library's: $CROWDGUARD_CONTENT_DIR, else
// $CROWDGUARD_SOURCE_DIR/content, else ./content.
std::filesystem::path DefaultRoot() {
  if (const char* dir = std::getenv("CROWDGUARD_CONTENT_DIR"); dir && *dir) return dir;
  if (const char* dir = std::getenv("CROWDGUARD_SOURCE_DIR"); dir && *dir)
    return std::filesystem::path(dir) / "content";
  return std::filesystem::current_path() / "content";
}
std::filesystem::path& Root() {
  static std::filesystem::path root = DefaultRoot();
  return root;
}
std::unordered_map<std::string, std::shared_ptr<Texture2D>>& Loaded() {
  static std::unordered_map<std::string, std::shared_ptr<Texture2D>> loaded;
  return loaded;
}
}  // namespace

void TextureLibrary::SetContentRoot(const std::filesystem::path& root) {
  Root() = root;
  Clear();
}
const std::filesystem::path& TextureLibrary::ContentRoot() { return Root(); }
void TextureLibrary::Clear() { Loaded().clear(); }

std::shared_ptr<Texture2D> TextureLibrary::Get(const std::string& relativePath) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(relativePath); it != loaded.end()) return it->second;
  std::shared_ptr<Texture2D> texture;
  std::filesystem::path relative = std::filesystem::path(relativePath).lexically_normal();
  if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
    Log::Error("texture path '" + relativePath + "' must stay inside the content folder");
  } else {
    std::string error;
    texture = Texture2D::Load(Root() / relative, &error);
    if (!texture) Log::Error("cannot load texture: " + error);
  }
  loaded.emplace(relativePath, texture);
  return texture;
}

}  // namespace engine
