/*
 * Graphics engine: the bitmap and font resource formats and their readers.
 *
 * A bitmap or font resource is a descriptor among the generated code's
 * constants that points to its tables there and to its pixels, colour
 * tables, glyph pixels and kerning tables in the resource section. The
 * descriptors are plain structs with native pointer fields in the
 * documented order; on a 32-bit build their sizes and offsets are those of
 * the documented 32-bit little-endian records.
 *
 * The readers check a descriptor when it is opened (fatal: error and panic;
 * tables that disagree with the sizes the converter recorded: refused),
 * report metrics and fill surfaces: the bitmap reader decompresses frames
 * and colour tables, the font reader maps characters to glyphs, looks up
 * kerning and decodes glyph pixels into the glyph cache. They are inner
 * modules of the engine: GUI thread, no stack check, no locks. The open
 * bitmap or font is the resource itself.
 *
 * This header is also read by the host's resource converters, which write
 * the records and encode glyph pixels with the same prefix-code tree.
 */
#ifndef VNRESFMT_H
#define VNRESFMT_H

#include <stddef.h>
#include <stdint.h>

#include "vnrte.h"
#include "vnpixdrv.h"

struct VnSurfaceLock;

/*******************************************************************************
 * Bitmap resources
 ******************************************************************************/

/* Magic of the bitmap data this engine reads ("dpmb" in memory); the other
   builds of the engine use the next three values. */
#define VN_BITMAP_MAGIC 0x626D7064u
#define VN_BITMAP_MAGIC_LAST 0x626D7067u

/* Mark of uncompressed data made for this pixel layout: the first word of
   native pixel data and of an Index8 colour table, and the first 16-bit
   value of RGB565 pixel data. */
#define VN_BITMAP_PIXEL_MARK 0x80600210u
#define VN_BITMAP_RGB565_MARK 0x005Bu

/* The end of a mapping table; a table that starts with it maps every
   virtual frame to the frame of the same number. */
#define VN_BITMAP_MAPPING_END 0xFFFFu

/* One frame (24 bytes on the board): the part of the frame whose pixels
   all have alpha 255, the offset of the frame's pixel data (a compressed
   stream, or uncompressed rows) from the pixel data pointer, and the size
   of that data in bytes. A compressed frame is read no further than its
   size; a size of 0 (data made by hand) bounds it by the next frame's data
   above it, and the highest such frame only by its stream's end code.

   Uncompressed layout (used in place): a frame's rows start after a lead
   of one native pixel or one RGB565 pixel at its offset (none for Index8
   and Alpha8; the lead of the first frame is the mark above). The rows are
   frame width + 2 pixels long and begin with a border row: the frame's
   pixel (0, 0) is the second pixel of the second row, so the frame lies at
   (1, 1) of the memory its rows start. The frames of a bitmap form one
   column, the way the engine lays out the surface of frames used in place:
   neighbours share the border row, frame k + 1's rows starting frame
   height + 1 rows after frame k's (RGB565 frames keep their own border
   rows: frame height + 2), and a border row follows the last frame. The
   surface of a run of frames starts at the first frame's rows and reaches
   the last frame's border row, so every frame's offset is checked with
   the rows of the frames after it (InPlaceBytesFrom). An Index8 colour
   table holds the mark and 256 entries, premultiplied, as native pixels
   are; the size field is the bytes of the frame's rows and is not read. */
struct VnBitmapFrameEntry {
  int32_t OpaqueX;
  int32_t OpaqueY;
  int32_t OpaqueWidth;
  int32_t OpaqueHeight;
  uint32_t Offset;
  uint32_t Size;
};

/* The descriptor of a bitmap (52 bytes on the board). */
struct VnBitmapResource {
  uint32_t Magic;                      /* VN_BITMAP_MAGIC                          */
  int32_t Format;                      /* VnColorFormatCode: 1, 7, 11 or 12        */
  int32_t FrameWidth;                  /* pixels                                   */
  int32_t FrameHeight;
  int32_t FrameDelay;                  /* milliseconds; 0 = not animated           */
  int32_t NoOfFrames;
  const uint16_t* MappingTable;        /* frame per virtual frame, ended by 0xFFFF */
  const VnBitmapFrameEntry* FrameTable;/* NoOfFrames entries                       */
  const void* PixelData;
  const void* PixelData2;              /* not read                                 */
  const uint32_t* ColorTable;          /* Index8: entry count (compressed) or mark
                                          (uncompressed), then the entries         */
  uint32_t Compressed;                 /* non-zero: frames are compressed streams  */
  const char* Name;                    /* used in error messages                   */
};

