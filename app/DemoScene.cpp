/*
 * Builds a street scene entirely from code: camera and sun first, then the ground, figures and
 * props, a turning coin, a confetti emitter, and last the screen interface. Solid objects go
 * through one helper that pairs a mesh with a colour and a placement, interface elements through
 * another that pins a box to one point of its parent. No pointer to the objects is kept after the
 * build, and the coin's spinner is the one per-frame behaviour defined here.
 */
#include "app/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The mesh name doubles as the object's name, so several props share one name. The object is
// returned for callers that add more to it, as the coin does.
GameObject* Prop(const char* mesh, const Vector3& position, const Color& color, const Vector3& scale = Vector3(1),
                 float yaw = 0) {
  GameObject* go = GameObject::Create(mesh);
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>(color);
  go->transform().setPosition(position);
  go->transform().setLocalScale(scale);
  go->transform().setEulerAngles({0, yaw, 0});
  return go;
}

// Turns slowly so that the shading and shadows are seen moving.
class Spinner : public Behaviour {
 public:
  // Scaled by the frame time, so the speed does not depend on the frame rate: 40 takes 9 s for a
  // full turn.
  float degreesPerSecond = 40;
  void Update() override { transform().Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }
};

// One point serves as both anchors and as the pivot, so the box does not stretch with its parent
// and the size is taken as given. Anchor {0.5, 1} with position {0, -90} puts the top edge 90
// units below the parent's top.
GameObject* UiElement(Transform& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 position) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent, false);
  RectTransform& rt = EnsureRectTransform(*go);
  rt.setAnchorMin(anchor);
  rt.setAnchorMax(anchor);
  rt.setPivot(anchor);
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(position);
  return go;
}

Text* Label(Transform& parent, const char* text, Vector2 anchor, Vector2 size, Vector2 position, float fontSize,
            bool bold) {
  auto* label = UiElement(parent, text, anchor, size, position)->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->bold = bold;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

void BuildInterface() {
  Transform& canvas = GameObject::Create("Canvas")->AddComponent<Canvas>()->transform();
  // The two labels are offset from the banner's centre: the title's box covers -45 to 105 and the
  // subtitle's -105 to -25, both inside the banner's -125 to 125.
  auto* banner = UiElement(canvas, "Banner", {0.5f, 1}, {1080, 250}, {0, -90})->AddComponent<Image>();
  banner->color = {0.08f, 0.1f, 0.16f, 0.55f};
  Text* title = Label(banner->transform(), "CROWDGUARD", {0.5f, 0.5f}, {1000, 150}, {0, 30}, 110, true);
  title->color = {1, 0.86f, 0.3f, 1};
  Label(banner->transform(), "Protect the VIP from the crowd", {0.5f, 0.5f}, {1000, 80}, {0, -65}, 48, false);

  auto* hint = UiElement(canvas, "Hint", {0.5f, 0}, {700, 120}, {0, 160})->AddComponent<Image>();
  hint->color = {1, 1, 1, 0.85f};
  Text* tap = Label(hint->transform(), "TAP TO START", {0.5f, 0.5f}, {700, 120}, {0, 0}, 64, true);
  tap->color = {0.1f, 0.12f, 0.2f, 1};

  auto* bar = UiElement(canvas, "Health", {0, 1}, {420, 40}, {60, -380})->AddComponent<Image>();
  bar->color = {0, 0, 0, 0.35f};
  // The fill is as large as the bar behind it, so the bar's dark colour shows wherever the fill
  // stops. The 0.7 is a fixed sample value.
  auto* fill = UiElement(bar->transform(), "Fill", {0, 0.5f}, {420, 40}, {0, 0})->AddComponent<Image>();
  fill->color = {0.35f, 0.9f, 0.4f, 1};
  fill->type = Image::Type::Filled;
  fill->fillAmount = 0.7f;
}

}  // namespace

