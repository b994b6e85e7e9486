/*
 * LumA44 pixel driver: format variant, colour packing and the colour-format
 * bytes of the engine's information record.
 */
#include "vncolorformat.h"
#include "vnlumops.h"
#include "vnpixdrv.h"

using namespace vnlum;

/* Native and frame-buffer format LumA44 (6); no separate screen format. */
static_assert(VN_COLOR_FORMAT == VN_COLOR_FORMAT_LUMA44, "the LumA44 driver is built for the LumA44 frame buffer");
const uint32_t VnPixelDriverVariant = VnColorFormatLumA44;

static inline uint32_t Premultiply(uint32_t aChannel, uint32_t aAlpha) {
  return ((aChannel & 0xFFu) * ((aAlpha & 0xFFu) + 1u)) >> 8;
}

/* Gradients are built from premultiplied packed colours, red in bits 0-7,
   as in the other drivers; the workers reduce them to pixels. */
uint32_t VnPackColor(uint32_t aRed, uint32_t aGreen, uint32_t aBlue, uint32_t aAlpha) {
  return Premultiply(aRed, aAlpha) | Premultiply(aGreen, aAlpha) << 8 |
         Premultiply(aBlue, aAlpha) << 16 | (aAlpha & 0xFFu) << 24;
}

/* A palette entry of an Index8 surface holds a LumA44 pixel in its low byte. */
uint32_t VnPackClutEntry(uint32_t aRed, uint32_t aGreen, uint32_t aBlue, uint32_t aAlpha) {
  return PixelFromChannels(Premultiply(aRed, aAlpha), Premultiply(aGreen, aAlpha),
                           Premultiply(aBlue, aAlpha), aAlpha & 0xFFu);
}

void VnGetColorFormatSpecificInfo(VnGraphicsEngineInfo* aInfo) {
  /* Byte 36 luminance position, 40 alpha position, 47 premultiplied. */
  uint8_t* bytes = reinterpret_cast<uint8_t*>(aInfo);
  bytes[36] = 0;
  bytes[40] = 4;
  bytes[47] = 1;
}
