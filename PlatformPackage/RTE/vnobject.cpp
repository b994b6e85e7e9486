/*
 * Objects: creation, locks, casts, auto objects, object variants, the
 * mark-and-sweep collector, re-initialisation, the profiler statistics and
 * the stack check.
 *
 * Every object lives in one heap block behind a VnObjectBlock link; the
 * blocks form one list, newest first. The collector marks from the lock
 * list through the member ranges of each class level, threading the work
 * list through the objects' collector words, then sweeps the object list.
 */
#include "vnerrors.h"
#include "vnrte.h"
#include "vnrecords_internal.h"

// Bounds read by VnStackCheck, kept in ascending order by VnSetStackAddressArea; while the start
// is 0 the check is off.
uintptr_t VnStackStartAddress = 0;
uintptr_t VnStackEndAddress = 0;

// The root class's method table: the magic word that creation and marking test, the class name,
// XObject's size, six zero bounds and the three lifecycle functions defined below.
const VnMethodTable __vmt_XObject = {
    VN_CLASS_MAGIC, "XObject", nullptr, nullptr, (uint32_t)sizeof(XObject),
    {0, 0, 0, 0, 0, 0}, XObject__Init, XObject__ReInit, XObject__Done};

/* The collector word of the last object of the work list. */
#define LAST_OF_WORK_LIST (reinterpret_cast<XObject*>((uintptr_t)1))

// Singly linked through each block's header. VnNewObjectIndirect pushes at the head, and Sweep
// rebuilds the list in the same order.
static VnObjectBlock* Objects = nullptr;        /* newest first               */
// Doubly linked so VnUnlockObject can unlink an entry anywhere. These objects are the only marking
// roots. Locking one object twice makes two entries, and each unlock removes one.
static VnLockEntry* Locks = nullptr;            /* newest first               */
// An entry whose Object is null is still being created. A hit moves its entry to the front.
static VnAutoObjectEntry* AutoObjects = nullptr; /* most recently used first  */
// Not a marking root: unless it is locked or reached, the collector frees the object and Sweep
// clears this pointer.
static XObject* AppRootObject = nullptr;
// Non-zero while VnReclaimMemory runs; a nested call is refused.
static int32_t CollectionCounter = 0;
// Built and freed within one VnPrintProfilerStatistic call.
static VnProfilerEntry* ProfilerEntries = nullptr;
// Bytes of live profiler entries. They are counted here rather than in the object counters, and
// the totals add them.
static int32_t ProfilerMemory = 0;

// The object starts right after its link header, so one header step past the block gives it.
static inline XObject* ObjectOfBlock(VnObjectBlock* aBlock) {
  return reinterpret_cast<XObject*>(aBlock + 1);
}

// Used both to allocate and, in Sweep, to uncount, so the object counter returns to its old value
// when the object is freed.
static inline int32_t BlockSize(VnClass aClass) {
  return (int32_t)(aClass->InstanceSize + VN_OBJECT_LINK_SIZE);
}

/* Sums as the board's 32-bit registers do (the counters never overflow in
   practice; this keeps the arithmetic defined). */
static inline int32_t Add32(int32_t aA, int32_t aB) {
  // Adding as unsigned values makes overflow wrap instead of being undefined signed overflow.
  return (int32_t)((uint32_t)aA + (uint32_t)aB);
}
static inline int32_t Sub32(int32_t aA, int32_t aB) {
  // Used to take the off-screen buffer out of the resource figures.
  return (int32_t)((uint32_t)aA - (uint32_t)aB);
}

/*******************************************************************************
 * Stack check
 ******************************************************************************/

void VnSetStackAddressArea(const void* aAddress1, const void* aAddress2) {
  // The two ends may come in either order: (0x2000, 0x1000) gives start 0x1000 and end 0x2000.
  uintptr_t a = (uintptr_t)aAddress1;
  uintptr_t b = (uintptr_t)aAddress2;
  VnStackStartAddress = a < b ? a : b;
  VnStackEndAddress = a < b ? b : a;
}

/* Kept out of line so that the probed local lies in a frame of its own. */
__attribute__((noinline)) void VnStackCheck(void) {
  // Being volatile, the local is kept in memory, so its address is a real position in the current
  // stack.
  volatile uint8_t probe = 0;
  uintptr_t address = (uintptr_t)&probe;
  // Both ends count as inside. A start of 0 means no area was set, and nothing is checked.
  if (VnStackStartAddress != 0 &&
      (address < VnStackStartAddress || address > VnStackEndAddress)) {
    VnError(kErrorStackCheck);
    VnPanic();
  }
}

