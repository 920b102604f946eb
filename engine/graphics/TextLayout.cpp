/*
 * Turns a string into positioned glyph quads in three passes: Decode strips tags and carriage
 * returns and gives each character its colour and size, BreakLines cuts the characters into index
 * ranges with widths, and Build aligns those ranges in the box and emits quads. The character and
 * line lists are per-thread buffers that Build empties first, so nothing carries over between
 * calls. Measure runs the same passes without wrapping and keeps just the size.
 */
#include "engine/graphics/TextLayout.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

struct Char {
  uint32_t codepoint;
  Color color;
  float size;
};

// Accepts a listed name, #RRGGBB or #RRGGBBAA, and writes `out` only on success. Six digits leave
// parts[3] at 1, so #ff8000 gives 1, 0.502, 0 with alpha 1.
bool ParseColor(const std::string& value, Color& out) {
  static const std::pair<const char*, Color> named[] = {
      {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 0.8f, 0, 1}},   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const auto& [name, color] : named)
    if (value == name) {
      out = color;
      return true;
    }
  if (value.size() != 7 && value.size() != 9) return false;
  if (value[0] != '#') return false;
  float parts[4] = {0, 0, 0, 1};
  for (size_t k = 0; k * 2 + 1 < value.size(); ++k) {
    std::string hex = value.substr(1 + k * 2, 2);
    char* end = nullptr;
    long v = std::strtol(hex.c_str(), &end, 16);
    if (end != hex.c_str() + 2) return false;
    parts[k] = static_cast<float>(v) / 255.0f;
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

// Applies a tag such as "color=#ff0000" or "/size"; false when it is not one we know.
bool ApplyTag(const std::string& tag, std::vector<Color>& colors, std::vector<float>& sizes) {
  if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "u" || tag == "/u") return true;
  if (tag == "/color") {
    // The style's own colour stays at the bottom, so with surplus closing tags back() in Decode
    // still has an entry to read.
    if (colors.size() > 1) colors.pop_back();
    return true;
  }
  if (tag == "/size") {
    if (sizes.size() > 1) sizes.pop_back();
    return true;
  }
  if (tag.rfind("color=", 0) == 0) {
    Color c;
    std::string value = tag.substr(6);
    if (value.size() > 1 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!ParseColor(value, c)) return false;
    // Tagged text fades with its label: a style alpha of 0.5 turns a tag alpha of 1 into 0.5.
    // Using the front, not the back, keeps nested tags from multiplying.
    c.a *= colors.front().a;
    colors.push_back(c);
    return true;
  }
  if (tag.rfind("size=", 0) == 0) {
    char* end = nullptr;
    std::string value = tag.substr(5);
    float v = std::strtof(value.c_str(), &end);
    if (end == value.c_str() || v <= 0) return false;
    sizes.push_back(v);
    return true;
  }
  return false;
}

void Decode(const std::string& text, const TextStyle& style, std::vector<Char>& out) {
  std::vector<Color> colors{style.color};
  std::vector<float> sizes{style.fontSize};
  size_t i = 0;
  while (i < text.size()) {
    if (style.richText && text[i] == '<') {
      size_t close = text.find('>', i);
      // A refused or unclosed tag falls through, so its '<' is decoded and laid out as ordinary
      // text.
      if (close != std::string::npos && ApplyTag(text.substr(i + 1, close - i - 1), colors, sizes)) {
        i = close + 1;
        continue;
      }
    }
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\r') continue;
    out.push_back({cp, colors.back(), sizes.back()});
  }
}

struct Line {
  size_t begin, end;  // chars [begin, end), trailing break excluded
  float width;
  float height;  // tallest size on the line
};

// Glyph metrics are at kBakeSize, so advance and kerning are scaled together by this character's
// size; the last character has no partner to kern with.
float Advance(Font& font, const std::vector<Char>& chars, size_t k) {
  const Char& c = chars[k];
  float scale = c.size / Font::kBakeSize;
  float a = font.GetGlyph(c.codepoint).advance;
  if (k + 1 < chars.size()) a += font.Kerning(c.codepoint, chars[k + 1].codepoint);
  return a * scale;
}

