// The root's multi-touch side through nested groups in virtual time: hits,
// grabs, press, hold, drag and release events with their positions and
// offsets, strike counting, deflection and retargeting, targets that leave
// the tree, ten independent fingers and finger numbers out of range; the
// event classes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/core/screen_test.h"
#include "support/core/test_views.h"
#include "support/vntest.h"
#include "support/vncore_viewtest.h"

// A root whose own HandleEvent records the cursor and drag events it hears
// (press, movement and release; not the grab broadcasts).
struct HearingRoot {
  CoreRoot _Super;
};
VN_DECLARE_CLASS(HearingRoot, CoreRoot);
XObject* HearingRoot_HandleEvent(CoreView* aThis, CoreEvent* aEvent);
VN_CLASS_SLOTS(HearingRoot, m.HandleEvent = HearingRoot_HandleEvent;);

void HearingRoot__Init(HearingRoot* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void HearingRoot__ReInit(HearingRoot* _this) { VnReInitSuper(_this); }
void HearingRoot__Done(HearingRoot* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(HearingRoot, "Test::HearingRoot", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

// Loads the item views of a list of test views: item n becomes test view
// 100 + n, a touch target (linked into the list without its Add, the view
// is made Active here).
struct TouchItemLoader {
  XObject _Super;
};
VN_DECLARE_CLASS(TouchItemLoader, XObject);
void TouchItemLoader__Init(TouchItemLoader* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TouchItemLoader__ReInit(TouchItemLoader* _this) { VnReInitSuper(_this); }
void TouchItemLoader__Done(TouchItemLoader* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TouchItemLoader, "Test::TouchItemLoader", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
static void TouchItemLoader_Load(TouchItemLoader*, XObject* aSender) {
  CoreVerticalList* list = VnCast<CoreVerticalList>(aSender);
  TestView* view = list ? VnCast<TestView>(VnObj(list->View)) : nullptr;
  if (!view) return;
  view->Id = 100 + list->Item;
  VnBase<CoreView>(view)->ViewState |= CoreViewStateEnabled | CoreViewStateTouchTarget | CoreViewStateActive;
  CoreRectView* rect = VnBase<CoreRectView>(view);
  CoreRectView__OnSetBounds(rect, VnSetRectSize(rect->Bounds, list->ItemSize));
}

namespace {
std::vector<std::string> gHeard;
}

XObject* HearingRoot_HandleEvent(CoreView* aThis, CoreEvent* aEvent) {
  if (CoreCursorEvent* e = VnCast<CoreCursorEvent>(aEvent)) {
    auto at = [](VnPoint p) { return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; };
    gHeard.push_back(std::string(e->Down ? "press" : "release") + " f" + std::to_string(e->Finger) + " s" +
                     std::to_string(e->StrikeCount) + " h" + std::to_string(e->HoldPeriod) + " at " +
                     at(e->CurrentPos) + " from " + at(e->HittingPos) + " global " + at(e->GlobalCurrentPos) +
                     " from " + at(e->GlobalHittingPos));
  } else if (CoreDragEvent* d = VnCast<CoreDragEvent>(aEvent)) {
    auto at = [](VnPoint p) { return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; };
    gHeard.push_back("move f" + std::to_string(d->Finger) + " by " + at(d->Offset) + " s" +
                     std::to_string(d->StrikeCount) + " h" + std::to_string(d->HoldPeriod) + " at " +
                     at(d->CurrentPos) + " from " + at(d->HittingPos) + " global " + at(d->GlobalCurrentPos) +
                     " from " + at(d->GlobalHittingPos));
  }
  return VnSuperSlots<HearingRoot>().HandleEvent(aThis, aEvent);
}

namespace {

using vntest::ViewEvent;

using vncoretest::R;
const VnColor kRed = {255, 0, 0, 255};
const VnColor kBlue = {0, 0, 255, 255};
const VnColor kGreen = {0, 255, 0, 255};

using Events = std::vector<std::string>;

// The events since the last call, grab events left out unless asked for.
Events TakeEvents(bool aGrabs = false) {
  Events out;
  for (const ViewEvent& event : vntest::TakeViewEvents())
    if (aGrabs || (event.What != ViewEvent::Grab && event.What != ViewEvent::Ungrab))
      out.push_back(vntest::Describe(event));
  return out;
}

// The screen: the root, a group at (40, 30), a group inside it at (20, 10)
// and in that two touch views A (1) and B (2): A covers the screen from
// (70, 50) to (170, 130), B from (210, 50) to (310, 130). A position on the
// screen is (x - 60, y - 40) in the inner group.
class RootTouch : public vntest::ScreenTest {
 protected:
  explicit RootTouch(VnClass aRootClass = VN_CLASS(CoreRoot)) : ScreenTest(aRootClass) {}
  void SetUpScreen() override {
    outer_ = vntest::NewGroup(R(40, 30, 440, 250));
    inner_ = vntest::NewGroup(R(20, 10, 300, 200));
    a_ = vntest::NewTestView(1, R(10, 10, 110, 90), kRed, true);
    b_ = vntest::NewTestView(2, R(150, 10, 250, 90), kBlue, true);
    vntest::Add(VnBase<CoreGroup>(root_), outer_);
    vntest::Add(outer_, inner_);
    vntest::Add(inner_, a_);
    vntest::Add(inner_, b_);
    screen_.Iterate(true);
    (void)vntest::TakeViewEvents();
  }
  void TearDownScreen() override { vntest::gOnViewEvent = nullptr; }
  bool Down(int32_t aFinger, int32_t aX, int32_t aY) { return screen_.Touch(aFinger, aX, aY, 1); }
  bool Move(int32_t aFinger, int32_t aX, int32_t aY) { return screen_.Touch(aFinger, aX, aY, 2); }
  bool Up(int32_t aFinger, int32_t aX, int32_t aY) { return screen_.Touch(aFinger, aX, aY, 3); }

  CoreGroup* outer_ = nullptr;
  CoreGroup* inner_ = nullptr;
  TestView* a_ = nullptr;
  TestView* b_ = nullptr;
};

// Press, hold every 10 ms, drag and release through the two groups, with
// the hit offset (5, -3) of A added to every local position; a movement to
// the same position sends nothing; the hold timer stops by itself.
TEST_F(RootTouch, PressHoldDragReleaseThroughNestedGroups) {
  a_->HitOffset = VnNewPoint(5, -3);
  const std::vector<bool> results = screen_.RunTouchScript(
      "0  0  80 60 down\n"
      "20 0  90 65 move\n"
      "40 0  90 65 move   # the same position again\n"
      "60 0 100 70 up\n");
  EXPECT_EQ(results, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(TakeEvents(), (Events{
      "press v1 f0 s1 h0 at (25,17) from (25,17) global (80,60) from (80,60)",
      "hold v1 f0 s1 h10 at (25,17) from (25,17) global (80,60) from (80,60)",
      "hold v1 f0 s1 h20 at (25,17) from (25,17) global (80,60) from (80,60)",
      "drag v1 f0 s1 h20 at (35,22) from (25,17) global (90,65) from (80,60) by (10,5)",
      "hold v1 f0 s1 h30 at (35,22) from (25,17) global (90,65) from (80,60)",
      "hold v1 f0 s1 h40 at (35,22) from (25,17) global (90,65) from (80,60)",
      "hold v1 f0 s1 h50 at (35,22) from (25,17) global (90,65) from (80,60)",
      "hold v1 f0 s1 h60 at (35,22) from (25,17) global (90,65) from (80,60)",
      "drag v1 f0 s1 h60 at (45,27) from (25,17) global (100,70) from (80,60) by (10,5)",
      "release v1 f0 s1 h60 at (45,27) from (25,17) global (100,70) from (80,60)",
  }));
  EXPECT_TRUE(root_->CursorHoldTimer.Enabled);
  screen_.Run(10);
  EXPECT_FALSE(root_->CursorHoldTimer.Enabled) << "no finger held at the next tick";
  screen_.Run(50);
  EXPECT_EQ(TakeEvents(), Events{});
  EXPECT_EQ(root_->CursorTargets[0], nullptr);
}

// The grab and its end are broadcast to every touch target of the tree, top
// down; events carry the tick count of their making.
TEST_F(RootTouch, GrabEventsGoToEveryTouchTarget) {
  std::vector<uint32_t> times;
  vntest::gOnViewEvent = [&](TestView*, CoreEvent* aEvent) {
    times.push_back(aEvent->Time);
    EXPECT_FALSE(aEvent->IsTimeExact);
  };
  EXPECT_TRUE(Down(0, 250, 60));
  screen_.Run(3);
  EXPECT_TRUE(Up(0, 250, 60));
  EXPECT_EQ(TakeEvents(true), (Events{
      "grab v2 f0 s1 of v2 global (250,60)",
      "grab v1 f0 s1 of v2 global (250,60)",
      "press v2 f0 s1 h0 at (190,20) from (190,20) global (250,60) from (250,60)",
      "release v2 f0 s1 h0 at (190,20) from (190,20) global (250,60) from (250,60)",
      "ungrab v2 f0 s1 of v2 global (250,60)",
      "ungrab v1 f0 s1 of v2 global (250,60)",
  }));
  EXPECT_EQ(times, (std::vector<uint32_t>{1000, 1000, 1000, 1003, 1003, 1003}));
}

TEST_F(RootTouch, PressOnTheBackgroundGrabsNothing) {
  for (VnPoint at : {VnNewPoint(5, 5), VnNewPoint(45, 35), VnNewPoint(190, 100)}) {
    EXPECT_FALSE(Down(0, at.X, at.Y));
    EXPECT_EQ(root_->CursorTargets[0], nullptr);
    EXPECT_FALSE(Move(0, at.X + 5, at.Y));
    EXPECT_FALSE(Up(0, at.X + 5, at.Y));
  }
  EXPECT_EQ(TakeEvents(true), Events{});
}

// The root's own HandleEvent hears every press, movement and release of a
// finger, in screen positions, after the views have had theirs: those that
// hit nothing (no grab, result false) as well as those of a view, whose
// events stay as they are. A second press of a held finger is not a touch,
// nor is a movement to where the finger is.
class RootHearsTouches : public RootTouch {
 protected:
  RootHearsTouches() : RootTouch(VN_CLASS(HearingRoot)) {}
  std::vector<std::string> Heard() { return std::exchange(gHeard, {}); }
};

TEST_F(RootHearsTouches, EveryPressAndReleaseHitOrNot) {
  gHeard.clear();
  EXPECT_FALSE(Down(0, 190, 100));
  EXPECT_EQ(root_->CursorTargets[0], nullptr);
  screen_.Run(40);
  EXPECT_FALSE(Move(0, 195, 100));
  EXPECT_FALSE(Up(0, 195, 100));
  EXPECT_EQ(TakeEvents(true), Events{}) << "no view hears a touch that hits nothing";
  EXPECT_EQ(Heard(), (std::vector<std::string>{
      "press f0 s1 h0 at (190,100) from (190,100) global (190,100) from (190,100)",
      "move f0 by (5,0) s1 h0 at (195,100) from (190,100) global (195,100) from (190,100)",
      "release f0 s1 h0 at (195,100) from (190,100) global (195,100) from (190,100)",
  }));

  screen_.Run(300);
  EXPECT_TRUE(Down(1, 80, 60));
  EXPECT_FALSE(Down(1, 80, 60));
  screen_.Run(20);
  EXPECT_TRUE(Up(1, 80, 60));
  EXPECT_EQ(TakeEvents(), (Events{
      "press v1 f1 s1 h0 at (20,20) from (20,20) global (80,60) from (80,60)",
      "hold v1 f1 s1 h10 at (20,20) from (20,20) global (80,60) from (80,60)",
      "hold v1 f1 s1 h20 at (20,20) from (20,20) global (80,60) from (80,60)",
      "release v1 f1 s1 h20 at (20,20) from (20,20) global (80,60) from (80,60)",
  })) << "the view's events as ever";
  EXPECT_EQ(Heard(), (std::vector<std::string>{
      "press f1 s1 h0 at (80,60) from (80,60) global (80,60) from (80,60)",
      "release f1 s1 h20 at (80,60) from (80,60) global (80,60) from (80,60)",
  }));
}

TEST_F(RootHearsTouches, EveryMovementOfAHeldFinger) {
  gHeard.clear();
  EXPECT_TRUE(Down(2, 80, 60));
  screen_.Run(20);
  EXPECT_TRUE(Move(2, 90, 64));
  EXPECT_FALSE(Move(2, 90, 64));
  EXPECT_FALSE(Move(12, 90, 64)) << "no finger of the root";
  EXPECT_TRUE(Up(2, 90, 64));
  EXPECT_EQ(TakeEvents(), (Events{
      "press v1 f2 s1 h0 at (20,20) from (20,20) global (80,60) from (80,60)",
      "hold v1 f2 s1 h10 at (20,20) from (20,20) global (80,60) from (80,60)",
      "hold v1 f2 s1 h20 at (20,20) from (20,20) global (80,60) from (80,60)",
      "drag v1 f2 s1 h20 at (30,24) from (20,20) global (90,64) from (80,60) by (10,4)",
      "release v1 f2 s1 h20 at (30,24) from (20,20) global (90,64) from (80,60)",
  })) << "the view's events as ever";
  EXPECT_EQ(Heard(), (std::vector<std::string>{
      "press f2 s1 h0 at (80,60) from (80,60) global (80,60) from (80,60)",
      "move f2 by (10,4) s1 h20 at (90,64) from (80,60) global (90,64) from (80,60)",
      "release f2 s1 h20 at (90,64) from (80,60) global (90,64) from (80,60)",
  }));
}

TEST_F(RootTouch, SecondPressOfAGrabbedFingerIsIgnored) {
  EXPECT_TRUE(Down(0, 80, 60));
  EXPECT_FALSE(Down(0, 80, 60));
  EXPECT_FALSE(Down(0, 250, 60)) << "after its drag event";
  EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(a_));
  EXPECT_EQ(TakeEvents(), (Events{
      "press v1 f0 s1 h0 at (20,20) from (20,20) global (80,60) from (80,60)",
      "drag v1 f0 s1 h0 at (190,20) from (20,20) global (250,60) from (80,60) by (170,0)",
  }));
}

// A second press counts as a multiple strike when it comes at most 250 ms
// after the last one within the 17 x 17 area around it: x - 8 to x + 8.
TEST_F(RootTouch, StrikeCountingTable) {
  struct Row {
    uint32_t Delay;
    int32_t Dx, Dy;
    int32_t Strikes;
  };
  const Row rows[] = {{200, 0, 0, 2},  {250, 0, 0, 2},  {251, 0, 0, 1},  {300, 0, 0, 1},
                      {200, 8, 8, 2},  {200, -8, -8, 2}, {200, 9, 0, 1},  {200, 0, 9, 1},
                      {200, -9, 0, 1}, {200, 0, -9, 1},  {0, 3, 0, 2}};
  const VnPoint at = {110, 90};
  for (const Row& row : rows) {
    SCOPED_TRACE("after " + std::to_string(row.Delay) + " ms at (" + std::to_string(row.Dx) + ", " +
                 std::to_string(row.Dy) + ")");
    Down(0, at.X, at.Y);
    Up(0, at.X, at.Y);
    screen_.Run(row.Delay);
    Down(0, at.X + row.Dx, at.Y + row.Dy);
    Up(0, at.X + row.Dx, at.Y + row.Dy);
    std::vector<int32_t> strikes;
    for (const ViewEvent& event : vntest::TakeViewEvents())
      if (event.What == ViewEvent::Press) strikes.push_back(event.StrikeCount);
    EXPECT_EQ(strikes, (std::vector<int32_t>{1, row.Strikes}));
    screen_.Run(300);
  }
  // A third press within the window of the second.
  for (int i = 0; i < 3; i++) {
    Down(0, at.X, at.Y);
    Up(0, at.X, at.Y);
    screen_.Run(100);
  }
  std::vector<int32_t> strikes;
  for (const ViewEvent& event : vntest::TakeViewEvents())
    if (event.What == ViewEvent::Release) strikes.push_back(event.StrikeCount);
  EXPECT_EQ(strikes, (std::vector<int32_t>{1, 2, 3}));
}

// Deflection hands the grab to another view: the old target is released,
// the new one pressed (strike 1, its own offset); the hold period starts
// again, at least 10 ms. Deflecting to the target does nothing, to a view
// outside the tree only releases.
TEST_F(RootTouch, DeflectHandsTheGrabOn) {
  EXPECT_TRUE(Down(0, 80, 60));
  screen_.Run(15);
  CoreRoot_DeflectCursor(root_, VnBase<CoreView>(b_), VnNewPoint(2, 2));
  EXPECT_EQ(TakeEvents(true), (Events{
      "grab v2 f0 s1 of v1 global (80,60)",
      "grab v1 f0 s1 of v1 global (80,60)",
      "press v1 f0 s1 h0 at (20,20) from (20,20) global (80,60) from (80,60)",
      "hold v1 f0 s1 h10 at (20,20) from (20,20) global (80,60) from (80,60)",
      "release v1 f0 s1 h10 at (20,20) from (20,20) global (80,60) from (80,60) deflected",
      "ungrab v2 f0 s1 of v1 global (80,60) deflected",
      "ungrab v1 f0 s1 of v1 global (80,60) deflected",
      "grab v2 f0 s1 of v2 global (80,60) deflected",
      "grab v1 f0 s1 of v2 global (80,60) deflected",
      "press v2 f0 s1 h0 at (22,22) from (22,22) global (80,60) from (80,60) deflected",
  }));
  screen_.Run(5);
  EXPECT_TRUE(Move(0, 90, 70));
  EXPECT_EQ(TakeEvents(), (Events{
      "hold v2 f0 s1 h10 at (22,22) from (22,22) global (80,60) from (80,60)",
      "drag v2 f0 s1 h10 at (32,32) from (22,22) global (90,70) from (80,60) by (10,10)",
  }));

  CoreRoot_DeflectCursor(root_, VnBase<CoreView>(b_), VnNewPoint(0, 0));
  EXPECT_EQ(TakeEvents(true), Events{});

  TestView* outside = vntest::NewTestView(9, R(0, 0, 10, 10), kGreen, true);
  CoreRoot_DeflectCursor(root_, VnBase<CoreView>(outside), VnNewPoint(0, 0));
  EXPECT_EQ(TakeEvents(), (Events{
      "release v2 f0 s1 h10 at (32,32) from (22,22) global (90,70) from (80,60) deflected",
  }));
  EXPECT_EQ(root_->CursorTargets[0], nullptr);
  EXPECT_FALSE(Move(0, 95, 70));
  EXPECT_FALSE(Up(0, 95, 70));
  EXPECT_EQ(TakeEvents(true), Events{});
}

// Retargeting searches again around the finger: from the start view
// downwards (a view passes over a search that starts at itself), or for a
// dedicated view; without a hit the fallback takes the grab.
TEST_F(RootTouch, RetargetFindsTheViewBelowOrTheFallback) {
  TestView* c = vntest::NewTestView(3, R(60, 50, 160, 150), kGreen, true);
  vntest::Add(inner_, c);
  EXPECT_TRUE(Down(0, 130, 100));
  EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(c)) << "the view on top";
  CoreRoot_RetargetCursor(root_, nullptr, nullptr, VnBase<CoreView>(c));
  EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(a_));
  EXPECT_EQ(TakeEvents(), (Events{
      "press v3 f0 s1 h0 at (70,60) from (70,60) global (130,100) from (130,100)",
      "release v3 f0 s1 h0 at (70,60) from (70,60) global (130,100) from (130,100) deflected",
      "press v1 f0 s1 h0 at (70,60) from (70,60) global (130,100) from (130,100) deflected",
  }));

  // B is far from the finger: the dedicated search finds nothing, and the
  // fallback takes the grab (without an offset).
  b_->HitOffset = VnNewPoint(7, 7);
  CoreRoot_RetargetCursor(root_, VnBase<CoreView>(b_), VnBase<CoreView>(b_), nullptr);
  EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(b_));
  EXPECT_EQ(TakeEvents(), (Events{
      "release v1 f0 s1 h0 at (70,60) from (70,60) global (130,100) from (130,100) deflected",
      "press v2 f0 s1 h0 at (70,60) from (70,60) global (130,100) from (130,100) deflected",
  }));
  // Without a hit, a fallback that is the target changes nothing.
  CoreRoot_RetargetCursorWithReason(root_, VnBase<CoreView>(b_), VnBase<CoreView>(b_), nullptr, 0x1);
  EXPECT_EQ(TakeEvents(true), Events{});
  EXPECT_TRUE(Up(0, 130, 100));
}

// A target that leaves the tree gets its release from the next movement
// (synthetic, at its last local position) or hold tick.
TEST_F(RootTouch, TargetRemovedFromTheTreeIsReleased) {
  EXPECT_TRUE(Down(0, 80, 60));
  CoreGroup__Remove(inner_, VnBase<CoreView>(a_));
  (void)TakeEvents(true);
  EXPECT_TRUE(Move(0, 85, 60));
  EXPECT_EQ(TakeEvents(true), (Events{
      "release v1 f0 s1 h0 at (20,20) from (20,20) global (85,60) from (80,60)",
      "ungrab v2 f0 s1 of v1 global (85,60)",
  }));
  EXPECT_FALSE(Move(0, 90, 60));
  EXPECT_FALSE(Up(0, 90, 60));

  EXPECT_TRUE(Down(1, 230, 60));
  screen_.Run(10);
  CoreGroup__Remove(outer_, VnBase<CoreView>(inner_));
  (void)TakeEvents(true);
  screen_.Run(10);
  EXPECT_EQ(TakeEvents(true), (Events{
      "release v2 f1 s1 h10 at (170,20) from (170,20) global (230,60) from (230,60)",
  }));
  EXPECT_FALSE(root_->CursorHoldTimer.Enabled);
  EXPECT_FALSE(Up(1, 230, 60));
}

// A target that can no longer keep its finger (it or an owner disabled,
// hidden or taken out of input) is let go as one that left the tree: its
// release at the last local position and the release grab event, at the
// next movement or hold tick; the finger then moves nothing. A state that
// comes back before the root looks (a view that disables itself while it
// hands its finger on, then enables itself again) keeps the finger.
TEST_F(RootTouch, TargetThatCanNoLongerKeepItsFingerIsReleased) {
  struct Case {
    const char* Name;
    bool Owner;         // the inner group changes, not A
    VnSet Set, Clear;   // the change of the view state
    bool ByMovement;    // found by a movement (else by the hold tick)
  };
  const Case cases[] = {
      {"disabled", false, 0, CoreViewStateEnabled, true},
      {"owner disabled", true, 0, CoreViewStateEnabled, false},
      {"hidden", false, 0, CoreViewStateVisible, false},
      {"owner hidden", true, 0, CoreViewStateVisible, true},
      {"no longer a touch target", false, 0, CoreViewStateTouchTarget, true},
      {"owner no touch target", true, 0, CoreViewStateTouchTarget, false},
      {"input blocked", false, CoreViewStateInputBlocked, 0, true},
      {"owner input suspended", true, CoreViewStateInputSuspended, 0, false},
      {"owner isolated", true, CoreViewStateIsolated, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CoreView* changed = c.Owner ? VnBase<CoreView>(inner_) : VnBase<CoreView>(a_);
    EXPECT_TRUE(Down(0, 80, 60));
    screen_.Run(10);
    (void)TakeEvents(true);
    CoreView__ChangeViewState(changed, c.Set, c.Clear);
    if (c.ByMovement) {
      EXPECT_TRUE(Move(0, 85, 60));
    } else {
      screen_.Run(10);
    }
    // (the release grab event reaches those touch targets that are still
    // active: B, and A when it was not disabled)
    const std::string global = c.ByMovement ? "(85,60)" : "(80,60)";
    const Events events = TakeEvents(true);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "release v1 f0 s1 h10 at (20,20) from (20,20) global " + global + " from (80,60)");
    for (size_t i = 1; i < events.size(); i++)
      EXPECT_NE(events[i].find(" f0 s1 of v1 global " + global), std::string::npos) << events[i];
    EXPECT_EQ(root_->CursorTargets[0], nullptr);
    EXPECT_FALSE(Move(0, 95, 60));
    screen_.Run(20);
    EXPECT_FALSE(root_->CursorHoldTimer.Enabled);
    EXPECT_FALSE(Up(0, 95, 60));
    EXPECT_EQ(TakeEvents(true), Events{});
    CoreView__ChangeViewState(changed, c.Clear, c.Set);
    screen_.Run(300);  // the next press is not a multiple strike
  }

  // Disabled and enabled again within one event: the finger stays.
  EXPECT_TRUE(Down(0, 80, 60));
  vntest::gOnViewEvent = [&](TestView* aView, CoreEvent* aEvent) {
    CoreDragEvent* drag = VnCast<CoreDragEvent>(aEvent);
    if (aView != a_ || !drag || drag->Offset.X != 5) return;
    CoreView__ChangeViewState(VnBase<CoreView>(a_), 0, CoreViewStateEnabled);
    CoreView__ChangeViewState(VnBase<CoreView>(a_), CoreViewStateEnabled, 0);
  };
  EXPECT_TRUE(Move(0, 85, 60));
  vntest::gOnViewEvent = nullptr;
  screen_.Run(10);
  EXPECT_TRUE(Move(0, 86, 60));
  EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(a_));
  EXPECT_TRUE(Up(0, 86, 60));

  // A view hidden when it takes its finger (hit while it takes part in
  // input, as a hidden switch is) keeps it: only hiding after the press
  // lets go. The same view then pressed while shown and hidden is let go.
  screen_.Run(300);
  for (CoreView* hidden : {VnBase<CoreView>(a_), VnBase<CoreView>(inner_)}) {
    CoreView__ChangeViewState(hidden, 0, CoreViewStateVisible);
    EXPECT_TRUE(Down(0, 80, 60));
    screen_.Run(30);
    EXPECT_TRUE(Move(0, 84, 60));
    EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(a_));
    EXPECT_TRUE(Up(0, 84, 60));
    CoreView__ChangeViewState(hidden, CoreViewStateVisible, 0);
    screen_.Run(300);
  }
  EXPECT_TRUE(Down(0, 80, 60));
  CoreView__ChangeViewState(VnBase<CoreView>(a_), 0, CoreViewStateVisible);
  screen_.Run(10);
  EXPECT_EQ(root_->CursorTargets[0], nullptr);
  EXPECT_FALSE(Up(0, 80, 60));
  CoreView__ChangeViewState(VnBase<CoreView>(a_), CoreViewStateVisible, 0);
}

// A target carried wholly out of what its owners show (each owner's Bounds
// as drawing clips to them: a group slid, a view moved beyond its group, an
// embedded view scrolled out of its outline) is let go at the next movement
// or hold tick, as a hidden one; one still partly shown, one carried out and
// back before the root looks, one inside an Unclipped owner or its owner's
// clip extension, and one already out of view when it was pressed (hit by
// the touch area's edge) keep their finger. An embedded view E (3) lies on
// the outer group's right half, at (260, 150)-(360, 230) on the screen, in an
// outline over that half; C (4) lies beyond the inner group's right edge,
// at (345, 50)-(360, 70), where the inner group clips it away.
TEST_F(RootTouch, TargetCarriedOutOfViewIsReleased) {
  CoreOutline* outline = VnNew<CoreOutline>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(outline), R(200, 0, 400, 220));
  TestView* e = vntest::NewTestView(3, R(220, 120, 320, 200), kGreen, true);
  VnBase<CoreView>(e)->ViewState |= CoreViewStateEmbedded;
  vntest::Add(outer_, outline);
  vntest::Add(outer_, e);
  TestView* c = vntest::NewTestView(4, R(285, 10, 300, 30), kGreen, true);
  vntest::Add(inner_, c);
  screen_.Iterate(true);
  (void)TakeEvents(true);

  auto bounds = [](auto* aView, VnRect aBounds) {
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(aView), aBounds);
  };
  auto scroll = [&](int32_t aX) { CoreOutline_OnSetScrollOffset(outline, VnNewPoint(aX, 0)); };
  struct Case {
    const char* Name;
    int32_t X, Y;                 // the press
    int32_t Target;               // the view pressed
    std::function<void()> Carry;  // what carries it
    std::function<void()> Back;   // puts everything back
    bool Kept;
    bool ByMovement;              // found by a movement (else by the hold tick)
  };
  const Case cases[] = {
      {"group slid wholly out, found by a movement", 80, 60, 1, [&] { bounds(inner_, R(-150, 10, 130, 200)); },
       [&] { bounds(inner_, R(20, 10, 300, 200)); }, false, true},
      {"group slid wholly out, found by the hold tick", 80, 60, 1, [&] { bounds(inner_, R(-150, 10, 130, 200)); },
       [&] { bounds(inner_, R(20, 10, 300, 200)); }, false, false},
      {"group slid partly out (10 px shown)", 80, 60, 1, [&] { bounds(inner_, R(-100, 10, 180, 200)); },
       [&] { bounds(inner_, R(20, 10, 300, 200)); }, true, true},
      {"group slid wholly out and back before the movement", 80, 60, 1,
       [&] {
         bounds(inner_, R(-150, 10, 130, 200));
         bounds(inner_, R(20, 10, 300, 200));
       },
       [] {}, true, true},
      {"view moved beyond its group", 80, 60, 1, [&] { bounds(a_, R(300, 10, 400, 90)); },
       [&] { bounds(a_, R(10, 10, 110, 90)); }, false, false},
      {"view moved beyond its Unclipped group", 80, 60, 1,
       [&] {
         CoreView__ChangeViewState(VnBase<CoreView>(inner_), CoreViewStateUnclipped, 0);
         bounds(a_, R(300, 10, 400, 90));
       },
       [&] {
         bounds(a_, R(10, 10, 110, 90));
         CoreView__ChangeViewState(VnBase<CoreView>(inner_), 0, CoreViewStateUnclipped);
       },
       true, true},
      {"view moved into its group's clip extension", 80, 60, 1,
       [&] {
         CoreGroup_ExtendClipping(inner_, 0, 10, 0, 0);
         bounds(a_, R(285, 10, 385, 90));
       },
       [&] {
         bounds(a_, R(10, 10, 110, 90));
         CoreGroup_ExtendClipping(inner_, 0, 0, 0, 0);
       },
       true, false},
      {"scrolled wholly out of its outline", 350, 180, 3, [&] { scroll(-130); }, [&] { scroll(0); }, false, true},
      {"scrolled wholly out of its outline, found by the hold tick", 350, 180, 3, [&] { scroll(-130); },
       [&] { scroll(0); }, false, false},
      {"scrolled partly out of its outline", 350, 180, 3, [&] { scroll(-50); }, [&] { scroll(0); }, true, true},
      {"out of view when pressed", 337, 55, 4, [] {}, [] {}, true, true},
      {"out of view when pressed, then carried further out", 337, 55, 4, [&] { bounds(c, R(380, 10, 395, 30)); },
       [&] { bounds(c, R(285, 10, 300, 30)); }, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    EXPECT_TRUE(Down(0, k.X, k.Y));
    screen_.Run(10);
    CoreView* target = root_->CursorTargets[0];
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(VnDown<TestView>(target)->Id, k.Target);
    (void)TakeEvents(true);
    k.Carry();
    if (k.ByMovement) {
      EXPECT_TRUE(Move(0, k.X + 5, k.Y));
    } else {
      screen_.Run(10);
    }
    const Events events = TakeEvents();
    ASSERT_FALSE(events.empty());
    const std::string kind = events.back().substr(0, events.back().find(' '));
    if (k.Kept) {
      EXPECT_EQ(root_->CursorTargets[0], target);
      EXPECT_EQ(kind, k.ByMovement ? "drag" : "hold") << events.back();
      EXPECT_TRUE(Move(0, k.X + 6, k.Y)) << "a drag";
      EXPECT_TRUE(Up(0, k.X + 6, k.Y)) << "the release of a held finger";
    } else {
      EXPECT_EQ(root_->CursorTargets[0], nullptr);
      EXPECT_EQ(events.size(), 1u);
      EXPECT_EQ(kind, "release") << events.back();
      EXPECT_FALSE(Move(0, k.X + 6, k.Y)) << "the finger moves nothing";
      screen_.Run(20);
      EXPECT_FALSE(Up(0, k.X + 6, k.Y));
      EXPECT_EQ(TakeEvents(), Events{});
    }
    k.Back();
    screen_.Run(300);  // the next press is not a multiple strike
    (void)TakeEvents(true);
  }
}

