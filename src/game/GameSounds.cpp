#include "game/GameSounds.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "actors/ActorEvents.h"
#include "engine/audio/Audio.h"
#include "game/GameC.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// White noise that is the same on every run: a hash of the sample time.
float Noise(float t, uint32_t seed = 1) {
  uint32_t x = static_cast<uint32_t>(t * 96000.0f) * 747796405u + seed * 2891336453u;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return static_cast<float>(x) / 2147483648.0f - 1.0f;
}

float Triangle(float phase) { return 4 * std::abs(phase - std::floor(phase + 0.5f)) - 1; }

// A quick attack and an exponential fade: the shape of a struck sound.
float Strike(float t, float attack, float decay) {
  if (t < 0) return 0;
  return std::min(1.0f, t / attack) * std::exp(-t / decay);
}

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A bell-like tone: a triangle with a sine an octave up.
float Chime(float t, float freq, float decay) {
  if (t < 0) return 0;
  return Strike(t, 0.004f, decay) * (0.7f * Triangle(freq * t) + 0.3f * std::sin(kTau * 2 * freq * t));
}

}  // namespace

GameSounds::Clips GameSounds::MakeClips(int rate) {
  Clips c;
  // A thump: a falling low sine under a click of noise.
  c.punch = AudioClip::Render("punch", 0.18f, rate, [](float t) {
    float phase = kTau * (150 * t - 250 * t * t);
    return 0.9f * Strike(t, 0.002f, 0.05f) * std::sin(phase) + 0.5f * Strike(t, 0.001f, 0.012f) * Noise(t);
  });
  // A crate or barrel bursting: a crack of noise, a wooden knock, rattling pieces.
  c.burst = AudioClip::Render("burst", 0.45f, rate, [](float t) {
    float crack = Strike(t, 0.001f, 0.06f) * Noise(t, 2);
    float knock = Strike(t, 0.002f, 0.08f) * std::sin(kTau * 95 * t);
    float rattle = 0;
    for (int i = 1; i <= 4; ++i) rattle += 0.35f * Strike(t - 0.07f * i, 0.001f, 0.02f) * Noise(t, 10 + i);
    return 0.6f * crack + 0.5f * knock + rattle;
  });
  // Two rising bell notes.
  c.coin = AudioClip::Render("coin", 0.35f, rate, [](float t) {
    return 0.45f * Chime(t, Note(14), 0.05f) + 0.5f * Chime(t - 0.07f, Note(19), 0.12f);
  });
  // A low buzz that sags: something is wrong.
  c.vipHit = AudioClip::Render("vip hit", 0.32f, rate, [](float t) {
    float freq = 200 - 120 * t;
    float saw = 2 * (freq * t - std::floor(freq * t + 0.5f));
    return 0.55f * Strike(t, 0.005f, 0.12f) * (0.7f * saw + 0.3f * std::sin(kTau * 0.5f * freq * t));
  });
  // A rising major arpeggio ending on a held note.
  c.win = AudioClip::Render("win", 1.3f, rate, [](float t) {
    const int notes[] = {3, 7, 10, 15};
    float s = 0;
    for (int i = 0; i < 4; ++i) s += 0.4f * Chime(t - 0.13f * i, Note(notes[i]), i == 3 ? 0.45f : 0.14f);
    return s;
  });
  // Three falling notes, slower and darker.
  c.loss = AudioClip::Render("loss", 1.2f, rate, [](float t) {
    const int notes[] = {-2, -5, -9};
    float s = 0;
    for (int i = 0; i < 3; ++i) {
      float u = t - 0.25f * i;
      if (u < 0) continue;
      float f = Note(notes[i]);
      s += 0.35f * Strike(u, 0.01f, i == 2 ? 0.4f : 0.18f) * (Triangle(f * u) + 0.3f * Triangle(1.005f * f * u));
    }
    return s;
  });
  // Eight seconds at 120 beats a minute: A minor, F, C, G, a bar each, with a
  // plucked bass on the beats and soft ticks between them. Every note ends
  // inside its bar, so the loop joins without a click.
  c.music = AudioClip::Render("music", 8.0f, rate, [](float t) {
    const int roots[] = {-12, -16, -21, -14};                                    // A3 F3 C3 G3
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}};  // from A4
    int bar = std::min(3, static_cast<int>(t / 2));
    float inBar = t - 2.0f * bar;
    float beat = std::fmod(inBar, 0.5f);
    float pad = 0;
    float swell = std::sin(std::numbers::pi_v<float> * inBar / 2);  // 0 at both ends of the bar
    for (int semis : chords[bar]) pad += std::sin(kTau * Note(semis) * t) * 0.12f;
    float bass = Strike(beat, 0.005f, 0.12f) * Triangle(Note(roots[bar] - 12) * t) * 0.5f;
    float tick = std::fmod(inBar + 0.25f, 0.5f);
    float hat = Strike(tick, 0.001f, 0.015f) * Noise(t, 7) * 0.12f;
    return 0.8f * (pad * swell + bass + hat);
  });
  return c;
}

