/*
 * Unit WidgetSet of the class library: widget configurations and the Lime
 * appearances, push, toggle and radio buttons, the horizontal slider.
 */
#include "WidgetSet.h"

/*------------------------------------------------------------------------------
 * Configurations
 *----------------------------------------------------------------------------*/

/* The colour of a 32-bit value with red in the lowest byte, alpha in the
   highest (as the configurations' tables give them). */
static VnColor ColorOf(uint32_t aValue) {
  return VnNewColor(static_cast<int32_t>(aValue & 0xFF), static_cast<int32_t>((aValue >> 8) & 0xFF),
                    static_cast<int32_t>((aValue >> 16) & 0xFF),
                    static_cast<int32_t>((aValue >> 24) & 0xFF));
}

static const uint32_t OpaqueBlack = 0xFF000000;
static const uint32_t OpaqueWhite = 0xFFFFFFFF;

/* The common end of every setter: the observing widgets learn of the change
   in the signal step (once, however many properties changed). */
static void PostInvalidate(WidgetSetWidgetConfig* aConfig) {
  VnPostSignal(VN_SLOT(aConfig, WidgetSetWidgetConfig_onInvalidate), VnObj(aConfig));
}

/* Compare, store, post: by value, colours with VnCompColor, points with
   VnCompPoint. */
template <class T>
static void ChangeProperty(WidgetSetWidgetConfig* aConfig, T* aMember, T aValue) {
  if (*aMember == aValue) return;
  *aMember = aValue;
  PostInvalidate(aConfig);
}

static void ChangeProperty(WidgetSetWidgetConfig* aConfig, VnColor* aMember, VnColor aValue) {
  if (!VnCompColor(*aMember, aValue)) return;
  *aMember = aValue;
  PostInvalidate(aConfig);
}

static void ChangeProperty(WidgetSetWidgetConfig* aConfig, VnPoint* aMember, VnPoint aValue) {
  if (!VnCompPoint(*aMember, aValue)) return;
  *aMember = aValue;
  PostInvalidate(aConfig);
}

/* The minimum size's setters: both components clamped at 0 first. */
static void ChangeMinSize(WidgetSetWidgetConfig* aConfig, VnPoint* aMember, VnPoint aValue) {
  if (aValue.X < 0) aValue.X = 0;
  if (aValue.Y < 0) aValue.Y = 0;
  ChangeProperty(aConfig, aMember, aValue);
}

