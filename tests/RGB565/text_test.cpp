// Fonts and text drawing: loading, measuring (advance, extent, columns and
// positions, justification, kerning), the recorded text tasks (culling, the
// visible band, orientations) and drawing through a glyph cache that runs
// out of records or cells, with golden images of rotated and
// mixed-direction text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TextHuge.h"
#include "TextLarge.h"
#include "TextSans.h"
#include "gfxdisplay.h"
#include "support/vnframebuffer_bitmap.h"
#include "support/vngfx_core_fixture.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_internal.h"
#include "vnresfmt.h"

namespace {

using vngfxtest::FrameBufferBitmap;
using vngfxtest::GfxCore;

constexpr VnColor kWhite{255, 255, 255, 255};
constexpr VnColor kBlack{0, 0, 0, 255};
constexpr VnColor kClear{0, 0, 0, 0};
// A clip rectangle far larger than any bitmap here, so the default clip in Draw never cuts a row.
constexpr VnRect kAll{-10000, -10000, 10000, 10000};

// Counts console error entries carrying exactly aCode. The code must be followed by a comma (more
// info follows) or by a carriage return (the entry ends). Matching the terminator keeps one code
// from counting as another that shares its leading digits: "code: 148, info1" counts for 148 but
// not for 14.
int CountErrors(const std::string& aConsole, int aCode) {
  const std::string key = "code: " + std::to_string(aCode) + ",";
  const std::string bare = "code: " + std::to_string(aCode) + "\r";
  int n = 0;
  // Each search resumes one character past the previous hit, so every "code: " entry in the
  // console is visited. compare() checks the prefix in place without copying a substring.
  for (size_t p = aConsole.find("code: "); p != std::string::npos; p = aConsole.find("code: ", p + 1))
    if (aConsole.compare(p, key.size(), key) == 0 || aConsole.compare(p, bare.size(), bare) == 0) n++;
  return n;
}

// The text tasks recorded on the surface's open issue, oldest first.
std::vector<VnTask*> OpenTextTasks(VnSurface* aSurface) {
  std::vector<VnTask*> tasks;
  // With no open issue there are no recorded tasks, so the result is empty.
  if (aSurface->Issue == nullptr) return tasks;
  for (VnTask* t = aSurface->Issue->Tasks; t; t = t->Next)
    if (t->Kind == VN_TASK_TEXT) tasks.insert(tasks.begin(), t);
  return tasks;
}

// Only valid for tasks of kind VN_TASK_TEXT, whose Data holds the text record.
VnTextTaskData* TextData(VnTask* aTask) { return static_cast<VnTextTaskData*>(aTask->Data); }

// Trace hook for VnTraceTasks: adds one to the int behind aCounter for each text task it is shown.
// Other kinds and the last argument are ignored.
void CountTextTask(VnSurface*, VnTask* aTask, void* aCounter, void*) {
  if (aTask->Kind == VN_TASK_TEXT) ++*static_cast<int*>(aCounter);
}

// Each test gets TextSans loaded into font_. Every bitmap made by Native is freed at teardown,
// before the font and before the base fixture stops the core.
class Text : public GfxCore {
 protected:
  void SetUp() override {
    GfxCore::SetUp();
    // An ASSERT in SetUp stops the test before any body runs against a null font.
    font_ = VnLoadFont(&TextSans_Descriptor);
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    // Bitmaps go first, while the core that created them still runs.
    for (VnBitmap* b : bitmaps_) VnFreeBitmap(b);
    bitmaps_.clear();
    VnFreeFont(font_);
    font_ = nullptr;
    GfxCore::TearDown();
  }

  // The engine started anew with glyph-cache surfaces of that size (the
  // fixture's font freed first).
  void RestartWithGlyphSurfaces(int32_t aWidth, int32_t aHeight) {
    // The font is freed while the old core still runs. Afterwards font_ stays null, so callers
    // load the fonts they need into the new core.
    VnFreeFont(font_);
    font_ = nullptr;
    Stop();
    // The limits are set between Stop and VnInitGfxCore, so the new core starts with them.
    // started_ then marks that a core is running for the base fixture's teardown.
    VnMaxGlyphSurfaceWidth = aWidth;
    VnMaxGlyphSurfaceHeight = aHeight;
    ASSERT_EQ(VnInitGfxCore(), 1);
    started_ = true;
  }

  // A native bitmap, cleared to opaque black.
  VnBitmap* Native(int32_t aWidth, int32_t aHeight) {
    VnBitmap* b = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{aWidth, aHeight}, 0, 1);
    EXPECT_NE(b, nullptr);
    VnRect all{0, 0, aWidth, aHeight};
    // Opaque black written without blend gives every pixel one known starting value. Ink counts
    // rely on this when they compare against pixel 0.
    VnFillRectangle(b, 0, all, all, kBlack, kBlack, kBlack, kBlack, 0);
    bitmaps_.push_back(b);
    return b;
  }
  // Drawing into the bitmap records its tasks on frame 0's surface, which OpenTextTasks then
  // reads.
  VnSurface* SurfaceOf(VnBitmap* aBitmap) { return MapBitmapFrame(aBitmap, 0)->Surface; }

  // The frame's pixels (native words), after all drawing into it.
  std::vector<uint32_t> PixelsOf(VnBitmap* aBitmap) {
    const int32_t w = aBitmap->FrameSize.X, h = aBitmap->FrameSize.Y;
    // The flush runs the recorded tasks, text included, before the pixels are locked and read.
    VnFlushBitmap(aBitmap);
    std::vector<uint32_t> out((size_t)w * h);
    VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, VnRect{0, 0, w, h}, 1, 0);
    EXPECT_NE(lock, nullptr);
    if (lock == nullptr) return out;
    // Rows are copied one at a time because the lock's pitch may exceed the row's width in bytes.
    // Each pixel is a 4-byte native word, so a 60-pixel row copies 240 bytes.
    for (int32_t y = 0; y < h; y++)
      std::memcpy(&out[(size_t)y * w], static_cast<uint8_t*>(lock->Pixel1) + y * lock->PitchY1,
                  (size_t)w * 4);
    VnUnlockBitmap(lock);
    return out;
  }

  // Draws one row with the pen on the baseline at the font's ascent below
  // the rectangle's (rotated) top.
  void Draw(VnBitmap* aDst, const std::u16string& aText, VnRect aRect, int32_t aOrientation = 0,
            VnColor aColor = kWhite, VnRect aClip = kAll, int32_t aJustify = 0, VnFont* aFont = nullptr,
            VnBool aBlend = 1) {
    // The pen offset {0, -Ascent} is recorded negated as the task's OffsetY, so the baseline lies
    // Ascent rows below the rectangle's top. With TextSans that is 15. All four corners get the
    // same colour.
    VnFont* f = aFont ? aFont : font_;
    VnDrawText(aDst, f, aText.c_str(), -1, 0, aClip, aRect, VnPoint{0, -f->Ascent}, aJustify,
               aOrientation, aColor, aColor, aColor, aColor, aBlend);
  }

  // Gives 0 for characters the font lacks and for the control characters it skips.
  int32_t Id(VnChar aChar, VnFont* aFont = nullptr) { return VnGetGlyphId(aFont ? aFont : font_, aChar); }
  VnGlyphMetrics Metrics(VnChar aChar, VnFont* aFont = nullptr) {
    VnGlyphMetrics m{};
    // On failure the EXPECT reports it and the returned metrics stay zeroed.
    EXPECT_EQ(VnGetGlyphMetrics(aFont ? aFont : font_, Id(aChar, aFont), &m), 1);
    return m;
  }
  int32_t Advance(const std::u16string& aText, VnFont* aFont = nullptr) {
    // A count of -1 measures up to the text's first 0 character.
    return VnGetTextAdvance(aFont ? aFont : font_, aText.c_str(), -1);
  }
  int32_t Position(const std::u16string& aText, int32_t aColumn, int32_t aJustify = 0) {
    return VnGetPositionAtTextColumn(font_, aText.c_str(), -1, aColumn, aJustify);
  }
  int32_t Column(const std::u16string& aText, int32_t aX, int32_t aJustify = 0) {
    return VnGetTextColumnAtPosition(font_, aText.c_str(), -1, aX, aJustify);
  }

  // Pen positions of a text as the sum of its glyphs' advances and the
  // kerning of each pair (one glyph per character in these fonts).
  std::vector<int32_t> ReferencePens(const std::u16string& aText, VnFont* aFont = nullptr) {
    // pens[i] is the pen before character i's pair kerning; that glyph lands at pens[i] + kerning
    // + OriginX. previous starts at 0 because kerning with glyph 0 is 0, so the first glyph gets
    // none. Example "AV": {0, adv(A), adv(A) + k + adv(V)}, with V's ink at adv(A) + k +
    // OriginX(V).
    std::vector<int32_t> pens{0};
    int32_t previous = 0;
    for (char16_t c : aText) {
      const int32_t id = Id(c, aFont);
      pens.push_back(pens.back() + VnGetKerning(aFont ? aFont : font_, previous, id) +
                     Metrics(c, aFont).Advance);
      previous = id;
    }
    return pens;
  }

  static void ExpectNoGlyphLocked() {
    // Walks the cache list from the newest record through Older. Once every task has run, no
    // record may hold a lock, and neither may the cache surface. The glyph number is printed on
    // failure.
    for (VnGlyph* g = VnGlyphCacheHead; g; g = g->Older) EXPECT_EQ(g->LockCount, 0) << g->GlyphNo;
    EXPECT_EQ(VnGlyphCacheSurface->LockCount, 0);
  }

  // Owned by the fixture. Tests that restart the core must go through RestartWithGlyphSurfaces or
  // RenderWith, which free it first.
  VnFont* font_ = nullptr;
  std::vector<VnBitmap*> bitmaps_;
};

