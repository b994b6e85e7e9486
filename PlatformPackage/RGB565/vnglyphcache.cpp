/*
 * Graphics engine: the glyph cache. Glyph records are found by font and
 * glyph number through hash lists and evicted least recently used first;
 * their images live in one Alpha8 surface managed as a grid of square cells
 * with a bit map (one bit per cell, column by column, 32 rows per word).
 */
#include "vnerrors.h"
#include "vngfx.h"
#include "vngfx_core.h"
#include "vngfx_internal.h"

// Requested size of the glyph surface in pixels; VnInitGlyphCache raises each to at least 32 and
// then rounds it up to whole cells, writing the result back here.
int32_t VnMaxGlyphSurfaceWidth = 512;
int32_t VnMaxGlyphSurfaceHeight = 512;
// 0 lets VnInitGlyphCache derive the glyph capacity from the surface area; any other value is used
// as the capacity as it stands.
int32_t VnMaxNoOfGlyphs = 0;

VnSurface* VnGlyphCacheSurface = nullptr;
uint32_t* VnGlyphCacheSurfaceMap = nullptr;
VnGlyph* VnGlyphCacheHead = nullptr;
VnGlyph* VnGlyphCacheTail = nullptr;
VnGlyph** VnGlyphCacheHeads = nullptr;
VnGlyph** VnGlyphCacheTails = nullptr;
int32_t VnNoOfGlyphs = 0;
int32_t VnMaxGlyphWidth = 0;
int32_t VnMaxGlyphHeight = 0;

int32_t vnglyphcache::GlyphCacheRows = 0;
int32_t vnglyphcache::GlyphCacheColumns = 0;
int32_t vnglyphcache::GlyphCacheCellSize = 0;
int32_t NoOfGlyphCacheLists = 0;
int32_t vnglyphcache::GlyphCacheCapacity = 0;

// Entry n has its low n bits set, so RowMasks[n] << start marks n consecutive cell rows in one map
// word.
const uint32_t RowMasks[33] = {
    0x00000000u, 0x00000001u, 0x00000003u, 0x00000007u, 0x0000000Fu, 0x0000001Fu, 0x0000003Fu,
    0x0000007Fu, 0x000000FFu, 0x000001FFu, 0x000003FFu, 0x000007FFu, 0x00000FFFu, 0x00001FFFu,
    0x00003FFFu, 0x00007FFFu, 0x0000FFFFu, 0x0001FFFFu, 0x0003FFFFu, 0x0007FFFFu, 0x000FFFFFu,
    0x001FFFFFu, 0x003FFFFFu, 0x007FFFFFu, 0x00FFFFFFu, 0x01FFFFFFu, 0x03FFFFFFu, 0x07FFFFFFu,
    0x0FFFFFFFu, 0x1FFFFFFFu, 0x3FFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu};

using namespace vnglyphcache;

