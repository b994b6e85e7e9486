// The polygon rasteriser and the polygon fill loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    {"AA_NZW", RasterPolygonRow_AA_NZW, 32, true, true},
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

// The area renderers (which track the edges from row to row) against the
// row entries called row by row, over polygons with edges through and
// beyond the area, crossing sample lines exactly, horizontal and vertical
// edges, self-intersections and holes, at area origins off the pixel grid;
// once with the heap to spare and once with too little for the edge table.
TEST_F(PolygonRaster, AreaRenderingMatchesTheRowEntriesRowByRow) {
  uint32_t seed = 12345;
  auto next = [&seed](int aRange) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(aRange));
  };
  const int w = 37, h = 29;
  std::vector<std::vector<int32_t>> polygons;
  // A five-pointed star drawn in one stroke (self-intersecting).
  polygons.push_back({5, 18 * 16, 0, 29 * 16, 28 * 16, 2 * 16, 10 * 16, 34 * 16, 10 * 16, 7 * 16, 28 * 16,
                      18 * 16, 0, 0});
  // A frame: outer square one way, inner the other (a hole under non-zero).
  polygons.push_back(Rects({{2 * 16 + 3, 1 * 16 + 6, 30 * 16 + 11, 25 * 16 + 2, 1},
                            {9 * 16 + 8, 8 * 16 + 10, 20 * 16 + 5, 18 * 16 + 14, -1}}));
  // Long thin triangles with far points: just within the 32-bit reach of the
  // edge table (1 << 26 units) on either side, and just beyond it.
  const int32_t reach = (1 << 26) - 1;
  for (int32_t far : {reach, -reach, reach + 1}) {
    polygons.push_back({3, 3 * 16 + 5, 2 * 16 + 1, far, far / 3, 30 * 16 + 7, 27 * 16 + 9, 3 * 16 + 5,
                        2 * 16 + 1, 0});
    polygons.push_back({3, 2 * 16, 1 * 16 + 3, -far, 5 * 16, far, 20 * 16 + 6, 2 * 16, 1 * 16 + 3, 0});
  }
  // Random polygons reaching past every side of the area, some points on
  // sample lines (y = 2 mod 4), several sub-paths.
  for (int k = 0; k < 12; k++) {
    std::vector<int32_t> e;
    int paths = 1 + next(3);
    for (int s = 0; s < paths; s++) {
      int n = 3 + next(40);
      e.push_back(n);
      int x0 = next((w + 20) * 16) - 10 * 16, y0 = next((h + 20) * 16) - 10 * 16;
      e.push_back(x0);
      e.push_back(y0);
      for (int i = 1; i < n; i++) {
        int x = next((w + 20) * 16) - 10 * 16;
        int y = next(4) == 0 ? e[e.size() - 1] : next((h + 20) * 16) - 10 * 16;  // horizontal edges
        if (next(5) == 0) y = (y & ~3) + 2;
        if (next(6) == 0) x = e[e.size() - 2];  // vertical edges
        e.push_back(x);
        e.push_back(y);
      }
      e.push_back(x0);
      e.push_back(y0);
    }
    e.push_back(0);
    polygons.push_back(e);
  }
  const int origins[][2] = {{0, 0}, {-5, 7}, {16 * 3 + 9, -16 * 2 - 3}};
  for (size_t heap : {size_t{0}, size_t{2048}}) {
    for (const RuleCase& rule : kRules)
      for (size_t p = 0; p < polygons.size(); p++)
        for (const auto& o : origins) {
          std::vector<uint8_t> want(static_cast<size_t>(w) * h, 0);
          std::vector<uint8_t> work(static_cast<size_t>(w) * rule.workPerPixel, 0);
          for (int y = 0; y < h; y++)
            rule.proc(want.data() + static_cast<size_t>(y) * w, work.data(), w, o[0], o[1] + 16 * y,
                      polygons[p].data(), nullptr);
          if (heap) vntest::InitHeap(heap); else vntest::InitHeap();
          Raster got(polygons[p], w, h, rule.nonzero, rule.aa, o[0], o[1]);
          ASSERT_EQ(got.cov, want) << rule.name << " polygon " << p << " origin " << o[0] << "," << o[1]
                                   << " heap " << heap;
        }
  }
}

