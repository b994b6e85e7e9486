/*
 * Unit Core of the class library: views, groups, the root, the event
 * classes, the touch and key handlers, outlines and lists, timers, time,
 * property observers and resource objects.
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


/* Posts the deferred update of a group with the given sender. */
static void postArrangement(CoreGroup* aGroup, XObject* aSender) {
  VnPostSignal(VN_SLOT(aGroup, CoreGroup_updateComponentWithDelay), aSender);
}

/* A view needs arranging again: it gets ArrangePending, its owner
   LayoutPending and the owner's update is posted with the view as sender. */
static void requestArrangement(CoreView* aView, CoreGroup* aOwner) {
  aView->ViewState |= CoreViewStateArrangePending;
  VnBase<CoreView>(aOwner)->ViewState |= CoreViewStateLayoutPending;
  postArrangement(aOwner, VnObj(aView));
}

void CoreView__Init(CoreView* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->ViewState = 0x103;
  _this->Layout = 0x14;
}
void CoreView__ReInit(CoreView* _this) { VnReInitSuper(_this); }
void CoreView__Done(CoreView* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void CoreView_initLayoutContext(CoreView*, VnRect, CoreOutline*) {}

CoreRoot* CoreView_GetRoot(CoreView* _this) {
  for (CoreGroup* owner = _this->Owner; owner; owner = VnBase<CoreView>(owner)->Owner)
    if (CoreRoot* root = VnCast<CoreRoot>(owner)) return root;
  return nullptr;
}

void CoreView_Draw(CoreView*, GraphicsCanvas*, VnRect, VnPoint, int32_t, VnBool) {}

VnRect CoreView_GetClipping(CoreView* _this) {
  return VnSlots<CoreView>(_this).GetExtent(_this);
}

XObject* CoreView_HandleEvent(CoreView*, CoreEvent*) { return nullptr; }

CoreCursorHit* CoreView_CursorHitTest(CoreView*, VnRect, int32_t, int32_t, CoreView*, CoreView*,
                                      VnSet) {
  return nullptr;
}

VnRect CoreView_AdjustDrawingArea(CoreView*, VnRect aArea) { return aArea; }

VnPoint CoreView_ArrangeView(CoreView*, VnRect, int32_t) { return VnPoint{0, 0}; }

void CoreView_MoveView(CoreView*, VnPoint, VnBool) {}

VnRect CoreView_GetExtent(CoreView*) { return VnRect{0, 0, 0, 0}; }

void CoreView_ChangeViewState(CoreView* _this, VnSet aSetState, VnSet aClearState) {
  const VnSet focusBits = CoreViewStateFocusable | CoreViewStateActive;
  if (_this->ViewState & CoreViewStateIsOutline) aSetState &= ~(VnSet)CoreViewStateEmbedded;
  VnSet old = _this->ViewState;
  VnSet state = (old & ~aClearState) | aSetState;
  VnSet changed = old ^ state;
  _this->ViewState = state;

  CoreGroup* owner = _this->Owner;
  if (owner && (changed & focusBits)) {
    if ((state & focusBits) == focusBits && !owner->Focus)
      VnSlots<CoreGroup>(owner).OnSetFocus(owner, _this);
    else if ((old & changed & focusBits) && owner->Focus == _this)
      VnSlots<CoreGroup>(owner).OnSetFocus(
          owner, VnSlots<CoreGroup>(owner).FindSiblingView(owner, _this, 0x14));
    owner = _this->Owner;
  }
  if (owner) {
    if (changed & (CoreViewStateVisible | CoreViewStateAlphaBlended | CoreViewStateEmbedded))
      VnSlots<CoreGroup>(owner).InvalidateArea(owner, VnSlots<CoreView>(_this).GetClipping(_this));
    if (_this->LayoutContext && (state & CoreViewStateEmbedded) &&
        (changed & CoreViewStateVisible))
      requestArrangement(_this, owner);
    if (changed & CoreViewStateEmbedded) {
      _this->LayoutContext = nullptr;
      requestArrangement(_this, owner);
    }
  }

  if (changed & CoreViewStateEnabled) {
    VnSet now = _this->ViewState;
    if (!(now & CoreViewStateEnabled)) {
      if ((now & CoreViewStateActive) && !(now & CoreViewStateActiveLocked))
        VnSlots<CoreView>(_this).ChangeViewState(_this, 0, CoreViewStateActive);
    } else if (!(now & (CoreViewStateActive | CoreViewStateActiveLocked)) && _this->Owner &&
               (VnBase<CoreView>(_this->Owner)->ViewState & CoreViewStateActive)) {
      VnSlots<CoreView>(_this).ChangeViewState(_this, CoreViewStateActive, 0);
    }
  }
}

void CoreView__initLayoutContext(CoreView* _this, VnRect aArea, CoreOutline* aOutline) {
  VnSlots<CoreView>(_this).initLayoutContext(_this, aArea, aOutline);
}
CoreRoot* CoreView__GetRoot(CoreView* _this) { return VnSlots<CoreView>(_this).GetRoot(_this); }
void CoreView__Draw(CoreView* _this, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend) {
  VnSlots<CoreView>(_this).Draw(_this, aCanvas, aClip, aOffset, aOpacity, aBlend);
}
VnRect CoreView__GetClipping(CoreView* _this) {
  return VnSlots<CoreView>(_this).GetClipping(_this);
}
XObject* CoreView__HandleEvent(CoreView* _this, CoreEvent* aEvent) {
  return VnSlots<CoreView>(_this).HandleEvent(_this, aEvent);
}
CoreCursorHit* CoreView__CursorHitTest(CoreView* _this, VnRect aArea, int32_t aFinger,
                                       int32_t aStrikeCount, CoreView* aDedicatedView,
                                       CoreView* aStartView, VnSet aRetargetReason) {
  return VnSlots<CoreView>(_this).CursorHitTest(_this, aArea, aFinger, aStrikeCount,
                                                aDedicatedView, aStartView, aRetargetReason);
}
VnRect CoreView__AdjustDrawingArea(CoreView* _this, VnRect aArea) {
  return VnSlots<CoreView>(_this).AdjustDrawingArea(_this, aArea);
}
VnPoint CoreView__ArrangeView(CoreView* _this, VnRect aArea, int32_t aFormation) {
  return VnSlots<CoreView>(_this).ArrangeView(_this, aArea, aFormation);
}
void CoreView__MoveView(CoreView* _this, VnPoint aOffset, VnBool aFastMove) {
  VnSlots<CoreView>(_this).MoveView(_this, aOffset, aFastMove);
}
VnRect CoreView__GetExtent(CoreView* _this) { return VnSlots<CoreView>(_this).GetExtent(_this); }
void CoreView__ChangeViewState(CoreView* _this, VnSet aSetState, VnSet aClearState) {
  VnSlots<CoreView>(_this).ChangeViewState(_this, aSetState, aClearState);
}

void CoreView_OnSetStackingPriority(CoreView* _this, int32_t aValue) {
  if (_this->StackingPriority == aValue) return;
  _this->StackingPriority = aValue;
  CoreGroup* owner = _this->Owner;
  if (!owner) return;
  int32_t distance = 0;
  for (CoreView* v = _this->NextView; v && v->StackingPriority < aValue; v = v->NextView)
    distance++;
  for (CoreView* v = _this->PrevView; v && v->StackingPriority > aValue; v = v->PrevView)
    distance--;
  if (distance != 0) VnSlots<CoreGroup>(owner).Restack(owner, _this, distance);
}

void CoreView_OnSetLayout(CoreView* _this, VnSet aValue) {
  if (_this->Layout == aValue) return;
  _this->Layout = aValue;
  CoreLayoutContext* context = _this->LayoutContext;
  CoreGroup* owner = _this->Owner;
  if (!context || !owner) return;
  CoreView* ownerView = VnBase<CoreView>(owner);
  if (!(_this->ViewState & CoreViewStateEmbedded)) {
    ownerView->ViewState |= CoreViewStateRearrange | CoreViewStateLayoutPending;
    postArrangement(owner, VnObj(_this));
    VnSlots<CoreGroup>(owner).InvalidateArea(
        owner, VnGetRectORect(VnBase<CoreRectView>(owner)->Bounds));
  } else {
    if (context->Outline)
      VnBase<CoreView>(context->Outline)->ViewState |= CoreViewStateRearrange;
    ownerView->ViewState |= CoreViewStateLayoutPending;
    postArrangement(owner, VnObj(_this));
  }
}

/* The geometry setters' common pattern, around the store of the new value:
   the old and the new clipping invalidated in the owner, the layout context
   dropped, an embedded view's owner asked to arrange again. */
template <class TStore>
static void changeGeometry(CoreView* aView, TStore aStore) {
  CoreGroup* owner = aView->Owner;
  if (!owner) {
    aStore();
    aView->LayoutContext = nullptr;
    return;
  }
  if (aView->ViewState & CoreViewStateVisible)
    VnSlots<CoreGroup>(owner).InvalidateArea(owner, VnSlots<CoreView>(aView).GetClipping(aView));
  aStore();
  aView->LayoutContext = nullptr;
  owner = aView->Owner;
  if (!owner) return;
  if (aView->ViewState & CoreViewStateVisible)
    VnSlots<CoreGroup>(owner).InvalidateArea(owner, VnSlots<CoreView>(aView).GetClipping(aView));
  if ((aView->ViewState & CoreViewStateEmbedded) &&
      !(VnBase<CoreView>(owner)->ViewState & CoreViewStateArranging))
    requestArrangement(aView, owner);
}

/*
 * The arrangement arithmetic shared by the three placed views: the new
 * rectangle of a view whose context recorded the extent aExtent within the
 * area aBounds, placed now into aArea by aFormation and aLayout. *aSize
 * receives the size of the arranged view (a dimension that does not follow
 * the area keeps the extent's). Divisions truncate toward zero, a zero
 * divisor gives 0; the proportional products are computed in 64 bits.
 */
static int32_t scaleOffset(int32_t aSize, int32_t aOffset, int32_t aDivisor) {
  return (int32_t)VnDivInt64((int64_t)aSize * aOffset, aDivisor);
}

/* One axis of formation 0: the range [e1, e2) within [b1, b2) follows the
   area [a1, a2). */
static void followAxis(int32_t a1, int32_t a2, int32_t e1, int32_t e2, int32_t b1, int32_t b2,
                       bool aResize, bool aAlignLow, bool aAlignHigh, int32_t* aOut1,
                       int32_t* aOut2, int32_t* aSize) {
  const int32_t size = a2 - a1, extent = e2 - e1, bsize = b2 - b1;
  int32_t x1, x2;
  if (size == bsize) {
    x1 = a1 + (e1 - b1);
    x2 = a2 + (e2 - b2);
    *aSize = x2 - x1;
  } else {
    int32_t low = (aAlignLow || (aAlignHigh && !aResize)) ? e1 - b1
                                                          : scaleOffset(size, e1 - b1, bsize);
    int32_t high = (aAlignHigh || (aAlignLow && !aResize))
                       ? e2 - b2
                       : scaleOffset(size, e2 - b1, bsize) - size;
    x1 = a1 + low;
    x2 = a2 + high;
    if (aResize) {
      *aSize = x2 - x1;
    } else {
      if (aAlignLow && !aAlignHigh) {
        x2 = x1 + extent;
      } else if (aAlignHigh && !aAlignLow) {
        x1 = x2 - extent;
      } else {
        x1 = x1 + VnDivInt32((x2 - x1) - extent, 2);
        x2 = x1 + extent;
      }
      *aSize = extent;
    }
  }
  *aOut1 = x1;
  *aOut2 = x2;
}

/* One axis across a stacking direction (formations 1 to 4): the whole area
   when resizing, else the extent's size at one side or centred. */
static void crossAxis(int32_t a1, int32_t a2, int32_t aExtent, bool aResize, bool aAlignLow,
                      bool aAlignHigh, int32_t* aOut1, int32_t* aOut2, int32_t* aSize) {
  if (aResize) {
    *aOut1 = a1;
    *aOut2 = a2;
    *aSize = a2 - a1;
    return;
  }
  if (aAlignLow && !aAlignHigh) {
    *aOut1 = a1;
  } else if (aAlignHigh && !aAlignLow) {
    *aOut1 = a2 - aExtent;
  } else {
    *aOut1 = a1 + VnDivInt32((a2 - a1) - aExtent, 2);
  }
  *aOut2 = *aOut1 + aExtent;
  *aSize = aExtent;
}

static VnRect arrangedRect(VnRect aArea, VnRect aExtent, VnRect aBounds, VnSet aLayout,
                           int32_t aFormation, VnPoint* aSize) {
  const bool resizeH = aLayout & CoreLayoutResizeHorz, resizeV = aLayout & CoreLayoutResizeVert;
  const bool left = aLayout & CoreLayoutAlignToLeft, right = aLayout & CoreLayoutAlignToRight;
  const bool top = aLayout & CoreLayoutAlignToTop, bottom = aLayout & CoreLayoutAlignToBottom;
  const int32_t ew = aExtent.X2 - aExtent.X1, eh = aExtent.Y2 - aExtent.Y1;
  VnRect r = aExtent;
  VnPoint size = VnPoint{ew, eh};
  switch (aFormation) {
    case 0:
      followAxis(aArea.X1, aArea.X2, aExtent.X1, aExtent.X2, aBounds.X1, aBounds.X2, resizeH,
                 left, right, &r.X1, &r.X2, &size.X);
      followAxis(aArea.Y1, aArea.Y2, aExtent.Y1, aExtent.Y2, aBounds.Y1, aBounds.Y2, resizeV,
                 top, bottom, &r.Y1, &r.Y2, &size.Y);
      break;
    case 1:
    case 2:
      if (aFormation == 1) {
        r.Y1 = aArea.Y1;
        r.Y2 = aArea.Y1 + eh;
      } else {
        r.Y2 = aArea.Y2;
        r.Y1 = aArea.Y2 - eh;
      }
      crossAxis(aArea.X1, aArea.X2, ew, resizeH, left, right, &r.X1, &r.X2, &size.X);
      break;
    case 3:
    case 4:
      if (aFormation == 3) {
        r.X1 = aArea.X1;
        r.X2 = aArea.X1 + ew;
      } else {
        r.X2 = aArea.X2;
        r.X1 = aArea.X2 - ew;
      }
      crossAxis(aArea.Y1, aArea.Y2, eh, resizeV, top, bottom, &r.Y1, &r.Y2, &size.Y);
      break;
    default:
      break;
  }
  *aSize = size;
  return r;
}

/* The start of every ArrangeView: the new rectangle from the view's layout
   context (null without one, nothing to arrange) and the context's IsEmpty.
   The context returned is put back after the setters, which drop it. */
static CoreLayoutContext* arrangementStart(CoreView* aView, VnRect aArea, int32_t aFormation,
                                           VnRect* aRect, VnPoint* aSize) {
  CoreLayoutContext* context = aView->LayoutContext;
  if (!context) return nullptr;
  *aRect = arrangedRect(aArea, context->Extent, context->Bounds, aView->Layout, aFormation,
                        aSize);
  context->IsEmpty = aRect->X1 >= aRect->X2 || aRect->Y1 >= aRect->Y2;
  return context;
}

void CoreRectView__Init(CoreRectView* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->_Super.ViewState = 0x103;
  _this->_Super.Layout = 0x14;
}
void CoreRectView__ReInit(CoreRectView* _this) { VnReInitSuper(_this); }
void CoreRectView__Done(CoreRectView* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void CoreRectView_initLayoutContext(CoreView* aThis, VnRect aArea, CoreOutline* aOutline) {
  CoreRectView* _this = VnDown<CoreRectView>(aThis);
  CoreLayoutContext* context = VnNew<CoreLayoutContext>();
  context->Outline = aOutline;
  context->Extent = _this->Bounds;
  context->Bounds = aArea;
  aThis->LayoutContext = context;
}

VnPoint CoreRectView_ArrangeView(CoreView* aThis, VnRect aArea, int32_t aFormation) {
  CoreRectView* _this = VnDown<CoreRectView>(aThis);
  VnRect rect;
  VnPoint size;
  CoreLayoutContext* context = arrangementStart(aThis, aArea, aFormation, &rect, &size);
  if (!context) return VnPoint{0, 0};
  if (aThis->ViewState & CoreViewStateDirectArrange) {
    _this->Bounds = rect;
  } else {
    VnSlots<CoreRectView>(_this).OnSetBounds(_this, rect);
    aThis->LayoutContext = context;
  }
  return size;
}

void CoreRectView_MoveView(CoreView* aThis, VnPoint aOffset, VnBool aFastMove) {
  CoreRectView* _this = VnDown<CoreRectView>(aThis);
  VnRect bounds = VnMoveRectPos(_this->Bounds, aOffset);
  if (aFastMove)
    _this->Bounds = bounds;
  else
    VnSlots<CoreRectView>(_this).OnSetBounds(_this, bounds);
}

VnRect CoreRectView_GetExtent(CoreView* aThis) { return VnDown<CoreRectView>(aThis)->Bounds; }

void CoreRectView_OnSetBounds(CoreRectView* _this, VnRect aValue) {
  if (!VnCompRect(_this->Bounds, aValue)) return;
  changeGeometry(VnBase<CoreView>(_this), [&] { _this->Bounds = aValue; });
}
void CoreRectView__OnSetBounds(CoreRectView* _this, VnRect aValue) {
  VnSlots<CoreRectView>(_this).OnSetBounds(_this, aValue);
}
VnRect CoreRectView_OnGetBounds(CoreRectView* _this) { return _this->Bounds; }

void CoreLineView__Init(CoreLineView* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->_Super.ViewState = 0x103;
  _this->_Super.Layout = 0x14;
}
void CoreLineView__ReInit(CoreLineView* _this) { VnReInitSuper(_this); }
void CoreLineView__Done(CoreLineView* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

/* The end of a line along one axis moved one pixel toward its start. */
static int32_t stepToward(int32_t aFrom, int32_t aTo) {
  return aFrom < aTo ? aFrom + 1 : aFrom > aTo ? aFrom - 1 : aFrom;
}

/* Which axes of the line extent stop one pixel before Point2: the longer
   one, both when the line is diagonal at 45 degrees, and only where the
   points differ. */
static void lineEndMoved(VnPoint aPoint1, VnPoint aPoint2, bool* aMovedX, bool* aMovedY) {
  int64_t dx = VnGetInt64Abs((int64_t)aPoint2.X - aPoint1.X);
  int64_t dy = VnGetInt64Abs((int64_t)aPoint2.Y - aPoint1.Y);
  *aMovedX = dx >= dy && aPoint2.X != aPoint1.X;
  *aMovedY = dy >= dx && aPoint2.Y != aPoint1.Y;
}

static VnRect lineExtent(VnPoint aPoint1, VnPoint aPoint2) {
  bool movedX, movedY;
  lineEndMoved(aPoint1, aPoint2, &movedX, &movedY);
  VnPoint end = aPoint2;
  if (movedX) end.X = stepToward(aPoint2.X, aPoint1.X);
  if (movedY) end.Y = stepToward(aPoint2.Y, aPoint1.Y);
  return VnRect{aPoint1.X < end.X ? aPoint1.X : end.X, aPoint1.Y < end.Y ? aPoint1.Y : end.Y,
                (aPoint1.X > end.X ? aPoint1.X : end.X) + 1,
                (aPoint1.Y > end.Y ? aPoint1.Y : end.Y) + 1};
}

VnRect CoreLineView_getExtent(CoreLineView* _this) {
  return lineExtent(_this->Point1, _this->Point2);
}

void CoreLineView_initLayoutContext(CoreView* aThis, VnRect aArea, CoreOutline* aOutline) {
  CoreLineView* _this = VnDown<CoreLineView>(aThis);
  aThis->LayoutContext = nullptr;
  CoreLayoutLineContext* context = VnNew<CoreLayoutLineContext>();
  context->_Super.Outline = aOutline;
  context->_Super.Extent = CoreLineView_getExtent(_this);
  context->_Super.Bounds = aArea;
  context->Point2 = _this->Point2;
  context->Point1 = _this->Point1;
  aThis->LayoutContext = VnBase<CoreLayoutContext>(context);
}

/*
 * One axis of a line placed into [a1, a2): Point1 at the start side and
 * Point2 at the other, as the points ran in the context. Where the extent
 * stopped one pixel before Point2 (aMoved), Point2 goes on the far edge
 * (a2, or a1 - 1 for a line running backwards); where the extent included
 * Point2, it goes on the last pixel inside (a2 - 1, or a1), so that an
 * arrangement into the unchanged area gives the line back unchanged.
 */
static void placeLineAxis(int32_t a1, int32_t a2, bool aForward, bool aMoved, int32_t* aPoint1,
                          int32_t* aPoint2) {
  if (aForward) {
    *aPoint1 = a1;
    *aPoint2 = aMoved ? a2 : a2 - 1;
  } else {
    *aPoint1 = a2 - 1;
    *aPoint2 = aMoved ? a1 - 1 : a1;
  }
}

VnPoint CoreLineView_ArrangeView(CoreView* aThis, VnRect aArea, int32_t aFormation) {
  CoreLineView* _this = VnDown<CoreLineView>(aThis);
  VnRect rect;
  VnPoint size;
  CoreLayoutContext* context = arrangementStart(aThis, aArea, aFormation, &rect, &size);
  if (!context) return VnPoint{0, 0};
  CoreLayoutLineContext* line = VnCast<CoreLayoutLineContext>(context);
  VnPoint from = line ? line->Point1 : _this->Point1;
  VnPoint to = line ? line->Point2 : _this->Point2;
  bool movedX, movedY;
  lineEndMoved(from, to, &movedX, &movedY);
  VnPoint point1, point2;
  placeLineAxis(rect.X1, rect.X2, to.X >= from.X, movedX, &point1.X, &point2.X);
  placeLineAxis(rect.Y1, rect.Y2, to.Y >= from.Y, movedY, &point1.Y, &point2.Y);
  if (aThis->ViewState & CoreViewStateDirectArrange) {
    _this->Point1 = point1;
    _this->Point2 = point2;
  } else {
    CoreLineView_OnSetPoint1(_this, point1);
    CoreLineView_OnSetPoint2(_this, point2);
    aThis->LayoutContext = context;
  }
  return size;
}

void CoreLineView_MoveView(CoreView* aThis, VnPoint aOffset, VnBool aFastMove) {
  CoreLineView* _this = VnDown<CoreLineView>(aThis);
  VnPoint point1 = VnMovePointPos(_this->Point1, aOffset);
  VnPoint point2 = VnMovePointPos(_this->Point2, aOffset);
  if (aFastMove) {
    _this->Point1 = point1;
    _this->Point2 = point2;
  } else {
    CoreLineView_OnSetPoint1(_this, point1);
    CoreLineView_OnSetPoint2(_this, point2);
  }
}

VnRect CoreLineView_GetExtent(CoreView* aThis) {
  CoreLineView* _this = VnDown<CoreLineView>(aThis);
  if (aThis->LayoutContext && aThis->LayoutContext->IsEmpty) return VnRect{0, 0, 0, 0};
  return CoreLineView_getExtent(_this);
}

void CoreLineView_OnSetPoint1(CoreLineView* _this, VnPoint aValue) {
  if (!VnCompPoint(_this->Point1, aValue)) return;
  changeGeometry(VnBase<CoreView>(_this), [&] { _this->Point1 = aValue; });
}
void CoreLineView_OnSetPoint2(CoreLineView* _this, VnPoint aValue) {
  if (!VnCompPoint(_this->Point2, aValue)) return;
  changeGeometry(VnBase<CoreView>(_this), [&] { _this->Point2 = aValue; });
}

void CoreQuadView__Init(CoreQuadView* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->_Super.ViewState = 0x103;
  _this->_Super.Layout = 0x14;
}
void CoreQuadView__ReInit(CoreQuadView* _this) { VnReInitSuper(_this); }
void CoreQuadView__Done(CoreQuadView* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

static VnRect quadExtent(CoreQuadView* _this) {
  const VnPoint points[4] = {_this->Point1, _this->Point2, _this->Point3, _this->Point4};
  VnRect r = VnRect{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const VnPoint& p : points) {
    if (p.X < r.X1) r.X1 = p.X;
    if (p.Y < r.Y1) r.Y1 = p.Y;
    if (p.X > r.X2) r.X2 = p.X;
    if (p.Y > r.Y2) r.Y2 = p.Y;
  }
  r.X2 += 1;
  r.Y2 += 1;
  return r;
}

void CoreQuadView_initLayoutContext(CoreView* aThis, VnRect aArea, CoreOutline* aOutline) {
  CoreQuadView* _this = VnDown<CoreQuadView>(aThis);
  aThis->LayoutContext = nullptr;
  CoreLayoutQuadContext* context = VnNew<CoreLayoutQuadContext>();
  context->_Super.Outline = aOutline;
  context->_Super.Extent = VnSlots<CoreView>(aThis).GetExtent(aThis);
  context->_Super.Bounds = aArea;
  context->Point4 = _this->Point4;
  context->Point3 = _this->Point3;
  context->Point2 = _this->Point2;
  context->Point1 = _this->Point1;
  aThis->LayoutContext = VnBase<CoreLayoutContext>(context);
}

VnPoint CoreQuadView_ArrangeView(CoreView* aThis, VnRect aArea, int32_t aFormation) {
  CoreQuadView* _this = VnDown<CoreQuadView>(aThis);
  VnRect rect;
  VnPoint size;
  CoreLayoutContext* context = arrangementStart(aThis, aArea, aFormation, &rect, &size);
  if (!context) return VnPoint{0, 0};
  CoreLayoutQuadContext* quad = VnCast<CoreLayoutQuadContext>(context);
  const VnRect e = context->Extent;
  int32_t dw = e.X2 - e.X1 - 1, dh = e.Y2 - e.Y1 - 1;
  if (dw == 0) dw = 1;
  if (dh == 0) dh = 1;
  const int32_t w = rect.X2 - rect.X1, h = rect.Y2 - rect.Y1;
  auto place = [&](VnPoint p) {
    return VnPoint{rect.X1 + scaleOffset(w - 1, p.X - e.X1, dw),
                   rect.Y1 + scaleOffset(h - 1, p.Y - e.Y1, dh)};
  };
  VnPoint p1 = place(quad ? quad->Point1 : _this->Point1);
  VnPoint p2 = place(quad ? quad->Point2 : _this->Point2);
  VnPoint p3 = place(quad ? quad->Point3 : _this->Point3);
  VnPoint p4 = place(quad ? quad->Point4 : _this->Point4);
  if (aThis->ViewState & CoreViewStateDirectArrange) {
    _this->Point1 = p1;
    _this->Point2 = p2;
    _this->Point3 = p3;
    _this->Point4 = p4;
  } else {
    const CoreQuadViewMethods& slots = VnSlots<CoreQuadView>(_this);
    slots.OnSetPoint1(_this, p1);
    slots.OnSetPoint2(_this, p2);
    slots.OnSetPoint3(_this, p3);
    slots.OnSetPoint4(_this, p4);
    aThis->LayoutContext = context;
  }
  return size;
}

void CoreQuadView_MoveView(CoreView* aThis, VnPoint aOffset, VnBool aFastMove) {
  CoreQuadView* _this = VnDown<CoreQuadView>(aThis);
  VnPoint p1 = VnMovePointPos(_this->Point1, aOffset);
  VnPoint p2 = VnMovePointPos(_this->Point2, aOffset);
  VnPoint p3 = VnMovePointPos(_this->Point3, aOffset);
  VnPoint p4 = VnMovePointPos(_this->Point4, aOffset);
  if (aFastMove) {
    _this->Point1 = p1;
    _this->Point2 = p2;
    _this->Point3 = p3;
    _this->Point4 = p4;
  } else {
    const CoreQuadViewMethods& slots = VnSlots<CoreQuadView>(_this);
    slots.OnSetPoint1(_this, p1);
    slots.OnSetPoint2(_this, p2);
    slots.OnSetPoint3(_this, p3);
    slots.OnSetPoint4(_this, p4);
  }
}

VnRect CoreQuadView_GetExtent(CoreView* aThis) {
  if (aThis->LayoutContext && aThis->LayoutContext->IsEmpty) return VnRect{0, 0, 0, 0};
  return quadExtent(VnDown<CoreQuadView>(aThis));
}

void CoreQuadView_OnSetPoint4(CoreQuadView* _this, VnPoint aValue) {
  if (!VnCompPoint(_this->Point4, aValue)) return;
  changeGeometry(VnBase<CoreView>(_this), [&] { _this->Point4 = aValue; });
}
void CoreQuadView_OnSetPoint3(CoreQuadView* _this, VnPoint aValue) {
  if (!VnCompPoint(_this->Point3, aValue)) return;
  changeGeometry(VnBase<CoreView>(_this), [&] { _this->Point3 = aValue; });
}
void CoreQuadView_OnSetPoint2(CoreQuadView* _this, VnPoint aValue) {
  if (!VnCompPoint(_this->Point2, aValue)) return;
  changeGeometry(VnBase<CoreView>(_this), [&] { _this->Point2 = aValue; });
}
void CoreQuadView_OnSetPoint1(CoreQuadView* _this, VnPoint aValue) {
  if (!VnCompPoint(_this->Point1, aValue)) return;
  changeGeometry(VnBase<CoreView>(_this), [&] { _this->Point1 = aValue; });
}
void CoreQuadView__OnSetPoint4(CoreQuadView* _this, VnPoint aValue) {
  VnSlots<CoreQuadView>(_this).OnSetPoint4(_this, aValue);
}
void CoreQuadView__OnSetPoint3(CoreQuadView* _this, VnPoint aValue) {
  VnSlots<CoreQuadView>(_this).OnSetPoint3(_this, aValue);
}
void CoreQuadView__OnSetPoint2(CoreQuadView* _this, VnPoint aValue) {
  VnSlots<CoreQuadView>(_this).OnSetPoint2(_this, aValue);
}
void CoreQuadView__OnSetPoint1(CoreQuadView* _this, VnPoint aValue) {
  VnSlots<CoreQuadView>(_this).OnSetPoint1(_this, aValue);
}

/*
 * Crossing parity against the edges Point4->Point1, Point1->Point2,
 * Point2->Point3 and Point3->Point4. Crossings left and right of the point
 * are counted apart; a crossing exactly at the point counts on neither side,
 * so a point on an edge is inside through the parity of its other side.
 * Each edge is counted once for the rows it spans half-open from above
 * (min <= y < max) and once for the rows it spans half-open from below
 * (min < y <= max), each count with its own parities: a vertex on the row
 * then counts once in each, and the rows of the top and bottom edges are
 * inside through the second count.
 */
VnBool CoreQuadView_IsPointInside(CoreQuadView* _this, VnPoint aPoint) {
  const VnPoint points[5] = {_this->Point4, _this->Point1, _this->Point2, _this->Point3,
                             _this->Point4};
  const int32_t x = aPoint.X, y = aPoint.Y;
  bool leftUpper = false, rightUpper = false, leftLower = false, rightLower = false;
  for (int i = 0; i < 4; i++) {
    const int32_t x0 = points[i].X, y0 = points[i].Y;
    const int32_t x1 = points[i + 1].X, y1 = points[i + 1].Y;
    const bool upper = (y0 > y) != (y1 > y);
    const bool lower = (y1 < y) != (y0 < y);
    if (!upper && !lower) continue;
    const int64_t cx =
        x1 + VnDivInt64(((int64_t)x0 - x1) * ((int64_t)y - y1), (int64_t)y0 - y1);
    if (upper) {
      if (cx < x) leftUpper = !leftUpper;
      if (cx > x) rightUpper = !rightUpper;
    }
    if (lower) {
      if (cx < x) leftLower = !leftLower;
      if (cx > x) rightLower = !rightLower;
    }
  }
  return leftUpper || rightUpper || leftLower || rightLower;
}

VnBool CoreQuadView_HasRectShape(CoreQuadView* _this) {
  const VnPoint p1 = _this->Point1, p2 = _this->Point2, p3 = _this->Point3, p4 = _this->Point4;
  return (p1.X == p4.X && p1.Y == p2.Y && p3.X == p2.X && p3.Y == p4.Y) ||
         (p1.X == p2.X && p4.X == p3.X && p1.Y == p4.Y && p2.Y == p3.Y);
}

void CoreLayoutContext__Init(CoreLayoutContext* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CoreLayoutContext__ReInit(CoreLayoutContext* _this) { VnReInitSuper(_this); }
void CoreLayoutContext__Done(CoreLayoutContext* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void CoreLayoutLineContext__Init(CoreLayoutLineContext* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CoreLayoutLineContext__ReInit(CoreLayoutLineContext* _this) { VnReInitSuper(_this); }
void CoreLayoutLineContext__Done(CoreLayoutLineContext* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void CoreLayoutQuadContext__Init(CoreLayoutQuadContext* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CoreLayoutQuadContext__ReInit(CoreLayoutQuadContext* _this) { VnReInitSuper(_this); }
void CoreLayoutQuadContext__Done(CoreLayoutQuadContext* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(CoreView, "Core::View", VN_EMBEDDED(),
                VN_OBJECTS(NextView, PrevView, Owner, LayoutContext), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
VN_DEFINE_CLASS(CoreRectView, "Core::RectView", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
VN_DEFINE_CLASS(CoreLineView, "Core::LineView", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
VN_DEFINE_CLASS(CoreQuadView, "Core::QuadView", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
VN_DEFINE_CLASS(CoreLayoutContext, "Core::LayoutContext", VN_EMBEDDED(), VN_OBJECTS(Outline),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());
VN_DEFINE_CLASS(CoreLayoutLineContext, "Core::LayoutLineContext", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());
VN_DEFINE_CLASS(CoreLayoutQuadContext, "Core::LayoutQuadContext", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/* (end of views and layout contexts) */

/*------------------------------------------------------------------------------
 * Groups
 *----------------------------------------------------------------------------*/


#include "CoreStrings.h"

/* The fixed messages of the child list's misuse; each stops the system. */
[[noreturn]] static void throwText(const VnStringConstant* aText) {
  VnThrow(VnLoadString(aText));
}

static inline CoreView* asView(CoreGroup* aGroup) { return VnBase<CoreView>(aGroup); }
static inline VnRect boundsOf(CoreGroup* aGroup) { return VnBase<CoreRectView>(aGroup)->Bounds; }
static inline VnPoint originOf(CoreGroup* aGroup) {
  VnRect bounds = boundsOf(aGroup);
  return VnPoint{bounds.X1, bounds.Y1};
}
static inline bool isOutline(CoreView* aView) {
  return (aView->ViewState & CoreViewStateIsOutline) != 0;
}

/* The group's request of a re-arrangement: LayoutPending and the deferred
   update posted with the given sender. */
static void requestLayout(CoreGroup* aGroup, XObject* aSender) {
  asView(aGroup)->ViewState |= CoreViewStateLayoutPending;
  VnPostSignal(VN_SLOT(aGroup, CoreGroup_updateComponentWithDelay), aSender);
}

void CoreGroup__Init(CoreGroup* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  asView(_this)->Layout = 0x14;
  _this->Opacity = 255;
  asView(_this)->ViewState = 0x10801F;
  VnPostSignal(VN_SLOT(_this, CoreGroup_updateComponent), VnObj(_this));
}
void CoreGroup__ReInit(CoreGroup* _this) { VnReInitSuper(_this); }
void CoreGroup__Done(CoreGroup* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

/* Drawing the children bottom to top: an outline sets the clip of the
   embedded views above it (its Bounds, or everything when Unclipped) and
   whether they are drawn (the outline is Visible). */
static void drawContent(CoreGroup* _this, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                        int32_t aOpacity, VnBool aBlend) {
  VnRect outlineClip = VnRect{0, 0, 0, 0};
  bool outlineVisible = false;
  for (CoreView* view = _this->FirstView; view; view = view->NextView) {
    VnSet state = view->ViewState;
    if (state & CoreViewStateIsOutline) {
      outlineClip = (state & CoreViewStateUnclipped)
                        ? aClip
                        : VnIntersectRect(
                              aClip, VnMoveRectPos(VnDown<CoreRectView>(view)->Bounds, aOffset));
      outlineVisible = (state & CoreViewStateVisible) != 0;
      continue;
    }
    if (!(state & CoreViewStateVisible)) continue;
    VnRect clip;
    if (state & CoreViewStateEmbedded) {
      if (!outlineVisible) continue;
      clip = outlineClip;
    } else {
      clip = aClip;
    }
    const CoreViewMethods& slots = VnSlots<CoreView>(view);
    VnRect area = VnIntersectRect(VnMoveRectPos(slots.GetClipping(view), aOffset), clip);
    if (!VnIsRectEmpty(area)) slots.Draw(view, aCanvas, area, aOffset, aOpacity, aBlend);
  }
}

void CoreGroup_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend) {
  CoreGroup* _this = VnDown<CoreGroup>(aThis);
  int32_t opacity = (aOpacity * _this->Opacity + _this->Opacity) >> 8;
  VnBool blend = aBlend && (aThis->ViewState & CoreViewStateAlphaBlended);
  drawContent(_this, aCanvas, aClip, VnMovePointPos(aOffset, originOf(_this)), opacity, blend);
}

/* The Bounds widened by the clip extension. */
static VnRect extendedBounds(CoreGroup* _this) {
  VnRect r = boundsOf(_this);
  return VnRect{r.X1 - _this->ClipLeft, r.Y1 - _this->ClipTop, r.X2 + _this->ClipRight,
                r.Y2 + _this->ClipBottom};
}

VnRect CoreGroup_GetClipping(CoreView* aThis) {
  CoreGroup* _this = VnDown<CoreGroup>(aThis);
  VnRect result = extendedBounds(_this);
  if (aThis->ViewState & CoreViewStateUnclipped) {
    VnPoint origin = originOf(_this);
    for (CoreView* view = _this->FirstView; view; view = view->NextView)
      if (view->ViewState & CoreViewStateVisible)
        result = VnUnionRect(result,
                             VnMoveRectPos(VnSlots<CoreView>(view).GetClipping(view), origin));
  }
  return result;
}

/* The outline area of an embedded child during a hit test: the GetExtent of
   the nearest outline below it, met with the area. */
static VnRect outlineHitArea(CoreView* aView, VnRect aArea, CoreView** aOutline) {
  CoreView* outline = aView->PrevView;
  while (outline && !isOutline(outline)) outline = outline->PrevView;
  *aOutline = outline;
  if (!outline) return VnRect{0, 0, 0, 0};
  return VnIntersectRect(VnSlots<CoreView>(outline).GetExtent(outline), aArea);
}

CoreCursorHit* CoreGroup_CursorHitTest(CoreView* aThis, VnRect aArea, int32_t aFinger,
                                       int32_t aStrikeCount, CoreView* aDedicatedView,
                                       CoreView* aStartView, VnSet aRetargetReason) {
  const VnSet ignored =
      CoreViewStateIsolated | CoreViewStateInputBlocked | CoreViewStateInputSuspended;
  const VnSet wanted = CoreViewStateTouchTarget | CoreViewStateActive;
  CoreGroup* _this = VnDown<CoreGroup>(aThis);
  if (VnIsRectEmpty(VnIntersectRect(aArea, boundsOf(_this)))) return nullptr;
  VnRect area = VnMoveRectNeg(aArea, originOf(_this));

  CoreView* view = _this->LastView;
  if (aStartView) {
    CoreView* child = aStartView;
    while (child && child->Owner != _this)
      child = child->Owner ? asView(child->Owner) : nullptr;
    if (!child) return nullptr;
    view = child;
  }

  CoreCursorHit* best = nullptr;
  CoreView* runOutline = nullptr;  /* the outline of the embedded run being scanned */
  VnRect runArea = VnRect{0, 0, 0, 0};
  bool haveRun = false;
  for (bool first = true; view; view = view->PrevView, first = false) {
    VnSet state = view->ViewState;
    if (haveRun && view == runOutline) haveRun = false;
    bool embedded = (state & CoreViewStateEmbedded) != 0;
    if (embedded && !haveRun) {
      runArea = outlineHitArea(view, area, &runOutline);
      haveRun = true;
    }
    bool candidate = ((state & wanted) == wanted && !(state & ignored)) ||
                     (aDedicatedView && VnCast<CoreGroup>(view));
    if (!candidate) continue;
    VnRect testArea = embedded ? runArea : area;
    const CoreViewMethods& slots = VnSlots<CoreView>(view);
    bool meets = !VnIsRectEmpty(VnIntersectRect(slots.GetExtent(view), testArea));
    if (!meets && !(view == aDedicatedView && !embedded)) continue;
    CoreCursorHit* hit =
        slots.CursorHitTest(view, testArea, aFinger, aStrikeCount,
                            view == aDedicatedView ? nullptr : aDedicatedView,
                            first ? aStartView : nullptr, aRetargetReason);
    if (!hit) continue;
    if (hit->Distance == 0) return hit;
    if (!best || hit->Distance < best->Distance) best = hit;
  }
  return best;
}

VnRect CoreGroup_AdjustDrawingArea(CoreView* aThis, VnRect aArea) {
  CoreGroup* _this = VnDown<CoreGroup>(aThis);
  VnPoint origin = originOf(_this);
  VnRect area = VnMoveRectNeg(aArea, origin);
  VnRect result = area;
  VnRect outlineArea = VnRect{0, 0, 0, 0};
  bool outlineVisible = false;
  for (CoreView* view = _this->FirstView; view; view = view->NextView) {
    VnSet state = view->ViewState;
    if (state & CoreViewStateIsOutline) {
      outlineArea = (state & CoreViewStateUnclipped)
                        ? area
                        : VnIntersectRect(VnDown<CoreRectView>(view)->Bounds, area);
      outlineVisible = (state & CoreViewStateVisible) != 0;
      continue;
    }
    if (!(state & CoreViewStateVisible)) continue;
    VnRect limit;
    if (state & CoreViewStateEmbedded) {
      if (!outlineVisible) continue;
      limit = outlineArea;
    } else {
      limit = area;
    }
    const CoreViewMethods& slots = VnSlots<CoreView>(view);
    VnRect part = VnIntersectRect(slots.GetClipping(view), limit);
    if (!VnIsRectEmpty(part)) result = VnUnionRect(result, slots.AdjustDrawingArea(view, part));
  }
  return VnIntersectRect(VnMoveRectPos(result, origin), boundsOf(_this));
}

void CoreGroup_ChangeViewState(CoreView* aThis, VnSet aSetState, VnSet aClearState) {
  CoreGroup* _this = VnDown<CoreGroup>(aThis);
  VnSet old = aThis->ViewState;
  if (CoreGroup* owner = aThis->Owner)
    if ((old & CoreViewStateVisible) && (old & CoreViewStateUnclipped) &&
        (aClearState & CoreViewStateUnclipped))
      VnSlots<CoreGroup>(owner).InvalidateArea(owner, VnSlots<CoreView>(aThis).GetClipping(aThis));

  CoreView_ChangeViewState(aThis, aSetState, aClearState);

  VnSet state = aThis->ViewState;
  if (CoreGroup* owner = aThis->Owner)
    if ((state & CoreViewStateVisible) && (aSetState & CoreViewStateUnclipped) &&
        !(old & CoreViewStateUnclipped))
      VnSlots<CoreGroup>(owner).InvalidateArea(owner, VnSlots<CoreView>(aThis).GetClipping(aThis));

  VnSet changed = old ^ state;
  if ((changed & CoreViewStateFocusPath) && _this->Focus) {
    CoreView* focus = _this->Focus;
    if (state & CoreViewStateFocusPath)
      VnSlots<CoreView>(focus).ChangeViewState(focus, CoreViewStateFocusPath, 0);
    else
      VnSlots<CoreView>(focus).ChangeViewState(focus, 0, CoreViewStateFocusPath);
  }
  if (changed & CoreViewStateActive) {
    bool active = (state & CoreViewStateActive) != 0;
    for (CoreView* view = _this->FirstView; view; view = view->NextView) {
      VnSet s = view->ViewState;
      if ((s & CoreViewStateEnabled) && !(s & (CoreViewStateActiveLocked | CoreViewStateIsolated)))
        VnSlots<CoreView>(view).ChangeViewState(view, active ? (VnSet)CoreViewStateActive : 0u,
                                                active ? 0u : (VnSet)CoreViewStateActive);
    }
  }
  if (changed) {
    aThis->ViewState |= CoreViewStateViewStatePending;
    VnPostSignal(VN_SLOT(_this, CoreGroup_updateComponent), VnObj(_this));
  }
}

void CoreGroup_OnSetBounds(CoreRectView* aThis, VnRect aValue) {
  CoreGroup* _this = VnDown<CoreGroup>(aThis);
  VnRect old = aThis->Bounds;
  if (!VnCompRect(old, aValue)) return;
  CoreRectView_OnSetBounds(aThis, aValue);
  int32_t oldW = old.X2 - old.X1, oldH = old.Y2 - old.Y1;
  if (oldW == aValue.X2 - aValue.X1 && oldH == aValue.Y2 - aValue.Y1) return;
  if (oldW > 0 && oldH > 0) {
    for (CoreView* view = _this->FirstView; view; view = view->NextView)
      if (!view->LayoutContext && view->Layout != 0x14 &&
          !(view->ViewState & CoreViewStateEmbedded))
        VnSlots<CoreView>(view).initLayoutContext(view, VnRect{0, 0, oldW, oldH}, nullptr);
  }
  asView(_this)->ViewState |= CoreViewStateRearrange | CoreViewStateLayoutPending;
  VnPostSignal(VN_SLOT(_this, CoreGroup_updateComponent), VnObj(_this));
}

void CoreGroup_OnSetFocus(CoreGroup* _this, CoreView* aValue) {
  if (aValue && aValue->Owner != _this) throwText(&CoreViewNotOfThisGroup);
  if (aValue) {
    VnSet s = aValue->ViewState;
    if ((s & (CoreViewStateFocusable | CoreViewStateActive)) !=
            (CoreViewStateFocusable | CoreViewStateActive) ||
        (s & CoreViewStateIsolated))
      aValue = nullptr;
  }
  if (aValue == _this->Focus) return;
  if (CoreView* old = _this->Focus)
    VnSlots<CoreView>(old).ChangeViewState(old, 0, CoreViewStateFocused | CoreViewStateFocusPath);
  _this->Focus = aValue;
  if (aValue)
    VnSlots<CoreView>(aValue).ChangeViewState(
        aValue,
        CoreViewStateFocused | (asView(_this)->ViewState & CoreViewStateFocusPath), 0);
}
void CoreGroup__OnSetFocus(CoreGroup* _this, CoreView* aValue) {
  VnSlots<CoreGroup>(_this).OnSetFocus(_this, aValue);
}

void CoreGroup_OnSetOpacity(CoreGroup* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (aValue > 255) aValue = 255;
  if (aValue == _this->Opacity) return;
  _this->Opacity = aValue;
  CoreView* view = asView(_this);
  if (view->Owner && (view->ViewState & CoreViewStateVisible))
    VnSlots<CoreGroup>(view->Owner).InvalidateArea(view->Owner,
                                                   VnSlots<CoreView>(view).GetClipping(view));
}
void CoreGroup__OnSetOpacity(CoreGroup* _this, int32_t aValue) {
  VnSlots<CoreGroup>(_this).OnSetOpacity(_this, aValue);
}
int32_t CoreGroup_OnGetOpacity(CoreGroup* _this) { return _this->Opacity; }

static const VnSet kInputIgnored =
    CoreViewStateIsolated | CoreViewStateInputBlocked | CoreViewStateInputSuspended;

XObject* CoreGroup_DispatchEvent(CoreGroup* _this, CoreEvent* aEvent) {
  CoreView* focus = _this->Focus;
  if (focus && !(focus->ViewState & kInputIgnored)) {
    XObject* result;
    if (CoreGroup* group = VnCast<CoreGroup>(focus))
      result = VnSlots<CoreGroup>(group).DispatchEvent(group, aEvent);
    else
      result = VnSlots<CoreView>(focus).HandleEvent(focus, aEvent);
    if (result) return result;
  }
  if (XObject* result = VnSlots<CoreView>(_this).HandleEvent(asView(_this), aEvent)) return result;
  return CoreGroup_processKeyHandlers(_this, aEvent);
}
XObject* CoreGroup__DispatchEvent(CoreGroup* _this, CoreEvent* aEvent) {
  return VnSlots<CoreGroup>(_this).DispatchEvent(_this, aEvent);
}

XObject* CoreGroup_BroadcastEvent(CoreGroup* _this, CoreEvent* aEvent, VnSet aFilter) {
  for (CoreView* view = _this->LastView; view; view = view->PrevView) {
    if ((view->ViewState & aFilter) != aFilter) continue;
    XObject* result;
    if (CoreGroup* group = VnCast<CoreGroup>(view))
      result = VnSlots<CoreGroup>(group).BroadcastEvent(group, aEvent, aFilter);
    else
      result = VnSlots<CoreView>(view).HandleEvent(view, aEvent);
    if (result) return result;
  }
  if (XObject* result = VnSlots<CoreView>(_this).HandleEvent(asView(_this), aEvent)) return result;
  return CoreGroup_processKeyHandlers(_this, aEvent);
}
XObject* CoreGroup__BroadcastEvent(CoreGroup* _this, CoreEvent* aEvent, VnSet aFilter) {
  return VnSlots<CoreGroup>(_this).BroadcastEvent(_this, aEvent, aFilter);
}

XObject* CoreGroup_processKeyHandlers(CoreGroup* _this, CoreEvent* aEvent) {
  if (!VnCast<CoreKeyEvent>(aEvent)) return nullptr;
  for (CoreKeyPressHandler* handler = _this->KeyHandlers; handler; handler = handler->next)
    if (handler->Enabled && CoreKeyPressHandler_HandleEvent(handler, aEvent))
      return VnObj(handler);
  return nullptr;
}

void CoreGroup_UpdateLayout(CoreGroup*, VnPoint) {}
void CoreGroup__UpdateLayout(CoreGroup* _this, VnPoint aSize) {
  VnSlots<CoreGroup>(_this).UpdateLayout(_this, aSize);
}
void CoreGroup_UpdateViewState(CoreGroup*, VnSet) {}
void CoreGroup__UpdateViewState(CoreGroup* _this, VnSet aState) {
  VnSlots<CoreGroup>(_this).UpdateViewState(_this, aState);
}

void CoreGroup_InvalidateArea(CoreGroup* _this, VnRect aArea) {
  CoreGroup* group = _this;
  while (group) {
    if (VnIsRectEmpty(aArea)) return;
    CoreView* view = asView(group);
    if (!view->Owner && group != _this) {
      VnSlots<CoreGroup>(group).InvalidateArea(group, aArea);
      return;
    }
    if (!(view->ViewState & CoreViewStateVisible)) return;
    aArea = VnMoveRectPos(aArea, originOf(group));
    if (!(view->ViewState & CoreViewStateUnclipped))
      aArea = VnIntersectRect(aArea, extendedBounds(group));
    group = view->Owner;
  }
}
void CoreGroup__InvalidateArea(CoreGroup* _this, VnRect aArea) {
  VnSlots<CoreGroup>(_this).InvalidateArea(_this, aArea);
}

CoreView* CoreGroup_FindSiblingView(CoreGroup* _this, CoreView* aView, VnSet aFilter) {
  if (!aView || aView->Owner != _this) return nullptr;
  const bool withIsolated = (aFilter & CoreViewStateIsolated) != 0;
  auto qualifies = [&](CoreView* aSibling) {
    VnSet s = aSibling->ViewState;
    return (s & aFilter) == aFilter && (withIsolated || !(s & CoreViewStateIsolated));
  };
  CoreView* above = aView->NextView;
  CoreView* below = aView->PrevView;
  while (above || below) {
    if (above) {
      if (qualifies(above)) return above;
      above = above->NextView;
    }
    if (below) {
      if (qualifies(below)) return below;
      below = below->PrevView;
    }
  }
  return nullptr;
}
CoreView* CoreGroup__FindSiblingView(CoreGroup* _this, CoreView* aView, VnSet aFilter) {
  return VnSlots<CoreGroup>(_this).FindSiblingView(_this, aView, aFilter);
}

/* Links a view into the child list directly above aBelow (at the bottom
   when aBelow is null). */
static void linkAbove(CoreGroup* _this, CoreView* aView, CoreView* aBelow) {
  CoreView* above = aBelow ? aBelow->NextView : _this->FirstView;
  aView->PrevView = aBelow;
  aView->NextView = above;
  if (aBelow)
    aBelow->NextView = aView;
  else
    _this->FirstView = aView;
  if (above)
    above->PrevView = aView;
  else
    _this->LastView = aView;
}

static void unlink(CoreGroup* _this, CoreView* aView) {
  if (aView->PrevView)
    aView->PrevView->NextView = aView->NextView;
  else
    _this->FirstView = aView->NextView;
  if (aView->NextView)
    aView->NextView->PrevView = aView->PrevView;
  else
    _this->LastView = aView->PrevView;
  aView->NextView = nullptr;
  aView->PrevView = nullptr;
}

void CoreGroup_Restack(CoreGroup* _this, CoreView* aView, int32_t aOrder) {
  if (!aView) throwText(&CoreNoViewToRestack);
  if (aView->Owner != _this) throwText(&CoreViewNotInThisGroup);
  const int32_t priority = aView->StackingPriority;
  CoreView* below;  /* the view the moved one goes above (null: the bottom) */
  if (aOrder > 0) {
    CoreView* target = aView;
    for (int32_t i = 0; i < aOrder && target->NextView &&
                        target->NextView->StackingPriority <= priority;
         i++)
      target = target->NextView;
    if (target == aView) return;
    below = target;
  } else if (aOrder < 0) {
    CoreView* target = aView;
    for (int32_t i = 0; i > aOrder && target->PrevView &&
                        target->PrevView->StackingPriority >= priority;
         i--)
      target = target->PrevView;
    if (target == aView) return;
    below = target->PrevView;
  } else {
    return;
  }

  VnSet state = aView->ViewState;
  bool marks = false;
  if ((state & CoreViewStateVisible) && (state & CoreViewStateEmbedded)) {
    aView->ViewState |= CoreViewStateArrangePending;
    if (aView->LayoutContext && aView->PrevView)
      aView->PrevView->ViewState |= CoreViewStateArrangePending;
    marks = true;
  }
  if (state & CoreViewStateIsOutline) {
    aView->ViewState |= CoreViewStateArrangePending;
    if (aView->PrevView) aView->PrevView->ViewState |= CoreViewStateArrangePending;
    marks = true;
  }
  if (marks) requestLayout(_this, VnObj(_this));

  unlink(_this, aView);
  linkAbove(_this, aView, below);
  if (aView->ViewState & CoreViewStateVisible)
    VnSlots<CoreGroup>(_this).InvalidateArea(_this, VnSlots<CoreView>(aView).GetClipping(aView));
}
void CoreGroup__Restack(CoreGroup* _this, CoreView* aView, int32_t aOrder) {
  VnSlots<CoreGroup>(_this).Restack(_this, aView, aOrder);
}

void CoreGroup_Remove(CoreGroup* _this, CoreView* aView) {
  if (!aView) throwText(&CoreNoViewToRemove);
  if (aView->Owner != _this) throwText(&CoreViewNotInThisGroup);
  VnSet state = aView->ViewState;
  if ((state & CoreViewStateVisible) && (state & CoreViewStateEmbedded) && aView->LayoutContext &&
      aView->PrevView) {
    aView->PrevView->ViewState |= CoreViewStateArrangePending;
    requestLayout(_this, VnObj(_this));
  }
  if ((state & CoreViewStateIsOutline) && aView->PrevView) {
    aView->PrevView->ViewState |= CoreViewStateArrangePending;
    requestLayout(_this, VnObj(_this));
  }

  aView->LayoutContext = nullptr;
  if (_this->Focus == aView)
    VnSlots<CoreGroup>(_this).OnSetFocus(
        _this, VnSlots<CoreGroup>(_this).FindSiblingView(_this, aView, 0x14));

  unlink(_this, aView);
  aView->Owner = nullptr;

  state = aView->ViewState;
  if ((state & CoreViewStateEnabled) && !(state & CoreViewStateActive) &&
      !(asView(_this)->ViewState & CoreViewStateActiveLocked))
    VnSlots<CoreView>(aView).ChangeViewState(aView, CoreViewStateActive, 0);
  if (aView->ViewState & CoreViewStateVisible)
    VnSlots<CoreGroup>(_this).InvalidateArea(_this, VnSlots<CoreView>(aView).GetClipping(aView));
}
void CoreGroup__Remove(CoreGroup* _this, CoreView* aView) {
  VnSlots<CoreGroup>(_this).Remove(_this, aView);
}

void CoreGroup_Add(CoreGroup* _this, CoreView* aView, int32_t aOrder) {
  if (!aView) throwText(&CoreNoViewToAdd);
  if (aView->Owner) throwText(&CoreViewAlreadyInAGroup);
  const int32_t priority = aView->StackingPriority;
  CoreView* last = _this->LastView;
  CoreView* below;  /* the view the new one goes above (null: the bottom) */
  if (!last) {
    below = nullptr;
  } else if (aOrder >= 0) {
    if (priority >= last->StackingPriority) {
      below = last;
    } else {
      CoreView* v = last;
      while (v->PrevView && priority < v->PrevView->StackingPriority) v = v->PrevView;
      below = v->PrevView;
    }
  } else {
    if (priority > last->StackingPriority) {
      below = last;
    } else {
      CoreView* v = last;
      for (int32_t i = -1; i > aOrder && v->PrevView && v->PrevView->StackingPriority >= priority;
           i--)
        v = v->PrevView;
      while (v->PrevView && priority < v->PrevView->StackingPriority) v = v->PrevView;
      below = v->PrevView;
    }
  }
  linkAbove(_this, aView, below);
  aView->Owner = _this;

  const CoreGroupMethods& slots = VnSlots<CoreGroup>(_this);
  if (aView->ViewState & CoreViewStateVisible)
    slots.InvalidateArea(_this, VnSlots<CoreView>(aView).GetClipping(aView));
  VnSet state = aView->ViewState;
  if (asView(_this)->ViewState & CoreViewStateActive) {
    if ((state & CoreViewStateEnabled) && !(state & CoreViewStateActive))
      VnSlots<CoreView>(aView).ChangeViewState(aView, CoreViewStateActive, 0);
  } else if (state & CoreViewStateActive) {
    VnSlots<CoreView>(aView).ChangeViewState(aView, 0, CoreViewStateActive);
  }
  state = aView->ViewState;
  if (!_this->Focus && (state & CoreViewStateFocusable) && (state & CoreViewStateActive) &&
      !(state & CoreViewStateIsolated))
    slots.OnSetFocus(_this, aView);
  state = aView->ViewState;
  if (((state & CoreViewStateVisible) && (state & CoreViewStateEmbedded)) ||
      (state & CoreViewStateIsOutline)) {
    aView->ViewState |= CoreViewStateArrangePending;
    requestLayout(_this, VnObj(_this));
  }
}
void CoreGroup__Add(CoreGroup* _this, CoreView* aView, int32_t aOrder) {
  VnSlots<CoreGroup>(_this).Add(_this, aView, aOrder);
}

void CoreGroup_InvalidateViewState(CoreGroup* _this) {
  asView(_this)->ViewState |= CoreViewStateViewStatePending;
  VnPostSignal(VN_SLOT(_this, CoreGroup_updateComponent), VnObj(_this));
}

static void setViewStateBit(CoreGroup* _this, VnSet aBit, VnBool aValue) {
  CoreView* view = asView(_this);
  if (aValue)
    VnSlots<CoreView>(view).ChangeViewState(view, aBit, 0);
  else
    VnSlots<CoreView>(view).ChangeViewState(view, 0, aBit);
}
void CoreGroup_OnSetVisible(CoreGroup* _this, VnBool aValue) {
  setViewStateBit(_this, CoreViewStateVisible, aValue);
}
void CoreGroup_OnSetEnabled(CoreGroup* _this, VnBool aValue) {
  setViewStateBit(_this, CoreViewStateEnabled, aValue);
}
void CoreGroup_OnSetEmbedded(CoreGroup* _this, VnBool aValue) {
  setViewStateBit(_this, CoreViewStateEmbedded, aValue);
}

static int32_t clampByte(int32_t aValue) { return aValue < 0 ? 0 : aValue > 255 ? 255 : aValue; }
static int32_t larger(int32_t a, int32_t b) { return a > b ? a : b; }

void CoreGroup_ExtendClipping(CoreGroup* _this, int32_t aLeft, int32_t aRight, int32_t aTop,
                              int32_t aBottom) {
  const int32_t left = clampByte(aLeft), right = clampByte(aRight);
  const int32_t top = clampByte(aTop), bottom = clampByte(aBottom);
  CoreView* view = asView(_this);
  CoreGroup* owner = view->Owner;
  if (owner && (view->ViewState & CoreViewStateVisible) &&
      !(view->ViewState & CoreViewStateUnclipped)) {
    const VnRect b = boundsOf(_this);
    const int32_t maxLeft = larger(left, _this->ClipLeft), maxRight = larger(right, _this->ClipRight);
    const int32_t maxTop = larger(top, _this->ClipTop), maxBottom = larger(bottom, _this->ClipBottom);
    const CoreGroupMethods& slots = VnSlots<CoreGroup>(owner);
    if (left != _this->ClipLeft)
      slots.InvalidateArea(owner, VnRect{b.X1 - maxLeft, b.Y1 - maxTop, b.X1, b.Y2 + maxBottom});
    if (right != _this->ClipRight)
      slots.InvalidateArea(owner, VnRect{b.X2, b.Y1 - maxTop, b.X2 + maxRight, b.Y2 + maxBottom});
    if (top != _this->ClipTop)
      slots.InvalidateArea(owner, VnRect{b.X1 - maxLeft, b.Y1 - maxTop, b.X2 + maxRight, b.Y1});
    if (bottom != _this->ClipBottom)
      slots.InvalidateArea(owner,
                           VnRect{b.X1 - maxLeft, b.Y2, b.X2 + maxRight, b.Y2 + maxBottom});
  }
  _this->ClipLeft = (uint8_t)left;
  _this->ClipRight = (uint8_t)right;
  _this->ClipTop = (uint8_t)top;
  _this->ClipBottom = (uint8_t)bottom;
}

void CoreGroup_updateComponent(CoreGroup* _this, XObject*) {
  CoreView* view = asView(_this);
  bool rearrange = (view->ViewState & CoreViewStateRearrange) != 0;
  if (view->ViewState & CoreViewStateLayoutPending) {
    view->ViewState &= ~(VnSet)CoreViewStateLayoutPending;
    CoreGroup_recalculateLayout(_this);
  }
  if ((view->ViewState & CoreViewStateViewStatePending) || rearrange) {
    view->ViewState &= ~(VnSet)CoreViewStateViewStatePending;
    VnSlots<CoreGroup>(_this).UpdateViewState(_this, view->ViewState);
  }
}

void CoreGroup_updateComponentWithDelay(CoreGroup* _this, XObject*) {
  VnPostSignal(VN_SLOT(_this, CoreGroup_updateComponent), VnObj(_this));
}

/* The kind of arrangement (the formation passed to each view) of an
   outline's formation. */
static int32_t formationKind(int32_t aFormation) {
  switch (aFormation) {
    case 5: case 6: return 1;
    case 7: case 8: return 2;
    case 9: case 10: return 3;
    case 11: case 12: return 4;
    default: return aFormation;
  }
}

/* Opens the next column (kinds 1, 2) or row (kinds 3, 4) of an outline of
   formation 5 to 12, starting with aView: the visible embedded views up to
   the next outline that fit into R one after another (the first always),
   the strip S of R they occupy, and the last of them (the outline itself
   when none qualifies). */
static CoreView* openRow(CoreView* aView, CoreView* aOutline, VnRect aR, int32_t aFormation,
                         int32_t aKind, VnRect* aStrip) {
  const bool column = aKind == 1 || aKind == 2;
  int32_t remaining = column ? aR.Y2 - aR.Y1 : aR.X2 - aR.X1;
  int32_t thickness = 0;
  CoreView* last = aOutline;
  bool first = true;
  for (CoreView* v = aView; v && !isOutline(v); v = v->NextView) {
    const VnSet s = v->ViewState;
    if (!(s & CoreViewStateEmbedded) || !(s & CoreViewStateVisible)) continue;
    VnRect e = VnSlots<CoreView>(v).GetExtent(v);
    int32_t along = column ? e.Y2 - e.Y1 : e.X2 - e.X1;
    int32_t across = column ? e.X2 - e.X1 : e.Y2 - e.Y1;
    if (!first && remaining - along < 0) break;
    remaining -= along;
    if (across > thickness) thickness = across;
    last = v;
    first = false;
  }
  VnRect s = aR;
  switch (aFormation) {
    case 5: case 7: s.X2 = aR.X1 + thickness; break;
    case 6: case 8: s.X1 = aR.X2 - thickness; break;
    case 9: case 11: s.Y2 = aR.Y1 + thickness; break;
    default: s.Y1 = aR.Y2 - thickness; break;
  }
  *aStrip = s;
  return last;
}

void CoreGroup_recalculateLayout(CoreGroup* _this) {
  CoreView* self = asView(_this);
  const VnRect bounds = boundsOf(_this);
  const VnRect area = VnRect{0, 0, bounds.X2 - bounds.X1, bounds.Y2 - bounds.Y1};

  /* Marking: each run from a view with ArrangePending down to the first
     outline makes that outline arrange again (unless it keeps places). */
  bool inRun = false;
  for (CoreView* v = _this->LastView; v; v = v->PrevView) {
    if (v->ViewState & CoreViewStateArrangePending) {
      v->ViewState &= ~(VnSet)CoreViewStateArrangePending;
      inRun = true;
    }
    if (inRun && isOutline(v)) {
      if (VnDown<CoreOutline>(v)->Formation != 0) v->ViewState |= CoreViewStateRearrange;
      inRun = false;
    }
  }

  bool followSize = false;
  if (self->ViewState & CoreViewStateRearrange) {
    self->ViewState &= ~(VnSet)CoreViewStateRearrange;
    followSize = !VnIsRectEmpty(area);
  }
  self->ViewState |= CoreViewStateArranging;

  CoreOutline* outline = nullptr;
  VnRect r = VnRect{0, 0, 0, 0};
  bool arranges = false;
  int32_t formation = 0, kind = 0;
  VnPoint position = VnPoint{0, 0};
  VnRect strip = VnRect{0, 0, 0, 0};
  CoreView* rowLast = nullptr;  /* the last view of the open row; null: none open */

  for (CoreView* v = _this->FirstView; v; v = v->NextView) {
    const CoreViewMethods& slots = VnSlots<CoreView>(v);
    const bool embedded = (v->ViewState & CoreViewStateEmbedded) != 0;
    if (!embedded && v->LayoutContext && followSize) slots.ArrangeView(v, area, 0);

    if (isOutline(v)) {
      outline = VnDown<CoreOutline>(v);
      formation = outline->Formation;
      kind = formationKind(formation);
      rowLast = nullptr;
      arranges = false;
      if (v->ViewState & CoreViewStateRearrange) {
        v->ViewState &= ~(VnSet)CoreViewStateRearrange;
        r = VnMoveRectPos(VnBase<CoreRectView>(outline)->Bounds, outline->ScrollOffset);
        position = VnPoint{0, 0};
        strip = r;
        arranges = !VnIsRectEmpty(r);
        if (arranges)
          VnSlots<CoreGroup>(_this).InvalidateArea(_this, VnBase<CoreRectView>(outline)->Bounds);
      }
    } else if (embedded) {
      if (arranges && formation >= 5 && formation <= 12 && !rowLast)
        rowLast = openRow(v, VnBase<CoreView>(outline), r, formation, kind, &strip);
      if (v->LayoutContext && v->LayoutContext->Outline != outline) v->LayoutContext = nullptr;
      if (arranges) {
        if (!v->LayoutContext && !(v->Layout == 0x14 && formation == 0))
          slots.initLayoutContext(v, strip, outline);
        if (v->LayoutContext) {
          VnPoint size = slots.ArrangeView(v, VnMoveRectPos(strip, position), kind);
          if (v->ViewState & CoreViewStateVisible) {
            switch (kind) {
              case 1: position.Y += size.Y; break;
              case 2: position.Y -= size.Y; break;
              case 3: position.X += size.X; break;
              case 4: position.X -= size.X; break;
              default: break;
            }
          }
        }
      }
    }

    if (rowLast && v == rowLast) {
      switch (formation) {
        case 5: case 7: position = VnPoint{position.X + (strip.X2 - strip.X1), 0}; break;
        case 6: case 8: position = VnPoint{position.X - (strip.X2 - strip.X1), 0}; break;
        case 9: case 11: position = VnPoint{0, position.Y + (strip.Y2 - strip.Y1)}; break;
        default: position = VnPoint{0, position.Y - (strip.Y2 - strip.Y1)}; break;
      }
      rowLast = nullptr;
    }
  }

  self->ViewState &= ~(VnSet)CoreViewStateArranging;
  VnSlots<CoreGroup>(_this).UpdateLayout(_this, VnGetRectSize(area));
}

VN_DEFINE_CLASS(CoreGroup, "Core::Group", VN_EMBEDDED(),
                VN_OBJECTS(FirstView, LastView, KeyHandlers, Focus), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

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

/* Grab events go to the children that are touch targets and active. */
constexpr VnSet kRootGrabFilter = CoreViewStateTouchTarget | CoreViewStateActive;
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

}  // namespace

namespace {

/* The outline an embedded view belongs to: the nearest below it among its
   siblings; null when there is none. */
CoreView* ViewOutline(CoreView* aView) {
  for (CoreView* view = aView->PrevView; view; view = view->PrevView)
    if (view->ViewState & CoreViewStateIsOutline) return view;
  return nullptr;
}

/* aArea clipped to (aX1, aY1, aX2, aY2); false when nothing is left. */
inline bool ClipArea(VnRect* aArea, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  if (aArea->X1 < aX1) aArea->X1 = aX1;
  if (aArea->Y1 < aY1) aArea->Y1 = aY1;
  if (aArea->X2 > aX2) aArea->X2 = aX2;
  if (aArea->Y2 > aY2) aArea->Y2 = aY2;
  return aArea->X1 < aArea->X2 && aArea->Y1 < aArea->Y2;
}

/* Whether some of aView's extent lies inside what its owners show, as
   drawing clips it: each owner's Bounds widened by its clip extension (an
   Unclipped owner shows its children whole) and, for an embedded view, its
   outline's Bounds (all of it when the outline is Unclipped; nothing
   without an outline), up to the top of its tree. */
bool ViewInView(CoreView* aView) {
  if (!aView->Owner) return true;
  VnRect area = CoreView__GetExtent(aView);
  if (area.X1 >= area.X2 || area.Y1 >= area.Y2) return false;
  for (CoreView* view = aView; view->Owner; view = VnBase<CoreView>(view->Owner)) {
    if (view->ViewState & CoreViewStateEmbedded) {
      CoreView* outline = ViewOutline(view);
      if (!outline) return false;
      const VnRect o = VnDown<CoreRectView>(outline)->Bounds;
      if (!(outline->ViewState & CoreViewStateUnclipped) && !ClipArea(&area, o.X1, o.Y1, o.X2, o.Y2))
        return false;
    }
    CoreGroup* owner = view->Owner;
    const VnRect b = VnBase<CoreRectView>(owner)->Bounds;
    area.X1 += b.X1;
    area.X2 += b.X1;
    area.Y1 += b.Y1;
    area.Y2 += b.Y1;
    if (!(VnBase<CoreView>(owner)->ViewState & CoreViewStateUnclipped) &&
        !ClipArea(&area, b.X1 - owner->ClipLeft, b.Y1 - owner->ClipTop, b.X2 + owner->ClipRight,
                  b.Y2 + owner->ClipBottom))
      return false;
  }
  return true;
}

/* Bit d set for the view d owners above aView (0: aView) that is hidden,
   up to the top of its tree (not the top itself); the 32nd and higher
   share the last bit. */
uint32_t ViewHiddenMask(const CoreView* aView) {
  uint32_t mask = 0, bit = 1;
  for (const CoreView* view = aView; view->Owner; view = VnBase<CoreView>(view->Owner)) {
    if (!(view->ViewState & CoreViewStateVisible)) mask |= bit;
    if (bit != 0x80000000u) bit <<= 1;
  }
  return mask;
}

/* The root's notes of the take of aFinger by aView (whenever the root gives
   a finger to a view): which of the view and its owners were hidden,
   whether it was wholly out of view; no list has reloaded it yet. A control
   may be pressed while hidden or out of view (it is hit as long as it takes
   part in input), so only what changes after the take lets it go. */
void RootNoteTake(CoreRoot* _this, int32_t aFinger, CoreView* aView) {
  const uint16_t bit = (uint16_t)(1u << aFinger);
  CORE_ROOT_AT(_this->HiddenAtTake, aFinger) = ViewHiddenMask(aView);
  _this->UnseenAtTake = ViewInView(aView) ? (uint16_t)(_this->UnseenAtTake & ~bit)
                                          : (uint16_t)(_this->UnseenAtTake | bit);
  _this->ItemReloaded = (uint16_t)(_this->ItemReloaded & ~bit);
}

/* A list loads aItemView with an item: every finger whose target is that
   view or lies inside it is noted, and the root lets it go at its next
   movement or hold tick (CoreViewKeepsTouch), as one whose view left the
   tree, though the view is back in the list: it now shows another item. */
void RootNoteItemLoaded(CoreView* aItemView) {
  CoreRoot* root = CoreView__GetRoot(aItemView);
  if (!root) return;
  for (int32_t finger = 0; finger < CORE_ROOT_FINGERS; finger++)
    for (CoreView* view = root->CursorTargets[finger]; view; view = VnBase<CoreView>(view->Owner))
      if (view == aItemView) {
        root->ItemReloaded = (uint16_t)(root->ItemReloaded | (1u << finger));
        break;
      }
}

}  // namespace

/* Whether aView may keep the finger it holds: it lies in a root's tree, it
   and every owner below the root take part in input (TouchTarget and
   Active, none of Isolated, InputBlocked, InputSuspended) and are shown,
   some of its extent lies inside what its owners show (ViewInView), and no
   list reloaded its item view since the take. With aFinger (0 to 9) the
   root's notes of that finger's take apply: a view hidden at the take
   (itself or an owner) may stay hidden, one wholly out of view at the take
   may stay so; an owner hidden after the take still lets go. Any other
   finger number (-1) takes the view as it is now. The root itself always
   may. The root lets go of a finger whose target fails this (RootHolds),
   and the touch handlers make that release act on nothing. */
bool CoreViewKeepsTouch(CoreView* aView, int32_t aFinger) {
  constexpr VnSet kWanted = CoreViewStateTouchTarget | CoreViewStateActive;
  constexpr VnSet kIgnored =
      CoreViewStateIsolated | CoreViewStateInputBlocked | CoreViewStateInputSuspended;
  uint32_t hidden = 0, bit = 1;
  CoreView* view = aView;
  for (; view->Owner; view = VnBase<CoreView>(view->Owner)) {
    if ((view->ViewState & kWanted) != kWanted || (view->ViewState & kIgnored)) return false;
    if (!(view->ViewState & CoreViewStateVisible)) hidden |= bit;
    if (bit != 0x80000000u) bit <<= 1;
  }
  CoreRoot* root = VnCast<CoreRoot>(VnObj(view));
  if (!root) return false;
  if (view == aView) return true;
  if (!RootFingerValid(aFinger)) return !hidden && ViewInView(aView);
  const uint32_t finger = 1u << aFinger;
  if (root->ItemReloaded & finger) return false;
  if (hidden & ~CORE_ROOT_AT(root->HiddenAtTake, aFinger)) return false;
  return (root->UnseenAtTake & finger) || ViewInView(aView);
}

namespace {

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

/* The root's own HandleEvent hears every press, movement and release of a
   finger once the views have had theirs, whether a view took it or not
   (positions on the screen): a derived root can keep its rules for every
   touch (the application's inactivity delay) without being a touch target
   itself, so the hit test, the grabs and the events of the views stay as
   they are. A root that is itself the target has had the event already. */
void RootHearTouch(CoreRoot* _this, CoreView* aTarget, int32_t aFinger, VnBool aDown,
                   int32_t aStrikeCount, int32_t aHoldPeriod, VnPoint aPosition) {
  CoreView* root = VnBase<CoreView>(_this);
  if (aTarget == root) return;
  const VnPoint pressed = CORE_ROOT_AT(_this->PressPositions, aFinger);
  RootSendEvent(root, VnBase<CoreEvent>(RootNewCursorEvent(_this, aFinger, aDown, 0, aStrikeCount,
                                                           aHoldPeriod, pressed, aPosition, pressed,
                                                           aPosition)));
}

/* The movement of aFinger by aDelta to aPosition, heard by the root: a drag
   event in screen positions from the finger's press. */
void RootHearMove(CoreRoot* _this, CoreView* aTarget, int32_t aFinger, VnPoint aDelta,
                  VnPoint aPosition) {
  CoreView* root = VnBase<CoreView>(_this);
  if (aTarget == root) return;
  CoreDragEvent* event = VnNew<CoreDragEvent>();
  RootStamp(_this, VnBase<CoreEvent>(event));
  event->Finger = aFinger;
  event->Offset = aDelta;
  event->StrikeCount = CORE_ROOT_AT(_this->StrikeCounts, aFinger) + 1;
  event->HoldPeriod = aTarget ? CORE_ROOT_AT(_this->HoldPeriods, aFinger) : 0;
  event->HittingPos = event->GlobalHittingPos = CORE_ROOT_AT(_this->PressPositions, aFinger);
  event->CurrentPos = event->GlobalCurrentPos = aPosition;
  RootSendEvent(root, VnBase<CoreEvent>(event));
}

/* The release of aFinger by aTarget, whose grab has already been cleared:
   the release cursor event at aLocal (in the target's owner) and aGlobal,
   then the release grab event. A let-go release (aLetGo: the target no
   longer keeps the finger) is noted in LettingGo while the target hears it
   (TouchLetGo); a hand-over (aAutoDeflected) never is one. */
void RootRelease(CoreRoot* _this, CoreView* aTarget, int32_t aFinger, VnPoint aLocal,
                 VnPoint aGlobal, VnBool aAutoDeflected, bool aLetGo) {
  const int32_t strikes = CORE_ROOT_AT(_this->StrikeCounts, aFinger) + 1;
  const VnPoint offset = CORE_ROOT_AT(_this->HitOffsets, aFinger);
  const uint16_t bit = (uint16_t)(1u << aFinger);
  if (aLetGo) _this->LettingGo = (uint16_t)(_this->LettingGo | bit);
  RootSendEvent(aTarget, VnBase<CoreEvent>(RootNewCursorEvent(
                             _this, aFinger, 0, aAutoDeflected, strikes,
                             CORE_ROOT_AT(_this->HoldPeriods, aFinger),
                             VnMovePointPos(CORE_ROOT_AT(_this->HitPositions, aFinger), offset),
                             VnMovePointPos(aLocal, offset),
                             CORE_ROOT_AT(_this->PressPositions, aFinger), aGlobal)));
  _this->LettingGo = (uint16_t)(_this->LettingGo & ~bit);
  RootBroadcastGrab(_this, aTarget, 0, aAutoDeflected, aGlobal, strikes, aFinger);
}

/* Whether aTarget still holds finger aFinger at aPosition, with the
   position in its owner's coordinates in aLocal.

   A held finger stays with its target until it lifts, the target hands it
   on (deflection, retargeting), or the target no longer keeps it: the
   target left the tree; it or an owner was disabled, taken out of input,
   or hidden after it took the finger (the views hidden at the take may
   stay hidden: a control pressed while hidden keeps its finger); a slide,
   scroll or list carried it wholly out of what its owners show (one
   wholly out of view at the take may stay out; one still partly shown
   keeps the finger); or a list loaded the item view it lies in with an
   item (CoreViewKeepsTouch). The root finds that at the finger's next
   movement or hold tick, or at its lift, and lets the finger go: the
   target gets its release and the release grab event is broadcast, as at
   a lift, and a touch handler takes that release as one outside it (no
   pass-through, no fling), so that nothing acts on it: a repeat stops, a
   drag keeps the value it had. Being checked there and not when the state
   changes, a handler that disables itself while it deflects or retargets
   its finger (or re-enables itself after it) hands the finger on as
   before, and a target carried out and back between two looks keeps it. */
bool RootHolds(CoreRoot* _this, CoreView* aTarget, int32_t aFinger, VnPoint aPosition, VnPoint* aLocal) {
  return RootLocalPosition(_this, aTarget, aPosition, aLocal) && CoreViewKeepsTouch(aTarget, aFinger);
}

/* The movement step of a finger (also run before its press and release):
   a drag event, or the release when the target no longer holds it. */
VnBool RootDriveMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition) {
  if (!RootFingerValid(aFinger)) return 0;
  const VnPoint delta = VnMovePointNeg(aPosition, CORE_ROOT_AT(_this->Positions, aFinger));
  CORE_ROOT_AT(_this->Positions, aFinger) = aPosition;
  CoreView* target = CORE_ROOT_AT(_this->CursorTargets, aFinger);
  if (target == nullptr || VnIsPointNull(delta)) return 0;

  VnPoint local;
  if (!RootHolds(_this, target, aFinger, aPosition, &local)) {
    _this->CurrentFinger = aFinger;
    CORE_ROOT_AT(_this->CursorTargets, aFinger) = nullptr;
    RootRelease(_this, target, aFinger, CORE_ROOT_AT(_this->LocalPositions, aFinger), aPosition, 0, true);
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
  // Enabled, FocusPath, Focused, Active, TouchTarget, Focusable, AlphaBlended, Visible.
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
  if (aThis->Owner == nullptr && ((aSetState | aClearState) & (CoreViewStateVisible | CoreViewStateAlphaBlended)))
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
  if (aThis->Opacity != old && view->Owner == nullptr && (view->ViewState & CoreViewStateVisible))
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
  view->ViewState |= CoreViewStateFocused;
  if (_this->FocusPathRoot) view->ViewState |= CoreViewStateFocusPath;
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
      RootHearTouch(_this, nullptr, aFinger, 1, strikes, 0, position);
      _this->TimeStamp = 0;
      return 0;
    }
    CoreView* target = hit->View;
    const VnPoint offset = hit->Offset;
    RootBroadcastGrab(_this, target, 1, 0, position, strikes, aFinger);

    VnPoint local;
    RootLocalPosition(_this, target, position, &local);
    CORE_ROOT_AT(_this->CursorTargets, aFinger) = target;
    RootNoteTake(_this, aFinger, target);
    CORE_ROOT_AT(_this->HitOffsets, aFinger) = offset;
    CORE_ROOT_AT(_this->HitPositions, aFinger) = local;
    CORE_ROOT_AT(_this->LocalPositions, aFinger) = local;
    CORE_ROOT_AT(_this->HoldPeriods, aFinger) = 0;
    if (!_this->CursorHoldTimer.Enabled) CoreTimer_OnSetEnabled(&_this->CursorHoldTimer, 1);
    _this->CurrentFinger = aFinger;
    const VnPoint at = VnMovePointPos(local, offset);
    RootSendEvent(target, VnBase<CoreEvent>(RootNewCursorEvent(
                              _this, aFinger, 1, 0, strikes, 0, at, at, position, position)));
    RootHearTouch(_this, target, aFinger, 1, strikes, 0, position);
    result = 1;
  } else {
    CoreView* target = CORE_ROOT_AT(_this->CursorTargets, aFinger);
    if (target != nullptr) {
      VnPoint local;
      if (!RootLocalPosition(_this, target, position, &local))
        local = CORE_ROOT_AT(_this->LocalPositions, aFinger);
      // A finger lifted before the root found that its target no longer
      // keeps it is let go by this release.
      const bool letGo = !CoreViewKeepsTouch(target, aFinger);
      _this->CurrentFinger = aFinger;
      CORE_ROOT_AT(_this->CursorTargets, aFinger) = nullptr;
      RootRelease(_this, target, aFinger, local, position, 0, letGo);
      result = 1;
    }
    RootHearTouch(_this, target, aFinger, 0, CORE_ROOT_AT(_this->StrikeCounts, aFinger) + 1,
                  target ? CORE_ROOT_AT(_this->HoldPeriods, aFinger) : 0, position);
  }
  _this->TimeStamp = 0;
  return result;
}
VnBool CoreRoot__DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger,
                                        VnPoint aPosition) {
  return CoreRoot_DriveMultiTouchHitting(_this, aDown, aFinger, aPosition);
}

VnBool CoreRoot_DriveMultiTouchMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition) {
  // A finger that moves is touch, whether a view holds it or not.
  const bool valid = RootFingerValid(aFinger);
  const VnPoint delta =
      valid ? VnMovePointNeg(aPosition, CORE_ROOT_AT(_this->Positions, aFinger)) : VnNewPoint(0, 0);
  CoreView* target = valid ? CORE_ROOT_AT(_this->CursorTargets, aFinger) : nullptr;
  const VnBool result = RootDriveMovement(_this, aFinger, aPosition);
  if (!VnIsPointNull(delta)) RootHearMove(_this, target, aFinger, delta, aPosition);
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
    if (!RootHolds(_this, target, finger, position, &local)) {
      // The target no longer holds the finger (RootHolds): its release now.
      _this->CurrentFinger = finger;
      CORE_ROOT_AT(_this->CursorTargets, finger) = nullptr;
      RootRelease(_this, target, finger, CORE_ROOT_AT(_this->LocalPositions, finger), position, 0, true);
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

namespace {

/* The deflection of CurrentFinger to aView (see CoreRoot_DeflectCursor). */
void RootDeflect(CoreRoot* _this, CoreView* aView, VnPoint aOffset) {
  const int32_t finger = _this->CurrentFinger;
  if (!RootFingerValid(finger)) return;
  CoreView* target = CORE_ROOT_AT(_this->CursorTargets, finger);
  if (target == nullptr || target == aView) return;

  const VnPoint position = CORE_ROOT_AT(_this->Positions, finger);
  CORE_ROOT_AT(_this->CursorTargets, finger) = nullptr;
  RootRelease(_this, target, finger, CORE_ROOT_AT(_this->LocalPositions, finger), position, 1, false);

  VnPoint local;
  if (aView == nullptr || !RootLocalPosition(_this, aView, position, &local)) return;
  RootBroadcastGrab(_this, aView, 1, 1, position, CORE_ROOT_AT(_this->StrikeCounts, finger) + 1,
                    finger);
  CORE_ROOT_AT(_this->CursorTargets, finger) = aView;
  RootNoteTake(_this, finger, aView);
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
}

}  // namespace

void CoreRoot_DeflectCursor(CoreRoot* _this, CoreView* aView, VnPoint aOffset) {
  RootDeflect(_this, aView, aOffset);
  _this->TimeStamp = 0;
}

void CoreRoot_RetargetCursorWithReason(CoreRoot* _this, CoreView* aDedicated, CoreView* aFallback,
                                       CoreView* aStartView, VnSet aReason) {
  const int32_t finger = _this->CurrentFinger;
  CoreView* target = RootFingerValid(finger) ? CORE_ROOT_AT(_this->CursorTargets, finger) : nullptr;
  if (target != nullptr) {
    if (aDedicated == RootAsView(_this)) aDedicated = nullptr;
    CoreCursorHit* hit = RootHitTest(_this, RootTouchArea(CORE_ROOT_AT(_this->Positions, finger)),
                                     finger, 1, aDedicated, aStartView, aReason);
    if (hit != nullptr && hit->View != nullptr) {
      if (hit->View != target) RootDeflect(_this, hit->View, hit->Offset);
    } else if (aFallback != target) {
      RootDeflect(_this, aFallback, VnNewPoint(0, 0));
    }
  }
  _this->TimeStamp = 0;
}

void CoreRoot_RetargetCursor(CoreRoot* _this, CoreView* aDedicated, CoreView* aFallback,
                             CoreView* aStartView) {
  CoreRoot_RetargetCursorWithReason(_this, aDedicated, aFallback, aStartView, 0);
}

/* (end of root) */

/*------------------------------------------------------------------------------
 * Touch and key handlers
 *----------------------------------------------------------------------------*/

#include "CoreStrings.h"
#include "Effects.h"
#include "Views.h"

namespace {

constexpr uint32_t kTouchFingerBits = 0xFFF;        /* bits 0..11                */
constexpr uint32_t kTouchFingerAndTrackBits = 0xFFFFFF; /* bits 0..23            */
constexpr uint32_t kTouchTrackingProperEnd = 0x1FFFFFF;
constexpr int32_t kTouchFingers = 10;

/* What the finger-state rules leave of an event for a handler to process. */
enum TouchStep { TouchIgnored, TouchPress, TouchHold, TouchRelease, TouchDrag };

bool TouchTrackingProper(uint32_t aState) {
  return aState >= CoreFingerTracking && aState <= kTouchTrackingProperEnd;
}
bool TouchIsTracked(uint32_t aState, int32_t aFinger) {
  return aFinger >= 0 && aFinger < kTouchFingers && (aState & (0x1000u << aFinger)) != 0;
}

/* The reason a handler hands a finger on with at a hold while hand-over is
   pending: the simple handler's last condition, none for the slide
   handler. */
VnSet TouchHandOverReason(CoreSimpleTouchHandler* aHandler) { return aHandler->RetargetReason; }
VnSet TouchHandOverReason(CoreSlideTouchHandler*) { return 0; }
void TouchForgetReason(CoreSimpleTouchHandler* aHandler) { aHandler->RetargetReason = 0; }
void TouchForgetReason(CoreSlideTouchHandler*) {}

/* A 64-bit result clamped into 32 bits. */
int32_t TouchClamp32(int64_t aValue) {
  return aValue > INT32_MAX ? INT32_MAX : aValue < INT32_MIN ? INT32_MIN : (int32_t)aValue;
}

/* aPosition (screen) in the coordinates of aView's owner: the origins of the
   owners up to the root subtracted. False when the view is not in a root's
   tree. */
bool TouchOwnerLocal(CoreView* aView, VnPoint aPosition, VnPoint* aLocal) {
  *aLocal = aPosition;
  for (CoreGroup* group = aView->Owner; group; group = VnBase<CoreView>(group)->Owner) {
    if (VnCast<CoreRoot>(group)) return true;
    const VnRect bounds = VnBase<CoreRectView>(group)->Bounds;
    *aLocal = VnMovePointNeg(*aLocal, VnNewPoint(bounds.X1, bounds.Y1));
  }
  return false;
}

/* The centre of a touch area (the halves of the sums truncated toward
   zero). */
VnPoint TouchAreaCentre(VnRect aArea) {
  return VnNewPoint((int32_t)VnDivInt64((int64_t)aArea.X1 + aArea.X2, 2),
                    (int32_t)VnDivInt64((int64_t)aArea.Y1 + aArea.Y2, 2));
}

/* The hit of a rectangle on the touch area: none when they do not meet;
   else the offset from the area's centre to the nearest point of the
   rectangle (0 inside) and its squared length. */
CoreCursorHit* TouchRectHit(CoreView* aView, VnRect aArea, VnRect aRect) {
  const VnRect r = VnIntersectRect(aArea, aRect);
  if (VnIsRectEmpty(r)) return nullptr;
  const VnPoint c = TouchAreaCentre(aArea);
  const int32_t cx = c.X, cy = c.Y;
  const int32_t dx = r.X1 > cx ? r.X1 - cx : r.X2 <= cx ? r.X2 - cx - 1 : 0;
  const int32_t dy = r.Y1 > cy ? r.Y1 - cy : r.Y2 <= cy ? r.Y2 - cy - 1 : 0;
  CoreCursorHit* hit = VnNew<CoreCursorHit>();
  hit->View = aView;
  hit->Offset = VnNewPoint(dx, dy);
  hit->Distance = TouchClamp32((int64_t)dx * dx + (int64_t)dy * dy);
  return hit;
}

/* The hit of a quad that is not a rectangle: the first of nine probe points
   of the area inside it. */
CoreCursorHit* TouchQuadHit(CoreQuadView* aQuad, VnRect aArea) {
  const VnPoint c = TouchAreaCentre(aArea);
  const int32_t cx = c.X, cy = c.Y;
  const VnPoint probes[9] = {{cx, cy},           {aArea.X1, cy},       {cx, aArea.Y1},
                             {aArea.X2, cy},     {cx, aArea.Y2},       {aArea.X1, aArea.Y1},
                             {aArea.X2, aArea.Y1}, {aArea.X1, aArea.Y2}, {aArea.X2, aArea.Y2}};
  for (const VnPoint& probe : probes) {
    if (!CoreQuadView_IsPointInside(aQuad, probe)) continue;
    CoreCursorHit* hit = VnNew<CoreCursorHit>();
    hit->View = VnBase<CoreView>(aQuad);
    hit->Offset = VnNewPoint(probe.X - cx, probe.Y - cy);
    hit->Distance = TouchClamp32((int64_t)hit->Offset.X * hit->Offset.X +
                                 (int64_t)hit->Offset.Y * hit->Offset.Y);
    return hit;
  }
  return nullptr;
}

/* A release while the handler tracks no finger: the view below the handler
   that a 1 x 1 hit test at the release finds gets a press and then a
   release of every finger still pressed on the handler. The root's grabs
   stay as they are. */
void TouchPassThrough(CoreView* aHandler, CoreCursorEvent* aRelease, uint32_t aFingers) {
  CoreRoot* root = CoreView__GetRoot(aHandler);
  if (!root) return;
  CoreView* start = aHandler->PrevView;
  if (!start && aHandler->Owner) start = VnBase<CoreView>(aHandler->Owner);
  const VnPoint at = aRelease->GlobalCurrentPos;
  CoreCursorHit* hit = CoreView__CursorHitTest(VnBase<CoreView>(root), VnNewRect(at.X, at.Y, at.X + 1, at.Y + 1),
                                               aRelease->Finger, aRelease->StrikeCount, nullptr, start, 0);
  if (!hit || !hit->View) return;
  CoreView* target = hit->View;
  for (int pass = 0; pass < 2; pass++) {
    const VnBool down = pass == 0;
    for (int32_t finger = 0; finger < kTouchFingers; finger++) {
      if (!(aFingers & (1u << finger))) continue;
      CoreCursorEvent* event = VnNew<CoreCursorEvent>();
      event->Down = down;
      event->AutoDeflected = down;
      event->HoldPeriod = 0;
      event->Finger = finger;
      event->StrikeCount = aRelease->StrikeCount;
      event->HittingPos = aRelease->CurrentPos;
      event->CurrentPos = aRelease->CurrentPos;
      event->GlobalHittingPos = at;
      event->GlobalCurrentPos = at;
      CoreView__HandleEvent(target, VnBase<CoreEvent>(event));
    }
  }
}

/* A release by which the root lets the handler go (it no longer keeps its
   finger, CoreViewKeepsTouch: the root found that at a movement, a hold
   tick or the lift; or the handler has left the tree): it counts as a
   release outside the handler. A hand-over (AutoDeflected) is not one, nor
   a release passed through from a handler above (its own, not the root's). */
bool TouchLetGo(CoreView* aHandler, CoreCursorEvent* aRelease) {
  if (aRelease->Down || aRelease->AutoDeflected) return false;
  CoreRoot* root = CoreView__GetRoot(aHandler);
  if (!root) return true;
  const int32_t finger = aRelease->Finger;
  return finger >= 0 && finger < CORE_ROOT_FINGERS && (root->LettingGo >> finger & 1u);
}

/* The finger-state rules both handlers apply to a cursor or drag event:
   the word updated, the hand-over of a held finger, the pass-through of a
   release, and what remains to be processed. */
template <class THandler>
TouchStep TouchFingerStep(THandler* aHandler, CoreEvent* aEvent) {
  CoreView* view = VnBase<CoreView>(aHandler);
  if (CoreDragEvent* drag = VnCast<CoreDragEvent>(aEvent)) {
    const uint32_t state = aHandler->FingerState;
    return TouchIsTracked(state, drag->Finger) && TouchTrackingProper(state) ? TouchDrag : TouchIgnored;
  }
  CoreCursorEvent* cursor = VnCast<CoreCursorEvent>(aEvent);
  if (!cursor) return TouchIgnored;
  const int32_t finger = cursor->Finger;
  if (finger < 0 || finger >= kTouchFingers) return TouchIgnored;
  const uint32_t bit = 1u << finger;

  if (cursor->Down && cursor->HoldPeriod <= 0) {
    aHandler->HandOverDelay = cursor->AutoDeflected ? 0 : 50;
    aHandler->FingerState |= bit;
    if ((aHandler->FingerState & kTouchFingerBits) == bit)
      aHandler->FingerState |= (0x1000u << finger) | CoreFingerTracking;
    const uint32_t state = aHandler->FingerState;
    return TouchIsTracked(state, finger) && TouchTrackingProper(state) ? TouchPress : TouchIgnored;
  }

  if (cursor->Down) {
    if (cursor->HoldPeriod > aHandler->HandOverDelay && aHandler->FingerState < CoreFingerTracking)
      aHandler->FingerState |= CoreFingerHandOver;
    if (aHandler->FingerState & CoreFingerHandOver)
      if (CoreRoot* root = CoreView__GetRoot(view))
        CoreRoot_RetargetCursorWithReason(root, nullptr, nullptr, view, TouchHandOverReason(aHandler));
    /* The hand-over may have taken the finger (a release came meanwhile). */
    const uint32_t state = aHandler->FingerState;
    if (!TouchIsTracked(state, finger)) return TouchIgnored;
    if ((state & CoreFingerTracking) && (state & CoreFingerFinishing)) {
      aHandler->FingerState = state & CoreFingerPressed;
      return TouchRelease;
    }
    return TouchTrackingProper(state) ? TouchHold : TouchIgnored;
  }

  if (aHandler->FingerState < CoreFingerTracking && !TouchLetGo(view, cursor))
    TouchPassThrough(view, cursor, aHandler->FingerState & CoreFingerPressed);
  uint32_t state = (aHandler->FingerState & ~bit) |
                   (cursor->AutoDeflected ? CoreFingerFinishing | CoreFingerHandOver : CoreFingerFinishing);
  if (!(state & kTouchFingerBits)) TouchForgetReason(aHandler);
  if (!(state & kTouchFingerAndTrackBits)) state = 0;
  aHandler->FingerState = state;
  if (!TouchIsTracked(state, finger) || !(state & CoreFingerTracking)) return TouchIgnored;
  aHandler->FingerState = state & CoreFingerPressed;
  return TouchRelease;
}

/* The simple handler's reaction to an event the finger state let through. */
void SimpleProcess(CoreSimpleTouchHandler* _this, CoreEvent* aEvent, TouchStep aStep) {
  XObject* self = VnObj(_this);
  CoreQuadView* quad = VnBase<CoreQuadView>(_this);
  const VnBool wasInside = aStep == TouchPress ? 0 : _this->Inside;
  CoreDragEvent* drag = VnCast<CoreDragEvent>(aEvent);
  CoreCursorEvent* cursor = VnCast<CoreCursorEvent>(aEvent);
  const bool letGo = cursor && TouchLetGo(VnBase<CoreView>(_this), cursor);
  if (drag) {
    _this->Down = 1;
    _this->Inside = CoreQuadView_IsPointInside(quad, drag->CurrentPos);
    _this->HittingPos = drag->HittingPos;
    _this->CurrentPos = drag->CurrentPos;
    _this->Offset = drag->Offset;
    _this->StrikeCount = drag->StrikeCount;
    _this->HoldPeriod = drag->HoldPeriod;
    _this->AutoDeflected = 0;
    _this->Finger = drag->Finger;
    _this->Time = aEvent->Time;
    VnSignal(_this->OnDrag, self);
  } else {
    _this->Down = aStep != TouchRelease;
    _this->Inside = !letGo && CoreQuadView_IsPointInside(quad, cursor->CurrentPos);
    _this->HittingPos = cursor->HittingPos;
    _this->CurrentPos = cursor->CurrentPos;
    _this->Offset = VnNewPoint(0, 0);
    _this->StrikeCount = cursor->StrikeCount;
    _this->HoldPeriod = cursor->HoldPeriod;
    _this->AutoDeflected = cursor->AutoDeflected;
    _this->Finger = cursor->Finger;
    _this->Time = aEvent->Time;
  }
  if (aStep == TouchPress) VnSignal(_this->OnPress, self);

  if (aStep == TouchRelease) {
    /* A finger let go leaves the handler it was in before the release. */
    if (_this->Entered && (_this->Inside || letGo) && wasInside) {
      _this->Entered = 0;
      VnSignal(_this->OnLeave, self);
    }
    VnSignal(_this->OnRelease, self);
    return;
  }
  if (_this->Inside && !wasInside) {
    _this->Entered = 1;
    VnSignal(_this->OnEnter, self);
  }
  if (_this->Entered && !_this->Inside && wasInside) {
    _this->Entered = 0;
    VnSignal(_this->OnLeave, self);
  }

  /* Hand-over: only the configured conditions count; the last that holds
     gives the reason. */
  const VnSet condition = _this->RetargetCondition;
  if (!condition) return;
  VnSet reason = 0;
  if ((condition & CoreRetargetLongPress) && cursor && cursor->HoldPeriod >= 1000)
    reason = CoreRetargetLongPress;
  if (drag) {
    const int32_t offset = _this->RetargetOffset;
    const int64_t dx = (int64_t)drag->GlobalCurrentPos.X - drag->GlobalHittingPos.X;
    const int64_t dy = (int64_t)drag->GlobalCurrentPos.Y - drag->GlobalHittingPos.Y;
    if ((condition & CoreRetargetWipeUp) && dy <= -offset) reason = CoreRetargetWipeUp;
    if ((condition & CoreRetargetWipeDown) && dy >= offset) reason = CoreRetargetWipeDown;
    if ((condition & CoreRetargetWipeLeft) && dx <= -offset) reason = CoreRetargetWipeLeft;
    if ((condition & CoreRetargetWipeRight) && dx >= offset) reason = CoreRetargetWipeRight;
  }
  if (!reason) return;
  _this->RetargetReason = reason;
  CoreView* view = VnBase<CoreView>(_this);
  if (CoreRoot* root = CoreView__GetRoot(view))
    CoreRoot_RetargetCursorWithReason(root, nullptr, view, view, reason);
}

/* Another finger pressed in the area of a handler that hands its finger on
   for that reason: the hand-over happens at the tracked finger's next
   hold. */
void SimpleGrab(CoreSimpleTouchHandler* _this, CoreCursorGrabEvent* aGrab) {
  CoreView* view = VnBase<CoreView>(_this);
  const uint32_t state = _this->FingerState;
  if (!(_this->RetargetCondition & CoreRetargetOtherFinger) || state == 0 ||
      state >= CoreFingerFinishing || !aGrab->Down || !aGrab->Target || aGrab->Target == view)
    return;
  VnPoint local;
  if (!TouchOwnerLocal(view, aGrab->GlobalCurrentPos, &local)) return;
  if (!VnIsPointInRect(CoreView__GetExtent(view), local)) return;
  _this->RetargetReason = CoreRetargetOtherFinger;
  _this->FingerState |= CoreFingerHandOver;
}

/* The speed of one axis at aTime: its start speed plus its acceleration
   over the time since the axis started. */
float SlideSpeedAt(float aSpeed, float aAccel, uint32_t aStartTime, uint32_t aTime) {
  const float t = (float)(aTime - aStartTime) * 0.001f;
  return aSpeed + aAccel * t;
}

void SlideDetachTimer(CoreSlideTouchHandler* _this) {
  if (!_this->Timer) return;
  VnDetachObjObserver(VN_SLOT(_this, CoreSlideTouchHandler_timerSlot), VnObj(_this->Timer), 0);
  _this->Timer = nullptr;
}

/* The motion stops where it is: the speeds it has now are kept (0 on a
   snapping axis), the accelerations and snaps end. */
void SlideHoldMotion(CoreSlideTouchHandler* _this, uint32_t aTime) {
  _this->SpeedX = _this->SnappingX ? 0.0f
                                   : SlideSpeedAt(_this->SpeedX, _this->AccelX, _this->StartTimeX, aTime);
  _this->SpeedY = _this->SnappingY ? 0.0f
                                   : SlideSpeedAt(_this->SpeedY, _this->AccelY, _this->StartTimeY, aTime);
  _this->SnappingX = 0;
  _this->SnappingY = 0;
  _this->AccelX = 0.0f;
  _this->AccelY = 0.0f;
}

/* The snap points around s: the steps of aStep counted down from aMax,
   limited to aMin .. aMax. */
void SlideSnapPoints(int64_t s, int32_t aMin, int32_t aMax, int32_t aStep, int64_t* aUpper,
                     int64_t* aLower) {
  if (aStep >= 2) {
    const int64_t r = VnModInt64((int64_t)aMax - s, aStep);
    *aUpper = s + r < aMax ? s + r : aMax;
    *aLower = s + r - aStep > aMin ? s + r - aStep : aMin;
  } else {
    *aUpper = s;
    *aLower = s;
  }
}

/* The fling and snap of one axis after a release: the speed, target and
   acceleration that bring the offset aPosition to the snap point (or
   natural stop) at 20 px/s. */
void SlideFlingAxis(int32_t aPosition, int32_t aMin, int32_t aMax, int32_t aStep, float aDecel,
                    float* aSpeed, int32_t* aTarget, float* aAccel) {
  const int64_t p = aPosition;
  if (!(p > aMin && p < aMax)) {
    *aSpeed = 0.0f;
    return;
  }
  float v = *aSpeed;
  int64_t target;
  if (v != 0.0f) {
    const int64_t distance = VnFloatToInt32(v * v / (2.0f * aDecel));
    int64_t s = v > 0.0f ? p + distance : p - distance;
    if (s < aMin) s = aMin;
    if (s > aMax) s = aMax;
    int64_t upper, lower;
    SlideSnapPoints(s, aMin, aMax, aStep, &upper, &lower);
    if (v > 0.0f)
      target = (p < lower && s - lower < upper - s) ? lower : upper;
    else
      target = (upper < p && upper - s < s - lower) ? upper : lower;
    if (target == p) {
      *aSpeed = 0.0f;
      return;
    }
    if (target > s)
      v += VnMathSqrt(2.0f * aDecel * (float)(target - s));
    else if (target < s)
      v -= VnMathSqrt(2.0f * aDecel * (float)(s - target));
    if (v > 0.0f)
      v += 20.0f;
    else if (v < 0.0f)
      v -= 20.0f;
  } else {
    if (aStep < 2) return;
    int64_t upper, lower;
    SlideSnapPoints(p, aMin, aMax, aStep, &upper, &lower);
    target = upper - p <= p - lower ? upper : lower;
    if (target == p) return;
    const float d = (float)(target - p);
    v = d > 0.0f ? VnMathSqrt(2.0f * aDecel * d) + 20.0f : -20.0f - VnMathSqrt(-2.0f * aDecel * d);
  }
  *aSpeed = v;
  *aTarget = (int32_t)target;
  *aAccel = (400.0f - v * v) / (2.0f * (float)(target - p));
}

/* Fling and snap of both axes from the speeds kept, then the motion on the
   effect timer (also without motion: its first step ends the slide). */
void SlideFling(CoreSlideTouchHandler* _this, uint32_t aTime) {
  SlideFlingAxis(_this->Offset.X, _this->MinOffset.X, _this->MaxOffset.X, _this->SnapNext.X,
                 _this->Deceleration, &_this->SpeedX, &_this->TargetX, &_this->AccelX);
  SlideFlingAxis(_this->Offset.Y, _this->MinOffset.Y, _this->MaxOffset.Y, _this->SnapNext.Y,
                 _this->Deceleration, &_this->SpeedY, &_this->TargetY, &_this->AccelY);
  _this->StartX = _this->Offset.X;
  _this->StartY = _this->Offset.Y;
  _this->StartTimeX = aTime;
  _this->StartTimeY = aTime;
  _this->Timer = VnAutoObject<EffectsEffectTimerClass>(&EffectsEffectTimer);
  VnAttachObjObserver(VN_SLOT(_this, CoreSlideTouchHandler_timerSlot), VnObj(_this->Timer), 0);
}

/* The offset beyond a limit counts half, rounded toward the limit. */
int32_t SlideDamped(int64_t aValue, int32_t aMin, int32_t aMax) {
  if (aValue < aMin) return TouchClamp32(aMin + VnDivInt64(aValue - aMin, 2));
  if (aValue > aMax) return TouchClamp32(aMax + VnDivInt64(aValue - aMax, 2));
  return (int32_t)aValue;
}

void SlideMoveTo(CoreSlideTouchHandler* _this, VnPoint aOffset) {
  if (!VnCompPoint(aOffset, _this->Offset)) return;
  _this->Delta = VnNewPoint(TouchClamp32((int64_t)aOffset.X - _this->Offset.X),
                            TouchClamp32((int64_t)aOffset.Y - _this->Offset.Y));
  _this->Offset = aOffset;
  VnSignal(_this->OnSlideConnection, VnObj(_this));
  VnSignal(_this->OnSlide, VnObj(_this));
}

void SlidePress(CoreSlideTouchHandler* _this, CoreCursorEvent* aEvent) {
  _this->Down = 1;
  _this->Finger = aEvent->Finger;
  _this->HittingPos = aEvent->HittingPos;
  SlideDetachTimer(_this);
  if (_this->Sliding) {
    SlideHoldMotion(_this, VnBase<CoreEvent>(aEvent)->Time);
  } else {
    _this->SpeedX = 0.0f;
    _this->SpeedY = 0.0f;
    _this->SnappingX = 0;
    _this->SnappingY = 0;
    _this->AccelX = 0.0f;
    _this->AccelY = 0.0f;
    _this->Sliding = 1;
    VnSignal(_this->OnStart, VnObj(_this));
    VnSignal(_this->OnStartConnection, VnObj(_this));
  }
  _this->PressOffset = _this->Offset;
  _this->LastEventTime = VnBase<CoreEvent>(aEvent)->Time;
}

/* The speed estimate of one axis from a drag: the mean of the movement's
   speed and the old speed (0 when they disagree in direction). */
float SlideEstimate(float aOld, int32_t aMoved, float aPerSecond, VnBool aSlides) {
  const float v = aSlides ? (float)aMoved * aPerSecond : 0.0f;
  const float old = aOld * v < 0.0f ? 0.0f : aOld;
  return (v + old) * 0.5f;
}

void SlideDrag(CoreSlideTouchHandler* _this, CoreDragEvent* aEvent) {
  VnPoint wanted = _this->Offset;
  if (_this->SlideHorz)
    wanted.X = SlideDamped((int64_t)_this->PressOffset.X + aEvent->CurrentPos.X - aEvent->HittingPos.X,
                           _this->MinOffset.X, _this->MaxOffset.X);
  if (_this->SlideVert)
    wanted.Y = SlideDamped((int64_t)_this->PressOffset.Y + aEvent->CurrentPos.Y - aEvent->HittingPos.Y,
                           _this->MinOffset.Y, _this->MaxOffset.Y);
  SlideMoveTo(_this, wanted);
  const uint32_t time = VnBase<CoreEvent>(aEvent)->Time;
  const uint32_t elapsed = time - _this->LastEventTime;
  if ((int32_t)elapsed > 0) {
    const float perSecond = 1000.0f / (float)elapsed;
    _this->SpeedX = SlideEstimate(_this->SpeedX, aEvent->Offset.X, perSecond, _this->SlideHorz);
    _this->SpeedY = SlideEstimate(_this->SpeedY, aEvent->Offset.Y, perSecond, _this->SlideVert);
    _this->LastEventTime = time;
  }
}

/* A finger that rests longer than 199 ms leaves no speed to fling with. */
void SlideForgetSpeedAfterRest(CoreSlideTouchHandler* _this, uint32_t aTime) {
  if ((int32_t)(aTime - _this->LastEventTime) > 199) {
    _this->SpeedX = 0.0f;
    _this->SpeedY = 0.0f;
  }
}

void SlideRelease(CoreSlideTouchHandler* _this, CoreCursorEvent* aEvent) {
  _this->Down = 0;
  if (_this->ResetSpace >= 0) {
    const int64_t dx = (int64_t)aEvent->CurrentPos.X - aEvent->HittingPos.X;
    const int64_t dy = (int64_t)aEvent->CurrentPos.Y - aEvent->HittingPos.Y;
    if ((int64_t)_this->ResetSpace * _this->ResetSpace >= dx * dx + dy * dy) {
      _this->SpeedX = 0.0f;
      _this->SpeedY = 0.0f;
    }
  }
  /* A finger handed on or let go flings nothing: the offset only snaps. */
  if (aEvent->AutoDeflected || TouchLetGo(VnBase<CoreView>(_this), aEvent)) {
    _this->SpeedX = 0.0f;
    _this->SpeedY = 0.0f;
  }
  SlideFling(_this, VnBase<CoreEvent>(aEvent)->Time);
}

/* Grab broadcasts: a finger pressed on another view inside the Bounds of a
   handler that slides on its own is caught (the motion holds), and its
   release flings on. True when the event counts as handled. */
bool SlideGrab(CoreSlideTouchHandler* _this, CoreCursorGrabEvent* aGrab) {
  CoreView* view = VnBase<CoreView>(_this);
  if (aGrab->Target == view) return false;
  const uint32_t time = VnBase<CoreEvent>(aGrab)->Time;
  if (aGrab->Down) {
    if (!_this->Sliding || _this->Down) return false;
    VnPoint local;
    if (!TouchOwnerLocal(view, aGrab->GlobalCurrentPos, &local) ||
        !VnIsPointInRect(VnBase<CoreRectView>(_this)->Bounds, local))
      return false;
    _this->Down = 1;
    _this->Finger = aGrab->Finger;
    SlideDetachTimer(_this);
    SlideHoldMotion(_this, time);
    _this->PressOffset = _this->Offset;
    _this->LastEventTime = time;
    return true;
  }
  if (_this->Down && _this->Finger == aGrab->Finger) {
    _this->Down = 0;
    SlideForgetSpeedAfterRest(_this, time);
    SlideFling(_this, time);
  }
  return false;
}

/* One axis of the motion at the tick aNow; the new position. */
int32_t SlideMotionAxis(uint32_t aNow, int32_t aOffset, int32_t aMin, int32_t aMax, VnBool* aSnapping,
                        float* aSpeed, float* aAccel, int32_t* aStart, uint32_t* aStartTime,
                        int32_t* aTarget) {
  const float t = (float)(aNow - *aStartTime) * 0.001f;
  int32_t position = VnFloatToInt32((float)*aStart + *aSpeed * t + *aAccel * t * t / 2.0f);
  float speed = *aSpeed + *aAccel * t;
  if (*aSnapping) {
    if (t >= 0.5f) {
      position = *aTarget;
      *aSnapping = 0;
      *aSpeed = 0.0f;
      *aAccel = 0.0f;
      *aStart = *aTarget;
    } else {
      const float q = 1.0f - 2.0f * t;
      position = VnFloatToInt32((float)*aStart +
                                (float)((int64_t)*aTarget - *aStart) * (1.0f - q * q * q * q * q));
    }
    return position;
  }
  if (speed * *aSpeed < 0.0f) {
    position = aOffset;
    speed = 0.0f;
  }
  if (position < aMin || position > aMax) {
    *aTarget = position < aMin ? aMin : aMax;
    *aStart = position;
    *aStartTime = aNow;
    *aSnapping = 1;
  } else if (*aSpeed != 0.0f && speed > -20.0f && speed < 20.0f) {
    position = *aTarget;
    *aStart = *aTarget;
    *aSpeed = 0.0f;
    *aAccel = 0.0f;
  }
  return position;
}

}  // namespace

/* Simple touch handler */

void CoreSimpleTouchHandler__Init(CoreSimpleTouchHandler* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnBase<CoreView>(_this)->ViewState = 0x10011B;
  VnBase<CoreView>(_this)->Layout = 0x14;
  _this->RetargetOffset = 8;
  _this->MaxStrikeCount = 1;
}
void CoreSimpleTouchHandler__ReInit(CoreSimpleTouchHandler* _this) { VnReInitSuper(_this); }
void CoreSimpleTouchHandler__Done(CoreSimpleTouchHandler* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreSimpleTouchHandler, "Core::SimpleTouchHandler", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(OnDrag, OnLeave, OnEnter, OnRelease, OnPress), VN_REFS(), VN_STRINGS());

void CoreSimpleTouchHandler_Draw(CoreView*, GraphicsCanvas*, VnRect, VnPoint, int32_t, VnBool) {}

XObject* CoreSimpleTouchHandler_HandleEvent(CoreView* aThis, CoreEvent* aEvent) {
  CoreSimpleTouchHandler* _this = VnDown<CoreSimpleTouchHandler>(aThis);
  if (!aEvent) return nullptr;
  if (CoreCursorGrabEvent* grab = VnCast<CoreCursorGrabEvent>(aEvent)) {
    SimpleGrab(_this, grab);
    return nullptr;
  }
  if (!VnCast<CoreCursorEvent>(aEvent) && !VnCast<CoreDragEvent>(aEvent)) return nullptr;
  const TouchStep step = TouchFingerStep(_this, aEvent);
  if (step != TouchIgnored) SimpleProcess(_this, aEvent, step);
  return VnObj(_this);
}

CoreCursorHit* CoreSimpleTouchHandler_CursorHitTest(CoreView* aThis, VnRect aArea, int32_t aFinger,
                                                    int32_t aStrikeCount, CoreView* aDedicatedView,
                                                    CoreView*, VnSet aRetargetReason) {
  CoreSimpleTouchHandler* _this = VnDown<CoreSimpleTouchHandler>(aThis);
  const uint32_t state = _this->FingerState;
  if (aDedicatedView && aDedicatedView != aThis) return nullptr;
  if (aStrikeCount < 1 || aStrikeCount > _this->MaxStrikeCount) return nullptr;
  if (state >= CoreFingerFinishing) return nullptr;
  if ((state & CoreFingerTracking) && !TouchIsTracked(state, aFinger)) return nullptr;
  if (aRetargetReason & _this->RetargetCondition) return nullptr;
  CoreQuadView* quad = VnBase<CoreQuadView>(_this);
  if (CoreQuadView_HasRectShape(quad)) return TouchRectHit(aThis, aArea, CoreView__GetExtent(aThis));
  return TouchQuadHit(quad, aArea);
}

void CoreSimpleTouchHandler_OnSetRetargetOffset(CoreSimpleTouchHandler* _this, int32_t aValue) {
  _this->RetargetOffset = aValue < 1 ? 1 : aValue;
}
void CoreSimpleTouchHandler_OnSetMaxStrikeCount(CoreSimpleTouchHandler* _this, int32_t aValue) {
  _this->MaxStrikeCount = aValue < 1 ? 1 : aValue;
}
void CoreSimpleTouchHandler_OnSetEnabled(CoreSimpleTouchHandler* _this, VnBool aValue) {
  CoreView* view = VnBase<CoreView>(_this);
  if (aValue)
    CoreView__ChangeViewState(view, CoreViewStateEnabled, 0);
  else
    CoreView__ChangeViewState(view, 0, CoreViewStateEnabled);
}

/* Slide touch handler */

void CoreSlideTouchHandler__Init(CoreSlideTouchHandler* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnBase<CoreView>(_this)->ViewState = 0x10011B;
  VnBase<CoreView>(_this)->Layout = 0x14;
  _this->Deceleration = 5000.0f;
  _this->ResetSpace = -1;
  _this->Friction = 0.5f;
  _this->SlideHorz = 1;
  _this->SlideVert = 1;
}
void CoreSlideTouchHandler__ReInit(CoreSlideTouchHandler* _this) { VnReInitSuper(_this); }
void CoreSlideTouchHandler__Done(CoreSlideTouchHandler* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreSlideTouchHandler, "Core::SlideTouchHandler", VN_EMBEDDED(), VN_OBJECTS(Timer),
                VN_SLOTS(OnStartConnection, OnSlideConnection, OnSlide, OnEnd, OnStart), VN_REFS(),
                VN_STRINGS());

void CoreSlideTouchHandler_Draw(CoreView*, GraphicsCanvas*, VnRect, VnPoint, int32_t, VnBool) {}

XObject* CoreSlideTouchHandler_HandleEvent(CoreView* aThis, CoreEvent* aEvent) {
  CoreSlideTouchHandler* _this = VnDown<CoreSlideTouchHandler>(aThis);
  if (!aEvent) return nullptr;
  if (CoreCursorGrabEvent* grab = VnCast<CoreCursorGrabEvent>(aEvent))
    return SlideGrab(_this, grab) ? VnObj(_this) : nullptr;
  if (!VnCast<CoreCursorEvent>(aEvent) && !VnCast<CoreDragEvent>(aEvent)) return nullptr;
  switch (TouchFingerStep(_this, aEvent)) {
    case TouchPress: SlidePress(_this, VnCast<CoreCursorEvent>(aEvent)); break;
    case TouchDrag: SlideDrag(_this, VnCast<CoreDragEvent>(aEvent)); break;
    case TouchHold: SlideForgetSpeedAfterRest(_this, aEvent->Time); break;
    case TouchRelease: SlideRelease(_this, VnCast<CoreCursorEvent>(aEvent)); break;
    case TouchIgnored: break;
  }
  return VnObj(_this);
}

CoreCursorHit* CoreSlideTouchHandler_CursorHitTest(CoreView* aThis, VnRect aArea, int32_t aFinger,
                                                   int32_t, CoreView* aDedicatedView, CoreView*,
                                                   VnSet aRetargetReason) {
  CoreSlideTouchHandler* _this = VnDown<CoreSlideTouchHandler>(aThis);
  const uint32_t state = _this->FingerState;
  if (aDedicatedView && aDedicatedView != aThis) return nullptr;
  if (state >= CoreFingerFinishing) return nullptr;
  if ((state & CoreFingerTracking) && !TouchIsTracked(state, aFinger)) return nullptr;
  if ((aRetargetReason & (CoreRetargetWipeUp | CoreRetargetWipeDown)) && !_this->SlideVert) return nullptr;
  if ((aRetargetReason & (CoreRetargetWipeLeft | CoreRetargetWipeRight)) && !_this->SlideHorz)
    return nullptr;
  return TouchRectHit(aThis, aArea, VnBase<CoreRectView>(_this)->Bounds);
}

void CoreSlideTouchHandler_OnSetFriction(CoreSlideTouchHandler* _this, float aValue) {
  if (aValue < 0.0f) aValue = 0.0f;
  if (aValue > 1.0f) aValue = 1.0f;
  if (aValue == _this->Friction) return;
  _this->Friction = aValue;
  _this->Deceleration = aValue < 1e-7f ? 0.001f : aValue * 10000.0f;
}
void CoreSlideTouchHandler_OnSetSnapNext(CoreSlideTouchHandler* _this, VnPoint aValue) {
  _this->SnapNext = VnNewPoint(aValue.X < 0 ? 0 : aValue.X, aValue.Y < 0 ? 0 : aValue.Y);
}
void CoreSlideTouchHandler_OnSetResetSpace(CoreSlideTouchHandler* _this, int32_t aValue) {
  _this->ResetSpace = aValue < 0 ? -1 : aValue;
}

void CoreSlideTouchHandler_timerSlot(CoreSlideTouchHandler* _this, XObject*) {
  if (!_this->Timer) return;
  const uint32_t now = VnBase<CoreTimer>(_this->Timer)->Time;
  const VnPoint position = VnNewPoint(
      SlideMotionAxis(now, _this->Offset.X, _this->MinOffset.X, _this->MaxOffset.X, &_this->SnappingX,
                      &_this->SpeedX, &_this->AccelX, &_this->StartX, &_this->StartTimeX, &_this->TargetX),
      SlideMotionAxis(now, _this->Offset.Y, _this->MinOffset.Y, _this->MaxOffset.Y, &_this->SnappingY,
                      &_this->SpeedY, &_this->AccelY, &_this->StartY, &_this->StartTimeY, &_this->TargetY));
  SlideMoveTo(_this, position);
  if (_this->SpeedX == 0.0f && _this->SpeedY == 0.0f && !_this->SnappingX && !_this->SnappingY &&
      _this->Timer) {
    SlideDetachTimer(_this);
    _this->Sliding = 0;
    VnSignal(_this->OnEnd, VnObj(_this));
  }
}

/* Key press handler */

void CoreKeyPressHandler__Init(CoreKeyPressHandler* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->KeyCode = 148;
  _this->Enabled = 1;
  CoreGroup* group = aLink ? VnCast<CoreGroup>(aLink) : nullptr;
  if (!group) throwText(&CoreKeyHandlerNotInGroup);
  _this->next = group->KeyHandlers;
  group->KeyHandlers = _this;
}
void CoreKeyPressHandler__ReInit(CoreKeyPressHandler* _this) { VnReInitSuper(_this); }
void CoreKeyPressHandler__Done(CoreKeyPressHandler* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreKeyPressHandler, "Core::KeyPressHandler", VN_EMBEDDED(), VN_OBJECTS(next),
                VN_SLOTS(OnRelease, OnPress), VN_REFS(), VN_STRINGS());

VnBool CoreKeyPressHandler_HandleEvent(CoreKeyPressHandler* _this, CoreEvent* aEvent) {
  CoreKeyEvent* key = aEvent ? VnCast<CoreKeyEvent>(aEvent) : nullptr;
  if (!key || !CoreKeyEvent_IsCode(key, _this->KeyCode)) return 0;
  _this->Down = key->Down;
  _this->Time = aEvent->Time;
  _this->Code = key->Code;
  _this->CharCode = key->CharCode;
  if (key->Down) {
    _this->RepetitionCount = _this->PressCount;
    _this->Repetition = _this->PressCount > 0;
    if (_this->PressCount <= 0) VnSignal(_this->OnPress, VnObj(_this));
    _this->PressCount++;
  } else {
    _this->Repetition = _this->PressCount > 1;
    _this->RepetitionCount = _this->PressCount - 1;
    _this->PressCount = 0;
    VnSignal(_this->OnRelease, VnObj(_this));
  }
  return 1;
}

/* (end of touch and key handlers) */

/*------------------------------------------------------------------------------
 * Outlines and lists
 *----------------------------------------------------------------------------*/

namespace {

/* Calls aVisit with every embedded view above the outline, up to the next
   outline: the outline's content. */
template <class TVisit>
void OutlineContent(CoreOutline* aOutline, TVisit aVisit) {
  for (CoreView* view = VnBase<CoreView>(aOutline)->NextView; view && !isOutline(view);
       view = view->NextView)
    if (view->ViewState & CoreViewStateEmbedded) aVisit(view);
}

void OutlineMoveContent(CoreOutline* aOutline, VnPoint aDelta) {
  OutlineContent(aOutline, [&](CoreView* aView) {
    CoreView__MoveView(aView, aDelta, (aView->ViewState & CoreViewStateDirectArrange) != 0);
  });
}

/* The owner's deferred arrangement after a change of the outline. */
void OutlineRequestLayout(CoreOutline* aOutline) {
  CoreGroup* owner = VnBase<CoreView>(aOutline)->Owner;
  if (!owner) return;
  VnBase<CoreView>(owner)->ViewState |= CoreViewStateLayoutPending;
  VnPostSignal(VN_SLOT(owner, CoreGroup_updateComponentWithDelay), VnObj(aOutline));
}

/* The connection of a slide handler to the view it scrolls: a handler
   connected elsewhere is refused with the trace line and the throw; the
   old handler is disconnected. */
void SlideConnect(CoreSlideTouchHandler** aStored, CoreSlideTouchHandler* aValue, VnSlot aStart,
                  VnSlot aSlide) {
  if (aValue == *aStored) return;
  if (aValue && !VnIsSlotNull(aValue->OnSlideConnection)) {
    VnTrace("%s%*%s", VnLoadString(&CoreSlideHandlerTraceHead), VnObj(aValue),
            VnLoadString(&CoreSlideHandlerTraceTail));
    throwText(&CoreSlideHandlerConnected);
  }
  if (CoreSlideTouchHandler* old = *aStored) {
    old->OnStartConnection = VnNullSlot;
    old->OnSlideConnection = VnNullSlot;
  }
  *aStored = aValue;
  if (aValue) {
    aValue->OnStartConnection = aStart;
    aValue->OnSlideConnection = aSlide;
  }
}

/* The class of the item views of a new list: text views. */
VnClass ListDefaultItemClass() { return VN_CLASS(ViewsText); }

int32_t ListClamp32(int64_t aValue) {
  return aValue > INT32_MAX ? INT32_MAX : aValue < INT32_MIN ? INT32_MIN : (int32_t)aValue;
}

/* What tells the two lists apart: the axis the items follow, the item
   length, the space before the first item and the signal after an
   update. Everything else of the lists is one body (below). */
template <class TList> struct ListAxis;

template <> struct ListAxis<CoreVerticalList> {
  static int32_t Step(CoreVerticalList* aList) { return aList->ItemHeight; }
  static int32_t Lead(CoreVerticalList*) { return 0; }
  static int32_t Along(VnPoint aPoint) { return aPoint.Y; }
  static int32_t Length(VnRect aRect) { return aRect.Y2 - aRect.Y1; }
  static int32_t Across(VnRect aRect) { return aRect.X2 - aRect.X1; }
  /* The point at aAlong on the list's axis and aAcross on the other. */
  static VnPoint Point(int32_t aAlong, int32_t aAcross) { return VnNewPoint(aAcross, aAlong); }
  /* The band from aFrom to aTo on the axis over the whole of aAcross. */
  static VnRect Band(int32_t aFrom, int32_t aTo, int32_t aAcross) { return VnNewRect(0, aFrom, aAcross, aTo); }
  static VnRect ItemsArea(VnRect aBounds, int32_t aFrom, int32_t aTo) {
    return VnNewRect(aBounds.X1, aFrom, aBounds.X2, aTo);
  }
  static void Updated(CoreVerticalList* aList) { VnPostSignal(aList->OnUpdate, VnObj(aList)); }
  static const VnStringConstant* NoRestack() { return &CoreVerticalListNoRestack; }
  static const VnStringConstant* NoRemove() { return &CoreVerticalListNoRemove; }
  static const VnStringConstant* NoAdd() { return &CoreVerticalListNoAdd; }
};

template <> struct ListAxis<CoreHorizontalList> {
  static int32_t Step(CoreHorizontalList* aList) { return aList->ItemWidth; }
  static int32_t Lead(CoreHorizontalList* aList) { return aList->PaddingLeft; }
  static int32_t Along(VnPoint aPoint) { return aPoint.X; }
  static int32_t Length(VnRect aRect) { return aRect.X2 - aRect.X1; }
  static int32_t Across(VnRect aRect) { return aRect.Y2 - aRect.Y1; }
  static VnPoint Point(int32_t aAlong, int32_t aAcross) { return VnNewPoint(aAlong, aAcross); }
  static VnRect Band(int32_t aFrom, int32_t aTo, int32_t aAcross) { return VnNewRect(aFrom, 0, aTo, aAcross); }
  static VnRect ItemsArea(VnRect aBounds, int32_t aFrom, int32_t aTo) {
    return VnNewRect(aFrom, aBounds.Y1, aTo, aBounds.Y2);
  }
  static void Updated(CoreHorizontalList*) {}
  static const VnStringConstant* NoRestack() { return &CoreHorizontalListNoRestack; }
  static const VnStringConstant* NoRemove() { return &CoreHorizontalListNoRemove; }
  static const VnStringConstant* NoAdd() { return &CoreHorizontalListNoAdd; }
};

template <class TList>
VnRect ListBounds(TList* aList) {
  return VnBase<CoreRectView>(aList)->Bounds;
}

/* The position of item aIndex on the axis, in the list's coordinates. */
template <class TList>
int64_t ListItemPosition(TList* aList, int64_t aIndex) {
  return (int64_t)aList->ScrollOffset + ListAxis<TList>::Lead(aList) +
         aIndex * ListAxis<TList>::Step(aList);
}

template <class TList>
void ListInvalidate(TList* aList, VnRect aArea) {
  CoreGroup* group = VnBase<CoreGroup>(aList);
  VnSlots<CoreGroup>(group).InvalidateArea(group, aArea);
}

/* A changed property: the update requested and the whole list invalidated. */
template <class TList>
void ListChanged(TList* aList) {
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(aList));
  ListInvalidate(aList, VnGetRectORect(ListBounds(aList)));
}

template <class TList>
void ListClearFocus(TList* aList, CoreView* aView) {
  CoreGroup* group = VnBase<CoreGroup>(aList);
  if (group->Focus == aView) VnSlots<CoreGroup>(group).OnSetFocus(group, nullptr);
}

/* A view that left the list goes to the head of the pool while it has
   room, else it is dropped. */
template <class TList>
void ListPoolPut(TList* aList, CoreView* aView) {
  aView->PrevView = nullptr;
  aView->Owner = nullptr;
  aView->LayoutContext = nullptr;
  if (aList->PoolCount < aList->PoolCapacity) {
    aView->NextView = aList->PoolHead;
    if (aList->PoolHead) aList->PoolHead->PrevView = aView;
    aList->PoolHead = aView;
    aList->PoolCount++;
  } else {
    aView->NextView = nullptr;
  }
}

template <class TList>
void ListReleaseHead(TList* aList) {
  CoreGroup* group = VnBase<CoreGroup>(aList);
  CoreView* view = group->FirstView;
  if (!view) return;
  ListClearFocus(aList, view);
  group->FirstView = view->NextView;
  if (group->FirstView)
    group->FirstView->PrevView = nullptr;
  else
    group->LastView = nullptr;
  aList->HeadIndex++;
  ListPoolPut(aList, view);
}

template <class TList>
void ListReleaseTail(TList* aList) {
  CoreGroup* group = VnBase<CoreGroup>(aList);
  CoreView* view = group->LastView;
  if (!view) return;
  ListClearFocus(aList, view);
  group->LastView = view->PrevView;
  if (group->LastView)
    group->LastView->NextView = nullptr;
  else
    group->FirstView = nullptr;
  aList->TailIndex--;
  ListPoolPut(aList, view);
}

/* Every item view leaves the list, from the first on. */
template <class TList>
void ListReleaseAll(TList* aList) {
  while (VnBase<CoreGroup>(aList)->FirstView) ListReleaseHead(aList);
}

/* A view of ItemClass: the first of the pool, else a new one (a pool that
   holds only views of other classes then gets room for one more). */
template <class TList>
CoreView* ListTakeView(TList* aList) {
  for (CoreView* view = aList->PoolHead; view; view = view->NextView) {
    if (VnClassOf(VnObj(view)) != aList->ItemClass) continue;
    if (view->PrevView)
      view->PrevView->NextView = view->NextView;
    else
      aList->PoolHead = view->NextView;
    if (view->NextView) view->NextView->PrevView = view->PrevView;
    view->NextView = nullptr;
    view->PrevView = nullptr;
    aList->PoolCount--;
    return view;
  }
  CoreView* view = VnDown<CoreView>(VnNewObjectIndirect(aList->ItemClass, 0));
  view->Layout = 0x1D;
  if (aList->PoolHead) aList->PoolCapacity++;
  return view;
}

/* A view joins the list on top (tail) or at the bottom (head) of its
   children, without the group's Add: nothing is invalidated, focused or
   activated. */
template <class TList>
void ListLinkTail(TList* aList, CoreView* aView) {
  CoreGroup* group = VnBase<CoreGroup>(aList);
  aView->PrevView = group->LastView;
  aView->NextView = nullptr;
  if (group->LastView)
    group->LastView->NextView = aView;
  else
    group->FirstView = aView;
  group->LastView = aView;
  aView->Owner = group;
}

template <class TList>
void ListLinkHead(TList* aList, CoreView* aView) {
  CoreGroup* group = VnBase<CoreGroup>(aList);
  aView->NextView = group->FirstView;
  aView->PrevView = nullptr;
  if (group->FirstView)
    group->FirstView->PrevView = aView;
  else
    group->LastView = aView;
  group->FirstView = aView;
  aView->Owner = group;
}

/* The next item at the tail or the head gets a view. It is loaded by the
   placement of the update that confirmed it, so that it is loaded once. */
template <class TList>
void ListConfirmTail(TList* aList) {
  aList->TailIndex++;
  ListLinkTail(aList, ListTakeView(aList));
}

template <class TList>
void ListConfirmHead(TList* aList) {
  aList->HeadIndex--;
  ListLinkHead(aList, ListTakeView(aList));
}

/* The application fills the view of item aItem (OnLoadItem, the list as
   sender). */
template <class TList>
void ListLoad(TList* aList, CoreView* aView, int32_t aItem) {
  typedef ListAxis<TList> Axis;
  const int32_t step = Axis::Step(aList);
  aList->ItemExtent = step;
  aList->Item = aItem;
  aList->ItemSize = Axis::Point(step, Axis::Across(ListBounds(aList)));
  aList->View = aView;
  RootNoteItemLoaded(aView);
  VnSignal(aList->OnLoadItem, VnObj(aList));
  aList->View = nullptr;
  aList->Item = -1;
}

/* The placement of the item views, one walk from the head: each view's
   extent moved to its item's position; a view kept from before advances by
   its own length, a (re)loaded one by the item length. aPass 0 loads the
   (re)loaded views that meet the visible length, aPass 1 the others. The
   views aKeptFirst to aKeptLast were kept. */
template <class TList>
void ListPlace(TList* aList, int32_t aKeptFirst, int32_t aKeptLast, int aPass) {
  typedef ListAxis<TList> Axis;
  const int64_t step = Axis::Step(aList);
  const int64_t length = Axis::Length(ListBounds(aList));
  int64_t position = ListItemPosition(aList, aList->HeadIndex);
  int32_t index = aList->HeadIndex;
  for (CoreView* view = VnBase<CoreGroup>(aList)->FirstView; view; view = view->NextView, index++) {
    const bool kept = index >= aKeptFirst && index <= aKeptLast;
    VnRect extent = CoreView__GetExtent(view);
    if (aPass == 0) {
      const VnPoint to = Axis::Point(ListClamp32(position), 0);
      const VnPoint delta = VnNewPoint(ListClamp32((int64_t)to.X - extent.X1),
                                       ListClamp32((int64_t)to.Y - extent.Y1));
      if (!VnIsPointNull(delta)) CoreView__MoveView(view, delta, 1);
      extent = CoreView__GetExtent(view);
    }
    if (kept) {
      position += Axis::Length(extent);
      continue;
    }
    const bool visible = position < length && position + step > 0;
    if (visible == (aPass == 0)) ListLoad(aList, view, index);
    position += step;
  }
}

/* The update of the item views: the range of items to keep views for (the
   visible ones and some ahead in the direction of motion), the views that
   move from one end to the other, leave or join, and their placement and
   loading (each view loaded at most once). */
template <class TList>
void ListUpdate(TList* aList) {
  typedef ListAxis<TList> Axis;
  if (!aList->ItemClass) {
    Axis::Updated(aList);
    return;
  }
  aList->Updating = 1;
  const int32_t step = Axis::Step(aList);
  const int64_t lead = (int64_t)aList->ScrollOffset + Axis::Lead(aList);
  const int64_t length = Axis::Length(ListBounds(aList));
  int64_t first = VnDivInt64(-lead, step);
  int64_t last = VnDivInt64(length - lead - 1, step);
  const int64_t n = last - first > 1 ? last - first : 1;
  const int64_t half = VnDivInt64(n, 2) > 1 ? VnDivInt64(n, 2) : 1;
  const int64_t third = VnDivInt64(n, 3) > 1 ? VnDivInt64(n, 3) : 1;
  if (aList->HeadIndex > first) {
    first -= half;
    last += third;
  } else if (aList->TailIndex < last) {
    last += half;
    first -= third;
  } else {
    first = aList->HeadIndex;
    last = aList->TailIndex;
  }
  if (first >= aList->NoOfItems || last < 0) {
    first = 0;
    last = -1;
  } else {
    if (first < 0) first = 0;
    if (last > (int64_t)aList->NoOfItems - 1) last = aList->NoOfItems - 1;
  }

  /* Views of a range that does not meet the wanted one are all renumbered
     and reloaded; then views move, leave and join as the range needs. */
  bool reloadAll = false;
  const bool haveViews = aList->HeadIndex <= aList->TailIndex;
  if (!haveViews || first > last || first > aList->TailIndex || last < aList->HeadIndex) {
    const int64_t shift = first - aList->HeadIndex;
    aList->HeadIndex = (int32_t)first;
    aList->TailIndex = ListClamp32(aList->TailIndex + shift);
    reloadAll = true;
  }
  const int32_t keptFirst = aList->HeadIndex;
  const int32_t keptLast = aList->TailIndex;
  CoreGroup* group = VnBase<CoreGroup>(aList);
  while (aList->TailIndex < last && aList->HeadIndex < first) {
    CoreView* view = group->FirstView;
    group->FirstView = view->NextView;
    group->FirstView->PrevView = nullptr;
    aList->HeadIndex++;
    ListLinkTail(aList, view);
    aList->TailIndex++;
  }
  while (aList->HeadIndex > first && aList->TailIndex > last) {
    CoreView* view = group->LastView;
    group->LastView = view->PrevView;
    group->LastView->NextView = nullptr;
    aList->TailIndex--;
    ListLinkHead(aList, view);
    aList->HeadIndex--;
  }
  while (aList->HeadIndex < first) ListReleaseHead(aList);
  while (aList->TailIndex > last) ListReleaseTail(aList);
  while (aList->HeadIndex > first) ListConfirmHead(aList);
  while (aList->TailIndex < last) ListConfirmTail(aList);

  const int32_t fromKept = reloadAll ? 1 : keptFirst;
  const int32_t toKept = reloadAll ? 0 : keptLast;
  ListPlace(aList, fromKept, toKept, 0);
  ListPlace(aList, fromKept, toKept, 1);

  VnSlots<CoreGroup>(group).OnSetFocus(group, nullptr);
  aList->Updating = 0;
  Axis::Updated(aList);
}

template <class TList>
VnRect ListItemsArea(TList* aList, int32_t aFirst, int32_t aLast) {
  if (aFirst < 0) aFirst = 0;
  if (aLast > aList->NoOfItems - 1) aLast = aList->NoOfItems - 1;
  if (aLast < aFirst) return VnNewRect(0, 0, 0, 0);
  const VnRect bounds = ListBounds(aList);
  const int64_t origin = ListAxis<TList>::Along(VnNewPoint(bounds.X1, bounds.Y1));
  return ListAxis<TList>::ItemsArea(bounds, ListClamp32(origin + ListItemPosition(aList, aFirst)),
                                    ListClamp32(origin + ListItemPosition(aList, (int64_t)aLast + 1)));
}

template <class TList>
void ListSetNoOfItems(TList* aList, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  const int32_t old = aList->NoOfItems;
  if (aValue == old) return;
  aList->NoOfItems = aValue;
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(aList));
  const int32_t low = old < aValue ? old : aValue;
  const int32_t high = old < aValue ? aValue : old;
  ListInvalidate(aList, ListAxis<TList>::Band(ListClamp32(ListItemPosition(aList, low)),
                                              ListClamp32(ListItemPosition(aList, high)),
                                              ListAxis<TList>::Across(ListBounds(aList))));
}

template <class TList>
void ListSetItemClass(TList* aList, VnClass aValue) {
  if (aValue && !VnCastClass(aValue, VN_CLASS(CoreView))) aValue = nullptr;
  if (aValue == aList->ItemClass) return;
  aList->ItemClass = aValue;
  ListReleaseAll(aList);
  aList->PoolHead = nullptr;
  aList->PoolCount = 0;
  ListChanged(aList);
}

/* The start of a slide: the handler's Offset and the range of the items'
   area on the list's axis (the other axis does not move). */
template <class TList>
void ListStartSlide(TList* aList, VnRect aContent) {
  typedef ListAxis<TList> Axis;
  CoreSlideTouchHandler* handler = aList->SlideHandler;
  if (!handler) return;
  const VnRect bounds = ListBounds(aList);
  const int64_t boundsStart = Axis::Along(VnNewPoint(bounds.X1, bounds.Y1));
  int64_t contentStart = Axis::Along(VnNewPoint(aContent.X1, aContent.Y1));
  const int64_t contentEnd = Axis::Along(VnNewPoint(aContent.X2, aContent.Y2));
  if (contentStart > boundsStart) contentStart = boundsStart;
  const int64_t spare = (int64_t)Axis::Length(bounds) - (contentEnd - contentStart);
  const int64_t scroll = aList->ScrollOffset;
  handler->Offset = Axis::Point(aList->ScrollOffset, 0);
  handler->MaxOffset = Axis::Point(ListClamp32(scroll + boundsStart - contentStart), 0);
  handler->MinOffset =
      Axis::Point(ListClamp32(scroll + (spare < 0 ? spare : 0) + boundsStart - contentStart), 0);
}

}  // namespace

/* Outline */

void CoreOutline__Init(CoreOutline* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnBase<CoreView>(_this)->ViewState = 0x203;
  VnBase<CoreView>(_this)->Layout = 0x14;
}
void CoreOutline__ReInit(CoreOutline* _this) { VnReInitSuper(_this); }
void CoreOutline__Done(CoreOutline* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreOutline, "Core::Outline", VN_EMBEDDED(), VN_OBJECTS(SlideHandler), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

void CoreOutline_Draw(CoreView*, GraphicsCanvas*, VnRect, VnPoint, int32_t, VnBool) {}

VnRect CoreOutline_GetClipping(CoreView* aThis) {
  CoreOutline* _this = VnDown<CoreOutline>(aThis);
  VnRect result = VnBase<CoreRectView>(_this)->Bounds;
  if (aThis->ViewState & CoreViewStateUnclipped)
    OutlineContent(_this, [&](CoreView* aView) {
      if (aView->ViewState & CoreViewStateVisible)
        result = VnUnionRect(result, CoreView__GetClipping(aView));
    });
  return result;
}

void CoreOutline_ChangeViewState(CoreView* aThis, VnSet aSetState, VnSet aClearState) {
  const VnSet old = aThis->ViewState;
  if (CoreGroup* owner = aThis->Owner)
    if ((old & CoreViewStateVisible) && (old & CoreViewStateUnclipped) &&
        (aClearState & CoreViewStateUnclipped))
      CoreGroup__InvalidateArea(owner, CoreView__GetClipping(aThis));
  CoreView_ChangeViewState(aThis, aSetState, aClearState);
  if (CoreGroup* owner = aThis->Owner)
    if ((aThis->ViewState & CoreViewStateVisible) && (aThis->ViewState & CoreViewStateUnclipped) &&
        !(old & CoreViewStateUnclipped))
      CoreGroup__InvalidateArea(owner, CoreView__GetClipping(aThis));
}

void CoreOutline_OnSetBounds(CoreRectView* aThis, VnRect aValue) {
  CoreOutline* _this = VnDown<CoreOutline>(aThis);
  const VnRect old = aThis->Bounds;
  if (!VnCompRect(old, aValue)) return;
  const int32_t oldW = old.X2 - old.X1, oldH = old.Y2 - old.Y1;
  if (oldW == aValue.X2 - aValue.X1 && oldH == aValue.Y2 - aValue.Y1) {
    OutlineMoveContent(_this, VnNewPoint(aValue.X1 - old.X1, aValue.Y1 - old.Y1));
    CoreRectView_OnSetBounds(aThis, aValue);
    return;
  }
  if (oldW > 0 && oldH > 0) {
    const VnRect area = VnMoveRectPos(old, _this->ScrollOffset);
    OutlineContent(_this, [&](CoreView* aView) {
      if (aView->LayoutContext && aView->LayoutContext->Outline == _this) return;
      aView->LayoutContext = nullptr;
      if (aView->Layout != 0x14 || _this->Formation != 0)
        CoreView__initLayoutContext(aView, area, _this);
    });
  }
  CoreRectView_OnSetBounds(aThis, aValue);
  CoreView* view = VnBase<CoreView>(_this);
  view->ViewState |= CoreViewStateRearrange;
  if (view->Owner && !(VnBase<CoreView>(view->Owner)->ViewState & CoreViewStateArranging))
    OutlineRequestLayout(_this);
}

void CoreOutline_OnSetScrollOffset(CoreOutline* _this, VnPoint aValue) {
  const VnPoint delta = VnNewPoint(ListClamp32((int64_t)aValue.X - _this->ScrollOffset.X),
                                   ListClamp32((int64_t)aValue.Y - _this->ScrollOffset.Y));
  if (VnIsPointNull(delta)) return;
  _this->ScrollOffset = aValue;
  OutlineMoveContent(_this, delta);
  if (CoreGroup* owner = VnBase<CoreView>(_this)->Owner)
    CoreGroup__InvalidateArea(owner, VnBase<CoreRectView>(_this)->Bounds);
}
VnPoint CoreOutline_OnGetScrollOffset(CoreOutline* _this) { return _this->ScrollOffset; }

void CoreOutline_OnSetFormation(CoreOutline* _this, int32_t aValue) {
  if (aValue == _this->Formation) return;
  _this->Formation = aValue;
  VnBase<CoreView>(_this)->ViewState |= CoreViewStateRearrange;
  OutlineRequestLayout(_this);
}

void CoreOutline_OnSetSlideHandler(CoreOutline* _this, CoreSlideTouchHandler* aValue) {
  SlideConnect(&_this->SlideHandler, aValue, VN_SLOT(_this, CoreOutline_onStartSlideSlot),
               VN_SLOT(_this, CoreOutline_onSlideSlot));
}

void CoreOutline_performPendingUpdate(CoreOutline* _this) {
  CoreView* view = VnBase<CoreView>(_this);
  CoreGroup* owner = view->Owner;
  if (!owner || _this->Formation == 0 ||
      !(VnBase<CoreView>(owner)->ViewState & CoreViewStateLayoutPending))
    return;
  bool needed = (view->ViewState & CoreViewStateRearrange) != 0;
  OutlineContent(_this, [&](CoreView* aView) {
    if (aView->ViewState & CoreViewStateArrangePending) needed = true;
  });
  if (!needed) return;
  VnBase<CoreView>(owner)->ViewState &= ~(VnSet)CoreViewStateLayoutPending;
  CoreGroup_recalculateLayout(owner);
}

VnRect CoreOutline_GetContentArea(CoreOutline* _this, VnSet aFilter) {
  CoreOutline_performPendingUpdate(_this);
  const VnSet wanted = aFilter | CoreViewStateEmbedded;
  const bool withIsolated = (aFilter & CoreViewStateIsolated) != 0;
  VnRect result = VnNewRect(0, 0, 0, 0);
  bool any = false;
  OutlineContent(_this, [&](CoreView* aView) {
    const VnSet state = aView->ViewState;
    if ((state & wanted) != wanted || (!withIsolated && (state & CoreViewStateIsolated))) return;
    const VnRect extent = CoreView__GetExtent(aView);
    result = any ? VnUnionRect(result, extent) : extent;
    any = true;
  });
  return result;
}

void CoreOutline_onStartSlideSlot(CoreOutline* _this, XObject*) {
  CoreSlideTouchHandler* handler = _this->SlideHandler;
  if (!handler) return;
  VnRect content = CoreOutline_GetContentArea(_this, CoreViewStateVisible);
  const VnRect bounds = VnBase<CoreRectView>(_this)->Bounds;
  if (content.X2 > content.X1) {
    if (bounds.X1 < content.X1) content.X1 = bounds.X1;
  } else {
    content.X1 = content.X2 = bounds.X1;
  }
  if (content.Y2 > content.Y1) {
    if (bounds.Y1 < content.Y1) content.Y1 = bounds.Y1;
  } else {
    content.Y1 = content.Y2 = bounds.Y1;
  }
  const int64_t ex = (int64_t)content.X1 - bounds.X1, ey = (int64_t)content.Y1 - bounds.Y1;
  const int64_t sx = ((int64_t)bounds.X2 - bounds.X1) - ((int64_t)content.X2 - content.X1);
  const int64_t sy = ((int64_t)bounds.Y2 - bounds.Y1) - ((int64_t)content.Y2 - content.Y1);
  const VnPoint scroll = _this->ScrollOffset;
  handler->Offset = scroll;
  handler->MaxOffset = VnNewPoint(ListClamp32(scroll.X - ex), ListClamp32(scroll.Y - ey));
  handler->MinOffset = VnNewPoint(ListClamp32(scroll.X - ex + (sx < 0 ? sx : 0)),
                                  ListClamp32(scroll.Y - ey + (sy < 0 ? sy : 0)));
}

void CoreOutline_onSlideSlot(CoreOutline* _this, XObject*) {
  if (CoreSlideTouchHandler* handler = _this->SlideHandler)
    CoreOutline_OnSetScrollOffset(_this, handler->Offset);
}

/* Vertical list */

void CoreVerticalList__Init(CoreVerticalList* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  CoreGroup_OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 170, 120));
  _this->ItemClass = ListDefaultItemClass();
  _this->TailIndex = -1;
  _this->PoolCapacity = 8;
  _this->Item = -1;
  _this->ItemHeight = 24;
}
void CoreVerticalList__ReInit(CoreVerticalList* _this) { VnReInitSuper(_this); }
void CoreVerticalList__Done(CoreVerticalList* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreVerticalList, "Core::VerticalList", VN_EMBEDDED(),
                VN_OBJECTS(PoolHead, ScrollEffect, View, SlideHandler),
                VN_SLOTS(ScrollFinishedSlot, OnUpdate, OnLoadItem), VN_REFS(), VN_STRINGS());

void CoreVerticalList_UpdateViewState(CoreGroup* aThis, VnSet) {
  ListUpdate(VnDown<CoreVerticalList>(aThis));
}
CoreView* CoreVerticalList_FindSiblingView(CoreGroup*, CoreView*, VnSet) { return nullptr; }
void CoreVerticalList_Restack(CoreGroup*, CoreView*, int32_t) {
  throwText(ListAxis<CoreVerticalList>::NoRestack());
}
void CoreVerticalList_Remove(CoreGroup*, CoreView*) { throwText(ListAxis<CoreVerticalList>::NoRemove()); }
void CoreVerticalList_Add(CoreGroup*, CoreView*, int32_t) { throwText(ListAxis<CoreVerticalList>::NoAdd()); }

void CoreVerticalList_OnSetScrollOffset(CoreVerticalList* _this, int32_t aValue) {
  if (aValue == _this->ScrollOffset) return;
  _this->ScrollOffset = aValue;
  ListChanged(_this);
}
int32_t CoreVerticalList_OnGetScrollOffset(CoreVerticalList* _this) { return _this->ScrollOffset; }

void CoreVerticalList_OnSetItemHeight(CoreVerticalList* _this, int32_t aValue) {
  if (aValue < 1) aValue = 1;
  if (aValue == _this->ItemHeight) return;
  _this->ItemHeight = aValue;
  ListReleaseAll(_this);
  ListChanged(_this);
}
void CoreVerticalList_OnSetNoOfItems(CoreVerticalList* _this, int32_t aValue) {
  ListSetNoOfItems(_this, aValue);
}
void CoreVerticalList_OnSetItemClass(CoreVerticalList* _this, VnClass aValue) {
  ListSetItemClass(_this, aValue);
}
void CoreVerticalList_OnSetSlideHandler(CoreVerticalList* _this, CoreSlideTouchHandler* aValue) {
  SlideConnect(&_this->SlideHandler, aValue, VN_SLOT(_this, CoreVerticalList_onStartSlideSlot),
               VN_SLOT(_this, CoreVerticalList_onSlideSlot));
}

VnRect CoreVerticalList_GetItemsArea(CoreVerticalList* _this, int32_t aFirst, int32_t aLast) {
  return ListItemsArea(_this, aFirst, aLast);
}

/* Stops a running EnsureVisible animation where it is. */
static void VerticalListStopScroll(CoreVerticalList* _this) {
  EffectsInt32Effect* effect = _this->ScrollEffect;
  if (!effect) return;
  EffectsEffect* base = VnBase<EffectsEffect>(effect);
  EffectsEffect_OnSetEnabled(base, 0);
  effect->Outlet = VnRefOf<int32_t>::FromUntyped(VnNullRef);
  base->InternalOnFinished = VnNullSlot;
  _this->ScrollEffect = nullptr;
}

void CoreVerticalList_EnsureVisible(CoreVerticalList* _this, int32_t aItem, VnBool aFully,
                                    EffectsInt32Effect* aEffect, VnSlot aSlot) {
  if (aItem < 0 || aItem >= _this->NoOfItems) return;
  const VnRect item = CoreVerticalList_GetItemsArea(_this, aItem, aItem);
  const VnRect bounds = VnBase<CoreRectView>(_this)->Bounds;
  const bool inside = item.Y1 >= bounds.Y1 && item.Y2 <= bounds.Y2;
  const bool partly = item.Y1 < bounds.Y2 && item.Y2 > bounds.Y1;
  if (aFully ? inside : partly) {
    VnSignal(aSlot, VnObj(_this));
    return;
  }
  const int64_t below = (int64_t)item.Y2 - bounds.Y2;
  const int64_t above = (int64_t)item.Y1 - bounds.Y1;
  const int32_t distance = ListClamp32(above < (below > 0 ? below : 0) ? above : (below > 0 ? below : 0));
  VerticalListStopScroll(_this);
  const int32_t target = ListClamp32((int64_t)_this->ScrollOffset - distance);
  if (aEffect) {
    EffectsEffect* base = VnBase<EffectsEffect>(aEffect);
    EffectsEffect_OnSetEnabled(base, 0);
    EffectsEffect_OnSetNoOfCycles(base, 1);
    aEffect->Outlet = VN_REF(_this, CoreVerticalList_OnGetScrollOffset, CoreVerticalList_OnSetScrollOffset);
    aEffect->Value1 = _this->ScrollOffset;
    aEffect->Value2 = target;
    base->InternalOnFinished = VN_SLOT(_this, CoreVerticalList_onFinishScrollSlot);
    EffectsEffect_OnSetReversed(base, 0);
    EffectsEffect_OnSetEnabled(base, 1);
    _this->ScrollEffect = aEffect;
    _this->ScrollFinishedSlot = aSlot;
  } else {
    CoreVerticalList_OnSetScrollOffset(_this, target);
    VnSignal(aSlot, VnObj(_this));
  }
}

void CoreVerticalList_onStartSlideSlot(CoreVerticalList* _this, XObject*) {
  VerticalListStopScroll(_this);
  ListStartSlide(_this, CoreVerticalList_GetItemsArea(_this, 0, _this->NoOfItems - 1));
}
void CoreVerticalList_onSlideSlot(CoreVerticalList* _this, XObject*) {
  if (CoreSlideTouchHandler* handler = _this->SlideHandler)
    CoreVerticalList_OnSetScrollOffset(_this, handler->Offset.Y);
}
void CoreVerticalList_onFinishScrollSlot(CoreVerticalList* _this, XObject*) {
  if (EffectsInt32Effect* effect = _this->ScrollEffect) {
    effect->Outlet = VnRefOf<int32_t>::FromUntyped(VnNullRef);
    VnBase<EffectsEffect>(effect)->InternalOnFinished = VnNullSlot;
  }
  _this->ScrollEffect = nullptr;
  VnSignal(_this->ScrollFinishedSlot, VnObj(_this));
}

void CoreVerticalList_releaseHeadItem(CoreVerticalList* _this) { ListReleaseHead(_this); }
void CoreVerticalList_releaseTailItem(CoreVerticalList* _this) { ListReleaseTail(_this); }
void CoreVerticalList_confirmHeadItem(CoreVerticalList* _this) { ListConfirmHead(_this); }
void CoreVerticalList_confirmTailItem(CoreVerticalList* _this) { ListConfirmTail(_this); }

/* Horizontal list */

void CoreHorizontalList__Init(CoreHorizontalList* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  CoreGroup_OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 170, 120));
  _this->ItemClass = ListDefaultItemClass();
  _this->TailIndex = -1;
  _this->PoolCapacity = 8;
  _this->Item = -1;
  _this->ItemWidth = 24;
}
void CoreHorizontalList__ReInit(CoreHorizontalList* _this) { VnReInitSuper(_this); }
void CoreHorizontalList__Done(CoreHorizontalList* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CoreHorizontalList, "Core::HorizontalList", VN_EMBEDDED(),
                VN_OBJECTS(PoolHead, View, SlideHandler), VN_SLOTS(OnLoadItem), VN_REFS(), VN_STRINGS());

void CoreHorizontalList_UpdateViewState(CoreGroup* aThis, VnSet) {
  ListUpdate(VnDown<CoreHorizontalList>(aThis));
}
CoreView* CoreHorizontalList_FindSiblingView(CoreGroup*, CoreView*, VnSet) { return nullptr; }
void CoreHorizontalList_Restack(CoreGroup*, CoreView*, int32_t) {
  throwText(ListAxis<CoreHorizontalList>::NoRestack());
}
void CoreHorizontalList_Remove(CoreGroup*, CoreView*) {
  throwText(ListAxis<CoreHorizontalList>::NoRemove());
}
void CoreHorizontalList_Add(CoreGroup*, CoreView*, int32_t) {
  throwText(ListAxis<CoreHorizontalList>::NoAdd());
}

void CoreHorizontalList_OnSetScrollOffset(CoreHorizontalList* _this, int32_t aValue) {
  if (aValue == _this->ScrollOffset) return;
  _this->ScrollOffset = aValue;
  ListChanged(_this);
}
int32_t CoreHorizontalList_OnGetScrollOffset(CoreHorizontalList* _this) { return _this->ScrollOffset; }

void CoreHorizontalList_OnSetItemWidth(CoreHorizontalList* _this, int32_t aValue) {
  if (aValue < 1) aValue = 1;
  if (aValue == _this->ItemWidth) return;
  _this->ItemWidth = aValue;
  ListReleaseAll(_this);
  ListChanged(_this);
}
void CoreHorizontalList_OnSetNoOfItems(CoreHorizontalList* _this, int32_t aValue) {
  ListSetNoOfItems(_this, aValue);
}
void CoreHorizontalList_OnSetItemClass(CoreHorizontalList* _this, VnClass aValue) {
  ListSetItemClass(_this, aValue);
}
void CoreHorizontalList_OnSetPaddingLeft(CoreHorizontalList* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (aValue == _this->PaddingLeft) return;
  _this->PaddingLeft = aValue;
  ListChanged(_this);
}
void CoreHorizontalList_OnSetPaddingRight(CoreHorizontalList* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (aValue == _this->PaddingRight) return;
  _this->PaddingRight = aValue;
  ListChanged(_this);
}
void CoreHorizontalList_OnSetSlideHandler(CoreHorizontalList* _this, CoreSlideTouchHandler* aValue) {
  SlideConnect(&_this->SlideHandler, aValue, VN_SLOT(_this, CoreHorizontalList_onStartSlideSlot),
               VN_SLOT(_this, CoreHorizontalList_onSlideSlot));
}

VnRect CoreHorizontalList_GetItemsArea(CoreHorizontalList* _this, int32_t aFirst, int32_t aLast) {
  return ListItemsArea(_this, aFirst, aLast);
}

void CoreHorizontalList_onStartSlideSlot(CoreHorizontalList* _this, XObject*) {
  VnRect content = CoreHorizontalList_GetItemsArea(_this, 0, _this->NoOfItems - 1);
  content.X1 = ListClamp32((int64_t)content.X1 - _this->PaddingLeft);
  content.X2 = ListClamp32((int64_t)content.X2 + _this->PaddingRight);
  ListStartSlide(_this, content);
}
void CoreHorizontalList_onSlideSlot(CoreHorizontalList* _this, XObject*) {
  if (CoreSlideTouchHandler* handler = _this->SlideHandler)
    CoreHorizontalList_OnSetScrollOffset(_this, handler->Offset.X);
}

void CoreHorizontalList_releaseHeadItem(CoreHorizontalList* _this) { ListReleaseHead(_this); }
void CoreHorizontalList_releaseTailItem(CoreHorizontalList* _this) { ListReleaseTail(_this); }
void CoreHorizontalList_confirmHeadItem(CoreHorizontalList* _this) { ListConfirmHead(_this); }
void CoreHorizontalList_confirmTailItem(CoreHorizontalList* _this) { ListConfirmTail(_this); }

/* (end of outlines and lists) */
