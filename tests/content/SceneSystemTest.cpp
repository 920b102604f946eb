#include <gtest/gtest.h>

#include <set>

#include "ContentTest.h"
#include "engine/assets/HierarchyDump.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSystem.h"

using namespace engine;
using content_test::Lifecycle;

namespace {

class Host : public Behaviour {};

// What a loading routine saw, frame by frame.
struct Trace {
  uint64_t asked = 0, resumed = 0, ready = 0;
  bool startedWhenResumed = false;
  bool succeeded = false;
};

uint64_t Frame() { return World::Current().clock().frameCount; }

Routine LoadAndWait(int buildIndex, Trace& trace) {
  trace.asked = Frame();
  std::shared_ptr<SceneOperation> op = SceneManager::LoadSceneAsync(buildIndex, LoadSceneMode::Additive);
  co_await op;
  trace.resumed = Frame();
  trace.succeeded = op->succeeded;
  trace.startedWhenResumed =
      Lifecycle::FrameOf(BuildList::SceneName(SceneSystem::Current().buildList().scenes[buildIndex]), "Start") >= 0;
  co_await NextFrame{};
  trace.ready = Frame();
}

// Unloads every scene from position `from` on, one after another, then loads `buildIndex`.
Routine ReplaceLevels(int from, int buildIndex, Trace& trace) {
  while (SceneManager::sceneCount() > from) co_await SceneManager::UnloadSceneAsync(*SceneManager::GetSceneAt(from));
  co_await LoadAndWait(buildIndex, trace);
}

class SceneSystemTest : public ContentTest {
 protected:
  SceneSystemTest() {
    SceneSystem::Current().ReloadBuildList();
    main_ = SceneManager::LoadScene(0, LoadSceneMode::Single);
    host_ = GameObject::Create("Host")->AddComponent<Host>();
    Step();
  }
  Scene* main_ = nullptr;
  Host* host_ = nullptr;
};

TEST_F(SceneSystemTest, TheBuildListNumbersTheScenes) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  ASSERT_NE(main_, nullptr);
  EXPECT_EQ(main_->name(), "Main");
  EXPECT_EQ(main_->buildIndex(), 0);
  EXPECT_EQ(SceneManager::sceneCount(), 1);  // the world's first, empty scene went with the single load
  EXPECT_EQ(SceneManager::GetSceneAt(0), main_);
  EXPECT_EQ(&SceneManager::GetActiveScene(), main_);
  EXPECT_EQ(host_->gameObject().scene(), main_);
  EXPECT_EQ(LayerMask::NameToLayer("Actors"), 9);  // from build.json
}

TEST_F(SceneSystemTest, AnAdditiveLoadCompletesAtAFrameBoundaryAndObjectsStartTheFrameAfter) {
  Trace trace;
  host_->StartCoroutine(LoadAndWait(1, trace));
  EXPECT_EQ(SceneManager::sceneCount(), 1);  // nothing happens inside the request
  ASSERT_TRUE(driver().StepUntil([&] { return trace.ready != 0; }, 10));

  const long long awake = Lifecycle::FrameOf("Level1", "Awake");
  EXPECT_EQ(awake, static_cast<long long>(trace.asked + 1));  // the next frame's scene step
  EXPECT_EQ(Lifecycle::FrameOf("Level1", "Start"), awake + 1);
  EXPECT_EQ(trace.resumed, static_cast<uint64_t>(awake + 1));
  EXPECT_TRUE(trace.startedWhenResumed);  // first frames run before routines resume
  EXPECT_EQ(trace.ready, trace.resumed + 1);
  EXPECT_TRUE(trace.succeeded);

  EXPECT_EQ(SceneManager::sceneCount(), 2);
  Scene* level = SceneManager::GetSceneAt(1);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->buildIndex(), 1);
  EXPECT_EQ(level->name(), "Level1");
  EXPECT_EQ(level->rootCount(), 1);
  EXPECT_EQ(&SceneManager::GetActiveScene(), main_);  // additive loads leave the active scene
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), level);
}

