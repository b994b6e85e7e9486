/*
 * Graphics engine: fonts and text drawing (source vntext.cpp).
 *
 * A font is a font resource opened for use; its glyphs are rendered on
 * demand into the glyph cache. Text is a run of 16-bit characters measured
 * and drawn as one row: the font reader's shaper turns it, cluster by
 * cluster, into glyphs, the engine adds kerning and an optional
 * justification that widens the spaces, and drawing records one text task
 * listing the visible glyphs. Rows are drawn rotated by 0, 90, 180 or 270
 * degrees.
 *
 * Strings: a count below 0 or above the string's length means the whole
 * string; the text ends at its first 0 character or after count characters.
 * These characters never produce glyphs, are not measured and are no text
 * columns: line feed (which also resets the kerning predecessor), 0x061C,
 * 0x200B to 0x200F, 0x202A to 0x202E, 0x2066 to 0x2069 and 0xFEFF.
 *
 * Justification: with a justification width J > 0 the extra width
 * J - advance (when positive) is spread over the spaces (0x0020, 0x00A0)
 * in 16.16 steps from a half, each space getting its share rounded in turn.
 *
 * All public operations run on the GUI thread and begin with the stack
 * check; errors are reported and never stop the system.
 */
#ifndef VNGFX_TEXT_H
#define VNGFX_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include "vnrte.h"

struct VnGlyph;

struct VnFontResource;
struct VnBitmap;

/*******************************************************************************
 * Records
 ******************************************************************************/

/* An open font (a heap block counted in VnResourcesMemory). The class
   library reads Ascent, Descent and Leading directly. Glyphs in the glyph
   cache are keyed by Resource and the glyph code. */
struct VnFont {
  int32_t Ascent;                       /* pixels, from the font resource   */
  int32_t Descent;
  int32_t Leading;
  const VnFontResource* Resource;       /* the resource it was loaded from  */
  const VnFontResource* Font;           /* the font reader's open font      */
  const char* Name;                     /* the resource's name (errors)     */
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnFont) == 24, "font record: six words");
#endif

/* The metrics of one glyph as VnGetGlyphMetrics reports them. */
struct VnGlyphMetrics {
  int32_t Width;
  int32_t Height;
  int32_t OriginX;                      /* top-left relative to the pen on  */
  int32_t OriginY;                      /* the baseline                     */
  int32_t Advance;
};

/*******************************************************************************
 * Fonts
 ******************************************************************************/

/* Opens the font resource. Null resource: error 146 (null, 0); refused by
   the font reader: 146 with the resource's name; no metrics: 147; out of
   memory (after reclaiming): 25. Null on failure. */
VnFont* VnLoadFont(const VnFontResource* aResource);

/* Closes the font and frees its record; null is ignored. */
void VnFreeFont(VnFont* aFont);

/* The font query: the name (at most 31 characters; characters >= 256
   become blanks) and the further attributes go to the font reader, whose
   answer is returned (this build's reader has no query: null). */
const VnFontResource* VnGetFontResource(VnString aName, int32_t aArg1, int32_t aArg2,
                                        int32_t aArg3, float aArg4, int32_t aArg5,
                                        uint8_t aArg6, int32_t aArg7, uint8_t aArg8);

/*******************************************************************************
 * Measuring
 ******************************************************************************/

/* The pen advance of the text in pixels (kerning included, no
   justification). Count 0: 0; null font: error 170, 0. */
int32_t VnGetTextAdvance(VnFont* aFont, const VnChar* aString, int32_t aCount);

/* The ink of the text relative to the pen origin on the baseline; always
   contains the origin's row (y1 <= 0 <= y2). Count 0: (0, 0, 0, 0); null
   font: error 169 and the same. */
VnRect VnGetTextExtent(VnFont* aFont, const VnChar* aString, int32_t aCount);

