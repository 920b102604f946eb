#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/internal/PeakSize.h"

namespace engine::physics_detail {

// Which collider pairs touch this step, and which of them did not touch the
// step before. Pairs are keyed by collider ids, so their order is the same on
// every run.
class TriggerTracker {
 public:
  static uint64_t Key(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  }
  static int First(uint64_t key) { return static_cast<int>(key >> 32); }
  static int Second(uint64_t key) { return static_cast<int>(key & 0xffffffffu); }

  void BeginStep() { current_.clear(); }
  void Touch(int a, int b) { current_.push_back(Key(a, b)); }
  // Closes the step: Began() lists the new pairs in key order.
  void EndStep();
  // Drops every pair of a collider that leaves the simulation, so that its id can be reused.
  void Forget(int id);
  // Between levels: room for twice the most pairs a step has had.
  void ReserveAhead();

  const std::vector<uint64_t>& Began() const { return began_; }
  const std::vector<uint64_t>& Touching() const { return previous_; }

 private:
  std::vector<uint64_t> previous_;
  std::vector<uint64_t> current_;
  std::vector<uint64_t> began_;
  PeakSize touched_, new_;  // the most in current_ (before it is made unique) and in began_
};

}  // namespace engine::physics_detail
