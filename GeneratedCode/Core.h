/*
 * Unit Core of the class library: views, groups, the root with its screen
 * update and multi-touch, the event classes, the touch and key handlers,
 * outlines and lists, timers, time, property observers and resource
 * objects.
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


/* View-state bits (CoreView ViewState). */
enum : VnSet {
  CoreViewStateVisible = 0x1,
  CoreViewStateAlphaBlended = 0x2,
  CoreViewStateFocusable = 0x4,
  CoreViewStateTouchTarget = 0x8,
  CoreViewStateActive = 0x10,
  CoreViewStateFocused = 0x20,
  CoreViewStateFocusPath = 0x40,
  CoreViewStateActiveLocked = 0x80,
  CoreViewStateDirectArrange = 0x100,
  CoreViewStateIsOutline = 0x200,
  CoreViewStateEmbedded = 0x400,
  CoreViewStateArrangePending = 0x800,
  CoreViewStateRearrange = 0x1000,
  CoreViewStateArranging = 0x2000,
  CoreViewStateLayoutPending = 0x4000,
  CoreViewStateViewStatePending = 0x8000,
  CoreViewStateIsolated = 0x10000,
  CoreViewStateInputBlocked = 0x20000,
  CoreViewStateInputSuspended = 0x40000,
  CoreViewStateUnclipped = 0x80000,
  CoreViewStateEnabled = 0x100000
};

/* Layout bits (CoreView Layout): how a view follows its owner's size. */
enum : VnSet {
  CoreLayoutResizeHorz = 0x1,
  CoreLayoutResizeVert = 0x2,
  CoreLayoutAlignToLeft = 0x4,
  CoreLayoutAlignToRight = 0x8,
  CoreLayoutAlignToTop = 0x10,
  CoreLayoutAlignToBottom = 0x20
};

/* The abstract view: an area of its owner group (in the owner's
   coordinates), drawn through a canvas, hit by fingers, placed again when
   its owner changes size or an outline arranges it. */
struct CoreView {
  XObject _Super;
  CoreView* NextView;               /* sibling above, null at the top        */
  CoreView* PrevView;               /* sibling below, null at the bottom     */
  CoreGroup* Owner;                 /* null while in no group                */
  CoreLayoutContext* LayoutContext; /* geometry when arranging started       */
  VnSet ViewState;                  /* CoreViewState... bits, default 0x103  */
  int32_t StackingPriority;         /* sort key within the owner, default 0  */
  VnSet Layout;                     /* CoreLayout... bits, default 0x14      */
};

/* Slots 3 to 13 of every view. */
struct CoreViewMethods {
  void (*initLayoutContext)(CoreView* _this, VnRect aArea, CoreOutline* aOutline);
  CoreRoot* (*GetRoot)(CoreView* _this);
  void (*Draw)(CoreView* _this, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
               int32_t aOpacity, VnBool aBlend);
  VnRect (*GetClipping)(CoreView* _this);
  XObject* (*HandleEvent)(CoreView* _this, CoreEvent* aEvent);
  CoreCursorHit* (*CursorHitTest)(CoreView* _this, VnRect aArea, int32_t aFinger,
                                  int32_t aStrikeCount, CoreView* aDedicatedView,
                                  CoreView* aStartView, VnSet aRetargetReason);
  VnRect (*AdjustDrawingArea)(CoreView* _this, VnRect aArea);
  VnPoint (*ArrangeView)(CoreView* _this, VnRect aArea, int32_t aFormation);
  void (*MoveView)(CoreView* _this, VnPoint aOffset, VnBool aFastMove);
  VnRect (*GetExtent)(CoreView* _this);
  void (*ChangeViewState)(CoreView* _this, VnSet aSetState, VnSet aClearState);
};

/* A view placed by a rectangle. */
struct CoreRectView {
  CoreView _Super;
  VnRect Bounds;
};

/* Slot 14 of a rectangle view. */
struct CoreRectViewMethods : CoreViewMethods {
  void (*OnSetBounds)(CoreRectView* _this, VnRect aValue);
};

/* A view placed by two points: the line covers Point1 and stops one pixel
   before Point2. */
struct CoreLineView {
  CoreView _Super;
  VnPoint Point2;
  VnPoint Point1;
};

/* A view placed by four points. */
struct CoreQuadView {
  CoreView _Super;
  VnPoint Point4;
  VnPoint Point3;
  VnPoint Point2;
  VnPoint Point1;
};

/* Slots 14 to 17 of a quad view. */
struct CoreQuadViewMethods : CoreViewMethods {
  void (*OnSetPoint4)(CoreQuadView* _this, VnPoint aValue);
  void (*OnSetPoint3)(CoreQuadView* _this, VnPoint aValue);
  void (*OnSetPoint2)(CoreQuadView* _this, VnPoint aValue);
  void (*OnSetPoint1)(CoreQuadView* _this, VnPoint aValue);
};

/* The geometry of a view when its automatic arrangement started. */
struct CoreLayoutContext {
  XObject _Super;
  CoreOutline* Outline;  /* null for a view that follows its owner's size   */
  VnRect Extent;         /* the view's extent when the context was made      */
  VnRect Bounds;         /* the area the view was placed in then             */
  VnBool IsEmpty;        /* the last arrangement produced an empty area      */
};

/* ... of a line view: also its two points. */
struct CoreLayoutLineContext {
  CoreLayoutContext _Super;
  VnPoint Point2;
  VnPoint Point1;
};

/* ... of a quad view: also its four points. */
struct CoreLayoutQuadContext {
  CoreLayoutContext _Super;
  VnPoint Point4;
  VnPoint Point3;
  VnPoint Point2;
  VnPoint Point1;
};

VN_DECLARE_CLASS_METHODS(CoreView, XObject, CoreViewMethods);
VN_DECLARE_CLASS_METHODS(CoreRectView, CoreView, CoreRectViewMethods);
VN_DECLARE_CLASS(CoreLineView, CoreView);
VN_DECLARE_CLASS_METHODS(CoreQuadView, CoreView, CoreQuadViewMethods);
VN_DECLARE_CLASS(CoreLayoutContext, XObject);
VN_DECLARE_CLASS(CoreLayoutLineContext, CoreLayoutContext);
VN_DECLARE_CLASS(CoreLayoutQuadContext, CoreLayoutContext);

