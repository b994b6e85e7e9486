// The whole application under load in virtual time, deterministic with the
// seed printed: a touch storm over every screen with the tour running in
// between; a soak of the tour printing its figures every virtual hour; and
// allocation failures at random points of a running tour. The heap is
// verified after every iteration that did work (RootScreen::Iterate).
// VN_STRESS_MS and VN_STRESS_SEED lengthen or vary the runs (make storm,
// make soak).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Application.h"
#include "support/core/allocation_faults.h"
#include "support/core/application_run.h"
#include "support/core/application_stress.h"
#include "support/core/root_screen.h"
#include "support/vntest.h"

namespace {

using vntest::MemoryFigures;
using vntest::RootScreen;

constexpr uint32_t kHour = 3600000;
constexpr uint32_t kCycle = 190000;  // the tour's 190 steps
constexpr uint32_t kTourDelay = 30000;  // from the start or the last touch to step 0
// make test's lengths: the 32-bit build runs under instruction emulation,
// several times slower, and runs a shorter storm and soak.
constexpr bool kEmulated = sizeof(void*) == 4;
constexpr uint32_t kStormLength = kEmulated ? kHour / 6 : kHour;
constexpr uint32_t kSoakLength = 3 * kCycle;

// The soak's periods in a run of aLength: virtual hours in a run longer
// than an hour (the last one may be shorter), thirds of a run of an hour or
// less (one tour cycle each in make test), never shorter than a tour cycle.
uint32_t SoakPeriod(uint32_t aLength) { return aLength > kHour ? kHour : std::max(aLength / 3, kCycle); }

class Stress : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::SetTicks(1000);
    vntest::ClearConsole();
    ASSERT_TRUE(screen_.Start(VN_CLASS(ApplicationApplication)));
    app_ = VnDown<ApplicationApplication>(screen_.Root());
    screen_.Update();
  }
  void TearDown() override {
    screen_.Stop();
    EXPECT_EQ(vntest::TakeConsole(), "");
  }
  const char* Current() const { return vntest::ClassNameOf(VnObj(app_->CurrentScreen)); }
  // Runs on to aMs after step aStep of the tour that starts (or started)
  // kTourDelay after aIdleFrom.
  void RunToStep(uint32_t aIdleFrom, int32_t aStep, uint32_t aMs = 500) {
    const uint32_t at = aIdleFrom + kTourDelay + 1000u * (uint32_t)aStep + aMs;
    ASSERT_GE(at, vntest::Ticks());
    vntest::RunFast(screen_, at - vntest::Ticks());
  }
  // The figures a person would compare at rest: on the home screen half a
  // second after the tour's step 0 of its second cycle, after a cycle that
  // opened and closed every screen.
  MemoryFigures Rest(uint32_t aIdleFrom) {
    RunToStep(aIdleFrom, 190);
    EXPECT_STREQ(Current(), "null") << "the home screen";
    return MemoryFigures::Now();
  }

  RootScreen screen_{vntest::AdvanceTicks};
  ApplicationApplication* app_ = nullptr;
};

