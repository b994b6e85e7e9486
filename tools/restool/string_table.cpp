/*
 * Turns a strings source into generated C++. Parser reads it line by line into named UTF-16
 * entries, carrying the line number and whether a continuation line may follow from one line to
 * the next. LayOutStrings packs each distinct text into tables of 16-bit characters under a byte
 * limit, and CompressTable turns each table into its expanded size followed by LZW words.
 * GenerateStringUnit runs the layout and compression, then writes one extern per entry to the
 * header, and the tables plus one {table, offset} constant per entry to the source.
 */
#include "string_table.h"

#include <map>
#include <set>

#include "lzw_encoder.h"
#include "source_writer.h"

namespace vnres {
namespace {

// Written as the second character of every table entry, right after the entry's length.
constexpr uint16_t kSharedTag = 0x564E;

class Parser {
 public:
  Parser(const std::string& aText, const std::string& aFileName)
      : text_(aText), file_(aFileName) {}

  bool Run(std::vector<StringEntry>* aEntries, std::string* aError) {
    std::set<std::string> names;
    size_t start = 0;
    // The <= lets a last line without a newline be parsed; a text ending in '\n' gives one extra
    // empty line, which is then skipped as blank.
    while (start <= text_.size()) {
      size_t end = text_.find('\n', start);
      if (end == std::string::npos) end = text_.size();
      line_++;
      std::string line = text_.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!ParseLine(line, aEntries, &names)) {
        *aError = file_ + ":" + std::to_string(line_) + ": " + message_;
        return false;
      }
      start = end + 1;
    }
    return true;
  }

 private:
  bool Fail(const std::string& aMessage) {
    message_ = aMessage;
    return false;
  }

  static void SkipBlanks(const std::string& aLine, size_t* aPos) {
    while (*aPos < aLine.size() && (aLine[*aPos] == ' ' || aLine[*aPos] == '\t')) (*aPos)++;
  }

  bool ParseLine(const std::string& aLine, std::vector<StringEntry>* aEntries,
                 std::set<std::string>* aNames) {
    size_t pos = 0;
    SkipBlanks(aLine, &pos);
    // Blank and comment lines leave continuable_ as it was, so a continuation line may come after
    // them.
    if (pos == aLine.size() || aLine[pos] == '#') return true;

    if (aLine[pos] == '"') {
      // A continuation needs a fully parsed named line before it, and its pieces are appended to
      // that last entry's text.
      if (aEntries->empty() || !continuable_)
        return Fail("a quoted text without a name before it");
      return ParseTexts(aLine, pos, &aEntries->back().Text);
    }

    // The name ends at a blank or '=', so "A=" needs no spaces around the '='.
    size_t nameEnd = pos;
    while (nameEnd < aLine.size() && aLine[nameEnd] != ' ' && aLine[nameEnd] != '\t' &&
           aLine[nameEnd] != '=')
      nameEnd++;
    StringEntry entry;
    entry.Name = aLine.substr(pos, nameEnd - pos);
    entry.Line = line_;
    if (!IsIdentifier(entry.Name)) return Fail("'" + entry.Name + "' is not a name");
    if (!aNames->insert(entry.Name).second) return Fail("'" + entry.Name + "' is defined twice");
    pos = nameEnd;
    SkipBlanks(aLine, &pos);
    if (pos == aLine.size() || aLine[pos] != '=') return Fail("'=' expected after the name");
    pos++;
    SkipBlanks(aLine, &pos);
    if (pos == aLine.size() || aLine[pos] != '"') return Fail("a quoted text expected");
    aEntries->push_back(entry);
    continuable_ = false;
    if (!ParseTexts(aLine, pos, &aEntries->back().Text)) return false;
    continuable_ = true;
    return true;
  }

  // One or more quoted pieces up to the end of the line (or a comment).
  bool ParseTexts(const std::string& aLine, size_t aPos, std::u16string* aText) {
    // Pieces may touch or be spaced apart and are joined with nothing between them, so "ab" "cd"
    // gives abcd. A '#' after a piece ends the line, while a '#' inside quotes is text.
    while (aPos < aLine.size()) {
      if (aLine[aPos] != '"') return Fail("unexpected text after the quoted text");
      if (!ParseQuoted(aLine, &aPos, aText)) return false;
      SkipBlanks(aLine, &aPos);
      if (aPos < aLine.size() && aLine[aPos] == '#') break;
    }
    return true;
  }

  // Zero would equal the 0 that ends every string in a table; the other two limits keep each
  // character exactly one 16-bit code unit.
  bool Append(uint32_t aCode, std::u16string* aText) {
    if (aCode == 0) return Fail("the character U+0000 cannot be part of a string");
    if (aCode >= 0xD800 && aCode <= 0xDFFF) return Fail("a surrogate code point");
    if (aCode > 0xFFFF) return Fail("a character beyond U+FFFF (strings are 16-bit)");
    aText->push_back(static_cast<char16_t>(aCode));
    return true;
  }

