// Views of the unit Core: record and table figures, defaults, the line and
// quad extents, the arrangement arithmetic of formations 0 to 4, quad hit
// tests against an independent even-odd test, the geometry setters, the
// view-state changes, stacking priority and layout, and the class census.
#define VNCORE_VIEWTEST_DEFINE_CLASSES
#include "support/vncore_viewtest.h"

#include <cmath>
#include <random>

#include "support/vnclass_census.h"

namespace {

using vncoretest::CallsOf;
using vncoretest::Invalidations;
using vncoretest::NewProbe;
using vncoretest::NewSink;
using vncoretest::P;
using vncoretest::R;
using vncoretest::RunSignals;

class Views : public vncoretest::ViewTest {};

// The slot number of a member of a slot struct (slot 0 is __Init).
template <class TMethods, class TMember>
uint32_t SlotNumber(TMember TMethods::*aMember) {
  // A value-initialised instance of the slot struct serves only as a base address, and it is made
  // once per struct type. Subtracting that base from the member's address and dividing by the
  // pointer size gives the member's index. Adding 3 maps the first member to slot 3. For example,
  // a member two pointers in gives 3 + 2 = 5, the slot of Draw below.
  static const TMethods probe{};
  // This assumes every member of a slot struct is exactly one pointer wide; the division
  // truncates, so a wider member would shift every later number.
  return 3u + (uint32_t)((reinterpret_cast<const uint8_t*>(&(probe.*aMember)) -
                          reinterpret_cast<const uint8_t*>(&probe)) /
                         sizeof(void*));
}

// Pins the byte sizes of the records, the relative order of the point fields, the slot number of
// each named method and the slot counts. Generated code addresses all of these by position, so a
// reordering fails here first.
TEST(ViewRecords, BoardFiguresAndSlotNumbers) {
#if UINTPTR_MAX == 0xFFFFFFFF
  // Checked only when pointers are 4 bytes wide, because pointer-sized members make these byte
  // counts depend on the platform.
  EXPECT_EQ(sizeof(CoreView), 44u);
  EXPECT_EQ(sizeof(CoreRectView), 60u);
  EXPECT_EQ(sizeof(CoreLineView), 60u);
  EXPECT_EQ(sizeof(CoreQuadView), 76u);
  EXPECT_EQ(sizeof(CoreGroup), 84u);
  EXPECT_EQ(sizeof(__vmt_CoreGroup), 152u);
  EXPECT_EQ(sizeof(CoreLayoutContext), 56u);
#endif
  // Member order of the records.
  EXPECT_LT(offsetof(CoreLineView, Point2), offsetof(CoreLineView, Point1));
  // The point fields are laid out in reverse: Point4 comes before Point3, and Point2 before
  // Point1.
  EXPECT_LT(offsetof(CoreQuadView, Point4), offsetof(CoreQuadView, Point3));
  EXPECT_LT(offsetof(CoreQuadView, Point2), offsetof(CoreQuadView, Point1));
  // Slots in the order of the views' and groups' tables.
  EXPECT_EQ(SlotNumber(&CoreViewMethods::initLayoutContext), 3u);
  // The base view's slots run from 3 to 13 in this order; derived slot structs continue from 14.
  EXPECT_EQ(SlotNumber(&CoreViewMethods::GetRoot), 4u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::Draw), 5u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::GetClipping), 6u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::HandleEvent), 7u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::CursorHitTest), 8u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::AdjustDrawingArea), 9u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::ArrangeView), 10u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::MoveView), 11u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::GetExtent), 12u);
  EXPECT_EQ(SlotNumber(&CoreViewMethods::ChangeViewState), 13u);
  // RectView's OnSetBounds and QuadView's OnSetPoint4 both take slot 14, the first one after the
  // base view's 13, because they extend the same base table independently.
  EXPECT_EQ(SlotNumber(&CoreRectViewMethods::OnSetBounds), 14u);
  EXPECT_EQ(SlotNumber(&CoreQuadViewMethods::OnSetPoint4), 14u);
  // The quad's point setters start at 14 with Point4 and end at 17 with Point1, matching the
  // reversed field order.
  EXPECT_EQ(SlotNumber(&CoreQuadViewMethods::OnSetPoint1), 17u);
  // A group's own slots begin at 15, because slot 14 is the OnSetBounds it gets from the rectangle
  // view.
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::OnSetFocus), 15u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::OnSetOpacity), 16u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::DispatchEvent), 17u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::BroadcastEvent), 18u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::UpdateLayout), 19u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::UpdateViewState), 20u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::InvalidateArea), 21u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::FindSiblingView), 22u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::Restack), 23u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::Remove), 24u);
  EXPECT_EQ(SlotNumber(&CoreGroupMethods::Add), 25u);
  // The counts follow from the numbering: the group uses slots 3 to 25, which is 23; the line view
  // uses 3 to 13, which is 11; the quad view uses 3 to 17, which is 15.
  EXPECT_EQ(VnSlotCount<CoreGroup>(), 23u);
  EXPECT_EQ(VnSlotCount<CoreLineView>(), 11u);
  EXPECT_EQ(VnSlotCount<CoreQuadView>(), 15u);
}

// A group's table holds the base view's GetRoot and HandleEvent and the rectangle view's layout
// and extent slots, and it overrides only OnSetBounds among those checked. A line view keeps the
// base GetClipping but has its own GetExtent.
TEST(ViewRecords, InheritedAndOverriddenSlots) {
  const CoreGroupMethods& group = VnSlotsOf<CoreGroup>;
  EXPECT_EQ(group.initLayoutContext, &CoreRectView_initLayoutContext);
  EXPECT_EQ(group.GetRoot, &CoreView_GetRoot);
  EXPECT_EQ(group.HandleEvent, &CoreView_HandleEvent);
  EXPECT_EQ(group.ArrangeView, &CoreRectView_ArrangeView);
  EXPECT_EQ(group.MoveView, &CoreRectView_MoveView);
  EXPECT_EQ(group.GetExtent, &CoreRectView_GetExtent);
  EXPECT_EQ(group.OnSetBounds, &CoreGroup_OnSetBounds);
  EXPECT_EQ(VnSlotsOf<CoreLineView>.GetClipping, &CoreView_GetClipping);
  EXPECT_EQ(VnSlotsOf<CoreLineView>.GetExtent, &CoreLineView_GetExtent);
}

