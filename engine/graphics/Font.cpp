/*
 * Loads a TrueType file and bakes glyphs into a shared atlas as they are asked for. GetGlyph looks
 * in its cache first, then has Bake make the distance field, pack it and record its quad and
 * texture coordinates. The atlas fills in shelves: left to right, then up to a new row, with no
 * space ever given back. NextCodepoint turns UTF-8 text into the code points that GetGlyph takes.
 */
#include "engine/graphics/Font.h"

#include <stb/stb_truetype.h>

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

struct Font::Impl {
  // The font info points into these bytes, so they must stay in place and unchanged as long as it
  // is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

// Starts as white with zero alpha, so baking has to write only the alpha.
Font::Font() : impl_(std::make_unique<Impl>()), atlas_(kAtlasSize, kAtlasSize, {1, 1, 1, 0}) {
  atlas_.name = "FontAtlas";
}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font " + path.string();
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<Font> font(new Font());
  font->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto& d = font->impl_->data;
  int offset = d.empty() ? -1 : stbtt_GetFontOffsetForIndex(d.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, d.data(), offset)) {
    if (error) *error = "not a TrueType font: " + path.string();
    return nullptr;
  }
  font->name_ = path.stem().string();
  font->scale_ = stbtt_ScaleForMappingEmToPixels(&font->impl_->info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
  font->ascent_ = static_cast<float>(ascent) * font->scale_;
  font->descent_ = static_cast<float>(descent) * font->scale_;
  font->lineGap_ = static_cast<float>(gap) * font->scale_;
  return font;
}

Font* Font::Default(bool bold) {
  static std::shared_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  int i = bold ? 1 : 0;
  if (!tried[i]) {
    // Set before loading, so a missing font is tried and logged only once.
    tried[i] = true;
    std::filesystem::path path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                      : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string error;
    fonts[i] = Load(path, &error);
    if (!fonts[i]) Log::Error("no text can be drawn: " + error + " (install fonts-dejavu-core)");
  }
  return fonts[i].get();
}

const Glyph& Font::GetGlyph(uint32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  Glyph glyph;
  // The question mark itself is not replaced, which ends the recursion; a font without one caches
  // an empty glyph.
  if (!Bake(codepoint, glyph) && codepoint != '?') {
    // A missing glyph shows as the font's question mark, with its own flag kept.
    glyph = GetGlyph('?');
    glyph.present = false;
  }
  // Map entries do not move when it grows, so references handed out earlier stay valid.
  return glyphs_.emplace(codepoint, glyph).first->second;
}

bool Font::Bake(uint32_t codepoint, Glyph& glyph) {
  const stbtt_fontinfo* info = &impl_->info;
  int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
  // Index 0 is the font's "missing glyph" shape.
  if (index == 0 && codepoint != 0) return false;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
  glyph.present = true;
  glyph.advance = static_cast<float>(advance) * scale_;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline gets 128, and the value changes by 128 / 6, about 21.3, per pixel, so it reaches 0
  // at the edge of the padding.
  unsigned char* sdf = stbtt_GetGlyphSDF(info, scale_, index, kSdfPadding, 128,
                                         128.0f / static_cast<float>(kSdfPadding), &w, &h, &xoff, &yoff);
  if (!sdf) return true;  // a blank glyph such as a space
  if (shelfX_ + w + 1 > kAtlasSize) {
    // The row is full: the next starts above the tallest glyph of this one, with a pixel between
    // so that filtering does not mix neighbours.
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) {
    if (!atlasFull_) Log::Warning("font atlas of " + name_ + " is full: further glyphs are not drawn");
    atlasFull_ = true;
    stbtt_FreeSDF(sdf, nullptr);
    // Still counts as present: the advance is set, so the text keeps its spacing, but the quad
    // stays empty.
    return true;
  }
  // The bitmap comes top row first; the atlas keeps row 0 at the bottom.
  auto& px = atlas_.pixels();
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      size_t o = (static_cast<size_t>(shelfY_ + h - 1 - r) * kAtlasSize + static_cast<size_t>(shelfX_ + c)) * 4;
      px[o + 3] = sdf[r * w + c];
    }
  stbtt_FreeSDF(sdf, nullptr);
  glyph.left = static_cast<float>(xoff);
  glyph.right = static_cast<float>(xoff + w);
  // stb_truetype measures y downwards, hence the sign change: a yoff of -35 with a height of 40
  // gives top 35 and bottom -5.
  glyph.top = static_cast<float>(-yoff);
  glyph.bottom = static_cast<float>(-yoff - h);
  float size = static_cast<float>(kAtlasSize);
  glyph.u0 = static_cast<float>(shelfX_) / size;
  glyph.u1 = static_cast<float>(shelfX_ + w) / size;
  glyph.v0 = static_cast<float>(shelfY_) / size;
  glyph.v1 = static_cast<float>(shelfY_ + h) / size;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  atlas_.Apply();
  return true;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

// Needs `i` inside the text, as the first byte is read unchecked.
uint32_t NextCodepoint(const std::string& text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
  // character.
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return extra == 0 ? b : 0xFFFD;
  }
  // Keeps the lead byte's payload bits. For C3 A9, C3 gives 3, and adding A9's six bits makes (3
  // << 6) | 0x29 = 0xE9.
  uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + static_cast<size_t>(k));
    if ((c & 0xC0) != 0x80) {
      // Steps over the lead byte alone, so the byte that broke the sequence is decoded afresh.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace engine
