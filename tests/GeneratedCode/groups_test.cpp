// Groups of the unit Core: the child list (stacking, throws, focus, Active),
// drawing with opacity, invalidation up the tree, clipping, resizing with
// layout contexts (100 -> 137 -> 100 restores every child exactly), the
// outline formations 1 to 12 with row and column breaking, the hit test,
// events and the deferred update.
#include "support/vncore_viewtest.h"

#include <map>

namespace {

using vncoretest::Call;
using vncoretest::CallsOf;
using vncoretest::gCalls;
using vncoretest::Invalidations;
using vncoretest::NewProbe;
using vncoretest::NewSink;
using vncoretest::P;
using vncoretest::R;
using vncoretest::RunSignals;

class Groups : public vncoretest::ViewTest {};

CoreView* V(TestProbeView* aProbe) { return VnBase<CoreView>(aProbe); }
CoreView* V(CoreGroup* aGroup) { return VnBase<CoreView>(aGroup); }
CoreGroup* G(TestSinkGroup* aSink) { return VnBase<CoreGroup>(aSink); }

std::vector<CoreView*> Children(CoreGroup* aGroup) {
  std::vector<CoreView*> children;
  for (CoreView* v = aGroup->FirstView; v; v = v->NextView) {
    EXPECT_EQ(v->Owner, aGroup);
    EXPECT_EQ(v->NextView ? v->NextView->PrevView : aGroup->LastView, v);
    children.push_back(v);
  }
  return children;
}

// A probe that takes part in hit tests and focus.
TestProbeView* NewTarget(VnRect aBounds) {
  TestProbeView* probe = NewProbe(aBounds);
  V(probe)->ViewState |= CoreViewStateEnabled | CoreViewStateTouchTarget | CoreViewStateFocusable;
  return probe;
}

// --- the child list ---------------------------------------------------------------------

TEST_F(Groups, AddStacksByPriorityAndOrder) {
  CoreGroup* group = G(NewSink(R(0, 0, 100, 100)));
  std::map<char, CoreView*> views;
  auto add = [&](char aName, int32_t aPriority, int32_t aOrder) {
    CoreView* view = V(NewProbe(R(0, 0, 1, 1)));
    view->StackingPriority = aPriority;
    views[aName] = view;
    CoreGroup__Add(group, view, aOrder);
  };
  auto order = [&] {
    std::string names;
    for (CoreView* v : Children(group))
      for (auto& [name, view] : views)
        if (view == v) names += name;
    return names;
  };
  add('a', 0, 0);
  add('b', 0, 0);
  add('c', 0, 0);
  EXPECT_EQ(order(), "abc");  // in adding order
  add('l', -1, 0);
  EXPECT_EQ(order(), "labc");  // a lower priority goes to the bottom
  add('m', 0, -1);
  EXPECT_EQ(order(), "labmc");  // just below the top view of its band
  add('n', 0, -3);
  EXPECT_EQ(order(), "lanbmc");  // three views down
  add('o', 0, -10);
  EXPECT_EQ(order(), "loanbmc");  // never below its band
  add('h', 5, -1);
  EXPECT_EQ(order(), "loanbmch");  // above the top priority: on top
  add('p', 1, 0);
  EXPECT_EQ(order(), "loanbmcph");  // between the bands
  add('q', -1, -1);
  EXPECT_EQ(order(), "lqoanbmcph");
}

TEST_F(Groups, MisuseOfTheChildListThrows) {
  CoreGroup* group = G(NewSink(R(0, 0, 100, 100)));
  CoreGroup* other = G(NewSink(R(0, 0, 100, 100)));
  CoreView* view = V(NewProbe(R(0, 0, 10, 10)));
  CoreView* stranger = V(NewProbe(R(0, 0, 10, 10)));
  CoreGroup__Add(group, view, 0);
  CoreGroup__Add(other, stranger, 0);
  struct Case {
    const char* Message;
    std::function<void()> Misuse;
  };
  const Case cases[] = {
      {"No view to add", [&] { CoreGroup__Add(group, nullptr, 0); }},
      {"View already in a group", [&] { CoreGroup__Add(group, view, 0); }},
      {"No view to remove", [&] { CoreGroup__Remove(group, nullptr); }},
      {"View is not in this group", [&] { CoreGroup__Remove(group, stranger); }},
      {"No view to restack", [&] { CoreGroup__Restack(group, nullptr, 1); }},
      {"View is not in this group", [&] { CoreGroup__Restack(group, stranger, 1); }},
      {"The view does not belong to this group", [&] { CoreGroup__OnSetFocus(group, stranger); }},
  };
  for (const Case& c : cases) {
    vntest::ClearConsole();
    VN_EXPECT_PANIC(c.Misuse());
    EXPECT_EQ(vntest::TakeConsole(), std::string(c.Message) + "\r\n\r\nPANIC: System halted\r\n");
  }
  EXPECT_EQ(Children(group), std::vector<CoreView*>{view});
}

TEST_F(Groups, RestackMovesWithinThePriorityBand) {
  CoreGroup* group = G(NewSink(R(0, 0, 100, 100)));
  CoreView* v[5];
  for (int i = 0; i < 5; i++) {
    v[i] = V(NewProbe(R(0, 0, 10, 10)));
    v[i]->StackingPriority = i == 4 ? 1 : 0;
    CoreGroup__Add(group, v[i], 0);
  }
  CoreGroup__Restack(group, v[0], 2);
  EXPECT_EQ(Children(group), (std::vector<CoreView*>{v[1], v[2], v[0], v[3], v[4]}));
  CoreGroup__Restack(group, v[0], 5);  // stops below the higher priority
  EXPECT_EQ(Children(group), (std::vector<CoreView*>{v[1], v[2], v[3], v[0], v[4]}));
  CoreGroup__Restack(group, v[3], -9);
  EXPECT_EQ(Children(group), (std::vector<CoreView*>{v[3], v[1], v[2], v[0], v[4]}));
  CoreGroup__Restack(group, v[4], -1);  // the band below has a lower priority
  gCalls.clear();
  CoreGroup__Restack(group, v[3], 0);
  EXPECT_EQ(Children(group), (std::vector<CoreView*>{v[3], v[1], v[2], v[0], v[4]}));
  EXPECT_TRUE(Invalidations().empty());
}

TEST_F(Groups, FindSiblingViewSearchesNearestFirstAlternating) {
  CoreGroup* group = G(NewSink(R(0, 0, 100, 100)));
  CoreView* v[7];
  for (CoreView*& view : v) {
    view = V(NewProbe(R(0, 0, 10, 10)));
    CoreGroup__Add(group, view, 0);
  }
  const VnSet mark = CoreViewStateTouchTarget;
  auto find = [&](int aFrom) { return CoreGroup__FindSiblingView(group, v[aFrom], mark); };
  v[1]->ViewState |= mark;
  v[6]->ViewState |= mark;
  EXPECT_EQ(find(3), v[1]);  // above 4 (no), below 2 (no), above 5 (no), below 1: yes
  v[5]->ViewState |= mark;
  EXPECT_EQ(find(3), v[5]);  // two above comes before two below
  EXPECT_EQ(find(0), v[1]);  // one side only
  v[5]->ViewState |= CoreViewStateIsolated;
  EXPECT_EQ(find(3), v[1]);  // isolated siblings are passed over ...
  EXPECT_EQ(CoreGroup__FindSiblingView(group, v[3], mark | CoreViewStateIsolated), v[5]);  // unless asked
  EXPECT_EQ(CoreGroup__FindSiblingView(group, v[3], 0), v[4]);
  EXPECT_EQ(CoreGroup__FindSiblingView(group, nullptr, 0), nullptr);
  EXPECT_EQ(CoreGroup__FindSiblingView(group, V(NewProbe(R(0, 0, 1, 1))), 0), nullptr);
}

TEST_F(Groups, RemovingTheFocusMovesItToTheNearestQualifyingSibling) {
  CoreGroup* group = G(NewSink(R(0, 0, 100, 100)));
  TestProbeView* p[5];
  for (TestProbeView*& probe : p) {
    probe = NewTarget(R(0, 0, 10, 10));
    CoreGroup__Add(group, V(probe), 0);
  }
  CoreGroup__OnSetFocus(group, V(p[2]));
  EXPECT_EQ(group->Focus, V(p[2]));
  CoreView__ChangeViewState(V(p[3]), 0, CoreViewStateFocusable);  // one above does not qualify
  CoreGroup__Remove(group, V(p[2]));
  EXPECT_EQ(group->Focus, V(p[1]));  // one below
  EXPECT_TRUE(V(p[1])->ViewState & CoreViewStateFocused);
  EXPECT_FALSE(V(p[2])->ViewState & CoreViewStateFocused);
  for (int i : {0, 1, 4}) CoreView__ChangeViewState(V(p[i]), 0, CoreViewStateEnabled);
  EXPECT_EQ(group->Focus, nullptr);  // none left that is Focusable and Active
  EXPECT_EQ(Children(group), (std::vector<CoreView*>{V(p[0]), V(p[1]), V(p[3]), V(p[4])}));
}

TEST_F(Groups, AnInactiveGroupMakesItsChildrenInactive) {
  CoreGroup* group = VnNew<CoreGroup>();
  CoreGroup__Add(G(NewSink(R(0, 0, 100, 100))), V(group), 0);
  CoreGroup_OnSetEnabled(group, 0);
  EXPECT_FALSE(V(group)->ViewState & CoreViewStateActive);
  TestProbeView* child = NewTarget(R(0, 0, 10, 10));
  V(child)->ViewState |= CoreViewStateActive;
  CoreGroup__Add(group, V(child), 0);
  EXPECT_FALSE(V(child)->ViewState & CoreViewStateActive);
  EXPECT_EQ(group->Focus, nullptr);
  CoreGroup__Remove(group, V(child));
  EXPECT_TRUE(V(child)->ViewState & CoreViewStateActive);
  // Enabling the group again passes Active on to its enabled children.
  CoreGroup__Add(group, V(child), 0);
  TestProbeView* disabled = NewProbe(R(0, 0, 10, 10));
  CoreGroup__Add(group, V(disabled), 0);
  CoreGroup_OnSetEnabled(group, 1);
  EXPECT_TRUE(V(child)->ViewState & CoreViewStateActive);
  EXPECT_FALSE(V(disabled)->ViewState & CoreViewStateActive);
  EXPECT_EQ(group->Focus, V(child));
}

TEST_F(Groups, FocusPathFollowsTheGroupAndStateChangesPostAnUpdate) {
  CoreGroup* group = G(NewSink(R(0, 0, 100, 100)));
  TestProbeView* child = NewTarget(R(0, 0, 10, 10));
  CoreGroup__Add(group, V(child), 0);
  RunSignals();
  gCalls.clear();
  CoreView__ChangeViewState(V(group), CoreViewStateFocusPath, 0);
  EXPECT_TRUE(V(child)->ViewState & CoreViewStateFocusPath);
  CoreView__ChangeViewState(V(group), CoreViewStateFocusPath, 0);  // no change
  RunSignals();
  ASSERT_EQ(CallsOf("State").size(), 1u);
  EXPECT_EQ(CallsOf("State")[0].Number & CoreViewStateViewStatePending, 0);
  CoreView__ChangeViewState(V(group), 0, CoreViewStateFocusPath);
  EXPECT_FALSE(V(child)->ViewState & CoreViewStateFocusPath);
}

// --- drawing, invalidation, clipping ---------------------------------------------------

TEST_F(Groups, DrawingPassesOpacityBlendingAndOffset) {
  CoreGroup* group = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(group), R(10, 20, 110, 120));
  TestProbeView* a = NewProbe(R(0, 0, 30, 30));
  TestProbeView* b = NewProbe(R(50, 50, 200, 60));
  TestProbeView* hidden = NewProbe(R(0, 0, 30, 30));
  V(hidden)->ViewState &= ~(VnSet)CoreViewStateVisible;
  TestProbeView* outside = NewProbe(R(300, 300, 310, 310));
  for (TestProbeView* p : {a, b, hidden, outside}) CoreGroup__Add(group, V(p), 0);
  struct Case {
    int32_t GroupOpacity, Opacity;
    bool Blended;
    int32_t ChildOpacity;
    bool ChildBlend;
  };
  for (const Case& c : {Case{255, 255, true, 255, true}, Case{128, 255, true, 128, true},
                        Case{128, 0, true, 0, true}, Case{255, 128, false, 128, false},
                        Case{0, 255, true, 0, true}}) {
    gCalls.clear();
    CoreGroup__OnSetOpacity(group, c.GroupOpacity);
    if (c.Blended)
      V(group)->ViewState |= CoreViewStateAlphaBlended;
    else
      V(group)->ViewState &= ~(VnSet)CoreViewStateAlphaBlended;
    CoreView__Draw(V(group), nullptr, R(0, 0, 100, 100), P(-5, -5), c.Opacity, 1);
    std::vector<Call> draws = CallsOf("Draw");
    ASSERT_EQ(draws.size(), 2u);  // bottom to top, the hidden and the outside child skipped
    EXPECT_EQ(draws[0].Object, VnObj(a));
    EXPECT_EQ(draws[0].Rect, R(5, 15, 35, 45));  // its clipping moved by (5, 15), within the clip
    EXPECT_EQ(draws[1].Rect, R(55, 65, 100, 75));
    for (const Call& draw : draws) {
      EXPECT_EQ(draw.Point, P(5, 15));
      EXPECT_EQ(draw.Number, c.ChildOpacity);
      EXPECT_EQ(draw.Flag, c.ChildBlend);
    }
  }
  CoreGroup__OnSetOpacity(group, 300);
  EXPECT_EQ(CoreGroup_OnGetOpacity(group), 255);
  CoreGroup__OnSetOpacity(group, -3);
  EXPECT_EQ(CoreGroup_OnGetOpacity(group), 0);
}

