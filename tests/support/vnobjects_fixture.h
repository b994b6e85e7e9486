// A test of class-library objects without the graphics engine: a fresh
// heap, an empty console and virtual time from the tick the test names. At
// the end the objects it kept are released and collected, and their memory
// must be back where it started (aLeft says what would be left over), no
// runtime timer pending, the heap intact and the console still empty.
#ifndef VNTEST_OBJECTS_FIXTURE_H
#define VNTEST_OBJECTS_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/vntest.h"
#include "vnrte.h"

namespace vntest {

class ObjectsTest : public ::testing::Test {
 protected:
  ObjectsTest(uint32_t aStart, const char* aLeft) : start_(aStart), left_(aLeft) {}

  void SetUp() override {
    InitHeap();
    ClearConsole();
    SetTicks(start_);
    objects_ = VnObjectsMemory;
  }
  void TearDown() override {
    for (XObject* object : locked_) VnUnlockObject(object);
    locked_.clear();
    VnReclaimMemory();  // no lock left: every object goes, its __Done runs
    EXPECT_EQ(VnObjectsMemory, objects_) << left_;
    EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF);
    EXPECT_EQ(VnVerifyHeap(), 1);
    EXPECT_EQ(TakeConsole(), "");
  }

  // Locks the object for the test's time (or until Unlock).
  template <class T>
  T* Locked(T* aObject) {
    VnLockObject(VnObj(aObject));
    locked_.push_back(VnObj(aObject));
    return aObject;
  }
  void Unlock(XObject* aObject) {
    VnUnlockObject(aObject);
    std::erase(locked_, aObject);
  }

 private:
  uint32_t start_;
  const char* left_;
  int32_t objects_ = 0;
  std::vector<XObject*> locked_;
};

}  // namespace vntest

#endif
