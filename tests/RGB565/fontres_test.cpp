// The font resource reader: descriptor check, metrics, character mapping and
// shaping, kerning, and the decoding of prefix-coded glyph pixels with the
// row differences.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/vntest.h"
#include "vngfx.h"
#include "vnresfmt.h"

namespace {

// The code of each symbol as the tree gives it, bits in stream order.
const char* const kTreeCodes[16] = {"0",      "1000",   "1001",    "11000",  "1010",   "111100",
                                    "11001",  "11010",  "1011",    "111101", "111110", "1111110",
                                    "11011",  "1111111", "11100",  "11101"};

std::string Code(uint32_t aSymbol) { return kTreeCodes[aSymbol]; }

// A font made glyph by glyph from bit strings ("0" and "1" in stream order).
struct TestFont {
  std::vector<VnFontGlyphEntry> Entries;
  std::vector<uint32_t> Words;
  uint32_t Bits = 0;
  std::vector<uint32_t> KerningCodes;
  std::vector<uint8_t> KerningValues;
  VnFontResource Resource{};

  explicit TestFont(int32_t aEncoding) {
    Resource.Magic = VN_FONT_MAGIC;
    Resource.Ascent = 11;
    Resource.Descent = 3;
    Resource.Leading = 1;
    Resource.PixelEncoding = aEncoding;
    Resource.Name = "Test::Font";
  }
  void Glyph(uint16_t aCode, int16_t aWidth, int16_t aHeight, const std::string& aBits,
             int16_t aOriginX = 0, int16_t aOriginY = 0, int16_t aAdvance = 0) {
    VnFontGlyphEntry entry{aCode, aOriginX, aOriginY, aWidth, aHeight, aAdvance, Bits};
    Entries.push_back(entry);
    for (char bit : aBits) {
      if (Bits % 32 == 0) Words.push_back(0);
      if (bit == '1') Words.back() |= 1u << (Bits % 32);
      Bits++;
    }
  }
  // Closes the table; all glyphs are searched unless aSearched is given.
  void Close(int32_t aSearched = -1) {
    const int32_t glyphs = static_cast<int32_t>(Entries.size());
    Entries.push_back(VnFontGlyphEntry{0xFFFF, 0, 0, 0, 0, 0, Bits});
    Words.push_back(0xFFFFFFFFu);  // bits past the last glyph, never read
    Resource.NoOfGlyphs = glyphs;
    Resource.NoOfSearchedGlyphs = aSearched < 0 ? glyphs : aSearched;
    Resource.GlyphTable = Entries.data();
    Resource.PixelWords = Words.data();
    Resource.KerningCodes = KerningCodes.empty() ? nullptr : KerningCodes.data();
    Resource.KerningValues = KerningValues.empty() ? nullptr : KerningValues.data();
  }
};

// A glyph-cache area of a lock: rows of aPitch bytes, filled with a mark.
struct GlyphArea {
  std::vector<uint8_t> Pixels;
  VnSurfaceLock Lock{};
  GlyphArea(int32_t aPitch, int32_t aRows) : Pixels(static_cast<size_t>(aPitch) * aRows, 0xEE) {
    Lock.Memory.Pixel1 = Pixels.data();
    Lock.Memory.Pitch1X = 1;
    Lock.Memory.Pitch1Y = aPitch;
  }
  std::vector<uint8_t> Row(int32_t aRow, int32_t aWidth) const {
    const auto start = Pixels.begin() + static_cast<ptrdiff_t>(aRow) * Lock.Memory.Pitch1Y;
    return std::vector<uint8_t>(start, start + aWidth);
  }
};

class FontReader : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
  }
  void TearDown() override { VnRegisterFlashAreaReader(nullptr, nullptr, nullptr, 0); }
};

TEST_F(FontReader, RecordFiguresOfTheBoard) {
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnFontResource), 48u);
  EXPECT_EQ(offsetof(VnFontResource, GlyphTable), 28u);
  EXPECT_EQ(offsetof(VnFontResource, Name), 44u);
