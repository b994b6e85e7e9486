/*
 * Unit Views of the class library: plain views and warp views.
 */
#include "Views.h"

namespace {

// The default colour of every view here, and the neutral value the rectangle compares its colours
// with.
constexpr VnColor kOpaqueWhite = {255, 255, 255, 255};

// VnCompColor returns 0 for equal colours, so the negation is true only for exactly 255, 255, 255,
// 255.
bool IsOpaqueWhite(VnColor aColor) { return !VnCompColor(aColor, kOpaqueWhite); }

/* The view is drawn in an owner: its changes must be redrawn there. */
CoreGroup* ShownIn(CoreView* aView) {
  // A view with no owner, or not Visible, gives null, and the setters then redraw nothing because
  // nothing of it is on screen.
  return (aView->Owner && (aView->ViewState & CoreViewStateVisible)) ? aView->Owner : nullptr;
}

/* The common rule of the setters: the Bounds (or, for the line and warp
   views, the clipping area) redrawn in the owner. */
void InvalidateBounds(CoreRectView* aView) {
  if (CoreGroup* owner = ShownIn(VnBase<CoreView>(aView)))
    CoreGroup__InvalidateArea(owner, aView->Bounds);
}
void InvalidateClipping(CoreView* aView) {
  if (CoreGroup* owner = ShownIn(aView)) CoreGroup__InvalidateArea(owner, CoreView__GetClipping(aView));
}

/* The Draw opacity of a view without one of its own. */
VnColor WithOpacity(VnColor aColor, int32_t aOpacity) {
  // Scales alpha by (opacity + 1) / 256 and leaves it alone at 255: alpha 200 at opacity 127 gives
  // 200 * 128 >> 8 = 100, while opacity 0 gives alpha >> 8, which is 0 for any alpha.
  if (aOpacity < 255) aColor.Alpha = (uint8_t)((aColor.Alpha * (aOpacity + 1)) >> 8);
  return aColor;
}

/* A view's own opacity combined with the Draw opacity. */
VnColor WithOpacity(VnColor aColor, int32_t aOwnOpacity, int32_t aOpacity) {
  // Folds both opacities into one factor k of 1 to 256. Own 255 with Draw 255 gives (255 * 256 >>
  // 8) + 1 = 256, which leaves alpha alone. Own 128 with Draw 255 gives 129, so alpha 200 becomes
  // 200 * 129 >> 8 = 100. Own 0 gives k = 1, and alpha becomes 0.
  const int32_t k = ((aOwnOpacity * (aOpacity + 1)) >> 8) + 1;
  if (k <= 255) aColor.Alpha = (uint8_t)((aColor.Alpha * k) >> 8);
  return aColor;
}

/* Draws blended when asked to and the view is AlphaBlended. */
VnBool BlendOf(CoreView* aView, VnBool aBlend) {
  // Both the caller's request and the view's AlphaBlended state are needed; the result is
  // normalised to 0 or 1.
  return (aBlend && (aView->ViewState & CoreViewStateAlphaBlended)) ? 1 : 0;
}

// Keeps an opacity within the 0 to 255 range that the WithOpacity arithmetic assumes.
int32_t ClampOpacity(int32_t aValue) { return aValue < 0 ? 0 : (aValue > 255 ? 255 : aValue); }

/* A rectangle of the given origin and size. */
VnRect RectAt(VnPoint aOrigin, VnPoint aSize) {
  // The size is added to the origin: origin (10, 20) with size (30, 40) gives (10, 20, 40, 60).
  return VnNewRect(aOrigin.X, aOrigin.Y, aOrigin.X + aSize.X, aOrigin.Y + aSize.Y);
}

}  // namespace

/*------------------------------------------------------------------------------
 * Frame animation of the frame, image, wallpaper and warp-image views
 *
 * One body per step, instantiated per view class: each has Timer, Bitmap,
 * CurrentFrame, StartTime and Animated; the frame, image and wallpaper views
 * also FrameNumber. What differs (the slots, the area to redraw, where an
 * animation starts) comes from the overloads below.
 *----------------------------------------------------------------------------*/

namespace {

// Each view class has its own slot functions, so the templates below pick them by overloading on
// the pointer type.
VnSlot TimerSlotOf(ViewsFrame* aView) { return VN_SLOT(aView, ViewsFrame_timerSlot); }
VnSlot TimerSlotOf(ViewsImage* aView) { return VN_SLOT(aView, ViewsImage_timerSlot); }
VnSlot TimerSlotOf(ViewsWallpaper* aView) { return VN_SLOT(aView, ViewsWallpaper_timerSlot); }
VnSlot TimerSlotOf(ViewsWarpImage* aView) { return VN_SLOT(aView, ViewsWarpImage_timerSlot); }

VnSlot ObserverSlotOf(ViewsFrame* aView) { return VN_SLOT(aView, ViewsFrame_observerSlot); }
VnSlot ObserverSlotOf(ViewsImage* aView) { return VN_SLOT(aView, ViewsImage_observerSlot); }
VnSlot ObserverSlotOf(ViewsWallpaper* aView) { return VN_SLOT(aView, ViewsWallpaper_observerSlot); }
VnSlot ObserverSlotOf(ViewsWarpImage* aView) { return VN_SLOT(aView, ViewsWarpImage_observerSlot); }

void InvalidateView(ViewsFrame* aView) { InvalidateBounds(VnBase<CoreRectView>(aView)); }
void InvalidateView(ViewsImage* aView) { InvalidateBounds(VnBase<CoreRectView>(aView)); }
void InvalidateView(ViewsWallpaper* aView) { InvalidateBounds(VnBase<CoreRectView>(aView)); }
void InvalidateView(ViewsWarpImage* aView) { InvalidateClipping(VnBase<CoreView>(aView)); }

/* The frame an animation starts with: FrameNumber, or 0 for a warp image. */
template <class TView>
int32_t FirstFrameOf(TView* aView) { return aView->FrameNumber; }
// A non-template overload wins over the template for a warp image, so the template body, which
// reads FrameNumber, is never instantiated for it.
int32_t FirstFrameOf(ViewsWarpImage*) { return 0; }

/* Stops following the effect timer. */
template <class TView>
void ReleaseTimer(TView* _this) {
  // Returns at once when no timer is held, so the callers may release more than once.
  if (!_this->Timer) return;
  // The observer is detached while Timer still names the object the detach needs; only then is the
  // pointer cleared.
  VnDetachObjObserver(TimerSlotOf(_this), VnObj(_this->Timer), 0);
  _this->Timer = nullptr;
}

template <class TView>
void SetAnimated(TView* _this, VnBool aValue) {
  // Normalised to 0 or 1, so that 2 and 1 count as the same state and a repeated set does nothing.
  const VnBool animated = aValue ? 1 : 0;
  if (_this->Animated == animated) return;
  _this->Animated = animated;
  // -1 makes the next AnimationStep start over from FirstFrameOf, and makes drawing fall back to
  // the still frame until then.
  _this->CurrentFrame = -1;
  if (animated) {
    // The timer is obtained through VnAutoObject from the EffectsEffectTimer descriptor, and this
    // view's own timer slot is attached to it.
    _this->Timer = VnAutoObject<EffectsEffectTimerClass>(&EffectsEffectTimer);
    VnAttachObjObserver(TimerSlotOf(_this), VnObj(_this->Timer), 0);
    /* The first frame at once, not one timer period later. */
    VnPostSignal(TimerSlotOf(_this), VnObj(_this));
  } else {
    ReleaseTimer(_this);
  }
  // Redrawn both ways, because turning the animation off must bring back the still frame.
  InvalidateView(_this);
}

template <class TView>
void SetFrameNumber(TView* _this, int32_t aValue) {
  // Negative numbers become 0. A number at or beyond the bitmap's frame count is kept, and
  // FrameToDraw then gives -1, so nothing is drawn.
  if (aValue < 0) aValue = 0;
  // A repeat of the same number returns early only while CurrentFrame is -1; otherwise it still
  // goes on to the reset and the redraw.
  if (aValue == _this->FrameNumber && _this->CurrentFrame == -1) return;
  _this->FrameNumber = aValue;
  // While an animation runs, CurrentFrame is left to the timer; without a timer it is reset, so
  // drawing uses the new FrameNumber.
  if (!_this->Timer) _this->CurrentFrame = -1;
  InvalidateView(_this);
}

/* Steps 1 to 3 of a new bitmap: the observer moved from a mutable old one to
   a mutable new one, the frame computed anew, a running animation
   restarted. False when the bitmap is the same. */
template <class TView>
bool ReplaceBitmap(TView* _this, ResourcesBitmap* aValue) {
  // The object's identity decides: setting the same bitmap object again changes nothing, even if
  // its content has changed.
  if (aValue == _this->Bitmap) return false;
  // Only mutable bitmaps are observed. The detach test matches the attach test below, so every
  // attach has its detach.
  if (_this->Bitmap && _this->Bitmap->Mutable)
    VnDetachObjObserver(ObserverSlotOf(_this), VnObj(_this->Bitmap), 0);
  _this->Bitmap = aValue;
  // The old frame index may not exist in the new bitmap, so the next draw or step works it out
  // again.
  _this->CurrentFrame = -1;
  if (aValue && aValue->Mutable) VnAttachObjObserver(ObserverSlotOf(_this), VnObj(aValue), 0);
  // Off then on releases the old timer and posts a fresh start, so the animation restarts from
  // FirstFrameOf with the new bitmap's delay and frame count.
  if (_this->Animated) {
    SetAnimated(_this, 0);
    SetAnimated(_this, 1);
  }
  return true;
}

/* One step of the animation at the effect timer's last expiry: the frame
   that the time since StartTime reaches, wrapped at the end of the period. */
template <class TView>
void AnimationStep(TView* _this) {
  // Reads the bitmap's timing on every step, so a change in FrameDelay or NoOfFrames takes effect
  // at the next expiry.
  ResourcesBitmap* bitmap = _this->Bitmap;
  if (!bitmap) {
    ReleaseTimer(_this);  /* Animated stays set */
    return;
  }
  // A step posted earlier may arrive after the animation was switched off; with no timer it does
  // nothing.
  if (!_this->Timer) return;
  const int32_t delay = bitmap->FrameDelay;
  const int32_t count = bitmap->NoOfFrames;
  // One full cycle in milliseconds: delay 100 with 4 frames gives 400. The multiplication is done
  // unsigned, so an overflow wraps instead of being undefined.
  const int32_t period = (int32_t)((uint32_t)delay * (uint32_t)count);
  // The time comes from the timer's last expiry, not from a fresh clock reading.
  const uint32_t now = VnBase<CoreTimer>(_this->Timer)->Time;
  int32_t frame;
  int32_t elapsed;
  // On the first step StartTime is set back by the time the start frame would have taken: frame 2
  // at delay 100 with now 5000 gives StartTime 4800, so later steps go on from frame 2.
  if (_this->CurrentFrame < 0 && period > 0) {
    frame = FirstFrameOf(_this);
    elapsed = (int32_t)((uint32_t)delay * (uint32_t)frame);
    _this->StartTime = (int32_t)(now - (uint32_t)elapsed);
  } else if (period <= 0) {
    ReleaseTimer(_this);  /* not animated after all */
    return;
  } else {
    // Unsigned subtraction keeps the difference right across a wrap of the timer's clock.
    elapsed = (int32_t)(now - (uint32_t)_this->StartTime);
    frame = VnDivInt32(elapsed, delay);
  }
  // Past the end of a cycle, StartTime moves forward by whole periods and the frame wraps. With
  // period 400, delay 100 and elapsed 950, StartTime becomes now - 150 and frame 9 becomes 1. A
  // first step from FrameNumber 5 with 4 frames wraps the same way, to frame 1.
  if (elapsed >= period) {
    _this->StartTime = (int32_t)(now - (uint32_t)VnModInt32(elapsed, period));
    frame = VnModInt32(frame, count);
  }
  // Only a change of frame is redrawn; the assignment also turns the -1 into a real frame.
  if (frame != _this->CurrentFrame) InvalidateView(_this);
  _this->CurrentFrame = frame;
}

/* The frame to draw (the animation's, else FrameNumber), or -1 when there
   is none; the bitmap is updated first (a canvas makes its bitmap). */
template <class TView>
int32_t FrameToDraw(TView* _this, int32_t aStill) {
  ResourcesBitmap* bitmap = _this->Bitmap;
  if (!bitmap) return -1;
  const int32_t frame = _this->CurrentFrame < 0 ? aStill : _this->CurrentFrame;
  // A frame at or past the bitmap's frame count draws nothing, rather than some other frame.
  if (frame >= bitmap->NoOfFrames) return -1;
  // Update runs only when something will be drawn, right before the caller's draw call uses the
  // bitmap.
  ResourcesBitmap__Update(bitmap);
  return frame;
}

}  // namespace