/* The operations of CoreView (slots 3 to 13). GetRoot: the first owner up
   the Owner chain that is a CoreRoot, or null. GetClipping: the view's
   extent. The others do nothing, give null, the area unchanged, (0, 0) or
   an empty extent. ChangeViewState sets and clears view-state bits and
   does what the change asks of the owner: focus, invalidation, arrangement
   and the derived Active bit. */
void CoreView_initLayoutContext(CoreView* _this, VnRect aArea, CoreOutline* aOutline);
CoreRoot* CoreView_GetRoot(CoreView* _this);
void CoreView_Draw(CoreView* _this, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                   int32_t aOpacity, VnBool aBlend);
VnRect CoreView_GetClipping(CoreView* _this);
XObject* CoreView_HandleEvent(CoreView* _this, CoreEvent* aEvent);
CoreCursorHit* CoreView_CursorHitTest(CoreView* _this, VnRect aArea, int32_t aFinger,
                                      int32_t aStrikeCount, CoreView* aDedicatedView,
                                      CoreView* aStartView, VnSet aRetargetReason);
VnRect CoreView_AdjustDrawingArea(CoreView* _this, VnRect aArea);
VnPoint CoreView_ArrangeView(CoreView* _this, VnRect aArea, int32_t aFormation);
void CoreView_MoveView(CoreView* _this, VnPoint aOffset, VnBool aFastMove);
VnRect CoreView_GetExtent(CoreView* _this);
void CoreView_ChangeViewState(CoreView* _this, VnSet aSetState, VnSet aClearState);

/* Public entries: dispatch through the view's table. */
void CoreView__initLayoutContext(CoreView* _this, VnRect aArea, CoreOutline* aOutline);
CoreRoot* CoreView__GetRoot(CoreView* _this);
void CoreView__Draw(CoreView* _this, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend);
VnRect CoreView__GetClipping(CoreView* _this);
XObject* CoreView__HandleEvent(CoreView* _this, CoreEvent* aEvent);
CoreCursorHit* CoreView__CursorHitTest(CoreView* _this, VnRect aArea, int32_t aFinger,
                                       int32_t aStrikeCount, CoreView* aDedicatedView,
                                       CoreView* aStartView, VnSet aRetargetReason);
VnRect CoreView__AdjustDrawingArea(CoreView* _this, VnRect aArea);
VnPoint CoreView__ArrangeView(CoreView* _this, VnRect aArea, int32_t aFormation);
void CoreView__MoveView(CoreView* _this, VnPoint aOffset, VnBool aFastMove);
VnRect CoreView__GetExtent(CoreView* _this);
void CoreView__ChangeViewState(CoreView* _this, VnSet aSetState, VnSet aClearState);

/* Property setters of every view. A new stacking priority moves the view
   within its owner (Restack) past the siblings it now sorts beyond; a new
   Layout of an arranged view makes its owner (or outline) arrange again. */
void CoreView_OnSetStackingPriority(CoreView* _this, int32_t aValue);
void CoreView_OnSetLayout(CoreView* _this, VnSet aValue);

/* Rectangle view: slots 3, 10, 11, 12 and 14. OnSetBounds stores a new
   rectangle, invalidates the old and new clipping in the owner, drops the
   layout context and, for an embedded view, asks the owner to arrange. */
void CoreRectView_initLayoutContext(CoreView* _this, VnRect aArea, CoreOutline* aOutline);
VnPoint CoreRectView_ArrangeView(CoreView* _this, VnRect aArea, int32_t aFormation);
void CoreRectView_MoveView(CoreView* _this, VnPoint aOffset, VnBool aFastMove);
VnRect CoreRectView_GetExtent(CoreView* _this);
void CoreRectView_OnSetBounds(CoreRectView* _this, VnRect aValue);
void CoreRectView__OnSetBounds(CoreRectView* _this, VnRect aValue);
VnRect CoreRectView_OnGetBounds(CoreRectView* _this);

/* Line view: slots 3, 10, 11 and 12; the point setters work like
   OnSetBounds. getExtent is the line extent: Point2 moved one pixel toward
   Point1 along the longer axis (both when equal), then the bounding
   rectangle of Point1 and the moved Point2, one pixel wider and higher.
   GetExtent is empty while the last arrangement gave an empty area. */
void CoreLineView_initLayoutContext(CoreView* _this, VnRect aArea, CoreOutline* aOutline);
VnPoint CoreLineView_ArrangeView(CoreView* _this, VnRect aArea, int32_t aFormation);
void CoreLineView_MoveView(CoreView* _this, VnPoint aOffset, VnBool aFastMove);
VnRect CoreLineView_GetExtent(CoreView* _this);
VnRect CoreLineView_getExtent(CoreLineView* _this);
void CoreLineView_OnSetPoint1(CoreLineView* _this, VnPoint aValue);
void CoreLineView_OnSetPoint2(CoreLineView* _this, VnPoint aValue);

/* Quad view: slots 3, 10, 11, 12 and 14 to 17. IsPointInside tests a point
   against the quad's outline by crossing parity (a point on an edge is
   inside); HasRectShape tells whether the four points form an
   axis-parallel rectangle. */
void CoreQuadView_initLayoutContext(CoreView* _this, VnRect aArea, CoreOutline* aOutline);
VnPoint CoreQuadView_ArrangeView(CoreView* _this, VnRect aArea, int32_t aFormation);
void CoreQuadView_MoveView(CoreView* _this, VnPoint aOffset, VnBool aFastMove);
VnRect CoreQuadView_GetExtent(CoreView* _this);
void CoreQuadView_OnSetPoint4(CoreQuadView* _this, VnPoint aValue);
void CoreQuadView_OnSetPoint3(CoreQuadView* _this, VnPoint aValue);
void CoreQuadView_OnSetPoint2(CoreQuadView* _this, VnPoint aValue);
void CoreQuadView_OnSetPoint1(CoreQuadView* _this, VnPoint aValue);
void CoreQuadView__OnSetPoint4(CoreQuadView* _this, VnPoint aValue);
void CoreQuadView__OnSetPoint3(CoreQuadView* _this, VnPoint aValue);
void CoreQuadView__OnSetPoint2(CoreQuadView* _this, VnPoint aValue);
void CoreQuadView__OnSetPoint1(CoreQuadView* _this, VnPoint aValue);
VnBool CoreQuadView_IsPointInside(CoreQuadView* _this, VnPoint aPoint);
VnBool CoreQuadView_HasRectShape(CoreQuadView* _this);

