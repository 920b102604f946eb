/*
 * Waits for the game's init event, then shows the saved total once and subscribes to its changes,
 * so later credits reach the label by themselves.
 */
#include "coins/CoinsForm.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

void CoinsForm::Start() {
  if (GameC* game = GameC::Instance.Get()) game->OnInitComplite.Subscribe(this, &CoinsForm::Init);
}

void CoinsForm::Init() {
  SLS::Data().Game.Coins.OnValueChanged.Subscribe(this, &CoinsForm::SetConsCount);
  SetConsCount(SLS::Data().Game.Coins.Value());
}

void CoinsForm::SetConsCount(int count) {
  if (Text* label = coinsCount.Get()) label->SetText(std::to_string(count), true);
}
