/*
 * Graphics engine: bitmaps and the basic drawing operations.
 *
 * Included at the end of vngfx.h (include that one). A bitmap is the engine's drawable image: one or more
 * frames of equal size, each in a rectangle of some surface. The drawing
 * operations only record tasks on the issue of the destination surface; the
 * pixels change when the issue is flushed and executed.
 */
#ifndef VNGFX_BITMAP_H
#define VNGFX_BITMAP_H

#include <stddef.h>
#include <stdint.h>

#include "vnrte.h"

struct VnBitmapResource;

/*******************************************************************************
 * Records
 ******************************************************************************/

/* One physical frame: the surface holding it (null while not mapped), its
   top-left corner in that surface and the part whose pixels are all opaque
   (empty for created bitmaps). */
struct VnBitmapFrame {
  VnSurface* Surface;
  int32_t OriginX;
  int32_t OriginY;
  VnRect OpaqueRect;
};

/* A bitmap; the frames, the surface slots and the mapping table follow the
   record in the same heap block (counted in VnResourcesMemory). The class
   library reads FrameSize, FrameDelay and NoOfVirtFrames directly. */
struct VnBitmap {
  int32_t Format;                       /* VnSurfaceFormat                   */
  VnPoint FrameSize;
  int32_t FrameDelay;                   /* only tested against 0            */
  int32_t NoOfFrames;                   /* physical frames, at least 1      */
  int32_t NoOfVirtFrames;
  uint16_t* MappingTable;               /* virtual -> physical, or null     */
  const VnBitmapResource* Resource;     /* null for created bitmaps         */
  VnBitmapFrame* Frames;                /* NoOfFrames entries               */
  int32_t NoOfSurfaces;
  VnSurface** Surfaces;                 /* NoOfSurfaces slots, null = absent */
};

/* Direct access to an area of a frame (a heap block counted in
   VnResourcesMemory). */
struct VnBitmapLock {
  void* Pixel1;                         /* top-left pixel of the area        */
  int32_t PitchX1;                      /* bytes                             */
  int32_t PitchY1;
  void* Pixel2;                         /* null for single-plane formats     */
  int32_t PitchX2;
  int32_t PitchY2;
  VnSurfaceLock Lock;                   /* the surface's lock (colour table) */
  VnSurface* Surface;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnBitmapFrame) == 28, "bitmap frame: seven words");
static_assert(sizeof(VnBitmap) == 44 && offsetof(VnBitmap, MappingTable) == 24 &&
                  offsetof(VnBitmap, Surfaces) == 40,
              "bitmap record: eleven words");
#endif

/*******************************************************************************
 * Bitmaps
 ******************************************************************************/

/* Largest surface side used for frame grids. */
#define VN_BITMAP_MAX_SURFACE_SIZE 2048

/*
 * The public operations begin with the stack check. Frames lie in a grid on
 * surfaces of at most 2048 x 2048 pixels, one pixel of transparent border
 * around and between them (none for frames too large for it; two pixels
 * between loaded RGB565 frames, which are ringed with their own edge
 * pixels). A frame size of 0, negative or beyond the surface is error 179
 * (width, height); no memory for the record is error 34.
 */

/* A drawing target of aNoOfFrames frames (at least one) of the format (0
   native, 1 Index8, 2 Alpha8, 3 RGB565), every frame mapped; the pixels
   are not cleared, only the grid lines between the frames. Null on failure:
   format -1 error 123, a frame that cannot be mapped error 320. */
VnBitmap* VnCreateBitmap(int32_t aFormat, VnPoint aFrameSize, int32_t aFrameDelay,
                         int32_t aNoOfFrames);

/* A one-frame bitmap over existing pixel memory described by the three
   values. This build has no wrapped surfaces: after the surface cache's
   own report, error 401 and null (format -1: error 123). */
VnBitmap* VnCreateBitmapWrapped(int32_t aFormat, VnPoint aFrameSize, uintptr_t aValue1,
                                uintptr_t aValue2, uintptr_t aValue3);

/* The bitmap of a resource (the reader's checks are fatal). Its frames are
   loaded now, or when first used while lazy loading applies
   (VnLazyLoadBitmaps, or with VnLazyLoadBitmapsIfAnimatedOnly only for
   animated bitmaps); uncompressed frames are used in place. Null on
   failure: a null resource 132, metrics 133, frame metrics 134, a frame
   that cannot be mapped 321 (each with the resource). */
VnBitmap* VnLoadBitmap(const VnBitmapResource* aResource);

/* Releases the bitmap and its surfaces to the surface cache (which keeps
   those of resources for a later load). Null is ignored. */
void VnFreeBitmap(VnBitmap* aBitmap);

/* Direct access to the area of the (virtual) frame, clipped to the frame,
   for reading and/or writing; pending drawing on the frame's surface is
   executed first. Null quietly for an empty area; error 143 (bitmap, frame)
   for a frame that cannot be mapped or a negative x1 or y1, 137 when the
   surface refuses the lock (writing pixels used in place), 24 without
   memory. */
VnBitmapLock* VnLockBitmap(VnBitmap* aBitmap, int32_t aFrameNo, VnRect aArea, VnBool aRead,
                           VnBool aWrite);

/* Ends a lock of VnLockBitmap; null or an empty record does nothing. */
void VnUnlockBitmap(VnBitmapLock* aLock);

/* Sets aCount entries from aFirst of the colour table of every surface of a
   created Index8 bitmap (premultiplied). Errors: 144 null or not Index8,
   145 null colours or a range outside 0..255, 317 a resource bitmap, 319 a
   frame that cannot be mapped, 138 a surface that cannot be locked. */
void VnModifyBitmapPalette(VnBitmap* aBitmap, int32_t aFirst, int32_t aCount,
                           const VnColor* aColors);

/* Executes the drawing collected for every present surface of the bitmap.
   Null is ignored. */
void VnFlushBitmap(VnBitmap* aBitmap);

/* Inside the engine. */

/* The frame (a virtual frame number), mapped and loaded when needed, and
   its surface stamped with VnUpdateCycle; null without an error for a
   number outside the frames, null after reporting when no surface can be
   had (318 no free slot; 111-114 and, in place, 119-122 by format 0, 2, 1,
   3). A frame that fails to load (135, 136, 142) stays mapped with
   undefined pixels. Begins with the stack check. */
VnBitmapFrame* MapBitmapFrame(VnBitmap* aBitmap, int32_t aFrameNo);

/* A bitmap record with its frames laid out and no surfaces, or null (errors
   179, 34). Limits of 0 mean none; with aLazy a bitmap of more frames than
   come in with one use is laid out in one row (one column for wide frames)
   of that many. */
VnBitmap* InitBitmap(int32_t aFormat, int32_t aFrameWidth, int32_t aFrameHeight,
                     int32_t aFrameDelay, int32_t aNoOfFrames, int32_t aNoOfVirtFrames,
                     int32_t aColumnLimit, int32_t aRowLimit, int32_t aBorder,
                     int32_t aRGB565Gap, int32_t aLazy);

/* Clears the grid lines between the frames of a surface (every frame
   height + 1 rows and frame width + 1 columns from 0) in both planes. */
void DrawFrameGrid(VnSurface* aSurface, int32_t aFrameWidth, int32_t aFrameHeight);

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

#endif /* VNGFX_BITMAP_H */
