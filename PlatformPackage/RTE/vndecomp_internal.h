/*
 * Runtime environment: the decoder buffer of the resource decompression,
 * shared with the tests.
 */
#ifndef VNDECOMP_INTERNAL_H
#define VNDECOMP_INTERNAL_H

#include "vnrte.h"

/* Codes of the compressed stream. */
#define VN_LZW_RESET_CODE 256u
#define VN_LZW_END_CODE 257u
#define VN_LZW_FIRST_ENTRY_CODE 258u
#define VN_LZW_LAST_CODE 4095u
#define VN_LZW_MIN_WIDTH 9u
#define VN_LZW_MAX_WIDTH 12u

/* Dictionary entries of the codes 258 to 4095. */
#define VN_LZW_DICTIONARY_ENTRIES (VN_LZW_LAST_CODE + 1u - VN_LZW_FIRST_ENTRY_CODE)

/* Bytes of the stack on which the string of one code is assembled
   backwards; longer than the longest string a dictionary can hold
   (VN_LZW_DICTIONARY_ENTRIES + 1 bytes). */
#define VN_LZW_STACK_SIZE 4096u

namespace vndecomp {

/* The decoder's one heap block: the dictionary entry of code c is
   (Prefix[c - 258], Final[c - 258]), the string of the prefix code
   followed by one byte. Holds no addresses, so it has the same size on
   every target. */
struct VnDecoderBuffer {
  uint16_t Prefix[VN_LZW_DICTIONARY_ENTRIES];
  uint8_t Final[VN_LZW_DICTIONARY_ENTRIES];
  uint8_t Stack[VN_LZW_STACK_SIZE];
};

static_assert(sizeof(VnDecoderBuffer) == 15610, "decoder buffer: 7676 + 3838 + 4096 bytes");
static_assert(VN_LZW_STACK_SIZE > VN_LZW_DICTIONARY_ENTRIES + 1u,
              "the stack holds the longest string of the dictionary");

}  // namespace vndecomp

#endif /* VNDECOMP_INTERNAL_H */
