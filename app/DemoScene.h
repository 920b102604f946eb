#pragma once

namespace engine {
class World;
}

// A small scene built in code that the window shows until the game's main
// scene takes over: a street with a few lit props, figures, the car and the
// finish gate, confetti and a title label. Replace the call in crowdguard.cpp.
void BuildDemoScene(engine::World& world);
