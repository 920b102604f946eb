#pragma once

namespace engine {
class World;
}

// Prints what happens in a headless run of the game: level starts and loads,
// the first touch, level ends, and the analytics lines, with their game time.
void ReportGameEvents(engine::World& world);