/*------------------------------------------------------------------------------
 * Line
 *----------------------------------------------------------------------------*/

void ViewsLine__Init(ViewsLine* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Color = kOpaqueWhite;
}
void ViewsLine__ReInit(ViewsLine* _this) { VnReInitSuper(_this); }
void ViewsLine__Done(ViewsLine* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void ViewsLine_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend) {
  ViewsLine* _this = VnDown<ViewsLine>(aThis);
  CoreLineView* line = VnBase<CoreLineView>(_this);
  // Both ends are moved by aOffset into canvas coordinates before they are compared.
  const VnPoint p1 = VnMovePointPos(line->Point1, aOffset);
  const VnPoint p2 = VnMovePointPos(line->Point2, aOffset);
  // VnCompPoint gives 0 for equal points, so a line whose two ends meet draws nothing.
  if (!VnCompPoint(p1, p2)) return;
  const VnColor color = WithOpacity(_this->Color, aOpacity);
  // The same colour is passed for both ends, so the line has no gradient.
  GraphicsCanvas_DrawLine(aCanvas, aClip, p1, p2, color, color, BlendOf(aThis, aBlend));
}

void ViewsLine_OnSetColor(ViewsLine* _this, VnColor aValue) {
  if (!VnCompColor(_this->Color, aValue)) return;
  _this->Color = aValue;
  InvalidateClipping(VnBase<CoreView>(_this));
}