/* The text column at the x position (a position in the first half of a
   cluster gives its start, in the second half the next column), with
   justification when aJustifyWidth > 0. Count 0: 0; null font: error 171,
   0; x < 0: -1. */
int32_t VnGetTextColumnAtPosition(VnFont* aFont, const VnChar* aString, int32_t aCount,
                                  int32_t aX, int32_t aJustifyWidth);

/* The x position of the text column (a column inside a cluster gives the
   cluster's start, a column beyond the end the full advance), with
   justification when aJustifyWidth > 0. Count 0: 0; null font: error 172,
   0; column < 0: -1. */
int32_t VnGetPositionAtTextColumn(VnFont* aFont, const VnChar* aString, int32_t aCount,
                                  int32_t aColumn, int32_t aJustifyWidth);

/* Non-zero when the font has a glyph for the character; 0 for skipped
   characters and for a null font. */
int32_t VnIsGlyphAvailable(VnFont* aFont, VnChar aChar);

/* The glyph code of the character, 0 (the default glyph) when missing, for
   skipped characters and for a null font. */
int32_t VnGetGlyphId(VnFont* aFont, VnChar aChar);

/* Fills the record with the glyph's metrics: 1, or 0 when the glyph cannot
   be had. Null font or record: error 173, 0. */
int32_t VnGetGlyphMetrics(VnFont* aFont, int32_t aGlyphCode, VnGlyphMetrics* aMetrics);

/* The kerning in pixels between the two glyph codes; 0 when either is 0.
   Null font: error 175, 0. */
int32_t VnGetKerning(VnFont* aFont, int32_t aGlyphCode1, int32_t aGlyphCode2);

/*******************************************************************************
 * Drawing
 ******************************************************************************/

/* Records the text as one row into the frame of the destination bitmap.
   The destination rectangle's corner that comes first along the rotated
   text (orientation 0: top-left, 90: bottom-left, 180: bottom-right, 270:
   top-right) is the text frame's (0, 0); the pen starts on the baseline at
   (-aOrigin.X, -aOrigin.Y) of that frame (typically aOrigin = (0, -ascent)).
   Only the glyphs within the destination rectangle, the clip rectangle, the
   frame and the font's line band are rendered and recorded. Colours are
   top-left, top-right, bottom-right, bottom-left of the destination
   rectangle. Errors: invalid destination 167 (bitmap, frame), tagged
   destination 348, null font 168, no issue 131; per glyph 180 (no metrics,
   a character the shaper cannot consume), 181 (no glyph even after a
   flush), 148 (larger than the glyph cache allows), 184 (rendering failed),
   185 (glyph-cache lock failed), each with the font's name and the code;
   failed glyphs are left out and the rest is drawn. A glyph larger than
   the glyph cache allows can never be drawn: 148 is reported for the first
   such glyph of a font only, not again while the font is open; the engine
   remembers 8 such fonts at once, and with more of them open the others
   report every such glyph. */
void VnDrawText(VnBitmap* aDst, VnFont* aFont, const VnChar* aString, int32_t aCount,
                int32_t aDstFrameNo, VnRect aClip, VnRect aRect, VnPoint aOrigin,
                int32_t aJustifyWidth, int32_t aOrientation, VnColor aColor1, VnColor aColor2,
                VnColor aColor3, VnColor aColor4, VnBool aBlend);

/* Inside the engine. */

/* The glyph of the font with the code from the glyph cache, created from
   the font reader's metrics when missing (code -1: the empty glyph),
   locked once for the caller (release with VnFreeGlyph). Null when it
   cannot be had (no metrics: error 180). */
VnGlyph* GetGlyph(VnFont* aFont, int32_t aGlyphCode);

/* Forgets which fonts have reported a glyph too large for the glyph cache
   (the engine starts: fonts of an earlier run may lie where they lay). */
void VnForgetTooLargeGlyphFonts(void);

#endif /* VNGFX_TEXT_H */
