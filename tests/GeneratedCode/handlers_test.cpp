// The touch and key handlers under virtual time, driven by scripted touches
// through the root: the simple handler's signal order, strike counts, the
// refusal of a second finger, the hand-over by wipe, long press and another
// finger, the finishing state and the pass-through of an untracked finger;
// the slide handler's fling (a property test over random flings), snapping
// at rest, overscroll and spring-back, the reset space, the rest rule and
// the catching of a finger mid-fling; the key handler; the class census.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Core.h"
#include "Effects.h"
#include "support/core/screen_test.h"
#include "support/core/test_views.h"
#include "support/vnclass_census.h"
#include "support/vncore_viewtest.h"
#include "support/vntest.h"

// Receives the signals of a handler and logs them as "<Id>:<signal>".
struct TestTouchLog {
  XObject _Super;
  int32_t Id;
};
VN_DECLARE_CLASS(TestTouchLog, XObject);

// A group with an embedded key handler (the key handler lives in groups only).
struct TestKeyGroup {
  CoreGroup _Super;
  CoreKeyPressHandler Keys;
};
VN_DECLARE_CLASS(TestKeyGroup, CoreGroup);

namespace {

std::vector<std::string> gSignals;

std::string Who(TestTouchLog* aLog) { return std::to_string(aLog->Id) + ":"; }

}  // namespace

void TestTouchLog__Init(TestTouchLog* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TestTouchLog__ReInit(TestTouchLog* _this) { VnReInitSuper(_this); }
void TestTouchLog__Done(TestTouchLog* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestTouchLog, "Test::TouchLog", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

void TestKeyGroup__Init(TestKeyGroup* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Keys, _this);
}
void TestKeyGroup__ReInit(TestKeyGroup* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Keys);
}
void TestKeyGroup__Done(TestKeyGroup* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Keys);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestKeyGroup, "Test::KeyGroup", VN_EMBEDDED(Keys), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

static void TestTouchLog_Press(TestTouchLog* _this, XObject* aSender) {
  CoreSimpleTouchHandler* h = VnCast<CoreSimpleTouchHandler>(aSender);
  gSignals.push_back(Who(_this) + "press s" + std::to_string(h ? h->StrikeCount : 0));
}
static void TestTouchLog_Release(TestTouchLog* _this, XObject* aSender) {
  CoreSimpleTouchHandler* h = VnCast<CoreSimpleTouchHandler>(aSender);
  gSignals.push_back(Who(_this) + (h && h->AutoDeflected ? "release deflected" : "release"));
}
static void TestTouchLog_Enter(TestTouchLog* _this, XObject*) { gSignals.push_back(Who(_this) + "enter"); }
static void TestTouchLog_Leave(TestTouchLog* _this, XObject*) { gSignals.push_back(Who(_this) + "leave"); }
static void TestTouchLog_Drag(TestTouchLog* _this, XObject*) { gSignals.push_back(Who(_this) + "drag"); }
static void TestTouchLog_Start(TestTouchLog* _this, XObject*) { gSignals.push_back(Who(_this) + "start"); }
static void TestTouchLog_Slide(TestTouchLog* _this, XObject*) { gSignals.push_back(Who(_this) + "slide"); }
static void TestTouchLog_End(TestTouchLog* _this, XObject*) { gSignals.push_back(Who(_this) + "end"); }

// The hand-overs of a handler that disables itself (gHandOver): at its
// press, disabled, retargeted to the view below and enabled again; at its
// drag, deflected to the slide handler below and then disabled.
namespace {
CoreSimpleTouchHandler* gHandOver = nullptr;
}  // namespace
static void TestTouchLog_DisableAndRetarget(TestTouchLog*, XObject*) {
  CoreView* view = VnBase<CoreView>(gHandOver);
  CoreSimpleTouchHandler_OnSetEnabled(gHandOver, 0);
  CoreRoot* root = CoreView__GetRoot(view);
  CoreRoot_RetargetCursor(root, VnBase<CoreView>(root), nullptr, view);
  CoreSimpleTouchHandler_OnSetEnabled(gHandOver, 1);
}
static void TestTouchLog_DeflectAndDisable(TestTouchLog*, XObject*) {
  CoreView* view = VnBase<CoreView>(gHandOver);
  CoreRoot* root = CoreView__GetRoot(view);
  CoreView* below = view->PrevView;
  CoreRoot_DeflectCursor(root, below, P(0, 0));
  CoreSimpleTouchHandler_OnSetEnabled(gHandOver, 0);
}

namespace {

using Signals = std::vector<std::string>;
using vntest::ViewEvent;

using vncoretest::R;
using vncoretest::P;
const VnColor kClear = {0, 0, 0, 0};

Signals Take() {
  Signals out;
  out.swap(gSignals);
  return out;
}
int Count(const Signals& aSignals, const std::string& aWhat) {
  return (int)std::count(aSignals.begin(), aSignals.end(), aWhat);
}
bool Has(const Signals& aSignals, const std::string& aWhat) { return Count(aSignals, aWhat) > 0; }

class Handlers : public vntest::ScreenTest {
 protected:
  void SetUpScreen() override { gSignals.clear(); }
  void TearDown() override {
    ScreenTest::TearDown();
    gSignals.clear();  // what the screen's end signalled
  }

