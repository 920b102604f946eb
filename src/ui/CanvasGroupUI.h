#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// A panel that fades its canvas group in and out.
class CanvasGroupUI : public engine::Behaviour {
 public:
  float fadeTime = 0.2f;

  virtual void Show();
  virtual void Hide();
  void Awake() override;

 protected:
  engine::Ref<engine::CanvasGroup> canvasGroup;
};

// The win panel: the level's coin total, celebration effects, next level.
class WinUI : public CanvasGroupUI {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> effects;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> coinsPerLVL;

  void Show() override;
  void Hide() override;
};

// The lose panel: replays the level.
class LoseUI : public CanvasGroupUI {
 public:
  engine::Ref<engine::Button> button;

  void Show() override;
  void Hide() override;
};
