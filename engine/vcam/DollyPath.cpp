/*
 * Turns a position given in waypoints, distance or fraction into a point and direction on a track.
 * Queries are converted to path units, wrapped or clamped, then evaluated on the one segment they
 * fall in. Distance queries go through a table of cumulative world-space lengths. That table is
 * rebuilt on demand inside const methods, so even a const call may write to the object.
 */
#include "engine/vcam/DollyPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

int DollyPath::SegmentCount() const {
  int n = static_cast<int>(waypoints.size());
  if (n < 2) return 0;
  // Four waypoints make three segments, or four when looped, the last running back to the first.
  return looped ? n : n - 1;
}

float DollyPath::MaxPosition() const { return static_cast<float>(SegmentCount()); }

float DollyPath::Standardize(float p) const {
  float max = MaxPosition();
  if (max <= 0 || !std::isfinite(p)) return 0;
  if (looped) {
    p = std::fmod(p, max);
    // fmod keeps the sign: on a loop of 4, -0.5 stays -0.5 and becomes 3.5 here.
    return p < 0 ? p + max : p;
  }
  return std::clamp(p, 0.0f, max);
}

const Vector3& DollyPath::Point(int index) const {
  int n = static_cast<int>(waypoints.size());
  // The double modulo takes -1 to n - 1; on an open path the end waypoint stands in for a missing
  // neighbour. Needs at least one waypoint.
  index = looped ? ((index % n) + n) % n : std::clamp(index, 0, n - 1);
  return waypoints[static_cast<size_t>(index)];
}

Vector3 DollyPath::EvaluateLocalPosition(float pathPosition) const {
  if (waypoints.empty()) return {};
  int segments = SegmentCount();
  if (segments == 0) return waypoints.front();
  float p = Standardize(pathPosition);
  // At the very end of an open path p equals the segment count, so the last segment is used with t
  // = 1.
  int seg = std::min(static_cast<int>(std::floor(p)), segments - 1);
  float t = p - static_cast<float>(seg);
  const Vector3& p1 = Point(seg);
  const Vector3& p2 = Point(seg + 1);
  if (!smooth) return p1 + (p2 - p1) * t;
  const Vector3& p0 = Point(seg - 1);
  const Vector3& p3 = Point(seg + 2);
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void DollyPath::BuildDistanceTable() const {
  const Matrix4& m = transform().localToWorldMatrix();
  int res = std::max(1, resolution);
  // The matrix is compared too because the lengths are in world space: moving or scaling the path
  // rebuilds the table.
  if (!distances_.empty() && measured_ == waypoints && measuredSmooth_ == smooth && measuredLooped_ == looped &&
      measuredResolution_ == res && measuredMatrix_ == m)
    return;
  measured_ = waypoints;
  measuredSmooth_ = smooth;
  measuredLooped_ = looped;
  measuredResolution_ = res;
  measuredMatrix_ = m;
  int samples = SegmentCount() * res;
  distances_.assign(static_cast<size_t>(samples) + 1, 0.0f);
  Vector3 previous = transform().TransformPoint(EvaluateLocalPosition(0));
  for (int k = 1; k <= samples; ++k) {
    Vector3 point = transform().TransformPoint(EvaluateLocalPosition(static_cast<float>(k) / res));
    distances_[static_cast<size_t>(k)] = distances_[static_cast<size_t>(k) - 1] + glm::length(point - previous);
    previous = point;
  }
}

float DollyPath::PathLength() const {
  if (SegmentCount() == 0) return 0;
  BuildDistanceTable();
  return distances_.back();
}

float DollyPath::ToPathUnits(float position, PathUnits units) const {
  switch (units) {
    case PathUnits::PathUnits: return Standardize(position);
    case PathUnits::Normalized:
      // Wrapping would turn the end of a loop into 0, so exactly 1 is kept as the end.
      if (looped && position == 1.0f) return MaxPosition();
      return Standardize(position * MaxPosition());
    case PathUnits::Distance: {
      float length = PathLength();
      if (length <= 0 || !std::isfinite(position)) return 0;
      if (looped) {
        position = std::fmod(position, length);
        if (position < 0) position += length;
      } else {
        position = std::clamp(position, 0.0f, length);
      }
      auto it = std::lower_bound(distances_.begin(), distances_.end(), position);
      size_t k = static_cast<size_t>(std::distance(distances_.begin(), it));
      if (k == 0) return 0;
      if (k >= distances_.size()) return MaxPosition();
      float d0 = distances_[k - 1], d1 = distances_[k];
      float f = d1 > d0 ? (position - d0) / (d1 - d0) : 0;
      // Sample index over samples per segment: halfway between samples 30 and 31 at resolution 20
      // gives 30.5 / 20 = 1.525.
      return (static_cast<float>(k - 1) + f) / static_cast<float>(measuredResolution_);
    }
  }
  return 0;
}

float DollyPath::FromPathUnits(float pathPosition, PathUnits units) const {
  float p = Standardize(pathPosition);
  switch (units) {
    case PathUnits::PathUnits: return p;
    case PathUnits::Normalized: return MaxPosition() > 0 ? p / MaxPosition() : 0;
    case PathUnits::Distance: {
      if (SegmentCount() == 0) return 0;
      BuildDistanceTable();
      float scaled = p * static_cast<float>(measuredResolution_);
      size_t k = std::min(static_cast<size_t>(scaled), distances_.size() - 1);
      // The end of an open path lands on the last sample, which has no next one to interpolate to.
      if (k + 1 >= distances_.size()) return distances_.back();
      return distances_[k] + (distances_[k + 1] - distances_[k]) * (scaled - static_cast<float>(k));
    }
  }
  return 0;
}

Vector3 DollyPath::EvaluatePosition(float position, PathUnits units) const {
  return transform().TransformPoint(EvaluateLocalPosition(ToPathUnits(position, units)));
}

Vector3 DollyPath::EvaluateTangent(float position, PathUnits units) const {
  float p = ToPathUnits(position, units);
  constexpr float h = 1e-3f;
  // Central difference; an open path holds both points inside its range, so at its ends the slope
  // is one-sided.
  float a = looped ? p - h : std::max(0.0f, p - h);
  float b = looped ? p + h : std::min(MaxPosition(), p + h);
  Vector3 d =
      transform().TransformPoint(EvaluateLocalPosition(b)) - transform().TransformPoint(EvaluateLocalPosition(a));
  float len = glm::length(d);
  // Coinciding points give no direction, so the path object's forward is used.
  return len > 1e-9f ? d / len : transform().forward();
}

}  // namespace engine
