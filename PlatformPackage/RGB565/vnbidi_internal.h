/*
 * Graphics engine: the character tables of the bidirectional text and the
 * module's entry for tests.
 *
 * The tables are generated at build time from the Unicode Character
 * Database (tools/ucd); their sizes follow the database's version.
 */
#ifndef VNBIDI_INTERNAL_H
#define VNBIDI_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"

namespace vnbidi {

/* Class table: range starts (ascending from 0x0000) and one byte per range:
   bits 0 to 4 the class, where 24 to 27 stand for class AL with kind 8, 9,
   10 or 11; bits 5 and 6 the bracket kind (1 opening, 2 closing, 3
   mirrored); bit 7 a format character (Default_Ignorable_Code_Point). */
extern const uint16_t VnBidiClassStarts[];
extern const uint8_t VnBidiClassValues[];
extern const int32_t VnBidiNoOfClassRanges;

/* Mirror table: (character, mirror) pairs sorted by character. */
extern const VnChar VnBidiMirrorPairs[][2];
extern const int32_t VnBidiNoOfMirrorPairs;

/* Arabic forms table: (base, initial, medial, final), sorted by base, 0 for
   a form that does not exist; the bases are the Arabic letters and the
   isolated LAM-ALEF ligatures. */
extern const VnChar VnBidiArabicForms[][4];
extern const int32_t VnBidiNoOfArabicForms;

/* LAM-ALEF table: the isolated ligature by (final ALEF form - 0xFE82), 0
   for the others. */
extern const VnChar VnBidiLamAlef[];
extern const int32_t VnBidiNoOfLamAlef;

/* The Unicode version the tables were made from ("15.0.0"). */
extern const char VnBidiUnicodeVersion[];

/* The class byte of the character (binary search over the class table). */
uint8_t VnBidiLookupClass(VnChar aChar);

/* The mirror of the character, 0 when it has none. */
VnChar VnBidiLookupMirror(VnChar aChar);

/* The index of the first probe of the class table's binary search. */
int32_t VnBidiFirstClassProbe(void);

/* For tests of the resolution: classifies the context as VnBidiInit does,
   but from the given classes (1 to 23, one byte per character) instead of
   characters; kinds follow from the classes (no brackets, mirrors, joining
   or format characters). VnBidiProcess (context, null) then resolves them.
   Returns the needed flag, 0 when the length exceeds the capacity. */
int32_t VnBidiInitClasses(VnBidiContext* aContext, const uint8_t* aClasses, int32_t aLength,
                          int32_t aDirection);

}  // namespace vnbidi

#endif /* VNBIDI_INTERNAL_H */
