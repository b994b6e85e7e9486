/*
 * Graphics engine: fonts and text drawing.
 *
 * Measuring and drawing share one walk over the text: skipped characters
 * are passed over, the font reader's shaper turns the rest cluster by
 * cluster into glyphs, and each glyph gets its kerning (and, for space
 * clusters, its share of the justification) before the pen moves on. The
 * visitors below decide what a glyph means to each operation.
 *
 * Drawing records one text task per row (or more when the glyph cache or
 * the issue runs out of room on the way): every recorded glyph is placed in
 * the glyph cache, rendered there when it is new, and its lock passes to
 * the task, which releases it when it is completed. Nothing may flush the
 * issue that collects the task while glyph entries are still being added,
 * so the walk completes its task before it flushes anything.
 */
#include "vnerrors.h"
#include "vngfx.h"
#include "vndraw_internal.h"
#include "vngfx_internal.h"
#include "vntext_internal.h"
#include "vnresfmt.h"

using namespace vndraw;

namespace {

/* Shaping works on at most this many characters and glyphs at a time. */
constexpr int32_t kClusterSize = 8;

/* The longest name a font query passes on. */
constexpr int32_t kQueryNameLength = 31;

constexpr VnChar kLineFeed = 0x000A;

using vntext::ClampToInt32;
using vntext::Max;
using vntext::Min;

using vngfx::Max64;
using vngfx::Min64;

/* Sums that wrap as on the board instead of overflowing. */
int32_t Add(int32_t aA, int32_t aB) { return (int32_t)((uint32_t)aA + (uint32_t)aB); }

using vntext::IsSkipped;
using vntext::IsJustifySpace;

/* The number of characters to use: up to the first 0 character, and no
   more than a count that is not negative. */
int32_t TextLength(const VnChar* aString, int32_t aCount) {
  if (aString == nullptr) return 0;
  int32_t length = 0;
  while ((aCount < 0 || length < aCount) && aString[length] != 0) length++;
  return length;
}

/*******************************************************************************
 * The walk
 ******************************************************************************/

/* The 16.16 spreading of the extra width over the space clusters. */
struct Justification {
  bool Active = false;
  int64_t Step = 0;
  int64_t Accumulator = 0x8000;

