// The climate cabinet demo in a 480 x 272 root under virtual time, driven
// by scripted touches: goldens of the idle screen, of the slider open
// beside each kind of tile and of the running programme with its
// countdown; the menu carousel; the slider's buttons and drag; what is
// ignored while the programme runs or a slider is open; the programme
// ending by itself; the automatic script over its 30 steps; the time
// scales and the value texts against snprintf; the census of the unit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Climate.h"
#include "support/core/screen_test.h"
#include "support/vnclass_census.h"
#include "support/vntest.h"

namespace {

using vntest::RootScreen;
using vntest::Utf8;

constexpr int32_t kScreenW = RootScreen::kWidth;
constexpr int32_t kScreenH = RootScreen::kHeight;

std::string TextOf(const ViewsText& aText) { return Utf8(aText.String); }

template <class T>
VnRect BoundsOf(T* aView) {
  return VnBase<CoreRectView>(aView)->Bounds;
}

bool SameRect(VnRect a, VnRect b) { return !VnCompRect(a, b); }

std::string Rect(VnRect r) {
  return "(" + std::to_string(r.X1) + "," + std::to_string(r.Y1) + "," + std::to_string(r.X2) + "," +
         std::to_string(r.Y2) + ")";
}

class ClimateScreen : public vntest::ScreenTest {
 protected:
  void SetUpScreen() override {
    demo_ = Place(VnNew<ClimateClimate>(), VnNewRect(0, 0, kScreenW, kScreenH));
    device_ = demo_->Device;
    screen_.Run(1000);
  }
  // A tap: pressed for 60 ms, then 1 s to settle (effects last 500 ms at
  // most).
  void Tap(int32_t aX, int32_t aY, uint32_t aSettle = 1000) {
    screen_.Touch(0, aX, aY, 1);
    screen_.Run(60);
    screen_.Touch(0, aX, aY, 3);
    screen_.Run(aSettle);
  }
  std::vector<int32_t> MenuNumbers() const {
    std::vector<int32_t> numbers;
    for (ClimateMenuItem* item = demo_->FirstMenuItem; item; item = item->Next)
      numbers.push_back(item->MenuNumber);
    return numbers;
  }
  ClimateDataItem* Tile(int32_t aRow, int32_t aIndex) const {
    ClimateMenuItem* item = demo_->FirstMenuItem;
    for (int32_t i = 0; i < aRow && item; i++) item = item->Next;
    ClimateDataItem* tile = item ? item->DataItem : nullptr;
    for (int32_t i = 0; i < aIndex && tile; i++) tile = tile->Next;
    return tile;
  }

