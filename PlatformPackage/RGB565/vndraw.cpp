/*
 * Graphics engine: the basic drawing operations.
 *
 * Fill, border, line, copy, tile, warp and filter. None of them touches
 * pixels: each checks its bitmaps, clips the area, packs its colours and
 * records one task (sometimes two) on the issue of the destination surface,
 * which is executed when the issue is flushed.
 */
#include <string.h>

#include "vnerrors.h"
#include "vngfx.h"
#include "vngfx_internal.h"
#include "vndraw_internal.h"
#include "vnminmax.h"
#include "vncolorformat.h"

using namespace vndraw;

/*******************************************************************************
 * Shared by the drawing operations
 ******************************************************************************/

namespace vndraw {

int32_t VnMapDrawDestination(VnBitmap* aBitmap, int32_t aFrameNo, int32_t aInvalidError,
                           int32_t aTaggedError, DrawDestination* aDest) {
  VnBitmapFrame* frame = MapBitmapFrame(aBitmap, aFrameNo);
  VnSurface* surface = frame ? frame->Surface : nullptr;
  if (surface == nullptr ||
      (surface->Format != VnSurfaceFormatNative && surface->Format != VnSurfaceFormatFrameBuffer)) {
    VnErrorPD(aInvalidError, aBitmap, aFrameNo);
    return 0;
  }
  if (surface->Tag1 != 0 || surface->Tag2 != 0) {
    VnErrorPD(aTaggedError, aBitmap, aFrameNo);
    return 0;
  }
  aDest->Bitmap = aBitmap;
  aDest->FrameNo = aFrameNo;
  aDest->Frame = frame;
  aDest->Surface = surface;
  aDest->Bounds = VnRect{0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y};
  return 1;
}

VnBitmapFrame* VnMapDrawSource(VnBitmap* aBitmap, int32_t aFrameNo) {
  VnBitmapFrame* frame = MapBitmapFrame(aBitmap, aFrameNo);
  if (frame == nullptr || frame->Surface == nullptr ||
      frame->Surface->Format == VnSurfaceFormatFrameBuffer)
    return nullptr;
  return frame;
}

namespace {

/* One axis of VnToTaskRect: the range moved by the origin and cut to the
   limit; the distance the start moved. */
void ToTaskRange(int32_t aStart, int32_t aEnd, int32_t aOrigin, int16_t* aOutStart, int16_t* aOutEnd,
                 int32_t* aShift) {
  int64_t start = (int64_t)aStart + aOrigin;
  int64_t end = (int64_t)aEnd + aOrigin;
  int64_t shift = 0;
  if (start < -kDrawRectLimit) shift = -kDrawRectLimit - start;
  if (start > kDrawRectLimit) shift = kDrawRectLimit - start;
  start += shift;
  if (end < -kDrawRectLimit) end = -kDrawRectLimit;
  if (end > kDrawRectLimit) end = kDrawRectLimit;
  *aOutStart = (int16_t)start;
  *aOutEnd = (int16_t)end;
  if (aShift) *aShift = (int32_t)(shift < INT32_MIN ? INT32_MIN : shift > INT32_MAX ? INT32_MAX : shift);
}

}  // namespace

VnTaskRect VnToTaskRect(VnRect aRect, int32_t aOriginX, int32_t aOriginY, int32_t* aShiftX,
                      int32_t* aShiftY) {
  VnTaskRect r;
  ToTaskRange(aRect.X1, aRect.X2, aOriginX, &r.X1, &r.X2, aShiftX);
  ToTaskRange(aRect.Y1, aRect.Y2, aOriginY, &r.Y1, &r.Y2, aShiftY);
  return r;
}

uint16_t VnCornerColorBits(const uint32_t aPacked[4]) {
  const uint32_t tl = aPacked[VN_CORNER_TL], tr = aPacked[VN_CORNER_TR];
  const uint32_t br = aPacked[VN_CORNER_BR], bl = aPacked[VN_CORNER_BL];
  if (tl == tr && tr == br && br == bl) return VN_TASK_SOLID;
  if ((tl == tr && br == bl) || (tl == bl && tr == br)) return VN_TASK_SOLID | VN_TASK_GRADIENT;
  return VN_TASK_GRADIENT;
}

uint16_t VnCopyColorBits(const uint32_t aPacked[4], int32_t aSourceFormat) {
  uint16_t bits = VnCornerColorBits(aPacked);
  if (bits == VN_TASK_SOLID && (aPacked[0] >> 24) == 255 && aSourceFormat != VnSurfaceFormatAlpha8)
    return 0;
  return bits;
}

void VnSetDrawTaskArea(const DrawDestination* aDest, VnTask* aTask, VnRect aArea) {
  aTask->X1 = ToTaskCoordinate((int64_t)aArea.X1 + aDest->Frame->OriginX);
  aTask->Y1 = ToTaskCoordinate((int64_t)aArea.Y1 + aDest->Frame->OriginY);
  aTask->X2 = ToTaskCoordinate((int64_t)aArea.X2 + aDest->Frame->OriginX);
  aTask->Y2 = ToTaskCoordinate((int64_t)aArea.Y2 + aDest->Frame->OriginY);
}

VnTask* VnBeginDrawTask(const DrawDestination* aDest, int32_t aNoIssueError, int32_t aKind,
                      uint16_t aFlags, VnRect aArea, int32_t aDataSize, void** aData) {
  VnSurface* surface = aDest->Surface;
  for (int32_t attempt = 0; attempt < 2; attempt++) {
    VnIssue* issue = VnInitIssue(surface, nullptr);
    if (issue == nullptr) break;
    void* data = VnAllocTaskData(issue, aDataSize);
    VnTask* task = data ? VnAllocTask(issue, nullptr) : nullptr;
    if (task) {
      task->Kind = (int16_t)aKind;
      task->Flags = aFlags;
      VnSetDrawTaskArea(aDest, task, aArea);
      task->Data = data;
      *aData = data;
      return task;
    }
    /* The buffer is full: give the data back, execute what it holds and
       try once more with an empty one. */
    if (data) VnFreeTaskData(issue, data);
    VnFlushTasks(surface);
  }
  VnErrorPD(aNoIssueError, aDest->Bitmap, 0);
  return nullptr;
}

}  // namespace vndraw

