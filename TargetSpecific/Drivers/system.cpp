// System configuration, clocks, board bring-up, SDRAM, SPIFI and the RTC.
//
// The clocks are recorded: which sources are attached and how the dividers
// are set, from which the LCD and SPIFI clock frequencies follow. The SDRAM
// is 8 MB of host memory, mapped at the board address 0xA0000000 where the
// host allows it. The RTC counts whole seconds of board time while enabled.
#include <sys/mman.h>

#include <cinttypes>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "board.h"
#include "fsl_clock.h"
#include "fsl_rtc.h"
#include "fsl_spifi.h"
#include "standin_internal.h"

SYSCON_Type StandinSyscon;
SPIFI_Type StandinSpifi0;
RTC_Type StandinRtc;

namespace standin::detail {
namespace {

struct Clocks {
  std::mutex Mutex;
  std::set<uint32_t> Attached;
  std::map<uint32_t, uint32_t> Dividers;
};

Clocks& C() {
  // Allocated on first call and never deleted, so the clock record stays usable from static
  // constructors and during exit whatever their order.
  static Clocks* clocks = new Clocks;
  return *clocks;
}

// Gives 0 when aSource was never attached and 0 when the divider was set to 0. With no divider
// recorded it gives SystemCoreClock itself. With SystemCoreClock at 180000000 and a divider of 4
// it gives 45000000.
uint32_t DividedMainClock(clock_attach_id_t aSource, clock_div_name_t aDivider) {
  Clocks& c = C();
  std::lock_guard<std::mutex> lock(c.Mutex);
  if (!c.Attached.count(aSource)) return 0;
  auto divider = c.Dividers.find(aDivider);
  uint32_t by = divider == c.Dividers.end() ? 1U : divider->second;
  return by ? SystemCoreClock / by : 0U;
}

/* SDRAM */
struct SdramMapping {
  std::once_flag Once;
  uint8_t* Base = nullptr;
  bool AtBoardAddress = false;
};

SdramMapping& S() {
  static SdramMapping* mapping = new SdramMapping;
  return *mapping;
}

// Runs once, through std::call_once in Sdram. It first asks for the board address without
// replacing any existing mapping, then falls back to any host address, and halts with 70 when
// neither works.
void MapSdram() {
  SdramMapping& s = S();
  void* wanted = reinterpret_cast<void*>(kSdramBoardAddress);
  void* p = mmap(wanted, BOARD_SDRAM_SIZE, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  // A kernel that does not know MAP_FIXED_NOREPLACE takes the address only as a hint and may map
  // elsewhere. That mapping is dropped so the fallback path reports the move.
  if (p != MAP_FAILED && p != wanted) {
    munmap(p, BOARD_SDRAM_SIZE);
    p = MAP_FAILED;
  }
  if (p == MAP_FAILED) {
    p = mmap(nullptr, BOARD_SDRAM_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      Report("SDRAM: no host memory for it");
      Halt(70);
    }
    Report("SDRAM: 0x%08" PRIXPTR " is not available on this host; mapped at 0x%" PRIXPTR " instead",
           kSdramBoardAddress, reinterpret_cast<uintptr_t>(p));
  } else {
    // Only a mapping exactly at the board address sets this flag, which SdramAtBoardAddress
    // reports.
    s.AtBoardAddress = true;
  }
  s.Base = static_cast<uint8_t*>(p);
}

/* SPIFI */
void WriteSpifiStat(HostRegister<uint32_t>& aRegister, uint32_t aValue) {
  // Neither the reset bit nor the command bit is kept, so a later read of STAT shows both as 0.
  if (aValue & SPIFI_STAT_RESET_MASK) Log("SPIFI0->STAT: command reset");
  // The reset completes at once: the bit reads as 0 again.
  aRegister.Store(aValue & ~SPIFI_STAT_RESET_MASK & ~SPIFI_STAT_CMD_MASK);
}

/* SYSCON */
void WriteAhbClkCtrlSet(HostRegister<uint32_t>& aRegister, uint32_t aValue) {
  for (int i = 0; i < 3; i++)
    if (&aRegister == &StandinSyscon.AHBCLKCTRLSET[i]) Log("SYSCON->AHBCLKCTRLSET[%d] = 0x%X", i, aValue);
  // Written bits are ORed into the stored value, so the set register only gathers bits. Writing 0
  // leaves it unchanged.
  aRegister.Store(aRegister.Stored() | aValue);
}

/* RTC: Base seconds at BaseTime, counting while enabled. */
struct RtcModel {
  std::mutex Mutex;
  uint32_t Base = 0;
  uint64_t BaseTime = 0;
};

RtcModel& R() {
  static RtcModel* model = new RtcModel;
  return *model;
}

bool RtcEnabled() { return StandinRtc.CTRL.Stored() & RTC_CTRL_RTC_EN_MASK; }

// Callers hold the model's mutex. With Base 10, BaseTime 0 and Now() at 2.5 × kCoreClockHz, the
// whole-second division gives 12.
uint32_t RtcValue(RtcModel& aRtc) {
  if (!RtcEnabled()) return aRtc.Base;
  return aRtc.Base + (uint32_t)((Now() - aRtc.BaseTime) / kCoreClockHz);
}

uint32_t ReadRtcCount(const HostRegister<uint32_t>&) {
  RtcModel& r = R();
  std::lock_guard<std::mutex> lock(r.Mutex);
  return RtcValue(r);
}

void WriteRtcCount(HostRegister<uint32_t>&, uint32_t aValue) {
  RtcModel& r = R();
  std::lock_guard<std::mutex> lock(r.Mutex);
  r.Base = aValue;
  r.BaseTime = Now();
}

void WriteRtcCtrl(HostRegister<uint32_t>& aRegister, uint32_t aValue) {
  RtcModel& r = R();
  std::lock_guard<std::mutex> lock(r.Mutex);
  // The count is taken before CTRL is stored, so it follows the old enable state. Enabled to
  // disabled freezes the count at this value; disabled to enabled starts counting from now.
  uint32_t value = RtcValue(r);
  aRegister.Store(aValue);
  r.Base = value;  // a stopped counter keeps its value; a started one counts from now
  r.BaseTime = Now();
}

// Its constructor runs during static initialisation of this file, after the register objects
// defined above it. The hooks are therefore in place before any code in main touches the
// registers.
struct InstallHooks {
  InstallHooks() {
    StandinSpifi0.STAT.SetHooks(nullptr, WriteSpifiStat);
    for (auto& r : StandinSyscon.AHBCLKCTRLSET) r.SetHooks(nullptr, WriteAhbClkCtrlSet);
    StandinRtc.COUNT.SetHooks(ReadRtcCount, WriteRtcCount);
    StandinRtc.CTRL.SetHooks(nullptr, WriteRtcCtrl);
  }
} gInstallHooks;

}  // namespace

uint8_t* Sdram() {
  SdramMapping& s = S();
  // Many threads may call this. Only the first maps, and the others wait for it to finish.
  std::call_once(s.Once, MapSdram);
  return s.Base;
}

bool InSdram(uintptr_t aAddress, size_t aBytes) {
  uintptr_t base = reinterpret_cast<uintptr_t>(Sdram());
  // The end of the range is checked by subtraction instead of aAddress + aBytes, which cannot
  // wrap. aBytes larger than the SDRAM is rejected first, so the right side never underflows. A
  // zero-length range at the very end is accepted.
  return aAddress >= base && aBytes <= BOARD_SDRAM_SIZE && aAddress - base <= BOARD_SDRAM_SIZE - aBytes;
}

void ResetSystem() {
  {
    Clocks& c = C();
    std::lock_guard<std::mutex> lock(c.Mutex);
    c.Attached.clear();
    c.Dividers.clear();
  }
  // Each write-1-to-set register is stored back to 0, because the hooked path can only add bits.
  for (auto& r : StandinSyscon.AHBCLKCTRLSET) r.Store(0);
  StandinSyscon.RTCOSCCTRL.Store(0);
  StandinSpifi0.STAT.Store(0);
  StandinSpifi0.MCMD.Store(0);
  {
    // The RTC runs from its battery through a reset, from 0 unless set.
    RtcModel& r = R();
    std::lock_guard<std::mutex> lock(r.Mutex);
    StandinRtc.CTRL.Store(RTC_CTRL_RTC_EN_MASK);
    r.Base = 0;
    r.BaseTime = 0;
  }
  // Maps the SDRAM first if no call has mapped it yet, then clears all of it.
  memset(Sdram(), 0, BOARD_SDRAM_SIZE);
}

}  // namespace standin::detail

using standin::detail::C;
using standin::detail::Log;

/*******************************************************************************
 * Clocks
 ******************************************************************************/

extern "C" void CLOCK_AttachClk(clock_attach_id_t aConnection) {
  Log("CLOCK_AttachClk(0x%X)", (unsigned)aConnection);
  std::lock_guard<std::mutex> lock(C().Mutex);
  // The attachments form a set, so attaching a source twice changes nothing.
  C().Attached.insert((uint32_t)aConnection);
}

extern "C" void CLOCK_SetClkDiv(clock_div_name_t aName, uint32_t aDividedBy, bool aReset) {
  Log("CLOCK_SetClkDiv(0x%X, %u, %d)", (unsigned)aName, aDividedBy, aReset ? 1 : 0);
  std::lock_guard<std::mutex> lock(C().Mutex);
  // The last divider set for a name wins. aReset is only logged.
  C().Dividers[(uint32_t)aName] = aDividedBy;
}

extern "C" uint32_t CLOCK_GetFreq(clock_name_t aName) {
  (void)aName;  // core and bus clock are the same here
  return SystemCoreClock;
}

extern "C" uint32_t CLOCK_GetLcdClkFreq(void) {
  return standin::detail::DividedMainClock(kMAIN_CLK_to_LCD_CLK, kCLOCK_DivLcdClk);
}

extern "C" uint32_t CLOCK_GetSpifiClkFreq(void) {
  return standin::detail::DividedMainClock(kMAIN_CLK_to_SPIFI_CLK, kCLOCK_DivSpifiClk);
}

/*******************************************************************************
 * Board bring-up
 ******************************************************************************/

extern "C" void BOARD_InitPins(void) { Log("BOARD_InitPins()"); }

extern "C" void BOARD_BootClockPLL180M(void) {
  Log("BOARD_BootClockPLL180M()");
  // The LCD and SPIFI frequencies and CLOCK_GetFreq all read this value, so it decides what they
  // report.
  SystemCoreClock = 180000000U;
}

extern "C" void BOARD_InitDebugConsole(void) { Log("BOARD_InitDebugConsole(115200)"); }

extern "C" void BOARD_InitSDRAM(void) {
  Log("BOARD_InitSDRAM()");
  standin::detail::Sdram();
}

extern "C" uint8_t* BOARD_GetSdramBase(void) { return standin::detail::Sdram(); }

/*******************************************************************************
 * SPIFI
 ******************************************************************************/

extern "C" void SPIFI_GetDefaultConfig(spifi_config_t* aConfig) {
  memset(aConfig, 0, sizeof(*aConfig));
  // Every other field of the configuration is left at zero.
  aConfig->timeout = 0xFFFF;
  aConfig->csHighTime = 0xF;
}

extern "C" void SPIFI_Init(SPIFI_Type* aBase, const spifi_config_t* aConfig) {
  (void)aBase;
  Log("SPIFI_Init(timeout 0x%X)", aConfig->timeout);
}

extern "C" void SPIFI_SetMemoryCommand(SPIFI_Type* aBase, const spifi_command_t* aCommand) {
  Log("SPIFI_SetMemoryCommand(opcode 0x%02X, type %u, format %u, intermediate %u, direction %u, length %u)",
      aCommand->opcode, aCommand->type, aCommand->format, aCommand->intermediateBytes, aCommand->direction,
      aCommand->dataLen);
  // Marks memory-command mode in STAT, keeping the bits already stored.
  aBase->STAT.Store(aBase->STAT.Stored() | SPIFI_STAT_MCINIT_MASK);
}

/*******************************************************************************
 * RTC
 ******************************************************************************/

extern "C" void RTC_Init(RTC_Type* aBase) {
  Log("RTC_Init()");
  // Clears only the software-reset bit and keeps the enable state.
  aBase->CTRL &= ~RTC_CTRL_SWRESET_MASK;
}

namespace standin {

bool SdramAtBoardAddress() {
  // Forces the mapping first, so the flag read next is final.
  detail::Sdram();
  return detail::S().AtBoardAddress;
}

void SetRtcSeconds(uint32_t aSeconds) { StandinRtc.COUNT = aSeconds; }

}  // namespace standin
