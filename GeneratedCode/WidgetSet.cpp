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
  // Each byte is pulled out by shift and mask and passed as red, green, blue, alpha in that order;
  // for example 0x80402010 gives red 0x10, green 0x20, blue 0x40 and alpha 0x80.
  return VnNewColor(static_cast<int32_t>(aValue & 0xFF), static_cast<int32_t>((aValue >> 8) & 0xFF),
                    static_cast<int32_t>((aValue >> 16) & 0xFF),
                    static_cast<int32_t>((aValue >> 24) & 0xFF));
}

// Both constants go through ColorOf, so their top byte becomes the alpha; the Lime constants
// further down follow the same layout.
static const uint32_t OpaqueBlack = 0xFF000000;
static const uint32_t OpaqueWhite = 0xFFFFFFFF;

/* The common end of every setter: the observing widgets learn of the change
   in the signal step (once, however many properties changed). */
static void PostInvalidate(WidgetSetWidgetConfig* aConfig) {
  // The posted onInvalidate runs later and notifies the configuration's observers; the widgets
  // attach their onConfigChanged as such observers in ChangeAppearance, which is how a setter here
  // reaches every widget that uses the configuration.
  VnPostSignal(VN_SLOT(aConfig, WidgetSetWidgetConfig_onInvalidate), VnObj(aConfig));
}

/* Compare, store, post: by value, colours with VnCompColor, points with
   VnCompPoint. */
template <class T>
static void ChangeProperty(WidgetSetWidgetConfig* aConfig, T* aMember,
                           typename VnIdentity<T>::Type aValue) {
  // Because aValue's type sits in a non-deduced context, T comes from the member pointer alone and
  // the argument converts to it, so a literal such as 6 or a loaded resource pointer fits any
  // member type.
  if (*aMember == aValue) return;
  *aMember = aValue;
  PostInvalidate(aConfig);
}

// For colour members this non-template overload wins over the template; VnCompColor yielding zero
// returns early, so nothing is stored or posted.
static void ChangeProperty(WidgetSetWidgetConfig* aConfig, VnColor* aMember, VnColor aValue) {
  if (!VnCompColor(*aMember, aValue)) return;
  *aMember = aValue;
  PostInvalidate(aConfig);
}

// Points get their own overload for the same reason; a zero result from VnCompPoint leaves the
// member untouched and posts nothing.
static void ChangeProperty(WidgetSetWidgetConfig* aConfig, VnPoint* aMember, VnPoint aValue) {
  if (!VnCompPoint(*aMember, aValue)) return;
  *aMember = aValue;
  PostInvalidate(aConfig);
}

/* The minimum size's setters: both components clamped at 0 first. */
static void ChangeMinSize(WidgetSetWidgetConfig* aConfig, VnPoint* aMember, VnPoint aValue) {
  // Each axis is clamped separately before the comparison, so (-5, 34) is stored as (0, 34), and a
  // value that clamps to the current size posts nothing.
  if (aValue.X < 0) aValue.X = 0;
  if (aValue.Y < 0) aValue.Y = 0;
  ChangeProperty(aConfig, aMember, aValue);
}

