#pragma once
#include <functional>
#include <stack>
#include <stdexcept>
#include <vector>

// Reusable objects of one type: Store hands one back, Create hands out the one
// stored last before making a new one. T is a handle type (a pointer, a
// shared_ptr, an engine Ref); its empty value is T{}.
template <class T>
class Pool {
 public:
  // Room for `initialBufferSize` objects; none is made in advance. A negative size is an argument error.
  explicit Pool(int initialBufferSize, std::function<T()> customCreationFunc = {},
                std::function<void(T)> ResetAction = {}, std::function<void(T)> OnetimeInitAction = {})
      : _customCreationFunc(std::move(customCreationFunc)),
        _objectStack(MakeStorage(initialBufferSize)),
        _resetAction(std::move(ResetAction)),
        _onetimeInitAction(std::move(OnetimeInitAction)) {}

  // A stored object as it was stored (no callback runs), or a new one, prepared once.
  T Create() {
    if (!_objectStack.empty()) {
      T obj = std::move(_objectStack.top());
      _objectStack.pop();
      return obj;
    }
    T obj = _customCreationFunc ? _customCreationFunc() : T{};
    if (_onetimeInitAction) _onetimeInitAction(obj);
    return obj;
  }

  // Runs the reset callback, then keeps the object. Neither duplicates nor empty values are refused.
  void Store(T obj) {
    if (_resetAction) _resetAction(obj);
    _objectStack.push(std::move(obj));
  }

  int GetSize() const { return static_cast<int>(_objectStack.size()); }

 private:
  static std::stack<T, std::vector<T>> MakeStorage(int capacity) {
    if (capacity < 0) throw std::invalid_argument("Pool: initialBufferSize must not be negative");
    std::vector<T> storage;
    storage.reserve(static_cast<size_t>(capacity));
    return std::stack<T, std::vector<T>>(std::move(storage));
  }

  std::function<T()> _customCreationFunc;
  std::stack<T, std::vector<T>> _objectStack;
  std::function<void(T)> _resetAction;
  std::function<void(T)> _onetimeInitAction;
};
