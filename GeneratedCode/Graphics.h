/*
 * Unit Graphics of the class library: the canvas that views draw through,
 * the warp matrix of the warp views and the path object.
 */
#ifndef GENERATED_GRAPHICS_H
#define GENERATED_GRAPHICS_H

#include "vnrte.h"
#include "Core.h"
#include "Resources.h"

struct VnPath;
struct GraphicsCanvas;
struct GraphicsWarpMatrix;
struct GraphicsPath;

/*------------------------------------------------------------------------------
 * Canvas
 *----------------------------------------------------------------------------*/

/* A bitmap that can be drawn into. It is empty (no Handle), owns a native
   bitmap made from FrameSize on the first drawing, or draws into a bitmap
   attached from outside (the back frame buffer of a screen update). Every
   drawing method takes a clip rectangle in canvas coordinates and draws into
   frame DstFrameNr. */
struct GraphicsCanvas {
  ResourcesBitmap _Super;
  XObject* DrawingRoot;   /* the root drawing into the canvas (set by the root) */
  VnRect InvalidArea;     /* still to be cleared; empty outside Update         */
  int32_t DstFrameNr;     /* the frame every drawing method draws into         */
  VnBool Attached;        /* Handle was attached from outside, not owned       */
};

/* __Init: an empty, mutable bitmap. __Done forgets an attached bitmap and
   frees an owned one. */
VN_DECLARE_CLASS(GraphicsCanvas, ResourcesBitmap);

/* Draws into the engine bitmap from now on (null changes nothing); its
   frame size, delay and frames become the canvas's. Throws "The canvas is
   already initialized with a graphics engine bitmap" when the canvas holds
   a bitmap. Returns the canvas. */
GraphicsCanvas* GraphicsCanvas__AttachBitmap(GraphicsCanvas* _this, VnHandle aBitmap);
inline GraphicsCanvas* GraphicsCanvas__AttachBitmap(GraphicsCanvas* _this, VnBitmap* aBitmap) {
  return GraphicsCanvas__AttachBitmap(_this, reinterpret_cast<VnHandle>(aBitmap));
}

/* Forgets the attached bitmap (left as it is): the canvas is empty again.
   Throws "No graphics engine bitmap attached to this canvas" without one.
   Returns the canvas. */
GraphicsCanvas* GraphicsCanvas__DetachBitmap(GraphicsCanvas* _this);

/* Slot 3: a size with a component <= 0 becomes (0, 0); a new size frees the
   owned bitmap, the next drawing makes one of the new size. Throws "Can not
   resize explicitly attached graphics engine bitmaps" for an attached one. */
void GraphicsCanvas_OnSetFrameSize(ResourcesBitmap* aThis, VnPoint aValue);

/* Slot 4: makes the owned bitmap when there is none and clears every frame
   to transparent black. */
void GraphicsCanvas_Update(ResourcesBitmap* aThis);

VN_CLASS_SLOTS(GraphicsCanvas, m.OnSetFrameSize = GraphicsCanvas_OnSetFrameSize;
               m.Update = GraphicsCanvas_Update;);

/* The drawing methods: each one engine operation with the canvas's bitmap
   as destination; colours top-left, top-right, bottom-right, bottom-left.
   Nothing is drawn without a bitmap, with a null or empty source bitmap,
   font or path, or with a source frame outside the source's frames. */
void GraphicsCanvas_FillRectangle(GraphicsCanvas* _this, VnRect aClip, VnRect aDstRect,
                                  VnColor aColorTL, VnColor aColorTR, VnColor aColorBR,
                                  VnColor aColorBL, VnBool aBlend);
void GraphicsCanvas_DrawBorder(GraphicsCanvas* _this, VnRect aClip, VnRect aDstRect,
                               int32_t aEdgeWidth, VnColor aColorTL, VnColor aColorTR,
                               VnColor aColorBR, VnColor aColorBL, VnBool aBlend);
void GraphicsCanvas_DrawLine(GraphicsCanvas* _this, VnRect aClip, VnPoint aPoint1,
                             VnPoint aPoint2, VnColor aColor1, VnColor aColor2, VnBool aBlend);
void GraphicsCanvas_CopyBitmap(GraphicsCanvas* _this, VnRect aClip, ResourcesBitmap* aBitmap,
                               int32_t aFrameNr, VnRect aDstRect, VnPoint aSrcPos,
                               VnColor aColorTL, VnColor aColorTR, VnColor aColorBR,
                               VnColor aColorBL, VnBool aBlend);
void GraphicsCanvas_TileBitmap(GraphicsCanvas* _this, VnRect aClip, ResourcesBitmap* aBitmap,
                               int32_t aFrameNr, VnRect aDstRect, VnRect aSrcRect,
                               VnPoint aSrcPos, VnColor aColorTL, VnColor aColorTR,
                               VnColor aColorBR, VnColor aColorBL, VnBool aBlend);

/* Scales the source rectangle onto the destination rectangle. A destination
   more than 4096 pixels wide or high is not drawn; a trace line says so. */
void GraphicsCanvas_ScaleBitmap(GraphicsCanvas* _this, VnRect aClip, ResourcesBitmap* aBitmap,
                                int32_t aFrameNr, VnRect aDstRect, VnRect aSrcRect,
                                VnColor aColorTL, VnColor aColorTR, VnColor aColorBR,
                                VnColor aColorBL, VnBool aBlend, VnBool aFilter);

/* Maps the source rectangle onto the four corners (x, y, weight each; the
   source's top-left, top-right, bottom-right, bottom-left). Corners more
   than 4096 pixels apart are not drawn; a trace line says so. */
