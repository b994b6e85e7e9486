// The parser of SVG path data: numbers and flags, the sub-path count,
// every command in absolute and relative form, curve and arc flattening,
// errors with their status, position and partial result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vngfx.h"

namespace {

struct Node {
  float x, y;
};

// The nodes of every sub-path of a path.
std::vector<std::vector<Node>> Nodes(VnPath* aPath) {
  std::vector<std::vector<Node>> out;
  for (int32_t i = 0; i < VnGetMaxNoOfSubPaths(aPath); i++) {
    std::vector<Node> nodes;
    int32_t edges = VnGetNoOfSubPathEdges(aPath, i);
    for (int32_t n = 0; edges > 0 && n <= edges; n++)
      nodes.push_back({VnGetSubPathNodeX(aPath, i, n), VnGetSubPathNodeY(aPath, i, n)});
    out.push_back(nodes);
  }
  return out;
}

class SvgParser : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap(16u << 20);
    vntest::ClearConsole();
    resources_ = VnResourcesMemory;
  }
  void TearDown() override {
    VnFreePath(path_);
    EXPECT_EQ(VnResourcesMemory, resources_) << "every path and scratch block given back";
  }
  VnPath* Parse(const char16_t* aData, float aScaleX = 1.0f, float aScaleY = 1.0f,
                float aTranslateX = 0.0f, float aTranslateY = 0.0f, float aRotation = 0.0f) {
    VnFreePath(path_);
    path_ = VnCreatePathFromSVGString(aData, aScaleX, aScaleY, aTranslateX, aTranslateY, aRotation);
    return path_;
  }
  VnPath* path_ = nullptr;
  int32_t resources_ = 0;
};

// ---------------------------------------------------------------------------
// Numbers and flags

TEST(SvgNumbers, NumberForms) {
  struct Case {
    const char16_t* text;
    int32_t ok;
    float value;
    int32_t end;  // position after the call
  } cases[] = {
      {u"12", 1, 12.0f, 2},         {u"12.5", 1, 12.5f, 4},      {u"-.5", 1, -0.5f, 3},
      {u"+3.", 1, 3.0f, 3},         {u"  ,\t7", 1, 7.0f, 5},     {u"1e2", 1, 100.0f, 3},
      {u"2.5E-1", 1, 0.25f, 6},     {u"-1e+1x", 1, -10.0f, 5},   {u"1.5.5", 1, 1.5f, 3},
      {u"3-4", 1, 3.0f, 1},         {u"0e5", 1, 0.0f, 3},        {u"1e", 0, 0.0f, 0},
      {u" 1e+", 0, 0.0f, 1},        {u"2E-z", 0, 0.0f, 0},       {u".", 0, 0.0f, 0},
      {u"  -", 0, 0.0f, 2},         {u"+.e1", 0, 0.0f, 0},       {u"e5", 0, 0.0f, 0},
      {u"", 0, 0.0f, 0},            {u" , ", 0, 0.0f, 3},        {u"1e99999999999", 1, INFINITY, 13},
      // A zero mantissa stays 0 whatever the exponent (not 0 x infinity).
      {u"0e39", 1, 0.0f, 4},        {u"-0.0e4294967296", 1, 0.0f, 15},
  };
  for (const Case& c : cases) {
    const VnChar* pos = c.text;
    float value = -99.0f;
    int32_t ok = ParseSVGNumber(&pos, &value);
    std::u16string text(c.text);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(pos - c.text, c.end);
    if (c.ok) EXPECT_FLOAT_EQ(value, c.value);
    else EXPECT_EQ(value, -99.0f) << "no result on failure";
  }
}

TEST(SvgNumbers, FlagsAreOneCharacter) {
  const VnChar* pos = u" 1,01 2";
  int32_t flags[3] = {-1, -1, -1};
  EXPECT_EQ(ParseSVGFlag(&pos, &flags[0]), 1);
  EXPECT_EQ(ParseSVGFlag(&pos, &flags[1]), 1);
  EXPECT_EQ(ParseSVGFlag(&pos, &flags[2]), 1);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
  int32_t flag = -1;
  EXPECT_EQ(ParseSVGFlag(&pos, &flag), 0) << "2 is no flag";
  EXPECT_EQ(flag, -1);
}

// ---------------------------------------------------------------------------
// One table of path data: status, position and the shape of the result

struct PathCase {
  const char16_t* data;
  int32_t status;
  int32_t pos;
  int32_t subPaths;             // -1: no path
  std::vector<int32_t> edges;   // per sub-path
  std::vector<int> closed;      // per sub-path
};

