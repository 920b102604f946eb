#include "analytics/AnalyticsHelper.h"

#include <fmt/format.h>

#include "engine/core/Prefs.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/LogWindow.h"
#include "engine/services/SocialSdk.h"

using namespace engine;

namespace {
constexpr const char* kLevelKey = "AH_GA_Level";
}

void AnalyticsHelper::Write(const char* title, const std::string& detail) {
  LogWindow::Current().Write(title, detail, "Analytics", LogWindow::kGreen);
}

void AnalyticsHelper::Init() {
  AnalyticsSdk::Current().Initialize();
  SocialSdk& social = SocialSdk::Current();
  if (social.IsInitialized())
    social.ActivateApp();
  else
    social.Init([] { SocialSdk::Current().ActivateApp(); });
  Write("Init", "");
}

void AnalyticsHelper::StartLevel() {
  _levelWasStarted = true;
  Write("StartLevel", GetCurrentLevelName());
  AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Start, "Game", GetCurrentLevelName());
}

void AnalyticsHelper::CompleteLevel() {
  if (!_levelWasStarted) return;
  Write("CompleteLevel", GetCurrentLevelName());
  AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Complete, "Game", GetCurrentLevelName());
  IncrementLevel();
  _levelWasStarted = false;
}

void AnalyticsHelper::FailLevel() {
  if (!_levelWasStarted) return;
  Write("FailLevel", GetCurrentLevelName());
  AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Fail, "Game", GetCurrentLevelName());
  _levelWasStarted = false;
}

int AnalyticsHelper::GetCurrentLevelIndex() { return PlayerPrefs::GetInt(kLevelKey, 1); }

std::string AnalyticsHelper::GetCurrentLevelName() { return fmt::format("Level_{}", GetCurrentLevelIndex()); }

void AnalyticsHelper::IncrementLevel() {
  PlayerPrefs::SetInt(kLevelKey, GetCurrentLevelIndex() + 1);
  PlayerPrefs::Save();
}
