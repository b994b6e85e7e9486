// libFuzzer target of the attributed-text mark-up (VnParseAttrString),
// built with AddressSanitizer and UndefinedBehaviorSanitizer by
// `make fuzz-attrtext`.
//
// Input: byte 0 chooses the width (bits 0-5, times 7, +1; bit 6 a width of
// 1), bit 7 the bidirectional processing; the other bytes are characters
// of the whole 16-bit range (AppendFuzzText in fuzztext.h). The laid-out
// string is checked record by record, its size, direction and every link
// are queried, it is drawn through argument-checking stand-ins, and after
// freeing it every block and every counter is back where it started.
#include "textfuzz_support.h"

namespace {

FuzzFont gSmall(1, 11, 3, 1);
FuzzFont gLarge(2, 20, 5, 2);

// Bitmaps as the layout sees them (only their frame size is read).
VnBitmap MakeBitmap(int32_t aWidth, int32_t aHeight, int32_t aFrames) {
  VnBitmap b{};
  b.FrameSize = VnPoint{aWidth, aHeight};
  b.NoOfFrames = b.NoOfVirtFrames = aFrames;
  return b;
}
VnBitmap gIcon = MakeBitmap(12, 30, 3);
VnBitmap gWide = MakeBitmap(300, 8, 1);

// Every record of a group lies within it and has its documented size.
bool CheckRecords(const uint16_t* aWords, int32_t aCount, int32_t aDepth, int32_t aLinks) {
  if (aDepth > 64) return false;
  while (aCount > 0) {
    int32_t words;
    switch (aWords[0]) {
      case VN_ATTR_GROUP:
        if (aCount < VN_ATTR_GROUP_WORDS) return false;
        words = aWords[5];
        if (words < VN_ATTR_GROUP_WORDS || words > aCount) return false;
        if (!CheckRecords(aWords + VN_ATTR_GROUP_WORDS, words - VN_ATTR_GROUP_WORDS, aDepth + 1,
                          aLinks))
          return false;
        break;
      case VN_ATTR_RECT: words = VN_ATTR_RECT_WORDS; break;
      case VN_ATTR_IMAGE: words = VN_ATTR_IMAGE_WORDS; break;
      case VN_ATTR_LINK:
        words = VN_ATTR_LINK_WORDS;
        if (aCount >= words && (aWords[1] == 0 || aWords[1] > aLinks)) return false;
        break;
      case VN_ATTR_TEXT:
      case VN_ATTR_JUSTIFIED:
        if (aCount < VN_ATTR_TEXT_WORDS) return false;
        words = aWords[3];
        if (words < VN_ATTR_TEXT_WORDS + (aWords[0] == VN_ATTR_JUSTIFIED)) return false;
        if (aDepth == 0) return false;  // only groups and rectangles at the top
        break;
      default: return false;
    }
    if (words > aCount) return false;
    aWords += words;
    aCount -= words;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 1 || aSize > 20000) return 0;
  const int32_t width = (aData[0] & 0x40) ? 1 : (aData[0] & 0x3F) * 7 + 1;
  const VnBool bidi = (aData[0] & 0x80) != 0;
  std::vector<VnChar> text;
  AppendFuzzText(aData + 1, aSize - 1, &text);
  text.push_back(0);

  const int64_t blocks = gLiveBlocks;
  VnAttrSet* set = VnCreateAttrSet(3, 2, 4);
  if (set == nullptr) std::abort();
  VnSetAttrFont(set, 0, &gSmall.Font);
  VnSetAttrFont(set, 1, &gLarge.Font);  // font 2 stays empty: font 0 is used
  VnSetAttrBitmap(set, 0, &gIcon);
  VnSetAttrBitmap(set, 1, &gWide);
  for (int32_t c = 0; c < 4; c++)
    VnSetAttrColor(set, c, VnColor{(uint8_t)(c * 60), 0, 0, (uint8_t)(255 - c)});

  VnString string = VnNewString(text.data());
  VnAttrString* attr = VnParseAttrString(set, string, width, bidi);
  if (attr != nullptr) {
    if (!CheckRecords(attr->Layout, attr->NoOfLayoutWords, 0, attr->NoOfLinks)) std::abort();
    const VnPoint size = VnGetAttrTextSize(attr);
    if (size.X < 0 || size.Y < 0) std::abort();
    (void)VnIsAttrTextRTL(attr);
    const int32_t links = VnGetNoOfAttrLinks(attr);
    for (int32_t l = -1; l <= links; l++) {
      (void)VnGetAttrLinkName(attr, l);
      const int32_t regions = VnGetNoOfAttrLinkRegions(attr, l);
      if (regions < 0) std::abort();
      for (int32_t r = -1; r <= regions; r++) {
        const VnRect rect = VnGetAttrLinkRect(attr, l, r);
        (void)VnGetAttrLinkBaseline(attr, l, r);
        if ((r < 0 || r >= regions) && (rect.X1 | rect.Y1 | rect.X2 | rect.Y2) != 0) std::abort();
      }
    }
    VnBitmap destination = MakeBitmap(480, 272, 1);
    VnDrawAttrText(&destination, set, attr, 0, VnRect{0, 0, 480, 272}, VnRect{5, 5, 400, 260},
                   3, 17, 255, 128, 0, 255, 1);
    VnFreeAttrString(attr);
  }
  VnFreeAttrSet(set);
  FreeStrings();
  if (gLiveBlocks != blocks || VnResourcesMemory != 0 || VnStringsMemory != 0) std::abort();
  return 0;
}
