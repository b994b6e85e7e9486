// The paper-cutter windows: the fade of their content by mode, the dialog
// made in the editing mode and dropped at the first step of the fade back,
// a fade interrupted by another mode, taps by layout (the speed buttons only
// while running), the speed figure between its arrows, the paper-type
// picture and the format's millimetres.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core/cutter_screen.h"
#include "vngfx.h"

namespace {

using CutterWindows = vntest::CutterScreen;

// One content view of a window, by its opacity member.
struct Content {
  const char* Name;
  int32_t* Opacity;
};

// What a fade step does to each content view in a mode: 'v' the step's
// value, 'u' 255 minus it, 'r' raised to the value when lower.
struct FadeCase {
  const char* Window;
  int32_t Mode;
  const char* Codes;
};

TEST_F(CutterWindows, FadeTableByModeAndWindow) {
  CutterFeedWindow* feed = &cutter_->FeedWindow;
  CutterFormatWindow* format = &cutter_->FormatWindow;
  CutterBatchWindow* batch = &cutter_->BatchWindow;
  CutterSpeedWindow* speed = &cutter_->SpeedWindow;
  CutterRemainingWindow* remaining = &cutter_->RemainingWindow;
  struct WindowContent {
    const char* Name;
    CutterWindow* Window;
    std::vector<Content> Views;
  } const windows[] = {
      {"feed",
       VnBase<CutterWindow>(feed),
       {{"picture", &VnBase<CoreGroup>(&feed->PaperFeed)->Opacity},
        {"description", &feed->Description.Opacity}}},
      {"format",
       VnBase<CutterWindow>(format),
       {{"image", &format->Image.Opacity},
        {"WIDTH", &format->WidthLabel.Opacity},
        {"HEIGHT", &format->HeightLabel.Opacity},
        {"width", &format->WidthValue.Opacity},
        {"height", &format->HeightValue.Opacity}}},
      {"batch",
       VnBase<CutterWindow>(batch),
       {{"image", &batch->Image.Opacity},
        {"PAPERS", &batch->PapersLabel.Opacity},
        {"large", &batch->LargeValue.Opacity},
        {"medium", &batch->MediumValue.Opacity}}},
      {"speed",
       VnBase<CutterWindow>(speed),
       {{"PAPERS / HOUR", &speed->PapersLabel.Opacity},
        {"image", &speed->Image.Opacity},
        {"value", &speed->Value.Opacity},
        {"minus", &VnBase<CoreGroup>(&speed->Decrement)->Opacity},
        {"plus", &VnBase<CoreGroup>(&speed->Increment)->Opacity}}},
      {"remaining",
       VnBase<CutterWindow>(remaining),
       {{"PAPERS", &remaining->PapersLabel.Opacity}, {"value", &remaining->Value.Opacity}}},
  };
  const FadeCase cases[] = {
      {"feed", 0, "rr"},      {"feed", 1, "rr"},      {"feed", 2, "uu"},
      {"format", 0, "vrrrr"}, {"format", 1, "urrrr"}, {"format", 2, "uuuuu"},
      {"batch", 0, "rrvu"},   {"batch", 1, "rruv"},   {"batch", 2, "uuuu"},
      {"speed", 0, "rrruu"},  {"speed", 1, "rrrvv"},  {"speed", 2, "uuuuu"},
      {"remaining", 0, "--"}, {"remaining", 1, "--"}, {"remaining", 2, "--"},
  };
  const int32_t v = 100;
  for (const FadeCase& c : cases) {
    const WindowContent* w = nullptr;
    for (const WindowContent& candidate : windows)
      if (std::string(candidate.Name) == c.Window) w = &candidate;
    ASSERT_NE(w, nullptr);
    for (int32_t preset : {50, 120}) {
      SCOPED_TRACE(std::string(c.Window) + " mode " + std::to_string(c.Mode) + " from " +
                   std::to_string(preset));
      for (const Content& view : w->Views) *view.Opacity = preset;
      CutterWindow__FadeAnimation(w->Window, c.Mode, v);
      for (size_t i = 0; i < w->Views.size(); i++) {
        const char code = c.Codes[i];
        const int32_t expected = code == 'v'   ? v
                                 : code == 'u' ? 255 - v
                                 : code == 'r' ? (preset > v ? preset : v)
                                               : preset;
        EXPECT_EQ(*w->Views[i].Opacity, expected) << w->Views[i].Name;
      }
    }
    // Leave no dialog behind for the next case.
    CutterWindow__FadeAnimation(w->Window, 0, 0);
  }
}

// Mode 2 makes the window's dialog under the caption bar, bound to the
// device and to the window's cancel; modes 0 and 1 keep it while the fade
// value is above 9 and drop it at the first step at or below.
TEST_F(CutterWindows, DialogMadeInEditingAndDroppedAtTheFirstFadeStep) {
  CutterBatchWindow* batch = &cutter_->BatchWindow;
  CutterWindow* window = VnBase<CutterWindow>(batch);
  EXPECT_EQ(batch->Dialog, nullptr);
  CutterWindow__FadeAnimation(window, 2, 0);
  CutterBatchDialog* dialog = batch->Dialog;
  ASSERT_NE(dialog, nullptr);
  CutterWindow__FadeAnimation(window, 2, 40);
  EXPECT_EQ(batch->Dialog, dialog);
  EXPECT_EQ(VnBase<CoreGroup>(dialog)->Opacity, 40);
  EXPECT_EQ(VnBase<CoreView>(dialog)->Owner, VnBase<CoreGroup>(window));
  const VnRect b = BoundsOf(dialog);
  EXPECT_EQ(b.X1, 0);
  EXPECT_EQ(b.Y1, 22);
  EXPECT_EQ(b.X2, 464);
  EXPECT_EQ(b.Y2, 232);
  EXPECT_EQ(dialog->PaperBatch.Object, VnObj(device_));
  EXPECT_EQ(dialog->OnCancel.Object, VnObj(window));
  // Back: raised to the value, kept above 9, gone at 9.
  CutterWindow__FadeAnimation(window, 1, 60);
  EXPECT_EQ(VnBase<CoreGroup>(dialog)->Opacity, 60);
  CutterWindow__FadeAnimation(window, 0, 10);
  EXPECT_EQ(batch->Dialog, dialog);
  CutterWindow__FadeAnimation(window, 0, 9);
  EXPECT_EQ(batch->Dialog, nullptr);
  EXPECT_EQ(VnBase<CoreView>(dialog)->Owner, nullptr);
}

// The same through the screen: each editing layout opens its window's
// dialog of the right class; the programming layout's first fade step
// (15 ms) drops it.
TEST_F(CutterWindows, EveryEditingLayoutOpensItsDialog) {
  CutterCutter_ChangeFeed(cutter_, nullptr);
  screen_.Run(kSettle);
  EXPECT_NE(VnCast<CutterFeedDialog>(VnObj(cutter_->FeedWindow.Dialog)), nullptr);
  CutterCutter_ChangeFormat(cutter_, nullptr);
  screen_.Run(kSettle);
  EXPECT_NE(VnCast<CutterFormatDialog>(VnObj(cutter_->FormatWindow.Dialog)), nullptr);
  EXPECT_EQ(cutter_->FeedWindow.Dialog, nullptr);
  CutterCutter_ChangeSpeed(cutter_, nullptr);
  screen_.Run(kSettle);
  EXPECT_NE(VnCast<CutterSpeedDialog>(VnObj(cutter_->SpeedWindow.Dialog)), nullptr);
  CutterCutter_ChangeBatch(cutter_, nullptr);
  screen_.Run(kSettle);
  ASSERT_NE(cutter_->BatchWindow.Dialog, nullptr);
  CutterCutter_ProgrammingMode(cutter_, nullptr);
  screen_.Run(16);
  EXPECT_EQ(cutter_->BatchWindow.Dialog, nullptr);
  EXPECT_EQ(cutter_->SpeedWindow.Dialog, nullptr);
}

// Another mode in the middle of an animation starts the bounds from where
// they are and the fade from 0 again.
TEST_F(CutterWindows, InterruptedFadeRestarts) {
  CutterWindow* feed = VnBase<CutterWindow>(&cutter_->FeedWindow);
  CutterCutter_ChangeFeed(cutter_, nullptr);
  screen_.Run(150);
  const VnRect between = BoundsOf(feed);
  EXPECT_GT(between.X2, 238);
  EXPECT_LT(between.X2, 472);
  EXPECT_GT(feed->FadeEffect.Value, 100);
  CutterCutter_ProgrammingMode(cutter_, nullptr);
  EXPECT_EQ(feed->BoundsEffect.Value1.X2, between.X2);
  EXPECT_EQ(feed->BoundsEffect.Value1.Y2, between.Y2);
  screen_.Run(16);
  EXPECT_LT(feed->FadeEffect.Value, 40);
  screen_.Run(kSettle);
  EXPECT_EQ(BoundsOf(feed).X2, 238);
  EXPECT_EQ(feed->FadeEffect.Value, 255);
}

// In the running layout the windows take no taps: only mode 0 enables
// their touch areas, and the remaining-sheets window never does.
TEST_F(CutterWindows, TapsInTheRunningLayoutDoNothing) {
  EXPECT_FALSE(
      VnBase<CoreView>(&VnBase<CutterWindow>(&cutter_->RemainingWindow)->TouchArea)->ViewState &
      CoreViewStateEnabled);
  Running();
  for (VnPoint at : {VnPoint{80, 60}, VnPoint{80, 180}, VnPoint{240, 180}, VnPoint{340, 150}}) {
    Tap(at.X, at.Y);
    screen_.Run(kSettle);
    EXPECT_EQ(cutter_->MainButton.Mode, 1) << at.X << "," << at.Y;
    EXPECT_TRUE(device_->Running);
  }
  EXPECT_EQ(cutter_->FeedWindow.Dialog, nullptr);
  EXPECT_EQ(cutter_->FormatWindow.Dialog, nullptr);
  EXPECT_EQ(cutter_->BatchWindow.Dialog, nullptr);
}

// The speed buttons work in the running layout, where they are opaque: a
// tap steps once, a hold repeats after 300 ms and every 50 ms. In the
// programming layout they are transparent and a tap there opens the speed
// dialog instead.
TEST_F(CutterWindows, SpeedButtonsOnlyWhileRunning) {
  // (the increment button at the running window's right edge, x 398 to 438)
  const VnPoint minus = {164 + 22, 75}, plus = {164 + 254, 75};
  Tap(244 + 20, 75);
  screen_.Run(kSettle);
  EXPECT_EQ(device_->PaperSpeed, 2100);
  EXPECT_NE(cutter_->SpeedWindow.Dialog, nullptr);
  Running();
  EXPECT_EQ(VnBase<CoreGroup>(&cutter_->SpeedWindow.Increment)->Opacity, 255);
  Tap(plus.X, plus.Y);
  EXPECT_EQ(device_->PaperSpeed, 2110);
  Tap(minus.X, minus.Y);
  screen_.Run(1000);  // a second press now would be a double press
  Tap(minus.X, minus.Y);
  EXPECT_EQ(device_->PaperSpeed, 2090);
  screen_.Run(1000);
  // Held 420 ms: repetitions at 300, 350 and 400 ms, and the release.
  screen_.Touch(0, plus.X, plus.Y, 1);
  screen_.Run(420);
  screen_.Touch(0, plus.X, plus.Y, 3);
  EXPECT_EQ(device_->PaperSpeed, 2130);
  EXPECT_EQ(Text(cutter_->SpeedWindow.Value), "2130");
}

// Where a text of the speed window shows, in the window's coordinates: the
// box the font lays it out in (its advance by its rows) and the ink of its
// glyphs, both measured with the font.
struct TextExtent {
  VnRect Box;
  VnRect Ink;
};
TextExtent ExtentOf(ViewsText* aText) {
  const VnRect box = ViewsText_GetContentArea(aText);
  ResourcesFont* font = aText->Font;
  EXPECT_EQ(box.X2 - box.X1, ResourcesFont_GetTextAdvance(font, aText->String, 0, -1))
      << vntest::Utf8(aText->String);
  const VnString s = aText->String;
  VnRect ink = VnGetTextExtent(ResourcesFontHandle(font), s, VnGetStringLength(s));
  // One row: the pen starts at the box's left edge on its baseline.
  ink = VnRect{ink.X1 + box.X1, ink.Y1 + box.Y1 + font->Ascent, ink.X2 + box.X1,
               ink.Y2 + box.Y1 + font->Ascent};
  return {box, ink};
}
bool Inside(VnRect aInner, VnRect aOuter) {
  return aInner.X1 >= aOuter.X1 && aInner.Y1 >= aOuter.Y1 && aInner.X2 <= aOuter.X2 &&
         aInner.Y2 <= aOuter.Y2;
}
bool Apart(VnRect aA, VnRect aB) {
  return aA.X2 <= aB.X1 || aB.X2 <= aA.X1 || aA.Y2 <= aB.Y1 || aB.Y2 <= aA.Y1;
}
std::string Show(VnRect aR) {
  return "(" + std::to_string(aR.X1) + "," + std::to_string(aR.Y1) + ")-(" +
         std::to_string(aR.X2) + "," + std::to_string(aR.Y2) + ")";
}

// The speed window's figure and "PAPERS / HOUR" lie whole inside the
// window and clear of both arrow buttons (shown or faded out) in the
// programming and the running layout, at every speed the device takes
// (600 to 3600); the window ends where the demo screen's home button
// (440,0)-(480,40) begins.
TEST_F(CutterWindows, SpeedFigureWholeAndClearOfTheArrows) {
  CutterSpeedWindow* speed = &cutter_->SpeedWindow;
  for (const bool running : {false, true}) {
    const char* const name = running ? "running" : "programming";
    if (running)
      Running();
    else
      Programming();
    const VnRect window = BoundsOf(speed);
    EXPECT_LE(window.X2, 440) << name;
    const VnRect inside = {0, 0, window.X2 - window.X1, window.Y2 - window.Y1};
    const VnRect minus = BoundsOf(&speed->Decrement), plus = BoundsOf(&speed->Increment);
    EXPECT_EQ(minus.X1, 2) << name << ": the decrement at the window's left edge";
    EXPECT_EQ(plus.X2, inside.X2 - 2) << name << ": the increment at its right edge";
    EXPECT_EQ(speed->Value.Opacity, 255) << name << ": the figure shown";
    // Through the device at both ends of the range, then every other speed
    // the figure can show.
    std::vector<int32_t> speeds = {600, 3600};
    for (int32_t v = 601; v < 3600; v++) speeds.push_back(v);
    int failures = 0;
    for (size_t i = 0; i < speeds.size() && failures < 4; i++) {
      if (i < 2) {
        CutterDeviceClass_OnSetPaperSpeed(device_, speeds[i]);
        screen_.Run(20);
        ASSERT_EQ(Text(speed->Value), std::to_string(speeds[i]));
      } else {
        ViewsText_OnSetString(&speed->Value, vntest::Str(std::to_string(speeds[i]).c_str()));
      }
      for (ViewsText* text : {&speed->Value, &speed->PapersLabel}) {
        const TextExtent e = ExtentOf(text);
        for (const bool ink : {false, true}) {
          const VnRect r = ink ? e.Ink : e.Box;
          const bool whole = Inside(r, inside), clear = Apart(r, minus) && Apart(r, plus);
          if (whole && clear) continue;
          failures++;
          ADD_FAILURE() << name << ": \"" << Text(*text) << "\" at " << Show(r)
                        << (ink ? " (ink)" : " (box)") << " in the window " << Show(inside)
                        << ", arrows " << Show(minus) << " and " << Show(plus);
        }
      }
    }
  }
}

// The paper-type picture shows frames 0 to 3 only, and its edge only while
// it is not wider than a frame; the window's description follows the type.
TEST_F(CutterWindows, PaperTypePicture) {
  CutterPaperFeed* picture = &cutter_->FeedWindow.PaperFeed;
  const int32_t types[][2] = {{5, 3}, {-1, 0}, {2, 2}};
  for (const auto& t : types) {
    CutterPaperFeed_OnSetType(picture, t[0]);
    EXPECT_EQ(picture->Type, t[1]);
    EXPECT_EQ(picture->Stripe.FrameNumber, t[1]);
    EXPECT_EQ(picture->Edge.FrameNumber, t[1]);
  }
  EXPECT_TRUE(VnBase<CoreView>(&picture->Edge)->ViewState & CoreViewStateVisible);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(picture), VnRect{0, 20, 300, 92});
  screen_.Run(20);
  EXPECT_FALSE(VnBase<CoreView>(&picture->Edge)->ViewState & CoreViewStateVisible);

