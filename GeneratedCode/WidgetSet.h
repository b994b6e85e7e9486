/*
 * Unit WidgetSet of the class library: the widgets (push, toggle and radio
 * buttons, the horizontal slider) and the configurations that hold their
 * look. A configuration is shared by every widget that uses it: the widgets
 * observe it and rebuild their faces when it changes. Three ready-made
 * configurations, the "Lime" appearances, are auto objects made on first
 * use.
 */
#ifndef GENERATED_WIDGETSET_H
#define GENERATED_WIDGETSET_H

#include "vnrte.h"
#include "Core.h"
#include "Resources.h"
#include "Views.h"

struct WidgetSetWidgetConfig;
struct WidgetSetPushButtonConfig;
struct WidgetSetToggleButtonConfig;
struct WidgetSetRadioButtonConfig;
struct WidgetSetHorizontalSliderConfig;
struct WidgetSetPushButton;
struct WidgetSetToggleButton;
struct WidgetSetRadioButton;
struct WidgetSetHorizontalSlider;

/*------------------------------------------------------------------------------
 * Bitmaps of the unit
 *
 * Compressed native (32-bit) bitmap resources without frame delay, drawn as
 * SVG frames in art/WidgetSet and converted at build time; load them with
 * VnLoadResourceOf<ResourcesBitmap>(&WidgetSetPushButtonMedium). Face and
 * track bitmaps are nine-part frames: corners and edges of a third of the
 * frame size each.
 *----------------------------------------------------------------------------*/

/* 51 x 51, 4 frames: 0 disabled, 1 default, 2 focused, 3 pressed. */
extern const VnVariantTable WidgetSetPushButtonMedium;
/* 69 x 39, 8 frames, off and on of each state: 0 and 1 disabled, 2 and 3
   default, 4 and 5 focused, 6 and 7 pressed. */
extern const VnVariantTable WidgetSetSwitchMedium;
/* 27 x 27, 4 frames: 0 disabled, 1 default, 2 focused, 3 pressed. */
extern const VnVariantTable WidgetSetThumbKnobSmall;
/* 30 x 12, 2 frames: 0 the track right of the thumb, 1 the track left of it. */
extern const VnVariantTable WidgetSetHorizontalSliderTrackSmall;
/* 26 x 26, 8 frames in the order of WidgetSetSwitchMedium (off: empty box,
   on: checked). */
extern const VnVariantTable WidgetSetCheckBoxSmall;

/*------------------------------------------------------------------------------
 * Configurations
 *
 * One value per widget state: Active (pressed, a key held or an activation
 * pending), Focused (on the focus path), Disabled (not Active in the view
 * state), Default. A frame number of -1 shows the bitmap animated from frame
 * 0. Every setter stores a changed value and posts the configuration's
 * onInvalidate slot, which notifies the observing widgets; any number of
 * changes in one step reach each widget once.
 *----------------------------------------------------------------------------*/

/* The base of the configurations: no members. */
struct WidgetSetWidgetConfig {
  XObject _Super;
};

VN_DECLARE_CLASS(WidgetSetWidgetConfig, XObject);

/* Slot method: VnNotifyObjObservers(configuration, 0), so that every widget
   attached to the configuration gets its configuration-changed slot
   posted. */
void WidgetSetWidgetConfig_onInvalidate(WidgetSetWidgetConfig* _this, XObject* aSender);

/* The look of a push button: its nine-part face and its label per state. */
struct WidgetSetPushButtonConfig {
  WidgetSetWidgetConfig _Super;
  ResourcesFont* LabelFont;            /* null                                  */
  ResourcesBitmap* FaceBitmapActive;   /* null (all four)                       */
  ResourcesBitmap* FaceBitmapFocused;
  ResourcesBitmap* FaceBitmapDisabled;
  ResourcesBitmap* FaceBitmapDefault;
  VnColor LabelColorActive;            /* opaque black (all four)               */
  VnColor LabelColorFocused;
  VnColor LabelColorDisabled;
  VnColor LabelColorDefault;
  int32_t LabelMarginBottom;           /* 0 (all four): the label area's        */
  int32_t LabelMarginTop;              /* distances from the button's edges     */
  int32_t LabelMarginRight;
  int32_t LabelMarginLeft;
  int32_t FaceFrameActive;             /* -1 (all four)                         */
  int32_t FaceFrameFocused;
  int32_t FaceFrameDisabled;
  int32_t FaceFrameDefault;
  VnPoint WidgetMinSize;               /* (0, 0): the smallest size             */
};

