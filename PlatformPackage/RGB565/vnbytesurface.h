/*
 * Surfaces of one byte per pixel in one block of video memory: the engine's
 * Index8 and Alpha8 surfaces and the one-byte drivers' native surfaces. A
 * surface record starts with Width, Height, Pixel, Pitch and IsConst (more
 * fields may follow); owned pixels lie in the record's block, rows a width
 * apart; a const surface wraps the caller's rows. Internal to the engine
 * and the drivers.
 */
#ifndef VNBYTESURFACE_H
#define VNBYTESURFACE_H

#include <stdint.h>

#include "vnpixdrv.h"
#include "vnrte.h"
#include "vnvideo.h"

namespace vnbytesurface {

/* width x height in 32-bit wrap-around (sizes are not validated). */
inline int32_t PixelCount(int32_t aWidth, int32_t aHeight) {
  return static_cast<int32_t>(static_cast<uint32_t>(aWidth) * static_cast<uint32_t>(aHeight));
}

/* Memory that a const surface may wrap: a plane-1 pointer, one byte per pixel
   and rows at least the width apart. */
inline bool IsByteMemory(const VnSurfaceMemory* aMemory, int32_t aWidth) {
  return aMemory != nullptr && aMemory->Pixel1 != nullptr && aMemory->Pitch1X == 1 &&
         aMemory->Pitch1Y >= aWidth;
}

/* A new surface whose pixels start aOffset bytes into its block of aSize,
   counted in the resource statistics; null when out of video memory. */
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

/* A header over the caller's pixels (checked with IsByteMemory), counted as
   its size; null when out of video memory. */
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

/* Frees the surface and takes what it counted (aMemSize when owned) off the
   resource statistics. */
template <typename Surface>
void DestroyByteSurface(Surface* aSurface, int32_t aMemSize) {
  if (aSurface == nullptr) return;
  VnCountResourcesMemory(-(aSurface->IsConst ? static_cast<int32_t>(sizeof(Surface)) : aMemSize));
  VnFreeVideo(aSurface);
}

/* The memory at (x, y) (an address computed in wrap-around: it may lie
   outside the pixels), the colour table aClut; 0 for a write access to a
   const surface. */
template <typename Surface>
int32_t ByteSurfaceMemory(Surface* aSurface, int32_t aX, int32_t aY, int32_t aWriteAccess, uint32_t* aClut,
                          VnSurfaceMemory* aMemory) {
  if (aWriteAccess && aSurface->IsConst) return 0;
  aMemory->Pixel1 = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(aSurface->Pixel) +
                                               static_cast<uintptr_t>(static_cast<intptr_t>(aX)) +
                                               static_cast<uintptr_t>(static_cast<intptr_t>(aY) * aSurface->Pitch));
  aMemory->Pitch1X = 1;
  aMemory->Pitch1Y = aSurface->Pitch;
  aMemory->Pixel2 = nullptr;
  aMemory->Pitch2X = 0;
  aMemory->Pitch2Y = 0;
  aMemory->Clut = aClut;
  return 1;
}

}  // namespace vnbytesurface

#endif /* VNBYTESURFACE_H */
