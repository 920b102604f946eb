/*
 * Checks case mapping and decoding of UTF-8 text against fixed tables. Upper walks a string by
 * decoding one character, raising it and appending it again, so the alphabet tests exercise
 * Decode, ToUpper and Append together. The last test calls Decode directly, where broken bytes
 * matter.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

using engine::Utf8;

namespace {

std::string Upper(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    char32_t cp;
    // Decode returns the number of bytes it read, 2 for "я", and that moves the loop on; a return
    // of 0 would never end it.
    at += Utf8::Decode(text, at, cp);
    Utf8::Append(out, Utf8::ToUpper(cp));
  }
  return out;
}

// Some capitals serve two small letters: σ and ς both give Σ, s and ſ both give S, so raising
// cannot be undone.
TEST(Utf8Test, RaisesWholeAlphabetsOfTheLatinGreekAndCyrillicScripts) {
  const std::pair<const char*, const char*> alphabets[] = {
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"ѐђѓєѕіїјљњћќѝўџґӂӑӛ", "ЀЂЃЄЅІЇЈЉЊЋЌЍЎЏҐӁӐӚ"},
      {"αβγδεζηθικλμνξοπρστυφχψω ςάέήίόύώ", "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ ΣΆΈΉΊΌΎΏ"},
      {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸ"},
      {"āăąćčďēęěğīıķĺľłńňőœřśşšťůűźżžſ", "ĀĂĄĆČĎĒĘĚĞĪIĶĹĽŁŃŇŐŒŘŚŞŠŤŮŰŹŻŽS"},
      {"ạảấầẩẫậắặẹẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹ", "ẠẢẤẦẨẪẬẮẶẸẼẾỀỂỄỆỈỊỌỎỐỒỔỖỘỚỜỞỠỢỤỦỨỪỬỮỰỲỴỶỸ"},
  };
  for (auto [small, capital] : alphabets) {
    EXPECT_EQ(Upper(small), capital) << small;
    EXPECT_EQ(Upper(capital), capital) << "capitals stay: " << capital;
  }
}

TEST(Utf8Test, LeavesWhatHasNoOneLetterCapitalAsItIs) {
  for (const char* text : {"ß", "0123456789 -_.,!?", "×÷", "中文", "😀", "ŉ", "ĸ"}) EXPECT_EQ(Upper(text), text) << text;
  EXPECT_TRUE(Utf8::IsLower(U'я'));
  EXPECT_FALSE(Utf8::IsLower(U'Я'));
  EXPECT_FALSE(Utf8::IsLower(U'÷'));
}

TEST(Utf8Test, DecodesEachLengthAndReadsBrokenBytesOneAtATime) {
  struct Case {
    std::string text;
    char32_t cp;
    size_t length;
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {"я", U'я', 2},
      {"€", U'€', 3},
      {"😀", U'😀', 4},
      {"\xd1", 0xD1, 1},  // cut short at the end
      {"\xd1"
       "A",
       0xD1, 1},          // not followed by a continuation byte
      {"\x80", 0x80, 1},  // a lone continuation byte
      {"\xff", 0xFF, 1},
  };
  for (const Case& c : cases) {
    char32_t cp = 0;
    EXPECT_EQ(Utf8::Decode(c.text, 0, cp), c.length) << c.text;
    EXPECT_EQ(cp, c.cp) << c.text;
    // A broken byte does not round-trip: 0xD1 appended as a character takes two bytes, not the one
    // it was read from.
    if (c.length > 1) {
      std::string out;
      Utf8::Append(out, cp);
      EXPECT_EQ(out, c.text);
    }
  }
}

}  // namespace
