/*
 * Unit Accelerator: the graphics showcase, its stress view and demo screen.
 */
#include "Accelerator.h"

#include "AcceleratorFontLarge.h"
#include "AcceleratorFontMedium.h"
#include "AcceleratorFontSmall.h"
#include "AcceleratorImgBlend1.h"
#include "AcceleratorImgBlend2.h"
#include "AcceleratorImgBlend3.h"
#include "AcceleratorImgBlend4.h"
#include "AcceleratorImgBlend5.h"
#include "AcceleratorImgBlend6.h"
#include "AcceleratorImgBlend7.h"
#include "AcceleratorImgCopy1.h"
#include "AcceleratorImgCopy2.h"
#include "AcceleratorImgCopy3.h"
#include "AcceleratorImgCopy4.h"
#include "AcceleratorImgCopy5.h"
#include "AcceleratorLogo.h"
#include "AcceleratorStrings.h"
#include "VnUnitHelpers.h"

using namespace VnUnit;

namespace {

/* An index of one of the item arrays, checked as the generated code checks
   every index: out of bounds is fatal. */
int32_t ItemIndex(int32_t aIndex, int32_t aLine) {
  // One bound serves every item array, since all are ACCELERATOR_MAX_ITEMS long; a negative index
  // fails the same way as 64 or more, and aLine is used only in the message.
  if (aIndex < 0 || aIndex >= ACCELERATOR_MAX_ITEMS) {
    VnPrint("[FATAL ERROR in %s:%d] Array index %d out of bounds %d\n",
            "../../GeneratedCode/Accelerator", aLine, aIndex, ACCELERATOR_MAX_ITEMS);
    VnPanic();
  }
  return aIndex;
}

// __LINE__ expands where the macro is used, so the fatal message names the line of the failing
// access. The result is an element, so the macro serves for reads and for writes.
#define ACCELERATOR_ITEM(aArray, aIndex) (aArray)[ItemIndex((aIndex), __LINE__)]

/* The images an item of the copying kinds uses, by item index. */
ResourcesBitmap* AcceleratorGraphicsFactory::* const kCopyImages[] = {
    &AcceleratorGraphicsFactory::AcceleratorImgCopy1, &AcceleratorGraphicsFactory::AcceleratorImgCopy2,
    &AcceleratorGraphicsFactory::AcceleratorImgCopy3, &AcceleratorGraphicsFactory::AcceleratorImgCopy4,
    &AcceleratorGraphicsFactory::AcceleratorImgCopy5};
// Pointers to members, so one table serves any factory: _this->*kBlendImages[i] reads that field
// of the given instance.
ResourcesBitmap* AcceleratorGraphicsFactory::* const kBlendImages[] = {
    &AcceleratorGraphicsFactory::AcceleratorImgBlend1, &AcceleratorGraphicsFactory::AcceleratorImgBlend2,
    &AcceleratorGraphicsFactory::AcceleratorImgBlend3, &AcceleratorGraphicsFactory::AcceleratorImgBlend4,
    &AcceleratorGraphicsFactory::AcceleratorImgBlend5, &AcceleratorGraphicsFactory::AcceleratorImgBlend6,
    &AcceleratorGraphicsFactory::AcceleratorImgBlend7};

// The lengths follow the tables, so the modulo in ItemBitmap stays in bounds if a table gains or
// loses an entry.
constexpr int32_t kNoOfCopyImages = (int32_t)(sizeof(kCopyImages) / sizeof(kCopyImages[0]));
constexpr int32_t kNoOfBlendImages = (int32_t)(sizeof(kBlendImages) / sizeof(kBlendImages[0]));

/* The alpha of the translucent fills and of the tinted logo. */
constexpr int32_t kTranslucentAlpha = 170;

// A missing bitmap counts as 0 x 0, so the item size and the random x range in RandomizeItem still
// come out valid.
VnPoint FrameSizeOf(const ResourcesBitmap* aBitmap) {
  return aBitmap ? aBitmap->FrameSize : VnNewPoint(0, 0);
}

// Only width and height: the position of the Bounds is left out, because item positions are in the
// view's own coordinates.
VnPoint SizeOf(AcceleratorGraphicsFactory* _this) {
  const VnRect bounds = VnBase<CoreRectView>(_this)->Bounds;
  return VnNewPoint(bounds.X2 - bounds.X1, bounds.Y2 - bounds.Y1);
}

/* The bitmap item aIndex of kind aKind draws; null for the filling kinds. */
ResourcesBitmap* ItemBitmap(AcceleratorGraphicsFactory* _this, int32_t aKind, int32_t aIndex) {
  // Example: item 12 of kind 2 draws copy image 12 mod 5 = 2 (the third), and of kind 4 blend
  // image 12 mod 7 = 5 (the sixth); kind 6 always draws the logo. Items of one family thus cycle
  // through its images.
  switch (aKind) {
    case AcceleratorKindRgb565:
    case AcceleratorKindRgb565Opacity:
      return _this->*kCopyImages[VnModInt32(aIndex, kNoOfCopyImages)];
    case AcceleratorKindNative:
    case AcceleratorKindNativeOpacity:
      return _this->*kBlendImages[VnModInt32(aIndex, kNoOfBlendImages)];
    case AcceleratorKindAlpha8:
      return _this->AcceleratorLogo;
    default:
      return nullptr;
  }
}

// Each channel goes into its own local, which fixes the order of the three random draws; passed
// straight as arguments, their order would be unspecified in C++.
VnColor RandomRgb(int32_t aAlpha) {
  const int32_t red = VnMathRandInt32(0, 255);
  const int32_t green = VnMathRandInt32(0, 255);
  const int32_t blue = VnMathRandInt32(0, 255);
  return VnNewColor(red, green, blue, aAlpha);
}

}  // namespace

