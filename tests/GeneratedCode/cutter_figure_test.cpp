// The speed window's figure through every change of layout the user makes,
// frame by frame, in the frame-buffer format of the build (RGB565 here in
// generated_tests; the same source is built for LumA44 and Index8 with their
// class libraries): it changes its size and place without fading out, so
// its ink is whole in every frame, and it stays clear of both arrow buttons
// while the window slides between its layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core/cutter_screen.h"
#include "vngfx.h"
#if VN_COLOR_FORMAT != 7
#include "vnstandin.h"
#endif
#if VN_COLOR_FORMAT == 11
#include "vnindex8.h"
#endif

namespace {

#if VN_COLOR_FORMAT == 7
using Pixel = uint16_t;
#elif VN_COLOR_FORMAT == 6 || VN_COLOR_FORMAT == 11
using Pixel = uint8_t;
#else
#error "a frame-buffer colour format of the engine is needed"
#endif

// How light a pixel shows (the sum of its red, green and blue).
int32_t Lightness(Pixel aPixel) {
#if VN_COLOR_FORMAT == 7
  const int32_t r = aPixel >> 11, g = (aPixel >> 5) & 63, b = aPixel & 31;
  return (r << 3 | r >> 2) + (g << 2 | g >> 4) + (b << 3 | b >> 2);
#else
#if VN_COLOR_FORMAT == 6
  const uint32_t entry = standin::LumA44Palette()[aPixel];
#else
  const uint32_t entry = VnGlobalClut[aPixel];
#endif
  uint8_t rgb[3];
  standin::PaletteToRgb(entry, rgb);
  return rgb[0] + rgb[1] + rgb[2];
#endif
}

bool Inside(VnRect aInner, VnRect aOuter) {
  return aInner.X1 >= aOuter.X1 && aInner.Y1 >= aOuter.Y1 && aInner.X2 <= aOuter.X2 &&
         aInner.Y2 <= aOuter.Y2;
}
bool Apart(VnRect aA, VnRect aB) {
  return aA.X2 <= aB.X1 || aB.X2 <= aA.X1 || aA.Y2 <= aB.Y1 || aB.Y2 <= aA.Y1;
}
VnRect Moved(VnRect aR, VnPoint aBy) {
  return VnRect{aR.X1 + aBy.X, aR.Y1 + aBy.Y, aR.X2 + aBy.X, aR.Y2 + aBy.Y};
}
std::string Show(VnRect aR) {
  return "(" + std::to_string(aR.X1) + "," + std::to_string(aR.Y1) + ")-(" +
         std::to_string(aR.X2) + "," + std::to_string(aR.Y2) + ")";
}

// A step of the user's: a tap at (X, Y); the frames from the press until
// the layout has come to rest are looked at. Where the speed window's own
// dialog opens and closes, its content fades out under the dialog and back
// in as the dialog goes: there the figure is only required to come back
// whole and, going back, never to lose opacity.
struct UserStep {
  const char* Name;
  int32_t X, Y;
  bool Shown;  // the figure whole in every frame it lies on the screen
};

// What a frame showed of the figure.
struct FigureFrame {
  uint32_t Ms;         // after the step's release
  bool Large;          // in the large digit font
  bool OnScreen;       // its ink wholly on the screen
  int32_t Ink;         // pixels of the figure's full colour in its ink
  int32_t Opacity;
  int32_t Mode;        // the window's
  std::string Misplaced;  // how the figure lies outside the window or on an arrow
};

class CutterFigure : public vntest::CutterScreen {
 protected:
  // The ascents of the large and the medium digit font.
  static constexpr int32_t kLargeAscent = 49, kMediumAscent = 36;

