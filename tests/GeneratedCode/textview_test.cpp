// The text view of the unit Views: the lazy layout (several changes in one
// step, one layout), the ellipsis for rows that do not fit in height and in
// width (left-to-right and right-to-left), the content area by alignment,
// AutoSize, the bounds rules, and the drawing of rows with justification.
//
// Most tests use a synthetic font made here: every glyph advances one pixel
// and, except the spaces, lights the one pixel above the baseline, so that
// widths are character counts and a drawn row reads as a column map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TextViewSans.h"
#include "Views.h"
#include "support/core/screen_test.h"
#include "support/core/test_views.h"
#include "support/vnclass_census.h"
#include "support/vnclasslib_fixture.h"
#include "support/vncore_viewtest.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "vngfx.h"

namespace {

using vncoretest::P;
using vncoretest::R;

constexpr char16_t kHidden = 0xFEFF;
constexpr char16_t kEllipsis = 0x2026;
constexpr char16_t kHebrewAlef = 0x05D0;
const VnRect kAll = {-10000, -10000, 10000, 10000};

// Test texts: lower case and punctuation as they are, upper case A..Z as
// the Hebrew letters from alef on (right-to-left), "|" as a line feed.
std::u16string T(const std::string& aText) {
  std::u16string out;
  for (char c : aText) {
    if (c >= 'A' && c <= 'Z') out.push_back((char16_t)(kHebrewAlef + (c - 'A')));
    else if (c == '|') out.push_back(u'\n');
    else out.push_back((char16_t)(unsigned char)c);
  }
  return out;
}

VnString Make(const std::u16string& aText) {
  return aText.empty() ? nullptr : VnNewString(reinterpret_cast<const VnChar*>(aText.c_str()));
}

// A row as the tests write it: hidden characters left out, the ellipsis
// "*", a line feed "|", Hebrew letters upper case.
std::string Shown(const std::u16string& aRow) {
  std::string out;
  for (char16_t c : aRow) {
    if (c == kHidden) continue;
    if (c == kEllipsis) out += '*';
    else if (c == u'\n') out += '|';
    else if (c >= kHebrewAlef && c < kHebrewAlef + 26) out += (char)('A' + (c - kHebrewAlef));
    else if (c >= 0x20 && c < 0x7F) out += (char)c;
    else out += '?';
  }
  return out;
}

// The rows of a flow string, as they are.
std::vector<std::u16string> RawRows(VnString aFlow) {
  std::vector<std::u16string> rows;
  if (!aFlow || !aFlow[0]) return rows;
  const int32_t length = VnGetStringLength(aFlow);
  int32_t at = 1;
  for (int32_t r = 0; r < aFlow[0]; r++) {
    const int32_t n = aFlow[at] - 1;
    EXPECT_LE(at + 1 + n, length) << "row " << r << " runs past the string";
    if (at + 1 + n > length) break;
    rows.emplace_back(reinterpret_cast<const char16_t*>(aFlow + at + 1), (size_t)n);
    at += 1 + n;
  }
  EXPECT_EQ(at, length) << "characters after the last row";
  return rows;
}

std::vector<std::string> ShownRows(VnString aFlow) {
  std::vector<std::string> rows;
  for (const std::u16string& row : RawRows(aFlow)) rows.push_back(Shown(row));
  return rows;
}

std::string Join(const std::vector<std::string>& aRows) {
  std::string out;
  for (const std::string& row : aRows) out += "[" + row + "]";
  return out;
}

// The synthetic font: ascent 10, descent 3, leading 2 (rows 15 pixels, gap
// 2). Every glyph has advance 1; all but the spaces are one lit pixel above
// the baseline. It has the default glyph, ASCII, the no-break space, the
// Hebrew letters and the ellipsis.
struct SyntheticFont {
  std::vector<VnFontGlyphEntry> Entries;
  std::vector<uint32_t> Words;
  uint32_t Bits = 0;
  VnFontResource Resource{};

  SyntheticFont() {
    Glyph(0, true);
    Glyph(0x20, false);
    for (uint16_t c = 0x21; c <= 0x7E; c++) Glyph(c, true);
    Glyph(0xA0, false);
    for (uint16_t c = 0x5D0; c <= 0x5EA; c++) Glyph(c, true);
    Glyph(0x2026, true);
    const int32_t glyphs = (int32_t)Entries.size();
    Entries.push_back(VnFontGlyphEntry{0xFFFF, 0, 0, 0, 0, 0, Bits});
    Words.push_back(0);
    Resource.Magic = VN_FONT_MAGIC;
    Resource.Ascent = 10;
    Resource.Descent = 3;
    Resource.Leading = 2;
    Resource.PixelEncoding = VN_FONT_ENCODING_4BPP;
    Resource.NoOfGlyphs = glyphs;
    Resource.NoOfSearchedGlyphs = glyphs;
    Resource.GlyphTable = Entries.data();
    Resource.PixelWords = Words.data();
    Resource.Name = "Test::Synthetic";
  }
  // A glyph of advance 1: one pixel of full coverage at (0, -1) from the
  // pen (the 4-bit symbol 15, code 1-1-1-0-1 of the decoding tree), or no ink.
  void Glyph(uint16_t aCode, bool aInk) {
    Entries.push_back(VnFontGlyphEntry{aCode, 0, (int16_t)(aInk ? -1 : 0), (int16_t)(aInk ? 1 : 0),
                                       (int16_t)(aInk ? 1 : 0), 1, Bits});
    if (!aInk) return;
    for (char bit : std::string("11101")) {
      if (Bits % 32 == 0) Words.push_back(0);
      if (bit == '1') Words.back() |= 1u << (Bits % 32);
      Bits++;
    }
  }
};

class TextView : public vntest::ClassLibraryTest {
 protected:
  void SetUp() override {
    ClassLibraryTest::SetUp();
    vncoretest::gCalls.clear();
    font_ = Locked(VnNew<ResourcesFont>((uintptr_t)&synthetic_.Resource));
    ASSERT_NE(font_->Handle, 0u);
  }
  void TearDown() override {
    VnDiscardSignals();
    vncoretest::gCalls.clear();
    ClassLibraryTest::TearDown();
  }

