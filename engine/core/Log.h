#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

// The engine's log: stderr plus any number of sinks (tests read them).
// Safe to call from worker threads; sinks run on the calling thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string& message, const Object* context)>;

  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Lines below this level are not written to stderr (sinks still see them).
  static void SetStderrLevel(LogLevel level);
};

// Collects log lines for as long as it lives; used by tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string message;
    const Object* context;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int sink_;
  std::vector<Line> lines_;
};

}  // namespace engine
