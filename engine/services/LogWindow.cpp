/*
 * Keeps the log window's entries within a capacity and flips its visibility on F1, through a frame
 * hook that lives as long as the window. Changes made through these methods raise revision_, which
 * tells a renderer to refresh.
 */
#include "engine/services/LogWindow.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace engine {

LogWindow::LogWindow(World& world) : world_(world) {
  inputHook_ = world_.AddHook(FrameHook::LogWindowToggle, [this] {
    if (Input::GetKeyDown(Key::F1)) {
      visible = !visible;
      ++revision_;
    }
  });
}

// The hook's lambda captures this, so it must not outlive the window.
LogWindow::~LogWindow() { world_.RemoveHook(inputHook_); }

LogWindow& LogWindow::Current() { return World::Current().Service<LogWindow>(); }

void LogWindow::Write(std::string title, std::string detail, std::string category, Color colour) {
  const Clock& clock = world_.clock();
  entries_.push_back(
      {std::move(title), std::move(detail), std::move(category), colour, clock.frameCount, clock.unscaledTime});
  TrimToCapacity();
  ++revision_;
}

void LogWindow::Clear() {
  entries_.clear();
  ++revision_;
}

void LogWindow::SetCapacity(size_t capacity) {
  capacity_ = std::max<size_t>(capacity, 1);
  TrimToCapacity();
  ++revision_;
}

void LogWindow::TrimToCapacity() {
  while (entries_.size() > capacity_) {
    entries_.pop_front();
    ++dropped_;
  }
}

}  // namespace engine
