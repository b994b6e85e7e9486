/*
 * Graphics engine: what the attributed-text modules share (internal): the
 * mark-up parser's state, the attribute words of laid-out characters and
 * the walk over the layout stream.
 */
#ifndef VNATTRTEXT_INTERNAL_H
#define VNATTRTEXT_INTERNAL_H

#include <stdint.h>

#include "vnerrors.h"
#include "vngfx.h"
#include "vntext_internal.h"

namespace vnattrtext {


constexpr VnChar kLineFeed = 0x000A;
constexpr VnChar kSpace = 0x0020;
constexpr VnChar kNoBreakSpace = 0x00A0;
constexpr VnChar kSoftHyphen = 0x00AD;
constexpr VnChar kZeroWidthSpace = 0x200B;
constexpr VnChar kNoCharacter = 0xFEFF;

/* Attribute word of a laid-out character. */
constexpr uint32_t kKindText = 1;
constexpr uint32_t kKindUnderlined = 2;
constexpr uint32_t kKindImageMiddle = 3;
constexpr uint32_t kKindImageBottom = 4;
constexpr uint32_t kKindImageTop = 5;

inline uint32_t KindOf(uint32_t aAttr) { return aAttr & 0x0F; }
inline int32_t ColorOf(uint32_t aAttr) { return (int32_t)((aAttr >> 4) & 0xFF); }
inline int32_t FontOf(uint32_t aAttr) { return (int32_t)((aAttr >> 12) & 0xFF); }
inline int32_t FrameOf(uint32_t aAttr) { return (int32_t)(aAttr >> 20); }
inline bool IsImage(uint32_t aAttr) { return KindOf(aAttr) >= kKindImageMiddle; }

/* The stream's words are counted in 16 bits (the group sizes): it never
   grows beyond this; records that do not fit are left out. */
constexpr int32_t kMaxStreamWords = 0xFFFF;
/* Characters of one text record at most (longer runs are split). */
constexpr int32_t kMaxRunChars = 1024;
/* Layouts nest at most this deep; a deeper layout tag is ignored. */
constexpr int32_t kMaxLayoutDepth = 8;
/* Numbers of the mark-up are limited to this value. */
constexpr int32_t kMaxNumber = 1000000;

using vntext::ClampToInt32;
using vntext::Max;
using vntext::Min;

/* A coordinate as a stream word (saturated to 16 bits). */
inline uint16_t Word(int64_t aValue) {
  if (aValue > 32767) aValue = 32767;
  if (aValue < -32768) aValue = -32768;
  return (uint16_t)(int16_t)aValue;
}
inline int32_t Signed(uint16_t aWord) { return (int16_t)aWord; }

using vntext::IsSkipped;

/* Formatting characters of the mark-up that are never drawn. */
inline bool IsHiddenFormat(VnChar aChar) {
  return aChar == 0x061C || (aChar >= 0x200C && aChar <= 0x200F) ||
         (aChar >= 0x202A && aChar <= 0x202E) || (aChar >= 0x2066 && aChar <= 0x2069);
}

using vntext::IsJustifySpace;

inline bool IsWhiteSpace(VnChar aChar) {
  return aChar == kSpace || aChar == kLineFeed || aChar == 0x0D || aChar == 0x09;
}

/* A heap block with the emergency reclaim; counted in the resources. */
inline void* AllocBlock(int32_t aSize, int32_t aError) {
  void* block;
  while ((block = VnAlloc(aSize)) == nullptr)
    if (!VnImmediateReclaimMemory(aError)) {
      VnError(aError);
      return nullptr;
    }
  VnCountResourcesMemory(aSize);
  return block;
}

inline void FreeBlock(void* aBlock, int32_t aSize) {
  if (aBlock == nullptr) return;
  VnFree(aBlock);
  VnCountResourcesMemory(-aSize);
}

/* A percentage of a base, rounded up when the remainder exceeds a half. */
inline int32_t Percent(int32_t aPercent, int32_t aBase) {
  const int64_t product = (int64_t)aPercent * aBase;
  int64_t value = product / 100;
  if (product % 100 > 50) value++;
  return ClampToInt32(value);
}

/*******************************************************************************
 * The growing buffer of the layout stream and the link names
 ******************************************************************************/

struct LayoutBuffer {
  uint16_t* Words;
  int32_t Capacity;
  int32_t Used;
  VnChar* Names;
  int32_t NamesCapacity;
  int32_t NamesUsed;
  int32_t NoOfLinks;
};

/* Room for aNeeded more items of an array: growth to ((needed + used) /
   1024) * 1024 + 1024 items. */
template <class T>
inline bool Reserve(T** aItems, int32_t* aCapacity, int32_t aUsed, int32_t aNeeded) {
  if (*aCapacity - aUsed >= aNeeded) return true;
  const int64_t capacity = ((int64_t)aNeeded + aUsed) / 1024 * 1024 + 1024;
  if (capacity * (int64_t)sizeof(T) > 0x3FFFFFF0) {
    VnError(kErrorNoAttrBufferGrowth);
    return false;
  }
  T* items = static_cast<T*>(AllocBlock((int32_t)(capacity * (int64_t)sizeof(T)),
                                        kErrorNoAttrBufferGrowth));
  if (items == nullptr) return false;
  if (aUsed > 0) VnCopy(items, *aItems, aUsed * (int32_t)sizeof(T));
  FreeBlock(*aItems, *aCapacity * (int32_t)sizeof(T));
  *aItems = items;
  *aCapacity = (int32_t)capacity;
  return true;
}

/*******************************************************************************
 * The parser
 ******************************************************************************/

/* Settings of a paragraph or a column tag. */
struct BlockSettings {
  VnChar Align = 'l';        /* l c r a; upper case: justified            */
  VnChar VAlign = 'm';       /* t m b (columns)                           */
  int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;
  int32_t Background = -1;   /* colour index or -1                        */
};

/* The row in hand while a paragraph is broken into rows. */
struct Row {
  int32_t Start, End;    /* characters [Start, End) */
  bool EndsLine;         /* by a line feed         */
  int32_t Height, Baseline, Leading;
};

/* A converted paragraph while it is broken into rows: characters, attribute
   words and link numbers, and its bidirectional context (or null). */
struct ParagraphText {
  VnChar* Chars;
  uint32_t* Attrs;
  uint32_t* Links;
  int32_t Count;
  VnBidiContext* Bidi;
};

struct Parser {
  VnAttrSet* Set;
  const VnChar* Text;
  int32_t Length;
  bool Bidi;
  LayoutBuffer* Buffer;
  bool Failed = false;
  bool Full = false;         /* the stream reached its largest size        */
  bool FoundBidi = false;
  VnBool IsRTL = 0;
  /* The attributes that carry over from paragraph to paragraph. */
  int32_t Font = 0;
  int32_t Color = 0;
  bool Underline = false;

