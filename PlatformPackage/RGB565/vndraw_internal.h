/*
 * Graphics engine: what the drawing operations share (internal).
 *
 * The common start of every drawing operation (mapping and checking the
 * destination frame), the clipping, the colour bits of the task flags and
 * the recording of one task on the destination's issue. Used by the basic
 * drawing operations and by the text, path and rounded-shape modules.
 */
#ifndef VNDRAW_INTERNAL_H
#define VNDRAW_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"

namespace vndraw {

/*******************************************************************************
 * Destination and sources
 ******************************************************************************/

/* The destination of a drawing operation, mapped and checked. */
struct DrawDestination {
  VnBitmap* Bitmap;
  int32_t FrameNo;
  VnBitmapFrame* Frame;
  VnSurface* Surface;
  VnRect Bounds;                        /* (0, 0, frame width, frame height) */
};

/* The common start: maps the destination frame (MapBitmapFrame, which makes
   the stack check) and checks that its surface is native or a frame buffer
   (else aInvalidError) and carries no cache tag (else aTaggedError; a
   resource bitmap's or a cached image's surface may be discarded and
   reloaded). The errors go out with the bitmap and the frame number. 1 with
   aDest filled, or 0 after reporting. */
int32_t VnMapDrawDestination(VnBitmap* aBitmap, int32_t aFrameNo, int32_t aInvalidError,
                           int32_t aTaggedError, DrawDestination* aDest);

/* A source frame: null when it cannot be mapped or lies in a frame buffer
   (the caller reports its own error). */
VnBitmapFrame* VnMapDrawSource(VnBitmap* aBitmap, int32_t aFrameNo);

/*******************************************************************************
 * Rectangles
 ******************************************************************************/

inline bool IsDrawRectEmpty(VnRect aRect) { return aRect.X1 >= aRect.X2 || aRect.Y1 >= aRect.Y2; }

/* The overlap of the two rectangles (empty when they do not overlap). */
inline VnRect IntersectDrawRect(VnRect aRect1, VnRect aRect2) {
  VnRect r;
  r.X1 = aRect1.X1 > aRect2.X1 ? aRect1.X1 : aRect2.X1;
  r.Y1 = aRect1.Y1 > aRect2.Y1 ? aRect1.Y1 : aRect2.Y1;
  r.X2 = aRect1.X2 < aRect2.X2 ? aRect1.X2 : aRect2.X2;
  r.Y2 = aRect1.Y2 < aRect2.Y2 ? aRect1.Y2 : aRect2.Y2;
  return r;
}

/* 1 when aInner lies within aOuter, bounds included (aInner not empty). */
inline bool IsDrawRectInside(VnRect aInner, VnRect aOuter) {
  return aInner.X1 >= aOuter.X1 && aInner.Y1 >= aOuter.Y1 && aInner.X2 <= aOuter.X2 &&
         aInner.Y2 <= aOuter.Y2;
}

/* The drawn area: the rectangle clipped to the clip rectangle and to the
   destination frame (frame coordinates). */
inline VnRect ClipDrawArea(const DrawDestination* aDest, VnRect aRect, VnRect aClip) {
  return IntersectDrawRect(IntersectDrawRect(aRect, aClip), aDest->Bounds);
}

/* Coordinates moved into a task record (int16): saturating, so that an
   out-of-range value never wraps around. */
inline int16_t ToTaskCoordinate(int64_t aValue) {
  if (aValue < INT16_MIN) return INT16_MIN;
  if (aValue > INT16_MAX) return INT16_MAX;
  return (int16_t)aValue;
}

/* Limit of an unclipped rectangle's coordinates in a task record. Every
   area lies within a surface (at most 2048 pixels), so a rectangle cut to
   +-kDrawRectLimit still contains it, and source positions relative to it
   still fit into int16. */
constexpr int32_t kDrawRectLimit = 0x3FFF;

/* The unclipped rectangle moved by the origin into a task record. Beyond
   +-kDrawRectLimit the rectangle is cut; *aShiftX and *aShiftY (when not
   null) receive how far its top-left corner moved, which the caller adds to
   positions kept relative to that corner (source, mask, tile offset). */
VnTaskRect VnToTaskRect(VnRect aRect, int32_t aOriginX, int32_t aOriginY, int32_t* aShiftX,
                      int32_t* aShiftY);

/*******************************************************************************
 * Colours
 ******************************************************************************/

/* The colour packed as VnPackColor does (premultiplied, red lowest). */
inline uint32_t PackDrawColor(VnColor aColor) {
  return VnPackColor(aColor.Red, aColor.Green, aColor.Blue, aColor.Alpha);
}

inline bool SameColor(VnColor aA, VnColor aB) {
  return aA.Red == aB.Red && aA.Green == aB.Green && aA.Blue == aB.Blue && aA.Alpha == aB.Alpha;
}

/* The four corner colours packed, in the order top-left, top-right,
   bottom-right, bottom-left. */
inline void PackCornerColors(VnColor aColor1, VnColor aColor2, VnColor aColor3, VnColor aColor4,
                             uint32_t aPacked[4]) {
  /* One colour, the usual case: packed once. */
  if (SameColor(aColor1, aColor2) && SameColor(aColor1, aColor3) && SameColor(aColor1, aColor4)) {
    aPacked[VN_CORNER_TL] = aPacked[VN_CORNER_TR] = aPacked[VN_CORNER_BR] = aPacked[VN_CORNER_BL] =
        PackDrawColor(aColor1);
    return;
  }
  aPacked[VN_CORNER_TL] = PackDrawColor(aColor1);
  aPacked[VN_CORNER_TR] = PackDrawColor(aColor2);
  aPacked[VN_CORNER_BR] = PackDrawColor(aColor3);
  aPacked[VN_CORNER_BL] = PackDrawColor(aColor4);
}

/* 1 when the alpha byte of every packed colour is aAlpha. */
inline bool AllCornerAlphas(const uint32_t aPacked[4], uint32_t aAlpha) {
  for (int i = 0; i < 4; i++)
    if ((aPacked[i] >> 24) != aAlpha) return false;
  return true;
}

/* The colour bits of the task flags: 0x02 for one colour, 0x06 for a
   gradient along one axis only, else 0x04. */
uint16_t VnCornerColorBits(const uint32_t aPacked[4]);

/* The colour bits of a copying task (copy, tile, warp): none for one opaque
   colour over a source that is not Alpha8 (the colours then act only
   through their alpha), else those of VnCornerColorBits. */
uint16_t VnCopyColorBits(const uint32_t aPacked[4], int32_t aSourceFormat);

/*******************************************************************************
 * Recording
 ******************************************************************************/

/* Opens the destination surface's issue and allocates a data record of
   aDataSize bytes and a new task at the head of its list, with the kind,
   the flags and the area (frame coordinates; the frame origin is added).
   A full buffer is flushed and the issue opened again once. Null after
   reporting aNoIssueError (the destination bitmap and 0) when no issue or
   no room can be had. The caller fills *aData and ends the operation with
   VnDoneIssue (destination surface). */
VnTask* VnBeginDrawTask(const DrawDestination* aDest, int32_t aNoIssueError, int32_t aKind,
                      uint16_t aFlags, VnRect aArea, int32_t aDataSize, void** aData);

/* Sets the task's area to aArea (frame coordinates) plus the frame origin. */
void VnSetDrawTaskArea(const DrawDestination* aDest, VnTask* aTask, VnRect aArea);

/* A source surface held for a task being recorded: its use and reference
   counts are raised before the issue is opened; Keep lowers the use count
   once the task holds its reference (released when the task completes),
   Drop lowers both when nothing was recorded. */
inline void HoldDrawSource(VnSurface* aSurface) {
  if (aSurface == nullptr) return;
  aSurface->UseCount++;
  aSurface->RefCount++;
}
inline void KeepDrawSource(VnSurface* aSurface) {
  if (aSurface) aSurface->UseCount--;
}
inline void DropDrawSource(VnSurface* aSurface) {
  if (aSurface == nullptr) return;
  aSurface->UseCount--;
  aSurface->RefCount--;
}

/* Holds a source surface from the moment it is mapped: flushing its pending
   drawing and opening the issue may clean the surface cache, which must not
   take a lazily loaded source away meanwhile. Unless Keep is called (the task
   holds its reference) the hold ends with the scope, dropping both counts. */
class DrawSourceHold {
 public:
  explicit DrawSourceHold(VnSurface* aSurface) : surface_(aSurface) { HoldDrawSource(aSurface); }
  ~DrawSourceHold() {
    if (!kept_) DropDrawSource(surface_);
  }
  DrawSourceHold(const DrawSourceHold&) = delete;
  DrawSourceHold& operator=(const DrawSourceHold&) = delete;
  void Keep() {
    KeepDrawSource(surface_);
    kept_ = true;
  }

 private:
  VnSurface* surface_;
  bool kept_ = false;
};

}  // namespace vndraw

#endif /* VNDRAW_INTERNAL_H */
