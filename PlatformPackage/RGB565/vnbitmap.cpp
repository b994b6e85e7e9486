/*
 * Graphics engine: bitmaps.
 *
 * The frames of a bitmap are laid out in a grid on as few surfaces as the
 * limits allow; a surface comes into being only when one of its frames is
 * mapped (MapBitmapFrame), which also loads the frames of a resource bitmap.
 * Surfaces of resource bitmaps carry the resource and their first frame as
 * cache tags, so that the surface cache can give them up under pressure
 * (VnCanDiscardSurface) and a bitmap loaded anew finds them again.
 */
#include <string.h>

#include "vnerrors.h"
#include "vngfx.h"
#include "vnresfmt.h"

namespace {

constexpr int32_t kMaxSurfaceSize = VN_BITMAP_MAX_SURFACE_SIZE;
constexpr int32_t kClutEntries = 256;
constexpr int32_t kLockRecordSize = (int32_t)sizeof(VnBitmapLock);

/* The bytes of a bitmap block: the record, the frames, the surface slots
   and the mapping table (one entry per virtual frame, or none). */
int64_t BlockSize(int32_t aNoOfFrames, int32_t aNoOfSurfaces, int32_t aNoOfMappings) {
  return (int64_t)sizeof(VnBitmap) + (int64_t)aNoOfFrames * (int64_t)sizeof(VnBitmapFrame) +
         (int64_t)aNoOfSurfaces * (int64_t)sizeof(VnSurface*) +
         (int64_t)aNoOfMappings * (int64_t)sizeof(uint16_t);
}

int32_t BlockSizeOf(const VnBitmap* aBitmap) {
  return (int32_t)BlockSize(aBitmap->NoOfFrames, aBitmap->NoOfSurfaces,
                            aBitmap->MappingTable ? aBitmap->NoOfVirtFrames : 0);
}

/* More than one virtual frame and a frame delay. */
bool IsAnimated(const VnBitmap* aBitmap) {
  return aBitmap->NoOfVirtFrames > 1 && aBitmap->FrameDelay != 0;
}

/* How many frames of a lazily loaded bitmap come in with the first use of
   one of them: grows with the surface cache and shrinks with the frame's
   area. */
int32_t LazyFramesPerSurface(int32_t aWidth, int32_t aHeight) {
  const int32_t area = aWidth * aHeight; /* both within 1..2048 */
  const int32_t a = VnDivInt32(1024, area);
  const int32_t b = VnDivInt32(VnMaxSurfaceCacheSize, 32 * area);
  const int32_t k = VnDivInt32(16384, area);
  const int32_t n = a > b ? a : b;
  int32_t u = n < k ? n : (int32_t)(((int64_t)n + k) / 2);
  return u < 1 ? 1 : u;
}

int32_t SurfaceErrorOf(int32_t aFormat, bool aConst) {
  switch (aFormat) {
    case VnSurfaceFormatNative: return aConst ? kErrorConstNative : kErrorSurfaceNative;
    case VnSurfaceFormatIndex8: return aConst ? kErrorConstIndex8 : kErrorSurfaceIndex8;
    case VnSurfaceFormatAlpha8: return aConst ? kErrorConstAlpha8 : kErrorSurfaceAlpha8;
    case VnSurfaceFormatRGB565: return aConst ? kErrorConstRGB565 : kErrorSurfaceRGB565;
    default: return 0;
  }
}

/* Zeroes aCount pixels of aPitch bytes apart, each aBytes wide. */
void ZeroPixels(uint8_t* aPixel, int32_t aCount, int32_t aPitch, int32_t aBytes) {
  for (int32_t i = 0; i < aCount; i++) memset(aPixel + (intptr_t)i * aPitch, 0, (size_t)aBytes);
}

/* Zeroes the locked line (aRow: along x, else along y) in both planes. */
void ZeroLine(const VnSurfaceMemory& aMemory, int32_t aCount, bool aRow) {
  if (aMemory.Pixel1)
    ZeroPixels(static_cast<uint8_t*>(aMemory.Pixel1), aCount,
               aRow ? aMemory.Pitch1X : aMemory.Pitch1Y, aMemory.Pitch1X);
  if (aMemory.Pixel2)
    ZeroPixels(static_cast<uint8_t*>(aMemory.Pixel2), aCount,
               aRow ? aMemory.Pitch2X : aMemory.Pitch2Y, aMemory.Pitch2X);
}

/* After an RGB565 frame was loaded into the middle of an area grown by one
   pixel on each side: its edge pixels are repeated outward, the first and
   last row up and down, then the first and last pixel of every row of the
   area left and right (corners included). */
void RepeatEdgePixels(const VnSurfaceMemory& aArea, int32_t aWidth, int32_t aHeight) {
  uint8_t* top = static_cast<uint8_t*>(aArea.Pixel1);
  const intptr_t pitchY = aArea.Pitch1Y;
  const int32_t pitchX = aArea.Pitch1X;
  const size_t rowBytes = (size_t)aWidth * (size_t)pitchX;
  memcpy(top + pitchX, top + pitchY + pitchX, rowBytes);
  memcpy(top + (aHeight + 1) * pitchY + pitchX, top + aHeight * pitchY + pitchX, rowBytes);
  for (int32_t y = 0; y < aHeight + 2; y++) {
    uint8_t* row = top + y * pitchY;
    memcpy(row, row + pitchX, (size_t)pitchX);
    memcpy(row + (aWidth + 1) * pitchX, row + aWidth * pitchX, (size_t)pitchX);
  }
}

/* The opaque rectangle of a frame's opaque area (x, y, width, height), kept
   within the frame: an area of a damaged resource reaching beyond it, or
   whose far edge does not fit 32 bits, is cut at the frame's edges. */
VnRect OpaqueRectOf(int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight, int32_t aFrameWidth,
                    int32_t aFrameHeight) {
  auto clamp = [](int64_t aValue, int64_t aLow, int64_t aHigh) {
    return (int32_t)(aValue < aLow ? aLow : aValue > aHigh ? aHigh : aValue);
  };
  const int32_t x1 = clamp(aX, 0, aFrameWidth);
  const int32_t y1 = clamp(aY, 0, aFrameHeight);
  return VnRect{x1, y1, clamp((int64_t)aX + aWidth, x1, aFrameWidth),
                clamp((int64_t)aY + aHeight, y1, aFrameHeight)};
}

/* A surface whose frames the reader refused: every pixel (and an Index8
   colour table) zero, transparent in every format but RGB565 (black), its
   frames without an opaque rectangle, so that drawing them blends, and no
   longer tagged with its resource, so that the cache neither finds it for
   the resource again nor takes it from its bitmap to load it anew; freed,
   it is discarded. */
void RefuseSurface(VnBitmap* aBitmap, VnSurface* aSurface) {
  for (int32_t i = 0; i < aBitmap->NoOfFrames; i++)
    if (aBitmap->Frames[i].Surface == aSurface) aBitmap->Frames[i].OpaqueRect = VnRect{0, 0, 0, 0};
  const bool index8 = aSurface->Format == VnSurfaceFormatIndex8;
  VnSurfaceLock lock;
  if (VnLockSurface(aSurface, 0, 0, aSurface->Width, aSurface->Height, 0, index8 ? kClutEntries : 0,
                    index8 ? (VN_LOCK_WRITE | VN_LOCK_WRITE_CLUT) : VN_LOCK_WRITE, &lock)) {
    const VnSurfaceMemory& m = lock.Memory;
    for (int32_t y = 0; y < aSurface->Height; y++) {
      if (m.Pixel1)
        memset(static_cast<uint8_t*>(m.Pixel1) + (intptr_t)y * m.Pitch1Y, 0,
               (size_t)aSurface->Width * (size_t)m.Pitch1X);
      if (m.Pixel2)
        memset(static_cast<uint8_t*>(m.Pixel2) + (intptr_t)y * m.Pitch2Y, 0,
               (size_t)aSurface->Width * (size_t)m.Pitch2X);
    }
    if (index8 && m.Clut) memset(m.Clut, 0, kClutEntries * sizeof(uint32_t));
    VnUnlockSurface(aSurface, &lock);
  }
  VnSetSurfaceCacheTags(aSurface, 0, 0, nullptr);
  aSurface->Cacheable = 0;
}

/* Loads the frames aFirst..aLast of a resource bitmap into their surface.
   A frame that fails is reported and left with undefined pixels. A frame
   whose stream the reader refuses (error 229) ends the loading: the
   surface is refused (RefuseSurface) and the frame returned; -1 when no
   frame was refused. */
int32_t LoadFrames(VnBitmap* aBitmap, const VnBitmapResource* aResource, VnSurface* aSurface,
                   int32_t aFirst, int32_t aLast) {
  const int32_t w = aBitmap->FrameSize.X;
  const int32_t h = aBitmap->FrameSize.Y;
  const bool index8 = aBitmap->Format == VnSurfaceFormatIndex8;
  /* Loaded RGB565 frames with a border have a ring of their own edge
     pixels. */
  const bool grown = aBitmap->Format == VnSurfaceFormatRGB565 && aBitmap->Frames[aFirst].OriginX > 0;
  for (int32_t i = aFirst; i <= aLast; i++) {
    const VnBitmapFrame& frame = aBitmap->Frames[i];
    const int32_t g = grown ? 1 : 0;
    VnSurfaceLock lock;
    if (!VnLockSurface(aSurface, frame.OriginX - g, frame.OriginY - g, w + 2 * g, h + 2 * g, 0,
                       index8 ? kClutEntries : 0,
                       index8 ? (VN_LOCK_WRITE | VN_LOCK_WRITE_CLUT) : VN_LOCK_WRITE, &lock)) {
      VnErrorPD(kErrorLoadLock, aSurface, i);
      VnErrorPD(kErrorFrameLoad, aResource, i);
      continue;
    }
    if (index8 && i == aFirst && !VnBmpLoadClut(aResource, &lock.Memory)) {
      VnErrorPD(kErrorClutLoad, aResource, i);
      VnUnlockSurface(aSurface, &lock);
      VnErrorPD(kErrorFrameLoad, aResource, i);
      continue;
    }
    VnSurfaceMemory memory = lock.Memory;
    if (grown)
      memory.Pixel1 = static_cast<uint8_t*>(memory.Pixel1) + memory.Pitch1Y + memory.Pitch1X;
    const int32_t loaded = VnBmpLoadFrame(aResource, i, &memory);
    if (loaded == 1) {
      if (grown) RepeatEdgePixels(lock.Memory, w, h);
    } else if (loaded != VN_BITMAP_FRAME_REFUSED) {
      VnErrorPD(kErrorFrameLoad, aResource, i);
    }
    VnUnlockSurface(aSurface, &lock);
    if (loaded == VN_BITMAP_FRAME_REFUSED) {
      RefuseSurface(aBitmap, aSurface);
      return i;
    }
  }
  return -1;
}

}  // namespace

