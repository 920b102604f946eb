#pragma once
namespace engine {

// Shapes of a tween's progress. Tweens default to OutQuad, sequences to Linear.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased value of progress t in [0, 1]: 0 at 0 and 1 at 1; Back and
// Elastic overshoot in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
