/*
 * Turns a step's raw touches into a sorted list without duplicates, then subtracts the previous
 * step's list to find the pairs that began.
 */
#include "engine/physics/internal/TriggerTracker.h"

#include <algorithm>
#include <iterator>

namespace engine::physics_detail {

void TriggerTracker::EndStep() {
  touched_.Note(current_);
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
  began_.clear();
  std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(), std::back_inserter(began_));
  new_.Note(began_);
  // This step's pairs become the next step's reference; the older list lands in current_, stale
  // until BeginStep clears it.
  std::swap(previous_, current_);
}

void TriggerTracker::ReserveAhead() {
  touched_.Reserve(previous_);
  touched_.Reserve(current_);
  new_.Reserve(began_);
}

void TriggerTracker::Forget(int id) {
  auto involves = [id](uint64_t key) { return First(key) == id || Second(key) == id; };
  std::erase_if(previous_, involves);
  std::erase_if(began_, involves);
}

}  // namespace engine::physics_detail
