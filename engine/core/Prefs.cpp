#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

Prefs::Prefs(fs::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

void Prefs::Load() {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, false);
  bool sound = !doc.is_discarded() && doc.is_object();
  if (sound) {
    for (auto& [key, value] : doc.items()) {
      if (value.is_string())
        values_[key] = value.get<std::string>();
      else if (value.is_number_integer())
        values_[key] = value.get<int>();
      else if (value.is_number_float())
        values_[key] = value.get<float>();
      else {
        sound = false;
        break;
      }
    }
  }
  if (sound) return;
  values_.clear();
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  fs::path aside = file_;
  aside += fmt::format(".damaged-{}", stamp);
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = file_;
    aside += fmt::format(".damaged-{}-{}", stamp, n);
  }
  fs::rename(file_, aside, ec);
  damagedCopy_ = aside;
  Log::Error(fmt::format("preferences file {} is damaged; kept it as {} and started with empty preferences",
                         file_.string(), aside.string()));
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}
void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}
void Prefs::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}
bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }
void Prefs::DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) > 0; }
void Prefs::DeleteAll() {
  dirty_ |= !values_.empty();
  values_.clear();
}

static bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

static std::function<void()>& AfterDurableWrite() {
  static std::function<void()> hook;
  return hook;
}
void Prefs::SetAfterDurableWrite(std::function<void()> hook) { AfterDurableWrite() = std::move(hook); }

bool Prefs::Save() {
  if (!dirty_ || file_.empty()) return true;
  json doc = json::object();
  // Not a structured binding: clang before 16 cannot capture one in a lambda.
  for (auto& entry : values_) std::visit([&](auto& v) { doc[entry.first] = v; }, entry.second);
  std::string data = doc.dump(1);
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  fs::path temp = file_;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), file_.c_str()) == 0;
  if (!ok) {
    Log::Error(fmt::format("could not write preferences to {}", file_.string()));
    ::unlink(temp.c_str());
    return false;
  }
  int dir = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);  // make the rename itself durable
    ::close(dir);
  }
  dirty_ = false;
  if (AfterDurableWrite()) AfterDurableWrite()();
  return true;
}

static Prefs& P() { return World::Current().prefs(); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
  return P().GetString(key, fallback);
}
int PlayerPrefs::GetInt(const std::string& key, int fallback) { return P().GetInt(key, fallback); }
float PlayerPrefs::GetFloat(const std::string& key, float fallback) { return P().GetFloat(key, fallback); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { P().SetString(key, value); }
void PlayerPrefs::SetInt(const std::string& key, int value) { P().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { P().SetFloat(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return P().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { P().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { P().DeleteAll(); }
void PlayerPrefs::Save() { P().Save(); }

}  // namespace engine