/*******************************************************************************
 * Inside the engine
 ******************************************************************************/

VnBitmap* InitBitmap(int32_t aFormat, int32_t aFrameWidth, int32_t aFrameHeight,
                     int32_t aFrameDelay, int32_t aNoOfFrames, int32_t aNoOfVirtFrames,
                     int32_t aColumnLimit, int32_t aRowLimit, int32_t aBorder,
                     int32_t aRGB565Gap, int32_t aLazy) {
  const int32_t w = aFrameWidth;
  const int32_t h = aFrameHeight;
  int32_t b = aBorder;
  if ((int64_t)w + 2 * b > kMaxSurfaceSize || (int64_t)h + 2 * b > kMaxSurfaceSize) b = 0;
  const int32_t space = kMaxSurfaceSize - 2 * b;
  if (w <= 0 || h <= 0 || w > space || h > space) {
    VnErrorDD(kErrorFrameSize, w, h);
    return nullptr;
  }
  /* Every bitmap has at least one frame. */
  const int32_t frames = aNoOfFrames < 1 ? 1 : aNoOfFrames;
  const int32_t gap = aRGB565Gap ? 2 * b : b;

  int32_t columnLimit = aColumnLimit;
  int32_t rowLimit = aRowLimit;
  if (aLazy && frames > 1) {
    const int32_t u = LazyFramesPerSurface(w, h);
    if (frames > u && columnLimit <= 0 && rowLimit <= 0) {
      /* Wide frames are stacked in one column, the others in one row. */
      if (w > h) {
        columnLimit = 1;
        rowLimit = u;
      } else {
        columnLimit = u;
        rowLimit = 1;
      }
    }
  }
  int32_t columns = (space + gap) / (w + gap);
  int32_t rows = (space + gap) / (h + gap);
  if (columnLimit > 0 && columns > columnLimit) columns = columnLimit;
  if (rowLimit > 0 && rows > rowLimit) rows = rowLimit;
  const int32_t perSurface = columns * rows;
  const int32_t surfaces = (int32_t)(((int64_t)frames + perSurface - 1) / perSurface);
  const int32_t mappings = aNoOfVirtFrames > frames ? aNoOfVirtFrames : 0;

  const int64_t size = BlockSize(frames, surfaces, mappings);
  VnBitmap* bitmap = size <= INT32_MAX ? static_cast<VnBitmap*>(VnAlloc((int32_t)size)) : nullptr;
  if (bitmap == nullptr) {
    VnError(kErrorNoBitmapMemory);
    return nullptr;
  }
  VnZero(bitmap, (int32_t)size);
  bitmap->Format = aFormat;
  bitmap->FrameSize = VnPoint{w, h};
  bitmap->FrameDelay = aFrameDelay;
  bitmap->NoOfFrames = frames;
  bitmap->NoOfVirtFrames = aNoOfVirtFrames;
  bitmap->Frames = reinterpret_cast<VnBitmapFrame*>(bitmap + 1);
  bitmap->NoOfSurfaces = surfaces;
  bitmap->Surfaces = reinterpret_cast<VnSurface**>(bitmap->Frames + frames);
  bitmap->MappingTable = mappings ? reinterpret_cast<uint16_t*>(bitmap->Surfaces + surfaces) : nullptr;
  for (int32_t i = 0; i < frames; i++) {
    const int32_t k = i % perSurface;
    bitmap->Frames[i].OriginX = b + (w + gap) * (k % columns);
    bitmap->Frames[i].OriginY = b + (h + gap) * (k / columns);
  }
  VnCountResourcesMemory((int32_t)size);
  return bitmap;
}

