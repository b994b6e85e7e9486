// Attributed text: the mark-up parser and layout, drawing and the links.
//
// Parsing builds the layout stream in a growing word buffer: a body is a
// column of paragraph and layout groups; a paragraph's mark-up is converted
// into parallel arrays of characters, attribute words and link numbers,
// broken into rows, reordered per row when it needs bidirectional
// processing, and written as text, image, underline and link records. The
// result is one heap block with the stream, the link table and the names.
#include "vngfx.h"
#include "vnemul.h"
#include "vnresfmt.h"
#include "vntext_internal.h"

namespace {

constexpr int32_t kErrorNoSetMemory = 19;
constexpr int32_t kErrorNoResultMemory = 20;
constexpr int32_t kErrorNoBufferMemory = 21;
constexpr int32_t kErrorNoBufferGrowth = 22;
constexpr int32_t kErrorNoWorkMemory = 23;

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

uint32_t KindOf(uint32_t aAttr) { return aAttr & 0x0F; }
int32_t ColorOf(uint32_t aAttr) { return (int32_t)((aAttr >> 4) & 0xFF); }
int32_t FontOf(uint32_t aAttr) { return (int32_t)((aAttr >> 12) & 0xFF); }
int32_t FrameOf(uint32_t aAttr) { return (int32_t)(aAttr >> 20); }
bool IsImage(uint32_t aAttr) { return KindOf(aAttr) >= kKindImageMiddle; }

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
uint16_t Word(int64_t aValue) {
  if (aValue > 32767) aValue = 32767;
  if (aValue < -32768) aValue = -32768;
  return (uint16_t)(int16_t)aValue;
}
int32_t Signed(uint16_t aWord) { return (int16_t)aWord; }

/* Characters the text drawing skips (no glyph, no width). */
bool IsSkipped(VnChar aChar) {
  return aChar == kLineFeed || aChar == 0x061C || (aChar >= 0x200B && aChar <= 0x200F) ||
         (aChar >= 0x202A && aChar <= 0x202E) || (aChar >= 0x2066 && aChar <= 0x2069) ||
         aChar == kNoCharacter;
}

/* Formatting characters of the mark-up that are never drawn. */
bool IsHiddenFormat(VnChar aChar) {
  return aChar == 0x061C || (aChar >= 0x200C && aChar <= 0x200F) ||
         (aChar >= 0x202A && aChar <= 0x202E) || (aChar >= 0x2066 && aChar <= 0x2069);
}

bool IsJustifySpace(VnChar aChar) { return (aChar & ~(VnChar)0x80) == 0x20; }

bool IsWhiteSpace(VnChar aChar) {
  return aChar == kSpace || aChar == kLineFeed || aChar == 0x0D || aChar == 0x09;
}

/* A heap block with the emergency reclaim; counted in the resources. */
void* AllocBlock(int32_t aSize, int32_t aError) {
  void* block;
  while ((block = VnAlloc(aSize)) == nullptr)
    if (!VnImmediateReclaimMemory(aError)) {
      VnError(aError);
      return nullptr;
    }
  VnCountResourcesMemory(aSize);
  return block;
}

void FreeBlock(void* aBlock, int32_t aSize) {
  if (aBlock == nullptr) return;
  VnFree(aBlock);
  VnCountResourcesMemory(-aSize);
}

/* A percentage of a base, rounded up when the remainder exceeds a half. */
int32_t Percent(int32_t aPercent, int32_t aBase) {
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
bool Reserve(T** aItems, int32_t* aCapacity, int32_t aUsed, int32_t aNeeded) {
  if (*aCapacity - aUsed >= aNeeded) return true;
  const int64_t capacity = ((int64_t)aNeeded + aUsed) / 1024 * 1024 + 1024;
  if (capacity * (int64_t)sizeof(T) > 0x3FFFFFF0) {
    VnError(kErrorNoBufferGrowth);
    return false;
  }
  T* items = static_cast<T*>(AllocBlock((int32_t)(capacity * (int64_t)sizeof(T)),
                                        kErrorNoBufferGrowth));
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

/* Records the name of a new link (the characters aFrom .. aTo). */
bool Parser::LinkName(int32_t aFrom, int32_t aTo) {
  LayoutBuffer* buffer = Buffer;
  const int32_t count = aTo - aFrom;
  if (!Reserve(&buffer->Names, &buffer->NamesCapacity, buffer->NamesUsed, count + 1)) {
    Failed = true;
    return false;
  }
  VnCopy(buffer->Names + buffer->NamesUsed, Text + aFrom, count * (int32_t)sizeof(VnChar));
  buffer->NamesUsed += count;
  buffer->Names[buffer->NamesUsed++] = 0;
  buffer->NoOfLinks++;
  return true;
}

/* Converts the mark-up of a paragraph; returns the number of characters. */
int32_t Parser::Convert(int32_t aFrom, int32_t aTo, VnChar* aChars, uint32_t* aAttrs,
                        uint32_t* aLinks) {
  int32_t count = 0;
  uint32_t link = 0;
  int32_t pos = aFrom;
  auto emit = [&](VnChar aChar, uint32_t aAttr) {
    aChars[count] = aChar;
    aAttrs[count] = aAttr;
    aLinks[count] = link;
    count++;
  };
  auto textAttr = [&]() {
    return (Underline ? kKindUnderlined : kKindText) | ((uint32_t)Color << 4) |
           ((uint32_t)Font << 12);
  };
  while (pos < aTo && !Failed) {
    const VnChar c = Text[pos];
    if (c == '%') {
      if (pos + 1 < aTo) emit(Text[pos + 1], textAttr());
      pos += 2;
      continue;
    }
    if (c == '^') {
      emit(kZeroWidthSpace, textAttr());
      pos++;
      continue;
    }
    if (c == '~') {
      emit(kSoftHyphen, textAttr());
      pos++;
      continue;
    }
    if (c == '{') {
      /* The inline tags; anything unknown or malformed is text. */
      int32_t end = pos;
      while (end < aTo && Text[end] != '}') end++;
      if (end < aTo) {
        const int32_t next = end + 1;
        if (Match(pos, "{ul+}") && next == pos + 5) {
          Underline = true;
          pos = next;
          continue;
        }
        if (Match(pos, "{ul-}") && next == pos + 5) {
          Underline = false;
          pos = next;
          continue;
        }
        if (Match(pos, "{lnk}")) {
          link = 0;
          pos = next;
          continue;
        }
        if (Match(pos, "{lnk:")) {
          if (!LinkName(pos + 5, end)) return count;
          link = (uint32_t)Buffer->NoOfLinks;
          pos = next;
          continue;
        }
        if (Match(pos, "{fnt") || Match(pos, "{clr")) {
          int32_t p = SkipSpaces(pos + 4, end);
          const int32_t value = Number(&p, end);
          p = SkipSpaces(p, end);
          if (value >= 0 && p == end) {
            (Text[pos + 1] == 'f' ? Font : Color) = value >= 256 ? 0 : value;
            pos = next;
            continue;
          }
        }
        if (Match(pos, "{img")) {
          int32_t p = SkipSpaces(pos + 4, end);
          uint32_t kind = kKindImageMiddle;
          if (p < end && (Text[p] == 't' || Text[p] == 'm' || Text[p] == 'b')) {
            kind = Text[p] == 't' ? kKindImageTop
                   : Text[p] == 'b' ? kKindImageBottom
                                    : kKindImageMiddle;
            p = SkipSpaces(p + 1, end);
          }
          int32_t bitmap = Number(&p, end);
          int32_t frame = 0;
          bool valid = bitmap >= 0;
          if (valid && p < end && Text[p] == '.') {
            p++;
            frame = Number(&p, end);
            valid = frame >= 0;
          }
          p = SkipSpaces(p, end);
          if (valid && p == end) {
            if (bitmap >= 256) bitmap = 0;
            if (frame > 4095) frame = 0;
            emit(kNoCharacter, kind | ((uint32_t)Color << 4) | ((uint32_t)bitmap << 12) |
                                   ((uint32_t)frame << 20));
            pos = next;
            continue;
          }
        }
      }
      emit(c, textAttr());
      pos++;
      continue;
    }
    emit(IsHiddenFormat(c) ? kNoCharacter : c, textAttr());
    pos++;
  }
  return count;
}

/*******************************************************************************
 * Rows of a paragraph
 ******************************************************************************/

/* Width of a run of characters of one font, measured like the text
   drawing does; the width of its space clusters goes to *aSpaces. */
int32_t RunAdvance(VnFont* aFont, const VnChar* aChars, int32_t aCount, int32_t* aSpaces,
                   int32_t* aNoOfSpaces) {
  int64_t width = 0, spaces = 0;
  int32_t predecessor = 0;
  int32_t pos = 0;
  *aNoOfSpaces = 0;
  if (aFont != nullptr)
    while (pos < aCount) {
      if (IsSkipped(aChars[pos])) {
        if (aChars[pos] == kLineFeed) predecessor = 0;
        pos++;
        continue;
      }
      int32_t w = 0;
      const int32_t chars =
          VnMeasureTextCluster(aFont, aChars + pos, Min(8, aCount - pos), 0, &predecessor, &w);
      if (IsJustifySpace(aChars[pos])) {
        spaces += w;
        (*aNoOfSpaces)++;
      }
      width += w;
      pos += chars;
    }
  *aSpaces = ClampToInt32(spaces);
  return ClampToInt32(width);
}

/* Height of the font's hyphen glyph, at least 1 (the underline's). */
int32_t UnderlineThickness(VnFont* aFont) {
  int32_t height = 0;
  if (aFont != nullptr) {
    const int32_t glyph = VnFntGetGlyphId(aFont->Font, '-');
    VnFntGetGlyphMetrics(aFont->Font, glyph, nullptr, nullptr, nullptr, &height, nullptr);
  }
  return Max(height, 1);
}

/* The row in hand while a paragraph is broken into rows. */
struct Row {
  int32_t Start, End;    /* characters [Start, End) */
  bool EndsLine;         /* by a line feed         */
  int32_t Height, Baseline, Leading;
};

void Parser::Paragraph(int32_t aFrom, int32_t aTo, int32_t aWidth,
                       const BlockSettings& aSettings, int32_t* aHeight) {
  *aHeight = 0;
  if (Failed) return;
  const int32_t sourceLength = aTo - aFrom;

  /* The work arrays: characters, attribute words and link numbers. */
  const int32_t entries = Max(sourceLength, 1);
  const int32_t workSize = entries * (int32_t)(sizeof(uint32_t) * 2 + sizeof(VnChar));
  uint32_t* attrs = static_cast<uint32_t*>(AllocBlock(workSize, kErrorNoWorkMemory));
  if (attrs == nullptr) {
    Failed = true;
    return;
  }
  uint32_t* links = attrs + entries;
  VnChar* chars = reinterpret_cast<VnChar*>(links + entries);
  const int32_t count = Convert(aFrom, aTo, chars, attrs, links);

  /* Bidirectional levels, mirroring and shaping. */
  VnBidiContext* bidi = nullptr;
  if (Bidi && count > 0 && !Failed) {
    bidi = VnCreateBidi(count);
    if (bidi == nullptr) {
      Failed = true;
    } else if (VnBidiInit(bidi, chars, count, -1)) {
      VnBidiProcess(bidi, chars);
      VnBidiMirrorGlyphs(bidi, chars);
      VnBidiApplyShaping(bidi, chars, attrs, Set->Fonts, Set->NoOfFonts);
      if (!FoundBidi) {
        FoundBidi = true;
        IsRTL = VnBidiIsRTL(bidi);
      }
    } else {
      VnFreeBidi(bidi);
      bidi = nullptr;
    }
  }
  VnChar align = aSettings.Align;
  const bool rtl = bidi != nullptr && VnBidiIsRTL(bidi);
  if (align == 'a') align = rtl ? 'r' : 'l';
  if (align == 'A') align = rtl ? 'R' : 'L';
  const bool justified = align >= 'A' && align <= 'Z';
  const VnChar rowAlign = justified ? (VnChar)(align - 'A' + 'a') : align;

  int32_t y = 0;
  int32_t pos = 0;
  while (pos < count && !Failed) {
    Row row{pos, pos, false, 0, 0, 0};
    /* Break opportunities and zero-width characters at the row's start. */
    int32_t i = pos;
    while (i < count && !IsImage(attrs[i]) &&
           (chars[i] == kZeroWidthSpace || chars[i] == kSoftHyphen ||
            chars[i] == kNoCharacter)) {
      chars[i] = kNoCharacter;
      i++;
    }
    const int32_t content = i;
    int64_t rowWidth = 0;
    int32_t predecessor = 0;
    uint32_t predecessorKey = 0xFFFFFFFFu;
    int32_t opportunity = -1;
    int32_t hyphenAt = -1;
    int32_t end = -1;
    bool afterOpportunity = false;
    while (i < count) {
      const VnChar c = chars[i];
      const uint32_t attr = attrs[i];
      const bool image = IsImage(attr);
      if (!image) {
        if (c == kLineFeed) {
          end = i + 1;
          row.EndsLine = true;
          break;
        }
        if (c == kZeroWidthSpace || c == kSoftHyphen) {
          if (afterOpportunity) {
            chars[i] = kNoCharacter;
          } else if (c == kZeroWidthSpace) {
            opportunity = i;
          } else {
            VnFont* font = FontAt(FontOf(attr));
            int32_t hyphen = 0;
            if (font != nullptr) {
              const VnChar soft = kSoftHyphen;
              int32_t none = 0;
              VnMeasureTextCluster(font, &soft, 1, 0, &none, &hyphen);
            }
            if (rowWidth + hyphen <= aWidth) opportunity = i;
          }
          afterOpportunity = true;
          i++;
          continue;
        }
        if (c == kNoCharacter) {
          i++;
          continue;
        }
      }
      /* One cluster: up to 8 characters of one attribute word and level. */
      const int32_t level = bidi != nullptr ? VnBidiGetCharLevel(bidi, i) : 0;
      int32_t clusterWidth = 0;
      int32_t chars_ = 1;
      if (image) {
        VnBitmap* bitmap = BitmapAt(FontOf(attr));
        clusterWidth = bitmap != nullptr ? bitmap->FrameSize.X : 0;
        predecessorKey = 0xFFFFFFFFu;
      } else {
        int32_t n = 1;
        while (c != kSpace && n < 8 && i + n < count && attrs[i + n] == attr &&
               chars[i + n] != kSpace && !IsSkipped(chars[i + n]) &&
               chars[i + n] != kSoftHyphen &&
               (bidi == nullptr || VnBidiGetCharLevel(bidi, i + n) == level))
          n++;
        const uint32_t key = attr ^ ((uint32_t)level << 24);
        if (key != predecessorKey) predecessor = 0;
        predecessorKey = key;
        VnFont* font = FontAt(FontOf(attr));
        if (font != nullptr) {
          /* A space that starts the row is measured as a no-break space. */
          const VnChar nbsp = kNoBreakSpace;
          const bool leading = c == kSpace && i == content;
          chars_ = VnMeasureTextCluster(font, leading ? &nbsp : chars + i, leading ? 1 : n,
                                        (VnBool)(level & 1), &predecessor, &clusterWidth);
        }
      }
      const bool isSpace = !image && c == kSpace && i != content;
      if (i > content && rowWidth + clusterWidth > aWidth) {
        if (isSpace) {
          opportunity = i;
        }
        if (opportunity >= 0) {
          if (chars[opportunity] == kSpace) chars[opportunity] = kNoCharacter;
          if (chars[opportunity] == kSoftHyphen) hyphenAt = opportunity;
          end = opportunity + 1;
          /* Zero-width characters after the break stay with this row. */
          while (end < count && !IsImage(attrs[end]) &&
                 (chars[end] == kSoftHyphen || chars[end] == kZeroWidthSpace ||
                  chars[end] == kNoCharacter)) {
            chars[end] = kNoCharacter;
            end++;
          }
        } else {
          end = i;
        }
        break;
      }
      rowWidth += clusterWidth;
      afterOpportunity = isSpace;
      if (isSpace) opportunity = i;
      i += chars_;
    }
    if (end < 0) end = i;
    row.End = end;
    for (int32_t k = row.Start; k < row.End; k++)
      if (chars[k] == kSoftHyphen && k != hyphenAt && !IsImage(attrs[k]))
        chars[k] = kNoCharacter;

    /* The row's height, baseline and leading. */
    int32_t ascent = 0, descent = 0, leading = 0, image = 0;
    for (int32_t k = row.Start; k < row.End; k++) {
      if (IsImage(attrs[k])) {
        VnBitmap* bitmap = BitmapAt(FontOf(attrs[k]));
        if (bitmap != nullptr) image = Max(image, bitmap->FrameSize.Y);
      } else if (k == row.Start || attrs[k] != attrs[k - 1]) {
        VnFont* font = FontAt(FontOf(attrs[k]));
        if (font != nullptr) {
          ascent = Max(ascent, font->Ascent);
          descent = Max(descent, font->Descent);
          leading = Max(leading, font->Leading);
        }
      }
    }
    const int32_t textHeight = ClampToInt32((int64_t)ascent + descent);
    row.Height = Max(image, textHeight);
    row.Baseline = ClampToInt32(ascent + ((int64_t)row.Height - textHeight) / 2);
    row.Leading = leading;

    if (bidi != nullptr) {
      VnBidiCompleteRow(bidi, row.Start, row.End);
      VnBidiReorderChars(bidi, row.Start, row.End, chars);
      VnBidiReorderDWords(bidi, row.Start, row.End, attrs);
      VnBidiReorderDWords(bidi, row.Start, row.End, links);
    }

    /* The runs of the row in visual order: equal font, colour, underline
       and link; an image is a run of its own. */
    struct Run {
      int32_t Start, Count, Width, Spaces;
    };
    int32_t totalWidth = 0, totalSpaces = 0, noOfSpaces = 0;
    auto runEnd = [&](int32_t aStart) {
      if (IsImage(attrs[aStart])) return aStart + 1;
      int32_t k = aStart + 1;
      while (k < row.End && k - aStart < kMaxRunChars && attrs[k] == attrs[aStart] &&
             links[k] == links[aStart])
        k++;
      return k;
    };
    auto measure = [&](int32_t aStart, int32_t aEnd, int32_t* aSpaces, int32_t* aNoOfSpaces) {
      *aSpaces = 0;
      *aNoOfSpaces = 0;
      if (IsImage(attrs[aStart])) {
        VnBitmap* bitmap = BitmapAt(FontOf(attrs[aStart]));
        return bitmap != nullptr ? bitmap->FrameSize.X : 0;
      }
      return RunAdvance(FontAt(FontOf(attrs[aStart])), chars + aStart, aEnd - aStart, aSpaces,
                        aNoOfSpaces);
    };
    for (int32_t k = row.Start; k < row.End;) {
      const int32_t e = runEnd(k);
      int32_t spaces, n;
      totalWidth = ClampToInt32((int64_t)totalWidth + measure(k, e, &spaces, &n));
      totalSpaces = ClampToInt32((int64_t)totalSpaces + spaces);
      noOfSpaces += n;
      k = e;
    }
    const bool lastRow = row.End >= count;
    const bool stretch = justified && noOfSpaces > 0 && totalSpaces > 0 && !lastRow &&
                         !row.EndsLine;
    const int64_t free = stretch ? Max(0, aWidth - totalWidth) : 0;
    int64_t x = 0;
    if (!stretch) {
      if (rowAlign == 'r') x = (int64_t)aWidth - totalWidth;
      else if (rowAlign == 'c') x = ((int64_t)aWidth - totalWidth) / 2;
    }
    int64_t carry = 0;
    for (int32_t k = row.Start; k < row.End && !Failed;) {
      const int32_t e = runEnd(k);
      int32_t spaces, n;
      const int32_t width = measure(k, e, &spaces, &n);
      const uint32_t attr = attrs[k];
      int64_t share = 0;
      if (stretch) {
        const int64_t part = free * spaces + carry;
        share = part / totalSpaces;
        carry = part % totalSpaces;
      }
      const int64_t x2 = x + width + share;
      bool visible = IsImage(attr);
      for (int32_t v = k; v < e && !visible; v++) visible = !IsSkipped(chars[v]);
      if (visible) {
        if (IsImage(attr)) {
          VnBitmap* bitmap = BitmapAt(FontOf(attr));
          const int32_t height = bitmap != nullptr ? bitmap->FrameSize.Y : 0;
          const int32_t room = row.Height - height;
          const int32_t shift = KindOf(attr) == kKindImageTop      ? 0
                                : KindOf(attr) == kKindImageBottom ? room
                                                                   : room / 2;
          if (uint16_t* w = Append(VN_ATTR_IMAGE_WORDS)) {
            w[0] = VN_ATTR_IMAGE;
            w[1] = Word(x);
            w[2] = Word((int64_t)y + shift);
            w[3] = (uint16_t)FontOf(attr);
            w[4] = (uint16_t)FrameOf(attr);
            w[5] = (uint16_t)ColorOf(attr);
          }
        } else {
          const int32_t words = VN_ATTR_TEXT_WORDS + (e - k) + (stretch ? 1 : 0);
          if (uint16_t* w = Append(words)) {
            w[0] = stretch ? VN_ATTR_JUSTIFIED : VN_ATTR_TEXT;
            w[1] = Word(x);
            w[2] = Word((int64_t)y + row.Baseline);
            w[3] = (uint16_t)words;
            w[4] = (uint16_t)FontOf(attr);
            w[5] = (uint16_t)ColorOf(attr);
            for (int32_t v = k; v < e; v++) w[VN_ATTR_TEXT_WORDS + v - k] = chars[v];
            if (stretch) w[words - 1] = Word(width + share);
          }
          if (KindOf(attr) == kKindUnderlined) {
            const int32_t t = UnderlineThickness(FontAt(FontOf(attr)));
            if (uint16_t* w = Append(VN_ATTR_RECT_WORDS)) {
              const int64_t base = (int64_t)y + row.Baseline;
              w[0] = VN_ATTR_RECT;
              w[1] = Word(x);
              w[2] = Word(base + t);
              w[3] = Word(x2);
              w[4] = Word(base + 2 * (int64_t)t);
              w[5] = (uint16_t)ColorOf(attr);
            }
          }
        }
        if (links[k] != 0)
          if (uint16_t* w = Append(VN_ATTR_LINK_WORDS)) {
            w[0] = VN_ATTR_LINK;
            w[1] = (uint16_t)links[k];
            w[2] = Word(x);
            w[3] = Word(y);
            w[4] = Word(x2);
            w[5] = Word((int64_t)y + row.Height);
            w[6] = Word(row.Baseline);
          }
      }
      x = x2;
      k = e;
    }
    *aHeight = ClampToInt32((int64_t)y + row.Height);
    y = ClampToInt32((int64_t)y + row.Height + row.Leading);
    pos = row.End;
  }
  if (bidi != nullptr) VnFreeBidi(bidi);
  FreeBlock(attrs, workSize);
}

/*******************************************************************************
 * Bodies and layouts
 ******************************************************************************/

/* A body at aPos of the given width: paragraph and layout groups stacked
   downwards; returns the position where it ends, its height in *aHeight. */
int32_t Parser::Body(int32_t aPos, int32_t aWidth, int32_t aDepth, int32_t* aHeight) {
  int32_t y = 0;
  while (aPos < Length && !Failed) {
    if (Match(aPos, "{lay")) {
      if (aDepth >= kMaxLayoutDepth) {
        aPos = SkipTag(aPos);
        continue;
      }
      int32_t height = 0;
      aPos = Layout(aPos, aWidth, aDepth + 1, y, &height);
      y = ClampToInt32((int64_t)y + height);
      continue;
    }
    if (Match(aPos, "{col") || Match(aPos, "{end")) break;

    BlockSettings settings;
    int32_t from = aPos;
    const bool explicitTag = Match(aPos, "{par");
    if (explicitTag) from = ParagraphTag(aPos, aWidth, &settings);
    const int32_t to = FindBlockTag(from);
    aPos = to;
    if (!explicitTag) {
      /* Text outside a paragraph tag: a paragraph with the defaults,
         unless it holds nothing but white space. */
      bool empty = true;
      for (int32_t i = from; i < to && empty; i++) empty = IsWhiteSpace(Text[i]);
      if (empty) continue;
    }

    const int32_t left = Min(Max(settings.Left, 0), 32767);
    const int32_t right = Min(Max(settings.Right, 0), 32767);
    const int32_t top = Min(settings.Top, 32767);
    const int32_t bottom = Min(settings.Bottom, 32767);
    int32_t background = -1;
    if (settings.Background >= 0) {
      background = Buffer->Used;
      if (uint16_t* w = Append(VN_ATTR_RECT_WORDS)) {
        w[0] = VN_ATTR_RECT;
        w[1] = 0;
        w[2] = Word(y);
        w[3] = Word(aWidth);
        w[4] = Word(y);
        w[5] = (uint16_t)settings.Background;
      } else {
        background = -1;
      }
    }
    const int32_t group = Buffer->Used;
    int32_t height = 0;
    if (uint16_t* w = Append(VN_ATTR_GROUP_WORDS)) {
      w[0] = VN_ATTR_GROUP;
      w[1] = 0;
      w[2] = Word((int64_t)y + top);
      w[3] = Word(aWidth);
      w[6] = Word(left);
      Paragraph(from, to, Max(0, aWidth - left - right), settings, &height);
      if (Failed) break;
      uint16_t* g = At(group);
      g[4] = Word((int64_t)y + top + height + bottom);
      g[5] = (uint16_t)(Buffer->Used - group);
    }
    const int32_t next = ClampToInt32((int64_t)y + top + height + bottom);
    if (background >= 0) At(background)[4] = Word(next);
    y = next;
  }
  *aHeight = y;
  return aPos;
}

/* A layout at aPos ("{lay"), placed at aY of the enclosing body. */
int32_t Parser::Layout(int32_t aPos, int32_t aWidth, int32_t aDepth, int32_t aY,
                       int32_t* aHeight) {
  *aHeight = 0;
  /* The widths: pixels, percent or "*". */
  int32_t widths[3] = {0, 0, 0};
  bool star[3] = {false, false, false};
  int32_t noOfColumns = 0;
  int32_t pos = SkipSpaces(aPos + 4, Length);
  while (noOfColumns < 3 && pos < Length && Text[pos] != '}') {
    if (Text[pos] == '*') {
      star[noOfColumns] = true;
      pos++;
    } else {
      int32_t value = Max(Number(&pos, Length), 0);
      if (pos < Length && Text[pos] == '%') {
        pos++;
        value = Percent(value, aWidth);
      }
      widths[noOfColumns] = value;
    }
    noOfColumns++;
    pos = SkipSpaces(pos, Length);
    if (pos < Length && Text[pos] == ',') {
      pos = SkipSpaces(pos + 1, Length);
      continue;
    }
    break;
  }
  pos = SkipTag(pos);
  if (noOfColumns == 0) {
    noOfColumns = 1;
    widths[0] = aWidth;
  }
  int64_t rest = aWidth;
  int32_t stars = 0;
  for (int32_t c = 0; c < noOfColumns; c++) {
    if (star[c]) stars++;
    else rest -= widths[c];
  }
  if (rest < 0) rest = 0;
  for (int32_t c = 0, given = 0, seen = 0; c < noOfColumns; c++)
    if (star[c]) {
      seen++;
      widths[c] = seen == stars ? ClampToInt32(rest - given) : ClampToInt32(rest / stars);
      given += widths[c];
    }

  const int32_t group = Buffer->Used;
  uint16_t* header = Append(VN_ATTR_GROUP_WORDS);
  if (header != nullptr) {
    header[0] = VN_ATTR_GROUP;
    header[1] = 0;
    header[2] = Word(aY);
    header[3] = Word(aWidth);
    header[4] = Word(aY);
    header[6] = 0;
  }

  /* Text between the layout tag and its first column is not shown. */
  pos = FindBlockTag(pos);
  int32_t columnGroup[3] = {-1, -1, -1}, columnBackground[3] = {-1, -1, -1};
  int32_t columnHeight[3] = {0, 0, 0};
  VnChar columnAlign[3] = {'m', 'm', 'm'};
  int32_t noOfFilled = 0;
  int64_t x = 0;
  while (noOfFilled < noOfColumns && Match(pos, "{col") && !Failed) {
    const int32_t c = noOfFilled++;
    const int32_t width = widths[c];
    BlockSettings settings;
    pos = ColumnTag(pos, width, &settings);
    columnAlign[c] = settings.VAlign;
    const int32_t left = Min(Max(settings.Left, 0), 32767);
    const int32_t right = Min(Max(settings.Right, 0), 32767);
    const int32_t top = Min(settings.Top, 32767);
    const int32_t bottom = Min(settings.Bottom, 32767);
    if (settings.Background >= 0) {
      columnBackground[c] = Buffer->Used;
      if (uint16_t* w = Append(VN_ATTR_RECT_WORDS)) {
        w[0] = VN_ATTR_RECT;
        w[1] = Word(x);
        w[2] = 0;
        w[3] = Word(x + width);
        w[4] = 0;
        w[5] = (uint16_t)settings.Background;
      } else {
        columnBackground[c] = -1;
      }
    }
    const int32_t inner = Max(0, width - left - right);
    columnGroup[c] = Buffer->Used;
    int32_t height = 0;
    if (uint16_t* w = Append(VN_ATTR_GROUP_WORDS)) {
      w[0] = VN_ATTR_GROUP;
      w[1] = Word(x + left);
      w[2] = Word(top);
      w[3] = Word(x + left + inner);
      w[6] = 0;
      pos = Body(pos, inner, aDepth, &height);
      if (Failed) break;
      uint16_t* g = At(columnGroup[c]);
      g[4] = Word((int64_t)top + height);
      g[5] = (uint16_t)(Buffer->Used - columnGroup[c]);
    } else {
      columnGroup[c] = -1;
      pos = Body(pos, inner, aDepth, &height);
    }
    columnHeight[c] = ClampToInt32((int64_t)top + height + bottom);
    x += width;
  }
  if (Failed) return pos;
  int32_t tallest = 0;
  for (int32_t c = 0; c < noOfFilled; c++) tallest = Max(tallest, columnHeight[c]);
  for (int32_t c = 0; c < noOfFilled; c++) {
    const int32_t room = tallest - columnHeight[c];
    const int32_t shift = columnAlign[c] == 't' ? 0 : columnAlign[c] == 'b' ? room : room / 2;
    if (columnGroup[c] >= 0) {
      uint16_t* g = At(columnGroup[c]);
      g[2] = Word((int64_t)Signed(g[2]) + shift);
      g[4] = Word((int64_t)Signed(g[4]) + shift);
    }
    if (columnBackground[c] >= 0) At(columnBackground[c])[4] = Word(tallest);
  }
  if (Match(pos, "{end}")) pos += 5;
  if (header != nullptr) {
    uint16_t* g = At(group);
    g[4] = Word((int64_t)aY + tallest);
    g[5] = (uint16_t)(Buffer->Used - group);
  }
  *aHeight = tallest;
  return pos;
}

/*******************************************************************************
 * Walking the stream
 ******************************************************************************/

/* Words of the record at aWords with aLeft words left in its group; 0 for
   a record that does not fit (the walk ends). */
int32_t RecordWords(const uint16_t* aWords, int32_t aLeft) {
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
void WalkRecords(const uint16_t* aWords, int32_t aCount, int32_t aX, int32_t aY, TVisit& aVisit,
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

bool ValidLink(VnAttrString* aString, int32_t aLink) {
  return aString != nullptr && aLink >= 0 && aLink < aString->NoOfLinks;
}

/* The region's 'A' record of the link, or null. */
const uint16_t* LinkRegion(VnAttrString* aString, int32_t aLink, int32_t aRegion) {
  if (!ValidLink(aString, aLink)) return nullptr;
  const VnAttrLink& link = aString->Links[aLink];
  if (aRegion < 0 || aRegion >= link.NoOfRegions) return nullptr;
  const uint16_t* record = link.First;
  int32_t left = (int32_t)(link.End - link.First);
  while (left > 0) {
    const int32_t words = RecordWords(record, left);
    if (words == 0) return nullptr;
    if (record[0] == VN_ATTR_LINK && record[1] == (uint16_t)(aLink + 1) && aRegion-- == 0)
      return record;
    record += words;
    left -= words;
  }
  return nullptr;
}

int32_t AttrSetSize(const VnAttrSet* aSet) {
  return (int32_t)(sizeof(VnAttrSet) + (size_t)aSet->NoOfFonts * sizeof(VnFont*) +
                   (size_t)aSet->NoOfBitmaps * sizeof(VnBitmap*) +
                   (size_t)aSet->NoOfColors * sizeof(VnColor));
}

/* Words of the stream in the result: rounded up so that the link table
   that follows is aligned (an even number of words on the board). */
int32_t StoredWords(int32_t aWords) {
  constexpr int32_t unit = (int32_t)(alignof(VnAttrLink) > 4 ? alignof(VnAttrLink) / 2 : 2);
  return (aWords + unit - 1) / unit * unit;
}

int32_t AttrStringSize(int32_t aWords, int32_t aLinks, int32_t aNameChars) {
  return (int32_t)(sizeof(VnAttrString) + (size_t)StoredWords(aWords) * sizeof(uint16_t) +
                   (size_t)aLinks * sizeof(VnAttrLink) + (size_t)aNameChars * sizeof(VnChar));
}

VnColor ScaledColor(VnColor aColor, uint32_t aOpacity) {
  aColor.Alpha = (uint8_t)((aColor.Alpha * ((aOpacity >> 24) + 1)) >> 8);
  return aColor;
}

bool IsEmpty(const VnRect& aRect) { return aRect.X1 >= aRect.X2 || aRect.Y1 >= aRect.Y2; }

VnRect Intersect(const VnRect& aA, const VnRect& aB) {
  return VnRect{Max(aA.X1, aB.X1), Max(aA.Y1, aB.Y1), Min(aA.X2, aB.X2), Min(aA.Y2, aB.Y2)};
}

}  // namespace

/*******************************************************************************
 * Attribute sets
 ******************************************************************************/

int32_t VnInitAttrText(uintptr_t) { return 1; }

VnAttrSet* VnCreateAttrSet(int32_t aNoOfFonts, int32_t aNoOfBitmaps, int32_t aNoOfColors) {
  VnStackCheck();
  VnAttrSet counts;
  counts.NoOfFonts = Min(Max(aNoOfFonts, 0), VN_ATTR_MAX_ENTRIES);
  counts.NoOfBitmaps = Min(Max(aNoOfBitmaps, 0), VN_ATTR_MAX_ENTRIES);
  counts.NoOfColors = Min(Max(aNoOfColors, 0), VN_ATTR_MAX_ENTRIES);
  const int32_t size = AttrSetSize(&counts);
  VnAttrSet* set = static_cast<VnAttrSet*>(AllocBlock(size, kErrorNoSetMemory));
  if (set == nullptr) return nullptr;
  VnZero(set, size);
  set->NoOfFonts = counts.NoOfFonts;
  set->NoOfBitmaps = counts.NoOfBitmaps;
  set->NoOfColors = counts.NoOfColors;
  set->Fonts = reinterpret_cast<VnFont**>(set + 1);
  set->Bitmaps = reinterpret_cast<VnBitmap**>(set->Fonts + set->NoOfFonts);
  set->Colors = reinterpret_cast<VnColor*>(set->Bitmaps + set->NoOfBitmaps);
  return set;
}

void VnFreeAttrSet(VnAttrSet* aSet) {
  VnStackCheck();
  if (aSet != nullptr) FreeBlock(aSet, AttrSetSize(aSet));
}

int32_t VnGetNoOfAttrFonts(VnAttrSet* aSet) {
  VnStackCheck();
  return aSet != nullptr ? aSet->NoOfFonts : 0;
}
int32_t VnGetNoOfAttrBitmaps(VnAttrSet* aSet) {
  VnStackCheck();
  return aSet != nullptr ? aSet->NoOfBitmaps : 0;
}
int32_t VnGetNoOfAttrColors(VnAttrSet* aSet) {
  VnStackCheck();
  return aSet != nullptr ? aSet->NoOfColors : 0;
}

VnFont* VnGetAttrFont(VnAttrSet* aSet, int32_t aIndex) {
  VnStackCheck();
  return aSet != nullptr && aIndex >= 0 && aIndex < aSet->NoOfFonts ? aSet->Fonts[aIndex]
                                                                     : nullptr;
}
VnBitmap* VnGetAttrBitmap(VnAttrSet* aSet, int32_t aIndex) {
  VnStackCheck();
  return aSet != nullptr && aIndex >= 0 && aIndex < aSet->NoOfBitmaps ? aSet->Bitmaps[aIndex]
                                                                       : nullptr;
}
VnColor VnGetAttrColor(VnAttrSet* aSet, int32_t aIndex) {
  VnStackCheck();
  if (aSet != nullptr && aIndex >= 0 && aIndex < aSet->NoOfColors) return aSet->Colors[aIndex];
  return VnColor{0, 0, 0, 0};
}

void VnSetAttrFont(VnAttrSet* aSet, int32_t aIndex, VnFont* aFont) {
  VnStackCheck();
  if (aSet != nullptr && aIndex >= 0 && aIndex < aSet->NoOfFonts) aSet->Fonts[aIndex] = aFont;
}
void VnSetAttrBitmap(VnAttrSet* aSet, int32_t aIndex, VnBitmap* aBitmap) {
  VnStackCheck();
  if (aSet != nullptr && aIndex >= 0 && aIndex < aSet->NoOfBitmaps)
    aSet->Bitmaps[aIndex] = aBitmap;
}
void VnSetAttrColor(VnAttrSet* aSet, int32_t aIndex, VnColor aColor) {
  VnStackCheck();
  if (aSet != nullptr && aIndex >= 0 && aIndex < aSet->NoOfColors) aSet->Colors[aIndex] = aColor;
}

/*******************************************************************************
 * Parsing
 ******************************************************************************/

VnAttrString* VnParseAttrString(VnAttrSet* aSet, VnString aString, int32_t aWidth, VnBool aBidi) {
  VnStackCheck();
  aString = CheckString(aString);
  const int32_t length = VnGetStringLength(aString);
  if (aSet == nullptr || length == 0 || aWidth <= 0) return nullptr;

  LayoutBuffer* buffer =
      static_cast<LayoutBuffer*>(AllocBlock((int32_t)sizeof(LayoutBuffer), kErrorNoBufferMemory));
  if (buffer == nullptr) return nullptr;
  VnZero(buffer, (int32_t)sizeof(LayoutBuffer));

  Parser parser;
  parser.Set = aSet;
  parser.Text = aString;
  parser.Length = length;
  parser.Bidi = aBidi != 0;
  parser.Buffer = buffer;
  int32_t height = 0;
  parser.Body(0, aWidth, 0, &height);

  VnAttrString* result = nullptr;
  if (!parser.Failed) {
    const int32_t size = AttrStringSize(buffer->Used, buffer->NoOfLinks, buffer->NamesUsed);
    result = static_cast<VnAttrString*>(AllocBlock(size, kErrorNoResultMemory));
    if (result != nullptr) {
      VnZero(result, size);
      result->NoOfLayoutWords = buffer->Used;
      result->Layout = reinterpret_cast<uint16_t*>(result + 1);
      result->IsRTL = parser.IsRTL;
      result->NoOfLinks = buffer->NoOfLinks;
      result->NoOfLinkNameChars = buffer->NamesUsed;
      result->Links = reinterpret_cast<VnAttrLink*>(result->Layout + StoredWords(buffer->Used));
      VnChar* names = reinterpret_cast<VnChar*>(result->Links + buffer->NoOfLinks);
      if (buffer->Used > 0)
        VnCopy(result->Layout, buffer->Words, buffer->Used * (int32_t)sizeof(uint16_t));
      if (buffer->NamesUsed > 0)
        VnCopy(names, buffer->Names, buffer->NamesUsed * (int32_t)sizeof(VnChar));
      for (int32_t l = 0; l < buffer->NoOfLinks; l++) {
        result->Links[l].Name = names;
        while (*names != 0) names++;
        names++;
      }

      /* The regions of every link, from its 'A' records. */
      VnAttrString* string = result;
      auto visit = [string](const uint16_t* aRecord, int32_t aX, int32_t aY) {
        if (aRecord[0] != VN_ATTR_LINK || aRecord[1] == 0 || aRecord[1] > string->NoOfLinks)
          return;
        VnAttrLink& link = string->Links[aRecord[1] - 1];
        if (link.NoOfRegions == 0) {
          link.First = aRecord;
          link.OffsetX = aX;
          link.OffsetY = aY;
        } else if (link.OffsetX != aX || link.OffsetY != aY) {
          return;  // a link stays within its paragraph's group
        }
        link.End = aRecord + VN_ATTR_LINK_WORDS;
        link.NoOfRegions++;
      };
      auto enter = [](const uint16_t*, int32_t, int32_t) { return true; };
      WalkRecords(result->Layout, result->NoOfLayoutWords, 0, 0, visit, enter);
    }
  }
  FreeBlock(buffer->Words, buffer->Capacity * (int32_t)sizeof(uint16_t));
  FreeBlock(buffer->Names, buffer->NamesCapacity * (int32_t)sizeof(VnChar));
  FreeBlock(buffer, (int32_t)sizeof(LayoutBuffer));
  return result;
}

void VnFreeAttrString(VnAttrString* aAttrString) {
  VnStackCheck();
  if (aAttrString == nullptr) return;
  FreeBlock(aAttrString, AttrStringSize(aAttrString->NoOfLayoutWords, aAttrString->NoOfLinks,
                                        aAttrString->NoOfLinkNameChars));
}

/*******************************************************************************
 * Drawing
 ******************************************************************************/

void VnDrawAttrText(VnBitmap* aDst, VnAttrSet* aSet, VnAttrString* aAttrString,
                    int32_t aDstFrameNo, VnRect aClip, VnRect aRect, int32_t aScrollX,
                    int32_t aScrollY, int32_t aOpacity1, int32_t aOpacity2, int32_t aOpacity3,
                    int32_t aOpacity4, VnBool aBlend) {
  VnStackCheck();
  if (aDst == nullptr || aSet == nullptr || aAttrString == nullptr) return;
  if (aDstFrameNo < 0 || aDstFrameNo >= aDst->NoOfVirtFrames) return;

  auto opacity = [](int32_t aValue) { return (uint32_t)Min(Max(aValue, 0), 255) << 24; };
  VnGradient gradient;
  VnInitOpacityGradient(aRect.X2 - aRect.X1, aRect.Y2 - aRect.Y1, opacity(aOpacity1),
                        opacity(aOpacity2), opacity(aOpacity3), opacity(aOpacity4), &gradient);
  const VnRect clip = Intersect(aClip, aRect);
  if (IsEmpty(clip)) return;
  const int32_t originX = ClampToInt32((int64_t)aRect.X1 - aScrollX);
  const int32_t originY = ClampToInt32((int64_t)aRect.Y1 - aScrollY);
  auto opacityAt = [&](int32_t aX, int32_t aY) {
    return VnGetOpacityFromGradient(&gradient, aX - aRect.X1, aY - aRect.Y1);
  };
  auto colorOf = [&](int32_t aIndex) { return VnGetAttrColor(aSet, aIndex); };
  auto enter = [&](const uint16_t* aGroup, int32_t aX, int32_t aY) {
    const VnRect box{aX + Signed(aGroup[1]), aY + Signed(aGroup[2]), aX + Signed(aGroup[3]),
                     aY + Signed(aGroup[4])};
    return !IsEmpty(Intersect(box, clip));
  };

  /* Backgrounds and underlines. */
  auto fill = [&](const uint16_t* aRecord, int32_t aX, int32_t aY) {
    if (aRecord[0] != VN_ATTR_RECT) return;
    const VnRect rect{aX + Signed(aRecord[1]), aY + Signed(aRecord[2]), aX + Signed(aRecord[3]),
                      aY + Signed(aRecord[4])};
    if (IsEmpty(Intersect(rect, clip))) return;
    const VnColor color = colorOf(aRecord[5]);
    VnFillRectangle(aDst, aDstFrameNo, clip, rect, ScaledColor(color, opacityAt(rect.X1, rect.Y1)),
                    ScaledColor(color, opacityAt(rect.X2, rect.Y1)),
                    ScaledColor(color, opacityAt(rect.X2, rect.Y2)),
                    ScaledColor(color, opacityAt(rect.X1, rect.Y2)), aBlend);
  };
  WalkRecords(aAttrString->Layout, aAttrString->NoOfLayoutWords, originX, originY, fill, enter);

  /* Texts and images, faded by the opacity at the clip's corners. */
  const uint32_t corner[4] = {opacityAt(clip.X1, clip.Y1), opacityAt(clip.X2, clip.Y1),
                              opacityAt(clip.X2, clip.Y2), opacityAt(clip.X1, clip.Y2)};
  auto draw = [&](const uint16_t* aRecord, int32_t aX, int32_t aY) {
    const VnColor color = colorOf(aRecord[5]);
    const VnColor c1 = ScaledColor(color, corner[0]), c2 = ScaledColor(color, corner[1]);
    const VnColor c3 = ScaledColor(color, corner[2]), c4 = ScaledColor(color, corner[3]);
    if (aRecord[0] == VN_ATTR_TEXT || aRecord[0] == VN_ATTR_JUSTIFIED) {
      VnFont* font = VnGetAttrFont(aSet, aRecord[4]);
      if (font == nullptr) font = VnGetAttrFont(aSet, 0);
      if (font == nullptr) return;
      const bool justified = aRecord[0] == VN_ATTR_JUSTIFIED;
      const int32_t count = aRecord[3] - VN_ATTR_TEXT_WORDS - (justified ? 1 : 0);
      const int32_t penX = aX + Signed(aRecord[1]);
      const int32_t penY = aY + Signed(aRecord[2]);
      const VnPoint origin{clip.X1 - penX, clip.Y1 - penY};
      const int32_t stretch = justified ? Signed(aRecord[aRecord[3] - 1]) : 0;
      VnDrawText(aDst, font, reinterpret_cast<const VnChar*>(aRecord + VN_ATTR_TEXT_WORDS), count,
                 aDstFrameNo, clip, clip, origin, stretch, 0, c1, c2, c3, c4, aBlend);
    } else if (aRecord[0] == VN_ATTR_IMAGE) {
      VnBitmap* bitmap = VnGetAttrBitmap(aSet, aRecord[3]);
      if (bitmap == nullptr) return;
      const int32_t x = aX + Signed(aRecord[1]), y = aY + Signed(aRecord[2]);
      const VnRect rect{x, y, x + bitmap->FrameSize.X, y + bitmap->FrameSize.Y};
      if (IsEmpty(Intersect(rect, clip))) return;
      VnCopyBitmap(aDst, bitmap, aDstFrameNo, aRecord[4], clip, rect, VnPoint{0, 0}, c1, c2, c3,
                   c4, aBlend);
    }
  };
  WalkRecords(aAttrString->Layout, aAttrString->NoOfLayoutWords, originX, originY, draw, enter);
}

/*******************************************************************************
 * Size, direction and links
 ******************************************************************************/

VnPoint VnGetAttrTextSize(VnAttrString* aAttrString) {
  VnStackCheck();
  VnPoint size{0, 0};
  if (aAttrString == nullptr) return size;
  auto visit = [&size](const uint16_t* aRecord, int32_t, int32_t) {
    if (aRecord[0] != VN_ATTR_GROUP && aRecord[0] != VN_ATTR_RECT) return;
    size.X = Max(size.X, Signed(aRecord[3]));
    size.Y = Max(size.Y, Signed(aRecord[4]));
  };
  auto enter = [](const uint16_t*, int32_t, int32_t) { return false; };
  WalkRecords(aAttrString->Layout, aAttrString->NoOfLayoutWords, 0, 0, visit, enter);
  return size;
}

VnBool VnIsAttrTextRTL(VnAttrString* aAttrString) {
  VnStackCheck();
  return aAttrString != nullptr ? aAttrString->IsRTL : 0;
}

int32_t VnGetNoOfAttrLinks(VnAttrString* aAttrString) {
  VnStackCheck();
  return aAttrString != nullptr ? aAttrString->NoOfLinks : 0;
}

VnString VnGetAttrLinkName(VnAttrString* aAttrString, int32_t aLink) {
  VnStackCheck();
  if (!ValidLink(aAttrString, aLink)) return nullptr;
  return VnNewString(aAttrString->Links[aLink].Name);
}

int32_t VnGetNoOfAttrLinkRegions(VnAttrString* aAttrString, int32_t aLink) {
  VnStackCheck();
  return ValidLink(aAttrString, aLink) ? aAttrString->Links[aLink].NoOfRegions : 0;
}

VnRect VnGetAttrLinkRect(VnAttrString* aAttrString, int32_t aLink, int32_t aRegion) {
  VnStackCheck();
  const uint16_t* record = LinkRegion(aAttrString, aLink, aRegion);
  if (record == nullptr) return VnRect{0, 0, 0, 0};
  const VnAttrLink& link = aAttrString->Links[aLink];
  return VnRect{link.OffsetX + Signed(record[2]), link.OffsetY + Signed(record[3]),
                link.OffsetX + Signed(record[4]), link.OffsetY + Signed(record[5])};
}

int32_t VnGetAttrLinkBaseline(VnAttrString* aAttrString, int32_t aLink, int32_t aRegion) {
  VnStackCheck();
  const uint16_t* record = LinkRegion(aAttrString, aLink, aRegion);
  if (record == nullptr) return 0;
  return aAttrString->Links[aLink].OffsetY + Signed(record[3]) + Signed(record[6]);
}