/*------------------------------------------------------------------------------
 * Stress view
 *----------------------------------------------------------------------------*/

void AcceleratorGraphicsFactory__Init(AcceleratorGraphicsFactory* _this, XObject* aLink,
                                      uintptr_t aArg) {
  // The super first, then the class, then the bitmaps that the VN_OBJECTS list of the class names.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->AcceleratorImgBlend1 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgBlend1);
  _this->AcceleratorImgBlend2 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgBlend2);
  _this->AcceleratorImgBlend3 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgBlend3);
  _this->AcceleratorImgBlend4 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgBlend4);
  _this->AcceleratorImgBlend5 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgBlend5);
  _this->AcceleratorImgBlend6 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgBlend6);
  _this->AcceleratorImgBlend7 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgBlend7);
  _this->AcceleratorImgCopy1 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgCopy1);
  _this->AcceleratorImgCopy2 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgCopy2);
  _this->AcceleratorImgCopy3 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgCopy3);
  _this->AcceleratorImgCopy4 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgCopy4);
  _this->AcceleratorImgCopy5 = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorImgCopy5);
  _this->AcceleratorLogo = VnLoadResourceOf<ResourcesBitmap>(&::AcceleratorLogo);
  // One item of the logo kind until a demo screen's ChangeScene sets both values.
  _this->NoOfItems = 1;
  _this->Kind = AcceleratorKindAlpha8;
  // A default size for use on its own; the demo screen overrides it with (0,40)-(360,272), a 360 x
  // 232 area.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 400, 240));
}

void AcceleratorGraphicsFactory__ReInit(AcceleratorGraphicsFactory* _this) { VnReInitSuper(_this); }

