/*
 * Pixel driver: the word fill of the opaque fills, n 32-bit words of one
 * value at a 4-byte aligned address (two RGB565 pixels a word). Blocks of
 * eight words first, then four, two and one. On the Cortex-M4 a block is
 * one store of eight registers (sixteen pixels an instruction, where the C
 * library's wmemset takes about two instructions a pixel); elsewhere the
 * same cut in plain stores, which the drivers use where the C library has
 * no 32-bit word fill and the tests run on every target. Internal to the
 * driver (and the engine's tile runs); not part of the engine's interface.
 */
#ifndef VNFILLWORDS_H
#define VNFILLWORDS_H

#include <stdint.h>
#include <string.h>

namespace vnpix {

/* aCount words of aValue from aDst (4-byte aligned); nothing for a count
   of 0 or less. */
inline void FillWords32(void* aDst, int32_t aCount, uint32_t aValue) {
  if (aCount <= 0) return;
  uint8_t* p = static_cast<uint8_t*>(aDst);
  int32_t blocks = aCount >> 3;
  if (blocks > 0) {
#if defined(__arm__)
    /* The eight registers of the store-multiple, in ascending order and
       past r7 (the frame pointer of Thumb code built without optimisation). */
    register uint32_t r4 __asm__("r4") = aValue;
    register uint32_t r5 __asm__("r5") = aValue;
    register uint32_t r6 __asm__("r6") = aValue;
    register uint32_t r8 __asm__("r8") = aValue;
    register uint32_t r9 __asm__("r9") = aValue;
    register uint32_t r10 __asm__("r10") = aValue;
    register uint32_t r11 __asm__("r11") = aValue;
    register uint32_t r12 __asm__("r12") = aValue;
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

}  // namespace vnpix

#endif /* VNFILLWORDS_H */
