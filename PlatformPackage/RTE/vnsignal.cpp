/*
 * Slots, signals and observers.
 *
 * Two signal queues, each a singly linked list in delivery order with its
 * tail kept for appending: the post queue, delivered by VnProcessSignals,
 * and the idle queue, which becomes the post queue at the end of each
 * VnProcessSignals. Three observer lists (global, object, reference), new
 * records at the head. All records live in the runtime heap and are counted
 * in VnObjectsMemory.
 */
#include "vnerrors.h"
#include "vnrte.h"
#include "vnrecords_internal.h"

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnSignalRecord) == 24, "signal record is 24 bytes on the board");
static_assert(sizeof(VnObserverRecord) == 24, "observer record is 24 bytes on the board");
#endif

const VnSlot VnNullSlot = {nullptr, nullptr};

namespace {

/* Error numbers of this module. */

/* A slot that is being delivered may post itself again from its delivery
   while the record's depth is at most this; deeper chains are refused. */
constexpr uint32_t MaxSignalDepth = 2;

struct SignalQueue {
  VnSignalRecord* Head;
  VnSignalRecord* Tail;
};

SignalQueue PostQueue;
SignalQueue IdleQueue;

VnObserverRecord* GlobalObservers;
VnObserverRecord* ObjectObservers;
VnObserverRecord* RefObservers;

/* An object is marked while the collector's word is set. */
inline bool IsMarked(const XObject* aObject) { return aObject->_GCT != nullptr; }

/* A heap block for a record: on failure the emergency reclaim is asked for as
   long as it frees something; then the error and a panic. */
void* AllocRecord(int32_t aSize, int32_t aErrorCode) {
  void* block;
  while ((block = VnAlloc(aSize)) == nullptr) {
    if (!VnImmediateReclaimMemory(aErrorCode)) {
      VnError(aErrorCode);
      VnPanic();
    }
  }
  VnCountObjectsMemory(aSize);
  return block;
}

template <typename Record>
void FreeRecord(Record* aRecord) {
  VnFree(aRecord);
  VnCountObjectsMemory(-(int32_t)sizeof(Record));
}

void Append(SignalQueue& aQueue, VnSignalRecord* aRecord) {
  aRecord->Next = nullptr;
  if (aQueue.Tail)
    aQueue.Tail->Next = aRecord;
  else
    aQueue.Head = aRecord;
  aQueue.Tail = aRecord;
}

/* Takes the record out of the queue; aPrev is its predecessor or null. */
void Unlink(SignalQueue& aQueue, VnSignalRecord* aPrev, VnSignalRecord* aRecord) {
  if (aPrev)
    aPrev->Next = aRecord->Next;
  else
    aQueue.Head = aRecord->Next;
  if (aQueue.Tail == aRecord) aQueue.Tail = aPrev;
  aRecord->Next = nullptr;
}

/* Queues a signal by the merge and depth rules; false when refused. */
bool Enqueue(SignalQueue& aQueue, VnSlot aSlot, XObject* aSender) {
  VnSignalRecord* prev = nullptr;
  VnSignalRecord* rec = aQueue.Head;
  while (rec && (rec->Object != aSlot.Object || rec->Proc != aSlot.Proc)) {
    prev = rec;
    rec = rec->Next;
  }

  uint32_t depth = 0;
  if (rec) {
    if (!rec->Delivering) {
      /* Queued once, at its latest position, with the latest sender. */
      rec->Sender = aSender;
      if (aQueue.Tail != rec) {
        Unlink(aQueue, prev, rec);
        Append(aQueue, rec);
      }
      return true;
    }
    if (rec->Depth > MaxSignalDepth) return false;
    depth = rec->Depth + 1;
  }

  VnSignalRecord* created = static_cast<VnSignalRecord*>(
      AllocRecord((int32_t)sizeof(VnSignalRecord), kErrorNoSignalMemory));
  created->Object = aSlot.Object;
  created->Proc = aSlot.Proc;
  created->Sender = aSender;
  created->Delivering = 0;
  created->Depth = depth;
  Append(aQueue, created);
  return true;
}

/* Frees every record of the queue that aDrop selects; the record being
   delivered is never dropped, the delivery frees it when it ends. */
template <typename Predicate>
void DropSignals(SignalQueue& aQueue, Predicate aDrop) {
  VnSignalRecord* prev = nullptr;
  VnSignalRecord* rec = aQueue.Head;
  while (rec) {
    VnSignalRecord* next = rec->Next;
    if (!rec->Delivering && aDrop(rec)) {
      Unlink(aQueue, prev, rec);
      FreeRecord(rec);
    } else {
      prev = rec;
    }
    rec = next;
  }
}

inline bool SameObserver(const VnObserverRecord* aRecord, VnSlot aSlot,
                         const XObject* aObserved, VnRefProc aGetter, uint32_t aId) {
  return aRecord->Object == aSlot.Object && aRecord->Proc == aSlot.Proc &&
         aRecord->Observed == aObserved && aRecord->Getter == aGetter &&
         aRecord->Id == aId;
}

int32_t Attach(VnObserverRecord*& aList, VnSlot aSlot, XObject* aObserved,
               VnRefProc aGetter, uint32_t aId, int32_t aErrorCode) {
  for (VnObserverRecord* rec = aList; rec; rec = rec->Next)
    if (SameObserver(rec, aSlot, aObserved, aGetter, aId)) return 0;

  VnObserverRecord* created = static_cast<VnObserverRecord*>(
      AllocRecord((int32_t)sizeof(VnObserverRecord), aErrorCode));
  created->Next = aList;
  created->Object = aSlot.Object;
  created->Proc = aSlot.Proc;
  created->Observed = aObserved;
  created->Getter = aGetter;
  created->Id = aId;
  aList = created;
  return 1;
}

int32_t Detach(VnObserverRecord*& aList, VnSlot aSlot, const XObject* aObserved,
               VnRefProc aGetter, uint32_t aId) {
  for (VnObserverRecord** link = &aList; *link; link = &(*link)->Next) {
    VnObserverRecord* rec = *link;
    if (SameObserver(rec, aSlot, aObserved, aGetter, aId)) {
      *link = rec->Next;
      FreeRecord(rec);
      return 1;
    }
  }
  return 0;
}

/* Posts to every observer of the list that aMatch selects, head first. */
template <typename Predicate>
void Notify(VnObserverRecord* aList, Predicate aMatch) {
  for (VnObserverRecord* rec = aList; rec; rec = rec->Next)
    if (aMatch(rec)) VnPostSignal(VnSlot{rec->Object, rec->Proc}, nullptr);
}

void DisposeObserverList(VnObserverRecord*& aList) {
  VnObserverRecord** link = &aList;
  while (*link) {
    VnObserverRecord* rec = *link;
    if (!IsMarked(rec->Object) || (rec->Observed && !IsMarked(rec->Observed))) {
      *link = rec->Next;
      FreeRecord(rec);
    } else {
      link = &rec->Next;
    }
  }
}

}  // namespace

