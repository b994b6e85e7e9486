/*
 * Graphics engine: gradients and the drawing emulation loops (sources
 * vnemul.cpp, vnemul_warp.cpp and vnemul_filter.cpp).
 *
 * The emulation loops walk the rows (or, for lines, the pixels) of a
 * destination area and hand each one to a row worker of the pixel driver.
 * They know pixels only through the pitches of the locked memory records,
 * which they receive positioned at the surfaces' origins and restore before
 * they return. These are inner modules of the engine: they do not check the
 * stack and run on the GUI thread only.
 */
#ifndef VNEMUL_H
#define VNEMUL_H

#include <stdint.h>

#include "vnpixdrv.h"

/*******************************************************************************
 * Gradients (12.20 fixed point per channel)
 ******************************************************************************/

/* Builds the gradient of a width x height area from four packed colours
   (top-left, top-right, bottom-right, bottom-left). */
void VnInitColorGradient(int32_t aWidth, int32_t aHeight, uint32_t aColorTL, uint32_t aColorTR,
                         uint32_t aColorBR, uint32_t aColorBL, VnGradient* aGradient);

/* The same for the alpha channel only; the other channels are zero. */
void VnInitOpacityGradient(int32_t aWidth, int32_t aHeight, uint32_t aColorTL, uint32_t aColorTR,
                           uint32_t aColorBR, uint32_t aColorBL, VnGradient* aGradient);

/* A gradient of one colour (both flags clear). */
void VnInitSingleColorGradient(uint32_t aColor, VnGradient* aGradient);

/* The packed colour at (x, y); x and y are clamped into the area. */
uint32_t VnGetColorFromGradient(const VnGradient* aGradient, int32_t aX, int32_t aY);

/* The alpha at (x, y) in bits 24-31, the other bits 0. */
uint32_t VnGetOpacityFromGradient(const VnGradient* aGradient, int32_t aX, int32_t aY);

/*******************************************************************************
 * Emulation loops
 ******************************************************************************/

/* Sets the pixels of the line from (x1, y1) towards (x2, y2), the second end
   excluded, that lie inside the clip rectangle (second corner outside). The
   colour starts at the gradient's left values and, for a vertical gradient,
   advances by the left steps after every pixel. */
void VnEmulateLine(VnSurfaceMemory* aDst, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2,
                   int32_t aClipX1, int32_t aClipY1, int32_t aClipX2, int32_t aClipY2,
                   const VnGradient* aGradient, VnSetPixelProc aWorker);

/* Fills width x height pixels at (x, y), the gradient sampled from
   (x offset, y offset) on. The area worker, where given, does the same as
   the row worker over a whole area, and is used when every row has the
   same colour record. */
void VnEmulateFill(VnSurfaceMemory* aDst, int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight,
                   const VnGradient* aGradient, int32_t aGradientX, int32_t aGradientY,
                   VnFillRowProc aWorker, VnFillAreaProc aAreaWorker = nullptr);

/* Copies width x height pixels from (source x, source y) to (x, y); the
   area worker as for the fill. */
void VnEmulateCopy(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aX, int32_t aY,
                   int32_t aWidth, int32_t aHeight, int32_t aSrcX, int32_t aSrcY,
                   const VnGradient* aGradient, int32_t aGradientX, int32_t aGradientY,
                   VnCopyRowProc aWorker, VnCopyAreaProc aAreaWorker = nullptr);

/* Covers width x height pixels at (x, y) with copies of the tile, the
   source rectangle (tile x1, y1)-(tile x2, tile y2), the area's top-left
   pixel taking the tile's pixel (start x, start y); the gradient as for the
   copy. Row by row: each row goes to the worker in pieces that end at the
   tile's right edge. With aUniformRows every row of the tile holds one
   pixel value, and a row goes to the worker as a whole, reading a run of
   that value (pixels of 1, 2 or 4 bytes; otherwise piece by piece). With
   aRepeatedRows every row of the tile is the same, and where the record is
   the same for every row and the destination has one plane of pixels of 1,
   2 or 4 bytes, a row whose destination pixels were those the row above
   had before it was drawn is copied from the row above. */
void VnEmulateTile(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aX, int32_t aY,
                   int32_t aWidth, int32_t aHeight, int32_t aTileX1, int32_t aTileY1,
                   int32_t aTileX2, int32_t aTileY2, int32_t aStartX, int32_t aStartY,
                   const VnGradient* aGradient, int32_t aGradientX, int32_t aGradientY,
                   VnCopyRowProc aWorker, int32_t aUniformRows, int32_t aRepeatedRows);

/* Maps the source area (source x, y, width, height) onto the quadrilateral
   of the four corners (x, y in 1/8 pixel, z in 16.16; corner 1 takes the
   source's top-left, 2 top-right, 3 bottom-right, 4 bottom-left) within the
   clip rectangle. Equal z at all corners is an affine warp (one worker call
   per row), otherwise perspective (calls of at most 16 pixels). Samples whose
   footprint would leave the source area read its edge pixels instead, so no
   read leaves the source area. */
