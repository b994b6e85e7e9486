// The firmware's own string tables damaged: the home screen's table (ten
// constants, offsets 2 to 155) and the brick game's, in copies recorded as
// the converter records its tables, and in place, as a damaged flash would
// hold them, under the running application. A table is read no further than
// its array, plain or compressed, and a constant names one of its table's
// strings or reads as empty: the device runs on, nothing halts.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Application.h"
#include "ApplicationStrings.h"
#include "BrickGameStrings.h"
#include "support/core/screen_test.h"
#include "support/lzw_stream_writer.h"
#include "support/vnclasslib_fixture.h"
#include "vnstring_internal.h"

namespace {

const VnStringConstant* const kHomeConstants[] = {
    &ApplicationCaption,         &ApplicationInfo,           &ApplicationWebAddress,
    &ApplicationClimateCaption,  &ApplicationWasherCaption,  &ApplicationCutterCaption,
    &ApplicationWaveformCaption, &ApplicationAcceleratorCaption, &ApplicationBrickGameCaption,
    &ApplicationGoodbye};
const VnStringConstant* const kBrickConstants[] = {&BrickGameScoreCaption, &BrickGameLevelCaption,
                                                    &BrickGameLostCaption};

std::u16string Text(VnString aString) { return aString ? std::u16string(aString) : u""; }

// A copy of a table's array, words as the converter wrote them.
std::vector<uint32_t> CopyOf(const VnStringTable* aTable) {
  const uint32_t bytes = VnResourceBytesAt(aTable);
  EXPECT_NE(bytes, VN_RESOURCE_BYTES_UNKNOWN);
  EXPECT_EQ(bytes % 4, 0u);
  return std::vector<uint32_t>(aTable, aTable + bytes / 4);
}

// The texts of the home screen's constants, read from the real table.
std::vector<std::u16string> HomeTexts() {
  std::vector<std::u16string> texts;
  for (const VnStringConstant* constant : kHomeConstants) texts.push_back(Text(VnLoadString(constant)));
  return texts;
}

class DamagedStringTable : public vntest::ClassLibraryTest {
 protected:
  void TearDown() override {
    VnDisposeStrings(1);
    vntest::ClassLibraryTest::TearDown();
  }
  // The string of aConstant's offset in aTable.
  static VnString Load(const void* aTable, const VnStringConstant* aConstant) {
    const VnStringConstant moved{static_cast<const VnStringTable*>(aTable), aConstant->Offset};
    return VnLoadString(&moved);
  }
};

TEST_F(DamagedStringTable, TheRealTablesReadAsWritten) {
  EXPECT_EQ(HomeTexts(), (std::vector<std::u16string>{
                             u"Vantrel GUI Demos", u"INFO", u"www.example.com", u"Climate Cabinet",
                             u"Washing Machine", u"Paper Cutter", u"Waveform Generator",
                             u"Graphics Accelerator", u"Brick Game", u"Goodbye..."}));
  EXPECT_EQ(Text(VnLoadString(&BrickGameLostCaption)), u"Lost:");
  EXPECT_EQ(ApplicationCaption.Table[0], 334u);  // the expanded size
}

// The home screen's compressed table with its size word 0x0000014E made
// the plain marker: before, its constants were handed out from the
// compressed bytes as strings without their tag (the device halted with
// "Unmanaged string found"), and with no 16-bit zero left in the table the
// string ran on past the array. Now the table, recorded, is read as plain
// no further than its array, and a string that is not one of its entries
// reads as empty.
TEST_F(DamagedStringTable, ASizeWordReadAsThePlainMarkerReadsAsEmpty) {
  std::vector<uint32_t> marked = CopyOf(ApplicationCaption.Table);
  marked[0] = VN_STRING_TABLE_PLAIN;
  std::vector<uint32_t> noZero = marked;
  uint16_t* chars = reinterpret_cast<uint16_t*>(noZero.data());
  for (size_t i = 0; i < noZero.size() * 2; i++)
    if (chars[i] == 0) chars[i] = 0x0101;
  for (const std::vector<uint32_t>* table : {&marked, &noZero}) {
    const vntest::RecordedResource recorded(table->data(), table->size() * 4);
    for (const VnStringConstant* constant : kHomeConstants)
      EXPECT_EQ(Load(table->data(), constant), nullptr) << "offset " << constant->Offset;
  }
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// The same entries stored plain, as the documented plain form: every
// constant reads its text in place. Cut short inside the last string, the
// table loses that string only: a plain string handed out in place cannot
// be cut (that would take a 0 written into the constant table), so it reads
// as empty.
TEST_F(DamagedStringTable, APlainTableIsReadNoFurtherThanItsArray) {
  const std::vector<std::u16string> texts = HomeTexts();
  const VnStringCacheNode* node = VnOldestStringCacheNode();
  ASSERT_NE(node, nullptr);
  const uint16_t* entries =
      reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(node) +
                                        VN_STRING_CACHE_NODE_HEADER_SIZE);
  std::vector<uint16_t> plain{0xFFFF, 0xFFFF};
  plain.insert(plain.end(), entries, entries + 334 / 2);
  for (size_t cut : {plain.size(), plain.size() - 4}) {
    SCOPED_TRACE(cut);
    const vntest::RecordedResource recorded(plain.data(), cut * 2);
    for (size_t i = 0; i < texts.size(); i++) {
      VnString string = Load(plain.data(), kHomeConstants[i]);
      if (cut < plain.size() && i + 1 == texts.size()) {
        EXPECT_EQ(string, nullptr);  // "Goodbye..." runs past the cut
        continue;
      }
      EXPECT_EQ(reinterpret_cast<const uint16_t*>(string),
                plain.data() + 2 + kHomeConstants[i]->Offset);
      EXPECT_EQ(Text(string), texts[i]);
    }
  }
}

// The home screen's compressed table with its size word 0x0000014E made
// larger than its stream can expand to (a stream of B bytes holds at most
// B x 8 / 9 codes of 9 bits or more, the n-th standing for n bytes at
// most): by one byte, or far larger. Before, 0x7FFFFF00 printed error 2 and its
// details line at every load, each after an emergency release that emptied
// the cache (the brick game's block went), and 0x00400000 took and gave
// back a 4 MB block at every load. Now the table reads as empty without a
// line, and nothing else is touched.
TEST_F(DamagedStringTable, ASizeWordBeyondItsStreamReadsAsEmptyWithoutALine) {
  ASSERT_NE(VnLoadString(&BrickGameLostCaption), nullptr);
  const int32_t strings = VnStringsMemory;
  const uint64_t codes = (VnResourceBytesAt(ApplicationCaption.Table) - 4) * 8 / 9;
  const uint32_t most = static_cast<uint32_t>(codes * (codes + 1) / 2);
  for (uint32_t size : {0x7FFFFF00u, 0x00400000u, most + 1}) {
    SCOPED_TRACE(size);
    std::vector<uint32_t> table = CopyOf(ApplicationCaption.Table);
    table[0] = size;
    const vntest::RecordedResource recorded(table.data(), table.size() * 4);
    for (int load = 0; load < 30; load++)
      for (const VnStringConstant* constant : kHomeConstants)
        EXPECT_EQ(Load(table.data(), constant), nullptr);
    EXPECT_EQ(vntest::TakeConsole(), "");
    EXPECT_EQ(VnStringsMemory, strings);
    ASSERT_NE(VnOldestStringCacheNode(), nullptr) << "the brick game's block stays";
    EXPECT_EQ(VnOldestStringCacheNode()->Key, BrickGameLostCaption.Table);
    VnDisposeStrings(1);
    ASSERT_NE(VnLoadString(&BrickGameLostCaption), nullptr);
  }
}

// A consistent table of one empty string (8 bytes expanded) in place of
// the home screen's, its constants kept: before, every offset but the
// first was read past the expanded block. With the brick game's table
// instead, offset 22 fell into the middle of "Lost:" (a string without its
// tag before it: the halt) and the offsets from 29 on past its 27
// characters. Now an offset that does not name one of the table's strings
// reads as empty; offset 2 names a string of both tables and reads it.
TEST_F(DamagedStringTable, ConstantsPastOrInsideAnotherTablesStringsReadAsEmpty) {
  const std::vector<uint32_t> oneEmpty = lzwtest::CompressedTable(lzwtest::ExpandedEntries({u""}));
  ASSERT_EQ(oneEmpty[0], 8u);
  const std::vector<uint32_t> brick = CopyOf(BrickGameLostCaption.Table);
  const struct {
    const std::vector<uint32_t>* table;
    std::u16string first;
  } cases[] = {{&oneEmpty, u""}, {&brick, u"Score:"}};
  for (const auto& c : cases) {
    const vntest::RecordedResource recorded(c.table->data(), c.table->size() * 4);
    for (const VnStringConstant* constant : kHomeConstants) {
      VnString string = Load(c.table->data(), constant);
      if (constant->Offset != 2) {
        EXPECT_EQ(string, nullptr) << "offset " << constant->Offset;
        continue;
      }
      ASSERT_NE(string, nullptr);
      EXPECT_EQ(Text(string), c.first);
    }
    VnDisposeStrings(1);
  }
  // Every offset of the brick game's table: its three strings and nothing
  // else.
  for (uint32_t offset = 0; offset < 64; offset++) {
    const VnStringConstant constant{BrickGameLostCaption.Table, (uint16_t)offset};
    VnString string = VnLoadString(&constant);
    bool named = false;
    for (const VnStringConstant* brickConstant : kBrickConstants)
      named = named || brickConstant->Offset == offset;
    EXPECT_EQ(string != nullptr, named) << "offset " << offset;
  }
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// --- on the device ---------------------------------------------------------------

// The pages of a constant array made writable, so that a test damages the
// firmware's own data where it lies, as a damaged flash would hold it; the
// bytes and the pages' protection are restored at the end.
class DamagedInPlace {
 public:
  DamagedInPlace(const void* aStart, size_t aBytes)
      : start_(static_cast<uint8_t*>(const_cast<void*>(aStart))),
        saved_(start_, start_ + aBytes) {
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    first_ = (uintptr_t)start_ & ~(page - 1);
    length_ = (((uintptr_t)start_ + aBytes + page - 1) & ~(page - 1)) - first_;
    protection_ = ProtectionOf(first_);
    EXPECT_EQ(mprotect((void*)first_, length_, protection_ | PROT_WRITE), 0);
  }
  ~DamagedInPlace() {
    std::memcpy(start_, saved_.data(), saved_.size());
    EXPECT_EQ(mprotect((void*)first_, length_, protection_), 0);
  }
  DamagedInPlace(const DamagedInPlace&) = delete;
  DamagedInPlace& operator=(const DamagedInPlace&) = delete;

  void Write(const std::vector<uint32_t>& aWords) {
    ASSERT_LE(aWords.size() * 4, saved_.size());
    std::memcpy(start_, aWords.data(), aWords.size() * 4);
  }

 private:
  // The protection of the mapping that holds aAddress.
  static int ProtectionOf(uintptr_t aAddress) {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    int protection = PROT_READ;
    char line[512];
    while (maps && std::fgets(line, sizeof line, maps)) {
      unsigned long long low = 0, high = 0;
      char flags[5] = {};
      if (std::sscanf(line, "%llx-%llx %4s", &low, &high, flags) != 3) continue;
      if (aAddress < low || aAddress >= high) continue;
      protection = (flags[0] == 'r' ? PROT_READ : 0) | (flags[1] == 'w' ? PROT_WRITE : 0) |
                   (flags[2] == 'x' ? PROT_EXEC : 0);
      break;
    }
    if (maps) std::fclose(maps);
    return protection;
  }

  uint8_t* start_;
  std::vector<uint8_t> saved_;
  uintptr_t first_ = 0;
  size_t length_ = 0;
  int protection_ = PROT_READ;
};

enum class HomeDamage { PlainMarker, OneEmptyString, BrickGameTable };

// The application started over the home screen's table damaged in place.
class DamagedHomeTable : public vntest::ScreenTest,
                         public ::testing::WithParamInterface<HomeDamage> {
 protected:
  DamagedHomeTable()
      : ScreenTest(VN_CLASS(ApplicationApplication)),
        home_(ApplicationCaption.Table, VnResourceBytesAt(ApplicationCaption.Table)) {}
  void SetUp() override {
    switch (GetParam()) {
      case HomeDamage::PlainMarker: {
        std::vector<uint32_t> words = CopyOf(ApplicationCaption.Table);
        words[0] = VN_STRING_TABLE_PLAIN;
        home_.Write(words);
        break;
      }
      case HomeDamage::OneEmptyString:
        home_.Write(lzwtest::CompressedTable(lzwtest::ExpandedEntries({u""})));
        break;
      case HomeDamage::BrickGameTable:
        home_.Write(CopyOf(BrickGameLostCaption.Table));
        break;
    }
    ScreenTest::SetUp();
  }
  void TearDown() override {
    ScreenTest::TearDown();
    VnDisposeStrings(1);  // no block of the damaged table stays behind
    for (VnStringCacheNode* node = VnOldestStringCacheNode(); node; node = node->Newer)
      EXPECT_NE(node->Key, ApplicationCaption.Table);
  }

  DamagedInPlace home_;
};

// Before, the first damage halted the device at start ("Unmanaged string
// found", then "PANIC: System halted") and the other two read past the
// expanded block (and the third halted as well). Now the home screen comes
// up with its texts empty (the first string of the other tables aside), a
// tile opens its demo and the home button brings it back, no line printed.
TEST_P(DamagedHomeTable, TheDeviceRunsOnWithEmptyStrings) {
  ApplicationApplication* app = VnDown<ApplicationApplication>(root_);
  screen_.Update();
  screen_.Run(200);
  ApplicationHomeScreen* home = &app->HomeScreen;
  const std::u16string caption = GetParam() == HomeDamage::BrickGameTable ? u"Score:" : u"";
  EXPECT_EQ(Text(home->Caption.String), GetParam() == HomeDamage::PlainMarker ? u"" : caption);
  EXPECT_EQ(Text(home->InfoText.String), u"");
  EXPECT_EQ(Text(home->WebText.String), u"");
  // A tap on the centred tile opens its demo; the home button closes it.
  const auto tap = [&](int32_t aX, int32_t aY) {
    screen_.Touch(0, aX, aY, 1);
    screen_.Run(30);
    screen_.Touch(0, aX, aY, 3);
    screen_.Run(30);
  };
  tap(240, 120);
  EXPECT_NE(app->CurrentScreen, nullptr);
  screen_.Run(1000);
  tap(465, 15);
  EXPECT_EQ(app->CurrentScreen, nullptr);
  screen_.Run(1000);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedHomeTable,
                         ::testing::Values(HomeDamage::PlainMarker, HomeDamage::OneEmptyString,
                                           HomeDamage::BrickGameTable),
                         [](const ::testing::TestParamInfo<HomeDamage>& aInfo) {
                           switch (aInfo.param) {
                             case HomeDamage::PlainMarker: return std::string("PlainMarker");
                             case HomeDamage::OneEmptyString: return std::string("OneEmptyString");
                             default: return std::string("BrickGameTable");
                           }
                         });

}  // namespace
