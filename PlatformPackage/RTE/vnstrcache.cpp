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
#include "vnrecords_internal.h"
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

inline bool IsTag(uint32_t aChar) {
  return (aChar & ~(uint32_t)VN_STRING_TAG_MARK) == VN_STRING_TAG_SHARED;
}

/* True when aOffset may begin the string of an entry, judged by the
   characters around it alone, among the aChars characters of entries that
   aRead (index) reads: the word two characters before it is a distance
   (not 0), the word before it the tag (the collector's mark aside), and
   the string's 0 comes before the entry that distance names and inside
   the characters. An entry of the distance chain passes exactly when it
   holds its string; an offset into the middle of a string passes only
   where the string's own characters look like a distance and a tag. No
   character at or past aChars is read. */
template <class TRead>
bool LooksLikeEntryString(TRead aRead, uint32_t aChars, uint32_t aOffset) {
  if (aOffset < 2 || aOffset >= aChars) return false;
  const uint32_t entry = aOffset - 2;
  const uint32_t distance = aRead(entry);
  if (distance == 0 || !IsTag(aRead(entry + 1))) return false;
  const uint32_t end = entry + distance < aChars ? entry + distance : aChars;
  for (uint32_t i = aOffset; i < end; i++)
    if (aRead(i) == 0) return true;
  return false;
}

/* Calls aVisit (offset) with the offset of every string of the table: the
   entries of the distance chain, from the first, that hold their string.
   The chain is the table's map of where its strings begin. */
template <class TRead, class TVisit>
void ForEachEntryString(TRead aRead, uint32_t aChars, TVisit aVisit) {
  for (uint32_t index = 0; index < aChars;) {
    const uint32_t distance = aRead(index);
    if (distance == 0) return;
    if (LooksLikeEntryString(aRead, aChars, index + 2)) aVisit(index + 2);
    index += distance;
  }
}

/* True when the characters around an offset tell alone whether it names
   one of the table's strings: when every character past the first that
   looks like a tag is the tag of one of its strings. A table the
   converter wrote is such a table unless its texts hold U+564E or U+D64E;
   a damaged one may not be. */
template <class TRead>
bool ChecksAlone(TRead aRead, uint32_t aChars) {
  uint32_t tags = 0;
  for (uint32_t i = 1; i < aChars; i++)
    if (IsTag(aRead(i))) tags++;
  uint32_t strings = 0;
  ForEachEntryString(aRead, aChars, [&](uint32_t) { strings++; });
  return tags == strings;
}

/* What the check of a table's offsets needs, kept from one walk of the
   table: for a compressed table whose characters do not tell alone (see
   ChecksAlone), a map of its strings, dropped with its node; for a plain
   table with a size record, its length and whether its characters tell
   alone, else a map; for a compressed table that is refused (it announces
   more than its stream can expand to, or its stream does not expand to
   what it announces), the refusal. All but a node's map live until the
   next full release. The records are counted in VnResourcesMemory. */
enum TableState : uint32_t {
  kNodeMap,         /* a node's map */
  kPlainAlone,      /* a plain table checked by the characters alone */
  kPlainMap,        /* a plain table checked by its map */
  kRefused          /* a compressed table that reads as empty */
};

struct TableIndex {
  TableIndex* Next;
  const void* Key;  /* the table */
  uint32_t State;
  uint32_t Chars;   /* of the table's entries, as recorded */
  uint32_t Bytes;   /* of the record */
  /* with a map: a bit per offset below MapOffsets (Chars), set where the
     offset names a string */
};

/* A constant's offset is 16-bit: no map holds more offsets. */
constexpr uint32_t kMaxOffsets = 0x10000;

TableIndex* gIndexes = nullptr;

inline uint32_t MapOffsets(uint32_t aChars) { return aChars < kMaxOffsets ? aChars : kMaxOffsets; }

inline uint8_t* MapOf(TableIndex* aIndex) {
  return reinterpret_cast<uint8_t*>(aIndex) + sizeof(TableIndex);
}