VN_DECLARE_CLASS(WidgetSetPushButtonConfig, WidgetSetWidgetConfig);

/* WidgetMinSize with both components clamped at 0. */
void WidgetSetPushButtonConfig_OnSetWidgetMinSize(WidgetSetPushButtonConfig* _this, VnPoint aValue);

/* The members of the toggle and the radio button configurations: the toggle
   button reads the labels, the radio button the icon tints, both the
   faces. */
#define WIDGETSET_ON_OFF_CONFIG_MEMBERS                                                 \
  ResourcesFont* LabelOnFont;            /* null (both)                           */    \
  ResourcesFont* LabelOffFont;                                                          \
  ResourcesBitmap* FaceOnBitmapActive;   /* null (all eight)                      */    \
  ResourcesBitmap* FaceOnBitmapFocused;                                                 \
  ResourcesBitmap* FaceOnBitmapDisabled;                                                \
  ResourcesBitmap* FaceOnBitmapDefault;                                                 \
  ResourcesBitmap* FaceOffBitmapActive;                                                 \
  ResourcesBitmap* FaceOffBitmapFocused;                                                \
  ResourcesBitmap* FaceOffBitmapDisabled;                                               \
  ResourcesBitmap* FaceOffBitmapDefault;                                                \
  VnColor LabelOnColorActive;            /* opaque black (all eight)              */    \
  VnColor LabelOnColorFocused;                                                          \
  VnColor LabelOnColorDisabled;                                                         \
  VnColor LabelOnColorDefault;                                                          \
  VnColor LabelOffColorActive;                                                          \
  VnColor LabelOffColorFocused;                                                         \
  VnColor LabelOffColorDisabled;                                                        \
  VnColor LabelOffColorDefault;                                                         \
  int32_t LabelMarginLeft;               /* 0: kept free at the label's right end */    \
  VnColor IconOnTintActive;              /* opaque white (all eight)              */    \
  VnColor IconOnTintFocused;                                                            \
  VnColor IconOnTintDisabled;                                                           \
  VnColor IconOnTintDefault;                                                            \
  VnColor IconOffTintActive;                                                            \
  VnColor IconOffTintFocused;                                                           \
  VnColor IconOffTintDisabled;                                                          \
  VnColor IconOffTintDefault;                                                           \
  int32_t IconMarginTop;                 /* 0                                     */    \
  int32_t LabelAlignment;                /* 0x12, text alignment bits             */    \
  int32_t IconAlignment;                 /* 0x12, image alignment bits            */    \
  int32_t FaceLayout;                    /* 0x3F, layout bits of the face         */    \
  int32_t FaceOnFrameActive;             /* -1 (all eight)                        */    \
  int32_t FaceOnFrameFocused;                                                           \
  int32_t FaceOnFrameDisabled;                                                          \
  int32_t FaceOnFrameDefault;                                                           \
  int32_t FaceOffFrameActive;                                                           \
  int32_t FaceOffFrameFocused;                                                          \
  int32_t FaceOffFrameDisabled;                                                         \
  int32_t FaceOffFrameDefault;                                                          \
  VnPoint WidgetMinSize;                 /* (0, 0)                                */

/* The look of a toggle button. */
struct WidgetSetToggleButtonConfig {
  WidgetSetWidgetConfig _Super;
  WIDGETSET_ON_OFF_CONFIG_MEMBERS
};

VN_DECLARE_CLASS(WidgetSetToggleButtonConfig, WidgetSetWidgetConfig);

/* WidgetMinSize with both components clamped at 0. */
void WidgetSetToggleButtonConfig_OnSetWidgetMinSize(WidgetSetToggleButtonConfig* _this,
                                                    VnPoint aValue);

/* The look of a radio button. */
struct WidgetSetRadioButtonConfig {
  WidgetSetWidgetConfig _Super;
  WIDGETSET_ON_OFF_CONFIG_MEMBERS
};

VN_DECLARE_CLASS(WidgetSetRadioButtonConfig, WidgetSetWidgetConfig);

/* The setters of every property of the radio button configuration (colours
   compared with VnCompColor, the rest by value); WidgetMinSize clamps both
   components at 0 first. */
