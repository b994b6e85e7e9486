/*
 * The colour and the opacity of a colour record (VnGradientRow) as the
 * fill and copy workers of a one-byte pixel driver (LumA44, Index8) read
 * them: constant for Solid, stepped per pixel for Gradient, each value in
 * the driver's own form through its format policy F:
 *   F::ColourStepper               the record's channels stepped per pixel
 *   F::FromRow(row)                the record's colour (Solid)
 *   F::FromStepper(stepper)        the stepped colour (Gradient)
 *   F::FromOpacity(alpha)          an 8-bit opacity as the copies weigh by it
 * Internal to the one-byte drivers; not part of the engine's interface.
 */
#ifndef VNRECORDCOLOUR_H
#define VNRECORDCOLOUR_H

#include <stdint.h>

#include "vnpixdrv.h"
#include "vnrowsteps.h"

namespace vnbyte {

enum class Colour { Solid, Gradient };

/* The record's colour: constant (Solid) or stepped (Gradient). */
template <class F, Colour C>
struct RecordColour;

template <class F>
struct RecordColour<F, Colour::Solid> {
  uint32_t mValue;
  explicit RecordColour(const VnGradientRow* aRow) : mValue(F::FromRow(aRow)) {}
  uint32_t Value() const { return mValue; }
  void Step() {}
};

template <class F>
struct RecordColour<F, Colour::Gradient> {
  typename F::ColourStepper mStepper;
  explicit RecordColour(const VnGradientRow* aRow) : mStepper(aRow) {}
  uint32_t Value() const { return F::FromStepper(mStepper); }
  void Step() { mStepper.Step(); }
};

/* The record's opacity: constant (Solid) or stepped (Gradient). */
template <class F, Colour C>
struct RecordOpacity;

template <class F>
struct RecordOpacity<F, Colour::Solid> {
  uint32_t mValue;
  explicit RecordOpacity(const VnGradientRow* aRow)
      : mValue(F::FromOpacity(vnsteps::Channel8(static_cast<uint32_t>(aRow->Channel[3].Value)))) {}
  uint32_t Value() const { return mValue; }
  void Step() {}
};

template <class F>
struct RecordOpacity<F, Colour::Gradient> {
  vnsteps::AlphaStepper mStepper;
  explicit RecordOpacity(const VnGradientRow* aRow) : mStepper(aRow) {}
  uint32_t Value() const { return F::FromOpacity(mStepper.Alpha()); }
  void Step() { mStepper.Step(); }
};

}  // namespace vnbyte

#endif /* VNRECORDCOLOUR_H */
