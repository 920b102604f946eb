#pragma once
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Json.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class GameObject;
class ReadContext;
class Scene;
class SceneBuild;
class Transform;
class TypeInfo;
class TypeRegistry;

// Where a loaded object was written: its JSON pointer in its file.
struct ObjectSource {
  Ref<GameObject> object;
  std::string file;
  std::string pointer;
};

struct HierarchyLoad {
  bool ok = false;
  ContentErrors errors;
  std::vector<Ref<GameObject>> roots;
  std::vector<bool> rootActive;  // as authored; roots stay inactive until Activate
  std::vector<ObjectSource> sources;

  // Gives every root its authored active flag: Awake and OnEnable run now.
  void Activate() const;
};

// The world's view of the content folder: reads scene files, keeps each
// template as a prototype (loaded once, never ticking: it lives under an
// inactive holder outside every scene) and each data asset (loaded once,
// shared read-only). The last scene files read are kept parsed, so that a level
// played again is not read and parsed again. Paths are relative to the content
// root and may not leave it.
class ContentLibrary : public WorldService {
 public:
  explicit ContentLibrary(World& world);
  ~ContentLibrary() override;

  static ContentLibrary& Current() { return World::Current().Service<ContentLibrary>(); }
  // $CROWDGUARD_CONTENT_DIR, else $CROWDGUARD_SOURCE_DIR/content, else ./content.
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& root() const { return root_; }
  // Forgets loaded templates, assets and scene files (prototypes are destroyed).
  void SetRoot(std::filesystem::path root);
  const TypeRegistry& registry() const { return *registry_; }
  void SetRegistry(const TypeRegistry& registry) { registry_ = &registry; }

  // Builds the objects of a scene file into `scene`. On any error nothing is
  // kept and the errors say why. With `activate`, the roots then become active
  // as authored (Awake and OnEnable now, Start on their first frame); without,
  // they stay inactive for inspection.
  HierarchyLoad LoadScene(const std::string& path, Scene& scene, bool activate = true);
  HierarchyLoad LoadSceneText(std::string_view text, const std::string& file, Scene& scene, bool activate = true);
  HierarchyLoad LoadSceneJson(const Json& document, const std::string& file, Scene& scene, bool activate = true);
  // The same load a slice at a time (see SceneBuild); its roots are left to the caller to activate.
  std::unique_ptr<SceneBuild> BeginScene(const std::string& path, Scene& scene);
  // Reads and parses a scene file on a thread of its own, so that loading it later does not
  // parse it in that frame (a load that comes first waits for it). Nothing when it is kept
  // parsed or on its way already.
  void PrefetchScene(const std::string& path);

  // The prototype of a template file, or null with the errors added.
  GameObject* LoadTemplate(const std::string& path, ContentErrors& errors);
  // The objects an instance of a loaded template is made of; 0 for one not loaded (yet).
  size_t TemplateObjects(const std::string& path) const;
  // Where a prototype came from (for the validator's rules), including its children.
  std::vector<ObjectSource> TemplateSources(const std::string& path) const;

  std::shared_ptr<const void> LoadAsset(const std::string& path, const TypeInfo& type, ContentErrors& errors);
  template <class T>
  AssetRef<T> LoadAsset(const std::string& path, ContentErrors& errors);

  // Used by the readers: the same loads, reporting at the reader's current place.
  GameObject* LoadTemplateFrom(const std::string& path, ReadContext& from);
  std::shared_ptr<const void> LoadAssetFrom(const std::string& path, const TypeInfo& type, ReadContext& from);

  // The inactive object every prototype hangs under.
  Transform& PrototypeHolder();
  bool IsPrototype(const GameObject& object) const;

 private:
  struct TemplateEntry {
    Ref<GameObject> prototype;
    bool failed = false;
    std::vector<ObjectSource> sources;
    size_t objects = 0;  // in the prototype's hierarchy
  };
  struct AssetEntry {
    std::type_index type;
    std::shared_ptr<const void> asset;
    bool failed = false;
  };
  struct KeptScene {
    std::string key;
    std::shared_ptr<const Json> document;
  };
  struct ParsedScene {
    std::optional<Json> document;
    ContentErrors errors;
  };
  struct PrefetchedScene {
    std::string key;
    std::future<ParsedScene> parsed;
  };
  // Scene files kept parsed: the level being played and the one before (a replay, the menu).
  static constexpr size_t kKeptScenes = 2;
  enum class LoadStatus { Loaded, Missing, Cycle, Broken };
  static HierarchyLoad BuildAtOnce(SceneBuild& build, bool activate);
  // The parsed scene file: kept, or read now (and kept); null with the errors added.
  std::shared_ptr<const Json> SceneDocument(const std::string& key, ContentErrors& errors);
  void ReleaseInBackground(std::shared_ptr<const Json> document);
  std::optional<std::string> CheckedPath(const std::string& path, ReadContext& from);
  LoadStatus LoadTemplateFile(const std::string& key, ContentErrors& errors, GameObject*& prototype);
  LoadStatus LoadAssetFile(const std::string& key, const TypeInfo& type, ContentErrors& errors,
                           std::shared_ptr<const void>& asset);
  std::string CycleText(const std::string& key) const;
  void ForgetAll();

  std::filesystem::path root_;
  const TypeRegistry* registry_;
  std::unique_ptr<Scene> prototypeScene_;
  Ref<GameObject> holder_;
  std::map<std::string, TemplateEntry> templates_;
  std::map<std::string, AssetEntry> assets_;
  std::vector<KeptScene> scenes_;  // least recently loaded first
  std::vector<PrefetchedScene> prefetched_;
  std::future<void> released_;        // a kept scene file being freed
  std::vector<std::string> loading_;  // files being read, outermost first: finds cycles
};

template <class T>
AssetRef<T> ContentLibrary::LoadAsset(const std::string& path, ContentErrors& errors) {
  const TypeInfo* type = registry_->FindRecord(typeid(T));
  if (!type) {
    errors.push_back({path, "", "the data asset's type is not registered"});
    return {};
  }
  auto loaded = LoadAsset(path, *type, errors);
  if (!loaded) return {};
  return AssetRef<T>(path, std::static_pointer_cast<const T>(loaded));
}

}  // namespace engine
