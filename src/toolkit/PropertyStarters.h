#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "toolkit/CoroutineAxis.h"
#include "toolkit/CoroutineSettings.h"
#include "toolkit/Space.h"

// The starters of the property animations (see CoroutineTemplate), one overload set for both
// ways a routine is started: `Handle` is what a starter returns, `Head...` what it takes after
// the host to make one (nothing for an item of its own, the head flag for a chain element).
// CoroutineTemplate takes them in as overloads. Relative targets and the host's own transform
// are read when the starter is called.
template <class Handle, class... Head>
class PropertyStarters {
 public:
  using Action = std::function<void()>;
  using Axis = CoroutineAxis;
  using SettingsRef = std::shared_ptr<CoroutineSettings>;

  static Handle ChangeColor(engine::Behaviour* host, Head... head, float time, engine::Graphic* graphic,
                            engine::Color to, Action onEnd = {}, SettingsRef settings = {});
  // Towards the graphic's current red, green and blue with alpha `to`.
  static Handle ChangeAlpha(engine::Behaviour* host, Head... head, float time, engine::Graphic* graphic, float to,
                            Action onEnd = {}, SettingsRef settings = {});
  static Handle MoveTo(engine::Behaviour* host, Head... head, engine::Vector3 target, float time, Axis axis = Axis::ALL,
                       Space space = Space::World, Action onEnd = {}, SettingsRef settings = {});
  static Handle MoveTo(engine::Behaviour* host, Head... head, engine::Transform* transform, engine::Vector3 target,
                       float time, Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                       SettingsRef settings = {});
  // By (x, y, z) from where the transform is now.
  static Handle MoveTo(engine::Behaviour* host, Head... head, float time, float x = 0, float y = 0, float z = 0,
                       Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {}, SettingsRef settings = {});
  static Handle MoveTo(engine::Behaviour* host, Head... head, float time, engine::Transform* transform, float x = 0,
                       float y = 0, float z = 0, Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                       SettingsRef settings = {});
  static Handle ScaleTo(engine::Behaviour* host, Head... head, engine::Vector3 target, float time,
                        Axis axis = Axis::ALL, Action onEnd = {}, SettingsRef settings = {});
  static Handle ScaleTo(engine::Behaviour* host, Head... head, engine::Transform* transform, engine::Vector3 target,
                        float time, Axis axis = Axis::ALL, Action onEnd = {}, SettingsRef settings = {});
  static Handle RotateTo(engine::Behaviour* host, Head... head, float time, engine::Vector3 target,
                         Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                         SettingsRef settings = {});
  static Handle RotateTo(engine::Behaviour* host, Head... head, float time, engine::Transform* transform,
                         engine::Vector3 target, Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                         SettingsRef settings = {});
  // By `value` (or x, y, z) from the angles now.
  static Handle Rotate(engine::Behaviour* host, Head... head, float time, engine::Vector3 value, Axis axis = Axis::ALL,
                       Space space = Space::World, Action onEnd = {}, SettingsRef settings = {});
  static Handle Rotate(engine::Behaviour* host, Head... head, float time, engine::Transform* transform,
                       engine::Vector3 value, Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                       SettingsRef settings = {});
  static Handle Rotate(engine::Behaviour* host, Head... head, float time, float x, float y, float z,
                       Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {}, SettingsRef settings = {});
  static Handle Rotate(engine::Behaviour* host, Head... head, float time, engine::Transform* transform, float x,
                       float y, float z, Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                       SettingsRef settings = {});

 private:
  static Handle Launch(engine::Behaviour* host, Head... head, engine::Routine routine);
  static engine::Transform* OwnTransform(engine::Behaviour* host);
};
