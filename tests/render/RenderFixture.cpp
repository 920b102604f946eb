#include "RenderFixture.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

using namespace engine;

// Mesa's software driver leaks a little per context (its compiler's caches).
// Those reports are suppressed by module; the driver is kept loaded so that
// its frames still carry the module name when the leak check runs at exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name LeakSanitizer looks for.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libEGL_mesa\n";
}

void RenderTest::SetUp() {
  static const bool driverKept = [] {
    for (const char* lib :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  (void)driverKept;
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.hidden = true;
  options.vsync = false;
  std::string error;
  window_ = Window::Create(options, &error);
  ASSERT_TRUE(window_) << "no GL context for render tests: " << error
                       << " (CTest sets SDL_VIDEODRIVER=offscreen; Mesa's EGL must be installed)";
  world().SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
  renderer_ = std::make_unique<Renderer>(world(), *window_);
}

void RenderTest::TearDown() {
  renderer_.reset();
  window_.reset();
}

Texture2D RenderTest::Frame() {
  Step();
  return renderer_->Capture();
}

void RenderTest::Keep(const Texture2D& image, const std::string& name) const {
  if (std::getenv("CROWDGUARD_KEEP_RENDERS")) image.SavePng(name + ".png");
}

bool Near(const Color& a, const Color& b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

std::string Describe(const Color& c) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", c.r, c.g, c.b); }