  /* Words of the stream (false without room: the record is left out, or
     after a failure). */
  uint16_t* Append(int32_t aCount) {
    if (Failed || Full) return nullptr;
    LayoutBuffer* buffer = Buffer;
    if (buffer->Used + aCount > kMaxStreamWords) {
      Full = true;
      return nullptr;
    }
    if (!Reserve(&buffer->Words, &buffer->Capacity, buffer->Used, aCount)) {
      Failed = true;
      return nullptr;
    }
    uint16_t* words = buffer->Words + buffer->Used;
    buffer->Used += aCount;
    return words;
  }
  uint16_t* At(int32_t aIndex) { return Buffer->Words + aIndex; }

  bool Match(int32_t aPos, const char* aTag) const {
    for (int32_t i = 0; aTag[i] != 0; i++)
      if (aPos + i >= Length || Text[aPos + i] != (VnChar)(uint8_t)aTag[i]) return false;
    return true;
  }
  bool IsBlockTag(int32_t aPos) const {
    return Match(aPos, "{par") || Match(aPos, "{lay") || Match(aPos, "{col") ||
           Match(aPos, "{end");
  }
  /* The next block tag from aPos on ("%" escapes skipped), or the end. */
  int32_t FindBlockTag(int32_t aPos) const {
    while (aPos < Length) {
      if (Text[aPos] == '%') {
        aPos += 2;
        continue;
      }
      if (Text[aPos] == '{' && IsBlockTag(aPos)) return aPos;
      aPos++;
    }
    return Length;
  }
  int32_t SkipSpaces(int32_t aPos, int32_t aEnd) const {
    while (aPos < aEnd && Text[aPos] == ' ') aPos++;
    return aPos;
  }
  /* Decimal digits at aPos; -1 when there are none. */
  int32_t Number(int32_t* aPos, int32_t aEnd) const {
    int32_t value = -1;
    while (*aPos < aEnd && Text[*aPos] >= '0' && Text[*aPos] <= '9') {
      value = Min(kMaxNumber, Max(value, 0) * 10 + (Text[*aPos] - '0'));
      (*aPos)++;
    }
    return value;
  }
  /* Past the next "}" (or at the end). */
  int32_t SkipTag(int32_t aPos) const {
    while (aPos < Length && Text[aPos] != '}') aPos++;
    return aPos < Length ? aPos + 1 : aPos;
  }