TEST_F(SceneSystemTest, ALoadSpreadOverFramesWakesItsObjectsTogetherAndHoldsBackTheOperationsAfterIt) {
  SceneSystem::Current().setLoadWorkPerFrame(1);
  Lifecycle::Calls().clear();
  const int objectsBefore = LiveSceneObjects();
  Trace level1, level2;
  host_->StartCoroutine(LoadAndWait(1, level1));
  host_->StartCoroutine(LoadAndWait(2, level2));
  int buildingFrames = 0, readingFrames = 0;
  while (Lifecycle::Count("Awake") == 0 && buildingFrames < 20) {
    const int objects = LiveSceneObjects();
    Step();
    ++buildingFrames;
    if (Lifecycle::Count("Awake") > 0) break;
    readingFrames += LiveSceneObjects() == objects;
    // Half made: not a loaded scene yet, and nothing of it found or awake.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(GameObject::Find("VIP"), nullptr);
  }
  EXPECT_GT(buildingFrames, 2);
  EXPECT_GT(LiveSceneObjects(), objectsBefore + 2);  // made, asleep
  // After the last object, the fields of the level's two components with fields and Fan A's
  // overrides, a frame each; the last of them wakes the level.
  EXPECT_EQ(readingFrames, 2);
  ASSERT_TRUE(driver().StepUntil([&] { return level1.ready && level2.ready; }, 40));
  // Every object of a level wakes in the frame its load completes: two frames of Awake calls.
  std::set<uint64_t> awakeFrames;
  for (const auto& call : Lifecycle::Calls())
    if (call.call == "Awake") awakeFrames.insert(call.frame);
  EXPECT_EQ(awakeFrames.size(), 2u);
  EXPECT_EQ(Lifecycle::FrameOf("VIP", "Awake"), Lifecycle::FrameOf("Level1", "Awake"));
  EXPECT_LT(level1.resumed, level2.resumed);  // the second load waited for the first
  EXPECT_EQ(SceneManager::sceneCount(), 3);
  EXPECT_EQ(SceneManager::GetSceneAt(1)->buildIndex(), 1);
  // Read over those frames as at once: values, references to objects made after, overrides.
  auto* probe = GameObject::Find("Level1")->GetComponent<content_test::Probe>();
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->target.Get(), GameObject::Find("VIP"));
  EXPECT_EQ(probe->anchor.Get(), &GameObject::Find("Finish")->transform());
  GameObject* fanA = GameObject::Find("Fan A");
  ASSERT_NE(fanA, nullptr);
  EXPECT_EQ(fanA->tag, "Untagged");
  EXPECT_EQ(fanA->transform().Find("Body")->gameObject().GetComponent<content_test::Probe>()->speed, 7);
}

TEST_F(SceneSystemTest, ATemplateInstanceThatWouldOverrunALoadSliceWaitsForTheNext) {
  SceneSystem::Current().setLoadWorkPerFrame(3);
  ContentErrors errors;
  ASSERT_NE(library().LoadTemplate("templates/Fan.template.json", errors), nullptr);  // as a level before had
  Trace level1;
  host_->StartCoroutine(LoadAndWait(1, level1));
  std::vector<int> made;  // objects made per frame of the load
  for (int frame = 0; frame < 20 && Lifecycle::FrameOf("Level1", "Awake") < 0; ++frame) {
    const int objects = LiveSceneObjects();
    Step();
    if (LiveSceneObjects() != objects) made.push_back(LiveSceneObjects() - objects);
  }
  // Level1, VIP, Finish; Fan A (two objects); Fan B, two more, would make four: it waits for
  // the next slice, with the hidden object after it.
  EXPECT_EQ(made, (std::vector<int>{3, 2, 3}));
  ASSERT_TRUE(driver().StepUntil([&] { return level1.ready != 0; }, 20));
  EXPECT_TRUE(level1.succeeded);
}

TEST_F(SceneSystemTest, ALargeSceneIsSwitchedOffOverFramesAndDestroyedInTheFrameAfter) {
  SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  Step();
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  SceneSystem::Current().setLoadWorkPerFrame(1);  // every scene is large now
  Ref<GameObject> vip = GameObject::Find("VIP");
  ASSERT_TRUE(vip);
  Lifecycle::Calls().clear();
  auto unload = SceneManager::UnloadSceneAsync(1);
  auto load = SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
  Step();
  // Partly switched off as destruction would, nothing destroyed; the load behind it waits.
  EXPECT_FALSE(unload->isDone);
  EXPECT_GT(Lifecycle::Count("OnDisable"), 0);
  EXPECT_EQ(Lifecycle::Count("OnDestroy"), 0);
  EXPECT_EQ(Lifecycle::Count("Awake"), 0);
  ASSERT_TRUE(driver().StepUntil([&] { return !vip || !vip->activeInHierarchy(); }, 10));
  EXPECT_TRUE(vip);  // switched off a frame before it is destroyed
  EXPECT_EQ(GameObject::Find("VIP"), nullptr);
  ASSERT_TRUE(driver().StepUntil([&] { return unload->isDone; }, 10));
  EXPECT_TRUE(unload->succeeded);
  EXPECT_FALSE(vip);
  EXPECT_EQ(Lifecycle::Count("OnDestroy"), 4);
  EXPECT_EQ(Lifecycle::Count("OnDisable"), 4);  // once each
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);
  ASSERT_TRUE(driver().StepUntil([&] { return load->isDone; }, 40));
  EXPECT_TRUE(load->succeeded);
}

