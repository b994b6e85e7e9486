/*
 * Graphics engine: the core's inner records.
 *
 * The surfaces and the surface cache with their locks, the glyph cache, the
 * issues that collect drawing tasks per destination surface, the data
 * records of every task kind and the execution of flushed issues (sources
 * vnsurface.cpp, vnglyphcache.cpp, vnissue.cpp and vntask.cpp).
 *
 * Everything here runs on the GUI thread. These are inner modules of the
 * engine: they take no locks and do not check the stack (the public
 * drawing, bitmap and font operations built on them do). The class library
 * sees the records only through the public headers (vngfx.h).
 *
 * Records documented as words that hold addresses are plain structs with
 * native pointer fields in the documented order; task data records are
 * naturally aligned.
 */
#ifndef VNGFX_CORE_H
#define VNGFX_CORE_H

#include <stddef.h>
#include <stdint.h>

#include "vnpixdrv.h"
#include "vnrte.h"

struct VnSurface;
struct VnIssue;
struct VnTask;
struct VnGlyph;

/*******************************************************************************
 * Surfaces, surface cache and locks
 ******************************************************************************/

/* The engine's numbering of surface formats. */
enum VnSurfaceFormat {
  VnSurfaceFormatFrameBuffer = -1,
  VnSurfaceFormatNative = 0,
  VnSurfaceFormatIndex8 = 1,
  VnSurfaceFormatAlpha8 = 2,
  VnSurfaceFormatRGB565 = 3
};

/* Called just before a surface is destroyed, with its two cache tags. */
typedef void (*VnSurfaceDiscardProc)(VnSurface* aSurface, uintptr_t aTag1, uintptr_t aTag2);

/*
 * One pixel store of the engine (a heap block, counted in VnResourcesMemory).
 * Counters: the use count holds one for the owner and one per lock; the
 * reference count is the use count plus one per drawing task that reads the
 * surface plus one per flushed issue that draws into it and is not yet
 * completed (PendingCount). Reference count >= use count >= 0; a surface
 * with reference count 0 is held by nobody.
 */
struct VnSurface {
  VnSurface* Newer;             /* cache list, towards the head (most recent)   */
  VnSurface* Older;             /* cache list, towards the tail                 */
  int32_t UseCount;
  int32_t RefCount;
  int32_t LockCount;
  int32_t PendingCount;
  void* Owner;                  /* the holder (a bitmap for bitmap surfaces)    */
  uintptr_t Tag1;               /* content identity for reuse                   */
  uintptr_t Tag2;
  VnSurfaceDiscardProc OnDiscard;
  int16_t Format;               /* VnSurfaceFormat                              */
  int16_t Width;
  int16_t Height;
  int32_t MemSize;              /* pixel bytes counted in the cache; 0 const    */
  int32_t Cacheable;            /* may stay listed and be found again           */
  int32_t LastUpdateCycle;      /* VnUpdateCycle of the last use by a bitmap    */
  VnIssue* Issue;               /* the issue collecting tasks for it, or null   */
  void* Handle;                 /* driver surface: GfxSurface, VnIndex8Surface,
                                   VnAlpha8Surface or VnRGB565Surface           */
};

/* Lock mode bits. */
#define VN_LOCK_READ 0x01         /* read pixels                                 */
#define VN_LOCK_WRITE 0x02        /* write pixels                                */
#define VN_LOCK_SOURCE 0x04       /* read as a task's source (carried only)      */
#define VN_LOCK_WRITE_CLUT 0x08   /* write the colour table (Index8)             */
#define VN_LOCK_NO_WAIT 0x80      /* do not wait for pending drawing             */

/* The engine's own lock modes. */
#define VN_LOCK_TASK_DESTINATION 0x83
#define VN_LOCK_TASK_SOURCE 0x85
#define VN_LOCK_TASK_MASK 0x81
#define VN_LOCK_GLYPH_WRITE 0x82

/* The access to an area of a surface, filled by VnLockSurface and kept by
   the caller until VnUnlockSurface. */
struct VnSurfaceLock {
  VnSurfaceMemory Memory;
  int16_t X;
  int16_t Y;
  int16_t Width;
  int16_t Height;
  int16_t ClutIndex;
  int16_t ClutCount;
  int16_t Mode;
  uintptr_t Handle;             /* driver lock handle; non-zero while locked    */
};

/* The surface cache: all surfaces ordered by use, and the sum of their pixel
   memory sizes (the glyph-cache surface is not listed). */