TEST_F(SvgParser, TableOfPathData) {
  const PathCase cases[] = {
      // Empty data and a missing initial move.
      {u"", 1, -1, -1, {}, {}},
      {u" \t\r\n, ", 1, -1, -1, {}, {}},
      {u"L 10 10", 2, 0, -1, {}, {}},
      {u"  x", 2, 2, -1, {}, {}},
      // Lines, implicit repeats, closing.
      {u"M0 0 L10 0 10 10 Z", 0, -1, 1, {3}, {1}},
      {u"M0 0 10 0 10 10", 0, -1, 1, {2}, {0}},
      {u"M 0,0 h 5 v 5 z M 10 10 l 1 1", 0, -1, 2, {3, 1}, {1, 0}},
      {u"M 0,0 h 5 v 5 z m 10 10 l 1 1 z", 0, -1, 2, {3, 2}, {1, 1}},
      {u"M0 0 Z L5 5", 0, -1, 2, {0, 1}, {0, 0}},
      {u"M0 0 L1 0 1 1 Z z Z L 5 5", 0, -1, 2, {3, 1}, {1, 0}},
      {u"M0 0 L1 0 1 1 Z  ", 0, -1, 1, {3}, {1}},
      {u"M1 1", 0, -1, 1, {0}, {0}},
      {u"M1 1 M2 2 L3 3", 0, -1, 2, {0, 1}, {0, 0}},
      // Curves: a control polygon 4 units long gets 0 + 2 + 1 segments.
      {u"M0 0 C 2 0 2 1 2 2", 0, -1, 1, {3}, {0}},
      {u"M0 0 Q 2 0 2 2 T 4 4 t 1 1", 0, -1, 1, {9}, {0}},
      {u"M0 0 s 1 1 2 0", 0, -1, 1, {3}, {0}},
      // Numbers with exponents and without separators.
      {u"M1e1-2E-1L.5.5", 0, -1, 1, {1}, {0}},
      // Errors: status 2 at the number or command expected.
      {u"M1e 0", 2, 1, 1, {0}, {0}},
      {u"M0 0 L1e", 2, 6, 1, {0}, {0}},
      {u"M0 0 L10 0 K 5", 2, 11, 1, {1}, {0}},
      {u"M0 0 L10 0 5", 2, 12, 1, {1}, {0}},
      {u"M0 0 L1 0 Z 5", 2, 12, 1, {2}, {1}},
      {u"M0 0 L10 0 L 5 A M 1 1 L 2 2", 2, 15, 2, {1, 0}, {0, 0}},
      {u"M0 0 L 1 0 C 1 2 3", 2, 18, 1, {1}, {0}},
      {u"M0 0 A 5 5 0 2 1 10 0", 2, 13, 1, {0}, {0}},
      {u"M 5", 2, 3, 1, {0}, {0}},
      // Errors: status 3 at the arc letter.
      {u"M0 0 A 0 5 0 0 1 10 10", 3, 5, 1, {0}, {0}},
      {u"M0 0 a 5 -1 0 0 1 10 10", 3, 5, 1, {0}, {0}},
      {u"M5 5 A 5 5 0 0 1 5 5", 3, 5, 1, {0}, {0}},
      {u"M0 0 L 10 0 A 0 1 0 0 1 20 0 M 5 5 L 6 6", 3, 12, 2, {1, 0}, {0, 0}},
      {u"M0 0 A 5 5 0 0 1 10 0 0 1 0 0 1 5 5", 3, 5, 1, {5}, {0}},
  };
  for (const PathCase& c : cases) {
    std::u16string text(c.data);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    VnPath* path = Parse(c.data);
    EXPECT_EQ(VnGetSVGParserStatus(), c.status);
    EXPECT_EQ(VnGetSVGParserErrorPos(), c.pos);
    EXPECT_EQ(VnSVGParserStatus, c.status);
    EXPECT_EQ(VnSVGParserErrorPos, c.pos);
    if (c.subPaths < 0) {
      EXPECT_EQ(path, nullptr);
      continue;
    }
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(VnGetMaxNoOfSubPaths(path), c.subPaths);
    for (int32_t i = 0; i < c.subPaths; i++) {
      EXPECT_EQ(VnGetNoOfSubPathEdges(path, i), c.edges[i]) << "sub-path " << i;
      EXPECT_EQ(VnIsSubPathClosed(path, i), c.closed[i]) << "sub-path " << i;
    }
  }
  EXPECT_EQ(vntest::Console(), "") << "the parser reports nothing";
}

TEST_F(SvgParser, NullStringAndStatusReset) {
  EXPECT_EQ(Parse(nullptr), nullptr);
  EXPECT_EQ(VnGetSVGParserStatus(), 1);
  EXPECT_EQ(VnGetSVGParserErrorPos(), -1);
  Parse(u"M0 0 K");
  EXPECT_EQ(VnGetSVGParserStatus(), 2);
  EXPECT_EQ(VnGetSVGParserErrorPos(), 5);
  ASSERT_NE(Parse(u"M0 0 L1 1"), nullptr);
  EXPECT_EQ(VnGetSVGParserStatus(), 0);
  EXPECT_EQ(VnGetSVGParserErrorPos(), -1);
}

// ---------------------------------------------------------------------------
// Node positions

