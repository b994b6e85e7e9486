/*
 * Graphics engine: start-up, configuration, information and viewports
 * (source vnapi.cpp).
 *
 * The configuration globals are read when the named operations run and are
 * set by the main loop after the heap and before VnInitGraphicsEngine.
 *
 * Every operation here except VnGetGraphicsEngineInfo, VnEnableGfxTaskTracing
 * and the palette operations begins with the stack check (error 395 and a
 * panic outside the GUI thread's stack).
 */
#ifndef VNGFX_API_H
#define VNGFX_API_H

#include <stddef.h>
#include <stdint.h>

#include "vngfx_bitmap.h"
#include "vngfx_core.h"
#include "vnrte.h"

struct GfxViewport;

/*******************************************************************************
 * Configuration globals
 *
 * Plain 32-bit globals, set by the main loop after the heap and before
 * VnInitGraphicsEngine; read when the named operations run. The surface
 * cache limit VnMaxSurfaceCacheSize (default 0x800000 bytes) is declared
 * with the runtime's statistics in vnrte.h.
 ******************************************************************************/

/* Bitmap handling (defaults 1, 0, 1, 0, 0, 0, 0). */
extern int32_t VnLazyLoadBitmaps;
extern int32_t VnLazyLoadBitmapsIfAnimatedOnly;
extern int32_t VnDiscardBitmaps;
extern int32_t VnDiscardBitmapsIfAnimatedOnly;
extern int32_t VnDiscardBitmapsIfNotUsedInCurrentUpdate;
extern int32_t VnDiscardBitmapsIfNotUsedInRecentUpdates;
extern int32_t VnFullOffScreenBufferUpdate;

/* Screen update (defaults 1 and 0); the display adaptation clears
   VnPreserveFramebufferContent when the engine starts. */
extern int32_t VnPreserveFramebufferContent;
extern int32_t VnFullScreenUpdate;

/* Size of the glyph-cache surface (default 512 x 512; each raised to 32 and
   rewritten to whole cells by VnInitGfxCore); also the largest glyph the
   text operations accept. */
extern int32_t VnMaxGlyphSurfaceWidth;
extern int32_t VnMaxGlyphSurfaceHeight;

/* Capacity of the glyph cache; 0 (default) derives it from the surface
   size. */
extern int32_t VnMaxNoOfGlyphs;

/* Tasks per issue (default 100; clamped to 1..8192 by VnInitGfxCore). */
extern int32_t VnMaxIssueTasks;

/* Completed screen updates (0 at start); bitmaps stamp it into the surfaces
   they use. */
extern int32_t VnUpdateCycle;

/*******************************************************************************
 * Engine state
 ******************************************************************************/

/* The task trace procedure stored by VnEnableGfxTaskTracing (null at start;
   nothing reads it in this build). */
typedef void (*VnPrintGfxTasksProc)(void);
extern VnPrintGfxTasksProc VnPrintGfxTasks;

/*******************************************************************************
 * Start-up and shut-down
 ******************************************************************************/

/* Starts the engine's modules in order: display adaptation, core, bitmap
   reader, font reader, bidirectional text, attributed text, tasks. The
   argument goes to every module start except the core's (the main loop
   passes 0). 1 when every module started; otherwise the modules already
   started are closed, the step's error is reported (101, 105 to 110) and
   the result is 0. Call it once, after the heap and the configuration. */
int32_t VnInitGraphicsEngine(uintptr_t aArg);

/* Stops the font reader, the bitmap reader and the core (which executes all
   pending drawing and releases glyphs, surfaces and issues). Call it once at
   shut-down, after the viewport is released. */
void VnDoneGraphicsEngine(void);

/* Inside the engine: the module starts and closes that VnInitGraphicsEngine
   runs (the modules without a close have none here). */
struct VnGfxModules {
  int32_t (*InitGfx)(void* aArg);
  int32_t (*InitCore)(void);
  void (*DoneCore)(void);
  int32_t (*InitBitmaps)(void);
  void (*DoneBitmaps)(void);
  int32_t (*InitFonts)(void);
  void (*DoneFonts)(void);
  int32_t (*InitBidi)(uintptr_t aArg);
  int32_t (*InitAttrText)(uintptr_t aArg);
  int32_t (*InitTasks)(void);
};

/* The engine's own modules. */
extern const VnGfxModules VnGfxEngineModules;

/* The start sequence of VnInitGraphicsEngine over the given modules (no
   stack check): 1, or 0 after the closes and the error of the failing
   step. */
int32_t VnStartGfxModules(const VnGfxModules* aModules, uintptr_t aArg);

/*******************************************************************************
 * Information
 ******************************************************************************/

/* The engine's information record: version 13.00, its features, the bitmap
   resources it reads and its colour formats (VnColorFormatCode). */
struct VnGraphicsEngineInfo {
  uint32_t Version;                     /* major in bits 16-31, minor in 0-7 */
  uint8_t Gradients;                    /* feature bytes: 1 each             */
  uint8_t VectorGraphics;
  uint8_t WarpFunctions;
  uint8_t Blur;
  uint8_t Mask;
  uint8_t Tint;
  uint8_t BidiText;
  uint8_t Compression;
  uint8_t Reserved1[8];                 /* 0                                 */
  uint8_t NativeBitmapResources;        /* bitmap-resource bytes: 1 each     */
  uint8_t Index8BitmapResources;
  uint8_t RGB565BitmapResources;
  uint8_t FurtherBitmapResources;
  uint32_t Reserved2;                   /* 0                                 */
  int32_t NativeColorFormat;            /* VnColorFormatCode, or 0           */
  int32_t ScreenColorFormat;
  uint8_t ColorFormatInfo[12];          /* written by the pixel driver       */
};

