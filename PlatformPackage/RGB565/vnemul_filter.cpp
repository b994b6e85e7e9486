/*
 * Graphics engine: the filter emulation loops (mask and tint, box blur, and
 * their two combinations).
 */
#include "vnemul.h"
#include "vnemul_internal.h"
#include "vnminmax.h"
#include "vnrte.h"

namespace vnemul {
namespace {

/* A copy of a memory record moved to (x, y). */
VnSurfaceMemory At(const VnSurfaceMemory* aMemory, int32_t aX, int32_t aY) {
  // The caller's record is left where it is, so the loops below can place a fresh copy from the
  // surface origin on each row without restoring anything.
  VnSurfaceMemory m = *aMemory;
  vnemul::MoveTo(&m, aX, aY);
  return m;
}

/* A copy moved by n pixels along its x pitch. */
VnSurfaceMemory Along(const VnSurfaceMemory& aMemory, int32_t aPixels) {
  VnSurfaceMemory m = aMemory;
  // The 64-bit product keeps a large pixel count times a pitch from overflowing before the move. A
  // negative pitch moves backwards, and plane 2 moves by its own pitch.
  m.Pixel1 = vnemul::Move(m.Pixel1, static_cast<int64_t>(aPixels) * m.Pitch1X);
  m.Pixel2 = vnemul::Move(m.Pixel2, static_cast<int64_t>(aPixels) * m.Pitch2X);
  return m;
}

// With aLow <= aHigh this returns aValue limited to that range, for example ClampTo(-3, 0, 10) =
// 0. MaskedLine always passes a low bound no greater than the high one.
inline int32_t ClampTo(int32_t aValue, int32_t aLow, int32_t aHigh) {
  return aValue < aLow ? aLow : (aValue > aHigh ? aHigh : aValue);
}

// Bundles the per-call constants so MaskedLine hands them unchanged to whichever worker it calls.
struct FilterArgs {
  int32_t outside;
  const VnGradientRow* tint;
  int32_t tintFactor;
  int32_t opacity;
  int32_t blend;
  VnFilterProc maskWorker;
  VnFilterProc worker;
};

/* One line of count pixels (a row or, with the x pitches set to the y
   pitches, a column): the mask is valid on the line when aLineValid and for
   the pixels [aFrom, aTo). Outside it the worker without mask runs when the
   outside flag is set; inside the mask worker runs with the flag as its
   invert flag. */
void MaskedLine(const VnSurfaceMemory& aDst, const VnSurfaceMemory& aSrc, const VnSurfaceMemory* aMask,
                int32_t aCount, bool aLineValid, int32_t aFrom, int32_t aTo, const FilterArgs& aArgs) {
  if (aCount <= 0) return;
  if (aMask == nullptr) {
    // Without a mask the worker runs whatever the outside flag, with a null mask and invert 0.
    aArgs.worker(&aDst, &aSrc, nullptr, aCount, 0, aArgs.tint, aArgs.tintFactor, aArgs.opacity, aArgs.blend);
    return;
  }
  if (!aLineValid) {
    if (aArgs.outside)
      aArgs.worker(&aDst, &aSrc, nullptr, aCount, 0, aArgs.tint, aArgs.tintFactor, aArgs.opacity, aArgs.blend);
    return;
  }
  // Splits the line into a leading piece, a masked piece and a trailing piece. Example: count 10,
  // from -2, to 6 gives a 0 and b 6, so the mask worker gets pixels 0-5 and, with the outside flag
  // set, the worker gets 6-9. A to below from clamps b to a, which leaves the masked piece empty.
  int32_t a = ClampTo(aFrom, 0, aCount);
  int32_t b = ClampTo(aTo, a, aCount);
  // The leading piece starts at the line's first pixel, so its records need no move.
  if (a > 0 && aArgs.outside)
    aArgs.worker(&aDst, &aSrc, nullptr, a, 0, aArgs.tint, aArgs.tintFactor, aArgs.opacity, aArgs.blend);
  if (b > a) {
    // The mask moves with the others, so mask pixel a lines up with destination pixel a.
    VnSurfaceMemory d = Along(aDst, a), s = Along(aSrc, a), m = Along(*aMask, a);
    aArgs.maskWorker(&d, &s, &m, b - a, aArgs.outside, aArgs.tint, aArgs.tintFactor, aArgs.opacity, aArgs.blend);
  }
  if (b < aCount && aArgs.outside) {
    VnSurfaceMemory d = Along(aDst, b), s = Along(aSrc, b);
    aArgs.worker(&d, &s, nullptr, aCount - b, 0, aArgs.tint, aArgs.tintFactor, aArgs.opacity, aArgs.blend);
  }
}

using vngfx::Max;

}  // namespace
}  // namespace vnemul

