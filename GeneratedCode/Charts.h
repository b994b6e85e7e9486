/*
 * Unit Charts: line charts. A graph paints a grid and a polyline of up to
 * ten points with soft segments and dots, each a bitmap warped onto its
 * place and tinted with the graph's colours; the coordinate list holds the
 * points it shows.
 */
#ifndef GENERATED_CHARTS_H
#define GENERATED_CHARTS_H

#include "vnrte.h"
#include "Core.h"
#include "Graphics.h"
#include "Resources.h"
#include "Views.h"

struct ChartsCoord;
struct ChartsCoordList;
struct ChartsGraph;

/*------------------------------------------------------------------------------
 * Bitmaps of the unit
 *
 * Alpha8 bitmaps (drawn tinted), SVG art in art/Charts converted at build
 * time. The graph draws frame 0 of each.
 *----------------------------------------------------------------------------*/

/* 7 x 100, one frame: the texture of a segment, across (x) and along (y). */
extern const VnVariantTable ChartsLine7x100;
/* 8 x 8 and 12 x 12, 10 frames each: soft dots, from a full disc (frame 0)
   to rings of growing width. */
extern const VnVariantTable ChartsDots8x8;
extern const VnVariantTable ChartsDots12x12;

/*------------------------------------------------------------------------------
 * Points and the coordinate list
 *----------------------------------------------------------------------------*/

/* One point of a chart, in chart units. */
struct ChartsCoord {
  XObject _Super;
  ChartsCoord* Next;   /* the following point, null at the end */
  float X;
  float Y;
};

VN_DECLARE_CLASS(ChartsCoord, XObject);

/* The points of a chart, oldest first: at most ChartsMaxCoords; Count is the
   length of the chain from First to Last. */
struct ChartsCoordList {
  XObject _Super;
  ChartsCoord* First;  /* the oldest point    */
  ChartsCoord* Last;   /* the newest point    */
  int32_t Count;       /* 0 to ChartsMaxCoords */
};

VN_DECLARE_CLASS(ChartsCoordList, XObject);

enum : int32_t { ChartsMaxCoords = 10 };

/* Appends a point. Below ChartsMaxCoords points a new ChartsCoord is made
   and linked after Last; with a full list the oldest point is unlinked from
   the front, given the new values and linked at the end (no object is
   made). */
void ChartsCoordList_AddCoord(ChartsCoordList* _this, float aX, float aY);

/*------------------------------------------------------------------------------
 * Graph
 *----------------------------------------------------------------------------*/

/* A group of the default bounds (0,0)-(360,240) whose only child is its
   Background. Draws, above it, the horizontal and vertical grid lines
   through CoordOrigin every GridDistance pixels (a grid colour of alpha 0
   switches its lines off), then each segment of Coordinates as LineBitmap
   warped onto a quad LineWidth pixels wide, each point's dot as DotBitmap
   warped onto a square of side DotWidth centred on it (no dots while
   DotWidth is 0), oldest first, each dot above the two segments that meet
   in it. A point (X, Y) lies at CoordOrigin + (X, Y) x PixelPerUnit pixels
   from the view's top-left corner (a chart rising upwards uses a negative
   PixelPerUnit.Y).

   The setters invalidate the whole view (its Bounds moved to (0, 0)).
   Changing the points of a list already shown does not redraw the graph:
   set Coordinates again or invalidate it. */
struct ChartsGraph {
  CoreGroup _Super;
  ViewsRectangle Background;    /* (0,0)-(370,270), Layout 63, in BackColor */
  ChartsCoordList* Coordinates; /* null                                     */
  ResourcesBitmap* LineBitmap;  /* ChartsLine7x100                          */
  ResourcesBitmap* DotBitmap;   /* ChartsDots8x8                            */
  VnColor LineColor;            /* white                                    */
  float LineWidth;              /* 3.0, 0.5 to 10                           */
  VnColor DotColor;             /* white                                    */
  float DotWidth;               /* 0 (no dots) or 1 to 25                   */
  VnPoint CoordOrigin;          /* (0, 0)                                   */
  VnPoint PixelPerUnit;         /* (10, 10), no component 0                 */
  VnColor BackColor;            /* black                                    */
  VnColor HorzGridColor;        /* #0C0E6E                                  */
  VnColor VertGridColor;        /* #0C0E6E                                  */
  VnPoint GridDistance;         /* (80, 50), at least 10 each               */
};

VN_DECLARE_CLASS(ChartsGraph, CoreGroup);

/* Slot 5. The group's Opacity and the Draw opacity give o = ((Opacity x
   (opacity + 1)) >> 8) + 1; below 256 it scales the alpha of the line, dot
   and grid colours. Drawn blended when the call and the view's
   AlphaBlended bit ask for it. */
void ChartsGraph_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                      int32_t aOpacity, VnBool aBlend);

VN_CLASS_SLOTS(ChartsGraph, m.Draw = ChartsGraph_Draw;);

/* Stores the list also when unchanged, requests an update of the view state
   and invalidates. */
void ChartsGraph_OnSetCoordinates(ChartsGraph* _this, ChartsCoordList* aValue);
/* Clamped to 0.5..10. */
void ChartsGraph_OnSetLineWidth(ChartsGraph* _this, float aValue);
/* Below 1 becomes 0, above 25 becomes 25. */
void ChartsGraph_OnSetDotWidth(ChartsGraph* _this, float aValue);
/* A component of 0 becomes 1. */
void ChartsGraph_OnSetPixelPerUnit(ChartsGraph* _this, VnPoint aValue);
/* Each component below 10 becomes 10. */
void ChartsGraph_OnSetGridDistance(ChartsGraph* _this, VnPoint aValue);
/* Also the colour of Background (which redraws itself). */
void ChartsGraph_OnSetBackColor(ChartsGraph* _this, VnColor aValue);
/* Nothing when unchanged. */
void ChartsGraph_OnSetLineColor(ChartsGraph* _this, VnColor aValue);
void ChartsGraph_OnSetDotColor(ChartsGraph* _this, VnColor aValue);
void ChartsGraph_OnSetCoordOrigin(ChartsGraph* _this, VnPoint aValue);
void ChartsGraph_OnSetHorzGridColor(ChartsGraph* _this, VnColor aValue);
void ChartsGraph_OnSetVertGridColor(ChartsGraph* _this, VnColor aValue);
void ChartsGraph_OnSetDotBitmap(ChartsGraph* _this, ResourcesBitmap* aValue);

#endif