  ClimateClimate* demo_ = nullptr;
  ClimateDeviceClass* device_ = nullptr;
};

// The chart draws ramps of heating and cooling around the dwell; the tiles
// of the first entry show the nominal temperature and the humidity.
TEST_F(ClimateScreen, Idle) {
  EXPECT_EQ(MenuNumbers(), (std::vector<int32_t>{0, 1, 2}));
  int32_t y = 12;
  for (ClimateMenuItem* item = demo_->FirstMenuItem; item; item = item->Next, y += 65)
    EXPECT_TRUE(SameRect(BoundsOf(item), VnNewRect(12, y, 156, y + 53))) << Rect(BoundsOf(item));
  EXPECT_TRUE(SameRect(BoundsOf(Tile(0, 0)), VnNewRect(156, 12, 312, 65)));
  // (the last tile of a row ends at x 440, where the home button begins)
  EXPECT_TRUE(SameRect(BoundsOf(Tile(0, 1)), VnNewRect(312, 12, 440, 65)));
  EXPECT_TRUE(SameRect(BoundsOf(Tile(1, 0)), VnNewRect(156, 77, 440, 130)));
  EXPECT_EQ(TextOf(Tile(0, 0)->ValueText), "79°C");
  EXPECT_EQ(TextOf(Tile(0, 1)->ValueText), "50%%");
  EXPECT_EQ(TextOf(Tile(1, 0)->ValueText), "4:00h");
  EXPECT_EQ(TextOf(Tile(2, 1)->ValueText), "0:45h");
  ClimateDiagram& d = demo_->Diagram;
  EXPECT_TRUE(SameRect(BoundsOf(&d), ClimateChartStopPos));
  // T = 315: the scale of 600 minutes.
  for (int i = 0; i < 4; i++) EXPECT_EQ(TextOf(d.TimeLabel[i]), std::to_string(120 * (i + 1)));
  EXPECT_EQ(TextOf(d.DwellText), "4:00h");
  EXPECT_EQ(TextOf(d.TempText), "79°C");
  EXPECT_EQ(TextOf(d.HumidityText), "50%%");
  EXPECT_FALSE(d.CursorLine._Super._Super.ViewState & CoreViewStateVisible);
  EXPECT_EQ(TextOf(demo_->StartButton.CaptionText), "Start");
  // The profile in chart units, divided in float (as integers every point
  // would be 0): heating from below the origin, the dwell at 79 degrees,
  // the end of cooling at 315 of 600 minutes.
  ChartsCoordList* profile = d.Graph.Coordinates;
  ASSERT_NE(profile, nullptr);
  ASSERT_EQ(profile->Count, 4);
  const float expected[4][2] = {{-30.0f / 600, -0.79f}, {30.0f / 600, 0.79f}, {270.0f / 600, 0.79f},
                                {315.0f / 600, 0.0f}};
  ChartsCoord* c = profile->First;
  for (int i = 0; i < 4; i++, c = c->Next) {
    EXPECT_FLOAT_EQ(c->X, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(c->Y, expected[i][1]) << i;
  }
  // The graph (24,12)-(312,183) in the diagram: five grid steps each way.
  const VnRect g = BoundsOf(&d.Graph);
  EXPECT_TRUE(SameRect(g, VnNewRect(24, 12, 312, 183))) << Rect(g);
  EXPECT_EQ(d.Graph.GridDistance.X, 288 / 5);
  EXPECT_EQ(d.Graph.GridDistance.Y, 171 / 5);
  EXPECT_EQ(d.Graph.PixelPerUnit.Y, -171);
  // Dashed lines at the ends of the dwell, from 10 below the nominal level
  // to the bottom; the humidity text's right edge at the graph's.
  const int32_t yn = 183 - 79 * 171 / 100;
  EXPECT_TRUE(SameRect(BoundsOf(&d.DashLine1), VnNewRect(24 + 288 * 30 / 600, yn + 10, 24 + 288 * 30 / 600 + 2, 183)));
  EXPECT_TRUE(SameRect(BoundsOf(&d.DashLine2), VnNewRect(24 + 288 * 270 / 600, yn + 10, 24 + 288 * 270 / 600 + 2, 183)));
  EXPECT_EQ(BoundsOf(&d.HumidityText).X2, 312);
  EXPECT_EQ(BoundsOf(&d.HumidityText).Y2, 183 - 50 * 171 / 100);
  Golden("climate_idle");
}

// Each comparison of the time scale is a strict less-than.
TEST_F(ClimateScreen, TimeScaleBoundaries) {
  struct Case {
    int32_t Total, Scale;
  };
  const Case cases[] = {{0, 25},    {24, 25},   {25, 50},   {49, 50},   {50, 75},   {74, 75},
                        {75, 100},  {99, 100},  {100, 150}, {149, 150}, {150, 300}, {299, 300},
                        {300, 600}, {599, 600}, {600, 1200}, {1000, 1200}};
  for (const Case& c : cases) EXPECT_EQ(ClimateTimeScale(c.Total), c.Scale) << c.Total;

  // The diagram's labels at the totals the device can reach (each time at
  // least 10 minutes): S/5 times 1 to 4.
  for (int32_t total : {30, 50, 75, 100, 150, 300, 600, 1000}) {
    SCOPED_TRACE(total);
    ClimateDeviceClass_OnSetHeatTime(device_, 10);
    ClimateDeviceClass_OnSetCoolTime(device_, 10);
    ClimateDeviceClass_OnSetDwellTime(device_, total - 20);
    screen_.Run(20);
    const int32_t s = ClimateTimeScale(total);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(TextOf(demo_->Diagram.TimeLabel[i]), std::to_string(s / 5 * (i + 1)));
  }
}

// The texts of the tiles, the diagram and the status bar against the C
// library's formatting, over values at the edges of hours and ranges.
TEST_F(ClimateScreen, ValueTextsAgainstSnprintf) {
  char expected[64];
  for (int32_t minutes : {10, 59, 60, 61, 119, 120, 125, 240, 479, 480, 760}) {
    ClimateDeviceClass_OnSetDwellTime(device_, minutes);
    screen_.Run(20);
    std::snprintf(expected, sizeof expected, "%d:%02dh", minutes / 60, minutes % 60);
    EXPECT_EQ(TextOf(Tile(1, 0)->ValueText), expected);
    EXPECT_EQ(TextOf(demo_->Diagram.DwellText), expected);
  }
  for (int32_t value : {0, 1, 9, 10, 55, 99, 100}) {
    ClimateDeviceClass_OnSetHumidity(device_, value);
    ClimateDeviceClass_OnSetNominalTemp(device_, value);
    screen_.Run(20);
    std::snprintf(expected, sizeof expected, "%d%%%%", value);
    EXPECT_EQ(TextOf(Tile(0, 1)->ValueText), expected);
    EXPECT_EQ(TextOf(demo_->Diagram.HumidityText), expected);
    std::snprintf(expected, sizeof expected, "%d\u00B0C", value);
    EXPECT_EQ(TextOf(Tile(0, 0)->ValueText), expected);
    EXPECT_EQ(TextOf(demo_->Diagram.TempText), expected);
  }
  for (int32_t remaining : {0, 1, 59, 60, 315, 1000}) {
    ClimateDeviceClass_OnSetRemainingTime(device_, remaining);
    ClimateDeviceClass_OnSetActualTemp(device_, remaining / 10);
    screen_.Run(20);
    std::snprintf(expected, sizeof expected, "%d:%02dh", remaining / 60, remaining % 60);
    EXPECT_EQ(TextOf(demo_->StatusBar.RemainingText), expected);
    std::snprintf(expected, sizeof expected, "%d\u00B0C", remaining / 10);
    EXPECT_EQ(TextOf(demo_->StatusBar.TempText), expected);
  }
  // A tile without a property, and one of an unknown format.
  ClimateDataItem* loose = VnNew<ClimateDataItem>();
  VnLockObject(VnObj(loose));
  ClimateDataItem_onUpdate(loose, nullptr);
  EXPECT_EQ(TextOf(loose->ValueText), "---");
  ClimateDataItem_OnSetDataPoint(loose, ClimateHumidityRef(device_));
  ClimateDataItem_OnSetFormat(loose, 7);
  screen_.Run(20);
  EXPECT_EQ(TextOf(loose->ValueText), "---");
  VnUnlockObject(VnObj(loose));
}

// Choosing the third entry rotates the column by two rows: two copies are
// appended, the column moves up by 130 pixels in 300 ms, and the entries
// that left the screen hand their tiles to their copies. The entry on top
// rotates nothing.
TEST_F(ClimateScreen, MenuCarousel) {
  ClimateDataItem* heating = Tile(2, 0);
  ClimateDataItem* temperature = Tile(0, 0);
  ClimateMenuItem* original = demo_->FirstMenuItem;
  VnLockObject(VnObj(original));
  screen_.Touch(0, 60, 160, 1);
  screen_.Run(60);
  screen_.Touch(0, 60, 160, 3);
  EXPECT_EQ(MenuNumbers(), (std::vector<int32_t>{0, 1, 2, 0, 1}));
  EXPECT_TRUE(demo_->MenuEffect._Super.Enabled);
  screen_.Run(150);
  const int32_t midway = BoundsOf(demo_->FirstMenuItem).Y1;
  EXPECT_LT(midway, 12);
  EXPECT_GT(midway, 12 - 130);
  EXPECT_EQ(BoundsOf(temperature).Y1, midway) << "the tiles follow their entry";
  screen_.Run(1000);
  EXPECT_EQ(MenuNumbers(), (std::vector<int32_t>{2, 0, 1}));
  int32_t y = 12;
  for (ClimateMenuItem* item = demo_->FirstMenuItem; item; item = item->Next, y += 65)
    EXPECT_EQ(BoundsOf(item).Y1, y);
  EXPECT_EQ(Tile(0, 0), heating);
  EXPECT_EQ(Tile(1, 0), temperature) << "handed to the copy";
  EXPECT_TRUE(SameRect(BoundsOf(heating), VnNewRect(156, 12, 312, 65)));
  EXPECT_TRUE(SameRect(BoundsOf(temperature), VnNewRect(156, 77, 312, 130)));
  EXPECT_EQ(TextOf(demo_->FirstMenuItem->Next->CaptionText), "Temperature and Humidity");
  // An entry dropped after the rotation, chosen (a late signal): nothing,
  // and no endless copying of the column.
  ClimateClimate_MenuItemSelected(demo_, VnObj(original));
  EXPECT_EQ(MenuNumbers(), (std::vector<int32_t>{2, 0, 1}));
  EXPECT_FALSE(demo_->MenuEffect._Super.Enabled);
  VnUnlockObject(VnObj(original));
  Golden("climate_menu_rotated");

  Tap(60, 30);
  EXPECT_EQ(MenuNumbers(), (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(BoundsOf(demo_->FirstMenuItem).Y1, 12);
  // A choice while the column turns is ignored.
  screen_.Touch(0, 60, 95, 1);
  screen_.Run(60);
  screen_.Touch(0, 60, 95, 3);
  screen_.Run(50);
  Tap(60, 160);
  EXPECT_EQ(MenuNumbers(), (std::vector<int32_t>{0, 1, 2}));
}

// The slider slides in beside the tapped tile of each kind (degrees,
// percent, a wide hours tile, a narrow hours tile), the tile moving to the
// left edge; OK slides it out and the tile returns.
TEST_F(ClimateScreen, SliderBesideEachKindOfTile) {
  struct Case {
    const char* Golden;
    int32_t MenuRow;  // the row to bring to the top first, 0: none
    int32_t Tile;
    const char* Caption;
    int32_t Min, Max;
  };
  // The menu turns as it goes: after the dwell entry (row 1) came up, the
  // heating and cooling entry is in row 1.
  const Case cases[] = {{"climate_edit_temperature", 0, 0, "Temperature", 0, 90},
                        {"climate_edit_humidity", 0, 1, "Humidity", 0, 100},
                        {"climate_edit_dwell", 1, 0, "Dwell Time", 10, 480},
                        {"climate_edit_cooling", 1, 1, "Cooling Time", 10, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Golden);
    if (c.MenuRow) Tap(60, 12 + 65 * c.MenuRow + 20);
    ClimateDataItem* tile = Tile(0, c.Tile);
    ASSERT_EQ(Utf8(tile->Caption), c.Caption);
    const VnRect home = BoundsOf(tile);
    Tap(home.X1 + 40, 30);
    ClimateSliderItem* slider = demo_->Slider;
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(demo_->EditedItem, tile);
    EXPECT_TRUE(SameRect(BoundsOf(slider), VnNewRect(128, 12, 440, 65))) << Rect(BoundsOf(slider));
    EXPECT_EQ(BoundsOf(tile).X1, 16);
    EXPECT_EQ(slider->MinValue, c.Min);
    EXPECT_EQ(slider->MaxValue, c.Max);
    EXPECT_EQ(slider->Value, VnOnGet(tile->DataPoint));
    Golden(c.Golden);
    Tap(426, 38);  // OK
    EXPECT_EQ(demo_->Slider, nullptr);
    EXPECT_TRUE(SameRect(BoundsOf(tile), home));
  }
}

// + and - step to the next multiple of 10 and stop at the limits; each
// writes the device's property; a drag moves the value by the distance
// over the scale's free length (209 pixels at the shown size, 312 x 53).
TEST_F(ClimateScreen, SliderButtonsAndDrag) {
  ClimateDeviceClass_OnSetNominalTemp(device_, 43);
  Tap(200, 30);
  ClimateSliderItem* slider = demo_->Slider;
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->Value, 43);
  struct Button {
    int32_t X, Y;
  };
  const Button plus = {140, 20}, minus = {140, 55};
  const struct {
    const Button* Press;
    int32_t Before, After;
  } steps[] = {{&plus, 43, 50}, {&minus, 43, 40}, {&minus, 40, 30}, {&plus, 85, 90},
               {&plus, 90, 90}, {&minus, 5, 0},   {&minus, 0, 0},   {&plus, 0, 10}};
  for (const auto& s : steps) {
    ClimateDeviceClass_OnSetNominalTemp(device_, s.Before);
    screen_.Run(20);
    ASSERT_EQ(slider->Value, s.Before);
    Tap(s.Press->X, s.Press->Y, 400);  // apart enough not to count as a double tap
    EXPECT_EQ(slider->Value, s.After) << "from " << s.Before;
    EXPECT_EQ(device_->NominalTemp, s.After);
  }
  // The thumb of 30 (of 0..90) lies at 39 + 30 * 209 / 90 = 108 in the
  // slider, 236 on the screen.
  ClimateDeviceClass_OnSetNominalTemp(device_, 30);
  screen_.Run(20);
  const VnRect thumb = BoundsOf(&slider->Thumb);
  EXPECT_EQ(thumb.X1, 39 + 30 * 209 / 90);
  // Pressed on the thumb's centre (x 248 on the screen), dragged 60 pixels
  // to the right.
  ASSERT_EQ(128 + thumb.X1 + 12, 248);
  screen_.RunTouchScript(R"(
      0 0 248 38 down
     20 0 258 38 move
     40 0 268 38 move
     60 0 278 38 move
     80 0 288 38 move
    100 0 298 38 move
    120 0 308 38 move
    140 0 308 38 up
  )");
  screen_.Run(100);
  EXPECT_EQ(slider->Value, 30 + 90 * 60 / 209);
  EXPECT_EQ(device_->NominalTemp, slider->Value);
  // Another tile chosen while the slider is open (the slider covers the
  // top row: as the script does it) changes nothing.
  ClimateDataItem_AutoDemo(Tile(0, 1), nullptr);
  screen_.Run(600);
  EXPECT_EQ(demo_->Slider, slider);
  EXPECT_EQ(demo_->EditedItem, Tile(0, 0));
}

// Start: the diagram spreads over the menu and uncovers the status bar;
// menu, tiles and sliders are locked; the countdown runs. Stop: back.
TEST_F(ClimateScreen, RunningWithTheCountdown) {
  Tap(200, 30);
  ASSERT_NE(demo_->Slider, nullptr);
  Tap(80, 240);
  EXPECT_TRUE(device_->Running);
  EXPECT_EQ(demo_->Slider, nullptr) << "an open slider slides out";
  EXPECT_TRUE(SameRect(BoundsOf(&demo_->Diagram), ClimateChartStartPos));
  EXPECT_EQ(TextOf(demo_->StartButton.CaptionText), "Stop");
  screen_.Run(9000);
  // 40 minutes of 315: 4:35h left.
  EXPECT_EQ(device_->RemainingTime, 275);
  EXPECT_EQ(TextOf(demo_->StatusBar.RemainingText), "4:35h");
  EXPECT_EQ(TextOf(demo_->StatusBar.TempText), "79°C");
  EXPECT_TRUE(demo_->Diagram.CursorLine._Super._Super.ViewState & CoreViewStateVisible);
  // The cursor, 2 pixels wide, at 40 of 600 minutes of the graph (24,12)-(468,183).
  EXPECT_TRUE(SameRect(BoundsOf(&demo_->Diagram.CursorLine),
                       VnNewRect(24 + 444 * 40 / 600, 12, 24 + 444 * 40 / 600 + 2, 183)));
  Golden("climate_running");

  ClimateMenuItem_AutoDemo(demo_->FirstMenuItem->Next, nullptr);
  ClimateDataItem_AutoDemo(Tile(0, 0), nullptr);
  screen_.Run(600);
  EXPECT_EQ(MenuNumbers(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(demo_->Slider, nullptr);

  Tap(80, 240);
  EXPECT_FALSE(device_->Running);
  EXPECT_TRUE(SameRect(BoundsOf(&demo_->Diagram), ClimateChartStopPos));
  EXPECT_EQ(TextOf(demo_->StartButton.CaptionText), "Start");
}

// The shortest programme (30 minutes, 7.5 s) ends by itself: the diagram
// returns and the button shows "Start" again.
TEST_F(ClimateScreen, ProgrammeEndsByItself) {
  ClimateDeviceClass_OnSetHeatTime(device_, 10);
  ClimateDeviceClass_OnSetDwellTime(device_, 10);
  ClimateDeviceClass_OnSetCoolTime(device_, 10);
  Tap(80, 240, 300);
  ASSERT_TRUE(device_->Running);
  screen_.Run(6500);
  EXPECT_TRUE(device_->Running);
  EXPECT_TRUE(SameRect(BoundsOf(&demo_->Diagram), ClimateChartStartPos));
  screen_.Run(1500);
  EXPECT_FALSE(device_->Running);
  EXPECT_EQ(device_->RemainingTime, 0);
  EXPECT_TRUE(SameRect(BoundsOf(&demo_->Diagram), ClimateChartStopPos));
  EXPECT_EQ(TextOf(demo_->StartButton.CaptionText), "Start");
  EXPECT_FALSE(demo_->Diagram.CursorLine._Super._Super.ViewState & CoreViewStateVisible);
}

// The script of 30 one-second steps, checked 900 ms after each step (its
// effects done), then once more around.
TEST_F(ClimateScreen, AutomaticScript) {
  struct Expect {
    int32_t First;     // MenuNumber of the top entry
    const char* Slider;  // caption of the edited tile, "" for none
    int32_t Nominal, Dwell, Heat;
    bool Running;
  };
  const Expect table[30] = {
      {0, "", 79, 240, 30, false},            {1, "", 79, 240, 30, false},
      {2, "", 79, 240, 30, false},            {0, "", 79, 240, 30, false},
      {0, "Temperature", 79, 240, 30, false}, {0, "Temperature", 65, 240, 30, false},
      {0, "Temperature", 75, 240, 30, false}, {0, "Temperature", 79, 240, 30, false},
      {1, "", 79, 240, 30, false},            {1, "Dwell Time", 79, 240, 30, false},
      {1, "Dwell Time", 79, 110, 30, false},  {1, "Dwell Time", 79, 100, 30, false},
      {1, "Dwell Time", 79, 80, 30, false},   {1, "Dwell Time", 79, 70, 30, false},
      {2, "", 79, 70, 30, false},             {2, "Heating Time", 79, 70, 30, false},
      {2, "Heating Time", 79, 70, 25, false}, {2, "Heating Time", 79, 70, 20, false},
      {2, "Heating Time", 79, 70, 15, false}, {0, "", 79, 70, 15, false},
      {0, "", 79, 70, 15, true},              {0, "", 79, 70, 15, true},
      {0, "", 79, 70, 15, true},              {0, "", 79, 70, 15, true},
      {0, "", 79, 70, 15, true},              {0, "", 79, 70, 15, true},
      {0, "", 79, 70, 15, true},              {0, "", 79, 70, 15, true},
      {0, "", 79, 70, 15, true},              {0, "", 79, 70, 15, false}};
  CoreTimer_OnSetEnabled(&demo_->AutoDemoTimer, 1);
  screen_.Run(900);
  for (int32_t step = 0; step < 30; step++) {
    SCOPED_TRACE("step " + std::to_string(step));
    screen_.Run(1000);
    const Expect& e = table[step];
    EXPECT_EQ(demo_->AutoDemoStep, step == 29 ? 0 : step + 1);
    EXPECT_EQ(demo_->FirstMenuItem->MenuNumber, e.First);
    EXPECT_EQ(MenuNumbers().size(), 3u);
    EXPECT_EQ(demo_->Slider ? Utf8(demo_->EditedItem->Caption) : std::string(), e.Slider);
    if (demo_->Slider) EXPECT_EQ(demo_->Slider->Value, VnOnGet(demo_->EditedItem->DataPoint));
    EXPECT_EQ(device_->NominalTemp, e.Nominal);
    EXPECT_EQ(device_->DwellTime, e.Dwell);
    EXPECT_EQ(device_->HeatTime, e.Heat);
    EXPECT_EQ(device_->Running != 0, e.Running);
    EXPECT_EQ(device_->Timer.Enabled != 0, e.Running);
    EXPECT_TRUE(SameRect(BoundsOf(&demo_->Diagram),
                         e.Running ? ClimateChartStartPos : ClimateChartStopPos));
    if (step == 25) {
      // 20 s after the start at step 20 (the programme: 15 + 70 + 45).
      EXPECT_EQ(device_->RemainingTime, 130 - 23);
      EXPECT_EQ(TextOf(demo_->StartButton.CaptionText), "Stop");
    }
  }
  // Around again: the entry with MenuNumber 0 is on top already.
  screen_.Run(2000);
  EXPECT_EQ(demo_->AutoDemoStep, 2);
  EXPECT_EQ(demo_->FirstMenuItem->MenuNumber, 1);
  CoreTimer_OnSetEnabled(&demo_->AutoDemoTimer, 0);
  screen_.Run(3000);
  EXPECT_EQ(demo_->AutoDemoStep, 2);
  EXPECT_EQ(device_->NominalTemp, 79);
}

TEST_F(ClimateScreen, Census) {
  vntest::ClassCensus({VN_CENSUS(ClimateDeviceClass), VN_CENSUS(ClimateMenuItem),
                       VN_CENSUS(ClimateDataItem), VN_CENSUS(ClimateButton),
                       VN_CENSUS(ClimateSliderItem), VN_CENSUS(ClimateStartButton),
                       VN_CENSUS(ClimateStatusBar), VN_CENSUS(ClimateDiagram),
                       VN_CENSUS(ClimateClimate)});
}

}  // namespace
