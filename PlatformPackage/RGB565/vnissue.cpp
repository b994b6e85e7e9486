/*
 * Graphics engine: issues and tasks. Drawing operations record tasks in the
 * issue of their destination surface; flushing drops hidden work, puts the
 * tasks into drawing order and queues the issue; the processing loop
 * executes and completes queued issues one at a time.
 */
#include "vnerrors.h"
#include "vngfx.h"
#include "vngfx_core.h"
#include "vngfx_internal.h"

VnIssueList VnIssuesUsed = {nullptr, nullptr};
VnIssueList VnIssuesPending = {nullptr, nullptr};
VnIssueList VnIssuesRunning = {nullptr, nullptr};
VnIssueList VnIssuesFinished = {nullptr, nullptr};
VnIssueList VnIssuesReady = {nullptr, nullptr};

int32_t VnMaxIssueTasks = 100;
int32_t IssueSize = 0;
int32_t MinIssueGap = 0;

VnTraceTasksProcType VnTraceTasksProc = nullptr;
void* VnTraceTasksArg1 = nullptr;
void* VnTraceTasksArg2 = nullptr;

using namespace vnissue;

namespace {

/* The task buffer's budget per task (data and record together). */
const int32_t kIssueBytesPerTask = 64;
const int32_t kTaskRecordSize = (int32_t)sizeof(VnTask);
const int32_t kIssueHeaderSize = (int32_t)sizeof(VnIssue);

static_assert(sizeof(VnIssue) % alignof(VnTask) == 0 && sizeof(VnIssue) % alignof(void*) == 0,
              "the task buffer behind the header is aligned for its records");
static_assert(VN_TASK_DATA_ALIGN % alignof(void*) == 0 && VN_TASK_DATA_ALIGN % alignof(float) == 0,
              "task data allocations are aligned for every field of their records");

uint8_t* BufferStart(VnIssue* aIssue) { return reinterpret_cast<uint8_t*>(aIssue) + kIssueHeaderSize; }

int32_t BytesInUse(VnIssue* aIssue) {
  return (int32_t)((aIssue->DataPtr - BufferStart(aIssue)) + (aIssue->BufferEnd - aIssue->TaskPtr));
}

int32_t FreeBytes(VnIssue* aIssue) { return (int32_t)(aIssue->TaskPtr - aIssue->DataPtr); }

/* The heap block of the issue: header and buffer. */
int32_t BlockBytes(VnIssue* aIssue) { return kIssueHeaderSize + (int32_t)(aIssue->BufferEnd - BufferStart(aIssue)); }

void RaiseOperationPeak(VnIssue* aIssue) {
  int32_t used = BytesInUse(aIssue) - aIssue->OperationBase;
  if (used > aIssue->OperationPeak) aIssue->OperationPeak = used;
}

bool FlushedListsEmpty() {
  return !VnIssuesPending.Tail && !VnIssuesRunning.Tail && !VnIssuesFinished.Tail;
}

void MoveIssue(VnIssueList* aList, VnIssue* aIssue) {
  VnUnlinkIssue(aIssue);
  VnLinkIssue(aList, aIssue);
}

/* Gives a buffer back to the heap, or, when it has the usual size, keeps it
   on the ready list for reuse. */
void RetireIssue(VnIssue* aIssue) {
  if (BlockBytes(aIssue) == kIssueHeaderSize + IssueSize) {
    MoveIssue(&VnIssuesReady, aIssue);
    return;
  }
  VnUnlinkIssue(aIssue);
  VnCountResourcesMemory(-BlockBytes(aIssue));
  VnFree(aIssue);
}

/* 1 where the areas share a pixel, else 0; the four comparisons are
   combined without a branch, as whether two tasks meet is hard to predict. */
int32_t Overlap(const VnTask* aA, const VnTask* aB) {
  return (int32_t)(aA->X1 < aB->X2) & (int32_t)(aB->X1 < aA->X2) & (int32_t)(aA->Y1 < aB->Y2) &
         (int32_t)(aB->Y1 < aA->Y2);
}

/* A task wholly hidden by a cover keeps its place in the list until every
   cover has been applied, with an area no other task can overlap or that
   can cover anything; then it is unlinked (it is still completed by
   address). */
const int16_t kHiddenX1 = INT16_MAX;
const int16_t kHiddenX2 = INT16_MIN;

bool IsHidden(const VnTask* aTask) { return aTask->X1 == kHiddenX1 && aTask->X2 == kHiddenX2; }

/* The pieces of an older task T around a cover K, by the sides of T that
   stick out beyond K. Each piece changes some of T's coordinates to one of
   K's: x1, y1, x2, y2 are 0 to 3 in both. */
enum { kSideLeft = 1, kSideTop = 2, kSideRight = 4, kSideBottom = 8 };
enum { kX1 = 0, kY1 = 1, kX2 = 2, kY2 = 3, kNone = -1 };

struct SplitPiece {
  int8_t Set[3][2];  /* up to three {coordinate of T, coordinate of K}        */
};

struct SplitCase {
  int8_t NoOfPieces;
  SplitPiece Pieces[4];
};

#define P1(a, b) {{{a, b}, {kNone, kNone}, {kNone, kNone}}}
#define P2(a, b, c, d) {{{a, b}, {c, d}, {kNone, kNone}}}
#define P3(a, b, c, d, e, f) {{{a, b}, {c, d}, {e, f}}}

/* Indexed by the sides out: left 1, top 2, right 4, bottom 8. */
constexpr SplitCase kSplitCases[16] = {
    /* none                 */ {0, {}},
    /* left                 */ {1, {P1(kX2, kX1)}},
    /* top                  */ {1, {P1(kY2, kY1)}},
    /* left, top            */ {2, {P1(kY2, kY1), P2(kY1, kY1, kX2, kX1)}},
    /* right                */ {1, {P1(kX1, kX2)}},
    /* left, right          */ {2, {P1(kX2, kX1), P1(kX1, kX2)}},
    /* top, right           */ {2, {P1(kY2, kY1), P2(kY1, kY1, kX1, kX2)}},
    /* left, top, right     */ {3, {P1(kY2, kY1), P2(kY1, kY1, kX2, kX1), P2(kY1, kY1, kX1, kX2)}},
    /* bottom               */ {1, {P1(kY1, kY2)}},
    /* left, bottom         */ {2, {P1(kY1, kY2), P2(kY2, kY2, kX2, kX1)}},
    /* top, bottom          */ {2, {P1(kY2, kY1), P1(kY1, kY2)}},
    /* left, top, bottom    */ {3, {P1(kX2, kX1), P2(kX1, kX1, kY2, kY1), P2(kX1, kX1, kY1, kY2)}},
    /* right, bottom        */ {2, {P1(kY1, kY2), P2(kY2, kY2, kX1, kX2)}},
    /* left, right, bottom  */ {3, {P1(kY1, kY2), P2(kY2, kY2, kX2, kX1), P2(kY2, kY2, kX1, kX2)}},
    /* top, right, bottom   */ {3, {P1(kX1, kX2), P2(kX2, kX2, kY2, kY1), P2(kX2, kX2, kY1, kY2)}},
    /* all four             */ {4, {P1(kY2, kY1), P1(kY1, kY2), P3(kY1, kY1, kY2, kY2, kX2, kX1),
                                    P3(kY1, kY1, kY2, kY2, kX1, kX2)}},
};

#undef P1
#undef P2
#undef P3

/* The cases above as the elimination reads them, built from them when
   compiling: per case the number of pieces and where each coordinate of a
   piece comes from: 0 to 3 T's x1, y1, x2, y2 (the coordinate kept), 4 to 7
   K's, 8 and 9 the hidden area's x1 and x2. A wholly hidden task (no side
   out) is its own one piece, the hidden area, so that a cut to one piece
   and a hiding take the same way. */
enum { kFromCover = 4, kFromHiddenX1 = 8, kFromHiddenX2 = 9, kNoOfSources = 10 };

struct SplitSources {
  int8_t NoOfPieces;
  int8_t From[4][4];  /* per piece, per coordinate */
};

struct SplitTable {
  SplitSources Cases[16];
};

constexpr SplitTable MakeSplitTable() {
  SplitTable table{};
  for (int c = 0; c < 16; c++) {
    table.Cases[c].NoOfPieces = kSplitCases[c].NoOfPieces;
    for (int p = 0; p < 4; p++) {
      int8_t* from = table.Cases[c].From[p];
      for (int i = 0; i < 4; i++) from[i] = (int8_t)i;
      for (const auto& set : kSplitCases[c].Pieces[p].Set)
        if (set[0] != kNone) from[set[0]] = (int8_t)(kFromCover + set[1]);
    }
  }
  table.Cases[0].From[0][kX1] = kFromHiddenX1;
  table.Cases[0].From[0][kX2] = kFromHiddenX2;
  return table;
}

constexpr SplitTable kSplitSources = MakeSplitTable();

/* Gives the piece its area from the sources (T's original coordinates, K's
   and the hidden area's). */
void ShapePiece(VnTask* aPiece, const int16_t* aValues, const int8_t* aFrom) {
  aPiece->X1 = aValues[aFrom[kX1]];
  aPiece->Y1 = aValues[aFrom[kY1]];
  aPiece->X2 = aValues[aFrom[kX2]];
  aPiece->Y2 = aValues[aFrom[kY2]];
}

/* Branch-free like the overlap test: the tasks of a list alternate between
   covers and the rest in no order a predictor learns. */
bool IsCover(const VnTask* aTask) {
  return ((int32_t)((aTask->Flags & (VN_TASK_COVERS | VN_TASK_BLEND)) == VN_TASK_COVERS) &
          (int32_t)(aTask->X2 - aTask->X1 >= 16) & (int32_t)(aTask->Y2 - aTask->Y1 >= 16)) != 0;
}

/* Cuts a task that overlaps the cover down to the pieces of it that stick
   out; returns 1 when the task is wholly hidden. */
int32_t CutBehind(VnIssue* aIssue, VnTask* aTask, const VnTask* aCover) {
  int32_t sides = (aTask->X1 < aCover->X1 ? kSideLeft : 0) | (aTask->Y1 < aCover->Y1 ? kSideTop : 0) |
                  (aTask->X2 > aCover->X2 ? kSideRight : 0) | (aTask->Y2 > aCover->Y2 ? kSideBottom : 0);
  /* A task whose pieces would draw otherwise than the whole task there is
     left whole unless it is wholly hidden. */
  if (sides != 0) {
    const int32_t cuts = ((sides & (kSideLeft | kSideRight)) != 0 ? VN_CUT_LEFT_RIGHT : 0) |
                         ((sides & (kSideTop | kSideBottom)) != 0 ? VN_CUT_ABOVE_BELOW : 0);
    if ((cuts & ~VnTaskCuts(aTask, aIssue->Surface)) != 0) return 0;
  }
  const SplitSources& from = kSplitSources.Cases[sides];
  const int32_t pieces = from.NoOfPieces;
  const int16_t values[kNoOfSources] = {aTask->X1,  aTask->Y1,  aTask->X2,  aTask->Y2, aCover->X1,
                                        aCover->Y1, aCover->X2, aCover->Y2, kHiddenX1, kHiddenX2};
  if (pieces <= 1) {
    ShapePiece(aTask, values, from.From[0]);
    return 1 - pieces;
  }
  int32_t coveredW = (aTask->X2 < aCover->X2 ? aTask->X2 : aCover->X2) -
                     (aTask->X1 > aCover->X1 ? aTask->X1 : aCover->X1);
  int32_t coveredH = (aTask->Y2 < aCover->Y2 ? aTask->Y2 : aCover->Y2) -
                     (aTask->Y1 > aCover->Y1 ? aTask->Y1 : aCover->Y1);
  if (coveredW >= 16 && coveredH >= 16 && VnAllocTasks(aIssue, pieces - 1, aTask)) {
    VnTask* piece = aTask;
    for (int32_t i = 0; i < pieces; i++, piece = piece->Next) ShapePiece(piece, values, from.From[i]);
  }
  return 0;
}

/* Applies the cover to every task behind it; returns the number of tasks
   it hid. The tasks it overlaps are listed first, a few at a time, by a
   walk with no branch on the test, and then cut: the pieces of a cut go in
   right behind their task, where the walk has passed already (they lie
   outside the cover). */
int32_t EliminateBehind(VnIssue* aIssue, const VnTask* aCover) {
  const int32_t kBatch = 32;
  VnTask* hits[kBatch];
  int32_t hidden = 0;
  for (VnTask* t = aCover->Next; t;) {
    int32_t count = 0;
    for (; t && count < kBatch; t = t->Next) {
      hits[count] = t;
      count += Overlap(t, aCover);
    }
    for (int32_t k = 0; k < count; k++) hidden += CutBehind(aIssue, hits[k], aCover);
  }
  return hidden;
}

}  // namespace

