/*
 * Graphics engine: the small arithmetic the text modules share (internal).
 *
 * Used by the text and the attributed text modules.
 */
#ifndef VNTEXT_INTERNAL_H
#define VNTEXT_INTERNAL_H

#include <stdint.h>

#include "vnminmax.h"
#include "vnrte.h"

namespace vntext {

using vngfx::Max;
using vngfx::Min;

/* A 64-bit value limited to the 32-bit range. */
inline int32_t ClampToInt32(int64_t aValue) {
  return aValue > INT32_MAX ? INT32_MAX : aValue < INT32_MIN ? INT32_MIN : (int32_t)aValue;
}

/* Characters that produce no glyph and are no text column: line feed,
   the bidirectional and zero-width formatting characters and 0xFEFF. */
inline bool IsSkipped(VnChar aChar) {
  return aChar == 0x000A || aChar == 0x061C || (aChar >= 0x200B && aChar <= 0x200F) ||
         (aChar >= 0x202A && aChar <= 0x202E) || (aChar >= 0x2066 && aChar <= 0x2069) ||
         aChar == 0xFEFF;
}

/* The spaces that justification widens: 0x0020 and 0x00A0. */
inline bool IsJustifySpace(VnChar aChar) { return (aChar & ~(VnChar)0x80) == 0x20; }

}  // namespace vntext

#endif /* VNTEXT_INTERNAL_H */
