#include "lzw_encoder.h"

#include <algorithm>
#include <unordered_map>

namespace lzw {
namespace {

class BitWriter {
 public:
  void Put(uint32_t aCode, uint32_t aWidth) {
    accumulator_ |= static_cast<uint64_t>(aCode) << bits_;
    bits_ += aWidth;
    while (bits_ >= 32) {
      words_.push_back(static_cast<uint32_t>(accumulator_));
      accumulator_ >>= 32;
      bits_ -= 32;
    }
  }
  std::vector<uint32_t> Finish() {
    if (bits_ > 0) words_.push_back(static_cast<uint32_t>(accumulator_));
    bits_ = 0;
    accumulator_ = 0;
    return std::move(words_);
  }

 private:
  std::vector<uint32_t> words_;
  uint64_t accumulator_ = 0;
  uint32_t bits_ = 0;
};

// Writes codes at the width the decoder reads them with. The decoder makes
// one entry for every code after the first since the start or a reset, so
// before the n-th such code its next code is 258 + n - 2.
class CodeStream {
 public:
  void Emit(uint32_t aCode) {
    const uint32_t decoderNext = kFirstEntryCode + (codesSinceReset_ > 0 ? codesSinceReset_ - 1 : 0);
    const uint32_t width = decoderNext < 512 ? 9 : decoderNext < 1024 ? 10 : decoderNext < 2048 ? 11 : 12;
    bits_.Put(aCode, width);
    codesSinceReset_++;
    if (aCode == kResetCode) codesSinceReset_ = 0;
  }
  std::vector<uint32_t> Finish() { return bits_.Finish(); }

 private:
  BitWriter bits_;
  uint32_t codesSinceReset_ = 0;
};

}  // namespace

std::vector<uint32_t> Encode(const uint8_t* aData, size_t aSize, const EncoderOptions& aOptions) {
  const uint32_t lastCode = std::clamp(aOptions.LastCode, kEndCode, kLastCode);
  CodeStream out;
  if (aSize == 0) {
    out.Emit(kEndCode);
    return out.Finish();
  }

  // Dictionary: (prefix code << 8 | byte) -> code.
  std::unordered_map<uint32_t, uint32_t> dictionary;
  dictionary.reserve(kLastCode);
  uint32_t nextCode = kFirstEntryCode;
  uint32_t current = aData[0];
  for (size_t i = 1; i < aSize; i++) {
    const uint8_t byte = aData[i];
    const uint32_t key = current << 8 | byte;
    auto found = dictionary.find(key);
    if (found != dictionary.end()) {
      current = found->second;
      continue;
    }
    out.Emit(current);
    if (nextCode <= lastCode) {
      dictionary.emplace(key, nextCode++);
    } else {
      // The decoder makes its last entry on reading the code just written.
      out.Emit(kResetCode);
      dictionary.clear();
      nextCode = kFirstEntryCode;
    }
    current = byte;
  }
  out.Emit(current);
  out.Emit(kEndCode);
  return out.Finish();
}

std::vector<uint8_t> ToLittleEndianBytes(const std::vector<uint32_t>& aWords) {
  std::vector<uint8_t> bytes;
  bytes.reserve(aWords.size() * 4);
  for (uint32_t word : aWords)
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
  return bytes;
}

}  // namespace lzw
