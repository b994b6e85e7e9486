// The recording random source of the class-library tests: the program is
// linked with the runtime's VnMathRandInt32 wrapped, so every draw the
// class library makes passes through here. Without a recorder the draw goes
// on to the runtime's generator unchanged; while a RandomRecorder lives,
// every draw is recorded with its range and, when the recorder has a
// script, answered by the script instead of the generator.
#ifndef VNTEST_RANDOM_SOURCE_H
#define VNTEST_RANDOM_SOURCE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vntest {

struct RandomDraw {
  int32_t Min;
  int32_t Max;
  int32_t Value;
};

class RandomRecorder {
 public:
  using Script = std::function<int32_t(int32_t aMin, int32_t aMax)>;
  explicit RandomRecorder(Script aScript = nullptr);
  ~RandomRecorder();
  RandomRecorder(const RandomRecorder&) = delete;
  RandomRecorder& operator=(const RandomRecorder&) = delete;

  const std::vector<RandomDraw>& Draws() const { return draws_; }
  // The ranges drawn since the last Take, "min..max" separated by blanks,
  // and the draws forgotten.
  std::string TakeRanges();
  void Clear() { draws_.clear(); }

  // Scripts: the lower or upper end of every range; and a fixed
  // pseudo-random sequence within the range (its own generator, the same on
  // every build and in any order of tests).
  static int32_t Lowest(int32_t aMin, int32_t aMax);
  static int32_t Highest(int32_t aMin, int32_t aMax);
  static Script Sequence(uint32_t aSeed);

 private:
  friend int32_t RecordDraw(int32_t aMin, int32_t aMax, int32_t (*aReal)(int32_t, int32_t));
  Script script_;
  std::vector<RandomDraw> draws_;
  RandomRecorder* previous_;
};

}  // namespace vntest

#endif
