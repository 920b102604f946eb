/*
 * Draws interface elements on a canvas over a plain dark background and checks the captured
 * pixels. SetUp makes the camera and canvas, Element places a component on that canvas, and Frame
 * steps the world once and returns the picture, so changes made before a Frame call are judged in
 * its image. At reads one point of an element, while Bright counts and locates light pixels where
 * exact glyph shapes should not matter. Pixel rows count upwards from the bottom.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/services/LogWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Both the camera's clear colour and the value expected where nothing is drawn. Its brightness is
// 0.1, well under the thresholds used to find text.
const Color kBackground{0.1f, 0.1f, 0.1f, 1};

class InterfaceRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before going on without a window.
    if (HasFatalFailure()) return;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = kBackground;
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  }

  template <class T>
  T* Element(const char* name, Vector2 size, Vector2 anchor, Vector2 position = {0, 0}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&canvas->transform(), false);
    RectTransform& rt = EnsureRectTransform(*go);
    // Both anchors and the pivot get the same point, so `size` is the element's real size and it
    // sits flush against that point of the canvas: {1, 1} fills inwards from the top right corner,
    // {0.5, 0.5} centres it.
    rt.setAnchorMin(anchor);
    rt.setAnchorMax(anchor);
    rt.setPivot(anchor);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return go->AddComponent<T>();
  }

  // The colour at a point given in fractions of an element's screen rectangle.
  static Color At(const Texture2D& image, const Graphic& g, float u, float v) {
    Rect r = g.rectTransform().screenRect();
    // For a rectangle starting at x = 100 and 200 wide, u = 0.25 reads pixel 150. Keep u and v
    // below 1, since 1 lands just past the edge.
    return image.GetPixel(static_cast<int>(r.x + r.width * u), static_cast<int>(r.y + r.height * v));
  }

  // Pixels of an element's rectangle brighter than `threshold`, and their mean x in 0..1 across it.
  static std::pair<int, float> Bright(const Texture2D& image, const Graphic& g, float threshold = 0.6f) {
    Rect r = g.rectTransform().screenRect();
    int count = 0;
    float sumX = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        if (Luma(image.GetPixel(x, y)) > threshold) {
          ++count;
          sumX += (static_cast<float>(x) - r.x) / r.width;
        }
    // With no bright pixels the mean is given as 0, which avoids dividing by zero. Check the count
    // before trusting the mean.
    return {count, count ? sumX / static_cast<float>(count) : 0};
  }

  Canvas* canvas = nullptr;
};

TEST_F(InterfaceRenderTest, ImagesDrawInTheirRectanglesOverTheScene) {
  auto* corner = Element<Image>("Corner", {300, 300}, {1, 1});
  corner->color = {1, 0, 0, 1};
  auto* faded = Element<Image>("Faded", {300, 300}, {0, 0});
  faded->color = {0, 0, 1, 1};
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Texture2D image = Frame();
  Keep(image, "ui-images");

  EXPECT_TRUE(Near(image.GetPixel(kWidth - 5, kHeight - 5), {1, 0, 0, 1}, 0.02f));
  EXPECT_TRUE(Near(image.GetPixel(5, kHeight - 5), kBackground, 0.02f)) << "outside every element";
  // At alpha 0.5, red and green are half of 0.1, or 0.05, and blue is 0.5 * 1 + 0.5 * 0.1 = 0.55.
  Color half = image.GetPixel(5, 5);
  EXPECT_TRUE(Near(half, {0.05f, 0.05f, 0.55f, 1}, 0.04f))
      << "half of the blue over the background: " << Describe(half);
  EXPECT_EQ(renderer().stats().uiQuads, 2);
}

TEST_F(InterfaceRenderTest, FilledImagesShowTheirFillAmount) {
  struct Case {
    const char* what;
    Image::FillMethod method;
    int origin;
    float amount;
    std::vector<std::pair<Vector2, bool>> probes;  // point of the rectangle, whether it is coloured
  };
  // The probes lie well away from the fill's edge. A radial fill runs clockwise from its origin:
  // three quarters from the bottom covers lower left, upper left and upper right, leaving only the
  // lower right empty. A vertical quarter from the top begins at 0.75, so 0.9 is coloured and 0.6
  // is not.
  const Case cases[] = {
      {"horizontal half from the left",
       Image::FillMethod::Horizontal,
       0,
       0.5f,
       {{{0.25f, 0.5f}, true}, {{0.75f, 0.5f}, false}}},
      {"vertical quarter from the top",
       Image::FillMethod::Vertical,
       1,
       0.25f,
       {{{0.5f, 0.9f}, true}, {{0.5f, 0.6f}, false}, {{0.5f, 0.1f}, false}}},
      {"radial quarter from the top, clockwise",
       Image::FillMethod::Radial360,
       2,
       0.25f,
       {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.75f, 0.25f}, false}, {{0.25f, 0.25f}, false}}},
      {"radial three quarters from the bottom",
       Image::FillMethod::Radial360,
       0,
       0.75f,
       {{{0.25f, 0.25f}, true}, {{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, true}, {{0.75f, 0.25f}, false}}},
      {"empty", Image::FillMethod::Horizontal, 0, 0, {{{0.1f, 0.5f}, false}}},
  };
  auto* bar = Element<Image>("Bar", {900, 900}, {0.5f, 0.5f});
  bar->color = {0, 1, 0, 1};
  bar->type = Image::Type::Filled;
  for (const Case& c : cases) {
    // The bar is reused, so every case sets all three fill fields and nothing carries over.
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->fillAmount = c.amount;
    Texture2D image = Frame();
    for (const auto& [point, coloured] : c.probes) {
      Color px = At(image, *bar, point.x, point.y);
      // The bar's green is 1 and the background's 0.1, so 0.5 separates them clearly.
      EXPECT_EQ(px.g > 0.5f, coloured) << c.what << " at " << point.x << ", " << point.y << ": " << Describe(px);
    }
  }
}

TEST_F(InterfaceRenderTest, ATextLabelDrawsItsGlyphsWhereItIsAligned) {
  auto* label = Element<Text>("Label", {1000, 300}, {0.5f, 0.5f});
  label->fontSize = 150;
  label->bold = true;
  label->color = {1, 1, 1, 1};
  label->text = "GOOD";

  struct Case {
    TextAnchor alignment;
    float expectLeftOf, expectRightOf;  // bounds on the mean x of the glyph pixels
  };
  const Case cases[] = {
      {TextAnchor::MiddleLeft, 0, 0.4f},
      {TextAnchor::MiddleCenter, 0.4f, 0.6f},
      {TextAnchor::MiddleRight, 0.6f, 1},
  };
  for (const Case& c : cases) {
    label->alignment = c.alignment;
    Texture2D image = Frame();
    // Each alignment saves under the same name, so a kept picture shows the last one, MiddleRight.
    Keep(image, "ui-text");
    auto [count, meanX] = Bright(image, *label);
    Rect r = label->rectTransform().screenRect();
    // The two bounds together mean that something was drawn and that it is not a solid block,
    // without depending on the font's exact shapes.
    EXPECT_GT(count, 60) << "glyph pixels";
    EXPECT_LT(count, static_cast<int>(r.width * r.height * 0.6f)) << "not a filled box";
    EXPECT_GT(meanX, c.expectLeftOf);
    EXPECT_LT(meanX, c.expectRightOf);
  }
  // An empty label has to leave no bright pixels, which also shows that those counted above came
  // from the glyphs.
  label->text.clear();
  EXPECT_EQ(Bright(Frame(), *label).first, 0);
}

TEST_F(InterfaceRenderTest, ImagesShowSpritesFromContentImages) {
  TempDir content;
  Texture2D png(4, 4, {1, 0.5f, 0, 1});
  for (int x = 0; x < 4; ++x) png.SetPixel(x, 3, {0, 0, 1, 1});  // a blue top row
  ASSERT_TRUE(png.SavePng(content.path() / "tile.png"));
  world().Service<ContentLibrary>().SetRoot(content.path());
  auto* icon = Element<Image>("Icon", {600, 600}, {0.5f, 0.5f});
  icon->sprite.texture = "tile.png";
  // A group left at its defaults must not alter the sprite's colours.
  icon->gameObject().AddComponent<CanvasGroup>();
  Texture2D image = Frame();
  // The blue row covers the top quarter, from 0.75 up. The points at 0.3 and 0.95 keep clear of
  // that border, so blending between rows does not affect them.
  EXPECT_TRUE(Near(At(image, *icon, 0.5f, 0.3f), {1, 0.5f, 0, 1}, 0.04f)) << Describe(At(image, *icon, 0.5f, 0.3f));
  EXPECT_TRUE(Near(At(image, *icon, 0.5f, 0.95f), {0, 0, 1, 1}, 0.04f)) << "the image's top stays on top";
}

TEST_F(InterfaceRenderTest, TheLogWindowShowsItsLinesWhenVisible) {
  LogWindow& log = world().Service<LogWindow>();
  for (int i = 0; i < 5; ++i) log.Write("Level_1 start", "", "Analytics", LogWindow::kGreen);
  Texture2D hidden = Frame();
  EXPECT_TRUE(Near(hidden.GetPixel(kWidth / 2, 20), kBackground, 0.02f));

  // Pressed before Frame, whose step handles the key, so the next picture already shows the
  // window.
  driver().KeyDown(Key::F1);
  Texture2D shown = Frame();
  Keep(shown, "ui-log");
  ASSERT_TRUE(log.visible);
  int green = 0;
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Color c = shown.GetPixel(x, y);
      // The limit on red keeps white or grey text from being counted as green.
      if (c.g > 0.6f && c.r < 0.4f) ++green;
    }
  EXPECT_GT(green, 50) << "green text in the lower half";
  EXPECT_TRUE(Near(shown.GetPixel(kWidth / 2, kHeight - 10), kBackground, 0.02f)) << "the upper half stays clear";
}

TEST_F(InterfaceRenderTest, AFocusedInputFieldShowsItsCaret) {
  auto* label = Element<Text>("Name", {800, 200}, {0.5f, 0.5f});
  label->fontSize = 120;
  auto* field = label->gameObject().AddComponent<InputField>();
  field->textComponent = label;
  // The label has no text yet, so any bright pixel seen after focusing belongs to the caret.
  EXPECT_EQ(Bright(Frame(), *label).first, 0) << "no caret without focus";
  field->ActivateInputField();
  ASSERT_TRUE(field->isFocused());
  auto [count, meanX] = Bright(Frame(), *label);
  EXPECT_GT(count, 10) << "caret at the start of the empty field";
  EXPECT_LT(meanX, 0.1f);
  field->setText("AB");
  // `second` is the mean x, which has to move right from the left edge once there are letters with
  // the caret behind them.
  EXPECT_GT(Bright(Frame(), *label).second, 0.05f) << "text and the caret after it";
}

}  // namespace
