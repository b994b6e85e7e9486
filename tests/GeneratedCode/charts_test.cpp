// The line charts on the root's frame buffers: the coordinate list keeping
// the newest ten points; the graph's setters (clamps, what redraws); a
// golden graph with dots, a zero-length segment and a grid whose origin
// lies outside the view; the group's opacity fading grid, segments and dots
// alike; a far grid origin drawing the same grid as a near one; the census.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Charts.h"
#include "support/core/screen_test.h"
#include "support/vnclass_census.h"
#include "support/vntest.h"

namespace {

using vntest::RootScreen;

constexpr int32_t kW = RootScreen::kWidth;
constexpr int32_t kH = RootScreen::kHeight;

const VnColor kWhite = {255, 255, 255, 255};

std::vector<float> Xs(ChartsCoordList* aList) {
  std::vector<float> xs;
  for (ChartsCoord* c = aList->First; c; c = c->Next) xs.push_back(c->X);
  return xs;
}

class Charts : public vntest::ScreenTest {
 protected:
  ChartsGraph* AddGraph(VnRect aBounds) { return Place(VnNew<ChartsGraph>(), aBounds); }
  // The posted signals run and every invalid area drawn (the root's updates
  // come only from iterations that did work).
  void Draw() {
    screen_.Run(20);
    for (int i = 0; i < 3 && CoreRoot__DoesNeedUpdate(screen_.Root()); i++) screen_.Update();
  }
  void Settle() {
    Draw();
    ASSERT_FALSE(CoreRoot__DoesNeedUpdate(screen_.Root()));
  }
  // Whether the last change left anything to draw; then drawn.
  bool Redraws() {
    VnProcessSignals();
    const bool needed = CoreRoot__DoesNeedUpdate(screen_.Root());
    Settle();
    return needed;
  }
  uint16_t Pixel(int32_t aX, int32_t aY) const { return screen_.Front()[aY * kW + aX]; }
  static int32_t Red(uint16_t aPixel) { return ((aPixel >> 11) & 31) * 255 / 31; }
};

// Up to ten points are made; from the eleventh on the oldest node is
// reused for the newest point, no object is made, and the list keeps the
// newest ten in order.
TEST_F(Charts, CoordListKeepsTheNewestTen) {
  ChartsCoordList* list = VnNew<ChartsCoordList>();
  VnLockObject(VnObj(list));
  EXPECT_EQ(list->Count, 0);
  EXPECT_EQ(list->First, nullptr);
  std::vector<float> expected;
  for (int i = 0; i < 13; i++) {
    const int32_t objects = VnNoOfObjects;
    ChartsCoord* oldest = list->First;
    ChartsCoordList_AddCoord(list, static_cast<float>(i), static_cast<float>(-i));
    expected.push_back(static_cast<float>(i));
    if (expected.size() > 10) expected.erase(expected.begin());
    SCOPED_TRACE(i);
    EXPECT_EQ(list->Count, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(Xs(list), expected);
    EXPECT_EQ(list->Last->X, static_cast<float>(i));
    EXPECT_EQ(list->Last->Y, static_cast<float>(-i));
    EXPECT_EQ(list->Last->Next, nullptr);
    if (i < 10) {
      EXPECT_EQ(VnNoOfObjects, objects + 1);
    } else {
      EXPECT_EQ(VnNoOfObjects, objects);
      EXPECT_EQ(list->Last, oldest) << "the oldest node carries the newest point";
    }
  }
  VnUnlockObject(VnObj(list));
}

TEST_F(Charts, Defaults) {
  ChartsGraph* g = AddGraph(VnNewRect(0, 0, 360, 240));
  EXPECT_EQ(g->Coordinates, nullptr);
  ASSERT_NE(g->LineBitmap, nullptr);
  EXPECT_EQ(g->LineBitmap->FrameSize.X, 7);
  EXPECT_EQ(g->LineBitmap->FrameSize.Y, 100);
  ASSERT_NE(g->DotBitmap, nullptr);
  EXPECT_EQ(g->DotBitmap->FrameSize.X, 8);
  EXPECT_EQ(g->DotBitmap->NoOfFrames, 10);
  ResourcesBitmap* dots12 = VnLoadResourceOf<ResourcesBitmap>(&ChartsDots12x12);
  EXPECT_EQ(dots12->FrameSize.X, 12);
  EXPECT_EQ(dots12->NoOfFrames, 10);
  EXPECT_FLOAT_EQ(g->LineWidth, 3.0f);
  EXPECT_FLOAT_EQ(g->DotWidth, 0.0f);
  EXPECT_FALSE(VnCompPoint(g->PixelPerUnit, VnNewPoint(10, 10)));
  EXPECT_FALSE(VnCompPoint(g->GridDistance, VnNewPoint(80, 50)));
  EXPECT_FALSE(VnCompColor(g->HorzGridColor, VnNewColor(0x0C, 0x0E, 0x6E, 255)));
  EXPECT_FALSE(VnCompRect(g->Background._Super.Bounds, VnNewRect(0, 0, 370, 270)));
  EXPECT_FALSE(VnCompColor(g->Background.Color, VnNewColor(0, 0, 0, 255)));
}

// What each setter stores and whether the graph is drawn again.
TEST_F(Charts, SetterRules) {
  ChartsGraph* g = AddGraph(VnNewRect(50, 20, 410, 260));
  Settle();
  ChartsCoordList* list = VnNew<ChartsCoordList>();
  ChartsGraph_OnSetCoordinates(g, list);
  EXPECT_TRUE(Redraws());
  ChartsGraph_OnSetCoordinates(g, list);
  EXPECT_TRUE(Redraws()) << "also when unchanged";

  struct FloatCase {
    void (*Set)(ChartsGraph*, float);
    float ChartsGraph::*Field;
    float Value, Stored;
  };
  const FloatCase floats[] = {
      {ChartsGraph_OnSetLineWidth, &ChartsGraph::LineWidth, 20.0f, 10.0f},
      {ChartsGraph_OnSetLineWidth, &ChartsGraph::LineWidth, 10.0f, 10.0f},
      {ChartsGraph_OnSetLineWidth, &ChartsGraph::LineWidth, 0.1f, 0.5f},
      {ChartsGraph_OnSetLineWidth, &ChartsGraph::LineWidth, 4.5f, 4.5f},
      {ChartsGraph_OnSetDotWidth, &ChartsGraph::DotWidth, 0.5f, 0.0f},
      {ChartsGraph_OnSetDotWidth, &ChartsGraph::DotWidth, 1.0f, 1.0f},
      {ChartsGraph_OnSetDotWidth, &ChartsGraph::DotWidth, 30.0f, 25.0f},
      {ChartsGraph_OnSetDotWidth, &ChartsGraph::DotWidth, -4.0f, 0.0f}};
  for (const FloatCase& c : floats) {
    c.Set(g, c.Value);
    EXPECT_FLOAT_EQ(g->*c.Field, c.Stored) << c.Value;
    EXPECT_TRUE(Redraws()) << "stored and invalidated without comparing";
  }

  struct PointCase {
    void (*Set)(ChartsGraph*, VnPoint);
    VnPoint ChartsGraph::*Field;
    VnPoint Value, Stored;
    bool Redraw;
  };
  const PointCase points[] = {
      {ChartsGraph_OnSetPixelPerUnit, &ChartsGraph::PixelPerUnit, {0, -3}, {1, -3}, true},
      {ChartsGraph_OnSetPixelPerUnit, &ChartsGraph::PixelPerUnit, {1, -3}, {1, -3}, false},
      {ChartsGraph_OnSetPixelPerUnit, &ChartsGraph::PixelPerUnit, {5, 0}, {5, 1}, true},
      {ChartsGraph_OnSetGridDistance, &ChartsGraph::GridDistance, {5, 20}, {10, 20}, true},
      {ChartsGraph_OnSetGridDistance, &ChartsGraph::GridDistance, {9, 20}, {10, 20}, false},
      {ChartsGraph_OnSetGridDistance, &ChartsGraph::GridDistance, {-40, 400}, {10, 400}, true},
      {ChartsGraph_OnSetCoordOrigin, &ChartsGraph::CoordOrigin, {-7, 300}, {-7, 300}, true},
      {ChartsGraph_OnSetCoordOrigin, &ChartsGraph::CoordOrigin, {-7, 300}, {-7, 300}, false}};
  for (const PointCase& c : points) {
    c.Set(g, c.Value);
    EXPECT_FALSE(VnCompPoint(g->*c.Field, c.Stored)) << c.Value.X << "," << c.Value.Y;
    EXPECT_EQ(Redraws(), c.Redraw) << c.Value.X << "," << c.Value.Y;
  }

  struct ColorCase {
    void (*Set)(ChartsGraph*, VnColor);
    VnColor ChartsGraph::*Field;
  };
  const ColorCase colors[] = {{ChartsGraph_OnSetLineColor, &ChartsGraph::LineColor},
                              {ChartsGraph_OnSetDotColor, &ChartsGraph::DotColor},
                              {ChartsGraph_OnSetHorzGridColor, &ChartsGraph::HorzGridColor},
                              {ChartsGraph_OnSetVertGridColor, &ChartsGraph::VertGridColor},
                              {ChartsGraph_OnSetBackColor, &ChartsGraph::BackColor}};
  const VnColor teal = {0, 128, 128, 200};
  for (const ColorCase& c : colors) {
    c.Set(g, teal);
    EXPECT_FALSE(VnCompColor(g->*c.Field, teal));
    EXPECT_TRUE(Redraws());
    c.Set(g, teal);
    EXPECT_FALSE(Redraws()) << "equal colour";
  }
  EXPECT_FALSE(VnCompColor(g->Background.Color, teal)) << "the back colour is the background's";

  ResourcesBitmap* dots12 = VnLoadResourceOf<ResourcesBitmap>(&ChartsDots12x12);
  ChartsGraph_OnSetDotBitmap(g, dots12);
  EXPECT_EQ(g->DotBitmap, dots12);
  EXPECT_TRUE(Redraws());
  ChartsGraph_OnSetDotBitmap(g, dots12);
  EXPECT_FALSE(Redraws());
  // Points changed in a list already shown: no redraw until it is set again.
  ChartsCoordList_AddCoord(list, 1.0f, 1.0f);
  EXPECT_FALSE(Redraws());
}

// A rising and falling line of seven points with 8-pixel dots over the
// grid; the fourth and fifth points are equal (a segment of length 0, its
// quad a point); the origin lies below and left of the view, so only the
// grid lines that fall inside are drawn.
TEST_F(Charts, GoldenGraph) {
  ViewsRectangle* backdrop = VnNew<ViewsRectangle>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(backdrop), VnNewRect(0, 0, kW, kH));
  ViewsRectangle_OnSetColor(backdrop, VnNewColor(40, 40, 40, 255));
  CoreGroup__Add(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(backdrop), 0);
  ChartsGraph* g = AddGraph(VnNewRect(60, 16, 420, 256));
  ChartsGraph_OnSetCoordOrigin(g, VnNewPoint(-30, 260));
  ChartsGraph_OnSetPixelPerUnit(g, VnNewPoint(40, -20));
  ChartsGraph_OnSetDotWidth(g, 8.0f);
  ChartsGraph_OnSetLineColor(g, VnNewColor(255, 200, 40, 255));
  ChartsGraph_OnSetDotColor(g, kWhite);
  ChartsGraph_OnSetVertGridColor(g, VnNewColor(60, 60, 140, 255));
  ChartsCoordList* list = VnNew<ChartsCoordList>();
  const float points[][2] = {{1, 2}, {2, 6}, {3, 5}, {4, 9}, {4, 9}, {6, 3}, {8, 11}};
  for (const auto& p : points) ChartsCoordList_AddCoord(list, p[0], p[1]);
  ChartsGraph_OnSetCoordinates(g, list);
  Draw();
  Golden("charts_graph");
}

// Opacity 128 on the group and a drawing opacity of 255 give o = 129: an
// alpha of 255 is drawn as 128 for the grid, the segments and the dots
// alike (here white over black: about half the full brightness). The
// graph's own background is faded too, so an opaque backdrop lies below.
TEST_F(Charts, GroupOpacityFadesEverything) {
  ViewsRectangle* backdrop = VnNew<ViewsRectangle>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(backdrop), VnNewRect(0, 0, kW, kH));
  ViewsRectangle_OnSetColor(backdrop, VnNewColor(0, 0, 0, 255));
  CoreGroup__Add(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(backdrop), 0);
  ChartsGraph* g = AddGraph(VnNewRect(0, 0, 200, 200));
  ChartsGraph_OnSetHorzGridColor(g, kWhite);
  ChartsGraph_OnSetVertGridColor(g, VnNewColor(0, 0, 0, 0));
  ChartsGraph_OnSetGridDistance(g, VnNewPoint(100, 100));
  ChartsGraph_OnSetCoordOrigin(g, VnNewPoint(0, 50));
  ChartsGraph_OnSetLineWidth(g, 10.0f);
  ChartsGraph_OnSetDotWidth(g, 25.0f);
  ChartsCoordList* list = VnNew<ChartsCoordList>();
  ChartsCoordList_AddCoord(list, 2.0f, 12.0f);   // (20, 170): a dot
  ChartsCoordList_AddCoord(list, 16.0f, 12.0f);  // a horizontal segment to (160, 170)
  ChartsGraph_OnSetCoordinates(g, list);
  Draw();
  struct Probe {
    const char* What;
    int32_t X, Y;
  };
  // Apart from each other: the grid lines lie at y 50 and 150, the segment
  // starts at the dot's centre.
  const Probe probes[] = {{"grid", 80, 50}, {"segment", 90, 170}, {"dot", 12, 170}};
  int32_t full[3];
  for (int i = 0; i < 3; i++) {
    full[i] = Red(Pixel(probes[i].X, probes[i].Y));
    EXPECT_GE(full[i], 240) << probes[i].What;
  }
  CoreGroup__OnSetOpacity(VnBase<CoreGroup>(g), 128);
  Draw();
  for (int i = 0; i < 3; i++) {
    const int32_t faded = Red(Pixel(probes[i].X, probes[i].Y));
    EXPECT_NEAR(faded, full[i] * 128 / 255, 9) << probes[i].What;
  }
}

// An origin far away (near the ends of the coordinate range) draws the same
// grid as one a whole number of grid distances nearer; it takes no loop
// over the distance.
TEST_F(Charts, FarGridOriginDrawsTheSameGrid) {
  ChartsGraph* g = AddGraph(VnNewRect(40, 30, 440, 250));
  ChartsGraph_OnSetHorzGridColor(g, kWhite);
  ChartsGraph_OnSetCoordOrigin(g, VnNewPoint(30, 20));
  Draw();
  const std::vector<uint16_t> near(screen_.Front(), screen_.Front() + kW * kH);
  ChartsGraph_OnSetCoordOrigin(g, VnNewPoint(30 + 80 * 26843545, 20 - 50 * 42949672));
  Draw();
  const std::vector<uint16_t> far(screen_.Front(), screen_.Front() + kW * kH);
  EXPECT_TRUE(near == far);
  ChartsGraph_OnSetCoordOrigin(g, VnNewPoint(INT32_MAX, INT32_MIN));
  Draw();
}

TEST_F(Charts, Census) {
  vntest::ClassCensus({VN_CENSUS(ChartsCoord), VN_CENSUS(ChartsCoordList), VN_CENSUS(ChartsGraph)});
}

}  // namespace
