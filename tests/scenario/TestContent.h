#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "support/EngineTest.h"

// Makes `root` a copy of the game's content/ whose build list is the main scene
// followed by the given test levels (tests/scenario/levels/<name>.scene.json).
// The test executable defines CROWDGUARD_SCENARIO_DIR.
inline void BuildTestContent(const std::filesystem::path& root, const std::vector<std::string>& levels) {
  namespace fs = std::filesystem;
  fs::path source = SourceDir() / "content";
  fs::copy(source, root, fs::copy_options::recursive);
  fs::create_directories(root / "scenes" / "test");
  nlohmann::json build = nlohmann::json::parse(std::ifstream(source / "build.json"));
  build["scenes"] = nlohmann::json::array({"scenes/Main.scene.json"});
  for (const std::string& name : levels) {
    fs::copy_file(fs::path(CROWDGUARD_SCENARIO_DIR) / "levels" / (name + ".scene.json"),
                  root / "scenes" / "test" / (name + ".scene.json"));
    build["scenes"].push_back("scenes/test/" + name + ".scene.json");
  }
  std::ofstream(root / "build.json") << build.dump(2);
}

// A copy of one of the content's templates (a path under content/) at a world point; it
// starts on its first frame. Template errors fail the test.
inline engine::GameObject* SpawnTemplate(const std::string& path, const engine::Vector3& at) {
  auto& library = engine::World::Current().Service<engine::ContentLibrary>();
  engine::ContentErrors errors;
  engine::TemplateRef ref(path, library.LoadTemplate(path, errors));
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  engine::GameObject* copy = engine::Instantiate(ref);
  if (copy) copy->transform().setPosition(at);
  return copy;
}
