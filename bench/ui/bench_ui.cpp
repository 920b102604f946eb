// Cost of the interface's per-frame work: laying out every canvas and
// routing pointers, on a HUD-sized hierarchy.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// panels x (an image, a label and a button each), under one canvas.
void BuildHud(int panels) {
  auto* canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
  for (int i = 0; i < panels; ++i) {
    auto* panel = GameObject::Create("panel " + std::to_string(i));
    panel->transform().SetParent(&canvas->transform(), false);
    auto& rt = EnsureRectTransform(*panel);
    // The panels fill ten bands of the parent's height: panel 3 spans 0.3 to 0.4, and panel 13
    // lands on the same band, so more than ten panels overlap.
    rt.setAnchorMin({0, float(i % 10) / 10});
    rt.setAnchorMax({1, float(i % 10 + 1) / 10});
    rt.setSizeDelta({-20, -10});
    panel->AddComponent<Image>();
    for (const char* part : {"label", "button"}) {
      auto* child = GameObject::Create(part);
      child->transform().SetParent(&panel->transform(), false);
      EnsureRectTransform(*child).setSizeDelta({200, 60});
      // The first letter tells the two parts apart; the button gets its Image and its Button on
      // the same object.
      if (part[0] == 'l')
        child->AddComponent<Text>()->text = "Level 1";
      else
        child->AddComponent<Image>()->gameObject().AddComponent<Button>();
    }
  }
}

// The HUD is built once, outside the timed loop, and nothing changes between passes, so the time
// is that of rebuilding an unchanged hierarchy.
void BM_LayoutAndDrawList(benchmark::State& state) {
  World world;
  BuildHud(static_cast<int>(state.range(0)));
  CanvasRegistry& registry = CanvasRegistry::Current();
  for (auto _ : state) benchmark::DoNotOptimize(registry.Rebuild().size());
  state.counters["graphics"] = static_cast<double>(registry.drawList().size());
}
// With three objects per panel and the canvas, 10 panels make 31 objects and 50 make 151.
BENCHMARK(BM_LayoutAndDrawList)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// A whole frame with a drag in it: layout, routing, every Update.
void BM_FrameWithDrag(benchmark::State& state) {
  World world;
  HeadlessDriver driver(world);
  BuildHud(static_cast<int>(state.range(0)));
  auto* area = GameObject::Create("stick");
  // The canvas is found by the name BuildHud gives it, so the HUD has to be built first.
  area->transform().SetParent(&GameObject::Find("canvas")->transform(), false);
  EnsureRectTransform(*area).StretchToParent();
  area->AddComponent<Image>()->color = {0, 0, 0, 0};
  area->AddComponent<Joystick>();
  // One frame runs before the press and one after it, both untimed, so the loop measures a drag
  // already under way.
  driver.Step();
  driver.PointerDown({540, 960});
  driver.Step();
  float x = 540;
  for (auto _ : state) {
    // Moves 3 units a frame, up to 903, then jumps back to 540, so the pointer has a new position
    // in every timed frame.
    x = x > 900 ? 540 : x + 3;
    driver.PointerMove({x, 960});
    driver.Step();
  }
}
BENCHMARK(BM_FrameWithDrag)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