inline bool InMap(TableIndex* aIndex, uint32_t aChars, uint32_t aOffset) {
  return aOffset < MapOffsets(aChars) && (MapOf(aIndex)[aOffset / 8] >> (aOffset % 8) & 1u) != 0;
}

TableIndex* FindIndex(const void* aKey) {
  TableIndex* index = gIndexes;
  while (index && index->Key != aKey) index = index->Next;
  return index;
}

/* A new record of the table with room for a map of aMapOffsets offsets,
   all clear; null when the memory runs out. */
TableIndex* NewIndex(const void* aKey, uint32_t aState, uint32_t aChars, uint32_t aMapOffsets) {
  const uint32_t bytes = (uint32_t)sizeof(TableIndex) + (aMapOffsets + 7u) / 8u;
  TableIndex* index = static_cast<TableIndex*>(VnAlloc((int32_t)bytes));
  if (!index) return nullptr;
  index->Next = gIndexes;
  index->Key = aKey;
  index->State = aState;
  index->Chars = aChars;
  index->Bytes = bytes;
  VnZero(MapOf(index), (int32_t)(bytes - sizeof(TableIndex)));
  gIndexes = index;
  VnCountResourcesMemory((int32_t)bytes);
  return index;
}

/* Frees the records for which aDrop (record) is true. */
template <class TDrop>
void FreeIndexes(TDrop aDrop) {
  for (TableIndex** link = &gIndexes; *link;) {
    TableIndex* index = *link;
    if (!aDrop(index)) {
      link = &index->Next;
      continue;
    }
    *link = index->Next;
    VnCountResourcesMemory(-(int32_t)index->Bytes);
    VnFree(index);
  }
}

/* Walks the table once and keeps what the check of its offsets needs: for
   a node (aState kNodeMap) nothing when its characters tell alone, else
   its map; for a plain table (aState kPlainAlone) a record with or without
   a map. False when the memory for it runs out. */
template <class TRead>
bool IndexTable(const void* aKey, uint32_t aState, TRead aRead, uint32_t aChars) {
  const bool alone = ChecksAlone(aRead, aChars);
  if (alone && aState == kNodeMap) return true;
  if (alone) return NewIndex(aKey, kPlainAlone, aChars, 0) != nullptr;
  TableIndex* index =
      NewIndex(aKey, aState == kNodeMap ? kNodeMap : kPlainMap, aChars, MapOffsets(aChars));
  if (!index) return false;
  uint8_t* map = MapOf(index);
  ForEachEntryString(aRead, aChars, [&](uint32_t aOffset) {
    if (aOffset < MapOffsets(aChars)) map[aOffset / 8] = (uint8_t)(map[aOffset / 8] | 1u << (aOffset % 8));
  });
  return true;
}

/* True when aOffset names one of the table's strings, as its record says
   (aIndex, null for a node whose characters tell alone). */
template <class TRead>
bool NamesString(TableIndex* aIndex, TRead aRead, uint32_t aChars, uint32_t aOffset) {
  if (aIndex && aIndex->State != kPlainAlone) return InMap(aIndex, aChars, aOffset);
  return LooksLikeEntryString(aRead, aChars, aOffset);
}

/* Without a record (its memory ran out): the same by a walk of the chain. */
template <class TRead>
bool NamesStringByWalk(TRead aRead, uint32_t aChars, uint32_t aOffset) {
  if (ChecksAlone(aRead, aChars)) return LooksLikeEntryString(aRead, aChars, aOffset);
  bool found = false;
  ForEachEntryString(aRead, aChars, [&](uint32_t aString) { found = found || aString == aOffset; });
  return found;
}

/* Calls aUse (read) with a reader of the entries that follow a table's
   4-byte header, through the flash-area reader or directly. */
