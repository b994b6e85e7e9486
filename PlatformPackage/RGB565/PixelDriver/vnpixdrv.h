/*
 * Pixel driver for the RGB565 frame buffer: the pixel-driver interface.
 *
 * The native pixel format is one 32-bit premultiplied word (alpha 24-31,
 * red 16-23, green 8-15, blue 0-7); the frame buffer ("screen") and RGB565
 * surfaces hold one 16-bit half-word per pixel (red 11-15, green 5-10,
 * blue 0-4, always opaque). Alpha8 pixels are one coverage byte, Index8
 * pixels one byte indexing a 256-entry table of native colours.
 *
 * The graphics engine reaches the row workers through its worker tables and
 * calls the surface, packing and information functions directly. Workers
 * are called from the GUI thread only; none of them allocates, checks the
 * stack or reports errors: they write exactly the pixels they are told to.
 */
#ifndef VNPIXDRV_H
#define VNPIXDRV_H

#include <stdint.h>

/*******************************************************************************
 * Records handed to the workers
 ******************************************************************************/

/* The memory of a locked area: the first pixel of each plane with the bytes
   between horizontally (x pitch) and vertically (y pitch) adjacent pixels,
   and the colour table (256 native colours) of an Index8 store, else null.
   Plane 2 is not used by this driver (null, pitches 0). */
struct VnSurfaceMemory {
  void* Pixel1;
  int32_t Pitch1X;
  int32_t Pitch1Y;
  void* Pixel2;
  int32_t Pitch2X;
  int32_t Pitch2Y;
  uint32_t* Clut;
};

/* One channel of a four-corner gradient: values at the left and right edge
   (12.20 fixed point, integer part 0-255) and their change per row. */
struct VnGradientChannel {
  int32_t Left;
  int32_t LeftStep;
  int32_t Right;
  int32_t RightStep;
};

/* The four-corner colour gradient of a drawing operation. Channels follow
   the bytes of a packed colour: 0 red, 1 green, 2 blue, 3 alpha. */
struct VnGradient {
  VnGradientChannel Channel[4];
  int32_t Width;
  int32_t Height;
  int32_t HorzFactor;  /* 0x100000 / width                                   */
  int32_t VertFactor;  /* 0x100000 / height                                  */
  int32_t IsVertical;  /* some channel changes from top to bottom            */
  int32_t IsHorizontal;/* top-left differs from top-right, or bottom-right
                          from bottom-left                                    */
};

/* One channel of a row's colour record: the value at the first pixel
   (12.20 fixed point) and its change per pixel. */
struct VnGradientRowChannel {
  int32_t Value;
  int32_t Step;
};

/* The colour record of one row (channels as in VnGradient). */
struct VnGradientRow {
  VnGradientRowChannel Channel[4];
};

/*******************************************************************************
 * Formats, colour packing and format information
 ******************************************************************************/

/* Pixel format codes shared by resources, the driver variant and the engine's
   information record. */
enum VnColorFormatCode {
  VnColorFormatRGBA8888 = 1,
  VnColorFormatLumA44 = 6,
  VnColorFormatRGB565 = 7,
  VnColorFormatIndex8 = 11,
  VnColorFormatAlpha8 = 12
};

/* Bits 0-7: format code of the native format; bits 8-15: that of the screen
   format when it differs from the native one. This driver: 0x0701. */
extern const uint32_t VnPixelDriverVariant;

/* Premultiplies the colour (channel x (alpha + 1) >> 8) and packs it with red
   in bits 0-7, green 8-15, blue 16-23 and alpha 24-31. Arguments 0-255. */
uint32_t VnPackColor(uint32_t aRed, uint32_t aGreen, uint32_t aBlue, uint32_t aAlpha);

/* The same premultiplication, packed as a native pixel (a CLUT entry). */
uint32_t VnPackClutEntry(uint32_t aRed, uint32_t aGreen, uint32_t aBlue, uint32_t aAlpha);

/* The engine's information record (defined by the engine). */
struct VnGraphicsEngineInfo;

/* Writes the colour-format bytes 37-47 of the engine's information record:
   bit positions of the native, screen and RGB565 channels and the
   premultiplication flag. Byte 36 (luminance) is left alone. */
void VnGetColorFormatSpecificInfo(VnGraphicsEngineInfo* aInfo);

/*******************************************************************************
 * Driver surfaces
 ******************************************************************************/

