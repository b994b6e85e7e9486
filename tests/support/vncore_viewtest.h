// Test support of the views and groups of the unit Core: a fixture with a
// fresh heap that runs the posted signals on demand and collects every
// object at the end, and two test classes written as generated classes are:
// a probe view that logs what its owner asks of it, and a sink group that
// stands where the root would (it collects the invalidations that reach the
// top of its tree) and logs its layout and view-state hooks.
//
// One test source defines VNCORE_VIEWTEST_DEFINE_CLASSES before including
// this header; it then also holds the classes' tables and functions.
#ifndef VNCORE_VIEWTEST_H
#define VNCORE_VIEWTEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core.h"
#include "support/vntest.h"

// A rectangle view that logs Draw, answers a hit test with a hit of the
// given distance (none while it is negative), takes events when told to and
// widens the drawing area it is asked about by Grow on each side.
struct TestProbeView {
  CoreRectView _Super;
  int32_t HitDistance;
  VnPoint Grow;
  VnBool TakesEvents;
};
VN_DECLARE_CLASS(TestProbeView, CoreRectView);

// A group that, without an owner, keeps the invalidations it receives (in
// its own coordinates), and logs UpdateLayout and UpdateViewState.
struct TestSinkGroup {
  CoreGroup _Super;
};
VN_DECLARE_CLASS(TestSinkGroup, CoreGroup);

namespace vncoretest {

inline VnRect R(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return VnRect{x1, y1, x2, y2}; }
inline VnPoint P(int32_t x, int32_t y) { return VnPoint{x, y}; }

// What a test class was asked: "Draw", "Hit", "Event", "Adjust", "Layout",
// "State", "Invalidate".
struct Call {
  std::string What;
  XObject* Object;
  VnRect Rect;       // Draw: clip; Hit, Adjust: area; Invalidate: area
  VnPoint Point;     // Draw: offset; Layout: size
  int32_t Number;    // Draw: opacity; Hit: finger; State: view state
  bool Flag;         // Draw: blend
  XObject* Other;    // Hit: the start view
};
extern std::vector<Call> gCalls;

// The calls of one kind (and object, when given), in order.
std::vector<Call> CallsOf(const std::string& aWhat, const void* aObject = nullptr);
// The invalidated areas that reached sinks.
std::vector<VnRect> Invalidations();

TestProbeView* NewProbe(VnRect aBounds);
TestSinkGroup* NewSink(VnRect aBounds);

// Runs the posted signals until none is left.
void RunSignals();

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace vncoretest

// Comparison and printing of rectangles and points in the tests.
inline bool operator==(const VnRect& a, const VnRect& b) {
  return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}
inline bool operator==(const VnPoint& a, const VnPoint& b) { return a.X == b.X && a.Y == b.Y; }
inline std::ostream& operator<<(std::ostream& os, const VnRect& r) {
  return os << "(" << r.X1 << ", " << r.Y1 << ", " << r.X2 << ", " << r.Y2 << ")";
}
inline std::ostream& operator<<(std::ostream& os, const VnPoint& p) {
  return os << "(" << p.X << ", " << p.Y << ")";
}

#ifdef VNCORE_VIEWTEST_DEFINE_CLASSES

namespace vncoretest {

std::vector<Call> gCalls;

std::vector<Call> CallsOf(const std::string& aWhat, const void* aObject) {
  std::vector<Call> calls;
  for (const Call& call : gCalls)
    if (call.What == aWhat && (!aObject || call.Object == aObject)) calls.push_back(call);
  return calls;
}

std::vector<VnRect> Invalidations() {
  std::vector<VnRect> areas;
  for (const Call& call : CallsOf("Invalidate")) areas.push_back(call.Rect);
  return areas;
}

TestProbeView* NewProbe(VnRect aBounds) {
  TestProbeView* probe = VnNew<TestProbeView>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(probe), aBounds);
  return probe;
}

TestSinkGroup* NewSink(VnRect aBounds) {
  TestSinkGroup* sink = VnNew<TestSinkGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(sink), aBounds);
  return sink;
}

void RunSignals() {
  for (int i = 0; i < 100 && VnProcessSignals(); i++) {
  }
}

