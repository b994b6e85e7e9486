/*
 * Index8 pixel driver: warp row workers.
 *
 * One template over the source format and the form (plain, Blend,
 * Gradient, GradientBlend), nearest sampling only; the Solid forms continue
 * in the Gradient ones. Source positions S and T carry 28 fraction bits of
 * the source area; pixel i is sampled at S + i x dS, T + i x dT. Bilinear
 * sampling has no meaning on palette indices: the Filter workers are empty
 * entries, and so are their Solid forwarders through them, and every RGB565
 * source.
 */
#include "vnidxops.h"
#include "vnpixdrv.h"

namespace {

using namespace vnidx;

/* The nearest source pixel of (S, T): col and row (vnrowsteps.h). */
using vnsteps::SamplePos;

/* Sources: the sampled byte as a pixel to copy (Index), as a colour
   (Colour), or as a coverage (Alpha8). */
struct NativePixels {
  static constexpr bool kCoverage = false;
  static uint32_t Index(uint32_t aByte, const uint32_t*) { return aByte; }
};
struct Index8Pixels {
  static constexpr bool kCoverage = false;
  static uint32_t Index(uint32_t aByte, const uint32_t* aClut) { return aClut[aByte] & 0xFFu; }
};
struct Alpha8Pixels {
  static constexpr bool kCoverage = true;
  static uint32_t Index(uint32_t aByte, const uint32_t*) { return aByte; }
};

/* The gradient evaluated at a source pixel (vnrowsteps.h), as this
   driver's values. */
template <int First>
class GradientAt : public vnsteps::GradientAt<First> {
 public:
  using vnsteps::GradientAt<First>::GradientAt;
  uint32_t Alpha() const { return this->Value(3); }
  uint32_t Colour() const { return Make(this->Value(0), this->Value(1), this->Value(2), this->Value(3)); }
};

enum class Form { Plain, Blend, Gradient, GradientBlend };

template <class Pixels, Form F>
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
    uint32_t byte = *static_cast<const uint8_t*>(
        Offset(aSrc->Pixel1, static_cast<intptr_t>(pos.row) * aSrc->Pitch1Y + static_cast<intptr_t>(pos.col)));
    uint32_t x = Pixels::Index(byte, aSrc->Clut);
    if constexpr (kTinted) gradient.At(pos.col, pos.row);

    if constexpr (!Pixels::kCoverage) {
      if constexpr (F == Form::Plain) {
        d[i] = static_cast<uint8_t>(x);
      } else if constexpr (F == Form::Blend) {
        d[i] = static_cast<uint8_t>(BlendPixel(VnGlobalClut[x], d[i]));
      } else if constexpr (F == Form::Gradient) {
        d[i] = static_cast<uint8_t>(vnidx::Index(Scaled(VnGlobalClut[x], gradient.Alpha() + 1)));
      } else {
        d[i] = static_cast<uint8_t>(MixPixel(VnGlobalClut[x], d[i], gradient.Alpha() + 1));
      }
    } else {
      uint32_t col = gradient.Colour();
      uint32_t ca = Alpha(col);
      if constexpr (!kBlend) {
        d[i] = static_cast<uint8_t>(x == 0 ? VnColorIndexTable[0]
                                           : vnidx::Index(x == 255 ? col : WithAlpha(col, (ca * (x + 1)) >> 8)));
      } else {
        if (x == 0 || ca == 0) continue;
        d[i] = static_cast<uint8_t>(x == 255 && ca == 255 ? vnidx::Index(col) : MixPixel(col, d[i], x + 1));
      }
    }
  }
}

}  // namespace

#define VN_WARP_ROW(aName, aPixels, aForm)                                                           \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aS,   \
             int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth, int32_t aSrcHeight,            \
             const VnGradient* aGradient) {                                                          \
    WarpRowT<aPixels, Form::aForm>(aDst, aSrc, aWidth, aS, aT, aSS, aTS, aSrcWidth, aSrcHeight, aGradient); \
  }

/* A Solid form continues in its Gradient form. */
#define VN_WARP_SOLID(aName, aGradientName)                                                         \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aS, \
             int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth, int32_t aSrcHeight,          \
             const VnGradient* aGradient) {                                                        \
    aGradientName(aDst, aSrc, aWidth, aS, aT, aSS, aTS, aSrcWidth, aSrcHeight, aGradient);         \
  }

/* An entry that does nothing: bilinear samples and RGB565 sources. */
#define VN_WARP_EMPTY(aName)                                                                   \
  void aName(const VnSurfaceMemory*, const VnSurfaceMemory*, int32_t, int32_t, int32_t, int32_t, \
             int32_t, int32_t, int32_t, const VnGradient*) {}

#define VN_WARP_TINTED(aPrefix, aPixels)                                           \
  VN_WARP_ROW(aPrefix##RowGradient, aPixels, Gradient)                             \
  VN_WARP_EMPTY(aPrefix##RowFilterGradient)                                        \
  VN_WARP_ROW(aPrefix##RowGradientBlend, aPixels, GradientBlend)                   \
  VN_WARP_EMPTY(aPrefix##RowFilterGradientBlend)                                   \
  VN_WARP_SOLID(aPrefix##RowSolid, aPrefix##RowGradient)                           \
  VN_WARP_SOLID(aPrefix##RowFilterSolid, aPrefix##RowFilterGradient)               \
  VN_WARP_SOLID(aPrefix##RowSolidBlend, aPrefix##RowGradientBlend)                 \
  VN_WARP_SOLID(aPrefix##RowFilterSolidBlend, aPrefix##RowFilterGradientBlend)

#define VN_WARP_PLAIN(aPrefix, aPixels)              \
  VN_WARP_ROW(aPrefix##Row, aPixels, Plain)          \
  VN_WARP_EMPTY(aPrefix##RowFilter)                  \
  VN_WARP_ROW(aPrefix##RowBlend, aPixels, Blend)     \
  VN_WARP_EMPTY(aPrefix##RowFilterBlend)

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