  /* The whole pixels the next space cluster gets. */
  int32_t Next() {
    Accumulator += Step;
    const int64_t whole = Accumulator >> 16;
    Accumulator &= 0xFFFF;
    return ClampToInt32(whole);
  }
};

/* One glyph of the walk: the glyph (whose lock the visitor owns), its
   metrics, the kerning (with the justification) and the pen before it. */
struct GlyphStep {
  VnGlyph* Glyph;
  int32_t Code;
  int32_t Kerning;
  int32_t OffsetX;
  int32_t OffsetY;
  int32_t Pen;
  int32_t Left;          /* pen + kerning + x offset + origin x           */
  int32_t Width;
  int32_t Height;
  int32_t OriginX;
  int32_t OriginY;
};

/* The glyph with flush-and-retry: flushing may free room in the glyph
   cache (the pending text tasks release their glyphs). */
VnGlyph* GetGlyphFlushing(VnFont* aFont, int32_t aCode) {
  VnGlyph* glyph;
  while ((glyph = GetGlyph(aFont, aCode)) == nullptr)
    if (!VnFlushTasks(nullptr)) break;
  return glyph;
}

/* What measuring does with the walk's events; drawing overrides them. */
struct Measure {
  /* The glyph of the code, locked, or null (left out). */
  VnGlyph* Fetch(VnFont* aFont, int32_t aCode) { return GetGlyphFlushing(aFont, aCode); }
  /* A character the shaper could not consume. */
  void Unshaped(VnFont* aFont, VnChar aChar) {
    (void)aFont;
    (void)aChar;
  }
  /* A glyph; the visitor takes over its lock. False ends the walk. */
  bool Glyph(const GlyphStep& aStep) {
    VnFreeGlyph(aStep.Glyph);
    return true;
  }
  /* After the pen moved past the glyph. */
  void Advanced(const GlyphStep& aStep, int32_t aPen, int32_t aAdvance) {
    (void)aStep;
    (void)aPen;
    (void)aAdvance;
  }
  /* After a cluster of aChars characters that took the pen from aBefore to
     aAfter. False ends the walk. */
  bool Cluster(int32_t aChars, int32_t aBefore, int32_t aAfter) {
    (void)aChars;
    (void)aBefore;
    (void)aAfter;
    return true;
  }
};

/* Walks aLength characters of the text; returns the pen position at the
   end (or where the visitor stopped). */
template <class TVisitor>
int32_t WalkText(VnFont* aFont, const VnChar* aText, int32_t aLength, Justification* aJustify,
                 TVisitor* aVisitor) {
  void* shaper = VnFntInitShaper();
  int32_t codes[kClusterSize], offsetsX[kClusterSize], offsetsY[kClusterSize];
  int32_t adjustments[kClusterSize];
  int32_t pen = 0;
  int32_t predecessor = 0;
  int32_t position = 0;
  for (;;) {
    while (position < aLength && IsSkipped(aText[position])) {
      if (aText[position] == kLineFeed) predecessor = 0;
      position++;
    }
    if (position >= aLength) break;

    const VnChar* cluster = aText + position;
    int32_t glyphs = kClusterSize;
    int32_t chars = VnFntShapeCluster(aFont->Font, cluster, Min(kClusterSize, aLength - position), 0,
                                      codes, offsetsX, offsetsY, adjustments, &glyphs, nullptr);
    if (chars <= 0) {
      chars = 1;
      glyphs = 1;
      codes[0] = offsetsX[0] = offsetsY[0] = adjustments[0] = 0;
      aVisitor->Unshaped(aFont, cluster[0]);
    }
    chars = Min(chars, aLength - position);
    glyphs = Max(0, Min(glyphs, kClusterSize));

    int32_t justification =
        aJustify != nullptr && aJustify->Active && IsJustifySpace(cluster[0]) ? aJustify->Next() : 0;
    const int32_t before = pen;
    bool stop = false;
    for (int32_t i = 0; i < glyphs && !stop; i++) {
      const int32_t code = codes[i];
      VnGlyph* glyph = aVisitor->Fetch(aFont, code);
      if (glyph == nullptr) {
        predecessor = 0;
        continue;
      }
      GlyphStep step;
      step.Glyph = glyph;
      step.Code = code;
      step.Kerning = Add(predecessor != 0 ? VnFntGetKerning(aFont->Font, predecessor, code) : 0,
                         justification);
      justification = 0;
      step.OffsetX = offsetsX[i];
      step.OffsetY = offsetsY[i];
      step.Pen = pen;
      step.Width = glyph->Width;
      step.Height = glyph->Height;
      step.OriginX = glyph->OriginX;
      step.OriginY = glyph->OriginY;
      step.Left = Add(Add(pen, step.Kerning), Add(step.OffsetX, step.OriginX));
      const int32_t advance = glyph->Advance;
      if (!aVisitor->Glyph(step)) {
        stop = true;
        break;
      }
      pen = Add(pen, Add(step.Kerning, Add(adjustments[i], advance)));
      aVisitor->Advanced(step, pen, advance);
      predecessor = code;
    }
    position += chars;
    if (stop || !aVisitor->Cluster(chars, before, pen)) break;
  }
  VnFntDoneShaper(shaper);
  return pen;
}

int32_t TextAdvance(VnFont* aFont, const VnChar* aText, int32_t aLength) {
  Measure measure;
  return WalkText(aFont, aText, aLength, nullptr, &measure);
}

/* The justification of a row to aWidth pixels (inactive for a width of 0
   or less, a text at least as wide, or one without spaces). */
Justification Justify(VnFont* aFont, const VnChar* aText, int32_t aLength, int32_t aWidth) {
  Justification justification;
  if (aWidth <= 0) return justification;
  const int64_t extra = (int64_t)aWidth - TextAdvance(aFont, aText, aLength);
  if (extra <= 0) return justification;
  int32_t spaces = 0;
  for (int32_t i = 0; i < aLength; i++)
    if (IsJustifySpace(aText[i])) spaces++;
  if (spaces == 0) return justification;
  justification.Active = true;
  justification.Step = VnDivInt64(extra * 65536, spaces);
  return justification;
}

/*******************************************************************************
 * Measuring visitors
 ******************************************************************************/

struct Extent : Measure {
  VnRect Box{0, 0, 0, 0};

