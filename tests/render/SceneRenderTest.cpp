/*
 * Draws small scenes off screen and checks single pixels of the image read back, covering
 * clearing, lighting, shadows, instancing, culling, textures, render targets, particles and debug
 * lines. SetUp gives every test the same camera and sun, and the tests then place meshes, call
 * Frame and look up the pixel where a world point projects. Shaded colours are compared by ratio
 * or brightness, while unlit colours and the sky are held to tight tolerances. Where a test
 * changes the scene, it must call Frame again, because an image keeps what was drawn when it was
 * taken.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugDraw.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderSettings.h"

using namespace engine;

namespace {

// Red at 0.4 leaves headroom for the additive glow in the particle test, which looks for more than
// 0.7 in that channel.
const Color kSky{0.4f, 0.6f, 0.9f, 1};

class SceneRenderTest : public RenderTest {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it is checked here
  // before the world is touched. Fog is turned off because it would tint distant pixels and upset
  // the colour comparisons.
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    world().Service<RenderSettings>().fog = false;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kSky;
    cam->transform().setPosition({0, 4, -8});
    cam->transform().LookAt(Vector3(0, 0.5f, 0));
    GameObject* sun = GameObject::Create("Sun");
    light = sun->AddComponent<Light>();
    // The light travels down, towards +x and slightly away from the camera. Scaled to length 1
    // (divided by about 1.59), it meets an upward face with a cosine of about 0.75 and a face
    // turned to -z with about 0.19, which is the gap the cube test measures.
    sun->transform().setRotation(math::LookRotation(glm::normalize(Vector3(1, -1.2f, 0.3f))));
  }

  // Returns the renderer so that a test can later change its material or reach its object. The
  // mesh name also becomes the object's name.
  MeshRenderer* Add(const char* mesh, const Vector3& position, const Color& color, Vector3 scale = Vector3(1)) {
    GameObject* go = GameObject::Create(mesh);
    go->AddComponent<MeshFilter>(mesh);
    auto* r = go->AddComponent<MeshRenderer>(color);
    go->transform().setPosition(position);
    go->transform().setLocalScale(scale);
    return r;
  }

  // Uses the camera as it stands now, so read an image before moving the camera that drew it. The
  // point must lie in front of the camera and inside the picture. Nothing checks what covers it:
  // asking for a cube's centre reads the face in front of that centre.
  Color At(const Texture2D& image, const Vector3& world) const {
    Vector3 s = camera->WorldToScreenPoint(world);
    return image.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  Camera* camera = nullptr;
  Light* light = nullptr;
};

TEST_F(SceneRenderTest, ClearsToTheCameraColourAndShadesALitCube) {
  Add("plane", {0, 0, 0}, {0.6f, 0.6f, 0.6f, 1});
  Add("cube", {0, 0.5f, 0}, {0.9f, 0.15f, 0.1f, 1});
  Texture2D image = Frame();
  Keep(image, "scene-cube");

  // Rows count upwards, as in WorldToScreenPoint, so this is the top left corner, above the
  // ground.
  Color corner = image.GetPixel(2, kHeight - 3);
  EXPECT_TRUE(Near(corner, kSky, 0.02f)) << Describe(corner);
  Color cube = At(image, {0, 0.5f, 0});
  EXPECT_GT(cube.r, 0.35f) << Describe(cube);
  // The cube's own red is 6 times its green and 9 times its blue. Asking for 2.5 times leaves room
  // for shading while still proving the hue.
  EXPECT_GT(cube.r, cube.g * 2.5f) << Describe(cube);
  EXPECT_GT(cube.r, cube.b * 2.5f) << Describe(cube);
  // The top face, turned to the light, is brighter than the front one, which it grazes.
  Color top = At(image, {0, 1, 0.1f}), front = At(image, {0, 0.4f, -0.5f});
  EXPECT_GT(Luma(top), Luma(front) + 0.05f) << Describe(top) << " vs " << Describe(front);
}

TEST_F(SceneRenderTest, AnObjectCastsAShadowOnTheGround) {
  Add("plane", {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, Vector3(3));
  light->transform().setRotation(math::LookRotation(glm::normalize(Vector3(1, -1, 0))));
  // A cube of side 1 centred at height 2 covers heights 1.5 to 2.5, so under this light its shadow
  // spans x from 1 to 3. The sample at x = 2 falls in the middle, and the one at x = -3 is well
  // clear.
  Add("cube", {0, 2, 0}, {1, 1, 1, 1});
  camera->transform().setPosition({0, 9, -9});
  camera->transform().LookAt(Vector3(1, 0, 0));
  Texture2D image = Frame();
  Keep(image, "scene-shadow");
  // Light falls at 45 degrees along +x: the cube at height 2 shadows the ground about 2 to its right.
  Color inShadow = At(image, {2, 0, 0}), inLight = At(image, {-3, 0, 0});
  EXPECT_LT(Luma(inShadow), Luma(inLight) * 0.8f) << Describe(inShadow) << " vs " << Describe(inLight);

  // The same two points must now match, which shows that the difference above came from the shadow
  // and not from where they lie on the plane.
  light->shadows = false;
  Texture2D unshadowed = Frame();
  EXPECT_NEAR(Luma(At(unshadowed, {2, 0, 0})), Luma(At(unshadowed, {-3, 0, 0})), 0.03f);
}

TEST_F(SceneRenderTest, ObjectsSharingAMeshAndMaterialAreDrawnTogether) {
  Add("plane", {0, 0, 0}, {0.6f, 0.6f, 0.6f, 1});
  // Integer division makes the rows: i = 13 gives column 5, row 1, so x = 1.5 and z = 1. The
  // colour is the same within a group, since a different material would need its own draw.
  for (int i = 0; i < 40; ++i) Add("sphere", {(i % 8) - 3.5f, 0.5f, (i / 8) * 1.0f}, {0.2f, 0.8f, 0.2f, 1});
  for (int i = 0; i < 10; ++i) Add("cube", {(i % 5) - 2.0f, 1.5f, (i / 5) * 1.0f}, {0.9f, 0.9f, 0.2f, 1});
  Frame();
  const RenderStats& s = renderer().stats();
  // 1 plane + 40 spheres + 10 cubes. The counters describe the last frame, so they are read after
  // Frame.
  EXPECT_EQ(s.renderers, 51);
  EXPECT_EQ(s.drawCalls, 3) << "one instanced draw per mesh: plane, spheres, cubes";
}

// There is no ground here, so a hidden cube leaves plain sky at its centre. The cases share one
// cube and run in order, so every show step must bring it back into view for the next case.
TEST_F(SceneRenderTest, HiddenRenderersAndInactiveObjectsAreNotDrawn) {
  MeshRenderer* cube = Add("cube", {0, 0.5f, 0}, {0.9f, 0.15f, 0.1f, 1});
  Color center = At(Frame(), {0, 0.5f, 0});
  ASSERT_FALSE(Near(center, kSky, 0.05f));

  struct Case {
    const char* what;
    std::function<void()> hide, show;
  };
  const Case cases[] = {
      {"renderer disabled", [&] { cube->setEnabled(false); }, [&] { cube->setEnabled(true); }},
      {"object inactive", [&] { cube->gameObject().SetActive(false); }, [&] { cube->gameObject().SetActive(true); }},
      {"layer culled",
       [&] {
         cube->gameObject().layer = 5;
         // Clears bit 5 alone, so the other layers stay visible. The show step leaves the cube on
         // layer 5 and sets the mask to -1, which has every bit set.
         camera->cullingMask = ~(1 << 5);
       },
       [&] { camera->cullingMask = -1; }},
      {"behind the camera",
       [&] {
         // The camera stands at z = -8 and looks towards +z, so z = -12 is behind it.
         cube->transform().setPosition({0, 4, -12});
       },
       [&] {
         cube->transform().setPosition({0, 0.5f, 0});
       }},
  };
  for (const Case& c : cases) {
    c.hide();
    EXPECT_TRUE(Near(At(Frame(), {0, 0.5f, 0}), kSky, 0.02f)) << c.what;
    c.show();
    EXPECT_FALSE(Near(At(Frame(), {0, 0.5f, 0}), kSky, 0.05f)) << c.what << ", shown again";
  }
}

TEST_F(SceneRenderTest, UnlitAndTexturedMaterials) {
  // Scaled to 3, the quad spans x from -1.5 to 1.5. The sample at x = -0.8 is about 0.23 of the
  // way across and falls in the first texel; x = 0.8 is at about 0.77, in the second.
  MeshRenderer* quad = Add("quad", {0, 1, 0}, {1, 1, 1, 1}, Vector3(3));
  camera->transform().setPosition({0, 1, -4});
  camera->transform().LookAt(Vector3(0, 1, 0));
  // Left half red, right half blue, point-sampled.
  auto texture = std::make_shared<Texture2D>(2, 1);
  texture->SetPixel(0, 0, {1, 0, 0, 1});
  texture->SetPixel(1, 0, {0, 0, 1, 1});
  texture->filterMode = FilterMode::Point;
  texture->Apply();
  quad->material.mainTexture = texture;
  // Without lighting the texel colours reach the screen unchanged, which the 0.02 tolerance relies
  // on.
  quad->material.unlit = true;
  Texture2D image = Frame();
  Keep(image, "scene-textured");
  EXPECT_TRUE(Near(At(image, {-0.8f, 1, 0}), {1, 0, 0, 1}, 0.02f)) << Describe(At(image, {-0.8f, 1, 0}));
  EXPECT_TRUE(Near(At(image, {0.8f, 1, 0}), {0, 0, 1, 1}, 0.02f)) << Describe(At(image, {0.8f, 1, 0}));

  // Edited pixels show after Apply.
  texture->SetPixel(0, 0, {0, 1, 0, 1});
  texture->Apply();
  EXPECT_TRUE(Near(At(Frame(), {-0.8f, 1, 0}), {0, 1, 0, 1}, 0.02f));
}

TEST_F(SceneRenderTest, WithoutACameraTheScreenIsDarkAndNothingFails) {
  Add("cube", {0, 0.5f, 0}, {1, 0, 0, 1});
  camera->setEnabled(false);
  // Starts capturing before the frame, so errors logged while drawing without a camera are
  // counted.
  LogCapture log;
  Texture2D image = Frame();
  EXPECT_LT(Luma(image.GetPixel(kWidth / 2, kHeight / 2)), 0.15f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SceneRenderTest, ACameraWithATargetDrawsIntoItsTexture) {
  Add("cube", {0, 0.5f, 0}, {0.9f, 0.15f, 0.1f, 1});
  GameObject* go = GameObject::Create("Mini camera");
  auto* mini = go->AddComponent<Camera>();
  mini->backgroundColor = {0, 1, 0, 1};
  mini->targetTexture = std::make_shared<RenderTexture>(32, 32);
  // Placed 3 in front of the cube's centre, on its level. The cube fills the middle of the target
  // but leaves the corner pixel at the green background.
  go->transform().setPosition({0, 0.5f, -3});
  Frame();
  const Texture2D& target = mini->targetTexture->colorBuffer();
  EXPECT_TRUE(Near(target.GetPixel(0, 31), {0, 1, 0, 1}, 0.02f)) << Describe(target.GetPixel(0, 31));
  Color middle = target.GetPixel(16, 16);
  EXPECT_GT(middle.r, middle.g) << Describe(middle);
}

TEST_F(SceneRenderTest, ParticlesGlowOverTheScene) {
  GameObject* go = GameObject::Create("Sparks");
  // The system is set up while its object is inactive, so that the burst goes off with these
  // settings once the object is activated.
  go->SetActive(false);
  auto* sparks = go->AddComponent<ParticleSystem>();
  sparks->rateOverTime = 0;
  sparks->burstCount = 200;
  sparks->startSpeed = 0.2f;
  sparks->coneAngle = 180;
  sparks->lifetime = 5;
  sparks->startSize = 0.5f;
  sparks->additive = true;
  sparks->startColor = sparks->endColor = {1, 0.8f, 0.2f, 1};
  go->transform().setPosition({0, 1, 0});
  go->SetActive(true);
  Texture2D image = Frame();
  Keep(image, "scene-particles");
  Color glow = At(image, {0, 1, 0});
  EXPECT_GT(glow.r, kSky.r + 0.3f) << Describe(glow);
  // The particles would live for 5 s, so a clear sky in the next frame shows that Stop(true)
  // removes those already in flight.
  sparks->Stop(true);
  EXPECT_TRUE(Near(At(Frame(), {0, 1, 0}), kSky, 0.02f));
}

TEST_F(SceneRenderTest, DebugLinesShowForTheirDuration) {
  // A one-pixel line: look for it in a small neighbourhood of where it projects.
  auto redNear = [&](const Texture2D& image, const Vector3& point) {
    Vector3 s = camera->WorldToScreenPoint(point);
    // Searches 5 by 5 pixels, because cutting the projected position to whole pixels can miss so
    // thin a line.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        Color c = image.GetPixel(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
        if (c.r > 0.8f && c.g < 0.3f && c.b < 0.3f) return true;
      }
    return false;
  };
  DebugDraw::Line({-3, 1, 0}, {3, 1, 0}, {1, 0, 0, 1}, 0, false);
  Texture2D image = Frame();
  EXPECT_TRUE(redNear(image, {1.5f, 1, 0}));
  EXPECT_TRUE(redNear(image, {-1.5f, 1, 0}));
  EXPECT_FALSE(redNear(Frame(), {1.5f, 1, 0})) << "a line without a duration lasts one frame";
}

}  // namespace
