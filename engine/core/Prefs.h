#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

// The preferences store: typed key/value pairs kept in one JSON file.
// Writes are atomic (temp file, flush, rename): a crash at any moment leaves
// the old file or the new one. A damaged file is moved aside, reported, and
// the run starts empty; it is never overwritten.
class Prefs {
 public:
  // An empty path keeps the values in memory only.
  explicit Prefs(std::filesystem::path file);

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file if anything changed since the last write. False on a write error (logged).
  bool Save();
  // Runs after each write that reached the disk (the browser build copies the file to IndexedDB
  // from here). One hook for the process; an empty function removes it.
  static void SetAfterDurableWrite(std::function<void()> hook);

  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file was moved at load; empty when the file was sound.
  const std::filesystem::path& damagedCopy() const { return damagedCopy_; }

 private:
  void Load();
  using Value = std::variant<std::string, int, float>;
  std::filesystem::path file_;
  std::filesystem::path damagedCopy_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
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