void AcceleratorGraphicsFactory__Done(AcceleratorGraphicsFactory* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void AcceleratorGraphicsFactory_RandomizeItem(AcceleratorGraphicsFactory* _this, int32_t aIndex) {
  // Checked once up front, so a bad index fails before any random number is drawn.
  const int32_t index = ItemIndex(aIndex, __LINE__);
  const VnPoint area = SizeOf(_this);
  // The item takes the view's current Kind, not the kind it had before; Draw later reads the copy
  // kept in ItemKind.
  const int32_t kind = _this->Kind;
  VnPoint size = VnNewPoint(0, 0);
  VnColor color = VnNewColor(255, 255, 255, 255);
  int32_t x = 0;
  bool created = true;
  switch (kind) {
    case AcceleratorKindFill:
    case AcceleratorKindBlend:
      // A third to two thirds of the area each way. Example: in a 360 x 232 area, widths 120 to
      // 240 and heights 77 to 154.
      size.X = VnMathRandInt32(VnDivInt32(area.X, 3), VnDivInt32(2 * area.X, 3));
      size.Y = VnMathRandInt32(VnDivInt32(area.Y, 3), VnDivInt32(2 * area.Y, 3));
      // Chosen so that the item starts wholly inside the area horizontally.
      x = VnMathRandInt32(0, area.X - size.X);
      // Kind 0 gets an opaque colour, kind 1 the translucent alpha.
      color = RandomRgb(kind == AcceleratorKindFill ? 255 : kTranslucentAlpha);
      break;
    case AcceleratorKindRgb565:
    case AcceleratorKindNative:
    case AcceleratorKindRgb565Opacity:
    case AcceleratorKindNativeOpacity:
      // The size comes from the first image of the family, while Draw copies image index mod 5 or
      // mod 7; a null first image gives 0 x 0.
      size = FrameSizeOf(kind == AcceleratorKindRgb565 || kind == AcceleratorKindRgb565Opacity
                             ? _this->AcceleratorImgCopy1
                             : _this->AcceleratorImgBlend1);
      x = VnMathRandInt32(0, area.X - size.X);
      // Only the pulsing kinds get a random start alpha and step; the other bitmap kinds keep
      // opaque white.
      if (kind == AcceleratorKindRgb565Opacity || kind == AcceleratorKindNativeOpacity) {
        color = VnNewColor(255, 255, 255, VnMathRandInt32(0, 255));
        // The step ranges from -5 to 5; a step of 0 leaves the alpha fixed for this life of the
        // item.
        ACCELERATOR_ITEM(_this->ItemOpacityStep, index) = (int8_t)VnMathRandInt32(-5, 5);
      }
      break;
    case AcceleratorKindAlpha8:
      size = FrameSizeOf(_this->AcceleratorLogo);
      x = VnMathRandInt32(0, area.X - size.X);
      color = RandomRgb(kTranslucentAlpha);
      break;
    default:
      // Any other Kind keeps the item's old position, size and colour; the speed and the kind are
      // still written below, and Draw skips an item whose kind is outside 0..6.
      created = false;
      break;
  }
  if (created) {
    // The bottom edge sits on the top of the area, so the item slides in from above. Example: an
    // item 100 high starts at y -100.
    ACCELERATOR_ITEM(_this->ItemPos, index) = VnNewPoint(x, -size.Y);
    ACCELERATOR_ITEM(_this->ItemSize, index) = size;
    ACCELERATOR_ITEM(_this->ItemColor, index) = color;
  }
  // The speed is drawn for every kind, after the kind-specific draws. The vertical speed is at
  // least 1, so each live item keeps moving down; a 232-high area gives 1 to 232 / 40 = 5 pixels
  // per step.
  const int32_t speedX = VnMathRandInt32(-2, 2);
  const int32_t speedY = VnMathRandInt32(1, VnDivInt32(area.Y, 40));
  ACCELERATOR_ITEM(_this->ItemSpeed, index) = VnNewPoint(speedX, speedY);
  ACCELERATOR_ITEM(_this->ItemKind, index) = kind;
}

/* The alpha of item aIndex one pulse on: it turns back at 255 and at 0. */
static void PulseItem(AcceleratorGraphicsFactory* _this, int32_t aIndex) {
  // References, so the alpha and the step are updated in place.
  VnColor& color = ACCELERATOR_ITEM(_this->ItemColor, aIndex);
  int8_t& step = ACCELERATOR_ITEM(_this->ItemOpacityStep, aIndex);
  // Computed in int32_t so that 250 + 10 does not wrap in the 8-bit alpha. Example: alpha 253 with
  // step 5 gives 258, so alpha 255 and step -5, then 250 on the next pulse; alpha 2 with step -5
  // gives 0 and step 5.
  const int32_t alpha = (int32_t)color.Alpha + step;
  if (alpha > 255) {
    step = (int8_t)-step;
    color.Alpha = 255;
  } else if (alpha < 0) {
    step = (int8_t)-step;
    color.Alpha = 0;
  } else {
    color.Alpha = (uint8_t)alpha;
  }
}

void AcceleratorGraphicsFactory_TriggerNextRedraw(AcceleratorGraphicsFactory* _this,
                                                  XObject* aSender) {
  (void)aSender;
  // Invalidating first makes the next frame redraw the whole view, and that frame in turn
  // idle-signals the next step.
  const VnPoint area = SizeOf(_this);
  CoreGroup__InvalidateArea(VnBase<CoreGroup>(_this), VnNewRect(0, 0, area.X, area.Y));
  const bool pulse =
      _this->Kind == AcceleratorKindRgb565Opacity || _this->Kind == AcceleratorKindNativeOpacity;
  // All 64 slots are walked, not only NoOfItems, so items beyond the count still fall until they
  // leave.
  for (int32_t i = 0; i < ACCELERATOR_MAX_ITEMS; i++) {
    VnPoint& pos = ACCELERATOR_ITEM(_this->ItemPos, i);
    // Only live items move; a dead item stays below the area.
    if (pos.Y <= area.Y) {
      const VnPoint speed = ACCELERATOR_ITEM(_this->ItemSpeed, i);
      pos.X += speed.X;
      pos.Y += speed.Y;
      // An item wholly off to the left or right is marked dead by moving it below the area, so it
      // can be recycled in this same pass.
      if (pos.X + ACCELERATOR_ITEM(_this->ItemSize, i).X < 0 || pos.X > area.X) pos.Y = area.Y + 1;
    }
    // Items at or past NoOfItems are not recycled once dead, which is how a lower count takes
    // effect.
    if (pos.Y > area.Y && i < _this->NoOfItems) AcceleratorGraphicsFactory_RandomizeItem(_this, i);
    // The pulse runs for every slot, live or not, but only while the current Kind pulses; once
    // Kind changes, items of kinds 3 and 5 still falling keep their alpha.
    if (pulse) PulseItem(_this, i);
  }
}

void AcceleratorGraphicsFactory_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip,
                                     VnPoint aOffset, int32_t aOpacity, VnBool aBlend) {
  AcceleratorGraphicsFactory* _this = VnDown<AcceleratorGraphicsFactory>(aThis);
  // The group's own drawing comes first, so the items appear on top of it.
  VnSuperSlots<AcceleratorGraphicsFactory>().Draw(aThis, aCanvas, aClip, aOffset, aOpacity, aBlend);
  const VnRect bounds = VnBase<CoreRectView>(_this)->Bounds;
  // Items are placed relative to the view's top-left on the canvas: aOffset plus the Bounds
  // corner.
  const VnPoint origin = VnNewPoint(aOffset.X + bounds.X1, aOffset.Y + bounds.Y1);
  const int32_t height = bounds.Y2 - bounds.Y1;
  for (int32_t i = 0; i < ACCELERATOR_MAX_ITEMS; i++) {
    const VnPoint pos = ACCELERATOR_ITEM(_this->ItemPos, i);
    const int32_t kind = ACCELERATOR_ITEM(_this->ItemKind, i);
    // Skips dead items and slots whose kind is out of range, including those that RandomizeItem
    // left with an unknown Kind.
    if (pos.Y > height || kind < AcceleratorKindFill || kind > AcceleratorKindAlpha8) continue;
    const VnPoint size = ACCELERATOR_ITEM(_this->ItemSize, i);
    const VnColor color = ACCELERATOR_ITEM(_this->ItemColor, i);
    const int32_t x = origin.X + pos.X;
    const int32_t y = origin.Y + pos.Y;
    const VnRect dst = VnNewRect(x, y, x + size.X, y + size.Y);
    // The same colour at all four corners: a plain fill for kinds 0 and 1, and for the bitmap
    // kinds a uniform tint whose alpha carries the pulsing opacity.
    if (kind == AcceleratorKindFill || kind == AcceleratorKindBlend)
      GraphicsCanvas_FillRectangle(aCanvas, aClip, dst, color, color, color, color, aBlend);
    else
      GraphicsCanvas_CopyBitmap(aCanvas, aClip, ItemBitmap(_this, kind, i), 0, dst, VnNewPoint(0, 0),
                                color, color, color, color, aBlend);
  }
  // Without this call the animation would stop after one frame.
  VnIdleSignal(VN_SLOT(_this, AcceleratorGraphicsFactory_TriggerNextRedraw), VnObj(_this));
}

