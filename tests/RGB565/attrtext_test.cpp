// Attributed text: attribute sets, the layout records of paragraphs,
// margins, backgrounds, columns and their widths, justification, images,
// underlines and links, out-of-memory at every allocation of the parser,
// and a golden image of a drawn scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "AttrFont.h"
#include "AttrFontLarge.h"
#include "gfxdisplay.h"
#include "support/vnframebuffer_bitmap.h"
#include "support/vngfx_core_fixture.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_internal.h"

namespace {

using vngfxtest::FrameBufferBitmap;
using vngfxtest::GfxCore;

// An empty text becomes a null string rather than an empty one, so a test passing u"" reaches the
// parser's null-string path. Any other text is handed to VnNewString as its UTF-16 units, ended by
// the terminator that c_str supplies.
VnString Make(const std::u16string& aText) {
  return aText.empty() ? nullptr : VnNewString(reinterpret_cast<const VnChar*>(aText.c_str()));
}

// Counts the console reports of one error code: each "code: N" whose next character is not a
// digit. Asking for 1 therefore does not count "code: 17", and asking for 17 does not count "code:
// 170".
int CountErrors(const std::string& aConsole, int aCode) {
  const std::string key = "code: " + std::to_string(aCode);
  int n = 0;
  // The search resumes one character past each hit, so reports that follow each other closely are
  // each counted.
  for (size_t p = aConsole.find(key); p != std::string::npos; p = aConsole.find(key, p + 1)) {
    // At the very end of the console text the next character is taken as 0, which counts as a
    // non-digit.
    const char next = p + key.size() < aConsole.size() ? aConsole[p + key.size()] : 0;
    if (next < '0' || next > '9') n++;
  }
  return n;
}

// One layout record as the tests see it: kind, depth, the words after the
// kind, the absolute offset of its group, and the characters of a text.
struct Record {
  // The record's first word read as a character; Collect accepts only G, R, I, A, T and J and
  // fails the test on anything else.
  char Kind;
  // Nesting level: 0 for top-level records, one more for each enclosing 'G'.
  int Depth;
  // Sign-extended header words. For G these are words 1 to 6, for T and J words 1 to 5, and for
  // the other kinds every word after the kind. For J the record's final word, its stretched width,
  // is appended last.
  std::vector<int> W;  // words 1.. as signed values
  // Sums of the x and y offsets of all enclosing groups, so the positions a record holds relative
  // to its group can be made absolute.
  int OffsetX, OffsetY;
  // Filled only for T and J: the characters stored after the six-word head, in stream order.
  std::u16string Text;
  // Word 1, the record's x within its group.
  int X1() const { return W[0]; }
};

void Collect(const uint16_t* aWords, int aCount, int aDepth, int aX, int aY,
             std::vector<Record>* aOut) {
  while (aCount > 0) {
    const char kind = (char)aWords[0];
    int words = 0;
    switch (kind) {
      case 'G': words = aWords[5]; break;
      case 'R':
      case 'I': words = 6; break;
      case 'A': words = 7; break;
      case 'T':
      case 'J': words = aWords[3]; break;
      default: ADD_FAILURE() << "unknown record " << (int)aWords[0]; return;
    }
    // A zero length would keep the loop from advancing, and a length past aCount would read beyond
    // the stream. ASSERT returns from this void function, and the enclosing test records the
    // failure.
    ASSERT_GT(words, 0);
    ASSERT_LE(words, aCount);
    Record r{kind, aDepth, {}, aX, aY, {}};
    // The number of leading words copied into W: 7 for a group, whose children follow, 6 for text,
    // and the whole record for the other kinds.
    const int head = kind == 'G' ? 7 : (kind == 'T' || kind == 'J') ? 6 : words;
    for (int i = 1; i < head; i++) r.W.push_back((int16_t)aWords[i]);
    if (kind == 'T' || kind == 'J') {
      // T records hold words - 6 characters, and J records hold one fewer because their last word
      // is the width. For a J record of 10 words, the characters are words 6 to 8 and the width is
      // word 9.
      const int chars = words - 6 - (kind == 'J');
      for (int i = 0; i < chars; i++) r.Text.push_back(aWords[6 + i]);
      if (kind == 'J') r.W.push_back((int16_t)aWords[words - 1]);
    }
    aOut->push_back(r);
    // Children start after the 7-word group head. Their offset adds the group's words 1 and 6 in x
    // and word 2 in y, so a paragraph at y 5 with a content offset of 10 gives its text OffsetX 10
    // and OffsetY 5.
    if (kind == 'G')
      Collect(aWords + 7, words - 7, aDepth + 1, aX + (int16_t)aWords[1] + (int16_t)aWords[6],
              aY + (int16_t)aWords[2], aOut);
    aWords += words;
    aCount -= words;
  }
}

// A null string gives an empty list, so a test can pass the result of a failed Parse straight in.
std::vector<Record> Records(VnAttrString* aString) {
  std::vector<Record> out;
  if (aString != nullptr) Collect(aString->Layout, aString->NoOfLayoutWords, 0, 0, 0, &out);
  return out;
}

// Keeps the records whose kind appears in aKinds, in stream order, so "TJ" yields the text rows of
// both kinds.
std::vector<Record> OfKind(const std::vector<Record>& aRecords, const std::string& aKinds) {
  std::vector<Record> out;
  for (const Record& r : aRecords)
    if (aKinds.find(r.Kind) != std::string::npos) out.push_back(r);
  return out;
}

// Drops the characters the drawing does not show.
std::u16string Visible(const std::u16string& aText) {
  std::u16string out;
  for (char16_t c : aText)
    if (c != 0xFEFF && c != 0x200B && c != 0x0A) out.push_back(c);
  return out;
}

// Each test gets a set with two fonts (index 0 the small one, 1 the large one), one bitmap slot
// and four colours: black, red, blue and a pale yellow that the markup uses as a background index.
class AttrText : public GfxCore {
 protected:
  void SetUp() override {
    GfxCore::SetUp();
    font_ = VnLoadFont(&AttrFont_Descriptor);
    large_ = VnLoadFont(&AttrFontLarge_Descriptor);
    ASSERT_NE(font_, nullptr);
    ASSERT_NE(large_, nullptr);
    // The arguments are the font, bitmap and colour counts, in that order, as
    // SetTablesAreClampedZeroedAndGuarded shows.
    set_ = VnCreateAttrSet(2, 1, 4);
    ASSERT_NE(set_, nullptr);
    VnSetAttrFont(set_, 0, font_);
    VnSetAttrFont(set_, 1, large_);
    VnSetAttrColor(set_, 0, VnColor{0, 0, 0, 255});
    VnSetAttrColor(set_, 1, VnColor{200, 30, 30, 255});
    VnSetAttrColor(set_, 2, VnColor{30, 60, 200, 255});
    VnSetAttrColor(set_, 3, VnColor{250, 230, 150, 255});
  }
  // Strings are freed before the set they were parsed with, and bitmaps and fonts only after the
  // set that refers to them.
  void TearDown() override {
    for (VnAttrString* s : strings_) VnFreeAttrString(s);
    VnFreeAttrSet(set_);
    for (VnBitmap* b : bitmaps_) VnFreeBitmap(b);
    VnFreeFont(large_);
    VnFreeFont(font_);
    VnReclaimMemory();
    GfxCore::TearDown();
  }

