/*
 * Runtime environment: strings.
 *
 * A run-time string lives in its own heap block (VnStringBlock) linked into
 * the one list of run-time strings; the VnString points at its characters.
 * The null pointer is the empty string. Every operation that receives a
 * string passes it through the guard (CheckString) first; every operation
 * that makes one allocates it through alloc_chars, so a failed allocation
 * reads as the empty string.
 *
 * Lengths are computed in 64 bits where two lengths meet, so that no sum of
 * counts can wrap; a block too large for the heap's request size is treated
 * like a failed allocation.
 */
#include "vnerrors.h"
#include "vnrte.h"
#include "vnrecords_internal.h"
#include "vnstring_internal.h"

namespace {

/* Error numbers of this module. */

/* Buffer of the number-to-string operations. */
constexpr int32_t kNumberBufferSize = 136;

/* Precision that VnNewStringFloat uses for any negative precision. */
constexpr int32_t kDefaultFloatPrecision = -6;

/* Head of the list of run-time strings, newest first. */
VnStringBlock* gStrings = nullptr;

// The characters start VN_STRING_BLOCK_HEADER_SIZE bytes into the block. CheckString,
// VnShareString and VnSetStringChar read the block's tag as the character just before this
// pointer.
VnChar* CharsOf(VnStringBlock* aBlock) {
  return reinterpret_cast<VnChar*>(reinterpret_cast<uint8_t*>(aBlock) +
                                   VN_STRING_BLOCK_HEADER_SIZE);
}

// A null pointer counts as length 0, because null is the empty string. Otherwise the count runs up
// to the first 0 character.
int32_t LengthOf(const VnChar* aText) {
  int32_t length = 0;
  if (aText)
    while (aText[length]) length++;
  return length;
}

// Counts of 0 or below copy nothing. VnCopy takes a byte count, so the character count is scaled
// by sizeof(VnChar).
void CopyChars(VnChar* aDst, const VnChar* aSrc, int32_t aCount) {
  if (aCount > 0) VnCopy(aDst, aSrc, aCount * (int32_t)sizeof(VnChar));
}

/* A new string with room for aLength characters and the terminator, tagged
   as owned by its maker. Null for a length below 1 and when the memory runs
   out (error 3 after the emergency reclaim). */
VnString AllocChars(int64_t aLength) {
  // A request for length 0 or below returns null before any allocation. For example,
  // VnNewStringChar('x', 0) yields the empty string without a block.
  VnStackCheck();
  if (aLength < 1) return nullptr;

  // The block size is worked out in 64 bits, so a summed length from a concatenation cannot wrap
  // before the check against INT32_MAX below.
  const uint64_t size = VnStringBlockSize((uint64_t)aLength);
  void* memory = nullptr;
  // The allocation is tried again after each emergency reclaim that reports progress. The loop
  // ends once memory is found or the reclaim gives up. A size above INT32_MAX never reaches
  // VnAlloc, so it ends at the reclaim's refusal and reads as a failed allocation.
  for (;;) {
    if (size <= (uint64_t)INT32_MAX) memory = VnAlloc((int32_t)size);
    if (memory || !VnImmediateReclaimMemory(kErrorNoStringMemory)) break;
  }
  if (!memory) {
    VnError(kErrorNoStringMemory);
    return nullptr;
  }

  // The block goes at the head of gStrings, so the list runs newest first. Its Size is kept so
  // VnDisposeRuntimeStrings can take the same amount off the memory count. The tag is OWNED so
  // VnSetStringChar may write into it in place.
  VnStringBlock* block = static_cast<VnStringBlock*>(memory);
  block->Next = gStrings;
  block->Size = (uint32_t)size;
  block->Tag = VN_STRING_TAG_OWNED;
  gStrings = block;
  VnNoOfStrings++;
  VnCountStringsMemory((int32_t)size);

  VnChar* chars = CharsOf(block);
  // Only the terminator is written here. Every caller fills all aLength characters before handing
  // the string out.
  chars[aLength] = 0;
  return chars;
}

/* A copy of aCount characters from aSrc as a new string. */
VnString NewCopy(const VnChar* aSrc, int32_t aCount) {
  // A count below 1 gives null, the empty string, through AllocChars.
  VnString result = AllocChars(aCount);
  if (result) CopyChars(result, aSrc, aCount);
  return result;
}

using vnstring::RadixOf;

/* Blank characters that parsing skips: space and the codes 9 to 13. */
bool IsBlank(VnChar aChar) { return aChar == ' ' || (aChar >= 9 && aChar <= 13); }

// This accepts decimal digits only. Float parsing uses it for the mantissa and the exponent.
bool IsDigit(VnChar aChar) { return aChar >= '0' && aChar <= '9'; }

/* The value of aChar as a digit of the radix, or -1. */
int32_t DigitValue(VnChar aChar, uint32_t aRadix) {
  // Letters are accepted only for radix 16, and any value must also be below the radix. For
  // example, '9' in radix 8 gives -1 and ends the digits.
  int32_t value = -1;
  if (aChar >= '0' && aChar <= '9')
    value = aChar - '0';
  else if (aRadix == 16 && aChar >= 'A' && aChar <= 'F')
    value = aChar - 'A' + 10;
  else if (aRadix == 16 && aChar >= 'a' && aChar <= 'f')
    value = aChar - 'a' + 10;
  return (value >= 0 && (uint32_t)value < aRadix) ? value : -1;
}

/* Integer parsing in the unsigned type T: overflow wraps, "-" negates in
   two's complement, no digit at all gives the default. */
template <typename T>
T ParseInteger(VnString aString, T aDefault, int32_t aRadix) {
  // A null string has no digits, so it returns the default.
  if (!aString) return aDefault;
  const uint32_t radix = RadixOf(aRadix);
  const VnChar* p = aString;
  while (IsBlank(*p)) p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';

  T value = 0;
  bool any = false;
  // Digits are taken until the first character that is not a digit of the radix, and any text
  // after that is ignored. For example, "  -12x" in radix 10 reads 12, then the sign gives 0 - 12
  // in the unsigned type.
  for (int32_t digit; (digit = DigitValue(*p, radix)) >= 0; p++) {
    value = (T)(value * (T)radix + (T)digit);
    any = true;
  }
  // This covers a sign with no digits after it, such as "-" or "+x", and text with no digits at
  // all. These give the default, not 0.
  if (!any) return aDefault;
  return negative ? (T)((T)0 - value) : value;
}

/* Makes a string of the zero-terminated 8-bit result of a formatter. */
VnString NewFromBuffer(char* aBuffer, int32_t aCount) {
  // The terminator is written at aCount, so the buffer needs aCount + 1 bytes. The number
  // formatters get kNumberBufferSize bytes for this.
  aBuffer[aCount] = 0;
  return VnNewStringAnsi(aBuffer);
}

/*
 * Case conversion. Below 1330 the mapping is given by runs of codes that
 * move by a fixed distance (every code of the run, or every second one
 * starting at the first), and by a table of single pairs for the rest.
 */
constexpr VnChar kFirstUncasedCode = 1330;

// When Step is 2, only First, First + 2, … up to Last match, so (code - First) % Step must be 0.
struct CaseRun {
  uint16_t First;
  uint16_t Last;
  uint16_t Step;  /* 1: every code; 2: every second code from First */
  int16_t Delta;
};

struct CasePair {
  uint16_t Code;
  uint16_t Mapped;
};

// Runs are tried in order and the first match wins, before the pairs. For example, 'a' (97) maps
// to 65, and 257 maps to 256. The code 258 fails the odd run's step test and falls through to the
// pairs.
constexpr CaseRun kUpperRuns[] = {
    {97, 122, 1, -32},    {224, 246, 1, -32},   {248, 254, 1, -32},
    {891, 893, 1, 130},   {941, 943, 1, -37},   {945, 961, 1, -32},
    {963, 971, 1, -32},   {1072, 1103, 1, -32}, {1104, 1119, 1, -80},
    /* odd codes */
    {257, 303, 2, -1},    {307, 311, 2, -1},    {331, 375, 2, -1},
    {417, 421, 2, -1},    {479, 495, 2, -1},    {505, 543, 2, -1},
    {547, 563, 2, -1},    {583, 591, 2, -1},    {985, 1007, 2, -1},
    {1121, 1153, 2, -1},  {1163, 1215, 2, -1},  {1233, 1327, 2, -1},
    /* even codes */
    {314, 328, 2, -1},    {378, 382, 2, -1},    {462, 476, 2, -1},
    {1218, 1230, 2, -1},
};

constexpr CaseRun kLowerRuns[] = {
    {65, 90, 1, 32},      {192, 214, 1, 32},    {216, 222, 1, 32},
    {904, 906, 1, 37},    {913, 929, 1, 32},    {931, 939, 1, 32},
    {1040, 1071, 1, 32},  {1021, 1023, 1, -130}, {1024, 1039, 1, 80},
    /* even codes */
    {256, 302, 2, 1},     {306, 310, 2, 1},     {330, 374, 2, 1},
    {416, 420, 2, 1},     {478, 494, 2, 1},     {504, 542, 2, 1},
    {546, 562, 2, 1},     {582, 590, 2, 1},     {984, 1006, 2, 1},
    {1120, 1152, 2, 1},   {1162, 1214, 2, 1},   {1232, 1326, 2, 1},
    /* odd codes */
    {313, 327, 2, 1},     {377, 381, 2, 1},     {459, 475, 2, 1},
    {1217, 1229, 2, 1},
};

/* Sorted by code, closed by the code 0xFFFF. */
constexpr CasePair kUpperPairs[] = {
    {181, 924},    {255, 376},    {305, 73},     {383, 83},     {384, 579},
    {387, 386},    {389, 388},    {392, 391},    {396, 395},    {402, 401},
    {405, 502},    {409, 408},    {410, 573},    {414, 544},    {424, 423},
    {429, 428},    {432, 431},    {436, 435},    {438, 437},    {441, 440},
    {445, 444},    {447, 503},    {453, 452},    {454, 452},    {456, 455},
    {457, 455},    {459, 458},    {460, 458},    {477, 398},    {498, 497},
    {499, 497},    {501, 500},    {572, 571},    {575, 11390},  {576, 11391},
    {578, 577},    {592, 11375},  {593, 11373},  {594, 11376},  {595, 385},
    {596, 390},    {598, 393},    {599, 394},    {601, 399},    {603, 400},
    {608, 403},    {611, 404},    {616, 407},    {617, 406},    {619, 11362},
    {623, 412},    {625, 11374},  {626, 413},    {629, 415},    {637, 11364},
    {640, 422},    {643, 425},    {648, 430},    {649, 580},    {650, 433},
    {651, 434},    {652, 581},    {658, 439},    {837, 921},    {881, 880},
    {883, 882},    {887, 886},    {940, 902},    {962, 931},    {972, 908},
    {973, 910},    {974, 911},    {976, 914},    {977, 920},    {981, 934},
    {982, 928},    {983, 975},    {1008, 922},   {1009, 929},   {1010, 1017},
    {1011, 895},   {1013, 917},   {1016, 1015},  {1019, 1018},  {1231, 1216},
    {0xFFFF, 0xFFFF},
};

// These hold the lower-case mappings that no run of kLowerRuns covers. MapCase searches them only
// after every run has failed.
constexpr CasePair kLowerPairs[] = {
    {304, 105},    {376, 255},    {385, 595},    {386, 387},    {388, 389},
    {390, 596},    {391, 392},    {393, 598},    {394, 599},    {395, 396},
    {398, 477},    {399, 601},    {400, 603},    {401, 402},    {403, 608},
    {404, 611},    {406, 617},    {407, 616},    {408, 409},    {412, 623},
    {413, 626},    {415, 629},    {422, 640},    {423, 424},    {425, 643},
    {428, 429},    {430, 648},    {431, 432},    {433, 650},    {434, 651},
    {435, 436},    {437, 438},    {439, 658},    {440, 441},    {444, 445},
    {452, 454},    {453, 454},    {455, 457},    {456, 457},    {458, 460},
    {497, 499},    {498, 499},    {500, 501},    {502, 405},    {503, 447},
    {544, 414},    {570, 11365},  {571, 572},    {573, 410},    {574, 11366},
    {577, 578},    {579, 384},    {580, 649},    {581, 652},    {880, 881},
    {882, 883},    {886, 887},    {895, 1011},   {902, 940},    {908, 972},
    {910, 973},    {911, 974},    {975, 983},    {1012, 952},   {1015, 1016},
    {1017, 1010},  {1018, 1019},  {1216, 1231},
    {0xFFFF, 0xFFFF},
};

// Codes must be strictly ascending, which rules out duplicates, and the last entry must be 0xFFFF.
// The static_asserts check this at compile time, and MapCase's binary search depends on it.
template <size_t N>
constexpr bool PairsSorted(const CasePair (&aPairs)[N]) {
  for (size_t i = 1; i < N; i++)
    if (aPairs[i - 1].Code >= aPairs[i].Code) return false;
  return aPairs[N - 1].Code == 0xFFFF;
}

template <size_t R, size_t P>
VnChar MapCase(VnChar aChar, const CaseRun (&aRuns)[R], const CasePair (&aPairs)[P]) {
  // Codes at or above 1330 come back unchanged with no search.
  if (aChar >= kFirstUncasedCode) return aChar;
  for (const CaseRun& run : aRuns)
    if (aChar >= run.First && aChar <= run.Last && (aChar - run.First) % run.Step == 0)
      return (VnChar)(aChar + run.Delta);

  /* Binary search among the pairs before the closing entry. */
  size_t low = 0;
  // The search covers all entries, the closing 0xFFFF one included. Every code that reaches here
  // is below 1330, so some entry always has Code >= aChar and low stays in bounds.
  size_t high = P - 1;
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (aPairs[middle].Code < aChar)
      low = middle + 1;
    else
      high = middle;
  }
  // low names the first pair whose Code is not below aChar. The mapping is used only on an exact
  // match. For example, 181 maps to 924 in upper case, and a code with no entry comes back
  // unchanged.
  return aPairs[low].Code == aChar ? (VnChar)aPairs[low].Mapped : aChar;
}