extern VnSurface* VnSurfaceCacheHead;
extern VnSurface* VnSurfaceCacheTail;
extern int32_t VnSurfaceCacheSize;

/* A new surface of the format (0 native, 1 Index8, 2 Alpha8, 3 RGB565),
   held by aOwner (use and reference count 1), cacheable, at the head of the
   cache; its pixels are not cleared. Format -1 yields null at once. Pending
   drawing is executed and the cache cleaned first; when memory runs short
   the pressure steps flush drawing, delete glyphs and discard surfaces.
   Out of memory for the record: error 37, null; for the pixels: null (the
   store reports its own error). */
VnSurface* VnCreateSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                           uintptr_t aTag1, uintptr_t aTag2);

/* A surface over pixel memory that the caller keeps (resource pixels used in
   place); it counts 0 bytes in the cache and is cacheable only with a tag.
   Write locks on it are refused. Format -1 yields null; out of memory for
   the record: error 38, null. */
VnSurface* VnCreateConstSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                                uintptr_t aTag1, uintptr_t aTag2, const VnSurfaceMemory* aMemory);

/* Wrapped surfaces are not available in this build: always null. After the
   record could be allocated (else error 36) the request reports error 403
   (format 0), 405 (1), 404 (2) or 406 (3); other formats report nothing. */
VnSurface* VnCreateSurfaceWrapped(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                                  uintptr_t aTag1, uintptr_t aTag2, uintptr_t aValue1,
                                  uintptr_t aValue2, uintptr_t aValue3);

/* Reuses a cached surface that nobody uses with the given content (format,
   size and both tags): one that no task reads is preferred, else the
   candidate nearest the tail. It moves to the head, is held by aOwner and
   returned; null when there is none (always for format -1). */
VnSurface* VnFindSurface(int32_t aFormat, int32_t aWidth, int32_t aHeight, void* aOwner,
                         uintptr_t aTag1, uintptr_t aTag2);

/* Stores the two tags and the discard procedure (null for none). */
void VnSetSurfaceCacheTags(VnSurface* aSurface, uintptr_t aTag1, uintptr_t aTag2,
                           VnSurfaceDiscardProc aOnDiscard);

/* The owner releases the surface: it moves to the head and stays cached, or
   is discarded at once when it is not cacheable and nobody else holds it.
   Then the cache is cleaned down to its limit. A surface with use count 0
   is left alone. */
void VnFreeSurface(VnSurface* aSurface);

/* Locks the area (x, y, width, height) with the mode bits above and fills
   aLock; the colour-table index and count matter for Index8 surfaces. Unless
   VN_LOCK_NO_WAIT is set it first executes the drawing that the access must
   see: a read waits until no flushed issue draws into the surface, a write
   of pixels or the colour table also until no task reads it. 1 on success;
   0 with all counts unchanged when the store refuses (a write to constant
   memory). */
int32_t VnLockSurface(VnSurface* aSurface, int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight,
                      int32_t aClutIndex, int32_t aClutCount, int32_t aMode, VnSurfaceLock* aLock);

/* Ends a lock of VnLockSurface; nothing when the surface has no lock. */
void VnUnlockSurface(VnSurface* aSurface, VnSurfaceLock* aLock);

/* Cleans the cache: with null discards every unreferenced surface that is not
   cacheable, then, while the cache is above its limit, bitmap surfaces that
   their bitmaps give up (levels 0, 1, 2); with non-null every unreferenced
   surface and every bitmap surface that may go at any level. Returns the
   number of surfaces discarded. */
int32_t VnCleanSurfaceCache(void* aArg);

/* Provided by the bitmap module: non-zero when the bitmap owning the surface
   (its owner) gives it up at the level (0 animated bitmaps only, 1 bitmaps
   with several frames, 2 any); the bitmap then forgets the surface. */
int32_t VnCanDiscardSurface(VnSurface* aSurface, int32_t aLevel);

/* Start of the engine core (surface cache, glyph cache and issue lists): 1,
   or 0 after undoing everything when an allocation failed. Shut-down
   executes all flushed drawing, then releases every glyph, surface and issue
   buffer. */
int32_t VnInitGfxCore(void);
void VnDoneGfxCore(void);

/* Surface statistics of bitmap surfaces given up (the profiler prints and
   resets them) are declared in vnrte.h: VnNoOfDiscardedSurfaces,
   VnDiscardedSurfacesMemory. */