/*******************************************************************************
 * Lists and sizes
 ******************************************************************************/

void vnissue::VnInitIssueSizes(void) {
  if (VnMaxIssueTasks < 1) VnMaxIssueTasks = 1;
  if (VnMaxIssueTasks > 8192) VnMaxIssueTasks = 8192;
  IssueSize = (VnMaxIssueTasks + 8) * kIssueBytesPerTask;
  MinIssueGap = IssueSize / 16;
  if (MinIssueGap < 128) MinIssueGap = 128;
  if (MinIssueGap > 8192) MinIssueGap = 8192;
}

void vnissue::VnLinkIssue(VnIssueList* aList, VnIssue* aIssue) {
  aIssue->List = aList;
  aIssue->Prev = nullptr;
  aIssue->Next = aList->Head;
  if (aList->Head)
    aList->Head->Prev = aIssue;
  else
    aList->Tail = aIssue;
  aList->Head = aIssue;
}

void vnissue::VnUnlinkIssue(VnIssue* aIssue) {
  VnIssueList* list = aIssue->List;
  if (list == nullptr) return;
  if (aIssue->Prev)
    aIssue->Prev->Next = aIssue->Next;
  else
    list->Head = aIssue->Next;
  if (aIssue->Next)
    aIssue->Next->Prev = aIssue->Prev;
  else
    list->Tail = aIssue->Prev;
  aIssue->List = nullptr;
  aIssue->Next = nullptr;
  aIssue->Prev = nullptr;
}

