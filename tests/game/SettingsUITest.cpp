/*
 * Drives the main scene's settings panel with screen taps and checks its fade, icons and saved
 * flags frame by frame. Press taps an element's centre and runs the click frame; Alpha then reads
 * one value for the five fading elements. The fade takes 0.2 s, or twelve frames of 1/60 s, and a
 * thirteenth frame sets the exact end value, so the step counts below build on 13. A toggle is
 * followed from its button to the record in SLS::Data(), the sprite and the Haptics switch.
 */
#include "engine/device/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "scenario/GameScenario.h"
#include "ui/SettingsUI.h"

using namespace engine;

namespace {

// The settings panel of the real main scene, pressed through the screen.
class SettingsUITest : public GameScenario {
 protected:
  // EXPECT rather than ASSERT, because a fatal gtest assertion returns from its function and so
  // does not compile in a constructor.
  SettingsUITest() {
    Step(2);
    EXPECT_TRUE(StepUntilLoaded());
    Step(15);
  }
  // Looked up again on each call, so it also finds the new panel after RestartApp has replaced the
  // world.
  SettingsUI& panel() {
    auto found = FindAll<SettingsUI>();
    EXPECT_EQ(found.size(), 1u);
    return *found.front();
  }
  template <class T>
  std::vector<T*> FindAll() {
    std::vector<T*> out;
    for (GameObject* root : SceneManager::GetSceneAt(0)->GetRootGameObjects())
      for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
  }
  // A press and release on the element's centre; returns once the click frame has run.
  void Press(Component& element) {
    Vector2 corners[4];
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    element.GetComponent<RectTransform>()->GetScreenCorners(corners);
    driver().Tap((corners[0] + corners[2]) * 0.5f);
    Step();
  }
  // The five faded elements, in the order the panel sets them.
  std::vector<float> Alphas() {
    SettingsUI& p = panel();
    return {p.sound->color.a, p.vibration->color.a, p.soundButton->GetComponent<Image>()->color.a,
            p.vibrationButton->GetComponent<Image>()->color.a, p.underlayImage->color.a};
  }
  // Returns the first alpha only after checking it against the others, so every test that reads it
  // also proves that no element lags behind the rest.
  float Alpha() {
    auto all = Alphas();
    for (float a : all) EXPECT_FLOAT_EQ(a, all.front());
    return all.front();
  }
  bool VibrationButtonShown() { return panel().vibrationButton->gameObject().activeSelf(); }
  const SettingsData& Saved() { return SLS::Data().Settings; }
};

TEST_F(SettingsUITest, AFirstStartHasBothSettingsOnAndTheClosedPanel) {
  EXPECT_TRUE(Saved().SoundEnabled.Value());
  EXPECT_TRUE(Saved().VibrationEnabled.Value());
  EXPECT_EQ(panel().sound->sprite, panel().soundOn);
  EXPECT_EQ(panel().vibration->sprite, panel().vibrationOn);
  // Two unset sprites would also compare equal; the path shows that a real icon is in place.
  EXPECT_EQ(panel().sound->sprite.texture, "textures/sound_on.png");
  EXPECT_EQ(Alpha(), 0);
  EXPECT_FALSE(VibrationButtonShown());
  EXPECT_TRUE(Haptics::enabled());
}

TEST_F(SettingsUITest, ThePanelFadesInAndOutInAFifthOfASecond) {
  Press(*panel().settings);
  EXPECT_TRUE(VibrationButtonShown()) << "shown from the press";
  EXPECT_FLOAT_EQ(Alpha(), (1.0f / 60) / 0.2f) << "the first step runs in the frame of the press";
  Step(5);
  // Six of twelve steps have run by now: one in the press frame and five here.
  EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
  Step(6);  // t reaches 0.2 in the twelfth frame: still the animated value
  EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
  Step();
  EXPECT_EQ(Alpha(), 1.0f) << "exact at the end";
  EXPECT_TRUE(panel().SettingsOpened());
  EXPECT_EQ(std::count(events.begin(), events.end(), "game start"), 0) << "the press does not start the level";

  Press(*panel().settings);
  EXPECT_TRUE(VibrationButtonShown());
  Step(12);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(VibrationButtonShown()) << "hidden at the end of the close";
  EXPECT_FALSE(panel().SettingsOpened());
}

TEST_F(SettingsUITest, ASecondPressWithinATenthCutsTheOpeningAndClosesFromFull) {
  Press(*panel().settings);
  Step(3);
  ASSERT_LT(Alpha(), 0.5f);
  // Alpha stands at 4/12 here. A close that went on from there would show 3/12 next, while one
  // from full alpha shows 11/12.
  Press(*panel().settings);  // 5 frames after the first click
  EXPECT_FLOAT_EQ(Alpha(), 1 - (1.0f / 60) / 0.2f) << "the close starts from full alpha";
  Step(10);
  EXPECT_GT(Alpha(), 0.05f);
  Step(2);
  EXPECT_EQ(Alpha(), 0.0f) << "0.2 s and a frame after the second press";
  EXPECT_FALSE(VibrationButtonShown());
}

TEST_F(SettingsUITest, TheTogglesFlipTheirSavedSettingAndIcon) {
  Press(*panel().settings);
  Step(15);

  Press(*panel().soundButton);
  EXPECT_FALSE(Saved().SoundEnabled.Value());
  EXPECT_EQ(panel().sound->sprite, panel().soundOff);
  EXPECT_TRUE(Saved().VibrationEnabled.Value()) << "sound changes only its flag and icon";
  EXPECT_EQ(panel().vibration->sprite, panel().vibrationOn);
  EXPECT_TRUE(Haptics::enabled());
  EXPECT_EQ(Alpha(), 1.0f);

  Press(*panel().vibrationButton);
  EXPECT_FALSE(Saved().VibrationEnabled.Value());
  EXPECT_EQ(panel().vibration->sprite, panel().vibrationOff);
  EXPECT_FALSE(Haptics::enabled());
  // Taken once for both halves of the test: pulses + 1 at the end also means that switching
  // vibration back on gives no pulse of its own.
  int pulses = Haptics::PulseCount();
  Haptics::PlayMedium();  // what a punch asks for
  EXPECT_EQ(Haptics::PulseCount(), pulses) << "no pulse while vibration is off";

  Press(*panel().vibrationButton);
  Press(*panel().soundButton);
  EXPECT_TRUE(Saved().SoundEnabled.Value());
  EXPECT_TRUE(Saved().VibrationEnabled.Value());
  EXPECT_EQ(panel().sound->sprite, panel().soundOn);
  EXPECT_EQ(panel().vibration->sprite, panel().vibrationOn);
  EXPECT_TRUE(Haptics::enabled());
  Haptics::PlayMedium();
  EXPECT_EQ(Haptics::PulseCount(), pulses + 1);
}

TEST_F(SettingsUITest, HidingWhileOpenFadesOutButLeavesThePanelCountedOpen) {
  Press(*panel().settings);
  Step(15);
  panel().HideSettingsButton();
  EXPECT_FALSE(panel().settings->gameObject().activeSelf());
  Step(13);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(VibrationButtonShown());
  // Hiding fades the panel without clearing the opened state, so the next press counts as a close
  // and not as an opening.
  EXPECT_TRUE(panel().SettingsOpened());

  panel().ShowSettingsButton();
  Step();
  Press(*panel().settings);  // a close of the closed panel: full alpha, then down to 0
  EXPECT_FLOAT_EQ(Alpha(), 1 - (1.0f / 60) / 0.2f);
  EXPECT_FALSE(panel().SettingsOpened());
  Step(12);
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(SettingsUITest, ARestartOfTheAppKeepsVibrationOffIconAndSwitch) {
  Press(*panel().settings);
  Step(15);
  Press(*panel().vibrationButton);
  ASSERT_FALSE(Saved().VibrationEnabled.Value());
  Step(90);  // past the save throttle

  RestartApp();
  Step(3);
  EXPECT_FALSE(Saved().VibrationEnabled.Value());
  EXPECT_TRUE(Saved().SoundEnabled.Value());
  EXPECT_EQ(panel().vibration->sprite, panel().vibrationOff);
  EXPECT_EQ(panel().sound->sprite, panel().soundOn);
  EXPECT_FALSE(Haptics::enabled()) << "the switch is restored from the save";
  Haptics::PlayMedium();
  EXPECT_EQ(Haptics::PulseCount(), 0);
}

}  // namespace
