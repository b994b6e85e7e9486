/*
 * Graphics engine: bidirectional text (source vnbidi.cpp).
 *
 * A bidi context holds, for one paragraph of up to its capacity, the
 * bidirectional class, a shaping kind and the resolved embedding level of
 * every character. The flow-text wrapper and the attributed-text layout
 * classify a paragraph (VnBidiInit), resolve its levels (VnBidiProcess),
 * mirror and shape it in place, and then, for each finished row, reset the
 * trailing levels (VnBidiCompleteRow) and reorder the row into visual order
 * (VnBidiReorderChars / VnBidiReorderDWords). Level resolution follows the
 * Unicode Bidirectional Algorithm with a maximum explicit depth of 125 and a
 * bracket-pair stack of 62 entries.
 *
 * Row ranges are logical character indexes: row start inclusive, row end
 * exclusive, within 0 .. length.
 *
 * Every operation except VnInitBidi runs on the GUI thread, begins with the
 * stack check (error 395 and a panic) and accepts a null context, doing
 * nothing (and returning 0 where it returns a value, unless noted).
 */
#ifndef VNGFX_BIDI_H
#define VNGFX_BIDI_H

#include <stddef.h>
#include <stdint.h>

#include "vnrte.h"

struct VnFont;

/*******************************************************************************
 * Records and constants
 ******************************************************************************/

/* One heap block of sizeof(VnBidiContext) + (capacity + 1) entries, counted
   in VnResourcesMemory ((capacity + 9) x 2 bytes on the board). */
struct VnBidiContext {
  int32_t Capacity;        /* most characters it can hold                   */
  int32_t Length;          /* characters of the last VnBidiInit             */
  uint16_t* Entries;       /* capacity + 1 entries after this header        */
  uint8_t ParagraphLevel;  /* 0 left-to-right, 1 right-to-left              */
  uint8_t Needed;          /* the last text has right-to-left or joining
                              characters                                    */
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnBidiContext) == 16, "bidi context header: 16 bytes");
#endif

/* Entry of a character: class in bits 0 to 4, kind in bits 5 to 8, resolved
   level in bits 9 to 15. */
#define VN_BIDI_CLASS_MASK   0x001F
#define VN_BIDI_KIND_SHIFT   5
#define VN_BIDI_KIND_MASK    0x01E0
#define VN_BIDI_LEVEL_SHIFT  9

/* Bidirectional classes; characters removed by rule X9 carry
   VnBidiClassRemoved after resolution. */
enum VnBidiClass {
  VnBidiClassL = 1,
  VnBidiClassR,
  VnBidiClassAL,
  VnBidiClassEN,
  VnBidiClassES,
  VnBidiClassET,
  VnBidiClassAN,
  VnBidiClassCS,
  VnBidiClassNSM,
  VnBidiClassBN,
  VnBidiClassB,
  VnBidiClassS,
  VnBidiClassWS,
  VnBidiClassON,
  VnBidiClassLRE,
  VnBidiClassLRO,
  VnBidiClassRLE,
  VnBidiClassRLO,
  VnBidiClassPDF,
  VnBidiClassLRI,
  VnBidiClassRLI,
  VnBidiClassFSI,
  VnBidiClassPDI,          /* 23 */
  VnBidiClassRemoved = 31
};

/* Shaping kinds. */
enum VnBidiKind {
  VnBidiKindNone = 0,
  VnBidiKindOpeningBracket,
  VnBidiKindClosingBracket,
  VnBidiKindMirrored,
  VnBidiKindNonSpacingMark,
  VnBidiKindWhiteSpace,
  VnBidiKindSeparator,     /* B or S */
  VnBidiKindIsolate,       /* LRI, RLI, FSI, PDI */
  VnBidiKindRightJoining,
  VnBidiKindLeftJoining,
  VnBidiKindDualJoining,
  VnBidiKindJoinCausing,
  VnBidiKindFormat         /* a format character marked in the table */
};

