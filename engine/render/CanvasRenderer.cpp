/*
 * Draws the UI items in the order the canvas registry gives them, each as quads in the sprite
 * batch. An image picks points in the 0..1 square of its sprite and maps each one twice, to the
 * screen and to the texture, so fitting and filling cut both alike. A text is laid out in screen
 * pixels into block_, which the next text overwrites, so its glyphs and caret are drawn from it
 * before moving on.
 */
#include "engine/render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/TextureLibrary.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// An element's rectangle as a parallelogram on screen: point(u, v) for u, v in [0, 1].
struct ScreenQuad {
  Vector2 origin{}, across{}, up{};
  explicit ScreenQuad(const RectTransform& rt) {
    Vector2 c[4];  // bottom-left, top-left, top-right, bottom-right
    rt.GetScreenCorners(c);
    // Three corners are enough: the fourth is origin + across + up as long as the rectangle is a
    // parallelogram.
    origin = c[0];
    across = c[3] - c[0];
    up = c[1] - c[0];
  }
  Vector2 At(float u, float v) const { return origin + across * u + up * v; }
  Vector2 At(const Vector2& p) const { return At(p.x, p.y); }
};

struct UvRect {
  Vector2 min{0, 0}, max{1, 1};
  Vector2 At(const Vector2& p) const { return min + (max - min) * p; }
};

// The sprite's rect is in pixels, with z and w as width and height: x 32 and width 64 on a texture
// 256 wide give u from 0.125 to 0.375.
UvRect SpriteUv(const Sprite& sprite, const Texture2D* texture) {
  UvRect uv;
  if (!texture || sprite.wholeTexture()) return uv;
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  uv.min = {sprite.rect.x / w, sprite.rect.y / h};
  uv.max = {(sprite.rect.x + sprite.rect.z) / w, (sprite.rect.y + sprite.rect.w) / h};
  return uv;
}

// The point where a ray from the centre of the unit square at `degrees` leaves it.
Vector2 SquareEdge(float degrees) {
  float a = glm::radians(degrees);
  Vector2 d(std::cos(a), std::sin(a));
  // Stretches the direction until its longer component is 0.5. At 45 degrees both are about 0.707,
  // so t is about 0.707 and the point is the corner (1, 1). The longer component of a unit vector
  // cannot be near zero, so the division holds.
  float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return Vector2(0.5f) + d * t;
}

}  // namespace

void CanvasRenderer::Render(World& world, SpriteBatch& batch, GpuTextureCache& textures, uint64_t frame) {
  CanvasRegistry* registry = world.FindService<CanvasRegistry>();
  if (!registry) return;
  for (const UiDrawItem& item : registry->Rebuild()) {
    if (auto* image = dynamic_cast<Image*>(item.graphic))
      DrawImage(*image, batch, textures, frame);
    else if (auto* text = dynamic_cast<Text*>(item.graphic))
      DrawText(*text, batch, textures, frame);
  }
}

void CanvasRenderer::DrawImage(const Image& image, SpriteBatch& batch, GpuTextureCache& textures, uint64_t frame) {
  Color color = image.drawColor();
  if (color.a <= 0) return;
  std::shared_ptr<Texture2D> texture = image.sprite.empty() ? nullptr : TextureLibrary::Get(image.sprite.texture);
  unsigned tex = texture ? textures.Get(*texture, frame) : textures.White();
  UvRect uv = SpriteUv(image.sprite, texture.get());
  ScreenQuad quad(image.rectTransform());

  // The part of the rectangle in use, in its own 0..1 coordinates.
  Rect area{0, 0, 1, 1};
  if (image.preserveAspect && texture) {
    Vector2 px =
        (uv.max - uv.min) * Vector2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // Fits the sprite inside the rectangle, centred. A 200 by 100 sprite in a square has aspect 2
    // against 1, so the area is {0, 0.25, 1, 0.5}: full width, half the height.
    float spriteAspect = px.x / std::max(px.y, 1e-6f);
    float rectAspect = glm::length(quad.across) / std::max(glm::length(quad.up), 1e-6f);
    if (spriteAspect > rectAspect)
      area = {0, (1 - rectAspect / spriteAspect) * 0.5f, 1, rectAspect / spriteAspect};
    else
      area = {(1 - spriteAspect / rectAspect) * 0.5f, 0, spriteAspect / rectAspect, 1};
  }
  // Maps a point of the sprite (0..1) to the screen and to the atlas.
  auto screenAt = [&](const Vector2& p) { return quad.At(area.x + p.x * area.width, area.y + p.y * area.height); };

  if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360) {
    float amount = image.clampedFillAmount();
    if (amount <= 0) return;
    float start = image.RadialStartDegrees();
    // Angles grow counter-clockwise here, so a clockwise fill sweeps through negative ones.
    float sweep = amount * 360 * (image.fillClockwise ? -1.0f : 1.0f);
    // Cut points: every 15 degrees, plus the square's corners so that they are not cut off.
    std::vector<float> angles{start};
    float step = sweep > 0 ? 15.0f : -15.0f;
    for (float a = start + step; (sweep > 0 ? a < start + sweep : a > start + sweep); a += step) angles.push_back(a);
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
      for (float k : {-720.0f, -360.0f, 0.0f, 360.0f, 720.0f}) {
        // The sweep may run below 0 or past 360, so each corner is tried on several turns. From 90
        // with a sweep of -180, the corners inside are 45 and 315 - 360 = -45. One that is also a
        // 15 degree step appears twice, which only adds a slice of no area.
        float a = corner + k;
        if ((sweep > 0 && a > start && a < start + sweep) || (sweep < 0 && a < start && a > start + sweep))
          angles.push_back(a);
      }
    angles.push_back(start + sweep);
    // The corners were appended after the steps; neighbours must be adjacent in angle for the
    // slices to tile the sweep.
    std::sort(angles.begin(), angles.end());
    Vector2 center(0.5f);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
      Vector2 p0 = SquareEdge(angles[i]), p1 = SquareEdge(angles[i + 1]);
      // The last point is given twice, which folds the quad into a triangle.
      const Vector2 corners[4] = {screenAt(center), screenAt(p0), screenAt(p1), screenAt(p1)};
      const Vector2 uvs[4] = {uv.At(center), uv.At(p0), uv.At(p1), uv.At(p1)};
      batch.Quad(corners, uvs, color, tex, false);
    }
    return;
  }

  // The cut is made in the sprite's own square, so a partial fill crops the picture instead of
  // squeezing it.
  Rect part = image.type == Image::Type::Filled ? image.FilledPart(Rect{0, 0, 1, 1}) : Rect{0, 0, 1, 1};
  if (part.width <= 0 || part.height <= 0) return;
  const Vector2 ps[4] = {part.min(), {part.xMax(), part.yMin()}, part.max(), {part.xMin(), part.yMax()}};
  Vector2 corners[4], uvs[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = screenAt(ps[i]);
    uvs[i] = uv.At(ps[i]);
  }
  batch.Quad(corners, uvs, color, tex, false);
}

