/*
 * Statics of the board layer that its tests inspect. Not for the firmware:
 * nothing in the system reads them.
 */
#ifndef VNBSPSTATE_H
#define VNBSPSTATE_H

#include <stdint.h>

/* The GUI thread's task handle, recorded on its first idle wait. */
extern void* ThreadHandle;

/* Processor load: cycles counted as working and as sleeping, and the cycle
   counter at the last mark. */
extern uint32_t WorkingTime;
extern uint32_t SleepingTime;
extern uint32_t PrevCycCnt;

#endif /* VNBSPSTATE_H */