  // Successful parses are kept for TearDown. Tests that call VnParseAttrString directly must free
  // their result themselves.
  VnAttrString* Parse(const std::u16string& aText, int32_t aWidth, VnBool aBidi = 0) {
    VnAttrString* s = VnParseAttrString(set_, Make(aText), aWidth, aBidi);
    if (s != nullptr) strings_.push_back(s);
    return s;
  }
  // Uses the small font unless another font is given.
  int32_t Advance(const std::u16string& aText, VnFont* aFont = nullptr) {
    return VnGetTextAdvance(aFont ? aFont : font_, reinterpret_cast<const VnChar*>(aText.c_str()), -1);
  }
  // Height of one row in the small font. In the tests, consecutive rows are this plus the font's
  // Leading apart.
  int32_t RowHeight() const { return font_->Ascent + font_->Descent; }

  VnFont* font_ = nullptr;
  VnFont* large_ = nullptr;
  VnAttrSet* set_ = nullptr;
  std::vector<VnAttrString*> strings_;
  std::vector<VnBitmap*> bitmaps_;
};

/*******************************************************************************
 * Attribute sets
 ******************************************************************************/

TEST_F(AttrText, SetTablesAreClampedZeroedAndGuarded) {
  // The 300 fonts are clamped to 256, so indices 0 to 255 are valid, and the negative bitmap count
  // becomes 0.
  VnAttrSet* set = VnCreateAttrSet(300, -4, 3);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(VnGetNoOfAttrFonts(set), 256);
  EXPECT_EQ(VnGetNoOfAttrBitmaps(set), 0);
  EXPECT_EQ(VnGetNoOfAttrColors(set), 3);
  EXPECT_EQ(VnGetAttrFont(set, 255), nullptr);
  VnSetAttrFont(set, 255, font_);
  EXPECT_EQ(VnGetAttrFont(set, 255), font_);
  VnSetAttrFont(set, 256, font_);  // ignored
  EXPECT_EQ(VnGetAttrFont(set, 256), nullptr);
  EXPECT_EQ(VnGetAttrFont(set, -1), nullptr);
  // With no bitmap slots, setting index 0 has no effect, and reading it back gives null.
  VnSetAttrBitmap(set, 0, nullptr);
  EXPECT_EQ(VnGetAttrBitmap(set, 0), nullptr);
  VnSetAttrColor(set, 2, VnColor{1, 2, 3, 4});
  const VnColor c = VnGetAttrColor(set, 2);
  // Packs the four channels into one number so that each one is checked: 1 + 2*10 + 3*100 + 4*1000
  // = 4321.
  EXPECT_EQ(c.Red + c.Green * 10 + c.Blue * 100 + c.Alpha * 1000, 4321);
  // An index past the three colours gives a zero colour. An unset one also reads as zero, so a new
  // table starts cleared.
  const VnColor none = VnGetAttrColor(set, 300);
  EXPECT_EQ(none.Red | none.Green | none.Blue | none.Alpha, 0);
  const VnColor zero = VnGetAttrColor(set, 0);
  EXPECT_EQ(zero.Red | zero.Green | zero.Blue | zero.Alpha, 0);
  VnFreeAttrSet(set);

  // Counting and lookup on a null set give zero or null rather than failing.
  EXPECT_EQ(VnGetNoOfAttrFonts(nullptr), 0);
  EXPECT_EQ(VnGetNoOfAttrBitmaps(nullptr), 0);
  EXPECT_EQ(VnGetNoOfAttrColors(nullptr), 0);
  EXPECT_EQ(VnGetAttrFont(nullptr, 0), nullptr);
  VnFreeAttrSet(nullptr);
}

TEST_F(AttrText, RecordSizes) {
  // Counts first, then the table pointers; the string's stream pointer
  // follows the word count.
  EXPECT_EQ(offsetof(VnAttrSet, Fonts), sizeof(void*) == 4 ? 12u : 16u);
  // The word count is padded to a pointer's size, so the layout pointer sits at 4 or at 8.
  EXPECT_EQ(offsetof(VnAttrString, Layout), sizeof(void*));
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnAttrSet), 24u);
  EXPECT_EQ(sizeof(VnAttrLink), 24u);
  EXPECT_EQ(sizeof(VnAttrString), 24u);
