/*
 * Gives the tests views that fill a rectangle, take touch hits and log what they receive.
 * TestView_HandleEvent turns each cursor, drag or grab event into a ViewEvent and appends it to a
 * list shared by every test view. TakeViewEvents hands that list over and empties it, and Describe
 * prints an entry for failure messages. The gOnViewEvent and gOnViewDraw hooks, when set, let a
 * test react inside event handling and drawing. NewTestView and NewGroup build views with their
 * bounds already set.
 */
#include "support/core/test_views.h"

#include <cstdio>

namespace vntest {
namespace {
// Appended to only by TestView_HandleEvent, in arrival order, and emptied only by TakeViewEvents.
std::vector<ViewEvent> gEvents;

// Yields 0 when the cast finds no test view, so a grab target of another class is logged as v0.
int32_t IdOf(CoreView* aView) {
  TestView* view = VnCast<TestView>(aView);
  return view ? view->Id : 0;
}
}  // namespace

std::function<void(TestView*, CoreEvent*)> gOnViewEvent;
std::function<void(TestView*)> gOnViewDraw;

std::vector<ViewEvent> TakeViewEvents() {
  std::vector<ViewEvent> events;
  // The swap leaves the shared list empty, so each event is taken exactly once.
  events.swap(gEvents);
  return events;
}

std::string Describe(const ViewEvent& aEvent) {
  // Indexed by ViewEvent::Kind, so the order of these names must follow the enum.
  static const char* const kKinds[] = {"press", "hold", "release", "drag", "grab", "ungrab", "other"};
  char text[200];
  // A grab or ungrab record carries only the global current position and the target; its other
  // positions stay at their defaults.
  if (aEvent.What == ViewEvent::Grab || aEvent.What == ViewEvent::Ungrab) {
    std::snprintf(text, sizeof text, "%s v%d f%d s%d of v%d global (%d,%d)%s", kKinds[aEvent.What],
                  aEvent.View, aEvent.Finger, aEvent.StrikeCount, aEvent.Target, aEvent.GlobalCurrentPos.X,
                  aEvent.GlobalCurrentPos.Y, aEvent.AutoDeflected ? " deflected" : "");
    return text;
  }
  // Text longer than the 200-byte buffer is cut short by snprintf rather than overrun.
  std::snprintf(text, sizeof text, "%s v%d f%d s%d h%d at (%d,%d) from (%d,%d) global (%d,%d) from (%d,%d)",
                kKinds[aEvent.What], aEvent.View, aEvent.Finger, aEvent.StrikeCount, aEvent.HoldPeriod,
                aEvent.CurrentPos.X, aEvent.CurrentPos.Y, aEvent.HittingPos.X, aEvent.HittingPos.Y,
                aEvent.GlobalCurrentPos.X, aEvent.GlobalCurrentPos.Y, aEvent.GlobalHittingPos.X,
                aEvent.GlobalHittingPos.Y);
  std::string out = text;
  if (aEvent.What == ViewEvent::Drag)
    out += " by (" + std::to_string(aEvent.Offset.X) + "," + std::to_string(aEvent.Offset.Y) + ")";
  if (aEvent.AutoDeflected) out += " deflected";
  return out;
}

TestView* NewTestView(int32_t aId, VnRect aBounds, VnColor aColor, bool aTouch) {
  TestView* view = VnNew<TestView>();
  view->Id = aId;
  view->Color = aColor;
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(view), aBounds);
  // Enabled and a touch target, as a touch handler is (its group makes it Active).
  if (aTouch) VnBase<CoreView>(view)->ViewState |= 0x100008;
  return view;
}

CoreGroup* NewGroup(VnRect aBounds) {
  CoreGroup* group = VnNew<CoreGroup>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(group), aBounds);
  return group;
}

}  // namespace vntest

