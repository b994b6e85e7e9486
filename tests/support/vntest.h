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
// test process (8-byte aligned). From the first heap on, every case is
// checked at its end (RecordsCheck): the runtime's lists may hold no more
// records than at its start (the decoder's buffer aside, which goes with the
// heap); nor may they hold records no check has named when a heap is
// replaced. A heap whose lists still hold records (named already) keeps its
// memory for the process, so that the lists lead into memory that is there.
void InitHeap(size_t aBytes = 4u << 20);

// The records the runtime's lists hold ("2 run-time strings, 1 timer"),
// empty when they hold none.
std::string RuntimeRecordsLeft();

// The end-of-case check of the runtime's records, which a listener of every
// test program runs (its own instance) and InitHeap consults. A case that
// ends with more records of a kind than it started with fails, naming the
// case and what it left: the case that left them, whether or not it made
// the heap they lie in, and every such case of a process.
class RecordsCheck {
 public:
  RecordsCheck();
  void CaseStarts();
  void CaseEnds(const std::string& aCase);
  // Before a heap is dropped: fails on records no check has named yet (the
  // case's own, or a suite's set-up's), naming aCase (null: the running
  // case); true when the lists hold records.
  bool HeapReplaced(const char* aCase);

 private:
  static constexpr int kKinds = 12;
  int32_t mStart[kKinds];
  int32_t mNamed[kKinds];
};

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