TEST_F(SceneSystemTest, ReplacingALevelUnloadsItCompletelyBeforeTheNextLoads) {
  Trace first, second;
  host_->StartCoroutine(LoadAndWait(1, first));
  ASSERT_TRUE(driver().StepUntil([&] { return first.ready != 0; }, 10));
  Ref<GameObject> oldLevel = GameObject::Find("Level1");
  ASSERT_TRUE(oldLevel);

  host_->StartCoroutine(ReplaceLevels(1, 2, second));
  ASSERT_TRUE(driver().StepUntil([&] { return second.ready != 0; }, 20));
  EXPECT_FALSE(oldLevel);
  EXPECT_LT(Lifecycle::FrameOf("Level1", "OnDestroy"), Lifecycle::FrameOf("Level2", "Awake"));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1)->buildIndex(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(0), main_);
  EXPECT_EQ(GameObject::Find("Level2 Fan")->scene(), SceneManager::GetSceneAt(1));
}

TEST_F(SceneSystemTest, OperationsAskedTogetherCompleteInOrderInOneFrame) {
  SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  Step();
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  Lifecycle::Calls().clear();

  auto unload = SceneManager::UnloadSceneAsync(*SceneManager::GetSceneAt(1));
  auto load = SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
  ASSERT_TRUE(unload && load);
  EXPECT_FALSE(unload->isDone);
  Step();
  EXPECT_TRUE(unload->isDone && load->isDone);
  EXPECT_TRUE(unload->succeeded && load->succeeded);
  // The old level is gone before anything of the new one wakes.
  long long lastDestroy = -1, firstAwake = -1;
  const auto& calls = Lifecycle::Calls();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].call == "OnDestroy") lastDestroy = static_cast<long long>(i);
    if (calls[i].call == "Awake" && firstAwake < 0) firstAwake = static_cast<long long>(i);
  }
  EXPECT_EQ(Lifecycle::Count("OnDestroy"), 4);
  EXPECT_EQ(Lifecycle::Count("Awake"), 2);  // Level2 and its fan
  EXPECT_LT(lastDestroy, firstAwake);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneSystemTest, UnloadingByBuildIndexDestroysTheScenesObjects) {
  SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  Step();
  Ref<GameObject> vip = GameObject::Find("VIP");
  ASSERT_TRUE(vip);
  auto op = SceneManager::UnloadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(vip);  // until the frame's scene step
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(vip);
  EXPECT_EQ(Lifecycle::Count("OnDestroy"), 4);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);
}

TEST_F(SceneSystemTest, TheActiveSceneReceivesNewObjects) {
  SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  Step();
  Scene* level = SceneManager::GetSceneAt(1);
  ASSERT_TRUE(SceneManager::SetActiveScene(*level));
  GameObject* made = GameObject::Create("Made at run time");
  EXPECT_EQ(made->scene(), level);
  Ref<GameObject> madeRef = made;
  SceneManager::UnloadSceneAsync(*level);
  Step();
  EXPECT_FALSE(madeRef);  // it went with its scene
  EXPECT_EQ(&SceneManager::GetActiveScene(), main_);
}

TEST_F(SceneSystemTest, PersistentObjectsOutliveSingleLoadsAndAreNotCounted) {
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> keep = keeper;
  Ref<GameObject> hostObject = &host_->gameObject();
  SceneManager::LoadSceneAsync(2, LoadSceneMode::Single);
  Step();
  EXPECT_TRUE(keep);
  EXPECT_FALSE(hostObject);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetSceneAt(0)->buildIndex(), 2);
  EXPECT_EQ(&SceneManager::GetActiveScene(), SceneManager::GetSceneAt(0));
}

