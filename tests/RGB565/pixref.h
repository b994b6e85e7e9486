// Plain scalar reference of the pixel formulas, written per channel straight
// from the definitions (no lane tricks), for checking the row workers.
#ifndef PIXREF_H
#define PIXREF_H

#include <cstdint>
#include <random>
#include <vector>

#include "vnpixdrv.h"

namespace pixref {

inline uint32_t Ch(uint32_t aWord, int aShift) { return (aWord >> aShift) & 0xFF; }

inline uint32_t Make(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// Per-channel helpers over the four channels of a native word.
template <class F>
inline uint32_t PerChannel(F aF) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) out |= (aF(s) & 0xFF) << s;
  return out;
}

inline uint32_t Mul(uint32_t s, uint32_t h) {
  return PerChannel([&](int sh) { return (Ch(s, sh) * h) >> 8; });
}
inline uint32_t OverFormula(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24;
  return PerChannel([&](int sh) { return Ch(s, sh) + (((256 - a) * Ch(d, sh)) >> 8); });
}
// Over with its shortcuts.
inline uint32_t Over(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255 || d == 0) return s;
  return OverFormula(s, d);
}
inline uint32_t Lerp(uint32_t d, uint32_t x, uint32_t h) {
  return PerChannel([&](int sh) { return (Ch(d, sh) * (256 - h) + Ch(x, sh) * h) >> 8; });
}

inline uint32_t Widen(uint32_t p) {
  uint32_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
  return Make(255, r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}
inline uint32_t To565(uint32_t s) {
  return ((s >> 19) & 31) << 11 | ((s >> 10) & 63) << 5 | ((s >> 3) & 31);
}

// RGB565 fields.
inline uint32_t R5(uint32_t p) { return p >> 11 & 31; }
inline uint32_t G6(uint32_t p) { return p >> 5 & 63; }
inline uint32_t B5(uint32_t p) { return p & 31; }
inline uint32_t Pack565(uint32_t r, uint32_t g, uint32_t b) { return (r & 31) << 11 | (g & 63) << 5 | (b & 31); }

inline uint32_t Mul565(uint32_t x, uint32_t h6) {
  return Pack565(R5(x) * h6 >> 6, G6(x) * h6 >> 6, B5(x) * h6 >> 6);
}
inline uint32_t Lerp565(uint32_t d, uint32_t x, uint32_t h6) {
  return Pack565((R5(d) * (64 - h6) + R5(x) * h6) >> 6, (G6(d) * (64 - h6) + G6(x) * h6) >> 6,
                 (B5(d) * (64 - h6) + B5(x) * h6) >> 6);
}
inline uint32_t Over565Formula(uint32_t x565, uint32_t a6, uint32_t d) {
  return Pack565(R5(x565) + ((64 - a6) * R5(d) >> 6), G6(x565) + ((64 - a6) * G6(d) >> 6),
                 B5(x565) + ((64 - a6) * B5(d) >> 6));
}
// Over565 of a native word with its shortcuts.
inline uint32_t Over565(uint32_t s, uint32_t d) {
  uint32_t a6 = s >> 26;
  if (a6 == 0) return d;
  if (a6 == 63) return To565(s);
  return Over565Formula(To565(s), a6, d);
}
inline uint32_t Tint565(uint32_t col565, uint32_t k) {
  if (k < 4) return 0;
  if ((k >> 2) == 63) return col565;
  return Mul565(col565, (k >> 2) + 1);
}

// Colour of a record's channel values (12.20): native word and RGB565.
inline uint32_t ChannelOf(uint32_t v) { return (v >> 20) & 0xFF; }
inline uint32_t ColNative(const uint32_t v[4]) {
  return Make(ChannelOf(v[3]), ChannelOf(v[0]), ChannelOf(v[1]), ChannelOf(v[2]));
}
inline uint32_t Col565(const uint32_t v[4]) {
  return (ChannelOf(v[0]) >> 3) << 11 | (ChannelOf(v[1]) >> 2) << 5 | (ChannelOf(v[2]) >> 3);
}

// A colour record from four 8-bit channel values (red, green, blue, alpha)
// and optional per-pixel steps (12.20).
inline VnGradientRow Row(uint32_t r, uint32_t g, uint32_t b, uint32_t a, int32_t sr = 0,
                         int32_t sg = 0, int32_t sb = 0, int32_t sa = 0) {
  VnGradientRow row;
  uint32_t v[4] = {r, g, b, a};
  int32_t s[4] = {sr, sg, sb, sa};
  for (int c = 0; c < 4; c++) {
    row.Channel[c].Value = static_cast<int32_t>(v[c] << 20);
    row.Channel[c].Step = s[c];
  }
  return row;
}

// The record's values at pixel i (32-bit wrap-around).
inline void ValuesAt(const VnGradientRow& row, int i, uint32_t out[4]) {
  for (int c = 0; c < 4; c++)
    out[c] = static_cast<uint32_t>(row.Channel[c].Value) +
             static_cast<uint32_t>(i) * static_cast<uint32_t>(row.Channel[c].Step);
}

// A memory record over a row of pixels.
inline VnSurfaceMemory Mem(void* aPixel, int32_t aPixelSize, int32_t aPitch = 0,
                           uint32_t* aClut = nullptr) {
  VnSurfaceMemory m{};
  m.Pixel1 = aPixel;
  m.Pitch1X = aPixelSize;
  m.Pitch1Y = aPitch;
  m.Clut = aClut;
  return m;
}

// Four channel bytes as one word, the first in the lowest byte.
inline uint32_t Packed(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// A native image with its memory record at the origin.
struct Image {
  int w, h;
  std::vector<uint32_t> px;
  VnSurfaceMemory mem;
  Image(int aW, int aH, uint32_t aFill = 0) : w(aW), h(aH), px(static_cast<size_t>(aW) * aH, aFill) {
    mem = Mem(px.data(), 4, aW * 4);
  }
  uint32_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

// Random words with many of the special cases (alpha 0, 255, zero words).
class Random {
 public:
  explicit Random(uint32_t aSeed = 12345) : mGen(aSeed) {}
  uint32_t Word() { return mGen(); }
  uint32_t Below(uint32_t n) { return mGen() % n; }
  // A native word; sometimes premultiplied, sometimes with alpha 0/255, 0.
  uint32_t Pixel() {
    uint32_t w = mGen();
    switch (mGen() % 8) {
      case 0: return 0;
      case 1: return w | 0xFF000000u;
      case 2: return w & 0x00FFFFFFu;
      case 3: {  // premultiplied
        uint32_t a = w >> 24;
        return Make(a, Ch(w, 16) * a / 255, Ch(w, 8) * a / 255, Ch(w, 0) * a / 255);
      }
      case 4: return Make(mGen() % 4 + 252, mGen(), mGen(), mGen());
      case 5: return Make(mGen() % 4, mGen() % 4, mGen() % 4, mGen() % 4);
      default: return w;
    }
  }
  uint8_t Coverage() {
    switch (mGen() % 6) {
      case 0: return 0;
      case 1: return 255;
      case 2: return static_cast<uint8_t>(mGen() % 4);
      case 3: return static_cast<uint8_t>(252 + mGen() % 4);
      default: return static_cast<uint8_t>(mGen());
    }
  }
  uint16_t P565() { return static_cast<uint16_t>(mGen()); }

 private:
  std::mt19937 mGen;
};

}  // namespace pixref

#endif
