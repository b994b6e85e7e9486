/*
 * Graphics engine: paths, sub-paths and the path matrix; the derived bounds
 * and the edge list of a fill.
 *
 * Nodes are stored in path coordinates: every point added goes through the
 * matrix first. Curves and arcs are flattened into line edges when they are
 * added, so drawing only converts the float nodes into 1/16-pixel integers.
 */
#include <string.h>

#include "vnerrors.h"
#include "vngfx.h"
#include "vnpath_internal.h"

using namespace vnpath;

namespace {

// Matrix stack entries are allocated and freed at this size, so the resource memory count stays
// balanced.
constexpr int32_t kMatrixEntrySize = (int32_t)sizeof(VnPathMatrixEntry);

/* Heap memory for the path module: retried while the collector's reclaim
   hook frees something; null after reporting aErrorCode. */
void* AllocPathMemory(int64_t aSize, int32_t aErrorCode) {
  // A negative size is refused with the caller's error code rather than passed to the allocator.
  if (aSize < 0) {
    VnError(aErrorCode);
    return nullptr;
  }
  void* memory;
  // Each failed attempt asks the collector to reclaim memory; the loop ends only when an
  // allocation succeeds or reclaiming frees nothing.
  while ((memory = VnAlloc((int32_t)aSize)) == nullptr) {
    if (VnImmediateReclaimMemory(aErrorCode) == 0) {
      VnError(aErrorCode);
      return nullptr;
    }
  }
  // The memory is counted as resource memory, and FreePathMemory subtracts the same size, so
  // callers must free with the size they allocated.
  VnCountResourcesMemory((int32_t)aSize);
  return memory;
}

void FreePathMemory(void* aMemory, int64_t aSize) {
  VnCountResourcesMemory(-(int32_t)aSize);
  VnFree(aMemory);
}

void FreeSubPath(VnSubPath* aSubPath) {
  // The block size is recomputed from MaxNoOfEdges, which never changes after allocation, so it
  // matches the size passed to AllocPathMemory.
  FreePathMemory(aSubPath, SubPathBlockSize(aSubPath->MaxNoOfEdges));
}

// The six entries map a point as x' = m[0]x + m[1]y + m[2] and y' = m[3]x + m[4]y + m[5].
void SetIdentity(float* aMatrix) {
  aMatrix[0] = 1.0f;
  aMatrix[1] = 0.0f;
  aMatrix[2] = 0.0f;
  aMatrix[3] = 0.0f;
  aMatrix[4] = 1.0f;
  aMatrix[5] = 0.0f;
}

bool IsIdentity(const float* aMatrix) {
  // The comparison is exact, so a matrix that only rounds back to the identity still takes the
  // general path in Transform.
  return aMatrix[0] == 1.0f && aMatrix[1] == 0.0f && aMatrix[2] == 0.0f && aMatrix[3] == 0.0f &&
         aMatrix[4] == 1.0f && aMatrix[5] == 0.0f;
}

/* The point through the path's matrix (unchanged for the identity). */
void Transform(const VnPath* aPath, float aX, float aY, float* aOutX, float* aOutY) {
  // Nodes are stored after this mapping, so changing the matrix later leaves the nodes already
  // added where they are.
  const float* m = aPath->Matrix;
  if (IsIdentity(m)) {
    *aOutX = aX;
    *aOutY = aY;
    return;
  }
  *aOutX = m[0] * aX + m[1] * aY + m[2];
  *aOutY = m[3] * aX + m[4] * aY + m[5];
}

/* A node changed: the sub-path's and the path's derived values are stale. */
void Touch(VnPath* aPath, VnSubPath* aSubPath) {
  // Only the flags are cleared; UpdatePath recomputes the bounds lazily when they are next asked
  // for.
  aSubPath->BoundsValid = 0;
  aPath->BoundsValid = 0;
}

/* The sub-path that may take aCount more edges (not closed, room left), or
   null. */
VnSubPath* AddableSlot(VnPath* aPath, int32_t aSubPathNo, int64_t aCount) {
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr || sub->Closed) return nullptr;
  // The sum is done in 64 bits, so a huge aCount cannot wrap around and pass the room check.
  if ((int64_t)sub->NoOfEdges + aCount > sub->MaxNoOfEdges) return nullptr;
  return sub;
}

