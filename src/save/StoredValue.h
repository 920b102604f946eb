#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"

// A growable list of ints with reference semantics: stored values compare lists by identity.
using IntList = std::shared_ptr<std::vector<int>>;

void RequestThrottledSave();

// An observable saved value: assigning a different value saves the record
// (throttled) and then tells the subscribers.
template <class T>
class StoredValue {
 public:
  StoredValue() : value_(Default()) {}
  explicit StoredValue(T value) : value_(std::move(value)) {}

  const T& Value() const { return value_; }
  void SetValue(T v) {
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
};
