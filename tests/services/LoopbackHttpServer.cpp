/*
 * A small HTTP server on the loopback address that gives tests canned answers chosen by the
 * request path. One thread waits in Serve for new clients, for the wake pipe and for connections
 * held open without an answer, and Answer handles each client to its end before the next is
 * accepted. The request lines, the silent connections and their closed count are shared with the
 * test's thread under mutex_. The destructor wakes the thread through the pipe and joins it before
 * closing any descriptor.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

int ListenOnLoopback(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen failed");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

// send may take only part of the text, so it loops. MSG_NOSIGNAL turns a client that has gone away
// into an error return instead of a SIGPIPE that would end the test process.
void SendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// Each extra header must bring its own "\r\n", because the fixed headers follow directly.
std::string Response(int status, const char* reason, const std::string& extraHeaders = "") {
  char head[128];
  std::snprintf(head, sizeof head, "HTTP/1.1 %d %s\r\n", status, reason);
  return head + extraHeaders + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Whatever";
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = ListenOnLoopback(&port_);
  if (::pipe2(wakePipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Started last, since Serve uses the listening socket and the pipe from its first round.
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  char stop = 1;
  (void)!::write(wakePipe_[1], &stop, 1);
  thread_.join();
  for (int fd : silent_) ::close(fd);
  ::close(listenFd_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<std::string> LoopbackHttpServer::RequestLines() const {
  std::lock_guard lock(mutex_);
  return requestLines_;
}

int LoopbackHttpServer::SilentClosedByClient() const {
  std::lock_guard lock(mutex_);
  return silentClosed_;
}

// Binds a port only to learn its number and closes it again, so that nothing listens there.
int LoopbackHttpServer::ClosedPort() {
  int port = 0;
  ::close(ListenOnLoopback(&port));
  return port;
}

void LoopbackHttpServer::Serve() {
  for (;;) {
    // Slot 0 is the wake pipe, slot 1 the listener, and silent connections start at 2. Rebuilt
    // each round because Answer and the loop below change silent_.
    std::vector<pollfd> fds{{wakePipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
    {
      std::lock_guard lock(mutex_);
      for (int fd : silent_) fds.push_back({fd, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) return;
    if (fds[1].revents & POLLIN) {
      int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) Answer(client);
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      char buffer[256];
      // Bytes from a silent client are read and thrown away; 0 or an error means that the
      // connection is over.
      if (::recv(fds[i].fd, buffer, sizeof buffer, 0) > 0) continue;
      std::lock_guard lock(mutex_);
      std::erase(silent_, fds[i].fd);
      ::close(fds[i].fd);
      ++silentClosed_;
    }
  }
}

// Owns `fd`: it is either closed at the end or handed to silent_, which Serve and the destructor
// close.
void LoopbackHttpServer::Answer(int fd) {
  // The client sends its whole request at once; a time-out keeps a stuck one from blocking the server.
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  std::string line = request.substr(0, request.find("\r\n"));
  std::string path;
  // The path lies between the first and the last space: in "GET /status/204 HTTP/1.1" these are at
  // 3 and 15, giving 11 characters from 4. A line without two spaces leaves it empty and ends in a
  // 404.
  if (size_t a = line.find(' '), b = line.rfind(' '); a != std::string::npos && b > a)
    path = line.substr(a + 1, b - a - 1);
  {
    std::lock_guard lock(mutex_);
    requestLines_.push_back(line);
    if (path == "/silent") {
      silent_.push_back(fd);
      return;
    }
  }
  if (path.starts_with("/status/")) {
    // Skips the 8 characters of "/status/"; text that is not a number gives 0.
    int status = std::atoi(path.c_str() + 8);
    SendAll(fd, Response(status, ReasonOf(status)));
  } else if (path == "/redirect/ok") {
    SendAll(fd, Response(302, "Found", "Location: /status/200\r\n"));
  } else if (path == "/redirect/file") {
    SendAll(fd, Response(302, "Found", "Location: file:///etc/hostname\r\n"));
  } else {
    SendAll(fd, Response(404, "Not Found"));
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}
