/*
 * Unit Charts: points, the coordinate list and the graph.
 */
#include "Charts.h"

/*------------------------------------------------------------------------------
 * Points and the coordinate list
 *----------------------------------------------------------------------------*/

void ChartsCoord__Init(ChartsCoord* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void ChartsCoord__ReInit(ChartsCoord* _this) { VnReInitSuper(_this); }

void ChartsCoord__Done(ChartsCoord* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ChartsCoord, "Charts::Coord", VN_EMBEDDED(), VN_OBJECTS(Next), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

void ChartsCoordList__Init(ChartsCoordList* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void ChartsCoordList__ReInit(ChartsCoordList* _this) { VnReInitSuper(_this); }

void ChartsCoordList__Done(ChartsCoordList* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

// Appends (aX, aY) as the newest point. Below ChartsMaxCoords a new Coord is created and counted.
// At the limit, the oldest Coord (First) is unlinked and reused, so Count stays at the limit and
// the list keeps the latest points in order. Example with a limit of 3 holding A, B, C: adding D
// reuses A's node, giving B, C and then that node with D's values.
void ChartsCoordList_AddCoord(ChartsCoordList* _this, float aX, float aY) {
  ChartsCoord* coord;
  if (_this->Count < ChartsMaxCoords) {
    coord = VnNew<ChartsCoord>();
    _this->Count++;
  } else {
    coord = _this->First;
    _this->First = coord->Next;
    coord->Next = nullptr;
  }
  coord->X = aX;
  coord->Y = aY;
  // The Last != coord test matters when the reused node is also Last (a limit of 1): linking it to
  // itself would make a cycle.
  if (_this->Last && _this->Last != coord)
    _this->Last->Next = coord;
  // Covers the very first point, and the limit-1 case where unlinking First left the list empty.
  if (!_this->First) _this->First = coord;
  _this->Last = coord;
}

VN_DEFINE_CLASS(ChartsCoordList, "Charts::CoordList", VN_EMBEDDED(), VN_OBJECTS(First, Last),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Graph
 *----------------------------------------------------------------------------*/

static VnColor Rgb(int32_t aRed, int32_t aGreen, int32_t aBlue) {
  return VnNewColor(aRed, aGreen, aBlue, 255);
}

/* The whole view, its Bounds moved to (0, 0), drawn again. */
static void InvalidateGraph(ChartsGraph* _this) {
  // The area is given in the view's own coordinates, so only the width and height of Bounds
  // matter.
  const VnRect b = VnBase<CoreRectView>(_this)->Bounds;
  CoreGroup__InvalidateArea(VnBase<CoreGroup>(_this), VnNewRect(0, 0, b.X2 - b.X1, b.Y2 - b.Y1));
}

void ChartsGraph__Init(ChartsGraph* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  // DotWidth starts at 0, so dots stay hidden until a width of at least 1 is set.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 360, 240));
  _this->LineBitmap = VnLoadResourceOf<ResourcesBitmap>(&ChartsLine7x100);
  _this->DotBitmap = VnLoadResourceOf<ResourcesBitmap>(&ChartsDots8x8);
  _this->LineColor = Rgb(255, 255, 255);
  _this->LineWidth = 3.0f;
  _this->DotColor = Rgb(255, 255, 255);
  _this->DotWidth = 0.0f;
  _this->PixelPerUnit = VnNewPoint(10, 10);
  _this->BackColor = Rgb(0, 0, 0);
  _this->HorzGridColor = Rgb(0x0C, 0x0E, 0x6E);
  _this->VertGridColor = Rgb(0x0C, 0x0E, 0x6E);
  _this->GridDistance = VnNewPoint(80, 50);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Background), VnNewRect(0, 0, 370, 270));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Background), 63);
  ViewsRectangle_OnSetColor(&_this->Background, _this->BackColor);
  // Background is added as the only child. It is painted by the inherited drawing, below
  // everything Draw paints afterwards.
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Background), 0);
}

void ChartsGraph__ReInit(ChartsGraph* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
}

void ChartsGraph__Done(ChartsGraph* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneSuper(_this);
}

/* The colour with its alpha scaled by o (1 to 256) below 256. */
static VnColor Faded(VnColor aColor, int32_t aOpacity) {
  // Example: alpha 200 at o 128 gives (200 * 128) >> 8 = 100; o 256 leaves the colour untouched.
  if (aOpacity < 256) aColor.Alpha = static_cast<uint8_t>((aColor.Alpha * aOpacity) >> 8);
  return aColor;
}

