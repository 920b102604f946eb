/*
 * Checks how gyro rates tilt the view: pitch lands on the camera and yaw on its parent, each held
 * within 3 degrees of zero. The first fixture builds just these two objects and injects rates,
 * then steps 60 frames for a second. The second loads the main scene and measures the tilt of the
 * lens against the camera brain that frames the shot.
 */
#include <cmath>

#include "camera/CameraParallax.h"
#include "engine/device/Gyro.h"
#include "engine/graphics/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "scenario/GameScenario.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Brings an angle read as 0 to 360 into the range around zero, so 350 becomes -10 and can be
// compared with a limit of -3.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

class CameraParallaxTest : public EngineTest {
 protected:
  CameraParallaxTest() {
    parent = GameObject::Create("yaw");
    camera = GameObject::Create("camera");
    camera->transform().SetParent(&parent->transform(), false);
    parallax = camera->AddComponent<CameraParallax>();
    parallax->m_CameraParent = &parent->transform();
  }
  float Pitch() { return Signed(camera->transform().localEulerAngles().x); }
  float Yaw() { return Signed(parent->transform().localEulerAngles().y); }
  GameObject* parent;
  GameObject* camera;
  CameraParallax* parallax;
};

TEST_F(CameraParallaxTest, AtRestTheViewHoldsAndAnAngleOutsideTheRangeIsBroughtIn) {
  // A rate of zero still counts as a working gyro, so this covers a phone at rest rather than a
  // missing sensor.
  Gyro::InjectRotationRate({0, 0, 0});
  parent->transform().setLocalEulerAngles({0, 350, 0});
  camera->transform().setLocalEulerAngles({2, 0, 0});
  Step();
  EXPECT_TRUE(Gyro::enabled()) << "switched on in the first frame";
  EXPECT_NEAR(Yaw(), -3, 1e-4f) << "350 reads as -10, clamped to -3";
  EXPECT_NEAR(Pitch(), 2, 1e-4f);
  Step(60);
  EXPECT_NEAR(Yaw(), -3, 1e-4f);
  EXPECT_NEAR(Pitch(), 2, 1e-4f);
}

TEST_F(CameraParallaxTest, TurningThePhoneTiltsTheViewUntilTheLimit) {
  struct Case {
    Vector3 rate;
    float seconds;
    float pitch, yaw;
  };
  // The angles run against the rate at 5 degrees per unit and second: 0.2 for 1 s gives -1. A rate
  // of 2 for 3 s would give -30 and stops at -3. Turning about z changes neither angle.
  for (Case c : {Case{{0.2f, 0, 0}, 1, -1, 0}, Case{{0, -0.2f, 0}, 1, 0, 1}, Case{{-0.4f, 0.4f, 0}, 1, 2, -2},
                 Case{{2, 2, 0}, 3, -3, -3}, Case{{-2, -2, 0}, 3, 3, 3}, Case{{0, 0, 5}, 1, 0, 0}}) {
    // The tilt builds up from the present angles, so both start at zero again for the next case.
    parent->transform().setLocalEulerAngles({0, 0, 0});
    camera->transform().setLocalEulerAngles({0, 0, 0});
    Gyro::InjectRotationRate(c.rate);
    Step(static_cast<int>(c.seconds * 60));
    EXPECT_NEAR(Pitch(), c.pitch, 0.02f) << c.rate.x << " " << c.rate.y;
    EXPECT_NEAR(Yaw(), c.yaw, 0.02f) << c.rate.x << " " << c.rate.y;
  }
}

TEST_F(CameraParallaxTest, WithoutAGyroTheViewStaysPut) {
  Gyro::SetSource(nullptr);
  camera->transform().setLocalEulerAngles({1, 0, 0});
  Step(30);
  EXPECT_NEAR(Pitch(), 1, 1e-4f);
  EXPECT_NEAR(Yaw(), 0, 1e-4f);
}

// The main scene's play camera: the brain frames the shot, the parallax tilts the lens under it.
class MainCameraParallaxTest : public GameScenario {};

TEST_F(MainCameraParallaxTest, TheRenderedViewTiltsOnTopOfTheFraming) {
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  Camera* lens = Camera::main();
  ASSERT_NE(lens, nullptr);
  auto* brain = lens->GetComponentInParent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  Step(5);
  EXPECT_LT(glm::length(lens->transform().position() - brain->transform().position()), 1e-4f);
  // The lens rotation times the inverse of the brain's leaves only the turn added by the parallax,
  // whatever way the shot faces.
  EXPECT_LT(glm::angle(lens->transform().rotation() * glm::inverse(brain->transform().rotation())), 1e-3f)
      << "no turn without a gyro";
  // At 5 degrees per unit and second, one second of this rate would yaw 5 degrees, so the limit of
  // 3 is what gets measured.
  Gyro::InjectRotationRate({0, 1, 0});
  Step(60);
  float turn = glm::degrees(glm::angle(lens->transform().rotation() * glm::inverse(brain->transform().rotation())));
  EXPECT_NEAR(turn, 3, 0.05f) << "yawed to the limit on top of the brain's framing";
  EXPECT_EQ(lens->fieldOfView, brain->Output().lens.fieldOfView) << "the brain still sets the lens";
}

}  // namespace
