// Instructions of a unit of work at three sizes on the emulated Cortex-M4,
// counted as board_frames.cpp counts (board_counter.h), so that a cost that
// grows with the size of the work shows as more instructions per unit added
// from the middle to the large size than from the small to the middle one
// (cmake/figures.sh bounds it):
//   strings-first-load  the first load of a string constant of a compressed
//                       table of N strings (the table expanded whole and the
//                       last string looked up);
//   strings-cache-hit   then each of the N constants loaded once;
//   opaque-covers       N opaque fills of 16 x 16 in rows of 47 at a pitch of
//                       10 pixels over a 480 x 680 bitmap (each overlapping
//                       the ones left of and above it by 6 pixels, the rows
//                       from the top again after 66), executed in issues of
//                       the default 100 tasks: each fill a cover of the older
//                       tasks of its issue, the pieces they hide left out;
//   opaque-covers-one-issue  the same in one issue of the largest size a
//                       build may configure (VnMaxIssueTasks 8,192), up to
//                       8,000 fills, on a bitmap of as many rows as one
//                       pass of the fills needs (171, 480 x 1,716): each
//                       cover is checked against every older task of the
//                       issue, so its unit is the pair of fills
//                       (cmake/growth.awk);
//   flow-text           a text of N characters wrapped into rows of 460 pixels
//                       and every row drawn;
//   path-fill           a closed path of N edges (a circle of radius 100)
//                       filled anti-aliased into a 240 x 240 bitmap (from an
//                       issue sized for it where the default one is too small);
//   timers              N periodic timers of 16 ms, their first firings
//                       spread over 16 ms, each fired once in 16 calls of
//                       VnProcessTimers a millisecond apart.
// The program first names its cases ("growth cases: ..."), then prints one
// line per case and size: case, size, instructions (cmake/figures.sh fails
// on any other line and on a named or kept case it does not find). Each
// case checks what it drew (a fill that drew nothing prints "not drawn" and
// fails the program), and the covers that they left out the share of the
// fills' area their design leaves out.
#include <cstdio>
#include <string>
#include <vector>

#include "board_counter.h"
#include "resources/GalvoraDescriptionFont.h"
#include "support/lzw_stream_writer.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_core.h"

namespace {

using vnboard::CounterNow;
using vnboard::InstructionsSince;

bool gFailed = false;
bool gQuiet = false;  // a warm-up run prints nothing

void Print(const char* aCase, uint32_t aSize, uint32_t aInstructions) {
  if (gQuiet) return;
  std::printf("%-24s %6lu %12lu\n", aCase, static_cast<unsigned long>(aSize),
              static_cast<unsigned long>(aInstructions));
}

// The string constants: a compressed table of aCount strings of two
// characters (at most 13,000 fit the 16-bit offsets).
void Strings(uint32_t aCount) {
  std::vector<std::u16string> texts;
  for (uint32_t i = 0; i < aCount; i++)
    texts.push_back(std::u16string{static_cast<char16_t>(u'a' + i % 26), static_cast<char16_t>(u'a' + i / 26 % 26)});
  const lzwtest::TableData data = lzwtest::ExpandedEntries(texts);
  const std::vector<uint32_t> words = lzwtest::CompressedTable(data);
  std::vector<VnStringConstant> constants;
  for (uint16_t offset : data.Offsets) constants.push_back(VnStringConstant{words.data(), offset});

  uint32_t before = CounterNow();
  const VnString last = VnLoadString(&constants.back());
  const uint32_t first = InstructionsSince(before);
  before = CounterNow();
  uint32_t found = 0;
  for (const VnStringConstant& constant : constants) found += VnLoadString(&constant) != nullptr;
  const uint32_t hits = InstructionsSince(before);
  if (last == nullptr || found != aCount) {
    std::printf("strings: %lu of %lu constants loaded\n", static_cast<unsigned long>(found),
                static_cast<unsigned long>(aCount));
    gFailed = true;
  }
  Print("strings-first-load", aCount, first);
  Print("strings-cache-hit", aCount, hits);
  VnDisposeStrings(1);
}

// The pixel of the bitmap at (aX, aY) as its bytes read, 0 when it cannot
// be locked.
uint32_t PixelAt(VnBitmap* aBitmap, int32_t aX, int32_t aY) {
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, VnRect{aX, aY, aX + 1, aY + 1}, 1, 0);
  if (lock == nullptr) return 0;
  uint32_t pixel = 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(lock->Pixel1);
  for (int32_t i = 0; i < lock->PitchX1; i++) pixel = pixel << 8 | bytes[i];
  VnUnlockBitmap(lock);
  return pixel;
}

