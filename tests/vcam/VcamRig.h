/*
 * Gives the camera tests a main camera with a brain, built before the test body runs, and a helper
 * that adds the virtual cameras the brain chooses from.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Composer.h"
#include "engine/vcam/TrackedDolly.h"
#include "engine/vcam/Transposer.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/EngineTest.h"

// A main camera with a brain, and helpers to make virtual cameras.
class VcamTest : public EngineTest {
 protected:
  VcamTest() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    camera = go->AddComponent<engine::Camera>();
    brain = go->AddComponent<engine::CameraBrain>();
  }

  // Cameras made with the default priority tie, and the last one activated is then live, so the
  // order of these calls matters to a test.
  engine::VirtualCamera* MakeVcam(const char* name, engine::Vector3 position = {}, int priority = 10) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().setPosition(position);
    auto* vcam = go->AddComponent<engine::VirtualCamera>();
    vcam->priority = priority;
    return vcam;
  }

  engine::Vector3 CameraPosition() const { return camera->transform().position(); }
  engine::Quaternion CameraRotation() const { return camera->transform().rotation(); }

  engine::Camera* camera;
  engine::CameraBrain* brain;
};
