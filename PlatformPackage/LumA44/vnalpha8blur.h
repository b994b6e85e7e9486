/*
 * The box-blur pass of Alpha8 rows into Alpha8 columns, shared by the
 * drivers with a one-byte native format (LumA44, Index8): the engine blurs
 * glyph and shadow coverage the same way whatever the frame buffer. Each
 * driver's VnAlpha8FilterAlpha8Blur keeps its own radius cache.
 * Internal to the drivers; not part of the engine's interface.
 */
#ifndef VNALPHA8BLUR_H
#define VNALPHA8BLUR_H

#include <stdint.h>

#include "vnpixdrv.h"

namespace vnblur {

/* The radius of the worker's last call and 0x10000 / (2 r + 1) + 1. */
struct BlurCache {
  int32_t cachedRadius;
  uint32_t cachedInv;
};

/* One pass: output i averages source bytes i - r to i + r of [low, high);
   the divisor counts the pixels of the extents (left before output 0, right
   from output 0 on), divided exactly near the ends. Output runs down the
   destination column (its y pitch). */
inline void Alpha8BlurPass(BlurCache& aCache, const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc,
                           int32_t aCount, int32_t aLow, int32_t aHigh, int32_t aLeft, int32_t aRight,
                           int32_t aRadius) {
  int32_t r = aRadius;
  if (r != aCache.cachedRadius) {
    aCache.cachedRadius = r;
    aCache.cachedInv = static_cast<uint32_t>(0x10000 / (2 * r + 1) + 1);
  }
  if (aCount <= 0) return;
  const uint8_t* src = static_cast<const uint8_t*>(aSrc->Pixel1);
  uint32_t sum = 0;
  int32_t from = aLow > -r ? aLow : -r;
  int32_t to = aHigh < r + 1 ? aHigh : r + 1;
  for (int32_t k = from; k < to; k++) sum += src[k];

  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  intptr_t step = aDst->Pitch1Y;
  uint32_t full = static_cast<uint32_t>(2 * r + 1);
  for (int32_t i = 0; i < aCount; i++, d += step) {
    int32_t left = aLeft + i < r ? aLeft + i : r;
    int32_t right = aRight - i < r + 1 ? aRight - i : r + 1;
    uint32_t n = static_cast<uint32_t>(left + right);
    uint32_t avg = n == full ? (sum * aCache.cachedInv) >> 16 : (n ? sum / n : 0);
    *d = static_cast<uint8_t>(avg);
    int32_t out = i - r;
    if (out >= aLow && out < aHigh) sum -= src[out];
    int32_t in = i + r + 1;
    if (in >= aLow && in < aHigh) sum += src[in];
  }
}

}  // namespace vnblur

#endif /* VNALPHA8BLUR_H */
