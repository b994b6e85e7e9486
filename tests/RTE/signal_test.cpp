// Slots, signals and observers: queueing and merging, delivery order, the
// depth limit of self-posting slots, idle signals, observers, and the
// collector's hooks (marks simulated through the collector word).
#include "support/vntest.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

XObject* const kMarked = reinterpret_cast<XObject*>(uintptr_t{1});

struct Delivery {
  XObject* Receiver;
  XObject* Sender;
  bool operator==(const Delivery&) const = default;
};

std::vector<Delivery> gLog;
// What a slot does when it is called, after logging the call (by receiver).
std::map<XObject*, std::function<void(XObject*)>> gActions;

void LogSlot(XObject* aThis, XObject* aSender) {
  gLog.push_back({aThis, aSender});
  auto action = gActions.find(aThis);
  if (action != gActions.end()) action->second(aSender);
}

// A second procedure, so that one object can carry two different slots.
void OtherSlot(XObject* aThis, XObject* aSender) { LogSlot(aThis, aSender); }

void GetterA() {}
void GetterB() {}
void Setter() {}

class Signals : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
    gLog.clear();
    gActions.clear();
    ASSERT_EQ(VnAnyPendingSignals(), 0);
    baseline_ = VnObjectsMemory;
  }

  // Nothing is marked: the hooks drop every record the test left behind.
  void TearDown() override {
    for (XObject& object : objects_) object._GCT = nullptr;
    VnDiscardSignals();
    VnDisposeObservers();
    EXPECT_EQ(VnAnyPendingSignals(), 0);
    EXPECT_EQ(VnObjectsMemory, baseline_);
    EXPECT_EQ(VnVerifyHeap(), 1);
    gActions.clear();
  }

  XObject* Obj(int aIndex) { return &objects_[aIndex]; }
  VnSlot Slot(int aIndex) { return VnNewSlot(Obj(aIndex), LogSlot); }
  int32_t Held() const { return VnObjectsMemory - baseline_; }

  static constexpr int32_t kSignal = (int32_t)sizeof(VnSignalRecord);
  static constexpr int32_t kObserver = (int32_t)sizeof(VnObserverRecord);

  XObject objects_[8] = {};
  int32_t baseline_ = 0;
};

TEST(SignalRecords, BoardSizes) {
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnSlot), 8u);
  EXPECT_EQ(sizeof(VnSignalRecord), 24u);
  EXPECT_EQ(sizeof(VnObserverRecord), 24u);
#else
  GTEST_SKIP() << "the board's figures hold on 32-bit builds";
#endif
}

TEST(Slots, NewCompareAndNull) {
  XObject a{}, b{};
  const VnSlot slot = VnNewSlot(&a, LogSlot);
  EXPECT_EQ(slot.Object, &a);
  EXPECT_EQ(slot.Proc, &LogSlot);

  struct Case {
    VnSlot First, Second;
    int32_t Comp;
  } cases[] = {
      {slot, VnNewSlot(&a, LogSlot), 0},
      {slot, VnNewSlot(&b, LogSlot), 1},
      {slot, VnNewSlot(&a, OtherSlot), 1},
      {VnNullSlot, VnNewSlot(nullptr, nullptr), 0},
      {VnNullSlot, slot, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(VnCompSlot(c.First, c.Second), c.Comp);

  EXPECT_EQ(VnIsSlotNull(VnNullSlot), 1);
  EXPECT_EQ(VnIsSlotNull(slot), 0);
  EXPECT_EQ(VnIsSlotNull(VnNewSlot(nullptr, LogSlot)), 0);  // procedure alone
  EXPECT_EQ(VnIsSlotNull(VnNewSlot(&a, nullptr)), 0);
}

TEST_F(Signals, ImmediateSignalCallsAtOnce) {
  VnSignal(Slot(0), Obj(1));
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), Obj(1)}}));
  VnSignal(VnNullSlot, Obj(1));
  VnSignal(VnNewSlot(nullptr, LogSlot), Obj(1));  // a null object is a null slot
  EXPECT_EQ(gLog.size(), 1u);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
}

