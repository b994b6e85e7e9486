/*
 * Graphics engine: the small integer arithmetic its modules share
 * (internal).
 */
#ifndef VNMATH_INTERNAL_H
#define VNMATH_INTERNAL_H

#include <stdint.h>

namespace vngfx {

inline int32_t Min(int32_t aA, int32_t aB) { return aA < aB ? aA : aB; }
inline int32_t Max(int32_t aA, int32_t aB) { return aA > aB ? aA : aB; }
inline int64_t Min64(int64_t aA, int64_t aB) { return aA < aB ? aA : aB; }
inline int64_t Max64(int64_t aA, int64_t aB) { return aA > aB ? aA : aB; }

}  // namespace vngfx

#endif /* VNMATH_INTERNAL_H */
