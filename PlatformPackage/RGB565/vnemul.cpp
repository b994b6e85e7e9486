/*
 * Graphics engine: four-corner gradients and the line, fill and copy
 * emulation loops.
 *
 * Channel values travel as 12.20 fixed point (the 8-bit channel in bits
 * 20-27) and are stepped in 32-bit wrap-around arithmetic, so a worker adds
 * one step per pixel and reads bits 20-27.
 */
#include "vnemul.h"

#include <string.h>

#include "vnemul_internal.h"
#include "vnrte.h"
#include "vnwords.h"

namespace vnemul {
namespace {

constexpr int32_t kOne = 0x100000;  /* 1.0 in 12.20 */
constexpr uint32_t kIntegerPart = 0x0FF00000u;

inline uint32_t ChannelOf(uint32_t aPacked, int aChannel) { return (aPacked >> (8 * aChannel)) & 0xFFu; }

inline int32_t Clamp(int32_t aValue, int32_t aLow, int32_t aHigh) {
  return aValue < aLow ? aLow : (aValue > aHigh ? aHigh : aValue);
}

/* Integer part difference of right and left value (arithmetic shifts). */
inline int32_t IntegerDelta(uint32_t aRight, uint32_t aLeft) {
  return (static_cast<int32_t>(aRight) >> 20) - (static_cast<int32_t>(aLeft) >> 20);
}

void InitGradient(int32_t aWidth, int32_t aHeight, uint32_t aTL, uint32_t aTR, uint32_t aBR,
                  uint32_t aBL, int aFirstChannel, VnGradient* aGradient) {
  int32_t horizontal = (aTL != aTR || aBR != aBL) ? 1 : 0;
  int32_t uniform = (aTL == aBL && aTR == aBR) ? 1 : 0;
  aGradient->IsHorizontal = horizontal;
  aGradient->IsVertical = uniform ? 0 : 1;
  aGradient->HorzFactor = (horizontal && aWidth != 0) ? VnDivInt32(kOne, aWidth) : kOne;
  aGradient->VertFactor = (aHeight == 0 || uniform) ? kOne : VnDivInt32(kOne, aHeight);
  aGradient->Width = aWidth;
  aGradient->Height = aHeight;
  for (int c = 0; c < 4; c++) {
    VnGradientChannel& channel = aGradient->Channel[c];
    if (c < aFirstChannel) {
      channel.Left = channel.LeftStep = channel.Right = channel.RightStep = 0;
      continue;
    }
    int32_t tl = static_cast<int32_t>(ChannelOf(aTL, c));
    int32_t tr = static_cast<int32_t>(ChannelOf(aTR, c));
    int32_t br = static_cast<int32_t>(ChannelOf(aBR, c));
    int32_t bl = static_cast<int32_t>(ChannelOf(aBL, c));
    channel.Left = tl << 20;
    channel.Right = tr << 20;
    /* |difference| <= 255 and |factor| <= 0x100000: the product fits. */
    channel.LeftStep = (bl - tl) * aGradient->VertFactor;
    channel.RightStep = (br - tr) * aGradient->VertFactor;
  }
}

/* The value of one channel at (x, y) as a 12.20 word. */
uint32_t ChannelAt(const VnGradient* aGradient, int aChannel, int32_t aX, int32_t aY) {
  const VnGradientChannel& channel = aGradient->Channel[aChannel];
  uint32_t left = static_cast<uint32_t>(channel.Left);
  uint32_t right = static_cast<uint32_t>(channel.Right);
  if (aGradient->IsVertical) {
    uint32_t y = static_cast<uint32_t>(Clamp(aY, 0, aGradient->Height));
    left += y * static_cast<uint32_t>(channel.LeftStep);
    right += y * static_cast<uint32_t>(channel.RightStep);
  }
  if (!aGradient->IsHorizontal) return left;
  int32_t x = Clamp(aX, 0, aGradient->Width);
  if (x <= 0) return left;
  return (left & kIntegerPart) + static_cast<uint32_t>(x) *
                                     static_cast<uint32_t>(aGradient->HorzFactor) *
                                     static_cast<uint32_t>(IntegerDelta(right, left));
}

}  // namespace
}  // namespace vnemul