/*******************************************************************************
 * Fonts
 ******************************************************************************/

TEST_F(Text, FontRecordHoldsTheResourceMetricsAndIsCounted) {
  // The record copies the resource's metrics. Both Resource and Font point back at the descriptor
  // it was loaded from.
  EXPECT_EQ(font_->Ascent, TextSans_Descriptor.Ascent);
  EXPECT_EQ(font_->Descent, TextSans_Descriptor.Descent);
  EXPECT_EQ(font_->Leading, TextSans_Descriptor.Leading);
  EXPECT_EQ(font_->Leading, 2);
  EXPECT_EQ(font_->Resource, &TextSans_Descriptor);
  EXPECT_EQ(font_->Font, &TextSans_Descriptor);
  EXPECT_STREQ(font_->Name, "TextSans");

  // Loading charges exactly one VnFont record to VnResourcesMemory, and freeing it gives the
  // record back. A null font must be accepted by VnFreeFont.
  const int32_t before = VnResourcesMemory;
  VnFont* second = VnLoadFont(&TextLarge_Descriptor);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(VnResourcesMemory - before, (int32_t)sizeof(VnFont));
  VnFreeFont(second);
  EXPECT_EQ(VnResourcesMemory, before);
  VnFreeFont(nullptr);

  // Documented field order; six words on the board.
  EXPECT_EQ(offsetof(VnFont, Ascent), 0u);
  EXPECT_LT(offsetof(VnFont, Leading), offsetof(VnFont, Resource));
  EXPECT_EQ(offsetof(VnFont, Font), offsetof(VnFont, Resource) + sizeof(void*));
  EXPECT_EQ(offsetof(VnFont, Name), offsetof(VnFont, Font) + sizeof(void*));
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(offsetof(VnFont, Resource), 12u);
  EXPECT_EQ(sizeof(VnFont), 24u);
#endif
}

