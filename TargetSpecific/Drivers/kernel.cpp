// The kernel stand-in: tasks on host threads, the tick, task notifications
// and counting semaphores.
//
// A task runs on its own host thread (with a large host stack) from the
// scheduler start; a task whose procedure returns ends quietly, and once all
// tasks have ended vTaskStartScheduler returns. A blocked task waits on a
// condition variable in real time; in virtual time it advances board time
// itself, event by event, until its wait ends. The tick count advances only
// through xPortSysTickHandler, which the SysTick interrupt calls.
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "FreeRTOS.h"
#include "queue.h"
#include "standin_internal.h"
#include "task.h"

struct KernelTask {
  TaskFunction_t Code = nullptr;
  void* Argument = nullptr;
  std::string Name;
  configSTACK_DEPTH_TYPE StackDepth = 0;
  UBaseType_t Priority = 0;
  pthread_t Thread{};
  bool Started = false;
  bool Finished = false;
  uint32_t NotifyValue = 0;
  bool NotifyPending = false;
  // Virtual time: blocked, and what ends the wait.
  bool Blocked = false;
  std::function<bool()> Ready;
};

struct KernelQueue {
  UBaseType_t MaxCount = 0;
  UBaseType_t Count = 0;
  uint32_t Waiting = 0;  // tasks blocked in a take
};

namespace standin::detail {
namespace {

struct Kernel {
  std::mutex Mutex;
  std::condition_variable Changed;  // tick, give, notification (blocked tasks in real time)
  std::condition_variable Ended;    // a task ended (the scheduler start waits)
  std::vector<std::unique_ptr<KernelTask>> Tasks;
  std::set<KernelQueue*> Queues;
  std::atomic<uint32_t> Tick{0};
  std::atomic<BaseType_t> State{taskSCHEDULER_NOT_STARTED};
  uint32_t InitialTick = 0;
  std::atomic<uint32_t> TickCalls{0};
  uint32_t TakeTimeouts = 0;  // takes that waited and got nothing
  // Virtual time: tasks started and neither ended nor blocked, and whether a
  // blocked task is advancing board time.
  uint32_t Running = 0;
  bool Stepping = false;
};

Kernel& K() {
  static Kernel* kernel = new Kernel;
  return *kernel;
}

thread_local KernelTask* tCurrent = nullptr;

bool InInterrupt() { return __get_IPSR() != 0; }

void* TaskThread(void* aTask) {
  KernelTask* task = static_cast<KernelTask*>(aTask);
  tCurrent = task;
  task->Code(task->Argument);
  Kernel& k = K();
  {
    std::lock_guard<std::mutex> lock(k.Mutex);
    task->Finished = true;
    k.Running--;
  }
  k.Ended.notify_all();
  k.Changed.notify_all();
  return nullptr;
}

// Called with the kernel lock held.
bool StartThread(KernelTask* aTask) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kTaskStackBytes);
  int result = pthread_create(&aTask->Thread, &attributes, TaskThread, aTask);
  pthread_attr_destroy(&attributes);
  if (result != 0) return false;
  aTask->Started = true;
  K().Running++;
  return true;
}

// Virtual time: marks the blocked tasks whose wait has ended as running.
// With the kernel lock held; true when it woke one.
bool WakeReady(Kernel& aKernel) {
  bool woke = false;
  for (auto& task : aKernel.Tasks)
    if (task->Blocked && task->Ready()) {
      task->Blocked = false;
      aKernel.Running++;
      woke = true;
    }
  if (woke) aKernel.Changed.notify_all();
  return woke;
}

