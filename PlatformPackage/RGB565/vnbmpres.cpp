/*
 * Graphics engine: the bitmap resource reader.
 *
 * Decides which bitmap resources this build accepts (native 32-bit pixels
 * with an RGB565 frame buffer), hands out uncompressed frames for use in
 * place and decompresses compressed frames and colour tables into surfaces.
 */
#include "vncolorformat.h"
#include "vnerrors.h"
#include "vnresfmt.h"
#include "vngfx.h"

namespace {

/* The variant of the driver this build is linked with (vncolorformat.h). */
constexpr uint32_t kDriverVariant = VN_DRIVER_VARIANT;
constexpr int32_t kClutEntries = 256;

#if VN_SEPARATE_SCREEN_FORMAT
/* Bytes per pixel of a resource format (0 for a format this build does not
   read). */
using vnresfmt::BytesPerPixel;

/* Resources of the native format: RGBA8888. */
inline bool IsNative(const VnBitmapResource* aResource) {
  return aResource->Format == VnColorFormatRGBA8888;
}
#else
/* A one-byte frame-buffer format: the resources are in the driver's native
   format, Index8 or Alpha8, one byte per pixel. */
inline int32_t BytesPerPixel(int32_t aFormat) {
  return aFormat == VN_COLOR_FORMAT || aFormat == VnColorFormatIndex8 || aFormat == VnColorFormatAlpha8
             ? 1
             : 0;
}

/* Native resources hold driver pixels. In the Index8 build they share the
   format code with Index8 bitmaps and are told apart by having no colour
   table of their own (their pixels index the global palette). */
inline bool IsNative(const VnBitmapResource* aResource) {
  if (aResource->Format != VN_COLOR_FORMAT) return false;
  return VN_COLOR_FORMAT != VnColorFormatIndex8 || aResource->ColorTable == nullptr;
}
#endif

/* Index8 bitmaps with a colour table of their own. */
inline bool IsIndex8(const VnBitmapResource* aResource) {
  return aResource->Format == VnColorFormatIndex8 && !IsNative(aResource);
}

bool IsFrameInRange(const VnBitmapResource* aBitmap, int32_t aFrame) {
  return aBitmap && aFrame >= 0 && aFrame < aBitmap->NoOfFrames && aBitmap->FrameTable;
}

/* The bytes of pixel data the frame owns (vnresfmt.h). */
uint32_t FrameDataSize(const VnBitmapResource* aBitmap, int32_t aFrame) {
  const VnBitmapFrameEntry* frames = aBitmap->FrameTable;
  if (frames[aFrame].Size != 0) return frames[aFrame].Size;
  const uint32_t offset = frames[aFrame].Offset;
  uint32_t size = VN_DECOMPRESS_UNBOUNDED;
  for (int32_t i = 0; i < aBitmap->NoOfFrames; i++)
    if (frames[i].Offset > offset && frames[i].Offset - offset < size) size = frames[i].Offset - offset;
  return size;
}

/* Whether what the frame reads lies inside the aPixels bytes of pixel
   data: a compressed frame its stream (offset and size), one used in place
   its rows (vnresfmt.h), which must also start on a whole pixel. */
bool FrameFits(const VnBitmapResource* aBitmap, int32_t aFrame, uint32_t aPixels) {
  const VnBitmapFrameEntry& frame = aBitmap->FrameTable[aFrame];
  if (frame.Offset >= aPixels) return false;
  const uint32_t room = aPixels - frame.Offset;
  if (aBitmap->Compressed) return frame.Size <= room;
  const int32_t bytes = BytesPerPixel(aBitmap->Format);
  return bytes > 0 && frame.Offset % (uint32_t)bytes == 0 &&
         vnresfmt::InPlaceBytesFrom(aBitmap->Format, bytes, aBitmap->FrameWidth,
                                    aBitmap->FrameHeight, aFrame, aBitmap->NoOfFrames) <= room;
}

[[noreturn]] void Refuse(int32_t aCode, const VnBitmapResource* aResource) {
  VnErrorS(aCode, aResource->Name);
  VnPanic();
}

/* The tables checked against the sizes the converter recorded beside them:
   true when they agree; otherwise the error with the bitmap's name and the
   value that breaks them, and false. */
bool TablesFit(const VnBitmapResource* aResource) {
  const int64_t frames = VnResourceEntriesAt(aResource->FrameTable, sizeof(VnBitmapFrameEntry));
  if (frames >= 0 && (aResource->NoOfFrames < 0 || aResource->NoOfFrames > frames)) {
    VnErrorSD(kErrorBitmapFrameTable, aResource->Name, aResource->NoOfFrames);
    return false;
  }
  const uint32_t pixels = VnResourceBytesAt(aResource->PixelData);
  if (aResource->FrameTable && pixels != VN_RESOURCE_BYTES_UNKNOWN)
    for (int32_t i = 0; i < aResource->NoOfFrames; i++) {
      if (!FrameFits(aResource, i, pixels)) {
        VnErrorSD(kErrorBitmapFrameData, aResource->Name, i);
        return false;
      }
    }
  const int64_t mapping = VnResourceEntriesAt(aResource->MappingTable, sizeof(uint16_t));
  if (mapping >= 0) {
    int64_t end = 0;
    while (end < mapping && aResource->MappingTable[end] != VN_BITMAP_MAPPING_END) end++;
    if (end == mapping) {
      VnErrorSD(kErrorBitmapMappingTable, aResource->Name, (int32_t)mapping);
      return false;
    }
  }
  /* The colours read: a compressed table's count, all 256 of one used in
     place. */
  const int64_t colors = VnResourceEntriesAt(aResource->ColorTable, sizeof(uint32_t));
  if (IsIndex8(aResource) && colors >= 0) {
    const int64_t count = !aResource->Compressed ? vnresfmt::kInPlaceColors
                          : colors == 0          ? 0
                                                 : (int64_t)aResource->ColorTable[0];
    if (colors == 0 || count > colors - 1) {
      VnErrorSD(kErrorBitmapColorTable, aResource->Name, (int32_t)count);
      return false;
    }
  }
  return true;
}

/* One native pixel premultiplied: each colour channel becomes
   channel x (alpha + 1) >> 8, the alpha stays. */
inline uint32_t Premultiply(uint32_t aPixel) {
  const uint32_t a = aPixel >> 24;
  const uint32_t r = (((aPixel >> 16) & 0xFFu) * (a + 1u)) >> 8;
  const uint32_t g = (((aPixel >> 8) & 0xFFu) * (a + 1u)) >> 8;
  const uint32_t b = ((aPixel & 0xFFu) * (a + 1u)) >> 8;
  return a << 24 | r << 16 | g << 8 | b;
}

/* The word at aAddress, through the flash-area reader when it is set and
   the address lies in its area. */
uint32_t ReadFlashWord(const uint32_t* aAddress) {
  const uintptr_t address = (uintptr_t)aAddress;
  if (VnFlashAreaReaderProc && address >= VnFlashAreaStartAddress &&
      address <= VnFlashAreaEndAddress)
    return *static_cast<const uint32_t*>(VnFlashAreaReaderProc(aAddress));
  return *aAddress;
}

}  // namespace

