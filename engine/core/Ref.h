#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Thrown when code dereferences an empty Ref. The frame loop catches it around
// every engine call, logs it with the object and call it happened in, and goes on.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowNullReference(const char* typeName);

// A reference to a scene object that reads empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (!target) return;
    const Object* object;
    if constexpr (std::is_base_of_v<Object, T>)
      object = static_cast<const Object*>(target);
    else
      object = dynamic_cast<const Object*>(target);  // interfaces implemented by components
    if (object) life_ = object->GetLifeline();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  bool IsAlive() const { return life_ && life_->object != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  T* Get() const { return IsAlive() ? ptr_ : nullptr; }

  T* operator->() const {
    if (!IsAlive()) ThrowNullReference(typeid(T).name());
    return ptr_;
  }
  T& operator*() const { return *operator->(); }

  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  // Two empty references are equal, as are two to the same live object.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::shared_ptr<Lifeline> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
