/*
 * Graphics engine: the polygon rasteriser and the polygon fill loop.
 *
 * Each row is sampled on one line (8/16 below its top) or, anti-aliased, on
 * four (2/16, 6/16, 10/16, 14/16). Crossings of the edges with a sample line
 * are collected in a row-sized work buffer: winding counters per quarter
 * pixel (non-zero, anti-aliased), per pixel (non-zero), or parity bits per
 * quarter or pixel (even-odd). A walk over the covered span turns them into
 * coverage bytes and clears them again.
 */
#include "vnpolygon.h"

#include <string.h>

#include "vnemul_internal.h"
#include "vnrte.h"

namespace {

/* Calls aVisit(x, direction) for every edge crossing the sample line ys:
   x in 1/16 pixel, direction +1 for an edge going down, -1 going up. An
   edge covers the lines y0 <= ys < y1 (half open), so closed polygons cross
   every line an even number of times. */
template <class Visit>
inline void ForEachCrossing(const int32_t* aEdges, int32_t aYs, Visit aVisit) {
  const int32_t* p = aEdges;
  for (;;) {
    int32_t n = *p++;
    if (n <= 0) return;
    const int32_t* end = p + 2 * n;
    while (p < end) {
      int32_t y0 = p[1];
      int32_t y1 = p[3];
      /* Runs of points all above or all below the line are passed quickly. */
      if ((y0 > aYs && y1 > aYs) || (y0 <= aYs && y1 <= aYs)) {
        p += 2;
        continue;
      }
      int32_t x0 = p[0];
      int32_t x1 = p[2];
      int64_t num = static_cast<int64_t>(x1 - static_cast<int64_t>(x0)) * (static_cast<int64_t>(aYs) - y0);
      int64_t den = static_cast<int64_t>(y1) - y0;
      int64_t x = x0 + num / den;
      aVisit(x, y1 > y0 ? 1 : -1);
      p += 2;
    }
    p += 2; /* the closing point */
  }
}

inline int32_t Abs(int32_t aValue) { return aValue < 0 ? -aValue : aValue; }

/* Coverage of a run without crossings from the number of sample lines
   inside (0..4). */
inline uint8_t RunCoverage(int32_t aInside) { return aInside >= 4 ? 255 : static_cast<uint8_t>(aInside * 64); }

inline int32_t PopCount4(uint32_t aBits) {
  return static_cast<int32_t>((aBits & 1) + ((aBits >> 1) & 1) + ((aBits >> 2) & 1) + ((aBits >> 3) & 1));
}

/* Finishes a row: the span from lo to hi (inclusive) after clamping. */
inline int32_t Span(int32_t aLo, int32_t aHi, int32_t* aFirst) {
  if (aLo > aHi) return 0;
  if (aFirst) *aFirst = aLo;
  return aHi - aLo + 1;
}

/* Quarter-pixel index of a crossing relative to the row start (x16 +2). */
inline int64_t QuarterOf(int64_t aX, int32_t aRowX) { return (aX - aRowX + 2) >> 2; }
/* Pixel index of a crossing, rounded to the nearest pixel boundary. */
inline int64_t PixelOf(int64_t aX, int32_t aRowX) { return (aX - aRowX + 8) >> 4; }

constexpr int32_t kSampleAA[4] = {2, 6, 10, 14};

}  // namespace

int32_t RasterPolygonRow_AA_NZW(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                                int32_t aY, const int32_t* aEdges, int32_t* aFirst) {
  if (aWidth <= 0) return 0;
  int16_t* counters = static_cast<int16_t*>(aWork);
  const int64_t quarters = static_cast<int64_t>(aWidth) * 4;
  int32_t start = 0;   /* winding left of the row, summed over the lines */
  int32_t inRow = 0;   /* crossings within the row */
  int64_t minQ = quarters, maxQ = -1;
  for (int line = 0; line < 4; line++) {
    ForEachCrossing(aEdges, aY + kSampleAA[line], [&](int64_t aXc, int32_t aDir) {
      int64_t q = QuarterOf(aXc, aX);
      if (q < 0) {
        start += aDir;
      } else if (q < quarters) {
        inRow += aDir;
        counters[q] = static_cast<int16_t>(counters[q] + aDir);
        if (q < minQ) minQ = q;
        if (q > maxQ) maxQ = q;
      }
    });
  }
  int32_t lo = start != 0 ? 0 : static_cast<int32_t>(minQ >> 2);
  int32_t hi = maxQ < 0 ? -1 : static_cast<int32_t>(maxQ >> 2);
  if (start + inRow != 0) hi = aWidth - 1;
  if (lo > hi) return 0;

  int32_t sum = start;
  int32_t px = lo;
  while (px <= hi) {
    int16_t* c = counters + 4 * px;
    if ((c[0] | c[1] | c[2] | c[3]) == 0) {
      int32_t run = px;
      while (run <= hi && (counters[4 * run] | counters[4 * run + 1] | counters[4 * run + 2] |
                           counters[4 * run + 3]) == 0)
        run++;
      uint8_t value = RunCoverage(Abs(sum));
      if (value) memset(aCoverage + px, value, static_cast<size_t>(run - px));
      px = run;
      continue;
    }
    int32_t coverage = 0;
    for (int q = 0; q < 4; q++) {
      sum += c[q];
      c[q] = 0;
      int32_t a = Abs(sum);
      coverage += a < 4 ? a : 4;
    }
    if (coverage) aCoverage[px] = static_cast<uint8_t>(16 * coverage - 1);
    px++;
  }
  return Span(lo, hi, aFirst);
}

