#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/HierarchyReader.h"

namespace engine {

class Scene;

// A scene file built into a scene over several calls, so that a large level can spread
// over frames: each Step makes about `objects` more objects (inactive, so nothing wakes);
// Finish reads their fields and hands the load over, refused as a whole on any error.
class SceneBuild {
 public:
  // `document` (kept alive by `keep`, when given) is read into `scene`; errors found
  // before the build (a missing file, say) come in `errors` and make it refused at once.
  SceneBuild(ContentLibrary& library, const Json* document, std::shared_ptr<const void> keep, const std::string& file,
             Scene& scene, ContentErrors errors);
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  // True once every object of the file is made (or the file was refused).
  bool Step(size_t objects);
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