#endif
  EXPECT_EQ(sizeof(VnFontGlyphEntry), 16u);
  EXPECT_EQ(offsetof(VnFontGlyphEntry, Advance), 10u);
  EXPECT_EQ(offsetof(VnFontResource, NoOfSearchedGlyphs), 24u);
}

// The codes of the table above form a complete prefix code: no code begins
// another, and the code space is used up exactly.
TEST_F(FontReader, TheTreesCodesAreACompletePrefixCode) {
  double kraft = 0;
  for (uint32_t a = 0; a < 16; a++) {
    kraft += 1.0 / static_cast<double>(1u << Code(a).size());
    for (uint32_t b = 0; b < 16; b++)
      if (a != b) EXPECT_NE(Code(b).rfind(Code(a), 0), 0u) << a << " begins " << b;
  }
  EXPECT_EQ(kraft, 1.0);
}

// Every code of the tree decodes to its symbol, alone and in a row.
TEST_F(FontReader, EveryCodeOfTheTreeDecodes) {
  TestFont font(VN_FONT_ENCODING_4BPP);
  std::string all;
  for (uint32_t symbol = 0; symbol < 16; symbol++) {
    font.Glyph(static_cast<uint16_t>(0x41 + symbol), 1, 1, Code(symbol));
    all += Code(symbol);
  }
  font.Glyph(0x60, 16, 1, all);
  font.Close();
  for (int32_t glyph = 0; glyph < 16; glyph++) {
    GlyphArea area(4, 1);
    ASSERT_EQ(VnFntLoadGlyph(&font.Resource, glyph, &area.Lock), 1);
    EXPECT_EQ(area.Pixels[0], glyph * 17) << "symbol " << glyph;
    EXPECT_EQ(area.Pixels[1], 0xEE);
  }
  GlyphArea area(16, 1);
  ASSERT_EQ(VnFntLoadGlyph(&font.Resource, 16, &area.Lock), 1);
  for (int32_t x = 0; x < 16; x++) EXPECT_EQ(area.Pixels[x], x * 17) << x;
}

// A 1-bit glyph of 3 x 2 pixels takes two symbols: bits 0 to 3 of the first
// and bits 0 and 1 of the second; the second row is a difference.
TEST_F(FontReader, OneBitGlyphUsesSymbolsAcrossRows) {
  TestFont font(VN_FONT_ENCODING_1BPP);
  font.Glyph(0x41, 3, 2, Code(0xB) + Code(0x6));  // 1 1 0 | 1, 0 1 (+ 1 unused)
  font.Glyph(0x42, 1, 1, Code(0x1));
  font.Close();
  GlyphArea area(8, 2);
  ASSERT_EQ(VnFntLoadGlyph(&font.Resource, 0, &area.Lock), 1);
  EXPECT_EQ(area.Row(0, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0xEE}));
  // 1 0 1 combined with 1 1 0.
  EXPECT_EQ(area.Row(1, 4), (std::vector<uint8_t>{0x00, 0xFF, 0xFF, 0xEE}));
  GlyphArea next(8, 1);
  ASSERT_EQ(VnFntLoadGlyph(&font.Resource, 1, &next.Lock), 1);
  EXPECT_EQ(next.Pixels[0], 0xFF);
}

TEST_F(FontReader, TwoBitGlyphWithEqualRowsHasAZeroSecondRow) {
  TestFont font(VN_FONT_ENCODING_2BPP);
  // Row 0: 0x55, 0xAA, 0xFF, 0x00 (symbols 1 | 2 << 2 and 3); row 1 the same.
  font.Glyph(0x41, 4, 2, Code(0x9) + Code(0x3) + Code(0) + Code(0));
  font.Close();
  GlyphArea area(4, 2);
  ASSERT_EQ(VnFntLoadGlyph(&font.Resource, 0, &area.Lock), 1);
  EXPECT_EQ(area.Row(0, 4), (std::vector<uint8_t>{0x55, 0xAA, 0xFF, 0x00}));
  EXPECT_EQ(area.Row(1, 4), (std::vector<uint8_t>{0x55, 0xAA, 0xFF, 0x00}));
}

