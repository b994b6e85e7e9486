/*
 * Unit Waveform: the waveform-generator demo (channel panel, information
 * panel, the screen with its graph).
 */
#include "Waveform.h"

#include "WaveformStrings.h"
#include "VnUnitHelpers.h"

using namespace VnUnit;

// The theme colour used for every text made by SetUpText, every panel border made by SetUpBorder
// and every tint of the radio buttons' icons.
const VnColor WaveformThemeColor = {0xB2, 0xD3, 0x39, 0xFF};

static const VnColor Grey = {0x6C, 0x6E, 0x70, 0xFF};
static const VnColor LightGrey = {0xA8, 0xAB, 0xAB, 0xFF};
static const VnColor OpaqueBlack = {0x00, 0x00, 0x00, 0xFF};
// Colour of the three horizontal grid lines behind the curve.
static const VnColor GridColor = {0x0C, 0x0E, 0x6E, 0xFF};

/* The curve: 81 points t = 0, 0.05, ... 4.0 on a sub-path with room for 82
   edges. */
static const int32_t CurvePoints = 81;
// CalculatePath begins the sub-path at the first point and then adds a line for each of the 81
// points, the first one onto its own start, so the 81 lines it adds stay within these 82.
static const int32_t CurveEdges = 82;
// Starting at 0, 80 steps of 0.05 reach t = 4.0; CalculatePath maps t to x = w / 4 × t, so the
// last point lands at the curve's full width.
static const float CurveStep = 0.05f;

/* The panels' column scrolls in steps of one channel panel. */
static const int32_t PanelStep = 242;

/*------------------------------------------------------------------------------
 * Helpers of the three classes
 *----------------------------------------------------------------------------*/

static ResourcesFont* FontMedium(void) { return VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium); }
// Both helpers load the font resource again at each call and hand it straight to a font setter.
static ResourcesFont* FontSmall(void) { return VnLoadResourceOf<ResourcesFont>(&ResourcesFontSmall); }

/* A text view in the theme colour: bounds, alignment, text (none: left
   empty) and font. */
static void SetUpText(ViewsText* aText, VnRect aBounds, VnSet aAlignment,
                      const VnStringConstant* aString, ResourcesFont* aFont) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aText), aBounds);
  ViewsText_OnSetAlignment(aText, aAlignment);
  // Colour and font are always set; only the string may be left out, which is how Ch1Text and
  // Ch2Text start empty until SettingsChanged fills them.
  if (aString) ViewsText_OnSetString(aText, VnLoadString(aString));
  ViewsText_OnSetColor(aText, WaveformThemeColor);
  ViewsText_OnSetFont(aText, aFont);
}

/* A panel border: a nine-part frame of WaveformPanelBorder in the theme
   colour. */
static void SetUpBorder(ViewsFrame* aFrame, VnRect aBounds) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aFrame), aBounds);
  ViewsFrame_OnSetColor(aFrame, WaveformThemeColor);
  // Every panel border uses the same bitmap, tinted with the theme colour.
  ViewsFrame_OnSetBitmap(aFrame, VnLoadResourceOf<ResourcesBitmap>(&WaveformPanelBorder));
}

/*------------------------------------------------------------------------------
 * Channel panel
 *----------------------------------------------------------------------------*/

/* The look shared by the panel's radio buttons: the small check box as
   face, no labels, the icon below the face in the theme colour. */