VN_CLASS_SLOTS(CoreView,
  m.initLayoutContext = CoreView_initLayoutContext;
  m.GetRoot = CoreView_GetRoot;
  m.Draw = CoreView_Draw;
  m.GetClipping = CoreView_GetClipping;
  m.HandleEvent = CoreView_HandleEvent;
  m.CursorHitTest = CoreView_CursorHitTest;
  m.AdjustDrawingArea = CoreView_AdjustDrawingArea;
  m.ArrangeView = CoreView_ArrangeView;
  m.MoveView = CoreView_MoveView;
  m.GetExtent = CoreView_GetExtent;
  m.ChangeViewState = CoreView_ChangeViewState;);
VN_CLASS_SLOTS(CoreRectView,
  m.initLayoutContext = CoreRectView_initLayoutContext;
  m.ArrangeView = CoreRectView_ArrangeView;
  m.MoveView = CoreRectView_MoveView;
  m.GetExtent = CoreRectView_GetExtent;
  m.OnSetBounds = CoreRectView_OnSetBounds;);
VN_CLASS_SLOTS(CoreLineView,
  m.initLayoutContext = CoreLineView_initLayoutContext;
  m.ArrangeView = CoreLineView_ArrangeView;
  m.MoveView = CoreLineView_MoveView;
  m.GetExtent = CoreLineView_GetExtent;);
VN_CLASS_SLOTS(CoreQuadView,
  m.initLayoutContext = CoreQuadView_initLayoutContext;
  m.ArrangeView = CoreQuadView_ArrangeView;
  m.MoveView = CoreQuadView_MoveView;
  m.GetExtent = CoreQuadView_GetExtent;
  m.OnSetPoint4 = CoreQuadView_OnSetPoint4;
  m.OnSetPoint3 = CoreQuadView_OnSetPoint3;
  m.OnSetPoint2 = CoreQuadView_OnSetPoint2;
  m.OnSetPoint1 = CoreQuadView_OnSetPoint1;);

/* (end of views and layout contexts) */

/*------------------------------------------------------------------------------
 * Groups
 *----------------------------------------------------------------------------*/


struct CoreKeyPressHandler;

/* The container view: an ordered list of child views (FirstView at the
   bottom, sorted by StackingPriority), drawn bottom to top with the group's
   opacity and clipped to its Bounds (widened by the clip extension). Child
   coordinates are relative to the group's top-left corner. */
struct CoreGroup {
  CoreRectView _Super;
  CoreView* FirstView;                /* bottom of the stacking order        */
  CoreView* LastView;                 /* top of the stacking order           */
  CoreKeyPressHandler* KeyHandlers;   /* embedded key handlers, newest first */
  CoreView* Focus;                    /* the focused child or null           */
  int32_t Opacity;                    /* 0..255, default 255                 */
  uint8_t ClipLeft;                   /* clipping beyond the Bounds, 0..255  */
  uint8_t ClipRight;
  uint8_t ClipTop;
  uint8_t ClipBottom;
};

/* Slots 15 to 25 of a group. */
struct CoreGroupMethods : CoreRectViewMethods {
  void (*OnSetFocus)(CoreGroup* _this, CoreView* aValue);
  void (*OnSetOpacity)(CoreGroup* _this, int32_t aValue);
  XObject* (*DispatchEvent)(CoreGroup* _this, CoreEvent* aEvent);
  XObject* (*BroadcastEvent)(CoreGroup* _this, CoreEvent* aEvent, VnSet aFilter);
  void (*UpdateLayout)(CoreGroup* _this, VnPoint aSize);
  void (*UpdateViewState)(CoreGroup* _this, VnSet aState);
  void (*InvalidateArea)(CoreGroup* _this, VnRect aArea);
  CoreView* (*FindSiblingView)(CoreGroup* _this, CoreView* aView, VnSet aFilter);
  void (*Restack)(CoreGroup* _this, CoreView* aView, int32_t aOrder);
  void (*Remove)(CoreGroup* _this, CoreView* aView);
  void (*Add)(CoreGroup* _this, CoreView* aView, int32_t aOrder);
};

VN_DECLARE_CLASS_METHODS(CoreGroup, CoreRectView, CoreGroupMethods);

/* Overridden view slots: drawing of the children (opacity, blending, outline
   clips), the clipping area (children included when Unclipped), the hit test
   of the children from the top down (nearest hit wins), the drawing area
   grown by what the children need, and the view-state change passed on to
   the focus and (Active) to the children, with an UpdateViewState posted. */
void CoreGroup_Draw(CoreView* _this, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend);
VnRect CoreGroup_GetClipping(CoreView* _this);
CoreCursorHit* CoreGroup_CursorHitTest(CoreView* _this, VnRect aArea, int32_t aFinger,
                                       int32_t aStrikeCount, CoreView* aDedicatedView,
                                       CoreView* aStartView, VnSet aRetargetReason);
VnRect CoreGroup_AdjustDrawingArea(CoreView* _this, VnRect aArea);
void CoreGroup_ChangeViewState(CoreView* _this, VnSet aSetState, VnSet aClearState);

/* New Bounds; a change of size gives every child that follows the group's
   size (Layout other than 0x14, not embedded) a layout context of the old
   size and requests the re-arrangement. */
void CoreGroup_OnSetBounds(CoreRectView* _this, VnRect aValue);

/* Focus: a view that is not Focusable and Active, or is Isolated, counts as
   null. Throws "The view does not belong to this group" for a view of
   another owner. */
void CoreGroup_OnSetFocus(CoreGroup* _this, CoreView* aValue);
void CoreGroup__OnSetFocus(CoreGroup* _this, CoreView* aValue);

/* Opacity 0..255 (clamped); a change invalidates the group in its owner. */
void CoreGroup_OnSetOpacity(CoreGroup* _this, int32_t aValue);
void CoreGroup__OnSetOpacity(CoreGroup* _this, int32_t aValue);
int32_t CoreGroup_OnGetOpacity(CoreGroup* _this);