namespace {

/* The frame's rectangle in its surface. */
VnTaskRect FrameTaskRect(const VnBitmap* aBitmap, const VnBitmapFrame* aFrame) {
  return VnToTaskRect(VnRect{0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y}, aFrame->OriginX,
                    aFrame->OriginY, nullptr, nullptr);
}

using vngfx::Max;
using vngfx::Min;

/* A 64-bit value limited to the 32-bit range. */
int32_t Saturate32(int64_t aValue) {
  return (int32_t)(aValue < INT32_MIN ? INT32_MIN : aValue > INT32_MAX ? INT32_MAX : aValue);
}

/* x = a - b + c without overflow (saturating). */
int32_t Offset32(int32_t aA, int32_t aB, int32_t aC) { return Saturate32((int64_t)aA - aB + aC); }

/* VnBeginDrawTask with a data record of the given type; null after
   reporting. */
template <class TaskData>
TaskData* BeginDrawRecord(const DrawDestination* aDest, int32_t aNoIssueError, int32_t aKind,
                          uint16_t aFlags, VnRect aArea) {
  void* raw;
  if (VnBeginDrawTask(aDest, aNoIssueError, aKind, aFlags, aArea, (int32_t)sizeof(TaskData), &raw) ==
      nullptr)
    return nullptr;
  return static_cast<TaskData*>(raw);
}

/* The common start of copy, tile, warp and filter: maps and checks the
   destination (aInvalidError, aTaggedError) and maps the source frame (else
   aSourceError with the source bitmap and frame number). The source frame,
   or null after reporting; the caller holds its surface right away. */
VnBitmapFrame* MapCopyOperands(VnBitmap* aDst, int32_t aDstFrameNo, int32_t aInvalidError,
                               int32_t aTaggedError, VnBitmap* aSrc, int32_t aSrcFrameNo,
                               int32_t aSourceError, DrawDestination* aDest) {
  if (!VnMapDrawDestination(aDst, aDstFrameNo, aInvalidError, aTaggedError, aDest)) return nullptr;
  VnBitmapFrame* frame = VnMapDrawSource(aSrc, aSrcFrameNo);
  if (frame == nullptr) VnErrorPD(aSourceError, aSrc, aSrcFrameNo);
  return frame;
}

/* The colours of a copying operation (copy, tile, warp) and its blend bit. */
struct CopyColors {
  uint32_t Packed[4];
  bool Opaque;                          /* every colour fully opaque */
  uint16_t Blend;                       /* VN_TASK_BLEND or 0 */
};

/* Packs the colours; opaque colours over an RGB565 source need no blending.
   false when blending fully transparent colours leaves nothing to draw. */
bool PackCopyColors(VnColor aColor1, VnColor aColor2, VnColor aColor3, VnColor aColor4,
                    VnBool aBlend, int32_t aSourceFormat, CopyColors* aColors) {
  PackCornerColors(aColor1, aColor2, aColor3, aColor4, aColors->Packed);
  aColors->Opaque = AllCornerAlphas(aColors->Packed, 255);
  aColors->Blend = aBlend ? VN_TASK_BLEND : 0;
  if (aSourceFormat == VnSurfaceFormatRGB565 && aColors->Opaque) aColors->Blend = 0;
  return !(aColors->Blend && AllCornerAlphas(aColors->Packed, 0));
}

/* Completes a copying task's record with the source, whose reference the
   task now holds, and the colours, and closes the destination's issue. */
template <class TaskData>
void EndCopyTask(const DrawDestination* aDest, TaskData* aData, VnSurface* aSource,
                 DrawSourceHold* aSourceHold, const uint32_t aColors[4]) {
  aData->Source = aSource;
  for (int i = 0; i < 4; i++) aData->Colors[i] = aColors[i];
  aSourceHold->Keep();
  VnDoneIssue(aDest->Surface);
}

/* Fill of an already checked destination; 0 when no issue could be had. */
int32_t RecordFill(const DrawDestination* aDest, VnRect aClip, VnRect aRect, const uint32_t aColors[4],
                   VnBool aBlend) {
  VnRect area = ClipDrawArea(aDest, aRect, aClip);
  if (IsDrawRectEmpty(area)) return 1;
  uint16_t blend = aBlend ? VN_TASK_BLEND : 0;
  if (blend) {
    if (AllCornerAlphas(aColors, 0)) return 1;
    if (AllCornerAlphas(aColors, 255)) blend = 0;
  }
  const uint16_t flags = (uint16_t)(VN_TASK_COVERS | VnCornerColorBits(aColors) | blend);
  VnFillTaskData* data = BeginDrawRecord<VnFillTaskData>(aDest, kErrorFillNoIssue, VN_TASK_FILL, flags, area);
  if (data == nullptr) return 0;
  data->Rect = VnToTaskRect(aRect, aDest->Frame->OriginX, aDest->Frame->OriginY, nullptr, nullptr);
  for (int i = 0; i < 4; i++) data->Colors[i] = aColors[i];
  VnDoneIssue(aDest->Surface);
  return 1;
}

}  // namespace