void WidgetSetRadioButtonConfig_OnSetLabelOnFont(WidgetSetRadioButtonConfig* _this, ResourcesFont* aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOffFont(WidgetSetRadioButtonConfig* _this, ResourcesFont* aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOnBitmapActive(WidgetSetRadioButtonConfig* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOnBitmapFocused(WidgetSetRadioButtonConfig* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOnBitmapDisabled(WidgetSetRadioButtonConfig* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOnBitmapDefault(WidgetSetRadioButtonConfig* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOffBitmapActive(WidgetSetRadioButtonConfig* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOffBitmapFocused(WidgetSetRadioButtonConfig* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOffBitmapDisabled(WidgetSetRadioButtonConfig* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOffBitmapDefault(WidgetSetRadioButtonConfig* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOnColorActive(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOnColorFocused(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOnColorDisabled(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOnColorDefault(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOffColorActive(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOffColorFocused(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOffColorDisabled(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetLabelOffColorDefault(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetLabelMarginLeft(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetIconOnTintActive(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetIconOnTintFocused(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetIconOnTintDisabled(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetIconOnTintDefault(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetIconOffTintActive(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetIconOffTintFocused(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetIconOffTintDisabled(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetIconOffTintDefault(WidgetSetRadioButtonConfig* _this, VnColor aValue);
void WidgetSetRadioButtonConfig_OnSetIconMarginTop(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetLabelAlignment(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetIconAlignment(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceLayout(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOnFrameActive(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOnFrameFocused(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOnFrameDisabled(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOnFrameDefault(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOffFrameActive(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOffFrameFocused(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOffFrameDisabled(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetFaceOffFrameDefault(WidgetSetRadioButtonConfig* _this, int32_t aValue);
void WidgetSetRadioButtonConfig_OnSetWidgetMinSize(WidgetSetRadioButtonConfig* _this, VnPoint aValue);

/* The look of a horizontal slider and its key repetition. */
struct WidgetSetHorizontalSliderConfig {
  WidgetSetWidgetConfig _Super;
  ResourcesBitmap* ThumbBitmapActive;       /* null (all twelve)                */
  ResourcesBitmap* ThumbBitmapFocused;
  ResourcesBitmap* ThumbBitmapDisabled;
  ResourcesBitmap* ThumbBitmapDefault;
  ResourcesBitmap* TrackRightBitmapActive;  /* from the thumb to the right end  */
  ResourcesBitmap* TrackRightBitmapFocused;
  ResourcesBitmap* TrackRightBitmapDisabled;
  ResourcesBitmap* TrackRightBitmapDefault;
  ResourcesBitmap* TrackLeftBitmapActive;   /* from the left end to the thumb   */
  ResourcesBitmap* TrackLeftBitmapFocused;
  ResourcesBitmap* TrackLeftBitmapDisabled;
  ResourcesBitmap* TrackLeftBitmapDefault;
  int32_t KeyRepeatPeriod;                  /* 0 ms                             */
  int32_t KeyRepeatDelay;                   /* 0 ms before the first repetition */
  int32_t ThumbFrameActive;                 /* -1 (all four)                    */
  int32_t ThumbFrameFocused;
  int32_t ThumbFrameDisabled;
  int32_t ThumbFrameDefault;
  int32_t ThumbMarginRight;                 /* 0: thumb to right edge at Max    */
  int32_t ThumbMarginLeft;                  /* 0: thumb to left edge at Min     */
  int32_t TrackRightFrameActive;            /* -1 (all eight)                   */
  int32_t TrackRightFrameFocused;
  int32_t TrackRightFrameDisabled;
  int32_t TrackRightFrameDefault;
  int32_t TrackLeftFrameActive;
  int32_t TrackLeftFrameFocused;
  int32_t TrackLeftFrameDisabled;
  int32_t TrackLeftFrameDefault;
  VnPoint WidgetMinSize;                    /* (0, 0)                           */
};

VN_DECLARE_CLASS(WidgetSetHorizontalSliderConfig, WidgetSetWidgetConfig);

/* WidgetMinSize with both components clamped at 0. */
void WidgetSetHorizontalSliderConfig_OnSetWidgetMinSize(WidgetSetHorizontalSliderConfig* _this,
                                                        VnPoint aValue);

/*------------------------------------------------------------------------------
 * The Lime appearances
 *
 * Auto objects: VnAutoObject<WidgetSetPushButtonConfig>(&WidgetSetPushButton_Lime_Medium)
 * and so on, made on first use and kept while a widget holds them. The
 * initialisers set the Lime values (bitmaps of this unit, ResourcesFontMedium,
 * greys 0xFF706E6C and 0xFFABABA8) and the minimum size last; the
 * re-initialisers do nothing.
 *----------------------------------------------------------------------------*/

/* A WidgetSetPushButtonConfig: WidgetSetPushButtonMedium faces, frames 3, 2,
   0, 1; minimum size 34 x 34. */
extern const VnAutoObjectDescriptor WidgetSetPushButton_Lime_Medium;
void WidgetSetPushButton_Lime_Medium__Init(XObject* aObject);
void WidgetSetPushButton_Lime_Medium__ReInit(XObject* aObject);

/* A WidgetSetToggleButtonConfig: the switch WidgetSetSwitchMedium at the
   right end (FaceLayout 0x8), the label left of it; minimum size 70 x 39. */
extern const VnAutoObjectDescriptor WidgetSetSwitch_Lime_Medium;
void WidgetSetSwitch_Lime_Medium__Init(XObject* aObject);
void WidgetSetSwitch_Lime_Medium__ReInit(XObject* aObject);

/* A WidgetSetHorizontalSliderConfig: thumb WidgetSetThumbKnobSmall, track
   WidgetSetHorizontalSliderTrackSmall, keys repeating after 500 ms every
   100 ms; minimum size 30 x 26. */
extern const VnAutoObjectDescriptor WidgetSetHorizontalSlider_Lime_Small;
void WidgetSetHorizontalSlider_Lime_Small__Init(XObject* aObject);
void WidgetSetHorizontalSlider_Lime_Small__ReInit(XObject* aObject);

/*------------------------------------------------------------------------------
 * Push, toggle and radio buttons
 *
 * Groups that react to a touch and to the key with code 149 and show their
 * state through children made on demand from their Appearance: a nine-part
 * face (ViewsFrame) and a label (ViewsText) or an icon (ViewsImage). An
 * activation is shown pressed for at least 50 ms when an Appearance is set
 * (0 ms without): a shorter tap is completed by the flash timer. A touch
 * disables the key handler until the finger is released, a key press the
 * touch handler until the key is released.
 *
 * State (StateCode, lower case while a toggle or radio button is off):
 * 'D' disabled (the view state lacks Active), else 'A' active (the touch
 * handler Down and Inside, the key handler Down, or the flash timer
 * running), else 'F' focused (FocusPath), else 'E' default.
 *
 * Common to the property setters: nothing when the value is unchanged,
 * else it is stored and an update of the view state requested.
 *----------------------------------------------------------------------------*/

/* Signals OnActivate at each activation. */
struct WidgetSetPushButton {
  CoreGroup _Super;
  CoreTimer FlashTimer;               /* Period 0, Begin 50                    */
  CoreKeyPressHandler KeyHandler;     /* KeyCode 149                           */
  CoreSimpleTouchHandler TouchHandler;/* follows the button's size             */
  ViewsText* TextView;                /* the label, made on demand             */
  ViewsFrame* FaceView;               /* made on demand                        */
  WidgetSetPushButtonConfig* Appearance;
  VnSlot OnActivate;                  /* posted, the button as sender          */
  VnString Label;
  int32_t PressTime;                  /* the key handler's Time at the press   */
  int16_t StateCode;
};

VN_DECLARE_CLASS(WidgetSetPushButton, CoreGroup);

/* Slot 14: with an Appearance, the rectangle is first widened to its
   WidgetMinSize: AlignToLeft alone keeps x1, AlignToRight alone keeps x2,
   both or neither widen it about the centre; vertically the same with
   AlignToTop and AlignToBottom. The toggle and radio buttons and the slider
   do the same. */
void WidgetSetPushButton_OnSetBounds(CoreRectView* aThis, VnRect aValue);
/* Slot 20: the group's own update, then the children made, removed and set
   up for the state; no clip extension. */
void WidgetSetPushButton_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(WidgetSetPushButton, m.OnSetBounds = WidgetSetPushButton_OnSetBounds;
               m.UpdateViewState = WidgetSetPushButton_UpdateViewState;);

/* Label compared with VnCompString and stored shared. */
void WidgetSetPushButton_OnSetLabel(WidgetSetPushButton* _this, VnString aValue);
/* Moves the configuration-changed observer from the old configuration to
   the new one and posts onConfigChanged once (also for null). */
void WidgetSetPushButton_OnSetAppearance(WidgetSetPushButton* _this,
                                         WidgetSetPushButtonConfig* aValue);

/* Slot methods: the configuration changed (KeyCode 149 again, the Bounds
   set again for the minimum size, an update requested); the flash timer;
   the key handler's press and release; the touch handler's press, release,
   enter and leave. */
void WidgetSetPushButton_onConfigChanged(WidgetSetPushButton* _this, XObject* aSender);
void WidgetSetPushButton_onFlashTimer(WidgetSetPushButton* _this, XObject* aSender);
void WidgetSetPushButton_onPressKey(WidgetSetPushButton* _this, XObject* aSender);
void WidgetSetPushButton_onReleaseKey(WidgetSetPushButton* _this, XObject* aSender);
void WidgetSetPushButton_onPressTouch(WidgetSetPushButton* _this, XObject* aSender);
void WidgetSetPushButton_onReleaseTouch(WidgetSetPushButton* _this, XObject* aSender);
void WidgetSetPushButton_onEnterTouch(WidgetSetPushButton* _this, XObject* aSender);
void WidgetSetPushButton_onLeaveTouch(WidgetSetPushButton* _this, XObject* aSender);

/* Flips IsOn at each activation and writes it through the Outlet (a bool
   property), notifying the property's observers; a change of the property
   from elsewhere is taken over. */
struct WidgetSetToggleButton {
  CoreGroup _Super;
  CoreTimer FlashTimer;
  CoreKeyPressHandler KeyHandler;
  CoreSimpleTouchHandler TouchHandler;
  ViewsText* TextView;
  ViewsFrame* FaceView;
  WidgetSetToggleButtonConfig* Appearance;
  VnRefOf<VnBool> Outlet;
  VnString LabelOn;
  VnString LabelOff;
  int32_t PressTime;
  int16_t StateCode;
  VnBool IsOn;
};

VN_DECLARE_CLASS(WidgetSetToggleButton, CoreGroup);

void WidgetSetToggleButton_OnSetBounds(CoreRectView* aThis, VnRect aValue);
void WidgetSetToggleButton_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(WidgetSetToggleButton, m.OnSetBounds = WidgetSetToggleButton_OnSetBounds;
               m.UpdateViewState = WidgetSetToggleButton_UpdateViewState;);

/* LabelOn and LabelOff both become the string (when it differs from
   either). */
void WidgetSetToggleButton_OnSetLabel(WidgetSetToggleButton* _this, VnString aValue);
void WidgetSetToggleButton_OnSetAppearance(WidgetSetToggleButton* _this,
                                           WidgetSetToggleButtonConfig* aValue);
/* Compared with VnCompRef; the reference observer onOutlet moves from the
   old reference to the new one and runs at once to take over its value. */
void WidgetSetToggleButton_OnSetOutlet(WidgetSetToggleButton* _this, VnRefOf<VnBool> aValue);

/* The Outlet's value taken over into IsOn (an update when it differs). */
void WidgetSetToggleButton_onOutlet(WidgetSetToggleButton* _this, XObject* aSender);
void WidgetSetToggleButton_onConfigChanged(WidgetSetToggleButton* _this, XObject* aSender);
void WidgetSetToggleButton_onFlashTimer(WidgetSetToggleButton* _this, XObject* aSender);
void WidgetSetToggleButton_onPressKey(WidgetSetToggleButton* _this, XObject* aSender);
void WidgetSetToggleButton_onReleaseKey(WidgetSetToggleButton* _this, XObject* aSender);
void WidgetSetToggleButton_onPressTouch(WidgetSetToggleButton* _this, XObject* aSender);
void WidgetSetToggleButton_onReleaseTouch(WidgetSetToggleButton* _this, XObject* aSender);
void WidgetSetToggleButton_onEnterTouch(WidgetSetToggleButton* _this, XObject* aSender);
void WidgetSetToggleButton_onLeaveTouch(WidgetSetToggleButton* _this, XObject* aSender);

/* Becomes Selected at an activation and signals OnSelect; a selected
   button does nothing. Shows an Icon with frames per state. */
struct WidgetSetRadioButton {
  CoreGroup _Super;
  CoreTimer FlashTimer;
  CoreKeyPressHandler KeyHandler;
  CoreSimpleTouchHandler TouchHandler;
  ViewsImage* IconView;               /* made on demand                        */
  ViewsFrame* FaceView;
  ResourcesBitmap* Icon;
  WidgetSetRadioButtonConfig* Appearance;
  VnSlot OnSelect;
  int32_t PressTime;
  int32_t IconOnFrameActive;          /* -1 (all eight): animated              */
  int32_t IconOnFrameFocused;
  int32_t IconOnFrameDisabled;
  int32_t IconOnFrameDefault;
  int32_t IconOffFrameActive;
  int32_t IconOffFrameFocused;
  int32_t IconOffFrameDisabled;
  int32_t IconOffFrameDefault;
  int16_t StateCode;
  VnBool Selected;
};

VN_DECLARE_CLASS(WidgetSetRadioButton, CoreGroup);

void WidgetSetRadioButton_OnSetBounds(CoreRectView* aThis, VnRect aValue);
void WidgetSetRadioButton_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(WidgetSetRadioButton, m.OnSetBounds = WidgetSetRadioButton_OnSetBounds;
               m.UpdateViewState = WidgetSetRadioButton_UpdateViewState;);

void WidgetSetRadioButton_OnSetAppearance(WidgetSetRadioButton* _this,
                                          WidgetSetRadioButtonConfig* aValue);
void WidgetSetRadioButton_OnSetSelected(WidgetSetRadioButton* _this, VnBool aValue);
void WidgetSetRadioButton_OnSetIcon(WidgetSetRadioButton* _this, ResourcesBitmap* aValue);
void WidgetSetRadioButton_OnSetIconOnFrameActive(WidgetSetRadioButton* _this, int32_t aValue);
void WidgetSetRadioButton_OnSetIconOnFrameFocused(WidgetSetRadioButton* _this, int32_t aValue);
void WidgetSetRadioButton_OnSetIconOnFrameDisabled(WidgetSetRadioButton* _this, int32_t aValue);
void WidgetSetRadioButton_OnSetIconOnFrameDefault(WidgetSetRadioButton* _this, int32_t aValue);
void WidgetSetRadioButton_OnSetIconOffFrameActive(WidgetSetRadioButton* _this, int32_t aValue);
void WidgetSetRadioButton_OnSetIconOffFrameFocused(WidgetSetRadioButton* _this, int32_t aValue);
void WidgetSetRadioButton_OnSetIconOffFrameDisabled(WidgetSetRadioButton* _this, int32_t aValue);
void WidgetSetRadioButton_OnSetIconOffFrameDefault(WidgetSetRadioButton* _this, int32_t aValue);

void WidgetSetRadioButton_onConfigChanged(WidgetSetRadioButton* _this, XObject* aSender);
void WidgetSetRadioButton_onFlashTimer(WidgetSetRadioButton* _this, XObject* aSender);
void WidgetSetRadioButton_onPressKey(WidgetSetRadioButton* _this, XObject* aSender);
void WidgetSetRadioButton_onReleaseKey(WidgetSetRadioButton* _this, XObject* aSender);
void WidgetSetRadioButton_onPressTouch(WidgetSetRadioButton* _this, XObject* aSender);
void WidgetSetRadioButton_onReleaseTouch(WidgetSetRadioButton* _this, XObject* aSender);
void WidgetSetRadioButton_onEnterTouch(WidgetSetRadioButton* _this, XObject* aSender);
void WidgetSetRadioButton_onLeaveTouch(WidgetSetRadioButton* _this, XObject* aSender);

/*------------------------------------------------------------------------------
 * Horizontal slider
 *
 * Chooses an integer between MinValue and MaxValue (a reversed range is
 * allowed) by dragging the thumb or holding the key with code 6 (toward
 * MinValue) or 7 (toward MaxValue). What it shows and hands on is the
 * clamped value: CurrentValue limited to the range, which CurrentValue may
 * leave after a drag past an end or a key step at an end. Every change of
 * the clamped value posts OnChange and is written through the Outlet (an
 * int32 property), whose observers are notified; a change of the property
 * from elsewhere moves the thumb without OnChange.
 *
 * State (StateCode): 'D' disabled, else 'A' while dragging or a key is
 * down, else 'F' with FocusPath, else 'E'. Key handlers are disabled while
 * dragging, the touch handler while a key is down.
 *----------------------------------------------------------------------------*/

struct WidgetSetHorizontalSlider {
  CoreGroup _Super;
  CoreTimer RepetitionTimer;              /* KeyRepeatDelay, then KeyRepeatPeriod */
  CoreKeyPressHandler DecreaseKeyHandler; /* KeyCode 6                            */
  CoreKeyPressHandler IncreaseKeyHandler; /* KeyCode 7                            */
  CoreSimpleTouchHandler TouchHandler;    /* follows the slider's size            */
  ViewsImage* ThumbView;                  /* made on demand                       */
  ViewsFrame* TrackRightView;             /* from the thumb to the right end      */
  ViewsFrame* TrackLeftView;              /* from the left end to the thumb       */
  WidgetSetHorizontalSliderConfig* Appearance;
  VnSlot OnChange;                        /* posted, the slider as sender         */
  VnRefOf<int32_t> Outlet;
  int32_t StartValue;                     /* clamped value when the drag began    */
  int32_t MaxValue;                       /* 100                                  */
  int32_t MinValue;                       /* 0                                    */
  int32_t CurrentValue;                   /* 50                                   */
  int16_t StateCode;
  VnBool Dragging;
};

VN_DECLARE_CLASS(WidgetSetHorizontalSlider, CoreGroup);

/* Slot 14: the minimum size of the buttons' rule with the Appearance's
   WidgetMinSize. */
void WidgetSetHorizontalSlider_OnSetBounds(CoreRectView* aThis, VnRect aValue);
/* Slot 20: the group's update, then the track parts and the thumb made,
   removed and placed for the clamped value; the clip extended so that a
   thumb larger than the slider is drawn and touched. */
void WidgetSetHorizontalSlider_UpdateViewState(CoreGroup* aThis, VnSet aState);

VN_CLASS_SLOTS(WidgetSetHorizontalSlider, m.OnSetBounds = WidgetSetHorizontalSlider_OnSetBounds;
               m.UpdateViewState = WidgetSetHorizontalSlider_UpdateViewState;);

/* Store and request an update; CurrentValue stays, nothing is signalled. */
void WidgetSetHorizontalSlider_OnSetMaxValue(WidgetSetHorizontalSlider* _this, int32_t aValue);
void WidgetSetHorizontalSlider_OnSetMinValue(WidgetSetHorizontalSlider* _this, int32_t aValue);
/* As the buttons' Appearance setters (observer onConfigChanged). */
void WidgetSetHorizontalSlider_OnSetAppearance(WidgetSetHorizontalSlider* _this,
                                               WidgetSetHorizontalSliderConfig* aValue);
/* As the toggle button's Outlet setter (observer onOutlet, run at once). */
void WidgetSetHorizontalSlider_OnSetOutlet(WidgetSetHorizontalSlider* _this, VnRefOf<int32_t> aValue);

/* The Outlet's value taken over into CurrentValue (an update, no OnChange). */
void WidgetSetHorizontalSlider_onOutlet(WidgetSetHorizontalSlider* _this, XObject* aSender);
/* Key codes 6 and 7 again, the repetition timer from the Appearance (0 and
   0 without), the Bounds again for the minimum size, an update. */
void WidgetSetHorizontalSlider_onConfigChanged(WidgetSetHorizontalSlider* _this, XObject* aSender);
/* One step in the direction of the key held (both: code 6 while MinValue <
   MaxValue, else code 7). */
void WidgetSetHorizontalSlider_onRepetitionTimer(WidgetSetHorizontalSlider* _this, XObject* aSender);
/* A key press (the sender tells the keys apart): touch disabled, the
   repetition timer started, one step; the release undoes both. */
void WidgetSetHorizontalSlider_onPressKey(WidgetSetHorizontalSlider* _this, XObject* aSender);
void WidgetSetHorizontalSlider_onReleaseKey(WidgetSetHorizontalSlider* _this, XObject* aSender);
/* A press on the thumb (17 x 17 pixels around the finger meeting it) starts
   a drag; beside a thumb with a bitmap the finger is handed on to the views
   below. A drag moves the value by the distance over the track length; the
   release ends the drag. */
void WidgetSetHorizontalSlider_onPressTouch(WidgetSetHorizontalSlider* _this, XObject* aSender);
void WidgetSetHorizontalSlider_onDragTouch(WidgetSetHorizontalSlider* _this, XObject* aSender);
void WidgetSetHorizontalSlider_onReleaseTouch(WidgetSetHorizontalSlider* _this, XObject* aSender);

#endif
