/*
 * Follows and drives a run from inside the world, through behaviours on objects that outlive level
 * loads. The reporter subscribes to the game's events and also polls, each frame, what it compares
 * with the frame before: log entries, sounds and the VIP's health. The scripted behaviours wait
 * for the frame count to equal their own frame, then act once.
 */
#include "app/HeadlessReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "actors/VIPController.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LogWindow.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "levels/LevelsController.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

namespace {

// The time is padded to seven characters so that lines align: 12.5 s prints as "[  12.50 s]".
void Say(const std::string& what) { std::printf("[%7.2f s] %s\n", Time::time(), what.c_str()); }

class GameEventPrinter : public Behaviour {
 public:
  bool quiet = false;
  // GameC and LevelsController must be in place by the time this runs.
  void Start() override {
    GameC::Instance->OnLevelStart.Subscribe(this, &GameEventPrinter::LevelStart);
    GameC::Instance->OnGameStart.Subscribe(this, &GameEventPrinter::GameStart);
    GameC::Instance->OnLevelEnd.Subscribe(this, &GameEventPrinter::LevelEnd);
    LevelsController::Instance->OnLevelLoaded.Subscribe(this, &GameEventPrinter::Loaded);
    GameC::Instance->RemoveUpdates.Subscribe(this, &GameEventPrinter::Finish);
  }
  void Update() override {
    // Mirror the log window's new lines (the analytics reports).
    const LogWindow& window = LogWindow::Current();
    const auto& entries = window.Entries();
    // Dropped plus kept entries give a running total that still grows when old entries fall out.
    // With 10 printed, 4 dropped and 9 kept, the total is 13, so the last 3 entries are new. The
    // minimum below covers more new entries than the window still holds.
    uint64_t written = window.DroppedCount() + entries.size();
    size_t fresh = static_cast<size_t>(std::min<uint64_t>(written - printed_, entries.size()));
    for (size_t i = entries.size() - fresh; i < entries.size(); ++i)
      Tell(fmt::format("{}: {} {}", entries[i].category, entries[i].title, entries[i].detail));
    printed_ = written;
    const auto& recent = Audio::RecentlyPlayed();
    uint64_t started = Audio::PlayedCount();
    // Same scheme as for the log: the total played against the total already reported, limited to
    // the sounds still listed.
    size_t freshSounds = static_cast<size_t>(std::min<uint64_t>(started - sounds_, recent.size()));
    for (size_t i = recent.size() - freshSounds; i < recent.size(); ++i) Tell("sound: " + recent[i]);
    sounds_ = started;
    WatchVip();
  }