using namespace vnemul;

void VnInitColorGradient(int32_t aWidth, int32_t aHeight, uint32_t aColorTL, uint32_t aColorTR,
                         uint32_t aColorBR, uint32_t aColorBL, VnGradient* aGradient) {
  InitGradient(aWidth, aHeight, aColorTL, aColorTR, aColorBR, aColorBL, 0, aGradient);
}

void VnInitOpacityGradient(int32_t aWidth, int32_t aHeight, uint32_t aColorTL, uint32_t aColorTR,
                           uint32_t aColorBR, uint32_t aColorBL, VnGradient* aGradient) {
  InitGradient(aWidth, aHeight, aColorTL, aColorTR, aColorBR, aColorBL, 3, aGradient);
}

void VnInitSingleColorGradient(uint32_t aColor, VnGradient* aGradient) {
  for (int c = 0; c < 4; c++) {
    VnGradientChannel& channel = aGradient->Channel[c];
    channel.Left = static_cast<int32_t>(ChannelOf(aColor, c) << 20);
    channel.LeftStep = channel.Right = channel.RightStep = 0;
  }
  aGradient->Width = aGradient->Height = 0;
  aGradient->HorzFactor = aGradient->VertFactor = 0;
  aGradient->IsVertical = aGradient->IsHorizontal = 0;
}

uint32_t VnGetColorFromGradient(const VnGradient* aGradient, int32_t aX, int32_t aY) {
  uint32_t color = 0;
  for (int c = 0; c < 4; c++) color |= ((ChannelAt(aGradient, c, aX, aY) >> 20) & 0xFFu) << (8 * c);
  return color;
}

uint32_t VnGetOpacityFromGradient(const VnGradient* aGradient, int32_t aX, int32_t aY) {
  return ((ChannelAt(aGradient, 3, aX, aY) >> 20) & 0xFFu) << 24;
}

/*******************************************************************************
 * Line, fill and copy
 ******************************************************************************/