TEST_F(Groups, InvalidationWalksUpClippedToEachGroup) {
  TestSinkGroup* sink = NewSink(R(0, 0, 400, 300));
  CoreGroup* outer = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(outer), R(100, 50, 300, 250));
  CoreGroup* inner = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(inner), R(10, 10, 60, 60));
  CoreGroup__Add(G(sink), V(outer), 0);
  CoreGroup__Add(outer, V(inner), 0);
  gCalls.clear();
  CoreGroup__InvalidateArea(inner, R(-100, -100, 100, 100));
  CoreGroup__InvalidateArea(inner, R(5, 5, 6, 6));
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(110, 60, 160, 110), R(115, 65, 116, 66)}));
  gCalls.clear();
  CoreGroup__InvalidateArea(inner, R(60, 0, 70, 10));  // outside the inner group's clipping
  CoreGroup__InvalidateArea(inner, R(3, 3, 3, 9));     // empty
  EXPECT_TRUE(Invalidations().empty());
  // The clip extension widens what gets through; Unclipped lets all through.
  CoreGroup_ExtendClipping(inner, 5, 0, 0, 0);
  gCalls.clear();
  CoreGroup__InvalidateArea(inner, R(-8, 0, 2, 2));
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(105, 60, 112, 62)}));
  gCalls.clear();
  V(inner)->ViewState |= CoreViewStateUnclipped;
  CoreGroup__InvalidateArea(inner, R(-50, 0, 2, 2));
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(100, 60, 112, 62)}));  // outer clips
  // An invisible group on the way stops the walk.
  gCalls.clear();
  V(outer)->ViewState &= ~(VnSet)CoreViewStateVisible;
  CoreGroup__InvalidateArea(inner, R(0, 0, 5, 5));
  EXPECT_TRUE(Invalidations().empty());
}