void DrawFrameGrid(VnSurface* aSurface, int32_t aFrameWidth, int32_t aFrameHeight) {
  if (aSurface == nullptr || aFrameWidth < 0 || aFrameHeight < 0) return;
  const int32_t width = aSurface->Width;
  const int32_t height = aSurface->Height;
  if (width <= 0 || height <= 0) return;
  VnSurfaceLock lock;
  for (int32_t i = 0; i <= (height - 1) / (aFrameHeight + 1); i++) {
    if (!VnLockSurface(aSurface, 0, i * (aFrameHeight + 1), width, 1, 0, 0, VN_LOCK_WRITE, &lock))
      continue;
    ZeroLine(lock.Memory, width, true);
    VnUnlockSurface(aSurface, &lock);
  }
  for (int32_t j = 0; j <= (width - 1) / (aFrameWidth + 1); j++) {
    if (!VnLockSurface(aSurface, j * (aFrameWidth + 1), 0, 1, height, 0, 0, VN_LOCK_WRITE, &lock))
      continue;
    ZeroLine(lock.Memory, height, false);
    VnUnlockSurface(aSurface, &lock);
  }
}

namespace {

/* MapBitmapFrame; when the reader refuses a frame of the run it loads, the
   frame goes to *aRefused, or without aRefused is reported as a frame that
   failed to load (135). The frame is mapped all the same, on a refused
   surface that draws nothing. */
VnBitmapFrame* MapFrame(VnBitmap* aBitmap, int32_t aFrameNo, int32_t* aRefused) {
  VnStackCheck();
  if (aBitmap == nullptr || aFrameNo < 0 || aFrameNo >= aBitmap->NoOfVirtFrames) return nullptr;
  const int32_t index = aBitmap->MappingTable ? aBitmap->MappingTable[aFrameNo] : aFrameNo;
  if (index >= aBitmap->NoOfFrames) return nullptr;
  VnBitmapFrame* frames = aBitmap->Frames;
  if (frames[index].Surface) {
    frames[index].Surface->LastUpdateCycle = VnUpdateCycle;
    return &frames[index];
  }

  int32_t slot = 0;
  while (slot < aBitmap->NoOfSurfaces && aBitmap->Surfaces[slot]) slot++;
  const VnBitmapResource* resource = aBitmap->Resource;
  if (slot >= aBitmap->NoOfSurfaces) {
    VnErrorPD(kErrorNoSurfaceSlot, resource, aFrameNo);
    return nullptr;
  }

  VnSurfaceMemory memory;
  bool inPlace = false;
  if (resource) {
    resource = VnBmpOpen(resource);
    inPlace = VnBmpGetFrameMemory(resource, index, &memory) != 0;
  }

  /* The run of frames sharing the surface: back to where the grid starts
     again, forward while the origins still advance (in place: down). */
  int32_t first = index;
  while (first > 0 && ((!inPlace && frames[first - 1].OriginX < frames[first].OriginX) ||
                       frames[first - 1].OriginY < frames[first].OriginY))
    first--;
  int32_t last = index;
  while (last + 1 < aBitmap->NoOfFrames &&
         ((!inPlace && frames[last + 1].OriginX > frames[last].OriginX) ||
          frames[last + 1].OriginY > frames[last].OriginY))
    last++;
  int32_t minX = frames[first].OriginX, maxX = minX;
  int32_t minY = frames[first].OriginY, maxY = minY;
  for (int32_t i = first + 1; i <= last; i++) {
    if (frames[i].OriginX < minX) minX = frames[i].OriginX;
    if (frames[i].OriginX > maxX) maxX = frames[i].OriginX;
    if (frames[i].OriginY < minY) minY = frames[i].OriginY;
    if (frames[i].OriginY > maxY) maxY = frames[i].OriginY;
  }
  const int32_t format = aBitmap->Format;
  const int32_t width = minX + maxX + aBitmap->FrameSize.X;
  const int32_t height = minY + maxY + aBitmap->FrameSize.Y;
  if (resource) inPlace = VnBmpGetFrameMemory(resource, first, &memory) != 0;
  const uintptr_t tag1 = (uintptr_t)resource;
  const uintptr_t tag2 = resource ? (uintptr_t)first : 0;

  bool load = false;
  VnSurface* surface = VnFindSurface(format, width, height, aBitmap, tag1, tag2);
  if (surface == nullptr && inPlace) {
    /* The first frame's rows begin with its border row: the surface starts
       there and the frame lies at its origin (1, 1) (vnresfmt.h). */
    surface = VnCreateConstSurface(format, width, height, aBitmap, tag1, tag2, &memory);
    if (surface == nullptr) {
      if (SurfaceErrorOf(format, true)) VnErrorDD(SurfaceErrorOf(format, true), width, height);
      VnBmpClose(resource);
      return nullptr;
    }
  } else if (surface == nullptr) {
    surface = VnCreateSurface(format, width, height, aBitmap, tag1, tag2);
    if (surface == nullptr) {
      if (SurfaceErrorOf(format, false)) VnErrorDD(SurfaceErrorOf(format, false), width, height);
      if (resource) VnBmpClose(resource);
      return nullptr;
    }
    load = resource != nullptr;
  }

  aBitmap->Surfaces[slot] = surface;
  for (int32_t i = first; i <= last; i++) frames[i].Surface = surface;

  if (frames[first].OriginX == 1 && frames[first].OriginY == 1) {
    const bool clear = resource ? !inPlace && format != VnSurfaceFormatRGB565
                                : !(VnFullOffScreenBufferUpdate && format == VnSurfaceFormatNative);
    if (clear) DrawFrameGrid(surface, aBitmap->FrameSize.X, aBitmap->FrameSize.Y);
  }
  const int32_t refused = load ? LoadFrames(aBitmap, resource, surface, first, last) : -1;
  if (refused >= 0 && aRefused) *aRefused = refused;
  if (refused >= 0 && !aRefused) VnErrorPD(kErrorFrameLoad, resource, refused);
  if (resource) VnBmpClose(resource);
  surface->LastUpdateCycle = VnUpdateCycle;
  return &frames[index];
}

}  // namespace

