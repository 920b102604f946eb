// Renders a 1,000-object street offscreen and reports where a frame's CPU time
// goes: our draw-list building, our submission (GL calls that queue work),
// and the driver finishing the queued work (glFinish), measured apart.
// Usage: bench_render [frames]; BENCH_NO_SHADOWS=1 leaves the shadow pass out.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsScene.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

using namespace engine;
using WallClock = std::chrono::steady_clock;

namespace {

// Samples of one measurement: added in seconds, kept and reported in milliseconds. With no
// samples, the mean and the percentiles are 0.
struct Series {
  std::vector<double> ms;
  void Add(double seconds) { ms.push_back(seconds * 1000); }
  double Mean() const {
    double s = 0;
    for (double v : ms) s += v;
    return ms.empty() ? 0 : s / static_cast<double>(ms.size());
  }
  // Sorts a copy, so the samples keep their order, and picks one without interpolating: of 10
  // samples, p = 0.5 takes index 5 and p = 0.95 index 9. The clamp keeps p = 1 on the last sample.
  double Percentile(double p) const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty()
               ? 0
               : sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
  }
};

// Fills the world with a fixed scene, the same on each run. The ground counts as one of the
// objects, so 1000 gives 999 things plus the plane; the camera and the sun come on top.
void BuildScene(int objects) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().setPosition({0, 9, -10});
  cam->transform().LookAt(Vector3(0, 0, 8));
  GameObject* sun = GameObject::Create("Sun");
  // Only the variable's presence counts: any value, even 0 or an empty one, turns the shadows off.
  sun->AddComponent<Light>()->shadows = std::getenv("BENCH_NO_SHADOWS") == nullptr;
  sun->transform().setEulerAngles({50, -35, 0});
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshFilter>("plane");
  ground->AddComponent<MeshRenderer>(Color{0.5f, 0.6f, 0.45f, 1});
  ground->transform().setLocalScale({4, 1, 6});

  const char* meshes[] = {"character", "cube", "sphere", "trafficcone", "capsule"};
  const Color colors[] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.6f, 0.4f, 0.8f, 1},
                          {0.3f, 0.8f, 0.5f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.2f, 0.2f, 0.25f, 1}, {0.9f, 0.5f, 0.2f, 1}};
  // Rows of 25: x runs from -11 to 10.6, and the last of 999 things stands in row 39 at z = 38.9.
  // The mesh changes with each object and the colour after every five, so the 40 pairs all occur
  // before one repeats.
  for (int i = 0; i < objects - 1; ++i) {
    GameObject* go = GameObject::Create("Thing");
    go->AddComponent<MeshFilter>(meshes[i % 5]);
    go->AddComponent<MeshRenderer>(colors[(i / 5) % 8]);
    float x = static_cast<float>(i % 25) * 0.9f - 11;
    float z = static_cast<float>(i / 25) * 1.1f - 4;
    go->transform().setPosition({x, 0, z});
    go->transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    go->transform().setLocalScale(Vector3(0.6f));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // At least 10 frames are measured; an argument that is not a number reads as 0 and also gives
  // 10.
  int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  // The final 0 keeps a driver already set in the environment. This has to come before the window
  // is created, since SDL reads the variable when its video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.hidden = true;
  // With vsync on, waits for the display would be counted in the frame times.
  options.vsync = false;
  std::string error;
  auto window = Window::Create(options, &error);
  if (!window) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  // Declared after the window and before the renderer, which takes references to both: destruction
  // runs in reverse, so the renderer goes first.
  World world;
  world.SetScreenSize(window->drawableWidth(), window->drawableHeight());
  Renderer renderer(world, *window);
  BuildScene(1000);
  HeadlessDriver driver(world);
  for (int i = 0; i < 20; ++i) {  // shaders, uploads, caches
    driver.Step();
    renderer.WaitForGpu();
  }

  Series build, submit, ours, draws, finish, frame;
  for (int i = 0; i < frames; ++i) {
    auto start = WallClock::now();
    driver.Step();
    auto drawn = WallClock::now();
    // Draining the queue here gives the driver's remaining work a time of its own, and lets the
    // next frame start without work left over from this one.
    renderer.WaitForGpu();
    auto done = WallClock::now();
    const RenderStats& s = renderer.stats();
    build.Add(s.buildSeconds);
    submit.Add(s.submitSeconds);
    draws.Add(s.drawCallSeconds);
    // Draw-call time is part of the submit time, so it is taken off once: 1.0 ms building and 2.0
    // ms submitting, 1.5 of it in draw calls, leave 1.5 ms.
    ours.Add(s.buildSeconds + s.submitSeconds - s.drawCallSeconds);
    finish.Add(std::chrono::duration<double>(done - drawn).count());
    frame.Add(std::chrono::duration<double>(done - start).count());
  }
  // Draw-list building alone, with nothing else in the loop.
  Series buildOnly;
  Camera* camera = Camera::main();
  for (int i = 0; i < frames; ++i) {
    auto start = WallClock::now();
    // Uses the same camera, scene and size as the frames above, but no step runs in between, so
    // the scene stays still.
    renderer.scene().BuildDrawLists(*camera, world.Service<GraphicsScene>(), window->drawableWidth(),
                                    window->drawableHeight());
    buildOnly.Add(std::chrono::duration<double>(WallClock::now() - start).count());
  }

  const RenderStats& s = renderer.stats();
  std::printf("bench_render: %d objects (%d visible), %d scene draw calls, %d shadow draw calls, %dx%d, %s\n",
              s.renderers, s.visible, s.drawCalls, s.shadowDrawCalls, window->drawableWidth(), window->drawableHeight(),
              window->description().c_str());
  std::printf("%-34s %8s %8s %8s\n", "per frame (ms)", "mean", "p50", "p95");
  auto row = [](const char* name, const Series& v) {
    std::printf("%-34s %8.3f %8.3f %8.3f\n", name, v.Mean(), v.Percentile(0.5), v.Percentile(0.95));
  };
  // The rows overlap and must not be added up: draw calls lie within submission, and the whole
  // frame spans the step and the wait for the driver.
  row("draw lists (ours, no GL)", build);
  row("draw lists, alone in a loop", buildOnly);
  row("submission (our GL calls)", submit);
  row("  of which inside draw calls", draws);
  row("renderer, draw calls excluded", ours);
  row("driver finishing (glFinish)", finish);
  row("whole frame incl. game tick", frame);
  return 0;
}
