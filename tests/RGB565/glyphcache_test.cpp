// The glyph cache: geometry, records, placement, eviction and locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_internal.h"

using vngfxtest::GfxCore;

namespace {

using namespace vnglyphcache;

class GlyphCache : public GfxCore {
 protected:
  // Restarts the core with another glyph-surface configuration.
  void Restart(int32_t aWidth, int32_t aHeight, int32_t aMaxGlyphs) {
    // Restart stops the core, sets the three configuration values, initialises again and marks the
    // core started.
    Stop();
    VnMaxGlyphSurfaceWidth = aWidth;
    VnMaxGlyphSurfaceHeight = aHeight;
    VnMaxNoOfGlyphs = aMaxGlyphs;
    ASSERT_EQ(VnInitGfxCore(), 1);
    started_ = true;
  }
  // Placed creates a glyph whose advance equals its width and maps it. It returns null if either
  // step fails, and the glyph keeps the lock it was created with.
  VnGlyph* Placed(const void* aFont, int32_t aNo, int32_t aWidth, int32_t aHeight) {
    VnGlyph* g = VnCreateGlyph(aFont, aNo, 0, 0, aWidth, aHeight, aWidth);
    int32_t placed = 0;
    if (g == nullptr || !VnMapGlyph(g, &placed)) return nullptr;
    return g;
  }
  // Both fonts serve only as distinct addresses for glyph keys.
  int font_ = 0;
  int otherFont_ = 0;
};

int32_t CellBits(int32_t aColumn, int32_t aRow) {
  // The map is stored column by column, with GlyphCacheRows / 32 words per column and a row's bit
  // at aRow & 31. With 64 rows, cell (0, 40) is bit 8 of word 1.
  return (VnGlyphCacheSurfaceMap[aColumn * (GlyphCacheRows / 32) + aRow / 32] >> (aRow & 31)) & 1;
}

}  // namespace

TEST_F(GlyphCache, GeometryFromTheConfiguration) {
  // This firmware: 256 x 256.
  EXPECT_EQ(GlyphCacheRows, 32);
  EXPECT_EQ(GlyphCacheColumns, 32);
  EXPECT_EQ(GlyphCacheCellSize, 8);
  EXPECT_EQ(VnMaxGlyphSurfaceWidth, 256);
  EXPECT_EQ(VnMaxGlyphSurfaceHeight, 256);
  // The capacity is 256 * 256 / 144 + 8 = 455 + 8 = 463.
  EXPECT_EQ(GlyphCacheCapacity, 463);
  EXPECT_EQ(NoOfGlyphCacheLists, 16);
  EXPECT_EQ(VnGlyphCacheSurface->Width, 256);
  EXPECT_EQ(VnGlyphCacheSurface->Height, 256);
  EXPECT_EQ(VnMaxNoOfGlyphs, 0);  // the configuration keeps "derive it"

  struct Case {
    int32_t W, H, MaxGlyphs;
    int32_t Rows, Cell, Columns, SurfaceW, SurfaceH, Capacity, Lists;
  };
  // By hand: R by H, S = ceil(H / R), N = ceil(floor(W * H / (R * S)) / S),
  // the capacity (N S)(R S) / 144 + 8 and the lists by the capacity.
  const Case cases[] = {
      {512, 512, 0, 32, 16, 32, 512, 512, 1828, 64},
      {10, 10, 0, 32, 1, 32, 32, 32, 15, 2},  // both raised to 32
      {300, 100, 0, 32, 4, 59, 236, 128, 217, 8},
      {1000, 600, 0, 64, 10, 94, 940, 640, 4185, 256},
      {256, 256, 63, 32, 8, 32, 256, 256, 63, 2},
      {256, 256, 64, 32, 8, 32, 256, 256, 64, 4},
      {256, 256, 4096, 32, 8, 32, 256, 256, 4096, 128},
      {256, 256, 4097, 32, 8, 32, 256, 256, 4097, 256},
  };
  // Each case restarts the core; for example, 300 x 100 gives S = 4, N = ceil(floor(30000 / 128) /
  // 4) = 59, a 236 x 128 surface and a capacity of 30208 / 144 + 8 = 217. A nonzero MaxGlyphs
  // replaces the derived capacity, and the pairs 63/64 and 4096/4097 pin where the list count
  // steps.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + ", " + std::to_string(c.MaxGlyphs));
    Restart(c.W, c.H, c.MaxGlyphs);
    EXPECT_EQ(GlyphCacheRows, c.Rows);
    EXPECT_EQ(GlyphCacheCellSize, c.Cell);
    EXPECT_EQ(GlyphCacheColumns, c.Columns);
    EXPECT_EQ(VnMaxGlyphSurfaceWidth, c.SurfaceW);
    EXPECT_EQ(VnMaxGlyphSurfaceHeight, c.SurfaceH);
    EXPECT_EQ(VnGlyphCacheSurface->Width, c.SurfaceW);
    EXPECT_EQ(VnGlyphCacheSurface->Height, c.SurfaceH);
    EXPECT_EQ(GlyphCacheCapacity, c.Capacity);
    EXPECT_EQ(NoOfGlyphCacheLists, c.Lists);
  }
}

