#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 text one code point at a time, and letter case without the process locale
// (the game runs in the "C" locale, where the C library raises only ASCII letters).
class Utf8 {
 public:
  // Reads the code point at `at` into `cp` and gives its length in bytes; a malformed
  // byte reads as itself, one byte long, so broken text passes through unchanged.
  static size_t Decode(std::string_view text, size_t at, char32_t& cp);
  static void Append(std::string& out, char32_t cp);
  // The capital of a small letter of the Latin, Greek or Cyrillic scripts; any other
  // code point as it is. One code point to one: "ß" stays "ß".
  static char32_t ToUpper(char32_t cp);
  static bool IsLower(char32_t cp) { return ToUpper(cp) != cp; }
};

}  // namespace engine
