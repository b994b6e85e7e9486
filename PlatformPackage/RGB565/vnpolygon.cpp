/*
 * Graphics engine: the polygon rasteriser and the polygon fill loop.
 *
 * Each row is sampled on one line (8/16 below its top) or, anti-aliased, on
 * four (2/16, 6/16, 10/16, 14/16). Crossings of the edges with a sample line
 * are collected in a row-sized work buffer: winding counters per quarter
 * pixel, one for each sample line (non-zero, anti-aliased), per pixel
 * (non-zero), or parity bits per quarter or pixel (even-odd). A walk over
 * the covered span turns them into coverage bytes (each quarter counts the
 * sample lines inside it) and clears them again. The row entries walk the
 * whole edge list for each row; the area renderers below track the edges
 * from row to row instead.
 */
#include "vnpolygon.h"

#include <string.h>

#include <type_traits>

#if defined(__ARM_FEATURE_SIMD32)
#include <arm_acle.h>
#endif

#include "vncolorformat.h"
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
   cell, and how many sample lines the state puts inside.

   Non-zero: each sample line keeps its own winding, a lane of kLaneBits
   bits of the cell and of the state, which are plain sums of the crossings'
   deltas (a crossing of line L adds +-1 shifted to lane L). Such a sum
   holds the windings w0 + w1 2^b + w2 2^2b + w3 2^3b exactly as long as
   each lies within a lane (-2^(b-1) <= w < 2^(b-1)): adding half a lane to
   every lane then leaves each lane's own value, so the lanes are read
   without carrying the windings of one line into another. An edge crosses
   a line once at most, so a line's winding lies between minus the row's
   edges going up and its edges going down: a row of at most kMaxEdges of
   each is exact (the row entries take the wide lanes). Where bytes add
   each on its own, the 8-bit lanes hold each winding modulo 2^8 instead,
   exact within the same bound. */
template <int LaneBits>
struct NonZeroRule {
  static constexpr int kLaneBits = LaneBits;
  using Cell = std::conditional_t<kLaneBits == 8, uint32_t, uint64_t>;
  using State = Cell;
  static constexpr int32_t kMaxEdges = (1 << (kLaneBits - 1)) - 1;
  static constexpr State kOnes = static_cast<State>(~static_cast<State>(0)) / ((static_cast<State>(1) << kLaneBits) - 1);
  static constexpr State kHigh = kOnes << (kLaneBits - 1);  /* the top bit of each lane */
#if defined(__ARM_FEATURE_SIMD32)
  /* Processors that add bytes each on its own (no carry from one into the
     next) keep each lane's winding modulo 2^8 instead. */
  static constexpr bool kByteLanes = kLaneBits == 8;
#else
  static constexpr bool kByteLanes = false;
#endif
  static State Delta(int32_t aDirection, int aLine) {
    if constexpr (kByteLanes) return (static_cast<State>(aDirection) & 0xFFu) << (kLaneBits * aLine);
    return static_cast<State>(static_cast<std::make_signed_t<State>>(aDirection)) << (kLaneBits * aLine);
  }
  /* The state where no line winds: half a lane in every lane (each lane
     then holds its winding plus half a lane), or 0 in byte lanes. */
  static constexpr State kOutside = kByteLanes ? 0 : kHigh;
  static State Sum(State aA, State aB) {
#if defined(__ARM_FEATURE_SIMD32)
    if constexpr (kByteLanes) return __uadd8(aA, aB);
#endif
    return aA + aB;
  }
  static void Add(State& aState, State aDelta) { aState = Sum(aState, aDelta); }
  static void AddToCell(Cell& aCell, State aDelta) { aCell = Sum(aCell, aDelta); }
  /* Whether the crossings within the row leave a winding at its end. */
  static bool OpenAtEnd(State aStart, State aInRow) { return Sum(aStart, aInRow) != kOutside; }
  /* The lines whose winding is not 0: each lane's own winding, 1 where it
     is not 0, those counted. */
  static int32_t Inside(State aState) { return Count(NonZeroLanes(aState)); }
  /* The four quarters of a pixel in turn: the lines inside summed over
     them (0 to 16), the state moved past them. */
  static int32_t Inside4(Cell aCell0, Cell aCell1, Cell aCell2, Cell aCell3, State& aState) {
    State state = Sum(aState, aCell0);
    State lanes = NonZeroLanes(state);
    state = Sum(state, aCell1);
    lanes += NonZeroLanes(state);
    state = Sum(state, aCell2);
    lanes += NonZeroLanes(state);
    state = Sum(state, aCell3);
    lanes += NonZeroLanes(state);
    aState = state;
    return Count(lanes);
  }

