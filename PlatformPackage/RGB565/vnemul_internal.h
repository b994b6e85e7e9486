/*
 * Graphics engine: helpers shared by the emulation loops (internal).
 */
#ifndef VNEMUL_INTERNAL_H
#define VNEMUL_INTERNAL_H

#include <stdint.h>

#include "vnemul.h"

namespace vnemul {

/* Pointer moved by a byte offset in address arithmetic (planes may be null
   or, transiently, outside the locked area). */
inline void* Move(void* aPointer, int64_t aBytes) {
  return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(aPointer) + static_cast<uintptr_t>(aBytes));
}

/* Saves both planes of a memory record and puts them back on destruction. */
class PlaneKeeper {
 public:
  explicit PlaneKeeper(VnSurfaceMemory* aMemory)
      : mMemory(aMemory), mPixel1(aMemory ? aMemory->Pixel1 : nullptr),
        mPixel2(aMemory ? aMemory->Pixel2 : nullptr) {}
  ~PlaneKeeper() {
    if (mMemory) {
      mMemory->Pixel1 = mPixel1;
      mMemory->Pixel2 = mPixel2;
    }
  }
  PlaneKeeper(const PlaneKeeper&) = delete;
  PlaneKeeper& operator=(const PlaneKeeper&) = delete;

 private:
  VnSurfaceMemory* mMemory;
  void* mPixel1;
  void* mPixel2;
};

/* Moves both planes to (x, y) of the current position. */
inline void MoveTo(VnSurfaceMemory* aMemory, int32_t aX, int32_t aY) {
  aMemory->Pixel1 = Move(aMemory->Pixel1, static_cast<int64_t>(aX) * aMemory->Pitch1X +
                                              static_cast<int64_t>(aY) * aMemory->Pitch1Y);
  aMemory->Pixel2 = Move(aMemory->Pixel2, static_cast<int64_t>(aX) * aMemory->Pitch2X +
                                              static_cast<int64_t>(aY) * aMemory->Pitch2Y);
}

/* Advances both planes by one row. */
inline void NextRow(VnSurfaceMemory* aMemory) {
  aMemory->Pixel1 = Move(aMemory->Pixel1, aMemory->Pitch1Y);
  aMemory->Pixel2 = Move(aMemory->Pixel2, aMemory->Pitch2Y);
}

/* Builds the colour record of each row of a fill, copy, polygon or filter
   loop from a gradient (12.20 values in 32-bit wrap-around). */
class RowRecordBuilder {
 public:
  RowRecordBuilder(const VnGradient* aGradient, int32_t aGradientX, int32_t aGradientY)
      : mGradient(aGradient), mGradientX(aGradientX) {
    for (int c = 0; c < 4; c++) {
      const VnGradientChannel& channel = aGradient->Channel[c];
      mLeft[c] = static_cast<uint32_t>(channel.Left);
      mRight[c] = static_cast<uint32_t>(channel.Right);
      if (aGradient->IsVertical && aGradientY != 0) {
        mLeft[c] += static_cast<uint32_t>(aGradientY) * static_cast<uint32_t>(channel.LeftStep);
        mRight[c] += static_cast<uint32_t>(aGradientY) * static_cast<uint32_t>(channel.RightStep);
      }
    }
  }
  /* Whether the record changes from row to row. */
  bool IsVertical() const { return mGradient->IsVertical != 0; }
  /* The record of the current row, its values advanced by x more pixels:
     value = left with the fraction cleared, step = horizontal factor x the
     difference of the integer parts of right and left. */
  void Build(VnGradientRow* aRow, int32_t aExtraX) const {
    uint32_t x = static_cast<uint32_t>(mGradientX) + static_cast<uint32_t>(aExtraX);
    for (int c = 0; c < 4; c++) {
      uint32_t value = mLeft[c] & 0x0FF00000u;
      uint32_t step = 0;
      if (mGradient->IsHorizontal) {
        step = static_cast<uint32_t>(mGradient->HorzFactor) *
               static_cast<uint32_t>((static_cast<int32_t>(mRight[c]) >> 20) - (static_cast<int32_t>(mLeft[c]) >> 20));
        value += x * step;
      }
      aRow->Channel[c].Value = static_cast<int32_t>(value);
      aRow->Channel[c].Step = static_cast<int32_t>(step);
    }
  }
  /* The record of a gradient of one colour (neither flag set), the same
     for every row and pixel: what Build gives for it. */
  static void BuildUniform(const VnGradient* aGradient, VnGradientRow* aRow) {
    for (int c = 0; c < 4; c++) {
      aRow->Channel[c].Value = static_cast<int32_t>(static_cast<uint32_t>(aGradient->Channel[c].Left) & 0x0FF00000u);
      aRow->Channel[c].Step = 0;
    }
  }
  /* Moves on to the next row. */
  void Next() {
    if (!mGradient->IsVertical) return;
    for (int c = 0; c < 4; c++) {
      mLeft[c] += static_cast<uint32_t>(mGradient->Channel[c].LeftStep);
      mRight[c] += static_cast<uint32_t>(mGradient->Channel[c].RightStep);
    }
  }

 private:
  const VnGradient* mGradient;
  int32_t mGradientX;
  uint32_t mLeft[4];
  uint32_t mRight[4];
};

/* The warp loop with the choice of arithmetic exposed for tests:
   aForceWide 1 uses the wide arithmetic whatever the corners. The rows'
   runs are laid out as clipped to the columns aRunX1 .. aRunX2 widened to
   the clip's (by default the clip's own) and drawn within the clip. */
void EmulateWarp(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, const int32_t aCorners[12],
                 int32_t aSrcX, int32_t aSrcY, int32_t aSrcWidth, int32_t aSrcHeight,
                 int32_t aClipX1, int32_t aClipY1, int32_t aClipX2, int32_t aClipY2,
                 const VnGradient* aGradient, VnWarpRowProc aWorker, int32_t aForceWide,
                 int32_t aForcePerspective, int32_t aRunX1 = INT32_MAX, int32_t aRunX2 = INT32_MIN);

}  // namespace vnemul

#endif /* VNEMUL_INTERNAL_H */