  struct Options {
    VnSet Alignment = 0x12;
    bool Wrap = false;
    bool Ellipsis = false;
    bool Bidi = false;
    bool AutoSize = false;
    int32_t RowDistance = 0;
  };

  // A text view laid out (the posted signals run).
  ViewsText* NewText(VnRect aBounds, const std::string& aText, const Options& aOptions) {
    ViewsText* text = Locked(VnNew<ViewsText>());
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(text), aBounds);
    ViewsText_OnSetFont(text, font_);
    ViewsText_OnSetString(text, Make(T(aText)));
    ViewsText_OnSetAlignment(text, aOptions.Alignment);
    ViewsText_OnSetWrapText(text, aOptions.Wrap);
    ViewsText_OnSetEllipsis(text, aOptions.Ellipsis);
    ViewsText_OnSetEnableBidiText(text, aOptions.Bidi);
    ViewsText_OnSetRowDistance(text, aOptions.RowDistance);
    ViewsText_OnSetAutoSize(text, aOptions.AutoSize);
    vncoretest::RunSignals();
    return text;
  }

  // A canvas of the given size with the view drawn into it at offset (0, 0).
  std::vector<uint32_t> Drawn(ViewsText* aText, int32_t aWidth, int32_t aHeight,
                              int32_t aOpacity = 255, VnRect aClip = kAll) {
    GraphicsCanvas* canvas = VnNew<GraphicsCanvas>();
    VnLockObject(VnObj(canvas));
    ResourcesBitmap__OnSetFrameSize(VnBase<ResourcesBitmap>(canvas), P(aWidth, aHeight));
    ResourcesBitmap__Update(VnBase<ResourcesBitmap>(canvas));
    CoreView__Draw(VnBase<CoreView>(aText), canvas, aClip, P(0, 0), aOpacity, 0);
    std::vector<uint32_t> pixels =
        vntest::FramePixels(ResourcesBitmapHandle(VnBase<ResourcesBitmap>(canvas)), 0);
    VnUnlockObject(VnObj(canvas));
    return pixels;
  }

  // The lit columns of pixel row aY of a drawing of width aWidth, "#" for
  // a lit pixel, "." for none.
  static std::string Columns(const std::vector<uint32_t>& aPixels, int32_t aWidth, int32_t aY) {
    std::string out;
    for (int32_t x = 0; x < aWidth; x++) out += aPixels.at((size_t)(aY * aWidth + x)) ? '#' : '.';
    return out;
  }

  SyntheticFont synthetic_;
  ResourcesFont* font_ = nullptr;
};

// --- the class ------------------------------------------------------------------

TEST_F(TextView, CensusAndDefaults) {
  vntest::ClassCensus({VN_CENSUS(ViewsText)});
  ViewsText* text = Locked(VnNew<ViewsText>());
  EXPECT_EQ(text->Alignment, 0x12u);
  EXPECT_EQ(VnCompColor(text->Color, VnNewColor(255, 255, 255, 255)), 0);
  EXPECT_EQ(text->Opacity, 255);
  EXPECT_EQ(text->Font, nullptr);
  EXPECT_EQ(text->String, nullptr);
  EXPECT_EQ(text->FlowString, nullptr);
  EXPECT_EQ(text->Bidi, 0u);
  EXPECT_EQ(text->RowDistance, 0);
  EXPECT_EQ(text->Parsed, 0);
  EXPECT_EQ(text->WrapText | text->Ellipsis | text->AutoSize | text->EnableBidiText, 0);
  EXPECT_EQ(VnBase<CoreView>(text)->ViewState, 0x103u) << "a rectangle view's state";
  EXPECT_STREQ(VN_CLASS(ViewsText)->Name, "Views::Text");
}

// --- lazy layout --------------------------------------------------------------