// A view pressed while hidden keeps its finger (a hidden control takes part
// in input) while what was hidden at the press stays hidden; an owner hidden
// after the press lets it go, as one disabled does.
TEST_F(RootTouch, ViewPressedWhileHiddenLetsGoWhenAnOwnerChangesAfter) {
  const struct {
    const char* Name;
    CoreView* Hidden;   // hidden before the press
    CoreView* Changed;  // changed after it
    VnSet Clear;
  } cases[] = {
      {"view hidden, its group hidden after", VnBase<CoreView>(a_), VnBase<CoreView>(inner_), CoreViewStateVisible},
      {"view hidden, the outer group hidden after", VnBase<CoreView>(a_), VnBase<CoreView>(outer_),
       CoreViewStateVisible},
      {"group hidden, the outer group hidden after", VnBase<CoreView>(inner_), VnBase<CoreView>(outer_),
       CoreViewStateVisible},
      {"view hidden, its group disabled after", VnBase<CoreView>(a_), VnBase<CoreView>(inner_),
       CoreViewStateEnabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    CoreView__ChangeViewState(c.Hidden, 0, CoreViewStateVisible);
    EXPECT_TRUE(Down(0, 80, 60));
    screen_.Run(20);
    EXPECT_TRUE(Move(0, 82, 60));
    EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(a_)) << "kept while only what was hidden is hidden";
    CoreView__ChangeViewState(c.Changed, 0, c.Clear);
    EXPECT_TRUE(Move(0, 84, 60)) << "the release of the finger let go";
    EXPECT_EQ(root_->CursorTargets[0], nullptr);
    EXPECT_FALSE(Up(0, 84, 60));
    CoreView__ChangeViewState(c.Changed, c.Clear, 0);
    CoreView__ChangeViewState(c.Hidden, CoreViewStateVisible, 0);
    screen_.Run(300);
  }
}

