// Core peripherals: SysTick, the system control block, the debug unit and
// the cycle counter.
//
// SysTick interrupts every LOAD + 1 core-clock cycles while enabled with its
// interrupt (the core clock is SystemCoreClock; board time runs at 180 MHz).
// Writing VAL restarts the count. The cycle counter counts board time at
// 180 MHz while the trace is on and the counter is enabled.
#include <mutex>

#include "LPC54608.h"
#include "standin_internal.h"

extern "C" {
uint32_t SystemCoreClock = 12000000U;
}

SysTick_Type StandinSysTick;
SCB_Type StandinScb;
CoreDebug_Type StandinCoreDebug;
DWT_Type StandinDwt;

namespace standin::detail {
namespace {

struct SysTickModel {
  std::mutex Mutex;
  uint64_t Event = 0;  // id of the next tick, 0 when stopped
  uint64_t Next = 0;   // its time
};

SysTickModel& Tick() {
  static SysTickModel* model = new SysTickModel;
  return *model;
}

uint64_t TickPeriod() {
  uint64_t reload = (uint64_t)(StandinSysTick.LOAD.Stored() & SysTick_LOAD_RELOAD_Msk) + 1u;
  uint32_t clock = SystemCoreClock ? SystemCoreClock : kCoreClockHz;
  return reload * kCoreClockHz / clock;
}

bool TickRunning() {
  uint32_t ctrl = StandinSysTick.CTRL.Stored();
  return (ctrl & SysTick_CTRL_ENABLE_Msk) && (ctrl & SysTick_CTRL_TICKINT_Msk);
}

void ScheduleTick(SysTickModel& aModel, uint64_t aTime);

void OnTick(uint64_t aTime) {
  SysTickModel& model = Tick();
  {
    std::lock_guard<std::mutex> lock(model.Mutex);
    if (model.Next != aTime) return;  // restarted meanwhile
    ScheduleTick(model, aTime + TickPeriod());
  }
  SetPending(kSysTickException);
  Deliver();
}

// With the model's lock held.
void ScheduleTick(SysTickModel& aModel, uint64_t aTime) {
  aModel.Next = aTime;
  aModel.Event = Schedule(aTime, [aTime] { OnTick(aTime); });
}

// (Re)starts the count from now, or stops it.
void RestartTick() {
  SysTickModel& model = Tick();
  std::lock_guard<std::mutex> lock(model.Mutex);
  if (model.Event) Cancel(model.Event);
  model.Event = 0;
  model.Next = 0;
  if (TickRunning()) ScheduleTick(model, Now() + TickPeriod());
}

void WriteSysTickCtrl(HostRegister<uint32_t>& aRegister, uint32_t aValue) {
  bool was = TickRunning();
  aRegister.Store(aValue);
  if (was != TickRunning()) RestartTick();
}

void WriteSysTickVal(HostRegister<uint32_t>& aRegister, uint32_t) {
  aRegister.Store(0);
  if (TickRunning()) RestartTick();
}

/* Context-switch requests. */
std::atomic<uint32_t> gPendSvRequests{0};

void WriteIcsr(HostRegister<uint32_t>& aRegister, uint32_t aValue) {
  if (aValue & SCB_ICSR_PENDSVSET_Msk) gPendSvRequests++;
  aRegister.Store(aValue & ~SCB_ICSR_PENDSVSET_Msk);
}

/* Cycle counter: Base counts from BaseTime while running. */
struct CycleCounter {
  std::mutex Mutex;
  uint32_t Base = 0;
  uint64_t BaseTime = 0;
  bool Running = false;
  bool Locked = true;
};

CycleCounter& Cyc() {
  static CycleCounter* counter = new CycleCounter;
  return *counter;
}

bool CounterEnabled() {
  return (StandinCoreDebug.DEMCR.Stored() & CoreDebug_DEMCR_TRCENA_Msk) &&
         (StandinDwt.CTRL.Stored() & DWT_CTRL_CYCCNTENA_Msk);
}

uint32_t CounterValue(CycleCounter& aCounter) {
  if (!aCounter.Running) return aCounter.Base;
  return aCounter.Base + (uint32_t)(Now() - aCounter.BaseTime);
}

// After a change of DEMCR or DWT CTRL.
void UpdateCounter() {
  CycleCounter& c = Cyc();
  std::lock_guard<std::mutex> lock(c.Mutex);
  bool enabled = CounterEnabled();
  if (enabled == c.Running) return;
  c.Base = CounterValue(c);
  c.BaseTime = Now();
  c.Running = enabled;
}

uint32_t ReadCyccnt(const HostRegister<uint32_t>&) {
  CycleCounter& c = Cyc();
  std::lock_guard<std::mutex> lock(c.Mutex);
  return CounterValue(c);
}

void WriteCyccnt(HostRegister<uint32_t>&, uint32_t aValue) {
  CycleCounter& c = Cyc();
  std::lock_guard<std::mutex> lock(c.Mutex);
  c.Base = aValue;
  c.BaseTime = Now();
}

void WriteDwtCtrl(HostRegister<uint32_t>& aRegister, uint32_t aValue) {
  aRegister.Store(aValue);
  UpdateCounter();
}

void WriteDemcr(HostRegister<uint32_t>& aRegister, uint32_t aValue) {
  aRegister.Store(aValue);
  UpdateCounter();
}

void WriteLar(HostRegister<uint32_t>&, uint32_t aValue) {
  CycleCounter& c = Cyc();
  std::lock_guard<std::mutex> lock(c.Mutex);
  c.Locked = aValue != DWT_LAR_KEY;
}

uint32_t ReadLsr(const HostRegister<uint32_t>&) {
  CycleCounter& c = Cyc();
  std::lock_guard<std::mutex> lock(c.Mutex);
  return DWT_LSR_SLI_Msk | (c.Locked ? DWT_LSR_SLK_Msk : 0U);
}

struct InstallHooks {
  InstallHooks() {
    StandinSysTick.CTRL.SetHooks(nullptr, WriteSysTickCtrl);
    StandinSysTick.VAL.SetHooks(nullptr, WriteSysTickVal);
    StandinScb.ICSR.SetHooks(nullptr, WriteIcsr);
    StandinCoreDebug.DEMCR.SetHooks(nullptr, WriteDemcr);
    StandinDwt.CTRL.SetHooks(nullptr, WriteDwtCtrl);
    StandinDwt.CYCCNT.SetHooks(ReadCyccnt, WriteCyccnt);
    StandinDwt.LAR.SetHooks(nullptr, WriteLar);
    StandinDwt.LSR.SetHooks(ReadLsr, nullptr);
  }
} gInstallHooks;

}  // namespace

void ResetCorePeripherals() {
  SystemCoreClock = 12000000U;
  {
    SysTickModel& model = Tick();
    std::lock_guard<std::mutex> lock(model.Mutex);
    model.Event = 0;  // the timeline was cleared
    model.Next = 0;
  }
  StandinSysTick.CTRL.Store(0);
  StandinSysTick.LOAD.Store(0);
  StandinSysTick.VAL.Store(0);
  StandinSysTick.CALIB.Store(0);
  StandinScb.ICSR.Store(0);
  gPendSvRequests = 0;
  StandinCoreDebug.DEMCR.Store(0);
  StandinDwt.CTRL.Store(0);
  CycleCounter& c = Cyc();
  std::lock_guard<std::mutex> lock(c.Mutex);
  c.Base = 0;
  c.BaseTime = 0;
  c.Running = false;
  c.Locked = true;
}

}  // namespace standin::detail

namespace standin {
uint32_t ContextSwitchRequests() { return detail::gPendSvRequests; }
}  // namespace standin
