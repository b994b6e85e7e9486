/*
 * Pixel driver: the blends of one colour, done once per run of equal inputs.
 *
 * A solid colour blended at one opacity gives every destination pixel a
 * result that depends on that pixel alone, and one weighted by an Alpha8
 * coverage a result that depends on the pixel and the coverage. Flat art
 * repeats both along a row: while they equal those of the pixel before, that
 * pixel's result is stored again instead of being worked out anew, and
 * once a pixel repeats the one before, whole machine words of pixels that
 * repeat it too are stored at once (by the coverage blend in rows that
 * start with a word of one coverage over one pixel). On targets with a
 * vector unit the row goes in groups of eight instead: a group that repeats
 * the last result is stored as a whole, any other is blended eight lanes at
 * a time. The coverage blend decides that once per row: a row that does not
 * start with one coverage over one pixel is blended eight lanes at a time
 * throughout; and a row of eight pixels or more ends with its last eight,
 * blended from the pixels as they were, leaving none for one at a time.
 * Internal to the driver; not part of the engine's interface.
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

/* A half-word (an RGB565 pixel) repeated over a whole word. */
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
  const Lanes16 ia = Lanes16{} + static_cast<uint16_t>(64u - aA6);
  Lanes16 d;
  memcpy(&d, aD, sizeof d);
  const Lanes16 out = Join565(OverLanes565(SpreadFields565(aX565), ia, FieldsOf565(d)));
  memcpy(aD, &out, sizeof out);
}

/* One colour of 6-bit alpha 1..62 blended over a row of RGB565 pixels. */
inline void BlendRepeats565(uint16_t* aD, int32_t aWidth, uint32_t aX565, uint32_t aA6) {
  if (aWidth <= 0) return;
  uint32_t lastD = aD[0];
  uint32_t last = Over565Raw(aX565, aA6, lastD);
  int32_t i = 0;
  if constexpr (kLaneRows) {
    auto one = [&](int32_t aAt) {
      const uint32_t d = aD[aAt];
      if (d != lastD) {
        lastD = d;
        last = Over565Raw(aX565, aA6, d);
      }
      aD[aAt] = static_cast<uint16_t>(last);
    };
    while (i + 8 <= aWidth) {
      const RunWord runD = Spread16(lastD), runOut = Spread16(last);
      if (LoadWord(aD + i) == runD && LoadWord(aD + i + kRunPixels) == runD) {
        StoreWord(aD + i, runOut);
        StoreWord(aD + i + kRunPixels, runOut);
      } else {
        lastD = aD[i + 7];
        OverEightsSolid565(aD + i, aX565, aA6);
        last = aD[i + 7];
      }
      i += 8;
    }
    for (; i < aWidth; i++) one(i);
  } else {
    while (i < aWidth) {
      const uint32_t d = aD[i];
      if (d != lastD) {
        lastD = d;
        last = Over565Raw(aX565, aA6, d);
        aD[i++] = static_cast<uint16_t>(last);
        continue;
      }
      aD[i++] = static_cast<uint16_t>(last);
      if ((reinterpret_cast<uintptr_t>(aD + i) & (sizeof(RunWord) - 1)) != 0) continue;
      const RunWord runD = Spread16(lastD), runOut = Spread16(last);
      while (i + 2 * kRunPixels <= aWidth && LoadWord(aD + i) == runD && LoadWord(aD + i + kRunPixels) == runD) {
        StoreWord(aD + i, runOut);
        StoreWord(aD + i + kRunPixels, runOut);
        i += 2 * kRunPixels;
      }
    }
  }
}

/* From aFrom (at a word boundary) on, while two words of pixels are all
   aPixel and their coverages all that of the pixel before aFrom: stores
   aResult over them; where the run ends. */
[[gnu::noinline]] inline int32_t CoverRun565(uint16_t* aD, const uint8_t* aK, int32_t aFrom, int32_t aWidth,
                                            uint32_t aPixel, uint16_t aResult) {
  const RunWord runK = Spread8(aK[aFrom - 1]), runD = Spread16(aPixel), runOut = Spread16(aResult);
  int32_t i = aFrom;
  while (i + 2 * kRunPixels <= aWidth && LoadWord(aK + i) == runK && LoadWord(aD + i) == runD &&
         LoadWord(aD + i + kRunPixels) == runD) {
    StoreWord(aD + i, runOut);
    StoreWord(aD + i + kRunPixels, runOut);
    i += 2 * kRunPixels;
  }
  return i;
}

