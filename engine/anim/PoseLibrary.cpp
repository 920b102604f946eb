#include "engine/anim/PoseLibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

enum class Shape {
  Hold,    // a
  Sine,    // a + b·sin(2π(cycles·p + phase))
  Ramp,    // from a to b, smoothly, over the clip
  Arc,     // a + b·sin(πp): out and back over the clip
  Bounce,  // a + b·|sin(π(cycles·p + phase))|: hops
};

struct Channel {
  Bone bone;
  Shape shape;
  Vector3 a{0, 0, 0};
  Vector3 b{0, 0, 0};
  float cycles = 1;
  float phase = 0;
  bool offset = false;  // moves the bone instead of turning it (a, b in units)
};

struct PoseDef {
  std::string_view name;
  bool loops;
  std::vector<Channel> channels;
};

// What a pose's channels make of one bone's turn, worked out once: the turn of
// each Euler axis that no channel moves is a fixed quaternion, so a frame only
// computes the axes that change (a swinging arm turns about one axis), and a
// bone no channel moves keeps one turn for the whole pose.
struct BoneTurn {
  size_t bone = 0;
  std::vector<const Channel*> channels;  // the ones turning this bone, in the pose's order
  bool moving = false;                   // some channel varies some axis
  std::array<bool, 3> moves{};           // per axis x, y, z: some channel varies it
  std::array<Quaternion, 3> fixed{};     // per axis: the turn of an axis that does not move
  std::array<bool, 3> still{};           // per axis: it neither moves nor is held away from 0
  Vector3 held{0, 0, 0};                 // the sum of the fixed parts of the angles
  Quaternion constant{1, 0, 0, 0};       // the whole turn, for a bone that does not move
};

}  // namespace

struct PoseLibrary::Clip {
  const PoseDef* def = nullptr;
  std::vector<BoneTurn> turns;          // the bones some channel turns
  std::vector<const Channel*> offsets;  // the channels moving bones, in the pose's order
};

