// The checks a device maker runs on every screen as a user sees and touches
// it, over the automatic tour: every screen it shows and every state the
// demos' own scripts reach, looked at 900 ms after each of the tour's steps
// (the effects of a step have ended by then). One source, built once per
// frame-buffer format (RGB565, LumA44, Index8: VN_COLOR_FORMAT of the engine
// linked); each state is checked three ways from one walk of the tour:
//
// - Fit: every text shown has its text inside its box: the widest row
//   narrower than the box (a row as wide as the box touches the edge, where
//   the boxes' borders are), the rows not higher than the box; a text that
//   sizes itself, or shortens itself with the ellipsis, fits its box by
//   itself. Nor may an owner cut what a text draws (self-sizing ones too):
//   the ink of its rows as the text view lays them out, measured with its
//   font, lies inside the clipping of every group that owns it, where the
//   screen is at rest and no list or outline scrolls the text. No visible
//   button beside a text in its group lies over what the text draws (a
//   button's own label lies in the button, not beside it). The ink is
//   checked against the frames in turn: every glyph pixel found there lies
//   in it.
// - Legibility: every text shown of an enabled control or screen (disabled
//   looks and texts in a fade are exempt) against the pixels behind its
//   glyphs, measured from the frames: the frame drawn without the text gives
//   what lies behind each glyph pixel, the frame with the text in a second
//   colour finds the glyph pixels whatever lies behind them. The contrast
//   ratio of the relative luminances (the accessibility guidelines'
//   formula) must be at least 3:1, the large-text level, for nine in ten
//   glyph pixels. The lowest per screen is printed.
// - Reach: every enabled control's touch area, as far as it lies on the
//   screen, taken by a tap (the root's 17 x 17 hit test) at its centre and
//   at its four inner corners (inset 3 pixels), no other control taking it;
//   on a demo screen no text and no touch area of the demo lies under the
//   home button.
//
// The few overlaps the screens' own layouts make on purpose are listed
// below with their reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "Galvora.h"
#include "Views.h"
#include "support/core/application_run.h"
#include "support/core/screen_test.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vnstandin.h"
#if VN_COLOR_FORMAT == 11
#include "vnindex8.h"
#endif

