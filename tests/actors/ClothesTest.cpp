/*
 * Checks how characters are dressed, from a single garment list up to a whole street. The first
 * tests build bare characters with lists of known length, then examine which item is shown and
 * which indices a draw may give. The crowd test starts the real game under a fixed seed and
 * compares outfits between runs, and the last test follows one fan's clothes through a punch.
 * Outfits are compared as item indices, carried in RandomData.
 */
#include <set>
#include <string>
#include <vector>

#include "FanScenario.h"
#include "actors/RandomizeClothesController.h"
#include "app/GameStartup.h"
#include "engine/core/Random.h"
#include "engine/graphics/ClothingSelector.h"

using namespace engine;

namespace {

// A character whose garments are lists of plain item objects.
class ClothesTest : public EngineTest {
 protected:
  // Adds one more selector to the character, so a character carries one per garment. The items are
  // empty objects named after the garment and their index, such as Hair0, and become children of
  // the character.
  ClothingSelector* Selector(GameObject& character, const std::string& garment, int items) {
    auto* selector = character.AddComponent<ClothingSelector>();
    selector->garment = garment;
    for (int i = 0; i < items; ++i) {
      GameObject* item = GameObject::Create(garment + std::to_string(i));
      item->transform().SetParent(&character.transform(), false);
      selector->items.push_back(item);
    }
    return selector;
  }
  // An empty slot counts as not shown, so the result has one entry per slot, whatever the slot
  // holds.
  std::vector<bool> Shown(const ClothingSelector& selector) {
    std::vector<bool> shown;
    for (const Ref<GameObject>& item : selector.items) shown.push_back(item && item->activeSelf());
    return shown;
  }
  // Hair and shirt of the given sizes; jacket, trousers and skirt only when given a size.
  RandomizeClothesController* Character(int hair, int shirt, int jacket = 0, int pant = 0, int skirt = 0) {
    GameObject* character = GameObject::Create("Character");
    auto* clothes = character->AddComponent<RandomizeClothesController>();
    clothes->hair = Selector(*character, "Hair", hair);
    clothes->shirt = Selector(*character, "Shirt", shirt);
    // A size of 0 leaves the reference unset, which is how the tests make a character without that
    // garment.
    if (jacket) clothes->jacket = Selector(*character, "Jacket", jacket);
    if (pant) clothes->pant = Selector(*character, "Pant", pant);
    if (skirt) clothes->skirt = Selector(*character, "Skirt", skirt);
    return clothes;
  }
};

TEST_F(ClothesTest, ASelectorShowsTheItemAtItsIndexAndHidesTheRest) {
  GameObject* character = GameObject::Create("Character");
  ClothingSelector* selector = Selector(*character, "Hair", 4);
  selector->items[1] = nullptr;  // "nothing" in the list
  struct Case {
    int index;
    std::vector<bool> shown;
  };
  // The cases run on one selector, one after another. Index 1 is the empty slot, while 4 and -1
  // lie outside the four slots; all three hide everything. Index 3 comes last to show that the
  // selector still works after a bad index.
  for (const Case& c : {Case{2, {false, false, true, false}}, Case{0, {true, false, false, false}},
                        Case{1, {false, false, false, false}}, Case{4, {false, false, false, false}},
                        Case{-1, {false, false, false, false}}, Case{3, {false, false, false, true}}}) {
    SCOPED_TRACE(c.index);
    selector->index = c.index;
    selector->Refresh();
    EXPECT_EQ(Shown(*selector), c.shown);
  }
}

TEST_F(ClothesTest, DrawsNeverPickTheLastItemAndShortListsAlwaysGiveZero) {
  // The sizes are hair 5, shirt 2, jacket 1, trousers 3 and skirt 4. A list of n items gives 0 to
  // n - 2, so hair gives 0 to 3, trousers 0 or 1, and skirt 0 to 2.
  RandomizeClothesController* clothes = Character(5, 2, 1, 3, 4);
  std::set<int> hair, pant;
  // Many draws are needed because the sets below must contain every allowed index, not merely stay
  // in range.
  for (int i = 0; i < 200; ++i) {
    RandomData drawn = clothes->Randomize();
    hair.insert(drawn.Hair);
    pant.insert(drawn.Pant);
    EXPECT_EQ(drawn.Shirt, 0) << "2 items";
    EXPECT_EQ(drawn.Jacket, 0) << "1 item";
    EXPECT_GE(drawn.Skirt, 0);
    EXPECT_LE(drawn.Skirt, 2);
    // Randomize does more than return a record: the drawn hair is already visible.
    EXPECT_TRUE(clothes->hair->items[static_cast<size_t>(drawn.Hair)]->activeSelf()) << "applied";
  }
  EXPECT_EQ(hair, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(pant, (std::set<int>{0, 1}));
}

TEST_F(ClothesTest, AbsentGarmentsRecordOneAndAreIgnoredWhenAppliedAgain) {
  // Only hair and shirt exist here; the other three garments have no selector.
  RandomizeClothesController* plain = Character(3, 3);
  RandomData drawn = plain->Randomize();
  EXPECT_EQ(drawn.Jacket, 1);
  EXPECT_EQ(drawn.Pant, 1);
  EXPECT_EQ(drawn.Skirt, 1);
  // The zeros for the absent garments must be passed over without touching their unset references.
  plain->SetRandom(RandomData(1, 0, 0, 0, 0));
  EXPECT_EQ(plain->hair->index, 1);
  EXPECT_EQ(Shown(*plain->hair), (std::vector<bool>{false, true, false}));

  // A record made on another character applies the same indices; one past a list hides all of it.
  RandomizeClothesController* full = Character(4, 4, 3, 3, 3);
  full->SetRandom(RandomData(2, 1, 3, 0, 2));
  // Copies hair 2 and shirt 3 onto lists of three. Hair 2 is the last item and shows, while shirt
  // 3 is stored as it is, not clamped, and so shows nothing.
  plain->SetRandom(full->Current());
  EXPECT_EQ(plain->hair->index, 2);
  EXPECT_EQ(plain->shirt->index, 3);
  EXPECT_EQ(Shown(*plain->shirt), (std::vector<bool>{false, false, false})) << "index 3 of 3 items";
  EXPECT_EQ(Shown(*plain->hair), (std::vector<bool>{false, false, true}));
}

// The shirt and trousers an onlooker or a fan wears, by item index, and whether each index shows.
std::vector<int> Outfits() {
  std::vector<int> outfits;
  // Objects that are inactive, or sit under an inactive parent, are left out.
  for (GameObject* go : World::Current().objects())
    if (go && go->activeInHierarchy())
      if (auto* clothes = go->GetComponent<RandomizeClothesController>()) {
        RandomData d = clothes->Current();
        // Appends five numbers per character to one flat list, a layout the crowd test relies on
        // when it counts and splits the result.
        outfits.insert(outfits.end(), {d.Hair, d.Jacket, d.Shirt, d.Pant, d.Skirt});
      }
  return outfits;
}

class CrowdClothesTest : public EngineTest {};

// The street's crowd is dressed through the seeded random source: one seed, one crowd.
TEST_F(CrowdClothesTest, ASeedReproducesTheStreetsCrowdAndTheCrowdIsVaried) {
  auto crowd = [&](uint64_t seed) {
    // The seed is set before the game starts, so that the draws made while the street is built
    // come from it.
    Random::InitState(seed);
    EXPECT_NE(StartGame(world(), SourceDir() / "content"), nullptr);
    driver().StepUntil([] { return LevelController::IsRunning(); }, 180);
    // Fans are dressed on their first frame, so one more step follows the start of the level.
    Step();
    return Outfits();
  };
  std::vector<int> first = crowd(11);
  // Five numbers per character, so more than 100 entries means more than 20 dressed characters.
  ASSERT_GT(first.size(), 5u * 20) << "onlookers and fans are dressed";
  // Every run needs a fresh world, or characters left from the last one would be counted too.
  RestartWorld();
  EXPECT_EQ(crowd(11), first);
  RestartWorld();
  EXPECT_NE(crowd(12), first);
  std::set<std::vector<int>> looks;
  // Cuts the flat list back into outfits of five; the set keeps one copy of each different look.
  for (size_t i = 0; i + 5 <= first.size(); i += 5) looks.insert({first.begin() + i, first.begin() + i + 5});
  EXPECT_GT(looks.size(), 10u) << "a varied crowd";
}

// A punched fan's ragdoll wears what the fan ran in.
TEST_F(FanScenario, APunchedFanKeepsItsClothes) {
  ASSERT_TRUE(LoadLevel());
  FanController* fan = SpawnFan({0, 0.5f, 6});
  Step(2);
  // Copied by value before the punch, because currentVaiant is read again afterwards to get the
  // ragdoll.
  RandomData worn = fan->currentVaiant->GetComponent<RandomizeClothesController>()->Current();
  EXPECT_GE(worn.Hair, 0) << "dressed on its first frame";
  GameObject* hitter = GameObject::Create("Hitter");
  hitter->transform().setPosition({0, 0.5f, 5});
  fan->SetIsUsedByPlayer(true);
  fan->OnPunch(&hitter->transform());
  Step(2);
  RandomData ragdoll = fan->currentVaiant->GetComponent<RandomizeClothesController>()->Current();
  // Lists all five garments, so a failure prints both outfits in full.
  EXPECT_EQ(std::vector<int>({ragdoll.Hair, ragdoll.Jacket, ragdoll.Shirt, ragdoll.Pant, ragdoll.Skirt}),
            std::vector<int>({worn.Hair, worn.Jacket, worn.Shirt, worn.Pant, worn.Skirt}));
}

}  // namespace
