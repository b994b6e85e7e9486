// Plain reference of where a warp worker samples and of the gradient at the
// sampled source pixel, written from the definitions, and random warp runs
// that stay inside a source with a one-pixel border. For the tests of the
// drivers with one-byte pixels.
#ifndef VNWARPREF_H
#define VNWARPREF_H

#include <cstdint>

#include "RGB565/pixref.h"
#include "vnpixdrv.h"

namespace warpref {

// Nearest pixel and bilinear position (sixteenths, moved half a pixel).
struct Pos {
  int32_t col, row, x16, y16;
};

inline Pos PosAt(int32_t aS, int32_t aT, int32_t aW, int32_t aH) {
  int32_t px = static_cast<int32_t>(static_cast<uint32_t>(aW) * static_cast<uint32_t>(aS >> 12));
  int32_t py = static_cast<int32_t>(static_cast<uint32_t>(aH) * static_cast<uint32_t>(aT >> 12));
  return Pos{px >> 16, py >> 16, (px >> 12) - 8, (py >> 12) - 8};
}

// The 8-bit channel c of the gradient at source pixel (col, row).
inline uint32_t GradientChannel(const VnGradient& g, int c, int32_t col, int32_t row) {
  const VnGradientChannel& ch = g.Channel[c];
  if (!g.IsVertical && !g.IsHorizontal) return (static_cast<uint32_t>(ch.Left) >> 20) & 0xFF;
  uint32_t left = static_cast<uint32_t>(ch.Left), right = static_cast<uint32_t>(ch.Right);
  if (g.IsVertical) {
    left += static_cast<uint32_t>(row) * static_cast<uint32_t>(ch.LeftStep);
    right += static_cast<uint32_t>(row) * static_cast<uint32_t>(ch.RightStep);
  }
  uint32_t v = left;
  if (g.IsHorizontal)
    v = (left & 0x0FF00000u) + static_cast<uint32_t>((static_cast<int32_t>(right) >> 20) - (static_cast<int32_t>(left) >> 20)) *
                                   static_cast<uint32_t>(col) * static_cast<uint32_t>(g.HorzFactor);
  return (v >> 20) & 0xFF;
}

// A random gradient over a w x h source: constant, vertical, horizontal or
// both.
inline VnGradient RandomGradient(pixref::Random& rnd, int32_t w, int32_t h) {
  VnGradient g{};
  for (int c = 0; c < 4; c++) {
    g.Channel[c].Left = static_cast<int32_t>(rnd.Below(256) << 20 | rnd.Below(1 << 20));
    g.Channel[c].Right = static_cast<int32_t>(rnd.Below(256) << 20 | rnd.Below(1 << 20));
    g.Channel[c].LeftStep = static_cast<int32_t>(rnd.Word()) >> 14;
    g.Channel[c].RightStep = static_cast<int32_t>(rnd.Word()) >> 14;
  }
  if (rnd.Below(4) == 0) g.Channel[3].Left = 255 << 20;
  g.Width = w;
  g.Height = h;
  g.HorzFactor = 0x100000 / w;
  g.VertFactor = 0x100000 / h;
  uint32_t flags = rnd.Below(4);
  g.IsVertical = flags & 1;
  g.IsHorizontal = (flags >> 1) & 1;
  return g;
}

// A run of width samples from (s, t) stepping (ds, dt), every sample inside
// [0, 1) of the source area.
struct Run {
  int32_t s, t, ds, dt;
};

inline Run RandomRun(pixref::Random& rnd, int32_t width) {
  const int32_t kOne = 0x10000000;
  int32_t s0 = static_cast<int32_t>(rnd.Below(kOne)), s1 = static_cast<int32_t>(rnd.Below(kOne));
  int32_t t0 = static_cast<int32_t>(rnd.Below(kOne)), t1 = static_cast<int32_t>(rnd.Below(kOne));
  int32_t n = width > 1 ? width - 1 : 1;
  return Run{s0, t0, (s1 - s0) / n, (t1 - t0) / n};
}

}  // namespace warpref

#endif
