/*
 * Runtime environment: the memory heap.
 *
 * One or more pools, each a header followed by a block area that blocks tile
 * without gaps. Every block begins with a header word (size | USED |
 * PREV_FREE). A free block holds after its header the links to the next
 * (higher) and previous (lower) free block, and in its last word its own
 * address, so that the block above can find its start (boundary tag). The
 * free blocks of a pool form one list in ascending address order.
 *
 * Small blocks are taken from the low end by first fit, large blocks from
 * the high end by best fit above the small/large border, so long-lived small
 * objects and large buffers do not fragment each other. A free merges with
 * free neighbours at once.
 *
 * Everything counts in machine words: on the 32-bit board a word is 4 bytes,
 * block sizes are multiples of 4, the smallest block is 16 bytes and the pool
 * header 56 bytes. On 64-bit hosts block sizes are multiples of two words so
 * that the layout keeps the same proportions (payloads 8-byte aligned).
 *
 * Memory is accessed through word loads and stores by address (memcpy), so
 * the block area never aliases a C++ object of ours.
 *
 * Under AddressSanitizer the heap tells the sanitizer which bytes are live:
 * the block area is poisoned except the bytes requested of each used block,
 * so block headers, free blocks and the padding at a block's end are caught
 * like the system allocator's red zones. The heap reads and writes its own
 * words past the sanitizer. Other builds are not affected.
 */
#include "vnerrors.h"
#include "vnrte.h"

#include <string.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VN_HEAP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VN_HEAP_ASAN)
#define VN_HEAP_ASAN 1
#endif
#ifdef VN_HEAP_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

/* Pool header: fourteen words at the start of the pool's memory. */
struct VnHeapPool {
  VnHeapPool* Next;
  VnHeapPool* Previous;
  uintptr_t TotalSize;          /* bytes of the block area                  */
  uintptr_t FreeSize;           /* sum of (size - header) over free blocks  */
  uintptr_t NoOfFreeBlocks;
  uintptr_t NoOfUsedBlocks;
  uint8_t* Start;               /* first block: pool + header               */
  uint8_t* Guard;               /* Start + TotalSize                        */
  uint8_t* FirstFree;           /* lowest free block or null                */
  uint8_t* LastFree;            /* highest free block or null               */
  uint8_t* Border;              /* small blocks below, large blocks above   */
  uintptr_t SmallAllocCounter;
  uintptr_t LargeAllocCounter;
  uintptr_t FreeCounter;
};

constexpr uintptr_t kWord = sizeof(uintptr_t);
constexpr uintptr_t kHeader = kWord;                        /* block header    */
constexpr uintptr_t kGrain = kWord == 4 ? kWord : 2 * kWord; /* size multiple   */
constexpr uintptr_t kMinBlock = 4 * kWord;  /* header, two links, last word    */
constexpr uintptr_t kPoolHeader = sizeof(VnHeapPool);
constexpr uintptr_t kTagDistance = 3 * kWord; /* header and links of a free block */

/* Smallest block area of a pool; a pool of exactly this size is valid for
   both adding and verification. */
constexpr uintptr_t kMinPoolArea = 1024;
constexpr int32_t kDefaultThreshold = 128;
constexpr int32_t kMaxRequest = 0x0FFFFFFF;

constexpr uintptr_t kUsed = 1;
constexpr uintptr_t kPrevFree = 2;
constexpr uintptr_t kSizeMask = ~(kUsed | kPrevFree);

static_assert(sizeof(VnHeapPool) == 14 * kWord, "pool header is fourteen words");
static_assert(kPoolHeader % kGrain == 0, "the block area starts on a block boundary");
static_assert(kMinBlock % kGrain == 0, "the smallest block is a whole number of grains");
static_assert(kMinPoolArea % kGrain == 0, "the pool minimum is a whole number of grains");
#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(kHeader == 4, "4-byte block header on the board");
static_assert(kGrain == 4, "block sizes are multiples of 4 on the board");
static_assert(kMinBlock == 16, "16-byte smallest block on the board");
static_assert(kPoolHeader == 56, "56-byte pool header on the board");
static_assert(kTagDistance == 12, "12 bytes of header and links on the board");
#endif

int32_t Threshold = kDefaultThreshold;
VnHeapPool* FirstPool = nullptr;
VnHeapPool* LastPool = nullptr;

