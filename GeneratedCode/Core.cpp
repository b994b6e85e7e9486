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

/* (end of events and hits) */

/*------------------------------------------------------------------------------
 * Root: invalid areas, screen update and multi-touch
 *----------------------------------------------------------------------------*/

/* (end of root) */