  // The figure's laid-out box and its glyphs' ink in the window's
  // coordinates, measured with its font.
  void Extent(VnRect* aBox, VnRect* aInk) const {
    ViewsText* value = &cutter_->SpeedWindow.Value;
    const VnRect box = ViewsText_GetContentArea(value);
    ResourcesFont* font = value->Font;
    const VnString s = value->String;
    const VnRect ink = VnGetTextExtent(ResourcesFontHandle(font), s, VnGetStringLength(s));
    *aBox = box;
    *aInk = VnRect{ink.X1 + box.X1, ink.Y1 + box.Y1 + font->Ascent, ink.X2 + box.X1,
                   ink.Y2 + box.Y1 + font->Ascent};
  }
  // How many pixels of the figure's full colour (ink_) the screen shown
  // has in aInk, and with aDarkest, the darkest pixel there: the figure
  // drawn at full opacity shows its colour there wherever the window lies,
  // a figure in a fade shows a blend.
  int32_t CountInk(VnRect aInk, Pixel* aDarkest) const {
    const Pixel* front = reinterpret_cast<const Pixel*>(screen_.Front());
    auto at = [&](int32_t aX, int32_t aY) { return front[aY * kW + aX]; };
    if (aDarkest && aInk.X1 < aInk.X2 && aInk.Y1 < aInk.Y2) {
      *aDarkest = at(aInk.X1, aInk.Y1);
      for (int32_t y = aInk.Y1; y < aInk.Y2; y++)
        for (int32_t x = aInk.X1; x < aInk.X2; x++)
          if (Lightness(at(x, y)) < Lightness(*aDarkest)) *aDarkest = at(x, y);
    }
    int32_t n = 0;
    for (int32_t y = aInk.Y1; y < aInk.Y2; y++)
      for (int32_t x = aInk.X1; x < aInk.X2; x++) n += at(x, y) == ink_;
    return n;
  }

  // Looks at the frame shown when one has been shown since the last look:
  // the figure's ink on the screen, and where it lies against the window
  // and its arrows in every frame of a programming or running layout.
  void Look(uint32_t aMs) {
    if (screen_.Frames() == frames_) return;
    frames_ = screen_.Frames();
    CutterSpeedWindow* speed = &cutter_->SpeedWindow;
    VnRect box, ink;
    Extent(&box, &ink);
    const VnRect window = BoundsOf(speed);
    const VnPoint origin = {window.X1, window.Y1};
    const VnRect onScreen = Moved(ink, origin);
    FigureFrame f;
    f.Ms = aMs;
    f.Large = speed->Value.Font->Ascent == kLargeAscent;
    f.Mode = VnBase<CutterWindow>(speed)->Mode;
    f.OnScreen = Inside(onScreen, VnRect{0, 0, kW, kH});
    f.Ink = f.OnScreen ? CountInk(onScreen, nullptr) : 0;
    f.Opacity = speed->Value.Opacity;
    const VnRect inside = {0, 0, window.X2 - window.X1, window.Y2 - window.Y1};
    const VnRect minus = BoundsOf(&speed->Decrement), plus = BoundsOf(&speed->Increment);
    for (const bool glyphs : {false, true}) {
      const VnRect r = glyphs ? ink : box;
      if (f.Mode == 2 || !f.Misplaced.empty() ||
          (Inside(r, inside) && Apart(r, minus) && Apart(r, plus)))
        continue;
      f.Misplaced = "\"" + Text(speed->Value) + "\" at " + Show(r) +
                    (glyphs ? " (ink)" : " (box)") + " in the window " + Show(inside) +
                    ", arrows " + Show(minus) + " and " + Show(plus);
    }
    frames_seen_.push_back(f);
  }
  void Watch(uint32_t aMs) {
    for (uint32_t t = 0; t < aMs; t++) {
      screen_.Run(1);
      Look(t + 1);
    }
  }
  void TapAndWatch(const UserStep& aStep) {
    screen_.Touch(0, aStep.X, aStep.Y, 1);
    Look(0);
    Watch(50);
    frames_seen_.clear();  // (the press changes nothing of the figure)
    screen_.Touch(0, aStep.X, aStep.Y, 3);
    Look(0);
    Watch(kSettle);
  }

