/*
 * Graphics engine: configuration globals, start-up and shut-down, the
 * information record, viewports over the display adaptation and the palette
 * stubs of this RGB565 build.
 */
#include "vngfx_api.h"

#include <string.h>

#include "gfxdisplay.h"
#include "vnerrors.h"
#include "vngfx.h"
#include "vnresfmt.h"

#ifndef VN_SURFACE_ROTATION
// When this is set to 90, the size and every area are transposed before they reach the display
// adaptation; the engine's own coordinates stay unrotated.
#define VN_SURFACE_ROTATION 0
#endif

/*******************************************************************************
 * Configuration and engine state
 ******************************************************************************/

int32_t VnLazyLoadBitmaps = 1;
int32_t VnLazyLoadBitmapsIfAnimatedOnly = 0;
int32_t VnDiscardBitmaps = 1;
int32_t VnDiscardBitmapsIfAnimatedOnly = 0;
int32_t VnDiscardBitmapsIfNotUsedInCurrentUpdate = 0;
int32_t VnDiscardBitmapsIfNotUsedInRecentUpdates = 0;
int32_t VnFullOffScreenBufferUpdate = 0;
int32_t VnFullScreenUpdate = 0;

// Counts completed VnEndUpdate calls; the increment is done in unsigned arithmetic so it wraps
// instead of overflowing.
int32_t VnUpdateCycle = 0;
VnPrintGfxTasksProc VnPrintGfxTasks = nullptr;

namespace {

// Bytes charged to the resource tally when a viewport is created and refunded when it is freed.
constexpr int32_t kViewportSize = static_cast<int32_t>(sizeof(VnViewport));

/* x2 - x1 as the board computes it (wrapping). */
inline int32_t Extent(int32_t aFrom, int32_t aTo) {
  // The unsigned subtraction makes wrapping well defined. For example, 10 to 50 gives 40, and a
  // reversed pair gives a negative extent that VnInitViewport rejects as smaller than 1.
  return static_cast<int32_t>(static_cast<uint32_t>(aTo) - static_cast<uint32_t>(aFrom));
}

/* Closes the font reader (when started), the bitmap reader (when started)
   and the core after a failing step, then reports the step's error. */
int32_t Fail(const VnGfxModules* aModules, bool aFontsStarted, bool aBitmapsStarted,
             int32_t aError) {
  // Modules are closed in reverse order of their start: fonts, then bitmaps, then core. The table
  // has no close step for the display adaptation, bidi, attributed text or tasks.
  if (aFontsStarted) aModules->DoneFonts();
  if (aBitmapsStarted) aModules->DoneBitmaps();
  aModules->DoneCore();
  VnError(aError);
  return 0;
}

/* Ends an update with the empty area: the buffers are not swapped. */
void EndWithNothingShown(VnViewport* aViewport) { VnEndUpdate(aViewport, VnRect{0, 0, 0, 0}); }

/* Makes the viewport's bitmap cover an area of w x h pixels of the driver
   surface, or nothing (null surface and 0 x 0). */
void CoverArea(VnViewport* aViewport, void* aHandle, VnRect aRect) {
  const int32_t w = Extent(aRect.X1, aRect.X2);
  const int32_t h = Extent(aRect.Y1, aRect.Y2);
  aViewport->Bitmap.FrameSize = VnPoint{w, h};
  aViewport->Surface.Width = static_cast<int16_t>(w);
  aViewport->Surface.Height = static_cast<int16_t>(h);
  aViewport->Surface.Handle = aHandle;
  aViewport->UpdateRect = aRect;
  aViewport->Updating = aHandle != nullptr;
}

}  // namespace

/*******************************************************************************
 * Start-up and shut-down
 ******************************************************************************/

const VnGfxModules VnGfxEngineModules = {
    GfxInitGfx, VnInitGfxCore, VnDoneGfxCore, VnBmpInit,      VnBmpDone,
    VnFntInit,  VnFntDone,     VnInitBidi,    VnInitAttrText, VnGfxTasksInit};

