#pragma once
#include <cstddef>
#include <cstdint>

namespace engine::physics_detail {

// Bullet's memory from free lists by size class. Bullet makes and drops small
// blocks as contacts come and go (the algorithms of compound pairs, their child
// arrays and pair caches); once the lists have grown to the game's peak, a frame
// takes nothing from the system. Large blocks go straight to malloc. Installed
// once, process-wide, before the first world; off under AddressSanitizer, which
// must see every block.
class BulletAllocator {
 public:
  static void Install();
  // Blocks taken from the system so far (pooled and large).
  static uint64_t SystemAllocations();
  // Blocks handed to Bullet and not given back yet (0 while the pool is off).
  static uint64_t BlocksInUse();
  // Between levels: each free list filled so that its size's blocks (in use and free) reach
  // twice the most ever in use at once; the next level's ragdolls, joints and pairs then
  // find theirs waiting.
  static void TopUp();
  // Called with the size of every block taken from the system from now on (null: none), on
  // the thread that asked for it; the allocation benchmark prints where those come from.
  using SystemHook = void (*)(size_t bytes);
  static void OnSystemAllocation(SystemHook hook);
};

}  // namespace engine::physics_detail