/* Appends one node (path coordinates) as a new edge. */
inline void Append(VnSubPath* aSubPath, float aX, float aY) {
  float* nodes = VnSubPathNodes(aSubPath);
  // Node 0 is the start point and node n ends edge n, so a sub-path with n edges holds n + 1
  // nodes.
  int32_t n = ++aSubPath->NoOfEdges;
  nodes[2 * n] = aX;
  nodes[2 * n + 1] = aY;
}

/* After an add: a start point and an open figure. */
void Opened(VnPath* aPath, VnSubPath* aSubPath) {
  aSubPath->PositionSet = 1;
  aSubPath->OpenFigure = 1;
  Touch(aPath, aSubPath);
}

/* A curve being added as segments: its sub-path, the number of its first
   edge and its start (the sub-path's last node). */
struct Curve {
  VnSubPath* Sub;
  int32_t First;
  float X0, Y0;
};

/* false when no segments are asked for or the sub-path cannot take them. */
bool BeginCurve(VnPath* aPath, int32_t aSubPathNo, int32_t aNoOfSegments, Curve* aCurve) {
  if (aNoOfSegments < 1) return false;
  aCurve->Sub = AddableSlot(aPath, aSubPathNo, aNoOfSegments);
  if (aCurve->Sub == nullptr) return false;
  // First is the edge count before the curve, e.g. 3 for a sub-path that had 3 edges, whose new
  // edges are then 4 onwards.
  aCurve->First = aCurve->Sub->NoOfEdges;
  // Without a start point this reads node 0 as last set, which VnInitSubPath leaves at (0, 0).
  const float* last = VnSubPathNodes(aCurve->Sub) + 2 * aCurve->First;
  aCurve->X0 = last[0];
  aCurve->Y0 = last[1];
  return true;
}

/* Appends the curve's inner points, at t = 1/n, 2/n, ... (a running sum)
   for n segments: aPoint(s, t, &x, &y) with s = 1 - t gives each. */
template <class TPoint>
void AppendCurvePoints(const Curve& aCurve, int32_t aNoOfSegments, TPoint aPoint) {
  const float step = 1.0f / (float)aNoOfSegments;
  float t = 0.0f;
  // Only n - 1 inner points are produced; EndCurve appends the exact end point, so the running
  // sum's rounding cannot move the curve's end. For n = 4, t is 0.25, 0.5 and 0.75.
  for (int32_t i = 1; i < aNoOfSegments; i++) {
    t += step;
    float x, y;
    aPoint(1.0f - t, t, &x, &y);
    Append(aCurve.Sub, x, y);
  }
}

/* Appends the curve's end point (path coordinates); the number of its first
   edge. */
int32_t EndCurve(VnPath* aPath, const Curve& aCurve, float aX, float aY) {
  // The end point was already passed through the matrix by the caller, so it is appended as it is.
  Append(aCurve.Sub, aX, aY);
  Opened(aPath, aCurve.Sub);
  return aCurve.First;
}

int32_t TruncMin(float aValue) { return VnFloatToInt32(aValue); }
int32_t TruncMaxPlusOne(float aValue) {
  int32_t v = VnFloatToInt32(aValue);
  // Bounds are exclusive on the right and bottom, so one is added to the converted maximum, except
  // at INT32_MAX, where adding would overflow.
  return v == INT32_MAX ? v : v + 1;
}

}  // namespace

namespace vnpath {

VnRect VnPathRect(int64_t aX1, int64_t aY1, int64_t aX2, int64_t aY2) {
  // Coordinates outside the 32-bit range are pinned to its ends, e.g. 3e9 becomes INT32_MAX.
  auto clamp = [](int64_t aValue) -> int32_t {
    if (aValue < INT32_MIN) return INT32_MIN;
    if (aValue > INT32_MAX) return INT32_MAX;
    return (int32_t)aValue;
  };
  return VnRect{clamp(aX1), clamp(aY1), clamp(aX2), clamp(aY2)};
}

}  // namespace vnpath

/*******************************************************************************
 * Paths and sub-paths
 ******************************************************************************/