VnBitmapFrame* MapBitmapFrame(VnBitmap* aBitmap, int32_t aFrameNo) {
  return MapFrame(aBitmap, aFrameNo, nullptr);
}

/*******************************************************************************
 * Bitmaps
 ******************************************************************************/

VnBitmap* VnCreateBitmap(int32_t aFormat, VnPoint aFrameSize, int32_t aFrameDelay,
                         int32_t aNoOfFrames) {
  VnStackCheck();
  if (aFormat == VnSurfaceFormatFrameBuffer) {
    VnError(kErrorFrameBufferFormat);
    return nullptr;
  }
  const int32_t limit = VnFullOffScreenBufferUpdate && aFormat == VnSurfaceFormatNative ? 1 : 0;
  /* Every bitmap has at least one frame. */
  const int32_t frames = aNoOfFrames < 1 ? 1 : aNoOfFrames;
  VnBitmap* bitmap =
      InitBitmap(aFormat, aFrameSize.X, aFrameSize.Y, aFrameDelay, frames, frames, limit,
                 limit, 1, 0, VnLazyLoadBitmaps && !VnLazyLoadBitmapsIfAnimatedOnly);
  if (bitmap == nullptr) return nullptr;
  /* The pixels of the new surfaces are not cleared, only the grid lines. */
  for (int32_t i = 0; i < bitmap->NoOfFrames; i++)
    if (MapBitmapFrame(bitmap, i) == nullptr) {
      VnError(kErrorCreateMapping);
      VnFreeBitmap(bitmap);
      return nullptr;
    }
  return bitmap;
}

