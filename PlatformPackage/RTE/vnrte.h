/*
 * Runtime environment: the one public header.
 *
 * Declares everything that generated classes and the other subsystems call:
 * the value types, objects and the collector, strings, slots, signals and
 * observers, property references, timers, the heap, the value operations,
 * console output and errors, and the target adaptation (memory, ticks,
 * mathematics, panic).
 *
 * Records documented as 32-bit words that hold addresses are plain structs
 * with native pointer fields; every byte figure is sizeof/offsetof of the
 * record, so on a 32-bit build they equal the documented figures exactly.
 */
#ifndef VNRTE_H
#define VNRTE_H

#include <stddef.h>
#include <stdint.h>
#include <stdarg.h>
#include <limits.h>

#include <type_traits>

/*******************************************************************************
 * Basic types
 ******************************************************************************/

typedef char16_t VnChar;       /* 16-bit character (UCS-2 code unit)          */
typedef uint8_t VnBool;        /* one byte, 0 or 1                            */
typedef VnChar* VnString;      /* characters after a 16-bit tag; null = ""    */
typedef uint32_t VnEnum;
typedef uint32_t VnSet;        /* one bit per member                          */
typedef uint32_t VnLanguage;   /* 0 is the default language                   */
typedef uint32_t VnStyles;     /* style bits                                  */
typedef uintptr_t VnHandle;    /* pointer-sized handle of a runtime/engine record */

/* Colour: red in the lowest byte, not premultiplied. */
struct VnColor {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
  uint8_t Alpha;
};

struct VnPoint {
  int32_t X;
  int32_t Y;
};

/* The area x1 <= x < x2, y1 <= y < y2; empty when x1 >= x2 or y1 >= y2. */
struct VnRect {
  int32_t X1;
  int32_t Y1;
  int32_t X2;
  int32_t Y2;
};

/* String tags: owned by its maker (may change in place), or shared/constant.
   Bit 15 is the collector's mark. */
#define VN_STRING_TAG_OWNED  0x4677
#define VN_STRING_TAG_SHARED 0x564E
#define VN_STRING_TAG_MARK   0x8000

/*******************************************************************************
 * Objects and method tables
 ******************************************************************************/

struct VnMethodTable;
typedef const VnMethodTable* VnClass;
struct VnStyleVariant;

/* The four words every object begins with: the fields of the root class. */
struct XObject {
  VnClass _Class;           /* class word: the object's method table           */
  XObject* _GCT;            /* collector word: 0, next of the work list, or 1  */
  XObject* _Owner;          /* the object that embeds or owns this one         */
  VnClass _CollectorClass;  /* deepest __Init level run; its ranges are valid  */
};

typedef void (*VnInitProc)(XObject* aThis, XObject* aLink, uintptr_t aArg);
typedef void (*VnReInitProc)(XObject* aThis);
typedef void (*VnDoneProc)(XObject* aThis);

#define VN_CLASS_MAGIC 0x434C4153u

/* The constant record of one class (words 0 to 13). A class with virtual
   methods has a VnClassTable, which continues with the method slots and a
   null end word; XObject's table ends after _Done. */
struct VnMethodTable {
  uint32_t Magic;                  /* VN_CLASS_MAGIC                            */
  const char* Name;                /* "Core::Group"; "XObject" for the root     */
  VnClass Base;                    /* null for XObject                          */
  const VnStyleVariant* Variants;  /* object-variant list or null               */
  uint32_t InstanceSize;           /* bytes                                     */
  uint32_t Bounds[6];              /* b0..b5: offsets of the member ranges; 0 = end */
  VnInitProc _Init;                /* (object, owner link, argument)            */
  VnReInitProc _ReInit;
  VnDoneProc _Done;
};

/* Style-variant list entry {mask, alternative}; the first entry whose mask
   shares a bit with VnStylesSet applies; a mask of 0 closes the list and
   gives the fallback (possibly null). */
struct VnStyleVariant {
  VnStyles Mask;
  const void* Alternative;
};

/* Auto object: procedure pair (also its key), the value 1, a variant list
   whose alternatives are further descriptors. */
struct VnAutoObjectProcs {
  void (*Init)(XObject* aObject);
  void (*ReInit)(XObject* aObject);
};

struct VnAutoObjectDescriptor {
  const VnAutoObjectProcs* Procs;
  uint32_t One;
  const VnStyleVariant* Variants;
};

/* One lock of an object (12 bytes on the board). */
struct VnLockEntry {
  VnLockEntry* Next;
  VnLockEntry* Prev;
  XObject* Object;
};

/* One living auto object (12 bytes on the board); Object is null while the
   instance is being created. */
struct VnAutoObjectEntry {
  VnAutoObjectEntry* Next;
  const VnAutoObjectProcs* Key;
  XObject* Object;
};

/* The block of one object: link to the next older object, then the object. */
struct VnObjectBlock {
  VnObjectBlock* Next;
  /* the object follows */
};

/* Bytes of the object block link in front of each object. */
#define VN_OBJECT_LINK_SIZE ((uint32_t)sizeof(VnObjectBlock))

/* One class of the profiler's class statistics (16 bytes on the board). */
struct VnProfilerEntry {
  VnProfilerEntry* Next;
  VnProfilerEntry* Prev;
  VnClass Class;
  int32_t Count;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(XObject) == 16, "object header: four words");
static_assert(sizeof(VnMethodTable) == 56 && offsetof(VnMethodTable, Bounds) == 20 &&
                  offsetof(VnMethodTable, _Init) == 44,
              "method table: 14 words, bounds at word 5, __Init at word 11");
static_assert(sizeof(VnStyleVariant) == 8, "style-variant entry: 8 bytes");
static_assert(sizeof(VnAutoObjectDescriptor) == 12, "auto-object descriptor: 3 words");
static_assert(sizeof(VnLockEntry) == 12, "lock entry: 12 bytes");
static_assert(sizeof(VnAutoObjectEntry) == 12, "auto-object entry: 12 bytes");
static_assert(sizeof(VnObjectBlock) == 4, "object block: instance size + 4");
static_assert(sizeof(VnProfilerEntry) == 16, "profiler entry: 16 bytes");
#endif

/* The method table of the root class. */
extern const VnMethodTable __vmt_XObject;
#define XObjectClass (&__vmt_XObject)

/* The class of the application root object (supplied by the application). */
extern VnClass VnApplicationClass;

/* The size of the application's screen, (480, 272) (supplied by the
   application). */
extern const VnPoint VnScreenSize;

/*******************************************************************************
 * Slots and property references
 ******************************************************************************/

typedef void (*VnSlotProc)(XObject* aThis, XObject* aSender);

/* A slot: an object and one of its slot methods, called as Proc(Object,
   sender). A slot whose object is null is a null slot; VnNullSlot is
   {null, null}. */
struct VnSlot {
  XObject* Object;
  VnSlotProc Proc;
};

/* Generic form of a property accessor; cast to the typed form to call. */
typedef void (*VnRefProc)(void);

/* A property reference: the object and its property's getter and setter,
   called as OnGet(Object) and OnSet(Object, value) in the typed form of the
   property. Passed by value. */
struct VnRef {
  XObject* Object;
  VnRefProc OnGet;
  VnRefProc OnSet;
};

extern const VnSlot VnNullSlot;
/* The null reference {null, null, null}. */
extern const VnRef VnNullRef;

/*******************************************************************************
 * Timers
 ******************************************************************************/

typedef void (*VnTimerProc)(void* aArg);

/* The runtime's timer record (32 bytes on the board), in the runtime heap
   and counted in VnObjectsMemory. Made by VnCreateTimer, freed by
   VnDestroyTimer; fired timers call Proc(Arg). */
struct VnTimer {
  VnTimer* Next;
  VnTimerProc Proc;
  void* Arg;
  uint32_t Running;      /* 8 bits used: 1 while started                 */
  uint32_t ExpiryLow;    /* tick of the next firing, low word            */
  uint32_t ExpiryHigh;   /* ... high word                                */
  int32_t Initial;       /* delay of the first firing (ms)               */
  int32_t Period;        /* interval of later firings; 0 one-shot        */
};

/*******************************************************************************
 * Memory statistics counters
 ******************************************************************************/

