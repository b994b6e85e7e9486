// The table generator of the bidirectional text: the class byte of a code
// point and the tables it builds from the Unicode Character Database
// (/usr/share/unicode, unicode-data; skipped without it).
#include <gtest/gtest.h>

#include <string>

#include "ucd_database.h"

namespace {

TEST(UcdTables, ClassByteFoldsJoiningBracketsAndIgnorables) {
  struct Case {
    const char* Class;
    char Joining, Bracket;
    bool Mirrored, Ignorable;
    int Byte;
  } cases[] = {
      {"L", 'U', 0, false, false, 0x01},
      {"AL", 'R', 0, false, false, 24},
      {"AL", 'L', 0, false, false, 25},
      {"AL", 'D', 0, false, false, 26},
      {"AL", 'C', 0, false, false, 27},
      {"AL", 'T', 0, false, false, 3},   // transparent: plain AL
      {"R", 'D', 0, false, false, 2},    // joining only for class AL
      {"ON", 'U', 'o', true, false, 14 | 0x20},
      {"ON", 'U', 'c', true, false, 14 | 0x40},
      {"ON", 'U', 0, true, false, 14 | 0x60},
      {"BN", 'U', 0, false, true, 10 | 0x80},
      {"AL", 'U', 0, false, true, 3 | 0x80},
  };
  for (const Case& t : cases) {
    ucd::CharProperties p;
    p.BidiClass = static_cast<uint8_t>(ucd::BidiClassNumber(t.Class));
    p.Joining = t.Joining;
    p.Bracket = t.Bracket;
    p.Mirrored = t.Mirrored;
    p.Ignorable = t.Ignorable;
    uint8_t byte = 0;
    std::string error;
    ASSERT_TRUE(ucd::ClassByte(p, byte, error)) << error;
    EXPECT_EQ(byte, t.Byte) << t.Class << " " << t.Joining;
  }
  ucd::CharProperties both;
  both.BidiClass = static_cast<uint8_t>(ucd::BidiClassNumber("AL"));
  both.Joining = 'D';
  both.Mirrored = true;
  uint8_t byte;
  std::string error;
  EXPECT_FALSE(ucd::ClassByte(both, byte, error));
  EXPECT_NE(error, "");
  EXPECT_EQ(ucd::BidiClassNumber("PDI"), 23);
  EXPECT_EQ(ucd::BidiClassNumber("XX"), 0);
}

TEST(UcdTables, MissingDatabaseIsReported) {
  ucd::Database db;
  std::string error;
  EXPECT_FALSE(ucd::LoadDatabase("/nonexistent-ucd", db, error));
  EXPECT_NE(error.find("UnicodeData.txt"), std::string::npos);
}

TEST(UcdTables, TablesFromTheDatabase) {
  ucd::Database db;
  std::string error;
  if (!ucd::LoadDatabase("/usr/share/unicode", db, error)) GTEST_SKIP() << error;
  ucd::BidiTables tables;
  ASSERT_TRUE(ucd::BuildTables(db, tables, error)) << error;
  // Ranges start at 0, ascend, and merge equal neighbours.
  ASSERT_FALSE(tables.RangeStarts.empty());
  EXPECT_EQ(tables.RangeStarts[0], 0);
  for (size_t i = 1; i < tables.RangeStarts.size(); i++) {
    EXPECT_LT(tables.RangeStarts[i - 1], tables.RangeStarts[i]);
    EXPECT_NE(tables.RangeValues[i - 1], tables.RangeValues[i]);
  }
  EXPECT_EQ(tables.LamAlef.size(), 13u);
  EXPECT_EQ(tables.LamAlef[0x0C], 0xFEFB);
  // Unassigned code points take their block's default class: R in the
  // Hebrew block, AL in the Arabic blocks, BN for noncharacters.
  EXPECT_EQ(db.Chars[0x05FF].BidiClass, ucd::BidiClassNumber("R"));
  EXPECT_EQ(db.Chars[0x07BF].BidiClass, ucd::BidiClassNumber("AL"));
  EXPECT_EQ(db.Chars[0xFDD0].BidiClass, ucd::BidiClassNumber("BN"));
  EXPECT_EQ(db.Chars[0x2065].BidiClass, ucd::BidiClassNumber("BN"));
  EXPECT_TRUE(db.Chars[0x2065].Ignorable);
  // The source names every table and its size.
  std::string source = ucd::WriteTablesSource(tables, db.Version);
  for (const char* name : {"VnBidiClassStarts[", "VnBidiClassValues[", "VnBidiMirrorPairs[",
                           "VnBidiArabicForms[", "VnBidiLamAlef[", "VnBidiNoOfClassRanges = "})
    EXPECT_NE(source.find(name), std::string::npos) << name;
  EXPECT_NE(source.find("VnBidiNoOfClassRanges = " + std::to_string(tables.RangeStarts.size()) + ";"),
            std::string::npos);
}

}  // namespace
