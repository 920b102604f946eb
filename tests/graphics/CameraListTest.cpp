/*
 * Checks which camera the static Camera queries return as cameras are enabled, disabled and
 * destroyed, and as a second world takes over. The list and the current camera belong to the
 * current world, so each test result depends on which World is alive.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

Camera* MakeCamera(const char* name, bool main) {
  GameObject* go = GameObject::Create(name);
  if (main) go->tag = "MainCamera";
  return go->AddComponent<Camera>();
}

using CameraListTest = EngineTest;

TEST_F(CameraListTest, MainIsTheFirstEnabledTaggedCameraOfTheCurrentWorld) {
  Camera* side = MakeCamera("side", false);
  Camera* first = MakeCamera("first", true);
  Camera* second = MakeCamera("second", true);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{side, first, second}));
  EXPECT_EQ(Camera::main(), first);
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->setEnabled(true);
  // Disabling took the camera off the list and enabling put it back at the end, giving side,
  // second, first.
  EXPECT_EQ(Camera::main(), second) << "enabling order, not creation order";
  Camera::SetCurrent(side);
  {
    World other;  // current while it lives: its cameras are its own
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::current(), nullptr);
    Camera* theirs = MakeCamera("theirs", true);
    EXPECT_EQ(Camera::main(), theirs);
  }
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{side, second, first}));
  EXPECT_EQ(Camera::current(), side);
  Destroy(&side->gameObject());
  // The check follows a whole frame, so it says nothing about what current() returns between
  // Destroy and the next step.
  Step();
  EXPECT_EQ(Camera::current(), nullptr) << "a destroyed camera is no longer the one being drawn";
}

}  // namespace