  const char* const texts[] = {"PINFEED\nPERFORATED", "PINFEED\nNON-PERFORATED",
                               "PINLESS\nPERFORATED", "PINLESS\nNON-PERFORATED"};
  for (int32_t type = 3; type >= 0; type--) {
    CutterDeviceClass_OnSetPaperType(device_, type);
    screen_.Run(1);
    EXPECT_EQ(cutter_->FeedWindow.PaperFeed.Type, type);
    EXPECT_EQ(Text(cutter_->FeedWindow.Description), texts[type]);
  }
}

// Millimetres with one decimal after a comma, at both ends of the ranges.
TEST_F(CutterWindows, FormatInMillimetres) {
  EXPECT_EQ(Text(cutter_->FormatWindow.WidthValue), "210,0");
  EXPECT_EQ(Text(cutter_->FormatWindow.HeightValue), "297,0");
  CutterDeviceClass_OnSetPaperWidth(device_, 100);
  CutterDeviceClass_OnSetPaperHeight(device_, 4199);
  screen_.Run(1);
  EXPECT_EQ(Text(cutter_->FormatWindow.WidthValue), "52,0");
  EXPECT_EQ(Text(cutter_->FormatWindow.HeightValue), "419,9");
}

}  // namespace

namespace {

// The status bar's clock shows the time from the first frame on, not its
// placeholder "12:34" until the clock timer's first second has passed; and
// it follows the board's clock from then on.
class CutterClock : public vntest::ScreenTest {};

TEST_F(CutterClock, ShowsTheTimeFromTheFirstFrame) {
  vntest::SetClock(9 * 3600 + 5 * 60 + 30);
  CutterCutter* cutter = Place(VnNew<CutterCutter>(), VnRect{0, 0, 480, 272});
  screen_.Iterate(true);
  EXPECT_EQ(vntest::Utf8(cutter->StatusBar.Clock.String), "09:05");
  vntest::SetClock(23 * 3600 + 59 * 60 + 59);
  screen_.Run(999);
  EXPECT_EQ(vntest::Utf8(cutter->StatusBar.Clock.String), "09:05") << "the timer's first second";
  screen_.Run(2);
  EXPECT_EQ(vntest::Utf8(cutter->StatusBar.Clock.String), "23:59");
}

}  // namespace