/* --- word access by address ----------------------------------------------- */

#ifdef VN_HEAP_ASAN
/* The heap's own words lie in poisoned memory: uninstrumented access, by a
   word type that may alias anything. */
typedef uintptr_t __attribute__((may_alias)) AliasWord;

__attribute__((no_sanitize("address"))) inline uintptr_t Load(uintptr_t aAddress) {
  return *reinterpret_cast<const AliasWord*>(aAddress);
}

__attribute__((no_sanitize("address"))) inline void Store(uintptr_t aAddress, uintptr_t aValue) {
  *reinterpret_cast<AliasWord*>(aAddress) = aValue;
}

/* Live bytes: the bytes requested of a used block. */
inline void Poison(uintptr_t aAddress, uintptr_t aBytes) {
  ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(aAddress), aBytes);
}
inline void Unpoison(uintptr_t aAddress, uintptr_t aBytes) {
  ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(aAddress), aBytes);
}

/* The poisoned areas, kept apart from the pool headers (which a damaged
   pool may no longer tell right); a pool beyond these is not poisoned. */
struct PoisonedArea {
  uintptr_t Start;
  uintptr_t Bytes;
};
PoisonedArea PoisonedAreas[64];
int32_t NoOfPoisonedAreas = 0;

void PoisonPool(uintptr_t aStart, uintptr_t aBytes) {
  if (NoOfPoisonedAreas == (int32_t)(sizeof PoisonedAreas / sizeof PoisonedAreas[0])) return;
  PoisonedAreas[NoOfPoisonedAreas++] = PoisonedArea{aStart, aBytes};
  Poison(aStart, aBytes);
}

/* The memory of every pool back to plain memory, before the heap forgets
   its pools (the memory is the caller's again). */
void UnpoisonPools() {
  for (int32_t i = 0; i < NoOfPoisonedAreas; i++) Unpoison(PoisonedAreas[i].Start, PoisonedAreas[i].Bytes);
  NoOfPoisonedAreas = 0;
}
#else
inline uintptr_t Load(uintptr_t aAddress) {
  uintptr_t value;
  memcpy(&value, reinterpret_cast<const void*>(aAddress), kWord);
  return value;
}

inline void Store(uintptr_t aAddress, uintptr_t aValue) {
  memcpy(reinterpret_cast<void*>(aAddress), &aValue, kWord);
}

inline void Poison(uintptr_t, uintptr_t) {}
inline void Unpoison(uintptr_t, uintptr_t) {}
inline void PoisonPool(uintptr_t, uintptr_t) {}
inline void UnpoisonPools() {}
#endif

inline uintptr_t Addr(const void* aPointer) { return reinterpret_cast<uintptr_t>(aPointer); }
inline uint8_t* Ptr(uintptr_t aAddress) { return reinterpret_cast<uint8_t*>(aAddress); }

inline uintptr_t SizeOf(uintptr_t aBlock) { return Load(aBlock) & kSizeMask; }
inline uintptr_t NextFree(uintptr_t aBlock) { return Load(aBlock + kWord); }
inline uintptr_t PrevFree(uintptr_t aBlock) { return Load(aBlock + 2 * kWord); }
inline void SetNextFree(uintptr_t aBlock, uintptr_t aNext) { Store(aBlock + kWord, aNext); }
inline void SetPrevFree(uintptr_t aBlock, uintptr_t aPrev) { Store(aBlock + 2 * kWord, aPrev); }
inline void SetLastWord(uintptr_t aBlock, uintptr_t aSize) { Store(aBlock + aSize - kWord, aBlock); }
inline bool Aligned(uintptr_t aAddress) { return aAddress % kWord == 0; }

inline void SetFlag(uintptr_t aBlock, uintptr_t aFlag) { Store(aBlock, Load(aBlock) | aFlag); }
inline void ClearFlag(uintptr_t aBlock, uintptr_t aFlag) { Store(aBlock, Load(aBlock) & ~aFlag); }

/* Clears the header and link words of a block absorbed by a merge. */
inline void ClearTags(uintptr_t aBlock) {
  Store(aBlock, 0);
  Store(aBlock + kWord, 0);
  Store(aBlock + 2 * kWord, 0);
}

