// Surfaces, the surface cache, locks and the memory-pressure step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfxdisplay.h"
#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vnemul.h"
#include "vngfx.h"
#include "vngfx_internal.h"
#include "vnsurface8.h"

using vngfxtest::GfxCore;
using vngfxtest::HeapExhaustion;
using vngfxtest::LoadedBitmap;

namespace {

// Gives the byte size of one native surface, so the cache limits below can be set in whole
// surfaces, for example two 16 x 16 surfaces.
int32_t NativeSize(int32_t aWidth, int32_t aHeight) { return VnGetNativeSurfaceMemSize(aWidth, aHeight); }

// Walks the cache list from its head through the Older links. Released surfaces that stay for
// reuse are still found here, and discarded ones are not.
bool Listed(VnSurface* aSurface) {
  for (VnSurface* s = VnSurfaceCacheHead; s; s = s->Older)
    if (s == aSurface) return true;
  return false;
}

// The listed surfaces from the head.
std::vector<VnSurface*> CacheOrder() {
  // The first entry is the head, which is the most recently used or released surface; the last
  // entry is the tail, where cleaning starts.
  std::vector<VnSurface*> order;
  for (VnSurface* s = VnSurfaceCacheHead; s; s = s->Older) order.push_back(s);
  return order;
}

// Every test runs on the core that the GfxCore fixture starts. CoreStartFailsCleanlyWithoutMemory
// stops it and starts it again itself.
class SurfaceCache : public GfxCore {};

}  // namespace

TEST_F(SurfaceCache, FrameBufferFormatYieldsNullAndLeavesTheCache) {
  // The sizes are read before the calls so the test can prove that the refused calls change
  // neither counter.
  int32_t size = VnSurfaceCacheSize;
  int32_t resources = VnResourcesMemory;
  EXPECT_EQ(VnCreateSurface(VnSurfaceFormatFrameBuffer, 10, 10, nullptr, 0, 0), nullptr);
  EXPECT_EQ(VnCreateConstSurface(VnSurfaceFormatFrameBuffer, 10, 10, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_EQ(VnFindSurface(VnSurfaceFormatFrameBuffer, 10, 10, nullptr, 0, 0), nullptr);
  EXPECT_EQ(VnSurfaceCacheHead, nullptr);
  EXPECT_EQ(VnSurfaceCacheSize, size);
  EXPECT_EQ(VnResourcesMemory, resources);
}

TEST_F(SurfaceCache, CreatedSurfaceIsHeldListedAndCounted) {
  struct Case {
    int32_t Format;
    int32_t MemSize;
  };
  // Each expected MemSize comes from the engine's own size function for a 12 x 7 surface of that
  // format, so the test does not hard-code byte counts.
  const Case cases[] = {{VnSurfaceFormatNative, VnGetNativeSurfaceMemSize(12, 7)},
                        {VnSurfaceFormatIndex8, VnGetIndex8SurfaceMemSize(12, 7)},
                        {VnSurfaceFormatAlpha8, VnGetAlpha8SurfaceMemSize(12, 7)},
                        {VnSurfaceFormatRGB565, VnGetRGB565SurfaceMemSize(12, 7)}};
  // Only the address of owner matters; the test compares it by identity with s->Owner.
  int owner = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    // Checking differences against the counters taken before creation keeps each format's case
    // independent of the cases before it.
    int32_t size = VnSurfaceCacheSize;
    int32_t resources = VnResourcesMemory;
    VnSurface* s = VnCreateSurface(c.Format, 12, 7, &owner, 1, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->UseCount, 1);
    EXPECT_EQ(s->RefCount, 1);
    EXPECT_EQ(s->LockCount, 0);
    EXPECT_EQ(s->Owner, &owner);
    EXPECT_EQ(s->Format, c.Format);
    EXPECT_EQ(s->Width, 12);
    EXPECT_EQ(s->Height, 7);
    EXPECT_EQ(s->Cacheable, 1);
    EXPECT_EQ(s->MemSize, c.MemSize);
    EXPECT_EQ(VnSurfaceCacheHead, s);
    EXPECT_EQ(VnSurfaceCacheSize - size, c.MemSize);
    // The record plus what the store counts for itself.
    EXPECT_GE(VnResourcesMemory - resources, (int32_t)sizeof(VnSurface));
    // Release drops UseCount to 0 and clears Owner. A cacheable surface stays listed, and only the
    // explicit cleaning call takes it out, returning 1 for the one surface discarded.
    VnFreeSurface(s);
    EXPECT_EQ(s->UseCount, 0);
    EXPECT_EQ(s->Owner, nullptr);
    EXPECT_TRUE(Listed(s));  // cacheable: stays for reuse
    EXPECT_EQ(VnCleanSurfaceCache(&owner), 1);
    EXPECT_FALSE(Listed(s));
    EXPECT_EQ(VnSurfaceCacheSize, size);
    EXPECT_EQ(VnResourcesMemory, resources);
  }
}

TEST_F(SurfaceCache, FindReusesByContentAndPrefersUnreadSurfaces) {
  int owner = 0;
  // Surfaces a and b share the format, the size and the tags 5 and 6; other differs only in its
  // second tag, so it must never match a search for 5 and 6.
  VnSurface* a = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 5, 6);
  VnSurface* b = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 5, 6);
  VnSurface* other = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 5, 7);
  VnFreeSurface(a);
  VnFreeSurface(b);
  VnFreeSurface(other);
  // b is nearer the head; a is read by a task.
  a->RefCount++;
  VnSurface* found = VnFindSurface(VnSurfaceFormatNative, 8, 8, &owner, 5, 6);
  EXPECT_EQ(found, b);
  // A found surface moves to the head and is taken again: UseCount and RefCount become 1, and
  // Owner becomes the new owner.
  EXPECT_EQ(VnSurfaceCacheHead, b);
  EXPECT_EQ(b->UseCount, 1);
  EXPECT_EQ(b->RefCount, 1);
  EXPECT_EQ(b->Owner, &owner);
  // In use: not found again; other content or size: not found.
  b->RefCount++;
  VnFreeSurface(b);
  // The tags match but the height or the format does not, so neither search returns a surface.
  EXPECT_EQ(VnFindSurface(VnSurfaceFormatNative, 8, 9, &owner, 5, 6), nullptr);
  EXPECT_EQ(VnFindSurface(VnSurfaceFormatAlpha8, 8, 8, &owner, 5, 6), nullptr);
  // Both read by tasks now: the one nearer the tail (a) is taken.
  found = VnFindSurface(VnSurfaceFormatNative, 8, 8, &owner, 5, 6);
  // Since b was moved to the head, a is nearer the tail and is the one returned when both
  // candidates are read.
  EXPECT_EQ(found, a);
  VnFreeSurface(a);
  // These lines take back the references added by hand so that both surfaces end with balanced
  // counts.
  a->RefCount--;
  b->RefCount--;
}