// The base is initialised before the class, and the derived configurations below follow the same
// order before they set their own defaults.
void WidgetSetWidgetConfig__Init(WidgetSetWidgetConfig* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void WidgetSetWidgetConfig__ReInit(WidgetSetWidgetConfig* _this) { VnReInitSuper(_this); }

// Tear-down runs in the reverse order of __Init: the class first, then the base.
void WidgetSetWidgetConfig__Done(WidgetSetWidgetConfig* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

// The posted signal ends here: one notification to all observers of this configuration, whichever
// setter started it.
void WidgetSetWidgetConfig_onInvalidate(WidgetSetWidgetConfig* _this, XObject* aSender) {
  (void)aSender;
  VnNotifyObjObservers(VnObj(_this), 0);
}

// The object, slot, reference and string lists are empty here; the derived configurations name
// their font and bitmap members in VN_OBJECTS.
VN_DEFINE_CLASS(WidgetSetWidgetConfig, "WidgetSet::WidgetConfig", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/* Push button configuration */

void WidgetSetPushButtonConfig__Init(WidgetSetPushButtonConfig* _this, XObject* aLink,
                                     uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // Until an appearance assigns them, every label colour is opaque black, whatever the state.
  _this->LabelColorActive = ColorOf(OpaqueBlack);
  _this->LabelColorFocused = ColorOf(OpaqueBlack);
  _this->LabelColorDisabled = ColorOf(OpaqueBlack);
  _this->LabelColorDefault = ColorOf(OpaqueBlack);
  // A frame of -1 makes SetUpFace switch the face view to animated and show frame 0.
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

// The setter goes through the base configuration so that the clamp of ChangeMinSize and the
// invalidate posting apply to this member too.
void WidgetSetPushButtonConfig_OnSetWidgetMinSize(WidgetSetPushButtonConfig* _this, VnPoint aValue) {
  ChangeMinSize(VnBase<WidgetSetWidgetConfig>(_this), &_this->WidgetMinSize, aValue);
}

// VN_OBJECTS names the font and the four face bitmaps, one per state that ByState chooses from.
VN_DEFINE_CLASS(WidgetSetPushButtonConfig, "WidgetSet::PushButtonConfig", VN_EMBEDDED(),
                VN_OBJECTS(LabelFont, FaceBitmapActive, FaceBitmapFocused, FaceBitmapDisabled,
                           FaceBitmapDefault),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/* Toggle and radio button configurations */

/* The defaults of the members both share. */
template <class TConfig>
static void InitOnOffConfig(TConfig* _this) {
  // The template fits any configuration with these member names; the toggle and radio
  // configurations both call it right after their base initialisation.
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
  // LabelAlignment and IconAlignment start equal; the Lime switch below replaces both and
  // FaceLayout with its own values.
  _this->LabelAlignment = 0x12;
  _this->IconAlignment = 0x12;
  _this->FaceLayout = 0x3F;
  // All eight face frames start at -1, so an on or off face with no frame set is shown animated.
  _this->FaceOnFrameActive = -1;
  _this->FaceOnFrameFocused = -1;
  _this->FaceOnFrameDisabled = -1;
  _this->FaceOnFrameDefault = -1;
  _this->FaceOffFrameActive = -1;
  _this->FaceOffFrameFocused = -1;
  _this->FaceOffFrameDisabled = -1;
  _this->FaceOffFrameDefault = -1;
}

// Same order as the other configurations: base, class, then the shared on/off defaults.
void WidgetSetToggleButtonConfig__Init(WidgetSetToggleButtonConfig* _this, XObject* aLink,
                                       uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // The defaults come after VnInitObjectClass, so they are the values present before any
  // appearance or setter runs.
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

// The radio configuration takes the same defaults as the toggle configuration through the shared
// template.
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

// Each expansion defines OnSet<member> through ChangeProperty; colour members pick the VnColor
// overload and the others the template, so every change posts one invalidate.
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
  // The minimum size keeps its own setter because it clamps negative components through
  // ChangeMinSize before the comparison.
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
  // The slider's configuration has no label colours, only frames for thumb and both track parts.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // All twelve frames start at -1, which SetUpTrack and the thumb code read as animated with frame
  // 0.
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

// Re-initialisation only reaches the base; no member of this configuration is touched.
void WidgetSetHorizontalSliderConfig__ReInit(WidgetSetHorizontalSliderConfig* _this) {
  VnReInitSuper(_this);
}

void WidgetSetHorizontalSliderConfig__Done(WidgetSetHorizontalSliderConfig* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void WidgetSetHorizontalSliderConfig_OnSetWidgetMinSize(WidgetSetHorizontalSliderConfig* _this,
                                                        VnPoint aValue) {
  // As in the button configurations, negative components are clamped to 0 before the stored size
  // is compared and replaced.
  ChangeMinSize(VnBase<WidgetSetWidgetConfig>(_this), &_this->WidgetMinSize, aValue);
}

// Twelve bitmaps are listed: four states each for the thumb, the right track and the left track.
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
// Used as the push button's disabled label colour and the switch's disabled label colour.
static const uint32_t LimeLightGrey = 0xFFABABA8;
// It differs from LimeLightGrey only in the top byte, which ColorOf makes the alpha, so it is the
// same grey drawn translucent.
static const uint32_t LimeLightGreyTranslucent = 0xAAABABA8;

// The appearance runs on a push button configuration object; every ChangeProperty below compares
// first, so only values that differ from the current ones post an invalidate.
void WidgetSetPushButton_Lime_Medium__Init(XObject* aObject) {
  WidgetSetPushButtonConfig* _this = VnDown<WidgetSetPushButtonConfig>(aObject);
  WidgetSetWidgetConfig* config = VnBase<WidgetSetWidgetConfig>(_this);
  // One bitmap is loaded once and shared by all four states; the states differ by frame number
  // below.
  ResourcesBitmap* face = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetPushButtonMedium);
  ChangeProperty(config, &_this->LabelFont, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  ChangeProperty(config, &_this->FaceBitmapActive, face);
  ChangeProperty(config, &_this->FaceBitmapFocused, face);
  ChangeProperty(config, &_this->FaceBitmapDisabled, face);
  ChangeProperty(config, &_this->FaceBitmapDefault, face);
  // Active and focused labels are white, disabled light grey and default grey.
  ChangeProperty(config, &_this->LabelColorActive, ColorOf(OpaqueWhite));
  ChangeProperty(config, &_this->LabelColorFocused, ColorOf(OpaqueWhite));
  ChangeProperty(config, &_this->LabelColorDisabled, ColorOf(LimeLightGrey));
  ChangeProperty(config, &_this->LabelColorDefault, ColorOf(LimeGrey));
  // Margins of 6 on a 150 by 50 button give the text bounds (6, 6, 144, 44) in the push button's
  // UpdateViewState.
  ChangeProperty(config, &_this->LabelMarginBottom, 6);
  ChangeProperty(config, &_this->LabelMarginTop, 6);
  ChangeProperty(config, &_this->LabelMarginRight, 6);
  ChangeProperty(config, &_this->LabelMarginLeft, 6);
  // Four different frames of the one face bitmap; giving a frame here also turns off the animation
  // that the -1 default selected.
  ChangeProperty(config, &_this->FaceFrameActive, 3);
  ChangeProperty(config, &_this->FaceFrameFocused, 2);
  ChangeProperty(config, &_this->FaceFrameDisabled, 0);
  ChangeProperty(config, &_this->FaceFrameDefault, 1);
  // The minimum size goes through the class setter, so its clamp applies; a 34 by 34 minimum
  // widens any smaller Bounds in WidgetOnSetBounds.
  WidgetSetPushButtonConfig_OnSetWidgetMinSize(_this, VnNewPoint(34, 34));
}

// Nothing is redone on re-initialisation; the values set by __Init stay.
void WidgetSetPushButton_Lime_Medium__ReInit(XObject* aObject) { (void)aObject; }

// The pair of procedures the descriptor refers to: initialisation and re-initialisation.
static const VnAutoObjectProcs WidgetSetPushButton_Lime_MediumProcs = {
    WidgetSetPushButton_Lime_Medium__Init, WidgetSetPushButton_Lime_Medium__ReInit};

// The descriptor that names this appearance for use as a push button's Appearance.
const VnAutoObjectDescriptor WidgetSetPushButton_Lime_Medium = {
    &WidgetSetPushButton_Lime_MediumProcs, 1, nullptr};

// The switch look fills a toggle button configuration; the font and bitmap are loaded once and
// each shared by the on and off sides.
void WidgetSetSwitch_Lime_Medium__Init(XObject* aObject) {
  WidgetSetToggleButtonConfig* _this = VnDown<WidgetSetToggleButtonConfig>(aObject);
  WidgetSetWidgetConfig* config = VnBase<WidgetSetWidgetConfig>(_this);
  ResourcesFont* font = VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium);
  ResourcesBitmap* face = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetSwitchMedium);
  // The three colours are converted once and reused for labels and tints.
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
  // Labels are grey in every state except disabled, which uses the light grey, on and off alike.
  ChangeProperty(config, &_this->LabelOnColorActive, grey);
  ChangeProperty(config, &_this->LabelOnColorFocused, grey);
  ChangeProperty(config, &_this->LabelOnColorDisabled, lightGrey);
  ChangeProperty(config, &_this->LabelOnColorDefault, grey);
  ChangeProperty(config, &_this->LabelOffColorActive, grey);
  ChangeProperty(config, &_this->LabelOffColorFocused, grey);
  ChangeProperty(config, &_this->LabelOffColorDisabled, lightGrey);
  ChangeProperty(config, &_this->LabelOffColorDefault, grey);
  // LabelMarginLeft is subtracted from the width in the toggle's UpdateViewState, so on a 150 wide
  // button the text spans 0 to 75.
  ChangeProperty(config, &_this->LabelMarginLeft, 75);
  // Tints follow the same pattern as the labels, with the translucent grey for disabled.
  ChangeProperty(config, &_this->IconOnTintActive, grey);
  ChangeProperty(config, &_this->IconOnTintFocused, grey);
  ChangeProperty(config, &_this->IconOnTintDisabled, translucent);
  ChangeProperty(config, &_this->IconOnTintDefault, grey);
  ChangeProperty(config, &_this->IconOffTintActive, grey);
  ChangeProperty(config, &_this->IconOffTintFocused, grey);
  ChangeProperty(config, &_this->IconOffTintDisabled, translucent);
  ChangeProperty(config, &_this->IconOffTintDefault, grey);
  ChangeProperty(config, &_this->IconMarginTop, 75);
  // These values replace the 0x12 and 0x3F defaults of InitOnOffConfig.
  ChangeProperty(config, &_this->LabelAlignment, 0x11);
  ChangeProperty(config, &_this->IconAlignment, 0x11);
  ChangeProperty(config, &_this->FaceLayout, 0x8);
  // On frames 7, 5, 1, 3 and off frames 6, 4, 0, 2 pick eight different frames of the one face
  // bitmap, so state and IsOn together choose the picture.
  ChangeProperty(config, &_this->FaceOnFrameActive, 7);
  ChangeProperty(config, &_this->FaceOnFrameFocused, 5);
  ChangeProperty(config, &_this->FaceOnFrameDisabled, 1);
  ChangeProperty(config, &_this->FaceOnFrameDefault, 3);
  ChangeProperty(config, &_this->FaceOffFrameActive, 6);
  ChangeProperty(config, &_this->FaceOffFrameFocused, 4);
  ChangeProperty(config, &_this->FaceOffFrameDisabled, 0);
  ChangeProperty(config, &_this->FaceOffFrameDefault, 2);
  // 70 by 39 is the smallest size WidgetOnSetBounds lets a toggle button using this look take.
  WidgetSetToggleButtonConfig_OnSetWidgetMinSize(_this, VnNewPoint(70, 39));
}

void WidgetSetSwitch_Lime_Medium__ReInit(XObject* aObject) { (void)aObject; }

static const VnAutoObjectProcs WidgetSetSwitch_Lime_MediumProcs = {
    WidgetSetSwitch_Lime_Medium__Init, WidgetSetSwitch_Lime_Medium__ReInit};

const VnAutoObjectDescriptor WidgetSetSwitch_Lime_Medium = {&WidgetSetSwitch_Lime_MediumProcs, 1,
                                                            nullptr};

// The small slider look fills a horizontal slider configuration with one thumb bitmap and one
// track bitmap.
void WidgetSetHorizontalSlider_Lime_Small__Init(XObject* aObject) {
  WidgetSetHorizontalSliderConfig* _this = VnDown<WidgetSetHorizontalSliderConfig>(aObject);
  WidgetSetWidgetConfig* config = VnBase<WidgetSetWidgetConfig>(_this);
  ResourcesBitmap* thumb = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetThumbKnobSmall);
  // Left and right track share one bitmap; frame 1 for the left part and frame 0 for the right
  // part set them apart.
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
  // onConfigChanged copies these into the RepetitionTimer, KeyRepeatDelay as Begin and
  // KeyRepeatPeriod as Period: a held key steps after 500, then every 100.
  ChangeProperty(config, &_this->KeyRepeatPeriod, 100);
  ChangeProperty(config, &_this->KeyRepeatDelay, 500);
  ChangeProperty(config, &_this->ThumbFrameActive, 3);
  ChangeProperty(config, &_this->ThumbFrameFocused, 2);
  ChangeProperty(config, &_this->ThumbFrameDisabled, 0);
  ChangeProperty(config, &_this->ThumbFrameDefault, 1);
  // Margins of -1 move the thumb's centre range one pixel outward on each side; with a thumb 20
  // wide, the leftmost centre is -1 + 10 = 9.
  ChangeProperty(config, &_this->ThumbMarginRight, -1);
  ChangeProperty(config, &_this->ThumbMarginLeft, -1);
  // Track frames do not depend on state, so the tracks look the same active, focused, disabled and
  // default.
  ChangeProperty(config, &_this->TrackRightFrameActive, 0);
  ChangeProperty(config, &_this->TrackRightFrameFocused, 0);
  ChangeProperty(config, &_this->TrackRightFrameDisabled, 0);
  ChangeProperty(config, &_this->TrackRightFrameDefault, 0);
  ChangeProperty(config, &_this->TrackLeftFrameActive, 1);
  ChangeProperty(config, &_this->TrackLeftFrameFocused, 1);
  ChangeProperty(config, &_this->TrackLeftFrameDisabled, 1);
  ChangeProperty(config, &_this->TrackLeftFrameDefault, 1);
  // 30 by 26 becomes the slider's minimum size through the clamping setter.
  WidgetSetHorizontalSliderConfig_OnSetWidgetMinSize(_this, VnNewPoint(30, 26));
}

void WidgetSetHorizontalSlider_Lime_Small__ReInit(XObject* aObject) { (void)aObject; }

static const VnAutoObjectProcs WidgetSetHorizontalSlider_Lime_SmallProcs = {
    WidgetSetHorizontalSlider_Lime_Small__Init, WidgetSetHorizontalSlider_Lime_Small__ReInit};

const VnAutoObjectDescriptor WidgetSetHorizontalSlider_Lime_Small = {
    &WidgetSetHorizontalSlider_Lime_SmallProcs, 1, nullptr};

/*------------------------------------------------------------------------------
 * Push, toggle and radio buttons
 *----------------------------------------------------------------------------*/

static const int32_t MinPressTime = 50;
// The key code the buttons' KeyHandler reacts to; ButtonConfigChanged writes it again on every
// configuration change.
static const int32_t ButtonKeyCode = 149;

/* The minimum press time: 50 ms with an Appearance, else 0. */
template <class TButton>
static int32_t MinPressTimeOf(TButton* aButton) {
  // Without an Appearance m is 0, so a release activates at once whenever the hold is 0 or more,
  // and no flash is started.
  return aButton->Appearance ? MinPressTime : 0;
}

/* The request rectangle widened to aMinSize as the Layout bits place it:
   AlignToLeft alone keeps x1, AlignToRight alone keeps x2, both or neither
   grow it about its centre; vertically the same with AlignToTop and
   AlignToBottom. */
static VnRect WidenToMinSize(VnRect aRect, VnPoint aMinSize, VnSet aLayout) {
  // The rectangle only grows: W and H are the larger of the current and minimum sizes; for example
  // (10, 0, 30, 20) with minimum (40, 20) and neither horizontal align bit becomes (0, 0, 40, 20).
  const int32_t w = aRect.X2 - aRect.X1, h = aRect.Y2 - aRect.Y1;
  const int32_t W = aMinSize.X > w ? aMinSize.X : w;
  const int32_t H = aMinSize.Y > h ? aMinSize.Y : h;
  if (W > w) {
    // Only the two horizontal align bits decide; with AlignToLeft alone the same example gives
    // (10, 0, 50, 20), with AlignToRight alone (-10, 0, 30, 20).
    const VnSet horz = aLayout & (CoreLayoutAlignToLeft | CoreLayoutAlignToRight);
    if (horz == CoreLayoutAlignToLeft) {
      aRect.X2 = aRect.X1 + W;
    } else if (horz == CoreLayoutAlignToRight) {
      aRect.X1 = aRect.X2 - W;
    } else {
      // Half the growth goes to each side; X2 is computed from X1 so the width is exactly W even
      // when W - w is odd.
      aRect.X1 -= VnDivInt32(W - w, 2);
      aRect.X2 = aRect.X1 + W;
    }
  }
  // The vertical case repeats the horizontal logic with the top and bottom align bits.
  if (H > h) {
    const VnSet vert = aLayout & (CoreLayoutAlignToTop | CoreLayoutAlignToBottom);
    if (vert == CoreLayoutAlignToTop) {
      aRect.Y2 = aRect.Y1 + H;
    } else if (vert == CoreLayoutAlignToBottom) {
      aRect.Y1 = aRect.Y2 - H;
    } else {
      aRect.Y1 -= VnDivInt32(H - h, 2);
      aRect.Y2 = aRect.Y1 + H;
    }
  }
  return aRect;
}

/* Slot 14 of a widget: the minimum size of its Appearance, then the
   group's. */
template <class TWidget>
static void WidgetOnSetBounds(CoreRectView* aThis, VnRect aValue) {
  // The widening needs an Appearance; without one the value reaches the group unchanged.
  TWidget* _this = VnDown<TWidget>(aThis);
  if (_this->Appearance)
    aValue = WidenToMinSize(aValue, _this->Appearance->WidgetMinSize, VnBase<CoreView>(_this)->Layout);
  // The group's own bounds handling gets the widened rectangle, so the minimum size holds for
  // every caller of OnSetBounds.
  CoreGroup_OnSetBounds(aThis, aValue);
}

/* The states the configurations hold a value for. */
enum WidgetState { StateActive, StateFocused, StateDisabled, StateDefault };

// Indexed by WidgetState, so the order of the characters has to match the enum; the toggle and
// radio buttons add 32 to get the lower-case letter for off.
static const char StateCodes[4] = {'A', 'F', 'D', 'E'};

template <class TButton>
static WidgetState ButtonState(TButton* aButton) {
  // The checks run in priority order: a view without the Active state is disabled even while
  // pressed.
  const VnSet viewState = VnBase<CoreView>(aButton)->ViewState;
  if (!(viewState & CoreViewStateActive)) return StateDisabled;
  // A touch counts as active only while it is down and inside; a running flash timer also shows
  // the active state, which keeps a short press visible.
  if ((aButton->TouchHandler.Down && aButton->TouchHandler.Inside) || aButton->KeyHandler.Down ||
      aButton->FlashTimer.Enabled)
    return StateActive;
  if (viewState & CoreViewStateFocusPath) return StateFocused;
  return StateDefault;
}

/* One value of four by state. */
template <class T>
static T ByState(WidgetState aState, T aActive, T aFocused, T aDisabled, T aDefault) {
  // Any value outside the first three states falls to the default argument.
  switch (aState) {
    case StateActive: return aActive;
    case StateFocused: return aFocused;
    case StateDisabled: return aDisabled;
    default: return aDefault;
  }
}

template <class TButton>
static void RequestUpdate(TButton* aButton) {
  // Every property change and handler event ends here; the UpdateViewState methods rebuild the
  // children from the current fields.
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(aButton));
}

static VnRect AreaOf(CoreGroup* aGroup) {
  // The area is in the widget's own coordinates: bounds (10, 20, 160, 70) give (0, 0, 150, 50),
  // which PlaceFace and FitTouchHandler read as width and height through X2 and Y2.
  const VnRect b = VnBase<CoreRectView>(aGroup)->Bounds;
  return VnRect{0, 0, b.X2 - b.X1, b.Y2 - b.Y1};
}

/* The construction common to the three buttons (the slots are wired by
   each class). */
template <class TButton>
static void InitButton(TButton* _this) {
  // The three embedded members are initialised with the button as owner before anything is
  // configured on them.
  VnInitMember(&_this->FlashTimer, _this);
  VnInitMember(&_this->KeyHandler, _this);
  VnInitMember(&_this->TouchHandler, _this);
  // A 150 by 50 start size, matching the touch handler's four points set below.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnRect{0, 0, 150, 50});
  // Period 0 and a Begin of MinPressTime; StartFlash later overwrites Begin with the remaining
  // press time.
  CoreTimer_OnSetPeriod(&_this->FlashTimer, 0);
  CoreTimer_OnSetBegin(&_this->FlashTimer, MinPressTime);
  // The key code is written directly here and again on each configuration change.
  _this->KeyHandler.KeyCode = ButtonKeyCode;
  CoreQuadView* quad = VnBase<CoreQuadView>(&_this->TouchHandler);
  CoreQuadView__OnSetPoint4(quad, VnNewPoint(0, 50));
  CoreQuadView__OnSetPoint3(quad, VnNewPoint(150, 50));
  CoreQuadView__OnSetPoint2(quad, VnNewPoint(150, 0));
  CoreQuadView__OnSetPoint1(quad, VnNewPoint(0, 0));
  // The touch handler's retarget offset and strike count are the same for all three buttons and
  // for the slider.
  CoreSimpleTouchHandler_OnSetRetargetOffset(&_this->TouchHandler, 16);
  CoreSimpleTouchHandler_OnSetMaxStrikeCount(&_this->TouchHandler, 100);
}

template <class TButton>
static void AddTouchHandler(TButton* _this) {
  // The touch handler becomes a child of the button's group; the push button sets its Layout
  // before this call.
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->TouchHandler), 0);
}

template <class TButton>
static void ReInitButton(TButton* _this) {
  // The base is re-initialised first, then the members in their initialisation order.
  VnReInitSuper(_this);
  VnReInitMember(&_this->FlashTimer);
  VnReInitMember(&_this->KeyHandler);
  VnReInitMember(&_this->TouchHandler);
}

template <class TButton>
static void DoneButton(TButton* _this) {
  // The members are finished in the reverse of their initialisation order, between the class and
  // the base.
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->KeyHandler);
  VnDoneMember(&_this->FlashTimer);
  VnDoneSuper(_this);
}