TEST_F(TextView, ChangesInOneStepCostOneLayout) {
  TestSinkGroup* sink = Locked(vncoretest::NewSink(R(0, 0, 100, 100)));
  ViewsText* text = VnNew<ViewsText>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(text), R(10, 10, 60, 40));
  CoreGroup__Add(VnBase<CoreGroup>(sink), VnBase<CoreView>(text), 0);
  vncoretest::RunSignals();
  vncoretest::gCalls.clear();

  // String, Font and Color in one step: the colour invalidates at once, the
  // layout waits for the signals.
  ViewsText_OnSetString(text, Make(u"one two"));
  ViewsText_OnSetFont(text, font_);
  ViewsText_OnSetColor(text, VnNewColor(10, 20, 30, 255));
  EXPECT_EQ(text->Parsed, 0);
  EXPECT_EQ(text->FlowString, nullptr);
  EXPECT_EQ(vncoretest::Invalidations().size(), 1u);
  vncoretest::RunSignals();
  EXPECT_EQ(text->Parsed, 1);
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[one two]");
  ASSERT_EQ(vncoretest::Invalidations().size(), 2u) << "one layout, one invalidation";
  EXPECT_EQ(vncoretest::Invalidations()[1], R(10, 10, 60, 40));

  // The same text again (another string, the same characters) changes
  // nothing; a new one lays out once more.
  const VnString laidOut = text->FlowString;
  ViewsText_OnSetString(text, Make(u"one two"));
  EXPECT_EQ(text->Parsed, 1);
  vncoretest::RunSignals();
  EXPECT_EQ(text->FlowString, laidOut);
  EXPECT_EQ(vncoretest::Invalidations().size(), 2u);
  ViewsText_OnSetString(text, Make(u"three"));
  ViewsText_OnSetString(text, Make(u"four"));
  ViewsText_OnSetEnableBidiText(text, 1);
  vncoretest::RunSignals();
  EXPECT_EQ(vncoretest::Invalidations().size(), 3u);
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[four]");

  // Changes that do not touch the layout keep it.
  ViewsText_OnSetColor(text, VnNewColor(1, 2, 3, 255));
  ViewsText_OnSetOpacity(text, 100);
  ViewsText_OnSetAlignment(text, 0x9);
  ViewsText_OnSetRowDistance(text, 20);
  EXPECT_EQ(text->Parsed, 1);
  EXPECT_EQ(vncoretest::Invalidations().size(), 7u) << "each invalidates";
}

TEST_F(TextView, ContentAreaLaysOutAtOnce) {
  ViewsText* text = Locked(VnNew<ViewsText>());
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(text), R(0, 0, 40, 40));
  EXPECT_EQ(ViewsText_GetContentArea(text), R(0, 0, 0, 0)) << "no string, no font";
  ViewsText_OnSetString(text, Make(u"abcd"));
  EXPECT_EQ(ViewsText_GetContentArea(text), R(0, 0, 0, 0)) << "no font";
  ViewsText_OnSetFont(text, font_);
  EXPECT_EQ(text->Parsed, 0);
  EXPECT_EQ(ViewsText_GetContentArea(text), R(18, 14, 22, 27));
  EXPECT_EQ(text->Parsed, 1);
  EXPECT_EQ(text->TextSize, P(4, 13));

  // A font without metrics is not usable: nothing to lay out.
  SyntheticFont flat;
  flat.Resource.Ascent = flat.Resource.Descent = 0;
  ResourcesFont* unusable = Locked(VnNew<ResourcesFont>((uintptr_t)&flat.Resource));
  ViewsText_OnSetFont(text, unusable);
  vncoretest::RunSignals();
  EXPECT_EQ(text->FlowString, nullptr);
  EXPECT_EQ(ViewsText_GetContentArea(text), R(0, 0, 0, 0));
  ViewsText_OnSetFont(text, nullptr);
  vncoretest::RunSignals();
}

// --- row metrics and the content area ------------------------------------------------

TEST_F(TextView, RowMetrics) {
  struct Case {
    int32_t RowDistance;
    int32_t Height;
  } cases[] = {{0, 43}, {20, 53}, {-5, 43}, {13, 39}};  // 3 x 15 - 2, 3 x 20 - 7, 3 x 13 - 0
  for (const Case& c : cases) {
    Options options;
    options.Alignment = 0x9;
    options.RowDistance = c.RowDistance;
    ViewsText* text = NewText(R(0, 0, 50, 100), "a|b|c", options);
    EXPECT_EQ(text->RowDistance, c.RowDistance < 0 ? 0 : c.RowDistance);
    EXPECT_EQ(ViewsText_GetContentArea(text), R(0, 0, 1, c.Height)) << "row distance " << c.RowDistance;
  }
}

TEST_F(TextView, ContentAreaByAlignment) {
  struct Case {
    const char* Text;
    VnSet Alignment;
    VnRect Bounds;
    VnRect Area;
  } cases[] = {
      // A text of 4 x 13 in a view of 20 x 40 at (100, 200).
      {"abcd", 0x09, R(100, 200, 120, 240), R(100, 200, 104, 213)},
      {"abcd", 0x12, R(100, 200, 120, 240), R(108, 214, 112, 227)},   // 10 - 2, 20 - 6
      {"abcd", 0x24, R(100, 200, 120, 240), R(116, 227, 120, 240)},
      {"abcd", 0x104, R(100, 200, 120, 240), R(116, 211, 120, 224)},  // 20 - 6 + (3 - 10) / 2
      {"abcd", 0x49, R(100, 200, 120, 240), R(100, 200, 120, 213)},   // justified: as wide as the view
      // Centre with left or right: the centre while the text fits, else the edge.
      {"abcd", 0x03, R(0, 0, 20, 40), R(8, 0, 12, 13)},
      {"abcdefghij", 0x03, R(0, 0, 6, 40), R(0, 0, 10, 13)},
      {"abcdefghij", 0x06, R(0, 0, 6, 40), R(-4, 0, 6, 13)},
      {"abcdefghij", 0x02, R(0, 0, 6, 40), R(-2, 0, 8, 13)},
      // Centre with top or bottom: the centre while the text fits, else the edge.
      {"a|b|c", 0x30, R(0, 0, 10, 50), R(0, 4, 1, 47)},   // 25 - 21
      {"a|b|c", 0x30, R(0, 0, 10, 20), R(0, -23, 1, 20)},
      {"a|b|c", 0x18, R(0, 0, 10, 20), R(0, 0, 1, 43)},
      {"a|b|c", 0x10, R(0, 0, 10, 20), R(0, -11, 1, 32)},  // 10 - 21
      // By text direction: left without bidi.
      {"abcd", 0x88, R(0, 0, 20, 40), R(0, 0, 4, 13)},
  };
  for (const Case& c : cases) {
    Options options;
    options.Alignment = c.Alignment;
    ViewsText* text = NewText(c.Bounds, c.Text, options);
    EXPECT_EQ(ViewsText_GetContentArea(text), c.Area) << c.Text << " alignment " << std::hex << c.Alignment;
  }
}

