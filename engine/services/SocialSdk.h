#pragma once
#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Stand-in for a social SDK's start-up surface: Init answers later through its
// completion callback (at the end of the frame in which it was called, where a
// real SDK answers whenever it likes), then the app can report its activation.
// Every call is recorded in the AnalyticsJournal.
class SocialSdk : public WorldService {
 public:
  static constexpr const char* kSdkName = "social";
  static constexpr const char* kLogCategory = "SocialSDK";

  explicit SocialSdk(World& world);
  ~SocialSdk() override;
  SocialSdk(const SocialSdk&) = delete;
  SocialSdk& operator=(const SocialSdk&) = delete;

  static SocialSdk& Current();

  void Init(std::function<void()> onInitComplete = {});
  bool IsInitialized() const { return initialized_; }
  // Dropped with a warning before the SDK is initialised, as the real one refuses it.
  void ActivateApp();

 private:
  void CompleteInit();
  World& world_;
  int hook_;
  bool initialized_ = false;
  bool initPending_ = false;
  std::vector<std::function<void()>> onInitComplete_;
};

}  // namespace engine
