// Tests of paths: sub-path construction and the matrix, the edge lists of
// fills and strokes, fill and stroke tasks, Alpha8 bitmaps from paths (plain
// and blurred), coverage compared with cairo, and golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/vngfx_core_fixture.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "vngfx.h"

#if defined(VN_HAVE_CAIRO)
#include <cairo.h>
#endif

namespace {

using vngfxtest::C;
using vngfxtest::HeapExhaustion;
using vngfxtest::P;
using vngfxtest::R;

bool SameRect(VnRect a, VnRect b) { return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2; }

const VnRect kUnclipped = {-100000, -100000, 100000, 100000};
const double kPi = 3.14159265358979323846;

// The style word from cap and join codes.
uint32_t Style(int aStartCap, int aEndCap, int aJoin) {
  return VN_PATH_START_CAP(aStartCap) | VN_PATH_END_CAP(aEndCap) | VN_PATH_JOIN(aJoin);
}

// Path construction on the test side: lines, curves and arcs as a list of
// commands, applied to an engine path and (with VN_HAVE_CAIRO) to cairo.
struct Cmd {
  enum Kind { Move, Line, Quad, Cubic, Arc, Close } K;
  double V[8];
  int Segments;
};
using Shape = std::vector<std::vector<Cmd>>;  // sub-paths

Cmd MoveTo(double x, double y) { return Cmd{Cmd::Move, {x, y}, 0}; }
Cmd LineTo(double x, double y) { return Cmd{Cmd::Line, {x, y}, 0}; }
Cmd QuadTo(double cx, double cy, double x, double y, int n) { return Cmd{Cmd::Quad, {cx, cy, x, y}, n}; }
Cmd CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y, int n) {
  return Cmd{Cmd::Cubic, {c1x, c1y, c2x, c2y, x, y}, n};
}
// A circular or elliptic arc (degrees, y downwards as on the screen).
Cmd ArcOf(double cx, double cy, double rx, double ry, double a0, double a1, int n) {
  return Cmd{Cmd::Arc, {cx, cy, rx, ry, a0, a1}, n};
}
Cmd ClosePath() { return Cmd{Cmd::Close, {}, 0}; }

int EdgesNeeded(const std::vector<Cmd>& aSub) {
  int n = 0;
  for (const Cmd& c : aSub) n += c.K == Cmd::Line ? 1 : (c.K == Cmd::Close || c.K == Cmd::Move) ? 0 : c.Segments + 1;
  return n + 1;
}

VnPath* BuildPath(const Shape& aShape) {
  VnPath* path = VnCreatePath((int32_t)aShape.size());
  for (size_t s = 0; s < aShape.size(); s++) {
    int32_t i = (int32_t)s;
    EXPECT_EQ(VnInitSubPath(path, i, EdgesNeeded(aShape[s])), 1);
    for (const Cmd& c : aShape[s]) {
      const double* v = c.V;
      switch (c.K) {
        case Cmd::Move: VnBeginSubPath(path, i, (float)v[0], (float)v[1]); break;
        case Cmd::Line: VnAddSubPathLine(path, i, (float)v[0], (float)v[1]); break;
        case Cmd::Quad:
          VnAddSubPathBezier2(path, i, (float)v[0], (float)v[1], (float)v[2], (float)v[3], c.Segments);
          break;
        case Cmd::Cubic:
          VnAddSubPathBezier3(path, i, (float)v[0], (float)v[1], (float)v[2], (float)v[3], (float)v[4],
                              (float)v[5], c.Segments);
          break;
        case Cmd::Arc:
          VnAddSubPathArc(path, i, (float)v[0], (float)v[1], (float)v[2], (float)v[3], (float)v[4],
                          (float)v[5], c.Segments);
          break;
        case Cmd::Close: VnCloseSubPath(path, i); break;
      }
    }
  }
  return path;
}

// Coverage bytes of an Alpha8 bitmap, row by row.
std::vector<uint8_t> Coverage(VnBitmap* aBitmap) {
  std::vector<uint8_t> out;
  if (aBitmap == nullptr) return out;
  const int w = aBitmap->FrameSize.X, h = aBitmap->FrameSize.Y;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, R(0, 0, w, h), 1, 0);
  EXPECT_NE(lock, nullptr);
  if (lock == nullptr) return out;
  for (int y = 0; y < h; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1;
    out.insert(out.end(), row, row + w);
  }
  VnUnlockBitmap(lock);
  return out;
}

class PathTest : public vngfxtest::GfxCore {
 protected:
  void TearDown() override {
    for (VnPath* path : paths_) VnFreePath(path);
    paths_.clear();
    for (VnBitmap* bitmap : bitmaps_) VnFreeBitmap(bitmap);
    bitmaps_.clear();
    GfxCore::TearDown();
  }
  // Paths and bitmaps freed at the end of the test.
  VnPath* Keep(VnPath* aPath) {
    EXPECT_NE(aPath, nullptr);
    if (aPath) paths_.push_back(aPath);
    return aPath;
  }
  VnBitmap* KeepBitmap(VnBitmap* aBitmap) {
    if (aBitmap) bitmaps_.push_back(aBitmap);
    return aBitmap;
  }
  VnPath* Build(const Shape& aShape) { return Keep(BuildPath(aShape)); }
  VnBitmap* Native(int32_t aWidth, int32_t aHeight) {
    VnBitmap* bitmap = VnCreateBitmap(VnSurfaceFormatNative, P(aWidth, aHeight), 0, 1);
    EXPECT_NE(bitmap, nullptr);
    return KeepBitmap(bitmap);
  }
  std::vector<uint8_t> FillCoverage(VnPath* aPath, int aW, int aH, bool aNonZero, bool aAA = true) {
    VnBitmap* b = VnGetBitmapFromFillPath(aW, aH, aPath, 0, 0, 0, aAA, aNonZero ? 1 : 0);
    EXPECT_NE(b, nullptr);
    std::vector<uint8_t> out = Coverage(b);
    VnFreeBitmap(b);
    return out;
  }
  std::vector<uint8_t> StrokeCoverage(VnPath* aPath, int aW, int aH, float aWidth, uint32_t aStyle,
                                      float aLimit, bool aAA = true) {
    VnBitmap* b = VnGetBitmapFromStrokePath(aW, aH, aPath, 0, aWidth, aLimit, 0, 0, aStyle, aAA);
    EXPECT_NE(b, nullptr);
    std::vector<uint8_t> out = Coverage(b);
    VnFreeBitmap(b);
    return out;
  }

  std::vector<VnPath*> paths_;
  std::vector<VnBitmap*> bitmaps_;
};

/*******************************************************************************
 * Paths, sub-paths and the matrix
 ******************************************************************************/

TEST_F(PathTest, CreateAndFreeCountResourceMemory) {
  const int32_t before = VnResourcesMemory;
  EXPECT_EQ(VnCreatePath(0), nullptr);
  EXPECT_EQ(VnCreatePath(-5), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");  // no error for a bad maximum
  VnPath* path = VnCreatePath(3);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(VnGetMaxNoOfSubPaths(path), 3);
  EXPECT_EQ(VnGetMaxNoOfSubPaths(nullptr), 0);
  EXPECT_EQ(path->BoundsValid, 1);
  const float identity[6] = {1, 0, 0, 0, 1, 0};
  EXPECT_EQ(std::memcmp(path->Matrix, identity, sizeof identity), 0);
  for (int i = 0; i < 3; i++) EXPECT_EQ(path->SubPaths[i], nullptr);
  EXPECT_EQ(VnResourcesMemory - before, (int32_t)(sizeof(VnPath) + 3 * sizeof(VnSubPath*)));
  ASSERT_EQ(VnInitSubPath(path, 1, 10), 1);
  EXPECT_EQ(VnResourcesMemory - before,
            (int32_t)(sizeof(VnPath) + 3 * sizeof(VnSubPath*) + sizeof(VnSubPath) + 12 * 2 * sizeof(float)));
  VnPushPathMatrix(path);
  VnPushPathMatrix(path);
  EXPECT_GT(VnResourcesMemory - before, (int32_t)(sizeof(VnPath) + 2 * sizeof(VnPathMatrixEntry)));
  VnFreePath(path);
  VnFreePath(nullptr);
  EXPECT_EQ(VnResourcesMemory, before);
}

TEST_F(PathTest, InitSubPathReusesExactCapacityOnly) {
  VnPath* path = Keep(VnCreatePath(2));
  ASSERT_EQ(VnInitSubPath(path, 0, 8), 1);
  VnSubPath* first = path->SubPaths[0];
  VnBeginSubPath(path, 0, 1, 2);
  VnAddSubPathLine(path, 0, 3, 4);
  ASSERT_EQ(VnInitSubPath(path, 0, 8), 1);
  EXPECT_EQ(path->SubPaths[0], first);  // reused, emptied
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 0);
  EXPECT_EQ(first->BoundsValid, 1);
  EXPECT_EQ(path->BoundsValid, 0);
  ASSERT_EQ(VnInitSubPath(path, 0, 9), 1);
  EXPECT_EQ(path->SubPaths[0]->MaxNoOfEdges, 9);
  // A maximum <= 0 frees the slot; out-of-range indexes do nothing.
  EXPECT_EQ(VnInitSubPath(path, 0, 0), 0);
  EXPECT_EQ(path->SubPaths[0], nullptr);
  EXPECT_EQ(VnInitSubPath(path, 2, 5), 0);
  EXPECT_EQ(VnInitSubPath(path, -1, 5), 0);
  EXPECT_EQ(VnInitSubPath(nullptr, 0, 5), 0);
}

TEST_F(PathTest, OutOfMemoryReportsPathSubPathAndMatrixErrors) {
  VnPath* path = Keep(VnCreatePath(1));
  {
    HeapExhaustion exhaust;
    vntest::ClearConsole();
    EXPECT_EQ(VnCreatePath(4), nullptr);
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 27"), std::string::npos);
    EXPECT_EQ(VnInitSubPath(path, 0, 100), 0);
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 28"), std::string::npos);
    VnPushPathMatrix(path);
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 29"), std::string::npos);
    EXPECT_EQ(path->MatrixStack, nullptr);
  }
  // A capacity beyond any heap block is refused the same way.
  EXPECT_EQ(VnInitSubPath(path, 0, INT32_MAX), 0);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 28"), std::string::npos);
}

TEST_F(PathTest, InvalidArgumentsAreSilent) {
  VnPath* path = Keep(VnCreatePath(2));
  ASSERT_EQ(VnInitSubPath(path, 0, 4), 1);
  for (VnPath* p : {(VnPath*)nullptr, path}) {
    for (int32_t index : {-1, 1, 2}) {  // slot 1 is empty
      if (p == nullptr && index != 1) continue;
      VnBeginSubPath(p, index, 1, 1);
      EXPECT_EQ(VnAddSubPathLine(p, index, 2, 2), 0);
      EXPECT_EQ(VnAddSubPathBezier2(p, index, 1, 1, 2, 2, 4), 0);
      EXPECT_EQ(VnAddSubPathBezier3(p, index, 1, 1, 2, 2, 3, 3, 4), 0);
      EXPECT_EQ(VnAddSubPathArc(p, index, 0, 0, 5, 5, 0, 90, 4), 0);
      EXPECT_EQ(VnAddSubPathCopy(p, index, path, 0, 0, -1), 0);
      VnCloseSubPath(p, index);
      EXPECT_EQ(VnShiftSubPathNodes(p, index, 1, 1, 1), 0);
      VnSetSubPathNode(p, index, 0, 1, 1);
      EXPECT_EQ(VnGetSubPathNodeX(p, index, 0), 0.0f);
      EXPECT_EQ(VnGetSubPathNodeY(p, index, 0), 0.0f);
      EXPECT_EQ(VnSetNoOfSubPathEdges(p, index, 3), 0);
      EXPECT_EQ(VnGetNoOfSubPathEdges(p, index), 0);
      EXPECT_EQ(VnGetNoOfFreeSubPathEdges(p, index), 0);
      EXPECT_EQ(VnIsSubPathClosed(p, index), 0);
      EXPECT_TRUE(SameRect(VnGetSubPathBounds(p, index), R(0, 0, 0, 0)));
    }
  }
  EXPECT_TRUE(SameRect(VnGetPathBounds(nullptr), R(0, 0, 0, 0)));
  VnInitPathMatrix(nullptr);
  VnTranslatePathMatrix(nullptr, 1, 1);
  VnScalePathMatrix(nullptr, 1, 1);
  VnRotatePathMatrix(nullptr, 1);
  VnPushPathMatrix(nullptr);
  VnPopPathMatrix(nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(PathTest, AddReturnsIndexOfFirstNewEdgeAndZeroWhenFull) {
  VnPath* path = Keep(VnCreatePath(1));
  ASSERT_EQ(VnInitSubPath(path, 0, 6), 1);
  VnBeginSubPath(path, 0, 0, 0);
  // The first edge's index is 0, the same value as a failure.
  EXPECT_EQ(VnAddSubPathLine(path, 0, 1, 0), 0);
  EXPECT_EQ(VnAddSubPathLine(path, 0, 1, 1), 1);
  EXPECT_EQ(VnAddSubPathBezier2(path, 0, 2, 2, 3, 1, 2), 2);
  EXPECT_EQ(VnGetNoOfFreeSubPathEdges(path, 0), 2);
  EXPECT_EQ(VnAddSubPathBezier3(path, 0, 1, 1, 2, 2, 3, 3, 3), 0);  // does not fit
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 4);
  EXPECT_EQ(VnAddSubPathLine(path, 0, 5, 5), 4);
  EXPECT_EQ(VnAddSubPathBezier2(path, 0, 1, 1, 2, 2, 0), 0);  // no segments
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 5);
}

