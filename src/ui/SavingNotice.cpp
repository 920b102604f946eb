/*
 * Polls the save state every frame and touches the label only when its visibility has to change.
 */
#include "ui/SavingNotice.h"

#include "engine/core/Prefs.h"
#include "engine/core/World.h"

using namespace engine;

void SavingNotice::Update() {
  bool show = !World::Current().prefs().Saving();
  if (GameObject* shown = label.Get(); shown && shown->activeSelf() != show) shown->SetActive(show);
}