void vnissue::VnReleaseIssues(void) {
  VnIssueList* lists[5] = {&VnIssuesUsed, &VnIssuesPending, &VnIssuesRunning, &VnIssuesFinished,
                           &VnIssuesReady};
  for (VnIssueList* list : lists) {
    while (list->Head) {
      VnIssue* issue = list->Head;
      VnUnlinkIssue(issue);
      if (issue->Surface && issue->Surface->Issue == issue) issue->Surface->Issue = nullptr;
      VnCountResourcesMemory(-BlockBytes(issue));
      VnFree(issue);
    }
  }
}

void vnissue::VnDropOpenIssue(VnSurface* aSurface) {
  VnIssue* issue = aSurface->Issue;
  if (issue == nullptr) return;
  aSurface->Issue = nullptr;
  VnUnlinkIssue(issue);
  VnCompleteTasks(issue);
  issue->Tasks = nullptr;
  issue->Surface = nullptr;
  RetireIssue(issue);
}

/*******************************************************************************
 * Recording
 ******************************************************************************/

namespace {

/* Makes the buffer of aBytes the surface's open issue, empty. */
VnIssue* OpenIssue(VnIssue* aIssue, VnSurface* aSurface, int32_t aBytes) {
  aIssue->DataPtr = BufferStart(aIssue);
  aIssue->BufferEnd = BufferStart(aIssue) + aBytes;
  aIssue->TaskPtr = aIssue->BufferEnd;
  aIssue->Tasks = nullptr;
  aIssue->Busy = 0;
  aIssue->Surface = aSurface;
  aIssue->OperationBase = 0;
  aSurface->Issue = aIssue;
  VnLinkIssue(&VnIssuesUsed, aIssue);
  return aIssue;
}

}  // namespace

