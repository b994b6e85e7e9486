/*
 * Decodes a PNG with libpng's simplified API in two steps: the header read gives the size and
 * whether there is alpha, then the finish read converts the pixels.
 */
#include "png_reader.h"

#include <png.h>

namespace bmpconv {

bool ReadPng(const std::string& aPath, Image* aImage, bool* aHasAlpha, std::string* aError) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, aPath.c_str())) {
    *aError = "cannot read " + aPath + ": " + image.message;
    return false;
  }
  *aHasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // The alpha flag is read before this overwrite, and asking for RGBA makes libpng expand palette,
  // grey and 16-bit files to four bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  aImage->Width = static_cast<int32_t>(image.width);
  aImage->Height = static_cast<int32_t>(image.height);
  aImage->Rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, aImage->Rgba.data(), 0, nullptr)) {
    *aError = "cannot decode " + aPath + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace bmpconv
