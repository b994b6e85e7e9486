// libFuzzer target of the bitmap resource reader driven as the runtime
// drives it (VnLoadBitmap, frames mapped and loaded into surfaces, copied
// into a destination, read back through VnLockBitmap), built with
// AddressSanitizer and UndefinedBehaviorSanitizer by `make fuzz-bmpres`.
//
// Input: byte 0 the format (bits 0-1: native, RGB565, Index8, Alpha8),
// bit 2 a mapping table, bit 3 blending, bits 4-7 where the frames land;
// byte 1 the frame width - 1, byte 2 the height - 1 (both modulo 24);
// byte 3 the frames - 1 (bits 0-1) and the delay (bits 2-7, times 10 ms);
// byte 4 the virtual frames of the mapping table (bits 0-2), whether the
// frames are loaded with the bitmap unless it is animated, as the firmware
// loads them (bit 6; else when first drawn), and whether the frames are
// laid out for use in place (bit 7); byte 5 the number of
// edits (modulo 8), then five bytes each; the rest are the pixels. The
// bitmap converter's builder makes a valid resource of these pixels, which
// is copied into heap blocks of exactly its tables' sizes, each recorded
// as the converter records the arrays it generates; the edits then corrupt
// it the way a damaged resource would: stream or pixel bytes, frame
// offsets and sizes inside the pixel data and anywhere, opaque areas,
// mapping entries and the mapping table's end mark, colour-table count and
// entries (in place: the size recorded for the table), the frame count,
// frame size, delay, magic, format and compressed flag.
//
// Checked: a resource the reader refuses stops the system with the
// documented error (233 magic, 234 format, 235 another build; in place
// 236, 237, 238 a missing mark) and only then; one whose tables disagree
// with their recorded sizes is refused with exactly its error line (228
// frame count, 229 a frame's data, in place its rows and those after it
// or an offset between pixels,
// 230 the mapping table's end, 231 the colour count, in place fewer than
// 256 colours) and error 132, without a
// bitmap and without a panic; compressed streams as made under a frame
// size or format whose rows hold other than the bytes they expand to are
// refused when expanded: with the bitmap (229 for frame 0, then 132, no
// bitmap), or, loaded lazily, when first drawn (229, then 135, once),
// their frames then drawing nothing where blended (RGB565: black); no
// other stream as made is refused; every virtual frame loaded is drawn
// into a 64 x 64 destination;
// a valid resource loads without an error line and every virtual
// frame reads back as its pixels (native premultiplied, RGB565, Alpha8, an
// Index8 pixel through its colour table); a corrupt one prints only the
// documented loading and copying errors; the drawing never changes the
// destination outside its clip rectangle; every surface, heap block and
// counter is back after the bitmap is freed and the cache cleaned.
#include <cstring>

#include "bitmap_builder.h"
#include "enginefuzz_support.h"

using enginefuzz::Block;
using enginefuzz::Check;
using enginefuzz::Edit;

namespace {

constexpr int32_t kFormats[4] = {VnColorFormatRGBA8888, VnColorFormatRGB565, VnColorFormatIndex8,
                                 VnColorFormatAlpha8};
constexpr int32_t kDestination = 64;
constexpr VnRect kClip{8, 8, 56, 56};

// Colours of Index8 frames: opaque, half and fully transparent ones.
constexpr uint32_t kPalette[16] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u,
                                   0xFF0000FFu, 0x80FF8040u, 0x00000000u, 0x00FFFFFFu,
                                   0x40102030u, 0xC0A0B0C0u, 0xFF123456u, 0x01FFFFFFu,
                                   0xFE808080u, 0x7F7F7F7Fu, 0xFF00FFFFu, 0x20FF00FFu};

NO_COVERAGE uint32_t Premultiply(uint32_t aArgb) {
  const uint32_t a = aArgb >> 24;
  auto p = [a](uint32_t c) { return (c * (a + 1)) >> 8; };
  return a << 24 | p(aArgb >> 16 & 0xFF) << 16 | p(aArgb >> 8 & 0xFF) << 8 | p(aArgb & 0xFF);
}

