/*
 * Checks the CoroutineTemplate helpers that move, scale, rotate and recolour an object over time
 * by running a routine on a host behaviour. A case starts a helper, steps whole frames and
 * compares the property with a blend worked out by hand. At 64 frames a second a 0.25 s animation
 * takes 16 frames, so Step(20) runs it to its end with a few frames to spare. In some cases
 * another behaviour on the target writes to it during the run, which shows which components a
 * helper writes itself. The last cases cover empty and destroyed targets.
 */
#include "ToolkitTest.h"
#include "engine/ui/Image.h"

using namespace engine;
using Axis = CoroutineTemplate::Axis;
using Settings = CoroutineTemplate::Settings;

namespace {

// Stands for "another system" that changes a value every frame while an animation runs.
struct Nudger : Behaviour {
  // An empty function means no nudge, so a case can attach the component first and switch the
  // interference on or off later.
  std::function<void(Transform&)> nudge;
  void Update() override {
    if (nudge) nudge(transform());
  }
};

// Compares axis by axis within a tolerance. `what` names the call in the failure text, because the
// line reported is the one inside this helper.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PropertyAnimationTest : public ToolkitTest {
 protected:
  GameObject* target = GameObject::Create("target");
  // Must stay declared after `target`: members are initialised in declaration order, and this
  // reference is taken from it.
  Transform& t = target->transform();
};

TEST_F(PropertyAnimationTest, MoveWritesOnlyTheSelectedAxesAndLetsOthersFollowOtherSystems) {
  t.setPosition({1, 2, 3});
  target->AddComponent<Nudger>()->nudge = [](Transform& tr) { tr.setPosition(tr.position() + Vector3(1, 0, 0)); };
  Step();  // the nudger starts
  // Read after the nudger's first step, so the expected x counts just the frames of the animation,
  // one unit for each.
  float x0 = t.position().x;
  CoroutineTemplate::MoveTo(host, &t, Vector3(5, 5, 5), 1.0f, Axis::Y);
  EXPECT_EQ(t.position().y, 2) << "the start value is written inside the starter";
  Step(32);
  // Half of the second has passed: 2 + (5 - 2) * 0.5 = 3.5.
  EXPECT_EQ(t.position().y, 3.5f);
  EXPECT_EQ(t.position().x, x0 + 32);
  Step(32);
  EXPECT_EQ(t.position(), Vector3(x0 + 64, 5, 3));
}

TEST_F(PropertyAnimationTest, AxisSelectionDecidesWhichComponentsMove) {
  struct Case {
    int axis;
    Vector3 end;
  };
  const Case cases[] = {
      {0, {9, 0, 0}}, {1, {0, 9, 0}}, {2, {0, 0, 9}}, {3, {9, 9, 0}},
      {4, {9, 0, 9}}, {5, {0, 9, 9}}, {6, {9, 9, 9}}, {7, {0, 0, 0}},  // outside the enumeration: untouched
  };
  for (const Case& c : cases) {
    // Both properties go back to zero for each case, so a component that the axis leaves out can
    // be told from one that reached 9.
    t.setPosition({0, 0, 0});
    t.setLocalScale({0, 0, 0});
    CoroutineTemplate::MoveTo(host, &t, Vector3(9, 9, 9), 0.25f, static_cast<Axis>(c.axis));
    CoroutineTemplate::ScaleTo(host, &t, Vector3(9, 9, 9), 0.25f, static_cast<Axis>(c.axis));
    Step(20);
    EXPECT_EQ(t.position(), c.end) << "move, axis " << c.axis;
    EXPECT_EQ(t.localScale(), c.end) << "scale, axis " << c.axis;
  }
}

// MoveTo leaves unselected axes alone, but RotateTo writes all three angles at every step and
// fills the unselected ones with their captured start values. With y running from 20 to 90, frame
// 32 gives 20 + 70 * 0.5 = 55, while x stays 10 although the nudge sets it to 50.
TEST_F(PropertyAnimationTest, RotationPinsUnselectedAnglesToTheStartAngles) {
  t.setEulerAngles({10, 20, 30});
  auto* other = target->AddComponent<Nudger>();
  Step();
  CoroutineTemplate::RotateTo(host, 1.0f, &t, Vector3(40, 90, 60), Axis::Y);
  other->nudge = [](Transform& tr) { tr.setEulerAngles({50, tr.eulerAngles().y, tr.eulerAngles().z}); };
  for (int frame = 1; frame <= kFps; ++frame) {
    Step();
    // Updates run before routines: the nudge is overwritten in the same frame.
    ExpectNear(t.eulerAngles(), {10, 20 + 70.0f * frame / kFps, 30}, 2e-3f, "every frame");
  }

  t.setEulerAngles({10, 20, 30});
  other->nudge = nullptr;
  CoroutineTemplate::RotateTo(host, 0.25f, &t, Vector3(40, 90, 60), static_cast<Axis>(7));
  // Set after the start angles were captured, so the next step has to bring back 10, 20, 30.
  t.setEulerAngles({1, 2, 3});
  Step();
  ExpectNear(t.eulerAngles(), {10, 20, 30}, 2e-3f, "an unknown axis pins all three angles");
}

