/*
 * Moves a clip's clock forward and writes the resulting pose and keyed values to transforms. Play
 * picks the clip, resets the clock and the track bindings and shows the first frame; Evaluate then
 * adds the frame's time, maps it to a point in the clip by the wrap mode and passes that to
 * Sample. The bindings are sized for the clip given to Play, so Sample relies on Play having run
 * for that same clip.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
const std::string kEmpty;

// Searches breadth first, so of several objects with the same name the one nearest the root wins.
// The root itself is matched only by an empty name.
Transform* FindBelow(Transform& root, const std::string& name) {
  if (name.empty()) return &root;
  std::vector<Transform*> queue{&root};
  for (size_t i = 0; i < queue.size(); ++i) {
    if (queue[i]->gameObject().name == name && i > 0) return queue[i];
    for (Transform* child : queue[i]->children()) queue.push_back(child);
  }
  return nullptr;
}

// Needs at least one key, sorted by time. Outside the keys the first or last value holds; between
// keys at 1 and 3, t = 1.5 gives f = 0.25.
Vector3 SampleKeys(const std::vector<Keyframe>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above ensure that a later key exists and is not the first, so both neighbours
  // are valid.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  float f = span > 0 ? (t - a.time) / span : 1;
  return a.value + (b.value - a.value) * f;
}
}  // namespace

const AnimationClip* Animation::Find(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

bool Animation::Play() {
  if (clips.empty()) return false;
  return Play(clip.empty() ? clips.front().name : clip);
}

bool Animation::Play(const std::string& clipName) {
  // An explicit Play cancels a pending automatic start, even when the name turns out to be
  // unknown.
  autoPlayPending_ = false;
  const AnimationClip* c = Find(clipName);
  if (!c) {
    Log::Warning("Animation on '" + gameObject().name + "' has no clip '" + clipName + "'", this);
    return false;
  }
  playingIndex_ = static_cast<int>(c - clips.data());
  playing_ = true;
  time_ = 0;
  trackTargets_.assign(c->tracks.size(), {});
  trackBound_.assign(c->tracks.size(), false);
  if (!c->pose.empty() && !rig_.IsBound()) rig_.Bind(transform());
  Sample(*c, 0);
  return true;
}

// Leaves the clock, the clip index and the transforms alone, so the object keeps its current look
// and PlayingClip still names the clip.
void Animation::Stop() {
  playing_ = false;
  autoPlayPending_ = false;
}

bool Animation::IsPlaying(const std::string& clipName) const { return playing_ && PlayingClip() == clipName; }

const std::string& Animation::PlayingClip() const {
  return playingIndex_ >= 0 && playingIndex_ < static_cast<int>(clips.size())
             ? clips[static_cast<size_t>(playingIndex_)].name
             : kEmpty;
}

// Looks a bone up once per Play and remembers a miss too, so a missing bone does not cost a search
// every frame.
Transform* Animation::TrackTarget(size_t index, const std::string& bone) {
  if (!trackBound_[index]) {
    trackBound_[index] = true;
    trackTargets_[index] = FindBelow(transform(), bone);
  }
  return trackTargets_[index].Get();
}

void Animation::Sample(const AnimationClip& c, float at) {
  float length = std::max(c.length, 1e-4f);
  if (!c.pose.empty()) {
    Pose pose;
    if (PoseLibrary::Evaluate(c.pose, at / length, pose)) rig_.Apply(pose);
  }
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const TransformTrack& track = c.tracks[i];
    if (track.keys.empty()) continue;
    Transform* t = TrackTarget(i, track.bone);
    if (!t) continue;
    Vector3 v = SampleKeys(track.keys, at);
    switch (track.property) {
      case TrackProperty::Position: t->setLocalPosition(v); break;
      case TrackProperty::Rotation: t->setLocalEulerAngles(v); break;
      case TrackProperty::Scale: t->setLocalScale(v); break;
    }
  }
}

void Animation::Evaluate(float dt) {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // Read now, not at OnEnable: code that adds the component sets its fields afterwards.
    if (playAutomatically && !playing_ && Play()) return;  // the first frame shows the clip's start
  }
  if (!playing_ || playingIndex_ < 0 || playingIndex_ >= static_cast<int>(clips.size())) return;
  const AnimationClip& c = clips[static_cast<size_t>(playingIndex_)];
  time_ += static_cast<double>(dt) * c.speed;
  double length = std::max(c.length, 1e-4f);
  WrapMode mode = c.wrapMode == WrapMode::Default ? wrapMode : c.wrapMode;
  // This much short of a boundary counts as on it.
  constexpr double kEpsilon = 1e-6;
  // Only this copy is wrapped; time_ runs on, so time() can exceed the length of a looping clip.
  double at = time_;
  switch (mode) {
    case WrapMode::Default:
    case WrapMode::Once:
      if (time_ + kEpsilon >= length) {
        at = length;
        playing_ = false;
      }
      break;
    case WrapMode::ClampForever: at = std::min(time_, length); break;
    // With length 1, time 2.25 gives 0.25, and 0.9999995 already counts as the next start: the
    // remainder falls below zero and is clamped to 0.
    case WrapMode::Loop: at = std::max(0.0, std::fmod(time_ + kEpsilon, length) - kEpsilon); break;
    case WrapMode::PingPong: {
      // A cycle is there and back: with length 2, time 3 gives 4 - 3 = 1, on the way back.
      double cycle = std::max(0.0, std::fmod(time_ + kEpsilon, 2 * length) - kEpsilon);
      at = cycle <= length ? cycle : 2 * length - cycle;
      break;
    }
  }
  Sample(c, static_cast<float>(at));
}

void Animation::OnEnable() {
  autoPlayPending_ = playAutomatically;
  AnimationSystem::Current().Register(*this);
}

// Playback state is kept, so a clip that was playing goes on from the same point once enabled
// again.
void Animation::OnDisable() {
  if (auto* system = World::Current().FindService<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace engine
