// The waveform-generator demo on a 480 x 272 root in virtual time, driven by
// scripted touches: the screen as built (texts, panels, sliders, buttons),
// the wave values of the curve against independent references, the curve
// cut by its view at the largest amplitudes, the wave buttons, a slider
// drag, the sliding column, the noise timer, the frequency sweep, goldens of
// the screen with each wave, and the census.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Waveform.h"
#include "support/core/screen_test.h"
#include "support/vnclass_census.h"
#include "support/vncore_viewtest.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "vngfx.h"

namespace {

using vntest::RootScreen;

constexpr int32_t kW = RootScreen::kWidth;
constexpr int32_t kH = RootScreen::kHeight;

// The curve view: 300 x 220 at (10, 40); a wave value v lies at
// y = 110 + v x 55 in the view.
constexpr float kMiddle = 110.0f;
constexpr float kQuarter = 55.0f;
constexpr int kPoints = 81;

using vncoretest::R;

std::string Text(const ViewsText& aText) { return vntest::Utf8(aText.String); }

class Waveform : public vntest::ScreenTest {
 protected:
  void SetUpScreen() override {
    wave_ = Place(VnNew<WaveformWaveform>(), R(0, 0, kW, kH));
    screen_.Run(20);
  }

  // The 81 wave values of the curve (nodes 1 to 81; node 0 is the start).
  std::vector<float> Values() {
    VnPath* path = GraphicsPathHandle(&wave_->Path);
    std::vector<float> values;
    for (int i = 1; i <= kPoints; i++)
      values.push_back((VnGetSubPathNodeY(path, 0, i) - kMiddle) / kQuarter);
    return values;
  }
  // A tap of finger 0 held for 60 ms.
  void Tap(int32_t aX, int32_t aY) {
    screen_.Touch(0, aX, aY, 1);
    screen_.Run(60);
    screen_.Touch(0, aX, aY, 3);
    screen_.Run(30);
  }
  // Taps wave button 0 to 3 (sine, square, ramp, noise) of the panel shown
  // at the top of the column, on its face.
  void TapWave(int aButton) { Tap(320 + 27 + 35 * aButton, 178); }
  // A channel's amplitude set as the slider would: stored, the slider and
  // the screen told.
  void SetAmplitude(WaveformChannelPanel* aPanel, int32_t aValue) {
    WaveformChannelPanel_OnSetAmplitude(aPanel, aValue);
    VnNotifyRefObservers(
        VN_REF(aPanel, WaveformChannelPanel_OnGetAmplitude, WaveformChannelPanel_OnSetAmplitude).Untyped(),
        0);
    VnPostSignal(aPanel->OnChange, VnObj(aPanel));
    screen_.Run(20);
  }
  // Slides the column by one panel upward (finger on the panel's lower
  // frame, outside every widget) and lets it snap.
  void SlideColumnUp() {
    screen_.RunTouchScript("0 0 400 232 down\n20 0 400 200 move\n40 0 400 150 move\n"
                           "60 0 400 100 move\n80 0 400 60 move\n300 0 400 60 up\n");
    screen_.Run(1500);
  }