  /* Margins "left,right,top,bottom" of a paragraph or column tag at aBase
     width, then ":N". Returns the position after the tag. */
  int32_t BlockParameters(int32_t aPos, int32_t aBase, BlockSettings* aSettings) const {
    int32_t* margins[4] = {&aSettings->Left, &aSettings->Right, &aSettings->Top,
                           &aSettings->Bottom};
    for (int32_t m = 0; m < 4; m++) {
      aPos = SkipSpaces(aPos, Length);
      int32_t value = Number(&aPos, Length);
      if (m < 2 && aPos < Length && Text[aPos] == '%') {
        aPos++;
        value = Percent(Max(value, 0), aBase);
      }
      if (value >= 0) *margins[m] = value;
      aPos = SkipSpaces(aPos, Length);
      if (aPos < Length && Text[aPos] == ',') {
        aPos++;
        continue;
      }
      break;
    }
    aPos = SkipSpaces(aPos, Length);
    if (aPos < Length && Text[aPos] == ':') {
      aPos++;
      aPos = SkipSpaces(aPos, Length);
      const int32_t color = Number(&aPos, Length);
      if (color >= 0) aSettings->Background = color >= 256 ? 0 : color;
    }
    return SkipTag(aPos);
  }

  /* "{par" with its alignment, margins and background. */
  int32_t ParagraphTag(int32_t aPos, int32_t aWidth, BlockSettings* aSettings) const {
    aPos = SkipSpaces(aPos + 4, Length);
    bool justified = false;
    VnChar align = 0;
    for (int32_t i = 0; i < 3 && aPos < Length; i++) {
      const VnChar c = Text[aPos];
      if (c == 'j' && !justified) {
        justified = true;
      } else if ((c == 'l' || c == 'c' || c == 'r' || c == 'a') && align == 0) {
        align = c;
      } else {
        break;
      }
      aPos++;
    }
    if (align == 0) align = 'l';
    aSettings->Align = justified ? (VnChar)(align - 'a' + 'A') : align;
    return BlockParameters(aPos, aWidth, aSettings);
  }

  /* "{col" with its alignment, margins and background. */
  int32_t ColumnTag(int32_t aPos, int32_t aWidth, BlockSettings* aSettings) const {
    aPos = SkipSpaces(aPos + 4, Length);
    if (aPos < Length && (Text[aPos] == 't' || Text[aPos] == 'm' || Text[aPos] == 'b'))
      aSettings->VAlign = Text[aPos++];
    return BlockParameters(aPos, aWidth, aSettings);
  }

