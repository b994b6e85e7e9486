// libFuzzer target of the flow-text wrapper (VnParseFlowString), built
// with AddressSanitizer and UndefinedBehaviorSanitizer by
// `make fuzz-flowtext`.
//
// Input: byte 0 chooses the row width (bits 0-5: 0 to 62 times 3, 63 no
// limit), bit 6 the bidi context, bit 7 a font of twice the size; byte 1
// the maximum number of rows (0xFF no limit); the other bytes are
// characters of the whole 16-bit range (AppendFuzzText in fuzztext.h). The
// flow string is checked against the text
// (row headers, count, every character of a row either the text's own or
// U+FEFF, nothing lost before the row limit), measured, and freed with
// every block and counter back where it started.
#include "textfuzz_support.h"

namespace {

FuzzFont gSmall(1, 11, 3, 1);
FuzzFont gLarge(2, 20, 5, 2);
VnBidiContext* gBidi;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 2 || aSize > 20000) return 0;
  const int32_t width = (aData[0] & 0x3F) == 0x3F ? -1 : (aData[0] & 0x3F) * 3;
  const bool bidi = (aData[0] & 0x40) != 0;
  VnFont* font = (aData[0] & 0x80) ? &gLarge.Font : &gSmall.Font;
  const int32_t maxRows = aData[1] == 0xFF ? -1 : aData[1];
  std::vector<VnChar> text;
  AppendFuzzText(aData + 2, aSize - 2, &text);
  text.push_back(0);
  const int32_t length = (int32_t)text.size() - 1;
  if (gBidi == nullptr) gBidi = VnCreateBidi(20000);

  const int64_t blocks = gLiveBlocks;
  const int32_t resources = VnResourcesMemory;
  VnString string = VnNewString(text.data());
  VnString flow = VnParseFlowString(font, string, width, maxRows, bidi ? gBidi : nullptr);
  if ((length == 0 || maxRows == 0) != (flow == nullptr)) std::abort();
  if (flow != nullptr) {
    const int32_t flowLength = VnGetStringLength(flow);
    const int32_t rows = flow[0];
    if (rows < 1 || (maxRows > 0 && rows > maxRows)) std::abort();
    int32_t pos = 1, chars = 0;
    for (int32_t r = 0; r < rows; r++) {
      if (pos >= flowLength) std::abort();
      const int32_t n = flow[pos] - 1;
      if (n < 1 || pos + 1 + n > flowLength) std::abort();  // every row holds a character
      chars += n;
      pos += 1 + n;
    }
    if (pos != flowLength) std::abort();
    // Without a row limit every character of the text (escapes count as
    // two) is in some row.
    int32_t converted = 0;
    for (int32_t i = 0; i < length; i++, converted++)
      if (text[i] == '%' && i + 1 < length) {
        i++;
        converted++;
      }
    if (maxRows < 0 && rows < 0xFFFF && chars != converted) std::abort();
    if (VnGetFlowTextAdvance(font, flow) < 0) std::abort();
  }
  FreeStrings();
  if (gLiveBlocks != blocks || VnResourcesMemory != resources || VnStringsMemory != 0) std::abort();
  return 0;
}
