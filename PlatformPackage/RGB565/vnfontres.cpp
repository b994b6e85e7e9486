/*
 * Graphics engine: the font resource reader.
 *
 * Gives font and glyph metrics, maps characters to glyph numbers with the
 * small fallback shaping of this build, looks up kerning pairs and decodes
 * one glyph's prefix-coded pixels into the glyph cache.
 *
 * Glyph tables, kerning tables and pixel words that lie in the area of a
 * registered flash-area reader are read through it: every entry field,
 * kerning word and value on its own, the pixel words anew at every block
 * boundary. A glyph's decoding never reads past its own bits (the next
 * entry's bit offset); missing bits decode as 0.
 */
#include "vnerrors.h"
#include "vnresfmt.h"
#include "vngfx.h"

namespace {

constexpr VnChar kSpace = 0x20;
constexpr VnChar kHyphen = 0x2D;
constexpr VnChar kFullStop = 0x2E;
constexpr VnChar kNoBreakSpace = 0xA0;
constexpr VnChar kSoftHyphen = 0xAD;
constexpr VnChar kEllipsis = 0x2026;

/* The prefix-code tree of the glyph pixels. */
constexpr const uint8_t* Tree = VnFontGlyphTree;
constexpr uint32_t kFirstLeaf = 16;

/* Levels of a 2-bit pixel. */
constexpr uint8_t kLevels2[4] = {0x00, 0x55, 0xAA, 0xFF};

/* Through the flash-area reader when the address lies in its area. */
inline bool InFlashArea(const void* aAddress) {
  const uintptr_t address = (uintptr_t)aAddress;
  return VnFlashAreaReaderProc && address >= VnFlashAreaStartAddress &&
         address <= VnFlashAreaEndAddress;
}

template <class T>
T ReadField(const T* aAddress) {
  if (!InFlashArea(aAddress)) return *aAddress;
  return *static_cast<const T*>(VnFlashAreaReaderProc(aAddress));
}

/* Entry fields used by the reader. */
inline uint16_t EntryCode(const VnFontGlyphEntry* aEntry) { return ReadField(&aEntry->Code); }
inline uint32_t EntryBitOffset(const VnFontGlyphEntry* aEntry) {
  return ReadField(&aEntry->BitOffset);
}

bool IsGlyphInRange(const VnFontResource* aFont, int32_t aGlyph) {
  return aFont && aFont->GlyphTable && aGlyph >= 0 && aGlyph < aFont->NoOfGlyphs;
}

/* The searched entry of the character by binary search, or null. */
const VnFontGlyphEntry* FindGlyph(VnChar aChar, const VnFontGlyphEntry* aTable,
                                  int32_t aNoOfEntries) {
  if (!aTable) return nullptr;
  int32_t low = 0;
  int32_t high = aNoOfEntries - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const uint16_t code = EntryCode(&aTable[middle]);
    if (code == aChar) return &aTable[middle];
    if (code < aChar)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return nullptr;
}

/* The glyph number of the character, 0 when the font lacks it. */
int32_t GlyphOf(const VnFontResource* aFont, VnChar aChar) {
  const VnFontGlyphEntry* entry = FindGlyph(aChar, aFont->GlyphTable, aFont->NoOfSearchedGlyphs);
  return entry ? (int32_t)(entry - aFont->GlyphTable) : 0;
}

/* The bits of one glyph, least significant bit of each word first, ending
   at the glyph's end offset. */
struct GlyphBits {
  const uint32_t* Words;
  uint32_t Position;      /* next bit                                      */
  uint32_t End;           /* first bit after the glyph                     */
  uint32_t Word;          /* the word holding bit Position                 */
  const uint32_t* Window; /* where the flash-area reader shows the words   */
  uint32_t WindowIndex;   /* the word Window shows at                      */
  bool ThroughReader;
  bool Loaded;