/* Native surface header; an owned surface has its pixels directly behind. */
struct VnNativeSurface {
  int32_t Width;
  int32_t Height;
  uint32_t* Pixel;
  int32_t Pitch;        /* bytes per row                                       */
  int32_t IsConst;      /* pixels belong to someone else and are not written   */
  int32_t Unaccounted;  /* when set, destruction leaves the statistics alone   */
};

/* Frame-buffer (screen) surface header, pixels directly behind. */
struct VnScreenSurface {
  int32_t Width;
  int32_t Height;
  uint16_t* Pixel;
  int32_t Pitch;
  int32_t Unaccounted;
};

/* RGB565 surface header; an owned surface has its pixels directly behind. */
struct VnRGB565Surface {
  int32_t Width;
  int32_t Height;
  uint16_t* Pixel;
  int32_t Pitch;
  int32_t IsConst;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnSurfaceMemory) == 28, "VnSurfaceMemory is 28 bytes");
static_assert(sizeof(VnNativeSurface) == 24, "native surface header is 24 bytes");
static_assert(sizeof(VnScreenSurface) == 20, "screen surface header is 20 bytes");
static_assert(sizeof(VnRGB565Surface) == 20, "RGB565 surface header is 20 bytes");
#endif
static_assert(sizeof(VnGradient) == 88, "VnGradient is 22 words");
static_assert(sizeof(VnGradientRow) == 32, "VnGradientRow is 8 words");

/* Creates an owned native surface (pixels not cleared), counted in the
   resource statistics; null when the video memory is exhausted. */
void* VnCreateNativeSurface(int32_t aWidth, int32_t aHeight);
/* Wraps constant native pixels (x pitch 4, y pitch >= 4 x width); null for an
   unusable memory description or when the header cannot be allocated. */
void* VnCreateConstNativeSurface(int32_t aWidth, int32_t aHeight, const VnSurfaceMemory* aMemory);
/* Frees the surface and, unless it is unaccounted, lowers the statistics. */
void VnDestroyNativeSurface(void* aHandle);
/* Describes the pixel (x, y): 1, or 0 when write access to a constant surface
   is asked (the record is then untouched). */
int32_t VnGetNativeSurfaceMemory(void* aHandle, int32_t aX, int32_t aY, int32_t aIndex,
                                 int32_t aWriteAccess, VnSurfaceMemory* aMemory);
/* (width x height + 6) x 4. */
int32_t VnGetNativeSurfaceMemSize(int32_t aWidth, int32_t aHeight);

void* VnCreateScreenSurface(int32_t aWidth, int32_t aHeight);
void VnDestroyScreenSurface(void* aHandle);
/* Always 1; the write flag is not checked (screen surfaces are never const). */
int32_t VnGetScreenSurfaceMemory(void* aHandle, int32_t aX, int32_t aY, int32_t aIndex,
                                 int32_t aWriteAccess, VnSurfaceMemory* aMemory);
/* width x height x 2 (the header is not counted). */
int32_t VnGetScreenSurfaceMemSize(int32_t aWidth, int32_t aHeight);

void* VnCreateRGB565Surface(int32_t aWidth, int32_t aHeight);
/* Wraps constant RGB565 pixels (x pitch 2, y pitch >= 2 x width). */
void* VnCreateConstRGB565Surface(int32_t aWidth, int32_t aHeight, const VnSurfaceMemory* aMemory);
void VnDestroyRGB565Surface(void* aHandle);
int32_t VnGetRGB565SurfaceMemory(void* aHandle, int32_t aX, int32_t aY, int32_t aIndex,
                                 int32_t aWriteAccess, VnSurfaceMemory* aMemory);
/* (width x height + 10) x 2. */
int32_t VnGetRGB565SurfaceMemSize(int32_t aWidth, int32_t aHeight);

/*******************************************************************************
 * Row workers
 *
 * Name grammar: destination prefix (Vn: native or Alpha8 destination,
 * VnScreen: the RGB565 frame buffer), the operation and source, then the
 * modifiers Filter (bilinear sampling), Solid or Gradient (one colour or
 * opacity for the row, or one stepped per pixel) and Blend (source-over onto
 * the destination instead of overwriting it).
 ******************************************************************************/

/* Sets the pixel at plane 1 + x x pixel size + y x y pitch. */
typedef void (*VnSetPixelProc)(const VnSurfaceMemory* aDst, int32_t aX, int32_t aY,
                               const VnGradientRow* aColor);
