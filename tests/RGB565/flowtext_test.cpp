// Flow text: the break rules of the text view's word wrapping (break
// opportunities, soft hyphens, escapes, line feeds, row limits, widths of 0
// and no limit, right-to-left rows), the in-place result buffer against a
// plain copying reference on random texts and widths, and the widest-row
// measure.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FlowFont.h"
#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vngfx.h"

namespace {

using vngfxtest::GfxCore;

// Reference writes this character in place of each '%' escape sign and of every space, soft hyphen
// and format character it drops, so a row keeps its length in characters but draws nothing there.
constexpr char16_t kNo = 0xFEFF;      // a character that is not drawn
constexpr char16_t kSoft = 0x00AD;    // soft hyphen
constexpr char16_t kZwsp = 0x200B;    // break opportunity
constexpr char16_t kAlef = 0x05D0;    // Hebrew letters
constexpr char16_t kBet = 0x05D1;
constexpr char16_t kGimel = 0x05D2;

// An empty text gives a null string rather than an empty one, so passing u"" exercises the
// parser's null-text path.
VnString Make(const std::u16string& aText) {
  return aText.empty() ? nullptr : VnNewString(reinterpret_cast<const VnChar*>(aText.c_str()));
}

// Copies up to the terminating zero; a null string gives an empty result, which Rows then reads as
// no rows at all.
std::u16string Chars(VnString aString) {
  std::u16string s;
  if (aString != nullptr)
    for (const VnChar* p = aString; *p; p++) s.push_back(*p);
  return s;
}

// The rows of a flow string (empty when it is malformed).
std::vector<std::u16string> Rows(VnString aFlow) {
  // A flow string is a row count followed by, for each row, a header character holding the row's
  // length plus one and then the row's characters.
  const std::u16string s = Chars(aFlow);
  std::vector<std::u16string> rows;
  if (s.empty()) return rows;
  size_t pos = 1;
  for (int r = 0; r < s[0]; r++) {
    // A row announced without its header makes the whole string malformed; no partial list of rows
    // is returned.
    if (pos >= s.size()) return {};
    const size_t n = s[pos] - 1u;
    // A header whose length runs past the end is malformed in the same way.
    if (pos + 1 + n > s.size()) return {};
    rows.push_back(s.substr(pos + 1, n));
    pos += 1 + n;
  }
  // Characters left after the announced rows fail the test, but the rows read so far are still
  // returned.
  EXPECT_EQ(pos, s.size()) << "characters after the last row";
  return rows;
}

// Printable ASCII is shown as is, a line feed as \n and any other character as <XXXX> in hex, so
// undrawn and format characters stay visible in failure messages.
std::string Show(const std::u16string& aText) {
  std::string out;
  for (char16_t c : aText) {
    if (c >= 0x20 && c < 0x7F) out.push_back((char)c);
    else if (c == 0x0A) out += "\\n";
    else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "<%04X>", (unsigned)c);
      out += buf;
    }
  }
  return out;
}

std::string Show(const std::vector<std::u16string>& aRows) {
  std::string out;
  // Brackets around each row make the row boundaries visible.
  for (const auto& r : aRows) out += "[" + Show(r) + "]";
  return out;
}

class FlowText : public GfxCore {
 protected:
  void SetUp() override {
    GfxCore::SetUp();
    // The font is loaded for every test and freed in TearDown; a failed load stops the test here.
    font_ = VnLoadFont(&FlowFont_Descriptor);
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    VnFreeFont(font_);
    VnReclaimMemory();
    GfxCore::TearDown();
  }

  int32_t Advance(const std::u16string& aText) {
    // A length of -1 measures up to the terminating zero of the u16string's buffer.
    return VnGetTextAdvance(font_, reinterpret_cast<const VnChar*>(aText.c_str()), -1);
  }

  std::vector<std::u16string> Wrap(const std::u16string& aText, int32_t aWidth,
                                   int32_t aMaxRows = -1, VnBidiContext* aBidi = nullptr) {
    // aMaxRows of -1 means no row limit and a null aBidi means no bidirectional processing, as in
    // VnParseFlowString's own arguments.
    return Rows(VnParseFlowString(font_, Make(aText), aWidth, aMaxRows, aBidi));
  }

