// Bitmaps loaded from damaged resources: fields that no converter writes
// stay inside the frame and never overflow, while every valid resource
// loads as before.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "support/lzw_stream_writer.h"
#include "support/vngfx_core_fixture.h"
#include "vngfx.h"
#include "vnresfmt.h"

namespace {

using vngfxtest::GfxCore;

class DamagedBitmaps : public GfxCore {
 protected:
  void TearDown() override {
    VnReleaseDecompressBuffers();
    GfxCore::TearDown();
  }
};

// The opaque area of a frame becomes its opaque rectangle cut at the
// frame's edges: a valid area as it is, a damaged one (even one whose far
// edge does not fit 32 bits) within the frame.
TEST_F(DamagedBitmaps, OpaqueAreasStayInsideTheFrame) {
  constexpr int32_t kWidth = 4, kHeight = 3;
  const std::vector<uint32_t> stream =
      lzwtest::LiteralStream(std::vector<uint8_t>(kWidth * kHeight * 4, 0xFF));
  const uint16_t mapping[] = {VN_BITMAP_MAPPING_END};
  struct Case {
    int32_t X, Y, Width, Height;
    VnRect Expected;
  } cases[] = {
      {1, 1, 2, 1, {1, 1, 3, 2}},                              // valid: unchanged
      {0, 0, kWidth, kHeight, {0, 0, kWidth, kHeight}},        // the whole frame
      {0, 0, 0, 0, {0, 0, 0, 0}},                              // none
      {-1895563264, -1465348209, -538976289, -1600085856, {0, 0, 0, 0}},  // sums beyond 32 bits
      {2, 1, INT32_MAX, INT32_MAX, {2, 1, kWidth, kHeight}},
      {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, {kWidth, 0, kWidth, 0}},  // far edges -1 and beyond
      {1, 2, -5, -1, {1, 2, 1, 2}},                            // negative sizes: empty
      {-3, -3, 5, 4, {0, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    VnBitmapFrameEntry frame{c.X, c.Y, c.Width, c.Height, 0, (uint32_t)(stream.size() * 4)};
    VnBitmapResource resource{};
    resource.Magic = VN_BITMAP_MAGIC;
    resource.Format = VnColorFormatRGBA8888;
    resource.FrameWidth = kWidth;
    resource.FrameHeight = kHeight;
    resource.NoOfFrames = 1;
    resource.MappingTable = mapping;
    resource.FrameTable = &frame;
    resource.PixelData = stream.data();
    resource.Compressed = 1;
    resource.Name = "Test::Damaged";
    VnBitmap* bitmap = VnLoadBitmap(&resource);
    ASSERT_NE(bitmap, nullptr) << c.X;
    const VnRect r = bitmap->Frames[0].OpaqueRect;
    EXPECT_EQ(r.X1, c.Expected.X1) << c.X << " " << c.Width;
    EXPECT_EQ(r.Y1, c.Expected.Y1) << c.Y << " " << c.Height;
    EXPECT_EQ(r.X2, c.Expected.X2) << c.X << " " << c.Width;
    EXPECT_EQ(r.Y2, c.Expected.Y2) << c.Y << " " << c.Height;
    VnFreeBitmap(bitmap);
    VnCleanSurfaceCache(&resource);
  }
  EXPECT_EQ(vntest::Console(), "");
}

}  // namespace
