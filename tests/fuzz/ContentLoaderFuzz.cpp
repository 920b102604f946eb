// libFuzzer target for the content readers. An input is one content file: a
// template ({"root": ...}), a data asset ({"type": ...}) or else a scene. Scenes
// that load are played for a few frames, copied and dumped, so the cloner and
// the writer see whatever the reader accepted. Templates named in inputs come
// from the test fixtures.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../content/ContentTestTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/DataAssetReader.h"
#include "engine/assets/HierarchyDump.h"
#include "engine/assets/HierarchyReader.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

namespace {
void ReadTemplate(ContentLibrary& library, const Json& document, World& world) {
  ContentErrors errors;
  Scene& scene = world.CreateScene("fuzz templates");
  HierarchyReader reader(library, "fuzz.template.json", errors, scene);
  if (GameObject* prototype = reader.ReadTemplate(document, library.PrototypeHolder())) {
    Instantiate(prototype);
    world.Tick(1.0f / 60);
  }
}

void ReadAsset(ContentLibrary& library, const Json& document) {
  ContentErrors errors;
  DataAssetReader reader(library, "fuzz.asset.json", errors);
  reader.Read(document, *content_test::Registry().FindRecord(typeid(content_test::Tuning)));
}

void ReadScene(ContentLibrary& library, const Json& document, World& world) {
  Scene& scene = world.CreateScene("fuzz");
  HierarchyLoad load = library.LoadSceneJson(document, "fuzz.scene.json", scene);
  if (!load.ok) return;
  world.Tick(1.0f / 60);
  for (const Ref<GameObject>& root : load.roots)
    if (GameObject* object = root.Get()) {
      Instantiate(object, Vector3(1, 2, 3), math::Identity());
      DumpHierarchy(*object, library.registry());
    }
  world.Tick(1.0f / 60);
  world.UnloadScene(scene);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Log::SetStderrLevel(static_cast<LogLevel>(3)), true);  // above every level
  (void)quiet;
  World world;
  ContentLibrary& library = world.Service<ContentLibrary>();
  library.SetRoot(CROWDGUARD_CONTENT_FIXTURES);
  library.SetRegistry(content_test::Registry());

  ContentErrors errors;
  std::optional<Json> document =
      json_file::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", errors);
  if (!document) return 0;
  if (document->is_object() && document->contains("root"))
    ReadTemplate(library, *document, world);
  else if (document->is_object() && document->contains("type"))
    ReadAsset(library, *document);
  else
    ReadScene(library, *document, world);
  return 0;
}
