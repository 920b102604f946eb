#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects that load and unload together.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Sequence number that stays unique for the run (two loads of one build index differ).
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const;

 private:
  friend class World;
  std::string name_;
  int buildIndex_;
  int handle_ = 0;
  bool loaded_ = true;
};

}  // namespace engine
