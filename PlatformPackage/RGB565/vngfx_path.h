/*
 * Graphics engine: paths and their rasterisation (sources vnpath.cpp,
 * vnpath_stroke.cpp and vnpath_draw.cpp).
 *
 * A path is a fixed number of sub-paths, each a polyline of float nodes
 * built from lines, Bezier curves and elliptic arcs (curves are flattened
 * into line edges when they are added). A 2 x 3 matrix with a stack
 * transforms every point as it is added. A path is filled (non-zero or even-
 * odd) or stroked into a bitmap frame as one polygon task, or rendered into
 * a new Alpha8 bitmap, optionally blurred.
 *
 * All public operations begin with the stack check. The sub-path operations
 * ignore a null path, an index outside 0 .. maximum - 1 and an empty slot:
 * they do nothing and return 0. Note that the add operations also return 0
 * for the first edge of a sub-path (its index), so 0 does not tell success
 * from failure.
 */
#ifndef VNGFX_PATH_H
#define VNGFX_PATH_H

#include <stdint.h>

#include "vnrte.h"

struct VnSurfaceMemory;

struct VnBitmap;

/*******************************************************************************
 * Records
 ******************************************************************************/

/* One saved matrix of a path's matrix stack (a heap block counted in
   VnResourcesMemory). */
struct VnPathMatrixEntry {
  VnPathMatrixEntry* Next;
  float Matrix[6];
};

/* One sub-path (a heap block counted in VnResourcesMemory): the header, then
   the nodes, two floats each, for the capacity plus the start node plus the
   one spare edge that closing may use. Nodes are in path coordinates (the
   matrix already applied); nodes 0 .. NoOfEdges are valid. */
struct VnSubPath {
  int32_t MaxNoOfEdges;
  int32_t NoOfEdges;
  uint8_t PositionSet;          /* a start point exists                          */
  uint8_t OpenFigure;           /* edges added since the start, not closed       */
  uint8_t Closed;
  uint8_t BoundsValid;
  VnRect Bounds;                /* valid while BoundsValid is set                */
};

/* The node array of a sub-path: x of node i at [2 i], y at [2 i + 1]. */
inline float* VnSubPathNodes(VnSubPath* aSubPath) {
  return reinterpret_cast<float*>(aSubPath + 1);
}

/* A path (one heap block counted in VnResourcesMemory; the sub-path slots
   follow the record). The counts and the bounds are derived: valid while
   BoundsValid is set; every change of a node clears it. */
struct VnPath {
  int32_t MaxNoOfSubPaths;
  int32_t NoOfOpenSubPaths;
  int32_t NoOfClosedSubPaths;
  int32_t NoOfEdges;
  uint8_t BoundsValid;
  VnRect Bounds;                /* contains every node                           */
  float Matrix[6];              /* a, b, c, d, e, f: (a x + b y + c, d x + e y + f) */
  VnPathMatrixEntry* MatrixStack;
  VnSubPath** SubPaths;         /* MaxNoOfSubPaths slots, null while unused      */
};

/* Style word of a stroke: bits 0-7 the start cap, bits 8-15 the end cap
   (cap code x 0x100), bits 16-23 the join (join code x 0x10000). */
#define VN_PATH_CAP_FLAT 0
#define VN_PATH_CAP_SQUARE 1
#define VN_PATH_CAP_POINTED 2
#define VN_PATH_CAP_ROUND 3
#define VN_PATH_JOIN_BEVEL 0
#define VN_PATH_JOIN_MITER 1
#define VN_PATH_JOIN_ROUND 2
#define VN_PATH_START_CAP(aCap) ((uint32_t)(aCap))
#define VN_PATH_END_CAP(aCap) ((uint32_t)(aCap) << 8)
#define VN_PATH_JOIN(aJoin) ((uint32_t)(aJoin) << 16)

/*******************************************************************************
 * Paths and sub-paths
 ******************************************************************************/

/* A new path with the given number of empty sub-path slots, the identity
   matrix and valid (empty) bounds; null for a maximum < 1 (no error) or
   when out of memory (error 27). */
VnPath* VnCreatePath(int32_t aMaxNoOfSubPaths);