TEST_F(PathTest, CloseSnapsANearStartNodeOrAddsTheSpareEdge) {
  VnPath* path = Keep(VnCreatePath(2));
  ASSERT_EQ(VnInitSubPath(path, 0, 3), 1);
  VnBeginSubPath(path, 0, 0, 0);
  VnAddSubPathLine(path, 0, 10, 0);
  VnAddSubPathLine(path, 0, 10, 10);
  VnAddSubPathLine(path, 0, 0.0005f, 0);
  VnCloseSubPath(path, 0);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 3);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 3), 0.0f);
  EXPECT_EQ(VnGetSubPathNodeY(path, 0, 3), 0.0f);
  EXPECT_EQ(VnIsSubPathClosed(path, 0), 1);
  EXPECT_EQ(VnGetNoOfFreeSubPathEdges(path, 0), 0);
  EXPECT_EQ(VnAddSubPathLine(path, 0, 4, 4), 0);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 3);

  // A full sub-path closes with the spare edge.
  ASSERT_EQ(VnInitSubPath(path, 1, 2), 1);
  VnBeginSubPath(path, 1, 0, 0);
  VnAddSubPathLine(path, 1, 10, 0);
  VnAddSubPathLine(path, 1, 10, 10);
  VnCloseSubPath(path, 1);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 1), 3);
  EXPECT_EQ(VnGetSubPathNodeX(path, 1, 3), 0.0f);
  // Closing again, or closing a figure without edges, changes nothing.
  VnCloseSubPath(path, 1);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 1), 3);
  ASSERT_EQ(VnInitSubPath(path, 1, 2), 1);
  VnBeginSubPath(path, 1, 5, 5);
  VnCloseSubPath(path, 1);
  EXPECT_EQ(VnIsSubPathClosed(path, 1), 0);

  // On a closed sub-path node 0 and the last node move together.
  VnSetSubPathNode(path, 0, 0, -2, -3);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 3), -2.0f);
  EXPECT_EQ(VnGetSubPathNodeY(path, 0, 3), -3.0f);
  VnSetSubPathNode(path, 0, 3, 7, 8);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 0), 7.0f);
  EXPECT_EQ(VnGetSubPathNodeY(path, 0, 0), 8.0f);
}

TEST_F(PathTest, QuadraticAndCubicCurvesFollowTheirClosedForms) {
  VnPath* path = Keep(VnCreatePath(2));
  const int n = 7;
  ASSERT_EQ(VnInitSubPath(path, 0, n), 1);
  ASSERT_EQ(VnInitSubPath(path, 1, n), 1);
  const double p0x = 3, p0y = 40, qx = 25, qy = -10, q2x = 60, q2y = 90, p1x = 80, p1y = 35;
  VnBeginSubPath(path, 0, (float)p0x, (float)p0y);
  EXPECT_EQ(VnAddSubPathBezier2(path, 0, (float)qx, (float)qy, (float)p1x, (float)p1y, n), 0);
  VnBeginSubPath(path, 1, (float)p0x, (float)p0y);
  EXPECT_EQ(VnAddSubPathBezier3(path, 1, (float)qx, (float)qy, (float)q2x, (float)q2y, (float)p1x, (float)p1y, n), 0);
  ASSERT_EQ(VnGetNoOfSubPathEdges(path, 0), n);
  for (int k = 1; k <= n; k++) {
    const double t = (double)k / n, s = 1 - t;
    const double bx = s * s * p0x + 2 * s * t * qx + t * t * p1x;
    const double by = s * s * p0y + 2 * s * t * qy + t * t * p1y;
    EXPECT_NEAR(VnGetSubPathNodeX(path, 0, k), bx, 1e-4) << k;
    EXPECT_NEAR(VnGetSubPathNodeY(path, 0, k), by, 1e-4) << k;
    const double cx = s * s * s * p0x + 3 * s * s * t * qx + 3 * s * t * t * q2x + t * t * t * p1x;
    const double cy = s * s * s * p0y + 3 * s * s * t * qy + 3 * s * t * t * q2y + t * t * t * p1y;
    EXPECT_NEAR(VnGetSubPathNodeX(path, 1, k), cx, 1e-4) << k;
    EXPECT_NEAR(VnGetSubPathNodeY(path, 1, k), cy, 1e-4) << k;
  }
  // The last node is exactly the end point.
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, n), (float)p1x);
  EXPECT_EQ(VnGetSubPathNodeY(path, 1, n), (float)p1y);
}

TEST_F(PathTest, ArcFollowsTheEllipseAndJoinsTheFigure) {
  VnPath* path = Keep(VnCreatePath(3));
  for (int i = 0; i < 3; i++) ASSERT_EQ(VnInitSubPath(path, i, 8), 1);
  // Begun at the arc's start point: a zero-length joining edge, then 4.
  VnBeginSubPath(path, 0, 30, 20);
  EXPECT_EQ(VnAddSubPathArc(path, 0, 20, 20, 10, 6, 0, 90, 4), 1);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 5);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 1), 30.0f);
  EXPECT_EQ(VnGetSubPathNodeY(path, 0, 1), 20.0f);
  // Without a start point the arc's first point becomes it.
  EXPECT_EQ(VnAddSubPathArc(path, 1, 20, 20, 10, 6, 0, 90, 4), 0);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 1), 4);
  for (int k = 0; k <= 4; k++) {
    const double a = (90.0 * k / 4) * kPi / 180;
    EXPECT_NEAR(VnGetSubPathNodeX(path, 1, k), 20 + 10 * std::cos(a), 1e-4) << k;
    EXPECT_NEAR(VnGetSubPathNodeY(path, 1, k), 20 + 6 * std::sin(a), 1e-4) << k;
  }
  EXPECT_EQ(VnGetSubPathNodeX(path, 1, 4), VnGetSubPathNodeX(path, 0, 5));
  // A last node within half a pixel of the first arc point is taken for it.
  VnBeginSubPath(path, 2, 30.4f, 20.2f);
  VnAddSubPathArc(path, 2, 20, 20, 10, 10, 0, -45, 3);
  EXPECT_EQ(VnGetSubPathNodeX(path, 2, 1), 30.4f);
  EXPECT_EQ(VnGetSubPathNodeY(path, 2, 1), 20.2f);
  // Start equal to end adds nothing; an arc needs room for the joining edge.
  EXPECT_EQ(VnAddSubPathArc(path, 2, 0, 0, 5, 5, 45, 45, 2), 0);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 2), 4);
  EXPECT_EQ(VnAddSubPathArc(path, 2, 0, 0, 5, 5, 0, 45, 4), 0);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 2), 4);
}

TEST_F(PathTest, MatrixAppliesNewestOperationFirst) {
  VnPath* path = Keep(VnCreatePath(1));
  ASSERT_EQ(VnInitSubPath(path, 0, 8), 1);
  VnScalePathMatrix(path, 2, 2);
  VnTranslatePathMatrix(path, 5, 0);
  VnBeginSubPath(path, 0, 1, 1);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 0), 12.0f);
  EXPECT_EQ(VnGetSubPathNodeY(path, 0, 0), 2.0f);
  // Push keeps the matrix; rotation by 90 degrees turns x into y.
  VnPushPathMatrix(path);
  VnInitPathMatrix(path);
  VnRotatePathMatrix(path, 90);
  VnAddSubPathLine(path, 0, 3, 0);
  EXPECT_NEAR(VnGetSubPathNodeX(path, 0, 1), 0.0f, 1e-5);
  EXPECT_NEAR(VnGetSubPathNodeY(path, 0, 1), 3.0f, 1e-5);
  VnPopPathMatrix(path);
  VnAddSubPathLine(path, 0, 0, 0);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 2), 10.0f);
  // Pop on an empty stack sets the identity.
  VnPopPathMatrix(path);
  VnAddSubPathLine(path, 0, 7, 9);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 3), 7.0f);
  EXPECT_EQ(VnGetSubPathNodeY(path, 0, 3), 9.0f);
  // Rotation composes with translation: rotate 30 then translate (4, 0).
  VnRotatePathMatrix(path, 30);
  VnTranslatePathMatrix(path, 4, 0);
  VnAddSubPathLine(path, 0, 0, 0);
  const double a = 30 * kPi / 180;
  EXPECT_NEAR(VnGetSubPathNodeX(path, 0, 4), 4 * std::cos(a), 1e-5);
  EXPECT_NEAR(VnGetSubPathNodeY(path, 0, 4), 4 * std::sin(a), 1e-5);
  // Points already added stay.
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 3), 7.0f);
}

TEST_F(PathTest, CopyGoesThroughTheDestinationMatrix) {
  VnPath* src = Keep(VnCreatePath(1));
  ASSERT_EQ(VnInitSubPath(src, 0, 4), 1);
  VnBeginSubPath(src, 0, 0, 0);
  VnAddSubPathLine(src, 0, 1, 0);
  VnAddSubPathLine(src, 0, 1, 1);
  VnAddSubPathLine(src, 0, 0, 1);
  VnPath* dst = Keep(VnCreatePath(2));
  ASSERT_EQ(VnInitSubPath(dst, 0, 10), 1);
  ASSERT_EQ(VnInitSubPath(dst, 1, 10), 1);
  VnTranslatePathMatrix(dst, 100, 0);
  // Without a position the first copied node is the start point.
  EXPECT_EQ(VnAddSubPathCopy(dst, 0, src, 0, 1, -1), 0);
  EXPECT_EQ(VnGetNoOfSubPathEdges(dst, 0), 2);
  EXPECT_EQ(VnGetSubPathNodeX(dst, 0, 0), 101.0f);
  EXPECT_EQ(VnGetSubPathNodeY(dst, 0, 2), 1.0f);
  // With a position it is joined by a line edge.
  VnBeginSubPath(dst, 1, 0, 5);
  EXPECT_EQ(VnAddSubPathCopy(dst, 1, src, 0, 0, 2), 1);
  EXPECT_EQ(VnGetNoOfSubPathEdges(dst, 1), 3);
  EXPECT_EQ(VnGetSubPathNodeX(dst, 1, 1), 100.0f);
  EXPECT_EQ(VnGetSubPathNodeX(dst, 1, 3), 101.0f);
  EXPECT_EQ(VnGetSubPathNodeY(dst, 1, 3), 1.0f);
  // A range beyond the source's end gives 0 and adds nothing.
  EXPECT_EQ(VnAddSubPathCopy(dst, 1, src, 0, 2, 5), 0);
  EXPECT_EQ(VnAddSubPathCopy(dst, 1, src, 0, 4, 1), 0);
  EXPECT_EQ(VnGetNoOfSubPathEdges(dst, 1), 3);
  // Within one sub-path: its own nodes appended again.
  VnInitPathMatrix(dst);
  EXPECT_EQ(VnAddSubPathCopy(dst, 1, dst, 1, 0, 3), 4);
  EXPECT_EQ(VnGetNoOfSubPathEdges(dst, 1), 7);
  EXPECT_EQ(VnGetSubPathNodeX(dst, 1, 4), 100.0f);
  EXPECT_EQ(VnGetSubPathNodeY(dst, 1, 4), 5.0f);
  EXPECT_EQ(VnGetSubPathNodeX(dst, 1, 7), 101.0f);
}

TEST_F(PathTest, ShiftAndEdgeCountEditNodes) {
  VnPath* path = Keep(VnCreatePath(1));
  ASSERT_EQ(VnInitSubPath(path, 0, 5), 1);
  VnScalePathMatrix(path, 10, 10);  // the shift itself is not transformed
  VnBeginSubPath(path, 0, 0, 0);
  for (int i = 1; i <= 4; i++) VnAddSubPathLine(path, 0, (float)i, 0);
  EXPECT_EQ(VnShiftSubPathNodes(path, 0, 0, 1, 1), 0);
  EXPECT_EQ(VnShiftSubPathNodes(path, 0, 2, -1, 0.5f), 2);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 2);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 0), 19.0f);
  EXPECT_EQ(VnGetSubPathNodeY(path, 0, 2), 0.5f);
  EXPECT_EQ(path->SubPaths[0]->OpenFigure, 1);
  EXPECT_EQ(VnShiftSubPathNodes(path, 0, 9, 0, 0), 2);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 0);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 0), 39.0f);
  EXPECT_EQ(path->SubPaths[0]->OpenFigure, 0);

  EXPECT_EQ(VnSetNoOfSubPathEdges(path, 0, 9), 5);  // clamped to the capacity
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 5);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 5), 0.0f);
  EXPECT_EQ(path->SubPaths[0]->PositionSet, 1);
  EXPECT_EQ(VnSetNoOfSubPathEdges(path, 0, -3), -5);
  EXPECT_EQ(path->SubPaths[0]->PositionSet, 0);
  EXPECT_EQ(path->SubPaths[0]->OpenFigure, 0);
}

TEST_F(PathTest, BoundsAndCountsAreDerivedOnDemand) {
  VnPath* path = Keep(VnCreatePath(4));
  ASSERT_EQ(VnInitSubPath(path, 0, 4), 1);
  ASSERT_EQ(VnInitSubPath(path, 1, 4), 1);
  ASSERT_EQ(VnInitSubPath(path, 2, 4), 1);  // begun, but without edges
  VnBeginSubPath(path, 0, 2.7f, 3.2f);
  VnAddSubPathLine(path, 0, 10.5f, 3.9f);
  VnBeginSubPath(path, 1, -4.5f, 20);
  VnAddSubPathLine(path, 1, 0, 21);
  VnAddSubPathLine(path, 1, 0, 25);
  VnCloseSubPath(path, 1);
  VnBeginSubPath(path, 2, 500, 500);
  EXPECT_EQ(path->BoundsValid, 0);
  // Truncated minimum, truncated maximum + 1.
  EXPECT_TRUE(SameRect(VnGetSubPathBounds(path, 0), R(2, 3, 11, 4)));
  EXPECT_TRUE(SameRect(VnGetSubPathBounds(path, 1), R(-4, 20, 1, 26)));
  EXPECT_TRUE(SameRect(VnGetPathBounds(path), R(-4, 3, 11, 26)));
  EXPECT_EQ(path->NoOfOpenSubPaths, 1);
  EXPECT_EQ(path->NoOfClosedSubPaths, 1);
  EXPECT_EQ(path->NoOfEdges, 4);
  VnSetSubPathNode(path, 0, 1, 30, 3);
  EXPECT_EQ(path->BoundsValid, 0);
  EXPECT_TRUE(SameRect(VnGetPathBounds(path), R(-4, 3, 31, 26)));
}