TEST_F(Views, ClassNamesAndDefaults) {
  struct Case {
    VnClass Class;
    const char* Name;
    VnSet ViewState;
  };
  // The group starts with a view state of its own; the four plain view classes share one.
  const Case cases[] = {
      {VN_CLASS(CoreView), "Core::View", 0x103},
      {VN_CLASS(CoreRectView), "Core::RectView", 0x103},
      {VN_CLASS(CoreLineView), "Core::LineView", 0x103},
      {VN_CLASS(CoreQuadView), "Core::QuadView", 0x103},
      {VN_CLASS(CoreGroup), "Core::Group", 0x10801F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_STREQ(c.Class->Name, c.Name);
    // The cast to CoreView* relies on each of these records beginning with its CoreView part.
    CoreView* view = reinterpret_cast<CoreView*>(VnNewObjectIndirect(c.Class, 0));
    EXPECT_EQ(view->ViewState, c.ViewState);
    // Every class starts with layout 0x14, the layout that keeps left, top and size in the first
    // formation-0 case of RectangleFormations.
    EXPECT_EQ(view->Layout, 0x14u);
    EXPECT_EQ(view->StackingPriority, 0);
    EXPECT_EQ(view->Owner, nullptr);
    EXPECT_EQ(view->LayoutContext, nullptr);
  }
  EXPECT_STREQ(VN_CLASS(CoreLayoutContext)->Name, "Core::LayoutContext");
  EXPECT_STREQ(VN_CLASS(CoreLayoutLineContext)->Name, "Core::LayoutLineContext");
  EXPECT_STREQ(VN_CLASS(CoreLayoutQuadContext)->Name, "Core::LayoutQuadContext");
}

TEST_F(Views, ClassCensus) {
  // Lists the eight classes of this unit, including the three layout contexts, for
  // vntest::ClassCensus.
  vntest::ClassCensus({VN_CENSUS(CoreView), VN_CENSUS(CoreRectView), VN_CENSUS(CoreLineView),
                       VN_CENSUS(CoreQuadView), VN_CENSUS(CoreLayoutContext),
                       VN_CENSUS(CoreLayoutLineContext), VN_CENSUS(CoreLayoutQuadContext),
                       VN_CENSUS(CoreGroup)});
}

// --- extents ---------------------------------------------------------------------

CoreLineView* NewLine(VnPoint aPoint1, VnPoint aPoint2) {
  // Sets Point1 before Point2 through the line's non-slot setters; each call may invalidate, but a
  // new line has no owner yet.
  CoreLineView* line = VnNew<CoreLineView>();
  CoreLineView_OnSetPoint1(line, aPoint1);
  CoreLineView_OnSetPoint2(line, aPoint2);
  return line;
}

CoreQuadView* NewQuad(VnPoint a1, VnPoint a2, VnPoint a3, VnPoint a4) {
  // The four points go through the quad's double-underscore setters, in the order 1 to 4.
  CoreQuadView* quad = VnNew<CoreQuadView>();
  CoreQuadView__OnSetPoint1(quad, a1);
  CoreQuadView__OnSetPoint2(quad, a2);
  CoreQuadView__OnSetPoint3(quad, a3);
  CoreQuadView__OnSetPoint4(quad, a4);
  return quad;
}

TEST_F(Views, LineExtentCoversPoint1AndStopsBeforePoint2) {
  struct Case {
    VnPoint Point1, Point2;
    VnRect Extent;
  };
  // Point1 is always covered and Point2 is left out, along the longer axis only. For
  // (10,5)-(20,5), x covers 10 to 19, giving (10,5,20,6). Backwards, (20,5)-(10,5) covers 11 to
  // 20, giving (11,5,21,6). At 45 degrees both axes are the longer one, so both stop short.
  const Case cases[] = {
      {P(10, 5), P(20, 5), R(10, 5, 20, 6)},     // horizontal
      {P(20, 5), P(10, 5), R(11, 5, 21, 6)},     // backwards
      {P(7, 7), P(7, 7), R(7, 7, 8, 8)},         // one pixel
      {P(3, 10), P(3, 2), R(3, 3, 4, 11)},       // vertical, upward
      {P(10, 5), P(20, 8), R(10, 5, 20, 9)},     // longer in x: only x stops short
      {P(20, 8), P(10, 5), R(11, 5, 21, 9)},
      {P(10, 5), P(13, 20), R(10, 5, 14, 20)},   // longer in y
      {P(10, 5), P(20, 15), R(10, 5, 20, 15)},   // 45 degrees: both stop short
      {P(20, 15), P(10, 5), R(11, 6, 21, 16)},
      {P(10, 5), P(11, 5), R(10, 5, 11, 6)},     // two points, one pixel
      {P(-5, -5), P(-9, -6), R(-8, -6, -4, -4)},
  };
  for (const Case& c : cases) {
    CoreLineView* line = NewLine(c.Point1, c.Point2);
    // The direct getter, the GetExtent slot and the inherited GetClipping slot must all give the
    // same rectangle.
    EXPECT_EQ(CoreLineView_getExtent(line), c.Extent) << c.Point1 << "-" << c.Point2;
    EXPECT_EQ(CoreView__GetExtent(VnBase<CoreView>(line)), c.Extent);
    EXPECT_EQ(CoreView__GetClipping(VnBase<CoreView>(line)), c.Extent);
  }
}

// A quad's extent covers all four points inclusively, so corners at 0 and 10 give (0,0,11,11).
// HasRectShape accepts an axis-parallel square in either winding. It rejects a one-pixel skew and
// a diamond, even though the diamond's extent equals the square's.
TEST_F(Views, QuadExtentAndRectShape) {
  CoreQuadView* square = NewQuad(P(0, 0), P(10, 0), P(10, 10), P(0, 10));
  EXPECT_EQ(CoreView__GetExtent(VnBase<CoreView>(square)), R(0, 0, 11, 11));
  EXPECT_TRUE(CoreQuadView_HasRectShape(square));
  CoreQuadView* turned = NewQuad(P(0, 0), P(0, 10), P(10, 10), P(10, 0));
  EXPECT_TRUE(CoreQuadView_HasRectShape(turned));
  CoreQuadView* skewed = NewQuad(P(0, 0), P(10, 1), P(10, 10), P(0, 10));
  EXPECT_FALSE(CoreQuadView_HasRectShape(skewed));
  CoreQuadView* diamond = NewQuad(P(5, 0), P(10, 5), P(5, 10), P(0, 5));
  EXPECT_FALSE(CoreQuadView_HasRectShape(diamond));
  EXPECT_EQ(CoreView__GetExtent(VnBase<CoreView>(diamond)), R(0, 0, 11, 11));
}

// --- quad hit tests -----------------------------------------------------------------

// Even-odd point-in-polygon test in doubles (crossings of a ray to the right,
// each vertex counted once by the half-open rule), written apart from the
// view's integer test.
bool InsideEvenOdd(const VnPoint (&aPoly)[4], double aX, double aY) {
  bool inside = false;
  // Here j trails i by one, so each pass looks at the edge from vertex j to vertex i, with the
  // closing edge 3 to 0 coming first.
  for (int i = 0, j = 3; i < 4; j = i++) {
    double xi = aPoly[i].X, yi = aPoly[i].Y, xj = aPoly[j].X, yj = aPoly[j].Y;
    // The straddle test counts an edge only when exactly one end lies strictly below aY in value.
    // A vertex on the ray's row is therefore counted by one of its two edges, and horizontal edges
    // never count. Because && short-circuits, the division runs only when yi != yj, so it never
    // divides by zero.
    if ((yi > aY) != (yj > aY) && aX < (xj - xi) * (aY - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Gives the Euclidean distance from (x, y) to the closed segment ab; the hit-test comparison uses
// it to skip points near the edges.
double DistanceToSegment(VnPoint a, VnPoint b, double x, double y) {
  double dx = b.X - a.X, dy = b.Y - a.Y;
  double len2 = dx * dx + dy * dy;
  // A zero-length segment has no direction, so t is 0 and the distance is measured to a.
  double t = len2 > 0 ? ((x - a.X) * dx + (y - a.Y) * dy) / len2 : 0;
  // Clamping t to 0..1 keeps the nearest point on the segment instead of on its infinite line.
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  double px = a.X + t * dx - x, py = a.Y + t * dy - y;
  return std::sqrt(px * px + py * py);
}

// Four hundred random quads, which may be concave or self-crossing, are compared point by point
// against the double-precision even-odd test. Points where the two can differ only by rounding are
// left out.
TEST_F(Views, QuadHitTestAgreesWithEvenOddAwayFromTheEdges) {
  // A fixed seed makes every run draw the same quads, so a failure is reproducible.
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> coordinate(-40, 40);
  int compared = 0, vertexRows = 0;
  for (int n = 0; n < 400; n++) {
    VnPoint poly[4];
    for (VnPoint& p : poly) p = P(coordinate(random), coordinate(random));
    CoreQuadView* quad = NewQuad(poly[0], poly[1], poly[2], poly[3]);
    // The grid reaches two pixels past the coordinate range of -40 to 40, so outside points around
    // every quad are also compared.
    for (int y = -42; y <= 42; y++)
      for (int x = -42; x <= 42; x++) {
        double nearest = 1e9;
        for (int i = 0; i < 4; i++)
          nearest = std::fmin(nearest, DistanceToSegment(poly[i], poly[(i + 1) % 4], x, y));
        // Points less than a pixel from any edge are skipped, because the integer test and the
        // double test may legitimately disagree there. Edges are checked exactly in the next test.
        if (nearest < 1.0) continue;
        bool expected = InsideEvenOdd(poly, x, y);
        // Counts inside points that lie on the same row as a vertex, the rows where the half-open
        // crossing rule decides the result.
        for (const VnPoint& p : poly) vertexRows += p.Y == y && expected;
        // ASSERT stops at the first disagreement, so one bad quad does not flood the output with
        // thousands of failures.
        ASSERT_EQ(CoreQuadView_IsPointInside(quad, P(x, y)) != 0, expected)
            << "quad " << poly[0] << poly[1] << poly[2] << poly[3] << " point " << P(x, y);
        compared++;
      }
  }
  // These lower bounds make sure the skip rule did not discard most of the grid, and that vertex
  // rows were actually exercised.
  EXPECT_GT(compared, 100000);
  EXPECT_GT(vertexRows, 1000);  // interior points on the row of a vertex were among them
}

TEST_F(Views, QuadHitTestEdgesAndVertexRows) {
  // An axis-parallel square: its interior, every point of its edges and its
  // corners are inside; the points just outside are not.
  CoreQuadView* square = NewQuad(P(0, 0), P(10, 0), P(10, 10), P(0, 10));
  // Running i from 0 to 10 covers every edge pixel, both ends included, so the corners are tested
  // too.
  for (int i = 0; i <= 10; i++) {
    for (VnPoint p : {P(i, 0), P(i, 10), P(0, i), P(10, i), P(i, 5)})
      EXPECT_TRUE(CoreQuadView_IsPointInside(square, p)) << p;
    for (VnPoint p : {P(i, -1), P(i, 11), P(-1, i), P(11, i)})
      EXPECT_FALSE(CoreQuadView_IsPointInside(square, p)) << p;
  }
  // A diamond: the row of its left and right corners passes through two
  // vertices; its interior points there are inside, those beyond are not.
  CoreQuadView* diamond = NewQuad(P(5, 0), P(10, 5), P(5, 10), P(0, 5));
  // Both side vertices, x = 0 and x = 10, count as inside, together with everything between them.
  for (int x = 0; x <= 10; x++) EXPECT_TRUE(CoreQuadView_IsPointInside(diamond, P(x, 5))) << x;
  EXPECT_FALSE(CoreQuadView_IsPointInside(diamond, P(-1, 5)));
  EXPECT_FALSE(CoreQuadView_IsPointInside(diamond, P(11, 5)));
  // The top corner has no crossing on either side: not inside, like the
  // points beside it.
  EXPECT_FALSE(CoreQuadView_IsPointInside(diamond, P(5, 0)));
  // One row below the top corner the diamond has width, so its centre is inside.
  EXPECT_TRUE(CoreQuadView_IsPointInside(diamond, P(5, 1)));
  // The top and bottom rows touch the diamond only at its corners, so points beside them are
  // outside.
  EXPECT_FALSE(CoreQuadView_IsPointInside(diamond, P(3, 0)));
  EXPECT_FALSE(CoreQuadView_IsPointInside(diamond, P(7, 10)));
}

// --- arrangement ---------------------------------------------------------------------

struct ArrangeCase {
  // Layout bits of the view for this case, stored into CoreView::Layout before the context is
  // made.
  VnSet Layout;
  // The formation passed to ArrangeView; values 0 to 4 are exercised, and 7 and -1 fall outside
  // that range.
  int32_t Formation;
  // The area the view is arranged into; its context is always made in (0, 0, 100, 100).
  VnRect Area;
  // The bounds expected after arrangement.
  VnRect Expected;
  // The size ArrangeView is expected to return, which is the width and height of Expected.
  VnPoint Size;
};

// A rectangle view at (20, 10, 50, 30) whose context was made in the area
// (0, 0, 100, 100), arranged into each case's area.
TEST_F(Views, RectangleFormations) {
  // With the width doubled, 0x00 moves the centre from 35 to 70, giving 55 to 85. 0x01 scales both
  // edges to 40 and 100. 0x08 keeps the right margin of 50, giving 150. 0x0C splits the 100 extra
  // pixels, so the left edge becomes 20 + 50 = 70. 0x20 keeps the bottom margin of 70, so in a
  // height of 50 the bottom is -20. In formations 1 to 4, centring gives 5 + (100 - 30) / 2 = 40
  // and 5 + (200 - 20) / 2 = 95.
  const ArrangeCase cases[] = {
      // formation 0, the width doubled
      {0x14, 0, R(0, 0, 200, 100), R(20, 10, 50, 30), P(30, 20)},   // keeps left, top, size
      {0x00, 0, R(0, 0, 200, 100), R(55, 10, 85, 30), P(30, 20)},   // centre proportional
      {0x01, 0, R(0, 0, 200, 100), R(40, 10, 100, 30), P(60, 20)},  // both edges scale
      {0x08, 0, R(0, 0, 200, 100), R(120, 10, 150, 30), P(30, 20)}, // keeps right distance
      {0x0C, 0, R(0, 0, 200, 100), R(70, 10, 100, 30), P(30, 20)},  // centred between margins
      {0x0D, 0, R(0, 0, 200, 100), R(20, 10, 150, 30), P(130, 20)}, // keeps both distances
      {0x05, 0, R(0, 0, 200, 100), R(20, 10, 100, 30), P(80, 20)},  // left kept, right scales
      // formation 0, the height halved, moved area
      {0x20, 0, R(0, 0, 100, 50), R(20, -40, 50, -20), P(30, 20)},  // keeps bottom distance
      {0x02, 0, R(0, 0, 100, 50), R(20, 5, 50, 15), P(30, 10)},
      {0x14, 0, R(7, 3, 107, 103), R(27, 13, 57, 33), P(30, 20)},   // same size: moved along
      // formations 1 to 4 in the area (5, 5, 105, 205)
      {0x14, 1, R(5, 5, 105, 205), R(5, 5, 35, 25), P(30, 20)},
      {0x01, 1, R(5, 5, 105, 205), R(5, 5, 105, 25), P(100, 20)},
      {0x00, 1, R(5, 5, 105, 205), R(40, 5, 70, 25), P(30, 20)},
      {0x08, 1, R(5, 5, 105, 205), R(75, 5, 105, 25), P(30, 20)},
      {0x14, 2, R(5, 5, 105, 205), R(5, 185, 35, 205), P(30, 20)},
      {0x14, 3, R(5, 5, 105, 205), R(5, 5, 35, 25), P(30, 20)},
      {0x02, 3, R(5, 5, 105, 205), R(5, 5, 35, 205), P(30, 200)},
      {0x30, 3, R(5, 5, 105, 205), R(5, 95, 35, 115), P(30, 20)},
      {0x20, 4, R(5, 5, 105, 205), R(75, 185, 105, 205), P(30, 20)},
      // any other formation keeps the extent
      {0x3F, 7, R(5, 5, 105, 205), R(20, 10, 50, 30), P(30, 20)},
      {0x3F, -1, R(5, 5, 105, 205), R(20, 10, 50, 30), P(30, 20)},
  };
  CoreRectView* view = VnNew<CoreRectView>();
  for (const ArrangeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "layout " << c.Layout << " formation " << c.Formation
                                      << " area " << c.Area);
    CoreRectView__OnSetBounds(view, R(20, 10, 50, 30));
    CoreView* v = VnBase<CoreView>(view);
    v->Layout = c.Layout;
    // Records the view's extent relative to a 100 by 100 area; ArrangeView maps it from there into
    // the case's area.
    CoreView__initLayoutContext(v, R(0, 0, 100, 100), nullptr);
    CoreLayoutContext* context = v->LayoutContext;
    // ArrangeView stores the new bounds through the setter, which drops the context, yet the same
    // context must still be attached afterwards.
    EXPECT_EQ(CoreView__ArrangeView(v, c.Area, c.Formation), c.Size);
    EXPECT_EQ(view->Bounds, c.Expected);
    EXPECT_EQ(v->LayoutContext, context);  // put back after the setter
    EXPECT_FALSE(context->IsEmpty);
  }
}

// The arithmetic uses integer division, which truncates toward zero, and a zero-sized context area
// makes a proportional term 0 rather than dividing by zero.
TEST_F(Views, ArrangementDividesTowardZeroAndByZeroGivesZero) {
  CoreRectView* view = VnNew<CoreRectView>();
  CoreView* v = VnBase<CoreView>(view);
  CoreRectView__OnSetBounds(view, R(20, 10, 50, 30));
  v->Layout = 0;
  // A context made in an area without width: the proportional offsets are 0.
  CoreView__initLayoutContext(v, R(0, 0, 0, 100), nullptr);
  // The context width is 0, so layout 0 places the 30-wide view around x = 0 instead of scaling
  // its centre.
  CoreView__ArrangeView(v, R(0, 0, 200, 100), 0);
  EXPECT_EQ(view->Bounds, R(-15, 10, 15, 30));  // -31 / 2 = -15
  // Negative proportional offsets truncate toward zero: 10 * -15 / 100 = -1.
  CoreRectView__OnSetBounds(view, R(-15, 0, 5, 10));
  v->Layout = 0x01;
  CoreView__initLayoutContext(v, R(0, 0, 100, 10), nullptr);
  CoreView__ArrangeView(v, R(0, 0, 10, 10), 0);
  // The left edge becomes 10 * -15 / 100, which is -1.5 truncated to -1. The right edge becomes 10
  // * 5 / 100, which is 0.5 truncated to 0.
  EXPECT_EQ(view->Bounds, R(-1, 0, 0, 10));
}

TEST_F(Views, TooSmallAreaMarksTheContextEmpty) {
  CoreRectView* rect = VnNew<CoreRectView>();
  CoreLineView* line = NewLine(P(20, 10), P(50, 10));
  CoreQuadView* quad = NewQuad(P(20, 10), P(49, 10), P(49, 29), P(20, 29));
  CoreRectView__OnSetBounds(rect, R(20, 10, 50, 30));
  for (CoreView* v : {VnBase<CoreView>(rect), VnBase<CoreView>(line), VnBase<CoreView>(quad)}) {
    SCOPED_TRACE(VnClassOf(VnObj(v))->Name);
    v->Layout = 0x0D;  // both horizontal distances kept while resizing: 20 + 50 > 60
    CoreView__initLayoutContext(v, R(0, 0, 100, 100), nullptr);
    // Keeping left margin 20 and right margin 50 in a width of 60 leaves no room, so the context
    // is marked empty.
    CoreView__ArrangeView(v, R(0, 0, 60, 100), 0);
    ASSERT_NE(v->LayoutContext, nullptr);
    EXPECT_TRUE(v->LayoutContext->IsEmpty);
    // Arranging into the original area clears the flag again. The third call then leaves each view
    // in the empty state checked below.
    CoreView__ArrangeView(v, R(0, 0, 100, 100), 0);
    EXPECT_FALSE(v->LayoutContext->IsEmpty);
    CoreView__ArrangeView(v, R(0, 0, 60, 100), 0);
  }
  // Line and quad views read an empty extent until the next arrangement.
  EXPECT_EQ(CoreView__GetExtent(VnBase<CoreView>(line)), R(0, 0, 0, 0));
  EXPECT_EQ(CoreView__GetExtent(VnBase<CoreView>(quad)), R(0, 0, 0, 0));
  // The rectangle view keeps the margins anyway, so its left edge stays 20 and its right edge
  // becomes 60 - 50 = 10. The stored bounds are inverted rather than clipped.
  EXPECT_EQ(rect->Bounds, R(20, 10, 10, 30));
}

// Arranging a line into the area its context was made in gives the line
// back unchanged (the placement is the inverse of the line extent), in
// every direction; so does arranging it into a moved copy of the area.
TEST_F(Views, LinePlacementInAnUnchangedAreaKeepsTheLine) {
  // A fixed seed gives the same 2000 random lines on every run.
  std::mt19937 random(4101);
  std::uniform_int_distribution<int> coordinate(-30, 30);
  // Hand-picked lines: forward and backward, horizontal, two pixels, a single point and a
  // diagonal.
  std::vector<std::pair<VnPoint, VnPoint>> lines = {{P(10, 5), P(20, 8)}, {P(20, 8), P(10, 5)},
                                                    {P(10, 5), P(20, 5)}, {P(10, 5), P(11, 5)},
                                                    {P(4, 4), P(4, 4)},   {P(0, 0), P(9, 9)}};
  for (int i = 0; i < 2000; i++)
    lines.push_back({P(coordinate(random), coordinate(random)),
                     P(coordinate(random), coordinate(random))});
  for (const auto& [point1, point2] : lines) {
    // Arranging into the same area must be the identity whatever the layout bits say, so three
    // different layouts are tried.
    for (VnSet layout : {0x14u, 0x00u, 0x3Fu}) {
      CoreLineView* line = NewLine(point1, point2);
      CoreView* v = VnBase<CoreView>(line);
      v->Layout = layout;
      const VnRect extent = CoreLineView_getExtent(line);
      CoreView__initLayoutContext(v, R(-50, -50, 50, 50), nullptr);
      // The context stores the line's extent as computed by getExtent.
      EXPECT_EQ(v->LayoutContext->Extent, extent);
      EXPECT_EQ(CoreView__ArrangeView(v, R(-50, -50, 50, 50), 0), VnGetRectSize(extent));
      ASSERT_EQ(line->Point1, point1) << point1 << "-" << point2 << " layout " << layout;
      ASSERT_EQ(line->Point2, point2) << point1 << "-" << point2 << " layout " << layout;
      // The area is shifted by (10, 3) and keeps its size, so both points and the extent shift by
      // exactly (10, 3).
      CoreView__ArrangeView(v, R(-40, -47, 60, 53), 0);
      ASSERT_EQ(line->Point1, VnMovePointPos(point1, P(10, 3)));
      ASSERT_EQ(line->Point2, VnMovePointPos(point2, P(10, 3)));
      EXPECT_EQ(CoreLineView_getExtent(line), VnMoveRectPos(extent, P(10, 3)));
    }
  }
}

TEST_F(Views, LineAndQuadFollowAResizedArea) {
  // A horizontal line across a view that doubles its width, both ends kept
  // at their distances: it stretches and stays horizontal.
  CoreLineView* line = NewLine(P(10, 5), P(90, 5));
  CoreView* v = VnBase<CoreView>(line);
  v->Layout = 0x1D;
  CoreView__initLayoutContext(v, R(0, 0, 100, 20), nullptr);
  // The extent (10,5,90,6) keeps its left margin 10 and right margin 10 in a width of 200. Point1
  // stays at 10 and Point2 lands on the new right edge, 190.
  CoreView__ArrangeView(v, R(0, 0, 200, 20), 0);
  EXPECT_EQ(line->Point1, P(10, 5));
  EXPECT_EQ(line->Point2, P(190, 5));
  // Backwards, with DirectArrange: stored directly.
  CoreLineView* back = NewLine(P(90, 5), P(10, 5));
  CoreView* b = VnBase<CoreView>(back);
  b->Layout = 0x1D;
  // Sets DirectArrange. The backward line then ends with Point1 at 190 and Point2 at 10, so its
  // direction is kept after stretching.
  b->ViewState |= CoreViewStateDirectArrange;
  CoreView__initLayoutContext(b, R(0, 0, 100, 20), nullptr);
  CoreView__ArrangeView(b, R(0, 0, 200, 20), 0);
  EXPECT_EQ(back->Point1, P(190, 5));
  EXPECT_EQ(back->Point2, P(10, 5));
  // A quad scaled by 2 in x: every point keeps its relative place.
  CoreQuadView* quad = NewQuad(P(10, 10), P(30, 10), P(30, 20), P(10, 20));
  CoreView* q = VnBase<CoreView>(quad);
  q->Layout = 0x01;
  CoreView__initLayoutContext(q, R(0, 0, 40, 30), nullptr);
  // Extent (10, 10, 31, 21) in 40: edges at 80 * 10 / 40 = 20 and
  // 80 * 31 / 40 = 62; x = 20 + 41 * (x - 10) / 20.
  EXPECT_EQ(CoreView__ArrangeView(q, R(0, 0, 80, 30), 0), P(42, 11));
  // Point2's x is 20 + 41 * (30 - 10) / 20 = 61. The returned width is 62 - 20 = 42, and the
  // height is 21 - 10 = 11.
  EXPECT_EQ(quad->Point1, P(20, 10));
  EXPECT_EQ(quad->Point2, P(61, 10));
  EXPECT_EQ(quad->Point3, P(61, 20));
  EXPECT_EQ(quad->Point4, P(20, 20));
  // Arranging back into the 40-wide area the context was made in gives the original points again.
  CoreView__ArrangeView(q, R(0, 0, 40, 30), 0);
  EXPECT_EQ(quad->Point1, P(10, 10));
  EXPECT_EQ(quad->Point3, P(30, 20));
}

// --- setters, state, stacking --------------------------------------------------------

TEST_F(Views, GeometrySettersInvalidateOldAndNewAndDropTheContext) {
  TestSinkGroup* sink = NewSink(R(0, 0, 200, 200));
  CoreGroup* group = VnBase<CoreGroup>(sink);
  TestProbeView* probe = NewProbe(R(10, 10, 20, 20));
  CoreView* v = VnBase<CoreView>(probe);
  CoreGroup__Add(group, v, 0);
  // Clearing gCalls drops the invalidations made by Add, so only the setters below are counted.
  gCalls.clear();
  CoreView__initLayoutContext(v, R(0, 0, 200, 200), nullptr);
  CoreLayoutContext* context = v->LayoutContext;
  // Setting equal bounds invalidates nothing and keeps the layout context.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(probe), R(10, 10, 20, 20));  // unchanged
  EXPECT_TRUE(Invalidations().empty());
  EXPECT_EQ(v->LayoutContext, context);
  // A real change invalidates the old bounds, then the new bounds, and drops the layout context.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(probe), R(30, 30, 50, 40));
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(10, 10, 20, 20), R(30, 30, 50, 40)}));
  EXPECT_EQ(v->LayoutContext, nullptr);
  // Invisible: stored without invalidation.
  gCalls.clear();
  // Clears Visible. After this, a bounds change is stored without invalidating, as the check below
  // shows.
  CoreView__ChangeViewState(v, 0, CoreViewStateVisible);
  gCalls.clear();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(probe), R(0, 0, 5, 5));
  EXPECT_TRUE(Invalidations().empty());
  // Points of a line likewise, each setter on its own.
  CoreLineView* line = NewLine(P(0, 0), P(10, 0));
  CoreGroup__Add(group, VnBase<CoreView>(line), 0);
  gCalls.clear();
  CoreLineView_OnSetPoint2(line, P(10, 0));
  EXPECT_TRUE(Invalidations().empty());
  // The extent changes from (0,0,10,1) for the horizontal line to (0,0,1,10) for the vertical one,
  // and both are invalidated, the old one first.
  CoreLineView_OnSetPoint2(line, P(0, 10));
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(0, 0, 10, 1), R(0, 0, 1, 10)}));
}

