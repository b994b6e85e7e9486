/*
 * Runtime environment: how many records each of the runtime's lists holds
 * in the heap, shared with the tests, which check that a heap they are about
 * to drop holds none of them.
 */
#ifndef VNRECORDS_INTERNAL_H
#define VNRECORDS_INTERNAL_H

#include "vnrte.h"

struct VnRuntimeRecords {
  int32_t Strings;          /* run-time strings                               */
  int32_t CacheNodes;       /* expanded tables of the string-constant cache   */
  int32_t TableIndexes;     /* the cache's records of a table's strings       */
  int32_t Objects;
  int32_t Locks;
  int32_t AutoObjects;
  int32_t Timers;
  int32_t Signals;          /* posted and idle                                */
  int32_t Observers;        /* global, object and reference observers         */
  int32_t Resources;        /* entries of the resource registry               */
  int32_t DecoderBuffers;   /* the decompressor's buffer: 0 or 1              */
  int32_t InvocationQueues; /* the invocation ring: 0 or 1                    */
};

/* Counts the records of every list into aRecords. */
void VnCountRuntimeRecords(VnRuntimeRecords* aRecords);

/* Each module's part of it: the counts of its own lists. */
void VnCountStringRecords(VnRuntimeRecords* aRecords);
void VnCountStringCacheRecords(VnRuntimeRecords* aRecords);
void VnCountObjectRecords(VnRuntimeRecords* aRecords);
void VnCountTimerRecords(VnRuntimeRecords* aRecords);
void VnCountSignalRecords(VnRuntimeRecords* aRecords);
void VnCountResourceRecords(VnRuntimeRecords* aRecords);
void VnCountDecoderRecords(VnRuntimeRecords* aRecords);
void VnCountInvocationRecords(VnRuntimeRecords* aRecords);

/* The records of a list linked through Next, from its head. */
template <class TRecord>
int32_t VnListLength(const TRecord* aHead) {
  int32_t length = 0;
  for (; aHead; aHead = aHead->Next) length++;
  return length;
}

#endif /* VNRECORDS_INTERNAL_H */
