#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Font.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 36;  // pixels per em
  Color color{1, 1, 1, 1};
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;
  float lineSpacing = 1;
  // Understands <color=#RRGGBB[AA]>, <color=name>, <size=N> and their closing
  // tags; <b>, <i> and <u> are accepted and dropped.
  bool richText = true;
};

// One glyph placed on screen: pixels with y up, atlas coordinates, colour.
struct GlyphQuad {
  Vector2 min, max;
  Vector2 uvMin, uvMax;
  Color color;
};

struct TextBlock {
  std::vector<GlyphQuad> quads;
  Vector2 size{0};  // of the laid-out text, before alignment
  int lineCount = 0;
};

// Lays text out inside a box (bottom-left `boxMin`, top-right `boxMax`).
class TextLayout {
 public:
  static void Build(Font& font, const std::string& text, const Vector2& boxMin, const Vector2& boxMax,
                    const TextStyle& style, TextBlock& out);
  // Size the text takes without a box (no wrapping).
  static Vector2 Measure(Font& font, const std::string& text, const TextStyle& style);
};

}  // namespace engine
