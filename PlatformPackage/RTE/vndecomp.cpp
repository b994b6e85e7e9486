/*
 * Runtime environment: resource decompression.
 *
 * The decoder keeps its dictionary and its string stack in one heap block,
 * allocated on first use and kept until the collector releases it after a
 * collection without any locked object. The dictionary is not cleared
 * between calls: every call starts with an empty dictionary (next code 258)
 * and only reads entries it has made itself.
 *
 * The streams are the build's own resource data, but the decoder does not
 * rely on that for memory safety: every dictionary and stack index is
 * bounded, the source is read no further than its size and the destination
 * written no further than its size. A stream that breaks the format ends
 * the decoding where it breaks it.
 */
#include "vnerrors.h"
#include "vnrte.h"
#include "vnrecords_internal.h"
#include "vndecomp_internal.h"

using vndecomp::VnDecoderBuffer;

VnFlashAreaReader VnFlashAreaReaderProc = nullptr;
uintptr_t VnFlashAreaStartAddress = 0;
uintptr_t VnFlashAreaEndAddress = 0;
uint32_t VnFlashAreaBlockSize = 0;

namespace {


/* The decoder buffer, or null while none is allocated. */
VnDecoderBuffer* gDecoderBuffer = nullptr;

VnDecoderBuffer* DecoderBuffer() {
  if (gDecoderBuffer) return gDecoderBuffer;
  void* memory = VnAlloc((int32_t)sizeof(VnDecoderBuffer));
  while (!memory && VnImmediateReclaimMemory(kErrorNoDecoderMemory))
    memory = VnAlloc((int32_t)sizeof(VnDecoderBuffer));
  if (!memory) {
    VnError(kErrorNoDecoderMemory);
    VnPanic();
  }
  gDecoderBuffer = static_cast<VnDecoderBuffer*>(memory);
  VnCountResourcesMemory((int32_t)sizeof(VnDecoderBuffer));
  return gDecoderBuffer;
}

/* The words of the stream: read directly, or through the flash-area reader,
   which is asked for the first word and anew for every word that starts a
   block. At most Left bytes remain. */
struct WordSource {
  const uint8_t* Next;     /* where the next word is read                   */
  uintptr_t Address;       /* its address in the resource data              */
  uintptr_t BlockMask;     /* block size - 1                                */
  size_t Left;             /* bytes of the stream not read yet              */
  bool ThroughReader;
  bool First;

  /* Appends the next word (or the last bytes of a bounded stream) to the
     bit buffer; false when the stream has no more bytes. */
  bool Refill(uint64_t* aBits, uint32_t* aCount) {
    if (Left == 0) return false;
    if (ThroughReader && (First || (Address & BlockMask) == 0))
      Next = static_cast<const uint8_t*>(VnFlashAreaReaderProc((const void*)Address));
    First = false;
    size_t bytes = Left < 4 ? Left : 4;
    uint32_t word = 0;
    for (size_t i = 0; i < bytes; i++) word |= (uint32_t)Next[i] << (8 * i);
    *aBits |= (uint64_t)word << *aCount;
    *aCount += (uint32_t)(8 * bytes);
    Next += 4;
    Address += 4;
    Left -= bytes;
    return true;
  }
};

/* Where the expanded bytes go: contiguously, or rows of Width bytes that lie
   Pitch bytes apart. Position arithmetic wraps as addresses do, so a
   negative pitch walks upwards; only positions below Limit are written. */
struct ByteSink {
  uint8_t* Base;
  size_t Limit;
  size_t Width;    /* 0: contiguous                                        */
  size_t Pitch;
  size_t RowStart;
  size_t Column;
  size_t Stored;

