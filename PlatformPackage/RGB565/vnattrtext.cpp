// Attributed text: the mark-up. Attribute sets, the conversion of a
// paragraph's mark-up into parallel arrays of characters, attribute words
// and link numbers, and the parse that builds the layout stream (rows and
// groups in vnattrtext_layout.cpp) into one heap block with the stream, the
// link table and the names. Drawing and the link queries are in
// vnattrtext_draw.cpp.
#include "vnattrtext_internal.h"
#include "vngfx.h"
#include "vnemul.h"
#include "vnresfmt.h"
#include "vntext_internal.h"

namespace vnattrtext {

/* Records the name of a new link (the characters aFrom .. aTo). */
bool Parser::LinkName(int32_t aFrom, int32_t aTo) {
  // Space for the name characters and their terminator is reserved before anything is copied. A
  // failure sets Failed, so the whole parse yields nothing.
  LayoutBuffer* buffer = Buffer;
  const int32_t count = aTo - aFrom;
  if (!Reserve(&buffer->Names, &buffer->NamesCapacity, buffer->NamesUsed, count + 1)) {
    Failed = true;
    return false;
  }
  VnCopy(buffer->Names + buffer->NamesUsed, Text + aFrom, count * (int32_t)sizeof(VnChar));
  buffer->NamesUsed += count;
  // Names are stored back to back, each ending in a 0, which is how VnParseAttrString later splits
  // them; the count after the increment is the new link's 1-based number.
  buffer->Names[buffer->NamesUsed++] = 0;
  buffer->NoOfLinks++;
  return true;
}

/* Converts the mark-up of a paragraph; returns the number of characters. */
int32_t Parser::Convert(int32_t aFrom, int32_t aTo, VnChar* aChars, uint32_t* aAttrs,
                        uint32_t* aLinks) {
  // The result is three parallel arrays with one entry per output position; link holds the current
  // link number, and 0 means outside any link.
  int32_t count = 0;
  uint32_t link = 0;
  int32_t pos = aFrom;
  auto emit = [&](VnChar aChar, uint32_t aAttr) {
    aChars[count] = aChar;
    aAttrs[count] = aAttr;
    aLinks[count] = link;
    count++;
  };
  // The attribute word holds the kind in the low bits, the colour from bit 4 and the font from bit
  // 12. For example, colour 3 with font 2 gives kind | 0x30 | 0x2000.
  auto textAttr = [&]() {
    return (Underline ? kKindUnderlined : kKindText) | ((uint32_t)Color << 4) |
           ((uint32_t)Font << 12);
  };
  while (pos < aTo && !Failed) {
    const VnChar c = Text[pos];
    if (c == '%') {
      // '%' escapes the next character. A '%' that is the last character of the paragraph emits
      // nothing and moves pos past aTo, which ends the loop.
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
    // The closing brace is searched for only inside the paragraph; without one, the '{' falls
    // through and is emitted as plain text.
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
        // The name is everything between the colon and the brace, and the link number is the count
        // of links so far. For example, the second such tag gives 2. If the name cannot be stored,
        // the characters converted so far are returned.
        if (Match(pos, "{lnk:")) {
          if (!LinkName(pos + 5, end)) return count;
          link = (uint32_t)Buffer->NoOfLinks;
          pos = next;
          continue;
        }
        // The number may be surrounded by spaces but nothing else may follow it. A value of 256 or
        // more selects 0, and the second character of the tag chooses between font and colour.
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
        // The optional t, m or b chooses top, middle or bottom alignment, with middle as the
        // default. For example, "{img b 3.2}" gives bottom, bitmap 3 and frame 2. A bitmap of 256
        // or more and a frame above 4095 are replaced by 0 so that each fits its bit field.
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
      // For an unknown or malformed tag, only the '{' is emitted as text; the rest of the tag is
      // converted as ordinary characters from pos + 1.
      emit(c, textAttr());
      pos++;
      continue;
    }
    // Hidden format characters still take a position, as kNoCharacter, so all three arrays stay
    // aligned.
    emit(IsHiddenFormat(c) ? kNoCharacter : c, textAttr());
    pos++;
  }
  return count;
}

}  // namespace vnattrtext

namespace {

using namespace vnattrtext;

// The header is followed by the three arrays. Creation and freeing compute the same size from the
// stored counts, so FreeBlock always gets the size that was allocated.
int32_t AttrSetSize(const VnAttrSet* aSet) {
  return (int32_t)(sizeof(VnAttrSet) + (size_t)aSet->NoOfFonts * sizeof(VnFont*) +
                   (size_t)aSet->NoOfBitmaps * sizeof(VnBitmap*) +
                   (size_t)aSet->NoOfColors * sizeof(VnColor));
}

/* Words of the stream in the result: rounded up so that the link table
   that follows is aligned (an even number of words on the board). */
int32_t StoredWords(int32_t aWords) {
  // The unit is half the link table's alignment in 16-bit words when that alignment exceeds 4,
  // otherwise 2. For example, with alignment 4, 7 words round up to 8; with alignment 8 the unit
  // is 4, so 9 words round up to 12.
  constexpr int32_t unit = (int32_t)(alignof(VnAttrLink) > 4 ? alignof(VnAttrLink) / 2 : 2);
  return (aWords + unit - 1) / unit * unit;
}

// The block holds the header, the padded stream, the link table and the names, in that order; both
// parse and free size it this way.
int32_t AttrStringSize(int32_t aWords, int32_t aLinks, int32_t aNameChars) {
  return (int32_t)(sizeof(VnAttrString) + (size_t)StoredWords(aWords) * sizeof(uint16_t) +
                   (size_t)aLinks * sizeof(VnAttrLink) + (size_t)aNameChars * sizeof(VnChar));
}

}  // namespace

