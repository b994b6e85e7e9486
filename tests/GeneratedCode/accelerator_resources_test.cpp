// The resources of the accelerator demo: the formats and frame sizes of its
// thirteen bitmaps, translucent blend images (so that blending shows), a
// logo of partial coverage, and the metrics and glyph sets of its three
// fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcceleratorFontLarge.h"
#include "AcceleratorFontMedium.h"
#include "AcceleratorFontSmall.h"
#include "AcceleratorImgBlend1.h"
#include "AcceleratorImgBlend2.h"
#include "AcceleratorImgBlend3.h"
#include "AcceleratorImgBlend4.h"
#include "AcceleratorImgBlend5.h"
#include "AcceleratorImgBlend6.h"
#include "AcceleratorImgBlend7.h"
#include "AcceleratorImgCopy1.h"
#include "AcceleratorImgCopy2.h"
#include "AcceleratorImgCopy3.h"
#include "AcceleratorImgCopy4.h"
#include "AcceleratorImgCopy5.h"
#include "AcceleratorLogo.h"
#include "accelerator_fixture.h"
#include "vngfx.h"

namespace {

class AcceleratorResources : public vntest::AcceleratorFixture {
 protected:
  // The share of pixels of frame 0 whose alpha is neither 0 nor 255, and
  // whether any is fully transparent, read through a lock of the frame.
  struct Coverage {
    // Fraction from 0 to 1. For example, 3000 partial pixels out of 160 x 160 = 25600 gives about
    // 0.117, which passes the 0.1 check below.
    double Partial = 0;
    bool Clear = false;
    // Set once any pixel has alpha 255; only the logo case requires it.
    bool Solid = false;
  };
  // Locks the whole of frame 0 and reads each pixel's alpha. It steps rows by PitchY1 and pixels
  // by PitchX1, so any padding at the end of a row is never read. If the lock fails, it returns
  // the zero Coverage, so the caller's Partial > 0.1 check fails instead of reading memory.
  static Coverage CoverageOf(ResourcesBitmap* aBitmap) {
    Coverage result;
    VnBitmap* bitmap = ResourcesBitmapHandle(aBitmap);
    const VnPoint size = bitmap->FrameSize;
    VnBitmapLock* lock = VnLockBitmap(bitmap, 0, VnNewRect(0, 0, size.X, size.Y), 1, 0);
    if (!lock) return result;
    int64_t partial = 0;
    for (int32_t y = 0; y < size.Y; y++) {
      const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1;
      for (int32_t x = 0; x < size.X; x++) {
        const uint8_t* pixel = row + x * lock->PitchX1;
        // Alpha8 stores one byte per pixel. Any other format is read as a 32-bit word whose top 8
        // bits are the alpha.
        const uint32_t alpha = bitmap->Format == VnSurfaceFormatAlpha8
                                   ? pixel[0]
                                   : *reinterpret_cast<const uint32_t*>(pixel) >> 24;
        // The comparison adds 1 for each pixel with alpha strictly between 0 and 255, and 0
        // otherwise.
        partial += alpha > 0 && alpha < 255;
        result.Clear |= alpha == 0;
        result.Solid |= alpha == 255;
      }
    }
    // Unlocks before the division, so the frame is released on the success path.
    VnUnlockBitmap(lock);
    // Divides in double so the result is a fraction and not an integer quotient of 0.
    result.Partial = (double)partial / ((double)size.X * size.Y);
    return result;
  }
};

// For each bitmap, checks the compiled descriptor, then the loaded object: one frame, a nonzero
// handle and the expected frame size.
TEST_F(AcceleratorResources, BitmapsHaveTheirFormatsAndSizes) {
  struct Case {
    const char* Name;
    const VnVariantTable* Table;
    const VnBitmapResource* Descriptor;
    int32_t Format;  // VnColorFormatCode
    int32_t Width;
    int32_t Height;
  };
  const Case cases[] = {
      {"blend 1", &AcceleratorImgBlend1, &AcceleratorImgBlend1_Descriptor, 1, 160, 160},
      {"blend 2", &AcceleratorImgBlend2, &AcceleratorImgBlend2_Descriptor, 1, 160, 160},
      {"blend 3", &AcceleratorImgBlend3, &AcceleratorImgBlend3_Descriptor, 1, 160, 160},
      {"blend 4", &AcceleratorImgBlend4, &AcceleratorImgBlend4_Descriptor, 1, 160, 160},
      {"blend 5", &AcceleratorImgBlend5, &AcceleratorImgBlend5_Descriptor, 1, 160, 160},
      {"blend 6", &AcceleratorImgBlend6, &AcceleratorImgBlend6_Descriptor, 1, 160, 160},
      {"blend 7", &AcceleratorImgBlend7, &AcceleratorImgBlend7_Descriptor, 1, 160, 160},
      {"copy 1", &AcceleratorImgCopy1, &AcceleratorImgCopy1_Descriptor, 7, 160, 120},
      {"copy 2", &AcceleratorImgCopy2, &AcceleratorImgCopy2_Descriptor, 7, 160, 120},
      {"copy 3", &AcceleratorImgCopy3, &AcceleratorImgCopy3_Descriptor, 7, 160, 120},
      {"copy 4", &AcceleratorImgCopy4, &AcceleratorImgCopy4_Descriptor, 7, 160, 120},
      {"copy 5", &AcceleratorImgCopy5, &AcceleratorImgCopy5_Descriptor, 7, 160, 120},
      {"logo", &AcceleratorLogo, &AcceleratorLogo_Descriptor, 12, 330, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Descriptor->Format, c.Format);
    EXPECT_EQ(c.Descriptor->NoOfFrames, 1);
    EXPECT_NE(c.Descriptor->Compressed, 0u);
    ResourcesBitmap* bitmap = VnLoadResourceOf<ResourcesBitmap>(c.Table);
    // An ASSERT inside the loop ends the whole test, so later cases and the stress view check are
    // skipped.
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bitmap->Handle, 0u);
    EXPECT_EQ(vntest::Pt(bitmap->FrameSize), vntest::Pt(VnNewPoint(c.Width, c.Height)));
    EXPECT_EQ(bitmap->NoOfFrames, 1);
    // Only format codes 1 and 12 are scanned for coverage; the copy images (code 7) are checked
    // for size only.
    if (c.Format == 1 || c.Format == 12) {
      // Translucent: a good part of partial coverage, clear and solid parts
      // for the logo, clear corners for the blend images.
      const Coverage coverage = CoverageOf(bitmap);
      EXPECT_GT(coverage.Partial, 0.1) << "partial coverage " << coverage.Partial;
      EXPECT_TRUE(coverage.Clear);
      if (c.Format == 12) EXPECT_TRUE(coverage.Solid);
    }
  }
  // The stress view holds the same objects.
  AcceleratorGraphicsFactory* factory = NewFactory();
  // Pointer equality: loading the same table again yields the object the stress view already
  // holds.
  EXPECT_EQ(factory->AcceleratorImgCopy3, VnLoadResourceOf<ResourcesBitmap>(&AcceleratorImgCopy3));
  EXPECT_EQ(factory->AcceleratorImgBlend7, VnLoadResourceOf<ResourcesBitmap>(&AcceleratorImgBlend7));
}