int32_t VnBmpInit(void) {
  if (VnPixelDriverVariant != kDriverVariant) {
    VnError(kErrorDriverVariant);
    VnPanic();
  }
  return 1;
}

void VnBmpDone(void) {}

const VnBitmapResource* VnBmpOpen(const VnBitmapResource* aResource) {
  if (!aResource) return nullptr;
  if (aResource->Magic < VN_BITMAP_MAGIC || aResource->Magic > VN_BITMAP_MAGIC_LAST)
    Refuse(kErrorBitmapMagic, aResource);
  if (BytesPerPixel(aResource->Format) == 0) Refuse(kErrorBitmapFormat, aResource);
  if (aResource->Magic != VN_BITMAP_MAGIC) Refuse(kErrorBitmapOtherBuild, aResource);
  if (!aResource->Compressed && VN_SEPARATE_SCREEN_FORMAT) {
    switch (aResource->Format) {
      case VnColorFormatRGBA8888: {
        const uint32_t* pixels = static_cast<const uint32_t*>(aResource->PixelData);
        if (!pixels || *pixels != VN_BITMAP_PIXEL_MARK) Refuse(kErrorBitmapNativeMark, aResource);
        break;
      }
      case VnColorFormatIndex8:
        if (!aResource->ColorTable || *aResource->ColorTable != VN_BITMAP_PIXEL_MARK)
          Refuse(kErrorBitmapClutMark, aResource);
        break;
      case VnColorFormatRGB565: {
        const uint16_t* pixels = static_cast<const uint16_t*>(aResource->PixelData);
        if (!pixels || *pixels != VN_BITMAP_RGB565_MARK) Refuse(kErrorBitmapRGB565Mark, aResource);
        break;
      }
      default: /* Alpha8 needs no mark */
        break;
    }
  } else if (!aResource->Compressed && IsIndex8(aResource)) {
    /* One-byte builds: native and Alpha8 pixels need no mark. */
    if (!aResource->ColorTable || *aResource->ColorTable != VN_BITMAP_PIXEL_MARK)
      Refuse(kErrorBitmapClutMark, aResource);
  }
  if (!TablesFit(aResource)) return nullptr;
  return aResource;
}