using namespace vnattrtext;

/*******************************************************************************
 * Attribute sets
 ******************************************************************************/

int32_t VnInitAttrText(uintptr_t) { return 1; }

VnAttrSet* VnCreateAttrSet(int32_t aNoOfFonts, int32_t aNoOfBitmaps, int32_t aNoOfColors) {
  VnStackCheck();
  VnAttrSet counts;
  // Each count is clamped to 0..VN_ATTR_MAX_ENTRIES, so -3 becomes 0.
  counts.NoOfFonts = Min(Max(aNoOfFonts, 0), VN_ATTR_MAX_ENTRIES);
  counts.NoOfBitmaps = Min(Max(aNoOfBitmaps, 0), VN_ATTR_MAX_ENTRIES);
  counts.NoOfColors = Min(Max(aNoOfColors, 0), VN_ATTR_MAX_ENTRIES);
  const int32_t size = AttrSetSize(&counts);
  VnAttrSet* set = static_cast<VnAttrSet*>(AllocBlock(size, kErrorNoAttrSetMemory));
  if (set == nullptr) return nullptr;
  VnZero(set, size);
  set->NoOfFonts = counts.NoOfFonts;
  set->NoOfBitmaps = counts.NoOfBitmaps;
  set->NoOfColors = counts.NoOfColors;
  // The fonts, bitmaps and colours arrays follow the header in the same block. The block was
  // zeroed above, so every font and bitmap starts null and every colour all-zero.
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
  // An out-of-range index or a null set gives null, and the colour getter below gives an all-zero
  // colour; the setters ignore such calls silently.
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
  // A null set, an empty string or a non-positive width gives null without an error.
  if (aSet == nullptr || length == 0 || aWidth <= 0) return nullptr;

  LayoutBuffer* buffer =
      static_cast<LayoutBuffer*>(AllocBlock((int32_t)sizeof(LayoutBuffer), kErrorNoAttrBufferMemory));
  if (buffer == nullptr) return nullptr;
  VnZero(buffer, (int32_t)sizeof(LayoutBuffer));

  Parser parser;
  parser.Set = aSet;
  parser.Text = aString;
  parser.Length = length;
  parser.Bidi = aBidi != 0;
  parser.Buffer = buffer;
  int32_t height = 0;
  // The body is laid out from stream word 0 to the given width; the height it reports is not used
  // here.
  parser.Body(0, aWidth, 0, &height);

  VnAttrString* result = nullptr;
  // After a failure no result is built, but the scratch buffers below are still freed.
  if (!parser.Failed) {
    const int32_t size = AttrStringSize(buffer->Used, buffer->NoOfLinks, buffer->NamesUsed);
    result = static_cast<VnAttrString*>(AllocBlock(size, kErrorNoAttrResultMemory));
    if (result != nullptr) {
      VnZero(result, size);
      result->NoOfLayoutWords = buffer->Used;
      result->Layout = reinterpret_cast<uint16_t*>(result + 1);
      result->IsRTL = parser.IsRTL;
      result->NoOfLinks = buffer->NoOfLinks;
      result->NoOfLinkNameChars = buffer->NamesUsed;
      // The link table starts after the padded stream, and the names follow the table.
      result->Links = reinterpret_cast<VnAttrLink*>(result->Layout + StoredWords(buffer->Used));
      VnChar* names = reinterpret_cast<VnChar*>(result->Links + buffer->NoOfLinks);
      if (buffer->Used > 0)
        VnCopy(result->Layout, buffer->Words, buffer->Used * (int32_t)sizeof(uint16_t));
      if (buffer->NamesUsed > 0)
        VnCopy(names, buffer->Names, buffer->NamesUsed * (int32_t)sizeof(VnChar));
      // Names are handed out in order of appearance, so entry l gets the name of link number l +
      // 1.
      for (int32_t l = 0; l < buffer->NoOfLinks; l++) {
        result->Links[l].Name = names;
        while (*names != 0) names++;
        names++;
      }

      /* The regions of every link, from its 'A' records. */
      VnAttrString* string = result;
      // Only link records whose number lies in 1..NoOfLinks are used. The first record fixes First
      // and the group offset, and later records at the same offset move End forward and add a
      // region; records at any other offset are skipped.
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
      // Every group is entered, so link records nested at any depth are visited.
      auto enter = [](const uint16_t*, int32_t, int32_t) { return true; };
      WalkRecords(result->Layout, result->NoOfLayoutWords, 0, 0, visit, enter);
    }
  }
  // The scratch blocks are freed by capacity rather than by use, on both the success and the
  // failure path.
  FreeBlock(buffer->Words, buffer->Capacity * (int32_t)sizeof(uint16_t));
  FreeBlock(buffer->Names, buffer->NamesCapacity * (int32_t)sizeof(VnChar));
  FreeBlock(buffer, (int32_t)sizeof(LayoutBuffer));
  return result;
}

void VnFreeAttrString(VnAttrString* aAttrString) {
  VnStackCheck();
  if (aAttrString == nullptr) return;
  // The size is recomputed from the counts stored at parse time, which are the same inputs used
  // for the allocation.
  FreeBlock(aAttrString, AttrStringSize(aAttrString->NoOfLayoutWords, aAttrString->NoOfLinks,
                                        aAttrString->NoOfLinkNameChars));
}

