#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// An ordered list of (target, operation) callbacks.
// - Subscribe appends; Unsubscribe removes the last entry with the same target and
//   operation and does nothing when there is none.
// - Raise calls the entries in order, on the list as it stood when the raise began
//   (entries added or removed during a raise take effect from the next raise).
// - An entry whose target object has been destroyed is skipped.
// The list is copy-on-write: a raise only shares the current entries, so raising
// allocates nothing; a change during a raise copies them once.
template <class... Args>
class CallbackListBase {
 public:
  // Identity of an operation, so that the same (target, operation) pair can be removed.
  struct Key {
    const void* target = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 16> bytes{};
    bool operator==(const Key& o) const {
      return target == o.target && (type == o.type || (type && o.type && *type == *o.type)) && bytes == o.bytes;
    }
  };

  template <class T>
  void Subscribe(T* target, void (T::*method)(Args...)) {
    using Method = void (T::*)(Args...);
    // Called through the key, which holds both: subscribing takes no memory for the call.
    Add(MakeKey(target, method), LifeOf(target), nullptr, [](const Key& key, Args... args) {
      (static_cast<T*>(const_cast<void*>(key.target))->*KeyOp<Method>(key))(args...);
    });
  }
  template <class T>
  void Unsubscribe(T* target, void (T::*method)(Args...)) {
    Remove(MakeKey(target, method));
  }
  void Subscribe(void (*function)(Args...)) {
    using Function = void (*)(Args...);
    Add(MakeKey<void>(nullptr, function), nullptr, nullptr,
        [](const Key& key, Args... args) { KeyOp<Function>(key)(args...); });
  }
  void Unsubscribe(void (*function)(Args...)) { Remove(MakeKey<void>(nullptr, function)); }
  // A lambda or other callable under an explicit id chosen by the caller; the
  // entry is skipped once `owner` (if given) is destroyed.
  void Subscribe(const Object* owner, int id, std::function<void(Args...)> callback) {
    Add(MakeKey(owner, id), owner ? owner->GetLifeline() : nullptr, std::move(callback), nullptr);
  }
  void Unsubscribe(const Object* owner, int id) { Remove(MakeKey(owner, id)); }

  int Count() const { return entries_ ? static_cast<int>(entries_->size()) : 0; }
  // Room for `count` entries, taken now: for a list first subscribed to mid-play.
  void Reserve(size_t count) { Writable().reserve(count); }
  // Room for one more entry than so far: called for each copy made ahead of an object that
  // subscribes when it comes alive, so that its subscription, mid-play, takes none.
  void ReserveOneMore() {
    ++promised_;
    ReserveAhead();
  }
  // Between levels, once the level's objects have subscribed: room for them and for every copy
  // made ahead (see ReserveOneMore).
  void ReserveAhead() {
    Entries& list = Writable();
    size_t wanted = list.size() + promised_;
    if (list.capacity() < wanted) list.reserve(std::max(wanted, 2 * list.capacity()));
  }
  void Clear() { entries_.reset(); }

 protected:
  void RaiseEntries(Args... args) const {
    std::shared_ptr<const Entries> snapshot = entries_;
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) {
      if (entry.hasOwner && !(entry.owner && entry.owner->object)) continue;
      if (entry.invoke)
        entry.invoke(entry.key, args...);
      else
        entry.call(args...);
    }
  }

 private:
  using Invoke = void (*)(const Key&, Args...);
  struct Entry {
    Key key;
    bool hasOwner = false;
    std::shared_ptr<Lifeline> owner;
    std::function<void(Args...)> call;  // a callable under an id
    Invoke invoke = nullptr;            // a method or function, called through the key
  };
  using Entries = std::vector<Entry>;

  template <class T>
  static std::shared_ptr<Lifeline> LifeOf(T* target) {
    if constexpr (std::is_base_of_v<Object, T>)
      return target ? target->GetLifeline() : nullptr;
    else if constexpr (std::is_polymorphic_v<T>) {
      auto* object = dynamic_cast<const Object*>(target);
      return object ? object->GetLifeline() : nullptr;
    } else
      return nullptr;
  }

  template <class Op>
  static Op KeyOp(const Key& key) {
    Op op;
    std::memcpy(&op, key.bytes.data(), sizeof(Op));
    return op;
  }

  template <class T, class Op>
  static Key MakeKey(const T* target, Op op) {
    static_assert(sizeof(Op) <= 16);
    Key key;
    key.target = target;
    key.type = &typeid(Op);
    std::memcpy(key.bytes.data(), &op, sizeof(Op));
    return key;
  }

  Entries& Writable() {
    if (!entries_)
      entries_ = std::make_shared<Entries>();
    else if (entries_.use_count() > 1) {  // a raise is iterating the current list
      auto copy = std::make_shared<Entries>();
      copy->reserve(entries_->capacity());  // and the room kept ahead
      copy->assign(entries_->begin(), entries_->end());
      entries_ = std::move(copy);
    }
    return *entries_;
  }

  void Add(Key key, std::shared_ptr<Lifeline> owner, std::function<void(Args...)> call, Invoke invoke) {
    Entry entry{key, owner != nullptr, std::move(owner), std::move(call), invoke};
    Writable().push_back(std::move(entry));
  }

  void Remove(const Key& key) {
    if (!entries_) return;
    for (auto it = entries_->rbegin(); it != entries_->rend(); ++it) {
      if (it->key == key) {
        size_t index = entries_->size() - 1 - static_cast<size_t>(std::distance(entries_->rbegin(), it));
        Entries& list = Writable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return;
      }
    }
  }

  std::shared_ptr<Entries> entries_;
  size_t promised_ = 0;  // entries ReserveOneMore has made room for
};

// A callback list anyone may raise.
template <class... Args>
class CallbackList : public CallbackListBase<Args...> {
 public:
  void Raise(Args... args) const { this->RaiseEntries(args...); }
};

// A callback list only its owner class may raise.
template <class Owner, class... Args>
class Event : public CallbackListBase<Args...> {
  friend Owner;
  void Raise(Args... args) const { this->RaiseEntries(args...); }
};

}  // namespace engine
