// Attributed text: the layout. A paragraph's converted characters are
// shaped, broken into rows, reordered per row when it needs bidirectional
// processing and written as text, image, underline and link records; a
// body stacks paragraph and layout groups, a layout places its columns.
#include "vnattrtext_internal.h"
#include "vngfx.h"
#include "vnresfmt.h"
#include "vntext_internal.h"

namespace vnattrtext {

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

/* Bidirectional levels, mirroring and shaping of a converted paragraph; the
   context, or null when the paragraph needs none (or on a failure). */
VnBidiContext* Parser::Shape(VnChar* aChars, uint32_t* aAttrs, int32_t aCount) {
  if (!Bidi || aCount <= 0 || Failed) return nullptr;
  VnBidiContext* bidi = VnCreateBidi(aCount);
  if (bidi == nullptr) {
    Failed = true;
    return nullptr;
  }
  if (!VnBidiInit(bidi, aChars, aCount, -1)) {
    VnFreeBidi(bidi);
    return nullptr;
  }
  VnBidiProcess(bidi, aChars);
  VnBidiMirrorGlyphs(bidi, aChars);
  VnBidiApplyShaping(bidi, aChars, aAttrs, Set->Fonts, Set->NoOfFonts);
  if (!FoundBidi) {
    FoundBidi = true;
    IsRTL = VnBidiIsRTL(bidi);
  }
  return bidi;
}

/* Breaks the next row from aRow->Start: its end (after a line feed, at the
   last break opportunity that keeps it within aWidth, or where it is full),
   with the zero-width characters at its start and after its break made
   invisible and every soft hyphen but the one it breaks at. */
void Parser::BreakRow(const ParagraphText& aText, int32_t aWidth, Row* aRow) {
  VnChar* chars = aText.Chars;
  const uint32_t* attrs = aText.Attrs;
  const int32_t count = aText.Count;
  VnBidiContext* bidi = aText.Bidi;
  /* Break opportunities and zero-width characters at the row's start. */
  int32_t i = aRow->Start;
  while (i < count && !IsImage(attrs[i]) &&
         (chars[i] == kZeroWidthSpace || chars[i] == kSoftHyphen || chars[i] == kNoCharacter)) {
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
        aRow->EndsLine = true;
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
    int32_t clusterChars = 1;
    if (image) {
      VnBitmap* bitmap = BitmapAt(FontOf(attr));
      clusterWidth = bitmap != nullptr ? bitmap->FrameSize.X : 0;
      predecessorKey = 0xFFFFFFFFu;
    } else {
      int32_t n = 1;
      while (c != kSpace && n < 8 && i + n < count && attrs[i + n] == attr &&
             chars[i + n] != kSpace && !IsSkipped(chars[i + n]) && chars[i + n] != kSoftHyphen &&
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
        clusterChars = VnMeasureTextCluster(font, leading ? &nbsp : chars + i, leading ? 1 : n,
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
    i += clusterChars;
  }
  if (end < 0) end = i;
  aRow->End = end;
  for (int32_t k = aRow->Start; k < aRow->End; k++)
    if (chars[k] == kSoftHyphen && k != hyphenAt && !IsImage(attrs[k])) chars[k] = kNoCharacter;
}

/* The row's height, baseline and leading. */
void Parser::MeasureRow(const ParagraphText& aText, Row* aRow) const {
  const uint32_t* attrs = aText.Attrs;
  int32_t ascent = 0, descent = 0, leading = 0, image = 0;
  for (int32_t k = aRow->Start; k < aRow->End; k++) {
    if (IsImage(attrs[k])) {
      VnBitmap* bitmap = BitmapAt(FontOf(attrs[k]));
      if (bitmap != nullptr) image = Max(image, bitmap->FrameSize.Y);
    } else if (k == aRow->Start || attrs[k] != attrs[k - 1]) {
      VnFont* font = FontAt(FontOf(attrs[k]));
      if (font != nullptr) {
        ascent = Max(ascent, font->Ascent);
        descent = Max(descent, font->Descent);
        leading = Max(leading, font->Leading);
      }
    }
  }
  const int32_t textHeight = ClampToInt32((int64_t)ascent + descent);
  aRow->Height = Max(image, textHeight);
  aRow->Baseline = ClampToInt32(ascent + ((int64_t)aRow->Height - textHeight) / 2);
  aRow->Leading = leading;
}

/* The end of the run at aStart (in visual order): equal font, colour,
   underline and link; an image is a run of its own. */
int32_t Parser::RunEnd(const ParagraphText& aText, const Row& aRow, int32_t aStart) const {
  if (IsImage(aText.Attrs[aStart])) return aStart + 1;
  int32_t k = aStart + 1;
  while (k < aRow.End && k - aStart < kMaxRunChars && aText.Attrs[k] == aText.Attrs[aStart] &&
         aText.Links[k] == aText.Links[aStart])
    k++;
  return k;
}

/* The run's width; its space clusters' width and number go to *aSpaces and
   *aNoOfSpaces. */
int32_t Parser::MeasureRun(const ParagraphText& aText, int32_t aStart, int32_t aEnd, int32_t* aSpaces,
                           int32_t* aNoOfSpaces) const {
  *aSpaces = 0;
  *aNoOfSpaces = 0;
  if (IsImage(aText.Attrs[aStart])) {
    VnBitmap* bitmap = BitmapAt(FontOf(aText.Attrs[aStart]));
    return bitmap != nullptr ? bitmap->FrameSize.X : 0;
  }
  return RunAdvance(FontAt(FontOf(aText.Attrs[aStart])), aText.Chars + aStart, aEnd - aStart, aSpaces,
                    aNoOfSpaces);
}

/* The records of one visible run [aStart, aEnd) from aX to aX2 (its width
   aWidth, of which aShare is justification) on the row at aY. */
void Parser::WriteRun(const ParagraphText& aText, const Row& aRow, int32_t aStart, int32_t aEnd,
                      int64_t aX, int64_t aX2, int32_t aWidth, int64_t aShare, bool aStretch,
                      int32_t aY) {
  const uint32_t attr = aText.Attrs[aStart];
  if (IsImage(attr)) {
    VnBitmap* bitmap = BitmapAt(FontOf(attr));
    const int32_t height = bitmap != nullptr ? bitmap->FrameSize.Y : 0;
    const int32_t room = aRow.Height - height;
    const int32_t shift = KindOf(attr) == kKindImageTop      ? 0
                          : KindOf(attr) == kKindImageBottom ? room
                                                             : room / 2;
    if (uint16_t* w = Append(VN_ATTR_IMAGE_WORDS)) {
      w[0] = VN_ATTR_IMAGE;
      w[1] = Word(aX);
      w[2] = Word((int64_t)aY + shift);
      w[3] = (uint16_t)FontOf(attr);
      w[4] = (uint16_t)FrameOf(attr);
      w[5] = (uint16_t)ColorOf(attr);
    }
  } else {
    const int32_t words = VN_ATTR_TEXT_WORDS + (aEnd - aStart) + (aStretch ? 1 : 0);
    if (uint16_t* w = Append(words)) {
      w[0] = aStretch ? VN_ATTR_JUSTIFIED : VN_ATTR_TEXT;
      w[1] = Word(aX);
      w[2] = Word((int64_t)aY + aRow.Baseline);
      w[3] = (uint16_t)words;
      w[4] = (uint16_t)FontOf(attr);
      w[5] = (uint16_t)ColorOf(attr);
      for (int32_t v = aStart; v < aEnd; v++) w[VN_ATTR_TEXT_WORDS + v - aStart] = aText.Chars[v];
      if (aStretch) w[words - 1] = Word(aWidth + aShare);
    }
    if (KindOf(attr) == kKindUnderlined) {
      const int32_t t = UnderlineThickness(FontAt(FontOf(attr)));
      if (uint16_t* w = Append(VN_ATTR_RECT_WORDS)) {
        const int64_t base = (int64_t)aY + aRow.Baseline;
        w[0] = VN_ATTR_RECT;
        w[1] = Word(aX);
        w[2] = Word(base + t);
        w[3] = Word(aX2);
        w[4] = Word(base + 2 * (int64_t)t);
        w[5] = (uint16_t)ColorOf(attr);
      }
    }
  }
  if (aText.Links[aStart] != 0)
    if (uint16_t* w = Append(VN_ATTR_LINK_WORDS)) {
      w[0] = VN_ATTR_LINK;
      w[1] = (uint16_t)aText.Links[aStart];
      w[2] = Word(aX);
      w[3] = Word(aY);
      w[4] = Word(aX2);
      w[5] = Word((int64_t)aY + aRow.Height);
      w[6] = Word(aRow.Baseline);
    }
}

/* The runs of the row in visual order, aligned ('l', 'c', 'r') or, when
   justified and not the paragraph's last row or ended by a line feed,
   stretched over aWidth at its spaces. */
void Parser::WriteRow(const ParagraphText& aText, const Row& aRow, int32_t aWidth, VnChar aAlign,
                      bool aJustified, int32_t aY) {
  int32_t totalWidth = 0, totalSpaces = 0, noOfSpaces = 0;
  for (int32_t k = aRow.Start; k < aRow.End;) {
    const int32_t e = RunEnd(aText, aRow, k);
    int32_t spaces, n;
    totalWidth = ClampToInt32((int64_t)totalWidth + MeasureRun(aText, k, e, &spaces, &n));
    totalSpaces = ClampToInt32((int64_t)totalSpaces + spaces);
    noOfSpaces += n;
    k = e;
  }
  const bool lastRow = aRow.End >= aText.Count;
  const bool stretch = aJustified && noOfSpaces > 0 && totalSpaces > 0 && !lastRow && !aRow.EndsLine;
  const int64_t free = stretch ? Max(0, aWidth - totalWidth) : 0;
  int64_t x = 0;
  if (!stretch) {
    if (aAlign == 'r') x = (int64_t)aWidth - totalWidth;
    else if (aAlign == 'c') x = ((int64_t)aWidth - totalWidth) / 2;
  }
  int64_t carry = 0;
  for (int32_t k = aRow.Start; k < aRow.End && !Failed;) {
    const int32_t e = RunEnd(aText, aRow, k);
    int32_t spaces, n;
    const int32_t width = MeasureRun(aText, k, e, &spaces, &n);
    int64_t share = 0;
    if (stretch) {
      const int64_t part = free * spaces + carry;
      share = part / totalSpaces;
      carry = part % totalSpaces;
    }
    const int64_t x2 = x + width + share;
    bool visible = IsImage(aText.Attrs[k]);
    for (int32_t v = k; v < e && !visible; v++) visible = !IsSkipped(aText.Chars[v]);
    if (visible) WriteRun(aText, aRow, k, e, x, x2, width, share, stretch, aY);
    x = x2;
    k = e;
  }
}

void Parser::Paragraph(int32_t aFrom, int32_t aTo, int32_t aWidth,
                       const BlockSettings& aSettings, int32_t* aHeight) {
  *aHeight = 0;
  if (Failed) return;
  const int32_t sourceLength = aTo - aFrom;

  /* The work arrays: characters, attribute words and link numbers. */
  const int32_t entries = Max(sourceLength, 1);
  const int32_t workSize = entries * (int32_t)(sizeof(uint32_t) * 2 + sizeof(VnChar));
  uint32_t* attrs = static_cast<uint32_t*>(AllocBlock(workSize, kErrorNoAttrWorkMemory));
  if (attrs == nullptr) {
    Failed = true;
    return;
  }
  uint32_t* links = attrs + entries;
  VnChar* chars = reinterpret_cast<VnChar*>(links + entries);
  const int32_t count = Convert(aFrom, aTo, chars, attrs, links);
  ParagraphText text{chars, attrs, links, count, Shape(chars, attrs, count)};

  VnChar align = aSettings.Align;
  const bool rtl = text.Bidi != nullptr && VnBidiIsRTL(text.Bidi);
  if (align == 'a') align = rtl ? 'r' : 'l';
  if (align == 'A') align = rtl ? 'R' : 'L';
  const bool justified = align >= 'A' && align <= 'Z';
  const VnChar rowAlign = justified ? (VnChar)(align - 'A' + 'a') : align;

  int32_t y = 0;
  int32_t pos = 0;
  while (pos < count && !Failed) {
    Row row{pos, pos, false, 0, 0, 0};
    BreakRow(text, aWidth, &row);
    MeasureRow(text, &row);
    if (text.Bidi != nullptr) {
      VnBidiCompleteRow(text.Bidi, row.Start, row.End);
      VnBidiReorderChars(text.Bidi, row.Start, row.End, chars);
      VnBidiReorderDWords(text.Bidi, row.Start, row.End, attrs);
      VnBidiReorderDWords(text.Bidi, row.Start, row.End, links);
    }
    WriteRow(text, row, aWidth, rowAlign, justified, y);
    *aHeight = ClampToInt32((int64_t)y + row.Height);
    y = ClampToInt32((int64_t)y + row.Height + row.Leading);
    pos = row.End;
  }
  if (text.Bidi != nullptr) VnFreeBidi(text.Bidi);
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

/* The column widths of the layout tag at aPos: pixels, percent of aWidth or
   "*" (the stars share what the others leave, the last one the rounding);
   one column of aWidth without any. Returns the position after the tag. */
int32_t Parser::LayoutWidths(int32_t aPos, int32_t aWidth, int32_t aWidths[3],
                             int32_t* aNoOfColumns) const {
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
      aWidths[noOfColumns] = value;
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
    aWidths[0] = aWidth;
  }
  int64_t rest = aWidth;
  int32_t stars = 0;
  for (int32_t c = 0; c < noOfColumns; c++) {
    if (star[c]) stars++;
    else rest -= aWidths[c];
  }
  if (rest < 0) rest = 0;
  for (int32_t c = 0, given = 0, seen = 0; c < noOfColumns; c++)
    if (star[c]) {
      seen++;
      aWidths[c] = seen == stars ? ClampToInt32(rest - given) : ClampToInt32(rest / stars);
      given += aWidths[c];
    }
  *aNoOfColumns = noOfColumns;
  return pos;
}

/* A layout at aPos ("{lay"), placed at aY of the enclosing body. */
int32_t Parser::Layout(int32_t aPos, int32_t aWidth, int32_t aDepth, int32_t aY,
                       int32_t* aHeight) {
  *aHeight = 0;
  int32_t widths[3] = {0, 0, 0};
  int32_t noOfColumns = 0;
  int32_t pos = LayoutWidths(aPos, aWidth, widths, &noOfColumns);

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

}  // namespace vnattrtext
