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

struct WidgetSetWidgetConfig;
struct WidgetSetPushButtonConfig;
struct WidgetSetToggleButtonConfig;
struct WidgetSetRadioButtonConfig;
struct WidgetSetHorizontalSliderConfig;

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

#endif