TEST_F(Views, EmbeddedViewAsksItsOwnerToArrange) {
  TestSinkGroup* sink = NewSink(R(0, 0, 100, 100));
  CoreGroup* group = VnBase<CoreGroup>(sink);
  CoreRectView* view = VnNew<CoreRectView>();
  CoreGroup__Add(group, VnBase<CoreView>(view), 0);
  // Runs the signals left pending by Add, so the Layout count below starts from zero.
  RunSignals();
  gCalls.clear();
  // Setting Embedded marks the view ArrangePending and its owner LayoutPending. The owner runs its
  // layout when signals are next processed.
  CoreView__ChangeViewState(VnBase<CoreView>(view), CoreViewStateEmbedded, 0);
  EXPECT_TRUE(VnBase<CoreView>(view)->ViewState & CoreViewStateArrangePending);
  EXPECT_TRUE(VnBase<CoreView>(group)->ViewState & CoreViewStateLayoutPending);
  // Processing signals runs the owner's layout exactly once and clears LayoutPending.
  RunSignals();
  EXPECT_FALSE(VnBase<CoreView>(group)->ViewState & CoreViewStateLayoutPending);
  EXPECT_EQ(CallsOf("Layout").size(), 1u);
  // A bounds change of an embedded view asks its owner for layout again.
  CoreRectView__OnSetBounds(view, R(1, 1, 5, 5));
  EXPECT_TRUE(VnBase<CoreView>(group)->ViewState & CoreViewStateLayoutPending);
  // An outline never becomes Embedded.
  CoreOutline* outline = VnNew<CoreOutline>();
  CoreView__ChangeViewState(VnBase<CoreView>(outline), CoreViewStateEmbedded, 0);
  EXPECT_EQ(VnBase<CoreView>(outline)->ViewState, 0x203u);
}

