// Issues and tasks: recording, the flush rule, hidden-task elimination,
// flush order, processing and completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_internal.h"

using vngfxtest::GfxCore;
using vngfxtest::Rect;

namespace {

using namespace vnissue;

class Issues : public GfxCore {};

// The tasks of the list, in list order.
std::vector<VnTask*> TaskList(VnIssue* aIssue) {
  std::vector<VnTask*> out;
  for (VnTask* t = aIssue->Tasks; t; t = t->Next) out.push_back(t);
  return out;
}

// A task on an issue of its own (not recorded through a surface).
VnTask* AddTask(VnIssue* aIssue, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2, uint16_t aFlags) {
  VnTask* t = VnAllocTask(aIssue, nullptr);
  t->Kind = VN_TASK_FILL;
  t->Flags = aFlags;
  t->X1 = (int16_t)aX1;
  t->Y1 = (int16_t)aY1;
  t->X2 = (int16_t)aX2;
  t->Y2 = (int16_t)aY2;
  return t;
}

using Pixel = std::pair<int, int>;

std::set<Pixel> Area(int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  std::set<Pixel> out;
  for (int y = aY1; y < aY2; y++)
    for (int x = aX1; x < aX2; x++) out.insert({x, y});
  return out;
}

}  // namespace

TEST_F(Issues, SizesFollowTheTaskCount) {
  EXPECT_EQ(IssueSize, 6912);
  EXPECT_EQ(MinIssueGap, 432);
  struct Case {
    int32_t Tasks, ClampedTasks, Size, Gap;
  };
  const Case cases[] = {{0, 1, 576, 128}, {-5, 1, 576, 128}, {1, 1, 576, 128},
                        {100, 100, 6912, 432}, {8192, 8192, 524800, 8192}, {10000, 8192, 524800, 8192}};
  for (const Case& c : cases) {
    VnMaxIssueTasks = c.Tasks;
    VnInitIssueSizes();
    EXPECT_EQ(VnMaxIssueTasks, c.ClampedTasks) << c.Tasks;
    EXPECT_EQ(IssueSize, c.Size) << c.Tasks;
    EXPECT_EQ(MinIssueGap, c.Gap) << c.Tasks;
  }
  VnMaxIssueTasks = 100;
  VnInitIssueSizes();
}

TEST_F(Issues, RecordFiguresOfTheBoard) {
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnTask), 20u);
  EXPECT_EQ(sizeof(VnTextTaskData), 32u);
  EXPECT_EQ(sizeof(VnTextTaskGlyph), 12u);
#endif
  EXPECT_EQ(sizeof(VnTextTaskData), 32u);  // no pointers in the head
  EXPECT_EQ(offsetof(VnTask, Kind), sizeof(void*));
  EXPECT_EQ(offsetof(VnTask, X1), sizeof(void*) + 4);
  // Every record is naturally aligned and data allocations keep that.
  for (size_t align : {alignof(VnFillTaskData), alignof(VnCopyTaskData), alignof(VnTileTaskData),
                       alignof(VnWarpTaskData), alignof(VnFilterTaskData), alignof(VnLineTaskData),
                       alignof(VnTextTaskData), alignof(VnTextTaskGlyph), alignof(VnPolygonTaskData)})
    EXPECT_EQ(VN_TASK_DATA_ALIGN % align, 0u);
  EXPECT_EQ(offsetof(VnFilterTaskData, TintFactor) % alignof(float), 0u);
}

TEST_F(Issues, OpeningReusesTheOpenIssueAndReadyBuffers) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  int32_t resources = VnResourcesMemory;
  VnIssue* issue = VnInitIssue(s, nullptr);
  ASSERT_NE(issue, nullptr);
  EXPECT_EQ(VnResourcesMemory - resources, (int32_t)sizeof(VnIssue) + IssueSize);
  EXPECT_EQ(s->Issue, issue);
  EXPECT_EQ(VnIssuesUsed.Head, issue);
  EXPECT_EQ(s->RefCount, 1);  // an open issue holds no count
  EXPECT_EQ(issue->BufferEnd - issue->DataPtr, IssueSize);
  VnAllocTaskData(issue, 24);
  VnAllocTask(issue, nullptr);
  EXPECT_EQ(VnInitIssue(s, nullptr), issue);
  EXPECT_EQ(issue->OperationBase, 24 + (int32_t)sizeof(VnTask));
  VnFlushTasks(s);
  EXPECT_EQ(VnIssuesReady.Head, issue);
  // The next issue comes from the ready list, not the heap.
  resources = VnResourcesMemory;
  EXPECT_EQ(VnInitIssue(s, nullptr), issue);
  EXPECT_EQ(VnResourcesMemory, resources);
  EXPECT_EQ(issue->OperationBase, 0);
  EXPECT_EQ(issue->Tasks, nullptr);
  VnFreeSurface(s);
}

