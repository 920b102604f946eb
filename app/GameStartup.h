#pragma once
#include <filesystem>

namespace engine {
class Scene;
class World;
}  // namespace engine

// What the game needs before its first frame: every type registered, the
// content root set, and the main scene (build index 0) loaded. Null, with the
// errors in the log, when the main scene cannot be loaded.
engine::Scene* StartGame(engine::World& world, const std::filesystem::path& contentRoot);
