/*
 * Unit Climate: the climate cabinet demo. A simulated device runs a
 * programme of a heating ramp, a dwell phase at the nominal temperature and
 * a cooling ramp; the screen shows a rotating menu of three entries, the
 * value tiles of the chosen entry, a slider that edits the value behind a
 * tile, a diagram of the programme and a start button. The views hold no
 * values of their own: they bind to the device's properties through
 * property references and observe them.
 */
#ifndef GENERATED_CLIMATE_H
#define GENERATED_CLIMATE_H

#include "vnrte.h"
#include "Charts.h"
#include "Core.h"
#include "Effects.h"
#include "Resources.h"
#include "Views.h"

struct ClimateDeviceClass;
struct ClimateMenuItem;
struct ClimateDataItem;
struct ClimateButton;
struct ClimateSliderItem;
struct ClimateStartButton;
struct ClimateStatusBar;
struct ClimateDiagram;
struct ClimateClimate;

/*------------------------------------------------------------------------------
 * Resources and constants
 *----------------------------------------------------------------------------*/

/* DejaVu Sans, 4-bit glyphs, the printable ASCII characters and the degree
   sign (the medium font also the ellipsis): small 10, medium 13 and large
   24 pixels. */
extern const VnVariantTable ClimateSmallFont;
extern const VnVariantTable ClimateMediumFont;
extern const VnVariantTable ClimateLargeFont;

/* 9 x 9 native: the corner mark of a value tile. */
extern const VnVariantTable ClimateEdge;
/* 25 x 25 native: the slider's thumb. */
extern const VnVariantTable ClimateThumb;
/* 450 x 40 Alpha8: the slider's ramp, a wedge rising to the right. */
extern const VnVariantTable ClimateTriangle;
/* 60 x 12 Alpha8, 2 frames: the top (0) and bottom (1) edge of a panel. */
extern const VnVariantTable ClimateWiper;
/* 520 x 2 and 2 x 320 Alpha8: dashed lines. */
extern const VnVariantTable ClimateDashLineH;
extern const VnVariantTable ClimateDashLineV;

extern const VnColor ClimateBackColor;      /* #031C1F */
extern const VnColor ClimateBorderColor;    /* #05545D */
extern const VnColor ClimateSelectColor;    /* #03272B */
extern const VnColor ClimateGraphColor;     /* #FF5601 */
extern const VnColor ClimateHumidityColor;  /* #00C9FF */
extern const VnColor ClimateStartColor;     /* #73BD13 */
extern const VnColor ClimateTextColor;      /* #FFFFFF */

extern const VnPoint ClimateMenuItemSize;       /* (144, 53) */
extern const VnPoint ClimateDataItemSize;       /* (156, 53) */
extern const VnPoint ClimateDataItemSizeLarge;  /* (312, 53) */
extern const VnPoint ClimateSliderSize;         /* (341, 53) */
extern const VnPoint ClimateSpacing;            /* (12, 12)  */
extern const VnRect ClimateChartStartPos;       /* (0,0)-(480,207)     */
extern const VnRect ClimateChartStopPos;        /* (156,65)-(480,272)  */
extern const VnRect ClimateStartButtonPos;      /* (12,195)-(156,272)  */
extern const VnRect ClimateStatusBarPos;        /* (156,207)-(468,260) */

/*------------------------------------------------------------------------------
 * Device
 *----------------------------------------------------------------------------*/

/* The simulated cabinet. Each integer setter clamps into the range given,
   and when the result differs from the stored value stores it and notifies
   the observers of the reference made of the device, that getter and that
   setter (posted); an equal value does nothing. */
struct ClimateDeviceClass {
  XObject _Super;
  CoreTimer Timer;        /* 250 ms, off: one programme minute a trigger */
  int32_t DwellTime;      /* 240, 10 to 760 minutes at the nominal temperature */
  int32_t HeatTime;       /* 30, 10 to 120 minutes of the heating ramp */
  int32_t CoolTime;       /* 45, 10 to 120 minutes of the cooling ramp */
  int32_t NominalTemp;    /* 79, 0 to 100 degrees Celsius */
  int32_t ActualTemp;     /* 0, 0 to 100 degrees Celsius */
  int32_t Humidity;       /* 50, 0 to 100 percent */
  int32_t RemainingTime;  /* 500, 0 to 1000 minutes left */
  VnBool Running;
};