  uint32_t FetchWord(uint32_t aIndex) {
    if (!ThroughReader) return Words[aIndex];
    const uint32_t* address = Words + aIndex;
    /* A new view at the first word and at every block boundary. */
    if (!Window || ((uintptr_t)address & (uintptr_t)(VnFlashAreaBlockSize - 1u)) == 0 ||
        aIndex < WindowIndex) {
      Window = static_cast<const uint32_t*>(VnFlashAreaReaderProc(address));
      WindowIndex = aIndex;
    }
    return Window[aIndex - WindowIndex];
  }

  /* The next bit; 0 past the glyph's end. */
  uint32_t Next() {
    if (Position >= End) return 0;
    if (!Loaded || (Position & 31u) == 0) {
      Word = FetchWord(Position >> 5);
      Loaded = true;
    }
    const uint32_t bit = (Word >> (Position & 31u)) & 1u;
    Position++;
    return bit;
  }

  bool AtEnd() const { return Position >= End; }
};

/* One symbol of the prefix code; 0 once the glyph's bits are used up. */
uint32_t NextSymbol(GlyphBits* aBits) {
  uint32_t node = 0;
  for (;;) {
    if (aBits->AtEnd()) return 0;
    const uint32_t child = Tree[2u * node + aBits->Next()];
    if (child >= kFirstLeaf) return child - kFirstLeaf;
    node = child;
  }
}

/* Where decoded pixels go: row by row, width pixels a row. */
struct PixelSink {
  uint8_t* Row;
  int32_t Pitch;
  int32_t Width;
  int32_t X;
  int32_t Left;           /* pixels still to write                         */

  void Put(uint8_t aValue) {
    Row[X] = aValue;
    Left--;
    if (++X == Width) {
      X = 0;
      Row += Pitch;
    }
  }
};

/* Four 1-bit pixels per symbol, bit k giving pixel k. */
void Decompress1(GlyphBits* aBits, PixelSink* aSink) {
  while (aSink->Left > 0) {
    const uint32_t symbol = NextSymbol(aBits);
    for (uint32_t k = 0; k < 4 && aSink->Left > 0; k++)
      aSink->Put((symbol >> k) & 1u ? 0xFF : 0x00);
  }
}

/* Two 2-bit pixels per symbol: bits 0-1, then bits 2-3. */
void Decompress2(GlyphBits* aBits, PixelSink* aSink) {
  while (aSink->Left > 0) {
    const uint32_t symbol = NextSymbol(aBits);
    aSink->Put(kLevels2[symbol & 3u]);
    if (aSink->Left > 0) aSink->Put(kLevels2[symbol >> 2]);
  }
}

/* One 4-bit pixel per symbol. */
void Decompress4(GlyphBits* aBits, PixelSink* aSink) {
  while (aSink->Left > 0) aSink->Put((uint8_t)(NextSymbol(aBits) * 17u));
}

/* Turns row differences into rows, from the top down: every row but the
   first is combined with the finished row above it. */
void XOrRows(uint8_t* aPixels, int32_t aWidth, int32_t aHeight, int32_t aPitch) {
  uint8_t* above = aPixels;
  for (int32_t y = 1; y < aHeight; y++) {
    uint8_t* row = above + aPitch;
    for (int32_t x = 0; x < aWidth; x++) row[x] ^= above[x];
    above = row;
  }
}

}  // namespace

int32_t VnFntInit(void) { return 1; }

void VnFntDone(void) {}

const VnFontResource* VnFntGetResource(const char* aName, int32_t aArg1, int32_t aArg2,
                                       int32_t aArg3, float aArg4, int32_t aArg5,
                                       uint8_t aArg6, int32_t aArg7, uint8_t aArg8) {
  (void)aName;
  (void)aArg1;
  (void)aArg2;
  (void)aArg3;
  (void)aArg4;
  (void)aArg5;
  (void)aArg6;
  (void)aArg7;
  (void)aArg8;
  return nullptr;
}