#endif
}

// A null set, a null string, a zero width and a negative width each make the parser return null.
// The queries below take a null string and give zeros.
TEST_F(AttrText, NothingForNullSetStringEmptyOrNoWidth) {
  EXPECT_EQ(VnParseAttrString(nullptr, Make(u"a"), 100, 0), nullptr);
  EXPECT_EQ(VnParseAttrString(set_, nullptr, 100, 0), nullptr);
  EXPECT_EQ(VnParseAttrString(set_, Make(u"a"), 0, 0), nullptr);
  EXPECT_EQ(VnParseAttrString(set_, Make(u"a"), -5, 0), nullptr);
  const VnPoint size = VnGetAttrTextSize(nullptr);
  EXPECT_EQ(size.X | size.Y, 0);
  EXPECT_EQ(VnGetNoOfAttrLinks(nullptr), 0);
  EXPECT_EQ(VnIsAttrTextRTL(nullptr), 0);
  VnFreeAttrString(nullptr);
}

/*******************************************************************************
 * Paragraphs
 ******************************************************************************/

TEST_F(AttrText, PlainTextIsOneGroupWithOneTextRecordPerRow) {
  const std::u16string text = u"The quick brown fox jumps over the lazy dog again";
  VnAttrString* s = Parse(text, 100);
  ASSERT_NE(s, nullptr);
  const auto all = Records(s);
  ASSERT_FALSE(all.empty());
  // Keeps only the depth-0 records: the whole plain text must sit inside one top-level group.
  const auto top = [&] {
    std::vector<Record> t;
    for (const Record& r : all)
      if (r.Depth == 0) t.push_back(r);
    return t;
  }();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].Kind, 'G');
  // Collects every non-group kind, so any R, I, A or J record in the output fails the kind check
  // below.
  const auto texts = OfKind(all, "TJRIA");
  ASSERT_GE(texts.size(), 3u);
  std::u16string joined;
  int previousBaseline = -1;
  for (const Record& r : texts) {
    ASSERT_EQ(r.Kind, 'T');
    EXPECT_EQ(r.Depth, 1);
    EXPECT_EQ(r.X1(), 0);  // left aligned
    EXPECT_GT(r.W[1], previousBaseline);
    // The first baseline lies one ascent below the group's top. Each later one is a row height
    // plus the leading further down.
    if (previousBaseline >= 0)
      EXPECT_EQ(r.W[1] - previousBaseline, RowHeight() + font_->Leading);
    else
      EXPECT_EQ(r.W[1], font_->Ascent);
    previousBaseline = r.W[1];
    // The std::string built here narrows each UTF-16 unit and serves only to label a failure.
    EXPECT_LE(Advance(r.Text), 100) << std::string(r.Text.begin(), r.Text.end());
    // Rejoining the rows with single spaces must give back the input exactly. So the space where a
    // row breaks must appear in neither row's visible text.
    joined += Visible(r.Text) + u" ";
  }
  EXPECT_EQ(joined, text + u" ");
  const VnPoint size = VnGetAttrTextSize(s);
  // The reported width is the parse width even when no row is that wide. The height counts no
  // leading after the last row.
  EXPECT_EQ(size.X, 100);
  EXPECT_EQ(size.Y, (int)texts.size() * RowHeight() + ((int)texts.size() - 1) * font_->Leading);
}

TEST_F(AttrText, ParagraphBackgroundCoversMarginsFullWidth) {
  // The markup gives left, right, top and bottom margins of 10, 10, 5 and 5, and background colour
  // 3.
  VnAttrString* s = Parse(u"{par 10,10,5,5:3}Hello", 200);
  ASSERT_NE(s, nullptr);
  const auto all = Records(s);
  ASSERT_GE(all.size(), 3u);
  // The background rectangle comes before the paragraph's group. It spans the full width of 200,
  // margins included, and its height is 5 + one row + 5.
  ASSERT_EQ(all[0].Kind, 'R');
  EXPECT_EQ(all[0].W, (std::vector<int>{0, 0, 200, 5 + RowHeight() + 5, 3}));
  ASSERT_EQ(all[1].Kind, 'G');
  EXPECT_EQ(all[1].W[0], 0);
  EXPECT_EQ(all[1].W[1], 5);
  EXPECT_EQ(all[1].W[5], 10);  // content shifted by the left margin
  ASSERT_EQ(all[2].Kind, 'T');
  EXPECT_EQ(all[2].OffsetX, 10);
  EXPECT_EQ(all[2].OffsetY, 5);
  EXPECT_EQ(Visible(all[2].Text), u"Hello");
}