/* One-pixel grid lines across the view at aFirst, aFirst - aStep, ... while
   >= aLow, then aFirst + aStep, ... while < aHigh; aHorz: lines at y. */
static void DrawGridLines(GraphicsCanvas* aCanvas, VnRect aClip, VnRect aArea, bool aHorz,
                          int64_t aFirst, int32_t aStep, VnColor aColor, VnBool aBlend) {
  const int32_t low = aHorz ? aArea.Y1 : aArea.X1;
  const int32_t high = aHorz ? aArea.Y2 : aArea.X2;
  auto line = [&](int32_t aAt) {
    const VnPoint p1 = aHorz ? VnNewPoint(aArea.X1, aAt) : VnNewPoint(aAt, aArea.Y1);
    const VnPoint p2 = aHorz ? VnNewPoint(aArea.X2, aAt) : VnNewPoint(aAt, aArea.Y2);
    GraphicsCanvas_DrawLine(aCanvas, aClip, p1, p2, aColor, aColor, aBlend);
  };
  /* In 64 bits, and the steps outside the view skipped at once: a far
     origin neither wraps nor costs a loop over the distance. */
  if (aStep < 1) aStep = 1;
  int64_t at = aFirst;
  // Example: a view from 0 to 240, aFirst 300, step 50: (300 - 240) / 50 = 1, plus 1 makes 2 steps
  // back to 200, then lines at 200, 150, 100, 50, 0.
  if (at >= high) at -= (VnDivInt64(at - high, aStep) + 1) * aStep;
  for (; at >= low; at -= aStep) line(static_cast<int32_t>(at));
  at = aFirst + aStep;
  // Example: low 0, aFirst -120, step 50: at starts at -70 and rounds up by (70 + 49) / 50 = 2
  // steps to 30, then lines at 30, 80, ..., 230.
  if (at < low) at += VnDivInt64(low - at + aStep - 1, aStep) * aStep;
  for (; at < high; at += aStep) line(static_cast<int32_t>(at));
}

/* Frame 0 of aBitmap, whole, warped onto the four corners in one colour. */
static void WarpFrame(GraphicsCanvas* aCanvas, VnRect aClip, ResourcesBitmap* aBitmap,
                      const float* aCorners, VnColor aColor, VnBool aBlend) {
  // Updated before FrameSize is read for the source rectangle.
  ResourcesBitmap__Update(aBitmap);
  const VnRect source = VnNewRect(0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y);
  GraphicsCanvas_WarpBitmap(aCanvas, aClip, aCorners[0], aCorners[1], 1.0f, aCorners[2],
                            aCorners[3], 1.0f, aCorners[4], aCorners[5], 1.0f, aCorners[6],
                            aCorners[7], 1.0f, aBitmap, 0, source, aColor, aColor, aColor, aColor,
                            aBlend, 1);
}

/* The dot of a point: the axis-parallel square of side DotWidth centred on
   it. */
static void DrawDot(ChartsGraph* _this, GraphicsCanvas* aCanvas, VnRect aClip, float aX, float aY,
                    VnColor aColor, VnBool aBlend) {
  // A DotWidth of 0 (any width set below 1) or no DotBitmap means no dot.
  if (_this->DotWidth <= 0.0f || !_this->DotBitmap) return;
  const float h = _this->DotWidth / 2.0f;
  const float corners[8] = {aX - h, aY - h, aX + h, aY - h, aX + h, aY + h, aX - h, aY + h};
  WarpFrame(aCanvas, aClip, _this->DotBitmap, corners, aColor, aBlend);
}

