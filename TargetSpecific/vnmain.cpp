/*
 * Entry point, GUI thread and main loop of the firmware.
 */
#include "vnmain.h"

#include "Core.h"
#include "DeviceDriver.h"
#include "Graphics.h"
#include "vnbsp.h"
#include "vncolorformat.h"
#include "vngfx.h"
#include "vnmainstate.h"

/* The clock's valid range and default, and the heap pool: the rest of the
   8 MB SDRAM behind the two frame buffers. */
#define VN_CLOCK_VALID_FROM 978307200U  /* 2001-01-01 00:00:00 UTC */
// The RTC is set to this count of seconds only when its reading lies below VN_CLOCK_VALID_FROM; a
// reading at or above it is kept.
#define VN_CLOCK_DEFAULT 1669042800U    /* 2022-11-21 15:00:00 UTC */
// Two 480 x 272 RGB565 buffers of 261120 bytes (0x3FC00) each end at 0x7F800, leaving 0x800000 -
// 0x7F800 = 7866368 bytes for the heap.
#define VN_HEAP_POOL_OFFSET 0x7F800U
#define VN_HEAP_POOL_SIZE 7866368       /* 0x800000 - 0x7F800 */
#define VN_LABEL "%-45s"                /* labels padded to 45 characters */

// The root is locked in VnInit and unlocked in VnDone; both pointers are cleared only at the very
// end of VnDone.
CoreRoot* RootObject = 0;
VnViewport* Viewport = 0;
// Filled by VnBspDisplayInit and read afterwards by the touch start, the viewport and the system
// information.
VnDisplayInfo DisplayInfo;

/*******************************************************************************
 * Entry point and GUI thread
 ******************************************************************************/

int main(void) {
  VnBspSystemInit();
  VnBspConsoleInit();
  // VnBspSystemInit comes first because the thread's VnInit places the frame buffers and the heap
  // in the SDRAM it sets up; the thread runs only once the scheduler starts.
  VnBspOsThreadCreate(GuiThread, VN_GUI_THREAD_PRIORITY, VN_GUI_THREAD_STACK_SIZE, 0);
  VnBspOsStartScheduler();
  VnBspConsoleDone();
  VnBspSystemDone();
  return 0;
}

void GuiThread(void* aArgument) {
  (void)aArgument;
  // The volatile local lives in the thread's first frame, so its address serves as the stack top
  // and the area extends VN_GUI_THREAD_STACK_RANGE bytes below it, as on a downward-growing stack.
  volatile uint8_t entry = 0;
  const uintptr_t top = (uintptr_t)&entry;
  VnSetStackAddressArea((const void*)top, (const void*)(top - VN_GUI_THREAD_STACK_RANGE));

  // A failed step ends the thread without VnDone, leaving the steps that succeeded as they are.
  if (!VnInit()) return;
  VnPrintSystemInfo();
  // On the board VnProcess never returns 0, so VnDone runs only on the host after a stop request.
  while (VnProcess()) {
  }
  VnDone();
}

/*******************************************************************************
 * Initialisation
 ******************************************************************************/

/* The result of one step: "[OK]" and non-zero, or "[failed]" and 0. */
static int32_t StepResult(bool aSucceeded) {
  VnPrint(aSucceeded ? "[OK]\n" : "[failed]\n");
  return aSucceeded ? 1 : 0;
}

static void Configure(void) {
  VnMaxStringCacheSize = 0x4000;
  VnMaxSurfaceCacheSize = 0x400000;
  VnMaxGlyphSurfaceWidth = 256;
  VnMaxGlyphSurfaceHeight = 256;
  VnMaxNoOfGlyphs = 0;
  VnMaxIssueTasks = 100;
  VnLazyLoadBitmaps = 1;
  VnLazyLoadBitmapsIfAnimatedOnly = 1;
  VnDiscardBitmaps = 1;
  VnDiscardBitmapsIfAnimatedOnly = 1;
  VnDiscardBitmapsIfNotUsedInCurrentUpdate = 0;
  VnDiscardBitmapsIfNotUsedInRecentUpdates = 0;
}

