// The resource decoder's rules written out plainly, one vector per
// dictionary entry, for the fuzz targets to compare the decoder with: the
// codes of aSource (aSourceSize bytes, least significant bit first) expanded
// into *aDestination (its size the destination's), contiguously or in rows
// of aWidth bytes aPitch apart. Returns the bytes stored at the end code, or
// -1 where the stream breaks the format or the destination is full.
#ifndef LZW_REFERENCE_H
#define LZW_REFERENCE_H

#include <cstddef>
#include <cstdint>
#include <vector>

inline int32_t LzwReference(const uint8_t* aSource, size_t aSourceSize,
                            std::vector<uint8_t>* aDestination, int32_t aWidth, int32_t aPitch) {
  std::vector<std::vector<uint8_t>> dictionary;  // code 258 + index
  size_t bit = 0;
  uint32_t width = 9;
  bool first = true;
  std::vector<uint8_t> previous;
  const bool rows = aWidth != 0 && aPitch != 0;
  size_t rowStart = 0, column = 0, stored = 0;
  auto put = [&](const std::vector<uint8_t>& aBytes) {
    for (uint8_t byte : aBytes) {
      if (rows && column == static_cast<size_t>(static_cast<uint32_t>(aWidth))) {
        rowStart += static_cast<size_t>(static_cast<ptrdiff_t>(aPitch));
        column = 0;
      }
      const size_t position = rows ? rowStart + column : stored;
      if (position >= aDestination->size()) return false;
      (*aDestination)[position] = byte;
      column++;
      stored++;
    }
    return true;
  };
  for (;;) {
    if (bit + width > 8 * aSourceSize) return -1;
    uint32_t code = 0;
    for (uint32_t i = 0; i < width; i++, bit++)
      code |= static_cast<uint32_t>(aSource[bit / 8] >> (bit % 8) & 1) << i;
    if (code == 257) return static_cast<int32_t>(stored);
    if (code == 256) {
      dictionary.clear();
      width = 9;
      first = true;
      continue;
    }
    std::vector<uint8_t> string;
    if (first) {
      if (code > 255) return -1;
      string = {static_cast<uint8_t>(code)};
      first = false;
    } else {
      const uint32_t next = 258 + static_cast<uint32_t>(dictionary.size());
      if (next > 4095 || code > next) return -1;
      if (code < 256)
        string = {static_cast<uint8_t>(code)};
      else if (code < next)
        string = dictionary[code - 258];
      else {
        string = previous;
        string.push_back(previous[0]);
      }
      std::vector<uint8_t> entry = previous;
      entry.push_back(string[0]);
      dictionary.push_back(entry);
      const uint32_t after = next + 1;
      if ((after & (after - 1)) == 0 && width < 12) width++;
    }
    previous = string;
    if (!put(string)) return -1;
  }
}

#endif  // LZW_REFERENCE_H