void GameSounds::Awake() {
  // The same samples every time: made once per process (about 35 ms), shared by every world.
  static const Clips made = MakeClips(Audio::kSampleRate);
  clips_ = made;
}

void GameSounds::Start() {
  StoredValue<bool>& sound = SLS::Data().Settings.SoundEnabled;
  OnSoundSetting(sound.Value());
  sound.OnValueChanged.Subscribe(this, &GameSounds::OnSoundSetting);
  coins_ = SLS::Data().Game.Coins.Value();
  SLS::Data().Game.Coins.OnValueChanged.Subscribe(this, &GameSounds::OnCoins);
  GameC::Instance->OnLevelEnd.Subscribe(this, &GameSounds::OnLevelEnd);
  ActorEvents::OnGuardPunch.Subscribe(this, &GameSounds::OnPunch);
  ActorEvents::OnPropBurst.Subscribe(this, &GameSounds::OnBurst);
  ActorEvents::OnVipHit.Subscribe(this, &GameSounds::OnVipHit);
  Audio::PlayMusic(clips_.music, musicVolume);
}

void GameSounds::OnDestroy() {
  if (SaveLoadSystem::Instance) {
    SLS::Data().Settings.SoundEnabled.OnValueChanged.Unsubscribe(this, &GameSounds::OnSoundSetting);
    SLS::Data().Game.Coins.OnValueChanged.Unsubscribe(this, &GameSounds::OnCoins);
  }
  if (GameC* game = GameC::Instance.Get()) game->OnLevelEnd.Unsubscribe(this, &GameSounds::OnLevelEnd);
  ActorEvents::OnGuardPunch.Unsubscribe(this, &GameSounds::OnPunch);
  ActorEvents::OnPropBurst.Unsubscribe(this, &GameSounds::OnBurst);
  ActorEvents::OnVipHit.Unsubscribe(this, &GameSounds::OnVipHit);
  Audio::StopMusic();
}

void GameSounds::OnSoundSetting(bool enabled) { Audio::setMuted(!enabled); }

void GameSounds::OnCoins(int coins) {
  // Only a credited coin chimes; a count set lower (the QA console, a reset) does not.
  if (coins > coins_) Play(clips_.coin, 0.7f);
  coins_ = coins;
}

void GameSounds::OnLevelEnd(bool won) { Play(won ? clips_.win : clips_.loss); }
void GameSounds::OnPunch(engine::Vector3) { Play(clips_.punch); }
void GameSounds::OnBurst(engine::Vector3) { Play(clips_.burst); }
void GameSounds::OnVipHit(engine::Vector3, int) { Play(clips_.vipHit); }

void GameSounds::Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
  Audio::PlayOneShot(clip, volume * effectsVolume);
}