TEST_F(AttrText, AlignmentsAndPercentMargins) {
  const int w = Advance(u"Hello");
  struct Case {
    std::u16string Markup;
    int Width;
    int ContentOffset;
    int X;
  };
  // Percent margins are taken of the full width and rounded to the nearest pixel, with an exact
  // half rounded down, as the 202 and 101 cases show. W[5] is the group's content offset, and X1
  // is the text's x inside it; "r 20,30" leaves 150 pixels of content.
  const std::vector<Case> cases = {
      {u"{par}Hello", 200, 0, 0},
      {u"{parr}Hello", 200, 0, 200 - w},
      {u"{par c}Hello", 200, 0, (200 - w) / 2},
      {u"{par a}Hello", 200, 0, 0},  // left to right: automatic is left
      {u"{par r 20,30}Hello", 200, 20, 150 - w},
      {u"{par 10%,10%}Hello", 201, 20, 0},     // 20.1 -> 20
      {u"{par 25%}Hello", 202, 50, 0},         // 50.5: remainder 50 is not above a half
      {u"{par 51%}Hello", 101, 52, 0},         // 51.51: remainder 51 rounds up
      {u"{par %}Hello", 100, 0, 0},            // "%" without digits is 0
  };
  for (const Case& c : cases) {
    VnAttrString* s = Parse(c.Markup, c.Width);
    ASSERT_NE(s, nullptr);
    const auto all = Records(s);
    const auto groups = OfKind(all, "G");
    const auto texts = OfKind(all, "T");
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    const std::string what(c.Markup.begin(), c.Markup.end());
    EXPECT_EQ(groups[0].W[5], c.ContentOffset) << what;
    EXPECT_EQ(texts[0].X1(), c.X) << what;
  }
}

TEST_F(AttrText, FontsColoursAndUnderlineSplitRuns) {
  // Each attribute change splits the run. The runs are "ab" in font 0 and colour 0, "cd" in colour
  // 2, "ef" and "gh" in font 1, then the underline rectangle, then "ij{clr1}" with font 300
  // falling back to 0.
  VnAttrString* s = Parse(u"ab{clr2}cd{fnt1}ef{ul+}gh{ul-}{fnt300}ij%{clr1}", 400);
  ASSERT_NE(s, nullptr);
  const auto runs = OfKind(Records(s), "TR");
  ASSERT_EQ(runs.size(), 6u);
  // font, colour, text of the 'T' records; the underline after "gh".
  EXPECT_EQ(runs[0].W[3] * 10 + runs[0].W[4], 0);
  EXPECT_EQ(runs[0].Text, u"ab");
  EXPECT_EQ(runs[1].W[3] * 10 + runs[1].W[4], 2);
  EXPECT_EQ(runs[2].W[3] * 10 + runs[2].W[4], 12);
  EXPECT_EQ(runs[2].Text, u"ef");
  EXPECT_EQ(runs[3].Text, u"gh");
  ASSERT_EQ(runs[4].Kind, 'R');
  EXPECT_EQ(runs[5].W[3] * 10 + runs[5].W[4], 2);  // font 300 means 0
  EXPECT_EQ(runs[5].Text, u"ij{clr1}");           // "%{" is a literal brace
  // Runs follow each other along the row.
  EXPECT_EQ(runs[1].X1(), Advance(u"ab"));
  EXPECT_EQ(runs[2].X1(), runs[1].X1() + Advance(u"cd"));
  // The underline: under the run, t = the hyphen's height below the baseline.
  VnGlyphMetrics hyphen{};
  ASSERT_EQ(VnGetGlyphMetrics(large_, VnGetGlyphId(large_, u'-'), &hyphen), 1);
  // The underline's thickness is the height of the large font's hyphen, at least 1 pixel, because
  // "gh" is set in the large font.
  const int t = std::max(hyphen.Height, 1);
  // The rectangle runs from the start of "gh" to its end in the large font, and from one thickness
  // to two thicknesses below the baseline, in the current colour 2.
  EXPECT_EQ(runs[4].W, (std::vector<int>{runs[3].X1(), runs[3].W[1] + t,
                                         runs[3].X1() + Advance(u"gh", large_),
                                         runs[3].W[1] + 2 * t, 2}));
  // The row's baseline follows the larger font.
  EXPECT_EQ(runs[0].W[1], large_->Ascent);
}

TEST_F(AttrText, BreakCharactersAndLineFeeds) {
  // The width is only two pixels more than "aa". The caret and the line feed supply the only two
  // breaks in the text.
  const int a = Advance(u"aa");
  // A caret breaks between the words without a space; a line feed ends a
  // row.
  VnAttrString* s = Parse(u"aa^bb\ncc", a + 2);
  ASSERT_NE(s, nullptr);
  const auto texts = OfKind(Records(s), "T");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(Visible(texts[0].Text), u"aa");
  EXPECT_EQ(Visible(texts[1].Text), u"bb");
  EXPECT_EQ(Visible(texts[2].Text), u"cc");
  // A tilde where the row breaks shows a hyphen; where the hyphen does not
  // fit it is no opportunity.
  const auto hyphenated = OfKind(Records(Parse(u"cc~dd", Advance(u"cc-"))), "T");
  ASSERT_EQ(hyphenated.size(), 2u);
  // The break shows a soft hyphen, U+00AD, in place of the tilde.
  EXPECT_EQ(Visible(hyphenated[0].Text), std::u16string(u"cc\u00AD"));
  EXPECT_EQ(Visible(hyphenated[1].Text), u"dd");
  // One pixel short of "cc-", the tilde offers no break, yet the first row still holds only "cc",
  // without a hyphen.
  const auto cut = OfKind(Records(Parse(u"cc~dd", Advance(u"cc-") - 1)), "T");
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(Visible(cut[0].Text), u"cc");
  // Where the word fits, the tilde is not shown.
  VnAttrString* wide = Parse(u"cc~dd", 300);
  const auto one = OfKind(Records(wide), "T");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(Visible(one[0].Text), u"ccdd");
}

/*******************************************************************************
 * Layouts
 ******************************************************************************/

