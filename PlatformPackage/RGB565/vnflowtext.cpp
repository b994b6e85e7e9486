// Flow text: the text view's word wrapping into rows.
//
// The result string is also the work buffer: the text is copied to its end
// and converted there, and the finished rows are written from its start
// (each behind a header character), so the rows never overtake the text
// that is still to be read as long as the gap between them stays open; the
// buffer grows when it closes.
#include "vnerrors.h"
#include "vngfx.h"
#include "vnresfmt.h"

namespace {

constexpr VnChar kLineFeed = 0x000A;
constexpr VnChar kSpace = 0x0020;
constexpr VnChar kSoftHyphen = 0x00AD;
constexpr VnChar kZeroWidthSpace = 0x200B;
constexpr VnChar kNoCharacter = 0xFEFF;

constexpr int32_t kUnlimitedWidth = 0x7FFFFFFE;
/* A row's header holds its length + 1 and the string's first character the
   row count: both must stay below 0x10000 (and above 0). */
constexpr int32_t kMaxRowLength = 0xFFFE;
constexpr int32_t kMaxRows = 0xFFFF;

/* Formatting characters that take no width and are turned into U+FEFF at
   the start of a row (with the soft hyphen). */
bool IsFormatChar(VnChar aChar) {
  return aChar == 0x061C || (aChar >= 0x200B && aChar <= 0x200F) ||
         (aChar >= 0x202A && aChar <= 0x202E) || (aChar >= 0x2066 && aChar <= 0x2069) ||
         aChar == kNoCharacter;
}

/* The work buffer: a run-time string of Capacity characters (and the
   terminator) whose unread text lies at its end. */
struct FlowBuffer {
  VnString Chars = nullptr;
  int32_t Capacity = 0;
  int32_t TextStart = 0;   /* index of the text's character 0 */
  int32_t Length = 0;      /* characters of the text          */

  VnChar* Text() { return Chars + TextStart; }

