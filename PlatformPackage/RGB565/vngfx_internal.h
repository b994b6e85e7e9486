/*
 * Graphics engine core: what the surface, glyph, issue and task modules share
 * among themselves (internal).
 */
#ifndef VNGFX_INTERNAL_H
#define VNGFX_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"
#include "vngfx_core.h"
#include "vnemul.h"

/*******************************************************************************
 * Firmware assertion
 ******************************************************************************/

/* Prints "[FATAL ERROR] <text>" and panics. */
[[noreturn]] void VnGfxFatal(const char* aText, int32_t aNumber);

#define VN_GFX_ASSERT(aCondition, aText, aNumber) \
  do {                                           \
    if (!(aCondition)) VnGfxFatal(aText, aNumber); \
  } while (0)

/*******************************************************************************
 * Surface cache
 ******************************************************************************/

/* Links the surface at the head of the cache list / unlinks it (the cache
   size is the caller's business). */
void CacheSurface(VnSurface* aSurface);
void UncacheSurface(VnSurface* aSurface);

/* Destroys the surface: discard callback, statistics, cache list and size,
   its open issue (completed without being drawn), driver surface, record. */
void DiscardSurface(VnSurface* aSurface);

/* What the tile drawing knows of a tile's rows (vntilerows.cpp): each row
   holds one pixel value, every row is the same as the first. */
#define VN_TILE_ROWS_OF_ONE_VALUE 1
#define VN_TILE_ROWS_ALL_SAME 2

/* Larger tiles are not looked into. */
#define VN_TILE_ROWS_MAX_PIXELS 4096

/* The tile position (x or y) under position aAt of a tile task's area:
   aTile1 + (aAt - the record's rectangle edge + the record's offset) modulo
   the tile's size. */
inline int32_t VnTileAt(int32_t aAt, int32_t aRect1, int32_t aOffset, int32_t aTile1, int32_t aTile2) {
  const int32_t size = aTile2 - aTile1;
  const int32_t m = VnModInt32(aAt - aRect1 + aOffset, size);
  return aTile1 + (m < 0 ? m + size : m);
}

/* The pieces of the area of a tile task (a non-empty tile), band by band
   and in each band piece by piece: a band is the rows from the tile row
   under its top to the tile's bottom or the area's, a piece likewise the
   columns. aPiece (x, y, width, height, tile x, tile y) is called for each
   in that order. */
template <class TPiece>
void VnForEachTilePiece(const VnTaskRect& aArea, const VnTileTaskData& aData, TPiece aPiece) {
  const VnTaskRect& tile = aData.Tile;
  for (int32_t y = aArea.Y1; y < aArea.Y2;) {
    const int32_t ty = VnTileAt(y, aData.Rect.Y1, aData.OffsetY, tile.Y1, tile.Y2);
    const int32_t h = tile.Y2 - ty < aArea.Y2 - y ? tile.Y2 - ty : aArea.Y2 - y;
    for (int32_t x = aArea.X1; x < aArea.X2;) {
      const int32_t tx = VnTileAt(x, aData.Rect.X1, aData.OffsetX, tile.X1, tile.X2);
      const int32_t w = tile.X2 - tx < aArea.X2 - x ? tile.X2 - tx : aArea.X2 - x;
      aPiece(x, y, w, h, tx, ty);
      x += w;
    }
    y += h;
  }
}

/* What is known of the rows of the tile (a rectangle in the surface) as a
   tile task reads them: aMemory is the execution's lock of the whole
   surface. Known, or read now and kept; 0 (and nothing kept) while another
   lock on the surface is open. */
int32_t VnTileRowsOf(VnSurface* aSurface, const VnSurfaceMemory* aMemory, const VnTaskRect& aTile);

/* Forgets what the tile drawing knows of the surface's pixels (its pixels
   are written, or it goes), or of every surface (the engine starts). */
void VnForgetTileRows(VnSurface* aSurface);
void VnForgetAllTileRows(void);

/* Cleaning mode 0 (down to the limit), 1 (end of an update) or 2 (all that
   can go); the number of surfaces discarded. */
int32_t CleanSurfaceCache(int32_t aMode);

/* The memory-pressure step: executes all flushed drawing, then the requested
   steps (unplace one glyph, delete one glyph, discard one surface); the
   number of requested steps that found something to do. */
