/*
 * Checks the camera's trip to a small side scene and the objects that turn by themselves. The
 * first tests build a stage with two anchors and move the camera to them, at once or over time.
 * The rotator tests run to chosen moments of game time and compare angles there. The last ones
 * play the main scene and follow the camera from a win to the stage and back to its rig when the
 * next level loads.
 */
#include <cmath>

#include "camera/MiniSceneHelper.h"
#include "camera/ObjectRotateControl.h"
#include "camera/ProjectorRotator.h"
#include "camera/WinStage.h"
#include "engine/graphics/Camera.h"
#include "scenario/GameScenario.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Brings an angle from 0 to 360 into the range around zero, so 350 becomes -10 and a small
// undershoot is not read as a huge error.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

class MiniSceneTest : public EngineTest {
 protected:
  MiniSceneTest() {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    cam->transform().setPosition({1, 2, 3});
    cam->transform().setEulerAngles({10, 20, 0});
    auto* root = GameObject::Create("stage");
    helper = root->AddComponent<MiniSceneHelper>();
    for (Vector3 at : {Vector3(10, 0, 0), Vector3(0, 5, -8)}) {
      auto* anchor = GameObject::Create("anchor");
      anchor->transform().SetParent(&root->transform(), false);
      anchor->transform().setLocalPosition(at);
      anchor->transform().setLocalEulerAngles({5, 180, 0});
      helper->CameraPositions.push_back(&anchor->transform());
    }
  }
  Transform& lens() { return camera->transform(); }
  // Compares world position and rotation, the latter as the angle in radians left between the two,
  // so it holds whether or not the camera is a child of the anchor.
  bool AtAnchor(int i) {
    const Transform& a = *helper->CameraPositions[static_cast<size_t>(i)];
    return glm::length(lens().position() - a.position()) < 1e-4f &&
           glm::angle(lens().rotation() * glm::inverse(a.rotation())) < 1e-3f;
  }
  Camera* camera;
  MiniSceneHelper* helper;
};

TEST_F(MiniSceneTest, TheSceneStartsHiddenAndSwitchesOnAndOff) {
  // The stage hides itself by the end of the first frame, so the tests step once before they call
  // StartScene.
  Step();
  EXPECT_FALSE(helper->gameObject().activeSelf());
  helper->StartScene();
  EXPECT_TRUE(helper->gameObject().activeSelf());
  helper->StopScene();
  EXPECT_FALSE(helper->gameObject().activeSelf());
}