  /* Stores the bytes; false when the destination is full before all of
     them are stored. */
  bool Put(const uint8_t* aBytes, size_t aCount) {
    for (size_t i = 0; i < aCount; i++) {
      if (Width && Column == Width) {
        RowStart += Pitch;
        Column = 0;
      }
      size_t position = RowStart + Column;
      if (position >= Limit) return false;
      *reinterpret_cast<uint8_t*>((uintptr_t)Base + position) = aBytes[i];
      Column++;
      Stored++;
    }
    return true;
  }
};

constexpr int32_t kStopped = -1;

int32_t decode(VnDecoderBuffer* aBuffer, WordSource& aSource, ByteSink& aSink) {
  uint16_t* const prefix = aBuffer->Prefix;
  uint8_t* const final = aBuffer->Final;
  uint8_t* const stack = aBuffer->Stack;

  uint64_t bits = 0;
  uint32_t bitCount = 0;
  uint32_t width = VN_LZW_MIN_WIDTH;
  uint32_t nextCode = VN_LZW_FIRST_ENTRY_CODE;
  bool havePrevious = false;
  uint32_t previous = 0;
  uint8_t previousFirst = 0;

  for (;;) {
    while (bitCount < width)
      if (!aSource.Refill(&bits, &bitCount)) return kStopped; /* no end code */
    const uint32_t code = (uint32_t)bits & ((1u << width) - 1u);
    bits >>= width;
    bitCount -= width;

    if (code == VN_LZW_END_CODE)
      return aSink.Stored > (size_t)INT32_MAX ? INT32_MAX : (int32_t)aSink.Stored;
    if (code == VN_LZW_RESET_CODE) {
      width = VN_LZW_MIN_WIDTH;
      nextCode = VN_LZW_FIRST_ENTRY_CODE;
      havePrevious = false;
      continue;
    }

    /* The string of the code, assembled backwards from the stack's top. */
    uint32_t top = VN_LZW_STACK_SIZE;
    uint32_t walk;
    if (!havePrevious) {
      /* The first code after the start or a reset is a byte and adds no
         entry. */
      if (code > 0xFFu) return kStopped;
      walk = code;
    } else {
      /* Every later code adds the entry nextCode; none is left after 4095. */
      if (nextCode > VN_LZW_LAST_CODE || code > nextCode) return kStopped;
      if (code == nextCode) {
        /* The previous string followed by its own first byte. */
        stack[--top] = previousFirst;
        walk = previous;
      } else {
        walk = code;
      }
    }
    while (walk >= VN_LZW_FIRST_ENTRY_CODE) {
      /* Every entry's prefix is a lower code, so the walk ends; the bound
         on the stack holds by construction and is kept as a guard. */
      if (top == 0) return kStopped;
      const uint32_t entry = walk - VN_LZW_FIRST_ENTRY_CODE;
      stack[--top] = final[entry];
      walk = prefix[entry];
    }
    if (top == 0) return kStopped;
    const uint8_t first = (uint8_t)walk;
    stack[--top] = first;

    if (havePrevious) {
      const uint32_t entry = nextCode - VN_LZW_FIRST_ENTRY_CODE;
      prefix[entry] = (uint16_t)previous;
      final[entry] = first;
      nextCode++;
      if ((nextCode & (nextCode - 1u)) == 0 && width < VN_LZW_MAX_WIDTH) width++;
    }
    previous = code;
    previousFirst = first;
    havePrevious = true;

    if (!aSink.Put(stack + top, VN_LZW_STACK_SIZE - top)) return kStopped; /* full */
  }
}

}  // namespace

