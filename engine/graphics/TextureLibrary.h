#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/graphics/Texture2D.h"

namespace engine {

// A world's content images by path relative to its content root (the
// ContentLibrary's root: the one place it is set), each loaded once. A path
// that cannot be read (or that leaves the content root) logs one error and
// gives null, so the thing that wanted it draws untextured. "builtin:circle"
// and "builtin:ring" are white shapes made in code (joysticks, markers).
class TextureLibrary : public WorldService {
 public:
  explicit TextureLibrary(World& world) : world_(world) {}
  static TextureLibrary& Current() { return World::Current().Service<TextureLibrary>(); }
  // The image at the path, in the current world.
  static std::shared_ptr<Texture2D> Get(const std::string& relativePath) { return Current().Load(relativePath); }

  std::shared_ptr<Texture2D> Load(const std::string& relativePath);
  // What is wrong with `relativePath` as a texture of the content folder `root`: it leaves
  // the folder (by "..", an absolute path or a symbolic link), it is missing, or it is no PNG
  // file. Empty when it is fine (built-in names are). The game and the content check share it.
  static std::string Problem(const std::filesystem::path& root, const std::string& relativePath);

 private:
  World& world_;
  std::filesystem::path loadedFrom_;  // the content root the loaded images came from
  std::unordered_map<std::string, std::shared_ptr<Texture2D>> loaded_;
};

}  // namespace engine