void GraphicsCanvas_WarpBitmap(GraphicsCanvas* _this, VnRect aClip, float aDstX1, float aDstY1,
                               float aDstW1, float aDstX2, float aDstY2, float aDstW2,
                               float aDstX3, float aDstY3, float aDstW3, float aDstX4,
                               float aDstY4, float aDstW4, ResourcesBitmap* aBitmap,
                               int32_t aFrameNr, VnRect aSrcRect, VnColor aColorTL,
                               VnColor aColorTR, VnColor aColorBR, VnColor aColorBL,
                               VnBool aBlend, VnBool aFilter);

/* The nine-part frame of the whole source frame; edge set bits 0x1 left,
   0x2 top, 0x4 right, 0x8 bottom, 0x10 interior (an empty set draws
   nothing). */
void GraphicsCanvas_DrawBitmapFrame(GraphicsCanvas* _this, VnRect aClip,
                                    ResourcesBitmap* aBitmap, int32_t aFrameNr,
                                    VnRect aDstRect, VnSet aEdges, VnColor aColorTL,
                                    VnColor aColorTR, VnColor aColorBR, VnColor aColorBL,
                                    VnBool aBlend);

/* Strokes the path. Style codes for the caps: 1 square, 2 round, 3 pointed;
   for the join: 1 miter, 2 round, 3 bevel; any other value gives a flat cap
   or a bevel join. */
void GraphicsCanvas_StrokePath(GraphicsCanvas* _this, VnRect aClip, GraphicsPath* aPath,
                               VnRect aDstRect, VnBool aFlipY, VnPoint aOffset, float aWidth,
                               int32_t aStartCapStyle, int32_t aEndCapStyle,
                               int32_t aJoinPointStyle, float aMiterLimit, VnColor aColorTL,
                               VnColor aColorTR, VnColor aColorBR, VnColor aColorBL,
                               VnBool aBlend, VnBool aAntialiased);

/* Draws aCount characters of the string from character aOffset on (a
   negative offset counts as 0; one at or beyond the end draws nothing).
   Orientation 1 is 90 degrees, 2 180, 3 270, any other value 0. */
void GraphicsCanvas_DrawText(GraphicsCanvas* _this, VnRect aClip, ResourcesFont* aFont,
                             VnString aString, int32_t aOffset, int32_t aCount,
                             VnRect aDstRect, VnPoint aSrcPos, int32_t aMinWidth,
                             int32_t aOrientation, VnColor aColorTL, VnColor aColorTR,
                             VnColor aColorBR, VnColor aColorBL, VnBool aBlend);

/*------------------------------------------------------------------------------
 * Warp matrix
 *----------------------------------------------------------------------------*/

/* A projective matrix: x' = M11 u + M12 v + M13, y' = M21 u + M22 v + M23,
   weight M31 u + M32 v + W0. */
struct GraphicsWarpMatrix {
  XObject _Super;
  float M11;
  float M12;
  float M13;
  float M21;
  float M22;
  float M23;
  float M31;
  float M32;
  float M33;
  float W0;
  float Z;              /* the last result of CalculateZ                      */
  VnBool IsIdentity;    /* until a quad has been derived                      */
};

VN_DECLARE_CLASS(GraphicsWarpMatrix, XObject);

/* Derives the mapping of the unit square onto the quad (0, 0) -> corner 1,
   (1, 0) -> 2, (1, 1) -> 3, (0, 1) -> 4. Returns the matrix, or null for a
   degenerate quad (the matrix unchanged). */
GraphicsWarpMatrix* GraphicsWarpMatrix_DeriveFromQuad(GraphicsWarpMatrix* _this, float aX1,
                                                      float aY1, float aX2, float aY2,
                                                      float aX3, float aY3, float aX4,
                                                      float aY4);

/* Z = M31 x + M32 y + W0; true. */
VnBool GraphicsWarpMatrix_CalculateZ(GraphicsWarpMatrix* _this, float aX, float aY);

/*------------------------------------------------------------------------------
 * Path
 *----------------------------------------------------------------------------*/

/* Owns an engine path and notifies its observers whenever it changes. */
struct GraphicsPath {
  XObject _Super;
  VnHandle Handle;      /* the engine's VnPath, owned; null until set up       */
};

/* __Done frees the engine path. */
VN_DECLARE_CLASS(GraphicsPath, XObject);

/* Replaces the engine path by one of aCount (<= 0: 1) empty sub-paths,
   unless it has that many already. False when it cannot be made. */
VnBool GraphicsPath_SetMaxNoOfSubPaths(GraphicsPath* _this, int32_t aCount);

/* Makes sub-path aIndex an empty one of aMaxNoOfEdges edges; sub-path 0 of
   a path without engine path first makes one of one sub-path. */
VnBool GraphicsPath_InitSubPath(GraphicsPath* _this, int32_t aIndex, int32_t aMaxNoOfEdges);

/* Starts sub-path aIndex at the point / adds a line to the point. */
void GraphicsPath_Begin(GraphicsPath* _this, int32_t aIndex, float aX, float aY);
void GraphicsPath_AddLine(GraphicsPath* _this, int32_t aIndex, float aX, float aY);

/* Slot method (posted by every change): notifies the path's observers. */
void GraphicsPath_onUpdate(GraphicsPath* _this, XObject* aSender);

/* The engine path behind the handle (null for none). */
inline VnPath* GraphicsPathHandle(const GraphicsPath* _this) {
  return reinterpret_cast<VnPath*>(_this->Handle);
}

#endif
