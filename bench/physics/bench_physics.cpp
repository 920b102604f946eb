// The crowd scene stepped through the engine and as bare Bullet: milliseconds
// per physics frame (median of 3 runs) and the engine's overhead as a ratio.
// Arguments (for profiling): "engine" or "bare" runs one side only; numbers pick N.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CrowdScene.h"

int main(int argc, char** argv) {
  using namespace crowd;
  bool runEngine = true, runBare = true;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "engine") == 0)
      runBare = false;
    else if (std::strcmp(argv[i], "bare") == 0)
      runEngine = false;
    else if (int n = std::atoi(argv[i]); n > 0)
      sizes.push_back(n);
  }
  if (sizes.empty()) sizes = {100, 300, 1000};
  std::printf("crowd scene: %d steps of 1/60 s, %d static boxes, %d trigger boxes; median of 3 runs\n", kSteps, kBoxes,
              kTriggers);
  std::printf("%6s  %14s  %14s  %9s  %17s\n", "N", "engine ms/step", "bare ms/step", "overhead", "entries eng/bare");
  for (int n : sizes) {
    Layout layout = MakeLayout(n);
    std::vector<double> engine{0, 0, 0}, bare{0, 0, 0};
    long engineEntries = 0, bareEntries = 0;
    for (int run = 0; run < 3; ++run) {
      if (runEngine) {
        RunResult e = RunEngine(layout);
        engine[static_cast<size_t>(run)] = e.msPerStep;
        engineEntries = e.entries;
      }
      if (runBare) {
        RunResult b = RunBare(layout);
        bare[static_cast<size_t>(run)] = b.msPerStep;
        bareEntries = b.entries;
      }
    }
    std::sort(engine.begin(), engine.end());
    std::sort(bare.begin(), bare.end());
    double ratio = runEngine && runBare ? engine[1] / bare[1] : 0;
    std::printf("%6d  %14.3f  %14.3f  %8.2fx  %8ld/%-8ld\n", n, engine[1], bare[1], ratio, engineEntries, bareEntries);
    std::fflush(stdout);
  }
  return 0;
}