TEST_F(Issues, DataIsRoundedAndLeavesRoomForATaskRecord) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnIssue* issue = VnInitIssue(s, nullptr);
  uint8_t* start = issue->DataPtr;
  uint8_t* a = static_cast<uint8_t*>(VnAllocTaskData(issue, 12));
  uint8_t* b = static_cast<uint8_t*>(VnAllocTaskData(issue, 1));
  uint8_t* c = static_cast<uint8_t*>(VnAllocTaskData(issue, 0));
  EXPECT_EQ(a, start);
  EXPECT_EQ(b - a, 16);
  EXPECT_EQ(c - b, 8);
  EXPECT_EQ(issue->DataPtr, c);
  EXPECT_EQ(VnAllocTaskData(issue, -1), nullptr);
  // Exactly one task record must still fit behind the data.
  int32_t free = (int32_t)(issue->TaskPtr - issue->DataPtr);
  int32_t fits = (free - (int32_t)sizeof(VnTask)) & ~7;
  EXPECT_EQ(VnAllocTaskData(issue, fits + 1), nullptr);
  uint8_t* d = static_cast<uint8_t*>(VnAllocTaskData(issue, fits));
  ASSERT_NE(d, nullptr);
  EXPECT_GE(issue->TaskPtr - issue->DataPtr, (int)sizeof(VnTask));
  EXPECT_EQ(issue->OperationPeak, (int32_t)(issue->DataPtr - start));
  // Giving back: from a pointer inside the used data, rounded to the next
  // allocation boundary; outside it nothing changes.
  VnFreeTaskData(issue, b + 3);
  EXPECT_EQ(issue->DataPtr, c);
  VnFreeTaskData(issue, issue->DataPtr);
  EXPECT_EQ(issue->DataPtr, c);
  VnFreeTaskData(issue, a);
  EXPECT_EQ(issue->DataPtr, start);
  VnFreeTaskData(issue, start - 8);
  EXPECT_EQ(issue->DataPtr, start);
  // The peak stays.
  EXPECT_GT(issue->OperationPeak, 6000);
  VnFreeSurface(s);
}

TEST_F(Issues, TaskRecordsFallFromTheEndAndCopiesFollowTheirTask) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnIssue* issue = VnInitIssue(s, nullptr);
  VnTask* first = AddTask(issue, 0, 0, 4, 4, 0x102);
  VnTask* second = AddTask(issue, 1, 1, 5, 5, 0x03);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(first) + sizeof(VnTask), issue->BufferEnd);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(second) + sizeof(VnTask), reinterpret_cast<uint8_t*>(first));
  EXPECT_EQ(TaskList(issue), (std::vector<VnTask*>{second, first}));
  EXPECT_EQ(VnAllocTasks(issue, 0, second), nullptr);
  EXPECT_EQ(VnAllocTasks(issue, -1, second), nullptr);
  VnTask* last = VnAllocTasks(issue, 3, second);
  ASSERT_NE(last, nullptr);
  std::vector<VnTask*> list = TaskList(issue);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1], last);  // the last one allocated comes first
  for (int i = 1; i <= 3; i++) {
    EXPECT_EQ(list[i]->X1, 1);
    EXPECT_EQ(list[i]->Flags, 0x03);
  }
  EXPECT_EQ(list[4], first);
  // More copies than fit: none is made.
  int32_t fit = (int32_t)(issue->TaskPtr - issue->DataPtr) / (int32_t)sizeof(VnTask);
  EXPECT_EQ(VnAllocTasks(issue, fit + 1, first), nullptr);
  EXPECT_EQ(TaskList(issue).size(), 5u);
  EXPECT_NE(VnAllocTasks(issue, fit, first), nullptr);
  EXPECT_EQ(VnAllocTask(issue, nullptr), nullptr);
  EXPECT_EQ(VnAllocTaskData(issue, 0), nullptr);
  VnDropOpenIssue(s);
  VnFreeSurface(s);
}