VnPath* VnCreatePath(int32_t aMaxNoOfSubPaths) {
  VnStackCheck();
  // A count below one is refused without reporting an error.
  if (aMaxNoOfSubPaths < 1) return nullptr;
  VnPath* path = static_cast<VnPath*>(AllocPathMemory(PathBlockSize(aMaxNoOfSubPaths), kErrorNoPathMemory));
  if (path == nullptr) return nullptr;
  // The block holds the path followed by its array of sub-path pointers; zeroing it leaves every
  // slot empty and the counts at zero.
  memset(path, 0, (size_t)PathBlockSize(aMaxNoOfSubPaths));
  path->MaxNoOfSubPaths = aMaxNoOfSubPaths;
  // An empty path has valid zero bounds, so UpdatePath has nothing to do until a sub-path changes.
  path->BoundsValid = 1;
  SetIdentity(path->Matrix);
  path->MatrixStack = nullptr;
  // The pointer array starts directly behind the path structure inside the same block.
  path->SubPaths = reinterpret_cast<VnSubPath**>(path + 1);
  return path;
}

void VnFreePath(VnPath* aPath) {
  VnStackCheck();
  if (aPath == nullptr) return;
  // Saved matrices are freed first, then each sub-path, then the path block itself.
  while (aPath->MatrixStack) {
    VnPathMatrixEntry* entry = aPath->MatrixStack;
    aPath->MatrixStack = entry->Next;
    FreePathMemory(entry, kMatrixEntrySize);
  }
  for (int32_t i = 0; i < aPath->MaxNoOfSubPaths; i++) {
    if (aPath->SubPaths[i]) FreeSubPath(aPath->SubPaths[i]);
    aPath->SubPaths[i] = nullptr;
  }
  FreePathMemory(aPath, PathBlockSize(aPath->MaxNoOfSubPaths));
}

int32_t VnGetMaxNoOfSubPaths(VnPath* aPath) {
  VnStackCheck();
  return aPath ? aPath->MaxNoOfSubPaths : 0;
}

int32_t VnInitSubPath(VnPath* aPath, int32_t aSubPathNo, int32_t aMaxNoOfEdges) {
  VnStackCheck();
  if (aPath == nullptr || aSubPathNo < 0 || aSubPathNo >= aPath->MaxNoOfSubPaths) return 0;
  VnSubPath* sub = aPath->SubPaths[aSubPathNo];
  // Replacing or resetting an existing sub-path changes the path's shape, so the path's derived
  // values become stale.
  if (sub) aPath->BoundsValid = 0;
  // An allocation of the same capacity is reused; any other capacity, or a count of zero or less,
  // frees it.
  if (sub && (aMaxNoOfEdges <= 0 || sub->MaxNoOfEdges != aMaxNoOfEdges)) {
    FreeSubPath(sub);
    aPath->SubPaths[aSubPathNo] = sub = nullptr;
  }
  // A capacity of zero or less therefore only empties the slot and reports 0.
  if (aMaxNoOfEdges <= 0) return 0;
  if (sub == nullptr) {
    sub = static_cast<VnSubPath*>(AllocPathMemory(SubPathBlockSize(aMaxNoOfEdges), kErrorNoSubPathMemory));
    if (sub == nullptr) return 0;
    sub->MaxNoOfEdges = aMaxNoOfEdges;
    aPath->SubPaths[aSubPathNo] = sub;
  }
  // The sub-path starts over with no edges, no start point and zero bounds, whether its memory was
  // reused or new.
  sub->NoOfEdges = 0;
  sub->PositionSet = 0;
  sub->OpenFigure = 0;
  sub->Closed = 0;
  sub->BoundsValid = 1;
  sub->Bounds = VnRect{0, 0, 0, 0};
  VnSubPathNodes(sub)[0] = 0.0f;
  VnSubPathNodes(sub)[1] = 0.0f;
  return 1;
}