int32_t VnInit(void) {
  VnBspClockInit();
  if (VnBspClockGetTime() < VN_CLOCK_VALID_FROM) VnBspClockSetTime(VN_CLOCK_DEFAULT);

  VnPrint(VN_LABEL, "Initialize Display...");
  // The width and height are passed but the board's own 480 x 272 fills DisplayInfo, which the
  // touch step reads next, so the display must start first.
  if (!StepResult(VnBspDisplayInit(VnScreenSize.X, VnScreenSize.Y, &DisplayInfo) != 0)) return 0;

  VnPrint(VN_LABEL, "Initialize Touch Driver...");
  if (!StepResult(VnBspTouchInit(VnScreenSize.X, VnScreenSize.Y, &DisplayInfo) != 0)) return 0;

  VnPrint(VN_LABEL, "Initialize Memory Manager...");
  if (!StepResult(VnInitHeap(0) != 0)) return 0;
  // The pool begins right behind the second frame buffer and runs to the end of the 8 MB SDRAM;
  // Configure sets the cache limits after it is added and before the graphics engine starts.
  VnAddHeapMemoryPool(VnBspSdramGetBase() + VN_HEAP_POOL_OFFSET, VN_HEAP_POOL_SIZE);
  Configure();

  VnPrint(VN_LABEL, "Initialize Graphics Engine...");
  if (!StepResult(VnInitGraphicsEngine(0) != 0)) return 0;

  VnPrint(VN_LABEL, "Initialize Invocation Queue...");
  if (!StepResult(VnInitInvocations(64) != 0)) return 0;
  DeviceDriver_Initialize();

  /* An application class that is not a root fails the step as a missing
     object would (the object is left to the collector). */
  VnPrint(VN_LABEL, "Create Vantrel Root Object...");
  // The lock keeps the root from being freed by the VnReclaimMemory of each busy iteration until
  // VnDone unlocks it.
  RootObject = VnCast<CoreRoot>(VnNewObjectIndirect(VnApplicationClass, 0));
  if (!StepResult(RootObject != 0)) return 0;
  VnLockObject(VnObj(RootObject));
  CoreRoot__Initialize(RootObject, VnScreenSize);

  VnPrint(VN_LABEL, "Create Vantrel Viewport...");
  // The viewport covers the whole buffer and gets both frame-buffer addresses; a failure here
  // returns 0 with display, touch, heap and engine still initialised.
  const VnRect extent = {0, 0, DisplayInfo.BufferWidth, DisplayInfo.BufferHeight};
  Viewport = VnInitViewport(VnScreenSize, extent, 0, 255, DisplayInfo.FrameBufferAddress,
                            DisplayInfo.DoubleBufferAddress, 0, 0);
  return StepResult(Viewport != 0);
}

/*******************************************************************************
 * Main loop
 ******************************************************************************/

/* What an iteration returns: the board's main loop never ends; the host's
   ends once the simulator asks the firmware to stop. */
static int32_t IterationResult(void) {
#if defined(__arm__)
  return 1;
#else
  return VnBspStopRequested() ? 0 : 1;
#endif
}

/* This poll's touch events as presses, moves and releases of the root's
   fingers; non-zero when a view received one. */
static int32_t ProcessTouch(void) {
  VnTouchEvent* events = 0;
  const int32_t count = VnBspTouchGetEvents(&events);
  int32_t work = 0;
  // The count is 0 whenever the poll wrote no events pointer, so the loop then does nothing.
  for (int32_t i = 0; events && i < count; i++) {
    const VnTouchEvent& event = events[i];
    const VnPoint position = {event.X, event.Y};
    // States 1 and 3 go through the same hitting call, told apart by its second argument 1 or 0,
    // state 2 moves the finger and any other state is ignored; finger 2 lifting at (100, 50) calls
    // hitting with 0, 2, (100, 50).
    switch (event.State) {
      case 1:
        work |= CoreRoot__DriveMultiTouchHitting(RootObject, 1, event.Finger, position);
        break;
      case 2:
        work |= CoreRoot__DriveMultiTouchMovement(RootObject, event.Finger, position);
        break;
      case 3:
        work |= CoreRoot__DriveMultiTouchHitting(RootObject, 0, event.Finger, position);
        break;
      default:
        break;
    }
  }
  return work;
}

/* The piecewise update of modes 1 (one pass over the areas the board hands
   out) and 2 (a pass for each of the root's regions). An area whose update
   cannot begin is left out, as a whole update is in mode 0. */
static void UpdatePiecewise(GraphicsCanvas* aCanvas) {
  const bool eachRegion = DisplayInfo.UpdateMode == 2;
  const int32_t count = CoreRoot__BeginUpdate(RootObject);
  VnRect area = {0, 0, 0, 0};
  // Regions are visited from last to first; in mode 1 the area starts empty, the board fills it
  // and the loop stops after one pass, so mode 1 still needs a count of at least 1.
  for (int32_t i = count - 1; i >= 0; i--) {
    if (eachRegion) area = CoreRoot__GetUpdateRegion(RootObject, i);
    while (VnBspDisplayGetUpdateArea(&area)) {
      VnBitmap* bitmap = VnBeginUpdateArea(Viewport, area);
      // Skipping an area still asks the board for the next one, since the loop condition calls
      // VnBspDisplayGetUpdateArea again.
      if (!bitmap) continue;
      GraphicsCanvas__AttachBitmap(aCanvas, bitmap);
      CoreRoot__UpdateCanvas(RootObject, aCanvas, VnNewPoint(area.X1, area.Y1));
      GraphicsCanvas__DetachBitmap(aCanvas);
      VnEndUpdate(Viewport, area);
    }
    if (!eachRegion) break;
  }
  CoreRoot__EndUpdate(RootObject);
}

