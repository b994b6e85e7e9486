/*
 * Unit Washer: the washing-machine demo. A settings object shared by the
 * selectors (programme, temperature, spin speed, option, finish time), the
 * drum-like selectors that scroll with inertia and snap to whole entries,
 * and the screen with a photograph per programme, a start button and an
 * automatic script.
 */
#ifndef GENERATED_WASHER_H
#define GENERATED_WASHER_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Resources.h"
#include "Views.h"

/*------------------------------------------------------------------------------
 * Colours, fonts and bitmaps of the unit
 *----------------------------------------------------------------------------*/

inline constexpr VnColor WasherButtonBgColor = {0xE7, 0xEA, 0xEA, 0xFF};   /* the band        */
inline constexpr VnColor WasherButtonTextColor = {0x1B, 0x4C, 0x59, 0xFF}; /* large items     */
inline constexpr VnColor WasherCaptionColor = {0x70, 0x90, 0xA6, 0xFF};    /* captions        */
inline constexpr VnColor WasherListBgColor = {0xFF, 0xFF, 0xFF, 0x40};     /* small items     */
inline constexpr VnColor WasherListTextColor = {0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr VnColor WasherStartColor = {0x8B, 0xD1, 0x36, 0xFF};
inline constexpr VnColor WasherStopColor = {0xD1, 0x3B, 0x00, 0xFF};
inline constexpr VnColor WasherTempColor0 = {0x2A, 0x73, 0x94, 0xFF};
inline constexpr VnColor WasherTempColor1 = {0x67, 0xA5, 0x6C, 0xFF};
inline constexpr VnColor WasherTempColor2 = {0xBC, 0xE4, 0x3F, 0xFF};
inline constexpr VnColor WasherTempColor3 = {0xFD, 0xFD, 0x34, 0xFF};
inline constexpr VnColor WasherTempColor4 = {0xFE, 0xC1, 0x2B, 0xFF};
inline constexpr VnColor WasherTempColor5 = {0xFD, 0x55, 0x21, 0xFF};
inline constexpr VnColor WasherTempColor6 = {0xFD, 0x1A, 0x1F, 0xFF};

/* Fonts (DejaVu Sans Condensed): captions, small items, medium and large
   items, the digits of the finish time. */
extern const VnVariantTable WasherDescrFont;
extern const VnVariantTable WasherListFontS;
extern const VnVariantTable WasherListFontM;
extern const VnVariantTable WasherListFontL;
extern const VnVariantTable WasherListFontXL;

/* The backgrounds of the programmes 0 to 7 (480 x 272, RGB565) and the
   shadow of the band and the start button (36 x 36, Alpha8, a nine-part
   frame falling to the right and below). */
extern const VnVariantTable WasherBgHot;
extern const VnVariantTable WasherBgEasyCare;
extern const VnVariantTable WasherBgDelicates;
extern const VnVariantTable WasherBgSportswear;
extern const VnVariantTable WasherBgWool;
extern const VnVariantTable WasherBgEco;
extern const VnVariantTable WasherBgDrain;
extern const VnVariantTable WasherBgSpin;
extern const VnVariantTable WasherShadow;

/*------------------------------------------------------------------------------
 * The settings
 *----------------------------------------------------------------------------*/

/* The selections of the washer and the names shown for them. It only holds
   values; the setters clamp to the ranges and, on a change, store and
   notify the observers of that property's reference (identifier 0). */
struct WasherDeviceClass {
  XObject _Super;
  VnString ProgramNames[8];
  VnString TempNames[6];
  VnString SpinNames[7];
  VnString OptionNames[6];
  int32_t ProgramNumber;  /* 0 to 7  */
  int32_t TempNumber;     /* 0 to 5  */
  int32_t OptionNumber;   /* 0 to 5  */
  int32_t Hour;           /* 0 to 23 */
  int32_t Minute;         /* 0 to 59 */
  int32_t SpinNumber;     /* 0 to 6  */
};

/* __Init loads the 27 names and keeps shared copies. */
VN_DECLARE_CLASS(WasherDeviceClass, XObject);

int32_t WasherDeviceClass_OnGetProgramNumber(WasherDeviceClass* _this);
int32_t WasherDeviceClass_OnGetTempNumber(WasherDeviceClass* _this);
int32_t WasherDeviceClass_OnGetOptionNumber(WasherDeviceClass* _this);
int32_t WasherDeviceClass_OnGetHour(WasherDeviceClass* _this);
int32_t WasherDeviceClass_OnGetMinute(WasherDeviceClass* _this);
int32_t WasherDeviceClass_OnGetSpinNumber(WasherDeviceClass* _this);
void WasherDeviceClass_OnSetProgramNumber(WasherDeviceClass* _this, int32_t aValue);
void WasherDeviceClass_OnSetTempNumber(WasherDeviceClass* _this, int32_t aValue);
void WasherDeviceClass_OnSetOptionNumber(WasherDeviceClass* _this, int32_t aValue);
void WasherDeviceClass_OnSetHour(WasherDeviceClass* _this, int32_t aValue);
void WasherDeviceClass_OnSetMinute(WasherDeviceClass* _this, int32_t aValue);
void WasherDeviceClass_OnSetSpinNumber(WasherDeviceClass* _this, int32_t aValue);

/* The one settings object while referenced:
   VnAutoObject<WasherDeviceClass>(&WasherDevice). Its procedures do
   nothing. */
extern const VnAutoObjectDescriptor WasherDevice;
void WasherDevice__Init(XObject* aObject);
void WasherDevice__ReInit(XObject* aObject);

/*------------------------------------------------------------------------------
 * Items of the selectors
 *----------------------------------------------------------------------------*/

/* Large items: the chosen entry in the band. Each keeps the string shown in
   Caption; the loaders size it to the list's width and item height. */
struct WasherProgItemL {
  CoreGroup _Super;
  ViewsText Text;
  VnString Caption;
};
struct WasherSpinItemL {
  CoreGroup _Super;
  ViewsText Text;
  VnString Caption;
};
struct WasherOptItemL {
  CoreGroup _Super;
  ViewsText Text;
  VnString Caption;
};
struct WasherHourItemL {
  CoreGroup _Super;
  ViewsText Text;
  VnString Caption;
};
struct WasherMinItemL {
  CoreGroup _Super;
  ViewsText Text;
  VnString Caption;
};
/* The temperature's large item: a vertical gradient from the entry's stop
   to the next one's (TopColor, BottomColor). */
struct WasherTempItemL {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsText Text;
  VnString Caption;
  VnColor TopColor;
  VnColor BottomColor;
};

/* Small items: the neighbours above and below the band. */
struct WasherProgItemS {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsRectangle LeftEdge;
  ViewsRectangle RightEdge;
  ViewsText Text;
  VnString Caption;
};
struct WasherTempItemS {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsRectangle RightEdge;
  ViewsText Text;
  VnString Caption;
};
struct WasherSpinItemS {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsRectangle RightEdge;
  ViewsText Text;
  VnString Caption;
};
struct WasherOptItemS {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsRectangle RightEdge;
  ViewsText Text;
  VnString Caption;
};
/* The hour's small item: a 1-pixel divider at its right edge. */
struct WasherHourItemS {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsRectangle RightEdge;
  ViewsText Text;
  VnString Caption;
};
struct WasherMinItemS {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsRectangle LeftEdge;
  ViewsRectangle RightEdge;
  ViewsText Text;
  VnString Caption;
};

VN_DECLARE_CLASS(WasherProgItemL, CoreGroup);
VN_DECLARE_CLASS(WasherSpinItemL, CoreGroup);
VN_DECLARE_CLASS(WasherOptItemL, CoreGroup);
VN_DECLARE_CLASS(WasherHourItemL, CoreGroup);
VN_DECLARE_CLASS(WasherMinItemL, CoreGroup);
VN_DECLARE_CLASS(WasherTempItemL, CoreGroup);
VN_DECLARE_CLASS(WasherProgItemS, CoreGroup);
VN_DECLARE_CLASS(WasherTempItemS, CoreGroup);
VN_DECLARE_CLASS(WasherSpinItemS, CoreGroup);
VN_DECLARE_CLASS(WasherOptItemS, CoreGroup);
VN_DECLARE_CLASS(WasherHourItemS, CoreGroup);
VN_DECLARE_CLASS(WasherMinItemS, CoreGroup);

/*------------------------------------------------------------------------------
 * The drum selectors
 *----------------------------------------------------------------------------*/

/* A drum (240 pixels high): the chosen entry large in the band, the
   neighbours in small type above (TopList) and below (BottomList) while a
   finger is on it. Taps on a neighbour row scroll to it (TouchHandler);
   a vertical movement of more than 8 pixels hands the finger to
   SlideTouchHandler, which slides with inertia and snaps to entries of
   96 pixels. Two seconds after it rests the neighbours fade away. */
struct WasherProgList {
  CoreGroup _Super;
  CoreSlideTouchHandler SlideTouchHandler;
  CoreSimpleTouchHandler TouchHandler;
  ViewsRectangle Band;
  CoreVerticalList BottomList;
  CoreVerticalList MainList;
  CoreVerticalList TopList;
  EffectsInt32Effect FadeInEffect;
  ViewsText CaptionText;
  EffectsInt32Effect CaptionEffect;
  EffectsInt32Effect FadeOutEffect;
  EffectsInt32Effect TapEffect;
  EffectsInt32Effect AutoEffect;
  WasherDeviceClass* Device;
};
/* The temperature drum shows the chosen entry as ValueText in the
   temperature's colour, which it also writes through ColorOutlet (when
   set); its drum lists appear only while touched. */
struct WasherTempList {
  CoreGroup _Super;
  CoreSlideTouchHandler SlideTouchHandler;
  CoreSimpleTouchHandler TouchHandler;
  ViewsRectangle Band;
  CoreVerticalList BottomList;
  CoreVerticalList MainList;
  CoreVerticalList TopList;
  EffectsInt32Effect FadeInEffect;
  ViewsText CaptionText;
  EffectsInt32Effect CaptionEffect;
  ViewsText ValueText;
  EffectsInt32Effect FadeOutEffect;
  EffectsInt32Effect TapEffect;
  EffectsInt32Effect AutoEffect;
  WasherDeviceClass* Device;
  VnRefOf<VnColor> ColorOutlet;
};
struct WasherSpinList {
  CoreGroup _Super;
  CoreSlideTouchHandler SlideTouchHandler;
  CoreSimpleTouchHandler TouchHandler;
  ViewsRectangle Band;
  CoreVerticalList BottomList;
  CoreVerticalList MainList;
  CoreVerticalList TopList;
  EffectsInt32Effect FadeInEffect;
  ViewsText CaptionText;
  EffectsInt32Effect CaptionEffect;
  EffectsInt32Effect FadeOutEffect;
  EffectsInt32Effect TapEffect;
  EffectsInt32Effect AutoEffect;
  WasherDeviceClass* Device;
};
struct WasherOptList {
  CoreGroup _Super;
  CoreSlideTouchHandler SlideTouchHandler;
  CoreSimpleTouchHandler TouchHandler;
  ViewsRectangle Band;
  CoreVerticalList BottomList;
  CoreVerticalList MainList;
  CoreVerticalList TopList;
  EffectsInt32Effect FadeInEffect;
  ViewsText CaptionText;
  EffectsInt32Effect CaptionEffect;
  EffectsInt32Effect FadeOutEffect;
  EffectsInt32Effect TapEffect;
  EffectsInt32Effect AutoEffect;
  WasherDeviceClass* Device;
};

/* The finish time (126 x 216): an hour drum (x 0 to 63) and a minute drum
   (x 63 to 126) over one band, the colon between them and the duration
   below, which gives way while the neighbours are shown. ListAppearSlot
   is posted when the neighbours start to appear, ListDisappearSlot when
   they have gone. */
struct WasherTimeList {
  CoreGroup _Super;
  CoreSlideTouchHandler SlideTouchHandlerH;
  CoreSimpleTouchHandler TouchHandlerH;
  ViewsRectangle Band;
  CoreVerticalList BottomListH;
  CoreVerticalList MainListH;
  CoreVerticalList TopListH;
  EffectsInt32Effect FadeInEffect;
  ViewsText CaptionText;
  EffectsInt32Effect CaptionEffect;
  CoreSlideTouchHandler SlideTouchHandlerM;
  CoreSimpleTouchHandler TouchHandlerM;
  CoreVerticalList BottomListM;
  CoreVerticalList MainListM;
  CoreVerticalList TopListM;
  ViewsText ColonText;
  ViewsText DurationText;
  EffectsInt32Effect DurationEffect;
  EffectsInt32Effect FadeOutEffect;
  EffectsInt32Effect TapEffectH;
  EffectsInt32Effect TapEffectM;
  WasherDeviceClass* Device;
  VnSlot ListAppearSlot;
  VnSlot ListDisappearSlot;
};

VN_DECLARE_CLASS(WasherProgList, CoreGroup);
VN_DECLARE_CLASS(WasherTempList, CoreGroup);
VN_DECLARE_CLASS(WasherSpinList, CoreGroup);
VN_DECLARE_CLASS(WasherOptList, CoreGroup);
VN_DECLARE_CLASS(WasherTimeList, CoreGroup);

/* Slot methods of a drum. OnStart: a press on either handler (neighbours
   fade in, caption out). OnDrag: hands the finger to the slide handler
   beyond 8 pixels. OnEnd: the drum rests (the index stored, the neighbours
   fade after 2 s, the caption back). OnRelease: a tap on a neighbour row
   scrolls to it. OnUpdate: the side lists follow the main list (and, for
   the temperature, the colour). onAnimate: the side lists follow the fade.
   OnLoadTop/Main/Bottom: the item loaders. AutoDemo: one step of the
   automatic script, to the entry after the current one (0 after the last). */
void WasherProgList_OnStart(WasherProgList* _this, XObject* aSender);
void WasherProgList_OnEnd(WasherProgList* _this, XObject* aSender);
void WasherProgList_OnRelease(WasherProgList* _this, XObject* aSender);
void WasherProgList_OnDrag(WasherProgList* _this, XObject* aSender);
void WasherProgList_OnUpdate(WasherProgList* _this, XObject* aSender);
void WasherProgList_onAnimate(WasherProgList* _this, XObject* aSender);
void WasherProgList_OnLoadTop(WasherProgList* _this, XObject* aSender);
void WasherProgList_OnLoadMain(WasherProgList* _this, XObject* aSender);
void WasherProgList_OnLoadBottom(WasherProgList* _this, XObject* aSender);
void WasherProgList_AutoDemo(WasherProgList* _this, XObject* aSender);

void WasherTempList_OnStart(WasherTempList* _this, XObject* aSender);
void WasherTempList_OnEnd(WasherTempList* _this, XObject* aSender);
void WasherTempList_OnRelease(WasherTempList* _this, XObject* aSender);
void WasherTempList_OnDrag(WasherTempList* _this, XObject* aSender);
void WasherTempList_OnUpdate(WasherTempList* _this, XObject* aSender);
void WasherTempList_onAnimate(WasherTempList* _this, XObject* aSender);
void WasherTempList_OnLoadTop(WasherTempList* _this, XObject* aSender);
void WasherTempList_OnLoadMain(WasherTempList* _this, XObject* aSender);
void WasherTempList_OnLoadBottom(WasherTempList* _this, XObject* aSender);
void WasherTempList_AutoDemo(WasherTempList* _this, XObject* aSender);

void WasherSpinList_OnStart(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_OnEnd(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_OnRelease(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_OnDrag(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_OnUpdate(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_onAnimate(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_OnLoadTop(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_OnLoadMain(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_OnLoadBottom(WasherSpinList* _this, XObject* aSender);
void WasherSpinList_AutoDemo(WasherSpinList* _this, XObject* aSender);

void WasherOptList_OnStart(WasherOptList* _this, XObject* aSender);
void WasherOptList_OnEnd(WasherOptList* _this, XObject* aSender);
void WasherOptList_OnRelease(WasherOptList* _this, XObject* aSender);
void WasherOptList_OnDrag(WasherOptList* _this, XObject* aSender);
void WasherOptList_OnUpdate(WasherOptList* _this, XObject* aSender);
void WasherOptList_onAnimate(WasherOptList* _this, XObject* aSender);
void WasherOptList_OnLoadTop(WasherOptList* _this, XObject* aSender);
void WasherOptList_OnLoadMain(WasherOptList* _this, XObject* aSender);
void WasherOptList_OnLoadBottom(WasherOptList* _this, XObject* aSender);
void WasherOptList_AutoDemo(WasherOptList* _this, XObject* aSender);

/* The time list's: H and M where they concern one drum; onFinished (end of
   the neighbours' fade-out) posts ListDisappearSlot and fades the duration
   back in. */
void WasherTimeList_OnStart(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnEnd(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnDragH(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnDragM(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnReleaseH(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnReleaseM(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnUpdateH(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnUpdateM(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_onAnimate(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_onFinished(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnLoadTopH(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnLoadMainH(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnLoadBottomH(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnLoadTopM(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnLoadMainM(WasherTimeList* _this, XObject* aSender);
void WasherTimeList_OnLoadBottomM(WasherTimeList* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * The screen
 *----------------------------------------------------------------------------*/

/* The start button (136 x 44 by default): a face over a shadow, red while
   pressed inside, green otherwise; PressSlot is signalled at the release
   inside, the button as sender. */
struct WasherStartButton {
  CoreGroup _Super;
  ViewsFrame Shadow;
  CoreSimpleTouchHandler TouchHandler;
  ViewsRectangle Face;
  ViewsText CaptionText;
  VnSlot PressSlot;
};

VN_DECLARE_CLASS(WasherStartButton, CoreGroup);

/* Slot 20: the face's colour from the handler's Down and Inside. */
void WasherStartButton_UpdateViewState(CoreGroup* aThis, VnSet aState);
void WasherStartButton_pressReleaseSlot(WasherStartButton* _this, XObject* aSender);
void WasherStartButton_enterLeaveSlot(WasherStartButton* _this, XObject* aSender);

VN_CLASS_SLOTS(WasherStartButton, m.UpdateViewState = WasherStartButton_UpdateViewState;);

/* The washing-machine demo (480 x 272): the photograph of the chosen
   programme, cross-faded at every change, the five selectors over a
   shadowed band framed in the temperature's colour, the start button and
   its message, and the automatic script (AutoDemoTimer, every 1.5 s while
   enabled; the demo screen switches it). */
struct WasherWasher {
  CoreGroup _Super;
  ViewsRectangle Background;
  ViewsImage BackgroundImage;
  ViewsFrame Shadow;
  WasherProgList ProgList;
  WasherTempList TempList;
  WasherSpinList SpinList;
  WasherOptList OptList;
  WasherTimeList TimeList;
  ViewsBorder Border;
  ViewsRectangle Separator1;
  ViewsRectangle Separator2;
  ViewsRectangle Separator3;
  ViewsRectangle Separator4;
  EffectsInt32Effect BackgroundEffect;
  WasherStartButton StartButton;
  EffectsRectEffect StartButtonEffect;
  EffectsInt32Effect MessageEffect;
  ViewsText MessageText;
  CorePropertyObserver ProgramObserver;
  CoreTimer AutoDemoTimer;
  WasherDeviceClass* Device;
  int32_t AutoDemoStep;  /* 0 to 7 */
};

VN_DECLARE_CLASS(WasherWasher, CoreGroup);

/* The programme changed: the picture fades out (and once, posted at the
   end of construction). */
void WasherWasher_onUpdateProgram(WasherWasher* _this, XObject* aSender);
/* The end of a background fade: after a fade-out the programme's picture
   is set and fades in. */
void WasherWasher_changeBackground(WasherWasher* _this, XObject* aSender);
/* START released: the message for 2 s, then fading in 1 s. */
void WasherWasher_onStart(WasherWasher* _this, XObject* aSender);
/* The time selector's neighbours appear (the start button slides down) or
   have gone (it slides back). */
void WasherWasher_OnListAppear(WasherWasher* _this, XObject* aSender);
void WasherWasher_OnListDisappear(WasherWasher* _this, XObject* aSender);
/* One step of the automatic script. */
void WasherWasher_AutoDemoSlot(WasherWasher* _this, XObject* aSender);

#endif
