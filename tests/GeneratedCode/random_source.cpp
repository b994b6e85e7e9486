// The recording random source (see random_source.h).
#include "random_source.h"

#include <memory>

#include "vnrte.h"

// The runtime's generator, and the wrapper the linker puts in its place
// (-Wl,--wrap of the mangled name).
int32_t __real__Z15VnMathRandInt32ii(int32_t aMin, int32_t aMax) asm("__real__Z15VnMathRandInt32ii");
extern "C" int32_t __wrap__Z15VnMathRandInt32ii(int32_t aMin, int32_t aMax);

namespace vntest {

namespace {
// The innermost live recorder; each recorder saves the one before it in previous_, so recorders
// nest like a stack.
RandomRecorder* gRecorder = nullptr;
}

RandomRecorder::RandomRecorder(Script aScript) : script_(std::move(aScript)), previous_(gRecorder) {
  gRecorder = this;
}

// Restores the outer recorder, so nested recorders must end in the reverse order of their
// creation.
RandomRecorder::~RandomRecorder() { gRecorder = previous_; }

std::string RandomRecorder::TakeRanges() {
  std::string out;
  for (const RandomDraw& draw : draws_) {
    if (!out.empty()) out += ' ';
    // Two draws over 0..9 and 3..3 give "0..9 3..3".
    out += std::to_string(draw.Min) + ".." + std::to_string(draw.Max);
  }
  draws_.clear();
  return out;
}

// Accepts the ends in either order: Lowest(5, 2) is 2.
int32_t RandomRecorder::Lowest(int32_t aMin, int32_t aMax) { return aMin < aMax ? aMin : aMax; }

int32_t RandomRecorder::Highest(int32_t aMin, int32_t aMax) { return aMin < aMax ? aMax : aMin; }

RandomRecorder::Script RandomRecorder::Sequence(uint32_t aSeed) {
  // Shared, so every copy of the returned Script advances the one sequence.
  auto state = std::make_shared<uint32_t>(aSeed);
  return [state](int32_t aMin, int32_t aMax) {
    *state = *state * 1664525u + 1013904223u;
    const int64_t lo = aMin < aMax ? aMin : aMax;
    const int64_t hi = aMin < aMax ? aMax : aMin;
    // Spans are taken in 64 bits, so a full int32 range (span 2^32) cannot overflow; for 0..9 the
    // value is (state >> 8) % 10.
    return (int32_t)(lo + (int64_t)((*state >> 8) % (uint64_t)(hi - lo + 1)));
  };
}

int32_t RecordDraw(int32_t aMin, int32_t aMax, int32_t (*aReal)(int32_t, int32_t)) {
  RandomRecorder* recorder = gRecorder;
  // Without a recorder the draw is neither recorded nor scripted.
  if (!recorder) return aReal(aMin, aMax);
  const int32_t value = recorder->script_ ? recorder->script_(aMin, aMax) : aReal(aMin, aMax);
  recorder->draws_.push_back({aMin, aMax, value});
  return value;
}

}  // namespace vntest

extern "C" int32_t __wrap__Z15VnMathRandInt32ii(int32_t aMin, int32_t aMax) {
  return vntest::RecordDraw(aMin, aMax, __real__Z15VnMathRandInt32ii);
}