namespace {

/* The tables checked against the sizes the converter recorded beside them:
   true when they agree; otherwise the error with the font's name and the
   value that breaks them, and false. Once they agree, every later read of
   the reader stays inside them: glyph numbers are below the glyph count,
   a glyph's bits end at the next entry's bit offset, the kerning search
   stays below its count. */
bool TablesFit(const VnFontResource* aFont) {
  /* The counts that no table fits: no glyphs (entry 0, the default glyph
     drawn for a missing character, must exist), a negative number of
     searched entries, or more of them than glyphs (a character found
     beyond the glyphs). Each would leave glyphs out of range, so that
     every character drawn reported an error. */
  if (aFont->NoOfGlyphs < 1 || aFont->NoOfSearchedGlyphs < 0 ||
      aFont->NoOfSearchedGlyphs > aFont->NoOfGlyphs) {
    VnErrorSD(kErrorFontGlyphTable, aFont->Name,
              aFont->NoOfGlyphs < 1 ? aFont->NoOfGlyphs : aFont->NoOfSearchedGlyphs);
    return false;
  }
  /* The table holds the glyphs and their closing entry (and so the
     searched entries, which lie among the glyphs). */
  const int64_t entries = VnResourceEntriesAt(aFont->GlyphTable, sizeof(VnFontGlyphEntry));
  if (entries >= 0 && aFont->NoOfGlyphs >= entries) {
    VnErrorSD(kErrorFontGlyphTable, aFont->Name, aFont->NoOfGlyphs);
    return false;
  }
  const uint32_t pixelBytes = VnResourceBytesAt(aFont->PixelWords);
  if (pixelBytes != VN_RESOURCE_BYTES_UNKNOWN && aFont->GlyphTable)
    for (int32_t i = 0; i <= aFont->NoOfGlyphs; i++)
      if (ReadField(&aFont->GlyphTable[i].BitOffset) > (uint64_t)(pixelBytes / 4u) * 32u) {
        VnErrorSD(kErrorFontGlyphBits, aFont->Name, i);
        return false;
      }
  if (!aFont->PixelWords && aFont->GlyphTable)
    for (int32_t i = 0; i < aFont->NoOfGlyphs; i++)
      if (ReadField(&aFont->GlyphTable[i].Width) > 0 && ReadField(&aFont->GlyphTable[i].Height) > 0) {
        VnErrorSD(kErrorFontGlyphBits, aFont->Name, i); /* pixels, and no pixel words */
        return false;
      }
  if (!aFont->KerningCodes || !aFont->KerningValues) return true; /* no kerning is read */
  const int64_t codes = VnResourceEntriesAt(aFont->KerningCodes, sizeof(uint32_t));
  const int64_t values = VnResourceEntriesAt(aFont->KerningValues, sizeof(uint8_t));
  if (codes == 0) {
    VnErrorSD(kErrorFontKerning, aFont->Name, 0);
    return false;
  }
  /* The count word and count - 1 codes; count - 1 values. */
  const uint32_t count = ReadField(aFont->KerningCodes);
  if ((codes > 0 && count > codes) || (values >= 0 && count > 1 && count - 1u > values)) {
    VnErrorSD(kErrorFontKerning, aFont->Name, (int32_t)count);
    return false;
  }
  return true;
}

/* The font's ascent, descent and leading within the range of a glyph's
   16-bit origin and size: true; otherwise error 211 with the name and the
   first metric outside it, and false. A font's lines are made of its
   glyphs, so no real font has larger metrics, and with these the text
   drawing and the views that lay text out by them (row heights, baselines,
   centring) stay far inside 32-bit coordinates. */
bool MetricsFit(const VnFontResource* aFont) {
  const int32_t metrics[3] = {aFont->Ascent, aFont->Descent, aFont->Leading};
  for (int32_t metric : metrics)
    if (metric < INT16_MIN || metric > INT16_MAX) {
      VnErrorSD(kErrorFontMetrics, aFont->Name, metric);
      return false;
    }
  return true;
}

/* The glyphs' own rules, which every font drawn from its glyphs keeps:
   one of the three pixel encodings (else error 212 with the encoding), and
   the searched entries' character codes in ascending order, which the
   binary search of a character needs (else error 213 with the first entry
   below the one before it). Without them every glyph drawn, or every
   character looked up, would fail alike and report its own error. */
bool GlyphsFit(const VnFontResource* aFont) {
  const int32_t encoding = aFont->PixelEncoding;
  if (encoding != VN_FONT_ENCODING_1BPP && encoding != VN_FONT_ENCODING_2BPP &&
      encoding != VN_FONT_ENCODING_4BPP) {
    VnErrorSD(kErrorFontEncoding, aFont->Name, encoding);
    return false;
  }
  if (!aFont->GlyphTable) return true;
  for (int32_t i = 1; i < aFont->NoOfSearchedGlyphs; i++)
    if (EntryCode(&aFont->GlyphTable[i]) < EntryCode(&aFont->GlyphTable[i - 1])) {
      VnErrorSD(kErrorFontGlyphOrder, aFont->Name, i);
      return false;
    }
  return true;
}

}  // namespace