  TestTouchLog* NewLog(int32_t aId) {
    TestTouchLog* log = VnNew<TestTouchLog>();
    log->Id = aId;
    return log;
  }
  template <class TView>
  void Add(TView* aView) {
    CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(aView), 0);
  }
  // A simple handler over the quad (x1, y1) to (x2, y2) (points on the
  // corners), on top of the root's views.
  CoreSimpleTouchHandler* NewSimple(int32_t aId, VnRect aRect) {
    CoreSimpleTouchHandler* h = VnNew<CoreSimpleTouchHandler>();
    CoreQuadView* q = VnBase<CoreQuadView>(h);
    CoreQuadView__OnSetPoint1(q, P(aRect.X1, aRect.Y1));
    CoreQuadView__OnSetPoint2(q, P(aRect.X2, aRect.Y1));
    CoreQuadView__OnSetPoint3(q, P(aRect.X2, aRect.Y2));
    CoreQuadView__OnSetPoint4(q, P(aRect.X1, aRect.Y2));
    TestTouchLog* log = NewLog(aId);
    h->OnPress = VN_SLOT(log, TestTouchLog_Press);
    h->OnRelease = VN_SLOT(log, TestTouchLog_Release);
    h->OnEnter = VN_SLOT(log, TestTouchLog_Enter);
    h->OnLeave = VN_SLOT(log, TestTouchLog_Leave);
    h->OnDrag = VN_SLOT(log, TestTouchLog_Drag);
    Add(h);
    return h;
  }
  CoreSlideTouchHandler* NewSlide(int32_t aId, VnRect aBounds) {
    CoreSlideTouchHandler* h = VnNew<CoreSlideTouchHandler>();
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(h), aBounds);
    TestTouchLog* log = NewLog(aId);
    h->OnStart = VN_SLOT(log, TestTouchLog_Start);
    h->OnSlide = VN_SLOT(log, TestTouchLog_Slide);
    h->OnEnd = VN_SLOT(log, TestTouchLog_End);
    Add(h);
    return h;
  }
  TestView* NewBelow(int32_t aId) {
    TestView* view = vntest::NewTestView(aId, R(0, 0, 480, 272), kClear, true);
    Add(view);
    return view;
  }
  void Script(const std::string& aScript) { screen_.RunTouchScript(aScript); }
  bool Down(int32_t aFinger, int32_t aX, int32_t aY) { return screen_.Touch(aFinger, aX, aY, 1); }
  bool Move(int32_t aFinger, int32_t aX, int32_t aY) { return screen_.Touch(aFinger, aX, aY, 2); }
  bool Up(int32_t aFinger, int32_t aX, int32_t aY) { return screen_.Touch(aFinger, aX, aY, 3); }
  // Runs virtual time until the slide handler signals its end (at most
  // aLimit ms); the signals meanwhile.
  Signals RunToEnd(const std::string& aEnd, uint32_t aLimit = 5000) {
    Signals all;
    for (uint32_t t = 0; t < aLimit; t += 5) {
      screen_.Run(5);
      Signals now = Take();
      all.insert(all.end(), now.begin(), now.end());
      if (Has(now, aEnd)) break;
    }
    return all;
  }
  // Presses of the test views since the last call ("press v9 f1 s2" and so on).
  std::vector<std::string> ViewPresses() {
    std::vector<std::string> out;
    for (const ViewEvent& e : vntest::TakeViewEvents())
      if (e.What == ViewEvent::Press)
        out.push_back("press v" + std::to_string(e.View) + " f" + std::to_string(e.Finger) + " s" +
                      std::to_string(e.StrikeCount) + (e.AutoDeflected ? " deflected" : ""));
    return out;
  }
};

// --- simple handler ----------------------------------------------------------------------