int32_t VnStartGfxModules(const VnGfxModules* aModules, uintptr_t aArg) {
  // The first two failures only report, because nothing before them is left to close.
  if (!aModules->InitGfx(reinterpret_cast<void*>(aArg))) {
    VnError(kErrorStartGfx);
    return 0;
  }
  if (!aModules->InitCore()) {
    VnError(kErrorStartCore);
    return 0;
  }
  // Each later failure closes exactly the readers already started: a bitmap failure closes the
  // core only, a font failure also closes the bitmaps, and any failure after that closes all
  // three.
  if (!aModules->InitBitmaps()) return Fail(aModules, false, false, kErrorStartBitmaps);
  if (!aModules->InitFonts()) return Fail(aModules, false, true, kErrorStartFonts);
  if (!aModules->InitBidi(aArg)) return Fail(aModules, true, true, kErrorStartBidi);
  if (!aModules->InitAttrText(aArg)) return Fail(aModules, true, true, kErrorStartAttrText);
  if (!aModules->InitTasks()) return Fail(aModules, true, true, kErrorStartTasks);
  return 1;
}

int32_t VnInitGraphicsEngine(uintptr_t aArg) {
  VnStackCheck();
  return VnStartGfxModules(&VnGfxEngineModules, aArg);
}

// Shut-down closes fonts, bitmaps and core in the reverse of their start order, the same order
// Fail uses.
void VnDoneGraphicsEngine(void) {
  VnStackCheck();
  VnFntDone();
  VnBmpDone();
  VnDoneGfxCore();
}

/*******************************************************************************
 * Information
 ******************************************************************************/

void VnColorFormatsOfVariant(uint32_t aVariant, int32_t* aNative, int32_t* aScreen) {
  *aNative = 0;
  *aScreen = 0;
  // A variant not listed here leaves both formats at 0. The four plain variants also leave the
  // screen format at 0.
  switch (aVariant) {
    case 0x701:
      *aNative = VnColorFormatRGBA8888;
      *aScreen = VnColorFormatRGB565;
      break;
    case 0x801:
      *aNative = VnColorFormatRGBA8888;
      *aScreen = 8;
      break;
    case 1:
    case 2:
    case VnColorFormatLumA44:
    case VnColorFormatIndex8:
      *aNative = static_cast<int32_t>(aVariant);
      break;
    default:
      break;
  }
}

const VnGraphicsEngineInfo* VnGetGraphicsEngineInfo(void) {
  // The static record starts zeroed, so a Version of 0 means it is not filled yet; the first call
  // fills it and every later call returns the same record.
  static VnGraphicsEngineInfo info;
  if (info.Version == 0) {
    info.Version = 0x000D0000u;
    info.Gradients = 1;
    info.VectorGraphics = 1;
    info.WarpFunctions = 1;
    info.Blur = 1;
    info.Mask = 1;
    info.Tint = 1;
    info.BidiText = 1;
    info.Compression = 1;
    info.NativeBitmapResources = 1;
    info.Index8BitmapResources = 1;
    info.RGB565BitmapResources = 1;
    info.FurtherBitmapResources = 1;
    VnColorFormatsOfVariant(VnPixelDriverVariant, &info.NativeColorFormat, &info.ScreenColorFormat);
    // The colour-format-specific fields are filled after the general ones, so that step sees the
    // formats already set.
    VnGetColorFormatSpecificInfo(&info);
  }
  return &info;
}

void VnEnableGfxTaskTracing(VnPrintGfxTasksProc aProc) {
  // The procedure is stored even though the error is always raised, so the global changes while
  // the caller is still told tracing is unavailable.
  VnPrintGfxTasks = aProc;
  VnError(kErrorNoTaskTracing);
}

/*******************************************************************************
 * Viewports
 ******************************************************************************/