/*******************************************************************************
 * Glyph cache
 ******************************************************************************/

/* One glyph of one font (a heap block, counted in VnResourcesMemory). */
struct VnGlyph {
  VnGlyph* Newer;               /* use list, towards the most recently used      */
  VnGlyph* Older;
  VnGlyph* HashOlder;           /* hash list of its glyph number                 */
  VnGlyph* HashNewer;
  int32_t LockCount;            /* one per holder and per text task drawing it   */
  const void* Font;             /* key: the font resource                        */
  int32_t GlyphNo;              /* -1 = the empty glyph                          */
  int16_t Width;
  int16_t Height;
  int16_t OriginX;              /* top-left relative to the pen on the baseline  */
  int16_t OriginY;
  int16_t Advance;
  int16_t CacheX;               /* top-left in the cache surface; -1, -1 when    */
  int16_t CacheY;               /* not placed                                    */
};

/* The glyph-cache surface (Alpha8, not in the surface cache), its cell map
   and its glyphs. */
extern VnSurface* VnGlyphCacheSurface;
extern uint32_t* VnGlyphCacheSurfaceMap;
extern VnGlyph* VnGlyphCacheHead;
extern VnGlyph* VnGlyphCacheTail;
extern VnGlyph** VnGlyphCacheHeads;
extern VnGlyph** VnGlyphCacheTails;
extern int32_t VnNoOfGlyphs;
/* The largest width and height of a glyph placed since the engine started. */
extern int32_t VnMaxGlyphWidth;
extern int32_t VnMaxGlyphHeight;

/* A new glyph record with the font reader's metrics, locked once and not
   placed. Least recently used unlocked glyphs are deleted first while the
   cache holds more than VnMaxNoOfGlyphs; null without an error when too
   many are locked. Out of memory: error 39, null. */
VnGlyph* VnCreateGlyph(const void* aFont, int32_t aGlyphNo, int32_t aOriginX, int32_t aOriginY,
                       int32_t aWidth, int32_t aHeight, int32_t aAdvance);

/* The glyph of the font with the number, locked once more and made the most
   recently used; null when there is none. */
VnGlyph* VnFindGlyph(const void* aFont, int32_t aGlyphNo);

/* Releases one lock of the glyph. */
void VnFreeGlyph(VnGlyph* aGlyph);

/* Deletes the glyph when it is not locked. */
void VnDiscardGlyph(VnGlyph* aGlyph);

/* Places the glyph in the cache surface (first fit on the cell grid),
   unplacing least recently used unlocked glyphs when there is no room. 1
   when it is placed (*aPlaced = 1 when placed just now, so that its pixels
   must be loaded; an empty glyph counts as placed without cells); 0 when no
   room can be found. */
int32_t VnMapGlyph(VnGlyph* aGlyph, int32_t* aPlaced);

/* Locks the glyph's rectangle of the cache surface (VnLockSurface with
   colour-table index and count 0); the text drawing writes with
   VN_LOCK_GLYPH_WRITE. */
int32_t VnLockGlyphCache(VnGlyph* aGlyph, int32_t aMode, VnSurfaceLock* aLock);

/* Ends a lock of VnLockGlyphCache; nothing for a null lock. */
void VnUnlockGlyphCache(VnGlyph* aGlyph, VnSurfaceLock* aLock);

/*******************************************************************************
 * Issues and tasks
 ******************************************************************************/

/* Task kinds. */
#define VN_TASK_FILL 1
#define VN_TASK_COPY 2
#define VN_TASK_TILE 3
#define VN_TASK_WARP_PERSPECTIVE 4
#define VN_TASK_WARP_AFFINE 5
#define VN_TASK_WARP_SCALE 6
#define VN_TASK_FILTER 7
#define VN_TASK_LINE 8
#define VN_TASK_TEXT 9
#define VN_TASK_POLYGON 10

/* Task flags: bits 0 to 3 select the row worker. */
#define VN_TASK_BLEND 0x01       /* source-over onto the destination             */
#define VN_TASK_SOLID 0x02       /* one colour or opacity along the row           */
#define VN_TASK_GRADIENT 0x04    /* colour varying along the row (0x06: one axis) */
#define VN_TASK_FILTER_BIT 0x08  /* bilinear warps; anti-aliased polygons         */
#define VN_TASK_WORKER_BITS 0x0F
#define VN_TASK_COVERS 0x100     /* sets every pixel of its area                  */