  bool Glyph(const GlyphStep& aStep) {
    const int32_t inkX = Add(aStep.OriginX, aStep.OffsetX);
    const int32_t inkY = Add(aStep.OriginY, aStep.OffsetY);
    if (aStep.Pen == 0) Box.X1 = inkX;
    Box.Y1 = Min(Box.Y1, inkY);
    Box.Y2 = Max(Box.Y2, Add(inkY, aStep.Height));
    Box.X2 = Max(Box.X2, Add(aStep.Left, aStep.Width));
    return Measure::Glyph(aStep);
  }
  void Advanced(const GlyphStep& aStep, int32_t aPen, int32_t aAdvance) {
    if (Add(Add(aStep.OriginX, aStep.OffsetX), aStep.Width) == 0 && aAdvance != 0)
      Box.X2 = Max(Box.X2, aPen);
  }
};

struct ColumnAtPosition : Measure {
  int32_t Remaining;
  int32_t Column = 0;

  bool Cluster(int32_t aChars, int32_t aBefore, int32_t aAfter) {
    const int32_t width = (int32_t)((uint32_t)aAfter - (uint32_t)aBefore);
    if (width / 2 >= Remaining) return false;
    Remaining = (int32_t)((uint32_t)Remaining - (uint32_t)width);
    Column += aChars;
    return true;
  }
};

struct PositionAtColumn : Measure {
  int32_t Remaining;
  bool Stopped = false;
  int32_t Position = 0;

  bool Cluster(int32_t aChars, int32_t aBefore, int32_t aAfter) {
    (void)aAfter;
    if (Remaining >= aChars) {
      Remaining -= aChars;
      return true;
    }
    Stopped = true;
    Position = aBefore;
    return false;
  }
};

/*******************************************************************************
 * Drawing
 ******************************************************************************/

/* The text frame of a destination rectangle: x along the text, y down from
   the glyphs' tops, (0, 0) at the rectangle's corner that is top-left in
   the frame. Points, not pixels: a rectangle maps by its two corners. */
struct TextFrame {
  int32_t Orientation;
  int64_t X1, Y1, X2, Y2;       /* the destination rectangle               */

