#pragma once
#include <cstdint>

#include "engine/graphics/TextLayout.h"

namespace engine {

class Canvas;
class GpuTextureCache;
class Image;
class SpriteBatch;
class Text;
class World;

// Draws every canvas of a world in the interface's draw order: images (plain
// colour, sprites, horizontal, vertical and radial fills) and text labels,
// each faded by its canvas groups.
class CanvasRenderer {
 public:
  void Render(World& world, SpriteBatch& batch, GpuTextureCache& textures, uint64_t frame);

 private:
  void DrawImage(const Image& image, SpriteBatch& batch, GpuTextureCache& textures, uint64_t frame);
  void DrawText(const Text& text, SpriteBatch& batch, GpuTextureCache& textures, uint64_t frame);
  // The text cursor of a focused input field, after its last glyph.
  void DrawCaret(const Text& text, const TextBlock& block, const Vector2& lo, const Vector2& hi, const TextStyle& style,
                 SpriteBatch& batch, GpuTextureCache& textures);
  TextBlock block_;
};

}  // namespace engine