/*******************************************************************************
 * Rectangles, borders and lines
 ******************************************************************************/

void VnFillRectangle(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect, VnColor aColor1,
                     VnColor aColor2, VnColor aColor3, VnColor aColor4, VnBool aBlend) {
  DrawDestination dest;
  if (!VnMapDrawDestination(aDst, aFrameNo, kErrorFillDestination, kErrorFillResourceDestination, &dest)) return;
  uint32_t colors[4];
  PackCornerColors(aColor1, aColor2, aColor3, aColor4, colors);
  RecordFill(&dest, aClip, aRect, colors, aBlend);
}

void VnDrawBorder(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect, int32_t aEdgeWidth,
                  VnColor aColor1, VnColor aColor2, VnColor aColor3, VnColor aColor4,
                  VnBool aBlend) {
  DrawDestination dest;
  if (!VnMapDrawDestination(aDst, aFrameNo, kErrorFillDestination, kErrorFillResourceDestination, &dest)) return;
  if (aEdgeWidth <= 0) return;
  uint32_t colors[4];
  PackCornerColors(aColor1, aColor2, aColor3, aColor4, colors);
  const int64_t w = aEdgeWidth;
  const int64_t width = (int64_t)aRect.X2 - aRect.X1, height = (int64_t)aRect.Y2 - aRect.Y1;
  if (!(2 * w < width && 2 * w < height)) {
    RecordFill(&dest, aClip, aRect, colors, aBlend);
    return;
  }
  /* Here x1 + w < x2 - w and y1 + w < y2 - w: no overflow. Every edge is a
     fill of the whole rectangle, so the gradient spans the whole border. */
  const int32_t x1 = aRect.X1, y1 = aRect.Y1, x2 = aRect.X2, y2 = aRect.Y2, e = aEdgeWidth;
  const VnRect edges[4] = {
      {x1, y1, x2, y1 + e},          /* top    */
      {x1, y2 - e, x2, y2},          /* bottom */
      {x1, y1 + e, x1 + e, y2 - e},  /* left   */
      {x2 - e, y1 + e, x2, y2 - e},  /* right  */
  };
  for (const VnRect& edge : edges)
    if (!RecordFill(&dest, IntersectDrawRect(aClip, edge), aRect, colors, aBlend)) return;
}

void VnDrawLine(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnPoint aPoint1, VnPoint aPoint2,
                VnColor aColor1, VnColor aColor2, VnBool aBlend) {
  DrawDestination dest;
  if (!VnMapDrawDestination(aDst, aFrameNo, kErrorLineDestination, kErrorLineResourceDestination, &dest)) return;

  /* The end point is excluded: along the major axis it steps one pixel back
     towards the start. */
  const int64_t dx = (int64_t)aPoint2.X - aPoint1.X, dy = (int64_t)aPoint2.Y - aPoint1.Y;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  int64_t ex = aPoint2.X, ey = aPoint2.Y;
  if (ady < adx)
    ex -= dx > 0 ? 1 : -1;
  else if (dy != 0)
    ey -= dy > 0 ? 1 : -1;
  VnRect box;
  box.X1 = Saturate32(aPoint1.X < ex ? aPoint1.X : ex);
  box.Y1 = Saturate32(aPoint1.Y < ey ? aPoint1.Y : ey);
  box.X2 = Saturate32((aPoint1.X > ex ? aPoint1.X : ex) + 1);
  box.Y2 = Saturate32((aPoint1.Y > ey ? aPoint1.Y : ey) + 1);
  VnRect area = ClipDrawArea(&dest, box, aClip);
  if (IsDrawRectEmpty(area)) return;

  const uint32_t color1 = PackDrawColor(aColor1), color2 = PackDrawColor(aColor2);
  uint16_t blend = aBlend ? VN_TASK_BLEND : 0;
  if (blend) {
    if ((color1 >> 24) == 0 && (color2 >> 24) == 0) return;
    if ((color1 >> 24) == 255 && (color2 >> 24) == 255) blend = 0;
  }
  const uint16_t flags = (uint16_t)((color1 == color2 ? VN_TASK_SOLID : VN_TASK_GRADIENT) | blend);
  VnLineTaskData* data = BeginDrawRecord<VnLineTaskData>(&dest, kErrorLineNoIssue, VN_TASK_LINE, flags, area);
  if (data == nullptr) return;
  const int32_t ox = dest.Frame->OriginX, oy = dest.Frame->OriginY;
  data->X1 = Saturate32((int64_t)aPoint1.X + ox);
  data->Y1 = Saturate32((int64_t)aPoint1.Y + oy);
  data->X2 = Saturate32((int64_t)aPoint2.X + ox);
  data->Y2 = Saturate32((int64_t)aPoint2.Y + oy);
  data->Color1 = color1;
  data->Color2 = color2;
  VnDoneIssue(dest.Surface);
}