namespace {

const int32_t kGlyphRecordSize = (int32_t)sizeof(VnGlyph);

/* Bytes of the hash lists and the map counted in the statistics. */
int32_t gCountedTableBytes = 0;

// Each column of cells takes this many consecutive words of the map, cell row r being bit r & 31
// of word r / 32.
int32_t WordsPerColumn() { return GlyphCacheRows / 32; }

int32_t CeilDiv(int32_t aValue, int32_t aDivisor) { return (aValue + aDivisor - 1) / aDivisor; }

// NoOfGlyphCacheLists is always a power of two, so masking picks a list; with 64 lists glyph 300
// goes to list 300 & 63 = 44.
int32_t HashIndex(int32_t aGlyphNo) {
  return (int32_t)((uint32_t)aGlyphNo & (uint32_t)(NoOfGlyphCacheLists - 1));
}

// A CacheX and CacheY of -1 mark a glyph that holds no cells.
bool IsPlaced(const VnGlyph* aGlyph) { return aGlyph->CacheX >= 0 || aGlyph->CacheY >= 0; }

// Unlinks the record from both lists and releases its cells before freeing it, so no list or map
// bit refers to freed memory.
void DeleteGlyph(VnGlyph* aGlyph) {
  UncacheGlyph(aGlyph);
  UnmapGlyph(aGlyph);
  VnFree(aGlyph);
  VnNoOfGlyphs--;
  VnCountResourcesMemory(-kGlyphRecordSize);
}

/* Reserves the first free run of cells (first fit); false when none. */
bool PlaceGlyph(VnGlyph* aGlyph, int32_t aColumns, int32_t aRows) {
  // Scans columns left to right, then words, then bit offsets, taking the first spot where the
  // same run of rows is free in aColumns adjacent columns. A run never crosses a word boundary;
  // e.g. a glyph 20 pixels high with 16-pixel cells needs mask 0x3 << start.
  const int32_t words = WordsPerColumn();
  const uint32_t run = RowMasks[aRows];
  for (int32_t column = 0; column + aColumns <= GlyphCacheColumns; column++) {
    for (int32_t word = 0; word < words; word++) {
      for (int32_t start = 0; start <= 32 - aRows; start++) {
        const uint32_t mask = run << start;
        int32_t k = 0;
        while (k < aColumns && (VnGlyphCacheSurfaceMap[(column + k) * words + word] & mask) == 0) k++;
        if (k < aColumns) continue;
        for (k = 0; k < aColumns; k++) VnGlyphCacheSurfaceMap[(column + k) * words + word] |= mask;
        aGlyph->CacheX = (int16_t)(column * GlyphCacheCellSize);
        aGlyph->CacheY = (int16_t)((word * 32 + start) * GlyphCacheCellSize);
        // The largest placed width and height are kept for other code; they are never lowered when
        // glyphs leave.
        if (aGlyph->Width > VnMaxGlyphWidth) VnMaxGlyphWidth = aGlyph->Width;
        if (aGlyph->Height > VnMaxGlyphHeight) VnMaxGlyphHeight = aGlyph->Height;
        return true;
      }
    }
  }
  return false;
}

/* Whether unplacing the glyph frees cells next to free ones. */
bool HasFreeNeighbour(const VnGlyph* aGlyph) {
  // Checks one strip of cells just above, left of, below and right of the glyph; a strip outside
  // the grid counts as not free.
  const int32_t s = GlyphCacheCellSize;
  const int32_t column = aGlyph->CacheX / s;
  const int32_t row = aGlyph->CacheY / s;
  const int32_t columns = CeilDiv(aGlyph->Width, s);
  const int32_t rows = CeilDiv(aGlyph->Height, s);
  return IsGlyphCacheAreaFree(column, row - 1, columns, 1) ||
         IsGlyphCacheAreaFree(column - 1, row, 1, rows) ||
         IsGlyphCacheAreaFree(column, row + 1, columns, 1) ||
         IsGlyphCacheAreaFree(column + 1, row, 1, rows);
}

}  // namespace

/*******************************************************************************
 * Start and end
 ******************************************************************************/

