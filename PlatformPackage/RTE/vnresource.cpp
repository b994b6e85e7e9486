/*
 * Resources, languages, styles and multi-variant constants.
 *
 * The runtime keeps the current language and the active styles, picks the
 * variant of a constant or resource that matches them, and re-initialises
 * every object when either changes. Resource objects are registered by
 * their descriptor, so that loading a resource again yields the living
 * object; the registry alone does not keep an object alive.
 */
#include "vnerrors.h"
#include "vnrte.h"
#include "vnrecords_internal.h"

// The current language, 0 being the default. VnGetVariantOf compares each entry's language with
// it.
VnLanguage VnLangId = 0;
// The active style bits. SelectAlternative tests each list mask against them.
VnStyles VnStylesSet = 0;

namespace {


/* The registry, most recently used first. */
VnResourceEntry* gRegistry = nullptr;

/* The alternative that a style-variant list selects for the active styles:
   that of the first entry whose mask shares a bit with them, else that of
   the closing entry (mask 0). */
const void* SelectAlternative(const VnStyleVariant* aList) {
  while (aList->Mask != 0 && (aList->Mask & VnStylesSet) == 0) aList++;
  // Example: for the list {0x2, A}, {0x4, B}, {0, F}, styles 0x6 give A, styles 0x4 give B, and
  // styles 0x1 give F. The alternative may be null, which ends the table walk in VnGetVariantOf.
  return aList->Alternative;
}

template <class T>
const VnVariantEntryOf<T>* EntryOf(const VnVariantTable* aTable) {
  // The entry size passed on is the stride through Entries, so it must be the size of the typed
  // entry. On the board that is 8 bytes for int32_t and 16 for int64_t, whose value is aligned to
  // 8.
  return static_cast<const VnVariantEntryOf<T>*>(
      VnGetVariantOf(aTable, (int32_t)sizeof(VnVariantEntryOf<T>)));
}

/* The chosen entry's value; a table without a default entry yields the
   zero value of the type. */
template <class T>
T ValueOf(const VnVariantTable* aTable) {
  const VnVariantEntryOf<T>* entry = EntryOf<T>(aTable);
  // No entry for the language and no default entry gives a value-initialised T, for example 0 or a
  // zero rectangle.
  if (!entry) return T{};
  return entry->Value;
}

// Updates the head when the entry has no Prev, then clears both links so that PushFront can insert
// the entry again.
void unlink(VnResourceEntry* aEntry) {
  if (aEntry->Prev)
    aEntry->Prev->Next = aEntry->Next;
  else
    gRegistry = aEntry->Next;
  if (aEntry->Next) aEntry->Next->Prev = aEntry->Prev;
  aEntry->Next = nullptr;
  aEntry->Prev = nullptr;
}

void PushFront(VnResourceEntry* aEntry) {
  aEntry->Prev = nullptr;
  aEntry->Next = gRegistry;
  // With an empty registry the entry becomes the only one, and both of its links stay null.
  if (gRegistry) gRegistry->Prev = aEntry;
  gRegistry = aEntry;
}

}  // namespace

/*******************************************************************************
 * Language and styles
 ******************************************************************************/

VnLanguage VnGetLanguage(void) { return VnLangId; }

void VnSetLanguage(VnLanguage aLanguage) {
  // Returning early skips VnReconstructObjects, which would re-initialise every object even though
  // nothing changed.
  if (aLanguage == VnLangId) return;
  VnLangId = aLanguage;
  VnReconstructObjects();
}

VnStyles VnGetStyles(void) { return VnStylesSet; }

void VnSetStyles(VnStyles aStyles) {
  if (aStyles == VnStylesSet) return;
  VnStylesSet = aStyles;
  VnReconstructObjects();
}

VnBool VnStylesContains(VnStyles aSet, VnStyles aStyles) {
  // A zero aStyles yields 0 even though every set contains it. For aSet 0x6, aStyles 0x2 gives 1
  // and aStyles 0x3 gives 0.
  return (VnBool)(aStyles != 0 && (aSet & aStyles) == aStyles);
}

/*******************************************************************************
 * Multi-variant constants
 ******************************************************************************/

const void* VnGetVariantOf(const VnVariantTable* aTable, int32_t aEntrySize) {
  const void* match = nullptr;
  const void* fallback = nullptr;
  // Each table's Variants list selects the next table. The walk ends when there is no list or when
  // the selected alternative is null.
  for (const VnVariantTable* table = aTable; table;) {
    const uint8_t* entry = static_cast<const uint8_t*>(table->Entries);
    for (uint32_t i = 0; i < table->Count; i++, entry += aEntrySize) {
      const VnLanguage language = reinterpret_cast<const VnVariantEntry*>(entry)->Language;
      // These are overwritten, not kept first. A later entry, in this table or in a later one,
      // replaces an earlier match. With VnLangId 0 both pointers take the same entry.
      if (language == VnLangId) match = entry;
      if (language == 0) fallback = entry;
    }
    if (!table->Variants) break;
    table = static_cast<const VnVariantTable*>(SelectAlternative(table->Variants));
  }
  return match ? match : fallback;
}