extern int32_t VnObjectsMemory;
extern int32_t VnNoOfObjects;
extern int32_t VnObjectsMemoryPeak;
extern int32_t VnStringsMemory;
extern int32_t VnNoOfStrings;
extern int32_t VnStringsMemoryPeak;
extern int32_t VnResourcesMemory;
extern int32_t VnResourcesMemoryPeak;
extern int32_t VnOffScreenMemory;
extern int32_t VnOffScreenMemoryPeak;
extern int32_t VnInvocationsMemory;
extern int32_t VnInvocationsMemoryPeak;
extern int32_t VnMemoryPeak;

/* Add a (possibly negative) amount to the objects, strings or resources
   counter. A raise also raises the counter's peak when exceeded, and then
   VnMemoryPeak when objects + strings + resources exceed it. */
void VnCountObjectsMemory(int32_t aBytes);
void VnCountStringsMemory(int32_t aBytes);
void VnCountResourcesMemory(int32_t aBytes);

/* Surface statistics of the graphics engine that the profiler prints (and
   resets), and the surface cache limit (default 0x800000 bytes). */
extern int32_t VnNoOfDiscardedSurfaces;
extern int32_t VnDiscardedSurfacesMemory;
extern int32_t VnMaxSurfaceCacheSize;

/*******************************************************************************
 * Object model and collector
 ******************************************************************************/

/* The registered stack range of the GUI thread; 0 until registered. */
extern uintptr_t VnStackStartAddress;
extern uintptr_t VnStackEndAddress;

/* Registers the GUI thread's stack range: the lower address becomes
   VnStackStartAddress, the higher VnStackEndAddress. */
void VnSetStackAddressArea(const void* aAddress1, const void* aAddress2);

/* The stack check: once a range is registered, the address of a local of
   this (never inlined) routine must lie within it, bounds included;
   otherwise error 395 and a panic. */
void VnStackCheck(void);

/* Creates an object of the class in one heap block (instance size + the
   object block link), zeroed and linked as the newest object, and calls its
   __Init (object, null, aArg). Errors, each followed by a panic: 309 null
   class, 312 bad magic, 10 no memory. The argument is pointer-sized: a
   resource object receives its descriptor's address through it. */
XObject* VnNewObjectIndirect(VnClass aClass, uintptr_t aArg);

/* A lock makes the object a root of the collector; an object locked twice
   needs two unlocks. Null does nothing. 12 no memory (panic); unlocking an
   object that is not locked: 311 (panic). */
void VnLockObject(XObject* aObject);
void VnUnlockObject(XObject* aObject);

/* The object when its class is aClass or derives from it, else null; null
   for null. A null class reports 310 and panics. */
XObject* VnCastObject(XObject* aObject, VnClass aClass);

/* aClass when it is aTarget or derives from it, else null; a null operand
   yields aClass. */
VnClass VnCastClass(VnClass aClass, VnClass aTarget);

/* The class of the object; null for null. No stack check. */
VnClass VnClassOf(XObject* aObject);

/* The auto object of the descriptor (resolved by VnStylesSet), created with
   aClass and the descriptor's init procedure on first use and kept while it
   is reached. Null for a null descriptor. 313 when requested during its own
   creation, 14 no memory; both panic. */
XObject* VnGetAutoObject(const VnAutoObjectDescriptor* aDescriptor, VnClass aClass);

/* Creates the object-variant block that the class's variant list selects
   (nothing when none) and calls the variant class's __Init (aObject, aLink,
   aArg); 11 no memory (panic). Detaching calls the variant's __Done and
   frees the block. */
void VnAttachObjectVariant(XObject* aObject, XObject* aLink, uintptr_t aArg);
void VnDetachObjectVariant(XObject* aObject);

/* The recorded application root object: not a root of the collector;
   cleared when it is swept. No stack check. */
void VnSetAppRootObject(XObject* aObject);
XObject* VnGetAppRootObject(void);

/* Mark and sweep from the locked objects (and the senders of signals to
   reached objects); without any lock a full release that frees every
   object, signal, observer, cache block and decompression buffer. Returns
   the number of released objects and strings. Re-entered (from a __Done):
   316 and 0. */
int32_t VnReclaimMemory(void);

/* The emergency reclaim hook of allocating routines; frees nothing, 0. */
int32_t VnImmediateReclaimMemory(int32_t aErrorCode);
int32_t VnTestImmediateReclaimMemory(void);

/* Calls __ReInit of every object, newest first, then the re-init procedure
   of every auto object. */
void VnReconstructObjects(void);

/* Prints the memory statistics, preceded by the class statistics when
   aFlag is set (13 no memory, panic). */
void VnPrintProfilerStatistic(VnBool aFlag);

/* Lifecycle of the root class: __Init stores the XObject table and the
   owner link; __ReInit and __Done do nothing. No stack check. */
void XObject__Init(XObject* aThis, XObject* aLink, uintptr_t aArg);
void XObject__ReInit(XObject* aThis);
void XObject__Done(XObject* aThis);

/* Collector hooks of the string-constant cache and the decompressor. */
int32_t VnDisposeStrings(int32_t aFullRelease);
void VnReleaseDecompressBuffers(void);

/* Current language and active styles. */
extern VnLanguage VnLangId;
extern VnStyles VnStylesSet;

/*******************************************************************************
 * Strings
 ******************************************************************************/

/*
 * All operations below run on the GUI thread. Every operation that takes a
 * VnString first passes it through the guard (CheckString); every operation
 * that makes a string allocates it like AllocString, so when the memory runs
 * out (error 3) it yields the empty string. A string an operation makes is
 * owned by its caller (tag VN_STRING_TAG_OWNED) until it is shared.
 * Lengths, counts and indexes are in characters.
 */

/* A new string with room for aLength characters and the terminator, owned by
   the caller; null for a length below 1. Stack check; no memory: the
   emergency reclaim, then error 3 and null. */
VnString AllocString(int32_t aLength);

/* The guard: returns the string when it is null or carries one of the two
   tags (mark bit aside); otherwise prints "[FATAL ERROR] Unmanaged string
   found '...'" and panics. Stack check. */
VnString CheckString(VnString aString);

/* Copies of a zero-terminated 16-bit or 8-bit text (each byte one character
   0 to 255); null or an empty text yields the empty string. */
VnString VnNewString(const VnChar* aText);
VnString VnNewStringAnsi(const char* aText);

/* Decodes aCount bytes of UTF-8 (continuation bytes are not validated; a
   four-byte value above 0xFFFE becomes 0xFFFF; a sequence cut off by the end
   of the bytes ends the string). */
VnString VnNewStringUtf8(const char* aBytes, int32_t aCount);

/* The number in radix 2, 8, 16 or otherwise 10 (upper-case digits), with at
   least aDigits characters (leading zeros, "-" for a negative value). */
VnString VnNewStringUInt(uint32_t aValue, int32_t aDigits, int32_t aRadix);
VnString VnNewStringInt(int32_t aValue, int32_t aDigits, int32_t aRadix);
VnString VnNewStringUInt64(uint64_t aValue, int32_t aDigits, int32_t aRadix);
VnString VnNewStringInt64(int64_t aValue, int32_t aDigits, int32_t aRadix);

/* The float with at least aWidth characters and aPrecision decimals; any
   negative precision means up to 6 decimals without trailing zeros (at least
   one kept). An infinite or not-a-number value gives "nan". */
VnString VnNewStringFloat(float aValue, int32_t aWidth, int32_t aPrecision);

/* The character repeated aCount times; empty for a count below 1. */
VnString VnNewStringChar(VnChar aChar, int32_t aCount);

/* -1, 0 or 1 comparing the code units as unsigned numbers; the empty string
   comes first. */
int32_t VnCompString(VnString aString1, VnString aString2);

/* Marks a string as shared (an owned tag becomes VN_STRING_TAG_SHARED), so no
   operation changes it in place any more; returns the string. */
VnString VnShareString(VnString aString);

/* The concatenation; an empty operand (or the character 0) returns the other
   operand itself. */
VnString VnConcatString(VnString aString1, VnString aString2);
VnString VnConcatStringChar(VnString aString, VnChar aChar);
VnString VnConcatCharString(VnChar aChar, VnString aString);

/* The character at aIndex, or 0 outside the string. */
VnChar VnGetStringChar(VnString aString, int32_t aIndex);

/* Stores a character at aIndex, in place when the caller owns the string,
   else in a copy; returns the changed string (empty when the copy cannot be
   made). An index outside the string: error 302, then a panic. */