TEST_F(Signals, NullSlotsAreNotQueued) {
  VnPostSignal(VnNullSlot, Obj(1));
  VnIdleSignal(VnNewSlot(nullptr, LogSlot), Obj(1));
  EXPECT_EQ(VnAnyPendingSignals(), 0);
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(VnProcessSignals(), 0);
}

TEST_F(Signals, SamePostTwiceIsDeliveredOnceWithTheSecondSender) {
  VnPostSignal(Slot(0), Obj(4));
  VnPostSignal(Slot(1), Obj(5));
  VnPostSignal(VnNewSlot(Obj(0), OtherSlot), Obj(6));  // another slot of object 0
  VnPostSignal(Slot(0), Obj(7));                       // moves to the tail
  EXPECT_EQ(Held(), 3 * kSignal);
  EXPECT_EQ(VnAnyPendingSignals(), 1);

  EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(1), Obj(5)}, {Obj(0), Obj(6)}, {Obj(0), Obj(7)}}));
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
  EXPECT_EQ(VnProcessSignals(), 0);
}

TEST_F(Signals, RepostOfTheTailKeepsItsPlace) {
  VnPostSignal(Slot(0), nullptr);
  VnPostSignal(Slot(1), nullptr);
  VnPostSignal(Slot(1), Obj(3));
  VnProcessSignals();
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), nullptr}, {Obj(1), Obj(3)}}));
}

TEST_F(Signals, PostsFromADeliveryJoinTheTailOfTheSameCall) {
  gActions[Obj(0)] = [this](XObject*) {
    VnPostSignal(Slot(2), Obj(0));
    VnPostSignal(Slot(1), Obj(0));  // already queued behind: merged, moved to the tail
  };
  VnPostSignal(Slot(0), nullptr);
  VnPostSignal(Slot(1), nullptr);
  EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), nullptr}, {Obj(2), Obj(0)}, {Obj(1), Obj(0)}}));
  EXPECT_EQ(Held(), 0);
}

TEST_F(Signals, SelfPostChainIsCutAtTheFourthWith308) {
  int posts = 0;
  gActions[Obj(0)] = [&](XObject*) {
    posts++;
    VnPostSignal(Slot(0), Obj(1));
  };
  VnPostSignal(Slot(0), nullptr);
  EXPECT_EQ(VnProcessSignals(), 1);

  // The original delivery and three self-posted ones; the fourth post fails.
  EXPECT_EQ(gLog.size(), 4u);
  EXPECT_EQ(posts, 4);
  const std::string console = vntest::TakeConsole();
  EXPECT_NE(console.find("VNTR ERROR: code: 308"), std::string::npos) << console;
  EXPECT_EQ(console.find("VNTR ERROR", console.find("code: 308") + 1), std::string::npos)
      << "one refusal only: " << console;
  EXPECT_EQ(VnAnyPendingSignals(), 0);
  EXPECT_EQ(Held(), 0);

  // The depth belongs to the chain: a fresh post starts a new one.
  gLog.clear();
  VnPostSignal(Slot(0), nullptr);
  VnProcessSignals();
  EXPECT_EQ(gLog.size(), 4u);
}

// The search stops at the first record of the slot. A slot posting itself
// twice from its own delivery finds the record being delivered both times,
// so both posts queue (depth 1 each) and both arrive, in order.
TEST_F(Signals, TheFirstRecordOfASlotDecidesItsPost) {
  int deliveries = 0;
  gActions[Obj(0)] = [&](XObject*) {
    if (deliveries++ > 0) return;
    VnPostSignal(Slot(0), Obj(1));
    VnPostSignal(Slot(0), Obj(2));  // not merged into the record posted just now
    EXPECT_EQ(Held(), 3 * kSignal);
  };
  VnPostSignal(Slot(0), nullptr);
  EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), nullptr}, {Obj(0), Obj(1)}, {Obj(0), Obj(2)}}));
  EXPECT_EQ(Held(), 0);
}

