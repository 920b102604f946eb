#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// The game's sound: effects for what happens in a level and a quiet music
// loop, all made here at start-up, heard only while the saved sound setting
// is on (switching at once when it changes).
class GameSounds : public engine::Behaviour {
 public:
  float effectsVolume = 0.8f;
  float musicVolume = 0.22f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The effects, by what they stand for.
  struct Clips {
    std::shared_ptr<const engine::AudioClip> punch, burst, coin, vipHit, win, loss, music;
  };
  const Clips& clips() const { return clips_; }
  // Every clip, synthesised: a few hundred milliseconds of samples each, and the loop.
  static Clips MakeClips(int sampleRate);

 private:
  void OnSoundSetting(bool enabled);
  void OnCoins(int coins);
  void OnLevelEnd(bool won);
  void OnPunch(engine::Vector3 fist);
  void OnBurst(engine::Vector3 prop);
  void OnVipHit(engine::Vector3 vip, int hpLeft);
  void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume = 1);

  Clips clips_;
  int coins_ = 0;
};
