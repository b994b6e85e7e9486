/*
 * Index8 pixel driver: set-pixel, fill and copy row workers.
 *
 * Each family is one template over what varies (source format, colour kind,
 * blending); the exported workers are thin instantiations of it. Pixels are
 * palette indices, consecutive bytes; the x pitch is not read. Blending
 * reads the destination's colour from the palette and writes the index of
 * the result. RGB565 sources are empty entries.
 */
#include <string.h>

#include "vnidxops.h"
#include "vnpixdrv.h"
#include "vnrecordcolour.h"

namespace {

using namespace vnidx;

using vnbyte::Colour;

/* The driver's form of the record's values: its colour as a colour word,
   its opacity as the 8-bit alpha. */
struct IdxRecord {
  using ColourStepper = ColorStepper;
  static uint32_t FromRow(const VnGradientRow* aRow) { return ColourFromRow(aRow); }
  static uint32_t FromStepper(const ColorStepper& aStepper) { return aStepper.Colour(); }
  static uint32_t FromOpacity(uint32_t aAlpha) { return aAlpha; }
};

template <Colour C>
using RecordColour = vnbyte::RecordColour<IdxRecord, C>;
template <Colour C>
using Opacity = vnbyte::RecordOpacity<IdxRecord, C>;

/*******************************************************************************
 * Fill and set-pixel
 ******************************************************************************/

/* Opaque fill: single bytes up to a 4-byte boundary, single bytes from the
   end until the rest is a multiple of 4, four pixels per 32-bit store in
   between. */
inline void FillBytes(uint8_t* aDst, int32_t aWidth, uint32_t aPixel) {
  uint8_t* p = aDst;
  int32_t n = aWidth;
  while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 3u) != 0) {
    *p++ = static_cast<uint8_t>(aPixel);
    n--;
  }
  while ((n & 3) != 0) {
    n--;
    p[n] = static_cast<uint8_t>(aPixel);
  }
  uint32_t word = (aPixel & 0xFFu) * 0x01010101u;
  for (; n > 0; n -= 4, p += 4) memcpy(p, &word, 4);
}

template <Colour C, bool Blend>
inline void FillRowT(uint8_t* aDst, int32_t aWidth, const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  if constexpr (C == Colour::Solid) {
    uint32_t colour = ColourFromRow(aRow);
    uint32_t a = Alpha(colour);
    if (!Blend || a == 255) return FillBytes(aDst, aWidth, Index(colour));
    if (a == 0) return;
    for (int32_t i = 0; i < aWidth; i++) aDst[i] = static_cast<uint8_t>(BlendPixel(colour, aDst[i]));
  } else {
    RecordColour<C> colour(aRow);
    for (int32_t i = 0; i < aWidth; i++, colour.Step()) {
      uint32_t c = colour.Value();
      aDst[i] = static_cast<uint8_t>(Blend ? BlendPixel(c, aDst[i]) : Index(c));
    }
  }
}

template <bool Blend>
inline void SetPixelT(const VnSurfaceMemory* aDst, int32_t aX, int32_t aY, const VnGradientRow* aRow) {
  uint8_t* d = static_cast<uint8_t*>(
      Offset(aDst->Pixel1, static_cast<intptr_t>(aX) + static_cast<intptr_t>(aY) * aDst->Pitch1Y));
  uint32_t colour = ColourFromRow(aRow);
  *d = static_cast<uint8_t>(Blend ? BlendPixel(colour, *d) : Index(colour));
}

/*******************************************************************************
 * Copy: Native and Index8 sources
 ******************************************************************************/

/* Index() yields the pixel a plain copy writes, Colour() its colour. */
struct NativeSource {
  const uint8_t* mPixel;
  explicit NativeSource(const VnSurfaceMemory* aSrc) : mPixel(static_cast<const uint8_t*>(aSrc->Pixel1)) {}
  uint32_t Index(int32_t aIndex) const { return mPixel[aIndex]; }
  uint32_t Colour(int32_t aIndex) const { return VnGlobalClut[mPixel[aIndex]]; }
};

/* The palette entries of an Index8 surface hold global palette indices. */
struct Index8Source {
  const uint8_t* mPixel;
  const uint32_t* mClut;
  explicit Index8Source(const VnSurfaceMemory* aSrc)
      : mPixel(static_cast<const uint8_t*>(aSrc->Pixel1)), mClut(aSrc->Clut) {}
  uint32_t Index(int32_t aIndex) const { return mClut[mPixel[aIndex]] & 0xFFu; }
  uint32_t Colour(int32_t aIndex) const { return VnGlobalClut[Index(aIndex)]; }
};

enum class Copy { Plain, Blend, Weighted, WeightedBlend };

template <class Source, Copy K, Colour C>
inline void CopyRowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                     const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  Source src(aSrc);
  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  if constexpr (K == Copy::Plain) {
    for (int32_t i = 0; i < aWidth; i++) d[i] = static_cast<uint8_t>(src.Index(i));
  } else if constexpr (K == Copy::Blend) {
    for (int32_t i = 0; i < aWidth; i++) d[i] = static_cast<uint8_t>(BlendPixel(src.Colour(i), d[i]));
  } else {
    Opacity<C> opacity(aRow);
    for (int32_t i = 0; i < aWidth; i++, opacity.Step()) {
      uint32_t w = opacity.Value() + 1;
      if constexpr (K == Copy::Weighted)
        d[i] = static_cast<uint8_t>(vnidx::Index(Scaled(src.Colour(i), w)));
      else
        d[i] = static_cast<uint8_t>(MixPixel(src.Colour(i), d[i], w));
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
 * Copy: Alpha8 sources (the record's colour with the coverage as opacity)
 ******************************************************************************/

/* The pixel of the colour at coverage k over the pixel D. */
template <bool Blend>
inline uint32_t Covered(uint32_t aColour, uint32_t aK, uint32_t aDPixel) {
  uint32_t ca = Alpha(aColour);
  if constexpr (!Blend) {
    if (aK == 0) return VnColorIndexTable[0];
    if (aK == 255) return Index(aColour);
    return Index(WithAlpha(aColour, (ca * (aK + 1)) >> 8));
  } else {
    if (aK == 0 || ca == 0) return aDPixel;
    if (aK == 255 && ca == 255) return Index(aColour);
    return MixPixel(aColour, aDPixel, aK + 1);
  }
}

template <bool Blend, Colour C>
inline void CopyAlpha8RowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                           const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  const uint8_t* k = static_cast<const uint8_t*>(aSrc->Pixel1);
  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  RecordColour<C> colour(aRow);
  if constexpr (C == Colour::Solid && Blend) {
    /* One colour: a transparent one leaves the whole row alone. */
    if (Alpha(colour.Value()) == 0) return;
  }
  for (int32_t i = 0; i < aWidth; i++, colour.Step())
    d[i] = static_cast<uint8_t>(Covered<Blend>(colour.Value(), k[i], d[i]));
}

}  // namespace

/*******************************************************************************
 * Exported workers
 ******************************************************************************/

// (shared by the one-byte drivers)
#include "vnworkers_fill_exports.inc"