TEST_F(SvgParser, AbsoluteAndRelativeCommandsAgree) {
  auto nodes = Nodes(Parse(u"m10 10 l5 0 v5 h-5 z m 20 0 L 40 10 40 15 H 30 V 10"));
  ASSERT_EQ(VnGetSVGParserStatus(), 0);
  ASSERT_EQ(nodes.size(), 2u);
  const std::vector<Node> first = {{10, 10}, {15, 10}, {15, 15}, {10, 15}, {10, 10}};
  // After the close the current point is the start (10, 10); m is relative.
  const std::vector<Node> second = {{30, 10}, {40, 10}, {40, 15}, {30, 15}, {30, 10}};
  ASSERT_EQ(nodes[0].size(), first.size());
  ASSERT_EQ(nodes[1].size(), second.size());
  for (size_t i = 0; i < first.size(); i++) {
    EXPECT_EQ(nodes[0][i].x, first[i].x) << i;
    EXPECT_EQ(nodes[0][i].y, first[i].y) << i;
    EXPECT_EQ(nodes[1][i].x, second[i].x) << i;
    EXPECT_EQ(nodes[1][i].y, second[i].y) << i;
  }
  // Implicit repeats of a relative move are relative lines.
  nodes = Nodes(Parse(u"m 1 1 2 0 0 2"));
  ASSERT_EQ(nodes[0].size(), 3u);
  EXPECT_EQ(nodes[0][2].x, 3.0f);
  EXPECT_EQ(nodes[0][2].y, 3.0f);
}

TEST_F(SvgParser, LineAfterCloseStartsAtTheStartPoint) {
  auto nodes = Nodes(Parse(u"M0 0 Z L5 5"));
  ASSERT_EQ(nodes.size(), 2u);
  ASSERT_EQ(nodes[1].size(), 2u);
  EXPECT_EQ(nodes[1][0].x, 0.0f);
  EXPECT_EQ(nodes[1][0].y, 0.0f);
  EXPECT_EQ(nodes[1][1].x, 5.0f);
  EXPECT_EQ(nodes[1][1].y, 5.0f);
  // A move after a close is its own sub-path: nothing is dropped.
  nodes = Nodes(Parse(u"M 0,0 h 5 v 5 z M 10 10 l 1 1"));
  ASSERT_EQ(nodes.size(), 2u);
  ASSERT_EQ(nodes[1].size(), 2u);
  EXPECT_EQ(nodes[1][0].x, 10.0f);
  EXPECT_EQ(nodes[1][1].y, 11.0f);
}

TEST_F(SvgParser, ScaleRotationTranslation) {
  // Scaled first, then rotated, then translated: (1, 0) -> (2, 0) -> (0, 2)
  // -> (10, 22); (1, 1) -> (2, 3) -> (-3, 2) -> (7, 22).
  auto nodes = Nodes(Parse(u"M1 0 L1 1", 2.0f, 3.0f, 10.0f, 20.0f, 90.0f));
  ASSERT_EQ(nodes[0].size(), 2u);
  EXPECT_NEAR(nodes[0][0].x, 10.0f, 1e-5f);
  EXPECT_NEAR(nodes[0][0].y, 22.0f, 1e-5f);
  EXPECT_NEAR(nodes[0][1].x, 7.0f, 1e-5f);
  EXPECT_NEAR(nodes[0][1].y, 22.0f, 1e-5f);
}

// The Bezier formulas, in double precision.
Node Cubic(Node p0, Node c1, Node c2, Node p1, double t) {
  double s = 1.0 - t;
  return {(float)(s * s * s * p0.x + 3 * s * s * t * c1.x + 3 * s * t * t * c2.x + t * t * t * p1.x),
          (float)(s * s * s * p0.y + 3 * s * s * t * c1.y + 3 * s * t * t * c2.y + t * t * t * p1.y)};
}
Node Quadratic(Node p0, Node c, Node p1, double t) {
  double s = 1.0 - t;
  return {(float)(s * s * p0.x + 2 * s * t * c.x + t * t * p1.x),
          (float)(s * s * p0.y + 2 * s * t * c.y + t * t * p1.y)};
}

TEST_F(SvgParser, CurveSegmentsFollowTheScale) {
  // Control polygon of 4 units: Q = 0.125 gives 3 segments, Q = 8 gives 33.
  Parse(u"M0 0 C 2 0 2 1 2 2");
  EXPECT_EQ(VnGetNoOfSubPathEdges(path_, 0), 3);
  Parse(u"M0 0 C 2 0 2 1 2 2", 64.0f, 64.0f);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path_, 0), 33);
  Parse(u"M0 0 Q 2 0 2 2", 64.0f, 64.0f);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path_, 0), 33);
  // A negative scale counts by its size.
  Parse(u"M0 0 C 2 0 2 1 2 2", -64.0f, 64.0f);
  EXPECT_EQ(VnGetNoOfSubPathEdges(path_, 0), 33);
}

