// The pictures of the drawing-operation tests, given as formulas; the test
// art writer (test_art_png.cpp) turns them into PNG files at build time.
//   framed_picture  104 x 104: a fully transparent 2-pixel margin around an
//                   opaque 100 x 100 picture (colour ramps, so that every
//                   pixel tells where it came from).
//   small_icon      16 x 16: an opaque diamond on transparency.
#ifndef VN_DRAW_ART_H
#define VN_DRAW_ART_H

#include <cstdint>
#include <cstdlib>

#include "RGB565/data/bitmap/bitmap_art.h"

namespace drawart {

using bitmapart::Rgba;

constexpr int32_t kFramedSize = 104;
inline Rgba Framed(int32_t aX, int32_t aY) {
  if (aX < 2 || aY < 2 || aX >= 102 || aY >= 102) return {0, 0, 0, 0};
  return {static_cast<uint8_t>((aX - 2) * 2 + 30), static_cast<uint8_t>((aY - 2) * 2 + 30), 128, 255};
}

constexpr int32_t kIconSize = 16;
inline Rgba Icon(int32_t aX, int32_t aY) {
  // |x - 7.5| + |y - 7.5| <= 7, in halves.
  if (std::abs(2 * aX - 15) + std::abs(2 * aY - 15) <= 14) return {200, 40, 40, 255};
  return {0, 0, 0, 0};
}

}  // namespace drawart

#endif  // VN_DRAW_ART_H
