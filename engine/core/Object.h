#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every Ref to it; cleared when the object dies,
// which is how a Ref learns that its target is gone.
struct Lifeline {
  class Object* object = nullptr;
};

// Base of everything that lives in a scene (game objects and components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  uint64_t InstanceId() const { return id_; }
  const std::shared_ptr<Lifeline>& GetLifeline() const { return life_; }
  // True between Destroy() and the end of the frame that carries it out.
  bool IsDestroyPending() const { return destroyPending_; }
  // How many objects have died so far: while it stays the same, every Ref that
  // was alive is still alive, so a holder of many can skip looking at them.
  static uint64_t DeathCount();
  // For an object rebuilt in its own memory: its old lifeline, when nothing else holds it, serves
  // the next object made on this thread (the rebuilt one, made right after) instead of a new one.
  static void PassLifelineOn(std::shared_ptr<Lifeline> life);
  // Likewise its id (not 0), for one rebuilt while dead, ahead of its revival (which renews it):
  // such a rebuild takes no id from the world's count.
  static void PassIdOn(uint64_t id);

 protected:
  bool destroyPending_ = false;

 private:
  friend class World;
  friend class GameObject;
  friend class InstanceRecycler;
  // A kept copy's death and rebirth: the lifeline is cleared as in the destructor, and a new
  // identity (id, lifeline) is taken as in the constructor (the old lifeline, when nothing holds it).
  void Retire();
  void Renew();
  uint64_t id_;
  std::shared_ptr<Lifeline> life_;
};

}  // namespace engine
