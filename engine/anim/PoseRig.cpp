#include "engine/anim/PoseRig.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// The bone an object of that name is, or -1: one lookup per object of a rig bound.
int BoneNamed(std::string_view name) {
  static const std::unordered_map<std::string_view, int> bones = [] {
    std::unordered_map<std::string_view, int> byName;
    for (int b = 0; b < kBoneCount; ++b) byName.emplace(kBoneNames[static_cast<size_t>(b)], b);
    return byName;
  }();
  auto it = bones.find(name);
  return it == bones.end() ? -1 : it->second;
}
}  // namespace

void PoseRig::Bind(Transform& root) {
  Unbind();
  root_ = &root;
  // Breadth first, so the bone nearest the animated object wins a name clash. The queue keeps
  // its room from rig to rig: binding the rig of an object made again takes no memory.
  static std::vector<Transform*> queue;
  queue.assign(1, &root);
  for (size_t i = 0; i < queue.size(); ++i) {
    Transform* t = queue[i];
    if (int b = BoneNamed(t->gameObject().name); b >= 0) {
      Slot& slot = slots_[static_cast<size_t>(b)];
      if (!slot.transform) {
        slot.transform = t;
        slot.restRotation = t->localRotation();
        slot.restPosition = t->localPosition();
      }
    }
    for (Transform* child : t->children()) queue.push_back(child);
  }
  bound_ = true;
  Recount();
}

void PoseRig::Unbind() {
  slots_ = {};
  bound_ = false;
  liveCount_ = 0;
  root_ = nullptr;
}

void PoseRig::Recount() {
  deathsSeen_ = Object::DeathCount();
  liveCount_ = 0;
  for (size_t b = 0; b < slots_.size(); ++b)
    if (Transform* t = slots_[b].transform.Get())
      live_[liveCount_++] = {t, slots_[b].restRotation, slots_[b].restPosition, b};
}

int PoseRig::BoundCount() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.transform ? 1 : 0;
  return n;
}

void PoseRig::Prefetch() {
  if (deathsSeen_ != Object::DeathCount()) Recount();
  for (size_t k = 0; k < liveCount_; ++k) {
    const Transform* t = live_[k].transform;
    __builtin_prefetch(&t->localPosition());
  }
}

void PoseRig::Apply(const Pose& pose) {
  if (deathsSeen_ != Object::DeathCount()) Recount();
  std::array<Transform::LocalPose, kBoneCount> bones{};
  for (size_t k = 0; k < liveCount_; ++k) {
    const Live& bone = live_[k];
    const BonePose& offset = pose.bones[bone.bone];
    bones[k] = {bone.transform, bone.restPosition + offset.offset, bone.restRotation * offset.rotation};
  }
  Transform::SetLocalPoses({bones.data(), liveCount_}, root_);
}

}  // namespace engine
