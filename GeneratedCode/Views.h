/*
 * Unit Views of the class library: the visible elements screens are built
 * from. Each adds its appearance properties to a view class of the unit Core
 * and draws itself through the canvas.
 *
 * Common to the property setters: a setter does nothing when the value is
 * unchanged; otherwise it stores it and, when the view is Visible in an
 * owner, invalidates the view's Bounds there (the line view and the warp
 * views: their clipping area). Views draw with the Draw opacity applied to
 * every colour's alpha and blend when the Draw call and the view's
 * AlphaBlended bit both ask for it.
 */
#ifndef GENERATED_VIEWS_H
#define GENERATED_VIEWS_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Graphics.h"
#include "Resources.h"

struct ViewsLine;
struct ViewsRectangle;
struct ViewsBorder;
struct ViewsFrame;
struct ViewsImage;
struct ViewsWallpaper;
struct ViewsStrokePath;
struct ViewsWarpView;
struct ViewsWarpImage;

/* Edge bits of a frame view (Edges): the parts of the nine-part frame. */
enum : VnSet {
  ViewsEdgeLeft = 0x1,
  ViewsEdgeTop = 0x2,
  ViewsEdgeRight = 0x4,
  ViewsEdgeBottom = 0x8,
  ViewsEdgeInterior = 0x10
};

/* Alignment bits of an image view: where the content lies in the Bounds
   (neither centre nor right: left; neither centre nor bottom: top) and how
   it is scaled (fill before fit before stretch; none: its own size). */
enum : VnSet {
  ViewsImageAlignHorzCenter = 0x2,
  ViewsImageAlignHorzRight = 0x4,
  ViewsImageAlignVertCenter = 0x10,
  ViewsImageAlignVertBottom = 0x20,
  ViewsImageScaleToFill = 0x40,
  ViewsImageScaleToFit = 0x80,
  ViewsImageStretchContent = 0x100
};

/*------------------------------------------------------------------------------
 * Plain views
 *----------------------------------------------------------------------------*/

/* A line from Point1 to Point2 (Point2 itself left out) in one colour. */
struct ViewsLine {
  CoreLineView _Super;
  VnColor Color;
};

VN_DECLARE_CLASS(ViewsLine, CoreLineView);

/* Draws nothing when the two points coincide. */
void ViewsLine_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend);

/* Invalidates the line's clipping area. */
void ViewsLine_OnSetColor(ViewsLine* _this, VnColor aValue);

VN_CLASS_SLOTS(ViewsLine, m.Draw = ViewsLine_Draw;);

/* A filled area: in Color, or with four corner colours (modulated by Color
   unless Color is opaque white) once one of them is not opaque white. */
struct ViewsRectangle {
  CoreRectView _Super;
  VnColor ColorBL;
  VnColor ColorBR;
  VnColor ColorTR;
  VnColor ColorTL;
  VnColor Color;
};

VN_DECLARE_CLASS(ViewsRectangle, CoreRectView);

void ViewsRectangle_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                         int32_t aOpacity, VnBool aBlend);
void ViewsRectangle_OnSetColor(ViewsRectangle* _this, VnColor aValue);
void ViewsRectangle_OnSetColorTL(ViewsRectangle* _this, VnColor aValue);
void ViewsRectangle_OnSetColorTR(ViewsRectangle* _this, VnColor aValue);
void ViewsRectangle_OnSetColorBR(ViewsRectangle* _this, VnColor aValue);
void ViewsRectangle_OnSetColorBL(ViewsRectangle* _this, VnColor aValue);

/* Sets or clears the view-state bit Visible (CoreView__ChangeViewState). */
void ViewsRectangle_OnSetVisible(ViewsRectangle* _this, VnBool aValue);

VN_CLASS_SLOTS(ViewsRectangle, m.Draw = ViewsRectangle_Draw;);

/* A frame Width pixels wide along the inside of the Bounds. */
struct ViewsBorder {
  CoreRectView _Super;
  int32_t Width;   /* default 1; never negative */
  VnColor Color;
};

VN_DECLARE_CLASS(ViewsBorder, CoreRectView);

