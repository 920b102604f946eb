/*
 * Declares a HUD component that other code reaches through a static Instance, while game and level
 * events drive its handlers.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Forward declarations are enough here because the panels are held through Ref; code that calls
// into them needs the full classes.
class WinUI;
class LoseUI;

// The heads-up display: start hint, protect-the-VIP banner, multiplier labels,
// the black loading cover, the restart button, and the level-end panels.
class MenuUI : public engine::Behaviour {
 public:
  // Set in Awake, so it is empty until a menu has woken.
  static engine::Ref<MenuUI> Instance;

  engine::Ref<WinUI> winUI;
  engine::Ref<LoseUI> loseUI;
  engine::Ref<engine::Image> blackImage;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Text> protectTheVip;
  engine::Ref<engine::GameObject> onStartTutorial;
  engine::Ref<engine::Text> MultiplyTextNUM;
  engine::Ref<engine::Text> MultiplyText;

  void Init();
  void DisableeRestartButton();
  void EnableRestartButton();
  void ShowStartTutorial();
  void ShowMultiplyText();
  void DishowMultiplyText();
  void UpdateMultiply(int num);
  void OnLevelEnd(bool playerWon);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGameStart();
  void OnLevelLoadingStart();
  void OnLevelLoaded();
  // A coroutine, started with StartCoroutine from OnGameStart.
  engine::Routine BannerRoutine();
};