TEST_F(Views, EnabledDrivesActiveUnlessLocked) {
  TestSinkGroup* sink = NewSink(R(0, 0, 100, 100));
  CoreGroup* group = VnBase<CoreGroup>(sink);
  CoreRectView* a = VnNew<CoreRectView>();
  CoreView* v = VnBase<CoreView>(a);
  v->ViewState |= CoreViewStateEnabled;
  CoreGroup__Add(group, v, 0);
  // Adding an Enabled view to a group makes it Active.
  EXPECT_TRUE(v->ViewState & CoreViewStateActive);
  CoreView__ChangeViewState(v, 0, CoreViewStateEnabled);
  EXPECT_FALSE(v->ViewState & CoreViewStateActive);
  CoreView__ChangeViewState(v, CoreViewStateEnabled, 0);
  EXPECT_TRUE(v->ViewState & CoreViewStateActive);
  // ActiveLocked freezes Active, so disabling the view no longer clears it.
  v->ViewState |= CoreViewStateActiveLocked;
  CoreView__ChangeViewState(v, 0, CoreViewStateEnabled);
  EXPECT_TRUE(v->ViewState & CoreViewStateActive);
}

TEST_F(Views, FocusFollowsFocusableAndActive) {
  TestSinkGroup* sink = NewSink(R(0, 0, 100, 100));
  CoreGroup* group = VnBase<CoreGroup>(sink);
  CoreView* views[3];
  for (CoreView*& view : views) {
    view = VnBase<CoreView>(VnNew<CoreRectView>());
    view->ViewState |= CoreViewStateEnabled | CoreViewStateFocusable;
    CoreGroup__Add(group, view, 0);
  }
  EXPECT_EQ(group->Focus, views[0]);  // the first focusable child added
  EXPECT_TRUE(views[0]->ViewState & CoreViewStateFocused);
  CoreView__ChangeViewState(views[0], 0, CoreViewStateFocusable);
  EXPECT_EQ(group->Focus, views[1]);  // the nearest sibling that qualifies
  EXPECT_FALSE(views[0]->ViewState & CoreViewStateFocused);
  // Focus moves on when the focused view stops qualifying, whether it loses Focusable or loses
  // Active.
  CoreView__ChangeViewState(views[1], 0, CoreViewStateEnabled);  // loses Active
  EXPECT_EQ(group->Focus, views[2]);
  CoreView__ChangeViewState(views[2], 0, CoreViewStateFocusable);
  EXPECT_EQ(group->Focus, nullptr);
  CoreView__ChangeViewState(views[0], CoreViewStateFocusable, 0);
  EXPECT_EQ(group->Focus, views[0]);
}