/* Points the neighbours of a free-list entry (or the pool's ends) at aBlock. */
void LinkNeighbours(VnHeapPool* aPool, uintptr_t aPrev, uintptr_t aNext, uintptr_t aBlock) {
  if (aPrev)
    SetNextFree(aPrev, aBlock);
  else
    aPool->FirstFree = Ptr(aBlock);
  if (aNext)
    SetPrevFree(aNext, aBlock);
  else
    aPool->LastFree = Ptr(aBlock);
}

VnHeapPool* PoolOf(uintptr_t aAddress) {
  for (VnHeapPool* pool = FirstPool; pool; pool = pool->Next)
    if (aAddress >= Addr(pool->Start) && aAddress < Addr(pool->Guard)) return pool;
  return nullptr;
}

/* --- allocation -------------------------------------------------------------- */

uintptr_t FindSmall(VnHeapPool* aPool, uintptr_t aSize) {
  for (uintptr_t block = Addr(aPool->FirstFree); block; block = NextFree(block))
    if (SizeOf(block) >= aSize) return block;
  return 0;
}

/* Best fit among the free blocks above the border, highest first; failing
   that, first fit further down. */
uintptr_t FindLarge(VnHeapPool* aPool, uintptr_t aSize) {
  const uintptr_t border = Addr(aPool->Border);
  uintptr_t block = Addr(aPool->LastFree);
  uintptr_t best = 0;
  uintptr_t bestSize = 0;
  for (; block && block > border; block = PrevFree(block)) {
    const uintptr_t size = SizeOf(block);
    if (size >= aSize && (!best || size < bestSize)) {
      best = block;
      bestSize = size;
    }
  }
  if (best) return best;
  for (; block; block = PrevFree(block))
    if (SizeOf(block) >= aSize) return block;
  return 0;
}

/* Turns (part of) the free block aFree into a used block of aSize bytes and
   returns the used block. */
uintptr_t Take(VnHeapPool* aPool, uintptr_t aFree, uintptr_t aSize, bool aSmall) {
  const uintptr_t freeSize = SizeOf(aFree);
  const uintptr_t next = NextFree(aFree);
  const uintptr_t prev = PrevFree(aFree);
  const uintptr_t above = aFree + freeSize;
  const uintptr_t rest = freeSize - aSize;
  uintptr_t block = aFree;

  if (rest < kMinBlock) {
    /* Handed out whole: the block leaves the free list. */
    if (prev)
      SetNextFree(prev, next);
    else
      aPool->FirstFree = Ptr(next);
    if (next)
      SetPrevFree(next, prev);
    else
      aPool->LastFree = Ptr(prev);
    aPool->NoOfFreeBlocks--;
    aPool->FreeSize -= freeSize - kHeader;
    if (above < Addr(aPool->Guard)) ClearFlag(above, kPrevFree);
    Store(block, freeSize | kUsed);
  } else if (aSmall) {
    /* Lower part used; the rest stays free above it in the same list place.
       The block above keeps its PREV_FREE. */
    const uintptr_t remainder = aFree + aSize;
    Store(remainder, rest);
    SetNextFree(remainder, next);
    SetPrevFree(remainder, prev);
    SetLastWord(remainder, rest);
    LinkNeighbours(aPool, prev, next, remainder);
    aPool->FreeSize -= aSize;
    Store(block, aSize | kUsed);
  } else {
    /* Upper part used; the rest stays free below it, links unchanged. The
       block above now lies above a used block. */
    block = aFree + rest;
    Store(aFree, rest);
    SetLastWord(aFree, rest);
    aPool->FreeSize -= aSize;
    Store(block, aSize | kUsed | kPrevFree);
    if (above < Addr(aPool->Guard)) ClearFlag(above, kPrevFree);
  }

  aPool->NoOfUsedBlocks++;
  const uintptr_t border = Addr(aPool->Border);
  if (aSmall) {
    aPool->SmallAllocCounter++;
    if (block > border) aPool->Border = Ptr(block);
  } else {
    aPool->LargeAllocCounter++;
    if (block < border)
      aPool->Border = Ptr(block + kTagDistance * (((border - block) / kTagDistance) / 2));
  }
  return block;
}

/* --- freeing ------------------------------------------------------------------ */

/* Position and header checks of a free block that lies below aBlock; returns
   0 when they pass, else aPositionCode or aHeaderCode. */