  bool ParseQuoted(const std::string& aLine, size_t* aPos, std::u16string* aText) {
    size_t pos = *aPos + 1;
    for (;;) {
      if (pos >= aLine.size()) return Fail("the quoted text is not closed");
      const uint8_t c = static_cast<uint8_t>(aLine[pos]);
      if (c == '"') break;
      if (c == '\\') {
        if (pos + 1 >= aLine.size()) return Fail("an escape at the end of the line");
        const char e = aLine[pos + 1];
        pos += 2;
        switch (e) {
          case '\\': aText->push_back(u'\\'); break;
          case '"': aText->push_back(u'"'); break;
          case 'n': aText->push_back(u'\n'); break;
          case 'r': aText->push_back(u'\r'); break;
          case 't': aText->push_back(u'\t'); break;
          case 'u': {
            if (pos + 4 > aLine.size()) return Fail("\\u needs four hexadecimal digits");
            uint32_t code = 0;
            for (int i = 0; i < 4; i++) {
              const char h = aLine[pos + i];
              uint32_t digit;
              if (h >= '0' && h <= '9') digit = h - '0';
              else if (h >= 'a' && h <= 'f') digit = h - 'a' + 10;
              else if (h >= 'A' && h <= 'F') digit = h - 'A' + 10;
              else return Fail("\\u needs four hexadecimal digits");
              // Builds the value one hex digit at a time, so "00e9" gives 0, 0, 0xE, then 0xE9.
              code = code << 4 | digit;
            }
            pos += 4;
            if (!Append(code, aText)) return false;
            break;
          }
          default:
            return Fail(std::string("unknown escape \\") + e);
        }
        continue;
      }
      // UTF-8.
      uint32_t code;
      size_t length;
      // The lead byte gives the sequence length and its payload bits, and each continuation byte
      // must be 10xxxxxx and adds six bits. For example, C3 A9 gives 0x03 << 6 | 0x29 = U+00E9.
      if (c < 0x80) {
        code = c;
        length = 1;
      } else if ((c & 0xE0) == 0xC0) {
        code = c & 0x1F;
        length = 2;
      } else if ((c & 0xF0) == 0xE0) {
        code = c & 0x0F;
        length = 3;
      } else if ((c & 0xF8) == 0xF0) {
        code = c & 0x07;
        length = 4;
      } else {
        return Fail("invalid UTF-8");
      }
      if (pos + length > aLine.size()) return Fail("invalid UTF-8");
      for (size_t i = 1; i < length; i++) {
        const uint8_t next = static_cast<uint8_t>(aLine[pos + i]);
        if ((next & 0xC0) != 0x80) return Fail("invalid UTF-8");
        code = code << 6 | (next & 0x3F);
      }
      // Indexed by length, this is the smallest code that needs that many bytes; C0 80 decodes to
      // 0, which is below 0x80, so it is refused as overlong.
      static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
      if (code < kSmallest[length]) return Fail("invalid UTF-8 (overlong form)");
      // Only the lead byte is tested, so a raw tab, another C0 control or DEL inside quotes fails
      // and must be written as an escape such as \t.
      if (c < 0x20 || c == 0x7F) return Fail("a control character; write it as an escape");
      // Append still refuses decoded surrogates and anything above U+FFFF.
      if (!Append(code, aText)) return false;
      pos += length;
    }
    *aPos = pos + 1;
    return true;
  }

  const std::string& text_;
  const std::string& file_;
  int line_ = 0;
  bool continuable_ = false;
  std::string message_;
};

}  // namespace

bool ParseStringSource(const std::string& aText, const std::string& aFileName,
                       std::vector<StringEntry>* aEntries, std::string* aError) {
  // Cleared first, so on failure aEntries holds only the entries parsed before the bad line.
  aEntries->clear();
  return Parser(aText, aFileName).Run(aEntries, aError);
}