void AcceleratorGraphicsFactory_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  (void)aSize;
  AcceleratorGraphicsFactory* _this = VnDown<AcceleratorGraphicsFactory>(aThis);
  const VnPoint area = SizeOf(_this);
  // Only the items below NoOfItems are set up; the other slots keep whatever state they have.
  for (int32_t i = 0; i < _this->NoOfItems; i++) {
    AcceleratorGraphicsFactory_RandomizeItem(_this, i);
    // y is redrawn inside the area, so the view starts out full instead of filling from the top.
    // Example: an item 100 high in a 232-high area gets y 0 to 132.
    const int32_t y = VnMathRandInt32(0, area.Y - ACCELERATOR_ITEM(_this->ItemSize, i).Y);
    ACCELERATOR_ITEM(_this->ItemPos, i).Y = y;
  }
  VnIdleSignal(VN_SLOT(_this, AcceleratorGraphicsFactory_TriggerNextRedraw), VnObj(_this));
}

// VN_OBJECTS names the thirteen bitmap fields as the object references of the class; the item
// arrays hold plain values.
VN_DEFINE_CLASS(AcceleratorGraphicsFactory, "Accelerator::GraphicsFactory", VN_EMBEDDED(),
                VN_OBJECTS(AcceleratorImgBlend1, AcceleratorImgBlend2, AcceleratorImgBlend3,
                           AcceleratorImgBlend4, AcceleratorImgBlend5, AcceleratorImgBlend6,
                           AcceleratorImgBlend7, AcceleratorImgCopy1, AcceleratorImgCopy2,
                           AcceleratorImgCopy3, AcceleratorImgCopy4, AcceleratorImgCopy5,
                           AcceleratorLogo),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Demo screen
 *----------------------------------------------------------------------------*/

namespace {

/* A scene: its title and the kind of its items. */
struct SceneInfo {
  const VnStringConstant* Title;
  int32_t Kind;
};

// Indexed by scene number, with entry i having kind i; ChangeScene reads kScenes[aScene] only
// after SceneItems has accepted 0..6.
const SceneInfo kScenes[] = {
    {&AcceleratorTitleRectangleFill, AcceleratorKindFill},
    {&AcceleratorTitleRectangleBlend, AcceleratorKindBlend},
    {&AcceleratorTitleRgb565Bitmap, AcceleratorKindRgb565},
    {&AcceleratorTitleNativeBitmap, AcceleratorKindNative},
    {&AcceleratorTitleRgb565BitmapOpacity, AcceleratorKindRgb565Opacity},
    {&AcceleratorTitleNativeBitmapOpacity, AcceleratorKindNativeOpacity},
    {&AcceleratorTitleAlpha8Bitmap, AcceleratorKindAlpha8}};

constexpr int32_t kNoOfScenes = (int32_t)(sizeof(kScenes) / sizeof(kScenes[0]));
/* The items of scene 0, whatever the counts say. */
constexpr int32_t kFillSceneItems = 16;

/* A text view of the screen: bounds, alignment, text and font. */
void SetUpText(ViewsText* aText, VnRect aBounds, VnSet aAlignment, const VnStringConstant* aString,
               const VnVariantTable* aFont) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aText), aBounds);
  ViewsText_OnSetAlignment(aText, aAlignment);
  ViewsText_OnSetString(aText, VnLoadString(aString));
  ViewsText_OnSetFont(aText, Font(aFont));
}

