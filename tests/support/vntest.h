// Shared helpers of the firmware tests: console capture, panic interception,
// the board double's tick and clock, and a runtime heap for a test.
#ifndef VNTEST_H
#define VNTEST_H

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "vnrte.h"

// Tests that run other threads of the host are built where threads exist
// (not in the board build).
#ifndef VN_TEST_HAS_THREADS
#define VN_TEST_HAS_THREADS 1
#endif

// Set in AddressSanitizer builds, whichever compiler's (GCC names them by
// a macro, clang by a feature).
#if defined(__SANITIZE_ADDRESS__)
#define VN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VN_TEST_ASAN 1
#endif
#endif

namespace vntest {

// Console text written since the last take (carriage returns included).
std::string Console();
std::string TakeConsole();
void ClearConsole();
// Appends one console byte (the board double and the board tests feed it).
void ConsolePut(uint8_t aCharacter);

// Ticks and clock of the board double; the clock a test program starts
// with.
constexpr uint32_t kStartClock = 1669042800u;
void SetTicks(uint32_t aTicks);
void AdvanceTicks(uint32_t aMilliseconds);
uint32_t Ticks();
void SetClock(uint32_t aSeconds);

// Runs aBody; returns true when it ended in VnPanic. The panic's console
// output stays captured. Runtime state touched by the panicking operation is
// left as the panic found it.
bool Panics(const std::function<void()>& aBody);

// Replaces the runtime heap with one pool of aBytes from a buffer of the
// test process (8-byte aligned). The runtime's lists must hold nothing of
// the heap it replaces, and nothing of the new one at the end of the case
// that made it (the decoder's buffer aside, which goes with the heap):
// otherwise the case fails, naming what is left (once in a process: after
// that the lists lead into a heap that is gone).
void InitHeap(size_t aBytes = 4u << 20);

// The records the runtime's lists hold ("2 run-time strings, 1 timer"),
// empty when they hold none.
std::string RuntimeRecordsLeft();

// The bytes of a string as UTF-8 std::string (for comparisons).
std::string Utf8(VnString aString);
// A run-time string from UTF-8 text.
VnString Str(const char* aUtf8);

// Records aBytes at aStart as a resource array for as long as it lives, as
// the converters record the arrays they generate (VnResourceBytesAt): a
// resource a test makes in its own blocks is then bounded as a linked-in
// one is. Up to 16 at a time.
class RecordedResource {
 public:
  RecordedResource(const void* aStart, size_t aBytes);
  ~RecordedResource();
  RecordedResource(const RecordedResource&) = delete;
  RecordedResource& operator=(const RecordedResource&) = delete;

 private:
  VnResourceExtent* slot_;
};

}  // namespace vntest

#define VN_EXPECT_PANIC(statement) \
  EXPECT_TRUE(::vntest::Panics([&] { statement; })) << "expected a panic: " #statement
#define VN_ASSERT_PANIC(statement) \
  ASSERT_TRUE(::vntest::Panics([&] { statement; })) << "expected a panic: " #statement

#endif