VnIssue* VnInitIssue(VnSurface* aSurface, void* aUnused) {
  (void)aUnused;
  if (aSurface == nullptr) return nullptr;
  ProcessIssues();
  if (aSurface->Issue) {
    aSurface->Issue->OperationBase = BytesInUse(aSurface->Issue);
    return aSurface->Issue;
  }
  VnIssue* issue = VnIssuesReady.Head;
  if (issue) {
    VnUnlinkIssue(issue);
  } else {
    while ((issue = static_cast<VnIssue*>(VnAlloc(kIssueHeaderSize + IssueSize))) == nullptr) {
      if (FlushAndClean(1, 1, 0) == 0 && VnImmediateReclaimMemory(kErrorNoIssueMemory) == 0) {
        VnError(kErrorNoIssueMemory);
        return nullptr;
      }
    }
    VnCountResourcesMemory(kIssueHeaderSize + IssueSize);
    issue->OperationPeak = 0;
    issue->List = nullptr;
  }
  return OpenIssue(issue, aSurface, IssueSize);
}

int32_t VnFitsEmptyIssue(int64_t aBytes) {
  return aBytes >= 0 && VnTaskDataBytes(aBytes) + kTaskRecordSize <= IssueSize;
}

VnIssue* VnInitLargeIssue(VnSurface* aSurface, int32_t aBytes) {
  if (aSurface == nullptr || aBytes < 0) return nullptr;
  if (aSurface->Issue) VnFlushTasks(aSurface);
  ProcessIssues();
  /* Sized in 64 bits: a block beyond the heap's 32-bit sizes is refused
     here, before anything is given up for it. */
  const int64_t buffer = VnTaskDataBytes(aBytes) + kTaskRecordSize + IssueSize;
  if (buffer + kIssueHeaderSize > INT32_MAX) return nullptr;
  const int32_t block = kIssueHeaderSize + (int32_t)buffer;
  VnIssue* issue;
  while ((issue = static_cast<VnIssue*>(VnAlloc(block))) == nullptr)
    if (FlushAndClean(1, 1, 0) == 0 && VnImmediateReclaimMemory(kErrorNoIssueMemory) == 0) return nullptr;
  VnCountResourcesMemory(block);
  issue->OperationPeak = 0;
  issue->List = nullptr;
  return OpenIssue(issue, aSurface, (int32_t)buffer);
}

