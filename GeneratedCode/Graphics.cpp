/*
 * Unit Graphics of the class library: canvas, warp matrix and path.
 */
#include "Graphics.h"

#include "GraphicsStrings.h"
#include "vngfx.h"

/*------------------------------------------------------------------------------
 * Canvas
 *----------------------------------------------------------------------------*/

/* The canvas forgets its bitmap: empty, one frame of 0 x 0. */
static void ForgetBitmap(GraphicsCanvas* _this) {
  // Resets every bitmap field to the empty state: Handle 0, size (0, 0), one frame, no delay. The
  // engine bitmap is not freed, only forgotten. A later Update then makes nothing until FrameSize
  // is set again.
  ResourcesBitmap* bitmap = VnBase<ResourcesBitmap>(_this);
  _this->Attached = 0;
  bitmap->FrameSize = VnNewPoint(0, 0);
  bitmap->FrameDelay = 0;
  bitmap->NoOfFrames = 1;
  bitmap->Handle = 0;
  bitmap->Animated = 0;
}

// aArg is ignored, and the superclass is always initialised with 0 in its place.
void GraphicsCanvas__Init(GraphicsCanvas* _this, XObject* aLink, uintptr_t aArg) {
  (void)aArg;
  VnInitSuper(_this, aLink, 0);
  VnInitObjectClass(_this);
  VnBase<ResourcesBitmap>(_this)->Mutable = 1;
}

void GraphicsCanvas__ReInit(GraphicsCanvas* _this) { VnReInitSuper(_this); }

void GraphicsCanvas__Done(GraphicsCanvas* _this) {
  VnDoneObjectClass(_this);
  // An attached bitmap is only forgotten here, with its fields reset before the superclass is
  // finished.
  if (_this->Attached) ForgetBitmap(_this);
  VnDoneSuper(_this);
}

GraphicsCanvas* GraphicsCanvas__AttachBitmap(GraphicsCanvas* _this, VnHandle aBitmap) {
  ResourcesBitmap* bitmap = VnBase<ResourcesBitmap>(_this);
  // Any Handle makes this throw, whether owned or attached. A canvas that has already drawn, and
  // so made its own bitmap, must first have its size changed (which frees that bitmap) before it
  // can be attached.
  if (bitmap->Handle) VnThrow(VnLoadString(&GraphicsCanvasAlreadyInitialized));
  VnBitmap* engineBitmap = reinterpret_cast<VnBitmap*>(aBitmap);
  // A null handle returns before Attached is set, so the canvas is left exactly as it was.
  if (!engineBitmap) return _this;
  _this->Attached = 1;
  bitmap->Handle = aBitmap;
  bitmap->FrameSize = engineBitmap->FrameSize;
  bitmap->FrameDelay = engineBitmap->FrameDelay;
  // The engine's virtual frame count becomes NoOfFrames. Animated needs both a positive delay and
  // more than one frame, so a delay of 40 with 1 frame gives 0.
  bitmap->NoOfFrames = engineBitmap->NoOfVirtFrames;
  bitmap->Animated = bitmap->FrameDelay > 0 && bitmap->NoOfFrames > 1;
  return _this;
}

GraphicsCanvas* GraphicsCanvas__DetachBitmap(GraphicsCanvas* _this) {
  if (!_this->Attached) VnThrow(VnLoadString(&GraphicsCanvasNoBitmapAttached));
  ForgetBitmap(_this);
  return _this;
}

void GraphicsCanvas_OnSetFrameSize(ResourcesBitmap* aThis, VnPoint aValue) {
  GraphicsCanvas* _this = VnDown<GraphicsCanvas>(aThis);
  // A size such as (100, 0) or (-5, 20) is folded to (0, 0), so every unusable size compares equal
  // to the empty size.
  if (aValue.X <= 0 || aValue.Y <= 0) aValue = VnNewPoint(0, 0);
  // An unchanged size returns here, before the attached check, so setting an attached canvas to
  // its own size does not throw.
  if (!VnCompPoint(aValue, aThis->FrameSize)) return;
  if (_this->Attached) VnThrow(VnLoadString(&GraphicsCanvasCanNotResizeAttached));
  aThis->FrameSize = aValue;
  aThis->Animated = aValue.X != 0 && aValue.Y != 0 && aThis->FrameDelay > 0 &&
                    aThis->NoOfFrames > 1;
  // Only an owned bitmap of the old size is freed. The new one is made lazily by Update on the
  // next drawing, reached through DestinationOf.
  if (VnBitmap* owned = ResourcesBitmapHandle(aThis)) {
    VnFreeBitmap(owned);
    aThis->Handle = 0;
  }
}

