/*
 * Pixel driver: the blends of one colour, done once per run of equal inputs.
 *
 * A solid colour blended at one opacity gives every destination pixel a
 * result that depends on that pixel alone, and one weighted by an Alpha8
 * coverage a result that depends on the pixel and the coverage. Flat art
 * repeats both along a row: while they equal those of the pixel before, that
 * pixel's result is stored again instead of being worked out anew. Runs are
 * recognised and stored a machine word of pixels at a time, two words per
 * step (four RGB565 pixels on the 32-bit board, eight where words have 64
 * bits); where a step finds anything else its pixels are blended one by one,
 * or, on targets with a vector unit, eight at a time. Internal to the
 * driver; not part of the engine's interface.
 */
#ifndef VNREPEATS_H
#define VNREPEATS_H

#include <stdint.h>
#include <string.h>

#include "vnpixops.h"

namespace vnpix {

/* The machine word in which runs are compared, and how many RGB565 pixels
   and Alpha8 coverages it holds. */
using RunWord = uintptr_t;
constexpr int32_t kRunPixels = static_cast<int32_t>(sizeof(RunWord) / 2);

inline RunWord LoadWord(const void* aAddress) {
  RunWord value;
  memcpy(&value, aAddress, sizeof value);
  return value;
}
inline void StoreWord(void* aAddress, RunWord aValue) { memcpy(aAddress, &aValue, sizeof aValue); }

/* A half-word or a byte repeated over a whole word. */
inline RunWord Spread16(uint32_t aValue) { return (~RunWord{0} / 0xFFFFu) * (aValue & 0xFFFFu); }

/* A byte repeated over a whole word: the coverages of two words of RGB565
   pixels. */
inline RunWord Spread8(uint32_t aValue) { return (~RunWord{0} / 0xFFu) * (aValue & 0xFFu); }

/*******************************************************************************
 * RGB565 destinations
 ******************************************************************************/

/* Eight RGB565 pixels of one colour (565 fields X, 6-bit alpha A6 1..62)
   over D: each field X + ((64 - A6) x D) >> 6, keeping its low bits, as
   Over565Raw does on the lane pairs. */
inline void OverEightsSolid565(uint16_t* aD, uint32_t aX565, uint32_t aA6) {
  const Lanes16 xr = Lanes16{} + static_cast<uint16_t>(aX565 >> 11);
  const Lanes16 xg = Lanes16{} + static_cast<uint16_t>((aX565 >> 5) & 0x3Fu);
  const Lanes16 xb = Lanes16{} + static_cast<uint16_t>(aX565 & 0x1Fu);
  const Lanes16 ia = Lanes16{} + static_cast<uint16_t>(64u - aA6);
  Lanes16 d;
  memcpy(&d, aD, sizeof d);
  const Lanes16 r = ((((d >> 11) * ia) >> 6) + xr) & 0x1F;
  const Lanes16 g = (((((d >> 5) & 0x3F) * ia) >> 6) + xg) & 0x3F;
  const Lanes16 b = ((((d & 0x1F) * ia) >> 6) + xb) & 0x1F;
  const Lanes16 out = r << 11 | g << 5 | b;
  memcpy(aD, &out, sizeof out);
}

/* One colour of 6-bit alpha 1..62 blended over a row of RGB565 pixels. */
inline void BlendRepeats565(uint16_t* aD, int32_t aWidth, uint32_t aX565, uint32_t aA6) {
  if (aWidth <= 0) return;
  uint32_t lastD = aD[0];
  uint32_t last = Over565Raw(aX565, aA6, lastD);
  auto one = [&](int32_t aAt) {
    const uint32_t d = aD[aAt];
    if (d != lastD) {
      lastD = d;
      last = Over565Raw(aX565, aA6, d);
    }
    aD[aAt] = static_cast<uint16_t>(last);
  };
  int32_t i = 0;
  /* Up to the first word boundary one pixel at a time. */
  while (i < aWidth && (reinterpret_cast<uintptr_t>(aD + i) & (sizeof(RunWord) - 1)) != 0) one(i++);
  constexpr int32_t kStep = 2 * kRunPixels;
  while (i + kStep <= aWidth) {
    const RunWord runD = Spread16(lastD), runOut = Spread16(last);
    while (i + kStep <= aWidth && LoadWord(aD + i) == runD && LoadWord(aD + i + kRunPixels) == runD) {
      StoreWord(aD + i, runOut);
      StoreWord(aD + i + kRunPixels, runOut);
      i += kStep;
    }
    if (i + kStep > aWidth) break;
    if constexpr (kLaneRows && kStep == 8) {
      lastD = aD[i + 7];
      OverEightsSolid565(aD + i, aX565, aA6);
      last = aD[i + 7];
    } else {
      for (int32_t j = 0; j < kStep; j++) one(i + j);
    }
    i += kStep;
  }
  for (; i < aWidth; i++) one(i);
}

/* One colour weighted by an Alpha8 coverage and blended over a row of
   RGB565 pixels (Lerp565 of D and the colour over D, the
   weight (k >> 2) + 1; coverages below 4 leave D alone, full coverage of an
   opaque colour stores it). The colour's 6-bit alpha is not 0. */
template <bool Opaque>
inline void CoverRepeats565T(uint16_t* aD, const uint8_t* aK, int32_t aWidth, uint32_t aColour) {
  const uint32_t full = To565(aColour);
  const uint32_t a6 = aColour >> 26;
  auto blend = [&](uint32_t aW, uint32_t aPixel) -> uint32_t {
    uint16_t d = static_cast<uint16_t>(aPixel);
    if (aW == 1) return d;
    if (Opaque && aW == 64) return full;
    Put<true, Store::WeightedOver, Weight::Coverage>(d, NativePixel{aColour}, aW);
    return d;
  };
  if (aWidth <= 0) return;
  uint32_t lastK = aK[0], lastD = aD[0];
  uint32_t last = blend(WeightOf<true>(lastK), lastD);
  auto one = [&](int32_t aAt) {
    const uint32_t k = aK[aAt], d = aD[aAt];
    if (k != lastK || d != lastD) {
      lastK = k;
      lastD = d;
      last = blend(WeightOf<true>(k), d);
    }
    aD[aAt] = static_cast<uint16_t>(last);
  };
  int32_t i = 0;
  while (i < aWidth && (reinterpret_cast<uintptr_t>(aD + i) & (sizeof(RunWord) - 1)) != 0) one(i++);
  constexpr int32_t kStep = 2 * kRunPixels;
  while (i + kStep <= aWidth) {
    const RunWord runK = Spread8(lastK), runD = Spread16(lastD), runOut = Spread16(last);
    while (i + kStep <= aWidth && LoadWord(aK + i) == runK && LoadWord(aD + i) == runD &&
           LoadWord(aD + i + kRunPixels) == runD) {
      StoreWord(aD + i, runOut);
      StoreWord(aD + i + kRunPixels, runOut);
      i += kStep;
    }
    if (i + kStep > aWidth) break;
    if constexpr (kLaneRows && kStep == 8) {
      lastK = aK[i + 7];
      lastD = aD[i + 7];
      CoverEights565(aD + i, aK + i, 8, full, a6);
      last = aD[i + 7];
    } else {
      for (int32_t j = 0; j < kStep; j++) one(i + j);
    }
    i += kStep;
  }
  for (; i < aWidth; i++) one(i);
}

inline void CoverRepeats565(uint16_t* aD, const uint8_t* aK, int32_t aWidth, uint32_t aColour) {
  if (aColour >> 26 == 63) return CoverRepeats565T<true>(aD, aK, aWidth, aColour);
  CoverRepeats565T<false>(aD, aK, aWidth, aColour);
}

/*******************************************************************************
 * Native destinations
 ******************************************************************************/

/* One colour (alpha 1..254) blended over a row of native words: Over with
   its shortcut for a destination word of 0. */
inline void BlendRepeatsNative(uint32_t* aD, int32_t aWidth, uint32_t aColour) {
  if (aWidth <= 0) return;
  uint32_t lastD = aD[0];
  uint32_t last = lastD == 0 ? aColour : OverRaw(aColour, lastD);
  for (int32_t i = 0; i < aWidth; i++) {
    const uint32_t d = aD[i];
    if (d != lastD) {
      lastD = d;
      last = d == 0 ? aColour : OverRaw(aColour, d);
    }
    aD[i] = last;
  }
}

/* One colour (alpha not 0) weighted by an Alpha8 coverage and blended over
   a row of native words (the WeightedOver rule with the weight k + 1). */
inline void CoverRepeatsNative(uint32_t* aD, const uint8_t* aK, int32_t aWidth, uint32_t aColour) {
  if (aWidth <= 0) return;
  auto blend = [&](uint32_t aK8, uint32_t aPixel) {
    uint32_t d = aPixel;
    Put<false, Store::WeightedOver, Weight::Coverage>(d, NativePixel{aColour}, WeightOf<false>(aK8));
    return d;
  };
  uint32_t lastK = aK[0], lastD = aD[0];
  uint32_t last = blend(lastK, lastD);
  for (int32_t i = 0; i < aWidth; i++) {
    const uint32_t k = aK[i], d = aD[i];
    if (k != lastK || d != lastD) {
      lastK = k;
      lastD = d;
      last = blend(k, d);
    }
    aD[i] = last;
  }
}

}  // namespace vnpix

#endif /* VNREPEATS_H */
