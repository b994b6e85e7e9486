// The washer's drum selectors on a root in virtual time, touched through
// the root: the side lists in step with the main list, taps on neighbour
// rows, the hand-over to the slide handler, the neighbours fading after
// the rest, the temperature colour, the time drums and the automatic step;
// and the census of every class of the unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Washer.h"
#include "support/core/washer_probe.h"
#include "support/core/washer_screen.h"
#include "support/vnclass_census.h"

namespace {

std::string Ascii(VnString aString) {
  std::string out;
  for (int32_t i = 0; VnGetStringChar(aString, i) != 0; i++)
    out += static_cast<char>(VnGetStringChar(aString, i));
  return out;
}

// The captions of a list's item views that lie within the list, top down.
template <class Item>
std::vector<std::string> Shown(CoreVerticalList* aList) {
  std::vector<std::string> shown;
  const VnRect bounds = VnBase<CoreRectView>(aList)->Bounds;
  const int32_t height = bounds.Y2 - bounds.Y1;
  for (CoreView* v = VnBase<CoreGroup>(aList)->FirstView; v; v = v->NextView) {
    const VnRect r = VnBase<CoreRectView>(VnDown<Item>(VnObj(v)))->Bounds;
    if (r.Y2 > 0 && r.Y1 < height) shown.push_back(Ascii(VnDown<Item>(VnObj(v))->Caption));
  }
  return shown;
}

class WasherDrums : public vntest::WasherFixture {
 protected:
  // The programme drum at the origin, resting on aEntry.
  WasherProgList* Programmes(int32_t aEntry) {
    WasherProgList* drum = Place<WasherProgList>(VnNewRect(0, 0, 126, 240));
    Rest(&drum->MainList, aEntry);
    WasherDeviceClass_OnSetProgramNumber(drum->Device, aEntry);
    return drum;
  }
  void Rest(CoreVerticalList* aMain, int32_t aEntry) {
    CoreVerticalList_OnSetScrollOffset(aMain, -96 * aEntry);
    screen_.Run(20);
  }
  // A press that waits until the neighbours are shown, then the release.
  void SlowTap(int32_t aX, int32_t aY) {
    Down(aX, aY);
    screen_.Run(400);
    Up(aX, aY);
  }
  static int32_t Opacity(CoreVerticalList* aList) { return VnBase<CoreGroup>(aList)->Opacity; }
};

TEST_F(WasherDrums, Census) {
  vntest::ClassCensus(
      {VN_CENSUS(WasherDeviceClass), VN_CENSUS(WasherProgItemL), VN_CENSUS(WasherSpinItemL),
       VN_CENSUS(WasherOptItemL),    VN_CENSUS(WasherHourItemL), VN_CENSUS(WasherMinItemL),
       VN_CENSUS(WasherTempItemL),   VN_CENSUS(WasherProgItemS), VN_CENSUS(WasherTempItemS),
       VN_CENSUS(WasherSpinItemS),   VN_CENSUS(WasherOptItemS),  VN_CENSUS(WasherHourItemS),
       VN_CENSUS(WasherMinItemS),    VN_CENSUS(WasherProgList),  VN_CENSUS(WasherTempList),
       VN_CENSUS(WasherSpinList),    VN_CENSUS(WasherOptList),   VN_CENSUS(WasherTimeList),
       VN_CENSUS(WasherStartButton), VN_CENSUS(WasherWasher)});
}

// The edges of the small items stay at their sides when an item is given
// another width: the right edges (the hour's divider among them) at the
// right, the left edges at the left.
TEST_F(WasherDrums, EdgesOfTheSmallItemsFollowTheirSide) {
  struct Case {
    const char* Name;
    CoreGroup* Item;
    ViewsRectangle* Left;
    ViewsRectangle* Right;
    int32_t LeftWidth, RightWidth;
  };
  WasherProgItemS* prog = VnNew<WasherProgItemS>();
  WasherOptItemS* opt = VnNew<WasherOptItemS>();
  WasherHourItemS* hour = VnNew<WasherHourItemS>();
  WasherMinItemS* minute = VnNew<WasherMinItemS>();
  const Case cases[] = {
      {"programme", VnBase<CoreGroup>(prog), &prog->LeftEdge, &prog->RightEdge, 2, 2},
      {"option", VnBase<CoreGroup>(opt), nullptr, &opt->RightEdge, 0, 2},
      {"hour", VnBase<CoreGroup>(hour), nullptr, &hour->RightEdge, 0, 1},
      {"minute", VnBase<CoreGroup>(minute), &minute->LeftEdge, &minute->RightEdge, 1, 2},
  };
  for (const Case& c : cases)
    CoreGroup__Add(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(c.Item), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(c.Item), VnNewRect(0, 0, 150, 30));
    screen_.Run(20);
    const VnRect right = VnBase<CoreRectView>(c.Right)->Bounds;
    EXPECT_EQ(right.X1, 150 - c.RightWidth);
    EXPECT_EQ(right.X2, 150);
    EXPECT_EQ(right.Y2, 30);
    if (c.Left) {
      const VnRect left = VnBase<CoreRectView>(c.Left)->Bounds;
      EXPECT_EQ(left.X1, 0);
      EXPECT_EQ(left.X2, c.LeftWidth);
      EXPECT_EQ(left.Y2, 30);
    }
  }
}

