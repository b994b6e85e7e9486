/*
 * Unit Cutter: the paper-cutter demo. A simulated machine that cuts stacks
 * of paper (CutterDeviceClass, the auto object CutterDevice) and its control
 * panel CutterCutter: five value windows that glide between a programming,
 * a running and a full-screen editing layout, a round main button (Start,
 * Stop or OK), a status bar with a clock and a picture of the sheet. A
 * window being edited opens a dialog inside itself with picture buttons,
 * preset buttons, plus and minus buttons and a bar graph.
 *
 * Lengths are in tenths of a millimetre, speeds in sheets per hour.
 */
#ifndef GENERATED_CUTTER_H
#define GENERATED_CUTTER_H

#include "vnrte.h"
#include "Core.h"
#include "Effects.h"
#include "Resources.h"
#include "Views.h"

struct CutterDeviceClass;
struct CutterCutter;
struct CutterWindow;
struct CutterFeedDialog;
struct CutterFormatDialog;
struct CutterSpeedDialog;
struct CutterBatchDialog;

/*------------------------------------------------------------------------------
 * Colours, fonts and bitmaps of the unit
 *
 * Fonts are DejaVu Sans (the captions and the main button in bold), 4-bit
 * glyphs; the text fonts hold U+0020 to U+007E, the three digit fonts the 14
 * characters " ,.0123456789:" (what the values, the formats "210,0" and the
 * clock "12:34" need). Bitmaps are drawn as SVG in art/Cutter and converted
 * at build time: the pictures as native (32-bit) bitmaps, the shapes that
 * are tinted when drawn as Alpha8.
 *----------------------------------------------------------------------------*/

VnColor CutterBackColor(void);       /* 0xFF, 0xFF, 0xFF, 0x44 */
VnColor CutterCaptionColor(void);    /* 0x00, 0xBC, 0xC8, 0xFF */
VnColor CutterTextColor(void);       /* 0x3B, 0x5E, 0x54, 0xFF */
VnColor CutterSelectColor(void);     /* 0xB8, 0xC8, 0xC5, 0xFF */
VnColor CutterStartColor(void);      /* 0x83, 0xC1, 0x0C, 0xFF */
VnColor CutterStopColor(void);       /* 0xC1, 0x0C, 0x4C, 0xFF */
VnColor CutterButtonBgColor(void);   /* 0x3B, 0x5E, 0x54, 0xFF */
VnColor CutterButtonTextColor(void); /* white                  */

/* Ascent and descent: caption 15, 4; description 11, 3; button 15, 4; main
   button 26, 7; large digits 49, 13; medium digits 36, 10; small digits
   25, 6. */
extern const VnVariantTable CutterCaptionFont;
extern const VnVariantTable CutterDescrFont;
extern const VnVariantTable CutterButtonFont;
extern const VnVariantTable CutterMainButtonFont;
extern const VnVariantTable CutterLargeDigitFont;
extern const VnVariantTable CutterMediumDigitFont;
extern const VnVariantTable CutterSmallDigitFont;

/* Native: the sheet 195 x 270, the format 92 x 49, the batch 56 x 47, the
   speed 52 x 52, the paper stripe 201 x 42 with one frame per paper type
   (0 pin feed perforated, 1 pin feed non-perforated, 2 pinless perforated,
   3 pinless non-perforated). Alpha8: the big button 93 x 93, the arrows
   15 x 25 (0 left, 1 right), the status icons 22 x 22 (0 network, 1 paper
   supply, 2 warning), the thumb 21 x 21 and the bar raster 418 x 71. */
extern const VnVariantTable CutterPaper;
extern const VnVariantTable CutterPaperFormat;
extern const VnVariantTable CutterPaperBatch;
extern const VnVariantTable CutterPaperSpeed;
extern const VnVariantTable CutterPaperStripe;
extern const VnVariantTable CutterButtonBig;
extern const VnVariantTable CutterArrows;
extern const VnVariantTable CutterStatusIcons;
extern const VnVariantTable CutterThumb;
extern const VnVariantTable CutterBarRaster;

/*------------------------------------------------------------------------------
 * The machine
 *----------------------------------------------------------------------------*/

/* The simulated cutter. Every setter limits the value to its range, stores
   a changed value and notifies the observers of the property's reference
   (device, getter, setter); an unchanged value notifies nobody. */
