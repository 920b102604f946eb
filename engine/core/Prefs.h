#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/PrefsValue.h"

namespace engine {

class DataDirLock;
class PrefsWriter;

// The preferences store: typed key/value pairs kept in one JSON file.
//  - Writes are atomic and leave the frame (PrefsWriter): Save() hands a copy of
//    the values over and returns; the writer's thread makes the text and the file.
//    Reading a value back right after setting it gives the new value, saved or not.
//    A crash keeps every save asked for more than 100 ms before it: only the write
//    in progress and the one waiting can be lost, and a write (text, file, two
//    flushes to disk) takes a few milliseconds, under 100 ms on a slow disk.
//  - Only one running game writes a data directory (DataDirLock). A second one
//    reads the values, plays, and does not save; it says so.
//  - Loading salvages per key: every readable value is kept, a value of another
//    kind (a bool, null, an array, a number no float holds) is set aside, and a
//    copy of the original file is kept beside it. A file that is no JSON object
//    is moved aside whole. Integers beyond 32 bits are clamped, and logged.
//  - A file that cannot be read (permissions, not a regular file, a link) is
//    neither moved nor overwritten: the run does not save, and says why.
class Prefs {
 public:
  static constexpr uintmax_t kMaxFileSize = 4u << 20;  // larger files are set aside whole

  // An empty path keeps the values in memory only.
  explicit Prefs(std::filesystem::path file);
  ~Prefs();  // writes what was saved and waits for it
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  // A value JSON cannot hold (NaN, infinity) is refused and logged: the file never
  // holds what its reader would have to set aside.
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  bool HasString(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // The JSON text of whatever the key holds that is not a string: an int, a float,
  // or a value set aside at load. Empty when the key holds a string or nothing.
  std::string GetNonStringText(const std::string& key) const;

  // Hands the values to the writer if anything changed since the last save and
  // returns at once. False when this run does not save (see Saving()).
  bool Save();
  // Waits until every save so far is on disk (or has failed). At exit, and in tests.
  void Flush();

  // False when the values are not reaching the disk: another instance holds the
  // data directory, the file could not be read, or the last write failed.
  bool Saving() const;
  // Why not, for the log and the player; empty while saving.
  std::string NotSavingReason() const;
  // Whether this run holds the data directory's lock (no file: false). Only its holder writes there.
  bool HoldsDataDir() const;
  // Saves handed to the writer so far (each one durable write).
  uint64_t durableWrites() const;
  // The newest of those known to be on disk, by its number (the first is 1; 0 before any).
  uint64_t savesOnDisk() const;
  // Runs after each write that reached the disk (the browser build copies the file to IndexedDB
  // from here). One hook for the process; an empty function removes it.
  static void SetAfterDurableWrite(std::function<void()> hook);

  const std::filesystem::path& file() const { return file_; }
  // Where the damaged file (or a copy of it) was kept at load; empty when none was made.
  const std::filesystem::path& damagedCopy() const { return damagedCopy_; }

 private:
  using Value = PrefsValue;
  void Load();
  void Salvage(const std::string& text);
  void SetAsideWhole(const std::string& why);
  bool CopyOriginal(const std::string& text);
  void StopSaving(std::string reason);
  void ReportWriter() const;

  std::filesystem::path file_;
  std::filesystem::path damagedCopy_;
  std::map<std::string, Value> values_;
  std::map<std::string, std::string> setAside_;  // key -> JSON text, from the file
  bool writerPrimed_ = false;
  PrefsValues snapshot_;  // filled at each save and handed to the writer; keeps its room
  bool dirty_ = false;
  std::string notSaving_;  // set once, for the whole run
  std::unique_ptr<DataDirLock> lock_;
  std::unique_ptr<PrefsWriter> writer_;
  mutable bool reportedFailing_ = false;
};

// The running world's preferences store.
class PlayerPrefs {
 public:
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