// Alignment by text direction: right for a right-to-left paragraph, left for
// left-to-right text and without bidirectional layout.
TEST_F(TextView, AlignmentByTextDirection) {
  struct Case {
    const char* Text;
    bool Bidi;
    int32_t X1;
  } cases[] = {{"ABCD", true, 16}, {"abcd", true, 0}, {"ABCD", false, 0}};
  for (const Case& c : cases) {
    Options options;
    options.Alignment = 0x88;
    options.Bidi = c.Bidi;
    ViewsText* text = NewText(R(0, 0, 20, 40), c.Text, options);
    EXPECT_EQ(text->Bidi != 0, c.Bidi && c.Text[0] == 'A') << "a context only where it is needed";
    EXPECT_EQ(ViewsText_GetContentArea(text).X1, c.X1) << c.Text << (c.Bidi ? " bidi" : "");
    EXPECT_EQ(Columns(Drawn(text, 20, 40), 20, 9),
              std::string((size_t)c.X1, '.') + "####" + std::string((size_t)(16 - c.X1), '.'));
  }
}

// --- ellipsis ------------------------------------------------------------------------

struct EllipsisCase {
  const char* Name;
  const char* Text;
  VnSet Alignment;
  int32_t Width;
  int32_t Height;
  bool Wrap;
  const char* Rows;
};

// Rows that do not fit in the height: five rows of four letters in a view
// two rows high (2 x 15 - 2 = 28); the kept rows by the vertical alignment,
// the ellipsis at the side of the rows dropped (for right-to-left rows,
// stored in visual order, at the other end).
TEST_F(TextView, EllipsisForRowsThatDoNotFitInHeight) {
  const EllipsisCase cases[] = {
      {"top", "abcd efgh ijkl mnop qrst", 0x09, 4, 28, true, "[abcd][efg*]"},
      {"top, the slot", "ab ef ij mn qr", 0x09, 4, 28, true, "[ab][ef*]"},
      {"bottom", "abcd efgh ijkl mnop qrst", 0x21, 4, 28, true, "[*nop][qrst]"},
      {"centre", "abcd efgh ijkl mnop qrst", 0x11, 4, 28, true, "[*fgh][ijk*]"},
      {"centre and bottom is bottom", "abcd efgh ijkl mnop qrst", 0x31, 4, 28, true,
       "[*nop][qrst]"},
      {"centre and top is top", "abcd efgh ijkl mnop qrst", 0x19, 4, 28, true, "[abcd][efg*]"},
      {"centre, one row", "abcd efgh ijkl mnop qrst", 0x11, 4, 15, true, "[*kl*]"},
      {"no room is one row", "abcd efgh ijkl mnop qrst", 0x09, 4, 0, true, "[abc*]"},
      {"all fit", "abcd efgh", 0x09, 4, 28, true, "[abcd][efgh]"},
      {"line feeds", "ab|cd|ef", 0x09, 4, 28, false, "[ab|][cd*|]"},
      {"right-to-left top", "ABCD EFGH IJKL MNOP QRST", 0x09, 4, 28, true, "[DCBA][*GFE]"},
      {"right-to-left bottom", "ABCD EFGH IJKL MNOP QRST", 0x21, 4, 28, true, "[PON*][TSRQ]"},
      {"right-to-left centre", "ABCD EFGH IJKL MNOP QRST", 0x11, 4, 28, true, "[HGF*][*KJI]"},
  };
  for (const EllipsisCase& c : cases) {
    Options options;
    options.Alignment = c.Alignment;
    options.Wrap = c.Wrap;
    options.Ellipsis = true;
    options.Bidi = true;
    ViewsText* text = NewText(R(0, 0, c.Width, c.Height), c.Text, options);
    EXPECT_EQ(Join(ShownRows(text->FlowString)), c.Rows) << c.Name;
  }
}

