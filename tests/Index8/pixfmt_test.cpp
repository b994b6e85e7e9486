// The Index8 driver's variant, packing, blend arithmetic and surfaces, and
// the palette and colour-index table that the build supplies.
#include <gtest/gtest.h>

#include <cstring>

#include "Index8/idxref.h"
#include "RGB565/pixref.h"
#include "support/vnvideo_double.h"
#include "vnidxops.h"
#include "vnpixdrv.h"
#include "vnrte.h"

using pixref::Mem;

TEST(Index8Format, VariantAndPacking) {
  EXPECT_EQ(VnPixelDriverVariant, 0x0Bu);
  EXPECT_EQ(VnPackColor(1, 2, 3, 4), 0x04030201u);
  EXPECT_EQ(VnPackColor(255, 128, 0, 128), 0x800080FFu);
  EXPECT_EQ(idxref::Key(idxref::Make(0x12, 0x34, 0x56, 0xC0)), 0x3153u);
  EXPECT_EQ(VnPackClutEntry(0x12, 0x34, 0x56, 0xC0), VnColorIndexTable[0x3153]);
  for (uint32_t key = 0; key < 16384; key += 97) {
    uint32_t r = (key >> 8 & 15) << 4 | 3, b = (key >> 4 & 15) << 4 | 9, g = (key & 15) << 4, a = (key >> 12) << 6 | 17;
    ASSERT_EQ(VnPackClutEntry(r, g, b, a), VnColorIndexTable[key]) << key;
  }
}

TEST(Index8Format, InvAlphaIsTheCeilingOfTheQuotient) {
  EXPECT_EQ(vnidx::InvAlpha[0], 0);
  EXPECT_EQ(vnidx::InvAlpha[1], 65280);
  EXPECT_EQ(vnidx::InvAlpha[2], 32640);
  EXPECT_EQ(vnidx::InvAlpha[3], 21760);
  EXPECT_EQ(vnidx::InvAlpha[255], 256);
  for (uint32_t a = 1; a < 256; a++) {
    uint32_t v = vnidx::InvAlpha[a];
    ASSERT_GE(v * a, 65280u) << a;
    ASSERT_LT((v - 1) * a, 65280u) << a;
  }
}

TEST(Index8Format, MixNeverExceeds255AndMatchesTheReference) {
  // Every source weight and destination alpha, at the channel extremes and
  // a few colours between: no channel of the result passes 255 (the packed
  // word would otherwise lose it) and the result is the reference's.
  const uint32_t kChannels[] = {0, 1, 128, 254, 255};
  for (uint32_t sw = 0; sw <= 256; sw++)
    for (uint32_t ad = 0; ad < 256; ad++)
      for (uint32_t sc : kChannels)
        for (uint32_t dc : kChannels) {
          uint32_t s = idxref::Make(sc, sc, 255 - sc, 200), d = idxref::Make(dc, 255 - dc, dc, ad);
          uint32_t largest = 0;
          uint32_t expect = idxref::MixSw(s, d, sw, &largest);
          ASSERT_LE(largest, 255u) << sw << " " << ad << " " << sc << " " << dc;
          ASSERT_EQ(vnidx::MixWeighted(s, d, sw), expect) << sw << " " << ad;
        }
}

TEST(Index8Palette, EntryZeroIsTransparentBlackAndTheTableIsConsistent) {
  EXPECT_EQ(VnGlobalClut[0], 0u);
  EXPECT_EQ(VnColorIndexTable[0], 0);
  // Every key of alpha class 0 is transparent; every opaque key finds an
  // opaque entry, and the exact colours of the palette find themselves.
  for (uint32_t key = 0; key < 16384; key++) {
    uint32_t entry = VnGlobalClut[VnColorIndexTable[key]];
    uint32_t cls = key >> 12;
    uint32_t a = entry >> 24;
    ASSERT_EQ(a, cls == 0 ? 0u : cls == 1 ? 96u : cls == 2 ? 160u : 255u) << key;
  }
  for (int i = 1; i < 256; i++) {
    uint32_t c = VnGlobalClut[i];
    bool exact = (c >> 24) == 255 && (c & 0xFF) % 17 == 0 && (c >> 8 & 0xFF) % 17 == 0 && (c >> 16 & 0xFF) % 17 == 0;
    if (exact) EXPECT_EQ(VnGlobalClut[idxref::Index(c)], c) << i;
  }
  // Pure greys of 4-bit channels are exact.
  for (uint32_t v = 0; v < 256; v += 17) EXPECT_EQ(VnGlobalClut[idxref::Index(idxref::Make(v, v, v, 255))], idxref::Make(v, v, v, 255));
}

TEST(Index8Surfaces, OneBytePerPixelAndNoRGB565Surfaces) {
  if (sizeof(void*) == 4) EXPECT_EQ(VnGetNativeSurfaceMemSize(0, 0), 24);
  int32_t base = VnResourcesMemory;
  void* s = VnCreateNativeSurface(7, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, VnGetNativeSurfaceMemSize(0, 0) + 21);
  VnSurfaceMemory m{};
  ASSERT_EQ(VnGetNativeSurfaceMemory(s, 0, 0, 0, 1, &m), 1);
  EXPECT_EQ(m.Pitch1X, 1);
  EXPECT_EQ(m.Pitch1Y, 7);
  memset(m.Pixel1, 0, 21);
  VnDestroyNativeSurface(s);
  EXPECT_EQ(VnResourcesMemory, base);
  uint16_t pixels[4];
  VnSurfaceMemory p = Mem(pixels, 2, 4);
  EXPECT_EQ(VnCreateRGB565Surface(2, 2), nullptr);
  EXPECT_EQ(VnCreateConstRGB565Surface(2, 2, &p), nullptr);
  EXPECT_EQ(VnGetRGB565SurfaceMemSize(2, 2), 0);
  EXPECT_EQ(VnGetRGB565SurfaceMemory(nullptr, 0, 0, 0, 0, &p), 0);
  VnDestroyRGB565Surface(nullptr);
  EXPECT_EQ(vntest::gVideoBlocks, 0);
}