void* VnAllocTaskData(VnIssue* aIssue, int32_t aSize) {
  if (aIssue == nullptr || aSize < 0) return nullptr;
  const int64_t size = VnTaskDataBytes(aSize);
  if (size + kTaskRecordSize > FreeBytes(aIssue)) return nullptr;
  uint8_t* data = aIssue->DataPtr;
  aIssue->DataPtr += size;
  RaiseOperationPeak(aIssue);
  return data;
}

VnTask* VnAllocTask(VnIssue* aIssue, VnTask* aAfter) {
  if (aIssue == nullptr || FreeBytes(aIssue) < kTaskRecordSize) return nullptr;
  aIssue->TaskPtr -= kTaskRecordSize;
  VnTask* task = reinterpret_cast<VnTask*>(aIssue->TaskPtr);
  if (aAfter == nullptr) {
    VnZero(task, kTaskRecordSize);
    task->Next = aIssue->Tasks;
    aIssue->Tasks = task;
  } else {
    *task = *aAfter;
    task->Next = aAfter->Next;
    aAfter->Next = task;
  }
  return task;
}

VnTask* VnAllocTasks(VnIssue* aIssue, int32_t aCount, VnTask* aAfter) {
  if (aIssue == nullptr || aCount <= 0 || FreeBytes(aIssue) / kTaskRecordSize < aCount) return nullptr;
  VnTask* task = nullptr;
  for (int32_t i = 0; i < aCount; i++) task = VnAllocTask(aIssue, aAfter);
  return task;
}

void VnFreeTaskData(VnIssue* aIssue, void* aData) {
  if (aIssue == nullptr) return;
  uint8_t* data = static_cast<uint8_t*>(aData);
  uint8_t* start = BufferStart(aIssue);
  if (data < start || data >= aIssue->DataPtr) return;
  /* Keep every allocation aligned: the pointer is rounded up to the next
     allocation boundary. */
  uint32_t offset = (uint32_t)VnTaskDataSize((int32_t)(data - start));
  aIssue->DataPtr = start + offset;
}