template <class TUse>
bool WithTableEntries(const VnStringTable* aTable, bool aThroughReader, TUse aUse) {
  const VnChar* entries = reinterpret_cast<const VnChar*>(
      reinterpret_cast<const uint8_t*>(aTable) + kTableHeaderSize);
  if (!aThroughReader) return aUse([=](uint32_t aIndex) { return entries[aIndex]; });
  return aUse([=](uint32_t aIndex) {
    ResourceCursor cursor(entries + aIndex, true);
    return (VnChar)cursor.Read(sizeof(VnChar));
  });
}

/* The characters of a node's entries. */
inline uint32_t CharsOf(VnStringCacheNode* aNode) {
  return (aNode->Size - VN_STRING_CACHE_NODE_HEADER_SIZE) / sizeof(VnChar);
}

/* The most bytes a stream of aBytes bytes can expand to: it holds at most
   aBytes x 8 / 9 codes (each 9 bits wide or more), and the n-th code after
   a reset stands for at most n bytes, no code for more than the
   dictionary's longest string (4096 bounds it). */
uint64_t MaxExpandedBytes(uint32_t aBytes) {
  const uint64_t codes = (uint64_t)aBytes * 8u / 9u;
  constexpr uint64_t kLongest = 4096;
  if (codes <= kLongest) return codes * (codes + 1) / 2;
  return kLongest * (kLongest + 1) / 2 + (codes - kLongest) * kLongest;
}

/* The node of a compressed table, expanded from the stream after its
   size; null when the memory runs out (error 2) or the table is refused: it
   announces more than its recorded stream can expand to (aStreamBytes,
   VN_RESOURCE_BYTES_UNKNOWN without a record) or its stream does not expand
   to exactly what it announces. The stream is read no further than the
   table's array (as the converter recorded it). A refused table is
   remembered with its record (aRecordChars), so its later loads read as
   empty at once, without a line. */
VnStringCacheNode* ExpandTable(const VnStringTable* aTable, uint32_t aExpandedSize,
                               uint32_t aStreamBytes, uint32_t aRecordChars) {
  if (aStreamBytes != VN_RESOURCE_BYTES_UNKNOWN && aExpandedSize > MaxExpandedBytes(aStreamBytes)) {
    NewIndex(aTable, kRefused, aRecordChars, 0);
    return nullptr;
  }
  VnStringCacheNode* node =
      AllocNode((uint64_t)aExpandedSize + VN_STRING_CACHE_NODE_HEADER_SIZE, aTable);
  if (!node) return nullptr;
  VnChar* data = EntriesOf(node);
  int32_t stored = VnDecompressResource(aTable, kTableHeaderSize, VN_DECOMPRESS_UNBOUNDED, data,
                                        aExpandedSize, 0, 0);
  if (stored < 0 || (uint32_t)stored != aExpandedSize) {
    VnFree(node);
    NewIndex(aTable, kRefused, aRecordChars, 0);
    return nullptr;
  }
  VnAdaptByteOrder2(data, (int32_t)(aExpandedSize / sizeof(VnChar)));
  if (!IndexTable(aTable, kNodeMap, [=](uint32_t aIndex) { return data[aIndex]; }, CharsOf(node))) {
    VnFree(node);
    VnError(kErrorNoStringCacheMemory);
    return nullptr;
  }
  AddNode(node);
  return node;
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
  const VnChar* entries = EntriesOf(aNode);
  const auto read = [=](uint32_t aIndex) { return entries[aIndex]; };
  const uint32_t chars = CharsOf(aNode);
  /* Most offsets are told by the characters around them; a node with a map
     has its record. */
  if (!LooksLikeEntryString(read, chars, aOffset)) return nullptr;
  TableIndex* index = gIndexes ? FindIndex(aNode->Key) : nullptr;
  if (index && index->State != kNodeMap) index = nullptr;
  return NamesString(index, read, chars, aOffset) ? EntriesOf(aNode) + aOffset : nullptr;
}

/* True when aOffset names one of a plain table's strings, by its record
   (made on the table's first load) or, when there is no memory for one, by
   a walk. */