VnViewport* VnInitViewport(VnPoint aSize, VnRect aExtent, int32_t aMode, int32_t aValue,
                           void* aDisplay1, void* aDisplay2, void* aDisplay3,
                           VnUpdateProc aUpdateProc) {
  VnStackCheck();
  const int32_t extentWidth = Extent(aExtent.X1, aExtent.X2);
  const int32_t extentHeight = Extent(aExtent.Y1, aExtent.Y2);
  // Both the requested size and the extent must be at least 1x1; a reversed extent corner fails
  // here as well.
  if (aSize.X < 1 || aSize.Y < 1 || extentWidth < 1 || extentHeight < 1) {
    VnError(kErrorEmptyViewport);
    return nullptr;
  }
  VnViewport* viewport = static_cast<VnViewport*>(VnAlloc(kViewportSize));
  if (viewport == nullptr) {
    VnError(kErrorNoViewportMemory);
    return nullptr;
  }
  // The value is clamped to 0..255, so 300 becomes 255 and -5 becomes 0.
  const int32_t value = aValue < 0 ? 0 : aValue > 255 ? 255 : aValue;
#if VN_SURFACE_ROTATION == 90
  // Only the application width and height are swapped for the rotated panel; the extent is passed
  // unchanged.
  GfxViewport* display = GfxInitViewport(aSize.Y, aSize.X, aExtent.X1, aExtent.Y1, extentWidth,
                                         extentHeight, aMode, value, aDisplay1, aDisplay2, aDisplay3);
#else
  GfxViewport* display = GfxInitViewport(aSize.X, aSize.Y, aExtent.X1, aExtent.Y1, extentWidth,
                                         extentHeight, aMode, value, aDisplay1, aDisplay2, aDisplay3);
#endif

  // The record is cleared and filled even when the adaptation refused, and then freed just below
  // without ever being charged to the tally.
  memset(viewport, 0, sizeof(VnViewport));
  viewport->Width = aSize.X;
  viewport->Height = aSize.Y;
  // The bitmap has one frame and one surface, and its frame and surface slot point into the
  // viewport record itself, so it needs no allocation of its own and lives exactly as long as the
  // viewport.
  VnBitmap& bitmap = viewport->Bitmap;
  bitmap.Format = VnSurfaceFormatFrameBuffer;
  bitmap.NoOfFrames = 1;
  bitmap.NoOfVirtFrames = 1;
  bitmap.Frames = &viewport->Frame;
  bitmap.NoOfSurfaces = 1;
  bitmap.Surfaces = &viewport->SurfaceSlot;
  viewport->Frame.Surface = &viewport->Surface;
  viewport->SurfaceSlot = &viewport->Surface;
  viewport->Surface.Format = VnSurfaceFormatFrameBuffer;
  viewport->Surface.UseCount = 1;
  viewport->Surface.RefCount = 1;
  viewport->UpdateProc = aUpdateProc;
  viewport->Display1 = aDisplay1;
  viewport->Display2 = aDisplay2;
  viewport->Display3 = aDisplay3;
  viewport->DisplayViewport = display;

  if (display == nullptr) {
    VnFree(viewport);
    VnError(kErrorViewportRefused);
    return nullptr;
  }
  VnCountResourcesMemory(kViewportSize);
  return viewport;
}

void VnDoneViewport(VnViewport* aViewport) {
  VnStackCheck();
  if (aViewport == nullptr) return;
  // An open update is closed with the empty area first, so nothing is swapped or committed before
  // the adaptation records are freed.
  if (aViewport->Updating) EndWithNothingShown(aViewport);
  GfxDoneViewport(aViewport->DisplayViewport);
  VnFree(aViewport);
  VnCountResourcesMemory(-kViewportSize);
}

// No size is ever changed and the result is always 0; the only effect is ending an open update
// without showing it.
int32_t VnConfigViewport(VnViewport* aViewport, VnPoint) {
  VnStackCheck();
  if (aViewport != nullptr && aViewport->Updating) EndWithNothingShown(aViewport);
  return 0;
}

VnBitmap* VnBeginUpdate(VnViewport* aViewport) {
  VnStackCheck();
  // Nested begins are refused: Updating stays true from the CoverArea of a begin until the
  // CoverArea at the end of VnEndUpdate.
  if (aViewport == nullptr || aViewport->Updating) {
    VnErrorPD(kErrorBeginUpdate, aViewport, 0);
    return nullptr;
  }
  GfxSurface* back = GfxBeginUpdate(aViewport->DisplayViewport);
  if (back == nullptr) {
    VnErrorPD(kErrorNoBackBuffer, aViewport, 0);
    return nullptr;
  }
  // The whole viewport is covered, and the surface handle is the adaptation's back-buffer
  // descriptor.
  CoverArea(aViewport, back, VnRect{0, 0, aViewport->Width, aViewport->Height});
  return &aViewport->Bitmap;
}

