#include <algorithm>
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;
// Outlives every world, which still sends calls when it ends after a test.
Journal j;

// Records every engine call it receives into the journal.
class Recorder : public Behaviour {
 public:
  explicit Recorder(Journal* journal, std::string id = "R") : journal_(journal), id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* call) { journal_->push_back(id_ + "." + call); }
  std::vector<std::string>* journal_;
  std::string id_;
};

// Counts the instances alive, to see when the memory of destroyed ones goes.
class Counted : public Component {
 public:
  Counted() { ++alive; }
  ~Counted() override { --alive; }
  static inline int alive = 0;
};

// Makes objects every frame, more than a quiet frame holds.
class Busy : public Behaviour {
 public:
  void Update() override {
    for (int i = 0; i < 40; ++i) GameObject::Create("spark");
  }
};

// Counts the calls that make its room ahead.
class Reserver : public WorldService {
 public:
  explicit Reserver(World& /*world*/) {}
  void ReserveAhead() override { ++calls; }
  int calls = 0;
};

class LifecycleTest : public EngineTest {
 protected:
  LifecycleTest() { j.clear(); }
};

TEST_F(LifecycleTest, CreationRunsAwakeAndOnEnableAtOnceAndStartOnTheFirstFrame) {
  GameObject::Create("a")->AddComponent<Recorder>(&j);
  EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable"}));
  Step();
  EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
  j.clear();
  Step();
  EXPECT_EQ(j, (Journal{"R.Update", "R.LateUpdate"}));
}

