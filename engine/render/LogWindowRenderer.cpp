/*
 * Draws the log window as a panel with rich text through the shared sprite batch. Render turns the
 * entries into one marked-up string, with Hex supplying colours and Escape neutralising tags, and
 * lays it out into block_. That layout is kept and rebuilt only when the log's revision or the
 * screen size changes, while the quads are sent to the batch on every visible frame.
 */
#include "engine/render/LogWindowRenderer.h"

#include <algorithm>

#include "engine/graphics/Font.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/SpriteBatch.h"
#include "engine/services/LogWindow.h"

namespace engine {
namespace {

// Orange {1, 0.5, 0} gives "#ff8000", since 127.5 rounds up to 128; alpha is dropped.
std::string Hex(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char out[16];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return out;
}

// Tags in logged text must not act as markup.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '<' ? std::string("\xE2\x80\xB9") : std::string(1, c);  // a single angle quote
  return out;
}

}  // namespace

void LogWindowRenderer::Render(const LogWindow& window, SpriteBatch& batch, GpuTextureCache& textures, int width,
                               int height, uint64_t frame) {
  if (!window.visible) return;
  Font* font = Font::Default(false);
  // The shorter side sets the scale: 1280 x 720 gives 720 / 540 = 1.33, and anything under 405
  // pixels stays at 0.75.
  float scale = std::max(0.75f, static_cast<float>(std::min(width, height)) / 540.0f);
  float margin = 8 * scale;
  if (!font) return;
  if (window.Revision() != revision_ || width != width_ || height != height_) {
    revision_ = window.Revision();
    width_ = width;
    height_ = height;
    panelTop_ = static_cast<float>(height) * 0.5f;
    std::string text;
    for (const LogWindowEntry& e : window.Entries()) {
      if (!text.empty()) text += '\n';
      text += "<color=" + Hex(e.colour) + ">";
      if (!e.category.empty()) text += "[" + Escape(e.category) + "] ";
      text += Escape(e.title) + "</color>";
      if (!e.detail.empty()) text += " <color=#9a9a9a>" + Escape(e.detail) + "</color>";
    }
    TextStyle style;
    style.fontSize = 13 * scale;
    style.vertical = VerticalAlign::Bottom;
    style.wrap = true;
    // The box is bottom-aligned and practically unlimited in height, so long logs run upwards past
    // the panel.
    TextLayout::Build(*font, text, {margin, margin}, {static_cast<float>(width) - margin, 1e6f}, style, block_);
  }
  unsigned white = textures.White();
  batch.Rect({0, 0}, {static_cast<float>(width), panelTop_}, {0, 0}, {1, 1}, {0.05f, 0.06f, 0.08f, 0.82f}, white);
  batch.Rect({0, panelTop_}, {static_cast<float>(width), panelTop_ + 2 * scale}, {0, 0}, {1, 1}, {1, 1, 1, 0.35f},
             white);
  // Only lines that fit in the panel; the oldest scroll off the top.
  batch.SetClip({0, 0}, {static_cast<float>(width), panelTop_});
  // Requested even when the layout is reused, because this marks the atlas as used and keeps it
  // from eviction.
  unsigned atlas = textures.Get(font->atlas(), frame);
  for (const GlyphQuad& q : block_.quads)
    if (q.min.y < panelTop_) batch.Rect(q.min, q.max, q.uvMin, q.uvMax, q.color, atlas, true);
  batch.SetClip({0, 0}, {0, 0});
}

}  // namespace engine