/* The Appearance setters: the observer moves, then one onConfigChanged. */
template <class TWidget, class TConfig>
static void ChangeAppearance(TWidget* _this, TConfig* aValue, VnSlot aOnConfigChanged) {
  // Setting the same configuration does nothing; null is allowed on either side and just skips the
  // detach or the attach.
  if (_this->Appearance == aValue) return;
  if (_this->Appearance) VnDetachObjObserver(aOnConfigChanged, VnObj(_this->Appearance), 0);
  _this->Appearance = aValue;
  if (aValue) VnAttachObjObserver(aOnConfigChanged, VnObj(aValue), 0);
  // The signal is posted even when the new value is null, so the widget reacts once to losing its
  // appearance too.
  VnPostSignal(aOnConfigChanged, VnObj(_this));
}

/* The configuration changed: the key code again (Focusable when it was 0),
   the Bounds again for the minimum size, an update. */
template <class TButton>
static void ButtonConfigChanged(TButton* _this) {
  // The key code is restored to ButtonKeyCode; a previous value of 0 also makes the view Focusable
  // through ChangeViewState.
  const int32_t was = _this->KeyHandler.KeyCode;
  _this->KeyHandler.KeyCode = ButtonKeyCode;
  if (was == 0) CoreView__ChangeViewState(VnBase<CoreView>(_this), CoreViewStateFocusable, 0);
  // Bounds are set to their own value so the minimum size of the new Appearance can widen them
  // through WidgetOnSetBounds.
  if (_this->Appearance)
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnBase<CoreRectView>(_this)->Bounds);
  RequestUpdate(_this);
}

/* The activation logic of press, release and flash, with the class's
   activation as aActivate. */
template <class TButton>
static void StartFlash(TButton* _this, int32_t aRemaining) {
  // Begin is the remaining time, so press and flash together last MinPressTime; enabling the timer
  // makes ButtonState report the active state until it fires.
  CoreTimer_OnSetBegin(&_this->FlashTimer, aRemaining);
  CoreTimer_OnSetEnabled(&_this->FlashTimer, 1);
}

/* A press while the flash timer runs completes the pending activation now
   (the push button posts OnActivate before it stops the timer). */
template <class TButton>
static void CompleteFlash(TButton* _this, void (*aActivate)(TButton*)) {
  // Nothing happens when no flash is pending, which is the usual case for a press.
  if (!_this->FlashTimer.Enabled) return;
  // The choice is made at compile time, so each button class gets only its own order.
  if constexpr (VnSameType<TButton, WidgetSetPushButton>::Value) {
    aActivate(_this);
    CoreTimer_OnSetEnabled(&_this->FlashTimer, 0);
  } else {
    CoreTimer_OnSetEnabled(&_this->FlashTimer, 0);
    aActivate(_this);
  }
}

template <class TButton>
static void ButtonPressTouch(TButton* _this, void (*aActivate)(TButton*)) {
  // While a touch is down the key handler is turned off, so key and touch cannot both drive the
  // button.
  _this->KeyHandler.Enabled = 0;
  CompleteFlash(_this, aActivate);
}

template <class TButton>
static void ButtonReleaseTouch(TButton* _this, void (*aActivate)(TButton*)) {
  // The key handler is turned back on first, even when the release does not activate.
  _this->KeyHandler.Enabled = 1;
  CoreSimpleTouchHandler* touch = &_this->TouchHandler;
  // A release outside the button or one that the touch handler auto-deflected only restores the
  // key handler.
  if (!touch->Inside || touch->AutoDeflected) return;
  const int32_t m = MinPressTimeOf(_this);
  // With MinPressTime 50, a hold of 80 activates now, while a hold of 20 starts a flash of 30
  // before the activation.
  if (touch->HoldPeriod >= m)
    aActivate(_this);
  else
    StartFlash(_this, m - touch->HoldPeriod);
}

template <class TButton>
static void ButtonPressKey(TButton* _this, void (*aActivate)(TButton*)) {
  // The touch handler is turned off during a key press; RequestUpdate shows the key's active
  // state.
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandler, 0);
  RequestUpdate(_this);
  CompleteFlash(_this, aActivate);
  // The key time is kept as an int32_t so the release can measure how long the key was held.
  _this->PressTime = static_cast<int32_t>(_this->KeyHandler.Time);
}

template <class TButton>
static void ButtonReleaseKey(TButton* _this, void (*aActivate)(TButton*)) {
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandler, 1);
  RequestUpdate(_this);
  // The difference is taken in unsigned arithmetic and cast back; a press at 1000 and release at
  // 1030 gives held 30 and a flash of 20.
  const int32_t held = static_cast<int32_t>(_this->KeyHandler.Time - static_cast<uint32_t>(_this->PressTime));
  const int32_t m = MinPressTimeOf(_this);
  if (held >= m)
    aActivate(_this);
  else
    StartFlash(_this, m - held);
}

template <class TButton>
static void ButtonFlash(TButton* _this, void (*aActivate)(TButton*)) {
  // The flash timer firing finishes a short press: the state is refreshed and the class's
  // activation runs.
  RequestUpdate(_this);
  aActivate(_this);
}