TEST_F(SurfaceCache, CleaningDiscardsFromTheTailDownToTheLimit) {
  // The limit holds exactly two native 16 x 16 surfaces, while four of them are created.
  VnMaxSurfaceCacheSize = 2 * NativeSize(16, 16);
  VnSurface* s[4];
  for (auto& surface : s) surface = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 1, 0);
  // All held: nothing can go although the cache is above its limit.
  EXPECT_EQ(CacheOrder().size(), 4u);
  // Trace: releasing s0 puts it at the head, the cache holds four surfaces, which is above two,
  // and s0 is unreferenced, so s0 goes. The same happens to s1, leaving three surfaces. Releasing
  // s2 leaves two surfaces, which is not above the limit, so s2 stays.
  VnFreeSurface(s[0]);
  VnFreeSurface(s[1]);
  VnFreeSurface(s[2]);
  // Each release moved the surface to the head, and the cleaning took the
  // least recently used unreferenced surfaces while above the limit.
  std::vector<VnSurface*> order = CacheOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], s[2]);
  EXPECT_EQ(order[1], s[3]);
  EXPECT_EQ(VnSurfaceCacheSize, 2 * NativeSize(16, 16));
  // Releasing s3 only moves it to the head. The size is still at the limit, so nothing is
  // discarded and two surfaces remain.
  VnFreeSurface(s[3]);
  EXPECT_EQ(CacheOrder().size(), 2u);
}

