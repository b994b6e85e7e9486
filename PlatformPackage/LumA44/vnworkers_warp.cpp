/*
 * LumA44 pixel driver: warp row workers.
 *
 * One template over the source format, nearest or bilinear sampling and the
 * form (plain, Blend, Gradient, GradientBlend); the Solid forms continue in
 * the Gradient ones. Source positions S and T carry 28 fraction bits of the
 * source area; pixel i is sampled at S + i x dS, T + i x dT. Bilinear
 * samples weigh the four pixels in sixteenths (2-bit fractions) on the
 * spread nibbles. The workers read the sampled pixels (bilinear: one column
 * and row either side) without checking the source's bounds; the warp
 * emulation keeps every read inside the source area. RGB565 sources are
 * empty entries.
 */
#include "vnlumops.h"
#include "vnpixdrv.h"

namespace {

using namespace vnlum;

/* Where pixel (S, T) samples (vnrowsteps.h). */
using vnsteps::SamplePos;

inline const uint8_t* PixelAt(const VnSurfaceMemory* aSrc, int32_t aCol, int32_t aRow) {
  return static_cast<const uint8_t*>(
      Offset(aSrc->Pixel1, static_cast<intptr_t>(aRow) * aSrc->Pitch1Y + static_cast<intptr_t>(aCol)));
}

/* The four bilinear weights in sixteenths. */
struct Weights {
  uint32_t w00, w10, w01, w11;
  explicit Weights(const SamplePos& aPos) {
    uint32_t fx = static_cast<uint32_t>(aPos.x16 >> 2) & 3u;
    uint32_t fy = static_cast<uint32_t>(aPos.y16 >> 2) & 3u;
    w00 = (4 - fx) * (4 - fy);
    w10 = fx * (4 - fy);
    w01 = (4 - fx) * fy;
    w11 = fx * fy;
  }
};

/* Sources: Sample() yields a LumA44 pixel (Native, Index8) or a coverage
   byte (Alpha8). */
struct NativePixels {
  static constexpr bool kCoverage = false;
  static uint32_t At(const uint8_t* aPixel, const uint32_t*) { return *aPixel; }
};
struct Index8Pixels {
  static constexpr bool kCoverage = false;
  static uint32_t At(const uint8_t* aPixel, const uint32_t* aClut) { return aClut[*aPixel] & 0xFFu; }
};
struct Alpha8Pixels {
  static constexpr bool kCoverage = true;
  static uint32_t At(const uint8_t* aPixel, const uint32_t*) { return *aPixel; }
};

template <class Pixels, bool Filter>
inline uint32_t Sample(const VnSurfaceMemory* aSrc, const SamplePos& aPos) {
  if constexpr (!Filter) {
    return Pixels::At(PixelAt(aSrc, aPos.col, aPos.row), aSrc->Clut);
  } else {
    const uint8_t* p = PixelAt(aSrc, aPos.x16 >> 4, aPos.y16 >> 4);
    const uint8_t* q = p + aSrc->Pitch1Y;
    Weights w(aPos);
    uint32_t p00 = Pixels::At(p, aSrc->Clut), p10 = Pixels::At(p + 1, aSrc->Clut);
    uint32_t p01 = Pixels::At(q, aSrc->Clut), p11 = Pixels::At(q + 1, aSrc->Clut);
    if constexpr (Pixels::kCoverage) {
      return (p00 * w.w00 + p10 * w.w10 + p01 * w.w01 + p11 * w.w11) >> 4;
    } else {
      return Fold(Spread(p00) * w.w00 + Spread(p10) * w.w10 + Spread(p01) * w.w01 + Spread(p11) * w.w11);
    }
  }
}

/* The gradient evaluated at a source pixel (vnrowsteps.h), as this
   driver's values. */
template <int First>
class GradientAt : public vnsteps::GradientAt<First> {
 public:
  using vnsteps::GradientAt<First>::GradientAt;
  uint32_t Weight4() const { return Weight(this->Value(3)); }
  uint32_t Pixel() const { return PixelFromChannels(this->Value(0), this->Value(1), this->Value(2), this->Value(3)); }
};

enum class Form { Plain, Blend, Gradient, GradientBlend };

template <class Pixels, bool Filter, Form F>
inline void WarpRowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aS,
                     int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth, int32_t aSrcHeight,
                     const VnGradient* aGradient) {
  constexpr bool kTinted = F == Form::Gradient || F == Form::GradientBlend;
  constexpr bool kBlend = F == Form::Blend || F == Form::GradientBlend;
  if (aWidth <= 0) return;
  uint32_t s = static_cast<uint32_t>(aS);
  uint32_t t = static_cast<uint32_t>(aT);
  GradientAt<Pixels::kCoverage ? 0 : 3> gradient(aGradient);
  uint8_t* d = static_cast<uint8_t*>(aDst->Pixel1);
  for (int32_t i = 0; i < aWidth; i++, s += static_cast<uint32_t>(aSS), t += static_cast<uint32_t>(aTS)) {
    SamplePos pos(static_cast<int32_t>(s), static_cast<int32_t>(t), aSrcWidth, aSrcHeight);
    uint32_t x = Sample<Pixels, Filter>(aSrc, pos);
    if constexpr (kTinted) gradient.At(pos.col, pos.row);

    if constexpr (!Pixels::kCoverage) {
      if constexpr (F == Form::Plain) {
        d[i] = static_cast<uint8_t>(x);
      } else if constexpr (F == Form::Blend) {
        d[i] = static_cast<uint8_t>(Over4(x, d[i]));
      } else if constexpr (F == Form::Gradient) {
        d[i] = static_cast<uint8_t>(Mul4(x, gradient.Weight4()));
      } else {
        if (A4(x) == 0) continue;
        d[i] = static_cast<uint8_t>(Lerp4(d[i], Over4(x, d[i]), gradient.Weight4()));
      }
    } else {
      uint32_t k4 = x >> 4;
      uint32_t col = gradient.Pixel();
      if constexpr (!kBlend) {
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
}

}  // namespace

#define VN_WARP_ROW(aName, aPixels, aFilter, aForm)                                                   \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aS,   \
             int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth, int32_t aSrcHeight,            \
             const VnGradient* aGradient) {                                                          \
    WarpRowT<aPixels, aFilter, Form::aForm>(aDst, aSrc, aWidth, aS, aT, aSS, aTS, aSrcWidth, aSrcHeight, \
                                            aGradient);                                              \
  }

/* A Solid form continues in its Gradient form. */
#define VN_WARP_SOLID(aName, aGradientName)                                                         \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aS, \
             int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth, int32_t aSrcHeight,          \
             const VnGradient* aGradient) {                                                        \
    aGradientName(aDst, aSrc, aWidth, aS, aT, aSS, aTS, aSrcWidth, aSrcHeight, aGradient);         \
  }

