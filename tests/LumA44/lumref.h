// Plain reference of the LumA44 pixel formulas, nibble by nibble straight
// from their definitions (no spreading), for checking the row workers.
#ifndef LUMREF_H
#define LUMREF_H

#include <cstdint>

namespace lumref {

inline uint32_t A(uint32_t p) { return (p >> 4) & 15; }
inline uint32_t L(uint32_t p) { return p & 15; }
inline uint32_t Make(uint32_t a, uint32_t l) { return (a & 15) << 4 | (l & 15); }

inline uint32_t Mul4(uint32_t x, uint32_t h) { return Make(A(x) * h >> 4, L(x) * h >> 4); }
inline uint32_t Over4Formula(uint32_t s, uint32_t d) {
  uint32_t ia = 16 - A(s);
  return Make(A(s) + (ia * A(d) >> 4), L(s) + (ia * L(d) >> 4));
}
inline uint32_t Over4(uint32_t s, uint32_t d) {
  if (A(s) == 0) return d;
  if (A(s) == 15 || d == 0) return s;
  return Over4Formula(s, d);
}
inline uint32_t Lerp4(uint32_t d, uint32_t x, uint32_t h) {
  return Make(((16 - h) * A(d) + h * A(x)) >> 4, ((16 - h) * L(d) + h * L(x)) >> 4);
}

// A colour of 8-bit channels (premultiplied) as a pixel.
inline uint32_t Pixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (a & 0xF0) | ((77 * r + 151 * g + 28 * b) >> 12);
}
// The pixel of a colour record's four 12.20 values (red, green, blue, alpha).
inline uint32_t PixelOf(const uint32_t v[4]) {
  return Pixel(v[0] >> 20 & 0xFF, v[1] >> 20 & 0xFF, v[2] >> 20 & 0xFF, v[3] >> 20 & 0xFF);
}

// Alpha8 coverage k tinting the colour pixel (copies and warps).
inline uint32_t Tint(uint32_t col, uint32_t k, uint32_t d, bool blend) {
  uint32_t k4 = k >> 4;
  if (!blend) return k4 == 0 ? 0 : k4 == 15 ? col : Mul4(col, k4 + 1);
  if (k4 == 0 || A(col) == 0) return d;
  if (k4 == 15 && A(col) == 15) return col;
  return Lerp4(d, Over4(col, d), k4 + 1);
}

}  // namespace lumref

#endif