TEST_F(SvgParser, SmoothCurvesReflectTheControlPoint) {
  struct Case {
    const char16_t* data;
    Node p0, c1, c2, p1;  // the second curve
    bool cubic;
  } cases[] = {
      // S after C: (10, 10) reflected about (10, 0).
      {u"M0 0 C 0 10 10 10 10 0 S 20 -10 20 0", {10, 0}, {10, -10}, {20, -10}, {20, 0}, true},
      // s after S: (20, -10) reflected about (20, 0), relative points.
      {u"M0 0 C 0 10 10 10 10 0 S 20 -10 20 0 s 10 10 10 0", {20, 0}, {20, 10}, {30, 10}, {30, 0}, true},
      // S after a line: the current point.
      {u"M0 0 L 10 0 S 20 -10 20 0", {10, 0}, {10, 0}, {20, -10}, {20, 0}, true},
      // T after Q: (5, 10) reflected about (10, 0).
      {u"M0 0 Q 5 10 10 0 T 20 0", {10, 0}, {15, -10}, {0, 0}, {20, 0}, false},
      // t after T: (15, -10) reflected about (20, 0).
      {u"M0 0 Q 5 10 10 0 T 20 0 t 10 0", {20, 0}, {25, 10}, {0, 0}, {30, 0}, false},
      // T after C: the current point.
      {u"M0 0 C 0 10 10 10 10 0 T 20 0", {10, 0}, {10, 0}, {0, 0}, {20, 0}, false},
  };
  for (const Case& c : cases) {
    std::u16string text(c.data);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    auto nodes = Nodes(Parse(c.data, 16.0f, 16.0f));  // Q = 2
    ASSERT_EQ(VnGetSVGParserStatus(), 0);
    // The last curve's segments, from its control polygon length.
    double length = c.cubic ? std::hypot(c.c1.x - c.p0.x, c.c1.y - c.p0.y) +
                                  std::hypot(c.c2.x - c.c1.x, c.c2.y - c.c1.y) +
                                  std::hypot(c.p1.x - c.c2.x, c.p1.y - c.c2.y)
                            : std::hypot(c.c1.x - c.p0.x, c.c1.y - c.p0.y) +
                                  std::hypot(c.p1.x - c.c1.x, c.p1.y - c.c1.y);
    int n = (int)(length * 2.0);
    if (n < 8) n += 2;
    int segments = n + 1;
    const std::vector<Node>& sub = nodes[0];
    ASSERT_GE((int)sub.size(), segments + 1);
    size_t first = sub.size() - 1 - segments;
    for (int k = 1; k <= segments; k++) {
      double t = (double)k / segments;
      Node e = c.cubic ? Cubic(c.p0, c.c1, c.c2, c.p1, t) : Quadratic(c.p0, c.c1, c.p1, t);
      EXPECT_NEAR(sub[first + k].x, 16.0f * e.x, 2e-3f) << k;
      EXPECT_NEAR(sub[first + k].y, 16.0f * e.y, 2e-3f) << k;
    }
  }
}

// ---------------------------------------------------------------------------
// Arcs

TEST_F(SvgParser, ArcFlagsChooseCentreAndDirection) {
  // From (0, 0) to (10, 0) with radius 10: the centre is (5, +-8.66); the
  // extreme y of the arc tells which of the four arcs was taken.
  const double h = std::sqrt(75.0);
  struct Case {
    const char16_t* data;
    double cy;      // centre y
    double extreme; // the arc's y farthest from the chord
    int edges;      // segments plus the joining line
  } cases[] = {
      {u"M0 0 A 10 10 0 0 1 10 0", h, h - 10, 5},     // 60 degrees: 1 + 2 + 1 segments
      {u"M0 0 A 10 10 0 1 0 10 0", h, h + 10, 10},    // 300 degrees: 6 + 2 + 1
      {u"M0 0 A 10 10 0 0 0 10 0", -h, 10 - h, 5},
      {u"M0 0 A 10 10 0 1 1 10 0", -h, -h - 10, 10},
      {u"M0 0 a 10 10 0 1 1 10 0", -h, -h - 10, 10},
  };
  for (const Case& c : cases) {
    std::u16string text(c.data);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    auto nodes = Nodes(Parse(c.data));
    ASSERT_EQ(VnGetSVGParserStatus(), 0);
    const std::vector<Node>& sub = nodes[0];
    ASSERT_EQ((int)sub.size(), c.edges + 1);
    double extreme = 0;
    for (const Node& p : sub) {
      EXPECT_NEAR(std::hypot(p.x - 5.0, p.y - c.cy), 10.0, 1e-3) << "on the circle";
      if (std::fabs(p.y) > std::fabs(extreme)) extreme = p.y;
    }
    EXPECT_NEAR(sub.back().x, 10.0f, 1e-3f);
    EXPECT_NEAR(sub.back().y, 0.0f, 1e-3f);
    // Flattening cuts the extreme by at most the chord's sagitta.
    EXPECT_NEAR(extreme, c.extreme, 2.0);
    EXPECT_EQ(extreme < 0, c.extreme < 0);
  }
}

TEST_F(SvgParser, ArcRadiiTooSmallAreEnlarged) {
  // Radius 1 cannot reach from (0, 0) to (10, 0): it grows to 5, a half
  // circle around (5, 0), above the chord with sweep 1.
  auto nodes = Nodes(Parse(u"M0 0 A 1 1 0 0 1 10 0"));
  ASSERT_EQ(VnGetSVGParserStatus(), 0);
  float top = 0;
  for (const Node& p : nodes[0]) {
    EXPECT_NEAR(std::hypot(p.x - 5.0, p.y), 5.0, 1e-3);
    top = std::min(top, p.y);
  }
  EXPECT_NEAR(top, -5.0f, 0.5f);
  // An ellipse rotated by 90 degrees: the radii swap roles.
  nodes = Nodes(Parse(u"M0 0 A 2 1 90 0 1 0 10"));
  ASSERT_EQ(VnGetSVGParserStatus(), 0);
  // The radii grow by 2.5 to (5, 2.5), the x radius along y after the
  // rotation, around the chord's middle (0, 5).
  float right = 0;
  for (const Node& p : nodes[0]) {
    double dx = p.x / 2.5, dy = (p.y - 5.0) / 5.0;
    EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-3) << p.x << ", " << p.y;
    right = std::max(right, p.x);
  }
  EXPECT_NEAR(right, 2.5f, 0.2f) << "sweep 1 from (0, 0) down to (0, 10) passes x > 0";
}