TEST_F(SurfaceCache, SurfaceReadByPendingTaskStaysUntilTheTaskCompletes) {
  // With a limit of 0, every unreferenced surface is discarded as soon as cleaning runs.
  VnMaxSurfaceCacheSize = 0;
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 0, 0);
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 0, 0);
  vngfxtest::Clear(src, 0xFF00FF00u);
  // The pending copy holds a reference on src, so the release at the next line leaves src listed
  // with RefCount 1.
  ASSERT_NE(vngfxtest::Copy(dst, src, 0, 0, 16, 16, 0, 0), nullptr);
  VnFreeSurface(src);
  EXPECT_TRUE(Listed(src));
  EXPECT_EQ(src->RefCount, 1);
  // Flushing runs the copy. Completing it drops the reference on src, and the cleaning then takes
  // src; the copied pixel still reaches dst.
  VnFlushTasks(dst);  // executed, completed, then the cleaning takes src
  EXPECT_FALSE(Listed(src));
  EXPECT_EQ(vngfxtest::NativePixel(dst, 3, 3), 0xFF00FF00u);
  VnFreeSurface(dst);
}

TEST_F(SurfaceCache, LimitZeroTakesBitmapSurfacesLevelByLevel) {
  LoadedBitmap single(1, 0), multi(3, 0), animated(3, 100);
  // Oldest first: the single-frame one is nearest the tail.
  VnSurface* a = single.Map(16, 16);
  VnSurface* b = multi.Map(16, 16);
  VnSurface* c = animated.Map(16, 16);
  ASSERT_TRUE(a && b && c);
  int32_t discarded = VnNoOfDiscardedSurfaces, memory = VnDiscardedSurfacesMemory;
  // Just above the limit: one must go, and level 0 takes the animated one.
  VnMaxSurfaceCacheSize = VnSurfaceCacheSize - 1;
  EXPECT_EQ(VnCleanSurfaceCache(nullptr), 1);
  EXPECT_EQ(animated.Slot, nullptr);
  EXPECT_EQ(animated.Frame.Surface, nullptr);
  EXPECT_TRUE(Listed(a));
  EXPECT_TRUE(Listed(b));
  // The discard statistics grow by exactly one surface and by NativeSize(16, 16) bytes.
  EXPECT_EQ(VnNoOfDiscardedSurfaces - discarded, 1);
  EXPECT_EQ(VnDiscardedSurfacesMemory - memory, NativeSize(16, 16));
  // With the limit 0 the multi-frame one goes at level 1, the last at 2.
  VnMaxSurfaceCacheSize = 0;
  // The internal cleaning call reports 2 discarded surfaces: the rest of the bitmap surfaces,
  // after which the cache list is empty.
  EXPECT_EQ(CleanSurfaceCache(0), 2);
  EXPECT_EQ(multi.Slot, nullptr);
  EXPECT_EQ(single.Slot, nullptr);
  EXPECT_EQ(VnSurfaceCacheHead, nullptr);
  // These lines restore the global discard statistics so that this test's numbers do not carry
  // into later tests.
  VnNoOfDiscardedSurfaces = discarded;
  VnDiscardedSurfacesMemory = memory;
}

TEST_F(SurfaceCache, BitmapSurfacesThatAreLockedOrReadStay) {
  LoadedBitmap animated(3, 100);
  VnSurface* s = animated.Map(16, 16);
  VnMaxSurfaceCacheSize = 0;
  VnSurfaceLock lock;
  // An open read lock keeps even an animated bitmap's surface at a limit of 0, so cleaning returns
  // 0.
  ASSERT_TRUE(VnLockSurface(s, 0, 0, 16, 16, 0, 0, VN_LOCK_READ, &lock));
  EXPECT_EQ(VnCleanSurfaceCache(nullptr), 0);
  VnUnlockSurface(s, &lock);
  // A reference by a task keeps the surface in the same way. Only when both are gone does cleaning
  // take it and clear the bitmap's slot.
  s->RefCount++;  // read by a task
  EXPECT_EQ(VnCleanSurfaceCache(nullptr), 0);
  s->RefCount--;
  EXPECT_EQ(VnCleanSurfaceCache(nullptr), 1);
  EXPECT_EQ(animated.Slot, nullptr);
  // These lines reset the discard statistics this test raised.
  VnNoOfDiscardedSurfaces = 0;
  VnDiscardedSurfacesMemory = 0;
}

