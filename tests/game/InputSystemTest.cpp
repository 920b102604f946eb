/*
 * Drives a full-screen input surface with pointer events and checks what it reports. The fixture
 * wires the surface's four events to a listener that writes them down in order. Each gesture is
 * spread over several frames, and the tests then compare the listener's record with the path the
 * pointer took.
 */
#include "engine/graphics/Camera.h"
#include "input/InputSystem.h"
#include "ui/UiTest.h"

using namespace engine;

namespace {

struct Listener : Behaviour {
  std::vector<std::string> events;
  std::vector<Vector2> drags;
  void Touch() { events.push_back("touch"); }
  void Release() { events.push_back("release"); }
  void Swipe(InputSystem::SwipeDirection d) {
    // Indexed by the value of SwipeDirection, so the order of the names must match the order of
    // that enum.
    static const char* names[] = {"up", "down", "right", "left"};
    events.push_back(names[static_cast<int>(d)]);
  }
  void Drag(Vector2 delta) { drags.push_back(delta); }
};

class InputSystemTest : public UiTest {
 protected:
  InputSystemTest() {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas();
    surface = FullScreen(canvas->gameObject(), "Surface")->gameObject().AddComponent<InputSystem>();
    listener = GameObject::Create("listener")->AddComponent<Listener>();
    surface->OnTouch.Subscribe(listener, &Listener::Touch);
    surface->OnRelease.Subscribe(listener, &Listener::Release);
    surface->OnSwipe.Subscribe(listener, &Listener::Swipe);
    surface->OnDragAction.Subscribe(listener, &Listener::Drag);
    Step();
  }
  // Sends one pointer event per frame and stops at the midpoint, so that a moving gesture holds
  // two separate moves before the release.
  void Gesture(Vector2 from, Vector2 to) {
    driver().PointerDown(from);
    Step();
    driver().PointerMove((from + to) * 0.5f);
    Step();
    driver().PointerMove(to);
    Step();
    driver().PointerUp(to);
    Step();
  }
  InputSystem* surface;
  Listener* listener;
};

TEST_F(InputSystemTest, GesturesBecomeTouchReleaseAndOneSwipeAlongTheMainAxis) {
  struct Case {
    Vector2 move;
    std::vector<std::string> events;
  };
  // The longer axis decides: {100, -300} is a swipe down although it also moves right, and {0, 0}
  // gives no swipe at all.
  for (const Case& c : {Case{{0, 0}, {"touch", "release"}}, Case{{300, 100}, {"touch", "release", "right"}},
                        Case{{100, -300}, {"touch", "release", "down"}}, Case{{-200, 50}, {"touch", "release", "left"}},
                        Case{{20, 400}, {"touch", "release", "up"}}}) {
    listener->events.clear();
    Gesture({540, 900}, Vector2{540, 900} + c.move);
    EXPECT_EQ(listener->events, c.events) << math::ToString(c.move);
  }
  EXPECT_EQ(InputSystem::Instance.Get(), surface);
}

TEST_F(InputSystemTest, DragsReportTheMovementSinceTheLastOne) {
  Gesture({100, 100}, {300, 140});
  Vector2 sum{0, 0};
  // The pointer goes from (100, 100) over (200, 120) to (300, 140), so the steps in x add up to
  // 200. Offsets measured from the start would add up to 100 + 200 = 300 instead.
  for (Vector2 d : listener->drags) sum += d;
  EXPECT_FALSE(listener->drags.empty());
  EXPECT_FLOAT_EQ(sum.x, 200);
  EXPECT_FLOAT_EQ(sum.y, 40);
}

}  // namespace
