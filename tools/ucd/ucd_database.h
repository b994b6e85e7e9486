// The character tables of the engine's bidirectional text, built from the
// Unicode Character Database: the class table (Bidi_Class, bracket and
// mirroring properties, Arabic joining types and Default_Ignorable_Code_Point
// folded into one byte per range of the Basic Multilingual Plane), the
// mirror pairs, the Arabic presentation forms and the LAM-ALEF ligatures.
#ifndef VN_UCD_DATABASE_H
#define VN_UCD_DATABASE_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ucd {

// The class numbers of the engine (1 L .. 23 PDI); 0 for an unknown name.
int BidiClassNumber(const std::string& aShortName);

// Class byte values 24 to 27: class AL with kind right-, left-, dual-joining
// or join-causing.
constexpr uint8_t kJoiningRight = 24;
constexpr uint8_t kJoiningLeft = 25;
constexpr uint8_t kJoiningDual = 26;
constexpr uint8_t kJoiningCausing = 27;
constexpr uint8_t kBracketOpening = 1 << 5;
constexpr uint8_t kBracketClosing = 2 << 5;
constexpr uint8_t kMirrored = 3 << 5;
constexpr uint8_t kIgnorable = 1 << 7;

// What the database says about one code point of the Basic Multilingual
// Plane.
struct CharProperties {
  uint8_t BidiClass = 1;     // engine class number
  bool Assigned = false;     // listed in UnicodeData.txt
  bool Mirrored = false;     // Bidi_Mirrored=Y
  char Bracket = 0;          // 'o', 'c' or 0 (Bidi_Paired_Bracket_Type)
  char Joining = 'U';        // Joining_Type R, L, D, C, T or U
  bool Ignorable = false;    // Default_Ignorable_Code_Point
  // Presentation-form decomposition: the tag ("initial", "medial", "final",
  // "isolated") and the characters, empty when it has none.
  std::string FormTag;
  std::vector<uint16_t> FormOf;
};

struct Database {
  std::string Version;                        // e.g. "15.0.0", or ""
  std::vector<CharProperties> Chars;          // 0x10000 entries
  std::vector<std::array<uint16_t, 2>> Mirrors;  // Bidi_Mirroring_Glyph pairs
};

// Reads UnicodeData.txt, BidiBrackets.txt, BidiMirroring.txt,
// ArabicShaping.txt, DerivedCoreProperties.txt and the default classes of
// unassigned code points (the @missing lines of
// extracted/DerivedBidiClass.txt) from the directory. False with a message
// when a file is missing or malformed.
bool LoadDatabase(const std::string& aDirectory, Database& aDatabase, std::string& aError);

struct BidiTables {
  std::vector<uint16_t> RangeStarts;               // ascending, from 0
  std::vector<uint8_t> RangeValues;                // one class byte per range
  std::vector<std::array<uint16_t, 2>> Mirrors;    // (character, mirror)
  std::vector<std::array<uint16_t, 4>> ArabicForms;  // base, initial, medial, final
  std::vector<uint16_t> LamAlef;                   // by final ALEF form - 0xFE82
};

// The class byte of one code point (class or joining value, bracket bits,
// ignorable bit). False with a message for a combination the byte cannot
// hold.
bool ClassByte(const CharProperties& aChar, uint8_t& aByte, std::string& aError);

// Builds the four tables; false with a message when the data does not fit.
bool BuildTables(const Database& aDatabase, BidiTables& aTables, std::string& aError);

// The C++ source that defines the tables (declared in vnbidi_internal.h).
std::string WriteTablesSource(const BidiTables& aTables, const std::string& aVersion);

}  // namespace ucd

#endif
