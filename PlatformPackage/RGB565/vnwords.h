/*
 * Word loops of the engine and the pixel drivers: n 32-bit words of one
 * value at a 4-byte aligned address (two RGB565 pixels a word), and the
 * comparison and copy of n words between two such addresses (the opaque
 * fills of the drivers, the repeated tile rows of the engine). On the
 * Cortex-M4 the loops go in blocks of several registers loaded or stored by
 * one instruction (the fill sixteen pixels a store, where the C library's
 * wmemset takes about two instructions a pixel); elsewhere the fill is the
 * same cut in plain stores, which the drivers use where the C library has
 * no 32-bit word fill and the tests run on every target, and the comparison
 * and copy are the C library's. Beside the video memory, below both engine
 * and drivers; not part of the engine's interface.
 */
#ifndef VNWORDS_H
#define VNWORDS_H

#include <stdint.h>
#include <string.h>

#if defined(__arm__)
/* The eight registers of a block load or store, in ascending order and past
   r7 (the frame pointer of Thumb code built without optimisation), each
   declared with what follows the macro's name in parentheses (an
   initialiser or nothing). */
#define VN_BLOCK_REGISTERS(...)                     \
  register uint32_t r4 __asm__("r4") __VA_ARGS__;   \
  register uint32_t r5 __asm__("r5") __VA_ARGS__;   \
  register uint32_t r6 __asm__("r6") __VA_ARGS__;   \
  register uint32_t r8 __asm__("r8") __VA_ARGS__;   \
  register uint32_t r9 __asm__("r9") __VA_ARGS__;   \
  register uint32_t r10 __asm__("r10") __VA_ARGS__; \
  register uint32_t r11 __asm__("r11") __VA_ARGS__; \
  register uint32_t r12 __asm__("r12") __VA_ARGS__
#endif

namespace vnwords {

/* aCount words of aValue from aDst (4-byte aligned); nothing for a count
   of 0 or less. */
inline void FillWords32(void* aDst, int32_t aCount, uint32_t aValue) {
  if (aCount <= 0) return;
  uint8_t* p = static_cast<uint8_t*>(aDst);
  int32_t blocks = aCount >> 3;
  if (blocks > 0) {
#if defined(__arm__)
    VN_BLOCK_REGISTERS(= aValue);
    __asm__ volatile(
        "1:\n\t"
        "stmia %[p]!, {%[a], %[b], %[c], %[d], %[e], %[f], %[g], %[h]}\n\t"
        "subs %[n], %[n], #1\n\t"
        "bne 1b"
        : [p] "+r"(p), [n] "+r"(blocks)
        : [a] "r"(r4), [b] "r"(r5), [c] "r"(r6), [d] "r"(r8), [e] "r"(r9), [f] "r"(r10), [g] "r"(r11),
          [h] "r"(r12)
        : "cc", "memory");
#else
    for (; blocks > 0; blocks--, p += 32)
      for (int32_t i = 0; i < 32; i += 4) memcpy(p + i, &aValue, 4);
#endif
  }
  if (aCount & 4) {
    for (int32_t i = 0; i < 16; i += 4) memcpy(p + i, &aValue, 4);
    p += 16;
  }
  if (aCount & 2) {
    memcpy(p, &aValue, 4);
    memcpy(p + 4, &aValue, 4);
    p += 8;
  }
  if (aCount & 1) memcpy(p, &aValue, 4);
}

/* Whether the aCount words at aA and aB (both 4-byte aligned) are the
   same; true for a count of 0 or less. */
inline bool SameWords32(const void* aA, const void* aB, int32_t aCount) {
  if (aCount <= 0) return true;
#if defined(__arm__)
  const uint8_t* a = static_cast<const uint8_t*>(aA);
  const uint8_t* b = static_cast<const uint8_t*>(aB);
  int32_t blocks = aCount >> 2;
  if (blocks > 0) {
    /* Four words from each side a step (r4, r5, r6, r8 and r9 to r12);
       the step's differences, or'ed together, stay in r4 (zero once every
       block matched). */
    VN_BLOCK_REGISTERS();
    __asm__ volatile(
        "1:\n\t"
        "ldmia %[a]!, {%[x0], %[x1], %[x2], %[x3]}\n\t"
        "ldmia %[b]!, {%[y0], %[y1], %[y2], %[y3]}\n\t"
        "eors %[x0], %[x0], %[y0]\n\t"
        "eors %[x1], %[x1], %[y1]\n\t"
        "orrs %[x0], %[x0], %[x1]\n\t"
        "eors %[x2], %[x2], %[y2]\n\t"
        "orrs %[x0], %[x0], %[x2]\n\t"
        "eors %[x3], %[x3], %[y3]\n\t"
        "orrs %[x0], %[x0], %[x3]\n\t"
        "bne 2f\n\t"
        "subs %[n], %[n], #1\n\t"
        "bne 1b\n"
        "2:"
        : [a] "+r"(a), [b] "+r"(b), [n] "+r"(blocks), [x0] "=&r"(r4), [x1] "=&r"(r5), [x2] "=&r"(r6),
          [x3] "=&r"(r8), [y0] "=&r"(r9), [y1] "=&r"(r10), [y2] "=&r"(r11), [y3] "=&r"(r12)
        :
        : "cc", "memory");
    if (r4 != 0) return false;
  }
  for (int32_t i = 0; i < (aCount & 3); i++) {
    uint32_t u, v;
    memcpy(&u, a + 4 * i, 4);
    memcpy(&v, b + 4 * i, 4);
    if (u != v) return false;
  }
  return true;
#else
  return memcmp(aA, aB, static_cast<size_t>(aCount) * 4u) == 0;
#endif
}

/* Copies aCount words from aSrc to aDst (both 4-byte aligned, not
   overlapping); nothing for a count of 0 or less. */
inline void CopyWords32(void* aDst, const void* aSrc, int32_t aCount) {
  if (aCount <= 0) return;
#if defined(__arm__)
  uint8_t* d = static_cast<uint8_t*>(aDst);
  const uint8_t* s = static_cast<const uint8_t*>(aSrc);
  int32_t blocks = aCount >> 3;
  if (blocks > 0) {
    VN_BLOCK_REGISTERS();
    __asm__ volatile(
        "1:\n\t"
        "ldmia %[s]!, {%[a], %[b], %[c], %[e], %[f], %[g], %[h], %[i]}\n\t"
        "stmia %[d]!, {%[a], %[b], %[c], %[e], %[f], %[g], %[h], %[i]}\n\t"
        "subs %[n], %[n], #1\n\t"
        "bne 1b"
        : [d] "+r"(d), [s] "+r"(s), [n] "+r"(blocks), [a] "=&r"(r4), [b] "=&r"(r5), [c] "=&r"(r6),
          [e] "=&r"(r8), [f] "=&r"(r9), [g] "=&r"(r10), [h] "=&r"(r11), [i] "=&r"(r12)
        :
        : "cc", "memory");
  }
  for (int32_t i = 0; i < (aCount & 7); i++) memcpy(d + 4 * i, s + 4 * i, 4);
#else
  memcpy(aDst, aSrc, static_cast<size_t>(aCount) * 4u);
#endif
}

}  // namespace vnwords

#endif /* VNWORDS_H */
