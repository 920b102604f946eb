/*
 * Plays the start-up of a social SDK in two steps. Init records the call, stores the callback and
 * sets initPending_; the frame hook then runs CompleteInit, which marks the SDK initialised and
 * calls the stored callbacks. ActivateApp is recorded only after that.
 */
#include "engine/services/SocialSdk.h"

#include "engine/core/Log.h"
#include "engine/services/AnalyticsJournal.h"

namespace engine {

SocialSdk::SocialSdk(World& world) : world_(world) {
  hook_ = world_.AddHook(FrameHook::SocialSdkInit, [this] {
    if (initPending_) CompleteInit();
  });
}

SocialSdk::~SocialSdk() { world_.RemoveHook(hook_); }

SocialSdk& SocialSdk::Current() { return World::Current().Service<SocialSdk>(); }

void SocialSdk::Init(std::function<void()> onInitComplete) {
  world_.Service<AnalyticsJournal>().Record(kSdkName, "init", nlohmann::ordered_json::object(), "", kLogCategory);
  // Several Init calls before the hook runs share one completion, which calls their callbacks in
  // the order they were added.
  if (onInitComplete) onInitComplete_.push_back(std::move(onInitComplete));
  initPending_ = true;
}

void SocialSdk::CompleteInit() {
  // Cleared before the callbacks run, so an Init made inside one sets it again and gets a
  // completion of its own.
  initPending_ = false;
  initialized_ = true;
  world_.Service<AnalyticsJournal>().Record(kSdkName, "initialized", nlohmann::ordered_json::object(), "",
                                            kLogCategory);
  // Callbacks may call Init again: take this batch first.
  std::vector<std::function<void()>> callbacks;
  callbacks.swap(onInitComplete_);
  for (auto& callback : callbacks) {
    // An exception is caught per callback, so the remaining ones still run.
    try {
      callback();
    } catch (...) {
      World::LogCallError(nullptr, "the social SDK's init callback", std::current_exception());
    }
  }
}

void SocialSdk::ActivateApp() {
  if (!initialized_) {
    Log::Warning("social SDK: ActivateApp before the SDK is initialised, dropped");
    return;
  }
  world_.Service<AnalyticsJournal>().Record(kSdkName, "activateApp", nlohmann::ordered_json::object(), "",
                                            kLogCategory);
}

}  // namespace engine
