// vnucd: writes the character tables of the engine's bidirectional text
// from the Unicode Character Database.
//
//   vnucd --ucd <directory> --source <file.cpp>
//
// The directory holds UnicodeData.txt, BidiBrackets.txt, BidiMirroring.txt,
// ArabicShaping.txt, DerivedCoreProperties.txt and
// extracted/DerivedBidiClass.txt (as the unicode-data package installs them
// in /usr/share/unicode).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "ucd_database.h"

int main(int argc, char** argv) {
  std::string directory, source;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--ucd") == 0) directory = argv[i + 1];
    else if (std::strcmp(argv[i], "--source") == 0) source = argv[i + 1];
    else {
      std::fprintf(stderr, "vnucd: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (directory.empty() || source.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "usage: vnucd --ucd <directory> --source <file.cpp>\n");
    return 2;
  }
  ucd::Database database;
  ucd::BidiTables tables;
  std::string error;
  if (!ucd::LoadDatabase(directory, database, error) ||
      !ucd::BuildTables(database, tables, error)) {
    std::fprintf(stderr, "vnucd: %s\n", error.c_str());
    return 1;
  }
  std::string text = ucd::WriteTablesSource(tables, database.Version);
  std::string temporary = source + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "vnucd: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), source.c_str()) != 0) {
    std::fprintf(stderr, "vnucd: cannot write %s\n", source.c_str());
    return 1;
  }
  std::printf("vnucd: Unicode %s: %zu class ranges, %zu mirror pairs, %zu Arabic forms, %zu LAM-ALEF entries\n",
              database.Version.c_str(), tables.RangeStarts.size(), tables.Mirrors.size(),
              tables.ArabicForms.size(), tables.LamAlef.size());
  return 0;
}
