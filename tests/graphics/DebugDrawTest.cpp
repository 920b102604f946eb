#include <gtest/gtest.h>

#include "engine/graphics/DebugDraw.h"
#include "engine/graphics/GraphicsScene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class DebugDrawTest : public EngineTest {};

TEST_F(DebugDrawTest, LinesLastTheirDurationOrOneFrame) {
  struct Case {
    float duration;
    int framesShown;  // frames (at 60 per second) in which the line is listed
  };
  const Case cases[] = {{0, 1}, {0.5f, 30}, {-1, 1}};
  for (const Case& c : cases) {
    Step();
    DebugDraw::Line({0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1}, c.duration);
    int shown = 1;  // the frame it was drawn in
    while (!world().Service<GraphicsScene>().debugLines().empty() && shown < 1000) {
      Step();
      if (!world().Service<GraphicsScene>().debugLines().empty()) ++shown;
    }
    EXPECT_NEAR(shown, c.framesShown, 1) << "duration " << c.duration;
  }
}

}  // namespace
