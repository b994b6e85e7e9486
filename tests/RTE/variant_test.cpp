// Languages, styles and multi-variant constants: the language's entry
// against the default, later tables of the style chain replacing earlier
// ones, the re-initialisation when the language or the styles change, and
// the value of every type.
#include <string>
#include <vector>

#include "support/lzw_stream_writer.h"
#include "support/vnobject_testclasses.h"

namespace {

using vnobj::gReInit;
using vnobj::NewNode;
using vnobj::NewPlain;

template <class T>
using Entry = VnVariantEntryOf<T>;

// Builds a variant table over a whole entry array, taking the entry count from the array's length
// N; with no aVariants the table has no style chain and only its own entries are searched.
template <class T, size_t N>
VnVariantTable TableOf(const Entry<T> (&aEntries)[N], const VnStyleVariant* aVariants = nullptr) {
  return VnVariantTable{aEntries, static_cast<uint32_t>(N), aVariants};
}

class VariantConstants : public vnobj::ObjectTest {
 protected:
  // Tests write the language and style globals directly, so both are reset to 0 here, before the
  // base teardown, so that no test leaves a language or style set for the next one.
  void TearDown() override {
    VnLangId = 0;
    VnStylesSet = 0;
    vnobj::ObjectTest::TearDown();
  }
};

TEST_F(VariantConstants, Figures) {
  EXPECT_EQ(VnLangId, 0u);
  EXPECT_EQ(VnStylesSet, 0u);
  // The 64-bit value sits at offset 8 for any pointer width, so an entry's value is always 8-byte
  // aligned.
  EXPECT_EQ(offsetof(Entry<int64_t>, Value), 8u);
  EXPECT_EQ(offsetof(Entry<uint64_t>, Value), 8u);
  // The sizes below hold only where pointers are 4 bytes, so they are checked only there.
  if (sizeof(void*) == 4) {
    EXPECT_EQ(sizeof(VnVariantTable), 12u);
    EXPECT_EQ(sizeof(Entry<int8_t>), 8u);
    EXPECT_EQ(sizeof(Entry<VnChar>), 8u);
    EXPECT_EQ(sizeof(Entry<float>), 8u);
    EXPECT_EQ(sizeof(Entry<VnColor>), 8u);
    EXPECT_EQ(sizeof(VnResourceVariantEntry), 8u);
    EXPECT_EQ(offsetof(VnResourceVariantEntry, Value), 4u);
    EXPECT_EQ(sizeof(Entry<VnPoint>), 12u);
    EXPECT_EQ(sizeof(Entry<VnStringConstant>), 12u);
    EXPECT_EQ(sizeof(Entry<int64_t>), 16u);
    EXPECT_EQ(sizeof(Entry<VnRect>), 20u);
  }
}

TEST_F(VariantConstants, LanguageEntryOrTheDefault) {
  static const Entry<int32_t> entries[] = {{0, 10}, {5, 50}};
  const VnVariantTable table = TableOf(entries);
  EXPECT_EQ(VnGetVariantOfInt32(&table), 10);
  // VnGetVariantOf steps through the entries with the given entry size as its stride and returns
  // the chosen entry itself; with language 0 that is the entry {0, 10}.
  EXPECT_EQ(VnGetVariantOf(&table, sizeof(Entry<int32_t>)), &entries[0]);

  TestNode* node = NewNode(1);
  TestPlain* plain = NewPlain(2);
  (void)node;
  (void)plain;
  // Changing the language re-initialises every live object, which gReInit records by the id each
  // was created with: plain (2), then node (1).
  VnSetLanguage(5);
  EXPECT_EQ(VnGetLanguage(), 5u);
  EXPECT_EQ(VnGetVariantOfInt32(&table), 50);
  EXPECT_EQ(gReInit, (std::vector<int32_t>{2, 1}));  // each object once, newest first

  gReInit.clear();
  VnSetLanguage(5);  // the current language: nothing happens
  EXPECT_TRUE(gReInit.empty());

  VnSetLanguage(7);  // no entry of its own: the default
  EXPECT_EQ(VnGetVariantOfInt32(&table), 10);
  EXPECT_EQ(gReInit.size(), 2u);
}

TEST_F(VariantConstants, LaterEntriesReplaceEarlierOnes) {
  // Language 0 matches the entries holding 1 and 4, and the later one, 4, wins; language 5 matches
  // 2 and 3, giving 3, and a language match beats the default 4 even though 4 comes later.
  static const Entry<int32_t> entries[] = {{0, 1}, {5, 2}, {5, 3}, {0, 4}};
  const VnVariantTable table = TableOf(entries);
  EXPECT_EQ(VnGetVariantOfInt32(&table), 4);
  // Written directly rather than through VnSetLanguage, so no objects are re-initialised here.
  VnLangId = 5;
  EXPECT_EQ(VnGetVariantOfInt32(&table), 3);
}

TEST_F(VariantConstants, StyleChainAlternativesReplaceTheFirstTable) {
  static const Entry<int32_t> darkEntries[] = {{5, 20}};
  static const VnVariantTable dark = TableOf(darkEntries);
  static const Entry<int32_t> smallEntries[] = {{0, 300}};
  static const VnVariantTable small = TableOf(smallEntries);
  // Each alternative's mask is tested against the current styles, and a {0, nullptr} entry closes
  // the list; the second mask is 0x18.
  static const VnStyleVariant styles[] = {{0x4, &dark}, {0x8 | 0x10, &small}, {0, nullptr}};
  static const Entry<int32_t> baseEntries[] = {{0, 1}, {5, 2}};
  const VnVariantTable base = TableOf(baseEntries, styles);

  struct Case {
    VnLanguage language;
    VnStyles styles;
    int32_t value;
  };
  const Case cases[] = {
      {5, 0, 2},       // no style applies: the closing entry's null ends the walk
      {5, 0x4, 20},    // the alternative's entry for the language wins
      {5, 0x6, 20},    // a shared bit is enough
      {0, 0x4, 1},     // the alternative has no default: the base's stays
      {5, 0x10, 2},    // the alternative's default does not beat the match
      {0, 0x10, 300},  // ... but replaces the base's default
      {5, 0x14, 20},   // the first matching entry of the list applies
      {7, 0x4, 1},
  };
  for (const Case& c : cases) {
    VnLangId = c.language;
    VnStylesSet = c.styles;
    EXPECT_EQ(VnGetVariantOfInt32(&base), c.value) << c.language << ", " << c.styles;
  }
}

// Three nested tables: first's alternatives lead to second, whose own alternatives lead to third.
// first's list ends with {0, &fallback}, and that fallback table is used when no mask matches.
TEST_F(VariantConstants, ChainedAlternativesAndFallbacks) {
  static const Entry<int32_t> thirdEntries[] = {{0, 3}};
  static const VnVariantTable third = TableOf(thirdEntries);
  static const VnStyleVariant secondStyles[] = {{0x2, &third}, {0, nullptr}};
  static const Entry<int32_t> secondEntries[] = {{0, 2}};
  static const VnVariantTable second = TableOf(secondEntries, secondStyles);
  static const Entry<int32_t> fallbackEntries[] = {{0, 9}};
  static const VnVariantTable fallback = TableOf(fallbackEntries);
  static const VnStyleVariant firstStyles[] = {{0x1, &second}, {0, &fallback}};
  static const Entry<int32_t> firstEntries[] = {{0, 1}};
  const VnVariantTable first = TableOf(firstEntries, firstStyles);

  VnStylesSet = 0;
  // No style set: no mask matches, so the closing entry's fallback gives 9.
  EXPECT_EQ(VnGetVariantOfInt32(&first), 9);
  VnStylesSet = 0x1;
  // 0x1 selects second; its 0x2 alternative does not match and its list ends with nullptr, so
  // second's own entry, 2, stays.
  EXPECT_EQ(VnGetVariantOfInt32(&first), 2);
  VnStylesSet = 0x3;
  // 0x3 selects second, and then 0x2 selects third, giving 3: the alternatives are followed
  // through each table reached.
  EXPECT_EQ(VnGetVariantOfInt32(&first), 3);
}

// Starts from styles 0, so setting 0x5 is a change and re-initialises node 1 once; setting 0x5
// again does nothing, and setting 0 re-initialises again.
TEST_F(VariantConstants, SetStylesReconstructsOnlyOnAChange) {
  NewNode(1);
  VnSetStyles(0x5);
  EXPECT_EQ(VnGetStyles(), 0x5u);
  EXPECT_EQ(gReInit, std::vector<int32_t>{1});
  VnSetStyles(0x5);
  EXPECT_EQ(gReInit.size(), 1u);
  VnSetStyles(0);
  EXPECT_EQ(gReInit.size(), 2u);
}

TEST_F(VariantConstants, StylesContains) {
  struct Case {
    VnStyles set, styles;
    VnBool result;
  };
  // The result is 1 only when styles is nonzero and every one of its bits is in set: {0x6, 0x3}
  // gives 0 because bit 0x1 is missing, and an empty styles gives 0 even against an empty set.
  const Case cases[] = {{0x6, 0x2, 1}, {0x6, 0x6, 1}, {0x6, 0x3, 0},
                        {0x6, 0, 0},   {0, 0, 0},     {0xFFFFFFFF, 0x80000000, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(VnStylesContains(c.set, c.styles), c.result) << c.set << ", " << c.styles;
}

TEST_F(VariantConstants, EveryValueType) {
  VnLangId = 3;
// Compares the values with memcmp, so float, Color, Point and Rect all compare byte for byte
// without needing ==. Each expansion sits in its own do-block, so its static entries array does
// not clash with the others.
#define VN_CHECK_VARIANT(aGetter, aType, aDefault, aValue)                   \
  do {                                                                       \
    static const Entry<aType> entries[] = {{0, aDefault}, {3, aValue}};      \
    const VnVariantTable table = TableOf(entries);                           \
    const aType expected = aValue;                                           \
    const aType got = aGetter(&table);                                       \
    EXPECT_EQ(0, memcmp(&got, &expected, sizeof(aType))) << #aGetter;        \
  } while (0)
  VN_CHECK_VARIANT(VnGetVariantOfInt8, int8_t, 1, -5);
  VN_CHECK_VARIANT(VnGetVariantOfInt16, int16_t, 1, -30000);
  VN_CHECK_VARIANT(VnGetVariantOfInt32, int32_t, 1, INT32_MIN);
  VN_CHECK_VARIANT(VnGetVariantOfInt64, int64_t, 1, INT64_C(-0x123456789ABCDEF0));
  VN_CHECK_VARIANT(VnGetVariantOfUInt8, uint8_t, 1, 250);
  VN_CHECK_VARIANT(VnGetVariantOfUInt16, uint16_t, 1, 65000);
  VN_CHECK_VARIANT(VnGetVariantOfUInt32, uint32_t, 1, 0xF0000001u);
  VN_CHECK_VARIANT(VnGetVariantOfUInt64, uint64_t, 1, UINT64_C(0xFEDCBA9876543210));
  VN_CHECK_VARIANT(VnGetVariantOfBool, VnBool, 0, 1);
  VN_CHECK_VARIANT(VnGetVariantOfFloat, float, 1.0f, -2.5f);
  VN_CHECK_VARIANT(VnGetVariantOfEnum, VnEnum, 1, 7);
  VN_CHECK_VARIANT(VnGetVariantOfSet, VnSet, 1, 0x80000001u);
  VN_CHECK_VARIANT(VnGetVariantOfChar, VnChar, u'a', u'\u2026');
  VN_CHECK_VARIANT(VnGetVariantOfLangId, VnLanguage, 1, 42);
  VN_CHECK_VARIANT(VnGetVariantOfStylesSet, VnStyles, 1, 0x30);
  // The braced initialisers are parenthesised so that their commas do not split the macro's
  // arguments.
  VN_CHECK_VARIANT(VnGetVariantOfColor, VnColor, (VnColor{1, 2, 3, 4}), (VnColor{0x10, 0x20, 0x30, 0xFF}));
  VN_CHECK_VARIANT(VnGetVariantOfPoint, VnPoint, (VnPoint{1, 2}), (VnPoint{-7, 9}));
  VN_CHECK_VARIANT(VnGetVariantOfRect, VnRect, (VnRect{1, 2, 3, 4}), (VnRect{-1, -2, 30, 40}));
#undef VN_CHECK_VARIANT
}

// Entries point into words, a runtime vector, by each string's offset, so they cannot be static
// and must not outlive words; language 49 selects the second string.
TEST_F(VariantConstants, StringVariantsLoadTheirConstants) {
  lzwtest::TableData data = lzwtest::ExpandedEntries({u"Hello", u"Hallo"});
  std::vector<uint32_t> words = lzwtest::CompressedTable(data);
  const Entry<VnStringConstant> entries[] = {{0, {words.data(), data.Offsets[0]}},
                                             {49, {words.data(), data.Offsets[1]}}};
  const VnVariantTable table = TableOf(entries);
  EXPECT_EQ(vntest::Utf8(VnGetVariantOfString(&table)), "Hello");
  VnLangId = 49;
  EXPECT_EQ(vntest::Utf8(VnGetVariantOfString(&table)), "Hallo");
}

// With no language-0 entry, language 0 finds nothing: the entry pointer is null, and each typed
// getter yields its empty value (0, a null rect, a null string). Once language 5 is current, the
// 50 is found.
TEST_F(VariantConstants, ATableWithoutADefaultYieldsNothing) {
  static const Entry<int32_t> entries[] = {{5, 50}};
  const VnVariantTable table = TableOf(entries);
  EXPECT_EQ(VnGetVariantOf(&table, sizeof(Entry<int32_t>)), nullptr);
  EXPECT_EQ(VnGetVariantOfInt32(&table), 0);
  static const Entry<VnRect> rects[] = {{5, {1, 2, 3, 4}}};
  const VnVariantTable rectTable = TableOf(rects);
  VnRect rect = VnGetVariantOfRect(&rectTable);
  EXPECT_EQ(VnIsRectNull(rect), 1);
  static const Entry<VnStringConstant> strings[] = {{5, {nullptr, 0}}};
  const VnVariantTable stringTable = TableOf(strings);
  EXPECT_EQ(VnGetVariantOfString(&stringTable), nullptr);
  VnLangId = 5;
  EXPECT_EQ(VnGetVariantOfInt32(&table), 50);
}

}  // namespace
