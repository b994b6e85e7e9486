// The pictures of the engine's scene test, given as formulas (double
// arithmetic, halves rounded to even); the test art writer
// (test_art_png.cpp) turns them into PNG files at build time.
//   badge    48 x 48 RGBA: a round golden badge with a dark rim and a white
//            star, anti-aliased against transparency (native bitmap).
//   photo    64 x 48 RGBA: a small landscape photo: sky, sun, hills and a
//            lake (native bitmap, warped and blurred).
//   bricks   32 x 16 RGBA: one tile of a brick wall (RGB565 bitmap).
//   pennant  40 x 24 RGBA: a striped triangular pennant on a pole, few
//            colours, transparent around it (Index8 bitmap).
//   glow     32 x 32 grey: a soft round glow (Alpha8 bitmap).
#ifndef VN_SCENE_ART_H
#define VN_SCENE_ART_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "RGB565/data/bitmap/bitmap_art.h"

namespace sceneart {

using bitmapart::Rgba;

struct Rgb {
  double R, G, B;
};

// Nearest whole number, halves to even.
inline int32_t Round(double aValue) { return static_cast<int32_t>(std::nearbyint(aValue)); }

inline Rgba Opaque(int32_t aR, int32_t aG, int32_t aB) {
  return {static_cast<uint8_t>(aR), static_cast<uint8_t>(aG), static_cast<uint8_t>(aB), 255};
}

// a + (b - a) x t per channel, t clamped to 0..1, rounded.
inline Rgba Mix(Rgb aA, Rgb aB, double aT) {
  const double t = std::min(std::max(aT, 0.0), 1.0);
  return Opaque(Round(aA.R + (aB.R - aA.R) * t), Round(aA.G + (aB.G - aA.G) * t),
                Round(aA.B + (aB.B - aA.B) * t));
}

// Inside a five-pointed star with one point up.
inline bool InStar(double aX, double aY, double aCx, double aCy, double aOuter, double aInner) {
  double px[10], py[10];
  for (int i = 0; i < 10; i++) {
    const double r = i % 2 == 0 ? aOuter : aInner;
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    px[i] = aCx + r * std::cos(a);
    py[i] = aCy + r * std::sin(a);
  }
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    if ((py[i] > aY) != (py[j] > aY) && aX < (px[j] - px[i]) * (aY - py[i]) / (py[j] - py[i]) + px[i])
      inside = !inside;
  }
  return inside;
}

constexpr int32_t kBadgeSize = 48;
// 4 x 4 samples per pixel; colours averaged over the covered samples.
inline Rgba Badge(int32_t aX, int32_t aY) {
  double total[3] = {0, 0, 0};
  int32_t covered = 0;
  for (int sy = 0; sy < 4; sy++)
    for (int sx = 0; sx < 4; sx++) {
      const double px = aX + (sx + 0.5) / 4;
      const double py = aY + (sy + 0.5) / 4;
      const double d = std::hypot(px - 24, py - 24);
      if (d > 22) continue;
      covered++;
      Rgba c;
      if (d > 19.5)
        c = Opaque(110, 60, 20);
      else if (InStar(px, py, 24, 25, 13, 5.5))
        c = Opaque(255, 255, 245);
      else
        c = Mix({255, 220, 80}, {225, 120, 20}, d / 19.5);
      total[0] += c.R;
      total[1] += c.G;
      total[2] += c.B;
    }
  if (covered == 0) return {0, 0, 0, 0};
  return {static_cast<uint8_t>(Round(total[0] / covered)), static_cast<uint8_t>(Round(total[1] / covered)),
          static_cast<uint8_t>(Round(total[2] / covered)), static_cast<uint8_t>(covered * 255 / 16)};
}

constexpr int32_t kPhotoWidth = 64;
constexpr int32_t kPhotoHeight = 48;
inline Rgba Photo(int32_t aX, int32_t aY) {
  const double horizon = 26 + 4 * std::sin(aX / 9.0) + 2 * std::sin(aX / 3.7 + 1);
  if (std::hypot(aX - 48.0, aY - 10.0) <= 6) return Opaque(255, 235, 120);
  if (aY < horizon) return Mix({70, 130, 220}, {205, 225, 250}, aY / 28.0);
  if (aY < 38) {
    const double shade = 0.5 + 0.5 * std::sin(aX / 5.0 + aY / 3.0);
    return Mix({40, 120, 40}, {90, 170, 60}, shade);
  }
  const double ripple = 0.5 + 0.5 * std::sin(aX / 2.0 + aY * 1.3);
  return Mix({30, 80, 160}, {80, 140, 210}, ripple);
}

constexpr int32_t kBricksWidth = 32;
constexpr int32_t kBricksHeight = 16;
inline Rgba Bricks(int32_t aX, int32_t aY) {
  const int32_t row = aY / 8;
  const int32_t ly = aY % 8;
  const int32_t lx = (aX + (row % 2 ? 8 : 0)) % 16;
  if (ly == 7 || lx == 15) return Opaque(200, 195, 185);
  const double tone = 0.3 * ((lx * 7 + ly * 13 + row * 5) % 5) / 4;
  return Mix({170, 60, 40}, {120, 40, 30}, tone + ly / 20.0);
}

constexpr int32_t kPennantWidth = 40;
constexpr int32_t kPennantHeight = 24;
inline Rgba Pennant(int32_t aX, int32_t aY) {
  if (aX < 3) return Opaque(100, 65, 30);
  // The triangle from (3, 2)-(3, 22) to the point (39, 12).
  const double t = (aX - 3) / 36.0;
  const double half = 10 * (1 - t);
  const double dy = aY + 0.5 - 12;
  if (std::abs(dy) > half) return {0, 0, 0, 0};
  if (std::abs(dy) > half - 1 && half > 1) return {20, 30, 90, 160};
  const int32_t stripe = half > 0 ? static_cast<int32_t>((dy + half) / (2 * half) * 3) : 1;
  static const Rgba kStripes[3] = {{30, 60, 170, 255}, {250, 250, 250, 255}, {210, 30, 40, 255}};
  return kStripes[std::min(stripe, 2)];
}

constexpr int32_t kGlowSize = 32;
inline uint8_t Glow(int32_t aX, int32_t aY) {
  const double d = std::hypot(aX + 0.5 - 16, aY + 0.5 - 16) / 16;
  return static_cast<uint8_t>(Round(255 * std::pow(std::max(0.0, 1 - d * d), 2)));
}

}  // namespace sceneart

#endif  // VN_SCENE_ART_H