namespace vnemul {
namespace {

/* Rows of width pixels that follow each other without gaps in every plane. */
bool IsContiguous(const VnSurfaceMemory* aMemory, int32_t aWidth) {
  return static_cast<int64_t>(aMemory->Pitch1Y) == static_cast<int64_t>(aWidth) * aMemory->Pitch1X &&
         (aMemory->Pixel2 == nullptr ||
          static_cast<int64_t>(aMemory->Pitch2Y) == static_cast<int64_t>(aWidth) * aMemory->Pitch2X);
}

/* A record that is the same for every pixel and row lets a run of whole,
   gap-free rows go to the worker as one row. */
bool AsOneRow(const VnGradient* aGradient, int32_t aWidth, int32_t aHeight) {
  return !aGradient->IsVertical && !aGradient->IsHorizontal && aWidth > 0 && aHeight > 1 &&
         static_cast<int64_t>(aWidth) * aHeight <= INT32_MAX;
}

/* The bytes plane 1 of an area of aWidth x aHeight pixels spans from the
   memory's position: [*aLow, *aHigh). */
void SpanOf(const VnSurfaceMemory* aMemory, int32_t aWidth, int32_t aHeight, uintptr_t* aLow, uintptr_t* aHigh) {
  const int64_t across = static_cast<int64_t>(aWidth - 1) * aMemory->Pitch1X;
  const int64_t down = static_cast<int64_t>(aHeight - 1) * aMemory->Pitch1Y;
  const int64_t pixel = aMemory->Pitch1X < 0 ? -static_cast<int64_t>(aMemory->Pitch1X) : aMemory->Pitch1X;
  const int64_t low = (across < 0 ? across : 0) + (down < 0 ? down : 0);
  const int64_t high = (across > 0 ? across : 0) + (down > 0 ? down : 0) + pixel;
  *aLow = reinterpret_cast<uintptr_t>(Move(aMemory->Pixel1, low));
  *aHigh = reinterpret_cast<uintptr_t>(Move(aMemory->Pixel1, high));
}

/* Whether aWidth x aHeight pixels from the source's position share memory
   with as many from the destination's (a surface copied into itself). */
bool Overlaps(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aHeight) {
  uintptr_t dstLow, dstHigh, srcLow, srcHigh;
  SpanOf(aDst, aWidth, aHeight, &dstLow, &dstHigh);
  SpanOf(aSrc, aWidth, aHeight, &srcLow, &srcHigh);
  return dstLow < srcHigh && srcLow < dstHigh;
}

/* The run a tile row of one value is read from, and where a copy puts the
   source pixels that share memory with their destination before the
   worker reads them (GUI thread only; the tile and copy loops never run
   inside each other). */
constexpr int32_t kRunBytes = 512;
alignas(4) uint32_t sRun[kRunBytes / 4];

/* One row of a copy whose source shares memory with its destination: the
   source is read as it was before the row is written. The row goes to the
   worker in pieces, each read from a copy of its source pixels put aside;
   the pieces run towards the source (right to left when the destination
   lies after it), so that no piece overwrites source pixels of a piece
   still to come. */
void CopyRowFromAside(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aWidth,
                      const RowRecordBuilder& aRows, VnCopyRowProc aWorker) {
  void* const dst1 = aDst->Pixel1;
  void* const dst2 = aDst->Pixel2;
  const int32_t dstPixel = aDst->Pitch1X, srcPixel = aSrc->Pitch1X;
  const int32_t each = kRunBytes / (srcPixel > 0 ? srcPixel : 1);
  const bool backwards = reinterpret_cast<uintptr_t>(dst1) > reinterpret_cast<uintptr_t>(aSrc->Pixel1);
  VnSurfaceMemory aside = *aSrc;
  aside.Pixel1 = sRun;
  aside.Pixel2 = nullptr;
  VnGradientRow row;
  for (int32_t done = 0; done < aWidth;) {
    const int32_t n = aWidth - done < each ? aWidth - done : each;
    const int32_t at = backwards ? aWidth - done - n : done;
    memcpy(sRun, Move(aSrc->Pixel1, static_cast<int64_t>(at) * srcPixel), static_cast<size_t>(n) * srcPixel);
    aDst->Pixel1 = Move(dst1, static_cast<int64_t>(at) * dstPixel);
    aDst->Pixel2 = Move(dst2, static_cast<int64_t>(at) * aDst->Pitch2X);
    aRows.Build(&row, at);
    aWorker(aDst, &aside, n, &row);
    done += n;
  }
  aDst->Pixel1 = dst1;
  aDst->Pixel2 = dst2;
}

/* A copy whose source area shares memory with its destination area, row
   by row from the top: a row reads what the rows before it wrote, and a
   row whose source shares memory with it reads its source as it was
   before. */
void CopyOverlapping(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aHeight,
                     RowRecordBuilder& aRows, VnCopyRowProc aWorker) {
  VnGradientRow row;
  for (int32_t i = 0; i < aHeight; i++) {
    if (Overlaps(aDst, aSrc, aWidth, 1)) {
      CopyRowFromAside(aDst, aSrc, aWidth, aRows, aWorker);
    } else {
      aRows.Build(&row, 0);
      aWorker(aDst, aSrc, aWidth, &row);
    }
    NextRow(aDst);
    NextRow(aSrc);
    aRows.Next();
  }
}

}  // namespace
}  // namespace vnemul

