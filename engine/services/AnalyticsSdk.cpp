/*
 * Checks the game's analytics calls and passes the accepted ones to the AnalyticsJournal as
 * records. Initialize has to come first: until it has set initialized_, progression events are
 * dropped with a warning, and a repeated Initialize records nothing more. An accepted event
 * becomes both a JSON object for the journal and a short summary text.
 */
#include "engine/services/AnalyticsSdk.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsJournal.h"

namespace engine {

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Undefined";
}

AnalyticsSdk& AnalyticsSdk::Current() { return World::Current().Service<AnalyticsSdk>(); }

void AnalyticsSdk::Initialize() {
  if (initialized_) {
    Log::Warning("analytics SDK: already initialised");
    return;
  }
  initialized_ = true;
  world_.Service<AnalyticsJournal>().Record(kSdkName, "initialize", nlohmann::ordered_json::object(), "", kLogCategory);
}

void AnalyticsSdk::NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                       std::string_view progression02, std::string_view progression03) {
  if (!initialized_) {
    Log::Warning("analytics SDK: progression event before Initialize, dropped");
    return;
  }
  // A third level needs a second one: "world1", "", "level3" is dropped, while "world1", "level3",
  // "" passes.
  if (progression01.empty() || (!progression03.empty() && progression02.empty())) {
    Log::Warning(fmt::format("analytics SDK: malformed progression '{}:{}:{}', dropped", progression01, progression02,
                             progression03));
    return;
  }
  nlohmann::ordered_json fields;
  fields["status"] = ToString(status);
  fields["progression01"] = progression01;
  std::string summary = fmt::format("{} {}", ToString(status), progression01);
  // Unused levels are left out rather than stored empty, so Start with "world1" and "level3" gives
  // the summary "Start world1:level3" and no progression03 field.
  if (!progression02.empty()) {
    fields["progression02"] = progression02;
    summary += fmt::format(":{}", progression02);
  }
  if (!progression03.empty()) {
    fields["progression03"] = progression03;
    summary += fmt::format(":{}", progression03);
  }
  world_.Service<AnalyticsJournal>().Record(kSdkName, "progression", fields, std::move(summary), kLogCategory);
}

}  // namespace engine