TEST_F(Views, VisibilityAndBlendingInvalidate) {
  TestSinkGroup* sink = NewSink(R(0, 0, 100, 100));
  TestProbeView* probe = NewProbe(R(5, 5, 15, 15));
  CoreGroup__Add(VnBase<CoreGroup>(sink), VnBase<CoreView>(probe), 0);
  gCalls.clear();
  // Clearing AlphaBlended invalidates the bounds once. Repeating the call changes nothing and adds
  // no entry, and clearing Visible adds the second entry.
  CoreView__ChangeViewState(VnBase<CoreView>(probe), 0, CoreViewStateAlphaBlended);
  CoreView__ChangeViewState(VnBase<CoreView>(probe), 0, CoreViewStateAlphaBlended);  // no change
  CoreView__ChangeViewState(VnBase<CoreView>(probe), 0, CoreViewStateVisible);
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(5, 5, 15, 15), R(5, 5, 15, 15)}));
}

// The order of the children from the bottom.
std::vector<CoreView*> Children(CoreGroup* aGroup) {
  // Walks from FirstView along NextView, so index 0 is the bottom of the stack.
  std::vector<CoreView*> children;
  for (CoreView* v = aGroup->FirstView; v; v = v->NextView) children.push_back(v);
  return children;
}

TEST_F(Views, StackingPriorityRestacksPastTheSiblingsItNowSortsBeyond) {
  CoreGroup* group = VnBase<CoreGroup>(NewSink(R(0, 0, 100, 100)));
  CoreView* v[4];
  for (CoreView*& view : v) {
    view = VnBase<CoreView>(NewProbe(R(0, 0, 10, 10)));
    CoreGroup__Add(group, view, 0);
  }
  gCalls.clear();
  CoreView_OnSetStackingPriority(v[3], 1);  // already on top: no sibling passed
  EXPECT_TRUE(Invalidations().empty());
  CoreView_OnSetStackingPriority(v[1], 1);  // passes v[2], stops below v[3] (1 is not below 1)
  EXPECT_EQ(Children(group), (std::vector<CoreView*>{v[0], v[2], v[1], v[3]}));
  EXPECT_EQ(Invalidations().size(), 1u);
  // Priority 2 is above v[3]'s 1, so v[1] now passes v[3] and goes to the top.
  CoreView_OnSetStackingPriority(v[1], 2);
  EXPECT_EQ(Children(group), (std::vector<CoreView*>{v[0], v[2], v[3], v[1]}));
  // A negative priority sorts below every view with priority 0, so v[3] moves to the bottom.
  CoreView_OnSetStackingPriority(v[3], -1);
  EXPECT_EQ(Children(group), (std::vector<CoreView*>{v[3], v[0], v[2], v[1]}));
  // Without an owner the value is only stored.
  CoreView* loose = VnBase<CoreView>(VnNew<CoreRectView>());
  // With no owner there is no sibling list to restack, so only the field changes.
  CoreView_OnSetStackingPriority(loose, 7);
  EXPECT_EQ(loose->StackingPriority, 7);
}

