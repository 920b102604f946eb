#pragma once
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/LayerMask.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class TypeRegistry;
}

namespace content_test {

using namespace engine;

enum class Mood { Calm, Angry, Sleepy };

struct Waypoint {
  Vector3 point{0};
  float wait = 0;
  Ref<GameObject> marker;
};

// A data asset.
struct Tuning {
  float speed = 1;
  int hp = 5;
  std::vector<TemplateRef> variants;
  TemplateRef single;
  LayerMask mask;
};

// Carries one field of every kind the content format knows.
class Probe : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vector2 v2{0};
  Vector3 v3{0};
  Vector4 v4{0};
  Quaternion turn{1, 0, 0, 0};
  Color tint;
  Mood mood = Mood::Calm;
  LayerMask mask;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  Ref<Probe> partner;
  Ref<Component> any;
  TemplateRef spawn;
  AssetRef<Tuning> tuning;
  std::vector<Ref<Probe>> friends;
  std::vector<float> weights;
  std::vector<Waypoint> route;
  Waypoint home;
};

// Records the engine calls it receives, with the frame they came in.
class Lifecycle : public Behaviour {
 public:
  struct Call {
    std::string object;
    std::string call;
    uint64_t frame;
  };
  static std::vector<Call>& Calls();
  // Frame of the first `call` on an object named `object`, or -1.
  static long long FrameOf(const std::string& object, const std::string& call);
  static int Count(const std::string& call);

  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { updates++; }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  int updates = 0;

 private:
  void Record(const char* call);
};

// The registry every content test reads with.
TypeRegistry& Registry();
void RegisterContentTestTypes(TypeRegistry& registry);

}  // namespace content_test
