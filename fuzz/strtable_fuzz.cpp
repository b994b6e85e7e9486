// libFuzzer target of string tables read through the string-constant cache
// (VnLoadString, VnDisposeStrings), built with AddressSanitizer and
// UndefinedBehaviorSanitizer by `make fuzz-strtable`.
//
// Input: byte 0 the mode; with bit 3 of the mode a damage (byte 1 its
// count n, 0 to 7, then n times a 16-bit position and a byte); then texts
// of any 16-bit characters (fuzztext.h) separated by 0x00 bytes. A small
// writer lays the texts out as a table's entries (distance, tag,
// characters, 0; a closing 0) and stores it plain or compressed with the
// tool chain's encoder, in a heap block of exactly the table's size.
//
// Undamaged, every constant of the table must load as its own text, a second
// load as the same string, the cache must count the table's strings and
// bytes, and a full release must bring every counter back (of a damaged
// table too). With bit 1 of the mode, one byte of the expanded data is
// changed before it is compressed (a corrupt but well-formed table); with
// bit 2 a compressed table loses the last 1 to 8 bytes of its stream, its
// end code with them as a rule; with bit 3 the table's own bytes are changed
// (size word, marker, stream or entries; a position past the table may cut
// it there), and with bit 5 as well its first word becomes the plain marker
// (a compressed table read as plain). Such a table is recorded as the
// converter records its tables, and its constants, the offsets of its
// strings and their neighbours, its first offsets and those at its end and
// past it must load as a reference written from the documented layout says:
// the string of an entry of the distance chain, with its tag, whose 0 comes
// before the next entry and inside what the table holds (plain) or expands
// to (compressed: expanded by the plain reference decoder, to exactly the
// size it announces), else the empty string (null); nothing is read past the
// block. Bit 4 reads the table through a flash-area reader (a plain table's
// string is then copied).
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#define RTEFUZZ_WITH_DECODER
#define RTEFUZZ_WITH_CONSOLE
// Less than the most a stream of an input's length may announce, so that
// some tables within that bound run out of memory (error 2 at each load).
#define RTEFUZZ_HEAP_LIMIT (256 << 10)
#include "fuzztext.h"
#include "lzw_encoder.h"
#include "lzw_reference.h"
#include "rtefuzz_support.h"

// The console: the error codes reported, in order.
std::vector<int32_t> gErrors;
void VnError(int32_t aCode) { gErrors.push_back(aCode); }
void VnErrorPD(int32_t aCode, const void*, int32_t) { gErrors.push_back(aCode); }
void VnErrorSD(int32_t aCode, const char*, int32_t) { gErrors.push_back(aCode); }
void VnPrint(const char*, ...) { gErrors.push_back(-1); }

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

// The most bytes an LZW stream of aBytes bytes can expand to, from the
// format: a code is 9 to 12 bits wide, so the stream holds at most aBytes x
// 8 / 9 codes; the n-th code after a reset stands for at most n bytes (each
// entry adds one byte to an earlier string), and no string of the
// dictionary of 3838 entries is longer than 4096.
uint64_t MostExpandedBytes(size_t aBytes) {
  const uint64_t codes = (uint64_t)aBytes * 8 / 9;
  uint64_t most = 0;
  for (uint64_t n = 1; n <= codes; n++) most += std::min<uint64_t>(n, 4096);
  return most;
}

// The record of the table's block, in the writable slots that the readers
// consult after the converters' records.
VN_RESOURCE_EXTENT_SLOTS VnResourceExtent gTableExtent[1];

constexpr uint32_t kHeader = VN_STRING_CACHE_NODE_HEADER_SIZE;

// A reader of memory-mapped flash: the address itself, so every word read
// through it is still a read of the block.
const void* IdentityReader(const void* aAddress) { return aAddress; }

using Text = std::vector<VnChar>;

// The strings of the entries by offset, from the documented layout: the
// entries are found along the distance chain (each a distance to the next
// entry's distance word, 0 ends the chain); the string of one begins two
// characters after it, with the tag (mark aside) between, and counts when
// its 0 comes before the next entry and inside the entries.
std::map<uint32_t, Text> ReferenceStrings(const Text& aEntries) {
  std::map<uint32_t, Text> strings;
  for (size_t at = 0; at < aEntries.size() && aEntries[at] != 0; at += aEntries[at]) {
    const size_t begin = at + 2;
    if (begin >= aEntries.size() || (aEntries[at + 1] & 0x7FFF) != 0x564E) continue;
    const size_t end = std::min<size_t>(at + aEntries[at], aEntries.size());
    for (size_t i = begin; i < end; i++)
      if (aEntries[i] == 0) {
        strings[(uint32_t)begin] = Text(aEntries.begin() + begin, aEntries.begin() + i);
        break;
      }
  }
  return strings;
}

Text CharsOf(const uint8_t* aBytes, size_t aCount) {
  Text chars(aCount / 2);
  for (size_t i = 0; i < chars.size(); i++)
    chars[i] = (VnChar)(aBytes[2 * i] | aBytes[2 * i + 1] << 8);
  return chars;
}