/* A converted copy of the string, character by character. */
VnString MapString(VnString aString, VnChar (*aMap)(VnChar)) {
  // A null or empty input gives length 0, so AllocChars returns null and the result is the empty
  // string.
  const int32_t length = LengthOf(aString);
  VnString result = AllocChars(length);
  if (result)
    for (int32_t i = 0; i < length; i++) result[i] = aMap(aString[i]);
  return result;
}

}  // namespace

/*******************************************************************************
 * Allocation, the guard and the collector's step
 ******************************************************************************/

VnString AllocString(int32_t aLength) { return AllocChars(aLength); }

VnString CheckString(VnString aString) {
  VnStackCheck();
  // Null is the empty string and always passes.
  if (!aString) return aString;
  // The collector's mark bit is masked off first, because a string it has reached still carries
  // the mark at this point.
  const VnChar tag = (VnChar)(aString[-1] & ~VN_STRING_TAG_MARK);
  if (tag == VN_STRING_TAG_SHARED || tag == VN_STRING_TAG_OWNED) return aString;

  // The text is printed before VnPanic: codes 32 to 127 as characters and all others as \x
  // followed by four hex digits.
  VnPrint("[FATAL ERROR] Unmanaged string found '");
  for (const VnChar* p = aString; *p; p++) {
    if (*p >= 32 && *p <= 127)
      VnPrint("%c", (int)*p);
    else
      VnPrint("\\x%04X", (unsigned)*p);
  }
  VnPrint("'");
  VnPanic();
}

