/*
 * Entry point, GUI thread and main loop of the firmware.
 *
 * The entry point brings the board up and starts the GUI thread, the one
 * program thread. The GUI thread initialises the clock, display, touch,
 * heap, graphics engine, invocation queue, device drivers, the application's
 * root object and a viewport on the two frame buffers, prints the system
 * information and runs the main loop; each iteration polls device-driver
 * data, queued invocations, touch events, expired timers and pending signals,
 * sleeps when none of them did anything, and otherwise redraws the root's
 * invalid areas into the back frame buffer and collects garbage.
 *
 * Everything here runs on the GUI thread (main: before the scheduler).
 */
#ifndef VNMAIN_H
#define VNMAIN_H

#include <stdint.h>

#include "vnrte.h"

/* The GUI thread: priority and stack size (bytes) at its creation. */
#define VN_GUI_THREAD_PRIORITY 2U
#define VN_GUI_THREAD_STACK_SIZE 8192U

/* The range below the GUI thread's entry frame that it registers for the
   stack check: its whole stack on the board; on the host, where the board
   stand-in gives every task a large stack, 2 MiB of it. */
#if defined(__arm__)
#define VN_GUI_THREAD_STACK_RANGE VN_GUI_THREAD_STACK_SIZE
#else
#define VN_GUI_THREAD_STACK_RANGE (2U << 20)
#endif

/* The procedure of the GUI thread (the argument is ignored): registers its
   stack range, initialises (VnInit), prints the system information and runs
   VnProcess while it returns non-zero, then shuts down (VnDone). After a
   failed initialisation it returns at once, without main loop or shut-down. */
void GuiThread(void* aArgument);

/* The initialisation steps: clock (set to 2022-11-21 15:00:00 UTC when it
   reads before 2001), then display, touch, heap with its pool and the
   configuration, graphics engine, invocation queue and device drivers, the
   locked root object of VnApplicationClass sized VnScreenSize, and the
   viewport. Each step prints its label padded to 45 characters and "[OK]";
   the first that fails prints "[failed]" and the result is 0. 1 when all
   succeeded. */
int32_t VnInit(void);

/* One main-loop iteration. 1 on the board, always; on the host 0 once the
   simulator has asked the firmware to stop (VnBspStopRequested), so that the
   GUI thread shuts down. */
int32_t VnProcess(void);

/* The shut-down steps: viewport, root object (unlocked and collected),
   device drivers, invocation queue, graphics engine, heap, touch and display,
   each with its line; the clock keeps running. The statics are null after. */
void VnDone(void);

/* Prints the system-information block: target, colour format, versions,
   the memory pool and frame buffers as actually used, display and screen
   sizes, the engine's features and limits, the resource sections, operating
   system, toolchain and build time. */
void VnPrintSystemInfo(void);

#endif /* VNMAIN_H */
