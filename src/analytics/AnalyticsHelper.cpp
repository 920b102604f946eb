/*
 * Reports each level's start and outcome to the analytics SDK and the log window. StartLevel sets
 * a shared flag; CompleteLevel and FailLevel do nothing without it and clear it, so one start
 * yields at most one outcome. Level names come from a saved counter that completion moves on.
 */
#include "analytics/AnalyticsHelper.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Prefs.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/LogWindow.h"
#include "engine/services/SocialSdk.h"
#include "save/StoredValue.h"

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
  // The app is activated in both cases, but on first use only once the SDK's init callback
  // arrives.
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
  // Advanced only after the event is sent, so completion carries the same level name as its start.
  IncrementLevel();
  _levelWasStarted = false;
}

// The counter stays put, so another try reports the same level name.
void AnalyticsHelper::FailLevel() {
  if (!_levelWasStarted) return;
  Write("FailLevel", GetCurrentLevelName());
  AnalyticsSdk::Current().NewProgressionEvent(ProgressionStatus::Fail, "Game", GetCurrentLevelName());
  _levelWasStarted = false;
}

namespace {
// Far beyond any player, and far from overflow on + 1.
constexpr IntBounds kCounterBounds{1, 999'999'999, "analytics level counter"};
}  // namespace

int AnalyticsHelper::GetCurrentLevelIndex() {
  // A saved 0 or negative value reads as level 1; nothing is written back here.
  return std::clamp(PlayerPrefs::GetInt(kLevelKey, 1), kCounterBounds.lowest, kCounterBounds.highest);
}

std::string AnalyticsHelper::GetCurrentLevelName() { return fmt::format("Level_{}", GetCurrentLevelIndex()); }

void AnalyticsHelper::IncrementLevel() {
  int counter = ClampSaved(PlayerPrefs::GetInt(kLevelKey, 1), kCounterBounds);  // says so when out of bounds
  PlayerPrefs::SetInt(kLevelKey, ClampSaved(counter + 1, kCounterBounds));
  PlayerPrefs::Save();
}