/*******************************************************************************
 * Root class
 ******************************************************************************/

void XObject__Init(XObject* aThis, XObject* aLink, uintptr_t aArg) {
  (void)aArg;
  // Records the class and owner link; aArg is not used at this level.
  aThis->_Class = XObjectClass;
  aThis->_Owner = aLink;
}

// The root class has nothing to rebuild or release, so these do nothing.
void XObject__ReInit(XObject* aThis) { (void)aThis; }

void XObject__Done(XObject* aThis) { (void)aThis; }

/*******************************************************************************
 * Creation, locks, casts
 ******************************************************************************/

XObject* VnNewObjectIndirect(VnClass aClass, uintptr_t aArg) {
  // Every public entry point below starts with the stack check.
  VnStackCheck();
  if (!aClass) {
    VnError(kErrorNullClass);
    VnPanic();
  }
  // A non-null pointer that does not lead to a method table is rejected before its size is
  // trusted.
  if (aClass->Magic != VN_CLASS_MAGIC) {
    VnError(kErrorNoMethodTableMagic);
    VnPanic();
  }
  int32_t size = BlockSize(aClass);
  // A failed allocation is fatal; no collection is tried first.
  VnObjectBlock* block = static_cast<VnObjectBlock*>(VnAlloc(size));
  if (!block) {
    VnError(kErrorNoObjectMemory);
    VnPanic();
  }
  XObject* object = ObjectOfBlock(block);
  // Only the instance part is zeroed, and the header is linked below. A zero collector word means
  // unmarked, and members the marker follows read as null.
  VnZero(object, (int32_t)aClass->InstanceSize);
  block->Next = Objects;
  Objects = block;
  /* Counted before its constructor runs: the object is in the chain from
     here on, and the collector uncounts whatever it frees from the chain. */
  VnNoOfObjects++;
  VnCountObjectsMemory(size);
  // The object is created without an owner link. Objects its constructor makes are pushed in front
  // of it.
  aClass->_Init(object, nullptr, aArg);
  return object;
}

void VnLockObject(XObject* aObject) {
  VnStackCheck();
  // A null object is ignored, so no entry holds null.
  if (!aObject) return;
  VnLockEntry* entry = static_cast<VnLockEntry*>(VnAlloc((int32_t)sizeof(VnLockEntry)));
  if (!entry) {
    VnError(kErrorNoLockMemory);
    VnPanic();
  }
  entry->Object = aObject;
  entry->Prev = nullptr;
  // Pushed at the head, so the newest lock comes first.
  entry->Next = Locks;
  if (Locks) Locks->Prev = entry;
  Locks = entry;
  VnCountObjectsMemory((int32_t)sizeof(VnLockEntry));
}

void VnUnlockObject(XObject* aObject) {
  VnStackCheck();
  if (!aObject) return;
  // The search starts at the newest entry, so with duplicate locks the newest one is removed.
  VnLockEntry* entry = Locks;
  while (entry && entry->Object != aObject) entry = entry->Next;
  // Unlocking an object that has no entry is fatal and reports the object.
  if (!entry) {
    VnErrorPD(kErrorNotLocked, aObject, 0);
    VnPanic();
  }
  // A head entry has no Prev, so the list head itself moves on.
  if (entry->Prev)
    entry->Prev->Next = entry->Next;
  else
    Locks = entry->Next;
  if (entry->Next) entry->Next->Prev = entry->Prev;
  // The entry is cleared before it is freed.
  VnZero(entry, (int32_t)sizeof(VnLockEntry));
  VnFree(entry);
  VnCountObjectsMemory(-(int32_t)sizeof(VnLockEntry));
}

static bool DerivesFrom(VnClass aClass, VnClass aTarget) {
  // The walk includes the class itself: with C based on B based on XObject, DerivesFrom(C, B) is
  // true and DerivesFrom(B, C) is false.
  for (VnClass c = aClass; c; c = c->Base)
    if (c == aTarget) return true;
  return false;
}

