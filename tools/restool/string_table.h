// String-table builder: the string constants of one unit, from a small text
// source to the compressed string tables and VnStringConstant records of
// the firmware, as generated C++.
//
// Source format (UTF-8, one constant a line):
//
//   # a comment up to the end of the line
//   Greeting = "Hello, world"
//   Benefits = "A long text may continue "
//              "on the following lines."
//
// A name is a C identifier; the constant is called prefix + name (the
// prefix is the unit's name unless given). The text is one or more quoted
// pieces, joined; a line that starts with a quoted piece continues the
// constant above it. Escapes: \\ \" \n \r \t and \uXXXX. Every character
// must be one 16-bit code unit (U+0001 to U+FFFF without surrogates).
#ifndef VN_TOOLS_STRING_TABLE_H
#define VN_TOOLS_STRING_TABLE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vnres {

struct StringEntry {
  std::string Name;
  std::u16string Text;
  int Line = 0;
};

// Parses a source; on an error false with "file:line: message".
bool ParseStringSource(const std::string& aText, const std::string& aFileName,
                       std::vector<StringEntry>* aEntries, std::string* aError);

// The expanded tables of a unit and where each entry's string lies.
struct StringLayout {
  // Per table its expanded characters: the chain of entries (distance,
  // tag 0x564E, characters, 0) and the closing distance 0.
  std::vector<std::vector<uint16_t>> Tables;
  struct Place {
    size_t Table;
    uint16_t Offset;  // characters from the first entry to the string
  };
  std::vector<Place> Places;  // one per entry, in source order
};

// Default limit of one table's expanded bytes.
constexpr size_t kDefaultMaxTableBytes = 8192;

// Lays the strings out in tables of at most aMaxTableBytes expanded bytes
// (a longer string gets a table of its own), in source order; equal texts
// share one entry. False with a message when a string is too long for the
// 16-bit distances and offsets.
bool LayOutStrings(const std::vector<StringEntry>& aEntries, size_t aMaxTableBytes,
                   StringLayout* aLayout, std::string* aError);

struct StringUnitOptions {
  std::string Unit;    // names the tables
  std::string Prefix;  // of the constants' names
  std::string Input;   // source file name, for the first line
  std::string HeaderName;
  size_t MaxTableBytes = kDefaultMaxTableBytes;
};

struct GeneratedUnit {
  std::string Header;
  std::string Source;
};

// The header (one extern VnStringConstant per entry) and the source (the
// compressed tables in the resource section and the constants).
bool GenerateStringUnit(const std::vector<StringEntry>& aEntries, const StringUnitOptions& aOptions,
                        GeneratedUnit* aUnit, std::string* aError);

// A compressed table: the expanded size in bytes, then the stream.
std::vector<uint32_t> CompressTable(const std::vector<uint16_t>& aChars);

}  // namespace vnres

#endif
