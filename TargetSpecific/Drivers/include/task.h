/*
 * Kernel tasks: creation, the scheduler, the tick count and task
 * notifications.
 */
#ifndef TASK_H
#define TASK_H

#include "FreeRTOS.h"

typedef struct KernelTask* TaskHandle_t;
typedef void (*TaskFunction_t)(void* aArgument);

typedef enum {
  eNoAction = 0, /* notify without changing the value */
  eSetBits       /* or the bits into the value */
} eNotifyAction;

#define taskSCHEDULER_SUSPENDED ((BaseType_t)0)
#define taskSCHEDULER_NOT_STARTED ((BaseType_t)1)
#define taskSCHEDULER_RUNNING ((BaseType_t)2)

#ifdef __cplusplus
extern "C" {
#endif

/* Creates a task that runs aCode(aArgument) once the scheduler runs; stores
   its handle through aCreatedTask (when not null). pdPASS, or
   errCOULD_NOT_ALLOCATE_REQUIRED_MEMORY. */
BaseType_t xTaskCreate(TaskFunction_t aCode, const char* aName, configSTACK_DEPTH_TYPE aStackDepth,
                       void* aArgument, UBaseType_t aPriority, TaskHandle_t* aCreatedTask);

/* Starts the tick and the tasks. Does not return while tasks run. */
void vTaskStartScheduler(void);

/* Ticks since the scheduler started (task or interrupt). */
TickType_t xTaskGetTickCount(void);

/* taskSCHEDULER_NOT_STARTED, taskSCHEDULER_RUNNING or taskSCHEDULER_SUSPENDED. */
BaseType_t xTaskGetSchedulerState(void);

/* The calling task (null outside a task). */
TaskHandle_t xTaskGetCurrentTaskHandle(void);

/* Waits up to aTicksToWait ticks for a notification of the calling task:
   clears aClearOnEntry in its value first; when notified, stores the value
   through aValue (when not null), then clears aClearOnExit. pdTRUE when
   notified, pdFALSE on timeout. Task only. */
BaseType_t xTaskNotifyWait(uint32_t aClearOnEntry, uint32_t aClearOnExit, uint32_t* aValue,
                           TickType_t aTicksToWait);

/* Notifies a task. pdPASS. Task only. */
BaseType_t xTaskNotify(TaskHandle_t aTask, uint32_t aValue, eNotifyAction aAction);

#ifdef __cplusplus
}
#endif

#endif /* TASK_H */
