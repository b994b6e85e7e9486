// Test classes of the object and collector tests: one of every member kind
// the collector follows, declared as generated classes are, a lifecycle log,
// and a fixture that leaves no object, lock or string behind.
#ifndef VNOBJECT_TESTCLASSES_H
#define VNOBJECT_TESTCLASSES_H

#include <functional>
#include <map>
#include <vector>

#include "support/vntest.h"

// A class with one object reference.
struct TestLeaf {
  XObject _Super;
  XObject* Ref;  // object reference
  int32_t Id;    // plain data
};
VN_DECLARE_CLASS(TestLeaf, XObject);

// A class with a member of every kind.
struct TestNode {
  XObject _Super;
  TestLeaf Leaf1;  // embedded objects
  TestLeaf Leaf2;
  TestLeaf Leaf3;
  XObject* Ref1;   // object references
  XObject* Ref2;
  VnSlot Slot;     // slot
  VnRef Prop;      // property reference
  VnString Str1;   // strings
  VnString Str2;
  int32_t Id;      // plain data: the creation argument
};
VN_DECLARE_CLASS(TestNode, XObject);

// A class derived from TestNode that adds a reference and a string.
struct TestDerived {
  TestNode _Super;
  XObject* Extra;
  VnString Name;
  int32_t Value;
};
VN_DECLARE_CLASS(TestDerived, TestNode);

// A class that adds nothing the collector follows.
struct TestPlain {
  XObject _Super;
  int32_t Id;
};
VN_DECLARE_CLASS(TestPlain, XObject);

namespace vnobj {

// Ids of the TestNode/TestDerived/TestPlain objects whose __Done or __ReInit
// ran, in order.
extern std::vector<int32_t> gDone;
extern std::vector<int32_t> gReInit;
// What the __Done of the object with that id does after logging.
extern std::map<int32_t, std::function<void(XObject*)>> gDoneActions;

template <class T>
T* New(VnClass aClass, int32_t aId) {
  return reinterpret_cast<T*>(VnNewObjectIndirect(aClass, (uint32_t)aId));
}
inline TestNode* NewNode(int32_t aId) { return New<TestNode>(VN_CLASS(TestNode), aId); }
inline TestDerived* NewDerived(int32_t aId) {
  return New<TestDerived>(VN_CLASS(TestDerived), aId);
}
inline TestPlain* NewPlain(int32_t aId) { return New<TestPlain>(VN_CLASS(TestPlain), aId); }

template <class T>
XObject* X(T* aObject) {
  return reinterpret_cast<XObject*>(aObject);
}

// The bytes VnObjectsMemory holds for one object of the class.
inline int32_t BlockBytes(VnClass aClass) {
  return (int32_t)(aClass->InstanceSize + sizeof(VnObjectBlock));
}

// Console text without the carriage returns of the line ends.
std::string TakeLines();

// Starts with a fresh heap and no objects; ends by unlocking what the test
// locked through Lock() and a full release, and checks that nothing stayed.
class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Lock(XObject* aObject);
  void Unlock(XObject* aObject);

  std::vector<XObject*> locks_;
  int32_t objectsMemory_ = 0;
  int32_t stringsMemory_ = 0;
};

}  // namespace vnobj

#endif
