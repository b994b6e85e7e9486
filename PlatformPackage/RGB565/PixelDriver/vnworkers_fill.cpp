/*
 * Pixel driver: set-pixel, fill and copy row workers.
 *
 * Each family is one template over what varies (source format, colour kind,
 * blending, native or screen destination); the exported workers are thin
 * instantiations of it. Destination pixels are consecutive (4 bytes native,
 * 2 bytes RGB565); the x pitch is not read.
 */
#include <string.h>
#include <wchar.h>

#include "vnpixdrv.h"
#include "vnpixops.h"

namespace {

using namespace vnpix;

enum class Colour { Solid, Gradient };

/* The colour of the record as seen by one pixel: constant for Solid,
   stepped per pixel for Gradient. */
template <Colour C>
struct RecordColour;

template <>
struct RecordColour<Colour::Solid> {
  uint32_t mNative;
  explicit RecordColour(const VnGradientRow* aRow) : mNative(NativeFromRow(aRow)) {}
  uint32_t Native() const { return mNative; }
  void Step() {}
};

template <>
struct RecordColour<Colour::Gradient> {
  ColorStepper mStepper;
  explicit RecordColour(const VnGradientRow* aRow) : mStepper(aRow) {}
  uint32_t Native() const { return mStepper.Native(); }
  void Step() { mStepper.Step(); }
};

/*******************************************************************************
 * Fill and set-pixel
 ******************************************************************************/

/* Fills n 32-bit words at a 4-byte aligned address with one value: the C
   library's word fill where wchar_t is a 32-bit word (it picks the widest
   stores the processor offers), else a plain loop. */
inline void FillWords(uint8_t* aDst, int32_t aCount, uint32_t aValue) {
  if (aCount <= 0) return;
  if constexpr (sizeof(wchar_t) == 4) {
    wmemset(reinterpret_cast<wchar_t*>(aDst), static_cast<wchar_t>(aValue), static_cast<size_t>(aCount));
  } else {
    for (int32_t i = 0; i < aCount; i++) Store32(aDst + 4 * i, aValue);
  }
}

/* Opaque RGB565 fill: two pixels per 32-bit store, one leading pixel when the
   row does not start on a 4-byte boundary and one trailing pixel when the
   rest is odd. */
inline void FillScreenOpaque(uint16_t* aDst, int32_t aWidth, uint32_t aCol565) {
  uint8_t* p = reinterpret_cast<uint8_t*>(aDst);
  int32_t n = aWidth;
  if ((reinterpret_cast<uintptr_t>(p) & 2u) != 0) {
    Store16(p, static_cast<uint16_t>(aCol565));
    p += 2;
    n--;
  }
  int32_t pairs = n >> 1;
  if ((reinterpret_cast<uintptr_t>(p) & 3u) == 0) {
    FillWords(p, pairs, aCol565 | aCol565 << 16);
  } else {
    for (int32_t i = 0; i < pairs; i++) Store32(p + 4 * i, aCol565 | aCol565 << 16);
  }
  p += 4 * pairs;
  if (n & 1) Store16(p, static_cast<uint16_t>(aCol565));
}

inline void FillNativeOpaque(uint32_t* aDst, int32_t aWidth, uint32_t aColor) {
  FillWords(reinterpret_cast<uint8_t*>(aDst), aWidth, aColor);
}

template <bool Screen, Colour C, bool Blend>
inline void FillRowT(void* aPixel, int32_t aWidth, const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  if constexpr (C == Colour::Solid) {
    uint32_t color = NativeFromRow(aRow);
    uint32_t a = color >> 24;
    if constexpr (!Screen) {
      uint32_t* d = static_cast<uint32_t*>(aPixel);
      if (!Blend || a == 255) return FillNativeOpaque(d, aWidth, color);
      if (a == 0) return;
      uint32_t ia = 256u - a;
      uint32_t srb = color & kLaneRB;
      uint32_t sag = color & kLaneAG;
      for (int32_t i = 0; i < aWidth; i++) {
        uint32_t dv = d[i];
        if (dv == 0) {
          d[i] = color;
          continue;
        }
        uint32_t rb = ((((dv & kLaneRB) * ia) >> 8) & kLaneRB) + srb;
        uint32_t ag = ((((dv >> 8) & kLaneRB) * ia) & kLaneAG) + sag;
        d[i] = (rb & kLaneRB) | (ag & kLaneAG);
      }
    } else {
      uint16_t* d = static_cast<uint16_t*>(aPixel);
      uint32_t c565 = To565(color);
      uint32_t a6 = a >> 2;
      if (!Blend || a6 == 63) return FillScreenOpaque(d, aWidth, c565);
      if (a6 == 0) return;
      uint32_t ia = 64u - a6;
      uint32_t crb = c565 & kLane565RB;
      uint32_t cg = c565 & kLane565G;
      for (int32_t i = 0; i < aWidth; i++) {
        uint32_t dv = d[i];
        uint32_t rb = ((((dv & kLane565RB) * ia) >> 6) & kLane565RB) + crb;
        uint32_t g = ((((dv & kLane565G) * ia) >> 6) & kLane565G) + cg;
        d[i] = static_cast<uint16_t>((rb & kLane565RB) | (g & kLane565G));
      }
    }
  } else {
    ColorStepper colour(aRow);
    if constexpr (!Screen) {
      uint32_t* d = static_cast<uint32_t*>(aPixel);
      for (int32_t i = 0; i < aWidth; i++, colour.Step()) {
        uint32_t c = colour.Native();
        d[i] = Blend ? Over(c, d[i]) : c;
      }
    } else {
      uint16_t* d = static_cast<uint16_t*>(aPixel);
      for (int32_t i = 0; i < aWidth; i++, colour.Step()) {
        uint32_t c = colour.Native();
        d[i] = static_cast<uint16_t>(Blend ? Over565(c, d[i]) : To565(c));
      }
    }
  }
}

template <bool Screen, bool Blend>
inline void SetPixelT(const VnSurfaceMemory* aDst, int32_t aX, int32_t aY, const VnGradientRow* aRow) {
  void* pixel = Offset(aDst->Pixel1, static_cast<intptr_t>(aX) * (Screen ? 2 : 4) +
                                         static_cast<intptr_t>(aY) * aDst->Pitch1Y);
  uint32_t color = NativeFromRow(aRow);
  if constexpr (!Screen) {
    uint32_t* d = static_cast<uint32_t*>(pixel);
    *d = Blend ? Over(color, *d) : color;
  } else {
    uint16_t* d = static_cast<uint16_t*>(pixel);
    *d = static_cast<uint16_t>(Blend ? Over565(color, *d) : To565(color));
  }
}

/*******************************************************************************
 * Copy: Native, Index8 and RGB565 sources
 ******************************************************************************/

struct NativeSource {
  static constexpr bool kOpaque = false;
  const uint32_t* mPixel;
  explicit NativeSource(const VnSurfaceMemory* aSrc) : mPixel(static_cast<const uint32_t*>(aSrc->Pixel1)) {}
  uint32_t Native(int32_t aIndex) const { return mPixel[aIndex]; }
  uint32_t As565(int32_t aIndex) const { return To565(mPixel[aIndex]); }
};

struct Index8Source {
  static constexpr bool kOpaque = false;
  const uint8_t* mPixel;
  const uint32_t* mClut;
  explicit Index8Source(const VnSurfaceMemory* aSrc)
      : mPixel(static_cast<const uint8_t*>(aSrc->Pixel1)), mClut(aSrc->Clut) {}
  uint32_t Native(int32_t aIndex) const { return mClut[mPixel[aIndex]]; }
  uint32_t As565(int32_t aIndex) const { return To565(Native(aIndex)); }
};

struct RGB565Source {
  static constexpr bool kOpaque = true;
  const uint16_t* mPixel;
  explicit RGB565Source(const VnSurfaceMemory* aSrc) : mPixel(static_cast<const uint16_t*>(aSrc->Pixel1)) {}
  uint32_t Native(int32_t aIndex) const { return Widen(mPixel[aIndex]); }
  uint32_t As565(int32_t aIndex) const { return mPixel[aIndex]; }
};

enum class Copy { Plain, Blend, Weighted, WeightedBlend };

/* The opacity of the record: constant (Solid) or stepped (Gradient). */
template <Colour C>
struct Opacity;

template <>
struct Opacity<Colour::Solid> {
  uint32_t mAlpha;
  explicit Opacity(const VnGradientRow* aRow)
      : mAlpha(Channel(static_cast<uint32_t>(aRow->Channel[3].Value))) {}
  uint32_t Alpha() const { return mAlpha; }
  void Step() {}
};

template <>
struct Opacity<Colour::Gradient> {
  AlphaStepper mStepper;
  explicit Opacity(const VnGradientRow* aRow) : mStepper(aRow) {}
  uint32_t Alpha() const { return mStepper.Alpha(); }
  void Step() { mStepper.Step(); }
};

template <class Source, bool Screen, Copy K, Colour C>
inline void CopyRowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                     const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  Source src(aSrc);
  if constexpr (!Screen) {
    uint32_t* d = static_cast<uint32_t*>(aDst->Pixel1);
    if constexpr (K == Copy::Plain) {
      for (int32_t i = 0; i < aWidth; i++) d[i] = src.Native(i);
    } else if constexpr (K == Copy::Blend) {
      for (int32_t i = 0; i < aWidth; i++) {
        uint32_t s = src.Native(i);
        uint32_t a = s >> 24;
        if (a == 0) continue;
        uint32_t dv = d[i];
        d[i] = (a == 255 || dv == 0) ? s : OverRaw(s, dv);
      }
    } else {
      Opacity<C> opacity(aRow);
      for (int32_t i = 0; i < aWidth; i++, opacity.Step()) {
        uint32_t h = opacity.Alpha() + 1;
        uint32_t s = src.Native(i);
        if constexpr (K == Copy::Weighted) {
          d[i] = s == 0 ? 0 : Mul(s, h);
        } else if constexpr (Source::kOpaque) {
          d[i] = Lerp(d[i], s, h);
        } else {
          uint32_t a = s >> 24;
          if (a == 0) continue;
          uint32_t dv = d[i];
          uint32_t x = (a == 255 || dv == 0) ? s : OverRaw(s, dv);
          d[i] = Lerp(dv, x, h);
        }
      }
    }
  } else {
    uint16_t* d = static_cast<uint16_t*>(aDst->Pixel1);
    if constexpr (K == Copy::Plain) {
      for (int32_t i = 0; i < aWidth; i++) d[i] = static_cast<uint16_t>(src.As565(i));
    } else if constexpr (K == Copy::Blend) {
      for (int32_t i = 0; i < aWidth; i++) {
        uint32_t s = src.Native(i);
        uint32_t a6 = s >> 26;
        if (a6 == 0) continue;
        d[i] = static_cast<uint16_t>(a6 == 63 ? To565(s) : Over565Raw(To565(s), a6, d[i]));
      }
    } else {
      Opacity<C> opacity(aRow);
      for (int32_t i = 0; i < aWidth; i++, opacity.Step()) {
        uint32_t h6 = (opacity.Alpha() >> 2) + 1;
        if constexpr (K == Copy::Weighted) {
          d[i] = static_cast<uint16_t>(Mul565(src.As565(i), h6));
        } else if constexpr (Source::kOpaque) {
          d[i] = static_cast<uint16_t>(Lerp565(d[i], src.As565(i), h6));
        } else {
          uint32_t s = src.Native(i);
          uint32_t a6 = s >> 26;
          if (a6 == 0) continue;
          uint32_t dv = d[i];
          uint32_t x = a6 == 63 ? To565(s) : Over565Raw(To565(s), a6, dv);
          d[i] = static_cast<uint16_t>(Lerp565(dv, x, h6));
        }
      }
    }
  }
}

