// The unit WidgetSet: its five bitmaps as converted at build time (sizes,
// frames, format, one look per state, nine-part geometry), the widget
// configurations with their defaults and setters, the three Lime
// appearances as auto objects, and the census of the classes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WidgetSet.h"
#include "WidgetSetCheckBoxSmall.h"
#include "WidgetSetHorizontalSliderTrackSmall.h"
#include "WidgetSetPushButtonMedium.h"
#include "WidgetSetSwitchMedium.h"
#include "WidgetSetThumbKnobSmall.h"
#include "support/core/counting_probe.h"
#include "support/vnclass_census.h"
#include "support/vnclasslib_fixture.h"
#include "vngfx.h"

namespace {

// Red sits in the lowest byte, then green, blue and alpha in the highest, so hex constants in
// these tests read alpha-blue-green-red from left to right; e.g. 0xFF706E6C gives red 0x6C, as
// LimePushButtonAppearance checks.
VnColor ColorOf(uint32_t aValue) {
  return VnColor{(uint8_t)aValue, (uint8_t)(aValue >> 8), (uint8_t)(aValue >> 16),
                 (uint8_t)(aValue >> 24)};
}
// ValueOf is the inverse of ColorOf, so ValueOf(ColorOf(v)) == v for every v; packing a colour
// into one integer lets EXPECT_EQ compare all four channels at once and print one hex value on
// failure.
uint32_t ValueOf(VnColor aColor) {
  return (uint32_t)aColor.Red | (uint32_t)aColor.Green << 8 | (uint32_t)aColor.Blue << 16 |
         (uint32_t)aColor.Alpha << 24;
}
// Formats a point as "(x,y)" so that a failed size check shows both coordinates in one string.
std::string Point(VnPoint aPoint) {
  return "(" + std::to_string(aPoint.X) + "," + std::to_string(aPoint.Y) + ")";
}

// --- The bitmaps --------------------------------------------------------------

struct BitmapCase {
  // Label for SCOPED_TRACE, so a failure inside the loops names its bitmap.
  const char* Name;
  // The table handed to VnLoadResourceOf to get the runtime bitmap.
  const VnVariantTable* Resource;
  // Read directly for Format, Compressed and FrameDelay, without loading the bitmap.
  const VnBitmapResource* Descriptor;
  // Width and Height are one frame's size; each frame's pixel vector must hold Width x Height
  // entries.
  int32_t Width;
  int32_t Height;
  // Expected NoOfFrames, and the number of frames the loops walk through.
  int32_t Frames;
  bool NinePart;  // corners and edges in thirds, middle strips repeat
};

// This table drives both bitmap tests: a row added here gets the size, frame and uniqueness
// checks, and the strip check only if NinePart is true.
const BitmapCase kBitmaps[] = {
    {"PushButtonMedium", &WidgetSetPushButtonMedium, &WidgetSetPushButtonMedium_Descriptor, 51, 51,
     4, true},
    {"SwitchMedium", &WidgetSetSwitchMedium, &WidgetSetSwitchMedium_Descriptor, 69, 39, 8, true},
    {"ThumbKnobSmall", &WidgetSetThumbKnobSmall, &WidgetSetThumbKnobSmall_Descriptor, 27, 27, 4,
     false},
    {"HorizontalSliderTrackSmall", &WidgetSetHorizontalSliderTrackSmall,
     &WidgetSetHorizontalSliderTrackSmall_Descriptor, 30, 12, 2, true},
    {"CheckBoxSmall", &WidgetSetCheckBoxSmall, &WidgetSetCheckBoxSmall_Descriptor, 26, 26, 8, false},
};

// Empty fixture; the bitmap tests use only what ClassLibraryTest sets up.
class WidgetSetBitmaps : public vntest::ClassLibraryTest {};

// Alpha, red, green, blue of a native pixel (premultiplied).
int A(uint32_t p) { return (int)(p >> 24); }
// Native pixels keep alpha in the top byte and red, green, blue below it, the reverse of the
// VnColor packing above; each helper shifts its channel down and masks it to 0-255, e.g.
// 0xFF204060 gives A 255, Rd 0x20, G 0x40, B 0x60.
int Rd(uint32_t p) { return (int)(p >> 16 & 0xFF); }
int G(uint32_t p) { return (int)(p >> 8 & 0xFF); }
int B(uint32_t p) { return (int)(p & 0xFF); }

TEST_F(WidgetSetBitmaps, FiveCompressedNativeBitmapsOfTheirSizesAndFrames) {
  for (const BitmapCase& c : kBitmaps) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Descriptor->Format, 1) << "native 32-bit";
    EXPECT_NE(c.Descriptor->Compressed, 0u);
    EXPECT_EQ(c.Descriptor->FrameDelay, 0);
    // The loaded object's Handle, FrameSize, NoOfFrames and Animated are checked against the table
    // row.
    ResourcesBitmap* bitmap = Locked(VnLoadResourceOf<ResourcesBitmap>(c.Resource));
    ASSERT_NE(bitmap->Handle, 0u);
    EXPECT_EQ(bitmap->FrameSize.X, c.Width);
    EXPECT_EQ(bitmap->FrameSize.Y, c.Height);
    EXPECT_EQ(bitmap->NoOfFrames, c.Frames);
    EXPECT_EQ(bitmap->Animated, 0);
    // Every frame shows something, and no two frames look the same.
    std::vector<std::vector<uint32_t>> frames;
    // Each frame's pixels are kept, so every later frame can be compared with all earlier ones: 4
    // frames make 6 comparisons, 8 frames make 28.
    for (int32_t f = 0; f < c.Frames; f++) {
      frames.push_back(vntest::FramePixels(ResourcesBitmapHandle(bitmap), f));
      // ASSERT ends the whole test on a size mismatch, since the indexing below assumes Width x
      // Height pixels.
      ASSERT_EQ(frames.back().size(), (size_t)(c.Width * c.Height));
      int opaque = 0;
      // Only alpha exactly 255 counts; partly transparent edge pixels do not.
      for (uint32_t p : frames.back()) opaque += A(p) == 255;
      // More than a quarter must be opaque: for ThumbKnobSmall 27 x 27 = 729, and 729 / 4 = 182 in
      // integer division, so at least 183 opaque pixels.
      EXPECT_GT(opaque, c.Width * c.Height / 4) << "frame " << f;
      // Comparing with every earlier frame catches a duplicate anywhere, not just between
      // neighbours.
      for (int32_t g = 0; g < f; g++) EXPECT_NE(frames[f], frames[g]) << "frames " << g << ", " << f;
    }
  }
}