/* Makes or removes a child view on demand. */
template <class TView>
static TView* KeepChild(CoreGroup* aGroup, TView* aView, bool aNeeded) {
  // Creates the child the first time it is needed and adds it to the group, and removes it and
  // returns null when it is no longer needed; otherwise the view passes through unchanged.
  if (aNeeded && !aView) {
    aView = VnNew<TView>();
    CoreGroup__Add(aGroup, VnBase<CoreView>(aView), 0);
  } else if (!aNeeded && aView) {
    CoreGroup__Remove(aGroup, VnBase<CoreView>(aView));
    aView = nullptr;
  }
  return aView;
}

static ViewsText* KeepTextView(CoreGroup* aGroup, ViewsText* aView, bool aNeeded) {
  // Bidi text is enabled only on the call that creates the text view, not on each update.
  const bool created = aNeeded && !aView;
  aView = KeepChild(aGroup, aView, aNeeded);
  if (created) ViewsText_OnSetEnableBidiText(aView, 1);
  return aView;
}

/* The face view's settings of all three buttons. */
static void SetUpFace(ViewsFrame* aFace, ResourcesBitmap* aBitmap, int32_t aFrame, VnRect aBounds) {
  // A negative frame means animated with frame 0; for example -1 gives animated frame 0, and 3
  // gives frame 3 without animation.
  ViewsFrame_OnSetAnimated(aFace, aFrame < 0);
  ViewsFrame_OnSetColor(aFace, ColorOf(OpaqueWhite));
  ViewsFrame_OnSetFrameNumber(aFace, aFrame > 0 ? aFrame : 0);
  ViewsFrame_OnSetBitmap(aFace, aBitmap);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aFace), aBounds);
  // Priority 16 keeps the face below the push button's text (76), the toggle's text (92) and the
  // radio icon (75).
  CoreView_OnSetStackingPriority(VnBase<CoreView>(aFace), 16);
}

/* The face of a toggle or radio button: its frame size unless FaceLayout
   resizes it, placed by the FaceLayout's alignment. */
static VnRect PlaceFace(VnRect aArea, ResourcesBitmap* aBitmap, VnSet aLayout) {
  // Without a bitmap the face fills the area.
  if (!aBitmap) return aArea;
  // The area starts at 0, so its X2 and Y2 are the width and height.
  const int32_t width = aArea.X2, height = aArea.Y2;
  const VnPoint frame = aBitmap->FrameSize;
  if (!(aLayout & CoreLayoutResizeHorz)) {
    const VnSet horz = aLayout & (CoreLayoutAlignToLeft | CoreLayoutAlignToRight);
    // For a 100 by 40 area and a 30 by 20 frame, centring gives X1 = 50 - 15 = 35 and Y1 = 20 - 10
    // = 10, so the face is (35, 10, 65, 30).
    if (horz == CoreLayoutAlignToLeft)
      aArea.X1 = 0;
    else if (horz == CoreLayoutAlignToRight)
      aArea.X1 = width - frame.X;
    else
      aArea.X1 = VnDivInt32(width, 2) - VnDivInt32(frame.X, 2);
    aArea.X2 = aArea.X1 + frame.X;
  }
  if (!(aLayout & CoreLayoutResizeVert)) {
    const VnSet vert = aLayout & (CoreLayoutAlignToTop | CoreLayoutAlignToBottom);
    if (vert == CoreLayoutAlignToTop)
      aArea.Y1 = 0;
    else if (vert == CoreLayoutAlignToBottom)
      aArea.Y1 = height - frame.Y;
    else
      aArea.Y1 = VnDivInt32(height, 2) - VnDivInt32(frame.Y, 2);
    aArea.Y2 = aArea.Y1 + frame.Y;
  }
  return aArea;
}

/* The touch handler's four points at the corners of the area. */
template <class TButton>
static void FitTouchHandler(TButton* _this, VnRect aArea) {
  // The points match the current area, since the toggle and radio buttons refit the handler on
  // every update.
  CoreQuadView* quad = VnBase<CoreQuadView>(&_this->TouchHandler);
  CoreQuadView__OnSetPoint1(quad, VnNewPoint(0, 0));
  CoreQuadView__OnSetPoint2(quad, VnNewPoint(aArea.X2, 0));
  CoreQuadView__OnSetPoint3(quad, VnNewPoint(aArea.X2, aArea.Y2));
  CoreQuadView__OnSetPoint4(quad, VnNewPoint(0, aArea.Y2));
}

/* Wires the slots of a button class. */
#define WIDGETSET_WIRE_BUTTON(aClass)                                            \
  _this->FlashTimer.OnTrigger = VN_SLOT(_this, aClass##_onFlashTimer);           \
  _this->KeyHandler.OnRelease = VN_SLOT(_this, aClass##_onReleaseKey);           \
  _this->KeyHandler.OnPress = VN_SLOT(_this, aClass##_onPressKey);               \
  _this->TouchHandler.OnLeave = VN_SLOT(_this, aClass##_onLeaveTouch);           \
  _this->TouchHandler.OnEnter = VN_SLOT(_this, aClass##_onEnterTouch);           \
  _this->TouchHandler.OnRelease = VN_SLOT(_this, aClass##_onReleaseTouch);       \
  _this->TouchHandler.OnPress = VN_SLOT(_this, aClass##_onPressTouch)

/* The slots whose bodies are the same for the three button classes. */
#define WIDGETSET_BUTTON_SLOTS(aClass)                                                       \
  void aClass##_OnSetBounds(CoreRectView* aThis, VnRect aValue) {                             \
    WidgetOnSetBounds<aClass>(aThis, aValue);                                                 \
  }                                                                                           \
  void aClass##_onConfigChanged(aClass* _this, XObject* aSender) {                            \
    (void)aSender;                                                                            \
    ButtonConfigChanged(_this);                                                               \
  }                                                                                           \
  void aClass##_onFlashTimer(aClass* _this, XObject* aSender) {                               \
    (void)aSender;                                                                            \
    ButtonFlash(_this, aClass##Activate);                                                     \
  }                                                                                           \
  void aClass##_onPressKey(aClass* _this, XObject* aSender) {                                 \
    (void)aSender;                                                                            \
    ButtonPressKey(_this, aClass##Activate);                                                  \
  }                                                                                           \
  void aClass##_onReleaseKey(aClass* _this, XObject* aSender) {                               \
    (void)aSender;                                                                            \
    ButtonReleaseKey(_this, aClass##Activate);                                                \
  }                                                                                           \
  void aClass##_onPressTouch(aClass* _this, XObject* aSender) {                               \
    (void)aSender;                                                                            \
    ButtonPressTouch(_this, aClass##Activate);                                                \
  }                                                                                           \
  void aClass##_onReleaseTouch(aClass* _this, XObject* aSender) {                             \
    (void)aSender;                                                                            \
    ButtonReleaseTouch(_this, aClass##Activate);                                              \
  }                                                                                           \
  void aClass##_onEnterTouch(aClass* _this, XObject* aSender) {                               \
    (void)aSender;                                                                            \
    RequestUpdate(_this);                                                                     \
  }                                                                                           \
  void aClass##_onLeaveTouch(aClass* _this, XObject* aSender) {                               \
    (void)aSender;                                                                            \
    RequestUpdate(_this);                                                                     \
  }

/* Push button */

/* Posts OnActivate, the button as sender. */
static void WidgetSetPushButtonActivate(WidgetSetPushButton* _this) {
  // Posting defers OnActivate, so the handler runs after the current event rather than inside it.
  VnPostSignal(_this->OnActivate, VnObj(_this));
}

// Only the push button sets a Layout on its touch handler, and it never calls FitTouchHandler.
void WidgetSetPushButton__Init(WidgetSetPushButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitButton(_this);
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->TouchHandler), 0x3F);
  AddTouchHandler(_this);
  // The slots are wired last, after the touch handler is configured and added.
  WIDGETSET_WIRE_BUTTON(WidgetSetPushButton);
}

void WidgetSetPushButton__ReInit(WidgetSetPushButton* _this) { ReInitButton(_this); }
void WidgetSetPushButton__Done(WidgetSetPushButton* _this) { DoneButton(_this); }

// The push button has a single Label string, while the toggle button keeps LabelOn and LabelOff.
VN_DEFINE_CLASS(WidgetSetPushButton, "WidgetSet::PushButton",
                VN_EMBEDDED(FlashTimer, KeyHandler, TouchHandler),
                VN_OBJECTS(TextView, FaceView, Appearance), VN_SLOTS(OnActivate), VN_REFS(),
                VN_STRINGS(Label));

// The expansion refers to WidgetSetPushButtonActivate, so the activation must be defined above it;
// the other two classes follow the same order.
WIDGETSET_BUTTON_SLOTS(WidgetSetPushButton)

void WidgetSetPushButton_OnSetLabel(WidgetSetPushButton* _this, VnString aValue) {
  // A zero result from VnCompString means no change: no store and no update.
  if (!VnCompString(_this->Label, aValue)) return;
  _this->Label = VnShareString(aValue);
  RequestUpdate(_this);
}

void WidgetSetPushButton_OnSetAppearance(WidgetSetPushButton* _this,
                                         WidgetSetPushButtonConfig* aValue) {
  // The onConfigChanged slot of this button is what ChangeAppearance attaches to the
  // configuration.
  ChangeAppearance(_this, aValue, VN_SLOT(_this, WidgetSetPushButton_onConfigChanged));
}

void WidgetSetPushButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  WidgetSetPushButton* _this = VnDown<WidgetSetPushButton>(aThis);
  // The base group update runs first; the rest rebuilds the children from the Appearance and the
  // current state.
  CoreGroup_UpdateViewState(aThis, aState);
  WidgetSetPushButtonConfig* look = _this->Appearance;
  // A face view is kept when any of the four state bitmaps is set, even if the current state's
  // bitmap is null.
  const bool face = look && (look->FaceBitmapActive || look->FaceBitmapFocused ||
                             look->FaceBitmapDisabled || look->FaceBitmapDefault);
  // A label needs an Appearance, a non-empty Label and a LabelFont; missing any one removes the
  // text view.
  const bool label = look && VnGetStringLength(_this->Label) > 0 && look->LabelFont;
  // Both KeepChild calls run before the Appearance is dereferenced, and each view exists only when
  // look is non-null.
  _this->FaceView = KeepChild(aThis, _this->FaceView, face);
  _this->TextView = KeepTextView(aThis, _this->TextView, label);
  const WidgetState state = ButtonState(_this);
  // The push button has no on/off side, so its StateCode is always the upper-case letter.
  _this->StateCode = StateCodes[state];
  const VnRect area = AreaOf(aThis);
  if (_this->FaceView)
    SetUpFace(_this->FaceView,
              ByState(state, look->FaceBitmapActive, look->FaceBitmapFocused,
                      look->FaceBitmapDisabled, look->FaceBitmapDefault),
              ByState(state, look->FaceFrameActive, look->FaceFrameFocused, look->FaceFrameDisabled,
                      look->FaceFrameDefault),
              area);
  if (_this->TextView) {
    ViewsText* text = _this->TextView;
    // The text is inset by the four margins; with margins 6 on a 150 by 50 area its bounds are (6,
    // 6, 144, 44).
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(text),
                              VnRect{look->LabelMarginLeft, look->LabelMarginTop,
                                     area.X2 - look->LabelMarginRight,
                                     area.Y2 - look->LabelMarginBottom});
    ViewsText_OnSetAlignment(text, 0x12);
    ViewsText_OnSetWrapText(text, 1);
    ViewsText_OnSetEllipsis(text, 1);
    ViewsText_OnSetFont(text, look->LabelFont);
    ViewsText_OnSetString(text, _this->Label);
    ViewsText_OnSetColor(text, ByState(state, look->LabelColorActive, look->LabelColorFocused,
                                       look->LabelColorDisabled, look->LabelColorDefault));
    // Priority 76 puts the label above the face at 16.
    CoreView_OnSetStackingPriority(VnBase<CoreView>(text), 76);
  }
  // Nothing of the push button reaches outside its bounds, so clipping is not extended.
  CoreGroup_ExtendClipping(aThis, 0, 0, 0, 0);
}

