/*
 * Index8 pixel driver: mask, tint and blur workers of filter tasks.
 *
 * The mask and tint workers form one template over the source format, the
 * tint (none, by opacity, by luminance) and the mask, on unpremultiplied
 * colours; the result is scaled in alpha (overwrite) or mixed onto the
 * destination's palette colour (blend). Of the blurs only the Alpha8 one
 * works; the other blurs, the RGB565 sources and the Alpha8 forms without a
 * meaning are empty entries.
 */
#include "vnalpha8blur.h"
#include "vnidxops.h"
#include "vnpixdrv.h"

namespace {

using namespace vnidx;

enum class Tint { None, Opacity, Luminance };

/* Source pixels as colours (consecutive bytes). */
struct FilterNativeSource {
  static uint32_t Get(const uint8_t* aPixel, const uint32_t*) { return VnGlobalClut[*aPixel]; }
};
struct FilterIndex8Source {
  static uint32_t Get(const uint8_t* aPixel, const uint32_t* aClut) { return VnGlobalClut[aClut[*aPixel] & 0xFFu]; }
};
struct FilterAlpha8Source {  /* white with alpha k */
  static uint32_t Get(const uint8_t* aPixel, const uint32_t*) { return Make(255, 255, 255, *aPixel); }
};

/* Mixes S and T by the tint amount t < 255 on all four channels, each
   channel keeping its low bits (a negative amount included). */
inline uint32_t MixTint(uint32_t aS, uint32_t aT, int32_t aAmount) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int64_t s = (aS >> shift) & 0xFF;
    int64_t t = (aT >> shift) & 0xFF;
    int64_t v = ((255 - static_cast<int64_t>(aAmount)) * s + (static_cast<int64_t>(aAmount) + 1) * t) >> 8;
    out |= (static_cast<uint32_t>(v) & 0xFFu) << shift;
  }
  return out;
}

template <Tint K>
inline uint32_t Tinted(uint32_t aS, uint32_t aCol, int32_t aAmount) {
  if constexpr (K == Tint::None) {
    return aS;
  } else {
    uint32_t alpha = (Alpha(aCol) * (Alpha(aS) + 1)) >> 8;
    uint32_t t;
    if constexpr (K == Tint::Opacity) {
      t = WithAlpha(aCol, alpha);
    } else {
      uint32_t l = (77 * Red(aS) + 150 * Green(aS) + 29 * Blue(aS)) >> 8;
      t = l == 255 ? aCol
                   : Make((Red(aCol) * (l + 1)) >> 8, (Green(aCol) * (l + 1)) >> 8, (Blue(aCol) * (l + 1)) >> 8,
                          alpha);
    }
    return aAmount < 255 ? MixTint(aS, t, aAmount) : t;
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
  uint32_t col = K == Tint::None ? 0 : ColourFromRow(aColor);
  uint32_t o = static_cast<uint32_t>(aOpacity) & 0xFFu;
  for (int32_t i = 0; i < aWidth; i++, d += dstStep, s++) {
    uint32_t t = Tinted<K>(Source::Get(s, clut), col, aTint);
    /* The weight: o + 1 for the plain filter, o for the tints, the mask
       weight (o x (m + 1)) >> 8 (0 for m = 0) with a mask. */
    uint32_t w;
    if constexpr (Masked) {
      uint32_t mv = *m;
      m += maskStep;
      if (aInvert) mv = 255 - mv;
      w = mv == 0 ? 0 : (o * (mv + 1)) >> 8;
    } else {
      w = K == Tint::None ? o + 1 : o;
    }
    *d = static_cast<uint8_t>(aBlend ? MixPixel(t, *d, w) : vnidx::Index(Scaled(t, w)));
  }
}

vnblur::BlurCache gAlpha8Blur = {-1, 0};

}  // namespace

// (shared by the one-byte drivers)
#include "vnworkers_filter_exports.inc"