// Labels are left-aligned and values centred; both are centred vertically.
constexpr VnSet kLeftCentred = ViewsTextAlignHorzLeft | ViewsTextAlignVertCenter;
constexpr VnSet kCentred = ViewsTextAlignHorzCenter | ViewsTextAlignVertCenter;

}  // namespace

/* Bounds and settings of the members, then the members added bottom to
   top, the bindings, the hidden views and the focus. */
static void SetUpMembers(AcceleratorAccelerator* _this) {
  // The screen and its background cover the same 480 x 272.
  SetBounds(VnBase<CoreRectView>(_this), 0, 0, 480, 272);
  SetBounds(VnBase<CoreRectView>(&_this->Background), 0, 0, 480, 272);
  ViewsRectangle_OnSetColor(&_this->Background, VnNewColor(0x08, 0x08, 0x20, 0xFF));
  // The stress view gets 360 x 232: below the title row (y 0 to 36) and left of the column of
  // texts and buttons, which starts at x 370.
  SetBounds(VnBase<CoreRectView>(&_this->Factory), 0, 40, 360, 272);
  /* The frame rate 40 pixels below its place in the corner, clear of the
     demo screen's home button at (440,0)-(480,40). */
  SetUpText(&_this->FramerateLabel, VnNewRect(375, 45, 475, 65), kLeftCentred, &AcceleratorFramerate,
            &AcceleratorFontSmall);
  SetUpText(&_this->FramerateText, VnNewRect(370, 65, 470, 105), kCentred, &AcceleratorZeroFps,
            &AcceleratorFontLarge);
  SetUpText(&_this->CpuLoadLabel, VnNewRect(375, 65, 475, 85), kLeftCentred, &AcceleratorCpuLoad,
            &AcceleratorFontSmall);
  SetUpText(&_this->CpuLoadText, VnNewRect(370, 85, 470, 125), kCentred, &AcceleratorZeroPercent,
            &AcceleratorFontLarge);
  ViewsText_OnSetColor(&_this->CpuLoadText, VnNewColor(255, 255, 255, 255));
  SetUpText(&_this->ScenarioLabel, VnNewRect(375, 200, 475, 220), kLeftCentred, &AcceleratorScenario,
            &AcceleratorFontSmall);
  // Only this label wraps; its 95 x 40 box takes the text on more than one line.
  ViewsText_OnSetWrapText(&_this->AcceleratorLabel, 1);
  SetUpText(&_this->AcceleratorLabel, VnNewRect(375, 120, 470, 160), kLeftCentred,
            &AcceleratorGraphicsAccelerator, &AcceleratorFontSmall);
  SetUpText(&_this->SceneTitle, VnNewRect(10, 0, 310, 36), kLeftCentred, &AcceleratorAlpha8Blend,
            &AcceleratorFontMedium);
  SetBounds(VnBase<CoreRectView>(&_this->NextButton), 370, 225, 470, 265);
  WidgetSetPushButton_OnSetLabel(&_this->NextButton, VnLoadString(&AcceleratorNext));
  WidgetSetPushButton_OnSetAppearance(
      &_this->NextButton, VnAutoObject<WidgetSetPushButtonConfig>(&WidgetSetPushButton_Lime_Medium));
  SetBounds(VnBase<CoreRectView>(&_this->AcceleratorSwitch), 385, 150, 455, 210);
  WidgetSetToggleButton_OnSetAppearance(
      &_this->AcceleratorSwitch,
      VnAutoObject<WidgetSetToggleButtonConfig>(&WidgetSetSwitch_Lime_Medium));

  AddTo(_this, VnBase<CoreView>(&_this->Background));
  // Added right above the background, so every text and button is drawn over the falling items.
  AddTo(_this, VnBase<CoreView>(&_this->Factory));
  AddTo(_this, VnBase<CoreView>(&_this->FramerateLabel));
  AddTo(_this, VnBase<CoreView>(&_this->FramerateText));
  AddTo(_this, VnBase<CoreView>(&_this->CpuLoadLabel));
  AddTo(_this, VnBase<CoreView>(&_this->CpuLoadText));
  AddTo(_this, VnBase<CoreView>(&_this->ScenarioLabel));
  AddTo(_this, VnBase<CoreView>(&_this->AcceleratorLabel));
  AddTo(_this, VnBase<CoreView>(&_this->SceneTitle));
  AddTo(_this, VnBase<CoreView>(&_this->NextButton));
  AddTo(_this, VnBase<CoreView>(&_this->AcceleratorSwitch));

  // The timers and the button reach the screen through slots, and NextButton and SceneTimer share
  // NextScene.
  _this->PerformanceTimer.OnTrigger = VN_SLOT(_this, AcceleratorAccelerator_PerformanceSlot);
  _this->NextButton.OnActivate = VN_SLOT(_this, AcceleratorAccelerator_NextScene);
  _this->SceneTimer.OnTrigger = VN_SLOT(_this, AcceleratorAccelerator_NextScene);
  // The switch's outlet refers to the device's AcceleratorActive property, so toggling the switch
  // calls the setter and its state follows the getter.
  _this->Device = VnAutoObject<GraphicsSystemDeviceClass>(&GraphicsSystemDevice);
  WidgetSetToggleButton_OnSetOutlet(&_this->AcceleratorSwitch,
                                    VN_REF(_this->Device,
                                           GraphicsSystemDeviceClass_OnGetAcceleratorActive,
                                           GraphicsSystemDeviceClass_OnSetAcceleratorActive));

  ViewsText_OnSetVisible(&_this->CpuLoadLabel, 0);
  ViewsText_OnSetVisible(&_this->CpuLoadText, 0);
  ViewsText_OnSetVisible(&_this->AcceleratorLabel, 0);
  CoreGroup_OnSetVisible(VnBase<CoreGroup>(&_this->AcceleratorSwitch), 0);
  CoreGroup__OnSetFocus(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->NextButton));
}