namespace {

#if VN_COLOR_FORMAT == 7
using Pixel = uint16_t;
const char* const kFormat = "RGB565";
#elif VN_COLOR_FORMAT == 6
using Pixel = uint8_t;
const char* const kFormat = "LumA44";
#elif VN_COLOR_FORMAT == 11
using Pixel = uint8_t;
const char* const kFormat = "Index8";
#else
#error "a frame-buffer colour format of the engine is needed"
#endif

constexpr int32_t kW = vntest::RootScreen::kWidth;
constexpr int32_t kH = vntest::RootScreen::kHeight;
constexpr VnRect kHomeButton = {440, 0, 480, 40};
constexpr double kLeastContrast = 3.0;

// Touch areas that another control of the same screen covers in part, as
// the screen's own layout puts them (the owners' class names).
struct Overlap {
  const char* Covered;
  const char* Over;
  const char* Reason;
};
const Overlap kOverlaps[] = {
    {"Application::HomeScreen", "Galvora::ListItem",
     "the tile row's slide handler lies behind the tiles: a drag that starts on a tile is "
     "handed to it, a tap opens the tile"},
    {"Galvora::ListItem", "Galvora::NavigationButton",
     "the tiles at the ends of the row pass under the arrow buttons as the row scrolls"},
    {"Galvora::NavigationButton", "Application::HomeScreen",
     "the footer's touch area (0,222)-(480,272) lies over the arrow buttons' lowest 8 rows"},
    {"Climate::MenuItem", "Climate::DataItem",
     "the tile being edited slides to x 16, over the menu entry, beside its slider"},
    {"Climate::MenuItem", "Climate::Button",
     "the open slider's plus and minus buttons lie over the menu entry's right end"},
    {"Climate::DataItem", "Climate::SliderItem",
     "the open slider lies over the right part of the tile being edited"},
    {"Cutter::CancelButton", "Cutter::MainButton",
     "the circular main button in the screen's lower right corner lies over the right part of "
     "the dialogs' Cancel button"},
    {"Cutter::BatchWindow", "Cutter::MainButton",
     "the main button lies over the lower right corner of the window beside it"},
    {"Cutter::RemainingWindow", "Cutter::MainButton",
     "the main button lies over the lower right corner of the window beside it"},
    {"Cutter::FeedButton", "Cutter::MainButton",
     "the main button lies over the lower right corner of the feed dialog's last picture button"},
    {"Waveform::Waveform", "*",
     "the column's slide handler lies behind the channel panels: a drag that starts on a "
     "control is handed to it, a tap works the control"},
};

// Touch areas of a demo that reach under the home button as the demo's own
// layout puts them (the owners' class names). The home button lies above
// the demo and the reach check holds it to every tap on its own area.
struct UnderHomeButton {
  const char* Owner;
  const char* Reason;
};
const UnderHomeButton kUnderHomeButton[] = {
    {"Waveform::Waveform",
     "the column's slide handler reaches to the top of the screen, so that a slide may start on a "
     "panel's title; the home button above it keeps the touches on itself"},
};

bool UnderHomeButtonListed(const std::string& aOwner) {
  for (const UnderHomeButton& u : kUnderHomeButton)
    if (aOwner == u.Owner) return true;
  return false;
}

// Texts whose colours, as their screens' own designs give them, stand below
// 3:1 against what lies behind them: the check holds each to the contrast
// measured in each format when it was listed (RGB565, LumA44, Index8; the
// one-byte formats move colours to their nearest grey or palette entry) and
// fails a text that falls further. An area limits an entry to the texts
// whose rows meet it.
struct LowContrast {
  const char* Owner;  // class name of the text's owner, "Prefix::*" for a unit
  VnRect Area;        // on the screen, (0,0)-(0,0) for anywhere
  double Floor[3];
  const char* Reason;
};
const LowContrast kLowContrast[] = {
    {"Cutter::*", {0, 0, 0, 0}, {1.8, 2.2, 1.4},
     "the cutter's texts in its own colours on its own backgrounds (the text, selection and "
     "button colours on #757C62 and on its buttons; 1.83:1 at the lowest in RGB565)"},
    {"Climate::Diagram", {0, 0, 0, 0}, {1.9, 1.15, 1.45},
     "the chart's scale labels in the border colour #05545D on #031C1F (2.08:1 in RGB565)"},
    {"Climate::StartButton", {0, 0, 0, 0}, {2.3, 2.3, 2.0}, "white on the start colour #73BD13 (2.31:1)"},
    {"Climate::StatusBar", {0, 0, 0, 0}, {2.3, 2.3, 2.0},
     "white on the start colour #73BD13 while the programme runs (2.31:1)"},
    {"Washer::ProgList", {0, 0, 0, 0}, {1.8, 1.6, 1.35}, "the caption in #7090A6 on the band #E7EAEA (1.84:1)"},
    {"Washer::TempList", {0, 0, 0, 0}, {1.0, 1.0, 1.0},
     "the caption in #7090A6 on the band (1.84:1) and the chosen temperature in its own colour on "
     "the band, the yellows lowest"},
    {"Washer::SpinList", {0, 0, 0, 0}, {1.8, 1.6, 1.35}, "the caption in #7090A6 on the band (1.84:1)"},
    {"Washer::OptList", {0, 0, 0, 0}, {1.8, 1.6, 1.35}, "the caption in #7090A6 on the band (1.84:1)"},
    {"Washer::TimeList", {0, 0, 0, 0}, {1.8, 1.6, 1.35},
     "the caption and the duration in #7090A6 on the band #E7EAEA (1.84:1)"},
    {"Washer::TempItemL", {0, 0, 0, 0}, {1.0, 1.0, 1.0},
     "white on the temperature gradient of the list being turned, the yellows lowest"},
    {"Washer::StartButton", {0, 0, 0, 0}, {1.8, 1.6, 1.6}, "white on the start colour #8BD136 (1.83:1)"},
    {"Galvora::ListItem", {0, 60, 60, 210}, {1.0, 1.0, 1.0},
     "the tile at the left end of the row fades out under the edge fader"},
    {"Galvora::ListItem", {420, 60, 480, 210}, {1.0, 1.0, 1.0},
     "the tile at the right end of the row fades out under the edge fader"},
    {"BrickGame::BrickGame", {0, 0, 480, 30}, {1.0, 1.0, 1.0}, "the ball flies behind the captions at the top"},
};
#if VN_COLOR_FORMAT == 7
constexpr int kFormatIndex = 0;
#elif VN_COLOR_FORMAT == 6
constexpr int kFormatIndex = 1;
#else
constexpr int kFormatIndex = 2;
#endif

const LowContrast* Listed(const std::string& aOwner, VnRect aRows) {
  for (const LowContrast& e : kLowContrast) {
    const std::string owner = e.Owner;
    const bool unit = owner.size() > 1 && owner.compare(owner.size() - 1, 1, "*") == 0;
    if (unit ? aOwner.compare(0, owner.size() - 1, owner, 0, owner.size() - 1) != 0 : aOwner != owner) continue;
    if (!VnIsRectEmpty(e.Area) && VnIsRectEmpty(VnIntersectRect(e.Area, aRows))) continue;
    return &e;
  }
  return nullptr;
}

// Texts whose box or owners the layout makes deliberately tight (owner
// class and text).
struct TightText {
  const char* Owner;
  const char* Text;
  const char* Reason;
};
const TightText kTightTexts[] = {{nullptr, nullptr, nullptr}};

// --- colours -------------------------------------------------------------

struct Rgb {
  uint8_t R, G, B;
};

Rgb Shown(Pixel aPixel) {
  uint8_t rgb[3];
#if VN_COLOR_FORMAT == 7
  standin::Rgb565ToRgb(&aPixel, 1, rgb);
#elif VN_COLOR_FORMAT == 6
  standin::PaletteToRgb(standin::LumA44Palette()[aPixel], rgb);
#else
  standin::PaletteToRgb(VnGlobalClut[aPixel], rgb);
#endif
  return Rgb{rgb[0], rgb[1], rgb[2]};
}

// Relative luminance of an sRGB colour.
double Luminance(Rgb aColor) {
  auto linear = [](uint8_t aValue) {
    const double c = aValue / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(aColor.R) + 0.7152 * linear(aColor.G) + 0.0722 * linear(aColor.B);
}

double Contrast(double aL1, double aL2) {
  return (std::max(aL1, aL2) + 0.05) / (std::min(aL1, aL2) + 0.05);
}

// The references themselves: black on white is 21:1, a colour on itself
// 1:1, and the guidelines' mid-grey #767676 on white just above 4.5:1.
TEST(ContrastFormula, KnownRatios) {
  EXPECT_NEAR(Contrast(Luminance({0, 0, 0}), Luminance({255, 255, 255})), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(Luminance({0x12, 0x34, 0x56}), Luminance({0x12, 0x34, 0x56})), 1.0, 1e-9);
  EXPECT_NEAR(Contrast(Luminance({0x76, 0x76, 0x76}), Luminance({255, 255, 255})), 4.54, 0.01);
}

// --- the view tree -------------------------------------------------------

struct Placed {
  CoreView* View;
  VnPoint Origin;  // of the view's owner, on the screen
  VnRect Clip;     // the owners' bounds on the screen, and the screen
  bool Visible;
  bool Enabled;    // the view and every owner enabled
  int32_t Opacity; // of the owners, 255 for none
  bool Scrolled;   // an owner is a list or an outline
  int32_t Order;   // in the drawing order of the screen, bottom first
};

VnRect Intersect(VnRect a, VnRect b) { return VnIntersectRect(a, b); }
VnRect Moved(VnRect a, VnPoint d) { return VnMoveRectPos(a, d); }

void Walk(CoreGroup* aGroup, const Placed& aAt, const std::function<void(const Placed&)>& aEach) {
  const VnRect bounds = Moved(VnBase<CoreRectView>(aGroup)->Bounds, aAt.Origin);
  Placed inner = aAt;
  inner.Origin = VnNewPoint(bounds.X1, bounds.Y1);
  inner.Clip = Intersect(aAt.Clip, bounds);
  inner.Opacity = aAt.Opacity * aGroup->Opacity / 255;
  inner.Scrolled = aAt.Scrolled || VnCast<CoreOutline>(VnObj(aGroup)) || VnCast<CoreVerticalList>(VnObj(aGroup)) ||
                   VnCast<CoreHorizontalList>(VnObj(aGroup));
  for (CoreView* view = aGroup->FirstView; view; view = view->NextView) {
    Placed child = inner;
    child.View = view;
    child.Visible = inner.Visible && (view->ViewState & CoreViewStateVisible);
    // (plain views carry no Enabled of their own: their group's counts)
    const bool own = !VnCast<CoreGroup>(VnObj(view)) && !VnCast<CoreSimpleTouchHandler>(VnObj(view)) &&
                     !VnCast<CoreSlideTouchHandler>(VnObj(view));
    child.Enabled = inner.Enabled && (own || (view->ViewState & CoreViewStateEnabled));
    child.Scrolled = inner.Scrolled || (view->ViewState & CoreViewStateEmbedded);  // in an outline
    aEach(child);
    if (CoreGroup* group = VnCast<CoreGroup>(view)) Walk(group, child, aEach);
  }
}

void WalkScreen(CoreRoot* aRoot, const std::function<void(const Placed&)>& aEach) {
  CoreGroup* root = VnBase<CoreGroup>(aRoot);
  const Placed top = {VnBase<CoreView>(root), VnNewPoint(0, 0), VnNewRect(0, 0, kW, kH), true, true, 255, false, 0};
  int32_t order = 0;
  Walk(root, top, [&](const Placed& aAt) {
    Placed at = aAt;
    at.Order = ++order;  // (a group is drawn before its children, a view before the ones above it)
    aEach(at);
  });
}

std::string OwnerName(CoreView* aView) {
  return aView && aView->Owner ? vntest::ClassNameOf(VnObj(aView->Owner)) : "none";
}

std::string Str(VnRect r) {
  return "(" + std::to_string(r.X1) + "," + std::to_string(r.Y1) + ")-(" + std::to_string(r.X2) + "," +
         std::to_string(r.Y2) + ")";
}

// --- the walk ------------------------------------------------------------

// One finding, kept once per screen and what it is about, with the tour's
// first step that shows it and the number of later states that show it too.
struct Finding {
  int32_t Step;
  std::string Text;
  int32_t Later;
};

class ScreenChecks : public vntest::ScreenTest {
 protected:
  ScreenChecks() : ScreenTest(VN_CLASS(ApplicationApplication)) {}
  void SetUpScreen() override {
    app_ = VnDown<ApplicationApplication>(root_);
    screen_.Update();
  }

  void RunToStep(int32_t aStep, uint32_t aMs) {
    const uint32_t at = 1000 + 30000 + 1000 * (uint32_t)aStep + aMs;
    ASSERT_GE(at, vntest::Ticks());
    vntest::RunFast(screen_, at - vntest::Ticks());
  }
  std::string ScreenName() const {
    return app_->CurrentScreen ? vntest::ClassNameOf(VnObj(app_->CurrentScreen)) : "Application::HomeScreen";
  }
  // With VN_SCREEN_FRAMES=<folder> each state checked is written there as
  // <format>-<step>.png, to look at.
  void Keep(const std::vector<Pixel>& aFrame, int32_t aStep, const char* aWhat) const {
    const char* folder = std::getenv("VN_SCREEN_FRAMES");
    if (!folder) return;
    vntest::RgbaImage image;
    image.Width = kW;
    image.Height = kH;
    for (Pixel p : aFrame) {
      const Rgb c = Shown(p);
      image.Pixels.insert(image.Pixels.end(), {c.R, c.G, c.B, 255});
    }
    char name[64];
    std::snprintf(name, sizeof name, "/%s-%03d%s.png", kFormat, aStep, aWhat);
    std::string error;
    vntest::WritePng(folder + std::string(name), image, &error);
  }
  std::vector<Pixel> Frame() const {
    const Pixel* front = reinterpret_cast<const Pixel*>(screen_.Front());
    return std::vector<Pixel>(front, front + kW * kH);
  }
  void Note(std::map<std::string, Finding>& aFindings, const std::string& aKey, int32_t aStep,
            const std::string& aText) {
    auto found = aFindings.find(aKey);
    if (found == aFindings.end()) aFindings[aKey] = Finding{aStep, aText, 0};
    else found->second.Later++;
  }

  void CheckFit(int32_t aStep, const std::string& aScreen, const Placed& aAt, ViewsText* aText);
  void CheckInk(int32_t aStep, const std::string& aScreen, ViewsText* aText, VnPoint aOrigin, VnRect aBox,
                const std::vector<Pixel>& with, const std::vector<Pixel>& behind, const std::vector<Pixel>& other);
  void CheckCover(int32_t aStep, const std::string& aScreen, const std::vector<Placed>& aTexts,
                  const std::vector<Placed>& aButtons);
  void CheckReach(int32_t aStep, const std::string& aScreen, const std::vector<Placed>& aHandlers,
                  bool aDemo);
  void CheckLegibility(int32_t aStep, const std::string& aScreen, const std::vector<Placed>& aTexts);
  void MeasureTexts(int32_t aStep, const std::string& aScreen, size_t aCount,
                    const std::function<ViewsText*(size_t)>& aText, const std::function<VnRect(size_t)>& aBox,
                    const std::vector<Pixel>& with, const std::vector<Pixel>& behind,
                    const std::vector<Pixel>& other);

  ApplicationApplication* app_ = nullptr;
  std::map<std::string, Finding> fit_, cover_, reach_, legibility_, home_;
  std::map<std::string, std::pair<double, std::string>> lowest_;  // per screen
};

bool HasText(ViewsText* aText) {
  return !VnIsStringEmpty(aText->String) && aText->Font && !VnIsStringEmpty(aText->FlowString);
}

// --- what a text draws ----------------------------------------------------

// The ink of each row of a laid-out text on the screen, placed as the text
// view's drawing places the rows in its content area and measured with its
// font (the glyphs' extent), within the text's box, where the view's
// drawing is clipped. aOrigin is that of the text's owner on the screen.
std::vector<VnRect> InkRows(ViewsText* aText, VnPoint aOrigin) {
  std::vector<VnRect> rows;
  ResourcesFont* font = aText->Font;
  VnFont* handle = ResourcesFontHandle(font);
  const VnString flow = aText->FlowString;
  if (!handle || VnIsStringEmpty(flow)) return rows;
  const VnRect box = Moved(VnBase<CoreRectView>(aText)->Bounds, aOrigin);
  const VnRect content = Moved(ViewsText_GetContentArea(aText), aOrigin);
  VnSet align = aText->Alignment;
  if (align & ViewsTextAlignHorzAuto) {
    const bool rtl = aText->Bidi && VnBidiIsRTL(reinterpret_cast<VnBidiContext*>(aText->Bidi));
    align &= ~(VnSet)(ViewsTextAlignHorzAuto | (rtl ? ViewsTextAlignHorzLeft : ViewsTextAlignHorzRight));
    align |= rtl ? ViewsTextAlignHorzRight : ViewsTextAlignHorzLeft;
  }
  const int32_t count = flow[0], length = VnGetStringLength(flow);
  const int32_t rowHeight =
      aText->RowDistance > 0 ? aText->RowDistance : font->Ascent + font->Descent + font->Leading;
  const int32_t width = VnGetRectW(content);
  const bool justify = (align & ViewsTextAlignHorzJustified) != 0;
  for (int32_t i = 0, next = 1; i < count && next < length; i++) {
    const int32_t first = next + 1, n = (int32_t)flow[next] - 1;
    if (n < 0 || n > length - first) break;
    next = first + n;
    const int32_t advance = VnGetTextAdvance(handle, flow + first, n);
    // (the rule of the view's drawing: a row is justified unless it is the
    // last, begins or ends a paragraph, or, centred or right-aligned, has no
    // space to widen)
    bool justified = justify && i != count - 1 && n > 0 && flow[first] != 0x0A && flow[next - 1] != 0x0A;
    if (justified && (align & (ViewsTextAlignHorzCenter | ViewsTextAlignHorzRight)))
      justified = std::any_of(flow + first, flow + next, [](VnChar c) { return c == 0x20 || c == 0xA0; });
    int32_t pen = content.X1;
    if (count > 1 && !justified) {
      if (align & ViewsTextAlignHorzRight) pen += width - advance;
      else if (align & ViewsTextAlignHorzCenter) pen += width / 2 - advance / 2;
    }
    VnRect ink = VnGetTextExtent(handle, flow + first, n);
    if (justified) ink.X2 += width - advance;  // the widened spaces
    ink = Intersect(Moved(ink, VnNewPoint(pen, content.Y1 + font->Ascent + i * rowHeight)), box);
    if (!VnIsRectEmpty(ink)) rows.push_back(ink);
  }
  return rows;
}

VnRect Union(const std::vector<VnRect>& aRects) {
  VnRect all = {0, 0, 0, 0};
  for (const VnRect& r : aRects) all = VnIsRectEmpty(all) ? r : VnUnionRect(all, r);
  return all;
}

// Where a view's owner lies on the screen.
VnPoint OwnerOrigin(CoreView* aView) {
  VnPoint at = VnNewPoint(0, 0);
  for (CoreGroup* g = aView->Owner; g && VnBase<CoreView>(g)->Owner; g = VnBase<CoreView>(g)->Owner)
    at = VnMovePointPos(at, VnNewPoint(VnBase<CoreRectView>(g)->Bounds.X1, VnBase<CoreRectView>(g)->Bounds.Y1));
  return at;
}

// A screen at rest: the group on the root that holds the view lies where
// the root is (a screen that slides in or out does not).
bool AtRest(CoreView* aView) {
  CoreView* screen = aView;
  while (screen->Owner && VnBase<CoreView>(screen->Owner)->Owner) screen = VnBase<CoreView>(screen->Owner);
  if (!screen->Owner) return true;
  const VnRect root = VnBase<CoreRectView>(screen->Owner)->Bounds;
  CoreRectView* at = VnCast<CoreRectView>(VnObj(screen));
  return !at || VnCompRect(at->Bounds, VnNewRect(0, 0, VnGetRectW(root), VnGetRectH(root))) == 0;
}

// The innermost owner whose clipping cuts the ink (its glyphs' outermost
// antialiased column or row may be cut: no shape is lost), null for none.
CoreGroup* CuttingOwner(CoreView* aText, VnRect aInk, VnRect* aClip) {
  const VnRect inner = {aInk.X1 + 1, aInk.Y1 + 1, aInk.X2 - 1, aInk.Y2 - 1};
  for (CoreGroup* g = aText->Owner; g; g = VnBase<CoreView>(g)->Owner) {
    CoreView* view = VnBase<CoreView>(g);
    *aClip = view->Owner ? Moved(CoreView__GetClipping(view), OwnerOrigin(view)) : VnBase<CoreRectView>(g)->Bounds;
    if (VnCompRect(Intersect(inner, *aClip), inner) != 0) return g;
  }
  return nullptr;
}

// A view's place on its screen: its owner's class and its position among
// the owner's views, which outlasts the strings a text shows there.
std::string PlaceOf(CoreView* aView) {
  int32_t i = 0;
  for (CoreView* v = aView->Owner ? aView->Owner->FirstView : nullptr; v && v != aView; v = v->NextView) i++;
  return OwnerName(aView) + "#" + std::to_string(i);
}

// The edges of aClip that cut aInk.
std::string CutEdges(VnRect aInk, VnRect aClip) {
  std::string edges;
  auto edge = [&](bool aCut, const char* aName, int32_t aBy) {
    if (aCut) edges += (edges.empty() ? "" : ", ") + std::string(aName) + " by " + std::to_string(aBy) + " px";
  };
  edge(aInk.X1 < aClip.X1, "left", aClip.X1 - aInk.X1);
  edge(aInk.Y1 < aClip.Y1, "top", aClip.Y1 - aInk.Y1);
  edge(aInk.X2 > aClip.X2, "right", aInk.X2 - aClip.X2);
  edge(aInk.Y2 > aClip.Y2, "bottom", aInk.Y2 - aClip.Y2);
  return edges;
}

std::string TextName(const std::string& aScreen, ViewsText* aText) {
  return aScreen + ": " + OwnerName(VnBase<CoreView>(aText)) + " text \"" + vntest::Utf8(aText->String) + "\"";
}

bool Tight(ViewsText* aText) {
  const std::string owner = OwnerName(VnBase<CoreView>(aText));
  const std::string text = vntest::Utf8(aText->String);
  for (const TightText& t : kTightTexts)
    if (t.Owner && owner == t.Owner && text == t.Text) return true;
  return false;
}

void ScreenChecks::CheckFit(int32_t aStep, const std::string& aScreen, const Placed& aAt, ViewsText* aText) {
  if (Tight(aText)) return;
  const std::string name = TextName(aScreen, aText);
  // Its owners: a group that neither scrolls the text nor moves with its
  // screen shows all the text draws.
  const VnRect ink = Union(InkRows(aText, aAt.Origin));
  VnRect clip = {0, 0, 0, 0};
  CoreGroup* cutter = aAt.Scrolled || VnIsRectEmpty(ink) || !AtRest(aAt.View) ? nullptr
                                                                               : CuttingOwner(aAt.View, ink, &clip);
  if (cutter && !VnIsRectEmpty(Intersect(ink, clip)))
    Note(fit_, aScreen + " " + PlaceOf(aAt.View) + " cut", aStep,
         name + " laid out in " + Str(ink) + " is cut by " + vntest::ClassNameOf(VnObj(cutter)) + ", which shows " +
             Str(clip) + " (" + CutEdges(ink, clip) + ")");
  if (aText->AutoSize) return;
  const VnRect box = VnBase<CoreRectView>(aText)->Bounds;
  const VnPoint size = aText->TextSize;
  const int32_t w = VnGetRectW(box), h = VnGetRectH(box);
  if (size.X == w && size.Y == h) return;  // a box made to the text's measure
  const bool wide = aText->Ellipsis ? size.X > w : size.X >= w;
  // Rows may be higher than their box where no glyph needs the room: the
  // glyphs' own extent above and below the baselines must lie in the box.
  VnFont* font = ResourcesFontHandle(aText->Font);
  int32_t top = 0, bottom = 0;
  const VnChar* chars = aText->String;
  for (int32_t i = 0; chars[i]; i++) {
    VnGlyphMetrics m = {};
    if (!VnIsGlyphAvailable(font, chars[i]) || !VnGetGlyphMetrics(font, VnGetGlyphId(font, chars[i]), &m) ||
        m.Height <= 0)
      continue;
    top = std::min(top, m.OriginY);
    bottom = std::max(bottom, m.OriginY + m.Height);
  }
  const VnRect content = ViewsText_GetContentArea(aText);
  // (one row of the glyphs' antialiased edge may be cut: no shape is lost)
  const bool high =
      content.Y1 + font->Ascent + top < box.Y1 - 1 || content.Y2 - font->Descent + bottom > box.Y2 + 1;
  if (!wide && !high) return;
  Note(fit_, name, aStep,
       name + " is " + std::to_string(size.X) + " x " + std::to_string(size.Y) + " in its box " +
           Str(Moved(box, aAt.Origin)) + " of " + std::to_string(w) + " x " + std::to_string(h));
}

// No visible button lies over what a text draws but the text's own (the
// button it labels): a button beside the text in its group, drawn after
// it, takes the taps on the glyphs and lays its face over them.
void ScreenChecks::CheckCover(int32_t aStep, const std::string& aScreen, const std::vector<Placed>& aTexts,
                              const std::vector<Placed>& aButtons) {
  for (const Placed& t : aTexts) {
    ViewsText* text = VnCast<ViewsText>(VnObj(t.View));
    std::vector<VnRect> rows;
    for (const Placed& b : aButtons) {
      if (b.View->Owner != t.View->Owner || b.Order < t.Order) continue;
      if (rows.empty()) rows = InkRows(text, t.Origin);
      const VnRect area = Intersect(Moved(CoreView__GetClipping(b.View), b.Origin), b.Clip);
      bool under = false;
      for (const VnRect& r : rows) under |= !VnIsRectEmpty(Intersect(Intersect(r, t.Clip), area));
      if (!under) continue;
      const std::string name = TextName(aScreen, text), button = vntest::ClassNameOf(VnObj(b.View));
      Note(cover_, aScreen + " " + PlaceOf(t.View) + " " + PlaceOf(b.View), aStep,
           name + " laid out in " + Str(Union(rows)) + " lies under the button " + button + " in " + Str(area) +
               " beside it");
    }
  }
}

// A control: a handler whose touches lead somewhere. A handler with no slot
// connected only keeps touches from what lies beneath it (the climate
// diagram's), as an opaque picture would.
bool IsControl(CoreView* aView) {
  if (CoreSimpleTouchHandler* h = VnCast<CoreSimpleTouchHandler>(VnObj(aView)))
    return h->OnDrag.Object || h->OnLeave.Object || h->OnEnter.Object || h->OnRelease.Object ||
           h->OnPress.Object;
  if (CoreSlideTouchHandler* h = VnCast<CoreSlideTouchHandler>(VnObj(aView)))
    return h->OnStartConnection.Object || h->OnSlideConnection.Object || h->OnSlide.Object ||
           h->OnEnd.Object || h->OnStart.Object;
  return false;
}

// A visible button: a group with a tap handler of its own that leads
// somewhere (push, toggle and radio buttons, the demos' buttons, tiles and
// windows that open a dialog), shown; the screens themselves are none.
bool IsButton(const Placed& aAt) {
  CoreGroup* group = VnCast<CoreGroup>(VnObj(aAt.View));
  if (!group || !aAt.Visible || !aAt.View->Owner || !VnBase<CoreView>(aAt.View->Owner)->Owner) return false;
  if (aAt.Opacity * group->Opacity / 255 == 0) return false;
  for (CoreView* view = group->FirstView; view; view = view->NextView)
    if (VnCast<CoreSimpleTouchHandler>(VnObj(view)) && IsControl(view)) return true;
  return false;
}

// The touch area of a handler on the screen, and whether a point of the
// screen lies in its shape.
VnRect TouchArea(const Placed& aAt) {
  return Intersect(Moved(CoreView__GetExtent(aAt.View), aAt.Origin), aAt.Clip);
}
bool InShape(const Placed& aAt, VnPoint aPoint) {
  CoreSimpleTouchHandler* simple = VnCast<CoreSimpleTouchHandler>(VnObj(aAt.View));
  if (!simple || CoreQuadView_HasRectShape(VnBase<CoreQuadView>(simple))) return true;
  const CoreQuadView* q = VnBase<CoreQuadView>(simple);
  const VnPoint p = VnNewPoint(aPoint.X - aAt.Origin.X, aPoint.Y - aAt.Origin.Y);
  const VnPoint c[4] = {q->Point1, q->Point2, q->Point3, q->Point4};
  int sign = 0;
  for (int i = 0; i < 4; i++) {
    const VnPoint a = c[i], b = c[(i + 1) % 4];
    const int64_t cross = (int64_t)(b.X - a.X) * (p.Y - a.Y) - (int64_t)(b.Y - a.Y) * (p.X - a.X);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return true;
}

void ScreenChecks::CheckReach(int32_t aStep, const std::string& aScreen, const std::vector<Placed>& aHandlers,
                              bool aDemo) {
  CoreView* root = VnBase<CoreView>(root_);
  GalvoraDemoScreen* demo = aDemo ? VnCast<GalvoraDemoScreen>(VnObj(app_->CurrentScreen)) : nullptr;
  for (const Placed& h : aHandlers) {
    const VnRect area = TouchArea(h);
    if (VnIsRectEmpty(area)) continue;
    const std::string owner = OwnerName(h.View);
    bool homeButton = false;
    for (CoreGroup* g = h.View->Owner; g; g = VnBase<CoreView>(g)->Owner)
      homeButton |= VnCast<GalvoraHomeButton>(VnObj(g)) != nullptr;
    const bool listedUnderHome = UnderHomeButtonListed(owner);
    if (demo && !homeButton && !listedUnderHome && !VnIsRectEmpty(Intersect(area, kHomeButton)))
      Note(home_, aScreen + " touch " + owner + Str(area), aStep,
           aScreen + ": the touch area " + Str(area) + " of " + owner + " lies under the home button");
    const int32_t cx = (area.X1 + area.X2) / 2, cy = (area.Y1 + area.Y2) / 2;
    auto inset = [](int32_t aFrom, int32_t aTo, int32_t aCentre, bool aEnd) {
      const int32_t v = aEnd ? aTo - 1 - 3 : aFrom + 3;
      return aEnd ? std::max(v, aCentre) : std::min(v, aCentre);
    };
    const VnPoint points[5] = {
        {cx, cy},
        {inset(area.X1, area.X2, cx, false), inset(area.Y1, area.Y2, cy, false)},
        {inset(area.X1, area.X2, cx, true), inset(area.Y1, area.Y2, cy, false)},
        {inset(area.X1, area.X2, cx, true), inset(area.Y1, area.Y2, cy, true)},
        {inset(area.X1, area.X2, cx, false), inset(area.Y1, area.Y2, cy, true)}};
    for (const VnPoint& p : points) {
      if (!InShape(h, p)) continue;
      const VnRect touch = VnNewRect(p.X - 8, p.Y - 8, p.X + 9, p.Y + 9);
      CoreCursorHit* hit = CoreView__CursorHitTest(root, touch, 0, 1, nullptr, nullptr, 0);
      CoreView* taker = hit ? hit->View : nullptr;
      if (taker == h.View) continue;
      if (taker && !IsControl(taker)) continue;  // covered, out of sight
      const std::string over = taker ? OwnerName(taker) : "nothing";
      if (taker && taker->Owner == h.View->Owner) continue;  // another handler of the same control
      bool listed = false;
      for (const Overlap& o : kOverlaps) listed |= owner == o.Covered && (over == o.Over || *o.Over == '*');
      if (listed && !homeButton) continue;
      Note(reach_, aScreen + " " + owner + Str(area) + " " + over, aStep,
           aScreen + ": a tap at (" + std::to_string(p.X) + "," + std::to_string(p.Y) + ") on the touch area " +
               Str(area) + " of " + owner + " is taken by " + over);
    }
  }
}

void ScreenChecks::CheckLegibility(int32_t aStep, const std::string& aScreen, const std::vector<Placed>& aTexts) {
  struct Measured {
    ViewsText* Text;
    VnRect Box;  // the text's rows on the screen, as far as they are shown
    VnColor Color;
    VnPoint Origin;  // of its owner
  };
  // Texts whose rows overlap are measured in different passes, so that each
  // glyph pixel belongs to one text.
  std::vector<std::vector<Measured>> passes;
  for (const Placed& t : aTexts) {
    ViewsText* text = VnCast<ViewsText>(VnObj(t.View));
    const VnRect bounds = Moved(VnBase<CoreRectView>(text)->Bounds, t.Origin);
    const VnRect rows = Moved(ViewsText_GetContentArea(text), t.Origin);
    const VnRect box = Intersect(Intersect(bounds, rows), t.Clip);
    if (VnIsRectEmpty(box)) continue;
    size_t pass = 0;
    for (; pass < passes.size(); pass++) {
      bool free = true;
      for (const Measured& m : passes[pass]) free &= VnIsRectEmpty(Intersect(m.Box, box));
      if (free) break;
    }
    if (pass == passes.size()) passes.emplace_back();
    passes[pass].push_back(Measured{text, box, text->Color, t.Origin});
  }
  if (passes.empty()) return;
  if (CoreRoot__DoesNeedUpdate(root_)) screen_.Update();
  const std::vector<Pixel> with = Frame();
  for (const std::vector<Measured>& texts : passes) {
    // Without the texts: what lies behind them.
    std::vector<int32_t> opacities;
    for (const Measured& m : texts) {
      opacities.push_back(m.Text->Opacity);
      ViewsText_OnSetOpacity(m.Text, 0);
    }
    screen_.Update();
    const std::vector<Pixel> behind = Frame();
    if (&texts == &passes[0]) {
      Keep(with, aStep, "");
      Keep(behind, aStep, "-behind");
    }
    for (size_t i = 0; i < texts.size(); i++) ViewsText_OnSetOpacity(texts[i].Text, opacities[i]);
    // The texts in a colour of the other end of the scale: their glyphs,
    // whatever lies behind them.
    for (const Measured& m : texts) {
      const VnColor c = m.Color;
      const bool light = Luminance({c.Red, c.Green, c.Blue}) > 0.2;
      ViewsText_OnSetColor(m.Text, light ? VnColor{0, 0, 0, 255} : VnColor{255, 255, 255, 255});
    }
    screen_.Update();
    const std::vector<Pixel> other = Frame();
    for (const Measured& m : texts) ViewsText_OnSetColor(m.Text, m.Color);
    screen_.Update();
    EXPECT_TRUE(Frame() == with) << aScreen << " at step " << aStep << ": the frame drawn again differs";
    MeasureTexts(aStep, aScreen, texts.size(), [&](size_t k) { return texts[k].Text; },
                 [&](size_t k) { return texts[k].Box; }, with, behind, other);
    for (const Measured& m : texts) CheckInk(aStep, aScreen, m.Text, m.Origin, m.Box, with, behind, other);
  }
}

// The fit and cover checks take a text's ink from its font and its layout:
// the frames show it there. Every glyph pixel of a text (within its rows
// as shown) lies in the ink of a row, or beside it: an antialiased edge.
void ScreenChecks::CheckInk(int32_t aStep, const std::string& aScreen, ViewsText* aText, VnPoint aOrigin,
                            VnRect aBox, const std::vector<Pixel>& with, const std::vector<Pixel>& behind,
                            const std::vector<Pixel>& other) {
  const std::vector<VnRect> rows = InkRows(aText, aOrigin);
  for (int32_t y = aBox.Y1; y < aBox.Y2; y++)
    for (int32_t x = aBox.X1; x < aBox.X2; x++) {
      const int32_t i = y * kW + x;
      if (with[i] == other[i] && with[i] == behind[i]) continue;
      bool in = false;
      for (const VnRect& r : rows) in |= x >= r.X1 - 1 && x <= r.X2 && y >= r.Y1 - 1 && y <= r.Y2;
      if (in) continue;
      const std::string name = TextName(aScreen, aText);
      Note(fit_, name + " ink", aStep,
           name + " laid out in " + Str(Union(rows)) + " shows a glyph pixel at (" + std::to_string(x) + "," +
               std::to_string(y) + ") outside the ink of its rows");
      return;
    }
}

void ScreenChecks::MeasureTexts(int32_t aStep, const std::string& aScreen, size_t aCount,
                                const std::function<ViewsText*(size_t)>& aText,
                                const std::function<VnRect(size_t)>& aBox, const std::vector<Pixel>& with,
                                const std::vector<Pixel>& behind, const std::vector<Pixel>& other) {
  for (size_t k = 0; k < aCount; k++) {
    ViewsText* view = aText(k);
    const VnRect box = aBox(k);
    std::vector<int32_t> glyph;
    for (int32_t y = box.Y1; y < box.Y2; y++)
      for (int32_t x = box.X1; x < box.X2; x++) {
        const int32_t i = y * kW + x;
        if (with[i] != other[i] || with[i] != behind[i]) glyph.push_back(i);
      }
    if (glyph.empty()) continue;  // covered by other views
    const std::string text = vntest::Utf8(view->String);
    const std::string owner = OwnerName(VnBase<CoreView>(view));
    if (app_->CurrentScreen && VnCast<GalvoraDemoScreen>(VnObj(app_->CurrentScreen)))
      for (int32_t i : glyph)
        if (i % kW >= kHomeButton.X1 && i / kW < kHomeButton.Y2) {
          Note(home_, aScreen + " text " + owner + " " + text, aStep,
               aScreen + ": the text \"" + text + "\" of " + owner + " lies under the home button");
          break;
        }
    // The text's colour as shown: where its glyph covers a pixel most, that
    // is where the frame in the second colour differs most from it.
    Pixel shown = with[glyph[0]];
    double most = -1.0;
    for (int32_t i : glyph) {
      const double d = std::fabs(Luminance(Shown(with[i])) - Luminance(Shown(other[i])));
      if (d > most) most = d, shown = with[i];
    }
    const double lt = Luminance(Shown(shown));
    std::vector<double> ratios;
    for (int32_t i : glyph) ratios.push_back(Contrast(lt, Luminance(Shown(behind[i]))));
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios[ratios.size() / 10];
    const LowContrast* listed = Listed(owner, box);
    // (the lowest per screen leaves out the passing moments an area names:
    // a tile under the fader, the ball behind a caption)
    auto& low = lowest_[aScreen];
    const bool passing = listed && !VnIsRectEmpty(listed->Area) && ratio < kLeastContrast;
    if (!passing && (low.second.empty() || ratio < low.first))
      low = {ratio, "\"" + text + "\" at step " + std::to_string(aStep)};
    if (ratio < kLeastContrast && !(listed && ratio >= listed->Floor[kFormatIndex])) {
      char figure[16];
      std::snprintf(figure, sizeof figure, "%.2f", ratio);
      Note(legibility_, aScreen + " " + owner + " " + text, aStep,
           aScreen + ": \"" + text + "\" of " + owner + " in " + Str(box) + " has a contrast of " + figure +
               ":1 with what lies behind it");
    }
  }
}

TEST_F(ScreenChecks, EveryScreenOfTheTourFitsReadsAndIsReached) {
  std::set<std::pair<std::string, size_t>> seen;
  int32_t states = 0;
  for (int32_t step = 0; step < 190; step++) {
    RunToStep(step, 900);
    if (CoreRoot__DoesNeedUpdate(root_)) screen_.Update();
    const std::string name = ScreenName();
    // A state drawn exactly as one already checked is not checked again.
    const std::vector<Pixel> frame = Frame();
    size_t hash = 1469598103u;
    for (Pixel p : frame) hash = (hash ^ p) * 1099511628211u;
    if (!seen.insert({name, hash}).second) continue;
    states++;
    std::vector<Placed> texts, shown, handlers, buttons;
    WalkScreen(root_, [&](const Placed& aAt) {
      if (!aAt.Visible) return;
      if (ViewsText* text = VnCast<ViewsText>(VnObj(aAt.View))) {
        (void)ViewsText_GetContentArea(text);  // laid out if it is not yet
        const int32_t opacity = aAt.Opacity * text->Opacity / 255 * text->Color.Alpha / 255;
        if (!HasText(text) || opacity == 0) return;  // nothing shown
        CheckFit(step, name, aAt, text);
        shown.push_back(aAt);
        if (aAt.Enabled && opacity == 255) texts.push_back(aAt);
        return;
      }
      if (IsButton(aAt)) buttons.push_back(aAt);
      const VnSet wanted = CoreViewStateTouchTarget | CoreViewStateActive;
      if ((VnCast<CoreSimpleTouchHandler>(VnObj(aAt.View)) || VnCast<CoreSlideTouchHandler>(VnObj(aAt.View))) &&
          aAt.Enabled && (aAt.View->ViewState & wanted) == wanted && IsControl(aAt.View))
        handlers.push_back(aAt);
    });
    CheckCover(step, name, shown, buttons);
    CheckReach(step, name, handlers, app_->CurrentScreen != nullptr);
    CheckLegibility(step, name, texts);
  }
  std::printf("[ screens  ] %s: %d states of the tour checked\n", kFormat, states);
  for (const auto& [screen, low] : lowest_)
    std::printf("[ contrast ] %s %-34s lowest %5.2f:1 (%s)\n", kFormat, screen.c_str(), low.first,
                low.second.c_str());
  for (const auto* findings : {&fit_, &cover_, &legibility_, &reach_, &home_})
    for (const auto& [key, f] : *findings)
      ADD_FAILURE() << (findings == &fit_          ? "Fit"
                        : findings == &cover_      ? "Cover"
                        : findings == &legibility_ ? "Legibility"
                        : findings == &reach_      ? "Reach"
                                                   : "Home button")
                    << " (" << kFormat << ", tour step " << f.Step << "): " << f.Text
                    << (f.Later ? " (and in " + std::to_string(f.Later) + " later states)" : std::string());
}

}  // namespace

