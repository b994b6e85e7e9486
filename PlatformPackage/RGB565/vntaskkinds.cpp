/*
 * Graphics engine: what each kind of task reads, and which pieces of it
 * elimination may leave. Flushing counts the references a task's record
 * holds and completion releases them from the one list of the surfaces a
 * record reads; elimination asks here whether the pieces a cut leaves draw
 * what the whole task draws there.
 */
#include "vngfx.h"
#include "vngfx_core.h"
#include "vngfx_internal.h"

int32_t VnTaskSources(const VnTask* aTask, VnSurface** aSources[2]) {
  if (aTask->Data == nullptr) return 0;
  switch (aTask->Kind) {
    case VN_TASK_COPY:
      aSources[0] = &static_cast<VnCopyTaskData*>(aTask->Data)->Source;
      return 1;
    case VN_TASK_TILE:
      aSources[0] = &static_cast<VnTileTaskData*>(aTask->Data)->Source;
      return 1;
    case VN_TASK_WARP_PERSPECTIVE:
    case VN_TASK_WARP_AFFINE:
    case VN_TASK_WARP_SCALE:
      aSources[0] = &static_cast<VnWarpTaskData*>(aTask->Data)->Source;
      return 1;
    case VN_TASK_FILTER: {
      VnFilterTaskData* data = static_cast<VnFilterTaskData*>(aTask->Data);
      aSources[0] = &data->Source;
      aSources[1] = &data->Mask;
      return 2;
    }
    default:
      return 0;
  }
}

/* How each kind draws a piece of its area:
   - fill, copy, tile, line: every pixel follows from the record and its
     position alone (gradients are offset from the record's rectangle, tiles
     from its origin, lines are clipped);
   - warps: each row is laid out over the area as recorded, the piece
     drawing only its own columns;
   - filter: blur windows and divisors follow from the source frame and the
     record, and rows whose window holds no source row are written as the
     whole task writes them;
   - text: each glyph is drawn whole, clipped (its gradient over its box);
   - polygon: a polygon that overwrites sets every pixel between the
     outermost crossings within its area in each row, the ones it does not
     cover too, so it is cut only above and below.
   Any kind that reads the surface it draws into reads what its own earlier
   pixels wrote (a tile from inside its own area, a copy a few rows down):
   what it draws beside a cover depends on what it drew under it. */
int32_t VnTaskCuts(const VnTask* aTask, const VnSurface* aDestination) {
  VnSurface** sources[2];
  const int32_t n = VnTaskSources(aTask, sources);
  for (int32_t i = 0; i < n; i++)
    if (*sources[i] == aDestination) return 0;
  if (aTask->Kind == VN_TASK_POLYGON && (aTask->Flags & VN_TASK_BLEND) == 0) return VN_CUT_ABOVE_BELOW;
  return VN_CUT_ABOVE_BELOW | VN_CUT_LEFT_RIGHT;
}
