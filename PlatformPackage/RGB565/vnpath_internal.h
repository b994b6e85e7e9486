/*
 * Graphics engine: what the path modules share (internal).
 */
#ifndef VNPATH_INTERNAL_H
#define VNPATH_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"

namespace vnpath {

/* The valid sub-path of the slot, or null (null path, index out of range,
   empty slot). */
inline VnSubPath* PathSlot(VnPath* aPath, int32_t aSubPathNo) {
  if (aPath == nullptr || aSubPathNo < 0 || aSubPathNo >= aPath->MaxNoOfSubPaths) return nullptr;
  return aPath->SubPaths[aSubPathNo];
}

/* Edge-list coordinates (1/16 pixel) stay within +-kPathUnitLimit, so that
   the rasteriser's products of coordinate differences cannot overflow and
   no offset addition wraps around. The limit lies 16 million pixels away
   from any surface. */
constexpr int64_t kPathUnitLimit = (int64_t)1 << 28;

inline int32_t ClampPathUnits(int64_t aValue) {
  if (aValue < -kPathUnitLimit) return (int32_t)-kPathUnitLimit;
  if (aValue > kPathUnitLimit) return (int32_t)kPathUnitLimit;
  return (int32_t)aValue;
}

/* A float coordinate in pixels as an edge-list value: truncate(16 v) x
   scale + offset. */
inline int32_t PathUnits(float aValue, int32_t aScale, int32_t aOffset) {
  int64_t v = VnFloatToInt32(aValue * 16.0f);
  return ClampPathUnits(v * aScale + aOffset);
}

/* A rectangle from 64-bit coordinates, saturating at the int32 range. */
VnRect VnPathRect(int64_t aX1, int64_t aY1, int64_t aX2, int64_t aY2);

/* Bytes of a path block with its slots; -1 when beyond the heap's sizes. */
inline int64_t PathBlockSize(int64_t aMaxNoOfSubPaths) {
  int64_t size = (int64_t)sizeof(VnPath) + aMaxNoOfSubPaths * (int64_t)sizeof(VnSubPath*);
  return size > INT32_MAX ? -1 : size;
}

/* Bytes of a sub-path block: the header, node 0, one node per edge and the
   spare edge of closing; -1 when beyond the heap's sizes. */
inline int64_t SubPathBlockSize(int64_t aMaxNoOfEdges) {
  int64_t size = (int64_t)sizeof(VnSubPath) + (aMaxNoOfEdges + 2) * 2 * (int64_t)sizeof(float);
  return size > INT32_MAX ? -1 : size;
}

}  // namespace vnpath

#endif /* VNPATH_INTERNAL_H */
