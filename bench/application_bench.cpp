// Frame cost of the demo program on the root in virtual time.
//
// Without arguments: one full cycle of the automatic tour (190 s of
// virtual time, plus the 30 s before it), each screen update timed and
// filed under the screen on top while it was drawn, then 200 full redraws
// of each screen of the tour; median and maximum ns per update of both.
//
// With --callgrind CASE (run under valgrind --tool=callgrind
// --instr-atstart=no, see bench/application_callgrind.sh): the home screen
// set up and warmed, then one update of CASE instrumented:
//   full       a redraw of the whole home screen
//   slide      a 4-pixel step of the tile row (its region (30,60)-(450,190))
//   indicator  a change of the page indicator's selection
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Application.h"
#include "support/core/root_screen.h"
#include "support/vntest.h"

// The display adaptation calls these board hooks; nothing is ever shown.
__attribute__((weak)) void VnBspDisplayWaitForCompletion(void) {}
__attribute__((weak)) void VnBspDisplayCommitBuffer(void* aAddress) { (void)aAddress; }

namespace {

using Clock = std::chrono::steady_clock;

const char* ScreenName(ApplicationApplication* aApp) {
  return aApp->CurrentScreen ? VnClassOf(VnObj(aApp->CurrentScreen))->Name : "Application::HomeScreen";
}

struct Figures {
  std::vector<double> Ns;
  void Print(const char* aName) {
    if (Ns.empty()) return;
    std::vector<double> sorted = Ns;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %-34s %6zu updates  median %9.0f ns  max %9.0f ns\n", aName, sorted.size(),
                sorted[sorted.size() / 2], sorted.back());
  }
};

// One main-loop iteration as RootScreen::Iterate runs it, with the screen
// update timed; true when an update was drawn.
bool TimedIteration(vntest::RootScreen& aScreen, double* aNs) {
  bool work = VnProcessTimers() != 0;
  work |= VnProcessSignals() != 0;
  if (!work) return false;
  bool drawn = false;
  if (CoreRoot__DoesNeedUpdate(aScreen.Root())) {
    const auto start = Clock::now();
    aScreen.Update();
    *aNs = (double)std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    drawn = true;
  }
  VnReclaimMemory();
  return drawn;
}

int TourFigures() {
  vntest::SetTicks(1000);
  vntest::RootScreen screen(vntest::AdvanceTicks);
  if (!screen.Start(VN_CLASS(ApplicationApplication))) return 1;
  ApplicationApplication* app = VnDown<ApplicationApplication>(screen.Root());
  screen.Update();
  std::map<std::string, Figures> tour;
  std::vector<std::string> order;
  for (uint32_t ms = 0; ms < 30000 + 190000; ms++) {
    vntest::AdvanceTicks(1);
    double ns = 0;
    if (TimedIteration(screen, &ns)) {
      const std::string name = ScreenName(app);
      if (!tour.count(name)) order.push_back(name);
      tour[name].Ns.push_back(ns);
    }
  }
  std::printf("Screen updates during one tour cycle (plain build, wall time per update):\n");
  for (const std::string& name : order) tour[name].Print(name.c_str());

  std::printf("Full redraws (200 each) of the screens of the tour:\n");
  using Opener = void (*)(ApplicationApplication*, XObject*);
  struct Screen {
    const char* Name;
    Opener Open;
  } screens[] = {{"Application::HomeScreen", ApplicationApplication_goHome},
                 {"Application::ClimaticScreen", ApplicationApplication_goClima},
                 {"Application::WasherScreen", ApplicationApplication_goWasher},
                 {"Application::CutterScreen", ApplicationApplication_goCutter},
                 {"Application::WaveformScreen", ApplicationApplication_goWaveform},
                 {"Application::AcceleratorScreen", ApplicationApplication_goAccelerator},
                 {"Application::BrickGame", ApplicationApplication_goBrickGame},
                 {"Galvora::InfoScreen", ApplicationApplication_onShowInfo}};
  for (const Screen& s : screens) {
    s.Open(app, nullptr);
    screen.Run(500);
    Figures figures;
    for (int i = 0; i < 200; i++) {
      CoreGroup__InvalidateArea(VnBase<CoreGroup>(app), VnNewRect(0, 0, 480, 272));
      const auto start = Clock::now();
      screen.Update();
      figures.Ns.push_back(
          (double)std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
      if (i % 32 == 31) VnReclaimMemory();
    }
    figures.Print(s.Name);
    ApplicationApplication_goHome(app, nullptr);
    screen.Run(500);
  }
  screen.Stop();
  return 0;
}

// One instrumented update of the home screen after a warm-up of the same
// kind of change (so that the caches hold what the update needs and the
// other frame buffer's catch-up area is that of the same change).
int CallgrindCase(const char* aCase) {
  vntest::SetTicks(1000);
  vntest::RootScreen screen(vntest::AdvanceTicks);
  if (!screen.Start(VN_CLASS(ApplicationApplication))) return 1;
  ApplicationApplication* app = VnDown<ApplicationApplication>(screen.Root());
  ApplicationHomeScreen* home = &app->HomeScreen;
  screen.Update();
  screen.Run(1000);
  int32_t offset = home->HorizontalList.ScrollOffset;
  int32_t selection = 1;
  auto change = [&]() {
    if (!std::strcmp(aCase, "full")) {
      CoreGroup__InvalidateArea(VnBase<CoreGroup>(app), VnNewRect(0, 0, 480, 272));
    } else if (!std::strcmp(aCase, "slide")) {
      offset = offset == -120 ? -124 : -120;
      CoreHorizontalList_OnSetScrollOffset(&home->HorizontalList, offset);
    } else {
      selection = selection == 1 ? 2 : 1;
      GalvoraPaginationBar_OnSetSelection(&home->PaginationBar, selection);
    }
    VnProcessSignals();
    VnProcessSignals();
  };
  if (std::strcmp(aCase, "full") && std::strcmp(aCase, "slide") && std::strcmp(aCase, "indicator")) {
    std::fprintf(stderr, "unknown case %s (full, slide, indicator)\n", aCase);
    return 2;
  }
  for (int i = 0; i < 8; i++) {
    change();
    screen.Update();
  }
  change();
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_TOGGLE_COLLECT;
  const VnRect drawn = screen.Update();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("%s: drawn (%d,%d)-(%d,%d)\n", aCase, (int)drawn.X1, (int)drawn.Y1, (int)drawn.X2,
              (int)drawn.Y2);
  screen.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && !std::strcmp(argv[1], "--callgrind")) return CallgrindCase(argv[2]);
  if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--callgrind full|slide|indicator]\n", argv[0]);
    return 2;
  }
  return TourFigures();
}
