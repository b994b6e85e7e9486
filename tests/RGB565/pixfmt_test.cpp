// Pixel formats, colour packing and the colour-format information bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "pixref.h"
#include "vnpixdrv.h"
#include "vnpixops.h"

TEST(PixelFormat, DriverVariantIsNativeRgba8888WithRgb565Screen) {
  EXPECT_EQ(VnPixelDriverVariant, 0x0701u);
}

TEST(PixelFormat, PackColorPremultipliesInRecordOrder) {
  // Channels are scaled by alpha + 1 and shifted down by 8: red 255 * 129 >> 8 = 0x80 and green
  // 128 * 129 >> 8 = 0x40. The colour word keeps red in the low byte, while the palette entry
  // swaps red and blue, giving 0x80804000.
  EXPECT_EQ(VnPackColor(255, 128, 0, 128), 0x80004080u);
  EXPECT_EQ(VnPackClutEntry(255, 128, 0, 128), 0x80804000u);
  for (uint32_t a = 0; a < 256; a++)
    for (uint32_t c = 0; c < 256; c += 5) {
      // Scaling by a + 1 rather than a makes alpha 255 keep every channel exactly (c * 256 >> 8 =
      // c) and alpha 0 clear it.
      uint32_t m = (c * (a + 1)) >> 8;
      ASSERT_EQ(VnPackColor(c, 255 - c, c / 2, a), m | ((255 - c) * (a + 1) >> 8) << 8 |
                                                       ((c / 2) * (a + 1) >> 8) << 16 | a << 24);
      ASSERT_EQ(VnPackClutEntry(c, 0, 0, a), m << 16 | a << 24);
    }
}

TEST(PixelFormat, PackColorAlphaZeroAndFull) {
  pixref::Random rnd(7);
  for (int i = 0; i < 1000; i++) {
    uint32_t r = rnd.Below(256), g = rnd.Below(256), b = rnd.Below(256);
    EXPECT_EQ(VnPackColor(r, g, b, 0), 0u);
    EXPECT_EQ(VnPackColor(r, g, b, 255), r | g << 8 | b << 16 | 0xFF000000u);
    EXPECT_EQ(VnPackClutEntry(r, g, b, 255), b | g << 8 | r << 16 | 0xFF000000u);
  }
}

TEST(PixelFormat, Rgb565WidenAndNarrow) {
  EXPECT_EQ(vnpix::Widen(0xFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(vnpix::Widen(0x0000), 0xFF000000u);
  // Each field is widened by repeating its top bits: red 16 becomes 16 << 3 | 16 >> 2 = 0x84, and
  // green 32 becomes 32 << 2 | 32 >> 4 = 0x82.
  EXPECT_EQ(vnpix::Widen(0x8410), 0xFF848284u);
  EXPECT_EQ(vnpix::To565(0xFF848284u), 0x8410u);
  // Round trip over all 65536 values, widening by repeating the top bits.
  for (uint32_t p = 0; p < 0x10000; p++) {
    uint32_t w = vnpix::Widen(p);
    ASSERT_EQ(w, pixref::Widen(p)) << p;
    // Narrowing keeps only the top bits of each channel, so it exactly undoes the repeated low
    // bits.
    ASSERT_EQ(vnpix::To565(w), p) << p;
  }
}

TEST(PixelFormat, ColorFormatInfoBytes) {
  uint8_t info[64];
  memset(info, 0, sizeof(info));
  // Only bytes 36 to 48 are checked; the zero bytes on either side catch writes past the eleven
  // expected ones.
  VnGetColorFormatSpecificInfo(reinterpret_cast<VnGraphicsEngineInfo*>(info));
  const uint8_t expected[11] = {16, 8, 0, 24, 11, 5, 0, 11, 5, 0, 1};
  EXPECT_EQ(info[36], 0);
  for (int i = 0; i < 11; i++) EXPECT_EQ(info[37 + i], expected[i]) << "byte " << 37 + i;
  EXPECT_EQ(info[48], 0);
}

TEST(PixelFormat, LaneArithmeticMatchesPerChannelFormulas) {
  pixref::Random rnd(99);
  for (int i = 0; i < 200000; i++) {
    // The weight h runs from 0 to 256 inclusive, so both the full-weight and zero-weight ends are
    // exercised.
    uint32_t s = rnd.Pixel(), d = rnd.Pixel(), h = rnd.Below(257);
    ASSERT_EQ(vnpix::Mul(s, h), pixref::Mul(s, h));
    ASSERT_EQ(vnpix::OverRaw(s, d), pixref::OverFormula(s, d));
    ASSERT_EQ(vnpix::Over(s, d), pixref::Over(s, d));
    ASSERT_EQ(vnpix::Lerp(d, s, h), pixref::Lerp(d, s, h));
    uint32_t p = rnd.P565(), q = rnd.P565(), h6 = rnd.Below(65), a6 = rnd.Below(64);
    ASSERT_EQ(vnpix::Mul565(p, h6), pixref::Mul565(p, h6));
    ASSERT_EQ(vnpix::Lerp565(q, p, h6), pixref::Lerp565(q, p, h6));
    ASSERT_EQ(vnpix::Over565Raw(p, a6, q), pixref::Over565Formula(p, a6, q));
    ASSERT_EQ(vnpix::Over565(s, q), pixref::Over565(s, q));
  }
  // Over of alpha 128 onto opaque white.
  EXPECT_EQ(vnpix::Over(0x80404040u, 0xFFFFFFFFu), 0xFFBFBFBFu);
}
