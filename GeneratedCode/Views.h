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

struct ViewsText;

/* Alignment bits of a text view. Horizontal: left, centre, right, or by the
   text's direction (left for left-to-right text, right for right-to-left);
   vertical: top, centre, bottom, or centre corrected by the font's descent
   and ascent. Justified rows are widened to the content width. */
enum : VnSet {
  ViewsTextAlignHorzLeft = 0x1,
  ViewsTextAlignHorzCenter = 0x2,
  ViewsTextAlignHorzRight = 0x4,
  ViewsTextAlignVertTop = 0x8,
  ViewsTextAlignVertCenter = 0x10,
  ViewsTextAlignVertBottom = 0x20,
  ViewsTextAlignHorzJustified = 0x40,
  ViewsTextAlignHorzAuto = 0x80,
  ViewsTextAlignVertGlyphCenter = 0x100
};

/* A string in a font inside the view's Bounds: one row or wrapped at the
   view's width, aligned, optionally justified, in logical or bidirectional
   order, rows that do not fit shortened by an ellipsis, and optionally the
   Bounds following the text.

   The layout is lazy: a change that affects it empties FlowString, clears
   Parsed and posts preReparseSlot, which posts reparseSlot; so several
   changes in one step cost one layout. The content area and drawing with
   the alignment by text direction run a pending layout at once.

   Row metrics: the row height is RowDistance when it is > 0, else the
   font's Ascent + Descent + Leading; the row gap is RowDistance - Ascent -
   Descent when RowDistance > 0, else Leading; n rows are n x row height -
   row gap high. A font is usable when it is set and its Ascent or Descent
   is not 0; without a usable font or with an empty String there is nothing
   to lay out or draw. */
struct ViewsText {
  CoreRectView _Super;
  ResourcesFont* Font;
  VnString FlowString;    /* the rows (VnFlowString) after the ellipsis; empty
                             while not parsed or with nothing to show        */
  VnString String;        /* the text, stored shared                         */
  VnHandle Bidi;          /* the engine's VnBidiContext of the text, owned;
                             only while the text needs bidirectional order   */
  VnPoint TextSize;       /* widest row, height of all rows                  */
  int32_t RowDistance;    /* between two baselines; 0: from the font         */
  VnSet Alignment;        /* ViewsTextAlign... bits, default 0x12            */
  VnColor Color;          /* default opaque white                            */
  int32_t Opacity;        /* 0..255, default 255                             */
  VnBool Parsed;          /* the layout is up to date                        */
  VnBool EnableBidiText;  /* lay out with the bidirectional algorithm        */
  VnBool Ellipsis;        /* shorten what does not fit                       */
  VnBool AutoSize;        /* the Bounds follow the text                      */
  VnBool WrapText;        /* break rows at the view's width                  */
};

/* __Init: Alignment 0x12 (centred both ways), Color opaque white, Opacity
   255. __Done frees the bidi context. */
VN_DECLARE_CLASS(ViewsText, CoreRectView);

/* Slot 5: draws the rows through the canvas in Color, its alpha scaled by
   Opacity and the Draw opacity, always blended. One row that is not
   justified is one text drawing; otherwise every row that meets the clip
   is drawn at its place in the content area (right or centred rows shifted
   by their own advance), justified rows widened to the content width. */
void ViewsText_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend);

/* Slot 14: nothing when unchanged. A new width of a wrapped text or a new
   size of a text with ellipsis discards the layout, unless the view is
   setting its own Bounds from its text (Arranging); then the base's
   OnSetBounds and a posted preOnUpdateSlot. */
void ViewsText_OnSetBounds(CoreRectView* aThis, VnRect aValue);

VN_CLASS_SLOTS(ViewsText, m.Draw = ViewsText_Draw; m.OnSetBounds = ViewsText_OnSetBounds;);

/* Property setters; nothing when the value is unchanged. To discard the
   layout: FlowString empty, Parsed clear, preReparseSlot posted; to
   invalidate: the Bounds redrawn in the owner when the view is Visible in
   one.
   String (compared by content, stored shared), Font, EnableBidiText and
   Ellipsis discard the layout; WrapText discards it when parsed. Ellipsis
   and WrapText clear the view-state bit DirectArrange while either is set
   (set it otherwise). Color invalidates. Opacity is clamped to 0..255 and
   invalidates. Alignment invalidates, discards the layout with Ellipsis
   set, and posts preOnUpdateSlot while parsed. RowDistance (negative
   values 0) invalidates, discards the layout with Ellipsis set, with
   AutoSize set and parsed makes the Bounds the content area, and posts
   preOnUpdateSlot while parsed. AutoSize switched on discards the layout
   with Ellipsis set and, while parsed, makes the Bounds the content area.
   Visible shows or hides the view through ChangeViewState. */
void ViewsText_OnSetString(ViewsText* _this, VnString aValue);
void ViewsText_OnSetFont(ViewsText* _this, ResourcesFont* aValue);
void ViewsText_OnSetColor(ViewsText* _this, VnColor aValue);
void ViewsText_OnSetOpacity(ViewsText* _this, int32_t aValue);
int32_t ViewsText_OnGetOpacity(ViewsText* _this);
void ViewsText_OnSetVisible(ViewsText* _this, VnBool aValue);
void ViewsText_OnSetAlignment(ViewsText* _this, VnSet aValue);
void ViewsText_OnSetWrapText(ViewsText* _this, VnBool aValue);
void ViewsText_OnSetEllipsis(ViewsText* _this, VnBool aValue);
void ViewsText_OnSetAutoSize(ViewsText* _this, VnBool aValue);
void ViewsText_OnSetRowDistance(ViewsText* _this, int32_t aValue);
void ViewsText_OnSetEnableBidiText(ViewsText* _this, VnBool aValue);

/* The area the text occupies, in the owner's coordinates: (0, 0, 0, 0)
   when String is empty, Font is null or nothing was laid out. Runs a
   pending layout at once. The text's size (the content width when
   justified and narrower) placed in the Bounds by the alignment: a centre
   bit together with top or bottom keeps only the centre while the text is
   not taller than the view; horizontal centre together with left or right
   keeps only the other while the text is wider. */
VnRect ViewsText_GetContentArea(ViewsText* _this);

/* Slot methods. preReparseSlot posts reparseSlot with the view as sender.
   reparseSlot lays the text out when Parsed is clear: wraps it at the
   view's width when WrapText is set, shortens it by an ellipsis when
   Ellipsis is set and AutoSize is not, sets the Bounds to the content area
   with AutoSize, then invalidates and posts preOnUpdateSlot.
   preOnUpdateSlot is the update notification after a layout or Bounds
   change; nothing is connected to it and it does nothing. */
void ViewsText_preReparseSlot(ViewsText* _this, XObject* aSender);
void ViewsText_reparseSlot(ViewsText* _this, XObject* aSender);
void ViewsText_preOnUpdateSlot(ViewsText* _this, XObject* aSender);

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