VN_DECLARE_CLASS(ClimateDeviceClass, XObject);

/* The device, an auto object (its procedures do nothing):
   VnAutoObject<ClimateDeviceClass>(&ClimateDevice). */
extern const VnAutoObjectDescriptor ClimateDevice;
void ClimateDevice__Init(XObject* aObject);
void ClimateDevice__ReInit(XObject* aObject);

int32_t ClimateDeviceClass_OnGetDwellTime(ClimateDeviceClass* _this);
int32_t ClimateDeviceClass_OnGetHeatTime(ClimateDeviceClass* _this);
int32_t ClimateDeviceClass_OnGetCoolTime(ClimateDeviceClass* _this);
int32_t ClimateDeviceClass_OnGetNominalTemp(ClimateDeviceClass* _this);
int32_t ClimateDeviceClass_OnGetActualTemp(ClimateDeviceClass* _this);
int32_t ClimateDeviceClass_OnGetHumidity(ClimateDeviceClass* _this);
int32_t ClimateDeviceClass_OnGetRemainingTime(ClimateDeviceClass* _this);
VnBool ClimateDeviceClass_OnGetRunning(ClimateDeviceClass* _this);
void ClimateDeviceClass_OnSetDwellTime(ClimateDeviceClass* _this, int32_t aValue);
void ClimateDeviceClass_OnSetHeatTime(ClimateDeviceClass* _this, int32_t aValue);
void ClimateDeviceClass_OnSetCoolTime(ClimateDeviceClass* _this, int32_t aValue);
void ClimateDeviceClass_OnSetNominalTemp(ClimateDeviceClass* _this, int32_t aValue);
void ClimateDeviceClass_OnSetActualTemp(ClimateDeviceClass* _this, int32_t aValue);
void ClimateDeviceClass_OnSetHumidity(ClimateDeviceClass* _this, int32_t aValue);
void ClimateDeviceClass_OnSetRemainingTime(ClimateDeviceClass* _this, int32_t aValue);

/* Nothing when unchanged; else stores and notifies. Stopped: the timer
   off. Started: RemainingTime (through its setter) the whole programme,
   ActualTemp 0 (notified when it was not), the timer on. */
void ClimateDeviceClass_OnSetRunning(ClimateDeviceClass* _this, VnBool aValue);

/* The timer's slot: one minute less; at 0 the programme stops (ActualTemp
   keeps its value); otherwise ActualTemp follows the ramps (integer
   quotients towards zero). */
void ClimateDeviceClass_Animate(ClimateDeviceClass* _this, XObject* aSender);

/* The references to the device's properties (for observers and bindings). */
VnRefOf<int32_t> ClimateDwellTimeRef(ClimateDeviceClass* aDevice);
VnRefOf<int32_t> ClimateHeatTimeRef(ClimateDeviceClass* aDevice);
VnRefOf<int32_t> ClimateCoolTimeRef(ClimateDeviceClass* aDevice);
VnRefOf<int32_t> ClimateNominalTempRef(ClimateDeviceClass* aDevice);
VnRefOf<int32_t> ClimateActualTempRef(ClimateDeviceClass* aDevice);
VnRefOf<int32_t> ClimateHumidityRef(ClimateDeviceClass* aDevice);
VnRefOf<int32_t> ClimateRemainingTimeRef(ClimateDeviceClass* aDevice);
VnRefOf<VnBool> ClimateRunningRef(ClimateDeviceClass* aDevice);

/*------------------------------------------------------------------------------
 * Menu entry, value tile, button
 *
 * Common to them: a touch handler over the whole view; its enter and leave
 * request an update of the view state (the pressed look while the finger
 * is down inside), its release inside signals the select or press slot at
 * once with the view as sender.
 *----------------------------------------------------------------------------*/

/* One entry of the menu column; its value tiles hang on it from left to
   right (DataItem, then each tile's Next). */
