// The string-table builder: its source format, the layout of the tables,
// the generated C++, and a unit generated at build time loaded through the
// firmware's string-constant cache.
#include <string>
#include <vector>

#include "string_table.h"
#include "support/vntest.h"
#include "ToolSampleStrings.h"

namespace {

std::vector<vnres::StringEntry> Parse(const std::string& aSource) {
  std::vector<vnres::StringEntry> entries;
  std::string error;
  EXPECT_TRUE(vnres::ParseStringSource(aSource, "unit.strings", &entries, &error)) << error;
  return entries;
}

TEST(StringSource, EntriesEscapesAndContinuations) {
  std::vector<vnres::StringEntry> entries = Parse(
      "# comment\n"
      "\n"
      "First = \"one\"\r\n"
      "  Second=\"a\" \"b\"  # joined\n"
      "Third = \"x\\ty\\n\\\\\\\"\\u00E9\\uFFFF\"\n"
      "        \"continued\"\n"
      "Utf8 = \"\xC3\xA9\xE2\x80\xA6\xEF\xBF\xBD\"\n"
      "Empty = \"\"\n");
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].Name, "First");
  EXPECT_EQ(entries[0].Text, u"one");
  EXPECT_EQ(entries[0].Line, 3);
  EXPECT_EQ(entries[1].Text, u"ab");
  EXPECT_EQ(entries[2].Text, u"x\ty\n\\\"\u00E9\uFFFFcontinued");
  EXPECT_EQ(entries[3].Text, u"\u00E9\u2026\uFFFD");
  EXPECT_EQ(entries[4].Text, u"");
}

TEST(StringSource, ErrorsNameTheLine) {
  struct Case {
    std::string source;
    std::string message;
  };
  const Case cases[] = {
      {"A = \"x\"\nA = \"y\"\n", "unit.strings:2: 'A' is defined twice"},
      {"1A = \"x\"\n", "unit.strings:1: '1A' is not a name"},
      {"A \"x\"\n", "unit.strings:1: '=' expected after the name"},
      {"A = x\n", "unit.strings:1: a quoted text expected"},
      {"A = \"x\n", "unit.strings:1: the quoted text is not closed"},
      {"A = \"x\" y\n", "unit.strings:1: unexpected text after the quoted text"},
      {"\"x\"\n", "unit.strings:1: a quoted text without a name before it"},
      {"A = \"\\q\"\n", "unit.strings:1: unknown escape \\q"},
      {"A = \"\\u12\"\n", "unit.strings:1: \\u needs four hexadecimal digits"},
      {"A = \"\\u0000\"\n", "unit.strings:1: the character U+0000 cannot be part of a string"},
      {"A = \"\\uD800\"\n", "unit.strings:1: a surrogate code point"},
      {"A = \"\xF0\x9F\x98\x80\"\n", "unit.strings:1: a character beyond U+FFFF"},
      {"A = \"\xC0\x80\"\n", "unit.strings:1: invalid UTF-8 (overlong form)"},
      {"A = \"\xE2\x80\"\n", "unit.strings:1: invalid UTF-8"},
      {"A = \"\xFF\"\n", "unit.strings:1: invalid UTF-8"},
      {"A = \"a\tb\"\n", "unit.strings:1: a control character"},
      {"# x\n\nA = \"\"\nB = 1\n", "unit.strings:4: a quoted text expected"},
  };
  for (const Case& c : cases) {
    std::vector<vnres::StringEntry> entries;
    std::string error;
    EXPECT_FALSE(vnres::ParseStringSource(c.source, "unit.strings", &entries, &error)) << c.source;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(StringLayout, EntriesChainAndOffsetsPointAtTheText) {
  std::vector<vnres::StringEntry> entries = Parse("A = \"ab\"\nB = \"\"\nC = \"xyz\"\nD = \"ab\"\n");
  vnres::StringLayout layout;
  std::string error;
  ASSERT_TRUE(vnres::LayOutStrings(entries, vnres::kDefaultMaxTableBytes, &layout, &error));
  ASSERT_EQ(layout.Tables.size(), 1u);
  const std::vector<uint16_t> expected{5, 0x564E, 'a', 'b', 0, 3, 0x564E, 0,
                                       6, 0x564E, 'x', 'y', 'z', 0, 0};
  EXPECT_EQ(layout.Tables[0], expected);
  ASSERT_EQ(layout.Places.size(), 4u);
  EXPECT_EQ(layout.Places[0].Offset, 2);
  EXPECT_EQ(layout.Places[1].Offset, 7);
  EXPECT_EQ(layout.Places[2].Offset, 10);
  EXPECT_EQ(layout.Places[3].Offset, 2);  // equal texts share the entry
}

TEST(StringLayout, TablesAreSplitAtTheirLimit) {
  // Each entry takes 2 x (10 + 3) bytes; a table of at most 60 bytes holds
  // two of them and the closing 0.
  std::string source;
  for (int i = 0; i < 5; i++)
    source += "S" + std::to_string(i) + " = \"" + static_cast<char>('a' + i) + "123456789\"\n";
  std::vector<vnres::StringEntry> entries = Parse(source);
  vnres::StringLayout layout;
  std::string error;
  ASSERT_TRUE(vnres::LayOutStrings(entries, 54, &layout, &error));
  ASSERT_EQ(layout.Tables.size(), 3u);
  EXPECT_EQ(layout.Tables[0].size(), 27u);
  EXPECT_EQ(layout.Tables[2].size(), 14u);
  EXPECT_EQ(layout.Places[4].Table, 2u);
  EXPECT_EQ(layout.Places[4].Offset, 2);
  // A string longer than the limit gets a table of its own.
  ASSERT_TRUE(vnres::LayOutStrings(entries, 8, &layout, &error));
  EXPECT_EQ(layout.Tables.size(), 5u);
}

TEST(StringLayout, AStringTooLongForTheDistanceWord) {
  std::vector<vnres::StringEntry> entries(1);
  entries[0].Name = "Huge";
  entries[0].Text.assign(0xFFFD, u'x');
  vnres::StringLayout layout;
  std::string error;
  EXPECT_FALSE(vnres::LayOutStrings(entries, 1 << 20, &layout, &error));
  EXPECT_EQ(error, "the string 'Huge' is too long for a string table");
  entries[0].Text.pop_back();  // 0xFFFC characters: distance 0xFFFF
  EXPECT_TRUE(vnres::LayOutStrings(entries, 1 << 20, &layout, &error));
}

TEST(StringUnit, GeneratedDeclarationsAndTables) {
  vnres::StringUnitOptions options;
  options.Unit = "Demo";
  options.Prefix = "Demo";
  options.Input = "Demo.strings";
  options.HeaderName = "DemoStrings.h";
  vnres::GeneratedUnit unit;
  std::string error;
  ASSERT_TRUE(vnres::GenerateStringUnit(Parse("Hello = \"Hi\\\\ \\u00E9\"\nBye = \"Bye\"\n"),
                                        options, &unit, &error))
      << error;
  EXPECT_EQ(unit.Header,
            "// Generated by vnrestool strings from Demo.strings; do not edit.\n"
            "#ifndef VNRES_DEMOSTRINGS_H\n"
            "#define VNRES_DEMOSTRINGS_H\n"
            "\n"
            "#include \"vnrte.h\"\n"
            "\n"
            "extern const VnStringConstant DemoHello;\n"
            "extern const VnStringConstant DemoBye;\n"
            "\n"
            "#endif\n");
  EXPECT_NE(unit.Source.find("#include \"DemoStrings.h\"\n"), std::string::npos);
  EXPECT_NE(unit.Source.find("VN_RESOURCE_SECTION static const VnStringTable DemoStringTable0[] = {\n"
                             "    0x0000001Eu,"),
            std::string::npos)
      << unit.Source;
  // Beside the table the record of its size, by which the cache bounds it.
  EXPECT_NE(unit.Source.find("};\nVN_RESOURCE_EXTENT(DemoStringTable0);\n"), std::string::npos)
      << unit.Source;
  EXPECT_NE(unit.Source.find("// \"Hi\\\\ \\u00E9\"\n"
                             "const VnStringConstant DemoHello = {DemoStringTable0, 2};\n"),
            std::string::npos)
      << unit.Source;
  EXPECT_NE(unit.Source.find("const VnStringConstant DemoBye = {DemoStringTable0, 10};\n"),
            std::string::npos);

  options.Unit = "not a name";
  EXPECT_FALSE(vnres::GenerateStringUnit({}, options, &unit, &error));
}

TEST(StringUnit, CompressedTableExpandsToItsEntries) {
  vntest::InitHeap();
  std::vector<uint16_t> chars{5, 0x564E, 'a', 'b', 0, 0};
  std::vector<uint32_t> table = vnres::CompressTable(chars);
  EXPECT_EQ(table[0], 12u);
  std::vector<uint16_t> out(6);
  EXPECT_EQ(VnDecompressBounded(table.data() + 1, static_cast<uint32_t>((table.size() - 1) * 4),
                                out.data(), 12, 0, 0),
            12);
  EXPECT_EQ(out, chars);
  VnReleaseDecompressBuffers();
}

// --- the unit generated at build time ---------------------------------------------

class GeneratedUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    strings_ = VnStringsMemory;
    count_ = VnNoOfStrings;
  }
  void TearDown() override {
    VnReclaimMemory();  // nothing locked: the cache is emptied
    EXPECT_EQ(VnStringsMemory, strings_);
    EXPECT_EQ(VnNoOfStrings, count_);
  }
  int32_t strings_ = 0;
  int32_t count_ = 0;
};