// The signals of taps, drags and double taps on a handler over (50, 50) to
// (150, 150), with a touch view below it that takes what the handler
// refuses.
TEST_F(Handlers, SimpleHandlerSignalOrder) {
  struct Case {
    const char* Name;
    int32_t MaxStrikeCount;
    const char* Script;
    Signals Expected;
    std::vector<std::string> Below;  // presses the view below receives
  };
  const Case cases[] = {
      {"tap", 1, "0 0 100 100 down\n50 0 100 100 up\n", {"1:press s1", "1:enter", "1:leave", "1:release"}, {}},
      {"press, drag out, release outside", 1,
       "0 0 100 100 down\n30 0 200 100 move\n60 0 200 100 up\n",
       {"1:press s1", "1:enter", "1:drag", "1:leave", "1:release"}, {}},
      {"out and back in", 1, "0 0 100 100 down\n30 0 200 100 move\n60 0 120 100 move\n90 0 120 100 up\n",
       {"1:press s1", "1:enter", "1:drag", "1:leave", "1:drag", "1:enter", "1:leave", "1:release"}, {}},
      {"double tap, one strike accepted", 1,
       "0 0 100 100 down\n40 0 100 100 up\n100 0 102 101 down\n140 0 102 101 up\n",
       {"1:press s1", "1:enter", "1:leave", "1:release"}, {"press v9 f0 s2"}},
      {"double tap, two strikes accepted", 2,
       "0 0 100 100 down\n40 0 100 100 up\n100 0 102 101 down\n140 0 102 101 up\n",
       {"1:press s1", "1:enter", "1:leave", "1:release", "1:press s2", "1:enter", "1:leave", "1:release"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    NewBelow(9);
    CoreSimpleTouchHandler* h = NewSimple(1, R(50, 50, 150, 150));
    CoreSimpleTouchHandler_OnSetMaxStrikeCount(h, c.MaxStrikeCount);
    (void)vntest::TakeViewEvents();
    Script(c.Script);
    screen_.Run(300);  // the next case's first press is not a multiple strike
    EXPECT_EQ(Take(), c.Expected);
    EXPECT_EQ(ViewPresses(), c.Below);
    EXPECT_EQ(h->FingerState, 0u);
    EXPECT_FALSE(h->Entered);
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreGroup>(root_)->FirstView);
  }
}

// While the handler tracks one finger, its hit test refuses a second one,
// which goes to the view below; the handler's signals are those of the
// first finger only.
TEST_F(Handlers, SecondFingerGoesToTheViewBelow) {
  NewBelow(9);
  CoreSimpleTouchHandler* h = NewSimple(1, R(50, 50, 150, 150));
  (void)vntest::TakeViewEvents();
  EXPECT_TRUE(Down(0, 100, 100));
  EXPECT_TRUE(Down(1, 110, 110));
  EXPECT_EQ(ViewPresses(), std::vector<std::string>{"press v9 f1 s1"});
  EXPECT_TRUE(Up(1, 110, 110));
  EXPECT_TRUE(Up(0, 100, 100));
  EXPECT_EQ(Take(), (Signals{"1:press s1", "1:enter", "1:leave", "1:release"}));
  EXPECT_EQ(h->FingerState, 0u);
}

// A wipe in a configured direction hands the finger to the slide handler
// behind: the simple handler receives a deflected release and signals it;
// the slide handler starts sliding. Only configured directions count: a
// diagonal wipe up and right hands over a handler that gives up on wipes
// up (the rule over all directions would have named "right" the reason).
TEST_F(Handlers, WipeHandsTheFingerOver) {
  struct Case {
    const char* Name;
    VnSet Condition;
    VnPoint To;
    bool HandedOver;
  };
  const Case cases[] = {
      {"8 px right of a left-right handler", 12, P(108, 100), true},
      {"7 px right", 12, P(107, 100), false},
      {"8 px left", 12, P(92, 100), true},
      {"down, for a handler of wipes right", 8, P(100, 110), false},
      {"up and right, for a handler of wipes up", 1, P(110, 90), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CoreSlideTouchHandler* slide = NewSlide(2, R(0, 0, 480, 272));
    slide->MinOffset = P(-1000, -1000);
    slide->MaxOffset = P(1000, 1000);
    CoreSimpleTouchHandler* h = NewSimple(1, R(50, 50, 150, 150));
    h->RetargetCondition = c.Condition;
    EXPECT_EQ(h->RetargetOffset, 8);
    // The wipe, then (once handed over) 20 px more on the slide handler.
    const std::string to = std::to_string(c.To.X) + " " + std::to_string(c.To.Y);
    const std::string further = std::to_string(c.To.X + 20) + " " + std::to_string(c.To.Y);
    Script("0 0 100 100 down\n20 0 " + to + " move\n" +
           (c.HandedOver ? "40 0 " + further + " move\n60 0 " + further + " up\n" : "60 0 " + to + " up\n"));
    Signals signals = RunToEnd("2:end", 2000);
    EXPECT_EQ(Has(signals, "1:release deflected"), c.HandedOver);
    EXPECT_EQ(Has(signals, "2:start"), c.HandedOver);
    if (c.HandedOver) {
      // The handler gives up in order: press, enter, the drag, leave, release.
      const Signals own = {"1:press s1", "1:enter", "1:drag", "1:leave", "1:release deflected"};
      Signals first(signals.begin(), signals.begin() + 5);
      EXPECT_EQ(first, own);
      EXPECT_EQ(h->RetargetReason, 0u);  // no finger left on it
      EXPECT_EQ(Count(signals, "2:end"), 1);
      EXPECT_GE(slide->Offset.X, 20);  // the finger moved 20 px on the slide handler, then flung
    } else {
      EXPECT_EQ(signals.back(), "1:release");
    }
    EXPECT_EQ(h->FingerState, 0u);
    EXPECT_EQ(slide->FingerState, 0u);
    screen_.Run(300);  // the next press is not a multiple strike
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(slide));
  }
}

// Held for a second, a handler with the long-press condition hands the
// finger to the view below; without it the finger stays.
TEST_F(Handlers, LongPressHandsTheFingerOver) {
  for (VnSet condition : {(VnSet)CoreRetargetLongPress, (VnSet)0}) {
    SCOPED_TRACE(condition);
    NewBelow(9);
    CoreSimpleTouchHandler* h = NewSimple(1, R(50, 50, 150, 150));
    h->RetargetCondition = condition;
    (void)vntest::TakeViewEvents();
    const uint32_t start = vntest::Ticks();
    Script("0 0 100 100 down\n1200 0 100 100 up\n");
    if (condition) {
      EXPECT_EQ(Take(), (Signals{"1:press s1", "1:enter", "1:leave", "1:release deflected"}));
      std::vector<ViewEvent> events;
      for (const ViewEvent& e : vntest::TakeViewEvents())
        if (e.What != ViewEvent::Grab && e.What != ViewEvent::Ungrab) events.push_back(e);
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events.front().What, ViewEvent::Press);
      EXPECT_TRUE(events.front().AutoDeflected);
      EXPECT_GE(events.front().Time, start + 1000);
      EXPECT_LE(events.front().Time, start + 1020);
      EXPECT_EQ(events.back().What, ViewEvent::Release);
    } else {
      EXPECT_EQ(Take(), (Signals{"1:press s1", "1:enter", "1:leave", "1:release"}));
      EXPECT_TRUE(ViewPresses().empty());
    }
    screen_.Run(300);
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreGroup>(root_)->FirstView);
  }
}

// Another finger pressed in the area of a handler with that condition: the
// handler hands its own finger on at the next hold.
TEST_F(Handlers, AnotherFingerHandsTheFingerOver) {
  TestView* below = NewBelow(9);
  CoreSimpleTouchHandler* h = NewSimple(1, R(50, 50, 150, 150));
  h->RetargetCondition = CoreRetargetOtherFinger;
  (void)vntest::TakeViewEvents();
  EXPECT_TRUE(Down(0, 100, 100));
  EXPECT_TRUE(Down(1, 130, 130));  // refused by the handler: the view below takes it
  EXPECT_EQ(h->FingerState & CoreFingerHandOver, (uint32_t)CoreFingerHandOver);
  EXPECT_EQ(h->RetargetReason, (VnSet)CoreRetargetOtherFinger);
  screen_.Run(20);
  EXPECT_EQ(Take(), (Signals{"1:press s1", "1:enter", "1:leave", "1:release deflected"}));
  EXPECT_EQ(ViewPresses(), (std::vector<std::string>{"press v9 f1 s1", "press v9 f0 s1 deflected"}));
  EXPECT_EQ(h->FingerState, 0u);
  EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(below));
  Up(0, 100, 100);
  Up(1, 130, 130);
}

