/*
 * Pixel driver: native, screen (frame-buffer format) and RGB565 surfaces.
 * Each is one block from the video memory: the header, then for owned
 * surfaces the pixels with rows packed without gaps.
 */
#include "vnpixdrv.h"
#include "vnrte.h"
#include "vnvideo.h"

namespace vnpix {
namespace {

// Each owned surface's block holds one of these headers with its pixels straight after it, and the
// header size is part of the figure counted in the resources memory.
constexpr int32_t kNativeHeader = static_cast<int32_t>(sizeof(VnNativeSurface));
constexpr int32_t kScreenHeader = static_cast<int32_t>(sizeof(VnScreenSurface));
constexpr int32_t kRGB565Header = static_cast<int32_t>(sizeof(VnRGB565Surface));

// The product is taken in unsigned 32 bits, so a very large area wraps around instead of
// overflowing a signed int; for example, 320 x 240 x 2 gives 153600 bytes.
inline int32_t Bytes(int32_t aWidth, int32_t aHeight, uint32_t aPixelSize) {
  return static_cast<int32_t>(static_cast<uint32_t>(aWidth) * static_cast<uint32_t>(aHeight) * aPixelSize);
}

/* Constant pixels that can be wrapped: a plane-1 pointer, the format's pixel
   size as x pitch and rows at least a row of pixels apart. */
bool IsWrappable(const VnSurfaceMemory* aMemory, int32_t aWidth, int32_t aPixelSize) {
  // A null description or plane-1 pointer is refused; for example, with width 100 and pixel size
  // 4, Pitch1Y must be at least 400 bytes, computed in the same unsigned 32 bits as Bytes.
  return aMemory != nullptr && aMemory->Pixel1 != nullptr && aMemory->Pitch1X == aPixelSize &&
         aMemory->Pitch1Y >= static_cast<int32_t>(static_cast<uint32_t>(aWidth) * static_cast<uint32_t>(aPixelSize));
}

void Describe(VnSurfaceMemory* aMemory, void* aPixel, int32_t aX, int32_t aY, int32_t aPixelSize,
              int32_t aPitch) {
  // The offsets are widened to intptr_t before multiplying, so a far row cannot overflow 32 bits;
  // for example, x 3, y 2, pixel size 2 and pitch 640 gives 6 + 1280 = 1286 bytes.
  aMemory->Pixel1 = static_cast<uint8_t*>(aPixel) + static_cast<intptr_t>(aX) * aPixelSize +
                    static_cast<intptr_t>(aY) * aPitch;
  aMemory->Pitch1X = aPixelSize;
  aMemory->Pitch1Y = aPitch;
  // Plane 2 and the colour table are cleared, so callers always see a single-plane surface with no
  // palette.
  aMemory->Pixel2 = nullptr;
  aMemory->Pitch2X = 0;
  aMemory->Pitch2Y = 0;
  aMemory->Clut = nullptr;
}

}  // namespace
}  // namespace vnpix

using namespace vnpix;

/*******************************************************************************
 * Native
 ******************************************************************************/

int32_t VnGetNativeSurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  // This is the same figure that VnCreateNativeSurface counts and VnDestroyNativeSurface subtracts
  // for an owned surface, so the two stay balanced.
  return Bytes(aWidth, aHeight, 4) + kNativeHeader;
}

void* VnCreateNativeSurface(int32_t aWidth, int32_t aHeight) {
  int32_t size = VnGetNativeSurfaceMemSize(aWidth, aHeight);
  uint8_t* block = static_cast<uint8_t*>(VnAllocVideo(size));
  if (block == nullptr) return nullptr;
  VnNativeSurface* surface = reinterpret_cast<VnNativeSurface*>(block);
  surface->Width = aWidth;
  surface->Height = aHeight;
  // The pixels start right after the header and the pitch is exactly one row, so rows are packed
  // without gaps.
  surface->Pixel = reinterpret_cast<uint32_t*>(block + kNativeHeader);
  surface->Pitch = Bytes(aWidth, 1, 4);
  surface->IsConst = 0;
  // A zero Unaccounted makes VnDestroyNativeSurface subtract the size counted here.
  surface->Unaccounted = 0;
  VnCountResourcesMemory(size);
  return surface;
}

// Only the header is allocated and counted; the pixels and the y pitch stay the caller's.
void* VnCreateConstNativeSurface(int32_t aWidth, int32_t aHeight, const VnSurfaceMemory* aMemory) {
  if (!IsWrappable(aMemory, aWidth, 4)) return nullptr;
  VnNativeSurface* surface = static_cast<VnNativeSurface*>(VnAllocVideo(kNativeHeader));
  if (surface == nullptr) return nullptr;
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = static_cast<uint32_t*>(aMemory->Pixel1);
  surface->Pitch = aMemory->Pitch1Y;
  // IsConst makes VnGetNativeSurfaceMemory refuse write access, and makes destroy subtract the
  // header size alone.
  surface->IsConst = 1;
  surface->Unaccounted = 0;
  VnCountResourcesMemory(kNativeHeader);
  return surface;
}

void VnDestroyNativeSurface(void* aHandle) {
  VnNativeSurface* surface = static_cast<VnNativeSurface*>(aHandle);
  // The amount subtracted matches the one counted at creation; a surface with Unaccounted set is
  // freed without changing the count.
  if (surface != nullptr && surface->Unaccounted == 0)
    VnCountResourcesMemory(-(surface->IsConst ? kNativeHeader
                                              : VnGetNativeSurfaceMemSize(surface->Width, surface->Height)));
  VnFreeVideo(aHandle);
}

