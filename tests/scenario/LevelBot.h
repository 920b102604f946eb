#pragma once
#include <cmath>
#include <functional>
#include <optional>

#include "actors/FanController.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "ui/CanvasGroupUI.h"
#include "ui/MenuUI.h"

// A simple player for whole runs of the real game through injected input: taps while
// the start hint shows, steers the guard (WASD, as the stick reads them) at the running
// fan nearest the VIP, and presses the win or lose panel's button when it is up. It
// plays on across levels, wins most and loses some, and counts the level ends.
class LevelBot {
 public:
  explicit LevelBot(engine::HeadlessDriver& driver) : driver_(driver) {
    holder_ = engine::GameObject::Create("Level bot");
    engine::DontDestroyOnLoad(holder_);
  }

  // Plays one frame.
  void Step() {
    MenuUI* menu = MenuUI::Instance.Get();
    LevelController* level = LevelController::Instance.Get();
    if (GameC* game = GameC::Instance.Get(); game && !subscribed_) {
      game->OnLevelEnd.Subscribe(holder_, 1, [this](bool won) { ++(won ? wins : losses); });
      subscribed_ = true;
    }
    ++frame_;
    if (pointerDown_) {
      driver_.PointerUp(Centre());
      pointerDown_ = false;
    } else if (menu && PanelButton(*menu)) {
      Release();
      if (frame_ % 20 == 0) PanelButton(*menu)->Press();
    } else if (menu && menu->onStartTutorial && menu->onStartTutorial->activeSelf()) {
      Release();
      if (level && frame_ % 20 == 0) {
        driver_.PointerDown(Centre());
        pointerDown_ = true;
      }
    } else if (level && level->Guard && level->VIP) {
      SteerTowards(Threat(*level));
    }
    driver_.Step();
  }

  int levelsEnded() const { return wins + losses; }
  int wins = 0;
  int losses = 0;

 private:
  static engine::Vector2 Centre() {
    return {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.5f};
  }
  // The button of the win or lose panel while it is up and can be pressed.
  static engine::Button* PanelButton(MenuUI& menu) {
    for (engine::Button* b :
         {menu.winUI ? menu.winUI->button.Get() : nullptr, menu.loseUI ? menu.loseUI->button.Get() : nullptr})
      if (b && b->interactable && b->gameObject().activeInHierarchy()) return b;
    return nullptr;
  }
  void Release() { SteerTowards(std::nullopt); }
  // Holds the keys towards `target`, or none.
  void SteerTowards(std::optional<engine::Vector3> target) {
    engine::Key want[2] = {engine::Key::Unknown, engine::Key::Unknown};
    if (target && LevelController::Instance && LevelController::Instance->Guard) {
      engine::Vector3 d = *target - LevelController::Instance->Guard->position();
      if (std::fabs(d.x) > 0.3f) want[0] = d.x > 0 ? engine::Key::D : engine::Key::A;
      if (std::fabs(d.z) > 0.3f) want[1] = d.z > 0 ? engine::Key::W : engine::Key::S;
    }
    for (int i = 0; i < 2; ++i) {
      if (want[i] == held_[i]) continue;
      if (held_[i] != engine::Key::Unknown) driver_.KeyUp(held_[i]);
      if (want[i] != engine::Key::Unknown) driver_.KeyDown(want[i]);
      held_[i] = want[i];
    }
  }
  // The running fan nearest the VIP within 9 m, else a point just ahead of the VIP.
  engine::Vector3 Threat(LevelController& level) {
    engine::Vector3 vip = level.VIP->position();
    engine::Vector3 target = vip + engine::Vector3(0, 0, 1.5f);
    float best = 9;
    for (engine::GameObject* o : driver_.world().objects())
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

  engine::HeadlessDriver& driver_;
  engine::GameObject* holder_ = nullptr;
  bool subscribed_ = false;
  bool pointerDown_ = false;
  uint64_t frame_ = 0;
  engine::Key held_[2] = {engine::Key::Unknown, engine::Key::Unknown};
};
