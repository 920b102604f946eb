/*
 * Folds the state of a world into one 64-bit number, so that two runs can be compared without
 * storing either. The order of the values counts, including the order of the world's object list.
 * A missing level, guard, VIP or game is skipped.
 */
#include "app/StateHash.h"

#include <fmt/format.h>
#include <cmath>

#include "actors/VIPController.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

namespace {

// FNV-1a over 64-bit words.
struct Fnv {
  uint64_t h = 0xcbf29ce484222325ull;
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xff;
      h *= 0x100000001b3ull;
    }
  }
  void Add(const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 0x100000001b3ull;
    }
    // The length closes the text, so "ab" then "c" feeds different bytes than "a" then "bc".
    Add(s.size());
  }
  void Add(const Vector3& p) {
    // 1.2341 and 1.2344 both become 1234; negative values wrap to large unsigned ones.
    for (float c : {p.x, p.y, p.z}) Add(static_cast<uint64_t>(std::llround(static_cast<double>(c) * 1000.0)));
  }
};

}  // namespace

uint64_t StateHash(World& world) {
  Fnv f;
  for (GameObject* o : world.objects())
    if (o && o->GetComponent<Rigidbody>()) {
      f.Add(o->name);
      f.Add(o->transform().position());
    }
  if (LevelController* level = LevelController::Instance.Get()) {
    if (level->Guard) f.Add(level->Guard->position());
    if (level->VIP) {
      f.Add(level->VIP->position());
      if (auto* vip = level->VIP->GetComponent<VIPController>()) f.Add(static_cast<uint64_t>(vip->hp));
    }
  }
  if (GameC* game = GameC::Instance.Get()) f.Add(static_cast<uint64_t>(game->CoinsPerLVL));
  f.Add(static_cast<uint64_t>(SLS::Data().Game.Coins.Value()));
  return f.h;
}

std::string HashText(uint64_t hash) { return fmt::format("{:016x}", hash); }

bool ParseHash(const std::string& text, uint64_t& hash) {
  // Needed before stoull, which would accept a sign or trailing text; 16 hex digits always fit 64
  // bits.
  if (text.size() != 16 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  hash = std::stoull(text, nullptr, 16);
  return true;
}
