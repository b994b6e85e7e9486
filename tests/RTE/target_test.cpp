// Target adaptation: console bytes, memory primitives, the atomic counter,
// mathematics in degrees and the random generator's ranges.
#include "support/vntest.h"

#include <cmath>
#include <cstring>
#if VN_TEST_HAS_THREADS
#include <thread>
#endif
#include <vector>

// VnConsoleOutput is expected to put a carriage return before each line feed, so "a\nb" arrives as
// four bytes; an empty string and a null pointer must write nothing and must not fail.
TEST(Target, ConsoleSendsCarriageReturnBeforeLineFeed) {
  vntest::ClearConsole();
  VnConsoleOutput("a\nb");
  EXPECT_EQ(vntest::TakeConsole(), std::string("a\r\nb"));
  VnConsoleOutput("");
  VnConsoleOutput(nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST(Target, MemoryPrimitives) {
  unsigned char buffer[16];
  VnFill(buffer, 0x1A5, 16);  // only the low byte of the value counts
  for (unsigned char b : buffer) EXPECT_EQ(b, 0xA5);
  // Zeroing 8 bytes from index 4 must clear indices 4 to 11 only; the checks on indices 3 and 12
  // catch a write one byte past either end.
  VnZero(buffer + 4, 8);
  EXPECT_EQ(buffer[3], 0xA5);
  EXPECT_EQ(buffer[4], 0);
  EXPECT_EQ(buffer[11], 0);
  EXPECT_EQ(buffer[12], 0xA5);
  for (int i = 0; i < 16; i++) buffer[i] = static_cast<unsigned char>(i);
  // The destination starts 2 bytes after the source, so a plain forward byte copy would read bytes
  // it had already overwritten; the check expects the original values 0 to 9 at indices 2 to 11.
  VnMove(buffer + 2, buffer, 10);  // overlapping
  for (int i = 0; i < 10; i++) EXPECT_EQ(buffer[i + 2], i);
  unsigned char copy[16] = {};
  VnCopy(copy, buffer, 16);
  EXPECT_EQ(0, std::memcmp(copy, buffer, 16));
  VnFill(buffer, 0, 0);
  VnZero(buffer, -4);  // nothing for counts below 1
}

#if VN_TEST_HAS_THREADS
TEST(Target, AtomicFetchAndAddFromManyThreads) {
  // Starting 16 below 2^32 makes the later additions wrap: 0xFFFFFFF0 + 40000 is 39984 modulo
  // 2^32, the value the final check expects.
  volatile uint32_t counter = 0xFFFFFFF0u;
  EXPECT_EQ(VnAtomicFetchAndAdd(&counter, 3), 0xFFFFFFF0u);
  EXPECT_EQ(VnAtomicFetchAndAdd(&counter, -3), 0xFFFFFFF3u);
  std::vector<std::thread> threads;
  // Four threads adding 1 ten thousand times each give 40000 increments; any lost update would
  // leave the total short.
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; i++) VnAtomicFetchAndAdd(&counter, 1);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 0xFFFFFFF0u + 40000u);  // wraps like the board's counter
}
#endif

TEST(Target, MathematicsInDegrees) {
  EXPECT_NEAR(VnMathSin(90.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(VnMathCos(180.0f), -1.0f, 1e-6f);
  EXPECT_NEAR(VnMathArcCos(0.0f), 90.0f, 1e-4f);
  EXPECT_NEAR(VnMathArcCos(-1.0f), 180.0f, 1e-4f);
  EXPECT_FLOAT_EQ(VnMathSqrt(2.25f), 1.5f);
  EXPECT_FLOAT_EQ(VnMathPow(10.0f, 3.0f), 1000.0f);
  EXPECT_FLOAT_EQ(VnMathFloor(-1.5f), -2.0f);
  EXPECT_FLOAT_EQ(VnMathCeil(-1.5f), -1.0f);
}

TEST(Target, RoundIsFloorOfHalfAdded) {
  const struct { float x, rounded; } cases[] = {
      {0.5f, 1.0f}, {-0.5f, 0.0f}, {-2.5f, -2.0f}, {2.5f, 3.0f}, {1.49f, 1.0f}, {-1.51f, -2.0f}};
  for (auto c : cases) EXPECT_FLOAT_EQ(VnMathRound(c.x), c.rounded) << c.x;
}

TEST(Target, RandomRanges) {
  EXPECT_EQ(VnMathRandInt32(7, 7), 7);
  for (int i = 0; i < 2000; i++) {
    int32_t v = VnMathRandInt32(-10, 10);
    EXPECT_GE(v, -10);
    EXPECT_LT(v, 10);
    float f = VnMathRandFloat(2.0f, 3.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 3.0f);
  }
}

TEST(Target, PanicPrintsItsLineAndStops) {
  vntest::ClearConsole();
  VN_EXPECT_PANIC(VnPanic());
  EXPECT_EQ(vntest::TakeConsole(), "\r\nPANIC: System halted\r\n");
}

TEST(Target, BoardArithmeticHelpers) {
  // Division by zero gives 0, INT32_MIN / -1 gives INT32_MIN with remainder 0 instead of trapping,
  // and -7 / 2 truncates toward zero to -3 with remainder -1.
  EXPECT_EQ(VnDivInt32(7, 0), 0);
  EXPECT_EQ(VnModInt32(7, 0), 0);
  EXPECT_EQ(VnDivInt32(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(VnModInt32(INT32_MIN, -1), 0);
  EXPECT_EQ(VnDivInt32(-7, 2), -3);
  EXPECT_EQ(VnModInt32(-7, 2), -1);
  EXPECT_EQ(VnDivInt64(INT64_MIN, -1), INT64_MIN);
  EXPECT_EQ(VnDivUInt32(5, 0), 0u);
  EXPECT_EQ(VnFloatToInt32(NAN), 0);
  EXPECT_EQ(VnFloatToInt32(3e9f), INT32_MAX);
  EXPECT_EQ(VnFloatToInt32(-3e9f), INT32_MIN);
  EXPECT_EQ(VnFloatToInt32(-2.9f), -2);
  EXPECT_EQ(VnFloatToInt32(INFINITY), INT32_MAX);
  EXPECT_EQ(VnFloatToUInt32(-1.0f), 0u);
  EXPECT_EQ(VnFloatToUInt32(5e9f), UINT32_MAX);
}
