/*
 * Graphics engine: SVG path data (source vnsvg.cpp).
 *
 * Turns the path data of the SVG format (M, L, H, V, C, S, Q, T, A and Z in
 * upper and lower case, lower case relative to the current point) into a new
 * path. Curves and arcs are flattened with a number of segments that follows
 * their size on the screen. Parsing stops at the first error and keeps what
 * was parsed.
 */
#ifndef VNGFX_SVG_H
#define VNGFX_SVG_H

#include <stdint.h>

#include "vnrte.h"

struct VnPath;

/* Outcome of the last VnCreatePathFromSVGString. */
#define VN_SVG_STATUS_SUCCESS 0
#define VN_SVG_STATUS_EMPTY 1         /* null or empty string                    */
#define VN_SVG_STATUS_SYNTAX 2        /* no initial move, unknown command, bad number */
#define VN_SVG_STATUS_INVALID_ARC 3   /* a radius <= 0 or a degenerate arc       */
#define VN_SVG_STATUS_NO_MEMORY 4

/* The most heap one call holds at any time (its result path and sub-paths,
   its scratch path), counted in VnResourcesMemory: path data that needs
   more ends with status 4 as far as it fits, so that no path data can
   exhaust the heap. One sub-path then holds at most about 65,000 edges. */
#define VN_SVG_MAX_MEMORY (1 << 20)

/* Status of the last parse (0 at start) and the index, in 16-bit characters
   from the start of the string, where its error was found (-1 for none). */
extern int32_t VnSVGParserStatus;
extern int32_t VnSVGParserErrorPos;

/* A new path from SVG path data (0-terminated), every point scaled by
   (aScaleX, aScaleY), then rotated by aRotation degrees, then translated by
   (aTranslateX, aTranslateY). Curves get (|aScaleX| + |aScaleY|) / 16
   segments per unit of length. Resets the status to 0 and the position to
   -1, then: a null or empty string gives null with status 1; data that does
   not begin with a move command gives null with status 2; no memory for the
   paths (or more sub-paths than VN_SVG_MAX_MEMORY holds records for) gives
   null with status 4. An error while parsing keeps the sub-paths parsed so
   far and the failing one as far as it got, sets the status (2, 3 or 4) and
   the position, and returns the partial path; data that would make the call
   hold more than VN_SVG_MAX_MEMORY ends so with status 4. Reports nothing on
   the console. Begins with the stack check. */
VnPath* VnCreatePathFromSVGString(const VnChar* aString, float aScaleX, float aScaleY,
                                  float aTranslateX, float aTranslateY, float aRotation);

/* VnSVGParserStatus and VnSVGParserErrorPos of the last call. */
int32_t VnGetSVGParserStatus(void);
int32_t VnGetSVGParserErrorPos(void);

/* Inside the engine. */

/* Reads one number at *aPos (leading separators skipped: tab, line feed,
   form feed, carriage return, space and comma): 1 with the value and *aPos
   after it, or 0 with *aPos on the first character that is not a
   separator. */
int32_t ParseSVGNumber(const VnChar** aPos, float* aResult);

/* Reads one flag ("0" or "1", separators skipped first): 1 and the flag,
   or 0. */
int32_t ParseSVGFlag(const VnChar** aPos, int32_t* aResult);

/* Makes room for aEdges more edges in the current scratch sub-path (index
   *aSlot of the two-slot scratch path), moving its edges to the other slot
   when it is too small: that slot gets twice the present capacity, at
   least the edges needed + 256 and at most aMostEdges. 1 when there is
   room, 0 when out of memory or when the edges needed exceed aMostEdges. */
int32_t EnlargeSVGBufPath(VnPath* aPath, int32_t* aSlot, int32_t aEdges, int32_t aMostEdges);

#endif /* VNGFX_SVG_H */