/* One task, allocated downwards from the end of its issue's buffer. */
struct VnTask {
  VnTask* Next;
  int16_t Kind;
  uint16_t Flags;
  int16_t X1;                   /* destination area in surface pixels, clipped;  */
  int16_t Y1;                   /* the second corner lies outside                */
  int16_t X2;
  int16_t Y2;
  void* Data;                   /* the kind's record, shared by split pieces     */
};

struct VnIssueList;

/* An issue: this header, then the task buffer (one heap block, counted in
   VnResourcesMemory). Data records rise from the buffer start, task records
   fall from its end. */
struct VnIssue {
  VnIssueList* List;            /* the list it is in, or null                    */
  VnIssue* Next;                /* older                                         */
  VnIssue* Prev;                /* newer                                         */
  VnSurface* Surface;           /* destination                                   */
  VnTask* Tasks;                /* newest first until flushed, then in drawing order */
  int32_t Busy;                 /* non-zero while executed or completed          */
  uint8_t* DataPtr;             /* next free data byte                           */
  uint8_t* TaskPtr;             /* lowest task record                            */
  uint8_t* BufferEnd;
  int32_t OperationBase;        /* bytes in use when the current operation began */
  int32_t OperationPeak;        /* most bytes one operation took in this buffer  */
};

/* One of the five issue lists (insertion at the head, oldest at the tail). */
struct VnIssueList {
  VnIssue* Head;
  VnIssue* Tail;
};

/* Issues collecting tasks, flushed and waiting, being executed, executed and
   waiting for completion, and completed buffers kept for reuse. */
extern VnIssueList VnIssuesUsed;
extern VnIssueList VnIssuesPending;
extern VnIssueList VnIssuesRunning;
extern VnIssueList VnIssuesFinished;
extern VnIssueList VnIssuesReady;

/* Every task data allocation starts on a multiple of this many bytes from
   the buffer start and takes its size rounded up to it; consecutive
   allocations lie back to back only when their sizes are multiples of it. */
#define VN_TASK_DATA_ALIGN 8
/* A size rounded up to it, in 64 bits: any size of unknown range. */
constexpr int64_t VnTaskDataBytes(int64_t aSize) {
  return (aSize + (VN_TASK_DATA_ALIGN - 1)) & ~(int64_t)(VN_TASK_DATA_ALIGN - 1);
}
/* The same for the sizes of records, known to fit in 32 bits (near
   INT32_MAX this form wraps to a negative size). */
constexpr int32_t VnTaskDataSize(int32_t aSize) { return (int32_t)VnTaskDataBytes(aSize); }

/* Recording, as the drawing operations call it. */

/* The issue collecting tasks for the surface: its open issue (whose
   operation base is set to the bytes now in use), or a ready or new one.
   Flushed drawing is executed first. Out of memory: error 40, null. */
VnIssue* VnInitIssue(VnSurface* aSurface, void* aUnused);

/* Whether aBytes of task data and one task record fit an empty issue. */
int32_t VnFitsEmptyIssue(int64_t aBytes);

/* For one drawing operation larger than an issue: flushes the surface's
   open issue and opens a fresh one whose buffer holds aBytes of task data
   and a task record besides an issue's usual room (so that later drawing
   may join it); when completed it is freed, not kept for reuse. Null, and
   nothing reported, when its memory cannot be had. */
VnIssue* VnInitLargeIssue(VnSurface* aSurface, int32_t aBytes);

/* aSize bytes for a task record's data, rounded up to VN_TASK_DATA_ALIGN;
   null unless a task record still fits behind them. */
void* VnAllocTaskData(VnIssue* aIssue, int32_t aSize);

/* A task record: with aAfter null a new, unfilled task at the head of the
   list; otherwise a copy of aAfter linked right behind it. Null when no task
   record fits. */
VnTask* VnAllocTask(VnIssue* aIssue, VnTask* aAfter);

/* aCount copies of aAfter, each linked right behind it (so the last one
   allocated comes first); returns the last. Null when aCount <= 0 or fewer
   than aCount records fit. */
VnTask* VnAllocTasks(VnIssue* aIssue, int32_t aCount, VnTask* aAfter);

/* Gives back the task data from aData on (when it lies within the used
   data). */
void VnFreeTaskData(VnIssue* aIssue, void* aData);

/* Ends one drawing operation on the surface's open issue and flushes it when
   it is nearly full; 1, or 0 when the surface has no open issue. */