 private:
  /* 1 in each lane of a state whose winding is not 0. */
  static State NonZeroLanes(State aState) {
#if defined(__ARM_FEATURE_SIMD32)
    /* Each winding less itself saturated down by 1. */
    if constexpr (kByteLanes) return aState - __uqsub8(aState, kOnes);
#endif
    /* A lane is not half a lane where its low bits are not 0 (their sum
       with all ones carries into the top bit) or its top bit is clear. */
    return ((((aState & ~kHigh) + ~kHigh) | ~aState) & kHigh) >> (kLaneBits - 1);
  }
  /* The lanes summed (each at most 16). */
  static int32_t Count(State aLanes) {
#if defined(__ARM_FEATURE_SIMD32)
    if constexpr (kByteLanes) return static_cast<int32_t>(__usad8(aLanes, 0));
#endif
    return static_cast<int32_t>((aLanes * kOnes) >> (8 * sizeof(State) - kLaneBits));
  }
};
/* Rows of at most 127 edges each way in 8-bit lanes, the others in 16-bit
   ones. */
using NarrowNonZeroRule = NonZeroRule<8>;
using WideNonZeroRule = NonZeroRule<16>;

/* The plain rule's one line: the winding itself. */
struct PlainNonZeroRule {
  using Cell = int16_t;   /* winding counter */
  using State = int32_t;
  static constexpr State kOutside = 0;
  static State Delta(int32_t aDirection, int) { return aDirection; }
  static void Add(State& aState, State aDelta) { aState += aDelta; }
  static void AddToCell(Cell& aCell, State aDelta) { aCell = static_cast<Cell>(aCell + aDelta); }
  static bool OpenAtEnd(State aStart, State aInRow) { return aStart + aInRow != 0; }
  static int32_t Inside(State aState) { return Abs(aState); }
};

