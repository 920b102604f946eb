#include "engine/physics/internal/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

#include "engine/core/BlockPool.h"

namespace engine::physics_detail {

namespace {

// In front of every block handed out; 16 bytes keep the block as aligned as malloc's.
struct alignas(16) Header {
  uint64_t magic;
  uint32_t sizeClass;  // index in kSizes, or kLarge
};
constexpr uint64_t kMagic = 0x42756c6c6574506full;
constexpr std::array<size_t, 8> kSizes = {64, 128, 256, 512, 1024, 2048, 4096, 8192};
constexpr uint32_t kLarge = kSizes.size();
// Blocks of each size made at install (about a megabyte; the play benchmark's levels
// go past the four smallest sizes' earlier 512 blocks).
constexpr std::array<int, kSizes.size()> kPrefilled = {1024, 1024, 512, 512, 64, 64, 16, 16};

struct FreeBlock {
  FreeBlock* next;
};

std::mutex lock;
std::array<FreeBlock*, kSizes.size()> freeLists{};
std::array<size_t, kSizes.size()> freeCount{}, inUse{}, peakInUse{};
std::atomic<uint64_t> systemAllocations{0};
std::atomic<uint64_t> blocksInUse{0};
std::atomic<BulletAllocator::SystemHook> systemHook{nullptr};

void* Allocate(size_t size) {
  size_t need = size + sizeof(Header);
  uint32_t c = 0;
  while (c < kLarge && kSizes[c] < need) ++c;
  void* raw = nullptr;
  if (c < kLarge) {
    std::lock_guard<std::mutex> guard(lock);
    peakInUse[c] = std::max(peakInUse[c], ++inUse[c]);
    if (FreeBlock* block = freeLists[c]) {
      freeLists[c] = block->next;
      --freeCount[c];
      raw = block;
    }
  }
  if (!raw) {
    raw = std::malloc(c < kLarge ? kSizes[c] : need);
    if (!raw) return nullptr;
    systemAllocations.fetch_add(1, std::memory_order_relaxed);
    if (auto hook = systemHook.load(std::memory_order_relaxed)) hook(c < kLarge ? kSizes[c] : need);
  }
  auto* header = static_cast<Header*>(raw);
  header->magic = kMagic;
  header->sizeClass = c;
  blocksInUse.fetch_add(1, std::memory_order_relaxed);
  return header + 1;
}

void Release(void* p) {
  if (!p) return;
  Header* header = static_cast<Header*>(p) - 1;
  if (header->magic != kMagic) {  // a block Bullet took before the pool was installed
    std::free(p);
    return;
  }
  header->magic = 0;
  blocksInUse.fetch_sub(1, std::memory_order_relaxed);
  uint32_t c = header->sizeClass;
  if (c >= kLarge) {
    std::free(header);
    return;
  }
  std::lock_guard<std::mutex> guard(lock);
  auto* block = reinterpret_cast<FreeBlock*>(header);
  block->next = freeLists[c];
  freeLists[c] = block;
  ++freeCount[c];
  --inUse[c];
}

}  // namespace

void BulletAllocator::Install() {
  if constexpr (!BlockPool::kPooling) return;
  static std::once_flag once;
  std::call_once(once, [] {
    btAlignedAllocSetCustom(Allocate, Release);
    // Room for a busy level from the start, so that a new peak of touching pairs during
    // play does not go to the system.
    for (uint32_t c = 0; c < kSizes.size(); ++c)
      for (int i = 0; i < kPrefilled[c]; ++i) {
        auto* block = static_cast<FreeBlock*>(std::malloc(kSizes[c]));
        if (!block) return;
        block->next = freeLists[c];
        freeLists[c] = block;
        ++freeCount[c];
      }
  });
}

void BulletAllocator::TopUp() {
  if constexpr (!BlockPool::kPooling) return;
  std::lock_guard<std::mutex> guard(lock);
  for (uint32_t c = 0; c < kSizes.size(); ++c) {
    size_t wanted = 2 * peakInUse[c];
    while (inUse[c] + freeCount[c] < wanted) {
      auto* block = static_cast<FreeBlock*>(std::malloc(kSizes[c]));
      if (!block) return;
      systemAllocations.fetch_add(1, std::memory_order_relaxed);
      block->next = freeLists[c];
      freeLists[c] = block;
      ++freeCount[c];
    }
  }
}

uint64_t BulletAllocator::SystemAllocations() { return systemAllocations.load(); }
uint64_t BulletAllocator::BlocksInUse() { return blocksInUse.load(); }
void BulletAllocator::OnSystemAllocation(SystemHook hook) { systemHook.store(hook); }

}  // namespace engine::physics_detail
