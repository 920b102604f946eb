/*
 * Checks which UI object receives a pointer event and which events follow from a press, a move and
 * a release. PointerRecorder components write lines such as "over.Down" into one shared journal,
 * so a single comparison covers both the receiver and the order. The driver queues pointer input
 * and Step delivers it, which means that input given between two steps belongs to the same frame.
 * Positions are worked out from a 1080 x 1920 screen whose middle is (540, 960).
 */
#include "UiTest.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

class EventRoutingTest : public UiTest {
 protected:
  // Two overlapping panels: "under" first, "over" as a later sibling.
  void MakeOverlap() {
    canvas = MakeCanvas();
    // Both panels are centred: under reaches 200 from the centre and over 100, so a tap in the
    // middle falls on both, and one 150 to the side on under alone.
    under = MakeImage(canvas->gameObject(), "under", {400, 400});
    over = MakeImage(canvas->gameObject(), "over", {200, 200});
    under->gameObject().AddComponent<PointerRecorder>(&journal, "under");
    over->gameObject().AddComponent<PointerRecorder>(&journal, "over");
  }
  Canvas* canvas = nullptr;
  Image* under = nullptr;
  Image* over = nullptr;
  const Vector2 centre{540, 960};
};

// A change to the overlapping panels and the journal expected from a tap at their centre. An empty
// journal means that neither recorder was told of the tap.
struct RoutingCase {
  const char* what;
  void (*arrange)(Canvas& canvas, Image& under, Image& over);
  Journal expected;
};

