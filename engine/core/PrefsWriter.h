#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/PrefsValue.h"

namespace engine {

// Replaces the preferences file atomically, away from the frame: the caller hands
// over the values and returns at once; a thread of the writer's own makes the
// file's JSON text, writes it to a fresh temp file (created exclusively, never
// through a link), flushes it to disk, renames it over the file and flushes the
// directory. Saves are written in the order handed over; one still waiting when a
// newer one arrives is dropped for it (each is the whole file), so a burst costs
// one write. A crash loses at most the save being written and the one waiting:
// whatever was handed over before the write in progress began is on disk.
// Handing over swaps buffers, so that a steady run of saves allocates nothing in
// the frame. The browser build has no threads: there each save is written as it
// is handed over.
class PrefsWriter {
 public:
  struct Status {
    uint64_t handedOver = 0;  // saves given to Write()
    uint64_t written = 0;     // saves whose write ended (on disk, or failed)
    uint64_t onDisk = 0;      // the newest save on disk, by its number among those handed over (1 the first)
    uint64_t failures = 0;    // writes that failed, in all
    bool failing = false;     // the last write failed
    std::string error;        // why, with the errno text
  };

  explicit PrefsWriter(std::filesystem::path file);
  ~PrefsWriter();  // finishes what was handed over
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  // Hands `values` over. They are swapped for a buffer of the writer's: what comes back
  // is of no use but its room, which the next save fills again.
  void Write(PrefsValues& values);
  // The writer's idle buffers take the room `values` would fill (see PrefsRoom).
  void MakeRoomLike(const PrefsValues& values);
  // Blocks until every save handed over so far has been written (or has failed).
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
  // The file's text for these values.
  static std::string Text(const PrefsValues& values);
  bool WriteNow(const std::string& text, std::string& error);
  void WriteOne(const PrefsValues& values, uint64_t number);
  static std::function<void()>& AfterDurableWrite();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  PrefsValues waiting_;  // the save to write next, when `hasWaiting_`
  PrefsValues writing_;  // the writer thread's own: the save being written
  bool hasWaiting_ = false;
  uint64_t waitingNumber_ = 0, writingNumber_ = 0;  // of waiting_'s save and writing_'s, as handed over
  bool busy_ = false;
  bool stop_ = false;
  uint64_t tempCounter_ = 0;
  Status status_;
  std::atomic<bool> failing_{false};
  std::thread thread_;
};

}  // namespace engine