// The slots: a marked row gets a hidden character at each end, inside its
// line feed; the ellipsis goes onto the slot while the row fits, and every
// row keeps its length as characters are hidden.
TEST_F(TextView, EllipsisSlotsKeepTheRowLengths) {
  Options options;
  options.Alignment = 0x09;
  options.Ellipsis = true;
  ViewsText* text = NewText(R(0, 0, 4, 28), "ab|cdef|gh", options);
  const std::vector<std::u16string> rows = RawRows(text->FlowString);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], u"ab\n");
  EXPECT_EQ(rows[1], (std::u16string{kHidden, u'c', u'd', u'e', kEllipsis, kHidden, u'\n'}))
      << "the ellipsis replaces the last letter, the slot stays hidden";
  EXPECT_EQ(text->TextSize, P(4, 28));

  ViewsText* fits = NewText(R(0, 0, 4, 28), "ab|cd|gh", options);
  EXPECT_EQ(RawRows(fits->FlowString)[1],
            (std::u16string{kHidden, u'c', u'd', kEllipsis, u'\n'}));
}

// A single row wider than the view, WrapText off: where characters give way
// by the horizontal alignment and the text's direction.
TEST_F(TextView, EllipsisForRowsTooWide) {
  const EllipsisCase cases[] = {
      {"centred: both ends in turn, from the end", "abcdefghij", 0x12, 9, 40, false, "[*bcdefgh*]"},
      {"centred right-to-left: from the start", "ABCDEFGHIJ", 0x12, 9, 40, false, "[*HGFEDCB*]"},
      {"left", "abcdefghij", 0x11, 9, 40, false, "[abcdefgh*]"},
      {"right", "abcdefghij", 0x14, 9, 40, false, "[*cdefghij]"},
      {"centre with left trims the end", "abcdefghij", 0x13, 9, 40, false, "[abcdefgh*]"},
      {"by direction, left-to-right", "abcdefghij", 0x90, 9, 40, false, "[abcdefgh*]"},
      {"by direction, right-to-left", "ABCDEFGHIJ", 0x90, 9, 40, false, "[*HGFEDCBA]"},
      {"right-to-left left-aligned trims the end", "ABCDEFGHIJ", 0x11, 9, 40, false, "[JIHGFEDC*]"},
      {"centred, narrow: the ellipses side by side", "abc", 0x12, 2, 40, false, "[**]"},
      {"fits", "abcdefghij", 0x12, 10, 40, false, "[abcdefghij]"},
      {"wrapped rows are not trimmed", "abcdefghij", 0x12, 9, 40, true, "[abcdefghi][j]"},
      {"every row", "abcdefg|hijklmn", 0x11, 5, 40, false, "[abcd*|][hijk*]"},
  };
  for (const EllipsisCase& c : cases) {
    Options options;
    options.Alignment = c.Alignment;
    options.Wrap = c.Wrap;
    options.Ellipsis = true;
    options.Bidi = true;
    ViewsText* text = NewText(R(0, 0, c.Width, c.Height), c.Text, options);
    EXPECT_EQ(Join(ShownRows(text->FlowString)), c.Rows) << c.Name;
  }
}

// Rows dropped and rows too wide together: a row with one ellipsis of the
// dropped rows is shortened at that end only; the one row left between
// rows dropped on both sides at the end that is still too wide.
TEST_F(TextView, EllipsisForDroppedRowsTooWide) {
  const EllipsisCase cases[] = {
      {"bottom, first row too wide and left-aligned: its start", "a|bbbbbbbbbb|c", 0x21, 5, 28,
       false, "[*bbbb|][c]"},
      {"top, last row too wide and right-aligned: its end", "a|bbbbbbbbbb|c", 0x0C, 5, 28, false,
       "[a|][bbbb*|]"},
      {"one row between dropped rows, too wide at the start", "a|b|cdefghijkl|d|e", 0x12, 5, 15,
       false, "[*ijk*|]"},
      {"one row between dropped rows that fits", "a|b|cde|d|e", 0x12, 5, 15, false, "[*cde*|]"},
      {"one row between dropped rows, too wide after the start", "a|b|cdefg|d|e", 0x11, 5, 15,
       false, "[*efg*|]"},
      {"one row between dropped rows, too wide after the end", "a|b|cdef|d|e", 0x11, 5, 15,
       false, "[*cde*|]"},
  };
  for (const EllipsisCase& c : cases) {
    Options options;
    options.Alignment = c.Alignment;
    options.Wrap = c.Wrap;
    options.Ellipsis = true;
    ViewsText* text = NewText(R(0, 0, c.Width, c.Height), c.Text, options);
    EXPECT_EQ(Join(ShownRows(text->FlowString)), c.Rows) << c.Name;
  }
}

// Which changes lay an ellipsis text out again: its size, its alignment and
// its row distance, unlike a text without ellipsis.
TEST_F(TextView, EllipsisFollowsSizeAlignmentAndRowDistance) {
  Options options;
  options.Alignment = 0x09;
  options.Ellipsis = true;
  ViewsText* text = NewText(R(0, 0, 5, 28), "a|b|c", options);
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[a|][b*|]");
  ViewsText_OnSetAlignment(text, 0x21);
  EXPECT_EQ(text->Parsed, 0);
  vncoretest::RunSignals();
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[*b|][c]");
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(text), R(0, 0, 5, 45));
  EXPECT_EQ(text->Parsed, 0) << "a new height";
  vncoretest::RunSignals();
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[a|][b|][c]");
  ViewsText_OnSetRowDistance(text, 50);
  EXPECT_EQ(text->Parsed, 0);
  vncoretest::RunSignals();
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[*c]") << "(45 + 37) / 50 = 1 row";
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(text), R(7, 9, 12, 54));
  EXPECT_EQ(text->Parsed, 1) << "moved, same size";
}

