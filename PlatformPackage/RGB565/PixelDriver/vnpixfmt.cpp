/*
 * Pixel driver: format variant, colour packing and the colour-format bytes
 * of the engine's information record.
 */
#include "vncolorformat.h"
#include "vnpixdrv.h"

/* Native 32-bit premultiplied (1), frame buffer RGB565 (7). */
static_assert(VN_COLOR_FORMAT == VN_COLOR_FORMAT_RGB565, "the RGB565 driver is built for the RGB565 frame buffer");
const uint32_t VnPixelDriverVariant = VnColorFormatRGBA8888 | (VnColorFormatRGB565 << 8);

namespace vnpix {
namespace {

inline uint32_t Premultiply(uint32_t aChannel, uint32_t aAlpha) {
  return ((aChannel & 0xFFu) * ((aAlpha & 0xFFu) + 1u)) >> 8;
}

}  // namespace
}  // namespace vnpix

using namespace vnpix;

uint32_t VnPackColor(uint32_t aRed, uint32_t aGreen, uint32_t aBlue, uint32_t aAlpha) {
  return Premultiply(aRed, aAlpha) | Premultiply(aGreen, aAlpha) << 8 |
         Premultiply(aBlue, aAlpha) << 16 | (aAlpha & 0xFFu) << 24;
}

uint32_t VnPackClutEntry(uint32_t aRed, uint32_t aGreen, uint32_t aBlue, uint32_t aAlpha) {
  return Premultiply(aBlue, aAlpha) | Premultiply(aGreen, aAlpha) << 8 |
         Premultiply(aRed, aAlpha) << 16 | (aAlpha & 0xFFu) << 24;
}

void VnGetColorFormatSpecificInfo(VnGraphicsEngineInfo* aInfo) {
  /* Bytes 37-47 of the record: native red, green, blue, alpha positions,
     screen red, green, blue, RGB565 red, green, blue, premultiplied flag. */
  static const uint8_t kBits[11] = {16, 8, 0, 24, 11, 5, 0, 11, 5, 0, 1};
  uint8_t* bytes = reinterpret_cast<uint8_t*>(aInfo);
  for (int i = 0; i < 11; i++) bytes[37 + i] = kBits[i];
}