void WidgetSetWidgetConfig__Init(WidgetSetWidgetConfig* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void WidgetSetWidgetConfig__ReInit(WidgetSetWidgetConfig* _this) { VnReInitSuper(_this); }

void WidgetSetWidgetConfig__Done(WidgetSetWidgetConfig* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void WidgetSetWidgetConfig_onInvalidate(WidgetSetWidgetConfig* _this, XObject* aSender) {
  (void)aSender;
  VnNotifyObjObservers(VnObj(_this), 0);
}

VN_DEFINE_CLASS(WidgetSetWidgetConfig, "WidgetSet::WidgetConfig", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/* Push button configuration */

void WidgetSetPushButtonConfig__Init(WidgetSetPushButtonConfig* _this, XObject* aLink,
                                     uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->LabelColorActive = ColorOf(OpaqueBlack);
  _this->LabelColorFocused = ColorOf(OpaqueBlack);
  _this->LabelColorDisabled = ColorOf(OpaqueBlack);
  _this->LabelColorDefault = ColorOf(OpaqueBlack);
  _this->FaceFrameActive = -1;
  _this->FaceFrameFocused = -1;
  _this->FaceFrameDisabled = -1;
  _this->FaceFrameDefault = -1;
}

void WidgetSetPushButtonConfig__ReInit(WidgetSetPushButtonConfig* _this) { VnReInitSuper(_this); }

void WidgetSetPushButtonConfig__Done(WidgetSetPushButtonConfig* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void WidgetSetPushButtonConfig_OnSetWidgetMinSize(WidgetSetPushButtonConfig* _this, VnPoint aValue) {
  ChangeMinSize(VnBase<WidgetSetWidgetConfig>(_this), &_this->WidgetMinSize, aValue);
}

VN_DEFINE_CLASS(WidgetSetPushButtonConfig, "WidgetSet::PushButtonConfig", VN_EMBEDDED(),
                VN_OBJECTS(LabelFont, FaceBitmapActive, FaceBitmapFocused, FaceBitmapDisabled,
                           FaceBitmapDefault),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/* Toggle and radio button configurations */

/* The defaults of the members both share. */
template <class TConfig>
static void InitOnOffConfig(TConfig* _this) {
  const VnColor black = ColorOf(OpaqueBlack);
  const VnColor white = ColorOf(OpaqueWhite);
  _this->LabelOnColorActive = black;
  _this->LabelOnColorFocused = black;
  _this->LabelOnColorDisabled = black;
  _this->LabelOnColorDefault = black;
  _this->LabelOffColorActive = black;
  _this->LabelOffColorFocused = black;
  _this->LabelOffColorDisabled = black;
  _this->LabelOffColorDefault = black;
  _this->IconOnTintActive = white;
  _this->IconOnTintFocused = white;
  _this->IconOnTintDisabled = white;
  _this->IconOnTintDefault = white;
  _this->IconOffTintActive = white;
  _this->IconOffTintFocused = white;
  _this->IconOffTintDisabled = white;
  _this->IconOffTintDefault = white;
  _this->LabelAlignment = 0x12;
  _this->IconAlignment = 0x12;
  _this->FaceLayout = 0x3F;
  _this->FaceOnFrameActive = -1;
  _this->FaceOnFrameFocused = -1;
  _this->FaceOnFrameDisabled = -1;
  _this->FaceOnFrameDefault = -1;
  _this->FaceOffFrameActive = -1;
  _this->FaceOffFrameFocused = -1;
  _this->FaceOffFrameDisabled = -1;
  _this->FaceOffFrameDefault = -1;
}

void WidgetSetToggleButtonConfig__Init(WidgetSetToggleButtonConfig* _this, XObject* aLink,
                                       uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitOnOffConfig(_this);
}

void WidgetSetToggleButtonConfig__ReInit(WidgetSetToggleButtonConfig* _this) { VnReInitSuper(_this); }

void WidgetSetToggleButtonConfig__Done(WidgetSetToggleButtonConfig* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void WidgetSetToggleButtonConfig_OnSetWidgetMinSize(WidgetSetToggleButtonConfig* _this,
                                                    VnPoint aValue) {
  ChangeMinSize(VnBase<WidgetSetWidgetConfig>(_this), &_this->WidgetMinSize, aValue);
}

VN_DEFINE_CLASS(WidgetSetToggleButtonConfig, "WidgetSet::ToggleButtonConfig", VN_EMBEDDED(),
                VN_OBJECTS(LabelOnFont, LabelOffFont, FaceOnBitmapActive, FaceOnBitmapFocused,
                           FaceOnBitmapDisabled, FaceOnBitmapDefault, FaceOffBitmapActive,
                           FaceOffBitmapFocused, FaceOffBitmapDisabled, FaceOffBitmapDefault),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

void WidgetSetRadioButtonConfig__Init(WidgetSetRadioButtonConfig* _this, XObject* aLink,
                                      uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitOnOffConfig(_this);
}

void WidgetSetRadioButtonConfig__ReInit(WidgetSetRadioButtonConfig* _this) { VnReInitSuper(_this); }

void WidgetSetRadioButtonConfig__Done(WidgetSetRadioButtonConfig* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

/* One setter of the radio button configuration: compare, store, post. */
#define WIDGETSET_RADIO_CONFIG_SETTER(aMember, aType)                                            \
  void WidgetSetRadioButtonConfig_OnSet##aMember(WidgetSetRadioButtonConfig* _this, aType aValue) { \
    ChangeProperty(VnBase<WidgetSetWidgetConfig>(_this), &_this->aMember, aValue);               \
  }

WIDGETSET_RADIO_CONFIG_SETTER(LabelOnFont, ResourcesFont*)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOffFont, ResourcesFont*)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOnBitmapActive, ResourcesBitmap*)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOnBitmapFocused, ResourcesBitmap*)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOnBitmapDisabled, ResourcesBitmap*)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOnBitmapDefault, ResourcesBitmap*)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOffBitmapActive, ResourcesBitmap*)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOffBitmapFocused, ResourcesBitmap*)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOffBitmapDisabled, ResourcesBitmap*)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOffBitmapDefault, ResourcesBitmap*)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOnColorActive, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOnColorFocused, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOnColorDisabled, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOnColorDefault, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOffColorActive, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOffColorFocused, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOffColorDisabled, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(LabelOffColorDefault, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(LabelMarginLeft, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(IconOnTintActive, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(IconOnTintFocused, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(IconOnTintDisabled, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(IconOnTintDefault, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(IconOffTintActive, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(IconOffTintFocused, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(IconOffTintDisabled, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(IconOffTintDefault, VnColor)
WIDGETSET_RADIO_CONFIG_SETTER(IconMarginTop, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(LabelAlignment, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(IconAlignment, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceLayout, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOnFrameActive, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOnFrameFocused, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOnFrameDisabled, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOnFrameDefault, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOffFrameActive, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOffFrameFocused, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOffFrameDisabled, int32_t)
WIDGETSET_RADIO_CONFIG_SETTER(FaceOffFrameDefault, int32_t)

#undef WIDGETSET_RADIO_CONFIG_SETTER

void WidgetSetRadioButtonConfig_OnSetWidgetMinSize(WidgetSetRadioButtonConfig* _this,
                                                   VnPoint aValue) {
  ChangeMinSize(VnBase<WidgetSetWidgetConfig>(_this), &_this->WidgetMinSize, aValue);
}

VN_DEFINE_CLASS(WidgetSetRadioButtonConfig, "WidgetSet::RadioButtonConfig", VN_EMBEDDED(),
                VN_OBJECTS(LabelOnFont, LabelOffFont, FaceOnBitmapActive, FaceOnBitmapFocused,
                           FaceOnBitmapDisabled, FaceOnBitmapDefault, FaceOffBitmapActive,
                           FaceOffBitmapFocused, FaceOffBitmapDisabled, FaceOffBitmapDefault),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/* Horizontal slider configuration */

void WidgetSetHorizontalSliderConfig__Init(WidgetSetHorizontalSliderConfig* _this, XObject* aLink,
                                           uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->ThumbFrameActive = -1;
  _this->ThumbFrameFocused = -1;
  _this->ThumbFrameDisabled = -1;
  _this->ThumbFrameDefault = -1;
  _this->TrackRightFrameActive = -1;
  _this->TrackRightFrameFocused = -1;
  _this->TrackRightFrameDisabled = -1;
  _this->TrackRightFrameDefault = -1;
  _this->TrackLeftFrameActive = -1;
  _this->TrackLeftFrameFocused = -1;
  _this->TrackLeftFrameDisabled = -1;
  _this->TrackLeftFrameDefault = -1;
}

void WidgetSetHorizontalSliderConfig__ReInit(WidgetSetHorizontalSliderConfig* _this) {
  VnReInitSuper(_this);
}

void WidgetSetHorizontalSliderConfig__Done(WidgetSetHorizontalSliderConfig* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void WidgetSetHorizontalSliderConfig_OnSetWidgetMinSize(WidgetSetHorizontalSliderConfig* _this,
                                                        VnPoint aValue) {
  ChangeMinSize(VnBase<WidgetSetWidgetConfig>(_this), &_this->WidgetMinSize, aValue);
}

VN_DEFINE_CLASS(WidgetSetHorizontalSliderConfig, "WidgetSet::HorizontalSliderConfig", VN_EMBEDDED(),
                VN_OBJECTS(ThumbBitmapActive, ThumbBitmapFocused, ThumbBitmapDisabled,
                           ThumbBitmapDefault, TrackRightBitmapActive, TrackRightBitmapFocused,
                           TrackRightBitmapDisabled, TrackRightBitmapDefault, TrackLeftBitmapActive,
                           TrackLeftBitmapFocused, TrackLeftBitmapDisabled, TrackLeftBitmapDefault),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * The Lime appearances
 *----------------------------------------------------------------------------*/

static const uint32_t LimeGrey = 0xFF706E6C;
static const uint32_t LimeLightGrey = 0xFFABABA8;
static const uint32_t LimeLightGreyTranslucent = 0xAAABABA8;

void WidgetSetPushButton_Lime_Medium__Init(XObject* aObject) {
  WidgetSetPushButtonConfig* _this = VnDown<WidgetSetPushButtonConfig>(aObject);
  WidgetSetWidgetConfig* config = VnBase<WidgetSetWidgetConfig>(_this);
  ResourcesBitmap* face = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetPushButtonMedium);
  ChangeProperty(config, &_this->LabelFont, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  ChangeProperty(config, &_this->FaceBitmapActive, face);
  ChangeProperty(config, &_this->FaceBitmapFocused, face);
  ChangeProperty(config, &_this->FaceBitmapDisabled, face);
  ChangeProperty(config, &_this->FaceBitmapDefault, face);
  ChangeProperty(config, &_this->LabelColorActive, ColorOf(OpaqueWhite));
  ChangeProperty(config, &_this->LabelColorFocused, ColorOf(OpaqueWhite));
  ChangeProperty(config, &_this->LabelColorDisabled, ColorOf(LimeLightGrey));
  ChangeProperty(config, &_this->LabelColorDefault, ColorOf(LimeGrey));
  ChangeProperty(config, &_this->LabelMarginBottom, 6);
  ChangeProperty(config, &_this->LabelMarginTop, 6);
  ChangeProperty(config, &_this->LabelMarginRight, 6);
  ChangeProperty(config, &_this->LabelMarginLeft, 6);
  ChangeProperty(config, &_this->FaceFrameActive, 3);
  ChangeProperty(config, &_this->FaceFrameFocused, 2);
  ChangeProperty(config, &_this->FaceFrameDisabled, 0);
  ChangeProperty(config, &_this->FaceFrameDefault, 1);
  WidgetSetPushButtonConfig_OnSetWidgetMinSize(_this, VnNewPoint(34, 34));
}

void WidgetSetPushButton_Lime_Medium__ReInit(XObject* aObject) { (void)aObject; }

static const VnAutoObjectProcs WidgetSetPushButton_Lime_MediumProcs = {
    WidgetSetPushButton_Lime_Medium__Init, WidgetSetPushButton_Lime_Medium__ReInit};

const VnAutoObjectDescriptor WidgetSetPushButton_Lime_Medium = {
    &WidgetSetPushButton_Lime_MediumProcs, 1, nullptr};

void WidgetSetSwitch_Lime_Medium__Init(XObject* aObject) {
  WidgetSetToggleButtonConfig* _this = VnDown<WidgetSetToggleButtonConfig>(aObject);
  WidgetSetWidgetConfig* config = VnBase<WidgetSetWidgetConfig>(_this);
  ResourcesFont* font = VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium);
  ResourcesBitmap* face = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetSwitchMedium);
  const VnColor grey = ColorOf(LimeGrey);
  const VnColor lightGrey = ColorOf(LimeLightGrey);
  const VnColor translucent = ColorOf(LimeLightGreyTranslucent);
  ChangeProperty(config, &_this->LabelOnFont, font);
  ChangeProperty(config, &_this->LabelOffFont, font);
  ChangeProperty(config, &_this->FaceOnBitmapActive, face);
  ChangeProperty(config, &_this->FaceOnBitmapFocused, face);
  ChangeProperty(config, &_this->FaceOnBitmapDisabled, face);
  ChangeProperty(config, &_this->FaceOnBitmapDefault, face);
  ChangeProperty(config, &_this->FaceOffBitmapActive, face);
  ChangeProperty(config, &_this->FaceOffBitmapFocused, face);
  ChangeProperty(config, &_this->FaceOffBitmapDisabled, face);
  ChangeProperty(config, &_this->FaceOffBitmapDefault, face);
  ChangeProperty(config, &_this->LabelOnColorActive, grey);
  ChangeProperty(config, &_this->LabelOnColorFocused, grey);
  ChangeProperty(config, &_this->LabelOnColorDisabled, lightGrey);
  ChangeProperty(config, &_this->LabelOnColorDefault, grey);
  ChangeProperty(config, &_this->LabelOffColorActive, grey);
  ChangeProperty(config, &_this->LabelOffColorFocused, grey);
  ChangeProperty(config, &_this->LabelOffColorDisabled, lightGrey);
  ChangeProperty(config, &_this->LabelOffColorDefault, grey);
  ChangeProperty(config, &_this->LabelMarginLeft, 75);
  ChangeProperty(config, &_this->IconOnTintActive, grey);
  ChangeProperty(config, &_this->IconOnTintFocused, grey);
  ChangeProperty(config, &_this->IconOnTintDisabled, translucent);
  ChangeProperty(config, &_this->IconOnTintDefault, grey);
  ChangeProperty(config, &_this->IconOffTintActive, grey);
  ChangeProperty(config, &_this->IconOffTintFocused, grey);
  ChangeProperty(config, &_this->IconOffTintDisabled, translucent);
  ChangeProperty(config, &_this->IconOffTintDefault, grey);
  ChangeProperty(config, &_this->IconMarginTop, 75);
  ChangeProperty(config, &_this->LabelAlignment, 0x11);
  ChangeProperty(config, &_this->IconAlignment, 0x11);
  ChangeProperty(config, &_this->FaceLayout, 0x8);
  ChangeProperty(config, &_this->FaceOnFrameActive, 7);
  ChangeProperty(config, &_this->FaceOnFrameFocused, 5);
  ChangeProperty(config, &_this->FaceOnFrameDisabled, 1);
  ChangeProperty(config, &_this->FaceOnFrameDefault, 3);
  ChangeProperty(config, &_this->FaceOffFrameActive, 6);
  ChangeProperty(config, &_this->FaceOffFrameFocused, 4);
  ChangeProperty(config, &_this->FaceOffFrameDisabled, 0);
  ChangeProperty(config, &_this->FaceOffFrameDefault, 2);
  WidgetSetToggleButtonConfig_OnSetWidgetMinSize(_this, VnNewPoint(70, 39));
}

void WidgetSetSwitch_Lime_Medium__ReInit(XObject* aObject) { (void)aObject; }

static const VnAutoObjectProcs WidgetSetSwitch_Lime_MediumProcs = {
    WidgetSetSwitch_Lime_Medium__Init, WidgetSetSwitch_Lime_Medium__ReInit};

const VnAutoObjectDescriptor WidgetSetSwitch_Lime_Medium = {&WidgetSetSwitch_Lime_MediumProcs, 1,
                                                            nullptr};

void WidgetSetHorizontalSlider_Lime_Small__Init(XObject* aObject) {
  WidgetSetHorizontalSliderConfig* _this = VnDown<WidgetSetHorizontalSliderConfig>(aObject);
  WidgetSetWidgetConfig* config = VnBase<WidgetSetWidgetConfig>(_this);
  ResourcesBitmap* thumb = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetThumbKnobSmall);
  ResourcesBitmap* track = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetHorizontalSliderTrackSmall);
  ChangeProperty(config, &_this->ThumbBitmapActive, thumb);
  ChangeProperty(config, &_this->ThumbBitmapFocused, thumb);
  ChangeProperty(config, &_this->ThumbBitmapDisabled, thumb);
  ChangeProperty(config, &_this->ThumbBitmapDefault, thumb);
  ChangeProperty(config, &_this->TrackRightBitmapActive, track);
  ChangeProperty(config, &_this->TrackRightBitmapFocused, track);
  ChangeProperty(config, &_this->TrackRightBitmapDisabled, track);
  ChangeProperty(config, &_this->TrackRightBitmapDefault, track);
  ChangeProperty(config, &_this->TrackLeftBitmapActive, track);
  ChangeProperty(config, &_this->TrackLeftBitmapFocused, track);
  ChangeProperty(config, &_this->TrackLeftBitmapDisabled, track);
  ChangeProperty(config, &_this->TrackLeftBitmapDefault, track);
  ChangeProperty(config, &_this->KeyRepeatPeriod, 100);
  ChangeProperty(config, &_this->KeyRepeatDelay, 500);
  ChangeProperty(config, &_this->ThumbFrameActive, 3);
  ChangeProperty(config, &_this->ThumbFrameFocused, 2);
  ChangeProperty(config, &_this->ThumbFrameDisabled, 0);
  ChangeProperty(config, &_this->ThumbFrameDefault, 1);
  ChangeProperty(config, &_this->ThumbMarginRight, -1);
  ChangeProperty(config, &_this->ThumbMarginLeft, -1);
  ChangeProperty(config, &_this->TrackRightFrameActive, 0);
  ChangeProperty(config, &_this->TrackRightFrameFocused, 0);
  ChangeProperty(config, &_this->TrackRightFrameDisabled, 0);
  ChangeProperty(config, &_this->TrackRightFrameDefault, 0);
  ChangeProperty(config, &_this->TrackLeftFrameActive, 1);
  ChangeProperty(config, &_this->TrackLeftFrameFocused, 1);
  ChangeProperty(config, &_this->TrackLeftFrameDisabled, 1);
  ChangeProperty(config, &_this->TrackLeftFrameDefault, 1);
  WidgetSetHorizontalSliderConfig_OnSetWidgetMinSize(_this, VnNewPoint(30, 26));
}

void WidgetSetHorizontalSlider_Lime_Small__ReInit(XObject* aObject) { (void)aObject; }

static const VnAutoObjectProcs WidgetSetHorizontalSlider_Lime_SmallProcs = {
    WidgetSetHorizontalSlider_Lime_Small__Init, WidgetSetHorizontalSlider_Lime_Small__ReInit};

const VnAutoObjectDescriptor WidgetSetHorizontalSlider_Lime_Small = {
    &WidgetSetHorizontalSlider_Lime_SmallProcs, 1, nullptr};
