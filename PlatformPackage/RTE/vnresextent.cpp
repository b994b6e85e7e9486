/*
 * Runtime environment: the sizes of the resource arrays.
 *
 * The converters emit one record beside every array of resource data they
 * generate (VN_RESOURCE_EXTENT); the linker gathers the records of the
 * section VnResourceExtents into one array between its __start_ and
 * __stop_ symbols. The readers of bitmaps, fonts and string tables bound
 * what they read by them. The records are few (a handful per resource) and
 * looked up when a resource is opened or a stream expanded, so a plain walk
 * serves.
 */
#include "vnrte.h"

/* Both null when nothing linked in has a record. */
extern "C" {
extern const VnResourceExtent __start_VnResourceExtents[] __attribute__((weak, visibility("hidden")));
extern const VnResourceExtent __stop_VnResourceExtents[] __attribute__((weak, visibility("hidden")));
}

uint32_t VnResourceBytesAt(const void* aAddress) {
  const uintptr_t address = (uintptr_t)aAddress;
  const VnResourceExtent* record = __start_VnResourceExtents;
  const VnResourceExtent* const end = __stop_VnResourceExtents;
  if (address == 0 || record == nullptr || end == nullptr) return VN_RESOURCE_BYTES_UNKNOWN;
  for (; record < end; record++) {
    const uintptr_t start = (uintptr_t)record->Start;
    if (address >= start && address - start < record->Bytes)
      return record->Bytes - (uint32_t)(address - start);
  }
  return VN_RESOURCE_BYTES_UNKNOWN;
}