void VnBeginSubPath(VnPath* aPath, int32_t aSubPathNo, float aX, float aY) {
  VnStackCheck();
  // Unlike adding, starting a figure works on a closed sub-path too and reopens it, keeping its
  // capacity.
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr) return;
  float* nodes = VnSubPathNodes(sub);
  Transform(aPath, aX, aY, &nodes[0], &nodes[1]);
  // Any edges already in the sub-path are dropped, not kept behind the new start.
  sub->NoOfEdges = 0;
  sub->PositionSet = 1;
  sub->OpenFigure = 0;
  sub->Closed = 0;
  Touch(aPath, sub);
}

int32_t VnAddSubPathLine(VnPath* aPath, int32_t aSubPathNo, float aX, float aY) {
  VnStackCheck();
  // Without a start point the line runs from node 0.
  VnSubPath* sub = AddableSlot(aPath, aSubPathNo, 1);
  if (sub == nullptr) return 0;
  // The returned value is the edge count before the line, i.e. the number of the node it starts
  // from.
  int32_t first = sub->NoOfEdges;
  float x, y;
  Transform(aPath, aX, aY, &x, &y);
  Append(sub, x, y);
  Opened(aPath, sub);
  return first;
}

int32_t VnAddSubPathBezier2(VnPath* aPath, int32_t aSubPathNo, float aCpX, float aCpY, float aX,
                            float aY, int32_t aNoOfSegments) {
  VnStackCheck();
  Curve curve;
  if (!BeginCurve(aPath, aSubPathNo, aNoOfSegments, &curve)) return 0;
  // The start is already in path coordinates; the control and end points are mapped here, and
  // blending mapped points matches mapping blended ones because the matrix is affine.
  const float x0 = curve.X0, y0 = curve.Y0;
  float qx, qy, x1, y1;
  Transform(aPath, aCpX, aCpY, &qx, &qy);
  Transform(aPath, aX, aY, &x1, &y1);
  AppendCurvePoints(curve, aNoOfSegments, [&](float s, float t, float* aOutX, float* aOutY) {
    // These are the Bernstein weights of a quadratic curve; at t = 0.5 they are 0.25, 0.5 and
    // 0.25.
    const float a = s * s, b = 2.0f * s * t, c = t * t;
    *aOutX = a * x0 + b * qx + c * x1;
    *aOutY = a * y0 + b * qy + c * y1;
  });
  return EndCurve(aPath, curve, x1, y1);
}

int32_t VnAddSubPathBezier3(VnPath* aPath, int32_t aSubPathNo, float aCp1X, float aCp1Y,
                            float aCp2X, float aCp2Y, float aX, float aY, int32_t aNoOfSegments) {
  VnStackCheck();
  Curve curve;
  if (!BeginCurve(aPath, aSubPathNo, aNoOfSegments, &curve)) return 0;
  const float x0 = curve.X0, y0 = curve.Y0;
  float q1x, q1y, q2x, q2y, x1, y1;
  Transform(aPath, aCp1X, aCp1Y, &q1x, &q1y);
  Transform(aPath, aCp2X, aCp2Y, &q2x, &q2y);
  Transform(aPath, aX, aY, &x1, &y1);
  AppendCurvePoints(curve, aNoOfSegments, [&](float s, float t, float* aOutX, float* aOutY) {
    // Cubic Bernstein weights; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, summing to one.
    const float a = s * s * s, b = 3.0f * s * s * t, c = 3.0f * s * t * t, d = t * t * t;
    *aOutX = a * x0 + b * q1x + c * q2x + d * x1;
    *aOutY = a * y0 + b * q1y + c * q2y + d * y1;
  });
  return EndCurve(aPath, curve, x1, y1);
}