int32_t VnGetNativeSurfaceMemory(void* aHandle, int32_t aX, int32_t aY, int32_t,
                                 int32_t aWriteAccess, VnSurfaceMemory* aMemory) {
  VnNativeSurface* surface = static_cast<VnNativeSurface*>(aHandle);
  // Read access to a constant surface is still granted; the fourth argument is not read.
  if (aWriteAccess && surface->IsConst) return 0;
  Describe(aMemory, surface->Pixel, aX, aY, 4, surface->Pitch);
  return 1;
}

/*******************************************************************************
 * Screen (RGB565 frame-buffer format)
 ******************************************************************************/

int32_t VnGetScreenSurfaceMemSize(int32_t aWidth, int32_t aHeight) { return Bytes(aWidth, aHeight, 2); }

void* VnCreateScreenSurface(int32_t aWidth, int32_t aHeight) {
  // The header is added here because VnGetScreenSurfaceMemSize counts the pixels alone, unlike the
  // native and RGB565 sizes.
  int32_t size = Bytes(aWidth, aHeight, 2) + kScreenHeader;
  uint8_t* block = static_cast<uint8_t*>(VnAllocVideo(size));
  if (block == nullptr) return nullptr;
  VnScreenSurface* surface = reinterpret_cast<VnScreenSurface*>(block);
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = reinterpret_cast<uint16_t*>(block + kScreenHeader);
  surface->Pitch = Bytes(aWidth, 1, 2);
  surface->Unaccounted = 0;
  VnCountResourcesMemory(size);
  return surface;
}

void VnDestroyScreenSurface(void* aHandle) {
  VnScreenSurface* surface = static_cast<VnScreenSurface*>(aHandle);
  if (surface != nullptr && surface->Unaccounted == 0)
    VnCountResourcesMemory(-(Bytes(surface->Width, surface->Height, 2) + kScreenHeader));
  VnFreeVideo(aHandle);
}

int32_t VnGetScreenSurfaceMemory(void* aHandle, int32_t aX, int32_t aY, int32_t, int32_t,
                                 VnSurfaceMemory* aMemory) {
  VnScreenSurface* surface = static_cast<VnScreenSurface*>(aHandle);
  // Screen surfaces have no constant form, so the access flag is ignored and 1 is always returned.
  Describe(aMemory, surface->Pixel, aX, aY, 2, surface->Pitch);
  return 1;
}

/*******************************************************************************
 * RGB565
 ******************************************************************************/

int32_t VnGetRGB565SurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  // The header is included, matching what creation counts and destroy subtracts for an owned
  // surface.
  return Bytes(aWidth, aHeight, 2) + kRGB565Header;
}

void* VnCreateRGB565Surface(int32_t aWidth, int32_t aHeight) {
  int32_t size = VnGetRGB565SurfaceMemSize(aWidth, aHeight);
  uint8_t* block = static_cast<uint8_t*>(VnAllocVideo(size));
  if (block == nullptr) return nullptr;
  VnRGB565Surface* surface = reinterpret_cast<VnRGB565Surface*>(block);
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = reinterpret_cast<uint16_t*>(block + kRGB565Header);
  surface->Pitch = Bytes(aWidth, 1, 2);
  // This header has no Unaccounted field to set, so destroy always subtracts.
  surface->IsConst = 0;
  VnCountResourcesMemory(size);
  return surface;
}

void* VnCreateConstRGB565Surface(int32_t aWidth, int32_t aHeight, const VnSurfaceMemory* aMemory) {
  if (!IsWrappable(aMemory, aWidth, 2)) return nullptr;
  VnRGB565Surface* surface = static_cast<VnRGB565Surface*>(VnAllocVideo(kRGB565Header));
  if (surface == nullptr) return nullptr;
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = static_cast<uint16_t*>(aMemory->Pixel1);
  surface->Pitch = aMemory->Pitch1Y;
  // IsConst makes write access fail and makes destroy subtract the header size alone.
  surface->IsConst = 1;
  VnCountResourcesMemory(kRGB565Header);
  return surface;
}

void VnDestroyRGB565Surface(void* aHandle) {
  VnRGB565Surface* surface = static_cast<VnRGB565Surface*>(aHandle);
  // Unlike the native and screen forms, any non-null handle is always subtracted, with no
  // Unaccounted check.
  if (surface != nullptr)
    VnCountResourcesMemory(-(surface->IsConst ? kRGB565Header
                                              : VnGetRGB565SurfaceMemSize(surface->Width, surface->Height)));
  VnFreeVideo(aHandle);
}

int32_t VnGetRGB565SurfaceMemory(void* aHandle, int32_t aX, int32_t aY, int32_t,
                                 int32_t aWriteAccess, VnSurfaceMemory* aMemory) {
  VnRGB565Surface* surface = static_cast<VnRGB565Surface*>(aHandle);
  // Write access to wrapped constant pixels returns 0, leaving aMemory untouched; otherwise it
  // describes the pixel at (aX, aY).
  if (aWriteAccess && surface->IsConst) return 0;
  Describe(aMemory, surface->Pixel, aX, aY, 2, surface->Pitch);
  return 1;
}