int32_t RasterPolygonRow_NZW(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                             int32_t aY, const int32_t* aEdges, int32_t* aFirst) {
  if (aWidth <= 0) return 0;
  int16_t* counters = static_cast<int16_t*>(aWork);
  int32_t start = 0;
  int32_t inRow = 0;
  int64_t minP = aWidth, maxP = -1;
  ForEachCrossing(aEdges, aY + 8, [&](int64_t aXc, int32_t aDir) {
    int64_t p = PixelOf(aXc, aX);
    if (p < 0) {
      start += aDir;
    } else if (p < aWidth) {
      inRow += aDir;
      counters[p] = static_cast<int16_t>(counters[p] + aDir);
      if (p < minP) minP = p;
      if (p > maxP) maxP = p;
    }
  });
  int32_t lo = start != 0 ? 0 : static_cast<int32_t>(minP);
  int32_t hi = static_cast<int32_t>(maxP);
  if (start + inRow != 0) hi = aWidth - 1;
  if (lo > hi) return 0;

  int32_t sum = start;
  int32_t px = lo;
  while (px <= hi) {
    if (counters[px] == 0) {
      int32_t run = px;
      while (run <= hi && counters[run] == 0) run++;
      if (sum != 0) memset(aCoverage + px, 255, static_cast<size_t>(run - px));
      px = run;
      continue;
    }
    sum += counters[px];
    counters[px] = 0;
    if (sum != 0) aCoverage[px] = 255;
    px++;
  }
  return Span(lo, hi, aFirst);
}

int32_t RasterPolygonRow_AA_EO(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                               int32_t aY, const int32_t* aEdges, int32_t* aFirst) {
  if (aWidth <= 0) return 0;
  uint8_t* bits = static_cast<uint8_t*>(aWork);
  const int64_t quarters = static_cast<int64_t>(aWidth) * 4;
  uint32_t start = 0;
  uint32_t inRow = 0;
  int64_t minQ = quarters, maxQ = -1;
  for (int line = 0; line < 4; line++) {
    uint8_t bit = static_cast<uint8_t>(1u << line);
    ForEachCrossing(aEdges, aY + kSampleAA[line], [&](int64_t aXc, int32_t) {
      int64_t q = QuarterOf(aXc, aX);
      if (q < 0) {
        start ^= bit;
      } else if (q < quarters) {
        inRow ^= bit;
        bits[q] ^= bit;
        if (q < minQ) minQ = q;
        if (q > maxQ) maxQ = q;
      }
    });
  }
  int32_t lo = start != 0 ? 0 : static_cast<int32_t>(minQ >> 2);
  int32_t hi = maxQ < 0 ? -1 : static_cast<int32_t>(maxQ >> 2);
  if ((start ^ inRow) != 0) hi = aWidth - 1;
  if (lo > hi) return 0;

  uint32_t state = start;
  int32_t px = lo;
  while (px <= hi) {
    uint8_t* b = bits + 4 * px;
    if ((b[0] | b[1] | b[2] | b[3]) == 0) {
      int32_t run = px;
      while (run <= hi && (bits[4 * run] | bits[4 * run + 1] | bits[4 * run + 2] | bits[4 * run + 3]) == 0)
        run++;
      uint8_t value = RunCoverage(PopCount4(state));
      if (value) memset(aCoverage + px, value, static_cast<size_t>(run - px));
      px = run;
      continue;
    }
    int32_t coverage = 0;
    for (int q = 0; q < 4; q++) {
      state ^= b[q];
      b[q] = 0;
      coverage += PopCount4(state);
    }
    if (coverage) aCoverage[px] = static_cast<uint8_t>(16 * coverage - 1);
    px++;
  }
  return Span(lo, hi, aFirst);
}

