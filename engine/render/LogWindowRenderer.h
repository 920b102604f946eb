#pragma once
#include <cstdint>

#include "engine/graphics/TextLayout.h"

namespace engine {

class GpuTextureCache;
class LogWindow;
class SpriteBatch;

// Draws the in-game log window over everything while it is shown: a dark
// panel over the lower part of the screen with the newest lines at the bottom.
class LogWindowRenderer {
 public:
  void Render(const LogWindow& window, SpriteBatch& batch, GpuTextureCache& textures, int width, int height,
              uint64_t frame);

 private:
  TextBlock block_;
  uint64_t revision_ = ~0ull;
  int width_ = 0, height_ = 0;
  float panelTop_ = 0;
};

}  // namespace engine
