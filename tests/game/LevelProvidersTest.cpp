/*
 * Tests how levels are chosen and loaded, from the controller that turns the saved level number
 * into a request, through the providers that answer it, to the console that jumps to a typed
 * level. Controller tests swap in a provider built for the case and start loads through GameC. The
 * template provider is called directly with two small templates written to disk. The console tests
 * press the real buttons of the main scene and then compare the save, the loaded scene and the
 * start hint.
 */
#include <fstream>

#include "engine/assets/ContentLibrary.h"
#include "engine/ui/InputField.h"
#include "levels/CustomLevelsProvider.h"
#include "levels/PrefabLevelsProvider.h"
#include "levels/QAConsole.h"
#include "scenario/GameScenario.h"

using namespace engine;

namespace {

// A provider with a fixed number of levels that records what it was asked.
struct CountingProvider : Behaviour, ILevelProvider {
  int count = 3;
  std::vector<int> requests;
  Event<CountingProvider> loaded;
  CallbackListBase<>& OnLevelLoaded() override { return loaded; }
  int LevelsCount() const override { return count; }
  // Reports the load before returning, so a test sees the whole exchange without stepping frames.
  void LoadLevel(int number) override {
    requests.push_back(number);
    loaded.Raise();
  }
  void Reload() override { loaded.Raise(); }
};

// A levels controller with a given provider beside it, fed by the real GameC.
class LevelsControllerTest : public GameScenario {
 protected:
  template <class P>
  P* Replace() {
    // A fresh controller object takes over the role of the main scene's one.
    auto* go = GameObject::Create("levels");
    // Components added to an inactive object do not wake yet, so the controller wakes only when
    // its provider is already beside it.
    go->SetActive(false);
    P* provider = go->AddComponent<P>();
    controller = go->AddComponent<LevelsController>();
    // The old controller has to be gone before the new one wakes, as both claim the same Instance.
    // DestroyImmediate removes it within the call.
    DestroyImmediate(LevelsController::Instance.Get());
    go->SetActive(true);
    return provider;
  }
  LevelsController* controller = nullptr;
};

TEST_F(LevelsControllerTest, LevelNumbersWrapAroundTheProvidersLevels) {
  auto* provider = Replace<CountingProvider>();
  EXPECT_EQ(LevelsController::Instance.Get(), controller);
  Step(3);
  for (int n : {1, 2, 3, 4, 20}) {
    SLS::Data().Game.Level.SetValue(n);
    GameC::Instance->LoadLevel();
  }
  // The leading 0 is the game's own first load during the three steps. The five calls follow as
  // the number modulo 3: 1, 2, 3, 4 and 20 become 1, 2, 0, 1 and 2.
  EXPECT_EQ(provider->requests, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(LevelsControllerTest, WithoutAProviderItWarnsOnceAndNeverReportsALoad) {
  LogCapture log;
  auto* go = GameObject::Create("levels");
  go->SetActive(false);
  auto* lonely = go->AddComponent<LevelsController>();
  go->SetActive(true);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Провайдер не выбран! Так это не работает"));
  EXPECT_EQ(lonely->LevelsCount(), 0);
  struct Counter : Behaviour {
    int starts = 0, loads = 0;
    void LoadingStarted() { ++starts; }
    void Loaded() { ++loads; }
  };
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  lonely->OnLevelLoadingStart.Subscribe(counter, &Counter::LoadingStarted);
  lonely->OnLevelLoaded.Subscribe(counter, &Counter::Loaded);
  Step(3);  // the first level start reaches it as well
  // Cleared so that only the two calls below are counted, not the start made by the game itself.
  counter->starts = counter->loads = 0;
  GameC::Instance->LoadLevel();
  GameC::Instance->LoadLevel();
  Step(5);
  // The start is announced even without a provider, so listeners can see a loading start that no
  // loaded event follows.
  EXPECT_EQ(counter->starts, 2);
  EXPECT_EQ(counter->loads, 0);
}

TEST_F(LevelsControllerTest, TheCustomProviderAnswersEveryRequestAtOnce) {
  Replace<CustomLevelsProvider>();
  Step(3);
  // Drops what was recorded during setup, since the whole list is compared below. The "(new)"
  // labels set these entries apart from the scenario's own.
  events.clear();
  LevelsController::Instance->OnLevelLoadingStart.Subscribe(nullptr, 1, [this] { events.push_back("loading (new)"); });
  LevelsController::Instance->OnLevelLoaded.Subscribe(nullptr, 2, [this] { events.push_back("loaded (new)"); });
  GameC::Instance->LoadLevel();
  EXPECT_EQ(events, (std::vector<std::string>{"start 0", "loading (new)", "loaded (new)"}));
}

// The template provider, with two level templates written for the test.
class PrefabProviderTest : public GameScenario {
 protected:
  PrefabProviderTest() {
    namespace fs = std::filesystem;
    // The templates go into the library's own root, because the provider names them by relative
    // path.
    fs::path root = ContentLibrary::Current().root();
    for (int i = 0; i < 2; ++i) {
      std::ofstream(root / ("level" + std::to_string(i) + ".template.json"))
          << R"({"root": {"name": "PrefabLevel)" << i << R"(",
        "components": [{"type": "LevelController", "fields": {"Guard": {"ref": "g", "component": "Transform"}}}],
        "children": [{"id": "g", "name": "Guard"}]}})";
    }
    auto* go = GameObject::Create("prefabs");
    go->SetActive(false);
    provider = go->AddComponent<PrefabLevelsProvider>();
    provider->levels = {TemplateRef("level0.template.json"), TemplateRef("level1.template.json")};
    for (auto& t : provider->levels) {
      ContentErrors errors;
      // The provider is put together in code, so its prototypes are loaded by hand, before the
      // object is activated. Each content error becomes a test failure with its own text.
      t.prototype = ContentLibrary::Current().LoadTemplate(t.path, errors);
      for (auto& e : errors) ADD_FAILURE() << e.ToString();
    }
    go->SetActive(true);
  }
  PrefabLevelsProvider* provider;
  int Loads() {
    int n = 0;
    // A prefix test, so the "(Clone)" ending does not matter and the child named Guard is not
    // counted. Empty slots in the object list are skipped.
    for (auto* o : world().objects()) n += o && o->name.rfind("PrefabLevel", 0) == 0 && o->activeInHierarchy();
    return n;
  }
};

