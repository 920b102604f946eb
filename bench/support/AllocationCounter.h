#pragma once
// Counts every allocation of the process: operator new (replaced in
// AllocationCounter.cpp) and the blocks Bullet's allocator takes from the system.
#include <cstdint>

namespace alloc_count {

uint64_t NewCalls();
uint64_t BulletCalls();
inline uint64_t All() { return NewCalls() + BulletCalls(); }
// Prints the call stacks of the next `count` allocations (to find where they come from).
void TraceNext(int count);

}  // namespace alloc_count
