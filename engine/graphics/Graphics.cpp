/*
 * Resamples an image pixel by pixel on the CPU, reading at pixel centres: in a target 4 wide, x =
 * 0 samples u = 0.125.
 */
#include "engine/graphics/Graphics.h"

namespace engine {

void Graphics::Blit(const Texture2D& source, RenderTexture& target) {
  Texture2D& out = target.colorBuffer();
  float w = static_cast<float>(out.width()), h = static_cast<float>(out.height());
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      out.SetPixel(x, y,
                   source.GetPixelBilinear((static_cast<float>(x) + 0.5f) / w, (static_cast<float>(y) + 0.5f) / h));
  out.Apply();
}

}  // namespace engine
