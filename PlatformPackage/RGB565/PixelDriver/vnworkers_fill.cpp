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
#include "vnrepeats.h"
#include "vnwords.h"

namespace vnpix {
namespace {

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

/* Fills n 32-bit words at a 4-byte aligned address with one value: on the
   Cortex-M4 our own fill (eight words a store), elsewhere the C library's
   word fill where wchar_t is a 32-bit word (it picks the widest stores the
   processor offers), else our fill in plain stores. */
inline void FillWords(uint8_t* aDst, int32_t aCount, uint32_t aValue) {
  if (aCount <= 0) return;
#if defined(__arm__)
  vnwords::FillWords32(aDst, aCount, aValue);
#else
  if constexpr (sizeof(wchar_t) == 4) {
    wmemset(reinterpret_cast<wchar_t*>(aDst), static_cast<wchar_t>(aValue), static_cast<size_t>(aCount));
  } else {
    vnwords::FillWords32(aDst, aCount, aValue);
  }
#endif
}

/* The 565 fields of a Solid record straight from its 8-bit channels (bits
   20-27): red's top 5 bits to 11-15, green's top 6 to 5-10, blue's top 5
   to 0-4. */
inline uint32_t Col565FromRow(const VnGradientRow* aRow) {
  return ((static_cast<uint32_t>(aRow->Channel[0].Value) >> 12) & 0xF800u) |
         ((static_cast<uint32_t>(aRow->Channel[1].Value) >> 17) & 0x07E0u) |
         ((static_cast<uint32_t>(aRow->Channel[2].Value) >> 23) & 0x001Fu);
}

/* Opaque RGB565 fill: two pixels per 32-bit store, one leading pixel when the
   row does not start on a 4-byte boundary and one trailing pixel when the
   rest is odd. The single pixels are stored first so that the word fill
   ends the row's work (a short row then costs no more than the fill). */
inline void FillScreenOpaque(uint16_t* aDst, int32_t aWidth, uint32_t aCol565) {
  uint8_t* p = reinterpret_cast<uint8_t*>(aDst);
  int32_t n = aWidth;
  if ((reinterpret_cast<uintptr_t>(p) & 2u) != 0) {
    Store16(p, static_cast<uint16_t>(aCol565));
    p += 2;
    n--;
  }
  const int32_t pairs = n >> 1;
  if (n & 1) Store16(p + 4 * pairs, static_cast<uint16_t>(aCol565));
  if ((reinterpret_cast<uintptr_t>(p) & 3u) == 0) {
    FillWords(p, pairs, aCol565 | aCol565 << 16);
  } else {
    for (int32_t i = 0; i < pairs; i++) Store32(p + 4 * i, aCol565 | aCol565 << 16);
  }
}

/* How the rows of an RGB565 area split at the destination's 16-byte
   boundaries: up to seven pixels up to the first, whole aligned 16-byte
   blocks of eight pixels, up to seven pixels after them. Where the y pitch
   is a multiple of 16 bytes every row starts at the same place within 16
   bytes and splits alike, so that the rows of the area take the same
   branches one after the other. */
struct RowCut {
  int32_t Head, Blocks, Tail;
  RowCut(const uint8_t* aRow, int32_t aWidth) {
    Head = (int32_t)(((16u - (reinterpret_cast<uintptr_t>(aRow) & 15u)) & 15u) >> 1);
    if (Head > aWidth) Head = aWidth;
    Blocks = (aWidth - Head) >> 3;
    Tail = (aWidth - Head) & 7;
  }
};

/* Walks one row by its cut: aPiece(offset, bytes) stores bytes (2, 4, 8 or
   16) at the byte offset of the row, every store aligned to its size. */
template <class Piece>
inline void WalkRowCut(const RowCut& aCut, Piece&& aPiece) {
  int32_t at = 0;
  if (aCut.Head & 1) aPiece(at, 2), at += 2;
  if (aCut.Head & 2) aPiece(at, 4), at += 4;
  if (aCut.Head & 4) aPiece(at, 8), at += 8;
  int32_t i = aCut.Blocks;
  for (; i >= 4; i -= 4, at += 64) {
    aPiece(at, 16);
    aPiece(at + 16, 16);
    aPiece(at + 32, 16);
    aPiece(at + 48, 16);
  }
  for (; i > 0; i--, at += 16) aPiece(at, 16);
  if (aCut.Tail & 4) aPiece(at, 8), at += 8;
  if (aCut.Tail & 2) aPiece(at, 4), at += 4;
  if (aCut.Tail & 1) aPiece(at, 2);
}

/* Opaque RGB565 fill of a whole area: rows cut alike where they can be (on
   targets with a vector unit), else the row fill row by row. */
inline void FillScreenOpaqueArea(uint8_t* aDst, int32_t aPitch, int32_t aWidth, int32_t aHeight,
                                 uint32_t aCol565) {
  if constexpr (kLaneRows) {
    if ((aPitch & 15) == 0) {
      const uint16_t c = (uint16_t)aCol565;
      const Lanes16 block = {c, c, c, c, c, c, c, c};
      const RowCut cut(aDst, aWidth);
      for (int32_t y = 0; y < aHeight; y++, aDst += aPitch)
        WalkRowCut(cut, [&](int32_t aAt, int32_t aBytes) { memcpy(aDst + aAt, &block, (size_t)aBytes); });
      return;
    }
  }
  for (int32_t y = 0; y < aHeight; y++, aDst += aPitch)
    FillScreenOpaque(reinterpret_cast<uint16_t*>(aDst), aWidth, aCol565);
}

/* Block copy of an RGB565 area onto the screen, cut like the fill by the
   destination's rows; else row by row through the C library. */
inline void CopyScreenArea(uint8_t* aDst, int32_t aDstPitch, const uint8_t* aSrc, int32_t aSrcPitch,
                           int32_t aWidth, int32_t aHeight) {
  if constexpr (kLaneRows) {
    if ((aDstPitch & 15) == 0) {
      const RowCut cut(aDst, aWidth);
      for (int32_t y = 0; y < aHeight; y++, aDst += aDstPitch, aSrc += aSrcPitch)
        WalkRowCut(cut, [&](int32_t aAt, int32_t aBytes) { memcpy(aDst + aAt, aSrc + aAt, (size_t)aBytes); });
      return;
    }
  }
  for (int32_t y = 0; y < aHeight; y++, aDst += aDstPitch, aSrc += aSrcPitch)
    memcpy(aDst, aSrc, static_cast<size_t>(aWidth) * 2u);
}

inline void FillNativeOpaque(uint32_t* aDst, int32_t aWidth, uint32_t aColor) {
  FillWords(reinterpret_cast<uint8_t*>(aDst), aWidth, aColor);
}

template <bool Screen, Colour C, bool Blend>
inline void FillRowT(void* aPixel, int32_t aWidth, const VnGradientRow* aRow) {
  constexpr Store kStore = Blend ? Store::Over : Store::Plain;
  using Pixel = typename DestPixel<Screen>::Type;
  if (aWidth <= 0) return;
  Pixel* d = static_cast<Pixel*>(aPixel);
  if constexpr (C == Colour::Solid) {
    /* One colour: an opaque one (or no blending) fills the row with one
       value, a transparent one blended leaves it alone. */
    if constexpr (Screen && !Blend) {
      return FillScreenOpaque(d, aWidth, Col565FromRow(aRow));
    }
    uint32_t color = NativeFromRow(aRow);
    uint32_t a = Screen ? color >> 26 : color >> 24;
    uint32_t full = Screen ? 63 : 255;
    if (!Blend || a == full) {
      if constexpr (Screen) {
        return FillScreenOpaque(d, aWidth, To565(color));
      } else {
        return FillNativeOpaque(d, aWidth, color);
      }
    }
    if (a == 0) return;
    if constexpr (Screen) {
      BlendRepeats565(d, aWidth, To565(color), a);
    } else {
      BlendRepeatsNative(d, aWidth, color);
    }
  } else {
    ColorStepper colour(aRow);
    for (int32_t i = 0; i < aWidth; i++, colour.Step()) Put<Screen, kStore>(d[i], NativePixel{colour.Native()});
  }
}

template <bool Screen, bool Blend>
inline void SetPixelT(const VnSurfaceMemory* aDst, int32_t aX, int32_t aY, const VnGradientRow* aRow) {
  using Pixel = typename DestPixel<Screen>::Type;
  Pixel* pixel = static_cast<Pixel*>(Offset(aDst->Pixel1, static_cast<intptr_t>(aX) * (Screen ? 2 : 4) +
                                                              static_cast<intptr_t>(aY) * aDst->Pitch1Y));
  Put<Screen, Blend ? Store::Over : Store::Plain>(*pixel, NativePixel{NativeFromRow(aRow)});
}

/*******************************************************************************
 * Copy: Native, Index8 and RGB565 sources
 ******************************************************************************/

/* The fetch of each source format: consecutive pixels. */
struct NativeSource {
  const uint32_t* mPixel;
  explicit NativeSource(const VnSurfaceMemory* aSrc) : mPixel(static_cast<const uint32_t*>(aSrc->Pixel1)) {}
  NativePixel At(int32_t aIndex) const { return NativePixel{mPixel[aIndex]}; }
};

struct Index8Source {
  const uint8_t* mPixel;
  const uint32_t* mClut;
  explicit Index8Source(const VnSurfaceMemory* aSrc)
      : mPixel(static_cast<const uint8_t*>(aSrc->Pixel1)), mClut(aSrc->Clut) {}
  NativePixel At(int32_t aIndex) const { return NativePixel{mClut[mPixel[aIndex]]}; }
};

struct RGB565Source {
  const uint16_t* mPixel;
  explicit RGB565Source(const VnSurfaceMemory* aSrc) : mPixel(static_cast<const uint16_t*>(aSrc->Pixel1)) {}
  RGB565Pixel At(int32_t aIndex) const { return RGB565Pixel{mPixel[aIndex]}; }
};

/* Whether a source is consecutive native words (the RGB565 blend of eight
   pixels at a time reads them directly). */
template <class Source>
constexpr bool kNativeWords = false;
template <>
constexpr bool kNativeWords<NativeSource> = true;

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

/* Plain and Over copy the source; Weighted and WeightedOver weight it by
   the record's opacity. */
template <class Source, bool Screen, Store K, Colour C>
inline void CopyRowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                     const VnGradientRow* aRow) {
  using Pixel = typename DestPixel<Screen>::Type;
  if (aWidth <= 0) return;
  Source src(aSrc);
  Pixel* d = static_cast<Pixel*>(aDst->Pixel1);
  if constexpr (K == Store::Plain || K == Store::Over) {
    int32_t i = 0;
    if constexpr (kLaneRows && Screen && K == Store::Over && kNativeWords<Source>)
      i = OverEights565(d, src.mPixel, aWidth);
    for (; i < aWidth; i++) Put<Screen, K>(d[i], src.At(i));
  } else {
    Opacity<C> opacity(aRow);
    for (int32_t i = 0; i < aWidth; i++, opacity.Step())
      Put<Screen, K>(d[i], src.At(i), WeightOf<Screen>(opacity.Alpha()));
  }
}

/* The two copies between equal formats are block copies. */
template <>
inline void CopyRowT<NativeSource, false, Store::Plain, Colour::Solid>(const VnSurfaceMemory* aDst,
                                                                       const VnSurfaceMemory* aSrc,
                                                                       int32_t aWidth,
                                                                       const VnGradientRow*) {
  if (aWidth > 0) memcpy(aDst->Pixel1, aSrc->Pixel1, static_cast<size_t>(aWidth) * 4u);
}

template <>
inline void CopyRowT<RGB565Source, true, Store::Plain, Colour::Solid>(const VnSurfaceMemory* aDst,
                                                                      const VnSurfaceMemory* aSrc,
                                                                      int32_t aWidth,
                                                                      const VnGradientRow*) {
  if (aWidth > 0) memcpy(aDst->Pixel1, aSrc->Pixel1, static_cast<size_t>(aWidth) * 2u);
}

/*******************************************************************************
 * Copy: Alpha8 sources (the record's colour weighted by the coverage)
 ******************************************************************************/

template <bool Screen, bool Blend, Colour C>
inline void CopyAlpha8RowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                           const VnGradientRow* aRow) {
  using Pixel = typename DestPixel<Screen>::Type;
  constexpr Store kStore = Blend ? Store::WeightedOver : Store::Weighted;
  if (aWidth <= 0) return;
  const uint8_t* k = static_cast<const uint8_t*>(aSrc->Pixel1);
  RecordColour<C> colour(aRow);
  if constexpr (C == Colour::Solid && Blend) {
    /* One colour: a transparent one leaves the whole row alone. */
    if (Screen ? (colour.Native() >> 26) == 0 : (colour.Native() >> 24) == 0) return;
  }
  Pixel* d = static_cast<Pixel*>(aDst->Pixel1);
  if constexpr (Blend && C == Colour::Solid) {
    /* The result depends on the coverage and the destination pixel alone. */
    if constexpr (Screen) {
      return CoverRepeats565(d, k, aWidth, colour.Native());
    } else {
      return CoverRepeatsNative(d, k, aWidth, colour.Native());
    }
  }
  for (int32_t i = 0; i < aWidth; i++, colour.Step())
    Put<Screen, kStore, Weight::Coverage>(d[i], NativePixel{colour.Native()}, WeightOf<Screen>(k[i]));
}

}  // namespace
}  // namespace vnpix

