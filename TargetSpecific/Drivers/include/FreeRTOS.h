/*
 * The kernel's basic types, constants and port macros, as the board layer
 * uses them. Our own declarations of the kernel's interface; on the host the
 * board stand-in implements it (tasks on host threads).
 */
#ifndef FREERTOS_H
#define FREERTOS_H

#include <stddef.h>
#include <stdint.h>

#include "LPC54608.h"

typedef int32_t BaseType_t;
typedef uint32_t UBaseType_t;
typedef uint32_t TickType_t;
typedef uint16_t configSTACK_DEPTH_TYPE; /* stack depth in words */

#define pdFALSE ((BaseType_t)0)
#define pdTRUE ((BaseType_t)1)
#define pdPASS pdTRUE
#define pdFAIL pdFALSE
#define errQUEUE_EMPTY ((BaseType_t)0)
#define errQUEUE_FULL ((BaseType_t)0)
#define errCOULD_NOT_ALLOCATE_REQUIRED_MEMORY ((BaseType_t)-1)

#define portMAX_DELAY ((TickType_t)0xFFFFFFFFUL) /* block without time limit */
#define configTICK_RATE_HZ 1000U

/* A context-switch request: sets the PendSV bit. */
#define portYIELD()                        \
  do {                                     \
    SCB->ICSR = SCB_ICSR_PENDSVSET_Msk;    \
    __DSB();                               \
    __ISB();                               \
  } while (0)

/* At the end of an interrupt handler: switch context when the handler woke
   a task. */
#define portYIELD_FROM_ISR(aWoken) \
  do {                             \
    if ((aWoken) != pdFALSE) portYIELD(); \
  } while (0)

#ifdef __cplusplus
extern "C" {
#endif

/* The kernel's tick handler; called from the SysTick interrupt once the
   scheduler runs. Advances the tick count and wakes timed-out tasks. */
void xPortSysTickHandler(void);

#ifdef __cplusplus
}
#endif

#endif /* FREERTOS_H */