int8_t VnGetVariantOfInt8(const VnVariantTable* aTable) { return ValueOf<int8_t>(aTable); }
int16_t VnGetVariantOfInt16(const VnVariantTable* aTable) { return ValueOf<int16_t>(aTable); }
int32_t VnGetVariantOfInt32(const VnVariantTable* aTable) { return ValueOf<int32_t>(aTable); }
int64_t VnGetVariantOfInt64(const VnVariantTable* aTable) { return ValueOf<int64_t>(aTable); }
uint8_t VnGetVariantOfUInt8(const VnVariantTable* aTable) { return ValueOf<uint8_t>(aTable); }
uint16_t VnGetVariantOfUInt16(const VnVariantTable* aTable) { return ValueOf<uint16_t>(aTable); }
uint32_t VnGetVariantOfUInt32(const VnVariantTable* aTable) { return ValueOf<uint32_t>(aTable); }
uint64_t VnGetVariantOfUInt64(const VnVariantTable* aTable) { return ValueOf<uint64_t>(aTable); }
VnBool VnGetVariantOfBool(const VnVariantTable* aTable) { return ValueOf<VnBool>(aTable); }
float VnGetVariantOfFloat(const VnVariantTable* aTable) { return ValueOf<float>(aTable); }
VnEnum VnGetVariantOfEnum(const VnVariantTable* aTable) { return ValueOf<VnEnum>(aTable); }
VnSet VnGetVariantOfSet(const VnVariantTable* aTable) { return ValueOf<VnSet>(aTable); }
VnChar VnGetVariantOfChar(const VnVariantTable* aTable) { return ValueOf<VnChar>(aTable); }
VnColor VnGetVariantOfColor(const VnVariantTable* aTable) { return ValueOf<VnColor>(aTable); }
VnPoint VnGetVariantOfPoint(const VnVariantTable* aTable) { return ValueOf<VnPoint>(aTable); }
VnRect VnGetVariantOfRect(const VnVariantTable* aTable) { return ValueOf<VnRect>(aTable); }
VnLanguage VnGetVariantOfLangId(const VnVariantTable* aTable) {
  return ValueOf<VnLanguage>(aTable);
}
VnStyles VnGetVariantOfStylesSet(const VnVariantTable* aTable) {
  return ValueOf<VnStyles>(aTable);
}

VnString VnGetVariantOfString(const VnVariantTable* aTable) {
  const VnVariantEntryOf<VnStringConstant>* entry = EntryOf<VnStringConstant>(aTable);
  // A table with no usable entry yields null, which is the empty string.
  return entry ? VnLoadString(&entry->Value) : nullptr;
}

/*******************************************************************************
 * Resources and their registry
 ******************************************************************************/

XObject* VnLoadResource(const VnVariantTable* aTable, VnClass aClass) {
  VnStackCheck();
  if (!aTable) return nullptr;
  // The entry's value is the resource descriptor; a null one is looked up like any other.
  const VnResourceVariantEntry* entry = EntryOf<const void*>(aTable);
  if (!entry) return nullptr;
  const void* descriptor = entry->Value;

  for (VnResourceEntry* registered = gRegistry; registered; registered = registered->Next) {
    if (registered->Descriptor != descriptor) continue;
    // A hit moves to the front, so repeated loads of the same resource find it quickly.
    unlink(registered);
    PushFront(registered);
    return registered->Object;
  }
  // On a miss, nothing is registered here; the descriptor only becomes the creation argument.
  return VnNewObjectIndirect(aClass, (uintptr_t)descriptor);
}

void VnRegisterResource(XObject* aObject, const void* aDescriptor) {
  VnStackCheck();
  if (!aObject || !aDescriptor) return;
  void* memory = VnAlloc((int32_t)sizeof(VnResourceEntry));
  // Retries the allocation for as long as the emergency reclaim returns non-zero. If it still
  // fails, error 8 is reported and the system panics.
  while (!memory && VnImmediateReclaimMemory(kErrorNoRegistryMemory))
    memory = VnAlloc((int32_t)sizeof(VnResourceEntry));
  if (!memory) {
    VnError(kErrorNoRegistryMemory);
    VnPanic();
  }
  VnResourceEntry* entry = static_cast<VnResourceEntry*>(memory);
  entry->Descriptor = aDescriptor;
  entry->Object = aObject;
  PushFront(entry);
  // Raises VnResourcesMemory by one entry's size; VnDeregisterResource subtracts the same amount.
  VnCountResourcesMemory((int32_t)sizeof(VnResourceEntry));
}

void VnDeregisterResource(XObject* aObject) {
  VnStackCheck();
  VnResourceEntry* entry = gRegistry;
  while (entry && entry->Object != aObject) entry = entry->Next;
  if (!entry) return;
  unlink(entry);
  VnFree(entry);
  VnCountResourcesMemory(-(int32_t)sizeof(VnResourceEntry));
}

void VnCountResourceRecords(VnRuntimeRecords* aRecords) {
  // The test's leak check reads this count and expects 0 before it drops the heap.
  aRecords->Resources = VnListLength(gRegistry);
}