 private:
  void LevelStart(int n) {
    punches_ = 0;
    // The event's number counts from 0, so 0 is announced as level 1.
    Tell(fmt::format("level {} starts (saved level number {})", n + 1, n));
  }
  void Loaded() {
    // The level is looked for at scene index 1, beside the scene at index 0.
    Scene* level = SceneManager::sceneCount() > 1 ? SceneManager::GetSceneAt(1) : nullptr;
    Tell(fmt::format("level loaded: {}", level ? level->name() : "(none)"));
    // OnPunch belongs to the level's own controller, so it is subscribed to on each load and not
    // in Start.
    if (LevelController* root = LevelController::Instance.Get())
      root->OnPunch.Subscribe(this, &GameEventPrinter::Punch);
  }
  void Punch() {
    ++punches_;
    Tell(fmt::format("punch {}{}", punches_, GameC::Instance->OnMutiply ? " (multiplier)" : ""));
  }
  void Finish() { Tell("the VIP reached the finish"); }
  void GameStart() { Tell("first touch: the game starts and the camera slides to the VIP"); }
  void LevelEnd(bool won) {
    Tell(fmt::format("level {} with {} coins ({} saved in all)", won ? "won" : "lost", GameC::Instance->CoinsPerLVL,
                     SLS::Data().Game.Coins.Value()));
  }
  // A hit shows on the VIP's health bar.
  void WatchVip() {
    LevelController* root = LevelController::Instance.Get();
    VIPController* vip = root && root->VIP ? root->VIP->GetComponent<VIPController>() : nullptr;
    // A changed VIP, or none, only resets the baseline. Otherwise a new level's VIP starting with
    // less health than the last one had would count as hit.
    if (vip != vip_) {
      vip_ = vip;
      hp_ = vip ? vip->hp : 0;
      return;
    }
    // Health is compared once per frame, so several hits within one frame give one line. Gains are
    // taken over silently.
    if (vip && vip->hp < hp_)
      Tell(fmt::format("the VIP is hit: {} of {} health left", std::max(vip->hp, 0), vip->maxHp));
    if (vip) hp_ = vip->hp;
  }
  void Tell(const std::string& what) const {
    if (!quiet) Say(what);
  }
  uint64_t printed_ = 0;
  uint64_t sounds_ = 0;
  int punches_ = 0;
  const VIPController* vip_ = nullptr;
  int hp_ = 0;
};

class ScriptedTouch : public Behaviour {
 public:
  uint64_t frame = 0;
  void Update() override {
    // Queued input arrives at the start of the next frame.
    Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    // For frame 60 the press is queued in frame 59 and the lift in frame 60, so they arrive in 60
    // and 61.
    if (Time::frameCount() + 1 == frame)
      World::Current().QueueInput({InputEvent::Kind::PointerDown, 0, centre, Key::Unknown, {}});
    if (Time::frameCount() == frame)
      World::Current().QueueInput({InputEvent::Kind::PointerUp, 0, centre, Key::Unknown, {}});
  }
};

// Calls the button's Press directly instead of queueing a touch, so the button's place on the
// screen plays no part.
class ScriptedPress : public Behaviour {
 public:
  std::string target;
  uint64_t frame = 0;
  void Update() override {
    if (Time::frameCount() != frame) return;
    // Objects with the right name but no Button are passed over; the first match ends the search.
    for (GameObject* go : World::Current().objects())
      if (go && go->name == target && go->activeInHierarchy())
        if (auto* button = go->GetComponent<Button>()) {
          button->Press();
          return;
        }
    Log::Warning("--press: no active button on an object named " + target);
  }
};

class ScriptedWin : public Behaviour {
 public:
  uint64_t frame = 0;
  void Update() override {
    // If there is no GameC in that very frame nothing happens, and it is not tried again.
    if (Time::frameCount() == frame && GameC::Instance) GameC::Instance->LevelEnd(true);
  }
};

}  // namespace

void ScheduleWin(World& world, int frame) {
  (void)world;
  GameObject* go = GameObject::Create("Scripted win");
  DontDestroyOnLoad(go);
  // A negative frame turns into a huge unsigned number that the frame count does not reach, so the
  // win never comes.
  go->AddComponent<ScriptedWin>()->frame = static_cast<uint64_t>(frame);
}

void SchedulePress(World& world, const std::string& name, int frame) {
  (void)world;
  GameObject* go = GameObject::Create("Scripted press");
  DontDestroyOnLoad(go);
  // Each call makes its own object, so several presses can be pending side by side.
  auto* press = go->AddComponent<ScriptedPress>();
  press->target = name;
  press->frame = static_cast<uint64_t>(frame);
}

void ScheduleTouch(World& world, int frame) {
  (void)world;
  GameObject* go = GameObject::Create("Scripted touch");
  DontDestroyOnLoad(go);
  go->AddComponent<ScriptedTouch>()->frame = static_cast<uint64_t>(frame);
}

void ReportGameEvents(World& world, bool print) {
  (void)world;
  GameObject* printer = GameObject::Create("Headless report");
  DontDestroyOnLoad(printer);
  printer->AddComponent<GameEventPrinter>()->quiet = !print;
}