struct CutterDeviceClass {
  XObject _Super;
  CoreTimer Timer;     /* 250 ms while running: one sheet cut             */
  int32_t PaperBatch;  /* 10..999, default 240                            */
  int32_t PaperSpeed;  /* 600..3600, default 2100                         */
  int32_t PaperWidth;  /* 520..2970, default 2100                         */
  int32_t PaperHeight; /* 740..4200, default 2970                         */
  int32_t Remaining;   /* 0..1000, default 500                            */
  int32_t PaperType;   /* 0..3, default 0 (see CutterPaperStripe)         */
  VnBool Running;
};

VN_DECLARE_CLASS(CutterDeviceClass, XObject);

/* The one device: VnAutoObject<CutterDeviceClass>(&CutterDevice). */
extern const VnAutoObjectDescriptor CutterDevice;

void CutterDeviceClass_OnSetPaperBatch(CutterDeviceClass* _this, int32_t aValue);
void CutterDeviceClass_OnSetPaperSpeed(CutterDeviceClass* _this, int32_t aValue);
void CutterDeviceClass_OnSetPaperWidth(CutterDeviceClass* _this, int32_t aValue);
void CutterDeviceClass_OnSetPaperHeight(CutterDeviceClass* _this, int32_t aValue);
void CutterDeviceClass_OnSetRemaining(CutterDeviceClass* _this, int32_t aValue);
void CutterDeviceClass_OnSetPaperType(CutterDeviceClass* _this, int32_t aValue);
int32_t CutterDeviceClass_OnGetPaperBatch(CutterDeviceClass* _this);
int32_t CutterDeviceClass_OnGetPaperSpeed(CutterDeviceClass* _this);
int32_t CutterDeviceClass_OnGetPaperWidth(CutterDeviceClass* _this);
int32_t CutterDeviceClass_OnGetPaperHeight(CutterDeviceClass* _this);
int32_t CutterDeviceClass_OnGetRemaining(CutterDeviceClass* _this);
int32_t CutterDeviceClass_OnGetPaperType(CutterDeviceClass* _this);

/* A new value is stored and notified; starting loads Remaining from
   PaperBatch (through its setter) and starts the timer, stopping stops it. */
void CutterDeviceClass_OnSetRunning(CutterDeviceClass* _this, VnBool aValue);
VnBool CutterDeviceClass_OnGetRunning(CutterDeviceClass* _this);

/* The timer's slot: one sheet less; at 0 the machine stops. */
void CutterDeviceClass_Animate(CutterDeviceClass* _this, XObject* aSender);

/* The references the screens bind to. */
VnRefOf<int32_t> CutterDeviceRefBatch(CutterDeviceClass* aDevice);
VnRefOf<int32_t> CutterDeviceRefSpeed(CutterDeviceClass* aDevice);
VnRefOf<int32_t> CutterDeviceRefWidth(CutterDeviceClass* aDevice);
VnRefOf<int32_t> CutterDeviceRefHeight(CutterDeviceClass* aDevice);
VnRefOf<int32_t> CutterDeviceRefRemaining(CutterDeviceClass* aDevice);
VnRefOf<int32_t> CutterDeviceRefType(CutterDeviceClass* aDevice);

/*------------------------------------------------------------------------------
 * Controls
 *
 * Each control has a touch handler whose pressed-inside state (the handler
 * is down and its finger inside) shows the control pressed; "active" is the
 * view-state bit Active handed to UpdateViewState.
 *----------------------------------------------------------------------------*/

/* The picture of a paper type: the stripe and, while the picture is not
   wider than one frame (201), its left edge. */
struct CutterPaperFeed {
  CoreGroup _Super;
  ViewsImage Stripe;
  ViewsImage Edge;
  int32_t Type; /* 0..3 */
};

VN_DECLARE_CLASS(CutterPaperFeed, CoreGroup);
void CutterPaperFeed_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
VN_CLASS_SLOTS(CutterPaperFeed, m.UpdateLayout = CutterPaperFeed_UpdateLayout;);

/* The type limited to 0..3; both images show it. */
void CutterPaperFeed_OnSetType(CutterPaperFeed* _this, int32_t aValue);

/* A button with an arrow that repeats while held: OnActivate is signalled
   300 ms after the finger enters, every 50 ms while it stays, and at a
   release inside. It takes touches only while its opacity is above 128. */
struct CutterSpeedButton {
  CoreGroup _Super;
  CoreSimpleTouchHandler TouchArea;
  ViewsRectangle Face;
  ViewsImage Arrow;
  CoreTimer RepeatTimer;
  VnSlot OnActivate;
  int32_t ArrowFrame; /* 0 left, 1 right */
};

