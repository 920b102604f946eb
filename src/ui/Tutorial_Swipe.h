#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "ui/TutorialItem.h"

namespace Quillon::UI {

// The hand slides to one side fading out, reappears in the middle, slides to
// the other side fading out: swipe.
class Tutorial_Swipe : public TutorialItem {
 public:
  engine::Ref<engine::Image> hand;
  float moveTime = 1;

  void Play() override;

 private:
  void Show(float pivotX, float alpha);
};

}  // namespace Quillon::UI