// Walking by the address of each link lets a block be unlinked without a back pointer. Marked
// blocks stay and lose their mark, so the next collection must mark them again. Unmarked blocks
// are freed, the string count and memory count go down, and the return value is the number freed.
int32_t VnDisposeRuntimeStrings(void) {
  int32_t freed = 0;
  VnStringBlock** link = &gStrings;
  while (VnStringBlock* block = *link) {
    if (block->Tag & VN_STRING_TAG_MARK) {
      block->Tag = (VnChar)(block->Tag & ~VN_STRING_TAG_MARK);
      link = &block->Next;
      continue;
    }
    *link = block->Next;
    VnNoOfStrings--;
    VnCountStringsMemory(-(int32_t)block->Size);
    VnFree(block);
    freed++;
  }
  return freed;
}

// Any address from the tag to the end of the block's Size maps to that string's characters. This
// means a pointer to the tag or into the text is found as well. VnCanMarkString asks here before
// it searches the cache.
VnString VnFindRuntimeString(const void* aAddress) {
  const uintptr_t address = (uintptr_t)aAddress;
  for (VnStringBlock* block = gStrings; block; block = block->Next) {
    const uintptr_t tag = (uintptr_t)&block->Tag;
    const uintptr_t end = (uintptr_t)block + block->Size;
    if (address >= tag && address < end) return CharsOf(block);
  }
  return nullptr;
}