  WaveformWaveform* wave_ = nullptr;
};

// The screen as built: the channel texts of the initial settings, the
// panels' titles and column, the sliders and buttons of each channel, the
// timers at rest, and no focus.
TEST_F(Waveform, InitialScreen) {
  EXPECT_EQ(Text(wave_->Ch1Text), "Ch1:\nf = 100 Hz\na = 14 mV\nsine wave");
  EXPECT_EQ(Text(wave_->Ch2Text), "Ch2:\nf = 71 Hz\na = 15 mV\nsquare wave");
  EXPECT_EQ(Text(wave_->Title), "Waveform Generator Demo");
  EXPECT_EQ(Text(wave_->InfoPanel.Title), "Info");
  EXPECT_EQ(Text(wave_->InfoPanel.InfoText),
            "Vantrel\n\"Waveform Generator\"\nSelect waveform, frequency and amplitude of the two "
            "units Ch1 and Ch2 - graph will show the sum Ch1 + Ch2.");
  EXPECT_TRUE(wave_->InfoPanel.InfoText.WrapText);

  struct Channel {
    const char* Name;
    WaveformChannelPanel* Panel;
    int32_t Frequency, Amplitude, WaveType;
    WidgetSetRadioButton* Selected;
    VnRect Bounds;  // arranged in the column
  };
  const Channel channels[] = {
      {"Channel 1", &wave_->Channel1, 100, 14, 1, &wave_->Channel1.SineButton, R(320, 0, 480, 242)},
      {"Channel 2", &wave_->Channel2, 71, 15, 2, &wave_->Channel2.SquareButton, R(320, 242, 480, 484)}};
  for (const Channel& c : channels) {
    SCOPED_TRACE(c.Name);
    WaveformChannelPanel* p = c.Panel;
    EXPECT_EQ(vntest::Utf8(p->Caption), c.Name);
    EXPECT_EQ(Text(p->Title), c.Name);
    EXPECT_EQ(Text(p->FrequencyLabel), "Frequency [Hz]");
    EXPECT_EQ(Text(p->AmplitudeLabel), "Amplitude [mV]");
    EXPECT_EQ(p->Frequency, c.Frequency);
    EXPECT_EQ(p->Amplitude, c.Amplitude);
    EXPECT_EQ(p->WaveType, c.WaveType);
    // The sliders show the values the screen gave the panel.
    EXPECT_EQ(p->FrequencySlider.CurrentValue, c.Frequency);
    EXPECT_EQ(p->AmplitudeSlider.CurrentValue, c.Amplitude);
    EXPECT_EQ(p->FrequencySlider.MinValue, 10);
    EXPECT_EQ(p->FrequencySlider.MaxValue, 200);
    EXPECT_EQ(p->AmplitudeSlider.MinValue, 0);
    EXPECT_EQ(p->AmplitudeSlider.MaxValue, 50);
    for (WidgetSetRadioButton* b : {&p->SineButton, &p->SquareButton, &p->RampButton, &p->NoiseButton}) {
      EXPECT_EQ(b->Selected, b == c.Selected);
      EXPECT_EQ(b->Appearance, &p->RadioConfig);
    }
    EXPECT_EQ(VnBase<CoreRectView>(p)->Bounds, c.Bounds);
    EXPECT_TRUE(VnBase<CoreView>(p)->ViewState & CoreViewStateEmbedded);
  }
  EXPECT_EQ(VnBase<CoreRectView>(&wave_->InfoPanel)->Bounds, R(320, 484, 480, 756));
  EXPECT_EQ(VnBase<CoreGroup>(wave_)->Focus, nullptr);
  EXPECT_FALSE(wave_->NoiseTimer.Enabled);
  EXPECT_EQ(wave_->NoiseTimer.Period, 250);
  EXPECT_FALSE(VnBase<EffectsEffect>(&wave_->SweepEffect)->Enabled);

  // One sub-path: the start and 81 line ends, from x 0 to 300.
  VnPath* path = GraphicsPathHandle(&wave_->Path);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->SubPaths[0]->MaxNoOfEdges, 82);
  EXPECT_EQ(path->SubPaths[0]->NoOfEdges, kPoints);
  EXPECT_EQ(VnGetSubPathNodeX(path, 0, 0), VnGetSubPathNodeX(path, 0, 1));
  EXPECT_EQ(VnGetSubPathNodeY(path, 0, 0), VnGetSubPathNodeY(path, 0, 1));
  EXPECT_NEAR(VnGetSubPathNodeX(path, 0, kPoints), 300.0f, 0.01f);
  vntest::ExpectGolden("waveform_default", screen_.Front(), kW, kH, kW);
}

// The waves of channel 1 alone (channel 2 at amplitude 0), at amplitude 20
// (g = 1): single points against values worked out by hand, among them
// the ramp's -0.98 at the last whole step of a period.
TEST_F(Waveform, WaveValuesAtChosenPoints) {
  SetAmplitude(&wave_->Channel2, 0);
  struct Case {
    int32_t Type, Frequency, Point;  // t = 0.05 x Point
    float Value;
  };
  const Case cases[] = {
      {1, 100, 0, 0.0f},   {1, 100, 5, 1.0f},     {1, 100, 15, -1.0f},
      {1, 10, 80, 0.58779f},                       // sin(144 degrees) at t = 4
      {2, 100, 0, -1.0f},  {2, 100, 9, -1.0f},    {2, 100, 11, 1.0f},  {2, 100, 21, -1.0f},
      {2, 10, 80, -1.0f},                          // 0.8 of a half period: still low
      {3, 100, 0, 1.0f},   {3, 100, 10, 0.0f},    {3, 100, 15, -0.5f},
      {3, 199, 10, -0.98f},                        // f t = 99.5: 99 of 100
      {3, 100, 20, 1.0f},                          // t = 1: the next period
      {3, 100, 30, 0.02f},                         // t = 1.4999996 in single precision: step 49
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.Type) + ", f " + std::to_string(c.Frequency) + ", point " +
                 std::to_string(c.Point));
    wave_->Channel1.WaveType = c.Type;
    wave_->Channel1.Frequency = c.Frequency;
    wave_->Channel1.Amplitude = 20;
    WaveformWaveform_CalculatePath(wave_);
    EXPECT_NEAR(Values()[c.Point], c.Value, 1e-4f);
  }
}

