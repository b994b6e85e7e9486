/*
 * Graphics engine: filling and stroking paths, as polygon tasks into bitmap
 * frames or directly into new Alpha8 bitmaps (optionally blurred).
 *
 * A polygon task's record is its head followed by the edge lists of all
 * sub-paths and a final zero word, back to back. Each edge list is
 * allocated on its own for the most it can need; what it leaves unused is
 * given back, and the next list continues right behind the last word
 * written (task data allocations are rounded, so the written words, not the
 * allocations, are what lies back to back).
 */
#include <string.h>

#include "vndraw_internal.h"
#include "vnemul.h"
#include "vnerrors.h"
#include "vngfx.h"
#include "vnpath_internal.h"
#include "vnpolygon.h"
#include "vnsurface8.h"

using namespace vnpath;

using namespace vndraw;

namespace {

constexpr int32_t kHeadSize = VnTaskDataSize((int32_t)sizeof(VnPolygonTaskData));

/* How an operation turns sub-paths into edge lists. */
struct EdgeSource {
  const VnStrokeParams* Stroke;  /* null for a fill */

  /* Words of the sub-path's edge list and, behind it, of its scratch. */
  int64_t Words(VnSubPath* aSubPath) const {
    if (Stroke == nullptr) return VnFillEdgeListWords(aSubPath);
    return (int64_t)VnStrokeEdgeListWords(aSubPath, Stroke) + VnStrokeScratchFloats(aSubPath);
  }
  int32_t Prepare(VnSubPath* aSubPath, int32_t* aEdges, int32_t aOffsetX, int32_t aOffsetY,
                  int32_t aScaleY) const {
    if (Stroke == nullptr) return PrepareForFillPath(aSubPath, aEdges, aOffsetX, aOffsetY, aScaleY);
    float* scratch = reinterpret_cast<float*>(aEdges + VnStrokeEdgeListWords(aSubPath, Stroke));
    return PrepareForStrokePath(aSubPath, Stroke, aEdges, scratch, aOffsetX, aOffsetY, aScaleY);
  }
  /* The issue room the sub-path's edge list takes while it is recorded:
     its words as one task data allocation. */
  int64_t EstimateBytes(VnSubPath* aSubPath) const { return DataBytes(Words(aSubPath)); }
  /* Words as a task data allocation: bytes rounded up to the alignment. */
  static int64_t DataBytes(int64_t aWords) { return VnTaskDataBytes(4 * aWords); }
};

/* Whether every node of the sub-path is a finite number. */
bool HasFiniteNodes(VnSubPath* aSubPath) {
  const float* nodes = VnSubPathNodes(aSubPath);
  for (int32_t i = 0; i < 2 * (aSubPath->NoOfEdges + 1); i++)
    if (!__builtin_isfinite(nodes[i])) return false;
  return true;
}

/* The sub-paths that contribute: edges and valid bounds (after UpdatePath).
   A sub-path with an infinite or NaN node (from coordinates beyond the float
   range) has no shape to draw and is skipped. */
inline VnSubPath* DrawnSubPath(VnPath* aPath, int32_t aIndex) {
  VnSubPath* sub = aPath->SubPaths[aIndex];
  return sub && sub->NoOfEdges > 0 && sub->BoundsValid && HasFiniteNodes(sub) ? sub : nullptr;
}

/* The pixels the path may cover: its bounds placed at (x0, y0) (path y
   downwards, or upwards with flip) and grown by one pixel on each side for
   a fill; for a stroke by the margin m and one pixel more (m + 2 on the
   left). */
VnRect PathReach(const VnPath* aPath, int64_t aX0, int64_t aY0, bool aFlipY, const EdgeSource& aSource,
                 int32_t aMargin) {
  const VnRect b = aPath->Bounds;
  const int64_t y1 = aFlipY ? aY0 - b.Y2 : aY0 + b.Y1;
  const int64_t y2 = aFlipY ? aY0 - b.Y1 : aY0 + b.Y2;
  const int64_t m = aSource.Stroke ? (int64_t)aMargin + 1 : 1;
  const int64_t left = aSource.Stroke ? m + 1 : m;
  return VnPathRect(aX0 + b.X1 - left, y1 - m, aX0 + b.X2 + m, y2 + m);
}

/* The common part of VnFillPath and VnStrokePath after the destination
   check. */
void RecordPath(const DrawDestination* aDest, VnPath* aPath, VnRect aClip, VnRect aRect,
                VnBool aFlipY, VnPoint aOffset, const uint32_t aColors[4], VnBool aBlend,
                VnBool aAntialiased, int32_t aNonZeroWinding, const EdgeSource& aSource,
                int32_t aMargin, int32_t aNoIssueError, int32_t aNoRoomError) {
  UpdatePath(aPath);
  if (aPath->NoOfEdges <= 0) return;

  /* Placement and area. */
  const int64_t x0 = (int64_t)aRect.X1 + aOffset.X;
  const int64_t y0 = (int64_t)(aFlipY ? aRect.Y2 : aRect.Y1) + aOffset.Y;
  const VnRect reach = PathReach(aPath, x0, y0, aFlipY != 0, aSource, aMargin);
  const VnRect area = IntersectDrawRect(ClipDrawArea(aDest, aRect, aClip), reach);
  if (IsDrawRectEmpty(area)) return;
  if (aBlend && AllCornerAlphas(aColors, 0)) return;

  VnSurface* surface = aDest->Surface;
  const int32_t originX = aDest->Frame->OriginX, originY = aDest->Frame->OriginY;

  /* The estimate: the polygon fits into the current issue or starts on a
     fresh one. It is the most the recording below holds at once: the head,
     each edge list allocated for the most it can need (the lists before it
     take no more), and the end word. */
  int64_t estimate = kHeadSize + EdgeSource::DataBytes(1);
  for (int32_t i = 0; i < aPath->MaxNoOfSubPaths; i++)
    if (VnSubPath* sub = DrawnSubPath(aPath, i)) estimate += aSource.EstimateBytes(sub);
  if (estimate > INT32_MAX) estimate = INT32_MAX;

  VnIssue* issue = VnInitIssue(surface, nullptr);
  if (issue == nullptr) {
    VnErrorPD(aNoIssueError, aDest->Bitmap, 0);
    return;
  }
  if (void* probe = VnAllocTaskData(issue, (int32_t)estimate)) {
    VnFreeTaskData(issue, probe);
  } else {
    /* A fresh issue; for a polygon larger than any, one sized for it (a
       polygon the heap cannot hold is refused as one without room). */
    VnDoneIssue(surface);
    VnFlushTasks(surface);
    const bool fits = VnFitsEmptyIssue(estimate) != 0;
    issue = fits ? VnInitIssue(surface, nullptr) : VnInitLargeIssue(surface, (int32_t)estimate);
    if (issue == nullptr) {
      if (fits)
        VnErrorPD(aNoIssueError, aDest->Bitmap, 0);
      else
        VnErrorPD(aNoRoomError, aDest->Bitmap, (int32_t)((estimate + 3) / 4));
      return;
    }
  }

  VnPolygonTaskData* head = static_cast<VnPolygonTaskData*>(VnAllocTaskData(issue, kHeadSize));
  if (head == nullptr) {
    VnDoneIssue(surface);
    VnErrorPD(aNoRoomError, aDest->Bitmap, kHeadSize / 4);
    return;
  }
  head->Rect = VnToTaskRect(aRect, originX, originY, nullptr, nullptr);
  head->FillRule = (int16_t)(aNonZeroWinding == 1 ? 1 : 0);
  head->Unused = 0;
  for (int32_t i = 0; i < 4; i++) head->Colors[i] = aColors[i];

  /* The edge lists, back to back behind the head. */
  const int32_t offsetX = ClampPathUnits((x0 + originX) * 16);
  const int32_t offsetY = ClampPathUnits((y0 + originY) * 16);
  const int32_t scaleY = aFlipY ? -1 : 1;
  int32_t* cursor = VnPolygonTaskEdges(head);
  /* Room for aWords words from the cursor on (a new allocation starts at or
     after it); on failure the record is given back. */
  auto reserve = [&](int64_t aWords) {
    if (aWords * 4 <= INT32_MAX && VnAllocTaskData(issue, (int32_t)(aWords * 4)) != nullptr) return true;
    VnFreeTaskData(issue, head);
    VnDoneIssue(surface);
    VnErrorPD(aNoRoomError, aDest->Bitmap, aWords > INT32_MAX ? INT32_MAX : (int32_t)aWords);
    return false;
  };
  for (int32_t i = 0; i < aPath->MaxNoOfSubPaths; i++) {
    VnSubPath* sub = DrawnSubPath(aPath, i);
    if (sub == nullptr) continue;
    if (!reserve(aSource.Words(sub))) return;
    cursor += aSource.Prepare(sub, cursor, offsetX, offsetY, scaleY);
    VnFreeTaskData(issue, cursor);
  }
  if (!reserve(1)) return;
  *cursor++ = 0;
  VnFreeTaskData(issue, cursor);

  VnTask* task = VnAllocTask(issue, nullptr);
  if (task == nullptr) {
    VnFreeTaskData(issue, head);
    VnDoneIssue(surface);
    VnErrorPD(aNoRoomError, aDest->Bitmap, 0);
    return;
  }
  task->Kind = VN_TASK_POLYGON;
  task->Flags = (uint16_t)((aBlend ? VN_TASK_BLEND : 0) | (aAntialiased ? VN_TASK_FILTER_BIT : 0) |
                           VnCornerColorBits(aColors));
  VnSetDrawTaskArea(aDest, task, area);
  task->Data = head;
  VnDoneIssue(surface);
}

/*******************************************************************************
 * Into Alpha8 memory
 ******************************************************************************/

/* Renders the path into the memory (cleared first): the edge lists in one
   heap buffer (counted in the resource memory while it exists; error
   aNoMemoryError when it cannot be had), rasterised over the placed bounds
   grown by the margin. */
int32_t RenderPathInMemory(const VnSurfaceMemory* aMemory, int32_t aWidth, int32_t aHeight,
                           VnPath* aPath, VnBool aFlipY, int32_t aOffsetX, int32_t aOffsetY,
                           VnBool aAntialiased, int32_t aNonZeroWinding, const EdgeSource& aSource,
                           int32_t aMargin, int32_t aNoMemoryError) {
  UpdatePath(aPath);
  int64_t words = 1;
  int64_t scratch = 0;
  for (int32_t i = 0; i < aPath->MaxNoOfSubPaths; i++) {
    if (VnSubPath* sub = DrawnSubPath(aPath, i)) {
      /* The scratch of a stroke lies behind the lists and serves each in
         turn. */
      const int64_t all = aSource.Words(sub);
      const int64_t lists = aSource.Stroke ? VnStrokeEdgeListWords(sub, aSource.Stroke) : all;
      words += lists;
      if (all - lists > scratch) scratch = all - lists;
    }
  }
  const int64_t bytes = (words + scratch) * 4;
  int32_t* edges = nullptr;
  if (bytes <= INT32_MAX) {
    while ((edges = static_cast<int32_t*>(VnAlloc((int32_t)bytes))) == nullptr)
      if (VnImmediateReclaimMemory(aNoMemoryError) == 0) break;
  }
  if (edges == nullptr) {
    VnError(aNoMemoryError);
    return 0;
  }
  VnCountResourcesMemory((int32_t)bytes);

  for (int32_t y = 0; y < aHeight; y++)
    memset(static_cast<uint8_t*>(aMemory->Pixel1) + (int64_t)y * aMemory->Pitch1Y, 0, (size_t)aWidth);

  const int64_t y0 = (int64_t)aOffsetY + (aFlipY ? aHeight : 0);
  const int32_t offsetX = ClampPathUnits((int64_t)aOffsetX * 16);
  const int32_t offsetY = ClampPathUnits(y0 * 16);
  const int32_t scaleY = aFlipY ? -1 : 1;
  int32_t* cursor = edges;
  float* scratchArea = reinterpret_cast<float*>(edges + words);
  for (int32_t i = 0; i < aPath->MaxNoOfSubPaths; i++) {
    VnSubPath* sub = DrawnSubPath(aPath, i);
    if (sub == nullptr) continue;
    if (aSource.Stroke)
      cursor += PrepareForStrokePath(sub, aSource.Stroke, cursor, scratchArea, offsetX, offsetY, scaleY);
    else
      cursor += PrepareForFillPath(sub, cursor, offsetX, offsetY, scaleY);
  }
  *cursor = 0;

  const VnRect reach = PathReach(aPath, aOffsetX, y0, aFlipY != 0, aSource, aMargin);
  const VnRect area = IntersectDrawRect(reach, VnRect{0, 0, aWidth, aHeight});
  if (aPath->NoOfEdges > 0 && !IsDrawRectEmpty(area))
    VnRasterAlpha8Polygon(aMemory, edges, area.X1, area.Y1, area.X2 - area.X1, area.Y2 - area.Y1,
                          area.X1 * 16, area.Y1 * 16, aNonZeroWinding == 1 ? 1 : 0, aAntialiased ? 1 : 0);

  VnCountResourcesMemory(-(int32_t)bytes);
  VnFree(edges);
  return 1;
}

/* A new one-frame Alpha8 bitmap locked for writing; null after reporting
   aLockError when the lock fails. */
VnBitmap* CreateAlpha8Bitmap(int32_t aWidth, int32_t aHeight, int32_t aLockError, VnSurface** aSurface,
                             VnSurfaceLock* aLock) {
  VnBitmap* bitmap = VnCreateBitmap(VnSurfaceFormatAlpha8, VnPoint{aWidth, aHeight}, 0, 1);
  if (bitmap == nullptr) return nullptr;
  VnBitmapFrame* frame = MapBitmapFrame(bitmap, 0);
  VnSurface* surface = frame ? frame->Surface : nullptr;
  if (surface == nullptr ||
      !VnLockSurface(surface, frame->OriginX, frame->OriginY, aWidth, aHeight, 0, 0, VN_LOCK_WRITE, aLock)) {
    VnErrorPD(aLockError, surface, 0);
    VnFreeBitmap(bitmap);
    return nullptr;
  }
  *aSurface = surface;
  return bitmap;
}

/* The parts shared by the plain and the blurred bitmaps of a fill or a
   stroke. */
struct BitmapJob {
  int32_t Width, Height;
  VnPath* Path;
  VnBool FlipY;
  int32_t OffsetX, OffsetY;
  VnBool Antialiased;
  int32_t NonZeroWinding;
  EdgeSource Source;
  int32_t Margin;
  int32_t NoMemoryError;

