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

/* --- Stand-ins until lists, outlines and key handlers land: the records
   that the groups read, with a constructor each and nothing else. --- */
struct CoreSlideTouchHandler;

/* (stand-in) The outline: an invisible rectangle view that arranges the
   embedded views above it by its Formation, scrolled by ScrollOffset. */
struct CoreOutline {
  CoreRectView _Super;
  CoreSlideTouchHandler* SlideHandler;
  VnPoint ScrollOffset;
  int32_t Formation;  /* 0 to 12 */
};
VN_DECLARE_CLASS(CoreOutline, CoreRectView);

/* (stand-in) A key handler embedded in a group: linked into the group's
   KeyHandlers by its constructor; HandleEvent takes no event yet. */
struct CoreKeyPressHandler {
  XObject _Super;
  CoreKeyPressHandler* next;
  VnSlot OnRelease;
  VnSlot OnPress;
  int32_t PressCount;
  uint32_t Time;
  int32_t Code;
  int32_t RepetitionCount;
  int32_t KeyCode;
  VnChar CharCode;
  VnBool Repetition;
  VnBool Down;
  VnBool Enabled;
};
VN_DECLARE_CLASS(CoreKeyPressHandler, XObject);
VnBool CoreKeyPressHandler_HandleEvent(CoreKeyPressHandler* _this, CoreEvent* aEvent);
/* --- (end of the stand-ins of lists, outlines and key handlers) --- */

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

/*------------------------------------------------------------------------------
 * Touch and key handlers
 *----------------------------------------------------------------------------*/

/* (end of touch and key handlers) */

/*------------------------------------------------------------------------------
 * Outlines and lists
 *----------------------------------------------------------------------------*/

/* (end of outlines and lists) */

#endif
