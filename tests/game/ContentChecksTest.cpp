/*
 * Runs the content checker over a copy of the game's content, first as it is and then with faults
 * planted in it. Check builds a validator with the game's rules and returns the errors as text
 * lines. The test edits the JSON files, adds links and a fake image, and expects one line for each
 * planted fault. The clean first run matters: it shows that the later lines come from the edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/RegisterAllTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/ContentValidator.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json Read(const fs::path& p) { return json::parse(std::ifstream(p)); }
// The temporary stream closes at the end of the statement, so the file is complete before the
// checker reads it.
void Write(const fs::path& p, const json& j) { std::ofstream(p) << j.dump(1); }

std::vector<std::string> Check(const fs::path& root) {
  // Check runs more than once in a process but the registry is shared, so the static makes the
  // types register only the first time. The validator is new in each call and needs its rules
  // again.
  static bool registered = [] {
    RegisterAllTypes(TypeRegistry::Current());
    return true;
  }();
  (void)registered;
  ContentValidator validator(TypeRegistry::Current());
  RegisterAllContentRules(validator);
  std::vector<std::string> lines;
  for (const ContentError& e : validator.Check(root)) lines.push_back(e.ToString());
  return lines;
}

// The game's own content, then broken the ways a careless edit or a hostile download
// breaks it: each is one line of the checker, at the place it is wrong.
TEST(ContentChecksTest, TheCheckerFindsWhatWouldBreakOrLeakAtRunTime) {
  TempDir dir;
  fs::path root = dir.path() / "content", outside = dir.path() / "outside";
  // The faults go into a copy, so the source folder is never changed.
  fs::copy(SourceDir() / "content", root, fs::copy_options::recursive);
  ASSERT_EQ(Check(root), std::vector<std::string>{}) << "the game's content checks clean";

  fs::create_directories(outside);
  // The linked file is a genuine PNG, so the only thing wrong with it is where it lies.
  fs::copy_file(root / "textures/coin.png", outside / "secret.png");
  fs::create_symlink(outside / "secret.png", root / "textures/link.png");
  { std::ofstream(root / "textures/fake.png") << "GIF89a, not a PNG"; }
  // A template that is a link out of the folder: the game would load it from there.
  fs::path someTemplate;
  // Which template is picked does not matter; the last one visited wins. The search comes before
  // the link is made, so it cannot pick the link.
  for (auto& entry : fs::recursive_directory_iterator(root / "templates"))
    if (entry.path().string().ends_with(".template.json")) someTemplate = entry.path();
  ASSERT_FALSE(someTemplate.empty());
  fs::copy_file(someTemplate, outside / "t.template.json");
  fs::create_symlink(outside / "t.template.json", root / "templates/Linked.template.json");

  json main = Read(root / "scenes/Main.scene.json");
  // These point into main, so only the string values may be changed while they are in use; adding
  // or removing entries could leave them dangling.
  std::vector<json*> textures;
  // A std::function, because the search calls itself for nested objects and arrays. Only text
  // under the key "texture" is collected.
  std::function<void(json&)> find = [&](json& j) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() == "texture" && it->is_string())
          textures.push_back(&*it);
        else
          find(*it);
    } else if (j.is_array()) {
      for (json& item : j) find(item);
    }
  };
  find(main);
  // Four separate fields are needed, one for each kind of bad path written below.
  ASSERT_GE(textures.size(), 4u);
  *textures[0] = "../outside/secret.png";
  *textures[1] = "textures/missing.png";
  *textures[2] = "textures/fake.png";
  *textures[3] = "textures/link.png";
  Write(root / "scenes/Main.scene.json", main);

  json build = Read(root / "build.json");
  // Lists the main scene again at the end, so the error must name the last index: with 4 entries
  // after the push, /scenes/3.
  build["scenes"].push_back(build["scenes"][0]);
  Write(root / "build.json", build);
  json tuning = Read(root / "data/AllGameData.asset.json");
  tuning["fields"]["VIPMaxHp"] = 0;
  tuning["fields"]["VipSpeed"] = -1;
  Write(root / "data/AllGameData.asset.json", tuning);

  std::vector<std::string> lines = Check(root);
  size_t scenes = build["scenes"].size();
  // Each text must occur in exactly one line: none means a fault was missed, two that it was
  // reported twice.
  for (const std::string& expected : std::vector<std::string>{
           "must stay inside the content folder",
           "texture file 'textures/missing.png' not found",
           "texture 'textures/fake.png' is not a PNG image",
           "texture 'textures/link.png': a symbolic link takes it out of the content folder",
           "templates/Linked.template.json: /: a symbolic link takes this path out of the content folder",
           "build.json: /scenes/" + std::to_string(scenes - 1) +
               ": the main scene (build index 0) cannot also be a level",
           "data/AllGameData.asset.json: /fields/VIPMaxHp: VIPMaxHp 0 loses every level at the first hit",
           "data/AllGameData.asset.json: /fields/VipSpeed: VipSpeed -1 never brings the VIP to the finish",
       })
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(expected) != std::string::npos; }),
              1)
        << expected;
  // rfind from position 0 tests for a prefix: a complaint about a texture must name the scene file
  // and the object, not just the image.
  for (const std::string& l : lines)
    if (l.find("texture") != std::string::npos) {
      EXPECT_EQ(l.rfind("scenes/Main.scene.json: /objects/", 0), 0u) << "points at the field: " << l;
    }
}

}  // namespace
