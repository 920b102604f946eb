#include "save/SaveLoadSystem.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"

using namespace engine;

Ref<SaveLoadSystem> SaveLoadSystem::Instance;

void RequestThrottledSave() {
  if (SaveLoadSystem* system = SaveLoadSystem::Instance.Get()) system->Save();
}

void SaveLoadSystem::Awake() {
  if (!Instance) Instance = this;
  std::string text = PlayerPrefs::GetString(DataKey, "");
  data_ = std::make_unique<SaveLoadData>();
  if (!text.empty()) {
    SaveLoadData::ReadResult read = data_->FromJson(text);
    if (!read.complete) {
      // Keep the text the player's progress came from; the next save writes a sound record.
      std::string aside = DamagedDataKey;
      for (int n = 2; PlayerPrefs::HasKey(aside); ++n) aside = fmt::format("{}.{}", DamagedDataKey, n);
      PlayerPrefs::SetString(aside, text);
      PlayerPrefs::Save();
      if (!read.parsed) data_ = std::make_unique<SaveLoadData>();
      Log::Error(fmt::format("the saved record could not be read ({}); kept it under \"{}\" and {}", read.problem,
                             aside, read.parsed ? "kept the readable values" : "started from defaults"),
                 this);
    }
  }
  DontDestroyOnLoad(&gameObject());
}

void SaveLoadSystem::OnDisable() { timerRunning_ = false; }

void SaveLoadSystem::OnDestroy() {
  if (needSave) SaveData();  // a merged request still waiting must not be lost at exit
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
  PlayerPrefs::SetString(DataKey, data_->ToJson());
  // Flushed to disk with every write (at most once per window), so progress survives a crash.
  PlayerPrefs::Save();
  needSave = false;
  delay = saveDelay;
  if (delay > 0 && !timerRunning_ && gameObject().activeInHierarchy()) StartCoroutine(SaveTimer());
}

Routine SaveLoadSystem::SaveTimer() {
  timerRunning_ = true;
  for (;;) {
    while (delay > 0) {
      co_await NextFrame{};
      delay -= Time::deltaTime();
    }
    delay = 0;
    if (!needSave) break;
    SaveData();  // opens the next window, which this same loop counts down
  }
  timerRunning_ = false;
}

SaveLoadData& SLS::Data() { return *SaveLoadSystem::Instance->Data(); }
void SLS::Save() { SaveLoadSystem::Instance->SaveData(); }