int32_t CheckFreeBelow(VnHeapPool* aPool, uintptr_t aFree, uintptr_t aBlock, bool aAdjacent,
                       int32_t aPositionCode, int32_t aHeaderCode) {
  if (aFree >= aBlock || aFree < Addr(aPool->Start) || !Aligned(aFree)) return aPositionCode;
  const uintptr_t header = Load(aFree);
  if (header & (kUsed | kPrevFree)) return aHeaderCode;
  const uintptr_t size = header & kSizeMask;
  if (aAdjacent ? size != aBlock - aFree : size >= aBlock - aFree) return aHeaderCode;
  return 0;
}

/* A free between two used blocks: finds the free-list neighbours of aBlock.
   Returns 0 and sets *aPrev / *aNext, or returns the error code. */
int32_t FindListPlace(VnHeapPool* aPool, uintptr_t aBlock, uintptr_t aAbove, uintptr_t* aPrev,
                      uintptr_t* aNext) {
  const uintptr_t guard = Addr(aPool->Guard);
  uintptr_t free = 0;
  for (uintptr_t walk = aAbove; walk != guard;) {
    const uintptr_t header = Load(walk);
    if (header & kPrevFree) return kErrorFreeWalkPrevFree;
    if (!(header & kUsed)) {
      free = walk;
      break;
    }
    const uintptr_t size = header & kSizeMask;
    if (size == 0 || size > guard - walk) return kErrorFreeWalkOutside;
    walk += size;
  }

  uintptr_t prev;
  if (free) {
    prev = PrevFree(free);
  } else {
    prev = Addr(aPool->LastFree);
    if (!prev && aPool->FirstFree) return kErrorFreeListEnds;
  }
  if (prev) {
    const int32_t error = CheckFreeBelow(aPool, prev, aBlock, false, kErrorFreeListPosition, kErrorFreeListHeader);
    if (error) return error;
  }
  *aPrev = prev;
  *aNext = free;
  return 0;
}

/* --- verification ---------------------------------------------------------- */

int32_t VerifyPool(VnHeapPool* aPool) {
  if (!aPool->Previous && aPool != FirstPool) return 1;
  if (!aPool->Next && aPool != LastPool) return 2;
  if (aPool->Next && aPool->Next->Previous != aPool) return 3;
  if (aPool->TotalSize < kMinPoolArea || aPool->TotalSize % kGrain) return 4;
  const uintptr_t start = Addr(aPool->Start);
  if (start != Addr(aPool) + kPoolHeader) return 5;
  const uintptr_t guard = Addr(aPool->Guard);
  if (guard != start + aPool->TotalSize) return 6;

  uintptr_t expected = Addr(aPool->FirstFree);
  uintptr_t freeBlocks = 0;
  uintptr_t usedBlocks = 0;
  uintptr_t freeSize = 0;
  bool belowFree = false;
  for (uintptr_t block = start; block != guard;) {
    if (block < start || block >= guard || !Aligned(block)) return 7;
    const uintptr_t header = Load(block);
    const uintptr_t size = header & kSizeMask;
    if (size == 0) return 8;
    if (size > guard - block) return 9;
    const uintptr_t above = block + size;
    if (!(header & kUsed)) {
      if (header & kPrevFree) return 10;
      if (block != expected) return 13;
      if (guard - block <= kTagDistance) return 14;
      const uintptr_t next = NextFree(block);
      if (next && (next <= block + kTagDistance || next >= guard - kTagDistance || !Aligned(next)))
        return 15;
      if (!next && block != Addr(aPool->LastFree)) return 16;
      if (next && (Load(next) & kUsed)) return 17;
      if (next && PrevFree(next) != block) return 18;
      if ((PrevFree(block) == 0) != (block == Addr(aPool->FirstFree))) return 19;
      if (above < guard && !(Load(above) & kUsed)) return 20;
      if (Load(above - kWord) != block) return 21;
      expected = next;
      freeBlocks++;
      freeSize += size - kHeader;
    } else {
      if ((header & kPrevFree) && (block == start || !belowFree)) return 11;
      if (belowFree && !(header & kPrevFree)) return 12;
      usedBlocks++;
    }
    belowFree = !(header & kUsed);
    block = above;
  }
  /* The list names a block the walk did not meet as free. */
  if (expected) return 13;
  if (freeBlocks != aPool->NoOfFreeBlocks || usedBlocks != aPool->NoOfUsedBlocks) return 22;
  if (freeSize != aPool->FreeSize) return 23;
  const uintptr_t border = Addr(aPool->Border);
  if (border < start || border >= guard) return 24;
  return 0;
}

}  // namespace

