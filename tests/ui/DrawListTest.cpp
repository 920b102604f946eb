/*
 * Checks which graphics a canvas registry lists for drawing, in what order, and with what alpha
 * and filled area. The order tests change canvases, siblings or active states and compare the
 * names from a new Rebuild after each change, where a later name is drawn over an earlier one. The
 * alpha and fill tests read their results from the image itself and do not use the list.
 */
#include "UiTest.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class DrawListTest : public UiTest {
 protected:
  // Rebuilds the list on each call, so a test sees its latest change without stepping a frame.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const UiDrawItem& item : CanvasRegistry::Current().Rebuild()) names.push_back(item.graphic->gameObject().name);
    return names;
  }
};

TEST_F(DrawListTest, CanvasesBySortingOrderThenHierarchyWithLaterSiblingsOnTop) {
  Canvas* hud = MakeCanvas(1, "hud");
  // Made after the hud but with a lower order, so its backdrop must still come first.
  Canvas* back = MakeCanvas(0, "back");
  Image* a = MakeImage(hud->gameObject(), "a", {10, 10});
  MakeImage(a->gameObject(), "a.child", {10, 10});
  Image* b = MakeImage(hud->gameObject(), "b", {10, 10});
  MakeImage(back->gameObject(), "backdrop", {10, 10});
  GameObject::Create("label")->transform().SetParent(&b->transform(), false);
  b->transform().Find("label")->gameObject().AddComponent<Text>();
  // Within a canvas a parent comes before its children, and its whole subtree before the next
  // sibling: a, a.child, then b and its label.
  EXPECT_EQ(Names(), (std::vector<std::string>{"backdrop", "a", "a.child", "b", "label"}));

  b->transform().SetSiblingIndex(0);
  // Deactivating the object also takes a.child out, unlike disabling a component.
  a->gameObject().SetActive(false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"backdrop", "b", "label"}));

  back->sortingOrder = 2;
  // Disabling b's image drops just that graphic; its child label is still drawn.
  b->setEnabled(false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"label", "backdrop"}));

  hud->setEnabled(false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"backdrop"}));
}

TEST_F(DrawListTest, EqualOrdersDrawInEnableOrderAndTheListFollowsEveryChange) {
  Canvas* first = MakeCanvas(0, "first");
  Canvas* second = MakeCanvas(0, "second");
  MakeImage(first->gameObject(), "1", {10, 10});
  MakeImage(second->gameObject(), "2", {10, 10});
  using List = std::vector<std::string>;
  EXPECT_EQ(Names(), (List{"1", "2"}));
  EXPECT_EQ(Names(), (List{"1", "2"})) << "nothing changed";
  first->setEnabled(false);
  first->setEnabled(true);  // enabled again: now the later of two equals
  EXPECT_EQ(Names(), (List{"2", "1"}));
  second->sortingOrder = 1;
  EXPECT_EQ(Names(), (List{"1", "2"}));
  // Going back to an equal order restores the order of enabling, in which first is the later one
  // since it was switched off and on.
  second->sortingOrder = 0;
  EXPECT_EQ(Names(), (List{"2", "1"}));
  second->gameObject().SetActive(false);
  EXPECT_EQ(Names(), (List{"1"}));
  // Reactivating the object counts as enabling its canvas anew, so second moves behind first in
  // the list.
  second->gameObject().SetActive(true);
  EXPECT_EQ(Names(), (List{"1", "2"}));
  Destroy(&first->gameObject());
  // The destroyed canvas is checked for after a frame has run.
  Step();
  EXPECT_EQ(Names(), (List{"2"}));
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownUntilAGroupIgnoresItsParents) {
  struct Case {
    const char* what;
    float outer, inner;
    bool innerIgnoresParents;
    bool outerEnabled;
    float expected;
  };
  const Case cases[] = {
      {"both apply", 0.5f, 0.4f, false, true, 0.2f},
      {"inner ignores the outer", 0.5f, 0.4f, true, true, 0.4f},
      {"a disabled group counts for nothing", 0.5f, 0.4f, false, false, 0.4f},
      {"alpha is clamped", 2.0f, 0.4f, false, true, 0.4f},
  };
  Canvas* canvas = MakeCanvas();
  Image* panel = MakeImage(canvas->gameObject(), "panel", {10, 10});
  Image* icon = MakeImage(panel->gameObject(), "icon", {10, 10});
  icon->color = {1, 1, 1, 0.5f};
  auto* outer = panel->gameObject().AddComponent<CanvasGroup>();
  auto* inner = icon->gameObject().AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    outer->alpha = c.outer;
    outer->setEnabled(c.outerEnabled);
    inner->alpha = c.inner;
    inner->ignoreParentGroups = c.innerIgnoresParents;
    EXPECT_FLOAT_EQ(icon->groupAlpha(), c.expected) << c.what;
    // The icon's own alpha of 0.5 multiplies the group result: 0.5 * 0.2 = 0.1 when both groups
    // apply.
    EXPECT_FLOAT_EQ(icon->drawColor().a, 0.5f * c.expected) << c.what;
  }
}

TEST_F(DrawListTest, FilledImagesShowTheirShareFromTheOrigin) {
  struct Case {
    Image::FillMethod method{};
    int origin = 0;
    float amount = 0;
    Rect shown;
  };
  const Rect full{0, 0, 200, 100};
  // Origin 1 fills from the far side: a quarter of 200 is 50, so the part starts at 200 - 50 =
  // 150. Amounts are held to 0..1, so 1.7 shows the whole and -1 a width of 0. A radial fill
  // reports the full rectangle whatever its amount.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 100}},
      {Image::FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 100}},
      {Image::FillMethod::Vertical, 0, 0.5f, {0, 0, 200, 50}},
      {Image::FillMethod::Vertical, 1, 0.5f, {0, 50, 200, 50}},
      {Image::FillMethod::Horizontal, 0, 1.7f, {0, 0, 200, 100}},
      {Image::FillMethod::Horizontal, 0, -1, {0, 0, 0, 100}},
      {Image::FillMethod::Radial360, 0, 0.3f, full},
  };
  Canvas* canvas = MakeCanvas();
  Image* bar = MakeImage(canvas->gameObject(), "bar", {200, 100});
  bar->type = Image::Type::Filled;
  for (const Case& c : cases) {
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->fillAmount = c.amount;
    EXPECT_EQ(bar->FilledPart(full), c.shown) << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
  }
  // Outside the Filled type the amount has no effect.
  bar->type = Image::Type::Simple;
  bar->fillAmount = 0.2f;
  EXPECT_EQ(bar->FilledPart(full), full);
}

}  // namespace