  /* Grows by a quarter plus 2 characters, moving the rows written so far
     (aOut characters) and the unread text from aRead on. */
  bool Grow(int32_t aOut, int32_t aRead) {
    const int64_t wanted = (int64_t)Capacity + Capacity / 4 + 2;
    if (wanted > 0x3FFFFFF0) return false;
    const int32_t capacity = (int32_t)wanted;
    VnString chars = AllocString(capacity);
    if (chars == nullptr) return false;
    const int32_t start = capacity - Length;
    VnCopy(chars, Chars, aOut * (int32_t)sizeof(VnChar));
    VnCopy(chars + start + aRead, Text() + aRead, (Length - aRead) * (int32_t)sizeof(VnChar));
    chars[capacity] = 0;
    Chars = chars;  // the old block is left to the collector
    Capacity = capacity;
    TextStart = start;
    return true;
  }
};

/* Copies the text, converting the mark-up: "%" takes the next character
   as it is, "^" is a break opportunity (zero-width space), "~" a soft
   hyphen. */
void ConvertFlowMarkup(VnChar* aText, const VnChar* aString, int32_t aLength) {
  for (int32_t i = 0; i < aLength; i++) {
    const VnChar c = aString[i];
    if (c == '%') {
      aText[i] = kNoCharacter;
      if (i + 1 < aLength) {
        aText[i + 1] = aString[i + 1];
        i++;
      }
    } else if (c == '^') {
      aText[i] = kZeroWidthSpace;
    } else if (c == '~') {
      aText[i] = kSoftHyphen;
    } else {
      aText[i] = c;
    }
  }
}

/* Breaks the row that starts at aStart: returns its end (after a line feed,
   after the last break opportunity that keeps it within aWidth, where it is
   full, or at the row length limit) and makes invisible what the row does
   not draw. aHyphen is the advance a soft hyphen is drawn with. */
int32_t BreakFlowRow(VnChar* aText, int32_t aStart, int32_t aLength, VnFont* aFont, int64_t aWidth,
                     int32_t aHyphen, VnBidiContext* aBidi) {
  int32_t pos = aStart;
  /* A new row: one space, then the formatting characters and soft
     hyphens take no room. */
  if (aText[pos] == kSpace) aText[pos++] = kNoCharacter;
  while (pos < aLength && pos - aStart < kMaxRowLength &&
         (aText[pos] == kSoftHyphen || IsFormatChar(aText[pos])))
    aText[pos++] = kNoCharacter;
  const int32_t content = pos;

  int64_t rowWidth = 0;
  int32_t predecessor = 0;
  int32_t predecessorLevel = 0;
  int32_t opportunity = -1;
  int32_t end = -1;
  bool brokenAtHyphen = false;
  while (pos < aLength) {
    if (pos - aStart >= kMaxRowLength) {
      end = pos;
      break;
    }
    const VnChar c = aText[pos];
    if (c == kLineFeed) {
      end = pos + 1;
      break;
    }
    if (c == kSoftHyphen) {
      if (rowWidth + aHyphen <= aWidth) opportunity = pos;
      pos++;
      continue;
    }
    if (IsFormatChar(c)) {
      if (c == kZeroWidthSpace) opportunity = pos;
      pos++;
      continue;
    }

    /* One cluster: up to 8 characters of one level. */
    const int32_t level = aBidi != nullptr ? VnBidiGetCharLevel(aBidi, pos) : 0;
    const int32_t room = kMaxRowLength - (pos - aStart);
    int32_t count = 1;
    while (c != kSpace && count < 8 && count < room && pos + count < aLength &&
           aText[pos + count] != kLineFeed && aText[pos + count] != kSpace &&
           aText[pos + count] != kSoftHyphen && !IsFormatChar(aText[pos + count]) &&
           (aBidi == nullptr || VnBidiGetCharLevel(aBidi, pos + count) == level))
      count++;
    if (level != predecessorLevel) predecessor = 0;
    predecessorLevel = level;
    int32_t clusterWidth = 0;
    const int32_t chars = VnMeasureTextCluster(aFont, aText + pos, count, (VnBool)(level & 1),
                                               &predecessor, &clusterWidth);

    if (pos > content && rowWidth + clusterWidth > aWidth) {
      if (c == kSpace) {
        /* The space that does not fit ends the row itself. */
        aText[pos] = kNoCharacter;
        end = pos + 1;
      } else if (opportunity >= 0) {
        if (aText[opportunity] == kSpace) aText[opportunity] = kNoCharacter;
        brokenAtHyphen = aText[opportunity] == kSoftHyphen;
        end = opportunity + 1;
      } else {
        end = pos;
      }
      break;
    }
    rowWidth += clusterWidth;
    if (c == kSpace) opportunity = pos;
    pos += chars;
  }
  if (end < 0) end = pos;

  /* Soft hyphens that do not end the row are not drawn. */
  for (int32_t i = aStart; i < end; i++)
    if (aText[i] == kSoftHyphen && !(brokenAtHyphen && i == end - 1)) aText[i] = kNoCharacter;

  return end;
}

}  // namespace

int32_t VnMeasureTextCluster(VnFont* aFont, const VnChar* aChars, int32_t aCount, VnBool aReverse,
                             int32_t* aPredecessor, int32_t* aWidth) {
  const VnFontResource* font = aFont->Font;
  int32_t codes[8], offsetsX[8], offsetsY[8], adjustments[8];
  int32_t glyphs = 8;
  if (aCount > 8) aCount = 8;
  int32_t chars = VnFntShapeCluster(font, aChars, aCount, 0, codes, offsetsX, offsetsY,
                                    adjustments, &glyphs, nullptr);
  if (chars <= 0) {
    chars = 1;
    glyphs = 1;
    codes[0] = adjustments[0] = 0;
  }
  if (chars > aCount) chars = aCount;
  if (glyphs < 0) glyphs = 0;
  if (glyphs > 8) glyphs = 8;
  int64_t width = 0;
  int32_t predecessor = *aPredecessor;
  for (int32_t i = 0; i < glyphs; i++) {
    const int32_t code = codes[i];
    int32_t advance = 0;
    VnFntGetGlyphMetrics(font, code, nullptr, nullptr, nullptr, nullptr, &advance);
    int32_t kerning = 0;
    if (predecessor != 0)
      kerning = aReverse ? VnFntGetKerning(font, code, predecessor)
                         : VnFntGetKerning(font, predecessor, code);
    width += (int64_t)kerning + adjustments[i] + advance;
    predecessor = code;
  }
  *aPredecessor = predecessor;
  *aWidth = width > INT32_MAX ? INT32_MAX : width < INT32_MIN ? INT32_MIN : (int32_t)width;
  return chars;
}

