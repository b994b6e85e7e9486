// A bitmap resource assembled from frames of RGBA pixels: the pixels in one
// of the resource formats (native 32-bit, RGB565, Index8 with its colour
// table, Alpha8; for the one-byte frame-buffer builds native LumA44 and
// native Index8, indices into the global palette), each frame one compressed stream, the frame table with
// each frame's opaque area and the mapping of virtual frames, and the
// generated C++ unit that places them among the firmware's constants and in
// its resource section.
#ifndef VN_TOOLS_BITMAP_BUILDER_H
#define VN_TOOLS_BITMAP_BUILDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "vnresfmt.h"

namespace bmpconv {

// One frame: red, green, blue, alpha bytes per pixel (not premultiplied),
// rows top down.
struct Image {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Rgba;
};

struct BitmapInput {
  std::string Name;                   // the resource's identifier and name text
  int32_t Format = VnColorFormatRGBA8888;  // VnColorFormatCode: 1, 6, 7, 11 or 12
  bool GlobalPalette = false;         // Index8: native pixels of the Index8 build,
                                      // indices into its global palette, no table
  int32_t Delay = 0;                  // milliseconds between frames; 0 = not animated
  std::vector<Image> Frames;          // all of one size
  std::vector<uint16_t> Mapping;      // frame of each virtual frame; empty: the frames
  bool InPlace = false;               // frames uncompressed, laid out for use in place
};

struct BitmapData {
  std::vector<VnBitmapFrameEntry> Frames;
  std::vector<uint32_t> PixelWords;   // the frames' streams one after another, or
                                      // their rows in place
  std::vector<uint32_t> ColorTable;   // Index8: count (in place: the mark), then the
                                      // entries (in place: 256, premultiplied); else empty
  std::vector<uint16_t> Mapping;      // with its end mark
};

// The resource format's bytes of one frame, rows of width pixels back to
// back: native words alpha << 24 | red << 16 | green << 8 | blue and RGB565
// half-words little-endian, Index8 indices into aColorTable (count, then
// entries alpha << 24 | red << 16 | green << 8 | blue), Alpha8 the alphas,
// LumA44 the LumA44 driver's pixels (top nibble of the alpha, luminance
// 77 R + 151 G + 28 B of the premultiplied colour in 4 bits). Index8 adds
// the frame's new colours to the table (every fully transparent colour is
// one entry, 0); with a null aColorTable it writes the Index8 driver's
// pixels, the global palette's entry for each colour's key. False with a message for transparent pixels in an
// RGB565 frame or more than 256 colours.
bool FramePixels(const Image& aFrame, int32_t aFormat, std::vector<uint32_t>* aColorTable,
                 std::vector<uint8_t>* aBytes, std::string* aError);

// The largest rectangle of pixels that all have alpha 255 (x, y, width,
// height; all 0 when there is none).
void OpaqueArea(const Image& aFrame, VnBitmapFrameEntry* aEntry);

// Converts and compresses the frames, or with InPlace lays them out as the
// reader uses them in place (vnresfmt.h: the mark, rows of width + 2 pixels
// in one column, a transparent border, RGB565 frames bordered by their edge
// pixels, native pixels premultiplied). False with a message for frames of
// different or zero sizes, a mapping to a missing frame, or pixels the
// format cannot hold.
bool BuildBitmap(const BitmapInput& aInput, BitmapData* aData, std::string* aError);

// The descriptor of the built data (pointing into aData), as the generated
// unit defines it.
VnBitmapResource BitmapResourceOf(const BitmapInput& aInput, const BitmapData& aData);

struct GeneratedBitmap {
  std::string Header;
  std::string Source;
};

// The unit: the header declares the descriptor `extern const VnBitmapResource
// <Name>_Descriptor;` and the variant table `extern const VnVariantTable
// <Name>;` through which the class library loads it; the source defines both
// with the descriptor's tables.
GeneratedBitmap GenerateBitmapUnit(const BitmapInput& aInput, const BitmapData& aData,
                                   const std::string& aGenerator, const std::string& aInputName,
                                   const std::string& aHeaderName);

}  // namespace bmpconv

#endif