// Each row is combined with the finished row above, so differences add up
// from the top down.
TEST_F(FontReader, RowDifferencesAccumulateDownwards) {
  TestFont font(VN_FONT_ENCODING_4BPP);
  font.Glyph(0x41, 2, 3, Code(1) + Code(8) + Code(2) + Code(0) + Code(4) + Code(15));
  font.Close();
  GlyphArea area(3, 3);
  ASSERT_EQ(VnFntLoadGlyph(&font.Resource, 0, &area.Lock), 1);
  EXPECT_EQ(area.Row(0, 3), (std::vector<uint8_t>{1 * 17, 8 * 17, 0xEE}));
  EXPECT_EQ(area.Row(1, 3), (std::vector<uint8_t>{3 * 17, 8 * 17, 0xEE}));
  EXPECT_EQ(area.Row(2, 3), (std::vector<uint8_t>{7 * 17, 7 * 17, 0xEE}));
}

// Decoding stops at the glyph's own end offset: missing symbols give 0.
TEST_F(FontReader, DecodingStopsAtTheGlyphsLastBit) {
  TestFont font(VN_FONT_ENCODING_4BPP);
  font.Glyph(0x41, 3, 1, Code(5) + "111");  // one symbol, then a cut code
  font.Close();
  GlyphArea area(3, 1);
  ASSERT_EQ(VnFntLoadGlyph(&font.Resource, 0, &area.Lock), 1);
  EXPECT_EQ(area.Row(0, 3), (std::vector<uint8_t>{5 * 17, 0, 0}));
}

TEST_F(FontReader, EmptyAndMissingGlyphs) {
  TestFont font(VN_FONT_ENCODING_4BPP);
  font.Glyph(0x20, 0, 0, "", 0, 0, 5);
  font.Glyph(0x41, 0, 7, "");
  font.Close();
  GlyphArea area(2, 2);
  EXPECT_EQ(VnFntLoadGlyph(&font.Resource, 0, &area.Lock), 1);
  EXPECT_EQ(VnFntLoadGlyph(&font.Resource, 1, &area.Lock), 1);
  EXPECT_EQ(area.Pixels, std::vector<uint8_t>(4, 0xEE));
  EXPECT_EQ(VnFntLoadGlyph(&font.Resource, 2, &area.Lock), 0);
  EXPECT_EQ(VnFntLoadGlyph(&font.Resource, -1, &area.Lock), 0);
  EXPECT_EQ(VnFntLoadGlyph(nullptr, 0, &area.Lock), 0);
}

TEST_F(FontReader, OpenChecksTheMagic) {
  TestFont font(VN_FONT_ENCODING_4BPP);
  font.Glyph(0, 0, 0, "");
  font.Close();
  EXPECT_EQ(VnFntOpen(nullptr), nullptr);
  EXPECT_EQ(VnFntOpen(&font.Resource), &font.Resource);
  VnFntClose(&font.Resource);
  EXPECT_EQ(vntest::Console(), "");
  font.Resource.Magic = VN_BITMAP_MAGIC;
  VN_EXPECT_PANIC(VnFntOpen(&font.Resource));
  EXPECT_NE(vntest::Console().find("VNTR ERROR: code: 207, info1: "), std::string::npos)
      << vntest::Console();
  EXPECT_NE(vntest::Console().find(", info2: 0"), std::string::npos);
}

