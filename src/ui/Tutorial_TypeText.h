#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/TutorialItem.h"

namespace Quillon::UI {

// Types its label's text letter by letter.
class Tutorial_TypeText : public TutorialItem {
 public:
  enum class TimeType : int {
    TimeForEachChar = 0,  // `time` is the delay of each character
    FullTime = 1,         // `time` is the duration of the whole text
  };
  engine::Ref<engine::Text> text;
  float time = 0.05f;
  TimeType timeType = TimeType::TimeForEachChar;

  void Play() override;
};

}  // namespace Quillon::UI