/* Toggle button */

/* IsOn flipped and written through the Outlet, whose observers learn of
   it. */
static void WidgetSetToggleButtonActivate(WidgetSetToggleButton* _this) {
  // The flip comes before the Outlet write, so the Outlet receives the new value.
  _this->IsOn = !_this->IsOn;
  RequestUpdate(_this);
  if (_this->Outlet.Object) {
    // The button's own onOutlet is among the notified observers and returns at once, since the
    // value already equals IsOn.
    VnOnSet(_this->Outlet, _this->IsOn);
    VnNotifyRefObservers(_this->Outlet.Untyped(), 0);
  }
}

// Unlike the push button, the toggle leaves the touch handler's Layout alone and refits its points
// in UpdateViewState.
void WidgetSetToggleButton__Init(WidgetSetToggleButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitButton(_this);
  AddTouchHandler(_this);
  WIDGETSET_WIRE_BUTTON(WidgetSetToggleButton);
}

void WidgetSetToggleButton__ReInit(WidgetSetToggleButton* _this) { ReInitButton(_this); }
void WidgetSetToggleButton__Done(WidgetSetToggleButton* _this) { DoneButton(_this); }

VN_DEFINE_CLASS(WidgetSetToggleButton, "WidgetSet::ToggleButton",
                VN_EMBEDDED(FlashTimer, KeyHandler, TouchHandler),
                VN_OBJECTS(TextView, FaceView, Appearance), VN_SLOTS(), VN_REFS(Outlet),
                VN_STRINGS(LabelOn, LabelOff));

WIDGETSET_BUTTON_SLOTS(WidgetSetToggleButton)

void WidgetSetToggleButton_OnSetLabel(WidgetSetToggleButton* _this, VnString aValue) {
  // Both labels receive the same value; the update is skipped only when both already equal it.
  if (!VnCompString(_this->LabelOn, aValue) && !VnCompString(_this->LabelOff, aValue)) return;
  _this->LabelOn = VnShareString(aValue);
  _this->LabelOff = VnShareString(aValue);
  RequestUpdate(_this);
}

void WidgetSetToggleButton_OnSetAppearance(WidgetSetToggleButton* _this,
                                           WidgetSetToggleButtonConfig* aValue) {
  ChangeAppearance(_this, aValue, VN_SLOT(_this, WidgetSetToggleButton_onConfigChanged));
}

void WidgetSetToggleButton_OnSetOutlet(WidgetSetToggleButton* _this, VnRefOf<VnBool> aValue) {
  // A zero result from VnCompRef means the same reference: nothing is detached or attached.
  if (!VnCompRef(_this->Outlet.Untyped(), aValue.Untyped())) return;
  const VnSlot observer = VN_SLOT(_this, WidgetSetToggleButton_onOutlet);
  // The observer is moved from the old reference to the new one before the value is read.
  VnDetachRefObserver(observer, _this->Outlet.Untyped(), 0);
  _this->Outlet = aValue;
  if (aValue.Object) {
    VnAttachRefObserver(observer, aValue.Untyped(), 0);
    // VnSignal runs onOutlet right away, so IsOn takes the Outlet's value before this setter
    // returns.
    VnSignal(observer, VnObj(_this));
  }
}

void WidgetSetToggleButton_onOutlet(WidgetSetToggleButton* _this, XObject* aSender) {
  (void)aSender;
  // Without an Outlet there is nothing to read.
  if (!_this->Outlet.Object) return;
  const VnBool value = VnOnGet(_this->Outlet) ? 1 : 0;
  // Any non-zero Outlet value counts as 1, and an equal value requests no update.
  if (value == _this->IsOn) return;
  _this->IsOn = value;
  RequestUpdate(_this);
}

void WidgetSetToggleButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  WidgetSetToggleButton* _this = VnDown<WidgetSetToggleButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  WidgetSetToggleButtonConfig* look = _this->Appearance;
  // Any of the eight on or off bitmaps keeps the face view, whichever side is shown.
  const bool face =
      look && (look->FaceOnBitmapActive || look->FaceOnBitmapFocused || look->FaceOnBitmapDisabled ||
               look->FaceOnBitmapDefault || look->FaceOffBitmapActive || look->FaceOffBitmapFocused ||
               look->FaceOffBitmapDisabled || look->FaceOffBitmapDefault);
  // The text view exists when either side has both a label and a font; the side matching IsOn is
  // what it shows.
  const bool label = look && ((VnGetStringLength(_this->LabelOff) > 0 && look->LabelOffFont) ||
                              (VnGetStringLength(_this->LabelOn) > 0 && look->LabelOnFont));
  _this->FaceView = KeepChild(aThis, _this->FaceView, face);
  _this->TextView = KeepTextView(aThis, _this->TextView, label);
  const WidgetState state = ButtonState(_this);
  // Off shows the lower-case letter: for example StateActive gives 'A' when on and 'a' when off.
  _this->StateCode = static_cast<int16_t>(_this->IsOn ? StateCodes[state] : StateCodes[state] + 32);
  const VnRect area = AreaOf(aThis);
  if (_this->FaceView) {
    ResourcesBitmap* bitmap =
        _this->IsOn ? ByState(state, look->FaceOnBitmapActive, look->FaceOnBitmapFocused,
                              look->FaceOnBitmapDisabled, look->FaceOnBitmapDefault)
                    : ByState(state, look->FaceOffBitmapActive, look->FaceOffBitmapFocused,
                              look->FaceOffBitmapDisabled, look->FaceOffBitmapDefault);
    const int32_t frame =
        _this->IsOn ? ByState(state, look->FaceOnFrameActive, look->FaceOnFrameFocused,
                              look->FaceOnFrameDisabled, look->FaceOnFrameDefault)
                    : ByState(state, look->FaceOffFrameActive, look->FaceOffFrameFocused,
                              look->FaceOffFrameDisabled, look->FaceOffFrameDefault);
    // The chosen bitmap decides both the frame size PlaceFace uses and the picture SetUpFace sets.
    SetUpFace(_this->FaceView, bitmap, frame, PlaceFace(area, bitmap, look->FaceLayout));
  }
  if (_this->TextView) {
    ViewsText* text = _this->TextView;
    // The text spans from the left edge to the width minus LabelMarginLeft, at full height.
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(text),
                              VnRect{0, 0, area.X2 - look->LabelMarginLeft, area.Y2});
    ViewsText_OnSetAlignment(text, static_cast<VnSet>(look->LabelAlignment));
    // Font, string and colour all follow IsOn; a missing font or empty string on the shown side is
    // passed on as it is.
    ViewsText_OnSetFont(text, _this->IsOn ? look->LabelOnFont : look->LabelOffFont);
    ViewsText_OnSetString(text, _this->IsOn ? _this->LabelOn : _this->LabelOff);
    ViewsText_OnSetColor(text, _this->IsOn
                                   ? ByState(state, look->LabelOnColorActive, look->LabelOnColorFocused,
                                             look->LabelOnColorDisabled, look->LabelOnColorDefault)
                                   : ByState(state, look->LabelOffColorActive,
                                             look->LabelOffColorFocused, look->LabelOffColorDisabled,
                                             look->LabelOffColorDefault));
    ViewsText_OnSetWrapText(text, 1);
    ViewsText_OnSetEllipsis(text, 1);
    CoreView_OnSetStackingPriority(VnBase<CoreView>(text), 92);
  }
  // The touch handler is refitted to the area on each update.
  FitTouchHandler(_this, area);
  CoreGroup_ExtendClipping(aThis, 0, 0, 0, 0);
}

/* Radio button */

/* An unselected button becomes selected and posts OnSelect. */
static void WidgetSetRadioButtonActivate(WidgetSetRadioButton* _this) {
  // Activation only selects; a selected radio button stays selected and posts nothing.
  if (_this->Selected) return;
  _this->Selected = 1;
  RequestUpdate(_this);
  VnPostSignal(_this->OnSelect, VnObj(_this));
}

// The radio button has no text view; its icon frames start at -1, which UpdateViewState reads as
// animated.
void WidgetSetRadioButton__Init(WidgetSetRadioButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitButton(_this);
  AddTouchHandler(_this);
  _this->IconOnFrameActive = -1;
  _this->IconOnFrameFocused = -1;
  _this->IconOnFrameDisabled = -1;
  _this->IconOnFrameDefault = -1;
  _this->IconOffFrameActive = -1;
  _this->IconOffFrameFocused = -1;
  _this->IconOffFrameDisabled = -1;
  _this->IconOffFrameDefault = -1;
  // The wiring is the same as for the other buttons; the slots come from WIDGETSET_BUTTON_SLOTS
  // below.
  WIDGETSET_WIRE_BUTTON(WidgetSetRadioButton);
}

