/*
 * Unit Views of the class library: the visible elements screens are built
 * from.
 */
#ifndef GENERATED_VIEWS_H
#define GENERATED_VIEWS_H

#include "vnrte.h"
#include "Core.h"
#include "Graphics.h"
#include "Resources.h"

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

#endif