VnBitmap* VnCreateBitmapWrapped(int32_t aFormat, VnPoint aFrameSize, uintptr_t aValue1,
                                uintptr_t aValue2, uintptr_t aValue3) {
  VnStackCheck();
  if (aFormat == VnSurfaceFormatFrameBuffer) {
    VnError(kErrorFrameBufferFormat);
    return nullptr;
  }
  VnBitmap* bitmap = InitBitmap(aFormat, aFrameSize.X, aFrameSize.Y, 0, 1, 1, 1, 1, 0, 0, 0);
  if (bitmap == nullptr) return nullptr;
  VnSurface* surface = VnCreateSurfaceWrapped(aFormat, aFrameSize.X, aFrameSize.Y, bitmap, 0, 0,
                                              aValue1, aValue2, aValue3);
  if (surface == nullptr) {
    /* A request the surface cache cannot serve fails like any other. */
    VnError(kErrorNoWrappedSurface);
    VnFreeBitmap(bitmap);
    return nullptr;
  }
  bitmap->Frames[0].Surface = surface;
  bitmap->Surfaces[0] = surface;
  surface->LastUpdateCycle = VnUpdateCycle;
  return bitmap;
}

VnBitmap* VnLoadBitmap(const VnBitmapResource* aResource) {
  VnStackCheck();
  const VnBitmapResource* resource = aResource ? VnBmpOpen(aResource) : nullptr;
  if (resource == nullptr) {
    VnErrorPD(kErrorNoResource, aResource, 0);
    return nullptr;
  }
  int32_t format = 0, frames = 0, virtFrames = 0, width = 0, height = 0, delay = 0;
  if (!VnBmpGetMetrics(resource, &format, &frames, &virtFrames, &width, &height, &delay)) {
    VnBmpClose(resource);
    VnErrorPD(kErrorMetrics, aResource, 0);
    return nullptr;
  }
  VnSurfaceMemory memory;
  const bool inPlace = VnBmpGetFrameMemory(resource, 0, &memory) != 0;
  const bool lazy = VnLazyLoadBitmapsIfAnimatedOnly ? virtFrames > 1 && delay > 0
                                                    : VnLazyLoadBitmaps != 0;
  VnBitmap* bitmap = InitBitmap(format, width, height, delay, frames, virtFrames, inPlace ? 1 : 0,
                                0, 1, format == VnSurfaceFormatRGB565, !inPlace && lazy);
  if (bitmap == nullptr) {
    VnBmpClose(resource);
    return nullptr;
  }
  if (bitmap->MappingTable) VnBmpLoadMappingTable(resource, bitmap->MappingTable);
  for (int32_t i = 0; i < bitmap->NoOfFrames; i++) {
    int32_t x, y, w, h;
    if (!VnBmpGetFrameMetrics(resource, i, &x, &y, &w, &h)) {
      VnErrorPD(kErrorFrameMetrics, aResource, i);
      VnFreeBitmap(bitmap);
      VnBmpClose(resource);
      return nullptr;
    }
    bitmap->Frames[i].OpaqueRect = OpaqueRectOf(x, y, w, h, width, height);
  }
  VnBmpClose(resource);
  bitmap->Resource = resource;
  if (!lazy)
    for (int32_t i = 0; i < bitmap->NoOfVirtFrames; i++) {
      int32_t refused = -1;
      if (MapFrame(bitmap, i, &refused) == nullptr) {
        VnErrorPD(kErrorLoadMapping, aResource, i);
        VnFreeBitmap(bitmap);
        return nullptr;
      }
      /* A frame whose stream does not expand to its rows: the bitmap is
         refused as a damaged table is. */
      if (refused >= 0) {
        VnErrorPD(kErrorNoResource, aResource, 0);
        VnFreeBitmap(bitmap);
        return nullptr;
      }
    }
  return bitmap;
}