/* The two copies between equal formats are block copies. */
template <>
inline void CopyRowT<NativeSource, false, Copy::Plain, Colour::Solid>(const VnSurfaceMemory* aDst,
                                                                      const VnSurfaceMemory* aSrc,
                                                                      int32_t aWidth,
                                                                      const VnGradientRow*) {
  if (aWidth > 0) memcpy(aDst->Pixel1, aSrc->Pixel1, static_cast<size_t>(aWidth) * 4u);
}

template <>
inline void CopyRowT<RGB565Source, true, Copy::Plain, Colour::Solid>(const VnSurfaceMemory* aDst,
                                                                     const VnSurfaceMemory* aSrc,
                                                                     int32_t aWidth,
                                                                     const VnGradientRow*) {
  if (aWidth > 0) memcpy(aDst->Pixel1, aSrc->Pixel1, static_cast<size_t>(aWidth) * 2u);
}

/*******************************************************************************
 * Copy: Alpha8 sources (the record's colour tinted by the coverage)
 ******************************************************************************/

template <bool Screen, bool Blend, Colour C>
inline void CopyAlpha8RowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                           const VnGradientRow* aRow) {
  if (aWidth <= 0) return;
  const uint8_t* k = static_cast<const uint8_t*>(aSrc->Pixel1);
  RecordColour<C> colour(aRow);
  if constexpr (C == Colour::Solid && Blend) {
    /* One colour: a transparent one leaves the whole row alone. */
    if (Screen ? (colour.Native() >> 26) == 0 : (colour.Native() >> 24) == 0) return;
  }
  if constexpr (!Screen) {
    uint32_t* d = static_cast<uint32_t*>(aDst->Pixel1);
    for (int32_t i = 0; i < aWidth; i++, colour.Step()) {
      uint32_t coverage = k[i];
      uint32_t col = colour.Native();
      if constexpr (!Blend) {
        d[i] = Mul(col, coverage + 1);
      } else {
        uint32_t a = col >> 24;
        if (coverage == 0 || a == 0) continue;
        if (coverage == 255 && a == 255) {
          d[i] = col;
          continue;
        }
        uint32_t dv = d[i];
        uint32_t x = (dv == 0 || a == 255) ? col : OverRaw(col, dv);
        d[i] = Lerp(dv, x, coverage + 1);
      }
    }
  } else {
    uint16_t* d = static_cast<uint16_t*>(aDst->Pixel1);
    for (int32_t i = 0; i < aWidth; i++, colour.Step()) {
      uint32_t coverage = k[i];
      uint32_t col = colour.Native();
      uint32_t c565 = To565(col);
      if constexpr (!Blend) {
        d[i] = static_cast<uint16_t>(Tint565(c565, coverage));
      } else {
        uint32_t a6 = col >> 26;
        if (coverage < 4 || a6 == 0) continue;
        uint32_t m = coverage >> 2;
        uint32_t dv = d[i];
        uint32_t x = a6 == 63 ? c565 : Over565Raw(c565, a6, dv);
        d[i] = static_cast<uint16_t>(Lerp565(dv, x, m + 1));
      }
    }
  }
}

}  // namespace

