#include "support/vntest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vnrecords_internal.h"

/* Records that the tests fill at run time, in the writable slots that
   the readers consult after the converters' records. */
VN_RESOURCE_EXTENT_SLOTS VnResourceExtent gTestResourceExtents[16];

namespace vntest {
namespace {

std::string& Buffer() {
  static std::string buffer;
  return buffer;
}

std::jmp_buf* gTrap = nullptr;

void TestPanicHook() {
  if (gTrap) std::longjmp(*gTrap, 1);
  std::fprintf(stderr, "unexpected panic; console so far:\n%s\n", Buffer().c_str());
  std::abort();
}

// Every test process starts with the trap hook installed.
struct InstallHook {
  InstallHook() { VnPanicHook = TestPanicHook; }
} gInstallHook;

// Set while the running case has made a heap; set once remains of a heap
// have been reported: the first remains of a process fail the case that
// left them, and the lists, which then lead into a heap that is gone, can
// blame no later case.
bool gCaseMadeHeap = false;
bool gRemainsReported = false;

// Fails the running case when the runtime's lists hold records (the
// decoder's buffer, which goes with the heap, released first).
void ExpectNoRuntimeRecords(const char* aWhen) {
  VnReleaseDecompressBuffers();
  if (gRemainsReported) return;
  const std::string left = RuntimeRecordsLeft();
  if (left.empty()) return;
  ADD_FAILURE() << "the runtime's lists hold records " << aWhen << ": " << left;
  gRemainsReported = true;
}

// Checks the heap a case made at its end: after its fixture's tear-down and
// destruction, while the case can still fail.
class HeapCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { gCaseMadeHeap = false; }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (gCaseMadeHeap) ExpectNoRuntimeRecords("at the end of the case that made the heap");
    gCaseMadeHeap = false;
  }
};

struct InstallHeapCheck {
  InstallHeapCheck() { ::testing::UnitTest::GetInstance()->listeners().Append(new HeapCheck); }
} gInstallHeapCheck;

}  // namespace

std::string Console() { return Buffer(); }

std::string TakeConsole() {
  std::string text;
  text.swap(Buffer());
  return text;
}

void ClearConsole() { Buffer().clear(); }

void ConsolePut(uint8_t aCharacter) {
  static const bool echo = std::getenv("VN_TEST_ECHO") != nullptr;
  Buffer().push_back(static_cast<char>(aCharacter));
  if (echo) std::fputc(aCharacter, stdout);
}

bool Panics(const std::function<void()>& aBody) {
  std::jmp_buf trap;
  std::jmp_buf* outer = gTrap;
  gTrap = &trap;
  if (setjmp(trap) != 0) {
    gTrap = outer;
    return true;
  }
  aBody();
  gTrap = outer;
  return false;
}

void InitHeap(size_t aBytes) {
  static std::vector<uint64_t> pool;
#ifdef VN_TEST_HEAP_LIMIT
  // A board has less memory than a host: the largest heap it can give.
  if (aBytes > VN_TEST_HEAP_LIMIT) aBytes = VN_TEST_HEAP_LIMIT;
#endif
  // The decoder keeps its buffer between calls: it goes back to the old
  // heap before that heap's memory goes; nothing else may be left in it.
  ExpectNoRuntimeRecords("of the heap about to be replaced");
  gCaseMadeHeap = true;
  // Forgetting the old pool makes its memory plain again (sanitizer builds).
  VnInitHeap(0);
  pool.assign((aBytes + 7) / 8, 0);
  VnAddHeapMemoryPool(pool.data(), static_cast<int32_t>(pool.size() * 8));
}

std::string RuntimeRecordsLeft() {
  VnRuntimeRecords records{};
  VnCountRuntimeRecords(&records);
  static const struct {
    int32_t VnRuntimeRecords::*Count;
    const char* Name;
  } kLists[] = {
      {&VnRuntimeRecords::Strings, "run-time string"},
      {&VnRuntimeRecords::CacheNodes, "string-cache node"},
      {&VnRuntimeRecords::TableIndexes, "string-table index"},
      {&VnRuntimeRecords::Objects, "object"},
      {&VnRuntimeRecords::Locks, "lock"},
      {&VnRuntimeRecords::AutoObjects, "auto object"},
      {&VnRuntimeRecords::Timers, "timer"},
      {&VnRuntimeRecords::Signals, "signal"},
      {&VnRuntimeRecords::Observers, "observer"},
      {&VnRuntimeRecords::Resources, "registered resource"},
      {&VnRuntimeRecords::DecoderBuffers, "decoder buffer"},
      {&VnRuntimeRecords::InvocationQueues, "invocation queue"},
  };
  std::string left;
  for (const auto& list : kLists) {
    const int32_t count = records.*list.Count;
    if (count == 0) continue;
    if (!left.empty()) left += ", ";
    left += std::to_string(count) + " " + list.Name + (count == 1 ? "" : "s");
  }
  return left;
}

std::string Utf8(VnString aString) {
  std::string out;
  int32_t size = VnGetUtf8StringLength(aString) + 1;
  out.resize(static_cast<size_t>(size));
  int32_t written = VnStringToUtf8(aString, out.data(), size);
  out.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
  return out;
}

VnString Str(const char* aUtf8) {
  return VnNewStringUtf8(aUtf8, static_cast<int32_t>(std::strlen(aUtf8)));
}

RecordedResource::RecordedResource(const void* aStart, size_t aBytes) : slot_(nullptr) {
  for (VnResourceExtent& slot : gTestResourceExtents)
    if (slot.Start == nullptr) {
      slot.Start = aStart;
      slot.Bytes = (uint32_t)aBytes;
      slot_ = &slot;
      return;
    }
  ADD_FAILURE() << "more than 16 recorded resources";
}

RecordedResource::~RecordedResource() {
  if (slot_ != nullptr) *slot_ = VnResourceExtent{nullptr, 0};
}

}  // namespace vntest
