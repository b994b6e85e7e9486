// String constants and the string-constant cache: one block per table, the
// order of use, trimming by the collector with reached strings kept, the
// full release, plain tables and their offsets, the flash-area reader, and
// tables that run out of memory or do not expand to their size.
#include <cstring>
#include <string>
#include <vector>

#include "support/lzw_stream_writer.h"
#include "support/vnobject_testclasses.h"
#include "vnstring_internal.h"

namespace {

using vnobj::NewNode;
using vnobj::X;

// A compressed table of the strings with their constants.
struct Table {
  explicit Table(const std::vector<std::u16string>& aStrings)
      : data(lzwtest::ExpandedEntries(aStrings)), words(lzwtest::CompressedTable(data)) {
    for (uint16_t offset : data.Offsets) constants.push_back(VnStringConstant{words.data(), offset});
  }
  uint32_t ExpandedBytes() const { return static_cast<uint32_t>(data.Chars.size() * 2); }
  int32_t NodeBytes() const {
    return static_cast<int32_t>(ExpandedBytes() + VN_STRING_CACHE_NODE_HEADER_SIZE);
  }
  const VnStringConstant* operator[](size_t aIndex) const { return &constants[aIndex]; }

  lzwtest::TableData data;
  std::vector<uint32_t> words;
  std::vector<VnStringConstant> constants;
};

std::u16string Text(VnString aString) { return aString ? std::u16string(aString) : u""; }

VnChar* EntriesOf(VnStringCacheNode* aNode) {
  return reinterpret_cast<VnChar*>(reinterpret_cast<uint8_t*>(aNode) +
                                   VN_STRING_CACHE_NODE_HEADER_SIZE);
}

// The keys of the cache's nodes, oldest first.
std::vector<const void*> Keys() {
  std::vector<const void*> keys;
  for (VnStringCacheNode* node = VnOldestStringCacheNode(); node; node = node->Newer)
    keys.push_back(node->Key);
  return keys;
}

class StringCache : public vnobj::ObjectTest {
 protected:
  void SetUp() override {
    vnobj::ObjectTest::SetUp();
    count_ = VnNoOfStrings;
    resources_ = VnResourcesMemory;
  }
  void TearDown() override {
    VnRegisterFlashAreaReader(nullptr, nullptr, nullptr, 0);
    vnobj::ObjectTest::TearDown();  // a full release
    EXPECT_EQ(VnOldestStringCacheNode(), nullptr);
    EXPECT_EQ(VnStringCacheBytes(), 0);
    EXPECT_EQ(VnNoOfStrings, count_);
    EXPECT_EQ(VnResourcesMemory, resources_);  // the decoder buffer is gone too
    VnMaxStringCacheSize = 32768;
  }
  int32_t count_ = 0;
  int32_t resources_ = 0;
};

TEST_F(StringCache, Figures) {
  EXPECT_EQ(VnMaxStringCacheSize, 32768);
  if (sizeof(void*) == 4) {
    EXPECT_EQ(VN_STRING_CACHE_NODE_HEADER_SIZE, 16u);
    EXPECT_EQ(sizeof(VnStringConstant), 8u);
    EXPECT_EQ(offsetof(VnStringConstant, Offset), 4u);
  }
}

TEST_F(StringCache, ConstantsOfOneTableShareOneBlock) {
  Table table({u"alpha", u"beta", u"gamma"});
  const int32_t strings = VnStringsMemory;

  VnString alpha = VnLoadString(table[0]);
  VnString beta = VnLoadString(table[1]);
  EXPECT_EQ(Text(alpha), u"alpha");
  EXPECT_EQ(Text(beta), u"beta");
  EXPECT_EQ(alpha[-1], VN_STRING_TAG_SHARED);
  EXPECT_EQ(beta - alpha, table.data.Offsets[1] - table.data.Offsets[0]);

  ASSERT_EQ(Keys(), std::vector<const void*>{table.words.data()});
  VnStringCacheNode* node = VnOldestStringCacheNode();
  EXPECT_EQ(alpha, EntriesOf(node) + table.data.Offsets[0]);
  EXPECT_EQ(node->Size, static_cast<uint32_t>(table.NodeBytes()));
  EXPECT_EQ(VnStringsMemory, strings + table.NodeBytes());
  EXPECT_EQ(VnNoOfStrings, count_ + 3);
  EXPECT_EQ(VnStringCacheBytes(), table.NodeBytes());
  EXPECT_EQ(VnLoadString(table[0]), alpha);
  EXPECT_EQ(VnStringsMemory, strings + table.NodeBytes());

  // Strings from the cache are managed strings.
  EXPECT_EQ(CheckString(alpha), alpha);
  EXPECT_EQ(vntest::Utf8(VnConcatString(alpha, beta)), "alphabeta");
}

TEST_F(StringCache, UseMovesABlockToTheNewestEnd) {
  Table a({u"a0", u"a1"}), b({u"b0"}), c({u"c0"});
  VnLoadString(a[0]);
  VnLoadString(b[0]);
  VnLoadString(c[0]);
  EXPECT_EQ(Keys(), (std::vector<const void*>{a.words.data(), b.words.data(), c.words.data()}));
  const int32_t bytes = VnStringCacheBytes();
  VnLoadString(a[1]);
  EXPECT_EQ(Keys(), (std::vector<const void*>{b.words.data(), c.words.data(), a.words.data()}));
  EXPECT_EQ(VnStringCacheBytes(), bytes);

  // Above the limit the oldest goes first, and only as many as needed.
  VnMaxStringCacheSize = bytes - 1;
  TestNode* root = NewNode(1);
  Lock(X(root));
  VnReclaimMemory();
  EXPECT_EQ(Keys(), (std::vector<const void*>{c.words.data(), a.words.data()}));
  EXPECT_EQ(VnStringCacheBytes(), c.NodeBytes() + a.NodeBytes());
}

TEST_F(StringCache, TrimmingKeepsBlocksWithReachedStrings) {
  Table a({u"kept", u"a1"}), b({u"b0", u"b1", u"b2"}), c({u"c0"});
  TestNode* root = NewNode(1);
  Lock(X(root));
  root->Str1 = VnLoadString(a[0]);
  VnLoadString(b[0]);
  VnLoadString(c[0]);
  const int32_t strings = VnStringsMemory;
  const int32_t count = VnNoOfStrings;

  // Room for two blocks: a is reached and stays, b goes, then the cache is
  // within its limit and c stays.
  VnMaxStringCacheSize = a.NodeBytes() + c.NodeBytes();
  EXPECT_EQ(VnReclaimMemory(), 1);
  EXPECT_EQ(Keys(), (std::vector<const void*>{a.words.data(), c.words.data()}));
  EXPECT_EQ(VnStringsMemory, strings - b.NodeBytes());
  EXPECT_EQ(VnNoOfStrings, count - 3);
  // The marks are taken off again.
  EXPECT_EQ(root->Str1[-1], VN_STRING_TAG_SHARED);
  EXPECT_EQ(Text(root->Str1), u"kept");

  // Nothing above the limit: nothing goes.
  EXPECT_EQ(VnReclaimMemory(), 0);
  EXPECT_EQ(Keys().size(), 2u);

  // With no room at all, only the reached block stays.
  VnMaxStringCacheSize = 0;
  EXPECT_EQ(VnReclaimMemory(), 1);
  EXPECT_EQ(Keys(), std::vector<const void*>{a.words.data()});
}

TEST_F(StringCache, FullReleaseFreesEveryUnreachedBlock) {
  Table a({u"a0"}), b({u"b0"});
  VnString a0 = VnLoadString(a[0]);
  VnLoadString(b[0]);
  // The string phase with the full-release flag, one string marked as the
  // collector would have marked it: its block stays, whatever the size.
  a0[-1] = static_cast<VnChar>(a0[-1] | VN_STRING_TAG_MARK);
  EXPECT_EQ(VnDisposeStrings(1), 1);
  EXPECT_EQ(Keys(), std::vector<const void*>{a.words.data()});
  EXPECT_EQ(a0[-1], VN_STRING_TAG_SHARED);

  // A collection without any locked object empties the cache and releases
  // the decoder buffer.
  EXPECT_GT(VnResourcesMemory, resources_);
  EXPECT_EQ(VnReclaimMemory(), 1);
  EXPECT_EQ(VnOldestStringCacheNode(), nullptr);
  EXPECT_EQ(VnResourcesMemory, resources_);
  EXPECT_EQ(VnDisposeStrings(1), 0);  // nothing left
}

TEST_F(StringCache, ADroppedTableReadAgainYieldsTheSameStrings) {
  Table table({u"first", u"second", u"third \u00E9\u2026"});
  std::vector<std::u16string> before;
  for (size_t i = 0; i < 3; i++) before.push_back(Text(VnLoadString(table[i])));
  VnReclaimMemory();
  ASSERT_EQ(VnOldestStringCacheNode(), nullptr);
  for (size_t i = 0; i < 3; i++) EXPECT_EQ(Text(VnLoadString(table[i])), before[i]);
  EXPECT_EQ(before[2], u"third \u00E9\u2026");
  EXPECT_EQ(VnNoOfStrings, count_ + 3);
}

TEST_F(StringCache, CanMarkStringFindsTheBlock) {
  Table table({u"one", u"two"});
  VnString one = VnLoadString(table[0]);
  VnString two = VnLoadString(table[1]);
  VnStringCacheNode* node = VnOldestStringCacheNode();
  EXPECT_EQ(VnCanMarkString(two + 1), one);
  EXPECT_EQ(VnCanMarkString(EntriesOf(node)), one);  // the first distance word
  EXPECT_EQ(VnCanMarkString(reinterpret_cast<uint8_t*>(node) + node->Size - 1), one);
  EXPECT_EQ(VnCanMarkString(reinterpret_cast<uint8_t*>(node) + node->Size), nullptr);
  EXPECT_EQ(VnCanMarkString(&node->Key), nullptr);  // the header
  VnString runtime = vntest::Str("run time");
  EXPECT_EQ(VnCanMarkString(runtime + 3), runtime);
  EXPECT_EQ(VnCanMarkString(&count_), nullptr);
}

TEST_F(StringCache, NoMemoryForABlockIsError2AndNull) {
  // A table that announces more than the heap can give.
  std::vector<uint32_t> table{64u << 20};
  std::vector<uint32_t> stream = lzwtest::LiteralStream({1, 2});
  table.insert(table.end(), stream.begin(), stream.end());
  VnStringConstant constant{table.data(), 2};
  const int32_t strings = VnStringsMemory;
  EXPECT_EQ(VnLoadString(&constant), nullptr);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 2\r\n"), std::string::npos);
  EXPECT_EQ(VnStringsMemory, strings);
  EXPECT_EQ(VnOldestStringCacheNode(), nullptr);
}

TEST_F(StringCache, ATableThatDoesNotExpandToItsSizeReadsAsEmpty) {
  Table good({u"text"});
  struct Case {
    const char* what;
    std::vector<uint32_t> table;
  };
  std::vector<uint32_t> shortStream = good.words;
  shortStream[0] += 2;  // announces more than the stream holds
  std::vector<uint32_t> longStream = good.words;
  longStream[0] -= 2;   // announces less
  std::vector<uint32_t> broken{good.words[0]};
  std::vector<uint32_t> codes = lzwtest::CodeWriter().Codes({9, 300, 257}).Words();
  broken.insert(broken.end(), codes.begin(), codes.end());
  const Case cases[] = {
      {"short", shortStream}, {"long", longStream}, {"broken", broken}};
  const int32_t strings = VnStringsMemory;
  for (const Case& c : cases) {
    VnStringConstant constant{c.table.data(), 2};
    EXPECT_EQ(VnLoadString(&constant), nullptr) << c.what;
    EXPECT_EQ(VnOldestStringCacheNode(), nullptr) << c.what;
    EXPECT_EQ(VnStringsMemory, strings) << c.what;
  }
  EXPECT_EQ(vntest::TakeConsole(), "");  // nothing reported
  EXPECT_EQ(Text(VnLoadString(good[0])), u"text");
}

// A compressed table records only its expanded size. One whose stream
// lacks its end code (here it ends on a word boundary after 32 of the 38
// bytes it announces) was read on past the table's array; now it is read no
// further than the array the converter recorded, and reads as empty.
TEST_F(StringCache, ATableWithoutItsEndCodeIsReadNoFurtherThanItsArray) {
  const lzwtest::TableData data = lzwtest::ExpandedEntries({u"fifteen letters"});
  const std::vector<uint8_t> bytes = lzwtest::LittleEndianBytes(data.Chars);
  ASSERT_EQ(bytes.size(), 38u);
  lzwtest::CodeWriter writer;
  for (size_t i = 0; i < 32; i++) writer.Code(bytes[i]);
  std::vector<uint32_t> words{38u};
  const std::vector<uint32_t> stream = writer.Words();
  ASSERT_EQ(stream.size(), 9u);  // 32 codes of 9 bits: no bits left over
  words.insert(words.end(), stream.begin(), stream.end());
  const std::vector<uint32_t> table(words.begin(), words.end());  // a block of its exact size
  const vntest::RecordedResource recorded(table.data(), table.size() * 4);
  const VnStringConstant constant{table.data(), 2};
  EXPECT_EQ(VnLoadString(&constant), nullptr);
  EXPECT_EQ(VnOldestStringCacheNode(), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");

  // The same table with its end code, recorded alike, loads.
  Table whole({u"fifteen letters"});
  const std::vector<uint32_t> exact(whole.words.begin(), whole.words.end());
  const vntest::RecordedResource recordedWhole(exact.data(), exact.size() * 4);
  const VnStringConstant loads{exact.data(), 2};
  EXPECT_EQ(Text(VnLoadString(&loads)), u"fifteen letters");
}

TEST_F(StringCache, PlainTableOffsetsCountFromTheFirstEntry) {
  // The same constants' offsets serve a plain and a compressed table of the
  // same entries; a plain table hands out its own strings.
  Table compressed({u"plain", u"", u"third"});
  std::vector<uint16_t> plain = lzwtest::PlainTable(compressed.data);
  const int32_t strings = VnStringsMemory;
  for (size_t i = 0; i < 3; i++) {
    VnStringConstant constant{reinterpret_cast<const VnStringTable*>(plain.data()),
                              compressed.data.Offsets[i]};
    VnString string = VnLoadString(&constant);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(string),
              reinterpret_cast<const uint8_t*>(plain.data()) + 4 + 2 * compressed.data.Offsets[i]);
    EXPECT_EQ(Text(string), Text(VnLoadString(compressed[i])));
  }
  EXPECT_EQ(VnStringsMemory, strings + compressed.NodeBytes());  // the compressed one only
  EXPECT_EQ(Keys().size(), 1u);

  // The plain table lies in writable memory: marking and unmarking its
  // strings is harmless.
  TestNode* root = NewNode(1);
  Lock(X(root));
  VnStringConstant first{reinterpret_cast<const VnStringTable*>(plain.data()),
                         compressed.data.Offsets[0]};
  root->Str1 = VnLoadString(&first);
  VnReclaimMemory();
  EXPECT_EQ(Text(root->Str1), u"plain");
}

// A constant names one of its table's strings or reads as empty: an entry
// of the distance chain two characters before the offset, its tag between
// (the collector's mark aside), the string's 0 before the next entry and
// inside the data. Each case is read compressed, and plain with the table's
// size recorded (a plain table without a record is read as its fields say,
// PlainTableOffsetsCountFromTheFirstEntry). Before, every offset was handed
// out: past the data, onto a tag or into the middle of a string alike.
TEST_F(StringCache, AnOffsetNamesOneOfTheTablesStrings) {
  constexpr uint16_t T = VN_STRING_TAG_SHARED;
  const uint16_t a = u'a', b = u'b', c = u'c';
  struct Case {
    const char* what;
    std::vector<uint16_t> chars;
    std::vector<std::pair<uint16_t, std::u16string>> strings;  // every other offset: empty
  };
  const Case cases[] = {
      {"three entries", {5, T, a, b, 0, 3, T, 0, 4, T, c, 0, 0}, {{2, u"ab"}, {7, u""}, {10, u"c"}}},
      {"a tag damaged", {5, 0x1234, a, b, 0, 4, T, c, 0, 0}, {{7, u"c"}}},
      {"a marked tag", {5, T | VN_STRING_TAG_MARK, a, b, 0, 0}, {{2, u"ab"}}},
      {"no 0 before the next entry", {4, T, a, b, 3, T, 0, 0}, {{6, u""}}},
      {"a distance too short", {2, T, a, 0, 0}, {}},
      {"a distance past the data", {50, T, a, 0}, {{2, u"a"}}},
      {"the chain ended first", {0, T, a, 0, 3, T, 0, 0}, {}},
      {"the last string without its 0", {5, T, a, b, c}, {}},
      {"one character", {3}, {}},
  };
  for (const Case& test : cases) {
    lzwtest::TableData data{test.chars, {}};
    const std::vector<uint32_t> compressed = lzwtest::CompressedTable(data);
    const std::vector<uint16_t> plain = lzwtest::PlainTable(data);
    const vntest::RecordedResource recorded(plain.data(), plain.size() * 2);
    for (const void* table : {static_cast<const void*>(compressed.data()),
                              static_cast<const void*>(plain.data())}) {
      for (uint32_t offset = 0; offset < test.chars.size() + 4; offset++) {
        const VnStringConstant constant{static_cast<const VnStringTable*>(table), (uint16_t)offset};
        VnString string = VnLoadString(&constant);
        const std::u16string* expected = nullptr;
        for (const auto& named : test.strings)
          if (named.first == offset) expected = &named.second;
        SCOPED_TRACE(std::string(test.what) + (table == plain.data() ? ", plain" : "") +
                     ", offset " + std::to_string(offset));
        ASSERT_EQ(string != nullptr, expected != nullptr);
        if (expected) EXPECT_EQ(Text(string), *expected);
      }
    }
    VnDisposeStrings(1);
    VnDisposeStrings(1);  // a marked tag keeps its block once
  }
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// A damaged table's block is counted alike when it is made and when it is
// dropped, and one full release drops it. An entry of distance 1 has no tag
// of its own (the next word is the next entry's distance): before, clearing
// the marks cleared bit 15 of that distance, so the chain, and the count of
// the block's strings, changed between its making and its dropping, and a
// word with bit 15 read as a marked tag kept the block through a full
// release, as did a damaged tag that carried the mark.
TEST_F(StringCache, ADamagedTableIsCountedAlikeWhenMadeAndDroppedAndGoesAtOnce) {
  constexpr uint16_t T = VN_STRING_TAG_SHARED, M = VN_STRING_TAG_MARK;
  const uint16_t a = u'a', b = u'b';
  struct Case {
    const char* what;
    std::vector<uint16_t> chars;
    int32_t strings;  // counted in the block
  };
  const Case cases[] = {
      {"distance 1 before a distance with bit 15", {1, M | 4, T, a, b, 3, T, 0, 0}, 1},
      {"distance 1 before a distance of bit 15 alone", {1, M, T, a, 0, 0}, 1},
      {"two entries of distance 1", {1, 1, M | 3, T, 0, 3, T, 0, 0}, 1},
      {"a tag with the mark", {5, T | M, a, b, 0, 3, T, 0, 0}, 2},
      {"undamaged", {5, T, a, b, 0, 3, T, 0, 0}, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const std::vector<uint32_t> compressed = lzwtest::CompressedTable({test.chars, {}});
    const int32_t bytes = VnStringsMemory;
    for (uint16_t offset = 0; offset < test.chars.size(); offset++) {
      const VnStringConstant constant{reinterpret_cast<const VnStringTable*>(compressed.data()),
                                      offset};
      VnLoadString(&constant);
    }
    ASSERT_NE(VnOldestStringCacheNode(), nullptr);
    EXPECT_EQ(VnNoOfStrings, count_ + test.strings);
    EXPECT_EQ(VnDisposeStrings(1), 1);
    EXPECT_EQ(VnOldestStringCacheNode(), nullptr);
    EXPECT_EQ(VnNoOfStrings, count_);
    EXPECT_EQ(VnStringsMemory, bytes);
    VnDisposeStrings(1);
    EXPECT_EQ(VnNoOfStrings, count_);
  }
}

// --- through the flash-area reader -----------------------------------------------

constexpr uint32_t kBlock = 16;
std::vector<uintptr_t> gAsked;
alignas(kBlock) uint8_t gWindow[kBlock];

const void* WindowReader(const void* aAddress) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(aAddress);
  gAsked.push_back(address);
  const uintptr_t blockEnd = (address | (kBlock - 1)) + 1;
  std::memset(gWindow, 0xA5, sizeof gWindow);
  std::memcpy(gWindow, aAddress, blockEnd - address);
  return gWindow;
}

TEST_F(StringCache, PlainTableThroughTheReaderCopiesOneString) {
  lzwtest::TableData data = lzwtest::ExpandedEntries({u"first string", u"second"});
  alignas(kBlock) uint16_t area[64] = {};
  std::vector<uint16_t> plain = lzwtest::PlainTable(data);
  ASSERT_LE(plain.size(), 64u);
  std::copy(plain.begin(), plain.end(), area);
  VnRegisterFlashAreaReader(WindowReader, area, area + 63, kBlock);
  gAsked.clear();

  const int32_t strings = VnStringsMemory;
  VnStringConstant constant{reinterpret_cast<const VnStringTable*>(area), data.Offsets[0]};
  VnString string = VnLoadString(&constant);
  EXPECT_EQ(Text(string), u"first string");
  EXPECT_FALSE(gAsked.empty());
  VnStringCacheNode* node = VnOldestStringCacheNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Key, area + 2 + data.Offsets[0]);
  EXPECT_EQ(node->Size, VN_STRING_CACHE_NODE_HEADER_SIZE + 2 * (12 + 4));
  EXPECT_EQ(string, EntriesOf(node) + 2);
  EXPECT_EQ(EntriesOf(node)[0], 15);
  EXPECT_EQ(EntriesOf(node)[1], VN_STRING_TAG_SHARED);
  EXPECT_EQ(EntriesOf(node)[14], 0);
  EXPECT_EQ(EntriesOf(node)[15], 0);
  EXPECT_EQ(VnStringsMemory, strings + static_cast<int32_t>(node->Size));
  EXPECT_EQ(VnNoOfStrings, count_ + 1);

  EXPECT_EQ(VnLoadString(&constant), string);  // found by the string's address
  VnStringConstant second{reinterpret_cast<const VnStringTable*>(area), data.Offsets[1]};
  EXPECT_EQ(Text(VnLoadString(&second)), u"second");
  EXPECT_EQ(Keys().size(), 2u);
}

TEST_F(StringCache, CompressedTableThroughTheReader) {
  Table table({u"read", u"through the reader"});
  alignas(kBlock) uint32_t area[64] = {};
  ASSERT_LE(table.words.size(), 63u);
  std::copy(table.words.begin(), table.words.end(), area + 1);
  VnRegisterFlashAreaReader(WindowReader, area, area + 63, kBlock);
  gAsked.clear();
  VnStringConstant constant{area + 1, table.data.Offsets[1]};
  EXPECT_EQ(Text(VnLoadString(&constant)), u"through the reader");
  // The size word, then the stream's first word and every block after it.
  ASSERT_GE(gAsked.size(), 3u);
  EXPECT_EQ(gAsked[0], reinterpret_cast<uintptr_t>(area + 1));
  EXPECT_EQ(gAsked[1], reinterpret_cast<uintptr_t>(area + 2));
  EXPECT_EQ(gAsked[2], reinterpret_cast<uintptr_t>(area + 4));
}

}  // namespace