/*******************************************************************************
 * Pools
 ******************************************************************************/

int32_t VnInitHeap(int32_t aThreshold) {
  VnStackCheck();
  UnpoisonPools();
  FirstPool = nullptr;
  LastPool = nullptr;
  Threshold = aThreshold > 0 ? aThreshold : kDefaultThreshold;
  return 1;
}

void VnDoneHeap(void) {
  VnStackCheck();
  UnpoisonPools();
  FirstPool = nullptr;
  LastPool = nullptr;
  Threshold = kDefaultThreshold;
}

void VnAddHeapMemoryPool(void* aAddress, int32_t aSize) {
  VnStackCheck();
  uintptr_t address = Addr(aAddress);
  const uintptr_t skip = (kWord - address % kWord) % kWord;
  address += skip;
  const int64_t size = (int64_t)aSize - (int64_t)skip;
  const uintptr_t bytes = size > 0 ? (uintptr_t)size / kGrain * kGrain : 0;
  if (bytes < kPoolHeader + kMinPoolArea) {
    VnError(kErrorPoolTooSmall);
    return;
  }

  VnHeapPool* pool = reinterpret_cast<VnHeapPool*>(address);
  const uintptr_t start = address + kPoolHeader;
  pool->Next = nullptr;
  pool->Previous = LastPool;
  pool->TotalSize = bytes - kPoolHeader;
  pool->FreeSize = pool->TotalSize - kHeader;
  pool->NoOfFreeBlocks = 1;
  pool->NoOfUsedBlocks = 0;
  pool->Start = Ptr(start);
  pool->Guard = Ptr(start + pool->TotalSize);
  pool->FirstFree = Ptr(start);
  pool->LastFree = Ptr(start);
  pool->Border = Ptr(start);
  pool->SmallAllocCounter = 0;
  pool->LargeAllocCounter = 0;
  pool->FreeCounter = 0;

  Store(start, pool->TotalSize);
  SetNextFree(start, 0);
  SetPrevFree(start, 0);
  SetLastWord(start, pool->TotalSize);
  PoisonPool(start, pool->TotalSize);

  if (LastPool)
    LastPool->Next = pool;
  else
    FirstPool = pool;
  LastPool = pool;
}

/*******************************************************************************
 * Blocks
 ******************************************************************************/

void* VnAllocHeapBlock(int32_t aSize) {
  VnStackCheck();
  if (aSize < 1 || aSize > kMaxRequest) return nullptr;
  if (!FirstPool) {
    VnError(kErrorNoHeapPool);
    return nullptr;
  }
  uintptr_t size = ((uintptr_t)aSize + kHeader + kGrain - 1) / kGrain * kGrain;
  if (size < kMinBlock) size = kMinBlock;
  const bool small = size < (uintptr_t)Threshold;

  uintptr_t block = 0;
  if (small) {
    for (VnHeapPool* pool = FirstPool; pool && !block; pool = pool->Next)
      if (uintptr_t found = FindSmall(pool, size)) block = Take(pool, found, size, true);
  } else {
    for (VnHeapPool* pool = LastPool; pool && !block; pool = pool->Previous)
      if (uintptr_t found = FindLarge(pool, size)) block = Take(pool, found, size, false);
  }
  if (!block) return nullptr;
  Unpoison(block + kHeader, (uintptr_t)aSize);
  return Ptr(block + kHeader);
}

