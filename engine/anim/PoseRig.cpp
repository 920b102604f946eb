#include "engine/anim/PoseRig.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

void PoseRig::Bind(Transform& root) {
  Unbind();
  // Breadth first, so the bone nearest the animated object wins a name clash.
  std::vector<Transform*> queue{&root};
  for (size_t i = 0; i < queue.size(); ++i) {
    Transform* t = queue[i];
    for (int b = 0; b < kBoneCount; ++b) {
      Slot& slot = slots_[static_cast<size_t>(b)];
      if (!slot.transform && t->gameObject().name == kBoneNames[static_cast<size_t>(b)]) {
        slot.transform = t;
        slot.restRotation = t->localRotation();
        slot.restPosition = t->localPosition();
      }
    }
    for (Transform* child : t->children()) queue.push_back(child);
  }
  bound_ = true;
}

void PoseRig::Unbind() {
  slots_ = {};
  bound_ = false;
}

int PoseRig::BoundCount() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.transform ? 1 : 0;
  return n;
}

void PoseRig::Apply(const Pose& pose) const {
  std::array<Transform::LocalPose, kBoneCount> bones{};
  size_t n = 0;
  for (size_t b = 0; b < slots_.size(); ++b)
    if (Transform* t = slots_[b].transform.Get())
      bones[n++] = {t, slots_[b].restPosition + pose.bones[b].offset, slots_[b].restRotation * pose.bones[b].rotation};
  Transform::SetLocalPoses({bones.data(), n});
}

}  // namespace engine