const VnFontResource* VnFntOpen(const VnFontResource* aResource) {
  if (!aResource) return nullptr;
  if (aResource->Magic != VN_FONT_MAGIC) {
    VnErrorPD(kErrorNotAFont, aResource, 0);
    VnPanic();
  }
  if (!MetricsFit(aResource) || !TablesFit(aResource) || !GlyphsFit(aResource)) return nullptr;
  return aResource;
}

void VnFntClose(const VnFontResource* aFont) { (void)aFont; }

const char* VnFntGetResourceName(const VnFontResource* aFont) {
  return aFont ? aFont->Name : nullptr;
}

int32_t VnFntGetMetrics(const VnFontResource* aFont, int32_t* aAscent, int32_t* aDescent,
                        int32_t* aLeading) {
  if (!aFont) return 0;
  if (aAscent) *aAscent = aFont->Ascent;
  if (aDescent) *aDescent = aFont->Descent;
  if (aLeading) *aLeading = aFont->Leading;
  return 1;
}

int32_t VnFntGetGlyphMetrics(const VnFontResource* aFont, int32_t aGlyph, int32_t* aOriginX,
                             int32_t* aOriginY, int32_t* aWidth, int32_t* aHeight,
                             int32_t* aAdvance) {
  if (!IsGlyphInRange(aFont, aGlyph)) return 0;
  const VnFontGlyphEntry* entry = &aFont->GlyphTable[aGlyph];
  if (aOriginX) *aOriginX = ReadField(&entry->OriginX);
  if (aOriginY) *aOriginY = ReadField(&entry->OriginY);
  if (aWidth) *aWidth = ReadField(&entry->Width);
  if (aHeight) *aHeight = ReadField(&entry->Height);
  if (aAdvance) *aAdvance = ReadField(&entry->Advance);
  return 1;
}

int32_t VnFntGetKerning(const VnFontResource* aFont, int32_t aFirst, int32_t aSecond) {
  if (!aFont || !aFont->KerningCodes || !aFont->KerningValues) return 0;
  if (!IsGlyphInRange(aFont, aFirst) || !IsGlyphInRange(aFont, aSecond)) return 0;
  const uint32_t count = ReadField(aFont->KerningCodes);
  if (count <= 1) return 0;
  const uint32_t* codes = aFont->KerningCodes + 1;
  const uint32_t key = (uint32_t)aSecond << 16 | (uint32_t)aFirst;
  uint32_t low = 0;
  uint32_t high = count - 1; /* one past the last code */
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const uint32_t code = ReadField(&codes[middle]);
    if (code == key) return (int32_t)ReadField(&aFont->KerningValues[middle]) - 128;
    if (code < key)
      low = middle + 1;
    else
      high = middle;
  }
  return 0;
}

