// The accelerator demo screen: its members after the first layout, the
// scene change (counts of 0 and 100, items added and left falling), the
// scene search with wrap-around, the "Next" button and the scene timer, the
// frame-rate and load texts once a second, the class census, and a golden
// image of every scene at a fixed virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accelerator_fixture.h"
#include "support/vnclass_census.h"
#include "support/vngolden.h"

namespace {

using vntest::AcceleratorFixture;
using vntest::RandomRecorder;

class AcceleratorScreen : public AcceleratorFixture {
 protected:
  static void SetCounts(AcceleratorAccelerator* aDemo, const int32_t (&aCounts)[6]) {
    AcceleratorAccelerator_OnSetItemsScene1(aDemo, aCounts[0]);
    AcceleratorAccelerator_OnSetItemsScene2(aDemo, aCounts[1]);
    AcceleratorAccelerator_OnSetItemsScene3(aDemo, aCounts[2]);
    AcceleratorAccelerator_OnSetItemsScene4(aDemo, aCounts[3]);
    AcceleratorAccelerator_OnSetItemsScene5(aDemo, aCounts[4]);
    AcceleratorAccelerator_OnSetItemsScene6(aDemo, aCounts[5]);
  }
  static bool Visible(CoreView* aView) { return (aView->ViewState & CoreViewStateVisible) != 0; }
};

TEST_F(AcceleratorScreen, FirstLayoutShowsTheAlpha8Scene) {
  AcceleratorAccelerator* demo = NewDemo();
  EXPECT_EQ(demo->Scene, 6);
  EXPECT_EQ(Text(demo->SceneTitle), "Alpha8 Bitmap");
  EXPECT_EQ(demo->Factory.Kind, 6);
  EXPECT_EQ(demo->Factory.NoOfItems, 8);
  for (int32_t count : {demo->ItemsScene1, demo->ItemsScene2, demo->ItemsScene3, demo->ItemsScene4,
                        demo->ItemsScene5, demo->ItemsScene6})
    EXPECT_EQ(count, 8);

  struct Shown {
    const ViewsText* View;
    const char* String;
    bool Visible;
  };
  const Shown texts[] = {{&demo->FramerateLabel, "Framerate", true},
                         {&demo->FramerateText, "0 fps", true},
                         {&demo->CpuLoadLabel, "CPU Load", false},
                         {&demo->CpuLoadText, "0 %%", false},
                         {&demo->ScenarioLabel, "Scenario", true},
                         {&demo->AcceleratorLabel, "Graphics Accelerator", false}};
  for (const Shown& t : texts) {
    SCOPED_TRACE(t.String);
    EXPECT_EQ(Text(*t.View), t.String);
    EXPECT_EQ(Visible(VnBase<CoreView>(const_cast<ViewsText*>(t.View))), t.Visible);
  }
  EXPECT_TRUE(demo->AcceleratorLabel.WrapText);
  EXPECT_EQ(demo->FramerateLabel.Font->Ascent, 13);
  EXPECT_EQ(demo->FramerateText.Font->Ascent, 28);
  EXPECT_EQ(demo->SceneTitle.Font->Ascent, 19);
  EXPECT_FALSE(Visible(VnBase<CoreView>(&demo->AcceleratorSwitch)));
  EXPECT_EQ(VnBase<CoreGroup>(demo)->Focus, VnBase<CoreView>(&demo->NextButton));

  EXPECT_TRUE(demo->PerformanceTimer.Enabled);
  EXPECT_EQ(demo->PerformanceTimer.Period, 1000);
  EXPECT_FALSE(demo->SceneTimer.Enabled);
  EXPECT_EQ(demo->SceneTimer.Period, 5000);
  // The hidden switch shows the device's switch.
  EXPECT_EQ(demo->Device, VnAutoObject<GraphicsSystemDeviceClass>(&GraphicsSystemDevice));
  EXPECT_TRUE(demo->AcceleratorSwitch.IsOn);
}

// ChangeScene: the count of a scene (scene 0 always 16, above 64 as 64),
// false with nothing changed for a count of 0 or less and outside 0..6;
// only the items added are created (above the area).
TEST_F(AcceleratorScreen, ChangeSceneCounts) {
  struct Case {
    int32_t Scene;
    int32_t Count;  // of scenes 1 to 6
    bool Result;
    int32_t NoOfItems;
    int32_t Kind;
    const char* Title;
    size_t Created;
  };
  const Case cases[] = {
      {0, 0, true, 16, 0, "Rectangle Fill", 8},  // from 8 items
      {1, 100, true, 64, 1, "Rectangle Blend", 48},
      {2, 64, true, 64, 2, "RGB565 Bitmap", 0},
      {3, 0, false, 64, 2, "RGB565 Bitmap", 0},
      {4, -3, false, 64, 2, "RGB565 Bitmap", 0},
      {7, 8, false, 64, 2, "RGB565 Bitmap", 0},
      {-1, 8, false, 64, 2, "RGB565 Bitmap", 0},
      {4, 5, true, 5, 3, "RGB565 Bitmap + Opacity", 0},
      {3, 6, true, 6, 4, "Native Bitmap", 1},
      {5, 6, true, 6, 5, "Native Bitmap + Opacity", 0},
      {6, 65, true, 64, 6, "Alpha8 Bitmap", 58},
  };
  AcceleratorAccelerator* demo = NewDemo();
  AcceleratorGraphicsFactory* factory = &demo->Factory;
  for (const Case& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.Scene) + " count " + std::to_string(c.Count));
    SetCounts(demo, {c.Count, c.Count, c.Count, c.Count, c.Count, c.Count});
    const int32_t before = factory->NoOfItems;
    RandomRecorder recorder(RandomRecorder::Lowest);
    EXPECT_EQ(AcceleratorAccelerator_ChangeScene(demo, c.Scene) != 0, c.Result);
    EXPECT_EQ(factory->NoOfItems, c.NoOfItems);
    EXPECT_EQ(factory->Kind, c.Kind);
    EXPECT_EQ(Text(demo->SceneTitle), c.Title);
    // Each new item drawn with the scene's kind, starting above the area.
    size_t created = 0;
    for (int32_t i = before; i < factory->NoOfItems; i++, created++) {
      EXPECT_EQ(factory->ItemKind[i], c.Kind) << i;
      EXPECT_EQ(factory->ItemPos[i].Y, -factory->ItemSize[i].Y) << i;
    }
    EXPECT_EQ(created, c.Created);
    EXPECT_EQ(recorder.Draws().empty(), c.Created == 0);
  }
}