TEST_F(Text, LoadingNothingReports146AndTheQueryFindsNothing) {
  vntest::ClearConsole();
  // Only output since ClearConsole is taken, so exactly one entry with code 146 must come from
  // this null load.
  EXPECT_EQ(VnLoadFont(nullptr), nullptr);
  EXPECT_EQ(CountErrors(vntest::TakeConsole(), 146), 1);
  VnString longName = vntest::Str("A font name of more than thirty-one characters, \u4E2D");
  // A name of more than thirty-one characters, containing a non-Latin character, finds no font. A
  // null name with zero sizes finds none either.
  EXPECT_EQ(VnGetFontResource(longName, 16, 0, 0, 1.0f, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(VnGetFontResource(nullptr, 0, 0, 0, 0.0f, 0, 0, 0, 0), nullptr);
  VnReclaimMemory();  // the name is a run-time string: it goes with a collection
}

TEST_F(Text, NullFontsReportTheirCodesAndGiveZero) {
  const std::u16string t = u"Hi";
  VnGlyphMetrics m{};
  // Each call must return 0 and log its own code exactly once. The extent case ORs the four
  // coordinates, so one zero shows all are zero. A null font and a null metrics pointer share code
  // 173.
  const struct {
    int code;
    std::function<int32_t()> call;
  } cases[] = {
      {170, [&] { return VnGetTextAdvance(nullptr, t.c_str(), -1); }},
      {169, [&] {
         VnRect r = VnGetTextExtent(nullptr, t.c_str(), -1);
         return r.X1 | r.Y1 | r.X2 | r.Y2;
       }},
      {171, [&] { return VnGetTextColumnAtPosition(nullptr, t.c_str(), -1, 5, 0); }},
      {172, [&] { return VnGetPositionAtTextColumn(nullptr, t.c_str(), -1, 1, 0); }},
      {173, [&] { return VnGetGlyphMetrics(nullptr, 1, &m); }},
      {173, [&] { return VnGetGlyphMetrics(font_, 1, nullptr); }},
      {175, [&] { return VnGetKerning(nullptr, 1, 2); }},
  };
  for (const auto& c : cases) {
    // Cleared per case, so each count sees only the output of its own call.
    vntest::ClearConsole();
    EXPECT_EQ(c.call(), 0) << c.code;
    EXPECT_EQ(CountErrors(vntest::TakeConsole(), c.code), 1) << c.code;
  }
  // A count of 0 answers 0 before looking at the font; the glyph queries
  // take a null font as no glyph.
  vntest::ClearConsole();
  EXPECT_EQ(VnGetTextAdvance(nullptr, t.c_str(), 0), 0);
  EXPECT_EQ(VnGetTextColumnAtPosition(nullptr, t.c_str(), 0, 3, 0), 0);
  EXPECT_EQ(VnGetPositionAtTextColumn(nullptr, t.c_str(), 0, 3, 0), 0);
  EXPECT_EQ(VnIsGlyphAvailable(nullptr, u'A'), 0);
  EXPECT_EQ(VnGetGlyphId(nullptr, u'A'), 0);
  // Nothing at all may be logged by these calls.
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(Text, GlyphQueriesSkipControlCharacters) {
  EXPECT_NE(VnIsGlyphAvailable(font_, u'A'), 0);
  EXPECT_EQ(VnIsGlyphAvailable(font_, u'\u4E2D'), 0);
  EXPECT_EQ(VnGetGlyphId(font_, u'\u4E2D'), 0);
  EXPECT_EQ(VnGetGlyphId(font_, u'A'), VnFntGetGlyphId(&TextSans_Descriptor, u'A'));
  // Line feed, zero-width space, byte order mark and the bidirectional marks, embeddings,
  // overrides and isolates all report unavailable, with id 0, like an unknown character.
  for (char16_t c : {u'\n', u'\u061C', u'\u200B', u'\u200F', u'\u202A', u'\u202E', u'\u2066',
                     u'\u2069', u'\uFEFF'}) {
    EXPECT_EQ(VnIsGlyphAvailable(font_, c), 0) << (int)c;
    EXPECT_EQ(VnGetGlyphId(font_, c), 0) << (int)c;
  }
  // The metrics are those of the font's glyph table.
  const int32_t id = Id(u'g');
  // Glyph ids index the resource's GlyphTable directly.
  const VnFontGlyphEntry& e = TextSans_Descriptor.GlyphTable[id];
  VnGlyphMetrics m{};
  ASSERT_EQ(VnGetGlyphMetrics(font_, id, &m), 1);
  EXPECT_EQ(m.Width, e.Width);
  EXPECT_EQ(m.Height, e.Height);
  EXPECT_EQ(m.OriginX, e.OriginX);
  EXPECT_EQ(m.OriginY, e.OriginY);
  EXPECT_EQ(m.Advance, e.Advance);
  // A metrics query must leave no glyph locked.
  ExpectNoGlyphLocked();
  // Code -1 is the empty glyph.
  ASSERT_EQ(VnGetGlyphMetrics(font_, -1, &m), 1);
  EXPECT_EQ(m.Width | m.Height | m.OriginX | m.OriginY | m.Advance, 0);
  vntest::ClearConsole();
  // Ids run from 0 to NoOfGlyphs - 1. One past the end returns 0 and logs 180.
  EXPECT_EQ(VnGetGlyphMetrics(font_, TextSans_Descriptor.NoOfGlyphs, &m), 0);
  EXPECT_EQ(CountErrors(vntest::TakeConsole(), 180), 1);
}

TEST_F(Text, MissingCharactersUseTheDefaultGlyphAndDrawingReportsThem) {
  const std::u16string t = u"A\u4E2D";
  VnGlyphMetrics fallback{};
  ASSERT_EQ(VnGetGlyphMetrics(font_, 0, &fallback), 1);
  vntest::ClearConsole();
  // Measuring substitutes glyph 0's advance silently, with no log. Drawing logs 180 once for the
  // missing character yet still records it as glyph 0.
  EXPECT_EQ(Advance(t), Metrics(u'A').Advance + fallback.Advance);
  EXPECT_EQ(vntest::TakeConsole(), "");
  VnBitmap* b = Native(60, 24);
  Draw(b, t, VnRect{0, 0, 60, 24});
  EXPECT_EQ(CountErrors(vntest::TakeConsole(), 180), 1);
  std::vector<VnTask*> tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 1u);
  ASSERT_EQ(TextData(tasks[0])->NoOfGlyphs, 2);
  EXPECT_EQ(VnTextTaskGlyphAt(TextData(tasks[0]), 1)->Glyph->GlyphNo, 0);
}

/*******************************************************************************
 * Measuring
 ******************************************************************************/

TEST_F(Text, AdvanceIsTheSumOfAdvancesAndKerning) {
  // The strings include kerned pairs, accented letters and a single character, which has no pair.
  for (const std::u16string t : {u"Hello, World", u"AVATAR To Ty", u"\u00C5ngstr\u00F6m", u"x"})
    EXPECT_EQ(Advance(t), ReferencePens(t).back());
  // The count and the first 0 character end the text.
  const std::u16string t = u"Hello";
  // A count of 2 cuts the text, a count past the end stops at the terminating 0, and an embedded 0
  // ends the text even within the count. A null text measures 0.
  EXPECT_EQ(VnGetTextAdvance(font_, t.c_str(), 2), Advance(u"He"));
  EXPECT_EQ(VnGetTextAdvance(font_, t.c_str(), 99), Advance(t));
  const char16_t embedded[] = u"He\0llo";
  EXPECT_EQ(VnGetTextAdvance(font_, embedded, 6), Advance(u"He"));
  EXPECT_EQ(VnGetTextAdvance(font_, nullptr, -1), 0);
}

TEST_F(Text, KerningComesFromTheConvertedFont) {
  const int32_t a = Id(u'A'), v = Id(u'V');
  const int32_t k = VnGetKerning(font_, a, v);
  // A and V form a negatively kerned pair in TextSans. Glyph 0 on either side gives no kerning,
  // which ReferencePens relies on.
  EXPECT_LT(k, 0);
  EXPECT_EQ(k, VnFntGetKerning(&TextSans_Descriptor, a, v));
  EXPECT_EQ(VnGetKerning(font_, 0, v), 0);
  EXPECT_EQ(VnGetKerning(font_, a, 0), 0);
  EXPECT_EQ(Advance(u"AV"), Metrics(u'A').Advance + Metrics(u'V').Advance + k);

  // The drawn V sits where the kerned pen puts it.
  VnBitmap* b = Native(60, 24);
  Draw(b, u"AV", VnRect{0, 0, 60, 24});
  std::vector<VnTask*> tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 1u);
  ASSERT_EQ(TextData(tasks[0])->NoOfGlyphs, 2);
  // A task glyph's X is its left ink edge: pen plus pair kerning plus the glyph's OriginX.
  EXPECT_EQ(VnTextTaskGlyphAt(TextData(tasks[0]), 1)->X, Metrics(u'A').Advance + k + Metrics(u'V').OriginX);
}

TEST_F(Text, SkippedCharactersAreNotMeasuredAndALineFeedEndsKerning) {
  EXPECT_EQ(Advance(u"\n\u200B"), 0);
  VnRect e = VnGetTextExtent(font_, u"\n\u200B", -1);
  EXPECT_EQ(e.X1 | e.Y1 | e.X2 | e.Y2, 0);
  const int32_t plain = Metrics(u'A').Advance + Metrics(u'V').Advance;
  // A line feed measures nothing and breaks the kerning pair. The zero-width space and byte order
  // mark also measure nothing, but A and V stay kerned across them.
  EXPECT_EQ(Advance(u"A\nV"), plain);
  EXPECT_EQ(Advance(u"A\u200BV\uFEFF"), Advance(u"AV"));
  // Skipped characters are no columns.
  EXPECT_EQ(Position(u"A\u200B\u200BV", 1), Metrics(u'A').Advance);
  EXPECT_EQ(Column(u"A\u200B\u200BV", Advance(u"AV")), 2);

  // And they draw nothing.
  VnBitmap* b = Native(40, 24);
  // A text made only of skipped characters records no task and logs nothing.
  vntest::ClearConsole();
  Draw(b, u"\n\u200B", VnRect{0, 0, 40, 24});
  EXPECT_TRUE(OpenTextTasks(SurfaceOf(b)).empty());
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(Text, ExtentIsTheInkAroundThePenOrigin) {
  for (const std::u16string t : {u"Hello", u"jig", u"AV.", u"Hi "}) {
    // Reference from the glyph metrics: the first glyph's left edge, the
    // union of the glyph boxes on the kerned pens, the origin's row, and
    // the pen after glyphs without ink.
    std::vector<int32_t> pens = ReferencePens(t);
    // X1 is the first glyph's OriginX, not a minimum over all glyphs. Y1 and Y2 start at 0, so the
    // baseline row always lies inside the extent.
    int32_t x1 = Metrics(t[0]).OriginX, y1 = 0, x2 = 0, y2 = 0;
    int32_t previous = 0;
    for (size_t i = 0; i < t.size(); i++) {
      const VnGlyphMetrics m = Metrics(t[i]);
      const int32_t k = VnGetKerning(font_, previous, Id(t[i]));
      previous = Id(t[i]);
      y1 = std::min(y1, m.OriginY);
      y2 = std::max(y2, m.OriginY + m.Height);
      x2 = std::max(x2, pens[i] + k + m.OriginX + m.Width);
      // A glyph with an advance whose ink box ends at its own pen stretches the extent to the pen
      // after it. This is why "Hi " ends at its full advance (checked below).
      if (m.OriginX + m.Width == 0 && m.Advance != 0) x2 = std::max(x2, pens[i + 1]);
    }
    const VnRect e = VnGetTextExtent(font_, t.c_str(), -1);
    EXPECT_EQ(e.X1, x1) << vntest::Utf8(const_cast<VnChar*>(t.c_str()));
    EXPECT_EQ(e.Y1, y1);
    EXPECT_EQ(e.X2, x2);
    EXPECT_EQ(e.Y2, y2);
    EXPECT_LE(e.Y1, 0);
    EXPECT_GE(e.Y2, 0);
  }
  EXPECT_EQ(VnGetTextExtent(font_, u"Hi ", -1).X2, Advance(u"Hi "));
  // A count of 0 gives an all-zero extent.
  const VnRect none = VnGetTextExtent(font_, u"Hi", 0);
  EXPECT_EQ(none.X1 | none.Y1 | none.X2 | none.Y2, 0);
}

TEST_F(Text, ColumnsAndPositionsRoundTrip) {
  const std::u16string t = u"Type AV text.";
  const int32_t n = (int32_t)t.size();
  // Run once unjustified and once justified to 17 pixels more than the natural width.
  for (int32_t justify : {0, Advance(t) + 17}) {
    // Starting at -1 lets column 0 at position 0 pass the strictly-increasing check.
    int32_t previous = -1;
    for (int32_t c = 0; c <= n; c++) {
      const int32_t x = Position(t, c, justify);
      EXPECT_GT(x, previous) << c;
      previous = x;
      if (c < n) EXPECT_EQ(Column(t, x, justify), c) << c << " justify " << justify;
    }
    // Past the end, a position stays at the row's end (the justify width when one is given) and a
    // column stays at n. An input of -1 comes back as -1.
    EXPECT_EQ(Position(t, n + 5, justify), justify ? justify : Advance(t));
    EXPECT_EQ(Column(t, 100000, justify), n);
  }
  EXPECT_EQ(Position(t, -1), -1);
  EXPECT_EQ(Column(t, -1), -1);
  EXPECT_EQ(Position(t, 0), 0);
  EXPECT_EQ(Column(t, 0), 0);
}

TEST_F(Text, ColumnAtAPositionSplitsEachClusterInHalves) {
  // "HHH": the second glyph's cluster covers [w, 2w) with w = its advance.
  const int32_t w = Metrics(u'H').Advance;
  ASSERT_EQ(Position(u"HHH", 1), w);
  ASSERT_EQ(Position(u"HHH", 2), 2 * w);
  EXPECT_EQ(Column(u"HHH", w + 1), 1);
  EXPECT_EQ(Column(u"HHH", w + w / 2), 1);
  EXPECT_EQ(Column(u"HHH", w + w / 2 + 1), 2);
  EXPECT_EQ(Column(u"HHH", 2 * w - 1), 2);
  EXPECT_EQ(Column(u"HHH", w / 2), 0);
}

TEST_F(Text, JustificationWidensTheSpacesRoundedInTurn) {
  const std::u16string t = u"a b c";
  const int32_t base = Advance(t);
  const int32_t j = base + 5;
  // 2.5 pixels per space: the first gets 3 (0.5 + 2.5), the second 2.
  EXPECT_EQ(Position(t, 2, j) - Position(t, 2), 3);
  EXPECT_EQ(Position(t, 4, j) - Position(t, 4), 5);
  EXPECT_EQ(Position(t, 5, j), j);
  // A no-break space counts as a space; without spaces or room nothing
  // changes.
  EXPECT_EQ(Position(u"a\u00A0b", 3, Advance(u"a\u00A0b") + 4), Advance(u"a\u00A0b") + 4);
  EXPECT_EQ(Position(u"abc", 3, Advance(u"abc") + 9), Advance(u"abc"));
  EXPECT_EQ(Position(t, 5, base - 3), base);
  EXPECT_EQ(Position(t, 5, -1), base);

  // Drawing places the glyphs the same way.
  VnBitmap* b = Native(100, 24);
  Draw(b, t, VnRect{0, 0, 100, 24}, 0, kWhite, kAll, j);
  std::vector<VnTask*> tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 1u);
  VnTextTaskData* data = TextData(tasks[0]);
  ASSERT_EQ(data->NoOfGlyphs, 5);
  const int32_t k = VnGetKerning(font_, Id(u' '), Id(u'b'));
  // The spaces are drawn as glyphs too, hence five entries. Glyph 2 ('b') sits at the justified
  // column-2 pen plus its pair kerning and OriginX.
  EXPECT_EQ(VnTextTaskGlyphAt(data, 2)->X, Position(t, 2, j) + k + Metrics(u'b').OriginX);
  EXPECT_EQ(VnTextTaskGlyphAt(data, 4)->X,
            Position(t, 4, j) + VnGetKerning(font_, Id(u' '), Id(u'c')) + Metrics(u'c').OriginX);
}

/*******************************************************************************
 * Drawing: the recorded task
 ******************************************************************************/

TEST_F(Text, DrawingRecordsOneTaskWithTheRowsGeometry) {
  VnBitmap* b = Native(120, 50);
  const VnColor red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  const std::u16string t = u"Row";
  const VnRect r{10, 4, 110, 40};
  // The corners are given top row red and bottom row blue, with blend on.
  VnDrawText(b, font_, t.c_str(), -1, 0, kAll, r, VnPoint{0, -19}, 0, 0, red, red, blue, blue, 1);
  std::vector<VnTask*> tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 1u);
  VnTask* task = tasks[0];
  VnTextTaskData* data = TextData(task);
  const VnBitmapFrame* frame = MapBitmapFrame(b, 0);
  const int32_t ox = frame->OriginX, oy = frame->OriginY;
  EXPECT_EQ(task->Flags, VN_TASK_SOLID | VN_TASK_GRADIENT | VN_TASK_BLEND);
  // The rectangle is recorded in surface coordinates, shifted by the frame's origin. The pen
  // offset -19 is stored as OffsetY 19.
  EXPECT_EQ(data->Rect.X1, r.X1 + ox);
  EXPECT_EQ(data->Rect.Y1, r.Y1 + oy);
  EXPECT_EQ(data->Rect.X2, r.X2 + ox);
  EXPECT_EQ(data->Rect.Y2, r.Y2 + oy);
  EXPECT_EQ(data->OffsetX, 0);
  EXPECT_EQ(data->OffsetY, 19);
  EXPECT_EQ(data->Orientation, 0);
  EXPECT_EQ(data->Colors[VN_CORNER_TL], VnPackColor(255, 0, 0, 255));
  EXPECT_EQ(data->Colors[VN_CORNER_BR], VnPackColor(0, 0, 255, 255));
  ASSERT_EQ(data->NoOfGlyphs, 3);
  std::vector<int32_t> pens = ReferencePens(t);
  for (int32_t i = 0; i < 3; i++) {
    const VnGlyphMetrics m = Metrics(t[i]);
    const int32_t k = i ? VnGetKerning(font_, Id(t[i - 1]), Id(t[i])) : 0;
    EXPECT_EQ(VnTextTaskGlyphAt(data, i)->X, pens[i] + k + m.OriginX);
    EXPECT_EQ(VnTextTaskGlyphAt(data, i)->Y, m.OriginY);
    EXPECT_EQ(VnTextTaskGlyphAt(data, i)->Glyph->GlyphNo, Id(t[i]));
  }
  // Along the text the area spans the glyphs; across it the band from
  // ascent + leading above the baseline to descent + leading + 1 below.
  const int32_t baseline = r.Y1 + 19;
  // Along the row the area runs from the first glyph's left ink edge to the right edge of the last
  // glyph, 'w'.
  EXPECT_EQ(task->X1, 10 + VnTextTaskGlyphAt(data, 0)->X + ox);
  EXPECT_EQ(task->X2, 10 + VnTextTaskGlyphAt(data, 2)->X + Metrics(u'w').Width + ox);
  EXPECT_EQ(task->Y1, baseline - 15 - 2 + oy);
  EXPECT_EQ(task->Y2, baseline + 4 + 2 + 1 + oy);

  // An opaque colour without blend overwrites: no blend bit; one colour is
  // solid.
  VnDrawText(b, font_, t.c_str(), -1, 0, kAll, r, VnPoint{0, -19}, 0, 0, red, red, red, red, 0);
  tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[1]->Flags, VN_TASK_SOLID);
  // Corners alternating red and blue across each row, with blend on.
  VnDrawText(b, font_, t.c_str(), -1, 0, kAll, r, VnPoint{0, -19}, 0, 0, red, blue, red, blue, 1);
  tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[2]->Flags, VN_TASK_GRADIENT | VN_TASK_BLEND);
}

