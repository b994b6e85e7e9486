/*
 * The channel values of a colour record (VnGradientRow, 12.20 per channel)
 * stepped along a row in 32-bit wrap-around, and for the warps the source
 * position a pixel samples and a gradient (VnGradient) evaluated there:
 * what every pixel driver's row and warp workers compute alike, each driver
 * converting the values to its own pixels. Internal to the drivers; not
 * part of the engine's interface.
 */
#ifndef VNROWSTEPS_H
#define VNROWSTEPS_H

#include <stdint.h>

#include "vnpixdrv.h"

namespace vnsteps {

/* The four channel values (0 red, 1 green, 2 blue, 3 alpha), stepped per
   pixel. */
struct ChannelSteps {
  uint32_t V[4];
  uint32_t S[4];
  explicit ChannelSteps(const VnGradientRow* aRow) {
    for (int i = 0; i < 4; i++) {
      V[i] = static_cast<uint32_t>(aRow->Channel[i].Value);
      S[i] = static_cast<uint32_t>(aRow->Channel[i].Step);
    }
  }
  void Step() {
    for (int i = 0; i < 4; i++) V[i] += S[i];
  }
};

/* The alpha channel alone, carried shifted left by 4 so that the 8-bit value
   is the top byte and wraps like the 12.20 values. */
struct AlphaStepper {
  uint32_t V;
  uint32_t S;
  explicit AlphaStepper(const VnGradientRow* aRow)
      : V(static_cast<uint32_t>(aRow->Channel[3].Value) << 4),
        S(static_cast<uint32_t>(aRow->Channel[3].Step) << 4) {}
  uint32_t Alpha() const { return V >> 24; }
  void Step() { V += S; }
};

/* Where warp pixel (S, T) samples: the nearest pixel (col, row) and the
   bilinear position in sixteenths moved half a pixel up and left (x16,
   y16). The products are 32-bit as on the board. */
struct SamplePos {
  int32_t col, row, x16, y16;
  SamplePos(int32_t aS, int32_t aT, int32_t aWidth, int32_t aHeight) {
    int32_t px = static_cast<int32_t>(static_cast<uint32_t>(aWidth) * static_cast<uint32_t>(aS >> 12));
    int32_t py = static_cast<int32_t>(static_cast<uint32_t>(aHeight) * static_cast<uint32_t>(aT >> 12));
    col = px >> 16;
    row = py >> 16;
    x16 = (px >> 12) - 8;
    y16 = (py >> 12) - 8;
  }
};

/* The 8-bit value of a 12.20 channel value. */
inline uint32_t Channel8(uint32_t aValue) { return (aValue >> 20) & 0xFFu; }

/* The gradient evaluated at a source pixel: the alpha channel (First = 3)
   or all four (First = 0) as 8-bit values (Value(c)). Without either flag
   the channels are constant for the whole run. */
template <int First>
class GradientAt {
 public:
  explicit GradientAt(const VnGradient* aGradient) : mGradient(aGradient) {
    mConstant = !aGradient->IsVertical && !aGradient->IsHorizontal;
    for (int c = First; c < 4; c++) mValue[c] = Channel8(static_cast<uint32_t>(aGradient->Channel[c].Left));
  }
  void At(int32_t aCol, int32_t aRow) {
    if (mConstant) return;
    const VnGradient* g = mGradient;
    for (int c = First; c < 4; c++) {
      const VnGradientChannel& ch = g->Channel[c];
      uint32_t left = static_cast<uint32_t>(ch.Left);
      uint32_t right = static_cast<uint32_t>(ch.Right);
      if (g->IsVertical) {
        left += static_cast<uint32_t>(aRow) * static_cast<uint32_t>(ch.LeftStep);
        right += static_cast<uint32_t>(aRow) * static_cast<uint32_t>(ch.RightStep);
      }
      uint32_t v = left;
      if (g->IsHorizontal)
        v = (left & 0x0FF00000u) +
            static_cast<uint32_t>((static_cast<int32_t>(right) >> 20) - (static_cast<int32_t>(left) >> 20)) *
                static_cast<uint32_t>(aCol) * static_cast<uint32_t>(g->HorzFactor);
      mValue[c] = Channel8(v);
    }
  }
  uint32_t Value(int aChannel) const { return mValue[aChannel]; }

 private:
  const VnGradient* mGradient;
  bool mConstant;
  uint32_t mValue[4] = {0, 0, 0, 0};
};

}  // namespace vnsteps

#endif /* VNROWSTEPS_H */
