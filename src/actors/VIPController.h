#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

// The VIP: walks to the finish once the level starts (faster while the guard
// leads), loses a health point per punchable that reaches it, loses the level
// at zero, and ends the play phase when it walks into the finish.
class VIPController : public engine::Behaviour {
 public:
  float speed = 0;
  float spd = 0;
  engine::Ref<engine::Transform> Guard;
  int hp = 0;
  int maxHp = 0;
  engine::Ref<engine::Image> HPOutine;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Animator> anim;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;

 private:
  void OnGameStart();
  void OnLevelEnd();
  void OnUpdate();
  void OnDammaged();
  void Defeat();
  engine::Routine Arrival();

  bool defeated_ = false;  // several hits in one frame end the level once
};
