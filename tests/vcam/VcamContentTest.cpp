/*
 * Loads a whole camera rig from scene text and checks that one frame is enough to place the
 * camera. Objects refer to others by id, and the fixture's own brain picks up the loaded virtual
 * camera.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/vcam/VcamTypes.h"
#include "vcam/VcamRig.h"

using namespace engine;

namespace {

TEST_F(VcamTest, ADollyRigAuthoredInContent) {
  // Being static, the registry stays alive after the test body returns, while the library it was
  // handed to may still exist.
  static TypeRegistry registry;
  RegisterVcamTypes(registry);
  auto& library = world().Service<ContentLibrary>();
  library.SetRegistry(registry);
  const char* text = R"({"objects": [
    {"id": "track", "name": "Track", "components": [
      {"type": "DollyPath", "fields": {"waypoints": [[0, 2, 0], [0, 2, 10]], "smooth": true}}]},
    {"id": "target", "name": "Target", "transform": {"position": [0, 0, 20]}},
    {"name": "StartCamera", "components": [
      {"type": "VirtualCamera", "fields": {"priority": 20, "lookAt": {"ref": "target"}, "lens": {"fieldOfView": 35}}},
      {"type": "TrackedDolly", "fields": {"path": {"ref": "track"}, "pathPosition": 0.5,
                                          "positionUnits": "Normalized"}},
      {"type": "Composer", "fields": {"damping": 0}}]},
    {"name": "Brain", "components": [{"type": "CameraBrain", "fields": {"defaultBlend": {"style": "Cut", "time": 0}}}]}
  ]})";
  Scene& scene = world().CreateScene("rig");
  HierarchyLoad load = library.LoadSceneText(text, "rig.json", scene);
  // Reports the load errors first, since the assertion below ends the test.
  for (const auto& e : load.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(load.ok);
  Step();
  // Roots follow the order of "objects" in the text, so inserting an object there shifts these
  // indices.
  auto* vcam = load.roots[2]->GetComponent<VirtualCamera>();
  EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
  // Half way along the track from z = 0 to 10 is (0, 2, 5), and the target at (0, 0, 20) lies (0,
  // -2, 15) from there.
  EXPECT_LT(glm::length(CameraPosition() - Vector3(0, 2, 5)), 1e-4f);
  EXPECT_LT(glm::length(camera->transform().forward() - glm::normalize(Vector3(0, -2, 15))), 1e-4f);
  EXPECT_EQ(camera->fieldOfView, 35);
  EXPECT_EQ(load.roots[3]->GetComponent<CameraBrain>()->defaultBlend.style, BlendStyle::Cut);
}

}  // namespace
