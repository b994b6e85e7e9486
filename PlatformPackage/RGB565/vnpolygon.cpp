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

#include <type_traits>

#include "vnemul_internal.h"
#include "vnerrors.h"
#include "vnrte.h"

namespace vnpolygon {
namespace {

/* Calls aVisit(x, direction, line) for every edge crossing one of a row's
   sample lines ys = aY + LineOffset(line): x in 1/16 pixel, direction +1 for
   an edge going down, -1 going up. An edge covers the lines y0 <= ys < y1
   (half open), so closed polygons cross every line an even number of times.
   The edges are walked once per row: one test puts an edge beside the row
   or across it, and only an edge across it is tried on each line (the order
   of the crossings does not matter to the rules, which only add). */
template <class Sampling, class Visit>
inline void ForEachCrossing(const int32_t* aEdges, int32_t aY, Visit aVisit) {
  const int32_t first = aY + Sampling::LineOffset(0);
  const int32_t last = aY + Sampling::LineOffset(Sampling::kLines - 1);
  const int32_t* p = aEdges;
  for (;;) {
    int32_t n = *p++;
    if (n <= 0) return;
    const int32_t* end = p + 2 * n;
    for (; p < end; p += 2) {
      int32_t y0 = p[1];
      int32_t y1 = p[3];
      int32_t lo = y0 < y1 ? y0 : y1;
      int32_t hi = y0 < y1 ? y1 : y0;
      /* Edges wholly above or below the row's lines are passed quickly. */
      if (hi <= first || lo > last) continue;
      int32_t x0 = p[0];
      int32_t x1 = p[2];
      int64_t dx = static_cast<int64_t>(x1) - x0;
      int64_t den = static_cast<int64_t>(y1) - y0;
      int32_t direction = y1 > y0 ? 1 : -1;
      for (int line = 0; line < Sampling::kLines; line++) {
        int32_t ys = aY + Sampling::LineOffset(line);
        if (ys < lo || ys >= hi) continue;
        int64_t x = x0 + dx * (static_cast<int64_t>(ys) - y0) / den;
        aVisit(x, direction, line);
      }
    }
    p += 2; /* the closing point */
  }
}

inline int32_t Abs(int32_t aValue) { return aValue < 0 ? -aValue : aValue; }

inline int32_t PopCount4(uint32_t aBits) {
  return static_cast<int32_t>((aBits & 1) + ((aBits >> 1) & 1) + ((aBits >> 2) & 1) + ((aBits >> 3) & 1));
}

/* Fill rules: what a crossing adds to the state left of it and to its work
   cell, and how many sample lines the state puts inside. */
struct NonZeroRule {
  using Cell = int16_t;   /* winding counter */
  using State = int32_t;  /* winding summed over the sample lines */
  static State Delta(int32_t aDirection, int) { return aDirection; }
  static void Add(State& aState, State aDelta) { aState += aDelta; }
  static void AddToCell(Cell& aCell, State aDelta) { aCell = static_cast<Cell>(aCell + aDelta); }
  /* Whether the crossings within the row leave a winding at its end. */
  static bool OpenAtEnd(State aStart, State aInRow) { return aStart + aInRow != 0; }
  static int32_t Inside(State aState) { return Abs(aState); }
};

struct EvenOddRule {
  using Cell = uint8_t;    /* parity bits, one per sample line */
  using State = uint32_t;
  static State Delta(int32_t, int aLine) { return 1u << aLine; }
  static void Add(State& aState, State aDelta) { aState ^= aDelta; }
  static void AddToCell(Cell& aCell, State aDelta) { aCell = static_cast<Cell>(aCell ^ aDelta); }
  static bool OpenAtEnd(State aStart, State aInRow) { return (aStart ^ aInRow) != 0; }
  static int32_t Inside(State aState) { return PopCount4(aState); }
};

/* Sampling: one line per row (8/16 below its top, a cell per pixel), or
   four anti-aliased lines (2/16, 6/16, 10/16, 14/16, a cell per quarter
   pixel). */
struct SingleSampling {
  static constexpr int kLines = 1;
  static constexpr int kCellShift = 0;  /* cells per pixel: 1 << shift */
  static int32_t LineOffset(int) { return 8; }
  /* Pixel index of a crossing, rounded to the nearest pixel boundary. */
  static int64_t CellOf(int64_t aX, int32_t aRowX) { return (aX - aRowX + 8) >> 4; }
  /* Coverage of a run without crossings. */
  static uint8_t RunCoverage(int32_t aInside) { return aInside != 0 ? 255 : 0; }
  /* Coverage of a pixel with crossings: the state after its cell. */
  template <class Rule>
  static uint8_t PixelCoverage(typename Rule::Cell* aCells, typename Rule::State& aState) {
    Rule::Add(aState, aCells[0]);
    aCells[0] = 0;
    return Rule::Inside(aState) != 0 ? 255 : 0;
  }
};

struct FourSampling {
  static constexpr int kLines = 4;
  static constexpr int kCellShift = 2;
  static int32_t LineOffset(int aLine) {
    constexpr int32_t kOffsets[4] = {2, 6, 10, 14};
    return kOffsets[aLine];
  }
  /* Quarter-pixel index of a crossing relative to the row start (x16 +2). */
  static int64_t CellOf(int64_t aX, int32_t aRowX) { return (aX - aRowX + 2) >> 2; }
  /* From the number of sample lines inside (0..4). */
  static uint8_t RunCoverage(int32_t aInside) { return aInside >= 4 ? 255 : static_cast<uint8_t>(aInside * 64); }
  /* The lines inside summed over the four quarters (each at most 4). */
  template <class Rule>
  static uint8_t PixelCoverage(typename Rule::Cell* aCells, typename Rule::State& aState) {
    int32_t coverage = 0;
    for (int q = 0; q < 4; q++) {
      Rule::Add(aState, aCells[q]);
      aCells[q] = 0;
      int32_t inside = Rule::Inside(aState);
      coverage += inside < 4 ? inside : 4;
    }
    return coverage ? static_cast<uint8_t>(16 * coverage - 1) : 0;
  }
};

/* Whether the cells of a pixel hold no crossing. */
template <class Sampling, class Cell>
inline bool IsEmptyPixel(const Cell* aCells) {
  if constexpr (Sampling::kCellShift == 0) {
    return aCells[0] == 0;
  } else {
    /* The four cells of a pixel read as one word. */
    static_assert(sizeof(Cell) == 1 || sizeof(Cell) == 2);
    using Word = std::conditional_t<sizeof(Cell) == 1, uint32_t, uint64_t>;
    Word word;
    memcpy(&word, aCells, sizeof word);
    return word == 0;
  }
}

/* One row of the rasteriser: collects the crossings of every sample line in
   the work cells, then walks the covered span, writing coverage bytes and
   clearing the cells again. */
template <class Rule, class Sampling>
int32_t RasterRow(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX, int32_t aY,
                  const int32_t* aEdges, int32_t* aFirst) {
  using Cell = typename Rule::Cell;
  using State = typename Rule::State;
  constexpr int kShift = Sampling::kCellShift;
  if (aWidth <= 0) return 0;
  Cell* cells = static_cast<Cell*>(aWork);
  const int64_t count = static_cast<int64_t>(aWidth) << kShift;
  State start = 0;  /* the state left of the row, over all lines */
  State inRow = 0;  /* crossings within the row */
  int64_t minCell = count, maxCell = -1;
  ForEachCrossing<Sampling>(aEdges, aY, [&](int64_t aXc, int32_t aDirection, int aLine) {
    State delta = Rule::Delta(aDirection, aLine);
    int64_t c = Sampling::CellOf(aXc, aX);
    if (c < 0) {
      Rule::Add(start, delta);
    } else if (c < count) {
      Rule::Add(inRow, delta);
      Rule::AddToCell(cells[c], delta);
      if (c < minCell) minCell = c;
      if (c > maxCell) maxCell = c;
    }
  });
  int32_t lo = start != 0 ? 0 : static_cast<int32_t>(minCell >> kShift);
  int32_t hi = maxCell < 0 ? -1 : static_cast<int32_t>(maxCell >> kShift);
  if (Rule::OpenAtEnd(start, inRow)) hi = aWidth - 1;
  if (lo > hi) return 0;

  State state = start;
  int32_t px = lo;
  while (px <= hi) {
    Cell* c = cells + (px << kShift);
    if (IsEmptyPixel<Sampling>(c)) {
      int32_t run = px;
      while (run <= hi && IsEmptyPixel<Sampling>(cells + (run << kShift))) run++;
      uint8_t value = Sampling::RunCoverage(Rule::Inside(state));
      if (value) memset(aCoverage + px, value, static_cast<size_t>(run - px));
      px = run;
      continue;
    }
    uint8_t value = Sampling::template PixelCoverage<Rule>(c, state);
    if (value) aCoverage[px] = value;
    px++;
  }
  if (aFirst) *aFirst = lo;
  return hi - lo + 1;
}

}  // namespace
}  // namespace vnpolygon

