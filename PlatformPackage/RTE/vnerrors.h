/*
 * Runtime environment: the error codes of the runtime, one constant each,
 * in the order of their numbers. This is the one table of the runtime's
 * codes and their meanings; a code is reported with VnError and its
 * siblings (vnrte.h), most of the memory codes after the emergency reclaim
 * was asked with the same code.
 */
#ifndef VNERRORS_H
#define VNERRORS_H

#include <stdint.h>

/* Memory: no block for ... (then a panic, except where noted). */
constexpr int32_t kErrorNoTimerMemory = 1;            /* a timer record                     */
constexpr int32_t kErrorNoStringCacheMemory = 2;      /* a string-constant cache node       */
constexpr int32_t kErrorNoStringMemory = 3;           /* a string (no panic: the empty one) */
constexpr int32_t kErrorNoSignalMemory = 4;           /* a signal record                    */
constexpr int32_t kErrorNoObjObserverMemory = 5;      /* an object-observer record          */
constexpr int32_t kErrorNoRefObserverMemory = 6;      /* a reference-observer record        */
constexpr int32_t kErrorNoObserverMemory = 7;         /* a global-observer record           */
constexpr int32_t kErrorNoRegistryMemory = 8;         /* a resource-registry entry          */
constexpr int32_t kErrorNoDecoderMemory = 9;          /* the decompression buffer           */
constexpr int32_t kErrorNoObjectMemory = 10;          /* an object                          */
constexpr int32_t kErrorNoVariantMemory = 11;         /* a variant block                    */
constexpr int32_t kErrorNoLockMemory = 12;            /* a lock entry                       */
constexpr int32_t kErrorNoProfilerMemory = 13;        /* a profiler entry                   */
constexpr int32_t kErrorNoAutoObjectMemory = 14;      /* an auto-object entry               */
constexpr int32_t kErrorNoInvocationsMemory = 52;     /* the invocation ring (no panic)     */
constexpr int32_t kErrorNoPayloadMemory = 53;         /* a wrapped payload's copy (no panic) */

/* Misuse (then a panic, except where noted). */
constexpr int32_t kErrorSecondFlashReader = 271;      /* a reader for another flash area    */
constexpr int32_t kErrorUnknownTimer = 301;           /* destroying a timer not in the list */
constexpr int32_t kErrorStringIndex = 302;            /* a character index outside a string */
constexpr int32_t kErrorSignalDepth = 308;            /* a self-post chain too deep (no panic) */
constexpr int32_t kErrorNullClass = 309;              /* an object of a null class          */
constexpr int32_t kErrorNullClassInCast = 310;        /* a cast to a null class             */
constexpr int32_t kErrorNotLocked = 311;              /* unlocking an unlocked object       */
constexpr int32_t kErrorNoMethodTableMagic = 312;     /* a method table without its magic   */
constexpr int32_t kErrorAutoObjectInCreation = 313;   /* an auto object during its creation */
constexpr int32_t kErrorCollectorReentered = 316;     /* a collection within one (no panic) */

/* The heap (none panics; a refused free changes nothing). */
constexpr int32_t kErrorNoHeapPool = 322;             /* an allocation with no pool         */
constexpr int32_t kErrorUnalignedFree = 323;          /* freeing an unaligned address       */
constexpr int32_t kErrorFreeOfFreeBlock = 324;        /* freeing a block that is not used   */
constexpr int32_t kErrorFreeBlockSize = 325;          /* the freed block's size is damaged  */
constexpr int32_t kErrorFreeAbovePrevFree = 326;      /* the block above says this one is free */
constexpr int32_t kErrorFreeBelowPosition = 327;      /* the free block below is misplaced  */
constexpr int32_t kErrorFreeBelowHeader = 328;        /* the free block below is damaged    */
constexpr int32_t kErrorFreeWalkOutside = 329;        /* the walk to the next free block leaves the pool */
constexpr int32_t kErrorFreeWalkPrevFree = 330;       /* a block after a used one says PREV_FREE */
constexpr int32_t kErrorFreeListPosition = 331;       /* the previous free block is misplaced */
constexpr int32_t kErrorFreeListHeader = 332;         /* the previous free block is damaged */
constexpr int32_t kErrorFreeListEnds = 333;           /* no last free block but a first one */
constexpr int32_t kErrorPoolTooSmall = 334;           /* a pool below the minimum area      */
constexpr int32_t kErrorHeapDamaged = 335;            /* a pool failed verification         */

/* The stack. */
constexpr int32_t kErrorStackCheck = 395;             /* the stack check failed (panic)     */

/* The invocation queue: counted by the writers, reported by the reader. */
constexpr int32_t kErrorInvokeOverwrite = 441;        /* a record over unconsumed words     */
constexpr int32_t kErrorInvokeCopyOverwrite = 442;    /* the same for a copied record       */
constexpr int32_t kErrorInvokeNoQueue = 443;          /* VnInvoke without a queue           */
constexpr int32_t kErrorInvokeCopyNoQueue = 444;      /* VnInvokeCopy without a queue       */
constexpr int32_t kErrorInvokeBlockTooLarge = 445;    /* a block that can never fit the ring */

#endif /* VNERRORS_H */