void VnEmulateLine(VnSurfaceMemory* aDst, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2,
                   int32_t aClipX1, int32_t aClipY1, int32_t aClipX2, int32_t aClipY2,
                   const VnGradient* aGradient, VnSetPixelProc aWorker) {
  int64_t dx = static_cast<int64_t>(aX2) - aX1;
  int64_t dy = static_cast<int64_t>(aY2) - aY1;
  int64_t adx = dx < 0 ? -dx : dx;
  int64_t ady = dy < 0 ? -dy : dy;
  int64_t n = adx > ady ? adx : ady;
  if (n == 0) return;

  /* 16.16 positions; the minor step needs 64 bits beyond 32767 pixels. */
  int64_t stepX, stepY;
  if (adx >= ady) {
    stepX = dx > 0 ? 0x10000 : -0x10000;
    stepY = dy * 0x10000 / n;
  } else {
    stepY = dy > 0 ? 0x10000 : -0x10000;
    stepX = dx * 0x10000 / n;
  }
  /* Along the major axis step i lies exactly i pixels from the start: only
     the steps inside the clip are walked, each at the position and colour
     it has when counted from the start. */
  const int64_t major = adx >= ady ? aX1 : aY1;
  const int64_t low = adx >= ady ? aClipX1 : aClipY1, high = adx >= ady ? aClipX2 : aClipY2;
  const bool forward = adx >= ady ? dx > 0 : dy > 0;
  int64_t first = forward ? low - major : major - (high - 1);
  int64_t last = forward ? high - major : major - low + 1;
  if (first < 0) first = 0;
  if (last > n) last = n;
  if (first >= last) return;
  int64_t x = static_cast<int64_t>(aX1) * 0x10000 + 0x8000 + first * stepX;
  int64_t y = static_cast<int64_t>(aY1) * 0x10000 + 0x8000 + first * stepY;

  VnGradientRow row;
  for (int c = 0; c < 4; c++) {
    row.Channel[c].Value = aGradient->Channel[c].Left;
    if (aGradient->IsVertical)
      row.Channel[c].Value = static_cast<int32_t>(static_cast<uint32_t>(row.Channel[c].Value) +
                                                  static_cast<uint32_t>(first) *
                                                      static_cast<uint32_t>(aGradient->Channel[c].LeftStep));
    row.Channel[c].Step = 0;
  }
  for (int64_t i = first; i < last; i++) {
    int64_t px = x >> 16;
    int64_t py = y >> 16;
    if (px >= aClipX1 && px < aClipX2 && py >= aClipY1 && py < aClipY2)
      aWorker(aDst, static_cast<int32_t>(px), static_cast<int32_t>(py), &row);
    x += stepX;
    y += stepY;
    if (aGradient->IsVertical)
      for (int c = 0; c < 4; c++)
        row.Channel[c].Value = static_cast<int32_t>(static_cast<uint32_t>(row.Channel[c].Value) +
                                                    static_cast<uint32_t>(aGradient->Channel[c].LeftStep));
  }
}

void VnEmulateFill(VnSurfaceMemory* aDst, int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight,
                   const VnGradient* aGradient, int32_t aGradientX, int32_t aGradientY,
                   VnFillRowProc aWorker, VnFillAreaProc aAreaWorker) {
  if (!aGradient->IsVertical && !aGradient->IsHorizontal) {
    /* One colour, the most frequent fill: its record once. */
    VnGradientRow row;
    vnemul::RowRecordBuilder::BuildUniform(aGradient, &row);
    vnemul::PlaneKeeper keepDst(aDst);
    vnemul::MoveTo(aDst, aX, aY);
    if (AsOneRow(aGradient, aWidth, aHeight) && IsContiguous(aDst, aWidth)) {
      aWorker(aDst, aWidth * aHeight, &row);
    } else if (aAreaWorker != nullptr && aHeight > 1) {
      aAreaWorker(aDst, aWidth, aHeight, &row);
    } else {
      for (int32_t i = 0; i < aHeight; i++, vnemul::NextRow(aDst)) aWorker(aDst, aWidth, &row);
    }
    return;
  }
  vnemul::PlaneKeeper keepDst(aDst);
  vnemul::MoveTo(aDst, aX, aY);
  vnemul::RowRecordBuilder rows(aGradient, aGradientX, aGradientY);
  VnGradientRow row;
  rows.Build(&row, 0);
  if (AsOneRow(aGradient, aWidth, aHeight) && IsContiguous(aDst, aWidth)) {
    aWorker(aDst, aWidth * aHeight, &row);
    return;
  }
  if (!rows.IsVertical()) {
    /* The same record for every row. */
    if (aAreaWorker != nullptr && aHeight > 1) {
      aAreaWorker(aDst, aWidth, aHeight, &row);
      return;
    }
    for (int32_t i = 0; i < aHeight; i++) {
      aWorker(aDst, aWidth, &row);
      vnemul::NextRow(aDst);
    }
    return;
  }
  for (int32_t i = 0; i < aHeight; i++) {
    aWorker(aDst, aWidth, &row);
    vnemul::NextRow(aDst);
    rows.Next();
    rows.Build(&row, 0);
  }
}

