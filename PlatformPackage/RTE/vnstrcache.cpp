/*
 * Runtime environment: string constants, the string-constant cache and the
 * collector's string phase.
 *
 * A string constant refers to a string table of the resource section. A
 * compressed table is expanded as a whole into one heap block of the cache
 * on first use, so every later string of the same unit is served from RAM.
 * The blocks form one list ordered by use; the collector drops the least
 * recently used ones, while the cache is above its configured size, when
 * none of their strings is held by a reached object.
 *
 * After the sweep the collector has set the mark bit in the tag of every
 * string that a reached object holds. The string phase frees the run-time
 * strings that are not marked, trims the cache and takes the marks off
 * everything that stays.
 */
#include "vnerrors.h"
#include "vnrte.h"
#include "vnstring_internal.h"

int32_t VnMaxStringCacheSize = 32768;

namespace {

/* Bytes of a plain table's marker (two 16-bit 0xFFFF words) and of a
   compressed table's expanded size, in front of the data. */
constexpr uint32_t kTableHeaderSize = 4;

/* The cache, oldest to newest, and the sum of its node sizes. */
VnStringCacheNode* gOldest = nullptr;
VnStringCacheNode* gNewest = nullptr;
int32_t gCacheBytes = 0;

inline int32_t add32(int32_t aA, int32_t aB) { return (int32_t)((uint32_t)aA + (uint32_t)aB); }
inline int32_t sub32(int32_t aA, int32_t aB) { return (int32_t)((uint32_t)aA - (uint32_t)aB); }

VnChar* EntriesOf(VnStringCacheNode* aNode) {
  return reinterpret_cast<VnChar*>(reinterpret_cast<uint8_t*>(aNode) +
                                   VN_STRING_CACHE_NODE_HEADER_SIZE);
}

/* Calls aVisit with the tag of every entry along the node's distance
   chain, as long as it returns true. The walk stays inside the node. An
   entry of distance 1 (only in a damaged table) has no tag: the word after
   it is the next entry's distance, which neither a mark nor its clearing
   may change, or the chain, and with it the count of the node's strings,
   would differ between the node's making and its dropping. */
template <class TVisit>
void ForEachTag(VnStringCacheNode* aNode, TVisit aVisit) {
  VnChar* data = EntriesOf(aNode);
  const uint32_t chars = (aNode->Size - VN_STRING_CACHE_NODE_HEADER_SIZE) / sizeof(VnChar);
  uint32_t index = 0;
  while (index + 1 < chars) {
    const uint32_t distance = data[index];
    if (distance == 0) return;
    if (distance > 1 && !aVisit(&data[index + 1])) return;
    index += distance;
  }
}

int32_t CountStrings(VnStringCacheNode* aNode) {
  int32_t count = 0;
  ForEachTag(aNode, [&](VnChar*) {
    count++;
    return true;
  });
  return count;
}

bool HasMarkedString(VnStringCacheNode* aNode) {
  bool marked = false;
  ForEachTag(aNode, [&](VnChar* aTag) {
    marked = (*aTag & VN_STRING_TAG_MARK) != 0;
    return !marked;
  });
  return marked;
}

void ClearMarks(VnStringCacheNode* aNode) {
  ForEachTag(aNode, [](VnChar* aTag) {
    *aTag = (VnChar)(*aTag & ~VN_STRING_TAG_MARK);
    return true;
  });
}

void unlink(VnStringCacheNode* aNode) {
  if (aNode->Older)
    aNode->Older->Newer = aNode->Newer;
  else
    gOldest = aNode->Newer;
  if (aNode->Newer)
    aNode->Newer->Older = aNode->Older;
  else
    gNewest = aNode->Older;
  aNode->Older = nullptr;
  aNode->Newer = nullptr;
}

void AppendNewest(VnStringCacheNode* aNode) {
  aNode->Older = gNewest;
  aNode->Newer = nullptr;
  if (gNewest)
    gNewest->Newer = aNode;
  else
    gOldest = aNode;
  gNewest = aNode;
}

/* Reads the resource data from an address on: directly, or through the
   flash-area reader when the address lies in its area, asking it anew for
   the first read and at every block boundary. */
struct ResourceCursor {
  uintptr_t Address;
  const uint8_t* Next;
  bool ThroughReader;
  bool First;

  ResourceCursor(const void* aAddress, bool aThroughReader)
      : Address((uintptr_t)aAddress),
        Next(static_cast<const uint8_t*>(aAddress)),
        ThroughReader(aThroughReader),
        First(true) {}

  uint32_t Read(uint32_t aBytes) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < aBytes; i++) {
      if (ThroughReader && (First || (Address & ((uintptr_t)VnFlashAreaBlockSize - 1u)) == 0))
        Next = static_cast<const uint8_t*>(VnFlashAreaReaderProc((const void*)Address));
      First = false;
      value |= (uint32_t)*Next << (8 * i);
      Next++;
      Address++;
    }
    return value;
  }
};

/* A new node of aSize bytes with its key; null when the memory runs out
   (the emergency reclaim, then error 2). */
