#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ContentError.h"

namespace engine {

// content/build.json: the scenes of the build (the main scene at index 0, level
// k at k + 1) and the project's layer names.
//   {"scenes": ["scenes/Main.scene.json", ...], "layers": {"Destructable": 8}}
struct BuildList {
  static constexpr const char* kFileName = "build.json";

  std::vector<std::string> scenes;                  // content paths, by build index
  std::vector<std::pair<std::string, int>> layers;  // extra layer names

  // Reads root/build.json; nothing (with the errors) when it is missing or broken.
  static std::optional<BuildList> Load(const std::filesystem::path& root, ContentErrors& errors);
  // "scenes/Level1.scene.json" -> "Level1".
  static std::string SceneName(const std::string& path);
  // Makes the layer names known to LayerMask and to the content readers.
  void ApplyLayers() const;
};

}  // namespace engine
