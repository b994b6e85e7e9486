/*
 * Board layer: operating system, system start, clock, processor load and the
 * idle wait.
 */
#include "vnbsp.h"

#include "FreeRTOS.h"
#include "board.h"
#include "fsl_clock.h"
#include "fsl_rtc.h"
#include "fsl_spifi.h"
#include "queue.h"
#include "task.h"
#include "vnbspstate.h"

// Recorded by VnBspEventWait on its first call with a timeout above 0 and never cleared
// afterwards, so it holds the task that first slept there.
void* ThreadHandle = 0;
// Cycle sums of the load marks, each wrapping modulo 2^32; VnBspClockInit zeroes them together
// with PrevCycCnt and the cycle counter, so the first mark counts from the same zero.
uint32_t WorkingTime = 0;
uint32_t SleepingTime = 0;
uint32_t PrevCycCnt = 0;

/* The commands of the QSPI flash; the memory-mapped mode uses the first. */
static const spifi_command_t command[6] = {
    /* quad read: opcode, three address bytes, one intermediate byte, data on four lines */
    {256, 0, kSPIFI_DataInput, 1, kSPIFI_CommandDataQuad, kSPIFI_CommandOpcodeAddrThreeBytes, 0x6B},
    /* quad page program */
    {256, 0, kSPIFI_DataOutput, 0, kSPIFI_CommandDataQuad, kSPIFI_CommandOpcodeAddrThreeBytes, 0x38},
    /* read status */
    {4, 0, kSPIFI_DataInput, 0, kSPIFI_CommandAllSerial, kSPIFI_CommandOpcodeOnly, 0x05},
    /* sector erase */
    {0, 0, kSPIFI_DataOutput, 0, kSPIFI_CommandAllSerial, kSPIFI_CommandOpcodeAddrThreeBytes, 0x20},
    /* write enable */
    {0, 0, kSPIFI_DataOutput, 0, kSPIFI_CommandAllSerial, kSPIFI_CommandOpcodeOnly, 0x06},
    /* write status */
    {4, 0, kSPIFI_DataOutput, 0, kSPIFI_CommandAllSerial, kSPIFI_CommandOpcodeOnly, 0x01}};

static_assert(sizeof(spifi_command_t) == 8, "SPIFI command descriptor: 8 bytes");

/* Non-zero while the processor runs an exception handler. */
static bool InInterrupt(void) { return __get_IPSR() != 0U; }

/*******************************************************************************
 * Operating system
 ******************************************************************************/

const char* VnBspOsGetName(void) { return "FreeRTOS"; }

void* VnBspOsThreadCreate(VnBspOsThreadProc aProc, uint32_t aPriority, uint32_t aStackSize,
                          void* aArgument) {
  TaskHandle_t handle = 0;
  // Bytes become words by truncating division, so 8192 and 8194 bytes both give 2048 words; the
  // task gets an empty name, and any result other than pdPASS yields null.
  if (xTaskCreate(aProc, "", (configSTACK_DEPTH_TYPE)(aStackSize / 4U), aArgument,
                  (UBaseType_t)aPriority, &handle) != pdPASS)
    return 0;
  return handle;
}

void* VnBspOsThreadGetHandle(void) { return xTaskGetCurrentTaskHandle(); }

void VnBspOsStartScheduler(void) { vTaskStartScheduler(); }

uint32_t VnBspOsGetTicks(void) { return xTaskGetTickCount(); }

void VnBspOsSystickHandler(void) {
  // Ticks arriving before the scheduler has started are dropped, so the kernel's tick count starts
  // with the scheduler.
  if (xTaskGetSchedulerState() != taskSCHEDULER_NOT_STARTED) xPortSysTickHandler();
}

extern "C" void SysTick_Handler(void) { VnBspOsSystickHandler(); }

void VnBspOsSignalWait(uint32_t aBits, uint32_t aTimeout) {
  if (InInterrupt()) return;
  // No bits are cleared on entry and the notification value is not read; a notification already
  // pending ends the wait at once.
  xTaskNotifyWait(0U, aBits, 0, (TickType_t)aTimeout);
}

void* VnBspOsSemaphoreCreate(uint32_t aMaximum, uint32_t aInitial) {
  return xQueueCreateCountingSemaphore((UBaseType_t)aMaximum, (UBaseType_t)aInitial);
}

int32_t VnBspOsSemaphoreWait(void* aSemaphore, uint32_t aTimeout) {
  QueueHandle_t semaphore = (QueueHandle_t)aSemaphore;
  if (!semaphore) return -1;
  if (InInterrupt()) {
    BaseType_t woken = pdFALSE;
    BaseType_t taken = xQueueReceiveFromISR(semaphore, 0, &woken);
    // Requests a context switch on leaving the handler when the kernel reports that a task of
    // higher priority was woken.
    portYIELD_FROM_ISR(woken);
    return taken == pdTRUE ? 1 : 0;
  }
  // A timeout of 0 becomes portMAX_DELAY, the kernel's longest wait; any other value is a tick
  // count, for example 1000 ticks (1 s) for the display's completion wait.
  return xQueueSemaphoreTake(semaphore, aTimeout ? (TickType_t)aTimeout : portMAX_DELAY) == pdTRUE
             ? 1
             : 0;
}