TEST_F(Views, NewLayoutOfAnArrangedViewRearrangesItsOwner) {
  TestSinkGroup* sink = NewSink(R(0, 0, 100, 100));
  CoreGroup* group = VnBase<CoreGroup>(sink);
  CoreView* v = VnBase<CoreView>(NewProbe(R(10, 10, 20, 20)));
  CoreGroup__Add(group, v, 0);
  // Runs the signals from Add, so no layout is pending when the layout setter is called.
  RunSignals();
  gCalls.clear();
  CoreView_OnSetLayout(v, 0x3F);  // no context: stored only
  EXPECT_FALSE(VnBase<CoreView>(group)->ViewState & CoreViewStateLayoutPending);
  CoreView__initLayoutContext(v, R(0, 0, 100, 100), nullptr);
  // Once the view has a context, a new layout sets the owner's Rearrange flag and invalidates the
  // owner's whole area.
  CoreView_OnSetLayout(v, 0x01);
  EXPECT_TRUE(VnBase<CoreView>(group)->ViewState & CoreViewStateRearrange);
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(0, 0, 100, 100)}));
  // Processing signals runs one Layout and clears both Rearrange and LayoutPending.
  RunSignals();
  EXPECT_EQ(CallsOf("Layout").size(), 1u);
  EXPECT_EQ(VnBase<CoreView>(group)->ViewState & (CoreViewStateRearrange | CoreViewStateLayoutPending),
            0u);
}