// The nine-part frame copies the corners (a third of the size each) and
// repeats the middle strips: along the middle columns every row is one
// colour, along the middle rows every column is.
TEST_F(WidgetSetBitmaps, FacesAndTrackRepeatTheirMiddleStripsSeamlessly) {
  for (const BitmapCase& c : kBitmaps) {
    // Only rows with NinePart true take part; ThumbKnobSmall and CheckBoxSmall are skipped.
    if (!c.NinePart) continue;
    SCOPED_TRACE(c.Name);
    ResourcesBitmap* bitmap = Locked(VnLoadResourceOf<ResourcesBitmap>(c.Resource));
    // A third of each side, rounded down: 51 gives 17, SwitchMedium 69 x 39 gives 23 and 13, the
    // track's 30 x 12 gives 10 and 4.
    const int32_t tw = c.Width / 3, th = c.Height / 3;
    for (int32_t f = 0; f < c.Frames; f++) {
      const std::vector<uint32_t> px = vntest::FramePixels(ResourcesBitmapHandle(bitmap), f);
      int rows = 0, columns = 0;
      // In each row, every pixel of the middle columns (x from tw to Width - tw - 1) is compared
      // with the pixel at column tw; for the track that is columns 10 to 19 against column 10.
      // Zero means each row is one colour across the middle band.
      for (int32_t y = 0; y < c.Height; y++)
        for (int32_t x = tw; x < c.Width - tw; x++)
          rows += px[(size_t)(y * c.Width + x)] != px[(size_t)(y * c.Width + tw)];
      // The same check turned vertical: in each column, rows th to Height - th - 1 are compared
      // with row th.
      for (int32_t x = 0; x < c.Width; x++)
        for (int32_t y = th; y < c.Height - th; y++)
          columns += px[(size_t)(y * c.Width + x)] != px[(size_t)(th * c.Width + x)];
      // Counting mismatches instead of expecting per pixel keeps a failure to one line per frame.
      EXPECT_EQ(rows, 0) << "frame " << f << ": pixels that vary along the middle columns";
      EXPECT_EQ(columns, 0) << "frame " << f << ": pixels that vary along the middle rows";
    }
  }
}