VnString VnSetStringChar(VnString aString, int32_t aIndex, VnChar aChar);

int32_t VnGetStringLength(VnString aString);
VnBool VnIsStringEmpty(VnString aString);

/* Converted copies (always a copy; see VnGetCharUpper). */
VnString VnGetStringUpper(VnString aString);
VnString VnGetStringLower(VnString aString);

/* The first or last aCount characters; the string itself when aCount is at
   least its length, empty for a count below 1. */
VnString VnStringLeft(VnString aString, int32_t aCount);
VnString VnStringRight(VnString aString, int32_t aCount);

/* aCount characters from aStart; a negative start shortens the count and
   starts at 0, the range is clamped to the string; the whole string returns
   the string itself. */
VnString VnStringMiddle(VnString aString, int32_t aStart, int32_t aCount);

/* aInserted placed before the character at aPosition (clamped to 0 ..
   length); an empty operand returns the other operand itself. */
VnString VnStringInsert(VnString aString, VnString aInserted, int32_t aPosition);

/* The string without aCount characters from aStart (clamped as in
   VnStringMiddle); nothing to remove returns the string itself. */
VnString VnStringRemove(VnString aString, int32_t aStart, int32_t aCount);

/* The first index from aStart on where the character or the whole searched
   string occurs, else -1; -1 also when aStart lies outside the string. An
   empty searched string is found at aStart. */
int32_t VnStringFindChar(VnString aString, VnChar aChar, int32_t aStart);
int32_t VnStringFind(VnString aString, VnString aSearched, int32_t aStart);

/* Skips blanks (space, codes 9 to 13), takes one "+" or "-" and the digits of
   radix 2, 8, 16 or otherwise 10 up to the first other character; overflow
   wraps, "-" negates (two's complement for the unsigned forms). Without any
   digit the default is returned. */
int32_t VnStringParseInt32(VnString aString, int32_t aDefault, int32_t aRadix);
uint32_t VnStringParseUInt32(VnString aString, uint32_t aDefault, int32_t aRadix);
int64_t VnStringParseInt64(VnString aString, int64_t aDefault, int32_t aRadix);
uint64_t VnStringParseUInt64(VnString aString, uint64_t aDefault, int32_t aRadix);

/* Skips blanks, takes a sign, digits, "." and decimals, and "e" or "E" with a
   signed decimal exponent. The default when neither a digit nor "." and a
   digit comes first. */
float VnStringParseFloat(VnString aString, float aDefault);

/* Writes at most aSize - 1 characters, those from 256 on as aReplacement,
   then a 0; returns the bytes written with the terminator (0 and nothing
   written for a size below 1). */
int32_t VnStringToAnsi(VnString aString, char* aBuffer, int32_t aSize, char aReplacement);

/* Bytes of the UTF-8 form without terminator (1, 2 or 3 per character). */
int32_t VnGetUtf8StringLength(VnString aString);

/* Writes the UTF-8 form, stopping before a character that would not fit in
   aSize - 1 bytes, then a 0; returns the bytes written with the terminator
   (0 and nothing written for a size below 1). */
int32_t VnStringToUtf8(VnString aString, char* aBuffer, int32_t aSize);

/* Case mapping of one character; codes from 1330 on are unchanged.
   ToLower is VnGetCharLower. */
VnChar VnGetCharUpper(VnChar aChar);
VnChar VnGetCharLower(VnChar aChar);
VnChar ToLower(VnChar aChar);

/* The string whose run-time block or string-constant cache node contains
   the address, or null (for the collector's marking). */
VnString VnCanMarkString(const void* aAddress);

/* Number formatting into an 8-bit buffer of at least 128 bytes; no
   terminator is written, the result is the count of characters.
   The integer formatters write the value in radix 2, 8, 16 or otherwise 10
   (upper-case hexadecimal digits when aUpper is non-zero), behind "-" for a
   negative value or "+" for another when aSign is non-zero, and with "0"
   characters in front so that the field, sign included, has at least
   min(aDigits, 128) characters. */
int32_t VnFormatUIntToAnsiString(char* aBuffer, uint32_t aValue, int32_t aDigits,
                                 int32_t aRadix, int32_t aUpper, int32_t aSign);
int32_t VnFormatIntToAnsiString(char* aBuffer, int32_t aValue, int32_t aDigits,
                                int32_t aRadix, int32_t aUpper, int32_t aSign);
int32_t VnFormatUInt64ToAnsiString(char* aBuffer, uint64_t aValue, int32_t aDigits,
                                   int32_t aRadix, int32_t aUpper, int32_t aSign);
int32_t VnFormatInt64ToAnsiString(char* aBuffer, int64_t aValue, int32_t aDigits,
                                  int32_t aRadix, int32_t aUpper, int32_t aSign);
/* The exact value of the float rounded half away from zero to |aPrecision|
   decimals (at most 32; 0 writes no point); a negative precision drops
   trailing zeros of the decimals but keeps one. "-" when the sign bit is set
   (also for -0.0), else "+" when aSign is non-zero; "0" characters in front
   up to aWidth (at most 128), sign included. An infinite or not-a-number
   value writes nothing and yields 0. */
int32_t VnFormatFloatToAnsiString(char* aBuffer, int32_t aWidth, int32_t aPrecision,
                                  int32_t aSign, float aValue);

/*******************************************************************************
 * Resource decompression
 ******************************************************************************/

/*
 * Compressed resource data is a stream of 32-bit little-endian words read
 * from the least significant bit on, holding LZW codes over bytes: 0 to 255
 * the byte itself, 256 resets the dictionary, 257 ends the data, from 258
 * the dictionary entries. Codes start 9 bits wide and grow by one bit each
 * time the next code to be assigned reaches a power of two, up to 12 bits.
 * The decoder's dictionary lives in one heap block (VnResourcesMemory),
 * made on first use and kept until the collector's full release. GUI thread
 * only; the decoder is not re-entrant.
 */

/* The reader of a flash area that the processor cannot read directly: the
   address of memory through which the word at aAddress and the following
   words up to the next block boundary can be read. */
typedef const void* (*VnFlashAreaReader)(const void* aAddress);

/* The registered reader, its area (bounds included) and its block size (a
   power of two); all 0 without a reader. */
extern VnFlashAreaReader VnFlashAreaReaderProc;
extern uintptr_t VnFlashAreaStartAddress;
extern uintptr_t VnFlashAreaEndAddress;
extern uint32_t VnFlashAreaBlockSize;

/* The size of a source or destination whose end the caller does not know. */
#define VN_DECOMPRESS_UNBOUNDED 0xFFFFFFFFu

/* Expands the stream at aSource into aDestination: in rows of aWidth bytes
   that begin aPitch bytes apart when both are non-zero, else contiguously.
   Reads no more than aSourceSize bytes of the stream (through the flash-area
   reader when the source lies in its area) and stores no byte whose
   position from aDestination (row skips included) is aDestinationSize or
   more; either size may be VN_DECOMPRESS_UNBOUNDED. Returns the number of
   bytes stored when the stream ended with its end code. Returns -1 when the
   decoding stopped early, at a code the stream cannot hold there (above the
   next code to be assigned, or a code that needs an entry beyond code 4095
   without a reset), at the end of the source before the end code, or at the
   end of the destination; what was decoded until then has been stored.
   Reports nothing. The first call makes the decoder buffer; no memory for
   it: the emergency reclaim, then error 9 and a panic. */
int32_t VnDecompressBounded(const void* aSource, uint32_t aSourceSize, void* aDestination,
                            uint32_t aDestinationSize, int32_t aWidth, int32_t aPitch);

/* Expands the stream that begins aOffset bytes into the resource array at
   aBase, as VnDecompressBounded does, reading no more than aOwnSize bytes
   of it (VN_DECOMPRESS_UNBOUNDED when the caller knows no size of its own)
   and never beyond the end of the array that the converters recorded for
   aBase (VnResourceBytesAt); a stream that begins beyond that end is not
   read at all (-1). Without a record (data made by hand) only aOwnSize
   bounds it. The string tables and the bitmap frames are read through it. */
int32_t VnDecompressResource(const void* aBase, uint32_t aOffset, uint32_t aOwnSize,
                             void* aDestination, uint32_t aDestinationSize, int32_t aWidth,
                             int32_t aPitch);

/* VnDecompressBounded with neither size known: the stream's own end code
   ends it, and the caller knows the expanded size from its own header. */