  int32_t Render(const VnSurfaceMemory* aMemory) const {
    return RenderPathInMemory(aMemory, Width, Height, Path, FlipY, OffsetX, OffsetY, Antialiased,
                              NonZeroWinding, Source, Margin, NoMemoryError);
  }

  VnBitmap* Plain() const {
    VnSurface* surface = nullptr;
    VnSurfaceLock lock;
    VnBitmap* bitmap = CreateAlpha8Bitmap(Width, Height, kErrorPathBitmapLock, &surface, &lock);
    if (bitmap == nullptr) return nullptr;
    const int32_t ok = Render(&lock.Memory);
    VnUnlockSurface(surface, &lock);
    if (!ok) {
      VnFreeBitmap(bitmap);
      return nullptr;
    }
    return bitmap;
  }

  VnBitmap* Blurred(int32_t aRadius, int32_t aNoSurfaceError) const {
    if (aRadius <= 0) return Plain();
    if (aRadius > 64) aRadius = 64;
    VnAlpha8Surface* shape = VnCreateAlpha8Surface(Width, Height);
    if (shape == nullptr) {
      VnError(aNoSurfaceError);
      return nullptr;
    }
    VnSurfaceMemory memory;
    VnBitmap* bitmap = nullptr;
    if (VnGetAlpha8SurfaceMemory(shape, 0, 0, 0, 1, &memory) && Render(&memory))
      bitmap = GetBlurredBitmapFromAlpha8Memory(&memory, Width, Height, aRadius);
    VnDestroyAlpha8Surface(shape);
    return bitmap;
  }
};

BitmapJob FillJob(int32_t aWidth, int32_t aHeight, VnPath* aPath, VnBool aFlipY, int32_t aOffsetX,
                  int32_t aOffsetY, VnBool aAntialiased, int32_t aNonZeroWinding) {
  return BitmapJob{aWidth, aHeight, aPath, aFlipY, aOffsetX, aOffsetY, aAntialiased, aNonZeroWinding,
                   EdgeSource{nullptr}, 0, kErrorNoFillEdgeMemory};
}

BitmapJob StrokeJob(int32_t aWidth, int32_t aHeight, VnPath* aPath, VnBool aFlipY,
                    const VnStrokeParams* aParams, int32_t aOffsetX, int32_t aOffsetY,
                    VnBool aAntialiased) {
  return BitmapJob{aWidth, aHeight, aPath, aFlipY, aOffsetX, aOffsetY, aAntialiased, 1,
                   EdgeSource{aParams}, aParams->Margin, kErrorNoStrokeEdgeMemory};
}

}  // namespace

