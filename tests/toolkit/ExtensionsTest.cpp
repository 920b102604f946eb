/*
 * Checks the toolkit's extension helpers by calling them directly and comparing exact results, or
 * counts within a tolerance where chance is involved. The text and value tests need no engine
 * world, while the random fixture reseeds the shared generator before each test so that its counts
 * repeat from run to run. The scene, image and line fixtures build on ToolkitTest and read results
 * back from live objects, pixels or the scene's list of debug lines. State outside a single object
 * matters here: the active render target must be null again after image work, and the current
 * camera is cleared when a line test ends.
 */
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "ToolkitTest.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsScene.h"
#include "toolkit/Extensions.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Minutes and seconds are shown even for zero, while hours and days appear only when there is
// something to show. The largest part is not padded, and hours stay unpadded behind days, so 1
// day, 2 h, 3 min, 4 s reads 1:2:03:04. Negative spans divide towards zero and each part keeps its
// own sign: -65 s is -1 min and -5 s, giving -1:-05. For -3725 s the -1 hour is left out, which
// leaves -2:-05.
TEST(ExtensionsTextTest, FormatedDateTimeShowsTheLargestComponentFirst) {
  struct Case {
    std::chrono::seconds span;
    const char* spliter;
    const char* text;
  };
  const Case cases[] = {
      {0s, ":", "0:00"},       {59s, ":", "0:59"},
      {65s, ":", "1:05"},      {3600s, ":", "1:00:00"},
      {3725s, ":", "1:02:05"}, {24h + 2h + 3min + 4s, ":", "1:2:03:04"},
      {125s, ".", "2.05"},     {-65s, ":", "-1:-05"},
      {-3725s, ":", "-2:-05"}, {48h, " - ", "2 - 0 - 00 - 00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Extensions::FormatedDateTime(c.span, c.spliter), c.text) << c.span.count() << " s";
  // The call without a separator uses a colon. 65999 ms is cut to 65 s, where rounding would give
  // 66 s and 1:06.
  EXPECT_EQ(Extensions::FormatedDateTime(std::chrono::milliseconds(65999)), "1:05") << "partial seconds are dropped";
}

// Only a space starts a new word: the letter after a hyphen or a tab keeps its case. Letters that
// are already capitals are not lowered, so this is not a full title-case conversion.
TEST(ExtensionsTextTest, UppercaseWordsRaisesOnlyTheFirstLetterAndLettersAfterASpace) {
  const std::pair<const char*, const char*> cases[] = {
      {"hello big world", "Hello Big World"},
      {"a-b c", "A-b C"},
      {"", ""},
      {"tab\tseparated", "Tab\tseparated"},
      {"  two spaces", "  Two Spaces"},
      {"1st place", "1st Place"},
      {"ALREADY Up", "ALREADY Up"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(Extensions::UppercaseWords(in), out) << in;
}

// The game runs in the "C" locale: letters beyond ASCII must be raised all the same.
TEST(ExtensionsTextTest, UppercaseWordsRaisesCyrillicGreekAndAccentedLatinWithoutTheLocale) {
  // These letters take more than one byte in UTF-8, so raising them means decoding whole
  // characters instead of changing single bytes. The sharp s has no single-letter counterpart in
  // the simple case mapping and stays as it is, even at the start of a word.
  const std::pair<const char*, const char*> cases[] = {
      {"привет большой мир", "Привет Большой Мир"},
      {"ёжик и щука", "Ёжик И Щука"},
      {"élan à ñandú über", "Élan À Ñandú Über"},
      {"łódź ćma ŷ", "Łódź Ćma Ŷ"},
      {"ωμέγα άλφα", "Ωμέγα Άλφα"},
      {"їжак-ґава", "Їжак-ґава"},
      {"straße ßtart", "Straße ßtart"},
      {"\xff\xfe"
       "bad é",
       "\xff\xfe"
       "bad É"},  // broken bytes pass through; the next word still rises
  };
  for (auto [in, out] : cases) EXPECT_EQ(Extensions::UppercaseWords(in), out) << in;
}

// The last two digits decide the form. Endings 11 to 14 take the third form; otherwise a last
// digit of 1 takes the first, 2 to 4 the second, and the rest the third. So 21 and 1001 take the
// first, 104 the second, and 111 the third because it ends in 11. The sign does not count: -21 is
// treated like 21.
TEST(ExtensionsTextTest, DeclOfNumPicksTheSlavicPluralForm) {
  const std::map<int, const char*> forms = {
      {0, "5"},  {1, "1"},  {2, "2"},  {3, "2"},  {4, "2"},  {5, "5"},   {11, "5"},  {12, "5"},   {14, "5"},
      {19, "5"}, {20, "5"}, {21, "1"}, {22, "2"}, {25, "5"}, {104, "2"}, {111, "5"}, {1001, "1"}, {-21, "1"},
  };
  // The format {1} prints the word alone, so the comparison sees only the chosen form and not the
  // number.
  for (auto [number, form] : forms) EXPECT_EQ(Extensions::DeclOfNum(number, "1", "2", "5", "{1}"), form) << number;
  // Without a format the result is the number, a space and the word.
  EXPECT_EQ(Extensions::DeclOfNum(21, "монета", "монеты", "монет"), "21 монета");
  // {0} stands for the number and {1} for the word, and a placeholder that occurs twice is filled
  // in both times.
  EXPECT_EQ(Extensions::DeclOfNum(3, "coin", "coins", "coins!", "{1}: {0} ({0})"), "coins: 3 (3)");
  EXPECT_EQ(Extensions::DeclOfNum(3, "a", "b", "c", "{2} {"), "{2} {") << "other braces stay as they are";
}

TEST(ExtensionsTextTest, PrintAndRemove) {
  EXPECT_EQ(Extensions::Print(std::vector<int>{1, 2, 3}), "[ 1, 2, 3 ]");
  // The opening and closing brackets each bring their own space, so an empty list prints two
  // spaces between them.
  EXPECT_EQ(Extensions::Print(std::vector<int>{}), "[  ]");
  // An empty optional or a null pointer prints as no text but keeps its place, so the separators
  // still show how many elements there were.
  EXPECT_EQ(Extensions::Print(std::vector<std::optional<std::string>>{"a", std::nullopt, "c"}), "[ a, , c ]");
  EXPECT_EQ(Extensions::Print(std::vector<const char*>{"x", nullptr}), "[ x,  ]");

  EXPECT_EQ(Extensions::Remove("hello world, world", "world"), "hello , world") << "only the first";
  EXPECT_EQ(Extensions::Remove("hello", "xyz"), "hello");
  // An empty search text is found at the start of any string, and removing its zero characters
  // changes nothing.
  EXPECT_EQ(Extensions::Remove("hello", ""), "hello");
}

TEST(ExtensionsValueTest, InSecondsCountsWholeSecondsSinceYearOne) {
  using namespace std::chrono;
  // The default time point is the start of 1970, which lies 719162 days after the first day of
  // year one: 719162 × 86400 = 62135596800.
  EXPECT_EQ(Extensions::InSeconds(system_clock::time_point{}), 62135596800);
  auto y2k = sys_days{year{2000} / January / 1};
  // 2000 begins 946684800 s after 1970, and 62135596800 + 946684800 = 63082281600.
  EXPECT_EQ(Extensions::InSeconds(y2k), 63082281600);
  EXPECT_EQ(Extensions::InSeconds(y2k + 1999ms), 63082281601) << "truncated";
}

TEST(ExtensionsValueTest, IntegerRoundingOfVectors) {
  // 2.5 and 3.5 lie halfway between integers and go to the even neighbour, 2 and 4. Rounding
  // halves away from zero would give 3 and 4.
  EXPECT_EQ(Extensions::RoundToInt(Vector2(2.5f, 3.5f)), Vector2Int(2, 4)) << "halves to even";
  EXPECT_EQ(Extensions::RoundToInt(Vector3(-2.5f, 0.5f, 1.6f)), Vector3Int(-2, 0, 2));
  // Floor goes down and not towards zero, so -0.5 becomes -1, where a plain integer cast would
  // give 0.
  EXPECT_EQ(Extensions::FloorToInt(Vector3(-0.5f, 1.9f, 2)), Vector3Int(-1, 1, 2));
  EXPECT_EQ(Extensions::CeilToInt(Vector2(-0.5f, 1.1f)), Vector2Int(0, 2));
  EXPECT_EQ(Extensions::Abs(Vector3(-1, 2, -3)), Vector3(1, 2, 3));
  EXPECT_EQ(Extensions::WithAlpha(Color{0.1f, 0.2f, 0.3f, 1}, 0.5f), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST(ExtensionsValueTest, PopulateFillsAnyArray) {
  std::vector<int> filled(4, 0);
  Extensions::Populate(filled, 3);
  EXPECT_EQ(filled, (std::vector<int>{3, 3, 3, 3}));
  float plain[3] = {1, 2, 3};
  Extensions::Populate(plain, 0.5f);
  // 0.5 and 1.5 are exact in binary floating point, so the sum can be compared without a
  // tolerance.
  EXPECT_EQ(plain[0] + plain[1] + plain[2], 1.5f);
}

class ExtensionsRandomTest : public ::testing::Test {
 protected:
  // The tolerances below hold for a given sequence of draws. With a fixed seed before each test, a
  // count cannot drift out of its range by chance from one run to the next.
  void SetUp() override { Random::InitState(12345); }
};

// The upper bound is exclusive, so with 2 left out the draws can give 0, 1, 3 and 4, each expected
// 10000 times out of 40000, give or take 1000. A method that moved an excluded draw to its
// neighbour would fail here, because that neighbour would collect about 16000.
TEST_F(ExtensionsRandomTest, RandomRangeWithoutSkipsTheExclusionEvenly) {
  // The sixth slot is there to count a wrongly returned upper bound instead of writing past the
  // array.
  std::array<int, 6> counts{};
  const int draws = 40000;
  for (int i = 0; i < draws; ++i) counts[static_cast<size_t>(Extensions::RandomRangeWithout(0, 5, 2))]++;
  EXPECT_EQ(counts[2], 0);
  EXPECT_EQ(counts[5], 0);
  for (size_t v : {0u, 1u, 3u, 4u}) EXPECT_NEAR(counts[v], draws / 4, draws / 40) << v;

  // An exclusion outside the range must not take a value away or skew the rest. 5 is the
  // interesting case, since it equals the exclusive upper bound. Each of the five values is
  // expected about 1000 times, so 800 leaves room for chance.
  for (int exclusion : {5, 9, -1}) {
    std::array<int, 6> plain{};
    for (int i = 0; i < 5000; ++i) plain[static_cast<size_t>(Extensions::RandomRangeWithout(0, 5, exclusion))]++;
    for (size_t v = 0; v < 5; ++v) EXPECT_GT(plain[v], 800) << "exclusion " << exclusion << " value " << v;
    EXPECT_EQ(plain[5], 0);
  }
  // With only one value in the range, the exclusion cannot be honoured and the excluded value
  // comes back. Callers that rely on getting a different value need at least two candidates.
  EXPECT_EQ(Extensions::RandomRangeWithout(0, 1, 0), 0) << "nothing else to give: stays in range";
  EXPECT_EQ(Extensions::RandomRangeWithout(3, 4, 3), 3);
}

TEST_F(ExtensionsRandomTest, ListDrawsAndTheirEmptyCases) {
  // An empty list gives index -1, which callers must check before using it as a subscript.
  EXPECT_EQ(Extensions::GetRandomIndex(std::vector<int>{}), -1);
  EXPECT_EQ(Extensions::GetRandomIndexWithout(std::vector<int>{}), -1);
  EXPECT_EQ(Extensions::GetRandomIndexWithout(std::vector<int>{}, 0), -1);
  // Drawing an element from an empty list gives the default value of the element type: an empty
  // string here, a null pointer below.
  EXPECT_EQ(Extensions::GetRandom(std::vector<std::string>{}), "");
  EXPECT_EQ(Extensions::GetRandom(std::vector<std::shared_ptr<int>>{}), nullptr);

  std::vector<std::string> list{"a", "b", "c"};
  std::map<std::string, int> seen;
  for (int i = 0; i < 3000; ++i) {
    seen[Extensions::GetRandom(list)]++;
    // Index 1 is left out of three, so only 0 and 2 may come back. The assertion ends the test at
    // the first wrong index instead of reporting thousands.
    int index = Extensions::GetRandomIndexWithout(list, 1);
    ASSERT_TRUE(index == 0 || index == 2) << index;
  }
  for (auto& s : list) EXPECT_NEAR(seen[s], 1000, 150) << s;
  // As with the ranges, the only index of a one-element list is returned even though it is
  // excluded.
  EXPECT_EQ(Extensions::GetRandomIndexWithout(std::vector<int>{7}, 0), 0);
}

TEST_F(ExtensionsRandomTest, RandomBoolAndSignClampTheirProbability) {
  struct Case {
    float probability;
    int trueCount;  // of 2000; -1: somewhere near half
  };
  // At 0 and below, not one of 2000 draws may be true, and at 1 and above all of them must be, so
  // these counts are compared exactly. For 0.5 the expected count is 1000 with a standard
  // deviation of about 22, which makes a tolerance of 120 generous.
  for (Case c : {Case{0, 0}, Case{-1, 0}, Case{1, 2000}, Case{2, 2000}, Case{0.5f, -1}}) {
    int trues = 0, plus = 0;
    for (int i = 0; i < 2000; ++i) {
      // A bool adds 0 or 1, so the sum is the number of true results.
      trues += Extensions::RandomBool(c.probability);
      plus += Extensions::RandomSign(c.probability) == 1;
    }
    if (c.trueCount >= 0) {
      EXPECT_EQ(trues, c.trueCount) << c.probability;
      EXPECT_EQ(plus, c.trueCount) << c.probability;
    } else {
      EXPECT_NEAR(trues, 1000, 120);
      EXPECT_NEAR(plus, 1000, 120);
    }
  }
  // The loop only counts results equal to +1. This shows that the other outcome is -1 and not 0.
  EXPECT_EQ(Extensions::RandomSign(0), -1);
}

TEST_F(ExtensionsRandomTest, RandomColorIsOpaqueWithChannelsDrawnInOrder) {
  Random::InitState(7);
  // Declarators in one declaration are initialised from left to right, so red, green and blue take
  // the first, second and third draw. As arguments of one function call their order would be
  // unspecified.
  float r = Random::Value(), g = Random::Value(), b = Random::Value();
  // The same seed replays the same three draws, so the colour must match exactly. An extra draw
  // before a channel, or channels drawn in another order, would show up as a difference.
  Random::InitState(7);
  EXPECT_EQ(Extensions::RandomColor(), (Color{r, g, b, 1}));
}

TEST_F(ExtensionsRandomTest, ShufflePermutesWithItsOwnGeneratorAndLeavesTheSharedSourceAlone) {
  std::vector<int> list(20);
  for (int i = 0; i < 20; ++i) list[static_cast<size_t>(i)] = i;
  Random::InitState(99);
  // This records what the shared source gives right after seeding with 99. Seeding again and
  // shuffling before the next draw must lead to the same value, or the shuffle has used up shared
  // draws and would disturb sequences that other code expects to repeat.
  float expectedNext = Random::Value();
  Random::InitState(99);
  std::vector<int> shuffled = list;
  Extensions::Shuffle(shuffled);
  EXPECT_EQ(Random::Value(), expectedNext) << "the shared random source is not drawn from";
  // A uniform shuffle of 20 elements returns the original order about once in 20!, or 2.4 × 10^18,
  // so equality here means that nothing was shuffled.
  EXPECT_NE(shuffled, list);
  std::vector<int> sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, list) << "a permutation";

  // Lists with one or no element have nothing to swap and must come through without an index out
  // of range.
  std::vector<int> one{5}, none;
  Extensions::Shuffle(one);
  Extensions::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{5});
}

class ExtensionsSceneTest : public ToolkitTest {};

// The helpers accept either the object or a component on it, and both ways switch the same flag on
// the object.
TEST_F(ExtensionsSceneTest, ShowingHidingAndFindingOnSceneObjects) {
  GameObject* object = GameObject::Create("object");
  auto* behaviour = object->AddComponent<Host>();
  Extensions::SetInactive(behaviour);
  EXPECT_FALSE(object->activeSelf());
  Extensions::SetActive(behaviour);
  EXPECT_TRUE(object->activeSelf());
  Extensions::SetInactive(object);
  EXPECT_FALSE(object->activeSelf());
  Extensions::SetActive(object);
  EXPECT_TRUE(object->activeSelf());

  // The lookup goes through a component to its object. It gives null while the object has no
  // RectTransform and finds the one added later without any change to the component it starts
  // from.
  EXPECT_EQ(Extensions::GetRectTransform(behaviour), nullptr);
  auto* rect = object->AddComponent<RectTransform>();
  EXPECT_EQ(Extensions::GetRectTransform(behaviour), rect);
}

TEST_F(ExtensionsSceneTest, TransformHelpers) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child");
  GameObject* grandchild = GameObject::Create("grandchild");
  // The root is moved and scaled on purpose. Attaching the child while keeping its world position
  // would leave it at local (-2, -1.5, -1), since (1 - 5) / 2 = -2 and so on, so the zero position
  // below proves that the helper resets it.
  root->transform().setPosition({5, 5, 5});
  root->transform().setLocalScale({2, 2, 2});
  child->transform().setPosition({1, 2, 3});
  child->transform().setEulerAngles({0, 45, 0});
  child->transform().setLocalScale({0.5f, 1, 3});
  Extensions::SetToParent(&child->transform(), &root->transform());
  EXPECT_EQ(child->transform().parent(), &root->transform());
  EXPECT_EQ(child->transform().localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(child->transform().localRotation(), math::Identity());
  // Position and rotation are reset, but the local scale keeps the value it had before attaching.
  EXPECT_EQ(child->transform().localScale(), Vector3(0.5f, 1, 3));
  Extensions::SetToParent(&grandchild->transform(), &child->transform());

  // The count covers ancestors only and not the transform itself, so a root has 0.
  EXPECT_EQ(Extensions::GetParentsCount(&root->transform()), 0);
  EXPECT_EQ(Extensions::GetParentsCount(&child->transform()), 1);
  EXPECT_EQ(Extensions::GetParentsCount(&grandchild->transform()), 2);

  GameObject* second = GameObject::Create("second");
  second->transform().SetParent(&root->transform());
  // These references are tested after the objects are gone, when the raw pointers could no longer
  // be used. The grandchild is included because destroying a child must take its whole subtree
  // with it.
  Ref<GameObject> c(child), g(grandchild), s(second);
  Extensions::DestroyAllChild(&root->transform());
  EXPECT_TRUE(c && s) << "destruction waits for the end of the frame";
  Step();
  EXPECT_FALSE(c || g || s);
  EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(ExtensionsSceneTest, RectSidesSetTheCornerOffsets) {
  auto* rect = GameObject::Create("rect")->AddComponent<RectTransform>();
  // Each setter returns the rectangle it was given, which allows nesting. The innermost call runs
  // first: left 10, then bottom 20, right 30 and top 40.
  EXPECT_EQ(Extensions::SetTop(Extensions::SetRight(Extensions::SetBottom(Extensions::SetLeft(rect, 10), 20), 30), 40),
            rect);
  EXPECT_EQ(rect->offsetMin(), Vector2(10, 20));
  // The upper right offset points outwards, so insets from the right and top are stored negated:
  // 30 and 40 become -30 and -40. The lower left offset takes left and bottom as they are.
  EXPECT_EQ(rect->offsetMax(), Vector2(-30, -40));
}

TEST_F(ExtensionsSceneTest, EmptyReceiversAreNullReferenceErrors) {
  // The casts choose the overload, since a bare nullptr would fit both the component and the
  // object version.
  EXPECT_THROW(Extensions::SetActive(static_cast<Component*>(nullptr)), NullReferenceError);
  EXPECT_THROW(Extensions::SetInactive(static_cast<GameObject*>(nullptr)), NullReferenceError);
  EXPECT_THROW(Extensions::GetRectTransform(nullptr), NullReferenceError);
  EXPECT_THROW(Extensions::SetToParent(nullptr, nullptr), NullReferenceError);
  EXPECT_THROW(Extensions::GetParentsCount(nullptr), NullReferenceError);
  EXPECT_THROW(Extensions::DestroyAllChild(nullptr), NullReferenceError);
  EXPECT_THROW(Extensions::SetLeft(nullptr, 1), NullReferenceError);
  // The requested size is valid, so the error can only come from the missing texture. Bad sizes
  // are handled differently: they log an error and return null.
  EXPECT_THROW(Extensions::MyResize(nullptr, 4, 4), NullReferenceError);
}

class ExtensionsImageTest : public ToolkitTest {
 protected:
  TempDir content;

  // Column x and row y show in red and green, so every pixel tells where it came from.
  static std::shared_ptr<Texture2D> Gradient(int width, int height) {
    auto image = std::make_shared<Texture2D>(width, height);
    // Coordinates must stay at or below 255, or the channel would pass 1 and pixels could no
    // longer be told apart. The largest gradient used here has 200 columns.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image->SetPixel(x, y, Color{static_cast<float>(x) / 255, static_cast<float>(y) / 255, 0, 1});
    return image;
  }
  // Rounding undoes the small error of dividing by 255 and multiplying again. A plain cast could
  // turn 9.9999 into 9 and report the wrong column.
  static int Column(const Color& c) { return static_cast<int>(std::lround(c.r * 255)); }
  static int Row(const Color& c) { return static_cast<int>(std::lround(c.g * 255)); }
};

TEST_F(ExtensionsImageTest, CreateReadableTextureCopiesTheSpritesRectangle) {
  ASSERT_TRUE(Gradient(64, 32)->SavePng(content.path() / "atlas.png"));
  // The sprites name their texture relative to this root, so it has to be set before the first one
  // is read.
  world().Service<ContentLibrary>().SetRoot(content.path());

  // The rectangle is x, y, width and height. The copy is therefore 20 by 8, and its pixel (0, 0)
  // comes from column 10, row 4 of the atlas, its last from column 29, row 11.
  Sprite part{"part", "atlas.png", Vector4(10, 4, 20, 8)};
  auto image = Extensions::CreateReadableTexture(part);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width(), 20);
  ASSERT_EQ(image->height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(Column(image->GetPixel(x, y)), 10 + x);
      ASSERT_EQ(Row(image->GetPixel(x, y)), 4 + y);
    }
  EXPECT_EQ(RenderTexture::active, nullptr) << "the active target is given back";

  // An empty rectangle stands for the whole texture.
  auto whole = Extensions::CreateReadableTexture(Sprite{"whole", "atlas.png", {}});
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->width(), 64);
  // The pixels are compared with a newly made gradient, so saving, loading and copying must all be
  // lossless.
  EXPECT_EQ(whole->pixels(), Gradient(64, 32)->pixels());

  LogCapture log;
  EXPECT_EQ(Extensions::CreateReadableTexture(Sprite{"missing", "missing.png", {}}), nullptr);
  EXPECT_TRUE(log.Contains("missing"));
}

TEST_F(ExtensionsImageTest, MyResizeCropsTheCentreToTheAspectAndScalesNearest) {
  struct Case {
    // The block fields give the source rectangle that should be sampled. For 200 × 100 into 50 ×
    // 50 the aspect is 1, so the full height of 100 is kept, the width is cut to 100, and the
    // block starts at (200 - 100) / 2 = 50.
    int w, h, newW, newH;
    int blockX, blockY, blockW, blockH;
  };
  const Case cases[] = {
      {200, 100, 50, 50, 50, 0, 100, 100},  // wide source: the centre square
      {100, 200, 50, 50, 0, 50, 100, 100},  // tall source
      {120, 60, 60, 30, 0, 0, 120, 60},     // same aspect: all of it, halved
      {30, 30, 60, 60, 0, 0, 30, 30},       // scaled up
  };
  for (const Case& c : cases) {
    auto result = Extensions::MyResize(Gradient(c.w, c.h), c.newW, c.newH);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->width(), c.newW);
    ASSERT_EQ(result->height(), c.newH);
    for (int y = 0; y < c.newH; ++y)
      for (int x = 0; x < c.newW; ++x) {
        // Nearest: a block pixel under the result pixel (which one at an exact edge is the sampler's choice).
        auto within = [](int value, int first, int pixel, int blockSize, int newSize) {
          // The start is rounded down and the end, which is exclusive, is rounded up. Shrinking a
          // block of 100 at column 50 to 50 pixels gives pixel 0 the range 50 to 52, so column 50
          // or 51 passes. Growing 30 to 60 gives pixel 1 the range 0 to 1, so only column 0
          // passes.
          int from = first + pixel * blockSize / newSize;
          int to = first + ((pixel + 1) * blockSize + newSize - 1) / newSize;
          return value >= from && value < to;
        };
        ASSERT_TRUE(within(Column(result->GetPixel(x, y)), c.blockX, x, c.blockW, c.newW))
            << c.w << "x" << c.h << " at " << x << "," << y << ": column " << Column(result->GetPixel(x, y));
        ASSERT_TRUE(within(Row(result->GetPixel(x, y)), c.blockY, y, c.blockH, c.newH))
            << c.w << "x" << c.h << " at " << x << "," << y << ": row " << Row(result->GetPixel(x, y));
      }
  }
  EXPECT_EQ(RenderTexture::active, nullptr);

  LogCapture log;
  // A zero or negative size gives null and logs one error per call, which makes the two counted
  // below.
  EXPECT_EQ(Extensions::MyResize(Gradient(4, 4), 0, 4), nullptr);
  EXPECT_EQ(Extensions::MyResize(Gradient(4, 4), 4, -1), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // The aspect of 400 to 1 leaves a block only 4 / 400 = 0.01 source pixels high. Cutting that
  // down to whole pixels would leave no height to sample.
  auto thin = Extensions::MyResize(Gradient(4, 4), 400, 1);
  ASSERT_NE(thin, nullptr) << "a block thinner than a pixel still gives an image";
  EXPECT_EQ(thin->width(), 400);
}

class ExtensionsDrawLineTest : public ToolkitTest {
 protected:
  // The current camera is static and would outlast the test, leaving the next one with a pointer
  // to a camera from this test's world.
  ~ExtensionsDrawLineTest() override { Camera::SetCurrent(nullptr); }
  const std::vector<DebugLine>& Lines() { return world().Service<GraphicsScene>().debugLines(); }
  // The camera stands 10 units back and looks at the lines drawn in the plane z = 0. It does not
  // become current here, so a test has to do that itself.
  Camera* MakeCamera() {
    GameObject* object = GameObject::Create("camera");
    object->transform().setPosition({0, 0, -10});
    return object->AddComponent<Camera>();
  }
};

TEST_F(ExtensionsDrawLineTest, ThinLinesNeedNoCamera) {
  LogCapture log;
  Extensions::DrawLine({0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(Lines().empty()) << "the default width draws nothing";
  // A width above zero and below the thick range draws one line with unchanged end points, so no
  // projection and no camera is needed.
  Extensions::DrawLine({0, 0, 0}, {1, 0, 0}, 0.5f);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].from, Vector3(0, 0, 0));
  EXPECT_EQ(Lines()[0].to, Vector3(1, 0, 0));
  // Width 3 needs the camera to work out screen offsets. Without one the call logs and adds
  // nothing, so the count stays at the one line from before.
  Extensions::DrawLine({0, 0, 0}, {1, 0, 0}, 3);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Camera.current is null"));
}

TEST_F(ExtensionsDrawLineTest, ThickLinesSpreadEvenlyAcrossTheirWidthOnScreen) {
  Camera* camera = MakeCamera();
  Camera::SetCurrent(camera);
  Extensions::DrawLine({-1, 0, 0}, {1, 0, 0}, -2);
  EXPECT_TRUE(Lines().empty()) << "a negative width draws nothing";

  Extensions::DrawLine({-1, 0, 0}, {1, 0, 0}, 5);
  ASSERT_EQ(Lines().size(), 5u);
  // A horizontal line on screen: its copies are offset vertically, 0.99 × 5 px from first to last.
  float firstY = camera->WorldToScreenPoint(Lines()[0].from).y;
  float lastY = camera->WorldToScreenPoint(Lines()[4].from).y;
  EXPECT_NEAR(std::fabs(lastY - firstY), 0.99f * 5, 1e-2);
  // The line lies at y = 0, so the projected origin gives the height around which the copies must
  // be centred.
  float centreY = camera->WorldToScreenPoint({0, 0, 0}).y;
  for (size_t i = 0; i < 5; ++i) {
    Vector3 a = camera->WorldToScreenPoint(Lines()[i].from);
    Vector3 b = camera->WorldToScreenPoint(Lines()[i].to);
    EXPECT_NEAR(a.y, b.y, 1e-2) << "parallel to the line";
    // For five copies the factor runs -0.5, -0.25, 0, 0.25, 0.5. With 4.95 px from first to last,
    // the outer copies lie about 2.475 px off and the middle one falls on the line itself. The
    // signed difference lets the check pass whether the copies run upwards or downwards.
    EXPECT_NEAR(a.y - centreY, (lastY - firstY) * (static_cast<float>(i) / 4 - 0.5f), 1e-2) << "evenly spread";
  }
}

}  // namespace