void VnDecompress(const void* aSource, void* aDestination, int32_t aWidth, int32_t aPitch);

/* With a procedure: makes it the reader of the area from aStart to aEnd
   (bounds included) read in blocks of aBlockSize bytes; a reader already
   registered for another area is error 271 and a panic. With null: removes
   the reader and clears the area. */
void VnRegisterFlashAreaReader(VnFlashAreaReader aProc, const void* aStart, const void* aEnd,
                               uint32_t aBlockSize);

/* Convert aCount 16-bit or 32-bit little-endian words at aAddress in place
   to the processor's byte order (nothing to do on a little-endian
   processor); return aAddress. */
void* VnAdaptByteOrder2(void* aAddress, int32_t aCount);
void* VnAdaptByteOrder4(void* aAddress, int32_t aCount);

/*******************************************************************************
 * String constants and the string-constant cache
 ******************************************************************************/

/*
 * A string table is a block of 32-bit words in the resource section.
 * Compressed: the expanded size in bytes (little-endian), then the
 * compressed stream. Plain: the first two 16-bit words are 0xFFFF and the
 * entries follow. The expanded entries form a chain, each a 16-bit distance
 * in characters from this word to the next entry's distance word (0 ends the
 * chain), the tag VN_STRING_TAG_SHARED, the characters and a 0.
 *
 * The offset of a string constant counts characters from the first entry's
 * distance word, in compressed and plain tables alike, and points at the
 * string's first character. The collector sets the mark bit in the tag of
 * every reached string, so a plain table must lie in writable memory (or be
 * read through the flash-area reader); the build's own tables are all
 * compressed and expand into heap blocks.
 */
typedef uint32_t VnStringTable;

#define VN_STRING_TABLE_PLAIN 0xFFFFFFFFu

/* The resource section of the mapped flash: compressed string blocks,
   bitmap pixels and font glyphs. Under AddressSanitizer (the 64-bit host's
   test build) the arrays stay ordinary constants: the sanitizer puts no
   guard zones around variables of a section of their own, and without them
   a read past a resource array would go unseen. */
#if defined(__SANITIZE_ADDRESS__)
#define VN_RESOURCE_SECTION
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VN_RESOURCE_SECTION
#endif
#endif
#ifndef VN_RESOURCE_SECTION
#define VN_RESOURCE_SECTION __attribute__((section(".SectionVnResource")))
#endif

/*
 * The sizes of the resource arrays. The documented records carry no length
 * for most of their tables (frame and mapping tables, glyph tables, pixel
 * words, colour and kerning tables, string tables), so the converters emit,
 * beside every array they generate, one VnResourceExtent record in the
 * section VnResourceExtents; the linker gathers the records into one array
 * (its __start_ and __stop_ symbols). The readers bound what they read by
 * them. The records are constants (in the board's flash); records a program
 * writes at run time, for arrays it makes in its own blocks (tests do),
 * lie apart in writable slots (VN_RESOURCE_EXTENT_SLOTS) that the readers
 * consult after them.
 */
struct VnResourceExtent {
  const void* Start;
  uint32_t Bytes;
};

/* The record of an array of the generated resource data, beside it. */
#define VN_RESOURCE_EXTENT(aArray)                                              \
  __attribute__((section("VnResourceExtents"), used)) static const VnResourceExtent \
      aArray##_Extent = {aArray, (uint32_t)sizeof(aArray)}

/* Writable records, filled at run time: an array of VnResourceExtent in
   the section VnResourceExtentSlots. */
#define VN_RESOURCE_EXTENT_SLOTS __attribute__((section("VnResourceExtentSlots"), used))

/* The result of VnResourceBytesAt for an address outside every recorded
   array. */
#define VN_RESOURCE_BYTES_UNKNOWN 0xFFFFFFFFu

/* The bytes from aAddress to the end of the recorded array that holds it;
   VN_RESOURCE_BYTES_UNKNOWN when no record holds it (data made by hand, or
   a null address). */
uint32_t VnResourceBytesAt(const void* aAddress);

/* The entries of aEntrySize bytes from aTable to the end of its recorded
   array; -1 when no record holds it (data made by hand: trusted). */
inline int64_t VnResourceEntriesAt(const void* aTable, uint32_t aEntrySize) {
  const uint32_t bytes = VnResourceBytesAt(aTable);
  return bytes == VN_RESOURCE_BYTES_UNKNOWN ? -1 : (int64_t)(bytes / aEntrySize);
}

/* A compiled string: its table and its offset in characters. */
struct VnStringConstant {
  const VnStringTable* Table;
  uint16_t Offset;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnStringConstant) == 8 && offsetof(VnStringConstant, Offset) == 4,
              "string constant: table address, then the 16-bit offset");
#endif

/* The cache's size limit in bytes (default 32768): above it the collector
   drops the least recently used blocks none of whose strings is reached. */
extern int32_t VnMaxStringCacheSize;

/* The string of the constant: for a compressed table a string in the
   table's block of the cache, which is expanded on first use (the block's
   bytes and strings are counted in VnStringsMemory and VnNoOfStrings); for a
   plain table the string in the table itself, or a one-string block of the
   cache when the table is read through the flash-area reader. Null when
   memory runs out (the emergency reclaim, then error 2), for a table
   whose data does not expand to its size, and for an offset that does not
   name one of the table's strings (an entry of the distance chain with its
   tag, the string's 0 before the next entry and inside the data): no error
   line for either. A table with a size record (every table of the build)
   is read no further than its array, plain or compressed. Stack check. */
VnString VnLoadString(const VnStringConstant* aConstant);

/*******************************************************************************
 * Resources, languages, styles and multi-variant constants
 ******************************************************************************/

/* A table of the variants of one constant or resource: the entries (each a
   VnVariantEntryOf the value's type), their number, and a style-variant
   list whose alternatives are further tables, or null. */
struct VnVariantTable {
  const void* Entries;
  uint32_t Count;
  const VnStyleVariant* Variants;
};

/* The language every variant entry begins with; 0 is the default. */
struct VnVariantEntry {
  VnLanguage Language;
};

/* One entry: the language, then the value (at the second word for values
   of up to 32 bits, 8 bytes an entry on the board). */
template <class T>
struct VnVariantEntryOf {
  VnLanguage Language;
  T Value;
};

/* 64-bit values lie in the third and fourth words (16 bytes an entry),
   also where the processor aligns them to 4 bytes. */
template <>
struct VnVariantEntryOf<int64_t> {
  VnLanguage Language;
  alignas(8) int64_t Value;
};
template <>
struct VnVariantEntryOf<uint64_t> {
  VnLanguage Language;
  alignas(8) uint64_t Value;
};

/* The entry of a resource: its descriptor (a bitmap or font resource). */
typedef VnVariantEntryOf<const void*> VnResourceVariantEntry;

/* One entry of the resource registry (16 bytes on the board, counted in
   VnResourcesMemory), most recently used first. */
struct VnResourceEntry {
  VnResourceEntry* Next;
  VnResourceEntry* Prev;
  const void* Descriptor;
  XObject* Object;
};

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnVariantTable) == 12, "variant table: three words");
static_assert(sizeof(VnVariantEntryOf<int8_t>) == 8 && sizeof(VnVariantEntryOf<int32_t>) == 8 &&
                  sizeof(VnVariantEntryOf<VnColor>) == 8 && sizeof(VnResourceVariantEntry) == 8,
              "variant entry of a value up to 32 bits: 8 bytes");
static_assert(sizeof(VnVariantEntryOf<VnPoint>) == 12 &&
                  sizeof(VnVariantEntryOf<VnStringConstant>) == 12,
              "variant entry of a point or a string constant: 12 bytes");
static_assert(sizeof(VnVariantEntryOf<int64_t>) == 16 &&
                  offsetof(VnVariantEntryOf<int64_t>, Value) == 8,
              "variant entry of a 64-bit value: 16 bytes, value in words 2 and 3");
static_assert(sizeof(VnVariantEntryOf<VnRect>) == 20, "variant entry of a rectangle: 20 bytes");
static_assert(sizeof(VnResourceEntry) == 16, "resource registry entry: 16 bytes");
#endif

/* The current language; setting another one stores it and re-initialises
   every object and auto object (VnReconstructObjects), setting the current
   one does nothing. */
VnLanguage VnGetLanguage(void);
void VnSetLanguage(VnLanguage aLanguage);

