#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/ContentError.h"
#include "engine/assets/Json.h"

namespace engine {

// Reading content JSON safely: a damaged or hostile file gives an error, never a crash.
namespace json_file {

// Deeper nesting than any authored file needs; bounds the work (and recursion) per value.
inline constexpr int kMaxDepth = 128;
inline constexpr std::uintmax_t kMaxBytes = 64u << 20;

// Parses text; errors name `file` and the line and column of the fault.
std::optional<Json> Parse(std::string_view text, const std::string& file, ContentErrors& errors);
// Reads and parses a file on disk.
std::optional<Json> Load(const std::filesystem::path& path, const std::string& file, ContentErrors& errors);

// A path inside the content root, written with forward slashes ("templates/Fan.template.json").
// Empty when the path is absolute or climbs out of the root.
std::optional<std::string> NormalizeContentPath(std::string_view path);

// Whether root/key, with every symbolic link on the way followed, is still inside root:
// a link in the content folder that points out of it is refused like a path with "..".
bool StaysInside(const std::filesystem::path& root, const std::string& key);

// Load() of root/key (a normalized key), refused when a link takes it out of root.
std::optional<Json> LoadInside(const std::filesystem::path& root, const std::string& key, ContentErrors& errors);

}  // namespace json_file
}  // namespace engine