struct ClimateMenuItem {
  CoreGroup _Super;
  ViewsRectangle Background;           /* ClimateBackColor, pressed ClimateBorderColor */
  CoreSimpleTouchHandler TouchHandler;
  ViewsBorder Border;                  /* ClimateBorderColor */
  ViewsText CaptionText;               /* wrapped, left, ClimateMediumFont */
  ClimateMenuItem* Next;               /* the following entry */
  ClimateDataItem* DataItem;           /* the first tile of the entry */
  VnSlot SelectSlot;
  VnString Caption;
  int32_t MenuNumber;                  /* 0 */
};

VN_DECLARE_CLASS(ClimateMenuItem, CoreGroup);

/* Slot 14: the base's, then the first tile moved to the entry's top-right
   corner (its size kept). */
void ClimateMenuItem_OnSetBounds(CoreRectView* aThis, VnRect aValue);
/* Slot 19: CaptionText (12,0)-(w,h). */
void ClimateMenuItem_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
/* Slot 20: the pressed look. */
void ClimateMenuItem_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(ClimateMenuItem, m.OnSetBounds = ClimateMenuItem_OnSetBounds;
               m.UpdateLayout = ClimateMenuItem_UpdateLayout;
               m.UpdateViewState = ClimateMenuItem_UpdateViewState;);

/* Stores the tile and (when not null) moves it to the entry's top-right
   corner, keeping its size. */
void ClimateMenuItem_OnSetDataItem(ClimateMenuItem* _this, ClimateDataItem* aValue);
/* Stores the caption (shared) and shows it in CaptionText. */
void ClimateMenuItem_OnSetCaption(ClimateMenuItem* _this, VnString aValue);
void ClimateMenuItem_pressReleaseSlot(ClimateMenuItem* _this, XObject* aSender);
void ClimateMenuItem_enterLeaveSlot(ClimateMenuItem* _this, XObject* aSender);
/* Signals SelectSlot as a tap would. */
void ClimateMenuItem_AutoDemo(ClimateMenuItem* _this, XObject* aSender);

/* A value tile: the value of the device property DataPoint in Format
   above its caption. */
struct ClimateDataItem {
  CoreGroup _Super;
  ViewsRectangle Background;           /* ClimateSelectColor, pressed ClimateBorderColor */
  CoreSimpleTouchHandler TouchHandler;
  ViewsBorder Border;                  /* left edge at -1 */
  ViewsText CaptionText;               /* ClimateMediumFont */
  ViewsText ValueText;                 /* ClimateLargeFont, in Color */
  ViewsImage EdgeImage;                /* ClimateEdge at the bottom right */
  ClimateDataItem* Next;               /* the tile to the right */
  VnSlot SelectSlot;
  VnRefOf<int32_t> DataPoint;          /* an int32 property of the device */
  VnString Caption;
  int32_t Format;                      /* 0 hours and minutes, 1 percent, 2 degrees; 2 */
  VnColor Color;                       /* of ValueText, white */
  int32_t MinValue;                    /* 0: the slider's limits */
  int32_t MaxValue;                    /* 100 */
};

VN_DECLARE_CLASS(ClimateDataItem, CoreGroup);

/* Slot 14: the base's, then Next moved to the tile's top-right corner. */
void ClimateDataItem_OnSetBounds(CoreRectView* aThis, VnRect aValue);
/* Slot 19: ValueText (12,0)-(w,h*3/5), CaptionText (12,h*3/5)-(w,h). */
void ClimateDataItem_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
void ClimateDataItem_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(ClimateDataItem, m.OnSetBounds = ClimateDataItem_OnSetBounds;
               m.UpdateLayout = ClimateDataItem_UpdateLayout;
               m.UpdateViewState = ClimateDataItem_UpdateViewState;);

/* When the reference differs: the observer onUpdate moves from the old
   reference to the new one, and onUpdate is posted once. */
void ClimateDataItem_OnSetDataPoint(ClimateDataItem* _this, VnRefOf<int32_t> aValue);
/* Stores the format and posts onUpdate. */
void ClimateDataItem_OnSetFormat(ClimateDataItem* _this, int32_t aValue);
/* Stores the caption (shared) and shows it in CaptionText. */
void ClimateDataItem_OnSetCaption(ClimateDataItem* _this, VnString aValue);
/* Stores the colour, also as the colour of ValueText. */
void ClimateDataItem_OnSetColor(ClimateDataItem* _this, VnColor aValue);
/* The value text: "---" without DataPoint; format 0 "H:MMh", 1 the value
   and a percent sign, 2 the value and "°C"; other formats leave it. */
