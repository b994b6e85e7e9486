/*
 * Graphics engine: surfaces, the surface cache and surface locks, the
 * memory-pressure step, and the start and end of the engine core.
 */
#include "gfxdisplay.h"
#include "vnemul.h"
#include "vnerrors.h"
#include "vngfx.h"
#include "vngfx_core.h"
#include "vngfx_internal.h"
#include "vnsurface8.h"

#ifndef VN_SURFACE_ROTATION
#define VN_SURFACE_ROTATION 0
#endif

VnSurface* VnSurfaceCacheHead = nullptr;
VnSurface* VnSurfaceCacheTail = nullptr;
int32_t VnSurfaceCacheSize = 0;
int32_t VnMaxSurfaceCacheSize = 0x800000;

/* Bitmap surfaces given up by the cache (counted by the bitmap module's
   discard decision; the profiler prints and resets them). */
int32_t VnNoOfDiscardedSurfaces = 0;
int32_t VnDiscardedSurfacesMemory = 0;

void VnGfxFatal(const char* aText, int32_t aNumber) {
  VnPrint("[FATAL ERROR] %s %d\n", aText, aNumber);
  VnPanic();
}

using namespace vnglyphcache;
using namespace vnissue;

namespace {

const int32_t kSurfaceRecordSize = (int32_t)sizeof(VnSurface);

/*******************************************************************************
 * The driver surfaces by format
 ******************************************************************************/

void* CreateDriverSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight) {
#if VN_SURFACE_ROTATION == 90
  int32_t t = aWidth;
  aWidth = aHeight;
  aHeight = t;
#endif
  switch (aFormat) {
    case VnSurfaceFormatNative:
      return GfxCreateSurface(0, aWidth, aHeight);
    case VnSurfaceFormatIndex8:
      return VnCreateIndex8Surface(aWidth, aHeight);
    case VnSurfaceFormatAlpha8:
      return VnCreateAlpha8Surface(aWidth, aHeight);
    case VnSurfaceFormatRGB565:
      return VnCreateRGB565Surface(aWidth, aHeight);
    default:
      return nullptr;
  }
}

void* CreateConstDriverSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight,
                               const VnSurfaceMemory* aMemory) {
#if VN_SURFACE_ROTATION == 90
  int32_t t = aWidth;
  aWidth = aHeight;
  aHeight = t;
#endif
  switch (aFormat) {
    case VnSurfaceFormatNative:
      return GfxCreateConstSurface(0, aWidth, aHeight, aMemory);
    case VnSurfaceFormatIndex8:
      return VnCreateConstIndex8Surface(aWidth, aHeight, aMemory);
    case VnSurfaceFormatAlpha8:
      return VnCreateConstAlpha8Surface(aWidth, aHeight, aMemory);
    case VnSurfaceFormatRGB565:
      return VnCreateConstRGB565Surface(aWidth, aHeight, aMemory);
    default:
      return nullptr;
  }
}

int32_t DriverMemSize(int32_t aFormat, int32_t aWidth, int32_t aHeight) {
  switch (aFormat) {
    case VnSurfaceFormatNative:
      return VnGetNativeSurfaceMemSize(aWidth, aHeight);
    case VnSurfaceFormatIndex8:
      return VnGetIndex8SurfaceMemSize(aWidth, aHeight);
    case VnSurfaceFormatAlpha8:
      return VnGetAlpha8SurfaceMemSize(aWidth, aHeight);
    case VnSurfaceFormatRGB565:
      return VnGetRGB565SurfaceMemSize(aWidth, aHeight);
    default:
      return 0;
  }
}

void DestroyDriverSurface(int32_t aFormat, void* aHandle) {
  switch (aFormat) {
    case VnSurfaceFormatNative:
      GfxDestroySurface(static_cast<GfxSurface*>(aHandle));
      break;
    case VnSurfaceFormatIndex8:
      VnDestroyIndex8Surface(static_cast<VnIndex8Surface*>(aHandle));
      break;
    case VnSurfaceFormatAlpha8:
      VnDestroyAlpha8Surface(static_cast<VnAlpha8Surface*>(aHandle));
      break;
    case VnSurfaceFormatRGB565:
      VnDestroyRGB565Surface(aHandle);
      break;
    default:
      break;
  }
}

/* The memory of the area from the format's store: the lock handle, or 0
   when the store refuses. A native surface over constant memory refuses
   write access like the other stores do (the frame buffers, format -1, stay
   writable). */