TEST_F(PrefabProviderTest, LoadsWithinTheCallAndAReplacedLevelNeverBlocksItsSuccessor) {
  int raised = 0;
  provider->OnLevelLoaded().Subscribe(nullptr, 1, [&] { ++raised; });
  provider->Reload();  // before any load: the first template
  EXPECT_EQ(raised, 1);
  ASSERT_TRUE(LevelController::Instance);
  EXPECT_EQ(LevelController::Instance->gameObject().name, "PrefabLevel0(Clone)");
  provider->LoadLevel(1);
  EXPECT_EQ(raised, 2);
  // Counted without a step in between: a removal put off to the end of the frame would give 2
  // here.
  EXPECT_EQ(Loads(), 1) << "the old level went at once";
  EXPECT_EQ(LevelController::Instance->gameObject().name, "PrefabLevel1(Clone)");
  provider->Reload();
  Step();
  EXPECT_EQ(Loads(), 1);
  ASSERT_TRUE(LevelController::Instance) << "the new root did not find the old one alive";
  EXPECT_EQ(LevelController::Instance->gameObject().name, "PrefabLevel1(Clone)");
}

// The QA console on the main scene (shown for the test).
class QAConsoleTest : public GameScenario {
 protected:
  QAConsoleTest() {
    Step(2);
    EXPECT_TRUE(StepUntilLoaded());
    for (GameObject* root : SceneManager::GetSceneAt(0)->GetRootGameObjects())
      for (QAConsole* qa : root->GetComponentsInChildren<QAConsole>(true)) console = qa;
    console->gameObject().SetActive(true);
    Step();
  }
  // Looks through inactive children too, because the load button sits in a panel that may be
  // closed.
  Button& Find(const char* name) {
    for (Button* b : console->gameObject().GetComponentsInChildren<Button>(true))
      if (b->gameObject().name == name) return *b;
    throw std::runtime_error(name);
  }
  // Opens the panel, fills in the text and presses load, in the order a tester would. The text is
  // set directly, without key events.
  void Type(const std::string& text) {
    Find("QAButton").Press();
    console->GetComponentsInChildren<InputField>(true).at(0)->setText(text);
    Find("LoadButton").Press();
  }
  QAConsole* console = nullptr;
};

