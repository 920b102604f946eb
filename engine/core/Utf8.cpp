#include "engine/core/Utf8.h"

namespace engine {

size_t Utf8::Decode(std::string_view text, size_t at, char32_t& cp) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(at);
  size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    cp = b;
    return 1;
  }
  cp = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      cp = b;
      return 1;
    }
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  return length;
}

void Utf8::Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// A block where capital and small letters alternate; `smallIsOdd` says which comes second.
struct AlternatingBlock {
  char32_t first, last;
  bool smallIsOdd;
};
constexpr AlternatingBlock kAlternating[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true}, {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x0460, 0x0481, true}, {0x048A, 0x04BF, true},  {0x04C1, 0x04CE, false},
    {0x04D0, 0x052F, true},  {0x1E00, 0x1E95, true}, {0x1EA0, 0x1EFF, true},
};

// A run of small letters whose capitals lie a fixed distance below.
struct ShiftedRun {
  char32_t first, last;
  char32_t shift;
};
constexpr ShiftedRun kShifted[] = {
    {U'a', U'z', 0x20},      // Basic Latin
    {0x00E0, 0x00F6, 0x20},  // Latin-1: à..ö
    {0x00F8, 0x00FE, 0x20},  // ø..þ
    {0x03AD, 0x03AF, 0x25},  // έ ή ί
    {0x03B1, 0x03C1, 0x20},  // α..ρ
    {0x03C3, 0x03CB, 0x20},  // σ..ϋ
    {0x03CD, 0x03CE, 0x3F},  // ύ ώ
    {0x0430, 0x044F, 0x20},  // а..я
    {0x0450, 0x045F, 0x50},  // ѐ..џ
};

// Single letters whose capital stands elsewhere.
struct Pair {
  char32_t small, capital;
};
constexpr Pair kSingles[] = {
    {0x00B5, 0x039C},  // µ
    {0x00FF, 0x0178},  // ÿ
    {0x0131, U'I'},    // dotless ı
    {0x017F, U'S'},    // long ſ
    {0x03AC, 0x0386},  // ά
    {0x03C2, 0x03A3},  // final ς
    {0x03CC, 0x038C},  // ό
    {0x04CF, 0x04C0},  // ӏ
};

}  // namespace

char32_t Utf8::ToUpper(char32_t cp) {
  for (const ShiftedRun& run : kShifted)
    if (cp >= run.first && cp <= run.last) return cp - run.shift;
  for (const AlternatingBlock& block : kAlternating)
    if (cp >= block.first && cp <= block.last) {
      bool odd = (cp & 1) != 0;
      return odd == block.smallIsOdd ? cp - 1 : cp;
    }
  for (const Pair& pair : kSingles)
    if (cp == pair.small) return pair.capital;
  return cp;
}

}  // namespace engine