XObject* VnCastObject(XObject* aObject, VnClass aClass) {
  VnStackCheck();
  if (!aClass) {
    VnError(kErrorNullClassInCast);
    VnPanic();
  }
  // Casting null gives null without an error; a class mismatch also gives null.
  if (!aObject) return nullptr;
  return DerivesFrom(aObject->_Class, aClass) ? aObject : nullptr;
}

VnClass VnCastClass(VnClass aClass, VnClass aTarget) {
  VnStackCheck();
  // A null on either side returns aClass unchanged, so VnCastClass(x, nullptr) is x.
  if (!aClass || !aTarget) return aClass;
  return DerivesFrom(aClass, aTarget) ? aClass : nullptr;
}

VnClass VnClassOf(XObject* aObject) { return aObject ? aObject->_Class : nullptr; }

void VnSetAppRootObject(XObject* aObject) { AppRootObject = aObject; }

XObject* VnGetAppRootObject(void) { return AppRootObject; }

/*******************************************************************************
 * Style variants, auto objects, object variants
 ******************************************************************************/

/* The entry of a style-variant list that applies to the active styles: the
   first whose mask shares a bit with them, else the closing entry. */
static const VnStyleVariant* SelectStyleVariant(const VnStyleVariant* aList) {
  while (aList->Mask != 0 && (aList->Mask & VnStylesSet) == 0) aList++;
  // Lists close with a zero-mask entry, so the walk always stops. When no active style matches,
  // for example with VnStylesSet 0, it returns that closing entry.
  return aList;
}

static const VnAutoObjectDescriptor* ResolveDescriptor(const VnAutoObjectDescriptor* aDescriptor) {
  // Alternatives are followed until a list selects none; a descriptor without Variants resolves to
  // itself.
  while (aDescriptor->Variants) {
    const VnStyleVariant* variant = SelectStyleVariant(aDescriptor->Variants);
    if (!variant->Alternative) break;
    aDescriptor = static_cast<const VnAutoObjectDescriptor*>(variant->Alternative);
  }
  return aDescriptor;
}

XObject* VnGetAutoObject(const VnAutoObjectDescriptor* aDescriptor, VnClass aClass) {
  VnStackCheck();
  if (!aDescriptor) return nullptr;
  // Cache entries are keyed by the resolved descriptor's procs, so each style selection gets its
  // own instance.
  const VnAutoObjectProcs* key = ResolveDescriptor(aDescriptor)->Procs;

  // The link pointer to pointer lets a hit be unlinked without a Prev field.
  VnAutoObjectEntry** link = &AutoObjects;
  while (*link && (*link)->Key != key) link = &(*link)->Next;
  VnAutoObjectEntry* entry = *link;
  if (entry) {
    // A null Object means this same key is being created further up the call chain, and asking for
    // it again is fatal.
    if (!entry->Object) {
      VnErrorPD(kErrorAutoObjectInCreation, key, 0);
      VnPanic();
    }
    *link = entry->Next;
    entry->Next = AutoObjects;
    AutoObjects = entry;
    return entry->Object;
  }

  // On a miss the entry is inserted before the object exists, so a nested request for the same key
  // meets the check above.
  entry = static_cast<VnAutoObjectEntry*>(VnAlloc((int32_t)sizeof(VnAutoObjectEntry)));
  if (!entry) {
    VnError(kErrorNoAutoObjectMemory);
    VnPanic();
  }
  VnCountObjectsMemory((int32_t)sizeof(VnAutoObjectEntry));
  entry->Key = key;
  entry->Object = nullptr;
  entry->Next = AutoObjects;
  AutoObjects = entry;
  XObject* object = VnNewObjectIndirect(aClass, 0);
  // The object gets the key's Init before the entry publishes it. The entry keeps the object only
  // while marking reaches it.
  key->Init(object);
  entry->Object = object;
  return object;
}

/* The variant class that a class's variant list selects, or null. */
static VnClass ResolveVariantClass(VnClass aClass) {
  VnClass result = nullptr;
  const VnStyleVariant* list = aClass->Variants;
  // The walk stops when a list is null or empty, or selects the closing entry. Each chosen class's
  // own list is then consulted, so the last class chosen wins.
  while (list && list[0].Alternative) {
    const VnStyleVariant* variant = SelectStyleVariant(list);
    if (!variant->Alternative) break;
    result = static_cast<VnClass>(variant->Alternative);
    list = result->Variants;
  }
  return result;
}