struct EvenOddRule {
  using Cell = uint8_t;    /* parity bits, one per sample line */
  using State = uint32_t;
  static constexpr State kOutside = 0;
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
  /* A crossing's cell is (x - row x + kCellRound) >> kCellBits. */
  static constexpr int32_t kCellRound = 8;
  static constexpr int kCellBits = 4;
  /* Pixel index of a crossing, rounded to the nearest pixel boundary. */
  template <class T>
  static T CellOf(T aX, int32_t aRowX) { return (aX - aRowX + kCellRound) >> kCellBits; }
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
  static constexpr int32_t kCellRound = 2;
  static constexpr int kCellBits = 2;
  /* Quarter-pixel index of a crossing relative to the row start (x16 +2). */
  template <class T>
  static T CellOf(T aX, int32_t aRowX) { return (aX - aRowX + kCellRound) >> kCellBits; }
  /* From the number of sample lines inside (0..4). */
  static uint8_t RunCoverage(int32_t aInside) { return aInside >= 4 ? 255 : static_cast<uint8_t>(aInside * 64); }
  /* The lines inside summed over the four quarters (each at most 4). */
  template <class Rule>
  static uint8_t PixelCoverage(typename Rule::Cell* aCells, typename Rule::State& aState) {
    /* The four quarters read, then cleared at once. */
    const typename Rule::Cell c0 = aCells[0], c1 = aCells[1], c2 = aCells[2], c3 = aCells[3];
    if constexpr (sizeof(typename Rule::Cell) == 4) {
      /* In two double words. */
      using Word [[gnu::may_alias]] = uint64_t;
      Word* words = reinterpret_cast<Word*>(aCells);
      words[0] = 0;
      words[1] = 0;
    } else {
      memset(aCells, 0, 4 * sizeof(typename Rule::Cell));
    }
    int32_t coverage;
    if constexpr (requires { Rule::kLaneBits; }) {
      coverage = Rule::Inside4(c0, c1, c2, c3, aState);
    } else {
      const typename Rule::Cell cells[4] = {c0, c1, c2, c3};
      auto quarter = [&](typename Rule::Cell aCell) {
        Rule::Add(aState, aCell);
        const int32_t inside = Rule::Inside(aState);
        return inside < 4 ? inside : 4;
      };
      coverage = quarter(cells[0]) + quarter(cells[1]) + quarter(cells[2]) + quarter(cells[3]);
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
    /* The four cells of a pixel read as one word, or wider ones or'd. */
    static_assert(sizeof(Cell) == 1 || sizeof(Cell) == 2 || sizeof(Cell) == 4 || sizeof(Cell) == 8);
    if constexpr (sizeof(Cell) <= 2) {
      using Word = std::conditional_t<sizeof(Cell) == 1, uint32_t, uint64_t>;
      Word word;
      memcpy(&word, aCells, sizeof word);
      return word == 0;
    } else {
      return (aCells[0] | aCells[1] | aCells[2] | aCells[3]) == 0;
    }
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
  State start = Rule::kOutside;  /* the state left of the row, over all lines */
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
  int32_t lo = start != Rule::kOutside ? 0 : static_cast<int32_t>(minCell >> kShift);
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

VN_RASTER_ROW(RasterPolygonRow_AA_NZW, WideNonZeroRule, FourSampling)
VN_RASTER_ROW(RasterPolygonRow_NZW, PlainNonZeroRule, SingleSampling)
VN_RASTER_ROW(RasterPolygonRow_AA_EO, EvenOddRule, FourSampling)
VN_RASTER_ROW(RasterPolygonRow_EO, EvenOddRule, SingleSampling)

/*******************************************************************************
 * Edge tracking over many rows
 *
 * The callers that render many rows build, once per fill, a table of the
 * edges that cross any of the area's sample lines, bucketed by the row of
 * their first line. Each edge keeps its crossing x as the quotient and
 * remainder of the interpolation (|dx| x |t| / |dy|), stepped by one line
 * spacing at a time, so no division is left in the rows; rows hold the edges
 * that reach them in an active list. The crossings of a row are deposited in
 * the same work cells as the row entries use, and their pixels are marked in
 * a row of bits, so that the walk jumps from one crossing pixel to the next
 * in order, with no sorting, and fills the runs between at once; only the
 * coverage it writes is cleared again. The results are those of the row entries, pixel for
 * pixel. The table works in 32-bit arithmetic, which a 32-bit processor
 * steps in single instructions: its values are bounded by the edges'
 * extents, so it takes polygons within kTrackedReach units of the origin,
 * and leaves the rest to the row entries.
 ******************************************************************************/

namespace vnpolygon {
namespace {

/* Coordinates (1/16 pixel) of the points and of the area's left edge must
   lie below this in magnitude: then |dx|, |dy| < 2^27, Q <= |dx|, |StepQ| <=
   16 |dx|, R + StepR < 2 |dy| and every crossing x and its cell fit in 32
   bits. */
constexpr int32_t kTrackedReach = 1 << 26;

/* An edge's crossing x at its next line is x0 + Q or x0 - Q (by the sign
   of dx) with Q = |dx| x |t| / |dy| (t the line's distance from the edge's
   start), kept as X, the crossing x from the area's left edge plus the
   sampling's cell rounding (the cell is X shifted right), and the
   remainder R of Q. */
struct TrackedEdge {
  int32_t X;      /* crossing x at the next line, from the area's left edge, plus the cell rounding */
  int32_t R;      /* remainder of Q there, 0 <= R < D */
  int32_t D;      /* |dy| */
  int32_t StepX;  /* change of X per line spacing before the carry: the floor of Q's, signed as dx */
  int32_t StepR;  /* the remainder's change, 0 <= StepR < D */
  int32_t Carry;  /* +1 or -1, the sign of dx: added to X when R reaches D */
  int32_t FirstLine; /* index of the first sample line crossed */
  int32_t Lines;     /* sample lines still to cross */
  int32_t Direction;
};

/* A work block: the edges bucketed by start row, then the active list, the
   crossing pixels of one row as bits (one per pixel of the row, in words
   from the row's start) and its listed runs. */
struct EdgeTable {
  TrackedEdge* Edges;
  int32_t* RowStart; /* height + 1 entries */
  int32_t* Active;
  uint32_t* Crossed; /* (width + 31) / 32 words, zero between rows */
  int32_t* Runs; /* full runs of one row: start, end pairs */
  int32_t ActiveCount;
  int32_t Height;
  int32_t Words;  /* of Crossed */
  void* Block;
};

/* ceil(aValue / 2^aShift) for any sign. */
inline int64_t CeilShift(int64_t aValue, int aShift) { return -((-aValue) >> aShift); }

/* Calls aVisit(x0, y0, x1, y1) for every edge of the list. */
template <class Visit>
inline void ForEachEdge(const int32_t* aEdges, Visit aVisit) {
  const int32_t* p = aEdges;
  for (;;) {
    int32_t n = *p++;
    if (n <= 0) return;
    const int32_t* end = p + 2 * n;
    for (; p < end; p += 2) aVisit(p[0], p[1], p[2], p[3]);
    p += 2;
  }
}

/* The sample lines of an area: y = base + 2^spacing shift x L for L = 0 ..
   count - 1, sample lines per row 2^row shift; one line a row 8/16 below
   its top, or four anti-aliased 4/16 apart from 2/16. */
struct LineGrid {
  int64_t Base;
  int SpacingShift;
  int RowShift;
  int32_t Count;
};

/* The sample lines that an edge from y0 to y1 covers (lo <= y < hi):
   [first, end), empty when first >= end. */
inline void LinesOf(const LineGrid& aGrid, int32_t aY0, int32_t aY1, int64_t* aFirst, int64_t* aEnd) {
  int64_t lo = aY0 < aY1 ? aY0 : aY1;
  int64_t hi = aY0 < aY1 ? aY1 : aY0;
  int64_t first = CeilShift(lo - aGrid.Base, aGrid.SpacingShift);
  int64_t end = CeilShift(hi - aGrid.Base, aGrid.SpacingShift);
  *aFirst = first < 0 ? 0 : first;
  *aEnd = end > aGrid.Count ? aGrid.Count : end;
}

inline bool WithinReach(int32_t aValue) { return aValue > -kTrackedReach && aValue < kTrackedReach; }

/* LinesOf in 32 bits, for edges and a grid base within kTrackedReach. */
inline void LinesOf32(int32_t aBase, int aSpacingShift, int32_t aCount, int32_t aY0, int32_t aY1, int32_t* aFirst,
                      int32_t* aEnd) {
  const int32_t lo = aY0 < aY1 ? aY0 : aY1;
  const int32_t hi = aY0 < aY1 ? aY1 : aY0;
  const int32_t first = -((aBase - lo) >> aSpacingShift);
  const int32_t end = -((aBase - hi) >> aSpacingShift);
  *aFirst = first < 0 ? 0 : first;
  *aEnd = end > aCount ? aCount : end;
}

/* Builds the edge table of aHeight rows of aWidth pixels from aY16 on, for
   four sample lines a row (aFour) or one; false when its block cannot be
   had or the polygon or the area's top-left corner (aX16, aY16) lies
   beyond kTrackedReach (the caller then uses the row entries). */
bool BuildEdgeTable(EdgeTable* aTable, const int32_t* aEdges, int32_t aX16, int32_t aY16, int32_t aWidth,
                    int32_t aHeight, bool aFour) {
  const int linesPerRow = aFour ? 4 : 1;
  const int spacingShift = aFour ? 2 : 4;
  const int rowShift = aFour ? 2 : 0;
  const int32_t offset = aFour ? FourSampling::LineOffset(0) : SingleSampling::LineOffset(0);
  const int32_t left = aX16 - (aFour ? FourSampling::kCellRound : SingleSampling::kCellRound);
  const LineGrid grid = {static_cast<int64_t>(aY16) + offset, spacingShift, rowShift, aHeight << rowShift};
  int64_t count = 0;
  bool reach = WithinReach(aX16) && WithinReach(aY16);
  ForEachEdge(aEdges, [&](int32_t aX0, int32_t aY0, int32_t aX1, int32_t aY1) {
    if (aY0 == aY1) return;
    int64_t first, end;
    LinesOf(grid, aY0, aY1, &first, &end);
    if (first >= end) return;
    count++;
    reach = reach && WithinReach(aX0) && WithinReach(aY0) && WithinReach(aX1) && WithinReach(aY1);
  });
  if (!reach) return false;
  const int64_t words = aWidth > 0 ? (static_cast<int64_t>(aWidth) + 31) >> 5 : 0;
  const int64_t bytes = count * static_cast<int64_t>(sizeof(TrackedEdge)) +
                        4 * (static_cast<int64_t>(aHeight) + 1) + 4 * count + 4 * words +
                        8 * (count * linesPerRow + 1);
  if (bytes > INT32_MAX) return false;
  void* block = VnAlloc(static_cast<int32_t>(bytes));
  if (block == nullptr) return false;
  aTable->Block = block;
  aTable->Edges = static_cast<TrackedEdge*>(block);
  aTable->RowStart = reinterpret_cast<int32_t*>(aTable->Edges + count);
  aTable->Active = aTable->RowStart + aHeight + 1;
  aTable->Crossed = reinterpret_cast<uint32_t*>(aTable->Active + count);
  aTable->Runs = reinterpret_cast<int32_t*>(aTable->Crossed + words);
  aTable->ActiveCount = 0;
  aTable->Height = aHeight;
  aTable->Words = static_cast<int32_t>(words);
  for (int64_t i = 0; i < words; i++) aTable->Crossed[i] = 0;
  int32_t* start = aTable->RowStart;
  for (int32_t i = 0; i <= aHeight; i++) start[i] = 0;
  /* Counting sort by start row: counts, then offsets, then the edges. From
     here on every value lies within kTrackedReach and fits 32 bits. */
  const int32_t base = static_cast<int32_t>(grid.Base);
  const int32_t lines = grid.Count;
  ForEachEdge(aEdges, [&](int32_t, int32_t aY0, int32_t, int32_t aY1) {
    if (aY0 == aY1) return;
    int32_t first, end;
    LinesOf32(base, spacingShift, lines, aY0, aY1, &first, &end);
    if (first < end) start[(first >> rowShift) + 1]++;
  });
  for (int32_t i = 0; i < aHeight; i++) start[i + 1] += start[i];
  ForEachEdge(aEdges, [&](int32_t aX0, int32_t aY0, int32_t aX1, int32_t aY1) {
    if (aY0 == aY1) return;
    int32_t first, end;
    LinesOf32(base, spacingShift, lines, aY0, aY1, &first, &end);
    if (first >= end) return;
    TrackedEdge& e = aTable->Edges[start[first >> rowShift]++];
    const int32_t dx = aX1 - aX0;
    const int32_t dy = aY1 - aY0;
    const uint32_t adx = static_cast<uint32_t>(dx < 0 ? -dx : dx);
    const uint32_t d = static_cast<uint32_t>(dy < 0 ? -dy : dy);
    const int32_t t = base + (first << spacingShift) - aY0;
    const uint64_t m = static_cast<uint64_t>(adx) * static_cast<uint32_t>(t < 0 ? -t : t);
    /* Mostly a 32-bit division (one instruction on the board). */
    int32_t q0;
    if ((m >> 32) == 0) {
      const uint32_t m32 = static_cast<uint32_t>(m);
      q0 = static_cast<int32_t>(m32 / d);
      e.R = static_cast<int32_t>(m32 - static_cast<uint32_t>(q0) * d);
    } else {
      q0 = static_cast<int32_t>(m / d);
      e.R = static_cast<int32_t>(m % d);
    }
    e.D = static_cast<int32_t>(d);
    /* |t| grows by a spacing per line on an edge going down, shrinks on one
       going up. */
    const uint32_t step = adx << spacingShift;
    int32_t q = static_cast<int32_t>(step / d);
    int32_t r = static_cast<int32_t>(step - static_cast<uint32_t>(q) * d);
    int32_t stepQ;
    if (dy > 0) {
      stepQ = q;
      e.StepR = r;
    } else {
      stepQ = r != 0 ? -q - 1 : -q;
      e.StepR = r != 0 ? e.D - r : 0;
    }
    const bool negative = dx < 0;
    e.X = (negative ? aX0 - q0 : aX0 + q0) - left;
    e.StepX = negative ? -stepQ : stepQ;
    e.Carry = negative ? -1 : 1;
    e.FirstLine = first;
    e.Lines = end - first;
    e.Direction = dy > 0 ? 1 : -1;
  });
  /* The placement moved each start to the next bucket's; shift back. */
  for (int32_t i = aHeight; i > 0; i--) start[i] = start[i - 1];
  start[0] = 0;
  return true;
}

/* Full and empty runs shorter than this are written as coverage. */
constexpr int32_t kShortestRun = 16;

/* The kinds of run a row may list instead of writing them: full runs as
   (start, end), empty ones as (~start, end). */
constexpr int32_t kFullRuns = 1;
constexpr int32_t kEmptyRuns = 2;

/* Row aRow of the table (rows in order from 0): the crossings of its lines
   in the work cells, each crossing pixel marked in the table's bits, then
   the walk from one marked pixel to the next in the order of the bits.
   Same contract as the row entries; for the kinds in aRunKinds, runs of
   full coverage (255) or of none of kShortestRun pixels or more are listed
   in the table's runs in order instead of written. */
template <class Rule, class Sampling>
int32_t TrackRow(EdgeTable* aTable, int32_t aRow, uint8_t* aCoverage, void* aWork, int32_t aWidth,
                 int32_t* aFirst, int32_t aRunKinds, int32_t* aRunCount) {
  using Cell = typename Rule::Cell;
  using State = typename Rule::State;
  constexpr int kShift = Sampling::kCellShift;
  constexpr int kLines = Sampling::kLines;
  TrackedEdge* edges = aTable->Edges;
  int32_t* active = aTable->Active;
  int32_t n = aTable->ActiveCount;
  Cell* cells = static_cast<Cell*>(aWork);
  uint32_t* crossed = aTable->Crossed;
  /* Cells lie below 2^29 (kTrackedReach), so a longer row takes them all. */
  const int64_t cellsInRow = static_cast<int64_t>(aWidth) << kShift;
  const uint32_t count = cellsInRow < INT32_MAX ? static_cast<uint32_t>(cellsInRow) : INT32_MAX;
  State start = Rule::kOutside;
  /* Edge by edge, each over the lines of the row it crosses from aFrom on
     (aLines of them): the cells only add, so the order does not tell, and
     an edge's crossings of one pixel, the common case on steep edges, mark
     it once. False when the edge has no line left. */
  auto walk = [&](TrackedEdge& e, int32_t aFrom, int32_t aLines) {
    /* x steps in unsigned arithmetic: the step after an edge's last line
       may leave the 32 bits, and that value is never used. */
    uint32_t x = static_cast<uint32_t>(e.X);
    int32_t r = e.R;
    const uint32_t stepX = static_cast<uint32_t>(e.StepX), carry = static_cast<uint32_t>(e.Carry);
    const int32_t d = e.D, stepR = e.StepR;
    const int32_t direction = e.Direction;
    int32_t listed = -1;
    /* The crossing of one line, then on to the next line. */
    auto cross = [&](int aLine) {
      const State delta = Rule::Delta(direction, aLine);
      const int32_t c = static_cast<int32_t>(x) >> Sampling::kCellBits;
      if (static_cast<uint32_t>(c) < count) {
        Rule::AddToCell(cells[c], delta);
        const int32_t pixel = c >> kShift;
        if (pixel != listed) {
          listed = pixel;
          crossed[pixel >> 5] |= 1u << (pixel & 31);
        }
      } else if (c < 0) {
        Rule::Add(start, delta);
      }
      x += stepX;
      r += stepR;
      if (r >= d) {
        x += carry;
        r -= d;
      }
    };
    if (aLines == kLines) {
      /* All the row's lines, the common case: unrolled. */
      cross(0);
      if constexpr (kLines == 4) {
        cross(1);
        cross(2);
        cross(3);
      }
    } else {
      for (int line = aFrom; line < aFrom + aLines; line++) cross(line);
    }
    e.Lines -= aLines;
    e.X = static_cast<int32_t>(x);
    e.R = r;
    return e.Lines != 0;
  };
  /* The edges of earlier rows cross the row from its first line. */
  for (int32_t a = 0; a < n;) {
    TrackedEdge& e = edges[active[a]];
    if (walk(e, 0, e.Lines < kLines ? e.Lines : kLines)) {
      a++;
    } else {
      active[a] = active[--n];
    }
  }
  /* The edges that begin in the row, from their first line. */
  const int32_t firstIndex = aRow * kLines;
  for (int32_t k = aTable->RowStart[aRow]; k < aTable->RowStart[aRow + 1]; k++) {
    TrackedEdge& e = edges[k];
    const int32_t from = e.FirstLine - firstIndex;
    if (walk(e, from, e.Lines < kLines - from ? e.Lines : kLines - from)) active[n++] = k;
  }
  aTable->ActiveCount = n;
  if (aWidth <= 0) return 0;

  int32_t* runs = aTable->Runs;
  int32_t runCount = 0;
  auto run = [&](int32_t aFrom, int32_t aTo, uint8_t aValue) {
    if (aTo - aFrom < kShortestRun) {
      for (int32_t i = aFrom; i < aTo && aValue; i++) aCoverage[i] = aValue;
    } else if (aValue == 255 && (aRunKinds & kFullRuns)) {
      runs[2 * runCount] = aFrom;
      runs[2 * runCount + 1] = aTo;
      runCount++;
    } else if (aValue == 0 && (aRunKinds & kEmptyRuns)) {
      runs[2 * runCount] = ~aFrom;
      runs[2 * runCount + 1] = aTo;
      runCount++;
    } else if (aValue) {
      memset(aCoverage + aFrom, aValue, static_cast<size_t>(aTo - aFrom));
    }
  };
  /* The span: from pixel 0 when the row starts inside, else from the first
     marked pixel; to the last marked one, or to the row's end when it ends
     inside. */
  State state = start;
  int32_t lo = start != Rule::kOutside ? 0 : -1;
  int32_t hi = -1;
  int32_t px = 0; /* the first pixel not yet walked */
  for (int32_t w = 0; w < aTable->Words; w++) {
    uint32_t bits = crossed[w];
    if (bits == 0) continue;
    crossed[w] = 0;
    do {
      const int32_t p = (w << 5) + __builtin_ctz(bits);
      bits &= bits - 1;
      if (lo < 0) lo = px = p;
      hi = p;
      Cell* c = cells + (p << kShift);
      /* Crossings that cancelled leave the pixel to the run. */
      if (IsEmptyPixel<Sampling>(c)) continue;
      if (p > px) run(px, p, Sampling::RunCoverage(Rule::Inside(state)));
      uint8_t value = Sampling::template PixelCoverage<Rule>(c, state);
      if (value) aCoverage[p] = value;
      px = p + 1;
    } while (bits != 0);
  }
  /* The walk added every cell: the state is now the one at the row's end. */
  if (state != Rule::kOutside) hi = aWidth - 1;
  if (lo < 0 || lo > hi) return 0;
  if (px <= hi) run(px, hi + 1, Sampling::RunCoverage(Rule::Inside(state)));
  if (aRunCount) *aRunCount = runCount;
  if (aFirst) *aFirst = lo;
  return hi - lo + 1;
}

/* The rows of one fill: through the edge table where its block could be
   had, else through the row entries. */
class RowSource {
 public:
  /* Rows of aWidth pixels at most. */
  RowSource(const int32_t* aEdges, int32_t aX16, int32_t aY16, int32_t aWidth, int32_t aHeight,
            int32_t aNonZeroWinding, int32_t aAntialiased)
      : mEdges(aEdges), mX16(aX16), mY16(aY16), mWidth(aWidth) {
    mTable.Block = nullptr;
    mTable.Runs = nullptr;
    bool tracked = BuildEdgeTable(&mTable, aEdges, aX16, aY16, aWidth, aHeight, aAntialiased != 0);
    if (aNonZeroWinding) {
      mRow = aAntialiased ? RasterPolygonRow_AA_NZW : RasterPolygonRow_NZW;
      if (tracked) {
        mTrack = aAntialiased ? TrackRow<NarrowNonZeroRule, FourSampling> : TrackRow<PlainNonZeroRule, SingleSampling>;
        if (aAntialiased) mWideTrack = TrackRow<WideNonZeroRule, FourSampling>;
      }
    } else {
      mRow = aAntialiased ? RasterPolygonRow_AA_EO : RasterPolygonRow_EO;
      if (tracked) mTrack = aAntialiased ? TrackRow<EvenOddRule, FourSampling> : TrackRow<EvenOddRule, SingleSampling>;
    }
  }
  ~RowSource() {
    if (mTable.Block) VnFree(mTable.Block);
  }
  RowSource(const RowSource&) = delete;
  RowSource& operator=(const RowSource&) = delete;
  /* Row aRow (called for 0, 1, 2, ... in order). With aRuns, long runs of
     the kinds in aRunKinds may be listed there (*aRunCount of them, in
     order) instead of written. */
  int32_t Row(int32_t aRow, uint8_t* aCoverage, void* aWork, int32_t aWidth, int32_t* aFirst,
              const int32_t** aRuns = nullptr, int32_t* aRunCount = nullptr, int32_t aRunKinds = 0) {
    if (aRunCount) *aRunCount = 0;
    if (aRuns) *aRuns = mTable.Runs;
    if (mTrack) {
      TrackProc track = mTrack;
      if (mWideTrack && NeedsWideLanes(aRow)) {
        track = mWideTrack;
        /* The wide lanes' half of the work buffer is cleared when first
           needed (see ClearWork). */
        if (!mWideCleared) VnZero(static_cast<uint8_t*>(aWork) + kNarrowWork * mWidth, kNarrowWork * mWidth);
        mWideCleared = true;
      }
      return track(&mTable, aRow, aCoverage, aWork, aWidth, aFirst, aRuns ? aRunKinds : 0,
                   aRuns ? aRunCount : nullptr);
    }
    return mRow(aCoverage, aWork, aWidth, mX16, mY16 + 16 * aRow, mEdges, aFirst);
  }

  /* Clears the work buffer of aBytes before the first row: the part the
     rows will use (of the anti-aliased non-zero rule's tracked rows only
     the narrow lanes' until a row needs the wide ones). */
  void ClearWork(void* aWork, int32_t aBytes) const {
    VnZero(aWork, mWideTrack ? kNarrowWork * mWidth : aBytes);
  }

 private:
  /* Work bytes a pixel of the narrow lanes. */
  static constexpr int32_t kNarrowWork = 4 * static_cast<int32_t>(sizeof(NarrowNonZeroRule::Cell));
  using TrackProc = int32_t (*)(EdgeTable*, int32_t, uint8_t*, void*, int32_t, int32_t*, int32_t, int32_t*);
  /* Whether a line of row aRow may wind beyond the narrow lanes: its
     winding anywhere is a sum of the crossings left of there, each +1 or -1
     from an edge of the row, so it lies between minus the edges going up
     and the edges going down. */
  bool NeedsWideLanes(int32_t aRow) const {
    const int32_t first = mTable.RowStart[aRow], end = mTable.RowStart[aRow + 1];
    if (mTable.ActiveCount + end - first <= NarrowNonZeroRule::kMaxEdges) return false;
    int32_t down = 0, up = 0;
    auto count = [&](const TrackedEdge& aEdge) { (aEdge.Direction > 0 ? down : up)++; };
    for (int32_t a = 0; a < mTable.ActiveCount; a++) count(mTable.Edges[mTable.Active[a]]);
    for (int32_t k = first; k < end; k++) count(mTable.Edges[k]);
    return down > NarrowNonZeroRule::kMaxEdges || up > NarrowNonZeroRule::kMaxEdges;
  }
  EdgeTable mTable;
  const int32_t* mEdges;
  int32_t mX16;
  int32_t mY16;
  VnRasterRowProc mRow = nullptr;
  TrackProc mTrack = nullptr;
  TrackProc mWideTrack = nullptr; /* the anti-aliased non-zero rule's rows of many edges */
  int32_t mWidth;
  bool mWideCleared = false;
};

}  // namespace
}  // namespace vnpolygon

/*******************************************************************************
 * Callers
 ******************************************************************************/

namespace vnpolygon {
namespace {

/* The solid fill that writes what the Alpha8 worker writes under full
   coverage (255) for a colour of this alpha, or null. The frame buffer's
   own driver stores the record's colour there for its Solid workers: the
   overwriting ones always, the blending ones when the colour is opaque in
   the destination's alpha (8 bits native, 6 bits RGB565). */
VnFillRowProc FullCoverageFill(VnCopyRowProc aWorker, uint32_t aAlpha) {
#if VN_COLOR_FORMAT == VN_COLOR_FORMAT_RGB565
  if (aWorker == VnCopyAlpha8RowSolid) return VnFillRowSolid;
  if (aWorker == VnCopyAlpha8RowSolidBlend && aAlpha == 255) return VnFillRowSolid;
  if (aWorker == VnScreenCopyAlpha8RowSolid) return VnScreenFillRowSolid;
  if (aWorker == VnScreenCopyAlpha8RowSolidBlend && (aAlpha >> 2) == 63) return VnScreenFillRowSolid;
#else
  (void)aWorker;
  (void)aAlpha;
#endif
  return nullptr;
}

/* Whether the worker leaves the destination alone where the coverage is 0
   and reads the row record's values alone, so that an empty run need not
   reach it: the blending Solid workers. */
bool SkipsEmptyCoverage(VnCopyRowProc aWorker) {
#if VN_COLOR_FORMAT == VN_COLOR_FORMAT_RGB565
  return aWorker == VnCopyAlpha8RowSolidBlend || aWorker == VnScreenCopyAlpha8RowSolidBlend;
#else
  (void)aWorker;
  return false;
#endif
}

/* Bytes of work buffer per pixel of a row. */
int32_t WorkPerPixel(int32_t aNonZeroWinding, int32_t aAntialiased) {
  if (aNonZeroWinding) return aAntialiased ? 32 : 8;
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
  {
    RowSource rows(aEdges, aX16, aY16, aWidth, aHeight, aNonZeroWinding, aAntialiased);
    rows.ClearWork(work, size);
    for (int32_t i = 0; i < aHeight; i++) {
      uint8_t* row = static_cast<uint8_t*>(vnemul::Move(
          aMemory->Pixel1, aX + static_cast<int64_t>(aY + i) * aMemory->Pitch1Y));
      rows.Row(i, row, work, aWidth, nullptr);
    }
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
  uint8_t* coverage = buffer + size - aWidth;
  VnZero(coverage, aWidth);
  RowSource raster(aEdges, aX * 16, aY * 16, aWidth, aHeight, aNonZeroWinding, aAntialiased);
  raster.ClearWork(buffer, size - aWidth);

  vnemul::PlaneKeeper keepDst(aDst);
  vnemul::RowRecordBuilder rows(aGradient, aGradientX, aGradientY);
  void* origin1 = aDst->Pixel1;
  void* origin2 = aDst->Pixel2;
  VnSurfaceMemory source = {};
  source.Pitch1X = 1;
  source.Pitch1Y = aWidth;
  VnGradientRow row;
  const int32_t runKinds = (FullCoverageFill(aWorker, 255) != nullptr ? kFullRuns : 0) |
                           (SkipsEmptyCoverage(aWorker) ? kEmptyRuns : 0);
  for (int32_t i = 0; i < aHeight; i++) {
    int32_t first = 0;
    const int32_t* runs = nullptr;
    int32_t runCount = 0;
    int32_t n = raster.Row(i, coverage, buffer, aWidth, &first, runKinds ? &runs : nullptr, &runCount,
                           runKinds);
    if (n > 0) {
      /* The destination at pixel aOffset of the row. The row record stays
         the span's: only Solid workers, which read its values alone, have
         their span split. */
      rows.Build(&row, first);
      auto at = [&](int32_t aOffset) {
        aDst->Pixel1 = origin1;
        aDst->Pixel2 = origin2;
        vnemul::MoveTo(aDst, aX + aOffset, aY + i);
      };
      /* The worker over a piece of the span, whose coverage is then
         cleared: the rest of the span (the listed runs) was not written. */
      auto copy = [&](int32_t aOffset, int32_t aCount) {
        at(aOffset);
        source.Pixel1 = coverage + aOffset;
        aWorker(aDst, &source, aCount, &row);
        memset(coverage + aOffset, 0, static_cast<size_t>(aCount));
      };
      int32_t done = first;
      VnFillRowProc fill =
          runCount ? FullCoverageFill(aWorker, (static_cast<uint32_t>(row.Channel[3].Value) >> 20) & 0xFFu) : nullptr;
      for (int32_t r = 0; r < runCount; r++) {
        int32_t from = runs[2 * r], to = runs[2 * r + 1];
        if (from < 0) {
          /* Nothing covered: the worker would leave these pixels alone. */
          from = ~from;
          if (from > done) copy(done, from - done);
          done = to;
          continue;
        }
        if (fill == nullptr) {
          /* This row's colour is not opaque: the run goes to the worker. */
          memset(coverage + from, 255, static_cast<size_t>(to - from));
          continue;
        }
        if (from > done) copy(done, from - done);
        at(from);
        fill(aDst, to - from, &row);
        done = to;
      }
      if (done < first + n) copy(done, first + n - done);
    }
    rows.Next();
  }
  VnFree(buffer);
}
