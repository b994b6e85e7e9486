/*
 * LumA44 pixel driver: the nibble arithmetic shared by the row-worker
 * families.
 *
 * A pixel is one byte, the alpha nibble in bits 4-7 and the luminance nibble
 * in bits 0-3, premultiplied. For arithmetic it is spread to A4 << 8 | L4,
 * so that one multiplication by a weight of at most 16 handles both nibbles
 * (each product stays below 256 in its own byte), and folded back after.
 * Every opacity, coverage and tint amount becomes a weight of at most 16.
 * Internal to the driver; not part of the engine's interface.
 */
#ifndef VNLUMOPS_H
#define VNLUMOPS_H

#include <stdint.h>

#include "vnpixdrv.h"
#include "vnrowsteps.h"

namespace vnlum {

constexpr uint32_t kNibbles = 0x0F0Fu;

/* Pointer moved by a byte offset without pointer arithmetic (the planes may
   be null or positioned outside any object). */
template <class T>
inline T* Offset(T* aPointer, intptr_t aBytes) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(aPointer) + static_cast<uintptr_t>(aBytes));
}

inline uint32_t Spread(uint32_t aP) { return (aP | aP << 4) & kNibbles; }
inline uint32_t Fold(uint32_t aV) { return ((aV >> 4) & 0x0Fu) | ((aV >> 8) & 0xF0u); }
/* The alpha nibble of a pixel. */
inline uint32_t A4(uint32_t aP) { return (aP >> 4) & 0x0Fu; }

/* n = (X_n x h) >> 4 on both nibbles, h 0..16. */
inline uint32_t Mul4(uint32_t aX, uint32_t aH) { return Fold(Spread(aX) * aH); }

/* n = S_n + ((16 - A4s) x D_n) >> 4, each nibble keeping its low 4 bits. */
inline uint32_t Over4Raw(uint32_t aS, uint32_t aD) {
  uint32_t v = (((Spread(aD) * (16u - A4(aS))) >> 4) & kNibbles) + Spread(aS);
  return (v & 0x0Fu) | ((v >> 4) & 0xF0u);
}

/* Source-over with its shortcuts: alpha nibble 0 keeps D, 15 or D = 0
   stores S unchanged. */
inline uint32_t Over4(uint32_t aS, uint32_t aD) {
  uint32_t a = A4(aS);
  if (a == 0) return aD;
  if (a == 15 || aD == 0) return aS;
  return Over4Raw(aS, aD);
}

/* n = ((16 - h) x D_n + h x X_n) >> 4, h 0..16. */
inline uint32_t Lerp4(uint32_t aD, uint32_t aX, uint32_t aH) {
  return Fold(Spread(aD) * (16u - aH) + Spread(aX) * aH);
}

/* The 8-bit channel of a 12.20 colour-record value. */
inline uint32_t Channel(uint32_t aValue) { return (aValue >> 20) & 0xFFu; }

/* A colour (8-bit premultiplied channels) as a pixel: the top nibble of the
   alpha and the luminance 77 R + 151 G + 28 B in 4 bits. */
inline uint32_t PixelFromChannels(uint32_t aR, uint32_t aG, uint32_t aB, uint32_t aA) {
  return (aA & 0xF0u) | ((77u * aR + 151u * aG + 28u * aB) >> 12);
}

/* The colour record's values as a pixel. */
inline uint32_t PixelFromRow(const VnGradientRow* aRow) {
  return PixelFromChannels(Channel(static_cast<uint32_t>(aRow->Channel[0].Value)),
                           Channel(static_cast<uint32_t>(aRow->Channel[1].Value)),
                           Channel(static_cast<uint32_t>(aRow->Channel[2].Value)),
                           Channel(static_cast<uint32_t>(aRow->Channel[3].Value)));
}

/* The weight 1..16 of an 8-bit opacity. */
inline uint32_t Weight(uint32_t aOpacity) { return ((aOpacity & 0xFFu) >> 4) + 1u; }

/* The four channel values of a colour record, stepped per pixel, as the
   driver's pixel. */
struct ColorStepper : vnsteps::ChannelSteps {
  using ChannelSteps::ChannelSteps;
  uint32_t Pixel() const { return PixelFromChannels(Channel(V[0]), Channel(V[1]), Channel(V[2]), Channel(V[3])); }
};

using vnsteps::AlphaStepper;

}  // namespace vnlum

#endif /* VNLUMOPS_H */
