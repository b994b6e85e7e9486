/*
 * Implements the lifecycle functions of the test classes and the object-test fixture. Each class's
 * __Init calls its superclass first, then its own class setup, then its embedded members and Id,
 * and __Done undoes these steps in reverse order. TestNode and TestPlain write their Id to gDone
 * and gReInit so tests can check the order in which the collector runs them. TestNode's __Done
 * also runs any action registered for that Id in gDoneActions. ObjectTest records the memory
 * counters in SetUp, and TearDown releases the test's locks, reclaims memory and expects each
 * counter back at its recorded value.
 */
#include "support/vnobject_testclasses.h"

#include <algorithm>

namespace vnobj {

// Filled by the __Done and __ReInit functions below; SetUp empties them for each test.
std::vector<int32_t> gDone;
std::vector<int32_t> gReInit;
std::map<int32_t, std::function<void(XObject*)>> gDoneActions;

// Carriage returns are removed so expectations can be written with plain "\n" line ends.
std::string TakeLines() {
  std::string text = vntest::TakeConsole();
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// Fails at once if an earlier test left objects, because the counters recorded next would
// otherwise not start from an empty state.
void ObjectTest::SetUp() {
  vntest::InitHeap();
  vntest::ClearConsole();
  gDone.clear();
  gReInit.clear();
  gDoneActions.clear();
  VnSetStackAddressArea(nullptr, nullptr);
  ASSERT_EQ(VnNoOfObjects, 0) << "objects left by an earlier test";
  objectsMemory_ = VnObjectsMemory;
  stringsMemory_ = VnStringsMemory;
}

void ObjectTest::TearDown() {
  VnSetStackAddressArea(nullptr, nullptr);
  // Emptied before the reclaim, so actions a test registered do not run during the __Done calls
  // that the reclaim may trigger.
  gDoneActions.clear();
  // Unlocks everything the test locked through Lock() and still holds, before the full release and
  // the checks below.
  for (XObject* object : locks_) VnUnlockObject(object);
  locks_.clear();
  VnReclaimMemory();
  EXPECT_EQ(VnNoOfObjects, 0);
  EXPECT_EQ(VnObjectsMemory, objectsMemory_);
  EXPECT_EQ(VnStringsMemory, stringsMemory_);
  EXPECT_EQ(VnVerifyHeap(), 1);
}

void ObjectTest::Lock(XObject* aObject) {
  VnLockObject(aObject);
  locks_.push_back(aObject);
}

void ObjectTest::Unlock(XObject* aObject) {
  VnUnlockObject(aObject);
  // Removes only the first matching entry, so an object locked twice still has one recorded lock.
  locks_.erase(std::find(locks_.begin(), locks_.end(), aObject));
}

}  // namespace vnobj

using vnobj::gDone;
using vnobj::gDoneActions;
using vnobj::gReInit;

// --- TestLeaf ------------------------------------------------------------------

void TestLeaf__Init(TestLeaf* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // The creation argument becomes the Id, cast to 32 bits.
  _this->Id = (int32_t)aArg;
}
void TestLeaf__ReInit(TestLeaf* _this) { VnReInitSuper(_this); }
void TestLeaf__Done(TestLeaf* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestLeaf, "Test::Leaf", VN_EMBEDDED(), VN_OBJECTS(Ref), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

// --- TestNode ------------------------------------------------------------------

void TestNode__Init(TestNode* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // The embedded leaves are set up after the class itself, in declaration order; __Done releases
  // them in the reverse order.
  VnInitMember(&_this->Leaf1, _this, 1);
  VnInitMember(&_this->Leaf2, _this, 2);
  VnInitMember(&_this->Leaf3, _this, 3);
  _this->Id = (int32_t)aArg;
}
void TestNode__ReInit(TestNode* _this) {
  // The Id is logged before the superclass step runs.
  gReInit.push_back(_this->Id);
  VnReInitSuper(_this);
}
void TestNode__Done(TestNode* _this) {
  // The Id is logged and the action runs before any teardown, so the action still sees the members
  // as they were.
  gDone.push_back(_this->Id);
  auto action = gDoneActions.find(_this->Id);
  // The action is passed the object's XObject header, so one std::function type serves every
  // registered id.
  if (action != gDoneActions.end()) action->second(&_this->_Super);
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Leaf3);
  VnDoneMember(&_this->Leaf2);
  VnDoneMember(&_this->Leaf1);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestNode, "Test::Node", VN_EMBEDDED(Leaf1, Leaf2, Leaf3), VN_OBJECTS(Ref1, Ref2),
                VN_SLOTS(Slot), VN_REFS(Prop), VN_STRINGS(Str1, Str2));

// --- TestDerived ---------------------------------------------------------------

void TestDerived__Init(TestDerived* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TestDerived__ReInit(TestDerived* _this) { VnReInitSuper(_this); }
void TestDerived__Done(TestDerived* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestDerived, "Test::Derived", VN_EMBEDDED(), VN_OBJECTS(Extra), VN_SLOTS(), VN_REFS(),
                VN_STRINGS(Name));

// --- TestPlain -----------------------------------------------------------------

void TestPlain__Init(TestPlain* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Id = (int32_t)aArg;
}
void TestPlain__ReInit(TestPlain* _this) {
  gReInit.push_back(_this->Id);
  VnReInitSuper(_this);
}
void TestPlain__Done(TestPlain* _this) {
  gDone.push_back(_this->Id);
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestPlain, "Test::Plain", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
