/*
 * Graphics engine: the basic drawing operations (source vndraw.cpp).
 *
 * The drawing operations only record tasks on the issue of the destination
 * surface; the pixels change when the issue is flushed and executed.
 */
#ifndef VNGFX_DRAW_H
#define VNGFX_DRAW_H

#include <stdint.h>

#include "vngfx_bitmap.h"
#include "vnrte.h"

/*******************************************************************************
 * Drawing operations
 *
 * Coordinates are relative to the frame's top-left corner; four colours come
 * in the order top-left, top-right, bottom-right, bottom-left. None of these
 * touches pixels: each records a task on the issue of the destination
 * surface, which is executed when the issue is flushed. The destination must
 * be a native or frame-buffer surface that is not a resource bitmap's (a
 * surface with a cache tag); the area drawn is the rectangle clipped to the
 * clip rectangle and the frame, and an empty area draws nothing and reports
 * nothing. Errors are reported with VnErrorPD (the bitmap and the frame
 * number, 0 for the no-issue errors) and the operation then draws nothing.
 * The blend flag asks for source-over blending; without it the pixels are
 * overwritten. Blending is dropped wherever the result does not depend on
 * the destination.
 ******************************************************************************/

/* Task flag of a copy over the source's opaque interior (added beside the
   blended copy so that elimination may drop the blended pixels under it). */
#define VN_TASK_OPAQUE_PART 0x200

/* Task flag a tile gets when it is executed and each of its rows holds one
   pixel value (its rows are then drawn whole, not tile by tile). */
#define VN_TASK_UNIFORM_ROWS 0x400

/* Task flag a tile gets when it is executed and all of its rows are the
   same (a row drawn over the same pixels as the row above it then takes
   what that row gave). */
#define VN_TASK_REPEATED_ROWS 0x800

/* Fills the rectangle with the four-corner gradient. With blend, four
   transparent colours draw nothing. Errors: 156 invalid destination, 341
   resource bitmap, 124 no issue. */
void VnFillRectangle(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect, VnColor aColor1,
                     VnColor aColor2, VnColor aColor3, VnColor aColor4, VnBool aBlend);

/* Draws a border of aEdgeWidth pixels inside the rectangle as four edge
   fills sharing the rectangle's gradient, or one fill of the whole
   rectangle when the edges would meet. A width <= 0 draws nothing. Errors
   as VnFillRectangle. */
void VnDrawBorder(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect, int32_t aEdgeWidth,
                  VnColor aColor1, VnColor aColor2, VnColor aColor3, VnColor aColor4,
                  VnBool aBlend);

/* Draws a line from aPoint1 to aPoint2, the end point excluded, the colour
   running from aColor1 to aColor2. Errors: 159 invalid destination, 347
   resource bitmap, 130 no issue. */
void VnDrawLine(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnPoint aPoint1, VnPoint aPoint2,
                VnColor aColor1, VnColor aColor2, VnBool aBlend);

/* Copies the source frame's pixels from aSrcPos on into the rectangle,
   modulated by the colours (for an Alpha8 source the colours are the
   pixels' colour). Pending drawing into the source is completed first.
   Errors: 160 invalid destination, 344 resource bitmap, 163 invalid source
   (missing frame or a frame buffer), 127 no issue. */
void VnCopyBitmap(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, int32_t aSrcFrameNo,
                  VnRect aClip, VnRect aRect, VnPoint aSrcPos, VnColor aColor1, VnColor aColor2,
                  VnColor aColor3, VnColor aColor4, VnBool aBlend);

/* Fills the rectangle with copies of the source rectangle (clamped to the
   source frame); aSrcPos is where in the tile the rectangle's top-left
   falls. Errors: 161, 345, 164 invalid source, 128 no issue. */
void VnTileBitmap(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, int32_t aSrcFrameNo,
                  VnRect aClip, VnRect aRect, VnRect aSrcRect, VnPoint aSrcPos, VnColor aColor1,
                  VnColor aColor2, VnColor aColor3, VnColor aColor4, VnBool aBlend);

/* Maps the source rectangle onto the quadrilateral of the four corners
   (top-left, top-right, bottom-right, bottom-left of the source), each with
   a weight: equal weights give an affine warp (a scaling one for a
   whole-pixel axis-parallel rectangle), different ones a perspective warp.
   All weights <= 0 are taken negated. aFilter asks for bilinear sampling.
   Errors: 162 invalid destination, 346 resource bitmap, 165 invalid source,
   129 no issue; with VnError 189 corners more than 4096 pixels apart, 166 a
   negative weight, 272 a zero weight among different ones. */
void VnWarpBitmap(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, int32_t aSrcFrameNo,
                  float aX1, float aY1, float aW1, float aX2, float aY2, float aW2, float aX3,
                  float aY3, float aW3, float aX4, float aY4, float aW4, VnRect aClip,
                  VnRect aSrcRect, VnColor aColor1, VnColor aColor2, VnColor aColor3,
                  VnColor aColor4, VnBool aBlend, VnBool aFilter);

/* Draws frame 0 of a one-frame source through a filter: an optional Alpha8
   mask (at aMaskPos; aOutsideMask draws outside it instead), a tint (mode 2
   by opacity, 3 by luminance, with aTintFactor 0..1 and aTintColor) and a
   box blur of aBlurRadius (0..64; aMaskFirst applies mask and tint before
   it, aBounded stops the blur at the source frame), with aOpacity (0..255).
   Without blur, mask and tint it is a copy. Errors: 410 invalid
   destination, 349 resource bitmap, 411 invalid source, 412 invalid mask,
   413 no issue. */
void VnFilterBitmap(VnBitmap* aDst, VnBitmap* aSrc, VnBitmap* aMask, int32_t aDstFrameNo,
                    float aTintFactor, VnRect aClip, VnRect aRect, VnPoint aSrcPos,
                    VnPoint aMaskPos, VnBool aOutsideMask, VnBool aMaskFirst, int32_t aBlurRadius,
                    VnBool aBounded, int32_t aTintMode, VnColor aTintColor, int32_t aOpacity,
                    VnBool aBlend);

/* The blur radius clamped to 0..64. */
int32_t VnAdjustFilterBlurRadius(int32_t aRadius);

#endif /* VNGFX_DRAW_H */
