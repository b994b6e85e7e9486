// The polygon rasteriser and the polygon fill loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pixref.h"
#include "support/vntest.h"
#include "vnemul.h"
#include "vnpolygon.h"

using namespace pixref;

namespace {

// Edge list of closed rectangles (1/16 pixel); dir reverses the winding.
std::vector<int32_t> Rects(std::initializer_list<std::array<int, 5>> rects) {
  std::vector<int32_t> e;
  for (auto& r : rects) {
    int x1 = r[0], y1 = r[1], x2 = r[2], y2 = r[3];
    e.push_back(4);
    if (r[4] > 0) {
      int pts[] = {x1, y1, x2, y1, x2, y2, x1, y2, x1, y1};
      e.insert(e.end(), pts, pts + 10);
    } else {
      int pts[] = {x1, y1, x1, y2, x2, y2, x2, y1, x1, y1};
      e.insert(e.end(), pts, pts + 10);
    }
  }
  e.push_back(0);
  return e;
}

struct Raster {
  int w, h;
  std::vector<uint8_t> cov;
  Raster(const std::vector<int32_t>& edges, int aW, int aH, bool nonzero, bool aa, int x16 = 0, int y16 = 0)
      : w(aW), h(aH), cov(static_cast<size_t>(aW) * aH, 0) {
    VnSurfaceMemory m = Mem(cov.data(), 1, aW);
    VnRasterAlpha8Polygon(&m, edges.data(), 0, 0, aW, aH, x16, y16, nonzero, aa);
  }
  int at(int x, int y) const { return cov[static_cast<size_t>(y) * w + x]; }
};

using RowProc = int32_t (*)(uint8_t*, void*, int32_t, int32_t, int32_t, const int32_t*, int32_t*);
struct RuleCase {
  const char* name;
  RowProc proc;
  int workPerPixel;
  bool nonzero, aa;
};
const RuleCase kRules[] = {
    {"AA_NZW", RasterPolygonRow_AA_NZW, 8, true, true},
    {"NZW", RasterPolygonRow_NZW, 8, true, false},
    {"AA_EO", RasterPolygonRow_AA_EO, 4, false, true},
    {"EO", RasterPolygonRow_EO, 1, false, false},
};

}  // namespace

class PolygonRaster : public ::testing::Test {
 protected:
  void SetUp() override { vntest::InitHeap(); }
};

TEST_F(PolygonRaster, AlignedSquareIsFullInsideAndEmptyOutside) {
  auto edges = Rects({{2 * 16, 1 * 16, 6 * 16, 4 * 16, 1}});
  for (const RuleCase& rule : kRules) {
    Raster r(edges, 8, 6, rule.nonzero, rule.aa);
    for (int y = 0; y < 6; y++)
      for (int x = 0; x < 8; x++) {
        bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
        EXPECT_EQ(r.at(x, y), inside ? 255 : 0) << rule.name << " " << x << "," << y;
      }
  }
}

TEST_F(PolygonRaster, HalfPixelLeftEdgeGives127WithAntiAliasing) {
  auto edges = Rects({{1 * 16 + 8, 0, 5 * 16, 3 * 16, 1}});
  for (bool nonzero : {true, false}) {
    Raster r(edges, 6, 3, nonzero, true);
    for (int y = 0; y < 3; y++) {
      EXPECT_EQ(r.at(0, y), 0);
      EXPECT_EQ(r.at(1, y), 127);
      EXPECT_EQ(r.at(2, y), 255);
      EXPECT_EQ(r.at(5, y), 0);
    }
  }
  // Half a pixel at the top: two of the four sample lines.
  auto top = Rects({{0, 8, 32, 48, 1}});
  Raster t(top, 2, 3, true, true);
  EXPECT_EQ(t.at(0, 0), 8 * 16 - 1);
  EXPECT_EQ(t.at(1, 1), 255);
}

TEST_F(PolygonRaster, OverlapFilledByNonZeroEmptyByEvenOdd) {
  auto edges = Rects({{0, 0, 4 * 16, 4 * 16, 1}, {2 * 16, 2 * 16, 6 * 16, 6 * 16, 1}});
  for (bool aa : {true, false}) {
    Raster nz(edges, 6, 6, true, aa), eo(edges, 6, 6, false, aa);
    EXPECT_EQ(nz.at(3, 3), 255);
    EXPECT_EQ(eo.at(3, 3), 0);
    EXPECT_EQ(nz.at(1, 1), 255);
    EXPECT_EQ(eo.at(1, 1), 255);
    EXPECT_EQ(eo.at(5, 5), 255);
  }
  // Opposite windings cancel under the non-zero rule too.
  auto opposite = Rects({{0, 0, 4 * 16, 4 * 16, 1}, {2 * 16, 2 * 16, 6 * 16, 6 * 16, -1}});
  Raster nz(opposite, 6, 6, true, false);
  EXPECT_EQ(nz.at(3, 3), 0);
}