TEST_F(SvgParser, ArcEndPointIsTheCurrentPoint) {
  // The next relative line starts at the arc's given end point.
  auto nodes = Nodes(Parse(u"M0 0 A 10 10 0 0 1 10 0 l 0 5"));
  ASSERT_EQ(VnGetSVGParserStatus(), 0);
  EXPECT_EQ(nodes[0].back().x, 10.0f);
  EXPECT_EQ(nodes[0].back().y, 5.0f);
}

// ---------------------------------------------------------------------------
// Growing the scratch sub-path and running out of memory

TEST_F(SvgParser, MoreThan256Edges) {
  std::u16string data = u"M0 0";
  for (int i = 0; i < 300; i++) data += u" l1 0.5";
  data += u" z";
  auto nodes = Nodes(Parse(data.c_str()));
  ASSERT_EQ(VnGetSVGParserStatus(), 0);
  ASSERT_EQ(nodes[0].size(), 302u);
  for (int i = 0; i <= 300; i++) {
    EXPECT_EQ(nodes[0][i].x, (float)i);
    EXPECT_EQ(nodes[0][i].y, 0.5f * i);
  }
  EXPECT_TRUE(VnIsSubPathClosed(path_, 0));
  // One curve of 2401 segments after a few lines.
  Parse(u"M0 0 L1 0 C 1 100 101 100 101 0 z", 64.0f, 64.0f);
  ASSERT_EQ(VnGetSVGParserStatus(), 0);
  ASSERT_EQ(VnGetNoOfSubPathEdges(path_, 0), 1 + 2401 + 1);
  for (int k : {1, 600, 1200, 2401}) {
    Node e = Cubic({1, 0}, {1, 100}, {101, 100}, {101, 0}, (double)k / 2401);
    EXPECT_NEAR(VnGetSubPathNodeX(path_, 0, 1 + k), 64.0f * e.x, 0.05f) << k;
    EXPECT_NEAR(VnGetSubPathNodeY(path_, 0, 1 + k), 64.0f * e.y, 0.05f) << k;
  }
}

TEST_F(SvgParser, EnlargingKeepsTheNodes) {
  VnPath* scratch = VnCreatePath(2);
  ASSERT_NE(scratch, nullptr);
  ASSERT_TRUE(VnInitSubPath(scratch, 0, 4));
  VnBeginSubPath(scratch, 0, 1, 2);
  int32_t slot = 0;
  // A sub-path with only a start point moves too; the new slot has room
  // for the edges needed and 256 more (more than twice 4).
  ASSERT_EQ(EnlargeSVGBufPath(scratch, &slot, 10, INT32_MAX), 1);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(VnGetNoOfFreeSubPathEdges(scratch, 1), 10 + 256);
  EXPECT_EQ(VnGetSubPathNodeX(scratch, 1, 0), 1.0f);
  EXPECT_EQ(VnGetSubPathNodeY(scratch, 1, 0), 2.0f);
  EXPECT_EQ(VnGetNoOfFreeSubPathEdges(scratch, 0), 1) << "the old slot shrinks to one edge";
  for (int i = 0; i < 266; i++) VnAddSubPathLine(scratch, 1, (float)i, 0);
  // Full: the capacity doubles (532 > 266 + 1 + 256).
  ASSERT_EQ(EnlargeSVGBufPath(scratch, &slot, 1, INT32_MAX), 1);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(VnGetNoOfSubPathEdges(scratch, 0), 266);
  EXPECT_EQ(VnGetNoOfFreeSubPathEdges(scratch, 0), 532 - 266);
  EXPECT_EQ(VnGetSubPathNodeX(scratch, 0, 266), 265.0f);
  // Enough room: nothing moves.
  ASSERT_EQ(EnlargeSVGBufPath(scratch, &slot, 100, INT32_MAX), 1);
  EXPECT_EQ(slot, 0);
  // Beyond any heap.
  EXPECT_EQ(EnlargeSVGBufPath(scratch, &slot, 0x7FFFFFFF, INT32_MAX), 0);
  EXPECT_EQ(slot, 0);
  // The most edges bound the growth, and refuse what exceeds them.
  for (int i = 266; i < 532; i++) VnAddSubPathLine(scratch, 0, (float)i, 0);
  EXPECT_EQ(EnlargeSVGBufPath(scratch, &slot, 10, 541), 0);
  EXPECT_EQ(slot, 0);
  ASSERT_EQ(EnlargeSVGBufPath(scratch, &slot, 10, 542), 1);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(VnGetNoOfFreeSubPathEdges(scratch, 1), 10);
  EXPECT_EQ(VnGetSubPathNodeX(scratch, 1, 532), 531.0f);
  VnFreePath(scratch);
}