// What each frame shows: lime where the state is on, pressed or focused,
// grey where it is off, paler when disabled.
TEST_F(WidgetSetBitmaps, EachFrameLooksLikeItsState) {
  // Opaque, with green above red by more than 40 and above blue by more than 60.
  auto lime = [](uint32_t p) { return A(p) == 255 && G(p) > Rd(p) + 40 && G(p) > B(p) + 60; };
  // Opaque, with red-green and green-blue each differing by less than 8; red and blue may then
  // differ by up to 14.
  auto grey = [](uint32_t p) {
    return A(p) == 255 && std::abs(Rd(p) - G(p)) < 8 && std::abs(G(p) - B(p)) < 8;
  };
  // Sum of the three channels, from 0 to 765.
  auto brightness = [](uint32_t p) { return Rd(p) + G(p) + B(p); };
  // Loads the bitmap on each call and returns one frame's pixels, indexed as y x width + x.
  auto pixels = [&](const VnVariantTable* aResource, int32_t aFrame) {
    ResourcesBitmap* bitmap = Locked(VnLoadResourceOf<ResourcesBitmap>(aResource));
    return vntest::FramePixels(ResourcesBitmapHandle(bitmap), aFrame);
  };
  // Push button face, at its centre: disabled pale grey, default light grey,
  // focused lime, pressed a darker lime.
  auto face = [&](int32_t f) { return pixels(&WidgetSetPushButtonMedium, f)[25 * 51 + 25]; };
  // face reads index 25 x 51 + 25 = 1300, the centre (25,25) of the 51 x 51 face; frames 0 and 1
  // must be grey, 2 and 3 lime.
  EXPECT_TRUE(grey(face(0)) && grey(face(1)));
  EXPECT_TRUE(lime(face(2)) && lime(face(3)));
  // Frame 3 must be darker than frame 2 by channel sum.
  EXPECT_GT(brightness(face(2)), brightness(face(3)));
  // Switch: the track's middle is lime when on (odd frames), grey when off;
  // the knob sits at the left when off and at the right when on.
  for (int32_t f = 0; f < 8; f++) {
    // Index 19 x 69 + 34 is the point (34,19), the middle of the 69 x 39 switch.
    const std::vector<uint32_t> px = pixels(&WidgetSetSwitchMedium, f);
    // Odd frames are the on states.
    const bool on = f % 2 == 1;
    SCOPED_TRACE("switch frame " + std::to_string(f));
    // Frames 2 to 7 must be lime at the middle exactly when on; frames 0 and 1 are never lime
    // there.
    if (f >= 2) EXPECT_EQ(lime(px[19 * 69 + 34]), on);
    if (f < 2) EXPECT_FALSE(lime(px[19 * 69 + 34])) << "disabled is pale";
    // Samples at x 13 and x 55 on row 19; only the side where the knob should sit for this state
    // is checked, grey and brighter than 600 of 765.
    const uint32_t knobLeft = px[19 * 69 + 13], knobRight = px[19 * 69 + 55];
    EXPECT_TRUE(grey(on ? knobRight : knobLeft));
    EXPECT_GT(brightness(on ? knobRight : knobLeft), 600);
  }
  // Thumb: lime centre by default and focused, white centre when pressed.
  EXPECT_TRUE(lime(pixels(&WidgetSetThumbKnobSmall, 1)[13 * 27 + 13]));
  EXPECT_TRUE(lime(pixels(&WidgetSetThumbKnobSmall, 2)[13 * 27 + 13]));
  // Frame 3's centre is brighter than 740 of 765, while (4,13) near its left edge stays lime.
  EXPECT_GT(brightness(pixels(&WidgetSetThumbKnobSmall, 3)[13 * 27 + 13]), 740);
  EXPECT_TRUE(lime(pixels(&WidgetSetThumbKnobSmall, 3)[13 * 27 + 4]));
  // Track: frame 0 (right of the thumb) grey, frame 1 (left of it) lime.
  EXPECT_TRUE(grey(pixels(&WidgetSetHorizontalSliderTrackSmall, 0)[6 * 30 + 15]));
  EXPECT_TRUE(lime(pixels(&WidgetSetHorizontalSliderTrackSmall, 1)[6 * 30 + 15]));
  // Check box: lime box when on and not disabled, an empty white or grey box when off.
  for (int32_t f = 2; f < 8; f++)
    EXPECT_EQ(lime(pixels(&WidgetSetCheckBoxSmall, f)[5 * 26 + 12]), f % 2 == 1) << f;
}

// --- Configurations -------------------------------------------------------------

class WidgetConfigs : public vntest::ClassLibraryTest {
 protected:
  // A probe observing the configuration as a widget does.
  CountingProbe* Observe(XObject* aConfig) {
    // Makes a locked probe and attaches its CountingProbe_onNotify slot as an observer of the
    // configuration with id 0, the way a widget watches its appearance.
    CountingProbe* probe = Locked(VnNew<CountingProbe>());
    // The attach runs even though it sits inside EXPECT_EQ; a result other than 1 only marks the
    // test failed, and the probe is returned anyway.
    EXPECT_EQ(VnAttachObjObserver(VN_SLOT(probe, CountingProbe_onNotify), aConfig, 0), 1);
    return probe;
  }
};

