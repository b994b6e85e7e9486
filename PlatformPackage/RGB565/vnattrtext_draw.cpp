// Attributed text: drawing the layout stream, its size and direction, and
// the links with their regions.
#include "vnattrtext_internal.h"
#include "vngfx.h"
#include "vnemul.h"
#include "vntext_internal.h"

namespace {

using namespace vnattrtext;

// A link index is valid only within [0, NoOfLinks) of a non-null string; the other link getters
// return their zero value otherwise.
bool ValidLink(VnAttrString* aString, int32_t aLink) {
  return aString != nullptr && aLink >= 0 && aLink < aString->NoOfLinks;
}

/* The region's 'A' record of the link, or null. */
const uint16_t* LinkRegion(VnAttrString* aString, int32_t aLink, int32_t aRegion) {
  if (!ValidLink(aString, aLink)) return nullptr;
  const VnAttrLink& link = aString->Links[aLink];
  if (aRegion < 0 || aRegion >= link.NoOfRegions) return nullptr;
  // Scans the link's words from First to End and counts only records that are link records
  // carrying this link's number plus one; short-circuiting means aRegion is decremented only on
  // those matches, so aRegion 1 skips the first match and returns the second.
  const uint16_t* record = link.First;
  int32_t left = (int32_t)(link.End - link.First);
  while (left > 0) {
    const int32_t words = RecordWords(record, left);
    // A zero size means the record is malformed or overruns what is left, so the scan stops
    // instead of looping.
    if (words == 0) return nullptr;
    if (record[0] == VN_ATTR_LINK && record[1] == (uint16_t)(aLink + 1) && aRegion-- == 0)
      return record;
    record += words;
    left -= words;
  }
  return nullptr;
}

VnColor ScaledColor(VnColor aColor, uint32_t aOpacity) {
  // The opacity lives in the top byte; adding 1 lets 255 keep the alpha intact: alpha 255 at
  // opacity 255 gives 255*256>>8 = 255, at opacity 128 gives 128, at opacity 0 gives 0.
  aColor.Alpha = (uint8_t)((aColor.Alpha * ((aOpacity >> 24) + 1)) >> 8);
  return aColor;
}

// Rectangles are half-open, so zero width or height counts as empty, as does an inverted result of
// Intersect.
bool IsEmpty(const VnRect& aRect) { return aRect.X1 >= aRect.X2 || aRect.Y1 >= aRect.Y2; }

VnRect Intersect(const VnRect& aA, const VnRect& aB) {
  return VnRect{Max(aA.X1, aB.X1), Max(aA.Y1, aB.Y1), Min(aA.X2, aB.X2), Min(aA.Y2, aB.Y2)};
}

}  // namespace

using namespace vnattrtext;

/*******************************************************************************
 * Drawing
 ******************************************************************************/