int32_t RasterPolygonRow_EO(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX,
                            int32_t aY, const int32_t* aEdges, int32_t* aFirst) {
  if (aWidth <= 0) return 0;
  uint8_t* bits = static_cast<uint8_t*>(aWork);
  uint32_t start = 0;
  uint32_t inRow = 0;
  int64_t minP = aWidth, maxP = -1;
  ForEachCrossing(aEdges, aY + 8, [&](int64_t aXc, int32_t) {
    int64_t p = PixelOf(aXc, aX);
    if (p < 0) {
      start ^= 1;
    } else if (p < aWidth) {
      inRow ^= 1;
      bits[p] ^= 1;
      if (p < minP) minP = p;
      if (p > maxP) maxP = p;
    }
  });
  int32_t lo = start != 0 ? 0 : static_cast<int32_t>(minP);
  int32_t hi = static_cast<int32_t>(maxP);
  if ((start ^ inRow) != 0) hi = aWidth - 1;
  if (lo > hi) return 0;

  uint32_t state = start;
  int32_t px = lo;
  while (px <= hi) {
    if (bits[px] == 0) {
      int32_t run = px;
      while (run <= hi && bits[run] == 0) run++;
      if (state) memset(aCoverage + px, 255, static_cast<size_t>(run - px));
      px = run;
      continue;
    }
    state ^= bits[px];
    bits[px] = 0;
    if (state) aCoverage[px] = 255;
    px++;
  }
  return Span(lo, hi, aFirst);
}

/*******************************************************************************
 * Callers
 ******************************************************************************/

namespace {

VnRasterRowProc SelectRasteriser(int32_t aNonZeroWinding, int32_t aAntialiased) {
  if (aNonZeroWinding) return aAntialiased ? RasterPolygonRow_AA_NZW : RasterPolygonRow_NZW;
  return aAntialiased ? RasterPolygonRow_AA_EO : RasterPolygonRow_EO;
}

/* Bytes of work buffer per pixel of a row. */
int32_t WorkPerPixel(int32_t aNonZeroWinding, int32_t aAntialiased) {
  if (aNonZeroWinding) return 8;
  return aAntialiased ? 4 : 1;
}

/* Heap block for the rasteriser, retried while the collector frees memory. */
void* AllocWork(int32_t aSize, int32_t aErrorCode) {
  void* block = VnAlloc(aSize);
  while (block == nullptr && VnImmediateReclaimMemory(aErrorCode)) block = VnAlloc(aSize);
  if (block == nullptr) VnError(aErrorCode);
  return block;
}

}  // namespace

void VnRasterAlpha8Polygon(const VnSurfaceMemory* aMemory, const int32_t* aEdges, int32_t aX,
                           int32_t aY, int32_t aWidth, int32_t aHeight, int32_t aX16,
                           int32_t aY16, int32_t aNonZeroWinding, int32_t aAntialiased) {
  if (aWidth <= 0 || aHeight <= 0) return;
  int32_t size = aWidth * WorkPerPixel(aNonZeroWinding, aAntialiased);
  void* work = AllocWork(size, 15);
  if (work == nullptr) return;
  VnZero(work, size);
  VnRasterRowProc raster = SelectRasteriser(aNonZeroWinding, aAntialiased);
  for (int32_t i = 0; i < aHeight; i++) {
    uint8_t* row = static_cast<uint8_t*>(vnemul::Move(
        aMemory->Pixel1, aX + static_cast<int64_t>(aY + i) * aMemory->Pitch1Y));
    raster(row, work, aWidth, aX16, aY16 + 16 * i, aEdges, nullptr);
  }
  VnFree(work);
}

void VnEmulateFillPolygon(VnSurfaceMemory* aDst, const int32_t* aEdges, int32_t aX, int32_t aY,
                          int32_t aWidth, int32_t aHeight, int32_t aAntialiased,
                          int32_t aNonZeroWinding, const VnGradient* aGradient,
                          int32_t aGradientX, int32_t aGradientY, VnCopyRowProc aWorker) {
  if (aWidth <= 0 || aHeight <= 0) return;
  /* Work buffer, then the Alpha8 coverage row in the last width bytes. */
  int32_t size = aWidth * (WorkPerPixel(aNonZeroWinding, aAntialiased) + 1);
  uint8_t* buffer = static_cast<uint8_t*>(AllocWork(size, 16));
  if (buffer == nullptr) return;
  VnZero(buffer, size);
  uint8_t* coverage = buffer + size - aWidth;
  VnRasterRowProc raster = SelectRasteriser(aNonZeroWinding, aAntialiased);

  vnemul::PlaneKeeper keepDst(aDst);
  vnemul::RowRecordBuilder rows(aGradient, aGradientX, aGradientY);
  void* origin1 = aDst->Pixel1;
  void* origin2 = aDst->Pixel2;
  VnSurfaceMemory source = {};
  source.Pitch1X = 1;
  source.Pitch1Y = aWidth;
  VnGradientRow row;
  for (int32_t i = 0; i < aHeight; i++) {
    int32_t first = 0;
    int32_t n = raster(coverage, buffer, aWidth, aX * 16, (aY + i) * 16, aEdges, &first);
    if (n > 0) {
      aDst->Pixel1 = origin1;
      aDst->Pixel2 = origin2;
      vnemul::MoveTo(aDst, aX + first, aY + i);
      source.Pixel1 = coverage + first;
      rows.Build(&row, first);
      aWorker(aDst, &source, n, &row);
      if (i + 1 < aHeight) memset(coverage + first, 0, static_cast<size_t>(n));
    }
    rows.Next();
  }
  VnFree(buffer);
}