  // The same wrapping written plainly: the text converted into a copy,
  // every row cut out of it into a list, the glyphs measured one by one
  // through the public font operations.
  std::u16string Reference(const std::u16string& aSource, int32_t aWidth, int32_t aMaxRows,
                           VnBidiContext* aBidi) {
    std::u16string t;
    // '%' becomes kNo followed by the next character taken literally, '^' a zero-width space and
    // '~' a soft hyphen; a '%' at the very end gives kNo alone.
    for (size_t i = 0; i < aSource.size(); i++) {
      const char16_t c = aSource[i];
      if (c == '%') {
        t.push_back(kNo);
        if (i + 1 < aSource.size()) t.push_back(aSource[++i]);
      } else {
        t.push_back(c == '^' ? kZwsp : c == '~' ? kSoft : c);
      }
    }
    // A negative width means no limit; the width is 64-bit so w + cw cannot overflow when compared
    // with it.
    const int64_t width = aWidth < 0 ? 0x7FFFFFFE : aWidth;
    const size_t maxRows = aMaxRows < 0 ? SIZE_MAX : (size_t)aMaxRows;
    const int n = (int)t.size();
    bool bidi = false;
    // Only when VnBidiInit succeeds is the text processed, mirrored and shaped in place, so the
    // measuring below sees the shaped glyphs.
    if (aBidi != nullptr && VnBidiInit(aBidi, reinterpret_cast<VnChar*>(t.data()), n, -1)) {
      bidi = true;
      VnBidiProcess(aBidi, reinterpret_cast<VnChar*>(t.data()));
      VnBidiMirrorGlyphs(aBidi, reinterpret_cast<VnChar*>(t.data()));
      VnFont* fonts[1] = {font_};
      VnBidiApplyShaping(aBidi, reinterpret_cast<VnChar*>(t.data()), nullptr, fonts, 1);
    }
    // These characters have no width: they are skipped while measuring and blanked at a row's
    // start, and 0x200B among them is also a break opportunity.
    auto format = [](char16_t c) {
      return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
             (c >= 0x2066 && c <= 0x2069) || c == kNo;
    };
    auto advance = [&](int32_t aCode) {
      VnGlyphMetrics m{};
      VnGetGlyphMetrics(font_, aCode, &m);
      return m.Advance;
    };
    // The soft hyphen's own glyph width decides whether a soft hyphen can still end the row.
    const int32_t hyphen = advance(VnGetGlyphId(font_, kSoft));
    std::vector<std::u16string> rows;
    int p = 0;
    // Each pass builds one row starting at p; once maxRows rows exist, the rest of the text is
    // dropped.
    while (p < n && rows.size() < maxRows) {
      const int s = p;
      // Only one leading space is blanked: "ab  cd" at width ab gives the rows "ab<FEFF>" and
      // "<FEFF>cd".
      if (t[p] == ' ') t[p++] = kNo;
      while (p < n && (t[p] == kSoft || format(t[p]))) t[p++] = kNo;
      // Characters from content onwards count for the rule that every row takes at least one
      // glyph.
      const int content = p;
      int64_t w = 0;
      int32_t previous = 0, previousLevel = 0;
      int opportunity = -1, end = -1;
      bool atHyphen = false;
      while (p < n) {
        const char16_t c = t[p];
        if (c == '\n') {
          end = p + 1;
          break;
        }
        if (c == kSoft) {
          if (w + hyphen <= width) opportunity = p;
          p++;
          continue;
        }
        if (format(c)) {
          if (c == kZwsp) opportunity = p;
          p++;
          continue;
        }
        const int32_t level = bidi ? VnBidiGetCharLevel(aBidi, p) : 0;
        // The kerning partner is forgotten when the embedding level changes, so no pair is kerned
        // across a change of direction.
        if (level != previousLevel) previous = 0;
        previousLevel = level;
        const int32_t code = VnGetGlyphId(font_, c);
        // On odd (right-to-left) levels the pair is looked up in reverse order.
        const int32_t kerning = previous == 0 ? 0
                                : (level & 1) ? VnGetKerning(font_, code, previous)
                                              : VnGetKerning(font_, previous, code);
        const int64_t cw = kerning + advance(code);
        previous = code;
        // The test p > content lets the first glyph through whatever the width: "abc" at width 0
        // gives "a", "b", "c".
        if (p > content && w + cw > width) {
          // A space that overflows is blanked and ends the row itself.
          if (c == ' ') {
            t[p] = kNo;
            end = p + 1;
          } else if (opportunity >= 0) {
            if (t[opportunity] == ' ') t[opportunity] = kNo;
            atHyphen = t[opportunity] == kSoft;
            end = opportunity + 1;
          } else {
            // With no opportunity the row ends before the glyph that did not fit, which starts the
            // next row.
            end = p;
          }
          break;
        }
        w += cw;
        // A space that fits counts in the width and then becomes the latest opportunity.
        if (c == ' ') opportunity = p;
        p++;
      }
      // end stays -1 only when the text ran out before a break.
      if (end < 0) end = p;
      // Every soft hyphen in the row is blanked except one that ends the row at the chosen break.
      for (int i = s; i < end; i++)
        if (t[i] == kSoft && !(atHyphen && i == end - 1)) t[i] = kNo;
      // Bidirectional rows are completed and reordered into visual order in place before they are
      // copied out.
      if (bidi) {
        VnBidiCompleteRow(aBidi, s, end);
        VnBidiReorderChars(aBidi, s, end, reinterpret_cast<VnChar*>(t.data()));
      }
      rows.push_back(t.substr(s, end - s));
      p = end;
    }
    // The result is framed the way Rows parses it: the count first, then each row behind a header
    // of its length plus one.
    std::u16string out(1, (char16_t)rows.size());
    for (const auto& r : rows) {
      out.push_back((char16_t)(r.size() + 1));
      out += r;
    }
    return out;
  }

  VnFont* font_ = nullptr;
};

/*******************************************************************************
 * Break rules
 ******************************************************************************/

TEST_F(FlowText, BreakRules) {
  // Widths come from the font itself, so the cases hold for whatever advances FlowFont has.
  const int32_t ab = Advance(u"ab");
  const int32_t a = Advance(u"a");
  const int32_t hy = Advance(u"hy");
  const int32_t hyHyphen = Advance(u"hy-");
  const int32_t hyii = Advance(u"hyii");
  ASSERT_GT(a, 0);
  // These orderings are what the cases rely on: a width of hy- must break "hy~ii" after the
  // visible hyphen, and "ii" must fit in width hy.
  ASSERT_LT(hyHyphen, hyii);
  ASSERT_LE(Advance(u"ii"), hy);
  struct Case {
    const char* What;
    std::u16string Text;
    int32_t Width;
    int32_t MaxRows;
    std::vector<std::u16string> Expected;
  };
  const std::u16string no(1, kNo);
  const std::vector<Case> cases = {
      {"caret breaks between two letters and stays undrawn", u"a^b", a, -1,
       {u"a\u200B", u"b"}},
      {"caret without need to break stays in the row", u"a^b", ab + 5, -1, {u"a\u200Bb"}},
      {"tilde that ends a row shows the hyphen", u"hy~ii", hyHyphen, -1,
       {u"hy\u00AD", u"ii"}},
      {"tilde where the word fits is not shown", u"hy~ii", hyii, -1, {u"hy\uFEFFii"}},
      {"tilde is no opportunity when the hyphen does not fit", u"hy~ii", hy, -1,
       {u"hy\uFEFF", u"ii"}},
      {"percent makes the tilde literal", u"%~", -1, -1, {u"\uFEFF~"}},
      {"percent percent shows one percent sign", u"5%%", -1, -1, {u"5\uFEFF%"}},
      {"percent caret is a caret", u"a%^b", a, -1, {u"a\uFEFF", u"^", u"b"}},
      {"space where the row breaks becomes undrawn", u"ab cd", ab + a, -1,
       {u"ab\uFEFF", u"cd"}},
      {"one space at a new row's start is undrawn", u"ab  cd", ab, -1,
       {u"ab\uFEFF", u"\uFEFFcd"}},
      {"break goes back to the last opportunity", u"ab cd ef", Advance(u"ab cd e"), -1,
       {u"ab cd\uFEFF", u"ef"}},
      {"without an opportunity the row ends before the cluster", u"abcd", ab, -1,
       {u"ab", u"cd"}},
      {"line feed ends the row and stays in it", u"ab\ncd", -1, -1, {u"ab\n", u"cd"}},
      {"a last line feed makes no empty row", u"ab\n", -1, -1, {u"ab\n"}},
      {"empty lines are rows", u"a\n\nb", -1, -1, {u"a\n", u"\n", u"b"}},
      {"width 0 gives one cluster per row", u"abc", 0, -1, {u"a", u"b", u"c"}},
      {"a negative width means no limit", u"ab cd ef gh ij kl", -1, -1,
       {u"ab cd ef gh ij kl"}},
      {"maximum of 2 rows drops the rest", u"ab cd ef gh", ab, 2, {u"ab\uFEFF", u"cd\uFEFF"}},
      {"formatting characters at a row's start are undrawn", u"ab \u200E\u00ADcd", ab, -1,
       {u"ab\uFEFF", u"\uFEFF\uFEFFcd"}},
      {"the first row starts like every row", u" ab", -1, -1, {u"\uFEFFab"}},
  };
  for (const Case& c : cases) {
    // Comparing the shown forms makes a failure print both row lists readably.
    EXPECT_EQ(Show(Wrap(c.Text, c.Width, c.MaxRows)), Show(c.Expected)) << c.What;
  }
}

TEST_F(FlowText, NothingForNullFontEmptyTextOrNoRows) {
  // A null font, a null text and a row limit of 0 each give a null result.
  EXPECT_EQ(VnParseFlowString(nullptr, Make(u"ab"), 10, -1, nullptr), nullptr);
  EXPECT_EQ(VnParseFlowString(font_, nullptr, 10, -1, nullptr), nullptr);
  EXPECT_EQ(VnParseFlowString(font_, Make(u"ab"), 10, 0, nullptr), nullptr);
}

TEST_F(FlowText, RowCountAndHeadersFrameTheRows) {
  // Width Advance("ab ") holds "ab " but not "ab c", so the row breaks at the space.
  VnString flow = VnParseFlowString(font_, Make(u"ab cd"), Advance(u"ab "), -1, nullptr);
  const std::u16string s = Chars(flow);
  // Two rows: "ab" with its blanked space is 3 characters, so header 4; "cd" has header 3.
  EXPECT_EQ(s, std::u16string(u"\u0002\u0004ab\uFEFF\u0003cd"));
}

TEST_F(FlowText, RightToLeftRowsAreStoredReversed) {
  VnBidiContext* bidi = VnCreateBidi(64);
  ASSERT_NE(bidi, nullptr);
  const std::u16string hebrew{kAlef, kBet, kGimel, u' ', kGimel, kBet};
  // The width holds the first word and its space, so the second word starts a new row.
  const int32_t width = Advance(std::u16string{kAlef, kBet, kGimel, u' '});
  const auto rows = Wrap(hebrew, width, -1, bidi);
  ASSERT_EQ(rows.size(), 2u) << Show(rows);
  // The first row's space (now undrawn) ends the row logically and keeps
  // the paragraph's level, so it stands at the row's visual end on the left.
  EXPECT_EQ(Show(rows[0]), Show(std::u16string{kNo, kGimel, kBet, kAlef}));
  EXPECT_EQ(Show(rows[1]), Show(std::u16string{kBet, kGimel}));

  // A Latin text with a context is left as it is.
  EXPECT_EQ(Show(Wrap(u"ab cd", -1, -1, bidi)), Show(std::vector<std::u16string>{u"ab cd"}));
  VnFreeBidi(bidi);
}

/*******************************************************************************
 * The in-place buffer against the copying reference
 ******************************************************************************/

TEST_F(FlowText, InPlaceBufferMatchesCopyingReference) {
  // The context is sized above the longest text generated, 300 characters.
  VnBidiContext* bidi = VnCreateBidi(400);
  ASSERT_NE(bidi, nullptr);
  // A fixed seed makes every round reproducible.
  std::mt19937 random(20240517u);
  // Repeated letters set their weights; escape signs, spaces and line feeds appear among them.
  const std::u16string alphabet = u"aaaabbbWWWiiil    ^~%\n.,-";
  const std::u16string hebrew{kAlef, kBet, kGimel};
  int grown = 0;
  for (int round = 0; round < 3000; round++) {
    // Every fourth round mixes in Hebrew letters and passes the bidi context.
    const bool withBidi = round % 4 == 3;
    std::u16string text;
    // Every tenth round may be up to 300 characters long, the others up to 40.
    const int length = 1 + (int)(random() % (round % 10 == 0 ? 300 : 40));
    for (int i = 0; i < length; i++) {
      if (withBidi && random() % 3 == 0) text.push_back(hebrew[random() % hebrew.size()]);
      else text.push_back(alphabet[random() % alphabet.size()]);
    }
    const int32_t widths[] = {-1, 0, 1, 5, 20, 35, 60, 100, 250};
    const int32_t width = widths[random() % 9];
    // A quarter of the rounds limit the result to 1 to 5 rows.
    const int32_t maxRows = random() % 4 == 0 ? (int32_t)(random() % 5) + 1 : -1;

    const int32_t strings = VnNoOfStrings;
    VnString flow = VnParseFlowString(font_, Make(text), width, maxRows, withBidi ? bidi : nullptr);
    if (VnNoOfStrings - strings > 2) grown++;  // the text, the result and a grown result
    const std::u16string expected = Reference(text, width, maxRows, withBidi ? bidi : nullptr);
    ASSERT_EQ(Show(Chars(flow)), Show(expected))
        << "text " << Show(text) << " width " << width << " rows " << maxRows;
    // Memory is reclaimed every 100 rounds between parses.
    if (round % 100 == 99) VnReclaimMemory();
  }
  // At least one round must have grown the result, or the growth path went untested.
  EXPECT_GT(grown, 0) << "no case made the buffer grow";
  VnFreeBidi(bidi);
}

TEST_F(FlowText, GrowthFailureGivesNull) {
  // One line feed per row: the estimate leaves too little room for the
  // headers, so the result must grow once (401 characters, then 503).
  std::u16string text(200, u'\n');
  VnString source = Make(text);
  VnString flow = VnParseFlowString(font_, source, -1, -1, nullptr);
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(Rows(flow).size(), 200u);
  {
    // Room for the first result only.
    void* room = VnAlloc(900);
    ASSERT_NE(room, nullptr);
    vngfxtest::HeapExhaustion exhaustion;
    VnFree(room);
    // The console is cleared so that only this call's messages are searched.
    vntest::ClearConsole();
    const int32_t strings = VnNoOfStrings;
    EXPECT_EQ(VnParseFlowString(font_, source, -1, -1, nullptr), nullptr);
    // Exactly one string is created before the growth fails and the call returns null.
    EXPECT_EQ(VnNoOfStrings - strings, 1);
    EXPECT_NE(vntest::TakeConsole().find("code: 3"), std::string::npos);
  }
}

/*******************************************************************************
 * Widest row
 ******************************************************************************/

TEST_F(FlowText, AdvanceIsTheWidestRow) {
  // The line feed splits the text, so the first row is the widest.
  VnString flow = VnParseFlowString(font_, Make(u"ab WWW\ni"), -1, -1, nullptr);
  EXPECT_EQ(VnGetFlowTextAdvance(font_, flow), Advance(u"ab WWW"));
  // One unit less than "ab WWW" forces a break at the space, leaving "WWW i" as the widest row.
  VnString wrapped = VnParseFlowString(font_, Make(u"ab WWW i"), Advance(u"ab WWW") - 1, -1, nullptr);
  ASSERT_EQ(Rows(wrapped).size(), 2u);
  EXPECT_EQ(VnGetFlowTextAdvance(font_, wrapped), Advance(u"WWW i"));
}

TEST_F(FlowText, AdvanceOfEmptyShortOrMalformedStringsIsZero) {
  EXPECT_EQ(VnGetFlowTextAdvance(font_, nullptr), 0);
  // A count of one with no row header is malformed and measures 0.
  EXPECT_EQ(VnGetFlowTextAdvance(font_, Make(u"\u0001")), 0);
  // Two rows announced, the second's length runs past the end.
  EXPECT_EQ(VnGetFlowTextAdvance(font_, Make(u"\u0002\u0003ab\u0009cd")), 0);
  // A row count beyond the rows present.
  EXPECT_EQ(VnGetFlowTextAdvance(font_, Make(u"\u0003\u0003ab")), 0);
  // A well-formed single row measures as its own advance.
  EXPECT_EQ(VnGetFlowTextAdvance(font_, Make(u"\u0001\u0003ab")), Advance(u"ab"));
}

TEST_F(FlowText, AdvanceWithoutFontReports201) {
  vntest::ClearConsole();
  // A null font gives 0 and reports code 201 on the console.
  EXPECT_EQ(VnGetFlowTextAdvance(nullptr, Make(u"\u0001\u0003ab")), 0);
  EXPECT_NE(vntest::TakeConsole().find("code: 201"), std::string::npos);
}

}  // namespace
