// The font converter round trip: the prefix code read from the firmware's
// tree, glyphs encoded with it at 1, 2 and 4 bits per pixel and decoded by
// the firmware's font reader, kerning and character mapping through the
// reader, and the DejaVu Sans fonts that the build converted into generated
// C++ (compared with the converter's own pixels and, where the host has
// FreeType, with a rendering of the test's own).
#include <gtest/gtest.h>

// The converters and the resources they generate come with
// tools/CMakeLists-resources.cmake, which defines VN_HAVE_CONVERTER_TESTS
// for the tests that link them.
#ifndef VN_HAVE_CONVERTER_TESTS
TEST(FontConverterWiring, ConvertersAreNotInTheBuild) {
  GTEST_SKIP() << "tools/CMakeLists-resources.cmake is not included by tools/CMakeLists.txt";
}
#else

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "SampleFont1.h"
#include "SampleFont2.h"
#include "SampleFont4.h"
#include "font_builder.h"
#include "glyph_coder.h"
#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vnresfmt.h"

#ifdef VN_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

extern const uint8_t SampleFont1_TestPixels[];
extern const uint32_t SampleFont1_TestPixelStarts[];
extern const uint8_t SampleFont2_TestPixels[];
extern const uint32_t SampleFont2_TestPixelStarts[];
extern const uint8_t SampleFont4_TestPixels[];
extern const uint32_t SampleFont4_TestPixelStarts[];

// What the engine core reaches beyond the glyph cache, for a test binary
// without the bitmap module and the board layer: no bitmap gives up its
// surfaces, and the display hooks do nothing.
__attribute__((weak)) int32_t VnCanDiscardSurface(VnSurface* aSurface, int32_t aLevel) {
  (void)aSurface;
  (void)aLevel;
  return 0;
}
__attribute__((weak)) int32_t VnPreserveFramebufferContent = 1;
__attribute__((weak)) void VnBspDisplayWaitForCompletion(void) {}
__attribute__((weak)) void VnBspDisplayCommitBuffer(void* aAddress) { (void)aAddress; }

namespace {

using fontconv::PrefixCode;

// The codes of the 16 symbols, bits in stream order, as the tree's bytes
// give them when followed by hand from node 0.
const char* const kTreeCodes[16] = {"0",      "1000",   "1001",    "11000",  "1010",   "111100",
                                    "11001",  "11010",  "1011",    "111101", "111110", "1111110",
                                    "11011",  "1111111", "11100",  "11101"};

std::string BitsOf(const PrefixCode& aCode) {
  std::string bits;
  for (uint32_t i = 0; i < aCode.Length; i++) bits += (aCode.Bits >> i) & 1 ? '1' : '0';
  return bits;
}

// The glyph decoded by the firmware into rows of aPitch bytes.
std::vector<uint8_t> Decoded(const VnFontResource* aFont, int32_t aGlyph, int32_t aWidth,
                             int32_t aHeight, bool* aOk) {
  const int32_t pitch = aWidth + 3;
  std::vector<uint8_t> rows(static_cast<size_t>(pitch) * std::max(aHeight, 1), 0xEE);
  VnSurfaceLock lock{};
  lock.Memory.Pixel1 = rows.data();
  lock.Memory.Pitch1X = 1;
  lock.Memory.Pitch1Y = pitch;
  *aOk = VnFntLoadGlyph(aFont, aGlyph, &lock) == 1;
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < aHeight; y++) {
    pixels.insert(pixels.end(), rows.begin() + y * pitch, rows.begin() + y * pitch + aWidth);
    for (int32_t x = aWidth; x < pitch; x++) EXPECT_EQ(rows[y * pitch + x], 0xEE);
  }
  return pixels;
}

class FontConverter : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
  }
};

