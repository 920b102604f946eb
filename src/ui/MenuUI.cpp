/*
 * Runs the heads-up display from game and level events. Start listens for initialisation and game
 * start, and Init adds the level events once the game reports that it is ready. A level load
 * covers the screen and locks the restart button, the loaded event fades the cover out and unlocks
 * it, and the level's end opens the win or lose panel.
 */
#include "ui/MenuUI.h"

#include <string>

#include "camera/CameraController.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameC.h"
#include "levels/LevelsController.h"
#include "toolkit/CoroutineTemplate.h"
#include "ui/CanvasGroupUI.h"

using namespace engine;

Ref<MenuUI> MenuUI::Instance;

// The first menu to wake keeps Instance; a later one does not replace it.
void MenuUI::Awake() {
  if (!Instance) Instance = this;
}

void MenuUI::Start() {
  GameC::Instance->OnInitComplite.Subscribe(this, &MenuUI::Init);
  GameC::Instance->OnGameStart.Subscribe(this, &MenuUI::OnGameStart);
}

void MenuUI::Init() {
  GameC::Instance->OnLevelEnd.Subscribe(this, &MenuUI::OnLevelEnd);
  LevelsController::Instance->OnLevelLoadingStart.Subscribe(this, &MenuUI::OnLevelLoadingStart);
  LevelsController::Instance->OnLevelLoaded.Subscribe(this, &MenuUI::OnLevelLoaded);
}

// Either singleton may already be gone when the menu is destroyed, so each is checked before use.
void MenuUI::OnDestroy() {
  if (GameC* game = GameC::Instance.Get()) {
    game->OnInitComplite.Unsubscribe(this, &MenuUI::Init);
    game->OnLevelEnd.Unsubscribe(this, &MenuUI::OnLevelEnd);
  }
  if (LevelsController* levels = LevelsController::Instance.Get()) {
    levels->OnLevelLoadingStart.Unsubscribe(this, &MenuUI::OnLevelLoadingStart);
    levels->OnLevelLoaded.Unsubscribe(this, &MenuUI::OnLevelLoaded);
  }
}

void MenuUI::DisableeRestartButton() { restartButton->interactable = false; }
void MenuUI::EnableRestartButton() { restartButton->interactable = true; }
void MenuUI::ShowStartTutorial() { onStartTutorial->SetActive(true); }

void MenuUI::ShowMultiplyText() {
  MultiplyTextNUM->gameObject().SetActive(true);
  MultiplyText->gameObject().SetActive(true);
}

void MenuUI::DishowMultiplyText() {
  MultiplyTextNUM->gameObject().SetActive(false);
  MultiplyText->gameObject().SetActive(false);
}

// Restarts the pop on each call by dropping the number to half size and growing it to 1.5. Up to 3
// reads "GOOD", 4 to 7 "AMAZING", 8 and above "PERFECT".
void MenuUI::UpdateMultiply(int num) {
  Transform& zoom = MultiplyTextNUM->transform();
  zoom.setLocalScale({0.5f, 0.5f, 0.5f});
  Tweens::Scale(zoom, Vector3{1.5f, 1.5f, 1.5f}, 0.25f);
  MultiplyText->SetText(num <= 3 ? "GOOD" : num <= 7 ? "AMAZING" : "PERFECT");
  MultiplyTextNUM->SetText("X " + std::to_string(num));
}

void MenuUI::OnLevelEnd(bool playerWon) {
  if (playerWon)
    winUI->Show();
  else
    loseUI->Show();
}

void MenuUI::OnGameStart() {
  onStartTutorial->SetActive(false);
  StartCoroutine(BannerRoutine());
}

Routine MenuUI::BannerRoutine() {
  Ref<CanvasGroup> group = protectTheVip->GetComponent<CanvasGroup>();
  // Made transparent before activation, so the banner does not flash at full strength.
  group->alpha = 0;
  protectTheVip->gameObject().SetActive(true);
  Tweens::Fade(*group, 1, 0.5f);
  // The wait starts together with the half-second fade-in, so the banner stands at full strength
  // for about 1.5 seconds.
  co_await WaitSeconds{2};
  // The completion callback holds a Ref and tests it, because the banner may be destroyed during
  // the fade.
  Ref<GameObject> banner = &protectTheVip->gameObject();
  Tweens::Fade(*group, 0, 0.5f).OnComplete([banner] {
    if (banner) banner->SetActive(false);
  });
}

void MenuUI::OnLevelLoadingStart() {
  restartButton->interactable = false;
  // A restart right after a load would otherwise leave the last fade uncovering the new load.
  blackImage->StopAllCoroutines();
  // The cover turns opaque at once, with no fade, so the camera reset below happens behind it.
  Color c = blackImage->color;
  c.a = 1;
  blackImage->color = c;
  CameraController::Instance->SetStartCamera();
}

void MenuUI::OnLevelLoaded() {
  restartButton->interactable = true;
  // The fade runs on blackImage itself, which is why OnLevelLoadingStart can stop it there.
  CoroutineTemplate::ChangeAlpha(blackImage.Get(), 0.2f, blackImage.Get(), 0);
  EnableRestartButton();
}
