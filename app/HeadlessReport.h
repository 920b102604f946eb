#pragma once

namespace engine {
class World;
}

// Prints what happens in a headless run of the game: level starts and loads,
// the first touch, punches, hits on the VIP, the finish, level ends and the
// analytics lines, with their game time. A quiet report prints nothing: every
// session has one, so that all of them hold the same objects and play alike.
void ReportGameEvents(engine::World& world, bool print = true);

// Touches the centre of the screen in frame `frame` and lets go in the next,
// as a player starting the level would (for headless runs and screenshots).
void ScheduleTouch(engine::World& world, int frame);