TEST_F(Issues, EveryOperationFlushesWithOneTaskPerIssue) {
  Stop();
  VnMaxIssueTasks = 1;
  ASSERT_EQ(VnInitGfxCore(), 1);
  started_ = true;
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  for (int i = 0; i < 3; i++) {
    vngfxtest::Fill(s, 0, 0, 8, 8, 0xFF000000u | (uint32_t)i);
    EXPECT_EQ(s->Issue, nullptr);
  }
  EXPECT_EQ(vngfxtest::NativePixel(s, 0, 0) & 0xFFu, 0u);  // red 2 lands in bits 16-23
  EXPECT_EQ((vngfxtest::NativePixel(s, 0, 0) >> 16) & 0xFFu, 2u);
  VnFreeSurface(s);
}

TEST_F(Issues, FlushRuleKeepsTheGapAndTheTaskCount) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  int32_t n = 0;
  for (int32_t i = 1; i <= 200 && n == 0; i++) {
    vngfxtest::Fill(s, 0, 0, 8, 8, 0xFFFFFFFFu);
    if (s->Issue == nullptr) n = i;
  }
  ASSERT_GT(n, 1);
  // 64-bit: 24 + 32 bytes a fill, the gap rule ends it at 91; 32-bit: 24 +
  // 20 bytes, the count of 100 tasks comes first.
  EXPECT_EQ(n, sizeof(void*) == 8 ? 91 : 100);
  int32_t perOperation = VnTaskDataSize((int32_t)sizeof(VnFillTaskData)) + (int32_t)sizeof(VnTask);
  int32_t freeAfter = IssueSize - n * perOperation;
  int32_t taskBytes = n * (int32_t)sizeof(VnTask);
  EXPECT_TRUE(freeAfter - taskBytes / 2 < MinIssueGap || n >= VnMaxIssueTasks) << n;
  int32_t freeBefore = IssueSize - (n - 1) * perOperation;
  EXPECT_FALSE(freeBefore - (n - 1) * (int32_t)sizeof(VnTask) / 2 < MinIssueGap || n - 1 >= VnMaxIssueTasks);
  VnFreeSurface(s);
}

TEST_F(Issues, CountingTasks) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnIssue* issue = VnInitIssue(s, nullptr);
  int32_t n = -1, replacing = -1, blending = -1;
  VnCountTasks(issue, &n, &replacing, &blending);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(replacing, 0);
  EXPECT_EQ(blending, 0);
  AddTask(issue, 0, 0, 4, 4, 0x102);
  AddTask(issue, 0, 0, 2, 3, 0x03);
  AddTask(issue, 1, 1, 3, 2, 0x100);
  VnCountTasks(issue, &n, &replacing, &blending);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(replacing, 16 + 2);
  EXPECT_EQ(blending, 6);
  VnDropOpenIssue(s);
  VnFreeSurface(s);
}