/* The active styles; setting others stores them and re-initialises every
   object and auto object, setting the current ones does nothing. */
VnStyles VnGetStyles(void);
void VnSetStyles(VnStyles aStyles);

/* 1 when aStyles is not 0 and all its bits are in aSet. */
VnBool VnStylesContains(VnStyles aSet, VnStyles aStyles);

/* The entry for the current language, else the default entry (language
   0), else null, over the table and the alternatives its style-variant
   lists select for the active styles (entries of later tables replace
   those of earlier ones); aEntrySize is the size of one entry. */
const void* VnGetVariantOf(const VnVariantTable* aTable, int32_t aEntrySize);

/* The value of the entry VnGetVariantOf chooses; every table carries a
   default entry, and one that has none yields 0 (the empty string). The
   string form loads the entry's constant with VnLoadString. */
int8_t VnGetVariantOfInt8(const VnVariantTable* aTable);
int16_t VnGetVariantOfInt16(const VnVariantTable* aTable);
int32_t VnGetVariantOfInt32(const VnVariantTable* aTable);
int64_t VnGetVariantOfInt64(const VnVariantTable* aTable);
uint8_t VnGetVariantOfUInt8(const VnVariantTable* aTable);
uint16_t VnGetVariantOfUInt16(const VnVariantTable* aTable);
uint32_t VnGetVariantOfUInt32(const VnVariantTable* aTable);
uint64_t VnGetVariantOfUInt64(const VnVariantTable* aTable);
VnBool VnGetVariantOfBool(const VnVariantTable* aTable);
float VnGetVariantOfFloat(const VnVariantTable* aTable);
VnEnum VnGetVariantOfEnum(const VnVariantTable* aTable);
VnSet VnGetVariantOfSet(const VnVariantTable* aTable);
VnChar VnGetVariantOfChar(const VnVariantTable* aTable);
VnColor VnGetVariantOfColor(const VnVariantTable* aTable);
VnPoint VnGetVariantOfPoint(const VnVariantTable* aTable);
VnRect VnGetVariantOfRect(const VnVariantTable* aTable);
VnString VnGetVariantOfString(const VnVariantTable* aTable);
VnLanguage VnGetVariantOfLangId(const VnVariantTable* aTable);
VnStyles VnGetVariantOfStylesSet(const VnVariantTable* aTable);

/* The object of the resource that the table chooses: the living one made
   for that descriptor (it moves to the front of the registry), else a new
   object of aClass made with the descriptor as creation argument, whose
   construction registers it. Null for a null table or when the table has no
   entry. The registry does not keep the object alive. Stack check. */
XObject* VnLoadResource(const VnVariantTable* aTable, VnClass aClass);

/* Puts the object under its descriptor at the front of the registry; a
   null object or descriptor does nothing. No memory: the emergency
   reclaim, then error 8 and a panic. Stack check. */
void VnRegisterResource(XObject* aObject, const void* aDescriptor);

/* Removes the object's first registry entry; nothing when it has none.
   Stack check. */
void VnDeregisterResource(XObject* aObject);

/*******************************************************************************
 * Slots, signals and observers
 ******************************************************************************/

/*
 * A posted signal waits in one of two queues, each in delivery order: the
 * post queue, delivered by VnProcessSignals in the main loop's signal step,
 * and the idle queue, which becomes the post queue at the end of each
 * VnProcessSignals (so its signals arrive in the next iteration). Observers
 * turn a notification into a posted signal (null sender) to their slot.
 * Everything here is for the GUI thread only; all operations but
 * VnNewSlot, VnCompSlot, VnIsSlotNull, VnAnyPendingSignals and the collector
 * hooks begin with the stack check.
 */

/* One queued signal (24 bytes on the board, counted in VnObjectsMemory). */
struct VnSignalRecord {
  VnSignalRecord* Next;
  XObject* Object;       /* the slot's object                               */
  VnSlotProc Proc;       /* the slot's procedure                            */
  XObject* Sender;
  uint32_t Delivering;   /* non-zero while the queue is calling the slot    */
  uint32_t Depth;        /* 0 for an ordinary post; one more than the record
                            being delivered when posted from its delivery    */
};

/* One observer (24 bytes on the board, counted in VnObjectsMemory). */
struct VnObserverRecord {
  VnObserverRecord* Next;
  XObject* Object;       /* the slot's object                               */
  VnSlotProc Proc;       /* the slot's procedure                            */
  XObject* Observed;     /* null for a global observer; the reference's
                            object for a reference observer                  */
  VnRefProc Getter;      /* the reference's getter, else null               */
  uint32_t Id;
};

/* The slot {aObject, aProc}. */
VnSlot VnNewSlot(XObject* aObject, VnSlotProc aProc);

/* 0 when both slots have the same object and procedure, else 1. */
int32_t VnCompSlot(VnSlot aSlot1, VnSlot aSlot2);

/* 1 when object and procedure are both null. */
VnBool VnIsSlotNull(VnSlot aSlot);

/* Calls the slot at once with the sender; a null slot does nothing. */
void VnSignal(VnSlot aSlot, XObject* aSender);

/* Queues the slot for this iteration's signal step. A slot already queued
   (and not being delivered) moves to the tail and takes the new sender, so
   it is delivered once. A slot posting itself from its own delivery is
   queued again, at most three times in a chain; the fourth is refused with
   error 308. A null slot does nothing. No memory: error 4 and a panic. */
void VnPostSignal(VnSlot aSlot, XObject* aSender);

/* Queues the slot for the next iteration by the same rules as VnPostSignal;
   a refused request is dropped silently. */
void VnIdleSignal(VnSlot aSlot, XObject* aSender);

/* Delivers the post queue, including signals posted meanwhile, freeing each
   record after its slot returns; then the idle queue becomes the post queue.
   Returns 1 when the post queue was not empty on entry, else 0. */
int32_t VnProcessSignals(void);

/* 1 when either queue holds a signal. */
int32_t VnAnyPendingSignals(void);

/* Attach a global observer (by identifier), an object observer or a
   property-reference observer. Return 1 when attached; 0 for a null slot,
   a null observed object (or reference object), or when the same observer
   is already attached. No memory: error 7, 5 or 6 and a panic. */
int32_t VnAttachObserver(VnSlot aSlot, uint32_t aId);
int32_t VnAttachObjObserver(VnSlot aSlot, XObject* aObject, uint32_t aId);
int32_t VnAttachRefObserver(VnSlot aSlot, VnRef aRef, uint32_t aId);

/* Remove the observer attached with the same arguments; 1 when one was
   removed, else 0. */
int32_t VnDetachObserver(VnSlot aSlot, uint32_t aId);
int32_t VnDetachObjObserver(VnSlot aSlot, XObject* aObject, uint32_t aId);
int32_t VnDetachRefObserver(VnSlot aSlot, VnRef aRef, uint32_t aId);

/* Post (VnPostSignal, null sender) to every observer with the identifier:
   global ones, those of the object, or those of the reference (same object
   and getter). The observers attached last are posted first; a null object
   notifies nobody. */
void VnNotifyObservers(uint32_t aId);
void VnNotifyObjObservers(XObject* aObject, uint32_t aId);
void VnNotifyRefObservers(VnRef aRef, uint32_t aId);

/* Collector hooks. VnMarkSignals appends to the work list, after aLast, the
   unmarked senders of queued signals whose slot object is marked, and
   returns the new last object (aLast when none). VnDisposeObservers frees
   the observers whose slot object or observed object is unmarked;
   VnDisposeSignals the queued signals whose slot object or sender is
   unmarked; VnDiscardSignals every queued signal. The signal being
   delivered is never freed by these; its delivery frees it. */
XObject* VnMarkSignals(XObject* aLast);
void VnDisposeObservers(void);
void VnDisposeSignals(void);
void VnDiscardSignals(void);

/*******************************************************************************
 * Property references
 ******************************************************************************/

/* The reference to a property of aObject with its getter and setter. */
VnRef VnNewRef(XObject* aObject, VnRefProc aOnGet, VnRefProc aOnSet);

/* 0 when object, getter and setter are all equal, else 1. */
int32_t VnCompRef(VnRef aRef1, VnRef aRef2);

/* 1 when object, getter and setter are all null. */
VnBool VnIsRefNull(VnRef aRef);

