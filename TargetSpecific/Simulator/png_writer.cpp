// PNG files of the panel's frames (libpng).
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frontend.h"

namespace frontend {

// Three bytes per pixel: 480 x 272 pixels need 391680 bytes, sized before standin::Rgb565ToRgb
// writes into data().
void Rgb565ToRgb(const uint16_t* aPixels, size_t aCount, std::vector<uint8_t>* aRgb) {
  aRgb->resize(aCount * 3);
  standin::Rgb565ToRgb(aPixels, aCount, aRgb->data());
}

// Weak: a program that links panel_palette.cpp gets that PanelPalette instead; otherwise there is
// no palette, as for RGB565.
__attribute__((weak)) const uint32_t* PanelPalette() { return nullptr; }

bool WritePng(const std::string& aPath, int aWidth, int aHeight, const std::vector<uint8_t>& aRgb,
              std::string* aError) {
  FILE* file = std::fopen(aPath.c_str(), "wb");
  if (!file) {
    if (aError) *aError = "cannot create " + aPath;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng comes back here by longjmp when a later call fails, so this cleanup also covers errors
  // while the rows are written.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    if (aError) *aError = "cannot write " + aPath;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, (png_uint_32)aWidth, (png_uint_32)aHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < aHeight; y++)
    png_write_row(png, const_cast<png_bytep>(aRgb.data() + (size_t)y * aWidth * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose is checked because buffered bytes may fail to reach the file only when it closes.
  bool ok = std::fclose(file) == 0;
  if (!ok && aError) *aError = "cannot write " + aPath;
  return ok;
}

bool WriteFramePng(const std::string& aPath, const standin::Frame& aFrame, std::string* aError) {
  return WritePng(aPath, aFrame.Width, aFrame.Height, aFrame.Rgb, aError);
}

bool ReadFile(const std::string& aPath, std::string* aText) {
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  // An empty file reads as empty text and still returns true.
  text << in.rdbuf();
  *aText = text.str();
  return true;
}

}  // namespace frontend
