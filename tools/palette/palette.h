// The global palette of the Index8 build and its colour-index table, as
// vnpalette writes them and the bitmap converter maps colours through them.
//
// The palette (256 colours, red in bits 0-7, alpha in 24-31, not
// premultiplied):
//   0         transparent black
//   1-216     the opaque 6 x 6 x 6 colour cube (levels 0, 51, ..., 255),
//             entry 1 + 36 r + 6 g + b
//   217-226   the ten opaque greys 17, 34, 68, ... 238 that the cube lacks
//             (with the cube's six, every grey of 4-bit channels exactly)
//   227-237   alpha 96: black, the three primaries, the three secondaries,
//             white and the greys 64, 128, 192
//   238-248   the same eleven colours at alpha 160
//   249-255   spare, transparent black (never chosen: ties go to the lower
//             entry)
// The colour-index table holds, for each key (alpha >> 6) << 12 |
// (red >> 4) << 8 | (blue >> 4) << 4 | (green >> 4), the nearest entry of
// the key's alpha class (0: transparent, 1: alpha 96, 2: alpha 160, 3:
// opaque) to the key's colour (each 4-bit channel c standing for 17 c), by
// the distance 2 dr^2 + 4 dg^2 + 3 db^2.
#ifndef VN_TOOLS_PALETTE_H
#define VN_TOOLS_PALETTE_H

#include <cstdint>
#include <vector>

namespace vnpalette {

struct Colour {
  uint32_t r, g, b, a;
  uint32_t Word() const { return r | g << 8 | b << 16 | a << 24; }
};

// The 256 entries.
std::vector<Colour> Palette();

// The palette entry of each colour key (16384 entries).
std::vector<uint8_t> IndexTable(const std::vector<Colour>& aPalette);

// The key of a colour (8-bit channels, not premultiplied).
inline uint32_t Key(uint32_t aR, uint32_t aG, uint32_t aB, uint32_t aA) {
  return (aA >> 6) << 12 | (aR >> 4) << 8 | (aB >> 4) << 4 | (aG >> 4);
}

}  // namespace vnpalette

#endif
