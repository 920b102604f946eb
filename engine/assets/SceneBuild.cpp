/*
 * Drives a HierarchyReader through a scene load in slices, collecting errors and, on success, the
 * roots in one result that Finish moves out.
 */
#include "engine/assets/SceneBuild.h"

#include <limits>
#include <utility>

namespace engine {

SceneBuild::SceneBuild(ContentLibrary& library, const Json* document, std::shared_ptr<const void> keep,
                       const std::string& file, Scene& scene, ContentErrors errors)
    : keep_(std::move(keep)), reader_(library, file, result_.errors, scene) {
  result_.errors = std::move(errors);
  // With no document or with earlier errors the reader never begins, so Step answers true at once
  // and Finish returns ok unset.
  reading_ = document && result_.errors.empty() && reader_.BeginScene(*document);
}

bool SceneBuild::Step(size_t& work) { return !reading_ || reader_.BuildSome(work); }

void SceneBuild::StepAll() {
  size_t all = std::numeric_limits<size_t>::max();
  Step(all);
}

HierarchyLoad SceneBuild::Finish() {
  if (reading_ && reader_.FinishScene()) {
    result_.ok = true;
    for (GameObject* root : reader_.roots()) result_.roots.emplace_back(root);
    result_.rootActive = reader_.rootActive();
    result_.sources = reader_.TakeSources();
  }
  reading_ = false;
  return std::move(result_);
}

}  // namespace engine
