#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1 for the web request tests, serving on its own thread:
//   /status/<code>    answers with that status and no body
//   /silent           reads the request and never answers (the connection stays open)
//   /redirect/ok      302 to /status/200
//   /redirect/file    302 to a file:// address
class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view path) const;
  // Request lines received so far, e.g. "HEAD /status/200 HTTP/1.1".
  std::vector<std::string> RequestLines() const;
  // Silent connections that the client has closed.
  int SilentClosedByClient() const;

  // A loopback port with nothing listening on it.
  static int ClosedPort();

 private:
  void Serve();
  void Answer(int fd);
  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requestLines_;
  std::vector<int> silent_;
  int silentClosed_ = 0;
};