int32_t VnAddSubPathArc(VnPath* aPath, int32_t aSubPathNo, float aCenterX, float aCenterY,
                        float aRadiusX, float aRadiusY, float aStartAngle, float aEndAngle,
                        int32_t aNoOfSegments) {
  VnStackCheck();
  // A zero sweep or no segments adds nothing and reports 0.
  if (aNoOfSegments < 1 || aStartAngle == aEndAngle) return 0;
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr) return 0;
  const bool joined = sub->PositionSet != 0;
  // A figure already under way needs one edge more, for the line from its last node to the arc's
  // start.
  if (AddableSlot(aPath, aSubPathNo, (int64_t)aNoOfSegments + (joined ? 1 : 0)) == nullptr) return 0;

  const float step = (aEndAngle - aStartAngle) / (float)aNoOfSegments;
  float x, y;
  Transform(aPath, aCenterX + VnMathCos(aStartAngle) * aRadiusX,
            aCenterY + VnMathSin(aStartAngle) * aRadiusY, &x, &y);
  float* nodes = VnSubPathNodes(sub);
  if (joined) {
    /* The first arc point joins the figure by a line edge; when it lies
       within half a pixel of the last node, that node is taken instead. */
    const float* last = nodes + 2 * sub->NoOfEdges;
    const float dx = x - last[0], dy = y - last[1];
    if (dx * dx + dy * dy < 0.25f) {
      // The snapped point repeats the last node exactly, so the joining edge has zero length, and
      // PrepareForFillPath drops the repeated point.
      x = last[0];
      y = last[1];
    }
    Append(sub, x, y);
  } else {
    // Without a start point the arc's first point becomes node 0, replacing any edges in the
    // sub-path.
    sub->NoOfEdges = 0;
    nodes[0] = x;
    nodes[1] = y;
  }
  const int32_t first = sub->NoOfEdges;
  for (int32_t i = 1; i <= aNoOfSegments; i++) {
    // The last point uses the end angle itself, so rounding in the steps cannot leave the arc
    // short. For 0 to pi in 4 segments the angles are pi/4, pi/2, 3pi/4, then exactly pi.
    const float angle = i == aNoOfSegments ? aEndAngle : aStartAngle + step * (float)i;
    Transform(aPath, aCenterX + VnMathCos(angle) * aRadiusX, aCenterY + VnMathSin(angle) * aRadiusY,
              &x, &y);
    Append(sub, x, y);
  }
  Opened(aPath, sub);
  return first;
}

int32_t VnAddSubPathCopy(VnPath* aDstPath, int32_t aDstSubPathNo, VnPath* aSrcPath,
                         int32_t aSrcSubPathNo, int32_t aFirstNode, int32_t aNoOfEdges) {
  VnStackCheck();
  VnSubPath* src = PathSlot(aSrcPath, aSrcSubPathNo);
  VnSubPath* dst = PathSlot(aDstPath, aDstSubPathNo);
  if (src == nullptr || dst == nullptr || aFirstNode < 0 || aFirstNode > src->NoOfEdges) return 0;
  // A negative count takes every edge from aFirstNode to the end, e.g. 10 edges from node 4 gives
  // 6.
  int64_t count = aNoOfEdges < 0 ? (int64_t)src->NoOfEdges - aFirstNode : (int64_t)aNoOfEdges;
  if ((int64_t)aFirstNode + count > src->NoOfEdges) return 0;
  const bool joined = dst->PositionSet != 0;
  if (AddableSlot(aDstPath, aDstSubPathNo, count + (joined ? 1 : 0)) == nullptr) return 0;

  /* Source nodes are read before any node beyond them is written, so a copy
     within one sub-path is safe. */
  const float* from = VnSubPathNodes(src) + 2 * aFirstNode;
  float x, y;
  // Source nodes are already in the source's path coordinates and pass through the destination's
  // matrix again.
  Transform(aDstPath, from[0], from[1], &x, &y);
  if (joined) {
    Append(dst, x, y);
  } else {
    // Without a start point the first copied node becomes the destination's start, and earlier
    // edges are dropped.
    dst->NoOfEdges = 0;
    VnSubPathNodes(dst)[0] = x;
    VnSubPathNodes(dst)[1] = y;
  }
  const int32_t first = dst->NoOfEdges;
  for (int64_t i = 1; i <= count; i++) {
    Transform(aDstPath, from[2 * i], from[2 * i + 1], &x, &y);
    Append(dst, x, y);
  }
  // A copy of no edges into an unstarted sub-path only sets its start point, without opening a
  // figure.
  if (dst->NoOfEdges > 0) {
    Opened(aDstPath, dst);
  } else {
    dst->PositionSet = 1;
    Touch(aDstPath, dst);
  }
  return first;
}