/*******************************************************************************
 * Creation
 ******************************************************************************/

VnString VnNewString(const VnChar* aText) { return NewCopy(aText, LengthOf(aText)); }

VnString VnNewStringAnsi(const char* aText) {
  // Reading the bytes as uint8_t maps each byte to a code from 0 to 255. Bytes above 127 therefore
  // cannot turn negative through a signed char.
  const uint8_t* text = reinterpret_cast<const uint8_t*>(aText);
  int32_t length = 0;
  if (text)
    while (text[length]) length++;
  VnString result = AllocChars(length);
  if (result)
    for (int32_t i = 0; i < length; i++) result[i] = text[i];
  return result;
}

namespace {

/* Bytes of the UTF-8 sequence that starts with aLead. */
int32_t utf8_sequence_length(uint8_t aLead) {
  // The length is judged from the lead byte alone. Below 0x80 gives 1, up to 0xDF gives 2, up to
  // 0xEF gives 3, and anything higher gives 4.
  if (aLead < 0x80) return 1;
  if (aLead <= 0xDF) return 2;
  if (aLead <= 0xEF) return 3;
  return 4;
}

}  // namespace

VnString VnNewStringUtf8(const char* aBytes, int32_t aCount) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(aBytes);
  if (!bytes || aCount <= 0) return nullptr;

  /* Characters of the complete sequences; a cut-off one ends the text. */
  int32_t length = 0;
  // The first pass counts only complete sequences. For example, "A" followed by a lone 0xC3 with
  // aCount 2 counts 1 character, because the 2-byte sequence needs more bytes than remain.
  for (int32_t i = 0; i < aCount;) {
    const int32_t n = utf8_sequence_length(bytes[i]);
    if (n > aCount - i) break;
    i += n;
    length++;
  }

  VnString result = AllocChars(length);
  if (!result) return nullptr;
  const uint8_t* p = bytes;
  // The second pass decodes exactly the counted sequences, so it never reads beyond the bytes the
  // first pass accepted.
  for (int32_t i = 0; i < length; i++) {
    uint32_t code;
    switch (utf8_sequence_length(p[0])) {
      case 1:
        code = p[0];
        p += 1;
        break;
      case 2:
        code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        p += 2;
        break;
      case 3:
        code = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        p += 3;
        break;
      default:
        code = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
               (p[3] & 0x3Fu);
        // A four-byte code above 0xFFFE is stored as 0xFFFF. For example, U+1F600 becomes 0xFFFF.
        if (code > 0xFFFE) code = 0xFFFF;
        p += 4;
        break;
    }
    result[i] = (VnChar)code;
  }
  return result;
}