TEST_F(Text, NothingIsRecordedForNothingToDraw) {
  VnBitmap* b = Native(60, 24);
  const VnRect r{0, 0, 60, 24};
  const std::u16string t = u"Text";
  vntest::ClearConsole();
  // Five calls record nothing: a count of 0, an empty text, fully transparent colours, a clip
  // wholly right of the 60-pixel bitmap, and a baseline offset that puts the band outside the
  // rectangle. None of them logs.
  VnDrawText(b, font_, t.c_str(), 0, 0, kAll, r, VnPoint{0, -15}, 0, 0, kWhite, kWhite, kWhite, kWhite, 1);
  VnDrawText(b, font_, u"", -1, 0, kAll, r, VnPoint{0, -15}, 0, 0, kWhite, kWhite, kWhite, kWhite, 1);
  VnDrawText(b, font_, t.c_str(), -1, 0, kAll, r, VnPoint{0, -15}, 0, 0, kClear, kClear, kClear, kClear, 1);
  VnDrawText(b, font_, t.c_str(), -1, 0, VnRect{70, 0, 90, 24}, r, VnPoint{0, -15}, 0, 0, kWhite, kWhite,
             kWhite, kWhite, 1);
  // The rectangle lies wholly outside the font's band around the baseline.
  VnDrawText(b, font_, t.c_str(), -1, 0, kAll, r, VnPoint{0, 40}, 0, 0, kWhite, kWhite, kWhite, kWhite, 1);
  EXPECT_TRUE(OpenTextTasks(SurfaceOf(b)).empty());
  EXPECT_EQ(vntest::TakeConsole(), "");

  const struct {
    VnBitmap* bitmap;
    VnFont* font;
    int code;
  } errors[] = {{nullptr, font_, 167}, {b, nullptr, 168}};
  for (const auto& e : errors) {
    VnDrawText(e.bitmap, e.font, t.c_str(), -1, 0, kAll, r, VnPoint{0, -15}, 0, 0, kWhite, kWhite, kWhite,
               kWhite, 1);
    EXPECT_EQ(CountErrors(vntest::TakeConsole(), e.code), 1) << e.code;
  }
  // A resource bitmap's surface (tagged) may not be drawn into.
  VnSurface* s = SurfaceOf(b);
  // Tag1 is cleared again before the checks, so later code and teardown see an ordinary surface.
  s->Tag1 = 1;
  VnDrawText(b, font_, t.c_str(), -1, 0, kAll, r, VnPoint{0, -15}, 0, 0, kWhite, kWhite, kWhite, kWhite, 1);
  s->Tag1 = 0;
  EXPECT_EQ(CountErrors(vntest::TakeConsole(), 348), 1);
  EXPECT_TRUE(OpenTextTasks(s).empty());
}

