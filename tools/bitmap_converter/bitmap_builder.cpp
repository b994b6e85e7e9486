/*
 * Turns a bitmap's RGBA frames into resource data and then into C++ source text. BuildBitmap
 * checks the input and converts each frame with FramePixels into the bytes of the chosen colour
 * format. For Index8 without the global palette, all frames share one colour table. It measures
 * each frame's largest opaque rectangle with OpaqueArea. It then either LZW-compresses each frame
 * into PixelWords, or collects the frames for LayOutInPlace, which puts them into bordered rows.
 * BitmapResourceOf and GenerateBitmapUnit read the resulting BitmapData, so BuildBitmap must
 * succeed first; the mapping text relies on the end marker that BuildBitmap appends.
 */
#include "bitmap_builder.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "lzw_encoder.h"
#include "palette.h"
#include "source_writer.h"

namespace bmpconv {

namespace {

// A local Index8 table stops accepting new colours at this count, the most that one index byte can
// address.
constexpr size_t kMaxColors = 256;

// Packs the RGBA bytes as alpha << 24 | red << 16 | green << 8 | blue; for example, bytes 11 22 33
// 44 (hex) give 0x44112233.
uint32_t NativeWord(const uint8_t* aRgba) {
  return static_cast<uint32_t>(aRgba[3]) << 24 | static_cast<uint32_t>(aRgba[0]) << 16 |
         static_cast<uint32_t>(aRgba[1]) << 8 | aRgba[2];
}

// Bytes per pixel of the formats the converter writes (0 for another).
int32_t BytesPerPixel(int32_t aFormat) {
  return aFormat == VnColorFormatLumA44 ? 1 : vnresfmt::BytesPerPixel(aFormat);
}

// Multiplying by alpha + 1 keeps a channel exact at alpha 255 (c * 256 >> 8 = c) and gives 0 at
// alpha 0; for example, channel 200 at alpha 127 gives 200 * 128 >> 8 = 100.
uint32_t Premultiplied(uint32_t aChannel, uint32_t aAlpha) { return (aChannel * (aAlpha + 1u)) >> 8; }

// The high nibble takes alpha's top four bits; the low nibble takes luminance. The weights sum to
// 256, so the luminance is at most 255 * 256 and >> 12 gives 0..15. Opaque white gives 0xFF, and
// any alpha below 16 gives 0x00.
uint8_t LumA44Pixel(const uint8_t* aRgba) {
  const uint32_t a = aRgba[3];
  const uint32_t luminance = 77u * Premultiplied(aRgba[0], a) + 151u * Premultiplied(aRgba[1], a) +
                             28u * Premultiplied(aRgba[2], a);
  return static_cast<uint8_t>((a & 0xF0u) | (luminance >> 12));
}

uint8_t GlobalPaletteIndex(const uint8_t* aRgba) {
  // The table is built on the first call only and kept for the rest of the process.
  static const std::vector<uint8_t> kTable = vnpalette::IndexTable(vnpalette::Palette());
  return kTable[vnpalette::Key(aRgba[0], aRgba[1], aRgba[2], aRgba[3])];
}

// Supplies the text of the header's summary comment.
std::string FormatName(int32_t aFormat, bool aGlobalPalette) {
  if (aFormat == VnColorFormatIndex8 && aGlobalPalette) return "native Index8 (global palette)";
  switch (aFormat) {
    case VnColorFormatRGBA8888: return "native RGBA8888";
    case VnColorFormatLumA44: return "native LumA44";
    case VnColorFormatRGB565: return "RGB565";
    case VnColorFormatIndex8: return "Index8";
    case VnColorFormatAlpha8: return "Alpha8";
    default: return "unknown";
  }
}

uint32_t PremultipliedWord(uint32_t aWord) {
  const uint32_t a = aWord >> 24;
  return a << 24 | Premultiplied(aWord >> 16 & 0xFFu, a) << 16 |
         Premultiplied(aWord >> 8 & 0xFFu, a) << 8 | Premultiplied(aWord & 0xFFu, a);
}

// The frame's pixels (FramePixels' bytes) into its rows of the in-place
// layout at aRows; RGB565 frames get their edge pixels as their border.
void PlaceFrame(const std::vector<uint8_t>& aBytes, int32_t aFormat, int32_t aWidth,
                int32_t aHeight, uint8_t* aRows) {
  // Each row holds one extra pixel on both sides; for example, width 3 at 2 bytes per pixel gives
  // 10-byte rows.
  const size_t bytes = static_cast<size_t>(BytesPerPixel(aFormat));
  const size_t rowBytes = (static_cast<size_t>(aWidth) + 2) * bytes;
  const bool edges = aFormat == VnColorFormatRGB565;
  // x and y run from -1 to the size. Only RGB565 fills these border positions, copying the nearest
  // edge pixel (x = -1 takes column 0). Other formats leave them as the caller's zeros.
  for (int32_t y = -1; y <= aHeight; y++) {
    if (!edges && (y < 0 || y == aHeight)) continue;
    const int32_t sy = y < 0 ? 0 : y == aHeight ? aHeight - 1 : y;
    // Row y + 1, so row 0 of aRows is the top border.
    uint8_t* row = aRows + static_cast<size_t>(y + 1) * rowBytes;
    for (int32_t x = -1; x <= aWidth; x++) {
      if (!edges && (x < 0 || x == aWidth)) continue;
      const int32_t sx = x < 0 ? 0 : x == aWidth ? aWidth - 1 : x;
      const uint8_t* pixel = &aBytes[(static_cast<size_t>(sy) * aWidth + sx) * bytes];
      uint8_t* target = row + static_cast<size_t>(x + 1) * bytes;
      // RGBA8888 pixels are read back as a word and premultiplied when placed; other formats are
      // copied unchanged.
      if (aFormat == VnColorFormatRGBA8888) {
        uint32_t word;
        std::memcpy(&word, pixel, 4);
        word = PremultipliedWord(word);
        std::memcpy(target, &word, 4);
      } else {
        std::memcpy(target, pixel, bytes);
      }
    }
  }
}

// The in-place layout of the frames' pixels (vnresfmt.h), the frame table's
// offsets and sizes and, for Index8, the marked table of 256 entries.
void LayOutInPlace(const BitmapInput& aInput, const std::vector<std::vector<uint8_t>>& aFrames,
                   BitmapData* aData) {
  const int32_t format = aInput.Format;
  const int32_t bytes = BytesPerPixel(format);
  const int32_t width = aInput.Frames[0].Width, height = aInput.Frames[0].Height;
  const int32_t count = static_cast<int32_t>(aFrames.size());
  const size_t rowBytes = (static_cast<size_t>(width) + 2) * static_cast<size_t>(bytes);
  // Formats of two or more bytes per pixel get one pixel of lead before the rows; the mark goes
  // into the first lead bytes of the buffer.
  const size_t lead = bytes >= 2 ? static_cast<size_t>(bytes) : 0;
  // RGB565 frames fill all height + 2 rows. The other formats leave their bottom border row
  // unwritten, so with a step of height + 1 one frame's unwritten bottom row is the next frame's
  // unwritten top row.
  const size_t step = static_cast<size_t>(height) + (format == VnColorFormatRGB565 ? 2 : 1);
  const size_t total = static_cast<size_t>(
      vnresfmt::InPlaceBytesFrom(format, bytes, width, height, 0, count));
  // Zero-filled and rounded up to whole words; for example, 10 bytes become 12.
  std::vector<uint8_t> pixels((total + 3) / 4 * 4, 0);
  if (format == VnColorFormatRGBA8888) {
    const uint32_t mark = VN_BITMAP_PIXEL_MARK;
    std::memcpy(pixels.data(), &mark, 4);
  } else if (format == VnColorFormatRGB565) {
    const uint16_t mark = VN_BITMAP_RGB565_MARK;
    std::memcpy(pixels.data(), &mark, 2);
  }
  for (int32_t f = 0; f < count; f++) {
    const size_t offset = static_cast<size_t>(f) * step * rowBytes;
    PlaceFrame(aFrames[f], format, width, height, &pixels[offset + lead]);
    aData->Frames[f].Offset = static_cast<uint32_t>(offset);
    // Size covers the lead and height + 2 rows; for example, a 3 x 2 RGB565 frame has 10-byte rows
    // and a size of 2 + 4 * 10 = 42.
    aData->Frames[f].Size = static_cast<uint32_t>(lead + (static_cast<size_t>(height) + 2) * rowBytes);
  }
  aData->PixelWords.assign(pixels.size() / 4, 0);
  std::memcpy(aData->PixelWords.data(), pixels.data(), pixels.size());
  if (!aData->ColorTable.empty()) {
    std::vector<uint32_t>& table = aData->ColorTable;
    // Entry 0 still holds the colour count from FramePixels, so premultiplying starts at 1. The
    // table is then zero-padded to 1 + kInPlaceColors entries, and the count is replaced by the
    // mark.
    for (size_t i = 1; i < table.size(); i++) table[i] = PremultipliedWord(table[i]);
    table.resize(1 + static_cast<size_t>(vnresfmt::kInPlaceColors), 0);
    table[0] = VN_BITMAP_PIXEL_MARK;
  }
}

}  // namespace

bool FramePixels(const Image& aFrame, int32_t aFormat, std::vector<uint32_t>* aColorTable,
                 std::vector<uint8_t>* aBytes, std::string* aError) {
  const size_t count = static_cast<size_t>(aFrame.Width) * static_cast<size_t>(aFrame.Height);
  aBytes->clear();
  // aBytes was just cleared, so it is empty on this failure.
  if (aFrame.Rgba.size() != count * 4) {
    *aError = "frame pixels do not match its size";
    return false;
  }
  std::map<uint32_t, uint8_t> indices;
  // Entry 0 holds the count, and entry i holds the colour of index i - 1. The map is rebuilt from
  // the table, so later frames reuse the indices of earlier ones. An empty table starts with count
  // 0.
  if (aFormat == VnColorFormatIndex8 && aColorTable) {
    if (aColorTable->empty()) aColorTable->push_back(0);
    for (size_t i = 1; i < aColorTable->size(); i++)
      indices[(*aColorTable)[i]] = static_cast<uint8_t>(i - 1);
  }
  for (size_t i = 0; i < count; i++) {
    const uint8_t* rgba = &aFrame.Rgba[i * 4];
    switch (aFormat) {
      case VnColorFormatRGBA8888: {
        const uint32_t word = NativeWord(rgba);
        // The word's bytes go least significant first: blue, green, red, alpha.
        for (int k = 0; k < 4; k++) aBytes->push_back(static_cast<uint8_t>(word >> (8 * k)));
        break;
      }
      case VnColorFormatRGB565: {
        if (rgba[3] != 255) {
          *aError = "an RGB565 bitmap cannot hold transparent pixels";
          return false;
        }
        // Keeps the top 5, 6 and 5 bits; for example, (255, 128, 0) gives 0xF800 | 0x0400 =
        // 0xFC00, stored low byte first.
        const uint32_t value = (rgba[0] >> 3u) << 11 | (rgba[1] >> 2u) << 5 | (rgba[2] >> 3u);
        aBytes->push_back(static_cast<uint8_t>(value));
        aBytes->push_back(static_cast<uint8_t>(value >> 8));
        break;
      }
      case VnColorFormatLumA44:
        aBytes->push_back(LumA44Pixel(rgba));
        break;
      case VnColorFormatIndex8: {
        if (!aColorTable) {
          aBytes->push_back(GlobalPaletteIndex(rgba));
          break;
        }
        // Every fully transparent pixel becomes colour 0, whatever its RGB, so all of them share
        // one index.
        const uint32_t color = rgba[3] == 0 ? 0u : NativeWord(rgba);
        auto found = indices.find(color);
        if (found == indices.end()) {
          // The 256 counted here include the colours of earlier frames; indices follow the order
          // of first appearance.
          if (indices.size() == kMaxColors) {
            *aError = "an Index8 bitmap cannot hold more than 256 colours";
            return false;
          }
          found = indices.emplace(color, static_cast<uint8_t>(indices.size())).first;
          aColorTable->push_back(color);
          (*aColorTable)[0] = static_cast<uint32_t>(aColorTable->size() - 1);
        }
        aBytes->push_back(found->second);
        break;
      }
      case VnColorFormatAlpha8:
        aBytes->push_back(rgba[3]);
        break;
      default:
        *aError = "colour format " + std::to_string(aFormat) + " is not 1, 6, 7, 11 or 12";
        return false;
    }
  }
  return true;
}

// Finds the largest rectangle whose pixels all have alpha 255; all four fields stay 0 if no pixel
// does.
void OpaqueArea(const Image& aFrame, VnBitmapFrameEntry* aEntry) {
  aEntry->OpaqueX = aEntry->OpaqueY = aEntry->OpaqueWidth = aEntry->OpaqueHeight = 0;
  const int32_t width = aFrame.Width;
  // Per column, the run of opaque pixels ending in the current row; the
  // largest rectangle under that histogram, row by row.
  std::vector<int32_t> heights(static_cast<size_t>(width) + 1, 0);
  int64_t best = 0;
  for (int32_t y = 0; y < aFrame.Height; y++) {
    for (int32_t x = 0; x < width; x++) {
      const bool opaque = aFrame.Rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] == 255;
      heights[x] = opaque ? heights[x] + 1 : 0;
    }
    std::vector<int32_t> stack;  // columns of ascending heights
    // The last pass, x == width with height 0, empties the stack. Example: in a 3 x 2 frame whose
    // row 0 is opaque and whose row 1 is opaque in columns 0 and 1, row 0 gives area 3; row 1's
    // heights 2, 2, 0 give area 4, so the result is 0, 0, 2, 2.
    for (int32_t x = 0; x <= width; x++) {
      const int32_t h = x < width ? heights[x] : 0;
      while (!stack.empty() && heights[stack.back()] >= h) {
        const int32_t top = heights[stack.back()];
        stack.pop_back();
        // The popped height spans from just after the column now on top of the stack to x - 1.
        const int32_t left = stack.empty() ? 0 : stack.back() + 1;
        const int64_t area = static_cast<int64_t>(top) * (x - left);
        // The strict comparison keeps the first rectangle found among equal areas.
        if (area > best) {
          best = area;
          aEntry->OpaqueX = left;
          // The run of opaque pixels ends at row y, so it starts at y - top + 1.
          aEntry->OpaqueY = y - top + 1;
          aEntry->OpaqueWidth = x - left;
          aEntry->OpaqueHeight = top;
        }
      }
      stack.push_back(x);
    }
  }
}

