#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// 16-byte steps up to 128, then powers of two: a class wastes at most half of a block.
constexpr std::array<size_t, 11> kSizes = {16, 32, 48, 64, 80, 96, 128, 256, 384, 512, BlockPool::kLargestBlock};

struct FreeBlock {
  FreeBlock* next;
};

// Taken for a handful of instructions, almost always by the frame thread alone: a spin on
// one flag costs a fraction of a mutex's lock and unlock, and a frame takes thousands.
class SpinLock {
 public:
  void lock() noexcept {
    while (held_.exchange(true, std::memory_order_acquire))
      while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() noexcept { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};

SpinLock lock;
std::array<FreeBlock*, kSizes.size()> freeLists{};
std::array<size_t, kSizes.size()> freeCount{}, inUse{}, peakInUse{};
std::atomic<uint64_t> systemAllocations{0};

// Room for a busy level from the first block on (about 0.6 MB), so that a new peak of
// routines, tweens and physics records during play does not go to the system. A level's
// colliders and bodies (their records are 168-296 bytes) hold hundreds of the middle classes,
// and the bodies' short lists of colliders and joints hundreds of the smallest.
constexpr std::array<int, kSizes.size()> kPrefilled = {512, 256, 128, 128, 128, 128, 128, 512, 512, 128, 32};

void Prefill() {
  for (size_t c = 0; c < kSizes.size(); ++c)
    for (int i = 0; i < kPrefilled[c]; ++i) {
      auto* block = static_cast<FreeBlock*>(::operator new(kSizes[c]));
      block->next = freeLists[c];
      freeLists[c] = block;
      ++freeCount[c];
    }
}

// The first class that holds `size`: the 16-byte steps by division, the rest looked for.
constexpr size_t ClassOf(size_t size) {
  if (size <= 96) return size == 0 ? 0 : (size - 1) / 16;
  size_t c = 6;
  while (c < kSizes.size() && kSizes[c] < size) ++c;
  return c;
}
static_assert([] {
  for (size_t size = 0; size <= BlockPool::kLargestBlock + 1; ++size) {
    size_t c = 0;
    while (c < kSizes.size() && kSizes[c] < size) ++c;
    if (ClassOf(size) != c) return false;
  }
  return true;
}());

}  // namespace

void* BlockPool::Allocate(size_t size) {
  size_t c = BlockPool::kPooling ? ClassOf(size) : kSizes.size();
  if (c < kSizes.size()) {
    std::lock_guard<SpinLock> guard(lock);
    static bool prefilled = (Prefill(), true);
    (void)prefilled;
    peakInUse[c] = std::max(peakInUse[c], ++inUse[c]);
    if (FreeBlock* block = freeLists[c]) {
      freeLists[c] = block->next;
      --freeCount[c];
      return block;
    }
  }
  systemAllocations.fetch_add(1, std::memory_order_relaxed);
  return ::operator new(c < kSizes.size() ? kSizes[c] : size);
}

void BlockPool::Release(void* block, size_t size) noexcept {
  if (!block) return;
  size_t c = BlockPool::kPooling ? ClassOf(size) : kSizes.size();
  if (c >= kSizes.size()) {
    ::operator delete(block);
    return;
  }
  std::lock_guard<SpinLock> guard(lock);
  auto* free = static_cast<FreeBlock*>(block);
  free->next = freeLists[c];
  freeLists[c] = free;
  ++freeCount[c];
  --inUse[c];
}

bool BlockPool::TopUp(size_t blocks) {
  if constexpr (!kPooling) return true;
  std::lock_guard<SpinLock> guard(lock);
  static bool prefilled = (Prefill(), true);
  (void)prefilled;
  for (size_t c = 0; c < kSizes.size(); ++c) {
    size_t wanted = 2 * peakInUse[c];
    while (inUse[c] + freeCount[c] < wanted) {
      if (blocks-- == 0) return false;
      auto* block = static_cast<FreeBlock*>(::operator new(kSizes[c]));
      systemAllocations.fetch_add(1, std::memory_order_relaxed);
      block->next = freeLists[c];
      freeLists[c] = block;
      ++freeCount[c];
    }
  }
  return true;
}

uint64_t BlockPool::SystemAllocations() { return systemAllocations.load(); }

}  // namespace engine