namespace {

using CompiledPose = PoseLibrary::Clip;

using B = Bone;
using S = Shape;

Channel Hold(Bone bone, Vector3 euler) { return {bone, S::Hold, euler}; }
Channel Swing(Bone bone, Vector3 amplitude, float cycles = 1, float phase = 0) {
  return {bone, S::Sine, {0, 0, 0}, amplitude, cycles, phase};
}
Channel Ramp(Bone bone, Vector3 from, Vector3 to) { return {bone, S::Ramp, from, to}; }
Channel Arc(Bone bone, Vector3 from, Vector3 amplitude) { return {bone, S::Arc, from, amplitude}; }
Channel Hop(Bone bone, float height, float cycles) { return {bone, S::Bounce, {}, {0, height, 0}, cycles, 0, true}; }
Channel Lower(Bone bone, float depth) { return {bone, S::Ramp, {}, {0, -depth, 0}, 1, 0, true}; }

// Arms hang a little away from the body at rest.
const Channel kArmsOut[] = {Hold(B::ArmL, {0, 0, -6}), Hold(B::ArmR, {0, 0, 6})};
const Channel kBreathing = Swing(B::Spine, {2, 0, 0});

std::vector<Channel> With(std::initializer_list<Channel> extra, bool armsOut = true, bool breathing = true) {
  std::vector<Channel> list(extra);
  if (armsOut) list.insert(list.end(), std::begin(kArmsOut), std::end(kArmsOut));
  if (breathing) list.push_back(kBreathing);
  return list;
}

const std::vector<PoseDef>& Poses() {
  static const std::vector<PoseDef> poses = {
      {"Rest", true, {}},
      {"Idle", true, With({Swing(B::ArmL, {0, 0, -2}), Swing(B::ArmR, {0, 0, 2})})},
      {"IdleLook", true, With({Swing(B::Head, {0, 35, 0})})},
      {"IdleClap", true,
       With({Hold(B::ArmL, {-75, 12, 0}), Swing(B::ArmL, {0, 12, 0}, 3), Hold(B::ArmR, {-75, -12, 0}),
             Swing(B::ArmR, {0, -12, 0}, 3)},
            false)},
      {"IdleWave", true,
       With({Hold(B::ArmL, {0, 0, -6}), Hold(B::ArmR, {0, 0, 150}), Swing(B::ArmR, {0, 0, 20}, 2)}, false)},
      {"IdleJump", true,
       With({Hold(B::ArmL, {0, 0, -150}),
             Hold(B::ArmR, {0, 0, 150}),
             Hop(B::Hips, 0.25f, 2),
             {B::LegL, S::Bounce, {}, {-20, 0, 0}, 2},
             {B::LegR, S::Bounce, {}, {-20, 0, 0}, 2}},
            false, false)},
      {"Walk", true,
       With({Swing(B::LegL, {25, 0, 0}), Swing(B::LegR, {25, 0, 0}, 1, 0.5f), Swing(B::ArmL, {20, 0, 0}, 1, 0.5f),
             Swing(B::ArmR, {20, 0, 0}), Hop(B::Hips, 0.04f, 2)},
            true, false)},
      {"Run",
       true,
       {Swing(B::LegL, {45, 0, 0}), Swing(B::LegR, {45, 0, 0}, 1, 0.5f), Hold(B::ArmL, {-20, 0, -10}),
        Swing(B::ArmL, {40, 0, 0}, 1, 0.5f), Hold(B::ArmR, {-20, 0, 10}), Swing(B::ArmR, {40, 0, 0}),
        Hold(B::Spine, {12, 0, 0}), Hop(B::Hips, 0.1f, 2)}},
      {"Cheer",
       true,
       {Hold(B::ArmL, {0, 0, -155}), Swing(B::ArmL, {0, 0, -15}, 2), Hold(B::ArmR, {0, 0, 155}),
        Swing(B::ArmR, {0, 0, 15}, 2, 0.25f), Hold(B::Head, {-15, 0, 0}), Hop(B::Hips, 0.15f, 2)}},
      {"Sad",
       true,
       {Hold(B::Head, {30, 0, 0}), Swing(B::Head, {3, 0, 0}), Hold(B::Spine, {15, 0, 0}), Hold(B::ArmL, {0, 0, -2}),
        Hold(B::ArmR, {0, 0, 2})}},
      {"Jump",
       false,
       {{B::Hips, S::Arc, {}, {0, 0.8f, 0}, 1, 0, true},
        Arc(B::LegL, {}, {-50, 0, 0}),
        Arc(B::LegR, {}, {-50, 0, 0}),
        Arc(B::ArmL, {0, 0, -6}, {0, 0, -120}),
        Arc(B::ArmR, {0, 0, 6}, {0, 0, 120})}},
      {"Turn", false, With({Ramp(B::Hips, {}, {0, 90, 0}), Arc(B::LegL, {}, {-20, 0, 0})}, true, false)},
      {"TurnLeft", false, With({Ramp(B::Hips, {}, {0, -90, 0}), Arc(B::LegR, {}, {-20, 0, 0})}, true, false)},
      {"Sit",
       false,
       {Ramp(B::LegL, {}, {-90, 0, 0}), Ramp(B::LegR, {}, {-90, 0, 0}), Lower(B::Hips, 0.45f),
        Ramp(B::Spine, {}, {-5, 0, 0}), Ramp(B::ArmL, {0, 0, -6}, {-35, 0, -5}),
        Ramp(B::ArmR, {0, 0, 6}, {-35, 0, 5})}},
      {"Fall",
       false,
       {Ramp(B::Hips, {}, {-85, 0, 0}), Lower(B::Hips, 0.7f), Ramp(B::ArmL, {0, 0, -6}, {0, 0, -120}),
        Ramp(B::ArmR, {0, 0, 6}, {0, 0, 120}), Ramp(B::Head, {}, {-20, 0, 0})}},
      {"DoorsOpen", true, {Hold(B::DoorL, {0, -70, 0}), Hold(B::DoorR, {0, 70, 0})}},
      {"DoorsClose", false, {Ramp(B::DoorL, {0, -70, 0}, {}), Ramp(B::DoorR, {0, 70, 0}, {})}},
  };
  return poses;
}

Vector3 Sample(const Channel& c, float p);
const Vector3 kAxes[3] = {math::Right, math::Up, math::Forward};

// About a unit axis: math::AngleAxis without normalising the axis again.
Quaternion AxisTurn(float degrees, int axis) { return glm::angleAxis(glm::radians(degrees), kAxes[axis]); }

// The turn of Euler angles as math::Euler makes it, about y, then x, then z,
// with only the moving axes computed and the still ones (no turn) left out
// (the same turn; at most a zero component may come out as -0 instead of 0).
Quaternion Turn(const BoneTurn& b, const Vector3& euler) {
  Quaternion q{1, 0, 0, 0};
  bool first = true;
  for (int axis : {1, 0, 2}) {
    auto a = static_cast<size_t>(axis);
    if (b.still[a]) continue;
    Quaternion t = b.moves[a] ? AxisTurn(euler[axis], axis) : b.fixed[a];
    q = first ? t : q * t;
    first = false;
  }
  return q;
}

CompiledPose Compile(const PoseDef& def) {
  CompiledPose c;
  c.def = &def;
  std::array<BoneTurn, kBoneCount> bones{};
  for (const Channel& ch : def.channels) {
    if (ch.offset) {
      c.offsets.push_back(&ch);
      continue;
    }
    BoneTurn& b = bones[static_cast<size_t>(ch.bone)];
    b.channels.push_back(&ch);
    for (int axis = 0; axis < 3; ++axis) {
      bool varies = ch.shape == Shape::Ramp ? ch.a[axis] != ch.b[axis] : ch.shape != Shape::Hold && ch.b[axis] != 0;
      b.moves[static_cast<size_t>(axis)] = b.moves[static_cast<size_t>(axis)] || varies;
    }
  }
  for (size_t i = 0; i < kBoneCount; ++i) {
    BoneTurn& b = bones[i];
    if (b.channels.empty()) continue;
    b.bone = i;
    b.moving = b.moves[0] || b.moves[1] || b.moves[2];
    // Fixed axes: the sum of the channels' values there (the same at every phase).
    for (const Channel* ch : b.channels)
      for (int axis = 0; axis < 3; ++axis)
        if (!b.moves[static_cast<size_t>(axis)]) b.held[axis] += Sample(*ch, 0)[axis];
    for (int axis = 0; axis < 3; ++axis) {
      auto a = static_cast<size_t>(axis);
      b.fixed[a] = AxisTurn(b.held[axis], axis);
      b.still[a] = !b.moves[a] && b.held[axis] == 0;
    }
    if (!b.moving && b.held != Vector3(0)) b.constant = Turn(b, b.held);
    c.turns.push_back(std::move(b));
  }
  return c;
}

const std::vector<CompiledPose>& Compiled() {
  static const std::vector<CompiledPose> compiled = [] {
    std::vector<CompiledPose> list;
    for (const PoseDef& def : Poses()) list.push_back(Compile(def));
    return list;
  }();
  return compiled;
}

Vector3 Sample(const Channel& c, float p) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (c.shape) {
    case S::Hold: return c.a;
    case S::Sine: return c.a + c.b * std::sin(2 * pi * (c.cycles * p + c.phase));
    case S::Ramp: {
      float t = std::clamp(p, 0.0f, 1.0f);
      return c.a + (c.b - c.a) * (t * t * (3 - 2 * t));
    }
    case S::Arc: return c.a + c.b * std::sin(pi * std::clamp(p, 0.0f, 1.0f));
    case S::Bounce: return c.a + c.b * std::fabs(std::sin(pi * (c.cycles * p + c.phase)));
  }
  return c.a;
}

}  // namespace