/*******************************************************************************
 * Edge lists
 ******************************************************************************/

TEST_F(PathTest, FillEdgeListDropsDuplicatesAndClosesEveryOutline) {
  VnPath* path = Keep(VnCreatePath(3));
  ASSERT_EQ(VnInitSubPath(path, 0, 6), 1);
  VnBeginSubPath(path, 0, 1, 1);
  VnAddSubPathLine(path, 0, 1.01f, 1.02f);  // the same 1/16 pixel as node 0
  VnAddSubPathLine(path, 0, 5.5f, 1);
  VnAddSubPathLine(path, 0, 5.5f, 4.25f);
  std::vector<int32_t> edges(VnFillEdgeListWords(path->SubPaths[0]), -7);
  const int32_t words = PrepareForFillPath(path->SubPaths[0], edges.data(), 100, 50, 1);
  const std::vector<int32_t> expected = {3, 116, 66, 188, 66, 188, 118, 116, 66};
  ASSERT_EQ(words, (int32_t)expected.size());
  EXPECT_EQ(std::vector<int32_t>(edges.begin(), edges.begin() + words), expected);
  // Flipped: y x -1 + offset.
  PrepareForFillPath(path->SubPaths[0], edges.data(), 0, 1000, -1);
  EXPECT_EQ(edges[2], 1000 - 16);
  EXPECT_EQ(edges[6], 1000 - 68);
  // A closed outline is not repeated; a single point gives nothing.
  ASSERT_EQ(VnInitSubPath(path, 1, 4), 1);
  VnBeginSubPath(path, 1, 0, 0);
  VnAddSubPathLine(path, 1, 2, 0);
  VnAddSubPathLine(path, 1, 2, 2);
  VnCloseSubPath(path, 1);
  EXPECT_EQ(PrepareForFillPath(path->SubPaths[1], edges.data(), 0, 0, 1), 1 + 2 * 4);
  EXPECT_EQ(edges[0], 3);
  ASSERT_EQ(VnInitSubPath(path, 2, 4), 1);
  VnBeginSubPath(path, 2, 3, 3);
  VnAddSubPathLine(path, 2, 3.01f, 3);
  EXPECT_EQ(PrepareForFillPath(path->SubPaths[2], edges.data(), 0, 0, 1), 0);
}

TEST_F(PathTest, StrokeStyleIsAdjustedForThinLines) {
  VnStrokeParams p;
  VnInitStrokeParams(3.0f, Style(3, 3, 2), 4, &p);
  EXPECT_EQ(p.StartCap, VN_PATH_CAP_POINTED);
  EXPECT_EQ(p.EndCap, VN_PATH_CAP_POINTED);
  EXPECT_EQ(p.Join, VN_PATH_JOIN_ROUND);
  VnInitStrokeParams(2.0f, Style(0, 1, 2), 4, &p);
  EXPECT_EQ(p.Join, VN_PATH_JOIN_BEVEL);
  EXPECT_EQ(p.Steps, 0);
  EXPECT_EQ(p.StepCos, 0.0f);
  VnInitStrokeParams(10.0f, Style(3, 0, 0), 4, &p);
  EXPECT_EQ(p.Steps, 4);  // ceiling(0.15 x 10 + 0.5) + 2
  EXPECT_NEAR(p.StepCos, std::cos(kPi / 4), 1e-6);
  EXPECT_NEAR(p.StepSin, std::sin(kPi / 4), 1e-6);
  EXPECT_EQ(p.HalfWidth, 5.0f);
}

TEST_F(PathTest, StrokeMarginCoversMitersAndSquareCaps) {
  struct Case {
    float Width;
    uint32_t Style;
    float Limit;
    int32_t Margin;
  } cases[] = {
      {10, Style(0, 0, 1), 3, 15},    // miter: h x L
      {10, Style(0, 0, 1), 1, 5},     // miter with L <= 1: h
      {10, Style(0, 0, 0), 3, 5},     // h + 0.5, truncated
      {10, Style(1, 0, 0), 3, 7},     // square cap: 1.5 h
      {10, Style(0, 1, 1), 1.1f, 7},  // square cap with a small miter limit: still 1.5 h
      {10, Style(1, 1, 1), 4, 20},    // the miter reaches further
  };
  for (const Case& c : cases) {
    VnStrokeParams p;
    VnInitStrokeParams(c.Width, c.Style, c.Limit, &p);
    EXPECT_EQ(p.Margin, c.Margin) << c.Width << " " << c.Style << " " << c.Limit;
  }
}

// The stroke edge list of one sub-path, with buffers of exactly the sizes
// the path code asks for (so that the sanitizers see any overrun).
struct StrokeList {
  std::vector<int32_t> Edges;
  int32_t Words = 0;
  int32_t Estimate = 0;
  StrokeList(VnSubPath* aSub, float aWidth, uint32_t aStyle, float aLimit, int32_t aScaleY = 1) {
    VnStrokeParams p;
    VnInitStrokeParams(aWidth, aStyle, aLimit, &p);
    Estimate = VnStrokeEdgeListWords(aSub, &p);
    std::vector<int32_t> edges(Estimate);
    std::vector<float> scratch(VnStrokeScratchFloats(aSub));
    Words = PrepareForStrokePath(aSub, &p, edges.data(), scratch.data(), 0, 0, aScaleY);
    Edges.assign(edges.begin(), edges.begin() + Words);
  }
  // The points of polygon k (without the closing repeat).
  std::vector<std::pair<int32_t, int32_t>> Polygon(int aIndex) const {
    size_t i = 0;
    for (int k = 0; k < aIndex; k++) i += 1 + 2 * (Edges[i] + 1);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t j = 0; j < Edges[i]; j++) out.push_back({Edges[i + 1 + 2 * j], Edges[i + 2 + 2 * j]});
    return out;
  }
  bool Has(int aPolygon, int32_t aX, int32_t aY) const {
    for (auto& pt : Polygon(aPolygon))
      if (pt.first == aX && pt.second == aY) return true;
    return false;
  }
};

TEST_F(PathTest, RightAngleGetsTheMiterOnlyWithinTheLimit) {
  VnPath* path = Build({{MoveTo(0, 0), LineTo(20, 0), LineTo(20, 20)}});
  VnSubPath* sub = path->SubPaths[0];
  // The turn is clockwise on the screen: the outer corner lies at (20 + h, -h).
  // Width 8, limit 2: t = 1, 2 / h = 0.5 <= 1 <= sqrt(3): the miter point.
  StrokeList miter(sub, 8, Style(0, 0, 1), 2);
  EXPECT_TRUE(miter.Has(0, 24 * 16, -4 * 16));
  // Limit 1.2: sqrt(0.44) < 1: a bevel from (20, -4) to (24, 0).
  StrokeList bevel(sub, 8, Style(0, 0, 1), 1.2f);
  EXPECT_FALSE(bevel.Has(0, 24 * 16, -4 * 16));
  EXPECT_TRUE(bevel.Has(0, 20 * 16, -4 * 16));
  EXPECT_TRUE(bevel.Has(0, 24 * 16, 0));
  // Width 2: 2 / h = 2 > 1, a bevel whatever the limit.
  StrokeList thin(sub, 2, Style(0, 0, 1), 100);
  EXPECT_FALSE(thin.Has(0, 21 * 16, -1 * 16));
  EXPECT_TRUE(thin.Has(0, 20 * 16, -1 * 16));
  EXPECT_TRUE(thin.Has(0, 21 * 16, 0));
  // The inner side of a sharp turn is joined like a bevel: the two offset
  // lines end at (16, 0) and begin at (20, 4), the overlap is filled by the
  // non-zero rule.
  EXPECT_TRUE(miter.Has(0, 16 * 16, 0));
  EXPECT_TRUE(miter.Has(0, 20 * 16, 4 * 16));
  EXPECT_FALSE(miter.Has(0, 16 * 16, 4 * 16));
  // A slight turn on the inner side meets at the crossing of the offset
  // lines instead (A within a pixel of B).
  VnPath* slight = Build({{MoveTo(0, 0), LineTo(20, 0), LineTo(40, 1)}});
  StrokeList gentle(slight->SubPaths[0], 8, Style(0, 0, 0), 4);
  EXPECT_EQ(gentle.Polygon(0).size(), 6u);
}

TEST_F(PathTest, RoundCapOfWidthTenAddsThreePoints) {
  VnPath* path = Build({{MoveTo(10, 10), LineTo(50, 10)}});
  StrokeList round(path->SubPaths[0], 10, Style(0, 3, 0), 4);
  StrokeList flat(path->SubPaths[0], 10, Style(0, 0, 0), 4);
  EXPECT_EQ(round.Polygon(0).size(), flat.Polygon(0).size() + 3);
  // From the offset vector (0, -5) turned by 45, 90 and 135 degrees.
  const double r = 5;
  for (int k = 1; k <= 3; k++) {
    const double a = -kPi / 2 + k * kPi / 4;
    const int32_t x = (int32_t)(16 * (50 + r * std::cos(a))), y = (int32_t)(16 * (10 + r * std::sin(a)));
    bool found = false;
    for (auto& pt : round.Polygon(0)) found |= std::abs(pt.first - x) <= 1 && std::abs(pt.second - y) <= 1;
    EXPECT_TRUE(found) << k;
  }
  EXPECT_TRUE(round.Has(0, 55 * 16, 10 * 16));  // the tip at 90 degrees
  // Pointed: the one tip point; square: the end moved on by h.
  StrokeList pointed(path->SubPaths[0], 10, Style(2, 2, 0), 4);
  EXPECT_TRUE(pointed.Has(0, 55 * 16, 10 * 16));
  EXPECT_TRUE(pointed.Has(0, 5 * 16, 10 * 16));
  StrokeList square(path->SubPaths[0], 10, Style(1, 1, 0), 4);
  EXPECT_TRUE(square.Has(0, 55 * 16, 5 * 16));
  EXPECT_TRUE(square.Has(0, 5 * 16, 15 * 16));
}

TEST_F(PathTest, ClosedStrokeGivesOuterAndInnerOutline) {
  VnPath* path = Build({{MoveTo(0, 0), LineTo(40, 0), LineTo(40, 40), LineTo(0, 40), ClosePath()}});
  StrokeList list(path->SubPaths[0], 4, Style(0, 0, 1), 4);
  ASSERT_GT(list.Words, 0);
  // The outer outline: the four miter points (the first written at node
  // 0) and the last edge's end, on the line back to the first.
  auto outer = list.Polygon(0), inner = list.Polygon(1);
  EXPECT_EQ(outer.size(), 5u);
  EXPECT_TRUE(list.Has(0, -2 * 16, -2 * 16));
  EXPECT_TRUE(list.Has(0, 42 * 16, -2 * 16));
  EXPECT_TRUE(list.Has(0, 42 * 16, 42 * 16));
  EXPECT_TRUE(list.Has(0, -2 * 16, 42 * 16));
  // The inner outline, walked back: both offset ends at every corner.
  EXPECT_EQ(inner.size(), 8u);
  for (auto& pt : inner) {
    EXPECT_TRUE(pt.first >= 0 && pt.first <= 40 * 16 && pt.second >= 0 && pt.second <= 40 * 16);
    EXPECT_TRUE(pt.first == 2 * 16 || pt.first == 38 * 16 || pt.second == 2 * 16 || pt.second == 38 * 16);
  }
  EXPECT_EQ((int32_t)list.Edges.size(), 1 + 2 * 6 + 1 + 2 * 9);
}

