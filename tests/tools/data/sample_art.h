// The pictures of the converter round-trip tests, given as formulas: the
// sample-art program writes them as PNG files at build time, the bitmap
// converter turns the files into resources, and the tests compare what the
// firmware's reader loads with these formulas.
#ifndef VN_SAMPLE_ART_H
#define VN_SAMPLE_ART_H

#include <cstdint>

namespace sampleart {

struct Rgba {
  uint8_t R, G, B, A;
};

constexpr int32_t kWidth = 23;
constexpr int32_t kHeight = 17;

// Native: three frames of colour ramps over a varying alpha with an opaque
// block at x 3..15, y 2..12 (frame 1 shifts it one pixel to the right).
constexpr int32_t kNativeFrames = 3;
inline Rgba Native(int32_t aFrame, int32_t aX, int32_t aY) {
  const int32_t shift = aFrame == 1 ? 1 : 0;
  const bool block = aX >= 3 + shift && aX <= 15 + shift && aY >= 2 && aY <= 12;
  return {static_cast<uint8_t>(aX * 11), static_cast<uint8_t>(aY * 15),
          static_cast<uint8_t>((aX + aY + aFrame * 40) & 255),
          static_cast<uint8_t>(block ? 255 : (aX * aY * 7 + aFrame * 50) % 255)};
}

// RGB565: one opaque frame.
inline Rgba Rgb565(int32_t aX, int32_t aY) {
  return {static_cast<uint8_t>(aX * 9 + aY * 3), static_cast<uint8_t>(255 - aY * 13),
          static_cast<uint8_t>((aX * aY * 5) & 255), 255};
}

// Index8: two frames of a 40-entry palette with transparent and half
// transparent entries, written as palette files.
constexpr int32_t kIndexFrames = 2;
constexpr int32_t kPaletteSize = 40;
inline Rgba PaletteEntry(int32_t aIndex) {
  const uint8_t alpha = aIndex % 5 == 0 ? 0 : aIndex % 7 == 0 ? 128 : 255;
  return {static_cast<uint8_t>(aIndex * 6), static_cast<uint8_t>(255 - aIndex * 6),
          static_cast<uint8_t>(aIndex * 3 + 1), alpha};
}
inline int32_t IndexPixel(int32_t aFrame, int32_t aX, int32_t aY) {
  return (aX + 2 * aY + aFrame * 5) % kPaletteSize;
}

// Alpha8 from a grey and alpha file: the alpha counts.
inline Rgba GreyAlpha(int32_t aX, int32_t aY) {
  const uint8_t grey = static_cast<uint8_t>(aX * 10);
  return {grey, grey, grey, static_cast<uint8_t>((aX * 13 + aY * 7) & 255)};
}

// Alpha8 from a grey file without alpha: the grey level counts.
inline uint8_t Grey(int32_t aX, int32_t aY) { return static_cast<uint8_t>((aX * aY * 3) & 255); }

}  // namespace sampleart

#endif