TEST_F(Groups, ClipExtensionInvalidatesTheChangedStrips) {
  TestSinkGroup* sink = NewSink(R(0, 0, 400, 300));
  CoreGroup* group = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(group), R(100, 100, 200, 150));
  CoreGroup__Add(G(sink), V(group), 0);
  gCalls.clear();
  CoreGroup_ExtendClipping(group, 4, 0, 300, 0);
  // The strips span the extended area: the top reaches 255 (clamped) up.
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(96, -155, 100, 150), R(96, -155, 200, 100)}));
  EXPECT_EQ(group->ClipTop, 255);
  gCalls.clear();
  CoreGroup_ExtendClipping(group, 4, -7, 255, 6);  // only the bottom changes
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(96, 150, 200, 156)}));
  EXPECT_EQ(CoreView__GetClipping(V(group)), R(96, -155, 200, 156));
}

TEST_F(Groups, UnclippedClippingTakesInTheChildren) {
  TestSinkGroup* sink = NewSink(R(0, 0, 400, 300));
  CoreGroup* group = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(group), R(100, 100, 200, 150));
  CoreGroup__Add(G(sink), V(group), 0);
  CoreGroup__Add(group, V(NewProbe(R(-20, 10, 10, 20))), 0);
  TestProbeView* hidden = NewProbe(R(0, 0, 300, 300));
  V(hidden)->ViewState &= ~(VnSet)CoreViewStateVisible;
  CoreGroup__Add(group, V(hidden), 0);
  EXPECT_EQ(CoreView__GetClipping(V(group)), R(100, 100, 200, 150));
  gCalls.clear();
  CoreView__ChangeViewState(V(group), CoreViewStateUnclipped, 0);
  EXPECT_EQ(CoreView__GetClipping(V(group)), R(80, 100, 200, 150));
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(80, 100, 200, 150)}));
  gCalls.clear();
  CoreView__ChangeViewState(V(group), 0, CoreViewStateUnclipped);
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{R(80, 100, 200, 150)}));
}