// --- bounds ---------------------------------------------------------------------

TEST_F(TextView, BoundsDiscardTheLayoutOnlyWhereItDependsOnThem) {
  struct Case {
    const char* Name;
    bool Wrap;
    bool Ellipsis;
    VnRect NewBounds;
    bool Discarded;
  } cases[] = {
      {"wrapped, new width", true, false, R(0, 0, 30, 40), true},
      {"wrapped, new height", true, false, R(0, 0, 20, 50), false},
      {"wrapped, moved", true, false, R(5, 5, 25, 45), false},
      {"ellipsis, new height", false, true, R(0, 0, 20, 50), true},
      {"ellipsis, new width", false, true, R(0, 0, 30, 40), true},
      {"ellipsis, moved", false, true, R(5, 5, 25, 45), false},
      {"neither, new size", false, false, R(0, 0, 30, 50), false},
  };
  for (const Case& c : cases) {
    Options options;
    options.Wrap = c.Wrap;
    options.Ellipsis = c.Ellipsis;
    ViewsText* text = NewText(R(0, 0, 20, 40), "abc def", options);
    EXPECT_EQ(VnBase<CoreView>(text)->ViewState & CoreViewStateDirectArrange,
              (c.Wrap || c.Ellipsis) ? 0u : (VnSet)CoreViewStateDirectArrange)
        << c.Name;
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(text), c.NewBounds);
    EXPECT_EQ(VnBase<CoreRectView>(text)->Bounds, c.NewBounds) << c.Name;
    EXPECT_EQ(text->Parsed, c.Discarded ? 0 : 1) << c.Name;
  }
}

TEST_F(TextView, WrapsAtTheNewWidth) {
  Options options;
  options.Alignment = 0x09;
  options.Wrap = true;
  ViewsText* text = NewText(R(0, 0, 7, 100), "aa bbb cc d", options);
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[aa bbb][cc d]");
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(text), R(0, 0, 4, 100));
  vncoretest::RunSignals();
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[aa][bbb][cc d]");
  ViewsText_OnSetWrapText(text, 0);
  vncoretest::RunSignals();
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[aa bbb cc d]");
}

// --- AutoSize ---------------------------------------------------------------------

TEST_F(TextView, AutoSizeFollowsTheText) {
  Options options;
  options.Alignment = 0x12;
  ViewsText* text = NewText(R(100, 100, 120, 140), "abcd", options);
  ViewsText_OnSetAutoSize(text, 1);
  EXPECT_EQ(VnBase<CoreRectView>(text)->Bounds, R(108, 114, 112, 127)) << "at once when parsed";
  EXPECT_EQ(text->Parsed, 1);
  // Each new text is placed in the Bounds the last one gave.
  ViewsText_OnSetString(text, Make(u"abcdefgh"));
  vncoretest::RunSignals();
  EXPECT_EQ(VnBase<CoreRectView>(text)->Bounds, R(106, 114, 114, 127)) << "2 - 4 = -2";
  ViewsText_OnSetRowDistance(text, 20);
  EXPECT_EQ(VnBase<CoreRectView>(text)->Bounds, R(106, 114, 114, 127)) << "one row: 20 - 7 = 13";
  ViewsText_OnSetString(text, Make(T("a|b")));
  vncoretest::RunSignals();
  EXPECT_EQ(VnBase<CoreRectView>(text)->Bounds, R(110, 104, 111, 137)) << "2 x 20 - 7 = 33";
  ViewsText_OnSetAutoSize(text, 0);
  ViewsText_OnSetString(text, Make(u"abcdef"));
  vncoretest::RunSignals();
  EXPECT_EQ(VnBase<CoreRectView>(text)->Bounds, R(110, 104, 111, 137)) << "switched off";

  // Without a text the layout leaves the Bounds alone; switched on while
  // parsed, the setter takes the empty content area.
  options.AutoSize = true;
  ViewsText* empty = NewText(R(0, 0, 30, 30), "", options);
  EXPECT_EQ(empty->Parsed, 1);
  EXPECT_EQ(VnBase<CoreRectView>(empty)->Bounds, R(0, 0, 30, 30));
  ViewsText_OnSetAutoSize(empty, 0);
  ViewsText_OnSetAutoSize(empty, 1);
  EXPECT_EQ(VnBase<CoreRectView>(empty)->Bounds, R(0, 0, 0, 0));
}

// A wrapped text sized to itself keeps the layout it was sized from.
TEST_F(TextView, AutoSizeOfAWrappedTextKeepsItsLayout) {
  Options options;
  options.Alignment = 0x09;
  options.Wrap = true;
  options.AutoSize = true;
  ViewsText* text = NewText(R(0, 0, 9, 100), "aa bbb cccc", options);
  EXPECT_EQ(VnBase<CoreRectView>(text)->Bounds, R(0, 0, 6, 28));
  EXPECT_EQ(text->Parsed, 1) << "the narrower Bounds did not discard the layout";
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[aa bbb][cccc]");
}

