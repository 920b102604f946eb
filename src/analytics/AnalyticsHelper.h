#pragma once
#include <string>

// Reports level progression to the analytics SDK and mirrors it in the log
// window, naming levels after its own 1-based counter of completed levels.
class AnalyticsHelper {
 public:
  static void Init();
  static void StartLevel();
  static void CompleteLevel();
  static void FailLevel();

 private:
  static int GetCurrentLevelIndex();
  static std::string GetCurrentLevelName();
  static void IncrementLevel();
  static void Write(const char* title, const std::string& detail);
  static inline bool _levelWasStarted = false;
};