// The notes of each finger's take are the root's own: a second root that
// gives the same finger number to a shown view leaves this root's hidden
// view its finger.
TEST_F(RootTouch, EachRootKeepsItsOwnNotesOfTakes) {
  XObject* app = VnGetAppRootObject();
  CoreRoot* other = Locked(VnNew<CoreRoot>());
  VnSetAppRootObject(app);
  CoreRoot__Initialize(other, VnNewPoint(480, 272));
  TestView* shown = vntest::NewTestView(7, R(0, 0, 480, 272), kBlue, true);
  vntest::Add(VnBase<CoreGroup>(other), shown);
  CoreView__ChangeViewState(VnBase<CoreView>(a_), 0, CoreViewStateVisible);
  EXPECT_TRUE(Down(0, 80, 60));
  EXPECT_TRUE(CoreRoot__DriveMultiTouchHitting(other, 1, 0, VnNewPoint(100, 100)));
  screen_.Run(20);
  EXPECT_TRUE(Move(0, 85, 60));
  EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(a_)) << "pressed while hidden, kept";
  EXPECT_EQ(other->CursorTargets[0], VnBase<CoreView>(shown));
  EXPECT_TRUE(Up(0, 85, 60));
  EXPECT_TRUE(CoreRoot__DriveMultiTouchHitting(other, 0, 0, VnNewPoint(100, 100)));
  CoreView__ChangeViewState(VnBase<CoreView>(a_), CoreViewStateVisible, 0);
  screen_.Run(20);
}

