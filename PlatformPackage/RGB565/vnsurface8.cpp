/*
 * Graphics engine: its own Index8 and Alpha8 surfaces (one block each: the
 * header, for Index8 the colour table of 256 native colours, then the pixels
 * with a row pitch of the width).
 */
#include "vnsurface8.h"

#include "vnbytesurface.h"
#include "vnrte.h"
#include "vnvideo.h"

namespace vnsurface8 {
namespace {

// The colour table takes 256 entries of 4 bytes each, 1024 bytes, and sits right after the Index8
// header inside the same block.
constexpr int32_t kClutBytes = VN_INDEX8_CLUT_ENTRIES * static_cast<int32_t>(sizeof(uint32_t));
constexpr int32_t kIndex8Header = static_cast<int32_t>(sizeof(VnIndex8Surface));
constexpr int32_t kAlpha8Header = static_cast<int32_t>(sizeof(VnAlpha8Surface));

}  // namespace
}  // namespace vnsurface8

using namespace vnsurface8;
using namespace vnbytesurface;


/*******************************************************************************
 * Index8
 ******************************************************************************/

int32_t VnGetIndex8SurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  // Beside the pixels, an Index8 block holds the header and the colour table: on 32-bit builds 24
  // + 1024 = 1048 bytes.
  return PixelCount(aWidth, aHeight) + kIndex8Header + kClutBytes;
}

VnIndex8Surface* VnCreateIndex8Surface(int32_t aWidth, int32_t aHeight) {
  // The pixels begin after the header and the colour table, so their combined size is passed along
  // with the size of the whole block.
  VnIndex8Surface* surface = NewByteSurface<VnIndex8Surface>(
      aWidth, aHeight, VnGetIndex8SurfaceMemSize(aWidth, aHeight), kIndex8Header + kClutBytes);
  // Clut points into the new block just past the header, and is set only once the allocation has
  // succeeded.
  if (surface != nullptr)
    surface->Clut = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(surface) + kIndex8Header);
  return surface;
}

VnIndex8Surface* VnCreateConstIndex8Surface(int32_t aWidth, int32_t aHeight,
                                            const VnSurfaceMemory* aMemory) {
  // A const Index8 surface needs the caller's colour table; without one the result is null.
  if (!IsByteMemory(aMemory, aWidth) || aMemory->Clut == nullptr) return nullptr;
  VnIndex8Surface* surface = WrapByteSurface<VnIndex8Surface>(aWidth, aHeight, aMemory);
  if (surface != nullptr) surface->Clut = aMemory->Clut;
  return surface;
}

void VnDestroyIndex8Surface(VnIndex8Surface* aSurface) {
  if (aSurface == nullptr) return;
  // The size is worked out again from Width and Height, so it matches the size used at creation
  // only while those fields stay unchanged.
  DestroyByteSurface(aSurface, VnGetIndex8SurfaceMemSize(aSurface->Width, aSurface->Height));
}

int32_t VnGetIndex8SurfaceMemory(VnIndex8Surface* aSurface, int32_t aX, int32_t aY,
                                 int32_t aIndex, int32_t aWriteAccess, VnSurfaceMemory* aMemory) {
  // The colour table part of the description starts at entry aIndex of this surface's table.
  return ByteSurfaceMemory(aSurface, aX, aY, aWriteAccess, aSurface->Clut + aIndex, aMemory);
}

/*******************************************************************************
 * Alpha8
 ******************************************************************************/

int32_t VnGetAlpha8SurfaceMemSize(int32_t aWidth, int32_t aHeight) {
  // Alpha8 has no colour table: on 32-bit builds the header adds only 20 bytes to the pixels.
  return PixelCount(aWidth, aHeight) + kAlpha8Header;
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
  // As for Index8, the block size comes from the surface's current Width and Height.
  DestroyByteSurface(aSurface, VnGetAlpha8SurfaceMemSize(aSurface->Width, aSurface->Height));
}

int32_t VnGetAlpha8SurfaceMemory(VnAlpha8Surface* aSurface, int32_t aX, int32_t aY, int32_t,
                                 int32_t aWriteAccess, VnSurfaceMemory* aMemory) {
  // An Alpha8 surface has no colour table, so null is passed and the index argument is ignored.
  return ByteSurfaceMemory(aSurface, aX, aY, aWriteAccess, nullptr, aMemory);
}
