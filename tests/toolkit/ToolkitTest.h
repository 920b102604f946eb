#pragma once
#include <cstdint>
#include <vector>

#include "support/EngineTest.h"
#include "toolkit/CoroutineTemplate.h"

// Toolkit tests run at 64 frames per second: 1/64 s is exact in binary, so
// summed frame times land exactly on the seconds the cases talk about.
class ToolkitTest : public EngineTest {
 protected:
  static constexpr float kDt = 1.0f / 64.0f;
  static constexpr int kFps = 64;

  struct Host : engine::Behaviour {};

  ToolkitTest() { driver().setDt(kDt); }

  static uint64_t Frame() { return engine::Time::frameCount(); }

  Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
};

// A value delivered by a routine and the frame it came in.
template <class T>
struct Delivery {
  uint64_t frame;
  T value;
};

template <class T>
struct Recorder {
  std::vector<Delivery<T>> values;
  std::vector<uint64_t> ends;  // frames of onEnd calls

  std::function<void(T)> Action() {
    return [this](T v) { values.push_back({engine::Time::frameCount(), v}); };
  }
  std::function<void()> OnEnd() {
    return [this] { ends.push_back(engine::Time::frameCount()); };
  }
  std::vector<uint64_t> FramesOf(const T& v) const {
    std::vector<uint64_t> frames;
    for (auto& d : values)
      if (d.value == v) frames.push_back(d.frame);
    return frames;
  }
};
