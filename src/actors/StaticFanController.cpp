/*
 * Picks one of four idle triggers at random on start and fires it on the animator, if there is
 * one.
 */
#include "actors/StaticFanController.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

using namespace engine;

void StaticFanController::Start() {
  static const std::array<const char*, 4> idles{"1TypeIdle", "2TypeIdle", "3TypeIdle", "4TypeIdle"};
  int pick = Random::Range(0, 4);
  if (Animator* a = anim.Get()) a->SetTrigger(idles[static_cast<size_t>(pick)]);
}