using namespace vnpolygon;

/* The four documented rows: one instantiation each. */
#define VN_RASTER_ROW(aName, aRule, aSampling)                                                    \
  int32_t aName(uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t aX, int32_t aY,          \
                const int32_t* aEdges, int32_t* aFirst) {                                         \
    return RasterRow<aRule, aSampling>(aCoverage, aWork, aWidth, aX, aY, aEdges, aFirst);        \
  }

VN_RASTER_ROW(RasterPolygonRow_AA_NZW, NonZeroRule, FourSampling)
VN_RASTER_ROW(RasterPolygonRow_NZW, NonZeroRule, SingleSampling)
VN_RASTER_ROW(RasterPolygonRow_AA_EO, EvenOddRule, FourSampling)
VN_RASTER_ROW(RasterPolygonRow_EO, EvenOddRule, SingleSampling)

/*******************************************************************************
 * Callers
 ******************************************************************************/

namespace vnpolygon {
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
}  // namespace vnpolygon

void VnRasterAlpha8Polygon(const VnSurfaceMemory* aMemory, const int32_t* aEdges, int32_t aX,
                           int32_t aY, int32_t aWidth, int32_t aHeight, int32_t aX16,
                           int32_t aY16, int32_t aNonZeroWinding, int32_t aAntialiased) {
  if (aWidth <= 0 || aHeight <= 0) return;
  int32_t size = aWidth * WorkPerPixel(aNonZeroWinding, aAntialiased);
  void* work = AllocWork(size, kErrorNoPolygonWorkMemory);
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
  uint8_t* buffer = static_cast<uint8_t*>(AllocWork(size, kErrorNoPolygonRowMemory));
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
