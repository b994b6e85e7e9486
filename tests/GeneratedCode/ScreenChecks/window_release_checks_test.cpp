// The simulator's window as a user drags in it, in each frame-buffer format
// (built into the screen checks' program of each format): the mouse as the
// window hands it to the stand-in's touch controller (window_mouse.h), the
// board layer's touch poll and the main loop's touch step, on the real
// screens. A control dragged out of the window and released there keeps
// the value it had while the pointer was held at the panel's edge; the
// home button dragged off the window's top or right edge takes the release
// as one on it, as the board's glass would, and a press slid off it inside
// the window does not go home.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "Application.h"
#include "Galvora.h"
#include "fsl_ft5406.h"
#include "support/core/application_run.h"
#include "support/core/screen_test.h"
#include "support/vncore_viewtest.h"
#include "support/vntest.h"
#include "vnbsp.h"
#include "vnstandin.h"
#include "window_mouse.h"

// The board's processor-load marks around the touch poll's read: nothing
// measures the load here.
void VnBspClockCpuLoadSetIdle(void) {}
void VnBspClockCpuLoadSetActive(void) {}

namespace {

constexpr int kWindowBeyond = 30;      // window pixels beyond the window's edge at the release
constexpr int kWindowDragSteps = 8;    // motions of the drag ...
constexpr int kWindowDragStepMs = 30;  // ... this far apart

// Where a drag ends: out of the window's top, bottom or right edge, or
// inside it.
enum class WindowOff { Top, Bottom, Right, Inside };

class WindowDrag : public vntest::ScreenTest {
 protected:
  WindowDrag() : ScreenTest(VN_CLASS(ApplicationApplication)) {}
  void SetUpScreen() override {
    app_ = VnDown<ApplicationApplication>(root_);
    screen_.Update();
    standin::Reset(standin::TimeMode::Virtual);
    VnDisplayInfo info{};
    info.DisplayWidth = 480;
    info.DisplayHeight = 272;
    ASSERT_EQ(VnBspTouchInit(480, 272, &info), 1);
  }
  void TearDownScreen() override {
    VnBspTouchDone();
    standin::Reset(standin::TimeMode::Virtual);
  }

  // aMilliseconds of the window and the firmware, one millisecond at a
  // time: the window loop's pass, then an iteration of the main loop with
  // its touch poll (each event to the root as the main loop passes it on).
  void Run(uint32_t aMilliseconds) {
    for (uint32_t i = 0; i < aMilliseconds; i++) {
      vntest::AdvanceTicks(1);
      mouse_->Pump();
      VnTouchEvent* events = nullptr;
      const int32_t count = VnBspTouchGetEvents(&events);
      bool work = false;
      for (int32_t e = 0; e < count; e++) {
        const VnPoint at = VnNewPoint(events[e].X, events[e].Y);
        if (events[e].State == 1) work |= CoreRoot__DriveMultiTouchHitting(root_, 1, events[e].Finger, at) != 0;
        if (events[e].State == 2) work |= CoreRoot__DriveMultiTouchMovement(root_, events[e].Finger, at) != 0;
        if (events[e].State == 3) work |= CoreRoot__DriveMultiTouchHitting(root_, 0, events[e].Finger, at) != 0;
      }
      screen_.Iterate(work);
    }
  }
  // The window pixel at the middle of panel pixel aAt.
  int Window(int32_t aAt) const { return aAt * zoom_ + zoom_ / 2; }
  // A click of the mouse on panel pixel (aX, aY), held for 30 ms.
  void Click(int32_t aX, int32_t aY) {
    mouse_->Press(Window(aX), Window(aY));
    Run(30);
    mouse_->Release(Window(aX), Window(aY));
    Run(30);
  }
  // The mouse pressed on panel pixel aAt and held there 300 ms (the
  // paddle glides to the finger).
  void Press(VnPoint aAt) {
    mouse_->Press(Window(aAt.X), Window(aAt.Y));
    Run(300);
  }
  // The mouse pressed at panel pixel aAt moved in eight steps 30 ms apart
  // to the end (window pixels: aOff's edge and kWindowBeyond beyond it, aDX
  // and aDY panel pixels from the press along it; inside, at the panel
  // pixel aDX, aDY from the press), then 30 ms; Release lifts it there.
  void DragTo(VnPoint aAt, WindowOff aOff, int32_t aDX, int32_t aDY) {
    const int fromX = Window(aAt.X), fromY = Window(aAt.Y);
    int toX = Window(aAt.X + aDX), toY = Window(aAt.Y + aDY);
    if (aOff == WindowOff::Top) toY = -kWindowBeyond;
    if (aOff == WindowOff::Bottom) toY = 272 * zoom_ - 1 + kWindowBeyond;
    if (aOff == WindowOff::Right) toX = 480 * zoom_ - 1 + kWindowBeyond;
    for (int i = 1; i <= kWindowDragSteps; i++) {
      Run(kWindowDragStepMs);
      mouse_->Move(fromX + (toX - fromX) * i / kWindowDragSteps, fromY + (toY - fromY) * i / kWindowDragSteps);
    }
    Run(kWindowDragStepMs);
    releaseX_ = toX;
    releaseY_ = toY;
  }
  void Release() { mouse_->Release(releaseX_, releaseY_); }
  const char* Current() const { return vntest::ClassNameOf(VnObj(app_->CurrentScreen)); }