// While touched the neighbours appear: the top list ends with the entry
// before the chosen one, the bottom list begins with the one after it.
// After the rest they stay 2 s, then fade in 1 s; the caption returns.
TEST_F(WasherDrums, SideListsShowTheNeighboursWhileTouched) {
  WasherProgList* drum = Programmes(3);
  EXPECT_EQ(Opacity(&drum->TopList), 0);
  Down(60, 120);
  screen_.Run(400);
  EXPECT_EQ(Opacity(&drum->TopList), 255);
  EXPECT_EQ(Opacity(&drum->BottomList), 255);
  EXPECT_EQ(drum->CaptionText.Opacity, 0);
  EXPECT_EQ(drum->TopList.ScrollOffset, 24 * -3 + 72);
  EXPECT_EQ(drum->BottomList.ScrollOffset, 24 * -3 - 24);
  EXPECT_EQ(Shown<WasherProgItemS>(&drum->TopList),
            (std::vector<std::string>{"Hot/Colored Wash", "Easy Care", "Delicates"}));
  EXPECT_EQ(Shown<WasherProgItemL>(&drum->MainList), (std::vector<std::string>{"Sportswear"}));
  EXPECT_EQ(Shown<WasherProgItemS>(&drum->BottomList),
            (std::vector<std::string>{"Wool Handwash", "Eco", "Drain"}));
  Up(60, 120);  // on the band: nothing changes
  screen_.Run(1990);
  EXPECT_EQ(Opacity(&drum->TopList), 255) << "the neighbours stay 2 s";
  EXPECT_EQ(drum->CaptionText.Opacity, 255);
  screen_.Run(1100);
  EXPECT_EQ(Opacity(&drum->TopList), 0);
  EXPECT_EQ(Opacity(&drum->BottomList), 0);
  EXPECT_EQ(drum->Device->ProgramNumber, 3);
  EXPECT_EQ(drum->MainList.ScrollOffset, -288);
}

// Taps on the rows above and below the band select the entry shown there;
// the band and rows beyond the first or last entry select nothing, and the
// programme stays the one the drum shows.
TEST_F(WasherDrums, TapsOnNeighbourRows) {
  struct Case {
    int32_t From;
    int32_t Y;
    int32_t To;
  };
  const Case cases[] = {{3, 120, 3}, {3, 60, 2},  {3, 48, 2},  {3, 47, 1},  {3, 36, 1},  {3, 12, 0},
                        {3, 0, 0},   {3, 168, 4}, {3, 180, 4}, {3, 204, 5}, {3, 228, 6}, {0, 60, 0},
                        {0, 12, 0},  {1, 36, 1},  {7, 180, 7}, {6, 204, 6}, {7, 60, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + " tapped at y " + std::to_string(c.Y));
    WasherProgList* drum = Programmes(c.From);
    SlowTap(60, c.Y);
    EXPECT_EQ(drum->Device->ProgramNumber, c.To) << "stored at the tap";
    screen_.Run(300);
    EXPECT_EQ(drum->MainList.ScrollOffset, -96 * c.To);
    EXPECT_EQ(drum->Device->ProgramNumber, c.To);
    CoreGroup__Remove(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(drum));
    screen_.Run(3100);
  }
}

// The other drums store the entry when the scroll to it ends; a quick tap
// (the neighbours not yet shown) selects nothing.
TEST_F(WasherDrums, TheSpinDrumStoresWhenTheScrollEnds) {
  WasherSpinList* drum = Place<WasherSpinList>(VnNewRect(0, 0, 46, 240));
  SlowTap(20, 200);
  EXPECT_EQ(drum->Device->SpinNumber, 0);
  screen_.Run(300);
  EXPECT_EQ(drum->Device->SpinNumber, 2);
  EXPECT_EQ(drum->MainList.ScrollOffset, -192);
  screen_.Run(3100);
  Tap(20, 180);
  screen_.Run(300);
  EXPECT_EQ(drum->Device->SpinNumber, 2);
  EXPECT_EQ(drum->MainList.ScrollOffset, -192);
}