TEST_F(SurfaceCache, DiscardCallbackGetsTheTags) {
  // The variables are static so that the captureless lambda, which the engine takes as a callback,
  // can write to them.
  static VnSurface* seen;
  static uintptr_t tags[2];
  VnSurface* s = VnCreateSurface(VnSurfaceFormatAlpha8, 4, 4, nullptr, 0, 0);
  VnSetSurfaceCacheTags(s, 11, 22, [](VnSurface* aSurface, uintptr_t aTag1, uintptr_t aTag2) {
    seen = aSurface;
    tags[0] = aTag1;
    tags[1] = aTag2;
  });
  VnFreeSurface(s);
  // The cleaning calls the callback with the discarded surface and both tags given to
  // VnSetSurfaceCacheTags.
  EXPECT_EQ(VnCleanSurfaceCache(&tags), 1);
  EXPECT_EQ(seen, s);
  EXPECT_EQ(tags[0], 11u);
  EXPECT_EQ(tags[1], 22u);
}

TEST_F(SurfaceCache, ConstantSurfaceUsesTheCallersPixelsAndRefusesWrites) {
  // The pixel arrays are static so that they outlive each constant surface built on them. The
  // Index8 case reuses the byte array alpha together with the colour table clut.
  alignas(4) static uint32_t native[4 * 3];
  alignas(4) static uint8_t alpha[4 * 3];
  alignas(4) static uint16_t rgb[4 * 3];
  alignas(4) static uint32_t clut[256];
  struct Case {
    int32_t Format;
    void* Pixels;
    int32_t PixelSize;
    uint32_t* Clut;
  };
  const Case cases[] = {{VnSurfaceFormatNative, native, 4, nullptr},
                        {VnSurfaceFormatIndex8, alpha, 1, clut},
                        {VnSurfaceFormatAlpha8, alpha, 1, nullptr},
                        {VnSurfaceFormatRGB565, rgb, 2, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    // The memory holds the pixels, the step per pixel and the step per row. A row is 4 pixels, so
    // the row step is 4 * PixelSize; the table is set only for Index8.
    VnSurfaceMemory memory = {c.Pixels, c.PixelSize, 4 * c.PixelSize, nullptr, 0, 0, c.Clut};
    int32_t size = VnSurfaceCacheSize;
    VnSurface* s = VnCreateConstSurface(c.Format, 4, 3, nullptr, 7, 0, &memory);
    ASSERT_NE(s, nullptr);
    // A constant surface counts no pixel memory of its own, so MemSize is 0 and the cache size
    // does not change.
    EXPECT_EQ(s->MemSize, 0);
    EXPECT_EQ(VnSurfaceCacheSize, size);
    EXPECT_EQ(s->Cacheable, 1);  // tagged
    VnSurfaceLock lock;
    ASSERT_TRUE(VnLockSurface(s, 1, 2, 2, 1, 0, 0, VN_LOCK_READ, &lock));
    // The lock points into the caller's pixels at x 1, y 2. For native pixels that is (2 * 4 + 1)
    // * 4 = 36 bytes in.
    EXPECT_EQ(lock.Memory.Pixel1, static_cast<uint8_t*>(c.Pixels) + (2 * 4 + 1) * c.PixelSize);
    VnUnlockSurface(s, &lock);
    for (int32_t mode : {VN_LOCK_WRITE, VN_LOCK_READ | VN_LOCK_WRITE, VN_LOCK_TASK_DESTINATION}) {
      // Every mode that writes is refused with 0 and leaves the use, reference and lock counts as
      // they were.
      EXPECT_EQ(VnLockSurface(s, 0, 0, 4, 3, 0, 0, mode, &lock), 0) << mode;
      EXPECT_EQ(s->UseCount, 1);
      EXPECT_EQ(s->RefCount, 1);
      EXPECT_EQ(s->LockCount, 0);
    }
    VnFreeSurface(s);
    // Cleaning removes the released tagged surface, so the next format's case starts from the same
    // cache.
    VnCleanSurfaceCache(&lock);
  }
  // Without tags a constant surface is not cacheable: it goes at release.
  VnSurfaceMemory memory = {native, 4, 16, nullptr, 0, 0, nullptr};
  VnSurface* s = VnCreateConstSurface(VnSurfaceFormatNative, 4, 3, nullptr, 0, 0, &memory);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Cacheable, 0);
  VnFreeSurface(s);
  EXPECT_FALSE(Listed(s));
}