/* The word of an object that holds its variant block: at the instance size
   of the base of the object's class. */
static inline XObject** VariantWord(XObject* aObject) {
  // Requires the class to have a base; the word lies directly after the base's instance data.
  return reinterpret_cast<XObject**>(reinterpret_cast<uint8_t*>(aObject) +
                                     aObject->_Class->Base->InstanceSize);
}

void VnAttachObjectVariant(XObject* aObject, XObject* aLink, uintptr_t aArg) {
  VnStackCheck();
  VnClass variantClass = ResolveVariantClass(aObject->_Class);
  // A class with no selected variant gets no block.
  if (!variantClass) return;
  int32_t size = (int32_t)variantClass->InstanceSize;
  XObject* block = static_cast<XObject*>(VnAlloc(size));
  if (!block) {
    VnError(kErrorNoVariantMemory);
    VnPanic();
  }
  VnZero(block, size);
  *VariantWord(aObject) = block;
  variantClass->_Init(aObject, aLink, aArg);
  VnCountObjectsMemory(size);
}

void VnDetachObjectVariant(XObject* aObject) {
  VnStackCheck();
  XObject** word = VariantWord(aObject);
  XObject* block = *word;
  // Objects without a variant block are left alone.
  if (!block) return;
  // The variant class is read from the block's own class word.
  VnClass variantClass = block->_Class;
  // Uncounted before the variant's finaliser runs and the block is freed.
  VnCountObjectsMemory(-(int32_t)variantClass->InstanceSize);
  variantClass->_Done(aObject);
  VnFree(block);
  *word = nullptr;
}

/*******************************************************************************
 * Collector
 ******************************************************************************/

/* The work list of one collection, threaded through the collector words. */
static XObject* WorkFirst = nullptr;
// WorkFirst and WorkLast bound the work list; ClearMarks resets both to null.
static XObject* WorkLast = nullptr;

static inline void Append(XObject* aObject) {
  // A non-zero collector word means already listed, so the word serves both as mark and as link.
  // Appending A then B leaves A pointing to B and B holding the end marker.
  if (aObject->_GCT) return;
  aObject->_GCT = LAST_OF_WORK_LIST;
  if (WorkLast)
    WorkLast->_GCT = aObject;
  else
    WorkFirst = aObject;
  WorkLast = aObject;
}

template <class T>
static inline const T* MemberAt(const XObject* aObject, uint32_t aOffset) {
  return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(aObject) + aOffset);
}

/* Follows the members of one class level of an object. */
static void MarkClassLevel(XObject* aObject, VnClass aClass) {
  // The variant block is followed only when the class selects variants and has a base. The block
  // is listed like an object.
  if (aClass->Magic == VN_CLASS_MAGIC && aClass->Variants && aClass->Variants[0].Alternative &&
      aClass->Base) {
    XObject* variantBlock = *MemberAt<XObject*>(aObject, aClass->Base->InstanceSize);
    if (variantBlock) Append(variantBlock);
  }

  uint32_t size = aClass->InstanceSize;
  uint32_t b[6];
  // The six bounds become five byte ranges in order: embedded objects, object pointers, slots,
  // refs and strings.
  for (int i = 0; i < 6; i++) b[i] = VnBoundPos(aClass->Bounds[i], size);

  // Embedded objects lie back to back, each stepped over by its collector class's size. The walk
  // stops at one whose collector class is null, or after one whose class differs from its
  // collector class.
  for (uint32_t offset = b[0]; offset < b[1];) {
    XObject* embedded = const_cast<XObject*>(MemberAt<XObject>(aObject, offset));
    VnClass collectorClass = embedded->_CollectorClass;
    if (!collectorClass) break;
    Append(embedded);
    if (embedded->_Class != collectorClass) break;
    offset += collectorClass->InstanceSize;
  }
  // The end test ignores a tail too short for a whole member.
  for (uint32_t offset = b[1]; offset + sizeof(XObject*) <= b[2]; offset += sizeof(XObject*)) {
    XObject* object = *MemberAt<XObject*>(aObject, offset);
    if (object) Append(object);
  }
  for (uint32_t offset = b[2]; offset + sizeof(VnSlot) <= b[3]; offset += sizeof(VnSlot)) {
    XObject* object = MemberAt<VnSlot>(aObject, offset)->Object;
    if (object) Append(object);
  }
  for (uint32_t offset = b[3]; offset + sizeof(VnRef) <= b[4]; offset += sizeof(VnRef)) {
    XObject* object = MemberAt<VnRef>(aObject, offset)->Object;
    if (object) Append(object);
  }
  // Strings are not listed. They are marked by setting the tag bit in the character before their
  // first one, and only written when the bit is still clear.
  for (uint32_t offset = b[4]; offset + sizeof(VnString) <= b[5]; offset += sizeof(VnString)) {
    VnString string = *MemberAt<VnString>(aObject, offset);
    if (string && (string[-1] & VN_STRING_TAG_MARK) == 0)
      string[-1] = (VnChar)(string[-1] | VN_STRING_TAG_MARK);
  }
}