// A vertical movement of 8 pixels keeps the finger on the tap handler; 9
// pixels hand it to the slide handler, and the tap handler is off until
// the slide ends.
TEST_F(WasherDrums, EightPixelsStayATapNineSlide) {
  struct Case {
    int32_t Dy;
    bool Slides;
  };
  const Case cases[] = {{8, false}, {-8, false}, {9, true}, {-9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dy);
    WasherOptList* drum = Place<WasherOptList>(VnNewRect(0, 0, 92, 240));
    Down(40, 120);
    screen_.Run(20);
    Move(40, 120 + c.Dy / 2);
    Move(40, 120 + c.Dy);
    CoreView* target = screen_.Root()->CursorTargets[0];
    EXPECT_EQ(target, c.Slides ? VnBase<CoreView>(&drum->SlideTouchHandler)
                               : VnBase<CoreView>(&drum->TouchHandler));
    EXPECT_EQ((VnBase<CoreView>(&drum->TouchHandler)->ViewState & CoreViewStateEnabled) != 0,
              !c.Slides);
    if (c.Slides) {
      EXPECT_FALSE(VnBase<EffectsEffect>(&drum->FadeOutEffect)->Enabled) << "the slide has begun";
      EXPECT_EQ(drum->CaptionEffect.Value2, 0);
    }
    Up(40, 120 + c.Dy);
    screen_.Run(1500);
    EXPECT_NE(VnBase<CoreView>(&drum->TouchHandler)->ViewState & CoreViewStateEnabled, 0u)
        << "on again after the rest";
    EXPECT_EQ(drum->MainList.ScrollOffset, 0);
    CoreGroup__Remove(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(drum));
    screen_.Run(3100);
  }
}

// A fling comes to rest on a whole entry and stores it.
TEST_F(WasherDrums, AFlingRestsOnAnEntry) {
  WasherProgList* drum = Programmes(0);
  Fling(60, 200, 120);
  screen_.Run(3000);
  const int32_t offset = drum->MainList.ScrollOffset;
  EXPECT_LT(offset, -96);
  EXPECT_EQ(offset % 96, 0);
  EXPECT_EQ(drum->Device->ProgramNumber, -offset / 96);
  screen_.Run(3100);
  EXPECT_EQ(Opacity(&drum->TopList), 0);
}

// The temperature's value colour: between the stops k and k + 1 by the
// distance of the band's middle from entry k; the stop after the last
// outside. Written through ColorOutlet.
TEST_F(WasherDrums, TemperatureColourOverTheScrollOffset) {
  struct Case {
    int32_t Offset;
    uint32_t Rgb;
  };
  const Case cases[] = {{-96, 0x91C455}, {0, 0x488B80},    {-24, 0x579876},  {48, 0x2A7394},
                        {60, 0x2A7394},  {-480, 0xFD3720}, {-600, 0xFD1A1F}, {200, 0xFD1A1F}};
  WasherTempList* drum = Place<WasherTempList>(VnNewRect(0, 0, 46, 240));
  WasherProbe* probe = VnNew<WasherProbe>();
  VnLockObject(VnObj(probe));
  drum->ColorOutlet = VN_REF(probe, WasherProbe_OnGetColor, WasherProbe_OnSetColor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Offset);
    CoreVerticalList_OnSetScrollOffset(&drum->MainList, c.Offset);
    screen_.Iterate();
    const VnColor v = drum->ValueText.Color;
    EXPECT_EQ((uint32_t)(v.Red << 16 | v.Green << 8 | v.Blue), c.Rgb);
    EXPECT_EQ(v.Alpha, 255);
    EXPECT_EQ(probe->Color.Red, v.Red);
    EXPECT_EQ(probe->Color.Green, v.Green);
    EXPECT_EQ(probe->Color.Blue, v.Blue);
  }
  VnUnlockObject(VnObj(probe));
}