uintptr_t LockDriverSurface(VnSurface* aSurface, int32_t aX, int32_t aY, int32_t aWidth,
                            int32_t aHeight, int32_t aClutIndex, int32_t aMode,
                            VnSurfaceMemory* aMemory) {
  void* handle = aSurface->Handle;
  if (handle == nullptr) return 0;
  switch (aSurface->Format) {
    case VnSurfaceFormatNative:
      if ((aMode & VN_LOCK_WRITE) &&
          (static_cast<GfxSurface*>(handle)->Flags & GFX_SURFACE_NOT_OWNED))
        return 0;
      [[fallthrough]];
    case VnSurfaceFormatFrameBuffer:
      return GfxLockSurface(static_cast<GfxSurface*>(handle), aX, aY, aWidth, aHeight, 0, 0,
                            aMode & VN_LOCK_READ, aMode & VN_LOCK_WRITE, 0, 0, aMemory);
    case VnSurfaceFormatIndex8:
      return (uintptr_t)VnGetIndex8SurfaceMemory(
          static_cast<VnIndex8Surface*>(handle), aX, aY, aClutIndex,
          (aMode & (VN_LOCK_WRITE | VN_LOCK_WRITE_CLUT)) != 0, aMemory);
    case VnSurfaceFormatAlpha8:
      return (uintptr_t)VnGetAlpha8SurfaceMemory(static_cast<VnAlpha8Surface*>(handle), aX, aY, 0,
                                                 aMode & VN_LOCK_WRITE, aMemory);
    case VnSurfaceFormatRGB565:
      return (uintptr_t)VnGetRGB565SurfaceMemory(handle, aX, aY, 0, aMode & VN_LOCK_WRITE, aMemory);
    default:
      return 0;
  }
}

/* Moves a listed surface to the head of the cache. */
void TouchSurface(VnSurface* aSurface) {
  UncacheSurface(aSurface);
  CacheSurface(aSurface);
}

/* A bitmap surface that its bitmap may give up at the level, or a cached
   image that holds itself (no owner, tagged, released through its discard
   procedure: rounded corners and shadows), which may go at every level. */
bool QualifiesForRelease(VnSurface* aSurface, int32_t aLevel) {
  if ((aSurface->Tag1 == 0 && aSurface->Tag2 == 0) || aSurface->MemSize <= 0 ||
      aSurface->UseCount != 1 || aSurface->RefCount != 1 || aSurface->LockCount != 0)
    return false;
  if (aSurface->Owner == nullptr) return aSurface->OnDiscard != nullptr;
  return VnCanDiscardSurface(aSurface, aLevel) != 0;
}

/* Takes the surface from its owner and discards it. */
void ReleaseAndDiscard(VnSurface* aSurface) {
  aSurface->Owner = nullptr;
  aSurface->UseCount--;
  aSurface->RefCount--;
  DiscardSurface(aSurface);
}

bool AboveLimit() { return VnSurfaceCacheSize > VnMaxSurfaceCacheSize; }

/* The first unreferenced surface from the tail (mode 0 and 2: any, mode 1:
   not cacheable), or null. */
VnSurface* UnreferencedFromTail(int32_t aMode) {
  for (VnSurface* s = VnSurfaceCacheTail; s; s = s->Newer)
    if (s->RefCount == 0 && (aMode != 1 || !s->Cacheable)) return s;
  return nullptr;
}

/* The first surface from the tail that may be given up at the level. */
VnSurface* ReleasableFromTail(int32_t aLevel) {
  for (VnSurface* s = VnSurfaceCacheTail; s; s = s->Newer)
    if (QualifiesForRelease(s, aLevel)) return s;
  return nullptr;
}

