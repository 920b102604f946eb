/*
 * Backs the content tests with a log of engine calls and a registry of test types. Lifecycle
 * components append to one log shared by the whole process, which tests query by object and call
 * name or clear between steps. The registry ties the names used in the JSON fixtures to C++
 * members, so renaming a string here breaks the fixtures that use it.
 */
#include "ContentTestTypes.h"

#include "engine/assets/AssetsTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace content_test {

std::vector<Lifecycle::Call>& Lifecycle::Calls() {
  static std::vector<Call> calls;
  return calls;
}

long long Lifecycle::FrameOf(const std::string& object, const std::string& call) {
  for (const Call& c : Calls())
    if (c.object == object && c.call == call) return static_cast<long long>(c.frame);
  // The frame is unsigned, hence the cast to a signed type that leaves room for -1.
  return -1;
}

int Lifecycle::Count(const std::string& call) {
  int n = 0;
  for (const Call& c : Calls()) n += c.call == call;
  return n;
}

void Lifecycle::Record(const char* call) {
  // Stores the object's name as it is at the time of the call, so entries stay readable after a
  // rename or after the object is destroyed.
  Calls().push_back({gameObject().name, call, World::Current().clock().frameCount});
}

void RegisterContentTestTypes(TypeRegistry& reg) {
  RegisterAssetsTypes(reg);
  reg.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
  reg.Record<Waypoint>("Waypoint")
      .Field("point", &Waypoint::point)
      .Field("wait", &Waypoint::wait)
      .Field("marker", &Waypoint::marker);
  reg.Record<Tuning>("Tuning")
      .Field("speed", &Tuning::speed)
      .Field("hp", &Tuning::hp)
      .Field("variants", &Tuning::variants)
      .Field("single", &Tuning::single)
      .Field("mask", &Tuning::mask);
  reg.Component<Probe>("Probe")
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("label", &Probe::label)
      .Field("v2", &Probe::v2)
      .Field("v3", &Probe::v3)
      .Field("v4", &Probe::v4)
      .Field("turn", &Probe::turn)
      .Field("tint", &Probe::tint)
      .Field("mood", &Probe::mood)
      .Field("mask", &Probe::mask)
      .Field("target", &Probe::target)
      .Field("anchor", &Probe::anchor)
      .Field("partner", &Probe::partner)
      .Field("any", &Probe::any)
      .Field("spawn", &Probe::spawn)
      .Field("tuning", &Probe::tuning)
      .Field("friends", &Probe::friends)
      .Field("weights", &Probe::weights)
      .Field("route", &Probe::route)
      .Field("home", &Probe::home);
  reg.Component<Lifecycle>("Lifecycle");
}

TypeRegistry& Registry() {
  static TypeRegistry registry;
  // The comma expression makes registration the initialiser of a static, so it runs once, on the
  // first call, after the registry above is constructed.
  static const bool registered = (RegisterContentTestTypes(registry), true);
  (void)registered;
  return registry;
}

}  // namespace content_test
