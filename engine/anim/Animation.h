#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseRig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// The legacy clip player: clips by name, one of them the default. With
// playAutomatically, enabling it plays the default clip (in that frame's
// FramePhase::Animators). Clips advance by scaled time, evaluated after the
// animators. Play restarts a clip from its beginning, without blending.
class Animation : public Behaviour {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip; the first clip when empty
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Once;

  // Plays the default clip; false when there is none.
  bool Play();
  // False (with a warning) for an unknown clip.
  bool Play(const std::string& clipName);
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(const std::string& clipName) const;
  // The clip playing or last played; empty before the first.
  const std::string& PlayingClip() const;
  // Seconds into the playing clip.
  float time() const { return static_cast<float>(time_); }

  // Runs by the animation system.
  void Evaluate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  const AnimationClip* Find(const std::string& name) const;
  void Sample(const AnimationClip& clip, float at);
  Transform* TrackTarget(size_t index, const std::string& bone);

  int playingIndex_ = -1;
  bool playing_ = false;
  bool autoPlayPending_ = false;
  double time_ = 0;  // summed frame times drift less in double
  PoseRig rig_;
  std::vector<Ref<Transform>> trackTargets_;
  std::vector<bool> trackBound_;
};

}  // namespace engine
