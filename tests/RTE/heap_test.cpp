// Memory heap: block sizes and placement, splitting and merging, pools, the
// free-time consistency checks, verification of damaged pools, heap
// information, the dump, and random allocate/free runs against a shadow model.
//
// The heap counts in machine words. The figures below are the documented
// layout written over the word size; on a 32-bit build they are the board's
// 4-byte header, 16-byte smallest block and 56-byte pool header.
#include "support/vntest.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uintptr_t kWord = sizeof(uintptr_t);
constexpr uintptr_t kHeader = kWord;
constexpr uintptr_t kGrain = kWord == 4 ? kWord : 2 * kWord;
constexpr uintptr_t kMinBlock = 4 * kWord;
constexpr uintptr_t kTag = 3 * kWord;
constexpr uintptr_t kMinPoolArea = 1024;
constexpr uintptr_t kUsed = 1;
constexpr uintptr_t kPrevFree = 2;
constexpr uintptr_t kSizeMask = ~(kUsed | kPrevFree);

// The pool header as documented: fourteen words in this order.
struct PoolView {
  PoolView* Next;
  PoolView* Previous;
  uintptr_t TotalSize;
  uintptr_t FreeSize;
  uintptr_t NoOfFreeBlocks;
  uintptr_t NoOfUsedBlocks;
  uint8_t* Start;
  uint8_t* Guard;
  uint8_t* FirstFree;
  uint8_t* LastFree;
  uint8_t* Border;
  uintptr_t SmallAllocCounter;
  uintptr_t LargeAllocCounter;
  uintptr_t FreeCounter;
};
constexpr uintptr_t kPoolHeader = sizeof(PoolView);
static_assert(kPoolHeader == 14 * kWord);

// --- word access to the heap's memory ------------------------------------------

// In sanitizer builds the heap poisons its headers and free blocks: the
// tests read and damage them past the sanitizer, as the heap itself does.
#ifdef VN_TEST_ASAN
typedef uintptr_t __attribute__((may_alias)) AliasWord;
__attribute__((no_sanitize("address"))) uintptr_t Word(const void* aAddress) {
  return *static_cast<const AliasWord*>(aAddress);
}
__attribute__((no_sanitize("address"))) void SetWord(void* aAddress, uintptr_t aValue) {
  *static_cast<AliasWord*>(aAddress) = aValue;
}
constexpr bool kHeapPoisoned = true;
#else
uintptr_t Word(const void* aAddress) {
  uintptr_t value;
  std::memcpy(&value, aAddress, kWord);
  return value;
}
void SetWord(void* aAddress, uintptr_t aValue) { std::memcpy(aAddress, &aValue, kWord); }
constexpr bool kHeapPoisoned = false;
#endif
uintptr_t A(const void* aPointer) { return reinterpret_cast<uintptr_t>(aPointer); }
// The words from aBegin to aEnd (a pool's memory), read like Word.
std::vector<uintptr_t> Words(const void* aBegin, const void* aEnd) {
  std::vector<uintptr_t> words;
  for (const uint8_t* p = static_cast<const uint8_t*>(aBegin); p < aEnd; p += kWord) words.push_back(Word(p));
  return words;
}
uint8_t* P(uintptr_t aAddress) { return reinterpret_cast<uint8_t*>(aAddress); }

uint8_t* BlockOf(void* aPayload) { return static_cast<uint8_t*>(aPayload) - kHeader; }
uint8_t* PayloadOf(uint8_t* aBlock) { return aBlock + kHeader; }
uintptr_t SizeOf(const uint8_t* aBlock) { return Word(aBlock) & kSizeMask; }
uintptr_t FlagsOf(const uint8_t* aBlock) { return Word(aBlock) & (kUsed | kPrevFree); }
uint8_t* NextFreeOf(const uint8_t* aBlock) { return P(Word(aBlock + kWord)); }
uint8_t* PrevFreeOf(const uint8_t* aBlock) { return P(Word(aBlock + 2 * kWord)); }
uint8_t* LastWordOf(uint8_t* aBlock) { return aBlock + SizeOf(aBlock) - kWord; }

// The block size for a request of n bytes: n plus the header, rounded up to
// the size grain, at least the smallest block.
uintptr_t BlockSizeFor(uintptr_t aRequest) {
  const uintptr_t size = (aRequest + kHeader + kGrain - 1) / kGrain * kGrain;
  return size < kMinBlock ? kMinBlock : size;
}
// The request that yields a block of exactly aBlockSize bytes.
int32_t RequestFor(uintptr_t aBlockSize) { return static_cast<int32_t>(aBlockSize - kHeader); }

std::string Hex(const void* aPointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)), A(aPointer));
  return text;
}

// The console turns each line feed into carriage return + line feed.
std::string OnConsole(const std::string& aText) {
  std::string out;
  for (char c : aText) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Format(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* aFormat, ...) {
  char text[256];
  va_list args;
  va_start(args, aFormat);
  std::vsnprintf(text, sizeof text, aFormat, args);
  va_end(args);
  return text;
}

// One error line of the console.
struct Report {
  int Code;
  bool HasInfo;
  uintptr_t Info1;
  int Info2;
};

std::vector<Report> Reports(const std::string& aText) {
  static const std::string prefix = "VNTR ERROR: code: ";
  std::vector<Report> reports;
  for (size_t at = aText.find(prefix); at != std::string::npos; at = aText.find(prefix, at + 1)) {
    const std::string line = aText.substr(at, aText.find('\n', at) - at);
    Report report{};
    unsigned long long info1 = 0;
    if (std::sscanf(line.c_str(), "VNTR ERROR: code: %d, info1: %llx, info2: %d", &report.Code, &info1,
                    &report.Info2) == 3) {
      report.HasInfo = true;
      report.Info1 = static_cast<uintptr_t>(info1);
    }
    reports.push_back(report);
  }
  return reports;
}

struct Info {
  int32_t Pools, Total, Free, Used, FreeBlocks, Smallest, Largest;
  uint32_t SmallAllocs, LargeAllocs, Frees;
};

Info HeapInfo() {
  Info i{};
  VnGetHeapInfo(&i.Pools, &i.Total, &i.Free, &i.Used, &i.FreeBlocks, &i.Smallest, &i.Largest,
                &i.SmallAllocs, &i.LargeAllocs, &i.Frees);
  return i;
}

// The standard arrangement of the damage tests, bottom to top:
//   A B C D E G  small used blocks of 64 bytes, C freed
//   F            the free rest
//   L            a large used block of 256 bytes at the top
struct Layout {
  PoolView* Pool;
  uint8_t *A, *B, *C, *D, *E, *G, *F, *L;
};

// Allocates exactly the free block aFree (the only one of its size or the
// lowest that fits).
void Fill(uint8_t* aFree) {
  const uintptr_t size = SizeOf(aFree);
  EXPECT_EQ(BlockOf(VnAllocHeapBlock(RequestFor(size))), aFree);
}

constexpr uintptr_t kSmall = 64;
constexpr uintptr_t kLarge = 256;
constexpr uintptr_t kLayoutArea = 4096;

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VnInitHeap(0);
    vntest::ClearConsole();
  }
  void TearDown() override {
    // Leave the process with the shared test heap.
    vntest::InitHeap();
    vntest::ClearConsole();
  }

  // A buffer of the test, 8-byte aligned; aOffset bytes into it.
  uint8_t* Buffer(size_t aBytes, size_t aOffset = 0) {
    buffers_.emplace_back((aBytes + aOffset + 15) / 8, 0);
    return reinterpret_cast<uint8_t*>(buffers_.back().data()) + aOffset;
  }
  PoolView* AddPool(uintptr_t aArea) {
    uint8_t* memory = Buffer(kPoolHeader + aArea);
    VnAddHeapMemoryPool(memory, static_cast<int32_t>(kPoolHeader + aArea));
    return reinterpret_cast<PoolView*>(memory);
  }

  Layout MakeLayout() {
    Layout l{};
    l.Pool = AddPool(kLayoutArea);
    uint8_t** small[] = {&l.A, &l.B, &l.C, &l.D, &l.E, &l.G};
    for (uint8_t** block : small) *block = BlockOf(VnAllocHeapBlock(RequestFor(kSmall)));
    l.L = BlockOf(VnAllocHeapBlock(RequestFor(kLarge)));
    l.F = l.G + kSmall;
    VnFreeHeapBlock(PayloadOf(l.C));
    EXPECT_EQ(l.A, l.Pool->Start);
    EXPECT_EQ(l.L + kLarge, l.Pool->Guard);
    EXPECT_EQ(l.Pool->FirstFree, l.C);
    EXPECT_EQ(l.Pool->LastFree, l.F);
    EXPECT_EQ(VnVerifyHeap(), 1);
    EXPECT_EQ(vntest::TakeConsole(), "");
    return l;
  }

  std::list<std::vector<uint64_t>> buffers_;
};