  void ToDestination(int64_t aU, int64_t aV, int64_t* aX, int64_t* aY) const {
    switch (Orientation) {
      case 90: *aX = X1 + aV; *aY = Y2 - aU; break;
      case 180: *aX = X2 - aU; *aY = Y2 - aV; break;
      case 270: *aX = X2 - aV; *aY = Y1 + aU; break;
      default: *aX = X1 + aU; *aY = Y1 + aV; break;
    }
  }
  void ToFrame(int64_t aX, int64_t aY, int64_t* aU, int64_t* aV) const {
    switch (Orientation) {
      case 90: *aU = Y2 - aY; *aV = aX - X1; break;
      case 180: *aU = X2 - aX; *aV = Y2 - aY; break;
      case 270: *aU = aY - Y1; *aV = X2 - aX; break;
      default: *aU = aX - X1; *aV = aY - Y1; break;
    }
  }
};

/* A rectangle of 64-bit corners. */
struct Box64 {
  int64_t X1, Y1, X2, Y2;
};

Box64 FrameBox(const TextFrame& aFrame, const VnRect& aArea) {
  int64_t u1, v1, u2, v2;
  aFrame.ToFrame(aArea.X1, aArea.Y1, &u1, &v1);
  aFrame.ToFrame(aArea.X2, aArea.Y2, &u2, &v2);
  return Box64{Min64(u1, u2), Min64(v1, v2), Max64(u1, u2), Max64(v1, v2)};
}

Box64 DestinationBox(const TextFrame& aFrame, const Box64& aBox) {
  int64_t x1, y1, x2, y2;
  aFrame.ToDestination(aBox.X1, aBox.Y1, &x1, &y1);
  aFrame.ToDestination(aBox.X2, aBox.Y2, &x2, &y2);
  return Box64{Min64(x1, x2), Min64(y1, y2), Max64(x1, x2), Max64(y1, y2)};
}

/* Why a glyph could not be recorded on the current task. */
enum RecordFailure { kRecorded, kNoPlace, kNotRendered, kNoEntryMemory };

/* The fonts whose glyph too large for the glyph cache has been reported.
   Such a glyph can never be drawn, whatever the cache holds, so error 148
   is printed once per font, not at every text that shows it (a damaged
   font may have hundreds of them on one screen). A font leaves the list
   when it is freed; the list empties when the engine starts. With more
   such fonts open at once than it holds, the others report every time. */
constexpr int32_t kTooLargeFonts = 8;
const VnFont* TooLargeFonts[kTooLargeFonts];

void ReportTooLarge(const VnFont* aFont, int32_t aCode) {
  int32_t free = -1;
  for (int32_t i = 0; i < kTooLargeFonts; i++) {
    if (TooLargeFonts[i] == aFont) return;
    if (TooLargeFonts[i] == nullptr && free < 0) free = i;
  }
  if (free >= 0) TooLargeFonts[free] = aFont;
  VnErrorSD(kErrorGlyphTooLarge, aFont->Name, aCode);
}

void ForgetTooLarge(const VnFont* aFont) {
  for (const VnFont*& font : TooLargeFonts)
    if (font == aFont) font = nullptr;
}

struct Draw : Measure {
  const DrawDestination* Destination;
  VnSurface* Surface;
  VnFont* Font;
  int32_t FrameOriginX, FrameOriginY;
  TextFrame Frame;
  VnRect Area;                  /* the visible area, frame-relative          */
  Box64 FrameArea;              /* the same in the text frame                */
  int64_t VisibleMin, VisibleMax; /* the visible range in text x             */
  VnPoint Origin;
  int16_t Orientation;
  uint32_t Colors[4];
  uint16_t Flags;

  /* The task being collected. */
  VnIssue* Issue = nullptr;
  VnTextTaskData* Head = nullptr;
  int32_t SmallestX = 0, LargestX = 0;
  bool AnyRecorded = false;
  bool Aborted = false;

  /* Opens the issue and the record head of a new task; false (after error
     131) when there is no issue. */
  bool OpenTask() {
    Issue = VnInitIssue(Surface, nullptr);
    if (Issue != nullptr)
      Head = static_cast<VnTextTaskData*>(VnAllocTaskData(Issue, (int32_t)sizeof(VnTextTaskData)));
    if (Issue == nullptr || Head == nullptr) {
      if (Issue != nullptr) VnDoneIssue(Surface);
      Issue = nullptr;
      VnErrorPD(kErrorTextNoIssue, Destination->Bitmap, 0);
      return false;
    }
    Head->Rect.X1 = ToTaskCoordinate(Frame.X1 + FrameOriginX);
    Head->Rect.Y1 = ToTaskCoordinate(Frame.Y1 + FrameOriginY);
    Head->Rect.X2 = ToTaskCoordinate(Frame.X2 + FrameOriginX);
    Head->Rect.Y2 = ToTaskCoordinate(Frame.Y2 + FrameOriginY);
    Head->OffsetX = ToTaskCoordinate(-(int64_t)Origin.X);
    Head->OffsetY = ToTaskCoordinate(-(int64_t)Origin.Y);
    Head->NoOfGlyphs = 0;
    Head->Orientation = Orientation;
    for (int32_t i = 0; i < 4; i++) Head->Colors[i] = Colors[i];
    return true;
  }