void GraphicsCanvas_Update(ResourcesBitmap* aThis) {
  GraphicsCanvas* _this = VnDown<GraphicsCanvas>(aThis);
  // An existing handle skips both creation and clearing, so only a freshly made bitmap is wiped;
  // the last step then just empties InvalidArea.
  if (!aThis->Handle) {
    if (aThis->FrameSize.X > 0 && aThis->FrameSize.Y > 0) {
      VnBitmap* created = VnCreateBitmap(VnSurfaceFormatNative, aThis->FrameSize,
                                         aThis->FrameDelay, aThis->NoOfFrames);
      if (created) {
        aThis->Handle = reinterpret_cast<VnHandle>(created);
      } else {
        aThis->FrameSize = VnNewPoint(0, 0);
        aThis->FrameDelay = 0;
        aThis->NoOfFrames = 1;
      }
    }
    // InvalidArea covers the whole frame, e.g. (0, 0, 320, 240) for a 320 x 240 bitmap, and serves
    // as both clip and fill rectangle for the clearing below.
    _this->InvalidArea = VnNewRect(0, 0, aThis->FrameSize.X, aThis->FrameSize.Y);
    if (aThis->Handle) {
      // FillRectangle draws into DstFrameNr, so the loop steers it through each frame from last to
      // first and restores the caller's frame afterwards. Handle is already set, so DestinationOf
      // inside FillRectangle does not re-enter Update.
      const int32_t dstFrameNr = _this->DstFrameNr;
      // Fully transparent black, with blending off, replaces the pixels instead of mixing with
      // them.
      const VnColor clear = VnNewColor(0, 0, 0, 0);
      for (int32_t frame = aThis->NoOfFrames - 1; frame >= 0; frame--) {
        _this->DstFrameNr = frame;
        GraphicsCanvas_FillRectangle(_this, _this->InvalidArea, _this->InvalidArea, clear, clear,
                                     clear, clear, 0);
      }
      _this->DstFrameNr = dstFrameNr;
    }
  }
  // This keeps InvalidArea empty outside Update, as the field's rule requires.
  if (!VnIsRectEmpty(_this->InvalidArea)) _this->InvalidArea = VnNewRect(0, 0, 0, 0);
}

VN_DEFINE_CLASS(GraphicsCanvas, "Graphics::Canvas", VN_EMBEDDED(), VN_OBJECTS(DrawingRoot),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/* The destination of a drawing method: the canvas's bitmap, made first when
   there is none; null when there is still none. */
static VnBitmap* DestinationOf(GraphicsCanvas* _this) {
  // The first drawing into an empty canvas makes its owned bitmap here. With a zero FrameSize none
  // is made, and the caller draws nothing.
  ResourcesBitmap* bitmap = VnBase<ResourcesBitmap>(_this);
  if (!bitmap->Handle) ResourcesBitmap__Update(bitmap);
  return ResourcesBitmapHandle(bitmap);
}

/* The engine bitmap of a source object, or null when there is nothing to
   draw from. */
static VnBitmap* SourceOf(ResourcesBitmap* aBitmap, int32_t aFrameNr) {
  // Frame numbers are checked against the source's NoOfFrames, so frame 2 of a 2-frame bitmap is
  // rejected.
  if (!aBitmap || !aBitmap->Handle || aFrameNr < 0 || aFrameNr >= aBitmap->NoOfFrames)
    return nullptr;
  return ResourcesBitmapHandle(aBitmap);
}

/* The limit of a warp's or scale's destination extent, in pixels. */
static bool ExceedsWarpLimit(float aExtentX, float aExtentY) {
  // The bound applies to the signed extent in both directions, so a mirrored width of -5000 is
  // skipped just like 5000.
  return aExtentX > 4096.0f || aExtentX < -4096.0f || aExtentY > 4096.0f ||
         aExtentY < -4096.0f;
}

void GraphicsCanvas_FillRectangle(GraphicsCanvas* _this, VnRect aClip, VnRect aDstRect,
                                  VnColor aColorTL, VnColor aColorTR, VnColor aColorBR,
                                  VnColor aColorBL, VnBool aBlend) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst) return;
  VnFillRectangle(dst, _this->DstFrameNr, aClip, aDstRect, aColorTL, aColorTR, aColorBR,
                  aColorBL, aBlend);
}

