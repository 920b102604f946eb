#include "ui/TutorialController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/GameC.h"
#include "save/SaveLoadSystem.h"
#include "toolkit/Extensions.h"

using namespace engine;

namespace Quillon::UI {

void TutorialController::Start() {
  GameC::Instance->OnLevelStart.Subscribe(this, &TutorialController::ShowTutorial);
  GameC::Instance->OnLevelEnd.Subscribe(this, &TutorialController::Pass);
  GameC::Instance->OnGameStart.Subscribe(this, &TutorialController::OnGameStart);
  for (const Ref<TutorialItem>& item : tutorialItems)
    if (item) Extensions::SetInactive(item.Get());
}

void TutorialController::OnDestroy() {
  if (GameC* game = GameC::Instance.Get()) {
    game->OnLevelStart.Unsubscribe(this, &TutorialController::ShowTutorial);
    game->OnLevelEnd.Unsubscribe(this, &TutorialController::Pass);
    game->OnGameStart.Unsubscribe(this, &TutorialController::OnGameStart);
  }
}

void TutorialController::ShowTutorial(int levelNumber) {
  GameC::Instance->OnLevelStart.Unsubscribe(this, &TutorialController::ShowTutorial);
  // Tutorial n belongs to level n; a player who has passed it never sees it again.
  if (levelNumber != currentTutorialNumber || IsPassed()) return;
  if (currentTutorialNumber < 0 || currentTutorialNumber >= static_cast<int>(tutorialItems.size())) return;
  if (TutorialItem* item = tutorialItems[static_cast<size_t>(currentTutorialNumber)].Get()) {
    playing = item;
    item->Play();
  }
}

void TutorialController::OnGameStart() {
  // The player has touched: the hint has done its job.
  if (TutorialItem* item = playing.Get()) Extensions::SetInactive(item);
  playing = nullptr;
}

void TutorialController::Pass(bool) {
  GameC::Instance->OnLevelEnd.Unsubscribe(this, &TutorialController::Pass);
  // In place on the saved list: no listener hears of it, so the save is asked for here.
  SLS::Data().TutorialData.Passed.Value()->push_back(currentTutorialNumber);
  SLS::Save();
}

bool TutorialController::IsPassed() const {
  const std::vector<int>& passed = *SLS::Data().TutorialData.Passed.Value();
  return std::find(passed.begin(), passed.end(), currentTutorialNumber) != passed.end();
}

}  // namespace Quillon::UI