TEST_F(QAConsoleTest, ATypedNumberIsTheSavedLevelThatALaterRestartReloads) {
  struct Case {
    const char* typed;
    int level;
    const char* scene;
  };
  // Text that is not wholly a number counts as 0, so "7x" does not become 7, while spaces around a
  // number are ignored. Level 4 shows TestLevel2 because the numbers wrap around three levels: 4
  // modulo 3 is 1, the second one.
  for (Case c : {Case{"2", 2, "TestLevel3"}, Case{"7x", 0, "TestLevel1"}, Case{" 4 ", 4, "TestLevel2"},
                 Case{"hello", 0, "TestLevel1"}}) {
    events.clear();
    Type(c.typed);
    EXPECT_FALSE(console->GetComponentsInChildren<InputField>(true).at(0)->gameObject().activeInHierarchy())
        << "the panel closed";
    Step(6);
    EXPECT_EQ(SLS::Data().Game.Level.Value(), c.level) << c.typed;
    // The main scene and one level: a third scene would mean that the previous level was never
    // unloaded.
    EXPECT_EQ(SceneManager::sceneCount(), 2) << c.typed;
    EXPECT_EQ(LoadedLevelName(), c.scene) << c.typed;
    EXPECT_TRUE(LevelController::Instance) << "the new root did not find the old one";
    EXPECT_TRUE(events.empty()) << "the console raises none of the level events";
  }
  // The last case left level 0 in the save, and the restart has to load from there.
  GameC::Instance->RestartLevel();
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_EQ(LoadedLevelName(), "TestLevel1") << "level 0 again";
}

TEST_F(QAConsoleTest, AJumpDuringPlayShowsTheStartHintAgainAndWaitsForATouch) {
  GameObject& hint = *MenuUI::Instance->onStartTutorial;
  // Play has to be under way first, so that the hint is hidden and its return can be seen.
  Touch();
  Step(3);
  ASSERT_FALSE(hint.activeSelf()) << "the first touch hid it";
  Type("1");
  Step(6);
  EXPECT_EQ(LoadedLevelName(), "TestLevel2");
  EXPECT_TRUE(hint.activeSelf()) << "the player is told to tap";
  Touch();
  Step(3);
  EXPECT_FALSE(hint.activeSelf()) << "and the touch starts the new level";
}

TEST_F(QAConsoleTest, ANegativeNumberIsRefusedVisiblyAndTheSaveIsUntouched) {
  // Changes the save without loading anything, so TestLevel1 stays on screen. Had the refused
  // number still caused a load of the saved level, TestLevel2 would show up at the end.
  SLS::Data().Game.Level.SetValue(1);
  Type("-3");
  Step(6);
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
  EXPECT_EQ(console->messageText->text, "Level number must be 0 or more");
  EXPECT_TRUE(console->qaPanel->activeSelf()) << "left open to correct it";
  EXPECT_EQ(LoadedLevelName(), "TestLevel1");
}

}  // namespace