void ClimateDataItem_onUpdate(ClimateDataItem* _this, XObject* aSender);
void ClimateDataItem_pressReleaseSlot(ClimateDataItem* _this, XObject* aSender);
void ClimateDataItem_enterLeaveSlot(ClimateDataItem* _this, XObject* aSender);
void ClimateDataItem_AutoDemo(ClimateDataItem* _this, XObject* aSender);

/* A small button of the slider (+, - and OK). */
struct ClimateButton {
  CoreGroup _Super;
  ViewsRectangle Background;           /* ClimateBackColor, pressed ClimateBorderColor */
  ViewsBorder Border;
  ViewsText CaptionText;               /* centred, ClimateMediumFont */
  CoreSimpleTouchHandler TouchHandler;
  VnSlot PressSlot;
  VnString Caption;
};

VN_DECLARE_CLASS(ClimateButton, CoreGroup);

void ClimateButton_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(ClimateButton, m.UpdateViewState = ClimateButton_UpdateViewState;);

void ClimateButton_OnSetCaption(ClimateButton* _this, VnString aValue);
void ClimateButton_pressReleaseSlot(ClimateButton* _this, XObject* aSender);
void ClimateButton_enterLeaveSlot(ClimateButton* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Slider
 *----------------------------------------------------------------------------*/

enum : int32_t { ClimateSliderTicks = 11 };

/* Edits the property Outlet between MinValue and MaxValue: a thumb dragged
   along a scale with eleven ticks over a ramp in the edited tile's colour,
   + and - buttons stepping to the next multiple of 10, and OK. */
struct ClimateSliderItem {
  CoreGroup _Super;
  ViewsRectangle Background;           /* ClimateBackColor */
  ViewsBorder Border;                  /* ClimateBorderColor */
  ClimateButton PlusButton;            /* "+": onIncrement */
  ClimateButton MinusButton;           /* "-": onDecrement */
  ClimateButton OkButton;              /* "OK": onOk */
  ViewsRectangle Track;                /* ClimateBorderColor */
  ViewsLine Tick[ClimateSliderTicks];  /* ClimateBackColor */
  ViewsWarpImage Ramp;                 /* ClimateTriangle, Opacity 192 */
  ViewsLine Scale;                     /* white */
  ViewsImage Thumb;                    /* ClimateThumb, AutoSize */
  CoreSimpleTouchHandler TouchHandler; /* around the thumb */
  VnSlot OkSlot;                       /* posted by OK */
  VnRefOf<int32_t> Outlet;             /* the edited property */
  int32_t Value;                       /* 50 */
  int32_t MinValue;                    /* 0 */
  int32_t MaxValue;                    /* 100 */
  int32_t PressValue;                  /* Value when the thumb was pressed */
};

VN_DECLARE_CLASS(ClimateSliderItem, CoreGroup);

/* Slot 19: buttons, track, ticks, ramp and scale placed for the size. */
void ClimateSliderItem_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
/* Slot 20: the thumb placed for Value, the touch quad 10 pixels around
   it. */
void ClimateSliderItem_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(ClimateSliderItem, m.UpdateLayout = ClimateSliderItem_UpdateLayout;
               m.UpdateViewState = ClimateSliderItem_UpdateViewState;);

/* When the reference differs: the observer outletSlot moves to it and is
   posted once (not for a null reference). */
void ClimateSliderItem_OnSetOutlet(ClimateSliderItem* _this, VnRefOf<int32_t> aValue);
/* Store on change and request an update of the view state. */
void ClimateSliderItem_OnSetMinValue(ClimateSliderItem* _this, int32_t aValue);
void ClimateSliderItem_OnSetMaxValue(ClimateSliderItem* _this, int32_t aValue);
void ClimateSliderItem_onPressSlot(ClimateSliderItem* _this, XObject* aSender);
void ClimateSliderItem_onReleaseSlot(ClimateSliderItem* _this, XObject* aSender);
/* The value pressed plus the drag distance over the scale's free length
   times the range, clamped; a change is stored, shown and written through
   Outlet. */
void ClimateSliderItem_onDragSlot(ClimateSliderItem* _this, XObject* aSender);
/* To the next multiple of 10 up or down, clamped, then written through
   Outlet in any case. */
void ClimateSliderItem_onIncrement(ClimateSliderItem* _this, XObject* aSender);
void ClimateSliderItem_onDecrement(ClimateSliderItem* _this, XObject* aSender);
/* The property changed: Value takes it over, clamped to the limits. */
void ClimateSliderItem_outletSlot(ClimateSliderItem* _this, XObject* aSender);
/* Posts OkSlot. */
void ClimateSliderItem_onOk(ClimateSliderItem* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Start button, status bar, diagram
 *----------------------------------------------------------------------------*/

/* Starts and stops the programme through IsRunning; shows "Stop" while it
   runs. */
struct ClimateStartButton {
  CoreGroup _Super;
  ViewsWallpaper Wiper;                /* ClimateWiper in ClimateBackColor */
  ViewsRectangle Background;           /* ClimateBackColor */
  ViewsRectangle Face;                 /* ClimateStartColor; running or pressed ClimateBorderColor */
  CoreSimpleTouchHandler TouchHandler;
  ViewsBorder Border;
  ViewsText CaptionText;               /* "Start" / "Stop", ClimateLargeFont */
  VnSlot PressSlot;
  VnRefOf<VnBool> IsRunning;           /* the device's Running */
};

VN_DECLARE_CLASS(ClimateStartButton, CoreGroup);

void ClimateStartButton_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
void ClimateStartButton_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(ClimateStartButton, m.UpdateLayout = ClimateStartButton_UpdateLayout;
               m.UpdateViewState = ClimateStartButton_UpdateViewState;);

/* As the tile's DataPoint setter (observer onUpdate). */
void ClimateStartButton_OnSetIsRunning(ClimateStartButton* _this, VnRefOf<VnBool> aValue);
/* A release inside flips the property (when bound), then signals
   PressSlot. */
void ClimateStartButton_pressReleaseSlot(ClimateStartButton* _this, XObject* aSender);
void ClimateStartButton_enterLeaveSlot(ClimateStartButton* _this, XObject* aSender);
/* Running changed: an update of the view state, then PressSlot signalled. */
void ClimateStartButton_onUpdate(ClimateStartButton* _this, XObject* aSender);

/* The running programme's remaining time and current temperature. */
struct ClimateStatusBar {
  CoreGroup _Super;
  ViewsRectangle Background;           /* ClimateSelectColor */
  ViewsRectangle RunningBox;           /* ClimateStartColor, while running */
  ViewsBorder Border;
  ViewsText RemainingCaption;          /* "Remaining Time" */
  ViewsText RemainingText;             /* "H:MMh" */
  ViewsText TempCaption;               /* "Current Temp" */
  ViewsText TempText;                  /* "N°C" in ClimateGraphColor */
  ViewsLine Line1;
  ViewsLine Line2;
  ViewsText RunningText;               /* "In" / "Operation", while running */
  CorePropertyObserver RemainingObserver;
  CorePropertyObserver TempObserver;
  CorePropertyObserver RunningObserver;
};

VN_DECLARE_CLASS(ClimateStatusBar, CoreGroup);

void ClimateStatusBar_UpdateLayout(CoreGroup* aThis, VnPoint aSize);

VN_CLASS_SLOTS(ClimateStatusBar, m.UpdateLayout = ClimateStatusBar_UpdateLayout;);

/* The texts and the running mark from the device. */
void ClimateStatusBar_onUpdate(ClimateStatusBar* _this, XObject* aSender);

enum : int32_t { ClimateDiagramLabels = 4, ClimateDiagramObservers = 8 };

/* The programme as a chart: the temperature profile in ClimateGraphColor,
   the humidity level, the dwell time and nominal temperature, the time and
   temperature scales and, while running, a cursor at the elapsed time. */
struct ClimateDiagram {
  CoreGroup _Super;
  CoreSimpleTouchHandler TouchHandler;          /* takes the touches, no slot */
  ViewsWallpaper TopWiper;                      /* ClimateWiper frame 0 */
  ViewsWallpaper BottomWiper;                   /* ClimateWiper frame 1 */
  ViewsRectangle Background;                    /* ClimateBackColor */
  ChartsGraph Graph;
  ViewsText TimeLabel[ClimateDiagramLabels];    /* 1 to 4: S/5 x 1 to 4 */
  ViewsText TimeUnit;                           /* "min" */
  ViewsText TempLabel[ClimateDiagramLabels];    /* 1 to 4: "20" to "80" */
  ViewsText TempUnit;                           /* "°C" */
  ViewsRectangle HumidityLine;
  ViewsText HumidityText;
  ViewsText DwellText;
  ViewsText TempText;
  ViewsImage DashLine1;
  ViewsImage DashLine2;
  ViewsImage DashLineBottom;
  ViewsRectangle CursorLine;                    /* 2 pixels wide */
  /* DwellTime, HeatTime, CoolTime, NominalTemp, Humidity, ActualTemp,
     RemainingTime and Running of the device. */
  CorePropertyObserver Observers[ClimateDiagramObservers];
};

VN_DECLARE_CLASS(ClimateDiagram, CoreGroup);

void ClimateDiagram_UpdateLayout(CoreGroup* aThis, VnPoint aSize);
/* The content from the device's properties. */
void ClimateDiagram_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(ClimateDiagram, m.UpdateLayout = ClimateDiagram_UpdateLayout;
               m.UpdateViewState = ClimateDiagram_UpdateViewState;);

/* An observed property changed: an update of the view state. */
void ClimateDiagram_onUpdate(ClimateDiagram* _this, XObject* aSender);

/* The time scale S of a programme of aTotal minutes: 25, 50, 75, 100, 150,
   300, 600 for totals below each, else 1200. */
int32_t ClimateTimeScale(int32_t aTotal);

/*------------------------------------------------------------------------------
 * The demo
 *----------------------------------------------------------------------------*/

/* The climate cabinet demo, full screen (0,0)-(480,272). */
struct ClimateClimate {
  CoreGroup _Super;
  ViewsRectangle Background;           /* ClimateBackColor */
  EffectsInt32Effect MenuEffect;       /* 300 ms: the menu's rotation */
  ClimateStatusBar StatusBar;
  ClimateDiagram Diagram;
  ClimateStartButton StartButton;
  EffectsRectEffect DiagramEffect;     /* 300 ms: the diagram's Bounds */
  EffectsInt32Effect SliderEffect;     /* 500 ms: the slider in and out */
  CoreTimer AutoDemoTimer;             /* 1000 ms, off: the automatic script */
  ClimateMenuItem* FirstMenuItem;      /* the menu chain */
  ClimateMenuItem* LastMenuItem;
  ClimateDeviceClass* Device;
  ClimateSliderItem* Slider;           /* the open slider, or null */
  ClimateDataItem* EditedItem;         /* the tile being edited */
  int32_t EditedItemX;                 /* its x before editing */
  int32_t AutoDemoStep;                /* 0 to 29 */
};

VN_DECLARE_CLASS(ClimateClimate, CoreGroup);

/* The rest of the construction: the menu entries and their tiles. */
void ClimateClimate_Init(ClimateClimate* _this, uintptr_t aArg);
/* Links the entry at the end of the menu column and adds it and its tiles;
   the diagram, then the start button, back on top. */
void ClimateClimate_AppendMenuItem(ClimateClimate* _this, ClimateMenuItem* aItem);
/* The carousel: the chosen entry rotates to the top row. */
void ClimateClimate_MenuItemSelected(ClimateClimate* _this, XObject* aSender);
void ClimateClimate_onAnimateMenu(ClimateClimate* _this, XObject* aSender);
void ClimateClimate_onFinishedMenu(ClimateClimate* _this, XObject* aSender);
/* A tile tapped: its slider slides in beside it. */
void ClimateClimate_ShowSlider(ClimateClimate* _this, XObject* aSender);
void ClimateClimate_HideSlider(ClimateClimate* _this, XObject* aSender);
void ClimateClimate_onAnimateSlider(ClimateClimate* _this, XObject* aSender);
void ClimateClimate_onFinishedSlider(ClimateClimate* _this, XObject* aSender);
/* Started or stopped: the diagram spreads over the menu or returns. */
void ClimateClimate_onStartStop(ClimateClimate* _this, XObject* aSender);
/* One step of the automatic script (every second while AutoDemoTimer
   runs; 30 steps). */
void ClimateClimate_AutoDemoSlot(ClimateClimate* _this, XObject* aSender);

#endif