static void SetUpRadioConfig(WidgetSetRadioButtonConfig* aConfig) {
  // One check-box bitmap serves as the face in all eight on and off states; only the frame numbers
  // set below tell the states apart.
  ResourcesBitmap* face = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetCheckBoxSmall);
  WidgetSetRadioButtonConfig_OnSetLabelOnColorActive(aConfig, Grey);
  WidgetSetRadioButtonConfig_OnSetLabelOnColorFocused(aConfig, Grey);
  WidgetSetRadioButtonConfig_OnSetLabelOnColorDisabled(aConfig, LightGrey);
  WidgetSetRadioButtonConfig_OnSetLabelOnColorDefault(aConfig, Grey);
  WidgetSetRadioButtonConfig_OnSetLabelOffColorActive(aConfig, Grey);
  WidgetSetRadioButtonConfig_OnSetLabelOffColorFocused(aConfig, Grey);
  WidgetSetRadioButtonConfig_OnSetLabelOffColorDisabled(aConfig, LightGrey);
  WidgetSetRadioButtonConfig_OnSetLabelOffColorDefault(aConfig, Grey);
  WidgetSetRadioButtonConfig_OnSetLabelMarginLeft(aConfig, 34);
  WidgetSetRadioButtonConfig_OnSetIconOnTintActive(aConfig, WaveformThemeColor);
  WidgetSetRadioButtonConfig_OnSetIconOnTintFocused(aConfig, WaveformThemeColor);
  WidgetSetRadioButtonConfig_OnSetIconOnTintDisabled(aConfig, WaveformThemeColor);
  WidgetSetRadioButtonConfig_OnSetIconOnTintDefault(aConfig, WaveformThemeColor);
  WidgetSetRadioButtonConfig_OnSetIconOffTintActive(aConfig, WaveformThemeColor);
  WidgetSetRadioButtonConfig_OnSetIconOffTintFocused(aConfig, WaveformThemeColor);
  WidgetSetRadioButtonConfig_OnSetIconOffTintDisabled(aConfig, WaveformThemeColor);
  WidgetSetRadioButtonConfig_OnSetIconOffTintDefault(aConfig, WaveformThemeColor);
  WidgetSetRadioButtonConfig_OnSetIconMarginTop(aConfig, 34);
  WidgetSetRadioButtonConfig_OnSetLabelAlignment(aConfig, 0x11);
  WidgetSetRadioButtonConfig_OnSetIconAlignment(aConfig, 0x0A);
  WidgetSetRadioButtonConfig_OnSetFaceLayout(aConfig, 0x10);
  // For each state the off frame is the on frame minus one: active 7 and 6, focused 5 and 4,
  // disabled 1 and 0, default 3 and 2.
  WidgetSetRadioButtonConfig_OnSetFaceOnFrameActive(aConfig, 7);
  WidgetSetRadioButtonConfig_OnSetFaceOnFrameFocused(aConfig, 5);
  WidgetSetRadioButtonConfig_OnSetFaceOnFrameDisabled(aConfig, 1);
  WidgetSetRadioButtonConfig_OnSetFaceOnFrameDefault(aConfig, 3);
  WidgetSetRadioButtonConfig_OnSetFaceOffFrameActive(aConfig, 6);
  WidgetSetRadioButtonConfig_OnSetFaceOffFrameFocused(aConfig, 4);
  WidgetSetRadioButtonConfig_OnSetFaceOffFrameDisabled(aConfig, 0);
  WidgetSetRadioButtonConfig_OnSetFaceOffFrameDefault(aConfig, 2);
  WidgetSetRadioButtonConfig_OnSetWidgetMinSize(aConfig, VnNewPoint(26, 26));
  WidgetSetRadioButtonConfig_OnSetLabelOnFont(aConfig, FontSmall());
  WidgetSetRadioButtonConfig_OnSetLabelOffFont(aConfig, FontSmall());
  WidgetSetRadioButtonConfig_OnSetFaceOnBitmapActive(aConfig, face);
  WidgetSetRadioButtonConfig_OnSetFaceOnBitmapFocused(aConfig, face);
  WidgetSetRadioButtonConfig_OnSetFaceOnBitmapDisabled(aConfig, face);
  WidgetSetRadioButtonConfig_OnSetFaceOnBitmapDefault(aConfig, face);
  WidgetSetRadioButtonConfig_OnSetFaceOffBitmapActive(aConfig, face);
  WidgetSetRadioButtonConfig_OnSetFaceOffBitmapFocused(aConfig, face);
  WidgetSetRadioButtonConfig_OnSetFaceOffBitmapDisabled(aConfig, face);
  WidgetSetRadioButtonConfig_OnSetFaceOffBitmapDefault(aConfig, face);
}

/* A wave button: its place and frame aFrame of the wave icons in all eight
   states. */
static void SetUpWaveButton(WaveformChannelPanel* _this, WidgetSetRadioButton* aButton, int32_t aX,
                            int32_t aFrame) {
  // Each wave button is 30 wide and 60 high, from y 165 to 225; the x values the panel passes (12,
  // 47, 82, 117) step by 35, which leaves 5 pixels between buttons.
  SetBounds(VnBase<CoreRectView>(aButton), aX, 165, aX + 30, 225);
  // All four buttons share one icon strip, and aFrame (0 to 3) picks the shape. The same frame is
  // used in all eight states, so the icon never changes with selection or focus; only the face
  // shows the state.
  WidgetSetRadioButton_OnSetIcon(aButton, VnLoadResourceOf<ResourcesBitmap>(&WaveformWaveformIcons));
  WidgetSetRadioButton_OnSetIconOnFrameActive(aButton, aFrame);
  WidgetSetRadioButton_OnSetIconOnFrameFocused(aButton, aFrame);
  WidgetSetRadioButton_OnSetIconOnFrameDisabled(aButton, aFrame);
  WidgetSetRadioButton_OnSetIconOnFrameDefault(aButton, aFrame);
  WidgetSetRadioButton_OnSetIconOffFrameActive(aButton, aFrame);
  WidgetSetRadioButton_OnSetIconOffFrameFocused(aButton, aFrame);
  WidgetSetRadioButton_OnSetIconOffFrameDisabled(aButton, aFrame);
  WidgetSetRadioButton_OnSetIconOffFrameDefault(aButton, aFrame);
  // All four buttons point at the panel's RadioConfig, which __Init sets up before it calls this
  // helper.
  WidgetSetRadioButton_OnSetAppearance(aButton, &_this->RadioConfig);
}

static void SetUpSlider(WidgetSetHorizontalSlider* aSlider, int32_t aY1, int32_t aY2, int32_t aMin,
                        int32_t aMax) {
  // Both sliders span x 17 to 143; only their heights and value ranges differ.
  SetBounds(VnBase<CoreRectView>(aSlider), 17, aY1, 143, aY2);
  WidgetSetHorizontalSlider_OnSetMinValue(aSlider, aMin);
  WidgetSetHorizontalSlider_OnSetMaxValue(aSlider, aMax);
  WidgetSetHorizontalSlider_OnSetAppearance(
      aSlider, VnAutoObject<WidgetSetHorizontalSliderConfig>(&WidgetSetHorizontalSlider_Lime_Small));
}