void BuildDemoScene(World& world) {
  (void)world;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->backgroundColor = {0.56f, 0.77f, 0.95f, 1};
  // The position comes before LookAt, which needs it to work out the direction: 14 forward and 8.5
  // down, about 31 degrees below level.
  cam->transform().setPosition({0, 8.5f, -9});
  cam->transform().LookAt(Vector3(0, 0, 5));

  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->transform().setEulerAngles({50, -35, 0});

  Prop("plane", {0, 0, 10}, {0.55f, 0.72f, 0.45f, 1}, {4, 1, 4});
  // With a cube of unit size the road's top is at 0.02 and the stripes' at 0.035, so the two
  // surfaces never coincide and flicker.
  Prop("cube", {0, 0.01f, 10}, {0.42f, 0.43f, 0.47f, 1}, {6, 0.02f, 40});
  for (int i = 0; i < 10; ++i)
    Prop("cube", {0, 0.025f, -8.0f + i * 4.0f}, {0.95f, 0.95f, 0.9f, 1}, {0.25f, 0.02f, 1.6f});
  // Each pavement is 2.4 wide around 4.2, so it runs from 3.0, the edge of the 6 wide road, out to
  // 5.4.
  for (float x : {-4.2f, 4.2f}) Prop("cube", {x, 0.08f, 10}, {0.78f, 0.76f, 0.72f, 1}, {2.4f, 0.16f, 40});

  Prop("character", {0, 0, 1}, {0.95f, 0.95f, 0.97f, 1});                             // the VIP
  Prop("character", {-1.4f, 0, 0.2f}, {0.12f, 0.13f, 0.16f, 1}, Vector3(1.08f), 20);  // the guard
  const Color fans[] = {
      {0.95f, 0.35f, 0.3f, 1}, {0.3f, 0.55f, 0.95f, 1}, {0.98f, 0.75f, 0.2f, 1}, {0.6f, 0.4f, 0.85f, 1}};
  // Even fans stand on the left and odd ones on the right, 2.5 apart in z. Their height of 0.16 is
  // the top of the pavement.
  for (int i = 0; i < 4; ++i)
    Prop("character", {i % 2 ? 3.2f : -3.4f, 0.16f, 4.5f + i * 2.5f}, fans[i], Vector3(1), i % 2 ? -110.0f : 110.0f);

  for (int i = 0; i < 3; ++i) Prop("trafficcone", {2.2f, 0, 3 + i * 1.2f}, {1.0f, 0.45f, 0.1f, 1});
  Prop("cube", {-2.3f, 0.4f, 7}, {0.72f, 0.52f, 0.32f, 1}, Vector3(0.8f), 15);
  Prop("cube", {-2.2f, 0.4f, 8.1f}, {0.72f, 0.52f, 0.32f, 1}, Vector3(0.8f), -10);
  // The third crate rests on the other two: they reach up to 0.8, and 1.15 less half of 0.7 is
  // 0.8.
  Prop("cube", {-2.25f, 1.15f, 7.6f}, {0.72f, 0.52f, 0.32f, 1}, Vector3(0.7f), 40);
  Prop("sphere", {2.4f, 0.5f, 8}, {0.25f, 0.75f, 0.85f, 1});
  Prop("cylinder", {-2.6f, 0.6f, 11}, {0.35f, 0.4f, 0.45f, 1}, {0.5f, 0.6f, 0.5f});
  Prop("capsule", {2.6f, 0.9f, 12}, {0.85f, 0.3f, 0.5f, 1}, Vector3(0.45f));

  Prop("arch", {0, 0, 15}, {0.95f, 0.3f, 0.25f, 1});
  Prop("car", {0.4f, 0, 18}, {0.12f, 0.12f, 0.14f, 1});

  GameObject* coin = Prop("coin", {-1, 1.4f, 4}, {1.0f, 0.78f, 0.15f, 1}, Vector3(0.6f));
  coin->GetComponent<MeshRenderer>()->material.emission = {0.25f, 0.18f, 0, 1};
  coin->AddComponent<Spinner>()->degreesPerSecond = 120;

  GameObject* confetti = GameObject::Create("Confetti");
  confetti->transform().setPosition({0, 4.5f, 15});
  auto* p = confetti->AddComponent<ParticleSystem>();
  // At 60 particles a second living 2.2 s each, about 132 are in the air at once.
  p->rateOverTime = 60;
  p->lifetime = 2.2f;
  p->startSpeed = 4;
  p->coneAngle = 60;
  p->gravityModifier = 0.35f;
  p->startSize = 0.22f;
  p->sizeAtEnd = 0.6f;
  p->startColor = {1, 0.85f, 0.3f, 1};
  p->endColor = {1, 0.4f, 0.6f, 0};

  BuildInterface();
}
