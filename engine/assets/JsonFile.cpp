/*
 * Turns content text into JSON values and vets the paths it is read from; failures become an entry
 * in the caller's error list plus an empty result. LoadInside checks for links that leave the
 * root, Load checks the file's kind and size, and Parse checks nesting before nlohmann sees the
 * text. NormalizeContentPath works on the text of a path alone, so StaysInside has to ask the disk
 * where links lead.
 */
#include "engine/assets/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine::json_file {

namespace {
// Depth of brackets outside strings; nlohmann parses iteratively, but everything
// that walks a value afterwards (copies, comparisons) recurses.
bool TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so the quote in \" does not end the string and brackets after
      // it stay uncounted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{') {
      // Exactly 128 open brackets pass; the 129th stops the scan.
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}')
      --depth;
  }
  return false;
}

// Parts of one character or more split by single slashes, none "." or "..": what
// lexically_normal() leaves as it is.
bool IsNormal(std::string_view path) {
  for (size_t start = 0;;) {
    size_t end = std::min(path.find('/', start), path.size());
    std::string_view part = path.substr(start, end - start);
    // An empty part comes from a leading, doubled or trailing slash: "a/" yields "a", then "".
    if (part.empty() || part == "." || part == "..") return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}
}  // namespace

std::optional<Json> Parse(std::string_view text, const std::string& file, ContentErrors& errors) {
  // Must come before parsing, since the finished value is what later code recurses through.
  if (TooDeep(text)) {
    errors.push_back({file, "", fmt::format("JSON nested deeper than {} levels", kMaxDepth)});
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    auto [line, column] = LineAndColumn(text, e.byte);
    std::string what = e.what();
    // nlohmann prefixes "[json.exception.parse_error.101] parse error at line 1, column 2: "
    if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    errors.push_back({file, "", fmt::format("invalid JSON at line {}, column {}: {}", line, column, what)});
  } catch (const std::exception& e) {
    errors.push_back({file, "", std::string("invalid JSON: ") + e.what()});
  }
  return std::nullopt;
}

std::optional<Json> Load(const std::filesystem::path& path, const std::string& file, ContentErrors& errors) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    errors.push_back({file, "", "file not found"});
    return std::nullopt;
  }
  // When the size can't be read, file_size returns the largest uintmax_t, so that case is refused
  // here too.
  if (std::filesystem::file_size(path, ec) > kMaxBytes) {
    errors.push_back({file, "", "file too large"});
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back({file, "", "cannot open the file"});
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file, errors);
}

std::optional<std::string> NormalizeContentPath(std::string_view path) {
  // Refusing backslashes and colons keeps out Windows separators and drive prefixes on every
  // platform.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return std::nullopt;
  // Content names every file in normal form already: such a path is its own key, without the
  // filesystem's normalisation (which allocates per part, for every template a level refers to).
  if (IsNormal(path)) return std::string(path);
  // For example "a/../b" becomes "b", while "../b" keeps its ".." and "a/.." becomes ".", both
  // refused below.
  std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  if (normal.empty() || normal.is_absolute()) return std::nullopt;
  auto first = normal.begin();
  if (first == normal.end() || *first == ".." || *first == ".") return std::nullopt;
  std::string text = normal.generic_string();
  if (text.empty() || text.back() == '/') return std::nullopt;
  return text;
}

bool StaysInside(const std::filesystem::path& root, const std::string& key) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
  if (ec) return false;
  // weakly_canonical accepts a path whose tail doesn't exist, so a missing file gets through here
  // and Load reports it.
  std::filesystem::path real = std::filesystem::weakly_canonical(root / key, ec);
  if (ec) return false;
  // Compares whole path parts, not string prefixes: from /content, /content2/x is "../content2/x"
  // and so outside. A result of "." is the root itself, also refused.
  std::filesystem::path inside = real.lexically_relative(base);
  return !inside.empty() && *inside.begin() != ".." && *inside.begin() != ".";
}

std::optional<Json> LoadInside(const std::filesystem::path& root, const std::string& key, ContentErrors& errors) {
  if (!StaysInside(root, key)) {
    errors.push_back({key, "", "a symbolic link takes this path out of the content folder"});
    return std::nullopt;
  }
  return Load(root / key, key, errors);
}

}  // namespace engine::json_file
