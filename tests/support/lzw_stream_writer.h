// Compressed streams and string tables made code by code for the tests of
// the decoder and the string-constant cache, independently of the tool
// chain's encoder: every code is written with the width at which the
// decoder reads it, following the decoder's count of dictionary entries.
#ifndef LZW_STREAM_WRITER_H
#define LZW_STREAM_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace lzwtest {

class CodeWriter {
 public:
  // Appends one code at the current width, then follows what the decoder
  // does on reading it: 256 resets, the first code after the start or a
  // reset adds no entry, every other code but 257 adds one.
  CodeWriter& Code(uint32_t aCode) {
    Put(aCode, width_);
    if (aCode == 256) {
      width_ = 9;
      next_ = 258;
      first_ = true;
    } else if (aCode != 257) {
      if (first_) {
        first_ = false;
      } else {
        next_++;
        if ((next_ & (next_ - 1)) == 0 && width_ < 12) width_++;
      }
    }
    return *this;
  }
  CodeWriter& Codes(const std::vector<uint32_t>& aCodes) {
    for (uint32_t code : aCodes) Code(code);
    return *this;
  }
  // Appends raw bits (for streams that break the format).
  CodeWriter& Bits(uint32_t aValue, uint32_t aCount) {
    Put(aValue, aCount);
    return *this;
  }

  uint32_t Width() const { return width_; }
  uint32_t NextCode() const { return next_; }
  bool AtFirstCode() const { return first_; }

  // The stream as 32-bit words, the last one padded with zero bits.
  std::vector<uint32_t> Words() const {
    std::vector<uint32_t> words = words_;
    if (bits_ > 0) words.push_back(static_cast<uint32_t>(accumulator_));
    return words;
  }
  // The same as little-endian bytes.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes;
    for (uint32_t word : Words())
      for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
  }

 private:
  void Put(uint32_t aValue, uint32_t aCount) {
    accumulator_ |= static_cast<uint64_t>(aValue & ((1u << aCount) - 1u)) << bits_;
    bits_ += aCount;
    while (bits_ >= 32) {
      words_.push_back(static_cast<uint32_t>(accumulator_));
      accumulator_ >>= 32;
      bits_ -= 32;
    }
  }

  std::vector<uint32_t> words_;
  uint64_t accumulator_ = 0;
  uint32_t bits_ = 0;
  uint32_t width_ = 9;
  uint32_t next_ = 258;
  bool first_ = true;
};

// The bytes as a stream of literal codes only, with a reset wherever the
// dictionary would otherwise overflow, ended by 257.
inline std::vector<uint32_t> LiteralStream(const std::vector<uint8_t>& aBytes) {
  CodeWriter writer;
  for (uint8_t byte : aBytes) {
    if (!writer.AtFirstCode() && writer.NextCode() > 4095) writer.Code(256);
    writer.Code(byte);
  }
  writer.Code(257);
  return writer.Words();
}

// The expanded entries of a string table and the offsets of its strings:
// per string its distance word, the shared tag, the characters and a 0;
// then the closing distance 0.
struct TableData {
  std::vector<uint16_t> Chars;
  std::vector<uint16_t> Offsets;
};
inline TableData ExpandedEntries(const std::vector<std::u16string>& aStrings) {
  TableData data;
  for (const std::u16string& text : aStrings) {
    data.Chars.push_back(static_cast<uint16_t>(text.size() + 3));
    data.Chars.push_back(0x564E);
    data.Offsets.push_back(static_cast<uint16_t>(data.Chars.size()));
    data.Chars.insert(data.Chars.end(), text.begin(), text.end());
    data.Chars.push_back(0);
  }
  data.Chars.push_back(0);
  return data;
}

inline std::vector<uint8_t> LittleEndianBytes(const std::vector<uint16_t>& aChars) {
  std::vector<uint8_t> bytes;
  for (uint16_t c : aChars) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

// A compressed table: the expanded size, then the literal stream.
inline std::vector<uint32_t> CompressedTable(const TableData& aData) {
  std::vector<uint8_t> bytes = LittleEndianBytes(aData.Chars);
  std::vector<uint32_t> table{static_cast<uint32_t>(bytes.size())};
  std::vector<uint32_t> stream = LiteralStream(bytes);
  table.insert(table.end(), stream.begin(), stream.end());
  return table;
}

// A plain table: two 0xFFFF words, then the entries (in writable memory).
inline std::vector<uint16_t> PlainTable(const TableData& aData) {
  std::vector<uint16_t> table{0xFFFF, 0xFFFF};
  table.insert(table.end(), aData.Chars.begin(), aData.Chars.end());
  return table;
}

}  // namespace lzwtest

#endif