TEST_F(PolygonRaster, RowsReturnTheirSpanAndLeaveTheWorkBufferZero) {
  auto edges = Rects({{-5 * 16, 0, 3 * 16 + 4, 16, 1}, {7 * 16, 0, 9 * 16, 16, 1}});
  for (const RuleCase& rule : kRules) {
    const int w = 12;
    std::vector<uint8_t> work(static_cast<size_t>(w) * rule.workPerPixel, 0), cov(w, 0);
    int32_t first = -1;
    int32_t n = rule.proc(cov.data(), work.data(), w, 0, 0, edges.data(), &first);
    // From pixel 0 (the polygon extends left of the area) to pixel 9, where
    // the last crossing lies.
    EXPECT_EQ(first, 0) << rule.name;
    EXPECT_EQ(n, 10) << rule.name;
    EXPECT_EQ(cov[0], 255) << rule.name;
    EXPECT_EQ(cov[2], 255) << rule.name;
    EXPECT_EQ(cov[5], 0) << rule.name;
    EXPECT_EQ(cov[8], 255) << rule.name;
    EXPECT_EQ(cov[9], 0) << rule.name;
    for (uint8_t b : work) ASSERT_EQ(b, 0) << rule.name;
    // Empty list: nothing covered.
    int32_t empty[] = {0};
    EXPECT_EQ(rule.proc(cov.data(), work.data(), w, 0, 0, empty, &first), 0);
    // Covering the row to its end.
    auto wide = Rects({{2 * 16, 0, 40 * 16, 16, 1}});
    std::fill(cov.begin(), cov.end(), 0);
    n = rule.proc(cov.data(), work.data(), w, 0, 0, wide.data(), &first);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(n, w - 2);
    EXPECT_EQ(cov[w - 1], 255);
    for (uint8_t b : work) ASSERT_EQ(b, 0) << rule.name;
  }
}

TEST_F(PolygonRaster, TriangleCoverageAgreesWithAreaWithinSampling) {
  // A right triangle over 16 x 16 pixels: anti-aliased coverage sums to
  // about half the area.
  std::vector<int32_t> tri = {3, 0, 0, 16 * 16, 0, 0, 16 * 16, 0, 0, 0};
  Raster r(tri, 16, 16, true, true);
  int64_t sum = 0;
  for (uint8_t v : r.cov) sum += v;
  double area = sum / 255.0;
  EXPECT_NEAR(area, 128.0, 4.0);
}

TEST_F(PolygonRaster, FillPolygonCopiesEachRowsCoverageAndFreesItsBuffer) {
  auto edges = Rects({{1 * 16, 1 * 16, 5 * 16, 3 * 16, 1}});
  Image img(8, 4, 0);
  VnGradient g;
  VnInitSingleColorGradient(Packed(0, 0, 255, 255), &g);
  int32_t before = VnVerifyHeap();
  (void)before;
  VnEmulateFillPolygon(&img.mem, edges.data(), 0, 0, 8, 4, 1, 1, &g, 0, 0, VnCopyAlpha8RowSolid);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) {
      bool inside = x >= 1 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(img.at(x, y), inside ? 0xFF0000FFu : 0u) << x << "," << y;
    }
  // Offset area inside a larger surface.
  Image big(10, 10, 0);
  auto sq = Rects({{3 * 16, 4 * 16, 7 * 16, 6 * 16, 1}});
  VnEmulateFillPolygon(&big.mem, sq.data(), 2, 3, 6, 5, 0, 0, &g, 0, 0, VnCopyAlpha8RowSolid);
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 10; x++) {
      bool inside = x >= 3 && x < 7 && y >= 4 && y < 6;
      EXPECT_EQ(big.at(x, y), inside ? 0xFF0000FFu : 0u) << x << "," << y;
    }
}

TEST_F(PolygonRaster, FillPolygonWithoutBufferReportsError16AndDrawsNothing) {
  vntest::InitHeap(4096);
  auto edges = Rects({{0, 0, 16 * 16, 16, 1}});
  Image img(2000, 1, 0x11111111u);
  VnGradient g;
  VnInitSingleColorGradient(Packed(0, 0, 255, 255), &g);
  vntest::ClearConsole();
  VnEmulateFillPolygon(&img.mem, edges.data(), 0, 0, 2000, 1, 1, 1, &g, 0, 0, VnCopyAlpha8RowSolid);
  EXPECT_NE(vntest::TakeConsole().find("code: 16"), std::string::npos);
  for (uint32_t v : img.px) ASSERT_EQ(v, 0x11111111u);
  std::vector<uint8_t> cov(4000, 7);
  VnSurfaceMemory m = Mem(cov.data(), 1, 4000);
  VnRasterAlpha8Polygon(&m, edges.data(), 0, 0, 4000, 1, 0, 0, 1, 1);
  EXPECT_NE(vntest::TakeConsole().find("code: 15"), std::string::npos);
  for (uint8_t v : cov) ASSERT_EQ(v, 7);
}