/* Events down the focus path (DispatchEvent) or to every child whose view
   state holds the filter's bits (BroadcastEvent), then to the group itself
   and its key handlers. The object that handled the event, or null. */
XObject* CoreGroup_DispatchEvent(CoreGroup* _this, CoreEvent* aEvent);
XObject* CoreGroup__DispatchEvent(CoreGroup* _this, CoreEvent* aEvent);
XObject* CoreGroup_BroadcastEvent(CoreGroup* _this, CoreEvent* aEvent, VnSet aFilter);
XObject* CoreGroup__BroadcastEvent(CoreGroup* _this, CoreEvent* aEvent, VnSet aFilter);

/* Hooks of derived classes: place the members after an arrangement (the new
   size), refresh the look after a view-state change. Do nothing here. */
void CoreGroup_UpdateLayout(CoreGroup* _this, VnPoint aSize);
void CoreGroup__UpdateLayout(CoreGroup* _this, VnPoint aSize);
void CoreGroup_UpdateViewState(CoreGroup* _this, VnSet aState);
void CoreGroup__UpdateViewState(CoreGroup* _this, VnSet aState);

/* Invalidates an area given in the group's coordinates: walks up the owners,
   clipping to each one's clipping area, to the root, which collects it. */
void CoreGroup_InvalidateArea(CoreGroup* _this, VnRect aArea);
void CoreGroup__InvalidateArea(CoreGroup* _this, VnRect aArea);

/* The nearest sibling of a child (one above, one below, two above, ...)
   whose view state holds every bit of the filter; Isolated siblings only
   when the filter asks for them. Null when none, or the view is no child. */
CoreView* CoreGroup_FindSiblingView(CoreGroup* _this, CoreView* aView, VnSet aFilter);
CoreView* CoreGroup__FindSiblingView(CoreGroup* _this, CoreView* aView, VnSet aFilter);

/* The child list. Add inserts by StackingPriority (order >= 0 on top of its
   priority band, order < 0 that many views below the band's top); Remove
   unlinks; Restack moves a child up (order > 0) or down past at most |order|
   views without leaving its priority band. Each throws for a null view
   ("No view to add", "No view to remove", "No view to restack"), Add for a
   view in a group ("View already in a group"), Remove and Restack for a view
   of another group ("View is not in this group"). */
void CoreGroup_Restack(CoreGroup* _this, CoreView* aView, int32_t aOrder);
void CoreGroup__Restack(CoreGroup* _this, CoreView* aView, int32_t aOrder);
void CoreGroup_Remove(CoreGroup* _this, CoreView* aView);
void CoreGroup__Remove(CoreGroup* _this, CoreView* aView);
void CoreGroup_Add(CoreGroup* _this, CoreView* aView, int32_t aOrder);
void CoreGroup__Add(CoreGroup* _this, CoreView* aView, int32_t aOrder);

/* Requests UpdateViewState (ViewStatePending and a posted update). */
void CoreGroup_InvalidateViewState(CoreGroup* _this);

/* Set or clear Visible, Enabled or Embedded through ChangeViewState. */
void CoreGroup_OnSetVisible(CoreGroup* _this, VnBool aValue);
void CoreGroup_OnSetEnabled(CoreGroup* _this, VnBool aValue);
void CoreGroup_OnSetEmbedded(CoreGroup* _this, VnBool aValue);

/* Widens the clipping area beyond each edge of the Bounds (each 0..255),
   invalidating the strips that change. */
void CoreGroup_ExtendClipping(CoreGroup* _this, int32_t aLeft, int32_t aRight, int32_t aTop,
                              int32_t aBottom);

/* The deferred update, run through posted signals: updateComponent runs a
   requested re-arrangement (LayoutPending) and then UpdateViewState
   (ViewStatePending, or after Rearrange); updateComponentWithDelay posts
   updateComponent once more. recalculateLayout arranges the children that
   follow the group's size and the embedded views of every outline that
   needs it, then calls UpdateLayout. */
void CoreGroup_updateComponent(CoreGroup* _this, XObject* aSender);
void CoreGroup_updateComponentWithDelay(CoreGroup* _this, XObject* aSender);
void CoreGroup_recalculateLayout(CoreGroup* _this);

/* Asks the key handlers of the group (a CoreKeyEvent only); the handler
   that took the event, or null. */
XObject* CoreGroup_processKeyHandlers(CoreGroup* _this, CoreEvent* aEvent);

VN_CLASS_SLOTS(CoreGroup,
  m.Draw = CoreGroup_Draw;
  m.GetClipping = CoreGroup_GetClipping;
  m.CursorHitTest = CoreGroup_CursorHitTest;
  m.AdjustDrawingArea = CoreGroup_AdjustDrawingArea;
  m.ChangeViewState = CoreGroup_ChangeViewState;
  m.OnSetBounds = CoreGroup_OnSetBounds;
  m.OnSetFocus = CoreGroup_OnSetFocus;
  m.OnSetOpacity = CoreGroup_OnSetOpacity;
  m.DispatchEvent = CoreGroup_DispatchEvent;
  m.BroadcastEvent = CoreGroup_BroadcastEvent;
  m.UpdateLayout = CoreGroup_UpdateLayout;
  m.UpdateViewState = CoreGroup_UpdateViewState;
  m.InvalidateArea = CoreGroup_InvalidateArea;
  m.FindSiblingView = CoreGroup_FindSiblingView;
  m.Restack = CoreGroup_Restack;
  m.Remove = CoreGroup_Remove;
  m.Add = CoreGroup_Add;);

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
  /* The notes of each finger's take, for the let-go rule (CoreViewKeepsTouch). */
  uint32_t HiddenAtTake[CORE_ROOT_FINGERS]; /* bit d: the view d owners above the target
                                               (0: the target) was hidden at the take */
  uint16_t UnseenAtTake;                 /* bit per finger: its target was wholly out of view */
  uint16_t ItemReloaded;                 /* bit per finger: a list loaded the item view that
                                            is or holds its target with an item since */
  uint16_t LettingGo;                    /* bit per finger: its let-go release is being sent */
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