// Every point of the curve at the lowest, the default and the highest
// frequency (0.4, 4 and 8 periods) and three amplitudes, t taken in single
// precision as the curve steps it: the sine against std::sin in radians,
// the square wave low in the first half of each period, the ramp falling
// from 1 by 2/100 per whole step of f x t within each period.
TEST_F(Waveform, WaveValuesOverTheWholeCurve) {
  SetAmplitude(&wave_->Channel2, 0);
  const double kPi = 3.14159265358979323846;
  for (int32_t f : {10, 100, 200}) {
    for (int32_t a : {5, 20, 50}) {
      SCOPED_TRACE("f " + std::to_string(f) + ", a " + std::to_string(a));
      wave_->Channel1.Frequency = f;
      wave_->Channel1.Amplitude = a;
      const double g = a / 20.0;
      std::vector<float> waves[3];
      for (int32_t type = 1; type <= 3; type++) {
        wave_->Channel1.WaveType = type;
        WaveformWaveform_CalculatePath(wave_);
        waves[type - 1] = Values();
      }
      float t = 0.0f;
      for (int i = 0; i < kPoints; i++, t += 0.05f) {
        const double steps = std::floor(static_cast<double>(static_cast<float>(f) * t));
        EXPECT_NEAR(waves[0][i], std::sin(2.0 * kPi * f * static_cast<double>(t) / 100.0) * g, 2e-3 * g)
            << "sine, point " << i;
        EXPECT_NEAR(waves[1][i], (std::fmod(steps, 100.0) < 50.0 ? -1.0 : 1.0) * g, 1e-4)
            << "square, point " << i;
        EXPECT_NEAR(waves[2][i], (1.0 - 2.0 * std::fmod(steps, 100.0) / 100.0) * g, 1e-4)
            << "ramp, point " << i;
      }
    }
  }
}

// White noise (wave type 5, and 4, which no control sets): values within
// the amplitude that change from point to point and from one calculation
// to the next.
TEST_F(Waveform, NoiseValues) {
  SetAmplitude(&wave_->Channel2, 0);
  for (int32_t type : {5, 4}) {
    SCOPED_TRACE("type " + std::to_string(type));
    wave_->Channel1.WaveType = type;
    wave_->Channel1.Amplitude = 30;
    WaveformWaveform_CalculatePath(wave_);
    const std::vector<float> first = Values();
    WaveformWaveform_CalculatePath(wave_);
    const std::vector<float> second = Values();
    int changes = 0;
    for (int i = 0; i < kPoints; i++) {
      EXPECT_LE(std::fabs(first[i]), 1.5f + 1e-4f);
      if (i > 0 && first[i] != first[i - 1]) changes++;
    }
    EXPECT_GT(changes, 60);
    EXPECT_NE(first, second);
  }
}

// With both channels on noise, each point draws channel 1's number first,
// then channel 2's: channel 1 alone audible (channel 2 at amplitude 0)
// shows the draws at even places of the generator's sequence.
TEST_F(Waveform, NoiseDrawsChannel1First) {
  SetAmplitude(&wave_->Channel2, 0);
  wave_->Channel1.WaveType = 5;
  wave_->Channel2.WaveType = 5;
  wave_->Channel1.Amplitude = 20;
  vntest::SeedRandom(7);
  std::vector<int32_t> draws;
  for (int i = 0; i < 2 * kPoints; i++) draws.push_back(VnMathRandInt32(-100, 100));
  vntest::SeedRandom(7);
  WaveformWaveform_CalculatePath(wave_);
  const std::vector<float> values = Values();
  for (int i = 0; i < kPoints; i++)
    EXPECT_NEAR(values[i], draws[2 * i] / 100.0f, 1e-4f) << "point " << i;
}

