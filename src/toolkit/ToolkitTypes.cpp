/*
 * Registers the toolkit's components under string names together with the fields exposed on them,
 * then adds the methods that interface controls can call.
 */
#include "toolkit/ToolkitTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "toolkit/AnimationTester_Animator.h"
#include "toolkit/AnimationTester_Legacy.h"
#include "toolkit/AutoDestroy.h"
#include "toolkit/FPSCounter.h"
#include "toolkit/FPSDisplay.h"

using engine::UiActions;

void RegisterToolkitTypes(engine::TypeRegistry& registry) {
  // The strings are separate from the C++ identifiers, so renaming a member leaves its registered
  // name unchanged until the string is edited too.
  registry.Component<FPSCounter>("FPSCounter").Field("counterText", &FPSCounter::counterText);
  registry.Component<FPSDisplay>("FPSDisplay")
      .Field("updateInterval", &FPSDisplay::updateInterval)
      .Field("showMedian", &FPSDisplay::showMedian)
      .Field("medianLearnrate", &FPSDisplay::medianLearnrate);
  registry.Component<AutoDestroy>("AutoDestroy").Field("sec", &AutoDestroy::sec);
  registry.Component<AnimationTester_Animator>("AnimationTester_Animator")
      .Field("animator", &AnimationTester_Animator::animator);
  registry.Component<AnimationTester_Legacy>("AnimationTester_Legacy").Field("anim", &AnimationTester_Legacy::anim);

  // Each action is bound to the component type in the template argument, which is why Init and
  // Play are added once for each tester.
  UiActions::Add<FPSDisplay>("ResetMedianAndAverage", &FPSDisplay::ResetMedianAndAverage);
  UiActions::Add<AnimationTester_Animator>("Init", &AnimationTester_Animator::Init);
  UiActions::Add<AnimationTester_Animator>("Play", &AnimationTester_Animator::Play);
  UiActions::Add<AnimationTester_Legacy>("Init", &AnimationTester_Legacy::Init);
  UiActions::Add<AnimationTester_Legacy>("Play", &AnimationTester_Legacy::Play);
}
