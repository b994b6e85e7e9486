/*
 * LumA44 pixel driver: set-pixel, fill and copy row workers.
 *
 * Each family is one template over what varies (source format, colour kind,
 * blending); the exported workers are thin instantiations of it. Pixels are
 * bytes, consecutive; the x pitch is not read. Sources and forms without a
 * meaning here (RGB565) are empty entries.
 */
#include <string.h>

#include "vnlumops.h"
#include "vnpixdrv.h"
#include "vnrecordcolour.h"

namespace {

using namespace vnlum;

using vnbyte::Colour;

/* The driver's form of the record's values: its colour as a pixel, its
   opacity as the weight (o >> 4) + 1. */
struct LumRecord {
  using ColourStepper = ColorStepper;
  static uint32_t FromRow(const VnGradientRow* aRow) { return PixelFromRow(aRow); }
  static uint32_t FromStepper(const ColorStepper& aStepper) { return aStepper.Pixel(); }
  static uint32_t FromOpacity(uint32_t aAlpha) { return Weight(aAlpha); }
};

template <Colour C>
using RecordColour = vnbyte::RecordColour<LumRecord, C>;
template <Colour C>
using Opacity = vnbyte::RecordOpacity<LumRecord, C>;

/*******************************************************************************
 * Fill and set-pixel
 ******************************************************************************/

/* Opaque fill: single bytes up to a 4-byte boundary, four pixels per 32-bit
   store, then the remaining bytes. */
inline void FillBytes(uint8_t* aDst, int32_t aWidth, uint32_t aPixel) {
  uint8_t* p = aDst;
  int32_t n = aWidth;
  while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 3u) != 0) {
    *p++ = static_cast<uint8_t>(aPixel);
    n--;
  }
  uint32_t word = (aPixel & 0xFFu) * 0x01010101u;
  for (; n >= 4; n -= 4, p += 4) memcpy(p, &word, 4);
  while (n-- > 0) *p++ = static_cast<uint8_t>(aPixel);
}

template <Colour C, bool Blend>
inline void FillRowT(uint8_t* aDst, int32_t aWidth, const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  if constexpr (C == Colour::Solid) {
    uint32_t color = PixelFromRow(aRow);
    uint32_t a = A4(color);
    if (!Blend || a == 15) return FillBytes(aDst, aWidth, color);
    if (a == 0) return;
    for (int32_t i = 0; i < aWidth; i++) aDst[i] = static_cast<uint8_t>(aDst[i] == 0 ? color : Over4Raw(color, aDst[i]));
  } else {
    RecordColour<C> colour(aRow);
    for (int32_t i = 0; i < aWidth; i++, colour.Step()) {
      uint32_t c = colour.Value();
      aDst[i] = static_cast<uint8_t>(Blend ? Over4(c, aDst[i]) : c);
    }
  }
}

template <bool Blend>
inline void SetPixelT(const VnSurfaceMemory* aDst, int32_t aX, int32_t aY, const VnGradientRow* aRow) {
  uint8_t* d = static_cast<uint8_t*>(
      Offset(aDst->Pixel1, static_cast<intptr_t>(aX) + static_cast<intptr_t>(aY) * aDst->Pitch1Y));
  uint32_t color = PixelFromRow(aRow);
  *d = static_cast<uint8_t>(Blend ? Over4(color, *d) : color);
}

/*******************************************************************************
 * Copy: Native and Index8 sources
 ******************************************************************************/

struct NativeSource {
  const uint8_t* mPixel;
  explicit NativeSource(const VnSurfaceMemory* aSrc) : mPixel(static_cast<const uint8_t*>(aSrc->Pixel1)) {}
  uint32_t Pixel(int32_t aIndex) const { return mPixel[aIndex]; }
};

/* The palette entries of an Index8 surface hold LumA44 pixels in their low
   byte. */
struct Index8Source {
  const uint8_t* mPixel;
  const uint32_t* mClut;
  explicit Index8Source(const VnSurfaceMemory* aSrc)
      : mPixel(static_cast<const uint8_t*>(aSrc->Pixel1)), mClut(aSrc->Clut) {}
  uint32_t Pixel(int32_t aIndex) const { return mClut[mPixel[aIndex]] & 0xFFu; }
};

enum class Copy { Plain, Blend, Weighted, WeightedBlend };

template <class Source, Copy K, Colour C>
inline void CopyRowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                     const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  Source src(aSrc);
  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  if constexpr (K == Copy::Plain) {
    for (int32_t i = 0; i < aWidth; i++) d[i] = static_cast<uint8_t>(src.Pixel(i));
  } else if constexpr (K == Copy::Blend) {
    for (int32_t i = 0; i < aWidth; i++) d[i] = static_cast<uint8_t>(Over4(src.Pixel(i), d[i]));
  } else {
    Opacity<C> opacity(aRow);
    for (int32_t i = 0; i < aWidth; i++, opacity.Step()) {
      uint32_t s = src.Pixel(i);
      if constexpr (K == Copy::Weighted) {
        d[i] = static_cast<uint8_t>(Mul4(s, opacity.Value()));
      } else {
        if (A4(s) == 0) continue;
        d[i] = static_cast<uint8_t>(Lerp4(d[i], Over4(s, d[i]), opacity.Value()));
      }
    }
  }
}

/* The copy between equal formats is a block copy. */
template <>
inline void CopyRowT<NativeSource, Copy::Plain, Colour::Solid>(const VnSurfaceMemory* aDst,
                                                               const VnSurfaceMemory* aSrc, int32_t aWidth,
                                                               const VnGradientRow*) {
  if (aWidth > 0) memcpy(aDst->Pixel1, aSrc->Pixel1, static_cast<size_t>(aWidth));
}

/*******************************************************************************
 * Copy: Alpha8 sources (the record's colour tinted by the 4-bit coverage)
 ******************************************************************************/

template <bool Blend, Colour C>
inline void CopyAlpha8RowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                           const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  const uint8_t* k = static_cast<const uint8_t*>(aSrc->Pixel1);
  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  RecordColour<C> colour(aRow);
  if constexpr (C == Colour::Solid && Blend) {
    /* One colour: a transparent one leaves the whole row alone. */
    if (A4(colour.Value()) == 0) return;
  }
  for (int32_t i = 0; i < aWidth; i++, colour.Step()) {
    uint32_t k4 = k[i] >> 4;
    uint32_t col = colour.Value();
    if constexpr (!Blend) {
      d[i] = static_cast<uint8_t>(k4 == 0 ? 0 : (k4 == 15 ? col : Mul4(col, k4 + 1)));
    } else {
      uint32_t a = A4(col);
      if (k4 == 0 || a == 0) continue;
      if (k4 == 15 && a == 15) {
        d[i] = static_cast<uint8_t>(col);
        continue;
      }
      d[i] = static_cast<uint8_t>(Lerp4(d[i], Over4(col, d[i]), k4 + 1));
    }
  }
}

}  // namespace

/*******************************************************************************
 * Exported workers
 ******************************************************************************/

// (shared by the one-byte drivers)
#include "vnworkers_fill_exports.inc"