VnString VnNewStringUInt(uint32_t aValue, int32_t aDigits, int32_t aRadix) {
  char buffer[kNumberBufferSize];
  // The formatter writes 8-bit text into the stack buffer and returns its length. NewFromBuffer
  // then terminates that text and widens it.
  return NewFromBuffer(buffer, VnFormatUIntToAnsiString(buffer, aValue, aDigits, aRadix, 1, 0));
}

VnString VnNewStringInt(int32_t aValue, int32_t aDigits, int32_t aRadix) {
  char buffer[kNumberBufferSize];
  return NewFromBuffer(buffer, VnFormatIntToAnsiString(buffer, aValue, aDigits, aRadix, 1, 0));
}

VnString VnNewStringUInt64(uint64_t aValue, int32_t aDigits, int32_t aRadix) {
  char buffer[kNumberBufferSize];
  return NewFromBuffer(buffer,
                         VnFormatUInt64ToAnsiString(buffer, aValue, aDigits, aRadix, 1, 0));
}

VnString VnNewStringInt64(int64_t aValue, int32_t aDigits, int32_t aRadix) {
  char buffer[kNumberBufferSize];
  return NewFromBuffer(buffer,
                         VnFormatInt64ToAnsiString(buffer, aValue, aDigits, aRadix, 1, 0));
}

VnString VnNewStringFloat(float aValue, int32_t aWidth, int32_t aPrecision) {
  char buffer[kNumberBufferSize];
  // Any negative precision is replaced by kDefaultFloatPrecision before formatting.
  if (aPrecision < 0) aPrecision = kDefaultFloatPrecision;
  const int32_t count = VnFormatFloatToAnsiString(buffer, aWidth, aPrecision, 0, aValue);
  // A formatter result of 0 characters is turned into the text "nan".
  if (count == 0) return VnNewStringAnsi("nan");
  return NewFromBuffer(buffer, count);
}

VnString VnNewStringChar(VnChar aChar, int32_t aCount) {
  // A count below 1 gives null, the empty string.
  VnString result = AllocChars(aCount);
  if (result)
    for (int32_t i = 0; i < aCount; i++) result[i] = aChar;
  return result;
}

/*******************************************************************************
 * Comparison, sharing, concatenation, characters
 ******************************************************************************/

int32_t VnCompString(VnString aString1, VnString aString2) {
  CheckString(aString1);
  CheckString(aString2);
  // A null operand is compared as the empty text, through this static 0.
  static const VnChar empty = 0;
  const VnChar* a = aString1 ? aString1 : &empty;
  const VnChar* b = aString2 ? aString2 : &empty;
  // The scan stops at the end of a or at the first difference. If b ends first, its 0 differs from
  // the character in a.
  while (*a && *a == *b) {
    a++;
    b++;
  }
  if (*a == *b) return 0;
  // The order is by raw character code. For example, "ab" against "abc" meets 0 against 'c' and
  // returns -1.
  return *a < *b ? -1 : 1;
}

VnString VnShareString(VnString aString) {
  CheckString(aString);
  // Only an owned string changes tag, so later writes through VnSetStringChar copy it. A shared or
  // cache string is left as it is.
  if (aString && aString[-1] == VN_STRING_TAG_OWNED) aString[-1] = VN_STRING_TAG_SHARED;
  return aString;
}