/*******************************************************************************
 * Copy and tile
 ******************************************************************************/

void VnCopyBitmap(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, int32_t aSrcFrameNo,
                  VnRect aClip, VnRect aRect, VnPoint aSrcPos, VnColor aColor1, VnColor aColor2,
                  VnColor aColor3, VnColor aColor4, VnBool aBlend) {
  DrawDestination dest;
  VnBitmapFrame* srcFrame =
      MapCopyOperands(aDst, aDstFrameNo, kErrorCopyDestination, kErrorCopyResourceDestination, aSrc, aSrcFrameNo, kErrorCopySource, &dest);
  if (srcFrame == nullptr) return;
  VnSurface* source = srcFrame->Surface;
  DrawSourceHold sourceHold(source);
  VnFlushTasks(source);

  /* The area, further limited to the part the source frame covers. */
  VnRect area = ClipDrawArea(&dest, aRect, aClip);
  area.X1 = Max(area.X1, Offset32(aRect.X1, Min(aSrcPos.X, 0), 0));
  area.Y1 = Max(area.Y1, Offset32(aRect.Y1, Min(aSrcPos.Y, 0), 0));
  area.X2 = Min(area.X2, Offset32(aRect.X1, aSrcPos.X, aSrc->FrameSize.X));
  area.Y2 = Min(area.Y2, Offset32(aRect.Y1, aSrcPos.Y, aSrc->FrameSize.Y));
  if (IsDrawRectEmpty(area)) return;

  CopyColors colors;
  if (!PackCopyColors(aColor1, aColor2, aColor3, aColor4, aBlend, source->Format, &colors)) return;
  const bool opaque = colors.Opaque;
  uint16_t blend = colors.Blend;

  /* Over the source's opaque part the result does not depend on the
     destination: inside it blending is dropped; a large enough part gets a
     second, overwriting task, so that elimination drops the blended pixels
     under it. */
  VnRect interior = {0, 0, 0, 0};
  if (blend && opaque) {
    const VnRect o = srcFrame->OpaqueRect;
    const VnRect mapped = {Offset32(aRect.X1, aSrcPos.X, o.X1), Offset32(aRect.Y1, aSrcPos.Y, o.Y1),
                           Offset32(aRect.X1, aSrcPos.X, o.X2), Offset32(aRect.Y1, aSrcPos.Y, o.Y2)};
    if (!IsDrawRectEmpty(mapped) && IsDrawRectInside(area, mapped)) {
      blend = 0;
    } else {
      interior = IntersectDrawRect(area, mapped);
      if ((int64_t)interior.X2 - interior.X1 <= 15 || (int64_t)interior.Y2 - interior.Y1 <= 15)
        interior = VnRect{0, 0, 0, 0};
    }
  }

  const uint16_t flags =
      (uint16_t)(VN_TASK_COVERS | VnCopyColorBits(colors.Packed, source->Format) | blend);
  VnCopyTaskData* data = BeginDrawRecord<VnCopyTaskData>(&dest, kErrorCopyNoIssue, VN_TASK_COPY, flags, area);
  if (data == nullptr) return;
  int32_t shiftX, shiftY;
  data->Rect = VnToTaskRect(aRect, dest.Frame->OriginX, dest.Frame->OriginY, &shiftX, &shiftY);
  data->SrcX = ToTaskCoordinate((int64_t)aSrcPos.X + srcFrame->OriginX + shiftX);
  data->SrcY = ToTaskCoordinate((int64_t)aSrcPos.Y + srcFrame->OriginY + shiftY);

  if (!IsDrawRectEmpty(interior)) {
    /* The second task shares the record (and its one source reference). A
       full buffer simply leaves it out. */
    VnTask* inner = VnAllocTask(dest.Surface->Issue, nullptr);
    if (inner) {
      inner->Kind = VN_TASK_COPY;
      inner->Flags = (uint16_t)((flags & ~VN_TASK_BLEND) | VN_TASK_OPAQUE_PART);
      VnSetDrawTaskArea(&dest, inner, interior);
      inner->Data = data;
    }
  }
  EndCopyTask(&dest, data, source, &sourceHold, colors.Packed);
}

