#pragma once
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Who plays a run and what of it is kept: the reference bot, recordings, replays.
struct PlayOptions {
  bool autoplay = false;
  std::string record;  // file the run's inputs go to
  std::string replay;  // file of inputs to play back (headless)
  int levels = 0;      // stop once this many levels have ended; 0: no such limit
  int level = 0;       // 1-based level to start on; 0: the saved one
};

// Command-line options of the game executable.
struct AppOptions {
  bool headless = false;
  int frames = 0;  // 0: run until the window closes (headless: a default length)
  uint64_t seed = 0x5EED;
  std::string dataDir;
  float dt = 1.0f / 60.0f;
  int width = 540;  // window size, from --size WxH
  int height = 960;
  std::string screenshot;  // PNG of the last frame
  std::string contentDir;  // empty: the installed content folder
  bool qaConsole = false;
  int tapAt = -1;                    // frame of a scripted touch at the screen centre; -1: none
  int winAt = -1;                    // frame at which the level is won by script; -1: never
  std::vector<std::string> presses;  // "ButtonName@frame": buttons pressed by script
  PlayOptions play;
};

// "540x960" into its two numbers; false for anything else.
inline bool ParseSize(const std::string& text, int& width, int& height) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  try {
    size_t usedW = 0, usedH = 0;
    int w = std::stoi(text.substr(0, x), &usedW), h = std::stoi(text.substr(x + 1), &usedH);
    if (usedW != x || usedH != text.size() - x - 1 || w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A number from `lowest` to `highest`, of T's kind (a whole number for an integer type,
// a finite one for a floating type). Text that is no number is called so, not out of range.
template <class T>
CLI::Validator NumberIn(T lowest, T highest) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        T value{};
        const char* end = text.data() + text.size();
        const char* stop = text.data();
        bool outOfRange = false, number = false;
        if constexpr (std::is_floating_point_v<T>) {
          // strtod, not from_chars: the browser build's C++ library has no floating from_chars.
          // The game runs in the "C" locale, so the decimal point is '.'.
          char* parsedEnd = nullptr;
          errno = 0;
          value = static_cast<T>(std::strtod(text.c_str(), &parsedEnd));
          stop = parsedEnd;
          outOfRange = errno == ERANGE;
          number = !text.empty() && stop == end && std::isfinite(value) &&
                   !std::isspace(static_cast<unsigned char>(text[0]));
        } else {
          auto [at, error] = std::from_chars(text.data(), end, value);
          stop = at;
          outOfRange = error == std::errc::result_out_of_range;
          number = !text.empty() && stop == end && error != std::errc::invalid_argument;
        }
        if (!number && !outOfRange)
          return fmt::format("expected {} from {} to {}, got '{}'",
                             std::is_integral_v<T> ? "a whole number" : "a number", lowest, highest, text);
        if (outOfRange || value < lowest || value > highest)
          return fmt::format("{} is out of range: expected {} to {}", text, lowest, highest);
        return "";
      },
      fmt::format("{}..{}", lowest, highest));
}
inline CLI::Validator WholeNumber(uint64_t lowest, uint64_t highest) { return NumberIn(lowest, highest); }
inline CLI::Validator FiniteNumber(double lowest, double highest) { return NumberIn(lowest, highest); }

inline void AddAppOptions(CLI::App& cli, AppOptions& o) {
  cli.add_flag("--headless", o.headless, "Run without a window");
  cli.add_option("--frames", o.frames, "Stop after this many frames")->check(WholeNumber(0, 1'000'000'000));
  cli.add_option("--seed", o.seed, "Seed of the random source")->check(WholeNumber(0, UINT64_MAX));
  cli.add_option("--data-dir", o.dataDir, "Where preferences, saves and analytics go");
  cli.add_option("--dt", o.dt, "Fixed frame time in seconds when headless or taking a screenshot")
      ->check(FiniteNumber(0.0001, 1.0));
  cli.add_option_function<std::string>(
      "--size",
      [&o](const std::string& text) {
        if (!ParseSize(text, o.width, o.height))
          throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, e.g. 540x960, each 64 to 8192");
      },
      "Window size in pixels, WIDTHxHEIGHT (default 540x960)");
  cli.add_option("--content", o.contentDir, "The content folder to play (default: the game's own)");
  cli.add_flag("--qa", o.qaConsole, "Show the QA console, which jumps to a typed level");
  cli.add_option("--tap-at", o.tapAt, "Touch the screen centre at this frame (headless runs default to 60)")
      ->check(WholeNumber(0, 1'000'000'000));
  cli.add_option("--win-at", o.winAt, "Win the level at this frame (for screenshots of the win screen)")
      ->check(WholeNumber(0, 1'000'000'000));
  cli.add_option("--press", o.presses,
                 "Press the button of the object NAME at frame N, as NAME@N (repeatable; e.g. SettingsButton@40)");
  cli.add_option("--screenshot", o.screenshot,
                 "Render frame --frames (default 30) to this PNG and exit; works without a display");
}

inline void AddPlayOptions(CLI::App& cli, PlayOptions& o) {
  cli.add_flag("--autoplay", o.autoplay, "The reference bot plays, steering the guard with the stick");
  cli.add_option("--record", o.record, "Write the run's inputs (seed, step, touches, stick) to this file");
  cli.add_option("--replay", o.replay, "Play a recorded run back headless and check it ends the same");
  cli.add_option("--levels", o.levels, "Stop once this many levels have ended")->check(CLI::NonNegativeNumber);
  cli.add_option("--level", o.level, "Start on this level (1 is the first)")->check(CLI::Range(1, 100000));
}

// $XDG_DATA_HOME/crowdguard, or ~/.local/share/crowdguard.
inline std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "crowdguard";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/crowdguard";
  return std::filesystem::current_path() / "crowdguard-data";
}
