#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