TEST_F(AttrText, StarAndPercentColumnsShareTheWidth) {
  // 50% of 300 is 150. The 150 left over is split between the two starred columns, 75 each, which
  // gives the bounds 0-75, 75-225 and 225-300 in words 1 and 3 of each column group.
  VnAttrString* s = Parse(u"{lay *,50%,*}{col}a{col}b{col}c{end}", 300);
  ASSERT_NE(s, nullptr);
  const auto groups = OfKind(Records(s), "G");
  ASSERT_EQ(groups.size(), 1u + 3u + 3u);  // layout, columns, their paragraphs
  std::vector<Record> columns;
  for (const Record& g : groups)
    if (g.Depth == 1) columns.push_back(g);
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].W[0], 0);
  EXPECT_EQ(columns[0].W[2], 75);
  EXPECT_EQ(columns[1].W[0], 75);
  EXPECT_EQ(columns[1].W[2], 225);
  EXPECT_EQ(columns[2].W[0], 225);
  EXPECT_EQ(columns[2].W[2], 300);

  // Uneven rest: the last starred column takes the remainder; pixels.
  VnAttrString* t = Parse(u"{lay *,100,*}{col}a{col}b{col}c{end}", 301);
  std::vector<int> widths;
  for (const Record& g : OfKind(Records(t), "G"))
    if (g.Depth == 1) widths.push_back(g.W[2] - g.W[0]);
  EXPECT_EQ(widths, (std::vector<int>{100, 100, 101}));

  // No widths: one full-width column.
  VnAttrString* u = Parse(u"{lay}{col 4,6}x{end}", 120);
  std::vector<Record> one;
  for (const Record& g : OfKind(Records(u), "G"))
    if (g.Depth == 1) one.push_back(g);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].W[0], 4);
  EXPECT_EQ(one[0].W[2], 114);
}

TEST_F(AttrText, ColumnsAlignWithinTheTallestAndBackgroundsFillIt) {
  // The second column holds four rows, so it sets the height. 't', 'm' and 'b' ask for top, middle
  // and bottom placement, and ':1' and ':2' give the first two columns background colours.
  VnAttrString* s = Parse(u"{lay 100,100,100}{col t:1}a{col m:2}a\nb\nc\nd{col b}a{end}after", 300);
  ASSERT_NE(s, nullptr);
  const auto all = Records(s);
  std::vector<Record> columns, backgrounds;
  for (const Record& r : all) {
    if (r.Depth == 1 && r.Kind == 'G') columns.push_back(r);
    if (r.Depth == 1 && r.Kind == 'R') backgrounds.push_back(r);
  }
  ASSERT_EQ(columns.size(), 3u);
  ASSERT_EQ(backgrounds.size(), 2u);
  // Four rows with three leadings between them. room is what a one-row column has to spare.
  const int tallest = 4 * RowHeight() + 3 * font_->Leading;
  const int room = tallest - RowHeight();
  EXPECT_EQ(columns[0].W[1], 0);
  EXPECT_EQ(columns[1].W[1], 0);
  // The middle column is itself the tallest, so it has no room and stays at 0. The bottom column
  // moves down by all of room.
  EXPECT_EQ(columns[2].W[1], room);
  // Backgrounds fill the whole column width and the tallest column's height, not just their own
  // text.
  EXPECT_EQ(backgrounds[0].W, (std::vector<int>{0, 0, 100, tallest, 1}));
  EXPECT_EQ(backgrounds[1].W, (std::vector<int>{100, 0, 200, tallest, 2}));
  // The text after the layout is a paragraph below it.
  const auto texts = OfKind(all, "T");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().Text, u"after");
  // The following paragraph starts right at the layout's bottom, with no leading in between.
  EXPECT_EQ(texts.back().OffsetY, tallest);
  // A middle column moves by half the room: here its own is the tallest.
  VnAttrString* m = Parse(u"{lay 50,50}{col}a{col}a\nb\nc{end}", 100);
  std::vector<Record> mid;
  for (const Record& r : OfKind(Records(m), "G"))
    if (r.Depth == 1) mid.push_back(r);
  ASSERT_EQ(mid.size(), 2u);
  EXPECT_EQ(mid[0].W[1], (2 * RowHeight() + 2 * font_->Leading) / 2);
}

/*******************************************************************************
 * Justification
 ******************************************************************************/

TEST_F(AttrText, JustifiedRowsStretchButNotTheLastOrBeforeALineFeed) {
  // Words of varied lengths fill several rows at width 120. The line feed then starts "last line
  // here" as a new line.
  const std::u16string words = u"aa bbb cc dddd e ff ggg hh iii jj kkkk";
  // Each tag justifies the text. Its other letter (r, c or none) decides how the rows that are not
  // stretched are aligned.
  for (const char16_t* markup : {u"{parj}", u"{par jr}", u"{par cj}"}) {
    const std::u16string tag(markup);
    VnAttrString* s = Parse(tag + words + u"\nlast line here", 120);
    ASSERT_NE(s, nullptr);
    const auto texts = OfKind(Records(s), "TJ");
    ASSERT_GE(texts.size(), 4u);
    // Every row but the two that end the paragraph or a line is stretched
    // over the whole width, from 0.
    const size_t lineEnd = [&] {
      for (size_t i = 0; i < texts.size(); i++)
        if (texts[i].Text.find(u'\n') != std::u16string::npos) return i;
      return texts.size();
    }();
    // The line-feed row must not be the last row, so both kinds of unstretched row are checked.
    ASSERT_LT(lineEnd, texts.size() - 1);
    for (size_t i = 0; i < texts.size(); i++) {
      const Record& r = texts[i];
      if (i == lineEnd || i == texts.size() - 1) {
        EXPECT_EQ(r.Kind, 'T') << i;
        const int w = Advance(r.Text);
        // Unstretched rows follow the tag: right-aligned for jr, centred for cj and left-aligned
        // for j.
        const int expected = tag == u"{par jr}"   ? 120 - w
                             : tag == u"{par cj}" ? (120 - w) / 2
                                                  : 0;
        EXPECT_EQ(r.X1(), expected) << i;
      } else {
        EXPECT_EQ(r.Kind, 'J') << i;
        EXPECT_EQ(r.X1(), 0);
        // A J row's last word is its stretched width. With a single run that width is the whole
        // 120.
        EXPECT_EQ(r.W.back(), 120) << i;  // one run: stretched over the width
      }
    }
  }
}

