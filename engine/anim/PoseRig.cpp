#include "engine/anim/PoseRig.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// A name of up to 8 bytes as one number, so that telling an object's name from every bone's is
// a few comparisons of integers; 0 for a longer one (no bone's).
constexpr uint64_t NameKey(std::string_view name) {
  if (name.size() > 8) return 0;
  uint64_t key = 0;
  for (size_t i = 0; i < name.size(); ++i) key |= static_cast<uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
  return key;
}
constexpr std::array<uint64_t, kBoneCount> kBoneKeys = [] {
  std::array<uint64_t, kBoneCount> keys{};
  for (size_t b = 0; b < keys.size(); ++b) keys[b] = NameKey(kBoneNames[b]);
  return keys;
}();
static_assert(
    [] {
      for (size_t b = 0; b < kBoneNames.size(); ++b)
        if (kBoneNames[b].empty() || kBoneNames[b].size() > 8) return false;
      return true;
    }(),
    "bone names are keyed by their bytes");

// The bone an object of that name is, or -1: one look per object of a rig bound.
int BoneNamed(std::string_view name) {
  if (name.empty() || name.size() > 8) return -1;
  const uint64_t key = NameKey(name);
  for (size_t b = 0; b < kBoneKeys.size(); ++b)
    if (kBoneKeys[b] == key && kBoneNames[b].size() == name.size()) return static_cast<int>(b);
  return -1;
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