int32_t VnFntIsGlyphAvailable(const VnFontResource* aFont, VnChar aChar) {
  if (!aFont) return 0;
  return FindGlyph(aChar, aFont->GlyphTable, aFont->NoOfSearchedGlyphs) != nullptr;
}

int32_t VnFntGetGlyphId(const VnFontResource* aFont, VnChar aChar) {
  if (!aFont) return 0;
  int32_t glyph = GlyphOf(aFont, aChar);
  if (glyph == 0 && aChar == kSoftHyphen) glyph = GlyphOf(aFont, kHyphen);
  if (glyph == 0 && aChar == kNoBreakSpace) glyph = GlyphOf(aFont, kSpace);
  return glyph;
}

int32_t VnFntShapeCluster(const VnFontResource* aFont, const VnChar* aChars, int32_t aCount,
                          int32_t aUnused, int32_t* aGlyphs, int32_t* aOffsetsX,
                          int32_t* aOffsetsY, int32_t* aAdvances, int32_t* aGlyphCount,
                          void* aReserved) {
  (void)aUnused;
  (void)aReserved;
  if (!aGlyphCount) return 0;
  const int32_t capacity = *aGlyphCount;
  *aGlyphCount = 0;
  if (!aFont || !aChars || aCount <= 0 || capacity <= 0) return 0;

  const VnChar first = aChars[0];
  int32_t glyph = GlyphOf(aFont, first);
  int32_t count = 1;
  if (glyph == 0) {
    if (first == kNoBreakSpace) glyph = GlyphOf(aFont, kSpace);
    if (first == kSoftHyphen) glyph = GlyphOf(aFont, kHyphen);
    if (first == kEllipsis && capacity > 2) {
      glyph = GlyphOf(aFont, kFullStop);
      count = 3;
    }
  }
  if (glyph == 0) return 0;
  for (int32_t i = 0; i < count; i++) {
    aGlyphs[i] = glyph;
    aOffsetsX[i] = 0;
    aOffsetsY[i] = 0;
    aAdvances[i] = 0;
  }
  *aGlyphCount = count;
  return 1;
}

void* VnFntInitShaper(void) { return nullptr; }
void VnFntDoneShaper(void* aShaper) { (void)aShaper; }
void VnFntResetShaper(void* aShaper) { (void)aShaper; }
void VnFntSaveShaper(void* aShaper) { (void)aShaper; }
void VnFntRestoreShaper(void* aShaper) { (void)aShaper; }

int32_t VnFntLoadGlyph(const VnFontResource* aFont, int32_t aGlyph, VnSurfaceLock* aLock) {
  if (!IsGlyphInRange(aFont, aGlyph)) return 0;
  const VnFontGlyphEntry* entry = &aFont->GlyphTable[aGlyph];
  const int32_t width = ReadField(&entry->Width);
  const int32_t height = ReadField(&entry->Height);
  if (width <= 0 || height <= 0) return 1;
  if (!aLock || !aLock->Memory.Pixel1 || !aFont->PixelWords) return 0;

  GlyphBits bits{};
  bits.Words = aFont->PixelWords;
  bits.Position = EntryBitOffset(entry);
  bits.End = EntryBitOffset(entry + 1);
  bits.ThroughReader = InFlashArea(aFont->PixelWords) && VnFlashAreaBlockSize != 0;

  uint8_t* pixels = static_cast<uint8_t*>(aLock->Memory.Pixel1);
  const int32_t pitch = aLock->Memory.Pitch1Y;
  PixelSink sink{pixels, pitch, width, 0, width * height};
  switch (aFont->PixelEncoding) {
    case VN_FONT_ENCODING_1BPP: Decompress1(&bits, &sink); break;
    case VN_FONT_ENCODING_2BPP: Decompress2(&bits, &sink); break;
    case VN_FONT_ENCODING_4BPP: Decompress4(&bits, &sink); break;
    default: return 0;
  }
  XOrRows(pixels, width, height, pitch);
  return 1;
}
