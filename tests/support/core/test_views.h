// Views for the tests of the class library and the main loop: a rectangle
// view that fills its Bounds with one colour and, as a touch target, takes
// hits and records every event it receives.
#ifndef VNTEST_CORE_TEST_VIEWS_H
#define VNTEST_CORE_TEST_VIEWS_H

#include <functional>
#include <string>
#include <vector>

#include "Core.h"
#include "Graphics.h"

// Fills its Bounds with Color (nothing while Color's alpha is 0); needs
// Spread pixels around any area it redraws (as a shadow would). As a touch
// target (Enabled and TouchTarget, 0x100008) it is hit wherever the touch area meets its
// Bounds, with HitOffset as the hit's offset; it ignores hit tests that
// start at itself or are dedicated to another view, as a touch handler does.
struct TestView {
  CoreRectView _Super;
  VnColor Color;
  VnPoint HitOffset;
  int32_t Spread;
  int32_t Id;
};
VN_DECLARE_CLASS(TestView, CoreRectView);

void TestView_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                   int32_t aOpacity, VnBool aBlend);
XObject* TestView_HandleEvent(CoreView* aThis, CoreEvent* aEvent);
VnRect TestView_AdjustDrawingArea(CoreView* aThis, VnRect aArea);
CoreCursorHit* TestView_CursorHitTest(CoreView* aThis, VnRect aArea, int32_t aFinger,
                                      int32_t aStrikeCount, CoreView* aDedicated,
                                      CoreView* aStartView, VnSet aReason);
VN_CLASS_SLOTS(TestView,
  m.Draw = TestView_Draw;
  m.HandleEvent = TestView_HandleEvent;
  m.CursorHitTest = TestView_CursorHitTest;
  m.AdjustDrawingArea = TestView_AdjustDrawingArea;);

namespace vntest {

// One event as a test view received it.
struct ViewEvent {
  enum Kind { Press, Hold, Release, Drag, Grab, Ungrab, Other };
  int32_t View = 0;         // Id of the receiving view
  Kind What = Other;
  int32_t Finger = 0;
  int32_t StrikeCount = 0;
  int32_t HoldPeriod = 0;
  VnPoint HittingPos{};
  VnPoint CurrentPos{};
  VnPoint GlobalHittingPos{};
  VnPoint GlobalCurrentPos{};
  VnPoint Offset{};         // drag events
  int32_t Target = 0;       // grab events: Id of the target (0 when not a test view)
  bool AutoDeflected = false;
  uint32_t Time = 0;
};

// "press v3 f0 s1 (10,20)" and so on, for readable failures.
std::string Describe(const ViewEvent& aEvent);

// Every event test views received since the last take, in order.
std::vector<ViewEvent> TakeViewEvents();
// Runs after a test view has recorded an event (a handler's reaction).
extern std::function<void(TestView*, CoreEvent*)> gOnViewEvent;
// Runs before a test view draws.
extern std::function<void(TestView*)> gOnViewDraw;

// A test view at aBounds filled with aColor; a touch target when aTouch.
TestView* NewTestView(int32_t aId, VnRect aBounds, VnColor aColor, bool aTouch = false);
// A group at aBounds.
CoreGroup* NewGroup(VnRect aBounds);
// Adds aView on top of aGroup's children.
template <class TView>
void Add(CoreGroup* aGroup, TView* aView) {
  CoreGroup__Add(aGroup, VnBase<CoreView>(aView), 0);
}

}  // namespace vntest

#endif
