// Stress of the whole application on a RootScreen in virtual time: a touch
// storm that reports fingers as the board's touch layer does, the memory
// figures of a run, and the run length and seed taken from the environment
// (VN_STRESS_MS, VN_STRESS_SEED) so that `make storm` and `make soak` can
// run the same tests longer.
#ifndef VNTEST_CORE_APPLICATION_STRESS_H
#define VNTEST_CORE_APPLICATION_STRESS_H

#include <cstdint>
#include <random>
#include <string>

#include "support/core/root_screen.h"

namespace vntest {

// The run length in virtual ms: VN_STRESS_MS when set, else aDefault.
uint32_t StressMilliseconds(uint32_t aDefault);
// The seed: VN_STRESS_SEED when set, else aDefault.
uint32_t StressSeed(uint32_t aDefault);

// The memory figures the soak watches.
struct MemoryFigures {
  int32_t Objects;        // live objects
  int32_t ObjectsMemory;  // their bytes
  int32_t MemoryPeak;     // VnMemoryPeak
  int32_t StringCache;    // bytes of the string-constant cache
  int32_t SurfaceCache;   // bytes of the surface cache
  static MemoryFigures Now();
  // Each figure the larger of the two.
  void Raise(const MemoryFigures& aOther);
  std::string Text() const;
};

// Up to five fingers on the touch panel, reported as the board's touch
// layer reports them: a finger's number is its slot (0..4); positions are
// in display pixels, and a point beyond the panel's range (x outside
// 0..480, y outside 0..272, the controller's edge included) is not
// reported, so that a finger sliding off the panel is released where it
// was last seen. Every report goes through RootScreen::Touch, the root's
// multi-touch entries the main loop calls, with the iteration after it.
class TouchStorm {
 public:
  TouchStorm(RootScreen& aScreen, uint32_t aSeed) : screen_(aScreen), random_(aSeed) {}

  // One random gesture: one to five fingers pressed (some at the panel's
  // edges or beyond them), a tap, a drag, a fling or a hold, released in
  // random order. Time runs as the main loop's between the reports.
  void Gesture();
  // Releases every finger still down.
  void ReleaseAll();
  // A random number in [aLow, aHigh].
  int32_t Pick(int32_t aLow, int32_t aHigh) {
    return std::uniform_int_distribution<int32_t>(aLow, aHigh)(random_);
  }

  uint32_t Reports() const { return reports_; }
  // The tick of the last report.
  uint32_t LastReport() const { return last_; }

 private:
  struct Finger {
    bool Down;
    int32_t X, Y;
  };
  void Place(int32_t aFinger, int32_t aX, int32_t aY);
  void Lift(int32_t aFinger);
  void Wait(uint32_t aMilliseconds);
  int32_t Coordinate(int32_t aSize);

  RootScreen& screen_;
  std::mt19937 random_;
  Finger fingers_[5] = {};
  uint32_t reports_ = 0;
  uint32_t last_ = 0;
};

}  // namespace vntest

#endif
