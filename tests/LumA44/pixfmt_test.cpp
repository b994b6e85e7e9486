// The LumA44 driver's variant, colour packing, information bytes and native
// surfaces, with the values its format fixes.
#include <gtest/gtest.h>

#include <cstring>

#include "LumA44/lumref.h"
#include "RGB565/pixref.h"
#include "support/vnvideo_double.h"
#include "vnpixdrv.h"
#include "vnrte.h"

using pixref::Mem;
using pixref::Row;

// Pixels keep alpha in the high nibble and luminance in the low one, so packing results are read
// as two hex digits.
TEST(LumA44Format, VariantPackingAndInformation) {
  EXPECT_EQ(VnPixelDriverVariant, 6u);
  // Premultiplied, red in the lowest byte, as in the other drivers.
  EXPECT_EQ(VnPackColor(255, 128, 0, 128), 0x80004080u);
  // Premultiplied white at alpha 128 is 128 per channel (255 x 129 >> 8); luminance (77 + 151 +
  // 28) x 128 >> 12 = 8, alpha 0x80 & 0xF0, giving 0x88.
  EXPECT_EQ(VnPackClutEntry(255, 255, 255, 128), 0x88u);
  EXPECT_EQ(VnPackClutEntry(255, 255, 255, 255), 0xFFu);
  EXPECT_EQ(VnPackClutEntry(0, 0, 0, 255), 0xF0u);
  for (uint32_t a = 0; a < 256; a++)
    for (uint32_t c : {0u, 1u, 77u, 128u, 200u, 255u}) {
      // The reference gets the premultiplied channel, so the packer must scale by (a + 1) >> 8
      // before taking luminance; for example c = 200 at a = 255 stays 200.
      uint32_t r = c * (a + 1) >> 8;
      ASSERT_EQ(VnPackClutEntry(c, c, c, a), lumref::Pixel(r, r, r, a)) << a << " " << c;
      ASSERT_LE(VnPackClutEntry(c, c, c, a) & 15, 15u);
    }

  uint8_t info[48];
  memset(info, 0, sizeof info);
  VnGetColorFormatSpecificInfo(reinterpret_cast<VnGraphicsEngineInfo*>(info));
  // The block was zeroed first, so every byte the call leaves alone reads 0; only bytes 40 and 47
  // are set.
  for (int i = 0; i < 48; i++) EXPECT_EQ(info[i], i == 40 ? 4 : i == 47 ? 1 : 0) << i;
}

TEST(LumA44Format, ColourRecordsBecomePixels) {
  // White and black at alpha 255, and alpha 15 or less gives alpha nibble 0.
  uint8_t d[4] = {};
  VnSurfaceMemory m = Mem(d, 1);
  // Alpha 15 has no bits in 0xF0, so the faint record's alpha nibble is 0.
  VnGradientRow white = Row(255, 255, 255, 255), black = Row(0, 0, 0, 255), faint = Row(15, 15, 15, 15);
  VnFillRowSolid(&m, 1, &white);
  EXPECT_EQ(d[0], 0xFF);
  VnFillRowSolid(&m, 1, &black);
  EXPECT_EQ(d[0], 0xF0);
  VnFillRowSolid(&m, 1, &faint);
  EXPECT_EQ(d[0] >> 4, 0);
  // Bits above a channel's 8-bit part do not spill into the alpha nibble.
  VnGradientRow high = Row(0, 0, 0, 0);
  // The 12.20 value shifted right by 20 is 0x7FF; only its low byte, 255, counts, giving luminance
  // 77 x 255 >> 12 = 4 and alpha 0.
  high.Channel[0].Value = static_cast<int32_t>(0x7FF00000u);
  VnFillRowSolid(&m, 1, &high);
  EXPECT_EQ(d[0], (77u * 255) >> 12);
}

TEST(LumA44Format, Over4OfTheStatedPixels) {
  // 0x88 onto 0xFF: 8 + (8 x 15 >> 4) = 15 in both nibbles.
  uint8_t src[1] = {0x88}, dst[1] = {0xFF};
  VnSurfaceMemory s = Mem(src, 1), d = Mem(dst, 1);
  // The record is all zeros, so only the source pixel's own alpha decides the blend.
  VnGradientRow none = Row(0, 0, 0, 0);
  VnCopyNativeRowBlend(&d, &s, 1, &none);
  EXPECT_EQ(dst[0], 0xFF);
  EXPECT_EQ(lumref::Over4(0x88, 0xFF), 0xFFu);
}