// AutoSize and Ellipsis: the Bounds follow the whole text, nothing is
// shortened.
TEST_F(TextView, AutoSizeWithEllipsisShortensNothing) {
  Options options;
  options.Alignment = 0x09;
  options.Ellipsis = true;
  options.AutoSize = true;
  ViewsText* text = NewText(R(0, 0, 3, 10), "abcdef|gh|ij", options);
  EXPECT_EQ(Join(ShownRows(text->FlowString)), "[abcdef|][gh|][ij]");
  EXPECT_EQ(VnBase<CoreRectView>(text)->Bounds, R(0, 0, 6, 43));

  // Switched on later with Ellipsis set: laid out anew, unshortened.
  Options later;
  later.Alignment = 0x09;
  later.Ellipsis = true;
  ViewsText* shortened = NewText(R(0, 0, 3, 13), "abcdef|gh", later);
  EXPECT_EQ(Join(ShownRows(shortened->FlowString)), "[ab*|]");
  ViewsText_OnSetAutoSize(shortened, 1);
  EXPECT_EQ(shortened->Parsed, 0);
  vncoretest::RunSignals();
  EXPECT_EQ(Join(ShownRows(shortened->FlowString)), "[abcdef|][gh]");
  EXPECT_EQ(VnBase<CoreRectView>(shortened)->Bounds, R(0, 0, 6, 28));
}

// --- setters ---------------------------------------------------------------------

TEST_F(TextView, SettersClampAndShow) {
  ViewsText* text = Locked(VnNew<ViewsText>());
  ViewsText_OnSetOpacity(text, 300);
  EXPECT_EQ(ViewsText_OnGetOpacity(text), 255);
  ViewsText_OnSetOpacity(text, -4);
  EXPECT_EQ(ViewsText_OnGetOpacity(text), 0);
  ViewsText_OnSetRowDistance(text, -9);
  EXPECT_EQ(text->RowDistance, 0);
  ViewsText_OnSetVisible(text, 0);
  EXPECT_EQ(VnBase<CoreView>(text)->ViewState & CoreViewStateVisible, 0u);
  ViewsText_OnSetVisible(text, 1);
  EXPECT_EQ(VnBase<CoreView>(text)->ViewState & CoreViewStateVisible, (VnSet)CoreViewStateVisible);
  ViewsText_OnSetEllipsis(text, 1);
  EXPECT_EQ(VnBase<CoreView>(text)->ViewState & CoreViewStateDirectArrange, 0u);
  ViewsText_OnSetWrapText(text, 1);
  ViewsText_OnSetEllipsis(text, 0);
  EXPECT_EQ(VnBase<CoreView>(text)->ViewState & CoreViewStateDirectArrange, 0u);
  ViewsText_OnSetWrapText(text, 0);
  EXPECT_EQ(VnBase<CoreView>(text)->ViewState & CoreViewStateDirectArrange,
            (VnSet)CoreViewStateDirectArrange);
  vncoretest::RunSignals();
}

// --- drawing ---------------------------------------------------------------------

// Rows placed in the content area: right and centred rows by their own
// advance, justified rows widened to the content width except the last
// one, rows at a line feed, and (centred or right) rows without a space.
TEST_F(TextView, DrawsRowsWithJustification) {
  struct Case {
    const char* Name;
    const char* Text;
    VnSet Alignment;
    std::vector<std::string> Rows;  // pixel rows 9, 24, 39, ...
  } cases[] = {
      {"left, justified", "aa bbb ccccc dd", 0x49, {"##..###", "#####..", "##....."}},
      {"centred, justified", "aa bbb ccccc dd", 0x4A, {"##..###", ".#####.", "..##..."}},
      {"right, justified", "aa bbb ccccc dd", 0x4C, {"##..###", "..#####", ".....##"}},
      {"line feeds are not justified", "a b|c d ee fff", 0x49, {"#.#....", "#..#.##", "###...."}},
      {"centred", "aa bbb ccccc dd", 0x0A, {"##.###.", ".#####.", "..##..."}},
      {"right", "aa bbb ccccc dd", 0x0C, {".##.###", "..#####", ".....##"}},
      {"one row, centred and justified: as a last row", "ab", 0x4A, {"..##..."}},
  };
  for (const Case& c : cases) {
    Options options;
    options.Alignment = c.Alignment;
    options.Wrap = true;
    ViewsText* text = NewText(R(0, 0, 7, 60), c.Text, options);
    const std::vector<uint32_t> pixels = Drawn(text, 7, 60);
    std::vector<std::string> rows;
    for (size_t r = 0; r < c.Rows.size(); r++) rows.push_back(Columns(pixels, 7, 9 + 15 * (int32_t)r));
    EXPECT_EQ(rows, c.Rows) << c.Name;
  }
}

