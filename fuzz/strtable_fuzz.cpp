// libFuzzer target of string tables read through the string-constant cache
// (VnLoadString, VnDisposeStrings), built with AddressSanitizer and
// UndefinedBehaviorSanitizer by `make fuzz-strtable`.
//
// Input: byte 0 the mode, then texts of any 16-bit characters (fuzztext.h)
// separated by 0x00 bytes. A small writer lays the texts out as a table's
// entries (distance, tag, characters, 0; a closing 0) and stores it plain
// or compressed with the tool chain's encoder, in a heap block of exactly
// the table's size. Every constant of the table must load as its own text,
// a second load as the same string, the cache must count the table's
// strings and bytes, and a full release must bring every counter back. With
// bit 1 of the mode, one byte of the expanded data is changed before it is
// compressed (a corrupt but well-formed table): loading then must stay
// inside the table's node, whatever the strings read. With bit 2 a
// compressed table loses the last 1 to 8 bytes of its stream, its end code
// with them as a rule (a damaged table): the block is recorded as the
// converter records its tables, and loading must read nothing past it and
// yield either the empty string or the text.
#include <algorithm>
#include <string>
#include <vector>

#define RTEFUZZ_WITH_DECODER
#include "fuzztext.h"
#include "lzw_encoder.h"
#include "rtefuzz_support.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

// The record of the table's block, in the writable slots that the readers
// consult after the converters' records.
VN_RESOURCE_EXTENT_SLOTS VnResourceExtent gTableExtent[1];

constexpr uint32_t kHeader = VN_STRING_CACHE_NODE_HEADER_SIZE;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 1 || aSize > 8192) return 0;
  const uint8_t mode = aData[0];
  // The texts.
  std::vector<std::vector<VnChar>> texts(1);
  size_t start = 1;
  for (size_t i = 1; i <= aSize; i++)
    if (i == aSize || aData[i] == 0) {
      AppendFuzzText(aData + start, i - start, &texts.back());
      if (i < aSize) texts.emplace_back();
      start = i + 1;
    }
  // The entries, and each text's offset: two characters after its distance.
  std::vector<VnChar> entries;
  std::vector<uint16_t> offsets;
  for (const std::vector<VnChar>& text : texts) {
    if (entries.size() + text.size() + 4 > 0xFFFF) break;
    offsets.push_back((uint16_t)(entries.size() + 2));
    entries.push_back((VnChar)(text.size() + 3));
    entries.push_back(VN_STRING_TAG_SHARED);
    entries.insert(entries.end(), text.begin(), text.end());
    entries.push_back(0);
  }
  entries.push_back(0);
  const bool corrupt = (mode & 2) != 0 && aSize >= 3;
  std::vector<uint8_t> bytes(entries.size() * 2);
  std::memcpy(bytes.data(), entries.data(), bytes.size());
  if (corrupt) bytes[aData[1] % bytes.size()] ^= (uint8_t)(aData[2] | 1);

  // The table: plain (0xFFFFFFFF and the entries) or compressed.
  std::vector<uint8_t> table(4);
  if (mode & 1) {
    std::memset(table.data(), 0xFF, 4);
    table.insert(table.end(), bytes.begin(), bytes.end());
  } else {
    const uint32_t size = (uint32_t)bytes.size();
    for (int i = 0; i < 4; i++) table[i] = (uint8_t)(size >> (8 * i));
    const std::vector<uint8_t> stream = lzw::ToLittleEndianBytes(lzw::Encode(bytes));
    table.insert(table.end(), stream.begin(), stream.end());
  }
  const bool truncated = (mode & 4) != 0 && (mode & 1) == 0 && aSize >= 4;
  if (truncated) table.resize(std::max<size_t>(4, table.size() - (1 + aData[3] % 8)));
  uint32_t* block = static_cast<uint32_t*>(std::malloc(table.size()));
  std::memcpy(block, table.data(), table.size());
  gTableExtent[0] = VnResourceExtent{block, (uint32_t)table.size()};
  const int64_t blocks = gLiveBlocks;

  const bool plain = (mode & 1) != 0;
  const uint8_t* low = reinterpret_cast<const uint8_t*>(block);
  const uint8_t* high = low + table.size();
  for (size_t k = 0; k < offsets.size(); k++) {
    const VnStringConstant constant{block, offsets[k]};
    VnString string = VnLoadString(&constant);
    if (truncated) {
      // The empty string, or (when the end code survived) the text.
      Check(string == nullptr || corrupt || VnGetStringLength(string) == (int32_t)texts[k].size());
      continue;
    }
    if (!plain) {
      // Inside the table's node, behind the node's header.
      Check(string != nullptr);
      const uint8_t* node = reinterpret_cast<const uint8_t*>(VnOldestStringCacheNode());
      Check(VnStringCacheBytes() == (int32_t)(bytes.size() + kHeader));
      Check(reinterpret_cast<const uint8_t*>(string) == node + kHeader + 2 * offsets[k]);
      low = node + kHeader;
      high = node + kHeader + bytes.size();
    } else {
      Check(reinterpret_cast<const uint8_t*>(string) == low + 4 + 2 * offsets[k]);
    }
    if (corrupt) {
      // Whatever it reads, within the expanded data.
      const VnChar* p = string;
      while (reinterpret_cast<const uint8_t*>(p + 1) <= high && *p != 0) p++;
      continue;
    }
    const std::vector<VnChar>& text = texts[k];
    Check(VnGetStringLength(string) == (int32_t)text.size());
    for (size_t i = 0; i < text.size(); i++) Check(string[i] == text[i]);
    Check(string[-1] == VN_STRING_TAG_SHARED);
    Check(VnLoadString(&constant) == string);  // a hit
  }
  if (!plain && !corrupt && !truncated) {
    Check(VnNoOfStrings == (int32_t)offsets.size());
    Check(VnStringsMemory == (int32_t)(bytes.size() + kHeader));
  }
  VnDisposeStrings(1);
  // A corrupt tag may carry the collector's mark: that node stays once,
  // with the mark cleared, and goes with the next release.
  if (corrupt) VnDisposeStrings(1);
  VnReleaseDecompressBuffers();  // the decoder's own buffer, kept between tables
  Check(VnOldestStringCacheNode() == nullptr && VnStringCacheBytes() == 0);
  Check(VnNoOfStrings == 0 && VnStringsMemory == 0 && gLiveBlocks == blocks);
  gTableExtent[0] = VnResourceExtent{nullptr, 0};
  std::free(block);
  return 0;
}
