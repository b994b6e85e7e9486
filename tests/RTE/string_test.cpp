// Tests of the runtime strings, the collector's string phase for run-time
// strings and the release of the decompression buffers.
#include "support/vntest.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vnstring_internal.h"

namespace {

// Every operation returns nullptr for an empty result, so nullptr is mapped to an empty u16string.
// This lets expectations compare text without special-casing the empty string.
std::u16string U(VnString aString) { return aString ? std::u16string(aString) : std::u16string(); }

// The tag is the code unit just before the first character. The layout test checks that Chars
// starts exactly one VnChar after Tag.
VnChar TagOf(VnString aString) { return aString[-1]; }

// Each test starts from a freshly initialised heap with no strings. Expected deltas of
// VnStringsMemory and VnNoOfStrings therefore come only from the test itself.
class StringTest : public ::testing::Test {
 protected:
  // Strings left by an earlier test are released before the heap is set up again, so nothing
  // survives into the new pool. The console is cleared so that console checks see only this test's
  // output.
  void SetUp() override {
    VnDisposeStrings(1);
    vntest::InitHeap();
    vntest::ClearConsole();
  }
  // Releases with argument 1, which the tests further down show frees every unmarked string,
  // shared ones included. Strings made by one test are not counted in the next.
  void TearDown() override { VnDisposeStrings(1); }
};

/*******************************************************************************
 * Block layout and memory counters
 ******************************************************************************/

TEST_F(StringTest, BlockLayoutFollowsTheRecord) {
  // A block is its header up to Chars, two bytes per character, and two more for the terminator.
  // Length 0 gives the header plus 2; length 7 gives the header plus 16.
  EXPECT_EQ(VnStringBlockSize(0), offsetof(VnStringBlock, Chars) + 2u);
  EXPECT_EQ(VnStringBlockSize(7), offsetof(VnStringBlock, Chars) + 2u * 7 + 2u);
  EXPECT_EQ(offsetof(VnStringBlock, Chars), offsetof(VnStringBlock, Tag) + sizeof(VnChar));
  // On a 32-bit build the header ends at byte 10, after the tag at byte 8. So a length of 0 gives
  // 10 + 2 = 12 and a length of 5 gives 10 + 10 + 2 = 22.
  if (sizeof(void*) == 4) {
    // The board's figures: 2 x length + 12 bytes, the tag at byte 8.
    EXPECT_EQ(VnStringBlockSize(0), 12u);
    EXPECT_EQ(VnStringBlockSize(5), 22u);
    EXPECT_EQ(offsetof(VnStringBlock, Tag), 8u);
  }
}

TEST_F(StringTest, NewStringIsCountedAndTaggedOwned) {
  // The counters are read before creating the string so the checks can compare differences rather
  // than absolute values.
  const int32_t memory = VnStringsMemory;
  const int32_t count = VnNoOfStrings;
  VnString s = VnNewStringChar(u'a', 5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(TagOf(s), VN_STRING_TAG_OWNED);
  EXPECT_EQ(VnStringsMemory - memory, (int32_t)VnStringBlockSize(5));
  EXPECT_EQ(VnNoOfStrings - count, 1);
  EXPECT_GE(VnStringsMemoryPeak, VnStringsMemory);
  EXPECT_GE(VnMemoryPeak, VnObjectsMemory + VnStringsMemory + VnResourcesMemory);

  // The block header is recovered by stepping back from the first character by the offset of
  // Chars. This is the same address arithmetic the layout test pins down.
  const VnStringBlock* block = reinterpret_cast<const VnStringBlock*>(
      reinterpret_cast<const uint8_t*>(s) - offsetof(VnStringBlock, Chars));
  EXPECT_EQ(block->Size, VnStringBlockSize(5));
  EXPECT_EQ(s[5], 0);

  // The new string was never marked, so a release with argument 0 frees it and returns a count of
  // 1. Both counters then return to their starting values.
  EXPECT_EQ(VnDisposeStrings(0), 1);
  EXPECT_EQ(VnStringsMemory, memory);
  EXPECT_EQ(VnNoOfStrings, count);
}

TEST_F(StringTest, AllocStringGivesRoomAndTerminator) {
  // A length of zero or less yields the empty string, nullptr, and allocates no block.
  EXPECT_EQ(AllocString(0), nullptr);
  EXPECT_EQ(AllocString(-4), nullptr);
  // AllocString reserves room and writes the terminator and owned tag, but leaves the characters
  // for the caller to fill. The test then writes all three in place.
  VnString s = AllocString(3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(TagOf(s), VN_STRING_TAG_OWNED);
  EXPECT_EQ(s[3], 0);
  s[0] = u'x';
  s[1] = u'y';
  s[2] = u'z';
  EXPECT_EQ(U(s), u"xyz");
}

/*******************************************************************************
 * The collector's string phase and the mark lookup
 ******************************************************************************/

TEST_F(StringTest, DisposeFreesUnmarkedAndClearsMarks) {
  VnString kept = VnNewString(u"kept");
  VnString dropped = VnNewString(u"dropped");
  VnString shared = VnShareString(VnNewString(u"shared"));
  ASSERT_TRUE(kept && dropped && shared);
  const int32_t count = VnNoOfStrings;
  const int32_t memory = VnStringsMemory;

  // The mark bit is set by hand, standing in for the collector's marking. Only "dropped" remains
  // unmarked.
  kept[-1] |= VN_STRING_TAG_MARK;
  shared[-1] |= VN_STRING_TAG_MARK;
  // With argument 0, only the unmarked string is freed. Its seven characters account for the
  // memory drop of VnStringBlockSize(7).
  EXPECT_EQ(VnDisposeStrings(0), 1);
  EXPECT_EQ(VnNoOfStrings, count - 1);
  EXPECT_EQ(VnStringsMemory, memory - (int32_t)VnStringBlockSize(7));
  // The phase also clears the mark bit of the survivors, so their tags return to the plain owned
  // and shared values.
  EXPECT_EQ(TagOf(kept), VN_STRING_TAG_OWNED);
  EXPECT_EQ(TagOf(shared), VN_STRING_TAG_SHARED);
  EXPECT_EQ(U(kept), u"kept");
  EXPECT_EQ(U(shared), u"shared");

  // Nothing marked any more: a full release frees the rest, then nothing is left.
  EXPECT_EQ(VnDisposeStrings(1), 2);
  // A second full release finds nothing left, and neither does a partial one.
  EXPECT_EQ(VnDisposeStrings(1), 0);
  EXPECT_EQ(VnDisposeStrings(0), 0);
}

// VnCanMarkString maps any address from the tag up to the last byte of a block back to that
// block's first character. Addresses outside every block give nullptr.
TEST_F(StringTest, CanMarkStringFindsTheBlockFromTagToEnd) {
  VnString first = VnNewString(u"hello");
  VnString second = VnNewString(u"world!");
  ASSERT_TRUE(first && second);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(first);
  const uint8_t* block = bytes - offsetof(VnStringBlock, Chars);
  // The end is one byte past the block of "hello", whose size follows from its five characters.
  const uint8_t* end = block + VnStringBlockSize(5);

  EXPECT_EQ(VnCanMarkString(first), first);
  EXPECT_EQ(VnCanMarkString(first - 1), first);   // the tag
  EXPECT_EQ(VnCanMarkString(first + 3), first);
  EXPECT_EQ(VnCanMarkString(first + 5), first);   // the terminator
  EXPECT_EQ(VnCanMarkString(end - 1), first);
  EXPECT_EQ(VnCanMarkString(second + 2), second);
  // Only inequality is checked here, because the next block may start exactly at this address.
  EXPECT_NE(VnCanMarkString(end), first);
  // The block's first bytes hold the link, which lies before the tag, so they do not count as part
  // of the string.
  EXPECT_EQ(VnCanMarkString(block), nullptr);     // the link lies before the tag
  int local = 0;
  EXPECT_EQ(VnCanMarkString(&local), nullptr);
  EXPECT_EQ(VnCanMarkString(nullptr), nullptr);
}

// With no decompression buffer held, releasing twice leaves the resource counter unchanged.
TEST_F(StringTest, ReleaseDecompressBuffersWithoutBufferChangesNothing) {
  const int32_t resources = VnResourcesMemory;
  VnReleaseDecompressBuffers();
  VnReleaseDecompressBuffers();
  EXPECT_EQ(VnResourcesMemory, resources);
}

/*******************************************************************************
 * Creation
 ******************************************************************************/

TEST_F(StringTest, CreationFromTexts) {
  // Empty or null input text gives the empty string, nullptr, and the length of nullptr is 0.
  EXPECT_EQ(VnNewString(u""), nullptr);
  EXPECT_EQ(VnNewString(nullptr), nullptr);
  EXPECT_EQ(VnNewStringAnsi(""), nullptr);
  EXPECT_EQ(VnNewStringAnsi(nullptr), nullptr);
  EXPECT_EQ(VnGetStringLength(nullptr), 0);

  const VnChar text[] = u"abc\u20AC";
  VnString s = VnNewString(text);
  ASSERT_NE(s, nullptr);
  // The runtime string is a new block holding a copy, not the caller's array.
  EXPECT_NE(s, text);
  EXPECT_EQ(U(s), u"abc\u20AC");
  EXPECT_EQ(VnGetStringLength(s), 4);

  // Every byte is one character 0 to 255.
  EXPECT_EQ(U(VnNewStringAnsi("A\xE9\xFF\x80")), u"A\u00E9\u00FF\u0080");

  // Each byte of an ANSI text becomes one code unit of the same value, read as unsigned. For
  // example, 0xE9 becomes U+00E9. A repeat count of zero or less gives nullptr.
  EXPECT_EQ(U(VnNewStringChar(u'x', 3)), u"xxx");
  EXPECT_EQ(VnNewStringChar(u'x', 0), nullptr);
  EXPECT_EQ(VnNewStringChar(u'x', -2), nullptr);
}

TEST_F(StringTest, Utf8Decoding) {
  struct Case {
    const char* Bytes;
    int32_t Count;
    std::u16string Expected;
  };
  // The count bounds how many bytes are read. A sequence cut off by the end of the count is
  // dropped. A four-byte sequence is accepted even for a small value, and a value above 0xFFFE
  // becomes U+FFFF.
  const Case cases[] = {
      {"A", 1, u"A"},
      {"\xC3\xA9", 2, u"\u00E9"},
      {"\xE2\x82\xAC", 3, u"\u20AC"},
      {"\xEF\xBF\xBE", 3, u"\uFFFE"},
      {"\xF0\x9F\x98\x80", 4, u"\uFFFF"},   // above 0xFFFE
      {"\xF0\x80\x81\x81", 4, u"A"},        // four bytes of a small value
      {"ab\xE2\x82", 4, u"ab"},             // cut off by the end
      {"abcdef", 3, u"abc"},                // only the given bytes
      {"\x80\x41", 2, u"\u0001"},           // continuation bytes not validated
      {"\xDF\xBF", 2, u"\u07FF"},
      {"\xE2\x82", 2, u""},
      {"x", 0, u""},
      {"x", -1, u""},
  };
  for (const Case& c : cases) {
    // A count of zero or less, or only an incomplete sequence, gives nullptr rather than a block
    // of length zero.
    VnString s = VnNewStringUtf8(c.Bytes, c.Count);
    EXPECT_EQ(U(s), c.Expected) << c.Bytes;
    if (c.Expected.empty()) EXPECT_EQ(s, nullptr) << c.Bytes;
  }
  EXPECT_EQ(VnNewStringUtf8(nullptr, 4), nullptr);
}

TEST_F(StringTest, NumbersAsStrings) {
  // The width counts the sign, and zeros are padded after it. For example, -12 in width 5 gives
  // "-" plus "0012".
  EXPECT_EQ(U(VnNewStringInt(-12, 5, 10)), u"-0012");
  EXPECT_EQ(U(VnNewStringInt(42, 0, 10)), u"42");
  EXPECT_EQ(U(VnNewStringUInt(255, 4, 16)), u"00FF");
  EXPECT_EQ(U(VnNewStringUInt(5, 0, 2)), u"101");
  // A radix other than 2, 10 or 16 is treated as 10, so 8 prints as "8".
  EXPECT_EQ(U(VnNewStringUInt(8, 0, 7)), u"8");  // other radixes are 10
  EXPECT_EQ(U(VnNewStringInt64(INT64_MIN, 0, 10)), u"-9223372036854775808");
  EXPECT_EQ(U(VnNewStringUInt64(UINT64_MAX, 0, 16)), u"FFFFFFFFFFFFFFFF");
  // A requested width of 1000 yields a string of 128 characters, not 1000.
  EXPECT_EQ(VnGetStringLength(VnNewStringUInt(1, 1000, 10)), 128);

  // A precision of -1 gives "2.5" for 2.5 and keeps one decimal, "3.0", for a whole value. With
  // precision 2, 0.125 rounds up to "0.13", and with -9 a third prints six digits. NaN and
  // negative infinity both print as "nan".
  EXPECT_EQ(U(VnNewStringFloat(2.5f, 0, -1)), u"2.5");
  EXPECT_EQ(U(VnNewStringFloat(3.0f, 0, -1)), u"3.0");
  EXPECT_EQ(U(VnNewStringFloat(0.125f, 0, 2)), u"0.13");
  EXPECT_EQ(U(VnNewStringFloat(1.0f / 3.0f, 0, -9)), u"0.333333");
  EXPECT_EQ(U(VnNewStringFloat(NAN, 0, 2)), u"nan");
  EXPECT_EQ(U(VnNewStringFloat(-INFINITY, 0, 2)), u"nan");
}

/*******************************************************************************
 * Comparison, sharing, characters
 ******************************************************************************/

TEST_F(StringTest, CompareCodeUnitsUnsigned) {
  struct Case {
    const char16_t* A;
    const char16_t* B;
    int32_t Expected;
  };
  // Results are only -1, 0 or 1. A prefix sorts before the longer string. Code units compare
  // unsigned, so U+8000 and U+FFFF sort after 'a'.
  const Case cases[] = {
      {u"", u"", 0},       {u"", u"a", -1},       {u"a", u"", 1},
      {u"abc", u"abc", 0}, {u"abc", u"abd", -1},  {u"ab", u"abc", -1},
      {u"b", u"abc", 1},   {u"\uFFFF", u"a", 1},  {u"a", u"\u8000", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VnCompString(VnNewString(c.A), VnNewString(c.B)), c.Expected)
        << (int)c.A[0] << " " << (int)c.B[0];
  }
  VnString s = VnNewString(u"same");
  // Shared and owned strings with the same characters compare equal, because only content is
  // compared, not tags.
  EXPECT_EQ(VnCompString(s, VnShareString(VnNewString(u"same"))), 0);
}

// Sharing rewrites only a tag that is exactly the plain owned value. Shared strings and nullptr
// come back unchanged.
TEST_F(StringTest, ShareChangesOnlyTheOwnedTag) {
  VnString s = VnNewString(u"abc");
  EXPECT_EQ(VnShareString(s), s);
  EXPECT_EQ(TagOf(s), VN_STRING_TAG_SHARED);
  EXPECT_EQ(VnShareString(s), s);
  EXPECT_EQ(TagOf(s), VN_STRING_TAG_SHARED);
  EXPECT_EQ(VnShareString(nullptr), nullptr);

  VnString marked = VnNewString(u"m");
  // With the mark bit set, the tag is no longer the plain owned value, so VnShareString leaves it
  // alone.
  marked[-1] = VN_STRING_TAG_OWNED | VN_STRING_TAG_MARK;
  EXPECT_EQ(VnShareString(marked), marked);
  EXPECT_EQ(TagOf(marked), VN_STRING_TAG_OWNED | VN_STRING_TAG_MARK);
  // The plain tag is restored so the string is unmarked again for the release in TearDown.
  marked[-1] = VN_STRING_TAG_OWNED;
}

// When one operand is empty, the other pointer is returned as is, without a copy. Appending the
// character 0 also counts as appending nothing.
TEST_F(StringTest, ConcatenationAndItsIdentities) {
  VnString a = VnNewString(u"ab");
  VnString b = VnNewString(u"cde");
  EXPECT_EQ(U(VnConcatString(a, b)), u"abcde");
  EXPECT_EQ(VnConcatString(a, nullptr), a);
  EXPECT_EQ(VnConcatString(nullptr, b), b);
  EXPECT_EQ(VnConcatString(nullptr, nullptr), nullptr);

  EXPECT_EQ(U(VnConcatStringChar(a, u'!')), u"ab!");
  EXPECT_EQ(U(VnConcatCharString(u'!', a)), u"!ab");
  EXPECT_EQ(U(VnConcatStringChar(nullptr, u'x')), u"x");
  EXPECT_EQ(U(VnConcatCharString(u'x', nullptr)), u"x");
  EXPECT_EQ(VnConcatStringChar(a, 0), a);
  EXPECT_EQ(VnConcatCharString(0, a), a);
  EXPECT_EQ(VnConcatStringChar(nullptr, 0), nullptr);

  VnString c = VnConcatString(a, b);
  EXPECT_NE(c, a);
  EXPECT_EQ(TagOf(c), VN_STRING_TAG_OWNED);
}

// VnSetStringChar changes an owned, unmarked string in place. For a shared or marked string, it
// returns a new owned copy and leaves the original untouched.
TEST_F(StringTest, SetCharCopiesSharedStringsAndChangesOwnedInPlace) {
  VnString s = VnShareString(VnNewString(u"abc"));
  // Concatenation with the empty string returns the very same shared block, which is the
  // precondition of this check.
  VnString same = VnConcatString(s, nullptr);
  ASSERT_EQ(same, s);
  VnString changed = VnSetStringChar(same, 0, u'X');
  EXPECT_NE(changed, s);
  EXPECT_EQ(U(changed), u"Xbc");
  EXPECT_EQ(U(s), u"abc");
  EXPECT_EQ(TagOf(changed), VN_STRING_TAG_OWNED);

  // The copy is owned by the caller: the next change is made in place.
  EXPECT_EQ(VnSetStringChar(changed, 2, u'Z'), changed);
  EXPECT_EQ(U(changed), u"XbZ");

  // A marked owned string is not changed in place either.
  VnString marked = VnNewString(u"mm");
  marked[-1] = VN_STRING_TAG_OWNED | VN_STRING_TAG_MARK;
  VnString copy = VnSetStringChar(marked, 1, u'n');
  EXPECT_NE(copy, marked);
  EXPECT_EQ(U(copy), u"mn");
  EXPECT_EQ(U(marked), u"mm");
  marked[-1] = VN_STRING_TAG_OWNED;
}

// Any index outside 0 to length minus 1 halts with error 302 on the console. That includes the
// index equal to the length.
TEST_F(StringTest, SetCharOutsideTheStringPanicsWith302) {
  VnString s = VnNewString(u"abc");
  for (int32_t index : {3, -1, 100}) {
    VN_EXPECT_PANIC(VnSetStringChar(s, index, u'x'));
    // TakeConsole empties the console, so each loop pass checks only its own output.
    const std::string console = vntest::TakeConsole();
    EXPECT_NE(console.find("VNTR ERROR: code: 302"), std::string::npos) << console;
    EXPECT_NE(console.find("PANIC: System halted"), std::string::npos) << console;
  }
  VN_EXPECT_PANIC(VnSetStringChar(nullptr, 0, u'x'));
  // The failed calls left the string unchanged.
  EXPECT_EQ(U(s), u"abc");
}

// Unlike VnSetStringChar, reading outside the string, or from nullptr, returns 0 instead of
// halting.
TEST_F(StringTest, CharacterAccessAndEmptiness) {
  VnString s = VnNewString(u"xyz");
  EXPECT_EQ(VnGetStringChar(s, 0), u'x');
  EXPECT_EQ(VnGetStringChar(s, 2), u'z');
  EXPECT_EQ(VnGetStringChar(s, 3), 0);
  EXPECT_EQ(VnGetStringChar(s, -1), 0);
  EXPECT_EQ(VnGetStringChar(nullptr, 0), 0);
  EXPECT_EQ(VnIsStringEmpty(nullptr), 1);
  EXPECT_EQ(VnIsStringEmpty(s), 0);
}

/*******************************************************************************
 * The guard
 ******************************************************************************/

TEST_F(StringTest, GuardPassesBothTagsWithOrWithoutMark) {
  // Each stack array imitates a block by putting a tag in front of the characters. The guard
  // accepts both tags, with or without the mark bit.
  for (VnChar tag : {VN_STRING_TAG_OWNED, VN_STRING_TAG_SHARED,
                     VN_STRING_TAG_OWNED | VN_STRING_TAG_MARK,
                     VN_STRING_TAG_SHARED | VN_STRING_TAG_MARK}) {
    VnChar text[] = {tag, u'o', u'k', 0};
    EXPECT_EQ(CheckString(text + 1), text + 1);
    EXPECT_EQ(VnGetStringLength(text + 1), 2);
  }
  EXPECT_EQ(CheckString(nullptr), nullptr);
  // The empty console shows the guard printed nothing for any accepted tag or for nullptr.
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(StringTest, GuardPrintsTheForeignStringAndPanics) {
  VnChar text[] = {0x1234, u'H', u'i', 0x20AC, 0x7F, 0x1F, u' ', 0};
  VN_EXPECT_PANIC(CheckString(text + 1));
  // In the message, 0x20AC and 0x1F appear as a backslash, x and four hex digits. 'H', 'i', 0x7F
  // and the space are printed as they are.
  EXPECT_EQ(vntest::TakeConsole(),
            "[FATAL ERROR] Unmanaged string found 'Hi\\x20AC\x7F\\x001F '"
            "\r\nPANIC: System halted\r\n");
}

TEST_F(StringTest, EveryStringOperationRunsTheGuard) {
  VnChar text[] = {0x4678, u'a', u'b', 0};
  VnString bad = text + 1;
  VnString good = VnNewString(u"ok");
  char buffer[8];
  // Every operation taking a string is run with the foreign string in each argument position. Each
  // must halt with the guard's message.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"CompString 1", [&] { VnCompString(bad, good); }},
      {"CompString 2", [&] { VnCompString(good, bad); }},
      {"ShareString", [&] { VnShareString(bad); }},
      {"ConcatString 1", [&] { VnConcatString(bad, good); }},
      {"ConcatString 2", [&] { VnConcatString(good, bad); }},
      {"ConcatStringChar", [&] { VnConcatStringChar(bad, u'x'); }},
      {"ConcatCharString", [&] { VnConcatCharString(u'x', bad); }},
      {"GetStringChar", [&] { VnGetStringChar(bad, 0); }},
      {"SetStringChar", [&] { VnSetStringChar(bad, 0, u'x'); }},
      {"GetStringLength", [&] { VnGetStringLength(bad); }},
      {"IsStringEmpty", [&] { VnIsStringEmpty(bad); }},
      {"GetStringUpper", [&] { VnGetStringUpper(bad); }},
      {"GetStringLower", [&] { VnGetStringLower(bad); }},
      {"StringLeft", [&] { VnStringLeft(bad, 1); }},
      {"StringRight", [&] { VnStringRight(bad, 1); }},
      {"StringMiddle", [&] { VnStringMiddle(bad, 0, 1); }},
      {"StringInsert 1", [&] { VnStringInsert(bad, good, 0); }},
      {"StringInsert 2", [&] { VnStringInsert(good, bad, 0); }},
      {"StringRemove", [&] { VnStringRemove(bad, 0, 1); }},
      {"StringFindChar", [&] { VnStringFindChar(bad, u'a', 0); }},
      {"StringFind 1", [&] { VnStringFind(bad, good, 0); }},
      {"StringFind 2", [&] { VnStringFind(good, bad, 0); }},
      {"ParseInt32", [&] { VnStringParseInt32(bad, 0, 10); }},
      {"ParseUInt32", [&] { VnStringParseUInt32(bad, 0, 10); }},
      {"ParseInt64", [&] { VnStringParseInt64(bad, 0, 10); }},
      {"ParseUInt64", [&] { VnStringParseUInt64(bad, 0, 10); }},
      {"ParseFloat", [&] { VnStringParseFloat(bad, 0.0f); }},
      {"StringToAnsi", [&] { VnStringToAnsi(bad, buffer, sizeof buffer, '?'); }},
      {"GetUtf8StringLength", [&] { VnGetUtf8StringLength(bad); }},
      {"StringToUtf8", [&] { VnStringToUtf8(bad, buffer, sizeof buffer); }},
  };
  for (const auto& operation : operations) {
    EXPECT_TRUE(vntest::Panics(operation.second)) << operation.first;
    // rfind with position 0 matches only at the start, so the message must be the first thing
    // printed.
    EXPECT_EQ(vntest::TakeConsole().rfind("[FATAL ERROR] Unmanaged string found 'ab'", 0), 0u)
        << operation.first;
  }

  // Raw texts are not strings: creation from them does not check a tag.
  EXPECT_EQ(U(VnNewString(bad)), u"ab");
  // Copying from a raw text does not run the guard, so the console stays empty.
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(StringTest, AllocationAndGuardCheckTheStack) {
  // A registered range that does not hold this thread's stack.
  static uint8_t elsewhere[64];
  // The registered range is a static array that cannot contain this thread's stack, so the stack
  // check fails.
  VnSetStackAddressArea(elsewhere, elsewhere + sizeof elsewhere);
  VN_EXPECT_PANIC(AllocString(1));
  VN_EXPECT_PANIC(CheckString(nullptr));
  // SetUp does not touch these bounds, so they are zeroed here before the next test.
  VnStackStartAddress = 0;
  VnStackEndAddress = 0;
  // The console must show error 395 from the failed stack check.
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 395"), std::string::npos);
}

/*******************************************************************************
 * Substrings
 ******************************************************************************/

TEST_F(StringTest, LeftAndRight) {
  VnString s = VnNewString(u"abcdef");
  // A count of at least the length returns the same block, even when the count is INT32_MAX. A
  // count of zero or less gives nullptr.
  EXPECT_EQ(U(VnStringLeft(s, 2)), u"ab");
  EXPECT_EQ(U(VnStringRight(s, 2)), u"ef");
  EXPECT_EQ(VnStringLeft(s, 6), s);
  EXPECT_EQ(VnStringLeft(s, 60), s);
  EXPECT_EQ(VnStringRight(s, 6), s);
  EXPECT_EQ(VnStringRight(s, INT32_MAX), s);
  EXPECT_EQ(VnStringLeft(s, 0), nullptr);
  EXPECT_EQ(VnStringRight(s, -1), nullptr);
  EXPECT_EQ(VnStringLeft(nullptr, 3), nullptr);
}

TEST_F(StringTest, Middle) {
  VnString s = VnNewString(u"abcdef");
  struct Case {
    int32_t Start;
    int32_t Count;
    std::u16string Expected;
  };
  // A negative start shortens the range. For example, start -2 with count 5 covers positions -2 to
  // 2, giving "abc". Start INT32_MIN with count INT32_MAX ends at -1 and gives nothing, showing
  // the range is computed without overflow.
  const Case cases[] = {
      {-2, 5, u"abc"},    {1, 3, u"bcd"},      {4, 100, u"ef"},  {5, 1, u"f"},
      {6, 1, u""},        {7, 2, u""},         {2, 0, u""},      {2, -3, u""},
      {-6, 6, u""},       {INT32_MIN, INT32_MAX, u""},           {-1, INT32_MIN, u""},
      {INT32_MAX, INT32_MAX, u""},
  };
  // An empty result must be nullptr, not a block of length zero.
  for (const Case& c : cases) {
    VnString r = VnStringMiddle(s, c.Start, c.Count);
    EXPECT_EQ(U(r), c.Expected) << c.Start << " " << c.Count;
    if (c.Expected.empty()) EXPECT_EQ(r, nullptr) << c.Start << " " << c.Count;
  }
  // The whole string is the string itself.
  EXPECT_EQ(VnStringMiddle(s, 0, 6), s);
  EXPECT_EQ(VnStringMiddle(s, 0, 100), s);
  EXPECT_EQ(VnStringMiddle(s, -2, 8), s);
  EXPECT_EQ(VnStringMiddle(s, -1, INT32_MAX), s);
}

TEST_F(StringTest, Insert) {
  VnString s = VnNewString(u"abc");
  VnString t = VnNewString(u"XY");
  EXPECT_EQ(U(VnStringInsert(s, t, 0)), u"XYabc");
  EXPECT_EQ(U(VnStringInsert(s, t, 1)), u"aXYbc");
  EXPECT_EQ(U(VnStringInsert(s, t, 3)), u"abcXY");
  // The position is clamped to 0 through the length, so -5 inserts at the front and 99 at the end.
  EXPECT_EQ(U(VnStringInsert(s, t, -5)), u"XYabc");
  EXPECT_EQ(U(VnStringInsert(s, t, 99)), u"abcXY");
  EXPECT_EQ(VnStringInsert(s, nullptr, 1), s);
  EXPECT_EQ(VnStringInsert(nullptr, t, 1), t);
  EXPECT_EQ(VnStringInsert(nullptr, nullptr, 0), nullptr);
}

TEST_F(StringTest, Remove) {
  VnString s = VnNewString(u"abcdef");
  struct Case {
    int32_t Start;
    int32_t Count;
    std::u16string Expected;
  };
  // Positions before 0 are cut off. For example, start -2 with count 3 removes only position 0,
  // giving "bcdef". Start -1 with count INT32_MAX removes everything, giving nullptr.
  const Case cases[] = {
      {1, 2, u"adef"},  {-2, 3, u"bcdef"},  {4, 100, u"abcd"},  {5, 1, u"abcde"},
      {0, 1, u"bcdef"}, {0, 6, u""},        {0, 100, u""},      {-1, 100, u""},
      {INT32_MIN, INT32_MAX, u"abcdef"},    {-1, INT32_MAX, u""},
  };
  for (const Case& c : cases) {
    VnString r = VnStringRemove(s, c.Start, c.Count);
    EXPECT_EQ(U(r), c.Expected) << c.Start << " " << c.Count;
    if (c.Expected.empty()) EXPECT_EQ(r, nullptr) << c.Start << " " << c.Count;
  }
  // Nothing to remove: the string itself.
  EXPECT_EQ(VnStringRemove(s, 2, 0), s);
  // When the range covers no character, the same block is returned. Start -3 with count 3 ends at
  // -1, so nothing is removed.
  EXPECT_EQ(VnStringRemove(s, 2, -4), s);
  EXPECT_EQ(VnStringRemove(s, 6, 3), s);
  EXPECT_EQ(VnStringRemove(s, 60, 3), s);
  EXPECT_EQ(VnStringRemove(s, -3, 3), s);
  EXPECT_EQ(VnStringRemove(s, -1, INT32_MIN), s);
  EXPECT_EQ(VnStringRemove(nullptr, 0, 3), nullptr);
}

/*******************************************************************************
 * Search
 ******************************************************************************/

TEST_F(StringTest, FindChar) {
  VnString s = VnNewString(u"abcabc");
  // A start outside 0 to length minus 1 gives -1. Searching for the character 0 also gives -1; the
  // terminator is not found.
  EXPECT_EQ(VnStringFindChar(s, u'c', 0), 2);
  EXPECT_EQ(VnStringFindChar(s, u'c', 3), 5);
  EXPECT_EQ(VnStringFindChar(s, u'a', 5), -1);
  EXPECT_EQ(VnStringFindChar(s, u'c', 6), -1);
  EXPECT_EQ(VnStringFindChar(s, u'a', -1), -1);
  EXPECT_EQ(VnStringFindChar(s, u'z', 0), -1);
  EXPECT_EQ(VnStringFindChar(s, 0, 0), -1);
  EXPECT_EQ(VnStringFindChar(nullptr, u'a', 0), -1);
}

TEST_F(StringTest, Find) {
  VnString s = VnNewString(u"abcabc");
  VnString bc = VnNewString(u"bc");
  EXPECT_EQ(VnStringFind(s, bc, 0), 1);
  EXPECT_EQ(VnStringFind(s, bc, 2), 4);
  EXPECT_EQ(VnStringFind(s, bc, 5), -1);
  EXPECT_EQ(VnStringFind(s, s, 0), 0);
  // A needle longer than the remaining text is never found.
  EXPECT_EQ(VnStringFind(s, VnNewString(u"abcabcd"), 0), -1);
  EXPECT_EQ(VnStringFind(s, VnNewString(u"cb"), 0), -1);
  // An empty searched string is found at the start, when the start is valid.
  EXPECT_EQ(VnStringFind(s, nullptr, 3), 3);
  EXPECT_EQ(VnStringFind(s, nullptr, 6), -1);
  EXPECT_EQ(VnStringFind(s, nullptr, -1), -1);
  EXPECT_EQ(VnStringFind(nullptr, nullptr, 0), -1);
  EXPECT_EQ(VnStringFind(nullptr, bc, 0), -1);
  EXPECT_EQ(VnStringFind(s, bc, -1), -1);
}

/*******************************************************************************
 * Parsing
 ******************************************************************************/

TEST_F(StringTest, ParseIntegers) {
  struct Case {
    const char16_t* Text;
    int32_t Radix;
    int32_t Expected;
  };
  const int32_t def = -777;
  // Leading whitespace and one sign are skipped, then digits are read until the first invalid one.
  // For example, "778" in radix 8 gives 7 x 8 + 7 = 63. Values wrap modulo 2^32, so 4294967297
  // gives 1. A radix other than 2, 8 or 16 reads as decimal. A no-break space is not skipped.
  const Case cases[] = {
      {u"  -12a", 10, -12},   {u"a12", 10, def},       {u"ff", 16, 255},
      {u"FF", 16, 255},       {u"+7fG", 16, 127},      {u"101", 2, 5},
      {u"1021", 2, 2},        {u"778", 8, 63},         {u"12", 3, 12},
      {u"12", 0, 12},         {u"\t\n\v\f\r 5", 10, 5}, {u"-", 10, def},
      {u"+", 10, def},        {u"", 10, def},          {u"- 5", 10, def},
      {u"++5", 10, def},      {u"0x1A", 16, 0},        {u"2147483648", 10, INT32_MIN},
      {u"4294967297", 10, 1}, {u"-2147483648", 10, INT32_MIN},
      {u"\u00A05", 10, def},  {u"007", 10, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VnStringParseInt32(VnNewString(c.Text), def, c.Radix), c.Expected)
        << std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text));
  EXPECT_EQ(VnStringParseInt32(nullptr, def, 10), def);

  // A minus sign in the unsigned parsers negates modulo 2^32 or 2^64. So "-1" gives 0xFFFFFFFF and
  // "-2" gives UINT64_MAX - 1.
  EXPECT_EQ(VnStringParseUInt32(VnNewString(u"-1"), 5, 10), 0xFFFFFFFFu);
  EXPECT_EQ(VnStringParseUInt32(VnNewString(u"4294967295"), 5, 10), 0xFFFFFFFFu);
  EXPECT_EQ(VnStringParseUInt32(VnNewString(u"x"), 5, 10), 5u);
  EXPECT_EQ(VnStringParseInt64(VnNewString(u"-9223372036854775808"), 1, 10), INT64_MIN);
  EXPECT_EQ(VnStringParseInt64(VnNewString(u"7fffffffffffffff"), 1, 16), INT64_MAX);
  EXPECT_EQ(VnStringParseInt64(nullptr, -3, 10), -3);
  EXPECT_EQ(VnStringParseUInt64(VnNewString(u"18446744073709551617"), 0, 10), 1u);
  EXPECT_EQ(VnStringParseUInt64(VnNewString(u"-2"), 0, 10), UINT64_MAX - 1);
  // A leading space is skipped, and "1111" in radix 2 is 8 + 4 + 2 + 1 = 15.
  EXPECT_EQ(VnStringParseUInt64(VnNewString(u" 1111"), 9, 2), 15u);
}

TEST_F(StringTest, ParseFloat) {
  const float def = -42.0f;
  struct Exact {
    const char16_t* Text;
    float Expected;
  };
  // A number needs at least one mantissa digit, before or after the point, or the default is
  // returned. An exponent marker without digits is ignored, so "5e" gives 5. Exponents outside the
  // float range saturate to infinity or zero, and a zero mantissa stays zero.
  const Exact exact[] = {
      {u"2.5", 2.5f},   {u".5", 0.5f},   {u"-.5", -0.5f}, {u"  +4", 4.0f},
      {u"7.", 7.0f},    {u"1e3", 1000.0f}, {u"5e", 5.0f}, {u"5e+", 5.0f},
      {u"3E0", 3.0f},   {u"12x", 12.0f}, {u"1e-1x", 0.1f}, {u"0.0", 0.0f},
      {u".", def},      {u"-.e1", def},  {u"abc", def},   {u"", def},
      {u"+-1", def},    {u"e5", def},
      // Exponents beyond the float range, whatever their digits (they once
      // wrapped at 2^32), and zero mantissas with large exponents (once NaN
      // through 0 x infinity).
      {u"1e4294967297", INFINITY}, {u"1e4294967296", INFINITY}, {u"1e99999999999999999999", INFINITY},
      {u"-2e40", -INFINITY},       {u"1e-4294967297", 0.0f},    {u"3e-4294967295", 0.0f},
      {u"0e39", 0.0f},             {u"0e4294967296", 0.0f},     {u"0.000e-99999", 0.0f},
  };
  // Equality is exact here, because every expected value is representable and each comparison
  // involves infinity or zero, or neither.
  for (const Exact& c : exact)
    EXPECT_EQ(VnStringParseFloat(VnNewString(c.Text), def), c.Expected)
        << std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text));
  EXPECT_EQ(VnStringParseFloat(nullptr, def), def);
  // The sign of a zero result is kept.
  EXPECT_TRUE(std::signbit(VnStringParseFloat(VnNewString(u"-0"), def)));

  // Decimal texts land within a few units of the last place of the exact value.
  for (const char* text : {"3.14159", "123.456", "-0.001", "1.5E-2", "6.02e23", "  99.99"}) {
    const std::string utf8 = text;
    // Str builds a runtime string from the UTF-8 text, and the standard strtof gives the reference
    // value.
    VnString s = vntest::Str(text);
    const float expected = std::strtof(utf8.c_str(), nullptr);
    // The tolerance is relative, one millionth of the expected magnitude.
    EXPECT_NEAR(VnStringParseFloat(s, def), expected, std::fabs(expected) * 1e-6f) << text;
  }
}

/*******************************************************************************
 * Conversions to 8-bit texts
 ******************************************************************************/

TEST_F(StringTest, ToAnsi) {
  VnString s = VnNewString(u"a\u00E9\u20ACb");
  char buffer[16];
  std::memset(buffer, 'Z', sizeof buffer);
  // The result counts bytes written, including the terminator. Characters above 255 become the
  // replacement byte, so four characters plus the terminator give 5.
  EXPECT_EQ(VnStringToAnsi(s, buffer, 16, '?'), 5);
  EXPECT_STREQ(buffer, "a\xE9?b");

  std::memset(buffer, 'Z', sizeof buffer);
  // With room for three bytes, two characters and the terminator are written.
  EXPECT_EQ(VnStringToAnsi(s, buffer, 3, '?'), 3);
  EXPECT_STREQ(buffer, "a\xE9");

  std::memset(buffer, 'Z', sizeof buffer);
  // A size of zero or less writes nothing, not even a terminator, and returns 0.
  EXPECT_EQ(VnStringToAnsi(s, buffer, 0, '?'), 0);
  EXPECT_EQ(VnStringToAnsi(s, buffer, -3, '?'), 0);
  EXPECT_EQ(buffer[0], 'Z');

  // The empty string still gets a terminator, so the result is 1.
  EXPECT_EQ(VnStringToAnsi(nullptr, buffer, 4, '?'), 1);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(StringTest, ToUtf8) {
  VnString s = VnNewString(u"A\u00E9\u20AC");
  // The UTF-8 length excludes the terminator: 1 + 2 + 3 = 6 bytes for these characters.
  EXPECT_EQ(VnGetUtf8StringLength(s), 6);
  EXPECT_EQ(VnGetUtf8StringLength(nullptr), 0);

  char buffer[16];
  EXPECT_EQ(VnStringToUtf8(s, buffer, 16), 7);
  EXPECT_EQ(std::string(buffer, 7), std::string("A\xC3\xA9\xE2\x82\xAC", 7));

  // Stops before the character that would not fit, even when a later one would.
  struct Case {
    int32_t Size;
    int32_t Written;
    std::string Bytes;
  };
  // A character is written only when it and the terminator both fit. With size 6, the three bytes
  // of the euro sign would need 4 + 3 = 7, so writing stops after four bytes.
  const Case cases[] = {
      {1, 1, std::string("", 1)},          {2, 2, std::string("A", 2)},
      {3, 2, std::string("A", 2)},         {4, 4, std::string("A\xC3\xA9", 4)},
      {6, 4, std::string("A\xC3\xA9", 4)}, {7, 7, std::string("A\xC3\xA9\xE2\x82\xAC", 7)},
  };
  for (const Case& c : cases) {
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(VnStringToUtf8(s, buffer, c.Size), c.Written) << c.Size;
    EXPECT_EQ(std::string(buffer, (size_t)c.Written), c.Bytes) << c.Size;
  }

  // A first character of three bytes in a three-byte buffer: only the terminator.
  VnString euro = VnNewString(u"\u20ACa");
  std::memset(buffer, 'Z', sizeof buffer);
  // The euro sign needs three bytes plus the terminator, so only the terminator is written. The
  // byte after it is untouched.
  EXPECT_EQ(VnStringToUtf8(euro, buffer, 3), 1);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 'Z');

  // No room at all: nothing is written.
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_EQ(VnStringToUtf8(s, buffer, 0), 0);
  EXPECT_EQ(VnStringToUtf8(s, buffer, -1), 0);
  EXPECT_EQ(buffer[0], 'Z');
  EXPECT_EQ(VnStringToUtf8(nullptr, buffer, 5), 1);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(StringTest, Utf8RoundTripOfEveryCodeUnit) {
  std::u16string all;
  // Every code unit from 1 to 0xFFFF is included, surrogates too, each encoded on its own.
  for (uint32_t c = 1; c <= 0xFFFF; c++) all.push_back((char16_t)c);
  VnString s = VnNewString(all.c_str());
  ASSERT_NE(s, nullptr);

  const int32_t bytes = VnGetUtf8StringLength(s);
  // The length is 127 one-byte, 1920 two-byte and 63488 three-byte units: 127 + 3840 + 190464 =
  // 194431.
  EXPECT_EQ(bytes, 0x7F * 1 + (0x800 - 0x80) * 2 + (0x10000 - 0x800) * 3);
  // One extra byte holds the terminator that VnStringToUtf8 appends.
  std::vector<char> buffer((size_t)bytes + 1);
  ASSERT_EQ(VnStringToUtf8(s, buffer.data(), bytes + 1), bytes + 1);
  EXPECT_EQ(buffer[(size_t)bytes], 0);
  // Decoding the bytes written gives back every original code unit, which shows the encoding
  // round-trips.
  EXPECT_EQ(U(VnNewStringUtf8(buffer.data(), bytes)), all);

  // The helpers of the tests agree.
  EXPECT_EQ(vntest::Utf8(vntest::Str("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC")),
            "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");
}

/*******************************************************************************
 * Case conversion
 ******************************************************************************/

// The case rules, written out as predicates over the code, with the pair
// tables for every other code below 1330.
bool In(uint32_t aCode, uint32_t aFirst, uint32_t aLast) {
  // Both bounds are inclusive.
  return aCode >= aFirst && aCode <= aLast;
}

// Codes from 1330 up are unchanged. Fixed ranges are shifted by an offset. In alternating ranges,
// one parity is the lower case of its neighbour. The remaining codes come from the pair map.
uint32_t ReferenceUpper(uint32_t c) {
  static const std::map<uint32_t, uint32_t> pairs = {
      {181, 924}, {255, 376}, {305, 73}, {383, 83}, {384, 579}, {387, 386},
      {389, 388}, {392, 391}, {396, 395}, {402, 401}, {405, 502}, {409, 408},
      {410, 573}, {414, 544}, {424, 423}, {429, 428}, {432, 431}, {436, 435},
      {438, 437}, {441, 440}, {445, 444}, {447, 503}, {453, 452}, {454, 452},
      {456, 455}, {457, 455}, {459, 458}, {460, 458}, {477, 398}, {498, 497},
      {499, 497}, {501, 500}, {572, 571}, {575, 11390}, {576, 11391}, {578, 577},
      {592, 11375}, {593, 11373}, {594, 11376}, {595, 385}, {596, 390}, {598, 393},
      {599, 394}, {601, 399}, {603, 400}, {608, 403}, {611, 404}, {616, 407},
      {617, 406}, {619, 11362}, {623, 412}, {625, 11374}, {626, 413}, {629, 415},
      {637, 11364}, {640, 422}, {643, 425}, {648, 430}, {649, 580}, {650, 433},
      {651, 434}, {652, 581}, {658, 439}, {837, 921}, {881, 880}, {883, 882},
      {887, 886}, {940, 902}, {962, 931}, {972, 908}, {973, 910}, {974, 911},
      {976, 914}, {977, 920}, {981, 934}, {982, 928}, {983, 975}, {1008, 922},
      {1009, 929}, {1010, 1017}, {1011, 895}, {1013, 917}, {1016, 1015}, {1019, 1018},
      {1231, 1216},
  };
  const bool odd = (c & 1) != 0;
  if (c >= 1330) return c;
  if (In(c, 97, 122) || In(c, 224, 246) || In(c, 248, 254)) return c - 32;
  if (In(c, 891, 893)) return c + 130;
  if (In(c, 941, 943)) return c - 37;
  if (In(c, 945, 961) || In(c, 963, 971) || In(c, 1072, 1103)) return c - 32;
  if (In(c, 1104, 1119)) return c - 80;
  // In these ranges an odd code is lower case. For example, 257 maps to 256.
  if (odd && (In(c, 257, 303) || In(c, 307, 311) || In(c, 331, 375) || In(c, 417, 421) ||
              In(c, 479, 495) || In(c, 505, 543) || In(c, 547, 563) || In(c, 583, 591) ||
              In(c, 985, 1007) || In(c, 1121, 1153) || In(c, 1163, 1215) ||
              In(c, 1233, 1327)))
    return c - 1;
  // In these ranges an even code is lower case. For example, 314 maps to 313.
  if (!odd && (In(c, 314, 328) || In(c, 378, 382) || In(c, 462, 476) || In(c, 1218, 1230)))
    return c - 1;
  // Any code not matched so far is looked up in the table and otherwise maps to itself.
  const auto pair = pairs.find(c);
  return pair == pairs.end() ? c : pair->second;
}

// This mirrors ReferenceUpper in the other direction, with the parities swapped. For example, 'A'
// (65) maps to 97 and 256 maps to 257.
uint32_t ReferenceLower(uint32_t c) {
  static const std::map<uint32_t, uint32_t> pairs = {
      {304, 105}, {376, 255}, {385, 595}, {386, 387}, {388, 389}, {390, 596},
      {391, 392}, {393, 598}, {394, 599}, {395, 396}, {398, 477}, {399, 601},
      {400, 603}, {401, 402}, {403, 608}, {404, 611}, {406, 617}, {407, 616},
      {408, 409}, {412, 623}, {413, 626}, {415, 629}, {422, 640}, {423, 424},
      {425, 643}, {428, 429}, {430, 648}, {431, 432}, {433, 650}, {434, 651},
      {435, 436}, {437, 438}, {439, 658}, {440, 441}, {444, 445}, {452, 454},
      {453, 454}, {455, 457}, {456, 457}, {458, 460}, {497, 499}, {498, 499},
      {500, 501}, {502, 405}, {503, 447}, {544, 414}, {570, 11365}, {571, 572},
      {573, 410}, {574, 11366}, {577, 578}, {579, 384}, {580, 649}, {581, 652},
      {880, 881}, {882, 883}, {886, 887}, {895, 1011}, {902, 940}, {908, 972},
      {910, 973}, {911, 974}, {975, 983}, {1012, 952}, {1015, 1016}, {1017, 1010},
      {1018, 1019}, {1216, 1231},
  };
  const bool odd = (c & 1) != 0;
  if (c >= 1330) return c;
  if (In(c, 65, 90) || In(c, 192, 214) || In(c, 216, 222)) return c + 32;
  if (In(c, 904, 906)) return c + 37;
  if (In(c, 913, 929) || In(c, 931, 939) || In(c, 1040, 1071)) return c + 32;
  if (In(c, 1021, 1023)) return c - 130;
  if (In(c, 1024, 1039)) return c + 80;
  if (!odd && (In(c, 256, 302) || In(c, 306, 310) || In(c, 330, 374) || In(c, 416, 420) ||
               In(c, 478, 494) || In(c, 504, 542) || In(c, 546, 562) || In(c, 582, 590) ||
               In(c, 984, 1006) || In(c, 1120, 1152) || In(c, 1162, 1214) ||
               In(c, 1232, 1326)))
    return c + 1;
  if (odd && (In(c, 313, 327) || In(c, 377, 381) || In(c, 459, 475) || In(c, 1217, 1229)))
    return c + 1;
  const auto pair = pairs.find(c);
  return pair == pairs.end() ? c : pair->second;
}

TEST_F(StringTest, CharCaseMatchesTheRulesForEveryCode) {
  // ASSERT stops at the first mismatching code instead of reporting thousands. The streamed code
  // shows which one failed.
  for (uint32_t c = 0; c <= 0xFFFF; c++) {
    ASSERT_EQ(VnGetCharUpper((VnChar)c), ReferenceUpper(c)) << c;
    ASSERT_EQ(VnGetCharLower((VnChar)c), ReferenceLower(c)) << c;
    // The internal ToLower helper must agree with the public lower-case function for every code.
    ASSERT_EQ(ToLower((VnChar)c), ReferenceLower(c)) << c;
  }
  EXPECT_EQ(VnGetCharUpper(255), 376);
  EXPECT_EQ(VnGetCharUpper(1377), 1377);
  EXPECT_EQ(VnGetCharLower(304), 105);
  EXPECT_EQ(VnGetCharUpper(u'z'), u'Z');
  EXPECT_EQ(VnGetCharLower(u'Q'), u'q');
  EXPECT_EQ(VnGetCharUpper(0), 0);
  EXPECT_EQ(VnGetCharLower(0xFFFF), 0xFFFF);
}

TEST_F(StringTest, StringCaseAlwaysCopies) {
  VnString s = VnNewString(u"Gr\u00FC\u00DFe \u00FF \u0430!");
  // Each character is mapped on its own. U+00DF is unchanged, because it has no upper-case entry
  // in the rules. U+00FF maps to U+0178 through the pair table.
  EXPECT_EQ(U(VnGetStringUpper(s)), u"GR\u00DC\u00DFE \u0178 \u0410!");
  EXPECT_EQ(U(VnGetStringLower(s)), u"gr\u00FC\u00DFe \u00FF \u0430!");

  VnString upper = VnNewString(u"ABC");
  // A new block is returned even when no character changes.
  VnString copy = VnGetStringUpper(upper);
  EXPECT_NE(copy, upper);
  EXPECT_EQ(U(copy), u"ABC");
  EXPECT_NE(VnGetStringLower(VnNewString(u"abc")), nullptr);
  EXPECT_EQ(VnGetStringUpper(nullptr), nullptr);
  EXPECT_EQ(VnGetStringLower(nullptr), nullptr);
}

/*******************************************************************************
 * Out of memory
 ******************************************************************************/

TEST_F(StringTest, FailedAllocationYieldsTheEmptyString) {
  // This repeats SetUp with a 4096-byte heap, so allocations run out quickly.
  VnDisposeStrings(1);
  vntest::InitHeap(4096);
  vntest::ClearConsole();
  const int32_t memory = VnStringsMemory;
  const int32_t count = VnNoOfStrings;

  // 5000 characters cannot fit in 4096 bytes. A request of INT32_MAX characters is too large for
  // any block size. Both give nullptr and leave the counters unchanged.
  EXPECT_EQ(VnNewStringChar(u'x', 5000), nullptr);
  EXPECT_EQ(VnNewStringChar(u'x', INT32_MAX), nullptr);  // beyond any request size
  EXPECT_EQ(VnStringsMemory, memory);
  EXPECT_EQ(VnNoOfStrings, count);
  const std::string console = vntest::TakeConsole();
  // A failed allocation prints error 3 but does not halt.
  EXPECT_NE(console.find("VNTR ERROR: code: 3\r\n"), std::string::npos) << console;
  EXPECT_EQ(console.find("PANIC"), std::string::npos) << console;

  // Exhaust the pool with small strings, keeping one shared string.
  VnString shared = VnShareString(VnNewString(u"ab"));
  VnString owned = VnNewString(u"cd");
  ASSERT_TRUE(shared && owned);
  int32_t made = 0;
  while (VnNewStringChar(u'y', 8)) made++;
  EXPECT_GT(made, 0);
  while (VnNewStringChar(u'y', 1)) made++;
  // Output from the filling loops is dropped so the next check sees only the operations below.
  vntest::ClearConsole();

  // Every operation that needs a new block returns the empty string once the pool is full.
  EXPECT_EQ(VnConcatString(shared, owned), nullptr);
  EXPECT_EQ(VnConcatStringChar(shared, u'!'), nullptr);
  EXPECT_EQ(VnGetStringUpper(shared), nullptr);
  EXPECT_EQ(VnStringLeft(shared, 1), nullptr);
  EXPECT_EQ(VnNewStringInt(12, 0, 10), nullptr);
  EXPECT_EQ(VnNewStringUtf8("xyz", 3), nullptr);
  // A shared string must be copied before changing it, and the copy fails, so the result is
  // nullptr and the original keeps "ab".
  EXPECT_EQ(VnSetStringChar(shared, 0, u'X'), nullptr);  // the copy cannot be made
  EXPECT_EQ(U(shared), u"ab");
  EXPECT_EQ(VnSetStringChar(owned, 0, u'X'), owned);     // in place needs no memory
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 3"), std::string::npos);

  // The collector's string phase gives the memory back.
  EXPECT_EQ(VnDisposeStrings(1), made + 2);
  EXPECT_NE(VnNewStringChar(u'z', 8), nullptr);
}

}  // namespace