namespace {

// A reader of memory-mapped flash that counts its calls: the address
// itself, so every read through it is still a read of the table.
int64_t gReads = 0;
const void* CountingReader(const void* aAddress) {
  gReads++;
  return aAddress;
}

// The reads a load of aConstant asks of the reader.
int64_t ReadsOf(const VnStringConstant* aConstant) {
  gReads = 0;
  VnLoadString(aConstant);
  return gReads;
}

TEST_F(StringCache, AnOffsetIsCheckedWithoutAWalkOfItsTable) {
  // A plain table of 10,000 strings, recorded, read through the reader, so
  // that the reads of a load can be counted. Before, a load walked the
  // distance chain from the first entry to its offset: the last string
  // cost 10,000 reads more than the first. Now the table is walked once,
  // at its first load, and every load reads the few characters around its
  // string (and the string, copied).
  std::vector<std::u16string> texts;
  for (int i = 0; i < 10000; i++) texts.push_back({(char16_t)(u'A' + i % 26), (char16_t)(u'a' + i / 26 % 26)});
  const lzwtest::TableData data = lzwtest::ExpandedEntries(texts);
  std::vector<uint16_t> plain = lzwtest::PlainTable(data);
  const vntest::RecordedResource recorded(plain.data(), plain.size() * 2);
  const VnStringTable* table = reinterpret_cast<const VnStringTable*>(plain.data());
  VnRegisterFlashAreaReader(CountingReader, plain.data(), plain.data() + plain.size() - 1, 16);
  const VnStringConstant first{table, data.Offsets.front()};
  const VnStringConstant last{table, data.Offsets.back()};
  EXPECT_GT(ReadsOf(&first), 50000);  // the one walk
  const VnStringConstant second{table, data.Offsets[1]};
  // A few reads each (one more at a block boundary the copy crosses).
  EXPECT_LT(ReadsOf(&second), 16);
  EXPECT_LT(ReadsOf(&last), 16);
  EXPECT_EQ(Text(VnLoadString(&last)), texts.back());
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// The characters around an offset tell whether it names a string unless a
// table's texts hold what looks like a distance and a tag: such a table is
// checked by a map of its strings, made in the same walk, so an offset
// inside "x\u0005\u564Eyz" still reads as empty, compressed or plain.
TEST_F(StringCache, AStringHoldingATagNamesNoStringInside) {
  Table table({u"one", u"x\u0005\u564Eyz", u"three"});
  const uint16_t inside = static_cast<uint16_t>(table.data.Offsets[1] + 3);
  ASSERT_EQ(table.data.Chars[inside], u'y');
  std::vector<uint16_t> plain = lzwtest::PlainTable(table.data);
  const vntest::RecordedResource recordedPlain(plain.data(), plain.size() * 2);
  const vntest::RecordedResource recorded(table.words.data(), table.words.size() * 4);
  for (const void* words : {static_cast<const void*>(table.words.data()),
                            static_cast<const void*>(plain.data())}) {
    for (int pass = 0; pass < 2; pass++) {
      const VnStringConstant constant{static_cast<const VnStringTable*>(words), inside};
      EXPECT_EQ(VnLoadString(&constant), nullptr);
      for (size_t i = 0; i < 3; i++) {
        const VnStringConstant named{static_cast<const VnStringTable*>(words), table.data.Offsets[i]};
        EXPECT_NE(VnLoadString(&named), nullptr);
      }
    }
  }
  EXPECT_EQ(Text(VnLoadString(table[1])), u"x\u0005\u564Eyz");
}

// A table that announces more than its recorded stream can expand to (a
// stream of B bytes holds at most B x 8 / 9 codes, the n-th after a reset
// standing for n bytes at most), or whose stream does not expand to what it
// announces, reads as empty without a line, and its next loads do not
// read it again until a full release. Before, 0x00400000 took a 4 MB block
// and expanded the stream into it at every load, and a short stream was
// expanded again at every load.
TEST_F(StringCache, ATableThatCannotExpandIsNotReadAgainAtEveryLoad) {
  Table good({u"text", u"more"});
  std::vector<uint32_t> huge = good.words, most = good.words, shortStream = good.words;
  huge[0] = 0x00400000;
  const uint32_t streamBytes = static_cast<uint32_t>(good.words.size() * 4 - 4);
  const uint64_t codes = streamBytes * 8u / 9u;
  most[0] = static_cast<uint32_t>(codes * (codes + 1) / 2 + 1);  // one more than it can expand to
  shortStream[0] += 2;
  alignas(16) uint32_t area[64] = {};
  ASSERT_LE(good.words.size(), 64u);
  VnRegisterFlashAreaReader(CountingReader, area, area + 63, 16);
  for (const std::vector<uint32_t>* words : {&huge, &most, &shortStream}) {
    std::copy(words->begin(), words->end(), area);
    const vntest::RecordedResource recorded(area, words->size() * 4);
    const VnStringConstant constant{area, good.data.Offsets[0]};
    EXPECT_GT(ReadsOf(&constant), 0);
    for (int load = 0; load < 3; load++) EXPECT_EQ(ReadsOf(&constant), 0) << (*words)[0];
    EXPECT_EQ(VnLoadString(&constant), nullptr);
    EXPECT_EQ(VnOldestStringCacheNode(), nullptr);
    VnDisposeStrings(1);
    EXPECT_GT(ReadsOf(&constant), 0) << "read again after a full release";
    VnDisposeStrings(1);
  }
  EXPECT_EQ(vntest::TakeConsole(), "");
  // The table as made, recorded alike, loads.
  std::copy(good.words.begin(), good.words.end(), area);
  const vntest::RecordedResource recorded(area, good.words.size() * 4);
  const VnStringConstant more{area, good.data.Offsets[1]};
  EXPECT_EQ(Text(VnLoadString(&more)), u"more");
}

}  // namespace
