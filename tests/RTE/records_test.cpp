// The count of the runtime's records by list, which the tests' heap check
// reads: every list counts its own records, named, and a record given back
// leaves nothing counted.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>

#include "support/lzw_stream_writer.h"
#include "support/vntest.h"

namespace {

void RecordsTestProc(void*) {}
void RecordsTestSlot(XObject*, XObject*) {}
void RecordsTestInvocation(void*) {}

XObject gRecordsTestReceiver{};
const VnAutoObjectProcs kRecordsTestAutoProcs = {[](XObject*) {}, [](XObject*) {}};
const VnAutoObjectDescriptor kRecordsTestAuto = {&kRecordsTestAutoProcs, 1, nullptr};
const int kRecordsTestDescriptor = 0;

VnSlot RecordsTestSlotOf() { return VnNewSlot(&gRecordsTestReceiver, RecordsTestSlot); }

class RuntimeRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap(1 << 20);
    vntest::ClearConsole();
  }
  void TearDown() override { EXPECT_EQ(vntest::TakeConsole(), ""); }
};

TEST_F(RuntimeRecords, EachListCountsItsOwnAndNothingIsLeftWhenGivenBack) {
  const lzwtest::TableData data = lzwtest::ExpandedEntries({u"one", u"two"});
  const std::vector<uint32_t> table = lzwtest::CompressedTable(data);
  const VnStringConstant constant{table.data(), data.Offsets[0]};
  // A plain table with its size record: its check keeps a record of it.
  const std::vector<uint16_t> plain16 = lzwtest::PlainTable(data);
  std::vector<uint32_t> plain((plain16.size() + 1) / 2, 0);
  std::memcpy(plain.data(), plain16.data(), plain16.size() * 2);
  const vntest::RecordedResource plainRecord(plain.data(), plain.size() * 4);
  const VnStringConstant plainConstant{plain.data(), data.Offsets[1]};
  XObject* object = nullptr;
  VnTimer* timer = nullptr;
  const struct {
    const char* left;
    std::function<void()> make;
    std::function<void()> giveBack;
  } cases[] = {
      {"1 run-time string", [] { vntest::Str("left"); }, [] { VnReclaimMemory(); }},
      {"2 run-time strings", [] { vntest::Str("a"), vntest::Str("b"); }, [] { VnReclaimMemory(); }},
      {"1 string-cache node, 1 decoder buffer",
       [&] { EXPECT_EQ(vntest::Utf8(VnLoadString(&constant)), "one"); },
       [] { VnReclaimMemory(); }},
      {"1 string-table index",
       [&] { EXPECT_EQ(vntest::Utf8(VnLoadString(&plainConstant)), "two"); },
       [] { VnReclaimMemory(); }},
      {"1 object", [] { VnNewObjectIndirect(XObjectClass, 0); }, [] { VnReclaimMemory(); }},
      {"1 object, 1 lock",
       [&] { VnLockObject(object = VnNewObjectIndirect(XObjectClass, 0)); },
       [&] { VnUnlockObject(object), VnReclaimMemory(); }},
      {"1 object, 1 auto object",
       [] { VnGetAutoObject(&kRecordsTestAuto, XObjectClass); },
       [] { VnReclaimMemory(); }},
      {"1 object, 1 registered resource",
       [&] { VnRegisterResource(object = VnNewObjectIndirect(XObjectClass, 0), &kRecordsTestDescriptor); },
       [&] { VnDeregisterResource(object), VnReclaimMemory(); }},
      {"1 timer", [&] { timer = VnCreateTimer(RecordsTestProc, nullptr); }, [&] { VnDestroyTimer(timer); }},
      {"2 signals",
       [] { VnPostSignal(RecordsTestSlotOf(), nullptr), VnIdleSignal(RecordsTestSlotOf(), nullptr); },
       [] { VnDiscardSignals(); }},
      {"3 observers",
       [] {
         VnAttachObserver(RecordsTestSlotOf(), 7);
         VnAttachObjObserver(RecordsTestSlotOf(), &gRecordsTestReceiver, 7);
         VnAttachRefObserver(RecordsTestSlotOf(), VnNewRef(&gRecordsTestReceiver, nullptr, nullptr), 7);
       },
       [] { VnDisposeObservers(); }},
      {"1 invocation queue",
       [] {
         EXPECT_EQ(VnInitInvocations(64), 1);
         EXPECT_EQ(VnInvoke(RecordsTestInvocation, nullptr), 1);
       },
       [] { VnDoneInvocations(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    ASSERT_EQ(vntest::RuntimeRecordsLeft(), "");
    c.make();
    EXPECT_EQ(vntest::RuntimeRecordsLeft(), c.left);
    c.giveBack();
    EXPECT_EQ(vntest::RuntimeRecordsLeft(), "");
  }
}

// The end-of-case check over a made-up run of cases in the fixture's heap:
// every case that leaves records fails at its own end, named with what it
// left, whether or not it made the heap; a case after it is not blamed for
// them, nor is a case that replaces the heap they lie in; records that a
// heap's replacement finds and no case was named for fail there, once.
TEST_F(RuntimeRecords, TheCheckNamesEveryCaseThatLeavesRecords) {
  vntest::RecordsCheck check;
  check.CaseStarts();
  vntest::Str("left");
  EXPECT_NONFATAL_FAILURE(check.CaseEnds("MadeUp.LeavesAString"),
                          "the runtime's lists hold records that MadeUp.LeavesAString left: 1 run-time string");

  check.CaseStarts();
  VnTimer* timer = VnCreateTimer(RecordsTestProc, nullptr);
  VnPostSignal(RecordsTestSlotOf(), nullptr);
  EXPECT_NONFATAL_FAILURE(check.CaseEnds("MadeUp.LeavesATimerAndASignal"),
                          "records that MadeUp.LeavesATimerAndASignal left: 1 timer, 1 signal");

  check.CaseStarts();
  VnDestroyTimer(VnCreateTimer(RecordsTestProc, nullptr));
  VnDiscardSignals();  // (an earlier case's, given back)
  check.CaseEnds("MadeUp.LeavesNothing");

  check.CaseStarts();
  EXPECT_TRUE(check.HeapReplaced("MadeUp.MakesAHeap"));
  check.CaseEnds("MadeUp.MakesAHeap");

  check.CaseStarts();
  vntest::Str("in the replaced heap");
  EXPECT_NONFATAL_FAILURE(check.HeapReplaced("MadeUp.LeavesAStringInTheHeapItReplaces"),
                          "records of the heap that MadeUp.LeavesAStringInTheHeapItReplaces replaces: 1 run-time string");
  check.CaseEnds("MadeUp.LeavesAStringInTheHeapItReplaces");

  // A suite's set-up between two cases.
  VnDestroyTimer(timer);
  VnReclaimMemory();
  VnPostSignal(RecordsTestSlotOf(), nullptr);
  check.CaseStarts();
  check.CaseEnds("MadeUp.AfterTheSetUp");
  EXPECT_NONFATAL_FAILURE(check.HeapReplaced("the set-up of a suite"),
                          "records of the heap that the set-up of a suite replaces: 1 signal");
  VnDiscardSignals();
  EXPECT_FALSE(check.HeapReplaced("MadeUp.Last"));
  EXPECT_EQ(vntest::RuntimeRecordsLeft(), "");
}

}  // namespace
