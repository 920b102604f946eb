#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"

// A growable list of ints with reference semantics: stored values compare lists by identity.
using IntList = std::shared_ptr<std::vector<int>>;

void RequestThrottledSave();

// Bounds of a saved int: a value outside them (from an assignment or from the saved
// text) is clamped and logged. Bounds well inside 32 bits let `Value() + 1` never overflow.
struct IntBounds {
  int lowest;
  int highest;
  const char* name;  // for the log
};
// `value` clamped to `bounds`; logs when it had to clamp.
int ClampSaved(int value, const IntBounds& bounds);

// An observable saved value: assigning a different value saves the record
// (throttled) and then tells the subscribers.
template <class T>
class StoredValue {
 public:
  StoredValue() : value_(Default()) {}
  explicit StoredValue(T value) : value_(std::move(value)) {}
  StoredValue(T value, IntBounds bounds) requires std::is_same_v<T, int> : value_(value), bounds_(bounds) {}

  const T& Value() const { return value_; }
  void SetValue(T v) {
    if constexpr (std::is_same_v<T, int>)
      if (bounds_) v = ClampSaved(v, *bounds_);
    if (value_ == v) return;
    value_ = std::move(v);
    RequestThrottledSave();  // before the subscribers: they find the new value saved
    OnValueChanged.Raise(value_);
  }

  engine::Event<StoredValue, T> OnValueChanged;

 private:
  friend class SaveLoadData;  // loading fills values without saving or raising
  static T Default() {
    if constexpr (std::is_same_v<T, IntList>)
      return std::make_shared<std::vector<int>>();
    else
      return T{};
  }
  T value_;
  std::optional<IntBounds> bounds_;
};