using namespace vnpix;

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
    CopyRowT<aSource, aScreen, Store::aKind, Colour::aColour>(aDst, aSrc, aWidth, aRow); \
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
  VN_COPY_ROW(aPrefix##RowBlend, aSource, aScreen, Over, Solid)                       \
  VN_COPY_ROW(aPrefix##RowSolid, aSource, aScreen, Weighted, Solid)                    \
  VN_COPY_ROW(aPrefix##RowSolidBlend, aSource, aScreen, WeightedOver, Solid)          \
  VN_COPY_ROW(aPrefix##RowGradient, aSource, aScreen, Weighted, Gradient)              \
  VN_COPY_ROW(aPrefix##RowGradientBlend, aSource, aScreen, WeightedOver, Gradient)

/* RGB565 sources are opaque: no plain Blend form. */
#define VN_COPY_OPAQUE_FAMILY(aPrefix, aSource, aScreen)                               \
  VN_COPY_ROW(aPrefix##Row, aSource, aScreen, Plain, Solid)                            \
  VN_COPY_ROW(aPrefix##RowSolid, aSource, aScreen, Weighted, Solid)                    \
  VN_COPY_ROW(aPrefix##RowSolidBlend, aSource, aScreen, WeightedOver, Solid)          \
  VN_COPY_ROW(aPrefix##RowGradient, aSource, aScreen, Weighted, Gradient)              \
  VN_COPY_ROW(aPrefix##RowGradientBlend, aSource, aScreen, WeightedOver, Gradient)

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

void VnScreenFillAreaSolid(const VnSurfaceMemory* aDst, int32_t aWidth, int32_t aHeight,
                           const VnGradientRow* aRow) {
  if (aWidth <= 0 || aHeight <= 0) return;
  FillScreenOpaqueArea(static_cast<uint8_t*>(aDst->Pixel1), aDst->Pitch1Y, aWidth, aHeight, Col565FromRow(aRow));
}

void VnScreenCopyRGB565Area(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                            int32_t aHeight, const VnGradientRow*) {
  if (aWidth <= 0 || aHeight <= 0) return;
  CopyScreenArea(static_cast<uint8_t*>(aDst->Pixel1), aDst->Pitch1Y, static_cast<const uint8_t*>(aSrc->Pixel1),
                 aSrc->Pitch1Y, aWidth, aHeight);
}

VN_COPY_FAMILY(VnCopyNative, NativeSource, false)
VN_COPY_FAMILY(VnCopyIndex8, Index8Source, false)
VN_COPY_OPAQUE_FAMILY(VnCopyRGB565, RGB565Source, false)
VN_COPY_ALPHA8_FAMILY(VnCopyAlpha8, false)
VN_COPY_FAMILY(VnScreenCopyNative, NativeSource, true)
VN_COPY_FAMILY(VnScreenCopyIndex8, Index8Source, true)
VN_COPY_OPAQUE_FAMILY(VnScreenCopyRGB565, RGB565Source, true)
VN_COPY_ALPHA8_FAMILY(VnScreenCopyAlpha8, true)