void GraphicsCanvas_DrawBorder(GraphicsCanvas* _this, VnRect aClip, VnRect aDstRect,
                               int32_t aEdgeWidth, VnColor aColorTL, VnColor aColorTR,
                               VnColor aColorBR, VnColor aColorBL, VnBool aBlend) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst) return;
  VnDrawBorder(dst, _this->DstFrameNr, aClip, aDstRect, aEdgeWidth, aColorTL, aColorTR, aColorBR,
               aColorBL, aBlend);
}

void GraphicsCanvas_DrawLine(GraphicsCanvas* _this, VnRect aClip, VnPoint aPoint1,
                             VnPoint aPoint2, VnColor aColor1, VnColor aColor2, VnBool aBlend) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst) return;
  VnDrawLine(dst, _this->DstFrameNr, aClip, aPoint1, aPoint2, aColor1, aColor2, aBlend);
}

void GraphicsCanvas_CopyBitmap(GraphicsCanvas* _this, VnRect aClip, ResourcesBitmap* aBitmap,
                               int32_t aFrameNr, VnRect aDstRect, VnPoint aSrcPos,
                               VnColor aColorTL, VnColor aColorTR, VnColor aColorBR,
                               VnColor aColorBL, VnBool aBlend) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst) return;
  VnBitmap* src = SourceOf(aBitmap, aFrameNr);
  if (!src) return;
  VnCopyBitmap(dst, src, _this->DstFrameNr, aFrameNr, aClip, aDstRect, aSrcPos, aColorTL,
               aColorTR, aColorBR, aColorBL, aBlend);
}

void GraphicsCanvas_TileBitmap(GraphicsCanvas* _this, VnRect aClip, ResourcesBitmap* aBitmap,
                               int32_t aFrameNr, VnRect aDstRect, VnRect aSrcRect,
                               VnPoint aSrcPos, VnColor aColorTL, VnColor aColorTR,
                               VnColor aColorBR, VnColor aColorBL, VnBool aBlend) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst) return;
  VnBitmap* src = SourceOf(aBitmap, aFrameNr);
  if (!src) return;
  VnTileBitmap(dst, src, _this->DstFrameNr, aFrameNr, aClip, aDstRect, aSrcRect, aSrcPos,
               aColorTL, aColorTR, aColorBR, aColorBL, aBlend);
}

void GraphicsCanvas_ScaleBitmap(GraphicsCanvas* _this, VnRect aClip, ResourcesBitmap* aBitmap,
                                int32_t aFrameNr, VnRect aDstRect, VnRect aSrcRect,
                                VnColor aColorTL, VnColor aColorTR, VnColor aColorBR,
                                VnColor aColorBL, VnBool aBlend, VnBool aFilter) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst) return;
  VnBitmap* src = SourceOf(aBitmap, aFrameNr);
  if (!src) return;
  // The rectangle becomes a quad with weight 1 at each corner, in the order top-left, top-right,
  // bottom-right, bottom-left that the warp expects. Scaling is thus a warp without perspective.
  const float x1 = (float)aDstRect.X1;
  const float y1 = (float)aDstRect.Y1;
  const float x2 = (float)aDstRect.X2;
  const float y2 = (float)aDstRect.Y2;
  if (ExceedsWarpLimit(x2 - x1, y2 - y1)) {
    VnTrace("%s", VnLoadString(&GraphicsScaleBitmapOmitted));
    return;
  }
  VnWarpBitmap(dst, src, _this->DstFrameNr, aFrameNr, x1, y1, 1.0f, x2, y1, 1.0f, x2, y2, 1.0f,
               x1, y2, 1.0f, aClip, aSrcRect, aColorTL, aColorTR, aColorBR, aColorBL, aBlend,
               aFilter);
}

// Min4 and Max4 give the bounding box of the warp's four corners.
static float Min4(float a, float b, float c, float d) {
  const float ab = a < b ? a : b;
  const float cd = c < d ? c : d;
  return ab < cd ? ab : cd;
}

static float Max4(float a, float b, float c, float d) {
  const float ab = a > b ? a : b;
  const float cd = c > d ? c : d;
  return ab > cd ? ab : cd;
}

