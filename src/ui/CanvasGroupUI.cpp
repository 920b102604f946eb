/*
 * Fades panels by animating their canvas group's alpha; the win and lose panels add button state
 * and the level change on top.
 */
#include "ui/CanvasGroupUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/GameC.h"
#include "toolkit/CoroutineTemplate.h"

using namespace engine;

void CanvasGroupUI::Awake() { canvasGroup = GetComponent<CanvasGroup>(); }

void CanvasGroupUI::Show() {
  gameObject().SetActive(true);
  // A Hide fade still running would otherwise reach its end callback and deactivate the panel just
  // shown.
  StopAllCoroutines();
  Ref<CanvasGroup> group = canvasGroup;
  // Starts from the current alpha, so a fade interrupted at 0.4 continues from there without a
  // jump.
  CoroutineTemplate::LerpCoroutine(this, fadeTime, group->alpha, 1.0f, [group](float a) { group->alpha = a; });
}

void CanvasGroupUI::Hide() {
  StopAllCoroutines();
  Ref<CanvasGroup> group = canvasGroup;
  Ref<GameObject> panel = &gameObject();
  CoroutineTemplate::LerpCoroutine(
      this, fadeTime, group->alpha, 0.0f, [group](float a) { group->alpha = a; },
      [panel] {
        if (panel) panel->SetActive(false);
      });
}

void WinUI::Show() {
  CanvasGroupUI::Show();
  button->interactable = true;
  if (coinsPerLVL) coinsPerLVL->SetText("TOTAL: " + std::to_string(GameC::Instance->CoinsPerLVL));
  for (auto& effect : effects) effect->Play();
}

void WinUI::Hide() {
  CanvasGroupUI::Hide();
  button->interactable = false;
  // Runs at once, while the fade started above is still in progress.
  GameC::Instance->NextLevel();
}

void LoseUI::Show() {
  CanvasGroupUI::Show();
  button->interactable = true;
}

void LoseUI::Hide() {
  CanvasGroupUI::Hide();
  button->interactable = false;
  GameC::Instance->RestartLevel();
}
