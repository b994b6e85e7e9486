// The simulated climate cabinet: the whole programme, minute by minute on
// its 250-ms timer in virtual time, against a small model of the programme
// written in doubles, for the defaults and several settings; the clamps of
// the setters; observers notified once per change and never for an equal
// value; starting twice; the auto object's lifetime; the census.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Climate.h"
#include "support/core/counting_probe.h"
#include "support/vnclass_census.h"
#include "support/vnclasslib_fixture.h"
#include "support/vntest.h"

namespace {

// The programme as the cabinet's manual describes it: the temperature
// rises linearly from 0 to the nominal temperature over the heating time,
// stays there, and falls linearly to 0 over the cooling time; each minute
// shows the whole degrees reached (rounded down).
struct Model {
  int Heat, Dwell, Cool, Nominal;
  int Remaining = 0;
  int Actual = 0;
  bool Running = false;

  void Start() {
    Running = true;
    Remaining = Heat + Dwell + Cool;
    Actual = 0;
  }
  void Minute() {
    Remaining = Remaining > 0 ? Remaining - 1 : 0;
    if (Remaining == 0) {
      Running = false;
      return;
    }
    const double elapsed = Heat + Dwell + Cool - Remaining;
    double fraction = 1.0;
    if (elapsed < Heat)
      fraction = elapsed / Heat;
    else if (Remaining < Cool)
      fraction = static_cast<double>(Remaining) / Cool;
    Actual = static_cast<int>(std::floor(Nominal * fraction + 1e-9));
  }
};

class ClimateDevice : public vntest::ClassLibraryTest {
 protected:
  void SetUp() override {
    vntest::ClassLibraryTest::SetUp();
    vntest::SetTicks(1000);
    device_ = Locked(VnAutoObject<ClimateDeviceClass>(&::ClimateDevice));
    probe_ = Locked(VnNew<CountingProbe>());
  }
  // Virtual time in 1-ms steps: timers, then signals.
  void Run(uint32_t aMilliseconds) {
    for (uint32_t i = 0; i < aMilliseconds; i++) {
      vntest::AdvanceTicks(1);
      VnProcessTimers();
      VnProcessSignals();
    }
  }
  template <class T>
  void Watch(VnRefOf<T> aRef) {
    VnAttachRefObserver(VN_SLOT(probe_, CountingProbe_onNotify), aRef.Untyped(), 0);
  }
  int32_t Notifications() {
    VnProcessSignals();
    const int32_t n = probe_->Count;
    probe_->Count = 0;
    return n;
  }

