/*
 * Plays the game in a world without a window and gathers what happened. Play starts the game, puts
 * a tracker object into the world, then steps the driver until the replay, the level count or the
 * frame limit ends the loop. The tracker works from events: a level's start gives its number, its
 * loading fills a census, the game's start notes the time, and its end joins these into one
 * LevelOutcome. The list it pushes to belongs to the result, and the loop reads its size to know
 * how many levels have ended.
 */
#include "app/PlaySession.h"

#include <algorithm>
#include <optional>

#include "actors/DestructController.h"
#include "actors/FanController.h"
#include "actors/FanTriggerController.h"
#include "actors/RopeController.h"
#include "actors/VIPController.h"
#include "app/AutoPlayer.h"
#include "app/GameStartup.h"
#include "app/HeadlessReport.h"
#include "app/RunRecording.h"
#include "app/StateHash.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "levels/LevelsController.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

namespace {

// Keeps the outcome of every level that ends.
class OutcomeTracker : public Behaviour {
 public:
  // Has to be set before a level ends: LevelEnd pushes through it without a null check.
  std::vector<LevelOutcome>* into = nullptr;
  void Start() override {
    GameC::Instance->OnLevelStart.Subscribe(this, &OutcomeTracker::LevelStart);
    GameC::Instance->OnGameStart.Subscribe(this, &OutcomeTracker::GameStart);
    GameC::Instance->OnLevelEnd.Subscribe(this, &OutcomeTracker::LevelEnd);
    LevelsController::Instance->OnLevelLoaded.Subscribe(this, &OutcomeTracker::Loaded);
  }
  void OnDestroy() override {
    // Either singleton may be gone before this object is, so each is checked before its handlers
    // come off.
    if (GameC* game = GameC::Instance.Get()) {
      game->OnLevelStart.Unsubscribe(this, &OutcomeTracker::LevelStart);
      game->OnGameStart.Unsubscribe(this, &OutcomeTracker::GameStart);
      game->OnLevelEnd.Unsubscribe(this, &OutcomeTracker::LevelEnd);
    }
    if (LevelsController* levels = LevelsController::Instance.Get())
      levels->OnLevelLoaded.Unsubscribe(this, &OutcomeTracker::Loaded);
  }

 private:
  void LevelStart(int n) {
    int count = LevelsController::Instance ? LevelsController::Instance->LevelsCount() : 0;
    // Level numbers may run past the list and wrap around: with 10 levels, number 12 is level 2. A
    // count of 0 skips the modulo, which would divide by zero.
    level_ = count > 0 ? n % count : n;
  }
  void Loaded() {
    // Starting from an empty census keeps a level without a finish from inheriting the length of
    // the level before.
    census_ = {};
    census_.level = level_;
    if (Scene* scene = SceneManager::sceneCount() > 1 ? SceneManager::GetSceneAt(1) : nullptr)
      census_.scene = scene->name();
    if (LevelController* root = LevelController::Instance.Get()) {
      census_.title = root->gameObject().name;
      if (root->Finish) census_.length = root->Finish->position().z;
    }
    for (GameObject* o : World::Current().objects()) {
      if (!o || !o->activeInHierarchy()) continue;
      if (o->GetComponent<FanController>()) ++census_.fans;
      // A trigger counts as a fan too: 3 waiting fans and 2 triggers give fans 5 and triggers 2.
      if (o->GetComponent<FanTriggerController>()) ++census_.triggers, ++census_.fans;
      if (o->GetComponent<DestructController>()) ++census_.props;
      if (o->GetComponent<RopeController>()) ++census_.ropes;
    }
  }
  void GameStart() { startedAt_ = Time::time(); }
  void LevelEnd(bool won) {
    LevelOutcome o = census_;
    // Set again because the census copied the number level_ held at load time, which a later
    // LevelStart may have changed.
    o.level = level_;
    o.won = won;
    LevelController* root = LevelController::Instance.Get();
    // Without a VIP both health values stay 0; health below 0 is reported as 0.
    if (VIPController* vip = root && root->VIP ? root->VIP->GetComponent<VIPController>() : nullptr) {
      o.hp = std::max(vip->hp, 0);
      o.maxHp = vip->maxHp;
    }
    o.seconds = static_cast<float>(Time::time() - startedAt_);
    into->push_back(o);
  }
  int level_ = 0;
  double startedAt_ = 0;
  LevelOutcome census_;
};

}  // namespace

PlayResult Play(World& world, const PlaySettings& s) {
  PlayResult result;
  // Opened before StartGame so that the count at the end takes in errors logged while loading.
  LogCapture log;
  if (!StartGame(world, s.content)) return result;
  result.started = true;
  if (s.startLevel >= 0) SLS::Data().Game.Level.SetValue(s.startLevel);
  // Read back after the optional override, so a run that keeps the saved level still records where
  // it began: saved level 4 with startLevel -1 stores 4.
  int startLevel = SLS::Data().Game.Level.Value();
  ReportGameEvents(world, s.tellStory);
  GameObject* trackerObject = GameObject::Create("Level outcomes");
  DontDestroyOnLoad(trackerObject);
  trackerObject->AddComponent<OutcomeTracker>()->into = &result.levels;
  if (s.autoplay) AutoPlayer::Create(world);
  if (s.tapAt >= 0) ScheduleTouch(world, s.tapAt);

  std::optional<RunRecorder> recorder;
  if (s.record) recorder.emplace(world, *s.record);
  std::optional<RunReplayer> replayer;
  if (s.replay) replayer.emplace(world, *s.replay);

  HeadlessDriver driver(world, s.dt);
  // A run waiting for levels to end gives each one at most three minutes.
  uint64_t maxFrames = s.maxFrames;
  // The limit is one budget for the whole run: 2 levels at 1/60 s share about 21600 frames. A
  // levelsToPlay of 0 counts as 1, so a run with neither limit still ends; a replay stops by its
  // own length instead.
  if (maxFrames == 0 && !replayer) maxFrames = static_cast<uint64_t>((std::max(s.levelsToPlay, 1) * 180.0) / s.dt);
  for (;;) {
    if (replayer) {
      // Asked before the step, so a recording of 0 frames plays none.
      if (replayer->Done()) break;
      replayer->BeforeFrame();
    }
    driver.Step();
    if (replayer) replayer->AfterFrame();
    if (s.levelsToPlay > 0 && static_cast<int>(result.levels.size()) >= s.levelsToPlay) break;
    if (maxFrames > 0 && world.clock().frameCount >= maxFrames) break;
  }
  // Takes the recorder's hooks off the world before the rest of the recording is filled in.
  recorder.reset();
  result.frames = world.clock().frameCount;
  result.hash = StateHash(world);
  if (replayer) result.divergedAt = replayer->divergedAt();
  if (s.record) {
    s.record->seed = world.options().seed;
    s.record->dt = s.dt;
    // Play does not size the world's screen itself, so a caller with its own world has to create
    // it with these same values.
    s.record->width = s.width;
    s.record->height = s.height;
    s.record->startLevel = startLevel;
    s.record->frames = result.frames;
    s.record->finalHash = result.hash;
  }
  result.errors = log.Count(LogLevel::Error);
  return result;
}

PlayResult PlayInNewWorld(const PlaySettings& settings, uint64_t seed, const std::filesystem::path& dataDir) {
  WorldOptions options;
  options.seed = seed;
  options.dataDir = dataDir;
  options.screenWidth = settings.width;
  options.screenHeight = settings.height;
  World world(options);
  return Play(world, settings);
}
