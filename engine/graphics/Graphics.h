#pragma once
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

namespace engine {

// Image copies between textures and render targets.
class Graphics {
 public:
  // Scales `source` over the whole of `target`, nearest or bilinear by the source's filter mode.
  static void Blit(const Texture2D& source, RenderTexture& target);
  static void Blit(const RenderTexture& source, RenderTexture& target) { Blit(source.colorBuffer(), target); }
};

}  // namespace engine
