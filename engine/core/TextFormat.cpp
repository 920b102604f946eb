/*
 * Expands placeholders in one left-to-right pass. FormatText copies plain text, reads an index and
 * an optional specifier from each brace pair, then hands the argument to General or WithSpec.
 * Placeholders it cannot resolve pass through as text instead of raising an error.
 */
#include "engine/core/TextFormat.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace engine {
namespace {

std::string General(const FormatArg& arg) {
  if (auto* i = std::get_if<int64_t>(&arg.value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&arg.value)) return *s;
  double d = std::get<double>(arg.value);
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // A single float is cut at 7 digits because 0.1f widened to double would print as
  // 0.100000001490116 with 15.
  std::string text = arg.single ? fmt::format("{:.7g}", d) : fmt::format("{:.15g}", d);
  return text == "-0" ? "0" : text;
}

// A text argument ignores the specifier, and an integer accepts F: 3 with F2 gives "3.00".
std::string WithSpec(const FormatArg& arg, char kind, int digits) {
  double d = 0;
  if (auto* i = std::get_if<int64_t>(&arg.value))
    d = static_cast<double>(*i);
  else if (auto* f = std::get_if<double>(&arg.value))
    d = *f;
  else
    return std::get<std::string>(arg.value);
  switch (kind) {
    case 'F':
    case 'f': return fmt::format("{:.{}f}", d, digits);
    case 'D':
    case 'd':
      if (auto* i = std::get_if<int64_t>(&arg.value)) {
        std::string digitsText = std::to_string(*i < 0 ? -*i : *i);
        // Padding counts digits without the sign: -5 with D3 becomes "005" here, then "-005".
        if (static_cast<int>(digitsText.size()) < digits)
          digitsText.insert(0, static_cast<size_t>(digits) - digitsText.size(), '0');
        return (*i < 0 ? "-" : "") + digitsText;
      }
      return General(arg);
    default: return General(arg);
  }
}

}  // namespace

std::string FormatText(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 8);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and looks up no
    // argument.
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      out += format.substr(i);
      break;
    }
    std::string_view inside = format.substr(i + 1, close - i - 1);
    std::string_view indexText = inside.substr(0, inside.find(':'));
    int index = -1;
    // The index must fill the whole text: "{0x}" parses 0 but stops at the x, so it is kept as
    // written.
    auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (ec != std::errc() || end != indexText.data() + indexText.size() || index < 0 ||
        index >= static_cast<int>(args.size())) {
      out += format.substr(i, close - i + 1);
      i = close;
      continue;
    }
    const FormatArg& arg = args[static_cast<size_t>(index)];
    size_t colon = inside.find(':');
    if (colon == std::string_view::npos || colon + 1 >= inside.size()) {
      out += General(arg);
    } else {
      char kind = inside[colon + 1];
      // Defaults when no number follows the letter: two decimals for F, no padding for D.
      int digits = kind == 'F' || kind == 'f' ? 2 : 0;
      std::string_view digitText = inside.substr(colon + 2);
      if (!digitText.empty()) std::from_chars(digitText.data(), digitText.data() + digitText.size(), digits);
      out += WithSpec(arg, kind, digits);
    }
    i = close;
  }
  return out;
}

}  // namespace engine
