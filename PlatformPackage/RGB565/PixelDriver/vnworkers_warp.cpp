/*
 * Pixel driver: warp row workers.
 *
 * One template over the source format, nearest or bilinear sampling, the
 * form (plain, Blend, Gradient, GradientBlend) and the destination; the
 * Solid forms continue in the Gradient ones. Source positions S and T carry
 * 28 fraction bits of the source area; pixel i is sampled at S + i x dS,
 * T + i x dT. The workers read the sampled pixels (bilinear: one column and
 * row either side) without checking the source's bounds; the warp emulation
 * keeps every read inside the source area.
 */
#include "vnpixdrv.h"
#include "vnpixops.h"
#include "vnrowsteps.h"

namespace vnpix {
namespace {

/* Where pixel (S, T) samples (vnrowsteps.h). */
using vnsteps::SamplePos;

inline const uint8_t* PixelAt(const VnSurfaceMemory* aSrc, int32_t aCol, int32_t aRow, int32_t aSize) {
  return static_cast<const uint8_t*>(
      Offset(aSrc->Pixel1, static_cast<intptr_t>(aRow) * aSrc->Pitch1Y + static_cast<intptr_t>(aCol) * aSize));
}

/* Bilinear weights of the four pixels (col, row), (col + 1, row),
   (col, row + 1), (col + 1, row + 1). */
struct Weights {
  uint32_t w00, w10, w01, w11;
  Weights(uint32_t aFx, uint32_t aFy, uint32_t aOne)
      : w00((aOne - aFx) * (aOne - aFy)), w10(aFx * (aOne - aFy)), w01((aOne - aFx) * aFy), w11(aFx * aFy) {}
};

/* Native words combined on channel pairs: sum of weight x channel >> 8. */
inline uint32_t BlendNative4(uint32_t aP00, uint32_t aP10, uint32_t aP01, uint32_t aP11, const Weights& aW) {
  uint32_t rb = (((aP00 & kLaneRB) * aW.w00 + (aP10 & kLaneRB) * aW.w10 + (aP01 & kLaneRB) * aW.w01 +
                  (aP11 & kLaneRB) * aW.w11) >> 8) & kLaneRB;
  uint32_t ag = (((aP00 >> 8) & kLaneRB) * aW.w00 + ((aP10 >> 8) & kLaneRB) * aW.w10 +
                 ((aP01 >> 8) & kLaneRB) * aW.w01 + ((aP11 >> 8) & kLaneRB) * aW.w11) & kLaneAG;
  return rb | ag;
}

/* Sources: Sample() yields a native word (Native, Index8), an RGB565 word
   (RGB565) or a coverage byte (Alpha8). */
enum class Value { Native, RGB565, Coverage };

template <bool Filter>
struct NativeSampler {
  static constexpr Value kValue = Value::Native;
  static uint32_t Sample(const VnSurfaceMemory* aSrc, const SamplePos& aPos) {
    if constexpr (!Filter) {
      return *reinterpret_cast<const uint32_t*>(PixelAt(aSrc, aPos.col, aPos.row, 4));
    } else {
      const uint8_t* p = PixelAt(aSrc, aPos.x16 >> 4, aPos.y16 >> 4, 4);
      const uint8_t* q = p + aSrc->Pitch1Y;
      Weights w(static_cast<uint32_t>(aPos.x16 & 15), static_cast<uint32_t>(aPos.y16 & 15), 16);
      return BlendNative4(reinterpret_cast<const uint32_t*>(p)[0], reinterpret_cast<const uint32_t*>(p)[1],
                          reinterpret_cast<const uint32_t*>(q)[0], reinterpret_cast<const uint32_t*>(q)[1], w);
    }
  }
};

template <bool Filter>
struct Index8Sampler {
  static constexpr Value kValue = Value::Native;
  static uint32_t Sample(const VnSurfaceMemory* aSrc, const SamplePos& aPos) {
    const uint32_t* clut = aSrc->Clut;
    if constexpr (!Filter) {
      return clut[*PixelAt(aSrc, aPos.col, aPos.row, 1)];
    } else {
      const uint8_t* p = PixelAt(aSrc, aPos.x16 >> 4, aPos.y16 >> 4, 1);
      const uint8_t* q = p + aSrc->Pitch1Y;
      Weights w(static_cast<uint32_t>(aPos.x16 & 15), static_cast<uint32_t>(aPos.y16 & 15), 16);
      return BlendNative4(clut[p[0]], clut[p[1]], clut[q[0]], clut[q[1]], w);
    }
  }
};

template <bool Filter>
struct RGB565Sampler {
  static constexpr Value kValue = Value::RGB565;
  static uint32_t Sample(const VnSurfaceMemory* aSrc, const SamplePos& aPos) {
    if constexpr (!Filter) {
      return *reinterpret_cast<const uint16_t*>(PixelAt(aSrc, aPos.col, aPos.row, 2));
    } else {
      const uint16_t* p = reinterpret_cast<const uint16_t*>(PixelAt(aSrc, aPos.x16 >> 4, aPos.y16 >> 4, 2));
      const uint16_t* q = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(p) + aSrc->Pitch1Y);
      Weights w(static_cast<uint32_t>((aPos.x16 >> 1) & 7), static_cast<uint32_t>((aPos.y16 >> 1) & 7), 8);
      uint32_t rb = ((p[0] & kLane565RB) * w.w00 + (p[1] & kLane565RB) * w.w10 + (q[0] & kLane565RB) * w.w01 +
                     (q[1] & kLane565RB) * w.w11) >> 6;
      uint32_t g = ((p[0] & kLane565G) * w.w00 + (p[1] & kLane565G) * w.w10 + (q[0] & kLane565G) * w.w01 +
                    (q[1] & kLane565G) * w.w11) >> 6;
      return (rb & kLane565RB) | (g & kLane565G);
    }
  }
};

template <bool Filter>
struct Alpha8Sampler {
  static constexpr Value kValue = Value::Coverage;
  static uint32_t Sample(const VnSurfaceMemory* aSrc, const SamplePos& aPos) {
    if constexpr (!Filter) {
      return *PixelAt(aSrc, aPos.col, aPos.row, 1);
    } else {
      const uint8_t* p = PixelAt(aSrc, aPos.x16 >> 4, aPos.y16 >> 4, 1);
      const uint8_t* q = p + aSrc->Pitch1Y;
      Weights w(static_cast<uint32_t>(aPos.x16 & 15), static_cast<uint32_t>(aPos.y16 & 15), 16);
      return (p[0] * w.w00 + p[1] * w.w10 + q[0] * w.w01 + q[1] * w.w11) >> 8;
    }
  }
};

/* The gradient evaluated at a source pixel (vnrowsteps.h), as native
   colour and alpha. */
template <int First>
class GradientAt : public vnsteps::GradientAt<First> {
 public:
  using vnsteps::GradientAt<First>::GradientAt;
  uint32_t Alpha() const { return this->Value(3); }
  uint32_t Native() const { return NativeFromChannels(this->Value(0), this->Value(1), this->Value(2), this->Value(3)); }
};

/* The forms: Plain and Blend store the sample (Plain and Over), Gradient
   and GradientBlend weight it by the gradient's opacity (Weighted and
   WeightedOver); an Alpha8 sample is the coverage that weights the
   gradient's colour. */
enum class Form { Plain, Blend, Gradient, GradientBlend };

template <Form F>
constexpr Store kStoreOf = F == Form::Plain      ? Store::Plain
                           : F == Form::Blend    ? Store::Over
                           : F == Form::Gradient ? Store::Weighted
                                                 : Store::WeightedOver;

template <template <bool> class Sampler, bool Filter, bool Screen, Form F>
inline void WarpRowT(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aS,
                     int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth, int32_t aSrcHeight,
                     const VnGradient* aGradient) {
  using S = Sampler<Filter>;
  using Pixel = typename DestPixel<Screen>::Type;
  constexpr Value kValue = S::kValue;
  constexpr bool kTinted = F == Form::Gradient || F == Form::GradientBlend;
  constexpr Store kStore = kStoreOf<F>;
  if (aWidth <= 0) return;
  uint32_t s = static_cast<uint32_t>(aS);
  uint32_t t = static_cast<uint32_t>(aT);
  GradientAt<kValue == Value::Coverage ? 0 : 3> gradient(aGradient);
  Pixel* d = static_cast<Pixel*>(aDst->Pixel1);
  for (int32_t i = 0; i < aWidth; i++, s += static_cast<uint32_t>(aSS), t += static_cast<uint32_t>(aTS)) {
    SamplePos pos(static_cast<int32_t>(s), static_cast<int32_t>(t), aSrcWidth, aSrcHeight);
    uint32_t x = S::Sample(aSrc, pos);
    if constexpr (kTinted) gradient.At(pos.col, pos.row);
    uint32_t weight = kTinted ? WeightOf<Screen>(gradient.Alpha()) : 0;
    if constexpr (kValue == Value::Native) {
      Put<Screen, kStore>(d[i], NativePixel{x}, weight);
    } else if constexpr (kValue == Value::RGB565) {
      Put<Screen, kStore>(d[i], RGB565Pixel{x}, weight);
    } else {
      Put<Screen, kStore, Weight::Coverage>(d[i], NativePixel{gradient.Native()}, WeightOf<Screen>(x));
    }
  }
}

}  // namespace
}  // namespace vnpix