  int32_t Body(int32_t aPos, int32_t aWidth, int32_t aDepth, int32_t* aHeight);
  int32_t Layout(int32_t aPos, int32_t aWidth, int32_t aDepth, int32_t aY, int32_t* aHeight);
  void Paragraph(int32_t aFrom, int32_t aTo, int32_t aWidth, const BlockSettings& aSettings,
                 int32_t* aHeight);
  VnBidiContext* Shape(VnChar* aChars, uint32_t* aAttrs, int32_t aCount);
  void BreakRow(const ParagraphText& aText, int32_t aWidth, Row* aRow);
  void MeasureRow(const ParagraphText& aText, Row* aRow) const;
  int32_t RunEnd(const ParagraphText& aText, const Row& aRow, int32_t aStart) const;
  int32_t MeasureRun(const ParagraphText& aText, int32_t aStart, int32_t aEnd, int32_t* aSpaces,
                     int32_t* aNoOfSpaces) const;
  void WriteRun(const ParagraphText& aText, const Row& aRow, int32_t aStart, int32_t aEnd, int64_t aX,
                int64_t aX2, int32_t aWidth, int64_t aShare, bool aStretch, int32_t aY);
  void WriteRow(const ParagraphText& aText, const Row& aRow, int32_t aWidth, VnChar aAlign,
                bool aJustified, int32_t aY);
  int32_t LayoutWidths(int32_t aPos, int32_t aWidth, int32_t aWidths[3], int32_t* aNoOfColumns) const;
  int32_t Convert(int32_t aFrom, int32_t aTo, VnChar* aChars, uint32_t* aAttrs,
                  uint32_t* aLinks);
  bool LinkName(int32_t aFrom, int32_t aTo);

  VnFont* FontAt(int32_t aIndex) const {
    VnFont* font = aIndex < Set->NoOfFonts ? Set->Fonts[aIndex] : nullptr;
    if (font == nullptr && Set->NoOfFonts > 0) font = Set->Fonts[0];
    return font;
  }
  VnBitmap* BitmapAt(int32_t aIndex) const {
    return aIndex < Set->NoOfBitmaps ? Set->Bitmaps[aIndex] : nullptr;
  }
};

/*******************************************************************************
 * Walking the stream
 ******************************************************************************/

/* Words of the record at aWords with aLeft words left in its group; 0 for
   a record that does not fit (the walk ends). */
inline int32_t RecordWords(const uint16_t* aWords, int32_t aLeft) {
  if (aLeft <= 0) return 0;
  int32_t words = 0;
  switch (aWords[0]) {
    case VN_ATTR_GROUP:
      words = aLeft >= VN_ATTR_GROUP_WORDS ? aWords[5] : 0;
      if (words < VN_ATTR_GROUP_WORDS) words = 0;
      break;
    case VN_ATTR_RECT: words = VN_ATTR_RECT_WORDS; break;
    case VN_ATTR_IMAGE: words = VN_ATTR_IMAGE_WORDS; break;
    case VN_ATTR_LINK: words = VN_ATTR_LINK_WORDS; break;
    case VN_ATTR_TEXT:
    case VN_ATTR_JUSTIFIED:
      words = aLeft >= VN_ATTR_TEXT_WORDS ? aWords[3] : 0;
      if (words < VN_ATTR_TEXT_WORDS + (aWords[0] == VN_ATTR_JUSTIFIED ? 1 : 0)) words = 0;
      break;
    default: break;
  }
  return words <= aLeft ? words : 0;
}

/* Calls aVisit (record, x offset, y offset) for every record of the words,
   entering the groups for which aEnter (group, x offset, y offset) is true. */
template <class TVisit, class TEnter>
inline void WalkRecords(const uint16_t* aWords, int32_t aCount, int32_t aX, int32_t aY, TVisit& aVisit,
                 TEnter& aEnter, int32_t aDepth = 0) {
  while (aCount > 0) {
    const int32_t words = RecordWords(aWords, aCount);
    if (words == 0) return;
    aVisit(aWords, aX, aY);
    if (aWords[0] == VN_ATTR_GROUP && aDepth < 64 && aEnter(aWords, aX, aY))
      WalkRecords(aWords + VN_ATTR_GROUP_WORDS, words - VN_ATTR_GROUP_WORDS,
                  aX + Signed(aWords[1]) + Signed(aWords[6]), aY + Signed(aWords[2]), aVisit,
                  aEnter, aDepth + 1);
    aWords += words;
    aCount -= words;
  }
}

}  // namespace vnattrtext

#endif /* VNATTRTEXT_INTERNAL_H */
