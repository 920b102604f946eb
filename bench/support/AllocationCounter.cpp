/*
 * Replaces the global operator new and delete with malloc-backed versions that count each new, and
 * on request prints the call stacks of the next allocations. Both paths, plain and aligned, bump
 * the counters, offer the call to Trace and only then take the memory. The totals are process-wide
 * atomics, while two thread-local flags tell whether this thread is the marked one and whether it
 * is printing a stack. Bullet's blocks reach Trace through a hook that TraceNext installs.
 */
#include "support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/physics/internal/BulletAllocator.h"

// GCC cannot see that the deletes below pair with these news through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace alloc_count {
namespace {

std::atomic<uint64_t> newCalls{0};
std::atomic<uint64_t> frameThreadCalls{0};
std::atomic<bool> frameThreadMarked{false};
std::atomic<int> traceLeft{0};
// Set while this thread prints a stack: an allocation made by the printing is still counted, but
// cannot start another trace and recurse.
thread_local bool tracing = false;
thread_local bool onFrameThread = false;

void Trace(const char* what, std::size_t size) {
  if (traceLeft.load(std::memory_order_relaxed) <= 0 || tracing) return;
  if (frameThreadMarked.load(std::memory_order_relaxed) && !onFrameThread) return;
  tracing = true;
  traceLeft.fetch_sub(1);
  void* frames[24];
  int n = backtrace(frames, 24);
  std::fprintf(stderr, "-- %s of %zu bytes:\n", what, size);
  backtrace_symbols_fd(frames + 1, n - 1, STDERR_FILENO);
  tracing = false;
}

// Bullet's blocks from the system, traced with the rest (counted by its allocator).
void TraceBullet(std::size_t size) { Trace("Bullet block", size); }

void Count() {
  newCalls.fetch_add(1, std::memory_order_relaxed);
  if (onFrameThread) frameThreadCalls.fetch_add(1, std::memory_order_relaxed);
}

void* Counted(std::size_t size) {
  Count();
  Trace("new", size);
  // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
  // takes one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAligned(std::size_t size, std::align_val_t align) {
  Count();
  Trace("aligned new", size);
  std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 40 bytes
  // at 32 become 71 / 32 * 32 = 64.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

uint64_t NewCalls() { return newCalls.load(); }
void MarkFrameThread() {
  onFrameThread = true;
  frameThreadMarked = true;
}
uint64_t FrameThreadNewCalls() { return frameThreadCalls.load(); }
uint64_t OtherThreadNewCalls() { return newCalls.load() - frameThreadCalls.load(); }
uint64_t BulletCalls() { return engine::physics_detail::BulletAllocator::SystemAllocations(); }
void TraceNext(int count) {
  if (count > 0) {
    void* warm[2];
    backtrace(warm, 2);  // its first call loads the unwinder, which allocates
  }
  traceLeft.store(count);
  // A count of zero or less also takes the hook out again.
  engine::physics_detail::BulletAllocator::OnSystemAllocation(count > 0 ? TraceBullet : nullptr);
}

}  // namespace alloc_count

void* operator new(std::size_t size) { return alloc_count::Counted(size); }
void* operator new[](std::size_t size) { return alloc_count::Counted(size); }
void* operator new(std::size_t size, std::align_val_t align) { return alloc_count::CountedAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return alloc_count::CountedAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Blocks from aligned_alloc go back through free as well, so the aligned forms need no path of
// their own.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