using namespace vnpix;

#define VN_WARP_ROW(aName, aSampler, aFilter, aScreen, aForm)                                          \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aS,    \
             int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth, int32_t aSrcHeight,             \
             const VnGradient* aGradient) {                                                           \
    WarpRowT<aSampler, aFilter, aScreen, Form::aForm>(aDst, aSrc, aWidth, aS, aT, aSS, aTS, aSrcWidth, \
                                                      aSrcHeight, aGradient);                        \
  }

/* A Solid form continues in its Gradient form. */
#define VN_WARP_SOLID(aName, aGradientName)                                                         \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aS, \
             int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth, int32_t aSrcHeight,          \
             const VnGradient* aGradient) {                                                        \
    aGradientName(aDst, aSrc, aWidth, aS, aT, aSS, aTS, aSrcWidth, aSrcHeight, aGradient);         \
  }

#define VN_WARP_TINTED(aPrefix, aSampler, aScreen)                                         \
  VN_WARP_ROW(aPrefix##RowGradient, aSampler, false, aScreen, Gradient)                    \
  VN_WARP_ROW(aPrefix##RowFilterGradient, aSampler, true, aScreen, Gradient)               \
  VN_WARP_ROW(aPrefix##RowGradientBlend, aSampler, false, aScreen, GradientBlend)          \
  VN_WARP_ROW(aPrefix##RowFilterGradientBlend, aSampler, true, aScreen, GradientBlend)     \
  VN_WARP_SOLID(aPrefix##RowSolid, aPrefix##RowGradient)                                   \
  VN_WARP_SOLID(aPrefix##RowFilterSolid, aPrefix##RowFilterGradient)                       \
  VN_WARP_SOLID(aPrefix##RowSolidBlend, aPrefix##RowGradientBlend)                         \
  VN_WARP_SOLID(aPrefix##RowFilterSolidBlend, aPrefix##RowFilterGradientBlend)

#define VN_WARP_PLAIN(aPrefix, aSampler, aScreen)                     \
  VN_WARP_ROW(aPrefix##Row, aSampler, false, aScreen, Plain)          \
  VN_WARP_ROW(aPrefix##RowFilter, aSampler, true, aScreen, Plain)

#define VN_WARP_BLEND(aPrefix, aSampler, aScreen)                     \
  VN_WARP_ROW(aPrefix##RowBlend, aSampler, false, aScreen, Blend)     \
  VN_WARP_ROW(aPrefix##RowFilterBlend, aSampler, true, aScreen, Blend)

/* Native and Index8: all forms; RGB565: no Blend (opaque); Alpha8: only the
   tinted forms. */
#define VN_WARP_FAMILIES(aDst, aScreen)                          \
  VN_WARP_PLAIN(aDst##Native, NativeSampler, aScreen)            \
  VN_WARP_BLEND(aDst##Native, NativeSampler, aScreen)            \
  VN_WARP_TINTED(aDst##Native, NativeSampler, aScreen)           \
  VN_WARP_PLAIN(aDst##Index8, Index8Sampler, aScreen)            \
  VN_WARP_BLEND(aDst##Index8, Index8Sampler, aScreen)            \
  VN_WARP_TINTED(aDst##Index8, Index8Sampler, aScreen)           \
  VN_WARP_TINTED(aDst##Alpha8, Alpha8Sampler, aScreen)           \
  VN_WARP_PLAIN(aDst##RGB565, RGB565Sampler, aScreen)            \
  VN_WARP_TINTED(aDst##RGB565, RGB565Sampler, aScreen)

VN_WARP_FAMILIES(VnWarp, false)
VN_WARP_FAMILIES(VnScreenWarp, true)