// The error of a mark missing from data used in place (0: none): native
// pixels and Index8 colour tables begin with 0x80600210, RGB565 pixels
// with 0x005B.
NO_COVERAGE int32_t MissingMark(int32_t aFormat, const uint8_t* aPixels, const uint32_t* aColors) {
  uint32_t word;
  std::memcpy(&word, aPixels, 4);
  switch (aFormat) {
    case VnColorFormatRGBA8888: return word == 0x80600210u ? 0 : 236;
    case VnColorFormatIndex8: return aColors && aColors[0] == 0x80600210u ? 0 : 237;
    case VnColorFormatRGB565: return (word & 0xFFFF) == 0x005B ? 0 : 238;
    default: return 0;
  }
}

// The bytes read in place from a frame's offset with aAfter frames below it
// in the column: the lead of one native or RGB565 pixel, then rows of width
// + 2 pixels, frame height + 1 apart (RGB565: + 2), through the last
// frame's border row. (Sizes here are at most 64, counts at most 4.)
NO_COVERAGE uint32_t PixelBytes(int32_t aFormat) {
  return aFormat == VnColorFormatRGBA8888 ? 4 : aFormat == VnColorFormatRGB565 ? 2 : 1;
}
NO_COVERAGE int64_t InPlaceReads(int32_t aFormat, int32_t aWidth, int32_t aHeight, int32_t aAfter) {
  const int64_t bytes = PixelBytes(aFormat);
  // (a width or height below 0 reads as 0: the frame's border rows and
  // columns are still read)
  const int64_t width = aWidth < 0 ? 0 : aWidth, height = aHeight < 0 ? 0 : aHeight;
  const int64_t apart = height + (aFormat == VnColorFormatRGB565 ? 2 : 1);
  return (bytes > 1 ? bytes : 0) + ((int64_t)aAfter * apart + height + 2) * (width + 2) * bytes;
}

// The codes VnLoadBitmap, the frame mapping and loading and VnCopyBitmap
// document for a resource they accept.
bool IsLoadOrCopyError(int32_t aCode) {
  switch (aCode) {
    case 111: case 112: case 113: case 114:  // no surface for a frame
    case 127:                                // no issue
    case 133: case 134:                      // metrics
    case 135: case 136: case 142:            // frame load, load lock, colour table
    case 163:                                // a source frame that cannot be had
    case 179:                                // frame size
    case 229: case 132:                      // a damaged stream refused when expanded
    case 318: case 321:                      // surface slot, mapping at load
      return true;
    default:
      return false;
  }
}

// The frames of the input's pixels (cycled; a fixed pattern without any),
// each pixel as the format holds it. The target's own loops are left out
// of the coverage the fuzzer follows.
NO_COVERAGE void MakeFrames(int32_t aFormat, int32_t aWidth, int32_t aHeight, int32_t aFrames,
                            const uint8_t* aPixels, size_t aCount, bmpconv::BitmapInput* aInput,
                            std::vector<std::vector<uint32_t>>* aArgb) {
  aInput->Format = aFormat;
  aArgb->assign((size_t)aFrames, {});
  size_t next = 0;
  auto byte = [&]() NO_COVERAGE -> uint32_t {
    const uint8_t b = aCount ? aPixels[next % aCount] : (uint8_t)(next * 37);
    next++;
    return b;
  };
  for (int32_t f = 0; f < aFrames; f++) {
    bmpconv::Image image;
    image.Width = aWidth;
    image.Height = aHeight;
    image.Rgba.resize((size_t)aWidth * aHeight * 4);
    std::vector<uint32_t>& colors = (*aArgb)[f];
    colors.resize((size_t)aWidth * aHeight);
    for (int32_t i = 0; i < aWidth * aHeight; i++) {
      uint32_t c;
      switch (aFormat) {
        case VnColorFormatRGB565: c = 0xFF000000u | byte() << 16 | byte() << 8 | byte(); break;
        case VnColorFormatIndex8: c = kPalette[byte() & 15]; break;
        case VnColorFormatAlpha8: c = byte() << 24 | 0xFFFFFFu; break;
        default: c = byte() << 24 | byte() << 16 | byte() << 8 | byte(); break;
      }
      colors[i] = c;
      uint8_t* rgba = &image.Rgba[(size_t)i * 4];
      rgba[0] = (uint8_t)(c >> 16);
      rgba[1] = (uint8_t)(c >> 8);
      rgba[2] = (uint8_t)c;
      rgba[3] = (uint8_t)(c >> 24);
    }
    aInput->Frames.push_back(std::move(image));
  }
}

