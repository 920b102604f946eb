/*
 * Checks the in-game log window as a bounded list of entries with a visibility switch. Entries are
 * written directly and read back with the frame and time they were stamped with, while the limit
 * is tested by counting what was dropped as well as what stayed. The toggle is driven by key
 * events queued before a step, since the window reacts to them during the frame.
 */
#include "engine/services/LogWindow.h"

#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace engine;

namespace {

class LogWindowTest : public EngineTest {};

// Titles alone are enough to show which entries survived and in what order.
std::vector<std::string> Titles(const LogWindow& window) {
  std::vector<std::string> titles;
  for (const LogWindowEntry& e : window.Entries()) titles.push_back(e.title);
  return titles;
}

TEST_F(LogWindowTest, KeepsEachEntryWithItsFieldsAndFrame) {
  Step(3);
  LogWindow& window = LogWindow::Current();
  window.Write("StartLevel", "Level_1", "Analytics", LogWindow::kGreen);
  Step();
  // No colour is given here, so this entry shows the default, white.
  window.Write("Init", "", "Analytics");

  ASSERT_EQ(window.Entries().size(), 2u);
  const LogWindowEntry& first = window.Entries()[0];
  EXPECT_EQ(first.title, "StartLevel");
  EXPECT_EQ(first.detail, "Level_1");
  EXPECT_EQ(first.category, "Analytics");
  EXPECT_EQ(first.colour, LogWindow::kGreen);
  EXPECT_EQ(first.frame, 3u);
  const LogWindowEntry& second = window.Entries()[1];
  EXPECT_EQ(second.colour, LogWindow::kWhite);
  EXPECT_EQ(second.frame, 4u);
  EXPECT_GT(second.unscaledTime, first.unscaledTime);
  EXPECT_EQ(&LogWindow::Current(), &window) << "one window per world";
}

TEST_F(LogWindowTest, DropsTheOldestEntriesPastTheLimit) {
  struct Case {
    size_t capacity;
    int writes;
    size_t shrinkTo;  // 0: keep the capacity
    std::vector<std::string> kept;
    uint64_t dropped;
  };
  // In the last case all five writes fit; shrinking to 2 then drops "0", "1" and "2", hence 3
  // dropped.
  const Case cases[] = {
      {3, 2, 0, {"0", "1"}, 0}, {3, 5, 0, {"2", "3", "4"}, 2},
      {1, 3, 0, {"2"}, 2},      {0, 2, 0, {"1"}, 1},  // a limit of 0 still shows the newest line
      {5, 5, 2, {"3", "4"}, 3},
  };
  for (const Case& c : cases) {
    // The dropped count adds up over a window's life, so each case needs a new one.
    RestartWorld();
    LogWindow& window = LogWindow::Current();
    window.SetCapacity(c.capacity);
    for (int i = 0; i < c.writes; ++i) window.Write(std::to_string(i), "", "Test");
    // Shrinking has to evict at once, as no further write follows to trigger it.
    if (c.shrinkTo) window.SetCapacity(c.shrinkTo);
    EXPECT_EQ(Titles(window), c.kept) << "capacity " << c.capacity << ", " << c.writes << " writes";
    EXPECT_EQ(window.DroppedCount(), c.dropped) << "capacity " << c.capacity << ", " << c.writes << " writes";
  }
}

TEST_F(LogWindowTest, F1TogglesTheWindowOncePerPress) {
  LogWindow& window = LogWindow::Current();
  enum Action { None, PressF1, ReleaseF1, PressA };
  struct Frame {
    std::vector<Action> input;
    bool visible;
  };
  const Frame frames[] = {
      {{}, false},         {{PressF1}, true},
      {{}, true},                                         // held
      {{ReleaseF1}, true}, {{PressA}, true},              // another key changes nothing
      {{PressF1}, false},  {{ReleaseF1, PressF1}, true},  // released and pressed again within one frame
  };
  int index = 0;
  for (const Frame& f : frames) {
    // All events of a row are queued before one Step, so a release and a press can fall into the
    // same frame.
    for (Action a : f.input) {
      if (a == PressF1) driver().KeyDown(Key::F1);
      if (a == ReleaseF1) driver().KeyUp(Key::F1);
      if (a == PressA) driver().KeyDown(Key::A);
    }
    uint64_t revision = window.Revision();
    bool before = window.visible;
    Step();
    EXPECT_EQ(window.visible, f.visible) << "frame " << index;
    // The revision must move exactly when the visibility does: a held key or another key leaves it
    // alone.
    EXPECT_EQ(window.Revision() != revision, window.visible != before) << "frame " << index;
    ++index;
  }
}

}  // namespace