static void MarkMembers(XObject* aObject) {
  // The owner link keeps the owner reachable.
  if (aObject->_Owner) Append(aObject->_Owner);
  VnClass collectorClass = aObject->_CollectorClass;
  if (!collectorClass) return;
  // Class levels are visited from the collector class through its bases while they carry the same
  // magic word.
  for (VnClass c = collectorClass; c && c->Magic == collectorClass->Magic; c = c->Base)
    MarkClassLevel(aObject, c);
}

/* Processes the work list in order; the senders of signals to reached
   objects join it until no more come. */
static void Mark(void) {
  XObject* object = WorkFirst;
  // The list may grow while it is walked, since marking appends at the tail.
  while (object) {
    MarkMembers(object);
    XObject* next = object->_GCT;
    if (next == LAST_OF_WORK_LIST) {
      // At the end of the list the signal layer may add more objects. When it returns a different
      // last object, new entries were linked after the current one, so its collector word now
      // leads to them.
      XObject* last = VnMarkSignals(WorkLast);
      if (last != WorkLast) {
        WorkLast = last;
        next = object->_GCT;
      } else {
        next = nullptr;
      }
    }
    object = next;
  }
}

static void DropUnreachedAutoObjects(void) {
  VnAutoObjectEntry** link = &AutoObjects;
  while (*link) {
    VnAutoObjectEntry* entry = *link;
    // Entries still being created are kept. Dropping must happen before Sweep frees the objects
    // whose marks it reads.
    if (entry->Object && !entry->Object->_GCT) {
      *link = entry->Next;
      VnFree(entry);
      VnCountObjectsMemory(-(int32_t)sizeof(VnAutoObjectEntry));
    } else {
      link = &entry->Next;
    }
  }
}

/* Frees every unmarked object, newest first. Objects made by a __Done
   during the sweep are newer than every swept one and stay in front. */
static int32_t Sweep(void) {
  int32_t released = 0;
  VnObjectBlock* survivors = nullptr;
  VnObjectBlock** survivorsTail = &survivors;
  VnObjectBlock* block = Objects;
  // The list is emptied first, so objects that a __Done creates are pushed onto the new list,
  // ahead of the survivors added at the end.
  Objects = nullptr;
  while (block) {
    VnObjectBlock* next = block->Next;
    XObject* object = ObjectOfBlock(block);
    // Marked objects survive in their old order.
    if (object->_GCT) {
      *survivorsTail = block;
      survivorsTail = &block->Next;
      block->Next = nullptr;
    } else {
      VnClass cls = object->_Class;
      // Uncounted and cleared as a root before its __Done runs.
      VnCountObjectsMemory(-BlockSize(cls));
      VnNoOfObjects--;
      if (AppRootObject == object) AppRootObject = nullptr;
      cls->_Done(object);
      VnFree(block);
      released++;
    }
    block = next;
  }
  VnObjectBlock** tail = &Objects;
  while (*tail) tail = &(*tail)->Next;
  *tail = survivors;
  return released;
}

static void ClearMarks(void) {
  XObject* object = WorkFirst;
  // Only listed objects and variant blocks carry marks, and walking the work list resets each of
  // them. Without this, the next collection would treat them as already listed.
  while (object && object != LAST_OF_WORK_LIST) {
    XObject* next = object->_GCT;
    object->_GCT = nullptr;
    object = next;
  }
  WorkFirst = nullptr;
  WorkLast = nullptr;
}