/*******************************************************************************
 * Operations
 ******************************************************************************/

/* Start of the bidirectional-text module (step 108 of the engine start):
   1. No stack check. */
int32_t VnInitBidi(uintptr_t aArg);

/* A context for paragraphs of up to aCapacity characters, counted in the
   resource memory statistics. Null for a capacity < 1 or when the memory
   runs out (error 17 after reclaiming). */
VnBidiContext* VnCreateBidi(int32_t aCapacity);

/* Frees the context. */
void VnFreeBidi(VnBidiContext* aContext);

/* The needed flag of the last VnBidiInit: non-zero when the text has
   right-to-left or joining characters (or right-to-left was forced). */
VnBool VnBidiIsNeeded(VnBidiContext* aContext);

/* Non-zero when the paragraph level is 1 (right-to-left). */
VnBool VnBidiIsRTL(VnBidiContext* aContext);

/* The resolved level of the character; the paragraph level for an index
   outside 0 .. length - 1. */
int32_t VnBidiGetCharLevel(VnBidiContext* aContext, int32_t aIndex);

/* Classifies the characters (aLength < 0: up to the first 0) and sets the
   paragraph level: aDirection > 0 forces right-to-left, 0 left-to-right,
   < 0 takes the direction of the first strong character outside isolates.
   Returns 1 when bidirectional processing is needed, 0 otherwise or when
   the string is longer than the context's capacity (nothing classified). */
int32_t VnBidiInit(VnBidiContext* aContext, const VnChar* aChars, int32_t aLength,
                   int32_t aDirection);

/* Resolves the levels of the classified characters (rules X1 to I2).
   Out of memory for the work array: error 18, nothing resolved. */
void VnBidiProcess(VnBidiContext* aContext, const VnChar* aChars);

/* Replaces the Arabic letters of the resolved text by their joining forms
   and LAM-ALEF ligatures, in place. A form is used only when the font of
   the character is null or has a glyph for it: the font is aFonts[index]
   with the index from bits 12 to 19 of the character's attribute word
   (limited to the last entry), or aFonts[0] without attribute words. */
void VnBidiApplyShaping(VnBidiContext* aContext, VnChar* aChars, const uint32_t* aAttributes,
                        VnFont* const* aFonts, int32_t aNoOfFonts);

/* Replaces brackets and mirrored characters at odd levels by their mirror,
   in place. */
void VnBidiMirrorGlyphs(VnBidiContext* aContext, VnChar* aChars);

/* Rule L1 for the row [aStart, aEnd): trailing white space, isolate
   controls and removed characters, and those before every separator, and
   the separators themselves get the paragraph level. */
void VnBidiCompleteRow(VnBidiContext* aContext, int32_t aStart, int32_t aEnd);

/* Rule L2 for the row [aStart, aEnd): reverses the runs from the highest
   level down to the lowest odd level, on the characters or on a parallel
   array of 32-bit values, in place. */
void VnBidiReorderChars(VnBidiContext* aContext, int32_t aStart, int32_t aEnd, VnChar* aChars);
void VnBidiReorderDWords(VnBidiContext* aContext, int32_t aStart, int32_t aEnd,
                         uint32_t* aValues);

/* The visual index that the logical index takes in the reordered row, and
   the logical index that the visual index came from (both relative to the
   context, like the row bounds); an index outside the row is returned
   unchanged. */
int32_t VnBidiReorderIndex(VnBidiContext* aContext, int32_t aStart, int32_t aEnd,
                           int32_t aIndex);
int32_t VnBidiReverseReorderIndex(VnBidiContext* aContext, int32_t aStart, int32_t aEnd,
                                  int32_t aIndex);

/* Copies the class and the level of every character into one byte each
   (either output may be null). */
void VnBidiGetTypesAndLevels(VnBidiContext* aContext, uint8_t* aClasses, uint8_t* aLevels);

#endif /* VNGFX_BIDI_H */