/*******************************************************************************
 * Polygon tasks
 ******************************************************************************/

void VnFillPath(VnBitmap* aDst, VnPath* aPath, int32_t aDstFrameNo, VnRect aClip, VnRect aRect,
                VnBool aFlipY, VnPoint aOffset, VnColor aColor1, VnColor aColor2,
                VnColor aColor3, VnColor aColor4, VnBool aBlend, VnBool aAntialiased,
                int32_t aNonZeroWinding) {
  VnStackCheck();
  DrawDestination dest;
  if (!VnMapDrawDestination(aDst, aDstFrameNo, kErrorFillPathDestination, kErrorFillPathResourceDestination, &dest)) return;
  if (aPath == nullptr) return;
  uint32_t colors[4];
  PackCornerColors(aColor1, aColor2, aColor3, aColor4, colors);
  RecordPath(&dest, aPath, aClip, aRect, aFlipY, aOffset, colors, aBlend, aAntialiased, aNonZeroWinding,
             EdgeSource{nullptr}, 0, kErrorFillPathNoIssue, kErrorFillPathNoRoom);
}

void VnStrokePath(VnBitmap* aDst, VnPath* aPath, int32_t aDstFrameNo, VnRect aClip, VnRect aRect,
                  VnBool aFlipY, VnPoint aOffset, float aWidth, uint32_t aStyle,
                  float aMiterLimit, VnColor aColor1, VnColor aColor2, VnColor aColor3,
                  VnColor aColor4, VnBool aBlend, VnBool aAntialiased) {
  VnStackCheck();
  DrawDestination dest;
  if (!VnMapDrawDestination(aDst, aDstFrameNo, kErrorStrokePathDestination, kErrorStrokePathResourceDestination, &dest)) return;
  if (aPath == nullptr || !(aWidth > 0.0f)) return;
  VnStrokeParams params;
  VnInitStrokeParams(aWidth, aStyle, aMiterLimit, &params);
  uint32_t colors[4];
  PackCornerColors(aColor1, aColor2, aColor3, aColor4, colors);
  RecordPath(&dest, aPath, aClip, aRect, aFlipY, aOffset, colors, aBlend, aAntialiased, 1,
             EdgeSource{&params}, params.Margin, kErrorStrokePathNoIssue, kErrorStrokePathNoRoom);
}