// The locked frame holds the colours as the format keeps them.
NO_COVERAGE void CheckFrame(const VnBitmapLock* lock, int32_t format, int32_t w, int32_t h,
                            const std::vector<uint32_t>& aColors) {
  for (int32_t y = 0; y < h; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + (intptr_t)y * lock->PitchY1;
    for (int32_t x = 0; x < w; x++) {
      const uint32_t c = aColors[(size_t)y * w + x];
      switch (format) {
        case VnColorFormatRGB565: {
          uint16_t p;
          std::memcpy(&p, row + 2 * x, 2);
          Check(p == (uint16_t)((c >> 19 & 0x1F) << 11 | (c >> 10 & 0x3F) << 5 | (c >> 3 & 0x1F)),
                "an RGB565 pixel as made");
          break;
        }
        case VnColorFormatIndex8:
          Check(lock->Lock.Memory.Clut != nullptr &&
                    lock->Lock.Memory.Clut[row[x]] == ((c >> 24) ? Premultiply(c) : 0u),
                "an Index8 pixel's colour as made");
          break;
        case VnColorFormatAlpha8: Check(row[x] == c >> 24, "an Alpha8 pixel as made"); break;
        default: {
          uint32_t p;
          std::memcpy(&p, row + 4 * x, 4);
          Check(p == Premultiply(c), "a native pixel premultiplied");
          break;
        }
      }
    }
  }
}

