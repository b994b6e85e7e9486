// Instructions per screen update on the emulated Cortex-M4: the demo program
// on its root in virtual time, each screen of the tour opened and settled,
// then one full redraw of it counted, then the ordinary updates of one
// second of the main loop with the screen's automatic demonstration on, as
// the tour shows it (the median and the largest). Run under qemu's instruction counting
// (-icount shift=0: one instruction is one nanosecond of emulated time), the
// count is read from the first CMSDK timer, which runs at the 25 MHz
// peripheral clock (40 instructions a timer step).
#include <algorithm>
#include <cstdio>

#include "Application.h"
#include "support/core/root_screen.h"
#include "support/vntest.h"

namespace {

struct CmsdkTimer {
  volatile uint32_t Ctrl;
  volatile uint32_t Value;
  volatile uint32_t Reload;
  volatile uint32_t IntStatus;
};
CmsdkTimer* const kTimer = reinterpret_cast<CmsdkTimer*>(0x40000000u);
constexpr uint32_t kInstructionsPerStep = 40;

void StartCounter() {
  kTimer->Ctrl = 0;
  kTimer->Reload = 0xFFFFFFFFu;
  kTimer->Value = 0xFFFFFFFFu;
  kTimer->Ctrl = 1;
}

uint32_t CounterNow() { return kTimer->Value; }

// Two instructions an iteration (subtract and branch back): the counter
// must see 2 x aIterations instructions, within a timer step or two.
uint32_t CountLoop(uint32_t aIterations) {
  const uint32_t before = CounterNow();
  __asm volatile(
      "1: subs %0, %0, #1\n\t"
      "bne 1b"
      : "+r"(aIterations)
      :
      : "cc");
  return (before - CounterNow()) * kInstructionsPerStep;
}

// The updates drawn in aMilliseconds of the main loop (one iteration a
// millisecond, as RootScreen::Run), each counted: at most kMaxUpdates,
// sorted.
constexpr int kMaxUpdates = 1000;
int CountUpdates(vntest::RootScreen& aScreen, uint32_t aMilliseconds, uint32_t* aCounts) {
  int n = 0;
  for (uint32_t ms = 0; ms < aMilliseconds; ms++) {
    vntest::AdvanceTicks(1);
    bool work = VnProcessTimers() != 0;
    work |= VnProcessSignals() != 0;
    if (!work) continue;
    if (CoreRoot__DoesNeedUpdate(aScreen.Root())) {
      const uint32_t before = CounterNow();
      const VnRect drawn = aScreen.Update();
      const uint32_t count = (before - CounterNow()) * kInstructionsPerStep;
      if (!VnIsRectEmpty(drawn) && n < kMaxUpdates) aCounts[n++] = count;
    }
    VnReclaimMemory();
  }
  std::sort(aCounts, aCounts + n);
  return n;
}

}  // namespace

int main() {
  StartCounter();
  const uint32_t check = CountLoop(500000);
  if (check < 999000 || check > 1001000) {
    std::printf("the instruction counter is off: %lu for 1000000 instructions "
                "(run under qemu's -icount shift=0)\n", static_cast<unsigned long>(check));
    return 1;
  }
  vntest::SetTicks(1000);
  vntest::RootScreen screen(vntest::AdvanceTicks);
  if (!screen.Start(VN_CLASS(ApplicationApplication))) {
    std::printf("the demo program did not start\n");
    return 1;
  }
  ApplicationApplication* app = VnDown<ApplicationApplication>(screen.Root());
  screen.Update();
  using Opener = void (*)(ApplicationApplication*, XObject*);
  struct Screen {
    const char* Name;
    Opener Open;
    bool Demo;  // a demo screen, with an automatic demonstration of its own
  } screens[] = {{"Application::HomeScreen", ApplicationApplication_goHome, false},
                 {"Galvora::InfoScreen", ApplicationApplication_onShowInfo, false},
                 {"Application::ClimaticScreen", ApplicationApplication_goClima, true},
                 {"Application::WasherScreen", ApplicationApplication_goWasher, true},
                 {"Application::CutterScreen", ApplicationApplication_goCutter, true},
                 {"Application::WaveformScreen", ApplicationApplication_goWaveform, true},
                 {"Application::AcceleratorScreen", ApplicationApplication_goAccelerator, true},
                 {"Application::BrickGame", ApplicationApplication_goBrickGame, true}};
  const uint32_t kBudget = 3000000;  // cycles of a frame: 180 MHz at 60 Hz
  static uint32_t updates[kMaxUpdates];
  int over = 0;
  std::printf("%-30s %12s %12s  %s\n", "full redraw of", "instructions", "budget",
              "ordinary updates in 1 s of its demonstration: count, median, largest");
  for (const Screen& s : screens) {
    s.Open(app, nullptr);
    screen.Run(500);
    // Two redraws first, so that the caches hold what the counted one needs.
    uint32_t count = 0;
    for (int i = 0; i < 3; i++) {
      CoreGroup__InvalidateArea(VnBase<CoreGroup>(app), VnNewRect(0, 0, 480, 272));
      const uint32_t before = CounterNow();
      screen.Update();
      count = (before - CounterNow()) * kInstructionsPerStep;
    }
    const bool fits = count <= kBudget;
    over += fits ? 0 : 1;
    std::printf("%-30s %12lu %12lu %-4s", s.Name, static_cast<unsigned long>(count),
                static_cast<unsigned long>(kBudget), fits ? "fits" : "OVER");
    GalvoraDemoScreen* demo = s.Demo ? VnDown<GalvoraDemoScreen>(app->CurrentScreen) : nullptr;
    if (demo) GalvoraDemoScreen__OnSetAutoDemo(demo, 1);
    const int n = CountUpdates(screen, 1000, updates);
    if (demo) GalvoraDemoScreen__OnSetAutoDemo(demo, 0);
    if (n == 0)
      std::printf("  none\n");
    else
      std::printf("  %4d %10lu %10lu\n", n, static_cast<unsigned long>(updates[n / 2]),
                  static_cast<unsigned long>(updates[n - 1]));
    ApplicationApplication_goHome(app, nullptr);
    screen.Run(500);
  }
  screen.Stop();
  std::printf("%d of 8 screens fit the frame budget\n", 8 - over);
  return 0;
}
