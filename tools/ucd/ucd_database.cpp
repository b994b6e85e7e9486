#include "ucd_database.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace ucd {
namespace {

const char* const kClassNames[] = {"",   "L",   "R",   "AL",  "EN",  "ES",  "ET",  "AN",
                                   "CS", "NSM", "BN",  "B",   "S",   "WS",  "ON",  "LRE",
                                   "LRO", "RLE", "RLO", "PDF", "LRI", "RLI", "FSI", "PDI"};

// Long property-value names of the @missing lines.
const std::map<std::string, std::string> kLongClassNames = {
    {"Left_To_Right", "L"},          {"Right_To_Left", "R"},
    {"Arabic_Letter", "AL"},         {"European_Number", "EN"},
    {"European_Separator", "ES"},    {"European_Terminator", "ET"},
    {"Arabic_Number", "AN"},         {"Common_Separator", "CS"},
    {"Nonspacing_Mark", "NSM"},      {"Boundary_Neutral", "BN"},
    {"Paragraph_Separator", "B"},    {"Segment_Separator", "S"},
    {"White_Space", "WS"},           {"Other_Neutral", "ON"},
};

std::string Trim(const std::string& aText) {
  size_t first = aText.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  size_t last = aText.find_last_not_of(" \t\r");
  return aText.substr(first, last - first + 1);
}

std::vector<std::string> SplitFields(const std::string& aLine) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(aLine);
  while (std::getline(in, field, ';')) fields.push_back(Trim(field));
  if (!aLine.empty() && aLine.back() == ';') fields.push_back("");
  return fields;
}

// The data part of a line (before '#').
std::string DataPart(const std::string& aLine) { return Trim(aLine.substr(0, aLine.find('#'))); }

bool ParseHex(const std::string& aText, uint32_t& aValue) {
  if (aText.empty() || aText.size() > 6) return false;
  uint32_t value = 0;
  for (char c : aText) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  aValue = value;
  return true;
}

// "XXXX" or "XXXX..YYYY".
bool ParseRange(const std::string& aText, uint32_t& aFirst, uint32_t& aLast) {
  size_t dots = aText.find("..");
  if (dots == std::string::npos) {
    if (!ParseHex(aText, aFirst)) return false;
    aLast = aFirst;
    return true;
  }
  return ParseHex(aText.substr(0, dots), aFirst) && ParseHex(aText.substr(dots + 2), aLast) &&
         aFirst <= aLast;
}

bool OpenFile(const std::string& aPath, std::ifstream& aFile, std::string& aError) {
  aFile.open(aPath);
  if (!aFile) {
    aError = "cannot read " + aPath;
    return false;
  }
  return true;
}

std::string Where(const std::string& aPath, int aLine) {
  return aPath + ":" + std::to_string(aLine) + ": ";
}

// Gives every line of a file to aLine, which returns "" to go on or the
// message to stop with (the file and line number are put in front).
template <class TLine>
bool ForEachLine(const std::string& aPath, std::string& aError, TLine aLine) {
  std::ifstream file;
  if (!OpenFile(aPath, file, aError)) return false;
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    number++;
    std::string message = aLine(line);
    if (!message.empty()) {
      aError = Where(aPath, number) + message;
      return false;
    }
  }
  return true;
}

// The same for the fields of the data lines (comments removed, empty lines
// skipped).
template <class TFields>
bool ForEachDataLine(const std::string& aPath, std::string& aError, TFields aFields) {
  return ForEachLine(aPath, aError, [&](const std::string& aLine) -> std::string {
    std::string data = DataPart(aLine);
    if (data.empty()) return "";
    return aFields(SplitFields(data));
  });
}