int32_t VnReclaimMemory(void) {
  VnStackCheck();
  // A nested call returns 0 with an error and leaves the running collection untouched.
  if (CollectionCounter != 0) {
    VnError(kErrorCollectorReentered);
    return 0;
  }
  CollectionCounter = 1;

  /* Without any lock nothing is reached: every object is swept and the
     string phase releases everything. */
  int32_t fullRelease = Locks ? 0 : 1;
  WorkFirst = nullptr;
  WorkLast = nullptr;
  if (fullRelease) {
    // With no roots, pending signals are discarded instead of marked.
    VnDiscardSignals();
  } else {
    // Each locked object is appended once; duplicate locks are skipped by Append.
    for (VnLockEntry* lock = Locks; lock; lock = lock->Next) Append(lock->Object);
    Mark();
  }

  // These phases run after marking and before the sweep frees unmarked objects.
  VnDisposeObservers();
  VnDisposeSignals();
  DropUnreachedAutoObjects();
  int32_t released = Sweep();
  // Cleared after the sweep, which needs the marks to tell survivors apart.
  ClearMarks();

  // The result is the number of objects freed plus whatever VnDisposeStrings returns.
  released = Add32(released, VnDisposeStrings(fullRelease));
  if (fullRelease) VnReleaseDecompressBuffers();

  CollectionCounter--;
  return released;
}

int32_t VnImmediateReclaimMemory(int32_t aErrorCode) {
  (void)aErrorCode;
  // Returns 0 for any error code, so a retry loop such as the one in VnProcessInvocations stops
  // after its first failed allocation.
  return 0;
}

int32_t VnTestImmediateReclaimMemory(void) { return 0; }

void VnReconstructObjects(void) {
  VnStackCheck();
  // Rebuilds every live object, newest first, then the cached auto objects.
  for (VnObjectBlock* block = Objects; block; block = block->Next) {
    XObject* object = ObjectOfBlock(block);
    object->_Class->_ReInit(object);
  }
  /* An entry whose instance is still being created has nothing to re-init. */
  for (VnAutoObjectEntry* entry = AutoObjects; entry; entry = entry->Next)
    if (entry->Object) entry->Key->ReInit(entry->Object);
}

/*******************************************************************************
 * Profiler statistics
 ******************************************************************************/

static void MoveProfilerEntryToHead(VnProfilerEntry* aEntry) {
  // The entry must be in the list; when it is not the head, its Prev is non-null.
  if (aEntry == ProfilerEntries) return;
  aEntry->Prev->Next = aEntry->Next;
  if (aEntry->Next) aEntry->Next->Prev = aEntry->Prev;
  aEntry->Prev = nullptr;
  aEntry->Next = ProfilerEntries;
  ProfilerEntries->Prev = aEntry;
  ProfilerEntries = aEntry;
}

static void CountClass(VnClass aClass) {
  VnProfilerEntry* entry = ProfilerEntries;
  while (entry && entry->Class != aClass) entry = entry->Next;
  if (entry) {
    MoveProfilerEntryToHead(entry);
    entry->Count++;
    return;
  }
  entry = static_cast<VnProfilerEntry*>(VnAlloc((int32_t)sizeof(VnProfilerEntry)));
  if (!entry) {
    VnError(kErrorNoProfilerMemory);
    VnPanic();
  }
  entry->Class = aClass;
  entry->Count = 1;
  entry->Prev = nullptr;
  entry->Next = ProfilerEntries;
  if (ProfilerEntries) ProfilerEntries->Prev = entry;
  ProfilerEntries = entry;
  // Profiler entries are counted apart from object memory.
  ProfilerMemory += (int32_t)sizeof(VnProfilerEntry);
}

/* Largest count first: passes over the list swap neighbours whose earlier
   entry has the smaller count, until a pass swaps none. */
static void SortProfilerEntries(void) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    // Contents are swapped rather than links. Equal counts are never swapped, so their order is
    // kept.
    for (VnProfilerEntry* entry = ProfilerEntries; entry && entry->Next; entry = entry->Next) {
      VnProfilerEntry* next = entry->Next;
      if (entry->Count < next->Count) {
        VnClass cls = entry->Class;
        int32_t count = entry->Count;
        entry->Class = next->Class;
        entry->Count = next->Count;
        next->Class = cls;
        next->Count = count;
        swapped = true;
      }
    }
  }
}

