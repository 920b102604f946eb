#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/FrameHook.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class InstanceRecycler;
class Object;
class Prefs;

// An engine service living as long as the world (physics, tweens, scenes, ...).
class WorldService {
 public:
  virtual ~WorldService() = default;
  // Between levels (see World::ReserveAhead): the room the service's lists take mid-play made
  // now, to twice the most they have held (each level is busier than the one before).
  virtual void ReserveAhead() {}
};

struct WorldOptions {
  std::filesystem::path dataDir;  // empty: no preferences file, values kept in memory
  uint64_t seed = 0x5EED;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

struct Clock {
  double time = 0;
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // caps a frame's dt and so the fixed steps per frame
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

class RoutineScheduler;

// The running game: every object, the frame clock, input, services and scenes.
// One world is current at a time; the static facades (Time, Input, Destroy...) use it.
class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // Runs one frame of `dt` unscaled seconds:
  //  1 input, UI routing; 2 fixed steps (FixedUpdate, physics, triggers);
  //  3 Start then Update; 4 routines; 5 tweens; 6 animators; 7 LateUpdate, camera;
  //  8 scene operations; 9 deferred destruction; 10 render.
  void Tick(float dt);
  void QueueInput(InputEvent event);

  Clock& clock() { return clock_; }
  // Whether this frame has so far made, destroyed or started more than kBusyChurn objects: a
  // level's load, unload or first frame is busy, play is not. Work that can wait (freeing a
  // level, copies made ahead) skips such a frame.
  static constexpr size_t kBusyChurn = 32;
  bool busyWithObjects() const { return churn_ > kBusyChurn; }
  const Clock& clock() const { return clock_; }
  const WorldOptions& options() const { return options_; }
  void SetScreenSize(int width, int height);
  Prefs& prefs() { return *prefs_; }

  // Scenes
  Scene& CreateScene(const std::string& name, int buildIndex = -1);
  Scene& activeScene() { return *activeScene_; }
  void setActiveScene(Scene& scene) { activeScene_ = &scene; }
  Scene& PersistentScene();
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // Destroys the scene's objects at once and forgets the scene.
  void UnloadScene(Scene& scene);
  // The first part of a large scene's unload: its objects switched off (OnDisable, their routines
  // stopped) as their destruction would, so that UnloadScene, a frame later, has only to destroy.
  // Root after root (a root larger than what is left, child after child) while `work` (an
  // object each) lasts; true once all are off.
  bool SwitchOffScene(Scene& scene, size_t& work);
  // The scene's objects, counted up to `most`.
  size_t ObjectsIn(const Scene& scene, size_t most) const;
  static size_t ObjectsIn(const GameObject& root);  // it and everything under it

  // A level just woken starts over a few frames (called when a load wakes its objects): while
  // more than kBusyChurn Starts wait, each frame runs Starts up to kStartWorkPerFrame of work (a
  // Start counting one, each object it makes two), then the frame's systems with the clock
  // stopped, and no other game code: no fixed step, Update, LateUpdate or routine, and its input
  // waits for the first frame after. No level object runs beside one that has not started, and
  // the game's time is the same at any frame rate.
  void StartInSlices();
  bool StartingInSlices() const { return startingInSlices_; }
  static constexpr size_t kStartWorkPerFrame = 600;
  // The same hold, without Starts, while a scene operation works over frames (a level switched
  // off a slice a frame): from the next frame until it is released.
  void HoldGameCode(bool hold) { heldForScenes_ = hold; }
  bool GameCodeHeld() const { return startingInSlices_ || heldForScenes_; }

  // Between levels, while a level waits for its first touch: every service's and the block
  // pools' room made ahead (see WorldService::ReserveAhead, BlockPool::TopUp), so that play,
  // even busier than before, takes no memory. Done in the next frames not busy with objects
  // (not in a level's first frame): a service a frame, then kBlocksPerFrame blocks a frame.
  void ReserveAhead();
  bool ReservingAhead() const { return reserving_ != Reserving::No; }
  static constexpr size_t kBlocksPerFrame = 1024;

  // Services are made on first use and live until the world ends.
  template <class T>
  T& Service() {
    if (WorldService* found = FindServiceOf(typeid(T))) return static_cast<T&>(*found);
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    services_.push_back({typeid(T), std::move(service)});
    return ref;
  }
  template <class T>
  T* FindService() {
    return static_cast<T*>(FindServiceOf(typeid(T)));
  }
  // A service's work at its fixed place in the frame (see FrameHook). Hooks of the same
  // kind run in the order added; a hook added while its phase runs runs from the next pass.
  int AddHook(FrameHook hook, std::function<void()> call);
  void RemoveHook(int id);
  // The live hooks, in the order the frame runs them.
  std::vector<FrameHook> HookOrder() const;

  // Objects, in creation order; an entry is null when its object died this frame.
  const std::vector<GameObject*>& objects() const { return objectOrder_; }
  void Destroy(Object* object, float delay);
  void DestroyImmediate(Object* object);
  RoutineScheduler& routines() { return *routines_; }
  // Who keeps destroyed copies for reuse (null: none, every copy is deleted).
  void SetRecycler(InstanceRecycler* recycler) { recycler_ = recycler; }