void VnEmulateCopy(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aX, int32_t aY,
                   int32_t aWidth, int32_t aHeight, int32_t aSrcX, int32_t aSrcY,
                   const VnGradient* aGradient, int32_t aGradientX, int32_t aGradientY,
                   VnCopyRowProc aWorker, VnCopyAreaProc aAreaWorker) {
  vnemul::PlaneKeeper keepDst(aDst);
  vnemul::PlaneKeeper keepSrc(aSrc);
  vnemul::MoveTo(aDst, aX, aY);
  vnemul::MoveTo(aSrc, aSrcX, aSrcY);
  vnemul::RowRecordBuilder rows(aGradient, aGradientX, aGradientY);
  /* Only a surface copied into itself shares memory with its source, and
     it has the source's pitches: most copies are told apart by them. */
  if (aDst->Pitch1Y == aSrc->Pitch1Y && aDst->Pitch1X == aSrc->Pitch1X && aWidth > 0 && aHeight > 0 &&
      vnemul::Overlaps(aDst, aSrc, aWidth, aHeight)) {
    vnemul::CopyOverlapping(aDst, aSrc, aWidth, aHeight, rows, aWorker);
    return;
  }
  VnGradientRow row;
  rows.Build(&row, 0);
  if (AsOneRow(aGradient, aWidth, aHeight) && IsContiguous(aDst, aWidth) && IsContiguous(aSrc, aWidth)) {
    aWorker(aDst, aSrc, aWidth * aHeight, &row);
    return;
  }
  if (!rows.IsVertical()) {
    if (aAreaWorker != nullptr) {
      aAreaWorker(aDst, aSrc, aWidth, aHeight, &row);
      return;
    }
    for (int32_t i = 0; i < aHeight; i++) {
      aWorker(aDst, aSrc, aWidth, &row);
      vnemul::NextRow(aDst);
      vnemul::NextRow(aSrc);
    }
    return;
  }
  for (int32_t i = 0; i < aHeight; i++) {
    aWorker(aDst, aSrc, aWidth, &row);
    vnemul::NextRow(aDst);
    vnemul::NextRow(aSrc);
    rows.Next();
    rows.Build(&row, 0);
  }
}