uint32_t Word(const std::vector<uint8_t>& aTable) {
  return (uint32_t)aTable[0] | (uint32_t)aTable[1] << 8 | (uint32_t)aTable[2] << 16 |
         (uint32_t)aTable[3] << 24;
}

// What a damaged table holds or expands to, as the reference reads it;
// nothing when it holds no strings at all. *aOutOfMemory: a table within
// what its stream can expand to whose block the heap cannot give (each load
// then reports error 2).
std::optional<Text> ReferenceEntries(const std::vector<uint8_t>& aTable, bool* aPlain,
                                     bool* aOutOfMemory) {
  *aPlain = false;
  *aOutOfMemory = false;
  if (aTable.size() < 4) return std::nullopt;
  const uint32_t first = Word(aTable);
  if (first == 0xFFFFFFFFu) {
    *aPlain = true;
    return CharsOf(aTable.data() + 4, aTable.size() - 4);
  }
  // A table announcing more than its stream can expand to reads as empty,
  // without a line.
  if (first > MostExpandedBytes(aTable.size() - 4)) return std::nullopt;
  if ((uint64_t)first + kHeader > (uint64_t)kFuzzHeapLimit) {
    *aOutOfMemory = true;
    return std::nullopt;
  }
  std::vector<uint8_t> expanded(first);
  if (LzwReference(aTable.data() + 4, aTable.size() - 4, &expanded, 0, 0) != (int32_t)first)
    return std::nullopt;
  return CharsOf(expanded.data(), expanded.size());
}

// The offsets of a table against the reference, each twice (the second load a hit of the cache where there is a
// node).
void CheckAgainstReference(const uint32_t* aBlock, const std::vector<uint8_t>& aTable,
                           bool aThroughReader, const std::vector<uint16_t>& aConstants) {
  bool plain = false;
  bool outOfMemory = false;
  const std::optional<Text> entries = ReferenceEntries(aTable, &plain, &outOfMemory);
  const std::map<uint32_t, Text> strings =
      entries ? ReferenceStrings(*entries) : std::map<uint32_t, Text>();
  // The constants, every string's offset and its neighbours, the first
  // offsets, those at the end of the entries and past it, and the last.
  std::set<uint32_t> offsets(aConstants.begin(), aConstants.end());
  for (const auto& string : strings)
    for (uint32_t near = string.first - 1; near <= string.first + 1; near++) offsets.insert(near);
  const uint32_t size = entries ? (uint32_t)entries->size() : 0;
  for (uint32_t offset : {0u, 1u, 2u, 3u, size - 1, size, size + 1, size + 2, size + 4, 0xFFFFu})
    offsets.insert(offset & 0xFFFF);
  for (uint32_t offset : offsets) {
    const VnStringConstant constant{aBlock, (uint16_t)offset};
    const auto expected = strings.find(offset);
    for (int pass = 0; pass < 2; pass++) {
      gErrors.clear();
      VnString string = VnLoadString(&constant);
      // Only a table the heap cannot hold says a word: error 2, at each load.
      Check(gErrors == (outOfMemory ? std::vector<int32_t>{2} : std::vector<int32_t>{}));
      Check((string != nullptr) == (expected != strings.end()));
      if (!string) continue;
      Check(Text(string, string + VnGetStringLength(string)) == expected->second);
      Check((string[-1] & ~VN_STRING_TAG_MARK) == VN_STRING_TAG_SHARED);
      const uint8_t* at = reinterpret_cast<const uint8_t*>(string);
      if (plain && !aThroughReader) {
        Check(at == reinterpret_cast<const uint8_t*>(aBlock) + 4 + 2 * offset);
        continue;
      }
      // In the newest node: the table's, or the copy of a plain string.
      const VnStringCacheNode* node = VnOldestStringCacheNode();
      while (node->Newer) node = node->Newer;
      const uint8_t* data = reinterpret_cast<const uint8_t*>(node) + kHeader;
      Check(at == data + (plain ? 4 : 2 * offset));
      if (!plain) Check(VnStringCacheBytes() == (int32_t)(Word(aTable) + kHeader));
    }
  }
}