TEST_F(Groups, DrawingAreaGrowsByWhatTheChildrenNeed) {
  CoreGroup* group = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(group), R(100, 100, 200, 200));
  TestProbeView* probe = NewProbe(R(10, 10, 20, 20));
  probe->Grow = P(2, 2);
  TestProbeView* far = NewProbe(R(80, 80, 90, 90));
  far->Grow = P(50, 50);
  CoreGroup__Add(group, V(probe), 0);
  CoreGroup__Add(group, V(far), 0);
  EXPECT_EQ(CoreView__AdjustDrawingArea(V(group), R(105, 105, 115, 115)), R(105, 105, 117, 117));
  ASSERT_EQ(CallsOf("Adjust").size(), 1u);  // only the child that meets the area is asked
  EXPECT_EQ(CallsOf("Adjust")[0].Rect, R(10, 10, 15, 15));
  // A child that needs much more: the result is clipped to the Bounds.
  EXPECT_EQ(CoreView__AdjustDrawingArea(V(group), R(185, 185, 195, 195)), R(135, 135, 200, 200));
}

// --- resizing --------------------------------------------------------------------------

struct Geometry {
  std::vector<VnRect> Rects;
  std::vector<VnPoint> Points;
  bool operator==(const Geometry&) const = default;
};

Geometry GeometryOf(CoreGroup* aGroup) {
  Geometry g;
  for (CoreView* v = aGroup->FirstView; v; v = v->NextView) {
    if (CoreLineView* line = VnCast<CoreLineView>(v)) {
      g.Points.push_back(line->Point1);
      g.Points.push_back(line->Point2);
    } else if (CoreQuadView* quad = VnCast<CoreQuadView>(v)) {
      for (VnPoint p : {quad->Point1, quad->Point2, quad->Point3, quad->Point4}) g.Points.push_back(p);
    } else {
      g.Rects.push_back(VnDown<CoreRectView>(v)->Bounds);
      if (CoreGroup* group = VnCast<CoreGroup>(v)) {
        Geometry inner = GeometryOf(group);
        g.Rects.insert(g.Rects.end(), inner.Rects.begin(), inner.Rects.end());
        g.Points.insert(g.Points.end(), inner.Points.begin(), inner.Points.end());
      }
    }
  }
  return g;
}