  /* Finishes the task being collected (CompleteDrawTextTask): its area is
     the visible area narrowed along the text to the recorded glyphs' span.
     A task without glyphs or without area gives its record back. */
  void CompleteDrawTextTask() {
    if (Issue == nullptr) return;
    Box64 span = FrameArea;
    span.X1 = Max64(span.X1, (int64_t)SmallestX - Origin.X);
    span.X2 = Min64(span.X2, (int64_t)LargestX - Origin.X);
    const Box64 box = DestinationBox(Frame, span);
    VnTask* task = nullptr;
    if (Head->NoOfGlyphs > 0 && span.X1 < span.X2 && span.Y1 < span.Y2)
      task = VnAllocTask(Issue, nullptr);
    if (task == nullptr) {
      for (int32_t i = 0; i < Head->NoOfGlyphs; i++) VnFreeGlyph(VnTextTaskGlyphAt(Head, i)->Glyph);
      VnFreeTaskData(Issue, Head);
    } else {
      task->Kind = VN_TASK_TEXT;
      task->Flags = Flags;
      task->X1 = ToTaskCoordinate(Max64(box.X1, Area.X1) + FrameOriginX);
      task->Y1 = ToTaskCoordinate(Max64(box.Y1, Area.Y1) + FrameOriginY);
      task->X2 = ToTaskCoordinate(Min64(box.X2, Area.X2) + FrameOriginX);
      task->Y2 = ToTaskCoordinate(Min64(box.Y2, Area.Y2) + FrameOriginY);
      task->Data = Head;
    }
    VnDoneIssue(Surface);
    Issue = nullptr;
    Head = nullptr;
  }

  /* Completes the task and flushes all pending drawing. */
  void FlushAll() {
    CompleteDrawTextTask();
    while (VnFlushTasks(nullptr)) {
    }
  }

  VnGlyph* Fetch(VnFont* aFont, int32_t aCode) {
    VnGlyph* glyph;
    while ((glyph = GetGlyph(aFont, aCode)) == nullptr) {
      CompleteDrawTextTask();
      if (!VnFlushTasks(nullptr)) break;
    }
    if (glyph == nullptr) VnErrorSD(kErrorGlyphFailed, aFont->Name, aCode);
    return glyph;
  }

  void Unshaped(VnFont* aFont, VnChar aChar) { VnErrorSD(kErrorNoGlyph, aFont->Name, aChar); }

  /* Places the glyph, renders it when it is new there and adds its entry
     to the task. */
  RecordFailure TryRecord(const GlyphStep& aStep) {
    VnGlyph* glyph = aStep.Glyph;
    int32_t placed = 0;
    if (!VnMapGlyph(glyph, &placed)) return kNoPlace;
    if (placed) {
      VnSurfaceLock lock;
      if (!VnLockGlyphCache(glyph, VN_LOCK_GLYPH_WRITE, &lock)) {
        /* Recorded without pixels; unplaced, so that it is drawn from the
           cache only once it is rendered. */
        VnErrorSD(kErrorGlyphCacheLock, Font->Name, aStep.Code);
        UnmapGlyph(glyph);
      } else {
        const int32_t rendered = VnFntLoadGlyph(Font->Font, aStep.Code, &lock);
        VnUnlockGlyphCache(glyph, &lock);
        if (!rendered) {
          VnErrorSD(kErrorGlyphRender, Font->Name, aStep.Code);
          UnmapGlyph(glyph);
          return kNotRendered;
        }
      }
    }
    if (Head->NoOfGlyphs >= INT16_MAX) return kNoEntryMemory;
    VnTextTaskGlyph* entry =
        static_cast<VnTextTaskGlyph*>(VnAllocTaskData(Issue, (int32_t)sizeof(VnTextTaskGlyph)));
    if (entry == nullptr) return kNoEntryMemory;
    entry->X = aStep.Left;
    entry->Y = Add(aStep.OffsetY, aStep.OriginY);
    entry->Glyph = glyph;
    const int32_t right = Add(aStep.Left, aStep.Width);
    if (Head->NoOfGlyphs == 0) {
      SmallestX = aStep.Left;
      LargestX = right;
    } else {
      SmallestX = Min(SmallestX, aStep.Left);
      LargestX = Max(LargestX, right);
    }
    Head->NoOfGlyphs++;
    return kRecorded;
  }

