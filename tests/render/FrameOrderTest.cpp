/*
 * Creates ten services in a scrambled order, runs one frame and checks that the world's frame
 * hooks still come out in one fixed sequence. The hooks are turned into names first, so a mismatch
 * prints a readable list.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/graphics/GraphicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneSystem.h"
#include "engine/services/LogWindow.h"
#include "engine/services/SocialSdk.h"
#include "engine/services/WebRequestService.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/EventSystem.h"
#include "engine/vcam/VirtualCameraSystem.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<FrameHook>& hooks) {
  std::vector<std::string> names;
  names.reserve(hooks.size());
  for (FrameHook h : hooks) names.emplace_back(FrameHookName(h));
  return names;
}

using FrameOrderTest = RenderTest;

// The order inside a phase must not depend on which service a game happens to use first.
TEST_F(FrameOrderTest, EveryServiceRunsAtItsFixedPlaceWhateverOrderTheyWereMadeIn) {
  // Deliberately unlike the expected order: SocialSdk is made first though its hook runs next to
  // last, and Tweener is made before PhysicsWorld though PhysicsStep precedes Tweens.
  world().Service<SocialSdk>();
  world().Service<WebRequestService>();
  world().Service<SceneSystem>();
  world().Service<VirtualCameraSystem>();
  world().Service<GraphicsScene>();
  world().Service<AnimationSystem>();
  world().Service<Tweener>();
  world().Service<PhysicsWorld>();
  world().Service<EventSystem>();
  world().Service<LogWindow>();
  Step();
  // The whole list is compared, so an added, missing or moved hook fails here.
  EXPECT_EQ(Names(world().HookOrder()),
            (std::vector<std::string>{"DebugLineExpiry", "LogWindowToggle", "PointerRouting", "PhysicsStep", "Tweens",
                                      "Animators", "Particles", "CameraBrain", "SceneOperations", "WebRequests",
                                      "SocialSdkInit", "Render"}));
}

}  // namespace