TEST(LumA44Surfaces, SizesStatisticsAndLocks) {
  // The per-pixel cost is one byte, so a 10 x 10 surface adds exactly 100 bytes over the header.
  EXPECT_EQ(VnGetNativeSurfaceMemSize(10, 10) - VnGetNativeSurfaceMemSize(0, 0), 100);
  if (sizeof(void*) == 4) EXPECT_EQ(VnGetNativeSurfaceMemSize(0, 0), 24);

  int32_t base = VnResourcesMemory;
  void* s = VnCreateNativeSurface(10, 10);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, VnGetNativeSurfaceMemSize(10, 10));
  VnSurfaceMemory m{};
  // Locking at (3, 2) with a row pitch of 10 puts Pixel1 2 x 10 + 3 = 23 bytes past the origin.
  ASSERT_EQ(VnGetNativeSurfaceMemory(s, 3, 2, 0, 1, &m), 1);
  EXPECT_EQ(m.Pitch1X, 1);
  EXPECT_EQ(m.Pitch1Y, 10);
  VnSurfaceMemory origin{};
  VnGetNativeSurfaceMemory(s, 0, 0, 0, 1, &origin);
  EXPECT_EQ(static_cast<uint8_t*>(m.Pixel1) - static_cast<uint8_t*>(origin.Pixel1), 23);
  EXPECT_EQ(m.Pixel2, nullptr);
  EXPECT_EQ(m.Clut, nullptr);
  // The pixels are the block's own: writable over the whole surface.
  memset(origin.Pixel1, 0xAB, 100);
  VnDestroyNativeSurface(s);
  EXPECT_EQ(VnResourcesMemory, base);

  uint8_t pixels[5 * 4];
  VnSurfaceMemory constant = Mem(pixels, 1, 5);
  // A constant surface borrows the caller's pixels, so only its header counts in the statistics.
  void* c = VnCreateConstNativeSurface(5, 4, &constant);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, VnGetNativeSurfaceMemSize(0, 0));
  // A lock with last argument 1 is refused on a constant surface; with 0 it succeeds, at 2 x 5 + 1
  // = 11.
  EXPECT_EQ(VnGetNativeSurfaceMemory(c, 0, 0, 0, 1, &m), 0);
  ASSERT_EQ(VnGetNativeSurfaceMemory(c, 1, 2, 0, 0, &m), 1);
  EXPECT_EQ(m.Pixel1, pixels + 11);
  VnDestroyNativeSurface(c);
  EXPECT_EQ(VnResourcesMemory, base);

  // Unusable descriptions: x pitch other than 1, pitch below the width.
  VnSurfaceMemory wide = Mem(pixels, 2, 10), narrow = Mem(pixels, 1, 4);
  EXPECT_EQ(VnCreateConstNativeSurface(5, 4, &wide), nullptr);
  EXPECT_EQ(VnCreateConstNativeSurface(5, 4, &narrow), nullptr);
  EXPECT_EQ(VnCreateConstNativeSurface(5, 4, nullptr), nullptr);
  // A failing allocation must return null without changing the statistics.
  vntest::gVideoFails = true;
  EXPECT_EQ(VnCreateNativeSurface(2, 2), nullptr);
  vntest::gVideoFails = false;
  EXPECT_EQ(VnResourcesMemory, base);
  VnDestroyNativeSurface(nullptr);
  EXPECT_EQ(VnResourcesMemory, base);
  EXPECT_EQ(vntest::gVideoBlocks, 0);
}

// Every RGB565 entry exists but returns null or 0 and allocates nothing.
TEST(LumA44Surfaces, NoRGB565SurfacesInThisBuild) {
  uint16_t pixels[4];
  VnSurfaceMemory m = Mem(pixels, 2, 4);
  EXPECT_EQ(VnCreateRGB565Surface(2, 2), nullptr);
  EXPECT_EQ(VnCreateConstRGB565Surface(2, 2, &m), nullptr);
  EXPECT_EQ(VnGetRGB565SurfaceMemSize(2, 2), 0);
  EXPECT_EQ(VnGetRGB565SurfaceMemory(nullptr, 0, 0, 0, 0, &m), 0);
  VnDestroyRGB565Surface(nullptr);
  EXPECT_EQ(vntest::gVideoBlocks, 0);
}