VnStringCacheNode* AllocNode(uint64_t aSize, const void* aKey) {
  void* memory = nullptr;
  for (;;) {
    if (aSize <= (uint64_t)INT32_MAX) memory = VnAlloc((int32_t)aSize);
    if (memory || !VnImmediateReclaimMemory(kErrorNoStringCacheMemory)) break;
  }
  if (!memory) {
    VnError(kErrorNoStringCacheMemory);
    return nullptr;
  }
  VnStringCacheNode* node = static_cast<VnStringCacheNode*>(memory);
  node->Older = nullptr;
  node->Newer = nullptr;
  node->Size = (uint32_t)aSize;
  node->Key = aKey;
  return node;
}

/* Counts a filled node and makes it the newest. Its strings cannot carry
   the collector's mark yet: a damaged tag that does loses it, or it would
   keep the node through a full release. */
void AddNode(VnStringCacheNode* aNode) {
  ClearMarks(aNode);
  VnCountStringsMemory((int32_t)aNode->Size);
  VnNoOfStrings = add32(VnNoOfStrings, CountStrings(aNode));
  AppendNewest(aNode);
  gCacheBytes = add32(gCacheBytes, (int32_t)aNode->Size);
}

/* The node of a compressed table, expanded from the stream after its
   size; null when the memory runs out or the stream does not expand to
   exactly the size it announces. The table records only its expanded
   size: the stream is read no further than the table's array (as the
   converter recorded it). */
VnStringCacheNode* ExpandTable(const VnStringTable* aTable, uint32_t aExpandedSize) {
  VnStringCacheNode* node =
      AllocNode((uint64_t)aExpandedSize + VN_STRING_CACHE_NODE_HEADER_SIZE, aTable);
  if (!node) return nullptr;
  VnChar* data = EntriesOf(node);
  int32_t stored = VnDecompressResource(aTable, kTableHeaderSize, VN_DECOMPRESS_UNBOUNDED, data,
                                        aExpandedSize, 0, 0);
  if (stored < 0 || (uint32_t)stored != aExpandedSize) {
    VnFree(node);
    return nullptr;
  }
  VnAdaptByteOrder2(data, (int32_t)(aExpandedSize / sizeof(VnChar)));
  AddNode(node);
  return node;
}

/* True when aOffset is where the string of an entry begins, among the
   aChars characters of entries that aRead (index) reads: an entry of the
   distance chain starts two characters before it and carries the tag, and
   the string's 0 comes before the next entry and inside the characters.
   The distance chain is the table's map of where its strings begin, so an
   offset past the table or into the middle of another string is found
   exactly. No character at or past aChars is read. */
template <class TRead>
bool IsEntryString(TRead aRead, uint32_t aChars, uint32_t aOffset) {
  uint32_t index = 0;
  while (index + 2 < aOffset) {
    if (index >= aChars) return false;
    const uint32_t distance = aRead(index);
    if (distance == 0) return false; /* the chain ends before the offset */
    index += distance;
  }
  if (index + 2 != aOffset || aOffset >= aChars) return false;
  const uint32_t distance = aRead(index);
  if (distance == 0) return false;
  if ((aRead(index + 1) & ~VN_STRING_TAG_MARK) != VN_STRING_TAG_SHARED) return false;
  const uint32_t end = index + distance < aChars ? index + distance : aChars;
  for (uint32_t i = aOffset; i < end; i++)
    if (aRead(i) == 0) return true;
  return false;
}

/* The same of the entries that follow a table's 4-byte header, through the
   flash-area reader or directly. */
bool IsTableString(const VnStringTable* aTable, bool aThroughReader, uint32_t aChars,
                   uint32_t aOffset) {
  const VnChar* entries = reinterpret_cast<const VnChar*>(
      reinterpret_cast<const uint8_t*>(aTable) + kTableHeaderSize);
  if (!aThroughReader)
    return IsEntryString([&](uint32_t aIndex) { return entries[aIndex]; }, aChars, aOffset);
  return IsEntryString(
      [&](uint32_t aIndex) {
        ResourceCursor cursor(entries + aIndex, true);
        return (VnChar)cursor.Read(sizeof(VnChar));
      },
      aChars, aOffset);
}

/* The same of a node's entries. */
bool IsNodeString(VnStringCacheNode* aNode, uint32_t aOffset) {
  const VnChar* entries = EntriesOf(aNode);
  const uint32_t chars = (aNode->Size - VN_STRING_CACHE_NODE_HEADER_SIZE) / sizeof(VnChar);
  return IsEntryString([&](uint32_t aIndex) { return entries[aIndex]; }, chars, aOffset);
}

/* True when the table lies in the flash-area reader's area. */
bool InReaderArea(const void* aAddress) {
  return VnFlashAreaReaderProc && (uintptr_t)aAddress >= VnFlashAreaStartAddress &&
         (uintptr_t)aAddress <= VnFlashAreaEndAddress;
}

/* The node holding one string of a plain table read through the reader:
   distance length + 3, the tag, the characters, 0 and a closing 0. */