/* Releases the matrix stack, the sub-paths and the path; null is ignored. */
void VnFreePath(VnPath* aPath);

/* The number of sub-path slots; 0 for null. */
int32_t VnGetMaxNoOfSubPaths(VnPath* aPath);

/* Makes the slot an empty sub-path for aMaxNoOfEdges edges, reusing the
   present one when its capacity is exactly that; a maximum <= 0 frees the
   slot. 1 on success; 0 for invalid arguments or when out of memory (error
   28). */
int32_t VnInitSubPath(VnPath* aPath, int32_t aSubPathNo, int32_t aMaxNoOfEdges);

/* Sets the start point (through the matrix): no edges, not closed. */
void VnBeginSubPath(VnPath* aPath, int32_t aSubPathNo, float aX, float aY);

/* Adds one line edge to the point; the index of the new edge (the former
   edge count), or 0 when it does not fit or the sub-path is closed. */
int32_t VnAddSubPathLine(VnPath* aPath, int32_t aSubPathNo, float aX, float aY);

/* Adds a quadratic Bezier curve from the last node over the control point to
   the end point, flattened into aNoOfSegments edges; the index of the first
   new edge, or 0. */
int32_t VnAddSubPathBezier2(VnPath* aPath, int32_t aSubPathNo, float aCpX, float aCpY, float aX,
                            float aY, int32_t aNoOfSegments);

/* The same for a cubic Bezier curve with two control points. */
int32_t VnAddSubPathBezier3(VnPath* aPath, int32_t aSubPathNo, float aCp1X, float aCp1Y,
                            float aCp2X, float aCp2Y, float aX, float aY, int32_t aNoOfSegments);

/* Adds the elliptic arc around (cx, cy) with radii (rx, ry) from the start
   to the end angle (degrees) in aNoOfSegments edges. With a start point the
   first arc point is joined by one more line edge (snapped to the last node
   when within 0.5 pixel); without one it becomes the start point. The index
   of the first arc edge, or 0 (also when start and end are equal). */
int32_t VnAddSubPathArc(VnPath* aPath, int32_t aSubPathNo, float aCenterX, float aCenterY,
                        float aRadiusX, float aRadiusY, float aStartAngle, float aEndAngle,
                        int32_t aNoOfSegments);

/* Copies aNoOfEdges edges of the source sub-path from node aFirstNode on (a
   negative count: up to its end) through the destination's matrix; joined
   by a line edge when the destination has a start point, else the first
   copied node becomes it. The index of the first copied edge, or 0. */
int32_t VnAddSubPathCopy(VnPath* aDstPath, int32_t aDstSubPathNo, VnPath* aSrcPath,
                         int32_t aSrcSubPathNo, int32_t aFirstNode, int32_t aNoOfEdges);

/* Closes an open figure: the last node snaps to the start node when within
   0.001 in x and y, else one more edge to it is added. */
void VnCloseSubPath(VnPath* aPath, int32_t aSubPathNo);

/* Removes the first min(count, edges) nodes of a non-closed sub-path with a
   start point and moves every remaining node by (dx, dy) (untransformed);
   the number of nodes removed, or 0. */
int32_t VnShiftSubPathNodes(VnPath* aPath, int32_t aSubPathNo, int32_t aCount, float aDeltaX,
                            float aDeltaY);

/* Sets node aNodeNo (0 .. edges) to the point (through the matrix); on a
   closed sub-path node 0 and the last node move together. */
void VnSetSubPathNode(VnPath* aPath, int32_t aSubPathNo, int32_t aNodeNo, float aX, float aY);

/* A node's coordinate in path coordinates; 0 when invalid. */
float VnGetSubPathNodeX(VnPath* aPath, int32_t aSubPathNo, int32_t aNodeNo);
float VnGetSubPathNodeY(VnPath* aPath, int32_t aSubPathNo, int32_t aNodeNo);

/* Sets the edge count (clamped to 0 .. capacity; new nodes are zero); the
   change in the count, or 0. */
int32_t VnSetNoOfSubPathEdges(VnPath* aPath, int32_t aSubPathNo, int32_t aNoOfEdges);