void AcceleratorAccelerator__Init(AcceleratorAccelerator* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // Every embedded member is initialised before SetUpMembers sets any property on it.
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Factory, _this);
  VnInitMember(&_this->PerformanceTimer, _this);
  VnInitMember(&_this->FramerateLabel, _this);
  VnInitMember(&_this->FramerateText, _this);
  VnInitMember(&_this->CpuLoadLabel, _this);
  VnInitMember(&_this->CpuLoadText, _this);
  VnInitMember(&_this->ScenarioLabel, _this);
  VnInitMember(&_this->AcceleratorLabel, _this);
  VnInitMember(&_this->SceneTitle, _this);
  VnInitMember(&_this->NextButton, _this);
  VnInitMember(&_this->SceneTimer, _this);
  VnInitMember(&_this->AcceleratorSwitch, _this);

  // The performance timer runs from the start and fires once a second.
  CoreTimer_OnSetPeriod(&_this->PerformanceTimer, 1000);
  CoreTimer_OnSetBegin(&_this->PerformanceTimer, 0);
  CoreTimer_OnSetEnabled(&_this->PerformanceTimer, 1);
  // The scene timer gets a period here but is not enabled, so scenes change through NextButton and
  // through layouts.
  CoreTimer_OnSetPeriod(&_this->SceneTimer, 5000);
  CoreTimer_OnSetBegin(&_this->SceneTimer, 0);
  _this->ItemsScene1 = 8;
  _this->ItemsScene2 = 8;
  _this->ItemsScene3 = 8;
  _this->ItemsScene4 = 8;
  _this->ItemsScene5 = 8;
  _this->ItemsScene6 = 8;
  // Starting at 5 means the first layout, which calls NextScene, lands on scene 6, the logo:
  // candidate 6 has ItemsScene6 = 8, which is accepted.
  _this->Scene = 5;
  SetUpMembers(_this);
}

