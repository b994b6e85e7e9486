/*
 * Graphics engine: the warp emulation loop.
 *
 * The source area is mapped onto the destination quadrilateral row by row:
 * each row's centre line is intersected with the four edges, the leftmost
 * and rightmost crossings give the run of pixels and the homogeneous source
 * values (u z, v z, z) at its ends, and the worker samples the source along
 * the run. Affine warps (equal z) make one call per row; perspective warps
 * divide by z at the ends of pieces of at most 16 pixels.
 *
 * The row workers read their samples unclamped (bilinear: one pixel either
 * side). Every call is therefore split: the pixels whose whole footprint lies
 * inside the source area go to the worker directly, the few at the area's
 * edges are sampled one by one from a 3 x 3 copy of their neighbourhood with
 * the coordinates clamped into the area, so no read leaves the source area.
 */
#include <string.h>

#include "vnemul.h"
#include "vnemul_internal.h"
#include "vnrte.h"

namespace vnemul {
namespace {

constexpr int64_t kOne = 0x10000;           /* z = 1.0 in 16.16 */
constexpr int32_t kNarrowLimit = 32000;     /* 1/8 pixel */
constexpr int64_t kCoordLimit = 1LL << 23;  /* corners kept within +-2^20 pixels */
constexpr int64_t kZLimit = 1LL << 27;      /* weights within +-2048 */
constexpr int kFraction = 8;                /* extra fraction bits of crossing x */
constexpr int32_t kBias = 6144;             /* added to S and T */
constexpr int32_t kMaxSize = 32767;         /* source sizes the 32-bit sampling supports */

inline int64_t Clamp64(int64_t aValue, int64_t aLow, int64_t aHigh) {
  return aValue < aLow ? aLow : (aValue > aHigh ? aHigh : aValue);
}
inline int64_t FloorDiv(int64_t aA, int64_t aB) {
  int64_t q = aA / aB;
  if ((aA % aB != 0) && ((aA < 0) != (aB < 0))) q--;
  return q;
}
inline int64_t CeilDiv(int64_t aA, int64_t aB) { return -FloorDiv(-aA, aB); }
inline int64_t RoundDiv(int64_t aA, int64_t aB) {  /* aB > 0, halves away from zero */
  return aA >= 0 ? (aA + aB / 2) / aB : -((-aA + aB / 2) / aB);
}

/* 2^62 / range by shift and subtract (62 quotient bits), negated for a
   negative range. */
int64_t GetInverseRange(int64_t aRange) {
  uint64_t divisor = static_cast<uint64_t>(aRange < 0 ? -aRange : aRange);
  uint64_t remainder = 0;
  uint64_t quotient = 0;
  /* 2^62 = 1 followed by 62 zero bits. */
  for (int bit = 62; bit >= 0; bit--) {
    remainder = (remainder << 1) | (bit == 62 ? 1u : 0u);
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
  }
  int64_t inverse = static_cast<int64_t>(quotient);
  return aRange < 0 ? -inverse : inverse;
}

/* The fraction of the range reached at aOffset, in 2^31 units. */
inline int64_t GetInterpolationFactor(int64_t aInverse, int64_t aOffset) {
  return static_cast<int64_t>((static_cast<uint64_t>(aInverse) * static_cast<uint64_t>(aOffset)) >> 31);
}

/* aDelta x factor >> 31 (signed). */
inline int64_t InterpolateInRange(int64_t aDelta, int64_t aFactor) { return (aDelta * aFactor) >> 31; }

/* One corner: position (1/8 pixel) and homogeneous source values (16.16). */
struct Corner {
  int64_t x, y, uz, vz, z;
};

/* One edge, oriented downwards (a.y <= b.y). */
struct Edge {
  Corner a, b;
  int64_t height;
  int64_t inverse;
};

/* A crossing: x in 1/8 pixel with kFraction more bits, and the homogeneous
   values there. */
struct Crossing {
  int64_t x, uz, vz, z;
};

/* Everything a row's run needs to call the worker safely. */
struct WarpContext {
  VnSurfaceMemory* dst;
  VnSurfaceMemory* src;
  void* dstOrigin1;
  void* dstOrigin2;
  int32_t srcWidth, srcHeight;
  int64_t safeS[2], safeT[2];  /* S and T whose samples stay inside */
  const VnGradient* gradient;
  VnWarpRowProc worker;
  int64_t drawX1, drawX2;      /* the columns drawn */
};

/* S values (28 fraction bits) for which a nearest or bilinear sample and its
   neighbours lie inside a source of aSize pixels: q = S >> 12 with
   aSize x q in [8, 16 x aSize - 8) x 4096. */
void SafeRange(int32_t aSize, int64_t aRange[2]) {
  int64_t qlo = CeilDiv(32768, aSize);
  int64_t qhi = FloorDiv(65536LL * aSize - 32769, aSize);
  aRange[0] = qlo * 4096;
  aRange[1] = qhi * 4096 + 4095;
}

/* The indices i in [0, n) with lo <= v0 + i x d <= hi, as [first, last). */
void LinearInterval(int64_t aV0, int64_t aD, int32_t aN, const int64_t aRange[2], int64_t& aFirst,
                    int64_t& aLast) {
  int64_t first = 0, last = aN;
  if (aD == 0) {
    if (aV0 < aRange[0] || aV0 > aRange[1]) last = 0;
  } else if (aD > 0) {
    first = CeilDiv(aRange[0] - aV0, aD);
    last = FloorDiv(aRange[1] - aV0, aD) + 1;
  } else {
    first = CeilDiv(aRange[1] - aV0, aD);
    last = FloorDiv(aRange[0] - aV0, aD) + 1;
  }
  if (first > aFirst) aFirst = first;
  if (last < aLast) aLast = last;
}

/* Positions the destination planes at pixel (x, row). */
void PlaceDestination(WarpContext& aC, int64_t aX, int64_t aRow) {
  aC.dst->Pixel1 = aC.dstOrigin1;
  aC.dst->Pixel2 = aC.dstOrigin2;
  aC.dst->Pixel1 = vnemul::Move(aC.dst->Pixel1, aX * aC.dst->Pitch1X + aRow * aC.dst->Pitch1Y);
  aC.dst->Pixel2 = vnemul::Move(aC.dst->Pixel2, aX * aC.dst->Pitch2X + aRow * aC.dst->Pitch2Y);
}

/* One pixel whose footprint reaches beyond the source area: sampled from a
   3 x 3 neighbourhood with the coordinates clamped into the area. */
void EdgePixel(WarpContext& aC, int64_t aX, int64_t aRow, int64_t aS, int64_t aT) {
  int32_t s = static_cast<int32_t>(Clamp64(aS, 0, (1LL << 28) - 1));
  int32_t t = static_cast<int32_t>(Clamp64(aT, 0, (1LL << 28) - 1));
  int32_t col = static_cast<int32_t>((static_cast<int64_t>(aC.srcWidth) * (s >> 12)) >> 16);
  int32_t row = static_cast<int32_t>((static_cast<int64_t>(aC.srcHeight) * (t >> 12)) >> 16);
  int32_t size = aC.src->Pitch1X;
  if (size < 1 || size > 4) return;
  alignas(4) uint8_t scratch[3 * 3 * 4];
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) {
      int64_t sx = Clamp64(col - 1 + c, 0, aC.srcWidth - 1);
      int64_t sy = Clamp64(row - 1 + r, 0, aC.srcHeight - 1);
      const void* p = vnemul::Move(aC.src->Pixel1, sy * aC.src->Pitch1Y + sx * size);
      memcpy(scratch + (r * 3 + c) * size, p, static_cast<size_t>(size));
    }
  VnSurfaceMemory around = *aC.src;
  around.Pitch1Y = 3 * size;
  /* The worker adds row x pitch + col x size: that lands on the centre. */
  around.Pixel1 = vnemul::Move(scratch, static_cast<int64_t>(size) + 3 * size -
                                            static_cast<int64_t>(col) * size -
                                            static_cast<int64_t>(row) * around.Pitch1Y);
  PlaceDestination(aC, aX, aRow);
  aC.worker(aC.dst, &around, 1, s, t, 0, 0, aC.srcWidth, aC.srcHeight, aC.gradient);
}

/* Calls the worker for n pixels from x on with S0 + i dS, T0 + i dT (exact
   values), keeping every read inside the source area. */
void CallRun(WarpContext& aC, int64_t aX, int64_t aRow, int32_t aN, int64_t aS0, int64_t aT0, int64_t aDS,
             int64_t aDT) {
  if (aN <= 0) return;
  aDS = Clamp64(aDS, INT32_MIN, INT32_MAX);
  aDT = Clamp64(aDT, INT32_MIN, INT32_MAX);
  /* Only the columns drawn; the others' values are stepped over. */
  if (aX < aC.drawX1) {
    const int64_t skip = aC.drawX1 - aX;
    if (skip >= aN) return;
    aS0 += skip * aDS;
    aT0 += skip * aDT;
    aX += skip;
    aN -= static_cast<int32_t>(skip);
  }
  if (aX + aN > aC.drawX2) {
    if (aX >= aC.drawX2) return;
    aN = static_cast<int32_t>(aC.drawX2 - aX);
  }
  int64_t first = 0, last = aN;
  LinearInterval(aS0, aDS, aN, aC.safeS, first, last);
  LinearInterval(aT0, aDT, aN, aC.safeT, first, last);
  if (first >= last) first = last = aN;
  for (int64_t i = 0; i < first; i++) EdgePixel(aC, aX + i, aRow, aS0 + i * aDS, aT0 + i * aDT);
  if (last > first) {
    PlaceDestination(aC, aX + first, aRow);
    aC.worker(aC.dst, aC.src, static_cast<int32_t>(last - first), static_cast<int32_t>(aS0 + first * aDS),
              static_cast<int32_t>(aT0 + first * aDT), static_cast<int32_t>(aDS), static_cast<int32_t>(aDT),
              aC.srcWidth, aC.srcHeight, aC.gradient);
  }
  for (int64_t i = last; i < aN; i++) EdgePixel(aC, aX + i, aRow, aS0 + i * aDS, aT0 + i * aDT);
}

/* The crossing of an edge with the centre line yc, or false. */
bool Cross(const Edge& aE, int64_t aYc, bool aWide, Crossing& aOut) {
  if (aYc < aE.a.y || aYc > aE.b.y) return false;
  int64_t dy = aYc - aE.a.y;
  int64_t h = aE.height;
  if (aWide) {
    int64_t f = GetInterpolationFactor(aE.inverse, dy);
    aOut.x = aE.a.x * (1 << kFraction) + (((aE.b.x - aE.a.x) * f) >> (31 - kFraction));
    aOut.uz = aE.a.uz + InterpolateInRange(aE.b.uz - aE.a.uz, f);
    aOut.vz = aE.a.vz + InterpolateInRange(aE.b.vz - aE.a.vz, f);
    aOut.z = aE.a.z + InterpolateInRange(aE.b.z - aE.a.z, f);
  } else {
    aOut.x = aE.a.x * (1 << kFraction) + RoundDiv((aE.b.x - aE.a.x) * dy * (1 << kFraction), h);
    aOut.uz = aE.a.uz + RoundDiv((aE.b.uz - aE.a.uz) * dy, h);
    aOut.vz = aE.a.vz + RoundDiv((aE.b.vz - aE.a.vz) * dy, h);
    aOut.z = aE.a.z + RoundDiv((aE.b.z - aE.a.z) * dy, h);
  }
  return true;
}

/* S and T (28 fraction bits, biased) of the homogeneous values
   num / den where num = value at the left crossing x dx + change x p. */
inline int64_t Project(int64_t aNum, int64_t aDen) {
  if (aDen <= 0) return aNum >= 0 ? INT32_MAX : INT32_MIN;
  uint64_t magnitude = static_cast<uint64_t>(aNum < 0 ? -aNum : aNum) | static_cast<uint64_t>(aDen);
  int shift = 0;
  while ((magnitude >> shift) >= (1ULL << 34)) shift++;
  int64_t den = aDen >> shift;
  if (den == 0) return aNum >= 0 ? INT32_MAX : INT32_MIN;
  int64_t value = (aNum >> shift) * (1LL << 28) / den + kBias;
  return Clamp64(value, INT32_MIN, INT32_MAX);
}

/* The corners in the loop's fixed point: positions clamped, an affine
   warp's equal weights made 1 (they describe the same mapping), the
   homogeneous source corner (u, v) x z. Sets aWide when a position needs
   the wide arithmetic. */
void SetUpCorners(const int32_t aCorners[12], bool aAffine, bool& aWide, Corner aCorner[4]) {
  static const int kU[4] = {0, 1, 1, 0};
  static const int kV[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; k++) {
    int32_t x = aCorners[3 * k], y = aCorners[3 * k + 1];
    if (x < -kNarrowLimit || x > kNarrowLimit || y < -kNarrowLimit || y > kNarrowLimit) aWide = true;
    aCorner[k].x = Clamp64(x, -kCoordLimit, kCoordLimit);
    aCorner[k].y = Clamp64(y, -kCoordLimit, kCoordLimit);
    aCorner[k].z = aAffine ? kOne : Clamp64(aCorners[3 * k + 2], -kZLimit, kZLimit);
    aCorner[k].uz = kU[k] ? aCorner[k].z : 0;
    aCorner[k].vz = kV[k] ? aCorner[k].z : 0;
  }
}

/* The four edges, each from its upper to its lower end, and the
   quadrilateral's vertical extent. */
void SetUpEdges(const Corner aCorner[4], Edge aEdge[4], int64_t& aMinY, int64_t& aMaxY) {
  aMinY = aMaxY = aCorner[0].y;
  for (int k = 0; k < 4; k++) {
    const Corner& p = aCorner[k];
    const Corner& q = aCorner[(k + 1) & 3];
    aEdge[k].a = p.y <= q.y ? p : q;
    aEdge[k].b = p.y <= q.y ? q : p;
    aEdge[k].height = aEdge[k].b.y - aEdge[k].a.y;
    aEdge[k].inverse = aEdge[k].height > 0 ? GetInverseRange(aEdge[k].height) : 0;
    if (p.y < aMinY) aMinY = p.y;
    if (p.y > aMaxY) aMaxY = p.y;
  }
}

/* The leftmost and rightmost crossing of the edges with the centre line
   yc (a horizontal edge on it crosses at both ends); false for none. */
bool RowCrossings(const Edge aEdge[4], int64_t aYc, bool aWide, Crossing& aLeft, Crossing& aRight) {
  bool any = false;
  for (int k = 0; k < 4; k++) {
    const Edge& e = aEdge[k];
    Crossing points[2];
    int count = 0;
    if (e.height == 0) {
      if (aYc != e.a.y) continue;
      points[0] = {e.a.x * (1 << kFraction), e.a.uz, e.a.vz, e.a.z};
      points[1] = {e.b.x * (1 << kFraction), e.b.uz, e.b.vz, e.b.z};
      count = 2;
    } else if (Cross(e, aYc, aWide, points[0])) {
      count = 1;
    }
    for (int i = 0; i < count; i++) {
      if (!any || points[i].x < aLeft.x) aLeft = points[i];
      if (!any || points[i].x > aRight.x) aRight = points[i];
      any = true;
    }
  }
  return any;
}

/* One destination row of n pixels from x0 between the two crossings; p0
   is the first pixel centre relative to the left crossing and dx the
   distance of the crossings (> 0). */
struct RowRun {
  Crossing left, right;
  int64_t x0, dstRow, p0, dx;
  int32_t n;
};

constexpr int64_t kPixel = 8 << kFraction;

/* Affine: S and T step linearly along the row, one worker call. */
void AffineRow(WarpContext& aC, const RowRun& aR) {
  int64_t du = (aR.right.uz - aR.left.uz) * 4096;
  int64_t dv = (aR.right.vz - aR.left.vz) * 4096;
  int64_t s0 = aR.left.uz * 4096 + kBias + du * aR.p0 / aR.dx;
  int64_t t0 = aR.left.vz * 4096 + kBias + dv * aR.p0 / aR.dx;
  CallRun(aC, aR.x0, aR.dstRow, aR.n, s0, t0, du * kPixel / aR.dx, dv * kPixel / aR.dx);
}

/* Perspective: the homogeneous values projected every 16 pixels, stepped
   linearly in between; pixels at both ends whose source row lies outside
   the source are dropped. */
void PerspectiveRow(WarpContext& aC, const RowRun& aR) {
  const Crossing& left = aR.left;
  int64_t duz = aR.right.uz - left.uz, dvz = aR.right.vz - left.vz, dz = aR.right.z - left.z;
  /* The homogeneous values at pixel i, scaled by dx. */
  auto at = [&](int64_t aI, int64_t& aS, int64_t& aT) {
    int64_t p = aR.p0 + kPixel * aI;
    int64_t den = left.z * aR.dx + dz * p;
    aS = Project(left.uz * aR.dx + duz * p, den);
    aT = Project(left.vz * aR.dx + dvz * p, den);
  };
  auto kept = [&](int64_t aI) {
    int64_t s, t;
    at(aI, s, t);
    int64_t y = ((t - kBias) * aC.srcHeight) >> 16;
    return y >= -1536 && (y >> 8) + 7 < 16LL * aC.srcHeight;
  };
  int64_t first = 0, last = aR.n;
  while (first < last && !kept(first)) first++;
  while (last > first && !kept(last - 1)) last--;
  int64_t sa, ta;
  at(first, sa, ta);
  for (int64_t i = first; i < last;) {
    int32_t len = static_cast<int32_t>(last - i < 16 ? last - i : 16);
    int64_t sb, tb;
    at(i + len, sb, tb);
    int64_t ds, dt;
    if (len == 16) {
      ds = (sb - sa) >> 4;
      dt = (tb - ta) >> 4;
    } else {
      ds = RoundDiv(sb - sa, len);
      dt = RoundDiv(tb - ta, len);
    }
    CallRun(aC, aR.x0 + i, aR.dstRow, len, sa, ta, ds, dt);
    sa = sb;
    ta = tb;
    i += len;
  }
}

}  // namespace