// At the largest amplitudes (values of +-5, far outside the graph) the
// curve stays inside its view: the rows above and below it are those of a
// flat curve, the rows inside are not.
TEST_F(Waveform, CurveIsCutByItsView) {
  SetAmplitude(&wave_->Channel1, 0);
  SetAmplitude(&wave_->Channel2, 0);
  const std::vector<uint16_t> flat(screen_.Front(), screen_.Front() + kW * kH);
  wave_->Channel2.WaveType = 1;
  wave_->Channel2.Frequency = 100;
  SetAmplitude(&wave_->Channel1, 50);
  SetAmplitude(&wave_->Channel2, 50);
  const std::vector<float> values = Values();
  EXPECT_NEAR(*std::max_element(values.begin(), values.end()), 5.0f, 0.01f);
  auto rowsDiffer = [&](int aY1, int aY2) {
    int differing = 0;
    for (int y = aY1; y < aY2; y++)
      for (int x = 10; x < 310; x++)
        if (screen_.Front()[y * kW + x] != flat[y * kW + x]) differing++;
    return differing;
  };
  EXPECT_EQ(rowsDiffer(30, 40), 0);
  EXPECT_GT(rowsDiffer(40, 140), 0);
  EXPECT_GT(rowsDiffer(40, 60), 0) << "the curve reaches the view's top edge";
}

// The four wave buttons of channel 1 by touch: the tapped one becomes the
// only selected button, WaveType and the channel text follow.
TEST_F(Waveform, WaveButtonsSelectTheWave) {
  struct Case {
    int Button;
    int32_t Type;
    const char* Name;
  };
  const Case cases[] = {{2, 3, "ramp wave"}, {1, 2, "square wave"}, {3, 5, "white noise"},
                        {0, 1, "sine wave"}, {0, 1, "sine wave"}};
  WaveformChannelPanel* p = &wave_->Channel1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TapWave(c.Button);
    EXPECT_EQ(p->WaveType, c.Type);
    EXPECT_EQ(Text(wave_->Ch1Text), std::string("Ch1:\nf = 100 Hz\na = 14 mV\n") + c.Name);
    WidgetSetRadioButton* buttons[] = {&p->SineButton, &p->SquareButton, &p->RampButton, &p->NoiseButton};
    for (int i = 0; i < 4; i++) EXPECT_EQ(buttons[i]->Selected, i == c.Button) << "button " << i;
  }
  EXPECT_EQ(Text(wave_->Ch2Text), "Ch2:\nf = 71 Hz\na = 15 mV\nsquare wave");
}

// Dragging a channel's frequency slider by 40 pixels: the panel's
// Frequency follows the slider, the text and the curve follow the panel;
// both channels move by the same step from the value the screen gave them
// (channel 2's panel shown by sliding the column up).
TEST_F(Waveform, FrequencySliderDrag) {
  struct Case {
    const char* Name;
    WaveformChannelPanel* Panel;
    int32_t Initial;
    const char* Head;  // the channel text before and after the frequency
    const char* Tail;
    ViewsText* View;
  };
  const Case cases[] = {
      {"channel 1", &wave_->Channel1, 100, "Ch1:\nf = ", " Hz\na = 14 mV\nsine wave", &wave_->Ch1Text},
      {"channel 2", &wave_->Channel2, 71, "Ch2:\nf = ", " Hz\na = 15 mV\nsquare wave", &wave_->Ch2Text}};
  int32_t step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Panel == &wave_->Channel2) SlideColumnUp();
    WidgetSetHorizontalSlider* slider = &c.Panel->FrequencySlider;
    ASSERT_NE(slider->ThumbView, nullptr);
    EXPECT_EQ(slider->CurrentValue, c.Initial);
    const VnRect panel = VnBase<CoreRectView>(c.Panel)->Bounds;
    const VnRect thumb = VnBase<CoreRectView>(slider->ThumbView)->Bounds;
    const int32_t x = panel.X1 + 17 + (thumb.X1 + thumb.X2) / 2;
    const int32_t y = panel.Y1 + 30 + (thumb.Y1 + thumb.Y2) / 2;
    const std::vector<float> before = Values();
    screen_.RunTouchScript("0 0 " + std::to_string(x) + " " + std::to_string(y) + " down\n" +
                           "30 0 " + std::to_string(x + 20) + " " + std::to_string(y) + " move\n" +
                           "60 0 " + std::to_string(x + 40) + " " + std::to_string(y) + " move\n" +
                           "90 0 " + std::to_string(x + 40) + " " + std::to_string(y) + " up\n");
    screen_.Run(30);
    const int32_t f = c.Panel->Frequency;
    EXPECT_GT(f, c.Initial + 30);
    EXPECT_LE(f, 200);
    EXPECT_EQ(slider->CurrentValue, f);
    if (step) EXPECT_EQ(f - c.Initial, step) << "the same drag, the same step";
    step = f - c.Initial;
    EXPECT_EQ(Text(*c.View), c.Head + std::to_string(f) + c.Tail);
    EXPECT_NE(Values(), before);
  }
}