VnBitmap* VnBeginUpdateArea(VnViewport* aViewport, VnRect aArea) {
  VnStackCheck();
  if (aViewport == nullptr || aViewport->Updating) {
    VnErrorPD(kErrorBeginUpdateArea, aViewport, 0);
    return nullptr;
  }
  const VnRect area = VnIntersectRect(aArea, VnRect{0, 0, aViewport->Width, aViewport->Height});
  // An area lying wholly outside the viewport returns null without reporting an error.
  if (VnIsRectEmpty(area)) return nullptr;
#if VN_SURFACE_ROTATION == 90
  // With rotation, x becomes Height - Y2, y becomes X1, and width and height swap. For example,
  // with Height 272 and an area of X 5..50, Y 10..20, the adaptation gets (252, 5) and 10x45.
  GfxSurface* surface =
      GfxBeginUpdateArea(aViewport->DisplayViewport, aViewport->Height - area.Y2, area.X1,
                         area.Y2 - area.Y1, area.X2 - area.X1);
#else
  GfxSurface* surface = GfxBeginUpdateArea(aViewport->DisplayViewport, area.X1, area.Y1,
                                           area.X2 - area.X1, area.Y2 - area.Y1);
#endif
  // With the adaptation in gfxdisplay.cpp the area begin always returns null, so this path always
  // reports the refusal.
  if (surface == nullptr) {
    VnErrorPD(kErrorAreaRefused, aViewport, 0);
    return nullptr;
  }
  CoverArea(aViewport, surface, area);
  return &aViewport->Bitmap;
}

void VnEndUpdate(VnViewport* aViewport, VnRect aArea) {
  VnStackCheck();
  if (aViewport == nullptr || !aViewport->Updating) {
    VnErrorPD(kErrorEndUpdate, aViewport, 0);
    return;
  }
  // Only the part of the area inside the rect opened by the begin is passed on and reported.
  const VnRect r = VnIntersectRect(aArea, aViewport->UpdateRect);
  // The wait on the viewport's surface comes before GfxEndUpdate, which swaps and commits that
  // very buffer.
  VnWaitForSurface(&aViewport->Surface, 0);
#if VN_SURFACE_ROTATION == 90
  GfxEndUpdate(aViewport->DisplayViewport, aViewport->Height - r.Y2, r.X1, r.Y2 - r.Y1,
               r.X2 - r.X1);
#else
  GfxEndUpdate(aViewport->DisplayViewport, r.X1, r.Y1, r.X2 - r.X1, r.Y2 - r.Y1);
#endif
  // The update procedure gets the clipped rect in viewport coordinates, unrotated and as corners
  // rather than a size.
  if (aViewport->UpdateProc != nullptr)
    aViewport->UpdateProc(aViewport, aViewport->DisplayViewport, aViewport->Display1,
                          aViewport->Display2, aViewport->Display3, r.X1, r.Y1, r.X2, r.Y2);
  VnCleanSurfaceCache(nullptr);
  // Covering nothing clears Updating, which is what allows the next begin.
  CoverArea(aViewport, nullptr, VnRect{0, 0, 0, 0});
  VnUpdateCycle = static_cast<int32_t>(static_cast<uint32_t>(VnUpdateCycle) + 1u);
}

/*******************************************************************************
 * Palette stubs
 ******************************************************************************/

VnColor VnIndexToColor(int32_t) { return VnColor{0, 0, 0, 0}; }

// This build keeps no palette: index and user-colour lookups always give 0, and the setters do
// nothing.
int32_t VnColorToIndex(VnColor) { return 0; }

int32_t VnAllocUserColor(VnColor) { return 0; }

void VnFreeUserColor(int32_t) {}

void VnSetUserColor(int32_t, VnColor) {}

int32_t VnFindUserColor(VnColor) { return 0; }