// Two physics steps per frame (30 fps): what the first step creates must be set up before
// the second, or a contact in that step meets an object whose Start has not run.
TEST_F(LifecycleTest, AnObjectCreatedInAPhysicsStepStartsBeforeTheNextStep) {
  struct Stepper : Recorder {
    using Recorder::Recorder;
    void FixedUpdate() override { j.push_back("R.FixedUpdate"); }
  };
  struct Maker : Behaviour {
    bool made = false;
    void FixedUpdate() override {
      j.push_back("M.FixedUpdate");
      if (made) return;
      made = true;
      GameObject::Create("new")->AddComponent<Stepper>(&j);
    }
  };
  driver().setDt(1.0f / 30.0f);
  GameObject::Create("maker")->AddComponent<Maker>();
  Step();
  EXPECT_EQ(j, (Journal{"M.FixedUpdate", "R.Awake", "R.OnEnable", "R.Start", "M.FixedUpdate", "R.FixedUpdate",
                        "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameWithOnDisableThenOnDestroy) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>(&j);
  Ref<GameObject> ref(go);
  Step();
  j.clear();
  Destroy(go);
  EXPECT_TRUE(ref) << "still alive until the frame ends";
  Step();
  EXPECT_EQ(j, (Journal{"R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndDestroyImmediateActsAtOnce) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->transform().SetParent(&parent->transform());
  parent->AddComponent<Recorder>(&j, "P");
  child->AddComponent<Recorder>(&j, "C");
  Ref<GameObject> childRef(child);
  j.clear();
  DestroyImmediate(parent);
  EXPECT_EQ(j, (Journal{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_FALSE(childRef);
  Step();  // the loop copes with the freed slots
}

TEST_F(LifecycleTest, AHugeHierarchyDiesAtOnceAndItsMemoryGoesOverTheNextFrames) {
  auto* root = GameObject::Create("street");
  std::vector<Ref<GameObject>> parts;
  for (int i = 0; i < 1000; ++i) {
    auto* part = GameObject::Create("part");
    part->transform().SetParent(&root->transform());
    part->AddComponent<Counted>();
    parts.emplace_back(part);
  }
  root->AddComponent<Recorder>(&j, "S");
  j.clear();
  Destroy(root);
  Step();
  // Dead to the game in the frame it was destroyed...
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(Journal(j.end() - 2, j.end()), (Journal{"S.OnDisable", "S.OnDestroy"}));
  EXPECT_TRUE(std::none_of(parts.begin(), parts.end(), [](const Ref<GameObject>& p) { return bool(p); }));
  EXPECT_EQ(GameObject::Find("part"), nullptr);
  // ...and freed a slice per frame: a few at most in that busy frame, not all in the next.
  EXPECT_GT(Counted::alive, 950);
  const int waiting = Counted::alive;
  Step();
  EXPECT_GT(Counted::alive, 0);
  EXPECT_LT(Counted::alive, waiting - 50);
  Step(16);
  EXPECT_EQ(Counted::alive, 0);

  // Frames that all stay busy still free a level, a few objects a frame.
  auto* again = GameObject::Create("street");
  for (int i = 0; i < 1000; ++i) {
    auto* part = GameObject::Create("part");
    part->transform().SetParent(&again->transform());
    part->AddComponent<Counted>();
  }
  GameObject::Create("fireworks")->AddComponent<Busy>();
  Destroy(again);
  Step(100);
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationBeforeAwake) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>(&j);
  Step();
  EXPECT_TRUE(j.empty());
  go->SetActive(true);
  EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable"}));
  Step();
  go->SetActive(false);
  EXPECT_EQ(j.back(), "R.OnDisable");
  r->setEnabled(false);
  go->SetActive(true);
  EXPECT_EQ(j.back(), "R.OnDisable") << "a disabled behaviour gets no OnEnable";
  r->setEnabled(true);
  EXPECT_EQ(j.back(), "R.OnEnable");
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndDisabledBehavioursStartLater) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->transform().SetParent(&parent->transform());
  auto* r = child->AddComponent<Recorder>(&j);
  r->setEnabled(false);
  Step(2);
  EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable", "R.OnDisable"})) << "no Start while disabled";
  j.clear();
  r->setEnabled(true);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Step();
  EXPECT_EQ(j, (Journal{"R.OnEnable", "R.OnDisable"}));
  j.clear();
  parent->SetActive(true);
  Step();
  EXPECT_EQ(j, (Journal{"R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, AnErrorInOneBehaviourIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject::Create("bad")->AddComponent<Thrower>();
  GameObject::Create("good")->AddComponent<Recorder>(&j);
  LogCapture log;
  Step();
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_TRUE(log.Contains("Update"));
  EXPECT_NE(std::find(j.begin(), j.end(), "R.Update"), j.end());
}

TEST_F(LifecycleTest, AnEmptyRefIsACheckedErrorNamingTheCaller) {
  struct Holder : Behaviour {
    Ref<Transform> target;
    void Update() override { target->setPosition({1, 2, 3}); }
  };
  auto* victim = GameObject::Create("victim");
  auto* holder = GameObject::Create("holder")->AddComponent<Holder>();
  holder->target = &victim->transform();
  Destroy(victim);
  Step();
  LogCapture log;
  Step();
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("empty reference to engine::Transform"));
  EXPECT_TRUE(log.Contains("Holder"));
}

TEST_F(LifecycleTest, FindsByTagAndComponentsThroughTheHierarchy) {
  struct Marker : Behaviour {};
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid");
  auto* leaf = GameObject::Create("leaf");
  mid->transform().SetParent(&root->transform());
  leaf->transform().SetParent(&mid->transform());
  root->AddComponent<Marker>();
  leaf->AddComponent<Marker>();
  leaf->tag = "Fan";
  EXPECT_EQ(GameObject::FindWithTag("Fan"), leaf);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), leaf->GetComponent<Marker>());
  EXPECT_EQ(mid->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
  mid->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Fan"), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesUnloadingItsScene) {
  Scene& level = world().CreateScene("level");
  auto* keep = GameObject::Create("keep", &level);
  auto* lose = GameObject::Create("lose", &level);
  DontDestroyOnLoad(keep);
  Ref<GameObject> keepRef(keep), loseRef(lose);
  world().UnloadScene(level);
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(loseRef);
  EXPECT_EQ(keep->scene(), &world().PersistentScene());
}

TEST_F(LifecycleTest, RoomMadeAheadWaitsForFramesNotBusyWithObjects) {
  Reserver& reserver = world().Service<Reserver>();
  GameObject* fireworks = GameObject::Create("fireworks");
  fireworks->AddComponent<Busy>();
  world().ReserveAhead();
  Step(30);
  EXPECT_EQ(reserver.calls, 0) << "not on top of objects coming and going";
  fireworks->SetActive(false);
  Step(60);
  EXPECT_EQ(reserver.calls, 1);
  EXPECT_FALSE(world().ReservingAhead());
}

// What a level's Starts do, frame by frame, and what runs beside them.
struct StartLog {
  std::vector<uint64_t> starts, updates;  // frame of each, in call order
  std::vector<int> order;                 // who started, in call order
  std::vector<uint64_t> other;            // frames of anything else of game code
};
StartLog starts;

class LevelPiece : public Behaviour {
 public:
  LevelPiece(int id, int makes) : id_(id), makes_(makes) {}
  void Start() override {
    starts.starts.push_back(Time::frameCount());
    starts.order.push_back(id_);
    for (int i = 0; i < makes_; ++i) GameObject::Create("part");
  }
  void Update() override { starts.updates.push_back(Time::frameCount()); }
  void FixedUpdate() override { starts.other.push_back(Time::frameCount()); }
  void LateUpdate() override { starts.other.push_back(Time::frameCount()); }

 private:
  int id_, makes_;
};

Routine EveryFrame() {
  for (;;) {
    starts.other.push_back(Time::frameCount());
    co_await NextFrame{};
  }
}

// Lives through the level's start: its Update notes the frame and what key went down.
class Watcher : public Behaviour {
 public:
  void Start() override { StartCoroutine(EveryFrame()); }
  void Update() override {
    starts.other.push_back(Time::frameCount());
    if (Input::GetKeyDown(Key::Space)) spaceAt = Time::frameCount();
  }
  uint64_t spaceAt = 0;
};

TEST_F(LifecycleTest, ALevelsStartsSpreadOverFramesWithNoOtherGameCodeBesideThem) {
  starts = {};
  Watcher* watcher = GameObject::Create("watcher")->AddComponent<Watcher>();
  Step();
  // A few Starts go in the next frame as ever.
  for (int i = 0; i < 8; ++i) GameObject::Create("small")->AddComponent<LevelPiece>(-1, 0);
  world().StartInSlices();
  EXPECT_FALSE(world().StartingInSlices());
  Step();
  ASSERT_EQ(starts.starts.size(), 8u);
  // A level: 300 pieces, every tenth making 20 objects in its Start.
  starts = {};
  constexpr int kPieces = 300;
  for (int i = 0; i < kPieces; ++i) GameObject::Create("piece")->AddComponent<LevelPiece>(i, i % 10 ? 0 : 20);
  world().StartInSlices();
  ASSERT_TRUE(world().StartingInSlices());
  const double time = world().clock().time;
  const uint64_t first = world().clock().frameCount + 1;
  driver().KeyDown(Key::Space);
  int held = 0;
  while (world().StartingInSlices() && held < 50) {
    Step();
    ++held;
  }
  ASSERT_FALSE(world().StartingInSlices());
  // Over several frames, each within its budget, in the order they came.
  EXPECT_GT(held, 2);
  ASSERT_EQ(starts.starts.size(), static_cast<size_t>(kPieces));
  for (uint64_t frame = first; frame < first + static_cast<uint64_t>(held); ++frame) {
    const size_t n = std::count(starts.starts.begin(), starts.starts.end(), frame);
    EXPECT_GT(n, 0u) << "frame " << frame;
    EXPECT_LE(n, World::kStartWorkPerFrame) << "frame " << frame;
  }
  EXPECT_TRUE(std::is_sorted(starts.order.begin(), starts.order.end()));
  // Nothing else ran, the clock stood, and the key waited.
  EXPECT_TRUE(starts.other.empty());
  EXPECT_TRUE(starts.updates.empty());
  EXPECT_EQ(world().clock().time, time);
  EXPECT_EQ(watcher->spaceAt, 0u);
  // The next frame runs all of it, the level's Updates together, and sees the key.
  Step();
  const uint64_t after = world().clock().frameCount;
  EXPECT_EQ(starts.updates.size(), static_cast<size_t>(kPieces + 8));  // with the small ones from before
  EXPECT_EQ(std::count(starts.updates.begin(), starts.updates.end(), after), kPieces + 8);
  EXPECT_EQ(watcher->spaceAt, after);
  EXPECT_GT(world().clock().time, time);
  EXPECT_FALSE(starts.other.empty());
}

TEST_F(LifecycleTest, ALevelIsSwitchedOffRootAfterRootWhileItsWorkLasts) {
  Scene& level = world().CreateScene("Level");
  world().setActiveScene(level);
  std::vector<GameObject*> roots;
  for (int r = 0; r < 5; ++r) {
    roots.push_back(GameObject::Create("root"));
    for (int c = 0; c < 3; ++c) GameObject::Create("part")->transform().SetParent(&roots.back()->transform());
  }
  roots[2]->AddComponent<Recorder>(&j);
  Step();
  auto on = [&] { return std::count_if(roots.begin(), roots.end(), [](GameObject* g) { return g->activeSelf(); }); };
  j.clear();
  size_t work = 8;  // two roots of four objects
  EXPECT_FALSE(world().SwitchOffScene(level, work));
  EXPECT_EQ(on(), 3);
  EXPECT_EQ(work, 0u);
  work = 1;  // a root bigger than what is left goes child after child
  EXPECT_FALSE(world().SwitchOffScene(level, work));
  EXPECT_EQ(on(), 3);
  const auto& parts = roots[2]->transform().children();
  EXPECT_FALSE(parts[0]->gameObject().activeSelf());
  EXPECT_TRUE(parts[1]->gameObject().activeInHierarchy());
  EXPECT_TRUE(j.empty());
  work = 100;
  EXPECT_TRUE(world().SwitchOffScene(level, work));
  EXPECT_EQ(on(), 0);
  EXPECT_EQ(work, 88u);
  EXPECT_EQ(j, (Journal{"R.OnDisable"}));  // once, and not destroyed
}

TEST_F(LifecycleTest, GameCodeHeldForAScenesWorkWaitsWithTheClockStopped) {
  GameObject::Create("a")->AddComponent<Recorder>(&j);
  Step();
  j.clear();
  const double time = world().clock().time;
  world().HoldGameCode(true);
  Step(3);
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(world().clock().time, time);
  world().HoldGameCode(false);
  Step();
  EXPECT_EQ(j, (Journal{"R.Update", "R.LateUpdate"}));
  EXPECT_GT(world().clock().time, time);
}

}  // namespace
