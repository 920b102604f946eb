#include "engine/physics/internal/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace engine::physics_detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif

// In front of every block handed out; 16 bytes keep the block as aligned as malloc's.
struct alignas(16) Header {
  uint64_t magic;
  uint32_t sizeClass;  // index in kSizes, or kLarge
};
constexpr uint64_t kMagic = 0x42756c6c6574506full;
constexpr std::array<size_t, 8> kSizes = {64, 128, 256, 512, 1024, 2048, 4096, 8192};
constexpr uint32_t kLarge = kSizes.size();
constexpr int kPrefilled = 512;  // blocks of each of the four smallest sizes

struct FreeBlock {
  FreeBlock* next;
};

std::mutex lock;
std::array<FreeBlock*, kSizes.size()> freeLists{};
std::atomic<uint64_t> systemAllocations{0};
std::atomic<uint64_t> blocksInUse{0};

void* Allocate(size_t size) {
  size_t need = size + sizeof(Header);
  uint32_t c = 0;
  while (c < kLarge && kSizes[c] < need) ++c;
  void* raw = nullptr;
  if (c < kLarge) {
    std::lock_guard<std::mutex> guard(lock);
    if (FreeBlock* block = freeLists[c]) {
      freeLists[c] = block->next;
      raw = block;
    }
  }
  if (!raw) {
    raw = std::malloc(c < kLarge ? kSizes[c] : need);
    if (!raw) return nullptr;
    systemAllocations.fetch_add(1, std::memory_order_relaxed);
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
}

}  // namespace

void BulletAllocator::Install() {
  if constexpr (!kPool) return;
  static std::once_flag once;
  std::call_once(once, [] {
    btAlignedAllocSetCustom(Allocate, Release);
    // Room for the contacts of a busy level from the start (about half a megabyte), so
    // that a new peak of touching pairs during play does not go to the system.
    for (uint32_t c = 0; c < 4; ++c)
      for (int i = 0; i < kPrefilled; ++i) {
        auto* block = static_cast<FreeBlock*>(std::malloc(kSizes[c]));
        if (!block) return;
        block->next = freeLists[c];
        freeLists[c] = block;
      }
  });
}

uint64_t BulletAllocator::SystemAllocations() { return systemAllocations.load(); }
uint64_t BulletAllocator::BlocksInUse() { return blocksInUse.load(); }

}  // namespace engine::physics_detail
