/*
 * Pixel driver: mask, tint and blur workers of filter tasks.
 *
 * The mask and tint workers form one template over the source format, the
 * tint (none, by opacity, by luminance), the mask and the destination; the
 * blur workers one template over source and destination. Blur passes write
 * their output down a destination column, so two passes blur both
 * directions and restore the orientation.
 */
#include "vnpixdrv.h"
#include "vnpixops.h"

namespace vnpix {
namespace {

// Selects how Tinted builds the tint colour T0. None returns the source word untouched, Opacity
// scales the colour by the source alpha, and Luminance scales it by the source's weighted
// brightness.
enum class Tint { None, Opacity, Luminance };

/* Source pixels as native words (consecutive). */
struct FilterNativeSource {
  // kSize is the byte stride FilterT adds to the source pointer per pixel. Get turns the pixel at
  // that address into a native 32-bit word; only the Index8 source reads the lookup table passed
  // to it.
  static constexpr int32_t kSize = 4;
  static uint32_t Get(const uint8_t* aPixel, const uint32_t*) { return Load32(aPixel); }
};
struct FilterIndex8Source {
  static constexpr int32_t kSize = 1;
  static uint32_t Get(const uint8_t* aPixel, const uint32_t* aClut) { return aClut[*aPixel]; }
};
struct FilterAlpha8Source {  /* white at opacity k */
  static constexpr int32_t kSize = 1;
  // Multiplying by 0x01010101 copies the byte into all four channels, so 0x80 becomes 0x80808080.
  static uint32_t Get(const uint8_t* aPixel, const uint32_t*) { return *aPixel * 0x01010101u; }
};
struct FilterRGB565Source {
  static constexpr int32_t kSize = 2;
  static uint32_t Get(const uint8_t* aPixel, const uint32_t*) { return Widen(Load16(aPixel)); }
};

/* Mixes S and T0 by the tint amount t < 255 on all four channels. */
inline uint32_t MixTint(uint32_t aS, uint32_t aT0, int32_t aT) {
  // A non-negative amount mixes two channels at once in each lane pair. The weights ws and wt sum
  // to 256, so the shift by 8 renormalizes; for example, t = 127 gives ws = 128 and wt = 128, an
  // even mix.
  if (aT >= 0) {
    uint32_t ws = static_cast<uint32_t>(255 - aT);
    uint32_t wt = static_cast<uint32_t>(aT + 1);
    uint32_t rb = (((aS & kLaneRB) * ws + (aT0 & kLaneRB) * wt) >> 8) & kLaneRB;
    // This line has no final shift: the kLaneAG mask keeps the results where the products already
    // leave them.
    uint32_t ag = (((aS >> 8) & kLaneRB) * ws + ((aT0 >> 8) & kLaneRB) * wt) & kLaneAG;
    return rb | ag;
  }
  /* A negative amount: the same formula channel by channel. */
  uint32_t out = 0;
  // A negative amount makes ws exceed 255 and wt zero or negative, for example t = -10 gives 265
  // and -9, so each channel is computed separately in 64 bits and only its low byte is kept.
  for (int shift = 0; shift < 32; shift += 8) {
    int32_t s = static_cast<int32_t>((aS >> shift) & 0xFF);
    int32_t t0 = static_cast<int32_t>((aT0 >> shift) & 0xFF);
    int64_t v = (static_cast<int64_t>(255 - static_cast<int64_t>(aT)) * s + (static_cast<int64_t>(aT) + 1) * t0) >> 8;
    out |= (static_cast<uint32_t>(v) & 0xFFu) << shift;
  }
  return out;
}

template <Tint K>
inline uint32_t Tinted(uint32_t aS, uint32_t aCol, int32_t aAmount) {
  if constexpr (K == Tint::None) {
    return aS;
  } else {
    uint32_t t0;
    if constexpr (K == Tint::Opacity) {
      // The tint colour is scaled by the source alpha plus one.
      t0 = Mul(aCol, (aS >> 24) + 1);
    } else {
      // The weights 77, 150 and 29 sum to 256, so the result stays in 0..255; white gives 255 ×
      // 256 >> 8 = 255.
      uint32_t l = (77 * ((aS >> 16) & 0xFF) + 150 * ((aS >> 8) & 0xFF) + 29 * (aS & 0xFF)) >> 8;
      // Full luminance keeps the colour unchanged. Otherwise the RGB channels are scaled by l + 1
      // and the colour's alpha by the source alpha + 1; for example, alpha 255 with source alpha
      // 127 gives 255 × 128 >> 8 = 127.
      if (l == 255) {
        t0 = aCol;
      } else {
        t0 = (Mul(aCol, l + 1) & 0x00FFFFFFu) | ((((aCol >> 24) * ((aS >> 24) + 1)) >> 8) << 24);
      }
    }
    // An amount of 255 or more returns T0 outright, because MixTint only handles amounts below
    // 255.
    return aAmount < 255 ? MixTint(aS, t0, aAmount) : t0;
  }
}

// Writes one row of aWidth source pixels. The destination advances by Pitch1X with its low bits
// cleared to a multiple of 2 bytes when Screen and 4 otherwise, so the pitch sign and size set the
// direction of travel.
template <class Source, Tint K, bool Masked, bool Screen>
inline void FilterT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, const VnSurfaceMemory* aMask,
                    int32_t aWidth, int32_t aInvert, const VnGradientRow* aColor, int32_t aTint,
                    int32_t aOpacity, int32_t aBlend) {
  // A zero or negative width touches neither surface.
  if (aWidth <= 0) return;
  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  intptr_t dstStep = Screen ? (aDst->Pitch1X & ~1) : (aDst->Pitch1X & ~3);
  const uint8_t* s = static_cast<const uint8_t*>(aSrc->Pixel1);
  const uint32_t* clut = aSrc->Clut;
  const uint8_t* m = nullptr;
  intptr_t maskStep = 0;
  if constexpr (Masked) {
    m = static_cast<const uint8_t*>(aMask->Pixel1);
    maskStep = aMask->Pitch1X;
  }
  // The colour row is read only for tinted variants, so None variants never dereference aColor.
  uint32_t col = K == Tint::None ? 0 : NativeFromRow(aColor);
  // Only the low byte of the opacity counts; 0x1FF acts as 255.
  uint32_t o = static_cast<uint32_t>(aOpacity) & 0xFFu;
  for (int32_t i = 0; i < aWidth; i++, d += dstStep, s += Source::kSize) {
    NativePixel t{Tinted<K>(Source::Get(s, clut), col, aTint)};
    /* The opacity, with the mask byte: a weight of 0 where the mask is 0. */
    uint32_t w;
    if constexpr (Masked) {
      uint32_t mv = *m;
      m += maskStep;
      // A nonzero aInvert flips the mask, so 0 becomes 255 and 255 becomes 0.
      if (aInvert) mv = 255 - mv;
      // A mask byte of 0 skips WeightOf and gives weight 0. Otherwise the opacity is scaled by the
      // mask plus one; for example, opacity 255 and mask 128 give 255 × 129 >> 8 = 128.
      w = mv == 0 ? 0 : WeightOf<Screen>((o * (mv + 1)) >> 8);
    } else {
      w = WeightOf<Screen>(o);
    }
    // A zero aBlend stores with the Weighted rule and a nonzero one with WeightedOver.
    if (!aBlend) {
      PutAt<Screen, Store::Weighted>(d, t, w);
    } else {
      PutAt<Screen, Store::WeightedOver>(d, t, w);
    }
  }
}

/*******************************************************************************
 * Blur
 ******************************************************************************/

/* The radius of a worker's last call and 0x10000 / (2 r + 1) + 1. */
struct BlurCache {
  // Starts at -1, so the first call with any radius of 0 or more computes cachedInv.
  int32_t cachedRadius;
  // The +1 makes the multiply-and-shift reach the full value. For r = 1 it is 21846, and a sum of
  // 765 (three pixels of 255) gives 765 × 21846 >> 16 = 255.
  uint32_t cachedInv;
};

enum class BlurSource { Native, Index8, Alpha8, RGB565 };
enum class BlurOutput { Native, NativeWeighted, Alpha8, Screen };

/* Sums of the window: four channels (alpha, red, green, blue) of native
   words, one for Alpha8, the RGB565 fields plus 255 per pixel read. */
template <BlurSource S>
struct Window {
  // Running totals of the pixels currently inside the window. Add with sign +1 or -1 enters or
  // removes one pixel, so each index removed must have been added earlier for the unsigned sums
  // not to wrap.
  uint32_t sum[4] = {0, 0, 0, 0};
  const uint8_t* pixel;
  const uint32_t* clut;
  static constexpr int32_t kSize = S == BlurSource::Native ? 4 : (S == BlurSource::RGB565 ? 2 : 1);