// A finger deflected onto a handler that already tracks one stays
// untracked. Released first, it sets finishing: the tracked finger's next
// hold is processed as its release. Released last, an untracked finger
// passes its touch through to the handler below it, which sees a press and
// a release of it.
TEST_F(Handlers, UntrackedFingersFinishAndPassThrough) {
  for (bool untrackedFirst : {true, false}) {
    SCOPED_TRACE(untrackedFirst ? "untracked finger released first" : "tracked finger released first");
    CoreSimpleTouchHandler* below = NewSimple(2, R(50, 50, 150, 150));
    CoreSimpleTouchHandler* h = NewSimple(1, R(50, 50, 150, 150));
    EXPECT_TRUE(Down(0, 100, 100));
    EXPECT_TRUE(Down(1, 120, 120));  // refused by h while it tracks: the handler below takes it
    root_->CurrentFinger = 1;
    CoreRoot_DeflectCursor(root_, VnBase<CoreView>(h), P(0, 0));
    EXPECT_EQ(h->FingerState, 0x1001003u);  // fingers 0 and 1 pressed, 0 tracked
    EXPECT_EQ(below->FingerState, 0u);
    Take();
    if (untrackedFirst) {
      EXPECT_TRUE(Up(1, 120, 120));
      EXPECT_EQ(h->FingerState, 0x3001001u);  // finishing: no finger is accepted
      EXPECT_EQ(CoreView__CursorHitTest(VnBase<CoreView>(h), R(92, 92, 109, 109), 0, 1, nullptr,
                                        nullptr, 0),
                nullptr);
      screen_.Run(10);  // the next hold of finger 0 releases it
      EXPECT_EQ(Take(), (Signals{"1:leave", "1:release"}));
      EXPECT_EQ(h->FingerState, 0x1u);
      EXPECT_TRUE(Up(0, 100, 100));  // passes through
    } else {
      EXPECT_TRUE(Up(0, 100, 100));
      EXPECT_EQ(Take(), (Signals{"1:leave", "1:release"}));
      EXPECT_EQ(h->FingerState, 0x2u);
      EXPECT_TRUE(Up(1, 120, 120));  // passes through
    }
    EXPECT_EQ(Take(), (Signals{"2:press s1", "2:enter", "2:leave", "2:release"}));
    EXPECT_EQ(h->FingerState, 0u);
    EXPECT_EQ(below->FingerState, 0u);
    screen_.Run(300);
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(below));
  }
}

// A release passed through to the handler below is that handler's own
// press and release, never a let-go: a handler below that takes part in
// input while hidden takes the passed-through tap inside it, as a shown one
// does (the finger was given to the shown handler above, not to it).
TEST_F(Handlers, PassedThroughReleaseIsNoLetGo) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "the handler below hidden" : "the handler below shown");
    CoreSimpleTouchHandler* below = NewSimple(2, R(50, 50, 150, 150));
    CoreSimpleTouchHandler* h = NewSimple(1, R(50, 50, 150, 150));
    if (hidden) CoreView__ChangeViewState(VnBase<CoreView>(below), 0, CoreViewStateVisible);
    EXPECT_TRUE(Down(0, 100, 100));
    EXPECT_TRUE(Down(1, 120, 120));
    root_->CurrentFinger = 1;
    CoreRoot_DeflectCursor(root_, VnBase<CoreView>(h), P(0, 0));
    EXPECT_TRUE(Up(0, 100, 100));
    Take();
    EXPECT_TRUE(Up(1, 120, 120));  // passes through
    EXPECT_EQ(Take(), (Signals{"2:press s1", "2:enter", "2:leave", "2:release"}));
    EXPECT_TRUE(below->Inside) << "the tap inside the handler below";
    EXPECT_EQ(below->FingerState, 0u);
    screen_.Run(300);
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(below));
  }
}