/* Fills width pixels from plane 1 (0 or less writes nothing). */
typedef void (*VnFillRowProc)(const VnSurfaceMemory* aDst, int32_t aWidth,
                              const VnGradientRow* aColor);
/* Fills height rows of width pixels from plane 1, one y pitch apart, with
   one colour record: a row worker's whole area in one call. */
typedef void (*VnFillAreaProc)(const VnSurfaceMemory* aDst, int32_t aWidth, int32_t aHeight,
                               const VnGradientRow* aColor);
/* Copies height rows of width pixels, each plane 1 advancing by its y
   pitch, with one colour record: a copy row worker's whole area. */
typedef void (*VnCopyAreaProc)(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                               int32_t aHeight, const VnGradientRow* aColor);
/* Copies width consecutive source pixels to consecutive destination pixels;
   the colour record gives the opacity (Native, Index8, RGB565 sources) or
   the colour (Alpha8 sources), and is ignored by the plain copies. */
typedef void (*VnCopyRowProc)(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc,
                              int32_t aWidth, const VnGradientRow* aColor);
/* Fills width pixels sampling the source at (S, T) + i x (dS, dT): 28-bit
   fractions of the source area (source width x height pixels). The gradient
   spans the source area; the plain forms ignore it. */
typedef void (*VnWarpRowProc)(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc,
                              int32_t aWidth, int32_t aS, int32_t aT, int32_t aSS, int32_t aTS,
                              int32_t aSrcWidth, int32_t aSrcHeight, const VnGradient* aGradient);
/* Mask and tint: width pixels, the destination advancing by its x pitch, the
   mask (Alpha8) by its x pitch, the source consecutively. */
typedef void (*VnFilterProc)(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc,
                             const VnSurfaceMemory* aMask, int32_t aWidth, int32_t aInvert,
                             const VnGradientRow* aColor, int32_t aTint, int32_t aOpacity,
                             int32_t aBlend);
/* One box-blur pass over a row: count outputs written down the destination
   column (advancing by its y pitch); source pixels outside [low, high)
   contribute nothing; left and right extents give the divisor near the
   ends. */
typedef void (*VnBlurProc)(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc,
                           int32_t aCount, int32_t aLow, int32_t aHigh, int32_t aLeft,
                           int32_t aRight, int32_t aRadius, int32_t aOpacity, int32_t aBlend);

#define VN_DECLARE_SET_PIXEL(aName) \
  void aName(const VnSurfaceMemory* aDst, int32_t aX, int32_t aY, const VnGradientRow* aColor);
#define VN_DECLARE_FILL_ROW(aName) \
  void aName(const VnSurfaceMemory* aDst, int32_t aWidth, const VnGradientRow* aColor);
#define VN_DECLARE_COPY_ROW(aName)                                                      \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, \
             const VnGradientRow* aColor);
#define VN_DECLARE_WARP_ROW(aName)                                                      \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, \
             int32_t aS, int32_t aT, int32_t aSS, int32_t aTS, int32_t aSrcWidth,       \
             int32_t aSrcHeight, const VnGradient* aGradient);
#define VN_DECLARE_FILTER(aName)                                                         \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc,                  \
             const VnSurfaceMemory* aMask, int32_t aWidth, int32_t aInvert,             \
             const VnGradientRow* aColor, int32_t aTint, int32_t aOpacity, int32_t aBlend);
#define VN_DECLARE_BLUR(aName)                                                              \
  void aName(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aCount,     \
             int32_t aLow, int32_t aHigh, int32_t aLeft, int32_t aRight, int32_t aRadius,  \
             int32_t aOpacity, int32_t aBlend);

/* Set-pixel and fill workers: Col (overwrite) or source-over of Col; Gradient
   steps the colour per pixel. The screen twins write RGB565. */