TEST_F(GlyphCache, FirstFitPlacesGlyphsColumnByColumn) {
  // A 9 x 17 glyph on 8-pixel cells needs ceil(9/8) = 2 columns by ceil(17/8) = 3 rows; until
  // mapped, its position is -1.
  VnGlyph* a = VnCreateGlyph(&font_, 1, 0, 0, 9, 17, 10);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->CacheX, -1);
  EXPECT_EQ(a->CacheY, -1);
  int32_t placed = 0;
  EXPECT_EQ(VnMapGlyph(a, &placed), 1);
  // A placed value of 1 means the pixels must be loaded into the new cells.
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(a->CacheX, 0);
  EXPECT_EQ(a->CacheY, 0);
  // 2 x 3 cells.
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 4; r++) EXPECT_EQ(CellBits(c, r), c < 2 && r < 3 ? 1 : 0) << c << "," << r;
  VnGlyph* b = VnCreateGlyph(&font_, 2, 0, 0, 9, 17, 10);
  EXPECT_EQ(VnMapGlyph(b, &placed), 1);
  EXPECT_EQ(b->CacheX, 0);
  // First fit goes down column 0 first, so b lands below a, at row 3, which is y = 24.
  EXPECT_EQ(b->CacheY, 24);
  // Placed already: 1 without loading.
  EXPECT_EQ(VnMapGlyph(a, &placed), 1);
  EXPECT_EQ(placed, 0);
  // The maxima follow the largest glyph created so far.
  EXPECT_EQ(VnMaxGlyphWidth, 9);
  EXPECT_EQ(VnMaxGlyphHeight, 17);
  // Column 0 filled to its last cell; the next glyph goes to column 1.
  VnGlyph* last = nullptr;
  // Twenty-six 8 x 8 glyphs fill rows 6 to 31 of column 0, so the last one is at y = 248.
  for (int i = 0; i < 26; i++) last = Placed(&font_, 10 + i, 8, 8);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->CacheX, 0);
  EXPECT_EQ(last->CacheY, 31 * 8);
  // The 8 x 16 glyph needs two free rows; rows 0 to 5 of column 1 are taken by a and b, so it
  // lands at (8, 48).
  VnGlyph* next = Placed(&font_, 40, 8, 16);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->CacheX, 8);
  EXPECT_EQ(next->CacheY, 6 * 8);
}

TEST_F(GlyphCache, EmptyAndOversizedGlyphs) {
  int32_t placed = 7;
  VnGlyph* empty = VnCreateGlyph(&font_, -1, 0, 0, 0, 0, 0);
  // A zero-sized glyph maps successfully, loads nothing and stays unplaced.
  EXPECT_EQ(VnMapGlyph(empty, &placed), 1);
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(empty->CacheX, -1);
  VnGlyph* flat = VnCreateGlyph(&font_, 3, 0, 0, 12, 0, 12);
  EXPECT_EQ(VnMapGlyph(flat, &placed), 1);
  // A glyph of height 0 marks no cells.
  EXPECT_EQ(VnGlyphCacheSurfaceMap[0], 0u);
  VnGlyph* wide = VnCreateGlyph(&font_, 4, 0, 0, 257, 8, 257);
  // 257 pixels exceed the 256-pixel cache surface in either direction, so mapping fails.
  EXPECT_EQ(VnMapGlyph(wide, &placed), 0);
  VnGlyph* high = VnCreateGlyph(&font_, 5, 0, 0, 8, 257, 8);
  EXPECT_EQ(VnMapGlyph(high, &placed), 0);
  VnGlyph* whole = VnCreateGlyph(&font_, 6, 0, 0, 256, 256, 256);
  EXPECT_EQ(VnMapGlyph(whole, &placed), 1);
  EXPECT_EQ(placed, 1);
  // Every cell is taken and the holder keeps it locked: no room.
  VnGlyph* more = VnCreateGlyph(&font_, 7, 0, 0, 8, 8, 8);
  EXPECT_EQ(VnMapGlyph(more, &placed), 0);
  // Released, the big one is unplaced to make room.
  VnFreeGlyph(whole);
  EXPECT_EQ(VnMapGlyph(more, &placed), 1);
  EXPECT_EQ(whole->CacheX, -1);
  EXPECT_EQ(more->CacheX, 0);
}