TEST_F(Signals, IdleSelfPostsAreNotLimited) {
  gActions[Obj(0)] = [this](XObject*) { VnIdleSignal(Slot(0), nullptr); };
  VnIdleSignal(Slot(0), nullptr);
  EXPECT_EQ(VnProcessSignals(), 0);  // moves the idle queue over
  for (int i = 0; i < 6; i++) EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gLog.size(), 6u);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(Signals, IdleSignalFromADeliveryArrivesInTheNextCall) {
  gActions[Obj(0)] = [this](XObject*) {
    VnIdleSignal(Slot(1), Obj(4));
    VnIdleSignal(Slot(2), Obj(4));
    VnIdleSignal(Slot(1), Obj(5));  // merged in the idle queue too
  };
  VnPostSignal(Slot(0), nullptr);
  EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), nullptr}}));
  EXPECT_EQ(VnAnyPendingSignals(), 1);
  EXPECT_EQ(Held(), 2 * kSignal);

  EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), nullptr}, {Obj(2), Obj(4)}, {Obj(1), Obj(5)}}));
  EXPECT_EQ(VnProcessSignals(), 0);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
}

TEST_F(Signals, IdleSignalOutsideDeliveryWaitsForTwoCalls) {
  VnIdleSignal(Slot(0), nullptr);
  EXPECT_EQ(VnAnyPendingSignals(), 1);
  EXPECT_EQ(VnProcessSignals(), 0);
  EXPECT_TRUE(gLog.empty());
  EXPECT_EQ(VnProcessSignals(), 1);
  EXPECT_EQ(gLog.size(), 1u);
}

TEST_F(Signals, MovedIdleSignalMergesWithALaterPost) {
  VnIdleSignal(Slot(0), Obj(4));
  VnProcessSignals();
  VnPostSignal(Slot(1), nullptr);
  VnPostSignal(Slot(0), Obj(5));
  VnProcessSignals();
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(1), nullptr}, {Obj(0), Obj(5)}}));
}

// ---------------------------------------------------------------- observers