void VnDrawAttrText(VnBitmap* aDst, VnAttrSet* aSet, VnAttrString* aAttrString,
                    int32_t aDstFrameNo, VnRect aClip, VnRect aRect, int32_t aScrollX,
                    int32_t aScrollY, int32_t aOpacity1, int32_t aOpacity2, int32_t aOpacity3,
                    int32_t aOpacity4, VnBool aBlend) {
  VnStackCheck();
  if (aDst == nullptr || aSet == nullptr || aAttrString == nullptr) return;
  // Only frames within the destination's virtual frame count can be drawn into.
  if (aDstFrameNo < 0 || aDstFrameNo >= aDst->NoOfVirtFrames) return;

  // Clamps each corner opacity to 0..255 and moves it into the top byte, the form ScaledColor
  // reads.
  auto opacity = [](int32_t aValue) { return (uint32_t)Min(Max(aValue, 0), 255) << 24; };
  VnGradient gradient;
  // The gradient spans aRect, so opacityAt below passes coordinates relative to aRect's top-left
  // corner.
  VnInitOpacityGradient(aRect.X2 - aRect.X1, aRect.Y2 - aRect.Y1, opacity(aOpacity1),
                        opacity(aOpacity2), opacity(aOpacity3), opacity(aOpacity4), &gradient);
  const VnRect clip = Intersect(aClip, aRect);
  // Nothing outside aRect is drawn, even where aClip is larger.
  if (IsEmpty(clip)) return;
  // The layout origin is the rectangle's corner moved back by the scroll, computed in 64 bits and
  // clamped: X1 10 with scroll 30 gives -20.
  const int32_t originX = ClampToInt32((int64_t)aRect.X1 - aScrollX);
  const int32_t originY = ClampToInt32((int64_t)aRect.Y1 - aScrollY);
  auto opacityAt = [&](int32_t aX, int32_t aY) {
    return VnGetOpacityFromGradient(&gradient, aX - aRect.X1, aY - aRect.Y1);
  };
  auto colorOf = [&](int32_t aIndex) { return VnGetAttrColor(aSet, aIndex); };
  // Group header words 1 to 4 are its box relative to the current offset; a group whose box misses
  // the clip is skipped with everything nested in it.
  auto enter = [&](const uint16_t* aGroup, int32_t aX, int32_t aY) {
    const VnRect box{aX + Signed(aGroup[1]), aY + Signed(aGroup[2]), aX + Signed(aGroup[3]),
                     aY + Signed(aGroup[4])};
    return !IsEmpty(Intersect(box, clip));
  };

  /* Backgrounds and underlines. */
  auto fill = [&](const uint16_t* aRecord, int32_t aX, int32_t aY) {
    // This first walk paints only rect records (backgrounds and underlines), so the second walk's
    // texts and images land on top of them.
    if (aRecord[0] != VN_ATTR_RECT) return;
    const VnRect rect{aX + Signed(aRecord[1]), aY + Signed(aRecord[2]), aX + Signed(aRecord[3]),
                      aY + Signed(aRecord[4])};
    if (IsEmpty(Intersect(rect, clip))) return;
    const VnColor color = colorOf(aRecord[5]);
    // Each corner of the rectangle takes its own opacity from the gradient, so a fade runs across
    // the fill.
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
    // Word 5 holds the colour index for both text and image records.
    const VnColor color = colorOf(aRecord[5]);
    const VnColor c1 = ScaledColor(color, corner[0]), c2 = ScaledColor(color, corner[1]);
    const VnColor c3 = ScaledColor(color, corner[2]), c4 = ScaledColor(color, corner[3]);
    if (aRecord[0] == VN_ATTR_TEXT || aRecord[0] == VN_ATTR_JUSTIFIED) {
      VnFont* font = VnGetAttrFont(aSet, aRecord[4]);
      // A missing font index falls back to font 0; without that either the run is not drawn.
      if (font == nullptr) font = VnGetAttrFont(aSet, 0);
      if (font == nullptr) return;
      const bool justified = aRecord[0] == VN_ATTR_JUSTIFIED;
      // Word 3 is the record's total size; the header words and, for a justified run, the trailing
      // width word are not characters.
      const int32_t count = aRecord[3] - VN_ATTR_TEXT_WORDS - (justified ? 1 : 0);
      const int32_t penX = aX + Signed(aRecord[1]);
      const int32_t penY = aY + Signed(aRecord[2]);
      const VnPoint origin{clip.X1 - penX, clip.Y1 - penY};
      // A justified record ends with the width the run is stretched to, its measured width plus
      // its share of the free space.
      const int32_t stretch = justified ? Signed(aRecord[aRecord[3] - 1]) : 0;
      VnDrawText(aDst, font, reinterpret_cast<const VnChar*>(aRecord + VN_ATTR_TEXT_WORDS), count,
                 aDstFrameNo, clip, clip, origin, stretch, 0, c1, c2, c3, c4, aBlend);
    } else if (aRecord[0] == VN_ATTR_IMAGE) {
      // Word 3 is the bitmap index and word 4 the frame drawn from it.
      VnBitmap* bitmap = VnGetAttrBitmap(aSet, aRecord[3]);
      if (bitmap == nullptr) return;
      const int32_t x = aX + Signed(aRecord[1]), y = aY + Signed(aRecord[2]);
      // The image's extent is one frame of the bitmap at the record's position.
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
  // Only group and rect records count; words 3 and 4 are their right and bottom edges, so a group
  // ending at (200, 40) and a rect ending at y 60 give (200, 60).
  auto visit = [&size](const uint16_t* aRecord, int32_t, int32_t) {
    if (aRecord[0] != VN_ATTR_GROUP && aRecord[0] != VN_ATTR_RECT) return;
    size.X = Max(size.X, Signed(aRecord[3]));
    size.Y = Max(size.Y, Signed(aRecord[4]));
  };
  // Groups are never entered, so only top-level records contribute to the size.
  auto enter = [](const uint16_t*, int32_t, int32_t) { return false; };
  WalkRecords(aAttrString->Layout, aAttrString->NoOfLayoutWords, 0, 0, visit, enter);
  return size;
}

VnBool VnIsAttrTextRTL(VnAttrString* aAttrString) {
  VnStackCheck();
  // Reflects the direction found in the first paragraph that needed bidirectional processing.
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
  // An invalid link or region yields an all-zero rectangle.
  if (record == nullptr) return VnRect{0, 0, 0, 0};
  const VnAttrLink& link = aAttrString->Links[aLink];
  // Link record words 2 to 5 are the region's edges relative to the link's offset.
  return VnRect{link.OffsetX + Signed(record[2]), link.OffsetY + Signed(record[3]),
                link.OffsetX + Signed(record[4]), link.OffsetY + Signed(record[5])};
}

int32_t VnGetAttrLinkBaseline(VnAttrString* aAttrString, int32_t aLink, int32_t aRegion) {
  VnStackCheck();
  const uint16_t* record = LinkRegion(aAttrString, aLink, aRegion);
  if (record == nullptr) return 0;
  // Word 3 is the region's top and word 6 the row's baseline measured from that top.
  return aAttrString->Links[aLink].OffsetY + Signed(record[3]) + Signed(record[6]);
}

