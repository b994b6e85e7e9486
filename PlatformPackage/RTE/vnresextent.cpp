/*
 * Runtime environment: the sizes of the resource arrays.
 *
 * The converters emit one record beside every array of resource data they
 * generate (VN_RESOURCE_EXTENT); the linker gathers the records of the
 * section VnResourceExtents into one array between its __start_ and
 * __stop_ symbols. The records are constants: on the board they lie in the
 * flash with the other constants. Records written at run time (the test
 * programs' own, for resources they make in their own blocks) lie apart in
 * the writable section VnResourceExtentSlots; the firmware has none. The
 * readers of bitmaps, fonts and string tables bound what they read by
 * them. The records are few (a handful per resource) and looked up when a
 * bitmap or font is opened, a stream expanded, or a string constant loaded
 * from a table that has no block in the string cache (a plain table, or a
 * compressed one not expanded), so a plain walk serves: its cost depends on
 * the number of records, not on the size of the resource.
 */
#include "vnrte.h"

/* Both of a pair null when nothing linked in has a record there. */
extern "C" {
extern const VnResourceExtent __start_VnResourceExtents[] __attribute__((weak, visibility("hidden")));
extern const VnResourceExtent __stop_VnResourceExtents[] __attribute__((weak, visibility("hidden")));
extern const VnResourceExtent __start_VnResourceExtentSlots[]
    __attribute__((weak, visibility("hidden")));
extern const VnResourceExtent __stop_VnResourceExtentSlots[]
    __attribute__((weak, visibility("hidden")));
}

namespace {

/* The bytes from aAddress to the end of the array that a record of
   aRecord..aEnd holds it in; VN_RESOURCE_BYTES_UNKNOWN when none does. */
uint32_t BytesIn(const VnResourceExtent* aRecord, const VnResourceExtent* aEnd, uintptr_t aAddress) {
  if (aRecord == nullptr || aEnd == nullptr) return VN_RESOURCE_BYTES_UNKNOWN;
  for (; aRecord < aEnd; aRecord++) {
    const uintptr_t start = (uintptr_t)aRecord->Start;
    if (aAddress >= start && aAddress - start < aRecord->Bytes)
      return aRecord->Bytes - (uint32_t)(aAddress - start);
  }
  return VN_RESOURCE_BYTES_UNKNOWN;
}

}  // namespace

uint32_t VnResourceBytesAt(const void* aAddress) {
  const uintptr_t address = (uintptr_t)aAddress;
  if (address == 0) return VN_RESOURCE_BYTES_UNKNOWN;
  const uint32_t bytes = BytesIn(__start_VnResourceExtents, __stop_VnResourceExtents, address);
  if (bytes != VN_RESOURCE_BYTES_UNKNOWN) return bytes;
  return BytesIn(__start_VnResourceExtentSlots, __stop_VnResourceExtentSlots, address);
}
