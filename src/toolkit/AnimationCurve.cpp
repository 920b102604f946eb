/*
 * Evaluates a keyframed curve by finding the two keys around a time and blending between them. The
 * constructor and AddKey both keep keys_ sorted by time, which the binary searches rely on. Linear
 * and EaseInOut differ only in the tangents they give their two keys.
 */
#include "toolkit/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(const Key& key) {
  // Lands after existing keys of equal time, so insertion order holds among them, as with the
  // constructor's stable sort.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Key& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
  if (time >= keys_.back().time) return keys_.back().value;
  // Time is now strictly between the first and last key, so next has a predecessor and is never
  // end().
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float s = (time - a.time) / span;
  float delta = b.value - a.value;
  // A straight segment (both slopes equal to the chord) is evaluated as a plain
  // blend, so that a linear curve returns its input exactly.
  float chord = delta / span;
  if (a.outTangent == chord && b.inTangent == chord) return a.value + delta * s;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped keys
  float s2 = s * s;
  float s3 = s2 * s;
  // With flat tangents only h01 counts: from 0 to 10 at s = 0.25 it is 0.15625, giving 1.5625.
  float h01 = 3 * s2 - 2 * s3;
  float h10 = s3 - 2 * s2 + s;
  float h11 = s3 - s2;
  return a.value + delta * h01 + span * (a.outTangent * h10 + b.inTangent * h11);
}

std::shared_ptr<AnimationCurve> AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                                       float valueEnd) {
  // With timeStart below timeEnd this equals the chord in Evaluate, which then takes the straight
  // branch.
  float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
  return std::make_shared<AnimationCurve>(
      std::vector<Key>{{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

std::shared_ptr<AnimationCurve> AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                                          float valueEnd) {
  return std::make_shared<AnimationCurve>(std::vector<Key>{{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}