// A handler held by a finger and then disabled, hidden (itself or its
// group), taken out of input or out of the tree lets the finger go at the
// next hold tick: it leaves and releases outside itself, so that nothing
// acts on it, and hears nothing of the finger from then on (no drag; no
// pass-through of a finger it holds untracked to the view below). One that
// stays as it was keeps the finger to its release inside.
TEST_F(Handlers, HeldHandlerThatCanNoLongerKeepItsFingerLetsItGo) {
  struct Case {
    const char* Name;
    void (*Change)(CoreGroup* aGroup, CoreSimpleTouchHandler* aHandler);
  };
  const Case cases[] = {
      {"stays", nullptr},
      {"disabled", [](CoreGroup*, CoreSimpleTouchHandler* h) { CoreSimpleTouchHandler_OnSetEnabled(h, 0); }},
      {"group disabled", [](CoreGroup* g, CoreSimpleTouchHandler*) { CoreGroup_OnSetEnabled(g, 0); }},
      {"group hidden", [](CoreGroup* g, CoreSimpleTouchHandler*) { CoreGroup_OnSetVisible(g, 0); }},
      {"hidden", [](CoreGroup*, CoreSimpleTouchHandler* h) {
         CoreView__ChangeViewState(VnBase<CoreView>(h), 0, CoreViewStateVisible);
       }},
      {"input blocked", [](CoreGroup* g, CoreSimpleTouchHandler*) {
         CoreView__ChangeViewState(VnBase<CoreView>(g), CoreViewStateInputBlocked, 0);
       }},
      {"removed", [](CoreGroup* g, CoreSimpleTouchHandler* h) { CoreGroup__Remove(g, VnBase<CoreView>(h)); }},
  };
  for (const Case& c : cases) {
    for (bool untracked : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (untracked ? ", an untracked finger" : ", the tracked finger"));
      NewBelow(9);
      CoreGroup* group = vntest::NewGroup(R(0, 0, 480, 272));
      Add(group);
      CoreSimpleTouchHandler* h = Locked(NewSimple(1, R(50, 50, 150, 150)));
      CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
      vntest::Add(group, h);
      (void)vntest::TakeViewEvents();
      EXPECT_TRUE(Down(0, 100, 100));
      if (untracked) {
        // Finger 1 deflected onto the handler, finger 0 lifted: finger 1
        // stays on it untracked.
        EXPECT_TRUE(Down(1, 120, 120));
        root_->CurrentFinger = 1;
        CoreRoot_DeflectCursor(root_, VnBase<CoreView>(h), P(0, 0));
        EXPECT_TRUE(Up(0, 100, 100));
        EXPECT_EQ(h->FingerState, 0x2u);
      }
      const int32_t finger = untracked ? 1 : 0;
      if (!untracked) screen_.Run(30);  // (an untracked finger is handed on at its first hold)
      (void)Take();
      (void)vntest::TakeViewEvents();
      if (c.Change) c.Change(group, h);
      if (!untracked) screen_.Run(10);
      EXPECT_EQ(Move(finger, 105, 100), untracked || !c.Change) << "a drag, or the release of the finger let go";
      EXPECT_EQ(root_->CursorTargets[finger] == nullptr, c.Change != nullptr);
      if (untracked) {
        // Let go, the finger passes nothing through to the view below;
        // kept, it is handed on to it at its first hold.
        screen_.Run(10);
        EXPECT_EQ(ViewPresses(), c.Change ? std::vector<std::string>{}
                                          : std::vector<std::string>{"press v9 f1 s1 deflected"});
      } else {
        screen_.Run(30);
        EXPECT_EQ(Up(finger, 105, 100), c.Change == nullptr);
        const Signals expected =
            c.Change ? Signals{"1:leave", "1:release"} : Signals{"1:drag", "1:leave", "1:release"};
        EXPECT_EQ(Take(), expected);
        EXPECT_EQ(h->Inside, c.Change == nullptr) << "a release inside";
        EXPECT_FALSE(h->Entered);
        EXPECT_TRUE(ViewPresses().empty());
      }
      Up(finger, 105, 100);
      EXPECT_EQ(h->FingerState, 0u);
      screen_.Run(300);
      while (VnBase<CoreGroup>(root_)->FirstView)
        CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreGroup>(root_)->FirstView);
    }
  }
}

// A slide handler disabled while its finger drags fast ends the drag where
// it is: no fling, the offset stays; kept enabled, the same release flings.
TEST_F(Handlers, SlideHandlerLetGoFlingsNothing) {
  for (bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "disabled" : "enabled");
    CoreSlideTouchHandler* h = NewSlide(2, R(0, 0, 480, 272));
    h->SlideVert = 0;
    h->MinOffset = P(-1000, 0);
    h->MaxOffset = P(1000, 0);
    Script("0 0 300 100 down\n10 0 290 100 move\n20 0 280 100 move\n30 0 270 100 move\n");
    if (disable) CoreView__ChangeViewState(VnBase<CoreView>(h), 0, CoreViewStateEnabled);
    screen_.Run(10);
    EXPECT_EQ(h->Down, !disable);
    Script("0 0 250 100 move\n10 0 250 100 up\n");
    RunToEnd("2:end", 3000);
    if (disable)
      EXPECT_EQ(h->Offset.X, -30);
    else
      EXPECT_LT(h->Offset.X, -50);
    EXPECT_FALSE(h->Sliding);
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
    screen_.Run(300);
  }
}

// The hand-overs of a handler that disables itself: before it deflects (a
// slider's press beside its thumb, retargeted to the view below and enabled
// again) or after it (a drum's drag handed to its slide handler). The
// finger goes on to its new target and stays there to its release.
TEST_F(Handlers, HandlerDisabledWhileItHandsItsFingerOnHandsItOn) {
  for (bool disableFirst : {true, false}) {
    SCOPED_TRACE(disableFirst ? "disabled, retargeted, enabled" : "deflected, then disabled");
    CoreSlideTouchHandler* slide = NewSlide(2, R(0, 0, 480, 272));
    slide->MinOffset = P(-1000, -1000);
    slide->MaxOffset = P(1000, 1000);
    CoreSimpleTouchHandler* h = NewSimple(1, R(50, 50, 150, 150));
    TestTouchLog* log = NewLog(1);
    if (disableFirst) {
      h->OnPress = VN_SLOT(log, TestTouchLog_DisableAndRetarget);
    } else {
      h->OnDrag = VN_SLOT(log, TestTouchLog_DeflectAndDisable);
    }
    gHandOver = h;
    Script("0 0 100 100 down\n20 0 120 100 move\n40 0 140 100 move\n");
    screen_.Run(30);
    EXPECT_EQ(root_->CursorTargets[0], VnBase<CoreView>(slide));
    EXPECT_TRUE(slide->Down);
    EXPECT_TRUE(Move(0, 160, 100));
    EXPECT_TRUE(Up(0, 160, 100));
    EXPECT_GE(slide->Offset.X, 20) << "the drags moved the slide handler";
    RunToEnd("2:end", 3000);
    gHandOver = nullptr;
    screen_.Run(300);
    while (VnBase<CoreGroup>(root_)->FirstView)
      CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreGroup>(root_)->FirstView);
  }
}