// Random sub-paths: the stroke edge list never needs more words than its
// estimate nor more scratch than asked for (the buffers have exactly those
// sizes, so the sanitizer builds catch any overrun), and its polygons are
// well formed.
TEST_F(PathTest, StrokeNeverWritesBeyondItsSizeEstimate) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> coord(-60.0f, 60.0f);
  std::uniform_int_distribution<int> pick(0, 99);
  VnPath* path = Keep(VnCreatePath(1));
  int64_t checked = 0;
  for (int iteration = 0; iteration < 4000; iteration++) {
    const int n = 1 + pick(rng) % 12;
    ASSERT_EQ(VnInitSubPath(path, 0, n + 1), 1);
    float x = coord(rng), y = coord(rng);
    VnBeginSubPath(path, 0, x, y);
    for (int i = 0; i < n; i++) {
      const int kind = pick(rng);
      if (kind < 15) {
        // repeat the node (zero-length edge)
      } else if (kind < 30) {
        // nearly straight on, or nearly back
        const float dx = x - VnGetSubPathNodeX(path, 0, i > 0 ? i - 1 : 0);
        const float dy = y - VnGetSubPathNodeY(path, 0, i > 0 ? i - 1 : 0);
        const float s = kind < 22 ? 1.0f : -1.0f;
        x += s * dx + 1e-3f * coord(rng);
        y += s * dy + 1e-3f * coord(rng);
      } else if (kind < 35) {
        x += 1e-4f * coord(rng);  // tiny edges
      } else {
        x = coord(rng);
        y = coord(rng);
      }
      VnAddSubPathLine(path, 0, x, y);
    }
    if (pick(rng) < 40) VnCloseSubPath(path, 0);
    const float widths[] = {0.5f, 1.0f, 2.5f, 3.5f, 6.0f, 11.0f, 31.0f, 90.0f};
    const float width = widths[pick(rng) % 8];
    const float limits[] = {0.5f, 1.0f, 1.2f, 2.0f, 4.0f, 50.0f};
    const float limit = limits[pick(rng) % 6];
    const uint32_t style = Style(pick(rng) % 4, pick(rng) % 4, pick(rng) % 3);
    StrokeList list(path->SubPaths[0], width, style, limit, pick(rng) < 50 ? 1 : -1);
    ASSERT_LE(list.Words, list.Estimate) << "iteration " << iteration;
    // Every polygon: count > 0, its points, the first repeated.
    size_t i = 0;
    while (i < list.Edges.size()) {
      const int32_t count = list.Edges[i];
      ASSERT_GT(count, 0);
      ASSERT_LE(i + 1 + 2 * (count + 1), list.Edges.size());
      EXPECT_EQ(list.Edges[i + 1], list.Edges[i + 1 + 2 * count]);
      EXPECT_EQ(list.Edges[i + 2], list.Edges[i + 2 + 2 * count]);
      i += 1 + 2 * (count + 1);
    }
    checked += list.Words;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(PathTest, ZeroLengthEdgesChangeNoStroke) {
  // Repeated nodes are skipped by the walk: the same outline as without.
  VnPath* plain = Build({{MoveTo(10, 10), LineTo(40, 12), LineTo(30, 40), ClosePath()},
                         {MoveTo(50, 50), LineTo(70, 50), LineTo(70, 80)}});
  VnPath* repeated = Build({{MoveTo(10, 10), LineTo(10, 10), LineTo(40, 12), LineTo(40, 12), LineTo(30, 40),
                             ClosePath()},
                            {MoveTo(50, 50), LineTo(50, 50), LineTo(70, 50), LineTo(70, 80), LineTo(70, 80)}});
  for (uint32_t style : {Style(0, 0, 0), Style(1, 2, 1), Style(3, 3, 2), Style(2, 1, 2)})
    for (int i = 0; i < 2; i++) {
      StrokeList a(plain->SubPaths[i], 8, style, 4), b(repeated->SubPaths[i], 8, style, 4);
      EXPECT_EQ(a.Edges, b.Edges) << style << " " << i;
    }
}

TEST_F(PathTest, FlippedStrokeIsTheMirrorImage) {
  VnPath* path = Build({{MoveTo(8, 6), LineTo(50, 20), LineTo(20, 44), CubicTo(30, 50, 50, 50, 56, 30, 12)}});
  const int w = 64, h = 56;
  for (uint32_t style : {Style(0, 1, 0), Style(2, 3, 1), Style(3, 0, 2)}) {
    VnBitmap* up = VnGetBitmapFromStrokePath(w, h, path, 0, 6, 4, 0, 0, style, 1);
    VnBitmap* down = VnGetBitmapFromStrokePath(w, h, path, 1, 6, 4, 0, 0, style, 1);
    std::vector<uint8_t> a = Coverage(up), b = Coverage(down);
    VnFreeBitmap(up);
    VnFreeBitmap(down);
    int differing = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) differing += std::abs(a[y * w + x] - b[(h - 1 - y) * w + x]) > 16;
    EXPECT_LE(differing, 2) << style;
  }
}

TEST_F(PathTest, StrokeScratchHoldsTheClosingTurnValue) {
  // n edges need 3 n + 1 floats: the directions, n turn values and c_n.
  VnPath* path = Build({{MoveTo(0, 0), LineTo(10, 0), LineTo(10, 10), ClosePath()}});
  VnSubPath* sub = path->SubPaths[0];
  ASSERT_EQ(sub->NoOfEdges, 3);
  EXPECT_EQ(VnStrokeScratchFloats(sub), 10);
  VnStrokeParams p;
  VnInitStrokeParams(4, Style(0, 0, 0), 4, &p);
  std::vector<int32_t> edges(VnStrokeEdgeListWords(sub, &p));
  std::vector<float> scratch(VnStrokeScratchFloats(sub) + 1, -99.0f);
  PrepareForStrokePath(sub, &p, edges.data(), scratch.data(), 0, 0, 1);
  EXPECT_NE(scratch[9], -99.0f);   // c_n, the last float asked for
  EXPECT_EQ(scratch[10], -99.0f);  // nothing beyond
}

/*******************************************************************************
 * Fill and stroke tasks
 ******************************************************************************/

// Native pixel -> RGBA of an opaque image (the golden files' form).
vntest::RgbaImage ToRgba(VnBitmap* aBitmap) {
  vntest::RgbaImage image;
  const int w = aBitmap->FrameSize.X, h = aBitmap->FrameSize.Y;
  image.Width = w;
  image.Height = h;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, R(0, 0, w, h), 1, 0);
  if (lock == nullptr) return image;
  for (int y = 0; y < h; y++) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1);
    for (int x = 0; x < w; x++) {
      const uint32_t p = row[x];
      image.Pixels.push_back((uint8_t)(p >> 16));
      image.Pixels.push_back((uint8_t)(p >> 8));
      image.Pixels.push_back((uint8_t)p);
      image.Pixels.push_back((uint8_t)(p >> 24));
    }
  }
  VnUnlockBitmap(lock);
  return image;
}

uint32_t PixelOf(VnBitmap* aBitmap, int x, int y) {
  VnBitmapFrame* frame = MapBitmapFrame(aBitmap, 0);
  return vngfxtest::NativePixel(frame->Surface, frame->OriginX + x, frame->OriginY + y);
}

VnIssue* IssueOf(VnBitmap* aBitmap) { return MapBitmapFrame(aBitmap, 0)->Surface->Issue; }

