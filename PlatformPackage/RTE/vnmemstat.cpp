/*
 * Memory statistics counters: every heap block of the runtime and the
 * graphics engine is counted in the objects, strings or resources counter,
 * each with its peak, and VnMemoryPeak follows their sum. Also the number
 * of records each of the runtime's lists holds.
 */
#include "vnrte.h"
#include "vnrecords_internal.h"

int32_t VnObjectsMemory = 0;
int32_t VnNoOfObjects = 0;
int32_t VnObjectsMemoryPeak = 0;
int32_t VnStringsMemory = 0;
int32_t VnNoOfStrings = 0;
int32_t VnStringsMemoryPeak = 0;
int32_t VnResourcesMemory = 0;
int32_t VnResourcesMemoryPeak = 0;
int32_t VnOffScreenMemory = 0;
int32_t VnOffScreenMemoryPeak = 0;
int32_t VnInvocationsMemory = 0;
int32_t VnInvocationsMemoryPeak = 0;
int32_t VnMemoryPeak = 0;

/* The surface statistics and the surface cache limit that the profiler
   prints are defined by the graphics engine's surface cache; these weak
   stand-ins only serve programs built without the engine. */
__attribute__((weak)) int32_t VnNoOfDiscardedSurfaces = 0;
__attribute__((weak)) int32_t VnDiscardedSurfacesMemory = 0;
__attribute__((weak)) int32_t VnMaxSurfaceCacheSize = 0x800000;

static void Count(int32_t* aCounter, int32_t* aPeak, int32_t aBytes) {
  *aCounter = (int32_t)((uint32_t)*aCounter + (uint32_t)aBytes);
  if (aBytes <= 0) return;
  if (*aCounter > *aPeak) *aPeak = *aCounter;
  int64_t sum = (int64_t)VnObjectsMemory + VnStringsMemory + VnResourcesMemory;
  if (sum > VnMemoryPeak) VnMemoryPeak = (int32_t)sum;
}

void VnCountObjectsMemory(int32_t aBytes) {
  Count(&VnObjectsMemory, &VnObjectsMemoryPeak, aBytes);
}

void VnCountStringsMemory(int32_t aBytes) {
  Count(&VnStringsMemory, &VnStringsMemoryPeak, aBytes);
}

void VnCountResourcesMemory(int32_t aBytes) {
  Count(&VnResourcesMemory, &VnResourcesMemoryPeak, aBytes);
}

void VnCountRuntimeRecords(VnRuntimeRecords* aRecords) {
  VnCountStringRecords(aRecords);
  VnCountStringCacheRecords(aRecords);
  VnCountObjectRecords(aRecords);
  VnCountTimerRecords(aRecords);
  VnCountSignalRecords(aRecords);
  VnCountResourceRecords(aRecords);
  VnCountDecoderRecords(aRecords);
  VnCountInvocationRecords(aRecords);
}
