/*
 * Turns content files into scenes, template prototypes and data assets, keyed by their normalised
 * path under one root. A scene's file is parsed once and kept for a while, then handed to a
 * SceneBuild that is stepped and finished into objects; a prefetch only moves the parsing ahead of
 * that. Templates and data assets are read on first request and their outcome is kept, failures
 * included. Both push the key being read on the shared stack loading_, so a file that leads back
 * to itself is reported as a cycle. Changing the root drops what was kept.
 */
#include "engine/assets/ContentLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "engine/assets/DataAssetReader.h"
#include "engine/assets/HierarchyReader.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

ContentLibrary::ContentLibrary(World&) : root_(DefaultRoot()), registry_(&TypeRegistry::Current()) {}

// Defaulted here, where Scene is a complete type, which destroying prototypeScene_ requires.
ContentLibrary::~ContentLibrary() = default;

std::filesystem::path ContentLibrary::DefaultRoot() {
  // A variable that is set but empty counts as unset. This one names the content folder itself,
  // the next one its parent: /src there gives /src/content.
  if (const char* dir = std::getenv("CROWDGUARD_CONTENT_DIR"); dir && *dir) return dir;
  if (const char* dir = std::getenv("CROWDGUARD_SOURCE_DIR"); dir && *dir)
    return std::filesystem::path(dir) / "content";
  return std::filesystem::current_path() / "content";
}

void ContentLibrary::SetRoot(std::filesystem::path root) {
  // Must come before the new root is set: the caches are keyed by paths relative to the root, so
  // an old entry would answer for a different file.
  ForgetAll();
  root_ = std::move(root);
}

void ContentLibrary::ForgetAll() {
  // The prototypes live below the holder and go with it, so the template entries that refer to
  // them are cleared next.
  if (GameObject* holder = holder_.Get()) DestroyImmediate(holder);
  holder_.Reset();
  templates_.clear();
  assets_.clear();
  scenes_.clear();
  prefetched_.clear();  // waits for the threads still reading
}

// Makes the holder on first use and again whenever the old one has been destroyed; the scene it
// stands in is made once and reused.
Transform& ContentLibrary::PrototypeHolder() {
  if (!holder_) {
    if (!prototypeScene_) prototypeScene_ = std::make_unique<Scene>("[Prototypes]", -1);
    GameObject* holder = GameObject::Create("[Prototypes]", prototypeScene_.get());
    // Prototypes are read in below this inactive object, so they serve as templates to copy and do
    // not run as part of the game.
    holder->SetActive(false);
    holder_ = holder;
  }
  return holder_->transform();
}

bool ContentLibrary::IsPrototype(const GameObject& object) const {
  GameObject* holder = holder_.Get();
  // The holder itself does not count as a prototype, only what lies below it.
  return holder && &object != holder && object.transform().IsChildOf(holder->transform());
}

HierarchyLoad ContentLibrary::LoadScene(const std::string& path, Scene& scene, bool activate) {
  return BuildAtOnce(*BeginScene(path, scene), activate);
}

// Returns a build even when the path or the file is bad: its document is then null and the errors
// travel inside it, so the caller learns of them from the finished build.
std::unique_ptr<SceneBuild> ContentLibrary::BeginScene(const std::string& path, Scene& scene) {
  ContentErrors errors;
  std::optional<std::string> key = json_file::NormalizeContentPath(path);
  if (!key) {
    errors.push_back({path, "", "not a path inside the content folder"});
    return std::make_unique<SceneBuild>(*this, nullptr, nullptr, path, scene, std::move(errors));
  }
  std::shared_ptr<const Json> document = SceneDocument(*key, errors);
  // Taken before the call because the order in which arguments are evaluated is not fixed, and the
  // shared pointer is moved from in the same call. The build owns the document, so this pointer
  // stays valid with it.
  const Json* read = document.get();
  return std::make_unique<SceneBuild>(*this, read, std::move(document), *key, scene, std::move(errors));
}

HierarchyLoad ContentLibrary::BuildAtOnce(SceneBuild& build, bool activate) {
  build.StepAll();
  HierarchyLoad result = build.Finish();
  // A load with errors is handed back without being activated, whatever the caller asked for.
  if (activate && result.ok) result.Activate();
  return result;
}

