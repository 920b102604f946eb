#include "ui/Tutorial_TypeText.h"

#include <cstdint>
#include <string>

#include "engine/core/Utf8.h"
#include "engine/graphics/Font.h"
#include "toolkit/CoroutineTemplate.h"
#include "toolkit/Extensions.h"

using namespace engine;

namespace Quillon::UI {

namespace {

// The label's text as the 16-bit characters it is typed in.
std::u16string ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = NextCodepoint(s, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// The text that character `i` adds: itself, nothing for the first half of a
// surrogate pair, and the whole pair for its second half.
std::string CharacterText(const std::u16string& chars, size_t i) {
  std::string out;
  uint32_t c = chars[i];
  bool high = c >= 0xD800 && c < 0xDC00;
  bool low = c >= 0xDC00 && c < 0xE000;
  if (high) return out;
  if (low && i > 0 && chars[i - 1] >= 0xD800 && chars[i - 1] < 0xDC00)
    c = 0x10000 + ((static_cast<uint32_t>(chars[i - 1]) - 0xD800) << 10) + (c - 0xDC00);
  Utf8::Append(out, c);
  return out;
}

}  // namespace

void Tutorial_TypeText::Play() {
  Extensions::SetActive(this);
  std::u16string chars = ToUtf16(text->text);
  text->SetText("");
  float interval = time;
  if (timeType == TimeType::FullTime) interval = time / static_cast<float>(chars.size());
  CoroutineTemplate::RepeatCoroutine(this, static_cast<int>(chars.size()), interval, [this, chars](int i) {
    text->SetText(text->text + CharacterText(chars, static_cast<size_t>(i)));
  });
}

}  // namespace Quillon::UI
