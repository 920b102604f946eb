/*
 * Gives the type registry the names and fields of the virtual-camera types. Enums pair strings
 * with values, while records and components pair strings with member pointers. The enums and
 * records come ahead of the components whose fields use them. The strings are separate from the
 * C++ identifiers, so renaming a member in code leaves its registered name as it was.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Composer.h"
#include "engine/vcam/DollyPath.h"
#include "engine/vcam/TrackedDolly.h"
#include "engine/vcam/Transposer.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcamTypes(TypeRegistry& reg) {
  reg.Enum<PathUnits>(
      "PathUnits",
      {{"PathUnits", PathUnits::PathUnits}, {"Distance", PathUnits::Distance}, {"Normalized", PathUnits::Normalized}});
  reg.Enum<TransposerBinding>("TransposerBinding",
                              {{"WorldSpace", TransposerBinding::WorldSpace},
                               {"LockToTargetWithWorldUp", TransposerBinding::LockToTargetWithWorldUp},
                               {"LockToTarget", TransposerBinding::LockToTarget}});
  // Each string carries its own enumerator, so reordering the enum does not shift the pairs.
  reg.Enum<BlendStyle>("BlendStyle", {{"Cut", BlendStyle::Cut},
                                      {"EaseInOut", BlendStyle::EaseInOut},
                                      {"EaseIn", BlendStyle::EaseIn},
                                      {"EaseOut", BlendStyle::EaseOut},
                                      {"Linear", BlendStyle::Linear}});

  reg.Record<LensSettings>("LensSettings")
      .Field("fieldOfView", &LensSettings::fieldOfView)
      .Field("nearClipPlane", &LensSettings::nearClipPlane)
      .Field("farClipPlane", &LensSettings::farClipPlane);
  // CameraBrain's defaultBlend below is a field of this type.
  reg.Record<BlendDefinition>("BlendDefinition")
      .Field("style", &BlendDefinition::style)
      .Field("time", &BlendDefinition::time);

  reg.Component<VirtualCamera>("VirtualCamera")
      .Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("lens", &VirtualCamera::lens);
  // DollyPath reads a resolution below 1 as 1 when it measures. Its private distance table has no
  // entry, since it is rebuilt from these four fields and the transform.
  reg.Component<DollyPath>("DollyPath")
      .Field("waypoints", &DollyPath::waypoints)
      .Field("smooth", &DollyPath::smooth)
      .Field("looped", &DollyPath::looped)
      .Field("resolution", &DollyPath::resolution);
  // CameraBody is abstract and has no entry; the concrete bodies are registered on their own.
  reg.Component<Transposer>("Transposer")
      .Field("followOffset", &Transposer::followOffset)
      .Field("damping", &Transposer::damping)
      .Field("binding", &Transposer::binding);
  reg.Component<TrackedDolly>("TrackedDolly")
      .Field("path", &TrackedDolly::path)
      .Field("pathPosition", &TrackedDolly::pathPosition)
      .Field("positionUnits", &TrackedDolly::positionUnits)
      .Field("pathOffset", &TrackedDolly::pathOffset)
      .Field("damping", &TrackedDolly::damping);
  // damping is one time for the whole turn here, where the camera bodies take a vector of times
  // per axis.
  reg.Component<Composer>("Composer")
      .Field("trackedObjectOffset", &Composer::trackedObjectOffset)
      .Field("damping", &Composer::damping)
      .Field("screenPosition", &Composer::screenPosition)
      .Field("deadZone", &Composer::deadZone);
  // ignoreTimeScale picks the clock for shakes as well as blends.
  reg.Component<CameraBrain>("CameraBrain")
      .Field("defaultBlend", &CameraBrain::defaultBlend)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

}  // namespace engine
