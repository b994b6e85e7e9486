/*
 * Display adaptation: double buffering over the board's two RGB565 frame
 * buffers, and the pixel memory of the engine's native surfaces.
 */
#include "gfxdisplay.h"

#include "vncolorformat.h"
#include "vnbsp.h"
#include "vngfx_api.h"
#include "vnrte.h"
#include "vnvideo.h"

/* The display adaptation's configuration global (declared with the engine's
   configuration in vngfx_api.h): the double buffering does not preserve the
   frame buffer's content, so the engine's start clears it. */
int32_t VnPreserveFramebufferContent = 1;

namespace {

// Path printed in the prefix of every error message; the number each caller passes to Message
// fills the line field of that prefix.
const char kSourcePath[] = "../../../PlatformPackage/RGB565/vnextgfx";

/* Prints "[ERROR in path:line] text" as one console line. */
void Message(int32_t aLine, const char* aText) {
  // The text goes through "%s" rather than being used as the format, so a '%' inside a message is
  // printed as it stands.
  VnPrint("[ERROR in %s:%d] ", kSourcePath, aLine);
  VnPrint("%s", aText);
  VnPrint("\n");
}

const char kSizeMismatch[] =
    "Size of framebuffer device (display size) does not match with given application size!";
const char kNoMemory[] = "Could not allocate memory!";

// Bytes charged for one viewport: the record and its two surface descriptors, but not the board's
// frame buffers. GfxInitViewport adds the same constant that GfxDoneViewport subtracts, so the
// resource tally balances.
constexpr int32_t kViewportBytes =
    static_cast<int32_t>(sizeof(GfxViewport) + 2 * sizeof(GfxSurface));

// The descriptor points into board memory it does not own: the NOT_OWNED flag, MemorySize 0 and a
// null Memory keep every release path from freeing it. FrameBuffer and FrameBufferHeight keep the
// buffer's start and height so that GfxEndUpdate can reset Pixel and Height.
void InitFrameBuffer(GfxSurface* aSurface, int32_t aWidth, int32_t aHeight, void* aAddress) {
  aSurface->Width = aWidth;
  aSurface->Height = aHeight;
  aSurface->Flags = GFX_SURFACE_NOT_OWNED;
  aSurface->BytesPerPixel = VN_SCREEN_BYTES_PER_PIXEL;
  aSurface->Format = -1;
  aSurface->MemorySize = 0;
  aSurface->Memory = nullptr;
  aSurface->Pixel = aAddress;
  aSurface->FrameBufferHeight = aHeight;
  aSurface->FrameBuffer = aAddress;
}

}  // namespace

int32_t GfxInitGfx(void*) {
  VnPreserveFramebufferContent = 0;
  return 1;
}

GfxViewport* GfxInitViewport(int32_t aAppWidth, int32_t aAppHeight, int32_t, int32_t,
                             int32_t aExtentWidth, int32_t aExtentHeight, int32_t, int32_t,
                             void* aFrameBuffer, void* aDoubleBuffer, void*) {
  // The application may be narrower than the extent, but the heights must match exactly. For
  // example, 480x272 on an 800x272 extent passes, while 480x270 is refused.
  if (aAppWidth > aExtentWidth || aAppHeight != aExtentHeight) {
    Message(189, kSizeMismatch);
    return nullptr;
  }
  if (aFrameBuffer == nullptr) {
    Message(198, "Invalid framebuffer address!");
    return nullptr;
  }
  if (aDoubleBuffer == nullptr) {
    Message(207, "Invalid double-buffer address!");
    return nullptr;
  }
  // The records are allocated one after another, and each failure frees only what was allocated
  // before it, so nothing is charged to the tally.
  GfxViewport* viewport = static_cast<GfxViewport*>(VnAlloc(sizeof(GfxViewport)));
  if (viewport == nullptr) {
    Message(217, kNoMemory);
    return nullptr;
  }
  viewport->Front = static_cast<GfxSurface*>(VnAlloc(sizeof(GfxSurface)));
  if (viewport->Front == nullptr) {
    Message(227, kNoMemory);
    VnFree(viewport);
    return nullptr;
  }
  viewport->Back = static_cast<GfxSurface*>(VnAlloc(sizeof(GfxSurface)));
  if (viewport->Back == nullptr) {
    Message(248, kNoMemory);
    VnFree(viewport->Front);
    VnFree(viewport);
    return nullptr;
  }
  // The width comes from the extent because that is the row length of the board buffers.
  // GfxLockSurface takes Width as the row pitch, so using the narrower application width would
  // misplace every row after the first.
  InitFrameBuffer(viewport->Front, aExtentWidth, aAppHeight, aFrameBuffer);
  InitFrameBuffer(viewport->Back, aExtentWidth, aAppHeight, aDoubleBuffer);
  // The tally is charged only once all three records exist.
  VnCountResourcesMemory(kViewportBytes);
  return viewport;
}

void GfxDoneViewport(GfxViewport* aViewport) {
  if (aViewport == nullptr) return;
  if (aViewport->Back) VnFree(aViewport->Back);
  if (aViewport->Front) VnFree(aViewport->Front);
  VnFree(aViewport);
  VnCountResourcesMemory(-kViewportBytes);
}

// The returned back buffer is the one shown before the last commit. The wait makes sure the
// controller has moved to the newer buffer before the engine draws over this one.
GfxSurface* GfxBeginUpdate(GfxViewport* aViewport) {
  VnBspDisplayWaitForCompletion();
  return aViewport->Back;
}

// This always returns null, so VnBeginUpdateArea always ends with its area-refused error on this
// board.
GfxSurface* GfxBeginUpdateArea(GfxViewport*, int32_t, int32_t, int32_t, int32_t) {
  VnBspDisplayWaitForCompletion();
  Message(436, "Partial screen update cannot be combined with double buffering!");
  return nullptr;
}