void Resize(CoreGroup* aGroup, int32_t aWidth) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aGroup), R(0, 0, aWidth, aWidth));
  RunSignals();
}

// Every layout (all 64 combinations) on a rectangle, a line and a quad
// view, and a nested group that passes its new size on to its own children:
// 100 -> 137 -> 100 gives every view back its exact geometry; a detour
// over another size changes nothing (the contexts keep the first geometry).
TEST_F(Groups, ResizingRestoresTheExactGeometry) {
  CoreGroup* group = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(group), R(0, 0, 100, 100));
  for (VnSet layout = 0; layout < 64; layout++) {
    TestProbeView* rect = NewProbe(R(13, 7 + (int32_t)layout % 5, 41, 29));
    CoreLineView* line = VnNew<CoreLineView>();
    CoreLineView_OnSetPoint1(line, P(90 - (int32_t)layout, 3));
    CoreLineView_OnSetPoint2(line, P(11, 60 + (int32_t)layout % 7));
    CoreQuadView* quad = VnNew<CoreQuadView>();
    CoreQuadView__OnSetPoint1(quad, P(20, 20));
    CoreQuadView__OnSetPoint2(quad, P(67, 25 + (int32_t)layout % 3));
    CoreQuadView__OnSetPoint3(quad, P(70, 81));
    CoreQuadView__OnSetPoint4(quad, P(18, 77));
    for (CoreView* v : {V(rect), VnBase<CoreView>(line), VnBase<CoreView>(quad)}) {
      v->Layout = layout;
      CoreGroup__Add(group, v, 0);
    }
  }
  CoreGroup* nested = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(nested), R(10, 10, 90, 90));
  V(nested)->Layout = 0x3F;
  TestProbeView* deep = NewProbe(R(5, 5, 75, 40));
  V(deep)->Layout = 0x0B;
  CoreGroup__Add(nested, V(deep), 0);
  CoreGroup__Add(group, V(nested), 0);
  RunSignals();

  const Geometry at100 = GeometryOf(group);
  Resize(group, 137);
  const Geometry at137 = GeometryOf(group);
  EXPECT_FALSE(at137 == at100);
  EXPECT_EQ(VnBase<CoreRectView>(nested)->Bounds, R(10, 10, 127, 127));
  // 80 -> 117: the left edge and the height scale, the right distance stays.
  EXPECT_EQ(VnBase<CoreRectView>(deep)->Bounds, R(7, 7, 112, 58));
  Resize(group, 100);
  EXPECT_TRUE(GeometryOf(group) == at100);
  Resize(group, 163);
  Resize(group, 137);
  EXPECT_TRUE(GeometryOf(group) == at137);
  Resize(group, 100);
  EXPECT_TRUE(GeometryOf(group) == at100);
}

TEST_F(Groups, ResizingFromNothingGivesNoContexts) {
  TestSinkGroup* sink = VnNew<TestSinkGroup>();
  TestProbeView* probe = NewProbe(R(10, 10, 20, 20));
  V(probe)->Layout = 0x3F;
  TestProbeView* plain = NewProbe(R(30, 30, 40, 40));  // Layout 0x14: follows nothing
  CoreGroup__Add(G(sink), V(probe), 0);
  CoreGroup__Add(G(sink), V(plain), 0);
  RunSignals();
  Resize(G(sink), 100);
  EXPECT_EQ(V(probe)->LayoutContext, nullptr);
  EXPECT_EQ(VnBase<CoreRectView>(probe)->Bounds, R(10, 10, 20, 20));
  gCalls.clear();
  Resize(G(sink), 200);
  CoreLayoutContext* context = V(probe)->LayoutContext;
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->Bounds, R(0, 0, 100, 100));
  EXPECT_EQ(V(plain)->LayoutContext, nullptr);
  EXPECT_EQ(VnBase<CoreRectView>(probe)->Bounds, R(10, 10, 120, 120));
  EXPECT_EQ(VnBase<CoreRectView>(plain)->Bounds, R(30, 30, 40, 40));
  ASSERT_EQ(CallsOf("Layout").size(), 1u);
  EXPECT_EQ(CallsOf("Layout")[0].Point, P(200, 200));
  Resize(G(sink), 50);
  EXPECT_EQ(V(probe)->LayoutContext, context);  // one context per arrangement run
  EXPECT_EQ(VnBase<CoreRectView>(probe)->Bounds, R(10, 10, -30, -30));
  EXPECT_TRUE(context->IsEmpty);
}

