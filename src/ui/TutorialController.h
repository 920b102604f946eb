#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/TutorialItem.h"

namespace Quillon::UI {

// The hints of a screen: all hidden at first; the hint of the tutorial not
// yet passed plays on its level until the player's first touch, and the end
// of a level records the tutorial as passed.
class TutorialController : public engine::Behaviour {
 public:
  std::vector<engine::Ref<TutorialItem>> tutorialItems;

  void Start() override;
  void OnDestroy() override;

  // The item playing now, or null.
  TutorialItem* Playing() const { return playing.Get(); }

 private:
  void ShowTutorial(int levelNumber);
  void Pass(bool _);
  void OnGameStart();
  bool IsPassed() const;

  int currentTutorialNumber = 0;
  engine::Ref<TutorialItem> playing;
};

}  // namespace Quillon::UI