void GraphicsCanvas_WarpBitmap(GraphicsCanvas* _this, VnRect aClip, float aDstX1, float aDstY1,
                               float aDstW1, float aDstX2, float aDstY2, float aDstW2,
                               float aDstX3, float aDstY3, float aDstW3, float aDstX4,
                               float aDstY4, float aDstW4, ResourcesBitmap* aBitmap,
                               int32_t aFrameNr, VnRect aSrcRect, VnColor aColorTL,
                               VnColor aColorTR, VnColor aColorBR, VnColor aColorBL,
                               VnBool aBlend, VnBool aFilter) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst) return;
  VnBitmap* src = SourceOf(aBitmap, aFrameNr);
  if (!src) return;
  // The extent is that of the bounding box: corners with X 0, 3000, 5000 and 100 give an extent of
  // 5000, and the warp is skipped.
  const float extentX =
      Max4(aDstX1, aDstX2, aDstX3, aDstX4) - Min4(aDstX1, aDstX2, aDstX3, aDstX4);
  const float extentY =
      Max4(aDstY1, aDstY2, aDstY3, aDstY4) - Min4(aDstY1, aDstY2, aDstY3, aDstY4);
  if (ExceedsWarpLimit(extentX, extentY)) {
    VnTrace("%s", VnLoadString(&GraphicsWarpBitmapOmitted));
    return;
  }
  VnWarpBitmap(dst, src, _this->DstFrameNr, aFrameNr, aDstX1, aDstY1, aDstW1, aDstX2, aDstY2,
               aDstW2, aDstX3, aDstY3, aDstW3, aDstX4, aDstY4, aDstW4, aClip, aSrcRect,
               aColorTL, aColorTR, aColorBR, aColorBL, aBlend, aFilter);
}

void GraphicsCanvas_DrawBitmapFrame(GraphicsCanvas* _this, VnRect aClip,
                                    ResourcesBitmap* aBitmap, int32_t aFrameNr,
                                    VnRect aDstRect, VnSet aEdges, VnColor aColorTL,
                                    VnColor aColorTR, VnColor aColorBR, VnColor aColorBL,
                                    VnBool aBlend) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst) return;
  VnBitmap* src = SourceOf(aBitmap, aFrameNr);
  // An empty edge set returns before the engine is called. Otherwise each bit below becomes one of
  // the five boolean edge flags.
  if (!src || aEdges == 0) return;
  // The nine-part source is always the whole source frame; no part of it can be chosen.
  const VnRect srcRect = VnNewRect(0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y);
  VnDrawBitmapFrame(dst, src, _this->DstFrameNr, aFrameNr, aClip, aDstRect, srcRect,
                    (aEdges & 0x01) != 0, (aEdges & 0x02) != 0, (aEdges & 0x04) != 0,
                    (aEdges & 0x08) != 0, (aEdges & 0x10) != 0, aColorTL, aColorTR, aColorBR,
                    aColorBL, aBlend);
}

/* The engine's cap and join codes of the canvas's style codes: caps 1
   square, 2 round, 3 pointed; joins 1 miter, 2 round (3 and others bevel). */
static uint32_t StrokeStyleOf(int32_t aStartCapStyle, int32_t aEndCapStyle,
                              int32_t aJoinPointStyle) {
  // Index 0 of each table is never read, since only codes 1 to 3 are looked up, and any other code
  // sets no bits for that part. Example: start 2, end 9 and join 1 give a round start cap, no
  // end-cap bits and a miter join.
  static const uint32_t kCaps[4] = {VN_PATH_CAP_FLAT, VN_PATH_CAP_SQUARE, VN_PATH_CAP_ROUND,
                                    VN_PATH_CAP_POINTED};
  static const uint32_t kJoins[4] = {VN_PATH_JOIN_BEVEL, VN_PATH_JOIN_MITER, VN_PATH_JOIN_ROUND,
                                     VN_PATH_JOIN_BEVEL};
  uint32_t style = 0;
  if (aStartCapStyle >= 1 && aStartCapStyle <= 3)
    style |= VN_PATH_START_CAP(kCaps[aStartCapStyle]);
  if (aEndCapStyle >= 1 && aEndCapStyle <= 3) style |= VN_PATH_END_CAP(kCaps[aEndCapStyle]);
  if (aJoinPointStyle >= 1 && aJoinPointStyle <= 3)
    style |= VN_PATH_JOIN(kJoins[aJoinPointStyle]);
  return style;
}