void TestView__Init(TestView* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TestView__ReInit(TestView* _this) { VnReInitSuper(_this); }
void TestView__Done(TestView* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestView, "Test::View", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

void TestView_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                   int32_t aOpacity, VnBool aBlend) {
  TestView* _this = VnDown<TestView>(aThis);
  if (vntest::gOnViewDraw) vntest::gOnViewDraw(_this);
  // A colour with alpha 0 draws nothing, but the draw hook has already run.
  if (_this->Color.Alpha == 0) return;
  VnColor color = _this->Color;
  // Scales alpha by (opacity + 1) / 256, so opacity 255 keeps it; alpha 200 at opacity 127 gives
  // 200 * 128 >> 8 = 100.
  color.Alpha = (uint8_t)((color.Alpha * (aOpacity + 1)) >> 8);
  // Blends only when the caller asks and the scaled colour is not fully opaque.
  GraphicsCanvas_FillRectangle(aCanvas, aClip,
                               VnMoveRectPos(VnBase<CoreRectView>(_this)->Bounds, aOffset), color,
                               color, color, color, aBlend && color.Alpha < 255);
}

VnRect TestView_AdjustDrawingArea(CoreView* aThis, VnRect aArea) {
  const int32_t spread = VnDown<TestView>(aThis)->Spread;
  return VnInflateRect(aArea, VnNewPoint(spread, spread));
}

CoreCursorHit* TestView_CursorHitTest(CoreView* aThis, VnRect aArea, int32_t aFinger,
                                      int32_t aStrikeCount, CoreView* aDedicated,
                                      CoreView* aStartView, VnSet aReason) {
  (void)aFinger;
  (void)aStrikeCount;
  (void)aReason;
  TestView* _this = VnDown<TestView>(aThis);
  // No hit when the test starts at this view or is dedicated to another one.
  if (aStartView == aThis || (aDedicated != nullptr && aDedicated != aThis)) return nullptr;
  const VnRect bounds = VnBase<CoreRectView>(_this)->Bounds;
  if (VnIsRectEmpty(VnIntersectRect(bounds, aArea))) return nullptr;
  // The distance of the touch centre from the view (0 inside).
  const VnPoint centre = VnNewPoint(aArea.X1 + 8, aArea.Y1 + 8);
  // X2 and Y2 are exclusive, so a centre on them is already 1 pixel away; with bounds X 10 to 20,
  // a centre at X 25 gives dx 6.
  const int32_t dx = centre.X < bounds.X1 ? bounds.X1 - centre.X
                     : centre.X >= bounds.X2 ? centre.X - bounds.X2 + 1 : 0;
  const int32_t dy = centre.Y < bounds.Y1 ? bounds.Y1 - centre.Y
                     : centre.Y >= bounds.Y2 ? centre.Y - bounds.Y2 + 1 : 0;
  CoreCursorHit* hit = VnNew<CoreCursorHit>();
  hit->View = aThis;
  // The squared distance: dx 3 and dy 4 give 25, and a centre inside the bounds gives 0.
  hit->Distance = dx * dx + dy * dy;
  hit->Offset = _this->HitOffset;
  return hit;
}

XObject* TestView_HandleEvent(CoreView* aThis, CoreEvent* aEvent) {
  TestView* _this = VnDown<TestView>(aThis);
  vntest::ViewEvent record;
  record.View = _this->Id;
  record.Time = aEvent->Time;
  if (CoreCursorEvent* cursor = VnCast<CoreCursorEvent>(aEvent)) {
    // Up is a release; down with a hold period above 0 is a hold; otherwise it is a press.
    record.What = !cursor->Down ? vntest::ViewEvent::Release
                  : cursor->HoldPeriod > 0 ? vntest::ViewEvent::Hold
                                           : vntest::ViewEvent::Press;
    record.Finger = cursor->Finger;
    record.StrikeCount = cursor->StrikeCount;
    record.HoldPeriod = cursor->HoldPeriod;
    record.HittingPos = cursor->HittingPos;
    record.CurrentPos = cursor->CurrentPos;
    record.GlobalHittingPos = cursor->GlobalHittingPos;
    record.GlobalCurrentPos = cursor->GlobalCurrentPos;
    record.AutoDeflected = cursor->AutoDeflected;
  } else if (CoreDragEvent* drag = VnCast<CoreDragEvent>(aEvent)) {
    record.What = vntest::ViewEvent::Drag;
    record.Finger = drag->Finger;
    record.StrikeCount = drag->StrikeCount;
    record.HoldPeriod = drag->HoldPeriod;
    record.HittingPos = drag->HittingPos;
    record.CurrentPos = drag->CurrentPos;
    record.GlobalHittingPos = drag->GlobalHittingPos;
    record.GlobalCurrentPos = drag->GlobalCurrentPos;
    record.Offset = drag->Offset;
  } else if (CoreCursorGrabEvent* grab = VnCast<CoreCursorGrabEvent>(aEvent)) {
    record.What = grab->Down ? vntest::ViewEvent::Grab : vntest::ViewEvent::Ungrab;
    record.Finger = grab->Finger;
    record.StrikeCount = grab->StrikeCount;
    record.GlobalCurrentPos = grab->GlobalCurrentPos;
    record.Target = vntest::IdOf(grab->Target);
    record.AutoDeflected = grab->AutoDeflected;
  }
  // An event of any other class is still recorded, as Other with only the view and time. It is
  // recorded before the hook runs, so the hook can already take it.
  vntest::gEvents.push_back(record);
  if (vntest::gOnViewEvent) vntest::gOnViewEvent(_this, aEvent);
  // Grab events are for every touch target: none stops the broadcast.
  return record.What == vntest::ViewEvent::Grab || record.What == vntest::ViewEvent::Ungrab
             ? nullptr
             : VnObj(_this);
}
