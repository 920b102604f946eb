/*
 * Builds widgets on a fresh canvas and checks what they write into their images and labels: fill
 * amounts, sprite names and captions. The tests wire the widget fields by hand, then call the
 * widget and read the result straight away, except for the loading screen, which has to be stepped
 * through frames. The final test needs no canvas and checks FormatText on its own.
 */
#include "engine/core/TextFormat.h"
#include "ui/UiTest.h"
#include "ui/Widgets.h"

using namespace engine;
using Quillon::UI::ProgressBar;
using Quillon::UI::StarsUI;

namespace {

class WidgetsTest : public UiTest {
 protected:
  Text* Label(GameObject& parent, const char* name) {
    auto* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    go->AddComponent<RectTransform>();
    return go->AddComponent<Text>();
  }
  Canvas* canvas = MakeCanvas();
};

TEST_F(WidgetsTest, TheProgressBarFillsAndCaptionsFromAFractionOrACount) {
  auto* bar = canvas->gameObject().AddComponent<ProgressBar>();
  bar->bar = MakeImage(canvas->gameObject(), "bar", {400, 40});
  bar->text = Label(canvas->gameObject(), "caption");
  bar->SetProgress(0.5f);
  EXPECT_FLOAT_EQ(bar->bar->fillAmount, 0.5f);
  EXPECT_EQ(bar->text->text, "50 %");
  bar->SetProgress(1.0f / 3.0f);
  // A third as a float, times 100, lands on about 33.333336, which at seven digits rounds up to
  // 33.33334.
  EXPECT_EQ(bar->text->text, "33.33334 %") << "seven significant digits of the float product";
  bar->SetProgress(3, 10);
  EXPECT_FLOAT_EQ(bar->bar->fillAmount, 0.3f);
  // The two-argument form fills by the ratio, 3 / 10 = 0.3, but hands the format the raw count, so
  // the default percent format shows 3 and not 30.
  EXPECT_EQ(bar->text->text, "3 %");
  bar->format = "{0} of {1}";
  bar->SetProgress(3, 10);
  EXPECT_EQ(bar->text->text, "3 of 10");
  bar->Reset();
  EXPECT_FLOAT_EQ(bar->bar->fillAmount, 0);
}

TEST_F(WidgetsTest, StarsLightUpToTheCount) {
  auto* stars = canvas->gameObject().AddComponent<StarsUI>();
  stars->starIcon = Sprite{"lit", "textures/star.png", {}};
  stars->starBackgroundIcon = Sprite{"unlit", "textures/circle.png", {}};
  for (int i = 0; i < 5; ++i) stars->stars.push_back(MakeImage(canvas->gameObject(), "star", {50, 50}));
  // Counts outside the row are clamped: -1 lights none and 9 lights the five there are.
  for (auto [count, lit] : {std::pair{2, 2}, {0, 0}, {-1, 0}, {9, 5}}) {
    stars->SetCount(count);
    int n = 0;
    for (auto& star : stars->stars) n += star->sprite.name == "lit";
    EXPECT_EQ(n, lit) << count;
    // Checking the first star shows that lighting starts at the front of the row; the total alone
    // would also accept the last two.
    EXPECT_EQ(stars->stars[0]->sprite.name, lit > 0 ? "lit" : "unlit");
  }
}

TEST_F(WidgetsTest, StagesMoveFromInactiveThroughInProgressToDone) {
  auto* row = canvas->gameObject().AddComponent<StageProgress>();
  for (int i = 0; i < 3; ++i)
    row->stages.push_back({MakeImage(canvas->gameObject(), "stage", {50, 50}), Sprite{"inactive", "a", {}},
                           Sprite{"progress", "b", {}}, Sprite{"done", "c", {}}});
  auto names = [&] {
    std::vector<std::string> out;
    for (auto& s : row->stages) out.push_back(s.image->sprite.name);
    return out;
  };
  row->Reset();
  EXPECT_EQ(names(), (std::vector<std::string>{"progress", "inactive", "inactive"}));
  // Stage numbers start at 1, so this marks stages[0] done and moves stages[1] to progress.
  row->EndStage(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"done", "progress", "inactive"}));
  row->EndStage(3);  // the last stage has nothing after it
  // Stage 2 was not ended, so it keeps its progress sprite: ending a stage touches that stage and
  // its successor, not the ones before it.
  EXPECT_EQ(names(), (std::vector<std::string>{"done", "progress", "done"}));
}

TEST_F(WidgetsTest, TheLoadingDotsCycleWithScaledTimeAndFreezeWhenHidden) {
  auto* screen = canvas->gameObject().AddComponent<LoadingScreen>();
  screen->loadingLabel = Label(canvas->gameObject(), "label");
  screen->dotsSpeed = 2;
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    // Thirty frames are half a second, which at a speed of 2 adds one dot; after three dots the
    // cycle goes back to none.
    Step(30);
    seen.push_back(screen->loadingLabel->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
  canvas->gameObject().SetActive(false);
  Step(30);
  EXPECT_EQ(screen->loadingLabel->text, "Loading.");
}

TEST(TextFormatTest, PlaceholdersFollowTheAuthoredFormats) {
  EXPECT_EQ(FormatText("Level {0}", {42}), "Level 42");
  EXPECT_EQ(FormatText("{0:F2} FPS ({1:F1} ms)", {59.94f, 16.68f}), "59.94 FPS (16.7 ms)");
  EXPECT_EQ(FormatText("{0:D3}", {7}), "007");
  // The one argument has index 0, so {1} has nothing to take and is copied through.
  EXPECT_EQ(FormatText("{{0}} {1}", {1}), "{0} {1}") << "escaped braces; a missing argument stays as written";
  // A name that is not a number and a brace that is not closed are both left as plain text.
  EXPECT_EQ(FormatText("{x} {0", {1}), "{x} {0");
}

}  // namespace
