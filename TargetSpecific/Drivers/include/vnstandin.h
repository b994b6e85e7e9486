/*
 * The board stand-in: what the host side of the simulator, the front ends
 * and the tests use to run the board and look into it.
 *
 * The stand-in implements the SDK, the kernel and the peripherals the board
 * layer calls (the headers beside this one). Board time counts core cycles
 * at 180 MHz from the last reset. In real time it follows the host's
 * monotonic clock and a hardware thread fires the timer and LCD events; in
 * virtual time it advances only when a task waits (idle wait, semaphore,
 * notification) or Advance is called, and then runs event by event: the
 * SysTick interrupt every millisecond, the LCD's frame events at the panel's
 * frame rate, and the actions scheduled with At. Interrupt handlers run on
 * the thread that fires the event, with the interrupt context set (IPSR).
 *
 * Host only.
 */
#ifndef VNSTANDIN_H
#define VNSTANDIN_H

#if defined(__arm__)
#error "vnstandin.h is for the host only"
#endif

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "fsl_lcdc.h"

namespace standin {

constexpr uint32_t kCoreClockHz = 180000000;                 /* the time base */
constexpr uint64_t kCyclesPerMillisecond = kCoreClockHz / 1000;
constexpr size_t kTaskStackBytes = size_t(8) << 20;          /* host stack of every task */
constexpr uint32_t kUnlimitedTakeLimitMs = 2000;             /* see xQueueSemaphoreTake */
constexpr int kPanicExitCode = 3;                            /* exit code after VnPanic */
constexpr uintptr_t kSdramBoardAddress = 0xA0000000u;

enum class TimeMode { Virtual, Real };

/*******************************************************************************
 * Board: reset, time, scheduled actions
 ******************************************************************************/

/* Power-on reset of the whole board in the given time mode: board time 0,
   kernel without tasks or semaphores, interrupts masked and not pending,
   registers at their reset values, SDRAM cleared, LCD off, no touch, call log
   and captured console empty. No task may be running. */
void Reset(TimeMode aMode);

/* Stops the hardware thread of real time (Reset in virtual time does too). */
void PowerOff();

/* What a test case has left of the board that a reset does not take away
   and the next case would find, comma separated (empty when nothing): the
   settings a reset keeps, where they differ from power-on ("console echo
   off", "console capture on", "LCD palette loaded", "LCD keeping frames",
   "LCD frame listener set"), and what a reset takes from under a handle the
   board layer keeps, or halts on ("the board running in real time", "N
   kernel tasks not ended", "N kernel semaphores"). */
std::string StateLeft();

/* The board as at power-on: the settings a reset keeps put back, then a
   reset in virtual time (when no task runs, on which a reset halts). */
void PowerOnState();

TimeMode Mode();

/* Board time since reset, in core cycles and in whole milliseconds. */
uint64_t Cycles();
uint64_t Milliseconds();

/* Virtual time: runs the board for aMilliseconds, or up to board time
   aCycles, firing every event due (when the task that calls it is the only
   one, nothing else runs meanwhile). */
void Advance(uint32_t aMilliseconds);
void AdvanceTo(uint64_t aCycles);

/* Runs aAction at board time aMilliseconds (on the thread that advances
   virtual time, or on the hardware thread in real time). Actions due at the
   same time run in the order they were scheduled. */
void At(uint64_t aMilliseconds, std::function<void()> aAction);

/*******************************************************************************
 * Kernel
 ******************************************************************************/

/* The tick count the next scheduler start begins with (default 0). */
void SetInitialTickCount(uint32_t aTicks);

struct TaskInfo {
  std::string Name;
  uint32_t StackDepth; /* words, as passed to xTaskCreate */
  uint32_t Priority;
  void* Argument;
  bool Finished;
};
bool GetTaskInfo(void* aTask, TaskInfo* aInfo);

/* Context-switch requests (writes of the PendSV bit) since reset. */
uint32_t ContextSwitchRequests();

/* Calls of the kernel's tick handler since reset. */
uint32_t KernelTickCalls();

/* Takes of a semaphore that waited and ended without it (the time limit ran
   out) since reset. */
uint32_t SemaphoreTimeouts();

/* The count of a live semaphore, -1 for anything else. */
int32_t SemaphoreCount(void* aSemaphore);

/*******************************************************************************
 * Interrupts (aIrq as IRQn_Type: SysTick_IRQn, LCD_IRQn)
 ******************************************************************************/

/* Runs aBody on the calling thread as if in the handler of aIrq. */
void RunInInterrupt(int aIrq, const std::function<void()>& aBody);

/* Sets the interrupt pending and delivers it when it is enabled. */
void RaiseInterrupt(int aIrq);

bool InterruptEnabled(int aIrq);
bool InterruptPending(int aIrq);
uint8_t InterruptPriority(int aIrq); /* the priority register byte */

/*******************************************************************************
 * Console, call log, memory
 ******************************************************************************/

/* Console characters go to standard output (echo, on by default) and, while
   capture is on, into a buffer. */
void ConsoleEcho(bool aOn);
void ConsoleCapture(bool aOn);
std::string TakeConsole();

/* One line per SDK call and per modelled register action, in order
   ("CLOCK_AttachClk(0x10C)"). */
std::vector<std::string> TakeCallLog();

/* True when the SDRAM could be mapped at its board address. */
bool SdramAtBoardAddress();

/* Sets the RTC's seconds counter as a battery-kept clock would have it. */
void SetRtcSeconds(uint32_t aSeconds);

/*******************************************************************************
 * LCD controller
 ******************************************************************************/

struct LcdSetup {
  bool Initialized;
  lcdc_config_t Config;
  uint32_t SourceClockHz;
};
LcdSetup GetLcdSetup();

/* Length of one frame in core cycles (0 before LCDC_Init). */
uint64_t LcdFrameCycles();

/* Frames begun since the controller was switched on. */
uint64_t LcdFrames();

/* The address the controller scans out (latched at the last frame start). */
uintptr_t LcdScannedAddress();

/* One picture as the panel shows it: Rgb, three bytes (red, green, blue) a
   pixel; Pixels the same as RGB565, red in bits 11-15 (in the 16-bit mode
   the frame buffer's pixels as they are). */
struct Frame {
  int Width = 0;
  int Height = 0;
  uint64_t Number = 0; /* the frame it was scanned in; 0: nothing shown yet */
  std::vector<uint16_t> Pixels;
  std::vector<uint8_t> Rgb;
};

/* In its 8-bit mode the controller shows each byte of the frame buffer
   through its palette: 256 entries, red in bits 0-7, green 8-15, blue
   16-23, alpha 24-31, not premultiplied, shown over black. The front end
   loads the palette of the firmware's frame-buffer format (the board layer
   cannot: the palette is the graphics build's); a reset keeps it, null
   makes every byte black. */
void LcdSetPalette(const uint32_t* aEntries);

/* A palette entry as the panel shows it: each colour channel times alpha
   over 255, rounded, into aRgb[0..2]. The one conversion of one-byte pixels
   (the LCD model, the front ends and the tests use it). */
void PaletteToRgb(uint32_t aEntry, uint8_t* aRgb);

/* aCount one-byte pixels through aPalette as 8-bit RGB (aRgb gets 3 x
   aCount bytes). */
void OneByteToRgb(const uint8_t* aPixels, size_t aCount, const uint32_t* aPalette, uint8_t* aRgb);

/* The palette that shows a LumA44 frame buffer (premultiplied luminance in
   bits 0-3, alpha in 4-7) as grey over black: byte p is the opaque grey
   (p & 15) x 17. */
const uint32_t* LumA44Palette();

/* RGB565 pixels (red in bits 11-15) as 8-bit RGB, each channel widened by
   repeating its top bits (aRgb gets 3 x aCount bytes). */
void Rgb565ToRgb(const uint16_t* aPixels, size_t aCount, uint8_t* aRgb);

/* Keeps a copy of every frame at the end of its active lines. */
void LcdKeepFrames(bool aOn);

/* The last frame kept (black 480 x 272 with number 0 when none). */
Frame LcdPresentedFrame();

/* Calls aListener with every frame at the end of its active lines (frames
   are kept while a listener is set); an empty function removes it. */
void LcdOnFrame(std::function<void(const Frame&)> aListener);

/* Frames whose address did not lie in the SDRAM. */
uint32_t LcdAddressErrors();

/* Calls aAction on the writing thread whenever the upper panel address is
   written, before the controller sees the new value: a test holds the core
   up at that write by advancing virtual time. An empty function removes it;
   a reset removes it too. */
void LcdOnPanelAddressWrite(std::function<void()> aAction);

/*******************************************************************************
 * Touch controller
 ******************************************************************************/

enum class TouchState { Down, Move, Up };

/* A finger (the controller's touch identifier, 0..15) at display pixel
   (aX, aY). The controller follows up to five fingers, each from its first
   report until a read shows it lifted; a further one is not reported until
   one of them lifts, and not at all when it lifts before. Any thread may
   call it. No press or release is lost between two reads of the
   controller: a press is reported by the next read even when the finger has
   lifted since, and its release by the read after; a finger's new touch
   meanwhile waits for that release. */
void Touch(int aFinger, int aX, int aY, TouchState aState);

/* The next aCount reads fail with a bus error. */
void TouchFailReads(uint32_t aCount);

/* Makes the controller not answer FT5406_Init. */
void TouchFailInit(bool aFail);

/* Reads of the controller since reset. */
uint32_t TouchReads();

struct TouchStep {
  uint32_t TimeMs;
  int Finger;
  int X;
  int Y;
  TouchState State;
};

/* A touch script: one step a line, "TIME FINGER X Y STATE" with the time in
   milliseconds of board time and STATE down, move or up; blank lines and
   lines from "#" are ignored. False with a message naming the line on a
   malformed one. */
bool ParseTouchScript(const std::string& aText, std::vector<TouchStep>* aSteps, std::string* aError);

/* Feeds the steps to the touch controller at their times. */
void ScheduleTouchScript(const std::vector<TouchStep>& aSteps);

/*******************************************************************************
 * Process
 ******************************************************************************/

/* Asks the firmware to stop: from then on the main loop's iteration returns
   0, so that the firmware shuts down and its entry point returns. Any
   thread; Reset clears the request. */
void RequestStop();
bool StopRequested();

/* Flushes the console and ends the process with aExitCode. */
[[noreturn]] void Halt(int aExitCode);

/* Makes VnPanic halt the process with kPanicExitCode. */
void InstallPanicHalt();

}  // namespace standin

#endif /* VNSTANDIN_H */