TEST_F(AttrText, JustificationIsSharedByTheRunsSpaces) {
  // Two runs in one stretched row: the free width goes by their spaces'
  // widths, the remainder carried on; the runs end at the full width.
  VnAttrString* s = Parse(u"{parj}aa bb{clr1} cc dd ee ff gg hh ii jj kk", 150);
  ASSERT_NE(s, nullptr);
  const auto all = Records(s);
  std::vector<Record> first;
  for (const Record& r : all)
    if ((r.Kind == 'J' || r.Kind == 'T') && r.W[1] == font_->Ascent) first.push_back(r);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(first[0].Kind, 'J');
  ASSERT_EQ(first[1].Kind, 'J');
  const int natural0 = Advance(first[0].Text), natural1 = Advance(first[1].Text);
  const int space = Advance(u" ");
  const int spaces0 = 1, spaces1 = (int)std::count(first[1].Text.begin(), first[1].Text.end(), u' ');
  const int free = 150 - natural0 - natural1;
  // Since all spaces are alike, the space widths cancel, leaving free * 1 / (1 + spaces1) rounded
  // down. For example, free 12 with 3 spaces in the second run gives the first run 3 pixels.
  const int share0 = free * spaces0 * space / ((spaces0 + spaces1) * space);
  EXPECT_EQ(first[0].W.back(), natural0 + share0);
  EXPECT_EQ(first[1].X1(), first[0].W.back());
  // Whatever the rounding leaves over goes to the later run, so the row ends exactly at 150.
  EXPECT_EQ(first[1].X1() + first[1].W.back(), 150);
}

/*******************************************************************************
 * Images
 ******************************************************************************/

TEST_F(AttrText, ImagesTakeTheirFrameWidthAndAlignInTheRow) {
  // A 12 by 40 bitmap with three frames, placed in bitmap slot 0.
  VnBitmap* icon = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{12, 40}, 0, 3);
  ASSERT_NE(icon, nullptr);
  bitmaps_.push_back(icon);
  VnSetAttrBitmap(set_, 0, icon);
  // Each image tag reads as an alignment letter, then a bitmap index and, after a dot, a frame. "t
  // 0.2" is bitmap 0, frame 2, top-aligned, "b 0" is bottom-aligned and bare tags are centred. "5"
  // names a missing bitmap and "0.9999" a missing frame.
  VnAttrString* s = Parse(u"a{img t 0.2}b{img0}c{imgb 0}{img 5}{clr2}{img0.9999}", 400);
  ASSERT_NE(s, nullptr);
  const auto all = Records(s);
  const auto images = OfKind(all, "I");
  ASSERT_EQ(images.size(), 5u);
  // The row is at least as tall as the 40-pixel image.
  const int rowHeight = std::max(40, RowHeight());
  // Image words are x, top, bitmap, frame and colour. Here the image follows "a", is placed at 0
  // by top alignment, and uses bitmap 0, frame 2 and colour 0.
  EXPECT_EQ(images[0].W, (std::vector<int>{Advance(u"a"), 0, 0, 2, 0}));
  EXPECT_EQ(images[1].W[1], (rowHeight - 40) / 2);
  EXPECT_EQ(images[2].W[1], rowHeight - 40);
  // Each valid image advances the row by its 12-pixel width.
  EXPECT_EQ(images[2].X1(), Advance(u"a") + 12 + Advance(u"b") + 12 + Advance(u"c"));
  EXPECT_EQ(images[3].W[2], 5);                    // no such bitmap: no width
  EXPECT_EQ(images[3].X1(), images[2].X1() + 12);
  // The colour is 2 from the preceding {clr2}. The missing bitmap before this image added no
  // width, so this image starts where that one did.
  EXPECT_EQ(images[4].W, (std::vector<int>{images[3].X1(), 0, 0, 0, 2}));  // frame 9999 -> 0
  // The row takes the image's height; the text's baseline sits in its middle.
  const auto texts = OfKind(all, "T");
  ASSERT_FALSE(texts.empty());
  // The text's baseline is its ascent plus half of the room the image leaves in the row.
  EXPECT_EQ(texts[0].W[1], font_->Ascent + (rowHeight - RowHeight()) / 2);
}

/*******************************************************************************
 * Links
 ******************************************************************************/