// Only the rows that meet the clip are drawn, each at its row's place;
// the colour's alpha follows Opacity and the Draw opacity.
TEST_F(TextView, DrawsTheRowsInTheClipWithItsOpacity) {
  Options options;
  options.Alignment = 0x09;
  ViewsText* text = NewText(R(0, 0, 4, 60), "a|bb|ccc|dddd", options);
  std::vector<uint32_t> pixels = Drawn(text, 4, 60, 255, R(0, 20, 4, 40));
  EXPECT_EQ(Columns(pixels, 4, 9), "....") << "outside the clip";
  EXPECT_EQ(Columns(pixels, 4, 24), "##..");
  EXPECT_EQ(Columns(pixels, 4, 39), "###.");
  EXPECT_EQ(Columns(pixels, 4, 54), "....") << "outside the clip";

  struct Alpha {
    int32_t Opacity;
    int32_t DrawOpacity;
    uint32_t Alpha;  // ((Opacity x (o + 1)) >> 8) + 1 = k, alpha 255 x k >> 8
  } alphas[] = {{255, 255, 255}, {128, 255, 128}, {255, 127, 127}, {0, 255, 0}, {64, 64, 16}};
  for (const Alpha& a : alphas) {
    ViewsText_OnSetOpacity(text, a.Opacity);
    pixels = Drawn(text, 4, 60, a.DrawOpacity);
    EXPECT_EQ(pixels[9 * 4] >> 24, a.Alpha) << a.Opacity << " " << a.DrawOpacity;
  }
}

TEST_F(TextView, DrawsNothingWithoutLayoutOrFont) {
  Options options;
  ViewsText* text = NewText(R(0, 0, 10, 20), "abc", options);
  ViewsText_OnSetString(text, Make(u"abcd"));
  const std::vector<uint32_t> stale = Drawn(text, 10, 20);
  EXPECT_TRUE(std::all_of(stale.begin(), stale.end(), [](uint32_t p) { return p == 0; }))
      << "laid out later";
  vncoretest::RunSignals();
  const std::vector<uint32_t> drawn = Drawn(text, 10, 20);
  EXPECT_EQ(Columns(drawn, 10, 13), "...####...") << "(3, 4) + the ascent 9 above the pixel";
}

}  // namespace

// --- the golden screen --------------------------------------------------------------

namespace {

// Over frame buffers of black.
class TextViewScreen : public vntest::ScreenTest {
 protected:
  TextViewScreen() : ScreenTest(VN_CLASS(CoreRoot), 0x0000) {}
};

// Texts in several alignments over panels that show their Bounds: the two
// fonts of the unit, an ellipsis at the end and at both sides of a row, a
// justified paragraph, paragraphs with rows dropped below and above, a
// translucent text, and a right-to-left line aligned by its direction.
TEST_F(TextViewScreen, TextsInSeveralAlignments) {
  CoreGroup* root = VnBase<CoreGroup>(screen_.Root());
  ResourcesFont* medium = VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium);
  ResourcesFont* small = VnLoadResourceOf<ResourcesFont>(&ResourcesFontSmall);
  ResourcesFont* hebrew = VnLoadResourceOf<ResourcesFont>(&TextViewSans);
  const VnColor panel = VnNewColor(40, 48, 64, 255);
  int32_t id = 100;
  auto add = [&](VnRect aBounds, ResourcesFont* aFont, const std::u16string& aText, VnSet aAlignment,
                 VnColor aColor, bool aWrap = false, bool aEllipsis = false) {
    vntest::Add(root, vntest::NewTestView(id++, aBounds, panel));
    ViewsText* text = VnNew<ViewsText>();
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(text), aBounds);
    ViewsText_OnSetFont(text, aFont);
    ViewsText_OnSetString(text, Make(aText));
    ViewsText_OnSetAlignment(text, aAlignment);
    ViewsText_OnSetColor(text, aColor);
    ViewsText_OnSetWrapText(text, aWrap);
    ViewsText_OnSetEllipsis(text, aEllipsis);
    ViewsText_OnSetEnableBidiText(text, 1);
    vntest::Add(root, text);
    return text;
  };
  const VnColor white = VnNewColor(255, 255, 255, 255);
  const VnColor amber = VnNewColor(255, 190, 60, 255);
  const VnColor cyan = VnNewColor(90, 220, 255, 255);
  add(R(10, 10, 230, 40), medium, u"Top left", 0x09, white);
  add(R(250, 10, 470, 40), medium, u"Centred", 0x12, amber);
  add(R(10, 50, 230, 80), small, u"Bottom right", 0x24, cyan);
  add(R(250, 50, 470, 80), small, u"Glyph centred, right", 0x104, white);
  add(R(10, 90, 230, 120), medium, u"A line far too long for its view", 0x11, white, false, true);
  add(R(250, 90, 470, 120), medium, u"Centred and far too long for it", 0x12, amber, false, true);
  add(R(10, 130, 230, 220), small,
      u"A paragraph wrapped at the view's width and justified, row by row, "
      u"except its last row.",
      0x49, white, true);
  add(R(250, 130, 470, 184), small,
      u"Five rows of text in a view of three rows: the rows that do not fit are dropped, and "
      u"the last row kept ends in an ellipsis to show that the text goes on.",
      0x0A, cyan, true, true);
  add(R(250, 190, 470, 220), small, u"The rows above are dropped: the first row kept starts "
      u"with an ellipsis.", 0x21, white, true, true);
  ViewsText* faded = add(R(10, 230, 230, 262), medium, u"Half transparent", 0x12, white);
  ViewsText_OnSetOpacity(faded, 128);
  // Hebrew (shalom olam: "hello world") and a number, by direction: right.
  add(R(250, 230, 470, 262), hebrew,
      u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD 2026", 0x90, amber);

  VnProcessSignals();
  ASSERT_TRUE(CoreRoot__DoesNeedUpdate(screen_.Root()));
  EXPECT_FALSE(VnIsRectEmpty(screen_.Update()));
  Golden("textview_screen");
}

}  // namespace
