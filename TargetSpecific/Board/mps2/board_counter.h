// The instruction counter of the board programs on the emulated Cortex-M4:
// under qemu's instruction counting (-icount shift=0: one instruction is one
// nanosecond of emulated time) the first CMSDK timer, which runs at the
// 25 MHz peripheral clock, steps once every 40 instructions.
#ifndef VN_BOARD_COUNTER_H
#define VN_BOARD_COUNTER_H

#include <stdint.h>

#include <cstdio>

namespace vnboard {

struct CmsdkTimer {
  volatile uint32_t Ctrl;
  volatile uint32_t Value;
  volatile uint32_t Reload;
  volatile uint32_t IntStatus;
};
inline CmsdkTimer* const kTimer = reinterpret_cast<CmsdkTimer*>(0x40000000u);
constexpr uint32_t kInstructionsPerStep = 40;

// The timer's value, counting down one step every kInstructionsPerStep.
inline uint32_t CounterNow() { return kTimer->Value; }

// The instructions since aBefore (a CounterNow).
inline uint32_t InstructionsSince(uint32_t aBefore) { return (aBefore - CounterNow()) * kInstructionsPerStep; }

// Starts the counter and checks it against a loop of known length: two
// instructions an iteration (subtract and branch back), 1,000,000 in all,
// which it must see within a timer step or two. False (and a line saying
// so) when it does not, as outside qemu's instruction counting.
inline bool StartCounter() {
  kTimer->Ctrl = 0;
  kTimer->Reload = 0xFFFFFFFFu;
  kTimer->Value = 0xFFFFFFFFu;
  kTimer->Ctrl = 1;
  uint32_t iterations = 500000;
  const uint32_t before = CounterNow();
  __asm volatile(
      "1: subs %0, %0, #1\n\t"
      "bne 1b"
      : "+r"(iterations)
      :
      : "cc");
  const uint32_t check = InstructionsSince(before);
  if (check >= 999000 && check <= 1001000) return true;
  std::printf("the instruction counter is off: %lu for 1000000 instructions "
              "(run under qemu's -icount shift=0)\n", static_cast<unsigned long>(check));
  return false;
}

}  // namespace vnboard

#endif  // VN_BOARD_COUNTER_H
