#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/graphics/Texture2D.h"

namespace engine {

// Content images by path relative to the content root, loaded once. A path
// that cannot be read (or that leaves the content root) logs one error and
// gives null, so the thing that wanted it draws untextured. "builtin:circle"
// and "builtin:ring" are white shapes made in code (joysticks, markers).
class TextureLibrary {
 public:
  static std::shared_ptr<Texture2D> Get(const std::string& relativePath);
  static void SetContentRoot(const std::filesystem::path& root);
  static const std::filesystem::path& ContentRoot();
  static void Clear();
  // What is wrong with `relativePath` as a texture of the content folder `root`: it leaves
  // the folder (by "..", an absolute path or a symbolic link), it is missing, or it is no PNG
  // file. Empty when it is fine (built-in names are). The game and the content check share it.
  static std::string Problem(const std::filesystem::path& root, const std::string& relativePath);
};

}  // namespace engine