  ClimateDeviceClass* device_ = nullptr;
  CountingProbe* probe_ = nullptr;
};

TEST_F(ClimateDevice, Defaults) {
  EXPECT_EQ(device_->DwellTime, 240);
  EXPECT_EQ(device_->HeatTime, 30);
  EXPECT_EQ(device_->CoolTime, 45);
  EXPECT_EQ(device_->NominalTemp, 79);
  EXPECT_EQ(device_->ActualTemp, 0);
  EXPECT_EQ(device_->Humidity, 50);
  EXPECT_EQ(device_->RemainingTime, 500);
  EXPECT_FALSE(device_->Running);
  EXPECT_EQ(device_->Timer.Period, 250);
  EXPECT_FALSE(device_->Timer.Enabled);
  // The same object while it is referenced.
  EXPECT_EQ(VnAutoObject<ClimateDeviceClass>(&::ClimateDevice), device_);
}

// Every minute of the programme, on the timer, against the model: the
// remaining time, the temperature and the running flag after each trigger,
// and nothing more once the programme has ended by itself.
TEST_F(ClimateDevice, WholeProgrammeAgainstTheModel) {
  struct Case {
    const char* Name;
    int Heat, Dwell, Cool, Nominal;
  };
  const Case cases[] = {{"defaults", 30, 240, 45, 79},
                        {"shortest", 10, 10, 10, 100},
                        {"longest, 1000 minutes", 120, 760, 120, 37},
                        {"ramps longer than the dwell", 120, 10, 120, 90},
                        {"nominal 0", 25, 30, 15, 0},
                        {"uneven", 17, 53, 29, 61}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ClimateDeviceClass_OnSetHeatTime(device_, c.Heat);
    ClimateDeviceClass_OnSetDwellTime(device_, c.Dwell);
    ClimateDeviceClass_OnSetCoolTime(device_, c.Cool);
    ClimateDeviceClass_OnSetNominalTemp(device_, c.Nominal);
    ClimateDeviceClass_OnSetActualTemp(device_, 33);
    Model model{c.Heat, c.Dwell, c.Cool, c.Nominal};
    ClimateDeviceClass_OnSetRunning(device_, 1);
    model.Start();
    ASSERT_EQ(device_->RemainingTime, model.Remaining);
    ASSERT_EQ(device_->ActualTemp, 0);
    ASSERT_TRUE(device_->Timer.Enabled);
    int minutes = 0;
    while (model.Running) {
      Run(250);
      model.Minute();
      minutes++;
      ASSERT_EQ(device_->RemainingTime, model.Remaining) << "minute " << minutes;
      ASSERT_EQ(device_->ActualTemp, model.Actual) << "minute " << minutes;
      ASSERT_EQ(device_->Running != 0, model.Running) << "minute " << minutes;
    }
    EXPECT_EQ(minutes, c.Heat + c.Dwell + c.Cool);
    EXPECT_FALSE(device_->Timer.Enabled);
    Run(1000);
    EXPECT_EQ(device_->RemainingTime, 0);
    EXPECT_EQ(device_->ActualTemp, model.Actual);
  }
}

// The defaults as the cabinet's operator sees them: 79 degrees after 30
// minutes (7.5 s), held until fewer than 45 minutes remain, 1 degree in the
// last minute, and the programme stopped with 1 degree.
TEST_F(ClimateDevice, DefaultProgrammeMilestones) {
  ClimateDeviceClass_OnSetRunning(device_, 1);
  EXPECT_EQ(device_->RemainingTime, 315);
  Run(7499);
  EXPECT_EQ(device_->ActualTemp, 76);
  Run(1);
  EXPECT_EQ(device_->ActualTemp, 79);
  Run(250 * (315 - 30 - 45));
  EXPECT_EQ(device_->RemainingTime, 45);
  EXPECT_EQ(device_->ActualTemp, 79);
  Run(250);
  EXPECT_EQ(device_->ActualTemp, 44 * 79 / 45);
  Run(250 * 43);
  EXPECT_EQ(device_->RemainingTime, 1);
  EXPECT_EQ(device_->ActualTemp, 1);
  Run(250);
  EXPECT_EQ(device_->RemainingTime, 0);
  EXPECT_FALSE(device_->Running);
  EXPECT_EQ(device_->ActualTemp, 1);
}

TEST_F(ClimateDevice, SettersClampIntoTheirRanges) {
  struct Case {
    const char* Name;
    void (*Set)(ClimateDeviceClass*, int32_t);
    int32_t ClimateDeviceClass::*Field;
    int32_t Min, Max;
  };
  const Case cases[] = {
      {"DwellTime", ClimateDeviceClass_OnSetDwellTime, &ClimateDeviceClass::DwellTime, 10, 760},
      {"HeatTime", ClimateDeviceClass_OnSetHeatTime, &ClimateDeviceClass::HeatTime, 10, 120},
      {"CoolTime", ClimateDeviceClass_OnSetCoolTime, &ClimateDeviceClass::CoolTime, 10, 120},
      {"NominalTemp", ClimateDeviceClass_OnSetNominalTemp, &ClimateDeviceClass::NominalTemp, 0, 100},
      {"ActualTemp", ClimateDeviceClass_OnSetActualTemp, &ClimateDeviceClass::ActualTemp, 0, 100},
      {"Humidity", ClimateDeviceClass_OnSetHumidity, &ClimateDeviceClass::Humidity, 0, 100},
      {"RemainingTime", ClimateDeviceClass_OnSetRemainingTime, &ClimateDeviceClass::RemainingTime, 0,
       1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int32_t value : {INT32_MIN, -3, c.Min - 1, c.Min, c.Min + 1, c.Max - 1, c.Max, c.Max + 1,
                          800, INT32_MAX}) {
      c.Set(device_, value);
      const int32_t expected = value < c.Min ? c.Min : value > c.Max ? c.Max : value;
      EXPECT_EQ(device_->*c.Field, expected) << "set " << value;
    }
  }
  ClimateDeviceClass_OnSetDwellTime(device_, 5);
  EXPECT_EQ(device_->DwellTime, 10);
  ClimateDeviceClass_OnSetDwellTime(device_, 800);
  EXPECT_EQ(device_->DwellTime, 760);
  ClimateDeviceClass_OnSetHumidity(device_, -3);
  EXPECT_EQ(device_->Humidity, 0);
}

// One posted notification per change, of that property's reference only;
// none for an equal value, also not for a value that clamps to the stored
// one.
TEST_F(ClimateDevice, ObserversOnlyOnChange) {
  Watch(ClimateHumidityRef(device_));
  ClimateDeviceClass_OnSetHumidity(device_, 60);
  ClimateDeviceClass_OnSetHumidity(device_, 61);
  EXPECT_EQ(probe_->Count, 0) << "posted, not called";
  EXPECT_EQ(Notifications(), 1) << "two posts of one slot in a step are one delivery";
  ClimateDeviceClass_OnSetHumidity(device_, 61);
  EXPECT_EQ(Notifications(), 0);
  ClimateDeviceClass_OnSetHumidity(device_, 100);
  EXPECT_EQ(Notifications(), 1);
  ClimateDeviceClass_OnSetHumidity(device_, 250);
  EXPECT_EQ(Notifications(), 0) << "clamps to the stored 100";
  ClimateDeviceClass_OnSetDwellTime(device_, 100);
  ClimateDeviceClass_OnSetNominalTemp(device_, 20);
  EXPECT_EQ(Notifications(), 0) << "other properties";
  ClimateDeviceClass_OnSetRunning(device_, 0);
  EXPECT_EQ(Notifications(), 0);
}

// Starting notifies Running, RemainingTime and (when it was not 0)
// ActualTemp; starting again changes nothing, the countdown is not reset.
TEST_F(ClimateDevice, StartingTwiceKeepsTheCountdown) {
  ClimateDeviceClass_OnSetActualTemp(device_, 12);
  Watch(ClimateRunningRef(device_));
  Notifications();
  ClimateDeviceClass_OnSetRunning(device_, 1);
  EXPECT_EQ(Notifications(), 1);
  VnDetachRefObserver(VN_SLOT(probe_, CountingProbe_onNotify), ClimateRunningRef(device_).Untyped(), 0);
  Watch(ClimateActualTempRef(device_));
  Watch(ClimateRemainingTimeRef(device_));
  Run(250 * 3);
  EXPECT_EQ(device_->RemainingTime, 312);
  Notifications();
  ClimateDeviceClass_OnSetRunning(device_, 1);
  EXPECT_EQ(device_->RemainingTime, 312);
  EXPECT_EQ(Notifications(), 0);
  // Stopping keeps the values and the timer off; a new start from the
  // whole programme.
  ClimateDeviceClass_OnSetRunning(device_, 0);
  EXPECT_FALSE(device_->Timer.Enabled);
  Run(1000);
  EXPECT_EQ(device_->RemainingTime, 312);
  ClimateDeviceClass_OnSetRunning(device_, 1);
  EXPECT_EQ(device_->RemainingTime, 315);
  EXPECT_EQ(device_->ActualTemp, 0);
}

// Changing the programme while it runs does not restart the countdown; the
// ramps use the new values from the next minute on.
TEST_F(ClimateDevice, ChangesWhileRunning) {
  ClimateDeviceClass_OnSetRunning(device_, 1);
  Run(250 * 10);
  EXPECT_EQ(device_->ActualTemp, 10 * 79 / 30);
  ClimateDeviceClass_OnSetHeatTime(device_, 20);
  EXPECT_EQ(device_->RemainingTime, 305);
  Run(250);
  // elapsed = 240 + 20 + 45 - 304 = 1
  EXPECT_EQ(device_->ActualTemp, 1 * 79 / 20);
}

// Nobody refers to it: collected, and the next one starts from the
// defaults.
TEST_F(ClimateDevice, NewAutoObjectStartsFromTheDefaults) {
  ClimateDeviceClass_OnSetHumidity(device_, 7);
  Unlock(device_);
  VnReclaimMemory();
  ClimateDeviceClass* again = Locked(VnAutoObject<ClimateDeviceClass>(&::ClimateDevice));
  EXPECT_EQ(again->Humidity, 50);
}

}  // namespace