  bool Glyph(const GlyphStep& aStep) {
    VnGlyph* glyph = aStep.Glyph;
    if (!AnyRecorded && (int64_t)aStep.Left + aStep.Width <= VisibleMin) {
      VnFreeGlyph(glyph);
      return true;
    }
    if (aStep.Left >= VisibleMax) {
      VnFreeGlyph(glyph);
      return false;
    }
    if (Issue == nullptr && !OpenTask()) {
      VnFreeGlyph(glyph);
      Aborted = true;
      return false;
    }
    if (aStep.Width + 1 >= VnMaxGlyphSurfaceWidth || aStep.Height + 1 >= VnMaxGlyphSurfaceHeight) {
      ReportTooLarge(Font, aStep.Code);
      VnFreeGlyph(glyph);
      return true;
    }
    /* A failure is tried once more on a new task after all pending drawing
       (which releases the glyphs of the cache) is done; a glyph that fails
       again can never be had and is left out. */
    for (int32_t attempt = 0;; attempt++) {
      const RecordFailure failure = TryRecord(aStep);
      if (failure == kRecorded) {
        AnyRecorded = true;
        return true;
      }
      if (attempt > 0) {
        if (failure == kNoPlace) ReportTooLarge(Font, aStep.Code);
        if (failure == kNoEntryMemory) VnErrorSD(kErrorGlyphFailed, Font->Name, aStep.Code);
        VnFreeGlyph(glyph);
        return true;
      }
      FlushAll();
      if (!OpenTask()) {
        VnFreeGlyph(glyph);
        Aborted = true;
        return false;
      }
    }
  }
};

}  // namespace

/*******************************************************************************
 * Fonts
 ******************************************************************************/

VnFont* VnLoadFont(const VnFontResource* aResource) {
  VnStackCheck();
  if (aResource == nullptr) {
    VnErrorPD(kErrorFontRefused, nullptr, 0);
    return nullptr;
  }
  const VnFontResource* font = VnFntOpen(aResource);
  if (font == nullptr) {
    VnErrorSD(kErrorFontRefused, aResource->Name, 0);
    return nullptr;
  }
  const char* name = VnFntGetResourceName(font);
  int32_t ascent = 0, descent = 0, leading = 0;
  if (!VnFntGetMetrics(font, &ascent, &descent, &leading)) {
    VnFntClose(font);
    VnErrorSD(kErrorNoFontMetrics, name, 0);
    return nullptr;
  }
  VnFont* record;
  while ((record = static_cast<VnFont*>(VnAlloc((int32_t)sizeof(VnFont)))) == nullptr) {
    if (!VnImmediateReclaimMemory(kErrorNoFontMemory)) {
      VnFntClose(font);
      VnError(kErrorNoFontMemory);
      return nullptr;
    }
  }
  record->Ascent = ascent;
  record->Descent = descent;
  record->Leading = leading;
  record->Resource = aResource;
  record->Font = font;
  record->Name = name;
  VnCountResourcesMemory((int32_t)sizeof(VnFont));
  return record;
}

void VnFreeFont(VnFont* aFont) {
  VnStackCheck();
  if (aFont == nullptr) return;
  ForgetTooLarge(aFont);
  VnFntClose(aFont->Font);
  VnFree(aFont);
  VnCountResourcesMemory(-(int32_t)sizeof(VnFont));
}

void VnForgetTooLargeGlyphFonts(void) {
  for (const VnFont*& font : TooLargeFonts) font = nullptr;
}

const VnFontResource* VnGetFontResource(VnString aName, int32_t aArg1, int32_t aArg2,
                                        int32_t aArg3, float aArg4, int32_t aArg5,
                                        uint8_t aArg6, int32_t aArg7, uint8_t aArg8) {
  VnStackCheck();
  char name[kQueryNameLength + 1];
  int32_t length = 0;
  if (aName != nullptr)
    for (; length < kQueryNameLength && aName[length] != 0; length++)
      name[length] = aName[length] >= 256 ? ' ' : (char)aName[length];
  name[length] = 0;
  return VnFntGetResource(name, aArg1, aArg2, aArg3, aArg4, aArg5, aArg6, aArg7, aArg8);
}

VnGlyph* GetGlyph(VnFont* aFont, int32_t aGlyphCode) {
  if (aFont == nullptr) return nullptr;
  VnGlyph* glyph = VnFindGlyph(aFont->Resource, aGlyphCode);
  if (glyph != nullptr) return glyph;
  if (aGlyphCode == -1) return VnCreateGlyph(aFont->Resource, -1, 0, 0, 0, 0, 0);
  int32_t originX, originY, width, height, advance;
  if (!VnFntGetGlyphMetrics(aFont->Font, aGlyphCode, &originX, &originY, &width, &height,
                            &advance)) {
    VnErrorSD(kErrorNoGlyph, aFont->Name, aGlyphCode);
    return nullptr;
  }
  return VnCreateGlyph(aFont->Resource, aGlyphCode, originX, originY, width, height, advance);
}