TEST_F(Text, GlyphsOutsideTheVisibleRangeAreNotTouched) {
  // Distinct letters, so that the cache shows which glyphs were fetched.
  const std::u16string t = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<int32_t> pens = ReferencePens(t);
  VnBitmap* b = Native(400, 24);
  const int32_t vmin = 60, vmax = 130;
  // Only x from 60 to 130 is visible, which covers a few of the 26 distinct capitals.
  Draw(b, t, VnRect{0, 0, 400, 24}, 0, kWhite, VnRect{vmin, 0, vmax, 24});
  std::vector<VnTask*> tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 1u);
  VnTextTaskData* data = TextData(tasks[0]);

  // Expected: from the first glyph that reaches past vmin up to the first
  // one that starts at or after vmax.
  std::vector<int32_t> expected;
  for (size_t i = 0; i < t.size(); i++) {
    const VnGlyphMetrics m = Metrics(t[i]);
    const int32_t left = pens[i] + (i ? VnGetKerning(font_, Id(t[i - 1]), Id(t[i])) : 0) + m.OriginX;
    // Glyphs ending at or before vmin are skipped only until the first glyph is kept. The row then
    // stops at the first glyph whose left edge reaches vmax.
    if (expected.empty() && left + m.Width <= vmin) continue;
    if (left >= vmax) break;
    expected.push_back(Id(t[i]));
  }
  ASSERT_GT(expected.size(), 2u);
  ASSERT_EQ(data->NoOfGlyphs, (int32_t)expected.size());
  for (int32_t i = 0; i < data->NoOfGlyphs; i++)
    EXPECT_EQ(VnTextTaskGlyphAt(data, i)->Glyph->GlyphNo, expected[i]);
  // The glyphs before and after were never created (the metrics queries
  // above created their records after the drawing; none is placed).
  for (char16_t c : t) {
    // VnFindGlyph returns the record with a lock that VnFreeGlyph releases. CacheX is 0 or more
    // only for glyphs placed in the cache, which here means only the drawn ones.
    VnGlyph* g = VnFindGlyph(&TextSans_Descriptor, Id(c));
    ASSERT_NE(g, nullptr);
    bool drawn = false;
    for (int32_t id : expected) drawn |= id == g->GlyphNo;
    EXPECT_EQ(g->CacheX >= 0, drawn) << (char)c;
    VnFreeGlyph(g);
  }
  const VnTextTaskGlyph* last = VnTextTaskGlyphAt(data, data->NoOfGlyphs - 1);
  // The task's area is clipped to vmin on the left. On the right it ends at vmax or at the last
  // glyph's right edge, whichever is smaller.
  EXPECT_EQ(tasks[0]->X1, vmin + MapBitmapFrame(b, 0)->OriginX);
  EXPECT_EQ(tasks[0]->X2, std::min(vmax, last->X + last->Glyph->Width) + MapBitmapFrame(b, 0)->OriginX);
}

TEST_F(Text, AThirdGlyphStartingAtTheClipEdgeEndsTheRow) {
  const std::u16string t = u"HHHH";
  // edge is the third H's left ink edge. The visible range ends exactly there, so a glyph starting
  // at vmax is excluded and two remain.
  const int32_t edge = 2 * Metrics(u'H').Advance + Metrics(u'H').OriginX;
  VnBitmap* b = Native(100, 24);
  Draw(b, t, VnRect{0, 0, 100, 24}, 0, kWhite, VnRect{0, 0, edge, 24});
  std::vector<VnTask*> tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(TextData(tasks[0])->NoOfGlyphs, 2);
}

