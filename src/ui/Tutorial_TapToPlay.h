#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

namespace Quillon::UI {

// The hand taps: it shrinks and grows back while a ring flashes at the
// moment of the tap; then it rests.
class Tutorial_TapToPlay : public TutorialItem {
 public:
  engine::Ref<engine::RectTransform> hand;
  engine::Ref<engine::Image> circle;
  float moveTime = 0.5f;
  float interval = 0.5f;

  void Play() override;
};

}  // namespace Quillon::UI