TEST_F(AttrText, LinkSpanningTwoRowsHasTwoRegions) {
  // The width holds "see the " plus one pixel, so "words" goes to the second row and the link
  // "home" is split across both rows.
  const int w = Advance(u"see the ");
  VnAttrString* s = Parse(u"see {lnk:home}the words{lnk} and {lnk:x}y{lnk}", w + 1);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(VnGetNoOfAttrLinks(s), 2);
  EXPECT_EQ(vntest::Utf8(VnGetAttrLinkName(s, 0)), "home");
  EXPECT_EQ(vntest::Utf8(VnGetAttrLinkName(s, 1)), "x");
  // Link names are indexed in the order the links appear in the text. Indices outside 0 and 1 give
  // null.
  EXPECT_EQ(VnGetAttrLinkName(s, 2), nullptr);
  EXPECT_EQ(VnGetAttrLinkName(s, -1), nullptr);
  ASSERT_EQ(VnGetNoOfAttrLinkRegions(s, 0), 2);
  EXPECT_EQ(VnGetNoOfAttrLinkRegions(s, 1), 1);
  EXPECT_EQ(VnGetNoOfAttrLinkRegions(s, 2), 0);

  const VnRect first = VnGetAttrLinkRect(s, 0, 0);
  const VnRect second = VnGetAttrLinkRect(s, 0, 1);
  // The first region starts after "see " and is one row high. The second starts the next row at 0
  // and ends after "words".
  EXPECT_EQ(first.X1, Advance(u"see "));
  EXPECT_EQ(first.Y1, 0);
  EXPECT_EQ(first.Y2, RowHeight());
  EXPECT_EQ(second.X1, 0);
  EXPECT_EQ(second.Y1, RowHeight() + font_->Leading);
  EXPECT_EQ(second.X2, Advance(u"words"));
  // Each region also reports its own row's baseline. A missing region or a missing link gives
  // zeros.
  EXPECT_EQ(VnGetAttrLinkBaseline(s, 0, 0), font_->Ascent);
  EXPECT_EQ(VnGetAttrLinkBaseline(s, 0, 1), RowHeight() + font_->Leading + font_->Ascent);
  const VnRect none = VnGetAttrLinkRect(s, 0, 2);
  EXPECT_EQ(none.X1 | none.Y1 | none.X2 | none.Y2, 0);
  EXPECT_EQ(VnGetAttrLinkBaseline(s, 0, 2), 0);
  EXPECT_EQ(VnGetAttrLinkBaseline(s, 5, 0), 0);
}

TEST_F(AttrText, LinkRegionsIncludeTheirGroupsOffset) {
  // The left margin 7 and top margin 3 shift the paragraph's group. Link regions carry that
  // offset, unlike the raw records, whose positions are relative to their group.
  VnAttrString* s = Parse(u"{par 7,0,3,0}x {lnk:a}link{lnk}", 300);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(VnGetNoOfAttrLinkRegions(s, 0), 1);
  const VnRect r = VnGetAttrLinkRect(s, 0, 0);
  EXPECT_EQ(r.X1, 7 + Advance(u"x "));
  EXPECT_EQ(r.Y1, 3);
  EXPECT_EQ(r.X2, 7 + Advance(u"x link"));
  EXPECT_EQ(r.Y2, 3 + RowHeight());
}

/*******************************************************************************
 * Direction
 ******************************************************************************/

