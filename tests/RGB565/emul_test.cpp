// Gradients and the line, fill and copy emulation loops.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pixref.h"
#include "vnemul.h"
#include "vnemul_internal.h"

using namespace pixref;

namespace {

// Records every set-pixel call.
std::vector<std::pair<int, int>> gPixels;
std::vector<uint32_t> gPixelColours;
void RecordPixel(const VnSurfaceMemory*, int32_t aX, int32_t aY, const VnGradientRow* aRow) {
  gPixels.push_back({aX, aY});
  uint32_t v[4];
  ValuesAt(*aRow, 0, v);
  gPixelColours.push_back(ColNative(v));
}

}  // namespace

TEST(Gradient, UniformColourHasBothFlagsClear) {
  VnGradient g;
  uint32_t c = Packed(10, 20, 30, 40);
  VnInitColorGradient(100, 50, c, c, c, c, &g);
  EXPECT_EQ(g.IsHorizontal, 0);
  EXPECT_EQ(g.IsVertical, 0);
  for (int y = -5; y < 60; y += 7)
    for (int x = -5; x < 110; x += 9) EXPECT_EQ(VnGetColorFromGradient(&g, x, y), c);
  Image img(7, 3, 0x12345678u);
  VnEmulateFill(&img.mem, 0, 0, 7, 3, &g, 3, 2, VnFillRowGradient);
  for (uint32_t v : img.px) EXPECT_EQ(v, Make(40, 10, 20, 30));
}

TEST(Gradient, CornersAndSteps) {
  VnGradient g;
  uint32_t tl = Packed(0, 0, 0, 255), tr = Packed(255, 0, 0, 255), br = Packed(255, 255, 0, 255),
           bl = Packed(0, 255, 255, 255);
  VnInitColorGradient(16, 8, tl, tr, br, bl, &g);
  EXPECT_EQ(g.IsHorizontal, 1);
  EXPECT_EQ(g.IsVertical, 1);
  EXPECT_EQ(g.HorzFactor, 0x100000 / 16);
  EXPECT_EQ(g.VertFactor, 0x100000 / 8);
  EXPECT_EQ(g.Channel[0].Left, 0);
  EXPECT_EQ(g.Channel[0].Right, 255 << 20);
  EXPECT_EQ(g.Channel[1].LeftStep, 255 * (0x100000 / 8));
  EXPECT_EQ(g.Channel[2].RightStep, 0);
  EXPECT_EQ(VnGetColorFromGradient(&g, 0, 0), tl);
  EXPECT_EQ(VnGetColorFromGradient(&g, 16, 0), tr);
  EXPECT_EQ(VnGetColorFromGradient(&g, 16, 8), br);
  EXPECT_EQ(VnGetColorFromGradient(&g, 0, 8), bl);
  // Outside the area x and y are clamped.
  EXPECT_EQ(VnGetColorFromGradient(&g, -4, -4), tl);
  EXPECT_EQ(VnGetColorFromGradient(&g, 99, 99), br);
  EXPECT_EQ(VnGetOpacityFromGradient(&g, 5, 5), 0xFF000000u);
  // Half way along the top edge: the red channel is 127 (0x100000/16 x 8 x 255).
  EXPECT_EQ(VnGetColorFromGradient(&g, 8, 0) & 0xFF, (8u * (0x100000 / 16) * 255) >> 20);
}

TEST(Gradient, VerticalOnlyGradientIsConstantAlongRows) {
  VnGradient g;
  uint32_t red = Packed(255, 0, 0, 255), blue = Packed(0, 0, 255, 255);
  VnInitColorGradient(10, 4, red, red, blue, blue, &g);
  EXPECT_EQ(g.IsHorizontal, 0);
  EXPECT_EQ(g.IsVertical, 1);
  Image img(10, 4);
  VnEmulateFill(&img.mem, 0, 0, 10, 4, &g, 0, 0, VnFillRowSolid);
  for (int y = 0; y < 4; y++) {
    uint32_t first = img.at(0, y);
    for (int x = 1; x < 10; x++) EXPECT_EQ(img.at(x, y), first);
    uint32_t r = (255u << 20) + static_cast<uint32_t>(y) * static_cast<uint32_t>(g.Channel[0].LeftStep);
    EXPECT_EQ((first >> 16) & 0xFF, (r >> 20) & 0xFF) << y;
  }
  EXPECT_EQ(img.at(0, 0), 0xFFFF0000u);
}

