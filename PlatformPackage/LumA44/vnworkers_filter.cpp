/*
 * LumA44 pixel driver: mask, tint and blur workers of filter tasks.
 *
 * The mask and tint workers form one template over the source format, the
 * tint (none, by opacity, by luminance) and the mask, all on 4-bit nibbles
 * and weights of at most 16. Of the blurs only the Alpha8 one works; the
 * other blurs, the RGB565 sources and the Alpha8 forms without a meaning
 * are empty entries.
 */
#include "vnalpha8blur.h"
#include "vnlumops.h"
#include "vnpixdrv.h"

namespace {

using namespace vnlum;

enum class Tint { None, Opacity, Luminance };

/* Source pixels as LumA44 pixels (consecutive bytes). */
struct FilterNativeSource {
  static uint32_t Get(const uint8_t* aPixel, const uint32_t*) { return *aPixel; }
};
struct FilterIndex8Source {
  static uint32_t Get(const uint8_t* aPixel, const uint32_t* aClut) { return aClut[*aPixel] & 0xFFu; }
};
struct FilterAlpha8Source {  /* white at opacity k4: both nibbles k4 */
  static uint32_t Get(const uint8_t* aPixel, const uint32_t*) { return (*aPixel >> 4) * 0x11u; }
};

/* Mixes S and T0 by the tint amount (t4 = t >> 4) on both nibbles; a
   negative amount follows the same formula, each nibble keeping its low
   bits. */
inline uint32_t MixTint(uint32_t aS, uint32_t aT0, int32_t aT) {
  int32_t t4 = aT >> 4;
  int32_t ws = 15 - t4;
  int32_t wt = t4 + 1;
  int32_t l = (ws * static_cast<int32_t>(aS & 15u) + wt * static_cast<int32_t>(aT0 & 15u)) >> 4;
  int32_t a = (ws * static_cast<int32_t>(aS >> 4) + wt * static_cast<int32_t>(aT0 >> 4)) >> 4;
  return (static_cast<uint32_t>(a) & 15u) << 4 | (static_cast<uint32_t>(l) & 15u);
}

template <Tint K>
inline uint32_t Tinted(uint32_t aS, uint32_t aCol, int32_t aAmount) {
  if constexpr (K == Tint::None) {
    return aS;
  } else {
    uint32_t as = A4(aS);
    uint32_t t0;
    if constexpr (K == Tint::Opacity) {
      t0 = as == 15 ? aCol : Mul4(aCol, as + 1);
    } else {
      uint32_t ls = aS & 15u;
      t0 = ls == 15 ? aCol : (((A4(aCol) * (as + 1)) >> 4) << 4 | (((aCol & 15u) * (ls + 1)) >> 4));
    }
    return aAmount < 240 ? MixTint(aS, t0, aAmount) : t0;
  }
}

template <class Source, Tint K, bool Masked>
inline void FilterT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, const VnSurfaceMemory* aMask,
                    int32_t aWidth, int32_t aInvert, const VnGradientRow* aColor, int32_t aTint,
                    int32_t aOpacity, int32_t aBlend) {
  if (aWidth <= 0) return;
  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  intptr_t dstStep = aDst->Pitch1X;
  const uint8_t* s = static_cast<const uint8_t*>(aSrc->Pixel1);
  const uint32_t* clut = aSrc->Clut;
  const uint8_t* m = nullptr;
  intptr_t maskStep = 0;
  if constexpr (Masked) {
    m = static_cast<const uint8_t*>(aMask->Pixel1);
    maskStep = aMask->Pitch1X;
  }
  uint32_t col = K == Tint::None ? 0 : PixelFromRow(aColor);
  uint32_t o = static_cast<uint32_t>(aOpacity) & 0xFFu;
  for (int32_t i = 0; i < aWidth; i++, d += dstStep, s++) {
    uint32_t t = Tinted<K>(Source::Get(s, clut), col, aTint);
    uint32_t w;
    if constexpr (Masked) {
      uint32_t mv = *m;
      m += maskStep;
      if (aInvert) mv = 255 - mv;
      w = mv == 0 ? 0 : ((o * (mv + 1)) >> 12) + 1;
    } else {
      w = Weight(o);
    }
    if (!aBlend) {
      *d = static_cast<uint8_t>(Mul4(t, w));
    } else {
      if (A4(t) == 0) continue;
      *d = static_cast<uint8_t>(Lerp4(*d, Over4(t, *d), w));
    }
  }
}

vnblur::BlurCache gAlpha8Blur = {-1, 0};

}  // namespace

// (shared by the one-byte drivers)
#include "vnworkers_filter_exports.inc"