/* An entry for a source this build has no surfaces of. */
#define VN_WARP_EMPTY(aName)                                                                   \
  void aName(const VnSurfaceMemory*, const VnSurfaceMemory*, int32_t, int32_t, int32_t, int32_t, \
             int32_t, int32_t, int32_t, const VnGradient*) {}

#define VN_WARP_TINTED(aPrefix, aPixels)                                           \
  VN_WARP_ROW(aPrefix##RowGradient, aPixels, false, Gradient)                      \
  VN_WARP_ROW(aPrefix##RowFilterGradient, aPixels, true, Gradient)                 \
  VN_WARP_ROW(aPrefix##RowGradientBlend, aPixels, false, GradientBlend)            \
  VN_WARP_ROW(aPrefix##RowFilterGradientBlend, aPixels, true, GradientBlend)       \
  VN_WARP_SOLID(aPrefix##RowSolid, aPrefix##RowGradient)                           \
  VN_WARP_SOLID(aPrefix##RowFilterSolid, aPrefix##RowFilterGradient)               \
  VN_WARP_SOLID(aPrefix##RowSolidBlend, aPrefix##RowGradientBlend)                 \
  VN_WARP_SOLID(aPrefix##RowFilterSolidBlend, aPrefix##RowFilterGradientBlend)

#define VN_WARP_PLAIN(aPrefix, aPixels)                              \
  VN_WARP_ROW(aPrefix##Row, aPixels, false, Plain)                    \
  VN_WARP_ROW(aPrefix##RowFilter, aPixels, true, Plain)               \
  VN_WARP_ROW(aPrefix##RowBlend, aPixels, false, Blend)               \
  VN_WARP_ROW(aPrefix##RowFilterBlend, aPixels, true, Blend)

VN_WARP_PLAIN(VnWarpNative, NativePixels)
VN_WARP_TINTED(VnWarpNative, NativePixels)
VN_WARP_PLAIN(VnWarpIndex8, Index8Pixels)
VN_WARP_TINTED(VnWarpIndex8, Index8Pixels)
VN_WARP_TINTED(VnWarpAlpha8, Alpha8Pixels)

VN_WARP_EMPTY(VnWarpRGB565Row)
VN_WARP_EMPTY(VnWarpRGB565RowFilter)
VN_WARP_EMPTY(VnWarpRGB565RowGradient)
VN_WARP_EMPTY(VnWarpRGB565RowFilterGradient)
VN_WARP_EMPTY(VnWarpRGB565RowGradientBlend)
VN_WARP_EMPTY(VnWarpRGB565RowFilterGradientBlend)
VN_WARP_EMPTY(VnWarpRGB565RowSolid)
VN_WARP_EMPTY(VnWarpRGB565RowFilterSolid)
VN_WARP_EMPTY(VnWarpRGB565RowSolidBlend)
VN_WARP_EMPTY(VnWarpRGB565RowFilterSolidBlend)
