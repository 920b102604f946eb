#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How a position along a dolly path is measured.
enum class PathUnits {
  PathUnits,   // waypoint index: 0 at the first waypoint, 1 at the second, ...
  Distance,    // world units along the path from the first waypoint
  Normalized,  // 0 at the start, 1 at the end
};

// A track for a dolly camera: waypoints in the path object's local space,
// joined by straight lines or by a smooth curve through every waypoint.
// Positions beyond the ends are clamped (or wrap round on a looped path).
class DollyPath : public Component {
 public:
  std::vector<Vector3> waypoints;
  bool smooth = false;  // Catmull-Rom through the waypoints instead of straight segments
  bool looped = false;  // the last waypoint joins back to the first
  int resolution = 20;  // samples per segment when measuring distance

  // The largest position in path units (the path's own unit).
  float MaxPosition() const;
  float PathLength() const;
  // Any position in `units` to a clamped (or wrapped) position in path units.
  float ToPathUnits(float position, PathUnits units) const;
  float FromPathUnits(float pathPosition, PathUnits units) const;

  Vector3 EvaluatePosition(float position, PathUnits units = PathUnits::PathUnits) const;
  // Unit direction of travel at a position (world space).
  Vector3 EvaluateTangent(float position, PathUnits units = PathUnits::PathUnits) const;
  Vector3 EvaluateLocalPosition(float pathPosition) const;

 private:
  int SegmentCount() const;
  float Standardize(float pathPosition) const;
  const Vector3& Point(int index) const;
  void BuildDistanceTable() const;

  // Cumulative distance at every sample, rebuilt when the waypoints change.
  mutable std::vector<float> distances_;
  mutable std::vector<Vector3> measured_;
  mutable bool measuredSmooth_ = false, measuredLooped_ = false;
  mutable int measuredResolution_ = 0;
  mutable Matrix4 measuredMatrix_{1.0f};
};

}  // namespace engine