  void Add(int32_t aIndex, int aSign) {
    // The index is relative to Pixel1 and may be negative, down to -r, so the byte offset is
    // computed in intptr_t.
    const uint8_t* p = pixel + static_cast<intptr_t>(aIndex) * kSize;
    uint32_t v[4];
    if constexpr (S == BlurSource::Alpha8) {
      v[0] = *p;
      v[1] = v[2] = v[3] = 0;
    } else if constexpr (S == BlurSource::RGB565) {
      uint32_t q = Load16(p);
      // Each RGB565 pixel counts as alpha 255, and its fields stay at 5, 6 and 5 bits until after
      // averaging.
      v[0] = 255;
      v[1] = q >> 11;
      v[2] = (q >> 5) & 63;
      v[3] = q & 31;
    } else {
      uint32_t w = S == BlurSource::Native ? Load32(p) : clut[*p];
      v[0] = w >> 24;
      v[1] = (w >> 16) & 0xFF;
      v[2] = (w >> 8) & 0xFF;
      v[3] = w & 0xFF;
    }
    for (int c = 0; c < 4; c++) sum[c] = aSign > 0 ? sum[c] + v[c] : sum[c] - v[c];
  }
};

// Box-blurs source pixels indexed in [aLow, aHigh) into aCount outputs. Output i averages indices
// i - r to i + r that lie in range. aLeft and aRight bound how many in-range pixels lie before and
// from output 0, which gives the count n used for dividing.
template <BlurSource S, BlurOutput O>
inline void BlurT(BlurCache& aCache, const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aCount,
                  int32_t aLow, int32_t aHigh, int32_t aLeft, int32_t aRight, int32_t aRadius, int32_t aOpacity,
                  int32_t aBlend) {
  int32_t r = aRadius;
  // The cache is refreshed before the empty-count return, so even a call with no outputs records
  // the radius.
  if (r != aCache.cachedRadius) {
    aCache.cachedRadius = r;
    aCache.cachedInv = static_cast<uint32_t>(0x10000 / (2 * r + 1) + 1);
  }
  if (aCount <= 0) return;
  Window<S> window;
  window.pixel = static_cast<const uint8_t*>(aSrc->Pixel1);
  window.clut = aSrc->Clut;
  // The first window covers -r to r, clipped to [aLow, aHigh). For r = 2, aLow = 0 and aHigh = 10,
  // it adds indices 0, 1 and 2.
  int32_t from = aLow > -r ? aLow : -r;
  int32_t to = aHigh < r + 1 ? aHigh : r + 1;
  for (int32_t k = from; k < to; k++) window.Add(k, 1);

  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  /* The output runs down the destination column. */
  intptr_t step = O == BlurOutput::Alpha8   ? aDst->Pitch1Y
                  : O == BlurOutput::Screen ? (aDst->Pitch1Y & ~1)
                                            : (aDst->Pitch1Y & ~3);
  uint32_t full = static_cast<uint32_t>(2 * r + 1);
  uint32_t o = static_cast<uint32_t>(aOpacity) & 0xFFu;
  for (int32_t i = 0; i < aCount; i++, d += step) {
    // For r = 2, aLeft = 0 and i = 0, left is 0 and right is min(aRight, 3), so an edge output
    // divides by 3 rather than 5.
    int32_t left = aLeft + i < r ? aLeft + i : r;
    int32_t right = aRight - i < r + 1 ? aRight - i : r + 1;
    uint32_t n = static_cast<uint32_t>(left + right);
    uint32_t avg[4];
    // A full window reuses the cached inverse. A partial one computes its own, except Alpha8,
    // which divides directly. A count of 0 yields all-zero averages.
    if (n == full) {
      for (int c = 0; c < 4; c++) avg[c] = (window.sum[c] * aCache.cachedInv) >> 16;
    } else if constexpr (S == BlurSource::Alpha8) {
      avg[0] = n ? window.sum[0] / n : 0;
      avg[1] = avg[2] = avg[3] = 0;
    } else {
      uint32_t inv = n ? 0x10000u / n + 1 : 0;
      for (int c = 0; c < 4; c++) avg[c] = (window.sum[c] * inv) >> 16;
    }

    if constexpr (S == BlurSource::Alpha8) {
      *d = static_cast<uint8_t>(avg[0]);
    } else {
      /* Each channel keeps its low bits (the caller's extents cover every
         pixel read, so the averages fit). */
      if constexpr (S == BlurSource::RGB565) {
        avg[1] &= 31;
        avg[2] &= 63;
        avg[3] &= 31;
      }
      for (int c = 0; c < 4; c++) avg[c] &= 0xFF;
      uint32_t f;
      // Expands the 5- and 6-bit averages to 8 bits by repeating their top bits: 31 becomes 248 |
      // 7 = 255, and 63 becomes 252 | 3 = 255.
      if constexpr (S == BlurSource::RGB565)
        f = avg[0] << 24 | (avg[1] << 3 | avg[1] >> 2) << 16 | (avg[2] << 2 | avg[2] >> 4) << 8 |
            (avg[3] << 3 | avg[3] >> 2);
      else
        f = avg[0] << 24 | avg[1] << 16 | avg[2] << 8 | avg[3];
      // Native output stores the averaged word as is. NativeWeighted weights it by opacity plus
      // one, which is 1 to 256.
      if constexpr (O == BlurOutput::Native) {
        PutAt<false, Store::Plain>(d, NativePixel{f});
      } else if constexpr (O == BlurOutput::NativeWeighted) {
        if (!aBlend) {
          PutAt<false, Store::Weighted>(d, NativePixel{f}, o + 1);
        } else {
          PutAt<false, Store::WeightedOver>(d, NativePixel{f}, o + 1);
        }
      } else {
        /* RGB565 output: the native rule on the widened destination (8-bit
           arithmetic), narrowed again. */
        uint32_t wd = Widen(Load16(d));
        // The narrowed value is written back to the 16-bit destination only when PutNative returns
        // true.
        bool stored = aBlend ? PutNative<Store::WeightedOver, Weight::Opacity>(wd, NativePixel{f}, o + 1)
                             : PutNative<Store::Weighted, Weight::Opacity>(wd, NativePixel{f}, o + 1);
        if (stored) Store16(d, static_cast<uint16_t>(To565(wd)));
      }
    }
    // After output i, index i - r leaves and i + r + 1 enters, so the window moves to centre i +
    // 1. Indices outside [aLow, aHigh) are never added, so they are never removed.
    int32_t out = i - r;
    if (out >= aLow && out < aHigh) window.Add(out, -1);
    int32_t in = i + r + 1;
    if (in >= aLow && in < aHigh) window.Add(in, 1);
  }
}

// Each blur worker has its own cache, shared by all of that worker's calls, so alternating radii
// recompute the inverse each time.
BlurCache gNativeBlur = {-1, 0};
BlurCache gIndex8Blur = {-1, 0};
BlurCache gAlpha8Blur = {-1, 0};
BlurCache gRGB565Blur = {-1, 0};
BlurCache gScreenNativeBlur = {-1, 0};

}  // namespace
}  // namespace vnpix