/*******************************************************************************
 * Exported workers
 ******************************************************************************/

#define VN_SET_PIXEL(aName, aScreen, aBlend)                                                  \
  void aName(const VnSurfaceMemory* aDst, int32_t aX, int32_t aY, const VnGradientRow* aRow) { \
    SetPixelT<aScreen, aBlend>(aDst, aX, aY, aRow);                                            \
  }

#define VN_FILL_ROW(aName, aScreen, aColour, aBlend)                                 \
  void aName(const VnSurfaceMemory* aDst, int32_t aWidth, const VnGradientRow* aRow) { \
    FillRowT<aScreen, Colour::aColour, aBlend>(aDst->Pixel1, aWidth, aRow);            \
  }

#define VN_COPY_ROW(aName, aSource, aScreen, aKind, aColour)                          \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, \
             const VnGradientRow* aRow) {                                              \
    CopyRowT<aSource, aScreen, Copy::aKind, Colour::aColour>(aDst, aSrc, aWidth, aRow); \
  }

#define VN_COPY_ALPHA8_ROW(aName, aScreen, aBlend, aColour)                           \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, \
             const VnGradientRow* aRow) {                                              \
    CopyAlpha8RowT<aScreen, aBlend, Colour::aColour>(aDst, aSrc, aWidth, aRow);         \
  }