/* The segment from (aX1, aY1) to (aX2, aY2): LineWidth across. */
static void DrawSegment(ChartsGraph* _this, GraphicsCanvas* aCanvas, VnRect aClip, float aX1,
                        float aY1, float aX2, float aY2, VnColor aColor, VnBool aBlend) {
  if (!_this->LineBitmap) return;
  float ux = aX2 - aX1, uy = aY2 - aY1;
  const float len = VnMathSqrt(ux * ux + uy * uy);
  // A zero-length segment keeps the zero direction instead of dividing by zero; its corners then
  // fall on its end points.
  if (len != 0.0f) {
    ux /= len;
    uy /= len;
  }
  const float h = _this->LineWidth / 2.0f;
  // The corners lie h to either side of the line along its normal (-uy, ux). For width 3 from
  // (0,0) to (10,0) they are (0,1.5), (0,-1.5), (10,-1.5), (10,1.5).
  const float corners[8] = {aX1 - uy * h, aY1 + ux * h, aX1 + uy * h, aY1 - ux * h,
                            aX2 + uy * h, aY2 - ux * h, aX2 - uy * h, aY2 + ux * h};
  WarpFrame(aCanvas, aClip, _this->LineBitmap, corners, aColor, aBlend);
}

void ChartsGraph_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                      int32_t aOpacity, VnBool aBlend) {
  ChartsGraph* _this = VnDown<ChartsGraph>(aThis);
  const VnRect b = VnBase<CoreRectView>(_this)->Bounds;
  // area is the view's rectangle on the canvas: Bounds shifted by aOffset.
  const int32_t left = aOffset.X + b.X1, top = aOffset.Y + b.Y1;
  const VnRect area = VnNewRect(left, top, left + (b.X2 - b.X1), top + (b.Y2 - b.Y1));
  // o combines the view's Opacity with aOpacity into 1 to 256 for Faded. Example: Opacity 255 with
  // aOpacity 255 gives 256 (colours unchanged); Opacity 128 with aOpacity 255 gives 129.
  const int32_t o = ((VnBase<CoreGroup>(_this)->Opacity * (aOpacity + 1)) >> 8) + 1;
  const VnColor lineColor = Faded(_this->LineColor, o);
  const VnColor dotColor = Faded(_this->DotColor, o);
  const VnColor horzColor = Faded(_this->HorzGridColor, o);
  const VnColor vertColor = Faded(_this->VertGridColor, o);
  // Blending is used only when both the caller asks for it and the view's state is alpha-blended.
  const VnBool blend = (aBlend && (aThis->ViewState & CoreViewStateAlphaBlended)) ? 1 : 0;

  // The inherited drawing goes first, so the grid, segments and dots are painted over the
  // Background.
  VnSuperSlots<ChartsGraph>().Draw(aThis, aCanvas, aClip, aOffset, aOpacity, aBlend);
  // The alpha test uses the stored colour, not the faded one. The lines run through the point
  // CoordOrigin away from the view's top-left corner, in both directions.
  if (_this->HorzGridColor.Alpha != 0)
    DrawGridLines(aCanvas, aClip, area, true, static_cast<int64_t>(top) + _this->CoordOrigin.Y,
                  _this->GridDistance.Y, horzColor, blend);
  if (_this->VertGridColor.Alpha != 0)
    DrawGridLines(aCanvas, aClip, area, false, static_cast<int64_t>(left) + _this->CoordOrigin.X,
                  _this->GridDistance.X, vertColor, blend);

  ChartsCoordList* list = _this->Coordinates;
  if (!list || !list->First) return;
  // A point (X, Y) maps to origin + (X * PixelPerUnit.X, Y * PixelPerUnit.Y), so y grows downward
  // unless PixelPerUnit.Y is negative. Example: origin (0,0), PixelPerUnit (10,10), point (3,2)
  // lands 30 right and 20 down of the view's top-left.
  const float ox = static_cast<float>(left) + static_cast<float>(_this->CoordOrigin.X);
  const float oy = static_cast<float>(top) + static_cast<float>(_this->CoordOrigin.Y);
  const float sx = static_cast<float>(_this->PixelPerUnit.X);
  const float sy = static_cast<float>(_this->PixelPerUnit.Y);
  ChartsCoord* p = list->First;
  float px = ox + p->X * sx, py = oy + p->Y * sy;
  // Each dot is drawn after both the segment entering its point and the segment leaving it, so it
  // sits over both. A list of one point draws only the final dot.
  for (ChartsCoord* q = p->Next; q; p = q, q = q->Next) {
    const float qx = ox + q->X * sx, qy = oy + q->Y * sy;
    DrawSegment(_this, aCanvas, aClip, px, py, qx, qy, lineColor, blend);
    DrawDot(_this, aCanvas, aClip, px, py, dotColor, blend);
    px = qx;
    py = qy;
  }
  DrawDot(_this, aCanvas, aClip, px, py, dotColor, blend);
}