namespace vnresfmt {

/* Bytes per pixel of a bitmap resource's format (0 for a format bitmap
   resources do not use); shared by the reader and the converter. */
inline int32_t BytesPerPixel(int32_t aFormat) {
  switch (aFormat) {
    case VnColorFormatRGBA8888: return 4;
    case VnColorFormatRGB565: return 2;
    case VnColorFormatIndex8:
    case VnColorFormatAlpha8: return 1;
    default: return 0;
  }
}

/* The entries of an uncompressed Index8 colour table after its mark: one
   for every pixel value. */
constexpr int64_t kInPlaceColors = 256;

/* The bytes uncompressed frame aFrame of aFrames (aBytes per pixel) reads
   from its offset: the lead, then its rows and those of the frames after
   it to the last one's border row. Negative sizes count as 0 (such frames
   are refused when the bitmap is made); INT64_MAX for more than it can
   count. */
inline int64_t InPlaceBytesFrom(int32_t aFormat, int32_t aBytes, int32_t aWidth, int32_t aHeight,
                                int32_t aFrame, int32_t aFrames) {
  const int64_t width = aWidth < 0 ? 0 : aWidth;
  const int64_t height = aHeight < 0 ? 0 : aHeight;
  const int64_t step = height + (aFormat == VnColorFormatRGB565 ? 2 : 1);
  const int64_t rows = (int64_t)(aFrames - 1 - aFrame) * step + height + 2;
  const int64_t rowBytes = (width + 2) * aBytes;
  const int64_t lead = aBytes >= 2 ? aBytes : 0;
  if (rowBytes > 0 && rows > (INT64_MAX - lead) / rowBytes) return INT64_MAX;
  return lead + rows * rowBytes;
}

}  // namespace vnresfmt

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnBitmapFrameEntry) == 24, "bitmap frame entry: 24 bytes");
static_assert(sizeof(VnBitmapResource) == 52, "bitmap resource: 52 bytes");
static_assert(offsetof(VnBitmapResource, MappingTable) == 24 &&
                  offsetof(VnBitmapResource, FrameTable) == 28 &&
                  offsetof(VnBitmapResource, PixelData) == 32 &&
                  offsetof(VnBitmapResource, ColorTable) == 40 &&
                  offsetof(VnBitmapResource, Compressed) == 44 &&
                  offsetof(VnBitmapResource, Name) == 48,
              "bitmap resource: documented field offsets");
#endif

/* Checks the pixel driver: 1; a driver other than the one the build is
   compiled for (vncolorformat.h: 0x701 native 32-bit with an RGB565 frame
   buffer, 6 LumA44, 11 Index8) is error 232 and a panic. */
int32_t VnBmpInit(void);
void VnBmpDone(void);

/* The resource as the open bitmap (null for null). Fatal checks, each error
   reported with the bitmap's name and followed by a panic: a magic outside
   the accepted range 233, a format other than 1, 7, 11, 12 234 (in the
   one-byte builds other than the native 6 or 11, 11 and 12), data of
   another build of the engine 235; uncompressed data without its mark:
   native 236, Index8 colour table 237, RGB565 238. Then the tables against
   the sizes the converter recorded beside them (VnResourceBytesAt; tables
   without a record are trusted): a damaged resource is refused, the error
   reported with the name and the value that breaks it, and null returned
   (VnLoadBitmap then reports 132 and yields no bitmap): more frames than
   the frame table holds 228 (the frame count), a compressed frame's data
   not inside the pixel data 229 (the frame), a mapping table without its
   end mark 230 (the entries it holds), an Index8 colour table counting more
   colours than it holds 231 (the count). Uncompressed frames are checked as
   they are read in place: a frame whose rows (with those of the frames
   after it) do not lie inside the pixel data, or whose offset is not a
   whole number of pixels, 229 (the frame), an Index8
   colour table without its 256 entries 231 (256). */
const VnBitmapResource* VnBmpOpen(const VnBitmapResource* aResource);
void VnBmpClose(const VnBitmapResource* aBitmap);

/* The surface format (VnSurfaceFormat), the numbers of frames and virtual
   frames, the frame size and delay; 1 (0 for a null bitmap). Null outputs
   are skipped. */
int32_t VnBmpGetMetrics(const VnBitmapResource* aBitmap, int32_t* aFormat, int32_t* aNoOfFrames,
                        int32_t* aNoOfVirtualFrames, int32_t* aWidth, int32_t* aHeight,
                        int32_t* aDelay);

/* The opaque area of the frame; 1, or 0 for a frame out of range. */
int32_t VnBmpGetFrameMetrics(const VnBitmapResource* aBitmap, int32_t aFrame, int32_t* aX,
                             int32_t* aY, int32_t* aWidth, int32_t* aHeight);