TEST_F(Signals, ObserverAttachDetachRules) {
  const VnRef ref = VnNewRef(Obj(5), GetterA, Setter);
  struct Case {
    const char* What;
    std::function<int32_t()> Attach, Detach;
  } cases[] = {
      {"global", [&] { return VnAttachObserver(Slot(0), 7); },
       [&] { return VnDetachObserver(Slot(0), 7); }},
      {"object", [&] { return VnAttachObjObserver(Slot(0), Obj(4), 7); },
       [&] { return VnDetachObjObserver(Slot(0), Obj(4), 7); }},
      {"reference", [&] { return VnAttachRefObserver(Slot(0), ref, 7); },
       [&] { return VnDetachRefObserver(Slot(0), ref, 7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Detach(), 0);
    EXPECT_EQ(c.Attach(), 1);
    EXPECT_EQ(Held(), kObserver);
    EXPECT_EQ(c.Attach(), 0);  // identical record
    EXPECT_EQ(Held(), kObserver);
    EXPECT_EQ(c.Detach(), 1);
    EXPECT_EQ(c.Detach(), 0);
    EXPECT_EQ(Held(), 0);
  }

  EXPECT_EQ(VnAttachObserver(VnNullSlot, 7), 0);
  EXPECT_EQ(VnAttachObserver(VnNewSlot(nullptr, LogSlot), 7), 0);
  EXPECT_EQ(VnAttachObjObserver(VnNullSlot, Obj(4), 7), 0);
  EXPECT_EQ(VnAttachObjObserver(Slot(0), nullptr, 7), 0);
  EXPECT_EQ(VnAttachRefObserver(VnNullSlot, ref, 7), 0);
  EXPECT_EQ(VnAttachRefObserver(Slot(0), VnNewRef(nullptr, GetterA, Setter), 7), 0);
  EXPECT_EQ(Held(), 0);

  // Records differing in one field are different observers.
  EXPECT_EQ(VnAttachObjObserver(Slot(0), Obj(4), 7), 1);
  EXPECT_EQ(VnAttachObjObserver(Slot(0), Obj(4), 8), 1);
  EXPECT_EQ(VnAttachObjObserver(Slot(0), Obj(3), 7), 1);
  EXPECT_EQ(VnAttachObjObserver(VnNewSlot(Obj(0), OtherSlot), Obj(4), 7), 1);
  EXPECT_EQ(VnAttachRefObserver(Slot(0), VnNewRef(Obj(5), GetterB, Setter), 7), 1);
  EXPECT_EQ(VnAttachRefObserver(Slot(0), ref, 7), 1);
  // The setter is not part of a reference observer.
  EXPECT_EQ(VnAttachRefObserver(Slot(0), VnNewRef(Obj(5), GetterA, nullptr), 7), 0);
  EXPECT_EQ(VnDetachRefObserver(Slot(0), VnNewRef(Obj(5), GetterA, nullptr), 7), 1);
  EXPECT_EQ(Held(), 5 * kObserver);
}

TEST_F(Signals, NotificationsPostToMatchingObserversNewestFirst) {
  const VnRef refA = VnNewRef(Obj(6), GetterA, Setter);
  const VnRef refB = VnNewRef(Obj(6), GetterB, Setter);

  ASSERT_EQ(VnAttachObserver(Slot(0), 1), 1);
  ASSERT_EQ(VnAttachObserver(Slot(1), 1), 1);
  ASSERT_EQ(VnAttachObserver(Slot(2), 2), 1);
  VnNotifyObservers(1);
  VnProcessSignals();
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(1), nullptr}, {Obj(0), nullptr}}));

  gLog.clear();
  ASSERT_EQ(VnAttachObjObserver(Slot(0), Obj(5), 3), 1);
  ASSERT_EQ(VnAttachObjObserver(Slot(1), Obj(4), 3), 1);
  ASSERT_EQ(VnAttachObjObserver(Slot(2), Obj(5), 3), 1);
  ASSERT_EQ(VnAttachObjObserver(Slot(3), Obj(5), 4), 1);
  VnNotifyObjObservers(Obj(5), 3);
  VnNotifyObjObservers(nullptr, 3);
  VnProcessSignals();
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(2), nullptr}, {Obj(0), nullptr}}));

  gLog.clear();
  ASSERT_EQ(VnAttachRefObserver(Slot(0), refA, 0), 1);
  ASSERT_EQ(VnAttachRefObserver(Slot(1), refB, 0), 1);
  ASSERT_EQ(VnAttachRefObserver(Slot(2), refA, 0), 1);
  ASSERT_EQ(VnAttachRefObserver(Slot(3), refA, 9), 1);
  VnNotifyRefObservers(VnNewRef(Obj(6), GetterA, nullptr), 0);
  VnNotifyRefObservers(VnNewRef(nullptr, GetterA, Setter), 0);
  VnNotifyRefObservers(VnNewRef(Obj(5), GetterA, Setter), 0);
  VnProcessSignals();
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(2), nullptr}, {Obj(0), nullptr}}));
}

TEST_F(Signals, SlotObservingSeveralNotifiedItemsIsQueuedOnce) {
  ASSERT_EQ(VnAttachObjObserver(Slot(0), Obj(4), 0), 1);
  ASSERT_EQ(VnAttachObjObserver(Slot(0), Obj(5), 0), 1);
  ASSERT_EQ(VnAttachObserver(Slot(0), 0), 1);
  ASSERT_EQ(VnAttachObserver(Slot(0), 0), 0);  // twice: one record
  VnNotifyObjObservers(Obj(4), 0);
  VnNotifyObjObservers(Obj(5), 0);
  VnNotifyObservers(0);
  EXPECT_EQ(Held(), 3 * kObserver + kSignal);
  VnProcessSignals();
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), nullptr}}));
}

