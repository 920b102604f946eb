// The crowd scene stepped through the engine and as bare Bullet: milliseconds
// per physics frame (median of the runs) and the engine's overhead as a ratio.
// Arguments: "engine" or "bare" runs one side only (for profiling); numbers pick N;
// "boxground" stands the crowd on a big box instead of the plane; "runs=K" sets
// the runs per side (3); "raw" prints one RESULT line per run, for scripts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CrowdScene.h"

int main(int argc, char** argv) {
  using namespace crowd;
  bool runEngine = true, runBare = true, raw = false;
  int runs = 3;
  Options options;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "engine") == 0)
      runBare = false;
    else if (std::strcmp(argv[i], "bare") == 0)
      runEngine = false;
    else if (std::strcmp(argv[i], "boxground") == 0)
      options.boxGround = true;
    else if (std::strcmp(argv[i], "raw") == 0)
      raw = true;
    else if (std::strncmp(argv[i], "runs=", 5) == 0)
      runs = std::max(1, std::atoi(argv[i] + 5));
    else if (int n = std::atoi(argv[i]); n > 0)
      sizes.push_back(n);
  }
  if (sizes.empty()) sizes = {100, 300, 1000};
  if (!raw) {
    std::printf("crowd scene: %d steps of 1/60 s, %d static boxes, %d trigger boxes, %s ground; median of %d runs\n",
                kSteps, kBoxes, kTriggers, options.boxGround ? "box" : "plane", runs);
    std::printf("%6s  %14s  %14s  %9s  %17s\n", "N", "engine ms/step", "bare ms/step", "overhead", "entries eng/bare");
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  for (int n : sizes) {
    Layout layout = MakeLayout(n);
    std::vector<double> engine, bare;
    long engineEntries = 0, bareEntries = 0;
    for (int run = 0; run < runs; ++run) {
      if (runEngine) {
        RunResult e = RunEngine(layout, options);
        engine.push_back(e.msPerStep);
        engineEntries = e.entries;
        if (raw) std::printf("RESULT side=engine n=%d ms=%.4f entries=%ld\n", n, e.msPerStep, e.entries);
      }
      if (runBare) {
        RunResult b = RunBare(layout, options);
        bare.push_back(b.msPerStep);
        bareEntries = b.entries;
        if (raw) std::printf("RESULT side=bare n=%d ms=%.4f entries=%ld\n", n, b.msPerStep, b.entries);
      }
      std::fflush(stdout);
    }
    if (raw) continue;
    double ratio = runEngine && runBare ? median(engine) / median(bare) : 0;
    std::printf("%6d  %14.3f  %14.3f  %8.2fx  %8ld/%-8ld\n", n, median(engine), median(bare), ratio, engineEntries,
                bareEntries);
    std::fflush(stdout);
  }
  return 0;
}