/*******************************************************************************
 * Measuring
 ******************************************************************************/

int32_t VnGetTextAdvance(VnFont* aFont, const VnChar* aString, int32_t aCount) {
  VnStackCheck();
  if (aCount == 0) return 0;
  if (aFont == nullptr) {
    VnErrorPD(kErrorAdvanceNoFont, nullptr, 0);
    return 0;
  }
  return TextAdvance(aFont, aString, TextLength(aString, aCount));
}

VnRect VnGetTextExtent(VnFont* aFont, const VnChar* aString, int32_t aCount) {
  VnStackCheck();
  Extent extent;
  if (aCount == 0) return extent.Box;
  if (aFont == nullptr) {
    VnErrorPD(kErrorExtentNoFont, nullptr, 0);
    return extent.Box;
  }
  WalkText(aFont, aString, TextLength(aString, aCount), nullptr, &extent);
  return extent.Box;
}

namespace {

/* The walk of the column and position queries: the text justified to
   aJustifyWidth, with a visitor that counts aRemaining (pixels or
   characters) down. false with *aResult set when there is nothing to walk:
   0 for no text or no font (the latter after reporting aNoFontError), -1
   for a negative aRemaining. Else true with *aResult the pen position where
   the walk ended. */
template <class TVisitor>
bool WalkJustifiedText(VnFont* aFont, const VnChar* aString, int32_t aCount, int32_t aRemaining,
                       int32_t aJustifyWidth, int32_t aNoFontError, TVisitor* aVisitor,
                       int32_t* aResult) {
  *aResult = 0;
  if (aCount == 0) return false;
  if (aFont == nullptr) {
    VnErrorPD(aNoFontError, nullptr, 0);
    return false;
  }
  *aResult = -1;
  if (aRemaining < 0) return false;
  const int32_t length = TextLength(aString, aCount);
  Justification justification = Justify(aFont, aString, length, aJustifyWidth);
  aVisitor->Remaining = aRemaining;
  *aResult = WalkText(aFont, aString, length, &justification, aVisitor);
  return true;
}

}  // namespace

int32_t VnGetTextColumnAtPosition(VnFont* aFont, const VnChar* aString, int32_t aCount,
                                  int32_t aX, int32_t aJustifyWidth) {
  VnStackCheck();
  ColumnAtPosition walk;
  int32_t result;
  if (!WalkJustifiedText(aFont, aString, aCount, aX, aJustifyWidth, kErrorColumnNoFont, &walk,
                         &result))
    return result;
  return walk.Column;
}

int32_t VnGetPositionAtTextColumn(VnFont* aFont, const VnChar* aString, int32_t aCount,
                                  int32_t aColumn, int32_t aJustifyWidth) {
  VnStackCheck();
  PositionAtColumn walk;
  int32_t end;
  if (!WalkJustifiedText(aFont, aString, aCount, aColumn, aJustifyWidth, kErrorPositionNoFont,
                         &walk, &end))
    return end;
  return walk.Stopped ? walk.Position : end;
}

int32_t VnIsGlyphAvailable(VnFont* aFont, VnChar aChar) {
  VnStackCheck();
  if (aFont == nullptr || IsSkipped(aChar)) return 0;
  return VnFntIsGlyphAvailable(aFont->Font, aChar);
}

int32_t VnGetGlyphId(VnFont* aFont, VnChar aChar) {
  VnStackCheck();
  if (aFont == nullptr || IsSkipped(aChar)) return 0;
  return VnFntGetGlyphId(aFont->Font, aChar);
}