int32_t VnDoneIssue(VnSurface* aSurface);

/* Flushing and waiting. */

/* Flushes the surface's open issue (null: the oldest collecting issue):
   drops hidden tasks, puts the tasks into drawing order and queues the
   issue; issues that still read the destination are flushed before. Then
   executes the queue and cleans the surface cache. 1 when an issue was
   flushed. */
int32_t VnFlushTasks(VnSurface* aSurface);

/* Executes drawing until no flushed issue draws into the surface and, with
   aWrite, until no task reads it. Non-zero when something was flushed. */
int32_t VnWaitForSurface(VnSurface* aSurface, int32_t aWrite);

/* Executes and completes all flushed issues, oldest first. */
void ProcessIssues(void);

/* The steps of a flush: removing and trimming tasks hidden under later ones
   that set every pixel (on the list still newest first), and reversing the
   list into drawing order (both of the last two do that). */
void VnEliminateTasks(VnIssue* aIssue);
void VnReorderTasks(VnIssue* aIssue);
void VnReverseTasks(VnIssue* aIssue);

/* Releases what the issue's tasks hold, eliminated tasks included: source
   and mask references, glyph locks. */
void VnCompleteTasks(VnIssue* aIssue);

/* Diagnostics. */

/* The number of tasks in the list, the area of the tasks that replace pixels
   and the area of those that blend. */
void VnCountTasks(VnIssue* aIssue, int32_t* aCount, int32_t* aReplacingArea,
                  int32_t* aBlendingArea);

/* Called after every executed task while set. */
typedef void (*VnTraceTasksProcType)(VnSurface* aSurface, VnTask* aTask, void* aArg1, void* aArg2);
extern VnTraceTasksProcType VnTraceTasksProc;
extern void* VnTraceTasksArg1;
extern void* VnTraceTasksArg2;

/* Stores the trace procedure and its two arguments (null ends tracing). */
void VnTraceTasks(VnTraceTasksProcType aProc, void* aArg1, void* aArg2);

/* Start of the task module: 1. */
int32_t VnGfxTasksInit(void);

/*******************************************************************************
 * Task data records
 *
 * Coordinates are surface pixels (the destination frame's origin added);
 * colours are packed with VnPackColor, in the order top-left, top-right,
 * bottom-right, bottom-left. A task's own area is the clipped part to draw;
 * the record keeps the unclipped geometry, so split pieces share it.
 *
 * What a record holds: the recording operation raises the reference count
 * of every source and mask surface it stores by one and passes one lock of
 * every glyph of a text record to it; VnCompleteTasks gives back exactly
 * these (one reference less, one glyph lock less) and clears the pointers
 * and the glyph count, so pieces sharing a record release it once.
 ******************************************************************************/

/* x1, y1, x2, y2, the second corner outside. */
struct VnTaskRect {
  int16_t X1;
  int16_t Y1;
  int16_t X2;
  int16_t Y2;
};

/* Index of a corner colour in the Colors arrays. */
#define VN_CORNER_TL 0
#define VN_CORNER_TR 1
#define VN_CORNER_BR 2
#define VN_CORNER_BL 3

/* Kind 1: fill of the gradient rectangle (the whole filled rectangle). */
struct VnFillTaskData {
  VnTaskRect Rect;
  uint32_t Colors[4];
};

/* Kind 2: copy; (SrcX, SrcY) is the source position of Rect's top-left. */
struct VnCopyTaskData {
  VnTaskRect Rect;
  int16_t SrcX;
  int16_t SrcY;
  VnSurface* Source;
  uint32_t Colors[4];
};

/* Kind 3: tile of the source rectangle; (OffsetX, OffsetY) is where in the
   tile Rect's top-left falls. */
struct VnTileTaskData {
  VnTaskRect Rect;
  VnTaskRect Tile;
  int16_t OffsetX;
  int16_t OffsetY;
  VnSurface* Source;
  uint32_t Colors[4];
};

/* A destination corner of a warp: position and weight (1 for affine). */
struct VnWarpCorner {
  float X;
  float Y;
  float W;
};

/* Kinds 4 (perspective), 5 (affine) and 6 (scaling) warps: the destination
   corners of the source's top-left, top-right, bottom-right and bottom-left;
   the colours spread over the source rectangle. Area is the task's area as
   recorded: a row's run is laid out as within it, so that a piece left by
   the elimination of hidden tasks draws what the whole task draws there
   (an empty Area: the task's own area). */