/* The memory of an uncompressed frame for use in place (it must not be
   written); 1, or 0 for a frame out of range or a compressed resource. */
int32_t VnBmpGetFrameMemory(const VnBitmapResource* aBitmap, int32_t aFrame,
                            VnSurfaceMemory* aMemory);

/* What VnBmpLoadFrame returns for a frame whose stream does not expand to
   its rows. */
#define VN_BITMAP_FRAME_REFUSED (-1)

/* Decompresses the frame into the memory (frame height rows of frame width
   pixels, aMemory's y pitch apart); native pixels end premultiplied. 1, or
   0 for a frame out of range or an uncompressed resource. A stream that
   does not expand to exactly the frame's rows (frame width x height x the
   format's bytes per pixel: the descriptor's size or format is not the one
   the stream was made for, or the stream is damaged) is refused: error 229
   with the bitmap's name and the frame, and VN_BITMAP_FRAME_REFUSED; the
   rows then hold whatever the stream wrote. */
int32_t VnBmpLoadFrame(const VnBitmapResource* aBitmap, int32_t aFrame,
                       const VnSurfaceMemory* aMemory);

/* Fills the 256 entries of aMemory's colour table: the resource's entries
   (at most 256), the rest 0, all premultiplied. 1, or 0 for an uncompressed
   resource or a format other than Index8. */
int32_t VnBmpLoadClut(const VnBitmapResource* aBitmap, VnSurfaceMemory* aMemory);

/* Copies the mapping table's entries before its end mark; returns their
   number (0 for a table that starts with the end mark). */
int32_t VnBmpLoadMappingTable(const VnBitmapResource* aBitmap, uint16_t* aTable);

/*******************************************************************************
 * Font resources
 ******************************************************************************/

/* Magic of a font resource ("dtnf" in memory). */
#define VN_FONT_MAGIC 0x666E7464u

/* Pixel encodings: the number of levels of a glyph pixel. */
#define VN_FONT_ENCODING_1BPP 2
#define VN_FONT_ENCODING_2BPP 4
#define VN_FONT_ENCODING_4BPP 16

/* One glyph (16 bytes on the board). Origin: the glyph's top-left relative
   to the pen position on the baseline. The glyph's pixel bits run from its
   bit offset to the next entry's; the entry after the last glyph closes the
   table with the end offset. */
struct VnFontGlyphEntry {
  uint16_t Code;        /* character; ascending over the searched entries */
  int16_t OriginX;
  int16_t OriginY;
  int16_t Width;
  int16_t Height;
  int16_t Advance;
  uint32_t BitOffset;
};

/* The descriptor of a font (48 bytes on the board). Glyph 0 is the default
   glyph drawn for missing characters. */
struct VnFontResource {
  uint32_t Magic;                      /* VN_FONT_MAGIC                            */
  int32_t Ascent;                      /* pixels                                   */
  int32_t Descent;
  int32_t Leading;
  int32_t PixelEncoding;               /* VN_FONT_ENCODING_...                     */
  int32_t NoOfGlyphs;                  /* entries before the closing entry         */
  int32_t NoOfSearchedGlyphs;          /* entries searched by character            */
  const VnFontGlyphEntry* GlyphTable;  /* NoOfGlyphs + 1 entries                   */
  const uint32_t* PixelWords;          /* bit n is bit n % 32 of word n / 32       */
  const uint32_t* KerningCodes;        /* count k, then k - 1 ascending codes
                                          (second glyph << 16 | first); or null   */
  const uint8_t* KerningValues;        /* k - 1 bytes: kerning + 128               */
  const char* Name;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnFontGlyphEntry) == 16, "font glyph entry: 16 bytes");
static_assert(sizeof(VnFontResource) == 48, "font resource: 48 bytes");
static_assert(offsetof(VnFontResource, GlyphTable) == 28 &&
                  offsetof(VnFontResource, PixelWords) == 32 &&
                  offsetof(VnFontResource, KerningCodes) == 36 &&
                  offsetof(VnFontResource, KerningValues) == 40 &&
                  offsetof(VnFontResource, Name) == 44,
              "font resource: documented field offsets");
#endif
static_assert(offsetof(VnFontGlyphEntry, BitOffset) == 12, "glyph entry: bit offset at 12");

/*
 * Glyph pixels are a stream of prefix codes for 16 symbols, decoded with
 * this 15-node tree: node n has its children at bytes 2n (bit 0) and
 * 2n + 1 (bit 1); a byte of 16 or more is the leaf of symbol byte - 16;
 * decoding starts at node 0 (the last two bytes are unused). A symbol gives
 * four 1-bit, two 2-bit or one 4-bit pixel, filled into rows of the glyph's
 * width; every row but the first is stored as its difference (exclusive or)
 * from the row above. The converters encode with the same tree.
 */