/*
 * The get and set operations of each property type: VnOnGet<Type> returns
 * what the reference's getter returns for its object; VnOnSet<Type> calls
 * the setter with the object and the value. Both begin with the stack check
 * and do nothing else: no null test (test with VnIsRefNull where a
 * reference may be null), no sharing of strings, no notification (a setter
 * that should notify the reference's observers does so itself).
 */
#define VN_DECLARE_REF_OPS(aName, aType)              \
  aType VnOnGet##aName(VnRef aRef);                  \
  void VnOnSet##aName(VnRef aRef, aType aValue);

VN_DECLARE_REF_OPS(Int8, int8_t)
VN_DECLARE_REF_OPS(Int16, int16_t)
VN_DECLARE_REF_OPS(Int32, int32_t)
VN_DECLARE_REF_OPS(Int64, int64_t)
VN_DECLARE_REF_OPS(UInt8, uint8_t)
VN_DECLARE_REF_OPS(UInt16, uint16_t)
VN_DECLARE_REF_OPS(UInt32, uint32_t)
VN_DECLARE_REF_OPS(UInt64, uint64_t)
VN_DECLARE_REF_OPS(Bool, VnBool)
VN_DECLARE_REF_OPS(Float, float)
VN_DECLARE_REF_OPS(Char, VnChar)
VN_DECLARE_REF_OPS(String, VnString)
VN_DECLARE_REF_OPS(Point, VnPoint)
VN_DECLARE_REF_OPS(Rect, VnRect)
VN_DECLARE_REF_OPS(Color, VnColor)
VN_DECLARE_REF_OPS(Enum, VnEnum)
VN_DECLARE_REF_OPS(Set, VnSet)
VN_DECLARE_REF_OPS(Object, XObject*)
VN_DECLARE_REF_OPS(Slot, VnSlot)
VN_DECLARE_REF_OPS(LangId, VnLanguage)
VN_DECLARE_REF_OPS(StylesSet, VnStyles)
VN_DECLARE_REF_OPS(Class, VnClass)
VN_DECLARE_REF_OPS(Handle, VnHandle)

/*******************************************************************************
 * Timers
 ******************************************************************************/

/*
 * Timers run on the board's millisecond tick (VnGetTicks), extended to 64
 * bits by counting its wraps. The main loop calls VnProcessTimers once per
 * iteration and sleeps for VnNextTimerExpiration when idle. GUI thread
 * only; every operation begins with the stack check.
 */

/* A new, stopped timer calling aProc(aArg) when it fires. No memory: error
   1 and a panic. */
VnTimer* VnCreateTimer(VnTimerProc aProc, void* aArg);

/* Restarts the timer: first firing after aInitial ms, then every aPeriod ms
   (a negative period counts as 0, a one-shot timer). With aInitial <= 0 the
   first firing comes after one period; with both <= 0 the timer stays
   stopped. */
void VnStartTimer(VnTimer* aTimer, int32_t aInitial, int32_t aPeriod);

/* Stops the timer (its delays and expiry become 0); a stopped timer is left
   alone. */
void VnResetTimer(VnTimer* aTimer);

/* Stops and frees the timer. A timer that does not exist: error 301 and a
   panic. A timer procedure may destroy any timer, its own included. */
void VnDestroyTimer(VnTimer* aTimer);

/* Fires every running timer that has expired and returns how many fired.
   A one-shot timer is stopped before its procedure runs (which may start it
   again); a periodic one advances by its period, and one that is late by
   more than that skips the missed firings, staying on the grid of its
   first expiry, so it fires once per call. Timers created by a procedure
   are first considered in the next call. */
int32_t VnProcessTimers(void);

/* Milliseconds until the next running timer fires: 0 when one is overdue,
   0x7FFFFFFF when none runs. */
int32_t VnNextTimerExpiration(void);

/*******************************************************************************
 * Memory heap
 ******************************************************************************/

/*
 * The runtime's heap: blocks from one or more pools. Small blocks (size with
 * header below the threshold) are taken from the low end of a pool by first
 * fit, large ones from the high end by best fit; freed blocks merge with free
 * neighbours at once. Sizes count in machine words: on the board a block has
 * a 4-byte header, is a multiple of 4 bytes and at least 16 bytes, and a pool
 * begins with a 56-byte header (on 64-bit hosts: 8-byte header, multiples of
 * 16, at least 32 bytes, 112-byte pool header). GUI thread only; every
 * operation but VnIsHeapPtr begins with the stack check.
 */

/* Forgets all pools and sets the small/large threshold in bytes (<= 0: 128).
   Returns 1. */
int32_t VnInitHeap(int32_t aThreshold);

/* Forgets all pools without touching their memory; threshold 128. */
void VnDoneHeap(void);

/* Appends the memory as a pool: the address is rounded up to a word, the
   size down to the block size unit. A block area (size - pool header) below
   1024 bytes is refused with error 334. */
void VnAddHeapMemoryPool(void* aAddress, int32_t aSize);

/* A block of at least aSize bytes, word-aligned; null for a size outside 1
   to 0x0FFFFFFF or when no pool has room (no message), error 322 and null
   when there is no pool. */
void* VnAllocHeapBlock(int32_t aSize);

/* Returns a block. Null or an address in no pool does nothing; an unaligned
   address reports 323; a block that is not in use or whose neighbours or free
   list are inconsistent reports 324 to 333 (with the address) and stays as
   it is. */
void VnFreeHeapBlock(void* aAddress);

/* 1 when the address lies within the block area of a pool, else 0. */
int32_t VnIsHeapPtr(const void* aAddress);

/* Sums over all pools; every output is optional. The smallest and largest
   free block are given less the block header (a pool walk, only when one of
   them is asked for); with no free block both are minus the header size. */
void VnGetHeapInfo(int32_t* aNoOfPools, int32_t* aTotalSize, int32_t* aFreeSize,
                   int32_t* aNoOfUsedBlocks, int32_t* aNoOfFreeBlocks,
                   int32_t* aSmallestFreeBlock, int32_t* aLargestFreeBlock,
                   uint32_t* aSmallAllocCounter, uint32_t* aLargeAllocCounter,
                   uint32_t* aFreeCounter);

/* Checks every pool; the first failed check of a pool is reported as error
   335 with the pool address and the check number. 1 when all pass, else 0. */
int32_t VnVerifyHeap(void);

/* Prints the threshold and each pool's header to the console, with aFlag
   also one line per block. */
void VnDumpHeap(VnBool aFlag);

/*******************************************************************************
 * Value operations
 ******************************************************************************/

/*
 * The arithmetic of colours, points, rectangles, sets and scalars behind
 * the operators and built-in functions of generated code. All are pure
 * functions: no lock, no stack check, callable from any context. Integer
 * coordinates wrap as the board's 32-bit arithmetic does.
 */

/* Colours. VnNewColor and the channel setters take each value modulo 256.
   VnPlusColor and VnMinusColor work per channel, limited to 255 and 0.
   VnBlendColor puts aSrc over aDst: each colour channel is
   (dst * (255 - src.alpha) + src * src.alpha) / 255, the alpha
   255 - (255 - dst.alpha) * (255 - src.alpha) / 255, both truncated.
   VnBlendColorInt/UInt scale every channel, alpha included, by
   value / 255 (truncated), the value limited to 0..255 (the unsigned form
   only from above). VnCompColor is 0 when all four channels are equal,
   else 1; VnIsColorNull is 1 for the colour word 0. */
VnColor VnNewColor(int32_t aRed, int32_t aGreen, int32_t aBlue, int32_t aAlpha);
VnColor VnSetColorRed(VnColor aColor, int32_t aValue);
VnColor VnSetColorGreen(VnColor aColor, int32_t aValue);
VnColor VnSetColorBlue(VnColor aColor, int32_t aValue);
VnColor VnSetColorAlpha(VnColor aColor, int32_t aValue);
VnColor VnPlusColor(VnColor aColor1, VnColor aColor2);
VnColor VnMinusColor(VnColor aColor1, VnColor aColor2);
VnColor VnBlendColor(VnColor aDst, VnColor aSrc);
VnColor VnBlendColorInt(VnColor aColor, int32_t aValue);
VnColor VnBlendColorUInt(VnColor aColor, uint32_t aValue);
int32_t VnCompColor(VnColor aColor1, VnColor aColor2);
VnBool VnIsColorNull(VnColor aColor);