// The pixels of the area that differ from aBackground.
int32_t InkedPixels(VnBitmap* aBitmap, VnRect aArea, uint32_t aBackground) {
  int32_t inked = 0;
  for (int32_t y = aArea.Y1; y < aArea.Y2; y++)
    for (int32_t x = aArea.X1; x < aArea.X2; x++) inked += PixelAt(aBitmap, x, y) != aBackground;
  return inked;
}

void CheckDrawn(const char* aCase, uint32_t aSize, bool aDrawn) {
  if (aDrawn) return;
  std::printf("%s %lu: not drawn\n", aCase, static_cast<unsigned long>(aSize));
  gFailed = true;
}

const VnColor kBlack = {0, 0, 0, 255};
const VnColor kInk = {200, 60, 30, 255};

// The tasks executed and their area, while traced (VnTraceTasks).
struct Executed {
  uint32_t Tasks;
  uint32_t Area;
};
void CountExecuted(VnSurface*, VnTask* aTask, void* aExecuted, void*) {
  Executed* executed = static_cast<Executed*>(aExecuted);
  executed->Tasks++;
  executed->Area += static_cast<uint32_t>((aTask->X2 - aTask->X1) * (aTask->Y2 - aTask->Y1));
}

// A covers case: its fills in Rows rows of 47 (then from the top again) on
// a bitmap of 480 x Height; LeftOut the least share of the fills' area, in
// percent, that a traced run must find left out.
struct CoversCase {
  const char* Name;
  int32_t Rows;
  int32_t Height;
  uint32_t LeftOut;
};

// aCount opaque fills of 16 x 16, each a cover of the older ones of its
// issue that it overlaps. Traced (uncounted), it checks that the covers left
// out at least the share of the fills' area that the case names. A cover
// cuts off what it hides of an older fill beside or below it and leaves
// whole one whose corner it hides (a hidden part under 16 x 16): in one
// issue 75,396 of the 256,000 pixels of 1,000 fills are left out (29.5 %,
// about 76 of the 256 of a fill in the middle of the rows), in issues of
// 100 tasks 6,360 of the 25,600 of 100 fills (24.8 %: a cover hides
// nothing of the fills of an issue before its own).
void Covers(const CoversCase& aCase, uint32_t aCount, bool aTraced) {
  const int32_t kSide = 16, kPitch = 10, kPerRow = 47;
  const char* name = aCase.Name;
  const VnRect all = {0, 0, 480, aCase.Height};
  VnBitmap* dst = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{all.X2, all.Y2}, 0, 1);
  VnFillRectangle(dst, 0, all, all, kBlack, kBlack, kBlack, kBlack, 0);
  VnFlushBitmap(dst);
  const uint32_t background = PixelAt(dst, 0, 0);
  Executed executed = {0, 0};
  if (aTraced) VnTraceTasks(CountExecuted, &executed, nullptr);
  VnRect last = {};
  const uint32_t before = CounterNow();
  for (uint32_t i = 0; i < aCount; i++) {
    const int32_t place = static_cast<int32_t>(i % (kPerRow * aCase.Rows));
    const int32_t x = place % kPerRow * kPitch, y = place / kPerRow * kPitch;
    const VnColor colour = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 200, 255};
    last = VnRect{x, y, x + kSide, y + kSide};
    VnFillRectangle(dst, 0, all, last, colour, colour, colour, colour, 0);
  }
  VnFlushBitmap(dst);
  const uint32_t count = InstructionsSince(before);
  VnTraceTasks(nullptr, nullptr, nullptr);
  // The last fill is drawn whole: nothing lies over it.
  CheckDrawn(name, aCount, InkedPixels(dst, last, background) == kSide * kSide);
  const uint32_t area = aCount * kSide * kSide;
  if (aTraced && !(executed.Tasks >= aCount && executed.Area * 100 <= area * (100 - aCase.LeftOut))) {
    std::printf("%s %lu: %lu of %lu pixels left out (%lu tasks executed), at least %lu %% wanted\n", name,
                static_cast<unsigned long>(aCount), static_cast<unsigned long>(area - executed.Area),
                static_cast<unsigned long>(area), static_cast<unsigned long>(executed.Tasks),
                static_cast<unsigned long>(aCase.LeftOut));
    gFailed = true;
  }
  if (!aTraced) Print(name, aCount, count);
  VnFreeBitmap(dst);
}