void WidgetSetRadioButton__ReInit(WidgetSetRadioButton* _this) { ReInitButton(_this); }
void WidgetSetRadioButton__Done(WidgetSetRadioButton* _this) { DoneButton(_this); }

VN_DEFINE_CLASS(WidgetSetRadioButton, "WidgetSet::RadioButton",
                VN_EMBEDDED(FlashTimer, KeyHandler, TouchHandler),
                VN_OBJECTS(IconView, FaceView, Icon, Appearance), VN_SLOTS(OnSelect), VN_REFS(),
                VN_STRINGS());

// Activation here is WidgetSetRadioButtonActivate, defined above, so a release or flash only
// selects.
WIDGETSET_BUTTON_SLOTS(WidgetSetRadioButton)

void WidgetSetRadioButton_OnSetAppearance(WidgetSetRadioButton* _this,
                                          WidgetSetRadioButtonConfig* aValue) {
  // The radio configuration also carries the icon tints, margin and alignment used in
  // UpdateViewState.
  ChangeAppearance(_this, aValue, VN_SLOT(_this, WidgetSetRadioButton_onConfigChanged));
}

/* Compare, store, request an update. */
template <class TWidget, class T>
static void ChangeWidgetProperty(TWidget* _this, T* aMember, typename VnIdentity<T>::Type aValue) {
  // Unlike ChangeProperty, the widget properties request an update instead of posting an
  // invalidate.
  if (*aMember == aValue) return;
  *aMember = aValue;
  RequestUpdate(_this);
}

void WidgetSetRadioButton_OnSetSelected(WidgetSetRadioButton* _this, VnBool aValue) {
  // Any non-zero value is stored as 1, so 2 and 1 compare equal and the second call does nothing.
  ChangeWidgetProperty(_this, &_this->Selected, static_cast<VnBool>(aValue ? 1 : 0));
}
void WidgetSetRadioButton_OnSetIcon(WidgetSetRadioButton* _this, ResourcesBitmap* aValue) {
  ChangeWidgetProperty(_this, &_this->Icon, aValue);
}

// Each icon frame setter stores on the widget itself, not on the configuration.
#define WIDGETSET_RADIO_FRAME_SETTER(aMember)                                               \
  void WidgetSetRadioButton_OnSet##aMember(WidgetSetRadioButton* _this, int32_t aValue) {   \
    ChangeWidgetProperty(_this, &_this->aMember, aValue);                                   \
  }
WIDGETSET_RADIO_FRAME_SETTER(IconOnFrameActive)
WIDGETSET_RADIO_FRAME_SETTER(IconOnFrameFocused)
WIDGETSET_RADIO_FRAME_SETTER(IconOnFrameDisabled)
WIDGETSET_RADIO_FRAME_SETTER(IconOnFrameDefault)
WIDGETSET_RADIO_FRAME_SETTER(IconOffFrameActive)
WIDGETSET_RADIO_FRAME_SETTER(IconOffFrameFocused)
WIDGETSET_RADIO_FRAME_SETTER(IconOffFrameDisabled)
WIDGETSET_RADIO_FRAME_SETTER(IconOffFrameDefault)
#undef WIDGETSET_RADIO_FRAME_SETTER

void WidgetSetRadioButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  WidgetSetRadioButton* _this = VnDown<WidgetSetRadioButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  WidgetSetRadioButtonConfig* look = _this->Appearance;
  const bool face =
      look && (look->FaceOnBitmapActive || look->FaceOnBitmapFocused || look->FaceOnBitmapDisabled ||
               look->FaceOnBitmapDefault || look->FaceOffBitmapActive || look->FaceOffBitmapFocused ||
               look->FaceOffBitmapDisabled || look->FaceOffBitmapDefault);
  // The icon view does not need an Appearance, only an Icon.
  _this->FaceView = KeepChild(aThis, _this->FaceView, face);
  _this->IconView = KeepChild(aThis, _this->IconView, _this->Icon != nullptr);
  const WidgetState state = ButtonState(_this);
  const bool on = _this->Selected;
  // As for the toggle, unselected gives the lower-case state letter.
  _this->StateCode = static_cast<int16_t>(on ? StateCodes[state] : StateCodes[state] + 32);
  const VnRect area = AreaOf(aThis);
  // Icon frames come from the widget's own fields, so they work with or without an Appearance.
  const int32_t iconFrame =
      on ? ByState(state, _this->IconOnFrameActive, _this->IconOnFrameFocused,
                   _this->IconOnFrameDisabled, _this->IconOnFrameDefault)
         : ByState(state, _this->IconOffFrameActive, _this->IconOffFrameFocused,
                   _this->IconOffFrameDisabled, _this->IconOffFrameDefault);
  if (_this->FaceView) {
    ResourcesBitmap* bitmap =
        on ? ByState(state, look->FaceOnBitmapActive, look->FaceOnBitmapFocused,
                     look->FaceOnBitmapDisabled, look->FaceOnBitmapDefault)
           : ByState(state, look->FaceOffBitmapActive, look->FaceOffBitmapFocused,
                     look->FaceOffBitmapDisabled, look->FaceOffBitmapDefault);
    const int32_t frame = on ? ByState(state, look->FaceOnFrameActive, look->FaceOnFrameFocused,
                                       look->FaceOnFrameDisabled, look->FaceOnFrameDefault)
                             : ByState(state, look->FaceOffFrameActive, look->FaceOffFrameFocused,
                                       look->FaceOffFrameDisabled, look->FaceOffFrameDefault);
    SetUpFace(_this->FaceView, bitmap, frame, PlaceFace(area, bitmap, look->FaceLayout));
  }
  // The icon view exists whenever Icon is set, so both branches below are needed.
  if (ViewsImage* icon = _this->IconView) {
    // With an Appearance the icon starts IconMarginTop below the top and takes the configuration's
    // alignment and state tint.
    if (look) {
      ViewsImage_OnSetAnimated(icon, iconFrame < 0);
      CoreRectView__OnSetBounds(VnBase<CoreRectView>(icon),
                                VnRect{0, look->IconMarginTop, area.X2, area.Y2});
      ViewsImage_OnSetAlignment(icon, static_cast<VnSet>(look->IconAlignment));
      ViewsImage_OnSetBitmap(icon, _this->Icon);
      ViewsImage_OnSetFrameNumber(icon, iconFrame > 0 ? iconFrame : 0);
      ViewsImage_OnSetColor(icon, on ? ByState(state, look->IconOnTintActive, look->IconOnTintFocused,
                                               look->IconOnTintDisabled, look->IconOnTintDefault)
                                     : ByState(state, look->IconOffTintActive,
                                               look->IconOffTintFocused, look->IconOffTintDisabled,
                                               look->IconOffTintDefault));
      // Priority 75 puts the icon above the face at 16.
      CoreView_OnSetStackingPriority(VnBase<CoreView>(icon), 75);
    } else {
      // Without an Appearance the icon fills the area with fixed alignment and a white tint, and
      // its Animated flag is left as it is.
      CoreRectView__OnSetBounds(VnBase<CoreRectView>(icon), area);
      ViewsImage_OnSetAlignment(icon, 0x12);
      ViewsImage_OnSetBitmap(icon, _this->Icon);
      ViewsImage_OnSetFrameNumber(icon, iconFrame > 0 ? iconFrame : 0);
      ViewsImage_OnSetColor(icon, ColorOf(OpaqueWhite));
    }
  }
  // The touch handler is refitted to the area, as in the toggle button.
  FitTouchHandler(_this, area);
  CoreGroup_ExtendClipping(aThis, 0, 0, 0, 0);
}

/*------------------------------------------------------------------------------
 * Horizontal slider
 *----------------------------------------------------------------------------*/

static const int32_t DecreaseKeyCode = 6;
// DecreaseKeyCode and IncreaseKeyCode go to the two key handlers at init and again on each
// configuration change.
static const int32_t IncreaseKeyCode = 7;

/* CurrentValue limited to the ordered range. */
static int32_t ClampedValue(WidgetSetHorizontalSlider* _this) {
  // The range may be given in either order: with MinValue 100 and MaxValue 0 a CurrentValue of 120
  // clamps to 100.
  const int32_t lo = _this->MinValue <= _this->MaxValue ? _this->MinValue : _this->MaxValue;
  const int32_t hi = _this->MinValue <= _this->MaxValue ? _this->MaxValue : _this->MinValue;
  const int32_t v = _this->CurrentValue;
  return v < lo ? lo : (v > hi ? hi : v);
}

/* The value change after every step or drag. */
static void ChangeSliderValue(WidgetSetHorizontalSlider* _this, int32_t aValue) {
  // The raw value is stored even outside the range, and OnChange and the Outlet react only when
  // the clamped value moves; at MaxValue 100 a step to 101 is stored but signals nothing.
  const int32_t before = ClampedValue(_this);
  if (_this->CurrentValue != aValue) {
    _this->CurrentValue = aValue;
    RequestUpdate(_this);
  }
  const int32_t after = ClampedValue(_this);
  if (after == before) return;
  VnPostSignal(_this->OnChange, VnObj(_this));
  if (_this->Outlet.Object) {
    // The Outlet receives the clamped value, not the raw CurrentValue.
    VnOnSet(_this->Outlet, after);
    VnNotifyRefObservers(_this->Outlet.Untyped(), 0);
  }
}

/* One step from the clamped value toward MinValue or MaxValue (v + 1 when
   they are equal, which clamps back). */
static void StepSlider(WidgetSetHorizontalSlider* _this, bool aTowardMin) {
  // The step starts from the clamped value, so a raw value far out of range still moves just one
  // step from the edge.
  const int32_t v = ClampedValue(_this);
  const int32_t target = aTowardMin ? _this->MinValue : _this->MaxValue;
  const int32_t other = aTowardMin ? _this->MaxValue : _this->MinValue;
  // With MinValue 0 and MaxValue 100 a step toward min gives v - 1; with MinValue 100 and MaxValue
  // 0 the same call gives v + 1, again toward MinValue.
  ChangeSliderValue(_this, target < other ? v - 1 : v + 1);
}

