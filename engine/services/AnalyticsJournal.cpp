#include "engine/services/AnalyticsJournal.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/services/LogWindow.h"

namespace engine {

AnalyticsJournal::AnalyticsJournal(World& world) : world_(world) {
  if (!world_.options().dataDir.empty()) file_ = world_.options().dataDir / kFileName;
}

AnalyticsJournal::~AnalyticsJournal() {
  if (fd_ >= 0) ::close(fd_);
}

AnalyticsJournal& AnalyticsJournal::Current() { return World::Current().Service<AnalyticsJournal>(); }

void AnalyticsJournal::Record(std::string_view sdk, std::string_view event, const nlohmann::ordered_json& fields,
                              std::string summary, std::string_view category) {
  const Clock& clock = world_.clock();
  nlohmann::ordered_json line;
  line["frame"] = clock.frameCount;
  line["time"] = clock.unscaledTime;
  line["sdk"] = sdk;
  line["event"] = event;
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) line[key] = value;
  else if (!fields.is_null())
    line["value"] = fields;
  // Text from the game may hold broken UTF-8: replace it rather than throw, and
  // dump() escapes line breaks, so a record is always exactly one line.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

  if (!file_.empty() && !failed_) Append(text);
  lines_.push_back(std::move(text));
  if (lines_.size() > kMemoryLimit) lines_.pop_front();

  if (mirrorToLogWindow)
    world_.Service<LogWindow>().Write(std::string(event), std::move(summary), std::string(category), LogWindow::kGrey);
}

bool AnalyticsJournal::Open() {
  if (fd_ >= 0) return true;
  // Only the game that holds the data directory writes in it.
  if (!world_.prefs().HoldsDataDir()) {
    Fail(world_.prefs().NotSavingReason());
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Append mode: every write lands after what is there, so earlier lines are never touched.
  // Never through a link, and only into a regular file. (Read access only to look at the last byte.)
  fd_ = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Fail(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    return false;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Fail("it is not a regular file");
    return false;
  }
  // A run that died mid-write may have left a torn last line: start ours on a fresh one.
  if (info.st_size > 0) {
    char last = '\n';
    if (::pread(fd_, &last, 1, info.st_size - 1) == 1) needsLeadingNewline_ = last != '\n';
  }
  return true;
}

void AnalyticsJournal::Append(const std::string& line) {
  if (!Open()) return;
  std::string record;
  record.reserve(line.size() + 2);
  if (needsLeadingNewline_) record += '\n';
  record += line;
  record += '\n';
  // One write per record; the loop only covers a short write (a full disk, a signal).
  const char* data = record.data();
  size_t left = record.size();
  while (left > 0) {
    ssize_t written = ::write(fd_, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      Fail(written < 0 ? std::strerror(errno) : "nothing written");
      return;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  needsLeadingNewline_ = false;
}

void AnalyticsJournal::Fail(const std::string& what) {
  failed_ = true;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  Log::Warning(fmt::format("analytics journal '{}' cannot be written ({}); events are kept in memory only",
                           file_.string(), what));
}

}  // namespace engine
