/*
 * Graphics engine: attributed text (source vnattrtext.cpp).
 *
 * Attributed text is text with a small mark-up for paragraphs, columns,
 * fonts, colours, images, underlining and links. VnParseAttrString lays it
 * out once for a width into an attributed string, a stream of positioned
 * layout records; VnDrawAttrText draws the records into a bitmap frame and
 * the link functions tell where the text of each link lies. Fonts, bitmaps
 * and colours are referred to by index into an attribute set that the caller
 * fills.
 *
 * Mark-up (unknown tags are ordinary text; numbers are decimal):
 *   {par A B[:N]}   a paragraph. A: "l", "c", "r" or "a" (automatic by the
 *                   paragraph's direction), with "j" before or after it for
 *                   justified rows ("j" alone: justified left); B: left,
 *                   right, top, bottom margins separated by ","; left and
 *                   right in pixels or as a percentage of the width
 *                   (digits and "%"); N: background colour.
 *   {lay W} .. {end} a layout of up to 3 columns; W: up to 3 widths
 *                   separated by ",", in pixels, percent, or "*" (the
 *                   starred columns share the rest).
 *   {col V B[:N]}   the next column of a layout; V: "t", "m" (default)
 *                   or "b" aligns its content within the layout's height.
 *   {img V N[.F]}   frame F of bitmap N, aligned "t", "m" (default) or "b"
 *                   in its row.
 *   {fnt N}, {clr N} font and colour of the following text (N >= 256: 0).
 *   {ul+}, {ul-}    underline on, off.
 *   {lnk:name} .. {lnk}  the enclosed text is a link, numbered from 1 over
 *                   the whole string.
 *   "^" break opportunity (U+200B), "~" soft hyphen (U+00AD), "%c" the
 *   character c literally.
 * A percentage N of a base b is N * b / 100, rounded up when the remainder
 * of N * b by 100 exceeds 50.
 *
 * All public operations run on the GUI thread and begin with the stack
 * check (error 395 and a panic).
 */
#ifndef VNGFX_ATTRTEXT_H
#define VNGFX_ATTRTEXT_H

#include <stddef.h>
#include <stdint.h>

#include "vnrte.h"

struct VnFont;
struct VnBitmap;

/*******************************************************************************
 * Records
 ******************************************************************************/

/* Most entries of each table of an attribute set. */
#define VN_ATTR_MAX_ENTRIES 256

/* The fonts, bitmaps and colours an attributed text refers to (one zeroed
   heap block; the three tables follow the record). */
struct VnAttrSet {
  int32_t NoOfFonts;                    /* 0 .. 256 each                     */
  int32_t NoOfBitmaps;
  int32_t NoOfColors;
  VnFont** Fonts;
  VnBitmap** Bitmaps;
  VnColor* Colors;
};

/* Layout records: 16-bit words, coordinates signed and relative to the
   enclosing group. The top level holds only groups and rectangles.
     'G' x1 y1 x2 y2 words-of-the-group(header included) content-x-offset,
         followed by its records
     'R' x1 y1 x2 y2 colour             (a background or an underline)
     'T' x baseline words font colour chars...          (visual order)
     'J' x baseline words font colour chars... stretch-width
     'I' x y bitmap frame colour
     'A' link x1 y1 x2 y2 baseline-offset-from-the-row's-top */
#define VN_ATTR_GROUP     'G'
#define VN_ATTR_RECT      'R'
#define VN_ATTR_TEXT      'T'
#define VN_ATTR_JUSTIFIED 'J'
#define VN_ATTR_IMAGE     'I'
#define VN_ATTR_LINK      'A'

#define VN_ATTR_GROUP_WORDS 7
#define VN_ATTR_RECT_WORDS  6
#define VN_ATTR_TEXT_WORDS  6               /* header of 'T' and 'J'         */
#define VN_ATTR_IMAGE_WORDS 6
#define VN_ATTR_LINK_WORDS  7

/* One link of an attributed string: its name, its region records in the
   stream (the first 'A' record and the end of the last one) and the offset
   of the group that holds them. */
struct VnAttrLink {
  const VnChar* Name;                   /* zero-terminated                   */
  const uint16_t* First;
  const uint16_t* End;
  int32_t NoOfRegions;
  int32_t OffsetX;
  int32_t OffsetY;
};

/* A laid-out attributed text (one heap block): the record, then the layout
   stream (an even number of words), the link table and the link names. */
struct VnAttrString {
  int32_t NoOfLayoutWords;
  uint16_t* Layout;
  VnBool IsRTL;                         /* the first bidi paragraph's        */
  int32_t NoOfLinks;
  int32_t NoOfLinkNameChars;            /* terminators included              */
  VnAttrLink* Links;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnAttrSet) == 24, "attribute set: six words");