// Applies one edit to the resource's blocks. Those that leave the pixels
// as made keep the reference (*aClean); those that leave the streams as
// made keep what they expand to (*aStreamsAsMade).
void ApplyEdit(const Edit& edit, int32_t frames, uint32_t streamBytes, const bmpconv::BitmapData& data,
               const std::vector<uint16_t>& mapping, VnBitmapResource* resource,
               VnBitmapFrameEntry* frameTable, uint8_t* stream, uint32_t* colors,
               uint16_t* mappingTable, size_t* colorEntries, bool* clean, bool* streamsAsMade) {
  const uint32_t v = edit.Value;
  VnBitmapFrameEntry& entry = frameTable[(edit.Kind >> 4) % frames];
  switch (edit.Kind % 16) {
    case 0:
      stream[v % streamBytes] ^= (uint8_t)((v >> 24) | 1);
      *clean = *streamsAsMade = false;
      break;
    case 1:
      stream[v % streamBytes] = (uint8_t)(v >> 24);
      *clean = *streamsAsMade = false;
      break;
    case 2:
      entry.Offset = v % streamBytes;
      if (entry.Size > streamBytes - entry.Offset) entry.Size = streamBytes - entry.Offset;
      *clean = *streamsAsMade = false;
      break;
    case 3:
      // (a frame may start at the end of the stream: it has no size to take)
      if (entry.Offset >= streamBytes) break;
      entry.Size = 1 + v % (streamBytes - entry.Offset);
      *clean = *streamsAsMade = false;
      break;
    case 4: (&entry.OpaqueX)[(edit.Kind >> 6) & 3] = (int32_t)v; break;
    case 5:
      if (mapping.empty()) break;
      mappingTable[v % mapping.size()] = (uint16_t)((v >> 16) == 0xFFFF ? 0xFFFE : v >> 16);
      *clean = false;
      break;
    case 6:
      if (colors == nullptr) break;
      if (!resource->Compressed)  // a table recorded shorter
        *colorEntries = 1 + v % data.ColorTable.size();
      else
        colors[0] = v % (uint32_t)data.ColorTable.size();  // at most the entries it has
      *clean = false;
      break;
    case 7:
      if (data.ColorTable.size() < 2) break;
      colors[1 + v % (data.ColorTable.size() - 1)] = v;
      *clean = false;
      break;
    case 8:
      if (v & 0x40000000u) {  // a size no surface holds: 0, negative, too large
        const int32_t sizes[] = {0, -1 - (int32_t)(v % 64), 2049 + (int32_t)(v % 64), 65536, INT32_MAX};
        // (the largest height only, so that the reads of a frame stay 64-bit)
        (edit.Kind & 0x10 ? resource->FrameWidth : resource->FrameHeight) =
            sizes[(v >> 8) % (edit.Kind & 0x10 ? 4u : 5u)];
      } else if (edit.Kind & 0x10) {
        resource->FrameWidth = 1 + (int32_t)(v % 64);
      } else {
        resource->FrameHeight = 1 + (int32_t)(v % 64);
      }
      *clean = false;
      break;
    case 9:
      if (edit.Kind & 0x10) {  // compressed data read in place, or the other way round
        resource->Compressed = resource->Compressed ? 0u : 1u + (v & 1);
        *clean = *streamsAsMade = false;
      } else {
        resource->FrameDelay = (int32_t)v;
      }
      break;
    case 10:
      resource->Magic = (v & 1) ? VN_BITMAP_MAGIC - 1 + (v >> 1) % 6 : v;
      *clean = false;
      break;
    case 11: resource->Format = (int32_t)(v % 14); *clean = false; break;
    case 12:  // a frame count beyond the table, or below it
      resource->NoOfFrames = (v & 0x80000000u) ? (int32_t)(v & 0x7FFFFFFFu)
                                               : (int32_t)(v % (uint32_t)(frames + 3)) - 1;
      *clean = false;
      break;
    case 13:  // a frame's offset or size anywhere, or about the data's end
      if (edit.Kind & 0x40)
        entry.Size = (v & 0x80000000u) ? streamBytes - entry.Offset + ((v >> 28) & 7) - 4 : v;
      else
        entry.Offset = (v & 0x80000000u) ? streamBytes + ((v >> 28) & 7) - 4 : v;
      *clean = *streamsAsMade = false;
      break;
    case 14:  // the mapping table's end mark overwritten
      if (mapping.empty()) break;
      mappingTable[mapping.size()] = (uint16_t)(v % frames);
      *clean = false;
      break;
    default:  // any colour count
      if (colors == nullptr) break;
      colors[0] = (v & 1) ? v : (uint32_t)data.ColorTable.size() - 1 + (v >> 30);
      *clean = false;
      break;
  }
}

// The refusal of the resource when opened, as the reader's checks say
// (*refusal, a stop of the system: magic, format, pixel marks), and the
// error of tables that disagree with their blocks' sizes (0: none).
int32_t ExpectedDamage(const VnBitmapResource& resource, int32_t frames,
                       const VnBitmapFrameEntry* frameTable, const uint8_t* stream,
                       uint32_t streamBytes, const uint32_t* colors, size_t colorEntries,
                       const std::vector<uint16_t>& mapping, const bmpconv::BitmapData& data,
                       const uint16_t* mappingTable, int32_t* refusal) {
  const bool compressed = resource.Compressed != 0;
  if (resource.Magic < VN_BITMAP_MAGIC || resource.Magic > VN_BITMAP_MAGIC_LAST)
    *refusal = 233;
  else if (vnresfmt::BytesPerPixel(resource.Format) == 0)
    *refusal = 234;
  else if (resource.Magic != VN_BITMAP_MAGIC)
    *refusal = 235;
  else if (!compressed)
    *refusal = MissingMark(resource.Format, stream, colors);
  // Then the tables against their blocks' sizes.
  int32_t damage = 0;
  if (resource.NoOfFrames < 0 || resource.NoOfFrames > frames) {
    damage = 228;
  } else {
    for (int32_t i = 0; i < resource.NoOfFrames && damage == 0; i++) {
      const int64_t reads = compressed ? frameTable[i].Size
                                       : InPlaceReads(resource.Format, resource.FrameWidth,
                                                      resource.FrameHeight, resource.NoOfFrames - 1 - i);
      if (frameTable[i].Offset >= streamBytes || reads > (int64_t)(streamBytes - frameTable[i].Offset) ||
          (!compressed && frameTable[i].Offset % PixelBytes(resource.Format) != 0))
        damage = 229;
    }
    if (damage == 0 && !mapping.empty()) {
      bool ended = false;
      for (size_t i = 0; i < data.Mapping.size(); i++) ended |= mappingTable[i] == VN_BITMAP_MAPPING_END;
      if (!ended) damage = 230;
    }
    if (damage == 0 && colors != nullptr && resource.Format == VnColorFormatIndex8 &&
        (compressed ? colors[0] > colorEntries - 1 : colorEntries < 257))
      damage = 231;
  }
  return damage;
}

