// The touch controller on its I2C bus, with its reset line on a GPIO pin.
//
// The controller answers only on an initialised bus (at most 400 kHz) with
// its reset line (port 2 pin 27) driven high. It reports at most five
// touches, each with its touch identifier, the event "down" on its first
// report and "contact" after, and its position in the controller's axes: the
// X registers hold the display's y and the Y registers the display's x, 12
// bits each. A touch keeps its place among the five from the read that
// first reports it to the read that shows it lifted; a further touch gets a
// place once one is free, in the order they touched.
//
// No touch is lost between two reads, however far apart they are: a finger
// that lifts before a read has reported it is still reported by the next
// read, and its lifting by the read after (where it is missing); a finger
// that touches again meanwhile waits for that read, so every press and
// release reaches the reader in order. Only a touch that a read found with
// the five places taken and that lifts before it has one is gone, as on the
// real controller, and so are the touches lifted when the controller is
// started again.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "fsl_ft5406.h"
#include "fsl_gpio.h"
#include "fsl_i2c.h"
#include "standin_internal.h"

struct I2C_Type {
  int Unused;
};
struct GPIO_Type {
  int Unused;
};
I2C_Type StandinI2c2;
GPIO_Type StandinGpio;

namespace standin::detail {
namespace {

constexpr uint32_t kResetPort = 2;
constexpr uint32_t kResetPin = 27;

/* One touch of a finger, from its press to its lifting. */
struct Finger {
  int Id;
  int X;
  int Y;
  bool Reported;  // a read has reported it
  bool Lifted;    // lifted: it goes at the next read that finds it reported
  bool Withheld;  // a read found no place for it
};

struct Pin {
  bool Output = false;
  uint8_t Level = 0;
};

struct TouchModel {
  std::mutex Mutex;
  bool BusReady = false;
  uint32_t BusBaud = 0;
  std::map<std::pair<uint32_t, uint32_t>, Pin> Pins;
  bool Answering = false;  // FT5406_Init succeeded
  bool FailInit = false;
  uint32_t FailReads = 0;
  uint32_t Reads = 0;
  std::vector<Finger> Fingers;  // in touch order; a finger that touched again after
                                // a lifting not yet read has two
};

TouchModel& M() {
  static TouchModel* model = new TouchModel;
  return *model;
}

/* A 12-bit coordinate register. A point beyond the panel (a touch script's)
   reads beyond it on every side, so that the board layer skips it: the
   registers hold no negative number, and a point left of or above the
   panel reads as the largest. */
uint16_t Register12(int aValue) { return aValue < 0 ? 0xFFF : (uint16_t)std::min(aValue, 0xFFF); }

/* The touch of aId that is still down, or null. */
Finger* DownTouch(TouchModel& aModel, int aId) {
  for (auto touch = aModel.Fingers.rbegin(); touch != aModel.Fingers.rend(); ++touch)
    if (touch->Id == aId) return touch->Lifted ? nullptr : &*touch;
  return nullptr;
}

/* One read. A touch keeps its place among the five from the read that
   reports it to the read that shows its lifting (where its finger is
   missing; the finger's next touch waits for the read after). The places
   left go to the touches not yet reported, in touch order; a touch that
   finds none is held back, and gone when it has already lifted. */
int ReadTouches(TouchModel& aModel, touch_point_t aPoints[FT5406_MAX_TOUCHES]) {
  std::vector<Finger>& touches = aModel.Fingers;
  uint32_t waiting = 0;  // fingers (bit per identifier) whose next touch waits
  std::erase_if(touches, [&](const Finger& aTouch) {
    if (!aTouch.Lifted || !aTouch.Reported) return false;
    waiting |= 1u << aTouch.Id;
    return true;
  });
  int places = FT5406_MAX_TOUCHES - (int)std::count_if(touches.begin(), touches.end(),
                                                       [](const Finger& aTouch) { return aTouch.Reported; });
  int count = 0;
  for (auto touch = touches.begin(); touch != touches.end();) {
    const uint32_t bit = 1u << touch->Id;
    if (!touch->Reported) {
      if (waiting & bit) {  // behind the finger's lifting or its earlier touch
        ++touch;
        continue;
      }
      waiting |= bit;
      if (places <= 0) {
        if (touch->Lifted) {
          touch = touches.erase(touch);
        } else {
          touch->Withheld = true;
          ++touch;
        }
        continue;
      }
      places--;
    }
    touch_point_t& point = aPoints[count++];
    point.TOUCH_EVENT = touch->Reported ? kTouch_Contact : kTouch_Down;
    point.TOUCH_ID = (uint8_t)(touch->Id & 0xF);
    point.TOUCH_X = Register12(touch->Y);
    point.TOUCH_Y = Register12(touch->X);
    touch->Reported = true;
    ++touch;
  }
  return count;
}

}  // namespace

void ResetTouch() {
  TouchModel& m = M();
  std::lock_guard<std::mutex> lock(m.Mutex);
  m.BusReady = false;
  m.BusBaud = 0;
  m.Pins.clear();
  m.Answering = false;
  m.FailInit = false;
  m.FailReads = 0;
  m.Reads = 0;
  m.Fingers.clear();
}

}  // namespace standin::detail