void ContentLibrary::PrefetchScene(const std::string& path) {
  std::optional<std::string> key = json_file::NormalizeContentPath(path);
  if (!key) return;  // its load reports it
  // A scene already parsed, or already being read, needs no second read.
  if (std::any_of(scenes_.begin(), scenes_.end(), [&](const KeptScene& s) { return s.key == *key; }) ||
      std::any_of(prefetched_.begin(), prefetched_.end(), [&](const PrefetchedScene& p) { return p.key == *key; }))
    return;
#ifdef __EMSCRIPTEN__
  constexpr auto kWhen = std::launch::deferred;  // no threads there: it is read when loaded
#else
  constexpr auto kWhen = std::launch::async;
#endif
  // The task gets its own copies of root and key, so it touches no member of the library while the
  // main thread goes on. Its errors wait in the ParsedScene until SceneDocument collects them.
  prefetched_.push_back({*key, std::async(kWhen, [root = root_, file = *key] {
                           ParsedScene parsed;
                           parsed.document = json_file::LoadInside(root, file, parsed.errors);
                           return parsed;
                         })});
}

void ContentLibrary::ReleaseInBackground(std::shared_ptr<const Json> document) {
#ifndef __EMSCRIPTEN__
  // A level's parsed file is tens of thousands of nodes: freeing them is not the frame's work.
  if (released_.valid()) released_.get();
  // The future is kept in a member because the destructor of one from std::async waits for the
  // task, which would bring the work back into this frame. The nodes are freed there only if this
  // was the last owner; a build still using the document keeps it alive.
  released_ = std::async(std::launch::async, [kept = std::move(document)]() mutable { kept.reset(); });
#endif
}

// Looks among the kept documents first, then among the prefetched ones, and reads the file only if
// neither has it. Null means the load failed; failures are not kept, so the next request reads the
// file again.
std::shared_ptr<const Json> ContentLibrary::SceneDocument(const std::string& key, ContentErrors& errors) {
  auto kept = std::find_if(scenes_.begin(), scenes_.end(), [&](const KeptScene& s) { return s.key == key; });
  if (kept != scenes_.end()) {
    // With A, B, C kept and B asked for, the order becomes A, C, B, so the front is the one unused
    // for longest.
    std::rotate(kept, kept + 1, scenes_.end());  // the most recent last
    return scenes_.back().document;
  }
  std::optional<Json> document;
  auto prefetched =
      std::find_if(prefetched_.begin(), prefetched_.end(), [&](const PrefetchedScene& p) { return p.key == key; });
  if (prefetched != prefetched_.end()) {
    // Waits if the thread is still reading; a deferred task runs here.
    ParsedScene parsed = prefetched->parsed.get();
    prefetched_.erase(prefetched);
    errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
    document = std::move(parsed.document);
  } else {
    document = json_file::LoadInside(root_, key, errors);
  }
  if (!document) return nullptr;
  // Makes room by dropping the least recently used document, at the front.
  if (scenes_.size() >= kKeptScenes) {
    ReleaseInBackground(std::move(scenes_.front().document));
    scenes_.erase(scenes_.begin());
  }
  scenes_.push_back({key, std::make_shared<const Json>(std::move(*document))});
  return scenes_.back().document;
}

HierarchyLoad ContentLibrary::LoadSceneText(std::string_view text, const std::string& file, Scene& scene,
                                            bool activate) {
  HierarchyLoad result;
  // The file name only labels the errors here; a text that does not parse builds nothing.
  std::optional<Json> document = json_file::Parse(text, file, result.errors);
  if (!document) return result;
  return LoadSceneJson(*document, file, scene, activate);
}

HierarchyLoad ContentLibrary::LoadSceneJson(const Json& document, const std::string& file, Scene& scene,
                                            bool activate) {
  // The build borrows the caller's document (no owner is passed), which is enough because it is
  // finished before this returns. Nothing is added to the kept scenes.
  SceneBuild build(*this, &document, nullptr, file, scene, {});
  return BuildAtOnce(build, activate);
}