bool LayOutStrings(const std::vector<StringEntry>& aEntries, size_t aMaxTableBytes,
                   StringLayout* aLayout, std::string* aError) {
  aLayout->Tables.clear();
  aLayout->Places.clear();
  // Keyed by text: a repeated text reuses the first entry's Place, so it is stored once yet still
  // gets its own Place.
  std::map<std::u16string, StringLayout::Place> placed;
  for (const StringEntry& entry : aEntries) {
    auto found = placed.find(entry.Text);
    if (found != placed.end()) {
      aLayout->Places.push_back(found->second);
      continue;
    }
    // An entry is its length, the tag, the characters and a 0, so "Hi" takes 5: [5, tag, 'H', 'i',
    // 0]. Its first value is therefore the distance to the next entry.
    const size_t entryChars = entry.Text.size() + 3;
    if (entryChars > 0xFFFF) {
      *aError = "the string '" + entry.Name + "' is too long for a string table";
      return false;
    }
    // The table so far, its closing 0 excluded, plus this entry and a 0.
    if (aLayout->Tables.empty() ||
        2 * (aLayout->Tables.back().size() + entryChars + 1) > aMaxTableBytes ||
        aLayout->Tables.back().size() + 2 > 0xFFFF) {
      // A new table starts when there is none yet, when this entry plus the closing 0 would pass
      // the byte limit, or when the offset would pass 0xFFFF. With 8192 bytes and 4090 characters
      // used, a 5-character entry fits (2 × 4096 = 8192) but a 6-character one does not. The table
      // in use always holds an entry by now, so an over-limit text gets a table alone.
      if (aLayout->Tables.empty() || !aLayout->Tables.back().empty())
        aLayout->Tables.emplace_back();
    }
    std::vector<uint16_t>& table = aLayout->Tables.back();
    // The offset skips the length and tag to reach the first character, counted from the table
    // start: 2 for the first entry, 7 for one after "Hi". The check above keeps it within 16 bits.
    StringLayout::Place place{aLayout->Tables.size() - 1, static_cast<uint16_t>(table.size() + 2)};
    table.push_back(static_cast<uint16_t>(entryChars));
    table.push_back(kSharedTag);
    table.insert(table.end(), entry.Text.begin(), entry.Text.end());
    table.push_back(0);
    placed.emplace(entry.Text, place);
    aLayout->Places.push_back(place);
  }
  // This is the closing 0, already counted by the +1 in the limit check.
  for (std::vector<uint16_t>& table : aLayout->Tables) table.push_back(0);
  return true;
}

// Each character is split low byte first, so 0x0648 gives 48 06; the first word is the byte count,
// twice the number of characters.
std::vector<uint32_t> CompressTable(const std::vector<uint16_t>& aChars) {
  std::vector<uint8_t> bytes;
  bytes.reserve(aChars.size() * 2);
  for (uint16_t c : aChars) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  std::vector<uint32_t> table{static_cast<uint32_t>(bytes.size())};
  std::vector<uint32_t> stream = lzw::Encode(bytes);
  table.insert(table.end(), stream.begin(), stream.end());
  return table;
}

bool GenerateStringUnit(const std::vector<StringEntry>& aEntries, const StringUnitOptions& aOptions,
                        GeneratedUnit* aUnit, std::string* aError) {
  // The unit name forms the table names, so it must be an identifier.
  if (!IsIdentifier(aOptions.Unit)) {
    *aError = "'" + aOptions.Unit + "' is not a unit name";
    return false;
  }
  StringLayout layout;
  if (!LayOutStrings(aEntries, aOptions.MaxTableBytes, &layout, aError)) return false;

  const std::string generator = "vnrestool strings";
  std::vector<std::string> declarations;
  for (const StringEntry& entry : aEntries)
    declarations.push_back("extern const VnStringConstant " + aOptions.Prefix + entry.Name + ";");
  const std::string headerText =
      GeneratedHeader(generator, aOptions.Input, aOptions.HeaderName, "vnrte.h", declarations);

  SourceWriter source(generator, aOptions.Input);
  source.Include(aOptions.HeaderName);
  std::vector<std::string> tableNames;
  for (size_t t = 0; t < layout.Tables.size(); t++) {
    std::vector<uint32_t> words = CompressTable(layout.Tables[t]);
    // Tables are named by unit and index, so unit Menu gives MenuStringTable0, MenuStringTable1.
    tableNames.push_back(aOptions.Unit + "StringTable" + std::to_string(t));
    source.Line();
    // The expanded size is characters × 2; the compressed size leaves out the leading size word,
    // hence the − 4.
    source.ResourceWords("VnStringTable", tableNames.back(), words,
                         "Expanded: " + std::to_string(layout.Tables[t].size() * 2) +
                             " bytes; compressed: " + std::to_string(words.size() * 4 - 4) +
                             " bytes after the size.");
  }
  source.Line();
  for (size_t i = 0; i < aEntries.size(); i++) {
    // Places runs parallel to aEntries, with one Place for each entry in source order.
    const StringLayout::Place& place = layout.Places[i];
    source.Line("// \"" + CommentText(aEntries[i].Text) + "\"");
    source.Line("const VnStringConstant " + aOptions.Prefix + aEntries[i].Name + " = {" +
                tableNames[place.Table] + ", " + std::to_string(place.Offset) + "};");
  }
  aUnit->Header = headerText;
  aUnit->Source = source.Text();
  return true;
}

}  // namespace vnres