// The split cases: sides of T out of the cover K (left, top, right, bottom)
// and the number of pieces. T overlaps K by 20 x 20 pixels.
TEST_F(Issues, EliminationSplitsByTheSidesThatStickOut) {
  struct Case {
    const char* Sides;
    int32_t Pieces;
  };
  const Case cases[] = {
      {"L", 1},   {"T", 1},   {"R", 1},   {"B", 1},   {"LR", 2},  {"TB", 2},  {"LT", 2},   {"LB", 2},
      {"TR", 2},  {"RB", 2},  {"LTR", 3}, {"LRB", 3}, {"LTB", 3}, {"TRB", 3}, {"LTRB", 4},
  };
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  const int32_t kx1 = 100, ky1 = 100, kx2 = 120, ky2 = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sides);
    std::string sides = c.Sides;
    auto has = [&](char aSide) { return sides.find(aSide) != std::string::npos; };
    int32_t x1 = has('L') ? 90 : kx1, y1 = has('T') ? 93 : ky1;
    int32_t x2 = has('R') ? 131 : kx2, y2 = has('B') ? 125 : ky2;
    VnIssue* issue = VnInitIssue(s, nullptr);
    VnTask* t = AddTask(issue, x1, y1, x2, y2, 0x03);
    AddTask(issue, kx1, ky1, kx2, ky2, 0x102);  // newer: the cover
    VnEliminateTasks(issue);
    std::vector<VnTask*> list = TaskList(issue);
    ASSERT_EQ((int32_t)list.size(), 1 + c.Pieces);
    EXPECT_EQ(list[1], t);  // T keeps the first piece
    // The pieces tile T without K exactly.
    std::set<Pixel> expected = Area(x1, y1, x2, y2), covered;
    for (const Pixel& p : Area(kx1, ky1, kx2, ky2)) expected.erase(p);
    size_t total = 0;
    for (size_t i = 1; i < list.size(); i++) {
      std::set<Pixel> piece = Area(list[i]->X1, list[i]->Y1, list[i]->X2, list[i]->Y2);
      EXPECT_FALSE(piece.empty());
      total += piece.size();
      covered.insert(piece.begin(), piece.end());
      EXPECT_EQ(list[i]->Data, t->Data);
      EXPECT_EQ(list[i]->Flags, 0x03);
    }
    EXPECT_EQ(covered, expected);
    EXPECT_EQ(total, expected.size());  // no overlaps
    VnDropOpenIssue(s);
  }
  VnFreeSurface(s);
}

TEST_F(Issues, EliminationThresholds) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  struct Case {
    const char* What;
    int32_t T[4];
    int32_t K[4];
    uint16_t KFlags;
    int32_t Tasks;  // in the list afterwards
  };
  const Case cases[] = {
      {"fully covered: unlinked", {10, 10, 20, 20}, {0, 0, 30, 30}, 0x102, 1},
      {"10 x 40 in the middle: whole", {0, 0, 100, 100}, {45, 30, 55, 70}, 0x102, 2},
      {"16 x 16 in the middle: four pieces", {0, 0, 100, 100}, {40, 40, 56, 56}, 0x102, 5},
      {"left 1 pixel covered: cut", {0, 0, 50, 50}, {-20, -20, 1, 70}, 0x102, 2},
      {"blending cover: nothing", {10, 10, 20, 20}, {0, 0, 30, 30}, 0x103, 2},
      {"cover without 0x100: nothing", {10, 10, 20, 20}, {0, 0, 30, 30}, 0x002, 2},
      {"cover 15 wide: nothing", {10, 10, 20, 20}, {8, 0, 23, 30}, 0x102, 2},
      {"no overlap: nothing", {0, 0, 10, 10}, {10, 0, 40, 40}, 0x102, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    VnIssue* issue = VnInitIssue(s, nullptr);
    VnTask* t = AddTask(issue, c.T[0], c.T[1], c.T[2], c.T[3], 0x102);
    AddTask(issue, c.K[0], c.K[1], c.K[2], c.K[3], c.KFlags);
    VnEliminateTasks(issue);
    EXPECT_EQ((int32_t)TaskList(issue).size(), c.Tasks);
    if (std::string(c.What).find("cut") != std::string::npos) {
      EXPECT_EQ(t->X1, 1);
      EXPECT_EQ(t->X2, 50);
    }
    VnDropOpenIssue(s);
  }
  // No room for the pieces: the hidden task stays whole.
  VnIssue* issue = VnInitIssue(s, nullptr);
  VnTask* t = AddTask(issue, 0, 0, 100, 100, 0x102);
  AddTask(issue, 40, 40, 56, 56, 0x102);
  while (issue->TaskPtr - issue->DataPtr >= 3 * (ptrdiff_t)sizeof(VnTask)) VnAllocTask(issue, nullptr);
  VnTask* tail = t->Next;
  VnEliminateTasks(issue);
  EXPECT_EQ(t->Next, tail);
  EXPECT_EQ(t->X2, 100);
  EXPECT_EQ(t->Y2, 100);
  VnDropOpenIssue(s);
  VnFreeSurface(s);
}

