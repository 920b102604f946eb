#pragma once
#include <filesystem>
#include <string>

#include "engine/graphics/Texture2D.h"

namespace engine {

// Reads back what was drawn: the bound framebuffer (the window's back buffer
// right after a frame is rendered, before it is swapped).
class Screenshot {
 public:
  static Texture2D Capture(int width, int height);
  // Captures and writes a PNG; false with `error` set when it cannot.
  static bool Save(const std::filesystem::path& path, int width, int height, std::string* error = nullptr);
};

}  // namespace engine