TEST_F(SurfaceCache, LockCountsAndUnlockRules) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 10, 10, nullptr, 0, 0);
  VnSurfaceLock l1, l2;
  // Each lock adds one to UseCount, RefCount and LockCount on top of the creation's 1, which gives
  // 3 after the two locks.
  ASSERT_TRUE(VnLockSurface(s, 2, 3, 4, 5, 0, 0, VN_LOCK_READ, &l1));
  ASSERT_TRUE(VnLockSurface(s, 0, 0, 10, 10, 0, 0, VN_LOCK_WRITE, &l2));
  EXPECT_EQ(s->UseCount, 3);
  EXPECT_EQ(s->RefCount, 3);
  EXPECT_EQ(s->LockCount, 2);
  EXPECT_EQ(l1.X, 2);
  EXPECT_EQ(l1.Y, 3);
  EXPECT_EQ(l1.Width, 4);
  EXPECT_EQ(l1.Height, 5);
  EXPECT_EQ(l1.Mode, VN_LOCK_READ);
  EXPECT_NE(l1.Handle, 0u);
  EXPECT_EQ(l1.Memory.Pitch1X, 4);
  EXPECT_EQ(l1.Memory.Pitch1Y, 40);
  // A native surface 10 wide has 4 bytes per pixel and 40 per row, so (2, 3) lies 3 * 40 + 2 * 4 =
  // 128 bytes past (0, 0).
  EXPECT_EQ(static_cast<uint8_t*>(l1.Memory.Pixel1) - static_cast<uint8_t*>(l2.Memory.Pixel1), 3 * 40 + 2 * 4);
  VnUnlockSurface(s, &l1);
  // Unlocking clears the lock's Handle. This is how the second unlock of l2 further down is
  // recognised and ignored.
  EXPECT_EQ(l1.Handle, 0u);
  VnUnlockSurface(s, &l2);
  EXPECT_EQ(s->UseCount, 1);
  EXPECT_EQ(s->LockCount, 0);
  VnUnlockSurface(s, &l2);  // no lock left: nothing
  EXPECT_EQ(s->UseCount, 1);
  EXPECT_EQ(s->RefCount, 1);
  // Index8: the colour table from the index on.
  VnSurface* i8 = VnCreateSurface(VnSurfaceFormatIndex8, 4, 4, nullptr, 0, 0);
  // The table lock starts at entry 10 and covers 5 entries. Its Clut therefore points 10 entries
  // past the Clut of the full read lock taken after it.
  ASSERT_TRUE(VnLockSurface(i8, 0, 0, 4, 4, 10, 5, VN_LOCK_WRITE_CLUT, &l1));
  VnSurfaceLock l3;
  ASSERT_TRUE(VnLockSurface(i8, 0, 0, 4, 4, 0, 256, VN_LOCK_READ, &l3));
  EXPECT_EQ(l1.Memory.Clut, l3.Memory.Clut + 10);
  EXPECT_EQ(l1.ClutIndex, 10);
  EXPECT_EQ(l1.ClutCount, 5);
  VnUnlockSurface(i8, &l3);
  VnUnlockSurface(i8, &l1);
  VnFreeSurface(i8);
  VnFreeSurface(s);
}

TEST_F(SurfaceCache, ReadLockExecutesTheSurfacesOwnDrawing) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 20, 20, nullptr, 0, 0);
  vngfxtest::Clear(s, 0);
  vngfxtest::Fill(s, 0, 0, 20, 20, 0xFF0000FFu);
  // Drawing is collected in an open issue on the surface and is not executed yet.
  ASSERT_NE(s->Issue, nullptr);  // collecting
  VnSurfaceLock lock;
  // A read lock executes the surface's collected issue and waits for it, so no task is pending and
  // the pixel at (5, 5) holds the filled colour in native order.
  ASSERT_TRUE(VnLockSurface(s, 5, 5, 1, 1, 0, 0, VN_LOCK_READ, &lock));
  EXPECT_EQ(s->Issue, nullptr);
  EXPECT_EQ(s->PendingCount, 0);
  EXPECT_EQ(*static_cast<uint32_t*>(lock.Memory.Pixel1), 0xFFFF0000u);  // native: red at bits 16-23
  VnUnlockSurface(s, &lock);
  // Without waiting the collected drawing stays undrawn.
  vngfxtest::Fill(s, 0, 0, 20, 20, 0xFF00FF00u);
  // VN_LOCK_NO_WAIT leaves the second fill collected, so the lock still sees the first fill's
  // pixel.
  ASSERT_TRUE(VnLockSurface(s, 5, 5, 1, 1, 0, 0, VN_LOCK_READ | VN_LOCK_NO_WAIT, &lock));
  EXPECT_NE(s->Issue, nullptr);
  EXPECT_EQ(*static_cast<uint32_t*>(lock.Memory.Pixel1), 0xFFFF0000u);
  VnUnlockSurface(s, &lock);
  VnFreeSurface(s);
}