/* Whether aView may keep the finger aFinger it holds: it lies in a root's
   tree; it and every owner below the root take part in input (TouchTarget
   and Active, none of Isolated, InputBlocked, InputSuspended) and are
   shown; some of its extent lies inside what its owners show (each owner's
   Bounds widened by its clip extension, an embedded view's outline, as
   drawing clips to them); and no list has loaded its item view with an
   item since. With a finger (0 to 9) the root's notes of that finger's take
   apply: a view or owner hidden at the take may stay hidden, and a view
   wholly out of view at the take may stay so. aFinger -1 (no finger): the
   view as it is now, with no note of a take. */
bool CoreViewKeepsTouch(CoreView* aView, int32_t aFinger);

/* A finger (0 to 9) pressed (aDown) or lifted at aPosition on the screen:
   the press goes to the view the hit test finds, which grabs the finger;
   the release to the view that holds it. Then the root's own HandleEvent
   hears the press or release as a cursor event in screen positions, hit or
   not (not a second press of a held finger). True when a view received it;
   false for any other finger number. */
VnBool CoreRoot__DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger,
                                        VnPoint aPosition);
VnBool CoreRoot_DriveMultiTouchHitting(CoreRoot* _this, VnBool aDown, int32_t aFinger,
                                       VnPoint aPosition);

/* A finger (0 to 9) moved to aPosition: a drag event for the view that holds
   it, or its release when that view no longer keeps it (CoreViewKeepsTouch,
   see RootHolds in Core.cpp). True when a view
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

/* The hold timer's slot: a hold event for every held finger, the release
   of one whose target no longer keeps it. */
void CoreRoot_cursorHoldTimerProc(CoreRoot* _this, XObject* aSender);

/* (end of root) */

/*------------------------------------------------------------------------------
 * Touch and key handlers
 *----------------------------------------------------------------------------*/

struct CoreSlideTouchHandler;
struct EffectsEffectTimerClass;

/* The finger-state word of both touch handlers (FingerState). */
enum : uint32_t {
  CoreFingerPressed = 0x3FF,      /* fingers pressed on the handler (1 << finger)  */
  CoreFingerTracked = 0x3FF000,   /* the tracked finger (0x1000 << finger)         */
  CoreFingerTracking = 0x1000000, /* one finger is tracked and reacted to          */
  CoreFingerFinishing = 0x2000000,/* a finger was released: no finger is accepted  */
  CoreFingerHandOver = 0x4000000  /* the finger goes to a view below at its next hold */
};

/* Hand-over conditions of the simple handler (RetargetCondition,
   RetargetReason) and the reasons of a retargeted finger. */
enum : VnSet {
  CoreRetargetWipeUp = 0x1,
  CoreRetargetWipeDown = 0x2,
  CoreRetargetWipeLeft = 0x4,
  CoreRetargetWipeRight = 0x8,
  CoreRetargetLongPress = 0x10,
  CoreRetargetOtherFinger = 0x20
};

/* An invisible handler over a quad: turns the cursor events of one finger
   into press, drag, release, enter and leave signals (the handler as
   sender), and hands the finger on to a view below when it wipes in a
   configured direction, is held for a second, or another finger is pressed
   in its area. */
struct CoreSimpleTouchHandler {
  CoreQuadView _Super;
  VnSlot OnDrag;            /* each drag of the tracked finger                     */
  VnSlot OnLeave;           /* the finger leaves the quad (also before a release inside) */
  VnSlot OnEnter;           /* the finger enters the quad (also at a press inside) */
  VnSlot OnRelease;         /* the release of the tracked finger                   */
  VnSlot OnPress;           /* the press of the tracked finger                     */
  VnSet RetargetReason;     /* the condition that handed the finger on last        */
  uint32_t FingerState;     /* CoreFinger... bits                                  */
  int32_t Finger;           /* of the last event                                   */
  uint32_t Time;            /* of the last event                                   */
  int32_t StrikeCount;      /* of the last event                                   */
  int32_t HoldPeriod;       /* of the last event (0 for a press)                   */
  VnPoint Offset;           /* movement of the last drag, (0, 0) for cursor events */
  VnPoint HittingPos;       /* press position (owner coordinates plus hit offset)  */
  VnPoint CurrentPos;       /* current position                                    */
  int32_t RetargetOffset;   /* wipe distance in pixels, default 8, at least 1      */
  VnSet RetargetCondition;  /* CoreRetarget... bits that hand the finger on        */
  int32_t MaxStrikeCount;   /* highest strike count accepted, default 1            */
  int8_t HandOverDelay;     /* ms an untracked finger may be held: 50, 0 when deflected */
  VnBool Entered;           /* OnEnter was signalled and OnLeave not yet           */
  VnBool AutoDeflected;     /* of the last cursor event                            */
  VnBool Inside;            /* CurrentPos lies in the quad                         */
  VnBool Down;              /* the tracked finger is pressed                       */
};

VN_DECLARE_CLASS(CoreSimpleTouchHandler, CoreQuadView);

/* Slots 5, 7 and 8: draws nothing; the cursor, drag and grab events of the
   root (cursor and drag events are always reported as handled, grab events
   never); the hit test, refused for another dedicated view, a strike count
   outside 1 to MaxStrikeCount, while finishing or handing over, for a
   finger other than the tracked one, and for a reason among the handler's
   own conditions. */
void CoreSimpleTouchHandler_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip,
                                 VnPoint aOffset, int32_t aOpacity, VnBool aBlend);
XObject* CoreSimpleTouchHandler_HandleEvent(CoreView* aThis, CoreEvent* aEvent);
CoreCursorHit* CoreSimpleTouchHandler_CursorHitTest(CoreView* aThis, VnRect aArea, int32_t aFinger,
                                                    int32_t aStrikeCount, CoreView* aDedicatedView,
                                                    CoreView* aStartView, VnSet aRetargetReason);

/* Store the value raised to at least 1. */
void CoreSimpleTouchHandler_OnSetRetargetOffset(CoreSimpleTouchHandler* _this, int32_t aValue);
void CoreSimpleTouchHandler_OnSetMaxStrikeCount(CoreSimpleTouchHandler* _this, int32_t aValue);
/* Sets or clears the view state Enabled. */
void CoreSimpleTouchHandler_OnSetEnabled(CoreSimpleTouchHandler* _this, VnBool aValue);