// From 16 items to 6: items 6..15 keep their kind and fall on until they
// leave the area; then they stay there and are not drawn again.
TEST_F(AcceleratorScreen, ItemsBeyondTheNewCountFallOut) {
  AcceleratorAccelerator* demo = NewDemo();
  AcceleratorGraphicsFactory* factory = &demo->Factory;
  ASSERT_TRUE(AcceleratorAccelerator_ChangeScene(demo, 0));
  screen_.Run(300);
  SetCounts(demo, {6, 6, 6, 6, 6, 6});
  ASSERT_TRUE(AcceleratorAccelerator_ChangeScene(demo, 1));
  EXPECT_EQ(factory->NoOfItems, 6);
  int32_t live = 0;
  for (int i = 6; i < 16; i++) {
    EXPECT_EQ(factory->ItemKind[i], 0) << i;
    live += factory->ItemPos[i].Y <= kH;
  }
  EXPECT_GT(live, 0);
  screen_.Run(1000);  // slowest fall: 1 pixel a frame, at most 232 + 154 frames
  for (int i = 6; i < 16; i++) EXPECT_GT(factory->ItemPos[i].Y, kH) << i;
  const VnPoint parked = factory->ItemPos[10];
  screen_.Run(20);
  EXPECT_EQ(vntest::Pt(factory->ItemPos[10]), vntest::Pt(parked));
  for (int i = 0; i < 6; i++) EXPECT_LE(factory->ItemPos[i].Y, kH) << "recycled " << i;
}