// ----------------------------------------------------------- collector hooks

TEST_F(Signals, MarkSignalsAppendsSendersOfReachedReceivers) {
  // Work list so far: object 0 alone (last).
  Obj(0)->_GCT = kMarked;
  Obj(1)->_GCT = kMarked;  // a marked sender inside the list

  VnPostSignal(Slot(0), Obj(4));         // receiver marked, sender not: appended
  VnPostSignal(Slot(2), Obj(5));         // receiver unmarked: nothing
  VnPostSignal(VnNewSlot(Obj(0), OtherSlot), Obj(1));  // sender already marked
  VnPostSignal(Slot(1), nullptr);        // no sender
  VnIdleSignal(Slot(1), Obj(6));         // idle queue counts too
  VnIdleSignal(VnNewSlot(Obj(1), OtherSlot), Obj(4));  // already appended above

  XObject* last = VnMarkSignals(Obj(0));
  EXPECT_EQ(last, Obj(6));
  EXPECT_EQ(Obj(0)->_GCT, Obj(4));
  EXPECT_EQ(Obj(4)->_GCT, Obj(6));
  EXPECT_EQ(Obj(6)->_GCT, kMarked);
  EXPECT_EQ(Obj(5)->_GCT, nullptr);
  EXPECT_EQ(Obj(2)->_GCT, nullptr);

  // Nothing new: the same last object comes back.
  EXPECT_EQ(VnMarkSignals(last), last);
  EXPECT_EQ(Obj(6)->_GCT, kMarked);
}

TEST_F(Signals, MarkSignalsFollowsChainsOfSenders) {
  // 0 (marked) receives from 1; 1 receives from 2: a second pass reaches 2.
  Obj(0)->_GCT = kMarked;
  VnPostSignal(Slot(1), Obj(2));
  VnPostSignal(Slot(0), Obj(1));
  XObject* last = VnMarkSignals(Obj(0));
  EXPECT_EQ(last, Obj(1));
  last = VnMarkSignals(last);
  EXPECT_EQ(last, Obj(2));
  EXPECT_EQ(Obj(1)->_GCT, Obj(2));
  EXPECT_EQ(VnMarkSignals(last), last);
}

TEST_F(Signals, SenderKeptByItsSignalSurvivesWithTheReceiver) {
  // Receiver reached, sender reachable only through the record: after the
  // mark the record and its sender survive the disposal.
  Obj(0)->_GCT = kMarked;
  VnPostSignal(Slot(0), Obj(3));
  VnMarkSignals(Obj(0));
  EXPECT_NE(Obj(3)->_GCT, nullptr);
  VnDisposeSignals();
  EXPECT_EQ(Held(), kSignal);

  // Next collection: the receiver is not reached, so nothing marks the
  // sender and the signal is disposed of.
  Obj(0)->_GCT = nullptr;
  Obj(3)->_GCT = nullptr;
  EXPECT_EQ(VnMarkSignals(nullptr), nullptr);
  EXPECT_EQ(Obj(3)->_GCT, nullptr);
  VnDisposeSignals();
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
}

TEST_F(Signals, DisposeSignalsDropsRecordsOfUnmarkedObjects) {
  Obj(0)->_GCT = kMarked;
  Obj(1)->_GCT = kMarked;
  VnPostSignal(Slot(0), nullptr);   // kept
  VnPostSignal(Slot(1), Obj(0));    // kept
  VnPostSignal(Slot(2), Obj(0));    // receiver unmarked
  VnPostSignal(VnNewSlot(Obj(0), OtherSlot), Obj(3));  // sender unmarked
  VnIdleSignal(Slot(2), nullptr);   // idle, receiver unmarked
  VnIdleSignal(Slot(1), nullptr);   // idle, kept
  VnDisposeSignals();
  EXPECT_EQ(Held(), 3 * kSignal);

  for (XObject& o : objects_) o._GCT = nullptr;
  VnProcessSignals();
  VnProcessSignals();
  EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), nullptr}, {Obj(1), Obj(0)}, {Obj(1), nullptr}}));
}

