#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace engine {

// How a transfer ended. Written by the worker before it marks the transfer
// finished; read by the main thread after.
struct HttpTransferOutcome {
  bool transferred = false;  // false: no HTTP exchange completed (refused, unreachable, timed out, aborted)
  bool aborted = false;      // stopped by Cancel()
  int64_t status = 0;        // last HTTP status received, 0 when none
  std::string statusLine;    // e.g. "HTTP/1.1 404 Not Found"
  std::string error;         // why it did not transfer
};

// One HEAD transfer with libcurl, shared by the main thread and the worker that runs it.
class HttpTransfer {
 public:
  HttpTransfer(std::string url, double timeoutSeconds) : url_(std::move(url)), timeoutSeconds_(timeoutSeconds) {}
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Worker thread: runs the transfer to its end, then marks it finished.
  void Run();
  // Any thread: stops a running transfer as soon as possible (it ends as aborted).
  void Cancel();
  // Instead of Run, on the thread that owns it: ends without any transfer.
  void FinishWithError(std::string error);

  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Valid once Finished().
  const HttpTransferOutcome& outcome() const { return outcome_; }

  // libcurl's header callback: keeps the last status line.
  void OnHeaderLine(const char* data, size_t size);

 private:
  void Perform();
  const std::string url_;
  const double timeoutSeconds_;
  HttpTransferOutcome outcome_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::mutex multiMutex_;
  void* multi_ = nullptr;  // the running transfer's curl multi handle (the browser's fetch on the web), to cancel it
};

}  // namespace engine