VN_DECLARE_CLASS(CutterSpeedButton, CoreGroup);
void CutterSpeedButton_OnSetOpacity(CoreGroup* aThis, int32_t aValue);
void CutterSpeedButton_UpdateViewState(CoreGroup* aThis, VnSet aState);
VN_CLASS_SLOTS(CutterSpeedButton, m.OnSetOpacity = CutterSpeedButton_OnSetOpacity;
               m.UpdateViewState = CutterSpeedButton_UpdateViewState;);

void CutterSpeedButton_OnSetArrowFrame(CutterSpeedButton* _this, int32_t aValue);
void CutterSpeedButton_enterSlot(CutterSpeedButton* _this, XObject* aSender);
void CutterSpeedButton_leaveSlot(CutterSpeedButton* _this, XObject* aSender);
void CutterSpeedButton_pressReleaseSlot(CutterSpeedButton* _this, XObject* aSender);
void CutterSpeedButton_RepetitionSlot(CutterSpeedButton* _this, XObject* aSender);

/* A preset button of the format dialog: Caption is its label, Selected
   marks the preset in force. A release inside idle-signals OnActivate. */
struct CutterButton {
  CoreGroup _Super;
  ViewsRectangle Face;
  ViewsText Text;
  ViewsBorder Border;
  CoreSimpleTouchHandler TouchArea;
  VnSlot OnActivate;
  VnString Caption;
  VnBool Selected;
};

VN_DECLARE_CLASS(CutterButton, CoreGroup);
void CutterButton_UpdateViewState(CoreGroup* aThis, VnSet aState);
VN_CLASS_SLOTS(CutterButton, m.UpdateViewState = CutterButton_UpdateViewState;);
void CutterButton_enterLeaveSlot(CutterButton* _this, XObject* aSender);
void CutterButton_pressReleaseSlot(CutterButton* _this, XObject* aSender);

/* The Cancel button of every dialog; a release inside idle-signals
   OnActivate. */
struct CutterCancelButton {
  CoreGroup _Super;
  ViewsRectangle Face;
  ViewsText Text;
  CoreSimpleTouchHandler TouchArea;
  VnSlot OnActivate;
};

VN_DECLARE_CLASS(CutterCancelButton, CoreGroup);
void CutterCancelButton_UpdateViewState(CoreGroup* aThis, VnSet aState);
VN_CLASS_SLOTS(CutterCancelButton, m.UpdateViewState = CutterCancelButton_UpdateViewState;);
void CutterCancelButton_enterLeaveSlot(CutterCancelButton* _this, XObject* aSender);
void CutterCancelButton_pressReleaseSlot(CutterCancelButton* _this, XObject* aSender);

/* A picture button of the feed dialog for one paper type; a release inside
   signals OnActivate at once with the button as sender. */
struct CutterFeedButton {
  CoreGroup _Super;
  ViewsRectangle Face;
  ViewsText Description;
  CutterPaperFeed PaperFeed;
  CoreSimpleTouchHandler TouchArea;
  VnSlot OnActivate;
  int32_t Type; /* 0..3 */
  VnBool Selected;
};

VN_DECLARE_CLASS(CutterFeedButton, CoreGroup);
void CutterFeedButton_UpdateViewState(CoreGroup* aThis, VnSet aState);
VN_CLASS_SLOTS(CutterFeedButton, m.UpdateViewState = CutterFeedButton_UpdateViewState;);

/* The type limited to 0..3: the picture and the description follow. */
void CutterFeedButton_OnSetType(CutterFeedButton* _this, int32_t aValue);
void CutterFeedButton_enterLeaveSlot(CutterFeedButton* _this, XObject* aSender);
void CutterFeedButton_pressReleaseSlot(CutterFeedButton* _this, XObject* aSender);

/* The members of both sliders: a thumb dragged along the track sets
   CurrentValue between MinValue and MaxValue (the whole track covers the
   range) and writes it through Outlet, whose changes it follows. The thumb
   shows only while the slider is active, tinted CutterSelectColor while
   held. The slider's cross axis centres the thumb. */
