// Test double of the three board hooks the runtime calls: a settable tick,
// a settable clock and a console that is captured for the tests.
#include "support/vntest.h"

namespace {
uint32_t gTicks = 0;
uint32_t gClock = vntest::kStartClock;
}  // namespace

namespace vntest {
void SetTicks(uint32_t aTicks) { gTicks = aTicks; }
void AdvanceTicks(uint32_t aMilliseconds) { gTicks += aMilliseconds; }
uint32_t Ticks() { return gTicks; }
void SetClock(uint32_t aSeconds) { gClock = aSeconds; }
}  // namespace vntest

uint32_t VnBspOsGetTicks(void) { return gTicks; }
uint32_t VnBspClockGetTime(void) { return gClock; }
void VnBspConsolePutCharacter(uint8_t aCharacter) { vntest::ConsolePut(aCharacter); }