// Gestures of one to five fingers over whichever screen is showing, bursts
// of them between quiet spans in which the tour starts again and switches
// screens; some gestures land while a screen slides in or out. Nothing is
// printed; afterwards the tour runs on as scheduled and the live objects
// and their memory are those of the same moment of the tour before.
TEST_F(Stress, TouchStormOverEveryScreen) {
  const uint32_t seed = vntest::StressSeed(20261216);
  const uint32_t length = vntest::StressMilliseconds(kStormLength);
  std::printf("[ storm    ] seed %u (VN_STRESS_SEED), %u virtual ms (VN_STRESS_MS)\n", seed, length);
  // The baseline after a few minutes of gestures: a timer of a view keeps
  // its runtime record once it ran (the root's press-and-hold timer, a
  // list's scroll timer), so the first holds and flings add records that
  // stay for the life of their views.
  vntest::TouchStorm warmUp(screen_, seed + 1);
  for (int32_t i = 0; i < 60; i++) warmUp.Gesture();
  warmUp.ReleaseAll();
  const MemoryFigures before = Rest(warmUp.LastReport());

  vntest::TouchStorm storm(screen_, seed);
  const uint32_t start = vntest::Ticks();
  uint32_t gestures = 0, quiet = 0;
  std::vector<std::string> screens;
  while (vntest::Ticks() - start < length) {
    const int32_t burst = storm.Pick(1, 12);
    for (int32_t i = 0; i < burst; i++, gestures++) storm.Gesture();
    // A quiet span: short, or long enough for the tour to start again and
    // run up to a whole cycle, ending at a random point of a tour step (a
    // slide lasts a few hundred ms after its step).
    uint32_t pause = (uint32_t)storm.Pick(0, 1500);
    if (storm.Pick(0, 2) == 0) {
      pause = kTourDelay + 1000u * (uint32_t)storm.Pick(0, 189) + (uint32_t)storm.Pick(0, 999);
      quiet++;
    }
    vntest::RunFast(screen_, pause);
    const std::string name = Current();
    if (std::find(screens.begin(), screens.end(), name) == screens.end()) screens.push_back(name);
    ASSERT_EQ(vntest::TakeConsole(), "") << "at " << vntest::Ticks() << " ms, seed " << seed;
  }
  storm.ReleaseAll();
  // A press beyond the root's edges reaches no view and so does not stop
  // the tour: it starts again from step 0 (home, the first tile next) 30 s
  // after the last touch that reached the application.
  for (uint32_t waited = 0; !(app_->AutoDemoStep == 1 && app_->CurrentScreen == nullptr); waited += 10) {
    ASSERT_LT(waited, kTourDelay + kCycle) << "the tour starts again";
    vntest::RunFast(screen_, 10);
  }
  const uint32_t idle = vntest::Ticks() - kTourDelay - 10;
  std::string shown;
  for (const std::string& s : screens) shown += " " + s;
  std::printf("[ storm    ] %u gestures, %u touch reports, %u quiet spans; screens under the storm:%s\n",
              gestures, storm.Reports(), quiet, shown.c_str());
  if (length >= kHour) EXPECT_GE(screens.size(), 8u) << "an hour's storm reaches every screen";

  // The tour's first cycle after the storm follows the schedule.
  RunToStep(idle, 15);
  EXPECT_STREQ(Current(), "Application::ClimaticScreen");
  RunToStep(idle, 130);
  EXPECT_STREQ(Current(), "Application::AcceleratorScreen");
  const MemoryFigures after = Rest(idle);
  std::printf("[ storm    ] at rest before: %s\n[ storm    ] at rest after:  %s\n", before.Text().c_str(),
              after.Text().c_str());
  EXPECT_EQ(after.Objects, before.Objects) << "seed " << seed;
  EXPECT_EQ(after.ObjectsMemory, before.ObjectsMemory) << "seed " << seed;
}

// The tour alone for VN_STRESS_MS (three tour cycles in make test, 24
// hours in make soak): the figures of every period (SoakPeriod: a virtual
// hour, or a third of a run of an hour or less), each the largest seen in
// the period, and none above those of the first. The periods start where
// the tour opens the information screen, so that each of them, even one of
// a single cycle, holds the same screens and the step that closes it again.
TEST_F(Stress, SoakPrintsFiguresAndDoesNotGrow) {
  const uint32_t length = vntest::StressMilliseconds(kSoakLength);
  const uint32_t period = SoakPeriod(length);
  const uint32_t periods = (length + period - 1) / period;
  std::printf("[ soak     ] %u virtual ms (VN_STRESS_MS), figures every %u ms\n", length, period);
  RunToStep(1000, 182, 0);  // the first cycle, to the information screen
  MemoryFigures first{};
  uint32_t iterations = 0;
  for (uint32_t n = 1; n <= periods; n++) {
    MemoryFigures most = MemoryFigures::Now();
    const int32_t frames = screen_.Frames();
    const uint32_t run = n * period <= length ? period : length - (n - 1) * period;
    const uint32_t done = vntest::RunFast(screen_, run, [&] { most.Raise(MemoryFigures::Now()); });
    iterations += done;
    std::printf("[ soak     ] %s %u: %u iterations, %d frames, %s\n", period == kHour ? "hour" : "period", n,
                done, screen_.Frames() - frames, most.Text().c_str());
    std::fflush(stdout);
    ASSERT_EQ(vntest::TakeConsole(), "") << "period " << n;
    if (n == 1) {
      first = most;
      continue;
    }
    if (run < kCycle) break;  // a short last period need not show every screen
    EXPECT_LE(most.Objects, first.Objects) << "period " << n;
    EXPECT_LE(most.ObjectsMemory, first.ObjectsMemory) << "period " << n;
    EXPECT_LE(most.MemoryPeak, first.MemoryPeak) << "period " << n;
    EXPECT_LE(most.StringCache, first.StringCache) << "period " << n;
    EXPECT_LE(most.SurfaceCache, first.SurfaceCache) << "period " << n;
  }
  std::printf("[ soak     ] %u iterations, %d frames in all\n", iterations, screen_.Frames());
}