TEST_F(SurfaceCache, WriteLockFirstExecutesAnotherIssueThatReadsTheSurface) {
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  vngfxtest::Clear(dst, 0);
  vngfxtest::Clear(src, 0xFF123456u);
  vngfxtest::Copy(dst, src, 0, 0, 8, 8, 0, 0);
  // The copy that dst collects adds a reference on src, on top of the one from creation.
  EXPECT_EQ(src->RefCount, 2);
  VnSurfaceLock lock;
  // A read lock of the source need not wait for the reader.
  ASSERT_TRUE(VnLockSurface(src, 0, 0, 8, 8, 0, 0, VN_LOCK_READ, &lock));
  EXPECT_NE(dst->Issue, nullptr);
  VnUnlockSurface(src, &lock);
  // A write lock must: the copy runs with the old content first.
  ASSERT_TRUE(VnLockSurface(src, 0, 0, 8, 8, 0, 0, VN_LOCK_WRITE, &lock));
  EXPECT_EQ(dst->Issue, nullptr);
  EXPECT_EQ(src->UseCount, 2);
  EXPECT_EQ(src->RefCount, 2);
  *static_cast<uint32_t*>(lock.Memory.Pixel1) = 0;
  VnUnlockSurface(src, &lock);
  // Writing 0 into src after the copy has run does not reach dst, which keeps the copied colour.
  EXPECT_EQ(vngfxtest::NativePixel(dst, 0, 0), 0xFF123456u);
  VnFreeSurface(src);
  VnFreeSurface(dst);
}

TEST_F(SurfaceCache, DiscardingASurfaceWithAnOpenIssueCompletesItsTasksUndrawn) {
  static int traced;
  traced = 0;
  // The trace callback counts every task that is drawn. The address of traced also serves as the
  // glyph's font key.
  VnTraceTasks([](VnSurface*, VnTask*, void*, void*) { traced++; }, nullptr, nullptr);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnGlyph* glyph = VnCreateGlyph(&traced, 3, 0, 0, 4, 4, 5);
  ASSERT_TRUE(dst && src && glyph);
  vngfxtest::Copy(dst, src, 0, 0, 8, 8, 0, 0);
  // A text task that holds the glyph's lock (passed on by its creator).
  VnIssue* issue = VnInitIssue(dst, nullptr);
  auto* text = static_cast<VnTextTaskData*>(VnAllocTaskData(issue, sizeof(VnTextTaskData)));
  *text = VnTextTaskData{vngfxtest::Rect(0, 0, 8, 8), 0, 0, 0, 0, {~0u, ~0u, ~0u, ~0u}};
  auto* entry = static_cast<VnTextTaskGlyph*>(VnAllocTaskData(issue, sizeof(VnTextTaskGlyph)));
  *entry = VnTextTaskGlyph{0, 0, glyph};
  text->NoOfGlyphs = 1;
  VnTask* task = VnAllocTask(issue, nullptr);
  *task = VnTask{task->Next, VN_TASK_TEXT, 0x02, 0, 0, 8, 8, text};
  VnDoneIssue(dst);
  EXPECT_EQ(src->RefCount, 2);
  EXPECT_EQ(glyph->LockCount, 1);

  VnFreeSurface(dst);  // unreferenced, but its issue is still collecting
  EXPECT_TRUE(Listed(dst));
  // Discarding dst completes its tasks without drawing them. This releases the copy's reference on
  // src and the glyph lock, and moves the issue from the used list to the ready list.
  EXPECT_EQ(VnCleanSurfaceCache(&traced), 1);
  EXPECT_FALSE(Listed(dst));
  EXPECT_EQ(traced, 0);                 // nothing drawn
  EXPECT_EQ(src->RefCount, 1);          // the copy's reference is released
  EXPECT_EQ(glyph->LockCount, 0);       // and the text task's glyph lock
  EXPECT_EQ(VnIssuesUsed.Head, nullptr);
  ASSERT_NE(VnIssuesReady.Head, nullptr);
  EXPECT_EQ(VnIssuesReady.Head, issue);
  VnFreeSurface(src);
}