// A loaded bitmap: its frames read back as their pixels (undamaged), every
// virtual frame and one past them copied into the destination, partly
// outside its clip rectangle; then the errors printed, none for a valid
// resource, the documented ones otherwise.
void CheckDrawn(VnBitmap* bitmap, const VnBitmapResource& resource, int32_t format, int32_t frames,
                int32_t place, VnBool blend, bool clean, bool streamsAsMade, bool misfit,
                const std::vector<uint16_t>& mapping, const std::vector<std::vector<uint32_t>>& argb) {
  const int32_t w = bitmap->FrameSize.X;
  const int32_t h = bitmap->FrameSize.Y;
  Check(bitmap->NoOfVirtFrames == (mapping.empty() ? resource.NoOfFrames : (int32_t)mapping.size()),
        "virtual frames as the mapping table says");
  // The frames read back as their pixels.
  if (clean)
    for (int32_t v = 0; v < bitmap->NoOfVirtFrames; v++) {
      const int32_t f = bitmap->NoOfVirtFrames > frames ? mapping[v] : v;
      VnBitmapLock* lock = VnLockBitmap(bitmap, v, VnRect{0, 0, w, h}, 1, 0);
      Check(lock != nullptr, "a loaded frame can be locked");
      CheckFrame(lock, format, w, h, argb[f]);
      VnUnlockBitmap(lock);
    }

  // Every virtual frame (and one past them) copied into the destination,
  // partly outside its clip rectangle.
  VnBitmap* destination = enginefuzz::Destination(VnPoint{kDestination, kDestination});
  const VnColor white{0xFF, 0xFF, 0xFF, 0xFF};
  const VnColor tint{0x80, 0xC0, 0xFF, 0xC0};
  for (int32_t v = 0; v <= bitmap->NoOfVirtFrames; v++) {
    const int32_t x = (place * 7 + v * 23) % 80 - 20;
    const int32_t y = (place * 13 + v * 11) % 80 - 20;
    VnCopyBitmap(destination, bitmap, 0, v, kClip, VnRect{x, y, x + w, y + h}, VnPoint{0, 0},
                 white, tint, white, tint, blend);
  }
  // The frames of a refused surface are transparent (RGB565: black):
  // blended, they leave the whole destination as it was.
  const bool transparent = misfit && blend && resource.Format != VnColorFormatRGB565;
  enginefuzz::CheckOutsideClipAndFree(destination, transparent ? VnRect{0, 0, 0, 0} : kClip);
  VnFreeBitmap(bitmap);

  // Errors: none for a valid resource; the documented ones otherwise.
  std::vector<int32_t> codes;
  for (int32_t code : enginefuzz::ErrorCodes()) {
    Check(code == 163 || (!clean && IsLoadOrCopyError(code)), "only documented errors");
    if (code != 163) codes.push_back(code);
  }
  if (misfit)
    Check(codes.size() == 2 && codes[0] == 229 && codes[1] == 135,
          "streams of another size refused when first drawn: 229 and 135, once");
  else if (streamsAsMade)
    for (int32_t code : codes) Check(code != 229, "streams as made that fit are not refused");
}

// True when a surface holds a frame of the resource's size: the border of
// 1 dropped for a frame within 2 of 2048, so 1 to 2048 pixels each way.
bool FitsASurface(const VnBitmapResource& aResource) {
  const int32_t w = aResource.FrameWidth, h = aResource.FrameHeight;
  return w > 0 && h > 0 && w <= 2048 && h <= 2048;
}

