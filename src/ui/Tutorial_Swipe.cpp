/*
 * Loops a two-leg swipe, in which Show sets the hand's pivot and alpha together from one animated
 * value.
 */
#include "ui/Tutorial_Swipe.h"

#include "engine/ui/RectTransform.h"
#include "toolkit/CoroutineTemplate.h"
#include "toolkit/Extensions.h"

using namespace engine;
using Settings = CoroutineTemplate::Settings;

namespace Quillon::UI {

void Tutorial_Swipe::Play() {
  Extensions::SetActive(this);
  // Each leg lasts half of moveTime, so a new round begins as the second leg ends, with no rest.
  CoroutineTemplate::RepeatCoroutine(this, moveTime, [this](int) {
    auto ease = [] {
      return std::make_shared<Settings>(false, 0, false, false, 0, CoroutineTemplate::EaseInOutCurve());
    };
    auto out = CoroutineTemplate::LerpCoroutine(
        this, true, 0.5f * moveTime, 1.0f, 0.0f, [this](float v) { Show(0.5f * v, v); }, {}, ease());
    // Started as a plain routine: Then stops it and runs it after the first leg.
    auto across = CoroutineTemplate::LerpCoroutine(
        this, 0.5f * moveTime, 0.0f, 1.0f, [this](float v) { Show(0.5f + 0.5f * v, 1 - v); }, {}, ease());
    out->Then(across);
  });
}

// Halfway through, the first leg gives pivot 0.25 and the second 0.75, both at alpha 0.5.
void Tutorial_Swipe::Show(float pivotX, float alpha) {
  hand->rectTransform().setPivot({pivotX, 0.5f});
  hand->color = Extensions::WithAlpha(hand->color, alpha);
}

}  // namespace Quillon::UI
