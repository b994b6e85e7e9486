// The panel's picture of the frame buffer's pixels: RGB565 widened to 8-bit
// RGB, and one-byte pixels through the controller's palette over black.
// Depends on nothing else of the stand-in, so that tests of the graphics may
// link it alone.
#include "vnstandin.h"

namespace standin {

void PaletteToRgb(uint32_t aEntry, uint8_t* aRgb) {
  const uint32_t alpha = aEntry >> 24;
  for (int c = 0; c < 3; c++) aRgb[c] = (uint8_t)((((aEntry >> (8 * c)) & 0xFFu) * alpha + 127u) / 255u);
}

void OneByteToRgb(const uint8_t* aPixels, size_t aCount, const uint32_t* aPalette, uint8_t* aRgb) {
  uint8_t shown[256][3] = {};
  if (aPalette)
    for (int i = 0; i < 256; i++) PaletteToRgb(aPalette[i], shown[i]);
  for (size_t i = 0; i < aCount; i++)
    for (int c = 0; c < 3; c++) aRgb[i * 3 + c] = shown[aPixels[i]][c];
}

const uint32_t* LumA44Palette() {
  static const struct Grey {
    uint32_t Entries[256];
    Grey() {
      for (uint32_t p = 0; p < 256; p++) {
        const uint32_t grey = (p & 0x0Fu) * 17u;
        Entries[p] = 0xFF000000u | grey << 16 | grey << 8 | grey;
      }
    }
  } palette;
  return palette.Entries;
}

void Rgb565ToRgb(const uint16_t* aPixels, size_t aCount, uint8_t* aRgb) {
  for (size_t i = 0; i < aCount; i++) {
    const uint16_t p = aPixels[i];
    const uint8_t r = (uint8_t)(p >> 11), g = (uint8_t)((p >> 5) & 0x3F), b = (uint8_t)(p & 0x1F);
    aRgb[i * 3 + 0] = (uint8_t)((r << 3) | (r >> 2));
    aRgb[i * 3 + 1] = (uint8_t)((g << 2) | (g >> 4));
    aRgb[i * 3 + 2] = (uint8_t)((b << 3) | (b >> 2));
  }
}

}  // namespace standin