/*******************************************************************************
 * Bitmaps from paths
 ******************************************************************************/

int32_t FillPathInSurfaceMemory(const VnSurfaceMemory* aMemory, int32_t aWidth, int32_t aHeight,
                                VnPath* aPath, VnBool aFlipY, int32_t aOffsetX, int32_t aOffsetY,
                                VnBool aAntialiased, int32_t aNonZeroWinding) {
  if (aPath == nullptr) return 0;
  return FillJob(aWidth, aHeight, aPath, aFlipY, aOffsetX, aOffsetY, aAntialiased, aNonZeroWinding)
      .Render(aMemory);
}

int32_t StrokePathInSurfaceMemory(const VnSurfaceMemory* aMemory, int32_t aWidth, int32_t aHeight,
                                  VnPath* aPath, VnBool aFlipY, float aLineWidth,
                                  float aMiterLimit, int32_t aOffsetX, int32_t aOffsetY,
                                  uint32_t aStyle, VnBool aAntialiased) {
  if (aPath == nullptr || !(aLineWidth > 0.0f)) return 0;
  VnStrokeParams params;
  VnInitStrokeParams(aLineWidth, aStyle, aMiterLimit, &params);
  return StrokeJob(aWidth, aHeight, aPath, aFlipY, &params, aOffsetX, aOffsetY, aAntialiased).Render(aMemory);
}

