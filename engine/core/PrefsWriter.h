#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// Replaces one file atomically, away from the frame: the caller hands over the
// file's whole new text and returns at once; a thread of the writer's own
// writes it to a fresh temp file (created exclusively, never through a link),
// flushes it to disk, renames it over the file and flushes the directory.
// Texts are written in the order handed over; a text still waiting when a newer
// one arrives is dropped for it (each text is the whole file), so a burst costs
// one write. A crash loses at most the text being written and the one waiting:
// whatever was handed over before the write in progress began is on disk.
// The browser build has no threads: there each text is written as it is handed over.
class PrefsWriter {
 public:
  struct Status {
    uint64_t handedOver = 0;  // texts given to Write()
    uint64_t written = 0;     // texts whose write ended (on disk, or failed)
    uint64_t failures = 0;    // writes that failed, in all
    bool failing = false;     // the last write failed
    std::string error;        // why, with the errno text
  };

  explicit PrefsWriter(std::filesystem::path file);
  ~PrefsWriter();  // finishes what was handed over
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  void Write(std::string text);
  // Blocks until every text handed over so far has been written (or has failed).
  void Flush();
  Status status() const;
  // Whether the last write failed; cheap enough for every frame.
  bool failing() const { return failing_.load(std::memory_order_relaxed); }

  // Removes temp files that a killed run left behind. Only while the data directory's lock is held.
  static void RemoveStaleTempFiles(const std::filesystem::path& file);
  // Creates `path` (never an existing file, never through a link) holding `text`, flushed
  // to disk. 0 on success, else the errno of what failed.
  static int CreateFileWith(const std::filesystem::path& path, const std::string& text);
  // Runs after every write that reached the disk (on the writer's thread where there is one).
  // A platform whose files live in memory until synced (the browser's IndexedDB) syncs them
  // here. One hook for the process; an empty function removes it.
  static void SetAfterDurableWrite(std::function<void()> hook);

 private:
  void Run();
  bool WriteNow(const std::string& text, std::string& error);
  void WriteOne(const std::string& text);
  static std::function<void()>& AfterDurableWrite();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::optional<std::string> waiting_;
  bool busy_ = false;
  bool stop_ = false;
  uint64_t tempCounter_ = 0;
  Status status_;
  std::atomic<bool> failing_{false};
  std::thread thread_;
};

}  // namespace engine
