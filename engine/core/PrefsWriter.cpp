#include "engine/core/PrefsWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMark = ".tmp-";

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

PrefsWriter::PrefsWriter(fs::path file) : file_(std::move(file)) {
#ifndef __EMSCRIPTEN__
  thread_ = std::thread([this] { Run(); });
#endif
}

PrefsWriter::~PrefsWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PrefsWriter::Write(PrefsValues& values) {
  if (!thread_.joinable()) {
    std::lock_guard lock(mutex_);
    WriteOne(values, ++status_.handedOver);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (hasWaiting_) ++status_.written;  // dropped for the newer save, which carries it
    waiting_.swap(values);
    hasWaiting_ = true;
    waitingNumber_ = ++status_.handedOver;
  }
  wake_.notify_all();
}

void PrefsWriter::MakeRoomLike(const PrefsValues& values) {
  std::lock_guard lock(mutex_);
  if (!hasWaiting_) PrefsRoom::Fill(waiting_, values);
  if (!busy_) PrefsRoom::Fill(writing_, values);  // else the writer thread's, until it is written
}

std::string PrefsWriter::Text(const PrefsValues& values) {
  nlohmann::json doc = nlohmann::json::object();
  // Not a structured binding: clang before 16 cannot capture one in a lambda.
  for (const PrefsEntry& entry : values) std::visit([&](auto& v) { doc[entry.key] = v; }, entry.value);
  // Broken UTF-8 in a string is replaced rather than thrown on: the reader takes what the writer writes.
  return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrefsWriter::Flush() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return !hasWaiting_ && !busy_; });
}

PrefsWriter::Status PrefsWriter::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void PrefsWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasWaiting_ || stop_; });
    if (!hasWaiting_) return;  // stopped with nothing left to write
    writing_.swap(waiting_);
    writingNumber_ = waitingNumber_;
    hasWaiting_ = false;
    busy_ = true;
    lock.unlock();
    WriteOne(writing_, writingNumber_);
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
}

int PrefsWriter::CreateFileWith(const fs::path& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = WriteAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(path.c_str());
  return error;
}

bool PrefsWriter::WriteNow(const std::string& text, std::string& error) {
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  // A temp name of this process alone, created exclusively: a link or a file
  // someone put at that name is never written through or truncated.
  fs::path temp;
  int failed = EEXIST;
  for (int attempt = 0; attempt < 100 && failed == EEXIST; ++attempt) {
    temp = file_;
    temp += kTempMark + std::to_string(::getpid()) + "-" + std::to_string(tempCounter_++);
    failed = CreateFileWith(temp, text);
  }
  if (failed != 0) {
    error = "cannot write " + temp.string() + ": " + std::strerror(failed);
    return false;
  }
  if (::rename(temp.c_str(), file_.c_str()) != 0) {
    error = "cannot replace " + file_.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  fs::path parent = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // make the rename itself durable
    ::close(dir);
  }
  return true;
}

// Writes one save and records how it went; the status itself is taken under the lock.
void PrefsWriter::WriteOne(const PrefsValues& values, uint64_t number) {
  std::string error;
  bool ok = WriteNow(Text(values), error);
  if (ok && AfterDurableWrite()) AfterDurableWrite()();
  std::unique_lock lock(mutex_, std::defer_lock);
  if (thread_.joinable()) lock.lock();  // inline, the caller already holds it
  ++status_.written;
  if (ok) status_.onDisk = number;
  status_.failing = !ok;
  failing_ = !ok;
  if (!ok) {
    ++status_.failures;
    status_.error = std::move(error);
  }
}

std::function<void()>& PrefsWriter::AfterDurableWrite() {
  static std::function<void()> hook;
  return hook;
}

void PrefsWriter::SetAfterDurableWrite(std::function<void()> hook) { AfterDurableWrite() = std::move(hook); }

void PrefsWriter::RemoveStaleTempFiles(const fs::path& file) {
  std::error_code ec;
  fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string prefix = file.filename().string() + kTempMark;
  for (auto it = fs::directory_iterator(parent, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().starts_with(prefix) && !fs::is_directory(it->symlink_status(ec)))
      fs::remove(it->path(), ec);  // a link itself, never its target
}

}  // namespace engine
