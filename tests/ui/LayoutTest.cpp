/*
 * Checks how anchors, pivots, sizes and the canvas scale turn into screen rectangles, measured in
 * pixels with y growing upwards from the bottom-left corner. The expected numbers are worked out
 * from a 1080x1920 reference: the screen size gives a scale factor, and an element's units are
 * placed in its parent and multiplied by that factor. Some tests read screenRect() straight after
 * a setter, others call Step() first to see what a frame's layout does with values written
 * earlier. The last test uses a world-space canvas, which layout must leave where it stands.
 */
#include "UiTest.h"

using namespace engine;

namespace {

// Compares field by field with EXPECT, so one bad rectangle reports each wrong field and a table
// of cases still runs to its end. The hundredth of a pixel absorbs float rounding from scales such
// as 2/3.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  const float eps = 0.01f;
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.width, expected.width, eps) << what;
  EXPECT_NEAR(actual.height, expected.height, eps) << what;
}

class LayoutTest : public UiTest {};

struct ScaleCase {
  const char* what;
  int width, height;
  UiScaleMode scaleMode;
  ScreenMatchMode matchMode;
  float match;
  float expected;
};

TEST_F(LayoutTest, ReferenceResolutionScalesToTheScreen) {
  const ScaleCase cases[] = {
      {"reference screen", 1080, 1920, UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1},
      {"same shape, smaller", 720, 1280, UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 720.0f / 1080},
      {"taller phone fits its width", 1080, 2400, UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1},
      {"tablet fits its height", 1536, 2048, UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0,
       2048.0f / 1920},
      {"landscape window fits its height", 1280, 720, UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0,
       720.0f / 1920},
      {"shrink covers the screen", 1280, 720, UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0,
       1280.0f / 1080},
      {"match width", 1080, 2400, UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1},
      {"match height", 1080, 2400, UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f},
      {"half way blends in log space", 2160, 1920, UiScaleMode::ScaleWithScreenSize,
       ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
      {"constant pixel size", 720, 1280, UiScaleMode::ConstantPixelSize, ScreenMatchMode::Expand, 0, 2},
  };
  Canvas* canvas = MakeCanvas();
  // Set once for the whole table, although just the last case expects 2. The other cases thereby
  // show that ScaleWithScreenSize ignores this field.
  canvas->constantScaleFactor = 2;
  for (const ScaleCase& c : cases) {
    // One canvas serves all cases and no frame is stepped between them, so the scale and the
    // rectangle have to follow the new settings as soon as they are read.
    world().SetScreenSize(c.width, c.height);
    canvas->uiScaleMode = c.scaleMode;
    canvas->screenMatchMode = c.matchMode;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.what;
    // The canvas covers the screen whatever the scale.
    ExpectRect(canvas->rectTransform().screenRect(), {0, 0, float(c.width), float(c.height)}, c.what);
  }
}

// Anchors are fractions of the parent, sizeDelta is added to the span between them, and
// anchoredPosition shifts the pivot from its place in that span. These inputs are in reference
// units, while the expected rectangle is in pixels.
struct PlacementCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expectedScreen;  // on a 720x1280 screen: 2/3 of a pixel per reference unit
};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceElementsOnAScaledScreen) {
  // 720/1080 equals 1280/1920, so the canvas measures 1080x1920 units. The stretched case traced
  // in units: the width is 1080 - 40 = 1040, the pivot lies at 540 - 10 = 530, and the left edge
  // at 530 - 520 = 10, which is 10 * s pixels.
  const float s = 2.0f / 3.0f;
  const PlacementCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {300, 200},
       {0, 0},
       {360 - 100, 640 - 200 * s / 2, 200, 200 * s}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {20, 30}, {20 * s, 30 * s, 100 * s, 50 * s}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {90, 60},
       {-15, -30},
       {720 - 105 * s, 1280 - 90 * s, 90 * s, 60 * s}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-40, -60},
       {-10, -10},
       {10 * s, 20 * s, 720 - 40 * s, 1280 - 60 * s}},
      {"bottom bar across the width", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 0}, {0, 0, 720, 100}},
      {"pivot on the right edge",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {1, 0.5f},
       {60, 60},
       {0, 0},
       {360 - 40, 640 - 20, 40, 40}},
  };
  world().SetScreenSize(720, 1280);
  Canvas* canvas = MakeCanvas();
  auto* go = GameObject::Create("element");
  go->transform().SetParent(&canvas->transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  // The element is reused, so a case has to set all five layout fields or it would inherit values
  // from the one before.
  for (const PlacementCase& c : cases) {
    rt->setAnchorMin(c.anchorMin);
    rt->setAnchorMax(c.anchorMax);
    rt->setPivot(c.pivot);
    rt->setSizeDelta(c.sizeDelta);
    rt->setAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->screenRect(), c.expectedScreen, c.what);
    // Game code reads an element's screen point from its Transform: the pivot.
    Vector3 p = go->transform().position();
    // The pivot is a fraction of the element's own rectangle. In the top-right case the rectangle
    // starts at x = 650 and is 60 wide, so pivot 1 puts the transform at 710, 10 pixels (15 units)
    // in from the screen's edge.
    EXPECT_NEAR(p.x, c.expectedScreen.x + c.pivot.x * c.expectedScreen.width, 0.01f) << c.what;
    EXPECT_NEAR(p.y, c.expectedScreen.y + c.pivot.y * c.expectedScreen.height, 0.01f) << c.what;
  }
}