void VnFreeBitmap(VnBitmap* aBitmap) {
  VnStackCheck();
  if (aBitmap == nullptr || aBitmap->NoOfFrames == 0 || aBitmap->NoOfSurfaces == 0) return;
  VnCountResourcesMemory(-BlockSizeOf(aBitmap));
  /* Releasing one surface may let the cache take another of this bitmap,
     which then leaves its slot. */
  for (int32_t i = 0; i < aBitmap->NoOfSurfaces; i++) {
    VnSurface* surface = aBitmap->Surfaces[i];
    if (surface == nullptr) continue;
    aBitmap->Surfaces[i] = nullptr;
    for (int32_t j = 0; j < aBitmap->NoOfFrames; j++)
      if (aBitmap->Frames[j].Surface == surface) aBitmap->Frames[j].Surface = nullptr;
    VnFreeSurface(surface);
  }
  aBitmap->NoOfFrames = 0;
  aBitmap->NoOfVirtFrames = 0;
  aBitmap->NoOfSurfaces = 0;
  VnFree(aBitmap);
}

int32_t VnCanDiscardSurface(VnSurface* aSurface, int32_t aLevel) {
  VnStackCheck();
  VnBitmap* bitmap = aSurface ? static_cast<VnBitmap*>(aSurface->Owner) : nullptr;
  if (bitmap == nullptr || bitmap->Resource == nullptr) return 0;
  if (!VnLazyLoadBitmaps && !VnLazyLoadBitmapsIfAnimatedOnly) return 0;
  if (!VnDiscardBitmaps && !VnDiscardBitmapsIfAnimatedOnly &&
      !VnDiscardBitmapsIfNotUsedInCurrentUpdate && !VnDiscardBitmapsIfNotUsedInRecentUpdates)
    return 0;
  const bool animated = IsAnimated(bitmap);
  if ((VnLazyLoadBitmapsIfAnimatedOnly || VnDiscardBitmapsIfAnimatedOnly) && !animated) return 0;
  const uint32_t cycle = (uint32_t)VnUpdateCycle;
  const uint32_t used = (uint32_t)aSurface->LastUpdateCycle;
  if (VnDiscardBitmapsIfNotUsedInCurrentUpdate && used == cycle) return 0;
  if (VnDiscardBitmapsIfNotUsedInRecentUpdates && (used == cycle || used == cycle - 1u)) return 0;
  if (aLevel == 0 && !animated) return 0;
  if (aLevel == 1 && bitmap->NoOfVirtFrames <= 1) return 0;

  for (int32_t i = 0; i < bitmap->NoOfFrames; i++)
    if (bitmap->Frames[i].Surface == aSurface) bitmap->Frames[i].Surface = nullptr;
  for (int32_t i = 0; i < bitmap->NoOfSurfaces; i++)
    if (bitmap->Surfaces[i] == aSurface) bitmap->Surfaces[i] = nullptr;
  VnNoOfDiscardedSurfaces++;
  VnDiscardedSurfacesMemory += aSurface->MemSize;
  return 1;
}