// Waits with the kernel lock held until aDone() or aTicks ticks have passed
// (portMAX_DELAY: no limit). True when aDone().
//
// In virtual time board time passes only while every task is blocked, as on
// the single core of the board (where running code takes no time here): the
// last task to block fires the next board event, and after each event the
// tasks whose waits have ended run before the next.
template <typename Done>
bool Block(std::unique_lock<std::mutex>& aLock, Done aDone, TickType_t aTicks) {
  Kernel& k = K();
  if (aDone()) return true;
  KernelTask* self = tCurrent;
  if (k.State != taskSCHEDULER_RUNNING || !self) {
    Report("a wait outside a running task cannot block");
    return false;
  }
  uint32_t start = k.Tick;
  auto timedOut = [&] { return aTicks != portMAX_DELAY && k.Tick - start >= aTicks; };
  if (!IsVirtual()) {
    while (!aDone() && !timedOut()) k.Changed.wait(aLock);
    return aDone();
  }
  self->Ready = [&] { return aDone() || timedOut(); };
  self->Blocked = true;
  k.Running--;
  while (self->Blocked) {
    // While an event runs (an interrupt handler), no task runs; after it the
    // stepping task wakes those whose wait has ended.
    if (k.Stepping) {
      k.Changed.wait(aLock);
      continue;
    }
    if (WakeReady(k)) continue;
    if (k.Running > 0) {
      k.Changed.wait(aLock);
      continue;
    }
    k.Stepping = true;
    aLock.unlock();
    bool fired = Step(UINT64_MAX);
    aLock.lock();
    k.Stepping = false;
    if (!WakeReady(k) && !fired) {
      Report("virtual time stands still: nothing on the board can end this wait");
      self->Blocked = false;
      k.Running++;
    }
    k.Changed.notify_all();
  }
  self->Ready = nullptr;
  return aDone();
}

KernelQueue* LiveQueue(QueueHandle_t aQueue, const char* aOperation) {
  Kernel& k = K();
  if (k.Queues.count(aQueue)) return aQueue;
  Report("%s: %p is not a live semaphore", aOperation, (void*)aQueue);
  return nullptr;
}

}  // namespace

void ResetKernel() {
  Kernel& k = K();
  std::vector<KernelTask*> running;
  {
    std::lock_guard<std::mutex> lock(k.Mutex);
    for (auto& task : k.Tasks)
      if (task->Started && !task->Finished) running.push_back(task.get());
  }
  if (!running.empty()) {
    Report("reset with %u task(s) still running", (unsigned)running.size());
    Halt(70);
  }
  std::lock_guard<std::mutex> lock(k.Mutex);
  for (auto& task : k.Tasks)
    if (task->Started) pthread_join(task->Thread, nullptr);
  k.Tasks.clear();
  for (KernelQueue* queue : k.Queues) delete queue;
  k.Queues.clear();
  k.Tick = 0;
  k.Running = 0;
  k.Stepping = false;
  k.State = taskSCHEDULER_NOT_STARTED;
  k.InitialTick = 0;
  k.TickCalls = 0;
  k.TakeTimeouts = 0;
}

bool KernelTasksRunning() {
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  for (auto& task : k.Tasks)
    if (task->Started && !task->Finished) return true;
  return false;
}

void KernelLeft(std::vector<std::string>* aLeft) {
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  size_t tasks = 0;
  for (auto& task : k.Tasks)
    if (!task->Finished) tasks++;
  if (tasks) aLeft->push_back(std::to_string(tasks) + " kernel task" + (tasks == 1 ? "" : "s") + " not ended");
  const size_t semaphores = k.Queues.size();
  if (semaphores) aLeft->push_back(std::to_string(semaphores) + " kernel semaphore" + (semaphores == 1 ? "" : "s"));
}

}  // namespace standin::detail

using standin::detail::K;
using standin::detail::Kernel;
using standin::detail::Report;

/*******************************************************************************
 * Tasks and the scheduler
 ******************************************************************************/

extern "C" BaseType_t xTaskCreate(TaskFunction_t aCode, const char* aName,
                                  configSTACK_DEPTH_TYPE aStackDepth, void* aArgument,
                                  UBaseType_t aPriority, TaskHandle_t* aCreatedTask) {
  if (!aCode) return errCOULD_NOT_ALLOCATE_REQUIRED_MEMORY;
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  auto task = std::make_unique<KernelTask>();
  task->Code = aCode;
  task->Argument = aArgument;
  task->Name = aName ? aName : "";
  task->StackDepth = aStackDepth;
  task->Priority = aPriority;
  if (k.State == taskSCHEDULER_RUNNING && !standin::detail::StartThread(task.get()))
    return errCOULD_NOT_ALLOCATE_REQUIRED_MEMORY;
  if (aCreatedTask) *aCreatedTask = task.get();
  k.Tasks.push_back(std::move(task));
  return pdPASS;
}