TEST_F(Text, GlyphsStayLockedUntilTheirTaskIsDone) {
  VnBitmap* b = Native(100, 24);
  Draw(b, u"AAB", VnRect{0, 0, 100, 24});
  VnGlyph* a = VnFindGlyph(&TextSans_Descriptor, Id(u'A'));
  ASSERT_NE(a, nullptr);
  // Each drawn entry holds its own lock, so the two A entries plus this lookup give 3.
  EXPECT_EQ(a->LockCount, 3);  // two entries and this lookup
  VnFreeGlyph(a);
  // Running the task releases the locks its entries held.
  PixelsOf(b);
  ExpectNoGlyphLocked();
  // Glyphs drawn again come from the cache: same records, same places.
  const int16_t x = a->CacheX, y = a->CacheY;
  Draw(b, u"A", VnRect{0, 0, 100, 24});
  PixelsOf(b);
  EXPECT_EQ(a->CacheX, x);
  EXPECT_EQ(a->CacheY, y);
  ExpectNoGlyphLocked();
}

/*******************************************************************************
 * Orientations
 ******************************************************************************/

TEST_F(Text, RotatedRowsAreTheUnrotatedRowTurned) {
  const std::u16string t = u"Wavy jig AV";
  const int32_t w = Advance(t) + 4, h = font_->Ascent + font_->Descent + 2;
  const VnColor colour{250, 200, 40, 255};
  // The unrotated reference sits at (2, 2) in a margin of 2. The rectangle is the row's advance
  // plus 4 wide and ascent + descent + 2 tall.
  VnBitmap* straight = Native(w + 4, h + 4);
  Draw(straight, t, VnRect{2, 2, 2 + w, 2 + h}, 0, colour);
  const std::vector<uint32_t> p0 = PixelsOf(straight);
  // Maps text-frame pixel (u, v) to the reference bitmap, skipping the margin.
  auto at0 = [&](int32_t u, int32_t v) { return p0[(size_t)(2 + v) * (w + 4) + 2 + u]; };
  int32_t ink = 0;
  for (int32_t v = 0; v < h; v++)
    for (int32_t u = 0; u < w; u++) ink += at0(u, v) != p0[0];
  // Requiring over 100 inked pixels keeps the comparison from passing on an empty row.
  ASSERT_GT(ink, 100);

  struct Case {
    int32_t orientation;
    int32_t width, height;
    // The destination pixel of text-frame pixel (u, v) in a rectangle at
    // (3, 3) of the given size.
    std::function<std::pair<int32_t, int32_t>(int32_t, int32_t)> pixel;
  };
  const Case cases[] = {
      {90, h, w, [&](int32_t u, int32_t v) { return std::make_pair(3 + v, 3 + w - 1 - u); }},
      {180, w, h, [&](int32_t u, int32_t v) { return std::make_pair(3 + w - 1 - u, 3 + h - 1 - v); }},
      {270, h, w, [&](int32_t u, int32_t v) { return std::make_pair(3 + h - 1 - v, 3 + u); }},
  };
  for (const Case& c : cases) {
    VnBitmap* turned = Native(c.width + 6, c.height + 6);
    Draw(turned, t, VnRect{3, 3, 3 + c.width, 3 + c.height}, c.orientation, colour);
    const std::vector<uint32_t> p = PixelsOf(turned);
    int32_t differences = 0;
    // Only the rectangle's interior is compared, pixel for pixel, against the unrotated row.
    for (int32_t v = 0; v < h; v++)
      for (int32_t u = 0; u < w; u++) {
        auto [x, y] = c.pixel(u, v);
        differences += p[(size_t)y * (c.width + 6) + x] != at0(u, v);
      }
    EXPECT_EQ(differences, 0) << c.orientation;
  }
}

TEST_F(Text, RotatedTaskAreasFollowThePen) {
  // 180 degrees: the row runs leftwards from the bottom-right corner, so
  // the glyphs' span maps to x from P.x - largest to P.x - smallest.
  const std::u16string t = u"Row";
  VnBitmap* b = Native(120, 60);
  const VnRect r{10, 5, 110, 50};
  Draw(b, t, r, 180, kWhite, VnRect{0, 0, 120, 60});
  std::vector<VnTask*> tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 1u);
  VnTextTaskData* data = TextData(tasks[0]);
  ASSERT_EQ(data->NoOfGlyphs, 3);
  const int32_t ox = MapBitmapFrame(b, 0)->OriginX, oy = MapBitmapFrame(b, 0)->OriginY;
  // The pen sits at the rectangle's right edge with the baseline Ascent rows above its bottom.
  // Example: r.X2 = 110 and py = 50 - 15 = 35.
  const int32_t px = r.X2, py = r.Y2 - font_->Ascent;
  const int32_t smallest = VnTextTaskGlyphAt(data, 0)->X;
  const int32_t largest = VnTextTaskGlyphAt(data, 2)->X + Metrics(u'w').Width;
  EXPECT_EQ(data->Orientation, 180);
  EXPECT_EQ(tasks[0]->X1, px - largest + ox);
  EXPECT_EQ(tasks[0]->X2, px - smallest + ox);
  // Across the text the band, turned: descent + leading + 1 above the
  // baseline, ascent + leading below it.
  EXPECT_EQ(tasks[0]->Y1, py - 4 - 2 - 1 + oy);
  // Example: Y1 = 35 - 7 = 28, and Y2 = min(35 + 17, 50) = 50, so the rectangle clips the ascent
  // side.
  EXPECT_EQ(tasks[0]->Y2, std::min(py + 15 + 2, r.Y2) + oy);

  // 90 degrees: upwards from the bottom-left corner.
  Draw(b, t, r, 90, kWhite, VnRect{0, 0, 120, 60});
  tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 2u);
  const int32_t py90 = r.Y2;
  // The text runs upwards from y = 50, so its span is 50 - largest to 50 - smallest, with the top
  // clamped to r.Y1.
  EXPECT_EQ(tasks[1]->Y1, std::max(py90 - largest, r.Y1) + oy);
  EXPECT_EQ(tasks[1]->Y2, py90 - smallest + oy);
  EXPECT_EQ(tasks[1]->X1, r.X1 + ox);
  // The baseline column is r.X1 + 15. The band reaches descent + leading + 1 to its right, while
  // its ascent side is clamped to r.X1; so X2 = 10 + 22 = 32.
  EXPECT_EQ(tasks[1]->X2, r.X1 + 15 + 4 + 2 + 1 + ox);
}

/*******************************************************************************
 * Drawing through a glyph cache that runs out
 ******************************************************************************/

class TextCache : public Text {
 protected:
  // Renders the text once with a core configured by aConfigure; the
  // fixture's own core is stopped meanwhile and started again after.
  std::vector<uint32_t> RenderWith(const std::function<void()>& aConfigure, const std::u16string& aText,
                                   int* aTextTasks = nullptr, std::string* aConsole = nullptr) {
    // The fixture's font is freed before Stop so no record outlives its core. Every run starts
    // from 256 by 256 glyph surfaces and VnMaxNoOfGlyphs 0, and aConfigure then changes what it
    // needs.
    VnFreeFont(font_);
    font_ = nullptr;
    Stop();
    VnMaxGlyphSurfaceWidth = 256;
    VnMaxGlyphSurfaceHeight = 256;
    VnMaxNoOfGlyphs = 0;
    aConfigure();
    EXPECT_EQ(VnInitGfxCore(), 1);
    font_ = VnLoadFont(&TextSans_Descriptor);
    VnBitmap* b = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{1000, 40}, 0, 1);
    VnRect all{0, 0, 1000, 40};
    VnFillRectangle(b, 0, all, all, kBlack, kBlack, kBlack, kBlack, 0);
    int counter = 0;
    // The trace hook is installed before drawing and removed after the flush, so it counts every
    // text task the draw splits into.
    VnTraceTasks(CountTextTask, &counter, nullptr);
    vntest::ClearConsole();
    Draw(b, aText, VnRect{0, 0, 1000, 40});
    VnFlushBitmap(b);
    if (aConsole) *aConsole = vntest::TakeConsole();
    VnTraceTasks(nullptr, nullptr, nullptr);
    if (aTextTasks) *aTextTasks = counter;
    ExpectNoGlyphLocked();
    bitmaps_.push_back(b);
    std::vector<uint32_t> pixels = PixelsOf(b);
    bitmaps_.pop_back();
    VnFreeBitmap(b);
    VnFreeFont(font_);
    // The core is restarted with the default limits and font_ reloaded, so the fixture's teardown
    // finds its usual state. started_ records whether that restart worked.
    VnDoneGfxCore();
    VnMaxGlyphSurfaceWidth = 256;
    VnMaxGlyphSurfaceHeight = 256;
    VnMaxNoOfGlyphs = 0;
    started_ = VnInitGfxCore() == 1;
    font_ = VnLoadFont(&TextSans_Descriptor);
    return pixels;
  }

  // The 94 printable ASCII characters from '!' to '~', each a distinct glyph, with no space.
  static std::u16string Printable() {
    std::u16string t;
    for (char16_t c = 0x21; c < 0x7F; c++) t += c;
    return t;
  }
};