  Pixel ink_ = 0;
  int32_t frames_ = 0;
  std::vector<FigureFrame> frames_seen_;
};

TEST_F(CutterFigure, WholeAndClearOfTheArrowsThroughEveryChangeOfLayout) {
  CutterSpeedWindow* speed = &cutter_->SpeedWindow;
  ASSERT_EQ(Text(speed->Value), "2100");
  // At rest in each layout, the figure's full colour and how much of it
  // each font shows.
  int32_t rest[2] = {0, 0};  // medium, large
  for (const bool large : {false, true}) {
    if (large) Running();
    screen_.Run(100);
    VnRect box, ink;
    Extent(&box, &ink);
    const VnRect window = BoundsOf(speed);
    const VnRect onScreen = Moved(ink, VnPoint{window.X1, window.Y1});
    if (!large) CountInk(onScreen, &ink_);
    rest[large] = CountInk(onScreen, nullptr);
    EXPECT_EQ(speed->Value.Font->Ascent, large ? kLargeAscent : kMediumAscent);
    EXPECT_GT(rest[large], 100) << (large ? "large" : "medium") << " figure at rest";
  }
  Programming();
  frames_ = screen_.Frames();

  const VnPoint main = {440, 232};
  const UserStep steps[] = {
      {"Start", main.X, main.Y, true},   {"Stop", main.X, main.Y, true},
      {"Batch", 300, 150, true},         {"OK after Batch", main.X, main.Y, true},
      {"Feed", 120, 60, true},           {"OK after Feed", main.X, main.Y, true},
      {"Format", 120, 180, true},        {"OK after Format", main.X, main.Y, true},
      {"Start again", main.X, main.Y, true}, {"Stop again", main.X, main.Y, true},
      {"Speed", 300, 60, false},         {"OK after Speed", main.X, main.Y, false},
      {"Start at last", main.X, main.Y, true},
  };
  for (const UserStep& step : steps) {
    TapAndWatch(step);
    ASSERT_FALSE(frames_seen_.empty()) << step.Name;
    // Per kind of fault, the frames showing it and the first of them.
    struct Fault {
      const char* What;
      int Frames = 0;
      std::string First;
    } faults[3] = {{"the figure not whole"}, {"its opacity lowered"}, {"the figure misplaced"}};
    auto note = [&](Fault& aFault, const FigureFrame& aFrame, const std::string& aText) {
      if (aFault.Frames++ == 0) aFault.First = "+" + std::to_string(aFrame.Ms) + " ms: " + aText;
    };
    for (size_t i = 0; i < frames_seen_.size(); i++) {
      const FigureFrame& f = frames_seen_[i];
      const bool last = i + 1 == frames_seen_.size();
      const bool whole = f.Ink * 10 >= rest[f.Large] * 9 && f.Opacity == 255;
      if (f.OnScreen && !whole && (step.Shown || (last && f.Mode != 2)))
        note(faults[0], f,
             std::to_string(f.Ink) + " of " + std::to_string(rest[f.Large]) +
                 " pixels of its ink shown (opacity " + std::to_string(f.Opacity) + ", " +
                 (f.Large ? "large" : "medium") + " digits)");
      if (i > 0 && f.Mode != 2 && f.Opacity < frames_seen_[i - 1].Opacity)
        note(faults[1], f,
             "from " + std::to_string(frames_seen_[i - 1].Opacity) + " to " +
                 std::to_string(f.Opacity));
      if (!f.Misplaced.empty()) note(faults[2], f, f.Misplaced);
    }
    for (const Fault& fault : faults)
      if (fault.Frames)
        ADD_FAILURE() << step.Name << ": " << fault.What << " in " << fault.Frames << " of "
                      << frames_seen_.size() << " frames, first at " << fault.First;
  }
  EXPECT_EQ(cutter_->MainButton.Mode, 1);
  EXPECT_EQ(speed->Value.Font->Ascent, kLargeAscent);
}

}  // namespace
