/*
 * The channel values of a colour record (VnGradientRow, 12.20 per channel)
 * stepped along a row in 32-bit wrap-around, for the pixel drivers' row
 * workers: each driver converts the values to its own pixels. Internal to
 * the drivers; not part of the engine's interface.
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

}  // namespace vnsteps

#endif /* VNROWSTEPS_H */
