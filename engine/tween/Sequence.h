#pragma once
#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

// A handle to a sequence (Tweens::NewSequence). Tweens are laid out before the
// sequence first plays, each with its delay, loops and duration already set
// (the layout is fixed as it is added); once added, a tween is driven by the
// sequence only.
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Move(t, a, 1)).Join(Tweens::Scale(t, 2.0f, 1)).AppendInterval(0.5f);
//   s.SetLoops(-1);
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(const std::shared_ptr<SequenceCore>& core) : Tween(core), sequence_(core) {}

  // At the end of the sequence so far.
  Sequence& Append(const Tween& tween);
  // At the start of the tween added last.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  std::shared_ptr<SequenceCore> Live() const;
  std::weak_ptr<SequenceCore> sequence_;
};

}  // namespace engine
