#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"

// A fresh world per test, driven headless at 60 frames per second, with its
// own data directory under the system temp folder.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::World& world() { return *world_; }
  engine::HeadlessDriver& driver() { return *driver_; }
  void Step(int frames = 1) { driver_->Step(frames); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Ends the current world (as the app does at exit) and starts a new one on the same data.
  void RestartWorld();

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

// A fresh, empty temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Root of the source tree (content files live under it).
std::filesystem::path SourceDir();