TEST_F(SvgParser, OutOfMemory) {
  {
    vngfxtest::HeapExhaustion full;
    EXPECT_EQ(Parse(u"M0 0 L1 1 "), nullptr);
    EXPECT_EQ(VnGetSVGParserStatus(), 4);
    EXPECT_EQ(VnGetSVGParserErrorPos(), 10) << "at the end of the string";
  }
  vntest::ClearConsole();
  // A curve too fine for the heap: the lines before it are kept. (The
  // finest curve has 4097 segments, so the heap is made small.)
  vntest::InitHeap(16u << 10);
  VnPath* path = Parse(u"M0 0 L 1 0 C 0 100 100 100 100 0 L 5 5", 1e5f, 1e5f);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(VnGetSVGParserStatus(), 4);
  const std::u16string data = u"M0 0 L 1 0 C 0 100 100 100 100 0 L 5 5";
  EXPECT_EQ(VnGetSVGParserErrorPos(), (int32_t)data.find(u" L 5")) << "after the curve's numbers";
  EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 1);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 1), 1e5f);
}

// A curve or arc gets at most the 4096 + 1 segments the drawing space can
// show, however large it is: path data costs in proportion to its length.
TEST_F(SvgParser, CurvesGetAtMostTheSegmentsTheDrawingSpaceShows) {
  struct Case {
    const char16_t* Data;
    float Scale;
    int32_t Edges;  // of sub-path 0
  } cases[] = {
      {u"M0 0 T16e3 0", 64.0f, 4097},           // once 128,001
      {u"M0 0 Q 500 0 1000 0", 1.0f, 126},       // 1000 / 8 + 1: below the bound
      {u"M0 0 C 1e6 0 1e6 1e6 0 1e6", 1.0f, 4097},
      {u"M0 0 A 5e4 5e4 0 1 1 1e4 0", 1.0f, 4098},  // and the joining line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Data, c.Data + std::char_traits<char16_t>::length(c.Data)));
    VnPath* path = Parse(c.Data, c.Scale, c.Scale);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(VnGetSVGParserStatus(), 0);
    EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), c.Edges);
  }
  // The fuzzer's 4 KB case: 511 such curves, each bounded.
  std::u16string data = u"M0 0";
  for (int i = 0; i < 511; i++) data += u"T16e3 0z";
  VnPath* path = Parse(data.c_str(), 64.0f, 64.0f);
  ASSERT_NE(path, nullptr);
  int64_t edges = 0;
  for (int32_t i = 0; i < path->MaxNoOfSubPaths; i++) edges += VnGetNoOfSubPathEdges(path, i);
  EXPECT_LE(edges, 511 * 4098);
}

// Zero radii written with a large exponent are zero radii: an invalid arc,
// not NaN nodes.
TEST_F(SvgParser, ZeroRadiusWithLargeExponentIsAnInvalidArc) {
  for (const char16_t* data : {u"M0 0 A 0e39 5 0 0 1 10 0", u"M0 0 A 5 0e39 0 0 1 10 0"}) {
    Parse(data);
    EXPECT_EQ(VnGetSVGParserStatus(), VN_SVG_STATUS_INVALID_ARC);
    EXPECT_EQ(VnGetSVGParserErrorPos(), 5);
  }
}

TEST_F(SvgParser, ExtremeNumbersDoNotOverflow) {
  // Infinite and huge values make counts that no heap holds, or NaN nodes;
  // neither may break the parser.
  const char16_t* cases[] = {
      u"M0 0 C 1e39 0 0 0 1 1",   u"M0 0 A 1e38 1e38 0 0 1 1e38 0",
      u"M0 0 A 1e-30 1e-30 0 1 1 1e-30 0", u"M0 0 Q 1e30 1e30 -1e30 1e30 T 1e39 1e39",
      u"M1e39 1e39 A 5 5 0 0 1 -1e39 0",
  };
  for (const char16_t* data : cases) {
    Parse(data);
    EXPECT_TRUE(VnGetSVGParserStatus() == 0 || VnGetSVGParserStatus() == 3 ||
                VnGetSVGParserStatus() == 4);
  }
  vntest::ClearConsole();
}

// ---------------------------------------------------------------------------
// Arcs over a chord that is tiny against the radius

// The endpoint-to-centre conversion of an elliptic arc in double precision
// with atan2, as the SVG implementation notes give it: centre, radii
// (enlarged when too small), start angle and sweep in degrees.
constexpr double kPi = 3.14159265358979323846;  // (M_PI is not in every C library)
struct ReferenceArc {
  double cx, cy, rx, ry, theta, delta;
};
ReferenceArc Reference(double aX0, double aY0, double aRx, double aRy, double aPhi, int aLarge,
                       int aSweep, double aX, double aY) {
  const double phi = aPhi * kPi / 180.0, c = std::cos(phi), s = std::sin(phi);
  const double dx = (aX0 - aX) / 2, dy = (aY0 - aY) / 2;
  const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
  const double lambda = x1 * x1 / (aRx * aRx) + y1 * y1 / (aRy * aRy);
  if (lambda > 1) {
    aRx *= std::sqrt(lambda);
    aRy *= std::sqrt(lambda);
  }
  const double num = aRx * aRx * aRy * aRy - aRx * aRx * y1 * y1 - aRy * aRy * x1 * x1;
  const double den = aRx * aRx * y1 * y1 + aRy * aRy * x1 * x1;
  double k = std::sqrt(std::max(0.0, num / den));
  if (aLarge == aSweep) k = -k;
  const double cxp = k * aRx * y1 / aRy, cyp = -k * aRy * x1 / aRx;
  const double ux = (x1 - cxp) / aRx, uy = (y1 - cyp) / aRy;
  const double vx = (-x1 - cxp) / aRx, vy = (-y1 - cyp) / aRy;
  double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  if (!aSweep && delta > 0) delta -= 2 * kPi;
  if (aSweep && delta < 0) delta += 2 * kPi;
  return {c * cxp - s * cyp + (aX0 + aX) / 2, s * cxp + c * cyp + (aY0 + aY) / 2, aRx, aRy,
          std::atan2(uy, ux) * 180 / kPi, delta * 180 / kPi};
}

