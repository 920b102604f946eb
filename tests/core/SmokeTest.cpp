/*
 * Checks that three steps bring the frame count to 3.
 */
#include "support/EngineTest.h"
TEST_F(EngineTest, Smoke) { Step(3); EXPECT_EQ(engine::Time::frameCount(), 3u); }