int32_t vnglyphcache::VnInitGlyphCache(void) {
  VnGlyphCacheSurface = nullptr;
  VnGlyphCacheSurfaceMap = nullptr;
  VnGlyphCacheHead = VnGlyphCacheTail = nullptr;
  VnGlyphCacheHeads = VnGlyphCacheTails = nullptr;
  VnNoOfGlyphs = 0;
  VnMaxGlyphWidth = VnMaxGlyphHeight = 0;
  gCountedTableBytes = 0;

  // Example: 512 by 512 gives 32 rows of 16-pixel cells, 512 * 512 / (32 * 16) = 512 cells, hence
  // 32 columns. For 1024 by 600 it is 64 rows of 10 pixels and 96 columns, so the surface becomes
  // 960 by 640, about the same area.
  if (VnMaxGlyphSurfaceWidth < 32) VnMaxGlyphSurfaceWidth = 32;
  if (VnMaxGlyphSurfaceHeight < 32) VnMaxGlyphSurfaceHeight = 32;
  const int32_t w = VnMaxGlyphSurfaceWidth;
  const int32_t h = VnMaxGlyphSurfaceHeight;
  const int32_t rows = h <= 512 ? 32 : h <= 1024 ? 64 : h <= 2048 ? 128 : 256;
  const int32_t cell = CeilDiv(h, rows);
  const int64_t cellsAcross = (int64_t)w * h / ((int64_t)rows * cell);
  const int32_t columns = (int32_t)((cellsAcross + cell - 1) / cell);
  GlyphCacheRows = rows;
  GlyphCacheColumns = columns;
  GlyphCacheCellSize = cell;
  VnMaxGlyphSurfaceWidth = columns * cell;
  VnMaxGlyphSurfaceHeight = rows * cell;
  // For a 512 by 512 surface this is 262144 / 144 + 8 = 1828 glyphs, which selects 64 hash lists
  // below.
  GlyphCacheCapacity =
      VnMaxNoOfGlyphs != 0
          ? VnMaxNoOfGlyphs
          : (int32_t)((int64_t)VnMaxGlyphSurfaceWidth * VnMaxGlyphSurfaceHeight / 144 + 8);
  const int32_t n = GlyphCacheCapacity;
  NoOfGlyphCacheLists = n < 64 ? 2 : n < 128 ? 4 : n < 256 ? 8 : n < 512 ? 16 : n < 1024 ? 32
                      : n < 2048 ? 64 : n <= 4096 ? 128 : 256;

  const int32_t listBytes = NoOfGlyphCacheLists * (int32_t)sizeof(VnGlyph*);
  const int32_t mapBytes = columns * WordsPerColumn() * (int32_t)sizeof(uint32_t);
  VnGlyphCacheHeads = static_cast<VnGlyph**>(VnAlloc(listBytes));
  VnGlyphCacheTails = static_cast<VnGlyph**>(VnAlloc(listBytes));
  VnGlyphCacheSurfaceMap = static_cast<uint32_t*>(VnAlloc(mapBytes));
  if (!VnGlyphCacheHeads || !VnGlyphCacheTails || !VnGlyphCacheSurfaceMap) return 0;

  VnGlyphCacheSurface = VnCreateSurface(VnSurfaceFormatAlpha8, VnMaxGlyphSurfaceWidth,
                                        VnMaxGlyphSurfaceHeight, nullptr, 0, 0);
  if (VnGlyphCacheSurface == nullptr) return 0;
  // The surface is taken out of the surface cache and its size out of that cache's total, so
  // surface accounting does not include it.
  UncacheSurface(VnGlyphCacheSurface);
  VnSurfaceCacheSize -= VnGlyphCacheSurface->MemSize;

  VnZero(VnGlyphCacheSurfaceMap, mapBytes);
  VnZero(VnGlyphCacheHeads, listBytes);
  VnZero(VnGlyphCacheTails, listBytes);
  // Remembered so that VnReleaseGlyphCache subtracts exactly what was counted here.
  gCountedTableBytes = 2 * listBytes + mapBytes;
  VnCountResourcesMemory(gCountedTableBytes);
  return 1;
}

void vnglyphcache::VnReleaseGlyphCache(void) {
  while (VnGlyphCacheHead) DeleteGlyph(VnGlyphCacheHead);
  VnFree(VnGlyphCacheHeads);
  VnFree(VnGlyphCacheTails);
  VnFree(VnGlyphCacheSurfaceMap);
  VnGlyphCacheHeads = VnGlyphCacheTails = nullptr;
  VnGlyphCacheSurfaceMap = nullptr;
  VnCountResourcesMemory(-gCountedTableBytes);
  gCountedTableBytes = 0;
}

/*******************************************************************************
 * Lists
 ******************************************************************************/

void CacheGlyph(VnGlyph* aGlyph) {
  // Pushes the glyph to the head (newest end) of the global list and of its hash list; the tails
  // are only set when a list was empty.
  aGlyph->Newer = nullptr;
  aGlyph->Older = VnGlyphCacheHead;
  if (VnGlyphCacheHead)
    VnGlyphCacheHead->Newer = aGlyph;
  else
    VnGlyphCacheTail = aGlyph;
  VnGlyphCacheHead = aGlyph;

  const int32_t i = HashIndex(aGlyph->GlyphNo);
  aGlyph->HashNewer = nullptr;
  aGlyph->HashOlder = VnGlyphCacheHeads[i];
  if (VnGlyphCacheHeads[i])
    VnGlyphCacheHeads[i]->HashNewer = aGlyph;
  else
    VnGlyphCacheTails[i] = aGlyph;
  VnGlyphCacheHeads[i] = aGlyph;
}

// Handles both lists alike: a missing neighbour means the glyph was a head or tail, which then
// moves to its other neighbour.
void UncacheGlyph(VnGlyph* aGlyph) {
  if (aGlyph->Newer)
    aGlyph->Newer->Older = aGlyph->Older;
  else
    VnGlyphCacheHead = aGlyph->Older;
  if (aGlyph->Older)
    aGlyph->Older->Newer = aGlyph->Newer;
  else
    VnGlyphCacheTail = aGlyph->Newer;

  const int32_t i = HashIndex(aGlyph->GlyphNo);
  if (aGlyph->HashNewer)
    aGlyph->HashNewer->HashOlder = aGlyph->HashOlder;
  else
    VnGlyphCacheHeads[i] = aGlyph->HashOlder;
  if (aGlyph->HashOlder)
    aGlyph->HashOlder->HashNewer = aGlyph->HashNewer;
  else
    VnGlyphCacheTails[i] = aGlyph->HashNewer;

  aGlyph->Newer = aGlyph->Older = aGlyph->HashNewer = aGlyph->HashOlder = nullptr;
}