void WaveformChannelPanel__Init(WaveformChannelPanel* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->PanelFrame, _this);
  VnInitMember(&_this->Title, _this);
  VnInitMember(&_this->FrequencySlider, _this);
  VnInitMember(&_this->AmplitudeSlider, _this);
  VnInitMember(&_this->FrequencyLabel, _this);
  VnInitMember(&_this->AmplitudeLabel, _this);
  VnInitMember(&_this->SineButton, _this);
  VnInitMember(&_this->SquareButton, _this);
  VnInitMember(&_this->RampButton, _this);
  VnInitMember(&_this->NoiseButton, _this);
  VnInitMember(&_this->RadioConfig, _this);

  CoreGroup* group = VnBase<CoreGroup>(_this);
  // The panel is 242 high, the same as PanelStep, so one snap of the screen's slide handler moves
  // the column by exactly one panel.
  SetBounds(VnBase<CoreRectView>(_this), 0, 0, 160, 242);
  _this->Caption = VnLoadString(&WaveformChannel);
  // Start values of a lone panel. SetUpChannel overrides frequency and amplitude for the screen's
  // two panels, and the screen switches Channel2 to square.
  _this->Frequency = 100;
  _this->Amplitude = 10;
  _this->WaveType = WaveformWaveSine;
  SetUpRadioConfig(&_this->RadioConfig);
  SetUpBorder(&_this->PanelFrame, VnNewRect(5, 20, 155, 237));
  // The title first shows WaveformText; SetUpChannel later replaces it with the channel's caption.
  SetUpText(&_this->Title, VnNewRect(5, 0, 145, 30), 0x11, &WaveformText, FontMedium());
  /* From y 40, not 30: the panel's top right corner lies under the demo
     screen's home button (440,0)-(480,40), which would take the taps on the
     slider's right end. */
  SetUpSlider(&_this->FrequencySlider, 40, 80, 10, 200);
  // The frequency range is 10 to 200 and the amplitude range 0 to 50; WaveValue scales by these
  // values directly.
  SetUpSlider(&_this->AmplitudeSlider, 95, 145, 0, 50);
  SetUpText(&_this->FrequencyLabel, VnNewRect(17, 70, 133, 90), 0x11, &WaveformFrequencyLabel,
            FontSmall());
  SetUpText(&_this->AmplitudeLabel, VnNewRect(17, 135, 143, 155), 0x11, &WaveformAmplitudeLabel,
            FontSmall());
  // Sine is selected here to match the WaveType default set above.
  WidgetSetRadioButton_OnSetSelected(&_this->SineButton, 1);
  SetUpWaveButton(_this, &_this->SineButton, 12, 0);
  SetUpWaveButton(_this, &_this->SquareButton, 47, 1);
  SetUpWaveButton(_this, &_this->RampButton, 82, 2);
  SetUpWaveButton(_this, &_this->NoiseButton, 117, 3);

  AddTo(group, &_this->PanelFrame);
  AddTo(group, &_this->Title);
  AddTo(group, &_this->FrequencySlider);
  AddTo(group, &_this->AmplitudeSlider);
  AddTo(group, &_this->FrequencyLabel);
  AddTo(group, &_this->AmplitudeLabel);
  AddTo(group, &_this->SineButton);
  AddTo(group, &_this->SquareButton);
  AddTo(group, &_this->RampButton);
  AddTo(group, &_this->NoiseButton);

  // The outlet ties the slider to Frequency through the getter and setter. A drag writes the value
  // through the setter, and notifying this reference's observers moves the slider to match.
  WidgetSetHorizontalSlider_OnSetOutlet(
      &_this->FrequencySlider,
      VN_REF(_this, WaveformChannelPanel_OnGetFrequency, WaveformChannelPanel_OnSetFrequency));
  // Both sliders report to the same slot, because the screen recomputes everything on any change.
  _this->FrequencySlider.OnChange = VN_SLOT(_this, WaveformChannelPanel_OnSlider);
  WidgetSetHorizontalSlider_OnSetOutlet(
      &_this->AmplitudeSlider,
      VN_REF(_this, WaveformChannelPanel_OnGetAmplitude, WaveformChannelPanel_OnSetAmplitude));
  _this->AmplitudeSlider.OnChange = VN_SLOT(_this, WaveformChannelPanel_OnSlider);
  // Each wave button has its own slot, which passes its wave type and its own button to
  // SelectWave.
  _this->SineButton.OnSelect = VN_SLOT(_this, WaveformChannelPanel_OnSinus);
  _this->SquareButton.OnSelect = VN_SLOT(_this, WaveformChannelPanel_OnSquare);
  _this->RampButton.OnSelect = VN_SLOT(_this, WaveformChannelPanel_OnRamp);
  _this->NoiseButton.OnSelect = VN_SLOT(_this, WaveformChannelPanel_OnNoise);
}