void ChartsGraph_OnSetCoordinates(ChartsGraph* _this, ChartsCoordList* aValue) {
  // There is no equality test. AddCoord itself triggers no redraw; setting the list again, even
  // the same one, invalidates the whole graph.
  _this->Coordinates = aValue;
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
  InvalidateGraph(_this);
}

void ChartsGraph_OnSetLineWidth(ChartsGraph* _this, float aValue) {
  // Clamped to 0.5 to 10 and always redrawn, even when unchanged.
  if (aValue < 0.5f) aValue = 0.5f;
  if (aValue > 10.0f) aValue = 10.0f;
  _this->LineWidth = aValue;
  InvalidateGraph(_this);
}

void ChartsGraph_OnSetDotWidth(ChartsGraph* _this, float aValue) {
  // Widths below 1 become 0, which DrawDot treats as no dots; widths above 25 become 25.
  if (aValue < 1.0f) aValue = 0.0f;
  if (aValue > 25.0f) aValue = 25.0f;
  _this->DotWidth = aValue;
  InvalidateGraph(_this);
}

void ChartsGraph_OnSetPixelPerUnit(ChartsGraph* _this, VnPoint aValue) {
  // Only zero is replaced, by 1; negative scales are kept and mirror that axis.
  if (aValue.X == 0) aValue.X = 1;
  if (aValue.Y == 0) aValue.Y = 1;
  if (!VnCompPoint(_this->PixelPerUnit, aValue)) return;
  _this->PixelPerUnit = aValue;
  InvalidateGraph(_this);
}

void ChartsGraph_OnSetGridDistance(ChartsGraph* _this, VnPoint aValue) {
  // At least 10 pixels lie between grid lines; DrawGridLines additionally guards against steps
  // below 1.
  if (aValue.X < 10) aValue.X = 10;
  if (aValue.Y < 10) aValue.Y = 10;
  if (!VnCompPoint(_this->GridDistance, aValue)) return;
  _this->GridDistance = aValue;
  InvalidateGraph(_this);
}

void ChartsGraph_OnSetBackColor(ChartsGraph* _this, VnColor aValue) {
  // Only the Background rectangle takes the colour; the graph itself is not invalidated here.
  if (!VnCompColor(_this->BackColor, aValue)) return;
  _this->BackColor = aValue;
  ViewsRectangle_OnSetColor(&_this->Background, aValue);
}

/* Compare, store, invalidate. */
static void ChangeColor(ChartsGraph* _this, VnColor* aMember, VnColor aValue) {
  // An equal colour returns at once without a redraw.
  if (!VnCompColor(*aMember, aValue)) return;
  *aMember = aValue;
  InvalidateGraph(_this);
}

void ChartsGraph_OnSetLineColor(ChartsGraph* _this, VnColor aValue) {
  ChangeColor(_this, &_this->LineColor, aValue);
}

void ChartsGraph_OnSetDotColor(ChartsGraph* _this, VnColor aValue) {
  ChangeColor(_this, &_this->DotColor, aValue);
}

void ChartsGraph_OnSetHorzGridColor(ChartsGraph* _this, VnColor aValue) {
  ChangeColor(_this, &_this->HorzGridColor, aValue);
}

void ChartsGraph_OnSetVertGridColor(ChartsGraph* _this, VnColor aValue) {
  ChangeColor(_this, &_this->VertGridColor, aValue);
}

void ChartsGraph_OnSetCoordOrigin(ChartsGraph* _this, VnPoint aValue) {
  // The origin moves both the grid lines and every plotted point.
  if (!VnCompPoint(_this->CoordOrigin, aValue)) return;
  _this->CoordOrigin = aValue;
  InvalidateGraph(_this);
}

// Bitmaps are compared by reference. A null bitmap makes DrawDot skip every dot.
void ChartsGraph_OnSetDotBitmap(ChartsGraph* _this, ResourcesBitmap* aValue) {
  if (_this->DotBitmap == aValue) return;
  _this->DotBitmap = aValue;
  InvalidateGraph(_this);
}

VN_DEFINE_CLASS(ChartsGraph, "Charts::Graph", VN_EMBEDDED(Background),
                VN_OBJECTS(Coordinates, LineBitmap, DotBitmap), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
