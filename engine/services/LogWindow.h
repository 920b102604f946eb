#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

// One line of the in-game log window.
struct LogWindowEntry {
  std::string title;
  std::string detail;    // may be empty
  std::string category;  // e.g. "Analytics"
  Color colour;
  uint64_t frame = 0;       // frame in which it was written
  double unscaledTime = 0;  // run clock (unaffected by the time scale) at that moment
};

// The in-game log window's model: a bounded list of coloured entries and
// whether the window is shown. F1 toggles it (checked once per frame, after
// input). The renderer draws it from the public state below; main thread only.
// The window exists from the first use of LogWindow::Current() in a world.
class LogWindow : public WorldService {
 public:
  static constexpr size_t kDefaultCapacity = 256;
  static constexpr Color kWhite{1, 1, 1, 1};
  static constexpr Color kGreen{0, 1, 0, 1};
  static constexpr Color kYellow{1, 0.92f, 0.016f, 1};
  static constexpr Color kRed{1, 0, 0, 1};
  static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

  explicit LogWindow(World& world);
  ~LogWindow() override;
  LogWindow(const LogWindow&) = delete;
  LogWindow& operator=(const LogWindow&) = delete;

  // The current world's window.
  static LogWindow& Current();

  // Whether the window is shown. F1 flips it; code may set it too.
  bool visible = false;

  // Appends an entry, dropping the oldest once the list is over capacity.
  void Write(std::string title, std::string detail, std::string category, Color colour = kWhite);
  void Clear();

  // Entries, oldest first; never more than Capacity().
  const std::deque<LogWindowEntry>& Entries() const { return entries_; }
  size_t Capacity() const { return capacity_; }
  // At least 1; shrinking drops the oldest entries at once.
  void SetCapacity(size_t capacity);
  // Entries dropped for the limit since the window was made.
  uint64_t DroppedCount() const { return dropped_; }
  // Grows on every change of the entries or of `visible` through F1, so a renderer can
  // rebuild its cached text only when something changed.
  uint64_t Revision() const { return revision_; }

 private:
  void TrimToCapacity();
  World& world_;
  int inputHook_;
  std::deque<LogWindowEntry> entries_;
  size_t capacity_ = kDefaultCapacity;
  uint64_t dropped_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace engine