const PoseLibrary::Clip* PoseLibrary::Find(std::string_view name) {
  for (const Clip& p : Compiled())
    if (p.def->name == name) return &p;
  return nullptr;
}

bool PoseLibrary::Has(std::string_view name) { return Find(name) != nullptr; }

bool PoseLibrary::Loops(std::string_view name) {
  const CompiledPose* pose = Find(name);
  return pose && pose->def->loops;
}

bool PoseLibrary::Evaluate(std::string_view name, float phase, Pose& out) {
  const Clip* clip = Find(name);
  if (!clip) {
    out = Pose{};
    return false;
  }
  Evaluate(*clip, phase, out);
  return true;
}

void PoseLibrary::Evaluate(const Clip& clip, float phase, Pose& out) {
  out = Pose{};
  float p = clip.def->loops ? phase - std::floor(phase) : std::clamp(phase, 0.0f, 1.0f);
  for (const Channel* c : clip.offsets) out.bones[static_cast<size_t>(c->bone)].offset += Sample(*c, p);
  for (const BoneTurn& b : clip.turns) {
    if (!b.moving) {
      out.bones[b.bone].rotation = b.constant;
      continue;
    }
    Vector3 euler{0, 0, 0};
    for (const Channel* c : b.channels) euler += Sample(*c, p);
    if (euler != Vector3(0)) out.bones[b.bone].rotation = Turn(b, euler);
  }
}

std::vector<std::string_view> PoseLibrary::Names() {
  std::vector<std::string_view> names;
  for (const PoseDef& p : Poses()) names.push_back(p.name);
  return names;
}

}  // namespace engine