void WaveformChannelPanel__ReInit(WaveformChannelPanel* _this) {
  // Re-initialises the same members in the same order as __Init.
  VnReInitSuper(_this);
  VnReInitMember(&_this->PanelFrame);
  VnReInitMember(&_this->Title);
  VnReInitMember(&_this->FrequencySlider);
  VnReInitMember(&_this->AmplitudeSlider);
  VnReInitMember(&_this->FrequencyLabel);
  VnReInitMember(&_this->AmplitudeLabel);
  VnReInitMember(&_this->SineButton);
  VnReInitMember(&_this->SquareButton);
  VnReInitMember(&_this->RampButton);
  VnReInitMember(&_this->NoiseButton);
  VnReInitMember(&_this->RadioConfig);
}

void WaveformChannelPanel__Done(WaveformChannelPanel* _this) {
  // Members are finalised in the reverse order of __Init, and the super class comes last.
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->RadioConfig);
  VnDoneMember(&_this->NoiseButton);
  VnDoneMember(&_this->RampButton);
  VnDoneMember(&_this->SquareButton);
  VnDoneMember(&_this->SineButton);
  VnDoneMember(&_this->AmplitudeLabel);
  VnDoneMember(&_this->FrequencyLabel);
  VnDoneMember(&_this->AmplitudeSlider);
  VnDoneMember(&_this->FrequencySlider);
  VnDoneMember(&_this->Title);
  VnDoneMember(&_this->PanelFrame);
  VnDoneSuper(_this);
}

// These accessors only store and return; they neither clamp nor notify. A change made from code,
// as in SetUpChannel or by the sweep effect, moves the slider only after its reference's observers
// are notified.
int32_t WaveformChannelPanel_OnGetFrequency(WaveformChannelPanel* _this) { return _this->Frequency; }
void WaveformChannelPanel_OnSetFrequency(WaveformChannelPanel* _this, int32_t aValue) {
  _this->Frequency = aValue;
}
int32_t WaveformChannelPanel_OnGetAmplitude(WaveformChannelPanel* _this) { return _this->Amplitude; }
void WaveformChannelPanel_OnSetAmplitude(WaveformChannelPanel* _this, int32_t aValue) {
  _this->Amplitude = aValue;
}

// The new value has already come in through the outlet setter; this only forwards the change as
// the panel's OnChange, posted, with the panel as sender.
void WaveformChannelPanel_OnSlider(WaveformChannelPanel* _this, XObject* aSender) {
  (void)aSender;
  VnPostSignal(_this->OnChange, VnObj(_this));
}

/* The wave shape aType, its button aButton selected and the others not. */
static void SelectWave(WaveformChannelPanel* _this, int32_t aType, WidgetSetRadioButton* aButton) {
  // The four buttons behave as a group only through this loop: each is set selected or deselected
  // by comparing it with aButton. OnChange is posted, so the screen recomputes after this call
  // returns.
  _this->WaveType = aType;
  WidgetSetRadioButton* const buttons[] = {&_this->SineButton, &_this->SquareButton,
                                           &_this->RampButton, &_this->NoiseButton};
  for (WidgetSetRadioButton* button : buttons)
    WidgetSetRadioButton_OnSetSelected(button, button == aButton ? 1 : 0);
  VnPostSignal(_this->OnChange, VnObj(_this));
}

void WaveformChannelPanel_OnSinus(WaveformChannelPanel* _this, XObject* aSender) {
  (void)aSender;
  SelectWave(_this, WaveformWaveSine, &_this->SineButton);
}

void WaveformChannelPanel_OnSquare(WaveformChannelPanel* _this, XObject* aSender) {
  (void)aSender;
  SelectWave(_this, WaveformWaveSquare, &_this->SquareButton);
}

void WaveformChannelPanel_OnRamp(WaveformChannelPanel* _this, XObject* aSender) {
  (void)aSender;
  SelectWave(_this, WaveformWaveRamp, &_this->RampButton);
}

void WaveformChannelPanel_OnNoise(WaveformChannelPanel* _this, XObject* aSender) {
  (void)aSender;
  SelectWave(_this, WaveformWaveNoise, &_this->NoiseButton);
}

// OnChange is the panel's one slot member, and Caption its one string member.
VN_DEFINE_CLASS(WaveformChannelPanel, "Waveform::ChannelPanel",
                VN_EMBEDDED(PanelFrame, Title, FrequencySlider, AmplitudeSlider, FrequencyLabel,
                            AmplitudeLabel, SineButton, SquareButton, RampButton, NoiseButton,
                            RadioConfig),
                VN_OBJECTS(), VN_SLOTS(OnChange), VN_REFS(), VN_STRINGS(Caption));

/*------------------------------------------------------------------------------
 * Information panel
 *----------------------------------------------------------------------------*/