void ViewsBorder_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                      int32_t aOpacity, VnBool aBlend);

/* Negative widths become 0. */
void ViewsBorder_OnSetWidth(ViewsBorder* _this, int32_t aValue);

/* Color, also through property references (VN_REF(border, ViewsBorder_OnGetColor,
   ViewsBorder_OnSetColor)). */
void ViewsBorder_OnSetColor(ViewsBorder* _this, VnColor aValue);
VnColor ViewsBorder_OnGetColor(ViewsBorder* _this);

VN_CLASS_SLOTS(ViewsBorder, m.Draw = ViewsBorder_Draw;);

/* A nine-part bitmap frame scaled to the Bounds, with the Edges selected.
   Below NoEdgesLimit (per axis, 0: no limit) missing border edges lie
   outside the Bounds and slide into view as the view grows past the limit.
   Animated follows the frames of an animated bitmap on the shared effect
   timer. */
struct ViewsFrame {
  CoreRectView _Super;
  EffectsEffectTimerClass* Timer;  /* the effect timer while animating       */
  ResourcesBitmap* Bitmap;
  int32_t CurrentFrame;            /* frame shown; -1: animation not started  */
  VnColor Color;
  VnSet Edges;                     /* ViewsEdge... bits, default 0x1F          */
  int32_t FrameNumber;             /* frame shown while not animating         */
  int32_t StartTime;               /* tick (ms) of the animation's frame 0    */
  VnPoint NoEdgesLimit;            /* default (0, 0)                          */
  VnBool Animated;
};

VN_DECLARE_CLASS(ViewsFrame, CoreRectView);

void ViewsFrame_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                     int32_t aOpacity, VnBool aBlend);
void ViewsFrame_OnSetColor(ViewsFrame* _this, VnColor aValue);
void ViewsFrame_OnSetEdges(ViewsFrame* _this, VnSet aValue);

/* Negative components become 0; invalidates only while Edges lack one of
   the four border edges. */
void ViewsFrame_OnSetNoEdgesLimit(ViewsFrame* _this, VnPoint aValue);
void ViewsFrame_OnSetVisible(ViewsFrame* _this, VnBool aValue);

/* A new bitmap: the observer moves from a mutable old bitmap to a mutable
   new one, the frame shown is computed anew and a running animation
   restarts. */
void ViewsFrame_OnSetBitmap(ViewsFrame* _this, ResourcesBitmap* aValue);

/* Switched on: follows the shared effect timer, the first frame computed at
   the next signal step; switched off: lets the timer go. */
void ViewsFrame_OnSetAnimated(ViewsFrame* _this, VnBool aValue);

/* Negative numbers become 0. A running animation goes on. */
void ViewsFrame_OnSetFrameNumber(ViewsFrame* _this, int32_t aValue);

/* Slot methods: the bitmap's notification (invalidates) and the animation
   step of each effect-timer expiry. */
void ViewsFrame_observerSlot(ViewsFrame* _this, XObject* aSender);
void ViewsFrame_timerSlot(ViewsFrame* _this, XObject* aSender);

VN_CLASS_SLOTS(ViewsFrame, m.Draw = ViewsFrame_Draw;);

/* One frame of a bitmap, aligned and optionally scaled within the Bounds,
   with an Opacity of its own; AutoSize gives the view the content's area;
   Animated as for the frame view. */
struct ViewsImage {
  CoreRectView _Super;
  EffectsEffectTimerClass* Timer;
  ResourcesBitmap* Bitmap;
  int32_t StartTime;
  int32_t CurrentFrame;            /* -1: animation not started               */
  VnColor Color;
  VnSet Alignment;                 /* ViewsImage... bits, default 0x12        */
  int32_t FrameNumber;
  int32_t Opacity;                 /* 0..255, default 255                     */
  VnBool AutoSize;
  VnBool Animated;
};

VN_DECLARE_CLASS(ViewsImage, CoreRectView);

/* A content of another size than the frame is scaled (filtered), else
   copied; both with the colour's alpha scaled by Opacity and the Draw
   opacity. */
void ViewsImage_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                     int32_t aOpacity, VnBool aBlend);

