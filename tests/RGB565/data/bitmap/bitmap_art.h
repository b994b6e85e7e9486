// The pictures of the bitmap tests, given as formulas: the test art writer
// (test_art_png.cpp) writes them as PNG files at build time, the bitmap
// converter turns the files into resources, and the tests compare what a
// loaded bitmap holds with these formulas.
#ifndef VN_BITMAP_ART_H
#define VN_BITMAP_ART_H

#include <cstdint>

namespace bitmapart {

struct Rgba {
  uint8_t R, G, B, A;
};

// A busy spinner: a ring of eight segments, the lit one running clockwise
// from the top, the ones behind it fading; the ring's rim is half
// transparent. One frame per lit segment.
constexpr int32_t kSpinnerSize = 16;
constexpr int32_t kSpinnerFrames = 8;
constexpr int32_t kSpinnerDelay = 60;
inline Rgba Spinner(int32_t aFrame, int32_t aX, int32_t aY) {
  const int32_t cx = 2 * aX - 15, cy = 2 * aY - 15;
  const int32_t d2 = cx * cx + cy * cy;
  if (d2 < 49 || d2 > 225) return {0, 0, 0, 0};
  int32_t segment;
  if (cx >= 0 && cy < 0)
    segment = -cy > cx ? 0 : 1;
  else if (cx >= 0)
    segment = cx > cy ? 2 : 3;
  else if (cy >= 0)
    segment = cy > -cx ? 4 : 5;
  else
    segment = -cx > -cy ? 6 : 7;
  const int32_t trail = (aFrame - segment + 8) % 8;
  int32_t alpha = 255 - 30 * trail;
  if (d2 > 196) alpha /= 2;
  return {static_cast<uint8_t>(30 + 10 * aX), static_cast<uint8_t>(100 + 6 * aY),
          static_cast<uint8_t>(240 - 5 * trail), static_cast<uint8_t>(alpha)};
}

// A flag on its pole, waving: the cloth (three stripes and a soft shadow
// under it) is lifted by one pixel in every other band of four columns,
// the bands moving by two columns from frame to frame.
constexpr int32_t kFlagWidth = 20;
constexpr int32_t kFlagHeight = 12;
constexpr int32_t kFlagFrames = 3;
constexpr int32_t kFlagDelay = 100;
inline Rgba Flag(int32_t aFrame, int32_t aX, int32_t aY) {
  if (aX < 2) return {60, 50, 40, 255};
  const int32_t wave = ((aX + 2 * aFrame) / 4) % 2;
  const int32_t y = aY - wave;
  if (y < 0 || y >= 10) return {0, 0, 0, 0};
  if (y == 9) return {20, 20, 20, 128};
  switch (y / 3) {
    case 0: return {200, 30, 40, 255};
    case 1: return {245, 245, 240, 255};
    default: return {30, 60, 190, 255};
  }
}

// A brick wall tile in three materials (red clay, sandstone, concrete):
// two courses of bricks, offset by half a brick, with light mortar joints.
constexpr int32_t kBricksSize = 10;
constexpr int32_t kBricksFrames = 3;
inline Rgba Bricks(int32_t aFrame, int32_t aX, int32_t aY) {
  if (aY % 5 == 4 || (aX + (aY / 5) * 5) % 10 == 9) return {200, 200, 190, 255};
  static constexpr Rgba kBase[kBricksFrames] = {{170, 60, 40, 255}, {200, 170, 110, 255}, {120, 120, 130, 255}};
  const Rgba base = kBase[aFrame];
  return {static_cast<uint8_t>(base.R + (aX * aY) % 7 * 3), static_cast<uint8_t>(base.G + (aX + aY) % 5 * 2),
          base.B, 255};
}

// A soft round glow (coverage falling off from the centre), for masks and
// highlights.
constexpr int32_t kGlowSize = 24;
inline uint8_t Glow(int32_t aX, int32_t aY) {
  const int32_t cx = 2 * aX - 23, cy = 2 * aY - 23;
  const int32_t value = 255 - (cx * cx + cy * cy) * 255 / 529;
  return static_cast<uint8_t>(value < 0 ? 0 : value);
}

}  // namespace bitmapart

#endif