// The column slides by one panel at a time: channel 2, then the
// information panel at the end of the range, and back to channel 2.
TEST_F(Waveform, ColumnSlidesPanelByPanel) {
  SlideColumnUp();
  EXPECT_EQ(wave_->Outline.ScrollOffset, (VnPoint{0, -242}));
  SlideColumnUp();
  EXPECT_EQ(wave_->Outline.ScrollOffset, (VnPoint{0, -484}));
  EXPECT_EQ(VnBase<CoreRectView>(&wave_->InfoPanel)->Bounds, R(320, 0, 480, 272));
  vntest::ExpectGolden("waveform_info", screen_.Front(), kW, kH, kW);
  SlideColumnUp();
  EXPECT_EQ(wave_->Outline.ScrollOffset, (VnPoint{0, -484})) << "the end of the column";
  screen_.RunTouchScript("0 0 400 60 down\n20 0 400 100 move\n40 0 400 150 move\n"
                         "60 0 400 200 move\n80 0 400 232 move\n300 0 400 232 up\n");
  screen_.Run(1500);
  EXPECT_EQ(wave_->Outline.ScrollOffset, (VnPoint{0, -242}));
  EXPECT_EQ(VnBase<CoreRectView>(&wave_->Channel2)->Bounds, R(320, 0, 480, 242));
}

// Noise on either channel runs the 250 ms timer, which recomputes the curve
// (and only then); switching both channels away from noise stops it.
// Channel 2's panel is reached by sliding the column up by one panel.
TEST_F(Waveform, NoiseTimerFollowsTheChannels) {
  TapWave(3);
  EXPECT_TRUE(wave_->NoiseTimer.Enabled);
  const uint32_t start = wave_->NoiseTimer.Time;  // the tick it was enabled at
  auto runUntil = [&](uint32_t aTick) { screen_.Run(aTick - vntest::Ticks()); };
  std::vector<float> last = Values();
  for (uint32_t period = 1; period <= 3; period++) {
    runUntil(start + 250 * period - 10);
    EXPECT_EQ(Values(), last) << "before expiry " << period;
    runUntil(start + 250 * period + 10);
    EXPECT_NE(Values(), last) << "after expiry " << period;
    last = Values();
  }

  SlideColumnUp();
  EXPECT_EQ(wave_->Outline.ScrollOffset.Y, -242);
  EXPECT_EQ(VnBase<CoreRectView>(&wave_->Channel2)->Bounds, R(320, 0, 480, 242));
  struct Step {
    const char* What;
    WaveformChannelPanel* Panel;
    int Button;
    bool Running;
  };
  const Step steps[] = {{"channel 2 noise too", &wave_->Channel2, 3, true},
                        {"channel 1 sine, channel 2 noise", &wave_->Channel1, 0, true},
                        {"channel 2 ramp", &wave_->Channel2, 2, false},
                        {"channel 1 noise again", &wave_->Channel1, 3, true},
                        {"channel 1 square", &wave_->Channel1, 1, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.What);
    if (s.Panel == &wave_->Channel2) {
      TapWave(s.Button);
    } else {
      // Channel 1's buttons, through the panel's slot as its button would.
      WidgetSetRadioButton* buttons[] = {&s.Panel->SineButton, &s.Panel->SquareButton,
                                         &s.Panel->RampButton, &s.Panel->NoiseButton};
      VnSignal(buttons[s.Button]->OnSelect, VnObj(buttons[s.Button]));
      screen_.Run(20);
    }
    EXPECT_EQ(wave_->NoiseTimer.Enabled, s.Running);
  }
  last = Values();
  screen_.Run(1000);
  EXPECT_EQ(Values(), last) << "no noise, no recalculation";
}