VnBitmapLock* VnLockBitmap(VnBitmap* aBitmap, int32_t aFrameNo, VnRect aArea, VnBool aRead,
                           VnBool aWrite) {
  VnStackCheck();
  VnBitmapFrame* frame = MapBitmapFrame(aBitmap, aFrameNo);
  if (frame == nullptr || aArea.X1 < 0 || aArea.Y1 < 0) {
    VnErrorPD(kErrorLockFrame, aBitmap, aFrameNo);
    return nullptr;
  }
  if (aArea.X2 > aBitmap->FrameSize.X) aArea.X2 = aBitmap->FrameSize.X;
  if (aArea.Y2 > aBitmap->FrameSize.Y) aArea.Y2 = aBitmap->FrameSize.Y;
  if (aArea.X1 >= aArea.X2 || aArea.Y1 >= aArea.Y2) return nullptr;

  VnSurface* surface = frame->Surface;
  VnSurfaceLock lock;
  const int32_t mode = (aRead ? VN_LOCK_READ : 0) | (aWrite ? VN_LOCK_WRITE : 0);
  if (!VnLockSurface(surface, frame->OriginX + aArea.X1, frame->OriginY + aArea.Y1,
                     aArea.X2 - aArea.X1, aArea.Y2 - aArea.Y1, 0, 0, mode, &lock)) {
    VnErrorPD(kErrorLockSurface, surface, 0);
    return nullptr;
  }
  VnBitmapLock* record;
  while ((record = static_cast<VnBitmapLock*>(VnAlloc(kLockRecordSize))) == nullptr) {
    if (VnImmediateReclaimMemory(kErrorNoBitmapLockMemory) == 0) {
      VnUnlockSurface(surface, &lock);
      VnError(kErrorNoBitmapLockMemory);
      return nullptr;
    }
  }
  record->Pixel1 = lock.Memory.Pixel1;
  record->PitchX1 = lock.Memory.Pitch1X;
  record->PitchY1 = lock.Memory.Pitch1Y;
  record->Pixel2 = lock.Memory.Pixel2;
  record->PitchX2 = lock.Memory.Pitch2X;
  record->PitchY2 = lock.Memory.Pitch2Y;
  record->Lock = lock;
  record->Surface = surface;
  VnCountResourcesMemory(kLockRecordSize);
  return record;
}

