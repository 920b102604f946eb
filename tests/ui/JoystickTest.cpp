/*
 * Checks how a floating Joystick turns drags and held keys into a deflection between -1 and 1 on
 * two axes. The tests build a stick over the whole screen, queue pointer or key input through the
 * driver and step before reading the result. A drag is measured from the point of the press and
 * divided by the background's radius of 100 reference units, so the expected values depend on the
 * screen size too. Releasing the pointer or deactivating the stick brings the deflection back to
 * zero.
 */
#include <cmath>

#include "UiTest.h"
#include "engine/ui/Joystick.h"

using namespace engine;

namespace {

class JoystickTest : public UiTest {
 protected:
  // A floating stick over the whole screen with a 200-unit background.
  void MakeStick(int screenWidth = 1080, int screenHeight = 1920) {
    // Set before the canvas is made, so that the first frame already runs at the wanted size.
    world().SetScreenSize(screenWidth, screenHeight);
    Canvas* canvas = MakeCanvas();
    Image* area = FullScreen(canvas->gameObject(), "stick area");
    // Fully transparent, yet the area still takes the presses.
    area->color = {0, 0, 0, 0};
    stick = area->gameObject().AddComponent<Joystick>();
    Image* background = MakeImage(area->gameObject(), "background", {200, 200});
    Image* handle = MakeImage(background->gameObject(), "handle", {80, 80});
    // Neither part takes the pointer, so a press on top of them still goes to the area that holds
    // the stick.
    background->raycastTarget = handle->raycastTarget = false;
    stick->background = &background->rectTransform();
    stick->handle = &handle->rectTransform();
    Step();
  }
  void ExpectDeflection(float h, float v, const std::string& what) {
    EXPECT_NEAR(stick->Horizontal(), h, 1e-4f) << what;
    EXPECT_NEAR(stick->Vertical(), v, 1e-4f) << what;
  }
  Joystick* stick = nullptr;
};

// One drag with the stick's settings and the deflection expected at its end. The offset is in
// screen pixels with y pointing up, so a negative y gives a negative v.
struct DragCase {
  const char* what;
  int screenWidth, screenHeight;
  Joystick::AxisOptions axes;
  float deadZone;
  Vector2 offset;  // screen pixels from the press
  float h, v;
};

TEST_F(JoystickTest, ADragDeflectsTheStickByOffsetOverRadius) {
  // Each axis of a diagonal of length 1, about 0.707; the offset (100, 100) is longer than the
  // radius and is cut back to that length.
  const float d = std::sqrt(0.5f);
  // At 540 x 960 the radius is 100 * 0.5 = 50 pixels, so 25 pixels give 0.5. With a dead zone of
  // 0.3, a deflection of 0.2 becomes 0 while 0.4 stays 0.4 and is not rescaled.
  const DragCase cases[] = {
      {"half way right", 1080, 1920, Joystick::AxisOptions::Both, 0, {50, 0}, 0.5f, 0},
      {"full down", 1080, 1920, Joystick::AxisOptions::Both, 0, {0, -100}, 0, -1},
      {"beyond the rim is clamped", 1080, 1920, Joystick::AxisOptions::Both, 0, {300, 0}, 1, 0},
      {"diagonal keeps length 1", 1080, 1920, Joystick::AxisOptions::Both, 0, {100, 100}, d, d},
      {"half-size screen halves the radius", 540, 960, Joystick::AxisOptions::Both, 0, {-25, 25}, -0.5f, 0.5f},
      {"horizontal only", 1080, 1920, Joystick::AxisOptions::Horizontal, 0, {40, 60}, 0.4f, 0},
      {"inside the dead zone", 1080, 1920, Joystick::AxisOptions::Both, 0.3f, {20, 0}, 0, 0},
      {"outside the dead zone", 1080, 1920, Joystick::AxisOptions::Both, 0.3f, {0, 40}, 0, 0.4f},
  };
  for (const DragCase& c : cases) {
    RestartWorld();
    MakeStick(c.screenWidth, c.screenHeight);
    stick->axisOptions = c.axes;
    stick->deadZone = c.deadZone;
    // Off the centre of the screen, to show that the stick moves to the press; (324, 480) on the
    // full-size screen.
    Vector2 press{c.screenWidth * 0.3f, c.screenHeight * 0.25f};
    driver().PointerDown(press);
    Step();
    ExpectDeflection(0, 0, std::string(c.what) + " (at the press)");
    // The background came out where the player pressed.
    Vector3 at = stick->background->transform().position();
    EXPECT_NEAR(at.x, press.x, 1e-3f) << c.what;
    EXPECT_NEAR(at.y, press.y, 1e-3f) << c.what;
    EXPECT_TRUE(stick->background->gameObject().activeSelf()) << c.what;
    driver().PointerMove(press + c.offset);
    Step();
    ExpectDeflection(c.h, c.v, c.what);
    driver().PointerUp(press + c.offset);
    Step();
    ExpectDeflection(0, 0, std::string(c.what) + " (released)");
    EXPECT_FALSE(stick->background->gameObject().activeSelf()) << c.what;
  }
}

TEST_F(JoystickTest, TheHandleFollowsTheDragWithinTheBackground) {
  MakeStick(540, 960);
  driver().PointerDown({200, 300});
  Step();
  driver().PointerMove({200 + 30, 300});
  Step();
  // 30 px on a half-scale screen is 60 reference units: 0.6 of the 100-unit radius.
  EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-4f);
  EXPECT_NEAR(stick->handle->anchoredPosition().x, 60, 1e-3f);
  Vector3 knob = stick->handle->transform().position();
  // In screen pixels the knob is at 200 + 60 * 0.5 = 230, right under the pointer.
  EXPECT_NEAR(knob.x, 230, 1e-3f);
  driver().PointerMove({200 + 200, 300});
  Step();
  EXPECT_NEAR(stick->handle->anchoredPosition().x, 100, 1e-3f);  // stops at the rim
}

