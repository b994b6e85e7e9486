/*
 * Graphics engine: flow text (source vnflowtext.cpp).
 *
 * The text view wraps its text into rows with VnParseFlowString and measures
 * the result with VnGetFlowTextAdvance. The result is a flow string: an
 * ordinary run-time string whose character 0 is the number of rows,
 * followed, for every row, by one character holding the row's length + 1 and
 * the row's characters (in visual order when a bidi context was given), and
 * a closing 0. Characters that must not be drawn (break opportunities, soft
 * hyphens that do not end a row, the "%" of an escape, formatting characters
 * at the start of a row, the space a row was broken at) stay in the rows as
 * U+FEFF; a soft hyphen that ends a row stays and is drawn as "-".
 *
 * Mark-up of the input: "^" is a break opportunity without a visible
 * character (U+200B), "~" a soft hyphen (U+00AD), "%" makes the next
 * character literal; a line feed ends a row (and stays as its last
 * character) unless it is the last character of the text.
 *
 * Both operations run on the GUI thread and begin with the stack check
 * (error 395 and a panic).
 */
#ifndef VNGFX_FLOWTEXT_H
#define VNGFX_FLOWTEXT_H

#include <stdint.h>

#include "vnrte.h"

struct VnFont;
struct VnBidiContext;

/* A word-wrapped text: row count, then per row its length + 1 and its
   characters, then 0. */
typedef VnString VnFlowString;

/* Wraps the text into rows of at most aWidth pixels (< 0: no limit) and at
   most aMaxNoOfRows rows (< 0: no limit; the text after the last row is
   dropped). With a bidi context the text is classified and, when it needs
   it, resolved, mirrored and shaped, and every row is reordered into
   visual order. A row is broken at its last break opportunity (a space,
   "^" or a soft hyphen that still fits with the hyphen), else before the
   cluster that does not fit; the first cluster of a row is always placed.
   Null for a null font, an empty text, a maximum of 0 rows, or when the
   memory runs out. */
VnFlowString VnParseFlowString(VnFont* aFont, VnString aString, int32_t aWidth,
                               int32_t aMaxNoOfRows, VnBidiContext* aBidi);

/* The width in pixels of the widest row (VnGetTextAdvance of its
   characters). 0 for an empty string, a string of one character or a row
   list that runs past the string's end; null font: error 201 and 0. */
int32_t VnGetFlowTextAdvance(VnFont* aFont, VnFlowString aFlowString);

/* Inside the engine (the row breaking of flow and attributed text). */

/* Shapes one cluster of the first aCount (at most 8) characters with the
   font reader and returns the number of characters it took (at least 1).
   *aWidth receives its width: the glyphs' advances plus the kerning between
   consecutive glyphs, starting from the glyph *aPredecessor (0: none), the
   pair taken in reverse when aReverse is set (odd bidi levels);
   *aPredecessor receives the cluster's last glyph. */
int32_t VnMeasureTextCluster(VnFont* aFont, const VnChar* aChars, int32_t aCount, VnBool aReverse,
                             int32_t* aPredecessor, int32_t* aWidth);

#endif /* VNGFX_FLOWTEXT_H */