/* The two creators share these steps; aMemory is null for an owned store. */
VnSurface* NewSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                      uintptr_t aTag1, uintptr_t aTag2, const VnSurfaceMemory* aMemory,
                      int32_t aErrorCode) {
  if (aFormat == VnSurfaceFormatFrameBuffer) return nullptr;
  ProcessIssues();
  CleanSurfaceCache(0);

  VnSurface* surface;
  while ((surface = static_cast<VnSurface*>(VnAlloc(kSurfaceRecordSize))) == nullptr) {
    if (FlushAndClean(1, 1, 0) == 0 && VnImmediateReclaimMemory(aErrorCode) == 0) {
      VnError(aErrorCode);
      return nullptr;
    }
  }
  VnZero(surface, kSurfaceRecordSize);

  void* handle;
  for (;;) {
    handle = aMemory ? CreateConstDriverSurface(aFormat, aWidth, aHeight, aMemory)
                     : CreateDriverSurface(aFormat, aWidth, aHeight);
    if (handle != nullptr) break;
    if (FlushAndClean(1, 0, 0) == 0) {
      VnFree(surface);
      return nullptr;
    }
  }

  surface->Tag1 = aTag1;
  surface->Tag2 = aTag2;
  surface->Format = (int16_t)aFormat;
  surface->MemSize = aMemory ? 0 : DriverMemSize(aFormat, aWidth, aHeight);
  surface->Cacheable = aMemory ? (aTag1 != 0 || aTag2 != 0) : 1;
  surface->Width = (int16_t)aWidth;
  surface->Height = (int16_t)aHeight;
  surface->Handle = handle;
  surface->Owner = aOwner;
  CacheSurface(surface);
  VnSurfaceCacheSize += surface->MemSize;

  /* Held twice while the cache is cleaned, so that not even the level
     passes take it. */
  surface->UseCount += 2;
  surface->RefCount += 2;
  CleanSurfaceCache(0);
  surface->UseCount--;
  surface->RefCount--;
  VnCountResourcesMemory(kSurfaceRecordSize);
  return surface;
}

}  // namespace

/*******************************************************************************
 * The cache list
 ******************************************************************************/

void CacheSurface(VnSurface* aSurface) {
  aSurface->Newer = nullptr;
  aSurface->Older = VnSurfaceCacheHead;
  if (VnSurfaceCacheHead)
    VnSurfaceCacheHead->Newer = aSurface;
  else
    VnSurfaceCacheTail = aSurface;
  VnSurfaceCacheHead = aSurface;
}

void UncacheSurface(VnSurface* aSurface) {
  if (aSurface->Newer)
    aSurface->Newer->Older = aSurface->Older;
  else if (VnSurfaceCacheHead == aSurface)
    VnSurfaceCacheHead = aSurface->Older;
  if (aSurface->Older)
    aSurface->Older->Newer = aSurface->Newer;
  else if (VnSurfaceCacheTail == aSurface)
    VnSurfaceCacheTail = aSurface->Newer;
  aSurface->Newer = nullptr;
  aSurface->Older = nullptr;
}

/*******************************************************************************
 * Creating, finding and releasing
 ******************************************************************************/

VnSurface* VnCreateSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                           uintptr_t aTag1, uintptr_t aTag2) {
  return NewSurface(aFormat, aWidth, aHeight, aOwner, aTag1, aTag2, nullptr, kErrorNoSurfaceMemory);
}

VnSurface* VnCreateConstSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                                uintptr_t aTag1, uintptr_t aTag2, const VnSurfaceMemory* aMemory) {
  /* Without a memory description there is nothing to wrap (the stores
     refuse it); the owned path must not be taken instead. */
  static const VnSurfaceMemory kNoMemory = {};
  return NewSurface(aFormat, aWidth, aHeight, aOwner, aTag1, aTag2,
                    aMemory ? aMemory : &kNoMemory, kErrorNoConstSurfaceMemory);
}

VnSurface* VnCreateSurfaceWrapped(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                                  uintptr_t aTag1, uintptr_t aTag2, uintptr_t aValue1,
                                  uintptr_t aValue2, uintptr_t aValue3) {
  (void)aWidth;
  (void)aHeight;
  (void)aOwner;
  (void)aTag1;
  (void)aTag2;
  (void)aValue1;
  (void)aValue2;
  (void)aValue3;
  void* record;
  while ((record = VnAlloc(kSurfaceRecordSize)) == nullptr) {
    if (FlushAndClean(1, 1, 0) == 0 && VnImmediateReclaimMemory(kErrorNoWrappedSurfaceMemory) == 0) {
      VnError(kErrorNoWrappedSurfaceMemory);
      return nullptr;
    }
  }
  VnFree(record);
  /* The request fails like any engine allocation: reported, no panic. */
  static const int32_t kWrapErrors[4] = {kErrorWrapNative, kErrorWrapIndex8, kErrorWrapAlpha8, kErrorWrapRGB565};
  if (aFormat >= 0 && aFormat <= 3) VnError(kWrapErrors[aFormat]);
  return nullptr;
}