// --- layout -----------------------------------------------------------------------

TEST_F(HeapTest, BoardFiguresOnThirtyTwoBits) {
  if (sizeof(void*) != 4) GTEST_SKIP() << "the documented byte figures are those of a 32-bit word";
  EXPECT_EQ(kHeader, 4u);
  EXPECT_EQ(kGrain, 4u);
  EXPECT_EQ(kMinBlock, 16u);
  EXPECT_EQ(kPoolHeader, 56u);
  EXPECT_EQ(kTag, 12u);
  // Requests of 1 to 12 bytes give 16-byte blocks, 124 bytes a 128-byte block.
  for (uintptr_t n = 1; n <= 12; n++) EXPECT_EQ(BlockSizeFor(n), 16u) << n;
  EXPECT_EQ(BlockSizeFor(13), 20u);
  EXPECT_EQ(BlockSizeFor(124), 128u);
}

TEST_F(HeapTest, FreshPool) {
  const uintptr_t bytes = kPoolHeader + 8192;
  uint8_t* memory = Buffer(bytes);
  VnAddHeapMemoryPool(memory, static_cast<int32_t>(bytes));
  PoolView* pool = reinterpret_cast<PoolView*>(memory);
  EXPECT_EQ(pool->Next, nullptr);
  EXPECT_EQ(pool->Previous, nullptr);
  EXPECT_EQ(pool->TotalSize, bytes - kPoolHeader);
  EXPECT_EQ(pool->FreeSize, pool->TotalSize - kHeader);
  EXPECT_EQ(pool->NoOfFreeBlocks, 1u);
  EXPECT_EQ(pool->NoOfUsedBlocks, 0u);
  EXPECT_EQ(pool->Start, memory + kPoolHeader);
  EXPECT_EQ(pool->Guard, pool->Start + pool->TotalSize);
  EXPECT_EQ(pool->FirstFree, pool->Start);
  EXPECT_EQ(pool->LastFree, pool->Start);
  EXPECT_EQ(pool->Border, pool->Start);
  EXPECT_EQ(pool->SmallAllocCounter + pool->LargeAllocCounter + pool->FreeCounter, 0u);
  // One free block over the whole area.
  EXPECT_EQ(Word(pool->Start), pool->TotalSize);
  EXPECT_EQ(NextFreeOf(pool->Start), nullptr);
  EXPECT_EQ(PrevFreeOf(pool->Start), nullptr);
  EXPECT_EQ(Word(pool->Guard - kWord), A(pool->Start));
  EXPECT_EQ(VnVerifyHeap(), 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// --- pools ------------------------------------------------------------------------

TEST_F(HeapTest, PoolSizeAndAlignment) {
  struct Case {
    const char* Name;
    size_t Offset;      // of the address from an aligned one
    int64_t Size;       // handed to the heap
    bool Accepted;
    uintptr_t Total;    // TotalSize when accepted
  };
  const int64_t minimum = static_cast<int64_t>(kPoolHeader + kMinPoolArea);
  const Case cases[] = {
      {"exactly the minimum area", 0, minimum, true, kMinPoolArea},
      {"one grain below the minimum", 0, minimum - static_cast<int64_t>(kGrain), false, 0},
      {"size rounded down to the grain", 0, minimum + static_cast<int64_t>(kGrain) - 1, true,
       kMinPoolArea},
      {"unaligned address, size covers the skip", 1, minimum + static_cast<int64_t>(kWord) - 1,
       true, kMinPoolArea},
      {"unaligned address, skip makes it too small", 1, minimum, false, 0},
      {"zero", 0, 0, false, 0},
      {"negative", 0, -4096, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    VnInitHeap(0);
    vntest::ClearConsole();
    uint8_t* memory = Buffer(minimum + 64, c.Offset);
    VnAddHeapMemoryPool(memory, static_cast<int32_t>(c.Size));
    const Info info = HeapInfo();
    const std::vector<Report> reports = Reports(vntest::TakeConsole());
    if (!c.Accepted) {
      EXPECT_EQ(info.Pools, 0);
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0].Code, 334);
      continue;
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(info.Pools, 1);
    EXPECT_EQ(static_cast<uintptr_t>(info.Total), c.Total);
    uint8_t* aligned = P((A(memory) + kWord - 1) / kWord * kWord);
    PoolView* pool = reinterpret_cast<PoolView*>(aligned);
    EXPECT_EQ(pool->Start, aligned + kPoolHeader);
    EXPECT_EQ(VnIsHeapPtr(pool->Start), 1);
    // A pool of exactly the minimum passes verification too.
    EXPECT_EQ(VnVerifyHeap(), 1);
    EXPECT_EQ(vntest::TakeConsole(), "");
  }
}

TEST_F(HeapTest, PoolsListAndHeapPointers) {
  PoolView* first = AddPool(8192);
  PoolView* second = AddPool(4096);
  EXPECT_EQ(first->Next, second);
  EXPECT_EQ(second->Previous, first);
  EXPECT_EQ(HeapInfo().Pools, 2);
  for (PoolView* pool : {first, second}) {
    EXPECT_EQ(VnIsHeapPtr(pool->Start), 1);
    EXPECT_EQ(VnIsHeapPtr(pool->Guard - 1), 1);
    EXPECT_EQ(VnIsHeapPtr(pool->Guard), 0);
    EXPECT_EQ(VnIsHeapPtr(pool->Start - 1), 0);
    EXPECT_EQ(VnIsHeapPtr(pool), 0);
  }
  EXPECT_EQ(VnIsHeapPtr(nullptr), 0);

  // Small requests try the pools from the first, large ones from the last.
  void* small = VnAllocHeapBlock(8);
  void* large = VnAllocHeapBlock(1000);
  EXPECT_EQ(BlockOf(small), first->Start);
  EXPECT_EQ(BlockOf(large) + BlockSizeFor(1000), second->Guard);
  // Once the last pool cannot serve a large request, the one before does.
  void* big = VnAllocHeapBlock(6000);
  EXPECT_EQ(BlockOf(big) + BlockSizeFor(6000), first->Guard);
  EXPECT_EQ(VnVerifyHeap(), 1);

  // Init and done forget the pools without touching them.
  VnDoneHeap();
  EXPECT_EQ(VnIsHeapPtr(first->Start), 0);
  EXPECT_EQ(HeapInfo().Pools, 0);
  EXPECT_EQ(first->NoOfUsedBlocks, 2u);
  VnFreeHeapBlock(small);  // in no pool any more: nothing
  EXPECT_EQ(first->NoOfUsedBlocks, 2u);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(HeapTest, ThresholdOfInitAndDone) {
  AddPool(4096);
  auto threshold = [] {
    VnDumpHeap(0);
    const std::string text = vntest::TakeConsole();
    int value = -1;
    EXPECT_EQ(std::sscanf(text.c_str(), "\r\nHEAP DUMP BEGIN. Small/Large objects size threshold: %d bytes", &value), 1);
    return value;
  };
  EXPECT_EQ(threshold(), 128);
  EXPECT_EQ(VnInitHeap(-5), 1);
  EXPECT_EQ(threshold(), 128);
  EXPECT_EQ(VnInitHeap(300), 1);
  EXPECT_EQ(threshold(), 300);
  EXPECT_EQ(HeapInfo().Pools, 0);
  VnDoneHeap();
  EXPECT_EQ(threshold(), 128);

  // Block sizes below the threshold are small (first fit from the bottom),
  // from the threshold on large (from the top).
  VnInitHeap(0);
  PoolView* pool = AddPool(4096);
  void* below = VnAllocHeapBlock(RequestFor(128 - kGrain));
  void* at = VnAllocHeapBlock(RequestFor(128));
  EXPECT_EQ(BlockOf(below), pool->Start);
  EXPECT_EQ(BlockOf(at) + 128, pool->Guard);
  EXPECT_EQ(pool->SmallAllocCounter, 1u);
  EXPECT_EQ(pool->LargeAllocCounter, 1u);
}

// --- allocation -------------------------------------------------------------------

TEST_F(HeapTest, RequestsOutsideTheRangeYieldNullSilently) {
  PoolView* pool = AddPool(4096);
  for (int32_t n : {int32_t{0}, int32_t{-1}, INT32_MIN, int32_t{0x10000000}, INT32_MAX}) EXPECT_EQ(VnAllocHeapBlock(n), nullptr) << n;
  // The largest request is in range but fits no pool: null, no message.
  EXPECT_EQ(VnAllocHeapBlock(0x0FFFFFFF), nullptr);
  EXPECT_EQ(VnAllocHeapBlock(static_cast<int32_t>(pool->TotalSize)), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // The whole area as one block.
  void* all = VnAllocHeapBlock(RequestFor(pool->TotalSize));
  EXPECT_EQ(BlockOf(all), pool->Start);
  EXPECT_EQ(pool->FirstFree, nullptr);
  EXPECT_EQ(pool->LastFree, nullptr);
  EXPECT_EQ(pool->FreeSize, 0u);
  EXPECT_EQ(VnAllocHeapBlock(1), nullptr);
  EXPECT_EQ(VnVerifyHeap(), 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// In sanitizer builds only the requested bytes of a used block are live: one
// byte beyond them (into the padding, into the next block's header, into a
// free block) and any byte of a freed block is reported as with the system
// allocator.
#if GTEST_HAS_DEATH_TEST  // (a board build has no death tests and no sanitizer)
TEST_F(HeapTest, TheSanitizerSeesOverrunsInsideThePool) {
  if (!kHeapPoisoned) GTEST_SKIP() << "an AddressSanitizer build shows the reports";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AddPool(4096);
  struct Case {
    const char* What;
    int32_t Request;  // bytes asked for
    int32_t At;       // byte written, counted from the payload
    bool Neighbour;   // a used block right above
    bool FreeFirst;
  } cases[] = {
      {"padding", 13, 13, false, false},
      {"next block's header", RequestFor(64), RequestFor(64), true, false},
      {"free block above", RequestFor(64), RequestFor(64) + 1, false, false},
      {"freed block", 40, 0, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(
        {
          volatile uint8_t* p = static_cast<uint8_t*>(VnAllocHeapBlock(c.Request));
          if (c.Neighbour) VnAllocHeapBlock(8);
          for (int32_t i = 0; i < c.Request; i++) p[i] = 1;  // the live bytes are fine
          if (c.FreeFirst) VnFreeHeapBlock(const_cast<uint8_t*>(p));
          p[c.At] = 2;
        },
        "use-after-poison")
        << c.What;
  }
  // The bytes asked for are live: no report.
  uint8_t* p = static_cast<uint8_t*>(VnAllocHeapBlock(13));
  std::memset(p, 3, 13);
  VnFreeHeapBlock(p);
  EXPECT_EQ(VnVerifyHeap(), 1);
}
#endif

TEST_F(HeapTest, NoPoolReports322) {
  EXPECT_EQ(VnAllocHeapBlock(16), nullptr);
  const std::vector<Report> reports = Reports(vntest::TakeConsole());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Code, 322);
  EXPECT_FALSE(reports[0].HasInfo);
}

TEST_F(HeapTest, BlockSizesAndPayloadAlignment) {
  PoolView* pool = AddPool(64 * 1024);
  for (int32_t n : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 16, 17, 24, 31, 32, 33, 100, 123, 124, 125, 1000, 4097}) {
    void* p = VnAllocHeapBlock(n);
    ASSERT_NE(p, nullptr) << n;
    EXPECT_EQ(A(p) % kWord, 0u) << n;  // 8-byte aligned on 64-bit hosts
    EXPECT_EQ(SizeOf(BlockOf(p)), BlockSizeFor(static_cast<uintptr_t>(n))) << n;
    EXPECT_EQ(FlagsOf(BlockOf(p)) & kUsed, kUsed);
    EXPECT_EQ(SizeOf(BlockOf(p)) % kGrain, 0u);
    std::memset(p, 0xA5, static_cast<size_t>(n));
  }
  EXPECT_EQ(VnVerifyHeap(), 1);
  EXPECT_EQ(pool->NoOfUsedBlocks, 22u);
}

TEST_F(HeapTest, SplitNeverLeavesABlockBelowTheMinimum) {
  // A free block of one minimum block less a grain beyond the request (28
  // bytes serving 16 on the board) is handed out whole; one of exactly two
  // minimum blocks is split.
  struct Case {
    uintptr_t Hole;
    bool Whole;
  };
  for (const Case c : {Case{2 * kMinBlock - kGrain, true}, Case{2 * kMinBlock, false}}) {
    SCOPED_TRACE(c.Hole);
    VnInitHeap(0);
    PoolView* pool = AddPool(4096);
    uint8_t* hole = BlockOf(VnAllocHeapBlock(RequestFor(c.Hole)));
    void* fence = VnAllocHeapBlock(1);
    VnFreeHeapBlock(PayloadOf(hole));
    const uintptr_t freeBlocks = pool->NoOfFreeBlocks;
    const uintptr_t freeSize = pool->FreeSize;
    void* p = VnAllocHeapBlock(1);
    EXPECT_EQ(BlockOf(p), hole);
    if (c.Whole) {
      EXPECT_EQ(SizeOf(hole), c.Hole);
      EXPECT_EQ(pool->NoOfFreeBlocks, freeBlocks - 1);
      EXPECT_EQ(pool->FreeSize, freeSize - (c.Hole - kHeader));
      EXPECT_EQ(FlagsOf(BlockOf(fence)), kUsed);  // PREV_FREE cleared above
    } else {
      EXPECT_EQ(SizeOf(hole), kMinBlock);
      EXPECT_EQ(pool->NoOfFreeBlocks, freeBlocks);
      EXPECT_EQ(pool->FreeSize, freeSize - kMinBlock);
      EXPECT_EQ(SizeOf(hole + kMinBlock), kMinBlock);
      EXPECT_EQ(FlagsOf(BlockOf(fence)), kUsed | kPrevFree);
    }
    EXPECT_EQ(VnVerifyHeap(), 1);
  }
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(HeapTest, LargeBlocksBestFitAboveTheBorder) {
  PoolView* pool = AddPool(16384);
  // From the top down: L1 | hole 384 | L2 | hole 256 | L3 | rest (free, at the border).
  void* l1 = VnAllocHeapBlock(RequestFor(512));
  void* h1 = VnAllocHeapBlock(RequestFor(384));
  void* l2 = VnAllocHeapBlock(RequestFor(512));
  void* h2 = VnAllocHeapBlock(RequestFor(256));
  void* l3 = VnAllocHeapBlock(RequestFor(512));
  ASSERT_TRUE(l1 && h1 && l2 && h2 && l3);
  EXPECT_EQ(BlockOf(l1) + 512, pool->Guard);
  EXPECT_EQ(pool->Border, pool->Start);
  VnFreeHeapBlock(h1);
  VnFreeHeapBlock(h2);
  EXPECT_EQ(pool->NoOfFreeBlocks, 3u);

  // Both holes fit: the smaller one, although the larger one is met first.
  void* p = VnAllocHeapBlock(RequestFor(256));
  EXPECT_EQ(p, h2);
  VnFreeHeapBlock(p);
  // Only the larger hole fits; it is split and the upper part handed out.
  p = VnAllocHeapBlock(RequestFor(320));
  EXPECT_EQ(BlockOf(p), BlockOf(h1) + 384 - 320);
  EXPECT_EQ(SizeOf(BlockOf(h1)), 64u);
  EXPECT_EQ(FlagsOf(BlockOf(p)), kUsed | kPrevFree);
  VnFreeHeapBlock(p);
  // No hole fits: first fit further down, from the top of the rest.
  p = VnAllocHeapBlock(RequestFor(1024));
  EXPECT_EQ(BlockOf(p) + 1024, BlockOf(l3));
  VnFreeHeapBlock(p);
  EXPECT_EQ(VnVerifyHeap(), 1);

  // Of two holes of the same size the higher one is taken.
  VnFreeHeapBlock(l2);  // merges the holes: from the top L1 | 1152 free | L3
  void* a = VnAllocHeapBlock(RequestFor(256));
  void* fence = VnAllocHeapBlock(RequestFor(640));
  void* b = VnAllocHeapBlock(RequestFor(256));
  ASSERT_TRUE(a && b && fence);
  VnFreeHeapBlock(a);
  VnFreeHeapBlock(b);
  EXPECT_EQ(VnAllocHeapBlock(RequestFor(256)), a);
  EXPECT_EQ(VnVerifyHeap(), 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(HeapTest, SmallBlocksFirstFitAndTheBorder) {
  PoolView* pool = AddPool(8192);
  void* s[4];
  for (void*& p : s) p = VnAllocHeapBlock(RequestFor(96));
  // Each small block lies above the last one and raises the border to itself.
  for (int i = 0; i < 4; i++) EXPECT_EQ(BlockOf(s[i]), pool->Start + 96 * i);
  EXPECT_EQ(pool->Border, BlockOf(s[3]));
  VnFreeHeapBlock(s[1]);
  // First fit: the lowest free block that fits, whatever its size.
  EXPECT_EQ(VnAllocHeapBlock(RequestFor(48)), s[1]);
  EXPECT_EQ(pool->Border, BlockOf(s[3]));  // a block below the border leaves it
  EXPECT_EQ(VnVerifyHeap(), 1);
}

TEST_F(HeapTest, LargeBlockBelowTheBorderMovesItDown) {
  VnInitHeap(1024);  // blocks below 1024 bytes are small here
  PoolView* pool = AddPool(8192);
  void* s[4];
  for (void*& p : s) p = VnAllocHeapBlock(RequestFor(512));
  EXPECT_EQ(pool->Border, BlockOf(s[3]));
  for (int i = 0; i < 3; i++) VnFreeHeapBlock(s[i]);  // a 1536-byte hole below the border
  EXPECT_EQ(SizeOf(pool->Start), 3 * 512u);
  // Fill the free rest above the border with one large block.
  void* rest = VnAllocHeapBlock(RequestFor(pool->TotalSize - 4 * 512));
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(pool->LastFree, pool->Start);

  const uintptr_t border = A(pool->Border);
  void* p = VnAllocHeapBlock(RequestFor(1024));
  const uintptr_t block = A(BlockOf(p));
  EXPECT_EQ(block, A(pool->Start) + 512);  // the upper part of the hole
  EXPECT_EQ(A(pool->Border), block + kTag * (((border - block) / kTag) / 2));
  EXPECT_LT(A(pool->Border), border);
  EXPECT_EQ(VnVerifyHeap(), 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// Below the border a large block is taken by first fit from the top down,
// not by best fit: of a 2048-byte hole and a 1024-byte hole under it, a
// 1024-byte request takes the upper part of the higher, larger one.
TEST_F(HeapTest, LargeBlocksBelowTheBorderTakeTheFirstFitFromTheTop) {
  VnInitHeap(1024);  // blocks below 1024 bytes are small here
  PoolView* pool = AddPool(8192);
  void* s[8];
  for (void*& p : s) p = VnAllocHeapBlock(RequestFor(512));
  EXPECT_EQ(pool->Border, BlockOf(s[7]));
  for (int i : {0, 1, 3, 4, 5, 6}) VnFreeHeapBlock(s[i]);  // holes of 1024 and 2048 bytes
  void* rest = VnAllocHeapBlock(RequestFor(pool->TotalSize - 8 * 512));  // nothing free above
  ASSERT_NE(rest, nullptr);
  void* p = VnAllocHeapBlock(RequestFor(1024));
  EXPECT_EQ(BlockOf(p), BlockOf(s[5]));
  EXPECT_EQ(SizeOf(pool->Start), 1024u);  // the exact fit stays free
  EXPECT_EQ(VnVerifyHeap(), 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// --- freeing ----------------------------------------------------------------------

TEST_F(HeapTest, FreeMergesWithFreeNeighbours) {
  // Blocks X Y Z between used fences; free the neighbours as the case says,
  // then Y.
  struct Case {
    const char* Name;
    bool BelowFree, AboveFree;
    int FreeBlocksDelta;
    intptr_t FreeSizeDelta;  // beyond Y's size - header
  };
  const Case cases[] = {
      {"neither neighbour free", false, false, +1, 0},
      {"block below free", true, false, 0, static_cast<intptr_t>(kHeader)},
      {"block above free", false, true, 0, static_cast<intptr_t>(kHeader)},
      {"both neighbours free", true, true, -1, 2 * static_cast<intptr_t>(kHeader)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    VnInitHeap(0);
    PoolView* pool = AddPool(4096);
    void* fence1 = VnAllocHeapBlock(1);
    uint8_t* x = BlockOf(VnAllocHeapBlock(RequestFor(48)));
    uint8_t* y = BlockOf(VnAllocHeapBlock(RequestFor(64)));
    uint8_t* z = BlockOf(VnAllocHeapBlock(RequestFor(80)));
    void* fence2 = VnAllocHeapBlock(1);
    ASSERT_TRUE(fence1 && fence2);
    if (c.BelowFree) VnFreeHeapBlock(PayloadOf(x));
    if (c.AboveFree) VnFreeHeapBlock(PayloadOf(z));
    const uintptr_t freeBlocks = pool->NoOfFreeBlocks;
    const uintptr_t freeSize = pool->FreeSize;
    const uintptr_t used = pool->NoOfUsedBlocks;
    const uintptr_t frees = pool->FreeCounter;
    VnFreeHeapBlock(PayloadOf(y));
    EXPECT_EQ(static_cast<intptr_t>(pool->NoOfFreeBlocks - freeBlocks), c.FreeBlocksDelta);
    EXPECT_EQ(static_cast<intptr_t>(pool->FreeSize - freeSize),
              static_cast<intptr_t>(64 - kHeader) + c.FreeSizeDelta);
    EXPECT_EQ(pool->NoOfUsedBlocks, used - 1);
    EXPECT_EQ(pool->FreeCounter, frees + 1);

    uint8_t* merged = c.BelowFree ? x : y;
    const uintptr_t size = (c.BelowFree ? 48 : 0) + 64 + (c.AboveFree ? 80 : 0);
    EXPECT_EQ(Word(merged), size);  // free, no flags
    EXPECT_EQ(Word(merged + size - kWord), A(merged));
    EXPECT_EQ(FlagsOf(merged + size), kUsed | kPrevFree);
    // Absorbed blocks lose their header and links.
    for (uint8_t* absorbed : {c.BelowFree ? y : nullptr, c.AboveFree ? z : nullptr}) {
      if (!absorbed) continue;
      for (uintptr_t w = 0; w < 3; w++) EXPECT_EQ(Word(absorbed + w * kWord), 0u);
    }
    EXPECT_EQ(VnVerifyHeap(), 1);
    EXPECT_EQ(vntest::TakeConsole(), "");
  }
}

TEST_F(HeapTest, FreeOfNullForeignAndUnalignedAddresses) {
  PoolView* pool = AddPool(4096);
  void* p = VnAllocHeapBlock(32);
  const std::vector<uintptr_t> before = Words(pool, pool->Guard);
  uint64_t outside[4] = {};
  VnFreeHeapBlock(nullptr);
  VnFreeHeapBlock(&outside[2]);
  VnFreeHeapBlock(pool->Start);  // its block would begin below Start
  VnFreeHeapBlock(pool->Guard + kHeader);
  EXPECT_EQ(vntest::TakeConsole(), "");
  void* unaligned = static_cast<uint8_t*>(p) + 1;
  VnFreeHeapBlock(unaligned);
  const std::vector<Report> reports = Reports(vntest::TakeConsole());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Code, 323);
  EXPECT_EQ(reports[0].Info1, A(unaligned));
  EXPECT_EQ(reports[0].Info2, 0);
  EXPECT_EQ(Words(pool, pool->Guard), before);
}

TEST_F(HeapTest, DoubleFreeReports324AndChangesNothing) {
  PoolView* pool = AddPool(4096);
  void* p = VnAllocHeapBlock(40);
  VnAllocHeapBlock(40);
  VnFreeHeapBlock(p);
  EXPECT_EQ(vntest::TakeConsole(), "");
  const std::vector<uintptr_t> before = Words(pool, pool->Guard);
  VnFreeHeapBlock(p);
  const std::vector<Report> reports = Reports(vntest::TakeConsole());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Code, 324);
  EXPECT_EQ(reports[0].Info1, A(p));
  EXPECT_EQ(reports[0].Info2, 0);
  EXPECT_EQ(Words(pool, pool->Guard), before);
  EXPECT_EQ(VnVerifyHeap(), 1);
}

// --- damage ---------------------------------------------------------------------------

// Damage done to the standard arrangement, then the free of one block: the
// free reports its code and leaves the heap as it found it.
TEST_F(HeapTest, FreeRefusesDamagedBlocks) {
  struct Case {
    const char* Name;
    std::function<void(Layout&)> Damage;
    uint8_t* Layout::*Freed;
    int Code;
  };
  const Case cases[] = {
      {"block not in use", [](Layout&) {}, &Layout::C, 324},
      {"block size 0", [](Layout& l) { SetWord(l.A, kUsed); }, &Layout::A, 325},
      {"block ends beyond Guard", [](Layout& l) { SetWord(l.L, Word(l.L) + kGrain); }, &Layout::L, 325},
      {"block above has PREV_FREE", [](Layout& l) { SetWord(l.B, Word(l.B) | kPrevFree); }, &Layout::A, 326},
      {"first block has PREV_FREE", [](Layout& l) { SetWord(l.A, Word(l.A) | kPrevFree); }, &Layout::A, 327},
      {"boundary link not below the block", [](Layout& l) { SetWord(LastWordOf(l.C), A(l.D)); }, &Layout::D, 327},
      {"boundary link below Start", [](Layout& l) { SetWord(LastWordOf(l.C), A(l.Pool)); }, &Layout::D, 327},
      {"boundary link unaligned", [](Layout& l) { SetWord(LastWordOf(l.C), A(l.C) + 1); }, &Layout::D, 327},
      {"previous free block marked used", [](Layout& l) { SetWord(l.C, Word(l.C) | kUsed); }, &Layout::D, 328},
      {"previous free block has PREV_FREE", [](Layout& l) { SetWord(l.C, Word(l.C) | kPrevFree); }, &Layout::D, 328},
      {"previous free block ends short of the block", [](Layout& l) { SetWord(l.C, kSmall - kGrain); },
       &Layout::D, 328},
      {"walk meets a block of size 0", [](Layout& l) { SetWord(l.B, kUsed); }, &Layout::A, 329},
      {"walk runs beyond Guard", [](Layout& l) { SetWord(l.B, (l.Pool->TotalSize + kGrain) | kUsed); },
       &Layout::A, 329},
      {"walk meets PREV_FREE after a used block",
       [](Layout& l) { Fill(l.C); SetWord(l.D, Word(l.D) | kPrevFree); }, &Layout::A, 330},
      {"walk finds a free block with PREV_FREE", [](Layout& l) { SetWord(l.F, Word(l.F) | kPrevFree); },
       &Layout::E, 330},
      {"free block's previous link not below the block", [](Layout& l) { SetWord(l.F + 2 * kWord, A(l.F)); },
       &Layout::E, 331},
      {"free block's previous link below Start", [](Layout& l) { SetWord(l.F + 2 * kWord, A(l.Pool)); },
       &Layout::E, 331},
      {"free block's previous free block marked used", [](Layout& l) { SetWord(l.C, Word(l.C) | kUsed); },
       &Layout::E, 332},
      {"free block's previous free block reaches the block", [](Layout& l) { SetWord(l.C, A(l.E) - A(l.C)); },
       &Layout::E, 332},
      {"LastFree not below the block",
       [](Layout& l) { SetWord(l.F, SizeOf(l.F) | kUsed); SetWord(l.L, Word(l.L) & ~kPrevFree);
                       l.Pool->LastFree = l.L; },
       &Layout::E, 331},
      {"LastFree reaches the block",
       [](Layout& l) { SetWord(l.F, SizeOf(l.F) | kUsed); SetWord(l.L, Word(l.L) & ~kPrevFree);
                       l.Pool->LastFree = l.C; SetWord(l.C, A(l.E) - A(l.C)); },
       &Layout::E, 332},
      {"no LastFree but a FirstFree",
       [](Layout& l) { SetWord(l.F, SizeOf(l.F) | kUsed); SetWord(l.L, Word(l.L) & ~kPrevFree);
                       l.Pool->LastFree = nullptr; },
       &Layout::E, 333},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    VnInitHeap(0);
    Layout l = MakeLayout();
    c.Damage(l);
    uint8_t* freed = l.*c.Freed;
    const std::vector<uintptr_t> before = Words(l.Pool, l.Pool->Guard);
    VnFreeHeapBlock(PayloadOf(freed));
    const std::vector<Report> reports = Reports(vntest::TakeConsole());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Code, c.Code);
    EXPECT_EQ(reports[0].Info1, A(PayloadOf(freed)));
    EXPECT_EQ(reports[0].Info2, 0);
    EXPECT_EQ(Words(l.Pool, l.Pool->Guard), before);
  }
}

// Damage done to the standard arrangement (and a second pool), then
// verification: the failed check of each damaged pool, nothing else.
TEST_F(HeapTest, VerifyNamesTheFailedCheck) {
  struct Expected {
    int Pool;  // 0 the standard pool, 1 the second pool
    int Check;
  };
  struct Case {
    const char* Name;
    std::function<void(Layout&, PoolView*)> Damage;
    std::vector<Expected> Reports;
    bool SixtyFourBitOnly;
  };
  using L = Layout&;
  using V = PoolView*;
  const Case cases[] = {
      {"pool without previous is not the first", [](L, V p2) { p2->Previous = nullptr; }, {{0, 3}, {1, 1}}, false},
      {"pool without next is not the last", [](L l, V) { l.Pool->Next = nullptr; }, {{0, 2}}, false},
      {"next pool's previous link", [](L, V p2) { p2->Previous = p2; }, {{0, 3}}, false},
      {"TotalSize below the minimum", [](L, V p2) { p2->TotalSize = kMinPoolArea - kGrain; }, {{1, 4}}, false},
      {"TotalSize off the grain", [](L l, V) { l.Pool->TotalSize += kWord / 2; }, {{0, 4}}, false},
      {"Start", [](L l, V) { l.Pool->Start += kGrain; }, {{0, 5}}, false},
      {"Guard", [](L l, V) { l.Pool->Guard -= kGrain; }, {{0, 6}}, false},
      {"block off the word", [](L l, V) { SetWord(l.A, Word(l.A) + kWord / 2); }, {{0, 7}}, true},
      {"block size 0", [](L l, V) { SetWord(l.B, kUsed); }, {{0, 8}}, false},
      {"block beyond Guard", [](L l, V) { SetWord(l.L, Word(l.L) + kGrain); }, {{0, 9}}, false},
      {"free block with PREV_FREE", [](L l, V) { SetWord(l.C, Word(l.C) | kPrevFree); }, {{0, 10}}, false},
      {"PREV_FREE on the first block", [](L l, V) { SetWord(l.A, Word(l.A) | kPrevFree); }, {{0, 11}}, false},
      {"PREV_FREE above a used block", [](L l, V) { SetWord(l.B, Word(l.B) | kPrevFree); }, {{0, 11}}, false},
      {"used block above a free one lacks PREV_FREE", [](L l, V) { SetWord(l.D, Word(l.D) & ~kPrevFree); },
       {{0, 12}}, false},
      {"FirstFree skips a free block", [](L l, V) { l.Pool->FirstFree = l.F; }, {{0, 13}}, false},
      {"FirstFree null", [](L l, V) { l.Pool->FirstFree = nullptr; }, {{0, 13}}, false},
      {"FirstFree names a used block", [](L l, V) { Fill(l.C); Fill(l.F); l.Pool->FirstFree = l.C; },
       {{0, 13}}, false},
      {"free block within three words of Guard",
       [](L l, V) {
         Fill(l.C);
         Fill(l.F);
         SetWord(l.L, (kLarge - kGrain) | kUsed);
         uint8_t* tail = l.Pool->Guard - kGrain;
         SetWord(tail, kGrain);
         l.Pool->FirstFree = l.Pool->LastFree = tail;
       },
       {{0, 14}}, false},
      {"next-free link not above the block + 3 words", [](L l, V) { SetWord(l.C + kWord, A(l.C) + kTag); },
       {{0, 15}}, false},
      {"next-free link not below Guard - 3 words",
       [](L l, V) { SetWord(l.C + kWord, A(l.Pool->Guard) - kTag); }, {{0, 15}}, false},
      {"next-free link unaligned", [](L l, V) { SetWord(l.C + kWord, A(l.F) + 1); }, {{0, 15}}, false},
      {"last free link not LastFree", [](L l, V) { SetWord(l.C + kWord, 0); }, {{0, 16}}, false},
      {"next-free link to a used block", [](L l, V) { SetWord(l.C + kWord, A(l.E)); }, {{0, 17}}, false},
      {"next free block's previous link", [](L l, V) { SetWord(l.F + 2 * kWord, 0); }, {{0, 18}}, false},
      {"first free block with a previous link", [](L l, V) { SetWord(l.C + 2 * kWord, A(l.B)); },
       {{0, 19}}, false},
      {"free block followed by a free block", [](L l, V) { SetWord(l.D, kSmall); }, {{0, 20}}, false},
      {"last word of a free block", [](L l, V) { SetWord(LastWordOf(l.C), A(l.D)); }, {{0, 21}}, false},
      {"NoOfFreeBlocks", [](L l, V) { l.Pool->NoOfFreeBlocks++; }, {{0, 22}}, false},
      {"NoOfUsedBlocks", [](L l, V) { l.Pool->NoOfUsedBlocks--; }, {{0, 22}}, false},
      {"FreeSize", [](L l, V) { l.Pool->FreeSize += kWord; }, {{0, 23}}, false},
      {"border at Guard", [](L l, V) { l.Pool->Border = l.Pool->Guard; }, {{0, 24}}, false},
      {"border below Start", [](L l, V) { l.Pool->Border = l.Pool->Start - kWord; }, {{0, 24}}, false},
      {"two pools damaged", [](L l, V p2) { l.Pool->FreeSize++; p2->Guard += kGrain; }, {{0, 23}, {1, 6}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.SixtyFourBitOnly && kWord < 8) continue;  // 32-bit sizes keep every block word-aligned
    VnInitHeap(0);
    Layout l = MakeLayout();
    PoolView* second = AddPool(2048);
    EXPECT_EQ(VnVerifyHeap(), 1);
    vntest::ClearConsole();
    c.Damage(l, second);
    EXPECT_EQ(VnVerifyHeap(), 0);
    const std::vector<Report> reports = Reports(vntest::TakeConsole());
    ASSERT_EQ(reports.size(), c.Reports.size());
    for (size_t i = 0; i < reports.size(); i++) {
      EXPECT_EQ(reports[i].Code, 335);
      EXPECT_EQ(reports[i].Info1, A(c.Reports[i].Pool ? second : l.Pool));
      EXPECT_EQ(reports[i].Info2, c.Reports[i].Check);
    }
  }
}

// --- information and dump -------------------------------------------------------------

TEST_F(HeapTest, HeapInformation) {
  Info none = HeapInfo();
  EXPECT_EQ(none.Pools, 0);
  EXPECT_EQ(none.Total, 0);
  EXPECT_EQ(none.Free, 0);
  EXPECT_EQ(none.Used, 0);
  EXPECT_EQ(none.FreeBlocks, 0);
  EXPECT_EQ(none.Smallest, -static_cast<int32_t>(kHeader));
  EXPECT_EQ(none.Largest, -static_cast<int32_t>(kHeader));
  EXPECT_EQ(none.SmallAllocs + none.LargeAllocs + none.Frees, 0u);
  if (sizeof(void*) == 4) {
    EXPECT_EQ(none.Smallest, -4);
  }

  Layout l = MakeLayout();  // 5 small and 1 large used; C and F free
  PoolView* second = AddPool(2048);
  void* a = VnAllocHeapBlock(1);
  void* b = VnAllocHeapBlock(RequestFor(kLarge));  // large: the last pool first
  EXPECT_EQ(BlockOf(b) + kLarge, second->Guard);
  VnFreeHeapBlock(a);

  const Info i = HeapInfo();
  EXPECT_EQ(i.Pools, 2);
  EXPECT_EQ(static_cast<uintptr_t>(i.Total), kLayoutArea + 2048);
  EXPECT_EQ(static_cast<uintptr_t>(i.Free), l.Pool->FreeSize + second->FreeSize);
  EXPECT_EQ(static_cast<uintptr_t>(i.Free),
            (kLayoutArea - 5 * kSmall - kLarge - 2 * kHeader) + (2048 - kLarge - kHeader));
  EXPECT_EQ(i.Used, 5 + 1 + 1);
  EXPECT_EQ(i.FreeBlocks, 2 + 1);
  EXPECT_EQ(static_cast<uintptr_t>(i.Smallest), kSmall - kHeader);
  EXPECT_EQ(static_cast<uintptr_t>(i.Largest), kLayoutArea - 6 * kSmall - kLarge - kHeader);
  EXPECT_EQ(i.SmallAllocs, 7u);
  EXPECT_EQ(i.LargeAllocs, 2u);
  EXPECT_EQ(i.Frees, 2u);

  // Every output is optional.
  int32_t pools = 0, smallest = 0;
  VnGetHeapInfo(&pools, nullptr, nullptr, nullptr, nullptr, &smallest, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(pools, 2);
  EXPECT_EQ(smallest, i.Smallest);
  VnGetHeapInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(HeapTest, DumpListsHeaderAndBlocks) {
  VnInitHeap(0);
  PoolView* pool = AddPool(2048);
  PoolView* second = AddPool(1024);
  VnAllocHeapBlock(1);
  VnAllocHeapBlock(RequestFor(kLarge));  // in the second pool
  VnAllocHeapBlock(RequestFor(kLarge));  // in the second pool
  void* gone = VnAllocHeapBlock(RequestFor(kLarge));
  VnFreeHeapBlock(gone);
  vntest::ClearConsole();

  auto header = [](int aNumber, PoolView* aPool) {
    return Format("\nPOOL No. %d\n", aNumber) +
           Format("  TotalSize:          %d\n", static_cast<int>(aPool->TotalSize)) +
           Format("  FreeSize:           %d\n", static_cast<int>(aPool->FreeSize)) +
           Format("  NoOfFreeBlocks:     %d\n", static_cast<int>(aPool->NoOfFreeBlocks)) +
           Format("  NoOfUsedBlocks:     %d\n", static_cast<int>(aPool->NoOfUsedBlocks)) +
           "  Start:              " + Hex(aPool->Start) + "\n" +
           "  Guard:              " + Hex(aPool->Guard) + "\n" +
           "  FirstFree:          " + Hex(aPool->FirstFree) + "\n" +
           "  LastFree:           " + Hex(aPool->LastFree) + "\n" +
           "  Small/Large border: " + Hex(aPool->Border) + "\n" +
           Format("  SmallAllocCounter:  %u\n", static_cast<unsigned>(aPool->SmallAllocCounter)) +
           Format("  LargeAllocCounter:  %u\n", static_cast<unsigned>(aPool->LargeAllocCounter)) +
           Format("  FreeCounter:        %u\n", static_cast<unsigned>(aPool->FreeCounter));
  };
  auto line = [](const uint8_t* aBlock, const char* aState, uintptr_t aSize, const char* aFlag) {
    return "\n  " + Hex(aBlock) + " " + aState + " " + std::to_string(aSize) + " bytes " + aFlag;
  };
  const std::string begin = "\nHEAP DUMP BEGIN. Small/Large objects size threshold: 128 bytes";
  const std::string end = "\nHEAP DUMP END.\n";

  VnDumpHeap(0);
  EXPECT_EQ(vntest::TakeConsole(), OnConsole(begin + header(0, pool) + header(1, second) + end));

  // Pool 0: the small block, the free rest. Pool 1: two large blocks at the
  // top, the free rest below them (the third was merged back into it).
  uint8_t* s = pool->Start;
  uint8_t* t = second->Start;
  const uintptr_t rest = second->TotalSize - 2 * kLarge;
  const std::string blocks0 = line(s, "USED", kMinBlock, "") + line(s + kMinBlock, "FREE", pool->TotalSize - kMinBlock, "");
  const std::string blocks1 = line(t, "FREE", rest, "") + line(t + rest, "USED", kLarge, "(PREV_FREE)") +
                              line(t + rest + kLarge, "USED", kLarge, "");
  VnDumpHeap(1);
  EXPECT_EQ(vntest::TakeConsole(),
            OnConsole(begin + header(0, pool) + blocks0 + header(1, second) + blocks1 + end));
  if (sizeof(void*) == 4) {
    // The board's figures, written out.
    EXPECT_NE(header(0, pool).find("  TotalSize:          2048\n"), std::string::npos);
    EXPECT_NE(blocks0.find(" USED 16 bytes "), std::string::npos);
    EXPECT_EQ(Hex(s).size(), 8u);
  }
}

TEST_F(HeapTest, DumpOfAnEmptyHeap) {
  VnInitHeap(200);
  VnDumpHeap(1);
  EXPECT_EQ(vntest::TakeConsole(),
            OnConsole("\nHEAP DUMP BEGIN. Small/Large objects size threshold: 200 bytes\nHEAP DUMP END.\n"));
}

// --- the stack check ------------------------------------------------------------------

TEST_F(HeapTest, EveryOperationButIsHeapPtrChecksTheStack) {
  PoolView* pool = AddPool(4096);
  void* p = VnAllocHeapBlock(16);
  uint8_t* spare = Buffer(kPoolHeader + 2048);
  static uint64_t elsewhere[4];
  const struct {
    const char* Name;
    std::function<void()> Call;
  } operations[] = {
      {"VnInitHeap", [] { VnInitHeap(0); }},
      {"VnDoneHeap", [] { VnDoneHeap(); }},
      {"VnAddHeapMemoryPool", [&] { VnAddHeapMemoryPool(spare, static_cast<int32_t>(kPoolHeader + 2048)); }},
      {"VnAllocHeapBlock", [] { VnAllocHeapBlock(16); }},
      {"VnFreeHeapBlock", [&] { VnFreeHeapBlock(p); }},
      {"VnGetHeapInfo", [] { HeapInfo(); }},
      {"VnVerifyHeap", [] { VnVerifyHeap(); }},
      {"VnDumpHeap", [] { VnDumpHeap(0); }},
  };
  // A registered range that the test's stack lies outside; dropped again
  // however the test ends.
  struct StackRange {
    StackRange() { VnSetStackAddressArea(&elsewhere[0], &elsewhere[3]); }
    ~StackRange() {
      VnStackStartAddress = 0;
      VnStackEndAddress = 0;
    }
  };
  std::optional<StackRange> range(std::in_place);
  for (const auto& op : operations) {
    SCOPED_TRACE(op.Name);
    vntest::ClearConsole();
    VN_EXPECT_PANIC(op.Call());
    const std::vector<Report> reports = Reports(vntest::TakeConsole());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Code, 395);
  }
  EXPECT_EQ(VnIsHeapPtr(p), 1);
  range.reset();
  // Nothing was changed by the refused calls.
  EXPECT_EQ(HeapInfo().Pools, 1);
  EXPECT_EQ(pool->NoOfUsedBlocks, 1u);
  EXPECT_EQ(VnVerifyHeap(), 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// --- random runs against a shadow model ----------------------------------------------

struct RandomRun {
  uint32_t Seed;
  int32_t Threshold;
  std::vector<uintptr_t> Pools;  // block-area sizes
  uint32_t MaxLarge;             // largest request
};

void PrintTo(const RandomRun& aRun, std::ostream* aOut) {
  *aOut << "seed " << aRun.Seed << ", threshold " << aRun.Threshold << ", " << aRun.Pools.size()
        << " pool(s)";
}

class HeapRandomTest : public HeapTest, public ::testing::WithParamInterface<RandomRun> {};

// The free block the documented policy picks for aSize, and its pool.
std::pair<PoolView*, uint8_t*> Choose(const std::vector<PoolView*>& aPools, uintptr_t aSize, bool aSmall) {
  if (aSmall) {
    for (PoolView* pool : aPools)
      for (uint8_t* f = pool->FirstFree; f; f = NextFreeOf(f))
        if (SizeOf(f) >= aSize) return {pool, f};
    return {nullptr, nullptr};
  }
  for (auto it = aPools.rbegin(); it != aPools.rend(); ++it) {
    PoolView* pool = *it;
    uint8_t* f = pool->LastFree;
    uint8_t* best = nullptr;
    for (; f && A(f) > A(pool->Border); f = PrevFreeOf(f))
      if (SizeOf(f) >= aSize && (!best || SizeOf(f) < SizeOf(best))) best = f;
    if (best) return {pool, best};
    for (; f; f = PrevFreeOf(f))
      if (SizeOf(f) >= aSize) return {pool, f};
  }
  return {nullptr, nullptr};
}

TEST_P(HeapRandomTest, AllocateAndFreeKeepTheHeapConsistent) {
  const RandomRun& run = GetParam();
  VnInitHeap(run.Threshold);
  const uintptr_t threshold = run.Threshold > 0 ? static_cast<uintptr_t>(run.Threshold) : 128;
  std::vector<PoolView*> pools;
  uintptr_t total = 0;
  for (uintptr_t area : run.Pools) {
    pools.push_back(AddPool(area));
    total += area;
  }

  struct Live {
    uintptr_t Request;
    uintptr_t Block;  // block size
    uint8_t Fill;
  };
  std::map<uintptr_t, Live> live;  // by payload address
  std::mt19937 random(run.Seed);
  auto uniform = [&](uint32_t aLow, uint32_t aHigh) {
    return std::uniform_int_distribution<uint32_t>(aLow, aHigh)(random);
  };
  auto intact = [](uintptr_t aAddress, const Live& aLive) {
    const uint8_t* bytes = P(aAddress);
    for (uintptr_t i = 0; i < aLive.Request; i++)
      if (bytes[i] != static_cast<uint8_t>(aLive.Fill + i)) return false;
    return true;
  };
  uint32_t smallAllocs = 0, largeAllocs = 0, frees = 0, nulls = 0;
  uintptr_t usedBytes = 0;

  for (int step = 0; step < 3000; step++) {
    SCOPED_TRACE("step " + std::to_string(step));
    const bool allocate = live.empty() || uniform(0, 99) < 55;
    if (allocate) {
      const uint32_t kind = uniform(0, 99);
      const uintptr_t request = kind < 70 ? uniform(1, 120) : kind < 95 ? uniform(121, 2000) : uniform(2001, run.MaxLarge);
      const uintptr_t size = BlockSizeFor(request);
      const bool small = size < threshold;
      const auto [pool, chosen] = Choose(pools, size, small);
      const uintptr_t chosenSize = chosen ? SizeOf(chosen) : 0;
      void* p = VnAllocHeapBlock(static_cast<int32_t>(request));
      if (!chosen) {
        ASSERT_EQ(p, nullptr);
        nulls++;
      } else {
        ASSERT_NE(p, nullptr);
        uint8_t* block = BlockOf(p);
        const uintptr_t taken = SizeOf(block);
        // The chosen block whole, or its lower (small) or upper (large) part.
        ASSERT_TRUE(taken == size || (taken > size && taken - size < kMinBlock)) << taken << " for " << size;
        if (small || taken != size)
          ASSERT_EQ(block, chosen);
        else
          ASSERT_EQ(block, chosen + (chosenSize - size));
        ASSERT_EQ(A(p) % kWord, 0u);
        ASSERT_EQ(VnIsHeapPtr(p), 1);
        // No overlap with the live neighbours.
        const uintptr_t address = A(p);
        auto above = live.lower_bound(address);
        if (above != live.end()) {
          ASSERT_LE(address - kHeader + taken, above->first - kHeader);
        }
        if (above != live.begin()) {
          auto below = std::prev(above);
          ASSERT_LE(below->first - kHeader + below->second.Block, address - kHeader);
        }
        const uint8_t fill = static_cast<uint8_t>(uniform(0, 255));
        for (uintptr_t i = 0; i < request; i++) static_cast<uint8_t*>(p)[i] = static_cast<uint8_t>(fill + i);
        live[address] = Live{request, taken, fill};
        usedBytes += taken;
        (small ? smallAllocs : largeAllocs)++;
      }
    } else {
      auto it = live.begin();
      std::advance(it, uniform(0, static_cast<uint32_t>(live.size() - 1)));
      ASSERT_TRUE(intact(it->first, it->second)) << "contents of the block at " << Hex(P(it->first));
      VnFreeHeapBlock(P(it->first));
      usedBytes -= it->second.Block;
      live.erase(it);
      frees++;
    }

    ASSERT_EQ(VnVerifyHeap(), 1);
    ASSERT_EQ(vntest::TakeConsole(), "");
    const Info info = HeapInfo();
    ASSERT_EQ(static_cast<size_t>(info.Used), live.size());
    ASSERT_EQ(static_cast<uintptr_t>(info.Total), total);
    // The area is the used blocks and the free blocks.
    ASSERT_EQ(static_cast<uintptr_t>(info.Free) + kHeader * static_cast<uintptr_t>(info.FreeBlocks) + usedBytes, total);
    ASSERT_EQ(info.SmallAllocs, smallAllocs);
    ASSERT_EQ(info.LargeAllocs, largeAllocs);
    ASSERT_EQ(info.Frees, frees);
    if (step % 250 == 0) {
      for (const auto& [address, block] : live) ASSERT_TRUE(intact(address, block)) << Hex(P(address));
    }
  }
  for (const auto& [address, block] : live) ASSERT_TRUE(intact(address, block)) << Hex(P(address));
  // Freeing everything leaves one free block per pool.
  for (const auto& entry : live) VnFreeHeapBlock(P(entry.first));
  for (PoolView* pool : pools) {
    EXPECT_EQ(pool->NoOfFreeBlocks, 1u);
    EXPECT_EQ(pool->NoOfUsedBlocks, 0u);
    EXPECT_EQ(pool->FreeSize, pool->TotalSize - kHeader);
  }
  EXPECT_EQ(VnVerifyHeap(), 1);
  // The runs must have met a full heap now and then.
  RecordProperty("nulls", static_cast<int>(nulls));
}

INSTANTIATE_TEST_SUITE_P(Runs, HeapRandomTest,
                         ::testing::Values(RandomRun{1, 0, {256 * 1024}, 40000},
                                           RandomRun{2, 512, {256 * 1024}, 40000},
                                           RandomRun{3, 0, {64 * 1024, 96 * 1024, 32 * 1024}, 20000},
                                           RandomRun{4, 0, {48 * 1024}, 30000}));

}  // namespace