VnBitmap* VnGetBitmapFromFillPath(int32_t aWidth, int32_t aHeight, VnPath* aPath, VnBool aFlipY,
                                  int32_t aOffsetX, int32_t aOffsetY, VnBool aAntialiased,
                                  int32_t aNonZeroWinding) {
  VnStackCheck();
  if (aWidth <= 0 || aHeight <= 0 || aPath == nullptr) return nullptr;
  return FillJob(aWidth, aHeight, aPath, aFlipY, aOffsetX, aOffsetY, aAntialiased, aNonZeroWinding).Plain();
}

VnBitmap* VnGetBitmapFromStrokePath(int32_t aWidth, int32_t aHeight, VnPath* aPath, VnBool aFlipY,
                                    float aLineWidth, float aMiterLimit, int32_t aOffsetX,
                                    int32_t aOffsetY, uint32_t aStyle, VnBool aAntialiased) {
  VnStackCheck();
  if (aWidth <= 0 || aHeight <= 0 || aPath == nullptr || !(aLineWidth > 0.0f)) return nullptr;
  VnStrokeParams params;
  VnInitStrokeParams(aLineWidth, aStyle, aMiterLimit, &params);
  return StrokeJob(aWidth, aHeight, aPath, aFlipY, &params, aOffsetX, aOffsetY, aAntialiased).Plain();
}

