/*
 * Builds the turn as a sequence of one tween on waking; a loop count of -1 repeats it without end.
 */
#include "camera/ObjectRotateControl.h"

#include "engine/tween/Tweens.h"

using namespace engine;

void ObjectRotateControl::Awake() {
  _rotateSequence = Tweens::NewSequence();
  Tween turn = Tweens::BlendableRotateBy(transform(), _rotateValue, _rotateSpeed, RotateMode::FastBeyond360);
  turn.SetEase(_rotateEaseType);
  _rotateSequence.Append(turn);
  if (_isLoop) _rotateSequence.SetLoops(-1, LoopType::Restart);
}
