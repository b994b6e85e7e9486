// Video memory, the engine's Index8 and Alpha8 surfaces and the driver's
// native, screen and RGB565 surfaces.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/vntest.h"
#include "vnemul.h"
#include "vnpixdrv.h"
#include "vnsurface8.h"
#include "vnvideo.h"

class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
  }
};

TEST_F(Surfaces, RecordFiguresOfTheBoard) {
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnSurfaceMemory), 28u);
  EXPECT_EQ(sizeof(VnNativeSurface), 24u);
  EXPECT_EQ(sizeof(VnScreenSurface), 20u);
  EXPECT_EQ(sizeof(VnRGB565Surface), 20u);
  EXPECT_EQ(sizeof(VnIndex8Surface), 24u);
  EXPECT_EQ(sizeof(VnAlpha8Surface), 20u);
  // 1148 is the 10 x 10 one-byte pixels (100), plus the 24-byte header, plus a 1024-byte colour
  // table of 256 four-byte entries.
  EXPECT_EQ(VnGetIndex8SurfaceMemSize(10, 10), 1148);
  // 120 is the 100 pixels plus the 20-byte header, with no colour table.
  EXPECT_EQ(VnGetAlpha8SurfaceMemSize(10, 10), 120);
  EXPECT_EQ(VnGetNativeSurfaceMemSize(0, 0), 24);
  EXPECT_EQ(VnGetRGB565SurfaceMemSize(0, 0), 20);
#endif
  // Clut follows two pointers and four 32-bit fields; on 32 bits that puts it at 24 of the
  // record's 28 bytes.
  EXPECT_EQ(offsetof(VnSurfaceMemory, Clut), 2 * sizeof(void*) + 4 * sizeof(int32_t));
  EXPECT_EQ(VnGetIndex8SurfaceMemSize(10, 10), 100 + static_cast<int32_t>(sizeof(VnIndex8Surface)) + 1024);
  EXPECT_EQ(VnGetAlpha8SurfaceMemSize(10, 10), 100 + static_cast<int32_t>(sizeof(VnAlpha8Surface)));
  // Native pixels take 4 bytes each: 3 x 5 x 4 = 60.
  EXPECT_EQ(VnGetNativeSurfaceMemSize(3, 5), 60 + static_cast<int32_t>(sizeof(VnNativeSurface)));
  // RGB565 pixels take 2 bytes each: 3 x 5 x 2 = 30.
  EXPECT_EQ(VnGetRGB565SurfaceMemSize(3, 5), 30 + static_cast<int32_t>(sizeof(VnRGB565Surface)));
  // The screen size counts only its 2-byte pixels and no header, yet creating a screen surface
  // below still charges its header.
  EXPECT_EQ(VnGetScreenSurfaceMemSize(0, 0), 0);
  EXPECT_EQ(VnGetScreenSurfaceMemSize(3, 5), 30);
}

TEST_F(Surfaces, VideoMemoryOfZeroBytesReportsNothing) {
  // A zero-byte request and freeing its result must not print an ERROR line.
  void* p = VnAllocVideo(0);
  VnFreeVideo(p);
  EXPECT_EQ(vntest::TakeConsole().find("ERROR"), std::string::npos);
  // 64 << 20 bytes is expected to fail, returning null and printing code 41 on the console.
  EXPECT_EQ(VnAllocVideo(64 << 20), nullptr);
  EXPECT_NE(vntest::TakeConsole().find("code: 41"), std::string::npos);
}

TEST_F(Surfaces, Index8AndAlpha8CountTheirSizeAndGiveItBack) {
  int32_t base = VnResourcesMemory;
  VnIndex8Surface* i8 = VnCreateIndex8Surface(10, 10);
  ASSERT_NE(i8, nullptr);
  // Creation charges exactly the figure the size function reports.
  EXPECT_EQ(VnResourcesMemory - base, VnGetIndex8SurfaceMemSize(10, 10));
  EXPECT_GE(VnResourcesMemoryPeak, VnResourcesMemory);
  VnAlpha8Surface* a8 = VnCreateAlpha8Surface(10, 10);
  ASSERT_NE(a8, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, VnGetIndex8SurfaceMemSize(10, 10) + VnGetAlpha8SurfaceMemSize(10, 10));

  VnSurfaceMemory m;
  // Pixel1 points at x + y x width = 3 + 2 x 10 = 23; the fourth argument offsets Clut by 5; the
  // last argument asks for write access.
  EXPECT_EQ(VnGetIndex8SurfaceMemory(i8, 3, 2, 5, 1, &m), 1);
  EXPECT_EQ(m.Pixel1, i8->Pixel + 3 + 2 * 10);
  EXPECT_EQ(m.Pitch1X, 1);
  EXPECT_EQ(m.Pitch1Y, 10);
  EXPECT_EQ(m.Pixel2, nullptr);
  EXPECT_EQ(m.Clut, i8->Clut + 5);
  EXPECT_EQ(VnGetAlpha8SurfaceMemory(a8, 1, 1, 0, 1, &m), 1);
  // 1 + 1 x 10 = 11; an Alpha8 surface has no colour table.
  EXPECT_EQ(m.Pixel1, a8->Pixel + 11);
  EXPECT_EQ(m.Clut, nullptr);
  // The pixels and the colour table lie inside the block.
  i8->Clut[255] = 1;
  // Index 99 is the last pixel of a 10 x 10 surface.
  i8->Pixel[99] = 2;
  a8->Pixel[99] = 3;

  VnDestroyIndex8Surface(i8);
  VnDestroyAlpha8Surface(a8);
  // Destroying null must leave the counter alone.
  VnDestroyIndex8Surface(nullptr);
  VnDestroyAlpha8Surface(nullptr);
  // Each destroy gives back exactly what its creation charged.
  EXPECT_EQ(VnResourcesMemory, base);
}