TEST(Gradient, FillTakesTheAreaWorkerOnlyWhereEveryRowHasTheSameRecord) {
  static int sAreaCalls, sRowCalls;
  const VnFillAreaProc area = [](const VnSurfaceMemory*, int32_t, int32_t, const VnGradientRow*) {
    sAreaCalls++;
  };
  const VnFillRowProc rowWorker = [](const VnSurfaceMemory* aDst, int32_t aWidth, const VnGradientRow* aRow) {
    sRowCalls++;
    VnFillRowSolid(aDst, aWidth, aRow);
  };
  const uint32_t red = Packed(255, 0, 0, 255), blue = Packed(0, 0, 255, 255);
  const struct {
    uint32_t Bottom;  // the bottom corners; the top ones are red
    int32_t Width;    // 10: the rows are one run of memory
    int32_t Areas, Rows;
  } cases[] = {{red, 6, 1, 0}, {blue, 6, 0, 4}, {red, 10, 0, 1}};
  for (const auto& c : cases) {
    VnGradient g;
    VnInitColorGradient(10, 4, red, red, c.Bottom, c.Bottom, &g);
    Image img(10, 4);
    sAreaCalls = sRowCalls = 0;
    VnEmulateFill(&img.mem, 0, 0, c.Width, 4, &g, 0, 0, rowWorker, area);
    EXPECT_EQ(sAreaCalls, c.Areas) << c.Width;
    EXPECT_EQ(sRowCalls, c.Rows) << c.Width;
  }
}

TEST(Gradient, RowRecordsOfFillMatchTheGradientAtEveryPixel) {
  VnGradient g;
  VnInitColorGradient(40, 30, Packed(10, 200, 30, 255), Packed(250, 20, 130, 128),
                      Packed(0, 90, 255, 0), Packed(77, 66, 55, 200), &g);
  Image img(20, 12);
  // A part of the gradient rectangle starting at (5, 7) of it.
  VnEmulateFill(&img.mem, 0, 0, 20, 12, &g, 5, 7, VnFillRowGradient);
  for (int y = 0; y < 12; y++) {
    uint32_t left = 0;
    for (int x = 0; x < 20; x++) {
      // Per row: value = left & 0x0FF00000 + (x + 5) * step (32-bit).
      uint32_t expect = 0;
      for (int c = 0; c < 4; c++) {
        uint32_t l = static_cast<uint32_t>(g.Channel[c].Left) +
                     static_cast<uint32_t>(y + 7) * static_cast<uint32_t>(g.Channel[c].LeftStep);
        uint32_t r = static_cast<uint32_t>(g.Channel[c].Right) +
                     static_cast<uint32_t>(y + 7) * static_cast<uint32_t>(g.Channel[c].RightStep);
        uint32_t step = static_cast<uint32_t>(g.HorzFactor) *
                        static_cast<uint32_t>((static_cast<int32_t>(r) >> 20) - (static_cast<int32_t>(l) >> 20));
        uint32_t v = (l & 0x0FF00000u) + static_cast<uint32_t>(x + 5) * step;
        expect |= ((v >> 20) & 0xFF) << (8 * c);
      }
      EXPECT_EQ(img.at(x, y), Make(expect >> 24, expect, expect >> 8, expect >> 16)) << x << "," << y;
      (void)left;
    }
  }
}

TEST(Gradient, OpacityAndSingleColour) {
  VnGradient g;
  VnInitOpacityGradient(4, 4, Packed(1, 2, 3, 10), Packed(1, 2, 3, 20), Packed(1, 2, 3, 30),
                        Packed(1, 2, 3, 40), &g);
  for (int c = 0; c < 3; c++) {
    EXPECT_EQ(g.Channel[c].Left, 0);
    EXPECT_EQ(g.Channel[c].LeftStep, 0);
    EXPECT_EQ(g.Channel[c].Right, 0);
    EXPECT_EQ(g.Channel[c].RightStep, 0);
  }
  EXPECT_EQ(VnGetOpacityFromGradient(&g, 0, 0), 10u << 24);
  EXPECT_EQ(VnGetColorFromGradient(&g, 4, 4), 30u << 24);
  VnInitSingleColorGradient(0x80112233u, &g);
  EXPECT_EQ(g.IsHorizontal | g.IsVertical, 0);
  EXPECT_EQ(VnGetColorFromGradient(&g, 100, -100), 0x80112233u);
}