static_assert(sizeof(VnAttrLink) == 24, "link entry: six words");
static_assert(sizeof(VnAttrString) == 24, "attributed string: six words");
#endif

/*******************************************************************************
 * Operations
 ******************************************************************************/

/* Start of the attributed-text module (a step of the engine start): 1. */
int32_t VnInitAttrText(uintptr_t aArg);

/* A set with room for the given numbers of fonts, bitmaps and colours
   (each clamped to 0 .. 256), all entries zero. Null after error 19 when
   the memory runs out. VnFreeAttrSet frees it (null is ignored); the
   fonts and bitmaps it names are not freed. */
VnAttrSet* VnCreateAttrSet(int32_t aNoOfFonts, int32_t aNoOfBitmaps, int32_t aNoOfColors);
void VnFreeAttrSet(VnAttrSet* aSet);

/* The table sizes; 0 for a null set. */
int32_t VnGetNoOfAttrFonts(VnAttrSet* aSet);
int32_t VnGetNoOfAttrBitmaps(VnAttrSet* aSet);
int32_t VnGetNoOfAttrColors(VnAttrSet* aSet);

/* An entry; null (fonts, bitmaps) or transparent black (colours) outside
   the table. */
VnFont* VnGetAttrFont(VnAttrSet* aSet, int32_t aIndex);
VnBitmap* VnGetAttrBitmap(VnAttrSet* aSet, int32_t aIndex);
VnColor VnGetAttrColor(VnAttrSet* aSet, int32_t aIndex);

/* Stores an entry; ignored outside the table. */
void VnSetAttrFont(VnAttrSet* aSet, int32_t aIndex, VnFont* aFont);
void VnSetAttrBitmap(VnAttrSet* aSet, int32_t aIndex, VnBitmap* aBitmap);
void VnSetAttrColor(VnAttrSet* aSet, int32_t aIndex, VnColor aColor);

/* Lays the mark-up out for the width (with bidirectional processing of
   every paragraph when aBidi is set). Null for a null set or string, an
   empty string, a width <= 0, or when the memory runs out (errors 20 to
   23; everything made so far is freed). */
VnAttrString* VnParseAttrString(VnAttrSet* aSet, VnString aString, int32_t aWidth, VnBool aBidi);

/* Frees the attributed string; null is ignored. */
void VnFreeAttrString(VnAttrString* aAttrString);

/* Draws the attributed string into the frame of the destination bitmap:
   its origin is the destination rectangle's top-left minus the scroll
   offset, it is clipped to the clip and the destination rectangle, and
   its colours are faded by the opacities (0 .. 255) of the rectangle's
   corners top-left, top-right, bottom-right, bottom-left. Backgrounds and
   underlines are filled first, then texts and images are drawn. Nothing
   for a null bitmap, set or string or a frame outside the bitmap. */
void VnDrawAttrText(VnBitmap* aDst, VnAttrSet* aSet, VnAttrString* aAttrString,
                    int32_t aDstFrameNo, VnRect aClip, VnRect aRect, int32_t aScrollX,
                    int32_t aScrollY, int32_t aOpacity1, int32_t aOpacity2, int32_t aOpacity3,
                    int32_t aOpacity4, VnBool aBlend);

/* The right and bottom edge of the laid-out text (the union of its
   top-level records); (0, 0) for null. */
VnPoint VnGetAttrTextSize(VnAttrString* aAttrString);

/* Non-zero when the first paragraph that needed bidirectional processing
   is right-to-left; 0 for null. */
VnBool VnIsAttrTextRTL(VnAttrString* aAttrString);

/* The number of links (0 for null). */
int32_t VnGetNoOfAttrLinks(VnAttrString* aAttrString);

/* A new string with the name of the link 0 .. count - 1; the empty string
   outside. */
VnString VnGetAttrLinkName(VnAttrString* aAttrString, int32_t aLink);

/* The number of regions (rows) of the link; 0 outside. */
int32_t VnGetNoOfAttrLinkRegions(VnAttrString* aAttrString, int32_t aLink);

/* The rectangle of the link's region in the coordinates of the laid-out
   text; empty outside the ranges. */
VnRect VnGetAttrLinkRect(VnAttrString* aAttrString, int32_t aLink, int32_t aRegion);

/* The y of the baseline of the link's region in the coordinates of the
   laid-out text (the row's top included); 0 outside the ranges. */
int32_t VnGetAttrLinkBaseline(VnAttrString* aAttrString, int32_t aLink, int32_t aRegion);

#endif /* VNGFX_ATTRTEXT_H */