  void Open(void (*aOpen)(ApplicationApplication*, XObject*), int aZoom) {
    zoom_ = aZoom;
    mouse_ = std::make_unique<frontend::MouseFinger>(aZoom);
    if (aOpen) aOpen(app_, VnObj(app_));
    Run(500);
    screen_at_ = app_->CurrentScreen ? Locked(VnObj(app_->CurrentScreen)) : nullptr;
  }

  ApplicationApplication* app_ = nullptr;
  XObject* screen_at_ = nullptr;  // the demo screen opened, locked to the end
  int zoom_ = 1;
  std::unique_ptr<frontend::MouseFinger> mouse_;
  int releaseX_ = 0, releaseY_ = 0;

 public:
  template <class T>
  T* Screen() {
    return VnCast<T>(screen_at_);
  }
  void ClickAt(int32_t aX, int32_t aY) { Click(aX, aY); }
  void Wait(uint32_t aMilliseconds) { Run(aMilliseconds); }
};

// A control dragged out of the window, and what it holds.
struct WindowDragCase;
void PrintTo(const WindowDragCase& aCase, std::ostream* aOut);
struct WindowDragCase {
  const char* Name;
  void (*Open)(ApplicationApplication*, XObject*);
  void (*Prepare)(WindowDrag&);   // null: nothing
  VnPoint (*Where)(WindowDrag&);  // where the mouse is pressed
  WindowOff Edge;
  int32_t DX, DY;  // panel pixels along the edge (or to the end inside)
  int32_t (*Value)(WindowDrag&);
};

void WindowClimateAt79(WindowDrag& f) {
  ClimateDeviceClass_OnSetNominalTemp(f.Screen<ApplicationClimaticScreen>()->Climate.Device, 79);
  f.ClickAt(200, 30);
  f.Wait(1000);
}
void WindowCutterSpeedDialog(WindowDrag& f) {
  f.ClickAt(340, 60);
  f.Wait(1000);
}
VnPoint WindowClimateThumb(WindowDrag&) { return VnNewPoint(362, 38); }
VnPoint WindowFrequencyThumb(WindowDrag& f) {
  return vntest::ScreenCentreOf(
      VnBase<CoreView>(f.Screen<ApplicationWaveformScreen>()->Waveform.Channel1.FrequencySlider.ThumbView));
}
VnPoint WindowCutterSpeedBar(WindowDrag&) { return VnNewPoint(240, 138); }
VnPoint WindowPaddle(WindowDrag&) { return VnNewPoint(245, 242); }
int32_t WindowClimateTemperature(WindowDrag& f) {
  return f.Screen<ApplicationClimaticScreen>()->Climate.Device->NominalTemp;
}
int32_t WindowWaveFrequency(WindowDrag& f) {
  return f.Screen<ApplicationWaveformScreen>()->Waveform.Channel1.FrequencySlider.CurrentValue;
}
int32_t WindowCutterSpeed(WindowDrag& f) { return f.Screen<ApplicationCutterScreen>()->Cutter.Device->PaperSpeed; }
int32_t WindowPaddleX(WindowDrag& f) {
  return VnBase<CoreRectView>(&f.Screen<ApplicationBrickGame>()->BrickGame.PaddleImage)->Bounds.X1;
}

void PrintTo(const WindowDragCase& aCase, std::ostream* aOut) { *aOut << aCase.Name; }

const auto kWindowClimate = ApplicationApplication_goClima;
const WindowDragCase kWindowDrags[] = {
    {"ClimateThumbUp", kWindowClimate, WindowClimateAt79, WindowClimateThumb, WindowOff::Top, 0, 0,
     WindowClimateTemperature},
    {"ClimateThumbUpAndLeft", kWindowClimate, WindowClimateAt79, WindowClimateThumb, WindowOff::Top, -20, 0,
     WindowClimateTemperature},
    {"ClimateThumbDownAndRight", kWindowClimate, WindowClimateAt79, WindowClimateThumb, WindowOff::Bottom, 60, 0,
     WindowClimateTemperature},
    {"WaveFrequencyThumbUp", ApplicationApplication_goWaveform, nullptr, WindowFrequencyThumb, WindowOff::Top, 0, 0,
     WindowWaveFrequency},
    {"CutterSpeedBarUp", ApplicationApplication_goCutter, WindowCutterSpeedDialog, WindowCutterSpeedBar, WindowOff::Top,
     0, 0, WindowCutterSpeed},
    {"BrickPaddleDown", ApplicationApplication_goBrickGame, nullptr, WindowPaddle, WindowOff::Bottom, 0, 0,
     WindowPaddleX},
};

class ControlDraggedOutOfTheWindow : public WindowDrag,
                                     public ::testing::WithParamInterface<std::tuple<WindowDragCase, int>> {};

// Held at the edge, the control has the value of the finger there; the
// release keeps it, then and a second later. A drag that runs straight
// across the control's axis leaves the value the press gave it; one along
// it moved the control on to the edge.
TEST_P(ControlDraggedOutOfTheWindow, KeepsTheValueHeldAtTheEdge) {
  const WindowDragCase& c = std::get<0>(GetParam());
  Open(c.Open, std::get<1>(GetParam()));
  if (c.Prepare) c.Prepare(*this);
  const VnPoint at = c.Where(*this);
  Press(at);
  const int32_t pressed = c.Value(*this);
  DragTo(at, c.Edge, c.DX, c.DY);
  const int32_t held = c.Value(*this);
  Release();
  Run(30);
  const int32_t released = c.Value(*this);
  Run(1000);
  const std::string values = "pressed " + std::to_string(pressed) + ", held at the edge " + std::to_string(held) +
                             ", released " + std::to_string(released) + ", a second later " +
                             std::to_string(c.Value(*this));
  EXPECT_EQ(released, held) << values;
  EXPECT_EQ(c.Value(*this), held) << values;
  if (c.DX == 0)
    EXPECT_EQ(held, pressed) << "dragged straight across the control's axis: " << values;
  else
    EXPECT_NE(held, pressed) << "dragged along it: " << values;
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlDraggedOutOfTheWindow,
                         ::testing::Combine(::testing::ValuesIn(kWindowDrags), ::testing::Values(1, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<WindowDragCase, int>>& aInfo) {
                           return std::string(std::get<0>(aInfo.param).Name) + "Zoom" +
                                  std::to_string(std::get<1>(aInfo.param));
                         });

// The demo screen's home button (440,0)-(480,40), pressed at (460,15) and
// dragged out of the window: off its top or right edge the finger is
// lifted on the edge over the button and goes home; slid off the button
// inside the window, or off it before it leaves the window, it does not.
struct WindowHomeDrag {
  const char* Name;
  WindowOff Edge;
  int32_t DX, DY;
  bool Home;
};
void PrintTo(const WindowHomeDrag& aCase, std::ostream* aOut) { *aOut << aCase.Name; }
const WindowHomeDrag kWindowHomeDrags[] = {
    {"OffTheTop", WindowOff::Top, 0, 0, true},
    {"OffTheRightEdge", WindowOff::Right, 0, 10, true},
    {"SlidOffInside", WindowOff::Inside, -60, 85, false},
    {"SlidOffThenOffTheTop", WindowOff::Top, -100, 0, false},
    {"SlidOffThenOffTheBottom", WindowOff::Bottom, 0, 0, false},
};

class HomeButtonDraggedOutOfTheWindow : public WindowDrag,
                                        public ::testing::WithParamInterface<std::tuple<WindowHomeDrag, int>> {};

TEST_P(HomeButtonDraggedOutOfTheWindow, GoesHomeWhereTheFingerLeavesOverIt) {
  const WindowHomeDrag& c = std::get<0>(GetParam());
  Open(ApplicationApplication_goWaveform, std::get<1>(GetParam()));
  ASSERT_STREQ(Current(), "Application::WaveformScreen");
  Press(VnNewPoint(460, 15));
  DragTo(VnNewPoint(460, 15), c.Edge, c.DX, c.DY);
  EXPECT_STREQ(Current(), "Application::WaveformScreen") << "held";
  Release();
  Run(500);
  EXPECT_STREQ(Current(), c.Home ? "null" : "Application::WaveformScreen");
}

INSTANTIATE_TEST_SUITE_P(Drags, HomeButtonDraggedOutOfTheWindow,
                         ::testing::Combine(::testing::ValuesIn(kWindowHomeDrags), ::testing::Values(1, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<WindowHomeDrag, int>>& aInfo) {
                           return std::string(std::get<0>(aInfo.param).Name) + "Zoom" +
                                  std::to_string(std::get<1>(aInfo.param));
                         });

}  // namespace
