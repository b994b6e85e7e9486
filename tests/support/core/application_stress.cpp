/*
 * Implements the stress helpers: the run length and seed read from the environment, memory figures
 * sampled and raised to their maxima, and a touch storm. The storm builds its gestures from one
 * seeded Mersenne Twister and feeds finger reports into RootScreen::Touch, with RunFast between
 * them. Place and Lift keep each finger's last report in fingers_, so a held finger is not
 * reported again. Every report adds to the count and stamps the tick.
 */
#include "support/core/application_stress.h"

#include <algorithm>
#include <cstdlib>

#include "support/core/application_run.h"
#include "support/vntest.h"
#include "vngfx_core.h"
#include "vnstring_internal.h"

namespace vntest {
namespace {

uint32_t FromEnvironment(const char* aName, uint32_t aDefault) {
  const char* text = std::getenv(aName);
  // An unset or empty variable gives the default. strtoul with base 0 reads decimal, 0x hex or
  // leading-0 octal, and text that is not a number yields 0.
  if (text == nullptr || *text == 0) return aDefault;
  return (uint32_t)std::strtoul(text, nullptr, 0);
}

}  // namespace

uint32_t StressMilliseconds(uint32_t aDefault) { return FromEnvironment("VN_STRESS_MS", aDefault); }
uint32_t StressSeed(uint32_t aDefault) { return FromEnvironment("VN_STRESS_SEED", aDefault); }

MemoryFigures MemoryFigures::Now() {
  return {VnNoOfObjects, VnObjectsMemory, VnMemoryPeak, VnStringCacheBytes(), VnSurfaceCacheSize};
}

void MemoryFigures::Raise(const MemoryFigures& aOther) {
  Objects = std::max(Objects, aOther.Objects);
  ObjectsMemory = std::max(ObjectsMemory, aOther.ObjectsMemory);
  MemoryPeak = std::max(MemoryPeak, aOther.MemoryPeak);
  StringCache = std::max(StringCache, aOther.StringCache);
  SurfaceCache = std::max(SurfaceCache, aOther.SurfaceCache);
}

std::string MemoryFigures::Text() const {
  return "objects " + std::to_string(Objects) + " (" + std::to_string(ObjectsMemory) +
         " bytes), VnMemoryPeak " + std::to_string(MemoryPeak) + ", string cache " +
         std::to_string(StringCache) + ", surface cache " + std::to_string(SurfaceCache);
}

int32_t TouchStorm::Coordinate(int32_t aSize) {
  // One point in eight at the panel's edges or up to 20 pixels beyond.
  switch (Pick(0, 15)) {
    case 0: return Pick(-20, 0);
    case 1: return Pick(aSize - 2, aSize + 20);
    default: return Pick(0, aSize - 1);
  }
}

void TouchStorm::Place(int32_t aFinger, int32_t aX, int32_t aY) {
  Finger& f = fingers_[aFinger];
  // The inclusive bounds take x = 480 and y = 272 as on the panel. Any point outside lifts the
  // finger instead of moving it.
  const bool onPanel = aX >= 0 && aX <= RootScreen::kWidth && aY >= 0 && aY <= RootScreen::kHeight;
  if (!onPanel) {
    Lift(aFinger);
    return;
  }
  if (f.Down && f.X == aX && f.Y == aY) return;  // a held finger is not reported
  // State 2 (move) for a finger already down, 1 (down) for one newly pressed.
  const int32_t state = f.Down ? 2 : 1;
  f = {true, aX, aY};
  screen_.Touch(aFinger, aX, aY, state);
  reports_++;
  last_ = Ticks();
}

void TouchStorm::Lift(int32_t aFinger) {
  Finger& f = fingers_[aFinger];
  if (!f.Down) return;
  f.Down = false;
  screen_.Touch(aFinger, f.X, f.Y, 3);
  reports_++;
  last_ = Ticks();
}

void TouchStorm::Wait(uint32_t aMilliseconds) { RunFast(screen_, aMilliseconds); }

void TouchStorm::ReleaseAll() {
  for (int32_t i = 0; i < 5; i++) Lift(i);
}

void TouchStorm::Gesture() {
  // One gesture in four uses two to five fingers; the shuffled order decides which slots are used
  // and in what order they are pressed.
  const int32_t count = Pick(0, 3) == 0 ? Pick(2, 5) : 1;
  int32_t order[5] = {0, 1, 2, 3, 4};
  std::shuffle(order, order + 5, random_);
  int32_t dx[5], dy[5];
  // 0 tap, 1 drag, 2 fling, 3 hold.
  const int32_t kind = Pick(0, 3);
  // The speed is each finger's pixel range per step: 40 for a fling, 6 for a drag and 0 for a tap
  // or a hold. Vertical movement is halved below.
  const int32_t speed = kind == 2 ? 40 : kind == 1 ? 6 : 0;
  for (int32_t n = 0; n < count; n++) {
    const int32_t i = order[n];
    Place(i, Coordinate(RootScreen::kWidth), Coordinate(RootScreen::kHeight));
    dx[i] = Pick(-speed, speed);
    dy[i] = Pick(-speed, speed) / 2;
    if (n + 1 < count) Wait((uint32_t)Pick(0, 60));
  }
  // A tap has no steps, a hold has one long step of 300..1500 ms, and a drag or fling has 2..25
  // steps of 8..25 ms. A finger that slid off the panel is already up and is skipped.
  const int32_t steps = kind == 0 ? 0 : kind == 3 ? 1 : Pick(2, 25);
  for (int32_t s = 0; s < steps; s++) {
    Wait(kind == 3 ? (uint32_t)Pick(300, 1500) : (uint32_t)Pick(8, 25));
    for (int32_t n = 0; n < count; n++) {
      const int32_t i = order[n];
      if (fingers_[i].Down) Place(i, fingers_[i].X + dx[i], fingers_[i].Y + dy[i]);
    }
  }
  // A tap stays down at least 20 ms before its release.
  Wait((uint32_t)Pick(kind == 0 ? 20 : 0, 120));
  std::shuffle(order, order + 5, random_);  // lifted in any order
  // All five slots are lifted; Lift skips any finger that is not down.
  for (int32_t i : order) {
    Lift(i);
    if (Pick(0, 1)) Wait((uint32_t)Pick(1, 40));
  }
}

}  // namespace vntest