  // Runs an engine call on a component, logging what it throws instead of passing it on.
  template <class F>
  static void SafeCall(const Component* component, const char* what, F&& call) {
    try {
      call();
    } catch (...) {
      LogCallError(component, what, std::current_exception());
    }
  }
  static void LogCallError(const Component* component, const char* what, const std::exception_ptr& error);

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Component;
  friend class InstanceRecycler;
  void Adopt(std::unique_ptr<GameObject> object);
  void RegisterBehaviour(Behaviour* behaviour);
  void BuildInput();
  void RunHooks(FramePhase phase);
  void RunFixedSteps();
  void RunStartAndUpdate();
  void RunPendingStarts();
  void RunStartSlice();
  static bool SwitchOff(GameObject& object, size_t& work);
  void RunLateUpdate();
  void RunDestruction();
  void DestroyDue();
  void DestroyNow(Object* object);
  void DestroyHierarchy(GameObject* object);
  void DeleteBuried(size_t count);
  static void MarkKept(GameObject& object);
  // The root of the nearest copy that `object` is a part of, if any.
  static GameObject* CopyAbove(const GameObject& object);
  static void MarkDestroyPending(GameObject& object);
  void Compact();
  void CompactPending();
  void Unregister(Behaviour* behaviour);

  // Looked up often (a renderer's OnDisable): the name's address first, which one executable
  // holds once per type, so that the services passed cost no comparison of names.
  WorldService* FindServiceOf(const std::type_info& type) {
    for (auto& s : services_)
      if (s.type.name() == type.name()) return s.service.get();
    for (auto& s : services_)
      if (s.type == type) return s.service.get();
    return nullptr;
  }
  struct ServiceSlot {
    std::type_index type;
    std::unique_ptr<WorldService> service;
  };
  struct Hook {
    int id;
    FrameHook kind;
    std::function<void()> call;
  };
  struct TimedDestroy {
    std::shared_ptr<struct Lifeline> target;
    double when;
  };

  WorldOptions options_;
  Clock clock_;
  World* previous_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  int nextSceneHandle_ = 1;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> objectOrder_;  // creation order, for finds
  std::vector<Behaviour*> behaviours_;    // creation order; null slots until compaction
  std::vector<Behaviour*> pendingStart_;
  std::vector<std::shared_ptr<struct Lifeline>> destroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<Object*> dueDestroys_;  // RunDestruction's list, kept for its capacity
  bool needsCompaction_ = false;
  InstanceRecycler* recycler_ = nullptr;
  std::vector<GameObject*> dying_;                      // DestroyHierarchy's list, kept for its capacity
  std::vector<GameObject*> keptRoots_;                  // DestroyHierarchy's copies to keep
  std::vector<std::unique_ptr<GameObject>> keptNodes_;  // a copy on its way to the recycler
  // Nodes of a large hierarchy destroyed whole (a level unloaded): dead to the game, deleted a
  // slice per frame, children first, so that freeing a level's memory does not land in one frame
  // (and only a few in a frame busy with objects: not on top of the unload, a load or a first frame).
  // A node and its components take about a microsecond to free, cold: 64 a frame empty a level's
  // few thousand within a second of play.
  std::deque<std::unique_ptr<GameObject>> graveyard_;
  static constexpr size_t kDeletedPerFrame = 64, kDeletedPerBusyFrame = 16;

  std::vector<ServiceSlot> services_;
  std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];  // each sorted by kind
  std::vector<Hook> addedHooks_;                                  // take their places when their phase next runs
  int nextHookId_ = 1;
  enum class Reserving : uint8_t { No, Own, Services, Blocks } reserving_ = Reserving::No;
  size_t reservedServices_ = 0;  // in order, one a frame
  void RunReserving();
  void ReserveOwnLists();
  size_t churn_ = 0;
  size_t madeInFrame_ = 0;  // objects made this frame
  bool startingInSlices_ = false;
  bool heldForScenes_ = false;

  friend class Input;
  friend class Screen;
  std::vector<InputEvent> pendingInput_;
  std::vector<InputEvent> frameInput_;
  std::vector<Pointer> pointers_;
  std::string frameText_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool keysUp_[static_cast<int>(Key::Count)] = {};
};

// Frame routine bookkeeping: the runs in start order.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  Coroutine Start(Behaviour& host, const Routine& routine);
  void Stop(const Coroutine& coroutine);
  void StopAll(Behaviour& host);
  // Resumes every run whose wait is over, in start order (frame step 4).
  void ResumeDue();
  size_t RunCount() const { return runs_.size(); }
  void ReserveFor(size_t runs) { runs_.reserve(runs); }
  // Resumes the run now: used by Start and by routines that start routines.
  void Resume(const std::shared_ptr<CoroutineRun>& run);

 private:
  bool WaitOver(const RoutineWait& wait) const;
  void End(CoroutineRun& run);
  World& world_;
  std::vector<std::shared_ptr<CoroutineRun>> runs_;
  bool needsCompaction_ = false;
};

}  // namespace engine