extern "C" void vTaskStartScheduler(void) {
  Kernel& k = K();
  {
    std::lock_guard<std::mutex> lock(k.Mutex);
    if (k.State == taskSCHEDULER_RUNNING) {
      Report("vTaskStartScheduler: the scheduler runs already");
      return;
    }
    k.Tick = k.InitialTick;
  }
  // The port's tick: SysTick at the tick rate from the core clock.
  SysTick->CTRL = 0U;
  SysTick->LOAD = SystemCoreClock / configTICK_RATE_HZ - 1U;
  SysTick->VAL = 0U;
  SysTick->CTRL = SysTick_CTRL_CLKSOURCE_Msk | SysTick_CTRL_TICKINT_Msk | SysTick_CTRL_ENABLE_Msk;

  std::unique_lock<std::mutex> lock(k.Mutex);
  k.State = taskSCHEDULER_RUNNING;
  for (auto& task : k.Tasks)
    if (!task->Started && !task->Finished && !standin::detail::StartThread(task.get()))
      Report("vTaskStartScheduler: no host thread for task \"%s\"", task->Name.c_str());
  k.Ended.wait(lock, [&] {
    for (auto& task : k.Tasks)
      if (task->Started && !task->Finished) return false;
    return true;
  });
  for (auto& task : k.Tasks)
    if (task->Started) {
      pthread_join(task->Thread, nullptr);
      task->Started = false;
      task->Finished = true;
    }
  k.State = taskSCHEDULER_NOT_STARTED;
}

extern "C" TickType_t xTaskGetTickCount(void) { return K().Tick; }

extern "C" BaseType_t xTaskGetSchedulerState(void) { return K().State; }

extern "C" TaskHandle_t xTaskGetCurrentTaskHandle(void) { return standin::detail::tCurrent; }

extern "C" void xPortSysTickHandler(void) {
  Kernel& k = K();
  {
    std::lock_guard<std::mutex> lock(k.Mutex);
    k.Tick = k.Tick + 1;
    k.TickCalls = k.TickCalls + 1;
  }
  k.Changed.notify_all();
}

/*******************************************************************************
 * Notifications
 ******************************************************************************/

extern "C" BaseType_t xTaskNotifyWait(uint32_t aClearOnEntry, uint32_t aClearOnExit, uint32_t* aValue,
                                      TickType_t aTicksToWait) {
  KernelTask* task = standin::detail::tCurrent;
  if (!task || standin::detail::InInterrupt()) {
    Report("xTaskNotifyWait: not called from a task");
    return pdFALSE;
  }
  Kernel& k = K();
  std::unique_lock<std::mutex> lock(k.Mutex);
  if (!task->NotifyPending) task->NotifyValue &= ~aClearOnEntry;
  if (!standin::detail::Block(lock, [&] { return task->NotifyPending; }, aTicksToWait)) return pdFALSE;
  if (aValue) *aValue = task->NotifyValue;
  task->NotifyValue &= ~aClearOnExit;
  task->NotifyPending = false;
  return pdTRUE;
}

extern "C" BaseType_t xTaskNotify(TaskHandle_t aTask, uint32_t aValue, eNotifyAction aAction) {
  if (!aTask) {
    Report("xTaskNotify: no task");
    return pdFAIL;
  }
  Kernel& k = K();
  {
    std::lock_guard<std::mutex> lock(k.Mutex);
    if (aAction == eSetBits) aTask->NotifyValue |= aValue;
    aTask->NotifyPending = true;
  }
  k.Changed.notify_all();
  return pdPASS;
}

/*******************************************************************************
 * Counting semaphores
 ******************************************************************************/

extern "C" QueueHandle_t xQueueCreateCountingSemaphore(UBaseType_t aMaxCount, UBaseType_t aInitialCount) {
  if (aMaxCount == 0 || aInitialCount > aMaxCount) return nullptr;
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  KernelQueue* queue = new KernelQueue;
  queue->MaxCount = aMaxCount;
  queue->Count = aInitialCount;
  k.Queues.insert(queue);
  return queue;
}

// A take without time limit that nothing ends would hang the process (on
// the board: the task for ever). It gives up after kUnlimitedTakeLimitMs
// and says so.
extern "C" BaseType_t xQueueSemaphoreTake(QueueHandle_t aQueue, TickType_t aTicksToWait) {
  if (standin::detail::InInterrupt()) {
    Report("xQueueSemaphoreTake: called from an interrupt handler");
    return pdFALSE;
  }
  Kernel& k = K();
  std::unique_lock<std::mutex> lock(k.Mutex);
  KernelQueue* queue = standin::detail::LiveQueue(aQueue, "xQueueSemaphoreTake");
  if (!queue) return pdFALSE;
  if (queue->Count == 0 && aTicksToWait == 0) return pdFALSE;
  bool unlimited = aTicksToWait == portMAX_DELAY;
  queue->Waiting++;
  bool taken = standin::detail::Block(
      lock, [&] { return queue->Count > 0; }, unlimited ? standin::kUnlimitedTakeLimitMs : aTicksToWait);
  queue->Waiting--;
  if (!taken) {
    k.TakeTimeouts++;
    if (unlimited)
      Report("xQueueSemaphoreTake: a wait without time limit got nothing in %u ms (nothing can give "
             "the semaphore); giving up",
             (unsigned)standin::kUnlimitedTakeLimitMs);
    return pdFALSE;
  }
  queue->Count--;
  return pdTRUE;
}