void WaveformInfoPanel__Init(WaveformInfoPanel* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->PanelFrame, _this);
  VnInitMember(&_this->InfoText, _this);
  VnInitMember(&_this->Title, _this);

  CoreGroup* group = VnBase<CoreGroup>(_this);
  // The panel is 272 high, but its frame ends at y 237 like a channel panel's.
  SetBounds(VnBase<CoreRectView>(_this), 0, 0, 160, 272);
  SetUpBorder(&_this->PanelFrame, VnNewRect(5, 20, 155, 237));
  // The info text wraps inside a 140 × 203 area within the frame.
  SetUpText(&_this->InfoText, VnNewRect(10, 30, 150, 233), 0x09, &WaveformInfoText, FontSmall());
  ViewsText_OnSetWrapText(&_this->InfoText, 1);
  SetUpText(&_this->Title, VnNewRect(5, 0, 145, 30), 0x11, &WaveformInfo, FontMedium());

  AddTo(group, &_this->PanelFrame);
  AddTo(group, &_this->InfoText);
  AddTo(group, &_this->Title);
}

void WaveformInfoPanel__ReInit(WaveformInfoPanel* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->PanelFrame);
  VnReInitMember(&_this->InfoText);
  VnReInitMember(&_this->Title);
}

void WaveformInfoPanel__Done(WaveformInfoPanel* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Title);
  VnDoneMember(&_this->InfoText);
  VnDoneMember(&_this->PanelFrame);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(WaveformInfoPanel, "Waveform::InfoPanel", VN_EMBEDDED(PanelFrame, InfoText, Title),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * The screen
 *----------------------------------------------------------------------------*/

/* A channel panel in the column: its place, embedded in the outline's
   column, its caption and title, frequency and amplitude. */
static void SetUpChannel(WaveformChannelPanel* aPanel, int32_t aX1, const VnStringConstant* aCaption,
                         int32_t aFrequency, int32_t aAmplitude) {
  CoreGroup* group = VnBase<CoreGroup>(aPanel);
  // 160 wide and PanelStep high; Channel1 at x 320 lines up with the left edge of the Outline's
  // column.
  SetBounds(VnBase<CoreRectView>(aPanel), aX1, 0, aX1 + 160, PanelStep);
  CoreGroup_OnSetEmbedded(group, 1);
  aPanel->Caption = VnLoadString(aCaption);
  // Caption and Title both come from the same string constant, so the title no longer shows the
  // panel's default text.
  ViewsText_OnSetString(&aPanel->Title, VnLoadString(aCaption));
  // Only stored here; the sliders catch up in __Init's notification loop.
  WaveformChannelPanel_OnSetFrequency(aPanel, aFrequency);
  WaveformChannelPanel_OnSetAmplitude(aPanel, aAmplitude);
}

static void SetUpGridLine(ViewsLine* aLine, int32_t aY) {
  // The lines run from x 10 to 310, the same span as the Curve's bounds.
  CoreLineView_OnSetPoint1(VnBase<CoreLineView>(aLine), VnNewPoint(10, aY));
  CoreLineView_OnSetPoint2(VnBase<CoreLineView>(aLine), VnNewPoint(310, aY));
  ViewsLine_OnSetColor(aLine, GridColor);
}

/* The members' own settings, in the order of the members. */
static void SetUpScreenMembers(WaveformWaveform* _this) {
  SetBounds(VnBase<CoreRectView>(&_this->Background), 0, 0, 480, 272);
  ViewsRectangle_OnSetColor(&_this->Background, OpaqueBlack);
  SetUpBorder(&_this->GraphFrame, VnNewRect(5, 25, 315, 267));
  /* From the top of the screen, so that a slide may start on a panel's
     title; the demo screen's home button lies above the demo and keeps the
     touches on itself. */
  SetBounds(VnBase<CoreRectView>(&_this->SlideHandler), 270, 0, 480, 272);
  // Snapping to (0, 242) makes the column rest only at whole panels; SlideHorz = 0 keeps slides
  // vertical.
  CoreSlideTouchHandler_OnSetSnapNext(&_this->SlideHandler, VnNewPoint(0, PanelStep));
  _this->SlideHandler.SlideHorz = 0;
  CoreSlideTouchHandler_OnSetResetSpace(&_this->SlideHandler, 50);
  SetBounds(VnBase<CoreRectView>(&_this->Outline), 320, 0, 480, 272);
  // The Outline covers the column at x 320 to 480 and takes its scrolling from SlideHandler.
  CoreOutline_OnSetFormation(&_this->Outline, 1);
  CoreOutline_OnSetSlideHandler(&_this->Outline, &_this->SlideHandler);
  SetUpChannel(&_this->Channel1, 320, &WaveformChannel1, 100, 14);
  // Channel2 starts at 480 = 320 + 160, directly after Channel1; the info panel follows at 650.
  SetUpChannel(&_this->Channel2, 480, &WaveformChannel2, 71, 15);
  // The wave type is set directly rather than through the button slot, which would post OnChange.
  // The buttons are switched by hand because the panel's __Init selected sine.
  _this->Channel2.WaveType = WaveformWaveSquare;
  WidgetSetRadioButton_OnSetSelected(&_this->Channel2.SineButton, 0);
  WidgetSetRadioButton_OnSetSelected(&_this->Channel2.SquareButton, 1);
  SetBounds(VnBase<CoreRectView>(&_this->InfoPanel), 650, 0, 810, 272);
  CoreGroup_OnSetEmbedded(VnBase<CoreGroup>(&_this->InfoPanel), 1);
  // A 30-pixel strip at the foot of the column, just below the 242-pixel panel height, tinted
  // opaque black.
  SetBounds(VnBase<CoreRectView>(&_this->FaderImage), 320, 242, 480, 272);
  ViewsImage_OnSetBitmap(&_this->FaderImage, VnLoadResourceOf<ResourcesBitmap>(&WaveformFader));
  ViewsImage_OnSetColor(&_this->FaderImage, OpaqueBlack);
  // y 150 = Curve top 40 + its middle 110, so this line marks the curve's zero; the other two lie
  // 77 pixels above and below it.
  SetUpGridLine(&_this->GridLine1, 150);
  SetUpGridLine(&_this->GridLine2, 73);
  SetUpGridLine(&_this->GridLine3, 227);
  // 300 × 220; CalculatePath reads these bounds, so w = 300 and h = 220.
  SetBounds(VnBase<CoreRectView>(&_this->Curve), 10, 40, 310, 260);
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Curve), 0x3F);
  ViewsStrokePath_OnSetWidth(&_this->Curve, 2.5f);
  ViewsStrokePath_OnSetPath(&_this->Curve, &_this->Path);
  // The two channel texts share the graph's lower part, x 15 to 160 and x 160 to 305, and start
  // empty.
  SetUpText(&_this->Ch1Text, VnNewRect(15, 140, 160, 260), 0x21, nullptr, FontMedium());
  SetUpText(&_this->Ch2Text, VnNewRect(160, 140, 305, 260), 0x24, nullptr, FontMedium());
  SetUpText(&_this->Title, VnNewRect(5, 0, 300, 30), 0x11, &WaveformDemoTitle, FontMedium());
  // The noise timer only runs while SettingsChanged has enabled it, that is, while some channel
  // shows noise.
  CoreTimer_OnSetPeriod(&_this->NoiseTimer, 250);
  // The sweep moves Channel1's frequency between 60 and 140 and back over a 12000 cycle, writing
  // through the Outlet set in __Init.
  EffectsEffect* sweep = VnBase<EffectsEffect>(&_this->SweepEffect);
  sweep->Symmetric = 1;
  EffectsEffect_OnSetCycleDuration(sweep, 12000);
  EffectsEffect_OnSetInitialDelay(sweep, 0);
  EffectsEffect_OnSetNoOfCycles(sweep, 0);
  _this->SweepEffect.Value1 = 60;
  _this->SweepEffect.Value2 = 140;
}