bool ReadUnicodeData(const std::string& aPath, Database& aDb, std::string& aError) {
  uint32_t rangeFirst = 0;
  bool inRange = false;
  return ForEachLine(aPath, aError, [&](const std::string& aLine) -> std::string {
    if (Trim(aLine).empty()) return "";
    std::vector<std::string> f = SplitFields(aLine);
    uint32_t code;
    if (f.size() < 15 || !ParseHex(f[0], code)) return "malformed line";
    int cls = BidiClassNumber(f[4]);
    if (cls == 0) return "unknown bidi class " + f[4];
    bool first = f[1].size() > 8 && f[1].compare(f[1].size() - 8, 8, ", First>") == 0;
    bool last = f[1].size() > 7 && f[1].compare(f[1].size() - 7, 7, ", Last>") == 0;
    if (first) {
      rangeFirst = code;
      inRange = true;
      return "";
    }
    uint32_t from = code;
    if (last) {
      if (!inRange) return "range end without start";
      from = rangeFirst;
      inRange = false;
    }
    for (uint32_t c = from; c <= code && c < 0x10000; c++) {
      CharProperties& p = aDb.Chars[c];
      p.Assigned = true;
      p.BidiClass = static_cast<uint8_t>(cls);
      p.Mirrored = f[9] == "Y";
      if (c == code && !f[5].empty() && f[5][0] == '<') {
        size_t close = f[5].find('>');
        std::string tag = f[5].substr(1, close - 1);
        if (tag == "initial" || tag == "medial" || tag == "final" || tag == "isolated") {
          p.FormTag = tag;
          std::istringstream parts(f[5].substr(close + 1));
          std::string part;
          while (parts >> part) {
            uint32_t v;
            if (!ParseHex(part, v) || v > 0xFFFF) return "bad decomposition";
            p.FormOf.push_back(static_cast<uint16_t>(v));
          }
        }
      }
    }
    return "";
  });
}

// Defaults of unassigned code points: the @missing lines, in order (later
// lines override earlier ones).
bool ReadDefaultClasses(const std::string& aPath, Database& aDb, std::string& aError) {
  std::vector<uint8_t> defaults(0x10000, 1);
  int missing = 0;
  const bool read = ForEachLine(aPath, aError, [&](const std::string& aLine) -> std::string {
    const std::string marker = "# @missing:";
    if (aLine.compare(0, marker.size(), marker) != 0) return "";
    std::vector<std::string> f = SplitFields(aLine.substr(marker.size()));
    uint32_t first, last;
    if (f.size() < 2 || !ParseRange(f[0], first, last) || kLongClassNames.count(f[1]) == 0)
      return "malformed @missing line";
    int cls = BidiClassNumber(kLongClassNames.at(f[1]));
    for (uint32_t c = first; c <= last && c < 0x10000; c++) defaults[c] = static_cast<uint8_t>(cls);
    missing++;
    return "";
  });
  if (!read) return false;
  if (missing == 0) {
    aError = aPath + ": no @missing lines";
    return false;
  }
  for (uint32_t c = 0; c < 0x10000; c++) {
    CharProperties& p = aDb.Chars[c];
    if (p.Assigned) continue;
    // Noncharacters and default-ignorable code points are boundary
    // neutrals (UAX #44); everything else takes its block's default.
    bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    p.BidiClass = (nonCharacter || p.Ignorable) ? static_cast<uint8_t>(BidiClassNumber("BN"))
                                                : defaults[c];
  }
  return true;
}

bool ReadBrackets(const std::string& aPath, Database& aDb, std::string& aError) {
  return ForEachDataLine(aPath, aError, [&](const std::vector<std::string>& f) -> std::string {
    uint32_t code;
    if (f.size() < 3 || !ParseHex(f[0], code) || (f[2] != "o" && f[2] != "c")) return "malformed line";
    if (code < 0x10000) aDb.Chars[code].Bracket = f[2][0];
    return "";
  });
}