TEST_F(Issues, OneCoverOverManyTasks) {
  // Tasks in a grid of 10 cells a row under one cover of the top 45 pixel
  // rows: more overlapping tasks than the elimination looks at in one go
  // (90 and 200 tasks). The first four grid rows are hidden, the fifth cut
  // at the cover's bottom, the rest left alone; the order of what stays is
  // kept.
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  for (int32_t n : {90, 200}) {
    SCOPED_TRACE(n);
    VnIssue* issue = VnInitIssue(s, nullptr);
    std::vector<VnTask*> tasks;
    for (int32_t i = 0; i < n; i++) {
      int32_t x = (i % 10) * 10, y = (i / 10) * 10;
      tasks.push_back(AddTask(issue, x, y, x + 8, y + (i % 3 == 0 ? 14 : 8), 0x102));
    }
    VnTask* cover = AddTask(issue, 0, 0, 100, 45, 0x102);
    VnEliminateTasks(issue);
    std::vector<VnTask*> expected = {cover};
    for (int32_t i = n - 1; i >= 40; i--) expected.push_back(tasks[i]);
    EXPECT_EQ(TaskList(issue), expected);
    for (int32_t i = 40; i < n; i++) {
      int32_t y = (i / 10) * 10;
      EXPECT_EQ(tasks[i]->X1, (i % 10) * 10) << i;
      EXPECT_EQ(tasks[i]->Y1, i < 50 ? 45 : y) << i;
      EXPECT_EQ(tasks[i]->Y2, y + (i % 3 == 0 ? 14 : 8)) << i;
    }
    VnDropOpenIssue(s);
  }
  VnFreeSurface(s);
}

TEST_F(Issues, CutsGoOnWhileTheIssueHasRoom) {
  // 120 blending tasks of 100 x 100 under a cover of 20 x 20 in their
  // middle: each is cut into four, three more tasks each. The cuts go on
  // until the issue has no room: the newest tasks behind the cover are cut,
  // as many as the issue has room for, the rest stay whole.
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnIssue* issue = VnInitIssue(s, nullptr);
  std::vector<VnTask*> tasks;
  for (int32_t i = 0; i < 120; i++) tasks.push_back(AddTask(issue, 0, 0, 100, 100, 0x03));
  AddTask(issue, 40, 40, 60, 60, 0x102);
  const int32_t cuts = std::min<int32_t>(120, (int32_t)((issue->TaskPtr - issue->DataPtr) / sizeof(VnTask)) / 3);
  ASSERT_GT(cuts, 2);
  VnEliminateTasks(issue);
  EXPECT_EQ(TaskList(issue).size(), 1u + 120u + 3u * (uint32_t)cuts);
  for (int32_t i = 0; i < 120; i++) EXPECT_EQ(tasks[i]->Y2 - tasks[i]->Y1, i >= 120 - cuts ? 40 : 100) << i;
  VnDropOpenIssue(s);
  VnFreeSurface(s);
}

TEST_F(Issues, EachCoverAppliesToOlderTasksOnly) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnIssue* issue = VnInitIssue(s, nullptr);
  VnTask* oldest = AddTask(issue, 0, 0, 40, 40, 0x102);
  VnTask* cover = AddTask(issue, 0, 0, 40, 20, 0x102);
  VnTask* newest = AddTask(issue, 0, 0, 40, 40, 0x03);
  VnEliminateTasks(issue);
  EXPECT_EQ(TaskList(issue), (std::vector<VnTask*>{newest, cover, oldest}));
  EXPECT_EQ(oldest->Y1, 20);  // the top half is covered by the newer task
  VnReorderTasks(issue);
  EXPECT_EQ(TaskList(issue), (std::vector<VnTask*>{oldest, cover, newest}));
  VnReverseTasks(issue);
  EXPECT_EQ(TaskList(issue).front(), newest);
  VnDropOpenIssue(s);
  VnFreeSurface(s);
}

