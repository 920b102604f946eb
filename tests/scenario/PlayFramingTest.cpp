#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "scenario/ShippedLevelPlay.h"
#include "ui/CanvasGroupUI.h"
#include "ui/MenuUI.h"

using namespace engine;

namespace {

class PlayFramingTest : public ShippedLevelPlay {
 protected:
  // Where a point stands in the rendered view: x, y in 0..1 when on screen, z its depth.
  static Vector3 OnScreen(const Vector3& world) { return Camera::main()->WorldToViewportPoint(world); }
  static bool InView(const Vector3& viewport, float margin = 0.03f) {
    return viewport.z > 0 && viewport.x > margin && viewport.x < 1 - margin && viewport.y > margin &&
           viewport.y < 1 - margin;
  }
  Vector3 VipChest() { return LevelController::Instance->VIP->position() + Vector3(0, 1, 0); }
  Vector3 GuardChest() { return LevelController::Instance->Guard->position() + Vector3(0, 1, 0); }
};

// Hard over to one side for 3 s: the VIP stays in the lower half of the view, the guard in view.
TEST_F(PlayFramingTest, TheVipStaysInTheLowerHalfWhileTheStickIsHeldToOneSide) {
  for (Key side : {Key::A, Key::D}) {
    SCOPED_TRACE(side == Key::A ? "left" : "right");
    Outcome* outcome = StartLevel(0);
    Step(100);  // the camera's slide to the play framing is over
    driver().KeyDown(side);
    for (int frame = 0; frame < 180 && outcome->result < 0; ++frame) {
      Step();
      Vector3 vip = OnScreen(VipChest());
      ASSERT_TRUE(InView(vip)) << "frame " << frame << ": VIP at " << vip.x << ", " << vip.y;
      ASSERT_LT(vip.y, 0.55f) << "frame " << frame;
      ASSERT_TRUE(InView(OnScreen(GuardChest()))) << "frame " << frame;
    }
    driver().KeyUp(side);
    RestartWorld();
  }
}

// From the finish to the win, the view holds the VIP (until it is gone) and the car; then the
// celebration bursts in the picture.
TEST_F(PlayFramingTest, TheFinishFramingShowsTheVipAndTheCar) {
  for (int level = 0; level < ShippedLevelCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    Outcome* outcome = StartLevel(level);
    Step(100);
    Transform& vip = *LevelController::Instance->VIP;
    Transform& finish = *LevelController::Instance->Finish;
    vip.setPosition({vip.position().x, vip.position().y, finish.position().z - 2});  // just short of it
    GameObject* car = GameObject::Find("Car");
    ASSERT_NE(car, nullptr);
    bool arrived = false;
    GameC::Instance->RemoveUpdates.Subscribe(outcome, 1, [&] { arrived = true; });
    ASSERT_TRUE(driver().StepUntil([&] { return arrived; }, 120)) << "the VIP walks into the finish";
    Step(60);  // the camera has turned to the finish
    Ref<Transform> vipRef = &vip;
    for (int frame = 0; frame < 120 && outcome->result < 0; ++frame) {
      Step();
      if (vipRef) ASSERT_TRUE(InView(OnScreen(VipChest()))) << "frame " << frame;
      ASSERT_TRUE(InView(OnScreen(car->transform().position() + Vector3(0, 0.8f, 0)))) << "frame " << frame;
    }
    ASSERT_EQ(outcome->result, 1);
    Step(20);
    for (const Ref<ParticleSystem>& burst : MenuUI::Instance->winUI->effects) {
      ASSERT_TRUE(burst);
      EXPECT_GT(burst->particleCount(), 0);
      EXPECT_TRUE(InView(OnScreen(burst->transform().position()), 0)) << "the celebration is in the picture";
    }
    RestartWorld();
  }
}

// Coins thrown by punches pop up and fly to the guard well below the play camera, never over it.
TEST_F(PlayFramingTest, CoinsStayWellBelowThePlayCamera) {
  Outcome* outcome = StartLevel(0);
  int coinsSeen = 0;
  float highest = -100, cameraHeight = 0;
  PlayOut(outcome, 20, [&] {
    SteerTowards(Threat());
    cameraHeight = Camera::main()->transform().position().y;
    for (GameObject* coin : GameObject::FindGameObjectsWithTag("Coin")) {
      ++coinsSeen;
      highest = std::max(highest, coin->transform().position().y);
    }
  });
  ASSERT_GT(coinsSeen, 0) << "punches threw coins";
  EXPECT_LT(highest, cameraHeight * 0.6f) << "coins at " << highest << " under a camera at " << cameraHeight;
}

}  // namespace