TEST_F(GlyphCache, GlyphsOfMoreThan32CellRowsAreNotPlaced) {
  Restart(512, 1024, 0);  // 64 rows of 16 pixels
  int32_t placed;
  VnGlyph* tall = VnCreateGlyph(&font_, 1, 0, 0, 8, 33 * 16, 8);
  // A run of 33 cell rows is refused even though the column has 64 rows.
  EXPECT_EQ(VnMapGlyph(tall, &placed), 0);
  VnGlyph* fits = VnCreateGlyph(&font_, 2, 0, 0, 8, 32 * 16, 8);
  EXPECT_EQ(VnMapGlyph(fits, &placed), 1);
  VnGlyph* second = VnCreateGlyph(&font_, 3, 0, 0, 8, 17 * 16, 8);
  EXPECT_EQ(VnMapGlyph(second, &placed), 1);
  // A run never crosses the 32-row boundary: the second word of column 0.
  EXPECT_EQ(second->CacheX, 0);
  EXPECT_EQ(second->CacheY, 32 * 16);
}

TEST_F(GlyphCache, FindingByFontAndNumber) {
  VnGlyph* g = VnCreateGlyph(&font_, 42, 1, -9, 6, 9, 7);
  // 42 and 58 share list 42 & 15 = 10 of the 16 lists.
  VnGlyph* h = VnCreateGlyph(&font_, 42 + 16, 0, 0, 5, 5, 5);  // same hash list
  ASSERT_TRUE(g && h);
  EXPECT_EQ(g->LockCount, 1);
  EXPECT_EQ(g->OriginX, 1);
  EXPECT_EQ(g->OriginY, -9);
  EXPECT_EQ(g->Advance, 7);
  EXPECT_EQ(VnFindGlyph(&otherFont_, 42), nullptr);
  EXPECT_EQ(VnFindGlyph(&font_, 43), nullptr);
  // The newest created glyph heads the global order.
  EXPECT_EQ(VnGlyphCacheHead, h);
  EXPECT_EQ(VnFindGlyph(&font_, 42), g);
  // A successful find adds a lock and moves the glyph to the head of the global list and of its
  // hash list.
  EXPECT_EQ(g->LockCount, 2);
  EXPECT_EQ(VnGlyphCacheHead, g);
  EXPECT_EQ(VnGlyphCacheTail, h);
  EXPECT_EQ(VnGlyphCacheHeads[42 & 15], g);
  EXPECT_EQ(VnGlyphCacheTails[42 & 15], h);
  VnFreeGlyph(g);
  VnFreeGlyph(g);
  VnFreeGlyph(g);  // no lock left: stays 0
  EXPECT_EQ(g->LockCount, 0);
  VnDiscardGlyph(h);  // locked: stays
  // A discard of a locked glyph leaves it and the count unchanged.
  EXPECT_EQ(VnNoOfGlyphs, 2);
  VnDiscardGlyph(g);
  EXPECT_EQ(VnNoOfGlyphs, 1);
  EXPECT_EQ(VnFindGlyph(&font_, 42), nullptr);
  // Removing g makes h the head of list 10.
  EXPECT_EQ(VnGlyphCacheHeads[42 & 15], h);
  VnFreeGlyph(h);
  VnFreeGlyph(h);
}

