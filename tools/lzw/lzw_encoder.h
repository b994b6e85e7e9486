// LZW encoder of the resource compression: the stream format that the
// firmware's decoder expands. Codes over bytes (0 to 255 a byte, 256 resets
// the dictionary, 257 ends the data, from 258 dictionary entries), packed
// least significant bit first into 32-bit little-endian words. Codes start
// 9 bits wide; the width grows by one bit each time the decoder's next code
// to be assigned reaches a power of two, up to 12 bits. When the dictionary
// is full the stream continues with a reset.
#ifndef VN_TOOLS_LZW_ENCODER_H
#define VN_TOOLS_LZW_ENCODER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lzw {

constexpr uint32_t kResetCode = 256;
constexpr uint32_t kEndCode = 257;
constexpr uint32_t kFirstEntryCode = 258;
constexpr uint32_t kLastCode = 4095;

struct EncoderOptions {
  // The highest dictionary code before the encoder resets the dictionary:
  // 4095 fills it; a lower value resets earlier (257 makes every code a
  // byte).
  uint32_t LastCode = kLastCode;
};

// The compressed stream of the bytes, ended by the end code; the last word
// is padded with zero bits.
std::vector<uint32_t> Encode(const uint8_t* aData, size_t aSize,
                             const EncoderOptions& aOptions = EncoderOptions());
inline std::vector<uint32_t> Encode(const std::vector<uint8_t>& aData,
                                    const EncoderOptions& aOptions = EncoderOptions()) {
  return Encode(aData.data(), aData.size(), aOptions);
}

// The words as the little-endian bytes of the stream.
std::vector<uint8_t> ToLittleEndianBytes(const std::vector<uint32_t>& aWords);

}  // namespace lzw

#endif