TEST_F(Signals, DisposeObserversDropsRecordsOfUnmarkedObjects) {
  Obj(0)->_GCT = kMarked;
  Obj(4)->_GCT = kMarked;
  ASSERT_EQ(VnAttachObserver(Slot(0), 1), 1);                      // kept
  ASSERT_EQ(VnAttachObserver(Slot(1), 1), 1);                      // slot object unmarked
  ASSERT_EQ(VnAttachObjObserver(Slot(0), Obj(4), 1), 1);           // kept
  ASSERT_EQ(VnAttachObjObserver(Slot(0), Obj(5), 1), 1);           // observed unmarked
  ASSERT_EQ(VnAttachRefObserver(Slot(0), VnNewRef(Obj(4), GetterA, Setter), 1), 1);  // kept
  ASSERT_EQ(VnAttachRefObserver(Slot(0), VnNewRef(Obj(5), GetterA, Setter), 1), 1);  // dropped
  ASSERT_EQ(VnAttachRefObserver(Slot(2), VnNewRef(Obj(4), GetterA, Setter), 1), 1);  // dropped
  VnDisposeObservers();
  EXPECT_EQ(Held(), 3 * kObserver);

  EXPECT_EQ(VnDetachObserver(Slot(0), 1), 1);
  EXPECT_EQ(VnDetachObserver(Slot(1), 1), 0);
  EXPECT_EQ(VnDetachObjObserver(Slot(0), Obj(4), 1), 1);
  EXPECT_EQ(VnDetachObjObserver(Slot(0), Obj(5), 1), 0);
  EXPECT_EQ(VnDetachRefObserver(Slot(0), VnNewRef(Obj(4), GetterA, Setter), 1), 1);
  EXPECT_EQ(Held(), 0);
}

TEST_F(Signals, DiscardSignalsEmptiesBothQueues) {
  Obj(0)->_GCT = kMarked;  // marks do not matter here
  VnPostSignal(Slot(0), Obj(1));
  VnPostSignal(Slot(2), nullptr);
  VnIdleSignal(Slot(3), nullptr);
  EXPECT_EQ(Held(), 3 * kSignal);
  VnDiscardSignals();
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
  EXPECT_EQ(VnProcessSignals(), 0);
  EXPECT_EQ(VnProcessSignals(), 0);
  EXPECT_TRUE(gLog.empty());
}

// A collection that runs from inside a delivery (a slot releasing the last
// lock, for instance) must leave the record being delivered to its delivery,
// which frees it once the slot returns.
TEST_F(Signals, CollectionDuringDeliveryKeepsTheDeliveredRecord) {
  struct Case {
    const char* What;
    void (*Hook)();
  } cases[] = {{"discard", VnDiscardSignals}, {"dispose", VnDisposeSignals}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    gLog.clear();
    int32_t heldInSlot = -1;
    bool first = true;
    gActions[Obj(0)] = [&](XObject*) {
      if (!first) return;
      first = false;
      VnPostSignal(Slot(1), nullptr);
      VnIdleSignal(Slot(2), nullptr);
      c.Hook();  // nothing is marked: everything but the delivered record goes
      heldInSlot = Held();
      // The record is still the queue's head: a self-post chains from it.
      VnPostSignal(Slot(0), Obj(3));
    };
    VnPostSignal(Slot(0), nullptr);
    VnPostSignal(Slot(4), nullptr);
    EXPECT_EQ(VnProcessSignals(), 1);
    EXPECT_EQ(heldInSlot, kSignal);
    gActions.erase(Obj(0));
    EXPECT_EQ(gLog, (std::vector<Delivery>{{Obj(0), nullptr}, {Obj(0), Obj(3)}}));
    EXPECT_EQ(VnProcessSignals(), 0);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(VnVerifyHeap(), 1);
    EXPECT_EQ(vntest::TakeConsole(), "");
  }
}

