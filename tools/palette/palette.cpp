/*
 * Builds the fixed 256-entry palette and, for each of the 16384 colour keys, the nearest entry in
 * the key's alpha class. IndexTable unpacks each key into its class and its 4-bit channels, in
 * red, blue, green order. It scans only entries whose ClassOf matches and keeps the first entry
 * with the least weighted distance.
 */
#include "palette.h"

#include <cstddef>

namespace vnpalette {

namespace {

// The alpha class of a palette entry (as of a key): 0 transparent, 1 alpha
// 96, 2 alpha 160, 3 opaque.
int ClassOf(const Colour& c) {
  // Only the alphas 0, 96 and 160 form classes of their own; any other alpha counts as opaque.
  if (c.a == 0) return 0;
  if (c.a == 96) return 1;
  if (c.a == 160) return 2;
  return 3;
}

}  // namespace

std::vector<Colour> Palette() {
  std::vector<Colour> p;
  p.push_back({0, 0, 0, 0});
  for (uint32_t r = 0; r < 6; r++)
    for (uint32_t g = 0; g < 6; g++)
      for (uint32_t b = 0; b < 6; b++) p.push_back({r * 51, g * 51, b * 51, 255});
  for (uint32_t v = 17; v < 255; v += 17)
    if (v % 51 != 0) p.push_back({v, v, v, 255});
  const Colour kTranslucent[11] = {{0, 0, 0, 0},     {255, 0, 0, 0},   {0, 255, 0, 0},   {0, 0, 255, 0},
                                   {255, 255, 0, 0}, {0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 255, 0},
                                   {64, 64, 64, 0},  {128, 128, 128, 0}, {192, 192, 192, 0}};
  for (uint32_t alpha : {96u, 160u})
    for (Colour c : kTranslucent) p.push_back({c.r, c.g, c.b, alpha});
  while (p.size() < 256) p.push_back({0, 0, 0, 0});
  return p;
}

std::vector<uint8_t> IndexTable(const std::vector<Colour>& aPalette) {
  std::vector<uint8_t> table(16384);
  for (uint32_t key = 0; key < 16384; key++) {
    int cls = static_cast<int>(key >> 12);
    int r = static_cast<int>((key >> 8) & 15) * 17;
    int b = static_cast<int>((key >> 4) & 15) * 17;
    int g = static_cast<int>(key & 15) * 17;
    int best = -1;
    long bestDistance = 0;
    for (int i = 0; i < 256; i++) {
      const Colour& c = aPalette[static_cast<size_t>(i)];
      if (ClassOf(c) != cls) continue;
      long dr = r - static_cast<int>(c.r), dg = g - static_cast<int>(c.g), db = b - static_cast<int>(c.b);
      long distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
      // The strict < keeps the lower entry on a tie. For example, key 0x3F0F (opaque, red 255,
      // blue 0, green 255) matches cube entry 211 exactly.
      if (best < 0 || distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    table[key] = static_cast<uint8_t>(best);
  }
  return table;
}

}  // namespace vnpalette
