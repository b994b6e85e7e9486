// PNG files of the panel's frames (libpng).
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frontend.h"

namespace frontend {

void Rgb565ToRgb(const uint16_t* aPixels, size_t aCount, std::vector<uint8_t>* aRgb) {
  aRgb->resize(aCount * 3);
  for (size_t i = 0; i < aCount; i++) {
    uint16_t p = aPixels[i];
    uint8_t r = (uint8_t)(p >> 11), g = (uint8_t)((p >> 5) & 0x3F), b = (uint8_t)(p & 0x1F);
    (*aRgb)[i * 3 + 0] = (uint8_t)((r << 3) | (r >> 2));
    (*aRgb)[i * 3 + 1] = (uint8_t)((g << 2) | (g >> 4));
    (*aRgb)[i * 3 + 2] = (uint8_t)((b << 3) | (b >> 2));
  }
}

bool WritePng(const std::string& aPath, int aWidth, int aHeight, const std::vector<uint8_t>& aRgb,
              std::string* aError) {
  FILE* file = std::fopen(aPath.c_str(), "wb");
  if (!file) {
    if (aError) *aError = "cannot create " + aPath;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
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
  bool ok = std::fclose(file) == 0;
  if (!ok && aError) *aError = "cannot write " + aPath;
  return ok;
}

bool WriteFramePng(const std::string& aPath, const standin::Frame& aFrame, std::string* aError) {
  std::vector<uint8_t> rgb;
  Rgb565ToRgb(aFrame.Pixels.data(), aFrame.Pixels.size(), &rgb);
  return WritePng(aPath, aFrame.Width, aFrame.Height, rgb, aError);
}

bool ReadFile(const std::string& aPath, std::string* aText) {
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  *aText = text.str();
  return true;
}

}  // namespace frontend