void VnCloseSubPath(VnPath* aPath, int32_t aSubPathNo) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  // Only a figure with edges added since its start can be closed, and only once.
  if (sub == nullptr || sub->Closed || !sub->OpenFigure) return;
  sub->OpenFigure = 0;
  sub->Closed = 1;
  float* nodes = VnSubPathNodes(sub);
  float* last = nodes + 2 * sub->NoOfEdges;
  const float dx = last[0] - nodes[0], dy = last[1] - nodes[1];
  // An end within 0.001 of the start in each axis is snapped onto it, so the outline closes
  // without a tiny extra edge.
  if (dx >= -0.001f && dx <= 0.001f && dy >= -0.001f && dy <= 0.001f) {
    last[0] = nodes[0];
    last[1] = nodes[1];
  } else {
    /* The spare edge of the allocation. */
    Append(sub, nodes[0], nodes[1]);
  }
  // Once closed, AddableSlot refuses further edges until VnBeginSubPath or VnInitSubPath restarts
  // it.
  Touch(aPath, sub);
}

int32_t VnShiftSubPathNodes(VnPath* aPath, int32_t aSubPathNo, int32_t aCount, float aDeltaX,
                            float aDeltaY) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr || aCount < 1 || !sub->PositionSet || sub->Closed) return 0;
  // The count is clamped to the edges present; removing all of them leaves the last node as the
  // only point.
  const int32_t removed = aCount < sub->NoOfEdges ? aCount : sub->NoOfEdges;
  float* nodes = VnSubPathNodes(sub);
  const int32_t remaining = sub->NoOfEdges - removed;
  // The areas overlap, so memmove is needed. With 5 edges and aCount 2, nodes 2 to 5 move to 0 to
  // 3, leaving 3 edges.
  memmove(nodes, nodes + 2 * removed, (size_t)(remaining + 1) * 2 * sizeof(float));
  sub->NoOfEdges = remaining;
  // The offset is added in path coordinates, without the matrix, to every remaining node including
  // the new start.
  for (int32_t i = 0; i <= remaining; i++) {
    nodes[2 * i] += aDeltaX;
    nodes[2 * i + 1] += aDeltaY;
  }
  sub->OpenFigure = remaining > 0 ? 1 : 0;
  Touch(aPath, sub);
  return removed;
}

void VnSetSubPathNode(VnPath* aPath, int32_t aSubPathNo, int32_t aNodeNo, float aX, float aY) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr || aNodeNo < 0 || aNodeNo > sub->NoOfEdges) return;
  float* nodes = VnSubPathNodes(sub);
  float x, y;
  Transform(aPath, aX, aY, &x, &y);
  nodes[2 * aNodeNo] = x;
  nodes[2 * aNodeNo + 1] = y;
  // In a closed sub-path node 0 and the last node are the same point, so both are moved together.
  if (sub->Closed && (aNodeNo == 0 || aNodeNo == sub->NoOfEdges)) {
    const int32_t other = aNodeNo == 0 ? sub->NoOfEdges : 0;
    nodes[2 * other] = x;
    nodes[2 * other + 1] = y;
  }
  Touch(aPath, sub);
}

float VnGetSubPathNodeX(VnPath* aPath, int32_t aSubPathNo, int32_t aNodeNo) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr || aNodeNo < 0 || aNodeNo > sub->NoOfEdges) return 0.0f;
  // The value is in path coordinates, i.e. after the matrix current when the node was set, not
  // mapped back.
  return VnSubPathNodes(sub)[2 * aNodeNo];
}

float VnGetSubPathNodeY(VnPath* aPath, int32_t aSubPathNo, int32_t aNodeNo) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr || aNodeNo < 0 || aNodeNo > sub->NoOfEdges) return 0.0f;
  return VnSubPathNodes(sub)[2 * aNodeNo + 1];
}

int32_t VnSetNoOfSubPathEdges(VnPath* aPath, int32_t aSubPathNo, int32_t aNoOfEdges) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr) return 0;
  // The count is clamped to 0 to MaxNoOfEdges; nodes that become new edges are set to (0, 0).
  int32_t count = aNoOfEdges < 0 ? 0 : aNoOfEdges > sub->MaxNoOfEdges ? sub->MaxNoOfEdges : aNoOfEdges;
  const int32_t old = sub->NoOfEdges;
  float* nodes = VnSubPathNodes(sub);
  for (int32_t i = old + 1; i <= count; i++) {
    nodes[2 * i] = 0.0f;
    nodes[2 * i + 1] = 0.0f;
  }
  sub->NoOfEdges = count;
  sub->PositionSet = count > 0 ? 1 : 0;
  sub->OpenFigure = count > 0 ? 1 : 0;
  Touch(aPath, sub);
  // The result is the change in edges, which is negative when the sub-path is shortened.
  return count - old;
}