void CanvasRenderer::DrawText(const Text& text, SpriteBatch& batch, GpuTextureCache& textures, uint64_t frame) {
  Color color = text.drawColor();
  if (color.a <= 0) return;
  Font* font = Font::Default(text.bold);
  if (!font) return;
  const RectTransform& rt = text.rectTransform();
  ScreenQuad quad(rt);
  // Screen pixels per reference unit, read off the laid-out rectangle.
  float height = rt.rect().height;
  // A rectangle 50 units high that covers 100 pixels gives scale 2, so font size 14 is laid out at
  // 28.
  float scale = height > 0 ? glm::length(quad.up) / height : 1;
  // Written this way round so that a NaN scale is turned away too.
  if (!(scale > 0)) return;
  TextStyle style;
  style.fontSize = text.fontSize * scale;
  style.color = color;
  style.wrap = text.wordWrap;
  float h = text.HorizontalAlignment(), v = text.VerticalAlignment();
  style.horizontal = h < 0.25f ? HorizontalAlign::Left : h > 0.75f ? HorizontalAlign::Right : HorizontalAlign::Center;
  style.vertical = v < 0.25f ? VerticalAlign::Bottom : v > 0.75f ? VerticalAlign::Top : VerticalAlign::Middle;
  Vector2 c[4];
  rt.GetScreenCorners(c);
  // The layout takes an upright box, so a rotated rectangle's text stays level within its bounds.
  Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
  Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
  TextLayout::Build(*font, text.text, lo, hi, style, block_);
  unsigned atlas = textures.Get(font->atlas(), frame);
  for (const GlyphQuad& q : block_.quads) batch.Rect(q.min, q.max, q.uvMin, q.uvMax, q.color, atlas, true);
  DrawCaret(text, block_, lo, hi, style, batch, textures);
}

void CanvasRenderer::DrawCaret(const Text& text, const TextBlock& block, const Vector2& lo, const Vector2& hi,
                               const TextStyle& style, SpriteBatch& batch, GpuTextureCache& textures) {
  InputField* field = text.GetComponentInParent<InputField>();
  // Other texts under the same field get no caret.
  if (!field || !field->isFocused() || field->textComponent.Get() != &text) return;
  World* world = World::CurrentOrNull();
  // Blinks twice a second on the run clock, so that it shows while the game is paused too.
  if (world && std::fmod(world->clock().unscaledTime, 1.0) >= 0.5) return;
  float height = style.fontSize * 1.1f;
  float x = lo.x;
  float middle = (lo.y + hi.y) * 0.5f;
  // The caret follows the last glyph laid out. With none, it stands where the alignment would
  // start the text: lo.x unless centred or right.
  if (!block.quads.empty()) {
    x = block.quads.back().max.x + style.fontSize * 0.08f;
    middle = (block.quads.back().min.y + block.quads.back().max.y) * 0.5f;
  } else if (style.horizontal == HorizontalAlign::Center) {
    x = (lo.x + hi.x) * 0.5f;
  } else if (style.horizontal == HorizontalAlign::Right) {
    x = hi.x;
  }
  // Never thinner than a pixel: at size 10, 0.07 of it would be 0.7.
  float width = std::max(1.0f, style.fontSize * 0.07f);
  batch.Rect({x, middle - height * 0.5f}, {x + width, middle + height * 0.5f}, {0, 0}, {1, 1}, style.color,
             textures.White());
}

}  // namespace engine