/* The property references of a panel's two sliders. */
static VnRef FrequencyRef(WaveformChannelPanel* aPanel) {
  // Built from the same object, getter and setter as the slider's outlet, so notifying it reaches
  // the slider observing that property.
  return VN_REF(aPanel, WaveformChannelPanel_OnGetFrequency, WaveformChannelPanel_OnSetFrequency)
      .Untyped();
}
static VnRef AmplitudeRef(WaveformChannelPanel* aPanel) {
  return VN_REF(aPanel, WaveformChannelPanel_OnGetAmplitude, WaveformChannelPanel_OnSetAmplitude)
      .Untyped();
}

void WaveformWaveform__Init(WaveformWaveform* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->GraphFrame, _this);
  VnInitMember(&_this->SlideHandler, _this);
  VnInitMember(&_this->Outline, _this);
  VnInitMember(&_this->Channel1, _this);
  VnInitMember(&_this->Channel2, _this);
  VnInitMember(&_this->InfoPanel, _this);
  VnInitMember(&_this->FaderImage, _this);
  VnInitMember(&_this->GridLine1, _this);
  VnInitMember(&_this->GridLine2, _this);
  VnInitMember(&_this->GridLine3, _this);
  VnInitMember(&_this->Curve, _this);
  VnInitMember(&_this->Ch1Text, _this);
  VnInitMember(&_this->Ch2Text, _this);
  VnInitMember(&_this->Title, _this);
  VnInitMember(&_this->NoiseTimer, _this);
  VnInitMember(&_this->SweepEffect, _this);
  VnInitMember(&_this->Path, _this);

  CoreGroup* group = VnBase<CoreGroup>(_this);
  SetBounds(VnBase<CoreRectView>(_this), 0, 0, 480, 272);
  // Every member is configured before any of them is added to the group.
  SetUpScreenMembers(_this);

  AddTo(group, &_this->Background);
  AddTo(group, &_this->GraphFrame);
  AddTo(group, &_this->SlideHandler);
  AddTo(group, &_this->Outline);
  AddTo(group, &_this->Channel1);
  AddTo(group, &_this->Channel2);
  AddTo(group, &_this->InfoPanel);
  AddTo(group, &_this->FaderImage);
  AddTo(group, &_this->GridLine1);
  AddTo(group, &_this->GridLine2);
  AddTo(group, &_this->GridLine3);
  AddTo(group, &_this->Curve);
  AddTo(group, &_this->Ch1Text);
  AddTo(group, &_this->Ch2Text);
  AddTo(group, &_this->Title);
  // The screen starts with no focused member.
  CoreGroup__OnSetFocus(group, nullptr);

  // Either panel's change, from a slider or a wave button, leads to one full recomputation.
  _this->Channel1.OnChange = VN_SLOT(_this, WaveformWaveform_SettingsChanged);
  _this->Channel2.OnChange = VN_SLOT(_this, WaveformWaveform_SettingsChanged);
  _this->NoiseTimer.OnTrigger = VN_SLOT(_this, WaveformWaveform_TimerSlot);
  // The sweep writes Channel1.Frequency directly; AnimateFrequency then tells the slider and
  // redraws.
  _this->SweepEffect.Outlet =
      VN_REF(&_this->Channel1, WaveformChannelPanel_OnGetFrequency, WaveformChannelPanel_OnSetFrequency);
  VnBase<EffectsEffect>(&_this->SweepEffect)->OnAnimate =
      VN_SLOT(_this, WaveformWaveform_AnimateFrequency);

  /* The panels' sliders took over the panels' own defaults when their
     outlets were set; the values set above reach them in the signal
     step. */
  WaveformChannelPanel* const channels[] = {&_this->Channel1, &_this->Channel2};
  for (WaveformChannelPanel* channel : channels) {
    VnNotifyRefObservers(FrequencyRef(channel), 0);
    VnNotifyRefObservers(AmplitudeRef(channel), 0);
  }
  // Runs SettingsChanged once with the start values, so the curve, both texts and the noise
  // timer's state are set before any panel has reported a change.
  VnSignal(VN_SLOT(_this, WaveformWaveform_SettingsChanged), VnObj(_this));
}

