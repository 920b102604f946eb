/*
 * Plays keyed and posed clips through the Animation component and checks the resulting transforms
 * after a known number of frames. Keyed clips find their target by child name, so the box needs a
 * child called Lid. At 60 frames a second, frame counts convert directly to clip time, which is
 * what makes exact angles predictable.
 */
#include <gtest/gtest.h>

#include "anim/Figure.h"
#include "engine/anim/Animation.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A lid that opens 0 -> 90 degrees about y in one second.
AnimationClip LidClip(WrapMode mode) {
  AnimationClip clip;
  clip.name = "Open";
  clip.length = 1;
  clip.wrapMode = mode;
  clip.tracks = {{"Lid", TrackProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}}};
  return clip;
}

class AnimationClipTest : public EngineTest {
 protected:
  Animation* MakeBox(WrapMode mode) {
    GameObject* box = GameObject::Create("Box");
    box->SetActive(false);  // as content arrives: fields first, then activation
    GameObject* lid = GameObject::Create("Lid");
    lid->transform().SetParent(&box->transform(), false);
    auto* anim = box->AddComponent<Animation>();
    anim->clips = {LidClip(mode)};
    box->SetActive(true);
    // Points at the lid of the latest box, so LidYaw follows whichever case is running.
    lid_ = &lid->transform();
    return anim;
  }
  float LidYaw() const { return lid_->localEulerAngles().y; }
  Transform* lid_ = nullptr;
};

TEST_F(AnimationClipTest, DefaultClipPlaysOnEnableAndEachWrapMode) {
  struct Case {
    WrapMode mode;
    float at1_25s;
    bool playingAfter2s;
    float at2s;
  };
  // At 1.25 s Once and ClampForever hold 90. Loop is 0.25 s into its second pass, 0.25 * 90 =
  // 22.5, and PingPong is 0.25 s into its way back, 0.75 * 90 = 67.5. Once is the one mode that
  // has stopped by 2 s.
  const Case cases[] = {
      {WrapMode::Once, 90, false, 90},
      {WrapMode::Loop, 22.5f, true, 0},
      {WrapMode::PingPong, 67.5f, true, 0},
      {WrapMode::ClampForever, 90, true, 90},
  };
  for (const Case& c : cases) {
    Animation* anim = MakeBox(c.mode);
    Step();  // the enabling frame shows the clip's start
    EXPECT_TRUE(anim->IsPlaying("Open"));
    Step(30);
    EXPECT_NEAR(LidYaw(), 45, 0.01f) << static_cast<int>(c.mode);
    Step(45);
    EXPECT_NEAR(LidYaw(), c.at1_25s, 0.01f) << static_cast<int>(c.mode);
    Step(45);
    EXPECT_EQ(anim->isPlaying(), c.playingAfter2s) << static_cast<int>(c.mode);
    float yaw = LidYaw();
    // A yaw a hair below zero is reported as just under 360, so it is folded back before comparing
    // with 0.
    EXPECT_NEAR(yaw > 359 ? yaw - 360 : yaw, c.at2s, 0.01f) << static_cast<int>(c.mode);
    Destroy(&anim->gameObject());
    Step();
  }
}

TEST_F(AnimationClipTest, PlayByNameRestartsAndPoseClipsDriveBones) {
  LogCapture log;
  GameObject* figure = MakeFigure();
  auto* anim = figure->AddComponent<Animation>();
  anim->playAutomatically = false;
  AnimationClip cheer;
  cheer.name = "Cheer";
  cheer.pose = "Cheer";
  cheer.length = 1;
  anim->clips = {LidClip(WrapMode::Once), cheer};
  Step(5);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(anim->Play("Dance"));
  EXPECT_TRUE(log.Contains("no clip 'Dance'"));
  EXPECT_TRUE(anim->Play("Cheer"));
  Step(15);
  // The arm hangs along -Y at rest, so rotating that vector tells where the arm points now.
  Vector3 arm = BoneOf(figure, "ArmR").localRotation() * Vector3(0, -1, 0);
  EXPECT_GT(arm.y, 0.5f);  // raised above the shoulder
  EXPECT_NEAR(anim->time(), 0.25f, 1e-4f);
  // Playing the clip that is already running rewinds it from 0.25 s to 0.
  anim->Play("Cheer");
  EXPECT_EQ(anim->time(), 0);
  anim->Stop();
  Step();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->time(), 0);
}

}  // namespace