bool PlainTableString(const VnStringTable* aTable, TableIndex* aIndex, bool aThroughReader,
                      uint32_t aChars, uint32_t aOffset) {
  if (!aIndex && !WithTableEntries(aTable, aThroughReader, [&](auto aRead) {
        return IndexTable(aTable, kPlainAlone, aRead, aChars);
      }))
    return WithTableEntries(aTable, aThroughReader, [&](auto aRead) {
      return NamesStringByWalk(aRead, aChars, aOffset);
    });
  if (!aIndex) aIndex = gIndexes; /* the record just made */
  return WithTableEntries(aTable, aThroughReader, [&](auto aRead) {
    return NamesString(aIndex, aRead, aChars, aOffset);
  });
}

}  // namespace

VnString VnLoadString(const VnStringConstant* aConstant) {
  VnStackCheck();
  if (!aConstant || !aConstant->Table) return nullptr;
  const VnStringTable* table = aConstant->Table;
  /* A compressed table expanded before: its node, keyed by the table. */
  if (VnStringCacheNode* node = FindNode(table)) return NodeString(node, aConstant->Offset);

  /* A table with a size record is read no further than its array, in
     either form; one without (made by hand) is read as its fields say.
     The record is looked up at every load of a table without a node (a
     walk of the few records, whatever the table holds): what the cache
     keeps of a table holds while its record is the same. */
  const uint32_t recorded = VnResourceBytesAt(table);
  if (recorded < kTableHeaderSize) return nullptr;
  const uint32_t chars = recorded == VN_RESOURCE_BYTES_UNKNOWN
                             ? VN_RESOURCE_BYTES_UNKNOWN
                             : (recorded - kTableHeaderSize) / sizeof(VnChar);
  /* A table read before without a node: refused, or plain with a record. */
  TableIndex* index = gIndexes ? FindIndex(table) : nullptr;
  if (index && index->State == kNodeMap) index = nullptr;
  if (index && index->Chars != chars) {
    FreeIndexes([=](TableIndex* aIndex) { return aIndex == index; });
    index = nullptr;
  }
  if (index && index->State == kRefused) return nullptr;
  const bool throughReader = InReaderArea(table);
  if (!index) {
    ResourceCursor header(table, throughReader);
    const uint32_t first = header.Read(kTableHeaderSize);
    if (first != VN_STRING_TABLE_PLAIN) {
      VnStringCacheNode* node = ExpandTable(
          table, first,
          recorded == VN_RESOURCE_BYTES_UNKNOWN ? recorded : recorded - kTableHeaderSize, chars);
      return node ? NodeString(node, aConstant->Offset) : nullptr;
    }
  }

  /* A plain table's string is handed out in place, so it must be one of
     the table's own strings, ending inside the array: anything else reads
     as empty (a string cut short would need a 0 written into the constant
     table). */
  if (chars != VN_RESOURCE_BYTES_UNKNOWN &&
      !PlainTableString(table, index, throughReader, chars, aConstant->Offset))
    return nullptr;
  const VnChar* string =
      reinterpret_cast<const VnChar*>(reinterpret_cast<const uint8_t*>(table) + kTableHeaderSize) +
      aConstant->Offset;
  /* Directly readable: the string in the table itself. */
  if (!throughReader) return const_cast<VnString>(string);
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
      const void* key = node->Key;
      if (gIndexes)
        FreeIndexes([=](TableIndex* aIndex) { return aIndex->Key == key && aIndex->State == kNodeMap; });
      VnFree(node);
      freed = add32(freed, 1);
    }
    node = newer;
  }

  for (node = gOldest; node; node = node->Newer) ClearMarks(node);
  /* The records of tables without a node go with a full release; a table
     is read anew when next loaded. */
  if (aFullRelease && gIndexes)
    FreeIndexes([](TableIndex* aIndex) { return aIndex->State != kNodeMap; });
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

void VnCountStringCacheRecords(VnRuntimeRecords* aRecords) {
  int32_t nodes = 0;
  for (const VnStringCacheNode* node = gOldest; node; node = node->Newer) nodes++;
  aRecords->CacheNodes = nodes;
  aRecords->TableIndexes = VnListLength(gIndexes);
}
