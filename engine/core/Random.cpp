/*
 * Draws every random number from one generator, built on first use from a fixed seed, so a run
 * that never calls InitState still repeats the same sequence. Each draw advances that shared
 * state: one extra call shifts what later callers get.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro128** seeded through splitmix64: small, fast, identical on every platform
// (std:: distributions are not, across standard libraries).
struct Xoshiro {
  uint32_t s[4];
  void Seed(uint64_t seed) {
    for (auto& word : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = static_cast<uint32_t>(z ^ (z >> 31));
    }
  }
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t Next() {
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

Xoshiro& Source() {
  static Xoshiro source = [] {
    Xoshiro x{};
    x.Seed(0x5EED);
    return x;
  }();
  return source;
}

}  // namespace

void Random::InitState(uint64_t seed) { Source().Seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Taken in 64 bits, because max - min can exceed an int. Range(-3, 3) has span 6; a draw of 10
  // leaves 4 and returns 1.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Source().Next() % span));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw give exactly
// 1.
float Random::Value() { return static_cast<float>(Source().Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
