/*
 * Checks what a Button does with presses: whether listeners run, in which order, and how the
 * target graphic is tinted. The fixture builds one button in the middle of a canvas with a Counter
 * listening to it, and the tests feed pointer events through the driver and step the world so that
 * they take effect. Clicks are judged by the counter or by a panel's log, tints by reading the
 * graphic directly.
 */
#include "UiTest.h"
#include "engine/ui/UiActions.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
 public:
  void Count() { ++count; }
  int count = 0;
};

// Hide is virtual and logs the class that ran it, so a test can tell whether a call made through
// the base reached the override.
class Panel : public Behaviour {
 public:
  virtual void Hide() { log.push_back("Panel.Hide"); }
  std::vector<std::string> log;
};
class WinPanel : public Panel {
 public:
  void Hide() override { log.push_back("WinPanel.Hide"); }
  void Extra() { log.push_back("WinPanel.Extra"); }
};

class ButtonTest : public UiTest {
 protected:
  ButtonTest() {
    canvas = MakeCanvas();
    Image* image = MakeImage(canvas->gameObject(), "button", {300, 120});
    button = image->gameObject().AddComponent<Button>();
    counter = image->gameObject().AddComponent<Counter>();
    button->onClick.Subscribe(counter, &Counter::Count);
    Step();
  }
  Canvas* canvas;
  Button* button;
  Counter* counter;
  // Middle of a 1080 x 1920 screen. The 300 x 120 button reaches 150 to either side of it and 60
  // above and below.
  const Vector2 centre{540, 960};
};

// One way to change the scene before a tap. The clicks field is the count expected from that
// single tap, and what names the case in a failure message.
struct ClickCase {
  const char* what;
  void (*arrange)(Button& button);
  int clicks;
};

TEST_F(ButtonTest, AClickRunsTheListenersOnlyWhileTheButtonCanBePressed) {
  const ClickCase cases[] = {
      {"interactable", [](Button&) {}, 1},
      {"not interactable", [](Button& b) { b.interactable = false; }, 0},
      {"under a group that is not interactable",
       [](Button& b) { b.transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable = false; }, 0},
      {"under an overlay that lets the pointer through",
       [](Button& b) {
         // Added after the button under the same parent, the overlay lies on top of it, so the tap
         // reaches the button only because the group lets it through.
         auto* overlay = GameObject::Create("overlay");
         overlay->transform().SetParent(b.transform().parent(), false);
         overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         EnsureRectTransform(*overlay).StretchToParent();
         overlay->AddComponent<Image>();
       },
       1},
      {"under an overlay that blocks",
       [](Button& b) {
         auto* overlay = GameObject::Create("overlay");
         overlay->transform().SetParent(b.transform().parent(), false);
         EnsureRectTransform(*overlay).StretchToParent();
         overlay->AddComponent<Image>()->color = {0, 0, 0, 0};  // invisible still blocks
       },
       0},
      {"disabled", [](Button& b) { b.setEnabled(false); }, 0},
  };
  // The cases share one button, so the end of the loop must undo whatever an arrange function may
  // have changed; a leftover overlay or group would decide the next case too.
  for (const ClickCase& c : cases) {
    counter->count = 0;
    c.arrange(*button);
    Step();
    Tap(centre);
    EXPECT_EQ(counter->count, c.clicks) << c.what;
    // Back to a plain interactable button.
    for (GameObject* go : world().objects())
      if (go && go->name == "overlay") DestroyImmediate(go);
    if (auto* group = canvas->GetComponent<CanvasGroup>()) DestroyImmediate(group);
    button->interactable = true;
    button->setEnabled(true);
  }
}

TEST_F(ButtonTest, AReleaseOffTheButtonIsNoClick) {
  driver().PointerDown(centre);
  Step();
  // 300 above the centre is well past the button's upper edge at 60.
  driver().PointerUp({centre.x, centre.y + 300});
  Step();
  EXPECT_EQ(counter->count, 0);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, AuthoredListenersRunByNameBeforeTheOnesAddedInCode) {
  // Actions are registered under a type and a name. Hide is known just for Panel, so finding it on
  // a WinPanel target needs a lookup through the base class.
  UiActions::Add<Panel>("Hide", &Panel::Hide);
  UiActions::Add<WinPanel>("Extra", &WinPanel::Extra);
  auto* win = GameObject::Create("win")->AddComponent<WinPanel>();
  button->onClick.Subscribe(win, 1, [win] { win->log.push_back("code"); });
  button->onClickCalls = {{Ref<Component>(win), "Hide"},                 // a base registration, virtual call
                          {Ref<Component>(win), "Extra"},                // the exact type
                          {Ref<Component>(&win->transform()), "Extra"},  // the object: its component that has it
                          {Ref<Component>(), "Hide"}};                   // an empty target does nothing
  Tap(centre);
  // Four authored calls leave three entries since the empty target adds none. The code listener
  // comes last although it was subscribed before the authored list was set.
  EXPECT_EQ(win->log, (std::vector<std::string>{"WinPanel.Hide", "WinPanel.Extra", "WinPanel.Extra", "code"}));
}

TEST_F(ButtonTest, AnUnknownAuthoredMethodIsReportedAndTheRestStillRun) {
  LogCapture log;
  button->onClickCalls = {{Ref<Component>(counter), "NoSuchMethod"}};
  Tap(centre);
  EXPECT_TRUE(log.Contains("no action 'NoSuchMethod'"));
  // The counter's own subscription from the fixture still runs after the failed lookup.
  EXPECT_EQ(counter->count, 1);
}

TEST_F(ButtonTest, ColourTintFollowsPressAndInteractable) {
  Graphic* graphic = button->TargetGraphic();
  // With no fade the tint reaches its new colour within the step that changes the state, so exact
  // comparison works.
  button->colors.fadeDuration = 0;
  EXPECT_EQ(graphic->tint, button->colors.normalColor);
  driver().PointerDown(centre);
  Step();
  EXPECT_EQ(graphic->tint, button->colors.pressedColor);
  driver().PointerUp(centre);
  Step();
  EXPECT_EQ(graphic->tint, button->colors.normalColor);
  button->interactable = false;
  Step();
  EXPECT_EQ(graphic->tint, button->colors.disabledColor);
  // The drawn colour carries the tint and the alpha of the groups above.
  canvas->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  // No step comes between adding the group and this read, so the group alpha has to be taken into
  // account at the call.
  Color drawn = graphic->drawColor();
  EXPECT_FLOAT_EQ(drawn.r, button->colors.disabledColor.r);
  EXPECT_FLOAT_EQ(drawn.a, button->colors.disabledColor.a * 0.5f);
}

TEST_F(ButtonTest, TheTintFadesInUnscaledTime) {
  Graphic* graphic = button->TargetGraphic();
  button->colors.fadeDuration = 0.1f;
  Time::setTimeScale(0);
  driver().PointerDown(centre);
  Step();
  // One frame is about 0.017 s of the 0.1 s fade, so the tint is still on its way. Six more frames
  // make 7 / 60 = 0.117 s, past the end, even though the time scale is 0.
  EXPECT_GT(graphic->tint.r, button->colors.pressedColor.r);
  Step(6);
  EXPECT_FLOAT_EQ(graphic->tint.r, button->colors.pressedColor.r);
}

}  // namespace
