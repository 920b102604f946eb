#pragma once
#include <string>
#include <vector>

namespace engine {

// One problem found in a content file, shown as "file: /json/pointer: message".
struct ContentError {
  std::string file;
  std::string pointer;
  std::string message;

  std::string ToString() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message; }
};

using ContentErrors = std::vector<ContentError>;

}  // namespace engine
