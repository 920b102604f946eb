#pragma once
// Counts every allocation of the process: operator new (replaced in
// AllocationCounter.cpp) and the blocks Bullet's allocator takes from the system.
#include <cstdint>

namespace alloc_count {

uint64_t NewCalls();
uint64_t BulletCalls();
inline uint64_t All() { return NewCalls() + BulletCalls(); }
// The calling thread runs the frames: from now on operator new calls are also counted
// apart by thread, the frame thread's and all others' (a writer thread's, say).
void MarkFrameThread();
uint64_t FrameThreadNewCalls();
uint64_t OtherThreadNewCalls();
// Prints the call stacks of the next `count` allocations (Bullet's blocks from the system too) (to find where they come
// from); once a frame thread is marked, of that thread's only.
void TraceNext(int count);

}  // namespace alloc_count
