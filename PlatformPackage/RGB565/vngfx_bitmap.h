/*
 * Graphics engine: bitmaps (source vnbitmap.cpp).
 *
 * A bitmap is the engine's drawable image: one or more frames of equal
 * size, each in a rectangle of some surface. The drawing operations on
 * bitmaps are declared in vngfx_draw.h.
 */
#ifndef VNGFX_BITMAP_H
#define VNGFX_BITMAP_H

#include <stddef.h>
#include <stdint.h>

#include "vngfx_core.h"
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

#endif /* VNGFX_BITMAP_H */
