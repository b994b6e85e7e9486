/*
 * Checks each census entry's class table, then one object built from it. CensusOf reads the
 * table's size, name and slot words, creates and locks the object, compares its class and
 * collector class words, and has CheckEmbedded walk the embedded objects of each class level. It
 * then restores the class word and unlocks the object for the collector. ClassCensus turns each
 * problem into a GoogleTest failure naming the class. Problems pile up as strings, so one failed
 * check does not hide the others.
 */
#include "support/vnclass_census.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vntest {
namespace {

const uint8_t* At(const XObject* aObject, uint32_t aOffset) {
  return reinterpret_cast<const uint8_t*>(aObject) + aOffset;
}

std::string Hex(const void* aAddress) {
  char text[32];
  snprintf(text, sizeof text, "%p", aAddress);
  return text;
}

// The embedded objects of one class level: each initialised (its collector
// class set and equal to its class word), owned by the object, the walk by
// instance sizes ending exactly at the range's end.
void CheckEmbedded(const XObject* aObject, VnClass aLevel, std::vector<std::string>* aProblems) {
  const uint32_t size = aLevel->InstanceSize;
  const uint32_t from = VnBoundPos(aLevel->Bounds[0], size);
  const uint32_t to = VnBoundPos(aLevel->Bounds[1], size);
  const std::string level = aLevel->Name ? aLevel->Name : "?";
  // The walk reads each embedded object's header at offset, starting at the range's start.
  uint32_t offset = from;
  while (offset < to) {
    const XObject* member = reinterpret_cast<const XObject*>(At(aObject, offset));
    if (!member->_CollectorClass || member->_CollectorClass->Magic != VN_CLASS_MAGIC) {
      aProblems->push_back(level + ": the embedded object at offset " + std::to_string(offset) +
                           " is not initialised (its __Init did not run)");
      // Stop at the first uninitialised member: without its collector class its size is unknown,
      // so the walk cannot step past it.
      return;
    }
    if (member->_Class != member->_CollectorClass)
      aProblems->push_back(level + ": the embedded " + member->_CollectorClass->Name +
                           " at offset " + std::to_string(offset) +
                           " has another class word than its collector class");
    if (member->_Owner != aObject)
      aProblems->push_back(level + ": the embedded " + member->_CollectorClass->Name +
                           " at offset " + std::to_string(offset) +
                           " is not owned by the object (owner " + Hex(member->_Owner) + ")");
    // Step by the member's own instance size. For example, a range 16..48 holding two 16-byte
    // members ends exactly at 48, while a wrong size overshoots or stops short and is reported
    // below.
    offset += member->_CollectorClass->InstanceSize;
  }
  if (offset != to)
    aProblems->push_back(level + ": the embedded walk ends at " + std::to_string(offset) +
                         ", the range at " + std::to_string(to));
}

}  // namespace

std::vector<std::string> CensusOf(const CensusEntry& aEntry) {
  std::vector<std::string> problems;
  const VnClass cls = aEntry.Class;
  const std::string name = cls && cls->Name ? cls->Name : "?";
  if (!cls || cls->Magic != VN_CLASS_MAGIC) return {"not a class table"};
  if (cls->InstanceSize != aEntry.InstanceSize)
    problems.push_back("instance size " + std::to_string(cls->InstanceSize) + ", struct " +
                       std::to_string(aEntry.InstanceSize));
  if (!strstr(cls->Name, "::")) problems.push_back("class name without the unit: " + name);

  // The table's slots: every one filled, then the null end word.
  if (aEntry.SlotCount) {
    // The slot words start right after the VnMethodTable header.
    const void* const* words = reinterpret_cast<const void* const*>(
        reinterpret_cast<const uint8_t*>(cls) + sizeof(VnMethodTable));
    for (uint32_t i = 0; i < aEntry.SlotCount; i++)
      if (!words[i]) problems.push_back("slot " + std::to_string(i + 3) + " is null");
    // The table holds SlotCount slot words plus this null end word.
    if (words[aEntry.SlotCount]) problems.push_back("the slots do not end with a null word");
  }

  XObject* object = VnNewObjectIndirect(cls, aEntry.Argument);
  if (!object) return {"could not be created"};
  // The lock keeps the object from being collected while it is checked.
  VnLockObject(object);
  if (object->_Class != cls)
    problems.push_back(std::string("class word after construction is ") +
                       (object->_Class ? object->_Class->Name : "null") +
                       " (VnInitObjectClass missing?)");
  if (object->_CollectorClass != cls)
    problems.push_back(std::string("collector class after construction is ") +
                       (object->_CollectorClass ? object->_CollectorClass->Name : "null"));
  // Levels without a Base are not walked.
  for (VnClass level = cls; level && level->Base; level = level->Base)
    CheckEmbedded(object, level, &problems);
  // A class word left wrong would make the collector free the object as
  // another class: put it right before the object goes.
  object->_Class = cls;
  // The object is not freed here; once unlocked, the collector takes it.
  VnUnlockObject(object);
  return problems;
}

void ClassCensus(std::initializer_list<CensusEntry> aEntries) {
  for (const CensusEntry& entry : aEntries) {
    const std::string name = entry.Class && entry.Class->Name ? entry.Class->Name : "?";
    // ADD_FAILURE is non-fatal, so the remaining problems and entries are still reported.
    for (const std::string& problem : CensusOf(entry)) ADD_FAILURE() << name << ": " << problem;
  }
}

}  // namespace vntest
