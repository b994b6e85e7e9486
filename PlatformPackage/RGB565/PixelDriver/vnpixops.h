/*
 * Pixel driver: the pixel arithmetic shared by the row-worker families.
 *
 * Native words carry two channels per 32-bit lane pair (red and blue under
 * 0x00FF00FF, alpha and green under 0xFF00FF00), RGB565 half-words two lanes
 * (red and blue under 0xF81F, green under 0x07E0), so that every blend costs
 * two multiplications per operand. Each lane keeps its low bits when a sum
 * would overflow it (only possible with pixels that are not premultiplied).
 * Internal to the driver; not part of the engine's interface.
 */
#ifndef VNPIXOPS_H
#define VNPIXOPS_H

#include <stdint.h>
#include <string.h>

#include "vnpixdrv.h"
#include "vnrowsteps.h"

namespace vnpix {

constexpr uint32_t kLaneRB = 0x00FF00FFu;
constexpr uint32_t kLaneAG = 0xFF00FF00u;
constexpr uint32_t kLane565RB = 0xF81Fu;
constexpr uint32_t kLane565G = 0x07E0u;

/* Unaligned-safe loads and stores (the compiler turns them into plain
   accesses where the target allows). */
inline uint32_t Load32(const void* aAddress) {
  uint32_t value;
  memcpy(&value, aAddress, 4);
  return value;
}
inline void Store32(void* aAddress, uint32_t aValue) { memcpy(aAddress, &aValue, 4); }
inline uint16_t Load16(const void* aAddress) {
  uint16_t value;
  memcpy(&value, aAddress, 2);
  return value;
}
inline void Store16(void* aAddress, uint16_t aValue) { memcpy(aAddress, &aValue, 2); }

/* Pointer moved by a byte offset without pointer arithmetic (the planes may
   be null or positioned outside any object). */
template <class T>
inline T* Offset(T* aPointer, intptr_t aBytes) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(aPointer) + static_cast<uintptr_t>(aBytes));
}

/*******************************************************************************
 * Native words
 ******************************************************************************/

/* c = (c x h) >> 8 on every channel, h 0..256. */
inline uint32_t Mul(uint32_t aS, uint32_t aH) {
  uint32_t rb = (((aS & kLaneRB) * aH) >> 8) & kLaneRB;
  uint32_t ag = (((aS >> 8) & kLaneRB) * aH) & kLaneAG;
  return rb | ag;
}

/* c = S_c + ((256 - A) x D_c) >> 8, each channel keeping its low 8 bits. */
inline uint32_t OverRaw(uint32_t aS, uint32_t aD) {
  uint32_t ia = 256u - (aS >> 24);
  uint32_t rb = ((((aD & kLaneRB) * ia) >> 8) & kLaneRB) + (aS & kLaneRB);
  uint32_t ag = ((((aD >> 8) & kLaneRB) * ia) & kLaneAG) + (aS & kLaneAG);
  return (rb & kLaneRB) | (ag & kLaneAG);
}

/* Source-over with its shortcuts: alpha 0 keeps D, alpha 255 or D = 0 stores
   S unchanged. */
inline uint32_t Over(uint32_t aS, uint32_t aD) {
  uint32_t a = aS >> 24;
  if (a == 0) return aD;
  if (a == 255 || aD == 0) return aS;
  return OverRaw(aS, aD);
}

/* c = (D_c x (256 - h) + X_c x h) >> 8, h 0..256. */
inline uint32_t Lerp(uint32_t aD, uint32_t aX, uint32_t aH) {
  uint32_t ih = 256u - aH;
  uint32_t rb = ((((aD & kLaneRB) * ih) + ((aX & kLaneRB) * aH)) >> 8) & kLaneRB;
  uint32_t ag = ((((aD >> 8) & kLaneRB) * ih) + (((aX >> 8) & kLaneRB) * aH)) & kLaneAG;
  return rb | ag;
}