VN_DEFINE_CLASS(ViewsLine, "Views::Line", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

/*------------------------------------------------------------------------------
 * Rectangle
 *----------------------------------------------------------------------------*/

void ViewsRectangle__Init(ViewsRectangle* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // Four opaque white corners mean no gradient: Draw then fills with Color alone.
  _this->ColorBL = kOpaqueWhite;
  _this->ColorBR = kOpaqueWhite;
  _this->ColorTR = kOpaqueWhite;
  _this->ColorTL = kOpaqueWhite;
  _this->Color = kOpaqueWhite;
}
void ViewsRectangle__ReInit(ViewsRectangle* _this) { VnReInitSuper(_this); }
void ViewsRectangle__Done(ViewsRectangle* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

/* A corner colour modulated by the view's colour, channel by channel. */
static VnColor Modulated(VnColor aCorner, VnColor aBy) {
  // Each channel is multiplied by (by + 1) / 256, so a by-channel of 255 keeps the value and 0
  // gives 0; red 200 by 128 gives 200 * 129 >> 8 = 100.
  aCorner.Red = (uint8_t)((aCorner.Red * (aBy.Red + 1)) >> 8);
  aCorner.Green = (uint8_t)((aCorner.Green * (aBy.Green + 1)) >> 8);
  aCorner.Blue = (uint8_t)((aCorner.Blue * (aBy.Blue + 1)) >> 8);
  aCorner.Alpha = (uint8_t)((aCorner.Alpha * (aBy.Alpha + 1)) >> 8);
  return aCorner;
}

void ViewsRectangle_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                         int32_t aOpacity, VnBool aBlend) {
  ViewsRectangle* _this = VnDown<ViewsRectangle>(aThis);
  VnColor tl = _this->ColorTL;
  VnColor tr = _this->ColorTR;
  VnColor br = _this->ColorBR;
  VnColor bl = _this->ColorBL;
  // All four corners opaque white gives a plain fill in Color. Otherwise the corners form a
  // gradient, tinted by Color unless Color is itself opaque white, in which case the corners are
  // used unchanged.
  if (IsOpaqueWhite(tl) && IsOpaqueWhite(tr) && IsOpaqueWhite(br) && IsOpaqueWhite(bl)) {
    tl = tr = br = bl = _this->Color;
  } else if (!IsOpaqueWhite(_this->Color)) {
    tl = Modulated(tl, _this->Color);
    tr = Modulated(tr, _this->Color);
    br = Modulated(br, _this->Color);
    bl = Modulated(bl, _this->Color);
  }
  // Bounds are moved by aOffset into canvas coordinates, and each corner gets the Draw opacity on
  // its own.
  GraphicsCanvas_FillRectangle(aCanvas, aClip, VnMoveRectPos(VnBase<CoreRectView>(_this)->Bounds, aOffset),
                               WithOpacity(tl, aOpacity), WithOpacity(tr, aOpacity),
                               WithOpacity(br, aOpacity), WithOpacity(bl, aOpacity),
                               BlendOf(aThis, aBlend));
}

/* The colour setters share the common rule. */
static void SetRectangleColor(ViewsRectangle* _this, VnColor* aColor, VnColor aValue) {
  // Equal colours return early, so repeated sets cause no redraw; each public setter passes only
  // its own member through aColor.
  if (!VnCompColor(*aColor, aValue)) return;
  *aColor = aValue;
  InvalidateBounds(VnBase<CoreRectView>(_this));
}
void ViewsRectangle_OnSetColor(ViewsRectangle* _this, VnColor aValue) {
  SetRectangleColor(_this, &_this->Color, aValue);
}
void ViewsRectangle_OnSetColorTL(ViewsRectangle* _this, VnColor aValue) {
  SetRectangleColor(_this, &_this->ColorTL, aValue);
}
void ViewsRectangle_OnSetColorTR(ViewsRectangle* _this, VnColor aValue) {
  SetRectangleColor(_this, &_this->ColorTR, aValue);
}
void ViewsRectangle_OnSetColorBR(ViewsRectangle* _this, VnColor aValue) {
  SetRectangleColor(_this, &_this->ColorBR, aValue);
}
void ViewsRectangle_OnSetColorBL(ViewsRectangle* _this, VnColor aValue) {
  SetRectangleColor(_this, &_this->ColorBL, aValue);
}

/* Visible through the view state. */
static void SetVisible(CoreView* aView, VnBool aValue) {
  // The first mask passed holds the bits to set and the second the bits to clear, so this only
  // ever touches Visible.
  if (aValue)
    CoreView__ChangeViewState(aView, CoreViewStateVisible, 0);
  else
    CoreView__ChangeViewState(aView, 0, CoreViewStateVisible);
}
void ViewsRectangle_OnSetVisible(ViewsRectangle* _this, VnBool aValue) {
  SetVisible(VnBase<CoreView>(_this), aValue);
}

VN_DEFINE_CLASS(ViewsRectangle, "Views::Rectangle", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Border
 *----------------------------------------------------------------------------*/

void ViewsBorder__Init(ViewsBorder* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // Borders are 1 pixel wide by default.
  _this->Width = 1;
  _this->Color = kOpaqueWhite;
}
void ViewsBorder__ReInit(ViewsBorder* _this) { VnReInitSuper(_this); }
void ViewsBorder__Done(ViewsBorder* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void ViewsBorder_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                      int32_t aOpacity, VnBool aBlend) {
  ViewsBorder* _this = VnDown<ViewsBorder>(aThis);
  const VnColor color = WithOpacity(_this->Color, aOpacity);
  // The same colour goes to all four edges, and Width is passed as stored.
  GraphicsCanvas_DrawBorder(aCanvas, aClip, VnMoveRectPos(VnBase<CoreRectView>(_this)->Bounds, aOffset),
                            _this->Width, color, color, color, color, BlendOf(aThis, aBlend));
}

void ViewsBorder_OnSetWidth(ViewsBorder* _this, int32_t aValue) {
  // Negative widths become 0 before the comparison, so setting -3 on a width of 0 changes nothing.
  if (aValue < 0) aValue = 0;
  if (_this->Width == aValue) return;
  _this->Width = aValue;
  InvalidateBounds(VnBase<CoreRectView>(_this));
}

void ViewsBorder_OnSetColor(ViewsBorder* _this, VnColor aValue) {
  if (!VnCompColor(_this->Color, aValue)) return;
  _this->Color = aValue;
  InvalidateBounds(VnBase<CoreRectView>(_this));
}
VnColor ViewsBorder_OnGetColor(ViewsBorder* _this) { return _this->Color; }

VN_DEFINE_CLASS(ViewsBorder, "Views::Border", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

/*------------------------------------------------------------------------------
 * Frame
 *----------------------------------------------------------------------------*/

void ViewsFrame__Init(ViewsFrame* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // -1 means no animation frame yet, so Draw uses FrameNumber.
  _this->CurrentFrame = -1;
  _this->Color = kOpaqueWhite;
  _this->Edges = 0x1F;
}
void ViewsFrame__ReInit(ViewsFrame* _this) { VnReInitSuper(_this); }
void ViewsFrame__Done(ViewsFrame* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

/* The edges missing below NoEdgesLimit along one axis: with a size beyond
   the limit, the missing edges are drawn outside the area (aLow, aHigh)
   by as much as they would not fit yet, the clip keeping them out of view.
   aLowEdge and aHighEdge are the left and right (top and bottom) bits. */
static void SlideInEdges(int32_t aLimit, int32_t aFrameSize, int32_t* aClipLow,
                         int32_t* aClipHigh, int32_t* aLow, int32_t* aHigh, VnSet* aEdges,
                         VnSet aLowEdge, VnSet aHighEdge) {
  const int32_t size = *aHigh - *aLow;
  const bool low = (*aEdges & aLowEdge) != 0;
  const bool high = (*aEdges & aHighEdge) != 0;
  // Nothing changes when no limit is set, when the size is within the limit, or when both edges of
  // this axis are already drawn.
  if (aLimit <= 0 || size <= aLimit || (low && high)) return;
  // d is how far a third of the frame exceeds the surplus over the limit. With frame 30, limit 100
  // and size 104, d = 10 - 4 = 6, so the missing edge goes 6 pixels out; once the surplus reaches
  // 10 it is drawn in place.
  const int32_t d = VnDivInt32(aFrameSize, 3) - (size - aLimit);
  // With the low edge present, the high one slides out past aHigh, and the clip is cut at the old
  // aHigh so that the part outside stays hidden. The branch for the high edge is its mirror.
  if (low) {
    if (*aHigh < *aClipHigh) *aClipHigh = *aHigh;
    if (d > 0) *aHigh += d;
  } else if (high) {
    if (*aLow > *aClipLow) *aClipLow = *aLow;
    if (d > 0) *aLow -= d;
  } else {
    if (*aLow > *aClipLow) *aClipLow = *aLow;
    if (*aHigh < *aClipHigh) *aClipHigh = *aHigh;
    // With neither edge present both slide out, d being split with the odd pixel on the high side:
    // d = 7 gives 3 low and 4 high. Both edge bits are then set for the draw.
    if (d > 0) {
      const int32_t half = VnDivInt32(d, 2);
      *aLow -= half;
      *aHigh += d - half;
    }
  }
  *aEdges |= aLowEdge | aHighEdge;
}

void ViewsFrame_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                     int32_t aOpacity, VnBool aBlend) {
  ViewsFrame* _this = VnDown<ViewsFrame>(aThis);
  // The still frame is FrameNumber; -1 means no bitmap or a frame out of range.
  const int32_t frame = FrameToDraw(_this, _this->FrameNumber);
  if (frame < 0) return;
  VnRect r = VnMoveRectPos(VnBase<CoreRectView>(_this)->Bounds, aOffset);
  // Local copies, so SlideInEdges can widen r and narrow clip without touching Bounds or aClip.
  VnRect clip = aClip;
  VnSet edges = _this->Edges;
  const VnPoint limit = _this->NoEdgesLimit;
  const VnPoint frameSize = _this->Bitmap->FrameSize;
  // Horizontal first, then vertical, each axis with its own limit and its own frame size.
  SlideInEdges(limit.X, frameSize.X, &clip.X1, &clip.X2, &r.X1, &r.X2, &edges, ViewsEdgeLeft,
               ViewsEdgeRight);
  SlideInEdges(limit.Y, frameSize.Y, &clip.Y1, &clip.Y2, &r.Y1, &r.Y2, &edges, ViewsEdgeTop,
               ViewsEdgeBottom);
  const VnColor color = WithOpacity(_this->Color, aOpacity);
  GraphicsCanvas_DrawBitmapFrame(aCanvas, clip, _this->Bitmap, frame, r, edges, color, color,
                                 color, color, BlendOf(aThis, aBlend));
}

void ViewsFrame_OnSetColor(ViewsFrame* _this, VnColor aValue) {
  if (!VnCompColor(_this->Color, aValue)) return;
  _this->Color = aValue;
  InvalidateView(_this);
}

void ViewsFrame_OnSetEdges(ViewsFrame* _this, VnSet aValue) {
  if (_this->Edges == aValue) return;
  _this->Edges = aValue;
  InvalidateView(_this);
}

void ViewsFrame_OnSetNoEdgesLimit(ViewsFrame* _this, VnPoint aValue) {
  if (aValue.X < 0) aValue.X = 0;
  if (aValue.Y < 0) aValue.Y = 0;
  // Values are clamped before the comparison, so two negative limits count as equal to 0.
  if (!VnCompPoint(_this->NoEdgesLimit, aValue)) return;
  _this->NoEdgesLimit = aValue;
  if ((_this->Edges & 0xF) != 0xF) InvalidateView(_this);
}

void ViewsFrame_OnSetVisible(ViewsFrame* _this, VnBool aValue) {
  SetVisible(VnBase<CoreView>(_this), aValue);
}

void ViewsFrame_OnSetBitmap(ViewsFrame* _this, ResourcesBitmap* aValue) {
  // Redrawn only when the bitmap object actually changed.
  if (ReplaceBitmap(_this, aValue)) InvalidateView(_this);
}

void ViewsFrame_OnSetAnimated(ViewsFrame* _this, VnBool aValue) { SetAnimated(_this, aValue); }

void ViewsFrame_OnSetFrameNumber(ViewsFrame* _this, int32_t aValue) {
  SetFrameNumber(_this, aValue);
}

// Runs when an observed mutable bitmap signals a change; only Bitmap is attached to this slot, so
// the sender is not needed.
void ViewsFrame_observerSlot(ViewsFrame* _this, XObject* aSender) {
  (void)aSender;
  InvalidateView(_this);
}

// Runs on each expiry of the effect timer while animated, and once at once through the signal
// SetAnimated posts.
void ViewsFrame_timerSlot(ViewsFrame* _this, XObject* aSender) {
  (void)aSender;
  AnimationStep(_this);
}

VN_DEFINE_CLASS(ViewsFrame, "Views::Frame", VN_EMBEDDED(), VN_OBJECTS(Timer, Bitmap), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Image
 *----------------------------------------------------------------------------*/

void ViewsImage__Init(ViewsImage* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->CurrentFrame = -1;
  _this->Color = kOpaqueWhite;
  _this->Alignment = ViewsImageAlignHorzCenter | ViewsImageAlignVertCenter;
  _this->Opacity = 255;
}
void ViewsImage__ReInit(ViewsImage* _this) { VnReInitSuper(_this); }
void ViewsImage__Done(ViewsImage* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

/* The 16.16 factor that scales aFrom to aTo, rounded. */
static int32_t ScaleFactor(int32_t aTo, int32_t aFrom) {
  // Adds half the divisor before dividing, to round: scaling 100 to 150 gives (150 * 65536 + 50) /
  // 100 = 98304, which is 1.5 in 16.16.
  return VnDivInt32((int32_t)((uint32_t)aTo * 65536u + (uint32_t)VnDivInt32(aFrom, 2)), aFrom);
}

/* aSize scaled by the 16.16 factor, rounded. */
static int32_t Scaled(int32_t aSize, int32_t aFactor) {
  // Adds one half in 16.16 before the shift: 100 * 98304 + 32768 >> 16 = 150.
  return (int32_t)((uint32_t)aSize * (uint32_t)aFactor + 0x8000u) >> 16;
}

/* Where content of aContent pixels lies along an axis of aSize pixels. */
static int32_t AlignedAt(int32_t aSize, int32_t aContent, bool aEnd, bool aCentre) {
  // Equal sizes lie at 0 whatever the alignment. End alignment wins over centre, and neither gives
  // 0; size 100 with content 31 centred gives 50 - 15 = 35.
  if (aContent == aSize) return 0;
  if (aEnd) return aSize - aContent;
  if (aCentre) return VnDivInt32(aSize, 2) - VnDivInt32(aContent, 2);
  return 0;
}

VnRect ViewsImage_GetContentArea(ViewsImage* _this) {
  const ResourcesBitmap* bitmap = _this->Bitmap;
  // No bitmap, or a frame with a 0 side, gives an empty rectangle; this also keeps the scale
  // factors from dividing by 0.
  if (!bitmap || bitmap->FrameSize.X == 0 || bitmap->FrameSize.Y == 0) return VnNewRect(0, 0, 0, 0);
  const VnRect bounds = VnBase<CoreRectView>(_this)->Bounds;
  const int32_t width = VnGetRectW(bounds);
  const int32_t height = VnGetRectH(bounds);
  const int32_t w = bitmap->FrameSize.X;
  const int32_t h = bitmap->FrameSize.Y;
  const VnSet alignment = _this->Alignment;
  VnPoint size = VnNewPoint(w, h);
  // Fill takes the larger factor, so the content covers the view, and Fit the smaller, so it fits
  // inside; with both set, Fill wins. A 200 x 100 view and a 100 x 100 frame give 2.0 and 1.0, so
  // Fill gives 200 x 200 and Fit 100 x 100.
  if (alignment & (ViewsImageScaleToFill | ViewsImageScaleToFit)) {
    const int32_t sx = ScaleFactor(width, w);
    const int32_t sy = ScaleFactor(height, h);
    const int32_t s = (alignment & ViewsImageScaleToFill) ? (sx > sy ? sx : sy) : (sx < sy ? sx : sy);
    size = VnNewPoint(Scaled(w, s), Scaled(h, s));
  } else if (alignment & ViewsImageStretchContent) {
    size = VnNewPoint(width, height);
  }
  const VnPoint at = VnNewPoint(
      AlignedAt(width, size.X, alignment & ViewsImageAlignHorzRight, alignment & ViewsImageAlignHorzCenter),
      AlignedAt(height, size.Y, alignment & ViewsImageAlignVertBottom, alignment & ViewsImageAlignVertCenter));
  // Worked out relative to the view, then moved to Bounds' top-left, so the area is in the same
  // coordinates as Bounds.
  return VnMoveRectPos(RectAt(at, size), VnNewPoint(bounds.X1, bounds.Y1));
}

void ViewsImage_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                     int32_t aOpacity, VnBool aBlend) {
  ViewsImage* _this = VnDown<ViewsImage>(aThis);
  const int32_t frame = FrameToDraw(_this, _this->FrameNumber);
  if (frame < 0) return;
  const VnRect content = ViewsImage_GetContentArea(_this);
  // An empty content area, such as a frame with a 0 side, draws nothing.
  if (VnIsRectEmpty(content)) return;
  ResourcesBitmap* bitmap = _this->Bitmap;
  /* Both branches carry the view's Opacity: a copied image fades as a
     scaled one does. */
  const VnColor color = WithOpacity(_this->Color, _this->Opacity, aOpacity);
  const VnBool blend = BlendOf(aThis, aBlend);
  // A nonzero comparison means the content size differs from the frame size, so the frame is
  // scaled into the content area; otherwise it is copied unscaled.
  if (VnCompPoint(VnGetRectSize(content), bitmap->FrameSize)) {
    GraphicsCanvas_ScaleBitmap(aCanvas, aClip, bitmap, frame, VnMoveRectPos(content, aOffset),
                               RectAt(VnNewPoint(0, 0), bitmap->FrameSize), color, color, color,
                               color, blend, 1);
  } else {
    const VnRect bounds = VnBase<CoreRectView>(_this)->Bounds;
    // The source point is the view's top-left relative to the content: content 35 pixels in gives
    // -35, so copying over all of Bounds puts the frame at the content position, and content
    // larger than the view is cropped.
    const VnPoint source = VnNewPoint(bounds.X1 - content.X1, bounds.Y1 - content.Y1);
    GraphicsCanvas_CopyBitmap(aCanvas, aClip, bitmap, frame, VnMoveRectPos(bounds, aOffset), source,
                              color, color, color, color, blend);
  }
}

/* Bounds of the content area when AutoSize asks for it and the bitmap has
   a frame size. */
static void ApplyAutoSize(ViewsImage* _this) {
  const ResourcesBitmap* bitmap = _this->Bitmap;
  // Also runs from the bitmap observer, so a mutable bitmap whose frame size changes resizes the
  // view.
  if (!_this->AutoSize || !bitmap || bitmap->FrameSize.X <= 0 || bitmap->FrameSize.Y <= 0) return;
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), ViewsImage_GetContentArea(_this));
}

void ViewsImage_OnSetColor(ViewsImage* _this, VnColor aValue) {
  if (!VnCompColor(_this->Color, aValue)) return;
  _this->Color = aValue;
  InvalidateView(_this);
}

void ViewsImage_OnSetAlignment(ViewsImage* _this, VnSet aValue) {
  if (_this->Alignment == aValue) return;
  _this->Alignment = aValue;
  InvalidateView(_this);
}

void ViewsImage_OnSetOpacity(ViewsImage* _this, int32_t aValue) {
  aValue = ClampOpacity(aValue);
  if (_this->Opacity == aValue) return;
  _this->Opacity = aValue;
  InvalidateView(_this);
}
int32_t ViewsImage_OnGetOpacity(ViewsImage* _this) { return _this->Opacity; }

void ViewsImage_OnSetAutoSize(ViewsImage* _this, VnBool aValue) {
  // Normalised to 0 or 1 before the comparison, like Animated.
  const VnBool autoSize = aValue ? 1 : 0;
  if (_this->AutoSize == autoSize) return;
  _this->AutoSize = autoSize;
  // Turning AutoSize off keeps the current Bounds; only turning it on resizes.
  ApplyAutoSize(_this);
}

void ViewsImage_OnSetVisible(ViewsImage* _this, VnBool aValue) {
  SetVisible(VnBase<CoreView>(_this), aValue);
}
VnBool ViewsImage_OnGetVisible(ViewsImage* _this) {
  return (VnBase<CoreView>(_this)->ViewState & CoreViewStateVisible) ? 1 : 0;
}

void ViewsImage_OnSetBitmap(ViewsImage* _this, ResourcesBitmap* aValue) {
  // The resize comes before the redraw, so the redraw uses the new Bounds.
  if (!ReplaceBitmap(_this, aValue)) return;
  ApplyAutoSize(_this);
  InvalidateView(_this);
}

void ViewsImage_OnSetAnimated(ViewsImage* _this, VnBool aValue) { SetAnimated(_this, aValue); }

void ViewsImage_OnSetFrameNumber(ViewsImage* _this, int32_t aValue) {
  SetFrameNumber(_this, aValue);
}

void ViewsImage_observerSlot(ViewsImage* _this, XObject* aSender) {
  (void)aSender;
  // A mutable bitmap changed and its frame size may be new, so AutoSize is applied before the
  // redraw.
  ApplyAutoSize(_this);
  InvalidateView(_this);
}

void ViewsImage_timerSlot(ViewsImage* _this, XObject* aSender) {
  (void)aSender;
  AnimationStep(_this);
}

VN_DEFINE_CLASS(ViewsImage, "Views::Image", VN_EMBEDDED(), VN_OBJECTS(Timer, Bitmap), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Wallpaper
 *----------------------------------------------------------------------------*/

void ViewsWallpaper__Init(ViewsWallpaper* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->CurrentFrame = -1;
  _this->Color = kOpaqueWhite;
}
void ViewsWallpaper__ReInit(ViewsWallpaper* _this) { VnReInitSuper(_this); }
void ViewsWallpaper__Done(ViewsWallpaper* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void ViewsWallpaper_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                         int32_t aOpacity, VnBool aBlend) {
  ViewsWallpaper* _this = VnDown<ViewsWallpaper>(aThis);
  const int32_t frame = FrameToDraw(_this, _this->FrameNumber);
  if (frame < 0) return;
  const VnColor color = WithOpacity(_this->Color, aOpacity);
  // The whole frame is tiled across the moved Bounds, starting from the frame's own origin.
  GraphicsCanvas_TileBitmap(aCanvas, aClip, _this->Bitmap, frame,
                            VnMoveRectPos(VnBase<CoreRectView>(_this)->Bounds, aOffset),
                            RectAt(VnNewPoint(0, 0), _this->Bitmap->FrameSize), VnNewPoint(0, 0),
                            color, color, color, color, BlendOf(aThis, aBlend));
}

void ViewsWallpaper_OnSetColor(ViewsWallpaper* _this, VnColor aValue) {
  if (!VnCompColor(_this->Color, aValue)) return;
  _this->Color = aValue;
  InvalidateView(_this);
}

void ViewsWallpaper_OnSetBitmap(ViewsWallpaper* _this, ResourcesBitmap* aValue) {
  if (ReplaceBitmap(_this, aValue)) InvalidateView(_this);
}

void ViewsWallpaper_OnSetAnimated(ViewsWallpaper* _this, VnBool aValue) {
  SetAnimated(_this, aValue);
}

void ViewsWallpaper_OnSetFrameNumber(ViewsWallpaper* _this, int32_t aValue) {
  SetFrameNumber(_this, aValue);
}

void ViewsWallpaper_observerSlot(ViewsWallpaper* _this, XObject* aSender) {
  (void)aSender;
  InvalidateView(_this);
}

void ViewsWallpaper_timerSlot(ViewsWallpaper* _this, XObject* aSender) {
  (void)aSender;
  AnimationStep(_this);
}

VN_DEFINE_CLASS(ViewsWallpaper, "Views::Wallpaper", VN_EMBEDDED(), VN_OBJECTS(Timer, Bitmap),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Stroke path
 *----------------------------------------------------------------------------*/

void ViewsStrokePath__Init(ViewsStrokePath* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // Strokes are 1 pixel wide by default.
  _this->Width = 1.0f;
}
void ViewsStrokePath__ReInit(ViewsStrokePath* _this) { VnReInitSuper(_this); }
void ViewsStrokePath__Done(ViewsStrokePath* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void ViewsStrokePath_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip,
                          VnPoint aOffset, int32_t aOpacity, VnBool aBlend) {
  (void)aBlend;
  ViewsStrokePath* _this = VnDown<ViewsStrokePath>(aThis);
  // A stroke view without a path draws nothing.
  if (!_this->Path) return;
  VnColor color = kOpaqueWhite;
  // The stroke colour is fixed at opaque white and only faded by the Draw opacity: opacity 127
  // gives alpha 128 * 255 >> 8 = 127.
  if (aOpacity < 255) color.Alpha = (uint8_t)(((aOpacity + 1) * 255) >> 8);
  GraphicsCanvas_StrokePath(aCanvas, aClip, _this->Path,
                            VnMoveRectPos(VnBase<CoreRectView>(_this)->Bounds, aOffset), 0,
                            VnNewPoint(0, 0), _this->Width, 0, 0, 0, 3.0f, color, color, color,
                            color, 1, 1);
}

void ViewsStrokePath_OnSetWidth(ViewsStrokePath* _this, float aValue) {
  if (aValue < 0.0f) aValue = 0.0f;
  if (_this->Width == aValue) return;
  _this->Width = aValue;
  // Negative widths become 0, and without a path nothing is drawn, so there is nothing to redraw.
  if (_this->Path) InvalidateBounds(VnBase<CoreRectView>(_this));
}

void ViewsStrokePath_OnSetPath(ViewsStrokePath* _this, GraphicsPath* aValue) {
  if (_this->Path == aValue) return;
  // The same slot is detached from the old path and attached to the new one, so only the current
  // path's notifications redraw this view.
  const VnSlot observer = VN_SLOT(_this, ViewsStrokePath_updatePath);
  if (_this->Path) VnDetachObjObserver(observer, VnObj(_this->Path), 0);
  _this->Path = aValue;
  if (aValue) VnAttachObjObserver(observer, VnObj(aValue), 0);
  // Redrawn even when the new path is null, to clear the old stroke.
  InvalidateBounds(VnBase<CoreRectView>(_this));
}

void ViewsStrokePath_updatePath(ViewsStrokePath* _this, XObject* aSender) {
  (void)aSender;
  InvalidateBounds(VnBase<CoreRectView>(_this));
}

VN_DEFINE_CLASS(ViewsStrokePath, "Views::StrokePath", VN_EMBEDDED(), VN_OBJECTS(Path), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Warp view
 *----------------------------------------------------------------------------*/

void ViewsWarpView__Init(ViewsWarpView* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  /* Arrangements go through the point setters. */
  VnBase<CoreView>(_this)->ViewState = CoreViewStateVisible | CoreViewStateAlphaBlended;
}
void ViewsWarpView__ReInit(ViewsWarpView* _this) { VnReInitSuper(_this); }
void ViewsWarpView__Done(ViewsWarpView* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

/* A corner taken over from its point, of weight 1 until the update. */
static void SetCorner(ViewsWarpView* _this, float* aX, float* aY, float* aZ, VnPoint aValue) {
  *aX = (float)aValue.X;
  *aY = (float)aValue.Y;
  *aZ = 1.0f;
  // The matrix work is deferred. Several point setters in one step post several signals, but the
  // first update clears PendingUpdate and the rest return early.
  _this->PendingUpdate = ViewsWarpUpdateCorners;
  VnPostSignal(VN_SLOT(_this, ViewsWarpView_update), VnObj(_this));
}

void ViewsWarpView_OnSetPoint4(CoreQuadView* aThis, VnPoint aValue) {
  ViewsWarpView* _this = VnDown<ViewsWarpView>(aThis);
  // Unchanged points return early. The base setter stores the point first, and its float copy is
  // then taken from the same value.
  if (!VnCompPoint(aThis->Point4, aValue)) return;
  // VnSuperSlots reaches the base quad view's own setter, which this slot overrides.
  VnSuperSlots<ViewsWarpView>().OnSetPoint4(aThis, aValue);
  SetCorner(_this, &_this->Corner4X, &_this->Corner4Y, &_this->Corner4Z, aValue);
}
void ViewsWarpView_OnSetPoint3(CoreQuadView* aThis, VnPoint aValue) {
  ViewsWarpView* _this = VnDown<ViewsWarpView>(aThis);
  if (!VnCompPoint(aThis->Point3, aValue)) return;
  VnSuperSlots<ViewsWarpView>().OnSetPoint3(aThis, aValue);
  SetCorner(_this, &_this->Corner3X, &_this->Corner3Y, &_this->Corner3Z, aValue);
}
void ViewsWarpView_OnSetPoint2(CoreQuadView* aThis, VnPoint aValue) {
  ViewsWarpView* _this = VnDown<ViewsWarpView>(aThis);
  if (!VnCompPoint(aThis->Point2, aValue)) return;
  VnSuperSlots<ViewsWarpView>().OnSetPoint2(aThis, aValue);
  SetCorner(_this, &_this->Corner2X, &_this->Corner2Y, &_this->Corner2Z, aValue);
}
void ViewsWarpView_OnSetPoint1(CoreQuadView* aThis, VnPoint aValue) {
  ViewsWarpView* _this = VnDown<ViewsWarpView>(aThis);
  if (!VnCompPoint(aThis->Point1, aValue)) return;
  VnSuperSlots<ViewsWarpView>().OnSetPoint1(aThis, aValue);
  SetCorner(_this, &_this->Corner1X, &_this->Corner1Y, &_this->Corner1Z, aValue);
}

void ViewsWarpView_update(ViewsWarpView* _this, XObject* aSender) {
  (void)aSender;
  if (_this->PendingUpdate == ViewsWarpUpdateNone) return;
  if (_this->PendingUpdate == ViewsWarpUpdateCorners) {
    // A new matrix is made on each update. When DeriveFromQuad fails, the corners keep the weight
    // 1 that SetCorner gave them.
    GraphicsWarpMatrix* matrix = VnNew<GraphicsWarpMatrix>();
    if (GraphicsWarpMatrix_DeriveFromQuad(matrix, _this->Corner1X, _this->Corner1Y,
                                          _this->Corner2X, _this->Corner2Y, _this->Corner3X,
                                          _this->Corner3Y, _this->Corner4X, _this->Corner4Y)) {
      // Z at the four corners of the unit square, in the order of corners 1 to 4, each scaled by
      // the same constant.
      GraphicsWarpMatrix_CalculateZ(matrix, 0.0f, 0.0f);
      _this->Corner1Z = matrix->Z * 240.0f;
      GraphicsWarpMatrix_CalculateZ(matrix, 1.0f, 0.0f);
      _this->Corner2Z = matrix->Z * 240.0f;
      GraphicsWarpMatrix_CalculateZ(matrix, 1.0f, 1.0f);
      _this->Corner3Z = matrix->Z * 240.0f;
      GraphicsWarpMatrix_CalculateZ(matrix, 0.0f, 1.0f);
      _this->Corner4Z = matrix->Z * 240.0f;
    }
  }
  // LastUpdate tells the warp image's observer that the corners were worked out again, so it
  // redraws even when the source size stays the same.
  _this->LastUpdate = _this->PendingUpdate;
  _this->PendingUpdate = ViewsWarpUpdateNone;
  // Redrawn in every case, including when no matrix could be derived.
  InvalidateClipping(VnBase<CoreView>(_this));
}

VN_DEFINE_CLASS(ViewsWarpView, "Views::WarpView", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Warp image
 *----------------------------------------------------------------------------*/

void ViewsWarpImage__Init(ViewsWarpImage* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // Written again after the base initialisers, with the same state as the warp view's.
  VnBase<CoreView>(_this)->ViewState = CoreViewStateVisible | CoreViewStateAlphaBlended;
  _this->CurrentFrame = -1;
  _this->Color = kOpaqueWhite;
  _this->Opacity = 255;
}
void ViewsWarpImage__ReInit(ViewsWarpImage* _this) { VnReInitSuper(_this); }
void ViewsWarpImage__Done(ViewsWarpImage* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void ViewsWarpImage_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                         int32_t aOpacity, VnBool aBlend) {
  ViewsWarpImage* _this = VnDown<ViewsWarpImage>(aThis);
  // The still frame is always 0, because a warp image has no FrameNumber.
  const int32_t frame = FrameToDraw(_this, 0);
  if (frame < 0) return;
  const ViewsWarpView* warp = VnBase<ViewsWarpView>(_this);
  // The own Opacity is combined with the Draw opacity, as for the image view.
  const VnColor color = WithOpacity(_this->Color, _this->Opacity, aOpacity);
  const float dx = (float)aOffset.X;
  const float dy = (float)aOffset.Y;
  // The offset is converted to float for the float corners, each of which carries its weight from
  // the last update. The source rectangle is SourceSize, kept by the observer slot, not the
  // bitmap's current frame size.
  GraphicsCanvas_WarpBitmap(aCanvas, aClip, warp->Corner1X + dx, warp->Corner1Y + dy, warp->Corner1Z,
                            warp->Corner2X + dx, warp->Corner2Y + dy, warp->Corner2Z,
                            warp->Corner3X + dx, warp->Corner3Y + dy, warp->Corner3Z,
                            warp->Corner4X + dx, warp->Corner4Y + dy, warp->Corner4Z, _this->Bitmap,
                            frame, RectAt(VnNewPoint(0, 0), warp->SourceSize), color, color, color,
                            color, BlendOf(aThis, aBlend), 1);
}

void ViewsWarpImage_OnSetBitmap(ViewsWarpImage* _this, ResourcesBitmap* aValue) {
  if (!ReplaceBitmap(_this, aValue)) return;
  // Called at once through VnSignal, unlike the posted signals elsewhere, so SourceSize follows
  // the new bitmap before the next draw; the observer slot also redraws.
  VnSignal(ObserverSlotOf(_this), VnObj(_this));
}

void ViewsWarpImage_OnSetColor(ViewsWarpImage* _this, VnColor aValue) {
  if (!VnCompColor(_this->Color, aValue)) return;
  _this->Color = aValue;
  InvalidateView(_this);
}

void ViewsWarpImage_OnSetOpacity(ViewsWarpImage* _this, int32_t aValue) {
  aValue = ClampOpacity(aValue);
  if (_this->Opacity == aValue) return;
  _this->Opacity = aValue;
  InvalidateView(_this);
}

void ViewsWarpImage_OnSetAnimated(ViewsWarpImage* _this, VnBool aValue) {
  SetAnimated(_this, aValue);
}

void ViewsWarpImage_observerSlot(ViewsWarpImage* _this, XObject* aSender) {
  (void)aSender;
  ViewsWarpView* warp = VnBase<ViewsWarpView>(_this);
  // No bitmap gives a 0 x 0 source.
  const VnPoint size = _this->Bitmap ? _this->Bitmap->FrameSize : VnNewPoint(0, 0);
  const bool changed = VnCompPoint(warp->SourceSize, size) != 0;
  warp->SourceSize = size;
  // Redrawn when the size changed, or when the last warp update recomputed the corners even though
  // the size is the same.
  if (changed || warp->LastUpdate == ViewsWarpUpdateCorners) InvalidateView(_this);
}

void ViewsWarpImage_timerSlot(ViewsWarpImage* _this, XObject* aSender) {
  (void)aSender;
  AnimationStep(_this);
}

VN_DEFINE_CLASS(ViewsWarpImage, "Views::WarpImage", VN_EMBEDDED(), VN_OBJECTS(Timer, Bitmap),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Text view
 *----------------------------------------------------------------------------*/

#include "vngfx.h"

namespace {

// A row that begins or ends with a line feed keeps it outside the trimming cursors and the
// ellipsis slots.
constexpr VnChar kTextLineFeed = 0x000A;
constexpr VnChar kTextSpace = 0x0020;
constexpr VnChar kTextNoBreakSpace = 0x00A0;
constexpr VnChar kTextHidden = 0xFEFF;    /* not drawn: an ellipsis slot, a hidden character */
constexpr VnChar kTextEllipsis = 0x2026;

/* Alignment bit groups. */
constexpr VnSet kTextVertCenters = ViewsTextAlignVertCenter | ViewsTextAlignVertGlyphCenter;
constexpr VnSet kTextVertEdges = ViewsTextAlignVertTop | ViewsTextAlignVertBottom;
constexpr VnSet kTextHorzEdges = ViewsTextAlignHorzLeft | ViewsTextAlignHorzRight;

CoreView* TextViewOf(ViewsText* aView) { return VnBase<CoreView>(aView); }
VnRect TextBoundsOf(ViewsText* aView) { return VnBase<CoreRectView>(aView)->Bounds; }

/* The Bounds redrawn in the owner when the view is Visible in one. */
void TextInvalidate(ViewsText* aView) {
  // The same rule as ShownIn, applied to the text view's Bounds.
  CoreView* view = TextViewOf(aView);
  if (view->Owner && (view->ViewState & CoreViewStateVisible))
    CoreGroup__InvalidateArea(view->Owner, TextBoundsOf(aView));
}

/* The layout is stale: it runs again in a later signal step. */
void TextDiscardLayout(ViewsText* aView) {
  // Clearing FlowString and Parsed at once makes Draw draw nothing, and makes GetContentArea parse
  // on the spot, until the posted reparse runs.
  aView->FlowString = nullptr;
  aView->Parsed = 0;
  // Posts preReparse, which posts the reparse in its turn, so the layout runs two signal steps
  // later, after other setters of the same step.
  VnPostSignal(VN_SLOT(aView, ViewsText_preReparseSlot), VnObj(aView));
}

void TextPostUpdate(ViewsText* aView) {
  VnPostSignal(VN_SLOT(aView, ViewsText_preOnUpdateSlot), VnObj(aView));
}

/* DirectArrange: an arrangement may set the Bounds without the setter only
   while neither wrapping nor the ellipsis depends on the size. */
void TextUpdateDirectArrange(ViewsText* aView) {
  CoreView* view = TextViewOf(aView);
  // Worked out again whenever WrapText or Ellipsis changes.
  if (aView->WrapText || aView->Ellipsis)
    view->ViewState &= ~(VnSet)CoreViewStateDirectArrange;
  else
    view->ViewState |= CoreViewStateDirectArrange;
}

/* The Bounds set from the text by the view itself (Arranging marks it, so
   that the change does not discard the layout it comes from). */
void TextFitBounds(ViewsText* aView) {
  CoreView* view = TextViewOf(aView);
  // Arranging is set only around the Bounds setter call; OnSetBounds reads it to keep the layout.
  view->ViewState |= CoreViewStateArranging;
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aView), ViewsText_GetContentArea(aView));
  view->ViewState &= ~(VnSet)CoreViewStateArranging;
}

bool TextFontUsable(const ResourcesFont* aFont) {
  // A font whose ascent and descent are both 0 counts as unusable, as does a font object that
  // failed to load.
  return aFont && (aFont->Ascent || aFont->Descent);
}

/* Row metrics (0 without a font). */
int32_t TextRowHeight(const ViewsText* aView) {
  // A positive RowDistance replaces the font's row height.
  if (aView->RowDistance > 0) return aView->RowDistance;
  const ResourcesFont* font = aView->Font;
  if (!font) return 0;
  // The font's row height is its ascent, descent and leading: 19 + 5 + 0 = 24 for the medium font.
  return (int32_t)((uint32_t)font->Ascent + (uint32_t)font->Descent + (uint32_t)font->Leading);
}
// The space the last row of a block does not need: Leading normally, or RowDistance less ascent
// and descent, so RowDistance 30 with the medium font's 19 and 5 gives 6.
int32_t TextRowGap(const ViewsText* aView) {
  const ResourcesFont* font = aView->Font;
  if (aView->RowDistance > 0) {
    if (!font) return aView->RowDistance;
    return (int32_t)((uint32_t)aView->RowDistance - (uint32_t)font->Ascent - (uint32_t)font->Descent);
  }
  return font ? font->Leading : 0;
}
int32_t TextRowsHeight(const ViewsText* aView, int32_t aRows) {
  // n rows take n row heights less one gap: 3 rows of 24 with gap 0 give 72, and RowDistance 30
  // with gap 6 gives 84.
  return (int32_t)((uint32_t)aRows * (uint32_t)TextRowHeight(aView) - (uint32_t)TextRowGap(aView));
}

// A flow string's first character holds its row count; a null string has 0 rows.
int32_t TextRowCount(VnString aFlow) { return aFlow ? (int32_t)aFlow[0] : 0; }

/* The engine's bidi context behind the handle (null for none). */
VnBidiContext* TextBidi(const ViewsText* aView) {
  return reinterpret_cast<VnBidiContext*>(aView->Bidi);
}

/* The right-to-left paragraph of a text laid out with bidi context. */
bool TextIsRightToLeft(const ViewsText* aView) {
  // Without a bidi context the text is taken as left to right.
  return aView->Bidi && VnBidiIsRTL(TextBidi(aView));
}

/* Alignment with the alignment by text direction resolved: right for a
   right-to-left paragraph, left otherwise. */
VnSet TextAlignment(const ViewsText* aView) {
  VnSet align = aView->Alignment;
  // Without the auto bit the alignment is used as set; with it, the auto bit and the opposite
  // horizontal edge are cleared.
  if (!(align & ViewsTextAlignHorzAuto)) return align;
  if (TextIsRightToLeft(aView))
    return (align & ~(VnSet)(ViewsTextAlignHorzAuto | ViewsTextAlignHorzLeft)) |
           ViewsTextAlignHorzRight;
  return (align & ~(VnSet)(ViewsTextAlignHorzAuto | ViewsTextAlignHorzRight)) |
         ViewsTextAlignHorzLeft;
}

/* The rows of a flow string, one after the other. */
struct TextRows {
  VnString Flow;
  int32_t Length;   /* characters of the flow string            */
  int32_t Next;     /* index of the next row's header           */
  int32_t Left;     /* rows still to come                       */
  int32_t First;    /* the current row: its first character ... */
  int32_t Count;    /* ... and its number of characters         */

  // Next starts at 1, just after the row count.
  explicit TextRows(VnString aFlow)
      : Flow(aFlow), Length(VnGetStringLength(aFlow)), Next(1), Left(TextRowCount(aFlow)),
        First(0), Count(0) {}

  /* Moves to the next row; false after the last one or at a row that runs
     past the string. */
  bool Step() {
    if (Left <= 0 || Next >= Length) return false;
    // Each row header holds its character count plus 1. A header of 6 gives 5 characters right
    // after it, with the next header 6 places on; a header of 0, or a row that runs past the
    // string, stops the walk.
    const int32_t count = (int32_t)Flow[Next] - 1;
    if (count < 0 || count > Length - Next - 1) return false;
    First = Next + 1;
    Count = count;
    Next = First + count;
    Left--;
    return true;
  }
};

/*
 * The ellipsis. The rows that do not fit in the view's height are dropped
 * (which ones by the vertical alignment) and the first and last kept rows
 * are marked for the rows dropped beyond them; then every row is worked
 * from its ends by two cursors until it fits the view's width. A step at
 * an end puts the ellipsis onto that end's cursor (hiding the one that end
 * put before) and moves the cursor inward; hidden characters stay in the
 * row as U+FEFF.
 */
struct TextRowTrimmer {
  ResourcesFont* Font;
  VnString Flow;
  int32_t First;     /* the row's first character and its length */
  int32_t Count;
  int32_t Width;     /* the view's width                         */
  int32_t Start;     /* the cursors                              */
  int32_t End;
  int32_t StartMark; /* where each end put its ellipsis, or -1   */
  int32_t EndMark;

  // Measures the whole row from First, with the current ellipses and hidden characters in place.
  bool TooWide() const {
    return ResourcesFont_GetTextAdvance(Font, Flow, First, Count) > Width;
  }
  bool Open() const { return Start < End; }
  /* A step at the start or the end; true when the row is then too wide. */
  bool StepStart() {
    // The mark is kept so that the next step at this end can hide it, and the cursor moves after
    // the write, so Start ends up one past the ellipsis.
    if (StartMark >= 0) Flow[StartMark] = kTextHidden;
    Flow[Start] = kTextEllipsis;
    StartMark = Start++;
    return TooWide();
  }
  bool StepEnd() {
    if (EndMark >= 0) Flow[EndMark] = kTextHidden;
    Flow[End] = kTextEllipsis;
    // The mirror of StepStart: End ends up one before the ellipsis it wrote.
    EndMark = End--;
    return TooWide();
  }
};

void TextTrimRow(TextRowTrimmer& aRow, VnSet aAlign, bool aWrap, bool aRightToLeft,
                 bool aStartEllipsis, bool aEndEllipsis) {
  VnString flow = aRow.Flow;
  // Measured once, before any change, only to decide which ends are trimmed for the width.
  const bool tooWide = aRow.TooWide();

  /* The ends trimmed for the width. */
  bool trimStart = false, trimEnd = false;
  // Wrapped text is never trimmed for width, only at rows marked for dropped rows. Right alignment
  // trims the start, centre without a left or right edge trims both ends, and anything else trims
  // the end.
  if (!aWrap && tooWide) {
    if (aAlign & ViewsTextAlignHorzRight)
      trimStart = true;
    else if ((aAlign & ViewsTextAlignHorzCenter) && !(aAlign & kTextHorzEdges))
      trimStart = trimEnd = true;
    else
      trimEnd = true;
  }

  /* The cursors: inside a leading or trailing line feed, and at a trimmed
     end past the slots there, so that the first ellipsis replaces a
     character. */
  aRow.Start = aRow.First;
  aRow.End = aRow.First + aRow.Count - 1;
  aRow.StartMark = aRow.EndMark = -1;
  // A line feed at either end stays outside the cursors, so no ellipsis ever replaces it.
  if (aRow.Count > 0 && flow[aRow.Start] == kTextLineFeed) aRow.Start++;
  if (aRow.End >= aRow.Start && flow[aRow.End] == kTextLineFeed) aRow.End--;
  if (trimStart)
    while (aRow.Start < aRow.End && flow[aRow.Start] == kTextHidden) aRow.Start++;
  if (trimEnd)
    while (aRow.End > aRow.Start && flow[aRow.End] == kTextHidden) aRow.End--;

  // The first step runs even when the row fits; later steps run only while the row is still too
  // wide and the cursors have not met.
  if (aStartEllipsis != aEndEllipsis) {
    /* The ellipsis of the dropped rows is always shown, at its end only. */
    if (!aRow.Open()) return;
    if (aStartEllipsis) {
      bool wide = aRow.StepStart();
      while (wide && aRow.Open()) wide = aRow.StepStart();
    } else {
      bool wide = aRow.StepEnd();
      while (wide && aRow.Open()) wide = aRow.StepEnd();
    }
    return;
  }

  if (aStartEllipsis) {
    /* Rows dropped on both sides of the one row kept. */
    if (!aRow.Open()) return;
    // Each end gets one ellipsis. If the row was still too wide after the start step, further
    // steps go at the start while it stays too wide after the end step; otherwise, if it was too
    // wide after the end step, they go at the end.
    const bool wideAfterStart = aRow.StepStart();
    const bool wideAfterEnd = aRow.StepEnd();
    if (wideAfterStart) {
      bool wide = wideAfterEnd;
      while (wide && aRow.Open()) wide = aRow.StepStart();
    } else if (wideAfterEnd) {
      bool wide = true;
      while (wide && aRow.Open()) wide = aRow.StepEnd();
    }
    return;
  }

  if (trimStart && trimEnd) {
    /* Both ends in turn: from the end for left-to-right text, from the
       start for right-to-left text; an end step after a start step even
       when the cursors have met. */
    bool wide = true;
    bool atEnd = !aRightToLeft;
    bool afterStart = false;
    // The turn flips after every step, so a left-to-right row goes end, start, end, start until it
    // fits or a turn finds no room.
    while (wide) {
      if (atEnd) {
        if (!aRow.Open() && !afterStart) break;
        wide = aRow.StepEnd();
        afterStart = false;
      } else {
        if (!aRow.Open()) break;
        wide = aRow.StepStart();
        afterStart = true;
      }
      atEnd = !atEnd;
    }
  } else if (trimStart) {
    bool wide = true;
    while (wide && aRow.Open()) wide = aRow.StepStart();
  } else if (trimEnd) {
    bool wide = true;
    while (wide && aRow.Open()) wide = aRow.StepEnd();
  }
}

/* Drops the rows that do not fit in aHeight and shortens the rest to
   aWidth: FlowString becomes the shortened copy (null when no memory is
   left for it). */
void TextShorten(ViewsText* aView, int32_t aWidth, int32_t aHeight) {
  const VnSet align = TextAlignment(aView);
  const bool rightToLeft = TextIsRightToLeft(aView);
  VnString source = aView->FlowString;

  /* The rows kept: h rows from row `first`. */
  const int32_t rows = TextRowCount(source);
  const int32_t rowHeight = TextRowHeight(aView);
  // The rows that fit, with one gap added because the last row does not need one: height 50 with
  // rows of 24 and gap 0 gives 2. At least one row is kept, even when none fits.
  const int32_t visible =
      VnDivInt32((int32_t)((uint32_t)aHeight + (uint32_t)TextRowGap(aView)), rowHeight);
  int32_t kept = visible < 1 ? 1 : visible;
  int32_t first = 0;
  // Which rows go: centred, without top or bottom, drops evenly with the odd one below; bottom
  // alignment drops from the top; anything else drops from the bottom. Five rows with 2 kept and
  // centred give first = 1, dropping 1 above and 2 below.
  if (kept >= rows) {
    kept = rows;
  } else if ((align & kTextVertCenters) && !(align & kTextVertEdges)) {
    first = VnDivInt32(rows - kept, 2);
  } else if (align & ViewsTextAlignVertBottom) {
    first = rows - kept;
  }
  const bool droppedAbove = first > 0;
  const bool droppedBelow = first + kept < rows;

  /* The copy: the kept rows, a marked row with a slot at each end (inside
     a line feed that begins or ends it). */
  int32_t length = 1;
  {
    // The first pass only counts: 1 for the row count, then for each kept row a header and its
    // characters, plus 2 for the slots of a marked row.
    TextRows row(source);
    for (int32_t i = 0; i < first + kept && row.Step(); i++) {
      if (i < first) continue;
      const bool marked = (i == first && droppedAbove) || (i == first + kept - 1 && droppedBelow);
      length += 1 + row.Count + (marked ? 2 : 0);
    }
  }
  VnString copy = AllocString(length);
  // Without memory for the copy FlowString is cleared, so the view draws nothing until the next
  // layout.
  if (!copy) {
    aView->FlowString = nullptr;
    return;
  }
  int32_t at = 0;
  // The copy holds the kept row count, not the source's.
  copy[at++] = (VnChar)kept;
  {
    TextRows row(source);
    for (int32_t i = 0; i < first + kept && row.Step(); i++) {
      if (i < first) continue;
      const bool marked = (i == first && droppedAbove) || (i == first + kept - 1 && droppedBelow);
      const VnChar* chars = source + row.First;
      int32_t count = row.Count;
      // The new header is the row's new length plus 1, as TextRows expects.
      copy[at++] = (VnChar)(count + (marked ? 2 : 0) + 1);
      if (!marked) {
        for (int32_t k = 0; k < count; k++) copy[at++] = chars[k];
        continue;
      }
      // When a row both begins and ends with a line feed, only the leading one is set apart, so
      // the trailing feed lands before the end slot.
      const bool leadingFeed = count > 0 && chars[0] == kTextLineFeed;
      const bool trailingFeed = !leadingFeed && count > 0 && chars[count - 1] == kTextLineFeed;
      int32_t k = 0;
      if (leadingFeed) copy[at++] = chars[k++];
      if (trailingFeed) count--;
      copy[at++] = kTextHidden;
      while (k < count) copy[at++] = chars[k++];
      copy[at++] = kTextHidden;
      if (trailingFeed) copy[at++] = kTextLineFeed;
    }
  }
  copy[at] = 0;
  // The trimming below writes into this copy in place.
  aView->FlowString = copy;

  /* Every row worked to the width. */
  TextRows row(copy);
  for (int32_t i = 0; row.Step(); i++) {
    const bool firstRow = i == 0;
    // lastRow is checked against kept, the copy's row count.
    const bool lastRow = i == kept - 1;
    const bool aboveEllipsis = firstRow && droppedAbove;
    const bool belowEllipsis = lastRow && droppedBelow;
    TextRowTrimmer trimmer{aView->Font, copy, row.First, row.Count, aWidth, 0, 0, -1, -1};
    // For right-to-left text the marks are passed swapped: the row with rows dropped below gets
    // the start flag, and the row with rows dropped above gets the end flag.
    if (rightToLeft)
      TextTrimRow(trimmer, align, aView->WrapText, true, belowEllipsis, aboveEllipsis);
    else
      TextTrimRow(trimmer, align, aView->WrapText, false, aboveEllipsis, belowEllipsis);
  }
}

/* Whether a row holds a space that justification can widen. */
bool TextHasSpace(VnString aFlow, int32_t aFirst, int32_t aCount) {
  // Plain and no-break spaces both count.
  for (int32_t k = 0; k < aCount; k++) {
    const VnChar c = aFlow[aFirst + k];
    if (c == kTextSpace || c == kTextNoBreakSpace) return true;
  }
  return false;
}

}  // namespace

void ViewsText__Init(ViewsText* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Alignment = ViewsTextAlignHorzCenter | ViewsTextAlignVertCenter;
  _this->Color = VnNewColor(255, 255, 255, 255);
  _this->Opacity = 255;
}

void ViewsText__ReInit(ViewsText* _this) { VnReInitSuper(_this); }

void ViewsText__Done(ViewsText* _this) {
  VnDoneObjectClass(_this);
  // The bidi context is freed before the base teardown, and Bidi is zeroed.
  VnFreeBidi(TextBidi(_this));
  _this->Bidi = 0;
  VnDoneSuper(_this);
}

void ViewsText_OnSetString(ViewsText* _this, VnString aValue) {
  if (!VnCompString(_this->String, aValue)) return;
  _this->String = aValue ? VnShareString(aValue) : nullptr;
  TextDiscardLayout(_this);
}

void ViewsText_OnSetFont(ViewsText* _this, ResourcesFont* aValue) {
  if (_this->Font == aValue) return;
  _this->Font = aValue;
  TextDiscardLayout(_this);
}

void ViewsText_OnSetColor(ViewsText* _this, VnColor aValue) {
  if (!VnCompColor(_this->Color, aValue)) return;
  _this->Color = aValue;
  TextInvalidate(_this);
}

void ViewsText_OnSetOpacity(ViewsText* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (aValue > 255) aValue = 255;
  if (_this->Opacity == aValue) return;
  _this->Opacity = aValue;
  TextInvalidate(_this);
}

int32_t ViewsText_OnGetOpacity(ViewsText* _this) { return _this->Opacity; }

void ViewsText_OnSetVisible(ViewsText* _this, VnBool aValue) {
  if (aValue)
    CoreView__ChangeViewState(TextViewOf(_this), CoreViewStateVisible, 0);
  else
    CoreView__ChangeViewState(TextViewOf(_this), 0, CoreViewStateVisible);
}

// Alignment alone needs only a redraw, but with Ellipsis the kept rows and trimmed ends depend on
// it, so the layout is built again.
void ViewsText_OnSetAlignment(ViewsText* _this, VnSet aValue) {
  if (_this->Alignment == aValue) return;
  _this->Alignment = aValue;
  TextInvalidate(_this);
  if (_this->Ellipsis) TextDiscardLayout(_this);
  // An update is posted only once a layout exists.
  if (_this->Parsed) TextPostUpdate(_this);
}

void ViewsText_OnSetWrapText(ViewsText* _this, VnBool aValue) {
  if (_this->WrapText == aValue) return;
  _this->WrapText = aValue;
  // Only an existing layout is thrown away; an unparsed view is parsed with the new setting
  // anyway.
  if (_this->Parsed) TextDiscardLayout(_this);
  TextUpdateDirectArrange(_this);
}

void ViewsText_OnSetEllipsis(ViewsText* _this, VnBool aValue) {
  if (_this->Ellipsis == aValue) return;
  _this->Ellipsis = aValue;
  TextUpdateDirectArrange(_this);
  TextDiscardLayout(_this);
}

void ViewsText_OnSetAutoSize(ViewsText* _this, VnBool aValue) {
  if (_this->AutoSize == aValue) return;
  _this->AutoSize = aValue;
  // Turning AutoSize off keeps the current Bounds.
  if (!aValue) return;
  // Reparse shortens only without AutoSize, so an ellipsis layout made for the old Bounds must be
  // built again.
  if (_this->Ellipsis) TextDiscardLayout(_this);
  // Fitted at once when a layout exists; otherwise the reparse fits the Bounds once it has parsed.
  if (_this->Parsed) TextFitBounds(_this);
}

void ViewsText_OnSetRowDistance(ViewsText* _this, int32_t aValue) {
  if (aValue < 0) aValue = 0;
  if (_this->RowDistance == aValue) return;
  _this->RowDistance = aValue;
  TextInvalidate(_this);
  if (_this->Ellipsis) TextDiscardLayout(_this);
  if (_this->AutoSize) {
    // Without a layout, the Bounds wait for the reparse, which fits them; no update is posted.
    if (!_this->Parsed) return;
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), ViewsText_GetContentArea(_this));
  }
  if (_this->Parsed) TextPostUpdate(_this);
}

void ViewsText_OnSetEnableBidiText(ViewsText* _this, VnBool aValue) {
  if (_this->EnableBidiText == aValue) return;
  _this->EnableBidiText = aValue;
  TextDiscardLayout(_this);
}

void ViewsText_OnSetBounds(CoreRectView* aThis, VnRect aValue) {
  ViewsText* _this = VnDown<ViewsText>(aThis);
  if (!VnCompRect(aThis->Bounds, aValue)) return;
  // A fit by the view itself, marked by Arranging, must not throw away the layout it came from.
  const bool arranging = (TextViewOf(_this)->ViewState & CoreViewStateArranging) != 0;
  const bool newWidth = VnGetRectW(aValue) != VnGetRectW(aThis->Bounds);
  const bool newSize = newWidth || VnGetRectH(aValue) != VnGetRectH(aThis->Bounds);
  bool checkSize = true;
  // A new width wraps wrapped text again. An unparsed view skips the ellipsis check as well,
  // because its parse is pending anyway.
  if (newWidth && _this->WrapText) {
    if (!_this->Parsed)
      checkSize = false;
    else if (!arranging)
      TextDiscardLayout(_this);
  }
  // With Ellipsis, any new size changes which rows and characters fit.
  if (checkSize && _this->Ellipsis && _this->Parsed && newSize && !arranging)
    TextDiscardLayout(_this);
  // The base setter runs after the layout decisions, and an update is posted in every case.
  VnSuperSlots<ViewsText>().OnSetBounds(aThis, aValue);
  TextPostUpdate(_this);
}

void ViewsText_preReparseSlot(ViewsText* _this, XObject* aSender) {
  (void)aSender;
  // Posts again, putting the layout one more signal step later.
  VnPostSignal(VN_SLOT(_this, ViewsText_reparseSlot), VnObj(_this));
}

void ViewsText_reparseSlot(ViewsText* _this, XObject* aSender) {
  (void)aSender;
  // A layout already made by a direct call from GetContentArea or Draw is not made again.
  if (_this->Parsed) return;
  const VnRect bounds = TextBoundsOf(_this);
  const int32_t width = VnGetRectW(bounds);
  const int32_t height = VnGetRectH(bounds);
  // Wrapping uses the view's width, with a negative width becoming 1; without wrapping, -1 is
  // passed.
  const int32_t wrapWidth = _this->WrapText ? (width < 0 ? 1 : width) : -1;

  VnFreeBidi(TextBidi(_this));
  _this->Bidi = 0;
  // Parsed is set before parsing, so that GetContentArea, called again through TextFitBounds, does
  // not start another parse.
  _this->Parsed = 1;

  ResourcesFont* font = _this->Font;
  if (!VnIsStringEmpty(_this->String) && TextFontUsable(font)) {
    const int32_t length = VnGetStringLength(_this->String);
    // A bidi context for the whole length is made only when asked for, and is freed below when the
    // text turns out not to need one.
    if (_this->EnableBidiText) _this->Bidi = reinterpret_cast<VnHandle>(VnCreateBidi(length));
    // The string's length is passed as the row limit.
    VnString flow = ResourcesFont_ParseFlowString(font, _this->String, 0, wrapWidth, length,
                                                  _this->Bidi);
    _this->FlowString = flow ? VnShareString(flow) : nullptr;
    VnBidiContext* bidi = TextBidi(_this);
    if (bidi && !VnBidiIsNeeded(bidi)) {
      VnFreeBidi(bidi);
      _this->Bidi = 0;
    }
  } else {
    _this->FlowString = nullptr;
  }

  _this->TextSize = VnPoint{0, 0};
  // Shortening applies only with Ellipsis and fixed Bounds. TextSize is then measured from the
  // shortened copy; otherwise it stays 0, 0 for GetContentArea to measure.
  if (_this->Ellipsis && !_this->AutoSize && !VnIsStringEmpty(_this->FlowString) &&
      TextFontUsable(font)) {
    TextShorten(_this, width, height);
    if (_this->FlowString) {
      VnShareString(_this->FlowString);
      _this->TextSize = VnPoint{ResourcesFont_GetFlowTextAdvance(font, _this->FlowString),
                                TextRowsHeight(_this, TextRowCount(_this->FlowString))};
    }
  }

  // AutoSize fits the Bounds to the full layout.
  if (_this->AutoSize && !VnIsStringEmpty(_this->FlowString)) TextFitBounds(_this);

  TextInvalidate(_this);
  TextPostUpdate(_this);
}

void ViewsText_preOnUpdateSlot(ViewsText* _this, XObject* aSender) {
  (void)_this;
  (void)aSender;
}

VnRect ViewsText_GetContentArea(ViewsText* _this) {
  const VnRect none = VnRect{0, 0, 0, 0};
  // No string or no font gives an empty area without parsing.
  if (VnIsStringEmpty(_this->String) || !_this->Font) return none;
  // Parses on the spot when needed, so callers get an up-to-date area even before the posted
  // reparse runs.
  if (!_this->Parsed) VnSignal(VN_SLOT(_this, ViewsText_reparseSlot), VnObj(_this));
  if (VnIsStringEmpty(_this->FlowString)) return none;

  // The width is measured only when the reparse left TextSize at 0, 0; the height is worked out on
  // every call, so a new RowDistance shows at once.
  if (_this->TextSize.X == 0 && _this->TextSize.Y == 0)
    _this->TextSize.X = ResourcesFont_GetFlowTextAdvance(_this->Font, _this->FlowString);
  _this->TextSize.Y = TextRowsHeight(_this, TextRowCount(_this->FlowString));

  const VnRect bounds = TextBoundsOf(_this);
  const int32_t areaWidth = VnGetRectW(bounds);
  const int32_t areaHeight = VnGetRectH(bounds);
  int32_t width = _this->TextSize.X;
  const int32_t height = _this->TextSize.Y;
  VnSet align = TextAlignment(_this);

  // Justified text fills the area's width, so its content is at least as wide as the view.
  if (align & ViewsTextAlignHorzJustified) {
    const int32_t justified = areaWidth < 0 ? 0 : areaWidth;
    if (width < justified) width = justified;
  }
  // With both a centre bit and an edge bit set vertically, a block taller than the area keeps the
  // edge, while one that fits is centred.
  if ((align & kTextVertCenters) && (align & kTextVertEdges)) {
    if (height > areaHeight)
      align &= ~kTextVertCenters;
    else
      align &= ~kTextVertEdges;
  }
  // Horizontally, centre with an edge stays centred unless the text is wider than the area, which
  // then keeps the edge.
  if ((align & ViewsTextAlignHorzCenter) && (align & kTextHorzEdges) && width > areaWidth)
    align &= ~(VnSet)ViewsTextAlignHorzCenter;
  else if (align & ViewsTextAlignHorzCenter)
    align &= ~kTextHorzEdges;

  int32_t x = 0, y = 0;
  // Equal sizes lie at 0; an area of 100 with text 31 wide centred gives 50 - 15 = 35.
  if (width != areaWidth) {
    if (align & ViewsTextAlignHorzRight)
      x = areaWidth - width;
    else if (align & ViewsTextAlignHorzCenter)
      x = VnDivInt32(areaWidth, 2) - VnDivInt32(width, 2);
  }
  if (height != areaHeight) {
    if (align & ViewsTextAlignVertBottom)
      y = areaHeight - height;
    else if (align & ViewsTextAlignVertGlyphCenter)
      y = VnDivInt32(areaHeight, 2) - VnDivInt32(height, 2) +
          VnDivInt32(_this->Font->Descent - _this->Font->Ascent, 2);
    else if (align & ViewsTextAlignVertCenter)
      y = VnDivInt32(areaHeight, 2) - VnDivInt32(height, 2);
  }
  return VnMoveRectPos(VnRect{x, y, x + width, y + height}, VnPoint{bounds.X1, bounds.Y1});
}

void ViewsText_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                    int32_t aOpacity, VnBool aBlend) {
  (void)aBlend;  /* text is always blended */
  ViewsText* _this = VnDown<ViewsText>(aThis);
  ResourcesFont* font = _this->Font;
  if (VnIsStringEmpty(_this->FlowString) || !font) return;

  const VnRect area = VnMoveRectPos(TextBoundsOf(_this), aOffset);
  const VnRect content = VnMoveRectPos(ViewsText_GetContentArea(_this), aOffset);
  // The area's top-left relative to the content, less Ascent; rows move down by having their top
  // subtracted from its Y.
  const VnPoint origin = VnPoint{area.X1 - content.X1, area.Y1 - content.Y1 - font->Ascent};

  VnColor color = _this->Color;
  // The same opacity fold as WithOpacity with the view's own Opacity.
  const int32_t k = ((_this->Opacity * (aOpacity + 1)) >> 8) + 1;
  if (k <= 255) color.Alpha = (uint8_t)((color.Alpha * k) >> 8);

  VnSet align = _this->Alignment;
  if (align & ViewsTextAlignHorzAuto) {
    // The automatic alignment needs the bidi context, so a pending parse runs first.
    if (!_this->Parsed) VnSignal(VN_SLOT(_this, ViewsText_reparseSlot), VnObj(_this));
    align = TextAlignment(_this);
  }
  VnString flow = _this->FlowString;
  // Checked again, because that parse may have left no flow string.
  if (VnIsStringEmpty(flow)) return;

  const int32_t rows = TextRowCount(flow);
  // A single row that is not justified is drawn in one call, with no alignment per row.
  if (rows == 1 && !(align & ViewsTextAlignHorzJustified)) {
    TextRows row(flow);
    if (!row.Step()) return;
    GraphicsCanvas_DrawText(aCanvas, aClip, font, flow, row.First, row.Count, area, origin, 0, 0,
                            color, color, color, color, 1);
    return;
  }

  const int32_t rowHeight = TextRowHeight(_this);
  const int32_t contentWidth = VnGetRectW(content);
  TextRows row(flow);
  for (int32_t i = 0, top = 0; row.Step(); i++, top += rowHeight) {
    // Rows above the clip are skipped, and the loop stops at the first row below it; the positions
    // count from the content's top.
    if (top + rowHeight < aClip.Y1 - content.Y1) continue;
    if (top >= aClip.Y2 - content.Y1) break;
    VnPoint at = VnPoint{origin.X, origin.Y - top};
    // The last row, and any row that begins or ends with a line feed, is never justified.
    bool justified = (align & ViewsTextAlignHorzJustified) && i != rows - 1 && row.Count > 0 &&
                     flow[row.First] != kTextLineFeed &&
                     flow[row.First + row.Count - 1] != kTextLineFeed;
    // With centre or right alignment, a row without a space cannot be widened, so it falls back to
    // that alignment.
    if (justified && (align & (ViewsTextAlignHorzCenter | ViewsTextAlignHorzRight)))
      justified = TextHasSpace(flow, row.First, row.Count);
    if (!justified) {
      // Right and centre move the row by its advance less the content width, both halved for
      // centre: a row of 60 in content of 100, centred, gives 30 - 50 = -20.
      if (align & ViewsTextAlignHorzRight)
        at.X += ResourcesFont_GetTextAdvance(font, flow, row.First, row.Count) - contentWidth;
      else if (align & ViewsTextAlignHorzCenter)
        at.X += VnDivInt32(ResourcesFont_GetTextAdvance(font, flow, row.First, row.Count), 2) -
                VnDivInt32(contentWidth, 2);
    }
    // A justified row passes the content width as the width to fill, and every other row passes 0.
    GraphicsCanvas_DrawText(aCanvas, aClip, font, flow, row.First, row.Count, area, at,
                            justified ? contentWidth : 0, 0, color, color, color, color, 1);
  }
}

VN_DEFINE_CLASS(ViewsText, "Views::Text", VN_EMBEDDED(), VN_OBJECTS(Font), VN_SLOTS(), VN_REFS(),
                VN_STRINGS(FlowString, String));

/* (end of text view) */
