/*
 * Checks textures on the CPU side: pixel access, PNG files, copying between textures and render
 * targets, and the library that loads images by path. Solid or two-colour images are used so that
 * one pixel shows where the data came from. The library tests run inside a world, because the
 * library looks for files under the content root of the current world.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/TextureLibrary.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

TEST(TextureTest, PixelsRoundTripAndOutOfRangeReadsClamp) {
  Texture2D t(3, 2, {0, 0, 0, 1});
  t.SetPixel(2, 1, {1, 0.5f, 0, 1});
  t.SetPixel(5, 5, {1, 1, 1, 1});  // ignored
  // Half does not fit a whole step of 1/255, so one step of error is allowed.
  EXPECT_NEAR(t.GetPixel(2, 1).g, 0.5f, 1 / 255.0f);
  EXPECT_EQ(t.GetPixel(9, 9), t.GetPixel(2, 1)) << "clamped to the corner";
  t.wrapMode = TextureWrapMode::Repeat;
  // Repeat wraps each axis by its size: 5 mod 3 = 2 and 3 mod 2 = 1.
  EXPECT_EQ(t.GetPixel(5, 3), t.GetPixel(2, 1));
  uint64_t v = t.version();
  t.Apply();
  EXPECT_GT(t.version(), v);
}

TEST(TextureTest, PngFilesKeepTheirOrientationAndBadFilesGiveAnError) {
  TempDir dir;
  Texture2D t(4, 4, {1, 1, 1, 1});
  // Opposite corners differ, so an image turned over on the way through the file would show up.
  t.SetPixel(0, 0, {1, 0, 0, 1});  // bottom-left
  t.SetPixel(3, 3, {0, 0, 1, 0.5f});
  ASSERT_TRUE(t.SavePng(dir.path() / "t.png"));
  std::string error;
  auto loaded = Texture2D::Load(dir.path() / "t.png", &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->width(), 4);
  EXPECT_EQ(loaded->GetPixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_NEAR(loaded->GetPixel(3, 3).a, 0.5f, 1 / 255.0f);
  EXPECT_EQ(loaded->name, "t");

  std::ofstream(dir.path() / "broken.png") << "\x89PNG not really";
  // One file exists but can't be decoded and the other does not exist; both must return null with
  // an error that names the file.
  for (const char* file : {"broken.png", "missing.png"}) {
    error.clear();
    EXPECT_EQ(Texture2D::Load(dir.path() / file, &error), nullptr) << file;
    EXPECT_NE(error.find(file), std::string::npos) << error;
  }
}

TEST(TextureTest, BlitScalesIntoATargetThatReadPixelsCopiesFrom) {
  Texture2D source(2, 1);
  source.SetPixel(0, 0, {1, 0, 0, 1});
  source.SetPixel(1, 0, {0, 1, 0, 1});
  source.filterMode = FilterMode::Point;
  RenderTexture target(4, 2);
  // The source is doubled on both axes, so columns 0 and 1 turn red and columns 2 and 3 green;
  // point filtering keeps the colours from mixing at the border.
  Graphics::Blit(source, target);
  EXPECT_EQ(target.colorBuffer().GetPixel(1, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(target.colorBuffer().GetPixel(2, 0), (Color{0, 1, 0, 1}));

  Texture2D copy(3, 3, {0, 0, 0, 0});
  RenderTexture::active = &target;
  // Target columns 1 (red) and 2 (green) land in columns 1 and 2 of the copy, in rows 1 and 2.
  copy.ReadPixels(1, 0, 2, 2, 1, 1);  // the middle two columns into the top-right block
  // The pointer is shared by all code, so it is cleared before the target goes out of scope; the
  // error check below also relies on it being null.
  RenderTexture::active = nullptr;
  EXPECT_EQ(copy.GetPixel(1, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(copy.GetPixel(2, 2), (Color{0, 1, 0, 1}));
  // Pixels outside the copied block keep their old value.
  EXPECT_EQ(copy.GetPixel(0, 0).a, 0);

  LogCapture log;
  copy.ReadPixels(0, 0, 1, 1, 0, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "no active target";
}

using TextureLibraryTest = EngineTest;

TEST_F(TextureLibraryTest, LoadsContentImagesOnceAndStaysInsideTheContentFolder) {
  TempDir dir;
  ASSERT_TRUE(Texture2D(2, 2, {0, 1, 0, 1}).SavePng(dir.path() / "icon.png"));
  world().Service<ContentLibrary>().SetRoot(dir.path());
  auto icon = TextureLibrary::Get("icon.png");
  ASSERT_TRUE(icon);
  EXPECT_EQ(TextureLibrary::Get("icon.png"), icon);
  LogCapture log;
  for (const char* path : {"../icon.png", "/etc/passwd", "missing.png"})
    EXPECT_EQ(TextureLibrary::Get(path), nullptr) << path;
  // A second request for the same missing file, which must not raise the error count above three.
  EXPECT_EQ(TextureLibrary::Get("missing.png"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << "one error per bad path, not per use";
  auto circle = TextureLibrary::Get("builtin:circle"), ring = TextureLibrary::Get("builtin:ring");
  ASSERT_TRUE(circle && ring);
  EXPECT_EQ(circle->GetPixel(64, 64).a, 1);
  EXPECT_EQ(circle->GetPixel(0, 0).a, 0);
  // At the point where the circle is solid the ring is empty; its band is found near the edge, at
  // (64, 3).
  EXPECT_EQ(ring->GetPixel(64, 64).a, 0);
  EXPECT_EQ(ring->GetPixel(64, 3).a, 1);
}

// The content root has one owner, the world's content library: images follow it, and another world keeps its own.
TEST_F(TextureLibraryTest, ImagesComeFromTheContentRootOfTheirOwnWorld) {
  // Both folders hold a file of the same name, so the colour alone tells which root an image came
  // from.
  TempDir green, red;
  ASSERT_TRUE(Texture2D(2, 2, {0, 1, 0, 1}).SavePng(green.path() / "icon.png"));
  ASSERT_TRUE(Texture2D(2, 2, {1, 0, 0, 1}).SavePng(red.path() / "icon.png"));
  world().Service<ContentLibrary>().SetRoot(green.path());
  EXPECT_EQ(TextureLibrary::Get("icon.png")->GetPixel(0, 0).g, 1);
  {
    World other;
    other.Service<ContentLibrary>().SetRoot(red.path());
    // An image cached under the path alone, for all worlds together, would still be green here.
    EXPECT_EQ(TextureLibrary::Get("icon.png")->GetPixel(0, 0).r, 1) << "the other world, current while it lives";
  }
  EXPECT_EQ(TextureLibrary::Get("icon.png")->GetPixel(0, 0).g, 1) << "this world's image, not the other's";
  // The path was already loaded from the old root, so the change of root has to make the library
  // drop or bypass that image.
  world().Service<ContentLibrary>().SetRoot(red.path());
  EXPECT_EQ(TextureLibrary::Get("icon.png")->GetPixel(0, 0).r, 1) << "a moved root is read afresh";
}

}  // namespace
