/*
 * Demo of the board layer on its own, before the platform runs on it.
 *
 * The GUI thread brings up clock, display and touch, then follows the touch
 * events: every finger leaves a trail of small squares in its own colour, a
 * touch-down a larger square, a lift a hollow one; the bar at the top shows
 * which fingers are down. Each change is drawn straight into the back frame
 * buffer, which is then committed; the two buffers alternate, so every
 * update draws the whole picture. The console reports each event.
 */
#include <stdint.h>

#include "vnbsp.h"

#define WIDTH 480
#define HEIGHT 272
#define BAR_HEIGHT 24
#define MAX_MARKS 2048

/* RGB565: red in bits 11-15. */
#define RGB565(r, g, b) ((uint16_t)((((r) & 0xF8) << 8) | (((g) & 0xFC) << 3) | ((b) >> 3)))

static const uint16_t FingerColor[5] = {RGB565(255, 64, 64), RGB565(64, 255, 64), RGB565(64, 128, 255),
                                        RGB565(255, 240, 64), RGB565(255, 64, 255)};
static const uint16_t Background = RGB565(16, 24, 64);
static const uint16_t Grid = RGB565(40, 56, 112);
static const uint16_t Bar = RGB565(200, 200, 200);
static const uint16_t BarSlot = RGB565(96, 96, 96);

/* One mark left by a touch event. */
struct Mark {
  int16_t X;
  int16_t Y;
  uint8_t Finger;
  uint8_t State; /* of the event: 1 down, 2 move, 3 up */
};

static VnDisplayInfo DisplayInfo;
static Mark Marks[MAX_MARKS]; /* a ring: the oldest are overwritten */
static uint32_t NextMark = 0;
static uint32_t NoOfMarks = 0; /* up to MAX_MARKS */
static uint8_t FingerDown[5];

static void FillRect(uint16_t* aBuffer, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2, uint16_t aColor) {
  if (aX1 < 0) aX1 = 0;
  if (aY1 < 0) aY1 = 0;
  if (aX2 > WIDTH) aX2 = WIDTH;
  if (aY2 > HEIGHT) aY2 = HEIGHT;
  for (int32_t y = aY1; y < aY2; y++)
    for (int32_t x = aX1; x < aX2; x++) aBuffer[y * WIDTH + x] = aColor;
}

static void FrameRect(uint16_t* aBuffer, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2, uint16_t aColor) {
  FillRect(aBuffer, aX1, aY1, aX2, aY1 + 2, aColor);
  FillRect(aBuffer, aX1, aY2 - 2, aX2, aY2, aColor);
  FillRect(aBuffer, aX1, aY1, aX1 + 2, aY2, aColor);
  FillRect(aBuffer, aX2 - 2, aY1, aX2, aY2, aColor);
}

/* The whole picture into aBuffer. */
static void Draw(uint16_t* aBuffer) {
  FillRect(aBuffer, 0, 0, WIDTH, HEIGHT, Background);
  for (int32_t x = 0; x < WIDTH; x += 40) FillRect(aBuffer, x, BAR_HEIGHT, x + 1, HEIGHT, Grid);
  for (int32_t y = BAR_HEIGHT; y < HEIGHT; y += 40) FillRect(aBuffer, 0, y, WIDTH, y + 1, Grid);

  for (uint32_t i = 0; i < NoOfMarks; i++) {
    const Mark& m = Marks[(NextMark + MAX_MARKS - NoOfMarks + i) % MAX_MARKS];
    uint16_t color = FingerColor[m.Finger];
    if (m.State == 1)
      FillRect(aBuffer, m.X - 7, m.Y - 7, m.X + 8, m.Y + 8, color);
    else if (m.State == 2)
      FillRect(aBuffer, m.X - 3, m.Y - 3, m.X + 4, m.Y + 4, color);
    else
      FrameRect(aBuffer, m.X - 9, m.Y - 9, m.X + 10, m.Y + 10, color);
  }

  FillRect(aBuffer, 0, 0, WIDTH, BAR_HEIGHT, Bar);
  for (int32_t f = 0; f < 5; f++) {
    int32_t x = 8 + f * 28;
    FillRect(aBuffer, x, 4, x + 20, BAR_HEIGHT - 4, FingerDown[f] ? FingerColor[f] : BarSlot);
  }
}

/* Draws into the back buffer and makes it the front buffer. */
static void Update(uint16_t** aFront, uint16_t** aBack) {
  VnBspDisplayWaitForCompletion();
  Draw(*aBack);
  VnBspDisplayCommitBuffer(*aBack);
  uint16_t* shown = *aBack;
  *aBack = *aFront;
  *aFront = shown;
}

static void DemoThread(void* aArgument) {
  (void)aArgument;
  static const char* const StateName[4] = {"?", "down", "move", "up"};

  VnBspClockInit();
  if (VnBspClockGetTime() < 978307200U) VnBspClockSetTime(1669042800U);
  VnPrint("Board demo: display...    ");
  if (!VnBspDisplayInit(WIDTH, HEIGHT, &DisplayInfo)) {
    VnPrint("[failed]\n");
    return;
  }
  VnPrint("[OK]\nBoard demo: touch...      ");
  if (!VnBspTouchInit(WIDTH, HEIGHT, &DisplayInfo)) {
    VnPrint("[failed]\n");
    return;
  }
  VnPrint("[OK]\nBoard demo: touch the screen\n");

  uint16_t* front = (uint16_t*)DisplayInfo.FrameBufferAddress;
  uint16_t* back = (uint16_t*)DisplayInfo.DoubleBufferAddress;
  Update(&front, &back);

  for (;;) {
    VnTouchEvent* events = 0;
    int32_t count = VnBspTouchGetEvents(&events);
    if (count <= 0) {
      VnBspEventWait(10);
      continue;
    }
    for (int32_t i = 0; i < count; i++) {
      const VnTouchEvent& e = events[i];
      if (e.Finger < 0 || e.Finger > 4 || e.State < 1 || e.State > 3) continue;
      VnPrint("finger %d %s at (%d, %d)\n", e.Finger, StateName[e.State], e.X, e.Y);
      Mark& m = Marks[NextMark];
      m.X = (int16_t)e.X;
      m.Y = (int16_t)e.Y;
      m.Finger = (uint8_t)e.Finger;
      m.State = (uint8_t)e.State;
      NextMark = (NextMark + 1U) % MAX_MARKS;
      if (NoOfMarks < MAX_MARKS) NoOfMarks++;
      FingerDown[e.Finger] = e.State != 3;
    }
    Update(&front, &back);
  }
}

int main(void) {
  VnBspSystemInit();
  VnBspConsoleInit();
  VnBspOsThreadCreate(DemoThread, 2, 8192, 0);
  VnBspOsStartScheduler();
  VnBspConsoleDone();
  VnBspSystemDone();
  return 0;
}
