/*
 * Pixel driver for a one-byte native format (LumA44, Index8): native
 * surfaces of one byte per pixel, and the RGB565 surface entries, which do
 * nothing (no RGB565 surface exists in these builds). A native surface is
 * one block from the video memory: the 24-byte header, then for owned
 * surfaces the pixels with a row pitch of the width.
 */
#include "vnbytesurface.h"
#include "vnpixdrv.h"
#include "vnrte.h"
#include "vnvideo.h"

namespace {

/* The native surface header, six 32-bit fields (the pixel pointer wider on
   a 64-bit host); its pixels are bytes. */
struct ByteSurface {
  int32_t Width;
  int32_t Height;
  uint8_t* Pixel;
  int32_t Pitch;
  int32_t IsConst;
  int32_t Unaccounted;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(ByteSurface) == 24, "native surface header is 24 bytes");
#endif

constexpr int32_t kHeader = static_cast<int32_t>(sizeof(ByteSurface));

}  // namespace

int32_t VnGetNativeSurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  return vnbytesurface::PixelCount(aWidth, aHeight) + kHeader;
}

void* VnCreateNativeSurface(int32_t aWidth, int32_t aHeight) {
  ByteSurface* surface = vnbytesurface::NewByteSurface<ByteSurface>(
      aWidth, aHeight, VnGetNativeSurfaceMemSize(aWidth, aHeight), kHeader);
  if (surface != nullptr) surface->Unaccounted = 0;
  return surface;
}

void* VnCreateConstNativeSurface(int32_t aWidth, int32_t aHeight, const VnSurfaceMemory* aMemory) {
  if (!vnbytesurface::IsByteMemory(aMemory, aWidth)) return nullptr;
  ByteSurface* surface = vnbytesurface::WrapByteSurface<ByteSurface>(aWidth, aHeight, aMemory);
  if (surface != nullptr) surface->Unaccounted = 0;
  return surface;
}

void VnDestroyNativeSurface(void* aHandle) {
  ByteSurface* surface = static_cast<ByteSurface*>(aHandle);
  if (surface != nullptr && surface->Unaccounted == 0)
    VnCountResourcesMemory(-(surface->IsConst ? kHeader : VnGetNativeSurfaceMemSize(surface->Width, surface->Height)));
  VnFreeVideo(aHandle);
}

int32_t VnGetNativeSurfaceMemory(void* aHandle, int32_t aX, int32_t aY, int32_t, int32_t aWriteAccess,
                                 VnSurfaceMemory* aMemory) {
  return vnbytesurface::ByteSurfaceMemory(static_cast<ByteSurface*>(aHandle), aX, aY, aWriteAccess, nullptr, aMemory);
}

/* No RGB565 surfaces in this build. */
void* VnCreateRGB565Surface(int32_t, int32_t) { return nullptr; }
void* VnCreateConstRGB565Surface(int32_t, int32_t, const VnSurfaceMemory*) { return nullptr; }
void VnDestroyRGB565Surface(void*) {}
int32_t VnGetRGB565SurfaceMemory(void*, int32_t, int32_t, int32_t, int32_t, VnSurfaceMemory*) { return 0; }
int32_t VnGetRGB565SurfaceMemSize(int32_t, int32_t) { return 0; }