VnBitmap* VnGetBlurredBitmapFromFillPath(int32_t aWidth, int32_t aHeight, VnPath* aPath,
                                         VnBool aFlipY, int32_t aOffsetX, int32_t aOffsetY,
                                         VnBool aAntialiased, int32_t aNonZeroWinding,
                                         int32_t aBlurRadius) {
  VnStackCheck();
  if (aWidth <= 0 || aHeight <= 0 || aPath == nullptr) return nullptr;
  return FillJob(aWidth, aHeight, aPath, aFlipY, aOffsetX, aOffsetY, aAntialiased, aNonZeroWinding)
      .Blurred(aBlurRadius, kErrorBlurFillSurface);
}

VnBitmap* VnGetBlurredBitmapFromStrokePath(int32_t aWidth, int32_t aHeight, VnPath* aPath,
                                           VnBool aFlipY, float aLineWidth, float aMiterLimit,
                                           int32_t aOffsetX, int32_t aOffsetY, uint32_t aStyle,
                                           VnBool aAntialiased, int32_t aBlurRadius) {
  VnStackCheck();
  if (aWidth <= 0 || aHeight <= 0 || aPath == nullptr || !(aLineWidth > 0.0f)) return nullptr;
  VnStrokeParams params;
  VnInitStrokeParams(aLineWidth, aStyle, aMiterLimit, &params);
  return StrokeJob(aWidth, aHeight, aPath, aFlipY, &params, aOffsetX, aOffsetY, aAntialiased)
      .Blurred(aBlurRadius, kErrorBlurStrokeSurface);
}

VnBitmap* GetBlurredBitmapFromAlpha8Memory(const VnSurfaceMemory* aMemory, int32_t aWidth,
                                           int32_t aHeight, int32_t aRadius) {
  VnSurface* surface = nullptr;
  VnSurfaceLock lock;
  VnBitmap* bitmap = CreateAlpha8Bitmap(aWidth, aHeight, kErrorBlurResultLock, &surface, &lock);
  if (bitmap == nullptr) return nullptr;
  /* Each pass blurs along the rows and writes them down the columns of its
     destination: shape -> transposed scratch -> bitmap. Outside the shape's
     memory counts as transparent (the divisor is always the full window). */
  VnAlpha8Surface* transposed = VnCreateAlpha8Surface(aHeight, aWidth);
  if (transposed == nullptr) {
    VnUnlockSurface(surface, &lock);
    VnFreeBitmap(bitmap);
    VnError(kErrorBlurTransposed);
    return nullptr;
  }
  VnSurfaceMemory scratch;
  VnGetAlpha8SurfaceMemory(transposed, 0, 0, 0, 1, &scratch);
  VnSurfaceMemory source = *aMemory;
  VnEmulateBlurFilter(&scratch, &source, 0, 0, 0, 0, aHeight, aWidth, 0, aWidth, aRadius,
                      aWidth + aRadius, aRadius, 255, 0, VnAlpha8FilterAlpha8Blur);
  VnEmulateBlurFilter(&lock.Memory, &scratch, 0, 0, 0, 0, aWidth, aHeight, 0, aHeight, aRadius,
                      aHeight + aRadius, aRadius, 255, 0, VnAlpha8FilterAlpha8Blur);
  VnDestroyAlpha8Surface(transposed);
  VnUnlockSurface(surface, &lock);
  return bitmap;
}
