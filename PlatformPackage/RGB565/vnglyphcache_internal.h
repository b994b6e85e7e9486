/*
 * Graphics engine core, internal: the glyph cache's geometry, lists and steps
 * (vnglyphcache.cpp).
 */
#ifndef VNGLYPHCACHE_INTERNAL_H
#define VNGLYPHCACHE_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"
#include "vngfx_core.h"
#include "vnemul.h"

/*******************************************************************************
 * Glyph cache
 ******************************************************************************/

/* Cell geometry of the cache surface: rows R, columns N, cell size S. */
namespace vnglyphcache {
extern int32_t GlyphCacheRows;
extern int32_t GlyphCacheColumns;
extern int32_t GlyphCacheCellSize;
}  // namespace vnglyphcache
extern int32_t NoOfGlyphCacheLists;
namespace vnglyphcache {
/* The glyph capacity: VnMaxNoOfGlyphs, or the one derived when that is 0. */
extern int32_t GlyphCacheCapacity;
}  // namespace vnglyphcache
/* The masks of 0 to 32 low bits. */
extern const uint32_t RowMasks[33];

namespace vnglyphcache {

/* Derives the cache geometry from the configuration globals (rewriting
   them) and allocates the hash lists, the cell map and the cache surface;
   0 when an allocation failed (what was made stays for VnReleaseGlyphCache). */
int32_t VnInitGlyphCache(void);
/* Deletes every glyph (the cache surface is left to the caller) and frees
   the hash lists and the map. */
void VnReleaseGlyphCache(void);

}  // namespace vnglyphcache

void CacheGlyph(VnGlyph* aGlyph);
void UncacheGlyph(VnGlyph* aGlyph);
int32_t IsGlyphCacheAreaFree(int32_t aColumn, int32_t aRow, int32_t aColumns, int32_t aRows);
void UnmapGlyph(VnGlyph* aGlyph);

namespace vnglyphcache {

/* The glyph steps of the memory-pressure step: 1 when a glyph was unplaced
   (deleted), 0 when none could be. */
int32_t VnUnmapLeastRecentGlyph(void);
int32_t VnDeleteLeastRecentGlyph(void);

}  // namespace vnglyphcache

#endif /* VNGLYPHCACHE_INTERNAL_H */