TEST_F(LayoutTest, ChildrenAreLaidOutInTheirParentsRectangle) {
  Canvas* canvas = MakeCanvas();
  Image* panel = MakeImage(canvas->gameObject(), "panel", {400, 300}, {100, 200}, {0, 0}, {0, 0});
  Image* child = MakeImage(panel->gameObject(), "child", {0, 0});
  RectTransform& rt = child->rectTransform();
  // The anchors span the panel's right half, x 300 to 500 and y 200 to 500. The offsets move the
  // two corners from there, so the rectangle runs from (310, 220) to (490, 480).
  rt.setAnchorMin({0.5f, 0});
  rt.setAnchorMax({1, 1});
  rt.setOffsetMin({10, 20});
  rt.setOffsetMax({-10, -20});
  ExpectRect(rt.screenRect(), {100 + 200 + 10, 200 + 20, 200 - 20, 300 - 40}, "right half with margins");
  EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vector2(-10, -20));

  // Resizing the parent moves and stretches the child with it.
  panel->rectTransform().setSizeDelta({600, 300});
  // The panel's pivot is its bottom-left corner, so it grows to the right: the half now starts at
  // 100 + 300 and is 300 wide, while the margins keep their size.
  ExpectRect(rt.screenRect(), {100 + 300 + 10, 200 + 20, 300 - 20, 300 - 40}, "after the parent grew");
}

// setPivot doesn't compensate the position: the anchor point stays at (540, 960) and the 100-unit
// picture shifts by its full width, from x 540 to 440, with anchoredPosition unchanged.
TEST_F(LayoutTest, ChangingThePivotMovesTheRectangleAroundAFixedPoint) {
  Canvas* canvas = MakeCanvas();
  RectTransform& hand = MakeImage(canvas->gameObject(), "hand", {100, 100}, {0, 0})->rectTransform();
  // Pivot 0 puts the picture to the right of its anchor point, 1 to its left.
  hand.setPivot({0, 0.5f});
  ExpectRect(hand.screenRect(), {540, 910, 100, 100}, "pivot 0");
  hand.setPivot({1, 0.5f});
  ExpectRect(hand.screenRect(), {440, 910, 100, 100}, "pivot 1");
  EXPECT_EQ(hand.anchoredPosition(), Vector2(0, 0));
}

TEST_F(LayoutTest, ScaleZoomsAboutThePivot) {
  Canvas* canvas = MakeCanvas();
  Image* label = MakeImage(canvas->gameObject(), "label", {200, 100}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f});
  // screenRect() includes the local scale. The centre pivot stays at (540, 960) while 200x100
  // becomes 300x150, so the left edge moves out to 390.
  label->transform().setLocalScale({1.5f, 1.5f, 1.5f});
  ExpectRect(label->rectTransform().screenRect(), {540 - 150, 960 - 75, 300, 150}, "zoomed");
}

