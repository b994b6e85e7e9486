/*
 * Unit Core of the class library: views, groups, the root with its screen
 * update and multi-touch, the event classes, timers, time, property
 * observers and resource objects.
 */
#ifndef GENERATED_CORE_H
#define GENERATED_CORE_H

#include "vnrte.h"

struct CoreView;
struct CoreRectView;
struct CoreLineView;
struct CoreQuadView;
struct CoreGroup;
struct CoreRoot;
struct CoreOutline;
struct CoreLayoutContext;
struct CoreEvent;
struct CoreCursorHit;
struct CoreTimer;
struct CoreResource;
struct GraphicsCanvas;

/*------------------------------------------------------------------------------
 * Timers, time, property observers and resource objects
 *----------------------------------------------------------------------------*/

/* A timer that signals OnTrigger periodically, driven by a runtime timer.
   Period 0 makes it fire once and disable itself. */
struct CoreTimer {
  XObject _Super;
  VnSlot OnTrigger;      /* signalled at each expiry, the timer as sender     */
  VnHandle TimerHandle;  /* the runtime timer (VnTimer), null until needed     */
  uint32_t Time;         /* tick (ms) of the last expiry or change of Enabled  */
  int32_t Period;        /* ms between expiries (default 1000); 0 fires once   */
  int32_t Begin;         /* ms before the first expiry (default 0)             */
  VnBool Enabled;
};

struct CoreTimerMethods {
  void (*Trigger)(CoreTimer* _this);
};

VN_DECLARE_CLASS_METHODS(CoreTimer, XObject, CoreTimerMethods);

/* Property setters: nothing when unchanged. Enabling (re)starts the runtime
   timer with Begin and Period, disabling stops it; both store the current
   tick in Time. Negative periods and begins become 0; a change while
   enabled restarts the timer. */
void CoreTimer_OnSetEnabled(CoreTimer* _this, VnBool aValue);
void CoreTimer_OnSetPeriod(CoreTimer* _this, int32_t aValue);
void CoreTimer_OnSetBegin(CoreTimer* _this, int32_t aValue);

/* Slot 3: stores the tick in Time; a one-shot timer disables itself; then
   signals OnTrigger with the timer as sender. */
void CoreTimer_Trigger(CoreTimer* _this);

/* Dispatches slot 3 (what the runtime timer's procedure calls). */
void CoreTimer__Trigger(CoreTimer* _this);

/* VnGetTicks. */
uint32_t CoreTimer_GetCurrentTime(CoreTimer* _this);

/* (Re)starts the runtime timer with the first expiry after aBegin and then
   every aPeriod ms (negative values count as 0). Creates the runtime timer
   on first use unless both are <= 0. */
void CoreTimer_restart(CoreTimer* _this, int32_t aBegin, int32_t aPeriod);

VN_CLASS_SLOTS(CoreTimer, m.Trigger = CoreTimer_Trigger;);

/* A calendar time split into its fields (no time zone). */
struct CoreTime {
  XObject _Super;
  int32_t Second;
  int32_t Minute;
  int32_t Hour;
  int32_t Day;
  int32_t Month;
  int32_t Year;
};

VN_DECLARE_CLASS(CoreTime, XObject);

/* Sets the fields from seconds since 1970-01-01 00:00:00 (times before
   0000-03-01 give that day). */
void CoreTime_OnSetTime(CoreTime* _this, int64_t aSeconds);

/* A new time object with the board clock's time. */
CoreTime* CoreTime_OnGetCurrentTime(CoreTime* _this);

/* Signals OnEvent whenever the observers of the property Outlet refers to
   are notified. */
struct CorePropertyObserver {
  XObject _Super;
  VnSlot OnEvent;
  VnRef Outlet;
};

VN_DECLARE_CLASS(CorePropertyObserver, XObject);

/* Moves the observer from the old reference to the new one (nothing when
   equal). */
void CorePropertyObserver_OnSetOutlet(CorePropertyObserver* _this, VnRef aValue);

/* Slot method: signals OnEvent with the observer as sender. */
void CorePropertyObserver_onEvent(CorePropertyObserver* _this, XObject* aSender);

/* The base of resource objects: registered with the runtime's resource
   registry under its constant resource record while it lives. */
struct CoreResource {
  XObject _Super;
  const void* Resource;  /* the constant resource record, or null */
};

/* __Init(object, owner link, resource record): with a record the object is
   registered and Resource set; __Done deregisters it. */
VN_DECLARE_CLASS(CoreResource, XObject);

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

#endif