VnString VnConcatString(VnString aString1, VnString aString2) {
  CheckString(aString1);
  CheckString(aString2);
  const int32_t length1 = LengthOf(aString1);
  const int32_t length2 = LengthOf(aString2);
  // When one side is empty, the other operand itself is returned, not a copy. So the result may be
  // a shared or constant string.
  if (length1 == 0) return aString2;
  if (length2 == 0) return aString1;
  // The sum of the lengths is taken in 64 bits, so two long lengths cannot wrap to a small
  // allocation.
  VnString result = AllocChars((int64_t)length1 + length2);
  if (result) {
    CopyChars(result, aString1, length1);
    CopyChars(result + length1, aString2, length2);
  }
  return result;
}

VnString VnConcatStringChar(VnString aString, VnChar aChar) {
  CheckString(aString);
  // A 0 character would end the text at once, so the string is returned unchanged.
  if (aChar == 0) return aString;
  const int32_t length = LengthOf(aString);
  VnString result = AllocChars((int64_t)length + 1);
  if (result) {
    CopyChars(result, aString, length);
    result[length] = aChar;
  }
  return result;
}

VnString VnConcatCharString(VnChar aChar, VnString aString) {
  CheckString(aString);
  if (aChar == 0) return aString;
  const int32_t length = LengthOf(aString);
  VnString result = AllocChars((int64_t)length + 1);
  if (result) {
    result[0] = aChar;
    CopyChars(result + 1, aString, length);
  }
  return result;
}

VnChar VnGetStringChar(VnString aString, int32_t aIndex) {
  CheckString(aString);
  // A negative or too-large index reads as 0, the same value as the terminator.
  if (aIndex < 0 || aIndex >= LengthOf(aString)) return 0;
  return aString[aIndex];
}

VnString VnSetStringChar(VnString aString, int32_t aIndex, VnChar aChar) {
  CheckString(aString);
  const int32_t length = LengthOf(aString);
  // An index outside the string is an error followed by a panic. The empty string has length 0, so
  // every index fails for it.
  if (aIndex < 0 || aIndex >= length) {
    VnError(kErrorStringIndex);
    VnPanic();
  }
  /* A shared or constant string is never changed: change a copy. */
  if (aString[-1] != VN_STRING_TAG_OWNED) {
    aString = NewCopy(aString, length);
    // If the copy fails, the result is null and the original stays untouched. Callers must use the
    // returned pointer, which may differ from aString.
    if (!aString) return nullptr;
  }
  aString[aIndex] = aChar;
  return aString;
}

int32_t VnGetStringLength(VnString aString) {
  CheckString(aString);
  return LengthOf(aString);
}

VnBool VnIsStringEmpty(VnString aString) {
  CheckString(aString);
  // Both null and a string whose first character is 0 count as empty.
  return (VnBool)(!aString || !aString[0]);
}

/*******************************************************************************
 * Case conversion
 ******************************************************************************/

static_assert(PairsSorted(kUpperPairs), "upper-case pairs must be sorted and closed");
static_assert(PairsSorted(kLowerPairs), "lower-case pairs must be sorted and closed");

VnChar VnGetCharUpper(VnChar aChar) { return MapCase(aChar, kUpperRuns, kUpperPairs); }

VnChar VnGetCharLower(VnChar aChar) { return MapCase(aChar, kLowerRuns, kLowerPairs); }

VnChar ToLower(VnChar aChar) { return VnGetCharLower(aChar); }

VnString VnGetStringUpper(VnString aString) {
  CheckString(aString);
  return MapString(aString, VnGetCharUpper);
}

VnString VnGetStringLower(VnString aString) {
  CheckString(aString);
  return MapString(aString, VnGetCharLower);
}

/*******************************************************************************
 * Substrings
 ******************************************************************************/

VnString VnStringLeft(VnString aString, int32_t aCount) {
  CheckString(aString);
  const int32_t length = LengthOf(aString);
  // A count covering the whole string returns the input itself. For example, length 5 with count 7
  // returns the same pointer.
  if (aCount >= length) return aString;
  if (aCount <= 0) return nullptr;
  return NewCopy(aString, aCount);
}

VnString VnStringRight(VnString aString, int32_t aCount) {
  CheckString(aString);
  const int32_t length = LengthOf(aString);
  if (aCount >= length) return aString;
  if (aCount <= 0) return nullptr;
  // The copy starts length - aCount characters in. For example, "hello" with count 2 starts at 3
  // and gives "lo".
  return NewCopy(aString + (length - aCount), aCount);
}

