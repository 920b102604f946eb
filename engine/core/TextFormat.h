#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One argument of a composite format: an integer, a float or a text.
struct FormatArg {
  std::variant<int64_t, double, std::string> value;
  bool single = false;  // a single-precision float: general format keeps 7 significant digits
  FormatArg(int v) : value(static_cast<int64_t>(v)) {}
  FormatArg(int64_t v) : value(v) {}
  FormatArg(float v) : value(static_cast<double>(v)), single(true) {}
  FormatArg(double v) : value(v) {}
  FormatArg(std::string v) : value(std::move(v)) {}
  FormatArg(const char* v) : value(std::string(v)) {}
};

// Fills "{0}", "{1:F2}", "{0:D3}" style placeholders, as authored texts use them
// ("Level {0}", "{0} %"). "{{" and "}}" are literal braces. A placeholder with no
// matching argument, or a malformed one, is kept as it is written.
std::string FormatText(std::string_view format, const std::vector<FormatArg>& args);

}  // namespace engine