TEST_F(SurfaceCache, PressureStepsRunInTheirOrderAndReportWhatTheyDid) {
  static std::vector<std::string> events;
  events.clear();
  // Each drawn task appends "draw", and the discard callback set on tail appends "discard". The
  // order of the events shows the order of the steps.
  VnTraceTasks([](VnSurface*, VnTask*, void*, void*) { events.push_back("draw"); }, nullptr, nullptr);
  int font = 0;
  VnGlyph* older = VnCreateGlyph(&font, 1, 0, 0, 8, 8, 8);
  VnGlyph* newer = VnCreateGlyph(&font, 2, 0, 0, 8, 8, 8);
  int32_t placed;
  // older is mapped before newer, so older is the least recently used glyph once both are
  // released.
  ASSERT_TRUE(VnMapGlyph(older, &placed) && VnMapGlyph(newer, &placed));
  VnFreeGlyph(older);
  VnFreeGlyph(newer);
  VnSurface* tail = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  VnSurface* head = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  VnFreeSurface(tail);
  VnFreeSurface(head);
  VnSetSurfaceCacheTags(tail, 0, 0, [](VnSurface*, uintptr_t, uintptr_t) { events.push_back("discard"); });
  // Flushed drawing is executed before any step.
  vngfxtest::Fill(dst, 0, 0, 4, 4, 0xFFFFFFFFu);
  // These lines move dst's open issue by hand onto the pending list, with the pending count and
  // the reference a flushed issue carries, and detach it from dst.
  vnissue::VnUnlinkIssue(dst->Issue);
  vnissue::VnLinkIssue(&VnIssuesPending, dst->Issue);
  dst->PendingCount++;
  dst->RefCount++;
  dst->Issue = nullptr;

  // All three requested steps do something, so the result is 3. The pending fill is drawn before
  // tail is discarded; older is unplaced and deleted, while newer stays placed.
  EXPECT_EQ(FlushAndClean(1, 1, 1), 3);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "draw");
  EXPECT_EQ(events[1], "discard");
  EXPECT_NE(newer->CacheX, -1);       // the unmap step took the least recent glyph
  EXPECT_EQ(VnNoOfGlyphs, 1);         // and the delete step deleted it (its memory is gone)
  EXPECT_EQ(VnGlyphCacheHead, newer);
  EXPECT_FALSE(Listed(tail));
  EXPECT_TRUE(Listed(head));

  // Held glyphs and surfaces: nothing to do, each requested step counts off.
  VnFindGlyph(&font, 2);
  VnFindSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  EXPECT_EQ(FlushAndClean(1, 1, 0), 0);
  EXPECT_EQ(FlushAndClean(0, 0, 1), 0);
  VnFreeGlyph(newer);
  // Once newer is released, one step can unplace it; the same call repeated then finds nothing.
  EXPECT_EQ(FlushAndClean(0, 0, 1), 1);  // unplaces it
  EXPECT_EQ(FlushAndClean(0, 0, 1), 0);  // nothing placed any more
  VnFreeSurface(head);
  VnFreeSurface(dst);
}

