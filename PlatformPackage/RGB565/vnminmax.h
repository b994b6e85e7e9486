/*
 * Graphics engine: the smaller and the larger of two 32-bit values, shared
 * by its modules (internal; inline only).
 */
#ifndef VNMINMAX_H
#define VNMINMAX_H

#include <stdint.h>

namespace vngfx {

inline int32_t Min(int32_t aA, int32_t aB) { return aA < aB ? aA : aB; }
inline int32_t Max(int32_t aA, int32_t aB) { return aA > aB ? aA : aB; }
inline int64_t Min64(int64_t aA, int64_t aB) { return aA < aB ? aA : aB; }
inline int64_t Max64(int64_t aA, int64_t aB) { return aA > aB ? aA : aB; }

}  // namespace vngfx

#endif /* VNMINMAX_H */