TEST_F(FontConverter, CodesComeFromTheFirmwaresTree) {
  PrefixCode codes[16];
  std::string error;
  ASSERT_TRUE(fontconv::CodesFromTree(VnFontGlyphTree, codes, &error)) << error;
  for (int symbol = 0; symbol < 16; symbol++) EXPECT_EQ(BitsOf(codes[symbol]), kTreeCodes[symbol]) << symbol;
  ASSERT_NE(fontconv::GlyphCodes(), nullptr);
  EXPECT_EQ(BitsOf(fontconv::GlyphCodes()[13]), "1111111");
}

TEST_F(FontConverter, BrokenTreesAreRefused) {
  PrefixCode codes[16];
  std::string error;
  uint8_t tree[32];
  std::copy(VnFontGlyphTree, VnFontGlyphTree + 32, tree);
  tree[6] = 0x12;  // symbol 2 twice, symbol 1 missing
  EXPECT_FALSE(fontconv::CodesFromTree(tree, codes, &error));
  EXPECT_NE(error.find("two leaves"), std::string::npos) << error;
  std::copy(VnFontGlyphTree, VnFontGlyphTree + 32, tree);
  tree[29] = 0x01;  // node 14's bit 1 back to node 1
  EXPECT_FALSE(fontconv::CodesFromTree(tree, codes, &error));
  EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST_F(FontConverter, QuantizeGivesTheEncodingsLevels) {
  EXPECT_EQ(fontconv::EncodingLevels(VN_FONT_ENCODING_1BPP), (std::vector<uint8_t>{0, 255}));
  EXPECT_EQ(fontconv::EncodingLevels(VN_FONT_ENCODING_2BPP), (std::vector<uint8_t>{0, 85, 170, 255}));
  EXPECT_EQ(fontconv::EncodingLevels(VN_FONT_ENCODING_4BPP).size(), 16u);
  EXPECT_TRUE(fontconv::EncodingLevels(8).empty());
  for (int32_t encoding : {2, 4, 16}) {
    const std::vector<uint8_t> levels = fontconv::EncodingLevels(encoding);
    for (int value = 0; value < 256; value++) {
      const uint8_t q = fontconv::Quantize(static_cast<uint8_t>(value), encoding);
      ASSERT_NE(std::find(levels.begin(), levels.end(), q), levels.end());
      for (uint8_t level : levels) ASSERT_LE(std::abs(q - value), std::abs(level - value));
    }
  }
}

// Random glyphs of every encoding decode to the pixels they were made from.
TEST_F(FontConverter, EncodedGlyphsDecodeToTheirPixels) {
  std::mt19937 random(1234);
  for (int32_t encoding : {VN_FONT_ENCODING_1BPP, VN_FONT_ENCODING_2BPP, VN_FONT_ENCODING_4BPP}) {
    SCOPED_TRACE("encoding " + std::to_string(encoding));
    const std::vector<uint8_t> levels = fontconv::EncodingLevels(encoding);
    fontconv::FontInput input;
    input.Name = "RoundTrip";
    input.Ascent = 12;
    input.Descent = 4;
    input.Leading = 2;
    input.Encoding = encoding;
    const int32_t sizes[][2] = {{1, 1}, {3, 2}, {0, 0}, {5, 1}, {1, 9}, {7, 7}, {13, 17}, {31, 40}};
    uint16_t code = 0x20;
    for (int round = 0; round < 3; round++)
      for (const auto& size : sizes) {
        fontconv::Glyph glyph;
        glyph.Code = code++;
        glyph.Width = size[0];
        glyph.Height = size[1];
        glyph.OriginX = static_cast<int32_t>(random() % 7) - 3;
        glyph.OriginY = -glyph.Height + static_cast<int32_t>(random() % 3);
        glyph.Advance = glyph.Width + 1;
        // Strokes: runs of one level, repeated rows, noise.
        uint8_t level = 0;
        for (int32_t i = 0; i < glyph.Width * glyph.Height; i++) {
          if (i >= glyph.Width && random() % 3 == 0)
            level = glyph.Pixels[i - glyph.Width];
          else if (random() % 4 == 0)
            level = levels[random() % levels.size()];
          glyph.Pixels.push_back(level);
        }
        input.Glyphs.push_back(glyph);
      }
    const int32_t count = static_cast<int32_t>(input.Glyphs.size());
    for (int32_t i = 0; i < count; i++)
      input.Kerning.push_back({i, (i * 5 + 3) % count, static_cast<int32_t>(random() % 300) - 150});
    fontconv::FontData data;
    std::string error;
    ASSERT_TRUE(fontconv::BuildFont(input, &data, &error)) << error;
    const VnFontResource font = fontconv::FontResourceOf(input, data);
    ASSERT_EQ(VnFntOpen(&font), &font);
    int32_t ascent = 0, descent = 0, leading = 0;
    ASSERT_EQ(VnFntGetMetrics(&font, &ascent, &descent, &leading), 1);
    EXPECT_EQ((std::vector<int32_t>{ascent, descent, leading}), (std::vector<int32_t>{12, 4, 2}));
    for (int32_t g = 0; g < count; g++) {
      const fontconv::Glyph& glyph = input.Glyphs[g];
      int32_t ox, oy, w, h, advance;
      ASSERT_EQ(VnFntGetGlyphMetrics(&font, g, &ox, &oy, &w, &h, &advance), 1);
      EXPECT_EQ((std::vector<int32_t>{ox, oy, w, h, advance}),
                (std::vector<int32_t>{glyph.OriginX, glyph.OriginY, glyph.Width, glyph.Height, glyph.Advance}));
      bool ok = false;
      EXPECT_EQ(Decoded(&font, g, glyph.Width, glyph.Height, &ok), glyph.Pixels) << "glyph " << g;
      EXPECT_TRUE(ok);
      if (g > 0) EXPECT_EQ(VnFntGetGlyphId(&font, glyph.Code), g);
    }
    EXPECT_EQ(VnFntGetGlyphId(&font, 0x1F), 0);
    EXPECT_EQ(VnFntGetGlyphId(&font, code), 0);
    // Kerning: the value given for a pair, clamped; 0 for the rest.
    for (int32_t first = 0; first < count; first++)
      for (int32_t second = 0; second < count; second++) {
        int32_t expected = 0;
        for (const auto& pair : input.Kerning)
          if (pair.First == first && pair.Second == second) expected = std::clamp(pair.Value, -128, 127);
        ASSERT_EQ(VnFntGetKerning(&font, first, second), expected) << first << ", " << second;
      }
  }
}

TEST_F(FontConverter, RefusesGlyphsTheResourceCannotHold) {
  auto build = [](std::vector<fontconv::Glyph> aGlyphs, int32_t aEncoding) {
    fontconv::FontInput input;
    input.Name = "Refused";
    input.Encoding = aEncoding;
    input.Glyphs = std::move(aGlyphs);
    fontconv::FontData data;
    std::string error;
    const bool ok = fontconv::BuildFont(input, &data, &error);
    EXPECT_TRUE(ok || !error.empty());
    return ok;
  };
  const fontconv::Glyph dot{0x2E, 0, -1, 1, 1, 2, {0xAA}};
  fontconv::Glyph a{0x41, 0, -1, 1, 1, 2, {0xFF}};
  EXPECT_TRUE(build({dot, dot, a}, VN_FONT_ENCODING_2BPP));
  EXPECT_FALSE(build({dot, dot, a}, VN_FONT_ENCODING_1BPP));  // 0xAA is no 1-bit level
  EXPECT_FALSE(build({dot, a, dot}, VN_FONT_ENCODING_2BPP));  // out of order
  EXPECT_FALSE(build({dot, a, a}, VN_FONT_ENCODING_2BPP));    // twice
  EXPECT_FALSE(build({}, VN_FONT_ENCODING_2BPP));
  EXPECT_FALSE(build({dot}, 3));
  a.Advance = 40000;
  EXPECT_FALSE(build({dot, a}, VN_FONT_ENCODING_4BPP));
}

// --- the fonts converted at build time ---------------------------------------------

struct SampleFont {
  const VnFontResource* Font;
  const uint8_t* Pixels;
  const uint32_t* Starts;
  int32_t Encoding;
};
const SampleFont kSamples[] = {
    {&SampleFont1_Descriptor, SampleFont1_TestPixels, SampleFont1_TestPixelStarts, VN_FONT_ENCODING_1BPP},
    {&SampleFont2_Descriptor, SampleFont2_TestPixels, SampleFont2_TestPixelStarts, VN_FONT_ENCODING_2BPP},
    {&SampleFont4_Descriptor, SampleFont4_TestPixels, SampleFont4_TestPixelStarts, VN_FONT_ENCODING_4BPP},
};

// Beside each array of a generated font its size is recorded, exactly; a
// copy of the descriptor with a glyph count beyond its table is then
// refused by the reader, which no longer reads past the glyph table.
TEST_F(FontConverter, GeneratedTablesAreRecordedAtTheirSizes) {
  for (const SampleFont& sample : kSamples) {
    const VnFontResource* font = sample.Font;
    SCOPED_TRACE(font->Name);
    EXPECT_EQ(VnResourceBytesAt(font->GlyphTable), (font->NoOfGlyphs + 1u) * sizeof(VnFontGlyphEntry));
    const uint32_t bits = font->GlyphTable[font->NoOfGlyphs].BitOffset;
    EXPECT_EQ(VnResourceBytesAt(font->PixelWords), (bits + 31u) / 32u * 4u);
    if (font->KerningCodes) {
      EXPECT_EQ(VnResourceBytesAt(font->KerningCodes), font->KerningCodes[0] * 4u);
      EXPECT_EQ(VnResourceBytesAt(font->KerningValues), font->KerningCodes[0] - 1u);
    }
    VnFontResource inflated = *font;
    inflated.NoOfGlyphs = 60000;
    EXPECT_EQ(VnFntOpen(&inflated), nullptr);
    EXPECT_EQ(vntest::TakeConsole(), std::string("VNTR ERROR: code: 208, info1: \"") + font->Name +
                                         "\", info2: 60000\r\nFor details please visit "
                                         "https://docs.vantrel-gui.example/errors\r\n");
  }
}

TEST_F(FontConverter, GeneratedFontsDecodeToTheConvertersPixels) {
  for (const SampleFont& sample : kSamples) {
    SCOPED_TRACE(sample.Font->Name);
    ASSERT_EQ(VnFntOpen(sample.Font), sample.Font);
    EXPECT_EQ(sample.Font->PixelEncoding, sample.Encoding);
    EXPECT_EQ(sample.Font->NoOfSearchedGlyphs, sample.Font->NoOfGlyphs);
    EXPECT_GE(sample.Font->NoOfGlyphs, 95);
    for (int32_t g = 0; g < sample.Font->NoOfGlyphs; g++) {
      int32_t ox, oy, w, h, advance;
      ASSERT_EQ(VnFntGetGlyphMetrics(sample.Font, g, &ox, &oy, &w, &h, &advance), 1);
      ASSERT_EQ(sample.Starts[g + 1] - sample.Starts[g], static_cast<uint32_t>(w * h));
      bool ok = false;
      const std::vector<uint8_t> decoded = Decoded(sample.Font, g, w, h, &ok);
      ASSERT_TRUE(ok);
      ASSERT_EQ(decoded, std::vector<uint8_t>(sample.Pixels + sample.Starts[g], sample.Pixels + sample.Starts[g + 1]))
          << "glyph " << g;
    }
    // The printable ASCII characters are all there, in order.
    for (VnChar c = 0x20; c < 0x7F; c++) ASSERT_EQ(VnFntGetGlyphId(sample.Font, c), c - 0x1F);
  }
  int32_t ascent = 0, descent = 0, leading = 0;
  ASSERT_EQ(VnFntGetMetrics(&SampleFont2_Descriptor, &ascent, &descent, &leading), 1);
  EXPECT_EQ((std::vector<int32_t>{ascent, descent, leading}), (std::vector<int32_t>{14, 4, 2}));
  // SampleFont2's default glyph is its question mark.
  int32_t m0[5], mq[5];
  VnFntGetGlyphMetrics(&SampleFont2_Descriptor, 0, &m0[0], &m0[1], &m0[2], &m0[3], &m0[4]);
  VnFntGetGlyphMetrics(&SampleFont2_Descriptor, VnFntGetGlyphId(&SampleFont2_Descriptor, u'?'), &mq[0], &mq[1], &mq[2], &mq[3], &mq[4]);
  EXPECT_EQ(std::vector<int32_t>(m0, m0 + 5), std::vector<int32_t>(mq, mq + 5));
  // Latin-1 and the ellipsis in SampleFont4; the soft hyphen has a glyph.
  EXPECT_NE(VnFntGetGlyphId(&SampleFont4_Descriptor, 0xE9), 0);
  EXPECT_NE(VnFntGetGlyphId(&SampleFont4_Descriptor, 0x2026), 0);
  EXPECT_EQ(VnFntGetGlyphId(&SampleFont1_Descriptor, 0xE9), 0);
  EXPECT_EQ(VnFntGetGlyphId(&SampleFont1_Descriptor, 0xA0), VnFntGetGlyphId(&SampleFont1_Descriptor, 0x20));
  // Every pair of the kerning tables is found; DejaVu Sans kerns "AV" and
  // "To" closer.
  for (const SampleFont& sample : kSamples) {
    const uint32_t* codes = sample.Font->KerningCodes;
    ASSERT_NE(codes, nullptr);
    ASSERT_GT(codes[0], 1u);
    for (uint32_t i = 1; i < codes[0]; i++) {
      const int32_t first = static_cast<int32_t>(codes[i] & 0xFFFF);
      const int32_t second = static_cast<int32_t>(codes[i] >> 16);
      ASSERT_EQ(VnFntGetKerning(sample.Font, first, second), sample.Font->KerningValues[i - 1] - 128);
      ASSERT_NE(VnFntGetKerning(sample.Font, first, second), 0);
    }
    EXPECT_EQ(VnFntGetKerning(sample.Font, VnFntGetGlyphId(sample.Font, u'l'), VnFntGetGlyphId(sample.Font, u'l')), 0);
  }
  EXPECT_LT(VnFntGetKerning(&SampleFont4_Descriptor, VnFntGetGlyphId(&SampleFont4_Descriptor, u'A'), VnFntGetGlyphId(&SampleFont4_Descriptor, u'V')), 0);
  EXPECT_LT(VnFntGetKerning(&SampleFont4_Descriptor, VnFntGetGlyphId(&SampleFont4_Descriptor, u'T'), VnFntGetGlyphId(&SampleFont4_Descriptor, u'o')), 0);
}

// The text drawing's road: each glyph of a converted font is created, placed
// in the glyph cache, decoded into its locked cells and released; read back
// from the cache it holds the converter's pixels. Least recently used glyphs
// make room for the others.
class ConvertedGlyphs : public vngfxtest::GfxCore {};

TEST_F(ConvertedGlyphs, DecodeIntoTheGlyphCache) {
  for (const SampleFont& sample : kSamples) {
    SCOPED_TRACE(sample.Font->Name);
    std::vector<VnGlyph*> recent;
    for (int32_t g = 0; g < sample.Font->NoOfGlyphs; g++) {
      int32_t ox, oy, w, h, advance;
      ASSERT_EQ(VnFntGetGlyphMetrics(sample.Font, g, &ox, &oy, &w, &h, &advance), 1);
      VnGlyph* glyph = VnCreateGlyph(sample.Font, g, ox, oy, w, h, advance);
      ASSERT_NE(glyph, nullptr);
      int32_t placed = 0;
      ASSERT_EQ(VnMapGlyph(glyph, &placed), 1) << g;
      if (w > 0 && h > 0) {
        ASSERT_EQ(placed, 1);
        VnSurfaceLock lock;
        ASSERT_EQ(VnLockGlyphCache(glyph, VN_LOCK_GLYPH_WRITE, &lock), 1);
        ASSERT_EQ(VnFntLoadGlyph(sample.Font, g, &lock), 1);
        VnUnlockGlyphCache(glyph, &lock);
      }
      VnFreeGlyph(glyph);
    }
    // The glyphs still placed hold their pixels.
    int32_t checked = 0;
    for (int32_t g = 0; g < sample.Font->NoOfGlyphs; g++) {
      VnGlyph* glyph = VnFindGlyph(sample.Font, g);
      ASSERT_NE(glyph, nullptr);
      if (glyph->CacheX >= 0 && glyph->Width > 0) {
        VnSurfaceLock lock;
        ASSERT_EQ(VnLockGlyphCache(glyph, VN_LOCK_READ, &lock), 1);
        const uint8_t* expected = sample.Pixels + sample.Starts[g];
        for (int32_t y = 0; y < glyph->Height; y++)
          for (int32_t x = 0; x < glyph->Width; x++)
            ASSERT_EQ(static_cast<const uint8_t*>(lock.Memory.Pixel1)[y * lock.Memory.Pitch1Y + x],
                      expected[y * glyph->Width + x])
                << "glyph " << g << " at " << x << ", " << y;
        VnUnlockGlyphCache(glyph, &lock);
        checked++;
      }
      VnFreeGlyph(glyph);
    }
    EXPECT_GT(checked, 50);
    EXPECT_EQ(VnGlyphCacheSurface->LockCount, 0);
  }
}

#ifdef VN_HAVE_FREETYPE
// The test renders the characters with FreeType itself and compares.
TEST_F(FontConverter, GeneratedFontsMatchFreeType) {
  const struct {
    const VnFontResource* Font;
    int32_t Size;
    bool Mono;
  } fonts[] = {{&SampleFont1_Descriptor, 12, true}, {&SampleFont4_Descriptor, 20, false}};
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, VN_DEJAVU_SANS, 0, &face), 0);
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.Font->Name);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, f.Size), 0);
    EXPECT_EQ(f.Font->Ascent, (face->size->metrics.ascender + 32) >> 6);
    for (uint32_t c : {0x41u, 0x67u, 0x40u, 0x7Bu, 0x2Cu, 0x20u}) {
      const int32_t g = VnFntGetGlyphId(f.Font, static_cast<VnChar>(c));
      ASSERT_GT(g, 0);
      ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER | (f.Mono ? FT_LOAD_TARGET_MONO : 0)), 0);
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      int32_t ox, oy, w, h, advance;
      ASSERT_EQ(VnFntGetGlyphMetrics(f.Font, g, &ox, &oy, &w, &h, &advance), 1);
      EXPECT_EQ(ox, face->glyph->bitmap_left);
      EXPECT_EQ(oy, -face->glyph->bitmap_top);
      EXPECT_EQ(advance, (face->glyph->advance.x + 32) >> 6);
      ASSERT_EQ(w, static_cast<int32_t>(bitmap.width));
      ASSERT_EQ(h, static_cast<int32_t>(bitmap.rows));
      bool ok = false;
      const std::vector<uint8_t> decoded = Decoded(f.Font, g, w, h, &ok);
      ASSERT_TRUE(ok);
      for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
          const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
          uint8_t expected;
          if (f.Mono) {
            expected = (row[x / 8] << (x % 8)) & 0x80 ? 0xFF : 0;
          } else {
            expected = static_cast<uint8_t>((row[x] * 15 + 127) / 255 * 17);
          }
          ASSERT_EQ(decoded[y * w + x], expected) << "U+" << std::hex << c << " at " << x << ", " << y;
        }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
#endif

}  // namespace

#endif  // VN_HAVE_CONVERTER_TESTS