// A text of aCount characters: words of one to nine letters.
void FlowText(VnFont* aFont, uint32_t aCount) {
  std::vector<VnChar> chars;
  for (uint32_t i = 0; chars.size() < aCount; i++) {
    for (uint32_t k = 0; k <= i % 9 && chars.size() < aCount; k++)
      chars.push_back(static_cast<VnChar>(u'a' + (i * 7 + k) % 26));
    if (chars.size() < aCount) chars.push_back(u' ');
  }
  chars.push_back(0);
  const VnRect all = {0, 0, 480, 272};
  VnBitmap* dst = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{480, 272}, 0, 1);
  VnFillRectangle(dst, 0, all, all, kBlack, kBlack, kBlack, kBlack, 0);
  VnFlushBitmap(dst);
  const uint32_t background = PixelAt(dst, 0, 0);
  const uint32_t before = CounterNow();
  VnString text = VnNewString(chars.data());
  VnFlowString flow = VnParseFlowString(aFont, text, 460, -1, nullptr);
  const int32_t rowHeight = aFont->Ascent + aFont->Descent;
  // Row by row down the bitmap, from the top again where it ends.
  int32_t rows = flow ? flow[0] : 0;
  const VnChar* row = flow ? flow + 1 : nullptr;
  for (int32_t r = 0; r < rows; r++) {
    const int32_t length = row[0] - 1;
    const int32_t y = r % (272 / rowHeight) * rowHeight;
    VnDrawText(dst, aFont, row + 1, length, 0, all, VnRect{10, y, 470, y + rowHeight}, VnPoint{0, -aFont->Ascent},
               0, 0, kInk, kInk, kInk, kInk, 1);
    row += length + 1;
  }
  VnFlushBitmap(dst);
  const uint32_t count = InstructionsSince(before);
  // Every row of the bitmap is drawn over at the large size; at the small
  // size the first rows.
  CheckDrawn("flow-text", aCount,
             rows > static_cast<int32_t>(aCount) / 100 && InkedPixels(dst, VnRect{10, 0, 470, rowHeight}, background) > 200);
  Print("flow-text", aCount, count);
  VnFreeBitmap(dst);
  VnReclaimMemory();
}

void PathFill(uint32_t aEdges) {
  VnPath* path = VnCreatePath(1);
  VnInitSubPath(path, 0, static_cast<int32_t>(aEdges) + 1);
  VnAddSubPathArc(path, 0, 120.0f, 120.0f, 100.0f, 100.0f, 0.0f, 360.0f, static_cast<int32_t>(aEdges));
  VnCloseSubPath(path, 0);
  const int32_t edges = VnGetNoOfSubPathEdges(path, 0);
  const VnRect all = {0, 0, 240, 240};
  VnBitmap* dst = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{240, 240}, 0, 1);
  VnFillRectangle(dst, 0, all, all, kBlack, kBlack, kBlack, kBlack, 0);
  VnFlushBitmap(dst);
  const uint32_t background = PixelAt(dst, 2, 2);
  const uint32_t before = CounterNow();
  VnFillPath(dst, path, 0, all, all, 0, VnPoint{0, 0}, kInk, kInk, kInk, kInk, 1, 1, 1);
  VnFlushBitmap(dst);
  const uint32_t count = InstructionsSince(before);
  // Inside the circle the ink, outside it the background.
  CheckDrawn("path-fill", aEdges,
             edges >= static_cast<int32_t>(aEdges) && PixelAt(dst, 120, 120) != background &&
                 PixelAt(dst, 120, 120) == PixelAt(dst, 120, 25) && PixelAt(dst, 237, 237) == background);
  Print("path-fill", aEdges, count);
  VnFreeBitmap(dst);
  VnFreePath(path);
}