TEST_F(Views, MoveViewFastStoresWithoutInvalidating) {
  CoreGroup* group = VnBase<CoreGroup>(NewSink(R(0, 0, 100, 100)));
  TestProbeView* probe = NewProbe(R(10, 10, 20, 20));
  CoreLineView* line = NewLine(P(0, 0), P(5, 0));
  CoreQuadView* quad = NewQuad(P(0, 0), P(4, 0), P(4, 4), P(0, 4));
  for (CoreView* v : {VnBase<CoreView>(probe), VnBase<CoreView>(line), VnBase<CoreView>(quad)})
    CoreGroup__Add(group, v, 0);
  gCalls.clear();
  for (CoreView* v : {VnBase<CoreView>(probe), VnBase<CoreView>(line), VnBase<CoreView>(quad)})
    CoreView__MoveView(v, P(3, 4), 1);
  EXPECT_TRUE(Invalidations().empty());
  EXPECT_EQ(VnBase<CoreRectView>(probe)->Bounds, R(13, 14, 23, 24));
  // (5, 0) moved by (3, 4) gives (8, 4); the quad's (4, 4) likewise becomes (7, 8).
  EXPECT_EQ(line->Point2, P(8, 4));
  EXPECT_EQ(quad->Point3, P(7, 8));
  // Passing 0 goes through the setters, which invalidate the old bounds and then the new ones.
  CoreView__MoveView(VnBase<CoreView>(probe), P(-3, -4), 0);
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(13, 14, 23, 24), R(10, 10, 20, 20)}));
  gCalls.clear();
  // Moving a quad the slow way calls all four point setters, and each one invalidates both its old
  // and its new extent.
  CoreView__MoveView(VnBase<CoreView>(quad), P(1, 0), 0);
  EXPECT_EQ(Invalidations().size(), 8u);  // four setters, old and new each
}

TEST_F(Views, GetRootWalksTheOwnersToTheRoot) {
  CoreRoot* root = VnNew<CoreRoot>();
  CoreGroup* outer = VnNew<CoreGroup>();
  CoreGroup* inner = VnNew<CoreGroup>();
  CoreView* leaf = VnBase<CoreView>(VnNew<CoreRectView>());
  CoreGroup__Add(inner, leaf, 0);
  // The owner chain ends at a group that is not a root, so GetRoot finds nothing.
  EXPECT_EQ(CoreView__GetRoot(leaf), nullptr);
  CoreGroup__Add(outer, VnBase<CoreView>(inner), 0);
  CoreGroup__Add(VnBase<CoreGroup>(root), VnBase<CoreView>(outer), 0);
  // Each view in the chain walks its owners up to the same CoreRoot.
  EXPECT_EQ(CoreView__GetRoot(leaf), root);
  EXPECT_EQ(CoreView__GetRoot(VnBase<CoreView>(outer)), root);
}

}  // namespace
