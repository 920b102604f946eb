#include "actors/LimbsController.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/UpdateBehaviour.h"

using namespace engine;

void LimbsController::GetJoint() { cj = GetComponent<ConfigurableJoint>(); }

void LimbsController::Start() {
  if (UpdateBehaviour* dispatcher = UpdateBehaviour::Instance.Get())
    dispatcher->OnUpdate.Subscribe(this, &LimbsController::OnUpdate);
}

void LimbsController::OnDestroy() {
  if (UpdateBehaviour* dispatcher = UpdateBehaviour::Instance.Get())
    dispatcher->OnUpdate.Unsubscribe(this, &LimbsController::OnUpdate);
}

void LimbsController::OnUpdate() {
  Transform* limb = targetLimb.Get();
  ConfigurableJoint* joint = cj.Get();
  if (!limb || !joint) return;
  Quaternion q = limb->localRotation();
  if (mirrored) q = glm::inverse(q);
  // The joint gets exactly this value: w is 1 whatever the limb's w, and nothing is normalised.
  Quaternion t(1, freezeX ? 0 : q.x, freezeY ? 0 : q.y, freezeZ ? 0 : q.z);
  Log::Info(Line("target", t), this);
  joint->setTargetRotation(t);
  Log::Info(Line("me", joint->targetRotation()), this);
}

// The log line in a buffer kept from frame to frame: two lines a limb a frame allocate nothing.
std::string_view LimbsController::Line(std::string_view label, const Quaternion& q) {
  line_.assign(label);
  fmt::format_to(std::back_inserter(line_), "({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
  return line_;
}
