/*
 * Graphics engine: video memory and the engine's own Index8 and Alpha8
 * surfaces (one block each: the header, for Index8 the colour table of 256
 * native colours, then the pixels with a row pitch of the width).
 */
#include "vnemul.h"
#include "vnrte.h"

namespace {

constexpr int32_t kClutBytes = VN_INDEX8_CLUT_ENTRIES * static_cast<int32_t>(sizeof(uint32_t));
constexpr int32_t kIndex8Header = static_cast<int32_t>(sizeof(VnIndex8Surface));
constexpr int32_t kAlpha8Header = static_cast<int32_t>(sizeof(VnAlpha8Surface));

/* width x height in 32-bit wrap-around (sizes are not validated). */
inline int32_t Pixels(int32_t aWidth, int32_t aHeight) {
  return static_cast<int32_t>(static_cast<uint32_t>(aWidth) * static_cast<uint32_t>(aHeight));
}

/* Memory that a const surface may wrap: a plane-1 pointer, one byte per pixel
   and rows at least the width apart. */
bool IsByteMemory(const VnSurfaceMemory* aMemory, int32_t aWidth) {
  return aMemory != nullptr && aMemory->Pixel1 != nullptr && aMemory->Pitch1X == 1 &&
         aMemory->Pitch1Y >= aWidth;
}

}  // namespace

void* VnAllocVideo(int32_t aSize) {
  void* memory = VnAlloc(aSize);
  if (memory == nullptr && aSize != 0) {
    while (memory == nullptr && VnImmediateReclaimMemory(41)) memory = VnAlloc(aSize);
    if (memory == nullptr) VnError(41);
  }
  return memory;
}

void VnFreeVideo(void* aMemory) { VnFree(aMemory); }

/*******************************************************************************
 * Index8
 ******************************************************************************/

int32_t VnGetIndex8SurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  return Pixels(aWidth, aHeight) + kIndex8Header + kClutBytes;
}

VnIndex8Surface* VnCreateIndex8Surface(int32_t aWidth, int32_t aHeight) {
  int32_t size = VnGetIndex8SurfaceMemSize(aWidth, aHeight);
  uint8_t* block = static_cast<uint8_t*>(VnAllocVideo(size));
  if (block == nullptr) return nullptr;
  VnIndex8Surface* surface = reinterpret_cast<VnIndex8Surface*>(block);
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Clut = reinterpret_cast<uint32_t*>(block + kIndex8Header);
  surface->Pixel = block + kIndex8Header + kClutBytes;
  surface->Pitch = aWidth;
  surface->IsConst = 0;
  VnCountResourcesMemory(size);
  return surface;
}

VnIndex8Surface* VnCreateConstIndex8Surface(int32_t aWidth, int32_t aHeight,
                                            const VnSurfaceMemory* aMemory) {
  if (!IsByteMemory(aMemory, aWidth) || aMemory->Clut == nullptr) return nullptr;
  VnIndex8Surface* surface = static_cast<VnIndex8Surface*>(VnAllocVideo(kIndex8Header));
  if (surface == nullptr) return nullptr;
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = static_cast<uint8_t*>(aMemory->Pixel1);
  surface->Clut = aMemory->Clut;
  surface->Pitch = aMemory->Pitch1Y;
  surface->IsConst = 1;
  VnCountResourcesMemory(kIndex8Header);
  return surface;
}

void VnDestroyIndex8Surface(VnIndex8Surface* aSurface) {
  if (aSurface == nullptr) return;
  VnCountResourcesMemory(-(aSurface->IsConst ? kIndex8Header
                                             : VnGetIndex8SurfaceMemSize(aSurface->Width, aSurface->Height)));
  VnFreeVideo(aSurface);
}

int32_t VnGetIndex8SurfaceMemory(VnIndex8Surface* aSurface, int32_t aX, int32_t aY,
                                 int32_t aIndex, int32_t aWriteAccess, VnSurfaceMemory* aMemory) {
  if (aWriteAccess && aSurface->IsConst) return 0;
  aMemory->Pixel1 = aSurface->Pixel + aX + static_cast<intptr_t>(aY) * aSurface->Pitch;
  aMemory->Pitch1X = 1;
  aMemory->Pitch1Y = aSurface->Pitch;
  aMemory->Pixel2 = nullptr;
  aMemory->Pitch2X = 0;
  aMemory->Pitch2Y = 0;
  aMemory->Clut = aSurface->Clut + aIndex;
  return 1;
}

/*******************************************************************************
 * Alpha8
 ******************************************************************************/

int32_t VnGetAlpha8SurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  return Pixels(aWidth, aHeight) + kAlpha8Header;
}

VnAlpha8Surface* VnCreateAlpha8Surface(int32_t aWidth, int32_t aHeight) {
  int32_t size = VnGetAlpha8SurfaceMemSize(aWidth, aHeight);
  uint8_t* block = static_cast<uint8_t*>(VnAllocVideo(size));
  if (block == nullptr) return nullptr;
  VnAlpha8Surface* surface = reinterpret_cast<VnAlpha8Surface*>(block);
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = block + kAlpha8Header;
  surface->Pitch = aWidth;
  surface->IsConst = 0;
  VnCountResourcesMemory(size);
  return surface;
}

VnAlpha8Surface* VnCreateConstAlpha8Surface(int32_t aWidth, int32_t aHeight,
                                            const VnSurfaceMemory* aMemory) {
  if (!IsByteMemory(aMemory, aWidth)) return nullptr;
  VnAlpha8Surface* surface = static_cast<VnAlpha8Surface*>(VnAllocVideo(kAlpha8Header));
  if (surface == nullptr) return nullptr;
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = static_cast<uint8_t*>(aMemory->Pixel1);
  surface->Pitch = aMemory->Pitch1Y;
  surface->IsConst = 1;
  VnCountResourcesMemory(kAlpha8Header);
  return surface;
}

void VnDestroyAlpha8Surface(VnAlpha8Surface* aSurface) {
  if (aSurface == nullptr) return;
  VnCountResourcesMemory(-(aSurface->IsConst ? kAlpha8Header
                                             : VnGetAlpha8SurfaceMemSize(aSurface->Width, aSurface->Height)));
  VnFreeVideo(aSurface);
}

int32_t VnGetAlpha8SurfaceMemory(VnAlpha8Surface* aSurface, int32_t aX, int32_t aY, int32_t,
                                 int32_t aWriteAccess, VnSurfaceMemory* aMemory) {
  if (aWriteAccess && aSurface->IsConst) return 0;
  aMemory->Pixel1 = aSurface->Pixel + aX + static_cast<intptr_t>(aY) * aSurface->Pitch;
  aMemory->Pitch1X = 1;
  aMemory->Pitch1Y = aSurface->Pitch;
  aMemory->Pixel2 = nullptr;
  aMemory->Pitch2X = 0;
  aMemory->Pitch2Y = 0;
  aMemory->Clut = nullptr;
  return 1;
}