TEST_F(PathTest, FillRecordsOnePolygonTask) {
  VnBitmap* dst = Native(64, 48);
  VnPath* path = Build({{MoveTo(2, 3), LineTo(20, 3), LineTo(20, 15), ClosePath()},
                        {MoveTo(30, 30), LineTo(33.5f, 31), LineTo(31, 36)}});
  const VnColor c1 = C(255, 0, 0), c2 = C(0, 255, 0), c3 = C(0, 0, 255), c4 = C(9, 9, 9);
  VnFillPath(dst, path, 0, kUnclipped, R(5, 4, 60, 44), 0, P(1, 2), c1, c1, c3, c3, 1, 1, 0);
  VnIssue* issue = IssueOf(dst);
  ASSERT_NE(issue, nullptr);
  VnTask* task = issue->Tasks;
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->Kind, VN_TASK_POLYGON);
  EXPECT_EQ(task->Flags, VN_TASK_BLEND | VN_TASK_FILTER_BIT | 0x06);  // vertical gradient
  VnBitmapFrame* frame = MapBitmapFrame(dst, 0);
  const int ox = frame->OriginX, oy = frame->OriginY;
  // Path bounds (2, 3)-(34, 37) placed at (6, 6), grown by 1, in the rectangle.
  EXPECT_EQ(task->X1, 7 + ox);
  EXPECT_EQ(task->Y1, 8 + oy);
  EXPECT_EQ(task->X2, 41 + ox);
  EXPECT_EQ(task->Y2, 44 + oy);
  VnPolygonTaskData* data = static_cast<VnPolygonTaskData*>(task->Data);
  EXPECT_EQ(data->Rect.X1, 5 + ox);
  EXPECT_EQ(data->Rect.Y2, 44 + oy);
  EXPECT_EQ(data->FillRule, 0);
  EXPECT_EQ(data->Unused, 0);
  EXPECT_EQ(data->Colors[0], VnPackColor(255, 0, 0, 255));
  EXPECT_EQ(data->Colors[2], VnPackColor(0, 0, 255, 255));
  // The edge lists back to back, ended by a zero word.
  std::vector<int32_t> expected;
  for (int i = 0; i < 2; i++) {
    std::vector<int32_t> one(VnFillEdgeListWords(path->SubPaths[i]));
    int32_t words = PrepareForFillPath(path->SubPaths[i], one.data(), (6 + ox) * 16, (6 + oy) * 16, 1);
    expected.insert(expected.end(), one.begin(), one.begin() + words);
  }
  expected.push_back(0);
  const int32_t* edges = VnPolygonTaskEdges(data);
  EXPECT_EQ(std::vector<int32_t>(edges, edges + expected.size()), expected);
  // Unused bytes were given back.
  EXPECT_EQ(issue->DataPtr - reinterpret_cast<uint8_t*>(data),
            VnTaskDataSize(VnTaskDataSize((int32_t)sizeof(VnPolygonTaskData)) + 4 * (int32_t)expected.size()));

  // Colour bits: one colour, a full gradient.
  VnFillPath(dst, path, 0, kUnclipped, R(0, 0, 64, 48), 0, P(0, 0), c4, c4, c4, c4, 0, 0, 1);
  EXPECT_EQ(IssueOf(dst)->Tasks->Flags, 0x02);
  EXPECT_EQ(static_cast<VnPolygonTaskData*>(IssueOf(dst)->Tasks->Data)->FillRule, 1);
  VnFillPath(dst, path, 0, kUnclipped, R(0, 0, 64, 48), 0, P(0, 0), c1, c2, c3, c4, 0, 0, 1);
  EXPECT_EQ(IssueOf(dst)->Tasks->Flags, 0x04);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(PathTest, FillDrawsNothingWithoutEdgesAreaOrColour) {
  VnBitmap* dst = Native(32, 32);
  const VnColor red = C(255, 0, 0), clear = C(0, 0, 0, 0);
  // Sub-paths without edges, a null path.
  VnPath* empty = Keep(VnCreatePath(2));
  ASSERT_EQ(VnInitSubPath(empty, 0, 4), 1);
  VnBeginSubPath(empty, 0, 5, 5);
  VnFillPath(dst, empty, 0, kUnclipped, R(0, 0, 32, 32), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  VnFillPath(dst, nullptr, 0, kUnclipped, R(0, 0, 32, 32), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  VnPath* square = Build({{MoveTo(0, 0), LineTo(10, 0), LineTo(10, 10), LineTo(0, 10), ClosePath()}});
  // Blend with four transparent colours; placed outside the frame; clipped away.
  VnFillPath(dst, square, 0, kUnclipped, R(0, 0, 32, 32), 0, P(0, 0), clear, clear, clear, clear, 1, 1, 1);
  VnFillPath(dst, square, 0, kUnclipped, R(0, 0, 32, 32), 0, P(40, 0), red, red, red, red, 0, 1, 1);
  VnFillPath(dst, square, 0, R(20, 20, 30, 30), R(0, 0, 32, 32), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  VnIssue* issue = IssueOf(dst);
  EXPECT_TRUE(issue == nullptr || issue->Tasks == nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // Without blend transparent colours are drawn (they overwrite).
  VnFillPath(dst, square, 0, kUnclipped, R(0, 0, 32, 32), 0, P(0, 0), clear, clear, clear, clear, 0, 1, 1);
  ASSERT_NE(IssueOf(dst), nullptr);
  EXPECT_NE(IssueOf(dst)->Tasks, nullptr);
}

TEST_F(PathTest, InvalidAndTaggedDestinationsAreRefused) {
  VnPath* square = Build({{MoveTo(0, 0), LineTo(10, 0), LineTo(10, 10), ClosePath()}});
  const VnColor red = C(255, 0, 0);
  VnBitmap* alpha = KeepBitmap(VnCreateBitmap(VnSurfaceFormatAlpha8, P(16, 16), 0, 1));
  ASSERT_NE(alpha, nullptr);
  vntest::ClearConsole();
  VnFillPath(alpha, square, 0, kUnclipped, R(0, 0, 16, 16), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 157"), std::string::npos);
  VnStrokePath(alpha, square, 0, kUnclipped, R(0, 0, 16, 16), 0, P(0, 0), 2, 0, 4, red, red, red, red, 0, 1);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 158"), std::string::npos);
  VnFillPath(nullptr, square, 0, kUnclipped, R(0, 0, 16, 16), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 157"), std::string::npos);
  // A surface with a cache tag (as a resource bitmap's).
  VnBitmap* dst = Native(16, 16);
  VnSurface* surface = MapBitmapFrame(dst, 0)->Surface;
  surface->Tag2 = 1;
  VnFillPath(dst, square, 0, kUnclipped, R(0, 0, 16, 16), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 342"), std::string::npos);
  VnStrokePath(dst, square, 0, kUnclipped, R(0, 0, 16, 16), 0, P(0, 0), 2, 0, 4, red, red, red, red, 0, 1);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 343"), std::string::npos);
  surface->Tag2 = 0;
  // A stroke without width draws nothing and reports nothing.
  VnStrokePath(dst, square, 0, kUnclipped, R(0, 0, 16, 16), 0, P(0, 0), 0, 0, 4, red, red, red, red, 0, 1);
  VnStrokePath(dst, square, 0, kUnclipped, R(0, 0, 16, 16), 0, P(0, 0), NAN, 0, 4, red, red, red, red, 0, 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
  EXPECT_TRUE(surface->Issue == nullptr || surface->Issue->Tasks == nullptr);
}

TEST_F(PathTest, FilledPixelsMatchTheAlpha8Rendering) {
  // A red fill over black (overwrite of an opaque colour with coverage)
  // equals the Alpha8 bitmap of the same path, placed and flipped.
  VnBitmap* dst = Native(60, 50);
  VnFillRectangle(dst, 0, kUnclipped, R(0, 0, 60, 50), C(0, 0, 0), C(0, 0, 0), C(0, 0, 0), C(0, 0, 0), 0);
  VnPath* path = Build({{MoveTo(3.3f, 2), LineTo(40, 10.6f), LineTo(12, 30.25f), ClosePath()}});
  const VnColor red = C(255, 0, 0);
  VnFillPath(dst, path, 0, kUnclipped, R(4, 5, 56, 45), 1, P(2, -3), red, red, red, red, 1, 1, 1);
  VnFlushBitmap(dst);
  // Flip: path y grows upwards from y = 45 - 3 = 42; x from 4 + 2 = 6.
  VnBitmap* alpha = VnGetBitmapFromFillPath(60, 42, path, 1, 6, 0, 1, 1);
  ASSERT_NE(alpha, nullptr);
  std::vector<uint8_t> cov = Coverage(alpha);
  VnFreeBitmap(alpha);
  int covered = 0;
  for (int y = 0; y < 50; y++)
    for (int x = 0; x < 60; x++) {
      const int a = y < 42 ? cov[y * 60 + x] : 0;
      const uint32_t px = PixelOf(dst, x, y);
      covered += a > 0;
      EXPECT_EQ(px >> 24, 255u) << x << "," << y;
      EXPECT_NEAR((int)((px >> 16) & 0xFF), a, 1) << x << "," << y;
      EXPECT_EQ(px & 0xFFFF, 0u) << x << "," << y;
    }
  EXPECT_GT(covered, 200);
}

// Nodes that are infinite or NaN (path data such as "m1e39 0 l-1e39 0")
// rasterise safely: the sanitizers see no undefined behaviour and a
// sub-path with such a node is skipped, while the finite ones are drawn.
TEST_F(PathTest, InfiniteAndNaNNodesRasteriseSafely) {
  const float inf = INFINITY, nan = NAN;
  VnPath* svg = Keep(VnCreatePathFromSVGString(u"m1e39 0 l-1e39 0 l5 5z", 1.0f, 1.0f, 0.0f, 0.0f, 0.0f));
  const Shape shapes[] = {
      {{MoveTo(inf, 0), LineTo(nan, 0), LineTo(nan, 5), ClosePath()}},
      {{MoveTo(-inf, -inf), LineTo(inf, inf), LineTo(inf, -inf), ClosePath()}},
      {{MoveTo(nan, nan), LineTo(nan, nan), LineTo(nan, nan)}},
  };
  std::vector<VnPath*> paths = {svg};
  for (const Shape& shape : shapes) paths.push_back(Build(shape));
  VnBitmap* dst = Native(40, 30);
  const VnColor black = C(0, 0, 0), red = C(255, 0, 0);
  for (VnPath* path : paths) {
    VnFillRectangle(dst, 0, kUnclipped, R(0, 0, 40, 30), black, black, black, black, 0);
    for (int32_t aa = 0; aa <= 1; aa++) {
      VnFillPath(dst, path, 0, kUnclipped, R(0, 0, 40, 30), 0, P(0, 0), red, red, red, red, 1, aa, 1);
      VnStrokePath(dst, path, 0, kUnclipped, R(0, 0, 40, 30), 0, P(0, 0), 3.0f, 0, 4.0f, red, red, red, red, 1, aa);
      for (VnBitmap* b : {VnGetBitmapFromFillPath(40, 30, path, 0, 0, 0, aa, 1),
                          VnGetBitmapFromStrokePath(40, 30, path, 0, 3.0f, 4.0f, 0, 0, 0, aa),
                          VnGetBlurredBitmapFromFillPath(40, 30, path, 0, 0, 0, aa, 1, 3)}) {
        if (b == nullptr) continue;
        const std::vector<uint8_t> coverage = Coverage(b);
        VnFreeBitmap(b);
        for (uint8_t a : coverage) ASSERT_EQ(a, 0);
      }
    }
    VnFlushBitmap(dst);
    for (int32_t y = 0; y < 30; y++)
      for (int32_t x = 0; x < 40; x++) ASSERT_EQ(PixelOf(dst, x, y), 0xFF000000u) << x << "," << y;
  }
  // Beside a skipped sub-path a finite one is drawn as alone.
  VnPath* mixed = Build({{MoveTo(inf, 0), LineTo(nan, 0), LineTo(5, 5), ClosePath()},
                         {MoveTo(10, 10), LineTo(20, 10), LineTo(20, 20), LineTo(10, 20), ClosePath()}});
  VnPath* alone = Build({{MoveTo(10, 10), LineTo(20, 10), LineTo(20, 20), LineTo(10, 20), ClosePath()}});
  EXPECT_EQ(FillCoverage(mixed, 40, 30, true), FillCoverage(alone, 40, 30, true));
  vntest::ClearConsole();
}

TEST_F(PathTest, StrokeAreaFollowsTheMargin) {
  VnBitmap* dst = Native(100, 100);
  VnPath* path = Build({{MoveTo(40, 40), LineTo(60, 40), LineTo(60, 60)}});
  const VnColor red = C(255, 0, 0);
  VnStrokePath(dst, path, 0, kUnclipped, R(0, 0, 100, 100), 0, P(0, 0), 10, Style(0, 0, 1), 3, red, red, red,
               red, 1, 1);
  VnTask* task = IssueOf(dst)->Tasks;
  ASSERT_NE(task, nullptr);
  VnBitmapFrame* frame = MapBitmapFrame(dst, 0);
  // Bounds (40, 40)-(61, 61), margin 15: x1 by 17, the others by 16.
  EXPECT_EQ(task->X1 - frame->OriginX, 23);
  EXPECT_EQ(task->Y1 - frame->OriginY, 24);
  EXPECT_EQ(task->X2 - frame->OriginX, 77);
  EXPECT_EQ(task->Y2 - frame->OriginY, 77);
  EXPECT_EQ(static_cast<VnPolygonTaskData*>(task->Data)->FillRule, 1);
  EXPECT_EQ(task->Flags, VN_TASK_BLEND | VN_TASK_FILTER_BIT | VN_TASK_SOLID);
}

// A square-capped stroke whose end edge runs diagonally reaches h x sqrt(2)
// beyond its end node; with miter joins and a small limit its pixels must
// still all be drawn.
TEST_F(PathTest, SquareCapCornersAreNotClippedWithMiterJoins) {
  VnBitmap* dst = Native(100, 100);
  VnFillRectangle(dst, 0, kUnclipped, R(0, 0, 100, 100), C(0, 0, 0), C(0, 0, 0), C(0, 0, 0), C(0, 0, 0), 0);
  VnPath* path = Build({{MoveTo(30, 30), LineTo(70, 70)}});
  const VnColor red = C(255, 0, 0);
  const float width = 20;
  VnStrokePath(dst, path, 0, kUnclipped, R(0, 0, 100, 100), 0, P(0, 0), width, Style(1, 1, 1), 1.0f, red, red,
               red, red, 0, 1);
  VnFlushBitmap(dst);
  VnBitmap* alpha = VnGetBitmapFromStrokePath(100, 100, path, 0, width, 1.0f, 0, 0, Style(1, 1, 1), 1);
  ASSERT_NE(alpha, nullptr);
  std::vector<uint8_t> cov = Coverage(alpha);
  VnFreeBitmap(alpha);
  // The cap corner lies at (84.1, 70), 10 sqrt(2) from the end node; the
  // miter margin alone (10) would end the area at x = 82.
  EXPECT_GT(cov[70 * 100 + 82], 200);
  EXPECT_GT((int)((PixelOf(dst, 82, 70) >> 16) & 0xFF), 200);
  EXPECT_GT((int)((PixelOf(dst, 83, 70) >> 16) & 0xFF), 100);
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 100; x++)
      ASSERT_NEAR((int)((PixelOf(dst, x, y) >> 16) & 0xFF), cov[y * 100 + x], 1) << x << "," << y;
}

TEST_F(PathTest, BigPolygonStartsOnAFreshIssue) {
  VnBitmap* dst = Native(64, 64);
  const VnColor red = C(255, 0, 0);
  // Many edges: the estimate does not fit behind the small fills before it.
  const int n = 700;
  Shape big = {{ArcOf(32, 32, 20, 20, 0, 360, n), ClosePath()}};
  VnPath* circle = Build(big);
  VnPath* square = Build({{MoveTo(0, 0), LineTo(4, 0), LineTo(4, 4), ClosePath()}});
  for (int i = 0; i < 40; i++)
    VnFillPath(dst, square, 0, kUnclipped, R(0, 0, 64, 64), 0, P(i, 0), red, red, red, red, 0, 1, 1);
  VnIssue* before = IssueOf(dst);
  ASSERT_NE(before, nullptr);
  VnFillPath(dst, circle, 0, kUnclipped, R(0, 0, 64, 64), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
  VnIssue* issue = IssueOf(dst);
  ASSERT_NE(issue, nullptr);
  // The polygon's task is the only one of its issue.
  ASSERT_NE(issue->Tasks, nullptr);
  EXPECT_EQ(issue->Tasks->Kind, VN_TASK_POLYGON);
  EXPECT_EQ(issue->Tasks->Next, nullptr);
  VnFlushBitmap(dst);
  EXPECT_EQ(PixelOf(dst, 32, 32), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(dst, 42, 0), 0xFFFF0000u);  // inside the last small triangle
}

// A polygon behind whatever the issue already holds is drawn wherever the
// issue's free room ends: the fill of a two-part shape (flipped, even-odd,
// over an opaque copy) recorded after every amount of task data from none
// to a full issue, eight bytes at a time, is either recorded in the current
// issue or starts on a fresh one, never dropped.
TEST_F(PathTest, PolygonIsDrawnWhereverTheIssueRoomEnds) {
  VnBitmap* photo = Native(48, 40);
  VnFillRectangle(photo, 0, kUnclipped, R(0, 0, 48, 40), C(0, 0, 255), C(0, 0, 255), C(0, 0, 255), C(0, 0, 255), 0);
  VnFlushBitmap(photo);
  VnPath* shape = Build({{MoveTo(0, 0), LineTo(70, 0), LineTo(35, 60), ClosePath()},
                         {MoveTo(25, 12), LineTo(45, 12), LineTo(35, 30), ClosePath()}});
  const VnColor green = C(0, 255, 0);
  for (int32_t pad = 0; pad < IssueSize; pad += 8) {
    VnBitmap* dst = Native(80, 70);
    VnFillRectangle(dst, 0, kUnclipped, R(0, 0, 80, 70), C(0, 0, 0), C(0, 0, 0), C(0, 0, 0), C(0, 0, 0), 0);
    VnCopyBitmap(dst, photo, 0, 0, kUnclipped, R(8, 14, 56, 54), P(0, 0), C(255, 255, 255), C(255, 255, 255),
                 C(255, 255, 255), C(255, 255, 255), 0);
    VnIssue* issue = IssueOf(dst);
    ASSERT_NE(issue, nullptr);
    if (pad > 0 && VnAllocTaskData(issue, pad) == nullptr) break;
    VnFillPath(dst, shape, 0, kUnclipped, R(4, 2, 76, 66), 1, P(0, 0), green, green, green, green, 1, 1, 0);
    EXPECT_EQ(vntest::TakeConsole(), "") << "after " << pad << " bytes";
    VnFlushBitmap(dst);
    // Flipped: path y upwards from y = 66, the apex at (39, 6), the hole's
    // at (39, 36). The fill inside the outline, over the copy and beside
    // it; in the hole the copy shows.
    EXPECT_EQ(PixelOf(dst, 39, 12), 0xFF00FF00u) << "after " << pad << " bytes";
    EXPECT_EQ(PixelOf(dst, 10, 63), 0xFF00FF00u) << "after " << pad << " bytes";
    EXPECT_EQ(PixelOf(dst, 20, 50), 0xFF00FF00u) << "after " << pad << " bytes";
    EXPECT_EQ(PixelOf(dst, 39, 48), 0xFF0000FFu) << "after " << pad << " bytes";
    bitmaps_.pop_back();
    VnFreeBitmap(dst);
  }
}

class SmallIssuePathTest : public PathTest {
 protected:
  void Configure() override { VnMaxIssueTasks = 4; }
};

// A polygon larger than an issue is recorded in an issue of its own, sized
// for it, which later drawing may join and which is freed once drawn; a
// polygon the heap cannot hold either is refused with the words it needs.
TEST_F(SmallIssuePathTest, PolygonLargerThanAnIssueIsDrawnInAnIssueOfItsOwn) {
  VnBitmap* dst = Native(64, 64);
  const VnColor red = C(255, 0, 0), blue = C(0, 0, 255);
  VnPath* circle = Build({{ArcOf(32, 32, 20, 20, 0, 360, 20000), ClosePath()}});
  VnFillRectangle(dst, 0, kUnclipped, R(0, 0, 64, 64), blue, blue, blue, blue, 0);
  VnFlushBitmap(dst);
  const int32_t before = VnResourcesMemory;
  VnFillPath(dst, circle, 0, kUnclipped, R(0, 0, 64, 64), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  VnStrokePath(dst, circle, 0, kUnclipped, R(0, 0, 64, 64), 0, P(0, 0), 3, 0, 4, blue, blue, blue, blue, 1, 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
  VnIssue* issue = IssueOf(dst);
  ASSERT_NE(issue, nullptr);
  EXPECT_GT(issue->BufferEnd - reinterpret_cast<uint8_t*>(issue + 1), IssueSize);
  EXPECT_GT(VnResourcesMemory - before, 20000 * 8);
  VnFlushBitmap(dst);
  EXPECT_EQ(VnResourcesMemory, before);  // the large buffers freed
  EXPECT_EQ(PixelOf(dst, 32, 32), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(dst, 52, 32), 0xFF0000FFu);  // on the stroke
  EXPECT_EQ(PixelOf(dst, 2, 2), 0xFF0000FFu);
}

TEST_F(SmallIssuePathTest, PolygonLargerThanTheHeapReportsTheWordsNeeded) {
  VnBitmap* dst = Native(64, 64);
  const VnColor red = C(255, 0, 0);
  VnPath* circle = Build({{ArcOf(32, 32, 20, 20, 0, 360, 20000), ClosePath()}});
  VnFillRectangle(dst, 0, kUnclipped, R(0, 0, 64, 64), red, red, red, red, 0);
  VnFlushBitmap(dst);  // an ordinary issue ready for reuse
  vntest::ClearConsole();
  HeapExhaustion exhaust;
  VnFillPath(dst, circle, 0, kUnclipped, R(0, 0, 64, 64), 0, P(0, 0), red, red, red, red, 0, 1, 1);
  std::string console = vntest::TakeConsole();
  EXPECT_NE(console.find("VNTR ERROR: code: 187"), std::string::npos) << console;
  const size_t info = console.find("info2: ");
  ASSERT_NE(info, std::string::npos) << console;
  EXPECT_GE(std::stoi(console.substr(info + 7)), VnFillEdgeListWords(circle->SubPaths[0])) << console;
  VnStrokePath(dst, circle, 0, kUnclipped, R(0, 0, 64, 64), 0, P(0, 0), 3, 0, 4, red, red, red, red, 0, 1);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 188"), std::string::npos);
  // Nothing was recorded; the destination is unchanged.
  VnIssue* issue = IssueOf(dst);
  EXPECT_TRUE(issue == nullptr || issue->Tasks == nullptr);
}

// A stroke whose polygon would take more bytes than any heap block can be
// (round joins a million pixels wide on a long outline: its estimate beyond
// INT32_MAX, clamped to it) is refused at once with 188 and the words it
// needs, as one the heap cannot hold; a surface kept in the cache stays
// (once the clamped size wrapped to a negative one when rounded, and the
// cache was emptied before the heap refused it).
TEST_F(PathTest, StrokeBeyondAnyHeapBlockIsRefusedWithoutEmptyingTheCache) {
  VnBitmap* dst = Native(64, 64);
  const VnColor red = C(255, 0, 0);
  VnPath* circle = Build({{ArcOf(32, 32, 20, 20, 0, 360, 20000), ClosePath()}});
  VnFreeSurface(VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 77, 0));
  ASSERT_TRUE(vngfxtest::CachedSurfaceOfTag(77));
  vntest::ClearConsole();
  VnStrokePath(dst, circle, 0, kUnclipped, R(0, 0, 64, 64), 0, P(0, 0), 1e6f, Style(0, 0, 2), 4, red, red, red,
               red, 0, 1);
  const std::string console = vntest::TakeConsole();
  EXPECT_NE(console.find("VNTR ERROR: code: 188"), std::string::npos) << console;
  EXPECT_NE(console.find("info2: " + std::to_string((INT32_MAX / 4) + 1)), std::string::npos) << console;
  EXPECT_TRUE(vngfxtest::CachedSurfaceOfTag(77));
  VnIssue* issue = IssueOf(dst);
  EXPECT_TRUE(issue == nullptr || issue->Tasks == nullptr);
}

/*******************************************************************************
 * Bitmaps from paths
 ******************************************************************************/

TEST_F(PathTest, BitmapFromPathRefusesBadArguments) {
  VnPath* square = Build({{MoveTo(0, 0), LineTo(10, 0), LineTo(10, 10), ClosePath()}});
  EXPECT_EQ(VnGetBitmapFromFillPath(0, 10, square, 0, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(VnGetBitmapFromFillPath(10, -1, square, 0, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(VnGetBitmapFromFillPath(10, 10, nullptr, 0, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(VnGetBitmapFromStrokePath(10, 10, square, 0, 0, 4, 0, 0, 0, 1), nullptr);
  EXPECT_EQ(VnGetBlurredBitmapFromFillPath(10, 10, nullptr, 0, 0, 0, 1, 1, 3), nullptr);
  EXPECT_EQ(VnGetBlurredBitmapFromStrokePath(10, 10, square, 0, -1, 4, 0, 0, 0, 1, 3), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // A path without edges gives an empty bitmap.
  VnPath* empty = Keep(VnCreatePath(1));
  VnBitmap* b = VnGetBitmapFromFillPath(8, 8, empty, 0, 0, 0, 1, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Format, VnSurfaceFormatAlpha8);
  std::vector<uint8_t> cov = Coverage(b);
  EXPECT_EQ(std::count(cov.begin(), cov.end(), 0), 64);
  VnFreeBitmap(b);
}

TEST_F(PathTest, SquareOnPixelBoundariesIsExact) {
  VnPath* square = Build({{MoveTo(2, 3), LineTo(7, 3), LineTo(7, 9), LineTo(2, 9), ClosePath()}});
  for (bool aa : {true, false}) {
    std::vector<uint8_t> cov = FillCoverage(square, 12, 12, true, aa);
    for (int y = 0; y < 12; y++)
      for (int x = 0; x < 12; x++) {
        const bool inside = x >= 2 && x < 7 && y >= 3 && y < 9;
        EXPECT_EQ(cov[y * 12 + x], inside ? 255 : 0) << aa << " " << x << "," << y;
      }
  }
  // Offset and flip: the square is placed at (1, 1) from the bottom up.
  VnBitmap* b = VnGetBitmapFromFillPath(12, 12, square, 1, 1, 1, 0, 1);
  std::vector<uint8_t> cov = Coverage(b);
  VnFreeBitmap(b);
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 12; x++) {
      const bool inside = x >= 3 && x < 8 && y >= 13 - 9 && y < 13 - 3;
      EXPECT_EQ(cov[y * 12 + x], inside ? 255 : 0) << x << "," << y;
    }
}

TEST_F(PathTest, OverlappingSquaresNonZeroFillsEvenOddEmpties) {
  VnPath* two = Build({{MoveTo(0, 0), LineTo(8, 0), LineTo(8, 8), LineTo(0, 8), ClosePath()},
                       {MoveTo(4, 4), LineTo(12, 4), LineTo(12, 12), LineTo(4, 12), ClosePath()}});
  std::vector<uint8_t> nz = FillCoverage(two, 14, 14, true);
  std::vector<uint8_t> eo = FillCoverage(two, 14, 14, false);
  EXPECT_EQ(nz[6 * 14 + 6], 255);
  EXPECT_EQ(eo[6 * 14 + 6], 0);
  EXPECT_EQ(eo[2 * 14 + 2], 255);
  EXPECT_EQ(eo[10 * 14 + 10], 255);
}

// The non-zero rule counts each sample line's winding on its own: sub-paths
// drawn more than once cover what they cover once, and shapes wound
// opposite ways that meet within a pixel row cover that row as their union
// does (path data as icon sets hold it, at four times its size).
TEST_F(PathTest, RepeatedAndOppositeSubPathsCoverWhatTheirUnionCovers) {
  const struct {
    const char* Name;
    const char16_t* Data;
    const char16_t* Union;
    int X, Y, Alpha;  // a pixel and its coverage
  } cases[] = {
      {"a rectangle twice", u"M3 16.474H5V17.311H3ZM3 16.474H5V17.311H3Z", u"M3 16.474H5V17.311H3Z", 12, 65, 63},
      {"a rectangle four times", u"M2 2.3H9V9.1H2ZM2 2.3H9V9.1H2ZM2 2.3H9V9.1H2ZM2 2.3H9V9.1H2Z",
       u"M2 2.3H9V9.1H2Z", 8, 36, 63},
      {"two rectangles wound opposite sharing an edge", u"M20.53 8.118H24V12H20.53ZM20.53 8.118H24V6H20.53Z",
       u"M20.53 6H24V12H20.53Z", 88, 32, 255},
  };
  for (const auto& c : cases) {
    VnPath* path = Keep(VnCreatePathFromSVGString(c.Data, 4, 4, 0, 0, 0));
    VnPath* once = Keep(VnCreatePathFromSVGString(c.Union, 4, 4, 0, 0, 0));
    const std::vector<uint8_t> got = FillCoverage(path, 96, 96, true), want = FillCoverage(once, 96, 96, true);
    EXPECT_EQ(got[c.Y * 96 + c.X], c.Alpha) << c.Name;
    EXPECT_EQ(got, want) << c.Name;
  }
}

// Box blur with zero padding, two passes as the engine makes them (each
// pass rounds down), from the plain rendering.
std::vector<uint8_t> BoxBlur(const std::vector<uint8_t>& aIn, int aW, int aH, int aR) {
  std::vector<uint8_t> mid(aIn.size()), out(aIn.size());
  for (int y = 0; y < aH; y++)
    for (int x = 0; x < aW; x++) {
      int sum = 0;
      for (int k = -aR; k <= aR; k++)
        if (x + k >= 0 && x + k < aW) sum += aIn[y * aW + x + k];
      mid[y * aW + x] = (uint8_t)(sum / (2 * aR + 1));
    }
  for (int y = 0; y < aH; y++)
    for (int x = 0; x < aW; x++) {
      int sum = 0;
      for (int k = -aR; k <= aR; k++)
        if (y + k >= 0 && y + k < aH) sum += mid[(y + k) * aW + x];
      out[y * aW + x] = (uint8_t)(sum / (2 * aR + 1));
    }
  return out;
}

TEST_F(PathTest, BlurredBitmapIsTheBoxBlurOfThePlainOne) {
  const int w = 60, h = 40;
  VnPath* path = Build({{MoveTo(20, 8), LineTo(44, 12), LineTo(30, 30), ClosePath()}});
  VnBitmap* plain = VnGetBitmapFromFillPath(w, h, path, 0, 0, 0, 1, 1);
  std::vector<uint8_t> shape = Coverage(plain);
  VnFreeBitmap(plain);
  // Radius 0: the plain bitmap.
  VnBitmap* zero = VnGetBlurredBitmapFromFillPath(w, h, path, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(Coverage(zero), shape);
  VnFreeBitmap(zero);
  VnBitmap* blurred = VnGetBlurredBitmapFromFillPath(w, h, path, 0, 0, 0, 1, 1, 5);
  ASSERT_NE(blurred, nullptr);
  EXPECT_EQ(blurred->Format, VnSurfaceFormatAlpha8);
  std::vector<uint8_t> got = Coverage(blurred), want = BoxBlur(shape, w, h, 5);
  VnFreeBitmap(blurred);
  for (size_t i = 0; i < got.size(); i++) ASSERT_NEAR(got[i], want[i], 1) << i % w << "," << i / w;
  // Radius 100 blurs with 64.
  VnBitmap* b100 = VnGetBlurredBitmapFromStrokePath(w, h, path, 0, 3, 4, 0, 0, 0, 1, 100);
  VnBitmap* b64 = VnGetBlurredBitmapFromStrokePath(w, h, path, 0, 3, 4, 0, 0, 0, 1, 64);
  EXPECT_EQ(Coverage(b100), Coverage(b64));
  VnFreeBitmap(b100);
  VnFreeBitmap(b64);
}

TEST_F(PathTest, BitmapFromPathFailsCleanlyWithoutMemory) {
  VnPath* path = Build({{MoveTo(0, 0), LineTo(10, 0), LineTo(10, 10), ClosePath()}});
  HeapExhaustion exhaust;
  vntest::ClearConsole();
  EXPECT_EQ(VnGetBitmapFromFillPath(16, 16, path, 0, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(VnGetBlurredBitmapFromStrokePath(16, 16, path, 0, 2, 4, 0, 0, 0, 1, 3), nullptr);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR"), std::string::npos);
}

/*******************************************************************************
 * Coverage compared with cairo
 *
 * Tolerances: the rasteriser samples four lines per row and counts crossings
 * per quarter pixel, so an edge pixel's coverage may differ from the exact
 * area by up to 1/8 in each direction: 48 of 255 per pixel for straight
 * edges, and a mean difference over the pixels covered by either of at
 * most 2. Round caps and joins are polygons of S steps per half turn whose
 * outline lies up to h (1 - cos(90 / S degrees)) inside the true circle;
 * that much more is allowed on their pixels. The total coverage must agree
 * within 0.5 %. (Measured: at most 38 per pixel on straight and curved
 * edges, 108 with round shapes of width 40, means 0.5 to 1.5, totals within
 * 0.3 %.)
 ******************************************************************************/

#if defined(VN_HAVE_CAIRO)

void ApplyToCairo(cairo_t* aCr, const Shape& aShape) {
  for (const auto& sub : aShape) {
    double cx = 0, cy = 0;
    bool hasPoint = false;
    for (const Cmd& c : sub) {
      const double* v = c.V;
      switch (c.K) {
        case Cmd::Move:
          cairo_move_to(aCr, v[0], v[1]);
          cx = v[0], cy = v[1], hasPoint = true;
          break;
        case Cmd::Line:
          cairo_line_to(aCr, v[0], v[1]);
          cx = v[0], cy = v[1];
          break;
        case Cmd::Quad:
          cairo_curve_to(aCr, cx + 2.0 / 3 * (v[0] - cx), cy + 2.0 / 3 * (v[1] - cy), v[2] + 2.0 / 3 * (v[0] - v[2]),
                         v[3] + 2.0 / 3 * (v[1] - v[3]), v[2], v[3]);
          cx = v[2], cy = v[3];
          break;
        case Cmd::Cubic:
          cairo_curve_to(aCr, v[0], v[1], v[2], v[3], v[4], v[5]);
          cx = v[4], cy = v[5];
          break;
        case Cmd::Arc: {
          // An ellipse arc: scale a unit circle.
          cairo_save(aCr);
          cairo_translate(aCr, v[0], v[1]);
          cairo_scale(aCr, v[2], v[3]);
          const double a0 = v[4] * kPi / 180, a1 = v[5] * kPi / 180;
          if (!hasPoint) cairo_new_sub_path(aCr);
          if (a1 >= a0)
            cairo_arc(aCr, 0, 0, 1, a0, a1);
          else
            cairo_arc_negative(aCr, 0, 0, 1, a0, a1);
          cairo_restore(aCr);
          cx = v[0] + v[2] * std::cos(a1), cy = v[1] + v[3] * std::sin(a1), hasPoint = true;
          break;
        }
        case Cmd::Close: cairo_close_path(aCr); break;
      }
    }
  }
}

struct CairoStroke {
  double Width;
  cairo_line_cap_t Cap;
  cairo_line_join_t Join;
  double Limit;
};

std::vector<uint8_t> CairoCoverage(const Shape& aShape, int aW, int aH, const CairoStroke* aStroke,
                                   bool aNonZero, bool aAA = true) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, aW, aH);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, aAA ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_tolerance(cr, 0.01);
  ApplyToCairo(cr, aShape);
  if (aStroke) {
    cairo_set_line_width(cr, aStroke->Width);
    cairo_set_line_cap(cr, aStroke->Cap);
    cairo_set_line_join(cr, aStroke->Join);
    cairo_set_miter_limit(cr, aStroke->Limit);
    cairo_stroke(cr);
  } else {
    cairo_set_fill_rule(cr, aNonZero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  }
  cairo_surface_flush(surface);
  std::vector<uint8_t> out((size_t)aW * aH);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < aH; y++) std::memcpy(&out[(size_t)y * aW], data + y * stride, aW);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return out;
}

struct Agreement {
  int MaxDiff = 0;
  double MeanDiff = 0;
  double AreaRatio = 1;
};

Agreement Compare(const std::vector<uint8_t>& aOurs, const std::vector<uint8_t>& aRef) {
  Agreement a;
  int64_t sumOurs = 0, sumRef = 0, sumDiff = 0, pixels = 0;
  for (size_t i = 0; i < aOurs.size(); i++) {
    const int d = std::abs((int)aOurs[i] - (int)aRef[i]);
    a.MaxDiff = std::max(a.MaxDiff, d);
    sumOurs += aOurs[i];
    sumRef += aRef[i];
    if (aOurs[i] || aRef[i]) {
      sumDiff += d;
      pixels++;
    }
  }
  a.MeanDiff = pixels ? (double)sumDiff / pixels : 0;
  a.AreaRatio = sumRef ? (double)sumOurs / sumRef : 1;
  return a;
}

void ExpectAgreement(const Agreement& aAgreement, int aMaxDiff, const char* aWhat) {
  EXPECT_LE(aAgreement.MaxDiff, aMaxDiff) << aWhat;
  EXPECT_LE(aAgreement.MeanDiff, 2.0) << aWhat;
  EXPECT_NEAR(aAgreement.AreaRatio, 1.0, 0.005) << aWhat;
}

// Extra per-pixel allowance of round shapes with the given line width.
int RoundAllowance(float aWidth) {
  VnStrokeParams p;
  VnInitStrokeParams(aWidth, Style(3, 3, 2), 4, &p);
  const double sag = p.HalfWidth * (1 - std::cos(kPi / 2 / p.Steps));
  return (int)std::ceil(255 * sag);
}

const int kEdgeTolerance = 48;

const Shape kStar = {{MoveTo(50, 8), LineTo(74.7, 84), LineTo(10.1, 37), LineTo(89.9, 37), LineTo(25.3, 84),
                      ClosePath()}};

TEST_F(PathTest, FillCoverageAgreesWithCairo) {
  struct Case {
    const char* Name;
    Shape S;
    bool NonZero;
  } cases[] = {
      {"star non-zero", kStar, true},
      {"star even-odd", kStar, false},
      {"circle", {{ArcOf(50.3, 49.7, 40, 40, 0, 360, 120), ClosePath()}}, true},
      {"ellipse with hole even-odd",
       {{ArcOf(50, 50, 45, 30, 0, 360, 120), ClosePath()}, {ArcOf(55, 50, 15, 20, 0, -360, 60), ClosePath()}},
       false},
      {"curves",
       {{MoveTo(10, 80), CubicTo(20, 0, 80, 0, 90, 80, 64), QuadTo(50, 100, 10, 80, 32), ClosePath()}},
       true},
      {"open outline (closed by the fill)", {{MoveTo(5.5, 5.25), LineTo(90, 20), LineTo(40, 93.5)}}, true},
  };
  for (const Case& c : cases) {
    VnPath* path = Build(c.S);
    std::vector<uint8_t> ours = FillCoverage(path, 100, 100, c.NonZero);
    std::vector<uint8_t> ref = CairoCoverage(c.S, 100, 100, nullptr, c.NonZero);
    ExpectAgreement(Compare(ours, ref), kEdgeTolerance, c.Name);
  }
}

/*******************************************************************************
 * The winding rules per sample line, against cairo's point samples
 *
 * The anti-aliased rules sample a row on four lines and each line in four
 * quarters of a pixel: a quarter counts when the point at its centre,
 * ((4q + 2) / 16, (4l + 2) / 16) within the pixel, lies inside by the rule,
 * and the pixel's alpha is 16 x (the samples inside) - 1 (runs without a
 * crossing 64 per line inside). Cairo without anti-aliasing samples pixel
 * centres, so at four times the size it samples the same points, by the
 * same rules. The polygons have their points on the rasteriser's grid of
 * 1/16 pixel, off the sample lines (the stroke outlines, which the stroker
 * makes, where they fall); the rasteriser finds each crossing of a sample
 * line to within 1/16 pixel. So a sample may differ only where an edge
 * crosses its line within 1/16 pixel of it (or lies along it), and each
 * pixel's count of samples inside must be cairo's to within the number of
 * such crossings; every other sample agrees. (Measured: of the samples
 * near a crossing, about one in ten differs.)
 ******************************************************************************/

using Polygons = std::vector<std::vector<std::array<int32_t, 2>>>;  // closed outlines, 1/16 pixel

// Cairo's samples at the four by four points of each pixel, counted.
std::vector<int> CairoSamples(const Polygons& aPolygons, int aW, int aH, bool aNonZero) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 4 * aW, 4 * aH);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_scale(cr, 0.25, 0.25);
  for (const auto& outline : aPolygons) {
    cairo_move_to(cr, outline[0][0], outline[0][1]);
    for (size_t i = 1; i < outline.size(); i++) cairo_line_to(cr, outline[i][0], outline[i][1]);
    cairo_close_path(cr);
  }
  cairo_set_fill_rule(cr, aNonZero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<int> count(static_cast<size_t>(aW) * aH, 0);
  for (int y = 0; y < 4 * aH; y++)
    for (int x = 0; x < 4 * aW; x++) count[(y / 4) * aW + x / 4] += data[y * stride + x] != 0;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return count;
}

// Per pixel, the samples an edge crosses the line of within 1/16 pixel, or
// lies along.
std::vector<int> NearSamples(const Polygons& aPolygons, int aW, int aH) {
  std::vector<int> near(static_cast<size_t>(aW) * aH, 0);
  auto mark = [&](int aLine, double aFrom, double aTo) {
    if (aLine < 0 || aLine >= 4 * aH) return;
    for (int q = std::max(0, (int)std::ceil((aFrom - 2) / 4)); q < 4 * aW && 4 * q + 2 <= aTo; q++)
      near[(aLine / 4) * aW + q / 4]++;
  };
  for (const auto& outline : aPolygons)
    for (size_t i = 0; i < outline.size(); i++) {
      const auto& a = outline[i];
      const auto& b = outline[(i + 1) % outline.size()];
      if (a[1] == b[1]) {
        if ((a[1] - 2) % 4 == 0) mark((a[1] - 2) / 4, std::min(a[0], b[0]) - 2.0, std::max(a[0], b[0]) + 2.0);
        continue;
      }
      for (int line = std::max(0, (std::min(a[1], b[1]) - 2 + 3) / 4); 4 * line + 2 <= std::max(a[1], b[1]); line++) {
        const int y = 4 * line + 2;
        if (y < std::min(a[1], b[1])) continue;
        const double x = a[0] + (double)(b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]);
        mark(line, x - 2, x + 2);
      }
    }
  return near;
}

// Generated outlines that stress the rules, in an area of aW x aH pixels
// with a margin of two: points on the 1/16 grid, none on a sample line.
class StressShapes {
 public:
  StressShapes(uint32_t aSeed, int aW, int aH) : random_(aSeed), w16_(16 * aW), h16_(16 * aH) {}
  int In(int aLow, int aHigh) { return std::uniform_int_distribution<int>(aLow, aHigh)(random_); }
  int X() { return In(32, w16_ - 32); }
  int Y() { return OffLine(In(32, h16_ - 32)); }
  static int OffLine(int aY) { return (aY - 2) % 4 == 0 ? aY + 1 : aY; }
  // A rectangle, wound one way or the other.
  static std::vector<std::array<int32_t, 2>> Rect(int aX1, int aY1, int aX2, int aY2, bool aForward) {
    if (aForward) return {{aX1, aY1}, {aX2, aY1}, {aX2, aY2}, {aX1, aY2}};
    return {{aX1, aY1}, {aX1, aY2}, {aX2, aY2}, {aX2, aY1}};
  }
  std::vector<std::array<int32_t, 2>> Outline(int aPoints) {
    std::vector<std::array<int32_t, 2>> o;
    for (int i = 0; i < aPoints; i++) o.push_back({X(), Y()});
    return o;
  }
  // Triangles and rectangles overlapping, all wound alike or each either way.
  Polygons Overlapping(bool aAlike) {
    Polygons p;
    for (int n = In(2, 5); n > 0; n--) {
      const int x1 = X(), y1 = Y(), x2 = X(), y2 = Y();
      if (In(0, 1)) {
        p.push_back(Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 5, OffLine(std::max(y1, y2) + 5),
                         aAlike || In(0, 1)));
      } else {
        std::vector<std::array<int32_t, 2>> t = {{x1, y1}, {x2, y2}, {X(), Y()}};
        // Wound alike: clockwise on the screen.
        const int64_t cross = (int64_t)(t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) -
                              (int64_t)(t[1][1] - t[0][1]) * (t[2][0] - t[0][0]);
        if ((aAlike && cross < 0) || (!aAlike && In(0, 1))) std::swap(t[1], t[2]);
        p.push_back(t);
      }
    }
    return p;
  }
  // A column of rectangles sharing their horizontal edges inside pixel
  // rows, and a row of them sharing vertical edges, each wound either way.
  Polygons Meeting() {
    Polygons p;
    int x1 = X(), x2 = x1 + In(20, 300), y = In(32, 100);
    while (y < h16_ - 60) {
      const int next = OffLine(y + In(3, 90));
      p.push_back(Rect(x1, y, std::min(x2, w16_ - 32), next, In(0, 1)));
      y = next;
    }
    int x = In(32, 100);
    const int y1 = Y(), y2 = OffLine(y1 + In(10, 200));
    while (x < w16_ - 60) {
      const int next = x + In(3, 90);
      p.push_back(Rect(x, y1, next, std::min(y2, h16_ - 33), In(0, 1)));
      x = next;
    }
    return p;
  }
  // One outline (crossing itself at times) several times, some reversed.
  Polygons Repeated() {
    const auto one = Outline(In(3, 8));
    Polygons p;
    for (int n = In(2, 6); n > 0; n--) {
      p.push_back(one);
      if (In(0, 2) == 0) std::reverse(p.back().begin(), p.back().end());
    }
    return p;
  }
  // Rectangles thinner than the spacing of the sample lines or of their
  // samples, scattered (aMany: side by side, over a hundred edges a row).
  Polygons Slivers(bool aMany) {
    Polygons p;
    const int n = aMany ? In(70, 90) : In(10, 30);
    for (int i = 0; i < n; i++) {
      if (aMany) {
        const int x = 40 + i * (w16_ - 80) / n;
        p.push_back(Rect(x, 40, x + In(1, 3), OffLine(h16_ - 40 - In(0, 60)), In(0, 3) != 0));
      } else if (In(0, 1)) {
        const int x = X(), y = Y();
        p.push_back(Rect(x, y, x + In(20, 300), y + In(1, 3), In(0, 1)));
      } else {
        const int x = X(), y = Y();
        p.push_back(Rect(x, y, x + In(1, 3), OffLine(y + In(20, 300)), In(0, 1)));
      }
    }
    return p;
  }

 private:
  std::mt19937 random_;
  int w16_, h16_;
};

// The engine's path of the outlines (points in 1/16 pixel).
VnPath* PathOf(const Polygons& aPolygons) {
  VnPath* path = VnCreatePath((int32_t)aPolygons.size());
  for (size_t s = 0; s < aPolygons.size(); s++) {
    const auto& o = aPolygons[s];
    const int32_t i = (int32_t)s;
    EXPECT_EQ(VnInitSubPath(path, i, (int32_t)o.size()), 1);
    VnBeginSubPath(path, i, o[0][0] / 16.0f, o[0][1] / 16.0f);
    for (size_t k = 1; k < o.size(); k++) VnAddSubPathLine(path, i, o[k][0] / 16.0f, o[k][1] / 16.0f);
    VnCloseSubPath(path, i);
  }
  return path;
}

// The outlines the stroker makes of the path's first sub-path.
Polygons StrokeOutlines(VnPath* aPath, float aWidth, uint32_t aStyle) {
  UpdatePath(aPath);
  VnStrokeParams params;
  VnInitStrokeParams(aWidth, aStyle, 4, &params);
  VnSubPath* sub = aPath->SubPaths[0];
  std::vector<int32_t> edges(VnStrokeEdgeListWords(sub, &params) + 1, 0);
  std::vector<float> scratch(VnStrokeScratchFloats(sub) + 1);
  PrepareForStrokePath(sub, &params, edges.data(), scratch.data(), 0, 0, 1);
  Polygons out;
  for (const int32_t* p = edges.data(); *p > 0; p += 2 * (*p + 1) + 1) {
    out.emplace_back();
    for (int32_t k = 0; k < *p; k++) out.back().push_back({p[1 + 2 * k], p[2 + 2 * k]});
  }
  return out;
}

// Our anti-aliased coverage of the outlines in aW x aH pixels against
// cairo's samples: each pixel's count of samples inside as cairo's to
// within its samples near a crossing. Adds to the counts of samples near a
// crossing and of those that differ.
void ExpectSamplesAsCairo(const Polygons& aPolygons, const std::vector<uint8_t>& aOurs, int aW, int aH,
                          bool aNonZero, const std::string& aWhat, int* aNear, int* aDiffering) {
  const std::vector<int> ref = CairoSamples(aPolygons, aW, aH, aNonZero), near = NearSamples(aPolygons, aW, aH);
  for (int i = 0; i < aW * aH; i++) {
    const int ours = (aOurs[i] + 8) / 16;
    *aNear += near[i];
    *aDiffering += std::abs(ours - ref[i]);
    ASSERT_LE(std::abs(ours - ref[i]), near[i]) << aWhat << (aNonZero ? " non-zero" : " even-odd") << " at "
                                                << i % aW << "," << i / aW << ": " << (int)aOurs[i] << " against "
                                                << ref[i] << " samples";
  }
}

TEST_F(PathTest, WindingRulesAgreeWithCairoOnEverySampleLine) {
  const int w = 48, h = 48;
  int cases = 0, nearSamples = 0, differing = 0;
  auto check = [&](const Polygons& aPolygons, const std::vector<uint8_t>& aOurs, bool aNonZero, const char* aKind,
                   int aSeed) {
    cases++;
    ExpectSamplesAsCairo(aPolygons, aOurs, w, h, aNonZero, std::string(aKind) + " seed " + std::to_string(aSeed),
                         &nearSamples, &differing);
  };
  const char* const kKinds[] = {"wound alike", "wound either way", "meeting in a row", "repeated", "slivers",
                                "many slivers a row"};
  for (int kind = 0; kind < 6; kind++)
    for (int seed = 0; seed < 8; seed++) {
      StressShapes shapes(1000 * kind + seed, w, h);
      const Polygons p = kind < 2 ? shapes.Overlapping(kind == 0) : kind == 2 ? shapes.Meeting()
                         : kind == 3 ? shapes.Repeated() : shapes.Slivers(kind == 5);
      VnPath* path = Keep(PathOf(p));
      for (bool nonZero : {true, false}) check(p, FillCoverage(path, w, h, nonZero), nonZero, kKinds[kind], seed);
    }
  // Strokes whose outlines overlap themselves: polylines crossing
  // themselves, with every join and cap, wide and thin, open and closed.
  for (int seed = 0; seed < 24; seed++) {
    StressShapes shapes(9000 + seed, w, h);
    const auto line = shapes.Outline(shapes.In(3, 7));
    Shape shape(1);
    shape[0].push_back(MoveTo(line[0][0] / 16.0, line[0][1] / 16.0));
    for (size_t k = 1; k < line.size(); k++) shape[0].push_back(LineTo(line[k][0] / 16.0, line[k][1] / 16.0));
    if (seed % 3 == 0) shape[0].push_back(ClosePath());
    VnPath* path = Build(shape);
    const float width = 0.5f + shapes.In(0, 40) * 0.25f;
    const uint32_t style = Style(seed % 4, (seed / 4) % 4, seed % 3);
    check(StrokeOutlines(path, width, style), StrokeCoverage(path, w, h, width, style, 4), true, "stroke", seed);
  }
  std::printf("%d cases: %d samples near a crossing, %d of them differ\n", cases, nearSamples, differing);
}

// Rows at the bound of the narrow winding lanes: 127, 128 and 129 nested
// rectangles wound alike, one way or the other, their bottoms between the
// first two sample lines of a pixel row. In that row each rectangle gives
// an edge going down and one going up, and the first line winds as deep
// as the rectangles are many while the others do not wind: a winding
// beyond its lane would carry into the next line's and read it as covered.
TEST_F(PathTest, RowsAtTheNarrowLanesBoundWindAsCairo) {
  const int w = 72, h = 12;
  int nearSamples = 0, differing = 0;
  for (int n : {127, 128, 129})
    for (bool forward : {true, false}) {
      Polygons p;  // edges between the samples' columns, the bottoms at 9 1/4 pixels
      for (int i = 0; i < n; i++) p.push_back(StressShapes::Rect(32 + 4 * i, 36, 16 * w - 32 - 4 * i, 148, forward));
      VnPath* path = Keep(PathOf(p));
      ExpectSamplesAsCairo(p, FillCoverage(path, w, h, true), w, h, true,
                           std::to_string(n) + (forward ? " rectangles one way" : " rectangles the other way"),
                           &nearSamples, &differing);
    }
}

TEST_F(PathTest, AliasedFillAgreesWithCairoOnPixelCentres) {
  // Without anti-aliasing a pixel is set when its centre is inside; cairo
  // samples the same points, so only pixels whose centre lies on an edge
  // (within rounding) may differ.
  for (bool nonZero : {true, false}) {
    VnPath* path = Build(kStar);
    std::vector<uint8_t> ours = FillCoverage(path, 100, 100, nonZero, false);
    std::vector<uint8_t> ref = CairoCoverage(kStar, 100, 100, nullptr, nonZero, false);
    int differing = 0, set = 0;
    for (size_t i = 0; i < ours.size(); i++) {
      EXPECT_TRUE(ours[i] == 0 || ours[i] == 255);
      differing += (ours[i] != 0) != (ref[i] != 0);
      set += ours[i] != 0;
    }
    EXPECT_LE(differing, set / 100) << nonZero;
  }
}

TEST_F(PathTest, StrokeCapsAndJoinsAgreeWithCairo) {
  const Shape zigzag = {{MoveTo(30, 200), LineTo(100, 60), LineTo(160, 190), LineTo(230, 110)}};
  struct Case {
    const char* Name;
    Shape S;
    float Width;
    uint32_t Style;
    float Limit;
    CairoStroke Cairo;
    bool Round;
  } cases[] = {
      {"flat caps, bevel joins", zigzag, 24, Style(0, 0, 0), 4, {24, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_BEVEL, 4}, false},
      {"square caps, bevel joins", zigzag, 24, Style(1, 1, 0), 4, {24, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_BEVEL, 4}, false},
      {"flat caps, miter joins", zigzag, 24, Style(0, 0, 1), 10, {24, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, 10}, false},
      {"miter limit turns sharp joins to bevels", zigzag, 24, Style(0, 0, 1), 1.5f,
       {24, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, 1.5}, false},
      {"round caps, round joins", zigzag, 40, Style(3, 3, 2), 4, {40, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND, 4}, true},
      {"closed triangle, miter", {{MoveTo(60, 60), LineTo(200, 80), LineTo(110, 200), ClosePath()}}, 16,
       Style(0, 0, 1), 10, {16, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER, 10}, false},
      {"closed circle", {{ArcOf(128, 128, 80, 60, 0, 360, 160), ClosePath()}}, 12, Style(0, 0, 0), 4,
       {12, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_BEVEL, 4}, false},
  };
  for (const Case& c : cases) {
    VnPath* path = Build(c.S);
    std::vector<uint8_t> ours = StrokeCoverage(path, 256, 256, c.Width, c.Style, c.Limit);
    std::vector<uint8_t> ref = CairoCoverage(c.S, 256, 256, &c.Cairo, true);
    ExpectAgreement(Compare(ours, ref), kEdgeTolerance + (c.Round ? RoundAllowance(c.Width) : 0), c.Name);
  }
}

TEST_F(PathTest, PointedCapAgreesWithItsClosedForm) {
  // A pointed cap is the triangle to h beyond the end: the stroke of one
  // edge is the hexagon P0 + o, P1 + o, P1 + h u, P1 - o, P0 - o, P0 - h u.
  const double x0 = 40, y0 = 150, x1 = 210, y1 = 90, h = 15;
  const double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
  const double ox = h * uy, oy = -h * ux;
  const Shape outline = {{MoveTo(x0 + ox, y0 + oy), LineTo(x1 + ox, y1 + oy), LineTo(x1 + h * ux, y1 + h * uy),
                          LineTo(x1 - ox, y1 - oy), LineTo(x0 - ox, y0 - oy), LineTo(x0 - h * ux, y0 - h * uy),
                          ClosePath()}};
  VnPath* path = Build({{MoveTo(x0, y0), LineTo(x1, y1)}});
  std::vector<uint8_t> ours = StrokeCoverage(path, 256, 256, (float)(2 * h), Style(2, 2, 0), 4);
  std::vector<uint8_t> ref = CairoCoverage(outline, 256, 256, nullptr, true);
  ExpectAgreement(Compare(ours, ref), kEdgeTolerance, "pointed caps");
  // Round caps of a thin line (width < 4) are drawn pointed.
  VnPath* thin = Build({{MoveTo(20, 20), LineTo(60, 30)}});
  EXPECT_EQ(StrokeCoverage(thin, 80, 50, 3, Style(3, 3, 0), 4), StrokeCoverage(thin, 80, 50, 3, Style(2, 2, 0), 4));
}

#else

TEST_F(PathTest, DISABLED_CairoComparisonsNeedCairo) {}

#endif

/*******************************************************************************
 * Golden images
 ******************************************************************************/

TEST_F(PathTest, GoldenFilledPaths) {
  VnBitmap* dst = Native(160, 120);
  const VnColor bg = C(250, 248, 240);
  VnFillRectangle(dst, 0, kUnclipped, R(0, 0, 160, 120), bg, bg, bg, bg, 0);
  VnPath* star = Build({{MoveTo(40, 4), LineTo(60, 66), LineTo(7, 28), LineTo(73, 28), LineTo(20, 66),
                         ClosePath()}});
  VnFillPath(dst, star, 0, kUnclipped, R(0, 0, 80, 70), 0, P(0, 0), C(200, 30, 30), C(200, 30, 30),
             C(240, 160, 20), C(240, 160, 20), 1, 1, 1);
  VnFillPath(dst, star, 0, kUnclipped, R(80, 0, 160, 70), 0, P(0, 0), C(30, 60, 200), C(30, 60, 200),
             C(30, 60, 200), C(30, 60, 200), 1, 1, 0);
  VnPath* ring = Build({{ArcOf(40, 95, 22, 20, 0, 360, 72), ClosePath()},
                        {ArcOf(44, 95, 10, 12, 0, -360, 48), ClosePath()}});
  VnFillPath(dst, ring, 0, kUnclipped, R(0, 0, 160, 120), 0, P(0, 0), C(20, 150, 90, 220), C(20, 150, 90, 220),
             C(20, 150, 90, 220), C(20, 150, 90, 220), 1, 1, 0);
  VnPath* blob = Build({{MoveTo(85, 110), CubicTo(90, 60, 150, 70, 152, 100, 24), QuadTo(120, 125, 85, 110, 12),
                         ClosePath()}});
  VnFillPath(dst, blob, 0, kUnclipped, R(0, 0, 160, 120), 0, P(0, 0), C(120, 40, 160), C(200, 90, 220),
             C(120, 40, 160), C(60, 20, 90), 1, 1, 1);
  // Aliased, flipped: a small triangle standing on the bottom edge.
  VnPath* tri = Build({{MoveTo(0, 0), LineTo(12, 0), LineTo(6, 14), ClosePath()}});
  VnFillPath(dst, tri, 0, kUnclipped, R(140, 0, 160, 120), 1, P(2, -2), C(0, 0, 0), C(0, 0, 0), C(0, 0, 0),
             C(0, 0, 0), 1, 0, 1);
  VnFlushBitmap(dst);
  vntest::ExpectGolden("path_fill", ToRgba(dst));
}

TEST_F(PathTest, GoldenStrokedPaths) {
  VnBitmap* dst = Native(200, 150);
  const VnColor bg = C(245, 245, 250);
  VnFillRectangle(dst, 0, kUnclipped, R(0, 0, 200, 150), bg, bg, bg, bg, 0);
  const VnColor ink = C(30, 40, 90), red = C(200, 40, 40);
  // Caps: flat, square, pointed, round on horizontal lines.
  for (int cap = 0; cap < 4; cap++) {
    VnPath* line = Build({{MoveTo(20, 0), LineTo(80, 0)}});
    VnStrokePath(dst, line, 0, kUnclipped, R(0, 0, 200, 150), 0, P(0, 15 + 22 * cap), 12, Style(cap, cap, 0), 4,
                 ink, ink, ink, ink, 1, 1);
    // The path's centre line for reference.
    VnStrokePath(dst, line, 0, kUnclipped, R(0, 0, 200, 150), 0, P(0, 15 + 22 * cap), 1, 0, 4, red, red, red,
                 red, 1, 1);
  }
  // Joins: bevel, miter, round on a zigzag.
  for (int join = 0; join < 3; join++) {
    VnPath* zig = Build({{MoveTo(0, 30), LineTo(14, 0), LineTo(28, 30), LineTo(42, 8)}});
    VnStrokePath(dst, zig, 0, kUnclipped, R(0, 0, 200, 150), 0, P(110, 8 + 46 * join), 9,
                 Style(0, 0, join), 6, C(20, 120, 60), C(20, 120, 60), C(20, 60, 140), C(20, 60, 140), 1, 1);
  }
  // A closed curve with a gradient, half transparent.
  VnPath* loop = Build({{ArcOf(60, 128, 40, 14, 0, 360, 64), ClosePath()}});
  VnStrokePath(dst, loop, 0, kUnclipped, R(0, 0, 200, 150), 0, P(0, 0), 5, Style(0, 0, 2), 4, C(250, 120, 0, 180),
               C(250, 0, 120, 180), C(0, 120, 250, 180), C(0, 200, 100, 180), 1, 1);
  VnFlushBitmap(dst);
  vntest::ExpectGolden("path_stroke", ToRgba(dst));
}

}  // namespace