int32_t VnGetNoOfSubPathEdges(VnPath* aPath, int32_t aSubPathNo) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  return sub ? sub->NoOfEdges : 0;
}

int32_t VnGetNoOfFreeSubPathEdges(VnPath* aPath, int32_t aSubPathNo) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  // A closed sub-path takes no more edges, so it reports no free room.
  if (sub == nullptr || sub->Closed) return 0;
  return sub->MaxNoOfEdges - sub->NoOfEdges;
}

VnBool VnIsSubPathClosed(VnPath* aPath, int32_t aSubPathNo) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  return sub && sub->Closed ? 1 : 0;
}

VnRect VnGetSubPathBounds(VnPath* aPath, int32_t aSubPathNo) {
  VnStackCheck();
  VnSubPath* sub = PathSlot(aPath, aSubPathNo);
  if (sub == nullptr) return VnRect{0, 0, 0, 0};
  // A sub-path with no edges is skipped by UpdatePath and keeps whatever BoundsValid it had; after
  // VnBeginSubPath that is 0, giving an empty rectangle.
  UpdatePath(aPath);
  return sub->BoundsValid ? sub->Bounds : VnRect{0, 0, 0, 0};
}

VnRect VnGetPathBounds(VnPath* aPath) {
  VnStackCheck();
  if (aPath == nullptr) return VnRect{0, 0, 0, 0};
  UpdatePath(aPath);
  return aPath->Bounds;
}

/*******************************************************************************
 * Matrix
 ******************************************************************************/

void VnInitPathMatrix(VnPath* aPath) {
  VnStackCheck();
  // Resetting the matrix leaves the saved stack as it is.
  if (aPath) SetIdentity(aPath->Matrix);
}

void VnTranslatePathMatrix(VnPath* aPath, float aDeltaX, float aDeltaY) {
  VnStackCheck();
  if (aPath == nullptr) return;
  float* m = aPath->Matrix;
  // The translation is applied before the current matrix: after scaling by 2, a delta of (5, 0)
  // moves points by 10.
  m[2] += m[0] * aDeltaX + m[1] * aDeltaY;
  m[5] += m[3] * aDeltaX + m[4] * aDeltaY;
}

void VnScalePathMatrix(VnPath* aPath, float aScaleX, float aScaleY) {
  VnStackCheck();
  if (aPath == nullptr) return;
  float* m = aPath->Matrix;
  // Column scaling, so the scale also acts in the current user space before the existing
  // transform.
  m[0] *= aScaleX;
  m[3] *= aScaleX;
  m[1] *= aScaleY;
  m[4] *= aScaleY;
}

void VnRotatePathMatrix(VnPath* aPath, float aAngle) {
  VnStackCheck();
  if (aPath == nullptr) return;
  // The rotation is composed into the first two columns; the translation column is kept, so
  // rotation happens about the user-space origin.
  const float s = VnMathSin(aAngle), k = VnMathCos(aAngle);
  float* m = aPath->Matrix;
  const float a = m[0], b = m[1], d = m[3], e = m[4];
  m[0] = a * k + b * s;
  m[1] = b * k - a * s;
  m[3] = d * k + e * s;
  m[4] = e * k - d * s;
}

void VnPushPathMatrix(VnPath* aPath) {
  VnStackCheck();
  if (aPath == nullptr) return;
  // When no memory can be had the error is reported and the stack stays unchanged.
  VnPathMatrixEntry* entry = static_cast<VnPathMatrixEntry*>(AllocPathMemory(kMatrixEntrySize, kErrorNoPathMatrixMemory));
  if (entry == nullptr) return;
  memcpy(entry->Matrix, aPath->Matrix, sizeof(entry->Matrix));
  entry->Next = aPath->MatrixStack;
  aPath->MatrixStack = entry;
}

