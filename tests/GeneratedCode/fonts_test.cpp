// Font objects of the unit Resources and its two fonts: the metrics,
// encoding and glyph set of ResourcesFontMedium and ResourcesFontSmall, one
// object per font while it lives, the engine font freed when it is
// collected, an empty font object, the offset rules of measuring and
// wrapping against the engine on the same text, a golden sample of both
// fonts, and the census of the unit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Graphics.h"
#include "ResourcesFontMedium.h"
#include "ResourcesFontSmall.h"
#include "TestSignalLamp.h"
#include "support/vnclass_census.h"
#include "support/vnclasslib_fixture.h"
#include "support/vngolden.h"
#include "vngfx.h"

namespace {

class Fonts : public vntest::ClassLibraryTest {
 protected:
  ResourcesFont* Medium() { return Locked(VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium)); }
  ResourcesFont* Small() { return Locked(VnLoadResourceOf<ResourcesFont>(&ResourcesFontSmall)); }
  static VnString Text(const char* aText) { return VnNewStringUtf8(aText, (int32_t)strlen(aText)); }
};

struct FontFigures {
  const char* Name;
  const VnVariantTable* Table;
  const VnFontResource* Descriptor;
  int32_t Ascent;
  int32_t Descent;
};

TEST_F(Fonts, TheTwoFontsHaveTheirMetricsEncodingAndGlyphSet) {
  const FontFigures fonts[] = {
      {"medium", &ResourcesFontMedium, &ResourcesFontMedium_Descriptor, 19, 5},
      {"small", &ResourcesFontSmall, &ResourcesFontSmall_Descriptor, 14, 4},
  };
  for (const FontFigures& f : fonts) {
    SCOPED_TRACE(f.Name);
    ResourcesFont* font = Locked(VnLoadResourceOf<ResourcesFont>(f.Table));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(VnClassOf(VnObj(font)), VN_CLASS(ResourcesFont));
    EXPECT_EQ(VnBase<CoreResource>(font)->Resource, f.Descriptor);
    ASSERT_NE(font->Handle, 0u);
    EXPECT_EQ(ResourcesFontHandle(font)->Resource, f.Descriptor);
    EXPECT_EQ(font->Ascent, f.Ascent);
    EXPECT_EQ(font->Descent, f.Descent);
    EXPECT_EQ(font->Leading, 0);

    // 4-bit glyphs: the default glyph, then U+0020..U+007E and U+00A0..U+00FF.
    const VnFontResource* d = f.Descriptor;
    EXPECT_EQ(d->PixelEncoding, 16);
    ASSERT_EQ(d->NoOfGlyphs, 192);
    std::vector<uint32_t> codes;
    for (int32_t i = 0; i < d->NoOfGlyphs; i++) codes.push_back(d->GlyphTable[i].Code);
    std::vector<uint32_t> expected = {0};
    for (uint32_t c = 0x20; c <= 0x7E; c++) expected.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; c++) expected.push_back(c);
    EXPECT_EQ(codes, expected);
    VnFont* engine = ResourcesFontHandle(font);
    EXPECT_EQ(VnGetGlyphId(engine, 0x20AC), 0) << "the euro sign is missing: the default glyph";
    // Glyphs that fit the line: a capital reaches up to the ascent at most,
    // a 'g' hangs below the baseline within the descent.
    VnGlyphMetrics capital{}, g{};
    ASSERT_EQ(VnGetGlyphMetrics(engine, VnGetGlyphId(engine, 'H'), &capital), 1);
    ASSERT_EQ(VnGetGlyphMetrics(engine, VnGetGlyphId(engine, 'g'), &g), 1);
    EXPECT_LE(-capital.OriginY, f.Ascent);
    EXPECT_GE(-capital.OriginY, f.Ascent * 2 / 3);
    EXPECT_GT(g.Height + g.OriginY, 0);
    EXPECT_LE(g.Height + g.OriginY, f.Descent);
    // The same font object while it lives.
    EXPECT_EQ(VnLoadResourceOf<ResourcesFont>(f.Table), font);
  }
  EXPECT_GT(ResourcesFont_GetTextAdvance(Medium(), Text("Hamburg"), 0, -1),
            ResourcesFont_GetTextAdvance(Small(), Text("Hamburg"), 0, -1));
}

TEST_F(Fonts, ACollectedFontFreesItsEngineFont) {
  const int32_t resources = VnResourcesMemory;
  ResourcesFont* font = Medium();
  EXPECT_GE(VnResourcesMemory - resources, (int32_t)sizeof(VnFont));
  Unlock(font);
  VnReclaimMemory();
  EXPECT_EQ(VnResourcesMemory, resources);
  EXPECT_NE(Medium(), nullptr) << "loaded anew";
}

TEST_F(Fonts, AnEmptyFontMeasuresNothing) {
  ResourcesFont* empty = Locked(VnNew<ResourcesFont>());
  EXPECT_EQ(empty->Handle, 0u);
  EXPECT_EQ(empty->Ascent, 0);
  EXPECT_EQ(empty->Descent, 0);
  EXPECT_EQ(empty->Leading, 0);
  EXPECT_EQ(VnBase<CoreResource>(empty)->Resource, nullptr);
  const VnString text = Text("Text");
  EXPECT_EQ(ResourcesFont_GetTextAdvance(empty, text, 0, -1), 0);
  EXPECT_EQ(ResourcesFont_ParseFlowString(empty, text, 0, 100, -1, 0), nullptr);
  EXPECT_EQ(ResourcesFont_GetFlowTextAdvance(empty, text), 0);
}