TEST_F(FontReader, FontAndGlyphMetrics) {
  TestFont font(VN_FONT_ENCODING_4BPP);
  font.Glyph(0, 5, 9, std::string(45, '0'), 1, -9, 7);
  font.Glyph(0x41, 9, 17, std::string(153, '0'), -1, -17, 10);
  font.Close();
  EXPECT_EQ(VnFntInit(), 1);
  EXPECT_EQ(VnFntGetResourceName(&font.Resource), std::string("Test::Font"));
  EXPECT_EQ(VnFntGetResourceName(nullptr), nullptr);
  int32_t ascent = 0, descent = 0, leading = 0;
  ASSERT_EQ(VnFntGetMetrics(&font.Resource, &ascent, &descent, &leading), 1);
  EXPECT_EQ((std::vector<int32_t>{ascent, descent, leading}), (std::vector<int32_t>{11, 3, 1}));
  int32_t ox = 0, oy = 0, w = 0, h = 0, advance = 0;
  ASSERT_EQ(VnFntGetGlyphMetrics(&font.Resource, 1, &ox, &oy, &w, &h, &advance), 1);
  EXPECT_EQ((std::vector<int32_t>{ox, oy, w, h, advance}),
            (std::vector<int32_t>{-1, -17, 9, 17, 10}));
  EXPECT_EQ(VnFntGetGlyphMetrics(&font.Resource, 2, &ox, &oy, &w, &h, &advance), 0);
  EXPECT_EQ(VnFntGetGlyphMetrics(&font.Resource, -1, &ox, &oy, &w, &h, &advance), 0);
  EXPECT_EQ(VnFntGetResource("Sans", 16, 0, 0, 1.0f, 0, 0, 0, 0), nullptr);
  void* shaper = VnFntInitShaper();
  EXPECT_EQ(shaper, nullptr);
  VnFntResetShaper(shaper);
  VnFntSaveShaper(shaper);
  VnFntRestoreShaper(shaper);
  VnFntDoneShaper(shaper);
  VnFntDone();
}

// A font of the default glyph and the characters " - . A B" with more
// entries than are searched.
TestFont MappingFont(bool aWithHyphen) {
  TestFont font(VN_FONT_ENCODING_1BPP);
  font.Glyph(0, 0, 0, "");
  font.Glyph(0x20, 0, 0, "");
  if (aWithHyphen) font.Glyph(0x2D, 0, 0, "");
  font.Glyph(0x2E, 0, 0, "");
  font.Glyph(0x41, 0, 0, "");
  font.Glyph(0x42, 0, 0, "");
  font.Glyph(0x43, 0, 0, "");  // not searched
  return font;
}

