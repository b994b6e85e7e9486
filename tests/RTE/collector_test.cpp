// The collector: marking through every member kind and class level, the
// sweep and its __Done order, the counters, signals and observers, auto
// objects, the full release without locks, and re-entrance.
#include <algorithm>
#include <string>
#include <vector>

#include "support/vnobject_testclasses.h"

namespace {

using vnobj::gDone;
using vnobj::gDoneActions;
using vnobj::NewDerived;
using vnobj::NewNode;
using vnobj::NewPlain;
using vnobj::X;

void NoSlot(XObject*, XObject*) {}
void NoAccessor() {}

std::vector<XObject*> gDelivered;
void RecordSlot(XObject* aThis, XObject* aSender) {
  gDelivered.push_back(aThis);
  gDelivered.push_back(aSender);
}

class Collector : public vnobj::ObjectTest {
 protected:
  void SetUp() override {
    vnobj::ObjectTest::SetUp();
    gDelivered.clear();
  }

  // The ids of the objects still in the object list, newest first.
  static std::vector<int32_t> LiveIds() {
    gDone.clear();
    vnobj::gReInit.clear();
    VnReconstructObjects();
    std::vector<int32_t> ids = vnobj::gReInit;
    vnobj::gReInit.clear();
    return ids;
  }

  static uint16_t Tag(VnString aString) { return aString[-1]; }
};

// Every collector word is back at 0 after a collection.
void ExpectUnmarked(TestNode* aNode) {
  EXPECT_EQ(aNode->_Super._GCT, nullptr);
  EXPECT_EQ(aNode->Leaf1._Super._GCT, nullptr);
  EXPECT_EQ(aNode->Leaf2._Super._GCT, nullptr);
  EXPECT_EQ(aNode->Leaf3._Super._GCT, nullptr);
}

TEST_F(Collector, FollowsEveryMemberKind) {
  // Reached from the locked root R (id 1) through each kind of member.
  TestNode* root = NewNode(1);
  TestNode* viaLeaf = NewNode(2);    // embedded object's reference
  TestNode* viaRef = NewNode(3);     // object reference
  TestNode* viaSlot = NewNode(4);    // slot object
  TestNode* viaProp = NewNode(5);    // property reference object
  TestNode* transitive = NewNode(6); // reference of a reached object
  TestNode* owner = NewNode(7);      // owner link of a reached object
  TestNode* owned = NewNode(8);
  // Not reached: a cycle and a holder of a string.
  TestNode* cycleA = NewNode(9);
  TestNode* cycleB = NewNode(10);
  TestNode* holder = NewNode(11);

  root->Leaf3.Ref = X(viaLeaf);
  root->Ref1 = X(viaRef);
  root->Slot = VnNewSlot(X(viaSlot), NoSlot);
  root->Prop = VnNewRef(X(viaProp), NoAccessor, NoAccessor);
  root->Ref2 = X(owned);
  owned->_Super._Owner = X(owner);
  viaRef->Ref2 = X(transitive);
  transitive->Ref1 = X(root);
  cycleA->Ref1 = X(cycleB);
  cycleB->Ref1 = X(cycleA);
  cycleB->Ref2 = X(root);

  root->Str1 = VnNewStringAnsi("kept");
  transitive->Str2 = VnNewStringAnsi("kept too");
  holder->Str1 = VnNewStringAnsi("dropped with its holder");
  VnNewStringAnsi("never held");
  ASSERT_NE(root->Str1, nullptr);

  Lock(X(root));
  // During the sweep the reached objects and strings carry their marks.
  bool markedDuringSweep = false;
  gDoneActions[11] = [&](XObject*) {
    markedDuringSweep = root->_Super._GCT != nullptr && owner->_Super._GCT != nullptr &&
                        root->Leaf3._Super._GCT != nullptr &&
                        (Tag(root->Str1) & VN_STRING_TAG_MARK) != 0 &&
                        cycleA->_Super._GCT == nullptr;
  };
  const int32_t objects = VnNoOfObjects;
  const int32_t objectsMemory = VnObjectsMemory;
  const int32_t strings = VnNoOfStrings;

  EXPECT_EQ(VnReclaimMemory(), 3 + 2);  // three objects, two strings
  EXPECT_EQ(gDone, (std::vector<int32_t>{11, 10, 9}));
  EXPECT_TRUE(markedDuringSweep);
  EXPECT_EQ(VnNoOfObjects, objects - 3);
  EXPECT_EQ(VnObjectsMemory, objectsMemory - 3 * vnobj::BlockBytes(VN_CLASS(TestNode)));
  EXPECT_EQ(VnNoOfStrings, strings - 2);
  EXPECT_EQ(LiveIds(), (std::vector<int32_t>{8, 7, 6, 5, 4, 3, 2, 1}));

  EXPECT_EQ(vntest::Utf8(root->Str1), "kept");
  EXPECT_EQ(Tag(root->Str1), VN_STRING_TAG_OWNED);
  EXPECT_EQ(Tag(transitive->Str2), VN_STRING_TAG_OWNED);
  for (TestNode* node : {root, viaLeaf, viaRef, viaSlot, viaProp, transitive, owner, owned})
    ExpectUnmarked(node);

  // A second collection finds the same graph and frees nothing.
  EXPECT_EQ(VnReclaimMemory(), 0);
  EXPECT_TRUE(gDone.empty());
}

TEST_F(Collector, FollowsEveryClassLevelFromTheCollectorClass) {
  TestDerived* derived = NewDerived(1);
  TestNode* viaBase = NewNode(2);
  TestNode* viaDerived = NewNode(3);
  derived->_Super.Ref1 = X(viaBase);
  derived->Extra = X(viaDerived);
  derived->Name = VnNewStringAnsi("name");
  Lock(X(derived));

  EXPECT_EQ(VnReclaimMemory(), 0);
  EXPECT_EQ(LiveIds(), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(Tag(derived->Name), VN_STRING_TAG_OWNED);

  // While only the base level's __Init has run, the derived members are not
  // valid and not followed.
  derived->_Super._Super._CollectorClass = VN_CLASS(TestNode);
  EXPECT_EQ(VnReclaimMemory(), 1 + 1);  // the object and the string of the derived level
  EXPECT_EQ(gDone, (std::vector<int32_t>{3}));
  derived->Extra = nullptr;
  derived->Name = nullptr;
  gDone.clear();

  // Before any __Init level has run, only the owner link is followed.
  TestNode* owner = NewNode(4);
  derived->_Super._Super._CollectorClass = nullptr;
  derived->_Super._Super._Owner = X(owner);
  EXPECT_EQ(VnReclaimMemory(), 1);
  EXPECT_EQ(gDone, (std::vector<int32_t>{2}));
  EXPECT_EQ(LiveIds(), (std::vector<int32_t>{4, 1}));
  derived->_Super._Super._CollectorClass = VN_CLASS(TestDerived);
}

// The walk over embedded objects ends at one whose collector class is null
// (before it, unmarked) or whose class word differs from its collector
// class (after it, marked).
struct EmbeddedCase {
  const char* What;
  void (*Prepare)(TestNode* aNode);
  std::vector<int32_t> Survivors;  // of the referents 11, 12, 13 of Leaf1..3
};

class EmbeddedWalk : public Collector, public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(EmbeddedWalk, EndsAsDocumented) {
  TestNode* node = NewNode(1);
  TestNode* referents[3] = {NewNode(11), NewNode(12), NewNode(13)};
  node->Leaf1.Ref = X(referents[0]);
  node->Leaf2.Ref = X(referents[1]);
  node->Leaf3.Ref = X(referents[2]);
  GetParam().Prepare(node);
  Lock(X(node));

  VnReclaimMemory();
  std::vector<int32_t> survivors = LiveIds();
  survivors.pop_back();  // the node itself, oldest
  std::vector<int32_t> expected = GetParam().Survivors;
  std::sort(survivors.begin(), survivors.end());
  EXPECT_EQ(survivors, expected) << GetParam().What;
  ExpectUnmarked(node);
  node->Leaf2._Super._Class = VN_CLASS(TestLeaf);
  node->Leaf2._Super._CollectorClass = VN_CLASS(TestLeaf);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmbeddedWalk,
    ::testing::Values(
        EmbeddedCase{"all initialised", [](TestNode*) {}, {11, 12, 13}},
        EmbeddedCase{"second not yet initialised",
                     [](TestNode* aNode) { aNode->Leaf2._Super._CollectorClass = nullptr; },
                     {11}},
        EmbeddedCase{"second already left its class",
                     [](TestNode* aNode) { aNode->Leaf2._Super._Class = VN_CLASS(XObject); },
                     {11, 12}}));

TEST_F(Collector, SweepsNewestFirstAndCountsEachObject) {
  for (int32_t id = 1; id <= 5; id++) NewNode(id);
  TestPlain* plain = NewPlain(6);
  TestDerived* derived = NewDerived(7);
  (void)plain;
  (void)derived;
  Lock(X(NewPlain(8)));
  const int32_t memory = VnObjectsMemory;

  EXPECT_EQ(VnReclaimMemory(), 7);
  EXPECT_EQ(gDone, (std::vector<int32_t>{7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(VnObjectsMemory, memory - 5 * vnobj::BlockBytes(VN_CLASS(TestNode)) -
                                 vnobj::BlockBytes(VN_CLASS(TestPlain)) -
                                 vnobj::BlockBytes(VN_CLASS(TestDerived)));
  EXPECT_EQ(VnNoOfObjects, 1);
}

TEST_F(Collector, WithoutLocksReleasesEverything) {
  // Objects that reach each other, and one that holds the root recorded as
  // the application root: none is locked, so every one is swept.
  TestNode* a = NewNode(1);
  TestNode* b = NewNode(2);
  TestNode* c = NewNode(3);
  a->Ref1 = X(b);
  b->Ref1 = X(a);
  c->Str1 = VnNewStringAnsi("held by c");
  VnSetAppRootObject(X(a));
  VnPostSignal(VnNewSlot(X(a), NoSlot), X(b));
  VnIdleSignal(VnNewSlot(X(b), NoSlot), nullptr);
  ASSERT_EQ(VnAttachObjObserver(VnNewSlot(X(c), NoSlot), X(a), 7), 1);

  EXPECT_EQ(VnReclaimMemory(), 3 + 1);
  EXPECT_EQ(gDone, (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(VnNoOfObjects, 0);
  EXPECT_EQ(VnGetAppRootObject(), nullptr);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
  EXPECT_EQ(VnStringsMemory, stringsMemory_);
  // The lock list was empty: nothing but the fixture's baseline remains.
  EXPECT_EQ(VnObjectsMemory, objectsMemory_);
}

TEST_F(Collector, KeepsTheSenderOfASignalToAReachedObject) {
  TestNode* receiver = NewNode(1);
  TestNode* sender = NewNode(2);          // reached only as the sender
  TestNode* senderOfSender = NewNode(3);  // sender of a signal to the sender
  TestNode* lostReceiver = NewNode(4);
  TestNode* lostSender = NewNode(5);
  Lock(X(receiver));
  VnPostSignal(VnNewSlot(X(receiver), RecordSlot), X(sender));
  VnIdleSignal(VnNewSlot(X(sender), RecordSlot), X(senderOfSender));
  VnPostSignal(VnNewSlot(X(lostReceiver), RecordSlot), X(lostSender));

  EXPECT_EQ(VnReclaimMemory(), 2);
  EXPECT_EQ(gDone, (std::vector<int32_t>{5, 4}));
  EXPECT_EQ(LiveIds(), (std::vector<int32_t>{3, 2, 1}));

  // The kept signals are delivered, the dropped one is gone.
  EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gDelivered, (std::vector<XObject*>{X(receiver), X(sender)}));
  gDelivered.clear();
  EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gDelivered, (std::vector<XObject*>{X(sender), X(senderOfSender)}));
  EXPECT_EQ(VnAnyPendingSignals(), 0);
}

TEST_F(Collector, DropsObserversOfUnreachedObjects) {
  TestNode* kept = NewNode(1);
  TestNode* lost = NewNode(2);
  Lock(X(kept));
  const int32_t before = VnObjectsMemory;
  ASSERT_EQ(VnAttachObjObserver(VnNewSlot(X(kept), NoSlot), X(kept), 1), 1);
  ASSERT_EQ(VnAttachObjObserver(VnNewSlot(X(lost), NoSlot), X(kept), 2), 1);
  ASSERT_EQ(VnAttachObjObserver(VnNewSlot(X(kept), NoSlot), X(lost), 3), 1);
  const int32_t record = (VnObjectsMemory - before) / 3;

  EXPECT_EQ(VnReclaimMemory(), 1);
  EXPECT_EQ(VnObjectsMemory, before + record - vnobj::BlockBytes(VN_CLASS(TestNode)));
  EXPECT_EQ(VnDetachObjObserver(VnNewSlot(X(kept), NoSlot), X(kept), 1), 1);
}

TEST_F(Collector, DropsAutoObjectEntriesOfUnreachedObjects) {
  static int inits = 0;
  inits = 0;
  static const VnAutoObjectProcs procs = {[](XObject*) { inits++; }, [](XObject*) {}};
  static const VnAutoObjectDescriptor descriptor = {&procs, 1, nullptr};
  const int32_t before = VnObjectsMemory;
  XObject* first = VnGetAutoObject(&descriptor, VN_CLASS(TestNode));
  EXPECT_EQ(VnObjectsMemory,
            before + (int32_t)sizeof(VnAutoObjectEntry) + vnobj::BlockBytes(VN_CLASS(TestNode)));

  // Held by a locked object: the same instance stays.
  TestNode* holder = NewNode(1);
  holder->Ref1 = first;
  Lock(X(holder));
  VnReclaimMemory();
  EXPECT_EQ(VnGetAutoObject(&descriptor, VN_CLASS(TestNode)), first);

  // Not held: entry and object go, and the next request makes a new one.
  holder->Ref1 = nullptr;
  const int32_t held = VnObjectsMemory;
  EXPECT_EQ(VnReclaimMemory(), 1);
  EXPECT_EQ(VnObjectsMemory, held - (int32_t)sizeof(VnAutoObjectEntry) -
                                 vnobj::BlockBytes(VN_CLASS(TestNode)));
  EXPECT_EQ(inits, 1);
  EXPECT_NE(VnGetAutoObject(&descriptor, VN_CLASS(TestNode)), nullptr);
  EXPECT_EQ(inits, 2);
  EXPECT_EQ(VnNoOfObjects, 2);  // the holder and the new instance
}

TEST_F(Collector, ClearsTheApplicationRootOnlyWhenSwept) {
  TestNode* root = NewNode(1);
  VnSetAppRootObject(X(root));
  Lock(X(root));
  VnReclaimMemory();
  EXPECT_EQ(VnGetAppRootObject(), X(root));
  Unlock(X(root));
  VnReclaimMemory();
  EXPECT_EQ(VnGetAppRootObject(), nullptr);
}

TEST_F(Collector, ReEnteredFromADoneReports316AndGoesOn) {
  TestNode* keeper = NewNode(1);
  Lock(X(keeper));
  NewNode(2);
  NewNode(3);
  int32_t inner = -1;
  gDoneActions[3] = [&](XObject*) { inner = VnReclaimMemory(); };

  EXPECT_EQ(VnReclaimMemory(), 2);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(gDone, (std::vector<int32_t>{3, 2}));
  std::string console = vnobj::TakeLines();
  EXPECT_NE(console.find("VNTR ERROR: code: 316\n"), std::string::npos) << console;
  EXPECT_EQ(console.find("PANIC"), std::string::npos) << console;

  // The counter is back at 0: the next collection runs.
  NewNode(4);
  EXPECT_EQ(VnReclaimMemory(), 1);
}

TEST_F(Collector, ObjectsMadeDuringTheSweepWaitForTheNextCollection) {
  Lock(X(NewNode(1)));
  NewNode(2);
  NewNode(3);
  gDoneActions[3] = [](XObject*) { NewNode(4); };

  EXPECT_EQ(VnReclaimMemory(), 2);
  EXPECT_EQ(gDone, (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(LiveIds(), (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(VnReclaimMemory(), 1);
  EXPECT_EQ(gDone, (std::vector<int32_t>{4}));
}

TEST_F(Collector, ObjectLockedTwiceNeedsTwoUnlocks) {
  TestNode* node = NewNode(1);
  Lock(X(node));
  Lock(X(node));
  Unlock(X(node));
  EXPECT_EQ(VnReclaimMemory(), 0);
  Unlock(X(node));
  EXPECT_EQ(VnReclaimMemory(), 1);
}

TEST_F(Collector, FailedStackCheckPanics) {
  char here = 0;
  const uintptr_t elsewhere = reinterpret_cast<uintptr_t>(&here) + (64u << 20);
  VnSetStackAddressArea(reinterpret_cast<void*>(elsewhere),
                        reinterpret_cast<void*>(elsewhere + 4096));
  VN_EXPECT_PANIC(VnReclaimMemory());
  VnSetStackAddressArea(nullptr, nullptr);
  std::string console = vnobj::TakeLines();
  EXPECT_EQ(console.rfind("VNTR ERROR: code: 395\n", 0), 0u) << console;
  EXPECT_NE(console.find("\nPANIC: System halted\n"), std::string::npos) << console;
  // The failed check came first: a later collection runs normally.
  NewNode(1);
  EXPECT_EQ(VnReclaimMemory(), 1);
}

}  // namespace
