/*
 * Loads a content folder into a World and gathers loading errors and rule findings in one list.
 * Scenes named by the build list come first, after its layer names are applied, then scenes found
 * on disk, templates and data assets. Object and asset rules run on what loaded. File rules work
 * on separately parsed JSON, so they also run on a scene or template that failed to load but still
 * parses. At the end, repeated findings are dropped.
 */
#include "engine/scene/ContentValidator.h"

#include <algorithm>
#include <set>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/BuildList.h"

namespace engine {

namespace {
std::vector<std::string> FilesEndingWith(const std::filesystem::path& root, std::string_view suffix) {
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code overloads keep a missing root from throwing: ec is set and the list comes back
  // empty.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // Lexically: relative() would follow a link and name the file outside the folder.
    std::string relative = it->path().lexically_relative(root).generic_string();
    if (relative.ends_with(suffix)) files.push_back(relative);
  }
  // Directory iteration has no fixed order; sorting makes the reports repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

void RunRules(const std::vector<ContentObjectRule>& rules, const std::vector<ObjectSource>& sources,
              ContentErrors& errors) {
  for (const ObjectSource& source : sources) {
    GameObject* object = source.object.Get();
    if (!object) continue;
    ContentRuleReport report(source.file, source.pointer, errors);
    for (const auto& rule : rules) {
      // Caught per rule, so one that throws becomes a finding and the remaining rules still run on
      // this object.
      try {
        rule(*object, report);
      } catch (const std::exception& e) {
        report.Error(std::string("a content rule failed: ") + e.what());
      }
    }
  }
}
}  // namespace

ContentErrors ContentValidator::Check(const std::filesystem::path& root) const {
  ContentErrors errors;
  World world;
  ContentLibrary& library = world.Service<ContentLibrary>();
  library.SetRoot(root);
  library.SetRegistry(registry_);

  auto checkFile = [&](const std::string& path) {
    if (fileRules_.empty()) return;
    ContentErrors ignored;  // loading reports them
    std::optional<std::string> key = json_file::NormalizeContentPath(path);
    std::optional<Json> document = key ? json_file::LoadInside(root, *key, ignored) : std::nullopt;
    if (!document) return;
    for (const auto& rule : fileRules_) rule(root, *key, *document, errors);
  };
  std::set<std::string> checked;
  auto checkScene = [&](const std::string& path) {
    // A scene of the build list is met again in the walk of the folder; the set turns that second
    // visit into a no-op.
    if (!checked.insert(path).second) return;
    Scene& scene = world.CreateScene(BuildList::SceneName(path));
    HierarchyLoad load = library.LoadScene(path, scene, false);
    errors.insert(errors.end(), load.errors.begin(), load.errors.end());
    // The sources refer to objects of this scene, so the rules must run before it is unloaded.
    if (load.ok) RunRules(rules_, load.sources, errors);
    world.UnloadScene(scene);
    checkFile(path);
  };

  if (std::optional<BuildList> build = BuildList::Load(root, errors)) {
    build->ApplyLayers();
    for (const std::string& scene : build->scenes) checkScene(scene);
  }
  for (const std::string& scene : FilesEndingWith(root, ".scene.json")) checkScene(scene);

  for (const std::string& path : FilesEndingWith(root, ".template.json")) {
    if (library.LoadTemplate(path, errors)) RunRules(rules_, library.TemplateSources(path), errors);
    checkFile(path);
  }

  for (const std::string& path : FilesEndingWith(root, ".asset.json")) {
    // The file says its own type; the loader then checks it against the registry.
    std::optional<Json> document = json_file::Load(root / path, path, errors);
    if (!document) continue;
    auto type = document->is_object() ? document->find("type") : document->end();
    const TypeInfo* info =
        (type != document->end() && type->is_string()) ? registry_.Find(type->get<std::string>()) : nullptr;
    // The registry knows components too, and those are refused here along with unknown names and a
    // missing type.
    if (!info || info->isComponent()) {
      errors.push_back({path, "/type", "a data asset names a registered record type in \"type\""});
      continue;
    }
    std::shared_ptr<const void> asset = library.LoadAsset(path, *info, errors);
    if (!asset) continue;
    // A named string because ContentRuleReport keeps references: a temporary made from the literal
    // would be gone before the first rule reports.
    const std::string pointer = "/fields";
    ContentRuleReport report(path, pointer, errors);
    for (const auto& rule : assetRules_) rule(*info, asset.get(), report);
  }

  // A template referenced from several files reports its own errors once, but files can repeat a line.
  ContentErrors unique;
  // Keeps the first of equal findings and their order; the same message at two pointers stays
  // twice.
  for (ContentError& e : errors)
    if (std::none_of(unique.begin(), unique.end(), [&](const ContentError& u) {
          return u.file == e.file && u.pointer == e.pointer && u.message == e.message;
        }))
      unique.push_back(std::move(e));
  return unique;
}

}  // namespace engine