// The sweep of the automatic demonstration: channel 1's frequency runs
// 60 -> 140 -> 60 in 12 s, the slider and the text following; disabled, it
// stays where it is.
TEST_F(Waveform, FrequencySweep) {
  EffectsEffect* sweep = VnBase<EffectsEffect>(&wave_->SweepEffect);
  EffectsEffect_OnSetEnabled(sweep, 1);
  screen_.Run(1);  // the effect starts at this signal step
  struct Point {
    uint32_t At;  // ms after the start
    int32_t Frequency;
  };
  const Point points[] = {{3000, 100}, {6000, 140}, {9000, 100}, {12000, 60}, {15000, 100}, {18000, 140}};
  uint32_t now = 0;
  for (const Point& p : points) {
    SCOPED_TRACE("at " + std::to_string(p.At) + " ms");
    screen_.Run(p.At - now);
    now = p.At;
    const int32_t f = wave_->Channel1.Frequency;
    // The effect steps every 15 ms: within one step of the exact value.
    EXPECT_NEAR(f, p.Frequency, 1);
    EXPECT_EQ(wave_->Channel1.FrequencySlider.CurrentValue, f);
    EXPECT_EQ(Text(wave_->Ch1Text), "Ch1:\nf = " + std::to_string(f) + " Hz\na = 14 mV\nsine wave");
  }
  EffectsEffect_OnSetEnabled(sweep, 0);
  const int32_t f = wave_->Channel1.Frequency;
  screen_.Run(2000);
  EXPECT_EQ(wave_->Channel1.Frequency, f);
}

// The screen with each wave on channel 1 alone (channel 2 at amplitude 0),
// the buttons tapped; the noise drawn from a fixed seed.
TEST_F(Waveform, GoldenPerWave) {
  SetAmplitude(&wave_->Channel2, 0);
  SetAmplitude(&wave_->Channel1, 30);
  struct Case {
    int Button;
    const char* Golden;
  };
  const Case cases[] = {{0, "waveform_sine"}, {1, "waveform_square"}, {2, "waveform_ramp"},
                        {3, "waveform_noise"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Golden);
    vntest::SeedRandom(19);
    TapWave(c.Button);
    screen_.Run(100);
    vntest::ExpectGolden(c.Golden, screen_.Front(), kW, kH, kW);
  }
}

// Screens opened and closed as the application does (added to the root,
// removed, collected), closed with the noise timer and the sweep running:
// after the first, which may leave shared resources behind, none leaves
// anything.
TEST_F(Waveform, ClosedScreensLeaveNothingBehind) {
  CoreGroup* root = VnBase<CoreGroup>(screen_.Root());
  auto openAndClose = [&] {
    WaveformWaveform* w = VnNew<WaveformWaveform>();
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(w), R(0, 0, kW, kH));
    CoreGroup__Add(root, VnBase<CoreView>(w), 0);
    screen_.Run(20);
    WaveformChannelPanel_OnNoise(&w->Channel2, nullptr);
    EffectsEffect_OnSetEnabled(VnBase<EffectsEffect>(&w->SweepEffect), 1);
    screen_.Run(600);
    EXPECT_TRUE(w->NoiseTimer.Enabled);
    EXPECT_NE(w->Channel1.Frequency, 100);
    CoreGroup__Remove(root, VnBase<CoreView>(w));
    screen_.Run(50);
  };
  openAndClose();
  const int32_t objects = VnNoOfObjects, objectsMemory = VnObjectsMemory;
  const int32_t resources = VnResourcesMemory;
  for (int i = 0; i < 3; i++) openAndClose();
  EXPECT_EQ(VnNoOfObjects, objects);
  EXPECT_EQ(VnObjectsMemory, objectsMemory);
  EXPECT_EQ(VnResourcesMemory, resources);
}

TEST(WaveformClasses, Census) {
  vntest::InitHeap();
  vntest::ClassCensus({VN_CENSUS(WaveformChannelPanel), VN_CENSUS(WaveformInfoPanel),
                       VN_CENSUS(WaveformWaveform)});
  VnReclaimMemory();
}

}  // namespace