void EmulateWarp(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, const int32_t aCorners[12], int32_t aSrcX,
                 int32_t aSrcY, int32_t aSrcWidth, int32_t aSrcHeight, int32_t aClipX1, int32_t aClipY1,
                 int32_t aClipX2, int32_t aClipY2, const VnGradient* aGradient, VnWarpRowProc aWorker,
                 int32_t aForceWide, int32_t aForcePerspective, int32_t aRunX1, int32_t aRunX2) {
  if (aSrcWidth <= 0 || aSrcHeight <= 0 || aSrcWidth > kMaxSize || aSrcHeight > kMaxSize) return;
  if (aClipX1 >= aClipX2 || aClipY1 >= aClipY2) return;

  bool affine = aCorners[2] == aCorners[5] && aCorners[2] == aCorners[8] && aCorners[2] == aCorners[11] &&
                !aForcePerspective;
  bool wide = aForceWide != 0;
  Corner corner[4];
  SetUpCorners(aCorners, affine, wide, corner);
  Edge edge[4];
  int64_t minY, maxY;
  SetUpEdges(corner, edge, minY, maxY);

  WarpContext c;
  c.dst = aDst;
  c.src = aSrc;
  vnemul::PlaneKeeper keepDst(aDst);
  vnemul::PlaneKeeper keepSrc(aSrc);
  vnemul::MoveTo(aSrc, aSrcX, aSrcY);
  c.dstOrigin1 = aDst->Pixel1;
  c.dstOrigin2 = aDst->Pixel2;
  c.srcWidth = aSrcWidth;
  c.srcHeight = aSrcHeight;
  SafeRange(aSrcWidth, c.safeS);
  SafeRange(aSrcHeight, c.safeT);
  c.gradient = aGradient;
  c.worker = aWorker;
  c.drawX1 = aClipX1;
  c.drawX2 = aClipX2;
  const int64_t runX1 = aRunX1 < aClipX1 ? aRunX1 : aClipX1;
  const int64_t runX2 = aRunX2 > aClipX2 ? aRunX2 : aClipX2;

  int64_t rowFirst = static_cast<int64_t>(aClipY1) * 8;
  int64_t topRow = (minY + 3) & ~static_cast<int64_t>(7);
  if (topRow > rowFirst) rowFirst = topRow;
  int64_t rowLimit = static_cast<int64_t>(aClipY2) * 8;
  int64_t bottomRow = (maxY + 3) & ~static_cast<int64_t>(7);
  if (bottomRow < rowLimit) rowLimit = bottomRow;

  for (int64_t row = rowFirst; row + 4 < rowLimit; row += 8) {
    RowRun run{};
    if (!RowCrossings(edge, row + 4, wide, run.left, run.right)) continue;
    /* Pixel centres from the crossings rounded to 1/8 pixel. */
    constexpr int64_t kHalf = 1 << (kFraction - 1);
    int64_t px0 = (((run.left.x + kHalf) >> kFraction) + 3) & ~static_cast<int64_t>(7);
    int64_t px1 = (((run.right.x + kHalf) >> kFraction) + 3) & ~static_cast<int64_t>(7);
    if (px0 < runX1 * 8) px0 = runX1 * 8;
    if (px1 > runX2 * 8) px1 = runX2 * 8;
    if (px0 >= px1 || px1 <= static_cast<int64_t>(aClipX1) * 8 || px0 >= static_cast<int64_t>(aClipX2) * 8) continue;
    run.n = static_cast<int32_t>((px1 - px0) / 8);
    run.x0 = px0 / 8;
    run.dstRow = row / 8;
    run.dx = run.right.x - run.left.x;                    /* > 0: the run is not empty */
    run.p0 = ((px0 + 4) << kFraction) - run.left.x;       /* first pixel centre */
    if (affine) {
      AffineRow(c, run);
    } else {
      PerspectiveRow(c, run);
    }
  }
}

}  // namespace vnemul