bool BuildBitmap(const BitmapInput& aInput, BitmapData* aData, std::string* aError) {
  *aData = BitmapData();
  if (BytesPerPixel(aInput.Format) == 0) {
    *aError = "colour format " + std::to_string(aInput.Format) + " is not 1, 6, 7, 11 or 12";
    return false;
  }
  if (aInput.Frames.empty()) {
    *aError = "a bitmap needs at least one frame";
    return false;
  }
  const Image& first = aInput.Frames[0];
  std::vector<std::vector<uint8_t>> placed;  // in place: each frame's pixels
  // Only frame 0 is range-checked against 1..0x7FFF per side; every other frame must match its
  // size.
  if (first.Width <= 0 || first.Height <= 0 || first.Width > 0x7FFF || first.Height > 0x7FFF) {
    *aError = "frame size " + std::to_string(first.Width) + " x " + std::to_string(first.Height) +
              " is out of range";
    return false;
  }
  for (size_t f = 0; f < aInput.Frames.size(); f++) {
    const Image& frame = aInput.Frames[f];
    if (frame.Width != first.Width || frame.Height != first.Height) {
      *aError = "frame " + std::to_string(f) + " differs in size from frame 0";
      return false;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // With the global palette no table is passed, and FramePixels maps colours through the fixed
    // palette; otherwise every frame extends the same ColorTable.
    std::vector<uint32_t>* table = aInput.GlobalPalette ? nullptr : &aData->ColorTable;
    if (!FramePixels(frame, aInput.Format, table, &bytes, &error)) {
      *aError = "frame " + std::to_string(f) + ": " + error;
      return false;
    }
    VnBitmapFrameEntry entry{};
    OpaqueArea(frame, &entry);
    // In-place entries keep Offset and Size at 0 until LayOutInPlace fills them in.
    if (aInput.InPlace) {
      aData->Frames.push_back(entry);
      placed.push_back(std::move(bytes));
      continue;
    }
    // Streams are joined in frame order; Offset and Size are in bytes and always multiples of 4.
    entry.Offset = static_cast<uint32_t>(aData->PixelWords.size() * 4);
    const std::vector<uint32_t> stream = lzw::Encode(bytes);
    entry.Size = static_cast<uint32_t>(stream.size() * 4);
    aData->PixelWords.insert(aData->PixelWords.end(), stream.begin(), stream.end());
    aData->Frames.push_back(entry);
  }
  // The mapping is checked only after every frame has been converted; each entry must be below the
  // frame count.
  for (uint16_t frame : aInput.Mapping)
    if (frame >= aInput.Frames.size()) {
      *aError = "the mapping names frame " + std::to_string(frame) + ", which does not exist";
      return false;
    }
  // The layout waits until all frames are known, because the buffer size depends on the frame
  // count.
  if (aInput.InPlace) LayOutInPlace(aInput, placed, aData);
  aData->Mapping = aInput.Mapping;
  // The end marker is always appended, so Mapping is never empty.
  aData->Mapping.push_back(VN_BITMAP_MAPPING_END);
  return true;
}

// The returned struct points into aData's vectors and into aInput.Name, so it is valid only while
// both exist unchanged.
VnBitmapResource BitmapResourceOf(const BitmapInput& aInput, const BitmapData& aData) {
  VnBitmapResource bitmap{};
  bitmap.Magic = VN_BITMAP_MAGIC;
  bitmap.Format = aInput.Format;
  if (!aInput.Frames.empty()) {
    bitmap.FrameWidth = aInput.Frames[0].Width;
    bitmap.FrameHeight = aInput.Frames[0].Height;
  }
  bitmap.FrameDelay = aInput.Delay;
  bitmap.NoOfFrames = static_cast<int32_t>(aData.Frames.size());
  bitmap.MappingTable = aData.Mapping.data();
  bitmap.FrameTable = aData.Frames.data();
  bitmap.PixelData = aData.PixelWords.data();
  bitmap.PixelData2 = nullptr;
  bitmap.ColorTable = aData.ColorTable.empty() ? nullptr : aData.ColorTable.data();
  bitmap.Compressed = aInput.InPlace ? 0 : 1;
  bitmap.Name = aInput.Name.c_str();
  return bitmap;
}

GeneratedBitmap GenerateBitmapUnit(const BitmapInput& aInput, const BitmapData& aData,
                                   const std::string& aGenerator, const std::string& aInputName,
                                   const std::string& aHeaderName) {
  const std::string& name = aInput.Name;
  const VnBitmapResource bitmap = BitmapResourceOf(aInput, aData);
  GeneratedBitmap unit;

  std::vector<std::string> declarations = vnres::ResourceDeclarations("VnBitmapResource", name);
  // The summary line goes before the declarations, for example "// RGB565, 480 x 272 pixels, 1
  // frame(s)."
  declarations.insert(declarations.begin(),
                      "// " + FormatName(aInput.Format, aInput.GlobalPalette) + ", " + std::to_string(bitmap.FrameWidth) +
                          " x " + std::to_string(bitmap.FrameHeight) + " pixels, " +
                          std::to_string(bitmap.NoOfFrames) + " frame(s).");
  unit.Header = vnres::GeneratedHeader(aGenerator, aInputName, aHeaderName, "vnresfmt.h",
                                       declarations);

  vnres::SourceWriter source(aGenerator, aInputName);
  source.Include(aHeaderName);
  source.Line();
  // Each array is written before the descriptor that names it.
  source.ResourceWords("uint32_t", name + "_Pixels", aData.PixelWords,
                       aInput.InPlace ? "Frames: rows used in place, the mark first."
                                      : "Frames: one compressed stream each.");
  const bool clut = !aData.ColorTable.empty();
  if (clut) {
    source.Line();
    source.ResourceWords("uint32_t", name + "_Colors", aData.ColorTable,
                         aInput.InPlace
                             ? "Colour table: the mark, then 256 entries alpha << 24 | red << 16 | "
                               "green << 8 | blue, premultiplied."
                             : "Colour table: the count, then alpha << 24 | red << 16 | green << 8 | blue.");
  }
  source.Line();
  source.Line(aInput.InPlace ? "// Opaque area x, y, width, height; offset and size of the frame's rows."
                             : "// Opaque area x, y, width, height; offset and size of the frame's stream.");
  source.Line("static const VnBitmapFrameEntry " + name + "_Frames[] = {");
  for (const VnBitmapFrameEntry& e : aData.Frames)
    source.Line("    {" + std::to_string(e.OpaqueX) + ", " + std::to_string(e.OpaqueY) + ", " +
                std::to_string(e.OpaqueWidth) + ", " + std::to_string(e.OpaqueHeight) + ", " +
                std::to_string(e.Offset) + "u, " + std::to_string(e.Size) + "u},");
  source.Line("};");
  source.Extent(name + "_Frames");
  source.Line();
  std::string mapping;
  // Each entry takes "0x%04X, " (at most 8 characters), and the last separator is cut, so entries
  // 1 and 2 give "0x0001, 0x0002".
  for (uint16_t entry : aData.Mapping) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X, ", entry);
    mapping += text;
  }
  mapping.resize(mapping.size() - 2);
  source.Line("static const uint16_t " + name + "_Mapping[] = {" + mapping + "};");
  source.Extent(name + "_Mapping");
  source.Line();
  source.Line("extern const VnBitmapResource " + vnres::ResourceDescriptorName(name) + " = {");
  // The initializer gives the values in the order BitmapResourceOf assigns them, with PixelData2
  // null and Compressed 0u when in place, 1u otherwise.
  source.Line("    VN_BITMAP_MAGIC, " + std::to_string(bitmap.Format) + ", " +
              std::to_string(bitmap.FrameWidth) + ", " + std::to_string(bitmap.FrameHeight) + ", " +
              std::to_string(bitmap.FrameDelay) + ", " + std::to_string(bitmap.NoOfFrames) + ",");
  source.Line("    " + name + "_Mapping, " + name + "_Frames, " + name + "_Pixels, nullptr, " +
              (clut ? name + "_Colors" : std::string("nullptr")) + (aInput.InPlace ? ", 0u," : ", 1u,"));
  source.Line("    \"" + name + "\"};");
  source.Line();
  source.ResourceVariantTable(name);
  unit.Source = source.Text();
  return unit;
}

}  // namespace bmpconv
