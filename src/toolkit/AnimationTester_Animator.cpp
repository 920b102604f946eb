/*
 * Fires an animator trigger; without an assigned animator, Init must run before Play.
 */
#include "toolkit/AnimationTester_Animator.h"

#include "engine/core/GameObject.h"

void AnimationTester_Animator::Init() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void AnimationTester_Animator::Play() { animator->SetTrigger("Play"); }