struct OffsetCase {
  const char* Text;
  int32_t Offset;
  int32_t Count;
  const char* Measured;  // the text the engine measures, null for 0
};

TEST_F(Fonts, TextIsMeasuredFromItsOffset) {
  ResourcesFont* font = Medium();
  VnFont* engine = ResourcesFontHandle(font);
  const OffsetCase cases[] = {
      {"Wavelength", 0, -1, "Wavelength"},
      {"Wavelength", 4, -1, "length"},
      {"Wavelength", 4, 3, "len"},
      {"Wavelength", -3, 4, "Wave"},   // a negative offset counts as 0
      {"Wavelength", 9, -1, "h"},
      {"Wavelength", 10, -1, nullptr},  // at the end
      {"Wavelength", 25, -1, nullptr},
      {"", 0, -1, ""},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Text << " from " << c.Offset);
    const VnString text = Text(c.Text);
    const int32_t expected =
        c.Measured ? VnGetTextAdvance(engine, Text(c.Measured), -1) : 0;
    EXPECT_EQ(ResourcesFont_GetTextAdvance(font, text, c.Offset, c.Count), expected);
    if (c.Measured && *c.Measured) EXPECT_GT(expected, 0);
  }
}

TEST_F(Fonts, FlowTextIsWrappedFromItsOffset) {
  ResourcesFont* font = Small();
  VnFont* engine = ResourcesFontHandle(font);
  const VnString text = Text("Rinse and spin at forty degrees");
  const int32_t width = VnGetTextAdvance(engine, Text("Rinse and spin"), -1) + 1;

  // From offset 0 and 6: exactly the engine's flow of the same text.
  for (int32_t offset : {0, 6, -2}) {
    SCOPED_TRACE(offset);
    const VnString flow = ResourcesFont_ParseFlowString(font, text, offset, width, -1, 0);
    ASSERT_NE(flow, nullptr);
    const VnString same = VnParseFlowString(
        engine, VnStringMiddle(text, offset < 0 ? 0 : offset, 100), width, -1, nullptr);
    EXPECT_EQ(VnCompString(flow, same), 0);
    EXPECT_GE(flow[0], 2) << "rows";
    EXPECT_EQ(ResourcesFont_GetFlowTextAdvance(font, flow), VnGetFlowTextAdvance(engine, flow));
    EXPECT_LE(ResourcesFont_GetFlowTextAdvance(font, flow), width);
  }
  // At or beyond the end, or no rows: null.
  EXPECT_EQ(ResourcesFont_ParseFlowString(font, text, VnGetStringLength(text), width, -1, 0),
            nullptr);
  EXPECT_EQ(ResourcesFont_ParseFlowString(font, text, 0, width, 0, 0), nullptr);
  // Two rows at most.
  const VnString two = ResourcesFont_ParseFlowString(font, text, 0, width / 2, 2, 0);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two[0], 2);
}

// Both fonts drawn through a canvas: ASCII and Latin-1 characters.
TEST_F(Fonts, Samples) {
  GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
  ResourcesBitmap__OnSetFrameSize(VnBase<ResourcesBitmap>(canvas), VnNewPoint(360, 130));
  const VnColor ground = VnNewColor(250, 248, 240, 255);
  const VnColor ink = VnNewColor(30, 30, 60, 255);
  const VnRect all = VnNewRect(0, 0, 360, 130);
  GraphicsCanvas_FillRectangle(canvas, all, all, ground, ground, ground, ground, 0);
  const char* lines[] = {"Medium: Quick fox 0123456789",
                         "\u00C0\u00C9\u00CE\u00D5\u00DC \u00E7\u00F1\u00F8\u00DF \u00A9\u00B0\u00BF\u00BD !",
                         "Small: jumps over the lazy dog {}[]~",
                         "\u00E0\u00E9\u00EE\u00F5\u00FC\u00FF \u00AB\u00B5\u00B1\u00BB !"};
  int32_t y = 4;
  for (int i = 0; i < 4; i++) {
    ResourcesFont* font = i < 2 ? Medium() : Small();
    const int32_t height = font->Ascent + font->Descent;
    GraphicsCanvas_DrawText(canvas, all, font, Text(lines[i]), 0, -1,
                            VnNewRect(6, y, 354, y + height), VnNewPoint(0, -font->Ascent), 0, 0, ink,
                            ink, ink, ink, 1);
    y += height + 6;
  }
  const std::vector<uint32_t> pixels =
      vntest::FramePixels(ResourcesBitmapHandle(VnBase<ResourcesBitmap>(canvas)), 0);
  vntest::ExpectGolden("fonts_samples", vntest::FromNative(pixels.data(), 360, 130, 360));
}

TEST_F(Fonts, CensusOfTheUnit) {
  vntest::ClassCensus({VN_CENSUS(ResourcesBitmap), VN_CENSUS(ResourcesBitmap, &TestSignalLamp_Descriptor),
                       VN_CENSUS(ResourcesFont), VN_CENSUS(ResourcesFont, &ResourcesFontSmall_Descriptor)});
}

}  // namespace