void GraphicsCanvas_StrokePath(GraphicsCanvas* _this, VnRect aClip, GraphicsPath* aPath,
                               VnRect aDstRect, VnBool aFlipY, VnPoint aOffset, float aWidth,
                               int32_t aStartCapStyle, int32_t aEndCapStyle,
                               int32_t aJoinPointStyle, float aMiterLimit, VnColor aColorTL,
                               VnColor aColorTR, VnColor aColorBR, VnColor aColorBL,
                               VnBool aBlend, VnBool aAntialiased) {
  VnBitmap* dst = DestinationOf(_this);
  // A path whose engine path has not been made yet (Handle 0) draws nothing.
  if (!dst || !aPath || !aPath->Handle) return;
  VnStrokePath(dst, GraphicsPathHandle(aPath), _this->DstFrameNr, aClip, aDstRect, aFlipY,
               aOffset, aWidth, StrokeStyleOf(aStartCapStyle, aEndCapStyle, aJoinPointStyle),
               aMiterLimit, aColorTL, aColorTR, aColorBR, aColorBL, aBlend, aAntialiased);
}

void GraphicsCanvas_DrawText(GraphicsCanvas* _this, VnRect aClip, ResourcesFont* aFont,
                             VnString aString, int32_t aOffset, int32_t aCount,
                             VnRect aDstRect, VnPoint aSrcPos, int32_t aMinWidth,
                             int32_t aOrientation, VnColor aColorTL, VnColor aColorTR,
                             VnColor aColorBR, VnColor aColorBL, VnBool aBlend) {
  VnBitmap* dst = DestinationOf(_this);
  if (!dst || !aFont || !aFont->Handle) return;
  // With "Hello", offset 4 draws from the 'o', and offset 5 or more returns. Offset 0 is never
  // rejected, even for an empty or null string.
  if (aOffset < 0) aOffset = 0;
  if (aOffset > 0 && aOffset >= VnGetStringLength(aString)) return;
  static const int32_t kAngles[4] = {0, 90, 180, 270};
  const int32_t angle = aOrientation >= 1 && aOrientation <= 3 ? kAngles[aOrientation] : 0;
  // A null string is passed on as null rather than offset. The orientation code is replaced by its
  // angle in degrees.
  VnDrawText(dst, reinterpret_cast<VnFont*>(aFont->Handle), aString ? aString + aOffset : nullptr,
             aCount, _this->DstFrameNr, aClip, aDstRect, aSrcPos, aMinWidth, angle, aColorTL,
             aColorTR, aColorBR, aColorBL, aBlend);
}

/*------------------------------------------------------------------------------
 * Warp matrix
 *----------------------------------------------------------------------------*/

void GraphicsWarpMatrix__Init(GraphicsWarpMatrix* _this, XObject* aLink, uintptr_t aArg) {
  // Only the diagonal is set to 1 here. IsIdentity stays set until a DeriveFromQuad call succeeds.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->M11 = 1.0f;
  _this->M22 = 1.0f;
  _this->M33 = 1.0f;
  _this->IsIdentity = 1;
}

void GraphicsWarpMatrix__ReInit(GraphicsWarpMatrix* _this) { VnReInitSuper(_this); }

