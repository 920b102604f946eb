/*
 * Stops scaled time and the sound when focus is lost and restores both when it returns. Destroying
 * the object lifts a pause still held.
 */
#include "game/GamePause.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"

using namespace engine;

void GamePause::Awake() {
  Application::focusChanged().Subscribe(this, &GamePause::OnFocusChanged);
  if (!Application::isFocused()) OnFocusChanged(false);
}

void GamePause::OnDestroy() {
  Application::focusChanged().Unsubscribe(this, &GamePause::OnFocusChanged);
  if (paused) OnFocusChanged(true);
}

void GamePause::OnFocusChanged(bool focused) {
  // Drops a repeated report; a second loss would otherwise store 0 as the scale to restore.
  if (focused == !paused) return;
  paused = !focused;
  if (paused) {
    timeScaleBefore = Time::timeScale();
    Time::setTimeScale(0);
  } else {
    // Something that set its own time scale meanwhile keeps it.
    if (Time::timeScale() == 0) Time::setTimeScale(timeScaleBefore);
  }
  Audio::setPaused(paused);
}