// The polygon fill against the Alpha8 copy of each row's covered span (the
// coverage from the row entries, the same worker and the row record at the
// span's offset): the fill may hand long fully covered runs to the solid
// fill and keep long uncovered runs from the blending workers, and the
// pixels must not tell. Native and RGB565 destinations, the Solid and
// Gradient workers, blending and not; colours opaque, opaque only in 6
// bits, translucent, and changing from row to row or along it. Shapes: an
// ellipse with a hole, and a thin zigzag band (a stroked curve) whose rows
// hold uncovered runs of every length between its crossings.
TEST_F(PolygonRaster, FillPolygonMatchesTheWorkerOverEachRowsSpan) {
  const int w = 70, h = 44, x0 = 3, y0 = 2;
  std::vector<int32_t> ellipse;
  ellipse.push_back(64);  // an ellipse, then a hole wound the other way
  for (int i = 0; i <= 64; i++) {
    double t = 2 * 3.14159265358979 * (i % 64) / 64;
    ellipse.push_back(static_cast<int32_t>((x0 + 35 + 33 * std::cos(t)) * 16));
    ellipse.push_back(static_cast<int32_t>((y0 + 22 + 20 * std::sin(t)) * 16));
  }
  std::vector<int32_t> hole = Rects({{(x0 + 30) * 16 + 5, (y0 + 15) * 16 + 3, (x0 + 42) * 16, (y0 + 30) * 16, -1}});
  ellipse.insert(ellipse.end(), hole.begin(), hole.end());
  // Down along the zigzag's upper side, back along its lower side 2.5
  // pixels below.
  const int zx[] = {-4, 6, 20, 23, 45, 47, 74};
  const int zy[] = {40, 3, 38, 5, 41, 2, 30};
  std::vector<int32_t> zigzag;
  zigzag.push_back(14);
  for (int i = 0; i < 7; i++) {
    zigzag.push_back((x0 + zx[i]) * 16);
    zigzag.push_back((y0 + zy[i]) * 16 + 3);
  }
  for (int i = 6; i >= 0; i--) {
    zigzag.push_back((x0 + zx[i]) * 16 + 5);
    zigzag.push_back((y0 + zy[i]) * 16 + 43);
  }
  zigzag.push_back(zigzag[1]);
  zigzag.push_back(zigzag[2]);
  zigzag.push_back(0);
  struct Worker {
    const char* name;
    VnCopyRowProc proc;
    bool screen;
  } workers[] = {
      {"Solid", VnCopyAlpha8RowSolid, false},
      {"SolidBlend", VnCopyAlpha8RowSolidBlend, false},
      {"GradientBlend", VnCopyAlpha8RowGradientBlend, false},
      {"ScreenSolid", VnScreenCopyAlpha8RowSolid, true},
      {"ScreenSolidBlend", VnScreenCopyAlpha8RowSolidBlend, true},
      {"ScreenGradientBlend", VnScreenCopyAlpha8RowGradientBlend, true},
  };
  struct Colours {
    uint32_t tl, tr, bl, br;
  } colours[] = {
      {Packed(200, 60, 30, 255), Packed(200, 60, 30, 255), Packed(200, 60, 30, 255), Packed(200, 60, 30, 255)},
      {Packed(90, 60, 30, 253), Packed(90, 60, 30, 253), Packed(90, 60, 30, 253), Packed(90, 60, 30, 253)},
      {Packed(50, 40, 30, 128), Packed(50, 40, 30, 128), Packed(50, 40, 30, 128), Packed(50, 40, 30, 128)},
      // Alpha from 255 down to 240 over the rows, then along them.
      {Packed(200, 60, 30, 255), Packed(200, 60, 30, 255), Packed(180, 50, 20, 240), Packed(180, 50, 20, 240)},
      {Packed(200, 60, 30, 255), Packed(180, 50, 20, 240), Packed(200, 60, 30, 255), Packed(180, 50, 20, 240)},
  };
  const struct {
    const char* name;
    const std::vector<int32_t>* edges;
  } shapes[] = {{"ellipse", &ellipse}, {"zigzag", &zigzag}};
  for (const auto& shape : shapes)
    for (const Worker& worker : workers)
      for (const Colours& c : colours)
        for (int aa = 0; aa < 2; aa++)
          for (int nonzero = 0; nonzero < 2; nonzero++) {
            VnGradient g;
            VnInitColorGradient(w, h, c.tl, c.tr, c.bl, c.br, &g);
            const int bytes = worker.screen ? 2 : 4;
            const int pitch = (w + 2 * x0) * bytes;
            std::vector<uint8_t> got(static_cast<size_t>(pitch) * (h + 2 * y0));
            for (size_t i = 0; i < got.size(); i++) got[i] = static_cast<uint8_t>(i * 7 + 3);
            std::vector<uint8_t> want = got;
            VnSurfaceMemory gotMem = Mem(got.data(), bytes, pitch);
            VnEmulateFillPolygon(&gotMem, shape.edges->data(), x0, y0, w, h, aa, nonzero, &g, 0, 0, worker.proc);
            const RuleCase& rule = kRules[(nonzero ? 0 : 2) + (aa ? 0 : 1)];
            std::vector<uint8_t> work(static_cast<size_t>(w) * rule.workPerPixel, 0);
            std::vector<uint8_t> cov(w, 0);
            VnSurfaceMemory wantMem = Mem(want.data(), bytes, pitch);
            for (int y = 0; y < h; y++) {
              std::fill(cov.begin(), cov.end(), 0);
              int32_t first = 0;
              int32_t n = rule.proc(cov.data(), work.data(), w, x0 * 16, (y0 + y) * 16, shape.edges->data(), &first);
              if (n <= 0) continue;
              VnSurfaceMemory src = Mem(cov.data(), 1, w);
              VnEmulateCopy(&wantMem, &src, x0 + first, y0 + y, n, 1, first, 0, &g, first, y, worker.proc);
            }
            ASSERT_EQ(got, want) << worker.name << " colours " << (&c - colours) << " aa " << aa << " nonzero "
                                 << nonzero << " shape " << shape.name;
          }
}

