#pragma once
#include <memory>
#include <vector>

// A keyframed curve with cubic Hermite segments between its keys. Before the
// first key and after the last one it holds their values.
class AnimationCurve {
 public:
  // A value at a time, with the slopes on either side.
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);

  // Keys are kept sorted by time.
  void AddKey(const Key& key);
  const std::vector<Key>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  // 0 for a curve without keys. Allocates nothing.
  float Evaluate(float time) const;

  static std::shared_ptr<AnimationCurve> Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static std::shared_ptr<AnimationCurve> EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

 private:
  std::vector<Key> keys_;
};
