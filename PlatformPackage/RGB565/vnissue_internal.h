/*
 * Graphics engine core, internal: issues (vnissue.cpp), and beside them what
 * flushing and elimination ask of each kind of task: the surfaces it reads
 * and the cuts its pieces allow.
 */
#ifndef VNISSUE_INTERNAL_H
#define VNISSUE_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"
#include "vngfx_core.h"
#include "vnemul.h"

/*******************************************************************************
 * Issues
 ******************************************************************************/

/* Buffer bytes of an issue, and the free space below which it is flushed. */
extern int32_t IssueSize;
extern int32_t MinIssueGap;

namespace vnissue {

/* Derives IssueSize and MinIssueGap from VnMaxIssueTasks (clamping it). */
void VnInitIssueSizes(void);

/* The issue lists. */
void VnLinkIssue(VnIssueList* aList, VnIssue* aIssue);
void VnUnlinkIssue(VnIssue* aIssue);

}  // namespace vnissue

namespace vnissue {

/* Completes the surface's open issue without drawing it and moves it to the
   ready list (a surface being discarded). */
void VnDropOpenIssue(VnSurface* aSurface);

/* Executes until the pending, running and finished lists are empty. */
void VnProcessAllIssues(void);

/* Frees every issue buffer of the five lists. */
void VnReleaseIssues(void);

}  // namespace vnissue

/*******************************************************************************
 * Kinds of task: what each reads, and which pieces of it elimination may
 * leave. Flushing counts the references a record holds and completion
 * releases them from the one list here; elimination asks here whether the
 * pieces a cut leaves draw what the whole task draws there.
 ******************************************************************************/

/* The fields of the task's record that hold the surfaces it reads, each
   holding one reference until the task is completed; their number, 0 to 2
   (a field may hold null). */
inline int32_t VnTaskSources(const VnTask* aTask, VnSurface** aSources[2]) {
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

/* The cuts around a cover whose pieces draw what the whole task draws
   there: pieces above and below the cover, pieces left and right of it.
   Elimination makes no other cut; a task wholly hidden goes whatever this
   says. */
#define VN_CUT_ABOVE_BELOW 1
#define VN_CUT_LEFT_RIGHT 2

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
inline int32_t VnTaskCuts(const VnTask* aTask, const VnSurface* aDestination) {
  VnSurface** sources[2];
  const int32_t n = VnTaskSources(aTask, sources);
  for (int32_t i = 0; i < n; i++)
    if (*sources[i] == aDestination) return 0;
  if (aTask->Kind == VN_TASK_POLYGON && (aTask->Flags & VN_TASK_BLEND) == 0) return VN_CUT_ABOVE_BELOW;
  return VN_CUT_ABOVE_BELOW | VN_CUT_LEFT_RIGHT;
}

#endif /* VNISSUE_INTERNAL_H */