// The hit test: offsets toward a rectangle the touch area only touches,
// the probes of a quad of another shape, and the refusals.
TEST_F(Handlers, SimpleHandlerHitTest) {
  CoreSimpleTouchHandler* rect = NewSimple(1, R(50, 50, 150, 150));  // extent (50, 50)-(151, 151)
  CoreSimpleTouchHandler* diamond = VnNew<CoreSimpleTouchHandler>();
  CoreQuadView* q = VnBase<CoreQuadView>(diamond);
  CoreQuadView__OnSetPoint1(q, P(100, 50));
  CoreQuadView__OnSetPoint2(q, P(150, 100));
  CoreQuadView__OnSetPoint3(q, P(100, 150));
  CoreQuadView__OnSetPoint4(q, P(50, 100));
  struct Case {
    CoreSimpleTouchHandler* Handler;
    VnRect Area;
    bool Hit;
    VnPoint Offset;
    int32_t Distance;
  };
  const Case cases[] = {
      {rect, R(92, 92, 109, 109), true, P(0, 0), 0},
      {rect, R(40, 92, 57, 109), true, P(2, 0), 4},       // centre (48, 100), two pixels left
      {rect, R(146, 146, 163, 163), true, P(-4, -4), 32},  // centre (154, 154)
      {rect, R(30, 92, 47, 109), false, P(0, 0), 0},
      {diamond, R(92, 92, 109, 109), true, P(0, 0), 0},
      {diamond, R(62, 64, 79, 81), true, P(9, 0), 81},  // the right-hand probe is inside
      {diamond, R(52, 52, 69, 69), false, P(0, 0), 0},
  };
  for (const Case& c : cases) {
    CoreCursorHit* hit = CoreView__CursorHitTest(VnBase<CoreView>(c.Handler), c.Area, 0, 1, nullptr,
                                                 nullptr, 0);
    ASSERT_EQ(hit != nullptr, c.Hit) << c.Area.X1 << "," << c.Area.Y1;
    if (!hit) continue;
    EXPECT_EQ(hit->View, VnBase<CoreView>(c.Handler));
    EXPECT_EQ(hit->Offset, c.Offset);
    EXPECT_EQ(hit->Distance, c.Distance);
  }
  CoreView* view = VnBase<CoreView>(rect);
  const VnRect inside = R(92, 92, 109, 109);
  EXPECT_EQ(CoreView__CursorHitTest(view, inside, 0, 2, nullptr, nullptr, 0), nullptr);  // 2 strikes
  EXPECT_EQ(CoreView__CursorHitTest(view, inside, 0, 0, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(CoreView__CursorHitTest(view, inside, 0, 1, VnBase<CoreView>(diamond), nullptr, 0), nullptr);
  EXPECT_NE(CoreView__CursorHitTest(view, inside, 0, 1, view, nullptr, 0), nullptr);
  rect->RetargetCondition = CoreRetargetWipeLeft | CoreRetargetWipeRight;
  EXPECT_EQ(CoreView__CursorHitTest(view, inside, 0, 1, nullptr, nullptr, CoreRetargetWipeRight), nullptr);
  EXPECT_NE(CoreView__CursorHitTest(view, inside, 0, 1, nullptr, nullptr, CoreRetargetWipeUp), nullptr);
  CoreSimpleTouchHandler_OnSetRetargetOffset(rect, -5);
  EXPECT_EQ(rect->RetargetOffset, 1);
  CoreSimpleTouchHandler_OnSetMaxStrikeCount(rect, 0);
  EXPECT_EQ(rect->MaxStrikeCount, 1);
  CoreSimpleTouchHandler_OnSetEnabled(rect, 0);
  EXPECT_FALSE(view->ViewState & (CoreViewStateEnabled | CoreViewStateActive));
  EXPECT_FALSE(Down(0, 100, 100));  // an inactive handler is not hit
  CoreSimpleTouchHandler_OnSetEnabled(rect, 1);
  EXPECT_TRUE(view->ViewState & CoreViewStateActive);
}

// --- slide handler -----------------------------------------------------------------------

// Random flings on a horizontal slide handler with SnapNext (120, 0): each
// comes to rest on MaxOffset.x minus a multiple of 120 (or on a limit) and
// signals OnEnd once.
TEST_F(Handlers, FlingsRestOnASnapPositionOrALimit) {
  CoreSlideTouchHandler* h = NewSlide(2, R(0, 0, 480, 272));
  h->SlideVert = 0;
  h->MinOffset = P(-1150, 0);
  h->MaxOffset = P(0, 0);
  CoreSlideTouchHandler_OnSetSnapNext(h, P(120, 0));
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> steps(2, 8), step(-70, 70), start(150, 330), pause(8, 20);
  std::vector<int32_t> rests;
  for (int i = 0; i < 40; i++) {
    SCOPED_TRACE(i);
    int x = start(random);
    std::string script = "0 0 " + std::to_string(x) + " 100 down\n";
    uint32_t t = 0;
    const int n = steps(random), sign = step(random) < 0 ? -1 : 1;
    for (int k = 0; k < n; k++) {
      t += pause(random);
      x += sign * std::abs(step(random));
      script += std::to_string(t) + " 0 " + std::to_string(x) + " 100 move\n";
    }
    script += std::to_string(t + 5) + " 0 " + std::to_string(x) + " 100 up\n";
    Script(script);
    const Signals signals = RunToEnd("2:end", 6000);
    screen_.Run(200);
    EXPECT_EQ(Count(signals, "2:end") + Count(Take(), "2:end"), 1);
    EXPECT_EQ(Count(signals, "2:start"), 1);
    const int32_t rest = h->Offset.X;
    const bool onLimit = rest == h->MinOffset.X || rest == h->MaxOffset.X;
    EXPECT_TRUE(onLimit || (h->MaxOffset.X - rest) % 120 == 0) << "rests at " << rest;
    EXPECT_GE(rest, h->MinOffset.X);
    EXPECT_LE(rest, h->MaxOffset.X);
    EXPECT_EQ(h->Offset.Y, 0);
    EXPECT_FALSE(h->Sliding);
    EXPECT_EQ(h->Timer, nullptr);
    EXPECT_EQ(h->FingerState, 0u);
    EXPECT_EQ(h->SpeedX, 0.0f);
    rests.push_back(rest);
  }
  // The flings went far and near: between rests at many snap positions.
  std::sort(rests.begin(), rests.end());
  EXPECT_GE(std::unique(rests.begin(), rests.end()) - rests.begin(), 5);
}

// Pressed and released without moving, the offset snaps to the nearer snap
// position (the upper one on a tie).
TEST_F(Handlers, RestingOffsetSnaps) {
  struct Case {
    int32_t From, To;
  };
  const Case cases[] = {{-70, -100}, {-50, 0}, {-150, -100}, {-290, -300}, {-10, 0}};
  CoreSlideTouchHandler* h = NewSlide(2, R(0, 0, 480, 272));
  h->SlideHorz = 0;
  CoreSlideTouchHandler_OnSetSnapNext(h, P(0, 100));
  h->MinOffset = P(0, -300);
  h->MaxOffset = P(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.From);
    h->Offset = P(0, c.From);
    Script("0 0 200 100 down\n50 0 200 100 up\n");
    Signals signals = RunToEnd("2:end", 2000);
    EXPECT_EQ(h->Offset.Y, c.To);
    EXPECT_EQ(Count(signals, "2:end"), 1);
    EXPECT_FALSE(h->SnappingY);
  }
}

// Beyond a limit the offset follows half the finger's movement (rounded
// toward the limit); released there, it springs back within half a
// second.
TEST_F(Handlers, OverscrollIsHalvedAndSpringsBack) {
  CoreSlideTouchHandler* h = NewSlide(2, R(0, 0, 480, 272));
  h->SlideVert = 0;
  h->MinOffset = P(-100, 0);
  h->MaxOffset = P(0, 0);
  EXPECT_TRUE(Down(0, 300, 100));
  EXPECT_TRUE(Move(0, 200, 100));
  EXPECT_EQ(h->Offset.X, -100);
  EXPECT_TRUE(Move(0, 100, 100));
  EXPECT_EQ(h->Offset.X, -150);
  EXPECT_TRUE(Move(0, 99, 100));
  EXPECT_EQ(h->Offset.X, -150);  // -100 + (-101 / 2)
  EXPECT_TRUE(Move(0, 97, 100));
  EXPECT_EQ(h->Offset.X, -151);
  EXPECT_EQ(h->Delta.X, -1);
  EXPECT_TRUE(Up(0, 97, 100));
  screen_.Run(250);
  EXPECT_GT(h->Offset.X, -151);
  EXPECT_LT(h->Offset.X, -100);
  EXPECT_TRUE(h->SnappingX);
  const Signals signals = RunToEnd("2:end", 400);
  EXPECT_EQ(h->Offset.X, -100);
  EXPECT_EQ(Count(signals, "2:end"), 1);
  EXPECT_LE(vntest::Ticks(), 1000u + 250 + 300 + 1000);  // well within the limit of RunToEnd
}

// A fast drag and release flings on, unless the release lies within
// ResetSpace of the press, or the finger rested longer than 199 ms before
// its release.
TEST_F(Handlers, ResetSpaceAndRestingFingerGiveNoFling) {
  struct Case {
    const char* Name;
    int32_t ResetSpace;
    uint32_t Rest;  // ms the finger rests before its release
    bool Flings;
  };
  const Case cases[] = {
      {"a fast drag of 30 px", -1, 0, true},
      {"within ResetSpace 50", 50, 0, false},
      {"outside ResetSpace 20", 20, 0, true},
      {"after a rest of 250 ms", -1, 250, false},
      {"after a rest of 150 ms", -1, 150, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CoreSlideTouchHandler* h = NewSlide(2, R(0, 0, 480, 272));
    h->SlideVert = 0;
    h->MinOffset = P(-1000, 0);
    h->MaxOffset = P(1000, 0);
    CoreSlideTouchHandler_OnSetResetSpace(h, c.ResetSpace);
    Script("0 0 300 100 down\n10 0 290 100 move\n20 0 280 100 move\n30 0 270 100 move\n" +
           std::to_string(30 + c.Rest) + " 0 270 100 up\n");
    EXPECT_EQ(h->Offset.X, -30);
    RunToEnd("2:end", 3000);
    EXPECT_EQ(h->Offset.X < -30, c.Flings) << h->Offset.X;
    EXPECT_FALSE(h->Sliding);
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
  }
}

// A finger pressed on another view inside a sliding handler's Bounds stops
// the motion; lifted within 199 ms the fling resumes from the speed it
// had, later the offset only snaps.
TEST_F(Handlers, CaughtFingerStopsTheFling) {
  for (uint32_t hold : {100u, 300u}) {
    SCOPED_TRACE(hold);
    CoreSlideTouchHandler* h = NewSlide(2, R(0, 0, 480, 272));
    h->SlideVert = 0;
    h->MinOffset = P(-5000, 0);
    h->MaxOffset = P(5000, 0);
    TestView* above = vntest::NewTestView(9, R(0, 200, 480, 272), kClear, true);
    Add(above);
    Script("0 0 300 100 down\n10 0 260 100 move\n20 0 220 100 move\n30 0 180 100 move\n35 0 180 100 up\n");
    screen_.Run(100);
    EXPECT_TRUE(h->Sliding);
    const int32_t before = h->Offset.X;
    EXPECT_LT(before, -120);
    EXPECT_TRUE(Down(1, 240, 240));  // on the view above, inside the handler
    EXPECT_TRUE(h->Down);
    EXPECT_EQ(h->Finger, 1);
    const int32_t caught = h->Offset.X;
    EXPECT_LE(caught, before);
    const float speed = h->SpeedX;
    EXPECT_LT(speed, 0.0f);
    screen_.Run(hold);
    EXPECT_EQ(h->Offset.X, caught);  // held where it was caught
    EXPECT_TRUE(Up(1, 240, 240));
    EXPECT_FALSE(h->Down);
    const Signals signals = RunToEnd("2:end", 5000);
    EXPECT_EQ(Count(signals, "2:end"), 1);
    if (hold < 200)
      EXPECT_LT(h->Offset.X, caught - 100);
    else
      EXPECT_EQ(h->Offset.X, caught);
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(above));
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(h));
  }
}