namespace vnemul {
namespace {

/* The source pixel of aBytes bytes at the plane-1 pointer. */
uint32_t PixelAt(const void* aPixel, int32_t aBytes) {
  uint32_t value = 0;
  memcpy(&value, aPixel, (size_t)aBytes);
  return value;
}

/* Fills the run with aCount pixels of one value (its bytes repeated over
   whole words). */
void FillRun(uint32_t aValue, int32_t aBytes, int32_t aCount) {
  const uint32_t word = aBytes == 1 ? aValue * 0x01010101u : aBytes == 2 ? aValue * 0x00010001u : aValue;
  vnwords::FillWords32(sRun, (aCount * aBytes + 3) / 4, word);
}

/* A copy of the destination row under the tile row drawn last, as it was
   before the drawing (GUI thread only); kept at the row's offset within a
   word (the same for every row of the area), so that both compare in whole
   words. */
constexpr int32_t kBeforeBytes = 2048;
alignas(4) uint32_t sBefore[kBeforeBytes / 4 + 1];

/* Rows whose destination repeated the one before are copied from it; once
   more rows than this in a row did not, the rest of the area is drawn as
   usual. */
constexpr int32_t kRepeatMisses = 2;

/* Where the copy of a destination row at aRow is kept. */
uint8_t* BeforeOf(const void* aRow) {
  return reinterpret_cast<uint8_t*>(sBefore) + (reinterpret_cast<uintptr_t>(aRow) & 3u);
}

/* How aBytes bytes from aAt split at word boundaries: single bytes up to
   the first, whole words, single bytes after them. */
struct WordCut {
  int32_t Head, Words, Tail;
  WordCut(const void* aAt, int32_t aBytes) {
    Head = static_cast<int32_t>((4u - (reinterpret_cast<uintptr_t>(aAt) & 3u)) & 3u);
    if (Head > aBytes) Head = aBytes;
    Words = (aBytes - Head) >> 2;
    Tail = (aBytes - Head) & 3;
  }
};

/* Whether aBytes bytes at aA and aB, at the same offset within a word, are
   the same. */
bool SameBytes(const uint8_t* aA, const uint8_t* aB, int32_t aBytes) {
  const WordCut cut(aA, aBytes);
  for (int32_t i = 0; i < cut.Head; i++)
    if (aA[i] != aB[i]) return false;
  if (!vnwords::SameWords32(aA + cut.Head, aB + cut.Head, cut.Words)) return false;
  for (int32_t i = aBytes - cut.Tail; i < aBytes; i++)
    if (aA[i] != aB[i]) return false;
  return true;
}

/* Copies aBytes bytes from aSrc to aDst, at the same offset within a word
   and not overlapping. */
void CopyBytes(uint8_t* aDst, const uint8_t* aSrc, int32_t aBytes) {
  const WordCut cut(aDst, aBytes);
  for (int32_t i = 0; i < cut.Head; i++) aDst[i] = aSrc[i];
  vnwords::CopyWords32(aDst + cut.Head, aSrc + cut.Head, cut.Words);
  for (int32_t i = aBytes - cut.Tail; i < aBytes; i++) aDst[i] = aSrc[i];
}

}  // namespace
}  // namespace vnemul

namespace vnemul {
namespace {

/* The rows of a tiled area, walked one by one: where each lies in the
   destination, the tile row under it (at the tile's left edge) and its
   colour record. */
class TileWalk {
 public:
  /* aDst at the area's top-left, aSrc at the tile's left edge in the start
     row. */
  TileWalk(VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, int32_t aTileY1, int32_t aTileY2,
           int32_t aStartY, const VnGradient* aGradient, int32_t aGradientX, int32_t aGradientY)
      : mDst(aDst), mRow1(aDst->Pixel1), mRow2(aDst->Pixel2), mTile1(aSrc->Pixel1), mTile2(aSrc->Pixel2),
        mTilePitch1(aSrc->Pitch1Y), mTilePitch2(aSrc->Pitch2Y),
        mWrap1(static_cast<int64_t>(aTileY2 - aTileY1) * aSrc->Pitch1Y),
        mWrap2(static_cast<int64_t>(aTileY2 - aTileY1) * aSrc->Pitch2Y), mTileY(aStartY), mTileY1(aTileY1),
        mTileY2(aTileY2), mRows(aGradient, aGradientX, aGradientY), mHorizontal(aGradient->IsHorizontal != 0) {}

  /* The destination at the start of row aRow, the row's record built where
     it changes. */
  void Begin(int32_t aRow) {
    if (aRow == 0 || mHorizontal || mRows.IsVertical()) mRows.Build(&Record, 0);
    mDst->Pixel1 = Move(mRow1, mAt1);
    mDst->Pixel2 = Move(mRow2, mAt2);
  }
  /* The record from aDone pixels into the row on, where it varies along
     the row. */
  void Along(int32_t aDone) {
    if (mHorizontal) mRows.Build(&Record, aDone);
  }
  /* On to the next row, the tile's top row after its bottom one. */
  void Next() {
    mAt1 += mDst->Pitch1Y;
    mAt2 += mDst->Pitch2Y;
    mRows.Next();
    mTile1 = Move(mTile1, mTilePitch1);
    mTile2 = Move(mTile2, mTilePitch2);
    if (++mTileY == mTileY2) {
      mTileY = mTileY1;
      mTile1 = Move(mTile1, -mWrap1);
      mTile2 = Move(mTile2, -mWrap2);
    }
  }
  bool IsVertical() const { return mRows.IsVertical(); }
  void* Tile1() const { return mTile1; }
  void* Tile2() const { return mTile2; }

