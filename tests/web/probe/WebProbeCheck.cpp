// A page that sends the engine's HTTP probe (WebRequest::Head) to each address it is given
// and prints how each ended: the web test checks the probe goes through the browser's fetch.
#include <emscripten.h>
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/WebRequest.h"

namespace {

struct Probes {
  engine::World world;
  std::vector<std::shared_ptr<engine::WebRequest>> requests;
};

}  // namespace

int main(int argc, char** argv) {
  // The browser's loop outlives main's stack.
  static Probes probes;
  for (int i = 1; i < argc; ++i) probes.requests.push_back(engine::WebRequest::Head(argv[i], 10));
  emscripten_set_main_loop(
      [] {
        probes.world.Tick(1.0f / 60.0f);
        for (const auto& r : probes.requests)
          if (!r->isDone) return;
        for (const auto& r : probes.requests)
          std::printf("%s\n", fmt::format("probe {} -> {} {} '{}'", r->url(), engine::ToString(r->result()),
                                          r->responseCode(), r->error())
                                  .c_str());
        std::printf("probes done\n");
        emscripten_cancel_main_loop();
      },
      0, 1);
}