void HierarchyLoad::Activate() const {
  // rootActive runs parallel to roots. Roots destroyed since the load are skipped, and those
  // authored as inactive stay so.
  for (size_t i = 0; i < roots.size(); ++i)
    if (GameObject* root = roots[i].Get(); root && rootActive[i]) root->SetActive(true);
}

std::optional<std::string> ContentLibrary::CheckedPath(const std::string& path, ReadContext& from) {
  std::optional<std::string> key = json_file::NormalizeContentPath(path);
  if (!key) from.Error(fmt::format("'{}' is not a path inside the content folder", path));
  return key;
}

// With a, b, c being read and b asked for again, this gives "b -> c -> b"; a is left out as it
// only leads to the cycle.
std::string ContentLibrary::CycleText(const std::string& key) const {
  std::string chain;
  auto start = std::find(loading_.begin(), loading_.end(), key);
  for (auto it = start; it != loading_.end(); ++it) chain += *it + " -> ";
  return chain + key;
}

// Reports Missing and Cycle by status alone, so that each caller can word the error for its own
// place; errors inside the file go to `errors` when it is read.
ContentLibrary::LoadStatus ContentLibrary::LoadTemplateFile(const std::string& key, ContentErrors& errors,
                                                            GameObject*& prototype) {
  prototype = nullptr;
  if (auto it = templates_.find(key); it != templates_.end()) {
    if (GameObject* loaded = it->second.prototype.Get()) {
      prototype = loaded;
      return LoadStatus::Loaded;
    }
    // A failed file stays broken until everything is forgotten. An entry that succeeded but whose
    // prototype has since been destroyed falls through and is read again.
    if (it->second.failed) return LoadStatus::Broken;
  }
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) return LoadStatus::Cycle;
  std::error_code ec;
  // Not recorded in the cache, so a file that appears later is found.
  if (!std::filesystem::is_regular_file(root_ / key, ec)) return LoadStatus::Missing;

  // Pushed before reading, since the reader may come back here for the templates and assets this
  // file refers to. Each nested load pops its own key, so the pop below removes this one.
  loading_.push_back(key);
  TemplateEntry entry;
  if (std::optional<Json> document = json_file::LoadInside(root_, key, errors)) {
    Transform& holder = PrototypeHolder();
    HierarchyReader reader(*this, key, errors, *prototypeScene_);
    prototype = reader.ReadTemplate(*document, holder);
    if (prototype) entry.sources = reader.TakeSources();
  }
  loading_.pop_back();
  entry.prototype = prototype;
  entry.failed = prototype == nullptr;
  entry.objects = prototype ? World::ObjectsIn(*prototype) : 0;
  // Stored only after reading: nested loads may have added entries to the map meanwhile.
  templates_[key] = std::move(entry);
  return prototype ? LoadStatus::Loaded : LoadStatus::Broken;
}

GameObject* ContentLibrary::LoadTemplate(const std::string& path, ContentErrors& errors) {
  std::optional<std::string> key = json_file::NormalizeContentPath(path);
  if (!key) {
    errors.push_back({path, "", "not a path inside the content folder"});
    return nullptr;
  }
  GameObject* prototype = nullptr;
  switch (LoadTemplateFile(*key, errors, prototype)) {
    case LoadStatus::Loaded: return prototype;
    case LoadStatus::Missing: errors.push_back({*key, "", "file not found"}); break;
    case LoadStatus::Cycle: errors.push_back({*key, "", "template cycle: " + CycleText(*key)}); break;
    case LoadStatus::Broken: break;  // its own errors were reported when it was read
  }
  return nullptr;
}

// For a reference inside another file: errors are reported at the place that refers to the
// template, a broken one included, so every file using it shows the problem.
GameObject* ContentLibrary::LoadTemplateFrom(const std::string& path, ReadContext& from) {
  std::optional<std::string> key = CheckedPath(path, from);
  if (!key) return nullptr;
  GameObject* prototype = nullptr;
  switch (LoadTemplateFile(*key, from.errors(), prototype)) {
    case LoadStatus::Loaded: return prototype;
    case LoadStatus::Missing: from.Error(fmt::format("missing template file '{}'", *key)); break;
    case LoadStatus::Cycle: from.Error("template cycle: " + CycleText(*key)); break;
    case LoadStatus::Broken: from.Error(fmt::format("the template '{}' has errors", *key)); break;
  }
  return nullptr;
}