TEST_F(Handlers, SlideHandlerSettersAndHitTest) {
  CoreSlideTouchHandler* h = NewSlide(2, R(100, 100, 200, 200));
  CoreView* view = VnBase<CoreView>(h);
  EXPECT_EQ(view->ViewState & ~(VnSet)CoreViewStateFocusPath, 0x10011Bu);
  EXPECT_EQ(h->Deceleration, 5000.0f);
  CoreSlideTouchHandler_OnSetFriction(h, 2.0f);
  EXPECT_EQ(h->Friction, 1.0f);
  EXPECT_EQ(h->Deceleration, 10000.0f);
  CoreSlideTouchHandler_OnSetFriction(h, 0.0f);
  EXPECT_EQ(h->Deceleration, 0.001f);
  CoreSlideTouchHandler_OnSetSnapNext(h, P(-3, 40));
  EXPECT_EQ(h->SnapNext, P(0, 40));
  CoreSlideTouchHandler_OnSetResetSpace(h, -7);
  EXPECT_EQ(h->ResetSpace, -1);
  const VnRect area = R(92, 142, 109, 159);  // centre (100, 150): on the left edge
  CoreCursorHit* hit = CoreView__CursorHitTest(view, area, 0, 1, nullptr, nullptr, 0);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Offset, P(0, 0));
  hit = CoreView__CursorHitTest(view, R(85, 142, 102, 159), 0, 1, nullptr, nullptr, 0);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Offset, P(7, 0));
  h->SlideHorz = 0;
  EXPECT_EQ(CoreView__CursorHitTest(view, area, 0, 1, nullptr, nullptr, CoreRetargetWipeLeft), nullptr);
  EXPECT_NE(CoreView__CursorHitTest(view, area, 0, 1, nullptr, nullptr, CoreRetargetWipeUp), nullptr);
  h->FingerState = CoreFingerHandOver;
  EXPECT_EQ(CoreView__CursorHitTest(view, area, 0, 1, nullptr, nullptr, 0), nullptr);
}