  VnGradientRow Record;

 private:
  VnSurfaceMemory* mDst;
  void* const mRow1;
  void* const mRow2;
  int64_t mAt1 = 0, mAt2 = 0;  /* the row's offset in the destination */
  void* mTile1;
  void* mTile2;
  const int32_t mTilePitch1, mTilePitch2;
  const int64_t mWrap1, mWrap2;
  int32_t mTileY;
  const int32_t mTileY1, mTileY2;
  RowRecordBuilder mRows;
  const bool mHorizontal;
};

/* Hands the row at the destination's position to the worker in pieces,
   the first of at most aFirst pixels and every further one of at most
   aEach, each read from aSrc; with Restart the source goes back to the
   tile's left edge after each piece. */
template <bool Restart>
void RowInPieces(TileWalk& aWalk, VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aWidth, int32_t aFirst,
                 int32_t aEach, VnCopyRowProc aWorker) {
  int32_t n = aFirst;
  for (int32_t done = 0;;) {
    if (n > aWidth - done) n = aWidth - done;
    aWorker(aDst, aSrc, n, &aWalk.Record);
    done += n;
    if (done >= aWidth) break;
    aWalk.Along(done);
    aDst->Pixel1 = Move(aDst->Pixel1, static_cast<int64_t>(n) * aDst->Pitch1X);
    aDst->Pixel2 = Move(aDst->Pixel2, static_cast<int64_t>(n) * aDst->Pitch2X);
    if constexpr (Restart) {
      aSrc->Pixel1 = aWalk.Tile1();
      aSrc->Pixel2 = aWalk.Tile2();
    }
    n = aEach;
  }
}

/* A row of a tile in pieces that end at the tile's right edge, the first
   from aStart1, aStart2 bytes into the tile row. */
void PieceRow(TileWalk& aWalk, VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int64_t aStart1, int64_t aStart2,
              int32_t aWidth, int32_t aFirst, int32_t aTileWidth, VnCopyRowProc aWorker) {
  aSrc->Pixel1 = Move(aWalk.Tile1(), aStart1);
  aSrc->Pixel2 = Move(aWalk.Tile2(), aStart2);
  RowInPieces<true>(aWalk, aDst, aSrc, aWidth, aFirst, aTileWidth, aWorker);
}

/* The run a row of a tile whose rows each hold one value is read from. */
struct TileRun {
  VnSurfaceMemory Memory;  /* the source's record over sRun */
  int32_t Bytes;           /* of a pixel: 1, 2 or 4 */
  uint32_t Value = 0;
  int32_t Pixels = 0;      /* in the run; 0 before the first row */
};

/* A row of a tile whose rows each hold one value: whole, read from a run
   of the value of the tile row's first pixel. */
void RunRow(TileWalk& aWalk, VnSurfaceMemory* aDst, TileRun& aRun, int32_t aWidth, VnCopyRowProc aWorker) {
  const uint32_t value = PixelAt(aWalk.Tile1(), aRun.Bytes);
  if (aRun.Pixels == 0 || value != aRun.Value) {
    aRun.Value = value;
    aRun.Pixels = aWidth < kRunBytes / aRun.Bytes ? aWidth : kRunBytes / aRun.Bytes;
    FillRun(value, aRun.Bytes, aRun.Pixels);
  }
  RowInPieces<false>(aWalk, aDst, &aRun.Memory, aWidth, aRun.Pixels, aRun.Pixels, aWorker);
}

/* Rows of a tile whose rows are all the same, under a record the same for
   every row, over a destination of one plane of whole pixels whose rows
   start alike within a word: a row whose destination was what the row
   above held before it was drawn takes the row above as it is now. */
class RowRepeats {
 public:
  RowRepeats(const VnSurfaceMemory* aDst, int32_t aWidth, int32_t aHeight, bool aAllowed)
      : mRowBytes(static_cast<int64_t>(aWidth) * aDst->Pitch1X) {
    const int32_t bytes = aDst->Pitch1X;
    mOn = aAllowed && aHeight > 1 && aDst->Pixel2 == nullptr && (bytes == 1 || bytes == 2 || bytes == 4) &&
          mRowBytes <= kBeforeBytes && (aDst->Pitch1Y & 3) == 0 &&
          (aDst->Pitch1Y >= mRowBytes || -static_cast<int64_t>(aDst->Pitch1Y) >= mRowBytes);
  }
  /* Whether row aRow (at the destination's position) was taken from the
     row above; if not, the row as it is before drawing is kept for the next
     one. */
  bool Take(const VnSurfaceMemory* aDst, int32_t aRow) {
    if (!mOn) return false;
    uint8_t* here = static_cast<uint8_t*>(aDst->Pixel1);
    uint8_t* before = BeforeOf(here);
    const int32_t bytes = static_cast<int32_t>(mRowBytes);
    if (aRow > 0 && SameBytes(here, before, bytes)) {
      CopyBytes(here, static_cast<const uint8_t*>(Move(here, -static_cast<int64_t>(aDst->Pitch1Y))), bytes);
      mMisses = 0;
      return true;
    }
    if (aRow > 0 && ++mMisses > kRepeatMisses) {
      mOn = false;
    } else {
      CopyBytes(before, here, bytes);
    }
    return false;
  }