TEST_F(LayoutTest, ElementsKeepTheirAnchorsWhenTheScreenChanges) {
  Canvas* canvas = MakeCanvas();
  Image* coinCounter = MakeImage(canvas->gameObject(), "coins", {200, 80}, {-20, -20}, {1, 1}, {1, 1});
  Step();
  // The scale drops to 0.5, so the 20-unit margin becomes 10 pixels and the size 100x40: the left
  // edge is 540 - 10 - 100 = 430. The authored units must not change with the screen.
  world().SetScreenSize(540, 960);
  Step();  // the frame's layout follows the new screen
  ExpectRect(coinCounter->rectTransform().screenRect(), {540 - 110, 960 - 50, 100, 40}, "half-size screen");
  EXPECT_EQ(coinCounter->rectTransform().anchoredPosition(), Vector2(-20, -20));
}

TEST_F(LayoutTest, MovingALaidOutElementThroughItsTransformIsKept) {
  Canvas* canvas = MakeCanvas();
  RectTransform& rt = MakeImage(canvas->gameObject(), "moved", {100, 100})->rectTransform();
  Step();
  // The element has been laid out by now, so a transform write counts as a move and is turned back
  // into an anchored position: (600, 1000) less the anchor point (540, 960) is (60, 40). Without
  // that, the next frame's layout would put it back.
  rt.transform().setPosition({600, 1000, 0});
  Step();
  EXPECT_EQ(rt.transform().position(), Vector3(600, 1000, 0));
  EXPECT_EQ(rt.anchoredPosition(), Vector2(60, 40));
  ExpectRect(rt.screenRect(), {550, 950, 100, 100}, "moved through the transform");
}

TEST_F(LayoutTest, AuthoredLayoutWinsOverTheTransformSetBeforeTheFirstLayout) {
  // A loader may write the transform after the rectangle's fields and parent the object last.
  Canvas* canvas = MakeCanvas();
  auto* go = GameObject::Create("loaded");
  auto* rt = go->AddComponent<RectTransform>();
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({0, 0});
  rt->setAnchoredPosition({100, 200});
  // Unlike a move after the first layout, this write must not replace the anchored position, or
  // the element would end up at the corner instead of (100, 200).
  go->transform().setLocalPosition({0, 0, 0});
  go->transform().SetParent(&canvas->transform(), true);
  Step();
  EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 200));
  EXPECT_EQ(go->transform().position(), Vector3(100, 200, 0));
}

TEST_F(LayoutTest, ScreenPositionPutsThePivotUnderAScreenPoint) {
  world().SetScreenSize(720, 1280);
  Canvas* canvas = MakeCanvas();
  Image* panel = MakeImage(canvas->gameObject(), "panel", {600, 600}, {0, 0}, {0, 0}, {0, 0});
  RectTransform& knob = MakeImage(panel->gameObject(), "knob", {90, 90}, {0, 0}, {0.5f, 0.5f})->rectTransform();
  // The target is given in pixels although the panel and the knob are sized in units at scale 2/3.
  // The knob's 90 units are 60 pixels, so its edges lie 30 from the pivot: 29 is inside and 31
  // outside.
  knob.SetScreenPosition({300, 200});
  Vector3 p = knob.transform().position();
  EXPECT_NEAR(p.x, 300, 1e-3f);
  EXPECT_NEAR(p.y, 200, 1e-3f);
  EXPECT_TRUE(knob.ContainsScreenPoint({300 + 29, 200 - 29}));
  EXPECT_FALSE(knob.ContainsScreenPoint({300 + 31, 200}));
}

}  // namespace

namespace {

// A world-space canvas read from content: its fields arrive while the object is
// inactive, the render mode after the rectangle. It must stay where it is authored.
TEST_F(UiTest, AWorldSpaceCanvasReadWhileInactiveKeepsItsPlace) {
  auto* go = engine::GameObject::Create("HPCanvas");
  go->SetActive(false);
  go->transform().setPosition({0, 2.35f, 4});
  auto* canvas = go->AddComponent<engine::Canvas>();
  go->AddComponent<engine::RectTransform>()->setSizeDelta({120, 16});  // still screen space here
  canvas->renderMode = engine::RenderMode::WorldSpace;
  // Activation comes after the last field, so the frame stepped next meets a world-space canvas.
  // Laid out as screen space, the object would lose its authored height and depth.
  go->SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(go->transform().position().y, 2.35f);
  EXPECT_FLOAT_EQ(go->transform().position().z, 4);
}

}  // namespace
