/*
 * Forwards each layout call to the sequence core while it lives and returns the handle, so calls
 * can be chained. On an empty handle or a killed sequence a call does nothing. Call order matters,
 * since Append and Join place a tween by what the core has already taken.
 */
#include "engine/tween/Sequence.h"

namespace engine {

std::shared_ptr<SequenceCore> Sequence::Live() const {
  std::shared_ptr<SequenceCore> s = sequence_.lock();
  // The shared pointer returned keeps the core alive until the forwarded call is over.
  return s && !s->killed ? s : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto s = Live()) s->Append(tween.Core());
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  if (auto s = Live()) s->Join(tween.Core());
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto s = Live()) s->Insert(atSeconds, tween.Core());
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = Live()) s->AppendInterval(seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto s = Live()) s->PrependInterval(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto s = Live()) s->AppendCallback(std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto s = Live()) s->InsertCallback(atSeconds, std::move(callback));
  return *this;
}

}  // namespace engine
