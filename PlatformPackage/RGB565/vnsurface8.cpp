/*
 * Graphics engine: its own Index8 and Alpha8 surfaces (one block each: the
 * header, for Index8 the colour table of 256 native colours, then the pixels
 * with a row pitch of the width).
 */
#include "vnsurface8.h"

#include "vnrte.h"
#include "vnvideo.h"

namespace vnsurface8 {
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
}  // namespace vnsurface8

using namespace vnsurface8;

/*******************************************************************************
 * The part common to both kinds: a header record with Width, Height, Pixel,
 * Pitch and IsConst, one byte per pixel
 ******************************************************************************/

namespace vnsurface8 {
namespace {

/* A new surface whose pixels start aOffset bytes into its block of aSize. */
template <typename Surface>
Surface* NewByteSurface(int32_t aWidth, int32_t aHeight, int32_t aSize, int32_t aOffset) {
  uint8_t* block = static_cast<uint8_t*>(VnAllocVideo(aSize));
  if (block == nullptr) return nullptr;
  Surface* surface = reinterpret_cast<Surface*>(block);
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = block + aOffset;
  surface->Pitch = aWidth;
  surface->IsConst = 0;
  VnCountResourcesMemory(aSize);
  return surface;
}

/* A header over the caller's pixels. */
template <typename Surface>
Surface* WrapByteSurface(int32_t aWidth, int32_t aHeight, const VnSurfaceMemory* aMemory) {
  constexpr int32_t header = static_cast<int32_t>(sizeof(Surface));
  Surface* surface = static_cast<Surface*>(VnAllocVideo(header));
  if (surface == nullptr) return nullptr;
  surface->Width = aWidth;
  surface->Height = aHeight;
  surface->Pixel = static_cast<uint8_t*>(aMemory->Pixel1);
  surface->Pitch = aMemory->Pitch1Y;
  surface->IsConst = 1;
  VnCountResourcesMemory(header);
  return surface;
}

template <typename Surface>
void DestroyByteSurface(Surface* aSurface, int32_t aMemSize) {
  if (aSurface == nullptr) return;
  VnCountResourcesMemory(-(aSurface->IsConst ? static_cast<int32_t>(sizeof(Surface)) : aMemSize));
  VnFreeVideo(aSurface);
}

/* The memory at (x, y); 0 for a write access to a const surface. */
template <typename Surface>
int32_t ByteSurfaceMemory(Surface* aSurface, int32_t aX, int32_t aY, int32_t aWriteAccess,
                          uint32_t* aClut, VnSurfaceMemory* aMemory) {
  if (aWriteAccess && aSurface->IsConst) return 0;
  aMemory->Pixel1 = aSurface->Pixel + aX + static_cast<intptr_t>(aY) * aSurface->Pitch;
  aMemory->Pitch1X = 1;
  aMemory->Pitch1Y = aSurface->Pitch;
  aMemory->Pixel2 = nullptr;
  aMemory->Pitch2X = 0;
  aMemory->Pitch2Y = 0;
  aMemory->Clut = aClut;
  return 1;
}

}  // namespace
}  // namespace vnsurface8

/*******************************************************************************
 * Index8
 ******************************************************************************/

int32_t VnGetIndex8SurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  return Pixels(aWidth, aHeight) + kIndex8Header + kClutBytes;
}

VnIndex8Surface* VnCreateIndex8Surface(int32_t aWidth, int32_t aHeight) {
  VnIndex8Surface* surface = NewByteSurface<VnIndex8Surface>(
      aWidth, aHeight, VnGetIndex8SurfaceMemSize(aWidth, aHeight), kIndex8Header + kClutBytes);
  if (surface != nullptr)
    surface->Clut = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(surface) + kIndex8Header);
  return surface;
}

VnIndex8Surface* VnCreateConstIndex8Surface(int32_t aWidth, int32_t aHeight,
                                            const VnSurfaceMemory* aMemory) {
  if (!IsByteMemory(aMemory, aWidth) || aMemory->Clut == nullptr) return nullptr;
  VnIndex8Surface* surface = WrapByteSurface<VnIndex8Surface>(aWidth, aHeight, aMemory);
  if (surface != nullptr) surface->Clut = aMemory->Clut;
  return surface;
}

void VnDestroyIndex8Surface(VnIndex8Surface* aSurface) {
  if (aSurface == nullptr) return;
  DestroyByteSurface(aSurface, VnGetIndex8SurfaceMemSize(aSurface->Width, aSurface->Height));
}

int32_t VnGetIndex8SurfaceMemory(VnIndex8Surface* aSurface, int32_t aX, int32_t aY,
                                 int32_t aIndex, int32_t aWriteAccess, VnSurfaceMemory* aMemory) {
  return ByteSurfaceMemory(aSurface, aX, aY, aWriteAccess, aSurface->Clut + aIndex, aMemory);
}

/*******************************************************************************
 * Alpha8
 ******************************************************************************/

int32_t VnGetAlpha8SurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  return Pixels(aWidth, aHeight) + kAlpha8Header;
}

VnAlpha8Surface* VnCreateAlpha8Surface(int32_t aWidth, int32_t aHeight) {
  return NewByteSurface<VnAlpha8Surface>(aWidth, aHeight, VnGetAlpha8SurfaceMemSize(aWidth, aHeight),
                                         kAlpha8Header);
}

VnAlpha8Surface* VnCreateConstAlpha8Surface(int32_t aWidth, int32_t aHeight,
                                            const VnSurfaceMemory* aMemory) {
  if (!IsByteMemory(aMemory, aWidth)) return nullptr;
  return WrapByteSurface<VnAlpha8Surface>(aWidth, aHeight, aMemory);
}

void VnDestroyAlpha8Surface(VnAlpha8Surface* aSurface) {
  if (aSurface == nullptr) return;
  DestroyByteSurface(aSurface, VnGetAlpha8SurfaceMemSize(aSurface->Width, aSurface->Height));
}

int32_t VnGetAlpha8SurfaceMemory(VnAlpha8Surface* aSurface, int32_t aX, int32_t aY, int32_t,
                                 int32_t aWriteAccess, VnSurfaceMemory* aMemory) {
  return ByteSurfaceMemory(aSurface, aX, aY, aWriteAccess, nullptr, aMemory);
}