VN_DECLARE_SET_PIXEL(VnSetPixelSolid)
VN_DECLARE_SET_PIXEL(VnSetPixelSolidBlend)
VN_DECLARE_FILL_ROW(VnFillRowSolid)
VN_DECLARE_FILL_ROW(VnFillRowSolidBlend)
VN_DECLARE_FILL_ROW(VnFillRowGradient)
VN_DECLARE_FILL_ROW(VnFillRowGradientBlend)
VN_DECLARE_SET_PIXEL(VnScreenSetPixelSolid)
VN_DECLARE_SET_PIXEL(VnScreenSetPixelSolidBlend)
VN_DECLARE_FILL_ROW(VnScreenFillRowSolid)
VN_DECLARE_FILL_ROW(VnScreenFillRowSolidBlend)
VN_DECLARE_FILL_ROW(VnScreenFillRowGradient)
VN_DECLARE_FILL_ROW(VnScreenFillRowGradientBlend)
/* The opaque Solid fill of a whole area of the screen: height rows of width
   pixels from plane 1, a y pitch apart; the same pixels as the row worker
   row by row. */
void VnScreenFillAreaSolid(const VnSurfaceMemory* aDst, int32_t aWidth, int32_t aHeight,
                           const VnGradientRow* aColor);

/* Copy workers. Native and Index8 (through its CLUT) sources: plain copy,
   Blend (source-over), Solid/Gradient (scaled by the opacity o + 1) and
   SolidBlend/GradientBlend (source-over weighted by the opacity). Alpha8
   sources tint the colour of the record with the coverage. RGB565 sources
   are opaque, so they have no plain Blend form. */
VN_DECLARE_COPY_ROW(VnCopyNativeRow)
VN_DECLARE_COPY_ROW(VnCopyNativeRowBlend)
VN_DECLARE_COPY_ROW(VnCopyNativeRowSolid)
VN_DECLARE_COPY_ROW(VnCopyNativeRowSolidBlend)
VN_DECLARE_COPY_ROW(VnCopyNativeRowGradient)
VN_DECLARE_COPY_ROW(VnCopyNativeRowGradientBlend)
VN_DECLARE_COPY_ROW(VnCopyIndex8Row)
VN_DECLARE_COPY_ROW(VnCopyIndex8RowBlend)
VN_DECLARE_COPY_ROW(VnCopyIndex8RowSolid)
VN_DECLARE_COPY_ROW(VnCopyIndex8RowSolidBlend)
VN_DECLARE_COPY_ROW(VnCopyIndex8RowGradient)
VN_DECLARE_COPY_ROW(VnCopyIndex8RowGradientBlend)
VN_DECLARE_COPY_ROW(VnCopyAlpha8RowSolid)
VN_DECLARE_COPY_ROW(VnCopyAlpha8RowSolidBlend)
VN_DECLARE_COPY_ROW(VnCopyAlpha8RowGradient)
VN_DECLARE_COPY_ROW(VnCopyAlpha8RowGradientBlend)
VN_DECLARE_COPY_ROW(VnCopyRGB565Row)
VN_DECLARE_COPY_ROW(VnCopyRGB565RowSolid)
VN_DECLARE_COPY_ROW(VnCopyRGB565RowSolidBlend)
VN_DECLARE_COPY_ROW(VnCopyRGB565RowGradient)
VN_DECLARE_COPY_ROW(VnCopyRGB565RowGradientBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyNativeRow)
VN_DECLARE_COPY_ROW(VnScreenCopyNativeRowBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyNativeRowSolid)
VN_DECLARE_COPY_ROW(VnScreenCopyNativeRowSolidBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyNativeRowGradient)
VN_DECLARE_COPY_ROW(VnScreenCopyNativeRowGradientBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyIndex8Row)
VN_DECLARE_COPY_ROW(VnScreenCopyIndex8RowBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyIndex8RowSolid)
VN_DECLARE_COPY_ROW(VnScreenCopyIndex8RowSolidBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyIndex8RowGradient)
VN_DECLARE_COPY_ROW(VnScreenCopyIndex8RowGradientBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyAlpha8RowSolid)
VN_DECLARE_COPY_ROW(VnScreenCopyAlpha8RowSolidBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyAlpha8RowGradient)
VN_DECLARE_COPY_ROW(VnScreenCopyAlpha8RowGradientBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyRGB565Row)
/* The plain RGB565 copy onto the screen over a whole area: the same pixels
   as VnScreenCopyRGB565Row row by row. */
void VnScreenCopyRGB565Area(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth,
                            int32_t aHeight, const VnGradientRow* aColor);
VN_DECLARE_COPY_ROW(VnScreenCopyRGB565RowSolid)
VN_DECLARE_COPY_ROW(VnScreenCopyRGB565RowSolidBlend)
VN_DECLARE_COPY_ROW(VnScreenCopyRGB565RowGradient)
VN_DECLARE_COPY_ROW(VnScreenCopyRGB565RowGradientBlend)