// --- outline formations ------------------------------------------------------------------

struct FormationCase {
  int32_t Formation;
  VnRect Expected[3];
};

// Three embedded views of 100 x 40 above an outline at (10, 20, 260, 120):
// two fit in a row of 250 or a column of 100, the third opens the next.
TEST_F(Groups, OutlineFormationsBreakRowsAndColumns) {
  const FormationCase cases[] = {
      {1, {R(10, 20, 110, 60), R(10, 60, 110, 100), R(10, 100, 110, 140)}},
      {2, {R(10, 80, 110, 120), R(10, 40, 110, 80), R(10, 0, 110, 40)}},
      {3, {R(10, 20, 110, 60), R(110, 20, 210, 60), R(210, 20, 310, 60)}},
      {4, {R(160, 20, 260, 60), R(60, 20, 160, 60), R(-40, 20, 60, 60)}},
      {5, {R(10, 20, 110, 60), R(10, 60, 110, 100), R(110, 20, 210, 60)}},
      {6, {R(160, 20, 260, 60), R(160, 60, 260, 100), R(60, 20, 160, 60)}},
      {7, {R(10, 80, 110, 120), R(10, 40, 110, 80), R(110, 80, 210, 120)}},
      {8, {R(160, 80, 260, 120), R(160, 40, 260, 80), R(60, 80, 160, 120)}},
      {9, {R(10, 20, 110, 60), R(110, 20, 210, 60), R(10, 60, 110, 100)}},
      {10, {R(10, 80, 110, 120), R(110, 80, 210, 120), R(10, 40, 110, 80)}},
      {11, {R(160, 20, 260, 60), R(60, 20, 160, 60), R(160, 60, 260, 100)}},
      {12, {R(160, 80, 260, 120), R(60, 80, 160, 120), R(160, 40, 260, 80)}},
  };
  for (const FormationCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "formation " << c.Formation);
    TestSinkGroup* sink = NewSink(R(0, 0, 400, 300));
    CoreOutline* outline = VnNew<CoreOutline>();
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(outline), R(10, 20, 260, 120));
    outline->Formation = c.Formation;
    CoreGroup__Add(G(sink), VnBase<CoreView>(outline), 0);
    TestProbeView* views[3];
    for (TestProbeView*& view : views) {
      view = NewProbe(R(0, 0, 100, 40));
      CoreView__ChangeViewState(V(view), CoreViewStateEmbedded, 0);
      CoreGroup__Add(G(sink), V(view), 0);
    }
    RunSignals();
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(VnBase<CoreRectView>(views[i])->Bounds, c.Expected[i]) << "view " << i;
      ASSERT_NE(V(views[i])->LayoutContext, nullptr);
      EXPECT_EQ(V(views[i])->LayoutContext->Outline, outline);
    }
    EXPECT_FALSE(VnBase<CoreView>(outline)->ViewState & CoreViewStateRearrange);
    EXPECT_FALSE(V(G(sink))->ViewState & CoreViewStateArranging);
  }
}

// Rows of unequal views: a view too wide for what is left of the row opens
// the next one, the first view of a row is placed even when it is wider
// than the outline, the row is as high as its highest view, an invisible
// view is placed without advancing, and a scroll offset moves everything.
TEST_F(Groups, OutlineRowsOfUnequalViews) {
  TestSinkGroup* sink = NewSink(R(0, 0, 400, 400));
  CoreOutline* outline = VnNew<CoreOutline>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(outline), R(0, 0, 200, 300));
  outline->Formation = 9;
  outline->ScrollOffset = P(0, -10);
  CoreGroup__Add(G(sink), VnBase<CoreView>(outline), 0);
  const VnRect sizes[] = {R(0, 0, 120, 30), R(0, 0, 60, 50), R(0, 0, 50, 10),
                          R(0, 0, 250, 20), R(0, 0, 10, 10), R(0, 0, 10, 10)};
  std::vector<TestProbeView*> views;
  for (const VnRect& size : sizes) {
    TestProbeView* view = NewProbe(size);
    CoreView__ChangeViewState(V(view), CoreViewStateEmbedded, 0);
    CoreGroup__Add(G(sink), V(view), 0);
    views.push_back(view);
  }
  CoreView__ChangeViewState(V(views[4]), 0, CoreViewStateVisible);
  RunSignals();
  const VnRect expected[] = {
      R(0, -10, 120, 20),   // row 1 (height 50): 120 + 60 fit, 50 more does not
      R(120, -10, 180, 40),
      R(0, 40, 50, 50),     // row 2 (height 20): 50, then 250 does not fit
      R(0, 50, 250, 70),    // row 3: wider than the outline, alone
      R(0, 70, 10, 80),     // row 4: the invisible view is placed, the next one too
      R(0, 70, 10, 80),
  };
  for (size_t i = 0; i < views.size(); i++)
    EXPECT_EQ(VnBase<CoreRectView>(views[i])->Bounds, expected[i]) << "view " << i;
}

