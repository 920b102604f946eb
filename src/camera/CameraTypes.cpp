#include "camera/CameraTypes.h"

#include "camera/CameraParallax.h"
#include "engine/assets/TypeRegistry.h"

using namespace engine;

void RegisterCameraTypes(TypeRegistry& reg) {
  reg.Component<CameraParallax>("CameraParallax")
      .Field("m_CameraParent", &CameraParallax::m_CameraParent)
      .Field("smoothSpeed", &CameraParallax::smoothSpeed)
      .Field("m_XAngleMinMax", &CameraParallax::m_XAngleMinMax)
      .Field("m_YAngleMinMax", &CameraParallax::m_YAngleMinMax);
}
