#pragma once
#include <cstdint>
#include <string>

namespace engine {
class World;
}

// A fingerprint of where a run ended: the position of every body (the rigid
// bodies, the guard and the VIP), the coins (saved total and this level's) and
// the VIP's health. Positions count to the millimetre.
uint64_t StateHash(engine::World& world);

// 16 hex digits, and back.
std::string HashText(uint64_t hash);
bool ParseHash(const std::string& text, uint64_t& hash);
