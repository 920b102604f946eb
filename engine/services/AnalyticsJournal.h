#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

// Where the analytics and social SDK stand-ins record what the game sent them:
// one JSON object per line, appended to <dataDir>/analytics.jsonl (no file when the
// world has no data directory), the latest also kept in memory and each mirrored to
// the log window.
// A line is {"frame", "time" (run clock, seconds), "sdk", "event", ...fields}.
class AnalyticsJournal : public WorldService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // Lines kept in memory, newest last: enough for a look at the latest; the file has them all.
  static constexpr size_t kMemoryLimit = 256;

  explicit AnalyticsJournal(World& world);
  ~AnalyticsJournal() override;
  AnalyticsJournal(const AnalyticsJournal&) = delete;
  AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

  static AnalyticsJournal& Current();

  // Appends one line. `fields` is an object (anything else is stored under "value");
  // `summary` is the log-window detail. Main thread only.
  void Record(std::string_view sdk, std::string_view event, const nlohmann::ordered_json& fields, std::string summary,
              std::string_view category);

  // The latest lines recorded in this run (at most kMemoryLimit), without their line ends.
  const std::deque<std::string>& Lines() const { return lines_; }
  // The journal file; empty when memory only.
  const std::filesystem::path& File() const { return file_; }
  // Whether the file can still be written (false after a write error, which is logged once).
  bool Writable() const { return !file_.empty() && !failed_; }

  bool mirrorToLogWindow = true;

 private:
  bool Open();
  void Append(const std::string& line);
  void Fail(const std::string& what);

  World& world_;
  std::filesystem::path file_;
  int fd_ = -1;
  bool failed_ = false;
  bool needsLeadingNewline_ = false;
  std::deque<std::string> lines_;
};

}  // namespace engine
