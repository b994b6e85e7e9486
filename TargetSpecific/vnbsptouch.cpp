/*
 * Board layer: the FT5406 touch controller, its points tracked as fingers.
 */
#include <string.h>

#include "vnbsp.h"

#include "fsl_ft5406.h"
#include "fsl_gpio.h"
#include "fsl_i2c.h"

#define TOUCH_SLOTS 5
#define TOUCH_REUSE_TICKS 500U /* a released finger's number is kept this long */
#define TOUCH_REUSE_DISTANCE 15 /* ... for a touch this close (pixels, each axis) */

/* Slot states. */
#define SLOT_FREE 0
#define SLOT_PRESSED 1
#define SLOT_MOVED 2
#define SLOT_HELD 4

/* The up state of an event (down and move have the slot's state). */
#define EVENT_UP 3

/* One finger: its last position and the tick of its last update, the
   controller's touch identifier, its state, and whether it was ever released
   (only such a slot may give its number to a new touch nearby). */
struct VnTouchSlot {
  int32_t X;
  int32_t Y;
  uint32_t Ticks;
  uint8_t TouchId;
  uint8_t State;
  uint8_t Released;
};

static VnTouchSlot TouchData[TOUCH_SLOTS];
static VnTouchEvent TouchEvent[TOUCH_SLOTS];
static ft5406_handle_t TouchHandle;
static bool TouchInitialized = false;
static int32_t DisplayWidth = 0;
static int32_t DisplayHeight = 0;

/* The touch area in controller units. */
static int32_t TouchAreaMinX = 0;
static int32_t TouchAreaMaxX = 0;
static int32_t TouchAreaMinY = 0;
static int32_t TouchAreaMaxY = 0;

int32_t VnBspTouchInit(int32_t aWidth, int32_t aHeight, VnDisplayInfo* aInfo) {
  (void)aWidth;
  (void)aHeight;
  memset(TouchData, 0, sizeof(TouchData));
  memset(TouchEvent, 0, sizeof(TouchEvent));
  if (!aInfo) {
    VnPrint("VnBspTouchInit: Invalid DisplayInfo!\n");
    return 0;
  }
  DisplayWidth = aInfo->DisplayWidth;
  DisplayHeight = aInfo->DisplayHeight;
  TouchAreaMinX = 0;
  TouchAreaMaxX = 480;
  TouchAreaMinY = 0;
  TouchAreaMaxY = 272;

  i2c_master_config_t masterConfig;
  I2C_MasterGetDefaultConfig(&masterConfig);
  masterConfig.baudRate_Bps = 100000U;
  I2C_MasterInit(I2C2, &masterConfig, 12000000U);

  /* Reset pulse on the controller's reset line (port 2 pin 27). */
  gpio_pin_config_t resetPin = {kGPIO_DigitalOutput, 0U};
  GPIO_PinInit(GPIO, 2U, 27U, &resetPin);
  GPIO_PinWrite(GPIO, 2U, 27U, 1U);

  if (FT5406_Init(&TouchHandle, I2C2) != kStatus_Success) {
    VnPrint("VnBspTouchInit: Failed to initialize touch panel.\n");
    return 0;
  }
  TouchInitialized = true;
  return 1;
}

void VnBspTouchDone(void) { TouchInitialized = false; }

static int32_t Distance(int32_t aA, int32_t aB) { return aA > aB ? aA - aB : aB - aA; }

/* The slot for a point: the active one with its identifier; else the last
   free slot released less than 500 ms ago within 15 pixels; else the first
   free slot; -1 when all are taken. */
static int32_t ChooseSlot(uint8_t aTouchId, int32_t aX, int32_t aY, uint32_t aNow) {
  for (int32_t i = 0; i < TOUCH_SLOTS; i++)
    if (TouchData[i].State != SLOT_FREE && TouchData[i].TouchId == aTouchId) return i;

  int32_t nearby = -1;
  int32_t first = -1;
  for (int32_t i = 0; i < TOUCH_SLOTS; i++) {
    const VnTouchSlot& slot = TouchData[i];
    if (slot.State != SLOT_FREE) continue;
    if (first < 0) first = i;
    /* Wrap-safe age of the release. */
    if (slot.Released && aNow - slot.Ticks < TOUCH_REUSE_TICKS &&
        Distance(slot.X, aX) <= TOUCH_REUSE_DISTANCE && Distance(slot.Y, aY) <= TOUCH_REUSE_DISTANCE)
      nearby = i;
  }
  return nearby >= 0 ? nearby : first;
}

int32_t VnBspTouchGetEvents(VnTouchEvent** aEvents) {
  if (!TouchInitialized) return 0;

  touch_point_t points[FT5406_MAX_TOUCHES];
  int count = 0;
  VnBspClockCpuLoadSetIdle();
  status_t status = FT5406_GetMultiTouch(&TouchHandle, &count, points);
  VnBspClockCpuLoadSetActive();
  if (status != kStatus_Success) {
    VnPrint("VnBspTouchGetEvents: error reading touch controller\n");
    return 0;
  }

  uint32_t now = VnBspOsGetTicks();
  bool seen[TOUCH_SLOTS] = {false, false, false, false, false};

  for (int i = 0; i < count; i++) {
    /* The controller's axes are swapped against the display's. */
    int32_t x = DisplayWidth * ((int32_t)points[i].TOUCH_Y - TouchAreaMinX) / (TouchAreaMaxX - TouchAreaMinX);
    int32_t y = DisplayHeight * ((int32_t)points[i].TOUCH_X - TouchAreaMinY) / (TouchAreaMaxY - TouchAreaMinY);
    if (x < 0 || x > DisplayWidth || y < 0 || y > DisplayHeight) continue;

    int32_t index = ChooseSlot(points[i].TOUCH_ID, x, y, now);
    if (index < 0) continue;
    VnTouchSlot& slot = TouchData[index];
    if (slot.State == SLOT_FREE)
      slot.State = SLOT_PRESSED;
    else
      slot.State = (x == slot.X && y == slot.Y) ? SLOT_HELD : SLOT_MOVED;
    slot.X = x;
    slot.Y = y;
    slot.TouchId = points[i].TOUCH_ID;
    slot.Ticks = now;
    seen[index] = true;
  }

  int32_t events = 0;
  for (int32_t i = 0; i < TOUCH_SLOTS; i++) {
    VnTouchSlot& slot = TouchData[i];
    int32_t state;
    if (slot.State != SLOT_FREE && !seen[i]) {
      slot.State = SLOT_FREE;
      slot.Released = 1U;
      state = EVENT_UP;
    } else if (seen[i] && (slot.State == SLOT_PRESSED || slot.State == SLOT_MOVED)) {
      state = slot.State;
    } else {
      continue;
    }
    TouchEvent[events].X = slot.X;
    TouchEvent[events].Y = slot.Y;
    TouchEvent[events].Finger = i;
    TouchEvent[events].State = state;
    events++;
  }

  if (aEvents) *aEvents = TouchEvent;
  return events;
}