// ----------------------------------------------------- stack check, memory

TEST_F(Signals, OperationsBeginWithTheStackCheck) {
  // A registered range that excludes this thread's stack.
  const uintptr_t start = VnStackStartAddress, end = VnStackEndAddress;
  VnStackStartAddress = 16;
  VnStackEndAddress = 32;
  const VnRef ref = VnNewRef(Obj(4), GetterA, Setter);
  const std::function<void()> checked[] = {
      [&] { VnSignal(Slot(0), nullptr); },
      [&] { VnPostSignal(Slot(0), nullptr); },
      [&] { VnIdleSignal(Slot(0), nullptr); },
      [&] { VnProcessSignals(); },
      [&] { VnAttachObserver(Slot(0), 0); },
      [&] { VnAttachObjObserver(Slot(0), Obj(4), 0); },
      [&] { VnAttachRefObserver(Slot(0), ref, 0); },
      [&] { VnDetachObserver(Slot(0), 0); },
      [&] { VnDetachObjObserver(Slot(0), Obj(4), 0); },
      [&] { VnDetachRefObserver(Slot(0), ref, 0); },
      [&] { VnNotifyObservers(0); },
      [&] { VnNotifyObjObservers(Obj(4), 0); },
      [&] { VnNotifyRefObservers(ref, 0); },
  };
  int index = 0;
  for (const auto& operation : checked) {
    SCOPED_TRACE(index++);
    vntest::ClearConsole();
    VN_EXPECT_PANIC(operation());
    EXPECT_NE(vntest::Console().find("VNTR ERROR: code: 395"), std::string::npos);
  }
  EXPECT_FALSE(vntest::Panics([&] {
    VnNewSlot(Obj(0), LogSlot);
    VnCompSlot(Slot(0), Slot(1));
    VnIsSlotNull(Slot(0));
    VnAnyPendingSignals();
    VnMarkSignals(nullptr);
    VnDisposeObservers();
    VnDisposeSignals();
    VnDiscardSignals();
  }));
  VnStackStartAddress = start;
  VnStackEndAddress = end;
  vntest::ClearConsole();
  EXPECT_TRUE(gLog.empty());
  EXPECT_EQ(Held(), 0);
}

TEST_F(Signals, NoMemoryForARecordPanicsWithItsError) {
  vntest::InitHeap(4096);
  baseline_ = VnObjectsMemory;
  std::vector<void*> blocks;
  for (int32_t size : {256, 8})
    while (void* block = VnAlloc(size)) blocks.push_back(block);

  const VnRef ref = VnNewRef(Obj(4), GetterA, Setter);
  struct Case {
    const char* Code;
    std::function<void()> Operation;
  } cases[] = {
      {"code: 4", [&] { VnPostSignal(Slot(0), nullptr); }},
      {"code: 4", [&] { VnIdleSignal(Slot(0), nullptr); }},
      {"code: 7", [&] { VnAttachObserver(Slot(0), 0); }},
      {"code: 5", [&] { VnAttachObjObserver(Slot(0), Obj(4), 0); }},
      {"code: 6", [&] { VnAttachRefObserver(Slot(0), ref, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    vntest::ClearConsole();
    VN_EXPECT_PANIC(c.Operation());
    const std::string console = vntest::TakeConsole();
    EXPECT_NE(console.find(std::string("VNTR ERROR: ") + c.Code + "\r\n"), std::string::npos)
        << console;
    EXPECT_NE(console.find("PANIC: System halted"), std::string::npos);
  }
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
  for (void* block : blocks) VnFree(block);
}

}  // namespace