VnString VnStringMiddle(VnString aString, int32_t aStart, int32_t aCount) {
  CheckString(aString);
  const int64_t length = LengthOf(aString);
  int64_t start = aStart;
  int64_t count = aCount;
  // A negative start takes its overshoot off the count. For example, "hello" with start -2 and
  // count 5 becomes start 0 and count 3, which gives "hel". The 64-bit arithmetic keeps count +
  // start from wrapping.
  if (start < 0) {
    count += start;
    start = 0;
  }
  if (start > length) start = length;
  if (count > length - start) count = length - start;
  if (count <= 0) return nullptr;
  // A range covering the whole string returns the input without a copy.
  if (count == length) return aString;
  return NewCopy(aString + start, (int32_t)count);
}

VnString VnStringInsert(VnString aString, VnString aInserted, int32_t aPosition) {
  CheckString(aString);
  CheckString(aInserted);
  const int32_t length = LengthOf(aString);
  const int32_t inserted = LengthOf(aInserted);
  if (inserted == 0) return aString;
  if (length == 0) return aInserted;
  // The position is clamped to 0 through length. For example, "abc" with "X" at position 1 builds
  // "a", then "X", then "bc", giving "aXbc".
  const int32_t position = aPosition < 0 ? 0 : (aPosition > length ? length : aPosition);
  VnString result = AllocChars((int64_t)length + inserted);
  if (result) {
    CopyChars(result, aString, position);
    CopyChars(result + position, aInserted, inserted);
    CopyChars(result + position + inserted, aString + position, length - position);
  }
  return result;
}

VnString VnStringRemove(VnString aString, int32_t aStart, int32_t aCount) {
  CheckString(aString);
  const int64_t length = LengthOf(aString);
  int64_t start = aStart;
  int64_t count = aCount;
  if (start < 0) {
    count += start;
    start = 0;
  }
  // If the start lies past the end, the count turns negative here and the string comes back
  // unchanged. For example, "hello" with start 1 and count 10 becomes count 4 and leaves "h".
  if (count > length - start) count = length - start;
  if (count <= 0) return aString;
  // Removing every character gives null, the empty string.
  if (count == length) return nullptr;
  const int32_t kept = (int32_t)(length - count);
  VnString result = AllocChars(kept);
  if (result) {
    CopyChars(result, aString, (int32_t)start);
    CopyChars(result + start, aString + start + count, (int32_t)(length - start - count));
  }
  return result;
}

/*******************************************************************************
 * Search
 ******************************************************************************/

int32_t VnStringFindChar(VnString aString, VnChar aChar, int32_t aStart) {
  CheckString(aString);
  const int32_t length = LengthOf(aString);
  // A start outside 0 to length - 1 gives -1. Because the scan stops before the terminator,
  // searching for 0 never matches.
  if (aStart < 0 || aStart >= length) return -1;
  for (int32_t i = aStart; i < length; i++)
    if (aString[i] == aChar) return i;
  return -1;
}

int32_t VnStringFind(VnString aString, VnString aSearched, int32_t aStart) {
  CheckString(aString);
  CheckString(aSearched);
  const int32_t length = LengthOf(aString);
  const int32_t searched = LengthOf(aSearched);
  if (aStart < 0 || aStart >= length) return -1;
  // An empty search text matches at aStart, but only when aStart lies inside the string.
  if (searched == 0) return aStart;
  // Every start is compared character by character, and the last start tried leaves room for the
  // whole search text.
  for (int32_t i = aStart; i <= length - searched; i++) {
    int32_t j = 0;
    while (j < searched && aString[i + j] == aSearched[j]) j++;
    if (j == searched) return i;
  }
  return -1;
}

/*******************************************************************************
 * Parsing
 ******************************************************************************/

int32_t VnStringParseInt32(VnString aString, int32_t aDefault, int32_t aRadix) {
  CheckString(aString);
  // The parse is done in uint32_t and reinterpreted. So "-1" and "4294967295" both give -1, and
  // the default passes through the casts unchanged.
  return (int32_t)ParseInteger<uint32_t>(aString, (uint32_t)aDefault, aRadix);
}

uint32_t VnStringParseUInt32(VnString aString, uint32_t aDefault, int32_t aRadix) {
  CheckString(aString);
  return ParseInteger<uint32_t>(aString, aDefault, aRadix);
}

int64_t VnStringParseInt64(VnString aString, int64_t aDefault, int32_t aRadix) {
  CheckString(aString);
  return (int64_t)ParseInteger<uint64_t>(aString, (uint64_t)aDefault, aRadix);
}

uint64_t VnStringParseUInt64(VnString aString, uint64_t aDefault, int32_t aRadix) {
  CheckString(aString);
  return ParseInteger<uint64_t>(aString, aDefault, aRadix);
}