TEST_F(SceneSystemTest, RequestsThatCannotBeMetAreRefusedWithALogLine) {
  LogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync(3, LoadSceneMode::Additive), nullptr);
  EXPECT_EQ(SceneManager::LoadSceneAsync(-1, LoadSceneMode::Additive), nullptr);
  EXPECT_EQ(SceneManager::UnloadSceneAsync(*main_), nullptr);  // the last loaded scene
  EXPECT_EQ(SceneManager::UnloadSceneAsync(2), nullptr);       // not loaded
  EXPECT_EQ(SceneManager::GetSceneAt(1), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
  Step();
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

class BrokenSceneTest : public SceneSystemTest, public testing::WithParamInterface<size_t> {};

TEST_P(BrokenSceneTest, ABrokenSceneIsRefusedAndTheGameGoesOn) {
  library().SetRoot(FixturesDir() / "validator");
  SceneSystem::Current().ReloadBuildList();
  SceneSystem::Current().setLoadWorkPerFrame(GetParam());
  const int objectsBefore = LiveSceneObjects();
  LogCapture log;
  Trace missing, broken;
  host_->StartCoroutine(LoadAndWait(2, missing));
  host_->StartCoroutine(LoadAndWait(3, broken));
  ASSERT_TRUE(driver().StepUntil([&] { return missing.ready && broken.ready; }, 10));
  EXPECT_FALSE(missing.succeeded);
  EXPECT_FALSE(broken.succeeded);
  EXPECT_TRUE(log.Contains("scenes/Missing.scene.json: /: file not found"));
  EXPECT_TRUE(log.Contains("scenes/Extra.scene.json: /objects/0/components/0/fields/speeed: unknown field"));
  EXPECT_TRUE(log.Contains("was refused"));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("Extra"), nullptr);
  EXPECT_TRUE(host_->isActiveAndEnabled());
  EXPECT_EQ(LiveSceneObjects(), objectsBefore);  // nothing of the refused files stays
}

// Built in one frame, or an object a frame.
INSTANTIATE_TEST_SUITE_P(Slices, BrokenSceneTest, testing::Values(SceneSystem::kLoadWorkPerFrame, 1));

}  // namespace

namespace {

// Scene files read ahead on a thread of their own (run under the thread sanitizer too).
class ScenePrefetchTest : public ContentTest {
 protected:
  // The dump without the run's object ids (references keep their place, not their number).
  static Json WithoutIds(Json dump) {
    if (dump.is_object()) {
      dump.erase("id");
      if (dump.contains("ref")) return "ref";
    }
    if (dump.is_structured())
      for (auto& value : dump) value = WithoutIds(value);
    return dump;
  }
  Json Dump(const HierarchyLoad& load) { return WithoutIds(DumpHierarchy(*load.roots[0].Get(), library().registry())); }
};

TEST_F(ScenePrefetchTest, APrefetchedSceneLoadsAsAFileReadInItsFrame) {
  library().SetRoot(FixturesDir());  // nothing kept parsed
  HierarchyLoad direct = LoadFixture("scenes/Level1.scene.json", false);
  ASSERT_TRUE(direct.ok);
  Json expected = Dump(direct);
  library().SetRoot(FixturesDir());
  library().PrefetchScene("scenes/Level1.scene.json");
  library().PrefetchScene("scenes/Level1.scene.json");  // on its way already
  HierarchyLoad prefetched = LoadFixture("scenes/Level1.scene.json", false);
  ASSERT_TRUE(prefetched.ok);
  EXPECT_EQ(Dump(prefetched), expected);
}

TEST_F(ScenePrefetchTest, AFileThatCannotBeReadIsReportedByTheLoadThatWantsIt) {
  library().PrefetchScene("scenes/Nowhere.scene.json");
  library().PrefetchScene("../outside.scene.json");  // not a content path: the load says so
  for (const char* path : {"scenes/Nowhere.scene.json", "../outside.scene.json"}) {
    Scene& scene = world().CreateScene(path);
    HierarchyLoad load = library().LoadScene(path, scene, false);
    EXPECT_FALSE(load.ok) << path;
    ASSERT_FALSE(load.errors.empty()) << path;
  }
  Scene& scene = world().CreateScene("again");
  HierarchyLoad load = library().LoadScene("scenes/Nowhere.scene.json", scene, false);
  ASSERT_EQ(load.errors.size(), 1u);  // read again, reported again, once
  EXPECT_NE(load.errors[0].ToString().find("file not found"), std::string::npos);
}

}  // namespace