/* The area the bitmap's frame occupies in the owner's coordinates: scaled
   to fill, fit or stretch the Bounds, or at its own size, then aligned;
   empty without a bitmap or with a frame size of 0. */
VnRect ViewsImage_GetContentArea(ViewsImage* _this);

void ViewsImage_OnSetColor(ViewsImage* _this, VnColor aValue);
void ViewsImage_OnSetAlignment(ViewsImage* _this, VnSet aValue);

/* Clamped to 0..255; both serve property references. */
void ViewsImage_OnSetOpacity(ViewsImage* _this, int32_t aValue);
int32_t ViewsImage_OnGetOpacity(ViewsImage* _this);

/* Switched on with a bitmap of a frame size above 0: the Bounds become the
   content area. */
void ViewsImage_OnSetAutoSize(ViewsImage* _this, VnBool aValue);
void ViewsImage_OnSetVisible(ViewsImage* _this, VnBool aValue);
VnBool ViewsImage_OnGetVisible(ViewsImage* _this);
void ViewsImage_OnSetBitmap(ViewsImage* _this, ResourcesBitmap* aValue);
void ViewsImage_OnSetAnimated(ViewsImage* _this, VnBool aValue);
void ViewsImage_OnSetFrameNumber(ViewsImage* _this, int32_t aValue);

/* The bitmap's notification re-applies AutoSize and invalidates. */
void ViewsImage_observerSlot(ViewsImage* _this, XObject* aSender);
void ViewsImage_timerSlot(ViewsImage* _this, XObject* aSender);

VN_CLASS_SLOTS(ViewsImage, m.Draw = ViewsImage_Draw;);

/* A bitmap frame tiled over the Bounds from their top-left corner;
   Animated as for the frame view. */
struct ViewsWallpaper {
  CoreRectView _Super;
  EffectsEffectTimerClass* Timer;
  ResourcesBitmap* Bitmap;
  int32_t CurrentFrame;
  VnColor Color;
  int32_t FrameNumber;
  int32_t StartTime;
  VnBool Animated;
};

VN_DECLARE_CLASS(ViewsWallpaper, CoreRectView);

void ViewsWallpaper_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                         int32_t aOpacity, VnBool aBlend);
void ViewsWallpaper_OnSetColor(ViewsWallpaper* _this, VnColor aValue);
void ViewsWallpaper_OnSetBitmap(ViewsWallpaper* _this, ResourcesBitmap* aValue);
void ViewsWallpaper_OnSetAnimated(ViewsWallpaper* _this, VnBool aValue);
void ViewsWallpaper_OnSetFrameNumber(ViewsWallpaper* _this, int32_t aValue);
void ViewsWallpaper_observerSlot(ViewsWallpaper* _this, XObject* aSender);
void ViewsWallpaper_timerSlot(ViewsWallpaper* _this, XObject* aSender);

VN_CLASS_SLOTS(ViewsWallpaper, m.Draw = ViewsWallpaper_Draw;);

/* The outline of a path, Width pixels wide, antialiased, in white, placed
   at the Bounds' top-left corner; redrawn whenever the path changes. */
struct ViewsStrokePath {
  CoreRectView _Super;
  GraphicsPath* Path;
  float Width;                     /* default 1.0; never negative             */
};

VN_DECLARE_CLASS(ViewsStrokePath, CoreRectView);

void ViewsStrokePath_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip,
                          VnPoint aOffset, int32_t aOpacity, VnBool aBlend);

/* Negative widths become 0.0; invalidates only when a path is set. */
void ViewsStrokePath_OnSetWidth(ViewsStrokePath* _this, float aValue);

/* The view observes the path it shows. */
void ViewsStrokePath_OnSetPath(ViewsStrokePath* _this, GraphicsPath* aValue);

/* Slot method: the path's notification (invalidates). */
void ViewsStrokePath_updatePath(ViewsStrokePath* _this, XObject* aSender);

VN_CLASS_SLOTS(ViewsStrokePath, m.Draw = ViewsStrokePath_Draw;);

/* (end of plain views) */

/*------------------------------------------------------------------------------
 * Text view
 *----------------------------------------------------------------------------*/