// Formation 0: the embedded views keep their place relative to the outline's
// scrolled area; a view with Layout 0x14 gets no context at all.
TEST_F(Groups, OutlineFormationZeroFollowsTheOutline) {
  TestSinkGroup* sink = NewSink(R(0, 0, 400, 400));
  CoreOutline* outline = VnNew<CoreOutline>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(outline), R(0, 0, 100, 100));
  CoreGroup__Add(G(sink), VnBase<CoreView>(outline), 0);
  TestProbeView* stretched = NewProbe(R(10, 10, 90, 20));
  V(stretched)->Layout = 0x1D;
  TestProbeView* plain = NewProbe(R(10, 30, 20, 40));
  for (TestProbeView* v : {stretched, plain}) {
    CoreView__ChangeViewState(V(v), CoreViewStateEmbedded, 0);
    CoreGroup__Add(G(sink), V(v), 0);
  }
  // The outline's own re-arrangement request (what its size setter does).
  auto rearrange = [&] {
    VnBase<CoreView>(outline)->ViewState |= CoreViewStateRearrange;
    V(G(sink))->ViewState |= CoreViewStateLayoutPending;
    VnPostSignal(VN_SLOT(G(sink), CoreGroup_updateComponent), VnObj(sink));
    RunSignals();
  };
  rearrange();
  ASSERT_NE(V(stretched)->LayoutContext, nullptr);
  EXPECT_EQ(V(plain)->LayoutContext, nullptr);
  VnBase<CoreRectView>(outline)->Bounds = R(0, 0, 200, 100);
  rearrange();
  EXPECT_EQ(VnBase<CoreRectView>(stretched)->Bounds, R(10, 10, 190, 20));
  EXPECT_EQ(VnBase<CoreRectView>(plain)->Bounds, R(10, 30, 20, 40));
  // The outline's area is invalidated; the views (DirectArrange by default)
  // are stored without their setters.
  ASSERT_FALSE(Invalidations().empty());
  EXPECT_EQ(Invalidations().back(), R(0, 0, 200, 100));
}

// --- hit test ---------------------------------------------------------------------------

TEST_F(Groups, HitTestPicksTheNearestHitFromTheTop) {
  TestSinkGroup* sink = NewSink(R(0, 0, 300, 300));
  TestProbeView* a = NewTarget(R(10, 10, 50, 50));
  TestProbeView* b = NewTarget(R(30, 30, 70, 70));
  TestProbeView* c = NewTarget(R(100, 100, 120, 120));
  TestProbeView* off = NewProbe(R(0, 0, 300, 300));  // no TouchTarget
  for (TestProbeView* p : {a, b, c, off}) CoreGroup__Add(G(sink), V(p), 0);
  a->HitDistance = 5;
  b->HitDistance = 3;
  c->HitDistance = 0;
  off->HitDistance = 0;
  auto hit = [&](VnRect aArea, CoreView* aStart = nullptr) -> CoreView* {
    gCalls.clear();
    CoreCursorHit* h = CoreView__CursorHitTest(V(G(sink)), aArea, 2, 1, nullptr, aStart, 0);
    return h ? h->View : nullptr;
  };
  EXPECT_EQ(hit(R(25, 25, 42, 42)), V(b));
  EXPECT_EQ(CallsOf("Hit").size(), 2u);
  b->HitDistance = 5;
  EXPECT_EQ(hit(R(25, 25, 42, 42)), V(b));  // a tie: the higher one
  EXPECT_EQ(hit(R(0, 0, 300, 300)), V(c));  // distance 0 ends the scan at once
  EXPECT_EQ(CallsOf("Hit").size(), 1u);
  EXPECT_EQ(hit(R(200, 200, 217, 217)), nullptr);
  EXPECT_EQ(hit(R(400, 400, 417, 417)), nullptr);  // misses the group
  // The scan from a start view: the views above it are not asked, and only
  // the first child gets the start view.
  EXPECT_EQ(hit(R(0, 0, 300, 300), V(b)), V(b));
  std::vector<Call> hits = CallsOf("Hit");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].Object, VnObj(b));
  EXPECT_EQ(hits[0].Other, VnObj(b));
  EXPECT_EQ(hits[1].Other, nullptr);
  EXPECT_EQ(hit(R(0, 0, 300, 300), V(NewProbe(R(0, 0, 1, 1)))), nullptr);  // not in the group
  // An isolated or inactive view is skipped.
  V(b)->ViewState |= CoreViewStateInputBlocked;
  CoreView__ChangeViewState(V(a), 0, CoreViewStateEnabled);
  EXPECT_EQ(hit(R(25, 25, 42, 42)), nullptr);
}

