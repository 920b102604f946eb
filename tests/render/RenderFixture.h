#pragma once
#include <memory>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "support/EngineTest.h"

// A world drawn into a small hidden window. The window comes from SDL's
// offscreen driver under CTest; without a GL context the test fails, it never skips.
class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;

  void SetUp() override;
  void TearDown() override;

  // Runs one frame (which renders) and reads back what it drew.
  engine::Texture2D Frame();
  engine::Renderer& renderer() { return *renderer_; }
  // Whether the context is GLES (shaders are built for it).
  bool gles() const { return window_->gles(); }
  // Moves the window's pending SDL events into the world's input.
  bool PumpWindow() { return window_->PumpEvents(world()); }
  // Writes the image next to the test binary when CROWDGUARD_KEEP_RENDERS is set (for looking at it).
  void Keep(const engine::Texture2D& image, const std::string& name) const;

 private:
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
};

// Colour helpers for pixel checks that tolerate shading.
bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 0.06f);
float Luma(const engine::Color& c);
std::string Describe(const engine::Color& c);
