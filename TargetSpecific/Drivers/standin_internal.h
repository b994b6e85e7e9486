/*
 * What the parts of the board stand-in share among themselves.
 */
#ifndef STANDIN_INTERNAL_H
#define STANDIN_INTERNAL_H

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "vnstandin.h"

namespace standin::detail {

/* Timeline of board events. */
void ResetTimeline(TimeMode aMode);
void StopTimeline();
bool IsVirtual();
uint64_t Now();
/* Schedules aAction at board time aTime (cycles); returns its id. */
uint64_t Schedule(uint64_t aTime, std::function<void()> aAction);
void Cancel(uint64_t aId);
/* Virtual time: fires the earliest event due at or before aLimit and moves
   the clock to it; when none is due, moves the clock to aLimit (if finite)
   and returns false. */
bool Step(uint64_t aLimit);

/* Interrupt dispatcher; exception numbers (15 SysTick, 16 + n for IRQ n). */
constexpr uint32_t kSysTickException = 15;
constexpr uint32_t ExceptionOf(int aIrq) { return (uint32_t)(aIrq + 16); }
void ResetInterrupts();
void SetPending(uint32_t aException);
/* Delivers the pending, enabled interrupts on the calling thread. */
void Deliver();
/* The peripheral's interrupt line of a level-triggered interrupt. */
void SetLevel(uint32_t aException, bool (*aLevel)());

/* Resets of the parts. */
void ResetKernel();
void ResetCorePeripherals();
void ResetSystem();
void ResetLcd();
void ResetTouch();
void ResetConsole();

/* What each part holds at a case's end that the next case would find
   (StateLeft), one phrase each, and the settings a reset keeps put back to
   their power-on values. */
void ConsoleLeft(std::vector<std::string>* aLeft);
void LcdLeft(std::vector<std::string>* aLeft);
void KernelLeft(std::vector<std::string>* aLeft);
void TimelineLeft(std::vector<std::string>* aLeft);
bool KernelTasksRunning();
void DefaultConsole();
void DefaultLcd();

/* The SDRAM (mapped on first use) and whether [aAddress, +aBytes) lies in it. */
uint8_t* Sdram();
bool InSdram(uintptr_t aAddress, size_t aBytes);

/* Call log, and the stand-in's own lines on the console ("[stand-in] ..."). */
void Log(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
void ConsoleWrite(const char* aText);

}  // namespace standin::detail

#endif /* STANDIN_INTERNAL_H */
