/*
 * Checks the tutorial hints at two levels. TutorialItemTest puts one item on a bare canvas, calls
 * Begin and Play in the same frame, then moves with StepTo to chosen moments of the animation and
 * compares alpha, scale, pivot or text. TutorialControllerTest runs the real main scene and
 * follows the hint from the first level start, through the touch that hides it, to the level end
 * that records it in TutorialData.Passed, including after a restart of the app.
 */
#include <functional>

#include "engine/ui/Text.h"
#include "scenario/GameScenario.h"
#include "ui/TutorialController.h"
#include "ui/Tutorial_HoldToMove.h"
#include "ui/Tutorial_Swipe.h"
#include "ui/Tutorial_TapToPlay.h"
#include "ui/Tutorial_TypeText.h"
#include "ui/UiTest.h"

using namespace engine;
using namespace Quillon::UI;

namespace {

// The items on their own, timed in frames of 1/60 s from Play.
class TutorialItemTest : public UiTest {
 protected:
  Canvas* canvas = MakeCanvas();
  // The RectTransform goes on before T, so the item already has one when it is added, and
  // parenting to the canvas makes it part of the UI.
  template <class T>
  T* Item() {
    auto* go = GameObject::Create("item");
    go->transform().SetParent(&canvas->transform(), false);
    go->AddComponent<RectTransform>();
    return go->AddComponent<T>();
  }
  // Steps until `seconds` of game time have passed since `start`.
  void StepTo(float seconds) {
    while (Time::time() - start_ < seconds - 1e-4f) Step();
  }
  // Call it with no Step between it and Play, or every StepTo target is off by those frames.
  // Targets must rise within a test, since StepTo only moves forward: a moment already past runs
  // no frame. Its 1e-4 s of slack keeps a rounding error in the summed frame times from costing an
  // extra frame.
  void Begin() { start_ = Time::time(); }
  float start_ = 0;
};

TEST_F(TutorialItemTest, TypedTextShowsOneCharacterPerInterval) {
  struct Case {
    Tutorial_TypeText::TimeType type;
    float time;
    float step;  // seconds per character
  };
  // FullTime spreads its time over the whole text, so 2 s for the four letters of "Drag" is 0.5 s
  // each. TimeForEachChar takes the time as it is, 0.1 s each.
  for (Case c : {Case{Tutorial_TypeText::TimeType::FullTime, 2.0f, 0.5f},
                 Case{Tutorial_TypeText::TimeType::TimeForEachChar, 0.1f, 0.1f}}) {
    auto* item = Item<Tutorial_TypeText>();
    item->text = item->gameObject().AddComponent<Text>();
    item->text->SetText("Drag");
    item->time = c.time;
    item->timeType = c.type;
    // Hidden first, so that the check after Play shows that Play itself activates the object.
    item->gameObject().SetActive(false);
    Begin();
    item->Play();
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_EQ(item->text->text, "") << "emptied at once";
    const char* expected[] = {"D", "Dr", "Dra", "Drag"};
    for (int i = 0; i < 4; ++i) {
      // Looks from 1.5 frames before the due time to half a frame after it. For 0.5 s, which is
      // frame 30, these stop at frames 29 and 31, so the letter may come in frame 30 or 31 but no
      // earlier or later.
      StepTo(c.step * static_cast<float>(i + 1) - 1.5f / 60);
      EXPECT_EQ(item->text->text.size(), static_cast<size_t>(i)) << "just before " << c.step * (i + 1) << " s";
      StepTo(c.step * static_cast<float>(i + 1) + 0.5f / 60);
      EXPECT_EQ(item->text->text, expected[i]) << c.step * (i + 1) << " s";
    }
    Step(60);
    EXPECT_EQ(item->text->text, "Drag") << "typed once";
  }
}

TEST_F(TutorialItemTest, TypedTextKeepsCharactersOutsideTheBasicPlaneWhole) {
  auto* item = Item<Tutorial_TypeText>();
  item->text = item->gameObject().AddComponent<Text>();
  item->text->SetText("a\xF0\x9F\x91\x8D\xC3\xA9");  // a, a thumbs-up (two 16-bit halves), é
  item->time = 0.1f;
  item->Play();
  // Typing advances by 16-bit units, four in this text, one every 0.1 s or six frames. The checks
  // fall at frames 7, 13, 19 and 25, one frame after each unit is due. The second unit is only
  // half of a pair, so the text must wait for the third instead of showing a broken character.
  Step(7);
  EXPECT_EQ(item->text->text, "a");
  Step(6);
  EXPECT_EQ(item->text->text, "a") << "half a pair adds nothing";
  Step(6);
  EXPECT_EQ(item->text->text, "a\xF0\x9F\x91\x8D");
  Step(6);
  EXPECT_EQ(item->text->text, "a\xF0\x9F\x91\x8D\xC3\xA9");
}

TEST_F(TutorialItemTest, TheTapShrinksTheHandAndFlashesTheRingEveryTwoAndAHalfSeconds) {
  auto* item = Item<Tutorial_TapToPlay>();
  item->hand = MakeImage(item->gameObject(), "hand", {100, 100})->GetComponent<RectTransform>();
  item->circle = MakeImage(item->gameObject(), "ring", {200, 200});
  item->moveTime = 1;
  item->interval = 0.5f;
  Begin();
  item->Play();
  Transform& hand = item->hand->transform();
  // One tap is 1 s of shrinking, 1 s of growing back and the 0.5 s interval, so the second begins
  // at 2.5. The ring is lit from 0.65 to 1.35, centred on the moment the hand is smallest.
  for (float tap : {0.0f, 2.5f}) {
    StepTo(tap + 0.6f);
    EXPECT_EQ(item->circle->color.a, 0.0f) << "no ring before 0.65 of the press";
    EXPECT_LT(hand.localScale().x, 1.0f);
    StepTo(tap + 1.0f);
    EXPECT_NEAR(item->circle->color.a, 1.0f, 0.02f) << "the ring peaks when the hand is smallest";
    EXPECT_NEAR(hand.localScale().x, 0.9f, 0.002f);
    StepTo(tap + 1.36f);
    EXPECT_EQ(item->circle->color.a, 0.0f) << "gone at 1.35";
    // The flash may change only alpha; the ring keeps its colour.
    EXPECT_EQ(item->circle->color.r, 1.0f);
    StepTo(tap + 2.02f);
    EXPECT_EQ(hand.localScale(), Vector3(1.0f)) << "back to full size at 2.0";
  }
}

TEST_F(TutorialItemTest, TheSwipeSlidesOutFadingAndJumpsBackToTheMiddle) {
  auto* item = Item<Tutorial_Swipe>();
  item->hand = MakeImage(item->gameObject(), "hand", {100, 100});
  item->moveTime = 1;
  Begin();
  item->Play();
  RectTransform& hand = item->hand->rectTransform();
  EXPECT_EQ(item->hand->color.a, 1.0f);
  EXPECT_EQ(hand.pivot().x, 0.5f);
  // A run lasts moveTime: half a second to one side, a jump to the middle, half a second to the
  // other side. In whole frames, 0.49 stops at frame 30 and 0.51 at frame 31, so the two checks
  // sit directly on either side of the jump.
  for (float run : {0.0f, 1.0f}) {
    StepTo(run + 0.49f);
    EXPECT_LT(item->hand->color.a, 0.01f) << "faded out at the side";
    EXPECT_LT(hand.pivot().x, 0.01f);
    StepTo(run + 0.51f);
    EXPECT_GT(item->hand->color.a, 0.99f) << "opaque in the middle again";
    EXPECT_NEAR(hand.pivot().x, 0.5f, 0.01f);
    StepTo(run + 0.99f);
    EXPECT_LT(item->hand->color.a, 0.01f);
    EXPECT_GT(hand.pivot().x, 0.99f) << "out at the other side";
  }
}

TEST_F(TutorialItemTest, HoldToMovePressesSlidesBothWaysAndLetsGo) {
  auto* item = Item<Tutorial_HoldToMove>();
  item->hand = MakeImage(item->gameObject(), "hand", {100, 100})->GetComponent<RectTransform>();
  item->moveTime = 1;
  item->pressTime = 0.25f;
  item->interval = 0.5f;
  Begin();
  item->Play();
  RectTransform& hand = *item->hand;
  // Each step of the chain begins a frame after the one before it ends.
  const float frame = 1.0f / 60;
  // With these times the hand presses until 0.25, reaches one side at 0.75, the other at 1.75 and
  // the middle at 2.25, and lets go by 2.5. The second run gets the same frame allowances as the
  // first, so the frames lost between steps must not add up and delay the next period.
  for (float run : {0.0f, 3.0f}) {  // a period of 0.5 + 2 + 0.5
    StepTo(run + 0.25f + frame);
    EXPECT_NEAR(hand.transform().localScale().x, 0.8f, 1e-5f) << "pressed";
    EXPECT_NEAR(hand.pivot().x, 0.5f, 0.01f);
    StepTo(run + 0.75f + 2 * frame);
    EXPECT_NEAR(hand.pivot().x, 0.0f, 0.01f) << "at one side";
    StepTo(run + 1.75f + 3 * frame);
    EXPECT_NEAR(hand.pivot().x, 1.0f, 0.01f) << "across at the other";
    StepTo(run + 2.25f + 4 * frame);
    EXPECT_NEAR(hand.pivot().x, 0.5f, 0.01f) << "back in the middle";
    StepTo(run + 2.5f + 5 * frame);
    EXPECT_EQ(hand.transform().localScale(), Vector3(1.0f)) << "let go";
  }
  item->gameObject().SetActive(false);
  EXPECT_EQ(item->RunningCoroutineCount(), 0) << "hiding the item stops it";
}

// The tutorial of the real main scene.
class TutorialControllerTest : public GameScenario {
 protected:
  TutorialControllerTest() {
    Step(2);
    EXPECT_TRUE(StepUntilLoaded());
    Step(5);
  }
  TutorialController& tutorial() {
    // Hints and their parents can be inactive, so the search includes inactive objects.
    for (GameObject* root : SceneManager::GetSceneAt(0)->GetRootGameObjects())
      if (auto found = root->GetComponentsInChildren<TutorialController>(true); !found.empty()) return *found.front();
    throw std::runtime_error("no tutorial");
  }
  GameObject& hand() { return tutorial().tutorialItems.at(0)->gameObject(); }
  // Returns a copy, so a result held by a test does not follow later changes to the record.
  std::vector<int> Passed() { return *SLS::Data().TutorialData.Passed.Value(); }
  std::string SavedText() { return world().prefs().GetString("Data"); }
};

TEST_F(TutorialControllerTest, ANewPlayerSeesTheHandOnTheFirstLevelUntilTheFirstTouch) {
  ASSERT_TRUE(hand().activeSelf());
  EXPECT_EQ(tutorial().Playing(), tutorial().tutorialItems.at(0).Get());
  // The cast to a reference throws if the scene's first item is of another type, which fails the
  // test here.
  auto& item = dynamic_cast<Tutorial_HoldToMove&>(*tutorial().tutorialItems.at(0));
  Step(40);
  EXPECT_LT(item.hand->pivot().x, 0.45f) << "the hand is moving";
  Touch();
  EXPECT_FALSE(hand().activeSelf());
  EXPECT_EQ(events.back(), "game start");
  EXPECT_EQ(item.RunningCoroutineCount(), 0);
  EXPECT_TRUE(Passed().empty()) << "passed only at the level's end";
}

TEST_F(TutorialControllerTest, TheFirstLevelEndIsRecordedOnceAndSavedAtOnce) {
  Touch();
  GameC::Instance->LevelEnd(false);
  EXPECT_EQ(Passed(), std::vector<int>{0});
  // Passed is changed in place, which by itself writes nothing, so finding it in the stored text
  // with no frame run in between shows that the level end asked for a save.
  EXPECT_NE(SavedText().find("\"Passed\":{\"Value\":[0]}"), std::string::npos) << SavedText();
  GameC::Instance->RestartLevel();
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_FALSE(hand().activeSelf()) << "shown on the first level start only";
  Touch();
  GameC::Instance->LevelEnd(true);
  EXPECT_EQ(Passed(), std::vector<int>{0}) << "later level ends add nothing";
}

TEST_F(TutorialControllerTest, AReturningPlayerWhoPassedItDoesNotSeeItAgain) {
  Touch();
  // A loss keeps the player on level 0. After a win the hand could be hidden merely because the
  // level is no longer the first, and the test would prove nothing about Passed.
  GameC::Instance->LevelEnd(false);
  RestartApp();
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  Step(5);
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 0) << "still the first level";
  EXPECT_FALSE(hand().activeSelf());
  EXPECT_EQ(tutorial().Playing(), nullptr);
}

TEST_F(TutorialControllerTest, EveryItemIsHiddenAfterTheControllersFirstFrame) {
  auto* go = GameObject::Create("more hints");
  auto* controller = go->AddComponent<TutorialController>();
  std::vector<TutorialItem*> items;
  for (const char* name : {"swipe", "tap", "type"}) {
    auto* child = GameObject::Create(name);
    child->transform().SetParent(&go->transform(), false);
    TutorialItem* item = nullptr;
    if (std::string(name) == "swipe") item = child->AddComponent<Tutorial_Swipe>();
    if (std::string(name) == "tap") item = child->AddComponent<Tutorial_TapToPlay>();
    if (std::string(name) == "type") item = child->AddComponent<Tutorial_TypeText>();
    items.push_back(item);
    controller->tutorialItems.push_back(item);
  }
  // The list was filled after AddComponent, so the items are still visible here; the controller
  // must hide them in its first frame, once the list is complete.
  for (TutorialItem* item : items) EXPECT_TRUE(item->gameObject().activeSelf());
  Step();
  for (TutorialItem* item : items) EXPECT_FALSE(item->gameObject().activeSelf());
}

}  // namespace