/* Points. VnCompPoint is 0 when equal, else 1; VnIsPointNull is 1 for
   (0, 0); Move adds or subtracts aDelta per coordinate; VnNegPoint negates
   both (the most negative value stays itself). */
VnPoint VnNewPoint(int32_t aX, int32_t aY);
int32_t VnCompPoint(VnPoint aPoint1, VnPoint aPoint2);
VnBool VnIsPointNull(VnPoint aPoint);
VnPoint VnMovePointPos(VnPoint aPoint, VnPoint aDelta);
VnPoint VnMovePointNeg(VnPoint aPoint, VnPoint aDelta);
VnPoint VnNegPoint(VnPoint aPoint);
VnPoint VnSetPointX(VnPoint aPoint, int32_t aValue);
VnPoint VnSetPointY(VnPoint aPoint, int32_t aValue);

/* Rectangles. VnCompRect is 0 when all four coordinates are equal, else 1;
   VnIsRectNull is 1 when all are 0; VnIsRectEmpty is 1 when x1 >= x2 or
   y1 >= y2; VnIsPointInRect is 1 when x1 <= x < x2 and y1 <= y < y2.
   VnInflateRect moves the first corner by -aDelta and the second by
   +aDelta. Width, height and area are x2 - x1, y2 - y1 and their 32-bit
   product; the centre is the first corner plus half the size, each half
   truncated toward zero. VnGetRectORect is (0, 0, width, height).
   VnSetRectX/Y move the rectangle so that x1/y1 is the value, keeping its
   size; VnSetRectW/H set x2 = x1 + value (y2 = y1 + value); VnSetRectSize
   sets the second corner to the first plus aSize; VnSetRectOrigin moves the
   first corner to aOrigin, keeping the size. */
VnRect VnNewRect(int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2);
VnRect VnNewRect2Point(VnPoint aPoint1, VnPoint aPoint2);
int32_t VnCompRect(VnRect aRect1, VnRect aRect2);
VnBool VnIsRectNull(VnRect aRect);
VnBool VnIsRectEmpty(VnRect aRect);
VnBool VnIsPointInRect(VnRect aRect, VnPoint aPoint);
VnRect VnInflateRect(VnRect aRect, VnPoint aDelta);
VnRect VnMoveRectPos(VnRect aRect, VnPoint aDelta);
VnRect VnMoveRectNeg(VnRect aRect, VnPoint aDelta);
int32_t VnGetRectW(VnRect aRect);
int32_t VnGetRectH(VnRect aRect);
int32_t VnGetRectArea(VnRect aRect);
VnPoint VnGetRectSize(VnRect aRect);
VnRect VnGetRectORect(VnRect aRect);
VnPoint VnGetRectCenter(VnRect aRect);
VnRect VnSetRectX1(VnRect aRect, int32_t aValue);
VnRect VnSetRectY1(VnRect aRect, int32_t aValue);
VnRect VnSetRectX2(VnRect aRect, int32_t aValue);
VnRect VnSetRectY2(VnRect aRect, int32_t aValue);
VnRect VnSetRectPoint1(VnRect aRect, VnPoint aPoint);
VnRect VnSetRectPoint2(VnRect aRect, VnPoint aPoint);
VnRect VnSetRectX(VnRect aRect, int32_t aValue);
VnRect VnSetRectY(VnRect aRect, int32_t aValue);
VnRect VnSetRectW(VnRect aRect, int32_t aValue);
VnRect VnSetRectH(VnRect aRect, int32_t aValue);
VnRect VnSetRectSize(VnRect aRect, VnPoint aSize);
VnRect VnSetRectOrigin(VnRect aRect, VnPoint aOrigin);

/* The overlap of the two rectangles, each axis on its own: the overlap of
   the two ranges when both ranges and the overlap are non-empty, else 0 to
   0 for that axis (an empty result may keep the other axis). */
VnRect VnIntersectRect(VnRect aRect1, VnRect aRect2);

/* Like VnIntersectRect, but an empty operand yields the other one (aRect2
   when aRect1 is empty), with each empty axis of it made 0 to 0. */
VnRect VnIntersectRect2(VnRect aRect1, VnRect aRect2);

/* The bounding rectangle of both; an empty operand yields the other one
   (aRect2 when aRect1 is empty), with each empty axis of it made 0 to 0. */
VnRect VnUnionRect(VnRect aRect1, VnRect aRect2);

/* 1 when aSubset is not empty and all its members are in aSet. */
VnBool VnSetContains(VnSet aSet, VnSet aSubset);

/* Absolute values in two's complement: the most negative integer stays
   itself (the unsigned forms give its magnitude); points and rectangles per
   coordinate. */
int32_t VnGetInt32Abs(int32_t aValue);
int64_t VnGetInt64Abs(int64_t aValue);
uint32_t VnGetInt32UAbs(int32_t aValue);
uint64_t VnGetInt64UAbs(int64_t aValue);
float VnGetFloatAbs(float aValue);
VnPoint VnGetPointAbs(VnPoint aPoint);
VnRect VnGetRectAbs(VnRect aRect);
/* The floats with the bit patterns 0x7F800001 (not a number), 0x7F800000
   and 0xFF800000 (infinities), and the classification by bit pattern. */
float VnNewFloatNaN(void);
float VnNewFloatInfP(void);
float VnNewFloatInfN(void);
VnBool VnIsFloatNaN(float aValue);
VnBool VnIsFloatInf(float aValue);
VnBool VnIsFloatInfP(float aValue);
VnBool VnIsFloatInfN(float aValue);
/* sqrt(x * x + y * y) in single precision; of a point's coordinates. */
float VnMathLength(float aX, float aY);
float VnMathLengthPoint(VnPoint aPoint);
/* Rounds toward zero (VnMathCeil below 0, else VnMathFloor); the fraction
   is the value minus that. */
float VnMathTrunc(float aValue);
float VnMathFract(float aValue);

/* Minimum and maximum of aCount (>= 1) values that follow in the argument
   list: floats are passed as doubles, colours, points and rectangles by
   value. Colours compare per channel, points and rectangles per coordinate,
   so the result need not be one of the arguments. A comparison with a
   float that is not a number keeps the value found so far. A count below 1
   reads nothing and yields 0. */
int32_t VnGetInt32Min(int32_t aCount, ...);
int32_t VnGetInt32Max(int32_t aCount, ...);
uint32_t VnGetUInt32Min(int32_t aCount, ...);
uint32_t VnGetUInt32Max(int32_t aCount, ...);
int64_t VnGetInt64Min(int32_t aCount, ...);
int64_t VnGetInt64Max(int32_t aCount, ...);
uint64_t VnGetUInt64Min(int32_t aCount, ...);
uint64_t VnGetUInt64Max(int32_t aCount, ...);
float VnGetFloatMin(int32_t aCount, ...);
float VnGetFloatMax(int32_t aCount, ...);
VnColor VnGetColorMin(int32_t aCount, ...);
VnColor VnGetColorMax(int32_t aCount, ...);
VnPoint VnGetPointMin(int32_t aCount, ...);
VnPoint VnGetPointMax(int32_t aCount, ...);
VnRect VnGetRectMin(int32_t aCount, ...);
VnRect VnGetRectMax(int32_t aCount, ...);

/*
 * Linear interpolation from aValue1 (factor 0) to aValue2 (factor 1).
 * Integer forms turn the factor into f = floor(factor * 65536), limited to
 * 0..0x10000 (not a number: 0), and compute exactly
 * a + (b - a) * f / 65536 truncated toward a (signed) or downward
 * (unsigned), so factor 1 yields b. Points and rectangles mix each
 * coordinate as VnMathMixInt32. VnMathMixFloat yields a below 0, b above 1,
 * else a * (1 - x) + b * x. VnMathMixColor uses k = floor(x * 256) in
 * 0..256 and gives every channel, alpha included,
 * (c1 * (256 - k) + c2 * k) / 256 truncated.
 */
int32_t VnMathMixInt32(int32_t aValue1, int32_t aValue2, float aFactor);
uint32_t VnMathMixUInt32(uint32_t aValue1, uint32_t aValue2, float aFactor);
int64_t VnMathMixInt64(int64_t aValue1, int64_t aValue2, float aFactor);
uint64_t VnMathMixUInt64(uint64_t aValue1, uint64_t aValue2, float aFactor);
VnPoint VnMathMixPoint(VnPoint aPoint1, VnPoint aPoint2, float aFactor);
VnRect VnMathMixRect(VnRect aRect1, VnRect aRect2, float aFactor);
float VnMathMixFloat(float aValue1, float aValue2, float aFactor);
VnColor VnMathMixColor(VnColor aColor1, VnColor aColor2, float aFactor);

