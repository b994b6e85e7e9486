// The timer, time, property-observer and resource classes of the unit Core:
// timers under the board double's settable tick (first expiry, periods,
// one-shot timers, changes while enabled or disabled, slot 3 dispatch, the
// runtime timer's lifetime), the calendar fields of CoreTime_OnSetTime
// against glibc's gmtime_r, the property observer's attachment, and the
// census of the classes.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

#include "Core.h"
#include "support/vnclass_census.h"
#include "support/vnobjects_fixture.h"
#include "support/vntest.h"

// What a timer's OnTrigger reaches: the count, the senders and the ticks.
struct TimerProbe {
  XObject _Super;
  // Named in the class's object list below, so it is declared as an object reference of the class.
  XObject* LastSender;
  int32_t Count;
  int32_t Value;  // a property the observer tests refer to
};
VN_DECLARE_CLASS(TimerProbe, XObject);

namespace {
// The tick at which each onTrigger ran, in call order; SetUp clears it, and so does each case of
// the periodic test.
std::vector<uint32_t> gTriggerTicks;
}  // namespace

// Initialises the embedded XObject base before the class's own part; Done below undoes them in the
// reverse order.
void TimerProbe__Init(TimerProbe* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TimerProbe__ReInit(TimerProbe* _this) { VnReInitSuper(_this); }
void TimerProbe__Done(TimerProbe* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
// Serves both as a timer's OnTrigger and as the observer's OnEvent, so the sender tells which of
// the two signalled.
void TimerProbe_onTrigger(TimerProbe* _this, XObject* aSender) {
  _this->Count++;
  _this->LastSender = aSender;
  gTriggerTicks.push_back(VnGetTicks());
}
// The getter and setter pair that lets the observer tests build property references to Value
// through VN_REF.
int32_t TimerProbe_OnGetValue(TimerProbe* _this) { return _this->Value; }
void TimerProbe_OnSetValue(TimerProbe* _this, int32_t aValue) { _this->Value = aValue; }
VN_DEFINE_CLASS(TimerProbe, "Test::TimerProbe", VN_EMBEDDED(), VN_OBJECTS(LastSender),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

// A timer class overriding slot 3, as the effect timer does.
struct CountingTimer {
  CoreTimer _Super;
  int32_t Triggers;
};
// The class's slot table has Trigger replaced by CountingTimer_Trigger, so the runtime timer
// reaches the override through the base pointer.
VN_DECLARE_CLASS(CountingTimer, CoreTimer);
void CountingTimer_Trigger(CoreTimer* aThis);
VN_CLASS_SLOTS(CountingTimer, m.Trigger = CountingTimer_Trigger;);

void CountingTimer__Init(CountingTimer* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CountingTimer__ReInit(CountingTimer* _this) { VnReInitSuper(_this); }
void CountingTimer__Done(CountingTimer* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
// Counts first, then runs the base class's Trigger, which is what still delivers OnTrigger to the
// probe; dropping the super call would leave the probe's count at zero.
void CountingTimer_Trigger(CoreTimer* aThis) {
  VnDown<CountingTimer>(aThis)->Triggers++;
  VnSuperSlots<CountingTimer>().Trigger(aThis);
}
VN_DEFINE_CLASS(CountingTimer, "Test::CountingTimer", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

namespace {

class CoreTimers : public vntest::ObjectsTest {
 protected:
  // 10000 is the start tick: a fresh timer reports it as its current time, and every expected tick
  // below is counted from it.
  CoreTimers() : ObjectsTest(10000, "runtime timers or observers left behind") {}
  void SetUp() override {
    ObjectsTest::SetUp();
    gTriggerTicks.clear();
    // Locked so VnReclaimMemory in a test keeps the probe while it collects everything else that
    // is unlocked.
    probe_ = Locked(VnNew<TimerProbe>());
  }

  // A timer signalling the probe.
  template <class T = CoreTimer>
  T* NewTimer(int32_t aBegin, int32_t aPeriod) {
    T* timer = VnNew<T>();
    CoreTimer* base = VnBase<CoreTimer>(timer);
    // The slot is wired before Begin and Period are set; the timer is still disabled, so those
    // setters only store their values.
    base->OnTrigger = VN_SLOT(probe_, TimerProbe_onTrigger);
    CoreTimer_OnSetBegin(base, aBegin);
    CoreTimer_OnSetPeriod(base, aPeriod);
    // Locked so the timer survives any collection during the test;
    // CollectingATimerDestroysItsRuntimeTimerOnce unlocks its timers explicitly.
    return Locked(timer);
  }


  // Advances the tick one millisecond at a time up to aTo, firing timers as
  // the main loop does.
  static void RunUntil(uint32_t aTo) {
    // Steps one millisecond at a time and processes timers after each step, so every expiry is
    // recorded at its exact tick; if the tick is already at or past aTo, nothing runs.
    while (vntest::Ticks() < aTo) {
      vntest::AdvanceTicks(1);
      VnProcessTimers();
    }
  }

  TimerProbe* probe_ = nullptr;
};

TEST_F(CoreTimers, StartsIdleWithItsDefaults) {
  CoreTimer* timer = VnNew<CoreTimer>();
  EXPECT_EQ(timer->Period, 1000);
  EXPECT_EQ(timer->Begin, 0);
  EXPECT_EQ(timer->Enabled, 0);
  EXPECT_EQ(timer->TimerHandle, 0u);
  EXPECT_EQ(timer->Time, 0u);
  EXPECT_TRUE(VnIsSlotNull(timer->OnTrigger));
  EXPECT_EQ(CoreTimer_GetCurrentTime(timer), 10000u);
}

// With Begin and Period both zero, enabling creates no runtime timer and allocates no memory; Time
// still takes the current tick, 10000.
TEST_F(CoreTimers, EnabledWithoutBeginOrPeriodMakesNoRuntimeTimerAndNeverFires) {
  CoreTimer* timer = NewTimer(0, 0);
  const int32_t before = VnObjectsMemory;
  CoreTimer_OnSetEnabled(timer, 1);
  EXPECT_EQ(timer->TimerHandle, 0u);
  EXPECT_EQ(VnObjectsMemory, before);
  EXPECT_EQ(timer->Time, 10000u);
  RunUntil(20000);
  EXPECT_EQ(probe_->Count, 0);
}

// Begin 500 with Period 0 makes a one-shot: it fires once at 10000 + 500 = 10500, then clears
// Enabled but keeps its handle.
TEST_F(CoreTimers, OneShotFiresOnceAfterItsBeginAndDisablesItself) {
  CoreTimer* timer = NewTimer(500, 0);
  CoreTimer_OnSetEnabled(timer, 1);
  ASSERT_NE(timer->TimerHandle, 0u);
  RunUntil(10499);
  EXPECT_EQ(probe_->Count, 0);
  RunUntil(13000);
  EXPECT_EQ(gTriggerTicks, (std::vector<uint32_t>{10500}));
  EXPECT_EQ(probe_->LastSender, VnObj(timer));
  EXPECT_EQ(timer->Enabled, 0);
  EXPECT_EQ(timer->Time, 10500u);
  EXPECT_NE(timer->TimerHandle, 0u) << "stopped, kept for the next start";
  EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF);
}

TEST_F(CoreTimers, PeriodicTimerFiresOnItsGridUntilDisabled) {
  struct Case {
    int32_t Begin;
    int32_t Period;
    std::vector<uint32_t> Expected;  // expiries within 350 ms of the start
  };
  // A Begin of 0 makes the first expiry wait one period (100), otherwise the first expiry comes at
  // Begin. With 250 and 40, the next expiry after 330 would be 370, which lies past the 350 ms
  // window.
  for (const Case& c : {Case{0, 100, {100, 200, 300}}, Case{30, 100, {30, 130, 230, 330}},
                        Case{250, 40, {250, 290, 330}}}) {
    SCOPED_TRACE(testing::Message() << "begin " << c.Begin << ", period " << c.Period);
    const uint32_t start = vntest::Ticks();
    gTriggerTicks.clear();
    CoreTimer* timer = NewTimer(c.Begin, c.Period);
    CoreTimer_OnSetEnabled(timer, 1);
    RunUntil(start + 350);
    std::vector<uint32_t> fired;
    for (uint32_t tick : gTriggerTicks) fired.push_back(tick - start);
    EXPECT_EQ(fired, c.Expected);
    // While running, Time holds the tick of the last expiry; disabling sets it to the current
    // tick, start + 350.
    EXPECT_EQ(timer->Time, start + c.Expected.back());
    CoreTimer_OnSetEnabled(timer, 0);
    EXPECT_EQ(timer->Time, start + 350);
    RunUntil(start + 1000);
    EXPECT_EQ(gTriggerTicks.size(), c.Expected.size()) << "a disabled timer stays quiet";
  }
}

TEST_F(CoreTimers, ChangesWhileDisabledAreStoredAndUsedWhenEnabled) {
  CoreTimer* timer = NewTimer(0, 1000);
  // While disabled the setters only store: Begin -5 reads back as 0 and Period -1 as 0, and no
  // runtime timer appears.
  CoreTimer_OnSetPeriod(timer, 250);
  CoreTimer_OnSetBegin(timer, -5);
  EXPECT_EQ(timer->Period, 250);
  EXPECT_EQ(timer->Begin, 0);
  EXPECT_EQ(timer->TimerHandle, 0u) << "nothing started while disabled";
  CoreTimer_OnSetPeriod(timer, -1);
  EXPECT_EQ(timer->Period, 0);
  CoreTimer_OnSetPeriod(timer, 250);
  CoreTimer_OnSetEnabled(timer, 1);
  RunUntil(10600);
  // Begin 0 with Period 250 starting at 10000 gives 10250 and 10500; the next expiry, 10750, lies
  // past 10600.
  EXPECT_EQ(gTriggerTicks, (std::vector<uint32_t>{10250, 10500}));
}

TEST_F(CoreTimers, ChangesWhileEnabledRestartFromNow) {
  CoreTimer* timer = NewTimer(0, 100);
  CoreTimer_OnSetEnabled(timer, 1);
  RunUntil(10150);
  // Fired at 10100; changing the period at 10150 restarts from now, so the next expiry is 10150 +
  // 300 = 10450.
  CoreTimer_OnSetPeriod(timer, 300);  // restarts: next at 10450
  RunUntil(10500);
  CoreTimer_OnSetBegin(timer, 20);    // restarts: first at 10520, then every 300
  RunUntil(10900);
  EXPECT_EQ(gTriggerTicks, (std::vector<uint32_t>{10100, 10450, 10520, 10820}));
  // Enabling twice changes nothing; disabling and enabling restarts.
  CoreTimer_OnSetEnabled(timer, 1);
  CoreTimer_OnSetEnabled(timer, 0);
  CoreTimer_OnSetEnabled(timer, 1);
  RunUntil(11000);
  EXPECT_EQ(gTriggerTicks.back(), 10920u);
}

TEST_F(CoreTimers, TheRuntimeTimerCallsSlot3OfTheDerivedClass) {
  // Period 50 from 10000 expires at 10050, 10100, 10150 and 10200, so both counters reach 4.
  CountingTimer* timer = NewTimer<CountingTimer>(0, 50);
  CoreTimer_OnSetEnabled(VnBase<CoreTimer>(timer), 1);
  RunUntil(10200);
  EXPECT_EQ(timer->Triggers, 4);
  EXPECT_EQ(probe_->Count, 4) << "the override ran the base's trigger";
  EXPECT_EQ(probe_->LastSender, VnObj(timer));
}

TEST_F(CoreTimers, CollectingATimerDestroysItsRuntimeTimerOnce) {
  // A running timer, an idle one, and one whose runtime timer its owner
  // destroyed already and cleared (as the root does with its hold timer).
  CoreTimer* running = NewTimer(0, 10);
  CoreTimer_OnSetEnabled(running, 1);
  CoreTimer* idle = NewTimer(0, 0);
  CoreTimer* released = NewTimer(0, 10);
  CoreTimer_OnSetEnabled(released, 1);
  // Destroys the runtime timer directly and zeroes the handle, so collecting this object must not
  // destroy it a second time.
  VnDestroyTimer(reinterpret_cast<VnTimer*>(released->TimerHandle));
  released->TimerHandle = 0;
  // Only the probe stays locked, so the reclaim collects all three timers; any panic is caught,
  // and its console output is shown if the check fails.
  for (CoreTimer* timer : {running, idle, released}) Unlock(VnObj(timer));
  bool panicked = vntest::Panics([] { VnReclaimMemory(); });
  EXPECT_FALSE(panicked) << vntest::Console();
  EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF) << "the running timer's runtime timer is gone";
  RunUntil(10100);
  EXPECT_EQ(probe_->Count, 0);
}

// --- CoreTime --------------------------------------------------------------

struct Fields {
  int32_t Year, Month, Day, Hour, Minute, Second;
  // Memberwise comparison, so a mismatch in any of the six fields fails the check.
  bool operator==(const Fields&) const = default;
};

// Lets gtest print a Fields value as date and time when a comparison fails.
std::ostream& operator<<(std::ostream& aOut, const Fields& f) {
  return aOut << f.Year << "-" << f.Month << "-" << f.Day << " " << f.Hour << ":" << f.Minute
              << ":" << f.Second;
}

Fields FieldsOf(const CoreTime* aTime) {
  return {aTime->Year, aTime->Month, aTime->Day, aTime->Hour, aTime->Minute, aTime->Second};
}

// glibc's reading of the same seconds (proleptic Gregorian, UTC).
Fields Reference(int64_t aSeconds) {
  const time_t seconds = static_cast<time_t>(aSeconds);
  struct tm tm {};
  EXPECT_NE(gmtime_r(&seconds, &tm), nullptr) << aSeconds;
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to match the calendar fields
  // of CoreTime.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The seconds a time_t of this host holds.
bool FitsTimeT(int64_t aSeconds) {
  // A 32-bit time_t holds only the int32 range, so table entries outside it are skipped on such
  // hosts instead of being compared against a failing gmtime_r.
  return sizeof(time_t) >= 8 || (aSeconds >= INT32_MIN && aSeconds <= INT32_MAX);
}

// Unlike CoreTimers, this fixture locks nothing; TearDown collects everything and requires the
// console to have stayed empty.
class CoreTimes : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
    time_ = VnNew<CoreTime>();
  }
  void TearDown() override {
    VnReclaimMemory();
    EXPECT_EQ(vntest::TakeConsole(), "");
  }
  Fields Split(int64_t aSeconds) {
    // The same object is reused for every call, so each call must overwrite all six fields.
    CoreTime_OnSetTime(time_, aSeconds);
    return FieldsOf(time_);
  }
  CoreTime* time_ = nullptr;
};

TEST_F(CoreTimes, ConstructedWithEveryFieldZero) {
  EXPECT_EQ(FieldsOf(time_), (Fields{0, 0, 0, 0, 0, 0}));
}

TEST_F(CoreTimes, SplitsSecondsLikeGmtimeOverATable) {
  const int64_t table[] = {
      0,              // 1970-01-01 00:00:00
      86399,          // 1970-01-01 23:59:59
      951782400,      // 2000-02-29 00:00:00
      951868799,      // 2000-02-29 23:59:59
      951868800,      // 2000-03-01
      -1,             // 1969-12-31 23:59:59
      -2203891200,    // 1900-03-01 (1900 has no leap day)
      -2203977600,    // 1900-02-28
      2147483647,     // 2038-01-19 03:14:07
      2147483648,     // one second later
      4107542400,     // 2100-03-01
      4107456000,     // 2100-02-28
      4102444800,     // 2100-01-01
      253402300799,   // 9999-12-31 23:59:59
      -62135596800,   // 0001-01-01
      -62162035200,   // 0000-03-01, the first second the algorithm counts
      1669042800,     // the board double's clock
  };
  for (int64_t seconds : table) {
    if (!FitsTimeT(seconds)) continue;
    EXPECT_EQ(Split(seconds), Reference(seconds)) << seconds;
  }
  // These two are pinned to literal values, not only compared with glibc.
  EXPECT_EQ(Split(951782400), (Fields{2000, 2, 29, 0, 0, 0}));
  EXPECT_EQ(Split(86399), (Fields{1970, 1, 1, 23, 59, 59}));
}

TEST_F(CoreTimes, SplitsRandomSecondsLikeGmtime) {
  // The fixed seed replays the same 200000 seconds on every run. On a 64-bit time_t they span the
  // whole table range, from 0000-03-01 to 9999-12-31.
  std::mt19937_64 random(0x5EC0DD5);
  const int64_t low = sizeof(time_t) >= 8 ? -62162035200 : INT32_MIN;
  const int64_t high = sizeof(time_t) >= 8 ? 253402300799 : INT32_MAX;
  std::uniform_int_distribution<int64_t> anyTime(low, high);
  for (int i = 0; i < 200000; i++) {
    const int64_t seconds = anyTime(random);
    const Fields got = Split(seconds);
    const Fields want = Reference(seconds);
    if (got != want) {
      ADD_FAILURE() << seconds << ": " << got << " instead of " << want;
      // Stops at the first mismatch so that one fault does not produce thousands of failures.
      break;
    }
  }
}

TEST_F(CoreTimes, TimesBeforeTheFirstCountedDayGiveThatDay) {
  // Every second before 0000-03-01, down to INT64_MIN, gives that first day at midnight.
  for (int64_t seconds : {int64_t{-62162035201}, int64_t{-70000000000}, INT64_MIN})
    EXPECT_EQ(Split(seconds), (Fields{0, 3, 1, 0, 0, 0})) << seconds;
  // The sum wraps as on the board: the largest values count as before.
  EXPECT_EQ(Split(INT64_MAX), (Fields{0, 3, 1, 0, 0, 0}));
}

TEST_F(CoreTimes, CurrentTimeIsANewObjectOfTheBoardClock) {
  // 1700000000 seconds is 2023-11-14 22:13:20 UTC. The query returns a separate CoreTime and
  // leaves time_ at zero, and the clock is reset afterwards so later tests see the usual clock.
  vntest::SetClock(1700000000);
  CoreTime* now = CoreTime_OnGetCurrentTime(time_);
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, time_);
  EXPECT_EQ(VnClassOf(VnObj(now)), VN_CLASS(CoreTime));
  EXPECT_EQ(FieldsOf(now), (Fields{2023, 11, 14, 22, 13, 20}));
  EXPECT_EQ(FieldsOf(time_), (Fields{0, 0, 0, 0, 0, 0}));
  vntest::SetClock(vntest::kStartClock);
}

// --- CorePropertyObserver --------------------------------------------------

class CoreObservers : public CoreTimers {};

TEST_F(CoreObservers, SignalsOnEventForNotificationsOfItsOutletOnly) {
  TimerProbe* owner = Locked(VnNew<TimerProbe>());
  CorePropertyObserver* observer = Locked(VnNew<CorePropertyObserver>());
  EXPECT_TRUE(VnIsSlotNull(observer->OnEvent));
  EXPECT_TRUE(VnIsRefNull(observer->Outlet));
  observer->OnEvent = VN_SLOT(probe_, TimerProbe_onTrigger);
  // Two property references to different owners; notifying one must not reach an observer attached
  // to the other.
  const VnRef value = VN_REF(owner, TimerProbe_OnGetValue, TimerProbe_OnSetValue).Untyped();
  const VnRef other = VN_REF(probe_, TimerProbe_OnGetValue, TimerProbe_OnSetValue).Untyped();

  const int32_t before = VnObjectsMemory;
  CorePropertyObserver_OnSetOutlet(observer, value);
  const int32_t oneObserver = VnObjectsMemory - before;
  // Attaching one outlet costs exactly one VnObserverRecord.
  EXPECT_EQ(oneObserver, (int32_t)sizeof(VnObserverRecord));
  CorePropertyObserver_OnSetOutlet(observer, value);
  EXPECT_EQ(VnObjectsMemory - before, oneObserver) << "the same outlet twice attaches once";

  VnNotifyRefObservers(other, 0);
  // A notification reaches OnEvent only once VnProcessSignals runs, which is why each notify is
  // followed by it.
  VnProcessSignals();
  EXPECT_EQ(probe_->Count, 0);
  VnNotifyRefObservers(value, 0);
  VnProcessSignals();
  EXPECT_EQ(probe_->Count, 1);
  EXPECT_EQ(probe_->LastSender, VnObj(observer));

  // Moved to the other reference: the first one no longer reaches it.
  CorePropertyObserver_OnSetOutlet(observer, other);
  // Moving to another outlet swaps the attachment, so the memory still holds a single record.
  EXPECT_EQ(VnObjectsMemory - before, oneObserver);
  VnNotifyRefObservers(value, 0);
  VnProcessSignals();
  EXPECT_EQ(probe_->Count, 1);
  VnNotifyRefObservers(other, 0);
  VnProcessSignals();
  EXPECT_EQ(probe_->Count, 2);

  // The null reference detaches it.
  CorePropertyObserver_OnSetOutlet(observer, VnNullRef);
  // Detaching frees the record, bringing the object memory back to where it started.
  EXPECT_EQ(VnObjectsMemory, before);
  VnNotifyRefObservers(other, 0);
  VnProcessSignals();
  EXPECT_EQ(probe_->Count, 2);
}

// --- CoreResource and the census -------------------------------------------

TEST_F(CoreObservers, AResourceObjectIsRegisteredUnderItsRecordWhileItLives) {
  // A one-entry variant table whose only entry points at a four-word record.
  static const uint32_t record[4] = {1, 2, 3, 4};
  static const VnResourceVariantEntry entries[] = {{0, record}};
  static const VnVariantTable table = {entries, 1, nullptr};
  const int32_t resources = VnResourcesMemory;
  CoreResource* resource = VnLoadResourceOf<CoreResource>(&table);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->Resource, record);
  // Loading the same table again returns the registered object, and only one VnResourceEntry is
  // added.
  EXPECT_EQ(VnLoadResourceOf<CoreResource>(&table), resource);
  EXPECT_EQ(VnResourcesMemory - resources, (int32_t)sizeof(VnResourceEntry));
  // A CoreResource created directly has no record and adds no entry to the resource registry.
  CoreResource* plain = VnNew<CoreResource>();
  EXPECT_EQ(plain->Resource, nullptr);
  EXPECT_EQ(VnResourcesMemory - resources, (int32_t)sizeof(VnResourceEntry)) << "not registered";
  VnReclaimMemory();  // only the probe is locked
  EXPECT_EQ(VnResourcesMemory, resources) << "deregistered when collected";
}

TEST(CoreCensus, TimerTimeObserverAndResourceClasses) {
  vntest::InitHeap();
  static const uint32_t record[4] = {};
  // CoreResource is counted twice, the second time with an all-zero record.
  vntest::ClassCensus({VN_CENSUS(CoreTimer), VN_CENSUS(CoreTime), VN_CENSUS(CorePropertyObserver),
                       VN_CENSUS(CoreResource), VN_CENSUS(CoreResource, record)});
  VnReclaimMemory();
}

}  // namespace