/* Draws the root's invalid areas through a new canvas (never locked: the
   collection at the end of the iteration reclaims it). */
static void UpdateScreen(void) {
  GraphicsCanvas* canvas = VnNew<GraphicsCanvas>();
  if (!canvas) return;
  if (DisplayInfo.UpdateMode != 0) {
    UpdatePiecewise(canvas);
    return;
  }
  VnBitmap* bitmap = VnBeginUpdate(Viewport);
  // When no bitmap can be had nothing is drawn and VnEndUpdate is not called.
  if (!bitmap) return;
  GraphicsCanvas__AttachBitmap(canvas, bitmap);
  const VnRect drawn = CoreRoot__UpdateGE20(RootObject, canvas);
  GraphicsCanvas__DetachBitmap(canvas);
  VnEndUpdate(Viewport, drawn);
}

int32_t VnProcess(void) {
  int32_t work = DeviceDriver_ProcessData();
  work |= VnProcessInvocations();
  work |= ProcessTouch();
  work |= VnProcessTimers();
  work |= VnProcessSignals();

  // With no work the loop sleeps until the next timer expiration, taken as a timeout in ms and
  // capped at 10 by VnBspEventWait; a value of 0 or less returns at once and the next iteration
  // polls again.
  if (!work) {
    VnBspEventWait(VnNextTimerExpiration());
    return IterationResult();
  }
  // Drawing, heap verification and reclaim run only in iterations that did work, so an idle loop
  // never collects and the root is redrawn only when it reports a need.
  if (CoreRoot__DoesNeedUpdate(RootObject)) UpdateScreen();
  VnVerifyHeap();
  VnReclaimMemory();
  return IterationResult();
}

/*******************************************************************************
 * Shut-down
 ******************************************************************************/

void VnDone(void) {
  VnPrint(VN_LABEL, "Shutting down Application...");
  // The viewport goes before the root is unlocked, and the reclaim right after the unlock frees
  // the root while the heap still exists; the heap is released only after the invocation queue and
  // the graphics engine.
  VnDoneViewport(Viewport);
  VnUnlockObject(VnObj(RootObject));
  VnReclaimMemory();
  VnPrint("[OK]\n");
  DeviceDriver_Deinitialize();

  VnPrint(VN_LABEL, "Deinitialize Invocation Queue...");
  VnDoneInvocations();
  VnPrint("[OK]\n");

  VnPrint(VN_LABEL, "Deinitialize Graphics Engine...");
  VnDoneGraphicsEngine();
  VnPrint("[OK]\n");

  VnDoneHeap();

  VnPrint(VN_LABEL, "Deinitialize Touch Driver...");
  VnBspTouchDone();
  VnPrint("[OK]\n");

  VnPrint(VN_LABEL, "Deinitialize Display Driver...");
  // The display goes last, deleting the frame-buffer semaphore after everything that could draw
  // has stopped.
  VnBspDisplayDone(&DisplayInfo);
  VnPrint("[OK]\n");

  Viewport = 0;
  RootObject = 0;
}

/*******************************************************************************
 * System information
 ******************************************************************************/

#if defined(__clang__)
#define VN_TOOLCHAIN "Clang"
#define VN_TOOLCHAIN_VERSION_LABEL "Clang version"
#define VN_TOOLCHAIN_VERSION __clang_version__
#elif defined(__GNUC__)
#define VN_TOOLCHAIN "GCC"
#define VN_TOOLCHAIN_VERSION_LABEL "GCC version"
#define VN_TOOLCHAIN_VERSION __VERSION__
#else
#define VN_TOOLCHAIN "unknown"
#define VN_TOOLCHAIN_VERSION_LABEL "Toolchain version"
#define VN_TOOLCHAIN_VERSION "unknown"
#endif

/* Addresses as the firmware uses them: eight digits on the board (and on a
   host where the SDRAM lies at its board address), more where it does not. */
#if UINTPTR_MAX == 0xFFFFFFFF
#define VN_ADDRESS_LINE VN_LABEL "0x%08X  \n"
// On 32-bit targets addresses print as exactly eight hex digits; elsewhere a 64-bit value prints
// with at least eight.
typedef uint32_t VnAddressValue;
#else
#define VN_ADDRESS_LINE VN_LABEL "0x%08lX  \n"
typedef uint64_t VnAddressValue;
#endif