TEST_F(Surfaces, ConstIndex8AndAlpha8WrapMemoryAndRefuseWrites) {
  int32_t base = VnResourcesMemory;
  // Rows are 12 bytes apart for a 10-pixel width, 4 rows deep.
  std::vector<uint8_t> pixels(12 * 4);
  std::vector<uint32_t> clut(256);
  VnSurfaceMemory mem{};
  mem.Pixel1 = pixels.data();
  mem.Pitch1X = 1;
  mem.Pitch1Y = 12;
  mem.Clut = clut.data();
  VnIndex8Surface* i8 = VnCreateConstIndex8Surface(10, 4, &mem);
  ASSERT_NE(i8, nullptr);
  // A const surface wraps the caller's memory, so only its header is charged.
  EXPECT_EQ(VnResourcesMemory - base, static_cast<int32_t>(sizeof(VnIndex8Surface)));
  VnSurfaceMemory m{};
  // Write access (last argument 1) is refused; read access uses the caller's pitch, so row 1
  // starts 12 bytes in.
  EXPECT_EQ(VnGetIndex8SurfaceMemory(i8, 0, 1, 0, 1, &m), 0);
  EXPECT_EQ(VnGetIndex8SurfaceMemory(i8, 0, 1, 0, 0, &m), 1);
  EXPECT_EQ(m.Pixel1, pixels.data() + 12);
  EXPECT_EQ(m.Pitch1Y, 12);
  VnDestroyIndex8Surface(i8);
  EXPECT_EQ(VnResourcesMemory, base);

  mem.Clut = nullptr;
  EXPECT_EQ(VnCreateConstIndex8Surface(10, 4, &mem), nullptr);  // no colour table
  // Alpha8 needs no colour table, and a width equal to the 12-byte pitch is accepted.
  VnAlpha8Surface* a8 = VnCreateConstAlpha8Surface(12, 4, &mem);
  ASSERT_NE(a8, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, static_cast<int32_t>(sizeof(VnAlpha8Surface)));
  EXPECT_EQ(VnGetAlpha8SurfaceMemory(a8, 0, 0, 0, 1, &m), 0);
  VnDestroyAlpha8Surface(a8);
  EXPECT_EQ(VnResourcesMemory, base);
  EXPECT_EQ(VnCreateConstAlpha8Surface(13, 4, &mem), nullptr);  // pitch below width
  mem.Pitch1X = 2;
  // Pixels two bytes apart are refused for one-byte formats.
  EXPECT_EQ(VnCreateConstAlpha8Surface(6, 4, &mem), nullptr);
  EXPECT_EQ(VnCreateConstAlpha8Surface(6, 4, nullptr), nullptr);
  // None of the refusals print an ERROR line.
  EXPECT_EQ(vntest::TakeConsole().find("ERROR"), std::string::npos);
}