#define CUTTER_SLIDER_MEMBERS                                                   \
  ViewsImage Thumb;                                                             \
  CoreSimpleTouchHandler TouchArea; /* over the thumb                        */ \
  VnRefOf<int32_t> Outlet;                                                      \
  int32_t StartValue;   /* the value when the press began        */             \
  int32_t CurrentValue; /* 50                                    */             \
  int32_t MinValue;     /* 0                                     */             \
  int32_t MaxValue      /* 100                                   */

/* Vertical: the minimum at the bottom; upward drags raise the value. */
struct CutterVertSlider {
  CoreGroup _Super;
  CUTTER_SLIDER_MEMBERS;
};

/* Horizontal: the minimum at the left. */
struct CutterHorzSlider {
  CoreGroup _Super;
  CUTTER_SLIDER_MEMBERS;
};

VN_DECLARE_CLASS(CutterVertSlider, CoreGroup);
VN_DECLARE_CLASS(CutterHorzSlider, CoreGroup);
void CutterVertSlider_UpdateViewState(CoreGroup* aThis, VnSet aState);
void CutterHorzSlider_UpdateViewState(CoreGroup* aThis, VnSet aState);
VN_CLASS_SLOTS(CutterVertSlider, m.UpdateViewState = CutterVertSlider_UpdateViewState;);
VN_CLASS_SLOTS(CutterHorzSlider, m.UpdateViewState = CutterHorzSlider_UpdateViewState;);

/* The outlet pattern: the outlet slot moves to the new reference and is
   posted once when it is not null. The outlet slot limits the value read to
   the range and stores it when it changed. */
void CutterVertSlider_OnSetOutlet(CutterVertSlider* _this, VnRefOf<int32_t> aValue);
void CutterHorzSlider_OnSetOutlet(CutterHorzSlider* _this, VnRefOf<int32_t> aValue);
void CutterVertSlider_onOutletSlot(CutterVertSlider* _this, XObject* aSender);
void CutterHorzSlider_onOutletSlot(CutterHorzSlider* _this, XObject* aSender);
void CutterVertSlider_onPressSlot(CutterVertSlider* _this, XObject* aSender);
void CutterHorzSlider_onPressSlot(CutterHorzSlider* _this, XObject* aSender);
void CutterVertSlider_onDragSlot(CutterVertSlider* _this, XObject* aSender);
void CutterHorzSlider_onDragSlot(CutterHorzSlider* _this, XObject* aSender);
void CutterVertSlider_onReleaseSlot(CutterVertSlider* _this, XObject* aSender);
void CutterHorzSlider_onReleaseSlot(CutterHorzSlider* _this, XObject* aSender);

/* A bar graph of a value between MinValue and MaxValue: the bar up to the
   value, the rest tinted CutterSelectColor. A touch sets the value of the
   tenth touched (counted as filled) and writes it through Outlet. */
struct CutterBarGraph {
  CoreGroup _Super;
  CoreSimpleTouchHandler TouchArea;
  ViewsImage Bar;
  ViewsImage Rest;
  VnRefOf<int32_t> Outlet;
  int32_t CurrentValue; /* 50  */
  int32_t MinValue;     /* 50  */
  int32_t MaxValue;     /* 150 */
};