TEST_F(Issues, RandomTaskListsDrawTheSameWithAndWithoutElimination) {
  std::mt19937 random(12345);
  const int32_t w = 64, h = 48;
  VnSurface* a = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  VnSurface* b = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  {
    VnSurfaceLock lock;
    ASSERT_TRUE(VnLockSurface(src, 0, 0, w, h, 0, 0, VN_LOCK_WRITE, &lock));
    for (int32_t y = 0; y < h; y++)
      for (int32_t x = 0; x < w; x++) {
        uint32_t alpha = (uint32_t)(x * 4);
        uint32_t v = (uint32_t)(y * 5) * (alpha + 1) >> 8;
        static_cast<uint32_t*>(lock.Memory.Pixel1)[y * w + x] = alpha << 24 | v << 16 | v;
      }
    VnUnlockSurface(src, &lock);
  }
  for (int round = 0; round < 20; round++) {
    vngfxtest::Clear(a, 0);
    vngfxtest::Clear(b, 0);
    int count = 5 + (int)(random() % 30);
    for (int i = 0; i < count; i++) {
      int32_t x1 = (int32_t)(random() % (w - 1)), y1 = (int32_t)(random() % (h - 1));
      int32_t x2 = x1 + 1 + (int32_t)(random() % (w - x1)), y2 = y1 + 1 + (int32_t)(random() % (h - y1));
      uint32_t color = (uint32_t)random();
      uint32_t alpha = color >> 24;
      uint32_t packed = VnPackColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF,
                                    random() % 2 ? 255 : alpha);
      bool copy = random() % 3 == 0;
      bool blend = random() % 2 == 0;
      for (VnSurface* dst : {a, b}) {
        if (copy)
          vngfxtest::Copy(dst, src, x1, y1, x2, y2, x1, y1, blend ? 0x01 : 0x100);
        else
          vngfxtest::Fill(dst, x1, y1, x2, y2, packed, blend);
        if (dst == b) VnFlushTasks(b);  // one task per issue: nothing to eliminate
      }
    }
    VnFlushTasks(a);
    ASSERT_EQ(vngfxtest::Pixels(a, 4), vngfxtest::Pixels(b, 4)) << "round " << round;
  }
  EXPECT_EQ(src->RefCount, 1);
  VnFreeSurface(src);
  VnFreeSurface(a);
  VnFreeSurface(b);
}

TEST_F(Issues, CoveredTaskStillReleasesItsSource) {
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 32, 32, nullptr, 0, 0);
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 32, 32, nullptr, 0, 0);
  vngfxtest::Copy(dst, src, 4, 4, 20, 20, 0, 0);
  vngfxtest::Fill(dst, 0, 0, 32, 32, 0xFFFFFFFFu);
  EXPECT_EQ(src->RefCount, 2);
  VnFlushTasks(dst);
  EXPECT_EQ(src->RefCount, 1);
  VnFreeSurface(src);
  VnFreeSurface(dst);
}

