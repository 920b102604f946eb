/*
 * Loops a tap by running two animations side by side, one scaling the hand and one fading the
 * ring.
 */
#include "ui/Tutorial_TapToPlay.h"

#include "toolkit/CoroutineTemplate.h"
#include "toolkit/Extensions.h"

using namespace engine;
using Axis = CoroutineTemplate::Axis;
using Settings = CoroutineTemplate::Settings;

namespace Quillon::UI {

void Tutorial_TapToPlay::Play() {
  Extensions::SetActive(this);
  circle->color = Extensions::WithAlpha(Color{1, 1, 1, 1}, 0);
  // With the defaults a round lasts 2 * 0.5 + 0.5 = 1.5 seconds.
  CoroutineTemplate::RepeatCoroutine(this, 2 * moveTime + interval, [this](int) {
    CoroutineTemplate::ScaleTo(
        this, &hand->transform(), Vector3(0.9f), moveTime, Axis::ALL, {},
        std::make_shared<Settings>(false, 0, true, false, 0, CoroutineTemplate::EaseInOutCurve()));
    // The two shares add up to one moveTime: 0.325 + 0.175 = 0.5 seconds.
    CoroutineTemplate::ChangeAlpha(
        this, 0.35f * moveTime, circle.Get(), 1, {},
        std::make_shared<Settings>(false, 0.65f * moveTime, true, false, 0, CoroutineTemplate::EaseInOutCurve()));
  });
}

}  // namespace Quillon::UI
