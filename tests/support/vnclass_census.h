// The class census: one object of every class of a unit, checked for what no
// compiler sees: its class word and collector class after construction,
// every embedded object initialised and owned by the object, the embedded
// walk of each class level covering exactly its embedded range, and every
// slot of the table filled.
#ifndef VNCLASS_CENSUS_H
#define VNCLASS_CENSUS_H

#include <initializer_list>
#include <string>
#include <vector>

#include "vnrte.h"

namespace vntest {

struct CensusEntry {
  VnClass Class;
  uint32_t InstanceSize;  // sizeof of the class struct
  uint32_t SlotCount;     // slot words the class's slot struct holds
  uintptr_t Argument;     // creation argument (a resource descriptor, say)
};

// The problems found with one class, empty when it is sound. The object is
// created, checked, and left to the collector.
std::vector<std::string> CensusOf(const CensusEntry& aEntry);

// Checks every class (a GoogleTest failure per problem, naming the class).
void ClassCensus(std::initializer_list<CensusEntry> aEntries);

}  // namespace vntest

// One census entry of a declared class; a creation argument may follow.
#define VN_CENSUS(aClass, ...)                                                   \
  vntest::CensusEntry {                                                          \
    VN_CLASS(aClass), (uint32_t)sizeof(aClass), VnSlotCount<aClass>(),           \
        (uintptr_t)(0 __VA_OPT__(+(__VA_ARGS__)))                                \
  }

#endif
