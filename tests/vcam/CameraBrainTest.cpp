/*
 * Checks how the brain picks a live virtual camera and carries its position, rotation and lens
 * over to the real camera. Tests build virtual cameras with MakeVcam(), change targets, priorities
 * or activation, step frames and read the result from the main camera. Frame counts stand for
 * time: at 60 frames a second the default half-second blend takes 30 steps. Damping is set to zero
 * where an exact position or aim is expected in the same frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vcam/VcamRig.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_LT(glm::length(a - b), tolerance) << math::ToString(a) << " vs " << math::ToString(b);
}

TEST_F(VcamTest, BrainPlacesTheCameraFromTheLiveVirtualCameraInTheSameFrame) {
  Transform& vip = GameObject::Create("VIP")->transform();
  VirtualCamera* vcam = MakeVcam("Follow");
  auto* body = vcam->gameObject().AddComponent<Transposer>();
  body->followOffset = {0, 5, -10};
  // Without damping the camera sits exactly at target plus offset: in frame 4 that is z = 4 - 10 =
  // -6, the place it must still hold after the target is destroyed below.
  body->damping = {0, 0, 0};
  vcam->gameObject().AddComponent<Composer>()->damping = 0;
  vcam->follow = &vip;
  vcam->lookAt = &vip;
  vcam->lens.fieldOfView = 40;
  for (int frame = 0; frame < 5; ++frame) {
    vip.setPosition({0, 0, static_cast<float>(frame)});
    Step();
    ExpectNear(CameraPosition(), {0, 5, frame - 10.0f});
    ExpectNear(camera->transform().forward(), glm::normalize(Vector3(0, -5, 10)));
    ExpectNear(vcam->transform().position(), CameraPosition());  // the vcam's own transform follows too
  }
  EXPECT_EQ(camera->fieldOfView, 40);
  EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
  EXPECT_FALSE(brain->IsBlending());  // the first camera is a cut

  // The vip reference is dead after this, so nothing below may use it.
  Destroy(&vip.gameObject());
  Step(2);  // a lost target leaves the camera where it was
  ExpectNear(CameraPosition(), {0, 5, -6});
}

// A composer with a dead zone holds its target at a chosen screen point and turns only when the
// target leaves the zone, and then just enough to put it back on the zone's edge.
TEST_F(VcamTest, AComposerTurnsOnlyForATargetThatLeavesItsDeadZone) {
  Transform& target = GameObject::Create("Target")->transform();
  VirtualCamera* vcam = MakeVcam("Aim", {0, 0, -10});
  vcam->lens.fieldOfView = 60;
  auto* aim = vcam->gameObject().AddComponent<Composer>();
  aim->damping = 0;
  // The zone is centred on this point, so it spans 0.3 to 0.7 across and 0.25 to 0.35 up the
  // screen. An unturned camera would show the target at a height of 0.5, above the zone, and the
  // smallest turn brings it to the upper edge, 0.35.
  aim->screenPosition = {0.5f, 0.3f};
  aim->deadZone = {0.4f, 0.1f};
  vcam->lookAt = &target;
  Step();
  Vector3 first = camera->WorldToViewportPoint(target.position());
  EXPECT_NEAR(first.x, 0.5f, 1e-3f);
  EXPECT_NEAR(first.y, 0.3f + 0.05f, 2e-3f) << "the first frame keeps it inside the zone, on its nearest edge";
  Quaternion held = CameraRotation();
  target.setPosition({0.8f, 0, 0});  // right, but within the zone's 0.3..0.7 of the width
  Step();
  // The held rotation times the inverse of the current one is the identity if the camera didn't
  // turn, so its angles are near zero. The next check shows that the target did move on screen,
  // without which this one would prove little.
  EXPECT_LT(glm::length(glm::eulerAngles(held * glm::inverse(CameraRotation()))), 1e-4f) << "no turn";
  EXPECT_GT(camera->WorldToViewportPoint(target.position()).x, 0.55f);
  target.setPosition({8, 0, 0});  // far out of it
  Step();
  EXPECT_NEAR(camera->WorldToViewportPoint(target.position()).x, 0.7f, 0.01f) << "back on the zone's right edge";
}

TEST_F(VcamTest, LiveCameraIsTheHighestPriorityThenTheLastActivated) {
  VirtualCamera* a = MakeVcam("A", {1, 0, 0});
  VirtualCamera* b = MakeVcam("B", {2, 0, 0});
  VirtualCamera* c = MakeVcam("C", {3, 0, 0}, 5);
  struct Case {
    const char* what;
    std::function<void()> change;
    VirtualCamera* live;
  };
  // The changes add up, so the order of the cases matters. A and B have priority 10 and C has 5. A
  // is re-activated and overtakes B, C wins with 11, and once C is disabled A is the latest again,
  // until its object goes inactive and leaves B.
  const Case cases[] = {
      {"equal priorities: the last activated", [] {}, b},
      {"re-activating makes it the latest", [&] { a->gameObject().SetActive(false), a->gameObject().SetActive(true); },
       a},
      {"a higher priority wins", [&] { c->priority = 11; }, c},
      {"a disabled camera is not live", [&] { c->setEnabled(false); }, a},
      {"nor one on an inactive object", [&] { a->gameObject().SetActive(false); }, b},
  };
  for (const Case& k : cases) {
    k.change();
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), k.live) << k.what;
    EXPECT_TRUE(k.live->IsLive()) << k.what;
  }
}

TEST_F(VcamTest, ChangingTheLiveCameraBlendsEaseInOutOverHalfASecond) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  VirtualCamera* b = MakeVcam("B", {10, 0, 0});
  a->lens.fieldOfView = 30;
  b->lens.fieldOfView = 60;
  b->transform().setEulerAngles({0, 90, 0});
  // B was made last and would win at equal priority, so it is switched off to let A be live first.
  b->gameObject().SetActive(false);
  Step();
  ExpectNear(CameraPosition(), {0, 0, 0});

  a->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  Step();
  float t = 1 / 30.0f;  // one frame of the 0.5 s blend
  // Ease in-out is t * t * (3 - 2t): after one of 30 frames the camera has moved about 0.033 of
  // the 10 units, where a linear blend would give 0.33.
  EXPECT_NEAR(CameraPosition().x, 10 * t * t * (3 - 2 * t), 1e-4f);
  EXPECT_TRUE(brain->IsBlending());
  Step(14);  // half way: ease in-out gives exactly half
  ExpectNear(CameraPosition(), {5, 0, 0});
  EXPECT_NEAR(camera->fieldOfView, 45, 1e-3f);
  EXPECT_NEAR(math::Angle(camera->transform().rotation(), math::Euler(0, 45, 0)), 0, 0.01f);
  // 1 + 14 + 15 frames make up the full 30, so the blend ends exactly here and the camera takes
  // B's values.
  Step(15);
  ExpectNear(CameraPosition(), {10, 0, 0});
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(camera->fieldOfView, 60);

  // Back again mid-way: the blend starts from where the camera is.
  a->gameObject().SetActive(true);
  Step(15);
  Vector3 midway = CameraPosition();
  b->gameObject().SetActive(false);  // a is still live (activated last); no new blend
  Step();
  EXPECT_GT(CameraPosition().x, 0);
  EXPECT_LT(CameraPosition().x, midway.x);
  // Sixteen frames of the way back have run, so 30 more finish it with some to spare.
  Step(30);
  ExpectNear(CameraPosition(), {0, 0, 0});
}

TEST_F(VcamTest, CutBlendAndIgnoredTimeScale) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  VirtualCamera* b = MakeVcam("B", {10, 0, 0});
  b->gameObject().SetActive(false);
  Step();
  brain->ignoreTimeScale = true;
  Time::setTimeScale(0);
  a->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  Step(15);
  ExpectNear(CameraPosition(), {5, 0, 0});  // paused game, blend still runs
  // The blend is still half way when the style changes. The cut has to drop it and reach A in one
  // frame, with game time still stopped.
  brain->defaultBlend.style = BlendStyle::Cut;
  b->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  Step();
  ExpectNear(CameraPosition(), {0, 0, 0});
}

// Damping is the time in which 99 % of a gap closes. For equal results at both rates, a step has
// to leave 0.01^(dt / damping) of the gap: 60 steps of 1/60 s or 30 of 1/30 s both leave 1 % of
// 10, which is 0.1.
TEST_F(VcamTest, DampingClosesTheGapInItsTimeWhateverTheFrameRate) {
  std::vector<float> gapAfterOneSecond;
  for (float dt : {1 / 60.0f, 1 / 30.0f}) {
    driver().setDt(dt);
    Transform& target = GameObject::Create("Target")->transform();
    VirtualCamera* vcam = MakeVcam("Damped");
    auto* body = vcam->gameObject().AddComponent<Transposer>();
    body->followOffset = {0, 0, -5};
    body->damping = {1, 1, 1};
    vcam->follow = &target;
    Step();  // the first live frame snaps
    ExpectNear(vcam->transform().position(), {0, 0, -5});
    target.setPosition({10, 0, 0});
    // The condition is never true, so this runs the full count of steps. Rounding keeps that at 60
    // or 30 even if 1 / dt comes out slightly below.
    driver().StepUntil([] { return false; }, static_cast<int>(std::lround(1 / dt)));
    gapAfterOneSecond.push_back(10 - vcam->transform().position().x);
    // Removes this camera and its target, so the next pass starts with a newly live camera that
    // snaps into place.
    Destroy(&vcam->gameObject());
    Destroy(&target.gameObject());
    Step();
  }
  EXPECT_NEAR(gapAfterOneSecond[0], 0.1f, 1e-3f);  // 99 % closed
  EXPECT_NEAR(gapAfterOneSecond[1], gapAfterOneSecond[0], 1e-3f);
}

}  // namespace