void GraphicsWarpMatrix__Done(GraphicsWarpMatrix* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

GraphicsWarpMatrix* GraphicsWarpMatrix_DeriveFromQuad(GraphicsWarpMatrix* _this, float aX1,
                                                      float aY1, float aX2, float aY2,
                                                      float aX3, float aY3, float aX4,
                                                      float aY4) {
  // Differences are taken relative to corner 3. sx and sy are both zero exactly when the quad is a
  // parallelogram; then g and h are zero and the mapping is affine.
  const float dx1 = aX2 - aX3;
  const float dx2 = aX4 - aX3;
  const float dy1 = aY2 - aY3;
  const float dy2 = aY4 - aY3;
  const float sx = aX1 - aX2 + aX3 - aX4;
  const float sy = aY1 - aY2 + aY3 - aY4;
  const float den = dx1 * dy2 - dx2 * dy1;
  // den is the cross product of the edges from corner 3 to corners 2 and 4. Zero means those edges
  // are collinear, and the matrix is left unchanged.
  if (den == 0.0f) return nullptr;
  const float g = (dy2 * sx - dx2 * sy) / den;
  const float h = (dx1 * sy - dy1 * sx) / den;
  // Worked example: the unit square (0,0), (1,0), (1,1), (0,1) gives den -1 and g = h = 0. That
  // yields M11 = M22 = 1, M12 = M21 = M13 = M23 = 0 and W0 1, the identity.
  _this->M11 = aX2 - aX1 + g * aX2;
  _this->M12 = aX4 - aX1 + h * aX4;
  _this->M13 = aX1;
  _this->M21 = aY2 - aY1 + g * aY2;
  _this->M22 = aY4 - aY1 + h * aY4;
  _this->M23 = aY1;
  _this->M31 = g;
  _this->M32 = h;
  // M33 is zeroed, and W0 carries the constant part of the weight instead; CalculateZ reads W0.
  _this->M33 = 0.0f;
  _this->W0 = 1.0f;
  _this->IsIdentity = 0;
  return _this;
}

VnBool GraphicsWarpMatrix_CalculateZ(GraphicsWarpMatrix* _this, float aX, float aY) {
  // With g = 0.5 and h = 0, the point (1, 0) gets Z = 1.5. The result is stored in Z rather than
  // returned; the return value is always 1.
  _this->Z = _this->M31 * aX + _this->M32 * aY + _this->W0;
  return 1;
}

VN_DEFINE_CLASS(GraphicsWarpMatrix, "Graphics::WarpMatrix", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Path
 *----------------------------------------------------------------------------*/

static void PostUpdate(GraphicsPath* _this) {
  // The update is posted, not sent, so observers are notified in a later main-loop iteration,
  // after the change has been made.
  VnPostSignal(VN_SLOT(_this, GraphicsPath_onUpdate), VnObj(_this));
}

void GraphicsPath__Init(GraphicsPath* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void GraphicsPath__ReInit(GraphicsPath* _this) { VnReInitSuper(_this); }

void GraphicsPath__Done(GraphicsPath* _this) {
  VnDoneObjectClass(_this);
  // The engine path is owned, so it is freed here and Handle is cleared.
  if (VnPath* path = GraphicsPathHandle(_this)) {
    VnFreePath(path);
    _this->Handle = 0;
  }
  VnDoneSuper(_this);
}

VnBool GraphicsPath_SetMaxNoOfSubPaths(GraphicsPath* _this, int32_t aCount) {
  // A count of 0 or below is treated as 1.
  if (aCount <= 0) aCount = 1;
  VnPath* path = GraphicsPathHandle(_this);
  // An engine path that already has the requested count is kept as it is, sub-paths and all, and
  // no update is posted.
  if (path && VnGetMaxNoOfSubPaths(path) == aCount) return 1;
  // Otherwise the old path and its sub-paths are dropped and a new empty one is made. The update
  // is posted even when creation fails, and the return value reports that failure.
  VnFreePath(path);
  _this->Handle = reinterpret_cast<VnHandle>(VnCreatePath(aCount));
  PostUpdate(_this);
  return _this->Handle != 0;
}

VnBool GraphicsPath_InitSubPath(GraphicsPath* _this, int32_t aIndex, int32_t aMaxNoOfEdges) {
  // Only a call for sub-path 0 makes a missing engine path, of one sub-path. Other indices rely on
  // SetMaxNoOfSubPaths having run first.
  if (!_this->Handle && aIndex == 0) GraphicsPath_SetMaxNoOfSubPaths(_this, 1);
  PostUpdate(_this);
  return VnInitSubPath(GraphicsPathHandle(_this), aIndex, aMaxNoOfEdges) != 0;
}

void GraphicsPath_Begin(GraphicsPath* _this, int32_t aIndex, float aX, float aY) {
  // Begin and AddLine post the update before changing the path. The signal is delivered later, so
  // observers still see the new point.
  PostUpdate(_this);
  VnBeginSubPath(GraphicsPathHandle(_this), aIndex, aX, aY);
}

void GraphicsPath_AddLine(GraphicsPath* _this, int32_t aIndex, float aX, float aY) {
  PostUpdate(_this);
  VnAddSubPathLine(GraphicsPathHandle(_this), aIndex, aX, aY);
}

void GraphicsPath_onUpdate(GraphicsPath* _this, XObject* aSender) {
  (void)aSender;
  VnNotifyObjObservers(VnObj(_this), 0);
}

VN_DEFINE_CLASS(GraphicsPath, "Graphics::Path", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