// NextScene: the next scene that accepts, after 6 comes 0; scenes with a
// count of 0 are skipped; with every count 0 it always comes back to
// scene 0, "Rectangle Fill".
TEST_F(AcceleratorScreen, SceneSearchWrapsAround) {
  struct Case {
    const char* Name;
    int32_t Counts[6];
    int32_t Start;
    std::vector<int32_t> Scenes;
  };
  const Case cases[] = {
      {"all eight", {8, 8, 8, 8, 8, 8}, 6, {0, 1, 2, 3, 4, 5, 6, 0}},
      {"every count 0", {0, 0, 0, 0, 0, 0}, 6, {0, 0, 0}},
      {"only scene 4", {0, 0, 0, 9, 0, 0}, 6, {0, 4, 0, 4}},
      {"skips 2 and 6", {8, 0, 8, 8, 8, 0}, 4, {5, 0, 1, 3, 4}},
      {"scene 6 at 100", {0, 0, 0, 0, 0, 100}, 0, {6, 0, 6}},
  };
  AcceleratorAccelerator* demo = NewDemo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetCounts(demo, c.Counts);
    demo->Scene = c.Start;
    std::vector<int32_t> scenes;
    for (size_t i = 0; i < c.Scenes.size(); i++) {
      AcceleratorAccelerator_NextScene(demo, nullptr);
      scenes.push_back(demo->Scene);
    }
    EXPECT_EQ(scenes, c.Scenes);
  }
  SetCounts(demo, {0, 0, 0, 0, 0, 0});
  AcceleratorAccelerator_NextScene(demo, nullptr);
  EXPECT_EQ(Text(demo->SceneTitle), "Rectangle Fill");
  EXPECT_EQ(demo->Factory.NoOfItems, 16);
}

// The "Next" button, the scene timer while enabled (every 5 s), and a new
// size of the screen each advance the scene once.
TEST_F(AcceleratorScreen, NextButtonSceneTimerAndLayout) {
  AcceleratorAccelerator* demo = NewDemo();
  ASSERT_EQ(demo->Scene, 6);
  screen_.Touch(0, 420, 245, 1);
  screen_.Run(80);
  screen_.Touch(0, 420, 245, 3);
  screen_.Run(10);
  EXPECT_EQ(demo->Scene, 0);
  EXPECT_EQ(Text(demo->SceneTitle), "Rectangle Fill");

  CoreTimer_OnSetEnabled(&demo->SceneTimer, 1);
  screen_.Run(4990);
  EXPECT_EQ(demo->Scene, 0);
  screen_.Run(20);
  EXPECT_EQ(demo->Scene, 1);
  screen_.Run(5000);
  EXPECT_EQ(demo->Scene, 2);
  CoreTimer_OnSetEnabled(&demo->SceneTimer, 0);
  screen_.Run(6000);
  EXPECT_EQ(demo->Scene, 2);

  CoreRectView__OnSetBounds(VnBase<CoreRectView>(demo), VnNewRect(0, 0, 480, 270));
  screen_.Run(5);
  EXPECT_EQ(demo->Scene, 3);
}