void VnTileBitmap(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, int32_t aSrcFrameNo,
                  VnRect aClip, VnRect aRect, VnRect aSrcRect, VnPoint aSrcPos, VnColor aColor1,
                  VnColor aColor2, VnColor aColor3, VnColor aColor4, VnBool aBlend) {
  DrawDestination dest;
  VnBitmapFrame* srcFrame =
      MapCopyOperands(aDst, aDstFrameNo, kErrorTileDestination, kErrorTileResourceDestination, aSrc, aSrcFrameNo, kErrorTileSource, &dest);
  if (srcFrame == nullptr) return;
  VnSurface* source = srcFrame->Surface;
  DrawSourceHold sourceHold(source);
  VnFlushTasks(source);

  VnRect area = ClipDrawArea(&dest, aRect, aClip);
  VnRect tile = IntersectDrawRect(aSrcRect, VnRect{0, 0, aSrc->FrameSize.X, aSrc->FrameSize.Y});
  if (IsDrawRectEmpty(area) || IsDrawRectEmpty(tile)) return;

  CopyColors colors;
  if (!PackCopyColors(aColor1, aColor2, aColor3, aColor4, aBlend, source->Format, &colors)) return;
  const bool opaque = colors.Opaque;
  uint16_t blend = colors.Blend;
  if (blend && opaque && IsDrawRectInside(tile, srcFrame->OpaqueRect)) blend = 0;

  const uint16_t flags = (uint16_t)(VN_TASK_COVERS | VnCopyColorBits(colors.Packed, source->Format) | blend);
  const int64_t tileW = (int64_t)tile.X2 - tile.X1, tileH = (int64_t)tile.Y2 - tile.Y1;
  VnTileTaskData* data = BeginDrawRecord<VnTileTaskData>(&dest, kErrorTileNoIssue, VN_TASK_TILE, flags, area);
  if (data == nullptr) return;
  int32_t shiftX, shiftY;
  data->Rect = VnToTaskRect(aRect, dest.Frame->OriginX, dest.Frame->OriginY, &shiftX, &shiftY);
  data->Tile = VnToTaskRect(tile, srcFrame->OriginX, srcFrame->OriginY, nullptr, nullptr);

  /* Where in the tile the rectangle's top-left falls: the origin modulo the
     tile size (the remainder truncating toward zero), plus the size for a
     negative origin, so that a negative multiple of the size gives the
     size. A rectangle cut in the record moves its corner by the shift. */
  const int64_t originX = (int64_t)aSrcPos.X + shiftX, originY = (int64_t)aSrcPos.Y + shiftY;
  data->OffsetX = (int16_t)(originX % tileW + (originX < 0 ? tileW : 0));
  data->OffsetY = (int16_t)(originY % tileH + (originY < 0 ? tileH : 0));
  EndCopyTask(&dest, data, source, &sourceHold, colors.Packed);
}

/*******************************************************************************
 * Warp
 ******************************************************************************/