// A list's item view held by a finger and then loaded with another item is
// let go at the next movement or hold tick, as a view that left the list:
// scrolled far (the views renumbered in place) it lies where it was but
// shows another item. Scrolled by one item, the held view is only moved
// (still shown, the same item) and keeps its finger. The list: 100 items of
// 24 pixels at (0, 0)-(170, 120) of the screen, over the fixture's views.
TEST_F(RootTouch, ListViewLoadedWithAnotherItemIsReleased) {
  TouchItemLoader* loader = Locked(VnNew<TouchItemLoader>());
  CoreVerticalList* list = VnNew<CoreVerticalList>();
  list->OnLoadItem = VN_SLOT(loader, TouchItemLoader_Load);
  CoreVerticalList_OnSetItemClass(list, VN_CLASS(TestView));
  CoreVerticalList_OnSetNoOfItems(list, 100);
  vntest::Add(VnBase<CoreGroup>(root_), list);
  screen_.Iterate(true);
  for (bool far : {true, false}) {
    SCOPED_TRACE(far ? "scrolled far" : "scrolled by one item");
    CoreVerticalList_OnSetScrollOffset(list, 0);
    screen_.Iterate(true);
    screen_.Run(300);
    EXPECT_TRUE(Down(0, 50, 60));  // item 2
    screen_.Run(10);
    TestView* held = VnCast<TestView>(VnObj(root_->CursorTargets[0]));
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->Id, 102);
    CoreVerticalList_OnSetScrollOffset(list, far ? -1200 : -24);
    screen_.Iterate();  // the list's update
    EXPECT_EQ(VnBase<CoreView>(held)->Owner, VnBase<CoreGroup>(list)) << "still one of the list's views";
    if (far)
      EXPECT_NE(held->Id, 102) << "loaded with another item";
    else
      EXPECT_EQ(held->Id, 102) << "the same item";
    (void)vntest::TakeViewEvents();
    EXPECT_TRUE(Move(0, 55, 60));
    EXPECT_EQ(root_->CursorTargets[0], far ? nullptr : VnBase<CoreView>(held));
    EXPECT_EQ(Up(0, 55, 60), !far);
    screen_.Run(20);
  }
}

