#pragma once
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One preference value, as the store keeps it.
using PrefsValue = std::variant<std::string, int, float>;
struct PrefsEntry {
  std::string key;
  PrefsValue value;
};
// Every value of the store, sorted by key: what one write puts in the file.
using PrefsValues = std::vector<PrefsEntry>;

// Fills a buffer of saves in place, its room growing ahead of need: a store that gains a key or
// a longer text now and then (the game's data grows level after level) reallocates a buffer
// now and then, not at every save that is a little bigger. A key keeps its entry's room when
// keys before it come or go.
struct PrefsRoom {
  static constexpr size_t kEntries = 32;
  static constexpr size_t kText = 1024;
  // `values`: (key, value) pairs in key order.
  template <class Values>
  static void Fill(PrefsValues& buffer, const Values& values) {
    const size_t count = std::size(values);
    if (buffer.capacity() < count) buffer.reserve(std::max(2 * count, kEntries));
    if (buffer.size() < count) buffer.resize(count);
    size_t i = 0;
    for (const auto& [key, value] : values) {
      if (buffer[i].key != key) {
        const std::string& wanted = key;  // clang before 16 cannot capture a structured binding
        auto same = std::find_if(buffer.begin() + static_cast<std::ptrdiff_t>(i) + 1, buffer.end(),
                                 [&](const PrefsEntry& e) { return e.key == wanted; });
        if (same != buffer.end())
          std::swap(buffer[i], *same);
        else  // a new key: the last entry comes here, the later keys move up with their room
          std::rotate(buffer.begin() + static_cast<std::ptrdiff_t>(i), buffer.end() - 1, buffer.end());
      }
      Assign(buffer[i++], key, value);
    }
    buffer.resize(count);
  }

 private:
  static void Assign(PrefsEntry& to, const std::string& key, const PrefsValue& value) {
    Assign(to.key, key, 0);
    if (const auto* text = std::get_if<std::string>(&value)) {
      if (!std::holds_alternative<std::string>(to.value)) to.value.emplace<std::string>();
      Assign(std::get<std::string>(to.value), *text, kText);
    } else {
      to.value = value;
    }
  }
  static void Assign(std::string& to, const std::string& from, size_t room) {
    if (to.capacity() < from.size()) to.reserve(std::max(2 * from.size(), room));
    to.assign(from);
  }
};

}  // namespace engine
