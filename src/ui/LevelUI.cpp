/*
 * Keeps the level label current, subscribing in two steps: Awake waits for the game's
 * initialisation, then Init listens for level starts.
 */
#include "ui/LevelUI.h"

#include "engine/core/TextFormat.h"
#include "game/GameC.h"

using namespace engine;

namespace Quillon::UI {

void LevelUI::Awake() { GameC::Instance->OnInitComplite.Subscribe(this, &LevelUI::Init); }

void LevelUI::Init() { GameC::Instance->OnLevelStart.Subscribe(this, &LevelUI::SetLevel); }

// Levels count from 0, so level 0 reads "Level 1".
void LevelUI::SetLevel(int levelNumber) { levelText->SetText(FormatText(levelFormat, {levelNumber + 1})); }

void LevelUI::Restart() { GameC::Instance->RestartLevel(); }

}  // namespace Quillon::UI
