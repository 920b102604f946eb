/*
 * Keeps typed key-value preferences in memory, loads them from a JSON file and hands snapshots to
 * a PrefsWriter on Save. The constructor takes the data directory's lock, loads, and creates the
 * writer only if nothing has called StopSaving. A damaged file is salvaged value by value or moved
 * aside whole, and saving stops when the original could not be preserved. Setters change only the
 * map and mark it dirty, so nothing reaches the writer until Save. PlayerPrefs forwards to the
 * current World's Prefs.
 */
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/DataDirLock.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsWriter.h"
#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// A bare file name has an empty parent path, which stands for the current directory.
fs::path DirOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// Refuses NaN, infinity and doubles beyond float's range, such as 1e39.
bool FitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(); }

// file.damaged-<UTC stamp>, then -2, -3, ... for more in the same second.
fs::path AsideName(const fs::path& file, int n) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  fs::path aside = file;
  aside += n <= 1 ? fmt::format(".damaged-{}", stamp) : fmt::format(".damaged-{}-{}", stamp, n);
  return aside;
}
}  // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) {
  // With no path the preferences live in memory only: there is no lock and no writer, and Save and
  // Saving return true.
  if (file_.empty()) return;
  lock_ = std::make_unique<DataDirLock>(DirOf(file_));
  if (lock_->held())
    PrefsWriter::RemoveStaleTempFiles(file_);
  else
    StopSaving(lock_->reason());
  // Runs even without the lock, so the stored values can still be read in a run that does not
  // save. It must come before the writer is made, because loading may itself stop saving. From
  // here on, a non-empty path with an empty notSaving_ means that writer_ exists.
  Load();
  if (notSaving_.empty()) writer_ = std::make_unique<PrefsWriter>(file_);
}

Prefs::~Prefs() {
  if (!writer_) return;
  // Only what Save handed over is flushed; changes made after the last Save are not written. The
  // report comes before the reset because it reads the writer's status.
  writer_->Flush();
  ReportWriter();
  writer_.reset();
}

void Prefs::StopSaving(std::string reason) {
  // The first reason is kept and logged; later ones are ignored.
  if (!notSaving_.empty()) return;
  notSaving_ = std::move(reason);
  Log::Error(fmt::format("preferences are not saved in this run: {}", notSaving_));
}

void Prefs::Load() {
  // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK keeps the open from hanging
  // on a FIFO, which the file type check then turns away.
  int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return;  // first run
    // Not damaged, only out of reach: neither moved nor overwritten.
    StopSaving(errno == ELOOP ? file_.string() + " is a symbolic link, not a file of the game's own"
                              : "cannot read " + file_.string() + ": " + std::strerror(errno));
    return;
  }
  struct stat info {};
  std::string text;
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    ::close(fd);
    StopSaving(file_.string() + " is not a regular file");
    return;
  }
  if (ok && static_cast<uintmax_t>(info.st_size) > kMaxFileSize) {
    ::close(fd);
    SetAsideWhole(fmt::format("{} bytes, over the limit of {}", info.st_size, kMaxFileSize));
    return;
  }
  char buffer[65536];
  // The size is checked again while reading, as the file may grow after fstat. The loop ends once
  // the text passes the limit, so it overshoots by at most one buffer.
  while (ok && text.size() <= kMaxFileSize) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  // Saved now because close may overwrite errno.
  int error = errno;
  ::close(fd);
  if (!ok) return StopSaving("cannot read " + file_.string() + ": " + std::strerror(error));
  if (text.size() > kMaxFileSize) return SetAsideWhole("it grew while being read");
  Salvage(text);
}