TEST_F(SurfaceCache, CreationUnderMemoryPressureDiscardsCachedSurfaces) {
  // (Found by its tag: the new record may take the old one's place.)
  auto cachedListed = [] {
    for (VnSurface* s = VnSurfaceCacheHead; s; s = s->Older)
      if (s->Tag1 == 77) return true;
    return false;
  };
  VnSurface* cached = VnCreateSurface(VnSurfaceFormatNative, 64, 64, nullptr, 77, 0);
  VnFreeSurface(cached);
  ASSERT_TRUE(cachedListed());
  {
    // While full is in scope the heap is exhausted. Creation can only succeed by discarding the
    // cached 64 x 64 surface, and that discard prints no error.
    HeapExhaustion full;
    VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 64, 64, nullptr, 0, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(cachedListed());
    EXPECT_EQ(vntest::TakeConsole().find("ERROR"), std::string::npos);
    // Nothing left to give: the record's error 37.
    EXPECT_EQ(VnCreateSurface(VnSurfaceFormatNative, 64, 64, nullptr, 0, 0), nullptr);
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 37"), std::string::npos);
    static uint32_t pixels[4];
    VnSurfaceMemory memory = {pixels, 4, 8, nullptr, 0, 0, nullptr};
    EXPECT_EQ(VnCreateConstSurface(VnSurfaceFormatNative, 2, 2, nullptr, 0, 0, &memory), nullptr);
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 38"), std::string::npos);
    EXPECT_EQ(VnCreateSurfaceWrapped(0, 2, 2, nullptr, 0, 0, 0, 0, 0), nullptr);
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 36"), std::string::npos);
    VnFreeSurface(s);
  }
  // The engine goes on.
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 64, 64, nullptr, 0, 0);
  ASSERT_NE(s, nullptr);
  VnFreeSurface(s);
}

TEST_F(SurfaceCache, PixelsShortTheStoreReportsAndTheRecordIsGivenBack) {
  // Room for a record but not for the pixels.
  std::vector<void*> blocks;
  // The loop takes 64 KiB blocks until VnAlloc fails, leaving room for a surface record but not
  // for 512 x 512 native pixels.
  for (void* p; (p = VnAlloc(1 << 16)) != nullptr;) blocks.push_back(p);
  int32_t resources = VnResourcesMemory;
  // Creation returns null and gives the record back, so the resources memory is unchanged, and the
  // record's code 37 is not reported.
  EXPECT_EQ(VnCreateSurface(VnSurfaceFormatNative, 512, 512, nullptr, 0, 0), nullptr);
  EXPECT_EQ(VnResourcesMemory, resources);
  EXPECT_EQ(vntest::TakeConsole().find("code: 37"), std::string::npos);
  for (void* p : blocks) VnFree(p);
}

TEST_F(SurfaceCache, WrappedSurfacesFailQuietlyWithTheirErrors) {
  // These are the codes expected for the wrapped formats 0 to 3, in that order. Each call returns
  // null without a panic.
  const int32_t codes[] = {403, 405, 404, 406};
  for (int32_t format = 0; format < 4; format++) {
    EXPECT_FALSE(vntest::Panics([&] {
      EXPECT_EQ(VnCreateSurfaceWrapped(format, 4, 4, nullptr, 0, 0, 1, 2, 3), nullptr);
    }));
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: " + std::to_string(codes[format])),
              std::string::npos);
  }
  // Format 7 fails with no console output at all, and the cache stays empty.
  EXPECT_EQ(VnCreateSurfaceWrapped(7, 4, 4, nullptr, 0, 0, 1, 2, 3), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
  EXPECT_EQ(VnSurfaceCacheHead, nullptr);
}

TEST_F(SurfaceCache, CoreStartFailsCleanlyWithoutMemory) {
  // The fixture's core is stopped so the start itself can run under an exhausted heap.
  Stop();
  int32_t resources = VnResourcesMemory;
  {
    HeapExhaustion full;
    // The failed start returns 0 and leaves no memory counted, no glyph cache surface and no
    // listed surfaces.
    EXPECT_EQ(VnInitGfxCore(), 0);
  }
  EXPECT_EQ(VnResourcesMemory, resources);
  EXPECT_EQ(VnGlyphCacheSurface, nullptr);
  EXPECT_EQ(VnSurfaceCacheHead, nullptr);
  ASSERT_EQ(VnInitGfxCore(), 1);
  // The second start succeeds, and the core is marked as started again for the fixture.
  started_ = true;
}

TEST_F(SurfaceCache, GlyphCacheSurfaceIsNotListed) {
  // The started core's glyph cache surface is Alpha8. It is neither listed nor counted in the
  // surface cache size.
  ASSERT_NE(VnGlyphCacheSurface, nullptr);
  EXPECT_EQ(VnGlyphCacheSurface->Format, VnSurfaceFormatAlpha8);
  EXPECT_FALSE(Listed(VnGlyphCacheSurface));
  EXPECT_EQ(VnSurfaceCacheSize, 0);
}
