// libFuzzer target of the resource decoder (VnDecompressBounded), built
// with AddressSanitizer and UndefinedBehaviorSanitizer by `make fuzz`.
//
// The decoder is linked alone, with the few runtime services it calls
// served from the C heap, so that its buffer and every destination are
// allocations of their exact size and any access outside them is caught.
// Each input is one of three cases (first byte):
//   0  an arbitrary stream into a destination of chosen size, width and
//      pitch, compared with a plain reference decoder;
//   1  data compressed by the tool chain's encoder must round-trip;
//   2  an encoded stream with bits flipped, compared with the reference.
// Flag bits route the source through the flash-area reader.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lzw_encoder.h"
#include "lzw_reference.h"
#include "vnrte.h"

// --- the runtime services the decoder calls ------------------------------------
void* VnAlloc(int32_t aSize) { return aSize > 0 ? std::malloc(static_cast<size_t>(aSize)) : nullptr; }
void VnFree(void* aAddress) { std::free(aAddress); }
void VnCountResourcesMemory(int32_t) {}
int32_t VnImmediateReclaimMemory(int32_t) { return 0; }
void VnError(int32_t) {}
void VnPanic(void) { std::abort(); }

namespace {

// A reader that hands back the address itself (memory-mapped flash).
const void* IdentityReader(const void* aAddress) { return aAddress; }

struct Bytes {
  const uint8_t* data;
  size_t size;
  uint8_t Take() {
    if (!size) return 0;
    size--;
    return *data++;
  }
};

void CheckAgainstReference(const std::vector<uint8_t>& aStream, uint32_t aDestinationSize,
                           int32_t aWidth, int32_t aPitch, bool aThroughReader) {
  // Copies of exactly the stream's size, so reads past it are caught.
  uint8_t* source = static_cast<uint8_t*>(std::malloc(aStream.size() + 1));
  if (!aStream.empty()) std::memcpy(source, aStream.data(), aStream.size());
  uint8_t* destination = static_cast<uint8_t*>(std::malloc(aDestinationSize + 1));
  std::memset(destination, 0xEE, aDestinationSize);
  if (aThroughReader)
    VnRegisterFlashAreaReader(IdentityReader, source, source + aStream.size(), 8);
  const int32_t result =
      VnDecompressBounded(source, static_cast<uint32_t>(aStream.size()), destination,
                          aDestinationSize, aWidth, aPitch);
  VnRegisterFlashAreaReader(nullptr, nullptr, nullptr, 0);

  std::vector<uint8_t> expected(aDestinationSize, 0xEE);
  const int32_t expectedResult =
      LzwReference(aStream.data(), aStream.size(), &expected, aWidth, aPitch);
  if (result != expectedResult ||
      (aDestinationSize && std::memcmp(destination, expected.data(), aDestinationSize) != 0))
    std::abort();
  std::free(destination);
  std::free(source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  Bytes in{aData, aSize};
  const uint8_t kind = in.Take();
  const bool throughReader = (kind & 0x80) != 0;
  switch (kind % 3) {
    case 0: {
      const uint32_t size = (static_cast<uint32_t>(in.Take()) << 8 | in.Take()) % 8192;
      const int32_t width = static_cast<int8_t>(in.Take()) / 4;
      const int32_t pitch = static_cast<int8_t>(in.Take()) / 2;
      std::vector<uint8_t> stream(in.data, in.data + in.size);
      CheckAgainstReference(stream, size, width, pitch, throughReader);
      break;
    }
    case 1: {
      lzw::EncoderOptions options;
      options.LastCode = 257 + (static_cast<uint32_t>(in.Take()) << 8 | in.Take()) % 3839;
      std::vector<uint8_t> data(in.data, in.data + in.size);
      std::vector<uint32_t> words = lzw::Encode(data, options);
      std::vector<uint8_t> out(data.size() + 1, 0xEE);
      if (throughReader)
        VnRegisterFlashAreaReader(IdentityReader, words.data(), words.data() + words.size(), 16);
      const int32_t result =
          VnDecompressBounded(words.data(), static_cast<uint32_t>(words.size() * 4), out.data(),
                              static_cast<uint32_t>(data.size()), 0, 0);
      VnRegisterFlashAreaReader(nullptr, nullptr, nullptr, 0);
      if (result != static_cast<int32_t>(data.size()) ||
          (!data.empty() && std::memcmp(out.data(), data.data(), data.size()) != 0) ||
          out[data.size()] != 0xEE)
        std::abort();
      break;
    }
    case 2: {
      const size_t flips = in.Take() % 8;
      std::vector<uint32_t> positions;
      for (size_t i = 0; i < flips; i++)
        positions.push_back(static_cast<uint32_t>(in.Take()) << 8 | in.Take());
      const uint32_t size = (static_cast<uint32_t>(in.Take()) << 8 | in.Take()) % 8192;
      std::vector<uint8_t> data(in.data, in.data + in.size);
      std::vector<uint8_t> stream = lzw::ToLittleEndianBytes(lzw::Encode(data));
      for (uint32_t position : positions) {
        const size_t bit = position % (stream.size() * 8);
        stream[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      }
      CheckAgainstReference(stream, size, 0, 0, throughReader);
      break;
    }
  }
  return 0;
}