void WaveformWaveform__ReInit(WaveformWaveform* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->GraphFrame);
  VnReInitMember(&_this->SlideHandler);
  VnReInitMember(&_this->Outline);
  VnReInitMember(&_this->Channel1);
  VnReInitMember(&_this->Channel2);
  VnReInitMember(&_this->InfoPanel);
  VnReInitMember(&_this->FaderImage);
  VnReInitMember(&_this->GridLine1);
  VnReInitMember(&_this->GridLine2);
  VnReInitMember(&_this->GridLine3);
  VnReInitMember(&_this->Curve);
  VnReInitMember(&_this->Ch1Text);
  VnReInitMember(&_this->Ch2Text);
  VnReInitMember(&_this->Title);
  VnReInitMember(&_this->NoiseTimer);
  VnReInitMember(&_this->SweepEffect);
  VnReInitMember(&_this->Path);
}

void WaveformWaveform__Done(WaveformWaveform* _this) {
  VnDoneObjectClass(_this);
  // Members are finalised in the reverse order of __Init.
  VnDoneMember(&_this->Path);
  VnDoneMember(&_this->SweepEffect);
  VnDoneMember(&_this->NoiseTimer);
  VnDoneMember(&_this->Title);
  VnDoneMember(&_this->Ch2Text);
  VnDoneMember(&_this->Ch1Text);
  VnDoneMember(&_this->Curve);
  VnDoneMember(&_this->GridLine3);
  VnDoneMember(&_this->GridLine2);
  VnDoneMember(&_this->GridLine1);
  VnDoneMember(&_this->FaderImage);
  VnDoneMember(&_this->InfoPanel);
  VnDoneMember(&_this->Channel2);
  VnDoneMember(&_this->Channel1);
  VnDoneMember(&_this->Outline);
  VnDoneMember(&_this->SlideHandler);
  VnDoneMember(&_this->GraphFrame);
  VnDoneMember(&_this->Background);
  VnDoneSuper(_this);
}

/* One channel's wave at parameter aT, scaled by g = Amplitude / 20 (20 mV
   reach a quarter of the graph's height); a frequency f gives f / 100
   periods per unit of t. Any WaveType other than sine, square and ramp is
   white noise, a new random number at every call. */
static float WaveValue(const WaveformChannelPanel* aChannel, float aT) {
  // Start values of Channel1: f = 100 and amplitude 14, so g = 0.7.
  const float f = static_cast<float>(aChannel->Frequency);
  const float g = static_cast<float>(aChannel->Amplitude) / 20.0f;
  switch (aChannel->WaveType) {
    case WaveformWaveSine:
      // At f = 100 and t = 0.25 the argument is 100 × 0.25 × 360 / 100 = 90.
      return VnMathSin(f * aT * 360.0f / 100.0f) * g;
    case WaveformWaveSquare:
      // Bit 0 of the whole part of 2·f·t/100 picks the sign. With f = 100, t = 0.2 gives 0.4,
      // whole part 0, so −g; t = 0.6 gives 1.2, whole part 1, so +g. Each level lasts 50 / f units
      // of t.
      return static_cast<float>((VnFloatToInt32(2.0f * f * aT / 100.0f) & 1) * 2 - 1) * g;
    case WaveformWaveRamp: {
      // With f = 100 and t = 0.25, f·t = 25, so phase = 25 and the value is (1 − 0.5)·g = 0.5g.
      // The value falls from g at phase 0 to 0.98 below zero (times g) at phase 99, then starts
      // over.
      const int32_t phase = VnModInt32(VnFloatToInt32(f * aT), 100);
      return (1.0f - 2.0f * (static_cast<float>(phase) / 100.0f)) * g;
    }
    default:
      // The random integer is scaled down by 100, so the value stays within ±g.
      return static_cast<float>(VnMathRandInt32(-100, 100)) * g / 100.0f;
  }
}