int gFired = 0;
void CountFiring(void*) { gFired++; }

void Timers(uint32_t aCount) {
  std::vector<VnTimer*> timers;
  for (uint32_t i = 0; i < aCount; i++) {
    timers.push_back(VnCreateTimer(CountFiring, nullptr));
    VnStartTimer(timers.back(), static_cast<int32_t>(1 + i % 16), 16);
  }
  gFired = 0;
  const uint32_t before = CounterNow();
  for (int ms = 0; ms < 16; ms++) {
    vntest::AdvanceTicks(1);
    VnProcessTimers();
  }
  const uint32_t count = InstructionsSince(before);
  if (gFired != static_cast<int>(aCount)) {
    std::printf("timers: %d of %lu fired\n", gFired, static_cast<unsigned long>(aCount));
    gFailed = true;
  }
  Print("timers", aCount, count);
  for (VnTimer* timer : timers) VnDestroyTimer(timer);
}

// Each case first runs once at its small size unprinted, so that what it
// makes once (glyphs, issue buffers, the decoder's buffer) is there for the
// three counted sizes.
template <typename Case>
void ThreeSizes(Case aCase, uint32_t aSmall, uint32_t aMiddle, uint32_t aLarge) {
  gQuiet = true;
  aCase(aSmall);
  gQuiet = false;
  aCase(aSmall);
  aCase(aMiddle);
  aCase(aLarge);
}

// Starts the engine with issues of aMaxIssueTasks tasks (kept as given).
bool StartEngine(int32_t aMaxIssueTasks) {
  VnMaxIssueTasks = aMaxIssueTasks;
  if (VnInitGfxCore() == 1 && VnMaxIssueTasks == aMaxIssueTasks) return true;
  std::printf("the engine did not start with issues of %ld tasks\n", static_cast<long>(aMaxIssueTasks));
  return false;
}

}  // namespace

int main() {
  if (!vnboard::StartCounter()) return 1;
  vntest::SetTicks(1000);
  vntest::InitHeap(8u << 20);
  if (!StartEngine(100)) return 1;
  VnFont* font = VnLoadFont(&GalvoraDescriptionFont_Descriptor);
  std::printf("growth cases:");
  for (const char* name : {"strings-first-load", "strings-cache-hit", "opaque-covers", "flow-text", "path-fill",
                           "timers", "opaque-covers-one-issue"})
    std::printf(" %s", name);
  std::printf("\n%-24s %6s %12s\n", "growth case", "size", "instructions");
  ThreeSizes(Strings, 100, 1000, 10000);
  // (from the top again after 66 rows)
  const CoversCase covers = {"opaque-covers", 66, 680, 22};
  Covers(covers, 100, true);
  ThreeSizes([&covers](uint32_t aCount) { Covers(covers, aCount, false); }, 100, 1000, 10000);
  ThreeSizes([font](uint32_t aCount) { FlowText(font, aCount); }, 1000, 3000, 10000);
  ThreeSizes(PathFill, 500, 5000, 50000);
  ThreeSizes(Timers, 100, 1000, 10000);
  VnFreeFont(font);
  VnDoneGfxCore();
  // One issue holds every fill.
  if (!StartEngine(8192)) return 1;
  const CoversCase oneIssue = {"opaque-covers-one-issue", 171, 1716, 27};
  Covers(oneIssue, 1000, true);
  ThreeSizes([&oneIssue](uint32_t aCount) { Covers(oneIssue, aCount, false); }, 100, 1000, 8000);
  VnDoneGfxCore();
  return gFailed ? 1 : 0;
}
