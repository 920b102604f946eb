/*
 * Tests the frame rate displays, the self-destruct timer and the animation testers, and then their
 * registration for content files and UI controls. The tests fix the frame length and time scale,
 * so the shown text and the frame of each event can be worked out exactly. To find out when a
 * label is written they clear it after every reading: text that is there again after a Step was
 * written in that frame.
 */
#include <string>

#include "ToolkitTest.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueContext.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiActions.h"
#include "toolkit/AnimationTester_Animator.h"
#include "toolkit/AnimationTester_Legacy.h"
#include "toolkit/AutoDestroy.h"
#include "toolkit/FPSCounter.h"
#include "toolkit/FPSDisplay.h"
#include "toolkit/ToolkitTypes.h"

using namespace engine;

namespace {

class DiagnosticsTest : public EngineTest {
 protected:
  // Made after the base constructor has built the world. The label is declared second because its
  // initializer uses the object.
  GameObject* object = GameObject::Create("diagnostics");
  Text* label = object->AddComponent<Text>();
};

// Runs three frame lengths and time scales, each in a new world. With frames of 1/32 s at scale 2,
// each frame counts 1/16 s of game time, so 16 frames make up a second.
TEST_F(DiagnosticsTest, FPSCounterShowsTheFramesOfEachSecond) {
  struct Case {
    float dt;
    float timeScale;
    const char* shown;
    uint64_t framesApart;
  };
  // At 50 steps of 0.02 s the float sum falls just short of 1: the crossing frame is the 51st.
  for (Case c : {Case{1.0f / 64, 1, "64", 64}, Case{1.0f / 32, 2, "16", 16}, Case{0.02f, 1, "51", 51}}) {
    // The fixture's object and label belonged to the world that ends here, so each case makes its
    // own. The frame length has to be set afterwards, on the new driver.
    RestartWorld();
    driver().setDt(c.dt);
    Time::setTimeScale(c.timeScale);
    auto* text = GameObject::Create("label")->AddComponent<Text>();
    auto* counter = text->gameObject().AddComponent<FPSCounter>();
    counter->counterText = text;
    std::vector<uint64_t> shows;
    for (int i = 0; i < 400; ++i) {
      Step();
      if (text->text.empty()) continue;
      EXPECT_EQ(text->text, c.shown) << c.dt;
      shows.push_back(Time::frameCount());
      text->text.clear();
    }
    // 400 frames hold at least six full periods of the longest case, 64 frames.
    ASSERT_GE(shows.size(), 5u) << c.dt;
    for (size_t i = 1; i < shows.size(); ++i) EXPECT_EQ(shows[i] - shows[i - 1], c.framesApart) << c.dt;
    EXPECT_EQ(counter->RunningCoroutineCount(), 1) << "one counting routine at a time";
  }
}

TEST_F(DiagnosticsTest, FPSCounterStandsStillAtTimeScaleZeroAndStopsWithoutALabel) {
  auto* counter = object->AddComponent<FPSCounter>();
  counter->counterText = label;
  Time::setTimeScale(0);
  Step(200);
  EXPECT_EQ(label->text, "");

  LogCapture log;
  Time::setTimeScale(1);
  counter->counterText = nullptr;
  // Just over one second at 60 frames per second, enough to reach the first write to the missing
  // label.
  Step(61);
  // One error and no routine left: the failure ends the counting instead of repeating every
  // second.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(counter->RunningCoroutineCount(), 0);
}

TEST_F(DiagnosticsTest, FPSDisplayShowsEachWindowsRate) {
  driver().setDt(0.02f);
  // No label is assigned; the display writes to the Text on its own object.
  auto* display = object->AddComponent<FPSDisplay>();
  std::vector<uint64_t> updates;
  for (int i = 0; i < 100; ++i) {
    Step();
    if (label->text.empty()) continue;
    // Frames of 0.02 s make 1 / 0.02 = 50 per second and 20 ms each.
    EXPECT_EQ(label->text, "50.00 FPS (20.0 ms)");
    updates.push_back(Time::frameCount());
    label->text.clear();
  }
  ASSERT_GE(updates.size(), 3u);
  for (size_t i = 1; i < updates.size(); ++i) {
    // 0.5 s is 25 frames of 0.02 s; float rounding in the sum may push the crossing to the 26th.
    EXPECT_GE(updates[i] - updates[i - 1], 25u) << "a window is 0.5 s";
    EXPECT_LE(updates[i] - updates[i - 1], 26u);
  }
  EXPECT_NEAR(display->CurrentFPS(), 50, 1e-3);
}

TEST_F(DiagnosticsTest, FPSDisplayMedianClimbsByAtMostItsShareOfTheAverage) {
  driver().setDt(0.02f);
  auto* display = object->AddComponent<FPSDisplay>();
  display->showMedian = true;
  std::vector<float> medians;
  std::vector<float> averages;
  for (int i = 0; i < 200; ++i) {
    // The median changes only when a window ends, so comparing it before and after the Step finds
    // those frames.
    float before = display->FPSMedian();
    Step();
    if (medians.empty() && display->FPSMedian() != before) {
      // 1000 / 0.25 gives the 4000 ms.
      EXPECT_EQ(label->text, "0.25 FPS (4000.0 ms)") << "the median is shown, not the window's value";
    }
    if (display->FPSMedian() != before) {
      medians.push_back(display->FPSMedian());
      averages.push_back(display->FPSAverage());
    }
  }
  ASSERT_GE(medians.size(), 3u);
  // The first window's rate is 50, and the average has moved a tenth of the way there from 0.
  EXPECT_NEAR(averages[0], 5, 1e-4);
  EXPECT_NEAR(medians[0], 0.25f, 1e-5) << "the first window moves it by 5 % of an average of 5";
  // The median's step uses the average already updated in the same window: 0.05 * 5 = 0.25 at
  // first, and more as the average grows.
  for (size_t i = 1; i < medians.size(); ++i)
    EXPECT_NEAR(medians[i] - medians[i - 1], 0.05f * averages[i], 1e-4) << "window " << i;

  display->ResetMedianAndAverage();
  EXPECT_EQ(display->FPSMedian(), 0);
  EXPECT_EQ(display->FPSAverage(), 0);
}

TEST_F(DiagnosticsTest, FPSDisplayMedianNeverOvershootsTheWindowValue) {
  driver().setDt(0.1f);  // 10 frames per second: the median gets there and stays
  auto* display = object->AddComponent<FPSDisplay>();
  // At rate 1 a step may be as large as the whole average, so the median would pass 10 if it were
  // not held at the window's value.
  display->medianLearnrate = 1;
  for (int i = 0; i < 400; ++i) {
    Step();
    EXPECT_LE(display->FPSMedian(), 10 + 1e-4f);
  }
  EXPECT_NEAR(display->FPSMedian(), 10, 1e-4);
  // The average only creeps towards 10, hence a wider tolerance than for the median.
  EXPECT_NEAR(display->FPSAverage(), 10, 1e-2);
}

TEST_F(DiagnosticsTest, FPSDisplayWithoutTextFailsAtEveryFrameOnceTheWindowIsOver) {
  LogCapture log;
  GameObject* bare = GameObject::Create("bare");
  // 0.1 s is six frames at 60 per second, which is why the first six steps log nothing.
  bare->AddComponent<FPSDisplay>()->updateInterval = 0.1f;
  Step(6);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  Step(4);
  // One error for each of the four frames: the failed update leaves the window over, so the next
  // frame tries again.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  Destroy(bare);

  log.Clear();
  Time::setTimeScale(0);
  auto* held = object->AddComponent<FPSDisplay>();
  Step(100);
  EXPECT_EQ(label->text, "") << "no window ends while time stands still";
  EXPECT_EQ(held->CurrentFPS(), 0);
}

// Enables a disabled component from its own Update, in a frame of the test's choosing.
struct Enabler : Behaviour {
  Behaviour* target = nullptr;
  uint64_t frame = 0;
  void Update() override {
    if (Time::frameCount() == frame) target->setEnabled(true);
  }
};

// Each case enables the timer in a known frame and checks the object one frame before and right at
// its expected end. With frames of 1/64 s, sec 1 enabled in frame 3 ends in 3 + 64 = 67, and sec 0
// ends in the very frame that enabled it.
TEST_F(DiagnosticsTest, AutoDestroyRemovesItsObjectAfterEachEnabling) {
  driver().setDt(1.0f / 64);
  struct Case {
    float sec;
    uint64_t enabledIn;  // frame, counted from the case's start
    uint64_t goneAfter;
  };
  for (Case c : {Case{0, 3, 3}, Case{1, 3, 67}, Case{0.5f, 1, 33}}) {
    uint64_t start = Time::frameCount();
    GameObject* doomed = GameObject::Create("doomed");
    Ref<GameObject> ref(doomed);
    doomed->SetActive(false);  // adding an enabled timer to an active object would schedule it at once
    auto* timer = doomed->AddComponent<AutoDestroy>();
    // Disabled while the object is still inactive, so that activating it below does not start the
    // countdown.
    timer->setEnabled(false);
    timer->sec = c.sec;
    doomed->SetActive(true);
    auto* enabler = doomed->AddComponent<Enabler>();
    enabler->target = timer;
    enabler->frame = start + c.enabledIn;
    Step(static_cast<int>(c.goneAfter) - 1);
    // The Ref turns false once its object is destroyed, so it can be asked when the raw pointer no
    // longer may be used.
    EXPECT_TRUE(ref) << c.sec;
    Step();
    EXPECT_FALSE(ref) << c.sec;
  }

  // Enabled, disabled and enabled again: the first pending destruction wins.
  GameObject* twice = GameObject::Create("twice");
  Ref<GameObject> ref(twice);
  auto* timer = twice->AddComponent<AutoDestroy>();  // enabled now, with sec 1
  Step(32);
  timer->setEnabled(false);
  timer->setEnabled(true);
  // 32 + 31 = 63 frames since the first enabling, one short of its 64. A countdown restarted at
  // frame 32 would run until 96.
  Step(31);
  EXPECT_TRUE(ref);
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(DiagnosticsTest, AnimationTestersFindTheirPlayerAndPlayIt) {
  auto* animator = object->AddComponent<Animator>();
  auto* animatorTester = object->AddComponent<AnimationTester_Animator>();
  // The Animator is already on the object, yet Play does not look for it; only Init does.
  EXPECT_THROW(animatorTester->Play(), NullReferenceError) << "without Init or a set animator";
  animatorTester->Init();
  animatorTester->Play();
  EXPECT_TRUE(animator->GetTrigger("Play"));

  auto* animation = object->AddComponent<Animation>();
  // With automatic play off, IsPlaying below can only be the tester's doing.
  animation->playAutomatically = false;
  AnimationClip wave;
  wave.name = "wave";
  animation->clips.push_back(wave);
  auto* legacyTester = object->AddComponent<AnimationTester_Legacy>();
  EXPECT_THROW(legacyTester->Play(), NullReferenceError);
  legacyTester->Init();
  legacyTester->Play();
  EXPECT_TRUE(animation->IsPlaying("wave"));

  // Init keeps a player that was set.
  GameObject* other = GameObject::Create("other");
  // The tester's own object has an Animator too, so Init would have another one to pick if it
  // searched again.
  auto* otherAnimator = other->AddComponent<Animator>();
  animatorTester->animator = otherAnimator;
  animatorTester->Init();
  EXPECT_EQ(animatorTester->animator, otherAnimator);
}

TEST_F(DiagnosticsTest, ContentCanPlaceTheComponentsAndControlsCanCallTheTesters) {
  TypeRegistry registry;
  RegisterToolkitTypes(registry);
  ContentErrors errors;
  ReadContext context(registry, "test.scene.json", errors);
  struct Case {
    const char* type;
    const char* fields;
  };
  // Plain values are read from JSON here. The reference fields are only checked by name further
  // down, as nothing in this test gives them a target.
  const Case cases[] = {
      {"FPSCounter", R"({})"},
      {"FPSDisplay", R"({"updateInterval": 2, "showMedian": true, "medianLearnrate": 0.5})"},
      {"AutoDestroy", R"({"sec": 3})"},
      {"AnimationTester_Animator", R"({})"},
      {"AnimationTester_Legacy", R"({})"},
  };
  GameObject* holder = GameObject::Create("holder");
  holder->SetActive(false);  // nothing wakes while fields are read
  for (const Case& c : cases) {
    Component* made = holder->AddComponent(registry.Create(c.type));
    ASSERT_NE(made, nullptr) << c.type;
    const TypeInfo* info = registry.FindComponentOf(*made);
    Json fields = Json::parse(c.fields);
    for (auto& [name, value] : fields.items()) {
      // A field missing from the registration stops the test here, before its null info would be
      // used.
      const FieldInfo* field = info->FindField(name);
      ASSERT_NE(field, nullptr) << c.type << "." << name;
      field->Read(info->FromComponent(made), value, context);
    }
  }
  // Reading reports problems into this list, so it must be empty before the values mean anything.
  EXPECT_TRUE(errors.empty());
  auto* display = holder->GetComponent<FPSDisplay>();
  EXPECT_EQ(display->updateInterval, 2);
  EXPECT_TRUE(display->showMedian);
  EXPECT_EQ(display->medianLearnrate, 0.5f);
  EXPECT_EQ(holder->GetComponent<AutoDestroy>()->sec, 3);
  EXPECT_NE(registry.FindComponent("FPSCounter")->FindField("counterText"), nullptr);
  EXPECT_NE(registry.FindComponent("AnimationTester_Animator")->FindField("animator"), nullptr);
  EXPECT_NE(registry.FindComponent("AnimationTester_Legacy")->FindField("anim"), nullptr);
  // Controls call methods by name, which works only for those registered as actions.
  EXPECT_TRUE(UiActions::Has(*holder->GetComponent<AnimationTester_Animator>(), "Play"));
  EXPECT_TRUE(UiActions::Has(*holder->GetComponent<AnimationTester_Legacy>(), "Init"));
  EXPECT_TRUE(UiActions::Has(*display, "ResetMedianAndAverage"));
}

}  // namespace