int32_t VnGetGlyphMetrics(VnFont* aFont, int32_t aGlyphCode, VnGlyphMetrics* aMetrics) {
  VnStackCheck();
  if (aFont == nullptr || aMetrics == nullptr) {
    VnErrorPD(kErrorGlyphMetricsArgs, aFont, 0);
    return 0;
  }
  VnGlyph* glyph = GetGlyphFlushing(aFont, aGlyphCode);
  if (glyph == nullptr) return 0;
  aMetrics->Width = glyph->Width;
  aMetrics->Height = glyph->Height;
  aMetrics->OriginX = glyph->OriginX;
  aMetrics->OriginY = glyph->OriginY;
  aMetrics->Advance = glyph->Advance;
  VnFreeGlyph(glyph);
  return 1;
}

int32_t VnGetKerning(VnFont* aFont, int32_t aGlyphCode1, int32_t aGlyphCode2) {
  VnStackCheck();
  if (aFont == nullptr) {
    VnErrorPD(kErrorKerningNoFont, nullptr, 0);
    return 0;
  }
  if (aGlyphCode1 == 0 || aGlyphCode2 == 0) return 0;
  return VnFntGetKerning(aFont->Font, aGlyphCode1, aGlyphCode2);
}

/*******************************************************************************
 * Drawing
 ******************************************************************************/

void VnDrawText(VnBitmap* aDst, VnFont* aFont, const VnChar* aString, int32_t aCount,
                int32_t aDstFrameNo, VnRect aClip, VnRect aRect, VnPoint aOrigin,
                int32_t aJustifyWidth, int32_t aOrientation, VnColor aColor1, VnColor aColor2,
                VnColor aColor3, VnColor aColor4, VnBool aBlend) {
  const int32_t length = TextLength(aString, aCount);
  if (length == 0) {
    VnStackCheck();
    return;
  }
  DrawDestination dest;
  if (!VnMapDrawDestination(aDst, aDstFrameNo, kErrorTextDestination, kErrorTextResourceDestination,
                          &dest))
    return;
  if (aFont == nullptr) {
    VnErrorPD(kErrorDrawNoFont, aDst, aDstFrameNo);
    return;
  }

  Draw draw;
  draw.Destination = &dest;
  draw.Surface = dest.Surface;
  draw.Font = aFont;
  draw.FrameOriginX = dest.Frame->OriginX;
  draw.FrameOriginY = dest.Frame->OriginY;
  draw.Orientation = (int16_t)(aOrientation == 90 || aOrientation == 180 || aOrientation == 270
                                   ? aOrientation
                                   : 0);
  draw.Frame = TextFrame{draw.Orientation, aRect.X1, aRect.Y1, aRect.X2, aRect.Y2};
  draw.Origin = aOrigin;
  PackCornerColors(aColor1, aColor2, aColor3, aColor4, draw.Colors);
  draw.Flags = (uint16_t)(VnCornerColorBits(draw.Colors) | (aBlend ? VN_TASK_BLEND : 0));

  /* The area: destination rectangle, clip and frame, and across the text
     the font's line band around the baseline. */
  VnRect area = ClipDrawArea(&dest, aRect, aClip);
  if (IsDrawRectEmpty(area)) return;
  Box64 inFrame = FrameBox(draw.Frame, area);
  const int64_t baseline = -(int64_t)aOrigin.Y;
  inFrame.Y1 = Max64(inFrame.Y1, baseline - aFont->Ascent - aFont->Leading);
  inFrame.Y2 = Min64(inFrame.Y2, baseline + aFont->Descent + aFont->Leading + 1);
  if (inFrame.X1 >= inFrame.X2 || inFrame.Y1 >= inFrame.Y2) return;
  const Box64 banded = DestinationBox(draw.Frame, inFrame);
  area.X1 = (int32_t)banded.X1;
  area.Y1 = (int32_t)banded.Y1;
  area.X2 = (int32_t)banded.X2;
  area.Y2 = (int32_t)banded.Y2;
  if (aBlend && AllCornerAlphas(draw.Colors, 0)) return;
  draw.Area = area;
  draw.FrameArea = inFrame;
  draw.VisibleMin = inFrame.X1 + aOrigin.X;
  draw.VisibleMax = inFrame.X2 + aOrigin.X;

  Justification justification = Justify(aFont, aString, length, aJustifyWidth);
  WalkText(aFont, aString, length, &justification, &draw);
  draw.CompleteDrawTextTask();
}