using namespace vnemul;

void VnEmulateMaskTintFilter(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, VnSurfaceMemory* aMask,
                             int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight, int32_t aSrcX,
                             int32_t aSrcY, int32_t aMaskX, int32_t aMaskY, int32_t aMaskX1, int32_t aMaskY1,
                             int32_t aMaskX2, int32_t aMaskY2, int32_t aOutside, const VnGradientRow* aTint,
                             int32_t aTintFactor, int32_t aOpacity, int32_t aBlend, VnFilterProc aMaskWorker,
                             VnFilterProc aWorker) {
  FilterArgs args = {aOutside, aTint, aTintFactor, aOpacity, aBlend, aMaskWorker, aWorker};
  // Each row's records are copies placed from the origins, so the caller's records are never moved
  // here.
  for (int32_t r = 0; r < aHeight; r++) {
    VnSurfaceMemory d = At(aDst, aX, aY + r);
    VnSurfaceMemory s = At(aSrc, aSrcX, aSrcY + r);
    if (aMask == nullptr) {
      MaskedLine(d, s, nullptr, aWidth, false, 0, 0, args);
      continue;
    }
    VnSurfaceMemory m = At(aMask, aMaskX, aMaskY + r);
    // The valid columns become pixel indices of the line. Example: mask x 5 with valid x 8 to 20
    // gives from 3 and to 15, so with width 10 pixels 3-9 are masked.
    bool valid = aMaskY + r >= aMaskY1 && aMaskY + r < aMaskY2;
    MaskedLine(d, s, &m, aWidth, valid, aMaskX1 - aMaskX, aMaskX2 - aMaskX, args);
  }
}

void VnEmulateBlurFilter(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aX, int32_t aY, int32_t aSrcX,
                         int32_t aSrcY, int32_t aRows, int32_t aCount, int32_t aLow, int32_t aHigh,
                         int32_t aMinLeft, int32_t aMinRight, int32_t aRadius, int32_t aOpacity, int32_t aBlend,
                         VnBlurProc aWorker) {
  // This loop moves the caller's records in place, and the keepers put both planes back on return.
  vnemul::PlaneKeeper keepDst(aDst);
  vnemul::PlaneKeeper keepSrc(aSrc);
  vnemul::MoveTo(aDst, aX, aY);
  vnemul::MoveTo(aSrc, aSrcX, aSrcY);
  // The extents are measured from the row's start at source x. Example: source x 10, low 4,
  // minimum left 8 gives left max(6, 8) = 8. With high 30, right is max(minimum right, 20).
  int32_t left = Max(aSrcX - aLow, aMinLeft);
  int32_t right = Max(aMinRight, aHigh - aSrcX);
  for (int32_t k = 0; k < aRows; k++) {
    // Low and high are passed relative to the row's start, for example -6 and 20 in the case
    // above.
    aWorker(aDst, aSrc, aCount, aLow - aSrcX, aHigh - aSrcX, left, right, aRadius, aOpacity, aBlend);
    /* The output is transposed: one destination column per source row. */
    aDst->Pixel1 = vnemul::Move(aDst->Pixel1, aDst->Pitch1X);
    aDst->Pixel2 = vnemul::Move(aDst->Pixel2, aDst->Pitch2X);
    vnemul::NextRow(aSrc);
  }
}

