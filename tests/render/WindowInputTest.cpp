/*
 * Checks how SDL events become engine input, first on the translator alone and then through a real
 * window. The small builders make SDL events by hand, and the translator tests compare the
 * resulting kinds, pointer ids, keys and positions. The window test sends a touch the whole way:
 * into SDL's queue, through PumpWindow into the world's input, and through Step to the state that
 * game code reads.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/render/SdlEventTranslator.h"

using namespace engine;

namespace {

// SDL_Event is a union, so the member filled in must be the one that belongs to the type. `which`
// names the source device, and SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

// x and y are fractions of the window, 0 to 1 with y pointing down, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

using K = InputEvent::Kind;

TEST(SdlEventTranslatorTest, TurnsEachPressIntoOneEngineEventInDrawablePixels) {
  SdlEventTranslator t;
  // Window size first, then drawable size. Engine positions count y upwards: the mouse at (10, 20)
  // becomes x = 10 * 2 = 20 and y = 400 - 20 * 2 = 360, and a finger at (0.5, 0.25) becomes (100,
  // 400 - 100).
  t.SetSizes(100, 200, 200, 400);  // a high-DPI window: two pixels per point
  struct Case {
    const char* what;
    SDL_Event event;
    std::vector<std::tuple<K, int, Vector2>> expected;  // kind, pointer, position
  };
  // One translator runs through the whole table, so the order matters. Finger 101 takes id 0 and
  // 102 takes id 1; when 101 lifts, id 0 is free again and goes to 103, while 102 keeps its own.
  const Case cases[] = {
      {"mouse press", Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), {{K::PointerDown, 0, {20, 360}}}},
      {"mouse move", Mouse(SDL_MOUSEMOTION, 50, 0), {{K::PointerMove, 0, {100, 400}}}},
      {"mouse press made from a touch", Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID), {}},
      {"touch made from the mouse", Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), {}},
      {"first finger", Finger(SDL_FINGERDOWN, 101, 0.5f, 0.25f), {{K::PointerDown, 0, {100, 300}}}},
      {"second finger", Finger(SDL_FINGERDOWN, 102, 0, 1), {{K::PointerDown, 1, {0, 0}}}},
      {"first finger lifts", Finger(SDL_FINGERUP, 101, 0.5f, 0.25f), {{K::PointerUp, 0, {100, 300}}}},
      {"a third finger takes the free id", Finger(SDL_FINGERDOWN, 103, 1, 0), {{K::PointerDown, 0, {200, 400}}}},
      {"second finger moves", Finger(SDL_FINGERMOTION, 102, 0.25f, 0.5f), {{K::PointerMove, 1, {50, 200}}}},
      {"a finger never seen down", Finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f), {}},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> out;
    // Translate returns true even for events it drops, such as a mouse press made from a touch. An
    // empty list, not false, shows the drop.
    EXPECT_TRUE(t.Translate(c.event, out)) << c.what;
    ASSERT_EQ(out.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < out.size(); ++i) {
      auto [kind, pointer, position] = c.expected[i];
      EXPECT_EQ(out[i].kind, kind) << c.what;
      EXPECT_EQ(out[i].pointerId, pointer) << c.what;
      EXPECT_EQ(out[i].position, position) << c.what;
    }
  }
}

TEST(SdlEventTranslatorTest, KeysAndTypedText) {
  SdlEventTranslator t;
  // The list gathers the output of all the calls, so the repeat and the unknown key show up as
  // entries that are absent: five calls leave three events.
  std::vector<InputEvent> out;
  t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_a), out);
  t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_a, 1), out);  // held: repeats are not new presses
  t.Translate(KeyEvent(SDL_KEYUP, SDLK_F1), out);
  t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_F7), out);  // not a key the game knows
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "\xC3\xA9");
  t.Translate(text, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, K::KeyDown);
  EXPECT_EQ(out[0].key, Key::A);
  EXPECT_EQ(out[1].kind, K::KeyUp);
  EXPECT_EQ(out[1].key, Key::F1);
  EXPECT_EQ(out[2].kind, K::Text);
  EXPECT_EQ(out[2].text, "\xC3\xA9");
  SDL_Event other{};
  other.type = SDL_JOYAXISMOTION;
  // An event type the translator does not handle gives false, unlike a handled one that yields
  // nothing.
  EXPECT_FALSE(t.Translate(other, out));
}

class WindowInputTest : public RenderTest {};

TEST_F(WindowInputTest, TouchesPushedToSdlReachTheGameAsPointers) {
  SDL_Event down = Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  // The pump must come before the step, since the step turns the queued input into this frame's
  // pointer state.
  PumpWindow();
  Step();
  const Pointer* p = Input::GetPointer(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->downThisFrame);
  // SDL's y of 0.75 from the top is 0.25 from the bottom, so the pointer lands at (45, 80).
  EXPECT_EQ(p->position, Vector2(kWidth * 0.25f, kHeight * 0.25f));
  SDL_Event up = Finger(SDL_FINGERUP, 7, 0.25f, 0.75f);
  SDL_PushEvent(&up);
  PumpWindow();
  Step();
  // Pointer 0 also answers as mouse button 0, so game code that asks for the mouse sees touches
  // too.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Screen::width(), kWidth);
}

}  // namespace