VnSurface* VnFindSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                         uintptr_t aTag1, uintptr_t aTag2) {
  if (aFormat == VnSurfaceFormatFrameBuffer) return nullptr;
  ProcessIssues();
  VnSurface* found = nullptr;
  for (VnSurface* s = VnSurfaceCacheHead; s; s = s->Older) {
    if (!s->Cacheable || s->UseCount > 0 || s->Tag1 != aTag1 || s->Tag2 != aTag2 ||
        s->Format != aFormat || s->Width != aWidth || s->Height != aHeight)
      continue;
    found = s;
    if (s->RefCount == 0) break;
  }
  if (found == nullptr) return nullptr;
  TouchSurface(found);
  found->UseCount++;
  found->RefCount++;
  found->Owner = aOwner;
  return found;
}

void VnSetSurfaceCacheTags(VnSurface* aSurface, uintptr_t aTag1, uintptr_t aTag2,
                           VnSurfaceDiscardProc aOnDiscard) {
  if (aSurface == nullptr) return;
  aSurface->Tag1 = aTag1;
  aSurface->Tag2 = aTag2;
  aSurface->OnDiscard = aOnDiscard;
}

void VnFreeSurface(VnSurface* aSurface) {
  if (aSurface == nullptr || aSurface->UseCount <= 0) return;
  aSurface->UseCount--;
  aSurface->RefCount--;
  aSurface->Owner = nullptr;
  TouchSurface(aSurface);
  if (aSurface->RefCount == 0 && !aSurface->Cacheable) DiscardSurface(aSurface);
  CleanSurfaceCache(0);
}

void DiscardSurface(VnSurface* aSurface) {
  if (aSurface->OnDiscard) aSurface->OnDiscard(aSurface, aSurface->Tag1, aSurface->Tag2);
  VnForgetTileRows(aSurface);
  VnCountResourcesMemory(-kSurfaceRecordSize);
  UncacheSurface(aSurface);
  VnSurfaceCacheSize -= aSurface->MemSize;
  /* The tasks collected for it are dropped undrawn, but what they hold
     (source references, glyph locks) is released. */
  if (aSurface->Issue) VnDropOpenIssue(aSurface);
  DestroyDriverSurface(aSurface->Format, aSurface->Handle);
  VnFree(aSurface);
}

/*******************************************************************************
 * Cleaning and the memory-pressure step
 ******************************************************************************/

int32_t CleanSurfaceCache(int32_t aMode) {
  int32_t count = 0;
  /* Each walk restarts from the tail after a discard: a discard callback
     may change the list. */
  for (;;) {
    if (aMode == 0 && !AboveLimit()) break;
    VnSurface* s = UnreferencedFromTail(aMode);
    if (s == nullptr) break;
    DiscardSurface(s);
    count++;
  }
  for (int32_t level = 0; level <= 2; level++) {
    for (;;) {
      if (aMode != 2 && !AboveLimit()) break;
      VnSurface* s = ReleasableFromTail(level);
      if (s == nullptr) break;
      ReleaseAndDiscard(s);
      count++;
    }
  }
  return count;
}

int32_t VnCleanSurfaceCache(void* aArg) { return CleanSurfaceCache(aArg ? 2 : 1); }

int32_t FlushAndClean(int32_t aSurfaceStep, int32_t aGlyphDeleteStep, int32_t aGlyphUnmapStep) {
  int32_t result = aSurfaceStep + aGlyphDeleteStep + aGlyphUnmapStep;
  VnProcessAllIssues();
  if (aGlyphUnmapStep && !VnUnmapLeastRecentGlyph()) result--;
  if (aGlyphDeleteStep && !VnDeleteLeastRecentGlyph()) result--;
  if (aSurfaceStep) {
    VnSurface* s = UnreferencedFromTail(2);
    if (s) {
      DiscardSurface(s);
    } else {
      for (int32_t level = 0; level <= 2 && s == nullptr; level++) s = ReleasableFromTail(level);
      if (s)
        ReleaseAndDiscard(s);
      else
        result--;
    }
  }
  return result;
}

/*******************************************************************************
 * Locks
 ******************************************************************************/