TEST(EmulateLine, EndPointExcludedAndClipped) {
  VnGradient g;
  VnInitSingleColorGradient(Packed(1, 2, 3, 255), &g);
  Image img(8, 8);
  struct {
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;
  } cases[] = {
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {0, 0, 2, 1, {{0, 0}, {1, 1}}},
      {4, 4, 4, 4, {}},
      {0, 0, 0, -3, {{0, 0}, {0, -1}, {0, -2}}},  // steep, upwards
      {5, 1, 0, 3, {{5, 1}, {4, 1}, {3, 2}, {2, 2}, {1, 3}}},  // shallow, leftwards
      {1, 0, 2, 4, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},  // steep
  };
  for (auto& c : cases) {
    gPixels.clear();
    VnEmulateLine(&img.mem, c.x1, c.y1, c.x2, c.y2, -100, -100, 100, 100, &g, RecordPixel);
    EXPECT_EQ(gPixels, c.pixels) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
  gPixels.clear();
  VnEmulateLine(&img.mem, 0, 0, 6, 0, 2, 0, 4, 1, &g, RecordPixel);
  EXPECT_EQ(gPixels, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}}));
  // Through the real worker.
  VnEmulateLine(&img.mem, 0, 7, 8, 7, 0, 0, 8, 8, &g, VnSetPixelSolid);
  for (int x = 0; x < 8; x++) EXPECT_EQ(img.at(x, 7), 0xFF010203u);
  EXPECT_EQ(img.at(0, 6), 0u);
}

TEST(EmulateLine, LongLinesUseA64BitMinorStep) {
  VnGradient g;
  VnInitSingleColorGradient(Packed(1, 2, 3, 255), &g);
  Image img(1, 1);
  gPixels.clear();
  // 40000 pixels long with a minor distance of 30000: the clip keeps the end.
  VnEmulateLine(&img.mem, 0, 0, 40000, 30000, 39990, 0, 40000, 40000, &g, RecordPixel);
  ASSERT_EQ(gPixels.size(), 10u);
  for (size_t i = 0; i < gPixels.size(); i++) {
    int64_t step = 30000LL * 0x10000 / 40000;
    int64_t x = 39990 + static_cast<int64_t>(i);
    EXPECT_EQ(gPixels[i].first, x);
    EXPECT_EQ(gPixels[i].second, (x * step + 0x8000) >> 16);
  }
}

TEST(EmulateLine, VerticalGradientAdvancesPerPixel) {
  VnGradient g;
  uint32_t a = Packed(0, 0, 0, 255), b = Packed(255, 0, 0, 255);
  VnInitColorGradient(5, 5, a, a, b, b, &g);
  Image img(8, 1);
  gPixelColours.clear();
  VnEmulateLine(&img.mem, 0, 0, 4, 0, 0, 0, 8, 1, &g, RecordPixel);
  ASSERT_EQ(gPixelColours.size(), 4u);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ((gPixelColours[i] >> 16) & 0xFF,
              (static_cast<uint32_t>(i) * static_cast<uint32_t>(g.Channel[0].LeftStep) >> 20) & 0xFF);
}

TEST(EmulateCopy, CopiesTheAreaAndRestoresThePlanes) {
  Image src(10, 10), dst(12, 12, 0xDEADBEEFu);
  for (size_t i = 0; i < src.px.size(); i++) src.px[i] = 0xFF000000u | static_cast<uint32_t>(i);
  VnGradient g;
  VnInitSingleColorGradient(0xFF000000u, &g);
  void* s0 = src.mem.Pixel1;
  void* d0 = dst.mem.Pixel1;
  VnEmulateCopy(&dst.mem, &src.mem, 3, 4, 5, 6, 2, 1, &g, 0, 0, VnCopyNativeRow);
  EXPECT_EQ(src.mem.Pixel1, s0);
  EXPECT_EQ(dst.mem.Pixel1, d0);
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 12; x++) {
      bool inside = x >= 3 && x < 8 && y >= 4 && y < 10;
      EXPECT_EQ(dst.at(x, y), inside ? src.at(x - 3 + 2, y - 4 + 1) : 0xDEADBEEFu);
    }
}


