// Bidirectional text: the context record, the character tables against the
// Unicode Character Database, classification, level resolution against
// Unicode's conformance data (BidiTest.txt through the class entry,
// BidiCharacterTest.txt through the tables), Arabic shaping against
// ArabicShaping.txt, mirroring, row completion and reordering.
//
// The database files are read at run time from /usr/share/unicode (the
// unicode-data package); tests that need them are skipped without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BidiArabicSans.h"
#include "support/vntest.h"
#include "vnbidi_internal.h"
#include "vngfx.h"

namespace {

using namespace vnbidi;

// Directory the database files are read from. Names given to ReadLines are relative to it,
// subdirectories included.
const std::string kUcd = "/usr/share/unicode/";

// Lines of a database file; false when it cannot be read.
bool ReadLines(const std::string& aName, std::vector<std::string>& aLines) {
  std::ifstream file(kUcd + aName);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) aLines.push_back(line);
  return true;
}

// Declares the vector named by lines and skips the test when the file cannot be read. GTEST_SKIP
// returns from the test body, so the macro belongs at the top level of a test and takes the
// caller's semicolon.
#define VN_READ_UCD(name, lines)                                                   \
  std::vector<std::string> lines;                                                  \
  if (!ReadLines(name, lines)) GTEST_SKIP() << kUcd << name << " is missing (unicode-data)"

// Strips spaces and tabs from both ends, and also a trailing carriage return left by CRLF line
// endings. A field that is all blanks becomes empty.
std::string Trim(const std::string& aText) {
  size_t a = aText.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = aText.find_last_not_of(" \t\r");
  return aText.substr(a, b - a + 1);
}

// Splits on one separator and trims each field. A trailing separator adds no empty field, so
// "a;b;" gives two fields.
std::vector<std::string> Split(const std::string& aText, char aSeparator) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(aText);
  while (std::getline(in, field, aSeparator)) out.push_back(Trim(field));
  return out;
}

std::vector<std::string> Words(const std::string& aText) {
  std::vector<std::string> out;
  std::istringstream in(aText);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// Parses hexadecimal text. std::stoul throws on a field with no hex digits, which ends the test
// with an exception.
uint32_t Hex(const std::string& aText) { return static_cast<uint32_t>(std::stoul(aText, nullptr, 16)); }

// "XXXX" or "XXXX..YYYY" of a property file.
void Range(const std::string& aText, uint32_t& aFirst, uint32_t& aLast) {
  // "0600..06FF" gives 0x600 and 0x6FF. Text without ".." gives a single code point as both ends.
  size_t dots = aText.find("..");
  aFirst = Hex(aText.substr(0, dots));
  aLast = dots == std::string::npos ? aFirst : Hex(aText.substr(dots + 2));
}

// Short class names placed at the engine's class numbers. The comparisons below treat ClassNumber
// results and VnBidiClass constants as the same numbers, and index 0 is left for names not found.
const char* const kClassNames[] = {"",   "L",   "R",   "AL",  "EN",  "ES",  "ET",  "AN",
                                   "CS", "NSM", "BN",  "B",   "S",   "WS",  "ON",  "LRE",
                                   "LRO", "RLE", "RLO", "PDF", "LRI", "RLI", "FSI", "PDI"};

// Linear search over the 23 names; an unknown name gives 0.
int ClassNumber(const std::string& aName) {
  for (int i = 1; i < 24; i++)
    if (aName == kClassNames[i]) return i;
  return 0;
}

// The engine's class of a class byte (joining values are AL).
int ClassOfByte(uint8_t aByte) {
  // The low five bits hold the class, or for AL letters a joining value of 24 or more, which this
  // folds back to AL.
  int value = aByte & 0x1F;
  return value >= 24 ? VnBidiClassAL : value;
}

// Narrows each code point to a VnChar; the tests pass only values below 0x10000.
std::vector<VnChar> Chars(std::initializer_list<uint32_t> aChars) {
  std::vector<VnChar> out;
  for (uint32_t c : aChars) out.push_back(static_cast<VnChar>(c));
  return out;
}

// Each test starts with a fresh 4 MiB heap and an empty console. All of its contexts must have
// given back their resource memory by TearDown.
class Bidi : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap(4u << 20);
    vntest::ClearConsole();
    resources_ = VnResourcesMemory;
  }
  void TearDown() override {
    for (VnBidiContext* c : contexts_) VnFreeBidi(c);
    EXPECT_EQ(VnResourcesMemory, resources_);
  }
  // Contexts made here are freed in TearDown. A failed create returns null and is not kept.
  VnBidiContext* Context(int32_t aCapacity) {
    VnBidiContext* c = VnCreateBidi(aCapacity);
    if (c != nullptr) contexts_.push_back(c);
    return c;
  }
  // Classifies and resolves the text; rows of the whole text are completed.
  VnBidiContext* Resolve(std::vector<VnChar>& aText, int32_t aDirection) {
    // The capacity is one more than the text. Init's result is not checked, so Process always
    // runs.
    VnBidiContext* c = Context(static_cast<int32_t>(aText.size()) + 1);
    VnBidiInit(c, aText.data(), static_cast<int32_t>(aText.size()), aDirection);
    VnBidiProcess(c, aText.data());
    return c;
  }
  // One level per character, up to the context's current length.
  static std::vector<int> Levels(VnBidiContext* aContext) {
    std::vector<int> out;
    for (int32_t i = 0; i < aContext->Length; i++) out.push_back(VnBidiGetCharLevel(aContext, i));
    return out;
  }
  int32_t resources_ = 0;
  std::vector<VnBidiContext*> contexts_;
};

/*******************************************************************************
 * Context record
 ******************************************************************************/