/* RGB565 to native: fields widened by repeating their top bits, alpha 255. */
inline uint32_t Widen(uint32_t aP) {
  uint32_t r = (aP >> 11) & 0x1F;
  uint32_t g = (aP >> 5) & 0x3F;
  uint32_t b = aP & 0x1F;
  return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

/* Native to RGB565 by truncation (alpha dropped). */
inline uint32_t To565(uint32_t aS) {
  return ((aS >> 8) & 0xF800u) | ((aS >> 5) & 0x07E0u) | ((aS >> 3) & 0x001Fu);
}

/* Native word from four 8-bit channels of a colour record (red, green, blue,
   alpha), and its RGB565 form. */
inline uint32_t NativeFromChannels(uint32_t aR, uint32_t aG, uint32_t aB, uint32_t aA) {
  return aA << 24 | aR << 16 | aG << 8 | aB;
}
inline uint32_t Col565FromChannels(uint32_t aR, uint32_t aG, uint32_t aB) {
  return (aR >> 3) << 11 | (aG >> 2) << 5 | (aB >> 3);
}

/* The 8-bit channel of a 12.20 colour-record value. */
inline uint32_t Channel(uint32_t aValue) { return (aValue >> 20) & 0xFFu; }

/* The colour record's values as a native word. */
inline uint32_t NativeFromRow(const VnGradientRow* aRow) {
  return NativeFromChannels(Channel(static_cast<uint32_t>(aRow->Channel[0].Value)),
                            Channel(static_cast<uint32_t>(aRow->Channel[1].Value)),
                            Channel(static_cast<uint32_t>(aRow->Channel[2].Value)),
                            Channel(static_cast<uint32_t>(aRow->Channel[3].Value)));
}

/*******************************************************************************
 * RGB565 half-words
 ******************************************************************************/

/* Each lane (X lane x h6) >> 6, h6 0..64. */
inline uint32_t Mul565(uint32_t aX, uint32_t aH6) {
  uint32_t rb = (((aX & kLane565RB) * aH6) >> 6) & kLane565RB;
  uint32_t g = (((aX & kLane565G) * aH6) >> 6) & kLane565G;
  return rb | g;
}

/* Each lane X565 lane + ((64 - a6) x D lane) >> 6, keeping the lane's bits. */
inline uint32_t Over565Raw(uint32_t aX565, uint32_t aA6, uint32_t aD) {
  uint32_t ia = 64u - aA6;
  uint32_t rb = ((((aD & kLane565RB) * ia) >> 6) & kLane565RB) + (aX565 & kLane565RB);
  uint32_t g = ((((aD & kLane565G) * ia) >> 6) & kLane565G) + (aX565 & kLane565G);
  return (rb & kLane565RB) | (g & kLane565G);
}

/* Each lane ((64 - h6) x D lane + h6 x X lane) >> 6, h6 0..64. */
inline uint32_t Lerp565(uint32_t aD, uint32_t aX, uint32_t aH6) {
  uint32_t ih = 64u - aH6;
  uint32_t rb = ((((aD & kLane565RB) * ih) + ((aX & kLane565RB) * aH6)) >> 6) & kLane565RB;
  uint32_t g = ((((aD & kLane565G) * ih) + ((aX & kLane565G) * aH6)) >> 6) & kLane565G;
  return rb | g;
}

/* Source-over of a native word onto RGB565 with its shortcuts: a6 = 0 keeps
   D, a6 = 63 stores 565(S). */
inline uint32_t Over565(uint32_t aS, uint32_t aD) {
  uint32_t a6 = aS >> 26;
  if (a6 == 0) return aD;
  if (a6 == 63) return To565(aS);
  return Over565Raw(To565(aS), a6, aD);
}

/*******************************************************************************
 * RGB565 blends eight pixels at a time
 *
 * The same arithmetic as the half-word forms above, one 565 field at a time
 * in eight 16-bit lanes (every product of a field and a 6-bit weight stays
 * below 4096), with no branch: where a pixel is to be left alone its lane
 * selects D. The lanes are the compiler's generic vectors, which become one
 * vector register on processors with a vector unit. The 64-bit targets all
 * have one; the 32-bit board has none and keeps the one-pixel forms with
 * their shortcuts (kLaneRows false). OverEights565 handles the whole groups
 * of eight of a row and returns how many pixels it did; the caller does the
 * rest one pixel at a time. CoverLanes565 blends one group of eight, for
 * callers that walk the row their own way.
 ******************************************************************************/

constexpr bool kLaneRows = sizeof(void*) == 8;

typedef uint16_t Lanes16 __attribute__((vector_size(16)));
typedef uint32_t Lanes32 __attribute__((vector_size(32)));
typedef uint8_t ByteLanes __attribute__((vector_size(16)));

/* Eight bytes widened to the eight 16-bit lanes: interleaved with zero
   bytes, which on a little-endian target is one instruction. */
inline Lanes16 WidenBytes(const uint8_t* aBytes) {
  typedef uint64_t Words64 __attribute__((vector_size(16)));
  uint64_t word;
  memcpy(&word, aBytes, sizeof word);
  const ByteLanes bytes = reinterpret_cast<ByteLanes>(Words64{word, 0});
  if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
    return reinterpret_cast<Lanes16>(
        __builtin_shufflevector(bytes, ByteLanes{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  } else {
    return reinterpret_cast<Lanes16>(
        __builtin_shufflevector(ByteLanes{}, bytes, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  }
}

/* Eight RGB565 pixels split into their fields, each in its eight lanes. */
struct Fields565 {
  Lanes16 R, G, B;
};

inline Fields565 FieldsOf565(Lanes16 aD) { return {aD >> 11, (aD >> 5) & 0x3F, aD & 0x1F}; }
inline Lanes16 Join565(const Fields565& aF) { return aF.R << 11 | aF.G << 5 | aF.B; }

/* The fields of one RGB565 pixel, each in all eight lanes. */
inline Fields565 SpreadFields565(uint32_t aX565) {
  return {Lanes16{} + static_cast<uint16_t>(aX565 >> 11), Lanes16{} + static_cast<uint16_t>((aX565 >> 5) & 0x3Fu),
          Lanes16{} + static_cast<uint16_t>(aX565 & 0x1Fu)};
}

/* X over D field by field, with the inverse 6-bit alpha aIa (64 - A6):
   each field ((D x aIa) >> 6) + X, keeping its low bits, as Over565Raw does
   on the lane pairs. */
inline Fields565 OverLanes565(const Fields565& aX, Lanes16 aIa, const Fields565& aD) {
  return {(((aD.R * aIa) >> 6) + aX.R) & 0x1F, (((aD.G * aIa) >> 6) + aX.G) & 0x3F,
          (((aD.B * aIa) >> 6) + aX.B) & 0x1F};
}

/* Native words (premultiplied source-over) onto RGB565 half-words: D = S
   over D with 6-bit alpha, D kept where the 6-bit alpha is 0. */
inline int32_t OverEights565(uint16_t* aD, const uint32_t* aS, int32_t aCount) {
  int32_t i = 0;
  for (; i + 8 <= aCount; i += 8) {
    Lanes32 s;
    Lanes16 d;
    memcpy(&s, aS + i, sizeof s);
    memcpy(&d, aD + i, sizeof d);
    /* The words' halves narrowed once each: alpha and red above, green and
       blue below. */
    const Lanes16 ar = __builtin_convertvector(s >> 16, Lanes16), gb = __builtin_convertvector(s, Lanes16);
    const Lanes16 ia = 64 - (ar >> 10);
    const Fields565 x = {(ar >> 3) & 0x1F, (gb >> 10) & 0x3F, (gb >> 3) & 0x1F};
    const Lanes16 keep = reinterpret_cast<Lanes16>(ia == 64);
    const Lanes16 out = (Join565(OverLanes565(x, ia, FieldsOf565(d))) & ~keep) | (d & keep);
    memcpy(aD + i, &out, sizeof out);
  }
  return i;
}

/* One colour (565 fields X, 6-bit alpha A6 1..63, 63 when Opaque) weighted
   by an Alpha8 coverage onto eight RGB565 half-words: D = D + (X over D - D)
   x w6 with w6 = (k >> 2) + 1, D kept where w6 is 1. */
template <bool Opaque>
struct CoverLanes565 {
  Fields565 mX;
  Lanes16 mIa;
  CoverLanes565(uint32_t aX565, uint32_t aA6)
      : mX(SpreadFields565(aX565)), mIa(Lanes16{} + static_cast<uint16_t>(64u - aA6)) {}
  /* The eight results over the pixels at aD under the coverages at aK. */
  Lanes16 Blend(const uint16_t* aD, const uint8_t* aK) const {
    Lanes16 d;
    memcpy(&d, aD, sizeof d);
    const Fields565 dd = FieldsOf565(d);
    /* X over D; X itself when opaque. */
    Fields565 over = mX;
    if constexpr (!Opaque) over = OverLanes565(mX, mIa, dd);
    const Lanes16 w = (WidenBytes(aK) >> 2) + 1, iw = 64 - w;
    const Lanes16 r = (dd.R * iw + over.R * w) >> 6;
    const Lanes16 g = (dd.G * iw + over.G * w) >> 6;
    const Lanes16 b = (dd.B * iw + over.B * w) >> 6;
    const Lanes16 keep = reinterpret_cast<Lanes16>(w == 1);
    return (Join565({r, g, b}) & ~keep) | (d & keep);
  }
  void Put(uint16_t* aD, const uint8_t* aK) const { Store(aD, Blend(aD, aK)); }
  static void Store(uint16_t* aD, Lanes16 aOut) { memcpy(aD, &aOut, sizeof aOut); }
};

/*******************************************************************************
 * The store policy
 *
 * Every worker family (fill, copy, warp, mask and tint, blur) fetches a
 * pixel S and hands it here with a weight w; the families differ only in
 * how they fetch S and w. The rules, for a destination pixel D:
 *   Plain         D = S
 *   Over          D = S source-over D
 *   Weighted      D = S x w
 *   WeightedOver  D = D + (S source-over D - D) x w
 * A weight is an 8-bit opacity or coverage v in the destination's scale:
 * v + 1 (1..256) for native words, (v >> 2) + 1 (1..64) for RGB565
 * half-words (WeightOf); a masked filter's weight may be 0.
 ******************************************************************************/

enum class Store { Plain, Over, Weighted, WeightedOver };

/* What the weight measures: an opacity (applied as it is), or an Alpha8
   coverage, whose lowest weight leaves the destination alone and whose
   full weight stores an opaque colour directly. */
enum class Weight { Opacity, Coverage };

template <bool Screen>
constexpr uint32_t WeightOf(uint32_t aValue) {
  return Screen ? (aValue >> 2) + 1 : aValue + 1;
}

/* A fetched pixel: a native word, possibly translucent; or an opaque pixel
   read from RGB565, kept as its half-word so that RGB565 destinations take
   it unchanged. */
struct NativePixel {
  static constexpr bool kOpaque = false;
  uint32_t mValue;
  uint32_t Native() const { return mValue; }
  uint32_t As565() const { return To565(mValue); }
};

struct RGB565Pixel {
  static constexpr bool kOpaque = true;
  uint32_t mValue;
  uint32_t Native() const { return Widen(mValue); }
  uint32_t As565() const { return mValue; }
};

/* The rule on a native destination word; false when D is left alone. */
template <Store K, Weight W, class P>
inline bool PutNative(uint32_t& aD, P aS, uint32_t aW) {
  if constexpr (K == Store::Plain) {
    aD = aS.Native();
  } else if constexpr (K == Store::Over) {
    uint32_t s = aS.Native();
    if constexpr (!P::kOpaque) {
      uint32_t a = s >> 24;
      if (a == 0) return false;
      if (a != 255 && aD != 0) s = OverRaw(s, aD);
    }
    aD = s;
  } else if constexpr (K == Store::Weighted) {
    uint32_t s = aS.Native();
    aD = s == 0 ? 0 : Mul(s, aW);
  } else {
    if constexpr (W == Weight::Coverage) {
      if (aW == 1) return false;
    }
    uint32_t s = aS.Native();
    if constexpr (P::kOpaque) {
      aD = Lerp(aD, s, aW);
    } else {
      uint32_t a = s >> 24;
      if (a == 0) return false;
      if constexpr (W == Weight::Coverage) {
        if (aW == 256 && a == 255) {
          aD = s;
          return true;
        }
      }
      uint32_t d = aD;
      uint32_t over = (a == 255 || d == 0) ? s : OverRaw(s, d);
      aD = Lerp(d, over, aW);
    }
  }
  return true;
}

/* The rule on an RGB565 destination half-word (6-bit alpha arithmetic). */
template <Store K, Weight W, class P>
inline bool PutScreen(uint16_t& aD, P aS, uint32_t aW) {
  if constexpr (K == Store::Plain) {
    aD = static_cast<uint16_t>(aS.As565());
  } else if constexpr (K == Store::Over) {
    if constexpr (P::kOpaque) {
      aD = static_cast<uint16_t>(aS.As565());
    } else {
      uint32_t s = aS.Native();
      uint32_t a6 = s >> 26;
      if (a6 == 0) return false;
      aD = static_cast<uint16_t>(a6 == 63 ? To565(s) : Over565Raw(To565(s), a6, aD));
    }
  } else if constexpr (K == Store::Weighted) {
    aD = static_cast<uint16_t>(Mul565(aS.As565(), aW));
  } else {
    if constexpr (W == Weight::Coverage) {
      if (aW == 1) return false;
    }
    if constexpr (P::kOpaque) {
      aD = static_cast<uint16_t>(Lerp565(aD, aS.As565(), aW));
    } else {
      uint32_t s = aS.Native();
      uint32_t a6 = s >> 26;
      if (a6 == 0) return false;
      if constexpr (W == Weight::Coverage) {
        if (aW == 64 && a6 == 63) {
          aD = static_cast<uint16_t>(To565(s));
          return true;
        }
      }
      uint32_t d = aD;
      uint32_t over = a6 == 63 ? To565(s) : Over565Raw(To565(s), a6, d);
      aD = static_cast<uint16_t>(Lerp565(d, over, aW));
    }
  }
  return true;
}

/* The destination pixel type of a native (false) or RGB565 (true)
   destination. */
template <bool Screen>
struct DestPixel {
  using Type = uint32_t;
};
template <>
struct DestPixel<true> {
  using Type = uint16_t;
};

/* The rule on a destination pixel of either kind; false when D is left
   alone. */
template <bool Screen, Store K, Weight W = Weight::Opacity, class P>
inline bool Put(typename DestPixel<Screen>::Type& aD, P aS, uint32_t aW = 0) {
  if constexpr (Screen) {
    return PutScreen<K, W>(aD, aS, aW);
  } else {
    return PutNative<K, W>(aD, aS, aW);
  }
}

/* The same on a destination pixel at a byte address that need not be
   aligned (destinations stepped by their pitch). */
template <bool Screen, Store K, Weight W = Weight::Opacity, class P>
inline void PutAt(uint8_t* aPixel, P aS, uint32_t aW = 0) {
  if constexpr (Screen) {
    uint16_t d = Load16(aPixel);
    if (PutScreen<K, W>(d, aS, aW)) Store16(aPixel, d);
  } else {
    uint32_t d = Load32(aPixel);
    if (PutNative<K, W>(d, aS, aW)) Store32(aPixel, d);
  }
}

/*******************************************************************************
 * Colour-record stepping
 ******************************************************************************/

/* The four channel values of a colour record, stepped per pixel in 32-bit
   wrap-around (the 8-bit channel sits in bits 20-27). */
struct ColorStepper : vnsteps::ChannelSteps {
  using ChannelSteps::ChannelSteps;
  uint32_t Native() const { return NativeFromChannels(Channel(V[0]), Channel(V[1]), Channel(V[2]), Channel(V[3])); }
  uint32_t Col565() const { return Col565FromChannels(Channel(V[0]), Channel(V[1]), Channel(V[2])); }
  uint32_t Alpha() const { return Channel(V[3]); }
  void StepAlpha() { V[3] += S[3]; }
};

using vnsteps::AlphaStepper;

}  // namespace vnpix

#endif /* VNPIXOPS_H */