TEST_F(MiniSceneTest, ACameraSetWithoutTimeSitsOnTheAnchorWithinTheCall) {
  Step();
  helper->StartScene();
  int calls = 0;
  helper->SetCamera(0, 0, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(AtAnchor(0));
  EXPECT_EQ(lens().parent(), helper->CameraPositions[0].Get());
}

TEST_F(MiniSceneTest, AGlideLandsOnTheAnchorAfterItsTimeAndCallsBackInThatFrame) {
  Step();
  helper->StartScene();
  Vector3 from = lens().position();
  int calls = 0;
  helper->SetCamera(1, 0.5f, [&] { ++calls; });
  EXPECT_LT(glm::length(lens().position() - from), 1e-4f) << "starts from where it was";
  Step(15);
  Vector3 target = helper->CameraPositions[1]->position();
  // 15 frames of 1/60 s are 0.25 s, half of the 0.5 s glide, so the camera should be midway
  // between start and anchor.
  EXPECT_NEAR(glm::length(lens().position() - glm::mix(from, target, 0.5f)), 0, 1e-3f) << "halfway at 0.25 s";
  int frames = 15;
  // The limit of 40 frames ends the loop if the callback never comes. Until it does, the camera
  // must not have arrived yet.
  while (calls == 0 && frames < 40) {
    EXPECT_FALSE(AtAnchor(1));
    Step();
    ++frames;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(frames, 30, 1) << "0.5 s at 60 frames a second";
  EXPECT_TRUE(AtAnchor(1));
  EXPECT_EQ(lens().localPosition(), Vector3(0)) << "exactly on it";
  // Another half second shows that the finished glide does not call back again.
  Step(30);
  EXPECT_EQ(calls, 1);
}

class RotatorTest : public EngineTest {};

TEST_F(RotatorTest, AProjectorSwingsThereAndBackForEver) {
  auto* go = GameObject::Create("projector");
  go->transform().setLocalEulerAngles({10, 30, 0});
  auto* projector = go->AddComponent<ProjectorRotator>();
  projector->EndAndle = 40;
  projector->DeltaTime = 2;
  Step();
  // The x angle goes from 10 to 40 in 2 s and back in the next 2 s, so it passes 25 at 1 s and at
  // 3 s. The reading at 6 s shows that a second swing follows the first.
  for (auto [seconds, angle] : {std::pair{1.0f, 25.0f}, {2.0f, 40.0f}, {3.0f, 25.0f}, {4.0f, 10.0f}, {6.0f, 40.0f}}) {
    while (Time::time() < seconds - 1e-4f) Step();
    // 30 degrees in 2 s is 0.25 a frame on average, so the tolerance allows for about two frames.
    EXPECT_NEAR(Signed(go->transform().localEulerAngles().x), angle, 0.6f) << seconds << " s";
    EXPECT_NEAR(go->transform().localEulerAngles().y, 30, 0.01f);
  }
}

TEST_F(RotatorTest, ALoopedTurnGoesRoundOnceEveryFourSeconds) {
  // Laid out when it wakes: set up on an inactive object, as content loading does.
  auto* go = GameObject::Create("trophy");
  go->SetActive(false);
  auto* turn = go->AddComponent<ObjectRotateControl>();
  turn->_isLoop = true;
  turn->_rotateValue = {0, 360, 0};
  turn->_rotateSpeed = 4;
  go->SetActive(true);
  Vector3 forward = go->transform().forward();
  // A full turn in 4 s is 90 degrees a second. At 5 s that makes 450 and at 9 s 810, and both read
  // as 90 again.
  for (auto [seconds, degrees] :
       {std::pair{1.0f, 90.0f}, {2.0f, 180.0f}, {3.0f, 270.0f}, {5.0f, 90.0f}, {9.0f, 90.0f}}) {
    while (Time::time() < seconds - 1e-4f) Step();
    // The angle is taken from the forward directions, with the sign given by the cross product's
    // y. The result lies between -180 and 180, so three quarters of a turn comes out as -90 and is
    // lifted to 270 below.
    float turned = glm::degrees(
        std::atan2(glm::cross(forward, go->transform().forward()).y, glm::dot(forward, go->transform().forward())));
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, degrees, 0.5f) << seconds << " s";
    EXPECT_NEAR(go->transform().up().y, 1, 1e-4f) << "about y only";
  }
}

// The stage behind the win panel in the real main scene.
class WinStageTest : public GameScenario {
 protected:
  WinStageTest() {
    Step(2);
    EXPECT_TRUE(StepUntilLoaded());
    Step(5);
    Touch();
  }
  WinStage& director() {
    // Looks only at the root objects themselves, so the component has to sit on a root of the main
    // scene.
    for (GameObject* root : SceneManager::GetSceneAt(0)->GetRootGameObjects())
      if (auto* w = root->GetComponent<WinStage>()) return *w;
    throw std::runtime_error("no win stage");
  }
};

TEST_F(WinStageTest, AWinGlidesTheCameraToTheStageAndTheNextLevelBringsItBack) {
  MiniSceneHelper& stage = *director().stage;
  EXPECT_FALSE(stage.gameObject().activeSelf()) << "hidden during play";
  Transform& lens = Camera::main()->transform();
  // Remembered before the win, because the glide makes the camera a child of the stage's anchor.
  Transform* home = lens.parent();
  GameC::Instance->LevelEnd(true);
  EXPECT_TRUE(stage.gameObject().activeSelf());
  Step(60);
  Transform& anchor = *stage.CameraPositions.at(0);
  EXPECT_EQ(lens.parent(), &anchor);
  EXPECT_LT(glm::length(lens.position() - anchor.position()), 1e-3f) << "landed within 0.8 s";
  MenuUI::Instance->winUI->button->Press();
  // Stops at the moment loading begins, so the checks below see the camera handed back before the
  // new level is ready.
  ASSERT_TRUE(driver().StepUntil([&] { return events.back() == "loading"; }, 60));
  EXPECT_FALSE(stage.gameObject().activeSelf()) << "put away as the next level loads";
  EXPECT_EQ(lens.parent(), home);
  EXPECT_EQ(lens.localPosition(), Vector3(0));
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_LT(glm::length(lens.position() - home->position()), 1e-4f) << "the rig drives the view again";
}

TEST_F(WinStageTest, ALossLeavesTheStageDark) {
  GameC::Instance->LevelEnd(false);
  // As long as the win test waits for its glide, so a stage that came up late would be noticed
  // too.
  Step(60);
  EXPECT_FALSE(director().stage->gameObject().activeSelf());
  EXPECT_FALSE(director().IsShowing());
}

}  // namespace