 private:
  const int64_t mRowBytes;
  bool mOn;
  int32_t mMisses = 0;
};

}  // namespace
}  // namespace vnemul

void VnEmulateTile(VnSurfaceMemory* aDst, VnSurfaceMemory* aSrc, int32_t aX, int32_t aY,
                   int32_t aWidth, int32_t aHeight, int32_t aTileX1, int32_t aTileY1,
                   int32_t aTileX2, int32_t aTileY2, int32_t aStartX, int32_t aStartY,
                   const VnGradient* aGradient, int32_t aGradientX, int32_t aGradientY,
                   VnCopyRowProc aWorker, int32_t aUniformRows, int32_t aRepeatedRows) {
  if (aWidth <= 0 || aHeight <= 0 || aTileX1 >= aTileX2 || aTileY1 >= aTileY2) return;
  const int32_t bytes = aSrc->Pitch1X;
  const bool runs = aUniformRows && (bytes == 1 || bytes == 2 || bytes == 4);
  vnemul::PlaneKeeper keepDst(aDst);
  vnemul::PlaneKeeper keepSrc(aSrc);
  vnemul::MoveTo(aDst, aX, aY);
  vnemul::MoveTo(aSrc, aTileX1, aStartY);
  vnemul::TileWalk walk(aDst, aSrc, aTileY1, aTileY2, aStartY, aGradient, aGradientX, aGradientY);
  /* The byte offsets of the start column in the tile. */
  const int64_t start1 = static_cast<int64_t>(aStartX - aTileX1) * aSrc->Pitch1X;
  const int64_t start2 = static_cast<int64_t>(aStartX - aTileX1) * aSrc->Pitch2X;
  vnemul::TileRun run{*aSrc, bytes};
  run.Memory.Pixel1 = vnemul::sRun;
  run.Memory.Pixel2 = nullptr;
  vnemul::RowRepeats repeats(aDst, aWidth, aHeight, aRepeatedRows && !walk.IsVertical());
  for (int32_t r = 0; r < aHeight; r++, walk.Next()) {
    walk.Begin(r);
    if (repeats.Take(aDst, r)) continue;
    if (runs)
      vnemul::RunRow(walk, aDst, run, aWidth, aWorker);
    else
      vnemul::PieceRow(walk, aDst, aSrc, start1, start2, aWidth, aTileX2 - aStartX, aTileX2 - aTileX1, aWorker);
  }
}
