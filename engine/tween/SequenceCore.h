#pragma once
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// Tweens and callbacks laid out on one timeline and played as one tween.
// Its children are driven only through it: their own delays and loops count
// inside it (endless loops become one), their handles no longer control them.
// Sequences default to linear easing. Callbacks run when the sequence plays
// forward past their time. Incremental loops of a sequence restart.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  // False (with a warning) for a tween that has begun, died or already sits in a sequence.
  bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
  bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration, tween); }
  bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastStart_, tween); }
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  void InsertCallback(double at, std::function<void()> callback);
  void AppendCallback(std::function<void()> callback) { InsertCallback(duration, std::move(callback)); }

  bool TargetsAlive() const override;
  bool ContainsTargeting(const Object& object) const;

 protected:
  void Startup() override;
  void OnKilled() override;
  void Render(int64_t loopIndex, float position) override;

 private:
  struct Item {
    double start;
    std::shared_ptr<TweenCore> tween;
  };
  struct Callback {
    double time;
    std::function<void()> call;
  };
  // Plays the children from one sequence time to another, in either direction.
  void Play(double from, double to);

  std::vector<Item> items_;
  std::vector<Callback> callbacks_;
  double lastStart_ = 0;
  double position_ = -1;  // sequence time last rendered; below 0 before the start
  int64_t loop_ = 0;
};

}  // namespace engine