TEST_F(GeneratedUnit, ConstantsLoadTheirTexts) {
  EXPECT_EQ(vntest::Utf8(VnLoadString(&ToolSampleGreeting)), "Hello, world");
  EXPECT_EQ(vntest::Utf8(VnLoadString(&ToolSampleEmpty)), "");
  EXPECT_EQ(vntest::Utf8(VnLoadString(&ToolSampleQuoted)), "say \"cheese\"\\");
  EXPECT_EQ(vntest::Utf8(VnLoadString(&ToolSampleUmlauts)), "Gr\xC3\xB6\xC3\x9F" "e \xE2\x80\x93 20 \xC2\xB0" "C");
  EXPECT_EQ(vntest::Utf8(VnLoadString(&ToolSampleEscapes)), "tab\tnew\nline\xE2\x80\xA6");
  EXPECT_EQ(vntest::Utf8(VnLoadString(&ToolSampleLong)), "A text that goes on over two lines.");

  // One table: one block of the cache, its six distinct strings counted.
  VnString greeting = VnLoadString(&ToolSampleGreeting);
  EXPECT_EQ(VnLoadString(&ToolSampleAgain), greeting);
  EXPECT_EQ(VnNoOfStrings, count_ + 6);
  EXPECT_EQ(greeting[-1], VN_STRING_TAG_SHARED);
  EXPECT_EQ(ToolSampleGreeting.Table, ToolSampleLong.Table);
  EXPECT_EQ(VnLoadString(&ToolSampleLong) - greeting,
            ToolSampleLong.Offset - ToolSampleGreeting.Offset);
}

}  // namespace