void VnBspOsSemaphoreRelease(void* aSemaphore) {
  QueueHandle_t semaphore = (QueueHandle_t)aSemaphore;
  if (InInterrupt()) {
    BaseType_t woken = pdFALSE;
    xQueueGiveFromISR(semaphore, &woken);
    portYIELD_FROM_ISR(woken);
    return;
  }
  // The generic send with no item and no wait is a plain give; on a semaphore already at its
  // maximum it fails without effect, so the count never exceeds the maximum.
  xQueueGenericSend(semaphore, 0, 0, queueSEND_TO_BACK);
}

void VnBspOsSemaphoreDestroy(void* aSemaphore) { vQueueDelete((QueueHandle_t)aSemaphore); }

/*******************************************************************************
 * System start
 ******************************************************************************/

void VnBspSystemInit(void) {
  CLOCK_AttachClk(kFRO12M_to_FLEXCOMM0);
  CLOCK_AttachClk(kFRO12M_to_FLEXCOMM2);
  SYSCON->AHBCLKCTRLSET[0] = SYSCON_AHBCLKCTRL0_GPIO2_MASK;
  BOARD_InitPins();
  BOARD_BootClockPLL180M();
  CLOCK_AttachClk(kFRO12M_to_FLEXCOMM9);
  BOARD_InitDebugConsole();
  BOARD_InitSDRAM();

  /* The QSPI flash in memory-mapped mode: the resources at 0x10000000. */
  CLOCK_AttachClk(kMAIN_CLK_to_SPIFI_CLK);
  // The divider is the SPIFI clock frequency over 12 MHz, minus one: with an undivided 180 MHz
  // input this passes 180000000 / 12000000 - 1 = 14.
  CLOCK_SetClkDiv(kCLOCK_DivSpifiClk, CLOCK_GetSpifiClkFreq() / 12000000U - 1U, true);
  spifi_config_t config;
  SPIFI_GetDefaultConfig(&config);
  SPIFI_Init(SPIFI0, &config);
  // Setting RESET aborts any command in progress; the controller clears the bit once idle, and
  // only then is the memory-mode command written.
  SPIFI0->STAT |= SPIFI_STAT_RESET_MASK;
  while (SPIFI0->STAT & SPIFI_STAT_RESET_MASK) {
  }
  SPIFI_SetMemoryCommand(SPIFI0, &command[0]);
}

void VnBspSystemDone(void) {}

uint8_t* VnBspSdramGetBase(void) { return BOARD_SDRAM_BASE; }

/*******************************************************************************
 * Clock and processor load
 ******************************************************************************/

void VnBspClockInit(void) {
  uint32_t reload = SystemCoreClock / 1000U - 1U;
  // At 180 MHz the reload is 179999, inside the 24-bit field; a core clock too fast for the field
  // leaves SysTick unstarted instead of truncating the reload.
  if (reload <= SysTick_LOAD_RELOAD_Msk) {
    SysTick->LOAD = reload;
    NVIC_SetPriority(SysTick_IRQn, (1U << __NVIC_PRIO_BITS) - 1U); /* lowest: 0xE0 */
    SysTick->VAL = 0U;
    SysTick->CTRL = SysTick_CTRL_CLKSOURCE_Msk | SysTick_CTRL_TICKINT_Msk | SysTick_CTRL_ENABLE_Msk;
  }

  CoreDebug->DEMCR |= CoreDebug_DEMCR_TRCENA_Msk;
  // Trace must be enabled before the DWT responds; a locked unit is unlocked with the access key
  // before the counter is cleared and started.
  if (DWT->LSR & DWT_LSR_SLK_Msk) DWT->LAR = DWT_LAR_KEY;
  DWT->CYCCNT = 0U;
  DWT->CTRL |= DWT_CTRL_CYCCNTENA_Msk;
  WorkingTime = 0U;
  SleepingTime = 0U;
  PrevCycCnt = 0U;

  SYSCON->RTCOSCCTRL |= SYSCON_RTCOSCCTRL_EN_MASK;
  RTC_Init(RTC);
}

uint32_t VnBspClockGetTime(void) { return RTC->COUNT; }

void VnBspClockSetTime(uint32_t aSeconds) {
  RTC->CTRL &= ~RTC_CTRL_RTC_EN_MASK;
  RTC->COUNT = aSeconds;
  RTC->CTRL |= RTC_CTRL_RTC_EN_MASK;
}

void VnBspClockCpuLoadSetIdle(void) {
  uint32_t now = DWT->CYCCNT;
  // Unsigned subtraction spans a counter wrap: a last mark at 0xFFFFFF00 and now at 0x00000100 add
  // 0x200 cycles; gaps of 2^32 cycles or more, about 23.9 s at 180 MHz, are undercounted.
  WorkingTime += now - PrevCycCnt;
  PrevCycCnt = now;
}

void VnBspClockCpuLoadSetActive(void) {
  uint32_t now = DWT->CYCCNT;
  SleepingTime += now - PrevCycCnt;
  PrevCycCnt = now;
}

/*******************************************************************************
 * Idle wait
 ******************************************************************************/

void VnBspEventWait(int32_t aTimeout) {
  if (aTimeout <= 0) return;
  VnBspClockCpuLoadSetIdle();
  if (!ThreadHandle) ThreadHandle = VnBspOsThreadGetHandle();
  // The wait is capped at 10 ticks: a timer due in 25 ms sleeps 10 and the main loop polls again,
  // one due in 3 sleeps 3; a notification clears bit 0 and ends it early.
  VnBspOsSignalWait(1U, aTimeout < 10 ? (uint32_t)aTimeout : 10U);
  VnBspClockCpuLoadSetActive();
}

#if !defined(__arm__)
int32_t VnBspStopRequested(void) { return BOARD_StopRequested() ? 1 : 0; }
#endif
