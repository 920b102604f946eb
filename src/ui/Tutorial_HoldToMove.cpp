/*
 * Loops a press, slide and release animation of the hand. Play activates the item and repeats a
 * chain of five legs joined by Then, each starting after the one before it.
 */
#include "ui/Tutorial_HoldToMove.h"

#include "toolkit/CoroutineTemplate.h"
#include "toolkit/Extensions.h"

using namespace engine;
using Axis = CoroutineTemplate::Axis;
using Settings = CoroutineTemplate::Settings;

namespace Quillon::UI {

void Tutorial_HoldToMove::Play() {
  Extensions::SetActive(this);
  // The period covers the whole chain plus the rest. With the defaults the legs take 0.3 + 0.5 + 1
  // + 0.5 + 0.3 = 2.6 seconds, and 0.5 of interval makes 3.1.
  float period = interval + 2 * moveTime + 2 * pressTime;
  CoroutineTemplate::RepeatCoroutine(this, period, [this](int) {
    auto ease = std::make_shared<Settings>(false, 0, false, false, 0, CoroutineTemplate::EaseInOutCurve());
    // The hand slides by its pivot, from 0.5 to 0, across to 1 and back to 0.5.
    auto pivot = [this](float x) { SetPivotX(x); };
    Transform* picture = &hand->transform();
    CoroutineTemplate::ScaleTo(this, true, picture, Vector3(0.8f), pressTime, Axis::ALL)
        ->Then(CoroutineTemplate::LerpCoroutine(this, false, 0.5f * moveTime, 0.5f, 0.0f, pivot, {}, ease))
        ->Then(CoroutineTemplate::LerpCoroutine(this, false, moveTime, 0.0f, 1.0f, pivot, {}, ease))
        ->Then(CoroutineTemplate::LerpCoroutine(this, false, 0.5f * moveTime, 1.0f, 0.5f, pivot, {}, ease))
        ->Then(CoroutineTemplate::LerpCoroutine(
            this, false, pressTime, Vector3(0.8f), Vector3(1.0f),
            [picture](Vector3 scale) { picture->setLocalScale(scale); }, {}, std::make_shared<Settings>()));
  });
}

void Tutorial_HoldToMove::SetPivotX(float x) { hand->setPivot({x, 0.5f}); }

}  // namespace Quillon::UI