void VnFreeHeapBlock(void* aAddress) {
  VnStackCheck();
  if (!aAddress) return;
  if (!Aligned(Addr(aAddress))) {
    VnErrorPD(kErrorUnalignedFree, aAddress, 0);
    return;
  }
  const uintptr_t block = Addr(aAddress) - kHeader;
  VnHeapPool* pool = PoolOf(block);
  if (!pool) return;
  const uintptr_t start = Addr(pool->Start);
  const uintptr_t guard = Addr(pool->Guard);

  /* Consistency of the block and its neighbours; a failed check changes
     nothing. */
  const uintptr_t header = Load(block);
  if (!(header & kUsed)) {
    VnErrorPD(kErrorFreeOfFreeBlock, aAddress, 0);
    return;
  }
  const uintptr_t size = header & kSizeMask;
  if (size == 0 || size > guard - block) {
    VnErrorPD(kErrorFreeBlockSize, aAddress, 0);
    return;
  }
  const uintptr_t above = block + size;
  const uintptr_t aboveHeader = above < guard ? Load(above) : 0;
  if (aboveHeader & kPrevFree) {
    VnErrorPD(kErrorFreeAbovePrevFree, aAddress, 0);
    return;
  }
  uintptr_t below = 0;
  if (header & kPrevFree) {
    /* Below the first block lies the pool header, not a free block. */
    if (block == start) {
      VnErrorPD(kErrorFreeBelowPosition, aAddress, 0);
      return;
    }
    below = Load(block - kWord);
    if (below) {
      const int32_t error = CheckFreeBelow(pool, below, block, true, kErrorFreeBelowPosition, kErrorFreeBelowHeader);
      if (error) {
        VnErrorPD(error, aAddress, 0);
        return;
      }
    }
  }
  const uintptr_t aboveFree = above < guard && !(aboveHeader & kUsed) ? above : 0;

  uintptr_t merged = 0;
  if (below && aboveFree) {
    /* The three become one free block in place of the lower one. */
    const uintptr_t total = SizeOf(below) + size + SizeOf(aboveFree);
    const uintptr_t next = NextFree(aboveFree);
    SetNextFree(below, next);
    if (next)
      SetPrevFree(next, below);
    else
      pool->LastFree = Ptr(below);
    Store(below, total);
    SetLastWord(below, total);
    ClearTags(block);
    ClearTags(aboveFree);
    pool->NoOfFreeBlocks--;
    merged = 2;
  } else if (below) {
    const uintptr_t total = SizeOf(below) + size;
    Store(below, total);
    SetLastWord(below, total);
    if (above < guard) SetFlag(above, kPrevFree);
    ClearTags(block);
    merged = 1;
  } else if (aboveFree) {
    /* The block takes the upper neighbour's place in the free list. */
    const uintptr_t total = size + SizeOf(aboveFree);
    const uintptr_t next = NextFree(aboveFree);
    const uintptr_t prev = PrevFree(aboveFree);
    Store(block, total);
    SetNextFree(block, next);
    SetPrevFree(block, prev);
    SetLastWord(block, total);
    LinkNeighbours(pool, prev, next, block);
    ClearTags(aboveFree);
    merged = 1;
  } else {
    uintptr_t prev = 0;
    uintptr_t next = 0;
    const int32_t error = FindListPlace(pool, block, above, &prev, &next);
    if (error) {
      VnErrorPD(error, aAddress, 0);
      return;
    }
    Store(block, size);
    SetNextFree(block, next);
    SetPrevFree(block, prev);
    SetLastWord(block, size);
    LinkNeighbours(pool, prev, next, block);
    if (above < guard) SetFlag(above, kPrevFree);
    pool->NoOfFreeBlocks++;
  }

  Poison(block + kHeader, size - kHeader);
  pool->NoOfUsedBlocks--;
  pool->FreeCounter++;
  pool->FreeSize += size - kHeader + merged * kHeader;
}

int32_t VnIsHeapPtr(const void* aAddress) { return PoolOf(Addr(aAddress)) ? 1 : 0; }

/*******************************************************************************
 * Information, verification and dump
 ******************************************************************************/

