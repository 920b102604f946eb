#pragma once
#include <memory>

#include "engine/graphics/Texture2D.h"

namespace engine {

// A render target: a camera draws into it instead of the screen, and images
// can be copied into it (Graphics::Blit). Its pixels are kept on the CPU so
// that they can be read back (Texture2D::ReadPixels) headless as in a window.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);

  int width() const { return color_.width(); }
  int height() const { return color_.height(); }
  int depthBits() const { return depthBits_; }
  FilterMode filterMode() const { return color_.filterMode; }
  void setFilterMode(FilterMode mode) { color_.filterMode = mode; }

  const Texture2D& colorBuffer() const { return color_; }
  Texture2D& colorBuffer() { return color_; }

  // The target that ReadPixels reads from; null means none.
  static RenderTexture* active;
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

 private:
  Texture2D color_;
  int depthBits_;
};

}  // namespace engine
