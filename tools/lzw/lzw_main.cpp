// vnlzw: compresses a file into the stream format of the resource
// compression (32-bit little-endian words of LZW codes).
//
//   vnlzw [--last-code N] INPUT OUTPUT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lzw_encoder.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vnlzw [--last-code N] INPUT OUTPUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  lzw::EncoderOptions options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    // The value may be decimal or 0x hex. Values outside 257..4095 are rejected. A trailing
    // --last-code with no value falls to the next branch and is treated as an unknown option.
    if (std::strcmp(argv[i], "--last-code") == 0 && i + 1 < argc) {
      char* end = nullptr;
      unsigned long value = std::strtoul(argv[++i], &end, 0);
      if (*end || value < lzw::kEndCode || value > lzw::kLastCode) {
        std::fprintf(stderr, "vnlzw: --last-code must lie in 257..4095\n");
        return 2;
      }
      options.LastCode = static_cast<uint32_t>(value);
    } else if (argv[i][0] == '-' && argv[i][1]) {
      return Usage();
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != 2) return Usage();

  std::ifstream in(files[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vnlzw: cannot read %s\n", files[0].c_str());
    return 1;
  }
  // Reads the whole input. An empty file still gives a stream that holds the end code.
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> stream = lzw::ToLittleEndianBytes(lzw::Encode(data, options));
  std::ofstream out(files[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
  // The stream state after the write catches both a failed open and a failed write.
  if (!out) {
    std::fprintf(stderr, "vnlzw: cannot write %s\n", files[1].c_str());
    return 1;
  }
  return 0;
}
