// Writes the pictures of bitmap_art.h as PNG files into a directory:
// spinner0-7.png (RGBA), flag0-2.png (RGBA), bricks0-2.png (RGB), glow.png
// (grey).
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bitmap_art.h"

namespace {

using namespace bitmapart;

// Fills libpng's simplified-API image record and writes the packed pixels; a row stride of 0 makes
// libpng take rows as width times the format's channels, with no padding. On failure it prints
// libpng's message and returns false.
bool Write(const std::string& aPath, int32_t aWidth, int32_t aHeight, png_uint_32 aFormat,
           const std::vector<uint8_t>& aPixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(aWidth);
  image.height = static_cast<png_uint_32>(aHeight);
  image.format = aFormat;
  if (!png_image_write_to_file(&image, aPath.c_str(), 0, aPixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "bitmap_art: cannot write %s: %s\n", aPath.c_str(), image.message);
    return false;
  }
  return true;
}

// Samples the picture row by row from the top, three bytes per pixel plus alpha when aAlpha is
// set, so the 10 x 10 bricks give 300 bytes.
template <class Picture>
bool WriteRgba(const std::string& aPath, int32_t aWidth, int32_t aHeight, bool aAlpha, Picture aPicture) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < aHeight; y++)
    for (int32_t x = 0; x < aWidth; x++) {
      const Rgba c = aPicture(x, y);
      pixels.insert(pixels.end(), {c.R, c.G, c.B});
      if (aAlpha) pixels.push_back(c.A);
    }
  return Write(aPath, aWidth, aHeight, aAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB, pixels);
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the output directory, is taken; anything else exits with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: bitmap_art DIRECTORY\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  // Because of ok && ..., the first failed write stops all later writes and the exit code becomes
  // 1.
  for (int32_t f = 0; f < kSpinnerFrames; f++)
    ok = ok && WriteRgba(dir + "/spinner" + std::to_string(f) + ".png", kSpinnerSize, kSpinnerSize, true,
                         [f](int32_t x, int32_t y) { return Spinner(f, x, y); });
  for (int32_t f = 0; f < kFlagFrames; f++)
    ok = ok && WriteRgba(dir + "/flag" + std::to_string(f) + ".png", kFlagWidth, kFlagHeight, true,
                         [f](int32_t x, int32_t y) { return Flag(f, x, y); });
  for (int32_t f = 0; f < kBricksFrames; f++)
    ok = ok && WriteRgba(dir + "/bricks" + std::to_string(f) + ".png", kBricksSize, kBricksSize, false,
                         [f](int32_t x, int32_t y) { return Bricks(f, x, y); });
  // The glow is one grey byte per pixel: 24 x 24 = 576 bytes.
  std::vector<uint8_t> glow;
  for (int32_t y = 0; y < kGlowSize; y++)
    for (int32_t x = 0; x < kGlowSize; x++) glow.push_back(Glow(x, y));
  ok = ok && Write(dir + "/glow.png", kGlowSize, kGlowSize, PNG_FORMAT_GRAY, glow);
  return ok ? 0 : 1;
}
