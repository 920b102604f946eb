/*
 * Builds and tears down the world around each test and gives every fixture its own numbered data
 * directory under one temporary root, which lasts until the process exits.
 */
#include "support/EngineTest.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ =
      fs::temp_directory_path() / ("crowdguard-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids recur, so an earlier run may have left a directory of this name.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing out of the destructor.
  fs::remove_all(path_, ec);
}

static TempDir& TestDataRoot() {
  static TempDir root;
  return root;
}

EngineTest::EngineTest() {
  static int n = 0;
  dataDir_ = TestDataRoot().path() / std::to_string(n++);
  fs::create_directories(dataDir_);
  RestartWorld();
}

EngineTest::~EngineTest() {
  driver_.reset();
  world_.reset();
}

void EngineTest::RestartWorld() {
  // The driver refers to the world, so it goes first.
  driver_.reset();
  world_.reset();
  engine::WorldOptions options;
  options.dataDir = dataDir_;
  world_ = std::make_unique<engine::World>(options);
  driver_ = std::make_unique<engine::HeadlessDriver>(*world_);
}

fs::path SourceDir() {
  if (const char* dir = std::getenv("CROWDGUARD_SOURCE_DIR"); dir && *dir) return dir;
  return CROWDGUARD_SOURCE_TREE;
}
