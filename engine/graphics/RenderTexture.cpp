/*
 * Builds render targets from a CPU colour image and a stored depth-bit count; temporaries are
 * newly allocated on each call, and releasing one just clears `active` if it points there.
 */
#include "engine/graphics/RenderTexture.h"

namespace engine {

RenderTexture* RenderTexture::active = nullptr;

RenderTexture::RenderTexture(int width, int height, int depthBits) : color_(width, height), depthBits_(depthBits) {
  color_.name = "RenderTexture";
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
  return std::make_shared<RenderTexture>(width, height, depthBits);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (texture && active == texture.get()) active = nullptr;
}

}  // namespace engine