/*******************************************************************************
 * Records
 ******************************************************************************/

VnGlyph* VnCreateGlyph(const void* aFont, int32_t aGlyphNo, int32_t aOriginX, int32_t aOriginY,
                       int32_t aWidth, int32_t aHeight, int32_t aAdvance) {
  if (VnGlyphCacheHeads == nullptr) return nullptr;
  ProcessIssues();
  // Walks from the oldest glyph and deletes unlocked ones while the count exceeds the capacity;
  // locked glyphs are passed over, and when only locked ones remain no record is created.
  for (VnGlyph* g = VnGlyphCacheTail; g && VnNoOfGlyphs > GlyphCacheCapacity;) {
    VnGlyph* newer = g->Newer;
    if (g->LockCount <= 0) DeleteGlyph(g);
    g = newer;
  }
  if (VnNoOfGlyphs > GlyphCacheCapacity) return nullptr;

  VnGlyph* glyph;
  // Each failed allocation is retried after FlushAndClean or VnImmediateReclaimMemory returns
  // non-zero; only when both return 0 is the error reported.
  while ((glyph = static_cast<VnGlyph*>(VnAlloc(kGlyphRecordSize))) == nullptr) {
    if (FlushAndClean(1, 1, 0) == 0 && VnImmediateReclaimMemory(kErrorNoGlyphMemory) == 0) {
      VnError(kErrorNoGlyphMemory);
      return nullptr;
    }
  }
  VnZero(glyph, kGlyphRecordSize);
  glyph->Width = (int16_t)aWidth;
  glyph->Height = (int16_t)aHeight;
  glyph->OriginX = (int16_t)aOriginX;
  glyph->OriginY = (int16_t)aOriginY;
  glyph->Advance = (int16_t)aAdvance;
  // A new glyph has no cells yet and is returned locked once, so it cannot be evicted before the
  // caller releases it with VnFreeGlyph.
  glyph->CacheX = -1;
  glyph->CacheY = -1;
  glyph->Font = aFont;
  glyph->GlyphNo = aGlyphNo;
  CacheGlyph(glyph);
  glyph->LockCount = 1;
  VnNoOfGlyphs++;
  VnCountResourcesMemory(kGlyphRecordSize);
  return glyph;
}

VnGlyph* VnFindGlyph(const void* aFont, int32_t aGlyphNo) {
  if (VnGlyphCacheHeads == nullptr) return nullptr;
  ProcessIssues();
  // A hit moves the glyph to the newest end of both lists and adds a lock the caller must release.
  for (VnGlyph* g = VnGlyphCacheHeads[HashIndex(aGlyphNo)]; g; g = g->HashOlder) {
    if (g->Font != aFont || g->GlyphNo != aGlyphNo) continue;
    UncacheGlyph(g);
    CacheGlyph(g);
    g->LockCount++;
    return g;
  }
  return nullptr;
}

void VnFreeGlyph(VnGlyph* aGlyph) {
  // The lock count never drops below 0.
  if (aGlyph && aGlyph->LockCount > 0) aGlyph->LockCount--;
}

void VnDiscardGlyph(VnGlyph* aGlyph) {
  // Locked glyphs are left in the cache.
  if (aGlyph && aGlyph->LockCount <= 0) DeleteGlyph(aGlyph);
}

/*******************************************************************************
 * Cells
 ******************************************************************************/

int32_t IsGlyphCacheAreaFree(int32_t aColumn, int32_t aRow, int32_t aColumns, int32_t aRows) {
  // Any area partly outside the grid, or of no size, is reported as not free.
  if (aColumn < 0 || aRow < 0 || aColumns < 1 || aRows < 1 || aColumn + aColumns > GlyphCacheColumns ||
      aRow + aRows > GlyphCacheRows)
    return 0;
  const int32_t words = WordsPerColumn();
  for (int32_t c = aColumn; c < aColumn + aColumns; c++)
    for (int32_t r = aRow; r < aRow + aRows; r++)
      if (VnGlyphCacheSurfaceMap[c * words + r / 32] & (1u << (r & 31))) return 0;
  return 1;
}