int32_t FlushAndClean(int32_t aSurfaceStep, int32_t aGlyphDeleteStep, int32_t aGlyphUnmapStep);

/*******************************************************************************
 * Glyph cache
 ******************************************************************************/

/* Cell geometry of the cache surface: rows R, columns N, cell size S. */
namespace vnglyphcache {
extern int32_t GlyphCacheRows;
extern int32_t GlyphCacheColumns;
extern int32_t GlyphCacheCellSize;
}  // namespace vnglyphcache
extern int32_t NoOfGlyphCacheLists;
namespace vnglyphcache {
/* The glyph capacity: VnMaxNoOfGlyphs, or the one derived when that is 0. */
extern int32_t GlyphCacheCapacity;
}  // namespace vnglyphcache
/* The masks of 0 to 32 low bits. */
extern const uint32_t RowMasks[33];

namespace vnglyphcache {

/* Derives the cache geometry from the configuration globals (rewriting
   them) and allocates the hash lists, the cell map and the cache surface;
   0 when an allocation failed (what was made stays for VnReleaseGlyphCache). */
int32_t VnInitGlyphCache(void);
/* Deletes every glyph (the cache surface is left to the caller) and frees
   the hash lists and the map. */
void VnReleaseGlyphCache(void);

}  // namespace vnglyphcache

void CacheGlyph(VnGlyph* aGlyph);
void UncacheGlyph(VnGlyph* aGlyph);
int32_t IsGlyphCacheAreaFree(int32_t aColumn, int32_t aRow, int32_t aColumns, int32_t aRows);
void UnmapGlyph(VnGlyph* aGlyph);

namespace vnglyphcache {

/* The glyph steps of the memory-pressure step: 1 when a glyph was unplaced
   (deleted), 0 when none could be. */
int32_t VnUnmapLeastRecentGlyph(void);
int32_t VnDeleteLeastRecentGlyph(void);

}  // namespace vnglyphcache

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

/*******************************************************************************
 * Task execution
 ******************************************************************************/

extern VnSurface* VnDstSurface;
extern VnSurface* VnSrcSurface;
extern VnSurface* VnMaskSurface;
extern VnSurfaceLock VnDstSurfaceLock;
extern VnSurfaceLock VnSrcSurfaceLock;
extern VnSurfaceLock VnMaskSurfaceLock;

/* With a surface: keeps the current lock when it is that surface, else
   releases it and locks the new one whole (null when that fails); with
   null: releases the current lock. */
VnSurfaceLock* LockDstSurface(VnSurface* aSurface);
VnSurfaceLock* LockSrcSurface(VnSurface* aSurface);
VnSurfaceLock* LockMaskSurface(VnSurface* aSurface);

/* The body of the warp tasks and of rotated text. */
void WarpSurface2(VnSurface* aDst, VnTask* aTask, const VnWarpRowProc* aTable, int32_t aIndex);

/* The worker tables of the pixel driver, one entry per case; null entries
   are combinations the drawing operations never request. */
#define VN_LINE_WORKERS 16
#define VN_FILL_WORKERS 16
#define VN_COPY_WORKERS 64
#define VN_WARP_WORKERS 128
#define VN_MASK_TINT_WORKERS 48
#define VN_BLUR_WORKERS 7
#define VN_COPY_ONLY_WORKERS 4
#define VN_NO_FILTER_WORKERS 2

extern const VnSetPixelProc LineWorkers[VN_LINE_WORKERS];
extern const VnFillRowProc FillWorkers[VN_FILL_WORKERS];
extern const VnCopyRowProc CopyWorkers[VN_COPY_WORKERS];
extern const VnWarpRowProc WarpAffineWorkers[VN_WARP_WORKERS];
extern const VnWarpRowProc WarpPerspWorkers[VN_WARP_WORKERS];
extern const VnFilterProc MaskTintWorkers[VN_MASK_TINT_WORKERS];
extern const VnBlurProc BlurWorkers[VN_BLUR_WORKERS];
extern const VnCopyRowProc CopyOnlyWorkers[VN_COPY_ONLY_WORKERS];
extern const VnFilterProc NoFilterWorkers[VN_NO_FILTER_WORKERS];

#endif /* VNGFX_INTERNAL_H */
