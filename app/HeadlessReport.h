#pragma once
#include <string>

namespace engine {
class World;
}

// Prints what happens in a headless run of the game: level starts and loads,
// the first touch, punches, hits on the VIP, the finish, level ends and the
// analytics lines, with their game time. A quiet report prints nothing: every
// session has one, so that all of them hold the same objects and play alike.
void ReportGameEvents(engine::World& world, bool print = true);

// Presses the button on the object named `name` in frame `frame` (for
// screenshots of a panel opened by a press). Logs when there is none.
void SchedulePress(engine::World& world, const std::string& name, int frame);

// Ends the level as won in frame `frame`.
void ScheduleWin(engine::World& world, int frame);

// Touches the centre of the screen in frame `frame` and lets go in the next,
// as a player starting the level would (for headless runs and screenshots).
void ScheduleTouch(engine::World& world, int frame);