void VnBmpClose(const VnBitmapResource* aBitmap) { (void)aBitmap; }

int32_t VnBmpGetMetrics(const VnBitmapResource* aBitmap, int32_t* aFormat, int32_t* aNoOfFrames,
                        int32_t* aNoOfVirtualFrames, int32_t* aWidth, int32_t* aHeight,
                        int32_t* aDelay) {
  if (!aBitmap) return 0;
  int32_t format = VnSurfaceFormatNative;
  if (!IsNative(aBitmap)) switch (aBitmap->Format) {
      case VnColorFormatRGB565: format = VnSurfaceFormatRGB565; break;
      case VnColorFormatIndex8: format = VnSurfaceFormatIndex8; break;
      case VnColorFormatAlpha8: format = VnSurfaceFormatAlpha8; break;
      default: break;
    }
  int32_t virtualFrames = aBitmap->NoOfFrames;
  const uint16_t* mapping = aBitmap->MappingTable;
  if (mapping && mapping[0] != VN_BITMAP_MAPPING_END) {
    virtualFrames = 0;
    while (mapping[virtualFrames] != VN_BITMAP_MAPPING_END) virtualFrames++;
  }
  if (aFormat) *aFormat = format;
  if (aNoOfFrames) *aNoOfFrames = aBitmap->NoOfFrames;
  if (aNoOfVirtualFrames) *aNoOfVirtualFrames = virtualFrames;
  if (aWidth) *aWidth = aBitmap->FrameWidth;
  if (aHeight) *aHeight = aBitmap->FrameHeight;
  if (aDelay) *aDelay = aBitmap->FrameDelay;
  return 1;
}

int32_t VnBmpGetFrameMetrics(const VnBitmapResource* aBitmap, int32_t aFrame, int32_t* aX,
                             int32_t* aY, int32_t* aWidth, int32_t* aHeight) {
  if (!IsFrameInRange(aBitmap, aFrame)) return 0;
  const VnBitmapFrameEntry* entry = &aBitmap->FrameTable[aFrame];
  if (aX) *aX = entry->OpaqueX;
  if (aY) *aY = entry->OpaqueY;
  if (aWidth) *aWidth = entry->OpaqueWidth;
  if (aHeight) *aHeight = entry->OpaqueHeight;
  return 1;
}

int32_t VnBmpGetFrameMemory(const VnBitmapResource* aBitmap, int32_t aFrame,
                            VnSurfaceMemory* aMemory) {
  if (!IsFrameInRange(aBitmap, aFrame) || aBitmap->Compressed || !aMemory) return 0;
  const int32_t bytes = BytesPerPixel(aBitmap->Format);
  if (bytes == 0 || !aBitmap->PixelData) return 0;
  /* Rows of frame width + 2 pixels; native and RGB565 frames begin one
     pixel after their offset. */
  const uint32_t skip = bytes >= 2 ? (uint32_t)bytes : 0u;
  const uint8_t* pixels = static_cast<const uint8_t*>(aBitmap->PixelData) +
                          aBitmap->FrameTable[aFrame].Offset + skip;
  aMemory->Pixel1 = const_cast<uint8_t*>(pixels);
  aMemory->Pitch1X = bytes;
  aMemory->Pitch1Y = (int32_t)(((uint32_t)aBitmap->FrameWidth + 2u) * (uint32_t)bytes);
  aMemory->Pixel2 = nullptr;
  aMemory->Pitch2X = 0;
  aMemory->Pitch2Y = 0;
  aMemory->Clut = IsIndex8(aBitmap) && aBitmap->ColorTable
                      ? const_cast<uint32_t*>(aBitmap->ColorTable + 1)
                      : nullptr;
  return 1;
}

