/*
 * Target adaptation of the runtime: memory, ticks and time, console output,
 * the panic stop, the atomic counter, and single-precision mathematics with
 * angles in degrees.
 */
#include "vnrte.h"

#include <atomic>
#include <math.h>
#include <stdlib.h>
#include <string.h>

VnPanicHandler VnPanicHook = nullptr;

/* Set once the pseudo-random generator has been seeded. */
static int32_t RandInitialized = 0;

void* VnAlloc(int32_t aSize) { return VnAllocHeapBlock(aSize); }

void VnFree(void* aAddress) { VnFreeHeapBlock(aAddress); }

void VnZero(void* aAddress, int32_t aCount) {
  if (aCount > 0) memset(aAddress, 0, (size_t)aCount);
}

void VnFill(void* aAddress, int32_t aValue, int32_t aCount) {
  if (aCount > 0) memset(aAddress, aValue & 0xFF, (size_t)aCount);
}

void VnMove(void* aDst, const void* aSrc, int32_t aCount) {
  if (aCount > 0) memmove(aDst, aSrc, (size_t)aCount);
}

void VnCopy(void* aDst, const void* aSrc, int32_t aCount) {
  if (aCount > 0) memcpy(aDst, aSrc, (size_t)aCount);
}

uint32_t VnGetTicks(void) { return VnBspOsGetTicks(); }

uint64_t VnGetTime(void) { return (uint64_t)VnBspClockGetTime(); }

void VnConsoleOutput(const char* aText) {
  if (!aText) return;
  for (const uint8_t* p = (const uint8_t*)aText; *p; p++) {
    if (*p == '\n') VnBspConsolePutCharacter('\r');
    VnBspConsolePutCharacter(*p);
  }
}

void VnPanic(void) {
  VnPrint("\nPANIC: System halted\n");
  if (VnPanicHook) VnPanicHook();
  /* Nothing else runs on this thread. */
  for (;;) {
  }
}

uint32_t VnAtomicFetchAndAdd(volatile uint32_t* aCounter, int32_t aDelta) {
  /* One indivisible read-modify-write with a full barrier on both sides. */
  std::atomic_ref<uint32_t> counter(*const_cast<uint32_t*>(aCounter));
  return counter.fetch_add((uint32_t)aDelta, std::memory_order_seq_cst);
}

float VnMathSin(float aAngle) { return sinf(aAngle * 0.017453292f); }

float VnMathCos(float aAngle) { return cosf(aAngle * 0.017453292f); }

float VnMathArcCos(float aValue) { return acosf(aValue) * 57.29578f; }

float VnMathSqrt(float aValue) { return sqrtf(aValue); }

float VnMathPow(float aBase, float aExponent) { return powf(aBase, aExponent); }

float VnMathRound(float aValue) { return floorf(aValue + 0.5f); }

float VnMathFloor(float aValue) { return floorf(aValue); }

float VnMathCeil(float aValue) { return ceilf(aValue); }

static void SeedRandom(void) {
  if (!RandInitialized) {
    srand((unsigned)VnBspClockGetTime());
    RandInitialized = 1;
  }
}

/* One value of the standard generator, as the board's 31-bit rand(). */
static uint32_t DrawRandom(void) { return (uint32_t)rand() & 0x7FFFFFFFu; }

int32_t VnMathRandInt32(int32_t aMin, int32_t aMax) {
  SeedRandom();
  uint32_t r = DrawRandom();
  uint32_t h = (r & 0xFFFFu) ^ (r >> 16);
  /* 32-bit product as on the board, shifted arithmetically. */
  int32_t product = (int32_t)(h * ((uint32_t)aMax - (uint32_t)aMin));
  return (int32_t)((uint32_t)aMin + (uint32_t)(product >> 16));
}

float VnMathRandFloat(float aMin, float aMax) {
  SeedRandom();
  float r = (float)DrawRandom();
  return fmaf(r, (aMax - aMin) * 4.656612873e-10f, aMin);
}