TEST_F(AttrText, RightToLeftParagraphIsReorderedAndAlignedAutomatically) {
  const std::u16string hebrew{0x05D0, 0x05D1, 0x05D2};
  // Three Hebrew letters; the last argument asks for bidirectional processing.
  VnAttrString* s = Parse(u"{par a}" + hebrew, 200, 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(VnIsAttrTextRTL(s), 1);
  const auto texts = OfKind(Records(s), "T");
  ASSERT_EQ(texts.size(), 1u);
  // The stored text is in visual order, here reversed, and the automatic alignment puts it against
  // the right edge.
  EXPECT_EQ(texts[0].Text, (std::u16string{0x05D2, 0x05D1, 0x05D0}));
  EXPECT_EQ(texts[0].X1(), 200 - Advance(hebrew));
  // Without the bidi flag the text stays in logical order.
  VnAttrString* plain = Parse(u"{par a}" + hebrew, 200, 0);
  EXPECT_EQ(VnIsAttrTextRTL(plain), 0);
  EXPECT_EQ(OfKind(Records(plain), "T")[0].Text, hebrew);
}

/*******************************************************************************
 * Out of memory
 ******************************************************************************/

TEST_F(AttrText, SetWithoutMemoryReports19) {
  // Under the exhaustion guard the set cannot be made, and the failure must be reported exactly
  // once, with code 19.
  vngfxtest::HeapExhaustion exhaustion;
  vntest::ClearConsole();
  EXPECT_EQ(VnCreateAttrSet(4, 4, 4), nullptr);
  EXPECT_EQ(CountErrors(vntest::TakeConsole(), 19), 1);
}

TEST_F(AttrText, EveryFailingAllocationIsReportedAndLeaksNothing) {
  // A text that needs every allocation: the buffer record, growth of the
  // stream and of the link names, a paragraph's work arrays, the result.
  // Short paragraphs keep the work arrays small, so that the result block
  // at the end is the largest demand and fails last.
  std::u16string text = u"{lnk:first}intro{lnk} ";
  // Each repetition adds a centred paragraph with margins, a background and two colour changes, so
  // the stream keeps growing.
  for (int i = 0; i < 25; i++) text += u"{par c 4,4,2,2:3}word{clr1}s{clr0} and more";
  // After the paragraphs, a layout with two columns and a second link.
  text += u"{lay *,40%}{col}left {lnk:second}column{lnk}{col b}right{end}tail";
  VnString source = Make(text);
  // A parse with all the memory available. A successful retry must produce the same number of
  // records.
  VnAttrString* reference = VnParseAttrString(set_, source, 150, 1);
  ASSERT_NE(reference, nullptr);
  const auto expected = Records(reference);
  VnFreeAttrString(reference);

  std::set<int> seen;
  int failures = 0, successes = 0;
  int32_t freeBefore = 0;
  // Free heap before the loop; every pass must leave exactly this much free.
  VnGetHeapInfo(nullptr, nullptr, &freeBefore, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr);
  // Each pass gives the parse 24 bytes more than the one before, up to 96 KiB, and the loop stops
  // at the first pass that succeeds.
  for (int32_t room = 0; room <= 96 * 1024 && successes == 0; room += 24) {
    const int32_t resources = VnResourcesMemory;
    // Taking the reserve before the guard and freeing it inside the guard lets room decide how
    // much the parse can obtain.
    void* reserve = room > 0 ? VnAlloc(room) : nullptr;
    {
      vngfxtest::HeapExhaustion exhaustion;
      VnFree(reserve);
      vntest::ClearConsole();
      VnAttrString* s = VnParseAttrString(set_, source, 150, 1);
      const std::string console = vntest::TakeConsole();
      if (s == nullptr) {
        failures++;
        int reported = 0;
        // A failed parse must report exactly one of these codes. The codes that appear are
        // gathered across all passes.
        for (int code : {17, 18, 20, 21, 22, 23})
          if (CountErrors(console, code) > 0) {
            seen.insert(code);
            reported++;
          }
        EXPECT_EQ(reported, 1) << "room " << room << ": " << console;
      } else {
        successes++;
        EXPECT_EQ(Records(s).size(), expected.size());
        VnFreeAttrString(s);
      }
      // The resource memory counted by the library must be back to its starting value after every
      // pass, whether the parse failed or not.
      EXPECT_EQ(VnResourcesMemory, resources) << "room " << room;
    }
    int32_t freeAfter = 0;
    VnGetHeapInfo(nullptr, nullptr, &freeAfter, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr);
    // The free heap must match its value from before the loop, so an allocation that fails must
    // not leave earlier allocations behind.
    EXPECT_EQ(freeAfter, freeBefore) << "room " << room;
  }
  EXPECT_GT(failures, 0);
  // At most one success is possible because the loop stops after it. The failures before it must
  // have hit each of codes 20 to 23 at least once.
  EXPECT_EQ(successes, 1);
  for (int code : {20, 21, 22, 23}) EXPECT_EQ(seen.count(code), 1u) << "error " << code;
}

/*******************************************************************************
 * Drawing
 ******************************************************************************/

TEST_F(AttrText, GoldenScene) {
  // An icon of three frames: a sun, a drop, a leaf, drawn with rectangles.
  VnBitmap* icon = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{16, 16}, 0, 3);
  ASSERT_NE(icon, nullptr);
  bitmaps_.push_back(icon);
  // Both the clip and the bars use the icon's full 16 by 16 area.
  const VnRect all{0, 0, 16, 16};
  const VnColor clear{0, 0, 0, 0};
  const VnColor frames[3][2] = {{{250, 200, 0, 255}, {255, 120, 0, 255}},
                                {{40, 120, 250, 255}, {150, 200, 255, 255}},
                                {{40, 160, 60, 255}, {120, 220, 120, 255}}};
  // Each frame is first cleared to transparent. Two crossing bars, 10 by 14 and 14 by 10, then
  // form a square with cut corners in the frame's two colours.
  for (int f = 0; f < 3; f++) {
    VnFillRectangle(icon, f, all, all, clear, clear, clear, clear, 0);
    VnFillRectangle(icon, f, all, VnRect{3, 1, 13, 15}, frames[f][0], frames[f][0], frames[f][1],
                    frames[f][1], 0);
    VnFillRectangle(icon, f, all, VnRect{1, 3, 15, 13}, frames[f][0], frames[f][0], frames[f][1],
                    frames[f][1], 0);
  }
  VnSetAttrBitmap(set_, 0, icon);
  // The scene replaces colour 0, which SetUp made black, with a dark grey.
  VnSetAttrColor(set_, 0, VnColor{30, 30, 30, 255});

  const int32_t width = 240, height = 200;
  // The markup covers a centred title paragraph with a background, images in three alignments and
  // frames, a justified paragraph with an underline and a link, and a two-column layout with
  // margins, soft hyphens and a background.
  VnAttrString* s = Parse(
      u"{par c 0,0,4,4:3}{fnt1}Garden {clr1}report{clr0}{fnt0}\n"
      u"{img m 0.0} sunny {img 0.1} wet {img b 0.2} green"
      u"{par j 6,6,4,0}The {ul+}beds{ul-} by the wall were weeded on Monday; the "
      u"{lnk:roses}roses along the path{lnk} need water twice a week."
      u"{lay 50%,*}{col t 6,3,6,0}{par l}{clr2}Left: dig, sow~ing, rake."
      u"{col m 3,6,6,0:3}{par r}Right col~umn, right aligned.{end}",
      width);
  ASSERT_NE(s, nullptr);

  FrameBufferBitmap screen(width, height);
  const VnRect whole{0, 0, width, height};
  // A vertical fill from white to pale blue lies under the text.
  VnFillRectangle(&screen.Bitmap, 0, whole, whole, VnColor{255, 255, 255, 255},
                  VnColor{255, 255, 255, 255}, VnColor{235, 240, 250, 255},
                  VnColor{235, 240, 250, 255}, 0);
  // The text is drawn over the whole screen, with the destination narrowed by 2 pixels at the top
  // and at the bottom.
  VnDrawAttrText(&screen.Bitmap, set_, s, 0, whole, VnRect{0, 2, width, height - 2}, 0, 0, 255,
                 255, 160, 160, 1);
  // Nothing for a frame outside the destination, a null set or string.
  VnDrawAttrText(&screen.Bitmap, set_, s, 1, whole, whole, 0, 0, 0, 0, 0, 0, 1);
  VnDrawAttrText(&screen.Bitmap, nullptr, s, 0, whole, whole, 0, 0, 0, 0, 0, 0, 1);
  VnDrawAttrText(&screen.Bitmap, set_, nullptr, 0, whole, whole, 0, 0, 0, 0, 0, 0, 1);
  // The pixels are compared with the stored image "attrtext_scene", with rows width pixels apart.
  const uint16_t* pixels = screen.Pixels();
  vntest::ExpectGolden("attrtext_scene", pixels, width, height, width);
}

}  // namespace
