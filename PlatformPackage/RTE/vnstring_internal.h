/*
 * Runtime environment: what the string module shares with the collector's
 * string phase (vnstrcache.cpp) and with the tests.
 */
#ifndef VNSTRING_INTERNAL_H
#define VNSTRING_INTERNAL_H

#include "vnrte.h"

/* The heap block of one run-time string. Blocks are linked into the one
   list of run-time strings, newest first. The VnString of a block points at
   Chars; the tag is the 16-bit word just before it. */
struct VnStringBlock {
  VnStringBlock* Next;  /* next (older) block of the list                     */
  uint32_t Size;        /* bytes of the block, as counted in VnStringsMemory */
  VnChar Tag;           /* VN_STRING_TAG_OWNED or _SHARED; bit 15 the mark    */
  VnChar Chars[1];      /* the characters and the terminating 0 follow        */
};

/* Bytes of a block in front of its characters. */
#define VN_STRING_BLOCK_HEADER_SIZE ((uint32_t)offsetof(VnStringBlock, Chars))

/* Bytes of the block of a string of aLength characters (terminator included). */
constexpr uint64_t VnStringBlockSize(uint64_t aLength) {
  return VN_STRING_BLOCK_HEADER_SIZE + 2u * aLength + 2u;
}

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(VnStringBlockSize(0) == 12, "a run-time string block is 2 x length + 12 bytes");
static_assert(offsetof(VnStringBlock, Tag) == 8, "the tag follows the link and the size");
#endif

/* The collector's step for run-time strings: frees every block whose tag
   has the mark bit clear (VnStringsMemory and VnNoOfStrings go down), clears
   the mark of the others, and returns the number of blocks freed. */
int32_t VnDisposeRuntimeStrings(void);

/* The string of the run-time block whose range from its tag to its end
   contains aAddress, or null. */
VnString VnFindRuntimeString(const void* aAddress);

/* One block of the string-constant cache: the expanded entries of one
   table (key: the table's address), or the one entry copied from a plain
   table read through the flash-area reader (key: the string's address).
   The nodes form one list from the oldest (least recently used) to the
   newest. */
struct VnStringCacheNode {
  VnStringCacheNode* Older;
  VnStringCacheNode* Newer;
  uint32_t Size;    /* bytes of the node, header included                  */
  const void* Key;
  /* the expanded entries follow */
};

/* Bytes of a node in front of its entries. */
#define VN_STRING_CACHE_NODE_HEADER_SIZE ((uint32_t)sizeof(VnStringCacheNode))

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnStringCacheNode) == 16, "a cache node is the expanded size + 16 bytes");
#endif

/* The oldest node of the cache (follow Newer for the others), and the sum
   of the node sizes. */
VnStringCacheNode* VnOldestStringCacheNode(void);
int32_t VnStringCacheBytes(void);

namespace vnstring {

/* The radix of a number conversion: 2, 8 or 16 as given, anything else 10. */
inline uint32_t RadixOf(int32_t aRadix) {
  return (aRadix == 2 || aRadix == 8 || aRadix == 16) ? (uint32_t)aRadix : 10u;
}

}  // namespace vnstring

#endif /* VNSTRING_INTERNAL_H */
