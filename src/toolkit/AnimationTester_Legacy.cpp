/*
 * Plays a legacy animation; Init must come first unless anim is assigned.
 */
#include "toolkit/AnimationTester_Legacy.h"

#include "engine/core/GameObject.h"

void AnimationTester_Legacy::Init() {
  if (!anim) anim = GetComponent<engine::Animation>();
}

void AnimationTester_Legacy::Play() { anim->Play(); }
