/*
 * Index8 pixel driver: format variant and colour packing. The engine's
 * information record keeps its colour-format bytes 0 in this build.
 */
#include "vncolorformat.h"
#include "vnidxops.h"
#include "vnpixdrv.h"

using namespace vnidx;

/* Native and frame-buffer format Index8 (11); no separate screen format. */
static_assert(VN_COLOR_FORMAT == VN_COLOR_FORMAT_INDEX8, "the Index8 driver is built for the Index8 frame buffer");
const uint32_t VnPixelDriverVariant = VnColorFormatIndex8;

/* Not premultiplied: gradients and colour records carry the channels as
   given. */
uint32_t VnPackColor(uint32_t aRed, uint32_t aGreen, uint32_t aBlue, uint32_t aAlpha) {
  return Make(aRed, aGreen, aBlue, aAlpha);
}

/* A palette entry of an Index8 surface holds the global palette's index of
   the colour. */
uint32_t VnPackClutEntry(uint32_t aRed, uint32_t aGreen, uint32_t aBlue, uint32_t aAlpha) {
  return VnColorIndexTable[Key(aRed, aGreen, aBlue, aAlpha)];
}

void VnGetColorFormatSpecificInfo(VnGraphicsEngineInfo*) {}
