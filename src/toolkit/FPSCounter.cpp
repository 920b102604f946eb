/*
 * Counts frames in a coroutine until their summed delta time reaches one, writes the count to the
 * text, then starts itself afresh.
 */
#include "toolkit/FPSCounter.h"

#include <fmt/format.h>

#include "engine/core/Time.h"

void FPSCounter::Start() { StartCoroutine(Counting(this)); }

engine::Routine FPSCounter::Counting(engine::Ref<FPSCounter> counter) {
  int count = 0;
  float t = 0;
  do {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
    count++;
  } while (t < 1);
  counter->counterText->SetText(fmt::format("{}", count));
  counter->StartCoroutine(Counting(counter));
}