TEST_F(WidgetConfigs, DefaultsOfTheConfigurations) {
  // A configuration made with VnNew, not an auto object, so every member holds its class default.
  WidgetSetPushButtonConfig* push = Locked(VnNew<WidgetSetPushButtonConfig>());
  EXPECT_EQ(push->LabelFont, nullptr);
  EXPECT_EQ(push->FaceBitmapActive, nullptr);
  EXPECT_EQ(push->FaceBitmapDefault, nullptr);
  // 0xFF000000 in the ColorOf layout is alpha 255 with red, green and blue 0.
  for (VnColor c : {push->LabelColorActive, push->LabelColorFocused, push->LabelColorDisabled,
                    push->LabelColorDefault})
    EXPECT_EQ(ValueOf(c), 0xFF000000u);
  EXPECT_EQ(push->LabelMarginBottom + push->LabelMarginTop + push->LabelMarginRight +
                push->LabelMarginLeft, 0);
  for (int32_t f : {push->FaceFrameActive, push->FaceFrameFocused, push->FaceFrameDisabled,
                    push->FaceFrameDefault})
    EXPECT_EQ(f, -1);
  EXPECT_EQ(Point(push->WidgetMinSize), "(0,0)");

  // A generic lambda, so the same checks run on ToggleButtonConfig and RadioButtonConfig, which
  // share these member names.
  auto onOff = [](auto* c) {
    for (VnColor k : {c->LabelOnColorActive, c->LabelOnColorFocused, c->LabelOnColorDisabled,
                      c->LabelOnColorDefault, c->LabelOffColorActive, c->LabelOffColorFocused,
                      c->LabelOffColorDisabled, c->LabelOffColorDefault})
      EXPECT_EQ(ValueOf(k), 0xFF000000u);
    // Tints default to 0xFFFFFFFF, all four channels 255.
    for (VnColor k : {c->IconOnTintActive, c->IconOnTintFocused, c->IconOnTintDisabled,
                      c->IconOnTintDefault, c->IconOffTintActive, c->IconOffTintFocused,
                      c->IconOffTintDisabled, c->IconOffTintDefault})
      EXPECT_EQ(ValueOf(k), 0xFFFFFFFFu);
    for (int32_t f : {c->FaceOnFrameActive, c->FaceOnFrameFocused, c->FaceOnFrameDisabled,
                      c->FaceOnFrameDefault, c->FaceOffFrameActive, c->FaceOffFrameFocused,
                      c->FaceOffFrameDisabled, c->FaceOffFrameDefault})
      EXPECT_EQ(f, -1);
    EXPECT_EQ(c->LabelOnFont, nullptr);
    EXPECT_EQ(c->FaceOffBitmapDefault, nullptr);
    EXPECT_EQ(c->LabelMarginLeft, 0);
    EXPECT_EQ(c->IconMarginTop, 0);
    EXPECT_EQ(c->LabelAlignment, 0x12);
    EXPECT_EQ(c->IconAlignment, 0x12);
    EXPECT_EQ(c->FaceLayout, 0x3F);
    EXPECT_EQ(Point(c->WidgetMinSize), "(0,0)");
  };
  onOff(Locked(VnNew<WidgetSetToggleButtonConfig>()));
  onOff(Locked(VnNew<WidgetSetRadioButtonConfig>()));

  // Slider defaults: key repeat timing 0, thumb margins 0, every frame -1, no bitmaps.
  WidgetSetHorizontalSliderConfig* slider = Locked(VnNew<WidgetSetHorizontalSliderConfig>());
  EXPECT_EQ(slider->ThumbBitmapActive, nullptr);
  EXPECT_EQ(slider->TrackLeftBitmapDefault, nullptr);
  EXPECT_EQ(slider->KeyRepeatPeriod, 0);
  EXPECT_EQ(slider->KeyRepeatDelay, 0);
  EXPECT_EQ(slider->ThumbMarginLeft, 0);
  EXPECT_EQ(slider->ThumbMarginRight, 0);
  for (int32_t f : {slider->ThumbFrameActive, slider->ThumbFrameDefault,
                    slider->TrackRightFrameActive, slider->TrackRightFrameFocused,
                    slider->TrackRightFrameDisabled, slider->TrackRightFrameDefault,
                    slider->TrackLeftFrameActive, slider->TrackLeftFrameFocused,
                    slider->TrackLeftFrameDisabled, slider->TrackLeftFrameDefault})
    EXPECT_EQ(f, -1);
  EXPECT_EQ(Point(slider->WidgetMinSize), "(0,0)");
}