void VnGetHeapInfo(int32_t* aNoOfPools, int32_t* aTotalSize, int32_t* aFreeSize,
                   int32_t* aNoOfUsedBlocks, int32_t* aNoOfFreeBlocks,
                   int32_t* aSmallestFreeBlock, int32_t* aLargestFreeBlock,
                   uint32_t* aSmallAllocCounter, uint32_t* aLargeAllocCounter,
                   uint32_t* aFreeCounter) {
  VnStackCheck();
  uint32_t pools = 0;
  uintptr_t total = 0, freeSize = 0, used = 0, freeBlocks = 0;
  uintptr_t smallAllocs = 0, largeAllocs = 0, frees = 0;
  for (VnHeapPool* pool = FirstPool; pool; pool = pool->Next) {
    pools++;
    total += pool->TotalSize;
    freeSize += pool->FreeSize;
    used += pool->NoOfUsedBlocks;
    freeBlocks += pool->NoOfFreeBlocks;
    smallAllocs += pool->SmallAllocCounter;
    largeAllocs += pool->LargeAllocCounter;
    frees += pool->FreeCounter;
  }
  if (aNoOfPools) *aNoOfPools = (int32_t)pools;
  if (aTotalSize) *aTotalSize = (int32_t)total;
  if (aFreeSize) *aFreeSize = (int32_t)freeSize;
  if (aNoOfUsedBlocks) *aNoOfUsedBlocks = (int32_t)used;
  if (aNoOfFreeBlocks) *aNoOfFreeBlocks = (int32_t)freeBlocks;
  if (aSmallAllocCounter) *aSmallAllocCounter = (uint32_t)smallAllocs;
  if (aLargeAllocCounter) *aLargeAllocCounter = (uint32_t)largeAllocs;
  if (aFreeCounter) *aFreeCounter = (uint32_t)frees;

  if (aSmallestFreeBlock || aLargestFreeBlock) {
    uintptr_t smallest = 0, largest = 0;
    for (VnHeapPool* pool = FirstPool; pool; pool = pool->Next)
      for (uintptr_t block = Addr(pool->FirstFree); block; block = NextFree(block)) {
        const uintptr_t size = SizeOf(block);
        if (!smallest || size < smallest) smallest = size;
        if (size > largest) largest = size;
      }
    /* With no free block both read as a block of size 0: minus the header. */
    if (aSmallestFreeBlock) *aSmallestFreeBlock = (int32_t)smallest - (int32_t)kHeader;
    if (aLargestFreeBlock) *aLargestFreeBlock = (int32_t)largest - (int32_t)kHeader;
  }
}

int32_t VnVerifyHeap(void) {
  VnStackCheck();
  int32_t result = 1;
  for (VnHeapPool* pool = FirstPool; pool; pool = pool->Next) {
    const int32_t check = VerifyPool(pool);
    if (check) {
      VnErrorPD(kErrorHeapDamaged, pool, check);
      result = 0;
    }
  }
  return result;
}

void VnDumpHeap(VnBool aFlag) {
  VnStackCheck();
  VnPrint("\nHEAP DUMP BEGIN. Small/Large objects size threshold: %d bytes", Threshold);
  int32_t number = 0;
  for (VnHeapPool* pool = FirstPool; pool; pool = pool->Next, number++) {
    VnPrint("\nPOOL No. %d\n", number);
    VnPrint("  TotalSize:          %d\n", (int32_t)pool->TotalSize);
    VnPrint("  FreeSize:           %d\n", (int32_t)pool->FreeSize);
    VnPrint("  NoOfFreeBlocks:     %d\n", (int32_t)pool->NoOfFreeBlocks);
    VnPrint("  NoOfUsedBlocks:     %d\n", (int32_t)pool->NoOfUsedBlocks);
    VnPrint("  Start:              %p\n", (void*)pool->Start);
    VnPrint("  Guard:              %p\n", (void*)pool->Guard);
    VnPrint("  FirstFree:          %p\n", (void*)pool->FirstFree);
    VnPrint("  LastFree:           %p\n", (void*)pool->LastFree);
    VnPrint("  Small/Large border: %p\n", (void*)pool->Border);
    VnPrint("  SmallAllocCounter:  %u\n", (uint32_t)pool->SmallAllocCounter);
    VnPrint("  LargeAllocCounter:  %u\n", (uint32_t)pool->LargeAllocCounter);
    VnPrint("  FreeCounter:        %u\n", (uint32_t)pool->FreeCounter);
    if (!aFlag) continue;
    const uintptr_t guard = Addr(pool->Guard);
    for (uintptr_t block = Addr(pool->Start); block < guard;) {
      const uintptr_t header = Load(block);
      const uintptr_t size = header & kSizeMask;
      VnPrint("\n  %p %s %d bytes %s", (void*)Ptr(block), (header & kUsed) ? "USED" : "FREE",
              (int32_t)size, (header & kPrevFree) ? "(PREV_FREE)" : "");
      /* A damaged size ends the list instead of running off the pool. */
      if (size == 0 || size > guard - block) break;
      block += size;
    }
  }
  VnPrint("\nHEAP DUMP END.\n");
}
