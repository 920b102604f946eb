/*
 * Checks while compiling that the hook list follows the phase order, and gives each hook its name
 * as text.
 */
#include "engine/core/FrameHook.h"

namespace engine {

namespace {
// The list is sorted by phase, so that one rank orders the whole frame.
constexpr bool SortedByPhase() {
  // Compares each hook with the one before it, so it starts at 1. A hook added between Tweens and
  // Animators without a case in FrameHookPhase falls through to Render; Animators then ranks below
  // it and the build stops.
  for (int i = 1; i < static_cast<int>(FrameHook::Count); ++i)
    if (FrameHookPhase(static_cast<FrameHook>(i)) < FrameHookPhase(static_cast<FrameHook>(i - 1))) return false;
  return true;
}
static_assert(SortedByPhase(), "FrameHook entries must be grouped by phase, in phase order");
}  // namespace

// The views point at string literals and stay valid for the whole run. Count and values outside
// the list give "?".
std::string_view FrameHookName(FrameHook hook) {
  switch (hook) {
    case FrameHook::DebugLineExpiry: return "DebugLineExpiry";
    case FrameHook::LogWindowToggle: return "LogWindowToggle";
    case FrameHook::PointerRouting: return "PointerRouting";
    case FrameHook::InputRecording: return "InputRecording";
    case FrameHook::PhysicsStep: return "PhysicsStep";
    case FrameHook::Tweens: return "Tweens";
    case FrameHook::Animators: return "Animators";
    case FrameHook::Particles: return "Particles";
    case FrameHook::CameraBrain: return "CameraBrain";
    case FrameHook::StickRecording: return "StickRecording";
    case FrameHook::SceneOperations: return "SceneOperations";
    case FrameHook::WebRequests: return "WebRequests";
    case FrameHook::SocialSdkInit: return "SocialSdkInit";
    case FrameHook::InstanceWarming: return "InstanceWarming";
    case FrameHook::Render: return "Render";
    case FrameHook::Count: break;
  }
  return "?";
}

}  // namespace engine
