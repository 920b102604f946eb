/*
 * Lays out short texts with the default font and checks the resulting block: its line count and
 * the position, size and colour of its glyph quads. Lay puts each text in a box 500 high with its
 * corner at the origin, so x runs up to the box width and the top edge is at y = 500. The last
 * test goes below layout, to the font's fallback glyph and the UTF-8 decoder.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Font.h"
#include "engine/graphics/TextLayout.h"

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can dereference font
  // without a check.
  void SetUp() override { ASSERT_NE(font = Font::Default(), nullptr) << "DejaVu Sans is missing"; }
  TextBlock Lay(const std::string& text, float boxWidth, TextStyle style = {}) {
    TextBlock block;
    TextLayout::Build(*font, text, {0, 0}, {boxWidth, 500}, style, block);
    return block;
  }
  Font* font = nullptr;
};

TEST_F(TextLayoutTest, BreaksLinesAtSpacesAndNewlines) {
  struct Case {
    const char* text;
    float width;
    bool wrap;
    int lines;
  };
  const Case cases[] = {
      {"hello world", 1000, true, 1},     {"hello world", 150, true, 2}, {"hello world", 150, false, 1},
      {"one\ntwo\nthree", 1000, true, 3}, {"", 1000, true, 1},
  };
  for (const Case& c : cases) {
    TextStyle style;
    style.wrap = c.wrap;
    TextBlock b = Lay(c.text, c.width, style);
    EXPECT_EQ(b.lineCount, c.lines) << c.text << " in " << c.width;
    if (c.wrap) {
      // Glyphs may reach up to 4 units past the box edge.
      for (const GlyphQuad& q : b.quads) EXPECT_LE(q.max.x, c.width + 4) << c.text;
    }
  }
  // A word longer than the box breaks where it must.
  TextBlock word = Lay("unbreakablewordthatislong", 100);
  EXPECT_GT(word.lineCount, 2);
  for (const GlyphQuad& q : word.quads) EXPECT_LE(q.max.x, 104);
}

TEST_F(TextLayoutTest, AlignsInTheBoxAndScalesWithTheFontSize) {
  TextStyle left, center, right;
  center.horizontal = HorizontalAlign::Center;
  right.horizontal = HorizontalAlign::Right;
  // The middle of the inked width, from the first glyph's left edge to the last one's right edge;
  // the text must yield at least one quad.
  auto mid = [](const TextBlock& b) { return (b.quads.front().min.x + b.quads.back().max.x) * 0.5f; };
  EXPECT_LT(mid(Lay("Hi", 400, left)), 100);
  EXPECT_NEAR(mid(Lay("Hi", 400, center)), 200, 4);
  EXPECT_GT(mid(Lay("Hi", 400, right)), 300);

  TextStyle big;
  big.fontSize = 72;
  Vector2 small = TextLayout::Measure(*font, "WWW", {}), large = TextLayout::Measure(*font, "WWW", big);
  // The ratio of 2 ties this to the default style: it holds while 72 is twice the default font
  // size.
  EXPECT_NEAR(large.x / small.x, 2, 0.01f);
  EXPECT_GT(TextLayout::Measure(*font, "WW", {}).x, TextLayout::Measure(*font, "ii", {}).x);
  // Top alignment: the first line's glyphs hang from the top of the box.
  TextBlock top = Lay("H", 400, left);
  // With y running upwards, the glyph's upper edge has to lie in the top 50 units of the box.
  EXPECT_LT(top.quads[0].max.y, 500);
  EXPECT_GT(top.quads[0].max.y, 450);
}

TEST_F(TextLayoutTest, RichTextTagsColourAndSizeTheirSpanAndUnknownTagsStayText) {
  TextBlock b = Lay("a<color=#ff0000>b</color>c", 1000);
  // The tags yield no quads of their own, so just the three letters are left.
  ASSERT_EQ(b.quads.size(), 3u);
  EXPECT_EQ(b.quads[0].color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(b.quads[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(b.quads[2].color, (Color{1, 1, 1, 1}));
  TextBlock sized = Lay("a<size=72>a</size>", 1000);
  ASSERT_EQ(sized.quads.size(), 2u);
  EXPECT_GT(sized.quads[1].max.y - sized.quads[1].min.y, (sized.quads[0].max.y - sized.quads[0].min.y) * 1.5f);
  EXPECT_EQ(Lay("<b>x</b>", 1000).quads.size(), 1u);
  EXPECT_EQ(Lay("<x>", 1000).quads.size(), 3u) << "not a tag we know: drawn as it is";
  // A known tag with a value that can't be read is drawn too: 16 characters of tag and the x make
  // 17.
  EXPECT_EQ(Lay("<color=nonsense>x", 1000).quads.size(), 17u);
  TextStyle plain;
  plain.richText = false;
  // With rich text off even a known tag is plain text, so all three of its characters are drawn.
  EXPECT_EQ(Lay("<b>", 1000, plain).quads.size(), 3u);
}

TEST_F(TextLayoutTest, GlyphsOutsideTheFontFallBackAndUtf8IsDecoded) {
  EXPECT_TRUE(font->GetGlyph(U'Д').present) << "Cyrillic log lines";
  // U+E000 is a private-use code point.
  const Glyph& missing = font->GetGlyph(0xE000);
  EXPECT_FALSE(missing.present);
  EXPECT_TRUE(missing.hasBitmap()) << "drawn as a question mark";

  struct Case {
    std::string bytes;
    std::vector<uint32_t> codepoints;
  };
  const Case cases[] = {
      {"A", {'A'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short
      {"\x80Z", {0xFFFD, 'Z'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // NextCodepoint moves i itself, so the loop has no step of its own. It has to advance on bad
    // bytes too, or this would not end: the cut-short pair E2 82 gives one U+FFFD for each byte.
    for (size_t i = 0; i < c.bytes.size();) got.push_back(NextCodepoint(c.bytes, i));
    EXPECT_EQ(got, c.codepoints);
  }
}

}  // namespace