static void FreeProfilerEntries(void) {
  while (ProfilerEntries) {
    VnProfilerEntry* next = ProfilerEntries->Next;
    VnFree(ProfilerEntries);
    // Leaves ProfilerMemory back at 0 once the list is empty.
    ProfilerMemory -= (int32_t)sizeof(VnProfilerEntry);
    ProfilerEntries = next;
  }
}

void VnPrintProfilerStatistic(VnBool aFlag) {
  VnStackCheck();
  // Per-class counts are gathered only on request. The totals below print in every case.
  if (aFlag) {
    for (VnObjectBlock* block = Objects; block; block = block->Next)
      CountClass(ObjectOfBlock(block)->_Class);
    SortProfilerEntries();
    for (VnProfilerEntry* entry = ProfilerEntries; entry; entry = entry->Next)
      VnPrint("%8d object(s) of class '%s' (each %d bytes large)\n", entry->Count,
              entry->Class->Name, (int32_t)entry->Class->InstanceSize);
  }

  VnPrint("\n");
  VnPrint("%8d bytes occupied by %d Morva objects (peak %d bytes)\n", VnObjectsMemory,
          VnNoOfObjects, VnObjectsMemoryPeak);
  VnPrint("%8d bytes occupied by %d strings (peak %d bytes)\n", VnStringsMemory, VnNoOfStrings,
          VnStringsMemoryPeak);
  VnPrint("%8d bytes occupied by Graphics Engine objects (without any framebuffers) "
          "(peak %d bytes)\n",
          Sub32(VnResourcesMemory, VnOffScreenMemory),
          Sub32(VnResourcesMemoryPeak, VnOffScreenMemoryPeak));
  // The discarded-surface figures are printed once and then reset, so each report shows only new
  // discards.
  if (VnNoOfDiscardedSurfaces > 0) {
    VnPrint("%8d discarded surface(s) with totally %d bytes due to surface cache overflow\n"
            "         (surface cache is configured with VN_MAX_SURFACE_CACHE_SIZE=%d)\n",
            VnNoOfDiscardedSurfaces, VnDiscardedSurfacesMemory, VnMaxSurfaceCacheSize);
    VnNoOfDiscardedSurfaces = 0;
    VnDiscardedSurfacesMemory = 0;
  }
  if (VnOffScreenMemory > 0)
    VnPrint("%8d bytes occupied by the off-screen buffer (used as off-screen framebuffer)\n",
            VnOffScreenMemory);
  if (VnInvocationsMemoryPeak > 0 || VnInvocationsMemory > 0) {
    // The invocation figure is the highest fill seen by VnProcessInvocations since the last
    // report. It is folded into the peak and then reset.
    if (VnInvocationsMemory > VnInvocationsMemoryPeak) VnInvocationsMemoryPeak = VnInvocationsMemory;
    VnPrint("%8d bytes occupied in the invocation queue (peak %d bytes)\n", VnInvocationsMemory,
            VnInvocationsMemoryPeak);
    VnInvocationsMemory = 0;
  }
  if (ProfilerMemory > 0)
    VnPrint("%8d bytes occupied by the profiler itself\n", ProfilerMemory);
  // Profiler entries are still alive here, so both totals include their bytes before
  // FreeProfilerEntries releases them.
  VnPrint("TOTAL : %d bytes, TOTAL PEAK : %d bytes\n",
          Add32(ProfilerMemory, Add32(VnObjectsMemory, Add32(VnStringsMemory, VnResourcesMemory))),
          Add32(ProfilerMemory, VnMemoryPeak));
  VnPrint("\n");

  FreeProfilerEntries();
}

/* A downcast that finds an object of another class: a fault of the code
   that made the call, reported like the other fatal errors. */
void VnDownCastFailed(const XObject* aObject, VnClass aClass) {
  // An object with no class prints as "(none)", as does a null target class.
  const char* found = aObject->_Class ? aObject->_Class->Name : "(none)";
  VnPrint("[FATAL ERROR] Object %p of class '%s' used as '%s'", (const void*)aObject, found,
          aClass ? aClass->Name : "(none)");
  VnPanic();
}

void VnCountObjectRecords(VnRuntimeRecords* aRecords) {
  // Counts the live entries in each of the three lists.
  aRecords->Objects = VnListLength(Objects);
  aRecords->Locks = VnListLength(Locks);
  aRecords->AutoObjects = VnListLength(AutoObjects);
}
