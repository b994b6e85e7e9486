/*
 * Graphics engine: the small arithmetic the text modules share (internal).
 *
 * Used by the text and the attributed text modules.
 */
#ifndef VNTEXT_INTERNAL_H
#define VNTEXT_INTERNAL_H

#include <stdint.h>

namespace vntext {

inline int32_t Min(int32_t aA, int32_t aB) { return aA < aB ? aA : aB; }
inline int32_t Max(int32_t aA, int32_t aB) { return aA > aB ? aA : aB; }

/* A 64-bit value limited to the 32-bit range. */
inline int32_t ClampToInt32(int64_t aValue) {
  return aValue > INT32_MAX ? INT32_MAX : aValue < INT32_MIN ? INT32_MIN : (int32_t)aValue;
}

}  // namespace vntext

#endif /* VNTEXT_INTERNAL_H */