TEST_F(TextCache, MoreGlyphsThanRecordsDrawsCompletely) {
  const std::u16string t = Printable();
  int tasks = 0;
  std::string console;
  // With the default limits the whole text is one task and leaves over 2000 inked pixels.
  const std::vector<uint32_t> reference = RenderWith([] {}, t, &tasks);
  EXPECT_EQ(tasks, 1);
  int ink = 0;
  for (uint32_t p : reference) ink += p != reference[0];
  EXPECT_GT(ink, 2000);
  // With only 12 glyph records the draw splits into more than five tasks. It logs nothing and
  // yields the same pixels.
  const std::vector<uint32_t> small = RenderWith([] { VnMaxNoOfGlyphs = 12; }, t, &tasks, &console);
  EXPECT_GT(tasks, 5);
  EXPECT_EQ(console, "");
  EXPECT_TRUE(small == reference);
}

TEST_F(TextCache, MoreGlyphsThanCellsDrawsCompletely) {
  const std::u16string t = Printable();
  int tasks = 0;
  std::string console;
  const std::vector<uint32_t> reference = RenderWith([] {}, t);
  // 64 by 64 glyph surfaces force more than one task, again with identical pixels and no log.
  const std::vector<uint32_t> small = RenderWith(
      [] {
        VnMaxGlyphSurfaceWidth = 64;
        VnMaxGlyphSurfaceHeight = 64;
      },
      t, &tasks, &console);
  EXPECT_GT(tasks, 1);
  EXPECT_EQ(console, "");
  EXPECT_TRUE(small == reference);
}

TEST_F(Text, AGlyphLargerThanTheCacheIsLeftOutAndTheRestDrawn) {
  ASSERT_NO_FATAL_FAILURE(RestartWithGlyphSurfaces(32, 32));
  VnFont* large = VnLoadFont(&TextLarge_Descriptor);
  const VnGlyphMetrics w = Metrics(u'W', large), dot = Metrics(u'.', large);
  // W plus one pixel reaches the 32-pixel surface width while the dot fits, so only the W is left
  // out.
  ASSERT_GE(w.Width + 1, VnMaxGlyphSurfaceWidth);
  ASSERT_LT(dot.Width + 1, VnMaxGlyphSurfaceWidth);
  VnBitmap* b = Native(200, 60);
  vntest::ClearConsole();
  Draw(b, u".W.", VnRect{0, 0, 200, 60}, 0, kWhite, kAll, 0, large);
  // The W logs 148 once, and the task keeps the two dots.
  EXPECT_EQ(CountErrors(vntest::TakeConsole(), 148), 1);
  std::vector<VnTask*> tasks = OpenTextTasks(SurfaceOf(b));
  ASSERT_EQ(tasks.size(), 1u);
  VnTextTaskData* data = TextData(tasks[0]);
  ASSERT_EQ(data->NoOfGlyphs, 2);
  // The row keeps its measured layout: the second dot follows the W.
  const int32_t k = VnGetKerning(large, Id(u'W', large), Id(u'.', large));
  EXPECT_EQ(VnTextTaskGlyphAt(data, 1)->X,
            VnGetPositionAtTextColumn(large, u".W.", -1, 2, 0) + k + dot.OriginX);
  PixelsOf(b);
  ExpectNoGlyphLocked();
  VnFreeFont(large);
}

// Such a glyph can never be drawn: it is reported for the first text of a
// font that shows it, not again while the font is open (a damaged font
// printed it for every glyph of every text drawn). Each font reports on its
// own, and a font loaded anew reports again.
TEST_F(Text, AGlyphLargerThanTheCacheIsReportedOncePerFont) {
  ASSERT_NO_FATAL_FAILURE(RestartWithGlyphSurfaces(32, 32));
  VnFont* large = VnLoadFont(&TextLarge_Descriptor);
  VnFont* other = VnLoadFont(&TextLarge_Descriptor);
  VnBitmap* b = Native(200, 60);
  // Expected line: code 148 with the font's name and the W's glyph id.
  const std::string w = "VNTR ERROR: code: 148, info1: \"" + std::string(TextLarge_Descriptor.Name) +
                        "\", info2: " + std::to_string(Id(u'W', large)) +
                        "\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n";
  vntest::ClearConsole();
  // Three texts of two Ws each still give a single line.
  for (int i = 0; i < 3; i++) Draw(b, u".W.W", VnRect{0, 0, 200, 60}, 0, kWhite, kAll, 0, large);
  EXPECT_EQ(vntest::TakeConsole(), w) << "three texts of two such glyphs: one line";
  // The second record of the same resource reports for itself, once across both orientations.
  Draw(b, u"W", VnRect{0, 0, 200, 60}, 90, kWhite, kAll, 0, other);
  Draw(b, u"W", VnRect{0, 0, 200, 60}, 0, kWhite, kAll, 0, other);
  EXPECT_EQ(vntest::TakeConsole(), w) << "the other font on its own";
  VnFreeFont(large);
  // Freeing and loading the resource again gives a new record, which reports once more.
  large = VnLoadFont(&TextLarge_Descriptor);
  Draw(b, u"W.W", VnRect{0, 0, 200, 60}, 0, kWhite, kAll, 0, large);
  Draw(b, u"W", VnRect{0, 0, 200, 60}, 0, kWhite, kAll, 0, other);
  EXPECT_EQ(vntest::TakeConsole(), w) << "loaded anew";
  PixelsOf(b);
  ExpectNoGlyphLocked();
  VnFreeFont(large);
  VnFreeFont(other);
}

TEST_F(Text, AGlyphTooTallForAnyPlaceIsTriedOnceMoreThenLeftOut) {
  ASSERT_NO_FATAL_FAILURE(RestartWithGlyphSurfaces(1024, 1024));
  VnFont* huge = VnLoadFont(&TextHuge_Descriptor);
  const VnGlyphMetrics bar = Metrics(u'I', huge);
  // It passes the size check but needs more than 32 rows of 16-pixel cells.
  ASSERT_LT(bar.Height + 1, VnMaxGlyphSurfaceHeight);
  ASSERT_GT(bar.Height, 32 * vnglyphcache::GlyphCacheCellSize);
  VnBitmap* b = Native(1200, 200);
  vntest::ClearConsole();
  // The baseline sits 100 rows down, so the tall glyphs lie inside the 200-row bitmap.
  VnDrawText(b, huge, u"I I", -1, 0, kAll, VnRect{0, 0, 1200, 200}, VnPoint{0, -100}, 0, 0, kWhite,
             kWhite, kWhite, kWhite, 1);
  // It can never be placed: reported for the first of the two only.
  EXPECT_EQ(CountErrors(vntest::TakeConsole(), 148), 1);
  PixelsOf(b);
  VnGlyph* g = VnFindGlyph(&TextHuge_Descriptor, Id(u'I', huge));
  ASSERT_NE(g, nullptr);
  // After the flush the glyph is still unplaced.
  EXPECT_EQ(g->CacheX, -1);
  VnFreeGlyph(g);
  ExpectNoGlyphLocked();
  VnFreeFont(huge);
}

