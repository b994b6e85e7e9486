/*
 * Prepares a RootScreen for each screen test. Ticks, clock, console and random seed are reset
 * before Start, and the subclass hooks run inside SetUp and TearDown. TearDown unlocks the locked
 * objects, stops the screen, then expects an empty console.
 */
#include "support/core/screen_test.h"

#include <cstdlib>

#include "support/vngolden.h"

namespace vntest {

void SeedRandom(uint32_t aSeed) {
  (void)VnMathRandFloat(0.0f, 1.0f);  // the runtime's own seeding, once per program
  std::srand(aSeed);
}

void RestartRandom() { SeedRandom(kStartClock); }

void ScreenTest::SetUp() {
  SetTicks(1000);
  SetClock(kStartClock);
  ClearConsole();
  RestartRandom();
  // ASSERT_TRUE returns from SetUp on failure, so SetUpScreen never runs on an unstarted screen.
  ASSERT_TRUE(screen_.Start(rootClass_, stale_));
  root_ = screen_.Root();
  SetUpScreen();
}

void ScreenTest::TearDown() {
  TearDownScreen();
  for (XObject* object : locked_) VnUnlockObject(object);
  locked_.clear();
  screen_.Stop();
  EXPECT_EQ(TakeConsole(), "");
}

void ScreenTest::Golden(const char* aName) const { ExpectGolden(aName, screen_.Front(), RootScreen::kWidth, RootScreen::kHeight, RootScreen::kWidth); }

}  // namespace vntest