void Prefs::Salvage(const std::string& text) {
  // With exceptions turned off, a syntax error gives a discarded value instead of throwing.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    SetAsideWhole("not a JSON object");
    return;
  }
  std::vector<std::string> notes;
  constexpr int64_t kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
  for (auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else if (value.is_number_unsigned() || value.is_number_integer()) {
      // An unsigned value is capped before the cast, since one above the int64 range would turn
      // negative. So 3000000000 becomes 2147483647 here, while -3000000000 is signed and is
      // clamped on the next step.
      int64_t n = value.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), kHighest))
                                             : value.get<int64_t>();
      int clamped = static_cast<int>(std::clamp(n, kLowest, kHighest));
      values_[key] = clamped;
      // An unsigned n was already capped, so comparing it with clamped would miss the overflow;
      // the original value is tested instead.
      if (value.is_number_unsigned() ? value.get<uint64_t>() > static_cast<uint64_t>(kHighest) : clamped != n)
        notes.push_back(fmt::format("\"{}\" {} is beyond 32 bits, clamped to {}", key, value.dump(), clamped));
    } else if (value.is_number_float() && FitsFloat(value.get<double>())) {
      values_[key] = static_cast<float>(value.get<double>());
    } else {
      // Kept as JSON text for GetNonStringText. It is not in values_, so the next save leaves it
      // out of the file.
      setAside_[key] = value.dump();
      notes.push_back(fmt::format("\"{}\" ({}) is no preference value, set aside", key,
                                  value.is_number() ? "a number no float holds" : value.type_name()));
    }
  }
  if (notes.empty()) return;
  std::string what = fmt::format("preferences file {}: kept {} readable value(s); {}", file_.string(), values_.size(),
                                 fmt::join(notes, "; "));
  // Without the lock the file is neither copied nor replaced: the constructor has already stopped
  // saving.
  if (!lock_->held()) {
    Log::Error(what);
    return;
  }
  // The copy must exist before the first save, which replaces the file with the readable values
  // alone.
  if (CopyOriginal(text)) Log::Error(fmt::format("{}; the original file is kept as {}", what, damagedCopy_.string()));
}

bool Prefs::CopyOriginal(const std::string& text) {
  int error = EEXIST;
  fs::path aside;
  // Only a name already taken leads to another try, up to 999 names; any other error ends the loop
  // at once.
  for (int n = 1; n < 1000 && error == EEXIST; ++n)
    error = PrefsWriter::CreateFileWith(aside = AsideName(file_, n), text);
  if (error == 0) {
    damagedCopy_ = aside;
    return true;
  }
  // The only copy of what was set aside is the file itself: it must not be overwritten.
  StopSaving(fmt::format("the damaged file {} could not be copied aside ({}), so it is left untouched", file_.string(),
                         std::strerror(error)));
  return false;
}

void Prefs::SetAsideWhole(const std::string& why) {
  values_.clear();
  if (!lock_->held()) {
    Log::Error(fmt::format("preferences file {} is damaged ({}); started with empty preferences", file_.string(), why));
    return;
  }
  std::error_code ec;
  fs::path aside = AsideName(file_, 1);
  // rename replaces an existing target, so a free name is sought first. symlink_status does not
  // follow links, so a dangling link counts as taken too.
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = AsideName(file_, n);
  if (::rename(file_.c_str(), aside.c_str()) != 0) {
    StopSaving(
        fmt::format("preferences file {} is damaged ({}) and could not be moved aside ({}); it is left untouched",
                    file_.string(), why, std::strerror(errno)));
    return;
  }
  damagedCopy_ = aside;
  Log::Error(fmt::format("preferences file {} is damaged ({}); kept it as {} and started with empty preferences",
                         file_.string(), why, aside.string()));
}

// The typed getters don't convert: a key holding the int 5 gives the fallback here and in
// GetFloat, just as a missing key does.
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