struct VnWarpTaskData {
  VnWarpCorner Corners[4];
  VnTaskRect SrcRect;
  VnSurface* Source;
  uint32_t Colors[4];
  VnTaskRect Area;
};

/* Tint modes of a filter. */
#define VN_TINT_BY_OPACITY 2
#define VN_TINT_BY_LUMINANCE 3

/* Kind 7: filter (mask, tint and blur). Source and mask positions are those
   of Rect's top-left; the frames are the valid areas in their surfaces
   (the mask's all zero without a mask). */
struct VnFilterTaskData {
  VnTaskRect Rect;
  VnTaskRect SrcFrame;
  int16_t SrcX;
  int16_t SrcY;
  VnTaskRect MaskFrame;
  int16_t MaskX;
  int16_t MaskY;
  VnSurface* Source;
  VnSurface* Mask;              /* or null                                       */
  uint8_t OutsideMask;          /* draw outside the mask (inverted mask)         */
  uint8_t MaskFirst;            /* 1: mask and tint before the blur              */
  int16_t BlurRadius;           /* 0 to 64                                       */
  uint8_t Bounded;              /* the blur window stops at the source frame     */
  int16_t TintMode;             /* VN_TINT_BY_OPACITY, VN_TINT_BY_LUMINANCE, else none */
  float TintFactor;
  uint32_t TintColor;
  int16_t Opacity;              /* 0 to 255                                      */
};

/* Kind 8: line from (X1, Y1) to (X2, Y2), the second end excluded. The
   end points are 32-bit: a line reaching beyond the 16-bit range keeps its
   slope and the steps of its start point; execution walks only the steps
   inside the task's area. */
struct VnLineTaskData {
  int32_t X1;
  int32_t Y1;
  int32_t X2;
  int32_t Y2;
  uint32_t Color1;
  uint32_t Color2;
};

/* One glyph of a text task: its top-left before the offset, and the glyph,
   whose lock the task holds until it is completed. */
struct VnTextTaskGlyph {
  int32_t X;
  int32_t Y;
  VnGlyph* Glyph;
};

/* Kind 9: text; the glyph entries follow the head, each allocated on its
   own (VnAllocTaskData of sizeof(VnTextTaskGlyph)). */
struct VnTextTaskData {
  VnTaskRect Rect;              /* the text's box                                */
  int16_t OffsetX;              /* added to every glyph position                 */
  int16_t OffsetY;
  int16_t NoOfGlyphs;
  int16_t Orientation;          /* 0, 90, 180 or 270                             */
  uint32_t Colors[4];
};

/* The glyph entry i of a text record. */
inline VnTextTaskGlyph* VnTextTaskGlyphAt(VnTextTaskData* aData, int32_t aIndex) {
  uint8_t* first = reinterpret_cast<uint8_t*>(aData) + VnTaskDataSize((int32_t)sizeof(VnTextTaskData));
  return reinterpret_cast<VnTextTaskGlyph*>(
      first + (uint32_t)aIndex * (uint32_t)VnTaskDataSize((int32_t)sizeof(VnTextTaskGlyph)));
}

/* Kind 10: polygon; the edge list (the polygon rasteriser's form, ended by a
   zero word) follows the head. */
struct VnPolygonTaskData {
  VnTaskRect Rect;
  int16_t FillRule;             /* 1 non-zero winding, 0 even-odd                */
  int16_t Unused;               /* 0                                             */
  uint32_t Colors[4];
};

/* The edge list of a polygon record. */
inline int32_t* VnPolygonTaskEdges(VnPolygonTaskData* aData) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(aData) +
                                    VnTaskDataSize((int32_t)sizeof(VnPolygonTaskData)));
}

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnTextTaskData) == 32, "text record head: 32 bytes");
static_assert(sizeof(VnTextTaskGlyph) == 12, "text glyph entry: 12 bytes");
static_assert(sizeof(VnTask) == 20, "task record: five words");
#endif

/*******************************************************************************
 * Task execution
 ******************************************************************************/

/* Carries out the tasks of a flushed issue in order on its destination,
   choosing each task's row worker from the worker tables. Tasks whose
   surfaces cannot be locked are skipped; a scratch surface of a blur that
   cannot be created reports 420 to 424 and skips the task. */
void VnExecuteTasks(VnIssue* aIssue);

#endif /* VNGFX_CORE_H */