/*******************************************************************************
 * Slots
 ******************************************************************************/

VnSlot VnNewSlot(XObject* aObject, VnSlotProc aProc) { return VnSlot{aObject, aProc}; }

int32_t VnCompSlot(VnSlot aSlot1, VnSlot aSlot2) {
  return (aSlot1.Object == aSlot2.Object && aSlot1.Proc == aSlot2.Proc) ? 0 : 1;
}

VnBool VnIsSlotNull(VnSlot aSlot) {
  return (aSlot.Object == nullptr && aSlot.Proc == nullptr) ? 1 : 0;
}

/*******************************************************************************
 * Signals
 ******************************************************************************/

void VnSignal(VnSlot aSlot, XObject* aSender) {
  VnStackCheck();
  if (aSlot.Object) aSlot.Proc(aSlot.Object, aSender);
}

void VnPostSignal(VnSlot aSlot, XObject* aSender) {
  VnStackCheck();
  if (!aSlot.Object) return;
  if (!Enqueue(PostQueue, aSlot, aSender)) VnError(kErrorSignalDepth);
}

void VnIdleSignal(VnSlot aSlot, XObject* aSender) {
  VnStackCheck();
  if (!aSlot.Object) return;
  Enqueue(IdleQueue, aSlot, aSender);
}

int32_t VnProcessSignals(void) {
  VnStackCheck();
  const int32_t result = PostQueue.Head ? 1 : 0;

  while (VnSignalRecord* rec = PostQueue.Head) {
    rec->Delivering = 1;
    rec->Proc(rec->Object, rec->Sender);

    /* The record stays at the head during its delivery: posts append behind
       it and the collector's hooks leave it in place. */
    Unlink(PostQueue, nullptr, rec);
    FreeRecord(rec);
  }

  PostQueue = IdleQueue;
  IdleQueue = SignalQueue{nullptr, nullptr};
  return result;
}