// make soak prints its figures every virtual hour of any run longer than an
// hour; the soak of make test (three tour cycles) one period a cycle.
TEST(StressSoak, PeriodsAreVirtualHoursInRunsLongerThanAnHour) {
  const uint32_t kMinute = 60000;
  const uint32_t cases[][2] = {{3 * kCycle, kCycle},     {kCycle, kCycle},        {20 * kMinute, 400000},
                               {kHour, 20 * kMinute},     {kHour + 1, kHour},      {90 * kMinute, kHour},
                               {2 * kHour, kHour},        {3 * kHour, kHour},      {24 * kHour, kHour}};
  for (const auto& c : cases) EXPECT_EQ(SoakPeriod(c[0]), c[1]) << "run of " << c[0] << " ms";
}

// Error codes a failed allocation of the running tour may report, each
// documented as ending in no panic: the runtime's string (the empty one),
// invocation ring and payload copy; the graphics engine's pixel memory and
// what its users report when it is missing (surfaces of a frame, mapped
// frames, wrapped surfaces, work areas of polygons, paths and filters).
bool Tolerated(int32_t aCode) {
  static const int32_t kCodes[] = {3,   52,  53,  15,  16,  24,  27,  28,  29,  34,  37,  41,
                                   111, 112, 113, 114, 119, 120, 121, 122, 318, 319, 320, 321,
                                   401, 403, 404, 405, 406, 420, 421, 422, 423, 424};
  for (int32_t code : kCodes)
    if (aCode == code) return true;
  return false;
}

// Allocation failures at random points of a running tour, each for a
// random span in which every video allocation fails: the pixel memory comes
// from the runtime heap, and the engine's own allocation runs with the heap
// taken (its emergency reclaim and retries find no room). An object or a
// runtime record without memory halts the device by design (its error line,
// then the panic), so those are not failed here. Each failure ends in its
// error line, never in a damaged heap (verified every iteration;
// AddressSanitizer in the 64-bit build); once the failures stop the tour
// runs as scheduled and the live objects are those of the same moment
// before.
TEST_F(Stress, AllocationFailuresUnderLoad) {
  const uint32_t seed = vntest::StressSeed(4091);
  std::printf("[ faults   ] seed %u (VN_STRESS_SEED)\n", seed);
  const MemoryFigures before = Rest(1000);
  std::mt19937 random(seed);
  auto pick = [&](int32_t aLow, int32_t aHigh) { return std::uniform_int_distribution<int32_t>(aLow, aHigh)(random); };

  const uint32_t start = vntest::Ticks();
  int32_t spans = 0, videoCalls = 0;
  std::map<int32_t, int32_t> reported;
  while (vntest::Ticks() - start < kCycle) {
    vntest::RunFast(screen_, (uint32_t)pick(200, 4000));
    const uint32_t span = (uint32_t)pick(1, 400);
    {
      vntest::VideoMemoryFails fails;
      vntest::RunFast(screen_, span);
      videoCalls += vntest::VideoMemoryFails::Calls();
    }
    spans++;
    const std::string console = vntest::TakeConsole();
    for (size_t p = console.find("code: "); p != std::string::npos; p = console.find("code: ", p + 1)) {
      const int32_t code = std::atoi(console.c_str() + p + 6);
      reported[code]++;
      EXPECT_TRUE(Tolerated(code)) << "error " << code << " at " << vntest::Ticks() << " ms";
    }
  }
  std::string codes;
  for (const auto& [code, n] : reported) codes += " " + std::to_string(code) + "x" + std::to_string(n);
  std::printf("[ faults   ] %d failure spans over a tour cycle: %d video allocations failed; errors reported:%s\n",
              spans, videoCalls, codes.c_str());
  EXPECT_FALSE(reported.empty()) << "allocations failed";

  // The tour runs on: its next cycle shows the screens as scheduled.
  const uint32_t next = 1000 + kTourDelay + ((vntest::Ticks() - 1000 - kTourDelay) / kCycle + 1) * kCycle;
  vntest::RunFast(screen_, next + 15500 - vntest::Ticks());
  EXPECT_STREQ(Current(), "Application::ClimaticScreen");
  vntest::RunFast(screen_, 130000);
  EXPECT_STREQ(Current(), "Application::AcceleratorScreen");
  vntest::RunFast(screen_, next + kCycle + 500 - vntest::Ticks());
  EXPECT_STREQ(Current(), "null");
  const MemoryFigures after = MemoryFigures::Now();
  std::printf("[ faults   ] at rest before: %s\n[ faults   ] at rest after:  %s\n", before.Text().c_str(),
              after.Text().c_str());
  EXPECT_EQ(after.Objects, before.Objects);
  EXPECT_EQ(after.ObjectsMemory, before.ObjectsMemory);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

}  // namespace
