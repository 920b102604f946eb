#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

// Methods authored in content to run at moments of its object's life: on its
// first frame, and when a trigger contact begins with something tagged
// `contactTag` (any tag when empty) moving faster than `minContactSpeed`.
// With `contactOnce` the contact calls run only for the first such contact.
class SceneBinding : public Behaviour {
 public:
  std::vector<PersistentCall> onStart;
  std::vector<PersistentCall> onContact;
  std::string contactTag;
  float minContactSpeed = 0;  // of the other collider's body; a collider without a body counts as still
  bool contactOnce = true;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool contacted_ = false;
};

}  // namespace engine