int32_t VnAnyPendingSignals(void) {
  return (PostQueue.Head || IdleQueue.Head) ? 1 : 0;
}

/*******************************************************************************
 * Observers
 ******************************************************************************/

int32_t VnAttachObserver(VnSlot aSlot, uint32_t aId) {
  VnStackCheck();
  if (!aSlot.Object) return 0;
  return Attach(GlobalObservers, aSlot, nullptr, nullptr, aId, kErrorNoObserverMemory);
}

int32_t VnAttachObjObserver(VnSlot aSlot, XObject* aObject, uint32_t aId) {
  VnStackCheck();
  if (!aSlot.Object || !aObject) return 0;
  return Attach(ObjectObservers, aSlot, aObject, nullptr, aId, kErrorNoObjObserverMemory);
}

int32_t VnAttachRefObserver(VnSlot aSlot, VnRef aRef, uint32_t aId) {
  VnStackCheck();
  if (!aSlot.Object || !aRef.Object) return 0;
  return Attach(RefObservers, aSlot, aRef.Object, aRef.OnGet, aId, kErrorNoRefObserverMemory);
}

int32_t VnDetachObserver(VnSlot aSlot, uint32_t aId) {
  VnStackCheck();
  return Detach(GlobalObservers, aSlot, nullptr, nullptr, aId);
}

int32_t VnDetachObjObserver(VnSlot aSlot, XObject* aObject, uint32_t aId) {
  VnStackCheck();
  return Detach(ObjectObservers, aSlot, aObject, nullptr, aId);
}

int32_t VnDetachRefObserver(VnSlot aSlot, VnRef aRef, uint32_t aId) {
  VnStackCheck();
  return Detach(RefObservers, aSlot, aRef.Object, aRef.OnGet, aId);
}

void VnNotifyObservers(uint32_t aId) {
  VnStackCheck();
  Notify(GlobalObservers, [aId](const VnObserverRecord* aRec) { return aRec->Id == aId; });
}

void VnNotifyObjObservers(XObject* aObject, uint32_t aId) {
  VnStackCheck();
  if (!aObject) return;
  Notify(ObjectObservers, [aObject, aId](const VnObserverRecord* aRec) {
    return aRec->Observed == aObject && aRec->Id == aId;
  });
}

void VnNotifyRefObservers(VnRef aRef, uint32_t aId) {
  VnStackCheck();
  if (!aRef.Object) return;
  Notify(RefObservers, [aRef, aId](const VnObserverRecord* aRec) {
    return aRec->Observed == aRef.Object && aRec->Getter == aRef.OnGet && aRec->Id == aId;
  });
}

/*******************************************************************************
 * Collector hooks
 ******************************************************************************/

XObject* VnMarkSignals(XObject* aLast) {
  XObject* const endOfList = reinterpret_cast<XObject*>(uintptr_t{1});
  SignalQueue* const queues[] = {&PostQueue, &IdleQueue};
  for (SignalQueue* queue : queues) {
    for (VnSignalRecord* rec = queue->Head; rec; rec = rec->Next) {
      XObject* sender = rec->Sender;
      if (sender && !IsMarked(sender) && IsMarked(rec->Object)) {
        if (aLast) aLast->_GCT = sender;
        sender->_GCT = endOfList;
        aLast = sender;
      }
    }
  }
  return aLast;
}

void VnDisposeObservers(void) {
  DisposeObserverList(GlobalObservers);
  DisposeObserverList(ObjectObservers);
  DisposeObserverList(RefObservers);
}

void VnDisposeSignals(void) {
  auto unreached = [](const VnSignalRecord* aRec) {
    return !IsMarked(aRec->Object) || (aRec->Sender && !IsMarked(aRec->Sender));
  };
  DropSignals(PostQueue, unreached);
  DropSignals(IdleQueue, unreached);
}

void VnDiscardSignals(void) {
  auto all = [](const VnSignalRecord*) { return true; };
  DropSignals(PostQueue, all);
  DropSignals(IdleQueue, all);
}

void VnCountSignalRecords(VnRuntimeRecords* aRecords) {
  aRecords->Signals = VnListLength(PostQueue.Head) + VnListLength(IdleQueue.Head);
  aRecords->Observers =
      VnListLength(GlobalObservers) + VnListLength(ObjectObservers) + VnListLength(RefObservers);
}
