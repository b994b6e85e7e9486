/*
 * Graphics engine: its own Index8 and Alpha8 surfaces (source
 * vnsurface8.cpp), one block of video memory each: the header, for Index8
 * the colour table of 256 native colours, then the pixels with a row pitch
 * of the width.
 */
#ifndef VNSURFACE8_H
#define VNSURFACE8_H

#include <stdint.h>

#include "vnpixdrv.h"

/* Index8 store: 256 native colours then width x height bytes (pitch width)
   behind the header when owned. */
struct VnIndex8Surface {
  int32_t Width;
  int32_t Height;
  uint8_t* Pixel;
  uint32_t* Clut;
  int32_t Pitch;
  int32_t IsConst;
};

/* Alpha8 store: width x height bytes (pitch width) behind the header when
   owned. */
struct VnAlpha8Surface {
  int32_t Width;
  int32_t Height;
  uint8_t* Pixel;
  int32_t Pitch;
  int32_t IsConst;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnIndex8Surface) == 24, "Index8 surface header is 24 bytes");
static_assert(sizeof(VnAlpha8Surface) == 20, "Alpha8 surface header is 20 bytes");
#endif

/* Entries of an Index8 colour table. */
#define VN_INDEX8_CLUT_ENTRIES 256

/* Creates an Index8 surface (colour table and pixels not initialised),
   counted in the resource statistics; null when out of video memory. */
VnIndex8Surface* VnCreateIndex8Surface(int32_t aWidth, int32_t aHeight);
/* Wraps existing pixels and colour table (x pitch 1, y pitch >= width);
   null for unsuitable memory (no error) or when the header cannot be
   allocated (error 41). */
VnIndex8Surface* VnCreateConstIndex8Surface(int32_t aWidth, int32_t aHeight,
                                            const VnSurfaceMemory* aMemory);
void VnDestroyIndex8Surface(VnIndex8Surface* aSurface);
/* Describes pixel (x, y) and the colour table from entry index on; 0 when
   write access to a const surface is asked. */
int32_t VnGetIndex8SurfaceMemory(VnIndex8Surface* aSurface, int32_t aX, int32_t aY,
                                 int32_t aIndex, int32_t aWriteAccess, VnSurfaceMemory* aMemory);
/* width x height + header + colour table. */
int32_t VnGetIndex8SurfaceMemSize(int32_t aWidth, int32_t aHeight);

VnAlpha8Surface* VnCreateAlpha8Surface(int32_t aWidth, int32_t aHeight);
VnAlpha8Surface* VnCreateConstAlpha8Surface(int32_t aWidth, int32_t aHeight,
                                            const VnSurfaceMemory* aMemory);
void VnDestroyAlpha8Surface(VnAlpha8Surface* aSurface);
int32_t VnGetAlpha8SurfaceMemory(VnAlpha8Surface* aSurface, int32_t aX, int32_t aY,
                                 int32_t aUnused, int32_t aWriteAccess, VnSurfaceMemory* aMemory);
/* width x height + header. */
int32_t VnGetAlpha8SurfaceMemSize(int32_t aWidth, int32_t aHeight);

#endif /* VNSURFACE8_H */
