#pragma once
#include <string_view>

namespace engine {

// Points in the frame where engine services hook in (see the frame order in World::Tick).
enum class FramePhase {
  Input,      // after the frame's input state is built
  FixedStep,  // once per fixed step, after every FixedUpdate
  Tweens,
  Animators,
  Camera,    // after LateUpdate
  SceneOps,  // finished asynchronous work completes
  Render,    // last, after deferred destruction
  Count
};

// Every engine service that works inside the frame, in the order the frame runs them: by
// phase, and inside a phase in the order listed here, whichever service a game uses first.
// A new service takes a place in this list (and in FrameHookPhase below).
enum class FrameHook {
  // FramePhase::Input
  DebugLineExpiry,  // GraphicsScene: lines drawn for a while go before this frame draws new ones
  LogWindowToggle,  // LogWindow: F1 shows or hides the window
  PointerRouting,   // EventSystem: pointer events and clicks reach the interface
  InputRecording,   // a run recorder: the frame's input events, as the game received them
  // FramePhase::FixedStep
  PhysicsStep,  // PhysicsWorld: one step, then trigger-begin callbacks
  // FramePhase::Tweens
  Tweens,  // Tweener
  // FramePhase::Animators
  Animators,  // AnimationSystem: animators, then legacy clips
  Particles,  // GraphicsScene: particle systems emit and age
  // FramePhase::Camera
  CameraBrain,     // VirtualCameraSystem: virtual cameras, then the brains that follow them
  StickRecording,  // a run recorder: the stick after the frame's updates, as the guard read it
  // FramePhase::SceneOps
  SceneOperations,  // SceneSystem: finished loads and unloads complete
  WebRequests,      // WebRequestService: finished requests call back
  SocialSdkInit,    // SocialSdk: a pending initialisation completes
  InstanceWarming,  // InstancePool: a copy made ahead for reuse, while it fills up
  // FramePhase::Render
  Render,  // Renderer
  Count
};

constexpr FramePhase FrameHookPhase(FrameHook hook) {
  switch (hook) {
    case FrameHook::DebugLineExpiry:
    case FrameHook::LogWindowToggle:
    case FrameHook::PointerRouting:
    case FrameHook::InputRecording: return FramePhase::Input;
    case FrameHook::PhysicsStep: return FramePhase::FixedStep;
    case FrameHook::Tweens: return FramePhase::Tweens;
    case FrameHook::Animators:
    case FrameHook::Particles: return FramePhase::Animators;
    case FrameHook::CameraBrain:
    case FrameHook::StickRecording: return FramePhase::Camera;
    case FrameHook::SceneOperations:
    case FrameHook::WebRequests:
    case FrameHook::SocialSdkInit:
    case FrameHook::InstanceWarming: return FramePhase::SceneOps;
    case FrameHook::Render:
    case FrameHook::Count: break;
  }
  return FramePhase::Render;
}

std::string_view FrameHookName(FrameHook hook);

}  // namespace engine
