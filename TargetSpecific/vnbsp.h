/*
 * Board layer of the LPCXpresso54608: the operations through which the main
 * loop, the runtime and the display adaptation reach the board.
 *
 * Operating system: the GUI thread, the scheduler, the 1 ms tick, the idle
 * wait and counting semaphores over the kernel. System start: pins, 180 MHz
 * clock, debug console, SDRAM and the memory-mapped QSPI flash. Clock: the
 * tick, the cycle counter and the RTC. Display: the LCD controller on two
 * RGB565 frame buffers in SDRAM, the frame-buffer swap synchronised with the
 * LCD's vertical-compare interrupt. Touch: up to five points of the FT5406
 * tracked as fingers 0 to 4. Console: characters to the debug UART.
 *
 * All operations are for the GUI thread unless said otherwise; the
 * semaphore operations may also be called from an interrupt handler.
 */
#ifndef VNBSP_H
#define VNBSP_H

#include <stdint.h>

#include "vnrte.h"

/*******************************************************************************
 * Records
 ******************************************************************************/

/* The display as the board layer sets it up (seven 32-bit words on the
   board; the addresses are pointer-sized). */
struct VnDisplayInfo {
  void* FrameBufferAddress;  /* first frame buffer: the SDRAM base             */
  void* DoubleBufferAddress; /* second frame buffer, right after the first;
                                null would mean a single buffer              */
  int32_t BufferWidth;       /* 480 */
  int32_t BufferHeight;      /* 272 */
  int32_t DisplayWidth;      /* 480 */
  int32_t DisplayHeight;     /* 272 */
  int32_t UpdateMode;        /* 0: full update with two frame buffers; 1 and
                                2 are the piecewise modes (not on this board) */
};

/* One touch event of a poll: position in display pixels, finger 0 to 4,
   state 1 down, 2 move, 3 up. */
struct VnTouchEvent {
  int32_t X;
  int32_t Y;
  int32_t Finger;
  int32_t State;
};

static_assert(sizeof(VnTouchEvent) == 4 * sizeof(int32_t), "touch event: four words");
#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnDisplayInfo) == 28, "display information: seven words");
#endif

/* Procedure of a thread; receives the argument given at creation. */
typedef void (*VnBspOsThreadProc)(void* aArgument);

/*******************************************************************************
 * Operating system
 ******************************************************************************/

/* The name of the operating system: "FreeRTOS". */
const char* VnBspOsGetName(void);

/* Creates a thread that runs aProc(aArgument) once the scheduler runs, with
   the priority and a stack of aStackSize bytes (passed to the kernel as
   aStackSize / 4 words, modulo 65536). The task handle, or null. */
void* VnBspOsThreadCreate(VnBspOsThreadProc aProc, uint32_t aPriority, uint32_t aStackSize,
                          void* aArgument);

/* The calling thread's task handle. */
void* VnBspOsThreadGetHandle(void);

/* Starts the scheduler; does not return while the system runs. */
void VnBspOsStartScheduler(void);

/* The tick count: milliseconds since the scheduler started, wrapping at
   32 bits. Thread or interrupt. */
uint32_t VnBspOsGetTicks(void);

/* The kernel's share of the tick interrupt; reaches the kernel only once the
   scheduler has started. Interrupt. */
void VnBspOsSystickHandler(void);

/* Waits up to aTimeout ticks for a notification of the calling thread and
   clears aBits of its notification value when one came. Does nothing when
   called from an interrupt handler. */
void VnBspOsSignalWait(uint32_t aBits, uint32_t aTimeout);

/* A counting semaphore with a maximum and an initial count; null on failure. */
void* VnBspOsSemaphoreCreate(uint32_t aMaximum, uint32_t aInitial);

/* Takes the semaphore, waiting up to aTimeout ticks (0: without limit);
   from an interrupt handler it does not wait. 1 taken, 0 not taken, -1 for a
   null semaphore. Thread or interrupt. */
int32_t VnBspOsSemaphoreWait(void* aSemaphore, uint32_t aTimeout);

/* Gives the semaphore back. Thread or interrupt. */
void VnBspOsSemaphoreRelease(void* aSemaphore);

/* Deletes the semaphore. */
void VnBspOsSemaphoreDestroy(void* aSemaphore);

/*******************************************************************************
 * System start, clock, processor load, idle wait
 ******************************************************************************/