extern "C" BaseType_t xQueueReceiveFromISR(QueueHandle_t aQueue, void* aBuffer, BaseType_t* aWoken) {
  (void)aBuffer;
  (void)aWoken;  // a semaphore has no task waiting to give
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  KernelQueue* queue = standin::detail::LiveQueue(aQueue, "xQueueReceiveFromISR");
  if (!queue || queue->Count == 0) return pdFALSE;
  queue->Count--;
  return pdTRUE;
}

extern "C" BaseType_t xQueueGenericSend(QueueHandle_t aQueue, const void* aItem, TickType_t aTicksToWait,
                                        BaseType_t aPosition) {
  (void)aItem;
  (void)aPosition;
  Kernel& k = K();
  std::unique_lock<std::mutex> lock(k.Mutex);
  KernelQueue* queue = standin::detail::LiveQueue(aQueue, "xQueueGenericSend");
  if (!queue) return errQUEUE_FULL;
  if (queue->Count >= queue->MaxCount &&
      (aTicksToWait == 0 ||
       !standin::detail::Block(lock, [&] { return queue->Count < queue->MaxCount; }, aTicksToWait)))
    return errQUEUE_FULL;
  queue->Count++;
  lock.unlock();
  k.Changed.notify_all();
  return pdPASS;
}

extern "C" BaseType_t xQueueGiveFromISR(QueueHandle_t aQueue, BaseType_t* aWoken) {
  Kernel& k = K();
  {
    std::lock_guard<std::mutex> lock(k.Mutex);
    KernelQueue* queue = standin::detail::LiveQueue(aQueue, "xQueueGiveFromISR");
    if (!queue || queue->Count >= queue->MaxCount) return errQUEUE_FULL;
    queue->Count++;
    if (queue->Waiting && aWoken) *aWoken = pdTRUE;
  }
  k.Changed.notify_all();
  return pdPASS;
}

extern "C" void vQueueDelete(QueueHandle_t aQueue) {
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  KernelQueue* queue = standin::detail::LiveQueue(aQueue, "vQueueDelete");
  if (!queue) return;
  if (queue->Waiting) {
    Report("vQueueDelete: a task still waits for the semaphore; it stays");
    return;
  }
  k.Queues.erase(queue);
  delete queue;
}

extern "C" UBaseType_t uxQueueMessagesWaiting(QueueHandle_t aQueue) {
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  KernelQueue* queue = standin::detail::LiveQueue(aQueue, "uxQueueMessagesWaiting");
  return queue ? queue->Count : 0;
}

/*******************************************************************************
 * Host API
 ******************************************************************************/

namespace standin {

void SetInitialTickCount(uint32_t aTicks) {
  std::lock_guard<std::mutex> lock(K().Mutex);
  K().InitialTick = aTicks;
}

bool GetTaskInfo(void* aTask, TaskInfo* aInfo) {
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  for (auto& task : k.Tasks)
    if (task.get() == aTask) {
      aInfo->Name = task->Name;
      aInfo->StackDepth = task->StackDepth;
      aInfo->Priority = task->Priority;
      aInfo->Argument = task->Argument;
      aInfo->Finished = task->Finished;
      return true;
    }
  return false;
}

uint32_t KernelTickCalls() { return K().TickCalls; }

uint32_t SemaphoreTimeouts() {
  std::lock_guard<std::mutex> lock(K().Mutex);
  return K().TakeTimeouts;
}

int32_t SemaphoreCount(void* aSemaphore) {
  Kernel& k = K();
  std::lock_guard<std::mutex> lock(k.Mutex);
  auto found = k.Queues.find(static_cast<KernelQueue*>(aSemaphore));
  return found == k.Queues.end() ? -1 : (int32_t)(*found)->Count;
}

}  // namespace standin
