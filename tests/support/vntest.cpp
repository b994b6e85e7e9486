#include "support/vntest.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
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

// The runtime's lists by the kind of record, as the checks name them.
const struct {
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
constexpr int kKinds = int(sizeof(kLists) / sizeof(kLists[0]));

void CountKinds(const VnRuntimeRecords& aRecords, int32_t* aCounts) {
  for (int i = 0; i < kKinds; i++) aCounts[i] = aRecords.*kLists[i].Count;
}

// The records of every list, the decoder's buffer (which goes with the heap)
// released first.
void CountKinds(int32_t* aCounts) {
  VnReleaseDecompressBuffers();
  VnRuntimeRecords records{};
  VnCountRuntimeRecords(&records);
  CountKinds(records, aCounts);
}

std::string Describe(const int32_t* aCounts) {
  std::string left;
  for (int i = 0; i < kKinds; i++) {
    const int32_t count = aCounts[i];
    if (count == 0) continue;
    if (!left.empty()) left += ", ";
    left += std::to_string(count) + " " + kLists[i].Name + (count == 1 ? "" : "s");
  }
  return left;
}

// The running case as "Suite.Case".
std::string RunningCase() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "the set-up of a suite";
  return std::string(info->test_suite_name()) + "." + info->name();
}

// Set once a heap has been made: from then on every case is checked.
bool gHeapMade = false;

// (in static memory: a program that makes its heaps allocates nothing
// else, so that its heap lies where it did)
RecordsCheck& ProcessRecords() {
  static RecordsCheck check;
  return check;
}

// Checks every case at its end: after its fixture's tear-down and
// destruction, while the case can still fail.
class HeapCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (gHeapMade) ProcessRecords().CaseStarts();
  }
  void OnTestEnd(const ::testing::TestInfo& aInfo) override {
    if (gHeapMade) ProcessRecords().CaseEnds(std::string(aInfo.test_suite_name()) + "." + aInfo.name());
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
  // Heaps whose lists held records when they were replaced (named by the
  // check): kept, so that the lists lead into memory that is still there.
  static std::vector<std::vector<uint64_t>> kept;
  if (ProcessRecords().HeapReplaced(nullptr)) {
    kept.push_back(std::move(pool));
    pool = std::vector<uint64_t>();
  }
  gHeapMade = true;
  // Forgetting the old pool makes its memory plain again (sanitizer builds).
  VnInitHeap(0);
  pool.assign((aBytes + 7) / 8, 0);
  VnAddHeapMemoryPool(pool.data(), static_cast<int32_t>(pool.size() * 8));
}

std::string RuntimeRecordsLeft() {
  VnRuntimeRecords records{};
  VnCountRuntimeRecords(&records);
  int32_t counts[kKinds];
  CountKinds(records, counts);
  return Describe(counts);
}

RecordsCheck::RecordsCheck() {
  static_assert(kKinds == RecordsCheck::kKinds, "one count a kind of record");
  for (int i = 0; i < kKinds; i++) mStart[i] = mNamed[i] = 0;
}

void RecordsCheck::CaseStarts() { CountKinds(mStart); }

void RecordsCheck::CaseEnds(const std::string& aCase) {
  int32_t now[kKinds];
  int32_t left[kKinds];
  CountKinds(now);
  bool any = false;
  for (int i = 0; i < kKinds; i++) {
    left[i] = now[i] > mStart[i] ? now[i] - mStart[i] : 0;
    any = any || left[i] > 0;
    // What lies in the lists now was named, or was there before the case.
    mNamed[i] = std::min(mNamed[i], now[i]) + left[i];
  }
  if (any) ADD_FAILURE() << "the runtime's lists hold records that " << aCase << " left: " << Describe(left);
}

bool RecordsCheck::HeapReplaced(const char* aCase) {
  int32_t now[kKinds];
  int32_t unnamed[kKinds];
  CountKinds(now);
  bool any = false;
  bool held = false;
  for (int i = 0; i < kKinds; i++) {
    unnamed[i] = now[i] > mNamed[i] ? now[i] - mNamed[i] : 0;
    any = any || unnamed[i] > 0;
    held = held || now[i] > 0;
    mNamed[i] = now[i];
    // (named here, not again at the case's end)
    mStart[i] = std::max(mStart[i], now[i]);
  }
  if (any)
    ADD_FAILURE() << "the runtime's lists hold records of the heap that " << (aCase ? aCase : RunningCase())
                  << " replaces: " << Describe(unnamed);
  return held;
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
