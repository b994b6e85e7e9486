// vntestart: writes the pictures of the engine tests as PNG files, from the
// formulas of their headers, at build time (the bitmap converter then turns
// them into resources). One picture set per call:
//   vntestart bitmap DIR  bitmap/bitmap_art.h: spinner0-7.png, flag0-2.png
//                         (RGBA), bricks0-2.png (RGB), glow.png (grey)
//   vntestart draw DIR    draw/draw_art.h: framed_picture.png, small_icon.png
//   vntestart scene DIR   scene/scene_art.h: badge, photo, bricks, pennant
//                         (RGBA) and glow (grey) .png
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RGB565/data/bitmap/bitmap_art.h"
#include "RGB565/data/draw/draw_art.h"
#include "RGB565/data/scene/scene_art.h"

namespace {

using bitmapart::Rgba;

// Fills a png_image for libpng's simplified write API and writes the file in one call. On failure
// it prints libpng's message and returns false. aPixels must hold width × height × channels bytes
// in the order that aFormat names.
bool Write(const std::string& aPath, int32_t aWidth, int32_t aHeight, png_uint_32 aFormat,
           const std::vector<uint8_t>& aPixels) {
  // Value-initialising zeroes every field, including opaque and flags, which the simplified API
  // expects before a write.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(aWidth);
  image.height = static_cast<png_uint_32>(aHeight);
  image.format = aFormat;
  // The arguments after the pixels are convert_to_8bit 0, row stride 0 (libpng derives it from the
  // width and format) and no colormap.
  if (!png_image_write_to_file(&image, aPath.c_str(), 0, aPixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "vntestart: cannot write %s: %s\n", aPath.c_str(), image.message);
    return false;
  }
  return true;
}

// Samples the picture callable row by row, top to bottom, and packs 3 bytes per pixel, or 4 when
// aAlpha is set. The same flag picks PNG_FORMAT_RGBA or PNG_FORMAT_RGB, so the buffer size always
// matches the declared format.
template <class Picture>
bool WriteRgba(const std::string& aPath, int32_t aWidth, int32_t aHeight, bool aAlpha, Picture aPicture) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < aHeight; y++)
    for (int32_t x = 0; x < aWidth; x++) {
      const Rgba c = aPicture(x, y);
      pixels.insert(pixels.end(), {c.R, c.G, c.B});
      // The alpha byte is appended only together with the RGBA format chosen below; splitting the
      // two would shift every following pixel.
      if (aAlpha) pixels.push_back(c.A);
    }
  return Write(aPath, aWidth, aHeight, aAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB, pixels);
}

// Grey variant: the picture returns one byte per pixel, written as PNG_FORMAT_GRAY.
template <class Picture>
bool WriteGrey(const std::string& aPath, int32_t aWidth, int32_t aHeight, Picture aPicture) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < aHeight; y++)
    for (int32_t x = 0; x < aWidth; x++) pixels.push_back(aPicture(x, y));
  return Write(aPath, aWidth, aHeight, PNG_FORMAT_GRAY, pixels);
}

// The chained ok && ... stops at the first file that fails, so later files are not attempted; the
// frame files are numbered from 0.
bool WriteBitmapSet(const std::string& aDir) {
  using namespace bitmapart;
  bool ok = true;
  // Each lambda captures the frame index f by value, binding the frame into a (x, y) picture.
  for (int32_t f = 0; f < kSpinnerFrames; f++)
    ok = ok && WriteRgba(aDir + "/spinner" + std::to_string(f) + ".png", kSpinnerSize, kSpinnerSize, true,
                         [f](int32_t x, int32_t y) { return Spinner(f, x, y); });
  for (int32_t f = 0; f < kFlagFrames; f++)
    ok = ok && WriteRgba(aDir + "/flag" + std::to_string(f) + ".png", kFlagWidth, kFlagHeight, true,
                         [f](int32_t x, int32_t y) { return Flag(f, x, y); });
  for (int32_t f = 0; f < kBricksFrames; f++)
    ok = ok && WriteRgba(aDir + "/bricks" + std::to_string(f) + ".png", kBricksSize, kBricksSize, false,
                         [f](int32_t x, int32_t y) { return Bricks(f, x, y); });
  return ok && WriteGrey(aDir + "/glow.png", kGlowSize, kGlowSize, Glow);
}

// The && chain writes the second file only if the first succeeded.
bool WriteDrawSet(const std::string& aDir) {
  using namespace drawart;
  return WriteRgba(aDir + "/framed_picture.png", kFramedSize, kFramedSize, true, Framed) &&
         WriteRgba(aDir + "/small_icon.png", kIconSize, kIconSize, true, Icon);
}

// The files are written in this order, and the first failure ends the set.
bool WriteSceneSet(const std::string& aDir) {
  using namespace sceneart;
  return WriteRgba(aDir + "/badge.png", kBadgeSize, kBadgeSize, true, Badge) &&
         WriteRgba(aDir + "/photo.png", kPhotoWidth, kPhotoHeight, true, Photo) &&
         WriteRgba(aDir + "/bricks.png", kBricksWidth, kBricksHeight, true, Bricks) &&
         WriteRgba(aDir + "/pennant.png", kPennantWidth, kPennantHeight, true, Pennant) &&
         WriteGrey(aDir + "/glow.png", kGlowSize, kGlowSize, Glow);
}

}  // namespace

// Exits with 2 on wrong usage or an unknown set name, 1 if any file could not be written, and 0
// otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vntestart bitmap|draw|scene DIRECTORY\n");
    return 2;
  }
  const std::string set = argv[1];
  const std::string dir = argv[2];
  bool ok;
  if (set == "bitmap") {
    ok = WriteBitmapSet(dir);
  } else if (set == "draw") {
    ok = WriteDrawSet(dir);
  } else if (set == "scene") {
    ok = WriteSceneSet(dir);
  } else {
    std::fprintf(stderr, "vntestart: unknown picture set %s\n", set.c_str());
    return 2;
  }
  return ok ? 0 : 1;
}