TEST_F(JoystickTest, KeysDeflectTheStickWhileNoPointerHoldsIt) {
  struct Case {
    std::vector<Key> held;
    float h, v;
  };
  const float d = std::sqrt(0.5f);
  // Letters and arrows count alike and opposite keys cancel: D and Left leave just Up. A and S
  // together are a diagonal, again held to length 1.
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::W}, 0, 1},
      {{Key::Right}, 1, 0},
      {{Key::A, Key::S}, -d, -d},
      {{Key::Up, Key::Down}, 0, 0},
      {{Key::D, Key::Left, Key::Up}, 0, 1},
  };
  MakeStick();
  for (const Case& c : cases) {
    for (Key k : c.held) driver().KeyDown(k);
    Step();
    ExpectDeflection(c.h, c.v, std::to_string(c.held.size()) + " keys");
    for (Key k : c.held) driver().KeyUp(k);
    // Runs a frame with the keys up, so that none is still held in the next case.
    Step();
  }
  // A held pointer wins over the keys.
  driver().KeyDown(Key::W);
  driver().PointerDown({500, 500});
  Step();
  driver().PointerMove({550, 500});
  Step();
  // W is still down; if it were added, the vertical axis would not be 0.
  ExpectDeflection(0.5f, 0, "pointer and key");
  // Switched off before the release, because the held W would otherwise take over once the pointer
  // is gone.
  stick->keyboardInput = false;
  driver().PointerUp({550, 500});
  Step();
  ExpectDeflection(0, 0, "keys switched off");
}

TEST_F(JoystickTest, ASecondFingerDoesNotTakeOverTheStick) {
  MakeStick();
  driver().PointerDown({500, 500}, 0);
  Step();
  // The second finger also lands on the full-screen area, so the stick itself has to tell the
  // pointers apart.
  driver().PointerDown({900, 1500}, 1);
  driver().PointerMove({550, 500}, 0);
  Step();
  ExpectDeflection(0.5f, 0, "first finger");
  driver().PointerUp({900, 1500}, 1);
  Step();
  // Lifting the other finger must not release the stick.
  EXPECT_TRUE(stick->IsHeld());
}

TEST_F(JoystickTest, ATouchSurfaceOnTheSameObjectSeesTheSamePresses) {
  MakeStick();
  // The recorder shares its object with the stick, so both must be given the same events; neither
  // may use them up.
  auto* surface = stick->gameObject().AddComponent<PointerRecorder>(&journal, "surface");
  driver().PointerDown({500, 500});
  Step();
  driver().PointerMove({560, 500});
  Step();
  EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-4f);
  driver().PointerUp({560, 500});
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"surface.Down", "surface.BeginDrag", "surface.Drag", "surface.Up",
                                               "surface.Click", "surface.EndDrag"}));
  // A single move gives a single delta, and 60 / 100 is the 0.6 read from the stick.
  EXPECT_EQ(surface->drags, (std::vector<Vector2>{{60, 0}}));
}

TEST_F(JoystickTest, DeactivatingTheStickReleasesIt) {
  MakeStick();
  driver().PointerDown({500, 500});
  Step();
  driver().PointerMove({560, 500});
  Step();
  // The pointer is still down and no step follows, so the release has to happen during this call.
  stick->gameObject().SetActive(false);
  EXPECT_FALSE(stick->IsHeld());
  ExpectDeflection(0, 0, "deactivated");
}

}  // namespace