/* Warp workers: nearest or (Filter) bilinear samples, then the forms of the
   copy workers, the opacity or tint colour taken from the gradient at the
   sampled source pixel. The Solid forms continue in the Gradient ones.
   The workers read the sampled pixels without checking the source's bounds
   (bilinear samples one column and row either side): the warp emulation
   keeps every read inside the source area. */
VN_DECLARE_WARP_ROW(VnWarpNativeRow)
VN_DECLARE_WARP_ROW(VnWarpNativeRowFilter)
VN_DECLARE_WARP_ROW(VnWarpNativeRowBlend)
VN_DECLARE_WARP_ROW(VnWarpNativeRowFilterBlend)
VN_DECLARE_WARP_ROW(VnWarpNativeRowGradient)
VN_DECLARE_WARP_ROW(VnWarpNativeRowFilterGradient)
VN_DECLARE_WARP_ROW(VnWarpNativeRowGradientBlend)
VN_DECLARE_WARP_ROW(VnWarpNativeRowFilterGradientBlend)
VN_DECLARE_WARP_ROW(VnWarpNativeRowSolid)
VN_DECLARE_WARP_ROW(VnWarpNativeRowFilterSolid)
VN_DECLARE_WARP_ROW(VnWarpNativeRowSolidBlend)
VN_DECLARE_WARP_ROW(VnWarpNativeRowFilterSolidBlend)
VN_DECLARE_WARP_ROW(VnWarpIndex8Row)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowFilter)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowBlend)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowFilterBlend)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowGradient)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowFilterGradient)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowGradientBlend)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowFilterGradientBlend)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowSolid)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowFilterSolid)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowSolidBlend)
VN_DECLARE_WARP_ROW(VnWarpIndex8RowFilterSolidBlend)
VN_DECLARE_WARP_ROW(VnWarpAlpha8RowGradient)
VN_DECLARE_WARP_ROW(VnWarpAlpha8RowFilterGradient)
VN_DECLARE_WARP_ROW(VnWarpAlpha8RowGradientBlend)
VN_DECLARE_WARP_ROW(VnWarpAlpha8RowFilterGradientBlend)
VN_DECLARE_WARP_ROW(VnWarpAlpha8RowSolid)
VN_DECLARE_WARP_ROW(VnWarpAlpha8RowFilterSolid)
VN_DECLARE_WARP_ROW(VnWarpAlpha8RowSolidBlend)
VN_DECLARE_WARP_ROW(VnWarpAlpha8RowFilterSolidBlend)
VN_DECLARE_WARP_ROW(VnWarpRGB565Row)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowFilter)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowGradient)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowFilterGradient)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowGradientBlend)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowFilterGradientBlend)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowSolid)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowFilterSolid)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowSolidBlend)
VN_DECLARE_WARP_ROW(VnWarpRGB565RowFilterSolidBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRow)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowFilter)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowFilterBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowGradient)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowFilterGradient)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowGradientBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowFilterGradientBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowSolid)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowFilterSolid)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowSolidBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpNativeRowFilterSolidBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8Row)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowFilter)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowFilterBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowGradient)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowFilterGradient)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowGradientBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowFilterGradientBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowSolid)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowFilterSolid)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowSolidBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpIndex8RowFilterSolidBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpAlpha8RowGradient)
VN_DECLARE_WARP_ROW(VnScreenWarpAlpha8RowFilterGradient)
VN_DECLARE_WARP_ROW(VnScreenWarpAlpha8RowGradientBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpAlpha8RowFilterGradientBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpAlpha8RowSolid)
VN_DECLARE_WARP_ROW(VnScreenWarpAlpha8RowFilterSolid)
VN_DECLARE_WARP_ROW(VnScreenWarpAlpha8RowSolidBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpAlpha8RowFilterSolidBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565Row)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowFilter)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowGradient)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowFilterGradient)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowGradientBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowFilterGradientBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowSolid)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowFilterSolid)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowSolidBlend)
VN_DECLARE_WARP_ROW(VnScreenWarpRGB565RowFilterSolidBlend)

/* Mask and tint filter workers: tint by the source's opacity or luminance,
   mix with the tint amount, weight by the opacity (and the mask byte), then
   overwrite or blend. VnFilterNative applies the opacity only. The Alpha8
   Mask and TintByLuminance forms and the RGB565 TintByOpacity forms are
   empty entries that return at once. */