using standin::detail::Log;
using standin::detail::M;
using standin::detail::TouchModel;

extern "C" void I2C_MasterGetDefaultConfig(i2c_master_config_t* aConfig) {
  aConfig->enableMaster = true;
  aConfig->baudRate_Bps = 100000U;
  aConfig->enableTimeout = false;
}

extern "C" void I2C_MasterInit(I2C_Type* aBase, const i2c_master_config_t* aConfig, uint32_t aSrcClock_Hz) {
  Log("I2C_MasterInit(%s, %u Bd, source %u Hz)", aBase == I2C2 ? "I2C2" : "?", aConfig->baudRate_Bps,
      aSrcClock_Hz);
  if (aBase != I2C2) return;
  std::lock_guard<std::mutex> lock(M().Mutex);
  M().BusReady = aConfig->enableMaster && aSrcClock_Hz > 0 && aConfig->baudRate_Bps > 0 &&
                 aConfig->baudRate_Bps <= 400000U && aConfig->baudRate_Bps < aSrcClock_Hz;
  M().BusBaud = aConfig->baudRate_Bps;
}

extern "C" void GPIO_PinInit(GPIO_Type* aBase, uint32_t aPort, uint32_t aPin, const gpio_pin_config_t* aConfig) {
  (void)aBase;
  Log("GPIO_PinInit(%u, %u, %s, %u)", aPort, aPin, aConfig->pinDirection == kGPIO_DigitalOutput ? "output" : "input",
      aConfig->outputLogic);
  std::lock_guard<std::mutex> lock(M().Mutex);
  standin::detail::Pin& pin = M().Pins[{aPort, aPin}];
  pin.Output = aConfig->pinDirection == kGPIO_DigitalOutput;
  pin.Level = aConfig->outputLogic ? 1 : 0;
}

extern "C" void GPIO_PinWrite(GPIO_Type* aBase, uint32_t aPort, uint32_t aPin, uint8_t aOutput) {
  (void)aBase;
  Log("GPIO_PinWrite(%u, %u, %u)", aPort, aPin, aOutput);
  std::lock_guard<std::mutex> lock(M().Mutex);
  M().Pins[{aPort, aPin}].Level = aOutput ? 1 : 0;
}

extern "C" status_t FT5406_Init(ft5406_handle_t* aHandle, I2C_Type* aBase) {
  TouchModel& m = M();
  std::lock_guard<std::mutex> lock(m.Mutex);
  auto pin = m.Pins.find({standin::detail::kResetPort, standin::detail::kResetPin});
  bool released = pin != m.Pins.end() && pin->second.Output && pin->second.Level;
  bool answers = aBase == I2C2 && m.BusReady && released && !m.FailInit;
  Log("FT5406_Init(%s) %s", aBase == I2C2 ? "I2C2" : "?", answers ? "ok" : "no answer");
  if (!answers) return kStatus_Fail;
  aHandle->base = aBase;
  m.Answering = true;
  // Started afresh: the touches lifted are forgotten, those down are new.
  std::erase_if(m.Fingers, [](const standin::detail::Finger& aTouch) { return aTouch.Lifted; });
  for (standin::detail::Finger& touch : m.Fingers) touch.Reported = touch.Withheld = false;
  return kStatus_Success;
}

extern "C" status_t FT5406_GetMultiTouch(ft5406_handle_t* aHandle, int* aCount,
                                         touch_point_t aPoints[FT5406_MAX_TOUCHES]) {
  TouchModel& m = M();
  std::lock_guard<std::mutex> lock(m.Mutex);
  m.Reads++;
  *aCount = 0;
  if (!m.Answering || !aHandle || aHandle->base != I2C2) return kStatus_Fail;
  if (m.FailReads) {
    m.FailReads--;
    return kStatus_Fail;
  }
  const int count = standin::detail::ReadTouches(m, aPoints);
  *aCount = count;
  return kStatus_Success;
}

namespace standin {

void Touch(int aFinger, int aX, int aY, TouchState aState) {
  TouchModel& m = M();
  std::lock_guard<std::mutex> lock(m.Mutex);
  const int id = aFinger & 0xF;
  detail::Finger* down = detail::DownTouch(m, id);
  if (aState == TouchState::Up) {
    if (!down) return;
    if (down->Withheld && !down->Reported) {
      // Never reported: gone, as the controller never saw it.
      m.Fingers.erase(m.Fingers.begin() + (down - m.Fingers.data()));
      return;
    }
    down->Lifted = true;
    return;
  }
  if (down) {
    down->X = aX;
    down->Y = aY;
    return;
  }
  if (aState == TouchState::Down) m.Fingers.push_back(detail::Finger{id, aX, aY, false, false, false});
}

void TouchFailReads(uint32_t aCount) {
  std::lock_guard<std::mutex> lock(M().Mutex);
  M().FailReads = aCount;
}

void TouchFailInit(bool aFail) {
  std::lock_guard<std::mutex> lock(M().Mutex);
  M().FailInit = aFail;
}

uint32_t TouchReads() {
  std::lock_guard<std::mutex> lock(M().Mutex);
  return M().Reads;
}

}  // namespace standin