void WidgetSetHorizontalSlider__Init(WidgetSetHorizontalSlider* _this, XObject* aLink,
                                     uintptr_t aArg) {
  // The slider's embedded members are initialised in the order __Done finishes them in reverse.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->RepetitionTimer, _this);
  VnInitMember(&_this->DecreaseKeyHandler, _this);
  VnInitMember(&_this->IncreaseKeyHandler, _this);
  VnInitMember(&_this->TouchHandler, _this);
  // A 200 by 50 start size, matching the touch handler's points below.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnRect{0, 0, 200, 50});
  CoreTimer_OnSetPeriod(&_this->RepetitionTimer, 0);
  // Until an appearance sets the key repeat values, the timer has Begin 50 and Period 0.
  CoreTimer_OnSetBegin(&_this->RepetitionTimer, 50);
  _this->DecreaseKeyHandler.KeyCode = DecreaseKeyCode;
  _this->IncreaseKeyHandler.KeyCode = IncreaseKeyCode;
  // The touch handler's Layout is set the same way as the push button's.
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->TouchHandler), 0x3F);
  CoreQuadView* quad = VnBase<CoreQuadView>(&_this->TouchHandler);
  CoreQuadView__OnSetPoint4(quad, VnNewPoint(0, 50));
  CoreQuadView__OnSetPoint3(quad, VnNewPoint(200, 50));
  CoreQuadView__OnSetPoint2(quad, VnNewPoint(200, 0));
  CoreQuadView__OnSetPoint1(quad, VnNewPoint(0, 0));
  CoreSimpleTouchHandler_OnSetRetargetOffset(&_this->TouchHandler, 16);
  CoreSimpleTouchHandler_OnSetMaxStrikeCount(&_this->TouchHandler, 100);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->TouchHandler), 0);
  // The defaults give a range 0 to 100 with the value in the middle; MinValue is not set here.
  _this->CurrentValue = 50;
  _this->MaxValue = 100;
  _this->RepetitionTimer.OnTrigger = VN_SLOT(_this, WidgetSetHorizontalSlider_onRepetitionTimer);
  // Both key handlers share one press slot and one release slot; onPressKey tells them apart by
  // the sender.
  _this->DecreaseKeyHandler.OnRelease = VN_SLOT(_this, WidgetSetHorizontalSlider_onReleaseKey);
  _this->DecreaseKeyHandler.OnPress = VN_SLOT(_this, WidgetSetHorizontalSlider_onPressKey);
  _this->IncreaseKeyHandler.OnRelease = VN_SLOT(_this, WidgetSetHorizontalSlider_onReleaseKey);
  _this->IncreaseKeyHandler.OnPress = VN_SLOT(_this, WidgetSetHorizontalSlider_onPressKey);
  _this->TouchHandler.OnDrag = VN_SLOT(_this, WidgetSetHorizontalSlider_onDragTouch);
  _this->TouchHandler.OnRelease = VN_SLOT(_this, WidgetSetHorizontalSlider_onReleaseTouch);
  _this->TouchHandler.OnPress = VN_SLOT(_this, WidgetSetHorizontalSlider_onPressTouch);
}

void WidgetSetHorizontalSlider__ReInit(WidgetSetHorizontalSlider* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->RepetitionTimer);
  VnReInitMember(&_this->DecreaseKeyHandler);
  VnReInitMember(&_this->IncreaseKeyHandler);
  VnReInitMember(&_this->TouchHandler);
}

void WidgetSetHorizontalSlider__Done(WidgetSetHorizontalSlider* _this) {
  VnDoneObjectClass(_this);
  // The members are finished in the reverse of their initialisation order.
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->IncreaseKeyHandler);
  VnDoneMember(&_this->DecreaseKeyHandler);
  VnDoneMember(&_this->RepetitionTimer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(WidgetSetHorizontalSlider, "WidgetSet::HorizontalSlider",
                VN_EMBEDDED(RepetitionTimer, DecreaseKeyHandler, IncreaseKeyHandler, TouchHandler),
                VN_OBJECTS(ThumbView, TrackRightView, TrackLeftView, Appearance), VN_SLOTS(OnChange),
                VN_REFS(Outlet), VN_STRINGS());

void WidgetSetHorizontalSlider_OnSetBounds(CoreRectView* aThis, VnRect aValue) {
  // The slider uses the same minimum-size widening as the buttons.
  WidgetOnSetBounds<WidgetSetHorizontalSlider>(aThis, aValue);
}

void WidgetSetHorizontalSlider_OnSetMaxValue(WidgetSetHorizontalSlider* _this, int32_t aValue) {
  // Changing a bound only requests an update; OnChange and the Outlet are not told, even when the
  // clamped value moves.
  ChangeWidgetProperty(_this, &_this->MaxValue, aValue);
}

void WidgetSetHorizontalSlider_OnSetMinValue(WidgetSetHorizontalSlider* _this, int32_t aValue) {
  ChangeWidgetProperty(_this, &_this->MinValue, aValue);
}

void WidgetSetHorizontalSlider_OnSetAppearance(WidgetSetHorizontalSlider* _this,
                                               WidgetSetHorizontalSliderConfig* aValue) {
  ChangeAppearance(_this, aValue, VN_SLOT(_this, WidgetSetHorizontalSlider_onConfigChanged));
}

void WidgetSetHorizontalSlider_OnSetOutlet(WidgetSetHorizontalSlider* _this,
                                           VnRefOf<int32_t> aValue) {
  // The Outlet setter works as the toggle button's: move the observer, then read the value at
  // once.
  if (!VnCompRef(_this->Outlet.Untyped(), aValue.Untyped())) return;
  const VnSlot observer = VN_SLOT(_this, WidgetSetHorizontalSlider_onOutlet);
  VnDetachRefObserver(observer, _this->Outlet.Untyped(), 0);
  _this->Outlet = aValue;
  if (aValue.Object) {
    VnAttachRefObserver(observer, aValue.Untyped(), 0);
    // The immediate signal copies the Outlet's value into CurrentValue before this setter returns.
    VnSignal(observer, VnObj(_this));
  }
}

void WidgetSetHorizontalSlider_onOutlet(WidgetSetHorizontalSlider* _this, XObject* aSender) {
  (void)aSender;
  // The raw Outlet value is stored without clamping; ClampedValue limits it wherever it is used.
  if (!_this->Outlet.Object) return;
  const int32_t value = VnOnGet(_this->Outlet);
  if (value == _this->CurrentValue) return;
  _this->CurrentValue = value;
  RequestUpdate(_this);
}

void WidgetSetHorizontalSlider_onConfigChanged(WidgetSetHorizontalSlider* _this, XObject* aSender) {
  (void)aSender;
  // If either key code was 0, both are restored and the slider becomes Focusable once.
  const bool was0 = _this->DecreaseKeyHandler.KeyCode == 0 || _this->IncreaseKeyHandler.KeyCode == 0;
  _this->DecreaseKeyHandler.KeyCode = DecreaseKeyCode;
  _this->IncreaseKeyHandler.KeyCode = IncreaseKeyCode;
  if (was0) CoreView__ChangeViewState(VnBase<CoreView>(_this), CoreViewStateFocusable, 0);
  WidgetSetHorizontalSliderConfig* look = _this->Appearance;
  // Without an Appearance both Begin and Period become 0.
  CoreTimer_OnSetBegin(&_this->RepetitionTimer, look ? look->KeyRepeatDelay : 0);
  CoreTimer_OnSetPeriod(&_this->RepetitionTimer, look ? look->KeyRepeatPeriod : 0);
  // Bounds are set to their own value so the new minimum size can widen them.
  if (look)
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnBase<CoreRectView>(_this)->Bounds);
  RequestUpdate(_this);
}

void WidgetSetHorizontalSlider_onRepetitionTimer(WidgetSetHorizontalSlider* _this,
                                                 XObject* aSender) {
  (void)aSender;
  // Each trigger steps once, chosen by which keys are still down.
  const bool decrease = _this->DecreaseKeyHandler.Down != 0;
  const bool increase = _this->IncreaseKeyHandler.Down != 0;
  // With both keys down the argument makes the step v - 1 whenever MinValue and MaxValue differ,
  // in either order.
  if (decrease && increase)
    StepSlider(_this, _this->MinValue < _this->MaxValue);
  else if (decrease || increase)
    StepSlider(_this, decrease);
}

void WidgetSetHorizontalSlider_onPressKey(WidgetSetHorizontalSlider* _this, XObject* aSender) {
  // While a key is pressed the touch handler is off, and the repetition timer is started for
  // further steps.
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandler, 0);
  RequestUpdate(_this);
  CoreTimer_OnSetEnabled(&_this->RepetitionTimer, 1);
  // The first step happens on the press itself; the decrease handler as sender steps toward
  // MinValue, any other toward MaxValue.
  StepSlider(_this, aSender == VnObj(&_this->DecreaseKeyHandler));
}

void WidgetSetHorizontalSlider_onReleaseKey(WidgetSetHorizontalSlider* _this, XObject* aSender) {
  (void)aSender;
  // The release ends the repetition and gives touch back.
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandler, 1);
  RequestUpdate(_this);
  CoreTimer_OnSetEnabled(&_this->RepetitionTimer, 0);
}

/* The thumb view when it shows a bitmap. */
static ViewsImage* ThumbWithBitmap(WidgetSetHorizontalSlider* _this) {
  // A thumb view without a bitmap counts as none here.
  return _this->ThumbView && _this->ThumbView->Bitmap ? _this->ThumbView : nullptr;
}

void WidgetSetHorizontalSlider_onPressTouch(WidgetSetHorizontalSlider* _this, XObject* aSender) {
  (void)aSender;
  // With no thumb bitmap any press starts a drag; otherwise only a press near the thumb does.
  if (ViewsImage* thumb = ThumbWithBitmap(_this)) {
    const VnPoint at = _this->TouchHandler.CurrentPos;
    // The square runs from 8 left of and above the touch point to 9 right of and below it.
    const VnRect square = VnMoveRectPos(VnRect{-8, -8, 9, 9}, at);
    if (VnIsRectEmpty(VnIntersectRect(square, VnBase<CoreRectView>(thumb)->Bounds))) {
      // The touch handler is disabled around CoreRoot_RetargetCursor and enabled again afterwards;
      // no drag starts.
      CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandler, 0);
      CoreRoot* root = CoreView__GetRoot(VnBase<CoreView>(_this));
      if (root)
        CoreRoot_RetargetCursor(root, VnBase<CoreView>(root), nullptr, VnBase<CoreView>(_this));
      CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandler, 1);
      return;
    }
  }
  // The drag disables both key handlers and puts the slider in the active state.
  _this->Dragging = 1;
  _this->DecreaseKeyHandler.Enabled = 0;
  _this->IncreaseKeyHandler.Enabled = 0;
  RequestUpdate(_this);
  // StartValue is the clamped value, so the drag measures every move from where it began.
  _this->StartValue = ClampedValue(_this);
}

