/*
 * Graphics engine core, internal: the surface cache, the memory-pressure step
 * and what the tile drawing knows of a tile's rows (vnsurface.cpp,
 * vntilerows.cpp).
 */
#ifndef VNSURFACE_INTERNAL_H
#define VNSURFACE_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"
#include "vngfx_core.h"
#include "vnemul.h"

/*******************************************************************************
 * Surface cache
 ******************************************************************************/

/* Links the surface at the head of the cache list / unlinks it (the cache
   size is the caller's business). */
void CacheSurface(VnSurface* aSurface);
void UncacheSurface(VnSurface* aSurface);

/* Destroys the surface: discard callback, statistics, cache list and size,
   its open issue (completed without being drawn), driver surface, record. */
void DiscardSurface(VnSurface* aSurface);

/* What the tile drawing knows of a tile's rows (vntilerows.cpp): each row
   holds one pixel value, every row is the same as the first. */
#define VN_TILE_ROWS_OF_ONE_VALUE 1
#define VN_TILE_ROWS_ALL_SAME 2

/* Larger tiles are not looked into. */
#define VN_TILE_ROWS_MAX_PIXELS 4096

/* The tile position (x or y) under position aAt of a tile task's area:
   aTile1 + (aAt - the record's rectangle edge + the record's offset) modulo
   the tile's size. */
inline int32_t VnTileAt(int32_t aAt, int32_t aRect1, int32_t aOffset, int32_t aTile1, int32_t aTile2) {
  const int32_t size = aTile2 - aTile1;
  const int32_t m = VnModInt32(aAt - aRect1 + aOffset, size);
  return aTile1 + (m < 0 ? m + size : m);
}

/* The pieces of the area of a tile task (a non-empty tile), band by band
   and in each band piece by piece: a band is the rows from the tile row
   under its top to the tile's bottom or the area's, a piece likewise the
   columns. aPiece (x, y, width, height, tile x, tile y) is called for each
   in that order. */
template <class TPiece>
void VnForEachTilePiece(const VnTaskRect& aArea, const VnTileTaskData& aData, TPiece aPiece) {
  const VnTaskRect& tile = aData.Tile;
  for (int32_t y = aArea.Y1; y < aArea.Y2;) {
    const int32_t ty = VnTileAt(y, aData.Rect.Y1, aData.OffsetY, tile.Y1, tile.Y2);
    const int32_t h = tile.Y2 - ty < aArea.Y2 - y ? tile.Y2 - ty : aArea.Y2 - y;
    for (int32_t x = aArea.X1; x < aArea.X2;) {
      const int32_t tx = VnTileAt(x, aData.Rect.X1, aData.OffsetX, tile.X1, tile.X2);
      const int32_t w = tile.X2 - tx < aArea.X2 - x ? tile.X2 - tx : aArea.X2 - x;
      aPiece(x, y, w, h, tx, ty);
      x += w;
    }
    y += h;
  }
}

/* What is known of the rows of the tile (a rectangle in the surface) as a
   tile task reads them: aMemory is the execution's lock of the whole
   surface. Known, or read now and kept; 0 (and nothing kept) while another
   lock on the surface is open. */
int32_t VnTileRowsOf(VnSurface* aSurface, const VnSurfaceMemory* aMemory, const VnTaskRect& aTile);

/* Forgets what the tile drawing knows of the surface's pixels (its pixels
   are written, or it goes), or of every surface (the engine starts). */
void VnForgetTileRows(VnSurface* aSurface);
void VnForgetAllTileRows(void);

/* Cleaning mode 0 (down to the limit), 1 (end of an update) or 2 (all that
   can go); the number of surfaces discarded. */
int32_t CleanSurfaceCache(int32_t aMode);

/* The memory-pressure step: executes all flushed drawing, then the requested
   steps (unplace one glyph, delete one glyph, discard one surface); the
   number of requested steps that found something to do. */
int32_t FlushAndClean(int32_t aSurfaceStep, int32_t aGlyphDeleteStep, int32_t aGlyphUnmapStep);

#endif /* VNSURFACE_INTERNAL_H */