TEST_F(Text, AGlyphThatCannotBeRenderedIsUnplacedAndLeftOut) {
  // The font's tables, opened, then given a pixel encoding the reader does
  // not know (opening refuses such a font), so that rendering fails.
  VnFontResource broken = TextSans_Descriptor;
  broken.Name = "TextBroken";
  // The font record keeps pointing at this local copy, so changing its encoding after loading
  // affects rendering. The copy must outlive the font, which is freed at the end of this scope.
  VnFont* font = VnLoadFont(&broken);
  ASSERT_NE(font, nullptr);
  broken.PixelEncoding = 3;
  VnBitmap* b = Native(100, 24);
  vntest::ClearConsole();
  VnDrawText(b, font, u"AB", -1, 0, kAll, VnRect{0, 0, 100, 24}, VnPoint{0, -15}, 0, 0, kWhite, kWhite,
             kWhite, kWhite, 1);
  // Each glyph fails, is tried once more on a new task and is left out.
  EXPECT_EQ(CountErrors(vntest::TakeConsole(), 184), 4);
  EXPECT_TRUE(OpenTextTasks(SurfaceOf(b)).empty());
  for (char16_t c : {u'A', u'B'}) {
    // Glyph records are found by the resource pointer, here the local copy.
    VnGlyph* g = VnFindGlyph(&broken, Id(c, font));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->CacheX, -1);
    EXPECT_EQ(g->CacheY, -1);
    VnFreeGlyph(g);
  }
  const std::vector<uint32_t> pixels = PixelsOf(b);
  // Nothing was drawn: every pixel keeps the fill's value.
  for (uint32_t p : pixels) ASSERT_EQ(p, pixels[0]);
  ExpectNoGlyphLocked();
  VnFreeFont(font);
}

TEST_F(Text, GlyphsThatCannotBeCreatedAreReportedAndSkipped) {
  VnBitmap* b = Native(100, 24);
  // The flush runs the fill first, so only the text drawing meets the exhausted heap.
  PixelsOf(b);
  vntest::ClearConsole();
  {
    // Allocations fail while this object lives. Its scope ends before the console is read.
    vngfxtest::HeapExhaustion full;
    Draw(b, u"AB", VnRect{0, 0, 100, 24});
  }
  const std::string console = vntest::TakeConsole();
  // Each of the two glyphs logs 181 once, and with no glyph left no task is recorded.
  EXPECT_EQ(CountErrors(console, 181), 2);
  EXPECT_TRUE(OpenTextTasks(SurfaceOf(b)).empty());
  ExpectNoGlyphLocked();
}

/*******************************************************************************
 * Golden images
 ******************************************************************************/

TEST_F(Text, GoldenFourOrientations) {
  FrameBufferBitmap fb(160, 160);
  const VnRect all{0, 0, 160, 160};
  const VnColor ground{24, 32, 48, 255};
  VnFillRectangle(&fb.Bitmap, 0, all, all, ground, ground, ground, ground, 0);
  const VnColor yellow{255, 220, 64, 255}, cyan{64, 220, 255, 255}, pink{255, 96, 160, 255};
  const VnColor green{96, 255, 96, 255}, half{255, 255, 255, 128};
  // h = ascent + descent is the strip each edge row gets: 19 pixels with TextSans.
  const int32_t h = font_->Ascent + font_->Descent;
  // The top row, with a yellow-to-cyan gradient. The right, bottom and left rows turn 270, 180 and
  // 90 degrees inside strips along their edges.
  VnDrawText(&fb.Bitmap, font_, u"Top: 0\u00B0 AVA", -1, 0, all, VnRect{20, 0, 140, h}, VnPoint{0, -15}, 0,
             0, yellow, cyan, cyan, yellow, 1);
  VnDrawText(&fb.Bitmap, font_, u"Right: 270\u00B0", -1, 0, all, VnRect{160 - h, 20, 160, 140},
             VnPoint{0, -15}, 0, 270, pink, pink, pink, pink, 1);
  VnDrawText(&fb.Bitmap, font_, u"Bottom: 180\u00B0", -1, 0, all, VnRect{20, 160 - h, 140, 160},
             VnPoint{0, -15}, 0, 180, green, green, yellow, yellow, 1);
  VnDrawText(&fb.Bitmap, font_, u"Left: 90\u00B0", -1, 0, all, VnRect{0, 20, h, 140}, VnPoint{0, -15}, 0,
             90, cyan, pink, yellow, green, 1);
  // Justified to 100 pixels, then a half-transparent row whose clip from 40 to 110 cuts it.
  VnDrawText(&fb.Bitmap, font_, u"Justified row", -1, 0, all, VnRect{30, 60, 130, 60 + h}, VnPoint{0, -15},
             100, 0, kWhite, kWhite, kWhite, kWhite, 1);
  VnDrawText(&fb.Bitmap, font_, u"half \u2026 clipped", -1, 0, VnRect{40, 80, 110, 150},
             VnRect{30, 86, 160, 86 + h}, VnPoint{0, -15}, 0, 0, half, half, half, half, 1);
  // The whole 160 by 160 frame is compared with the stored image "text_orientations".
  vntest::ExpectGolden("text_orientations", fb.Pixels(), 160, 160, 160);
  ExpectNoGlyphLocked();
}

TEST_F(Text, GoldenMixedDirection) {
  // A left-to-right paragraph with a Hebrew word and a parenthesis inside
  // it, put into visual order before it is drawn.
  std::u16string t = u"Shalom \u05E9\u05DC\u05D5\u05DD (\u05D0\u05D1) 42 end";
  // The text is run through the bidi steps in order and put into visual order in place: init,
  // process, mirror the parentheses, complete the row, reorder. The context is freed once
  // reordering is done.
  VnBidiContext* bidi = VnCreateBidi((int32_t)t.size());
  ASSERT_NE(bidi, nullptr);
  EXPECT_EQ(VnBidiInit(bidi, t.c_str(), (int32_t)t.size(), -1), 1);
  VnBidiProcess(bidi, t.data());
  VnBidiMirrorGlyphs(bidi, t.data());
  VnBidiCompleteRow(bidi, 0, (int32_t)t.size());
  VnBidiReorderChars(bidi, 0, (int32_t)t.size(), t.data());
  VnFreeBidi(bidi);
  // In a left-to-right paragraph the leading Latin word keeps its place.
  EXPECT_EQ(t.substr(0, 7), u"Shalom ");

  FrameBufferBitmap fb(240, 24);
  const VnRect all{0, 0, 240, 24};
  VnFillRectangle(&fb.Bitmap, 0, all, all, kWhite, kWhite, kWhite, kWhite, 0);
  const VnColor ink{16, 16, 64, 255};
  // The reordered text is drawn as one ordinary left-to-right row and compared with
  // "text_mixed_direction".
  VnDrawText(&fb.Bitmap, font_, t.c_str(), -1, 0, all, VnRect{4, 2, 236, 22}, VnPoint{0, -15}, 0, 0, ink,
             ink, ink, ink, 1);
  vntest::ExpectGolden("text_mixed_direction", fb.Pixels(), 240, 24, 240);
  ExpectNoGlyphLocked();
}

}  // namespace