inline constexpr uint8_t VnFontGlyphTree[32] = {
    0x10, 0x01, 0x02, 0x05, 0x03, 0x04, 0x11, 0x12, 0x14, 0x18, 0x06,
    0x09, 0x07, 0x08, 0x13, 0x16, 0x17, 0x1C, 0x0A, 0x0B, 0x1E, 0x1F,
    0x0C, 0x0D, 0x15, 0x19, 0x1A, 0x0E, 0x1B, 0x1D, 0x00, 0x00};

/* 1. */
int32_t VnFntInit(void);
void VnFntDone(void);

/* Fonts are found only through their resources: null. The arguments are
   those of the engine's font query. */
const VnFontResource* VnFntGetResource(const char* aName, int32_t aArg1, int32_t aArg2,
                                       int32_t aArg3, float aArg4, int32_t aArg5,
                                       uint8_t aArg6, int32_t aArg7, uint8_t aArg8);

/* The resource as the open font; null passes through. A first word other
   than VN_FONT_MAGIC: error 207 (resource, 0) and a panic. A damaged font
   is refused, the error reported with the name and the value that breaks
   it, and null returned (VnLoadFont then reports 146 and yields no font):
   an ascent, descent or leading outside the 16-bit range of a glyph's
   metrics 211 (the metric), a negative number of glyphs or searched
   entries 208 (the count). Then the tables against the sizes the
   converter recorded beside them (VnResourceBytesAt; tables without a
   record are trusted): more glyphs (or searched entries) than the glyph
   table holds with its closing entry 208 (the count), a glyph's bit offset
   beyond the pixel words 209 (the entry), a kerning count beyond the
   kerning codes or values 210 (the count). */
const VnFontResource* VnFntOpen(const VnFontResource* aResource);
void VnFntClose(const VnFontResource* aFont);

/* The font's name; null for a null font. */
const char* VnFntGetResourceName(const VnFontResource* aFont);

/* Ascent, descent and leading in pixels; 1 (0 for a null font). */
int32_t VnFntGetMetrics(const VnFontResource* aFont, int32_t* aAscent, int32_t* aDescent,
                        int32_t* aLeading);

/* The glyph's origin, size and advance; 1, or 0 for a glyph number out of
   range. Null outputs are skipped. */
int32_t VnFntGetGlyphMetrics(const VnFontResource* aFont, int32_t aGlyph, int32_t* aOriginX,
                             int32_t* aOriginY, int32_t* aWidth, int32_t* aHeight,
                             int32_t* aAdvance);

/* The kerning in pixels between the two glyphs (0 when there is none). */
int32_t VnFntGetKerning(const VnFontResource* aFont, int32_t aFirst, int32_t aSecond);

/* Non-zero when the searched glyphs include the character. */
int32_t VnFntIsGlyphAvailable(const VnFontResource* aFont, VnChar aChar);

/* The glyph number of the character; a missing soft hyphen (0xAD) is looked
   up as "-" and a missing no-break space (0xA0) as a space; else 0, the
   default glyph. */
int32_t VnFntGetGlyphId(const VnFontResource* aFont, VnChar aChar);

/* Shapes the cluster at aChars: consumes its first character and gives its
   glyph (a missing no-break space as a space, a missing soft hyphen as "-",
   a missing ellipsis as three "." when *aGlyphCount allows three), each with
   x and y offsets and an advance adjustment of 0. *aGlyphCount holds the
   room for glyphs on entry and the number of glyphs (1 or 3, else 0) on
   return. Returns 1 with glyphs, 0 without (also for a count or room of 0
   or less). aUnused and aReserved are not used. */
int32_t VnFntShapeCluster(const VnFontResource* aFont, const VnChar* aChars, int32_t aCount,
                          int32_t aUnused, int32_t* aGlyphs, int32_t* aOffsetsX,
                          int32_t* aOffsetsY, int32_t* aAdvances, int32_t* aGlyphCount,
                          void* aReserved);

/* The shaper of this build has no state: null, and the others do nothing. */
void* VnFntInitShaper(void);
void VnFntDoneShaper(void* aShaper);
void VnFntResetShaper(void* aShaper);
void VnFntSaveShaper(void* aShaper);
void VnFntRestoreShaper(void* aShaper);

/* Decodes the glyph's pixels (one coverage byte each) into the locked area
   of the glyph cache: plane 1, x pitch 1, the lock's y pitch. A glyph of
   width or height 0 writes nothing. 1, or 0 for a glyph number out of
   range. */
int32_t VnFntLoadGlyph(const VnFontResource* aFont, int32_t aGlyph, VnSurfaceLock* aLock);

#endif /* VNRESFMT_H */