int32_t VnDoneIssue(VnSurface* aSurface) {
  if (aSurface == nullptr || aSurface->Issue == nullptr) return 0;
  VnIssue* issue = aSurface->Issue;
  RaiseOperationPeak(issue);
  int32_t taskBytes = (int32_t)(issue->BufferEnd - issue->TaskPtr);
  if (FreeBytes(issue) - taskBytes / 2 < MinIssueGap || taskBytes / kTaskRecordSize >= VnMaxIssueTasks)
    VnFlushTasks(aSurface);
  return 1;
}

/*******************************************************************************
 * Flushing, waiting and processing
 ******************************************************************************/

namespace {

/* The references the issue's own tasks hold on the surface, each record
   once however many tasks share it (tasks unlinked by elimination hold
   theirs until completion too): a reference counted is marked in its
   record by the surface's address with the lowest bit set (surface
   records are aligned), and the marks are taken back afterwards. */
static_assert(alignof(VnSurface) > 1, "a surface's address leaves its lowest bit for the mark");

int32_t IssueReferences(VnIssue* aIssue, VnSurface* aSurface) {
  VnSurface* const counted = reinterpret_cast<VnSurface*>(reinterpret_cast<uintptr_t>(aSurface) | 1u);
  int32_t count = 0;
  for (uint8_t* p = aIssue->TaskPtr; p < aIssue->BufferEnd; p += kTaskRecordSize) {
    VnSurface** sources[2];
    const int32_t n = VnTaskSources(reinterpret_cast<VnTask*>(p), sources);
    for (int32_t i = 0; i < n; i++)
      if (*sources[i] == aSurface) {
        *sources[i] = counted;
        count++;
      }
  }
  for (uint8_t* p = aIssue->TaskPtr; count > 0 && p < aIssue->BufferEnd; p += kTaskRecordSize) {
    VnSurface** sources[2];
    const int32_t n = VnTaskSources(reinterpret_cast<VnTask*>(p), sources);
    for (int32_t i = 0; i < n; i++)
      if (*sources[i] == counted) *sources[i] = aSurface;
  }
  return count;
}

}  // namespace

int32_t VnFlushTasks(VnSurface* aSurface) {
  VnIssue* issue = aSurface ? aSurface->Issue : VnIssuesUsed.Tail;
  if (issue == nullptr || issue->Surface == nullptr) return 0;
  VnSurface* dst = issue->Surface;

  /* Every read of the old content happens before the new drawing: the
     issues whose tasks still read the destination are flushed first. What
     this issue's own tasks read of its destination (a copy from one frame
     into another) they read in drawing order. */
  if (dst->UseCount + dst->PendingCount < dst->RefCount) {
    const int32_t own = IssueReferences(issue, dst);
    VnUnlinkIssue(issue);
    for (;;) {
      ProcessIssues();
      if (dst->UseCount + dst->PendingCount + own >= dst->RefCount || VnIssuesUsed.Tail == nullptr) break;
      VnFlushTasks(nullptr);
    }
    VnLinkIssue(&VnIssuesUsed, issue);
  }

  VnEliminateTasks(issue);
  VnReorderTasks(issue);
  MoveIssue(&VnIssuesPending, issue);
  dst->PendingCount++;
  dst->RefCount++;
  dst->Issue = nullptr;

  ProcessIssues();
  CleanSurfaceCache(0);
  return 1;
}

int32_t VnWaitForSurface(VnSurface* aSurface, int32_t aWrite) {
  if (aSurface == nullptr) return 0;
  int32_t flushed = VnFlushTasks(aSurface);
  for (;;) {
    if (aSurface->PendingCount == 0 && (aWrite == 0 || aSurface->UseCount >= aSurface->RefCount))
      return flushed;
    if (FlushedListsEmpty()) {
      if (VnIssuesUsed.Tail == nullptr) return flushed;
      flushed |= VnFlushTasks(nullptr);
    } else {
      ProcessIssues();
      /* Still not empty: an issue is being executed further up the call
         chain, and nothing here can finish it. */
      if (!FlushedListsEmpty()) return flushed;
    }
  }
}

