#pragma once
#include <string_view>

#include "engine/core/World.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ToString(ProgressionStatus status);

// Stand-in for a mobile analytics SDK: the same surface the game uses
// (initialise, progression events), recording each call in the AnalyticsJournal
// instead of sending it anywhere. Like the real thing, it drops events sent
// before initialising or with malformed progression names, with a warning.
class AnalyticsSdk : public WorldService {
 public:
  static constexpr const char* kSdkName = "analytics";
  static constexpr const char* kLogCategory = "AnalyticsSDK";

  explicit AnalyticsSdk(World& world) : world_(world) {}
  static AnalyticsSdk& Current();

  void Initialize();
  bool IsInitialized() const { return initialized_; }
  // progression01 is required; progression03 needs progression02.
  void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                           std::string_view progression02 = {}, std::string_view progression03 = {});

 private:
  World& world_;
  bool initialized_ = false;
};

}  // namespace engine