static void PrintText(const char* aLabel, const char* aValue) {
  VnPrint(VN_LABEL "%s      \n", aLabel, aValue);
}

static void PrintAddress(const char* aLabel, const void* aAddress) {
  VnPrint(VN_ADDRESS_LINE, aLabel, (VnAddressValue)(uintptr_t)aAddress);
}

static void PrintSize(const char* aLabel, int32_t aWidth, int32_t aHeight) {
  VnPrint(VN_LABEL "%u x %u \n", aLabel, (uint32_t)aWidth, (uint32_t)aHeight);
}

static void PrintVersion(const char* aLabel, uint32_t aVersion) {
  // The major number comes from the upper 16 bits and the minor from the low 8, in two digits:
  // 0x000D0002 prints as V13.02; bits 8 to 15 are not shown.
  VnPrint(VN_LABEL "V%u.%02u\n", aLabel, aVersion >> 16, aVersion & 0xFFU);
}

static void PrintFeature(const char* aLabel, uint8_t aFlag) {
  PrintText(aLabel, aFlag ? "enabled" : "disabled");
}

static void PrintRule(void) {
  VnPrint("---------------------------------------------\n");
}

void VnPrintSystemInfo(void) {
  // Runs only after VnInit succeeded, so DisplayInfo and the engine information are filled; the
  // pool address is recomputed from the SDRAM base with the same offset VnInit used.
  const VnGraphicsEngineInfo* gfx = VnGetGraphicsEngineInfo();

  PrintRule();
  VnPrint(VN_LABEL "\n", "Vantrel System Info");
  PrintRule();
  PrintText("Target system", "LPCXpresso54608");
  PrintText("Color format", VN_COLOR_FORMAT_NAME);
  PrintText("Build Environment version", "V13.00.00.00");
  PrintVersion("Runtime Environment (RTE) version", VnGetRuntimeEnvironmentInfo()->Version);
  PrintVersion("Graphics Engine (GFX) version", gfx->Version);
  PrintAddress("MemoryPool address", VnBspSdramGetBase() + VN_HEAP_POOL_OFFSET);
  VnPrint(VN_LABEL "%u bytes\n", "MemoryPool size", (uint32_t)VN_HEAP_POOL_SIZE);
  PrintAddress("Framebuffer address", DisplayInfo.FrameBufferAddress);
  PrintAddress("Doublebuffer address", DisplayInfo.DoubleBufferAddress);
  PrintSize("Display size", DisplayInfo.DisplayWidth, DisplayInfo.DisplayHeight);
  PrintSize("Framebuffer size", DisplayInfo.BufferWidth, DisplayInfo.BufferHeight);
  VnPrint(VN_LABEL "%u      \n", "Surface rotation", 0U);
  VnPrint(VN_LABEL "%d x %d \n", "VnScreenSize", VnScreenSize.X, VnScreenSize.Y);
  PrintText("Graphics accelerator", "none");
  PrintFeature("Warp function support", gfx->WarpFunctions);
  PrintFeature("Vector graphics support", gfx->VectorGraphics);
  PrintFeature("Gradients support", gfx->Gradients);
  PrintFeature("Blur support", gfx->Blur);
  PrintFeature("Mask support", gfx->Mask);
  PrintFeature("Tint support", gfx->Tint);
  PrintFeature("Bidirectional text support", gfx->BidiText);
  PrintFeature("Compression support", gfx->Compression);
  PrintFeature("Index8 bitmap resource support", gfx->Index8BitmapResources);
  PrintFeature("RGB565 bitmap resource support", gfx->RGB565BitmapResources);
  PrintFeature("Native bitmap resource support", gfx->NativeBitmapResources);
  VnPrint(VN_LABEL "%u bytes\n", "Max surface cache size", (uint32_t)VnMaxSurfaceCacheSize);
  PrintSize("Glyph cache size", VnMaxGlyphSurfaceWidth, VnMaxGlyphSurfaceHeight);
  VnPrint(VN_LABEL "%u      \n", "Max issue tasks", (uint32_t)VnMaxIssueTasks);
  PrintText("External Flash memory", "enabled");
  PrintText("Linker section for bitmap pixel", ".SectionVnResource");
  PrintText("Linker section for font pixel", ".SectionVnResource");
  PrintText("Linker section for font metrics", ".SectionVnResource");
  PrintText("Linker section for string constants", ".SectionVnResource");
  PrintText("Operating system", VnBspOsGetName());
  PrintText("Toolchain", VN_TOOLCHAIN);
  PrintText(VN_TOOLCHAIN_VERSION_LABEL, VN_TOOLCHAIN_VERSION);
  // The date and time are those at which this file was compiled.
  VnPrint(VN_LABEL "%s, %s  \n", "Build date and time", __DATE__, __TIME__);
  PrintRule();
}