// The temperature drum shows its value in the band while idle and the
// drum only while touched; resting on a new entry shows its name.
TEST_F(WasherDrums, TheTemperatureValueGivesWayToTheDrum) {
  WasherTempList* drum = Place<WasherTempList>(VnNewRect(0, 0, 46, 240));
  EXPECT_EQ(Opacity(&drum->MainList), 0);
  EXPECT_EQ(drum->ValueText.Opacity, 255);
  EXPECT_EQ(Ascii(drum->ValueText.String), "cold");
  SlowTap(20, 180);
  EXPECT_EQ(Opacity(&drum->MainList), 255);
  EXPECT_EQ(drum->ValueText.Opacity, 0);
  screen_.Run(3400);
  EXPECT_EQ(drum->Device->TempNumber, 1);
  EXPECT_EQ(Opacity(&drum->MainList), 0);
  EXPECT_EQ(drum->ValueText.Opacity, 255);
  EXPECT_EQ(VnGetStringChar(drum->ValueText.String, 0), u'3');
  EXPECT_EQ(VnGetStringChar(drum->ValueText.String, 2), u'\u00B0');
}

// The gradient of the temperature's large items: stop k at the top, k + 1
// at the bottom.
TEST_F(WasherDrums, TemperatureItemsAreGradients) {
  WasherTempList* drum = Place<WasherTempList>(VnNewRect(0, 0, 46, 240));
  Rest(&drum->MainList, 2);
  for (CoreView* v = VnBase<CoreGroup>(&drum->MainList)->FirstView; v; v = v->NextView) {
    WasherTempItemL* item = VnDown<WasherTempItemL>(VnObj(v));
    const VnRect r = VnBase<CoreRectView>(item)->Bounds;
    if (r.Y1 != 0) continue;
    EXPECT_EQ(Ascii(item->Caption), "40\xB0");
    EXPECT_EQ(item->Background.ColorTL.Red, WasherTempColor2.Red);
    EXPECT_EQ(item->Background.ColorTR.Green, WasherTempColor2.Green);
    EXPECT_EQ(item->Background.ColorBL.Red, WasherTempColor3.Red);
    EXPECT_EQ(item->Background.ColorBR.Blue, WasherTempColor3.Blue);
    return;
  }
  ADD_FAILURE() << "no item in the band";
}

// The automatic step turns to the next entry, and after the last back to
// the first.
TEST_F(WasherDrums, TheAutomaticStepWrapsAfterTheLastEntry) {
  WasherProgList* drum = Programmes(6);
  for (int32_t expected : {7, 0, 1}) {
    VnPostSignal(VN_SLOT(drum, WasherProgList_AutoDemo), VnObj(screen_.Root()));
    screen_.Run(400);
    EXPECT_EQ(drum->Device->ProgramNumber, expected);
    EXPECT_EQ(drum->MainList.ScrollOffset, -96 * expected);
    EXPECT_EQ(Opacity(&drum->TopList), 255) << "the neighbours shown";
  }
}

// The time drums: hours in decimal, minutes with two digits; a tap on
// either drum's rows sets its number; the neighbours' appearance and
// disappearance are posted once each, the duration text gives way.
TEST_F(WasherDrums, TheTimeDrums) {
  WasherTimeList* time = Place<WasherTimeList>(VnNewRect(0, 0, 126, 216));
  WasherProbe* probe = VnNew<WasherProbe>();
  VnLockObject(VnObj(probe));
  time->ListAppearSlot = VN_SLOT(probe, WasherProbe_onSignal);
  time->ListDisappearSlot = VN_SLOT(probe, WasherProbe_onNotify);
  Rest(&time->MainListH, 9);
  Rest(&time->MainListM, 5);
  SlowTap(30, 180);
  EXPECT_EQ(probe->Signalled, 1);
  EXPECT_EQ(time->DurationText.Opacity, 0);
  screen_.Run(300);
  EXPECT_EQ(time->Device->Hour, 10);
  EXPECT_EQ(time->Device->Minute, 5);
  EXPECT_EQ(Shown<WasherHourItemL>(&time->MainListH), (std::vector<std::string>{"10"}));
  EXPECT_EQ(Shown<WasherMinItemL>(&time->MainListM), (std::vector<std::string>{"05"}));
  EXPECT_EQ(Shown<WasherMinItemS>(&time->TopListM), (std::vector<std::string>{"02", "03", "04"}));
  EXPECT_EQ(Shown<WasherHourItemS>(&time->BottomListH), (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(Opacity(&time->TopListM), 255);
  SlowTap(90, 30);
  screen_.Run(300);
  EXPECT_EQ(time->Device->Minute, 3);
  EXPECT_EQ(probe->Signalled, 1) << "the neighbours were still shown";
  screen_.Run(3300);
  EXPECT_EQ(probe->Notified, 1);
  EXPECT_EQ(Opacity(&time->TopListM), 0);
  EXPECT_EQ(Opacity(&time->BottomListH), 0);
  EXPECT_EQ(time->DurationText.Opacity, 255);
  VnUnlockObject(VnObj(probe));
}

}  // namespace
