// The golden-image support: PNG files written and read back unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include <random>

#include "support/vngolden.h"

namespace {

// Builds a deterministic RGBA image, row-major with 4 bytes per pixel, whose noise depends only on
// aSeed.
vntest::RgbaImage Picture(int aWidth, int aHeight, bool aOpaque, unsigned aSeed) {
  vntest::RgbaImage image;
  image.Width = aWidth;
  image.Height = aHeight;
  image.Pixels.resize((size_t)aWidth * aHeight * 4);
  std::mt19937 random(aSeed);
  for (int y = 0; y < aHeight; y++)
    for (int x = 0; x < aWidth; x++) {
      uint8_t* p = &image.Pixels[((size_t)y * aWidth + x) * 4];
      // Smooth areas (long matches) and noise (literals) side by side.
      bool noisy = x > aWidth / 2;
      p[0] = noisy ? (uint8_t)random() : (uint8_t)(x * 3);
      p[1] = noisy ? (uint8_t)random() : (uint8_t)(y * 5);
      p[2] = (uint8_t)((x ^ y) & 0xF0);
      // In the transparent cases alpha is x + y wrapped modulo 256, so larger images carry every
      // alpha value.
      p[3] = aOpaque ? 255 : (uint8_t)(x + y);
    }
  return image;
}

TEST(GoldenImages, PngRoundTripsExactly) {
  const struct {
    int Width, Height;
    bool Opaque;
  } cases[] = {{1, 1, true}, {480, 272, true}, {37, 300, false}, {300, 1, false}};
  // Each case takes the next seed, so every image gets different noise.
  unsigned seed = 1;
  for (const auto& c : cases) {
    vntest::RgbaImage image = Picture(c.Width, c.Height, c.Opaque, seed++);
    // Every case reuses the same temporary path and removes the file at the end.
    std::string path = ::testing::TempDir() + "golden_roundtrip.png", error;
    ASSERT_TRUE(vntest::WritePng(path, image, &error)) << error;
    vntest::RgbaImage back;
    ASSERT_TRUE(vntest::ReadPng(path, &back, &error)) << error;
    EXPECT_EQ(back.Width, c.Width);
    EXPECT_EQ(back.Height, c.Height);
    EXPECT_TRUE(back.Pixels == image.Pixels) << c.Width << "x" << c.Height;
    std::remove(path.c_str());
  }
}

TEST(GoldenImages, DamagedFilesAreRefused) {
  std::string path = ::testing::TempDir() + "golden_damaged.png", error;
  ASSERT_TRUE(vntest::WritePng(path, Picture(64, 64, true, 7), &error));
  // Cut the file in the middle of its image data.
  FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  std::fseek(file, 0, SEEK_END);
  long size = std::ftell(file);
  std::fclose(file);
  // truncate keeps only the first half of the bytes, so the image data ends early.
  ASSERT_EQ(truncate(path.c_str(), size / 2), 0);
  vntest::RgbaImage back;
  EXPECT_FALSE(vntest::ReadPng(path, &back, &error));
  // A file that does not exist must be refused as well.
  EXPECT_FALSE(vntest::ReadPng(path + ".missing", &back, &error));
  std::remove(path.c_str());
}

TEST(GoldenImages, Rgb565WidensByRepeatingTopBits) {
  const uint16_t pixels[] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x8410};
  // Worked example for 0x8410: red 16 widens to 16 << 3 | 16 >> 2 = 132, green 32 widens to 32 <<
  // 2 | 32 >> 4 = 130, and blue 16 widens to 132.
  vntest::RgbaImage image = vntest::FromRgb565(pixels, 3, 2, 3);
  const uint8_t expected[] = {255, 255, 255, 255, 0, 0,   0,   255, 255, 0,   0,   255,
                              0,   255, 0,   255, 0, 0,   255, 255, 132, 130, 132, 255};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image.Pixels.begin()));
}

}  // namespace