void ViewTest::SetUp() {
  vntest::InitHeap();
  vntest::ClearConsole();
  VnSetStackAddressArea(nullptr, nullptr);
  gCalls.clear();
  ASSERT_EQ(VnNoOfObjects, 0) << "objects left by an earlier test";
}

void ViewTest::TearDown() {
  VnDiscardSignals();
  VnReclaimMemory();
  EXPECT_EQ(VnNoOfObjects, 0);
  EXPECT_EQ(VnVerifyHeap(), 1);
  gCalls.clear();
}

}  // namespace vncoretest

using vncoretest::Call;
using vncoretest::gCalls;

void TestProbeView_Draw(CoreView* aThis, GraphicsCanvas*, VnRect aClip, VnPoint aOffset,
                        int32_t aOpacity, VnBool aBlend) {
  gCalls.push_back(Call{"Draw", VnObj(aThis), aClip, aOffset, aOpacity, aBlend != 0, nullptr});
}
XObject* TestProbeView_HandleEvent(CoreView* aThis, CoreEvent*) {
  TestProbeView* _this = VnDown<TestProbeView>(aThis);
  gCalls.push_back(Call{"Event", VnObj(aThis), {}, {}, 0, false, nullptr});
  return _this->TakesEvents ? VnObj(aThis) : nullptr;
}
CoreCursorHit* TestProbeView_CursorHitTest(CoreView* aThis, VnRect aArea, int32_t aFinger,
                                           int32_t, CoreView*, CoreView* aStartView, VnSet) {
  TestProbeView* _this = VnDown<TestProbeView>(aThis);
  gCalls.push_back(
      Call{"Hit", VnObj(aThis), aArea, {}, aFinger, false, aStartView ? VnObj(aStartView) : nullptr});
  if (_this->HitDistance < 0) return nullptr;
  CoreCursorHit* hit = VnNew<CoreCursorHit>();
  hit->View = aThis;
  hit->Distance = _this->HitDistance;
  return hit;
}
VnRect TestProbeView_AdjustDrawingArea(CoreView* aThis, VnRect aArea) {
  TestProbeView* _this = VnDown<TestProbeView>(aThis);
  gCalls.push_back(Call{"Adjust", VnObj(aThis), aArea, {}, 0, false, nullptr});
  return VnInflateRect(aArea, _this->Grow);
}

void TestProbeView__Init(TestProbeView* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->HitDistance = -1;
}
void TestProbeView__ReInit(TestProbeView* _this) { VnReInitSuper(_this); }
void TestProbeView__Done(TestProbeView* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_CLASS_SLOTS(TestProbeView,
  m.Draw = TestProbeView_Draw;
  m.HandleEvent = TestProbeView_HandleEvent;
  m.CursorHitTest = TestProbeView_CursorHitTest;
  m.AdjustDrawingArea = TestProbeView_AdjustDrawingArea;);
VN_DEFINE_CLASS(TestProbeView, "Test::ProbeView", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

void TestSinkGroup_InvalidateArea(CoreGroup* aThis, VnRect aArea) {
  if (VnBase<CoreView>(aThis)->Owner) {
    VnSuperSlots<TestSinkGroup>().InvalidateArea(aThis, aArea);
    return;
  }
  gCalls.push_back(Call{"Invalidate", VnObj(aThis), aArea, {}, 0, false, nullptr});
}
void TestSinkGroup_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  gCalls.push_back(Call{"Layout", VnObj(aThis), {}, aSize, 0, false, nullptr});
}
void TestSinkGroup_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  gCalls.push_back(Call{"State", VnObj(aThis), {}, {}, (int32_t)aState, false, nullptr});
}

void TestSinkGroup__Init(TestSinkGroup* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TestSinkGroup__ReInit(TestSinkGroup* _this) { VnReInitSuper(_this); }
void TestSinkGroup__Done(TestSinkGroup* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_CLASS_SLOTS(TestSinkGroup,
  m.InvalidateArea = TestSinkGroup_InvalidateArea;
  m.UpdateLayout = TestSinkGroup_UpdateLayout;
  m.UpdateViewState = TestSinkGroup_UpdateViewState;);
VN_DEFINE_CLASS(TestSinkGroup, "Test::SinkGroup", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

#endif  // VNCORE_VIEWTEST_DEFINE_CLASSES
#endif
