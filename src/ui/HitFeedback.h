#pragma once
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// Makes every hit felt: a hit on the VIP flashes the screen red, shakes the view and
// pulses the phone (through the haptics switch the settings set); a punch of the guard
// throws a burst of impact sparks at the fist and gives the view a short jolt.
class HitFeedback : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> hitFlash;  // full-screen red, transparent at rest
  float flashAlpha = 0.5f;
  float flashTime = 0.4f;
  float hitShake = 0.35f;  // metres
  float hitShakeTime = 0.35f;
  engine::TemplateRef punchEffect;  // spawned at the fist, removes itself
  float punchShake = 0.12f;
  float punchShakeTime = 0.15f;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnVipHit(engine::Vector3 where, int hpLeft);
  void OnGuardPunch(engine::Vector3 where);
  static void ShakeView(float amplitude, float time);
};