TEST_F(PropertyAnimationTest, AnglesBlendPerComponentWithoutWrapping) {
  t.setEulerAngles({0, 350, 0});
  CoroutineTemplate::RotateTo(host, 1.0f, &t, Vector3(0, 10, 0));
  Step(kFps / 2);
  EXPECT_NEAR(t.eulerAngles().y, 180, 2e-3) << "350 to 10 turns the long way, through 180";
  Step(kFps / 2);
  EXPECT_NEAR(t.eulerAngles().y, 10, 2e-3);

  // Relative: 350 + 30 is the target 380, reached through 365 (5).
  t.setEulerAngles({0, 350, 0});
  CoroutineTemplate::Rotate(host, 1.0f, &t, 0.0f, 30.0f, 0.0f);
  Step(kFps / 2);
  EXPECT_NEAR(t.eulerAngles().y, 5, 2e-3);
  Step(kFps / 2);
  EXPECT_NEAR(t.eulerAngles().y, 20, 2e-3);
}

TEST_F(PropertyAnimationTest, SpaceSelectsLocalOrWorldValuesForReadingAndWriting) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().setPosition({100, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  t.SetParent(&parent->transform(), false);
  struct Case {
    Space space;
    Vector3 offset, localEnd, worldEnd;
  };
  // Local +z under a parent turned 90 degrees about y points along world +x.
  for (Case c :
       {Case{Space::Self, {0, 0, 1}, {0, 0, 1}, {101, 0, 0}}, Case{Space::World, {-1, 0, 0}, {0, 0, -1}, {99, 0, 0}}}) {
    // Each case starts from the parent's origin, world (100, 0, 0). The world offset of -1 along x
    // therefore ends at 99, which the parent's turn makes -1 along local z.
    t.setLocalPosition({0, 0, 0});
    CoroutineTemplate::MoveTo(host, 0.25f, &t, c.offset.x, c.offset.y, c.offset.z, Axis::ALL, c.space);
    Step(20);
    ExpectNear(t.localPosition(), c.localEnd, 1e-4f, "local");
    ExpectNear(t.position(), c.worldEnd, 1e-4f, "world");
  }

  t.setLocalEulerAngles({0, 0, 0});
  CoroutineTemplate::Rotate(host, 0.25f, &t, Vector3(0, 45, 0), Axis::ALL, Space::Self);
  Step(20);
  EXPECT_NEAR(t.localEulerAngles().y, 45, 2e-3);
  EXPECT_NEAR(t.eulerAngles().y, 135, 2e-3);
  // The world yaw stands at 90 + 45 = 135 here, so another 45 makes 180.
  CoroutineTemplate::Rotate(host, 0.25f, &t, Vector3(0, 45, 0), Axis::ALL, Space::World);
  Step(20);
  EXPECT_NEAR(t.eulerAngles().y, 180, 2e-3);
}

TEST_F(PropertyAnimationTest, PingPongScaleReturnsExactlyToTheStartWithOneOnEnd) {
  // x and y start above the target of 0.9 and z below it, so one run covers shrinking and growing.
  t.setLocalScale({1.25f, 1, 0.5f});
  int ends = 0;
  float smallest = 1;
  CoroutineTemplate::ScaleTo(
      host, &t, Vector3(0.9f, 0.9f, 0.9f), 0.25f, Axis::ALL, [&] { ends++; },
      std::make_shared<Settings>(false, 0, true, false, 0, CoroutineTemplate::EaseInOutCurve()));
  // Out and back take 16 frames each, 32 in all, so 40 steps also show that no second round
  // begins.
  for (int i = 0; i < 40; ++i) {
    Step();
    smallest = std::min(smallest, t.localScale().y);
  }
  // Exact equality needs a frame that writes the end value itself at the turning point, and a
  // curve that does not overshoot it.
  EXPECT_EQ(smallest, 0.9f);
  EXPECT_EQ(t.localScale(), Vector3(1.25f, 1, 0.5f));
  EXPECT_EQ(ends, 1);
}

TEST_F(PropertyAnimationTest, HostFormsAnimateTheHostsOwnTransformAndRelativeTargetsAreReadAtTheCall) {
  Transform& own = host->transform();
  own.setPosition({1, 1, 1});
  // The form with three floats is relative: (1, 1, 1) plus (1, 2, 3) ends at (2, 3, 4). The
  // Vector3 forms below take absolute end values.
  CoroutineTemplate::MoveTo(host, 0.25f, 1.0f, 2.0f, 3.0f);
  Step(20);
  EXPECT_EQ(own.position(), Vector3(2, 3, 4));
  // These three run side by side on one transform, which works because each writes a different
  // property.
  CoroutineTemplate::MoveTo(host, Vector3(0, 0, 0), 0.25f);
  CoroutineTemplate::ScaleTo(host, Vector3(2, 2, 2), 0.25f);
  CoroutineTemplate::RotateTo(host, 0.25f, Vector3(0, 30, 0));
  Step(20);
  EXPECT_EQ(own.position(), Vector3(0, 0, 0));
  EXPECT_EQ(own.localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(own.eulerAngles().y, 30, 2e-3);
  CoroutineTemplate::Rotate(host, 0.25f, 0.0f, 30.0f, 0.0f);
  Step(20);
  EXPECT_NEAR(own.eulerAngles().y, 60, 2e-3);
}

TEST_F(PropertyAnimationTest, StartValuesAreCapturedWhenTheRoutineIsMadeNotWhenItBegins) {
  t.setPosition({0, 0, 0});
  CoroutineTemplate::MoveTo(host, &t, Vector3(10, 0, 0), 0.25f, Axis::ALL, Space::World, {},
                            std::make_shared<Settings>(false, 0.5f));
  Step(10);
  // Moved during the 0.5 s delay. A start value read when the pass begins would give (7, 7, 7) at
  // frame 32.
  t.setPosition({7, 7, 7});
  Step(22);  // the pass begins at frame 32 with the captured start
  EXPECT_EQ(t.position(), Vector3(0, 0, 0));
}

TEST_F(PropertyAnimationTest, ChangeAlphaFadesToExactlyTheTargetAndKeepsTheColourOfTheCall) {
  auto* image = GameObject::Create("image")->AddComponent<Image>();
  image->color = {0.25f, 0.5f, 0.75f, 0.8f};
  CoroutineTemplate::ChangeAlpha(host, 0.2f, image, 0);
  EXPECT_EQ(image->color.a, 0.8f);
  Step(6);
  image->color.r = 1;  // rewritten with the colour of the call at the next step
  Step(6);
  EXPECT_EQ(image->color.r, 0.25f);
  // 12 frames are 0.1875 s, just short of 0.2 s, so the fade cannot be finished yet.
  EXPECT_GT(image->color.a, 0);
  Step();  // 13 frames reach 0.2 s
  EXPECT_EQ(image->color, (Color{0.25f, 0.5f, 0.75f, 0}));

  CoroutineTemplate::ChangeColor(host, 0.25f, image, Color{1, 0, 0, 1});
  Step(8);
  // 8 of 16 frames give the midpoint of each channel, for example red 0.25 + 0.75 * 0.5 = 0.625,
  // and alpha climbs from the 0 left by the fade.
  EXPECT_EQ(image->color, (Color{0.625f, 0.25f, 0.375f, 0.5f}));
  Step(8);
  EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
}

TEST_F(PropertyAnimationTest, AnEmptyTargetFailsInsideTheStarterAndStartsNothing) {
  // A typed null pointer, since a bare nullptr would not say which kind of target is meant. The
  // casts below do the same where a helper has several forms.
  Image* noImage = nullptr;
  EXPECT_THROW(CoroutineTemplate::MoveTo(host, nullptr, Vector3(1, 1, 1), 1.0f), NullReferenceError);
  EXPECT_THROW(CoroutineTemplate::ScaleTo(host, nullptr, Vector3(1, 1, 1), 1.0f), NullReferenceError);
  EXPECT_THROW(CoroutineTemplate::RotateTo(host, 1.0f, nullptr, Vector3(1, 1, 1)), NullReferenceError);
  EXPECT_THROW(CoroutineTemplate::Rotate(host, 1.0f, static_cast<Transform*>(nullptr), 1, 1, 1), NullReferenceError);
  EXPECT_THROW(CoroutineTemplate::ChangeAlpha(host, 1.0f, noImage, 0), NullReferenceError);
  EXPECT_THROW(CoroutineTemplate::ChangeColor(host, 1.0f, noImage, Color{}), NullReferenceError);
  EXPECT_THROW(CoroutineTemplate::MoveTo(static_cast<Behaviour*>(nullptr), 1.0f, 1, 1, 1), NullReferenceError);
  EXPECT_EQ(host->RunningCoroutineCount(), 0);
}

TEST_F(PropertyAnimationTest, ATargetDestroyedWhileRunningEndsTheRoutineAtItsNextWrite) {
  LogCapture log;
  bool ended = false;
  CoroutineTemplate::MoveTo(host, &t, Vector3(1, 1, 1), 1.0f, Axis::ALL, Space::World, [&] { ended = true; });
  // The host is a separate object and lives on, so the routine is not stopped along with it and
  // must meet the missing target itself. `t` must not be used from here on.
  Destroy(target);
  Step(2);
  EXPECT_EQ(host->RunningCoroutineCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // Covers the whole planned second, so a routine that had survived would have called its end
  // callback by now.
  Step(kFps);
  EXPECT_FALSE(ended);
}

}  // namespace