void VnWarpBitmap(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, int32_t aSrcFrameNo,
                  float aX1, float aY1, float aW1, float aX2, float aY2, float aW2, float aX3,
                  float aY3, float aW3, float aX4, float aY4, float aW4, VnRect aClip,
                  VnRect aSrcRect, VnColor aColor1, VnColor aColor2, VnColor aColor3,
                  VnColor aColor4, VnBool aBlend, VnBool aFilter) {
  DrawDestination dest;
  VnBitmapFrame* srcFrame =
      MapCopyOperands(aDst, aDstFrameNo, kErrorWarpDestination, kErrorWarpResourceDestination, aSrc, aSrcFrameNo, kErrorWarpSource, &dest);
  if (srcFrame == nullptr) return;
  VnSurface* source = srcFrame->Surface;
  DrawSourceHold sourceHold(source);
  const float xs[4] = {aX1, aX2, aX3, aX4}, ys[4] = {aY1, aY2, aY3, aY4};
  float ws[4] = {aW1, aW2, aW3, aW4};

  /* Bounds in 1/16 pixel: no more than 4096 pixels in either direction. */
  float minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
  for (int i = 1; i < 4; i++) {
    if (xs[i] < minX) minX = xs[i];
    if (xs[i] > maxX) maxX = xs[i];
    if (ys[i] < minY) minY = ys[i];
    if (ys[i] > maxY) maxY = ys[i];
  }
  const int32_t minX16 = VnFloatToInt32(minX * 16.0f), maxX16 = VnFloatToInt32(maxX * 16.0f);
  const int32_t minY16 = VnFloatToInt32(minY * 16.0f), maxY16 = VnFloatToInt32(maxY * 16.0f);
  if ((int64_t)maxX16 - minX16 > 65536 || (int64_t)maxY16 - minY16 > 65536) {
    VnError(kErrorWarpTooLarge);
    return;
  }

  VnFlushTasks(source);
  VnRect box = {VnFloatToInt32(minX * 16.0f + 8.0f) >> 4, VnFloatToInt32(minY * 16.0f + 8.0f) >> 4,
                VnFloatToInt32(maxX * 16.0f + 9.0f) >> 4, VnFloatToInt32(maxY * 16.0f + 9.0f) >> 4};
  VnRect area = ClipDrawArea(&dest, box, aClip);
  VnRect srcRect = IntersectDrawRect(aSrcRect, VnRect{0, 0, aSrc->FrameSize.X, aSrc->FrameSize.Y});
  if (IsDrawRectEmpty(area) || IsDrawRectEmpty(srcRect)) return;

  CopyColors colors;
  if (!PackCopyColors(aColor1, aColor2, aColor3, aColor4, aBlend, source->Format, &colors)) return;
  const bool opaque = colors.Opaque;
  uint16_t blend = colors.Blend;

  /* Weights: all non-positive ones are taken negated; then none may be
     negative. */
  if (ws[0] <= 0.0f && ws[1] <= 0.0f && ws[2] <= 0.0f && ws[3] <= 0.0f)
    for (float& w : ws) w = -w;
  for (float w : ws)
    if (w < 0.0f) {
      VnError(kErrorWarpNegativeWeight);
      return;
    }

  int32_t kind;
  float stored[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (ws[0] != ws[1] || ws[1] != ws[2] || ws[2] != ws[3]) {
    float minW = ws[0];
    for (float w : ws) {
      if (w == 0.0f) {
        VnError(kErrorWarpZeroWeight);
        return;
      }
      if (w < minW) minW = w;
    }
    for (int i = 0; i < 4; i++) stored[i] = minW / ws[i];
    kind = VN_TASK_WARP_PERSPECTIVE;
  } else {
    const bool axisParallel = xs[0] == xs[3] && xs[1] == xs[2] && ys[0] == ys[1] && ys[2] == ys[3] &&
                              xs[0] < xs[1] && ys[0] < ys[3];
    const bool wholePixels = ((minX16 | maxX16 | minY16 | maxY16) & 0x0F) == 0;
    kind = axisParallel && wholePixels ? VN_TASK_WARP_SCALE : VN_TASK_WARP_AFFINE;
  }

  /* Over the source's opaque part blending is dropped; bilinear filtering
     reads one pixel around the source rectangle, so it must lie strictly
     inside then. */
  uint16_t flags = aFilter ? VN_TASK_FILTER_BIT : 0;
  if (blend && opaque) {
    const VnRect o = srcFrame->OpaqueRect;
    if (aFilter) {
      if (srcRect.X1 > o.X1 && srcRect.Y1 > o.Y1 && srcRect.X2 < o.X2 && srcRect.Y2 < o.Y2) blend = 0;
    } else if (IsDrawRectInside(srcRect, o)) {
      blend = 0;
    }
  }
  uint16_t bits = VnCopyColorBits(colors.Packed, source->Format);
  if (kind == VN_TASK_WARP_SCALE)
    flags |= VN_TASK_COVERS;
  else if (bits == (VN_TASK_SOLID | VN_TASK_GRADIENT))
    bits = VN_TASK_GRADIENT;
  flags = (uint16_t)(flags | bits | blend);

  void* raw;
  const VnTask* task =
      VnBeginDrawTask(&dest, kErrorWarpNoIssue, kind, flags, area, (int32_t)sizeof(VnWarpTaskData), &raw);
  if (task == nullptr) return;
  VnWarpTaskData* data = static_cast<VnWarpTaskData*>(raw);
  for (int i = 0; i < 4; i++) {
    data->Corners[i].X = xs[i] + (float)dest.Frame->OriginX;
    data->Corners[i].Y = ys[i] + (float)dest.Frame->OriginY;
    data->Corners[i].W = stored[i];
  }
  data->SrcRect = VnToTaskRect(srcRect, srcFrame->OriginX, srcFrame->OriginY, nullptr, nullptr);
  /* The area as recorded, which elimination may later cut the task's own
     down from. */
  data->Area = VnTaskRect{task->X1, task->Y1, task->X2, task->Y2};
  EndCopyTask(&dest, data, source, &sourceHold, colors.Packed);
}

/*******************************************************************************
 * Filter
 ******************************************************************************/

int32_t VnAdjustFilterBlurRadius(int32_t aRadius) {
  return aRadius < 0 ? 0 : aRadius > 64 ? 64 : aRadius;
}

namespace {

/* The tint mode from the clamped factor, the source format f and the mode's
   low two bits u; the tint colour becomes white where the mode says so. */
int32_t FilterTintMode(float aFactor, int32_t aFormat, int32_t aMode, VnColor* aTintColor) {
  const int32_t f = aFormat, u = aMode & 3;
  const VnColor white = {255, 255, 255, 255};
  if (aFactor > 0.0f) {
    if (u == 1) {
      *aTintColor = white;
      return f == VnSurfaceFormatAlpha8 || f == VnSurfaceFormatRGB565 ? f : VN_TINT_BY_LUMINANCE;
    }
    if (f == VnSurfaceFormatRGB565) return u == 0 || u == 3 ? u : 0;
    if (f != VnSurfaceFormatAlpha8) return u;
    if (u == 0) *aTintColor = white;
    return VN_TINT_BY_OPACITY;
  }
  if (f == VnSurfaceFormatAlpha8) {
    *aTintColor = white;
    return VN_TINT_BY_OPACITY;
  }
  return 0;
}

/* Copies the source as it is into the four parts of aRect around the
   mask's rectangle (within the clip). */
void CopyAroundMask(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, VnRect aClip, VnRect aRect,
                    VnPoint aSrcPos, VnRect aMaskRect, VnColor aCopyColor, VnBool aBlend) {
  const VnRect parts[4] = {
      {aRect.X1, aRect.Y1, aRect.X2, aMaskRect.Y1},          /* above */
      {aRect.X1, aMaskRect.Y2, aRect.X2, aRect.Y2},          /* below */
      {aRect.X1, aMaskRect.Y1, aMaskRect.X1, aMaskRect.Y2},  /* left  */
      {aMaskRect.X2, aMaskRect.Y1, aRect.X2, aMaskRect.Y2},  /* right */
  };
  for (const VnRect& part : parts) {
    VnRect partClip = IntersectDrawRect(aClip, part);
    if (IsDrawRectEmpty(partClip)) continue;
    VnCopyBitmap(aDst, aSrc, aDstFrameNo, 0, partClip, aRect, aSrcPos, aCopyColor, aCopyColor,
                 aCopyColor, aCopyColor, aBlend);
  }
}

/* The filter record's rectangle and the frames and positions of source and
   mask, in surface coordinates. */
void PlaceFilterOperands(VnFilterTaskData* aData, const DrawDestination& aDest, VnRect aRect,
                         VnBitmap* aSrc, VnBitmapFrame* aSrcFrame, VnPoint aSrcPos, VnBitmap* aMask,
                         VnBitmapFrame* aMaskFrame, VnPoint aMaskPos) {
  int32_t shiftX, shiftY;
  aData->Rect = VnToTaskRect(aRect, aDest.Frame->OriginX, aDest.Frame->OriginY, &shiftX, &shiftY);
  aData->SrcFrame = FrameTaskRect(aSrc, aSrcFrame);
  aData->SrcX = ToTaskCoordinate((int64_t)aSrcPos.X + aSrcFrame->OriginX + shiftX);
  aData->SrcY = ToTaskCoordinate((int64_t)aSrcPos.Y + aSrcFrame->OriginY + shiftY);
  if (aMask) {
    aData->MaskFrame = FrameTaskRect(aMask, aMaskFrame);
    aData->MaskX = ToTaskCoordinate((int64_t)aMaskPos.X + aMaskFrame->OriginX + shiftX);
    aData->MaskY = ToTaskCoordinate((int64_t)aMaskPos.Y + aMaskFrame->OriginY + shiftY);
  } else {
    aData->MaskFrame = VnTaskRect{0, 0, 0, 0};
    aData->MaskX = 0;
    aData->MaskY = 0;
  }
}

}  // namespace

void VnFilterBitmap(VnBitmap* aDst, VnBitmap* aSrc, VnBitmap* aMask, int32_t aDstFrameNo,
                    float aTintFactor, VnRect aClip, VnRect aRect, VnPoint aSrcPos,
                    VnPoint aMaskPos, VnBool aOutsideMask, VnBool aMaskFirst, int32_t aBlurRadius,
                    VnBool aBounded, int32_t aTintMode, VnColor aTintColor, int32_t aOpacity,
                    VnBool aBlend) {
  DrawDestination dest;
  VnBitmapFrame* srcFrame = MapCopyOperands(aDst, aDstFrameNo, kErrorFilterDestination, kErrorFilterResourceDestination, aSrc, 0, kErrorFilterSource, &dest);
  if (srcFrame == nullptr) return;
  if (aSrc->NoOfFrames > 1) {
    VnErrorPD(kErrorFilterSource, aSrc, 0);
    return;
  }
  VnSurface* source = srcFrame->Surface;
  /* Held from here on: mapping the mask may create a surface, which cleans
     the cache. */
  DrawSourceHold sourceHold(source);
  VnBitmapFrame* maskFrame = nullptr;
  VnSurface* mask = nullptr;
  if (aMask) {
    maskFrame = MapBitmapFrame(aMask, 0);
    if (maskFrame == nullptr || maskFrame->Surface == nullptr ||
        maskFrame->Surface->Format != VnSurfaceFormatAlpha8 || aMask->NoOfFrames > 1) {
      VnErrorPD(kErrorFilterMask, aMask, 0);
      return;
    }
    mask = maskFrame->Surface;
  }

  /* Factor, flags and the tint mode. */
  float factor = aTintFactor != aTintFactor ? 0.0f : aTintFactor;
  factor = factor < 0.0f ? 0.0f : factor > 1.0f ? 1.0f : factor;
  const int32_t outside = mask ? (aOutsideMask & 1) : 0;
  const int32_t maskFirst = aMaskFirst && aBlurRadius > 0 ? 1 : 0;
  VnColor tintColor = aTintColor;
  const int32_t m = FilterTintMode(factor, source->Format, aTintMode, &tintColor);
  const uint32_t tint = PackDrawColor(tintColor);

  /* Pending drawing into the source is completed first (the mask is held
     meanwhile). */
  DrawSourceHold maskHold(mask);
  VnFlushTasks(source);

  if (aBlend && (aOpacity <= 0 || (factor == 1.0f && (tint >> 24) == 0 && m != 0))) return;

  const int32_t r = VnAdjustFilterBlurRadius(aBlurRadius);
  const int32_t opacity = aOpacity < 0 ? 0 : aOpacity > 255 ? 255 : aOpacity;
  const VnColor copyColor = {255, 255, 255, (uint8_t)opacity};

  /* A plain copy needs no filter task. */
  if (r == 0 && mask == nullptr && (m == 0 || factor == 0.0f)) {
    VnCopyBitmap(aDst, aSrc, aDstFrameNo, 0, aClip, aRect, aSrcPos, copyColor, copyColor, copyColor,
                 copyColor, aBlend);
    return;
  }

  VnRect clip = aClip;
  VnRect maskRect = {0, 0, 0, 0};
  if (mask) {
    maskRect.X1 = Offset32(aRect.X1, aMaskPos.X, 0);
    maskRect.Y1 = Offset32(aRect.Y1, aMaskPos.Y, 0);
    maskRect.X2 = Offset32(maskRect.X1, 0, aMask->FrameSize.X);
    maskRect.Y2 = Offset32(maskRect.Y1, 0, aMask->FrameSize.Y);
    if (outside && m == 0 && r == 0) {
      /* Outside the mask's rectangle the source is copied as it is; the
         filter task only covers the mask's rectangle. */
      CopyAroundMask(aDst, aSrc, aDstFrameNo, aClip, aRect, aSrcPos, maskRect, copyColor, aBlend);
      clip = IntersectDrawRect(clip, maskRect);
    } else if (!outside) {
      VnRect limit = maskRect;
      if (maskFirst) {
        limit.X1 = Offset32(limit.X1, r, 0);
        limit.Y1 = Offset32(limit.Y1, r, 0);
        limit.X2 = Offset32(limit.X2, 0, r);
        limit.Y2 = Offset32(limit.Y2, 0, r);
      }
      clip = IntersectDrawRect(clip, limit);
    }
  }

  /* The area, within the source frame grown by the radius. */
  VnRect area = ClipDrawArea(&dest, aRect, clip);
  const int32_t srcX1 = Offset32(aRect.X1, aSrcPos.X, 0), srcY1 = Offset32(aRect.Y1, aSrcPos.Y, 0);
  const VnRect srcArea = {Offset32(srcX1, r, 0), Offset32(srcY1, r, 0),
                          Offset32(srcX1, -aSrc->FrameSize.X, r), Offset32(srcY1, -aSrc->FrameSize.Y, r)};
  area = IntersectDrawRect(area, srcArea);
  if (IsDrawRectEmpty(area)) return;

  /* The task sets every pixel of its area, unless its last pass is a
     native blur the driver does not have (no mask and no tint, or mask and
     tint before the blur). */
  const bool tinted = m == VN_TINT_BY_OPACITY || m == VN_TINT_BY_LUMINANCE;
  const bool nativeBlurLast = r > 0 && ((mask == nullptr && !tinted) || maskFirst);
  const uint16_t covers = nativeBlurLast && !VN_DRIVER_NATIVE_BLUR ? 0 : VN_TASK_COVERS;
  VnFilterTaskData* data = BeginDrawRecord<VnFilterTaskData>(
      &dest, kErrorFilterNoIssue, VN_TASK_FILTER, (uint16_t)(covers | (aBlend ? VN_TASK_BLEND : 0)), area);
  if (data == nullptr) return;
  PlaceFilterOperands(data, dest, aRect, aSrc, srcFrame, aSrcPos, aMask, maskFrame, aMaskPos);
  data->Source = source;
  data->Mask = mask;
  data->OutsideMask = (uint8_t)outside;
  data->MaskFirst = (uint8_t)maskFirst;
  data->BlurRadius = (int16_t)r;
  data->Bounded = (uint8_t)(r > 0 && aBounded ? 1 : 0);
  data->TintMode = (int16_t)m;
  data->TintFactor = factor;
  data->TintColor = tint;
  data->Opacity = (int16_t)opacity;
  /* The task holds one reference of each surface until it completes; the
     use counts go back to what they were. */
  sourceHold.Keep();
  maskHold.Keep();
  VnDoneIssue(dest.Surface);
}