bool ReadMirroring(const std::string& aPath, Database& aDb, std::string& aError) {
  const bool read = ForEachDataLine(aPath, aError, [&](const std::vector<std::string>& f) -> std::string {
    uint32_t code, mirror;
    if (f.size() < 2 || !ParseHex(f[0], code) || !ParseHex(f[1], mirror)) return "malformed line";
    if (code < 0x10000 && mirror < 0x10000)
      aDb.Mirrors.push_back({static_cast<uint16_t>(code), static_cast<uint16_t>(mirror)});
    return "";
  });
  if (!read) return false;
  std::sort(aDb.Mirrors.begin(), aDb.Mirrors.end());
  return true;
}

bool ReadArabicShaping(const std::string& aPath, Database& aDb, std::string& aError) {
  // (Unlisted characters keep U; the transparent type T of unlisted marks
  // is not part of the class byte.)
  return ForEachDataLine(aPath, aError, [&](const std::vector<std::string>& f) -> std::string {
    uint32_t code;
    if (f.size() < 3 || !ParseHex(f[0], code) || f[2].size() != 1 ||
        std::string("RLDCTU").find(f[2][0]) == std::string::npos)
      return "malformed line";
    if (code < 0x10000) aDb.Chars[code].Joining = f[2][0];
    return "";
  });
}

bool ReadIgnorables(const std::string& aPath, Database& aDb, std::string& aError) {
  int found = 0;
  const bool read = ForEachDataLine(aPath, aError, [&](const std::vector<std::string>& f) -> std::string {
    if (f.size() < 2 || f[1] != "Default_Ignorable_Code_Point") return "";
    uint32_t first, last;
    if (!ParseRange(f[0], first, last)) return "malformed range";
    for (uint32_t c = first; c <= last && c < 0x10000; c++) aDb.Chars[c].Ignorable = true;
    found++;
    return "";
  });
  if (!read) return false;
  if (found == 0) {
    aError = aPath + ": no Default_Ignorable_Code_Point lines";
    return false;
  }
  return true;
}

std::string ReadVersion(const std::string& aPath) {
  std::ifstream file(aPath);
  std::string line;
  if (!file || !std::getline(file, line)) return "";
  // "# BidiMirroring-15.0.0.txt"
  size_t dash = line.find('-');
  size_t dot = line.rfind(".txt");
  if (dash == std::string::npos || dot == std::string::npos || dot <= dash) return "";
  return line.substr(dash + 1, dot - dash - 1);
}

}  // namespace

int BidiClassNumber(const std::string& aShortName) {
  for (int i = 1; i < 24; i++)
    if (aShortName == kClassNames[i]) return i;
  return 0;
}

bool LoadDatabase(const std::string& aDirectory, Database& aDb, std::string& aError) {
  aDb = Database();
  aDb.Chars.assign(0x10000, CharProperties());
  const std::string dir = aDirectory.empty() || aDirectory.back() == '/' ? aDirectory
                                                                         : aDirectory + "/";
  // The ignorables come before the defaults, which depend on them.
  if (!ReadUnicodeData(dir + "UnicodeData.txt", aDb, aError)) return false;
  if (!ReadIgnorables(dir + "DerivedCoreProperties.txt", aDb, aError)) return false;
  if (!ReadDefaultClasses(dir + "extracted/DerivedBidiClass.txt", aDb, aError)) return false;
  if (!ReadBrackets(dir + "BidiBrackets.txt", aDb, aError)) return false;
  if (!ReadMirroring(dir + "BidiMirroring.txt", aDb, aError)) return false;
  if (!ReadArabicShaping(dir + "ArabicShaping.txt", aDb, aError)) return false;
  aDb.Version = ReadVersion(dir + "BidiMirroring.txt");
  return true;
}

