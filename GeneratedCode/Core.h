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

/* The base of every event: the tick count (ms) at which it was made, exact
   when the root stamped it with the time of the input that caused it. */
struct CoreEvent {
  XObject _Super;
  uint32_t Time;
  VnBool IsTimeExact;
};

/* A key press or release (no source of key events exists in this system). */
struct CoreKeyEvent {
  CoreEvent _Super;
  int32_t Code;
  VnChar CharCode;
  VnBool Down;
};

/* A press, hold or release of one finger, sent to the view that grabbed it.
   Global positions are screen coordinates; HittingPos and CurrentPos are in
   the coordinates of the receiving view's owner plus the hit offset.
   StrikeCount is 1 for a single press, 2 for a double press and so on. */
struct CoreCursorEvent {
  CoreEvent _Super;
  VnPoint GlobalHittingPos;
  VnPoint GlobalCurrentPos;
  int32_t StrikeCount;
  int32_t HoldPeriod;
  VnPoint HittingPos;
  VnPoint CurrentPos;
  int32_t Finger;
  VnBool AutoDeflected;
  VnBool Down;
};

/* A movement of a grabbed finger; Offset is the movement since the last
   report. */
struct CoreDragEvent {
  CoreEvent _Super;
  VnPoint GlobalHittingPos;
  VnPoint GlobalCurrentPos;
  int32_t StrikeCount;
  int32_t HoldPeriod;
  VnPoint Offset;
  VnPoint HittingPos;
  VnPoint CurrentPos;
  int32_t Finger;
};

/* Broadcast by the root to the touch targets when a view grabs a finger
   (Down) or loses it. */
struct CoreCursorGrabEvent {
  CoreEvent _Super;
  CoreView* Target;
  VnPoint GlobalCurrentPos;
  int32_t StrikeCount;
  int32_t Finger;
  VnBool AutoDeflected;
  VnBool Down;
};

/* The result of a hit test: the view hit, dx * dx + dy * dy of the hit from
   the touch centre (0 for a direct hit), and the offset the view wants added
   to the positions of its events. */
struct CoreCursorHit {
  XObject _Super;
  CoreView* View;
  int32_t Distance;
  VnPoint Offset;
};

VN_DECLARE_CLASS(CoreEvent, XObject);
VN_DECLARE_CLASS(CoreKeyEvent, CoreEvent);
VN_DECLARE_CLASS(CoreCursorEvent, CoreEvent);
VN_DECLARE_CLASS(CoreDragEvent, CoreEvent);
VN_DECLARE_CLASS(CoreCursorGrabEvent, CoreEvent);
VN_DECLARE_CLASS(CoreCursorHit, XObject);

/* True when the event's key belongs to aCode: 141 any letter, 142 a letter
   or a digit, 143 a digit, 144 a hexadecimal digit (either case), 145 any
   character, 146 a key without a character, 147 the codes 4 to 7, 148 any
   key; any other value: the key code is aCode. */
VnBool CoreKeyEvent_IsCode(CoreKeyEvent* _this, int32_t aCode);

/* (end of events and hits) */

/*------------------------------------------------------------------------------
 * Root: invalid areas, screen update and multi-touch
 *----------------------------------------------------------------------------*/

/* Fingers the root follows (0 to 9). */
#define CORE_ROOT_FINGERS 10

/* The group at the top of the view tree. It collects the invalidations of
   the tree into at most three regions (in the screen's coordinates), draws
   them into the canvas of a screen update, and turns the main loop's finger
   reports into cursor events for the views under the fingers. */
struct CoreRoot {
  CoreGroup _Super;
  CoreTimer CursorHoldTimer;             /* every 10 ms while a finger is held  */
  XObject* Reserved1;                    /* not used by this system             */
  CoreView* CursorTargets[CORE_ROOT_FINGERS]; /* the view that grabbed each finger */
  XObject* Reserved2;                    /* not used by this system             */
  int32_t UpdateDepth;                   /* raised while drawing into a canvas  */
  uint32_t TimeStamp;                    /* exact time of the events made, or 0 */
  int32_t StrikeCounts[CORE_ROOT_FINGERS];   /* presses before this one that count */
  VnRect HitAreas[CORE_ROOT_FINGERS];        /* 17 x 17 around the last press      */
  int32_t HoldPeriods[CORE_ROOT_FINGERS];    /* ms held                            */
  VnPoint HitPositions[CORE_ROOT_FINGERS];   /* press position, target's owner     */
  uint32_t PressTimes[CORE_ROOT_FINGERS];    /* tick count of the last press       */
  VnPoint LocalPositions[CORE_ROOT_FINGERS]; /* last position, target's owner      */
  VnPoint HitOffsets[CORE_ROOT_FINGERS];     /* the hit test's offset              */
  VnPoint Positions[CORE_ROOT_FINGERS];      /* last position reported (screen)   */
  VnPoint PressPositions[CORE_ROOT_FINGERS]; /* press position (screen)            */
  int32_t CurrentFinger;                 /* finger of the event being made      */
  uint32_t FpsTime;                      /* ticks of the last CoreRoot_GetFPS   */
  int32_t FrameCount;                    /* frames ended since then             */
  VnRect LastRegions[3];                 /* regions drawn in the previous update */
  int32_t LastRegionCount;
  int32_t RegionAreas[4];                /* pixels of each slot; 0: merged away */
  VnRect Regions[4];                     /* invalid regions; slot 3 for merging */
  int32_t RegionCount;
  VnBool FocusPathRoot;                  /* Initialize gives the root FocusPath */
};