VN_CLASS_SLOTS(CoreSimpleTouchHandler,
  m.Draw = CoreSimpleTouchHandler_Draw;
  m.HandleEvent = CoreSimpleTouchHandler_HandleEvent;
  m.CursorHitTest = CoreSimpleTouchHandler_CursorHitTest;);

/* An invisible handler over a rectangle that turns finger movement into a
   two-dimensional slide Offset between MinOffset and MaxOffset, with
   kinetic motion after the release (slowed by Deceleration), snapping to
   steps of SnapNext counted from MaxOffset, and a spring back from beyond a
   limit. The motion runs on the shared effect timer. Lists and outlines
   scroll by it through the two connections. */
struct CoreSlideTouchHandler {
  CoreRectView _Super;
  EffectsEffectTimerClass* Timer; /* the shared effect timer while the handler moves */
  VnSlot OnStartConnection; /* start slot of the view the handler scrolls          */
  VnSlot OnSlideConnection; /* slide slot of that view                             */
  VnSlot OnSlide;           /* after every change of Offset                        */
  VnSlot OnEnd;             /* the motion has come to rest                         */
  VnSlot OnStart;           /* a finger starts a slide                             */
  uint32_t FingerState;     /* CoreFinger... bits                                  */
  int32_t Finger;           /* of the last event                                   */
  float Deceleration;       /* px/s^2, Friction x 10000, default 5000              */
  uint32_t LastEventTime;   /* base of the speed estimate and of the 199-ms rest rule */
  VnPoint PressOffset;      /* Offset when the finger was pressed                  */
  int32_t TargetY;          /* vertical motion: end of a snap or fling            */
  float AccelY;             /* px/s^2                                              */
  float SpeedY;             /* start speed, px/s                                   */
  int32_t StartY;           /* start offset                                        */
  uint32_t StartTimeY;      /* start time                                          */
  int32_t TargetX;          /* horizontal counterparts                             */
  float AccelX;
  float SpeedX;
  int32_t StartX;
  uint32_t StartTimeX;
  VnPoint HittingPos;       /* of the last cursor event                            */
  VnPoint Delta;            /* change of Offset at the last OnSlide                */
  VnPoint MaxOffset;        /* upper limits of Offset                              */
  VnPoint MinOffset;        /* lower limits of Offset                              */
  VnPoint Offset;           /* the slide offset                                    */
  VnPoint SnapNext;         /* snapping step per axis; 0 or 1: no snapping         */
  int32_t ResetSpace;       /* a release this near the press does not fling; -1 off */
  float Friction;           /* 0 to 1, default 0.5                                 */
  int8_t HandOverDelay;     /* as for the simple handler                           */
  VnBool Down;              /* the tracked (or a caught) finger is pressed         */
  VnBool SnappingY;         /* the axis runs a 0.5-s snap to its target            */
  VnBool SnappingX;
  VnBool Sliding;           /* a slide is in progress                              */
  VnBool SlideHorz;         /* horizontal sliding on, default true                 */
  VnBool SlideVert;         /* vertical sliding on, default true                   */
};

VN_DECLARE_CLASS(CoreSlideTouchHandler, CoreRectView);

/* Slots 5, 7 and 8: draws nothing; the cursor, drag and grab events of the
   root (a grab that catches a finger inside a sliding handler counts as
   handled, other grabs do not); the hit test, refused for another
   dedicated view, while finishing or handing over, for a finger other than
   the tracked one, and for a wipe along an axis that does not slide. */
void CoreSlideTouchHandler_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip,
                                VnPoint aOffset, int32_t aOpacity, VnBool aBlend);
XObject* CoreSlideTouchHandler_HandleEvent(CoreView* aThis, CoreEvent* aEvent);
CoreCursorHit* CoreSlideTouchHandler_CursorHitTest(CoreView* aThis, VnRect aArea, int32_t aFinger,
                                                   int32_t aStrikeCount, CoreView* aDedicatedView,
                                                   CoreView* aStartView, VnSet aRetargetReason);

/* Friction is clamped to 0..1; a change sets Deceleration to value x 10000
   (0.001 below 1e-7). SnapNext stores negative coordinates as 0, ResetSpace
   negative values as -1. */
void CoreSlideTouchHandler_OnSetFriction(CoreSlideTouchHandler* _this, float aValue);
void CoreSlideTouchHandler_OnSetSnapNext(CoreSlideTouchHandler* _this, VnPoint aValue);
void CoreSlideTouchHandler_OnSetResetSpace(CoreSlideTouchHandler* _this, int32_t aValue);

/* Observer of the effect timer: one step of the motion after a release
   (nothing while Timer is null); signals OnEnd once both axes rest. */
void CoreSlideTouchHandler_timerSlot(CoreSlideTouchHandler* _this, XObject* aSender);

VN_CLASS_SLOTS(CoreSlideTouchHandler,
  m.Draw = CoreSlideTouchHandler_Draw;
  m.HandleEvent = CoreSlideTouchHandler_HandleEvent;
  m.CursorHitTest = CoreSlideTouchHandler_CursorHitTest;);

/* A filter of key events for the group that embeds it: its constructor
   links it at the head of the group's KeyHandlers (and throws "The
   KeyPressHandler is embedded within an object not being derived from
   Core::Group." in any other object). */
struct CoreKeyPressHandler {
  XObject _Super;
  CoreKeyPressHandler* next;  /* the next handler of the group                   */
  VnSlot OnRelease;
  VnSlot OnPress;             /* at the first press, not at repetitions           */
  int32_t PressCount;         /* presses since the last release                   */
  uint32_t Time;              /* of the last event                                */
  int32_t Code;               /* of the last event                                */
  int32_t RepetitionCount;
  int32_t KeyCode;            /* the filter (CoreKeyEvent_IsCode), default 148: any key */
  VnChar CharCode;            /* of the last event                                */
  VnBool Repetition;
  VnBool Down;
  VnBool Enabled;             /* default true; the group asks enabled handlers only */
};

VN_DECLARE_CLASS(CoreKeyPressHandler, XObject);