// Changes the table's bytes as the damage says; a position past the table
// cuts it there.
void Damage(const uint8_t* aDamage, size_t aCount, std::vector<uint8_t>* aTable) {
  for (size_t i = 0; i < aCount; i++) {
    const size_t position = (size_t)aDamage[3 * i] << 8 | aDamage[3 * i + 1];
    const uint8_t value = aDamage[3 * i + 2];
    if (position < aTable->size())
      (*aTable)[position] ^= value;
    else if (value & 1)
      aTable->resize(std::max<size_t>(1, position % (aTable->size() + 1)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 1 || aSize > 8192) return 0;
  const uint8_t mode = aData[0];
  const bool damaged = (mode & 8) != 0;
  const size_t damages = damaged && aSize >= 2 ? std::min<size_t>(aData[1] % 8, (aSize - 2) / 3) : 0;
  const size_t textStart = damaged ? std::min(aSize, 2 + 3 * damages) : 1;
  // The texts.
  std::vector<Text> texts(1);
  size_t start = textStart;
  for (size_t i = textStart; i <= aSize; i++)
    if (i == aSize || aData[i] == 0) {
      AppendFuzzText(aData + start, i - start, &texts.back());
      if (i < aSize) texts.emplace_back();
      start = i + 1;
    }
  // The entries, and each text's offset: two characters after its distance.
  Text entries;
  std::vector<uint16_t> offsets;
  for (const Text& text : texts) {
    if (entries.size() + text.size() + 4 > 0xFFFF) break;
    offsets.push_back((uint16_t)(entries.size() + 2));
    entries.push_back((VnChar)(text.size() + 3));
    entries.push_back(VN_STRING_TAG_SHARED);
    entries.insert(entries.end(), text.begin(), text.end());
    entries.push_back(0);
  }
  entries.push_back(0);
  const bool corrupt = (mode & 2) != 0 && aSize >= 3;
  std::vector<uint8_t> bytes(entries.size() * 2);
  std::memcpy(bytes.data(), entries.data(), bytes.size());
  if (corrupt) bytes[aData[1] % bytes.size()] ^= (uint8_t)(aData[2] | 1);

  // The table: plain (0xFFFFFFFF and the entries) or compressed.
  std::vector<uint8_t> table(4);
  if (mode & 1) {
    std::memset(table.data(), 0xFF, 4);
    table.insert(table.end(), bytes.begin(), bytes.end());
  } else {
    const uint32_t size = (uint32_t)bytes.size();
    for (int i = 0; i < 4; i++) table[i] = (uint8_t)(size >> (8 * i));
    const std::vector<uint8_t> stream = lzw::ToLittleEndianBytes(lzw::Encode(bytes));
    table.insert(table.end(), stream.begin(), stream.end());
  }
  const bool truncated = (mode & 4) != 0 && (mode & 1) == 0 && aSize >= 4;
  if (truncated) table.resize(std::max<size_t>(4, table.size() - (1 + aData[3] % 8)));
  if (damaged) {
    if (mode & 32) std::memset(table.data(), 0xFF, 4);
    Damage(aData + 2, damages, &table);
  }
  uint32_t* block = static_cast<uint32_t*>(std::malloc(table.size()));
  std::memcpy(block, table.data(), table.size());
  gTableExtent[0] = VnResourceExtent{block, (uint32_t)table.size()};
  const bool throughReader = (mode & 16) != 0;
  if (throughReader)
    VnRegisterFlashAreaReader(IdentityReader, block,
                              reinterpret_cast<const uint8_t*>(block) + table.size() - 1, 16);
  const int64_t blocks = gLiveBlocks;
  gErrors.clear();

  const bool plain = (mode & 1) != 0;
  if (corrupt || truncated || damaged) {
    CheckAgainstReference(block, table, throughReader, offsets);
  } else {
    for (size_t k = 0; k < offsets.size(); k++) {
      const VnStringConstant constant{block, offsets[k]};
      VnString string = VnLoadString(&constant);
      Check(string != nullptr);
      if (!plain) {
        // Inside the table's node, behind the node's header.
        const uint8_t* node = reinterpret_cast<const uint8_t*>(VnOldestStringCacheNode());
        Check(VnStringCacheBytes() == (int32_t)(bytes.size() + kHeader));
        Check(reinterpret_cast<const uint8_t*>(string) == node + kHeader + 2 * offsets[k]);
      } else if (!throughReader) {
        Check(reinterpret_cast<const uint8_t*>(string) ==
              reinterpret_cast<const uint8_t*>(block) + 4 + 2 * offsets[k]);
      }
      const Text& text = texts[k];
      Check(VnGetStringLength(string) == (int32_t)text.size());
      for (size_t i = 0; i < text.size(); i++) Check(string[i] == text[i]);
      Check(string[-1] == VN_STRING_TAG_SHARED);
      Check(VnLoadString(&constant) == string);  // a hit
    }
    if (!plain) {
      Check(VnNoOfStrings == (int32_t)offsets.size());
      Check(VnStringsMemory == (int32_t)(bytes.size() + kHeader));
    }
    Check(gErrors.empty());
  }
  // One full release empties the cache, whatever the table held (a damaged
  // tag may carry the collector's mark; a damaged chain may have entries of
  // distance 1, whose next word is a distance and no tag), and takes off as
  // many strings as the table's node added.
  VnDisposeStrings(1);
  VnReleaseDecompressBuffers();  // the decoder's own buffer, kept between tables
  VnRegisterFlashAreaReader(nullptr, nullptr, nullptr, 0);
  Check(VnOldestStringCacheNode() == nullptr && VnStringCacheBytes() == 0);
  Check(VnNoOfStrings == 0 && VnStringsMemory == 0 && VnResourcesMemory == 0);
  Check(gLiveBlocks == blocks);
  gTableExtent[0] = VnResourceExtent{nullptr, 0};
  std::free(block);
  return 0;
}