void ProcessIssues(void) {
  for (;;) {
    if (VnIssuesPending.Tail && !VnIssuesRunning.Tail) {
      VnIssue* issue = VnIssuesPending.Tail;
      MoveIssue(&VnIssuesRunning, issue);
      issue->Busy++;
      VnExecuteTasks(issue);
      issue->Busy--;
      continue;
    }
    if (VnIssuesRunning.Tail && !VnIssuesRunning.Tail->Busy) {
      MoveIssue(&VnIssuesFinished, VnIssuesRunning.Tail);
      continue;
    }
    VnIssue* issue = VnIssuesFinished.Tail;
    if (issue == nullptr || issue->Busy) return;
    issue->Busy = 1;
    VnCompleteTasks(issue);
    issue->Busy--;
    VnSurface* dst = issue->Surface;
    if (dst) {
      dst->PendingCount--;
      dst->RefCount--;
    }
    issue->Surface = nullptr;
    issue->Tasks = nullptr;
    RetireIssue(issue);
  }
}

void vnissue::VnProcessAllIssues(void) {
  /* ProcessIssues returns with work left only when an issue is busy further
     up the call chain. */
  ProcessIssues();
}

/*******************************************************************************
 * The steps of a flush
 ******************************************************************************/

void VnEliminateTasks(VnIssue* aIssue) {
  if (aIssue == nullptr) return;
  int32_t hidden = 0;
  for (const VnTask* cover = aIssue->Tasks; cover; cover = cover->Next)
    if (IsCover(cover)) hidden += EliminateBehind(aIssue, cover);
  for (VnTask** link = &aIssue->Tasks; hidden > 0 && *link;) {
    if (IsHidden(*link)) {
      *link = (*link)->Next;
      hidden--;
    } else {
      link = &(*link)->Next;
    }
  }
}

void VnReverseTasks(VnIssue* aIssue) {
  if (aIssue == nullptr) return;
  VnTask* reversed = nullptr;
  VnTask* t = aIssue->Tasks;
  while (t) {
    VnTask* next = t->Next;
    t->Next = reversed;
    reversed = t;
    t = next;
  }
  aIssue->Tasks = reversed;
}

void VnReorderTasks(VnIssue* aIssue) { VnReverseTasks(aIssue); }

void VnCompleteTasks(VnIssue* aIssue) {
  if (aIssue == nullptr) return;
  for (uint8_t* p = aIssue->TaskPtr; p < aIssue->BufferEnd; p += kTaskRecordSize) {
    VnTask* task = reinterpret_cast<VnTask*>(p);
    VnSurface** sources[2];
    const int32_t n = VnTaskSources(task, sources);
    for (int32_t i = 0; i < n; i++) {
      if (*sources[i]) (*sources[i])->RefCount--;
      *sources[i] = nullptr;
    }
    if (task->Kind == VN_TASK_TEXT && task->Data) {
      VnTextTaskData* data = static_cast<VnTextTaskData*>(task->Data);
      for (int32_t i = 0; i < data->NoOfGlyphs; i++) VnFreeGlyph(VnTextTaskGlyphAt(data, i)->Glyph);
      data->NoOfGlyphs = 0;
    }
  }
}

/*******************************************************************************
 * Diagnostics
 ******************************************************************************/

void VnCountTasks(VnIssue* aIssue, int32_t* aCount, int32_t* aReplacingArea,
                  int32_t* aBlendingArea) {
  int32_t count = 0;
  uint32_t replacing = 0, blending = 0;
  for (VnTask* t = aIssue ? aIssue->Tasks : nullptr; t; t = t->Next) {
    count++;
    uint32_t area = (uint32_t)(t->X2 - t->X1) * (uint32_t)(t->Y2 - t->Y1);
    if (t->Flags & VN_TASK_BLEND)
      blending += area;
    else
      replacing += area;
  }
  if (aCount) *aCount = count;
  if (aReplacingArea) *aReplacingArea = (int32_t)replacing;
  if (aBlendingArea) *aBlendingArea = (int32_t)blending;
}

void VnTraceTasks(VnTraceTasksProcType aProc, void* aArg1, void* aArg2) {
  VnTraceTasksProc = aProc;
  VnTraceTasksArg1 = aArg1;
  VnTraceTasksArg2 = aArg2;
}

int32_t VnGfxTasksInit(void) { return 1; }