// An empty area, such as the 0 x 0 rect from vnapi.cpp's EndWithNothingShown, neither swaps nor
// commits, so the same back buffer is handed out again. X and y are ignored because the whole
// buffer is committed.
void GfxEndUpdate(GfxViewport* aViewport, int32_t, int32_t, int32_t aWidth, int32_t aHeight) {
  if (aWidth <= 0 || aHeight <= 0) return;
  GfxSurface* drawn = aViewport->Back;
  aViewport->Back = aViewport->Front;
  aViewport->Front = drawn;
  // The drawn descriptor is reset to its full buffer, whatever was done to Pixel or Height while
  // it was drawn into, so it covers the whole buffer when it next comes back as the back buffer.
  drawn->Pixel = drawn->FrameBuffer;
  drawn->Height = drawn->FrameBufferHeight;
  VnBspDisplayCommitBuffer(drawn->FrameBuffer);
}

GfxSurface* GfxCreateSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight) {
  int32_t bytesPerPixel;
  if (aFormat == 0)
    bytesPerPixel = VN_NATIVE_BYTES_PER_PIXEL;
  else if (aFormat == -1)
    bytesPerPixel = VN_SCREEN_BYTES_PER_PIXEL;
  else
    return nullptr;
  // Size is width x height x bytes per pixel. For example, a native 100x50 surface at 4 bytes per
  // pixel takes 20000 bytes.
  int32_t size = static_cast<int32_t>(static_cast<uint32_t>(aWidth) * static_cast<uint32_t>(aHeight) *
                                      static_cast<uint32_t>(bytesPerPixel));
  // Both allocations are tried before either is checked, so a single cleanup path frees whichever
  // one succeeded.
  GfxSurface* surface = static_cast<GfxSurface*>(VnAlloc(sizeof(GfxSurface)));
  void* memory = VnAllocVideo(size);
  if (surface == nullptr || memory == nullptr) {
    if (surface) VnFree(surface);
    if (memory) VnFreeVideo(memory);
    return nullptr;
  }
  // Zeroing clears Flags, which marks the pixel memory as owned so that GfxDestroySurface frees
  // it; the pixel memory itself is left uncleared.
  VnZero(surface, sizeof(GfxSurface));
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->BytesPerPixel = bytesPerPixel;
  surface->Format = aFormat;
  surface->MemorySize = size;
  surface->Memory = memory;
  surface->Pixel = memory;
  VnCountResourcesMemory(static_cast<int32_t>(sizeof(GfxSurface)) + size);
  return surface;
}

GfxSurface* GfxCreateConstSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight,
                                  const VnSurfaceMemory* aMemory) {
  /* The descriptor keeps no pitch of its own, so only rows of exactly
     width x bytes per pixel can be honoured. */
  constexpr int32_t kBytes = VN_NATIVE_BYTES_PER_PIXEL;
  // For example, a width of 10 needs a Pitch1Y of 40. The 64-bit product keeps a large width from
  // wrapping into a match.
  if (aFormat != 0 || aMemory == nullptr || aMemory->Pixel1 == nullptr || aMemory->Pitch1X != kBytes ||
      static_cast<int64_t>(aMemory->Pitch1Y) != static_cast<int64_t>(aWidth) * kBytes)
    return nullptr;
  GfxSurface* surface = static_cast<GfxSurface*>(VnAlloc(sizeof(GfxSurface)));
  if (surface == nullptr) return nullptr;
  VnZero(surface, sizeof(GfxSurface));
  surface->Width = aWidth;
  surface->Height = aHeight;
  // With NOT_OWNED set and MemorySize left at 0 by the zeroing, destruction frees and uncounts
  // only the descriptor.
  surface->Flags = GFX_SURFACE_NOT_OWNED;
  surface->BytesPerPixel = VN_NATIVE_BYTES_PER_PIXEL;
  surface->Format = 0;
  surface->Pixel = aMemory->Pixel1;
  VnCountResourcesMemory(static_cast<int32_t>(sizeof(GfxSurface)));
  return surface;
}

void GfxDestroySurface(GfxSurface* aSurface) {
  if (aSurface == nullptr) return;
  // This subtracts exactly what creation counted: the descriptor plus MemorySize, which is 0 for
  // surfaces that wrap foreign memory.
  VnCountResourcesMemory(-(static_cast<int32_t>(sizeof(GfxSurface)) + aSurface->MemorySize));
  if ((aSurface->Flags & GFX_SURFACE_NOT_OWNED) == 0) VnFreeVideo(aSurface->Memory);
  VnFree(aSurface);
}

uintptr_t GfxLockSurface(GfxSurface* aSurface, int32_t aX, int32_t aY, int32_t, int32_t, int32_t,
                         int32_t, int32_t, int32_t, int32_t, int32_t, VnSurfaceMemory* aMemory) {
  VnZero(aMemory, sizeof(VnSurfaceMemory));
  // The offset is bytes per pixel times (x + y * width), worked out in 64 bits. For example, pixel
  // (3, 2) of a native surface 100 pixels wide lies at 4 * (3 + 200) = 812 bytes.
  int64_t offset = static_cast<int64_t>(aSurface->BytesPerPixel) *
                   (aX + static_cast<int64_t>(aY) * aSurface->Width);
  aMemory->Pixel1 = static_cast<uint8_t*>(aSurface->Pixel) + offset;
  aMemory->Pitch1X = aSurface->BytesPerPixel;
  aMemory->Pitch1Y = aSurface->Width * aSurface->BytesPerPixel;
  return 1;
}

// Nothing needs releasing, because the lock hands out direct pointers into the pixel memory.
void GfxUnlockSurface(GfxSurface*, uintptr_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