/* (end of text view) */

/*------------------------------------------------------------------------------
 * Warp views
 *----------------------------------------------------------------------------*/

/* The kinds of the warp view's updates (LastUpdate, PendingUpdate). */
enum : int16_t {
  ViewsWarpUpdateNone = 0,
  ViewsWarpUpdateCorners = 69
};

/* A view that maps a source area of SourceSize onto the quad of its four
   points (Point1 the source's top-left, Point2 top-right, Point3
   bottom-right, Point4 bottom-left), in perspective: each corner carries
   the weight that makes the engine interpolate the source as a plane seen
   in perspective. Corner changes in one step derive the weights once, in
   the posted update. */
struct ViewsWarpView {
  CoreQuadView _Super;
  VnPoint SourceSize;
  float Corner1X;
  float Corner1Y;
  float Corner1Z;
  float Corner2X;
  float Corner2Y;
  float Corner2Z;
  float Corner3X;
  float Corner3Y;
  float Corner3Z;
  float Corner4X;
  float Corner4Y;
  float Corner4Z;
  int16_t LastUpdate;              /* ViewsWarpUpdate... of the last update   */
  int16_t PendingUpdate;           /* ViewsWarpUpdate... of the posted one    */
};

VN_DECLARE_CLASS(ViewsWarpView, CoreQuadView);

/* The point setters (slots 14 to 17): the quad view's setter, the corner
   taken over with weight 1.0, and the update posted. */
void ViewsWarpView_OnSetPoint4(CoreQuadView* aThis, VnPoint aValue);
void ViewsWarpView_OnSetPoint3(CoreQuadView* aThis, VnPoint aValue);
void ViewsWarpView_OnSetPoint2(CoreQuadView* aThis, VnPoint aValue);
void ViewsWarpView_OnSetPoint1(CoreQuadView* aThis, VnPoint aValue);

/* Slot method: derives the corner weights (240 x the warp matrix's weight
   at each corner of the unit square; a degenerate quad keeps them) and
   invalidates the clipping area. */
void ViewsWarpView_update(ViewsWarpView* _this, XObject* aSender);

VN_CLASS_SLOTS(ViewsWarpView,
  m.OnSetPoint4 = ViewsWarpView_OnSetPoint4;
  m.OnSetPoint3 = ViewsWarpView_OnSetPoint3;
  m.OnSetPoint2 = ViewsWarpView_OnSetPoint2;
  m.OnSetPoint1 = ViewsWarpView_OnSetPoint1;);

/* A bitmap frame warped onto the quad, with a colour and an Opacity of its
   own, optionally animated from frame 0. SourceSize follows the bitmap's
   frame size. */
struct ViewsWarpImage {
  ViewsWarpView _Super;
  EffectsEffectTimerClass* Timer;
  ResourcesBitmap* Bitmap;
  int32_t StartTime;
  int32_t CurrentFrame;            /* -1: animation not started               */
  VnColor Color;
  int32_t Opacity;                 /* 0..255, default 255                     */
  VnBool Animated;
};

VN_DECLARE_CLASS(ViewsWarpImage, ViewsWarpView);

void ViewsWarpImage_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                         int32_t aOpacity, VnBool aBlend);
void ViewsWarpImage_OnSetBitmap(ViewsWarpImage* _this, ResourcesBitmap* aValue);
void ViewsWarpImage_OnSetColor(ViewsWarpImage* _this, VnColor aValue);

/* Clamped to 0..255. */
void ViewsWarpImage_OnSetOpacity(ViewsWarpImage* _this, int32_t aValue);
void ViewsWarpImage_OnSetAnimated(ViewsWarpImage* _this, VnBool aValue);

/* Slot methods: the bitmap's notification (SourceSize taken over) and the
   animation step. */
void ViewsWarpImage_observerSlot(ViewsWarpImage* _this, XObject* aSender);
void ViewsWarpImage_timerSlot(ViewsWarpImage* _this, XObject* aSender);

VN_CLASS_SLOTS(ViewsWarpImage, m.Draw = ViewsWarpImage_Draw;);

/* (end of warp views) */

#endif