void BreakLines(Font& font, const std::vector<Char>& chars, float maxWidth, bool wrap, float baseSize,
                std::vector<Line>& lines) {
  size_t begin = 0;
  // The <= gives an empty last line after a trailing break and one line for empty text: "a\n"
  // yields [0, 1) and [2, 2).
  while (begin <= chars.size()) {
    float width = 0, height = 0;
    size_t k = begin, lastSpace = std::numeric_limits<size_t>::max();
    float widthAtSpace = 0;
    bool broke = false;
    for (; k < chars.size(); ++k) {
      if (chars[k].codepoint == '\n') {
        // A line without characters has height 0 and takes the base size, so blank lines still use
        // up space.
        lines.push_back({begin, k, width, height > 0 ? height : baseSize});
        begin = k + 1;
        broke = true;
        break;
      }
      float a = Advance(font, chars, k);
      // k > begin makes a wrapped line keep at least one character; without it a box narrower than
      // a glyph would loop forever.
      if (wrap && width + a > maxWidth && k > begin) {
        if (lastSpace != std::numeric_limits<size_t>::max()) {
          // With 10-pixel characters and maxWidth 50, "ab cdef" overflows at e: the line becomes
          // [0, 2) with width 20, the space is dropped and scanning restarts at c.
          lines.push_back({begin, lastSpace, widthAtSpace, height});
          begin = lastSpace + 1;
        } else {
          lines.push_back({begin, k, width, height});
          begin = k;
        }
        broke = true;
        break;
      }
      if (chars[k].codepoint == ' ') {
        lastSpace = k;
        widthAtSpace = width;
      }
      width += a;
      height = std::max(height, chars[k].size);
    }
    if (!broke) {
      lines.push_back({begin, chars.size(), width, height > 0 ? height : baseSize});
      return;
    }
  }
}

}  // namespace

void TextLayout::Build(Font& font, const std::string& text, const Vector2& boxMin, const Vector2& boxMax,
                       const TextStyle& style, TextBlock& out) {
  out.quads.clear();
  out.size = Vector2(0);
  out.lineCount = 0;
  // Kept between calls: labels are laid out every frame.
  static thread_local std::vector<Char> chars;
  static thread_local std::vector<Line> lines;
  chars.clear();
  lines.clear();
  Decode(text, style, chars);
  BreakLines(font, chars, std::max(1.0f, boxMax.x - boxMin.x), style.wrap, style.fontSize, lines);

  float em = font.ascent() - font.descent() + font.lineGap();
  float total = 0;
  for (const Line& l : lines) total += em * (l.height / Font::kBakeSize) * style.lineSpacing;
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  out.size = {widest, total};
  out.lineCount = static_cast<int>(lines.size());

  float top = boxMax.y;
  // A box from 0 to 100 with 40 of text gives top 70, leaving 30 above and below.
  if (style.vertical == VerticalAlign::Middle) top = (boxMin.y + boxMax.y + total) * 0.5f;
  if (style.vertical == VerticalAlign::Bottom) top = boxMin.y + total;
  float lineTop = top;
  for (const Line& l : lines) {
    float lineScale = l.height / Font::kBakeSize;
    float baseline = lineTop - font.ascent() * lineScale;
    float x = boxMin.x;
    if (style.horizontal == HorizontalAlign::Center) x = (boxMin.x + boxMax.x - l.width) * 0.5f;
    if (style.horizontal == HorizontalAlign::Right) x = boxMax.x - l.width;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Char& c = chars[k];
      const Glyph& g = font.GetGlyph(c.codepoint);
      float s = c.size / Font::kBakeSize;
      if (g.hasBitmap())
        out.quads.push_back({{x + g.left * s, baseline + g.bottom * s},
                             {x + g.right * s, baseline + g.top * s},
                             {g.u0, g.v0},
                             {g.u1, g.v1},
                             c.color});
      // The pen also moves for glyphs without a bitmap, which is how spaces take up room.
      x += Advance(font, chars, k);
    }
    lineTop -= em * lineScale * style.lineSpacing;
  }
}

Vector2 TextLayout::Measure(Font& font, const std::string& text, const TextStyle& style) {
  TextStyle unwrapped = style;
  // Wrapping must be off because the box passed to Build is a dummy of 1 x 1.
  unwrapped.wrap = false;
  TextBlock block;
  Build(font, text, {0, 0}, {1, 1}, unwrapped, block);
  return block.size;
}

}  // namespace engine