TEST_F(SvgParser, ArcsOverATinyChordSweepWhatTheFlagsSay) {
  struct Case {
    double x0, y0, rx, ry, phi;
    int large, sweep;
    double x, y;
  } cases[] = {
      {0, 0, 9000, 9000, 0, 1, 1, 1, 0},     // nearly the whole circle, clockwise
      {0, 0, 9000, 9000, 0, 1, 0, 1, 0},     // and counter-clockwise
      {0, 0, 9000, 9000, 0, 0, 1, 1, 0},     // the small arc: 0.0064 degrees
      {0, 0, 2000, 2000, 0, 1, 1, 1, 0},
      {0, 0, 9000, 9000, 0, 1, 1, -1, 0},
      {0, 0, 9000, 9000, 0, 1, 1, 0, 1},     // start angle near 180 degrees
      {3, 4, 9000, 9000, 0, 0, 0, 3, 5},
      {0, 0, 9000, 9000, 0, 1, 1, 1, 1},     // the radii's directions diagonal
      {0, 0, 9000, 3000, 30, 1, 1, 1, 0.5},  // a rotated ellipse
  };
  for (const Case& c : cases) {
    char text[128];
    std::snprintf(text, sizeof text, "M%g %g A%g %g %g %d %d %g %g l0 5", c.x0, c.y0, c.rx, c.ry,
                  c.phi, c.large, c.sweep, c.x, c.y);
    SCOPED_TRACE(text);
    const std::u16string data(text, text + std::strlen(text));
    auto nodes = Nodes(Parse(data.c_str()));
    ASSERT_EQ(VnGetSVGParserStatus(), 0);
    const ReferenceArc r = Reference(c.x0, c.y0, c.rx, c.ry, c.phi, c.large, c.sweep, c.x, c.y);
    const std::vector<Node>& sub = nodes[0];
    if (sub.size() < 2u + 4u) {
      ADD_FAILURE() << "the start, the joining edge, 3 segments and the line";
      continue;
    }
    // The line after the arc starts at the arc's end point as given, and
    // so does the arc's last node (within a float step of the radius).
    EXPECT_EQ(sub.back().x, (float)c.x);
    EXPECT_EQ(sub.back().y, (float)c.y + 5.0f);
    const Node end = sub[sub.size() - 2];
    EXPECT_NEAR(end.x, c.x, 0.02);
    EXPECT_NEAR(end.y, c.y, 0.02);
    // Every node of the arc lies on the ellipse; their parametric angle
    // advances by the reference's sweep.
    const double phi = c.phi * kPi / 180.0;
    double swept = 0, last = 0;
    for (size_t i = 0; i + 1 < sub.size(); i++) {
      const double px = sub[i].x - r.cx, py = sub[i].y - r.cy;
      const double qx = (std::cos(phi) * px + std::sin(phi) * py) / r.rx;
      const double qy = (-std::sin(phi) * px + std::cos(phi) * py) / r.ry;
      EXPECT_NEAR((std::hypot(qx, qy) - 1) * std::min(r.rx, r.ry), 0.0, 0.02) << "node " << i;
      const double angle = std::atan2(qy, qx) * 180 / kPi;
      if (i > 0) swept += std::remainder(angle - last, 360.0);
      else EXPECT_NEAR(std::remainder(angle - r.theta, 360.0), 0.0, 1e-3);
      last = angle;
    }
    EXPECT_NEAR(swept, r.delta, 2e-3);
  }
}

// ---------------------------------------------------------------------------
// Long path data: the work and the heap it takes

// Heap blocks handed out so far.
int64_t Allocations() {
  uint32_t small = 0, large = 0;
  VnGetHeapInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &small, &large, nullptr);
  return (int64_t)small + (int64_t)large;
}

TEST_F(SvgParser, OneLongSubPathMovesItsEdgesFewTimes) {
  // Each enlargement of the scratch sub-path moves every edge so far: the
  // work stays in proportion to the length only when they are few (about
  // log2 (edges / 256) for doubling). Two blocks per enlargement, and the
  // paths' records and the result's sub-path.
  for (int lines : {1000, 16000, 60000}) {
    SCOPED_TRACE(lines);
    std::u16string data = u"M0 0";
    for (int i = 0; i < lines; i++) data += (i & 1) ? u" l1 -1" : u" l1 1";
    const int64_t before = Allocations();
    VnPath* path = Parse(data.c_str());
    const int64_t blocks = Allocations() - before;
    ASSERT_EQ(VnGetSVGParserStatus(), 0);
    ASSERT_EQ(VnGetNoOfSubPathEdges(path, 0), lines);
    for (int i = 0; i <= lines; i += 997) {
      EXPECT_EQ(VnGetSubPathNodeX(path, 0, i), (float)i);
      EXPECT_EQ(VnGetSubPathNodeY(path, 0, i), (float)(i & 1));
    }
    const int enlargements = (int)std::ceil(std::log2(lines / 256.0));
    EXPECT_LE(blocks, 2 * enlargements + 6);
  }
}

