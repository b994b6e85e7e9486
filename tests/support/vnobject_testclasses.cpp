#include "support/vnobject_testclasses.h"

#include <algorithm>

namespace vnobj {

std::vector<int32_t> gDone;
std::vector<int32_t> gReInit;
std::map<int32_t, std::function<void(XObject*)>> gDoneActions;

std::string TakeLines() {
  std::string text = vntest::TakeConsole();
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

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
  gDoneActions.clear();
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
  locks_.erase(std::find(locks_.begin(), locks_.end(), aObject));
}

}  // namespace vnobj

using vnobj::gDone;
using vnobj::gDoneActions;
using vnobj::gReInit;

// --- TestLeaf ------------------------------------------------------------------

void TestLeaf__Init(TestLeaf* _this, XObject* aLink, uintptr_t aArg) {
  XObject__Init(&_this->_Super, aLink, aArg);
  VnInitObjectClass(_this, VN_CLASS(TestLeaf));
  _this->Id = (int32_t)aArg;
}
void TestLeaf__ReInit(TestLeaf* _this) { XObject__ReInit(&_this->_Super); }
void TestLeaf__Done(TestLeaf* _this) {
  VnDoneObjectClass(_this, VN_CLASS(XObject));
  XObject__Done(&_this->_Super);
}
VN_DEFINE_CLASS(TestLeaf, XObject, "Test::Leaf", VN_OFFSET(TestLeaf, Ref),
                VN_OFFSET(TestLeaf, Ref), VN_OFFSET(TestLeaf, Id), VN_OFFSET(TestLeaf, Id),
                VN_OFFSET(TestLeaf, Id), VN_OFFSET(TestLeaf, Id));

// --- TestNode ------------------------------------------------------------------

void TestNode__Init(TestNode* _this, XObject* aLink, uintptr_t aArg) {
  XObject__Init(&_this->_Super, aLink, aArg);
  VnInitObjectClass(_this, VN_CLASS(TestNode));
  TestLeaf__Init(&_this->Leaf1, &_this->_Super, 1);
  TestLeaf__Init(&_this->Leaf2, &_this->_Super, 2);
  TestLeaf__Init(&_this->Leaf3, &_this->_Super, 3);
  _this->Id = (int32_t)aArg;
}
void TestNode__ReInit(TestNode* _this) {
  gReInit.push_back(_this->Id);
  XObject__ReInit(&_this->_Super);
}
void TestNode__Done(TestNode* _this) {
  gDone.push_back(_this->Id);
  auto action = gDoneActions.find(_this->Id);
  if (action != gDoneActions.end()) action->second(&_this->_Super);
  VnDoneObjectClass(_this, VN_CLASS(XObject));
  TestLeaf__Done(&_this->Leaf3);
  TestLeaf__Done(&_this->Leaf2);
  TestLeaf__Done(&_this->Leaf1);
  XObject__Done(&_this->_Super);
}
VN_DEFINE_CLASS(TestNode, XObject, "Test::Node", VN_OFFSET(TestNode, Leaf1),
                VN_OFFSET(TestNode, Ref1), VN_OFFSET(TestNode, Slot), VN_OFFSET(TestNode, Prop),
                VN_OFFSET(TestNode, Str1), VN_OFFSET(TestNode, Id));

// --- TestDerived ---------------------------------------------------------------

void TestDerived__Init(TestDerived* _this, XObject* aLink, uintptr_t aArg) {
  TestNode__Init(&_this->_Super, aLink, aArg);
  VnInitObjectClass(_this, VN_CLASS(TestDerived));
}
void TestDerived__ReInit(TestDerived* _this) { TestNode__ReInit(&_this->_Super); }
void TestDerived__Done(TestDerived* _this) {
  VnDoneObjectClass(_this, VN_CLASS(TestNode));
  TestNode__Done(&_this->_Super);
}
VN_DEFINE_CLASS(TestDerived, TestNode, "Test::Derived", VN_OFFSET(TestDerived, Extra),
                VN_OFFSET(TestDerived, Extra), VN_OFFSET(TestDerived, Name),
                VN_OFFSET(TestDerived, Name), VN_OFFSET(TestDerived, Name),
                VN_OFFSET(TestDerived, Value));

// --- TestPlain -----------------------------------------------------------------

void TestPlain__Init(TestPlain* _this, XObject* aLink, uintptr_t aArg) {
  XObject__Init(&_this->_Super, aLink, aArg);
  VnInitObjectClass(_this, VN_CLASS(TestPlain));
  _this->Id = (int32_t)aArg;
}
void TestPlain__ReInit(TestPlain* _this) {
  gReInit.push_back(_this->Id);
  XObject__ReInit(&_this->_Super);
}
void TestPlain__Done(TestPlain* _this) {
  gDone.push_back(_this->Id);
  VnDoneObjectClass(_this, VN_CLASS(XObject));
  XObject__Done(&_this->_Super);
}
VN_DEFINE_CLASS(TestPlain, XObject, "Test::Plain", 0, 0, 0, 0, 0, 0);