TEST_F(GlyphCache, CapacityCanBeExceededByOneAndLockedGlyphsStay) {
  std::vector<VnGlyph*> glyphs;
  // 464 locked glyphs are one more than the capacity of 463, and all are accepted.
  for (int32_t i = 0; i < 464; i++) {
    VnGlyph* g = VnCreateGlyph(&font_, i, 0, 0, 1, 1, 1);
    ASSERT_NE(g, nullptr) << i;
    glyphs.push_back(g);
  }
  EXPECT_EQ(VnNoOfGlyphs, 464);
  // A further glyph fails quietly, since every glyph is locked.
  EXPECT_EQ(VnCreateGlyph(&font_, 999, 0, 0, 1, 1, 1), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");  // without an error
  // Unlocked ones are evicted least recently used first.
  VnFreeGlyph(glyphs[5]);
  VnFreeGlyph(glyphs[3]);
  VnGlyph* g = VnCreateGlyph(&font_, 999, 0, 0, 1, 1, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(VnNoOfGlyphs, 464);
  // Glyph 3 goes although it was released after glyph 5: age follows creation and finding, not
  // release.
  EXPECT_EQ(VnFindGlyph(&font_, 3), nullptr);     // older: gone
  EXPECT_EQ(VnFindGlyph(&font_, 5), glyphs[5]);  // still there
}

TEST_F(GlyphCache, UnmappingKeepsMetricsAndThePixelsAreLoadedAgain) {
  VnGlyph* g = Placed(&font_, 1, 9, 9);
  ASSERT_NE(g, nullptr);
  // Unmapping clears the 2 x 2 cells and the position but keeps the metrics.
  UnmapGlyph(g);
  EXPECT_EQ(g->CacheX, -1);
  EXPECT_EQ(g->CacheY, -1);
  EXPECT_EQ(g->Width, 9);
  EXPECT_EQ(CellBits(0, 0), 0);
  EXPECT_EQ(CellBits(1, 1), 0);
  int32_t placed = 0;
  EXPECT_EQ(VnMapGlyph(g, &placed), 1);
  // The remapped glyph needs its pixels loaded again.
  EXPECT_EQ(placed, 1);
}

TEST_F(GlyphCache, PressureUnplacesAGlyphNextToFreeCellsFirst) {
  // A fills cell (0, 0); locked glyphs take all its neighbours; C lies in
  // column 1 with a free cell below it.
  VnGlyph* a = Placed(&font_, 0, 8, 8);
  std::vector<VnGlyph*> locked;
  for (int r = 1; r < 32; r++) locked.push_back(Placed(&font_, r, 8, 8));  // column 0
  locked.push_back(Placed(&font_, 100, 8, 8));                            // (1, 0)
  VnGlyph* c = Placed(&font_, 101, 8, 8);                                 // (1, 1)
  ASSERT_TRUE(a && c);
  EXPECT_EQ(c->CacheX, 8);
  EXPECT_EQ(c->CacheY, 8);
  VnFreeGlyph(a);
  VnFreeGlyph(c);
  // c goes first because cell (1, 2) below it is free; a has no free neighbour.
  EXPECT_EQ(VnUnmapLeastRecentGlyph(), 1);
  EXPECT_EQ(c->CacheX, -1);  // though a is older
  EXPECT_EQ(a->CacheX, 0);
  EXPECT_EQ(VnUnmapLeastRecentGlyph(), 1);  // no free neighbour left: the oldest
  EXPECT_EQ(a->CacheX, -1);
  // Every other glyph is locked, so nothing more can be unmapped.
  EXPECT_EQ(VnUnmapLeastRecentGlyph(), 0);
  EXPECT_EQ(VnDeleteLeastRecentGlyph(), 1);
  // 1 + 31 + 1 + 1 = 34 glyphs, less the deleted one, leaves 33.
  EXPECT_EQ(VnNoOfGlyphs, 33);
}

TEST_F(GlyphCache, NeighbourTestOfTheCellGrid) {
  VnGlyph* g = Placed(&font_, 0, 16, 16);  // (0, 0) to (1, 1)
  ASSERT_NE(g, nullptr);
  // Arguments are column, row, width and height in cells; the 16 x 16 glyph holds cells (0, 0) to
  // (1, 1).
  EXPECT_EQ(IsGlyphCacheAreaFree(0, 0, 1, 1), 0);
  EXPECT_EQ(IsGlyphCacheAreaFree(2, 0, 1, 2), 1);
  EXPECT_EQ(IsGlyphCacheAreaFree(1, 2, 1, 1), 1);
  // Areas reaching outside the 32 x 32 grid count as not free, as at column 31 with width 2 or row
  // 31 with height 2.
  EXPECT_EQ(IsGlyphCacheAreaFree(-1, 0, 1, 1), 0);  // does not exist
  EXPECT_EQ(IsGlyphCacheAreaFree(31, 31, 1, 1), 1);
  EXPECT_EQ(IsGlyphCacheAreaFree(31, 31, 2, 1), 0);
  EXPECT_EQ(IsGlyphCacheAreaFree(0, 31, 1, 2), 0);
}

TEST_F(GlyphCache, TheCacheSurfaceIsLockedAtTheGlyph) {
  VnGlyph* g = Placed(&font_, 0, 8, 8);
  VnGlyph* h = Placed(&font_, 1, 5, 3);
  VnSurfaceLock lock;
  ASSERT_EQ(VnLockGlyphCache(h, VN_LOCK_GLYPH_WRITE, &lock), 1);
  EXPECT_EQ(lock.X, 0);
  // g holds row 0, so h sits one cell down, at y = 8.
  EXPECT_EQ(lock.Y, 8);
  EXPECT_EQ(lock.Width, 5);
  EXPECT_EQ(lock.Height, 3);
  EXPECT_EQ(lock.Memory.Pitch1X, 1);
  // The cache surface has 1 byte a pixel and a 256-byte row.
  EXPECT_EQ(lock.Memory.Pitch1Y, 256);
  static_cast<uint8_t*>(lock.Memory.Pixel1)[0] = 0xAB;
  EXPECT_EQ(VnGlyphCacheSurface->LockCount, 1);
  VnUnlockGlyphCache(h, &lock);
  VnUnlockGlyphCache(h, nullptr);
  // After both unlock calls the lock count is 0, and the use count stays 1.
  EXPECT_EQ(VnGlyphCacheSurface->LockCount, 0);
  EXPECT_EQ(VnGlyphCacheSurface->UseCount, 1);
  ASSERT_EQ(VnLockGlyphCache(g, VN_LOCK_READ, &lock), 1);
  // g's lock starts at (0, 0), so h's first byte is 8 rows of 256 bytes further on.
  EXPECT_EQ(static_cast<uint8_t*>(lock.Memory.Pixel1)[8 * 256], 0xAB);
  VnUnlockGlyphCache(g, &lock);
}

TEST_F(GlyphCache, TextTasksReleaseTheirGlyphLocks) {
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 40, 20, nullptr, 0, 0);
  VnGlyph* g = Placed(&font_, 0, 8, 8);
  VnGlyph* h = Placed(&font_, 1, 8, 8);
  VnIssue* issue = VnInitIssue(dst, nullptr);
  auto* text = static_cast<VnTextTaskData*>(VnAllocTaskData(issue, sizeof(VnTextTaskData)));
  *text = VnTextTaskData{vngfxtest::Rect(0, 0, 40, 20), 0, 0, 0, 0, {~0u, ~0u, ~0u, ~0u}};
  for (VnGlyph* glyph : {g, h, g}) {
    // The check is true only for the third entry, so g holds one lock per entry, 2 in all.
    if (glyph == g && text->NoOfGlyphs) VnFindGlyph(&font_, 0);  // one lock per entry
    auto* entry = static_cast<VnTextTaskGlyph*>(VnAllocTaskData(issue, sizeof(VnTextTaskGlyph)));
    *entry = VnTextTaskGlyph{10 * text->NoOfGlyphs, 0, glyph};
    text->NoOfGlyphs++;
  }
  EXPECT_EQ(VnTextTaskGlyphAt(text, 2)->Glyph, g);
  VnTask* task = VnAllocTask(issue, nullptr);
  task->Kind = VN_TASK_TEXT;
  task->Flags = 0x02;
  task->X2 = 20;  // split in two pieces sharing the record
  task->Y2 = 20;
  task->Data = text;
  // The piece shares Data with its task, yet the flush releases each entry's lock only once.
  VnTask* piece = VnAllocTask(issue, task);
  piece->X1 = 20;
  piece->X2 = 40;
  EXPECT_EQ(g->LockCount, 2);
  EXPECT_EQ(h->LockCount, 1);
  VnFlushTasks(dst);
  EXPECT_EQ(g->LockCount, 0);
  EXPECT_EQ(h->LockCount, 0);
  // The flush also empties the record's glyph list.
  EXPECT_EQ(text->NoOfGlyphs, 0);
  VnFreeSurface(dst);
}

TEST_F(GlyphCache, NoMemoryForAGlyphReportsError39) {
  {
    vngfxtest::HeapExhaustion full;
    EXPECT_EQ(VnCreateGlyph(&font_, 1, 0, 0, 4, 4, 4), nullptr);
    // With no unlocked glyph to remove, the failure reports code 39.
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 39"), std::string::npos);
  }
  // An unlocked glyph is deleted to make room.
  VnGlyph* g = VnCreateGlyph(&font_, 1, 0, 0, 4, 4, 4);
  ASSERT_NE(g, nullptr);
  VnFreeGlyph(g);
  {
    vngfxtest::HeapExhaustion full;
    // Under the same exhaustion, the unlocked glyph 1 is deleted and creation succeeds without an
    // error.
    EXPECT_NE(VnCreateGlyph(&font_, 2, 0, 0, 4, 4, 4), nullptr);
    EXPECT_EQ(vntest::TakeConsole().find("ERROR"), std::string::npos);
    EXPECT_EQ(VnFindGlyph(&font_, 1), nullptr);
  }
}
