/*
 * Sends each log line to stderr, if its level is high enough, and then to every registered sink,
 * whatever the level. One mutex guards the sink list, the id counter and the stderr level, which
 * worker threads may use at the same time. LogCapture is a sink tied to an object's lifetime: it
 * registers in its constructor and is removed in its destructor.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
};

LogState& State() {
  // Built at first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& state = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(state.mutex);
    // Relies on the order of LogLevel: with Warning set, Info is held back while Warning and Error
    // are printed.
    if (level >= state.stderrLevel) {
      // Printed straight from the view: a line that only goes to stderr allocates nothing.
      int length = static_cast<int>(message.size());
      const std::string* where = context ? &context->name : nullptr;
      // A component is reported under its game object's name. The cast gives null for a null
      // context, which leaves the line without a name.
      if (auto* component = dynamic_cast<const Component*>(context)) where = &component->gameObject().name;
      if (where && !where->empty())
        std::fprintf(stderr, "[%s] %.*s (%s)\n", ToString(level), length, message.data(), where->c_str());
      else
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), length, message.data());
    }
    if (state.sinks.empty()) return;
    sinks.reserve(state.sinks.size());
    // The sinks are copied so that they run after the lock is released. The mutex is not
    // recursive, so a sink that logs, or adds or removes a sink, would otherwise deadlock.
    for (auto& entry : state.sinks) sinks.push_back(entry.second);
  }
  std::string text(message);
  for (auto& sink : sinks) sink(level, text, context);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // An unknown id removes nothing.
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.stderrLevel = level;
}

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](LogLevel level, const std::string& message, const Object* context) {
    lines_.push_back({level, message, context});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.message.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& line : lines_) n += line.level == level;
  return n;
}

}  // namespace engine