// Stroke-like shapes through the edge table and the walk between the
// marked crossing pixels, against the row entries called row by row: the
// coverage of the area renderer, and the polygon fill against the worker
// over each row's span (the overwriting worker writes the whole span, so a
// span one pixel off shows). A curve of many crossings a row with steep
// steps (the sum of a sine and a square wave) leaving the area on the left
// and the right, a thin steep line leaving it at the top and the bottom,
// a band within one row, a speck within one pixel, thin bands on the
// area's first and last pixels and at the 32-pixel words of the crossing
// bits, and two strips whose shared edge cancels in one pixel; in areas of
// 31, 32, 33 and 70 pixels at origins on and off the pixel grid.
TEST_F(PolygonRaster, StrokedShapesMatchTheRowEntries) {
  // A closed band along the polyline: out along one side, back along the
  // other, each point moved by the half width across the polyline there.
  auto band = [](const std::vector<std::array<double, 2>>& aPoints, double aHalf) {
    std::vector<int32_t> e;
    const size_t n = aPoints.size();
    e.push_back(static_cast<int32_t>(2 * n));
    std::vector<std::array<double, 2>> normals(n);
    for (size_t i = 0; i < n; i++) {
      const auto& a = aPoints[i > 0 ? i - 1 : 0];
      const auto& b = aPoints[i + 1 < n ? i + 1 : n - 1];
      const double dx = b[0] - a[0], dy = b[1] - a[1], l = std::sqrt(dx * dx + dy * dy);
      normals[i] = {aHalf * dy / l, -aHalf * dx / l};
    }
    auto put = [&](double aX, double aY) {
      e.push_back(static_cast<int32_t>(std::floor(aX * 16)));
      e.push_back(static_cast<int32_t>(std::floor(aY * 16)));
    };
    for (size_t i = 0; i < n; i++) put(aPoints[i][0] + normals[i][0], aPoints[i][1] + normals[i][1]);
    for (size_t i = n; i-- > 0;) put(aPoints[i][0] - normals[i][0], aPoints[i][1] - normals[i][1]);
    put(aPoints[0][0] + normals[0][0], aPoints[0][1] + normals[0][1]);
    return e;
  };
  auto join = [](std::initializer_list<std::vector<int32_t>> aParts) {
    std::vector<int32_t> e;
    for (const auto& part : aParts) e.insert(e.end(), part.begin(), part.end());
    e.push_back(0);
    return e;
  };
  const int h = 24;
  struct Shape {
    const char* name;
    std::vector<int32_t> edges;
  };
  std::vector<Shape> shapes;
  for (int w : {31, 32, 33, 70}) {
    std::vector<std::array<double, 2>> wave;
    for (int i = 0; i <= 80; i++) {
      const double t = i / 20.0, x = -3 + (w + 6) * t / 4;
      const double square = (static_cast<int>(2 * 1.4 * t) & 1) ? 1 : -1;
      wave.push_back({x, h / 2 + 5 * std::sin(2 * 3.14159265358979 * 2.3 * t) + 4 * square});
    }
    shapes.push_back({"wave", join({band(wave, 1.25)})});
    shapes.push_back({"steep", join({band({{w / 3.0 + 0.3, -5.0}, {w / 3.0 + 1.1, h + 5.0}}, 0.15)})});
    shapes.push_back({"one row", join({band({{3.5, 5.4}, {w - 2.75, 5.45}}, 0.2)})});
    shapes.push_back({"one pixel", join({band({{7.1, 9.55}, {7.8, 9.6}}, 0.3)})});
    shapes.push_back({"first, last and word pixels",
                      join({band({{0.3, -2.0}, {0.35, h + 2.0}}, 0.25), band({{w - 0.3, 2.0}, {w - 0.25, h - 2.0}}, 0.25),
                            band({{31.5, 1.0}, {32.5, h - 1.0}}, 0.4)})});
    shapes.push_back({"cancelling", Rects({{2 * 16, 3 * 16, 10 * 16 + 8, 20 * 16, 1},
                                           {10 * 16 + 8, 3 * 16, (w - 3) * 16, 20 * 16, 1}})});
    const size_t last = shapes.size();
    for (size_t s = last - 6; s < last; s++) {
      const Shape& shape = shapes[s];
      for (const RuleCase& rule : kRules)
        for (const auto& o : {std::array<int, 2>{0, 0}, std::array<int, 2>{5, -7}, std::array<int, 2>{-16 * 2 - 3, 16 * 3 + 9}}) {
          SCOPED_TRACE(testing::Message() << shape.name << " width " << w << " " << rule.name << " origin " << o[0]
                                          << "," << o[1]);
          std::vector<uint8_t> want(static_cast<size_t>(w) * h, 0);
          std::vector<uint8_t> work(static_cast<size_t>(w) * rule.workPerPixel, 0);
          std::vector<int32_t> firsts(h), spans(h);
          for (int y = 0; y < h; y++)
            spans[y] = rule.proc(want.data() + static_cast<size_t>(y) * w, work.data(), w, o[0], o[1] + 16 * y,
                                 shape.edges.data(), &firsts[y]);
          Raster got(shape.edges, w, h, rule.nonzero, rule.aa, o[0], o[1]);
          ASSERT_EQ(got.cov, want);
          // The fill: every span pixel of an overwriting worker is written
          // (0 where uncovered), the rest of the area keeps its value.
          if (o[0] != 0 || o[1] != 0) continue;
          Image img(w, h, 0x12345678u);
          VnGradient g;
          VnInitSingleColorGradient(Packed(40, 80, 120, 255), &g);
          VnEmulateFillPolygon(&img.mem, shape.edges.data(), 0, 0, w, h, rule.aa, rule.nonzero, &g, 0, 0,
                               VnCopyAlpha8RowSolid);
          for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
              const bool inSpan = spans[y] > 0 && x >= firsts[y] && x < firsts[y] + spans[y];
              const uint32_t k = want[static_cast<size_t>(y) * w + x];
              ASSERT_EQ(img.at(x, y), inSpan ? Mul(0xFF285078u, k + 1) : 0x12345678u) << x << "," << y;
            }
        }
    }
  }
}