/* False for no event, an event that is not a key event, or a key outside
   KeyCode. Otherwise the event's Down, Time, Code and CharCode are copied;
   a press counts repetitions and signals OnPress at the first, a release
   signals OnRelease; true. */
VnBool CoreKeyPressHandler_HandleEvent(CoreKeyPressHandler* _this, CoreEvent* aEvent);

/* (end of touch and key handlers) */

/*------------------------------------------------------------------------------
 * Outlines and lists
 *----------------------------------------------------------------------------*/

struct EffectsInt32Effect;

/* An invisible rectangle view that owns the embedded views stacked directly
   above it in its group (up to the next outline): it clips them, scrolls
   them by ScrollOffset and arranges them in one of twelve formations (0:
   each keeps its place; 1 to 4: one column down or up, one row right or
   left; 5 to 12: columns or rows that wrap). A slide handler can drive its
   ScrollOffset. */
struct CoreOutline {
  CoreRectView _Super;
  CoreSlideTouchHandler* SlideHandler;
  VnPoint ScrollOffset;
  int32_t Formation;  /* 0 to 12 */
};

VN_DECLARE_CLASS(CoreOutline, CoreRectView);

/* Slots 5, 6, 13 and 14: draws nothing; the clipping is the Bounds, with the
   clipping of every visible embedded view when Unclipped; a change of
   Unclipped invalidates the wider clipping in the owner; new Bounds move the
   embedded views along, or (a new size) make the outline arrange them
   again. */
void CoreOutline_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                      int32_t aOpacity, VnBool aBlend);
VnRect CoreOutline_GetClipping(CoreView* aThis);
void CoreOutline_ChangeViewState(CoreView* aThis, VnSet aSetState, VnSet aClearState);
void CoreOutline_OnSetBounds(CoreRectView* aThis, VnRect aValue);

/* Moves every embedded view by the change (directly when it has
   DirectArrange) and invalidates the outline's Bounds in the owner. */
void CoreOutline_OnSetScrollOffset(CoreOutline* _this, VnPoint aValue);
VnPoint CoreOutline_OnGetScrollOffset(CoreOutline* _this);

/* A new formation makes the outline arrange its views again. */
void CoreOutline_OnSetFormation(CoreOutline* _this, int32_t aValue);

/* Connects the slide handler (null only disconnects the old one). A handler
   connected to another view is refused with a trace line and the throw
   "The Slide Touch Handler is already connected with a view to scroll its
   content.". */
void CoreOutline_OnSetSlideHandler(CoreOutline* _this, CoreSlideTouchHandler* aValue);

/* Runs a pending arrangement of the outline's views at once. */
void CoreOutline_performPendingUpdate(CoreOutline* _this);

/* The union of the extents of the embedded views whose view state holds
   every bit of aFilter (Isolated views only when aFilter has Isolated),
   after the pending arrangement; empty when none. */
VnRect CoreOutline_GetContentArea(CoreOutline* _this, VnSet aFilter);

/* The slide handler's connections: the start of a slide gives the handler
   the outline's ScrollOffset and the range the content can scroll; each
   slide sets ScrollOffset from the handler's Offset. */
void CoreOutline_onStartSlideSlot(CoreOutline* _this, XObject* aSender);
void CoreOutline_onSlideSlot(CoreOutline* _this, XObject* aSender);

VN_CLASS_SLOTS(CoreOutline,
  m.Draw = CoreOutline_Draw;
  m.GetClipping = CoreOutline_GetClipping;
  m.ChangeViewState = CoreOutline_ChangeViewState;
  m.OnSetBounds = CoreOutline_OnSetBounds;);

/* A group that shows NoOfItems items of ItemClass in a column without a
   view per item: it keeps views for the items HeadIndex to TailIndex near
   the visible area, recycles views that scroll away through a pool of up to
   PoolCapacity views, and signals OnLoadItem (the list as sender) for the
   application to fill View for item number Item. Item n lies at
   ScrollOffset + n x ItemHeight. Add, Remove and Restack are not available. */
struct CoreVerticalList {
  CoreGroup _Super;
  CoreView* PoolHead;                /* the reuse pool, linked through NextView   */
  EffectsInt32Effect* ScrollEffect;  /* the running EnsureVisible animation       */
  CoreView* View;                    /* the item view being loaded, else null     */
  CoreSlideTouchHandler* SlideHandler;
  VnSlot ScrollFinishedSlot;         /* the caller's slot of EnsureVisible        */
  VnSlot OnUpdate;                   /* posted after each update of the items     */
  VnSlot OnLoadItem;                 /* fill View for item Item                   */
  int32_t TailIndex;                 /* item of the last view, -1 when none       */
  int32_t HeadIndex;                 /* item of the first view                    */
  int32_t PoolCapacity;              /* default 8                                 */
  int32_t PoolCount;
  int32_t ItemExtent;                /* height of the item being placed           */
  VnPoint ItemSize;                  /* size offered to the item being loaded     */
  int32_t Item;                      /* item being loaded, -1 otherwise           */
  int32_t ScrollOffset;              /* <= 0 scrolls the items up                 */
  int32_t ItemHeight;                /* at least 1, default 24                    */
  int32_t NoOfItems;                 /* at least 0                                */
  VnClass ItemClass;                 /* class of the item views (a view class)    */
  VnBool Updating;                   /* set while the item views are updated      */
};

/* The same in a row: item n lies at ScrollOffset + PaddingLeft + n x
   ItemWidth. */
struct CoreHorizontalList {
  CoreGroup _Super;
  CoreView* PoolHead;
  CoreView* View;
  CoreSlideTouchHandler* SlideHandler;
  VnSlot OnLoadItem;
  int32_t TailIndex;
  int32_t HeadIndex;
  int32_t PoolCapacity;
  int32_t PoolCount;
  int32_t ItemExtent;                /* width of the item being placed            */
  VnPoint ItemSize;
  int32_t Item;
  int32_t PaddingRight;              /* at least 0                                */
  int32_t ScrollOffset;
  int32_t PaddingLeft;               /* at least 0                                */
  int32_t ItemWidth;                 /* at least 1, default 24                    */
  int32_t NoOfItems;
  VnClass ItemClass;
  VnBool Updating;
};

