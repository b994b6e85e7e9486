// vnsampleart: writes the pictures of the converter round-trip tests as PNG
// files into a directory: native0-2.png (RGBA), rgb565.png (RGB),
// index0-1.png (palette), greyalpha.png (grey and alpha), grey.png (grey).
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sample_art.h"

namespace {

using namespace sampleart;

// Writes one kWidth by kHeight picture with libpng's simplified API and returns false after
// printing libpng's message on failure; a stride of 0 lets libpng take rows as tightly packed in
// the given format.
bool Write(const std::string& aPath, png_uint_32 aFormat, const std::vector<uint8_t>& aPixels,
           const std::vector<uint8_t>& aColormap = {}) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = aFormat;
  // The colormap holds four bytes per entry, so 40 RGBA entries in 160 bytes give 40; without a
  // colormap this is 0 and no colormap pointer is passed.
  image.colormap_entries = static_cast<png_uint_32>(aColormap.size() / 4);
  if (!png_image_write_to_file(&image, aPath.c_str(), 0, aPixels.data(), 0,
                               aColormap.empty() ? nullptr : aColormap.data())) {
    std::fprintf(stderr, "vnsampleart: cannot write %s: %s\n", aPath.c_str(), image.message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 on wrong usage, with 1 if a write fails.
  if (argc != 2) {
    std::fprintf(stderr, "usage: vnsampleart DIRECTORY\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  for (int32_t frame = 0; frame < kNativeFrames; frame++) {
    std::vector<uint8_t> pixels;
    // Rows run top to bottom and x varies fastest, the order libpng expects for packed rows.
    for (int32_t y = 0; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++) {
        const Rgba c = Native(frame, x, y);
        pixels.insert(pixels.end(), {c.R, c.G, c.B, c.A});
      }
    // The && stops writing further files once one write has failed.
    ok = ok && Write(dir + "/native" + std::to_string(frame) + ".png", PNG_FORMAT_RGBA, pixels);
  }
  {
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++) {
        const Rgba c = Rgb565(x, y);
        // The alpha is left out because the RGB format has no alpha channel.
        pixels.insert(pixels.end(), {c.R, c.G, c.B});
      }
    ok = ok && Write(dir + "/rgb565.png", PNG_FORMAT_RGB, pixels);
  }
  std::vector<uint8_t> colormap;
  for (int32_t i = 0; i < kPaletteSize; i++) {
    const Rgba c = PaletteEntry(i);
    colormap.insert(colormap.end(), {c.R, c.G, c.B, c.A});
  }
  for (int32_t frame = 0; frame < kIndexFrames; frame++) {
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++)
        pixels.push_back(static_cast<uint8_t>(IndexPixel(frame, x, y)));
    ok = ok && Write(dir + "/index" + std::to_string(frame) + ".png",
                     PNG_FORMAT_RGBA_COLORMAP, pixels, colormap);
  }
  {
    std::vector<uint8_t> ga, grey;
    for (int32_t y = 0; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++) {
        const Rgba c = GreyAlpha(x, y);
        // R stands for the grey level, since GreyAlpha gives equal R, G and B.
        ga.insert(ga.end(), {c.R, c.A});
        grey.push_back(Grey(x, y));
      }
    ok = ok && Write(dir + "/greyalpha.png", PNG_FORMAT_GA, ga) &&
         Write(dir + "/grey.png", PNG_FORMAT_GRAY, grey);
  }
  return ok ? 0 : 1;
}