// Answers from the cache without loading: 0 for a bad path, a template not loaded, or one whose
// prototype is gone.
size_t ContentLibrary::TemplateObjects(const std::string& path) const {
  std::optional<std::string> key = json_file::NormalizeContentPath(path);
  auto it = key ? templates_.find(*key) : templates_.end();
  return it == templates_.end() || !it->second.prototype ? 0 : it->second.objects;
}

std::vector<ObjectSource> ContentLibrary::TemplateSources(const std::string& path) const {
  std::optional<std::string> key = json_file::NormalizeContentPath(path);
  if (!key) return {};
  auto it = templates_.find(*key);
  return it == templates_.end() ? std::vector<ObjectSource>{} : it->second.sources;
}

ContentLibrary::LoadStatus ContentLibrary::LoadAssetFile(const std::string& key, const TypeInfo& type,
                                                         ContentErrors& errors, std::shared_ptr<const void>& asset) {
  asset = nullptr;
  if (auto it = assets_.find(key); it != assets_.end()) {
    // Assets are kept as untyped pointers, so the type they were read as must match before one is
    // handed out; the caller will cast it to the type it asked for.
    if (it->second.type != type.type()) {
      errors.push_back({key, "", fmt::format("loaded before as another type than {}", type.name())});
      return LoadStatus::Broken;
    }
    asset = it->second.asset;
    return it->second.failed ? LoadStatus::Broken : LoadStatus::Loaded;
  }
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) return LoadStatus::Cycle;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(root_ / key, ec)) return LoadStatus::Missing;

  loading_.push_back(key);
  if (std::optional<Json> document = json_file::LoadInside(root_, key, errors)) {
    DataAssetReader reader(*this, key, errors);
    asset = reader.Read(*document, type);
  }
  loading_.pop_back();
  // A failure is kept too, with a null asset and the requested type, so the file is not parsed
  // again.
  assets_.insert_or_assign(key, AssetEntry{type.type(), asset, asset == nullptr});
  return asset ? LoadStatus::Loaded : LoadStatus::Broken;
}

std::shared_ptr<const void> ContentLibrary::LoadAsset(const std::string& path, const TypeInfo& type,
                                                      ContentErrors& errors) {
  std::optional<std::string> key = json_file::NormalizeContentPath(path);
  if (!key) {
    errors.push_back({path, "", "not a path inside the content folder"});
    return nullptr;
  }
  std::shared_ptr<const void> asset;
  switch (LoadAssetFile(*key, type, errors, asset)) {
    case LoadStatus::Loaded: return asset;
    case LoadStatus::Missing: errors.push_back({*key, "", "file not found"}); break;
    case LoadStatus::Cycle: errors.push_back({*key, "", "data asset cycle: " + CycleText(*key)}); break;
    // Errors were added when the file was read; asking again for a file that failed gives null
    // with no new error.
    case LoadStatus::Broken: break;
  }
  return nullptr;
}

// The counterpart of LoadTemplateFrom for data assets: problems with the reference are reported
// where it stands.
std::shared_ptr<const void> ContentLibrary::LoadAssetFrom(const std::string& path, const TypeInfo& type,
                                                          ReadContext& from) {
  std::optional<std::string> key = CheckedPath(path, from);
  if (!key) return nullptr;
  std::shared_ptr<const void> asset;
  switch (LoadAssetFile(*key, type, from.errors(), asset)) {
    case LoadStatus::Loaded: return asset;
    case LoadStatus::Missing: from.Error(fmt::format("missing data asset file '{}'", *key)); break;
    case LoadStatus::Cycle: from.Error("data asset cycle: " + CycleText(*key)); break;
    case LoadStatus::Broken: from.Error(fmt::format("the data asset '{}' has errors", *key)); break;
  }
  return nullptr;
}

}  // namespace engine