VN_DECLARE_CLASS(CutterBarGraph, CoreGroup);
void CutterBarGraph_UpdateViewState(CoreGroup* aThis, VnSet aState);
VN_CLASS_SLOTS(CutterBarGraph, m.UpdateViewState = CutterBarGraph_UpdateViewState;);
void CutterBarGraph_OnSetOutlet(CutterBarGraph* _this, VnRefOf<int32_t> aValue);
void CutterBarGraph_onOutletSlot(CutterBarGraph* _this, XObject* aSender);
void CutterBarGraph_onDragSlot(CutterBarGraph* _this, XObject* aSender);
void CutterBarGraph_onReleaseSlot(CutterBarGraph* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Dialogs
 *
 * Built at 770 x 370 with every view resizing in both directions and then
 * given the size 464 x 210, so that the views scale with it. Cancel posts
 * OnCancel. The outlets follow the outlet pattern with onUpdate.
 *----------------------------------------------------------------------------*/

/* The paper type among four picture buttons. */
struct CutterFeedDialog {
  CoreGroup _Super;
  CutterFeedButton Buttons[4];
  CutterCancelButton CancelButton;
  VnSlot OnCancel;
  VnRefOf<int32_t> PaperType;
};

/* The DIN formats A3 to A8 and the values of width and height. */
struct CutterFormatDialog {
  CoreGroup _Super;
  CutterButton Buttons[6]; /* A3 .. A8 */
  ViewsText WidthLabel;
  ViewsText HeightLabel;
  ViewsText WidthValue;
  ViewsText HeightValue;
  ViewsText Title;
  CutterCancelButton CancelButton;
  VnSlot OnCancel;
  VnRefOf<int32_t> PaperWidth;
  VnRefOf<int32_t> PaperHeight;
};

/* The members of the two number dialogs: a value with minus and plus
   buttons, a bar graph bound to the device's property and its scale. */
#define CUTTER_NUMBER_DIALOG_MEMBERS \
  ViewsText Label;                   \
  ViewsText Value;                   \
  CutterBarGraph BarGraph;           \
  CutterSpeedButton Minus;           \
  CutterSpeedButton Plus;            \
  ViewsText Scale[10];               \
  CutterCancelButton CancelButton;   \
  VnSlot OnCancel

struct CutterSpeedDialog {
  CoreGroup _Super;
  CUTTER_NUMBER_DIALOG_MEMBERS;
  VnRefOf<int32_t> PaperSpeed;
};

struct CutterBatchDialog {
  CoreGroup _Super;
  CUTTER_NUMBER_DIALOG_MEMBERS;
  VnRefOf<int32_t> PaperBatch;
};

VN_DECLARE_CLASS(CutterFeedDialog, CoreGroup);
VN_DECLARE_CLASS(CutterFormatDialog, CoreGroup);
VN_DECLARE_CLASS(CutterSpeedDialog, CoreGroup);
VN_DECLARE_CLASS(CutterBatchDialog, CoreGroup);

void CutterFeedDialog_OnSetPaperType(CutterFeedDialog* _this, VnRefOf<int32_t> aValue);
void CutterFormatDialog_OnSetPaperWidth(CutterFormatDialog* _this, VnRefOf<int32_t> aValue);
void CutterFormatDialog_OnSetPaperHeight(CutterFormatDialog* _this, VnRefOf<int32_t> aValue);
void CutterSpeedDialog_OnSetPaperSpeed(CutterSpeedDialog* _this, VnRefOf<int32_t> aValue);
void CutterBatchDialog_OnSetPaperBatch(CutterBatchDialog* _this, VnRefOf<int32_t> aValue);

void CutterFeedDialog_onCancel(CutterFeedDialog* _this, XObject* aSender);
void CutterFormatDialog_onCancel(CutterFormatDialog* _this, XObject* aSender);
void CutterSpeedDialog_onCancel(CutterSpeedDialog* _this, XObject* aSender);
void CutterBatchDialog_onCancel(CutterBatchDialog* _this, XObject* aSender);
void CutterFeedDialog_onUpdate(CutterFeedDialog* _this, XObject* aSender);
void CutterFormatDialog_onUpdate(CutterFormatDialog* _this, XObject* aSender);
void CutterSpeedDialog_onUpdate(CutterSpeedDialog* _this, XObject* aSender);
void CutterBatchDialog_onUpdate(CutterBatchDialog* _this, XObject* aSender);

/* The sender's paper type through the outlet (a CutterFeedButton only). */
void CutterFeedDialog_onSelect(CutterFeedDialog* _this, XObject* aSender);

/* Width, then height of the preset through the outlets (each when set). */
void CutterFormatDialog_selectA3(CutterFormatDialog* _this, XObject* aSender);
void CutterFormatDialog_selectA4(CutterFormatDialog* _this, XObject* aSender);
void CutterFormatDialog_selectA5(CutterFormatDialog* _this, XObject* aSender);
void CutterFormatDialog_selectA6(CutterFormatDialog* _this, XObject* aSender);
void CutterFormatDialog_selectA7(CutterFormatDialog* _this, XObject* aSender);
void CutterFormatDialog_selectA8(CutterFormatDialog* _this, XObject* aSender);

/* Plus: the next multiple of 10 above; minus: the next below. */
void CutterSpeedDialog_onIncrement(CutterSpeedDialog* _this, XObject* aSender);
void CutterSpeedDialog_onDecrement(CutterSpeedDialog* _this, XObject* aSender);
void CutterBatchDialog_onIncrement(CutterBatchDialog* _this, XObject* aSender);
void CutterBatchDialog_onDecrement(CutterBatchDialog* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Windows
 *----------------------------------------------------------------------------*/

/* The base of the value windows: a face that a tap lights up, a caption
   bar, and the mode machinery. ChangeMode moves the window's bounds to a
   rectangle in 300 ms and fades its content for the mode (0 programming,
   1 running, 2 editing), each fade step calling FadeAnimation. */
struct CutterWindow {
  CoreGroup _Super;
  CoreSimpleTouchHandler TouchArea;
  ViewsRectangle Face;
  ViewsRectangle CaptionBar;
  ViewsText Caption;
  EffectsRectEffect BoundsEffect;
  EffectsInt32Effect FadeEffect;
  VnSlot OnActivate;
  VnSlot OnCancel;
  int32_t Mode;
};

/* Slots 26 and 27. */
struct CutterWindowMethods : CoreGroupMethods {
  void (*ChangeMode)(CutterWindow* _this, int32_t aMode, VnRect aRect);
  void (*FadeAnimation)(CutterWindow* _this, int32_t aMode, int32_t aValue);
};

VN_DECLARE_CLASS_METHODS(CutterWindow, CoreGroup, CutterWindowMethods);

void CutterWindow_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
void CutterWindow_UpdateViewState(CoreGroup* aThis, VnSet aState);
void CutterWindow_ChangeMode(CutterWindow* _this, int32_t aMode, VnRect aRect);
void CutterWindow_FadeAnimation(CutterWindow* _this, int32_t aMode, int32_t aValue);

/* The public entries of slots 26 and 27. */
void CutterWindow__ChangeMode(CutterWindow* _this, int32_t aMode, VnRect aRect);
void CutterWindow__FadeAnimation(CutterWindow* _this, int32_t aMode, int32_t aValue);

VN_CLASS_SLOTS(CutterWindow, m.UpdateLayout = CutterWindow_UpdateLayout;
               m.UpdateViewState = CutterWindow_UpdateViewState;
               m.ChangeMode = CutterWindow_ChangeMode;
               m.FadeAnimation = CutterWindow_FadeAnimation;);

/* Slots: a fade step, Cancel of the dialog (posts OnCancel), the touch
   area's press, release, enter and leave (a release inside signals
   OnActivate at once). */
void CutterWindow_onFade(CutterWindow* _this, XObject* aSender);
void CutterWindow_onCancel(CutterWindow* _this, XObject* aSender);
void CutterWindow_pressReleaseSlot(CutterWindow* _this, XObject* aSender);
void CutterWindow_enterLeaveSlot(CutterWindow* _this, XObject* aSender);

/* The paper type: a picture and its description. */
struct CutterFeedWindow {
  CutterWindow _Super;
  ViewsText Description;
  CutterPaperFeed PaperFeed;
  CutterFeedDialog* Dialog;
  VnRefOf<int32_t> PaperType;
};

/* Width and height of the output format. */
struct CutterFormatWindow {
  CutterWindow _Super;
  ViewsImage Image;
  ViewsText WidthLabel;
  ViewsText HeightLabel;
  ViewsText WidthValue;
  ViewsText HeightValue;
  CutterFormatDialog* Dialog;
  VnRefOf<int32_t> PaperWidth;
  VnRefOf<int32_t> PaperHeight;
};

/* The batch size, large while programming, medium while running. */
struct CutterBatchWindow {
  CutterWindow _Super;
  ViewsImage Image;
  ViewsText PapersLabel;
  ViewsText LargeValue;
  ViewsText MediumValue;
  CutterBatchDialog* Dialog;
  VnRefOf<int32_t> PaperBatch;
};

/* The sheets still to cut; shown while running, never tapped. */
struct CutterRemainingWindow {
  CutterWindow _Super;
  ViewsText PapersLabel;
  ViewsText Value;
  VnRefOf<int32_t> PaperRemaining;
};

/* The speed, with minus and plus buttons while running. */
struct CutterSpeedWindow {
  CutterWindow _Super;
  ViewsText PapersLabel;
  ViewsImage Image;
  ViewsText Value;
  CutterSpeedButton Decrement;
  CutterSpeedButton Increment;
  CutterSpeedDialog* Dialog;
  VnRefOf<int32_t> PaperSpeed;
};

VN_DECLARE_CLASS(CutterFeedWindow, CutterWindow);
VN_DECLARE_CLASS(CutterFormatWindow, CutterWindow);
VN_DECLARE_CLASS(CutterBatchWindow, CutterWindow);
VN_DECLARE_CLASS(CutterRemainingWindow, CutterWindow);
VN_DECLARE_CLASS(CutterSpeedWindow, CutterWindow);

void CutterFeedWindow_FadeAnimation(CutterWindow* aThis, int32_t aMode, int32_t aValue);
void CutterFormatWindow_FadeAnimation(CutterWindow* aThis, int32_t aMode, int32_t aValue);
void CutterBatchWindow_FadeAnimation(CutterWindow* aThis, int32_t aMode, int32_t aValue);
void CutterSpeedWindow_FadeAnimation(CutterWindow* aThis, int32_t aMode, int32_t aValue);
/* The base's, then the touch area stays disabled. */
void CutterRemainingWindow_ChangeMode(CutterWindow* aThis, int32_t aMode, VnRect aRect);
/* The base's, then the figure takes the font of the layout (medium while
   programming, large while running once the window has the running width;
   kept while editing), shown throughout, and the content is placed again. */
void CutterSpeedWindow_ChangeMode(CutterWindow* aThis, int32_t aMode, VnRect aRect);
/* The base's, then the figure's font chosen for the mode and the width,
   and the gauge, the figure and its caption placed for the width. */
void CutterSpeedWindow_UpdateLayout(CoreGroup* aThis, VnPoint aSize);

VN_CLASS_SLOTS(CutterFeedWindow, m.FadeAnimation = CutterFeedWindow_FadeAnimation;);
VN_CLASS_SLOTS(CutterFormatWindow, m.FadeAnimation = CutterFormatWindow_FadeAnimation;);
VN_CLASS_SLOTS(CutterBatchWindow, m.FadeAnimation = CutterBatchWindow_FadeAnimation;);
VN_CLASS_SLOTS(CutterRemainingWindow, m.ChangeMode = CutterRemainingWindow_ChangeMode;);
VN_CLASS_SLOTS(CutterSpeedWindow, m.UpdateLayout = CutterSpeedWindow_UpdateLayout;
               m.ChangeMode = CutterSpeedWindow_ChangeMode;
               m.FadeAnimation = CutterSpeedWindow_FadeAnimation;);

void CutterFeedWindow_OnSetPaperType(CutterFeedWindow* _this, VnRefOf<int32_t> aValue);
void CutterFormatWindow_OnSetPaperWidth(CutterFormatWindow* _this, VnRefOf<int32_t> aValue);
void CutterFormatWindow_OnSetPaperHeight(CutterFormatWindow* _this, VnRefOf<int32_t> aValue);
void CutterBatchWindow_OnSetPaperBatch(CutterBatchWindow* _this, VnRefOf<int32_t> aValue);
void CutterRemainingWindow_OnSetPaperRemaining(CutterRemainingWindow* _this,
                                               VnRefOf<int32_t> aValue);
void CutterSpeedWindow_OnSetPaperSpeed(CutterSpeedWindow* _this, VnRefOf<int32_t> aValue);

void CutterFeedWindow_onUpdate(CutterFeedWindow* _this, XObject* aSender);
void CutterFormatWindow_onUpdate(CutterFormatWindow* _this, XObject* aSender);
void CutterBatchWindow_onUpdate(CutterBatchWindow* _this, XObject* aSender);
void CutterRemainingWindow_onUpdate(CutterRemainingWindow* _this, XObject* aSender);
void CutterSpeedWindow_onUpdate(CutterSpeedWindow* _this, XObject* aSender);
void CutterSpeedWindow_onIncrement(CutterSpeedWindow* _this, XObject* aSender);
void CutterSpeedWindow_onDecrement(CutterSpeedWindow* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Main button, status bar, sheet picture
 *----------------------------------------------------------------------------*/

/* The round button: Start (mode 0), Stop (1) or OK (2); a release inside
   signals OnStart, OnStop or OnOk at once. */
struct CutterMainButton {
  CoreGroup _Super;
  ViewsImage Image;
  ViewsText Text;
  CoreSimpleTouchHandler TouchArea;
  VnSlot OnStart;
  VnSlot OnStop;
  VnSlot OnOk;
  int32_t Mode;
};

VN_DECLARE_CLASS(CutterMainButton, CoreGroup);
void CutterMainButton_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
void CutterMainButton_UpdateViewState(CoreGroup* aThis, VnSet aState);
VN_CLASS_SLOTS(CutterMainButton, m.UpdateLayout = CutterMainButton_UpdateLayout;
               m.UpdateViewState = CutterMainButton_UpdateViewState;);
void CutterMainButton_enterLeaveSlot(CutterMainButton* _this, XObject* aSender);
void CutterMainButton_pressReleaseSlot(CutterMainButton* _this, XObject* aSender);

/* The clock (hours:minutes of the board clock, every second) and two status
   icons. */
struct CutterStatusBar {
  CoreGroup _Super;
  ViewsText Clock;
  ViewsImage Icon1;
  ViewsImage Icon2;
  CoreTimer ClockTimer;
};

VN_DECLARE_CLASS(CutterStatusBar, CoreGroup);
void CutterStatusBar_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
VN_CLASS_SLOTS(CutterStatusBar, m.UpdateLayout = CutterStatusBar_UpdateLayout;);
void CutterStatusBar_ClockSlot(CutterStatusBar* _this, XObject* aSender);

/* The sheet with the cut line and the two side edges where the format puts
   them, and the sliders that set height and width. */
struct CutterPaperCut {
  CoreGroup _Super;
  ViewsImage Sheet;
  ViewsRectangle BottomLine;
  ViewsRectangle CutLine;
  ViewsRectangle LeftEdge;
  ViewsRectangle RightEdge;
  CutterVertSlider VertSlider;
  CutterHorzSlider HorzSlider;
  EffectsInt32Effect OpacityEffect;
  VnRefOf<int32_t> PaperWidth;
  VnRefOf<int32_t> PaperHeight;
};

VN_DECLARE_CLASS(CutterPaperCut, CoreGroup);

/* The outlet pattern with onUpdate; each also gives the reference to the
   horizontal (width) or vertical (height) slider. */
void CutterPaperCut_OnSetPaperWidth(CutterPaperCut* _this, VnRefOf<int32_t> aValue);
void CutterPaperCut_OnSetPaperHeight(CutterPaperCut* _this, VnRefOf<int32_t> aValue);
void CutterPaperCut_onUpdate(CutterPaperCut* _this, XObject* aSender);

/* Fade in from opacity 0 with the sliders enabled; fade out (hidden at the
   first step) with them disabled, only while visible. */
void CutterPaperCut_FadeIn(CutterPaperCut* _this, XObject* aSender);
void CutterPaperCut_FadeOut(CutterPaperCut* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * The screen
 *----------------------------------------------------------------------------*/

/* The control panel, 480 x 272. AutoDemoTimer (1 s, off) runs the
   30-second demonstration sequence. */
struct CutterCutter {
  CoreGroup _Super;
  ViewsRectangle Background;
  CutterFeedWindow FeedWindow;
  CutterFormatWindow FormatWindow;
  CutterBatchWindow BatchWindow;
  CutterRemainingWindow RemainingWindow;
  CutterSpeedWindow SpeedWindow;
  CutterMainButton MainButton;
  CutterStatusBar StatusBar;
  CutterPaperCut PaperCut;
  CoreTimer AutoDemoTimer;
  CutterDeviceClass* Device;
  VnRefOf<int32_t> PaperRemaining;
  int32_t AutoDemoStep;
};

VN_DECLARE_CLASS(CutterCutter, CoreGroup);
void CutterCutter_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
VN_CLASS_SLOTS(CutterCutter, m.UpdateLayout = CutterCutter_UpdateLayout;);

/* The layouts: programming (also after OK, Stop and a finished batch),
   running, and editing one of four windows while the others fly off. Every
   layout but running stops the machine. */
void CutterCutter_ProgrammingMode(CutterCutter* _this, XObject* aSender);
void CutterCutter_RunningMode(CutterCutter* _this, XObject* aSender);
void CutterCutter_ChangeFeed(CutterCutter* _this, XObject* aSender);
void CutterCutter_ChangeFormat(CutterCutter* _this, XObject* aSender);
void CutterCutter_ChangeSpeed(CutterCutter* _this, XObject* aSender);
void CutterCutter_ChangeBatch(CutterCutter* _this, XObject* aSender);

/* The remaining sheets: when they reach 0 the screen returns to
   programming. */
void CutterCutter_OnSetPaperRemaining(CutterCutter* _this, VnRefOf<int32_t> aValue);
void CutterCutter_onUpdateRemaining(CutterCutter* _this, XObject* aSender);

/* The end of construction: binds the remaining sheets and enters the
   programming layout at once. */
void CutterCutter_Init(CutterCutter* _this);

/* One step of the demonstration (every second while AutoDemoTimer runs). */
void CutterCutter_AutoDemoSlot(CutterCutter* _this, XObject* aSender);

#endif