/* One colour weighted by an Alpha8 coverage and blended over a row of
   RGB565 pixels (Lerp565 of D and the colour over D, the
   weight (k >> 2) + 1; coverages below 4 leave D alone, full coverage of an
   opaque colour stores it). The colour's 6-bit alpha is not 0. */
template <bool Opaque>
inline void CoverRepeats565T(uint16_t* aD, const uint8_t* aK, int32_t aWidth, uint32_t aColour) {
  const uint32_t full = To565(aColour);
  const uint32_t a6 = aColour >> 26;
  /* Lerp565 of D and the colour over D (the colour itself when opaque). */
  auto blend = [&](uint32_t aW, uint32_t aD) -> uint32_t {
    if (aW == 1) return aD;
    if (Opaque) return Lerp565(aD, full, aW);
    return Lerp565(aD, Over565Raw(full, a6, aD), aW);
  };
  if (aWidth <= 0) return;
  int32_t i = 0;
  if constexpr (kLaneRows) {
    /* A row shorter than a group, one pixel at a time. */
    if (aWidth < 8) {
      for (; i < aWidth; i++) {
        const uint32_t w = WeightOf<true>(aK[i]);
        if (w == 1) continue;
        aD[i] = static_cast<uint16_t>(Opaque && w == 64 ? full : blend(w, aD[i]));
      }
      return;
    }
    const CoverLanes565<Opaque> lanes(full, a6);
    /* The row's last eight pixels are blended first and stored last: the
       group before them may overlap them, and stores the same results
       there, for each pixel's result depends on its own coverage and
       destination alone. */
    const int32_t lastAt = aWidth - 8;
    const Lanes16 lastGroup = lanes.Blend(aD + lastAt, aK + lastAt);
    const uint32_t k0 = aK[0], d0 = aD[0];
    if (LoadWord(aK) == Spread8(k0) && LoadWord(aD) == Spread16(d0) && LoadWord(aD + kRunPixels) == Spread16(d0)) {
      /* A row that starts with one coverage over one pixel: a group that
         repeats the last result is stored as a whole. */
      uint32_t lastK = k0, lastD = d0, last = blend(WeightOf<true>(k0), d0);
      for (; i < lastAt; i += 8) {
        const RunWord runK = Spread8(lastK), runD = Spread16(lastD), runOut = Spread16(last);
        if (LoadWord(aK + i) == runK && LoadWord(aD + i) == runD && LoadWord(aD + i + kRunPixels) == runD) {
          StoreWord(aD + i, runOut);
          StoreWord(aD + i + kRunPixels, runOut);
          continue;
        }
        lastK = aK[i + 7];
        lastD = aD[i + 7];
        lanes.Put(aD + i, aK + i);
        last = aD[i + 7];
      }
    } else {
      /* Any other row is blended eight lanes at a time throughout, as
         varied art needs. */
      for (; i < lastAt; i += 8) lanes.Put(aD + i, aK + i);
    }
    lanes.Store(aD + lastAt, lastGroup);
  } else {
    /* Coverages that leave the pixel alone, and full coverage of an opaque
       colour (glyph and shape interiors), are settled before the
       comparison of the weight, so that the weight 0 it starts with
       matches none. */
    uint32_t lastW = 0, lastD = 0;
    uint16_t last = 0;
    /* Whole words of the same pixels under the same coverage are looked for
       in rows that start with a word of one coverage over one pixel only. */
    const bool runs = aWidth >= 2 * kRunPixels && LoadWord(aK) == Spread8(aK[0]) &&
                      LoadWord(aD) == Spread16(aD[0]);
    for (; i < aWidth; i++) {
      const uint32_t w = WeightOf<true>(aK[i]);
      if (w == 1) continue;
      if (Opaque && w == 64) {
        aD[i] = static_cast<uint16_t>(full);
        continue;
      }
      const uint32_t d = aD[i];
      if (w == lastW && d == lastD) [[likely]] {
        aD[i] = last;
        /* From a word boundary on, whole words of the same pixels under the
           same coverage. */
        if (runs && (reinterpret_cast<uintptr_t>(aD + i + 1) & (sizeof(RunWord) - 1)) == 0 && aK[i] == aK[i - 1])
          i = CoverRun565(aD, aK, i + 1, aWidth, lastD, last) - 1;
        continue;
      }
      lastW = w;
      lastD = d;
      last = static_cast<uint16_t>(blend(w, d));
      aD[i] = last;
    }
  }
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