void VnPopPathMatrix(VnPath* aPath) {
  VnStackCheck();
  if (aPath == nullptr) return;
  VnPathMatrixEntry* entry = aPath->MatrixStack;
  if (entry == nullptr) {
    // Popping an empty stack resets the matrix to the identity rather than failing.
    SetIdentity(aPath->Matrix);
    return;
  }
  memcpy(aPath->Matrix, entry->Matrix, sizeof(entry->Matrix));
  aPath->MatrixStack = entry->Next;
  FreePathMemory(entry, kMatrixEntrySize);
}

/*******************************************************************************
 * Derived values and the fill edge list
 ******************************************************************************/

void UpdatePath(VnPath* aPath) {
  if (aPath == nullptr || aPath->BoundsValid) return;
  int32_t open = 0, closed = 0, edges = 0;
  VnRect bounds = {0, 0, 0, 0};
  for (int32_t i = 0; i < aPath->MaxNoOfSubPaths; i++) {
    VnSubPath* sub = aPath->SubPaths[i];
    // Sub-paths without edges add nothing to the counts or the bounds.
    if (sub == nullptr || sub->NoOfEdges <= 0) continue;
    if (!sub->BoundsValid) {
      const float* nodes = VnSubPathNodes(sub);
      float minX = nodes[0], maxX = nodes[0], minY = nodes[1], maxY = nodes[1];
      for (int32_t k = 1; k <= sub->NoOfEdges; k++) {
        const float x = nodes[2 * k], y = nodes[2 * k + 1];
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
      }
      // Cached sub-path bounds are reused until Touch clears them, so only changed sub-paths are
      // scanned again.
      sub->Bounds = VnRect{TruncMin(minX), TruncMin(minY), TruncMaxPlusOne(maxX), TruncMaxPlusOne(maxY)};
      sub->BoundsValid = 1;
    }
    if (sub->Closed)
      closed++;
    else
      open++;
    edges += sub->NoOfEdges;
    bounds = VnUnionRect(bounds, sub->Bounds);
  }
  aPath->NoOfOpenSubPaths = open;
  aPath->NoOfClosedSubPaths = closed;
  aPath->NoOfEdges = edges;
  aPath->Bounds = bounds;
  aPath->BoundsValid = 1;
}

int32_t VnFillEdgeListWords(VnSubPath* aSubPath) {
  /* The count, node 0, one node per edge and the closing repeat. */
  return aSubPath ? 2 * aSubPath->NoOfEdges + 5 : 0;
}

int32_t PrepareForFillPath(VnSubPath* aSubPath, int32_t* aEdges, int32_t aOffsetX,
                           int32_t aOffsetY, int32_t aScaleY) {
  if (aSubPath == nullptr || aSubPath->NoOfEdges <= 0) return 0;
  const float* nodes = VnSubPathNodes(aSubPath);
  // Word 0 is reserved for the edge count; the points follow as pairs of x and y in 1/16-pixel
  // units.
  int32_t* points = aEdges + 1;
  int32_t count = 0;
  for (int32_t i = 0; i <= aSubPath->NoOfEdges; i++) {
    const int32_t x = PathUnits(nodes[2 * i], 1, aOffsetX);
    const int32_t y = PathUnits(nodes[2 * i + 1], aScaleY, aOffsetY);
    // Consecutive nodes that land on the same point after conversion are dropped, so no
    // zero-length edges reach the rasteriser.
    if (count > 0 && points[2 * count - 2] == x && points[2 * count - 1] == y) continue;
    points[2 * count] = x;
    points[2 * count + 1] = y;
    count++;
  }
  // Fewer than two distinct points have no outline, and returning 0 keeps the caller's cursor
  // where it was.
  if (count < 2) return 0;
  /* Every outline is closed. */
  if (points[2 * count - 2] != points[0] || points[2 * count - 1] != points[1]) {
    points[2 * count] = points[0];
    points[2 * count + 1] = points[1];
    count++;
  }
  aEdges[0] = count - 1;
  // The words written: for an open triangle of 3 edges, 4 points with the closing repeat give 3
  // edges and 9 words.
  return 1 + 2 * count;
}