TEST_F(Bidi, ContextIsOneBlockCountedAsResourceMemory) {
  // The header holds capacity and length as 4-byte fields, then the entry pointer, then one byte
  // each for the paragraph level and the need flag.
  EXPECT_EQ(offsetof(VnBidiContext, Capacity), 0u);
  EXPECT_EQ(offsetof(VnBidiContext, Length), 4u);
  EXPECT_EQ(offsetof(VnBidiContext, Entries), 8u);
  EXPECT_EQ(offsetof(VnBidiContext, ParagraphLevel), 8u + sizeof(void*));
  EXPECT_EQ(offsetof(VnBidiContext, Needed), 9u + sizeof(void*));
  // On 32-bit targets the header's 4 + 4 + 4 + 1 + 1 = 14 bytes are padded to 16.
  if (sizeof(void*) == 4) EXPECT_EQ(sizeof(VnBidiContext), 16u);
  for (int32_t capacity : {1, 7, 100}) {
    int32_t before = VnResourcesMemory;
    VnBidiContext* c = VnCreateBidi(capacity);
    ASSERT_NE(c, nullptr);
    // One block holds the header and capacity + 1 16-bit entries. On 32-bit targets, capacity 7
    // gives 16 + 16 = 32 bytes, which is (7 + 9) * 2.
    int32_t bytes = static_cast<int32_t>(sizeof(VnBidiContext) + (capacity + 1) * sizeof(uint16_t));
    if (sizeof(void*) == 4) EXPECT_EQ(bytes, (capacity + 9) * 2);
    EXPECT_EQ(VnResourcesMemory - before, bytes);
    EXPECT_EQ(c->Capacity, capacity);
    EXPECT_EQ(c->Length, 0);
    // The entries start right after the header in the same block, so freeing the context releases
    // them as well.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(c->Entries), reinterpret_cast<uint8_t*>(c) + sizeof(VnBidiContext));
    VnFreeBidi(c);
    EXPECT_EQ(VnResourcesMemory, before);
  }
  // Zero and negative capacities give null without an error report, as the empty console below
  // shows.
  EXPECT_EQ(VnCreateBidi(0), nullptr);
  EXPECT_EQ(VnCreateBidi(-5), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(Bidi, OutOfMemoryReportsSeventeenAndEighteen) {
  // A 64 KiB heap. The fixture's resource baseline is taken again after the heap is reset.
  vntest::InitHeap(64u << 10);
  resources_ = VnResourcesMemory;
  // A context of 1 << 20 entries needs about 2 MiB, two bytes per entry, far more than the heap,
  // so creation fails with code 17.
  EXPECT_EQ(VnCreateBidi(1 << 20), nullptr);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 17"), std::string::npos);
  // A context that fills most of the heap leaves no room for the work array.
  VnBidiContext* c = Context(20000);
  ASSERT_NE(c, nullptr);
  std::vector<VnChar> text(20000, 0x05D0);
  ASSERT_EQ(VnBidiInit(c, text.data(), 20000, -1), 1);
  vntest::ClearConsole();
  VnBidiProcess(c, text.data());
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 18"), std::string::npos);
  // After the failed Process the levels stay at the paragraph level, which is 1 here because the
  // text's first strong character is Hebrew.
  EXPECT_EQ(VnBidiGetCharLevel(c, 0), 1);  // the paragraph level, unresolved
}

TEST_F(Bidi, NullContextDoesNothing) {
  // Buffers for the calls below; the text must come back unchanged.
  VnChar text[] = {0x05D0, 0};
  uint8_t bytes[1] = {0};
  uint32_t words[1] = {0};
  VnFreeBidi(nullptr);
  EXPECT_FALSE(VnBidiIsNeeded(nullptr));
  EXPECT_FALSE(VnBidiIsRTL(nullptr));
  EXPECT_EQ(VnBidiGetCharLevel(nullptr, 0), 0);
  EXPECT_EQ(VnBidiInit(nullptr, text, -1, 1), 0);
  VnBidiProcess(nullptr, text);
  VnBidiApplyShaping(nullptr, text, nullptr, nullptr, 0);
  VnBidiMirrorGlyphs(nullptr, text);
  VnBidiCompleteRow(nullptr, 0, 1);
  VnBidiReorderChars(nullptr, 0, 1, text);
  VnBidiReorderDWords(nullptr, 0, 1, words);
  EXPECT_EQ(VnBidiReorderIndex(nullptr, 0, 1, 0), 0);
  EXPECT_EQ(VnBidiReverseReorderIndex(nullptr, 0, 1, 0), 0);
  VnBidiGetTypesAndLevels(nullptr, bytes, bytes);
  EXPECT_EQ(text[0], 0x05D0);
  // VnInitBidi returns 1 even here, and, like every call above, writes nothing to the console.
  EXPECT_EQ(VnInitBidi(0), 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(Bidi, OperationsCheckTheStack) {
  VnBidiContext* c = Context(4);
  ASSERT_NE(c, nullptr);
  // The stack area is set to three bytes of a static array that the running stack is not in, so
  // every checked operation must panic with code 395, even when it is given null.
  static char elsewhere[16];
  VnChar text[] = {0x41, 0};
  const std::function<void()> checked[] = {
      [] { VnCreateBidi(4); },
      [] { VnFreeBidi(nullptr); },
      [] { VnBidiIsNeeded(nullptr); },
      [] { VnBidiIsRTL(nullptr); },
      [] { VnBidiGetCharLevel(nullptr, 0); },
      [&] { VnBidiInit(c, text, 1, -1); },
      [&] { VnBidiProcess(c, text); },
      [&] { VnBidiApplyShaping(c, text, nullptr, nullptr, 0); },
      [&] { VnBidiMirrorGlyphs(c, text); },
      [&] { VnBidiCompleteRow(c, 0, 1); },
      [&] { VnBidiReorderChars(c, 0, 1, text); },
      [&] { VnBidiReorderDWords(c, 0, 1, nullptr); },
      [&] { VnBidiReorderIndex(c, 0, 1, 0); },
      [&] { VnBidiReverseReorderIndex(c, 0, 1, 0); },
      [&] { VnBidiGetTypesAndLevels(c, nullptr, nullptr); },
  };
  int index = 0;
  for (const auto& call : checked) {
    // The area is reset right after each call, so only the call itself sees the narrowed area.
    VnSetStackAddressArea(&elsewhere[0], &elsewhere[3]);
    bool panicked = vntest::Panics(call);
    VnSetStackAddressArea(nullptr, nullptr);
    EXPECT_TRUE(panicked) << "operation " << index;
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 395"), std::string::npos) << index;
    index++;
  }
  VnSetStackAddressArea(&elsewhere[0], &elsewhere[3]);
  // VnInitBidi is the entry point that must not check the stack.
  EXPECT_FALSE(vntest::Panics([] { VnInitBidi(0); }));
  VnSetStackAddressArea(nullptr, nullptr);
}

/*******************************************************************************
 * Character tables against the database
 ******************************************************************************/

TEST_F(Bidi, ClassTableHoldsTheDatabasesClassesBracketsMirrorsAndJoining) {
  VN_READ_UCD("extracted/DerivedBidiClass.txt", derived);
  VN_READ_UCD("BidiBrackets.txt", brackets);
  VN_READ_UCD("UnicodeData.txt", data);
  VN_READ_UCD("DerivedCoreProperties.txt", core);
  VN_READ_UCD("extracted/DerivedJoiningType.txt", joining);

  // Expected values from files the table was not made from where there
  // are such (the derived class and joining-type files).
  std::vector<int> cls(0x10000, VnBidiClassL);
  // Expected classes start as L everywhere. The "@missing" lines set the file's defaults for
  // ranges, and the data lines then override them, because lines are applied in file order.
  const std::map<std::string, int> longNames = {{"Left_To_Right", VnBidiClassL},
                                                {"Right_To_Left", VnBidiClassR},
                                                {"Arabic_Letter", VnBidiClassAL},
                                                {"European_Terminator", VnBidiClassET}};
  for (const std::string& line : derived) {
    if (line.compare(0, 11, "# @missing:") == 0) {
      std::vector<std::string> f = Split(line.substr(11), ';');
      uint32_t a, b;
      Range(f[0], a, b);
      // "@missing" lines use long class names. A name not in this map stops the test, so that no
      // default is read as 0.
      ASSERT_EQ(longNames.count(f[1]), 1u) << line;
      // Only code points below 0x10000 are kept, the range the per-character lookup below covers.
      for (uint32_t c = a; c <= b && c < 0x10000; c++) cls[c] = longNames.at(f[1]);
      continue;
    }
    // Comments after '#' are dropped, and blank lines are skipped.
    std::string d = Trim(line.substr(0, line.find('#')));
    if (d.empty()) continue;
    std::vector<std::string> f = Split(d, ';');
    uint32_t a, b;
    Range(f[0], a, b);
    for (uint32_t c = a; c <= b && c < 0x10000; c++) cls[c] = ClassNumber(f[1]);
  }
  std::vector<char> bracket(0x10000, 0);
  for (const std::string& line : brackets) {
    std::string d = Trim(line.substr(0, line.find('#')));
    if (d.empty()) continue;
    std::vector<std::string> f = Split(d, ';');
    // The third field is 'o' for an opening bracket and 'c' for a closing one.
    if (Hex(f[0]) < 0x10000) bracket[Hex(f[0])] = f[2][0];
  }
  std::vector<bool> mirrored(0x10000, false);
  for (const std::string& line : data) {
    std::vector<std::string> f = Split(line, ';');
    // Field 9 of UnicodeData.txt is the Bidi_Mirrored flag.
    if (f.size() > 9 && f[9] == "Y" && Hex(f[0]) < 0x10000) mirrored[Hex(f[0])] = true;
  }
  std::vector<bool> ignorable(0x10000, false);
  for (const std::string& line : core) {
    std::string d = Trim(line.substr(0, line.find('#')));
    std::vector<std::string> f = Split(d, ';');
    if (f.size() < 2 || f[1] != "Default_Ignorable_Code_Point") continue;
    uint32_t a, b;
    Range(f[0], a, b);
    for (uint32_t c = a; c <= b && c < 0x10000; c++) ignorable[c] = true;
  }
  // Joining type U wherever the file lists nothing.
  std::vector<char> join(0x10000, 'U');
  for (const std::string& line : joining) {
    std::string d = Trim(line.substr(0, line.find('#')));
    if (d.empty()) continue;
    std::vector<std::string> f = Split(d, ';');
    uint32_t a, b;
    Range(f[0], a, b);
    for (uint32_t c = a; c <= b && c < 0x10000; c++) join[c] = f[1][0];
  }

  int mismatches = 0;
  // Stops after ten mismatches to keep the output short.
  for (uint32_t c = 0; c < 0x10000 && mismatches < 10; c++) {
    uint8_t byte = VnBidiLookupClass(static_cast<VnChar>(c));
    int expectedJoin = 0;
    // A joining value is expected only for AL characters of type R, L, D or C, as 24, 25, 26 and
    // 27. For a D letter, the low five bits must therefore be 26.
    if (cls[c] == VnBidiClassAL) {
      const char* types = "RLDC";
      const char* at = std::strchr(types, join[c]);
      if (at != nullptr) expectedJoin = 24 + static_cast<int>(at - types);
    }
    // Bracket bits: 1 for opening, 2 for closing, 3 for mirrored without being a bracket, and 0
    // otherwise.
    int expectedBracket = bracket[c] == 'o' ? 1 : bracket[c] == 'c' ? 2 : mirrored[c] ? 3 : 0;
    // The byte holds the class or joining value in its low five bits, the bracket kind in bits 5
    // and 6, and a set bit 7 for default ignorable code points. Characters without an expected
    // joining value must have a plain class below 24.
    bool ok = ClassOfByte(byte) == cls[c] && (expectedJoin == 0 || (byte & 0x1F) == expectedJoin) &&
              (expectedJoin != 0 || (byte & 0x1F) < 24) && ((byte >> 5) & 3) == expectedBracket &&
              ((byte & 0x80) != 0) == ignorable[c];
    if (!ok) {
      ADD_FAILURE() << std::hex << "U+" << c << " byte 0x" << int(byte) << " expected class "
                    << std::dec << cls[c] << " joining " << join[c] << " bracket " << expectedBracket;
      mismatches++;
    }
  }
  // The ranges ascend from 0 and neighbours differ; the first probe is the
  // middle entry (549 of 1100 ranges).
  ASSERT_GT(VnBidiNoOfClassRanges, 0);
  EXPECT_EQ(VnBidiClassStarts[0], 0);
  // Range starts must strictly ascend, and neighbouring ranges must hold different values, so no
  // two adjacent ranges could be merged.
  for (int32_t i = 1; i < VnBidiNoOfClassRanges; i++) {
    EXPECT_LT(VnBidiClassStarts[i - 1], VnBidiClassStarts[i]);
    EXPECT_NE(VnBidiClassValues[i - 1], VnBidiClassValues[i]);
  }
  EXPECT_EQ(VnBidiFirstClassProbe(), (VnBidiNoOfClassRanges - 1) / 2);
  // The table must carry a version text.
  EXPECT_STRNE(VnBidiUnicodeVersion, "");
}

TEST_F(Bidi, MirrorTableIsTheMirroringGlyphPairsAndPairsEveryBracket) {
  VN_READ_UCD("BidiMirroring.txt", mirroring);
  VN_READ_UCD("BidiBrackets.txt", brackets);
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  for (const std::string& line : mirroring) {
    std::string d = Trim(line.substr(0, line.find('#')));
    if (d.empty()) continue;
    std::vector<std::string> f = Split(d, ';');
    if (Hex(f[0]) < 0x10000 && Hex(f[1]) < 0x10000) pairs.emplace_back(Hex(f[0]), Hex(f[1]));
  }
  // Sorted by source code point, the order the table must have.
  std::sort(pairs.begin(), pairs.end());
  ASSERT_EQ(static_cast<size_t>(VnBidiNoOfMirrorPairs), pairs.size());
  for (size_t i = 0; i < pairs.size(); i++) {
    EXPECT_EQ(VnBidiMirrorPairs[i][0], pairs[i].first);
    EXPECT_EQ(VnBidiMirrorPairs[i][1], pairs[i].second);
  }
  // Closing brackets are matched through the mirror table: every bracket's
  // paired bracket is its mirror.
  for (const std::string& line : brackets) {
    std::string d = Trim(line.substr(0, line.find('#')));
    if (d.empty()) continue;
    std::vector<std::string> f = Split(d, ';');
    // Field 1 of BidiBrackets.txt is the paired bracket, which must equal the mirror lookup.
    EXPECT_EQ(VnBidiLookupMirror(static_cast<VnChar>(Hex(f[0]))), Hex(f[1])) << f[0];
  }
  // A letter without a mirror gives 0.
  EXPECT_EQ(VnBidiLookupMirror(0x41), 0);
}

// Presentation forms of UnicodeData.txt: base (or "0644 XXXX" for the
// LAM-ALEF ligatures) -> form tag -> character.
std::map<std::string, std::map<std::string, uint32_t>> PresentationForms(
    const std::vector<std::string>& aData) {
  // Only decompositions tagged initial, medial, final or isolated count. A single code point is
  // keyed by its hex text, a pair by "0644 XXXX" for the LAM ligatures, and anything else is
  // dropped. Keys keep the file's uppercase four-digit form, which the "%04X" keys of the callers
  // match.
  std::map<std::string, std::map<std::string, uint32_t>> forms;
  for (const std::string& line : aData) {
    std::vector<std::string> f = Split(line, ';');
    if (f.size() < 6 || f[5].empty() || f[5][0] != '<') continue;
    size_t close = f[5].find('>');
    std::string tag = f[5].substr(1, close - 1);
    if (tag != "initial" && tag != "medial" && tag != "final" && tag != "isolated") continue;
    std::vector<std::string> parts = Words(f[5].substr(close + 1));
    if (parts.size() == 1 || (parts.size() == 2 && parts[0] == "0644"))
      forms[parts.size() == 1 ? parts[0] : parts[0] + " " + parts[1]][tag] = Hex(f[0]);
  }
  return forms;
}

TEST_F(Bidi, ArabicFormsAndLamAlefTablesAreThePresentationForms) {
  VN_READ_UCD("UnicodeData.txt", data);
  auto forms = PresentationForms(data);
  // std::map iterates in ascending base order, the order the rows of VnBidiArabicForms must
  // follow.
  std::map<uint32_t, std::vector<uint32_t>> expected;  // base -> initial, medial, final
  std::map<uint32_t, uint32_t> lamAlef;                // ALEF -> isolated ligature
  for (const auto& entry : forms) {
    std::vector<std::string> parts = Words(entry.first);
    auto form = [&](const char* aTag) {
      auto at = entry.second.find(aTag);
      return at == entry.second.end() ? 0u : at->second;
    };
    // A single letter's forms; a form that does not exist is 0.
    if (parts.size() == 1) {
      expected[Hex(parts[0])] = {form("initial"), form("medial"), form("final")};
    } else if (form("isolated") != 0 && forms.count(parts[1]) != 0 &&
               forms[parts[1]].count("initial") == 0 && forms[parts[1]].count("medial") == 0) {
      // LAM + a right-joining letter (one without initial and medial forms).
      expected[form("isolated")] = {form("initial"), form("medial"), form("final")};
      // The ligature is also recorded under its ALEF, for the LAM-ALEF table below.
      lamAlef[Hex(parts[1])] = form("isolated");
    }
  }
  ASSERT_EQ(static_cast<size_t>(VnBidiNoOfArabicForms), expected.size());
  size_t i = 0;
  for (const auto& entry : expected) {
    EXPECT_EQ(VnBidiArabicForms[i][0], entry.first);
    for (int k = 0; k < 3; k++) EXPECT_EQ(VnBidiArabicForms[i][k + 1], entry.second[k]) << entry.first;
    i++;
  }
  // LAM-ALEF: by the final ALEF form - 0xFE82.
  std::vector<uint32_t> table;
  for (const auto& la : lamAlef) {
    // The index is the ALEF's final form minus 0xFE82. For U+0627, whose final form is 0xFE8E as
    // the shaping test shows, this is 12, the entry 0xFEFB. Gaps stay 0.
    uint32_t index = expected[la.first][2] - 0xFE82;
    if (table.size() <= index) table.resize(index + 1, 0);
    table[index] = la.second;
  }
  ASSERT_EQ(static_cast<size_t>(VnBidiNoOfLamAlef), table.size());
  for (size_t k = 0; k < table.size(); k++) EXPECT_EQ(VnBidiLamAlef[k], table[k]) << k;
  EXPECT_EQ(table.size(), 13u);
  EXPECT_EQ(VnBidiLamAlef[0], 0xFEF5);
  EXPECT_EQ(VnBidiLamAlef[12], 0xFEFB);
}

/*******************************************************************************
 * Classification
 ******************************************************************************/

TEST_F(Bidi, ClassificationKindsAndNeed) {
  // A, '(', ')', '<', Hebrew alef, Arabic beh, alef, tatweel, a mark, space,
  // tab, line feed, RLI, PDI, soft hyphen, ZWJ.
  std::vector<VnChar> text = Chars({0x41, 0x28, 0x29, 0x3C, 0x5D0, 0x628, 0x627, 0x640, 0x64E,
                                    0x20, 0x09, 0x0A, 0x2067, 0x2069, 0xAD, 0x200D});
  // Capacity 32 serves this call and every later Init in the test.
  VnBidiContext* c = Context(32);
  // Direction 0 forces left to right.
  ASSERT_EQ(VnBidiInit(c, text.data(), static_cast<int32_t>(text.size()), 0), 1);
  std::vector<uint8_t> cls(text.size());
  // The levels pointer may be null when only the classes are wanted.
  VnBidiGetTypesAndLevels(c, cls.data(), nullptr);
  const int expectedClass[] = {VnBidiClassL,   VnBidiClassON,  VnBidiClassON,  VnBidiClassON,
                               VnBidiClassR,   VnBidiClassAL,  VnBidiClassAL,  VnBidiClassAL,
                               VnBidiClassNSM, VnBidiClassWS,  VnBidiClassS,   VnBidiClassB,
                               VnBidiClassRLI, VnBidiClassPDI, VnBidiClassBN,  VnBidiClassBN};
  const int expectedKind[] = {VnBidiKindNone,         VnBidiKindOpeningBracket,
                              VnBidiKindClosingBracket, VnBidiKindMirrored,
                              VnBidiKindNone,         VnBidiKindDualJoining,
                              VnBidiKindRightJoining, VnBidiKindJoinCausing,
                              VnBidiKindNonSpacingMark, VnBidiKindWhiteSpace,
                              VnBidiKindSeparator,    VnBidiKindSeparator,
                              VnBidiKindIsolate,      VnBidiKindIsolate,
                              VnBidiKindFormat,       VnBidiKindFormat};
  for (size_t i = 0; i < text.size(); i++) {
    EXPECT_EQ(cls[i], expectedClass[i]) << i;
    // The kind is a bit field of each entry, extracted with the mask and the shift.
    EXPECT_EQ((c->Entries[i] & VN_BIDI_KIND_MASK) >> VN_BIDI_KIND_SHIFT, expectedKind[i]) << i;
  }
  // The entry after the text must be 0.
  EXPECT_EQ(c->Entries[text.size()], 0);
  EXPECT_EQ(c->Length, static_cast<int32_t>(text.size()));

  // Need: right-to-left classes or joining letters, or forced direction.
  struct Case {
    // Direction -1 lets the first strong character decide, 0 forces left to right and 1 forces
    // right to left. Needed is Init's return value, and RTL tells whether the paragraph runs right
    // to left.
    std::vector<VnChar> Text;
    int32_t Direction;
    int Needed, RTL;
  } cases[] = {
      {Chars({0x41, 0x42}), -1, 0, 0},
      {Chars({0x41, 0x42}), 1, 1, 1},
      {Chars({0x41, 0x5D0}), -1, 1, 0},
      {Chars({0x5D0, 0x41}), -1, 1, 1},
      {Chars({0x5D0, 0x41}), 0, 1, 0},
      {Chars({0x31, 0x202B, 0x41}), -1, 1, 0},  // RLE
      {Chars({0x202E}), -1, 1, 0},              // RLO
      {Chars({0x0640}), -1, 1, 1},              // tatweel: AL, join-causing
      {Chars({0x0660, 0x0661}), -1, 0, 0},      // Arabic digits alone
      {Chars({0x202A, 0x41, 0x202C}), -1, 0, 0},
  };
  for (auto& t : cases) {
    // The same context is reused, so each Init replaces the previous text.
    EXPECT_EQ(VnBidiInit(c, t.Text.data(), static_cast<int32_t>(t.Text.size()), t.Direction), t.Needed);
    EXPECT_EQ(VnBidiIsNeeded(c), t.Needed);
    EXPECT_EQ(VnBidiIsRTL(c), t.RTL);
  }
  // Zero-terminated, and too long for the context.
  VnChar hebrew[] = {0x5D0, 0x5D1, 0};
  // With length -1 the text ends at its zero, which gives Length 2.
  EXPECT_EQ(VnBidiInit(c, hebrew, -1, -1), 1);
  EXPECT_EQ(c->Length, 2);
  std::vector<VnChar> longer(33, 0x5D0);
  // 33 characters exceed capacity 32, whether they are counted or terminated; exactly 32 fit.
  EXPECT_EQ(VnBidiInit(c, longer.data(), 33, -1), 0);
  longer.push_back(0);
  EXPECT_EQ(VnBidiInit(c, longer.data(), -1, -1), 0);
  EXPECT_EQ(VnBidiInit(c, longer.data(), 32, -1), 1);
}

/*******************************************************************************
 * Edge cases of the module
 ******************************************************************************/

TEST_F(Bidi, LatinOnlyIsNotNeeded) {
  std::vector<VnChar> text = Chars({'a', 'b', 'c'});
  VnBidiContext* c = Context(8);
  // Left-to-right text without a forced direction needs nothing and reads level 0 without Process.
  EXPECT_EQ(VnBidiInit(c, text.data(), 3, -1), 0);
  EXPECT_FALSE(VnBidiIsRTL(c));
  EXPECT_EQ(VnBidiGetCharLevel(c, 1), 0);
}

TEST_F(Bidi, LatinThenHebrewReversesOnlyTheHebrew) {
  std::vector<VnChar> text = Chars({'a', 'b', 'c', 0x5D0, 0x5D1, 0x5D2});
  VnBidiContext* c = Context(8);
  ASSERT_EQ(VnBidiInit(c, text.data(), 6, -1), 1);
  VnBidiProcess(c, text.data());
  EXPECT_FALSE(VnBidiIsRTL(c));
  EXPECT_EQ(Levels(c), (std::vector<int>{0, 0, 0, 1, 1, 1}));
  VnBidiCompleteRow(c, 0, 6);
  VnBidiReorderChars(c, 0, 6, text.data());
  // Only the Hebrew run, at the odd level 1, is reversed by the reordering.
  EXPECT_EQ(text, Chars({'a', 'b', 'c', 0x5D2, 0x5D1, 0x5D0}));
  // Outside the text: the paragraph level.
  EXPECT_EQ(VnBidiGetCharLevel(c, -1), 0);
  EXPECT_EQ(VnBidiGetCharLevel(c, 6), 0);
}

TEST_F(Bidi, IsolatedHebrewDoesNotDecideTheParagraph) {
  // The isolate is skipped when looking for the first strong character, so 'a' makes the paragraph
  // left to right, while the Hebrew inside the isolate sits at level 1.
  std::vector<VnChar> text = Chars({0x2067, 0x5D0, 0x2069, 'a'});
  VnBidiContext* c = Context(8);
  ASSERT_EQ(VnBidiInit(c, text.data(), 4, -1), 1);
  EXPECT_FALSE(VnBidiIsRTL(c));
  VnBidiProcess(c, text.data());
  EXPECT_EQ(Levels(c), (std::vector<int>{0, 1, 0, 0}));
  // Without the Latin letter nothing strong is left outside: left-to-right.
  ASSERT_EQ(VnBidiInit(c, text.data(), 3, -1), 1);
  EXPECT_FALSE(VnBidiIsRTL(c));
  // An unclosed isolate hides the rest.
  std::vector<VnChar> open = Chars({0x2068, 0x5D0, 'a'});
  VnBidiInit(c, open.data(), 3, -1);
  EXPECT_FALSE(VnBidiIsRTL(c));
}

TEST_F(Bidi, ParenthesisInRightToLeftRunIsMirrored) {
  // In a right-to-left paragraph the brackets around the Hebrew stay at level 1, only 'a' resolves
  // to 2, and the final '(' has no partner.
  std::vector<VnChar> text = Chars({0x5D0, '(', 0x5D1, ')', '<', 'a', '('});
  VnBidiContext* c = Resolve(text, 1);
  EXPECT_EQ(Levels(c), (std::vector<int>{1, 1, 1, 1, 1, 2, 1}));
  // Characters at odd levels are replaced by their mirrors, so both parentheses, the final '(' and
  // '<' flip.
  VnBidiMirrorGlyphs(c, text.data());
  EXPECT_EQ(text, Chars({0x5D0, ')', 0x5D1, '(', '>', 'a', ')'}));
}

TEST_F(Bidi, ArabicLettersTakeTheirJoiningForms) {
  // BEH BEH BEH: initial, medial, final.
  std::vector<VnChar> text = Chars({0x628, 0x628, 0x628});
  VnBidiContext* c = Resolve(text, -1);
  // Without attributes or fonts, every form in the tables is used.
  VnBidiApplyShaping(c, text.data(), nullptr, nullptr, 0);
  EXPECT_EQ(text, Chars({0xFE91, 0xFE92, 0xFE90}));
  // With a font lacking the medial form the middle letter stays.
  VnFont* font = VnLoadFont(&BidiArabicSans_Descriptor);
  ASSERT_NE(font, nullptr);
  ASSERT_FALSE(VnIsGlyphAvailable(font, 0xFE92));
  ASSERT_TRUE(VnIsGlyphAvailable(font, 0xFE91));
  text = Chars({0x628, 0x628, 0x628});
  // With one font and no attributes, every letter uses font 0.
  VnBidiApplyShaping(c, text.data(), nullptr, &font, 1);
  EXPECT_EQ(text, Chars({0xFE91, 0x628, 0xFE90}));
  // The font comes from the attribute words (bits 12 to 19), limited to the
  // last entry: a null font accepts every form.
  VnFont* fonts[2] = {font, nullptr};
  text = Chars({0x628, 0x628, 0x628});
  // 0x5000 >> 12 is 5, past the last index 1, so the middle letter uses the null font and takes
  // its medial form.
  uint32_t attributes[3] = {0x1000, 0x5000, 0x0000};
  VnBidiApplyShaping(c, text.data(), attributes, fonts, 2);
  EXPECT_EQ(text, Chars({0xFE91, 0xFE92, 0xFE90}));
  attributes[1] = 0;
  text = Chars({0x628, 0x628, 0x628});
  // Attribute 0 selects the font without the medial form, so the middle letter stays unshaped.
  VnBidiApplyShaping(c, text.data(), attributes, fonts, 2);
  EXPECT_EQ(text, Chars({0xFE91, 0x628, 0xFE90}));
  VnFreeFont(font);
}

TEST_F(Bidi, LamAlefBecomesALigature) {
  // TATWEEL LAM ALEF: medial LAM + final ALEF -> U+FEFF, 0xFEFC.
  std::vector<VnChar> text = Chars({0x640, 0x644, 0x627});
  VnBidiContext* c = Resolve(text, -1);
  VnBidiApplyShaping(c, text.data(), nullptr, nullptr, 0);
  EXPECT_EQ(text, Chars({0x640, 0xFEFF, 0xFEFC}));
  // LAM ALEF: initial LAM -> the isolated ligature.
  text = Chars({0x644, 0x627});
  c = Resolve(text, -1);
  VnBidiApplyShaping(c, text.data(), nullptr, nullptr, 0);
  EXPECT_EQ(text, Chars({0xFEFF, 0xFEFB}));
  // A font without the final ligature keeps medial LAM and final ALEF.
  VnFont* font = VnLoadFont(&BidiArabicSans_Descriptor);
  ASSERT_NE(font, nullptr);
  text = Chars({0x640, 0x644, 0x627});
  c = Resolve(text, -1);
  // Here the font decides: without the final ligature, both letters keep their own forms.
  VnBidiApplyShaping(c, text.data(), nullptr, &font, 1);
  EXPECT_EQ(text, Chars({0x640, 0xFEE0, 0xFE8E}));
  text = Chars({0x644, 0x627});
  c = Resolve(text, -1);
  VnBidiApplyShaping(c, text.data(), nullptr, &font, 1);
  // The isolated ligature is in the font, so the two-letter case still forms the ligature.
  EXPECT_EQ(text, Chars({0xFEFF, 0xFEFB}));
  VnFreeFont(font);
}

TEST_F(Bidi, NestedEmbeddingsOverflowAfterLevel125) {
  // 64 RLE and a letter after each, then 64 PDF with a letter after each.
  std::vector<VnChar> text;
  for (int i = 0; i < 64; i++) {
    text.push_back(0x202B);
    text.push_back('a');
  }
  for (int i = 0; i < 64; i++) {
    text.push_back(0x202C);
    text.push_back('b');
  }
  VnBidiContext* c = Resolve(text, 0);
  // The i-th RLE raises the level to the odd value 2i + 1, and the letter after it, L at an odd
  // level, lands one higher. i = 62 reaches 125, so that letter is at 126.
  for (int i = 0; i < 63; i++) {
    int level = 2 * i + 1;  // RLE raises to the next odd level; L on odd +1
    EXPECT_EQ(VnBidiGetCharLevel(c, 2 * i + 1), level + 1) << i;
  }
  // The 64th RLE overflows: the letter after it stays in level 125.
  EXPECT_EQ(VnBidiGetCharLevel(c, 127), 126);
  // The first PDF only counts off the overflow; the next ones pop.
  EXPECT_EQ(VnBidiGetCharLevel(c, 129), 126);
  EXPECT_EQ(VnBidiGetCharLevel(c, 131), 124);
  EXPECT_EQ(VnBidiGetCharLevel(c, 133), 122);
  EXPECT_EQ(VnBidiGetCharLevel(c, 255), 0);
  uint8_t cls[256];
  // RLE and PDF are removed under rule X9 and read back as the removed class.
  VnBidiGetTypesAndLevels(c, cls, nullptr);
  EXPECT_EQ(cls[0], VnBidiClassRemoved);
  EXPECT_EQ(cls[1], VnBidiClassL);
}

TEST_F(Bidi, RemovedCharactersTakeTheHigherNeighbourLevelAndTheirKind) {
  // a RLE b PDF ZWJ ZWNJ soft-hyphen Hebrew
  std::vector<VnChar> text = Chars({'a', 0x202B, 'b', 0x202C, 0x200D, 0x200C, 0xAD, 0x5D0});
  VnBidiContext* c = Resolve(text, 0);
  std::vector<uint8_t> cls(text.size());
  VnBidiGetTypesAndLevels(c, cls.data(), nullptr);
  // The removed RLE and PDF and the formatting characters take 2, the higher neighbour level,
  // while the Hebrew ends at 1.
  EXPECT_EQ(Levels(c), (std::vector<int>{0, 2, 2, 2, 2, 2, 2, 1}));
  // -1 marks kept characters whose kind is not checked.
  const int kinds[] = {-1, VnBidiKindFormat, -1, VnBidiKindFormat, VnBidiKindJoinCausing,
                       VnBidiKindNone, VnBidiKindFormat, -1};
  for (size_t i = 0; i < text.size(); i++) {
    if (kinds[i] < 0) continue;
    EXPECT_EQ(cls[i], VnBidiClassRemoved) << i;
    EXPECT_EQ(static_cast<int>((c->Entries[i] & VN_BIDI_KIND_MASK) >> VN_BIDI_KIND_SHIFT), kinds[i]) << i;
  }
}

TEST_F(Bidi, RowCompletionAndReorderingOfRows) {
  // Hebrew words, spaces, a tab and a trailing space in a right-to-left
  // paragraph of two rows.
  std::vector<VnChar> text = Chars({'a', 'b', ' ', 0x5D0, 0x5D1, ' ', 'c', 0x09, 'd', ' ', ' '});
  VnBidiContext* c = Resolve(text, 1);
  // In a right-to-left paragraph the Latin letters resolve to 2, and the Hebrew and the spaces
  // between them to 1.
  EXPECT_EQ(Levels(c), (std::vector<int>{2, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1}));
  // The first row ends with a space already at the paragraph level, so nothing changes there.
  VnBidiCompleteRow(c, 0, 6);   // the first row ends with a space
  VnBidiCompleteRow(c, 6, 11);  // the tab is a separator
  // Row completion puts the tab back at the paragraph level 1, between c and d at level 2.
  EXPECT_EQ(Levels(c), (std::vector<int>{2, 2, 1, 1, 1, 1, 2, 1, 2, 1, 1}));
  text = Chars({0x5D0, ' ', 'a', 'b', ' ', ' '});
  c = Resolve(text, 0);
  // In a left-to-right paragraph the spaces after the Hebrew already resolve to 0.
  EXPECT_EQ(Levels(c), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  text = Chars({'a', ' ', 0x5D0, ' ', 0x5D1, ' '});
  c = Resolve(text, 1);
  EXPECT_EQ(Levels(c), (std::vector<int>{2, 1, 1, 1, 1, 1}));
  VnBidiCompleteRow(c, 0, 6);
  // Trailing spaces already at the paragraph level stay where they are.
  EXPECT_EQ(Levels(c), (std::vector<int>{2, 1, 1, 1, 1, 1}));

  // Index functions agree with the reordering of a parallel array.
  text = Chars({'a', 'b', 0x5D0, 0x5D1, '1', '2', 0x5D2, 'c', 0x202B, 'd', 0x202C, ' '});
  c = Resolve(text, -1);
  int32_t n = static_cast<int32_t>(text.size());
  // Every range [start, end) of the 12 characters, 78 in all, is reordered on an identity array.
  for (int32_t start = 0; start < n; start++) {
    for (int32_t end = start + 1; end <= n; end++) {
      std::vector<uint32_t> order(n);
      for (int32_t i = 0; i < n; i++) order[i] = static_cast<uint32_t>(i);
      VnBidiReorderDWords(c, start, end, order.data());
      for (int32_t v = start; v < end; v++) {
        // order[v] is the logical index shown at visual position v. ReverseReorderIndex must
        // return it, and ReorderIndex must map it back to v.
        EXPECT_EQ(VnBidiReverseReorderIndex(c, start, end, v), static_cast<int32_t>(order[v]));
        EXPECT_EQ(VnBidiReorderIndex(c, start, end, static_cast<int32_t>(order[v])), v);
      }
      // Positions before the row are left untouched.
      for (int32_t i = 0; i < start; i++) EXPECT_EQ(order[i], static_cast<uint32_t>(i));
    }
  }
  // An index outside the row comes back unchanged.
  EXPECT_EQ(VnBidiReorderIndex(c, 2, 4, 7), 7);
}

/*******************************************************************************
 * Conformance
 ******************************************************************************/

TEST_F(Bidi, ShapingFollowsArabicShapingAndThePresentationForms) {
  VN_READ_UCD("ArabicShaping.txt", shaping);
  VN_READ_UCD("UnicodeData.txt", data);
  auto forms = PresentationForms(data);
  // Returns the presentation form with the given tag, or the letter itself when there is none.
  auto form = [&](uint32_t aChar, const char* aTag) {
    char key[8];
    std::snprintf(key, sizeof key, "%04X", aChar);
    auto entry = forms.find(key);
    if (entry == forms.end() || entry->second.count(aTag) == 0) return aChar;
    return entry->second.at(aTag);
  };
  // Tatweel joins on both sides, fatha is a transparent mark, ZWNJ stops joining and ZWJ causes
  // it.
  const uint32_t kTatweel = 0x640, kFatha = 0x64E, kZwnj = 0x200C, kZwj = 0x200D;
  int letters = 0;
  for (const std::string& line : shaping) {
    std::string d = Trim(line.substr(0, line.find('#')));
    if (d.empty()) continue;
    std::vector<std::string> f = Split(d, ';');
    uint32_t c = Hex(f[0]);
    char type = f[2][0];
    // Only letters below 0x10000 of joining type R, L or D are checked.
    if (c > 0xFFFF || (type != 'R' && type != 'L' && type != 'D')) continue;
    char key[8];
    std::snprintf(key, sizeof key, "%04X", c);
    if (forms.count(key) == 0) continue;  // no presentation forms to check
    letters++;
    // Right-joining letters have no initial form, so in the middle they take their final form.
    // Left-joining letters have no final form, so in the middle they take their initial form.
    const uint32_t fin = type != 'L' ? form(c, "final") : c;
    const uint32_t ini = type != 'R' ? form(c, "initial") : c;
    const uint32_t med = type == 'D' ? form(c, "medial") : type == 'R' ? fin : ini;
    // Each case places the letter at At among neighbours: alone, after or before tatweel, between
    // two tatweels, with fathas in between, after ZWNJ or ZWJ, before a space, or after a Latin
    // letter.
    struct Case {
      std::vector<uint32_t> Text;
      size_t At;
      uint32_t Expected;
    } cases[] = {
        {{c}, 0, c},
        {{kTatweel, c}, 1, fin},
        {{c, kTatweel}, 0, ini},
        {{kTatweel, c, kTatweel}, 1, med},
        {{kTatweel, kFatha, c, kFatha, kFatha, kTatweel}, 2, med},
        {{kTatweel, kZwnj, c}, 2, c},
        {{kTatweel, kZwj, c}, 2, fin},
        {{c, 0x20, kTatweel}, 0, c},
        {{kTatweel, 'a', c}, 2, c},
    };
    for (const Case& t : cases) {
      std::vector<VnChar> text;
      for (uint32_t ch : t.Text) text.push_back(static_cast<VnChar>(ch));
      // Each case gets its own 8-entry context, freed before the check, so the fixture has nothing
      // to clean up.
      VnBidiContext* ctx = VnCreateBidi(8);
      VnBidiInit(ctx, text.data(), static_cast<int32_t>(text.size()), -1);
      VnBidiProcess(ctx, text.data());
      VnBidiApplyShaping(ctx, text.data(), nullptr, nullptr, 0);
      VnFreeBidi(ctx);
      // &t - cases is the index of the case.
      EXPECT_EQ(text[t.At], t.Expected) << key << " joining " << type << " in case " << &t - cases;
    }
  }
  EXPECT_GE(letters, 70);

  // LAM-ALEF ligatures: after an initial LAM the isolated ligature, after a
  // medial LAM its final form; the LAM becomes U+FEFF.
  int ligatures = 0;
  for (const auto& entry : forms) {
    std::vector<std::string> parts = Words(entry.first);
    if (parts.size() != 2 || entry.second.count("isolated") == 0) continue;
    // Only ALEFs without initial forms count, as in the table test; four such ligatures exist.
    if (forms.count(parts[1]) == 0 || forms[parts[1]].count("initial") != 0) continue;
    ligatures++;
    uint32_t alef = Hex(parts[1]);
    std::vector<VnChar> text = {0x644, static_cast<VnChar>(alef)};
    VnBidiContext* ctx = Resolve(text, -1);
    VnBidiApplyShaping(ctx, text.data(), nullptr, nullptr, 0);
    EXPECT_EQ(text, (std::vector<VnChar>{0xFEFF, static_cast<VnChar>(entry.second.at("isolated"))}));
    // After BEH the LAM is medial, so the ALEF takes the ligature's final form.
    text = {0x628, 0x644, static_cast<VnChar>(alef)};
    ctx = Resolve(text, -1);
    VnBidiApplyShaping(ctx, text.data(), nullptr, nullptr, 0);
    EXPECT_EQ(text, (std::vector<VnChar>{0xFE91, 0xFEFF, static_cast<VnChar>(entry.second.at("final"))}));
  }
  EXPECT_EQ(ligatures, 4);
}

// Numbers of a conformance line's field; "x" (a character removed by rule
// X9) gives -1.
void Numbers(const std::string& aText, size_t aFrom, size_t aTo, std::vector<int>& aOut) {
  // Reads decimal numbers separated by spaces or tabs between aFrom and aTo. Any other characters
  // after a number's digits are skipped.
  aOut.clear();
  size_t i = aFrom;
  while (i < aTo) {
    while (i < aTo && (aText[i] == ' ' || aText[i] == '\t')) i++;
    if (i >= aTo) break;
    if (aText[i] == 'x') {
      aOut.push_back(-1);
      i++;
      continue;
    }
    int value = 0;
    while (i < aTo && aText[i] >= '0' && aText[i] <= '9') value = value * 10 + (aText[i++] - '0');
    aOut.push_back(value);
    while (i < aTo && aText[i] != ' ' && aText[i] != '\t') i++;
  }
}

// One case's check: levels after L1 (removed characters must be class 31
// where the data says x) and the visual order of the kept characters.
class ResolvedCheck {
 public:
  // Runs rule L1 over the whole text before reading the levels, so that trailing whitespace
  // matches the data. It must follow Process, and it changes the context.
  bool operator()(VnBidiContext* aContext, const std::vector<int>& aLevels,
                  const std::vector<int>& aOrder, std::string& aWhy) {
    int32_t n = aContext->Length;
    if (static_cast<int32_t>(aLevels.size()) != n) {
      aWhy = "length";
      return false;
    }
    VnBidiCompleteRow(aContext, 0, n);
    cls_.resize(n);
    levels_.resize(n);
    VnBidiGetTypesAndLevels(aContext, cls_.data(), levels_.data());
    for (int32_t i = 0; i < n; i++) {
      bool removed = aLevels[i] < 0;
      // A character marked x must have been removed, and every other character must be kept at the
      // expected level.
      if (removed != (cls_[i] == VnBidiClassRemoved) || (!removed && aLevels[i] != levels_[i])) {
        aWhy = "level of " + std::to_string(i) + ": " + std::to_string(levels_[i]) + " class " +
               std::to_string(cls_[i]);
        return false;
      }
    }
    order_.resize(n);
    for (int32_t i = 0; i < n; i++) order_[i] = static_cast<uint32_t>(i);
    // Reorders an identity array. Dropping the removed characters must leave the data's visual
    // order, which lists only the kept ones.
    VnBidiReorderDWords(aContext, 0, n, order_.data());
    visual_.clear();
    for (uint32_t i : order_)
      if (aLevels[i] >= 0) visual_.push_back(static_cast<int>(i));
    if (visual_ != aOrder) {
      aWhy = "order";
      return false;
    }
    return true;
  }

 private:
  // Buffers reused from case to case.
  std::vector<uint8_t> cls_, levels_;
  std::vector<uint32_t> order_;
  std::vector<int> visual_;
};

TEST_F(Bidi, ConformsToBidiTestThroughTheClassEntry) {
  VN_READ_UCD("BidiTest.txt", lines);
  auto started = std::chrono::steady_clock::now();
  // A capacity of 256 characters serves all the cases.
  VnBidiContext* c = Context(256);
  ResolvedCheck check;
  std::vector<int> levels, order;
  int cases = 0, failures = 0;
  std::vector<uint8_t> classes;
  for (size_t number = 0; number < lines.size(); number++) {
    const std::string& line = lines[number];
    if (line.empty() || line[0] == '#') continue;
    // "@Levels" and "@Reorder" lines set the expected result for every case line that follows,
    // until the next such line.
    if (line.compare(0, 8, "@Levels:") == 0) {
      Numbers(line, 8, line.size(), levels);
      continue;
    }
    if (line.compare(0, 9, "@Reorder:") == 0) {
      Numbers(line, 9, line.size(), order);
      continue;
    }
    if (line[0] == '@') continue;
    size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    classes.clear();
    for (size_t i = 0; i < semicolon;) {
      while (i < semicolon && line[i] == ' ') i++;
      size_t j = i;
      while (j < semicolon && line[j] != ' ') j++;
      if (j > i) classes.push_back(static_cast<uint8_t>(ClassNumber(line.substr(i, j - i))));
      i = j;
    }
    // The bit set after the semicolon: bit 0 for automatic, bit 1 for left to right and bit 2 for
    // right to left, mapped to -1, 0 and 1.
    int bits = std::atoi(line.c_str() + semicolon + 1);
    const int32_t directions[3] = {-1, 0, 1};
    for (int b = 0; b < 3; b++) {
      if ((bits & (1 << b)) == 0) continue;
      cases++;
      // The classes go in directly, so Process runs without any text.
      VnBidiInitClasses(c, classes.data(), static_cast<int32_t>(classes.size()), directions[b]);
      VnBidiProcess(c, nullptr);
      std::string why;
      if (!check(c, levels, order, why)) {
        // Only the first 20 failures are reported.
        if (++failures <= 20) ADD_FAILURE() << "BidiTest.txt:" << number + 1 << " direction " << directions[b] << ": " << why;
      }
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("BidiTest.txt: %d cases, %d failed, %.1f s\n", cases, failures, seconds);
  EXPECT_EQ(failures, 0);
  EXPECT_GT(cases, 0);
}

// The BidiCharacterTest.txt cases (Unicode 15.0.0, by line number) whose
// result the 62-entry bracket stack changes (UAX #9 has 63 entries): their
// 63rd opening bracket in one isolating run sequence ends the pairing here.
//   119  "a", 63 x "(", "b", 63 x ")", right-to-left: no pair is found, so
//        the closing parentheses resolve to the embedding direction (level
//        1) instead of taking L from their pairs (level 2).
const int kCasesChangedByTheBracketStack[] = {119};

TEST_F(Bidi, ConformsToBidiCharacterTestThroughTheTables) {
  VN_READ_UCD("BidiCharacterTest.txt", lines);
  auto started = std::chrono::steady_clock::now();
  VnBidiContext* c = Context(256);
  // A 0 in the list is dropped, so it never matches a line.
  std::set<int> changed(std::begin(kCasesChangedByTheBracketStack), std::end(kCasesChangedByTheBracketStack));
  changed.erase(0);
  std::set<int> failed;
  int cases = 0;
  std::vector<VnChar> text;
  std::vector<int> levels, order;
  ResolvedCheck check;
  for (size_t number = 0; number < lines.size(); number++) {
    const std::string& line = lines[number];
    if (line.empty() || line[0] == '#') continue;
    // Positions of the first four semicolons; lines with fewer are skipped.
    size_t field[4];
    size_t at = 0;
    for (int k = 0; k < 4; k++) {
      at = line.find(';', at);
      if (at == std::string::npos) break;
      field[k] = at++;
    }
    if (at == std::string::npos) continue;
    text.clear();
    for (size_t i = 0; i < field[0];) {
      while (i < field[0] && line[i] == ' ') i++;
      char* end = nullptr;
      // Reads hexadecimal code points until strtoul consumes nothing more.
      unsigned long value = std::strtoul(line.c_str() + i, &end, 16);
      size_t next = static_cast<size_t>(end - line.c_str());
      if (next == i) break;
      text.push_back(static_cast<VnChar>(value));
      i = next;
    }
    // Direction field 2 means automatic, which is -1 here.
    int direction = std::atoi(line.c_str() + field[0] + 1);
    int32_t dir = direction == 2 ? -1 : direction;
    int paragraph = std::atoi(line.c_str() + field[1] + 1);
    Numbers(line, field[2] + 1, field[3], levels);
    Numbers(line, field[3] + 1, line.size(), order);
    cases++;
    VnBidiInit(c, text.data(), static_cast<int32_t>(text.size()), dir);
    VnBidiProcess(c, text.data());
    std::string why;
    // The resolved paragraph level must match before the levels and the order are checked.
    bool ok = c->ParagraphLevel == paragraph;
    if (!ok) why = "paragraph level";
    if (ok) ok = check(c, levels, order, why);
    if (changed.count(static_cast<int>(number + 1)) != 0) {
      // A listed case has more opening brackets than the stack holds.
      int openers = 0;
      // Counts the entries whose kind is opening bracket.
      for (int32_t i = 0; i < c->Length; i++)
        if (((c->Entries[i] & VN_BIDI_KIND_MASK) >> VN_BIDI_KIND_SHIFT) == VnBidiKindOpeningBracket) openers++;
      EXPECT_GE(openers, 63) << "BidiCharacterTest.txt:" << number + 1;
    }
    if (!ok) {
      failed.insert(static_cast<int>(number + 1));
      if (changed.count(static_cast<int>(number + 1)) == 0 && failed.size() <= 20)
        ADD_FAILURE() << "BidiCharacterTest.txt:" << number + 1 << ": " << why;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("BidiCharacterTest.txt: %d cases, %zu failed (%zu listed), %.1f s\n", cases,
              failed.size(), changed.size(), seconds);
  std::string list;
  for (int n : failed) list += " " + std::to_string(n);
  std::printf("failed lines:%s\n", list.c_str());
  // The failed lines must be exactly the listed ones: an unlisted failure and a listed case that
  // passes both make this fail.
  EXPECT_EQ(failed, changed);
  EXPECT_GT(cases, 0);
}

}  // namespace