// Ten fingers on ten views, each followed on its own: every view sees only
// its finger, and one hold tick holds all ten.
TEST_F(RootTouch, TenFingersAreIndependent) {
  std::vector<TestView*> views;
  for (int32_t i = 0; i < 10; i++) {
    views.push_back(vntest::NewTestView(11 + i, R(i * 48, 200, i * 48 + 40, 240), kGreen, true));
    vntest::Add(VnBase<CoreGroup>(root_), views.back());
  }
  for (int32_t f = 0; f < 10; f++) EXPECT_TRUE(Down(f, f * 48 + 20, 220));
  screen_.Run(10);
  for (int32_t f = 9; f >= 0; f--) EXPECT_TRUE(Move(f, f * 48 + 20 + f, 221));
  for (int32_t f = 0; f < 10; f++) EXPECT_TRUE(Up(f, f * 48 + 20 + f, 221));
  std::vector<std::vector<ViewEvent>> byView(10);
  for (const ViewEvent& event : vntest::TakeViewEvents())
    if (event.What != ViewEvent::Grab && event.What != ViewEvent::Ungrab) byView[event.View - 11].push_back(event);
  for (int32_t f = 0; f < 10; f++) {
    SCOPED_TRACE("finger " + std::to_string(f));
    const std::vector<ViewEvent>& events = byView[f];
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].What, ViewEvent::Press);
    EXPECT_EQ(events[1].What, ViewEvent::Hold);
    EXPECT_EQ(events[2].What, ViewEvent::Drag);
    EXPECT_EQ(events[3].What, ViewEvent::Release);
    for (const ViewEvent& event : events) {
      EXPECT_EQ(event.Finger, f);
      EXPECT_EQ(event.GlobalHittingPos.X, f * 48 + 20);
    }
    EXPECT_EQ(events[2].Offset.X, f);
    EXPECT_EQ(events[3].CurrentPos.X, f * 48 + 20 + f);
  }
}