static_assert(sizeof(VnGraphicsEngineInfo) == 48, "engine information: 48 bytes");
static_assert(offsetof(VnGraphicsEngineInfo, ColorFormatInfo) == 36,
              "colour-format bytes from offset 36");

/* The address of the information record, filled on the first call (with
   the native and screen formats of VnPixelDriverVariant and the pixel
   driver's colour-format bytes). No stack check. */
const VnGraphicsEngineInfo* VnGetGraphicsEngineInfo(void);

/* Stores the procedure in VnPrintGfxTasks and reports error 190: this build
   has no task tracing. No stack check. */
void VnEnableGfxTaskTracing(VnPrintGfxTasksProc aProc);

/* Inside the engine: the native and screen format codes of a pixel-driver
   variant word (0x701 -> 1 and 7, 0x801 -> 1 and 8, 1 -> 1 and 0; 2, 6 and
   11 -> that code and 0; anything else 0 and 0). */
void VnColorFormatsOfVariant(uint32_t aVariant, int32_t* aNative, int32_t* aScreen);

/*******************************************************************************
 * Viewports
 ******************************************************************************/

struct VnViewport;

/* Called at the end of every update with the viewport, the display
   adaptation's viewport, the three display handles and the rectangle shown
   (x1, y1, x2, y2; empty when nothing was shown). The result is ignored. */
typedef int32_t (*VnUpdateProc)(VnViewport* aViewport, GfxViewport* aGfxViewport,
                                void* aDisplay1, void* aDisplay2, void* aDisplay3, int32_t aX1,
                                int32_t aY1, int32_t aX2, int32_t aY2);

/* The record behind a viewport handle (one heap block, counted in
   VnResourcesMemory). Between updates the bitmap has a 0 x 0 frame and the
   surface no driver handle; during one they have the size of the updated
   area and the back frame buffer. The surface is not in the surface cache. */
struct VnViewport {
  int32_t Width;
  int32_t Height;
  VnBitmap Bitmap;                      /* format -1, one frame, one surface */
  VnBitmapFrame Frame;                  /* on Surface, origin (0, 0)         */
  VnSurface* SurfaceSlot;               /* holds &Surface                    */
  VnSurface Surface;                    /* format -1, use and ref count 1    */
  VnRect UpdateRect;                    /* the update in progress, else 0    */
  uint8_t Updating;
  VnUpdateProc UpdateProc;              /* or null                           */
  void* Display1;                       /* display handles of the creator    */
  void* Display2;
  void* Display3;
  GfxViewport* DisplayViewport;         /* the display adaptation's viewport */
};

/* A viewport of the size (width, height) on the extent of the display: the
   display adaptation's viewport is made with the size, the extent's
   position and size, the mode word, the value clamped to 0..255 and the
   three display handles. Null after error 149 (size or extent empty), 26
   (no memory) or 150 (the display adaptation refused). */
VnViewport* VnInitViewport(VnPoint aSize, VnRect aExtent, int32_t aMode, int32_t aValue,
                           void* aDisplay1, void* aDisplay2, void* aDisplay3,
                           VnUpdateProc aUpdateProc);

/* Releases the viewport (null is ignored); an update in progress is ended
   with the empty area first, so nothing more is shown. */
void VnDoneViewport(VnViewport* aViewport);

/* Ends an update in progress with the empty area; the point is not used.
   0. */
int32_t VnConfigViewport(VnViewport* aViewport, VnPoint aUnused);

/* Begins an update of the whole viewport: waits until the display shows the
   buffer committed last and returns the viewport's bitmap over the back
   frame buffer. Null after VnErrorPD 151 (null viewport or an update in
   progress) or 154 (no back buffer); the viewport stays idle then. */
VnBitmap* VnBeginUpdate(VnViewport* aViewport);

/* Begins an update of the area (clipped to the viewport): the bitmap covers
   just that area, its coordinates relative to the area's top-left corner.
   Null without an error for an area outside the viewport; null after
   VnErrorPD 152 (null viewport or an update in progress) or 155 (the
   display adaptation refused the area: the double-buffered one always
   does). */
VnBitmap* VnBeginUpdateArea(VnViewport* aViewport, VnRect aArea);

/* Ends the update: executes all drawing into the bitmap, shows the part of
   the area within the update's rectangle (nothing when that is empty),
   calls the update procedure with it, cleans the surface cache, makes the
   viewport idle and counts the update in VnUpdateCycle. VnErrorPD 153 for a
   null viewport or when no update is in progress. */
void VnEndUpdate(VnViewport* aViewport, VnRect aArea);

/*******************************************************************************
 * Palette
 *
 * Stubs of this RGB565 build: no palette, no stack check.
 ******************************************************************************/

/* 0 (all channels). */
VnColor VnIndexToColor(int32_t aIndex);
/* 0. */
int32_t VnColorToIndex(VnColor aColor);
/* 0. */
int32_t VnAllocUserColor(VnColor aColor);
/* Does nothing. */
void VnFreeUserColor(int32_t aIndex);
/* Does nothing. */
void VnSetUserColor(int32_t aIndex, VnColor aColor);
/* 0. */
int32_t VnFindUserColor(VnColor aColor);

#endif /* VNGFX_API_H */