void WidgetSetHorizontalSlider_onDragTouch(WidgetSetHorizontalSlider* _this, XObject* aSender) {
  (void)aSender;
  // Drag events that follow a press without a drag start are ignored.
  if (!_this->Dragging) return;
  // dx is the distance from where the touch first hit, not from the last drag event.
  const int32_t dx = _this->TouchHandler.CurrentPos.X - _this->TouchHandler.HittingPos.X;
  WidgetSetHorizontalSliderConfig* look = _this->Appearance;
  const int32_t L = look ? look->ThumbMarginLeft : 0;
  const int32_t R = look ? look->ThumbMarginRight : 0;
  const ViewsImage* thumb = ThumbWithBitmap(_this);
  const VnRect bounds = VnBase<CoreRectView>(_this)->Bounds;
  // T is the thumb's width, or 0 when the thumb shows no bitmap.
  const int32_t T = thumb ? VnBase<CoreRectView>(thumb)->Bounds.X2 - VnBase<CoreRectView>(thumb)->Bounds.X1 : 0;
  const int32_t W = bounds.X2 - bounds.X1;
  int32_t value = ClampedValue(_this);
  // If the margins and thumb leave no room, value stays at the clamped current value.
  if (L < W - R - T) {
    // With W 200, margins -1 and T 20, n = 182, so a dx of 91 over the range 100 adds 50 to
    // StartValue.
    const int32_t n = W - R - T - L;
    value = _this->StartValue +
            VnFloatToInt32(static_cast<float>(_this->MaxValue - _this->MinValue) *
                           static_cast<float>(dx) / static_cast<float>(n));
  }
  // ChangeSliderValue clamps only for signalling, so dragging past the ends stores out-of-range
  // values.
  ChangeSliderValue(_this, value);
}

void WidgetSetHorizontalSlider_onReleaseTouch(WidgetSetHorizontalSlider* _this, XObject* aSender) {
  (void)aSender;
  // A release after a press that did not start a drag changes nothing.
  if (!_this->Dragging) return;
  _this->Dragging = 0;
  _this->DecreaseKeyHandler.Enabled = 1;
  _this->IncreaseKeyHandler.Enabled = 1;
  RequestUpdate(_this);
}

/* A track part's settings. */
static void SetUpTrack(ViewsFrame* aTrack, ResourcesBitmap* aBitmap, int32_t aFrame, VnSet aEdges,
                       int32_t aPriority) {
  // Same frame rule as the faces: a negative frame means animated with frame 0.
  ViewsFrame_OnSetAnimated(aTrack, aFrame < 0);
  ViewsFrame_OnSetColor(aTrack, ColorOf(OpaqueWhite));
  ViewsFrame_OnSetFrameNumber(aTrack, aFrame > 0 ? aFrame : 0);
  ViewsFrame_OnSetBitmap(aTrack, aBitmap);
  ViewsFrame_OnSetEdges(aTrack, aEdges);
  CoreView_OnSetStackingPriority(VnBase<CoreView>(aTrack), aPriority);
}

/* A track part's bounds from x1 to x2, centred vertically; its open end
   never shows an edge. */
static void PlaceTrack(ViewsFrame* aTrack, int32_t aX1, int32_t aX2, int32_t aW, int32_t aH) {
  // A track part without a bitmap keeps its previous bounds.
  if (!aTrack->Bitmap) return;
  const VnPoint frame = aTrack->Bitmap->FrameSize;
  // The part is centred vertically at its frame height; with H 50 and frame height 10, y1 is 20.
  const int32_t y1 = VnDivInt32(aH, 2) - VnDivInt32(frame.Y, 2);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aTrack), VnRect{aX1, y1, aX2, y1 + frame.Y});
  // Only the X of NoEdgesLimit changes, to W plus a third of the frame width; the Y is kept.
  ViewsFrame_OnSetNoEdgesLimit(aTrack, VnNewPoint(aW + VnDivInt32(frame.X, 3), aTrack->NoEdgesLimit.Y));
  ViewsFrame_OnSetVisible(aTrack, 1);
}

void WidgetSetHorizontalSlider_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  WidgetSetHorizontalSlider* _this = VnDown<WidgetSetHorizontalSlider>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  WidgetSetHorizontalSliderConfig* look = _this->Appearance;
  // Each part's view exists when any of its four state bitmaps is set.
  const bool left = look && (look->TrackLeftBitmapActive || look->TrackLeftBitmapFocused ||
                             look->TrackLeftBitmapDisabled || look->TrackLeftBitmapDefault);
  const bool right = look && (look->TrackRightBitmapActive || look->TrackRightBitmapFocused ||
                              look->TrackRightBitmapDisabled || look->TrackRightBitmapDefault);
  const bool thumb = look && (look->ThumbBitmapActive || look->ThumbBitmapFocused ||
                              look->ThumbBitmapDisabled || look->ThumbBitmapDefault);
  _this->TrackLeftView = KeepChild(aThis, _this->TrackLeftView, left);
  _this->TrackRightView = KeepChild(aThis, _this->TrackRightView, right);
  _this->ThumbView = KeepChild(aThis, _this->ThumbView, thumb);

  // The state follows ButtonState's order, with Dragging and either key down counting as active.
  const VnSet viewState = VnBase<CoreView>(_this)->ViewState;
  WidgetState state = StateDefault;
  if (!(viewState & CoreViewStateActive))
    state = StateDisabled;
  else if (_this->Dragging || _this->DecreaseKeyHandler.Down || _this->IncreaseKeyHandler.Down)
    state = StateActive;
  else if (viewState & CoreViewStateFocusPath)
    state = StateFocused;
  _this->StateCode = StateCodes[state];

  // The edges value and priority differ per part; the left part at 54 draws above the right part
  // at 35, and the thumb at 74 above both.
  if (_this->TrackLeftView)
    SetUpTrack(_this->TrackLeftView,
               ByState(state, look->TrackLeftBitmapActive, look->TrackLeftBitmapFocused,
                       look->TrackLeftBitmapDisabled, look->TrackLeftBitmapDefault),
               ByState(state, look->TrackLeftFrameActive, look->TrackLeftFrameFocused,
                       look->TrackLeftFrameDisabled, look->TrackLeftFrameDefault),
               0x1B, 54);
  if (_this->TrackRightView)
    SetUpTrack(_this->TrackRightView,
               ByState(state, look->TrackRightBitmapActive, look->TrackRightBitmapFocused,
                       look->TrackRightBitmapDisabled, look->TrackRightBitmapDefault),
               ByState(state, look->TrackRightFrameActive, look->TrackRightFrameFocused,
                       look->TrackRightFrameDisabled, look->TrackRightFrameDefault),
               0x1E, 35);
  // The thumb bitmap and frame follow the state; the bounds are set further down.
  if (ViewsImage* view = _this->ThumbView) {
    const int32_t frame = ByState(state, look->ThumbFrameActive, look->ThumbFrameFocused,
                                  look->ThumbFrameDisabled, look->ThumbFrameDefault);
    ViewsImage_OnSetAnimated(view, frame < 0);
    ViewsImage_OnSetColor(view, ColorOf(OpaqueWhite));
    ViewsImage_OnSetFrameNumber(view, frame > 0 ? frame : 0);
    ViewsImage_OnSetBitmap(view, ByState(state, look->ThumbBitmapActive, look->ThumbBitmapFocused,
                                         look->ThumbBitmapDisabled, look->ThumbBitmapDefault));
    CoreView_OnSetStackingPriority(VnBase<CoreView>(view), 74);
  }

  // The thumb's centre.
  const VnRect area = AreaOf(aThis);
  // L and R start as the margins; with a thumb they become the limits for its centre.
  const int32_t W = area.X2, H = area.Y2;
  int32_t L = look ? look->ThumbMarginLeft : 0;
  int32_t R = look ? look->ThumbMarginRight : 0;
  ViewsImage* thumbView = ThumbWithBitmap(_this);
  // The thumb's width is split as t/2 and the remainder, so odd widths still add up: 21 gives 10
  // and 11.
  if (thumbView) {
    const int32_t t = thumbView->Bitmap->FrameSize.X;
    L += VnDivInt32(t, 2);
    R += t - VnDivInt32(t, 2);
  }
  // An empty range skips the division and leaves the thumb at the left limit.
  if (_this->MaxValue != _this->MinValue) {
    // With W 200, L and R 9 and the value at the middle of 0 to 100, p = 9 + 182 * 50 / 100 = 100.
    const int32_t p =
        L + VnFloatToInt32(static_cast<float>(W - R - L) *
                           static_cast<float>(ClampedValue(_this) - _this->MinValue) /
                           static_cast<float>(_this->MaxValue - _this->MinValue));
    // p only moves the thumb to the right of L, never to its left.
    if (p > L) L = p;
  }
  // In a slider too narrow for its margins the thumb's centre is held at W - R.
  if (W - R < L) L = W - R;
  const int32_t x = L;

  // The left part ends and the right part starts at the thumb's centre, limited to 0 and W.
  if (_this->TrackLeftView) PlaceTrack(_this->TrackLeftView, 0, x < W ? x : W, W, H);
  if (_this->TrackRightView) PlaceTrack(_this->TrackRightView, x > 0 ? x : 0, W, W, H);
  VnRect thumbBounds = VnRect{0, 0, 0, 0};
  if (thumbView) {
    const VnPoint size = thumbView->Bitmap->FrameSize;
    const VnRect frame = VnRect{0, 0, size.X, size.Y};
    const VnPoint centre = VnGetRectCenter(frame);
    // The thumb is centred on x horizontally and on the slider's middle vertically.
    thumbBounds = VnMoveRectPos(frame, VnNewPoint(x - centre.X, VnDivInt32(H, 2) - centre.Y));
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(thumbView), thumbBounds);
  }
  const VnRect& U = thumbBounds;
  // Clipping grows by how far the thumb sticks out on each side; thumb bounds starting at -1
  // extend the left edge by 1, and without a thumb nothing is extended.
  CoreGroup_ExtendClipping(aThis, -U.X1 > 0 ? -U.X1 : 0, U.X2 - W > 0 ? U.X2 - W : 0,
                           -U.Y1 > 0 ? -U.Y1 : 0, U.Y2 - H > 0 ? U.Y2 - H : 0);
}