TEST_F(Groups, HitTestDescendsInGroupCoordinatesAndThroughOutlines) {
  TestSinkGroup* sink = NewSink(R(0, 0, 300, 300));
  CoreGroup* inner = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(inner), R(100, 0, 200, 100));
  TestProbeView* leaf = NewTarget(R(10, 10, 20, 20));
  leaf->HitDistance = 0;
  CoreGroup__Add(inner, V(leaf), 0);
  CoreGroup__Add(G(sink), V(inner), 0);
  CoreCursorHit* hit = CoreView__CursorHitTest(V(G(sink)), R(105, 5, 122, 22), 0, 1, nullptr,
                                               nullptr, 0);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->View, V(leaf));
  EXPECT_EQ(CallsOf("Hit")[0].Rect, R(5, 5, 22, 22));  // in the inner group's coordinates

  // An embedded view is tested only within its outline.
  CoreOutline* outline = VnNew<CoreOutline>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(outline), R(0, 150, 50, 200));
  CoreGroup__Add(G(sink), VnBase<CoreView>(outline), 0);
  TestProbeView* embedded = NewTarget(R(40, 190, 80, 230));
  embedded->HitDistance = 1;
  CoreView__ChangeViewState(V(embedded), CoreViewStateEmbedded, 0);
  CoreGroup__Add(G(sink), V(embedded), 0);
  RunSignals();
  gCalls.clear();
  EXPECT_EQ(CoreView__CursorHitTest(V(G(sink)), R(60, 210, 77, 227), 0, 1, nullptr, nullptr, 0),
            nullptr);
  EXPECT_TRUE(CallsOf("Hit").empty());
  hit = CoreView__CursorHitTest(V(G(sink)), R(35, 185, 52, 202), 0, 1, nullptr, nullptr, 0);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(CallsOf("Hit")[0].Rect, R(35, 185, 50, 200));
}

// --- events and the deferred update ----------------------------------------------------

TEST_F(Groups, EventsGoDownTheFocusPathOrToEveryChild) {
  TestSinkGroup* sink = NewSink(R(0, 0, 300, 300));
  CoreGroup* inner = VnNew<CoreGroup>();
  TestProbeView* focused = NewTarget(R(0, 0, 10, 10));
  focused->TakesEvents = 1;
  CoreGroup__Add(inner, V(focused), 0);
  TestProbeView* top = NewTarget(R(0, 0, 10, 10));
  CoreGroup__Add(G(sink), V(inner), 0);
  CoreGroup__Add(G(sink), V(top), 0);
  EXPECT_EQ(G(sink)->Focus, V(inner));
  CoreEvent* event = VnNew<CoreEvent>();
  EXPECT_EQ(CoreGroup__DispatchEvent(G(sink), event), VnObj(focused));
  EXPECT_EQ(CallsOf("Event").size(), 1u);
  gCalls.clear();
  EXPECT_EQ(CoreGroup__BroadcastEvent(G(sink), event, 0), VnObj(focused));
  std::vector<Call> events = CallsOf("Event");
  ASSERT_EQ(events.size(), 2u);  // from the top down
  EXPECT_EQ(events[0].Object, VnObj(top));
  gCalls.clear();
  EXPECT_EQ(CoreGroup__BroadcastEvent(G(sink), event, CoreViewStateFocused), VnObj(focused));
  EXPECT_EQ(CallsOf("Event").size(), 1u);
  focused->TakesEvents = 0;
  V(focused)->ViewState |= CoreViewStateInputSuspended;
  gCalls.clear();
  EXPECT_EQ(CoreGroup__DispatchEvent(G(sink), event), nullptr);
  EXPECT_TRUE(CallsOf("Event").empty());
}

TEST_F(Groups, ANewGroupUpdatesItsViewStateOnce) {
  TestSinkGroup* sink = VnNew<TestSinkGroup>();
  EXPECT_TRUE(V(G(sink))->ViewState & CoreViewStateViewStatePending);
  RunSignals();
  ASSERT_EQ(CallsOf("State").size(), 1u);
  EXPECT_EQ((VnSet)CallsOf("State")[0].Number, 0x10001Fu);
  CoreGroup_InvalidateViewState(G(sink));
  CoreGroup_InvalidateViewState(G(sink));
  RunSignals();
  EXPECT_EQ(CallsOf("State").size(), 2u);  // two requests in one step: one update
}

}  // namespace
