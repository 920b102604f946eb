#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/HierarchyReader.h"

namespace engine {

class Scene;

// A scene file built into a scene over several calls, so that a large level can spread
// over frames: each Step does about `work` more of it (objects made, inactive so that nothing
// wakes, then their fields read, a unit each); Finish hands the load over, refused as a whole
// on any error.
class SceneBuild {
 public:
  // `document` (kept alive by `keep`, when given) is read into `scene`; errors found
  // before the build (a missing file, say) come in `errors` and make it refused at once.
  SceneBuild(ContentLibrary& library, const Json* document, std::shared_ptr<const void> keep, const std::string& file,
             Scene& scene, ContentErrors errors);
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  // True once every object of the file is made and its fields read (or the file was refused);
  // what it does is taken from `work`.
  bool Step(size_t& work);
  // Every object left, at once.
  void StepAll();
  // Once: the load, its roots still inactive.
  HierarchyLoad Finish();

 private:
  std::shared_ptr<const void> keep_;
  HierarchyLoad result_;
  HierarchyReader reader_;
  bool reading_;
};

}  // namespace engine