bool ClassByte(const CharProperties& aChar, uint8_t& aByte, std::string& aError) {
  uint8_t value = aChar.BidiClass;
  bool joining = false;
  if (aChar.BidiClass == BidiClassNumber("AL")) {
    switch (aChar.Joining) {
      case 'R': value = kJoiningRight; joining = true; break;
      case 'L': value = kJoiningLeft; joining = true; break;
      case 'D': value = kJoiningDual; joining = true; break;
      case 'C': value = kJoiningCausing; joining = true; break;
      default: break;
    }
  }
  uint8_t bracket = 0;
  if (aChar.Bracket == 'o') bracket = kBracketOpening;
  else if (aChar.Bracket == 'c') bracket = kBracketClosing;
  else if (aChar.Mirrored) bracket = kMirrored;
  if (joining && bracket != 0) {
    aError = "a joining letter that is also a bracket or mirrored";
    return false;
  }
  aByte = static_cast<uint8_t>(value | bracket | (aChar.Ignorable ? kIgnorable : 0));
  return true;
}

bool BuildTables(const Database& aDb, BidiTables& aTables, std::string& aError) {
  aTables = BidiTables();
  if (aDb.Chars.size() != 0x10000) {
    aError = "no database";
    return false;
  }
  // Class table: one range per run of equal bytes.
  for (uint32_t c = 0; c < 0x10000; c++) {
    uint8_t byte;
    if (!ClassByte(aDb.Chars[c], byte, aError)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X: ", c);
      aError = code + aError;
      return false;
    }
    if (aTables.RangeValues.empty() || aTables.RangeValues.back() != byte) {
      aTables.RangeStarts.push_back(static_cast<uint16_t>(c));
      aTables.RangeValues.push_back(byte);
    }
  }
  aTables.Mirrors = aDb.Mirrors;

  // Arabic forms: every character with a single-character presentation
  // form, and the two-character LAM-ALEF ligatures under their isolated
  // form.
  std::map<uint16_t, std::array<uint16_t, 4>> forms;
  std::map<uint16_t, uint16_t> lamAlefIsolated;  // ALEF -> isolated ligature
  const uint16_t kLam = 0x0644;
  for (uint32_t c = 0; c < 0x10000; c++) {
    const CharProperties& p = aDb.Chars[c];
    if (p.FormTag.empty()) continue;
    uint16_t base;
    if (p.FormOf.size() == 1) {
      base = p.FormOf[0];
    } else if (p.FormOf.size() == 2 && p.FormOf[0] == kLam &&
               aDb.Chars[p.FormOf[1]].BidiClass == BidiClassNumber("AL") &&
               aDb.Chars[p.FormOf[1]].Joining == 'R') {
      // LAM + a right-joining letter: the LAM-ALEF ligatures; their
      // other forms are filed below, once the isolated ones are known.
      if (p.FormTag == "isolated") lamAlefIsolated[p.FormOf[1]] = static_cast<uint16_t>(c);
      continue;
    } else {
      continue;
    }
    if (p.FormTag == "isolated") {
      forms.emplace(base, std::array<uint16_t, 4>{base, 0, 0, 0});
      continue;
    }
    std::array<uint16_t, 4>& entry = forms.emplace(base, std::array<uint16_t, 4>{base, 0, 0, 0})
                                         .first->second;
    int slot = p.FormTag == "initial" ? 1 : p.FormTag == "medial" ? 2 : 3;
    if (entry[slot] == 0) entry[slot] = static_cast<uint16_t>(c);
  }
  for (uint32_t c = 0; c < 0x10000; c++) {
    const CharProperties& p = aDb.Chars[c];
    if (p.FormOf.size() != 2 || p.FormOf[0] != kLam || p.FormTag == "isolated") continue;
    auto iso = lamAlefIsolated.find(p.FormOf[1]);
    if (iso == lamAlefIsolated.end()) continue;
    std::array<uint16_t, 4>& entry =
        forms.emplace(iso->second, std::array<uint16_t, 4>{iso->second, 0, 0, 0}).first->second;
    int slot = p.FormTag == "initial" ? 1 : p.FormTag == "medial" ? 2 : 3;
    if (entry[slot] == 0) entry[slot] = static_cast<uint16_t>(c);
  }
  for (const auto& f : forms) aTables.ArabicForms.push_back(f.second);

  // LAM-ALEF: by the ALEF's final form.
  const uint16_t kFirstFinalAlef = 0xFE82;
  for (const auto& la : lamAlefIsolated) {
    auto alef = forms.find(la.first);
    if (alef == forms.end() || alef->second[3] < kFirstFinalAlef) {
      aError = "a LAM-ALEF ligature whose ALEF has no final form";
      return false;
    }
    size_t index = alef->second[3] - kFirstFinalAlef;
    if (index > 64) {
      aError = "a final ALEF form far from 0xFE82";
      return false;
    }
    if (aTables.LamAlef.size() <= index) aTables.LamAlef.resize(index + 1, 0);
    aTables.LamAlef[index] = la.second;
  }
  if (aTables.LamAlef.empty()) {
    aError = "no LAM-ALEF ligatures";
    return false;
  }
  return true;
}