VN_DECLARE_FILTER(VnFilterNative)
VN_DECLARE_FILTER(VnFilterNativeMask)
VN_DECLARE_FILTER(VnFilterNativeTintByOpacity)
VN_DECLARE_FILTER(VnFilterNativeTintByLuminance)
VN_DECLARE_FILTER(VnFilterNativeMaskTintByOpacity)
VN_DECLARE_FILTER(VnFilterNativeMaskTintByLuminance)
VN_DECLARE_FILTER(VnFilterIndex8Mask)
VN_DECLARE_FILTER(VnFilterIndex8TintByOpacity)
VN_DECLARE_FILTER(VnFilterIndex8TintByLuminance)
VN_DECLARE_FILTER(VnFilterIndex8MaskTintByOpacity)
VN_DECLARE_FILTER(VnFilterIndex8MaskTintByLuminance)
VN_DECLARE_FILTER(VnFilterAlpha8Mask)
VN_DECLARE_FILTER(VnFilterAlpha8TintByOpacity)
VN_DECLARE_FILTER(VnFilterAlpha8TintByLuminance)
VN_DECLARE_FILTER(VnFilterAlpha8MaskTintByOpacity)
VN_DECLARE_FILTER(VnFilterAlpha8MaskTintByLuminance)
VN_DECLARE_FILTER(VnFilterRGB565Mask)
VN_DECLARE_FILTER(VnFilterRGB565TintByOpacity)
VN_DECLARE_FILTER(VnFilterRGB565TintByLuminance)
VN_DECLARE_FILTER(VnFilterRGB565MaskTintByOpacity)
VN_DECLARE_FILTER(VnFilterRGB565MaskTintByLuminance)
VN_DECLARE_FILTER(VnScreenFilterNative)
VN_DECLARE_FILTER(VnScreenFilterNativeMask)
VN_DECLARE_FILTER(VnScreenFilterNativeTintByOpacity)
VN_DECLARE_FILTER(VnScreenFilterNativeTintByLuminance)
VN_DECLARE_FILTER(VnScreenFilterNativeMaskTintByOpacity)
VN_DECLARE_FILTER(VnScreenFilterNativeMaskTintByLuminance)
VN_DECLARE_FILTER(VnScreenFilterIndex8Mask)
VN_DECLARE_FILTER(VnScreenFilterIndex8TintByOpacity)
VN_DECLARE_FILTER(VnScreenFilterIndex8TintByLuminance)
VN_DECLARE_FILTER(VnScreenFilterIndex8MaskTintByOpacity)
VN_DECLARE_FILTER(VnScreenFilterIndex8MaskTintByLuminance)
VN_DECLARE_FILTER(VnScreenFilterAlpha8Mask)
VN_DECLARE_FILTER(VnScreenFilterAlpha8TintByOpacity)
VN_DECLARE_FILTER(VnScreenFilterAlpha8TintByLuminance)
VN_DECLARE_FILTER(VnScreenFilterAlpha8MaskTintByOpacity)
VN_DECLARE_FILTER(VnScreenFilterAlpha8MaskTintByLuminance)
VN_DECLARE_FILTER(VnScreenFilterRGB565Mask)
VN_DECLARE_FILTER(VnScreenFilterRGB565TintByOpacity)
VN_DECLARE_FILTER(VnScreenFilterRGB565TintByLuminance)
VN_DECLARE_FILTER(VnScreenFilterRGB565MaskTintByOpacity)
VN_DECLARE_FILTER(VnScreenFilterRGB565MaskTintByLuminance)

/* Box-blur passes (running sums, one pass per direction, output transposed).
   Native output: VnFilterNativeBlur (with opacity and blend),
   VnFilterIndex8Blur, VnFilterRGB565Blur; Alpha8 output:
   VnAlpha8FilterAlpha8Blur; RGB565 output: VnScreenFilterNativeBlur (with
   opacity and blend). Each keeps its own cache of the last radius. */
VN_DECLARE_BLUR(VnFilterNativeBlur)
VN_DECLARE_BLUR(VnFilterIndex8Blur)
VN_DECLARE_BLUR(VnAlpha8FilterAlpha8Blur)
VN_DECLARE_BLUR(VnFilterRGB565Blur)
VN_DECLARE_BLUR(VnScreenFilterNativeBlur)

#endif /* VNPIXDRV_H */