// Loads the resource: a stop of the system exactly for a refused one,
// with its code; else the errors the reference predicts.
VnBitmap* LoadAndCheck(const VnBitmapResource* aResource, int32_t refusal, int32_t damage, bool misfit,
                       bool lazy, bool sizeRefused) {
  VnBitmap* bitmap = nullptr;
  if (!enginefuzz::Panics([&] { bitmap = VnLoadBitmap(aResource); })) {
    Check(refusal == 0, "a refused resource stops the system");
    const std::vector<int32_t> codes = enginefuzz::ErrorCodes();
    if (damage != 0)
      Check(bitmap == nullptr && codes.size() == 2 && codes[0] == damage && codes[1] == 132,
            "damaged tables are refused with their error and 132");
    if (sizeRefused)
      Check(bitmap == nullptr && codes.size() == 1 && codes[0] == 179,
            "a frame size no surface holds refused with 179 alone");
    if (misfit && !lazy)
      Check(bitmap == nullptr && codes.size() == 2 && codes[0] == 229 && codes[1] == 132,
            "streams of another size refused with the bitmap: 229 and 132");
    if (misfit && lazy)
      Check(bitmap != nullptr && codes.empty(), "a lazily loaded bitmap is made as before");
    if (bitmap == nullptr && !codes.empty() && codes[0] == 229)
      Check(codes.size() == 2 && codes[1] == 132, "a stream refused with the bitmap: 229 and 132");
  } else {
    const std::vector<int32_t> codes = enginefuzz::ErrorCodes();
    Check(refusal != 0 && codes.size() == 1 && codes[0] == refusal,
          "a panic only for a refused resource, with its code");
  }

  return bitmap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 6 || aSize > 20000) return 0;
  enginefuzz::Start();
  const int32_t format = kFormats[aData[0] & 3];
  const bool mapped = (aData[0] & 4) != 0;
  const VnBool blend = (aData[0] & 8) != 0;
  const int32_t place = aData[0] >> 4;
  const int32_t width = 1 + aData[1] % 24;
  const int32_t height = 1 + aData[2] % 24;
  const int32_t frames = 1 + (aData[3] & 3);
  const int32_t delay = (aData[3] >> 2) * 10;
  const bool inPlace = (aData[4] & 0x80) != 0;
  VnLazyLoadBitmapsIfAnimatedOnly = (aData[4] & 0x40) != 0;
  size_t at = 6;
  std::vector<uint16_t> mapping;
  if (mapped) {
    const int32_t virtualFrames = 1 + aData[4] % 8;
    for (int32_t v = 0; v < virtualFrames; v++, at++)
      mapping.push_back((uint16_t)(at < aSize ? aData[at] % frames : 0));
  }
  const std::vector<Edit> edits = enginefuzz::ReadEdits(aData, aSize, aData[5] % 8, &at);
  if (at > aSize) at = aSize;
  const uint8_t* pixels = aData + at;
  const size_t pixelBytes = aSize - at;

  // The frames' pixels, as the converter reads them from its images.
  bmpconv::BitmapInput input;
  std::vector<std::vector<uint32_t>> argb;  // the colours, alpha << 24 | r, g, b
  MakeFrames(format, width, height, frames, pixels, pixelBytes, &input, &argb);
  input.Name = "Fuzz::Bitmap";
  input.Delay = delay;
  input.Mapping = mapping;
  input.InPlace = inPlace;
  bmpconv::BitmapData data;
  std::string error;
  Check(bmpconv::BuildBitmap(input, &data, &error), "the converter builds the bitmap");

  // The resource in blocks of its exact sizes.
  VnBitmapFrameEntry* frameTable = Block(data.Frames);
  uint32_t* words = Block(data.PixelWords);
  uint32_t* colors = Block(data.ColorTable);
  uint16_t* mappingTable = Block(data.Mapping);
  VnBitmapResource* resource = static_cast<VnBitmapResource*>(std::malloc(sizeof(VnBitmapResource)));
  *resource = bmpconv::BitmapResourceOf(input, data);
  resource->FrameTable = frameTable;
  resource->PixelData = words;
  resource->ColorTable = colors;
  resource->MappingTable = mappingTable;
  const uint32_t streamBytes = (uint32_t)(data.PixelWords.size() * 4);
  uint8_t* stream = reinterpret_cast<uint8_t*>(words);
  size_t colorEntries = data.ColorTable.size();  // as recorded

  // The edits. Those that leave the pixels as made keep the reference;
  // those that leave the streams as made keep what they expand to.
  bool clean = true;
  bool streamsAsMade = !inPlace;
  for (const Edit& edit : edits)
    ApplyEdit(edit, frames, streamBytes, data, mapping, resource, frameTable, stream, colors,
              mappingTable, &colorEntries, &clean, &streamsAsMade);
  const int32_t frameCount = resource->NoOfFrames;
  enginefuzz::Record(frameTable, data.Frames.size());
  enginefuzz::Record(words, data.PixelWords.size());
  enginefuzz::Record(colors, colorEntries);
  enginefuzz::Record(mappingTable, data.Mapping.size());
  const bool compressed = resource->Compressed != 0;
  enginefuzz::gConsole.clear();

  // Opening: refused exactly where the reader's checks say, with the code;
  // then the tables against their blocks' sizes.
  int32_t refusal = 0;
  const int32_t damage = ExpectedDamage(*resource, frames, frameTable, stream, streamBytes, colors,
                                        colorEntries, mapping, data, mappingTable, &refusal);
  // Then the streams as made, which expand to the frames as built: under
  // another frame size or format their rows hold other bytes. All frames
  // (at most 4 of at most 64 x 64) share one surface, loaded from frame 0
  // on when any virtual frame is first mapped: with the bitmap, unless it
  // is loaded lazily (animated, or always without bit 6 of byte 4), else
  // when it is first drawn. Frame 0 is refused, when the resource has it
  // and a virtual frame reaches the surface: with the bitmap the first one
  // (a frame that cannot be mapped ends the loading first), when drawn any.
  const int32_t virtualFrames = mapping.empty() ? frameCount : (int32_t)mapping.size();
  const int32_t bitmapFrames = frameCount < 1 ? 1 : frameCount;
  auto reaches = [&](int32_t v) {
    return (virtualFrames > bitmapFrames ? (int32_t)mappingTable[v] : v) < bitmapFrames;
  };
  const bool lazy =
      VnLazyLoadBitmapsIfAnimatedOnly ? virtualFrames > 1 && resource->FrameDelay > 0 : true;
  bool anyMapped = false;
  if (damage == 0) {  // (then at most 4 frames and 8 virtual frames)
    for (int32_t v = 0; v < virtualFrames; v++) anyMapped |= reaches(v);
    if (!lazy) anyMapped = virtualFrames > 0 && reaches(0);
  }
  const bool misfit = streamsAsMade && compressed && refusal == 0 && damage == 0 &&
                      frameCount >= 1 && anyMapped &&
                      (int64_t)resource->FrameWidth * resource->FrameHeight * PixelBytes(resource->Format) !=
                          (int64_t)width * height * PixelBytes(format);
  // A frame size no surface holds: the engine's 179 (width, height), alone.
  const bool sizeRefused = refusal == 0 && damage == 0 && !FitsASurface(*resource);
  VnBitmap* bitmap = LoadAndCheck(resource, refusal, damage, misfit && !sizeRefused, lazy, sizeRefused);
  const bool drew = bitmap != nullptr;
  if (drew) {
    Check(damage == 0, "damaged tables load no bitmap");
    CheckDrawn(bitmap, *resource, format, frames, place, blend, clean, streamsAsMade, misfit, mapping,
               argb);
  } else if (refusal == 0 && damage == 0) {
    for (int32_t code : enginefuzz::ErrorCodes())
      Check(!clean && IsLoadOrCopyError(code), "a failed load reports a documented error");
    Check(!enginefuzz::ErrorCodes().empty(), "a failed load is reported");
  }
  enginefuzz::ClearRecords();
  VnCleanSurfaceCache(resource);
  VnReleaseDecompressBuffers();
  enginefuzz::CheckAtRest(drew);
  std::free(resource);
  std::free(mappingTable);
  std::free(colors);
  std::free(words);
  std::free(frameTable);
  return 0;
}
