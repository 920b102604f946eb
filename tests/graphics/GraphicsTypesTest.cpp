/*
 * Loads components from JSON text through the type registry and checks that the authored values
 * reach the live objects. The fixture registers the graphics types first, each Load adds one
 * component to a game object, and problems are collected in errors instead of stopping the test.
 * Scene lighting is checked one stage further on, in the render settings it feeds.
 */
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueContext.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SceneLighting.h"
#include "support/AuthoredComponents.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class GraphicsTypesTest : public EngineTest, public AuthoredComponents {
 protected:
  // The base classes are built before this body runs, so the registry exists by now; the types
  // have to be in it before any test calls Load.
  GraphicsTypesTest() { RegisterGraphicsTypes(registry); }
};

TEST_F(GraphicsTypesTest, AuthoredRenderersLightsAndEffectsLoadByName) {
  GameObject* prop = GameObject::Create("crate");
  auto* filter = Load<MeshFilter>(*prop, R"({"type": "MeshFilter", "fields": {"mesh": "trafficcone"}})");
  auto* renderer = Load<MeshRenderer>(*prop, R"({"type": "MeshRenderer", "fields": {
      "material": {"color": [1, 0.5, 0, 1], "texture": "props/crate.png", "unlit": true},
      "castShadows": false, "enabled": false}})");
  auto* light = Load<Light>(*GameObject::Create("sun"), R"({"type": "Light", "fields": {"intensity": 1.5}})");
  auto* effect = Load<ParticleSystem>(*GameObject::Create("fx"), R"({"type": "ParticleSystem", "fields": {
      "burstCount": 30, "loop": false, "endColor": [1, 1, 0, 0]}})");
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  // These pointers are dereferenced below, so a failed load has to end the test here.
  ASSERT_TRUE(filter && renderer && light && effect);
  EXPECT_EQ(filter->GetMesh()->name, "trafficcone");
  EXPECT_EQ(renderer->material.color, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(renderer->material.texture, "props/crate.png");
  EXPECT_TRUE(renderer->material.unlit);
  EXPECT_FALSE(renderer->castShadows);
  // The authored "enabled" value is read back through the component's own accessor, unlike
  // castShadows, which is a plain field.
  EXPECT_FALSE(renderer->enabled());
  EXPECT_FLOAT_EQ(light->intensity, 1.5f);
  EXPECT_EQ(effect->burstCount, 30);
  EXPECT_FALSE(effect->loop);

  GameObject* lighting = GameObject::Create("lighting");
  lighting->SetActive(false);  // as a loader does: fields first, then the object wakes
  Load<SceneLighting>(*lighting, R"({"type": "SceneLighting", "fields": {"fog": false, "ambientIntensity": 0.3}})");
  lighting->SetActive(true);
  // The values are read from the current settings and not from the component, so this also shows
  // that waking the object applied them.
  EXPECT_FALSE(RenderSettings::Current().fog);
  EXPECT_FLOAT_EQ(RenderSettings::Current().ambientIntensity, 0.3f);

  Load<MeshFilter>(*GameObject::Create("bad"), R"({"type": "MeshFilter", "fields": {"mesh": 7}})");
  EXPECT_EQ(errors.size(), 1u) << "a mesh name must be text";
}

}  // namespace
