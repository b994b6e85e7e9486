#include "support/vntest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
  // The decoder keeps its buffer between calls: give it back to the old
  // heap before that heap's memory goes.
  VnReleaseDecompressBuffers();
  // Forgetting the old pool makes its memory plain again (sanitizer builds).
  VnInitHeap(0);
  pool.assign((aBytes + 7) / 8, 0);
  VnAddHeapMemoryPool(pool.data(), static_cast<int32_t>(pool.size() * 8));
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