/* The number of edges; the room left (capacity - edges, 0 when closed). */
int32_t VnGetNoOfSubPathEdges(VnPath* aPath, int32_t aSubPathNo);
int32_t VnGetNoOfFreeSubPathEdges(VnPath* aPath, int32_t aSubPathNo);

/* The closed flag. */
VnBool VnIsSubPathClosed(VnPath* aPath, int32_t aSubPathNo);

/* Integer bounds of the sub-path's / the path's nodes (truncated minimum,
   truncated maximum + 1); (0, 0, 0, 0) when invalid. */
VnRect VnGetSubPathBounds(VnPath* aPath, int32_t aSubPathNo);
VnRect VnGetPathBounds(VnPath* aPath);

/*******************************************************************************
 * Matrix (applies to points added afterwards; each new operation applies
 * before the earlier ones)
 ******************************************************************************/

void VnInitPathMatrix(VnPath* aPath);
void VnTranslatePathMatrix(VnPath* aPath, float aDeltaX, float aDeltaY);
void VnScalePathMatrix(VnPath* aPath, float aScaleX, float aScaleY);
void VnRotatePathMatrix(VnPath* aPath, float aAngle);
/* Push saves a copy of the matrix (no memory: error 29); pop restores the
   saved one, or the identity when the stack is empty. */
void VnPushPathMatrix(VnPath* aPath);
void VnPopPathMatrix(VnPath* aPath);

/*******************************************************************************
 * Drawing
 *
 * The path is placed at the destination rectangle's top-left plus the
 * offset; with aFlipY at its bottom-left plus the offset, path y growing
 * upwards. The four colours spread over the destination rectangle.
 ******************************************************************************/

/* Fills the path (aNonZeroWinding 1 non-zero, 0 even-odd) as one polygon
   task. Errors (VnErrorPD with the destination): 157 invalid destination,
   342 destination of a resource, 125 no issue, 187 no room for an edge
   list. */
void VnFillPath(VnBitmap* aDst, VnPath* aPath, int32_t aDstFrameNo, VnRect aClip, VnRect aRect,
                VnBool aFlipY, VnPoint aOffset, VnColor aColor1, VnColor aColor2,
                VnColor aColor3, VnColor aColor4, VnBool aBlend, VnBool aAntialiased,
                int32_t aNonZeroWinding);

/* Strokes the path with the line width, style word and miter limit as one
   polygon task (non-zero rule). A width <= 0 draws nothing. Round caps
   become pointed below width 4, round joins bevel below width 3. Errors:
   158, 343, 126, 188 as for the fill. */
void VnStrokePath(VnBitmap* aDst, VnPath* aPath, int32_t aDstFrameNo, VnRect aClip, VnRect aRect,
                  VnBool aFlipY, VnPoint aOffset, float aWidth, uint32_t aStyle,
                  float aMiterLimit, VnColor aColor1, VnColor aColor2, VnColor aColor3,
                  VnColor aColor4, VnBool aBlend, VnBool aAntialiased);

/* A new Alpha8 bitmap of the size with the filled path (placed at the offset;
   with aFlipY at (offset x, offset y + height), y growing upwards); null for
   a size <= 0, a null path or on failure (30 no edge buffer, 139 no lock). */
VnBitmap* VnGetBitmapFromFillPath(int32_t aWidth, int32_t aHeight, VnPath* aPath, VnBool aFlipY,
                                  int32_t aOffsetX, int32_t aOffsetY, VnBool aAntialiased,
                                  int32_t aNonZeroWinding);

/* The same with the stroked path; null also for a width <= 0 (31 no edge
   buffer). */
VnBitmap* VnGetBitmapFromStrokePath(int32_t aWidth, int32_t aHeight, VnPath* aPath, VnBool aFlipY,
                                    float aLineWidth, float aMiterLimit, int32_t aOffsetX,
                                    int32_t aOffsetY, uint32_t aStyle, VnBool aAntialiased);

/* As the two above, blurred with the radius (<= 0: not blurred; above 64:
   64). Errors 451 (fill) and 452 (stroke) no temporary surface, 453 no lock
   of the result, 454 no transposed scratch surface. */
