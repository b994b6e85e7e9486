/*
 * Display adaptation for the two RGB565 frame buffers (double buffering).
 *
 * The graphics engine reaches the frame buffers and allocates the pixel
 * memory of its native surfaces through these functions. The engine always
 * draws into the back buffer; the end of an update swaps front and back and
 * hands the drawn buffer to the LCD controller. Partial updates are not
 * supported. GUI thread only.
 */
#ifndef GFXDISPLAY_H
#define GFXDISPLAY_H

#include <stdint.h>

#include "vnpixdrv.h"

/* Flag of a GfxSurface whose pixel memory it does not own (frame buffers and
   constant surfaces). */
#define GFX_SURFACE_NOT_OWNED 0x1000000

/* Descriptor behind every native (format 0) and frame-buffer (format -1)
   surface. Rows follow each other without gaps (pitch = width x bytes per
   pixel). */
struct GfxSurface {
  int32_t Width;
  int32_t Height;
  int32_t Flags;
  int32_t BytesPerPixel;      /* 4 native, 2 frame buffer                        */
  int32_t Format;             /* 0 or -1                                         */
  int32_t MemorySize;         /* bytes of owned pixel memory, else 0             */
  void* Memory;               /* the owned block, else null                      */
  void* Pixel;                /* pixel (0, 0)                                    */
  int32_t FrameBufferHeight;  /* frame buffers: height restored after an update  */
  void* FrameBuffer;          /* frame buffers: the buffer's address             */
};

/* The front and the back frame buffer. */
struct GfxViewport {
  GfxSurface* Front;
  GfxSurface* Back;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(GfxSurface) == 40, "GfxSurface is ten 32-bit words");
static_assert(sizeof(GfxViewport) == 8, "GfxViewport is two 32-bit words");
#endif

/* Set by the engine's start-up; cleared here because the two buffers
   alternate and neither keeps the content of the previous update (defined
   with the engine's configuration globals). */
extern int32_t VnPreserveFramebufferContent;

/* Start of the adaptation: clears VnPreserveFramebufferContent; returns 1. */
int32_t GfxInitGfx(void* aArg);

/* Viewport on the two frame buffers, or null: the application width must
   not exceed the extent's and the heights must be equal, both buffer
   addresses must be given, and the records must be allocated (each failure
   prints its message). The descriptors take the extent's width and the
   application height. The mode, value and third handle are not used. */
GfxViewport* GfxInitViewport(int32_t aAppWidth, int32_t aAppHeight, int32_t aExtentX,
                             int32_t aExtentY, int32_t aExtentWidth, int32_t aExtentHeight,
                             int32_t aMode, int32_t aValue, void* aFrameBuffer,
                             void* aDoubleBuffer, void* aDisplay3);

/* Frees the viewport's records (not the frame buffers). */
void GfxDoneViewport(GfxViewport* aViewport);

/* Waits until the buffer committed last is shown; returns the back buffer. */
GfxSurface* GfxBeginUpdate(GfxViewport* aViewport);

/* Partial updates cannot be combined with double buffering: waits, prints
   the message and returns null. */
GfxSurface* GfxBeginUpdateArea(GfxViewport* aViewport, int32_t aX, int32_t aY, int32_t aWidth,
                               int32_t aHeight);

/* For a non-empty area swaps front and back and commits the drawn buffer to
   the display (returns at once; the next begin waits for the swap). */
void GfxEndUpdate(GfxViewport* aViewport, int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight);

/* A native (format 0, 4 bytes per pixel) or frame-buffer format (-1, 2
   bytes) surface with its own pixel memory (not cleared); null for another
   format or when memory is short. */
GfxSurface* GfxCreateSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight);

/* Wraps existing native pixels (format 0) without copying them: x pitch 4
   and rows of exactly width x 4 bytes; anything else gives null. */
GfxSurface* GfxCreateConstSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight,
                                  const VnSurfaceMemory* aMemory);

/* Frees the surface and its owned pixel memory. */
void GfxDestroySurface(GfxSurface* aSurface);

/* Describes pixel (x, y) of the surface in aMemory (plane 2 and colour table
   null); always 1. There is no access check. */
uintptr_t GfxLockSurface(GfxSurface* aSurface, int32_t aX, int32_t aY, int32_t aWidth,
                         int32_t aHeight, int32_t aIndex, int32_t aCount, int32_t aReadPixels,
                         int32_t aWritePixels, int32_t aReserved1, int32_t aReserved2,
                         VnSurfaceMemory* aMemory);

/* Does nothing. */
void GfxUnlockSurface(GfxSurface* aSurface, uintptr_t aHandle, int32_t aX, int32_t aY,
                      int32_t aWidth, int32_t aHeight, int32_t aMode);

#endif /* GFXDISPLAY_H */
