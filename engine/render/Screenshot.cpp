#include "engine/render/Screenshot.h"

#include "engine/render/Gl.h"

namespace engine {

Texture2D Screenshot::Capture(int width, int height) {
  Texture2D image(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  if (bound == 0) glReadBuffer(GL_BACK);
  // GL rows start at the bottom, as ours do.
  glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
  auto& px = image.pixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // a screenshot is opaque
  image.name = "Screenshot";
  image.Apply();
  return image;
}

bool Screenshot::Save(const std::filesystem::path& path, int width, int height, std::string* error) {
  return Capture(width, height).SavePng(path, error);
}

}  // namespace engine