void VnEmulateMaskTintBlurFilter(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, VnSurfaceMemory* aMask,
                                 VnSurfaceMemory* aScratch, int32_t aX, int32_t aY, int32_t aSrcX,
                                 int32_t aSrcY, int32_t aRows, int32_t aCount, int32_t aLow, int32_t aHigh,
                                 int32_t aMinLeft, int32_t aMinRight, int32_t aRadius, int32_t aMaskX,
                                 int32_t aMaskY, int32_t aMaskX1, int32_t aMaskY1, int32_t aMaskX2,
                                 int32_t aMaskY2, int32_t aOutside, const VnGradientRow* aTint,
                                 int32_t aTintFactor, VnFilterProc aMaskWorker, VnFilterProc aWorker,
                                 VnBlurProc aBlurWorker) {
  // The first pass writes at opacity 255 without blend, so the scratch row holds the plain masked
  // and tinted pixels for the blur.
  FilterArgs args = {aOutside, aTint, aTintFactor, 255, 0, aMaskWorker, aWorker};
  int32_t span = aHigh - aLow;
  // When the span is empty, nothing is drawn and the scratch row is not cleared.
  if (span <= 0) return;
  int32_t left = Max(aSrcX - aLow, aMinLeft);
  int32_t right = Max(aMinRight, aHigh - aSrcX);
  for (int32_t k = 0; k < aRows; k++) {
    /* The scratch row holds source columns [low, high), transparent where
       nothing is drawn. */
    VnZero(aScratch->Pixel1, span * aScratch->Pitch1X);
    // The read starts at column low, so scratch pixel 0 holds source column low.
    VnSurfaceMemory s = At(aSrc, aLow, aSrcY + k);
    if (aMask == nullptr) {
      MaskedLine(*aScratch, s, nullptr, span, false, 0, 0, args);
    } else {
      // The mask column of source column low. Example: mask x 5, source x 10, low 4 gives -1.
      int32_t maskLeft = aMaskX + (aLow - aSrcX);
      VnSurfaceMemory m = At(aMask, maskLeft, aMaskY + k);
      bool valid = aMaskY + k >= aMaskY1 && aMaskY + k < aMaskY2;
      MaskedLine(*aScratch, s, &m, span, valid, aMaskX1 - maskLeft, aMaskX2 - maskLeft, args);
    }
    // Placing the row at source x lets the blur use the same relative offsets as
    // VnEmulateBlurFilter.
    VnSurfaceMemory row = Along(*aScratch, aSrcX - aLow);
    // Source row k becomes destination column x + k.
    VnSurfaceMemory column = At(aDst, aX + k, aY);
    aBlurWorker(&column, &row, aCount, aLow - aSrcX, aHigh - aSrcX, left, right, aRadius, 255, 0);
  }
}

void VnEmulateBlurMaskTintFilter(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, VnSurfaceMemory* aMask,
                                 VnSurfaceMemory* aScratch, int32_t aX, int32_t aY, int32_t aSrcX,
                                 int32_t aSrcY, int32_t aRows, int32_t aCount, int32_t aLow, int32_t aHigh,
                                 int32_t aMinLeft, int32_t aMinRight, int32_t aRadius, int32_t aMaskX,
                                 int32_t aMaskY, int32_t aMaskX1, int32_t aMaskY1, int32_t aMaskX2,
                                 int32_t aMaskY2, int32_t aOutside, const VnGradientRow* aTint,
                                 int32_t aTintFactor, int32_t aOpacity, int32_t aBlend, VnBlurProc aBlurWorker,
                                 VnFilterProc aMaskWorker, VnFilterProc aWorker) {
  FilterArgs args = {aOutside, aTint, aTintFactor, aOpacity, aBlend, aMaskWorker, aWorker};
  int32_t left = Max(aSrcX - aLow, aMinLeft);
  int32_t right = Max(aMinRight, aHigh - aSrcX);
  /* The blur writes its outputs one pixel apart into the scratch row. */
  VnSurfaceMemory scratchRow = *aScratch;
  // Only plane 1's y pitch is set.
  scratchRow.Pitch1Y = scratchRow.Pitch1X;
  for (int32_t k = 0; k < aRows; k++) {
    // The scratch record is never moved, so each row's blur output overwrites the row before.
    VnSurfaceMemory s = At(aSrc, aSrcX, aSrcY + k);
    aBlurWorker(&scratchRow, &s, aCount, aLow - aSrcX, aHigh - aSrcX, left, right, aRadius, 255, 0);
    /* Mask and tint down the destination column x + k. */
    VnSurfaceMemory d = At(aDst, aX + k, aY);
    // Only plane 1's x pitch is set to its y pitch.
    d.Pitch1X = d.Pitch1Y;
    if (aMask == nullptr) {
      // Reads *aScratch, whose x pitch is unchanged, so the blurred values are taken along the
      // scratch row.
      MaskedLine(d, *aScratch, nullptr, aCount, false, 0, 0, args);
      continue;
    }
    VnSurfaceMemory m = At(aMask, aMaskX + k, aMaskY);
    m.Pitch1X = m.Pitch1Y;
    // Here validity is decided by the mask column, and the valid rows become pixel indices down
    // the column. Example: mask y 2 with valid y 4 to 9 masks pixels 2-6.
    bool valid = aMaskX + k >= aMaskX1 && aMaskX + k < aMaskX2;
    MaskedLine(d, *aScratch, &m, aCount, valid, aMaskY1 - aMaskY, aMaskY2 - aMaskY, args);
  }
}
