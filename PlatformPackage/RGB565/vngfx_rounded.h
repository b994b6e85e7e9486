/*
 * Graphics engine: rounded rectangles, shadows and bitmap frames (source
 * vnrounded.cpp).
 *
 * The composite drawing operations, built from the fills, borders, copies
 * and tiles of the drawing module. Rounded corners and shadows are small
 * Alpha8 images rendered from paths once per geometry and kept between uses
 * in a cache of their own, drawn through the colour-modulated copy and tile.
 *
 * Corner radii and the four colours come in the order top-left, top-right,
 * bottom-right, bottom-left.
 */
#ifndef VNGFX_ROUNDED_H
#define VNGFX_ROUNDED_H

#include <stdint.h>

#include "vnrte.h"

struct VnBitmap;
struct VnSurface;

/* One cached rounded-corner or shadow image (a heap block counted in
   VnResourcesMemory). While it is cached its Alpha8 surface (frame at
   (1, 1)) carries the entry as tag 1, 0 as tag 2 and the discard procedure
   OnDiscardRoundedRectangleSurfaceProc; it has no owner and keeps use and
   reference count 1. */
struct VnRoundedRectangleCacheEntry {
  VnRoundedRectangleCacheEntry* Next;   /* towards the tail (older)          */
  VnRoundedRectangleCacheEntry* Prev;   /* towards the head (newer)          */
  int32_t Width;                        /* image size                        */
  int32_t Height;
  int32_t BorderWidth;                  /* 0 for fills and shadows           */
  int32_t Radius1;                      /* top-left                          */
  int32_t Radius2;                      /* top-right                         */
  int32_t Radius3;                      /* bottom-right                      */
  int32_t Radius4;                      /* bottom-left                       */
  int32_t BlurRadius;                   /* 0 for fills and borders           */
  VnSurface* Surface;
};

/* The cached images, most recently stored first. */
extern VnRoundedRectangleCacheEntry* VnRoundedRectangleBitmapCacheHead;
extern VnRoundedRectangleCacheEntry* VnRoundedRectangleBitmapCacheTail;

/* Fills the destination rectangle with four independently rounded corners
   (each radius clamped to 0 .. half the smaller side; all 0: one plain
   fill) and the four-corner gradient over the whole shape. Nothing with
   blend and four transparent colours, a side < 1 or an empty clip. Errors
   are those of the fills and copies it makes; 55 when the corner image
   cannot be cached. */
void VnFillRoundedRectangle(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect,
                            int32_t aRadius1, int32_t aRadius2, int32_t aRadius3,
                            int32_t aRadius4, VnColor aColor1, VnColor aColor2,
                            VnColor aColor3, VnColor aColor4, VnBool aBlend);

/* Draws a border of aBorderWidth pixels with rounded corners along the
   inside of the destination rectangle; a border as wide as half a side
   fills the rounded rectangle, all radii 0 is VnDrawBorder. Nothing with
   blend and four transparent colours, a side or width < 1 or an empty
   clip. */
void VnDrawRoundedBorder(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect,
                         int32_t aBorderWidth, int32_t aRadius1, int32_t aRadius2,
                         int32_t aRadius3, int32_t aRadius4, VnColor aColor1, VnColor aColor2,
                         VnColor aColor3, VnColor aColor4, VnBool aBlend);

/* Draws the shadow of a rounded rectangle, blurred with aBlurRadius (above
   64 counts as 64; <= 0 fills the rounded rectangle), in one colour; it
   covers the destination rectangle grown by the blur radius on every side.
   Nothing with blend and a transparent colour, a side < 1 or an empty
   clip. */
void VnDrawRoundedShadow(VnBitmap* aDst, int32_t aFrameNo, VnRect aClip, VnRect aRect,
                         int32_t aRadius1, int32_t aRadius2, int32_t aRadius3, int32_t aRadius4,
                         int32_t aBlurRadius, VnColor aColor, VnBool aBlend);

/* Draws the source rectangle as a nine-part frame over the destination
   rectangle: the corners (a third of the source's width and height) one to
   one, the edges and the interior tiled from the source's middle strips;
   the five flags choose the left, top, right and bottom parts and the
   interior. Nothing when the destination is empty or a middle strip is
   narrower than one pixel. */
void VnDrawBitmapFrame(VnBitmap* aDst, VnBitmap* aSrc, int32_t aDstFrameNo, int32_t aSrcFrameNo,
                       VnRect aClip, VnRect aRect, VnRect aSrcRect, VnBool aLeft, VnBool aTop,
                       VnBool aRight, VnBool aBottom, VnBool aInterior, VnColor aColor1,
                       VnColor aColor2, VnColor aColor3, VnColor aColor4, VnBool aBlend);

/* Inside the engine. */

/* Takes the image cached under the key out of the cache as a new one-frame
   Alpha8 bitmap (the entry is freed); null when there is none. */
VnBitmap* FindCachedRoundedRectangleBitmap(int32_t aWidth, int32_t aHeight, int32_t aBorderWidth,
                                           int32_t aRadius1, int32_t aRadius2, int32_t aRadius3,
                                           int32_t aRadius4, int32_t aBlurRadius);

/* Stores the surface of the one-frame Alpha8 bitmap under the key and frees
   the bitmap; without memory for the entry (error 55) the bitmap is only
   freed. */
void CacheRoundedRectangleBitmap(VnBitmap* aBitmap, int32_t aWidth, int32_t aHeight,
                                 int32_t aBorderWidth, int32_t aRadius1, int32_t aRadius2,
                                 int32_t aRadius3, int32_t aRadius4, int32_t aBlurRadius);

/* Discard procedure of a cached image's surface: unlinks and frees its
   entry (tag 1). */
void OnDiscardRoundedRectangleSurfaceProc(VnSurface* aSurface, uintptr_t aTag1, uintptr_t aTag2);

/* Per channel a + (b - a) * p / n, the division truncating towards zero
   (n = 0 gives a). */
VnColor InterpolateColor(VnColor aColorA, VnColor aColorB, int32_t aPos, int32_t aLength);

#endif /* VNGFX_ROUNDED_H */