VN_DECLARE_CLASS(CoreRoot, CoreGroup);

CoreRoot* CoreRoot_GetRoot(CoreView* aThis);
void CoreRoot_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                   int32_t aOpacity, VnBool aBlend);
void CoreRoot_ChangeViewState(CoreView* aThis, VnSet aSetState, VnSet aClearState);
void CoreRoot_OnSetFocus(CoreGroup* aThis, CoreView* aValue);
void CoreRoot_OnSetOpacity(CoreGroup* aThis, int32_t aValue);
XObject* CoreRoot_DispatchEvent(CoreGroup* aThis, CoreEvent* aEvent);
XObject* CoreRoot_BroadcastEvent(CoreGroup* aThis, CoreEvent* aEvent, VnSet aFilter);
void CoreRoot_InvalidateArea(CoreGroup* aThis, VnRect aArea);

VN_CLASS_SLOTS(CoreRoot,
  m.GetRoot = CoreRoot_GetRoot;
  m.Draw = CoreRoot_Draw;
  m.ChangeViewState = CoreRoot_ChangeViewState;
  m.OnSetFocus = CoreRoot_OnSetFocus;
  m.OnSetOpacity = CoreRoot_OnSetOpacity;
  m.DispatchEvent = CoreRoot_DispatchEvent;
  m.BroadcastEvent = CoreRoot_BroadcastEvent;
  m.InvalidateArea = CoreRoot_InvalidateArea;);

/* Main-loop entries. */

/* Gives the root the Bounds (0, 0, size), makes it Focused (and the start
   of the focus path) and invalidates the whole of it. Returns the root. */
CoreRoot* CoreRoot__Initialize(CoreRoot* _this, VnPoint aSize);
CoreRoot* CoreRoot_Initialize(CoreRoot* _this, VnPoint aSize);

/* True while invalid regions are pending. */
VnBool CoreRoot__DoesNeedUpdate(CoreRoot* _this);

/* Prepares the regions of a frame: widens them by what the views need to
   redraw, adds the regions drawn in the previous update when the frame
   buffers do not keep their content, merges overlapping ones. Returns the
   number of regions to draw. */
int32_t CoreRoot__BeginUpdate(CoreRoot* _this);
int32_t CoreRoot_BeginUpdate(CoreRoot* _this);

/* The aIndex-th region to draw; empty for an index outside 0 to the number
   of regions - 1. */
VnRect CoreRoot__GetUpdateRegion(CoreRoot* _this, int32_t aIndex);
VnRect CoreRoot_GetUpdateRegion(CoreRoot* _this, int32_t aIndex);

/* Draws the regions into the canvas whose top-left corner lies at aDelta on
   the screen; returns the area drawn in canvas coordinates. An invalidation
   while it draws throws "Recursive invalidate during active update cycle.". */
VnRect CoreRoot__UpdateCanvas(CoreRoot* _this, GraphicsCanvas* aCanvas, VnPoint aDelta);
VnRect CoreRoot_UpdateCanvas(CoreRoot* _this, GraphicsCanvas* aCanvas, VnPoint aDelta);

/* Ends the frame: counts it when regions were pending and forgets them. */
void CoreRoot__EndUpdate(CoreRoot* _this);

/* The whole update in one call (begin, draw at (0, 0), end); the area drawn,
   empty when nothing was pending. */
VnRect CoreRoot__UpdateGE20(CoreRoot* _this, GraphicsCanvas* aCanvas);

/* Frames per second since the last call (0 on the first call and when no
   millisecond has passed); restarts the count. */
int32_t CoreRoot_GetFPS(CoreRoot* _this);

/* A finger (0 to 9) pressed (aDown) or lifted at aPosition on the screen:
   the press goes to the view the hit test finds, which grabs the finger;
   the release to the view that holds it. True when a view received it;
   false for any other finger number. */
VnBool CoreRoot__DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger,
                                        VnPoint aPosition);
VnBool CoreRoot_DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger,
                                       VnPoint aPosition);

/* A finger (0 to 9) moved to aPosition: a drag event for the view that holds
   it, or its release when that view has left the tree. True when a view
   received either; false for any other finger number. */
VnBool CoreRoot__DriveMultiTouchMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition);
VnBool CoreRoot_DriveMultiTouchMovement(CoreRoot* _this, int32_t aFinger, VnPoint aPosition);

/* Hands the grab of CurrentFinger to aView (released by the old target;
   pressed, with aOffset, on aView unless it is null or not in the tree). */
void CoreRoot_DeflectCursor(CoreRoot* _this, CoreView* aView, VnPoint aOffset);

/* Searches a new target for CurrentFinger around its last position: a hit
   on another view takes the grab, else aFallback when it differs. */
void CoreRoot_RetargetCursor(CoreRoot* _this, CoreView* aDedicated, CoreView* aFallback,
                             CoreView* aStartView);
void CoreRoot_RetargetCursorWithReason(CoreRoot* _this, CoreView* aDedicated, CoreView* aFallback,
                                       CoreView* aStartView, VnSet aReason);

/* The hold timer's slot: a hold event for every held finger. */
void CoreRoot_cursorHoldTimerProc(CoreRoot* _this, XObject* aSender);

/* (end of root) */

#endif