void WaveformWaveform_CalculatePath(WaveformWaveform* _this) {
  // The curve is fitted to the Curve view's own bounds, so resizing that view rescales the graph.
  const VnRect area = VnBase<CoreRectView>(&_this->Curve)->Bounds;
  const float w = static_cast<float>(area.X2 - area.X1);
  const int32_t h = area.Y2 - area.Y1;
  // Integer halving: h = 220 gives a middle of 110.
  const float middle = static_cast<float>(VnDivInt32(h, 2));
  // Sub-path 0 is initialised anew with room for CurveEdges edges each time the curve is computed.
  GraphicsPath_InitSubPath(&_this->Path, 0, CurveEdges);
  float t = 0.0f;
  for (int32_t i = 0; i < CurvePoints; i++) {
    // x = w / 4 × t: as t runs from 0 to 4, x runs from 0 to 300.
    const float x = (w * 0.25f) * t;
    const float value1 = WaveValue(&_this->Channel1, t);
    const float value2 = WaveValue(&_this->Channel2, t);
    // With the start values at t = 0, Channel1's sine gives 0 and Channel2's square (f = 71, g =
    // 0.75) gives −0.75, so y = 110 − 0.75 × 55 = 68.75.
    const float y = middle + (value1 + value2) * (static_cast<float>(h) * 0.25f);
    // The first point opens the sub-path, and every point, including the first, is then joined by
    // a line.
    if (i == 0) GraphicsPath_Begin(&_this->Path, 0, x, y);
    GraphicsPath_AddLine(&_this->Path, 0, x, y);
    // t grows by repeated float addition, not as i × CurveStep.
    t += CurveStep;
  }
}

static const VnStringConstant* WaveName(int32_t aWaveType) {
  switch (aWaveType) {
    case WaveformWaveSine: return &WaveformSineWave;
    case WaveformWaveSquare: return &WaveformSquareWave;
    case WaveformWaveRamp: return &WaveformRampWave;
    // Noise and any other value fall to the white-noise name, matching WaveValue's default case.
    default: return &WaveformWhiteNoise;
  }
}

/* "Ch1:\nf = 100 Hz\na = 14 mV\nsine wave" for a channel. */
static VnString ChannelText(const VnStringConstant* aHead, const WaveformChannelPanel* aChannel) {
  // Built in order: head, frequency in base 10, the text between hertz and amplitude, the
  // amplitude, the millivolt text, and the wave's name.
  VnString text = VnConcatString(VnLoadString(aHead), VnNewStringInt(aChannel->Frequency, 0, 10));
  text = VnConcatString(text, VnLoadString(&WaveformHertzThenAmplitude));
  text = VnConcatString(text, VnNewStringInt(aChannel->Amplitude, 0, 10));
  text = VnConcatString(text, VnLoadString(&WaveformMilliVolt));
  return VnConcatString(text, VnLoadString(WaveName(aChannel->WaveType)));
}

// Reached through either panel's OnChange, once from __Init, and posted by AnimateFrequency; the
// sender is ignored, so every call recomputes everything.
void WaveformWaveform_SettingsChanged(WaveformWaveform* _this, XObject* aSender) {
  (void)aSender;
  WaveformWaveform_CalculatePath(_this);
  ViewsText_OnSetString(&_this->Ch1Text, ChannelText(&WaveformCh1Head, &_this->Channel1));
  ViewsText_OnSetString(&_this->Ch2Text, ChannelText(&WaveformCh2Head, &_this->Channel2));
  const bool noise =
      _this->Channel1.WaveType == WaveformWaveNoise || _this->Channel2.WaveType == WaveformWaveNoise;
  // The timer runs only while at least one channel shows noise, since the other shapes give the
  // same curve each time it is computed.
  CoreTimer_OnSetEnabled(&_this->NoiseTimer, noise ? 1 : 0);
}

void WaveformWaveform_TimerSlot(WaveformWaveform* _this, XObject* aSender) {
  (void)aSender;
  // Only the path is recomputed, so the noise channels draw new random values while the texts stay
  // as they are.
  WaveformWaveform_CalculatePath(_this);
}

void WaveformWaveform_AnimateFrequency(WaveformWaveform* _this, XObject* aSender) {
  (void)aSender;
  // The sweep has already stored the new frequency; notifying its reference moves Channel1's
  // slider, and the posted SettingsChanged redraws the curve and updates Ch1Text.
  VnNotifyRefObservers(FrequencyRef(&_this->Channel1), 0);
  VnPostSignal(VN_SLOT(_this, WaveformWaveform_SettingsChanged), VnObj(_this));
}

// The screen declares no slot, reference or string members of its own.
VN_DEFINE_CLASS(WaveformWaveform, "Waveform::Waveform",
                VN_EMBEDDED(Background, GraphFrame, SlideHandler, Outline, Channel1, Channel2, InfoPanel,
                            FaderImage, GridLine1, GridLine2, GridLine3, Curve, Ch1Text, Ch2Text, Title,
                            NoiseTimer, SweepEffect, Path),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());
