#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace engine {

// Small blocks from free lists by size class, for what the game makes and drops
// all the time (routine frames and runs, tweens, their shared records): a block
// given back is handed out again to the next request of its class, so once play
// has reached its peak a frame takes nothing from the system. The caller gives
// the size back with the block. Blocks above the largest class go to the system.
// The lists are filled for a busy level at the first request.
// Off under AddressSanitizer, which must see every block.
class BlockPool {
 public:
  // Whether the game's own pools keep blocks (they hand every block to the sanitizer instead).
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooling = false;
#else
  static constexpr bool kPooling = true;
#endif
  static constexpr size_t kLargestBlock = 1024;
  static void* Allocate(size_t size);
  static void Release(void* block, size_t size) noexcept;
  // Blocks taken from the system so far.
  static uint64_t SystemAllocations();
  // Between levels: each free list filled so that the blocks of its class (in use and free)
  // reach twice the most ever in use at once, so that the next level's objects, copies
  // and routines find their blocks waiting instead of taking them from the system mid-play.
  // At most `blocks` are taken per call (a first top-up takes thousands); true once all are full.
  static bool TopUp(size_t blocks);
};

// A base for small objects made and dropped all the time: their new and delete take and give
// back the pool's blocks.
struct PoolAllocated {
  static void* operator new(size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* block, size_t size) noexcept { BlockPool::Release(block, size); }
};

// A standard allocator over the pool (for std::allocate_shared).
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  // T may itself be a pointer (a list of records): its size is what each element takes.
  T* allocate(size_t n) {
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
    return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept {
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
    BlockPool::Release(p, n * sizeof(T));
  }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// make_shared over the pool: the object and its count in one pooled block.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine
