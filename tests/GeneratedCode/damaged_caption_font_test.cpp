// The application run with its caption font (the home screen's and the
// information screen's caption, GalvoraCaptionFont) damaged in a copy of
// the real descriptor or of its glyph table, a word at a time: metrics near
// the integer limits, negative glyph counts, no glyphs, more searched
// entries than glyphs, an unknown pixel encoding, no pixel words, searched
// glyph codes out of order, glyphs no glyph cache can hold. The copy is put under the real descriptor before the application
// makes its views, so every view asking for the caption font gets it; the
// device then starts, draws its first frame and runs a whole tour. A
// damaged font is refused when it is opened, with its error line and 146,
// or its undrawable glyphs are reported once; either way the device runs
// on with only those few lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Application.h"
#include "GalvoraCaptionFont.h"
#include "Resources.h"
#include "support/core/application_run.h"
#include "support/core/screen_test.h"
#include "support/vntest.h"

namespace {

// The damaged copy the next root puts under the caption font's descriptor,
// and the font object it made of it.
const VnFontResource* gCaption = nullptr;
XObject* gCaptionFont = nullptr;

}  // namespace

// The application's root, with the caption font made from gCaption before
// the application makes its views (kept alive until the test ends it).
struct TestDamagedCaptionRoot {
  ApplicationApplication _Super;
};
VN_DECLARE_CLASS(TestDamagedCaptionRoot, ApplicationApplication);

void TestDamagedCaptionRoot__Init(TestDamagedCaptionRoot* _this, XObject* aLink, uintptr_t aArg) {
  gCaptionFont = VnNewObjectIndirect(VN_CLASS(ResourcesFont), (uintptr_t)gCaption);
  VnLockObject(gCaptionFont);
  VnRegisterResource(gCaptionFont, &GalvoraCaptionFont_Descriptor);
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TestDamagedCaptionRoot__ReInit(TestDamagedCaptionRoot* _this) { VnReInitSuper(_this); }
void TestDamagedCaptionRoot__Done(TestDamagedCaptionRoot* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestDamagedCaptionRoot, "Test::DamagedCaptionRoot", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

namespace {

using vntest::ScreenTest;

const std::string kDetails = "\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n";

std::string ErrorLine(int32_t aCode, int64_t aInfo) {
  return "VNTR ERROR: code: " + std::to_string(aCode) + ", info1: \"GalvoraCaptionFont\", info2: " +
         std::to_string(aInfo) + kDetails;
}

int32_t CountLines(const std::string& aConsole) {
  int32_t lines = 0;
  for (char c : aConsole) lines += c == '\n';
  return lines;
}

// The first glyph of the real font with pixels to draw.
int32_t FirstGlyphWithPixels() {
  const VnFontResource& real = GalvoraCaptionFont_Descriptor;
  int32_t i = 0;
  while (i < real.NoOfGlyphs && (real.GlyphTable[i].Width <= 0 || real.GlyphTable[i].Height <= 0)) i++;
  return i;
}

// One damage: of the copy of the descriptor, or of the copy of its glyph
// table; the lines the start prints (empty: the font is opened).
struct Damage {
  const char* What;
  void (*Apply)(VnFontResource&, std::vector<VnFontGlyphEntry>&);
  std::string AtStart;
};

void PrintTo(const Damage& aDamage, std::ostream* aOut) { *aOut << aDamage.What; }

const Damage kDamages[] = {
    {"ascent and descent 0x7FFFFFF0",
     [](VnFontResource& f, auto&) { f.Ascent = f.Descent = 0x7FFFFFF0; },
     ErrorLine(211, 0x7FFFFFF0) + ErrorLine(146, 0)},
    {"glyph count -1", [](VnFontResource& f, auto&) { f.NoOfGlyphs = -1; },
     ErrorLine(208, -1) + ErrorLine(146, 0)},
    {"searched entries -5", [](VnFontResource& f, auto&) { f.NoOfSearchedGlyphs = -5; },
     ErrorLine(208, -5) + ErrorLine(146, 0)},
    // Accepted before, then error 184 for every glyph drawn (about 1,400
    // lines over a tour), or 180 for every character looked up (804): now
    // refused when opened.
    {"pixel encoding 3", [](VnFontResource& f, auto&) { f.PixelEncoding = 3; },
     ErrorLine(212, 3) + ErrorLine(146, 0)},
    {"no glyph pixel words", [](VnFontResource& f, auto&) { f.PixelWords = nullptr; },
     ErrorLine(209, FirstGlyphWithPixels()) + ErrorLine(146, 0)},
    {"searched codes descending",
     [](VnFontResource& f, std::vector<VnFontGlyphEntry>& g) {
       for (int32_t i = 0; i < f.NoOfSearchedGlyphs / 2; i++)
         std::swap(g[i].Code, g[f.NoOfSearchedGlyphs - 1 - i].Code);
     },
     ErrorLine(213, 1) + ErrorLine(146, 0)},
    // Accepted before, then error 180 for every character looked up beyond
    // the glyphs (all of them without glyphs: 69 in the first frame, 2,494
    // over the run; 45 and 1,539 with the glyphs cut to 40 of the 193
    // searched): now refused when opened.
    {"no glyphs", [](VnFontResource& f, auto&) { f.NoOfGlyphs = f.NoOfSearchedGlyphs = 0; },
     ErrorLine(208, 0) + ErrorLine(146, 0)},
    {"glyph count 40 below the searched entries", [](VnFontResource& f, auto&) { f.NoOfGlyphs = 40; },
     ErrorLine(208, GalvoraCaptionFont_Descriptor.NoOfSearchedGlyphs) + ErrorLine(146, 0)},
    // Each glyph larger than any glyph cache holds: the font opens.
    {"every glyph 32767 x 1",
     [](auto&, std::vector<VnFontGlyphEntry>& g) {
       for (VnFontGlyphEntry& e : g) e.Width = 32767, e.Height = 1;
     },
     ""},
    {"every glyph 32767 high",
     [](auto&, std::vector<VnFontGlyphEntry>& g) {
       for (VnFontGlyphEntry& e : g) e.Height = 32767;
     },
     ""},
};

class DamagedCaptionFont : public ScreenTest, public ::testing::WithParamInterface<Damage> {
 protected:
  DamagedCaptionFont() : ScreenTest(VN_CLASS(TestDamagedCaptionRoot)) {
    const VnFontResource& real = GalvoraCaptionFont_Descriptor;
    glyphs_.assign(real.GlyphTable, real.GlyphTable + real.NoOfGlyphs + 1);
    caption_ = real;
    GetParam().Apply(caption_, glyphs_);
    caption_.GlyphTable = glyphs_.data();
    // The table copy has no recorded size; unchanged, it is the real one.
    if (std::equal(glyphs_.begin(), glyphs_.end(), real.GlyphTable, [](auto& a, auto& b) {
          return std::memcmp(&a, &b, sizeof a) == 0;
        }))
      caption_.GlyphTable = real.GlyphTable;
    gCaption = &caption_;
  }
  void SetUpScreen() override {
    app_ = VnDown<ApplicationApplication>(root_);
    start_ = vntest::TakeConsole();
  }
  void TearDownScreen() override {
    VnDeregisterResource(gCaptionFont);
    VnUnlockObject(gCaptionFont);
    gCaptionFont = nullptr;
    gCaption = nullptr;
  }
  ResourcesFont* Caption() const { return VnDown<ResourcesFont>(gCaptionFont); }

  VnFontResource caption_{};
  std::vector<VnFontGlyphEntry> glyphs_;
  ApplicationApplication* app_ = nullptr;
  std::string start_;
};

// The home screen's first frame, then the tour once round (30 s to its
// first step, 190 steps of a second) and back on the home screen: a refused
// font prints its lines when it is opened and nothing after them (its texts
// are not drawn); a font of undrawable glyphs opens and prints one error
// over the whole run, for the first glyph drawn.
TEST_P(DamagedCaptionFont, TheDeviceRunsATourWithAtMostAFewErrorLines) {
  const Damage& damage = GetParam();
  EXPECT_EQ(start_, damage.AtStart);
  EXPECT_EQ(app_->HomeScreen.Caption.Font, Caption()) << "the views have the damaged copy";
  EXPECT_EQ(Caption()->Handle != 0, damage.AtStart.empty()) << "refused: no engine font";
  screen_.Update();  // the main loop's first frame
  const std::string first = vntest::TakeConsole();
  vntest::RunFast(screen_, 1000 + 30000 + 190 * 1000 + 500 - vntest::Ticks());
  const std::string run = first + vntest::TakeConsole();
  if (!damage.AtStart.empty()) {
    EXPECT_EQ(first, "") << "the first frame";
    EXPECT_EQ(CountLines(run), 0) << run.substr(0, 400);
  } else {
    EXPECT_EQ(first.rfind("VNTR ERROR: code: 148, info1: \"GalvoraCaptionFont\", info2: ", 0), 0u)
        << "in the first frame: " << first.substr(0, 400);
    EXPECT_EQ(CountLines(run), 2) << run.substr(0, 400);
  }
  EXPECT_EQ(app_->CurrentScreen, nullptr) << "back on the home screen";
}

INSTANTIATE_TEST_SUITE_P(Galvora, DamagedCaptionFont, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& aInfo) {
                           std::string name;
                           for (const char* c = aInfo.param.What; *c; c++)
                             if (std::isalnum((unsigned char)*c)) name += *c;
                           return name;
                         });

}  // namespace
