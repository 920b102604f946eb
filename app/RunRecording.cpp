/*
 * Keeps a run's inputs as JSON and moves them between a file and a world. While a run is recorded,
 * one hook collects the frame's events and a later one adds the stick and stores the frame if it
 * holds anything new. On replay, BeforeFrame queues the stored events and AfterFrame compares the
 * stick with the recorded one. Both replay steps share the index next_, which moves on in
 * AfterFrame alone, so they have to be called in pairs around each step.
 */
#include "app/RunRecording.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/StateHash.h"
#include "engine/core/Engine.h"
#include "engine/ui/Joystick.h"
#include "game/GameC.h"

using namespace engine;
using nlohmann::json;

namespace {

// Load refuses any other number, so a change to the JSON layout that old files do not fit needs a
// new one here.
constexpr int kFormat = 1;
// Indexed by the value of InputEvent::Kind, so the order has to follow that enum, and the 6 in
// EventFromJson has to follow the length.
const char* const kKinds[] = {"down", "up", "move", "keydown", "keyup", "text"};

// Writes just the fields the kind uses; EventFromJson fills the others with defaults.
json EventToJson(const InputEvent& e) {
  json j = {{"kind", kKinds[static_cast<int>(e.kind)]}};
  using K = InputEvent::Kind;
  if (e.kind == K::PointerDown || e.kind == K::PointerUp || e.kind == K::PointerMove) {
    j["id"] = e.pointerId;
    j["at"] = {e.position.x, e.position.y};
  } else if (e.kind == K::Text) {
    j["text"] = e.text;
  } else {
    j["key"] = static_cast<int>(e.key);
  }
  return j;
}

InputEvent EventFromJson(const json& j) {
  InputEvent e{InputEvent::Kind::PointerMove, 0, {}, Key::Unknown, {}};
  std::string kind = j.at("kind").get<std::string>();
  int k = 0;
  while (k < 6 && kind != kKinds[k]) ++k;
  // Exceptions thrown here are caught in Load and become its error text.
  if (k == 6) throw std::runtime_error("unknown input kind \"" + kind + "\"");
  e.kind = static_cast<InputEvent::Kind>(k);
  if (j.contains("at")) e.position = {j["at"].at(0).get<float>(), j["at"].at(1).get<float>()};
  e.pointerId = j.value("id", 0);
  e.text = j.value("text", std::string());
  int key = j.value("key", 0);
  // Checked before the cast so that a damaged file cannot yield a value outside the enum. Events
  // without a key pass with 0.
  if (key < 0 || key >= static_cast<int>(Key::Count)) throw std::runtime_error("key out of range");
  e.key = static_cast<Key>(key);
  return e;
}

}  // namespace

Vector2 CurrentStick() {
  GameC* game = GameC::Instance.Get();
  Joystick* stick = game ? game->Stick.Get() : nullptr;
  return stick ? stick->Direction() : Vector2(0, 0);
}

bool RunRecording::Save(const std::filesystem::path& file, std::string* error) const {
  json frames = json::array();
  for (const Frame& f : inputs) {
    json events = json::array();
    for (const InputEvent& e : f.events) events.push_back(EventToJson(e));
    frames.push_back({{"frame", f.frame}, {"events", events}, {"stick", {f.stick.x, f.stick.y}}});
  }
  json doc = {{"format", kFormat},
              {"seed", seed},
              {"dt", dt},
              {"width", width},
              {"height", height},
              {"startLevel", startLevel},
              {"frames", this->frames},
              {"finalHash", HashText(finalHash)},
              {"inputs", frames}};
  std::ofstream out(file);
  out << doc.dump(1) << "\n";
  // Also catches a file that did not open, since writing to a failed stream does nothing.
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::optional<RunRecording> RunRecording::Load(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<RunRecording> {
    if (error) *error = file.string() + ": " + why;
    return std::nullopt;
  };
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  try {
    json doc = json::parse(in);
    if (doc.at("format").get<int>() != kFormat) return fail("not a recording of this game's format");
    RunRecording r;
    r.seed = doc.at("seed").get<uint64_t>();
    r.dt = doc.at("dt").get<float>();
    if (!(r.dt >= 0.0001f && r.dt <= 1.0f)) return fail("frame time out of range");
    r.width = doc.at("width").get<int>();
    r.height = doc.at("height").get<int>();
    if (r.width < 64 || r.height < 64 || r.width > 8192 || r.height > 8192) return fail("screen size out of range");
    r.startLevel = doc.at("startLevel").get<int>();
    if (r.startLevel < 0) return fail("negative start level");
    r.frames = doc.at("frames").get<uint64_t>();
    if (!ParseHash(doc.at("finalHash").get<std::string>(), r.finalHash)) return fail("final hash is not 16 hex digits");
    uint64_t previous = 0;
    for (const json& f : doc.at("inputs")) {
      Frame frame;
      frame.frame = f.at("frame").get<uint64_t>();
      // Frames have to rise strictly from 1: 5, 9, 9 fails at the third. The replayer walks the
      // list with a single index, so an entry whose frame has already passed would hold back all
      // those after it.
      if (frame.frame <= previous || frame.frame > r.frames) return fail("input frames out of order or past the end");
      previous = frame.frame;
      for (const json& e : f.at("events")) frame.events.push_back(EventFromJson(e));
      frame.stick = {f.at("stick").at(0).get<float>(), f.at("stick").at(1).get<float>()};
      r.inputs.push_back(std::move(frame));
    }
    return r;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

RunRecorder::RunRecorder(World& world, RunRecording& into) : world_(world), into_(into) {
  inputHook_ = world.AddHook(FrameHook::InputRecording, [this] {
    const auto& events = Input::FrameEvents();
    pending_.assign(events.begin(), events.end());
  });
  // The stick after the frame's updates, as the guard read it.
  stickHook_ = world.AddHook(FrameHook::StickRecording, [this] {
    Vector2 stick = CurrentStick();
    // With the stick at rest for frames 1 to 10 and pushed at 11, the one entry stored is for
    // frame 11.
    if (!pending_.empty() || stick != lastStick_)
      into_.inputs.push_back({Time::frameCount(), std::move(pending_), stick});
    // The move above may leave the vector in any valid state, so it is emptied explicitly.
    pending_.clear();
    lastStick_ = stick;
    // Kept up to date for callers that do not set the frame count themselves.
    into_.frames = Time::frameCount();
  });
}

RunRecorder::~RunRecorder() {
  // The hooks hold a pointer to this recorder, so they have to go with it, and the world has to
  // outlive it.
  world_.RemoveHook(inputHook_);
  world_.RemoveHook(stickHook_);
}

void RunReplayer::BeforeFrame() {
  // The clock still shows the last finished frame: before the first step it reads 0, and the entry
  // due is frame 1.
  uint64_t frame = world_.clock().frameCount + 1;
  if (next_ < from_.inputs.size() && from_.inputs[next_].frame == frame)
    for (const InputEvent& e : from_.inputs[next_].events) world_.QueueInput(e);
}

void RunReplayer::AfterFrame() {
  uint64_t frame = world_.clock().frameCount;
  // Between stored frames expected_ keeps its value, because a left-out frame means the stick had
  // not moved.
  if (next_ < from_.inputs.size() && from_.inputs[next_].frame == frame) expected_ = from_.inputs[next_++].stick;
  // Just the first difference is kept. 0 can stand for none because this runs after a step, when
  // the count is at least 1.
  if (divergedAt_ == 0 && CurrentStick() != expected_) divergedAt_ = frame;
}

bool RunReplayer::Done() const { return world_.clock().frameCount >= from_.frames; }