// (-5, 10) stores (0, 10) and notifies; the same again does not.
TEST_F(WidgetConfigs, MinimumSizeIsClampedAndNotifiesOnlyWhenChanged) {
  // Binds each configuration class to its own setter and getter, so one loop checks four classes
  // whose setters are distinct functions.
  struct Case {
    const char* Name;
    XObject* Config;
    std::function<void(VnPoint)> Set;
    std::function<VnPoint()> Get;
  };
  auto* push = Locked(VnNew<WidgetSetPushButtonConfig>());
  auto* toggle = Locked(VnNew<WidgetSetToggleButtonConfig>());
  auto* radio = Locked(VnNew<WidgetSetRadioButtonConfig>());
  auto* slider = Locked(VnNew<WidgetSetHorizontalSliderConfig>());
  // The lambdas capture the locals by reference and run only inside this test, while those objects
  // exist.
  const Case cases[] = {
      {"push", VnObj(push), [&](VnPoint p) { WidgetSetPushButtonConfig_OnSetWidgetMinSize(push, p); },
       [&] { return push->WidgetMinSize; }},
      {"toggle", VnObj(toggle),
       [&](VnPoint p) { WidgetSetToggleButtonConfig_OnSetWidgetMinSize(toggle, p); },
       [&] { return toggle->WidgetMinSize; }},
      {"radio", VnObj(radio),
       [&](VnPoint p) { WidgetSetRadioButtonConfig_OnSetWidgetMinSize(radio, p); },
       [&] { return radio->WidgetMinSize; }},
      {"slider", VnObj(slider),
       [&](VnPoint p) { WidgetSetHorizontalSliderConfig_OnSetWidgetMinSize(slider, p); },
       [&] { return slider->WidgetMinSize; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new probe for each case, so each configuration's count starts at 0.
    CountingProbe* probe = Observe(c.Config);
    // -5 is stored as 0; the stored value changes from the default (0,0) to (0,10), so one
    // notification is posted.
    c.Set(VnNewPoint(-5, 10));
    EXPECT_EQ(Point(c.Get()), "(0,10)");
    // The probe counts only when signals are processed, so the count is read after this.
    VnProcessSignals();
    EXPECT_EQ(probe->Count, 1);
    c.Set(VnNewPoint(-5, 10));
    c.Set(VnNewPoint(0, 10));
    // (-5,10) clamps to (0,10), the stored value, as does (0,10) itself, so neither posts.
    EXPECT_EQ(VnAnyPendingSignals(), 0);
    // -1 in Y is clamped to 0 as well: (7,-1) stores (7,0), a change, and the count goes to 2.
    c.Set(VnNewPoint(7, -1));
    EXPECT_EQ(Point(c.Get()), "(7,0)");
    VnProcessSignals();
    EXPECT_EQ(probe->Count, 2);
  }
}

// Three colours of one configuration changed in one step: one notification
// for each of two observers; the configuration is the signal's sender.
TEST_F(WidgetConfigs, ChangesInOneStepNotifyEachObserverOnce) {
  WidgetSetRadioButtonConfig* config = Locked(VnNew<WidgetSetRadioButtonConfig>());
  CountingProbe* first = Observe(VnObj(config));
  CountingProbe* second = Observe(VnObj(config));
  WidgetSetRadioButtonConfig_OnSetLabelOnColorActive(config, ColorOf(0xFF0000FF));
  WidgetSetRadioButtonConfig_OnSetIconOffTintDisabled(config, ColorOf(0x8000FF00));
  WidgetSetRadioButtonConfig_OnSetLabelOffColorDefault(config, ColorOf(0xFFFF0000));
  // Three setters ran before this pass, yet each observer counts 1, not 3.
  VnProcessSignals();
  EXPECT_EQ(first->Count, 1);
  EXPECT_EQ(second->Count, 1);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
  // A colour that compares equal changes nothing.
  WidgetSetRadioButtonConfig_OnSetLabelOnColorActive(config, ColorOf(0xFF0000FF));
  EXPECT_EQ(VnAnyPendingSignals(), 0);
}

// Every setter of the radio button configuration writes its own member and
// posts only when the value changes.
TEST_F(WidgetConfigs, EveryRadioButtonSetterWritesItsMember) {
  WidgetSetRadioButtonConfig* c = Locked(VnNew<WidgetSetRadioButtonConfig>());
  // Any non-null font and bitmap serve; the check box bitmap stands in for all eight face bitmaps.
  ResourcesFont* font = Locked(VnLoadResourceOf<ResourcesFont>(&ResourcesFontSmall));
  ResourcesBitmap* box = Locked(VnLoadResourceOf<ResourcesBitmap>(&WidgetSetCheckBoxSmall));
  CountingProbe* probe = Observe(VnObj(c));
  struct Setter {
    const char* Name;
    std::function<void()> Set;
    std::function<bool()> Holds;
  };
// Each macro builds one Setter row: #aMember gives the trace name, OnSet##aMember pastes the
// setter's name, and Holds reads the member back; e.g. INT(LabelMarginLeft, 34) calls
// WidgetSetRadioButtonConfig_OnSetLabelMarginLeft(c, 34) and checks c->LabelMarginLeft == 34.
#define FONT(aMember) \
  {#aMember, [&] { WidgetSetRadioButtonConfig_OnSet##aMember(c, font); }, [&] { return c->aMember == font; }}
#define BITMAP(aMember) \
  {#aMember, [&] { WidgetSetRadioButtonConfig_OnSet##aMember(c, box); }, [&] { return c->aMember == box; }}
// Colours are compared through ValueOf, so all four channels must match.
#define COLOR(aMember, aValue)                                                 \
  {#aMember, [&] { WidgetSetRadioButtonConfig_OnSet##aMember(c, ColorOf(aValue)); }, \
   [&] { return ValueOf(c->aMember) == (aValue); }}
#define INT(aMember, aValue) \
  {#aMember, [&] { WidgetSetRadioButtonConfig_OnSet##aMember(c, aValue); }, [&] { return c->aMember == (aValue); }}
  // Every value differs from the default checked in DefaultsOfTheConfigurations (null, 0xFF000000,
  // 0xFFFFFFFF, 0, 0x12, 0x3F, -1), so each first Set must post; colours and frames also differ
  // from each other, so a setter writing the wrong member fails the final loop.
  const Setter setters[] = {
      FONT(LabelOnFont), FONT(LabelOffFont),
      BITMAP(FaceOnBitmapActive), BITMAP(FaceOnBitmapFocused), BITMAP(FaceOnBitmapDisabled),
      BITMAP(FaceOnBitmapDefault), BITMAP(FaceOffBitmapActive), BITMAP(FaceOffBitmapFocused),
      BITMAP(FaceOffBitmapDisabled), BITMAP(FaceOffBitmapDefault),
      COLOR(LabelOnColorActive, 0xFF000001u), COLOR(LabelOnColorFocused, 0xFF000002u),
      COLOR(LabelOnColorDisabled, 0xFF000003u), COLOR(LabelOnColorDefault, 0xFF000004u),
      COLOR(LabelOffColorActive, 0xFF000005u), COLOR(LabelOffColorFocused, 0xFF000006u),
      COLOR(LabelOffColorDisabled, 0xFF000007u), COLOR(LabelOffColorDefault, 0xFF000008u),
      INT(LabelMarginLeft, 34),
      COLOR(IconOnTintActive, 0x11FFFFFFu), COLOR(IconOnTintFocused, 0x22FFFFFFu),
      COLOR(IconOnTintDisabled, 0x33FFFFFFu), COLOR(IconOnTintDefault, 0x44FFFFFFu),
      COLOR(IconOffTintActive, 0x55FFFFFFu), COLOR(IconOffTintFocused, 0x66FFFFFFu),
      COLOR(IconOffTintDisabled, 0x77FFFFFFu), COLOR(IconOffTintDefault, 0x88FFFFFFu),
      INT(IconMarginTop, 35), INT(LabelAlignment, 0x11), INT(IconAlignment, 0x0A),
      INT(FaceLayout, 0x10),
      INT(FaceOnFrameActive, 7), INT(FaceOnFrameFocused, 5), INT(FaceOnFrameDisabled, 1),
      INT(FaceOnFrameDefault, 3), INT(FaceOffFrameActive, 6), INT(FaceOffFrameFocused, 4),
      INT(FaceOffFrameDisabled, 0), INT(FaceOffFrameDefault, 2),
  };
#undef FONT
#undef BITMAP
#undef COLOR
#undef INT
  for (const Setter& s : setters) {
    SCOPED_TRACE(s.Name);
    // The count already includes every earlier setter's notification.
    const int32_t before = probe->Count;
    s.Set();
    EXPECT_TRUE(s.Holds());
    VnProcessSignals();
    EXPECT_EQ(probe->Count, before + 1);
    // The same value again must leave nothing pending.
    s.Set();
    EXPECT_EQ(VnAnyPendingSignals(), 0) << "unchanged";
  }
  // Each wrote its own member: all of them hold together.
  for (const Setter& s : setters) EXPECT_TRUE(s.Holds()) << s.Name;
}

// --- The Lime appearances ---------------------------------------------------------

TEST_F(WidgetConfigs, LimePushButtonAppearance) {
  // VnAutoObject returns the shared configuration built by the Lime initialiser.
  auto* c = Locked(VnAutoObject<WidgetSetPushButtonConfig>(&WidgetSetPushButton_Lime_Medium));
  ASSERT_NE(c, nullptr);
  // The exact class, not a subclass.
  EXPECT_EQ(VnClassOf(VnObj(c)), VN_CLASS(WidgetSetPushButtonConfig));
  // The pointer comparisons below rely on loading the same resource giving the same object.
  ResourcesBitmap* face = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetPushButtonMedium);
  EXPECT_EQ(c->LabelFont, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  EXPECT_NE(c->LabelFont->Handle, 0u);
  for (ResourcesBitmap* b : {c->FaceBitmapActive, c->FaceBitmapFocused, c->FaceBitmapDisabled,
                             c->FaceBitmapDefault})
    EXPECT_EQ(b, face);
  EXPECT_EQ(ValueOf(c->LabelColorActive), 0xFFFFFFFFu);
  EXPECT_EQ(ValueOf(c->LabelColorFocused), 0xFFFFFFFFu);
  EXPECT_EQ(ValueOf(c->LabelColorDisabled), 0xFFABABA8u);
  EXPECT_EQ(ValueOf(c->LabelColorDefault), 0xFF706E6Cu);
  EXPECT_EQ(c->LabelColorDefault.Red, 0x6C) << "red in the lowest byte";
  EXPECT_EQ(c->LabelMarginBottom, 6);
  EXPECT_EQ(c->LabelMarginTop, 6);
  EXPECT_EQ(c->LabelMarginRight, 6);
  EXPECT_EQ(c->LabelMarginLeft, 6);
  // These frames line up with EachFrameLooksLikeItsState: 0 the pale disabled face, 1 the default
  // grey, 2 focused lime, 3 the darker pressed lime.
  EXPECT_EQ(c->FaceFrameActive, 3);
  EXPECT_EQ(c->FaceFrameFocused, 2);
  EXPECT_EQ(c->FaceFrameDisabled, 0);
  EXPECT_EQ(c->FaceFrameDefault, 1);
  EXPECT_EQ(Point(c->WidgetMinSize), "(34,34)");
}

TEST_F(WidgetConfigs, LimeSwitchAppearance) {
  auto* c = Locked(VnAutoObject<WidgetSetToggleButtonConfig>(&WidgetSetSwitch_Lime_Medium));
  ASSERT_NE(c, nullptr);
  ResourcesBitmap* face = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetSwitchMedium);
  ResourcesFont* font = VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium);
  EXPECT_EQ(c->LabelOnFont, font);
  EXPECT_EQ(c->LabelOffFont, font);
  for (ResourcesBitmap* b : {c->FaceOnBitmapActive, c->FaceOnBitmapFocused, c->FaceOnBitmapDisabled,
                             c->FaceOnBitmapDefault, c->FaceOffBitmapActive, c->FaceOffBitmapFocused,
                             c->FaceOffBitmapDisabled, c->FaceOffBitmapDefault})
    EXPECT_EQ(b, face);
  // Order is On Active, Focused, Disabled, Default, then Off in the same order, so i % 4 == 2
  // picks the two disabled entries, i = 2 and 6.
  const uint32_t labels[8] = {ValueOf(c->LabelOnColorActive),  ValueOf(c->LabelOnColorFocused),
                              ValueOf(c->LabelOnColorDisabled), ValueOf(c->LabelOnColorDefault),
                              ValueOf(c->LabelOffColorActive), ValueOf(c->LabelOffColorFocused),
                              ValueOf(c->LabelOffColorDisabled), ValueOf(c->LabelOffColorDefault)};
  const uint32_t tints[8] = {ValueOf(c->IconOnTintActive),  ValueOf(c->IconOnTintFocused),
                             ValueOf(c->IconOnTintDisabled), ValueOf(c->IconOnTintDefault),
                             ValueOf(c->IconOffTintActive), ValueOf(c->IconOffTintFocused),
                             ValueOf(c->IconOffTintDisabled), ValueOf(c->IconOffTintDefault)};
  for (int i = 0; i < 8; i++) {
    const bool disabled = i % 4 == 2;
    EXPECT_EQ(labels[i], disabled ? 0xFFABABA8u : 0xFF706E6Cu) << i;
    // Tints match the labels, except that the disabled ones carry alpha 0xAA instead of 0xFF.
    EXPECT_EQ(tints[i], disabled ? 0xAAABABA8u : 0xFF706E6Cu) << i;
  }
  EXPECT_EQ(c->LabelMarginLeft, 75);
  EXPECT_EQ(c->IconMarginTop, 75);
  EXPECT_EQ(c->LabelAlignment, 0x11);
  EXPECT_EQ(c->IconAlignment, 0x11);
  EXPECT_EQ(c->FaceLayout, 0x8);
  const int32_t frames[8] = {c->FaceOnFrameActive,  c->FaceOnFrameFocused,  c->FaceOnFrameDisabled,
                             c->FaceOnFrameDefault, c->FaceOffFrameActive, c->FaceOffFrameFocused,
                             c->FaceOffFrameDisabled, c->FaceOffFrameDefault};
  // On states get odd frames and off states even ones, matching the bitmap test where odd switch
  // frames are on; the disabled pair gets 1 and 0, the frames never lime in the middle.
  const int32_t lime[8] = {7, 5, 1, 3, 6, 4, 0, 2};
  for (int i = 0; i < 8; i++) EXPECT_EQ(frames[i], lime[i]) << i;
  EXPECT_EQ(Point(c->WidgetMinSize), "(70,39)");
}

TEST_F(WidgetConfigs, LimeSliderAppearance) {
  auto* c = Locked(VnAutoObject<WidgetSetHorizontalSliderConfig>(&WidgetSetHorizontalSlider_Lime_Small));
  ASSERT_NE(c, nullptr);
  ResourcesBitmap* thumb = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetThumbKnobSmall);
  ResourcesBitmap* track = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetHorizontalSliderTrackSmall);
  for (ResourcesBitmap* b : {c->ThumbBitmapActive, c->ThumbBitmapFocused, c->ThumbBitmapDisabled,
                             c->ThumbBitmapDefault})
    EXPECT_EQ(b, thumb);
  for (ResourcesBitmap* b :
       {c->TrackRightBitmapActive, c->TrackRightBitmapFocused, c->TrackRightBitmapDisabled,
        c->TrackRightBitmapDefault, c->TrackLeftBitmapActive, c->TrackLeftBitmapFocused,
        c->TrackLeftBitmapDisabled, c->TrackLeftBitmapDefault})
    EXPECT_EQ(b, track);
  // In the slider test these give a step at the press, another after 500 ms and then one every 100
  // ms.
  EXPECT_EQ(c->KeyRepeatPeriod, 100);
  EXPECT_EQ(c->KeyRepeatDelay, 500);
  // Frame 3 is the thumb with the white centre; frames 1 and 2 have a lime centre.
  EXPECT_EQ(c->ThumbFrameActive, 3);
  EXPECT_EQ(c->ThumbFrameFocused, 2);
  EXPECT_EQ(c->ThumbFrameDisabled, 0);
  EXPECT_EQ(c->ThumbFrameDefault, 1);
  EXPECT_EQ(c->ThumbMarginRight, -1);
  EXPECT_EQ(c->ThumbMarginLeft, -1);
  // Frame 0, right of the thumb, is grey; frame 1, left of it, is lime.
  for (int32_t f : {c->TrackRightFrameActive, c->TrackRightFrameFocused, c->TrackRightFrameDisabled,
                    c->TrackRightFrameDefault})
    EXPECT_EQ(f, 0);
  for (int32_t f : {c->TrackLeftFrameActive, c->TrackLeftFrameFocused, c->TrackLeftFrameDisabled,
                    c->TrackLeftFrameDefault})
    EXPECT_EQ(f, 1);
  EXPECT_EQ(Point(c->WidgetMinSize), "(30,26)");
}

// One object per appearance while it is held; made again, with its
// initialiser, once it was collected.
TEST_F(WidgetConfigs, AnAppearanceIsSharedWhileHeldAndMadeAgainAfterCollection) {
  // get takes no lock of its own; only first holds the object.
  auto get = [] { return VnAutoObject<WidgetSetToggleButtonConfig>(&WidgetSetSwitch_Lime_Medium); };
  WidgetSetToggleButtonConfig* first = Locked(get());
  // While first is held, each call returns that same object.
  EXPECT_EQ(get(), first);
  CountingProbe* a = Observe(VnObj(first));
  // b observes the object from get(), which is first, so both probes see the same notifications.
  CountingProbe* b = Observe(VnObj(get()));
  VnProcessSignals();  // what the initialiser posted
  // Cleared so that only the change below is counted.
  a->Count = b->Count = 0;
  // Setting through get() changes first, so both observers count one.
  WidgetSetToggleButtonConfig_OnSetWidgetMinSize(get(), VnNewPoint(80, 40));
  VnProcessSignals();
  EXPECT_EQ(a->Count, 1);
  EXPECT_EQ(b->Count, 1);

  // Object count before the releases, to show that collection freed something.
  const int32_t objects = VnNoOfObjects;
  Unlock(first);
  Unlock(a);
  Unlock(b);
  // With the configuration and both probes unlocked, reclaiming frees them.
  VnReclaimMemory();
  EXPECT_LT(VnNoOfObjects, objects);
  // A new object run through the initialiser again, so the (80,40) set above is gone.
  WidgetSetToggleButtonConfig* again = Locked(get());
  EXPECT_EQ(Point(again->WidgetMinSize), "(70,39)") << "initialised anew";
  EXPECT_EQ(again->FaceOnFrameActive, 7);
}

TEST_F(WidgetConfigs, Census) {
  // Census of the five configuration classes.
  vntest::ClassCensus({VN_CENSUS(WidgetSetWidgetConfig), VN_CENSUS(WidgetSetPushButtonConfig),
                       VN_CENSUS(WidgetSetToggleButtonConfig), VN_CENSUS(WidgetSetRadioButtonConfig),
                       VN_CENSUS(WidgetSetHorizontalSliderConfig)});
  EXPECT_STREQ(VN_CLASS(WidgetSetWidgetConfig)->Name, "WidgetSet::WidgetConfig");
  EXPECT_STREQ(VN_CLASS(WidgetSetPushButtonConfig)->Name, "WidgetSet::PushButtonConfig");
  EXPECT_STREQ(VN_CLASS(WidgetSetToggleButtonConfig)->Name, "WidgetSet::ToggleButtonConfig");
  EXPECT_STREQ(VN_CLASS(WidgetSetRadioButtonConfig)->Name, "WidgetSet::RadioButtonConfig");
  EXPECT_STREQ(VN_CLASS(WidgetSetHorizontalSliderConfig)->Name, "WidgetSet::HorizontalSliderConfig");
  // The chain runs PushButtonConfig to WidgetConfig to XObject.
  EXPECT_EQ(VN_CLASS(WidgetSetPushButtonConfig)->Base, VN_CLASS(WidgetSetWidgetConfig));
  EXPECT_EQ(VN_CLASS(WidgetSetWidgetConfig)->Base, VN_CLASS(XObject));
}

}  // namespace
