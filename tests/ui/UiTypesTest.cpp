/*
 * Loads canvases and widgets from JSON by type name, as content does, and checks the resulting
 * fields and screen rectangle. The fixture registers the interface types in the registry that
 * Load() works with, and problems collect in errors, which a test inspects after loading.
 */
#include "UiTest.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "support/AuthoredComponents.h"

using namespace engine;

namespace {

class UiTypesTest : public UiTest, public AuthoredComponents {
 protected:
  UiTypesTest() { RegisterUiTypes(registry); }
};

TEST_F(UiTypesTest, AuthoredInterfaceLoadsByNameAndLaysOut) {
  world().SetScreenSize(540, 960);
  auto* root = GameObject::Create("canvas");
  // Load() returns a more general pointer, so the cast relies on the "type" name in the JSON
  // matching the class named here.
  auto* canvas = static_cast<Canvas*>(
      Load(*root, Json::parse(R"({"type": "Canvas", "fields": {"sortingOrder": 3, "screenMatchMode": "Expand"}})")));
  auto* bar = GameObject::Create("health");
  // Fields first, the transform and the parent last: the authored layout must survive.
  Load(*bar, Json::parse(R"({"type": "RectTransform", "fields": {
      "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
      "sizeDelta": [-100, 60], "anchoredPosition": [0, -40]}})"));
  // The outer "type" selects the component, while the one among the fields sets Image::type, the
  // way the picture is drawn.
  auto* image = static_cast<Image*>(Load(*bar, Json::parse(R"({"type": "Image", "fields": {
      "color": [1, 0, 0, 1], "raycastTarget": false,
      "sprite": {"name": "bar", "texture": "ui/bar.png", "rect": [0, 0, 64, 16]},
      "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.75}})")));
  auto* label = static_cast<Text*>(Load(*bar, Json::parse(R"({"type": "Text", "fields": {
      "text": "HP", "fontSize": 48, "alignment": "MiddleRight", "bold": true}})")));
  // A decoy position: layout must replace it with the authored anchors once the frame runs.
  bar->transform().setLocalPosition({5, 5, 0});
  bar->transform().SetParent(&root->transform(), true);
  // Stops here on a failed load, before the checks below. The message is built just on failure, so
  // front() isn't called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  Step();

  EXPECT_EQ(canvas->sortingOrder, 3);
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
  EXPECT_EQ(image->sprite.texture, "ui/bar.png");
  EXPECT_EQ(image->sprite.rect, Vector4(0, 0, 64, 16));
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_EQ(label->alignment, TextAnchor::MiddleRight);
  EXPECT_EQ(label->text, "HP");
  // Half the reference size on screen: 50 units of margin each side, 40 down from the top.
  EXPECT_EQ(image->rectTransform().screenRect(), (Rect{25, 960 - 20 - 30, 490, 30}));
}

// Two bad fields give two errors, so the first doesn't stop the load. The component is still
// created and both fields keep their defaults, Simple and 1.
TEST_F(UiTypesTest, BadValuesAreReportedNotApplied) {
  auto* go = GameObject::Create("x");
  auto* image = static_cast<Image*>(
      Load(*go, Json::parse(R"({"type": "Image", "fields": {"type": "Sliced", "fillAmount": "full"}})")));
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(image->type, Image::Type::Simple);
  EXPECT_FLOAT_EQ(image->fillAmount, 1);
  EXPECT_FALSE(registry.Create("Graphic"));  // only concrete widgets are made
  EXPECT_FALSE(registry.Create("Selectable"));
}

}  // namespace
