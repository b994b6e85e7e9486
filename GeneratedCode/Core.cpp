/*
 * Unit Core of the class library: views, groups, the root, the event
 * classes, timers, time, property observers and resource objects.
 */
#include "Core.h"

/*------------------------------------------------------------------------------
 * Timers, time, property observers and resource objects
 *----------------------------------------------------------------------------*/

/* The runtime timer's procedure: the timer's slot 3. */
static void TimerProc(void* aTimer) { CoreTimer__Trigger(static_cast<CoreTimer*>(aTimer)); }

static VnTimer* RuntimeTimerOf(CoreTimer* _this) {
  return reinterpret_cast<VnTimer*>(_this->TimerHandle);
}

/* Stops the runtime timer, when there is one. */
static void StopRuntimeTimer(CoreTimer* _this) {
  VnTimer* timer = RuntimeTimerOf(_this);
  if (!timer) return;
  VnResetTimer(timer);
  VnStartTimer(timer, 0, 0);
}

void CoreTimer__Init(CoreTimer* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Period = 1000;
}

void CoreTimer__ReInit(CoreTimer* _this) { VnReInitSuper(_this); }

void CoreTimer__Done(CoreTimer* _this) {
  VnDoneObjectClass(_this);
  /* Whoever destroyed the runtime timer before cleared the handle. */
  if (VnTimer* timer = RuntimeTimerOf(_this)) {
    _this->TimerHandle = 0;
    VnDestroyTimer(timer);
  }
  VnDoneSuper(_this);
}

void CoreTimer_restart(CoreTimer* _this, int32_t aBegin, int32_t aPeriod) {
  VnTimer* timer = RuntimeTimerOf(_this);
  if (!timer) {
    if (aBegin <= 0 && aPeriod <= 0) return;
    timer = VnCreateTimer(TimerProc, _this);
    if (!timer) return;
    _this->TimerHandle = reinterpret_cast<VnHandle>(timer);
  }
  VnResetTimer(timer);
  VnStartTimer(timer, aBegin > 0 ? aBegin : 0, aPeriod > 0 ? aPeriod : 0);
}

void CoreTimer_OnSetEnabled(CoreTimer* _this, VnBool aValue) {
  const VnBool enabled = aValue ? 1 : 0;
  if (_this->Enabled == enabled) return;
  _this->Enabled = enabled;
  if (enabled)
    CoreTimer_restart(_this, _this->Begin, _this->Period);
  else
    StopRuntimeTimer(_this);
  _this->Time = VnGetTicks();
}

void CoreTimer_OnSetPeriod(CoreTimer* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (aValue == _this->Period) return;
  _this->Period = aValue;
  if (_this->Enabled) CoreTimer_restart(_this, _this->Begin, _this->Period);
}

void CoreTimer_OnSetBegin(CoreTimer* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (aValue == _this->Begin) return;
  _this->Begin = aValue;
  if (_this->Enabled) CoreTimer_restart(_this, _this->Begin, _this->Period);
}

void CoreTimer_Trigger(CoreTimer* _this) {
  _this->Time = VnGetTicks();
  if (_this->Period == 0 && _this->Enabled) {
    _this->Enabled = 0;
    StopRuntimeTimer(_this);
    _this->Time = VnGetTicks();
  }
  VnSignal(_this->OnTrigger, VnObj(_this));
}

void CoreTimer__Trigger(CoreTimer* _this) { VnSlots<CoreTimer>(_this).Trigger(_this); }

uint32_t CoreTimer_GetCurrentTime(CoreTimer* _this) {
  (void)_this;
  return VnGetTicks();
}

VN_DEFINE_CLASS(CoreTimer, "Core::Timer", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(OnTrigger),
                VN_REFS(), VN_STRINGS());

