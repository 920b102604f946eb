/*
 * Turns the build file into a checked list of scene paths and layer numbers. Load goes on past a
 * bad member or entry so that one run reports them together, and returns a list only when it added
 * nothing to the errors. ApplyLayers hands the loaded names to LayerMask, and SceneName works from
 * a path alone.
 */
#include "engine/scene/BuildList.h"

#include <fmt/format.h>

#include "engine/assets/JsonFile.h"
#include "engine/assets/LayerMask.h"

namespace engine {

std::optional<BuildList> BuildList::Load(const std::filesystem::path& root, ContentErrors& errors) {
  const std::string file = kFileName;
  // The caller's list may already hold errors, so success is judged by growth, not by emptiness.
  size_t before = errors.size();
  std::optional<Json> document = json_file::Load(root / file, file, errors);
  if (!document) return std::nullopt;
  if (!document->is_object()) {
    errors.push_back({file, "", "expected {\"scenes\": [...], \"layers\": {...}}"});
    return std::nullopt;
  }
  BuildList list;
  for (auto it = document->begin(); it != document->end(); ++it)
    if (it.key() != "scenes" && it.key() != "layers")
      errors.push_back({file, "/" + it.key(), fmt::format("unknown member '{}' of the build list", it.key())});

  auto scenes = document->find("scenes");
  if (scenes == document->end() || !scenes->is_array() || scenes->empty()) {
    errors.push_back({file, "/scenes", "the build list needs a non-empty list of scene files"});
  } else {
    for (size_t i = 0; i < scenes->size(); ++i) {
      const Json& entry = (*scenes)[i];
      std::optional<std::string> path =
          entry.is_string() ? json_file::NormalizeContentPath(entry.get<std::string>()) : std::nullopt;
      // Paths are compared after normalizing. Only a repeat of the first accepted scene is
      // refused: A, B, B passes, A, B, A does not.
      if (!path)
        errors.push_back(
            {file, fmt::format("/scenes/{}", i), "expected the path of a scene file inside the content folder"});
      else if (!list.scenes.empty() && *path == list.scenes.front())
        errors.push_back({file, fmt::format("/scenes/{}", i),
                          "the main scene (build index 0) cannot also be a level: it would load a second game"});
      else
        list.scenes.push_back(*path);
    }
  }
  if (auto layers = document->find("layers"); layers != document->end()) {
    if (!layers->is_object()) {
      errors.push_back({file, "/layers", "expected {\"<layer name>\": <0..31>, ...}"});
    } else {
      for (auto it = layers->begin(); it != layers->end(); ++it) {
        const Json& index = it.value();
        // The type is tested before the value is read, so 8.0 and "8" are both refused.
        if (!index.is_number_integer() || index.get<int64_t>() < 0 || index.get<int64_t>() > 31 || it.key().empty())
          errors.push_back({file, "/layers/" + it.key(), "a layer is a name and a number from 0 to 31"});
        else
          list.layers.emplace_back(it.key(), static_cast<int>(index.get<int64_t>()));
      }
    }
  }
  if (errors.size() != before) return std::nullopt;
  return list;
}

std::string BuildList::SceneName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  // The order matters: "Level1.scene.json" loses .json, which brings .scene to the end to be cut
  // next. The strict size test leaves a name that is nothing but a suffix, such as ".json", as it
  // is.
  for (const char* suffix : {".json", ".scene"})
    if (name.size() > std::string_view(suffix).size() && name.ends_with(suffix))
      name.resize(name.size() - std::string_view(suffix).size());
  return name;
}

void BuildList::ApplyLayers() const {
  for (const auto& [name, layer] : layers) LayerMask::SetLayerName(layer, name);
}

}  // namespace engine