/* The forms of one source and destination: plain, Blend, Solid, SolidBlend,
   Gradient, GradientBlend. */
#define VN_COPY_FAMILY(aPrefix, aSource, aScreen)                                      \
  VN_COPY_ROW(aPrefix##Row, aSource, aScreen, Plain, Solid)                            \
  VN_COPY_ROW(aPrefix##RowBlend, aSource, aScreen, Blend, Solid)                       \
  VN_COPY_ROW(aPrefix##RowSolid, aSource, aScreen, Weighted, Solid)                    \
  VN_COPY_ROW(aPrefix##RowSolidBlend, aSource, aScreen, WeightedBlend, Solid)          \
  VN_COPY_ROW(aPrefix##RowGradient, aSource, aScreen, Weighted, Gradient)              \
  VN_COPY_ROW(aPrefix##RowGradientBlend, aSource, aScreen, WeightedBlend, Gradient)

/* RGB565 sources are opaque: no plain Blend form. */
#define VN_COPY_OPAQUE_FAMILY(aPrefix, aSource, aScreen)                               \
  VN_COPY_ROW(aPrefix##Row, aSource, aScreen, Plain, Solid)                            \
  VN_COPY_ROW(aPrefix##RowSolid, aSource, aScreen, Weighted, Solid)                    \
  VN_COPY_ROW(aPrefix##RowSolidBlend, aSource, aScreen, WeightedBlend, Solid)          \
  VN_COPY_ROW(aPrefix##RowGradient, aSource, aScreen, Weighted, Gradient)              \
  VN_COPY_ROW(aPrefix##RowGradientBlend, aSource, aScreen, WeightedBlend, Gradient)

#define VN_COPY_ALPHA8_FAMILY(aPrefix, aScreen)                        \
  VN_COPY_ALPHA8_ROW(aPrefix##RowSolid, aScreen, false, Solid)         \
  VN_COPY_ALPHA8_ROW(aPrefix##RowSolidBlend, aScreen, true, Solid)     \
  VN_COPY_ALPHA8_ROW(aPrefix##RowGradient, aScreen, false, Gradient)   \
  VN_COPY_ALPHA8_ROW(aPrefix##RowGradientBlend, aScreen, true, Gradient)

VN_SET_PIXEL(VnSetPixelSolid, false, false)
VN_SET_PIXEL(VnSetPixelSolidBlend, false, true)
VN_SET_PIXEL(VnScreenSetPixelSolid, true, false)
VN_SET_PIXEL(VnScreenSetPixelSolidBlend, true, true)

VN_FILL_ROW(VnFillRowSolid, false, Solid, false)
VN_FILL_ROW(VnFillRowSolidBlend, false, Solid, true)
VN_FILL_ROW(VnFillRowGradient, false, Gradient, false)
VN_FILL_ROW(VnFillRowGradientBlend, false, Gradient, true)
VN_FILL_ROW(VnScreenFillRowSolid, true, Solid, false)
VN_FILL_ROW(VnScreenFillRowSolidBlend, true, Solid, true)
VN_FILL_ROW(VnScreenFillRowGradient, true, Gradient, false)
VN_FILL_ROW(VnScreenFillRowGradientBlend, true, Gradient, true)

VN_COPY_FAMILY(VnCopyNative, NativeSource, false)
VN_COPY_FAMILY(VnCopyIndex8, Index8Source, false)
VN_COPY_OPAQUE_FAMILY(VnCopyRGB565, RGB565Source, false)
VN_COPY_ALPHA8_FAMILY(VnCopyAlpha8, false)
VN_COPY_FAMILY(VnScreenCopyNative, NativeSource, true)
VN_COPY_FAMILY(VnScreenCopyIndex8, Index8Source, true)
VN_COPY_OPAQUE_FAMILY(VnScreenCopyRGB565, RGB565Source, true)
VN_COPY_ALPHA8_FAMILY(VnScreenCopyAlpha8, true)