// Re-initialises the super and each embedded member, in the order Init used.
void AcceleratorAccelerator__ReInit(AcceleratorAccelerator* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Factory);
  VnReInitMember(&_this->PerformanceTimer);
  VnReInitMember(&_this->FramerateLabel);
  VnReInitMember(&_this->FramerateText);
  VnReInitMember(&_this->CpuLoadLabel);
  VnReInitMember(&_this->CpuLoadText);
  VnReInitMember(&_this->ScenarioLabel);
  VnReInitMember(&_this->AcceleratorLabel);
  VnReInitMember(&_this->SceneTitle);
  VnReInitMember(&_this->NextButton);
  VnReInitMember(&_this->SceneTimer);
  VnReInitMember(&_this->AcceleratorSwitch);
}

// The class is finished first and the super last, the reverse of Init's first two steps; the
// members go in declaration order.
void AcceleratorAccelerator__Done(AcceleratorAccelerator* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Factory);
  VnDoneMember(&_this->PerformanceTimer);
  VnDoneMember(&_this->FramerateLabel);
  VnDoneMember(&_this->FramerateText);
  VnDoneMember(&_this->CpuLoadLabel);
  VnDoneMember(&_this->CpuLoadText);
  VnDoneMember(&_this->ScenarioLabel);
  VnDoneMember(&_this->AcceleratorLabel);
  VnDoneMember(&_this->SceneTitle);
  VnDoneMember(&_this->NextButton);
  VnDoneMember(&_this->SceneTimer);
  VnDoneMember(&_this->AcceleratorSwitch);
  VnDoneSuper(_this);
}

void AcceleratorAccelerator_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  (void)aSize;
  AcceleratorAccelerator* _this = VnDown<AcceleratorAccelerator>(aThis);
  VnSignal(VN_SLOT(_this, AcceleratorAccelerator_NextScene), VnObj(_this));
}

/* The item count scene aScene asks for: 0 or less for a scene outside the
   cycle (or outside 0..6); at most the number of items. */
static int32_t SceneItems(AcceleratorAccelerator* _this, int32_t aScene) {
  int32_t count = 0;
  switch (aScene) {
    case 0: count = kFillSceneItems; break;
    case 1: count = _this->ItemsScene1; break;
    case 2: count = _this->ItemsScene2; break;
    case 3: count = _this->ItemsScene3; break;
    case 4: count = _this->ItemsScene4; break;
    case 5: count = _this->ItemsScene5; break;
    case 6: count = _this->ItemsScene6; break;
    default: return 0;
  }
  // Only the upper end is clamped: 100 becomes 64, while 0 or a negative value passes through for
  // ChangeScene to refuse.
  return count > ACCELERATOR_MAX_ITEMS ? ACCELERATOR_MAX_ITEMS : count;
}

VnBool AcceleratorAccelerator_ChangeScene(AcceleratorAccelerator* _this, int32_t aScene) {
  const int32_t count = SceneItems(_this, aScene);
  if (count <= 0) return 0;
  // aScene is within 0..6 here, since SceneItems returns 0 for anything else.
  const SceneInfo& scene = kScenes[aScene];
  AcceleratorGraphicsFactory* factory = &_this->Factory;
  ViewsText_OnSetString(&_this->SceneTitle, VnLoadString(scene.Title));
  // Only new lives take this kind: items already falling keep their ItemKind until they are
  // recycled, so two kinds can show at once after a switch.
  factory->Kind = scene.Kind;
  // With the same count, only the title and the kind change and no item is touched.
  if (count == factory->NoOfItems) return 1;
  // On growth, the slots from the old count up get a life above the area; going from 1 to 8 sets
  // up items 1 to 7. On shrinking, nothing is set up.
  for (int32_t i = factory->NoOfItems; i < count; i++)
    AcceleratorGraphicsFactory_RandomizeItem(factory, i);
  factory->NoOfItems = count;
  return 1;
}

