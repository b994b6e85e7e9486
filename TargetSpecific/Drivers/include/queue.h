/*
 * Kernel queues as the board layer uses them: counting semaphores, taken
 * and given from tasks and from interrupt handlers.
 */
#ifndef QUEUE_H
#define QUEUE_H

#include "FreeRTOS.h"

typedef struct KernelQueue* QueueHandle_t;
typedef QueueHandle_t SemaphoreHandle_t;

#define queueSEND_TO_BACK ((BaseType_t)0)

#ifdef __cplusplus
extern "C" {
#endif

/* A counting semaphore with a maximum and an initial count; null when the
   counts are invalid (maximum 0, initial above maximum) or memory is short. */
QueueHandle_t xQueueCreateCountingSemaphore(UBaseType_t aMaxCount, UBaseType_t aInitialCount);

/* Takes the semaphore, waiting up to aTicksToWait ticks (portMAX_DELAY:
   without limit). pdTRUE taken, pdFALSE not. Task only. */
BaseType_t xQueueSemaphoreTake(QueueHandle_t aQueue, TickType_t aTicksToWait);

/* Takes from an interrupt handler without waiting (aBuffer null for a
   semaphore); sets *aWoken when that unblocked a task. pdTRUE or pdFALSE. */
BaseType_t xQueueReceiveFromISR(QueueHandle_t aQueue, void* aBuffer, BaseType_t* aWoken);

/* Gives (an item of a semaphore is null) from a task, waiting up to
   aTicksToWait ticks for room. pdPASS, or errQUEUE_FULL. */
BaseType_t xQueueGenericSend(QueueHandle_t aQueue, const void* aItem, TickType_t aTicksToWait,
                             BaseType_t aPosition);

/* Gives a semaphore from an interrupt handler; sets *aWoken when a task
   waiting for it was unblocked. pdPASS, or errQUEUE_FULL at the maximum. */
BaseType_t xQueueGiveFromISR(QueueHandle_t aQueue, BaseType_t* aWoken);

/* Deletes the queue. */
void vQueueDelete(QueueHandle_t aQueue);

/* The count of a semaphore (items of a queue). */
UBaseType_t uxQueueMessagesWaiting(QueueHandle_t aQueue);

#ifdef __cplusplus
}
#endif

#endif /* QUEUE_H */
