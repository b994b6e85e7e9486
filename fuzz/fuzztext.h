// How the text fuzz targets turn input bytes into 16-bit characters, so
// that the whole code range reaches the code under test:
//   0x00         a space (the texts are zero-terminated);
//   0x01 - 0x7F  the ASCII character itself;
//   0x80 - 0xEF  one of the characters below: break and formatting
//                characters, one of every bidirectional class, joining
//                letters and marks, surrogates and noncharacters;
//   0xF0 - 0xFF  the next two bytes, high byte first, as any code from
//                1 to 0xFFFF (0 becomes a space; cut off: nothing).
#ifndef FUZZTEXT_H
#define FUZZTEXT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vnrte.h"

inline const VnChar kFuzzChars[] = {
    // break, space and formatting characters, controls
    0x000A, 0x0020, 0x00A0, 0x00AD, 0x200B, 0xFEFF, 0x200D, 0x200C, 0x0009, 0x000D, 0x000B,
    0x000C, 0x001C, 0x001F, 0x0085, 0x2028, 0x2029, 0x3000, 0x2007, 0x2060, 0x180E, 0x007F,
    // explicit directional marks, embeddings, overrides and isolates
    0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068,
    0x2069,
    // right-to-left letters (R, AL), Arabic and Hebrew marks (NSM), digits (EN, AN)
    0x05D0, 0x05D1, 0x05D2, 0x05E9, 0x05BE, 0x05B0, 0x0591, 0x07C0, 0x0800, 0x0627, 0x0628,
    0x0644, 0x0645, 0x0622, 0x0649, 0x064B, 0x0651, 0x0670, 0x06F0, 0x06F9, 0x0660, 0x0661,
    0x066B, 0x066C, 0x06DD, 0x0600, 0xFB1D, 0xFB50, 0xFE70, 0xFEFC, 0xFE8D,
    // European separators and terminators (ES, ET, CS), other neutrals (ON)
    0x002B, 0x002D, 0x0023, 0x0024, 0x0025, 0x00B0, 0x20AC, 0x002C, 0x002E, 0x003A, 0x002F,
    0x0028, 0x0029, 0x005B, 0x005D, 0x007B, 0x007D, 0x00AB, 0x00BB, 0x2026, 0x2212, 0xFF08,
    0xFF09, 0x2329, 0x232A,
    // Latin letters with case and combining marks (L, NSM)
    0x00E9, 0x00C9, 0x0130, 0x0131, 0x0178, 0x00FF, 0x0300, 0x0301, 0x0345, 0x1E9E, 0x03A3,
    0x0416, 0x0436, 0x4E00, 0xAC00,
    // surrogates and noncharacters
    0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFDD0, 0xFDEF, 0xFFFE, 0xFFFF, 0xFFFD, 0xE000, 0xF8FF};

constexpr size_t kNoOfFuzzChars = sizeof(kFuzzChars) / sizeof(kFuzzChars[0]);

// Appends the characters of aData[0 .. aSize) to aText.
inline void AppendFuzzText(const uint8_t* aData, size_t aSize, std::vector<VnChar>* aText) {
  for (size_t i = 0; i < aSize; i++) {
    const uint8_t byte = aData[i];
    if (byte < 0x80) {
      aText->push_back(byte == 0 ? 0x20 : byte);
    } else if (byte < 0xF0) {
      aText->push_back(kFuzzChars[(byte - 0x80) % kNoOfFuzzChars]);
    } else {
      if (aSize - i < 3) return;
      const VnChar code = (VnChar)(aData[i + 1] << 8 | aData[i + 2]);
      aText->push_back(code == 0 ? 0x20 : code);
      i += 2;
    }
  }
}

#endif  // FUZZTEXT_H