using namespace vnpix;

// Defines an exported filter entry that only forwards its arguments to one FilterT instantiation.
#define VN_FILTER(aName, aSource, aTint, aMasked, aScreen)                                              \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, const VnSurfaceMemory* aMask,    \
             int32_t aWidth, int32_t aInvert, const VnGradientRow* aColor, int32_t aTintAmount,         \
             int32_t aOpacity, int32_t aBlend) {                                                        \
    FilterT<aSource, Tint::aTint, aMasked, aScreen>(aDst, aSrc, aMask, aWidth, aInvert, aColor,         \
                                                    aTintAmount, aOpacity, aBlend);                     \
  }

/* An entry that only fills a slot of the engine's filter table. */
#define VN_FILTER_EMPTY(aName)                                                                          \
  void aName(const VnSurfaceMemory*, const VnSurfaceMemory*, const VnSurfaceMemory*, int32_t, int32_t,  \
             const VnGradientRow*, int32_t, int32_t, int32_t) {}

// Expands to the five masked and tinted entries for a source that supports every form.
#define VN_FILTER_FAMILY(aPrefix, aSource, aScreen)                               \
  VN_FILTER(aPrefix##Mask, aSource, None, true, aScreen)                          \
  VN_FILTER(aPrefix##TintByOpacity, aSource, Opacity, false, aScreen)             \
  VN_FILTER(aPrefix##TintByLuminance, aSource, Luminance, false, aScreen)         \
  VN_FILTER(aPrefix##MaskTintByOpacity, aSource, Opacity, true, aScreen)          \
  VN_FILTER(aPrefix##MaskTintByLuminance, aSource, Luminance, true, aScreen)

// Alpha8 sources get only the opacity tints; the Mask and Luminance slots receive empty bodies
// that write nothing.
#define VN_FILTER_ALPHA8(aPrefix, aScreen)                                                 \
  VN_FILTER_EMPTY(aPrefix##Mask)                                                           \
  VN_FILTER(aPrefix##TintByOpacity, FilterAlpha8Source, Opacity, false, aScreen)           \
  VN_FILTER_EMPTY(aPrefix##TintByLuminance)                                                \
  VN_FILTER(aPrefix##MaskTintByOpacity, FilterAlpha8Source, Opacity, true, aScreen)        \
  VN_FILTER_EMPTY(aPrefix##MaskTintByLuminance)

// RGB565 sources get the plain mask and luminance forms; the opacity-tint slots are empty.
#define VN_FILTER_RGB565(aPrefix, aScreen)                                                 \
  VN_FILTER(aPrefix##Mask, FilterRGB565Source, None, true, aScreen)                        \
  VN_FILTER_EMPTY(aPrefix##TintByOpacity)                                                  \
  VN_FILTER(aPrefix##TintByLuminance, FilterRGB565Source, Luminance, false, aScreen)       \
  VN_FILTER_EMPTY(aPrefix##MaskTintByOpacity)                                              \
  VN_FILTER(aPrefix##MaskTintByLuminance, FilterRGB565Source, Luminance, true, aScreen)

// These entries have no tint and no mask, so the destination gets the native source weighted only
// by the opacity.
VN_FILTER(VnFilterNative, FilterNativeSource, None, false, false)
VN_FILTER(VnScreenFilterNative, FilterNativeSource, None, false, true)
VN_FILTER_FAMILY(VnFilterNative, FilterNativeSource, false)
VN_FILTER_FAMILY(VnScreenFilterNative, FilterNativeSource, true)
VN_FILTER_FAMILY(VnFilterIndex8, FilterIndex8Source, false)
VN_FILTER_FAMILY(VnScreenFilterIndex8, FilterIndex8Source, true)
VN_FILTER_ALPHA8(VnFilterAlpha8, false)
VN_FILTER_ALPHA8(VnScreenFilterAlpha8, true)
VN_FILTER_RGB565(VnFilterRGB565, false)
VN_FILTER_RGB565(VnScreenFilterRGB565, true)

#define VN_BLUR(aName, aCache, aSource, aOutput)                                                     \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aCount, int32_t aLow, \
             int32_t aHigh, int32_t aLeft, int32_t aRight, int32_t aRadius, int32_t aOpacity,        \
             int32_t aBlend) {                                                                       \
    BlurT<BlurSource::aSource, BlurOutput::aOutput>(aCache, aDst, aSrc, aCount, aLow, aHigh, aLeft,  \
                                                    aRight, aRadius, aOpacity, aBlend);              \
  }

VN_BLUR(VnFilterNativeBlur, gNativeBlur, Native, NativeWeighted)
VN_BLUR(VnFilterIndex8Blur, gIndex8Blur, Index8, Native)
VN_BLUR(VnAlpha8FilterAlpha8Blur, gAlpha8Blur, Alpha8, Alpha8)
VN_BLUR(VnFilterRGB565Blur, gRGB565Blur, RGB565, Native)
VN_BLUR(VnScreenFilterNativeBlur, gScreenNativeBlur, Native, Screen)
