/*
 * Index8 pixel driver: the colour arithmetic shared by the row-worker
 * families.
 *
 * A pixel is an index into the global palette. Colours are handled as
 * unpremultiplied words (red in bits 0-7, alpha in 24-31); a result becomes
 * a pixel again through the colour-index table. Blending weighs source and
 * destination by their alphas, sums premultiplied and divides the alpha out
 * again (InvAlpha).
 * Internal to the driver; not part of the engine's interface.
 */
#ifndef VNIDXOPS_H
#define VNIDXOPS_H

#include <stdint.h>

#include "vnindex8.h"
#include "vnpixdrv.h"
#include "vnrowsteps.h"

namespace vnidx {

/* 0 for 0, ceil(65280 / a) for a = 1..255. */
struct InvAlphaTable {
  uint16_t value[256];
  constexpr InvAlphaTable() : value() {
    for (uint32_t a = 1; a < 256; a++) value[a] = static_cast<uint16_t>((65280u + a - 1u) / a);
  }
};
inline constexpr InvAlphaTable kInvAlpha{};
inline constexpr const uint16_t* InvAlpha = kInvAlpha.value;

template <class T>
inline T* Offset(T* aPointer, intptr_t aBytes) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(aPointer) + static_cast<uintptr_t>(aBytes));
}

inline uint32_t Red(uint32_t aC) { return aC & 0xFFu; }
inline uint32_t Green(uint32_t aC) { return (aC >> 8) & 0xFFu; }
inline uint32_t Blue(uint32_t aC) { return (aC >> 16) & 0xFFu; }
inline uint32_t Alpha(uint32_t aC) { return aC >> 24; }
inline uint32_t Make(uint32_t aR, uint32_t aG, uint32_t aB, uint32_t aA) {
  return (aR & 0xFFu) | (aG & 0xFFu) << 8 | (aB & 0xFFu) << 16 | (aA & 0xFFu) << 24;
}
inline uint32_t WithAlpha(uint32_t aC, uint32_t aA) { return (aC & 0x00FFFFFFu) | (aA & 0xFFu) << 24; }

/* The colour key: 2 bits of alpha, 4 of red, blue and green. */
inline uint32_t Key(uint32_t aR, uint32_t aG, uint32_t aB, uint32_t aA) {
  return ((aA & 0xFFu) >> 6) << 12 | ((aR & 0xFFu) >> 4) << 8 | ((aB & 0xFFu) >> 4) << 4 | ((aG & 0xFFu) >> 4);
}
inline uint32_t Index(uint32_t aC) { return VnColorIndexTable[Key(Red(aC), Green(aC), Blue(aC), Alpha(aC))]; }

/* The 8-bit channel of a 12.20 colour-record value. */
inline uint32_t Channel(uint32_t aValue) { return (aValue >> 20) & 0xFFu; }
inline uint32_t ColourFromRow(const VnGradientRow* aRow) {
  return Make(Channel(static_cast<uint32_t>(aRow->Channel[0].Value)), Channel(static_cast<uint32_t>(aRow->Channel[1].Value)),
              Channel(static_cast<uint32_t>(aRow->Channel[2].Value)), Channel(static_cast<uint32_t>(aRow->Channel[3].Value)));
}

/* The colour S with its alpha scaled: (weight x As) >> 8, weight 0..256. */
inline uint32_t Scaled(uint32_t aS, uint32_t aWeight) { return WithAlpha(aS, (aWeight * Alpha(aS)) >> 8); }

/* The blend of S over the destination colour D with the source weight sw
   (0..256): the colour and alpha of the result. */
inline uint32_t MixWeighted(uint32_t aS, uint32_t aD, uint32_t aSw) {
  uint32_t ad = Alpha(aD);
  uint32_t dw = ad == 0 ? 0 : ((ad + 1) * (256u - aSw)) >> 8;
  uint32_t total = aSw + dw;
  uint32_t r = (aSw * Red(aS) + dw * Red(aD)) >> 8;
  uint32_t g = (aSw * Green(aS) + dw * Green(aD)) >> 8;
  uint32_t b = (aSw * Blue(aS) + dw * Blue(aD)) >> 8;
  if (total >= 1 && total <= 255) {
    uint32_t inv = InvAlpha[total - 1];
    r = (r * inv) >> 8;
    g = (g * inv) >> 8;
    b = (b * inv) >> 8;
  }
  return Make(r, g, b, total == 0 ? 0 : total - 1);
}

/* Mix(S, D, w) for a source of non-zero alpha and a weight 1..256. */
inline uint32_t Mix(uint32_t aS, uint32_t aD, uint32_t aW) { return MixWeighted(aS, aD, (aW * (Alpha(aS) + 1)) >> 8); }

/* The pixel of S mixed onto the pixel D with weight w: D itself for a
   transparent source or a weight of 0. */
inline uint32_t MixPixel(uint32_t aS, uint32_t aDPixel, uint32_t aW) {
  if (Alpha(aS) == 0 || aW == 0) return aDPixel;
  return Index(Mix(aS, VnGlobalClut[aDPixel], aW));
}

/* The plain blend (weight 256) with its shortcuts: an opaque source, or a
   transparent destination, gives Index(S) without mixing. */
inline uint32_t BlendPixel(uint32_t aS, uint32_t aDPixel) {
  uint32_t as = Alpha(aS);
  if (as == 0) return aDPixel;
  uint32_t d = VnGlobalClut[aDPixel];
  if (as == 255 || Alpha(d) == 0) return Index(aS);
  return Index(Mix(aS, d, 256));
}

/* The four channel values of a colour record, stepped per pixel, as the
   driver's colour. */
struct ColorStepper : vnsteps::ChannelSteps {
  using ChannelSteps::ChannelSteps;
  uint32_t Colour() const { return Make(Channel(V[0]), Channel(V[1]), Channel(V[2]), Channel(V[3])); }
};

using vnsteps::AlphaStepper;

}  // namespace vnidx

#endif /* VNIDXOPS_H */