void VnEmulateWarp(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aX1, int32_t aY1, int32_t aZ1,
                   int32_t aX2, int32_t aY2, int32_t aZ2, int32_t aX3, int32_t aY3, int32_t aZ3,
                   int32_t aX4, int32_t aY4, int32_t aZ4, int32_t aSrcX, int32_t aSrcY, int32_t aSrcWidth,
                   int32_t aSrcHeight, int32_t aClipX1, int32_t aClipY1, int32_t aClipX2, int32_t aClipY2,
                   const VnGradient* aGradient, VnWarpRowProc aWorker) {
  const int32_t corners[12] = {aX1, aY1, aZ1, aX2, aY2, aZ2, aX3, aY3, aZ3, aX4, aY4, aZ4};
  vnemul::EmulateWarp(aDst, aSrc, corners, aSrcX, aSrcY, aSrcWidth, aSrcHeight, aClipX1, aClipY1, aClipX2,
                      aClipY2, aGradient, aWorker, 0, 0);
}

void VnEmulateWarpPart(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, const int32_t aCorners[12], int32_t aSrcX,
                       int32_t aSrcY, int32_t aSrcWidth, int32_t aSrcHeight, int32_t aClipX1, int32_t aClipY1,
                       int32_t aClipX2, int32_t aClipY2, int32_t aRunX1, int32_t aRunX2,
                       const VnGradient* aGradient, VnWarpRowProc aWorker) {
  vnemul::EmulateWarp(aDst, aSrc, aCorners, aSrcX, aSrcY, aSrcWidth, aSrcHeight, aClipX1, aClipY1, aClipX2,
                      aClipY2, aGradient, aWorker, 0, 0, aRunX1, aRunX2);
}