VnBitmap* VnGetBlurredBitmapFromFillPath(int32_t aWidth, int32_t aHeight, VnPath* aPath,
                                         VnBool aFlipY, int32_t aOffsetX, int32_t aOffsetY,
                                         VnBool aAntialiased, int32_t aNonZeroWinding,
                                         int32_t aBlurRadius);
VnBitmap* VnGetBlurredBitmapFromStrokePath(int32_t aWidth, int32_t aHeight, VnPath* aPath,
                                           VnBool aFlipY, float aLineWidth, float aMiterLimit,
                                           int32_t aOffsetX, int32_t aOffsetY, uint32_t aStyle,
                                           VnBool aAntialiased, int32_t aBlurRadius);

/*******************************************************************************
 * Inside the engine
 ******************************************************************************/

/* Recomputes the derived counts and bounds when the bounds flag is clear. */
void UpdatePath(VnPath* aPath);

/* Writes the fill edge list of one sub-path (1/16 pixel: x + x offset,
   y x y-scale + y offset) into aEdges, which has room for
   VnFillEdgeListWords words; the number of words written (0 for none). The
   list is not ended: the caller adds the final zero word. */
int32_t PrepareForFillPath(VnSubPath* aSubPath, int32_t* aEdges, int32_t aOffsetX,
                           int32_t aOffsetY, int32_t aScaleY);

/* Words the fill edge list of the sub-path needs at most. */
int32_t VnFillEdgeListWords(VnSubPath* aSubPath);

/* The stroke parameters derived from the width, style word and miter
   limit (the style adjusted for thin lines). */
struct VnStrokeParams {
  int32_t StartCap;
  int32_t EndCap;
  int32_t Join;
  float MiterLimit;
  float HalfWidth;              /* pixels                                        */
  int32_t Steps;                /* S: round steps per half turn, 0 without round */
  float StepCos;
  float StepSin;
  int32_t Margin;               /* pixels the stroke reaches beyond the nodes    */
};

/* Fills aParams from the line width, style word and miter limit. */
void VnInitStrokeParams(float aWidth, uint32_t aStyle, float aMiterLimit, VnStrokeParams* aParams);

/* Words the stroke edge list of the sub-path needs at most, and floats of
   scratch it needs. */
int32_t VnStrokeEdgeListWords(VnSubPath* aSubPath, const VnStrokeParams* aParams);
int32_t VnStrokeScratchFloats(VnSubPath* aSubPath);

/* Writes the stroke edge list of one sub-path (at least one edge) into
   aEdges, which has room for VnStrokeEdgeListWords words, using aScratch
   (VnStrokeScratchFloats floats); the number of words written. Not ended. */
int32_t PrepareForStrokePath(VnSubPath* aSubPath, const VnStrokeParams* aParams, int32_t* aEdges,
                             float* aScratch, int32_t aOffsetX, int32_t aOffsetY, int32_t aScaleY);

/* Rasterises the filled / stroked path into Alpha8 memory of the size (the
   offsets in pixels, with flip y measured from the bottom); 1, or 0 when
   the edge buffer could not be allocated (errors 30 / 31). */
int32_t FillPathInSurfaceMemory(const VnSurfaceMemory* aMemory, int32_t aWidth, int32_t aHeight,
                                VnPath* aPath, VnBool aFlipY, int32_t aOffsetX, int32_t aOffsetY,
                                VnBool aAntialiased, int32_t aNonZeroWinding);
int32_t StrokePathInSurfaceMemory(const VnSurfaceMemory* aMemory, int32_t aWidth, int32_t aHeight,
                                  VnPath* aPath, VnBool aFlipY, float aLineWidth,
                                  float aMiterLimit, int32_t aOffsetX, int32_t aOffsetY,
                                  uint32_t aStyle, VnBool aAntialiased);

/* A new Alpha8 bitmap with the Alpha8 memory (width x height) blurred with
   the radius (1 .. 64); null on failure (errors 453, 454). */
VnBitmap* GetBlurredBitmapFromAlpha8Memory(const VnSurfaceMemory* aMemory, int32_t aWidth,
                                           int32_t aHeight, int32_t aRadius);

#endif /* VNGFX_PATH_H */