TEST_F(FontReader, CharactersMapToGlyphNumbers) {
  TestFont font = MappingFont(true);
  font.Close(6);
  const struct {
    VnChar Char;
    int32_t Glyph;
    int32_t Available;
  } cases[] = {{0x20, 1, 1},   {0x2D, 2, 1},   {0x2E, 3, 1}, {0x41, 4, 1}, {0x42, 5, 1},
               {0x43, 0, 0},   {0x44, 0, 0},   {0x1F, 0, 0}, {0xFFFF, 0, 0},
               {0xAD, 2, 0},   {0xA0, 1, 0},   {0x2026, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(VnFntGetGlyphId(&font.Resource, c.Char), c.Glyph) << std::hex << static_cast<uint32_t>(c.Char);
    EXPECT_EQ(VnFntIsGlyphAvailable(&font.Resource, c.Char) != 0, c.Available != 0)
        << std::hex << static_cast<uint32_t>(c.Char);
  }
  TestFont noHyphen = MappingFont(false);
  noHyphen.Close();
  EXPECT_EQ(VnFntGetGlyphId(&noHyphen.Resource, 0xAD), 0);
}

TEST_F(FontReader, ShapeClusterGivesOneOrThreeGlyphs) {
  TestFont font = MappingFont(true);
  font.Close();
  TestFont noDot(VN_FONT_ENCODING_1BPP);
  noDot.Glyph(0, 0, 0, "");
  noDot.Glyph(0x41, 0, 0, "");
  noDot.Close();
  const struct {
    const VnFontResource* Font;
    VnChar Char;
    int32_t Count;
    int32_t Capacity;
    int32_t Result;
    int32_t Glyphs;
    int32_t Glyph;
  } cases[] = {
      {&font.Resource, 0x41, 2, 8, 1, 1, 4},   {&font.Resource, 0x42, 1, 1, 1, 1, 5},
      {&font.Resource, 0xA0, 1, 8, 1, 1, 1},   {&font.Resource, 0xAD, 1, 8, 1, 1, 2},
      {&font.Resource, 0x2026, 1, 3, 1, 3, 3}, {&font.Resource, 0x2026, 1, 2, 0, 0, 0},
      {&font.Resource, 0x44, 1, 8, 0, 0, 0},   {&font.Resource, 0x41, 0, 8, 0, 0, 0},
      {&font.Resource, 0x41, 1, 0, 0, 0, 0},   {&font.Resource, 0x41, -1, 8, 0, 0, 0},
      {&noDot.Resource, 0x2026, 1, 8, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const VnChar text[2] = {c.Char, 0x41};
    int32_t glyphs[8], dx[8], dy[8], advances[8];
    for (int i = 0; i < 8; i++) glyphs[i] = dx[i] = dy[i] = advances[i] = -7;
    int32_t count = c.Capacity;
    EXPECT_EQ(VnFntShapeCluster(c.Font, text, c.Count, 0, glyphs, dx, dy, advances, &count,
                                nullptr),
              c.Result)
        << std::hex << static_cast<uint32_t>(c.Char);
    EXPECT_EQ(count, c.Glyphs) << std::hex << static_cast<uint32_t>(c.Char);
    for (int32_t i = 0; i < c.Glyphs; i++) {
      EXPECT_EQ(glyphs[i], c.Glyph);
      EXPECT_EQ(dx[i], 0);
      EXPECT_EQ(dy[i], 0);
      EXPECT_EQ(advances[i], 0);
    }
    EXPECT_EQ(glyphs[c.Glyphs], -7);
  }
}

TestFont KerningFont(std::vector<uint32_t> aCodes, std::vector<uint8_t> aValues) {
  TestFont font(VN_FONT_ENCODING_1BPP);
  for (uint16_t c = 0; c < 8; c++) font.Glyph(c == 0 ? 0 : 0x40 + c, 0, 0, "");
  font.KerningCodes = std::move(aCodes);
  font.KerningValues = std::move(aValues);
  return font;
}

TEST_F(FontReader, KerningIsFoundByPairCode) {
  TestFont font = KerningFont({5, 1u << 16 | 4u, 2u << 16 | 1u, 5u << 16 | 3u, 6u << 16 | 6u},
                              {0x80, 0x90, 0x7E, 0x00});
  font.Close();
  const struct {
    int32_t First, Second, Kerning;
  } cases[] = {{3, 5, -2}, {1, 2, 16}, {4, 1, 0}, {6, 6, -128}, {5, 3, 0}, {2, 1, 0},
               {0, 0, 0},  {3, 8, 0},  {8, 3, 0}, {-1, 5, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(VnFntGetKerning(&font.Resource, c.First, c.Second), c.Kerning)
        << c.First << ", " << c.Second;

  TestFont one = KerningFont({1}, {});
  one.Close();
  EXPECT_EQ(VnFntGetKerning(&one.Resource, 3, 5), 0);
  TestFont none = KerningFont({}, {});
  none.Close();
  EXPECT_EQ(VnFntGetKerning(&none.Resource, 3, 5), 0);
}

// With a flash-area reader every table and the pixel words are read through
// it: here the descriptor points to memory whose contents are garbage and
// only the reader shows the real data, a block at a time.
const uint8_t* gFlashBase = nullptr;
const uint8_t* gShadowBase = nullptr;
std::vector<uintptr_t> gFlashReads;
const void* ShadowReader(const void* aAddress) {
  gFlashReads.push_back(reinterpret_cast<uintptr_t>(aAddress));
  return gShadowBase + (static_cast<const uint8_t*>(aAddress) - gFlashBase);
}

TEST_F(FontReader, EverythingIsReadThroughTheFlashAreaReader) {
  TestFont font(VN_FONT_ENCODING_4BPP);
  std::string bits;
  for (int i = 0; i < 40; i++) bits += Code(static_cast<uint32_t>(i * 7 % 16));
  font.Glyph(0, 8, 5, bits, 2, -5, 9);
  font.Glyph(0x41, 3, 1, Code(3) + Code(9) + Code(15), 0, -1, 4);
  font.Glyph(0x42, 1, 1, Code(12), 0, -1, 4);
  font.KerningCodes = {3, 1u << 16 | 2u, 2u << 16 | 1u};
  font.KerningValues = {0x83, 0x7B};
  font.Close();

  // The real data, one block: entries, pixel words, kerning codes, values.
  std::vector<uint8_t> shadow;
  auto append = [&shadow](const void* aData, size_t aSize) {
    const size_t at = shadow.size();
    shadow.resize(at + ((aSize + 3) & ~size_t{3}));
    std::memcpy(shadow.data() + at, aData, aSize);
    return at;
  };
  const size_t entries = append(font.Entries.data(), font.Entries.size() * sizeof(VnFontGlyphEntry));
  const size_t words = append(font.Words.data(), font.Words.size() * 4);
  const size_t codes = append(font.KerningCodes.data(), font.KerningCodes.size() * 4);
  const size_t values = append(font.KerningValues.data(), font.KerningValues.size());
  std::vector<uint32_t> flashWords(shadow.size() / 4, 0xA5A5A5A5u);
  const uint8_t* flash = reinterpret_cast<const uint8_t*>(flashWords.data());
  gFlashBase = flash;
  gShadowBase = shadow.data();

  VnFontResource resource = font.Resource;
  resource.GlyphTable = reinterpret_cast<const VnFontGlyphEntry*>(flash + entries);
  resource.PixelWords = reinterpret_cast<const uint32_t*>(flash + words);
  resource.KerningCodes = reinterpret_cast<const uint32_t*>(flash + codes);
  resource.KerningValues = flash + values;
  VnRegisterFlashAreaReader(ShadowReader, flash, flash + shadow.size() - 1, 8);

  for (int32_t glyph = 0; glyph < 3; glyph++) {
    int32_t direct[5], read[5];
    ASSERT_EQ(VnFntGetGlyphMetrics(&font.Resource, glyph, &direct[0], &direct[1], &direct[2],
                                   &direct[3], &direct[4]),
              1);
    ASSERT_EQ(VnFntGetGlyphMetrics(&resource, glyph, &read[0], &read[1], &read[2], &read[3],
                                   &read[4]),
              1);
    for (int i = 0; i < 5; i++) EXPECT_EQ(read[i], direct[i]) << glyph << ": " << i;
    GlyphArea expected(8, 5), actual(8, 5);
    ASSERT_EQ(VnFntLoadGlyph(&font.Resource, glyph, &expected.Lock), 1);
    gFlashReads.clear();
    ASSERT_EQ(VnFntLoadGlyph(&resource, glyph, &actual.Lock), 1);
    EXPECT_EQ(actual.Pixels, expected.Pixels) << glyph;
    if (glyph == 0) {
      // Entry fields, then the first pixel word and every block boundary.
      std::vector<uintptr_t> pixelReads;
      for (uintptr_t address : gFlashReads)
        if (address >= reinterpret_cast<uintptr_t>(flash + words) &&
            address < reinterpret_cast<uintptr_t>(flash + codes))
          pixelReads.push_back(address - reinterpret_cast<uintptr_t>(flash + words));
      const uint32_t used = (font.Entries[1].BitOffset + 31) / 32;
      ASSERT_FALSE(pixelReads.empty());
      EXPECT_EQ(pixelReads[0], 0u);
      for (size_t i = 1; i < pixelReads.size(); i++)
        EXPECT_EQ((reinterpret_cast<uintptr_t>(flash + words) + pixelReads[i]) % 8, 0u);
      EXPECT_LE(pixelReads.size(), used / 2 + 2);
    }
  }
  EXPECT_EQ(VnFntGetGlyphId(&resource, 0x42), 2);
  EXPECT_EQ(VnFntGetGlyphId(&resource, 0x43), 0);
  EXPECT_EQ(VnFntGetKerning(&resource, 2, 1), 3);
  EXPECT_EQ(VnFntGetKerning(&resource, 1, 2), -5);
  EXPECT_EQ(VnFntGetKerning(&resource, 1, 1), 0);
}

// A font edited after the converter made it (a glyph count of 60000 for a
// table of four, every glyph's bit offset moved by 2^28, a kerning count of
// 0x7FFFFFFF): each read far past its table before. Now the tables are
// checked against the sizes recorded beside them when the font is opened:
// one error line with the font's name and the value that breaks them, the
// font refused (VnLoadFont then reports 146 and yields no font), and
// nothing read outside the font's blocks. So are a negative glyph or search
// count (208; accepted before, every glyph out of range) and an ascent,
// descent or leading outside the 16-bit range of a glyph's metrics (211;
// accepted before, overflowing the coordinates worked out from it).
TEST_F(FontReader, TablesThatDisagreeWithTheirRecordedSizesAreRefused) {
  const std::string details = "\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n";
  struct Case {
    const char* What;
    std::function<void(VnFontResource&, std::vector<VnFontGlyphEntry>&, std::vector<uint32_t>&)>
        Damage;
    int32_t Code, Info;  // 0: accepted
  } cases[] = {
      {"as made", [](auto&, auto&, auto&) {}, 0, 0},
      {"glyph count 60000", [](VnFontResource& f, auto&, auto&) { f.NoOfGlyphs = 60000; }, 208,
       60000},
      {"glyph count without the closing entry",
       [](VnFontResource& f, auto&, auto&) { f.NoOfGlyphs = 6; }, 208, 6},
      {"searched entries beyond the table",
       [](VnFontResource& f, auto&, auto&) { f.NoOfSearchedGlyphs = 7; }, 208, 7},
      {"every bit offset moved by 2^28",
       [](auto&, std::vector<VnFontGlyphEntry>& g, auto&) {
         for (VnFontGlyphEntry& e : g) e.BitOffset += 1u << 28;
       },
       209, 0},
      {"the closing entry's bit offset past the words",
       [](auto&, std::vector<VnFontGlyphEntry>& g, auto&) { g.back().BitOffset = 3 * 32 + 1; },
       209, 5},
      {"kerning count 0x7FFFFFFF",
       [](auto&, auto&, std::vector<uint32_t>& k) { k[0] = 0x7FFFFFFFu; }, 210, 0x7FFFFFFF},
      {"kerning count one above its codes", [](auto&, auto&, std::vector<uint32_t>& k) { k[0] = 4; },
       210, 4},
      // Counts that no table fits, metrics that no coordinate needs; the
      // metrics at the ends of the 16-bit range are accepted.
      {"glyph count -1", [](VnFontResource& f, auto&, auto&) { f.NoOfGlyphs = -1; }, 208, -1},
      {"searched entries -5", [](VnFontResource& f, auto&, auto&) { f.NoOfSearchedGlyphs = -5; },
       208, -5},
      {"glyph count INT32_MIN", [](VnFontResource& f, auto&, auto&) { f.NoOfGlyphs = INT32_MIN; },
       208, INT32_MIN},
      // No glyphs (not even the default one), or searched entries beyond
      // the glyphs (the closing entry, or glyphs cut off): accepted before,
      // characters then mapped to glyphs out of range. No entries searched
      // is a font whose every character is the default glyph.
      {"no glyphs, none searched",
       [](VnFontResource& f, auto&, auto&) { f.NoOfGlyphs = f.NoOfSearchedGlyphs = 0; }, 208, 0},
      {"the closing entry searched", [](VnFontResource& f, auto&, auto&) { f.NoOfSearchedGlyphs = 6; },
       208, 6},
      {"glyph count 3 of 5 searched", [](VnFontResource& f, auto&, auto&) { f.NoOfGlyphs = 3; }, 208, 5},
      {"none searched", [](VnFontResource& f, auto&, auto&) { f.NoOfSearchedGlyphs = 0; }, 0, 0},
      {"metrics at the 16-bit limits",
       [](VnFontResource& f, auto&, auto&) {
         f.Ascent = 32767;
         f.Descent = -32768;
         f.Leading = 32767;
       },
       0, 0},
      {"ascent and descent 0x7FFFFFF0",
       [](VnFontResource& f, auto&, auto&) { f.Ascent = f.Descent = 0x7FFFFFF0; }, 211, 0x7FFFFFF0},
      {"descent 32768", [](VnFontResource& f, auto&, auto&) { f.Descent = 32768; }, 211, 32768},
      {"leading -32769", [](VnFontResource& f, auto&, auto&) { f.Leading = -32769; }, 211, -32769},
      {"ascent INT32_MIN and a glyph count of -1",
       [](VnFontResource& f, auto&, auto&) {
         f.Ascent = INT32_MIN;
         f.NoOfGlyphs = -1;
       },
       211, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TestFont font(VN_FONT_ENCODING_4BPP);
    font.Glyph(0, 1, 1, Code(15));
    font.Glyph('A', 2, 2, Code(1) + Code(2) + Code(3) + Code(4));
    font.Glyph('V', 2, 1, Code(5) + Code(6));
    font.Glyph('W', 1, 2, Code(7) + Code(8));
    font.Glyph('~', 1, 1, Code(9));  // the searched codes ascending
    font.Close();
    // Blocks of their exact sizes (the glyphs' 48 bits fill two words, the
    // fixture adds an unused third).
    std::vector<VnFontGlyphEntry> glyphs(font.Entries.begin(), font.Entries.end());
    std::vector<uint32_t> words(font.Words.begin(), font.Words.end());
    std::vector<uint32_t> codes{3u, 2u << 16 | 1u, 3u << 16 | 1u};
    std::vector<uint8_t> values{0x7E, 0x81};
    VnFontResource resource = font.Resource;
    c.Damage(resource, glyphs, codes);
    resource.GlyphTable = glyphs.data();
    resource.PixelWords = words.data();
    resource.KerningCodes = codes.data();
    resource.KerningValues = values.data();
    ASSERT_EQ(words.size(), 3u);
    vntest::RecordedResource glyphTable(glyphs.data(), glyphs.size() * sizeof(VnFontGlyphEntry));
    vntest::RecordedResource pixelWords(words.data(), words.size() * 4);
    vntest::RecordedResource kerningCodes(codes.data(), codes.size() * 4);
    vntest::RecordedResource kerningValues(values.data(), values.size());

    const VnFontResource* open = VnFntOpen(&resource);
    if (open != nullptr) {
      // What drawing a text does with it.
      for (VnChar ch : {u'A', u'V', u'~', u'x'}) (void)VnFntGetGlyphId(open, ch);
      GlyphArea area(4, 4);
      for (int32_t g = 0; g < 5; g++) (void)VnFntLoadGlyph(open, g, &area.Lock);
      // The last glyph the font says it has.
      int32_t w = 0;
      (void)VnFntGetGlyphMetrics(open, open->NoOfGlyphs - 1, nullptr, nullptr, &w, nullptr, nullptr);
      EXPECT_EQ(VnFntGetKerning(open, 1, 2), -2);
      EXPECT_EQ(VnFntGetKerning(open, 1, 3), 1);
    }
    if (c.Code == 0) {
      EXPECT_EQ(open, &resource);
      EXPECT_EQ(vntest::TakeConsole(), "");
      continue;
    }
    EXPECT_EQ(open, nullptr);
    const std::string refusal = "VNTR ERROR: code: " + std::to_string(c.Code) +
                                ", info1: \"Test::Font\", info2: " + std::to_string(c.Info) + details;
    EXPECT_EQ(vntest::TakeConsole(), refusal);
    EXPECT_EQ(VnLoadFont(&resource), nullptr);
    EXPECT_EQ(vntest::TakeConsole(),
              refusal + "VNTR ERROR: code: 146, info1: \"Test::Font\", info2: 0" + details);
  }
}

}  // namespace
