/*
 * Checks positions along a dolly path and a camera that rides on one. The path tests evaluate an
 * L-shaped track directly, without stepping frames. The camera test has a coroutine change the
 * path position while the frame loop compares the camera with the path, then follows the handover
 * to a second camera.
 */
#include <gtest/gtest.h>

#include "engine/vcam/DollyPath.h"
#include "vcam/VcamRig.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_LT(glm::length(a - b), tolerance) << math::ToString(a) << " vs " << math::ToString(b);
}

// Two straight legs of 10 units, so the open path is 20 long. Looping adds a diagonal from the
// last waypoint back to the first, 10 * sqrt(2) or about 14.14 more.
DollyPath* MakeL(bool looped = false, bool smooth = false) {
  auto* path = GameObject::Create("Track")->AddComponent<DollyPath>();
  path->waypoints = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  path->looped = looped;
  path->smooth = smooth;
  return path;
}

TEST_F(VcamTest, PathPositionsInEachUnit) {
  DollyPath* open = MakeL();
  DollyPath* loop = MakeL(true);
  struct Case {
    DollyPath* path;
    float position;
    PathUnits units;
    Vector3 expected;
  };
  // In path units the whole part is the waypoint index and the fraction the way along the next
  // segment. The other units have to agree: 1.5 is distance 15 of 20 and normalized 0.75. The loop
  // has three segments, so 3.5 wraps to 0.5.
  const Case cases[] = {
      {open, 0.5f, PathUnits::PathUnits, {0, 0, 5}},
      {open, 1.5f, PathUnits::PathUnits, {5, 0, 10}},
      {open, 0.75f, PathUnits::Normalized, {5, 0, 10}},
      {open, 15, PathUnits::Distance, {5, 0, 10}},
      {open, 7, PathUnits::PathUnits, {10, 0, 10}},  // clamped at the end
      {open, -1, PathUnits::Normalized, {0, 0, 0}},
      {loop, 2.5f, PathUnits::PathUnits, {5, 0, 5}},  // on the closing segment
      {loop, 3.5f, PathUnits::PathUnits, {0, 0, 5}},  // wraps round
      {loop, 20 + 10 * std::sqrt(2.0f) / 2, PathUnits::Distance, {5, 0, 5}},
  };
  for (const Case& c : cases) ExpectNear(c.path->EvaluatePosition(c.position, c.units), c.expected);
  EXPECT_NEAR(open->PathLength(), 20, 1e-3f);
  EXPECT_NEAR(open->FromPathUnits(1.5f, PathUnits::Distance), 15, 1e-3f);
  EXPECT_NEAR(open->FromPathUnits(1.5f, PathUnits::Normalized), 0.75f, 1e-6f);

  open->transform().setPosition({100, 0, 0});  // waypoints are in the track's space
  ExpectNear(open->EvaluatePosition(1), {100, 0, 10});
}

TEST_F(VcamTest, SmoothPathPassesThroughItsWaypointsAndRoundsTheCorner) {
  DollyPath* smooth = MakeL(false, true);
  // Smoothing may change the curve between waypoints, but whole path units must still land on
  // them.
  for (int i = 0; i < 3; ++i) ExpectNear(smooth->EvaluatePosition(static_cast<float>(i)), smooth->waypoints[i]);
  Vector3 between = smooth->EvaluatePosition(1.5f);
  EXPECT_GT(between.z, 10.1f);  // bulges outwards past the straight segment
  EXPECT_GT(smooth->PathLength(), 20);
}

TEST_F(VcamTest, DollyCameraFollowsThePathPositionWrittenEveryStep) {
  // The start camera of a level: on a track, stepped from 1 down to 0.1 by 0.1
  // every 0.15 s while looking at the guard, then handing over to the play camera.
  DollyPath* track = MakeL();
  Transform& guard = GameObject::Create("Guard")->transform();
  guard.setPosition({5, 0, 0});
  VirtualCamera* start = MakeVcam("Start");
  auto* dolly = start->gameObject().AddComponent<TrackedDolly>();
  dolly->path = track;
  dolly->pathPosition = 1;
  start->gameObject().AddComponent<Composer>()->damping = 0;
  start->lookAt = &guard;
  VirtualCamera* play = MakeVcam("Play", {0, 3, -4});
  // Both cameras have the same priority and this one was made last, so it would be live if left
  // active.
  play->gameObject().SetActive(false);

  struct Slider : Behaviour {
    Ref<TrackedDolly> dolly;
    Ref<VirtualCamera> start, play;
    Routine Slide() {
      // Nine steps of 0.1 take the position from 1 to about 0.1, with a wait of 0.15 s after each:
      // some 1.35 s or 81 frames, within the 120 the loop below allows.
      while (dolly->pathPosition > 0.1f) {
        dolly->pathPosition += -0.1f;
        co_await WaitSeconds(0.15);
      }
      start->gameObject().SetActive(false);
      play->gameObject().SetActive(true);
    }
  };
  auto* slider = GameObject::Create("Rig")->AddComponent<Slider>();
  slider->dolly = dolly;
  slider->start = start;
  slider->play = play;
  Step();
  ExpectNear(CameraPosition(), {0, 0, 10});
  slider->StartCoroutine(slider->Slide());
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    // Once the start camera is off, the view is blending away from the track and no longer matches
    // the path, so the comparison has to stop.
    if (!start->gameObject().activeSelf()) break;
    ExpectNear(CameraPosition(), track->EvaluatePosition(dolly->pathPosition));
    ExpectNear(camera->transform().forward(), glm::normalize(guard.position() - CameraPosition()));
  }
  // Tells a finished slide from a loop that merely ran out of frames.
  EXPECT_FALSE(start->gameObject().activeSelf());
  EXPECT_NEAR(dolly->pathPosition, 0.1f, 1e-5f);
  EXPECT_EQ(brain->ActiveVirtualCamera(), play);
  EXPECT_TRUE(brain->IsBlending());
  Step(30);
  ExpectNear(CameraPosition(), {0, 3, -4});
}

}  // namespace
