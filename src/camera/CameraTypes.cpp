/*
 * Registers the camera components under string names, together with the fields that can be set by
 * name. The strings repeat the C++ spelling, odd ones such as EndAndle included, and data that
 * uses them depends on that exact spelling.
 */
#include "camera/CameraTypes.h"

#include "camera/CameraParallax.h"
#include "camera/MiniSceneHelper.h"
#include "camera/ObjectRotateControl.h"
#include "camera/ProjectorRotator.h"
#include "camera/WinStage.h"
#include "engine/assets/TypeRegistry.h"

using namespace engine;

void RegisterCameraTypes(TypeRegistry& reg) {
  reg.Component<CameraParallax>("CameraParallax")
      .Field("m_CameraParent", &CameraParallax::m_CameraParent)
      .Field("smoothSpeed", &CameraParallax::smoothSpeed)
      .Field("m_XAngleMinMax", &CameraParallax::m_XAngleMinMax)
      .Field("m_YAngleMinMax", &CameraParallax::m_YAngleMinMax);
  reg.Component<MiniSceneHelper>("MiniSceneHelper").Field("CameraPositions", &MiniSceneHelper::CameraPositions);
  reg.Component<ProjectorRotator>("ProjectorRotator")
      .Field("EndAndle", &ProjectorRotator::EndAndle)
      .Field("DeltaTime", &ProjectorRotator::DeltaTime);
  // _rotateSpeed is handed to the tween as its duration, so a larger value turns the object more
  // slowly.
  reg.Component<ObjectRotateControl>("ObjectRotateControl")
      .Field("_isLoop", &ObjectRotateControl::_isLoop)
      .Field("_rotateEaseType", &ObjectRotateControl::_rotateEaseType)
      .Field("_rotateValue", &ObjectRotateControl::_rotateValue)
      .Field("_rotateSpeed", &ObjectRotateControl::_rotateSpeed);
  // The stage refers to a MiniSceneHelper, and cameraPosition is an index into that helper's
  // CameraPositions.
  reg.Component<WinStage>("WinStage")
      .Field("stage", &WinStage::stage)
      .Field("cameraPosition", &WinStage::cameraPosition)
      .Field("glideTime", &WinStage::glideTime);
}
