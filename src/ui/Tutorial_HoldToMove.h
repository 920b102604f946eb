#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

namespace Quillon::UI {

// The hand presses, slides to one side and across to the other, comes back,
// lets go and rests: hold and drag to move.
class Tutorial_HoldToMove : public TutorialItem {
 public:
  engine::Ref<engine::RectTransform> hand;
  float moveTime = 1;
  float pressTime = 0.3f;
  float interval = 0.5f;

  void Play() override;

 private:
  void SetPivotX(float x);
};

}  // namespace Quillon::UI