// A picture copied into itself, moved by a few pixels (fewer than a block
// of the word copies), by whole rows (rows that follow each other, once
// handed over as one row) or both: each row reads its source as it was
// before the row is written, the rows from the top, so that a row below
// reads what the rows above it wrote. Rows longer than the part of a row
// put aside at once. Against the rows moved one by one from the top.
TEST(EmulateCopy, ASourceSharingItsDestinationIsReadAsItWasBeforeEachRow) {
  constexpr int kW = 150, kH = 6;
  const int shifts[][2] = {{-1, 0}, {1, 0}, {-3, 0}, {3, 0}, {5, 0}, {-9, 0}, {0, 0},
                           {0, 2}, {0, -2}, {2, 1}, {-2, 1}, {1, -1}};
  VnGradient g;
  VnInitSingleColorGradient(0xFF000000u, &g);
  for (const auto& shift : shifts) {
    const int dx = shift[0], dy = shift[1];
    Image picture(kW, kH);
    for (size_t i = 0; i < picture.px.size(); i++)
      picture.px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    std::vector<uint32_t> expected = picture.px;
    const int x = dx > 0 ? dx : 0, y = dy > 0 ? dy : 0;
    const int w = kW - (dx < 0 ? -dx : dx), h = kH - (dy < 0 ? -dy : dy);
    for (int r = 0; r < h; r++)
      std::memmove(&expected[static_cast<size_t>(y + r) * kW + x],
                   &expected[static_cast<size_t>(y + r - dy) * kW + x - dx], static_cast<size_t>(w) * 4u);
    void* p0 = picture.mem.Pixel1;
    VnSurfaceMemory src = picture.mem;
    VnEmulateCopy(&picture.mem, &src, x, y, w, h, x - dx, y - dy, &g, 0, 0, VnCopyNativeRow);
    EXPECT_EQ(picture.mem.Pixel1, p0);
    EXPECT_EQ(src.Pixel1, p0);
    EXPECT_EQ(picture.px, expected) << "moved by (" << dx << "," << dy << ")";
  }
}