VnStringCacheNode* CopyString(const VnChar* aString) {
  ResourceCursor measure(aString, true);
  uint32_t length = 0;
  while (measure.Read(sizeof(VnChar)) != 0) length++;

  VnStringCacheNode* node = AllocNode(
      VN_STRING_CACHE_NODE_HEADER_SIZE + sizeof(VnChar) * ((uint64_t)length + 4u), aString);
  if (!node) return nullptr;
  VnChar* data = EntriesOf(node);
  data[0] = (VnChar)(length + 3u);
  data[1] = VN_STRING_TAG_SHARED;
  ResourceCursor copy(aString, true);
  for (uint32_t i = 0; i < length; i++) data[2 + i] = (VnChar)copy.Read(sizeof(VnChar));
  data[2 + length] = 0;
  data[3 + length] = 0;
  AddNode(node);
  return node;
}

/* The node with the key, made the newest; null when the cache has none. */
VnStringCacheNode* FindNode(const void* aKey) {
  VnStringCacheNode* node = gNewest;
  while (node && node->Key != aKey) node = node->Older;
  if (node) {
    unlink(node);
    AppendNewest(node);
  }
  return node;
}

/* The string at aOffset of a compressed table's node, when the offset
   names one of the strings the table expanded to; else null. */
VnString NodeString(VnStringCacheNode* aNode, uint32_t aOffset) {
  return IsNodeString(aNode, aOffset) ? EntriesOf(aNode) + aOffset : nullptr;
}

}  // namespace

VnString VnLoadString(const VnStringConstant* aConstant) {
  VnStackCheck();
  if (!aConstant || !aConstant->Table) return nullptr;
  const VnStringTable* table = aConstant->Table;
  /* A compressed table expanded before: its node, keyed by the table. */
  if (VnStringCacheNode* node = FindNode(table)) return NodeString(node, aConstant->Offset);

  /* A table with a size record is read no further than its array, in
     either form; one without (made by hand) is read as its fields say. */
  const uint32_t recorded = VnResourceBytesAt(table);
  if (recorded < kTableHeaderSize) return nullptr;
  ResourceCursor header(table, InReaderArea(table));
  const uint32_t first = header.Read(kTableHeaderSize);
  if (first != VN_STRING_TABLE_PLAIN) {
    VnStringCacheNode* node = ExpandTable(table, first);
    return node ? NodeString(node, aConstant->Offset) : nullptr;
  }

  /* A plain table's string is handed out in place, so it must be one of
     the table's own strings, ending inside the array: anything else reads
     as empty (a string cut short would need a 0 written into the constant
     table). */
  if (recorded != VN_RESOURCE_BYTES_UNKNOWN &&
      !IsTableString(table, header.ThroughReader, (recorded - kTableHeaderSize) / sizeof(VnChar),
                     aConstant->Offset))
    return nullptr;
  const VnChar* string =
      reinterpret_cast<const VnChar*>(reinterpret_cast<const uint8_t*>(table) + kTableHeaderSize) +
      aConstant->Offset;
  /* Directly readable: the string in the table itself. */
  if (!header.ThroughReader) return const_cast<VnString>(string);
  /* Through the reader: a copy of the one string, keyed by its address. */
  VnStringCacheNode* node = FindNode(string);
  if (!node) node = CopyString(string);
  return node ? EntriesOf(node) + 2 : nullptr;
}

int32_t VnDisposeStrings(int32_t aFullRelease) {
  /* Run-time strings: unmarked ones go, marked ones stay and lose the mark. */
  int32_t freed = VnDisposeRuntimeStrings();

  /* Cache: oldest first, while above the limit (or in a full release), every
     node none of whose strings is marked goes. */
  VnStringCacheNode* node = gOldest;
  while (node && (aFullRelease || gCacheBytes > VnMaxStringCacheSize)) {
    VnStringCacheNode* newer = node->Newer;
    if (!HasMarkedString(node)) {
      unlink(node);
      gCacheBytes = sub32(gCacheBytes, (int32_t)node->Size);
      VnCountStringsMemory(-(int32_t)node->Size);
      VnNoOfStrings = sub32(VnNoOfStrings, CountStrings(node));
      VnFree(node);
      freed = add32(freed, 1);
    }
    node = newer;
  }

  for (node = gOldest; node; node = node->Newer) ClearMarks(node);
  return freed;
}

VnString VnCanMarkString(const void* aAddress) {
  if (VnString string = VnFindRuntimeString(aAddress)) return string;

  const uintptr_t address = (uintptr_t)aAddress;
  for (VnStringCacheNode* node = gOldest; node; node = node->Newer) {
    const uintptr_t start = (uintptr_t)EntriesOf(node);
    const uintptr_t end = (uintptr_t)node + node->Size;
    if (address < start || address >= end) continue;
    /* The node's first string, two characters after its distance word. */
    if (node->Size < VN_STRING_CACHE_NODE_HEADER_SIZE + 2 * sizeof(VnChar) ||
        EntriesOf(node)[0] == 0)
      return nullptr;
    return EntriesOf(node) + 2;
  }
  return nullptr;
}

VnStringCacheNode* VnOldestStringCacheNode(void) { return gOldest; }

int32_t VnStringCacheBytes(void) { return gCacheBytes; }