TEST_F(SvgParser, LongDataEndsAtTheParsersBoundBeforeTheHeapEnds) {
  // t9e3 9e3 is a curve of about 1600 edges at scale 1; 64 of them make 100,000
  // edges, 128 in as many sub-paths 200,000: more than the bound allows,
  // far less than the heap holds. 400,000 moves make records for 400,000
  // sub-paths, more than the bound holds on either word size.
  Parse(u"M0 0t9e3 9e3");
  const int32_t perCurve = VnGetNoOfSubPathEdges(path_, 0);
  ASSERT_GT(perCurve, 1500);
  struct Case {
    const char16_t* head;
    const char16_t* unit;
    int count;
    bool oneSubPath;
  } cases[] = {
      {u"M0 0", u"t9e3 9e3", 64, true},
      {u"", u"M0 0t9e3 9e3", 128, false},
      {u"", u"M0 0", 400000, false},
  };
  for (const Case& c : cases) {
    std::u16string data = c.head;
    for (int i = 0; i < c.count; i++) data += c.unit;
    SCOPED_TRACE(std::string(c.unit, c.unit + std::char_traits<char16_t>::length(c.unit)));
    const int32_t before = VnResourcesMemory;
    VnResourcesMemoryPeak = VnResourcesMemory;
    VnPath* path = Parse(data.c_str());
    EXPECT_EQ(VnGetSVGParserStatus(), VN_SVG_STATUS_NO_MEMORY);
    EXPECT_LE(VnResourcesMemoryPeak - before, VN_SVG_MAX_MEMORY);
    EXPECT_EQ(vntest::Console(), "") << "the heap never ran out";
    const int32_t pos = VnGetSVGParserErrorPos();
    const int32_t head = (int32_t)std::char_traits<char16_t>::length(c.head);
    const int32_t unit = (int32_t)std::char_traits<char16_t>::length(c.unit);
    if (c.count == 400000) {
      EXPECT_EQ(path, nullptr);
      EXPECT_EQ(pos, (int32_t)data.size()) << "at the end of the string";
      continue;
    }
    // Everything before the curve that did not fit is kept: the error is
    // found after that curve's numbers.
    ASSERT_NE(path, nullptr);
    ASSERT_EQ((pos - head) % unit, 0) << pos;
    const int32_t kept = (pos - head) / unit - 1;
    int64_t edges = 0;
    for (int32_t i = 0; i < VnGetMaxNoOfSubPaths(path); i++) {
      edges += VnGetNoOfSubPathEdges(path, i);
      if (!c.oneSubPath) EXPECT_EQ(VnGetNoOfSubPathEdges(path, i), i < kept ? perCurve : 0) << i;
    }
    EXPECT_EQ(edges, (int64_t)kept * perCurve);
    // One sub-path fills half the bound (its copy into the result takes
    // the other half).
    if (c.oneSubPath) EXPECT_GE(edges, 60000);
  }
}

TEST_F(SvgParser, NoBlockForAFinishedSubPathIsOutOfMemory) {
  // On every heap size, success means the whole path; the sizes that hold
  // the scratch sub-path but not its copy into the result fail with
  // status 4 where the next sub-path begins. (1000 edges nearly fill the
  // scratch slot, so the copy needs more heap than any enlargement.)
  std::u16string data = u"M0 0";
  for (int i = 0; i < 1000; i++) data += u" l1 0";
  data += u" z M5 5 l1 1";
  const int32_t second = (int32_t)data.find(u"M5");
  bool copyFailed = false;
  for (size_t heap = 4096; heap <= 24576; heap += 64) {
    SCOPED_TRACE(heap);
    VnFreePath(path_);
    path_ = nullptr;
    vntest::InitHeap(heap);
    VnPath* path = Parse(data.c_str());
    const int32_t status = VnGetSVGParserStatus();
    if (status == VN_SVG_STATUS_SUCCESS) {
      ASSERT_NE(path, nullptr);
      EXPECT_EQ(VnGetNoOfSubPathEdges(path, 0), 1001);
      EXPECT_TRUE(VnIsSubPathClosed(path, 0));
      EXPECT_EQ(VnGetNoOfSubPathEdges(path, 1), 1);
    } else {
      EXPECT_EQ(status, VN_SVG_STATUS_NO_MEMORY);
      if (VnGetSVGParserErrorPos() == second) {
        copyFailed = true;
        EXPECT_EQ(VnGetNoOfSubPathEdges(path, 1), 0) << "parsing stops at the error";
      }
    }
  }
  EXPECT_TRUE(copyFailed);
  vntest::ClearConsole();
}

}  // namespace