VN_DECLARE_CLASS(CoreVerticalList, CoreGroup);
VN_DECLARE_CLASS(CoreHorizontalList, CoreGroup);

/* Slots 20, 22 to 25: the update of the item views (what a changed
   property requests); no sibling views; Restack, Remove and Add throw
   "The method Restack() is not available in Core::VerticalList." and so
   on. */
void CoreVerticalList_UpdateViewState(CoreGroup* aThis, VnSet aState);
CoreView* CoreVerticalList_FindSiblingView(CoreGroup* aThis, CoreView* aView, VnSet aFilter);
void CoreVerticalList_Restack(CoreGroup* aThis, CoreView* aView, int32_t aOrder);
void CoreVerticalList_Remove(CoreGroup* aThis, CoreView* aView);
void CoreVerticalList_Add(CoreGroup* aThis, CoreView* aView, int32_t aOrder);
void CoreHorizontalList_UpdateViewState(CoreGroup* aThis, VnSet aState);
CoreView* CoreHorizontalList_FindSiblingView(CoreGroup* aThis, CoreView* aView, VnSet aFilter);
void CoreHorizontalList_Restack(CoreGroup* aThis, CoreView* aView, int32_t aOrder);
void CoreHorizontalList_Remove(CoreGroup* aThis, CoreView* aView);
void CoreHorizontalList_Add(CoreGroup* aThis, CoreView* aView, int32_t aOrder);

/* Property setters: a change requests the update of the item views and
   invalidates the list (NoOfItems only the band between the old and the
   new count). A new ItemHeight, ItemWidth or ItemClass releases every item
   view first; a new ItemClass also empties the pool. An ItemClass that is
   not a view class counts as none. */
void CoreVerticalList_OnSetScrollOffset(CoreVerticalList* _this, int32_t aValue);
int32_t CoreVerticalList_OnGetScrollOffset(CoreVerticalList* _this);
void CoreVerticalList_OnSetItemHeight(CoreVerticalList* _this, int32_t aValue);
void CoreVerticalList_OnSetNoOfItems(CoreVerticalList* _this, int32_t aValue);
void CoreVerticalList_OnSetItemClass(CoreVerticalList* _this, VnClass aValue);
void CoreVerticalList_OnSetSlideHandler(CoreVerticalList* _this, CoreSlideTouchHandler* aValue);
void CoreHorizontalList_OnSetScrollOffset(CoreHorizontalList* _this, int32_t aValue);
int32_t CoreHorizontalList_OnGetScrollOffset(CoreHorizontalList* _this);
void CoreHorizontalList_OnSetItemWidth(CoreHorizontalList* _this, int32_t aValue);
void CoreHorizontalList_OnSetNoOfItems(CoreHorizontalList* _this, int32_t aValue);
void CoreHorizontalList_OnSetItemClass(CoreHorizontalList* _this, VnClass aValue);
void CoreHorizontalList_OnSetPaddingLeft(CoreHorizontalList* _this, int32_t aValue);
void CoreHorizontalList_OnSetPaddingRight(CoreHorizontalList* _this, int32_t aValue);
void CoreHorizontalList_OnSetSlideHandler(CoreHorizontalList* _this, CoreSlideTouchHandler* aValue);

/* The area of the items aFirst to aLast (clamped to the items there are)
   in the owner's coordinates; empty when none is left. */
VnRect CoreVerticalList_GetItemsArea(CoreVerticalList* _this, int32_t aFirst, int32_t aLast);
VnRect CoreHorizontalList_GetItemsArea(CoreHorizontalList* _this, int32_t aFirst, int32_t aLast);

/* Scrolls item aItem into view (entirely when aFully, else at least
   partly), by the shortest distance: at once, or with aEffect running from
   the current to the new ScrollOffset. aSlot is signalled (the list as
   sender) when the item is in view. Nothing for an item that does not
   exist. */
void CoreVerticalList_EnsureVisible(CoreVerticalList* _this, int32_t aItem, VnBool aFully,
                                    EffectsInt32Effect* aEffect, VnSlot aSlot);

/* The slide handler's connections, and the end of the EnsureVisible
   animation. */
void CoreVerticalList_onStartSlideSlot(CoreVerticalList* _this, XObject* aSender);
void CoreVerticalList_onSlideSlot(CoreVerticalList* _this, XObject* aSender);
void CoreVerticalList_onFinishScrollSlot(CoreVerticalList* _this, XObject* aSender);
void CoreHorizontalList_onStartSlideSlot(CoreHorizontalList* _this, XObject* aSender);
void CoreHorizontalList_onSlideSlot(CoreHorizontalList* _this, XObject* aSender);

/* The steps of the update, public for the lists' own use: a view leaves the
   head or the tail for the pool; a view of ItemClass (from the pool or new)
   joins the tail or the head. */
void CoreVerticalList_releaseHeadItem(CoreVerticalList* _this);
void CoreVerticalList_releaseTailItem(CoreVerticalList* _this);
void CoreVerticalList_confirmHeadItem(CoreVerticalList* _this);
void CoreVerticalList_confirmTailItem(CoreVerticalList* _this);
void CoreHorizontalList_releaseHeadItem(CoreHorizontalList* _this);
void CoreHorizontalList_releaseTailItem(CoreHorizontalList* _this);
void CoreHorizontalList_confirmHeadItem(CoreHorizontalList* _this);
void CoreHorizontalList_confirmTailItem(CoreHorizontalList* _this);

VN_CLASS_SLOTS(CoreVerticalList,
  m.UpdateViewState = CoreVerticalList_UpdateViewState;
  m.FindSiblingView = CoreVerticalList_FindSiblingView;
  m.Restack = CoreVerticalList_Restack;
  m.Remove = CoreVerticalList_Remove;
  m.Add = CoreVerticalList_Add;);
VN_CLASS_SLOTS(CoreHorizontalList,
  m.UpdateViewState = CoreHorizontalList_UpdateViewState;
  m.FindSiblingView = CoreHorizontalList_FindSiblingView;
  m.Restack = CoreHorizontalList_Restack;
  m.Remove = CoreHorizontalList_Remove;
  m.Add = CoreHorizontalList_Add;);

/* (end of outlines and lists) */

#endif
