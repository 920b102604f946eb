#include <cmath>

#include "actors/FanController.h"
#include "app/GameStartup.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The game's own first level, played headless to its end: left to itself the VIP
// is mobbed; a guard steered at the nearest running fan brings the VIP through.
class RealLevelTest : public EngineTest {
 protected:
  struct Outcome : Behaviour {
    int result = -1;  // -1 still playing, 0 lost, 1 won
    void End(bool won) { result = won ? 1 : 0; }
  };

  Outcome* StartFirstLevel() {
    EXPECT_NE(StartGame(world(), SourceDir() / "content"), nullptr);
    Step(2);
    auto* outcome = GameObject::Create("outcome")->AddComponent<Outcome>();
    DontDestroyOnLoad(&outcome->gameObject());
    GameC::Instance->OnLevelEnd.Subscribe(outcome, &Outcome::End);
    Step(60);
    driver().Tap({540, 960});
    Step();
    return outcome;
  }

  // Holds the keys that steer the guard towards `target` (the stick reads WASD).
  void SteerTowards(const Vector3& target) {
    Vector3 d = target - LevelController::Instance->Guard->position();
    Key want[2] = {std::fabs(d.x) > 0.3f ? (d.x > 0 ? Key::D : Key::A) : Key::Unknown,
                   std::fabs(d.z) > 0.3f ? (d.z > 0 ? Key::W : Key::S) : Key::Unknown};
    for (int i = 0; i < 2; ++i) {
      if (want[i] == held_[i]) continue;
      if (held_[i] != Key::Unknown) driver().KeyUp(held_[i]);
      if (want[i] != Key::Unknown) driver().KeyDown(want[i]);
      held_[i] = want[i];
    }
  }

  // The running fan nearest the VIP within 9 m, else a point just ahead of the VIP.
  Vector3 Threat() {
    Vector3 vip = LevelController::Instance->VIP->position();
    Vector3 target = vip + Vector3(0, 0, 1.5f);
    float best = 9;
    for (GameObject* o : world().objects())
      if (o && o->CompareTag("Fan") && o->activeInHierarchy())
        if (auto* fan = o->GetComponent<FanController>(); fan && fan->IsStartRun) {
          float d = glm::length(o->transform().position() - vip);
          if (d < best) {
            best = d;
            target = o->transform().position();
          }
        }
    return target;
  }

  Key held_[2] = {Key::Unknown, Key::Unknown};
};

TEST_F(RealLevelTest, LeftToItselfTheVipIsMobbedBeforeTheFinish) {
  Outcome* outcome = StartFirstLevel();
  driver().StepUntil([&] { return outcome->result >= 0; }, 2400);
  EXPECT_EQ(outcome->result, 0);
}

TEST_F(RealLevelTest, AGuardSteeredAtTheFansBringsTheVipThrough) {
  Outcome* outcome = StartFirstLevel();
  for (int frame = 0; frame < 2400 && outcome->result < 0; ++frame) {
    SteerTowards(Threat());
    Step();
  }
  EXPECT_EQ(outcome->result, 1);
  EXPECT_GT(GameC::Instance->CoinsPerLVL, 0) << "punched fans threw coins";
}

}  // namespace
