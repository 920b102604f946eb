#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// Command-line options of the game executable.
struct AppOptions {
  bool headless = false;
  int frames = 0;  // 0: run until the window closes (headless: a default length)
  uint64_t seed = 0x5EED;
  std::string dataDir;
  float dt = 1.0f / 60.0f;
};

inline void AddAppOptions(CLI::App& cli, AppOptions& o) {
  cli.add_flag("--headless", o.headless, "Run without a window");
  cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", o.seed, "Seed of the random source");
  cli.add_option("--data-dir", o.dataDir, "Where preferences, saves and analytics go");
  cli.add_option("--dt", o.dt, "Fixed frame time in seconds when headless")->check(CLI::Range(0.0001f, 1.0f));
}

// $XDG_DATA_HOME/crowdguard, or ~/.local/share/crowdguard.
inline std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "crowdguard";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/crowdguard";
  return std::filesystem::current_path() / "crowdguard-data";
}
