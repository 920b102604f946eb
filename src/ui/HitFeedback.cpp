/*
 * Turns hit and punch events into screen flash, camera shake, haptics and an impact effect,
 * subscribed from Start until OnDestroy.
 */
#include "ui/HitFeedback.h"

#include "actors/ActorEvents.h"
#include "engine/device/Haptics.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/vcam/CameraBrain.h"
#include "toolkit/CoroutineTemplate.h"

using namespace engine;

void HitFeedback::Start() {
  ActorEvents::OnVipHit.Subscribe(this, &HitFeedback::OnVipHit);
  ActorEvents::OnGuardPunch.Subscribe(this, &HitFeedback::OnGuardPunch);
}

void HitFeedback::OnDestroy() {
  ActorEvents::OnVipHit.Unsubscribe(this, &HitFeedback::OnVipHit);
  ActorEvents::OnGuardPunch.Unsubscribe(this, &HitFeedback::OnGuardPunch);
}

void HitFeedback::OnVipHit(Vector3, int) {
  if (Image* flash = hitFlash.Get()) {
    flash->StopAllCoroutines();  // a second hit restarts the flash
    // Set before the fade starts, so each hit begins at full flash strength rather than at what
    // remained of the last one.
    flash->color.a = flashAlpha;
    // The image hosts its own fade, which is why stopping the image's coroutines above cancels it.
    CoroutineTemplate::ChangeAlpha(flash, flashTime, flash, 0);
  }
  ShakeView(hitShake, hitShakeTime);
  Haptics::PlayMedium();
}

void HitFeedback::OnGuardPunch(Vector3 where) {
  // Placed as it is made: a burst that plays on creation emits where it stands then.
  Instantiate(punchEffect, where, Quaternion(1, 0, 0, 0));
  ShakeView(punchShake, punchShakeTime);
}

void HitFeedback::ShakeView(float amplitude, float time) {
  // Without a main camera or a brain on it, the shake is skipped.
  if (Camera* view = Camera::main())
    if (auto* brain = view->GetComponent<CameraBrain>()) brain->Shake(amplitude, time);
}