// Finger numbers outside 0 to 9 are rejected before anything is touched:
// negative ones would index before the ten per-finger arrays.
TEST_F(RootTouch, FingersOutOfRangeAreRejected) {
  EXPECT_TRUE(Down(0, 80, 60));
  (void)TakeEvents(true);
  std::vector<uint8_t> before(sizeof(CoreRoot));
  std::memcpy(before.data(), root_, sizeof(CoreRoot));
  for (int32_t finger : {10, 11, 15, -1, -2, -10, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(finger);
    EXPECT_FALSE(CoreRoot__DriveMultiTouchHitting(root_, 1, finger, VnNewPoint(250, 60)));
    EXPECT_FALSE(CoreRoot__DriveMultiTouchMovement(root_, finger, VnNewPoint(260, 60)));
    EXPECT_FALSE(CoreRoot__DriveMultiTouchHitting(root_, 0, finger, VnNewPoint(260, 60)));
    EXPECT_EQ(std::memcmp(before.data(), root_, sizeof(CoreRoot)), 0) << "the root changed";
  }
  EXPECT_EQ(TakeEvents(true), Events{});
  EXPECT_TRUE(Up(0, 80, 60));
}

// The hold timer's runtime timer is destroyed once when the root goes.
TEST_F(RootTouch, RootWithARunningHoldTimerIsCollectedCleanly) {
  EXPECT_TRUE(Down(0, 80, 60));
  ASSERT_NE(root_->CursorHoldTimer.TimerHandle, 0u);
  screen_.Stop();
  EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF) << "no timer left";
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// While a time stamp is set, the events the root makes carry it as their
// exact time, and every entry (its broadcast included) clears it before it
// returns.
TEST_F(RootTouch, TimeStampGivesEventsTheirExactTime) {
  std::vector<std::pair<uint32_t, bool>> times;
  vntest::gOnViewEvent = [&](TestView*, CoreEvent* aEvent) {
    times.push_back({aEvent->Time, aEvent->IsTimeExact != 0});
  };
  root_->TimeStamp = 777;
  EXPECT_TRUE(CoreRoot__DriveMultiTouchHitting(root_, 1, 0, VnNewPoint(80, 60)));
  EXPECT_EQ(root_->TimeStamp, 0u);
  EXPECT_EQ(root_->PressTimes[0], 777u) << "the press time is the stamp";
  EXPECT_TRUE(CoreRoot__DriveMultiTouchMovement(root_, 0, VnNewPoint(81, 60)));
  root_->TimeStamp = 900;
  EXPECT_TRUE(CoreRoot__DriveMultiTouchHitting(root_, 0, 0, VnNewPoint(81, 60)));
  EXPECT_EQ(root_->TimeStamp, 0u);
  // The root's broadcast of the grab clears the stamp as every entry does,
  // so the press after it carries its tick count.
  EXPECT_EQ(times, (std::vector<std::pair<uint32_t, bool>>{
                       {777, true}, {777, true},                // grabs
                       {1000, false},                           // press
                       {1000, false},                           // drag, no stamp
                       {900, true}, {900, true}, {900, true}}));  // release, ungrabs
}

TEST(CoreKeyEvent, IsCodeByTable) {
  vntest::InitHeap();
  struct Row {
    int32_t Code;
    VnChar Char;
    int32_t Asked;
    bool Result;
  };
  const Row rows[] = {
      {0, u'a', 141, true},   {0, u'Z', 141, true},   {0, u'@', 141, false},  {0, u'[', 141, false},
      {0, u'{', 141, false},  {0, u'5', 141, false},  {0, u'5', 142, true},   {0, u'q', 142, true},
      {0, u'-', 142, false},  {0, u'0', 143, true},   {0, u'9', 143, true},   {0, u'a', 143, false},
      {0, u'f', 144, true},   {0, u'F', 144, true},   {0, u'g', 144, false},  {0, u'7', 144, true},
      {0, u' ', 145, true},   {0, 0, 145, false},     {5, 0, 146, true},      {5, u'x', 146, false},
      {0, 0, 146, false},     {4, 0, 147, true},      {7, 0, 147, true},      {8, 0, 147, false},
      {3, 0, 147, false},     {0, 0, 148, false},     {9, 0, 148, true},      {0, u'x', 148, true},
      {12, 0, 12, true},      {12, u'x', 13, false},  {141, 0, 141, false},
  };
  for (const Row& row : rows) {
    CoreKeyEvent* event = VnNew<CoreKeyEvent>();
    event->Code = row.Code;
    event->CharCode = row.Char;
    EXPECT_EQ(CoreKeyEvent_IsCode(event, row.Asked), row.Result)
        << "code " << row.Code << " char " << (int)row.Char << " asked " << row.Asked;
  }
  VnReclaimMemory();
}

}  // namespace