// --- key handler -------------------------------------------------------------------------

TEST_F(Handlers, KeyHandlerCountsRepetitionsAndFilters) {
  TestKeyGroup* group = VnNew<TestKeyGroup>();
  Add(group);
  CoreKeyPressHandler* keys = &group->Keys;
  EXPECT_EQ(VnBase<CoreGroup>(group)->KeyHandlers, keys);
  EXPECT_EQ(keys->KeyCode, 148);
  EXPECT_TRUE(keys->Enabled);
  TestTouchLog* log = NewLog(5);
  keys->OnPress = VN_SLOT(log, TestTouchLog_Enter);
  keys->OnRelease = VN_SLOT(log, TestTouchLog_Leave);
  auto key = [&](VnChar aChar, VnBool aDown) {
    CoreKeyEvent* event = VnNew<CoreKeyEvent>();
    event->CharCode = aChar;
    event->Code = 0;
    event->Down = aDown;
    return CoreGroup__DispatchEvent(VnBase<CoreGroup>(group), VnBase<CoreEvent>(event));
  };
  EXPECT_EQ(key(u'a', 1), VnObj(keys));
  EXPECT_EQ(key(u'a', 1), VnObj(keys));
  EXPECT_EQ(key(u'a', 1), VnObj(keys));
  EXPECT_TRUE(keys->Repetition);
  EXPECT_EQ(keys->RepetitionCount, 2);
  EXPECT_EQ(keys->PressCount, 3);
  EXPECT_EQ(key(u'a', 0), VnObj(keys));
  EXPECT_TRUE(keys->Repetition);
  EXPECT_EQ(keys->RepetitionCount, 2);
  EXPECT_EQ(keys->PressCount, 0);
  EXPECT_EQ(keys->CharCode, u'a');
  EXPECT_EQ(Take(), (Signals{"5:enter", "5:leave"}));
  keys->KeyCode = 143;  // digits only
  EXPECT_EQ(key(u'a', 1), nullptr);
  EXPECT_EQ(key(u'7', 1), VnObj(keys));
  keys->Enabled = 0;
  EXPECT_EQ(key(u'7', 1), nullptr);
  EXPECT_FALSE(CoreKeyPressHandler_HandleEvent(keys, nullptr));
  EXPECT_FALSE(CoreKeyPressHandler_HandleEvent(keys, VnNew<CoreEvent>()));
  Take();

  // Embedded in an object that is not a group (constructed in place: a
  // constructor that stops the system leaves no object behind here).
  alignas(8) unsigned char place[sizeof(CoreKeyPressHandler)] = {};
  CoreKeyPressHandler* stray = reinterpret_cast<CoreKeyPressHandler*>(place);
  vntest::ClearConsole();
  VN_EXPECT_PANIC(CoreKeyPressHandler__Init(stray, VnObj(NewLog(6)), 0));
  EXPECT_EQ(vntest::TakeConsole(),
            "The KeyPressHandler is embedded within an object not being derived from Core::Group."
            "\r\n\r\nPANIC: System halted\r\n");
}

TEST_F(Handlers, ClassCensus) {
  vntest::ClassCensus({VN_CENSUS(CoreSimpleTouchHandler), VN_CENSUS(CoreSlideTouchHandler),
                       VN_CENSUS(TestKeyGroup)});
  EXPECT_STREQ(VN_CLASS(CoreKeyPressHandler)->Name, "Core::KeyPressHandler");
  EXPECT_STREQ(VN_CLASS(CoreSimpleTouchHandler)->Name, "Core::SimpleTouchHandler");
  EXPECT_STREQ(VN_CLASS(CoreSlideTouchHandler)->Name, "Core::SlideTouchHandler");
  VnReclaimMemory();
}

}  // namespace