TEST_F(EventRoutingTest, ATapGoesToTheTopmostElementThatTakesThePointer) {
  const RoutingCase cases[] = {
      {"later sibling on top", [](Canvas&, Image&, Image&) {}, {"over.Down", "over.Up", "over.Click"}},
      {"not a raycast target",
       [](Canvas&, Image&, Image& o) { o.raycastTarget = false; },
       {"under.Down", "under.Up", "under.Click"}},
      {"group that does not block raycasts",
       [](Canvas&, Image&, Image& o) { o.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       {"under.Down", "under.Up", "under.Click"}},
      {"sibling order changed",
       [](Canvas&, Image&, Image& o) { o.transform().SetSiblingIndex(0); },
       {"under.Down", "under.Up", "under.Click"}},
      {"inactive",
       [](Canvas&, Image&, Image& o) { o.gameObject().SetActive(false); },
       {"under.Down", "under.Up", "under.Click"}},
      {"handler disabled: the graphic still takes the pointer",
       [](Canvas&, Image&, Image& o) { o.GetComponent<PointerRecorder>()->setEnabled(false); },
       {}},
      {"graphic without handlers swallows it",
       [](Canvas&, Image&, Image& o) { Destroy(o.GetComponent<PointerRecorder>()); },
       {}},
      {"a canvas with a higher sorting order is on top",
       [](Canvas&, Image& u, Image&) {
         // The under panel moves to a canvas of higher order, which outranks the sibling order
         // that put over on top.
         auto* top = GameObject::Create("top canvas")->AddComponent<Canvas>();
         top->sortingOrder = 5;
         u.transform().SetParent(&top->transform(), false);
       },
       {"under.Down", "under.Up", "under.Click"}},
  };
  for (const RoutingCase& c : cases) {
    // Some cases destroy, move or deactivate panels, so each one starts from a new world and
    // MakeOverlap replaces the old pointers.
    RestartWorld();
    journal.clear();
    MakeOverlap();
    c.arrange(*canvas, *under, *over);
    Step();
    // Cleared again after the step, so that the journal holds just what the tap causes.
    journal.clear();
    Tap(centre);
    EXPECT_EQ(journal, c.expected) << c.what;
  }
}

TEST_F(EventRoutingTest, AnEventGoesUpToTheNearestAncestorThatHandlesIt) {
  canvas = MakeCanvas();
  Image* button = MakeImage(canvas->gameObject(), "button", {300, 100});
  button->gameObject().AddComponent<PointerRecorder>(&journal, "button");
  // The icon lies over the button's centre and takes the hit, but has no handler of its own, so
  // the events climb to its parent.
  Image* icon = MakeImage(button->gameObject(), "icon", {50, 50});
  (void)icon;
  Step();
  Tap(centre);
  EXPECT_EQ(journal, (Journal{"button.Down", "button.Up", "button.Click"}));
}

TEST_F(EventRoutingTest, AClickNeedsTheReleaseOverTheSameElement) {
  MakeOverlap();
  Step();
  // The press and the release are in separate frames here, so the jump of 150 pixels between them
  // also shows up as a drag.
  driver().PointerDown(centre);
  Step();
  driver().PointerUp({centre.x + 150, centre.y});  // off "over", still on "under"
  Step();
  // The release still goes to what took the press, but it is no click.
  EXPECT_EQ(journal, (Journal{"over.Down", "over.BeginDrag", "over.Drag", "over.Up", "over.EndDrag"}));
}

TEST_F(EventRoutingTest, PressAndReleaseInOneFrameStillClick) {
  MakeOverlap();
  Step();
  driver().PointerDown(centre);
  // No step separates the two, so a press and its release must both be handled within one frame,
  // in the order they came.
  driver().PointerUp(centre);
  Step();
  EXPECT_EQ(journal, (Journal{"over.Down", "over.Up", "over.Click"}));
}

TEST_F(EventRoutingTest, DragDeltasAddUpToTheMovementSinceThePress) {
  MakeOverlap();
  // Set here because the moves below are chosen around it: 4 pixels stay under the threshold, (12,
  // 5) is 13 pixels long and crosses it.
  EventSystem::Current().pixelDragThreshold = 10;
  Step();
  driver().PointerDown(centre);
  Step();
  driver().PointerMove(centre + Vector2(4, 0));  // under the threshold: no drag yet
  Step();
  EXPECT_EQ(journal, (Journal{"over.Down"}));
  driver().PointerMove(centre + Vector2(12, 5));
  Step();
  driver().PointerMove(centre + Vector2(20, 5));
  driver().PointerMove(centre + Vector2(30, -10));  // two moves in a frame: one drag event
  Step();
  Step();  // no movement: no drag event
  driver().PointerUp(centre + Vector2(30, -10));
  Step();
  // The pointer is still over the panel at the release, so a click comes even after a drag,
  // between Up and EndDrag.
  EXPECT_EQ(journal, (Journal{"over.Down", "over.BeginDrag", "over.Drag", "over.Drag", "over.Up", "over.Click",
                              "over.EndDrag"}));
  auto* recorder = over->GetComponent<PointerRecorder>();
  ASSERT_EQ(recorder->drags.size(), 2u);
  // The first delta counts from the press, including the 4 pixels that started no drag. The second
  // is (30, -10) - (12, 5) = (18, -15), and the two add up to the full (30, -10).
  EXPECT_EQ(recorder->drags[0], Vector2(12, 5));
  EXPECT_EQ(recorder->drags[1], Vector2(18, -15));
}

TEST_F(EventRoutingTest, PointerEventsArriveBeforeTheFramesUpdate) {
  // Notes in each Update whether the press has arrived by then. The first step has no press and
  // gives false; the second must already give true, which fails if input is handled after Update.
  struct SeesPress : PointerRecorder {
    using PointerRecorder::PointerRecorder;
    void Update() override { updates.push_back(pressed); }
    void OnPointerDown(PointerEventData& e) override {
      PointerRecorder::OnPointerDown(e);
      pressed = true;
    }
    bool pressed = false;
    std::vector<bool> updates;
  };
  canvas = MakeCanvas();
  Image* surface = FullScreen(canvas->gameObject(), "surface");
  auto* seen = surface->gameObject().AddComponent<SeesPress>(&journal, "surface");
  Step();
  driver().PointerDown({10, 10});
  Step();
  EXPECT_EQ(seen->updates, (std::vector<bool>{false, true}));
}

TEST_F(EventRoutingTest, EachPointerIsRoutedOnItsOwn) {
  canvas = MakeCanvas();
  Image* left = MakeImage(canvas->gameObject(), "left", {200, 200}, {-300, 0});
  Image* right = MakeImage(canvas->gameObject(), "right", {200, 200}, {300, 0});
  auto* l = left->gameObject().AddComponent<PointerRecorder>(&journal, "left");
  auto* r = right->gameObject().AddComponent<PointerRecorder>(&journal, "right");
  Step();
  // The panels' centres are 300 to either side of the middle, at 540 - 300 = 240 and 540 + 300 =
  // 840. The pointers are released in the opposite order to show that neither ends the other's
  // press.
  driver().PointerDown({240, 960}, 0);
  driver().PointerDown({840, 960}, 1);
  Step();
  driver().PointerUp({840, 960}, 1);
  Step();
  driver().PointerUp({240, 960}, 0);
  Step();
  EXPECT_EQ(journal, (Journal{"left.Down", "right.Down", "right.Up", "right.Click", "left.Up", "left.Click"}));
  EXPECT_EQ(l->lastPointerId, 0);
  EXPECT_EQ(r->lastPointerId, 1);
}

TEST_F(EventRoutingTest, IsPointerOverUiFollowsWhatTakesThePointer) {
  canvas = MakeCanvas();
  Image* panel = MakeImage(canvas->gameObject(), "panel", {200, 200});
  Image* decoration = MakeImage(canvas->gameObject(), "decoration", {200, 200}, {400, 0});
  // It is drawn at x = 540 + 400 = 940 but takes no pointer, so the second case below expects
  // false there.
  decoration->raycastTarget = false;
  struct Case {
    Vector2 at;
    bool over;
  };
  for (Case c : {Case{{540, 960}, true}, Case{{940, 960}, false}, Case{{10, 10}, false}}) {
    // Moves alone are enough; the answer does not need a press.
    driver().PointerMove(c.at);
    Step();
    EXPECT_EQ(EventSystem::IsPointerOverUI(0), c.over) << c.at.x;
  }
  EXPECT_FALSE(EventSystem::IsPointerOverUI(7));  // a pointer never seen
  // The same place as the first case, now with the panel gone.
  panel->gameObject().SetActive(false);
  driver().PointerMove({540, 960});
  Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
}

}  // namespace