TEST_F(AcceleratorResources, FontsHaveTheirMetricsAndGlyphs) {
  struct Case {
    const char* Name;
    const VnVariantTable* Table;
    const VnFontResource* Descriptor;
    int32_t Ascent;
    int32_t Descent;
    bool Latin1;  // U+00A0..U+00FF as well
  };
  const Case cases[] = {
      {"large", &AcceleratorFontLarge, &AcceleratorFontLarge_Descriptor, 28, 8, false},
      {"medium", &AcceleratorFontMedium, &AcceleratorFontMedium_Descriptor, 19, 5, false},
      {"small", &AcceleratorFontSmall, &AcceleratorFontSmall_Descriptor, 13, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResourcesFont* font = VnLoadResourceOf<ResourcesFont>(c.Table);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->Handle, 0u);
    EXPECT_EQ(font->Ascent, c.Ascent);
    EXPECT_EQ(font->Descent, c.Descent);
    EXPECT_EQ(font->Leading, 0);
    const VnFontResource* d = c.Descriptor;
    EXPECT_EQ(d->PixelEncoding, 16) << "4-bit glyphs";
    std::vector<uint32_t> codes;
    // Codes are kept in table order, so the comparison also checks their order, not just which
    // codes are present.
    for (int32_t i = 0; i < d->NoOfGlyphs; i++) codes.push_back(d->GlyphTable[i].Code);
    // Code 0 first, then 0x20..0x7E (95 codes) makes 96. Latin1 adds 0xA0..0xFF (96 more), making
    // 192.
    std::vector<uint32_t> expected = {0};
    for (uint32_t code = 0x20; code <= 0x7E; code++) expected.push_back(code);
    if (c.Latin1)
      for (uint32_t code = 0xA0; code <= 0xFF; code++) expected.push_back(code);
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(d->NoOfGlyphs, c.Latin1 ? 192 : 96);
    // A capital fits the ascent, and reaches at least two thirds of it.
    VnFont* engine = ResourcesFontHandle(font);
    VnGlyphMetrics capital{};
    // A result of 1 means metrics were found for the glyph of 'H'.
    ASSERT_EQ(VnGetGlyphMetrics(engine, VnGetGlyphId(engine, 'H'), &capital), 1);
    // OriginY is negated to give the height above the baseline. For the large font, 28 * 2 / 3 =
    // 18 in integer division, so 'H' must rise between 18 and 28 pixels; medium allows 12..19,
    // small 8..13.
    EXPECT_LE(-capital.OriginY, c.Ascent);
    EXPECT_GE(-capital.OriginY, c.Ascent * 2 / 3);
  }
}

}  // namespace