TEST_F(Issues, FlushingFirstFlushesTheIssuesThatReadTheDestination) {
  static std::vector<VnSurface*> drawn;
  drawn.clear();
  VnTraceTasks([](VnSurface* aSurface, VnTask*, void*, void*) { drawn.push_back(aSurface); }, nullptr,
               nullptr);
  VnSurface* reader = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 0, 0);
  VnSurface* other = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 0, 0);
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 0, 0);
  vngfxtest::Clear(s, 0xFF0000FFu);
  vngfxtest::Fill(other, 0, 0, 16, 16, 0xFFFFFFFFu);  // oldest collecting issue
  vngfxtest::Copy(reader, s, 0, 0, 16, 16, 0, 0);     // reads s
  vngfxtest::Fill(s, 0, 0, 16, 16, 0xFF00FF00u);
  EXPECT_EQ(VnFlushTasks(s), 1);
  // The collecting issues were flushed oldest first until nothing read s.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], other);
  EXPECT_EQ(drawn[1], reader);
  EXPECT_EQ(drawn[2], s);
  EXPECT_EQ(vngfxtest::NativePixel(reader, 0, 0), 0xFF0000FFu);  // the old content
  EXPECT_EQ(vngfxtest::NativePixel(s, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(VnFlushTasks(s), 0);
  VnFreeSurface(s);
  VnFreeSurface(other);
  VnFreeSurface(reader);
}

TEST_F(Issues, ProcessingRunsOneIssueAtATimeOldestFirst) {
  static std::vector<std::pair<VnSurface*, int>> seen;
  seen.clear();
  VnTraceTasks(
      [](VnSurface* aSurface, VnTask*, void*, void*) {
        int states = (VnIssuesRunning.Head && VnIssuesRunning.Head == VnIssuesRunning.Tail &&
                      VnIssuesRunning.Head->Busy) ? 1 : 0;
        seen.push_back({aSurface, states});
      },
      nullptr, nullptr);
  VnSurface* s[3];
  for (auto& surface : s) surface = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  // Queue three flushed issues without running them.
  for (VnSurface* surface : s) {
    vngfxtest::Fill(surface, 0, 0, 4, 4, 0xFFFFFFFFu);
    VnIssue* issue = surface->Issue;
    VnEliminateTasks(issue);
    VnReorderTasks(issue);
    VnUnlinkIssue(issue);
    VnLinkIssue(&VnIssuesPending, issue);
    surface->PendingCount++;
    surface->RefCount++;
    surface->Issue = nullptr;
  }
  ProcessIssues();
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(seen[i].first, s[i]);
    EXPECT_EQ(seen[i].second, 1);
    EXPECT_EQ(s[i]->PendingCount, 0);
    EXPECT_EQ(s[i]->RefCount, 1);
  }
  EXPECT_EQ(VnIssuesPending.Head, nullptr);
  EXPECT_EQ(VnIssuesRunning.Head, nullptr);
  EXPECT_EQ(VnIssuesFinished.Head, nullptr);
  for (VnSurface* surface : s) VnFreeSurface(surface);
}

TEST_F(Issues, WaitingReportsWhetherSomethingWasFlushed) {
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  EXPECT_EQ(VnWaitForSurface(src, 1), 0);
  vngfxtest::Copy(dst, src, 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(VnWaitForSurface(src, 0), 0);  // nothing draws into it
  EXPECT_NE(dst->Issue, nullptr);
  EXPECT_NE(VnWaitForSurface(src, 1), 0);  // its reader had to go
  EXPECT_EQ(dst->Issue, nullptr);
  EXPECT_EQ(src->RefCount, src->UseCount);
  VnFreeSurface(src);
  VnFreeSurface(dst);
}

TEST_F(Issues, NoMemoryForAnIssueReportsError40) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  {
    vngfxtest::HeapExhaustion full;
    EXPECT_EQ(VnInitIssue(s, nullptr), nullptr);
    EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 40"), std::string::npos);
  }
  ASSERT_NE(vngfxtest::Fill(s, 0, 0, 4, 4, 0xFFFFFFFFu), nullptr);
  VnFreeSurface(s);
}

// A large issue whose block would be larger than any heap block can be
// (beyond INT32_MAX bytes with the task record, an issue's usual room and
// the header) is refused before anything is given up for it: a surface
// kept in the cache stays. Every size from the first beyond to INT32_MAX;
// near INT32_MAX the data's rounding once wrapped to a negative size that
// passed the check, and the heap's refusal of it emptied the cache.
TEST_F(Issues, ALargeIssueBeyondAnyHeapBlockIsRefusedWithoutEmptyingTheCache) {
  VnFreeSurface(VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 77, 0));
  ASSERT_TRUE(vngfxtest::CachedSurfaceOfTag(77));
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  const int64_t fixed = (int64_t)sizeof(VnTask) + IssueSize + (int64_t)sizeof(VnIssue);
  const int64_t largest = (INT32_MAX - fixed) & ~(int64_t)(VN_TASK_DATA_ALIGN - 1);
  int64_t refused = 0;
  for (int64_t bytes = largest + 1; bytes <= INT32_MAX; bytes++) {
    if (VnInitLargeIssue(s, (int32_t)bytes) != nullptr || !vngfxtest::CachedSurfaceOfTag(77)) {
      ADD_FAILURE() << bytes << " bytes: an issue, or the cache emptied";
      break;
    }
    refused++;
  }
  EXPECT_EQ(refused, INT32_MAX - largest);
  EXPECT_EQ(s->Issue, nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
  VnFreeSurface(s);
}