// Gives the JSON text of a number or of a value set aside at load. A string and an unknown key
// both give an empty result, so HasString is needed to tell them apart.
std::string Prefs::GetNonStringText(const std::string& key) const {
  if (auto it = values_.find(key); it != values_.end()) {
    if (auto* v = std::get_if<int>(&it->second)) return json(*v).dump();
    if (auto* v = std::get_if<float>(&it->second)) return json(*v).dump();
    return "";
  }
  auto aside = setAside_.find(key);
  return aside == setAside_.end() ? "" : aside->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  // A new value replaces the text set aside under the same key, so a key is never in both maps.
  setAside_.erase(key);
  dirty_ = true;
}
void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  setAside_.erase(key);
  dirty_ = true;
}
void Prefs::SetFloat(const std::string& key, float value) {
  // The argument is already a float, so this turns away just NaN and infinity, which JSON cannot
  // express. The old value stays.
  if (!FitsFloat(value)) {
    Log::Error(fmt::format("preference \"{}\" refused: {} cannot be saved", key, value));
    return;
  }
  values_[key] = value;
  setAside_.erase(key);
  dirty_ = true;
}
bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }
bool Prefs::HasString(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second);
}
void Prefs::DeleteKey(const std::string& key) {
  setAside_.erase(key);
  // Dropping only a set-aside text does not mark the preferences dirty, as saves are made from
  // values_ alone.
  dirty_ |= values_.erase(key) > 0;
}
void Prefs::DeleteAll() {
  dirty_ |= !values_.empty();
  values_.clear();
  setAside_.clear();
}

void Prefs::SetAfterDurableWrite(std::function<void()> hook) { PrefsWriter::SetAfterDurableWrite(std::move(hook)); }

bool Prefs::Save() {
  if (file_.empty()) return true;
  if (!notSaving_.empty()) return false;
  ReportWriter();
  // Read before the new write is handed over, so the result tells how earlier writes went, not
  // this one. A first save to a full disk can return true, and a later one returns false once the
  // failure is known.
  bool failing = writer_->failing();
  if (!dirty_ && !failing) return true;  // after a failed write, try again
  // Assigned in place into a buffer that came back from the writer: the strings of an
  // earlier save keep their room, so a save of about the same values allocates nothing.
  PrefsRoom::Fill(snapshot_, values_);
  // The writer's own two buffers take the same room at the first save, rather than each at
  // its first turn, which may come mid-play.
  if (!writerPrimed_) {
    writer_->MakeRoomLike(snapshot_);
    writerPrimed_ = true;
  }
  writer_->Write(snapshot_);
  // Cleared at the handover, before the outcome is known; if the write fails, failing() makes the
  // next Save try again.
  dirty_ = false;
  return !failing;
}

void Prefs::Flush() {
  if (!writer_) return;
  writer_->Flush();
  ReportWriter();
}

void Prefs::ReportWriter() const {
  // Logs only when the writer's state differs from the last one reported, so repeated failures
  // give one error and a recovery gives one info line.
  if (!writer_ || writer_->failing() == reportedFailing_) return;
  PrefsWriter::Status status = writer_->status();
  if (status.failing && !reportedFailing_) {
    // Once per run of failures, with the reason; the game shows the player a notice meanwhile.
    Log::Error(fmt::format("could not write preferences ({}); progress is not being saved", status.error));
  } else if (!status.failing && reportedFailing_) {
    Log::Info(fmt::format("preferences are written to {} again", file_.string()));
  }
  reportedFailing_ = status.failing;
}

bool Prefs::Saving() const {
  if (file_.empty()) return true;
  if (!notSaving_.empty()) return false;
  // Brings reportedFailing_ up to date first, so asking may also write a log line.
  ReportWriter();
  return !reportedFailing_;
}

std::string Prefs::NotSavingReason() const {
  // A permanent stop takes precedence over the writer's own error, which may pass.
  if (!notSaving_.empty()) return notSaving_;
  if (!writer_) return "";
  PrefsWriter::Status status = writer_->status();
  return status.failing ? status.error : "";
}

bool Prefs::HoldsDataDir() const { return lock_ && lock_->held(); }

// Both counters read 0 when there is no writer.
uint64_t Prefs::durableWrites() const { return writer_ ? writer_->status().handedOver : 0; }
uint64_t Prefs::savesOnDisk() const { return writer_ ? writer_->status().onDisk : 0; }

// Looked up on each call, so PlayerPrefs follows a change of the current World.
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
// The result is dropped here; a caller that needs it can use Prefs::Save or Prefs::Saving.
void PlayerPrefs::Save() { P().Save(); }

}  // namespace engine