int32_t VnLockSurface(VnSurface* aSurface, int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight,
                      int32_t aClutIndex, int32_t aClutCount, int32_t aMode, VnSurfaceLock* aLock) {
  if (aSurface == nullptr || aLock == nullptr) return 0;
  aSurface->UseCount++;
  aSurface->RefCount++;
  aSurface->LockCount++;
  if (!(aMode & VN_LOCK_NO_WAIT))
    VnWaitForSurface(aSurface, aMode & (VN_LOCK_WRITE | VN_LOCK_WRITE_CLUT));
#if VN_SURFACE_ROTATION == 90
  {
    int32_t x = aSurface->Height - aY - aHeight;
    int32_t y = aX;
    int32_t w = aHeight;
    int32_t h = aWidth;
    aX = x;
    aY = y;
    aWidth = w;
    aHeight = h;
  }
#endif
  uintptr_t handle =
      LockDriverSurface(aSurface, aX, aY, aWidth, aHeight, aClutIndex, aMode, &aLock->Memory);
  if (handle == 0) {
    aSurface->UseCount--;
    aSurface->RefCount--;
    aSurface->LockCount--;
    return 0;
  }
  aLock->X = (int16_t)aX;
  aLock->Y = (int16_t)aY;
  aLock->Width = (int16_t)aWidth;
  aLock->Height = (int16_t)aHeight;
  aLock->ClutIndex = (int16_t)aClutIndex;
  aLock->ClutCount = (int16_t)aClutCount;
  aLock->Mode = (int16_t)aMode;
  aLock->Handle = handle;
  if ((aMode & (VN_LOCK_WRITE | VN_LOCK_WRITE_CLUT)) && aSurface != VnGlyphCacheSurface) VnForgetTileRows(aSurface);
  return 1;
}

void VnUnlockSurface(VnSurface* aSurface, VnSurfaceLock* aLock) {
  if (aSurface == nullptr || aLock == nullptr || aSurface->LockCount <= 0) return;
  if (aSurface->Format == VnSurfaceFormatFrameBuffer || aSurface->Format == VnSurfaceFormatNative)
    GfxUnlockSurface(static_cast<GfxSurface*>(aSurface->Handle), aLock->Handle, aLock->X, aLock->Y,
                     aLock->Width, aLock->Height, aLock->Mode);
  aLock->Handle = 0;
  /* Pixels written while the lock was held are new too. (The glyph cache
     is no bitmap's surface: nothing tiles it.) */
  if ((aLock->Mode & (VN_LOCK_WRITE | VN_LOCK_WRITE_CLUT)) && aSurface != VnGlyphCacheSurface)
    VnForgetTileRows(aSurface);
  aSurface->UseCount--;
  aSurface->RefCount--;
  aSurface->LockCount--;
}

/*******************************************************************************
 * Start and end of the core
 ******************************************************************************/

int32_t VnInitGfxCore(void) {
  VnSurfaceCacheHead = nullptr;
  VnSurfaceCacheTail = nullptr;
  VnSurfaceCacheSize = 0;
  VnDstSurface = VnSrcSurface = VnMaskSurface = nullptr;
  /* Nothing of an earlier run's surfaces is known: new ones may lie where
     they lay. */
  VnForgetAllTileRows();
  VnForgetTooLargeGlyphFonts();
  VnIssuesUsed = VnIssuesPending = VnIssuesRunning = VnIssuesFinished = VnIssuesReady =
      VnIssueList{nullptr, nullptr};
  VnInitIssueSizes();
  if (!VnInitGlyphCache()) {
    VnDoneGfxCore();
    return 0;
  }
  return 1;
}

void VnDoneGfxCore(void) {
  VnProcessAllIssues();
  /* Collecting issues are dropped before anything they refer to goes. */
  while (VnIssuesUsed.Tail) {
    VnIssue* issue = VnIssuesUsed.Tail;
    if (issue->Surface && issue->Surface->Issue == issue) {
      VnDropOpenIssue(issue->Surface);
    } else {
      VnUnlinkIssue(issue);
      VnCompleteTasks(issue);
      VnLinkIssue(&VnIssuesReady, issue);
    }
  }
  /* Locks an interrupted execution may have left. */
  LockDstSurface(nullptr);
  LockSrcSurface(nullptr);
  LockMaskSurface(nullptr);
  /* The issues go while every surface they name is still there (after an
     interrupted execution pending and running issues remain). */
  VnReleaseIssues();
  if (VnGlyphCacheSurface) {
    CacheSurface(VnGlyphCacheSurface);
    VnSurfaceCacheSize += VnGlyphCacheSurface->MemSize;
  }
  VnReleaseGlyphCache();
  while (VnSurfaceCacheHead) DiscardSurface(VnSurfaceCacheHead);
  VnGlyphCacheSurface = nullptr;
}