/* Brings the board up: clocks, pins, 180 MHz core clock, debug console at
   115200 Bd, SDRAM, and the QSPI flash in memory-mapped mode (the resource
   section at 0x10000000 then reads as memory). Before the scheduler starts. */
void VnBspSystemInit(void);

/* Does nothing. */
void VnBspSystemDone(void);

/* The base of the external SDRAM (0xA0000000 on the board): the frame buffer
   at the base, the double buffer at base + 0x3FC00, the heap pool from
   base + 0x7F800 to the end of the 8 MB. */
uint8_t* VnBspSdramGetBase(void);

/* Starts the 1 ms tick, the cycle counter (cleared) and the RTC; clears the
   processor-load counts. */
void VnBspClockInit(void);

/* The RTC's seconds counter. */
uint32_t VnBspClockGetTime(void);

/* Sets the RTC's seconds counter. */
void VnBspClockSetTime(uint32_t aSeconds);

/* Processor-load marks: the cycles since the last mark count as working time
   (SetIdle) or as sleeping time (SetActive). */
void VnBspClockCpuLoadSetIdle(void);
void VnBspClockCpuLoadSetActive(void);

/* The main loop's idle wait: returns at once for a timeout of 0 or less,
   otherwise sleeps min(aTimeout, 10) ms (or until the GUI thread is
   notified). */
void VnBspEventWait(int32_t aTimeout);

#if !defined(__arm__)
/* Host only: non-zero once the simulator asks the firmware to stop (the end
   of a touch script or of a run's duration, the window closed). The main
   loop's iteration then returns 0 and the firmware shuts down; the board has
   no such request. */
int32_t VnBspStopRequested(void);
#endif

/*******************************************************************************
 * Display
 ******************************************************************************/

/* Switches the backlight and the LCD controller on, showing the first frame
   buffer, and fills aInfo (the width and height are not used). 1, or 0 for a
   null aInfo. */
int32_t VnBspDisplayInit(int32_t aWidth, int32_t aHeight, VnDisplayInfo* aInfo);

/* Deletes the frame-buffer semaphore and forgets a swap still pending (the
   LCD stays on and its interrupt then confirms nothing). */
void VnBspDisplayDone(VnDisplayInfo* aInfo);

/* Writes the next area of a piecewise update into aArea; non-zero while it
   wrote one. This board has no piecewise update: always 0. */
int32_t VnBspDisplayGetUpdateArea(VnRect* aArea);

/* Returns once the LCD controller shows the buffer committed last, so that
   the other buffer is no longer scanned out; at once when no swap is
   pending. */
void VnBspDisplayWaitForCompletion(void);

/* Hands aAddress to the LCD controller as the new front buffer; the switch
   happens at the controller's next frame and is confirmed by its
   vertical-compare interrupt. Call VnBspDisplayWaitForCompletion before
   drawing into the other buffer and before the next commit. */
void VnBspDisplayCommitBuffer(void* aAddress);

/*******************************************************************************
 * Touch
 ******************************************************************************/

/* Resets and starts the touch controller; the display size comes from aInfo
   (the width and height are not used). 1, or 0 with a message for a null
   aInfo or a controller that does not answer. */
int32_t VnBspTouchInit(int32_t aWidth, int32_t aHeight, VnDisplayInfo* aInfo);

/* Stops reporting touch events. */
void VnBspTouchDone(void);

/* Polls the controller and stores the address of this poll's events through
   aEvents (when not null): a down event for a new finger, a move event for a
   finger that moved, an up event for a finger that lifted; a finger keeps its
   number from down to up, and a touch within 500 ms and 15 pixels of a
   released finger takes that finger's number again. The number of events;
   0 with a message on a read error. */
int32_t VnBspTouchGetEvents(VnTouchEvent** aEvents);

/*******************************************************************************
 * Console
 ******************************************************************************/

/* Do nothing: the debug console is set up by VnBspSystemInit. */
void VnBspConsoleInit(void);
void VnBspConsoleDone(void);

/* Sends one character to the debug console. */
void VnBspConsolePutCharacter(uint8_t aCharacter);

/*******************************************************************************
 * Interrupt handlers
 ******************************************************************************/

extern "C" {
/* The 1 ms tick. */
void SysTick_Handler(void);
/* The LCD controller: confirms a pending frame-buffer swap at the vertical
   compare point (the start of the vertical front porch). */
void LCD_IRQHandler(void);
}

#endif /* VNBSP_H */