VnFlowString VnParseFlowString(VnFont* aFont, VnString aString, int32_t aWidth,
                               int32_t aMaxNoOfRows, VnBidiContext* aBidi) {
  VnStackCheck();
  aString = CheckString(aString);
  const int32_t length = VnGetStringLength(aString);
  if (aFont == nullptr || length == 0 || aMaxNoOfRows == 0) return nullptr;
  const int64_t width = aWidth < 0 ? kUnlimitedWidth : aWidth;
  const int32_t maxRows =
      aMaxNoOfRows < 0 || aMaxNoOfRows > kMaxRows ? kMaxRows : aMaxNoOfRows;

  /* Room for the text and an estimate of the row headers. */
  int64_t lineFeeds = 0;
  for (int32_t i = 0; i < length; i++)
    if (aString[i] == kLineFeed) lineFeeds++;
  int64_t rows = lineFeeds + 1;
  if (aWidth >= 0)
    rows += ((int64_t)aFont->Ascent + aFont->Descent) * (length - lineFeeds) / (width + 1);
  if (rows < 1) rows = 1;
  const int64_t capacity = (length < rows ? 2 * (int64_t)length : length + rows) + 1;
  if (capacity > 0x3FFFFFF0) return nullptr;

  FlowBuffer buffer;
  buffer.Capacity = (int32_t)capacity;
  buffer.Length = length;
  buffer.TextStart = buffer.Capacity - length;
  buffer.Chars = AllocString(buffer.Capacity);
  if (buffer.Chars == nullptr) return nullptr;
  buffer.Chars[buffer.Capacity] = 0;

  ConvertFlowMarkup(buffer.Text(), aString, length);

  /* Bidirectional levels, mirroring and shaping of the whole paragraph. */
  VnBidiContext* bidi = nullptr;
  if (aBidi != nullptr && VnBidiInit(aBidi, buffer.Text(), length, -1)) {
    bidi = aBidi;
    VnBidiProcess(bidi, buffer.Text());
    VnBidiMirrorGlyphs(bidi, buffer.Text());
    VnFont* fonts[1] = {aFont};
    VnBidiApplyShaping(bidi, buffer.Text(), nullptr, fonts, 1);
  }

  /* The advance of the hyphen a soft hyphen is drawn as. */
  int32_t hyphen = 0;
  {
    const VnChar soft = kSoftHyphen;
    int32_t predecessor = 0;
    VnMeasureTextCluster(aFont, &soft, 1, 0, &predecessor, &hyphen);
  }

  int32_t out = 1;    /* next character of the rows          */
  int32_t read = 0;   /* next unread character of the text   */
  int32_t noOfRows = 0;
  while (read < length && noOfRows < maxRows) {
    if (buffer.TextStart + read - out < 2 && !buffer.Grow(out, read)) return nullptr;
    VnChar* text = buffer.Text();
    const int32_t start = read;

    const int32_t end = BreakFlowRow(text, start, length, aFont, width, hyphen, bidi);

    if (bidi != nullptr) {
      VnBidiCompleteRow(bidi, start, end);
      VnBidiReorderChars(bidi, start, end, text);
    }
    buffer.Chars[out] = (VnChar)(end - start + 1);
    VnMove(buffer.Chars + out + 1, text + start, (end - start) * (int32_t)sizeof(VnChar));
    out += 1 + end - start;
    noOfRows++;
    read = end;
  }
  buffer.Chars[0] = (VnChar)noOfRows;
  buffer.Chars[out] = 0;
  return buffer.Chars;
}

int32_t VnGetFlowTextAdvance(VnFont* aFont, VnFlowString aFlowString) {
  VnStackCheck();
  aFlowString = CheckString(aFlowString);
  if (aFont == nullptr) {
    VnErrorPD(kErrorFlowTextNoFont, nullptr, 0);
    return 0;
  }
  const int32_t length = VnGetStringLength(aFlowString);
  if (length < 2) return 0;
  const int32_t rows = aFlowString[0];
  int32_t pos = 1;
  int32_t widest = 0;
  for (int32_t row = 0; row < rows; row++) {
    if (pos >= length) return 0;
    const int32_t count = aFlowString[pos] - 1;
    if (count < 0 || count > length - pos - 1) return 0;
    const int32_t advance = VnGetTextAdvance(aFont, aFlowString + pos + 1, count);
    if (advance > widest) widest = advance;
    pos += 1 + count;
  }
  return widest;
}
