// The interrupt controller and the vector table of the stand-in.
//
// An interrupt is raised by setting it pending; it is delivered (its handler
// called) on the thread that raised or unmasked it, when it is enabled and no
// handler is running. Handlers do not nest: one raised meanwhile is delivered
// when the running one returns, the most urgent (lowest priority value)
// first. While a handler runs, the calling thread's IPSR holds its exception
// number. Masking waits for a running handler to return, so that after
// NVIC_DisableIRQ the masked handler neither runs nor starts, as on the
// single core of the board.
#include <cstdio>
#include <mutex>

#include "LPC54608.h"
#include "standin_internal.h"

// The board layer's handlers; these defaults stand for an empty vector slot.
extern "C" __attribute__((weak)) void SysTick_Handler(void) {
  standin::detail::Report("SysTick interrupt without a handler");
}
extern "C" __attribute__((weak)) void LCD_IRQHandler(void) {
  standin::detail::Report("LCD interrupt without a handler");
}

namespace standin::detail {
namespace {

constexpr uint32_t kExceptions = 16 + 64;

struct Vector {
  bool Enabled = false;
  bool Pending = false;
  uint8_t Priority = 0;
  bool (*Level)() = nullptr;
};

struct Dispatcher {
  std::recursive_mutex Mutex;
  bool Active = false;  // a handler runs
  Vector Vectors[kExceptions];
};

Dispatcher& D() {
  static Dispatcher* dispatcher = new Dispatcher;
  return *dispatcher;
}

thread_local uint32_t tIpsr = 0;

void (*HandlerOf(uint32_t aException))(void) {
  if (aException == kSysTickException) return SysTick_Handler;
  if (aException == ExceptionOf(LCD_IRQn)) return LCD_IRQHandler;
  return nullptr;
}

bool Valid(uint32_t aException) { return aException < kExceptions; }

}  // namespace

void ResetInterrupts() {
  Dispatcher& d = D();
  std::lock_guard<std::recursive_mutex> lock(d.Mutex);
  for (Vector& v : d.Vectors) v = Vector();
  // System exceptions cannot be masked in the interrupt controller.
  d.Vectors[kSysTickException].Enabled = true;
  d.Vectors[14].Enabled = true;
}

void SetPending(uint32_t aException) {
  if (!Valid(aException)) return;
  Dispatcher& d = D();
  std::lock_guard<std::recursive_mutex> lock(d.Mutex);
  d.Vectors[aException].Pending = true;
}

void SetLevel(uint32_t aException, bool (*aLevel)()) {
  if (!Valid(aException)) return;
  Dispatcher& d = D();
  std::lock_guard<std::recursive_mutex> lock(d.Mutex);
  d.Vectors[aException].Level = aLevel;
}

void Deliver() {
  Dispatcher& d = D();
  std::lock_guard<std::recursive_mutex> lock(d.Mutex);
  if (d.Active) return;  // the running handler's caller delivers it afterwards
  for (;;) {
    uint32_t chosen = 0;
    for (uint32_t e = 1; e < kExceptions; e++) {
      const Vector& v = d.Vectors[e];
      if (v.Pending && v.Enabled && HandlerOf(e) &&
          (!chosen || v.Priority < d.Vectors[chosen].Priority))
        chosen = e;
    }
    if (!chosen) return;
    Vector& v = d.Vectors[chosen];
    v.Pending = false;
    d.Active = true;
    uint32_t saved = tIpsr;
    tIpsr = chosen;
    HandlerOf(chosen)();
    tIpsr = saved;
    d.Active = false;
    if (v.Level && v.Level()) v.Pending = true;  // the line is still asserted
  }
}

}  // namespace standin::detail

using standin::detail::D;
using standin::detail::Dispatcher;

extern "C" uint32_t __get_IPSR(void) { return standin::detail::tIpsr; }

extern "C" void NVIC_EnableIRQ(IRQn_Type aIrq) {
  if ((int)aIrq < 0) return;
  uint32_t e = standin::detail::ExceptionOf(aIrq);
  if (!standin::detail::Valid(e)) return;
  {
    std::lock_guard<std::recursive_mutex> lock(D().Mutex);
    D().Vectors[e].Enabled = true;
  }
  standin::detail::Deliver();
}

extern "C" void NVIC_DisableIRQ(IRQn_Type aIrq) {
  if ((int)aIrq < 0) return;
  uint32_t e = standin::detail::ExceptionOf(aIrq);
  if (!standin::detail::Valid(e)) return;
  // Taking the lock waits for a handler that runs on another thread.
  std::lock_guard<std::recursive_mutex> lock(D().Mutex);
  D().Vectors[e].Enabled = false;
}

extern "C" void NVIC_SetPriority(IRQn_Type aIrq, uint32_t aPriority) {
  uint32_t e = standin::detail::ExceptionOf(aIrq);
  if (!standin::detail::Valid(e)) return;
  std::lock_guard<std::recursive_mutex> lock(D().Mutex);
  D().Vectors[e].Priority = (uint8_t)((aPriority << (8U - __NVIC_PRIO_BITS)) & 0xFFU);
}

namespace standin {

void RunInInterrupt(int aIrq, const std::function<void()>& aBody) {
  uint32_t saved = detail::tIpsr;
  detail::tIpsr = detail::ExceptionOf(aIrq);
  aBody();
  detail::tIpsr = saved;
}

void RaiseInterrupt(int aIrq) {
  detail::SetPending(detail::ExceptionOf(aIrq));
  detail::Deliver();
}

bool InterruptEnabled(int aIrq) {
  uint32_t e = detail::ExceptionOf(aIrq);
  if (!detail::Valid(e)) return false;
  std::lock_guard<std::recursive_mutex> lock(D().Mutex);
  return D().Vectors[e].Enabled;
}

bool InterruptPending(int aIrq) {
  uint32_t e = detail::ExceptionOf(aIrq);
  if (!detail::Valid(e)) return false;
  std::lock_guard<std::recursive_mutex> lock(D().Mutex);
  return D().Vectors[e].Pending;
}

uint8_t InterruptPriority(int aIrq) {
  uint32_t e = detail::ExceptionOf(aIrq);
  if (!detail::Valid(e)) return 0;
  std::lock_guard<std::recursive_mutex> lock(D().Mutex);
  return D().Vectors[e].Priority;
}

}  // namespace standin
