#pragma once
#include <algorithm>
#include <cstddef>

namespace engine::physics_detail {

// The most a work list has held, noted where it is filled: between levels its room is made
// twice that (see PhysicsWorld::ReserveAhead), so that a busier step takes no memory.
struct PeakSize {
  size_t most = 0;
  template <class List>
  void Note(const List& list) {
    most = std::max(most, static_cast<size_t>(list.size()));
  }
  template <class List>
  void Reserve(List& list) const {
    list.reserve(2 * most);
  }
};

}  // namespace engine::physics_detail
