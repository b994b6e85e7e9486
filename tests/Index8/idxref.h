// Plain reference of the Index8 pixel formulas, channel by channel straight
// from their definitions, over the build's palette and colour-index table.
#ifndef IDXREF_H
#define IDXREF_H

#include <cstdint>

#include "vnindex8.h"

namespace idxref {

inline uint32_t Ch(uint32_t c, int i) { return (c >> (8 * i)) & 0xFF; }
inline uint32_t Make(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | (a & 0xFF) << 24;
}
inline uint32_t WithAlpha(uint32_t c, uint32_t a) { return Make(Ch(c, 0), Ch(c, 1), Ch(c, 2), a); }

inline uint32_t Key(uint32_t c) {
  return (Ch(c, 3) >> 6) << 12 | (Ch(c, 0) >> 4) << 8 | (Ch(c, 2) >> 4) << 4 | (Ch(c, 1) >> 4);
}
inline uint32_t Index(uint32_t c) { return VnColorIndexTable[Key(c)]; }
inline uint32_t Colour(uint32_t pixel) { return VnGlobalClut[pixel & 0xFF]; }

inline uint32_t InvAlpha(uint32_t a) { return a == 0 ? 0 : (65280 + a - 1) / a; }

// Mix(S, D, w): the colour of the result; channels are returned unmasked
// through *aMax (the largest channel before packing).
inline uint32_t MixSw(uint32_t s, uint32_t d, uint32_t sw, uint32_t* aMax = nullptr) {
  uint32_t ad = Ch(d, 3);
  uint32_t dw = ad == 0 ? 0 : ((ad + 1) * (256 - sw)) >> 8;
  uint32_t total = sw + dw;
  uint32_t c[3];
  for (int i = 0; i < 3; i++) {
    c[i] = (sw * Ch(s, i) + dw * Ch(d, i)) >> 8;
    if (total >= 1 && total <= 255) c[i] = (c[i] * InvAlpha(total - 1)) >> 8;
    if (aMax && c[i] > *aMax) *aMax = c[i];
  }
  return Make(c[0], c[1], c[2], total == 0 ? 0 : total - 1);
}

// The pixel of S mixed onto pixel D with weight w (0 leaves D).
inline uint32_t MixPixel(uint32_t s, uint32_t dPixel, uint32_t w) {
  if (Ch(s, 3) == 0 || w == 0) return dPixel;
  return Index(MixSw(s, Colour(dPixel), (w * (Ch(s, 3) + 1)) >> 8));
}

// The plain blend with its two shortcuts.
inline uint32_t BlendPixel(uint32_t s, uint32_t dPixel) {
  if (Ch(s, 3) == 0) return dPixel;
  if (Ch(s, 3) == 255 || Ch(Colour(dPixel), 3) == 0) return Index(s);
  return MixPixel(s, dPixel, 256);
}

inline uint32_t ScaledPixel(uint32_t s, uint32_t weight) { return Index(WithAlpha(s, (weight * Ch(s, 3)) >> 8)); }

// Alpha8 coverage k of colour col over pixel D.
inline uint32_t Covered(uint32_t col, uint32_t k, uint32_t dPixel, bool blend) {
  uint32_t ca = Ch(col, 3);
  if (!blend) {
    if (k == 0) return VnColorIndexTable[0];
    if (k == 255) return Index(col);
    return Index(WithAlpha(col, (ca * (k + 1)) >> 8));
  }
  if (k == 0 || ca == 0) return dPixel;
  if (k == 255 && ca == 255) return Index(col);
  return Index(MixSw(col, Colour(dPixel), ((k + 1) * (ca + 1)) >> 8));
}

}  // namespace idxref

#endif