TEST_F(Surfaces, DriverSurfacesCountAndDescribeTheirPixels) {
  int32_t base = VnResourcesMemory;
  void* native = VnCreateNativeSurface(10, 10);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, VnGetNativeSurfaceMemSize(10, 10));
  VnSurfaceMemory m;
  // Native steps are 4 bytes across and 10 x 4 = 40 down.
  EXPECT_EQ(VnGetNativeSurfaceMemory(native, 2, 3, 0, 1, &m), 1);
  VnNativeSurface* ns = static_cast<VnNativeSurface*>(native);
  EXPECT_EQ(m.Pixel1, ns->Pixel + 2 + 3 * 10);
  EXPECT_EQ(m.Pitch1X, 4);
  EXPECT_EQ(m.Pitch1Y, 40);
  ns->Pixel[99] = 1;
  VnDestroyNativeSurface(native);
  EXPECT_EQ(VnResourcesMemory, base);

  void* screen = VnCreateScreenSurface(7, 3);
  ASSERT_NE(screen, nullptr);
  // 7 x 3 pixels of 2 bytes is 42, plus the header.
  EXPECT_EQ(VnResourcesMemory - base, 42 + static_cast<int32_t>(sizeof(VnScreenSurface)));
  EXPECT_EQ(VnGetScreenSurfaceMemory(screen, 1, 1, 0, 1, &m), 1);
  // 2-byte pixels: 7 x 2 = 14 bytes per row.
  EXPECT_EQ(m.Pitch1X, 2);
  EXPECT_EQ(m.Pitch1Y, 14);
  VnDestroyScreenSurface(screen);
  EXPECT_EQ(VnResourcesMemory, base);

  void* rgb = VnCreateRGB565Surface(5, 5);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, VnGetRGB565SurfaceMemSize(5, 5));
  VnDestroyRGB565Surface(rgb);
  EXPECT_EQ(VnResourcesMemory, base);

  // Unaccounted surfaces leave the statistics alone when destroyed.
  void* n2 = VnCreateNativeSurface(4, 4);
  // With Unaccounted set after creation, destroy skips the refund, so the creation charge stays in
  // the counter.
  static_cast<VnNativeSurface*>(n2)->Unaccounted = 1;
  int32_t counted = VnResourcesMemory;
  VnDestroyNativeSurface(n2);
  EXPECT_EQ(VnResourcesMemory, counted);
  void* s2 = VnCreateScreenSurface(4, 4);
  static_cast<VnScreenSurface*>(s2)->Unaccounted = 1;
  counted = VnResourcesMemory;
  VnDestroyScreenSurface(s2);
  EXPECT_EQ(VnResourcesMemory, counted);
  // Takes back the two charges the unaccounted destroys left behind.
  VnResourcesMemory = base;
  VnDestroyNativeSurface(nullptr);
  VnDestroyScreenSurface(nullptr);
  VnDestroyRGB565Surface(nullptr);
  EXPECT_EQ(VnResourcesMemory, base);
}

TEST_F(Surfaces, ConstDriverSurfaces) {
  int32_t base = VnResourcesMemory;
  std::vector<uint16_t> pixels(20 * 4);
  VnSurfaceMemory mem{};
  mem.Pixel1 = pixels.data();
  mem.Pitch1X = 2;
  // 19 bytes is less than 10 pixels x 2 bytes, so creation is refused.
  mem.Pitch1Y = 2 * 10 - 1;
  EXPECT_EQ(VnCreateConstRGB565Surface(10, 4, &mem), nullptr);
  mem.Pitch1Y = 2 * 10;
  void* rgb = VnCreateConstRGB565Surface(10, 4, &mem);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, static_cast<int32_t>(sizeof(VnRGB565Surface)));
  VnSurfaceMemory m{};
  // A write request on a const surface fails and leaves Pixel1 null.
  EXPECT_EQ(VnGetRGB565SurfaceMemory(rgb, 0, 0, 0, 1, &m), 0);
  EXPECT_EQ(m.Pixel1, nullptr);
  EXPECT_EQ(VnGetRGB565SurfaceMemory(rgb, 1, 2, 0, 0, &m), 1);
  // pixels holds uint16_t, so the offset 1 + 2 x 10 is in pixels, not bytes.
  EXPECT_EQ(m.Pixel1, pixels.data() + 1 + 2 * 10);
  VnDestroyRGB565Surface(rgb);
  EXPECT_EQ(VnResourcesMemory, base);

  std::vector<uint32_t> words(10 * 4);
  VnSurfaceMemory wm{};
  wm.Pixel1 = words.data();
  wm.Pitch1X = 4;
  // A 48-byte pitch exceeds 10 x 4 = 40 and is kept as the surface's Pitch.
  wm.Pitch1Y = 48;
  void* native = VnCreateConstNativeSurface(10, 4, &wm);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(VnResourcesMemory - base, static_cast<int32_t>(sizeof(VnNativeSurface)));
  EXPECT_EQ(static_cast<VnNativeSurface*>(native)->Pitch, 48);
  EXPECT_EQ(VnGetNativeSurfaceMemory(native, 0, 0, 0, 1, &m), 0);
  EXPECT_EQ(VnGetNativeSurfaceMemory(native, 0, 1, 0, 0, &m), 1);
  EXPECT_EQ(m.Pitch1Y, 48);
  VnDestroyNativeSurface(native);
  EXPECT_EQ(VnResourcesMemory, base);
  // Native pixels must be 4 bytes apart, so a step of 2 is refused.
  wm.Pitch1X = 2;
  EXPECT_EQ(VnCreateConstNativeSurface(10, 4, &wm), nullptr);
  EXPECT_EQ(VnCreateConstNativeSurface(10, 4, nullptr), nullptr);
}