/*******************************************************************************
 * Console output, errors and tracing
 ******************************************************************************/

struct VnRuntimeEnvironmentInfo {
  uint32_t Version;  /* major in the upper 16 bits, minor in the lowest byte */
};

/* Formatted output to the console through a 64-byte buffer on the stack,
   handed on in pieces; allocates nothing and does not check the stack.
   Directive: "%" [flags "+", "-", "0" in this order] [width: digits or "*",
   at most 45] ["." precision: digits or "*", 0 to 32; default -6] ["l"...
   for a 64-bit integer] and a letter:
     d u x X  32/64-bit integer; "+" with the sign flag ("-" sets it too,
              numbers stay right-aligned); "0" pads with zeros to the width
     p        address, every hexadecimal digit of a pointer, no padding
     f        double printed in single precision with VnFormatFloatToAnsiString;
              "nan" when infinite or not a number
     c        8-bit character; "\x0000" for 0
     C        16-bit character: itself for 32 to 127, else "\x" and four
              upper-case hexadecimal digits; no padding
     s        8-bit text, at most precision characters when it is above 0;
              "-" puts the blanks after it
     S        16-bit text, each character as for C
   "%%" prints "%"; other letters print nothing and take no argument; a null
   text prints nothing. Shorter results are preceded by blanks up to the
   width. GUI thread; output of two threads is not serialised. */
void VnPrint(const char* aFormat, ...);
void VnPrintV(const char* aFormat, va_list aArgs);

/* A trace line of the generated code, after the stack check: "trace: ", one
   value per "%" and letter of the format, separated by ", ", then a line
   break; other characters of the format are not printed. Letters: i u
   (32-bit), I U (64-bit), b VnBool, c VnChar, s VnString, f float (scaled by
   powers of ten into [0.1, 10^10) with "e" and the exponent), e VnEnum,
   t VnSet, l VnLanguage, g VnStyles, h VnHandle, o VnColor, p VnPoint,
   r VnRect, * object, $ class, & VnSlot, ^ VnRef (records by value), 0 the
   text "null" without argument. Null objects, classes, slots and references
   print "null"; unknown letters print nothing but are separated. */
void VnTrace(const char* aFormat, ...);

/* Prints the message and a line break, then VnPanic. */
[[noreturn]] void VnThrow(VnString aMessage);

/* Error lines: "VNTR ERROR: code: %d" with the fields of the variant, a line
   break, and the line with the address of the error documentation.
   Reporting does not stop the system and does not check the stack.
     VnErrorS    ", info: \"%s\""
     VnErrorSD   ", info1: \"%s\", info2: %d"
     VnErrorPD   ", info1: %p, info2: %d"
     VnErrorDD   ", info1: %d, info2: %d"
     VnErrorPDS  ", info1: %p, info2: %d, info3: \"%s\"" */
void VnError(int32_t aCode);
void VnErrorS(int32_t aCode, const char* aText);
void VnErrorSD(int32_t aCode, const char* aText, int32_t aNumber);
void VnErrorPD(int32_t aCode, const void* aAddress, int32_t aNumber);
void VnErrorDD(int32_t aCode, int32_t aNumber1, int32_t aNumber2);
void VnErrorPDS(int32_t aCode, const void* aAddress, int32_t aNumber, const char* aText);

/* The runtime's version record, 0x000D0000 ("V13.00"), stored anew on every
   call. */
const VnRuntimeEnvironmentInfo* VnGetRuntimeEnvironmentInfo(void);

/*******************************************************************************
 * Target adaptation
 ******************************************************************************/

void* VnAlloc(int32_t aSize);
void VnFree(void* aAddress);
void VnZero(void* aAddress, int32_t aCount);
void VnFill(void* aAddress, int32_t aValue, int32_t aCount);
void VnMove(void* aDst, const void* aSrc, int32_t aCount);
void VnCopy(void* aDst, const void* aSrc, int32_t aCount);
uint32_t VnGetTicks(void);
uint64_t VnGetTime(void);
void VnConsoleOutput(const char* aText);

/* Prints "\nPANIC: System halted\n" and stops: calls VnPanicHook, which must
   not return; without a hook (or when it returns) the thread spins forever. */
[[noreturn]] void VnPanic(void);
typedef void (*VnPanicHandler)(void);
extern VnPanicHandler VnPanicHook;

/* Adds aDelta to *aCounter as one indivisible step; returns the old value.
   Any thread or interrupt. */
uint32_t VnAtomicFetchAndAdd(volatile uint32_t* aCounter, int32_t aDelta);

float VnMathSin(float aAngle);
float VnMathCos(float aAngle);
float VnMathArcCos(float aValue);
float VnMathSqrt(float aValue);
float VnMathPow(float aBase, float aExponent);
int32_t VnMathRandInt32(int32_t aMin, int32_t aMax);
float VnMathRandFloat(float aMin, float aMax);
float VnMathRound(float aValue);
float VnMathFloor(float aValue);
float VnMathCeil(float aValue);

/* Integer arithmetic as on the board: a zero divisor gives 0 and
   INT_MIN / -1 gives INT_MIN (its remainder 0). */
inline int32_t VnDivInt32(int32_t aA, int32_t aB) {
  if (aB == 0) return 0;
  if (aB == -1) return (int32_t)(0u - (uint32_t)aA);
  return aA / aB;
}
inline int32_t VnModInt32(int32_t aA, int32_t aB) {
  if (aB == 0 || aB == -1) return 0;
  return aA % aB;
}
inline uint32_t VnDivUInt32(uint32_t aA, uint32_t aB) { return aB ? aA / aB : 0; }
inline uint32_t VnModUInt32(uint32_t aA, uint32_t aB) { return aB ? aA % aB : 0; }
inline int64_t VnDivInt64(int64_t aA, int64_t aB) {
  if (aB == 0) return 0;
  if (aB == -1) return (int64_t)(0ull - (uint64_t)aA);
  return aA / aB;
}
inline int64_t VnModInt64(int64_t aA, int64_t aB) {
  if (aB == 0 || aB == -1) return 0;
  return aA % aB;
}

/* Float to integer as the board's conversion: out-of-range values clamp,
   NaN gives 0, the fraction is truncated toward zero. */
inline int32_t VnFloatToInt32(float aValue) {
  if (aValue != aValue) return 0;
  if (aValue >= 2147483648.0f) return INT32_MAX;
  if (aValue <= -2147483648.0f) return INT32_MIN;
  return (int32_t)aValue;
}
inline uint32_t VnFloatToUInt32(float aValue) {
  if (aValue != aValue || aValue <= 0.0f) return 0;
  if (aValue >= 4294967296.0f) return UINT32_MAX;
  return (uint32_t)aValue;
}

/*******************************************************************************
 * Invocation queue: the only way from other threads and interrupt handlers
 * into the GUI thread
 ******************************************************************************/

typedef void (*VnInvocationProc)(void* aData);

/* Creates the ring of about aSize bytes (at least 8 words); 1, or 0 with
   error 52 when there is no memory. GUI thread. */
int32_t VnInitInvocations(int32_t aSize);

/* Removes the ring. GUI thread. */
void VnDoneInvocations(void);

/* Queues aProc(aData). 1 when queued; 0 when the ring is full, missing
   (counted as 443) or aProc is null. Any thread or interrupt. */
int32_t VnInvoke(VnInvocationProc aProc, void* aData);

/* Queues aProc(copy of aSize bytes at aData). 1 when queued; 0 when full,
   missing (444), larger than the ring (445) or aProc is null. Any thread or
   interrupt. */
int32_t VnInvokeCopy(VnInvocationProc aProc, const void* aData, int32_t aSize);

/* Runs the queued calls in order; reports the writers' problems first.
   1 when at least one call ran. GUI thread. */
int32_t VnProcessInvocations(void);

/*******************************************************************************
 * Board-facing hooks the runtime calls (provided by the board layer)
 ******************************************************************************/

uint32_t VnBspOsGetTicks(void);
uint32_t VnBspClockGetTime(void);
void VnBspConsolePutCharacter(uint8_t aCharacter);

#include "vnclass.inc"

#endif /* VNRTE_H */