int32_t VnMapGlyph(VnGlyph* aGlyph, int32_t* aPlaced) {
  int32_t placed = 0;
  if (aPlaced) *aPlaced = 0;
  if (aGlyph == nullptr) return 0;
  // Glyphs that already hold cells or have no pixels return 1 with *aPlaced 0, so *aPlaced is 1
  // only when cells were just reserved for the glyph.
  if (IsPlaced(aGlyph) || aGlyph->Width <= 0 || aGlyph->Height <= 0) return 1;
  if (VnGlyphCacheSurfaceMap == nullptr) return 0;
  ProcessIssues();
  const int32_t rows = CeilDiv(aGlyph->Height, GlyphCacheCellSize);
  const int32_t columns = CeilDiv(aGlyph->Width, GlyphCacheCellSize);
  // Beyond the grid, a glyph more than 32 cells tall can never fit, because a run of rows must lie
  // within one 32-bit map word.
  if (rows > GlyphCacheRows || columns > GlyphCacheColumns || rows > 32) return 0;
  // Retries placement after each FlushAndClean or VnImmediateReclaimMemory call that returns
  // non-zero; it fails once both return 0.
  while (!PlaceGlyph(aGlyph, columns, rows)) {
    if (FlushAndClean(0, 0, 1) == 0 && VnImmediateReclaimMemory(0) == 0) return 0;
  }
  placed = 1;
  if (aPlaced) *aPlaced = placed;
  return 1;
}

void UnmapGlyph(VnGlyph* aGlyph) {
  if (!IsPlaced(aGlyph)) return;
  const int32_t s = GlyphCacheCellSize;
  const int32_t column = aGlyph->CacheX / s;
  const int32_t row = aGlyph->CacheY / s;
  const int32_t columns = CeilDiv(aGlyph->Width, s);
  const int32_t rows = CeilDiv(aGlyph->Height, s);
  const int32_t words = WordsPerColumn();
  // Rebuilds the same mask PlaceGlyph set, from the glyph's position and size; this relies on the
  // glyph's run lying within one word.
  const uint32_t mask = RowMasks[rows] << (row & 31);
  for (int32_t k = 0; k < columns; k++) VnGlyphCacheSurfaceMap[(column + k) * words + row / 32] &= ~mask;
  aGlyph->CacheX = -1;
  aGlyph->CacheY = -1;
}

// Among unlocked glyphs that hold cells, takes the oldest one whose release joins free cells,
// otherwise the oldest one. Only the cells are released; the record stays cached and is placed
// again by VnMapGlyph.
int32_t vnglyphcache::VnUnmapLeastRecentGlyph(void) {
  VnGlyph* victim = nullptr;
  for (VnGlyph* g = VnGlyphCacheTail; g; g = g->Newer) {
    if (g->LockCount > 0 || !IsPlaced(g)) continue;
    if (HasFreeNeighbour(g)) {
      victim = g;
      break;
    }
    if (victim == nullptr) victim = g;
  }
  if (victim == nullptr) return 0;
  UnmapGlyph(victim);
  return 1;
}

int32_t vnglyphcache::VnDeleteLeastRecentGlyph(void) {
  // Deletes the oldest unlocked glyph; 0 when every glyph is locked or the cache is empty.
  for (VnGlyph* g = VnGlyphCacheTail; g; g = g->Newer) {
    if (g->LockCount > 0) continue;
    DeleteGlyph(g);
    return 1;
  }
  return 0;
}

/*******************************************************************************
 * Locks of the cache surface
 ******************************************************************************/

int32_t VnLockGlyphCache(VnGlyph* aGlyph, int32_t aMode, VnSurfaceLock* aLock) {
  if (aGlyph == nullptr || VnGlyphCacheSurface == nullptr) return 0;
  // Locks just the glyph's rectangle of the cache surface, at its cell position.
  return VnLockSurface(VnGlyphCacheSurface, aGlyph->CacheX, aGlyph->CacheY, aGlyph->Width,
                       aGlyph->Height, 0, 0, aMode, aLock);
}

void VnUnlockGlyphCache(VnGlyph* aGlyph, VnSurfaceLock* aLock) {
  (void)aGlyph;
  if (aLock && VnGlyphCacheSurface) VnUnlockSurface(VnGlyphCacheSurface, aLock);
}
