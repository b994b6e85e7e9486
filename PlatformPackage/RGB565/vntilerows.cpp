/*
 * Graphics engine: what the tile drawing knows of a tile's rows.
 *
 * Whether every row of a tile holds one pixel value, as the middle parts of
 * flat frame art do: such a tile's rows are drawn as whole rows of that
 * value instead of tile by tile. Whether every row of a tile is the same, as
 * the left and right parts and the middle of flat frame art are: a row of
 * such a tile drawn over the same pixels as the row above it gives what the
 * row above gave. Both are found out when a tile task is executed, from the
 * source as the task reads it, and kept until the tile's surface is written
 * or discarded (or, with the table full, until it is the entry kept
 * longest). Nothing is kept while a lock other than the execution's own is
 * open on the source: a write through it may change the pixels before the
 * lock ends, when the table forgets them.
 */
#include <string.h>

#include "vngfx_internal.h"

namespace {

struct TileRows {
  VnSurface* Surface;
  VnTaskRect Tile;                      /* in the surface */
  int32_t Rows;                         /* VN_TILE_ROWS_OF_ONE_VALUE, VN_TILE_ROWS_ALL_SAME */
};

constexpr int32_t kTileRowsEntries = 32;

TileRows sTileRows[kTileRowsEntries];
int32_t sNoOfTileRows = 0;
/* Once the table is full: the entry kept longest. */
int32_t sOldestTileRows = 0;

bool SameTaskRect(const VnTaskRect& aA, const VnTaskRect& aB) {
  return aA.X1 == aB.X1 && aA.Y1 == aB.Y1 && aA.X2 == aB.X2 && aA.Y2 == aB.Y2;
}

/* VN_TILE_ROWS_OF_ONE_VALUE when each of the rows (aWidth pixels of the
   type from aFirst, aPitch bytes apart) holds one value,
   VN_TILE_ROWS_ALL_SAME when each is the same as the first. */
template <class Pixel>
int32_t RowsOf(const uint8_t* aFirst, int32_t aPitch, int32_t aWidth, int32_t aHeight) {
  int32_t rows = VN_TILE_ROWS_OF_ONE_VALUE | VN_TILE_ROWS_ALL_SAME;
  for (int32_t y = 0; y < aHeight && rows != 0; y++) {
    const uint8_t* row = aFirst + (intptr_t)y * aPitch;
    if (memcmp(row, aFirst, (size_t)aWidth * sizeof(Pixel)) != 0) rows &= ~VN_TILE_ROWS_ALL_SAME;
    Pixel one;
    memcpy(&one, row, sizeof one);
    for (int32_t x = 1; x < aWidth && (rows & VN_TILE_ROWS_OF_ONE_VALUE) != 0; x++) {
      Pixel next;
      memcpy(&next, row + (intptr_t)x * (intptr_t)sizeof next, sizeof next);
      if (next != one) rows &= ~VN_TILE_ROWS_OF_ONE_VALUE;
    }
  }
  return rows;
}

/* Reads the tile from the surface's memory (positioned at its origin). */
int32_t ReadTileRows(const VnSurfaceMemory& aMemory, const VnTaskRect& aTile) {
  /* A second plane is not looked into: nothing is known of such tiles. */
  if (aMemory.Pixel2 != nullptr) return 0;
  const int32_t w = aTile.X2 - aTile.X1, h = aTile.Y2 - aTile.Y1;
  const uint8_t* first = static_cast<const uint8_t*>(aMemory.Pixel1) + (intptr_t)aTile.X1 * aMemory.Pitch1X +
                         (intptr_t)aTile.Y1 * aMemory.Pitch1Y;
  switch (aMemory.Pitch1X) {
    case 1: return RowsOf<uint8_t>(first, aMemory.Pitch1Y, w, h);
    case 2: return RowsOf<uint16_t>(first, aMemory.Pitch1Y, w, h);
    case 4: return RowsOf<uint32_t>(first, aMemory.Pitch1Y, w, h);
    default: return 0;
  }
}

}  // namespace

int32_t VnTileRowsOf(VnSurface* aSurface, const VnSurfaceMemory* aMemory, const VnTaskRect& aTile) {
  if (aSurface->LockCount != 1) return 0;
  for (int32_t i = 0; i < sNoOfTileRows; i++)
    if (sTileRows[i].Surface == aSurface && SameTaskRect(sTileRows[i].Tile, aTile)) return sTileRows[i].Rows;
  const TileRows entry{aSurface, aTile, ReadTileRows(*aMemory, aTile)};
  if (sNoOfTileRows < kTileRowsEntries) {
    sTileRows[sNoOfTileRows++] = entry;
  } else {
    sTileRows[sOldestTileRows] = entry;
    sOldestTileRows = (sOldestTileRows + 1) % kTileRowsEntries;
  }
  return entry.Rows;
}

void VnForgetTileRows(VnSurface* aSurface) {
  int32_t kept = 0;
  for (int32_t i = 0; i < sNoOfTileRows; i++)
    if (sTileRows[i].Surface != aSurface) sTileRows[kept++] = sTileRows[i];
  if (kept < sNoOfTileRows) sOldestTileRows = 0;
  sNoOfTileRows = kept;
}

void VnForgetAllTileRows(void) {
  sNoOfTileRows = 0;
  sOldestTileRows = 0;
}