std::string WriteTablesSource(const BidiTables& aTables, const std::string& aVersion) {
  std::string out;
  char buffer[64];
  auto hex4 = [&](uint32_t aValue) {
    std::snprintf(buffer, sizeof buffer, "0x%04X", aValue);
    return std::string(buffer);
  };
  auto hex2 = [&](uint32_t aValue) {
    std::snprintf(buffer, sizeof buffer, "0x%02X", aValue);
    return std::string(buffer);
  };
  out += "// Generated by vnucd from the Unicode Character Database";
  if (!aVersion.empty()) out += " " + aVersion;
  out += ". Do not edit.\n";
  out += "#include \"vnbidi_internal.h\"\n\nnamespace vnbidi {\n\n";
  out += "const char VnBidiUnicodeVersion[] = \"" + aVersion + "\";\n\n";

  size_t n = aTables.RangeStarts.size();
  out += "const int32_t VnBidiNoOfClassRanges = " + std::to_string(n) + ";\n\n";
  out += "const uint16_t VnBidiClassStarts[" + std::to_string(n) + "] = {";
  for (size_t i = 0; i < n; i++) out += (i % 10 ? " " : "\n  ") + hex4(aTables.RangeStarts[i]) + ",";
  out += "\n};\n\n";
  out += "const uint8_t VnBidiClassValues[" + std::to_string(n) + "] = {";
  for (size_t i = 0; i < n; i++) out += (i % 12 ? " " : "\n  ") + hex2(aTables.RangeValues[i]) + ",";
  out += "\n};\n\n";

  n = aTables.Mirrors.size();
  out += "const int32_t VnBidiNoOfMirrorPairs = " + std::to_string(n) + ";\n\n";
  out += "const VnChar VnBidiMirrorPairs[" + std::to_string(n) + "][2] = {";
  for (size_t i = 0; i < n; i++)
    out += (i % 5 ? " " : "\n  ") + std::string("{") + hex4(aTables.Mirrors[i][0]) + ", " +
           hex4(aTables.Mirrors[i][1]) + "},";
  out += "\n};\n\n";

  n = aTables.ArabicForms.size();
  out += "const int32_t VnBidiNoOfArabicForms = " + std::to_string(n) + ";\n\n";
  out += "const VnChar VnBidiArabicForms[" + std::to_string(n) + "][4] = {";
  for (size_t i = 0; i < n; i++) {
    const auto& f = aTables.ArabicForms[i];
    out += (i % 3 ? " " : "\n  ") + std::string("{") + hex4(f[0]) + ", " + hex4(f[1]) + ", " +
           hex4(f[2]) + ", " + hex4(f[3]) + "},";
  }
  out += "\n};\n\n";

  n = aTables.LamAlef.size();
  out += "const int32_t VnBidiNoOfLamAlef = " + std::to_string(n) + ";\n\n";
  out += "const VnChar VnBidiLamAlef[" + std::to_string(n) + "] = {";
  for (size_t i = 0; i < n; i++) out += (i % 8 ? " " : "\n  ") + hex4(aTables.LamAlef[i]) + ",";
  out += "\n};\n\n}  // namespace vnbidi\n";
  return out;
}

}  // namespace ucd
