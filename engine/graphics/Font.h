#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Texture2D.h"

namespace engine {

// One glyph in a font's atlas. Sizes are in pixels at Font::kBakeSize, the
// quad relative to the pen on the baseline with y up.
struct Glyph {
  bool present = false;  // the font has it (else a fallback was used)
  float advance = 0;
  float left = 0, bottom = 0, right = 0, top = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool hasBitmap() const { return right > left; }
};

// A TrueType font whose glyphs are baked on first use as signed distance
// fields into one atlas, so that text stays sharp at every size. The atlas's
// alpha is the distance: 0.5 on the outline, larger inside.
class Font {
 public:
  static constexpr float kBakeSize = 48;  // pixels per em in the atlas
  static constexpr int kSdfPadding = 6;   // pixels of distance field around each glyph
  static constexpr int kAtlasSize = 1024;

  ~Font();
  static std::shared_ptr<Font> Load(const std::filesystem::path& path, std::string* error = nullptr);
  // DejaVu Sans (or Bold) from the system fonts, loaded once; null (logged) when missing.
  static Font* Default(bool bold = false);

  const std::string& name() const { return name_; }
  const Glyph& GetGlyph(uint32_t codepoint);
  float Kerning(uint32_t left, uint32_t right) const;
  // At kBakeSize: ascent above the baseline, descent below it (negative), gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  // Distance-field units: how much the alpha changes per atlas pixel.
  static constexpr float kAlphaPerPixel = 0.5f / kSdfPadding;

  const Texture2D& atlas() const { return atlas_; }

 private:
  Font();
  bool Bake(uint32_t codepoint, Glyph& glyph);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  Texture2D atlas_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool atlasFull_ = false;
  float scale_ = 1;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Decodes the next code point of UTF-8 text at `i` and moves `i` past it;
// malformed bytes decode as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace engine
