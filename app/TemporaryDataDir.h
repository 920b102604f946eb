#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

// A fresh data directory for a run that is not a player's session, removed with the object.
class TemporaryDataDir {
 public:
  TemporaryDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crowdguard-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TemporaryDataDir(const TemporaryDataDir&) = delete;
  TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