void VnEmulateWarp(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aX1, int32_t aY1,
                   int32_t aZ1, int32_t aX2, int32_t aY2, int32_t aZ2, int32_t aX3, int32_t aY3,
                   int32_t aZ3, int32_t aX4, int32_t aY4, int32_t aZ4, int32_t aSrcX,
                   int32_t aSrcY, int32_t aSrcWidth, int32_t aSrcHeight, int32_t aClipX1,
                   int32_t aClipY1, int32_t aClipX2, int32_t aClipY2, const VnGradient* aGradient,
                   VnWarpRowProc aWorker);

/* VnEmulateWarp drawing a part of a larger area: every row's run is laid
   out (where perspective pieces begin and end, where the affine steps
   start) as clipped to the columns aRunX1 .. aRunX2, which contain the
   clip's, and only its pixels within the clip are drawn, so that the part
   gets the pixels the whole area gets there. */
void VnEmulateWarpPart(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, const int32_t aCorners[12],
                       int32_t aSrcX, int32_t aSrcY, int32_t aSrcWidth, int32_t aSrcHeight,
                       int32_t aClipX1, int32_t aClipY1, int32_t aClipX2, int32_t aClipY2,
                       int32_t aRunX1, int32_t aRunX2, const VnGradient* aGradient, VnWarpRowProc aWorker);

/* Mask and tint over width x height pixels at (x, y): the source read from
   (source x, y), the mask (or null) from (mask x, y), its valid area given
   in the mask's coordinates (mask x1, y1, x2, y2; second corner outside).
   Where the mask is valid the mask worker runs with the outside flag as its
   invert flag; outside the valid area the worker without mask runs when the
   outside flag is set, and nothing is drawn when it is clear (the mask
   reads as 0 there). The tint factor is 0-255. */
void VnEmulateMaskTintFilter(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, VnSurfaceMemory* aMask,
                             int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight,
                             int32_t aSrcX, int32_t aSrcY, int32_t aMaskX, int32_t aMaskY,
                             int32_t aMaskX1, int32_t aMaskY1, int32_t aMaskX2, int32_t aMaskY2,
                             int32_t aOutside, const VnGradientRow* aTint, int32_t aTintFactor,
                             int32_t aOpacity, int32_t aBlend, VnFilterProc aMaskWorker,
                             VnFilterProc aWorker);

/* One blur pass over rows source rows of count pixels starting at (source
   x, source y): each row is blurred by the worker into one destination
   column starting at (x, y) (the output is transposed: the destination
   advances by its x pitch per source row). Source pixels outside [low, high)
   in source x contribute nothing; the extents left and right of each row
   are at least the two minimum extents. */
void VnEmulateBlurFilter(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aX, int32_t aY,
                         int32_t aSrcX, int32_t aSrcY, int32_t aRows, int32_t aCount,
                         int32_t aLow, int32_t aHigh, int32_t aMinLeft, int32_t aMinRight,
                         int32_t aRadius, int32_t aOpacity, int32_t aBlend, VnBlurProc aWorker);

/* Mask and tint first: each source row's columns [low, high) are masked and
   tinted (opacity 255, no blend) into the one-row native scratch memory,
   then blurred by the first pass into the intermediate column (x, y) + row.
   The mask position is the mask pixel of source pixel (source x, source y);
   outside the mask's valid area as in VnEmulateMaskTintFilter (rows or
   columns there are transparent when the outside flag is clear). */
void VnEmulateMaskTintBlurFilter(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc,
                                 VnSurfaceMemory* aMask, VnSurfaceMemory* aScratch, int32_t aX,
                                 int32_t aY, int32_t aSrcX, int32_t aSrcY, int32_t aRows,
                                 int32_t aCount, int32_t aLow, int32_t aHigh, int32_t aMinLeft,
                                 int32_t aMinRight, int32_t aRadius, int32_t aMaskX,
                                 int32_t aMaskY, int32_t aMaskX1, int32_t aMaskY1,
                                 int32_t aMaskX2, int32_t aMaskY2, int32_t aOutside,
                                 const VnGradientRow* aTint, int32_t aTintFactor,
                                 VnFilterProc aMaskWorker, VnFilterProc aWorker,
                                 VnBlurProc aBlurWorker);

/* Blur first: each intermediate row gets the second blur pass into the
   one-row scratch memory, then mask and tint from the scratch row into the
   destination column (x, y) + row, with the opacity and blend flag. The
   mask position is the mask pixel of destination pixel (x, y); outside the
   mask's valid area as in VnEmulateMaskTintFilter. */
void VnEmulateBlurMaskTintFilter(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc,
                                 VnSurfaceMemory* aMask, VnSurfaceMemory* aScratch, int32_t aX,
                                 int32_t aY, int32_t aSrcX, int32_t aSrcY, int32_t aRows,
                                 int32_t aCount, int32_t aLow, int32_t aHigh, int32_t aMinLeft,
                                 int32_t aMinRight, int32_t aRadius, int32_t aMaskX,
                                 int32_t aMaskY, int32_t aMaskX1, int32_t aMaskY1,
                                 int32_t aMaskX2, int32_t aMaskY2, int32_t aOutside,
                                 const VnGradientRow* aTint, int32_t aTintFactor,
                                 int32_t aOpacity, int32_t aBlend, VnBlurProc aBlurWorker,
                                 VnFilterProc aMaskWorker, VnFilterProc aWorker);

#endif /* VNEMUL_H */