float VnStringParseFloat(VnString aString, float aDefault) {
  CheckString(aString);
  if (!aString) return aDefault;
  const VnChar* p = aString;

  while (IsBlank(*p)) p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // A number must begin with a digit, or with '.' followed by a digit. So ".5" parses, but "." or
  // "-x" give the default.
  if (!IsDigit(*p) && !(*p == '.' && IsDigit(p[1]))) return aDefault;

  float value = 0.0f;
  // The mantissa builds up in float, so digits beyond float precision lose their weight.
  for (; IsDigit(*p); p++) value = value * 10.0f + (float)(*p - '0');
  if (*p == '.') {
    float weight = 0.1f;
    for (p++; IsDigit(*p); p++) {
      value = value + (float)(*p - '0') * weight;
      weight = weight * 0.1f;
    }
  }
  if (*p == 'e' || *p == 'E') {
    p++;
    bool negativeExponent = false;
    if (*p == '+' || *p == '-') negativeExponent = *p++ == '-';
    /* Beyond kExponentLimit every non-zero mantissa overflows to infinity
       or underflows to 0, so the exponent stops growing there instead of
       wrapping; a zero mantissa stays 0 (not 0 x infinity). */
    constexpr int32_t kExponentLimit = 1000;
    int32_t exponent = 0;
    // Digits after the limit is reached are still consumed but no longer added. For example,
    // "1e5000" reaches 5000, which is then clamped to 1000.
    for (; IsDigit(*p); p++)
      if (exponent < kExponentLimit) exponent = exponent * 10 + (int32_t)(*p - '0');
    if (exponent > kExponentLimit) exponent = kExponentLimit;
    if (negativeExponent) exponent = -exponent;
    if (exponent != 0 && value != 0.0f) value = value * VnMathPow(10.0f, (float)exponent);
  }
  // The sign is applied last, so "-0" gives negative zero.
  return negative ? -value : value;
}

/*******************************************************************************
 * Conversions to 8-bit texts
 ******************************************************************************/

int32_t VnStringToAnsi(VnString aString, char* aBuffer, int32_t aSize, char aReplacement) {
  CheckString(aString);
  // A size of 0 or below writes nothing at all, not even a terminator.
  if (aSize <= 0) return 0;
  int32_t count = 0;
  if (aString)
    for (; count < aSize - 1 && aString[count]; count++) {
      const VnChar c = aString[count];
      aBuffer[count] = c < 256 ? (char)(uint8_t)c : aReplacement;
    }
  aBuffer[count] = 0;
  return count + 1;
}

namespace {

// A character needs 1, 2 or 3 bytes, by the thresholds 0x80 and 0x800.
int32_t utf8_length_of(VnChar aChar) { return aChar < 0x80 ? 1 : (aChar < 0x800 ? 2 : 3); }

}  // namespace

// The result does not include a terminator, unlike the return value of VnStringToUtf8.
int32_t VnGetUtf8StringLength(VnString aString) {
  CheckString(aString);
  int32_t bytes = 0;
  if (aString)
    for (const VnChar* p = aString; *p; p++) bytes += utf8_length_of(*p);
  return bytes;
}

int32_t VnStringToUtf8(VnString aString, char* aBuffer, int32_t aSize) {
  CheckString(aString);
  if (aSize <= 0) return 0;
  uint8_t* out = reinterpret_cast<uint8_t*>(aBuffer);
  int32_t count = 0;
  if (aString)
    for (const VnChar* p = aString; *p; p++) {
      const VnChar c = *p;
      const int32_t n = utf8_length_of(c);
      // A character whose whole sequence would not fit before the terminator ends the output, so
      // no sequence is ever cut. For example, "é€" with size 3 writes the 2 bytes of é, stops
      // before €, and returns 3.
      if (n > aSize - 1 - count) break;
      if (n == 1) {
        out[count] = (uint8_t)c;
      } else if (n == 2) {
        out[count] = (uint8_t)(0xC0 | (c >> 6));
        out[count + 1] = (uint8_t)(0x80 | (c & 0x3F));
      } else {
        out[count] = (uint8_t)(0xE0 | (c >> 12));
        out[count + 1] = (uint8_t)(0x80 | ((c >> 6) & 0x3F));
        out[count + 2] = (uint8_t)(0x80 | (c & 0x3F));
      }
      count += n;
    }
  out[count] = 0;
  return count + 1;
}

void VnCountStringRecords(VnRuntimeRecords* aRecords) {
  // This counts the run-time string blocks still on the list, both owned and shared.
  aRecords->Strings = VnListLength(gStrings);
}