int32_t VnDecompressBounded(const void* aSource, uint32_t aSourceSize, void* aDestination,
                            uint32_t aDestinationSize, int32_t aWidth, int32_t aPitch) {
  VnDecoderBuffer* buffer = DecoderBuffer();

  WordSource source;
  source.Next = static_cast<const uint8_t*>(aSource);
  source.Address = (uintptr_t)aSource;
  source.Left = aSourceSize == VN_DECOMPRESS_UNBOUNDED ? SIZE_MAX : (size_t)aSourceSize;
  source.ThroughReader = VnFlashAreaReaderProc && source.Address >= VnFlashAreaStartAddress &&
                         source.Address <= VnFlashAreaEndAddress;
  source.BlockMask = (uintptr_t)VnFlashAreaBlockSize - 1u;
  source.First = true;

  ByteSink sink;
  sink.Base = static_cast<uint8_t*>(aDestination);
  sink.Limit = aDestinationSize == VN_DECOMPRESS_UNBOUNDED ? SIZE_MAX : (size_t)aDestinationSize;
  const bool rows = aWidth != 0 && aPitch != 0;
  sink.Width = rows ? (size_t)(uint32_t)aWidth : 0;
  sink.Pitch = rows ? (size_t)(ptrdiff_t)aPitch : 0;
  sink.RowStart = 0;
  sink.Column = 0;
  sink.Stored = 0;

  return decode(buffer, source, sink);
}

int32_t VnDecompressResource(const void* aBase, uint32_t aOffset, uint32_t aOwnSize,
                             void* aDestination, uint32_t aDestinationSize, int32_t aWidth,
                             int32_t aPitch) {
  uint32_t size = aOwnSize;
  const uint32_t recorded = VnResourceBytesAt(aBase);
  if (recorded != VN_RESOURCE_BYTES_UNKNOWN) {
    if (aOffset >= recorded) return -1;
    if (recorded - aOffset < size) size = recorded - aOffset;
  }
  const void* stream = reinterpret_cast<const void*>((uintptr_t)aBase + aOffset);
  return VnDecompressBounded(stream, size, aDestination, aDestinationSize, aWidth, aPitch);
}

void VnDecompress(const void* aSource, void* aDestination, int32_t aWidth, int32_t aPitch) {
  (void)VnDecompressBounded(aSource, VN_DECOMPRESS_UNBOUNDED, aDestination,
                            VN_DECOMPRESS_UNBOUNDED, aWidth, aPitch);
}

void VnReleaseDecompressBuffers(void) {
  if (!gDecoderBuffer) return;
  VnFree(gDecoderBuffer);
  gDecoderBuffer = nullptr;
  VnCountResourcesMemory(-(int32_t)sizeof(VnDecoderBuffer));
}

void VnRegisterFlashAreaReader(VnFlashAreaReader aProc, const void* aStart, const void* aEnd,
                               uint32_t aBlockSize) {
  if (!aProc) {
    VnFlashAreaReaderProc = nullptr;
    VnFlashAreaStartAddress = 0;
    VnFlashAreaEndAddress = 0;
    VnFlashAreaBlockSize = 0;
    return;
  }
  if (VnFlashAreaReaderProc && (VnFlashAreaStartAddress != (uintptr_t)aStart ||
                                VnFlashAreaEndAddress != (uintptr_t)aEnd)) {
    VnError(kErrorSecondFlashReader);
    VnPanic();
  }
  VnFlashAreaStartAddress = (uintptr_t)aStart;
  VnFlashAreaEndAddress = (uintptr_t)aEnd;
  VnFlashAreaBlockSize = aBlockSize;
  VnFlashAreaReaderProc = aProc;
}

void* VnAdaptByteOrder2(void* aAddress, int32_t aCount) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  uint16_t* words = static_cast<uint16_t*>(aAddress);
  for (int32_t i = 0; i < aCount; i++) words[i] = __builtin_bswap16(words[i]);
#else
  (void)aCount;
#endif
  return aAddress;
}

void* VnAdaptByteOrder4(void* aAddress, int32_t aCount) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  uint32_t* words = static_cast<uint32_t*>(aAddress);
  for (int32_t i = 0; i < aCount; i++) words[i] = __builtin_bswap32(words[i]);
#else
  (void)aCount;
#endif
  return aAddress;
}

void VnCountDecoderRecords(VnRuntimeRecords* aRecords) {
  aRecords->DecoderBuffers = gDecoderBuffer ? 1 : 0;
}