void VnUnlockBitmap(VnBitmapLock* aLock) {
  VnStackCheck();
  if (aLock == nullptr || aLock->Surface == nullptr) return;
  VnUnlockSurface(aLock->Surface, &aLock->Lock);
  VnFree(aLock);
  VnCountResourcesMemory(-kLockRecordSize);
}

void VnModifyBitmapPalette(VnBitmap* aBitmap, int32_t aFirst, int32_t aCount,
                           const VnColor* aColors) {
  VnStackCheck();
  if (aBitmap == nullptr || aBitmap->Format != VnSurfaceFormatIndex8) {
    VnError(kErrorNotIndex8);
    return;
  }
  if (aColors == nullptr || aFirst < 0 || aCount <= 0 || aFirst > kClutEntries - aCount) {
    VnError(kErrorPaletteRange);
    return;
  }
  if (aBitmap->Resource) {
    VnError(kErrorPaletteOfResource);
    return;
  }
  for (int32_t i = 0; i < aBitmap->NoOfVirtFrames; i++)
    if (MapBitmapFrame(aBitmap, i) == nullptr) {
      VnError(kErrorPaletteMapping);
      return;
    }
  for (int32_t i = 0; i < aBitmap->NoOfSurfaces; i++) {
    VnSurface* surface = aBitmap->Surfaces[i];
    if (surface == nullptr) continue;
    VnSurfaceLock lock;
    if (!VnLockSurface(surface, 0, 0, surface->Width, surface->Height, aFirst, aCount,
                       VN_LOCK_WRITE_CLUT, &lock)) {
      VnErrorPD(kErrorPaletteLock, surface, 0);
      return;
    }
    for (int32_t k = 0; k < aCount; k++)
      lock.Memory.Clut[k] =
          VnPackClutEntry(aColors[k].Red, aColors[k].Green, aColors[k].Blue, aColors[k].Alpha);
    VnUnlockSurface(surface, &lock);
  }
}

void VnFlushBitmap(VnBitmap* aBitmap) {
  VnStackCheck();
  if (aBitmap == nullptr) return;
  for (int32_t i = 0; i < aBitmap->NoOfSurfaces; i++)
    if (aBitmap->Surfaces[i]) VnFlushTasks(aBitmap->Surfaces[i]);
}