// Once a second the frame-rate text shows the frames the root counted
// since the last time, followed by " fps"; the load text reads "0 %%" in
// pure green (no load measured).
TEST_F(AcceleratorScreen, FrameRateTextOnceASecond) {
  AcceleratorAccelerator* demo = NewDemo();
  // A mark in the text shows each time the slot writes it, even unchanged.
  ViewsText_OnSetString(&demo->FramerateText, vntest::Str("?"));
  std::vector<std::string> texts;
  std::vector<int32_t> times;
  std::vector<int32_t> frames;
  int32_t mark = screen_.Frames();
  for (int32_t ms = 1; ms <= 4000; ms++) {
    screen_.Run(1);
    if (Text(demo->FramerateText) == "?") continue;
    texts.push_back(Text(demo->FramerateText));
    times.push_back(ms);
    frames.push_back(screen_.Frames() - mark);
    mark = screen_.Frames();
    ViewsText_OnSetString(&demo->FramerateText, vntest::Str("?"));
  }
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "0 fps") << "the root's first count starts the measurement";
  for (size_t i = 1; i < texts.size(); i++) {
    EXPECT_EQ(times[i] - times[i - 1], 1000) << i;
    EXPECT_EQ(texts[i], std::to_string(frames[i]) + " fps") << i;
  }
  // Every iteration of the loop drew a frame: 1000 a second in virtual time.
  EXPECT_EQ(texts[3], "1000 fps");
  EXPECT_EQ(Text(demo->CpuLoadText), "0 %%");
  EXPECT_EQ(vntest::Rgba(demo->CpuLoadText.Color), "(0,255,0,255)");
}

// The hidden switch follows the device's AcceleratorActive.
TEST_F(AcceleratorScreen, SwitchFollowsTheDevice) {
  AcceleratorAccelerator* demo = NewDemo();
  GraphicsSystemDeviceClass* device = demo->Device;
  EXPECT_TRUE(GraphicsSystemDeviceClass_OnGetAcceleratorActive(device));
  EXPECT_EQ(GraphicsSystemDeviceClass_GetCpuLoad(device), 0u);
  GraphicsSystemDeviceClass_OnSetAcceleratorActive(device, 0);
  screen_.Run(5);
  EXPECT_FALSE(demo->AcceleratorSwitch.IsOn) << "the switch follows the device";
  GraphicsSystemDeviceClass_OnSetAcceleratorActive(device, 1);
  screen_.Run(5);
  EXPECT_TRUE(demo->AcceleratorSwitch.IsOn);
}

TEST_F(AcceleratorScreen, Census) {
  vntest::ClassCensus({VN_CENSUS(AcceleratorGraphicsFactory), VN_CENSUS(AcceleratorAccelerator)});
}

// Every scene at a fixed virtual time: the screen after its first layout,
// then each scene shown for 3 s (items of the scene before may still be
// leaving), drawn with a fixed pseudo-random sequence. Frames come every
// 16 ms, as on a board whose drawing takes that long: the frame-rate text
// then reads a figure such a board shows.
TEST_F(AcceleratorScreen, GoldenEveryScene) {
  RandomRecorder recorder(RandomRecorder::Sequence(19));
  AcceleratorAccelerator* demo = NewDemo();
  SetCounts(demo, {6, 6, 6, 6, 6, 6});
  auto paced = [&](int32_t aMilliseconds) {
    for (int32_t t = 0; t < aMilliseconds; t += 16) {
      vntest::AdvanceTicks(16);
      screen_.Iterate();
    }
    recorder.Clear();
  };
  const char* names[] = {"accelerator_scene0_fill",           "accelerator_scene1_blend",
                         "accelerator_scene2_rgb565",         "accelerator_scene3_native",
                         "accelerator_scene4_rgb565_opacity", "accelerator_scene5_native_opacity",
                         "accelerator_scene6_alpha8"};
  paced(3000);
  for (int32_t scene = 0; scene < 7; scene++) {
    SCOPED_TRACE(names[scene]);
    AcceleratorAccelerator_NextScene(demo, nullptr);
    ASSERT_EQ(demo->Scene, scene);
    paced(3000);
    vntest::ExpectGolden(names[scene], screen_.Front(), vntest::RootScreen::kWidth,
                         vntest::RootScreen::kHeight, vntest::RootScreen::kWidth);
  }
  EXPECT_EQ(Text(demo->FramerateText), "62 fps");
}

}  // namespace
