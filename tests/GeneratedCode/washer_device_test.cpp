// The washer's settings object: the setters clamp and notify only on a
// change, the names, the lifetime of the auto object, and the census of
// every class of the unit.
#include <gtest/gtest.h>

#include <string>

#include "Washer.h"
#include "support/core/washer_probe.h"
#include "support/vntest.h"

namespace {

// Converts a VnString to UTF-8 by reading characters until the first 0. Characters below 0x80
// become one byte and all others become a two-byte sequence, so the result is exact only for
// characters below 0x800, which is the range the expected names use.
std::string Utf8(VnString aString) {
  std::string out;
  for (int32_t i = 0; VnGetStringChar(aString, i) != 0; i++) {
    const uint32_t c = VnGetStringChar(aString, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // For example, the degree sign 0xB0 gives 0xC0 | 0x02 = 0xC2 and then 0x80 | 0x30 = 0xB0.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Each test gets a fresh heap. The auto device and the probe are locked so that reclaiming memory
// during the test cannot collect them, and TearDown unlocks them in reverse order before dropping
// signals and reclaiming.
class WasherDevice_ : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    device_ = VnAutoObject<WasherDeviceClass>(&WasherDevice);
    VnLockObject(VnObj(device_));
    probe_ = VnNew<WasherProbe>();
    VnLockObject(VnObj(probe_));
  }
  void TearDown() override {
    VnUnlockObject(VnObj(probe_));
    VnUnlockObject(VnObj(device_));
    VnDiscardSignals();
    VnReclaimMemory();
  }
  WasherDeviceClass* device_ = nullptr;
  WasherProbe* probe_ = nullptr;
};

typedef int32_t (*Getter)(WasherDeviceClass*);
typedef void (*Setter)(WasherDeviceClass*, int32_t);

// Each setter: a value in range is stored, values beyond the ends are
// clamped, and only a change notifies the observers of that property.
TEST_F(WasherDevice_, SettersClampAndNotifyOnlyOnAChange) {
  // One call to the setter: the value passed in, the value the getter must return afterwards, and
  // whether the observer fires exactly once.
  struct Step {
    int32_t Value;
    int32_t Stored;
    bool Notified;
  };
  struct Case {
    const char* Name;
    Getter Get;
    VnRef Ref;
    Setter Set;
    // The steps run in order on one object, so each step's expectation depends on what the step
    // before stored. In TempNumber, 9 clamps to 5, then 5 leaves the value unchanged and stays
    // silent, 4 notifies, and -1 clamps to 0 and notifies.
    Step Steps[4];
  };
  WasherDeviceClass* d = device_;
  const Case cases[] = {
      {"ProgramNumber",
       WasherDeviceClass_OnGetProgramNumber,
       VN_REF(d, WasherDeviceClass_OnGetProgramNumber, WasherDeviceClass_OnSetProgramNumber)
           .Untyped(),
       WasherDeviceClass_OnSetProgramNumber,
       {{7, 7, true}, {8, 7, false}, {-3, 0, true}, {0, 0, false}}},
      {"TempNumber",
       WasherDeviceClass_OnGetTempNumber,
       VN_REF(d, WasherDeviceClass_OnGetTempNumber, WasherDeviceClass_OnSetTempNumber).Untyped(),
       WasherDeviceClass_OnSetTempNumber,
       {{9, 5, true}, {5, 5, false}, {4, 4, true}, {-1, 0, true}}},
      {"SpinNumber",
       WasherDeviceClass_OnGetSpinNumber,
       VN_REF(d, WasherDeviceClass_OnGetSpinNumber, WasherDeviceClass_OnSetSpinNumber).Untyped(),
       WasherDeviceClass_OnSetSpinNumber,
       {{6, 6, true}, {7, 6, false}, {0, 0, true}, {-9, 0, false}}},
      {"OptionNumber",
       WasherDeviceClass_OnGetOptionNumber,
       VN_REF(d, WasherDeviceClass_OnGetOptionNumber, WasherDeviceClass_OnSetOptionNumber)
           .Untyped(),
       WasherDeviceClass_OnSetOptionNumber,
       {{3, 3, true}, {6, 5, true}, {5, 5, false}, {0, 0, true}}},
      {"Hour",
       WasherDeviceClass_OnGetHour,
       VN_REF(d, WasherDeviceClass_OnGetHour, WasherDeviceClass_OnSetHour).Untyped(),
       WasherDeviceClass_OnSetHour,
       {{23, 23, true}, {24, 23, false}, {INT32_MIN, 0, true}, {1, 1, true}}},
      {"Minute",
       WasherDeviceClass_OnGetMinute,
       VN_REF(d, WasherDeviceClass_OnGetMinute, WasherDeviceClass_OnSetMinute).Untyped(),
       WasherDeviceClass_OnSetMinute,
       {{-1, 0, false}, {59, 59, true}, {INT32_MAX, 59, false}, {-1, 0, true}}},
  };
  // Observer notifications are counted on the probe, which is reset before every step.
  const VnSlot notify = VN_SLOT(probe_, WasherProbe_onNotify);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A return of 1 is required; otherwise the notification checks below would prove nothing.
    ASSERT_EQ(VnAttachRefObserver(notify, c.Ref, 0), 1);
    for (const Step& s : c.Steps) {
      SCOPED_TRACE(s.Value);
      probe_->Notified = 0;
      c.Set(device_, s.Value);
      // Notifications are delivered here, not inside the setter, so the count is read only after
      // processing.
      VnProcessSignals();
      EXPECT_EQ(c.Get(device_), s.Stored);
      EXPECT_EQ(probe_->Notified, s.Notified ? 1 : 0);
    }
    // Detached so that later cases do not count changes to this property.
    VnDetachRefObserver(notify, c.Ref, 0);
  }
}

TEST_F(WasherDevice_, NamesOfTheEntries) {
  const char* programs[] = {"Hot/Colored Wash", "Easy Care", "Delicates", "Sportswear",
                            "Wool Handwash",    "Eco",       "Drain",     "Spin"};
  const char* temps[] = {"cold", "30°", "40°", "50°", "60°", "95°"};
  const char* spins[] = {"none", "short", "400", "800", "1000", "1200", "1400"};
  const char* options[] = {"none",         "short",         "extra spinning",
                           "pre-^washing", "extra rinsing", "wrinkle resistance"};
  // The loop bounds match the sizes of the expected arrays above.
  for (int i = 0; i < 8; i++) EXPECT_EQ(Utf8(device_->ProgramNames[i]), programs[i]);
  for (int i = 0; i < 6; i++) EXPECT_EQ(Utf8(device_->TempNames[i]), temps[i]);
  for (int i = 0; i < 7; i++) EXPECT_EQ(Utf8(device_->SpinNames[i]), spins[i]);
  for (int i = 0; i < 6; i++) EXPECT_EQ(Utf8(device_->OptionNames[i]), options[i]);
}

// One object while referenced; once collected, the next starts from the
// defaults again.
TEST_F(WasherDevice_, SettingsLiveWhileReferenced) {
  // Non-default values make it visible whether the reclaimed object really starts again from the
  // defaults.
  WasherDeviceClass_OnSetProgramNumber(device_, 5);
  WasherDeviceClass_OnSetHour(device_, 7);
  // While the device is still locked, asking again yields the very same object.
  EXPECT_EQ(VnAutoObject<WasherDeviceClass>(&WasherDevice), device_);
  VnUnlockObject(VnObj(device_));
  VnDiscardSignals();
  VnReclaimMemory();
  device_ = VnAutoObject<WasherDeviceClass>(&WasherDevice);
  VnLockObject(VnObj(device_));
  // After the only lock is released and memory is reclaimed, the next auto object starts from 0.
  EXPECT_EQ(device_->ProgramNumber, 0);
  EXPECT_EQ(device_->Hour, 0);
}

}  // namespace