// Tiles all of whose rows are the same: a row over the pixels the row above
// had before it was drawn is copied from the row above. Against the same
// area drawn one row at a time (one row never copies another), over
// backgrounds whose rows repeat, never repeat, repeat but for one row or
// for longer stretches, or vary along the row only; rows of every start
// within a word and lengths around whole words and blocks of them.
TEST(EmulateTile, RepeatedRowsMatchTheRowsDrawnOneByOne) {
  constexpr int kW = 48, kH = 18;
  // The tile (2, 1)-(6, 4) of a source whose tile rows are all the same.
  std::vector<uint8_t> alpha(8 * 6, 0x77);
  std::vector<uint32_t> native(8 * 6, 0x11223344u);
  const uint8_t kCover[4] = {0, 90, 255, 3};
  const uint32_t kNative[4] = {0x80402010u, 0, 0xFF00FF00u, 0x20202020u};
  for (int y = 1; y < 4; y++)
    for (int x = 0; x < 4; x++) {
      alpha[static_cast<size_t>(y) * 8 + 2 + x] = kCover[x];
      native[static_cast<size_t>(y) * 8 + 2 + x] = kNative[x];
    }
  struct Background {
    const char* name;
    uint32_t (*at)(int x, int y);  // a 32-bit value: native as is, RGB565 its low half
  };
  const Background backgrounds[] = {
      {"one colour", [](int, int) -> uint32_t { return 0xFF3050A0u; }},
      {"every row its own",
       [](int, int y) -> uint32_t { return 0xFF102030u + 0x00030507u * static_cast<uint32_t>(y); }},
      {"one row apart", [](int x, int y) -> uint32_t { return y == 7 && x == 30 ? 0xFF00FF00u : 0xFF3050A0u; }},
      {"stretches apart",
       [](int, int y) -> uint32_t { return y >= 5 && y < 11 ? 0xFF000000u + static_cast<uint32_t>(y) : 0xFF3050A0u; }},
      {"varied along the row",
       [](int x, int) -> uint32_t { return 0xFF000000u | static_cast<uint32_t>(x * 0x010307); }},
      {"first and last pixel apart",
       [](int x, int y) -> uint32_t { return (x == 0 || x == kW - 1) && y % 3 == 1 ? 0xFFFFFFFFu : 0xFF3050A0u; }},
  };
  struct Colours {
    const char* name;
    uint32_t tl, tr, bl, br;
  };
  const Colours colours[] = {
      {"one", Packed(200, 120, 40, 255), Packed(200, 120, 40, 255), Packed(200, 120, 40, 255),
       Packed(200, 120, 40, 255)},
      {"faint", Packed(30, 60, 90, 128), Packed(30, 60, 90, 128), Packed(30, 60, 90, 128), Packed(30, 60, 90, 128)},
      {"across", Packed(255, 0, 0, 255), Packed(0, 0, 255, 170), Packed(255, 0, 0, 255), Packed(0, 0, 255, 170)},
      {"down", Packed(255, 0, 0, 255), Packed(255, 0, 0, 255), Packed(0, 255, 0, 90), Packed(0, 255, 0, 90)},
  };
  struct Kind {
    const char* name;
    int dstBytes, srcBytes;
    VnCopyRowProc worker;
  };
  const Kind kinds[] = {
      {"Alpha8 over RGB565", 2, 1, VnScreenCopyAlpha8RowSolidBlend},
      {"native over RGB565", 2, 4, VnScreenCopyNativeRowBlend},
      {"Alpha8 over native", 4, 1, VnCopyAlpha8RowSolidBlend},
      {"native over native", 4, 4, VnCopyNativeRowBlend},
  };
  const int widths[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 40};
  for (const Kind& kind : kinds)
    for (const Background& bg : backgrounds)
      for (const Colours& c : colours)
        for (int width : widths)
          for (int x = 0; x < 4 && x + width <= kW; x++) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << bg.name << ", " << c.name << ", x " << x
                                            << " width " << width);
            // The rows 16-byte aligned in both, a pitch of whole words.
            alignas(16) uint8_t whole[kW * kH * 4], rows[kW * kH * 4];
            const int pitch = kW * kind.dstBytes;
            for (int py = 0; py < kH; py++)
              for (int px = 0; px < kW; px++) {
                const uint32_t v = bg.at(px, py);
                memcpy(whole + py * pitch + px * kind.dstBytes, &v, static_cast<size_t>(kind.dstBytes));
              }
            memcpy(rows, whole, sizeof whole);
            VnGradient g;
            VnInitColorGradient(width, kH - 2, c.tl, c.tr, c.bl, c.br, &g);
            void* src = kind.srcBytes == 1 ? static_cast<void*>(alpha.data()) : static_cast<void*>(native.data());
            const int srcPitch = 8 * kind.srcBytes;
            VnSurfaceMemory d = Mem(whole, kind.dstBytes, pitch), s = Mem(src, kind.srcBytes, srcPitch);
            VnEmulateTile(&d, &s, x, 1, width, kH - 2, 2, 1, 6, 4, 3, 2, &g, 0, 0, kind.worker, 0, 1);
            EXPECT_EQ(d.Pixel1, static_cast<void*>(whole));
            EXPECT_EQ(s.Pixel1, src);
            for (int r = 0; r < kH - 2; r++) {
              VnSurfaceMemory d1 = Mem(rows, kind.dstBytes, pitch), s1 = Mem(src, kind.srcBytes, srcPitch);
              VnEmulateTile(&d1, &s1, x, 1 + r, width, 1, 2, 1, 6, 4, 3, 1 + (1 + r) % 3, &g, 0, r, kind.worker, 0,
                            1);
            }
            ASSERT_EQ(memcmp(whole, rows, sizeof whole), 0);
          }
}