void CoreTime__Init(CoreTime* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void CoreTime__ReInit(CoreTime* _this) { VnReInitSuper(_this); }

void CoreTime__Done(CoreTime* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

static int32_t LimitInt32(int64_t aValue, int32_t aMin, int32_t aMax) {
  return aValue < aMin ? aMin : aValue > aMax ? aMax : (int32_t)aValue;
}

void CoreTime_OnSetTime(CoreTime* _this, int64_t aSeconds) {
  /* Seconds since 0000-03-01 (719,468 days before 1970-01-01), so that a
     leap day ends each year; the sum wraps as on the board. */
  int64_t t = (int64_t)((uint64_t)aSeconds + 62162035200ull);
  if (t < 0) t = 0;
  const int64_t days = VnDivInt64(t, 86400);
  const int64_t era = VnDivInt64(days, 146097);
  const int64_t doe = days - era * 146097;
  const int64_t yoe = VnDivInt64(doe - VnDivInt64(doe, 1460) + VnDivInt64(doe, 36524) -
                                     VnDivInt64(doe, 146096),
                                 365);
  const int64_t doy = doe - (365 * yoe + VnDivInt64(yoe, 4) - VnDivInt64(yoe, 100));
  const int64_t mp = VnDivInt64(5 * doy + 2, 153);
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  _this->Day = LimitInt32(doy - VnDivInt64(153 * mp + 2, 5) + 1, 1, 31);
  _this->Month = LimitInt32(month, 1, 12);
  _this->Year = (int32_t)(yoe + era * 400 + (month <= 2 ? 1 : 0));
  _this->Hour = (int32_t)VnModInt64(VnDivInt64(t, 3600), 24);
  _this->Minute = (int32_t)VnModInt64(VnDivInt64(t, 60), 60);
  _this->Second = (int32_t)VnModInt64(t, 60);
}

CoreTime* CoreTime_OnGetCurrentTime(CoreTime* _this) {
  (void)_this;
  CoreTime* time = VnNew<CoreTime>();
  CoreTime_OnSetTime(time, (int64_t)VnGetTime());
  return time;
}

VN_DEFINE_CLASS(CoreTime, "Core::Time", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

void CorePropertyObserver__Init(CorePropertyObserver* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void CorePropertyObserver__ReInit(CorePropertyObserver* _this) { VnReInitSuper(_this); }

void CorePropertyObserver__Done(CorePropertyObserver* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void CorePropertyObserver_OnSetOutlet(CorePropertyObserver* _this, VnRef aValue) {
  if (!VnCompRef(aValue, _this->Outlet)) return;
  const VnSlot slot = VN_SLOT(_this, CorePropertyObserver_onEvent);
  if (_this->Outlet.Object) VnDetachRefObserver(slot, _this->Outlet, 0);
  _this->Outlet = aValue;
  if (aValue.Object) VnAttachRefObserver(slot, aValue, 0);
}

void CorePropertyObserver_onEvent(CorePropertyObserver* _this, XObject* aSender) {
  (void)aSender;
  VnSignal(_this->OnEvent, VnObj(_this));
}

VN_DEFINE_CLASS(CorePropertyObserver, "Core::PropertyObserver", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(OnEvent), VN_REFS(Outlet), VN_STRINGS());

void CoreResource__Init(CoreResource* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  const void* resource = reinterpret_cast<const void*>(aArg);
  if (resource) {
    VnRegisterResource(VnObj(_this), resource);
    _this->Resource = resource;
  }
}

void CoreResource__ReInit(CoreResource* _this) { VnReInitSuper(_this); }

void CoreResource__Done(CoreResource* _this) {
  VnDoneObjectClass(_this);
  if (_this->Resource) {
    VnDeregisterResource(VnObj(_this));
    _this->Resource = nullptr;
  }
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(CoreResource, "Core::Resource", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

/* (end of timers, time, property observers and resource objects) */

/*------------------------------------------------------------------------------
 * Views and layout contexts
 *----------------------------------------------------------------------------*/

/* (end of views and layout contexts) */

/*------------------------------------------------------------------------------
 * Groups
 *----------------------------------------------------------------------------*/

/* (end of groups) */

/*------------------------------------------------------------------------------
 * Events and hits
 *----------------------------------------------------------------------------*/

void CoreEvent__Init(CoreEvent* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Time = VnGetTicks();
  _this->IsTimeExact = 0;
}
void CoreEvent__ReInit(CoreEvent* _this) { VnReInitSuper(_this); }
void CoreEvent__Done(CoreEvent* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreEvent, "Core::Event", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

void CoreKeyEvent__Init(CoreKeyEvent* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CoreKeyEvent__ReInit(CoreKeyEvent* _this) { VnReInitSuper(_this); }
void CoreKeyEvent__Done(CoreKeyEvent* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreKeyEvent, "Core::KeyEvent", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

void CoreCursorEvent__Init(CoreCursorEvent* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CoreCursorEvent__ReInit(CoreCursorEvent* _this) { VnReInitSuper(_this); }
void CoreCursorEvent__Done(CoreCursorEvent* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreCursorEvent, "Core::CursorEvent", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

void CoreDragEvent__Init(CoreDragEvent* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CoreDragEvent__ReInit(CoreDragEvent* _this) { VnReInitSuper(_this); }
void CoreDragEvent__Done(CoreDragEvent* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreDragEvent, "Core::DragEvent", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

void CoreCursorGrabEvent__Init(CoreCursorGrabEvent* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CoreCursorGrabEvent__ReInit(CoreCursorGrabEvent* _this) { VnReInitSuper(_this); }
void CoreCursorGrabEvent__Done(CoreCursorGrabEvent* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreCursorGrabEvent, "Core::CursorGrabEvent", VN_EMBEDDED(), VN_OBJECTS(Target),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

void CoreCursorHit__Init(CoreCursorHit* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CoreCursorHit__ReInit(CoreCursorHit* _this) { VnReInitSuper(_this); }
void CoreCursorHit__Done(CoreCursorHit* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreCursorHit, "Core::CursorHit", VN_EMBEDDED(), VN_OBJECTS(View), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

namespace {
bool KeyIsLetter(VnChar aChar) {
  const VnChar upper = (VnChar)(aChar & ~0x20);
  return upper >= u'A' && upper <= u'Z';
}
bool KeyIsDigit(VnChar aChar) { return aChar >= u'0' && aChar <= u'9'; }
}  // namespace

VnBool CoreKeyEvent_IsCode(CoreKeyEvent* _this, int32_t aCode) {
  const VnChar ch = _this->CharCode;
  switch (aCode) {
    case 141: return KeyIsLetter(ch);
    case 142: return KeyIsLetter(ch) || KeyIsDigit(ch);
    case 143: return KeyIsDigit(ch);
    case 144: {
      const VnChar upper = (VnChar)(ch & ~0x20);
      return KeyIsDigit(ch) || (upper >= u'A' && upper <= u'F');
    }
    case 145: return ch != 0;
    case 146: return ch == 0 && _this->Code != 0;
    case 147: return _this->Code >= 4 && _this->Code <= 7;
    case 148: return ch != 0 || _this->Code != 0;
    default: return _this->Code == aCode;
  }
}

/* (end of events and hits) */

/*------------------------------------------------------------------------------
 * Root: invalid areas, screen update and multi-touch
 *----------------------------------------------------------------------------*/

#include "CoreStrings.h"
#include "Graphics.h"
#include "Resources.h"
#include "vngfx.h"

namespace {

/* View-state bits the root works with. */
constexpr VnSet kRootVisible = 0x1;
constexpr VnSet kRootAlphaBlended = 0x2;
constexpr VnSet kRootFocused = 0x20;
constexpr VnSet kRootFocusPath = 0x40;
/* Grab events go to the children that are touch targets and active. */
constexpr VnSet kRootGrabFilter = 0x18;
/* Presses within this time (ms) and area count as one multiple strike. */
constexpr uint32_t kRootStrikeWindow = 250;

/* An index of one of the root's arrays, checked as the generated code
   checks every index: out of bounds is fatal. */
int32_t RootIndex(int32_t aIndex, int32_t aSize, int32_t aLine) {
  if (aIndex < 0 || aIndex >= aSize) {
    VnPrint("[FATAL ERROR in %s:%d] Array index %d out of bounds %d\n", "GeneratedCode/Core.cpp", aLine,
            aIndex, aSize);
    VnPanic();
  }
  return aIndex;
}
#define CORE_ROOT_AT(aArray, aIndex) \
  (aArray)[RootIndex((aIndex), (int32_t)(sizeof(aArray) / sizeof((aArray)[0])), __LINE__)]

CoreView* RootAsView(CoreRoot* _this) { return VnBase<CoreView>(_this); }
CoreGroup* RootAsGroup(CoreRoot* _this) { return VnBase<CoreGroup>(_this); }
VnRect RootBounds(CoreRoot* _this) { return VnBase<CoreRectView>(_this)->Bounds; }
VnPoint RootOrigin(CoreRoot* _this) {
  const VnRect bounds = RootBounds(_this);
  return VnNewPoint(bounds.X1, bounds.Y1);
}
/* The root's own area (0, 0, width, height). */
VnRect RootArea(CoreRoot* _this) { return VnGetRectORect(RootBounds(_this)); }

/* A finger number the per-finger arrays hold. */
bool RootFingerValid(int32_t aFinger) { return aFinger >= 0 && aFinger < CORE_ROOT_FINGERS; }

/* The screen position aPosition in the coordinates of aView's owner: the
   Bounds origin of every owner up to the root (not the root's) subtracted.
   False when the walk ends before the root: the view has left the tree. */
bool RootLocalPosition(CoreRoot* _this, CoreView* aView, VnPoint aPosition, VnPoint* aLocal) {
  *aLocal = aPosition;
  if (aView == RootAsView(_this)) return true;
  CoreGroup* group = aView->Owner;
  while (group != nullptr && group != RootAsGroup(_this)) {
    const VnRect bounds = VnBase<CoreRectView>(group)->Bounds;
    *aLocal = VnMovePointNeg(*aLocal, VnNewPoint(bounds.X1, bounds.Y1));
    group = VnBase<CoreView>(group)->Owner;
  }
  return group != nullptr;
}

/* Events of the root carry the exact time while a time stamp is set. */
void RootStamp(CoreRoot* _this, CoreEvent* aEvent) {
  if (_this->TimeStamp != 0) {
    aEvent->Time = _this->TimeStamp;
    aEvent->IsTimeExact = 1;
  }
}

CoreCursorEvent* RootNewCursorEvent(CoreRoot* _this, int32_t aFinger, VnBool aDown,
                                    VnBool aAutoDeflected, int32_t aStrikeCount,
                                    int32_t aHoldPeriod, VnPoint aHittingPos, VnPoint aCurrentPos,
                                    VnPoint aGlobalHittingPos, VnPoint aGlobalCurrentPos) {
  CoreCursorEvent* event = VnNew<CoreCursorEvent>();
  RootStamp(_this, VnBase<CoreEvent>(event));
  event->Finger = aFinger;
  event->Down = aDown;
  event->AutoDeflected = aAutoDeflected;
  event->StrikeCount = aStrikeCount;
  event->HoldPeriod = aHoldPeriod;
  event->HittingPos = aHittingPos;
  event->CurrentPos = aCurrentPos;
  event->GlobalHittingPos = aGlobalHittingPos;
  event->GlobalCurrentPos = aGlobalCurrentPos;
  return event;
}

/* Broadcasts the grab (aDown) or loss of a finger by aTarget to the touch
   targets of the tree. */
void RootBroadcastGrab(CoreRoot* _this, CoreView* aTarget, VnBool aDown, VnBool aAutoDeflected,
                       VnPoint aGlobalCurrentPos, int32_t aStrikeCount, int32_t aFinger) {
  CoreCursorGrabEvent* event = VnNew<CoreCursorGrabEvent>();
  RootStamp(_this, VnBase<CoreEvent>(event));
  event->Target = aTarget;
  event->Down = aDown;
  event->AutoDeflected = aAutoDeflected;
  event->GlobalCurrentPos = aGlobalCurrentPos;
  event->StrikeCount = aStrikeCount;
  event->Finger = aFinger;
  VnSlots<CoreGroup>(RootAsGroup(_this))
      .BroadcastEvent(RootAsGroup(_this), VnBase<CoreEvent>(event), kRootGrabFilter);
}

void RootSendEvent(CoreView* aTarget, CoreEvent* aEvent) {
  VnSlots<CoreView>(aTarget).HandleEvent(aTarget, aEvent);
}

/* The release of aFinger by aTarget, whose grab has already been cleared:
   the release cursor event at aLocal (in the target's owner) and aGlobal,
   then the release grab event. */
void RootRelease(CoreRoot* _this, CoreView* aTarget, int32_t aFinger, VnPoint aLocal,
                 VnPoint aGlobal, VnBool aAutoDeflected) {
  const int32_t strikes = CORE_ROOT_AT(_this->StrikeCounts, aFinger) + 1;
  const VnPoint offset = CORE_ROOT_AT(_this->HitOffsets, aFinger);
  RootSendEvent(aTarget, VnBase<CoreEvent>(RootNewCursorEvent(
                             _this, aFinger, 0, aAutoDeflected, strikes,
                             CORE_ROOT_AT(_this->HoldPeriods, aFinger),
                             VnMovePointPos(CORE_ROOT_AT(_this->HitPositions, aFinger), offset),
                             VnMovePointPos(aLocal, offset),
                             CORE_ROOT_AT(_this->PressPositions, aFinger), aGlobal)));
  RootBroadcastGrab(_this, aTarget, 0, aAutoDeflected, aGlobal, strikes, aFinger);
}

/* The movement step of a finger (also run before its press and release):
   a drag event, or the release when the target has left the tree. */
VnBool RootDriveMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition) {
  if (!RootFingerValid(aFinger)) return 0;
  const VnPoint delta = VnMovePointNeg(aPosition, CORE_ROOT_AT(_this->Positions, aFinger));
  CORE_ROOT_AT(_this->Positions, aFinger) = aPosition;
  CoreView* target = CORE_ROOT_AT(_this->CursorTargets, aFinger);
  if (target == nullptr || VnIsPointNull(delta)) return 0;

  VnPoint local;
  if (!RootLocalPosition(_this, target, aPosition, &local)) {
    _this->CurrentFinger = aFinger;
    CORE_ROOT_AT(_this->CursorTargets, aFinger) = nullptr;
    RootRelease(_this, target, aFinger, CORE_ROOT_AT(_this->LocalPositions, aFinger), aPosition, 0);
    return 1;
  }

  CORE_ROOT_AT(_this->LocalPositions, aFinger) = local;
  _this->CurrentFinger = aFinger;
  const VnPoint offset = CORE_ROOT_AT(_this->HitOffsets, aFinger);
  CoreDragEvent* event = VnNew<CoreDragEvent>();
  RootStamp(_this, VnBase<CoreEvent>(event));
  event->Finger = aFinger;
  event->Offset = delta;
  event->StrikeCount = CORE_ROOT_AT(_this->StrikeCounts, aFinger) + 1;
  event->HoldPeriod = CORE_ROOT_AT(_this->HoldPeriods, aFinger);
  event->CurrentPos = VnMovePointPos(local, offset);
  event->HittingPos = VnMovePointPos(CORE_ROOT_AT(_this->HitPositions, aFinger), offset);
  event->GlobalHittingPos = CORE_ROOT_AT(_this->PressPositions, aFinger);
  event->GlobalCurrentPos = aPosition;
  RootSendEvent(target, VnBase<CoreEvent>(event));
  return 1;
}

/* The 17 x 17 area around a finger's position that presses and hit tests
   use. */
VnRect RootTouchArea(VnPoint aPosition) {
  return VnNewRect(aPosition.X - 8, aPosition.Y - 8, aPosition.X + 9, aPosition.Y + 9);
}

/* The root's hit test (slot 8). */
CoreCursorHit* RootHitTest(CoreRoot* _this, VnRect aArea, int32_t aFinger, int32_t aStrikeCount,
                           CoreView* aDedicated, CoreView* aStartView, VnSet aReason) {
  return VnSlots<CoreView>(RootAsView(_this))
      .CursorHitTest(RootAsView(_this), aArea, aFinger, aStrikeCount, aDedicated, aStartView,
                     aReason);
}

/* Invalidates an area of the root (its own coordinates, slot 21). */
void RootInvalidate(CoreRoot* _this, VnRect aArea) {
  VnSlots<CoreGroup>(RootAsGroup(_this)).InvalidateArea(RootAsGroup(_this), aArea);
}

/* The cost of merging region slots i and j: the union's area per 256
   pixels of the two areas (64-bit: a large root overflows 32 bits). */
int64_t RootMergeCost(CoreRoot* _this, int32_t i, int32_t j) {
  const int64_t united = VnGetRectArea(
      VnUnionRect(CORE_ROOT_AT(_this->Regions, i), CORE_ROOT_AT(_this->Regions, j)));
  const int64_t sum = (int64_t)CORE_ROOT_AT(_this->RegionAreas, i) + CORE_ROOT_AT(_this->RegionAreas, j);
  return VnDivInt64(united * 256, sum);
}

/* Slot i becomes the union of slots i and j. */
void RootUniteRegions(CoreRoot* _this, int32_t i, int32_t j) {
  const VnRect united =
      VnUnionRect(CORE_ROOT_AT(_this->Regions, i), CORE_ROOT_AT(_this->Regions, j));
  CORE_ROOT_AT(_this->Regions, i) = united;
  CORE_ROOT_AT(_this->RegionAreas, i) = VnGetRectArea(united);
}

/* Copies the pending regions (at most three) into aCopy; their number. */
int32_t RootCopyRegions(CoreRoot* _this, VnRect aCopy[3]) {
  int32_t count = _this->RegionCount < 3 ? _this->RegionCount : 3;
  for (int32_t i = 0; i < count; i++) aCopy[i] = CORE_ROOT_AT(_this->Regions, i);
  return count;
}

}  // namespace

void CoreRoot__Init(CoreRoot* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->CursorHoldTimer, _this);
  CoreTimer_OnSetPeriod(&_this->CursorHoldTimer, 10);
  _this->CursorHoldTimer.OnTrigger = VN_SLOT(_this, CoreRoot_cursorHoldTimerProc);
  VnBase<CoreView>(_this)->ViewState = 0x10007F;
  _this->FocusPathRoot = 1;
  if (aLink == nullptr) VnSetAppRootObject(VnObj(_this));
}

void CoreRoot__ReInit(CoreRoot* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->CursorHoldTimer);
}

void CoreRoot__Done(CoreRoot* _this) {
  VnDoneObjectClass(_this);
  // The hold timer's runtime timer goes first; the timer's own destructor
  // then finds its handle null and destroys nothing twice.
  if (_this->CursorHoldTimer.TimerHandle != 0) {
    VnDestroyTimer(reinterpret_cast<VnTimer*>(_this->CursorHoldTimer.TimerHandle));
    _this->CursorHoldTimer.TimerHandle = 0;
  }
  VnDoneMember(&_this->CursorHoldTimer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(CoreRoot, "Core::Root", VN_EMBEDDED(CursorHoldTimer),
                VN_OBJECTS(Reserved1, CursorTargets, Reserved2), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

/* Virtual operations */

CoreRoot* CoreRoot_GetRoot(CoreView* aThis) { return VnDown<CoreRoot>(aThis); }

void CoreRoot_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                   int32_t aOpacity, VnBool aBlend) {
  CoreRoot* _this = VnDown<CoreRoot>(aThis);
  if (!VnFullScreenUpdate) {
    // Clears the root's area, in canvas coordinates, within the clip (in the
    // full update at (0, 0) this is the clip itself).
    const VnColor clear = {0, 0, 0, 0};
    GraphicsCanvas_FillRectangle(aCanvas, aClip, VnMoveRectPos(RootBounds(_this), aOffset),
                                 clear, clear, clear, clear, 0);
  }
  VnSuperSlots<CoreRoot>().Draw(aThis, aCanvas, aClip, aOffset, aOpacity, aBlend);
}

void CoreRoot_ChangeViewState(CoreView* aThis, VnSet aSetState, VnSet aClearState) {
  CoreRoot* _this = VnDown<CoreRoot>(aThis);
  VnSuperSlots<CoreRoot>().ChangeViewState(aThis, aSetState, aClearState);
  if (aThis->Owner == nullptr && ((aSetState | aClearState) & (kRootVisible | kRootAlphaBlended)))
    RootInvalidate(_this, RootArea(_this));
}

void CoreRoot_OnSetFocus(CoreGroup* aThis, CoreView* aValue) {
  VnSuperSlots<CoreRoot>().OnSetFocus(aThis, aValue);
}

void CoreRoot_OnSetOpacity(CoreGroup* aThis, int32_t aValue) {
  CoreRoot* _this = VnDown<CoreRoot>(aThis);
  const int32_t old = aThis->Opacity;
  VnSuperSlots<CoreRoot>().OnSetOpacity(aThis, aValue);
  CoreView* view = RootAsView(_this);
  if (aThis->Opacity != old && view->Owner == nullptr && (view->ViewState & kRootVisible))
    RootInvalidate(_this, RootArea(_this));
}

XObject* CoreRoot_DispatchEvent(CoreGroup* aThis, CoreEvent* aEvent) {
  CoreRoot* _this = VnDown<CoreRoot>(aThis);
  if (aEvent != nullptr) RootStamp(_this, aEvent);
  XObject* result = VnSuperSlots<CoreRoot>().DispatchEvent(aThis, aEvent);
  _this->TimeStamp = 0;
  return result;
}

XObject* CoreRoot_BroadcastEvent(CoreGroup* aThis, CoreEvent* aEvent, VnSet aFilter) {
  CoreRoot* _this = VnDown<CoreRoot>(aThis);
  if (aEvent != nullptr) RootStamp(_this, aEvent);
  XObject* result = VnSuperSlots<CoreRoot>().BroadcastEvent(aThis, aEvent, aFilter);
  _this->TimeStamp = 0;
  return result;
}

void CoreRoot_InvalidateArea(CoreGroup* aThis, VnRect aArea) {
  CoreRoot* _this = VnDown<CoreRoot>(aThis);
  if (_this->UpdateDepth > 0) VnThrow(VnLoadString(&CoreRecursiveInvalidate));
  if (VnFullScreenUpdate) aArea = RootArea(_this);
  if (RootAsView(_this)->Owner != nullptr) {
    VnSuperSlots<CoreRoot>().InvalidateArea(aThis, aArea);
    return;
  }
  aArea = VnIntersectRect(VnMoveRectPos(aArea, RootOrigin(_this)), RootBounds(_this));
  if (VnIsRectEmpty(aArea)) return;

  // Joins the first region it overlaps.
  for (int32_t i = 0; i < _this->RegionCount; i++)
    if (!VnIsRectEmpty(VnIntersectRect(CORE_ROOT_AT(_this->Regions, i), aArea))) {
      const VnRect united = VnUnionRect(CORE_ROOT_AT(_this->Regions, i), aArea);
      CORE_ROOT_AT(_this->Regions, i) = united;
      CORE_ROOT_AT(_this->RegionAreas, i) = VnGetRectArea(united);
      return;
    }

  if (_this->RegionCount < 3) {
    CORE_ROOT_AT(_this->Regions, _this->RegionCount) = aArea;
    CORE_ROOT_AT(_this->RegionAreas, _this->RegionCount) = VnGetRectArea(aArea);
    _this->RegionCount++;
    return;
  }

  // A fourth region: the cheapest pair of the four is merged (the first
  // met wins a tie) and the scratch slot moves into the freed one.
  CORE_ROOT_AT(_this->Regions, 3) = aArea;
  CORE_ROOT_AT(_this->RegionAreas, 3) = VnGetRectArea(aArea);
  int32_t bestI = 0, bestJ = 1;
  int64_t bestCost = INT64_MAX;
  for (int32_t i = 0; i < 3; i++)
    for (int32_t j = i + 1; j < 4; j++) {
      const int64_t cost = RootMergeCost(_this, i, j);
      if (cost < bestCost) {
        bestCost = cost;
        bestI = i;
        bestJ = j;
      }
    }
  RootUniteRegions(_this, bestI, bestJ);
  if (bestJ != 3) {
    CORE_ROOT_AT(_this->Regions, bestJ) = CORE_ROOT_AT(_this->Regions, 3);
    CORE_ROOT_AT(_this->RegionAreas, bestJ) = CORE_ROOT_AT(_this->RegionAreas, 3);
  }
}

/* Main-loop entries */

CoreRoot* CoreRoot_Initialize(CoreRoot* _this, VnPoint aSize) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, aSize.X, aSize.Y));
  CoreView* view = RootAsView(_this);
  view->ViewState |= kRootFocused;
  if (_this->FocusPathRoot) view->ViewState |= kRootFocusPath;
  RootInvalidate(_this, RootArea(_this));
  return _this;
}
CoreRoot* CoreRoot__Initialize(CoreRoot* _this, VnPoint aSize) {
  return CoreRoot_Initialize(_this, aSize);
}

VnBool CoreRoot__DoesNeedUpdate(CoreRoot* _this) { return _this->RegionCount > 0; }

int32_t CoreRoot_BeginUpdate(CoreRoot* _this) {
  if (_this->RegionCount == 0) return 0;
  const VnPoint origin = RootOrigin(_this);
  VnRect pending[3];

  // Each region grows by what the views need to redraw in it.
  if (VnCompRect(CORE_ROOT_AT(_this->Regions, 0), RootBounds(_this)) != 0) {
    const int32_t count = RootCopyRegions(_this, pending);
    for (int32_t i = 0; i < count; i++) {
      const VnRect adjusted = VnSlots<CoreView>(RootAsView(_this))
                                  .AdjustDrawingArea(RootAsView(_this), pending[i]);
      if (VnCompRect(adjusted, pending[i]) != 0)
        RootInvalidate(_this, VnMoveRectNeg(adjusted, origin));
    }
  }

  // The frame buffers alternate without keeping their content: what the
  // previous update drew is drawn again, so that each buffer receives every
  // change.
  if (!VnPreserveFramebufferContent && !VnFullScreenUpdate) {
    const int32_t count = RootCopyRegions(_this, pending);
    for (int32_t i = 0; i < _this->LastRegionCount; i++)
      RootInvalidate(_this, VnMoveRectNeg(CORE_ROOT_AT(_this->LastRegions, i), origin));
    for (int32_t i = 0; i < count; i++) CORE_ROOT_AT(_this->LastRegions, i) = pending[i];
    _this->LastRegionCount = count;
  }

  // Regions that cost less drawn together are merged.
  for (int32_t i = 0; i < _this->RegionCount; i++)
    for (int32_t j = i + 1; j < _this->RegionCount; j++) {
      if (CORE_ROOT_AT(_this->RegionAreas, i) == 0 || CORE_ROOT_AT(_this->RegionAreas, j) == 0)
        continue;
      const VnRect united =
          VnUnionRect(CORE_ROOT_AT(_this->Regions, i), CORE_ROOT_AT(_this->Regions, j));
      if (VnGetRectArea(united) - CORE_ROOT_AT(_this->RegionAreas, i) <
          CORE_ROOT_AT(_this->RegionAreas, j)) {
        RootUniteRegions(_this, i, j);
        CORE_ROOT_AT(_this->RegionAreas, j) = 0;
      }
    }

  int32_t merged = 0;
  for (int32_t i = 0; i < _this->RegionCount; i++)
    if (CORE_ROOT_AT(_this->RegionAreas, i) == 0) merged++;
  _this->RegionCount -= merged;
  return _this->RegionCount;
}
int32_t CoreRoot__BeginUpdate(CoreRoot* _this) { return CoreRoot_BeginUpdate(_this); }

namespace {
/* The slot of the aIndex-th region in use, or -1. */
int32_t RootRegionSlot(CoreRoot* _this, int32_t aIndex) {
  int32_t found = 0;
  for (int32_t slot = 0; slot < 4 && found < _this->RegionCount; slot++) {
    if (CORE_ROOT_AT(_this->RegionAreas, slot) == 0) continue;
    if (found == aIndex) return slot;
    found++;
  }
  return -1;
}
}  // namespace

VnRect CoreRoot_GetUpdateRegion(CoreRoot* _this, int32_t aIndex) {
  if (aIndex < 0 || aIndex >= _this->RegionCount) return VnNewRect(0, 0, 0, 0);
  const int32_t slot = RootRegionSlot(_this, aIndex);
  return slot < 0 ? VnNewRect(0, 0, 0, 0) : CORE_ROOT_AT(_this->Regions, slot);
}
VnRect CoreRoot__GetUpdateRegion(CoreRoot* _this, int32_t aIndex) {
  return CoreRoot_GetUpdateRegion(_this, aIndex);
}

VnRect CoreRoot_UpdateCanvas(CoreRoot* _this, GraphicsCanvas* aCanvas, VnPoint aDelta) {
  const VnRect canvasArea =
      VnNewRect2Point(aDelta, VnMovePointPos(aDelta, VnBase<ResourcesBitmap>(aCanvas)->FrameSize));
  VnRect drawn = VnNewRect(0, 0, 0, 0);
  _this->UpdateDepth++;
  aCanvas->DrawingRoot = VnObj(_this);
  const VnPoint offset = VnNegPoint(aDelta);
  for (int32_t index = 0; index < _this->RegionCount; index++) {
    const int32_t slot = RootRegionSlot(_this, index);
    if (slot < 0) break;
    const VnRect region = CORE_ROOT_AT(_this->Regions, slot);
    VnSlots<CoreView>(RootAsView(_this))
        .Draw(RootAsView(_this), aCanvas, VnMoveRectNeg(region, aDelta), offset, 255, 1);
    drawn = VnUnionRect(drawn, VnIntersectRect(region, canvasArea));
  }
  aCanvas->DrawingRoot = nullptr;
  _this->UpdateDepth--;
  if (!VnIsRectEmpty(drawn)) drawn = VnMoveRectNeg(drawn, aDelta);
  return drawn;
}
VnRect CoreRoot__UpdateCanvas(CoreRoot* _this, GraphicsCanvas* aCanvas, VnPoint aDelta) {
  return CoreRoot_UpdateCanvas(_this, aCanvas, aDelta);
}

void CoreRoot__EndUpdate(CoreRoot* _this) {
  if (_this->RegionCount > 0) {
    _this->FrameCount++;
    _this->RegionCount = 0;
  }
}

VnRect CoreRoot__UpdateGE20(CoreRoot* _this, GraphicsCanvas* aCanvas) {
  if (CoreRoot__BeginUpdate(_this) == 0) return VnNewRect(0, 0, 0, 0);
  const VnRect drawn = CoreRoot__UpdateCanvas(_this, aCanvas, VnNewPoint(0, 0));
  CoreRoot__EndUpdate(_this);
  return drawn;
}

int32_t CoreRoot_GetFPS(CoreRoot* _this) {
  const uint32_t now = VnGetTicks();
  if (_this->FpsTime == 0 || _this->FpsTime >= now) {
    _this->FpsTime = now;
    _this->FrameCount = 0;
    return 0;
  }
  // 64-bit: the frame count times 1000 leaves 32 bits after about 2.1
  // million frames.
  const int64_t fps = VnDivInt64((int64_t)_this->FrameCount * 1000, (int64_t)(now - _this->FpsTime));
  _this->FpsTime = now;
  _this->FrameCount = 0;
  return fps > INT32_MAX ? INT32_MAX : (int32_t)fps;
}

/* Multi-touch */

VnBool CoreRoot_DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger,
                                       VnPoint aPosition) {
  // Finger numbers outside 0 to 9 would index outside the per-finger arrays.
  if (!RootFingerValid(aFinger)) {
    _this->TimeStamp = 0;
    return 0;
  }
  const uint32_t stamp = _this->TimeStamp;
  RootDriveMovement(_this, aFinger, aPosition);
  const VnPoint position = CORE_ROOT_AT(_this->Positions, aFinger);
  const uint32_t now = stamp != 0 ? stamp : VnGetTicks();
  VnBool result = 0;

  if (aDown) {
    CORE_ROOT_AT(_this->PressPositions, aFinger) = position;
    if (CORE_ROOT_AT(_this->CursorTargets, aFinger) != nullptr) {
      _this->TimeStamp = 0;
      return 0;
    }
    // A press near the last one and soon after it counts as a multiple strike.
    if (VnIsPointInRect(CORE_ROOT_AT(_this->HitAreas, aFinger), position) &&
        now - CORE_ROOT_AT(_this->PressTimes, aFinger) <= kRootStrikeWindow)
      CORE_ROOT_AT(_this->StrikeCounts, aFinger)++;
    else
      CORE_ROOT_AT(_this->StrikeCounts, aFinger) = 0;
    CORE_ROOT_AT(_this->HitAreas, aFinger) = RootTouchArea(position);
    CORE_ROOT_AT(_this->PressTimes, aFinger) = now;
    const int32_t strikes = CORE_ROOT_AT(_this->StrikeCounts, aFinger) + 1;

    CoreCursorHit* hit = RootHitTest(_this, CORE_ROOT_AT(_this->HitAreas, aFinger), aFinger,
                                     strikes, nullptr, nullptr, 0);
    if (hit == nullptr || hit->View == nullptr) {
      CORE_ROOT_AT(_this->CursorTargets, aFinger) = nullptr;
      CORE_ROOT_AT(_this->HitOffsets, aFinger) = VnNewPoint(0, 0);
      _this->TimeStamp = 0;
      return 0;
    }
    CoreView* target = hit->View;
    const VnPoint offset = hit->Offset;
    RootBroadcastGrab(_this, target, 1, 0, position, strikes, aFinger);

    VnPoint local;
    RootLocalPosition(_this, target, position, &local);
    CORE_ROOT_AT(_this->CursorTargets, aFinger) = target;
    CORE_ROOT_AT(_this->HitOffsets, aFinger) = offset;
    CORE_ROOT_AT(_this->HitPositions, aFinger) = local;
    CORE_ROOT_AT(_this->LocalPositions, aFinger) = local;
    CORE_ROOT_AT(_this->HoldPeriods, aFinger) = 0;
    if (!_this->CursorHoldTimer.Enabled) CoreTimer_OnSetEnabled(&_this->CursorHoldTimer, 1);
    _this->CurrentFinger = aFinger;
    const VnPoint at = VnMovePointPos(local, offset);
    RootSendEvent(target, VnBase<CoreEvent>(RootNewCursorEvent(
                              _this, aFinger, 1, 0, strikes, 0, at, at, position, position)));
    result = 1;
  } else {
    CoreView* target = CORE_ROOT_AT(_this->CursorTargets, aFinger);
    if (target != nullptr) {
      VnPoint local;
      if (!RootLocalPosition(_this, target, position, &local))
        local = CORE_ROOT_AT(_this->LocalPositions, aFinger);
      _this->CurrentFinger = aFinger;
      CORE_ROOT_AT(_this->CursorTargets, aFinger) = nullptr;
      RootRelease(_this, target, aFinger, local, position, 0);
      result = 1;
    }
  }
  _this->TimeStamp = 0;
  return result;
}
VnBool CoreRoot__DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger,
                                        VnPoint aPosition) {
  return CoreRoot_DriveMultiTouchHitting(_this, aDown, aFinger, aPosition);
}

VnBool CoreRoot_DriveMultiTouchMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition) {
  const VnBool result = RootDriveMovement(_this, aFinger, aPosition);
  _this->TimeStamp = 0;
  return result;
}
VnBool CoreRoot__DriveMultiTouchMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition) {
  return CoreRoot_DriveMultiTouchMovement(_this, aFinger, aPosition);
}

void CoreRoot_cursorHoldTimerProc(CoreRoot* _this, XObject* aSender) {
  (void)aSender;
  bool held = false;
  for (int32_t finger = 0; finger < CORE_ROOT_FINGERS; finger++) {
    CoreView* target = CORE_ROOT_AT(_this->CursorTargets, finger);
    if (target == nullptr) continue;
    const VnPoint position = CORE_ROOT_AT(_this->Positions, finger);
    VnPoint local;
    if (!RootLocalPosition(_this, target, position, &local)) {
      // The target has left the tree: it gets its release now.
      _this->CurrentFinger = finger;
      CORE_ROOT_AT(_this->CursorTargets, finger) = nullptr;
      RootRelease(_this, target, finger, CORE_ROOT_AT(_this->LocalPositions, finger), position, 0);
      continue;
    }
    held = true;
    const int32_t period =
        (int32_t)(_this->CursorHoldTimer.Time - CORE_ROOT_AT(_this->PressTimes, finger));
    CORE_ROOT_AT(_this->HoldPeriods, finger) = period > 10 ? period : 10;
    _this->CurrentFinger = finger;
    const VnPoint offset = CORE_ROOT_AT(_this->HitOffsets, finger);
    RootSendEvent(target, VnBase<CoreEvent>(RootNewCursorEvent(
                              _this, finger, 1, 0, CORE_ROOT_AT(_this->StrikeCounts, finger) + 1,
                              CORE_ROOT_AT(_this->HoldPeriods, finger),
                              VnMovePointPos(CORE_ROOT_AT(_this->HitPositions, finger), offset),
                              VnMovePointPos(local, offset),
                              CORE_ROOT_AT(_this->PressPositions, finger), position)));
  }
  if (!held) CoreTimer_OnSetEnabled(&_this->CursorHoldTimer, 0);
  _this->TimeStamp = 0;
}

void CoreRoot_DeflectCursor(CoreRoot* _this, CoreView* aView, VnPoint aOffset) {
  const int32_t finger = _this->CurrentFinger;
  if (!RootFingerValid(finger)) return;
  CoreView* target = CORE_ROOT_AT(_this->CursorTargets, finger);
  if (target == nullptr || target == aView) return;

  const VnPoint position = CORE_ROOT_AT(_this->Positions, finger);
  CORE_ROOT_AT(_this->CursorTargets, finger) = nullptr;
  RootRelease(_this, target, finger, CORE_ROOT_AT(_this->LocalPositions, finger), position, 1);

  VnPoint local;
  if (aView == nullptr || !RootLocalPosition(_this, aView, position, &local)) {
    _this->TimeStamp = 0;
    return;
  }
  RootBroadcastGrab(_this, aView, 1, 1, position, CORE_ROOT_AT(_this->StrikeCounts, finger) + 1,
                    finger);
  CORE_ROOT_AT(_this->CursorTargets, finger) = aView;
  CORE_ROOT_AT(_this->HitOffsets, finger) = aOffset;
  CORE_ROOT_AT(_this->HitPositions, finger) = local;
  CORE_ROOT_AT(_this->LocalPositions, finger) = local;
  CORE_ROOT_AT(_this->StrikeCounts, finger) = 0;
  CORE_ROOT_AT(_this->HoldPeriods, finger) = 0;
  CORE_ROOT_AT(_this->PressTimes, finger) = VnGetTicks();
  CORE_ROOT_AT(_this->PressPositions, finger) = position;
  const VnPoint at = VnMovePointPos(local, aOffset);
  RootSendEvent(aView, VnBase<CoreEvent>(RootNewCursorEvent(_this, finger, 1, 1, 1, 0, at, at,
                                                           position, position)));
  _this->TimeStamp = 0;
}

void CoreRoot_RetargetCursorWithReason(CoreRoot* _this, CoreView* aDedicated, CoreView* aFallback,
                                       CoreView* aStartView, VnSet aReason) {
  const int32_t finger = _this->CurrentFinger;
  if (!RootFingerValid(finger)) return;
  CoreView* target = CORE_ROOT_AT(_this->CursorTargets, finger);
  if (target == nullptr) return;
  if (aDedicated == RootAsView(_this)) aDedicated = nullptr;
  CoreCursorHit* hit = RootHitTest(_this, RootTouchArea(CORE_ROOT_AT(_this->Positions, finger)),
                                   finger, 1, aDedicated, aStartView, aReason);
  if (hit != nullptr && hit->View != nullptr) {
    if (hit->View != target) CoreRoot_DeflectCursor(_this, hit->View, hit->Offset);
  } else if (aFallback != target) {
    CoreRoot_DeflectCursor(_this, aFallback, VnNewPoint(0, 0));
  }
  _this->TimeStamp = 0;
}

void CoreRoot_RetargetCursor(CoreRoot* _this, CoreView* aDedicated, CoreView* aFallback,
                             CoreView* aStartView) {
  CoreRoot_RetargetCursorWithReason(_this, aDedicated, aFallback, aStartView, 0);
}

/* (end of root) */