int32_t VnBmpLoadFrame(const VnBitmapResource* aBitmap, int32_t aFrame,
                       const VnSurfaceMemory* aMemory) {
  if (!IsFrameInRange(aBitmap, aFrame) || !aBitmap->Compressed) return 0;
  const int32_t bytes = BytesPerPixel(aBitmap->Format);
  if (bytes == 0 || !aBitmap->PixelData || !aMemory || !aMemory->Pixel1) return 0;
  const int32_t width = aBitmap->FrameWidth;
  const int32_t height = aBitmap->FrameHeight;
  if (width <= 0 || height <= 0) return 1;

  const uint32_t rowBytes = (uint32_t)width * (uint32_t)bytes;
  const int32_t pitch = aMemory->Pitch1Y;
  /* The stream writes no further than the frame's last row. */
  uint32_t limit = VN_DECOMPRESS_UNBOUNDED;
  if (pitch > 0 && (uint32_t)pitch >= rowBytes)
    limit = (uint32_t)(height - 1) * (uint32_t)pitch + rowBytes;
  const int32_t expanded =
      VnDecompressResource(aBitmap->PixelData, aBitmap->FrameTable[aFrame].Offset,
                           FrameDataSize(aBitmap, aFrame), aMemory->Pixel1, limit,
                           (int32_t)rowBytes, pitch);
  /* A stream that expands to more or fewer bytes than the frame's rows was
     made for another width, height or format than the descriptor gives:
     its pixels would land sheared or half-written. */
  if ((uint64_t)(int64_t)expanded != (uint64_t)rowBytes * (uint64_t)height) {
    VnErrorSD(kErrorBitmapFrameData, aBitmap->Name, aFrame);
    return VN_BITMAP_FRAME_REFUSED;
  }

  if (bytes == 1) return 1;
  uint8_t* row = static_cast<uint8_t*>(aMemory->Pixel1);
  for (int32_t y = 0; y < height; y++, row += pitch) {
    if (bytes == 2) {
      VnAdaptByteOrder2(row, width);
      continue;
    }
    VnAdaptByteOrder4(row, width);
    uint32_t* pixel = reinterpret_cast<uint32_t*>(row);
    for (int32_t x = 0; x < width; x++) pixel[x] = Premultiply(pixel[x]);
  }
  return 1;
}

int32_t VnBmpLoadClut(const VnBitmapResource* aBitmap, VnSurfaceMemory* aMemory) {
  if (!aBitmap || !aBitmap->Compressed || !IsIndex8(aBitmap) || !aMemory ||
      !aMemory->Clut)
    return 0;
  uint32_t* clut = aMemory->Clut;
  VnZero(clut, kClutEntries * (int32_t)sizeof(uint32_t));
  const uint32_t* table = aBitmap->ColorTable;
  if (table) {
    /* The count is the resource's; the destination has room for 256. */
    uint32_t count = ReadFlashWord(table);
    if (count > (uint32_t)kClutEntries) count = (uint32_t)kClutEntries;
    const uintptr_t address = (uintptr_t)table;
    if (VnFlashAreaReaderProc && address >= VnFlashAreaStartAddress &&
        address <= VnFlashAreaEndAddress) {
      for (uint32_t i = 0; i < count; i++) clut[i] = ReadFlashWord(table + 1 + i);
    } else {
      VnCopy(clut, table + 1, (int32_t)(count * sizeof(uint32_t)));
    }
  }
#if VN_SEPARATE_SCREEN_FORMAT
  for (int32_t i = 0; i < kClutEntries; i++) clut[i] = Premultiply(clut[i]);
#else
  /* The driver's own entries: a LumA44 pixel, a global palette index. */
  for (int32_t i = 0; i < kClutEntries; i++) {
    const uint32_t c = clut[i];
    clut[i] = VnPackClutEntry((c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu, c >> 24);
  }
#endif
  return 1;
}

int32_t VnBmpLoadMappingTable(const VnBitmapResource* aBitmap, uint16_t* aTable) {
  if (!aBitmap || !aBitmap->MappingTable || !aTable) return 0;
  int32_t count = 0;
  for (const uint16_t* entry = aBitmap->MappingTable; *entry != VN_BITMAP_MAPPING_END; entry++)
    aTable[count++] = *entry;
  return count;
}
