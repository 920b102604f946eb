#pragma once
#include <filesystem>
#include <string>

#include "ContentTestTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/LayerMask.h"
#include "engine/assets/TemplateRef.h"
#include "support/EngineTest.h"

// Built in, so the tests find their files whatever the environment CTest passes.
inline std::filesystem::path FixturesRoot() { return std::filesystem::path(CROWDGUARD_CONTENT_FIXTURES); }

// A world reading the test fixtures with the test types.
class ContentTest : public EngineTest {
 protected:
  ContentTest() {
    content_test::Lifecycle::Calls().clear();
    engine::LayerMask::ResetLayerNames();
    engine::LayerMask::SetLayerName(8, "Destructable");
    engine::LayerMask::SetLayerName(9, "Actors");
    library().SetRoot(FixturesDir());
    library().SetRegistry(content_test::Registry());
  }
  ~ContentTest() override { engine::LayerMask::ResetLayerNames(); }

  static std::filesystem::path FixturesDir() { return FixturesRoot(); }
  engine::ContentLibrary& library() { return world().Service<engine::ContentLibrary>(); }

  // Loads a fixture scene into a fresh scene of the world; fails the test on errors.
  engine::HierarchyLoad LoadFixture(const std::string& path, bool activate = true) {
    engine::Scene& scene = world().CreateScene(path);
    engine::HierarchyLoad load = library().LoadScene(path, scene, activate);
    for (const auto& e : load.errors) ADD_FAILURE() << e.ToString();
    return load;
  }
  // Loads a fixture template; fails the test on errors.
  engine::TemplateRef LoadTemplateFixture(const std::string& path) {
    engine::ContentErrors errors;
    engine::GameObject* prototype = library().LoadTemplate(path, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    return engine::TemplateRef(path, prototype);
  }
  // Live objects of the world's scenes (prototypes and their holder not counted).
  int LiveSceneObjects() {
    int n = 0;
    for (auto* o : world().objects())
      n += o && !o->IsDestroyPending() && !library().IsPrototype(*o) && o->name != "[Prototypes]";
    return n;
  }
};
