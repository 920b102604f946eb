#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class HttpTransfer;
struct HttpTransferOutcome;

// An HTTP request: the transfer runs on a worker thread, and the request
// completes at a frame boundary on the main thread (after the frame's scene
// operations), so a frame routine can simply co_await it:
//
//   auto request = WebRequest::Head("https://example.com", 5);
//   co_await request;
//   bool ok = request->result() == WebRequest::Result::Success && request->responseCode() == 200;
//
// Dropping the last reference to a request in flight cancels its transfer.
// Needs a running World; without one it completes at once as a connection error.
class WebRequest : public AsyncOperation {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  // Sends a HEAD request. Only http:// and https:// URLs are accepted (others
  // complete as a connection error). timeoutSeconds <= 0: no time-out of its own.
  static std::shared_ptr<WebRequest> Head(std::string url, double timeoutSeconds);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Stops the transfer; the request completes at the next frame boundary as a connection error.
  void Abort();

  const std::string& url() const { return url_; }
  double timeout() const { return timeout_; }
  // InProgress until isDone.
  Result result() const { return result_; }
  // The last HTTP status received; 0 when none (a connection error before any answer).
  int64_t responseCode() const { return responseCode_; }
  // Empty on success; the failure otherwise (a connection problem, or the HTTP status line).
  const std::string& error() const { return error_; }

  struct PrivateTag {};
  WebRequest(PrivateTag, std::string url, double timeoutSeconds);

 private:
  friend class WebRequestService;
  void Finish(const HttpTransferOutcome& outcome);

  std::string url_;
  double timeout_;
  std::shared_ptr<HttpTransfer> transfer_;
  Result result_ = Result::InProgress;
  int64_t responseCode_ = 0;
  std::string error_;
};

const char* ToString(WebRequest::Result result);

}  // namespace engine