void AcceleratorAccelerator_NextScene(AcceleratorAccelerator* _this, XObject* aSender) {
  (void)aSender;
  // The search starts after the current scene, and the current scene itself is never retried.
  int32_t candidate = _this->Scene + 1;
  for (;;) {
    if (candidate >= 0 && candidate < kNoOfScenes &&
        AcceleratorAccelerator_ChangeScene(_this, candidate)) {
      _this->Scene = candidate;
      return;
    }
    // A candidate at or past the last scene wraps to 0. Example: Scene 6 tries 7, wraps to 0, and
    // scene 0 always accepts with its 16 items.
    candidate = candidate >= kNoOfScenes - 1 ? 0 : candidate + 1;
    // Back at Scene means every other scene refused and nothing changed. Example: Scene 0 with all
    // ItemsScene values at 0 tries 1 to 6 and stops here.
    if (candidate == _this->Scene) return;
  }
}

void AcceleratorAccelerator_PerformanceSlot(AcceleratorAccelerator* _this, XObject* aSender) {
  (void)aSender;
  const uint32_t load = GraphicsSystemDeviceClass_GetCpuLoad(_this->Device);
  // Without a root the frame-rate text keeps its last value, but the load is still shown.
  if (CoreRoot* root = CoreView__GetRoot(VnBase<CoreView>(_this)))
    ViewsText_OnSetString(&_this->FramerateText,
                          VnConcatString(VnNewStringInt(CoreRoot_GetFPS(root), 0, 10),
                                         VnLoadString(&AcceleratorFpsSuffix)));
  // A load above 100 is taken as no measurement and shows the NoLoad text in white.
  if (load > 100) {
    ViewsText_OnSetString(&_this->CpuLoadText, VnLoadString(&AcceleratorNoLoad));
    ViewsText_OnSetColor(&_this->CpuLoadText, VnNewColor(255, 255, 255, 255));
    return;
  }
  ViewsText_OnSetString(&_this->CpuLoadText, VnConcatString(VnNewStringUInt(load, 0, 10),
                                                            VnLoadString(&AcceleratorPercentSuffix)));
  // Red rises and green falls with the load; the check above keeps 100 - load from wrapping in
  // unsigned arithmetic. Example: 40 gives red 40 * 255 / 100 = 102 and green 60 * 255 / 100 =
  // 153, and 100 gives pure red.
  ViewsText_OnSetColor(&_this->CpuLoadText,
                       VnNewColor((int32_t)VnDivUInt32(load * 255u, 100u),
                                  (int32_t)VnDivUInt32((100u - load) * 255u, 100u), 0, 255));
}

// No clamping and no scene change here: the value takes effect at the next ChangeScene to that
// scene.
void AcceleratorAccelerator_OnSetItemsScene1(AcceleratorAccelerator* _this, int32_t aValue) {
  _this->ItemsScene1 = aValue;
}
void AcceleratorAccelerator_OnSetItemsScene2(AcceleratorAccelerator* _this, int32_t aValue) {
  _this->ItemsScene2 = aValue;
}
void AcceleratorAccelerator_OnSetItemsScene3(AcceleratorAccelerator* _this, int32_t aValue) {
  _this->ItemsScene3 = aValue;
}
void AcceleratorAccelerator_OnSetItemsScene4(AcceleratorAccelerator* _this, int32_t aValue) {
  _this->ItemsScene4 = aValue;
}
void AcceleratorAccelerator_OnSetItemsScene5(AcceleratorAccelerator* _this, int32_t aValue) {
  _this->ItemsScene5 = aValue;
}
void AcceleratorAccelerator_OnSetItemsScene6(AcceleratorAccelerator* _this, int32_t aValue) {
  _this->ItemsScene6 = aValue;
}

// VN_EMBEDDED lists the members that Init, ReInit and Done handle; VN_OBJECTS names Device as the
// object reference of the class.
VN_DEFINE_CLASS(AcceleratorAccelerator, "Accelerator::Accelerator",
                VN_EMBEDDED(Background, Factory, PerformanceTimer, FramerateLabel, FramerateText,
                            CpuLoadLabel, CpuLoadText, ScenarioLabel, AcceleratorLabel, SceneTitle,
                            NextButton, SceneTimer, AcceleratorSwitch),
                VN_OBJECTS(Device), VN_SLOTS(), VN_REFS(), VN_STRINGS());
