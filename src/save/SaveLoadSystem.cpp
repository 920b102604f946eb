#include "save/SaveLoadSystem.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

Ref<SaveLoadSystem> SaveLoadSystem::Instance;

void RequestThrottledSave() {
  if (SaveLoadSystem* system = SaveLoadSystem::Instance.Get()) system->Save();
}

void SaveLoadSystem::Awake() {
  if (!Instance) Instance = this;
  std::string text = PlayerPrefs::GetString(DataKey, "");
  data_ = std::make_unique<SaveLoadData>();
  if (std::string other = World::Current().prefs().GetNonStringText(DataKey); text.empty() && !other.empty()) {
    KeepAside(other, "it is not a string", false);
  } else if (!text.empty()) {
    SaveLoadData::ReadResult read = data_->FromJson(text);
    if (!read.complete) {
      if (!read.parsed) data_ = std::make_unique<SaveLoadData>();
      KeepAside(text, read.problem, read.parsed);
    }
  }
  DontDestroyOnLoad(&gameObject());
}

// Keeps the text the player's progress came from under a key of its own; the next
// save writes a sound record beside it.
void SaveLoadSystem::KeepAside(const std::string& text, const std::string& problem, bool keptReadable) {
  std::string aside = DamagedDataKey;
  for (int n = 2; PlayerPrefs::HasKey(aside); ++n) aside = fmt::format("{}.{}", DamagedDataKey, n);
  PlayerPrefs::SetString(aside, text);
  PlayerPrefs::Save();
  Log::Error(fmt::format("the saved record could not be read ({}); kept it under \"{}\" and {}", problem, aside,
                         keptReadable ? "kept the readable values" : "started from defaults"),
             this);
}

void SaveLoadSystem::OnDisable() { timerRunning_ = false; }

void SaveLoadSystem::OnDestroy() {
  if (needSave) SaveData();  // a merged request still waiting must not be lost at exit
  if (diskPending_) WriteToDisk();
}

void SaveLoadSystem::Save() {
  if (delay > 0) {
    needSave = true;
    return;
  }
  SaveData();
}

void SaveLoadSystem::SaveData() {
  if (!data_) return;
  data_->WriteJson(text_);
  PlayerPrefs::SetString(DataKey, text_);
  needSave = false;
  delay = saveDelay;
  // To disk at most once per window, so that a burst of coins costs one durable write;
  // a crash loses at most the last window.
  if (diskDelay_ > 0)
    diskPending_ = true;
  else
    WriteToDisk();
  if (delay > 0 && !timerRunning_ && gameObject().activeInHierarchy()) StartCoroutine(SaveTimer());
}

void SaveLoadSystem::WriteToDisk() {
  PlayerPrefs::Save();  // hands the text to the store's writer thread: never waits for the disk
  diskPending_ = false;
  diskDelay_ = saveDelay;
}

Routine SaveLoadSystem::SaveTimer() {
  timerRunning_ = true;
  while (delay > 0 || diskDelay_ > 0) {
    co_await NextFrame{};
    float dt = Time::deltaTime();
    if (diskDelay_ > 0 && (diskDelay_ -= dt) <= 0) {
      diskDelay_ = 0;
      if (diskPending_) WriteToDisk();  // opens the next disk window
    }
    if (delay > 0 && (delay -= dt) <= 0) {
      delay = 0;
      if (needSave) SaveData();  // opens the next window, which this same loop counts down
    }
  }
  timerRunning_ = false;
}

SaveLoadData& SLS::Data() { return *SaveLoadSystem::Instance->Data(); }
void SLS::Save() { SaveLoadSystem::Instance->SaveData(); }
