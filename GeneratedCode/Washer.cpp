/*
 * Unit Washer: the settings object, the item classes, the drum selectors
 * and the washing-machine screen.
 */
#include "Washer.h"

#include "WasherStrings.h"
#include "VnUnitHelpers.h"

using namespace VnUnit;

namespace {

/* Height of an entry of a drum's main list: the band. */
constexpr int32_t kEntry = 96;
/* A vertical movement beyond this hands the finger to the slide handler. */
constexpr int32_t kTapSlack = 8;

// The seven colour stops of the temperature drum. Entry k's large item shades from stop k to stop
// k+1, so six entries need seven stops. TempColor and DrumLoad index the table only after checking
// that k lies in 0..5, so k+1 never passes 6.
constexpr VnColor kTempStops[7] = {WasherTempColor0, WasherTempColor1, WasherTempColor2,
                                   WasherTempColor3, WasherTempColor4, WasherTempColor5,
                                   WasherTempColor6};

/* An array read with the generated code's fatal index error. */
int32_t CheckedIndex(int32_t aIndex, int32_t aSize, int32_t aLine) {
  // Only an index in 0..aSize-1 is returned. Any other index prints the file, the caller's line,
  // the index and the size, then stops the program through VnPanic.
  if (aIndex < 0 || aIndex >= aSize) {
    VnPrint("[FATAL ERROR in %s:%d] Array index %d out of bounds %d\n", "GeneratedCode/Washer.cpp",
            aLine, aIndex, aSize);
    VnPanic();
  }
  return aIndex;
}
// Reads an element through CheckedIndex and passes the line of the use. The element count comes
// from sizeof, so aArray must be a true array and not a pointer, or the count is wrong.
#define WASHER_AT(aArray, aIndex) \
  (aArray)[CheckedIndex((aIndex), (int32_t)(sizeof(aArray) / sizeof((aArray)[0])), __LINE__)]

VnRect Rect(int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  return VnNewRect(aX1, aY1, aX2, aY2);
}

// Sets bounds, layout and colour of a rectangle in one call. It serves the bands, item
// backgrounds, edges and separators below.
void SetupRectangle(ViewsRectangle* aRect, VnRect aBounds, VnSet aLayout, VnColor aColor) {
  SetBounds(aRect, aBounds);
  SetLayout(aRect, aLayout);
  ViewsRectangle_OnSetColor(aRect, aColor);
}

// Sets a text view up completely. The font and the string are loaded from their resources here, so
// callers pass resource references and never loaded objects.
void SetupText(ViewsText* aText, VnRect aBounds, VnSet aLayout, VnBool aWrap, VnSet aAlignment,
               VnColor aColor, const VnVariantTable* aFont, const VnStringConstant* aString) {
  SetBounds(aText, aBounds);
  SetLayout(aText, aLayout);
  ViewsText_OnSetWrapText(aText, aWrap);
  ViewsText_OnSetAlignment(aText, aAlignment);
  ViewsText_OnSetColor(aText, aColor);
  ViewsText_OnSetFont(aText, Font(aFont));
  ViewsText_OnSetString(aText, VnLoadString(aString));
}

// Sets only timing, cycle count and cycle duration. Each caller sets the effect's values, outlet
// and slots itself.
void SetupEffect(EffectsInt32Effect* aEffect, int32_t aTiming, int32_t aCycles, int32_t aDuration) {
  EffectsEffect* effect = VnBase<EffectsEffect>(aEffect);
  EffectsEffect_OnSetTiming(effect, aTiming);
  EffectsEffect_OnSetNoOfCycles(effect, aCycles);
  EffectsEffect_OnSetCycleDuration(effect, aDuration);
}

// Builds an effect outlet from a getter and setter pair, so each value an effect produces is
// stored through the view's setter. The list form goes through the CoreGroup base, where a list's
// opacity lives.
VnRefOf<int32_t> OpacityOf(CoreVerticalList* aList) {
  return VN_REF(VnBase<CoreGroup>(aList), CoreGroup_OnGetOpacity, CoreGroup__OnSetOpacity);
}
VnRefOf<int32_t> OpacityOf(ViewsText* aText) {
  return VN_REF(aText, ViewsText_OnGetOpacity, ViewsText_OnSetOpacity);
}

// Reads the base group's field directly; writes go through the group's setter.
int32_t Opacity(CoreVerticalList* aList) { return VnBase<CoreGroup>(aList)->Opacity; }
void SetOpacity(CoreVerticalList* aList, int32_t aValue) {
  CoreGroup__OnSetOpacity(VnBase<CoreGroup>(aList), aValue);
}

/* Runs the effect anew from aFrom to aTo. */
void RunEffect(EffectsInt32Effect* aEffect, int32_t aFrom, int32_t aTo) {
  EffectsEffect* effect = VnBase<EffectsEffect>(aEffect);
  // Disabling first, then writing the endpoints and enabling again, lets a call interrupt a run
  // still in progress and start over from aFrom. Callers pass the target's current value as aFrom,
  // so the restarted animation starts where the view already is.
  EffectsEffect_OnSetEnabled(effect, 0);
  aEffect->Value1 = aFrom;
  aEffect->Value2 = aTo;
  EffectsEffect_OnSetEnabled(effect, 1);
}

// The quad is the handler's touch area, with corners clockwise from the top left. Example: Rect(0,
// 0, 46, 240) gives (0,0), (46,0), (46,240), (0,240).
void SetupTouchQuad(CoreSimpleTouchHandler* aHandler, VnRect aArea) {
  CoreQuadView* quad = VnBase<CoreQuadView>(aHandler);
  CoreQuadView__OnSetPoint1(quad, VnNewPoint(aArea.X1, aArea.Y1));
  CoreQuadView__OnSetPoint2(quad, VnNewPoint(aArea.X2, aArea.Y1));
  CoreQuadView__OnSetPoint3(quad, VnNewPoint(aArea.X2, aArea.Y2));
  CoreQuadView__OnSetPoint4(quad, VnNewPoint(aArea.X1, aArea.Y2));
}

// The snap step of kEntry vertically and 0 horizontally makes a slide come to rest with an entry
// in the band. The friction sets how quickly a flicked list slows down.
void SetupSlideHandler(CoreSlideTouchHandler* aHandler, VnRect aArea) {
  SetBounds(aHandler, aArea);
  CoreSlideTouchHandler_OnSetSnapNext(aHandler, VnNewPoint(0, kEntry));
  CoreSlideTouchHandler_OnSetFriction(aHandler, 0.1f);
}

// The list shows aEntries items of aItemClass, each aItemHeight tall, and calls aLoad to fill each
// item with its text. aOpacity is the list's starting opacity: 0 for the hidden neighbour lists,
// 255 for a visible main list.
void SetupList(CoreVerticalList* aList, VnRect aBounds, int32_t aOpacity, int32_t aItemHeight,
               int32_t aEntries, VnClass aItemClass, VnSlot aLoad) {
  SetBounds(aList, aBounds);
  SetOpacity(aList, aOpacity);
  CoreVerticalList_OnSetItemHeight(aList, aItemHeight);
  CoreVerticalList_OnSetNoOfItems(aList, aEntries);
  CoreVerticalList_OnSetItemClass(aList, aItemClass);
  aList->OnLoadItem = aLoad;
}

/*------------------------------------------------------------------------------
 * One drum as the algorithms see it: the members of a drum class, or of
 * one half of the time list.
 *----------------------------------------------------------------------------*/
struct Drum {
  // The drum's own group. DrumDrag uses it to reach the root when it hands a drag over.
  CoreGroup* Owner;
  // Scrolls Main; it receives a finger that DrumDrag hands over.
  CoreSlideTouchHandler* Slide;
  // Takes presses, small drags and taps. DrumDrag disables it for a real drag, and the end
  // handlers turn it back on.
  CoreSimpleTouchHandler* Touch;
  // The neighbour list above the band, 72 pixels tall in every drum here.
  CoreVerticalList* Top;
  // The list in the band; its scroll offset defines the chosen entry.
  CoreVerticalList* Main;
  CoreVerticalList* Bottom;
  // The effect that animates a tap's scroll.
  EffectsInt32Effect* Tap;
  int32_t Small; /* height of a neighbour row */
  // The number of entries. DrumTapTarget uses it as the upper limit.
  int32_t Entries;
};

/* The entry in the band. */
int32_t DrumIndex(const Drum& aDrum) { return VnDivInt32(aDrum.Main->ScrollOffset, -kEntry); }

/* The side lists follow the main list at s/96 of its speed: the top list
   ends with the entry before the chosen one, the bottom list begins with
   the one after it. */
void DrumFollow(const Drum& aDrum) {
  // The main offset is 0 on entry 0 and falls by 96 for each entry, as DrumIndex shows. Scaling it
  // by Small/96 gives the side lists the same travel, measured in their row height. The product is
  // formed unsigned, so it wraps instead of overflowing as a signed value. Example: 24-pixel rows
  // at offset -192 (entry 2) give -48.
  const int32_t scaled =
      VnDivInt32((int32_t)((uint32_t)aDrum.Small * (uint32_t)aDrum.Main->ScrollOffset), kEntry);
  // The top list's own height, 72 in every drum here. Adding it moves the entry before the chosen
  // one to the list's lower edge.
  const int32_t topHeight =
      VnBase<CoreRectView>(aDrum.Top)->Bounds.Y2 - VnBase<CoreRectView>(aDrum.Top)->Bounds.Y1;
  // Worked example, offset -192 with 24-pixel rows. The top list gets -48+72 = 24, so item 0 sits
  // at 24..48 and item 1 at 48..72. The bottom list gets -48-24 = -72, which puts item 3 at 0.
  // With 36-pixel rows the same entry gives 0 and -108, again with items 1 and 3 at the edges.
  CoreVerticalList_OnSetScrollOffset(aDrum.Top, (int32_t)((uint32_t)scaled + (uint32_t)topHeight));
  CoreVerticalList_OnSetScrollOffset(aDrum.Bottom,
                                     (int32_t)((uint32_t)scaled - (uint32_t)aDrum.Small));
}

/* More than 8 pixels up or down: the finger goes to the slide handler. */
void DrumDrag(const Drum& aDrum) {
  // The difference is taken in 64 bits, so positions near the int32 limits cannot overflow. Within
  // ±8 pixels the finger stays with the touch handler and can still end as a tap.
  const int64_t dy = (int64_t)aDrum.Touch->CurrentPos.Y - aDrum.Touch->HittingPos.Y;
  if (dy <= kTapSlack && dy >= -kTapSlack) return;
  // Hands the cursor to the slide handler, which carries on the gesture as a scroll. Without a
  // root nothing is handed over, but the touch handler is still disabled.
  if (CoreRoot* root = CoreView__GetRoot(VnBase<CoreView>(aDrum.Owner)))
    CoreRoot_DeflectCursor(root, VnBase<CoreView>(aDrum.Slide), VnNewPoint(0, 0));
  // The handler stays off until DrumEnd or WasherTimeList_OnEnd enables it again.
  CoreSimpleTouchHandler_OnSetEnabled(aDrum.Touch, 0);
}

/* The rows the tap lies from the band: the neighbour row under the finger,
   counted from 1 next to the band (negative above it); 0 on the band, on a
   deflected finger or while the neighbours are not fully shown. */
int32_t DrumTapDelta(const Drum& aDrum) {
  CoreSimpleTouchHandler* touch = aDrum.Touch;
  // Only the top list's opacity is checked: the fades drive it, and the animate handlers copy it
  // to the other neighbour lists.
  if (touch->AutoDeflected || Opacity(aDrum.Top) != 255) return 0;
  const VnRect main = VnBase<CoreRectView>(aDrum.Main)->Bounds;
  const int32_t y = touch->CurrentPos.Y;
  // Above the band the distance is counted from Y1-1, so the row touching the band is -1. With Y1
  // at 72 and 24-pixel rows, y 71 and y 48 give -1 and y 47 gives -2. The numerator is never
  // negative, and it is subtracted in 64 bits.
  if (y < main.Y1) return -VnDivInt32((int32_t)((int64_t)main.Y1 - 1 - y), aDrum.Small) - 1;
  // Below the band, with Y2 at 168 and 24-pixel rows: y 168..191 gives 1 and y 192 gives 2.
  if (y >= main.Y2) return VnDivInt32((int32_t)((int64_t)y - main.Y2), aDrum.Small) + 1;
  return 0;
}

/* The entry a tap selects, or -1 when it selects none (the band, a row
   beyond the first or last entry). */
int32_t DrumTapTarget(const Drum& aDrum) {
  const int32_t delta = DrumTapDelta(aDrum);
  if (delta == 0) return -1;
  // Examples: on entry 0, a tap on row -1 gives -1, which selects nothing. On entry 7 of 8, row +1
  // gives 8, which also selects nothing. The sum is taken in 64 bits.
  const int64_t target = (int64_t)DrumIndex(aDrum) + delta;
  return target >= 0 && target < aDrum.Entries ? (int32_t)target : -1;
}

/* Scrolls the main list to the entry with the tap effect; aDone follows
   when it is there. */
void DrumScrollTo(const Drum& aDrum, int32_t aEntry, EffectsInt32Effect* aEffect, VnSlot aDone) {
  // The list animates to the entry with aEffect and signals aDone once it is shown. Callers pass
  // VnNullSlot where nothing should follow.
  CoreVerticalList_EnsureVisible(aDrum.Main, aEntry, 1, aEffect, aDone);
}

/* The press: the neighbours fade in, the caption out. */
void DrumPress(const Drum& aDrum, EffectsInt32Effect* aFadeIn, EffectsInt32Effect* aFadeOut,
               ViewsText* aCaption, EffectsInt32Effect* aCaptionEffect) {
  // The fade-in starts only while the neighbours are not fully shown and it is not already
  // running, so repeated presses during a fade do not restart it.
  const int32_t shown = Opacity(aDrum.Top);
  if (shown != 255 && !VnBase<EffectsEffect>(aFadeIn)->Enabled) RunEffect(aFadeIn, shown, 255);
  // Stops a pending or running fade-out, which waits through a long initial delay, so the
  // neighbours do not vanish under the finger.
  EffectsEffect_OnSetEnabled(VnBase<EffectsEffect>(aFadeOut), 0);
  // Starts from the caption's current opacity, so a caption still fading back in fades out from
  // where it is.
  RunEffect(aCaptionEffect, aCaption->Opacity, 0);
}

/* The neighbours fade after their delay; the caption comes back. */
void DrumSettle(const Drum& aDrum, EffectsInt32Effect* aFadeOut, ViewsText* aCaption,
                EffectsInt32Effect* aCaptionEffect) {
  // Both effects start from the current values. The fade-out's initial delay, set in the drum's
  // init, keeps the neighbours visible for that time after the gesture ends.
  RunEffect(aFadeOut, Opacity(aDrum.Top), 0);
  RunEffect(aCaptionEffect, aCaption->Opacity, 255);
}

/* An item of class T loaded with aText and sized to the list's item. */
template <class T>
void LoadItem(CoreVerticalList* aList, VnString aText) {
  // The list's current View is the item being loaded. A missing view, or one of another class,
  // loads nothing.
  T* item = aList->View ? VnCast<T>(VnObj(aList->View)) : nullptr;
  if (!item) return;
  // Caption keeps its own shared copy of the text, beside the copy Text displays.
  item->Caption = VnShareString(aText);
  ViewsText_OnSetString(&item->Text, aText);
  CoreRectView* view = VnBase<CoreRectView>(item);
  // Keeps the item's origin and takes the list's item size, so one item class fits the width and
  // height the list gives it.
  CoreRectView__OnSetBounds(view, VnSetRectSize(view->Bounds, aList->ItemSize));
}

/* The name of an entry, empty outside the names. */
VnString EntryName(const VnString* aNames, int32_t aCount, int32_t aEntry) {
  // Neighbour rows beyond the first or last entry ask for such names. aCount must not exceed the
  // array's length.
  return aEntry >= 0 && aEntry < aCount ? aNames[aEntry] : VnString();
}

/*------------------------------------------------------------------------------
 * What differs between the four drum classes.
 *----------------------------------------------------------------------------*/
template <class D>
struct DrumTraits;

// kWidth is the drum's width in pixels. kEntries must equal both the length of the names array and
// the device setter's maximum plus one: 8 programmes, clamped to 0..7. kSmall is the neighbour row
// height. The slot members let DrumInit wire each drum's own entry points generically.
template <>
struct DrumTraits<WasherProgList> {
  typedef WasherProgItemL Large;
  typedef WasherProgItemS Small;
  static constexpr int32_t kWidth = 126, kEntries = 8, kSmall = 24;
  // The caption lies across the top of the band: y 70..100, with the band starting at 72.
  static constexpr VnRect kCaption = {10, 70, 110, 100};
  static constexpr bool kTemp = false;
  // True only for this drum. DrumRelease then stores the tapped entry before the scroll runs,
  // instead of waiting for DrumEnd.
  static constexpr bool kStoresAtTap = true;
  static const VnStringConstant* Caption() { return &WasherCaptionProgram; }
  static const VnString* Names(WasherDeviceClass* aDevice) { return aDevice->ProgramNames; }
  static int32_t Number(WasherDeviceClass* aDevice) { return aDevice->ProgramNumber; }
  static void Store(WasherDeviceClass* aDevice, int32_t aValue) {
    WasherDeviceClass_OnSetProgramNumber(aDevice, aValue);
  }
  static constexpr auto Start = WasherProgList_OnStart;
  static constexpr auto End = WasherProgList_OnEnd;
  static constexpr auto Release = WasherProgList_OnRelease;
  static constexpr auto DragSlot = WasherProgList_OnDrag;
  static constexpr auto Update = WasherProgList_OnUpdate;
  static constexpr auto Animate = WasherProgList_onAnimate;
  static constexpr auto LoadTop = WasherProgList_OnLoadTop;
  static constexpr auto LoadMain = WasherProgList_OnLoadMain;
  static constexpr auto LoadBottom = WasherProgList_OnLoadBottom;
};

// kTemp switches on the value text, the colour outlet, the gradient items and a main list that
// starts hidden. There are six entries, and the setter clamps to 0..5.
template <>
struct DrumTraits<WasherTempList> {
  typedef WasherTempItemL Large;
  typedef WasherTempItemS Small;
  static constexpr int32_t kWidth = 46, kEntries = 6, kSmall = 24;
  static constexpr VnRect kCaption = {5, 70, 45, 100};
  static constexpr bool kTemp = true;
  static constexpr bool kStoresAtTap = false;
  static const VnStringConstant* Caption() { return &WasherCaptionTemp; }
  static const VnString* Names(WasherDeviceClass* aDevice) { return aDevice->TempNames; }
  static int32_t Number(WasherDeviceClass* aDevice) { return aDevice->TempNumber; }
  static void Store(WasherDeviceClass* aDevice, int32_t aValue) {
    WasherDeviceClass_OnSetTempNumber(aDevice, aValue);
  }
  static constexpr auto Start = WasherTempList_OnStart;
  static constexpr auto End = WasherTempList_OnEnd;
  static constexpr auto Release = WasherTempList_OnRelease;
  static constexpr auto DragSlot = WasherTempList_OnDrag;
  static constexpr auto Update = WasherTempList_OnUpdate;
  static constexpr auto Animate = WasherTempList_onAnimate;
  static constexpr auto LoadTop = WasherTempList_OnLoadTop;
  static constexpr auto LoadMain = WasherTempList_OnLoadMain;
  static constexpr auto LoadBottom = WasherTempList_OnLoadBottom;
};

// Seven entries; the setter clamps to 0..6.
template <>
struct DrumTraits<WasherSpinList> {
  typedef WasherSpinItemL Large;
  typedef WasherSpinItemS Small;
  static constexpr int32_t kWidth = 46, kEntries = 7, kSmall = 24;
  static constexpr VnRect kCaption = {5, 70, 45, 100};
  static constexpr bool kTemp = false;
  static constexpr bool kStoresAtTap = false;
  static const VnStringConstant* Caption() { return &WasherCaptionSpin; }
  static const VnString* Names(WasherDeviceClass* aDevice) { return aDevice->SpinNames; }
  static int32_t Number(WasherDeviceClass* aDevice) { return aDevice->SpinNumber; }
  static void Store(WasherDeviceClass* aDevice, int32_t aValue) {
    WasherDeviceClass_OnSetSpinNumber(aDevice, aValue);
  }
  static constexpr auto Start = WasherSpinList_OnStart;
  static constexpr auto End = WasherSpinList_OnEnd;
  static constexpr auto Release = WasherSpinList_OnRelease;
  static constexpr auto DragSlot = WasherSpinList_OnDrag;
  static constexpr auto Update = WasherSpinList_OnUpdate;
  static constexpr auto Animate = WasherSpinList_onAnimate;
  static constexpr auto LoadTop = WasherSpinList_OnLoadTop;
  static constexpr auto LoadMain = WasherSpinList_OnLoadMain;
  static constexpr auto LoadBottom = WasherSpinList_OnLoadBottom;
};

// The widest of the narrow drums. Its neighbour rows are 36 pixels tall, so each 72-pixel
// neighbour list shows two rows where the other drums show three. There are six entries, clamped
// to 0..5.
template <>
struct DrumTraits<WasherOptList> {
  typedef WasherOptItemL Large;
  typedef WasherOptItemS Small;
  static constexpr int32_t kWidth = 92, kEntries = 6, kSmall = 36;
  static constexpr VnRect kCaption = {5, 70, 85, 100};
  static constexpr bool kTemp = false;
  static constexpr bool kStoresAtTap = false;
  static const VnStringConstant* Caption() { return &WasherCaptionOptions; }
  static const VnString* Names(WasherDeviceClass* aDevice) { return aDevice->OptionNames; }
  static int32_t Number(WasherDeviceClass* aDevice) { return aDevice->OptionNumber; }
  static void Store(WasherDeviceClass* aDevice, int32_t aValue) {
    WasherDeviceClass_OnSetOptionNumber(aDevice, aValue);
  }
  static constexpr auto Start = WasherOptList_OnStart;
  static constexpr auto End = WasherOptList_OnEnd;
  static constexpr auto Release = WasherOptList_OnRelease;
  static constexpr auto DragSlot = WasherOptList_OnDrag;
  static constexpr auto Update = WasherOptList_OnUpdate;
  static constexpr auto Animate = WasherOptList_onAnimate;
  static constexpr auto LoadTop = WasherOptList_OnLoadTop;
  static constexpr auto LoadMain = WasherOptList_OnLoadMain;
  static constexpr auto LoadBottom = WasherOptList_OnLoadBottom;
};

// Built afresh on each call from pointers into the drum. Nothing is stored, so the view always
// matches the members.
template <class D>
Drum DrumOf(D* aDrum) {
  typedef DrumTraits<D> T;
  return Drum{VnBase<CoreGroup>(aDrum),
              &aDrum->SlideTouchHandler,
              &aDrum->TouchHandler,
              &aDrum->TopList,
              &aDrum->MainList,
              &aDrum->BottomList,
              &aDrum->TapEffect,
              T::kSmall,
              T::kEntries};
}

/* The members' settings and the views added in member order. */
template <class D>
void DrumInit(D* _this) {
  typedef DrumTraits<D> T;
  const int32_t w = T::kWidth;
  CoreGroup* group = VnBase<CoreGroup>(_this);
  // Each drum is 240 pixels tall: top list 0..72, band and main list 72..168 (one 96-pixel entry),
  // bottom list 168..240. Both handlers cover the whole drum.
  SetBounds(_this, Rect(0, 0, w, 240));
  // Each class here gets its Device through the WasherDevice descriptor. The drum reads its names
  // and number from it and stores into it.
  _this->Device = VnAutoObject<WasherDeviceClass>(&WasherDevice);

  SetupSlideHandler(&_this->SlideTouchHandler, Rect(0, 0, w, 240));
  // The slide handler's start is the same Start slot as the touch handler's press, so both a press
  // and a slide show the neighbours.
  _this->SlideTouchHandler.OnStart = VN_SLOT(_this, T::Start);
  _this->SlideTouchHandler.OnEnd = VN_SLOT(_this, T::End);
  SetupTouchQuad(&_this->TouchHandler, Rect(0, 0, w, 240));
  _this->TouchHandler.OnPress = VN_SLOT(_this, T::Start);
  _this->TouchHandler.OnDrag = VN_SLOT(_this, T::DragSlot);
  _this->TouchHandler.OnRelease = VN_SLOT(_this, T::Release);
  // The band sits behind the lists at the main list's bounds.
  SetupRectangle(&_this->Band, Rect(0, 72, w, 168), 63, WasherButtonBgColor);
  SetupList(&_this->BottomList, Rect(0, 168, w, 240), 0, T::kSmall, T::kEntries,
            VN_CLASS(typename T::Small), VN_SLOT(_this, T::LoadBottom));
  // The temperature drum's main list starts hidden. At rest ValueText shows the value, and
  // DrumAnimate brings the list in together with the neighbours.
  SetupList(&_this->MainList, Rect(0, 72, w, 168), T::kTemp ? 0 : 255, kEntry, T::kEntries,
            VN_CLASS(typename T::Large), VN_SLOT(_this, T::LoadMain));
  // Links the slide handler to the main list it scrolls. OnUpdate then moves the side lists after
  // each change of the scroll.
  CoreVerticalList_OnSetSlideHandler(&_this->MainList, &_this->SlideTouchHandler);
  _this->MainList.OnUpdate = VN_SLOT(_this, T::Update);
  SetupList(&_this->TopList, Rect(0, 0, w, 72), 0, T::kSmall, T::kEntries,
            VN_CLASS(typename T::Small), VN_SLOT(_this, T::LoadTop));

  SetupEffect(&_this->FadeInEffect, 23, 1, 300);
  // Both fades write the top list's opacity. Their OnAnimate handler, DrumAnimate, copies the
  // value to the other faded views.
  _this->FadeInEffect.Outlet = OpacityOf(&_this->TopList);
  VnBase<EffectsEffect>(&_this->FadeInEffect)->OnAnimate = VN_SLOT(_this, T::Animate);
  SetupText(&_this->CaptionText, T::kCaption, 0x14, 0, 17, WasherCaptionColor, &WasherDescrFont,
            T::Caption());
  SetupEffect(&_this->CaptionEffect, 25, 1, 200);
  _this->CaptionEffect.Outlet = OpacityOf(&_this->CaptionText);
  if constexpr (T::kTemp) {
    // The value text covers the band in the large font. It starts with the first temperature name,
    // coloured with a blend of stops 0 and 1, until DrumEnd and DrumUpdate change it.
    ViewsText* value = &_this->ValueText;
    SetBounds(value, Rect(0, 72, 46, 168));
    SetLayout(value, 59);
    ViewsText_OnSetAlignment(value, 18);
    ViewsText_OnSetFont(value, Font(&WasherListFontL));
    ViewsText_OnSetString(value, _this->Device->TempNames[0]);
    ViewsText_OnSetColor(value, VnBlendColor(WasherTempColor0, WasherTempColor1));
  }
  // The fade-out is set up once with its fixed range of 255 to 0 and its initial delay. DrumSettle
  // restarts it from the current opacity.
  SetupEffect(&_this->FadeOutEffect, 23, 1, 1000);
  EffectsEffect_OnSetInitialDelay(VnBase<EffectsEffect>(&_this->FadeOutEffect), 2000);
  _this->FadeOutEffect.Value1 = 255;
  _this->FadeOutEffect.Value2 = 0;
  _this->FadeOutEffect.Outlet = OpacityOf(&_this->TopList);
  VnBase<EffectsEffect>(&_this->FadeOutEffect)->OnAnimate = VN_SLOT(_this, T::Animate);
  // TapEffect animates tap scrolls. AutoEffect gets only timing and duration and animates the
  // steps of DrumAutoStep.
  SetupEffect(&_this->TapEffect, 23, 1, 200);
  EffectsEffect_OnSetTiming(VnBase<EffectsEffect>(&_this->AutoEffect), 23);
  EffectsEffect_OnSetCycleDuration(VnBase<EffectsEffect>(&_this->AutoEffect), 300);

  // AddTo puts each view at the top of the stack, so later views draw over earlier ones. The
  // handlers are lowest, then the band and the lists, with the caption and value text on top.
  AddTo(group, &_this->SlideTouchHandler);
  AddTo(group, &_this->TouchHandler);
  AddTo(group, &_this->Band);
  AddTo(group, &_this->BottomList);
  AddTo(group, &_this->MainList);
  AddTo(group, &_this->TopList);
  AddTo(group, &_this->CaptionText);
  if constexpr (T::kTemp) AddTo(group, &_this->ValueText);
}

/* Embedded members in member order. */
template <class D, class F>
void DrumMembers(D* _this, F aEach) {
  // Must list the same members as the class's VN_EMBEDDED declaration. The drum macros run member
  // init, reinit and release through it, so a member left out here is skipped in all three.
  aEach(&_this->SlideTouchHandler);
  aEach(&_this->TouchHandler);
  aEach(&_this->Band);
  aEach(&_this->BottomList);
  aEach(&_this->MainList);
  aEach(&_this->TopList);
  aEach(&_this->FadeInEffect);
  aEach(&_this->CaptionText);
  aEach(&_this->CaptionEffect);
  if constexpr (DrumTraits<D>::kTemp) aEach(&_this->ValueText);
  aEach(&_this->FadeOutEffect);
  aEach(&_this->TapEffect);
  aEach(&_this->AutoEffect);
}

template <class D>
void DrumStart(D* _this) {
  // Runs on a press, at the start of a slide and on each auto step posted by DrumAutoStep.
  DrumPress(DrumOf(_this), &_this->FadeInEffect, &_this->FadeOutEffect, &_this->CaptionText,
            &_this->CaptionEffect);
}

template <class D>
void DrumEnd(D* _this) {
  typedef DrumTraits<D> T;
  const Drum drum = DrumOf(_this);
  // Stores the entry in the band. The device setter clamps the value and notifies observers only
  // on a change.
  T::Store(_this->Device, DrumIndex(drum));
  // The value text is read back from the stored, clamped number, so it names what the device
  // holds. WASHER_AT stops the program on an index outside the six names.
  if constexpr (T::kTemp)
    ViewsText_OnSetString(&_this->ValueText,
                          WASHER_AT(_this->Device->TempNames, _this->Device->TempNumber));
  DrumSettle(drum, &_this->FadeOutEffect, &_this->CaptionText, &_this->CaptionEffect);
  // Turns back on the touch handler that DrumDrag may have disabled.
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandler, 1);
}

/* A tap. The programme drum stores the target at once (only an entry it
   scrolls to) and lets the neighbours fade; the others rest when the
   scroll ends, or at once when there is nothing to scroll to. */
template <class D>
void DrumRelease(D* _this) {
  typedef DrumTraits<D> T;
  const Drum drum = DrumOf(_this);
  const int32_t target = DrumTapTarget(drum);
  if constexpr (T::kStoresAtTap) {
    if (target >= 0) {
      // Stores before scrolling, so observers of the programme number, such as the screen's
      // background, react while the drum still moves.
      T::Store(_this->Device, target);
      DrumScrollTo(drum, target, &_this->TapEffect, VnNullSlot);
    }
    // The settle runs at once, even after a tap that selects nothing.
    DrumSettle(drum, &_this->FadeOutEffect, &_this->CaptionText, &_this->CaptionEffect);
  } else {
    // The other drums store in DrumEnd. DrumEnd runs as the scroll's done slot, or directly when
    // there is no target, and it also re-enables the touch handler.
    if (target >= 0)
      DrumScrollTo(drum, target, &_this->TapEffect, VN_SLOT(_this, T::End));
    else
      DrumEnd(_this);
  }
}

/* The value colour of the temperature drum: midway between two stops
   when resting on an entry. */
VnColor TempColor(int32_t aScrollOffset) {
  // p grows by 96 for each entry, starting from 48 at entry 0. k picks the stop pair, and f is the
  // way across it in 0..255. At rest on entry k, p = 48+96k gives pair k and f = 12240/96 = 127,
  // about midway. The subtraction is unsigned, so it wraps instead of overflowing.
  const int32_t p = (int32_t)(48u - (uint32_t)aScrollOffset);
  const int32_t k = VnDivInt32(p, kEntry);
  int32_t f = VnDivInt32(VnModInt32(p, kEntry) * 255, kEntry);
  // Where the remainder comes out negative, f is held at 0.
  if (f < 0) f = 0;
  // Outside 0..5 there is no stop pair, so the last stop is used.
  if (k < 0 || k > 5) return kTempStops[6];
  const VnColor a = kTempStops[k], b = kTempStops[k + 1];
  // A linear mix for each channel: f 0 gives a, and 255 gives b. Example: channel values 100 and
  // 200 at f 127 give (100*128 + 200*127)/255 = 149.
  auto mix = [f](int32_t aFrom, int32_t aTo) {
    return VnDivInt32(aFrom * (255 - f) + aTo * f, 255);
  };
  return VnNewColor(mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue), 255);
}

template <class D>
void DrumUpdate(D* _this) {
  DrumFollow(DrumOf(_this));
  if constexpr (DrumTraits<D>::kTemp) {
    // The colour follows the live scroll offset, so it changes continuously during a slide.
    const VnColor color = TempColor(_this->MainList.ScrollOffset);
    ViewsText_OnSetColor(&_this->ValueText, color);
    // The outlet is optional. The screen binds it to its border's colour, so the border takes the
    // temperature colour.
    if (_this->ColorOutlet.Object) VnOnSet(_this->ColorOutlet, color);
  }
}

template <class D>
void DrumAnimate(D* _this) {
  const int32_t shown = Opacity(&_this->TopList);
  // The fades write only the top list; this copies the value on each animation step.
  SetOpacity(&_this->BottomList, shown);
  if constexpr (DrumTraits<D>::kTemp) {
    SetOpacity(&_this->MainList, shown);
    // The value text fades the opposite way: neighbours at 255 give it 0, and neighbours at 0 give
    // it 255.
    ViewsText_OnSetOpacity(&_this->ValueText, 255 - shown);
  }
}

template <class D>
void DrumLoad(D* _this, CoreVerticalList* aList, bool aLarge) {
  typedef DrumTraits<D> T;
  // Item can lie outside the names for neighbour rows past either end; such rows load empty.
  const VnString text = EntryName(T::Names(_this->Device), T::kEntries, aList->Item);
  if (!aLarge) {
    LoadItem<typename T::Small>(aList, text);
    return;
  }
  LoadItem<typename T::Large>(aList, text);
  if constexpr (T::kTemp) {
    /* A vertical gradient from the entry's stop to the next one's. */
    WasherTempItemL* item = aList->View ? VnCast<WasherTempItemL>(VnObj(aList->View)) : nullptr;
    const int32_t k = aList->Item;
    // k+1 indexes the seven stops, so k must lie in 0..5. A missing item is left alone.
    if (!item || k < 0 || k > 5) return;
    item->TopColor = kTempStops[k];
    item->BottomColor = kTempStops[k + 1];
    // The top corners take the entry's stop and the bottom corners the next entry's stop, giving a
    // vertical gradient.
    ViewsRectangle_OnSetColorTL(&item->Background, item->TopColor);
    ViewsRectangle_OnSetColorTR(&item->Background, item->TopColor);
    ViewsRectangle_OnSetColorBR(&item->Background, item->BottomColor);
    ViewsRectangle_OnSetColorBL(&item->Background, item->BottomColor);
  }
}

template <class D>
void DrumAutoStep(D* _this) {
  typedef DrumTraits<D> T;
  // Posted, so Start runs later, as on a press: the neighbours fade in and the caption fades out.
  // The scroll begins here at once.
  VnPostSignal(VN_SLOT(_this, T::Start), VnObj(_this));
  const int32_t number = T::Number(_this->Device);
  // Wraps to the first entry. Example: programme 7 of 8 gives 0, and 3 gives 4.
  const int32_t next = number >= T::kEntries - 1 ? 0 : number + 1;
  // End runs when the scroll arrives. It stores the entry and lets the neighbours settle.
  DrumScrollTo(DrumOf(_this), next, &_this->AutoEffect, VN_SLOT(_this, T::End));
}

}  // namespace

/*------------------------------------------------------------------------------
 * The settings
 *----------------------------------------------------------------------------*/

void WasherDeviceClass__Init(WasherDeviceClass* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // The names in entry order. Each array's length must equal its drum's kEntries and its setter's
  // maximum plus one. The programme order also matches kBackgrounds.
  static const VnStringConstant* const programs[8] = {
      &WasherProgramHot,  &WasherProgramEasyCare, &WasherProgramDelicates, &WasherProgramSportswear,
      &WasherProgramWool, &WasherProgramEco,      &WasherProgramDrain,     &WasherProgramSpin};
  static const VnStringConstant* const temps[6] = {&WasherTempCold, &WasherTemp30, &WasherTemp40,
                                                   &WasherTemp50,   &WasherTemp60, &WasherTemp95};
  static const VnStringConstant* const spins[7] = {
      &WasherSpinNone, &WasherSpinShort, &WasherSpin400, &WasherSpin800,
      &WasherSpin1000, &WasherSpin1200,  &WasherSpin1400};
  static const VnStringConstant* const options[6] = {
      &WasherOptionNone,       &WasherOptionShort,        &WasherOptionExtraSpinning,
      &WasherOptionPreWashing, &WasherOptionExtraRinsing, &WasherOptionWrinkleResistance};
  // Each name is loaded once and kept as a shared string. The four arrays are the strings the
  // class declares below.
  for (int32_t i = 0; i < 8; i++) _this->ProgramNames[i] = VnShareString(VnLoadString(programs[i]));
  for (int32_t i = 0; i < 6; i++) _this->TempNames[i] = VnShareString(VnLoadString(temps[i]));
  for (int32_t i = 0; i < 7; i++) _this->SpinNames[i] = VnShareString(VnLoadString(spins[i]));
  for (int32_t i = 0; i < 6; i++) _this->OptionNames[i] = VnShareString(VnLoadString(options[i]));
}
void WasherDeviceClass__ReInit(WasherDeviceClass* _this) { VnReInitSuper(_this); }
void WasherDeviceClass__Done(WasherDeviceClass* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(WasherDeviceClass, "Washer::DeviceClass", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS(ProgramNames, TempNames, SpinNames, OptionNames));

// These getters serve as the getter halves of the references built by VN_REF for the setters
// below.
int32_t WasherDeviceClass_OnGetProgramNumber(WasherDeviceClass* _this) {
  return _this->ProgramNumber;
}
int32_t WasherDeviceClass_OnGetTempNumber(WasherDeviceClass* _this) { return _this->TempNumber; }
int32_t WasherDeviceClass_OnGetOptionNumber(WasherDeviceClass* _this) {
  return _this->OptionNumber;
}
int32_t WasherDeviceClass_OnGetHour(WasherDeviceClass* _this) { return _this->Hour; }
int32_t WasherDeviceClass_OnGetMinute(WasherDeviceClass* _this) { return _this->Minute; }
int32_t WasherDeviceClass_OnGetSpinNumber(WasherDeviceClass* _this) { return _this->SpinNumber; }

/* Clamps, and on a change stores and notifies the property's observers. */
#define WASHER_DEVICE_SETTER(aField, aMax)                                                         \
  void WasherDeviceClass_OnSet##aField(WasherDeviceClass* _this, int32_t aValue) {                 \
    StoreAndNotify(&_this->aField, Clamp(aValue, 0, aMax),                                       \
                   VN_REF(_this, WasherDeviceClass_OnGet##aField, WasherDeviceClass_OnSet##aField)); \
  }
// The ranges are programme 0..7, temperature 0..5, option 0..5, hour 0..23, minute 0..59 and spin
// 0..6. Examples: OnSetHour(30) stores 23, and OnSetMinute(-5) stores 0. Storing the current value
// again notifies no one.
WASHER_DEVICE_SETTER(ProgramNumber, 7)
WASHER_DEVICE_SETTER(TempNumber, 5)
WASHER_DEVICE_SETTER(OptionNumber, 5)
WASHER_DEVICE_SETTER(Hour, 23)
WASHER_DEVICE_SETTER(Minute, 59)
WASHER_DEVICE_SETTER(SpinNumber, 6)
#undef WASHER_DEVICE_SETTER

void WasherDevice__Init(XObject* aObject) { (void)aObject; }
void WasherDevice__ReInit(XObject* aObject) { (void)aObject; }
// The descriptor every class here passes to VnAutoObject to get its Device. Its init and reinit
// hooks do nothing.
static const VnAutoObjectProcs WasherDeviceProcs = {WasherDevice__Init, WasherDevice__ReInit};
const VnAutoObjectDescriptor WasherDevice = {&WasherDeviceProcs, 1, nullptr};

/*------------------------------------------------------------------------------
 * Items
 *----------------------------------------------------------------------------*/

namespace {

/* An item's own size (the lists give it their width and item height) and
   its text. */
void ItemInit(CoreGroup* aItem, int32_t aWidth, int32_t aHeight, ViewsText* aText,
              VnRect aTextBounds, VnBool aWrap, VnSet aAlignment, VnColor aColor,
              const VnVariantTable* aFont, const VnStringConstant* aPlaceholder) {
  // The item is sized from the origin. The text bounds are in the item's own coordinates.
  SetBounds(aItem, Rect(0, 0, aWidth, aHeight));
  SetupText(aText, aTextBounds, 59, aWrap, aAlignment, aColor, aFont, aPlaceholder);
}

/* The background of a small item and a vertical edge (left or right). */
void ItemBackground(CoreGroup* aItem, ViewsRectangle* aBackground) {
  // Reads the item's bounds, so the item's SetBounds must come first. The background covers the
  // whole item.
  const VnRect bounds = VnBase<CoreRectView>(aItem)->Bounds;
  SetupRectangle(aBackground, Rect(0, 0, bounds.X2 - bounds.X1, bounds.Y2 - bounds.Y1), 63,
                 WasherListBgColor);
}
void ItemEdge(CoreGroup* aItem, ViewsRectangle* aEdge, bool aRight, int32_t aWidth,
              VnColor aColor) {
  const VnRect bounds = VnBase<CoreRectView>(aItem)->Bounds;
  const int32_t w = bounds.X2 - bounds.X1, h = bounds.Y2 - bounds.Y1;
  // Example: a 46 by 24 item with a 2-pixel right edge gets Rect(44, 0, 46, 24). A 1-pixel left
  // edge on a 63-wide item gets Rect(0, 0, 1, 24). The layout value differs by side.
  SetupRectangle(aEdge, aRight ? Rect(w - aWidth, 0, w, h) : Rect(0, 0, aWidth, h),
                 aRight ? 58 : 54, aColor);
}

}  // namespace

/* The large items: text only. */
#define WASHER_TEXT_ITEM(aClass, aName, aWidth, aHeight, aTextBounds, aWrap, aAlign, aFont, aText) \
  void aClass##__Init(aClass* _this, XObject* aLink, uintptr_t aArg) {                             \
    VnInitSuper(_this, aLink, aArg);                                                               \
    VnInitObjectClass(_this);                                                                      \
    VnInitMember(&_this->Text, _this);                                                             \
    ItemInit(VnBase<CoreGroup>(_this), aWidth, aHeight, &_this->Text, aTextBounds, aWrap, aAlign,  \
             WasherButtonTextColor, aFont, aText);                                                 \
    AddTo(VnBase<CoreGroup>(_this), &_this->Text);                                                   \
  }                                                                                                \
  void aClass##__ReInit(aClass* _this) {                                                           \
    VnReInitSuper(_this);                                                                          \
    VnReInitMember(&_this->Text);                                                                  \
  }                                                                                                \
  void aClass##__Done(aClass* _this) {                                                             \
    VnDoneObjectClass(_this);                                                                      \
    VnDoneMember(&_this->Text);                                                                    \
    VnDoneSuper(_this);                                                                            \
  }                                                                                                \
  VN_DEFINE_CLASS(aClass, aName, VN_EMBEDDED(Text), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),           \
                  VN_STRINGS(Caption));

// The large items fill one 96-pixel band entry. Programme text starts 20 pixels in and wraps. The
// time digits use the XL font, and the hour's text stops at 53, where the colon begins.
WASHER_TEXT_ITEM(WasherProgItemL, "Washer::ProgItemL", 126, 96, Rect(20, 0, 126, 96), 1, 17,
                 &WasherListFontL, &WasherItemText)
/* (the spin drum's text 5 pixels in and 1 short of its right edge, where the
   separator runs: 10 pixels in, "short" did not fit its 36 pixels) */
WASHER_TEXT_ITEM(WasherSpinItemL, "Washer::SpinItemL", 46, 96, Rect(5, 0, 45, 96), 0, 17,
                 &WasherListFontM, &WasherItemText)
WASHER_TEXT_ITEM(WasherOptItemL, "Washer::OptItemL", 92, 96, Rect(10, 0, 92, 96), 1, 17,
                 &WasherListFontM, &WasherItemText)
WASHER_TEXT_ITEM(WasherHourItemL, "Washer::HourItemL", 63, 96, Rect(0, 0, 53, 96), 1, 20,
                 &WasherListFontXL, &WasherItemDigits)
WASHER_TEXT_ITEM(WasherMinItemL, "Washer::MinItemL", 63, 96, Rect(10, 0, 63, 96), 1, 17,
                 &WasherListFontXL, &WasherItemDigits)
#undef WASHER_TEXT_ITEM

void WasherTempItemL__Init(WasherTempItemL* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Text, _this);
  CoreGroup* group = VnBase<CoreGroup>(_this);
  // One band entry, 46 by 96, with a background rectangle under the centred value text.
  SetBounds(_this, Rect(0, 0, 46, 96));
  SetupRectangle(&_this->Background, Rect(0, 0, 46, 96), 63, WasherButtonBgColor);
  SetupText(&_this->Text, Rect(0, 0, 46, 96), 59, 0, 18, WasherListTextColor, &WasherListFontL,
            &WasherItemText);
  // These hold the gradient DrumLoad applies. Until then the background keeps its single colour.
  _this->TopColor = WasherListTextColor;
  _this->BottomColor = WasherListTextColor;
  // The background is added first, so the text draws over it.
  AddTo(group, &_this->Background);
  AddTo(group, &_this->Text);
}
void WasherTempItemL__ReInit(WasherTempItemL* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Text);
}
void WasherTempItemL__Done(WasherTempItemL* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Text);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(WasherTempItemL, "Washer::TempItemL", VN_EMBEDDED(Background, Text), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS(Caption));

/* Small items with a right edge (and a left one where named). */
#define WASHER_SMALL_ITEM_COMMON(aClass, aName, aEmbedded)                                   \
  VN_DEFINE_CLASS(aClass, aName, VN_EMBEDDED aEmbedded, VN_OBJECTS(), VN_SLOTS(), VN_REFS(), \
                  VN_STRINGS(Caption));

// The order matters: bounds first, then background and edge, which size themselves from the
// bounds, then text. The placeholder follows the alignment: digits for 18, which only the hour
// item uses, and words otherwise. The views stack background, edge, text from bottom to top.
#define WASHER_SMALL_ITEM(aClass, aName, aWidth, aHeight, aEdgeWidth, aEdgeColor, aTextBounds, \
                          aAlign)                                                              \
  void aClass##__Init(aClass* _this, XObject* aLink, uintptr_t aArg) {                         \
    VnInitSuper(_this, aLink, aArg);                                                           \
    VnInitObjectClass(_this);                                                                  \
    VnInitMember(&_this->Background, _this);                                                   \
    VnInitMember(&_this->RightEdge, _this);                                                    \
    VnInitMember(&_this->Text, _this);                                                         \
    CoreGroup* group = VnBase<CoreGroup>(_this);                                               \
    SetBounds(_this, Rect(0, 0, aWidth, aHeight));                                             \
    ItemBackground(group, &_this->Background);                                                 \
    ItemEdge(group, &_this->RightEdge, true, aEdgeWidth, aEdgeColor);                          \
    SetupText(&_this->Text, aTextBounds, 59, 1, aAlign, WasherListTextColor, &WasherListFontS, \
              aAlign == 18 ? &WasherItemDigits : &WasherItemText);                             \
    AddTo(group, &_this->Background);                                                            \
    AddTo(group, &_this->RightEdge);                                                             \
    AddTo(group, &_this->Text);                                                                  \
  }                                                                                            \
  void aClass##__ReInit(aClass* _this) {                                                       \
    VnReInitSuper(_this);                                                                      \
    VnReInitMember(&_this->Background);                                                        \
    VnReInitMember(&_this->RightEdge);                                                         \
    VnReInitMember(&_this->Text);                                                              \
  }                                                                                            \
  void aClass##__Done(aClass* _this) {                                                         \
    VnDoneObjectClass(_this);                                                                  \
    VnDoneMember(&_this->Background);                                                          \
    VnDoneMember(&_this->RightEdge);                                                           \
    VnDoneMember(&_this->Text);                                                                \
    VnDoneSuper(_this);                                                                        \
  }                                                                                            \
  WASHER_SMALL_ITEM_COMMON(aClass, aName, (Background, RightEdge, Text))

// The temperature, spin and option neighbour items have a 2-pixel edge in the list background
// colour and text from x 10. The option item is 36 tall to match its drum's kSmall.
WASHER_SMALL_ITEM(WasherTempItemS, "Washer::TempItemS", 46, 24, 2, WasherListBgColor,
                  Rect(10, 0, 46, 24), 17)
WASHER_SMALL_ITEM(WasherSpinItemS, "Washer::SpinItemS", 46, 24, 2, WasherListBgColor,
                  Rect(10, 0, 46, 24), 17)
WASHER_SMALL_ITEM(WasherOptItemS, "Washer::OptItemS", 92, 36, 2, WasherListBgColor,
                  Rect(10, 0, 92, 36), 17)
/* The hour's divider lies at its right edge, where the minutes begin. */
WASHER_SMALL_ITEM(WasherHourItemS, "Washer::HourItemS", 63, 24, 1, WasherButtonTextColor,
                  Rect(0, 0, 63, 24), 18)
#undef WASHER_SMALL_ITEM

/* Small items with edges on both sides. */
#define WASHER_TWO_EDGE_ITEM(aClass, aName, aWidth, aLeftWidth, aLeftColor, aTextBounds, aAlign, \
                             aText)                                                              \
  void aClass##__Init(aClass* _this, XObject* aLink, uintptr_t aArg) {                           \
    VnInitSuper(_this, aLink, aArg);                                                             \
    VnInitObjectClass(_this);                                                                    \
    VnInitMember(&_this->Background, _this);                                                     \
    VnInitMember(&_this->LeftEdge, _this);                                                       \
    VnInitMember(&_this->RightEdge, _this);                                                      \
    VnInitMember(&_this->Text, _this);                                                           \
    CoreGroup* group = VnBase<CoreGroup>(_this);                                                 \
    SetBounds(_this, Rect(0, 0, aWidth, 24));                                                    \
    ItemBackground(group, &_this->Background);                                                   \
    ItemEdge(group, &_this->LeftEdge, false, aLeftWidth, aLeftColor);                            \
    ItemEdge(group, &_this->RightEdge, true, 2, WasherListBgColor);                              \
    SetupText(&_this->Text, aTextBounds, 59, 1, aAlign, WasherListTextColor, &WasherListFontS,   \
              aText);                                                                            \
    AddTo(group, &_this->Background);                                                              \
    AddTo(group, &_this->LeftEdge);                                                                \
    AddTo(group, &_this->RightEdge);                                                               \
    AddTo(group, &_this->Text);                                                                    \
  }                                                                                              \
  void aClass##__ReInit(aClass* _this) {                                                         \
    VnReInitSuper(_this);                                                                        \
    VnReInitMember(&_this->Background);                                                          \
    VnReInitMember(&_this->LeftEdge);                                                            \
    VnReInitMember(&_this->RightEdge);                                                           \
    VnReInitMember(&_this->Text);                                                                \
  }                                                                                              \
  void aClass##__Done(aClass* _this) {                                                           \
    VnDoneObjectClass(_this);                                                                    \
    VnDoneMember(&_this->Background);                                                            \
    VnDoneMember(&_this->LeftEdge);                                                              \
    VnDoneMember(&_this->RightEdge);                                                             \
    VnDoneMember(&_this->Text);                                                                  \
    VnDoneSuper(_this);                                                                          \
  }                                                                                              \
  WASHER_SMALL_ITEM_COMMON(aClass, aName, (Background, LeftEdge, RightEdge, Text))

WASHER_TWO_EDGE_ITEM(WasherProgItemS, "Washer::ProgItemS", 126, 2, WasherListBgColor,
                     Rect(10, 0, 116, 24), 17, &WasherItemText)
WASHER_TWO_EDGE_ITEM(WasherMinItemS, "Washer::MinItemS", 63, 1, WasherButtonTextColor,
                     Rect(0, 0, 63, 24), 18, &WasherItemDigits)
#undef WASHER_TWO_EDGE_ITEM
#undef WASHER_SMALL_ITEM_COMMON

/*------------------------------------------------------------------------------
 * The four drums
 *----------------------------------------------------------------------------*/

#define WASHER_DRUM(aClass)                                                                      \
  void aClass##__Init(aClass* _this, XObject* aLink, uintptr_t aArg) {                           \
    VnInitSuper(_this, aLink, aArg);                                                             \
    VnInitObjectClass(_this);                                                                    \
    DrumMembers(_this, [_this](auto* aMember) { VnInitMember(aMember, _this); });                \
    DrumInit(_this);                                                                             \
  }                                                                                              \
  void aClass##__ReInit(aClass* _this) {                                                         \
    VnReInitSuper(_this);                                                                        \
    DrumMembers(_this, [](auto* aMember) { VnReInitMember(aMember); });                          \
  }                                                                                              \
  void aClass##__Done(aClass* _this) {                                                           \
    VnDoneObjectClass(_this);                                                                    \
    DrumMembers(_this, [](auto* aMember) { VnDoneMember(aMember); });                            \
    VnDoneSuper(_this);                                                                          \
  }                                                                                              \
  void aClass##_OnStart(aClass* _this, XObject*) { DrumStart(_this); }                           \
  void aClass##_OnEnd(aClass* _this, XObject*) { DrumEnd(_this); }                               \
  void aClass##_OnRelease(aClass* _this, XObject*) { DrumRelease(_this); }                       \
  void aClass##_OnDrag(aClass* _this, XObject*) { DrumDrag(DrumOf(_this)); }                     \
  void aClass##_OnUpdate(aClass* _this, XObject*) { DrumUpdate(_this); }                         \
  void aClass##_onAnimate(aClass* _this, XObject*) { DrumAnimate(_this); }                       \
  void aClass##_OnLoadTop(aClass* _this, XObject*) { DrumLoad(_this, &_this->TopList, false); }  \
  void aClass##_OnLoadMain(aClass* _this, XObject*) { DrumLoad(_this, &_this->MainList, true); } \
  void aClass##_OnLoadBottom(aClass* _this, XObject*) {                                          \
    DrumLoad(_this, &_this->BottomList, false);                                                  \
  }                                                                                              \
  void aClass##_AutoDemo(aClass* _this, XObject*) { DrumAutoStep(_this); }

WASHER_DRUM(WasherProgList)
WASHER_DRUM(WasherTempList)
WASHER_DRUM(WasherSpinList)
WASHER_DRUM(WasherOptList)
#undef WASHER_DRUM

VN_DEFINE_CLASS(WasherProgList, "Washer::ProgList",
                VN_EMBEDDED(SlideTouchHandler, TouchHandler, Band, BottomList, MainList, TopList,
                            FadeInEffect, CaptionText, CaptionEffect, FadeOutEffect, TapEffect,
                            AutoEffect),
                VN_OBJECTS(Device), VN_SLOTS(), VN_REFS(), VN_STRINGS());
// Only the temperature drum adds ValueText as an embedded member and ColorOutlet as a reference.
VN_DEFINE_CLASS(WasherTempList, "Washer::TempList",
                VN_EMBEDDED(SlideTouchHandler, TouchHandler, Band, BottomList, MainList, TopList,
                            FadeInEffect, CaptionText, CaptionEffect, ValueText, FadeOutEffect,
                            TapEffect, AutoEffect),
                VN_OBJECTS(Device), VN_SLOTS(), VN_REFS(ColorOutlet), VN_STRINGS());
VN_DEFINE_CLASS(WasherSpinList, "Washer::SpinList",
                VN_EMBEDDED(SlideTouchHandler, TouchHandler, Band, BottomList, MainList, TopList,
                            FadeInEffect, CaptionText, CaptionEffect, FadeOutEffect, TapEffect,
                            AutoEffect),
                VN_OBJECTS(Device), VN_SLOTS(), VN_REFS(), VN_STRINGS());
VN_DEFINE_CLASS(WasherOptList, "Washer::OptList",
                VN_EMBEDDED(SlideTouchHandler, TouchHandler, Band, BottomList, MainList, TopList,
                            FadeInEffect, CaptionText, CaptionEffect, FadeOutEffect, TapEffect,
                            AutoEffect),
                VN_OBJECTS(Device), VN_SLOTS(), VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * The finish time
 *----------------------------------------------------------------------------*/

namespace {

// The hour half has 24-pixel neighbour rows and 24 entries, matching the device's hour range
// 0..23.
Drum HourDrum(WasherTimeList* _this) {
  return Drum{VnBase<CoreGroup>(_this),
              &_this->SlideTouchHandlerH,
              &_this->TouchHandlerH,
              &_this->TopListH,
              &_this->MainListH,
              &_this->BottomListH,
              &_this->TapEffectH,
              24,
              24};
}
// The minute half has 60 entries, matching the device's minute range 0..59.
Drum MinuteDrum(WasherTimeList* _this) {
  return Drum{VnBase<CoreGroup>(_this),
              &_this->SlideTouchHandlerM,
              &_this->TouchHandlerM,
              &_this->TopListM,
              &_this->MainListM,
              &_this->BottomListM,
              &_this->TapEffectM,
              24,
              60};
}

/* One half of the time list: its lists at x aX1 to aX2, its handlers at
   aX1 to aTouchX2. */
void TimeDrumInit(WasherTimeList* _this, const Drum& aDrum, int32_t aX1, int32_t aX2, int32_t aTouchX2,
                  VnClass aLarge, VnClass aSmall, VnSlot aDrag, VnSlot aRelease, VnSlot aUpdate,
                  VnSlot aLoadTop, VnSlot aLoadMain, VnSlot aLoadBottom) {
  // Both halves share the time list's OnStart and OnEnd, so their neighbours show and hide
  // together.
  SetupSlideHandler(aDrum.Slide, Rect(aX1, 0, aTouchX2, 216));
  aDrum.Slide->OnStart = VN_SLOT(_this, WasherTimeList_OnStart);
  aDrum.Slide->OnEnd = VN_SLOT(_this, WasherTimeList_OnEnd);
  SetupTouchQuad(aDrum.Touch, Rect(aX1, 0, aTouchX2, 216));
  aDrum.Touch->OnPress = VN_SLOT(_this, WasherTimeList_OnStart);
  aDrum.Touch->OnDrag = aDrag;
  aDrum.Touch->OnRelease = aRelease;
  // The time lists are shorter than the drums: top 0..72, main 72..168, and bottom 168..216. The
  // bottom list is 48 pixels tall, which gives two 24-pixel rows.
  SetupList(aDrum.Bottom, Rect(aX1, 168, aX2, 216), 0, 24, aDrum.Entries, aSmall, aLoadBottom);
  SetupList(aDrum.Main, Rect(aX1, 72, aX2, 168), 255, kEntry, aDrum.Entries, aLarge, aLoadMain);
  CoreVerticalList_OnSetSlideHandler(aDrum.Main, aDrum.Slide);
  aDrum.Main->OnUpdate = aUpdate;
  SetupList(aDrum.Top, Rect(aX1, 0, aX2, 72), 0, 24, aDrum.Entries, aSmall, aLoadTop);
  // Only the tap effect belongs to each half. The fades and the caption serve the whole time list.
  SetupEffect(aDrum.Tap, 23, 1, 200);
}

template <class F>
void TimeMembers(WasherTimeList* _this, F aEach) {
  // Same order as the class's VN_EMBEDDED declaration: the hour half, the shared band and effects,
  // then the minute half.
  aEach(&_this->SlideTouchHandlerH);
  aEach(&_this->TouchHandlerH);
  aEach(&_this->Band);
  aEach(&_this->BottomListH);
  aEach(&_this->MainListH);
  aEach(&_this->TopListH);
  aEach(&_this->FadeInEffect);
  aEach(&_this->CaptionText);
  aEach(&_this->CaptionEffect);
  aEach(&_this->SlideTouchHandlerM);
  aEach(&_this->TouchHandlerM);
  aEach(&_this->BottomListM);
  aEach(&_this->MainListM);
  aEach(&_this->TopListM);
  aEach(&_this->ColonText);
  aEach(&_this->DurationText);
  aEach(&_this->DurationEffect);
  aEach(&_this->FadeOutEffect);
  aEach(&_this->TapEffectH);
  aEach(&_this->TapEffectM);
}

/* The hour in decimal, the minute with two digits; empty outside. */
void TimeLoad(CoreVerticalList* aList, bool aLarge, bool aMinute) {
  const int32_t number = aList->Item;
  // These counts match HourDrum's and MinuteDrum's entries.
  const int32_t count = aMinute ? 60 : 24;
  // Rows outside the range, past either end, load empty.
  const VnString text =
      number >= 0 && number < count ? VnNewStringInt(number, aMinute ? 2 : 0, 10) : VnString();
  if (aMinute) {
    if (aLarge)
      LoadItem<WasherMinItemL>(aList, text);
    else
      LoadItem<WasherMinItemS>(aList, text);
  } else {
    if (aLarge)
      LoadItem<WasherHourItemL>(aList, text);
    else
      LoadItem<WasherHourItemS>(aList, text);
  }
}

/* A tap on one of the time drums: scroll to the row and rest when there,
   else rest at once. */
void TimeRelease(WasherTimeList* _this, const Drum& aDrum) {
  const int32_t target = DrumTapTarget(aDrum);
  // The done slot is WasherTimeList_OnEnd, which stores both hour and minute.
  if (target >= 0)
    DrumScrollTo(aDrum, target, aDrum.Tap, VN_SLOT(_this, WasherTimeList_OnEnd));
  else
    WasherTimeList_OnEnd(_this, VnObj(_this));
}

}  // namespace

void WasherTimeList__Init(WasherTimeList* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  TimeMembers(_this, [_this](auto* aMember) { VnInitMember(aMember, _this); });
  CoreGroup* group = VnBase<CoreGroup>(_this);
  // 126 by 216 pixels: the hour half at x 0..63 and the minute half at 63..126.
  SetBounds(_this, Rect(0, 0, 126, 216));
  _this->Device = VnAutoObject<WasherDeviceClass>(&WasherDevice);

  // The hour half's touch area reaches its list's right edge at 63.
  TimeDrumInit(_this, HourDrum(_this), 0, 63, 63, VN_CLASS(WasherHourItemL), VN_CLASS(WasherHourItemS),
               VN_SLOT(_this, WasherTimeList_OnDragH), VN_SLOT(_this, WasherTimeList_OnReleaseH),
               VN_SLOT(_this, WasherTimeList_OnUpdateH), VN_SLOT(_this, WasherTimeList_OnLoadTopH),
               VN_SLOT(_this, WasherTimeList_OnLoadMainH),
               VN_SLOT(_this, WasherTimeList_OnLoadBottomH));
  /* The minute drum's touch ends 9 pixels short of the list's right edge
     (its quad's last column at x 439 on the screen): the list reaches x 448,
     under the demo screen's home button (440,0)-(480,40), which would take
     the taps there. */
  TimeDrumInit(
      _this, MinuteDrum(_this), 63, 126, 117, VN_CLASS(WasherMinItemL), VN_CLASS(WasherMinItemS),
      VN_SLOT(_this, WasherTimeList_OnDragM), VN_SLOT(_this, WasherTimeList_OnReleaseM),
      VN_SLOT(_this, WasherTimeList_OnUpdateM), VN_SLOT(_this, WasherTimeList_OnLoadTopM),
      VN_SLOT(_this, WasherTimeList_OnLoadMainM), VN_SLOT(_this, WasherTimeList_OnLoadBottomM));
  // One band spans both halves.
  SetupRectangle(&_this->Band, Rect(0, 72, 126, 168), 0x14, WasherButtonBgColor);

  SetupEffect(&_this->FadeInEffect, 23, 1, 300);
  // The fades write the hour half's top list. onAnimate copies the value to the other three
  // neighbour lists.
  _this->FadeInEffect.Outlet = OpacityOf(&_this->TopListH);
  VnBase<EffectsEffect>(&_this->FadeInEffect)->OnAnimate = VN_SLOT(_this, WasherTimeList_onAnimate);
  SetupText(&_this->CaptionText, Rect(5, 70, 55, 100), 0x14, 0, 17, WasherCaptionColor,
            &WasherDescrFont, &WasherCaptionFinish);
  SetupEffect(&_this->CaptionEffect, 25, 1, 200);
  _this->CaptionEffect.Outlet = OpacityOf(&_this->CaptionText);
  // The colon straddles the two halves at x 53..73, inside the band's rows.
  SetupText(&_this->ColonText, Rect(53, 72, 73, 168), 59, 1, 18, WasherButtonTextColor,
            &WasherListFontXL, &WasherColon);
  // The duration text covers the lower rows. It fades out while the neighbours show and fades back
  // in once they have gone.
  SetupText(&_this->DurationText, Rect(20, 140, 130, 170), 0x14, 0, 17, WasherCaptionColor,
            &WasherDescrFont, &WasherDuration);
  SetupEffect(&_this->DurationEffect, 25, 1, 200);
  _this->DurationEffect.Outlet = OpacityOf(&_this->DurationText);
  SetupEffect(&_this->FadeOutEffect, 23, 1, 1000);
  EffectsEffect_OnSetInitialDelay(VnBase<EffectsEffect>(&_this->FadeOutEffect), 2000);
  _this->FadeOutEffect.Value1 = 255;
  _this->FadeOutEffect.Value2 = 0;
  _this->FadeOutEffect.Outlet = OpacityOf(&_this->TopListH);
  VnBase<EffectsEffect>(&_this->FadeOutEffect)->OnAnimate =
      VN_SLOT(_this, WasherTimeList_onAnimate);
  // Fires when the fade-out ends. onFinished then hides the cycle's traces: it signals the screen
  // and brings the duration back.
  VnBase<EffectsEffect>(&_this->FadeOutEffect)->OnFinished =
      VN_SLOT(_this, WasherTimeList_onFinished);

  // Views are added from bottom to top. The duration text comes last, so it draws over both
  // halves.
  AddTo(group, &_this->SlideTouchHandlerH);
  AddTo(group, &_this->TouchHandlerH);
  AddTo(group, &_this->Band);
  AddTo(group, &_this->BottomListH);
  AddTo(group, &_this->MainListH);
  AddTo(group, &_this->TopListH);
  AddTo(group, &_this->CaptionText);
  AddTo(group, &_this->SlideTouchHandlerM);
  AddTo(group, &_this->TouchHandlerM);
  AddTo(group, &_this->BottomListM);
  AddTo(group, &_this->MainListM);
  AddTo(group, &_this->TopListM);
  AddTo(group, &_this->ColonText);
  AddTo(group, &_this->DurationText);
}
void WasherTimeList__ReInit(WasherTimeList* _this) {
  VnReInitSuper(_this);
  TimeMembers(_this, [](auto* aMember) { VnReInitMember(aMember); });
}
void WasherTimeList__Done(WasherTimeList* _this) {
  VnDoneObjectClass(_this);
  TimeMembers(_this, [](auto* aMember) { VnDoneMember(aMember); });
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(WasherTimeList, "Washer::TimeList",
                VN_EMBEDDED(SlideTouchHandlerH, TouchHandlerH, Band, BottomListH, MainListH,
                            TopListH, FadeInEffect, CaptionText, CaptionEffect, SlideTouchHandlerM,
                            TouchHandlerM, BottomListM, MainListM, TopListM, ColonText,
                            DurationText, DurationEffect, FadeOutEffect, TapEffectH, TapEffectM),
                VN_OBJECTS(Device), VN_SLOTS(ListAppearSlot, ListDisappearSlot), VN_REFS(),
                VN_STRINGS());

void WasherTimeList_OnStart(WasherTimeList* _this, XObject*) {
  const Drum hours = HourDrum(_this);
  // Read before DrumPress starts the fade-in that raises the value. Zero means the lists were
  // fully hidden.
  const bool hidden = Opacity(hours.Top) == 0;
  DrumPress(hours, &_this->FadeInEffect, &_this->FadeOutEffect, &_this->CaptionText,
            &_this->CaptionEffect);
  // The duration text makes way for the minute neighbours it overlaps.
  RunEffect(&_this->DurationEffect, _this->DurationText.Opacity, 0);
  // Signalled only when the lists start from hidden, so the screen moves its start button once for
  // each appearance. The signal is posted, so it runs after this handler returns.
  if (hidden) VnPostSignal(_this->ListAppearSlot, VnObj(_this));
}

void WasherTimeList_OnEnd(WasherTimeList* _this, XObject*) {
  const Drum hours = HourDrum(_this);
  // Both values are stored at the end of either half's gesture, each from its main list's resting
  // entry.
  WasherDeviceClass_OnSetHour(_this->Device, DrumIndex(hours));
  WasherDeviceClass_OnSetMinute(_this->Device, DrumIndex(MinuteDrum(_this)));
  // The hour half holds the fades' target list, so it stands in for both halves.
  DrumSettle(hours, &_this->FadeOutEffect, &_this->CaptionText, &_this->CaptionEffect);
  // Either handler may have been disabled by its own drag.
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandlerH, 1);
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchHandlerM, 1);
}

void WasherTimeList_OnDragH(WasherTimeList* _this, XObject*) { DrumDrag(HourDrum(_this)); }
void WasherTimeList_OnDragM(WasherTimeList* _this, XObject*) { DrumDrag(MinuteDrum(_this)); }
void WasherTimeList_OnReleaseH(WasherTimeList* _this, XObject*) {
  TimeRelease(_this, HourDrum(_this));
}
void WasherTimeList_OnReleaseM(WasherTimeList* _this, XObject*) {
  TimeRelease(_this, MinuteDrum(_this));
}
void WasherTimeList_OnUpdateH(WasherTimeList* _this, XObject*) { DrumFollow(HourDrum(_this)); }
void WasherTimeList_OnUpdateM(WasherTimeList* _this, XObject*) { DrumFollow(MinuteDrum(_this)); }

void WasherTimeList_onAnimate(WasherTimeList* _this, XObject*) {
  const int32_t shown = Opacity(&_this->TopListH);
  // The fades write only TopListH; the other three neighbour lists follow it here.
  SetOpacity(&_this->BottomListH, shown);
  SetOpacity(&_this->BottomListM, shown);
  SetOpacity(&_this->TopListM, shown);
}

void WasherTimeList_onFinished(WasherTimeList* _this, XObject*) {
  // Value is the effect's last output. Only a fade-out that reached 0 has hidden the neighbours.
  if (_this->FadeOutEffect.Value != 0) return;
  // The screen moves its start button back, and the duration text returns.
  VnPostSignal(_this->ListDisappearSlot, VnObj(_this));
  RunEffect(&_this->DurationEffect, _this->DurationText.Opacity, 255);
}

void WasherTimeList_OnLoadTopH(WasherTimeList* _this, XObject*) {
  TimeLoad(&_this->TopListH, false, false);
}
void WasherTimeList_OnLoadMainH(WasherTimeList* _this, XObject*) {
  TimeLoad(&_this->MainListH, true, false);
}
void WasherTimeList_OnLoadBottomH(WasherTimeList* _this, XObject*) {
  TimeLoad(&_this->BottomListH, false, false);
}
void WasherTimeList_OnLoadTopM(WasherTimeList* _this, XObject*) {
  TimeLoad(&_this->TopListM, false, true);
}
void WasherTimeList_OnLoadMainM(WasherTimeList* _this, XObject*) {
  TimeLoad(&_this->MainListM, true, true);
}
void WasherTimeList_OnLoadBottomM(WasherTimeList* _this, XObject*) {
  TimeLoad(&_this->BottomListM, false, true);
}

/*------------------------------------------------------------------------------
 * The start button
 *----------------------------------------------------------------------------*/

void WasherStartButton__Init(WasherStartButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Shadow, _this);
  VnInitMember(&_this->TouchHandler, _this);
  VnInitMember(&_this->Face, _this);
  VnInitMember(&_this->CaptionText, _this);
  CoreGroup* group = VnBase<CoreGroup>(_this);
  // The button is 136 by 44. The shadow frame, 138 by 48, reaches past it. The face, touch area
  // and caption are 126 by 36 at the top left.
  SetBounds(_this, Rect(0, 0, 136, 44));
  SetBounds(&_this->Shadow, Rect(0, 0, 138, 48));
  ViewsFrame_OnSetColor(&_this->Shadow, VnNewColor(0, 0, 0, 128));
  ViewsFrame_OnSetEdges(&_this->Shadow, 15);
  ViewsFrame_OnSetBitmap(&_this->Shadow, VnLoadResourceOf<ResourcesBitmap>(&WasherShadow));
  SetLayout(&_this->TouchHandler, 63);
  SetupTouchQuad(&_this->TouchHandler, Rect(0, 0, 126, 36));
  // Press and release share one slot, as do enter and leave. Each requests a view-state update
  // that recolours the face.
  _this->TouchHandler.OnPress = VN_SLOT(_this, WasherStartButton_pressReleaseSlot);
  _this->TouchHandler.OnRelease = VN_SLOT(_this, WasherStartButton_pressReleaseSlot);
  _this->TouchHandler.OnEnter = VN_SLOT(_this, WasherStartButton_enterLeaveSlot);
  _this->TouchHandler.OnLeave = VN_SLOT(_this, WasherStartButton_enterLeaveSlot);
  SetupRectangle(&_this->Face, Rect(0, 0, 126, 36), 63, WasherStartColor);
  SetupText(&_this->CaptionText, Rect(0, 0, 126, 36), 63, 0, 0x12, VnNewColor(255, 255, 255, 255),
            &WasherListFontM, &WasherStart);
  AddTo(group, &_this->Shadow);
  AddTo(group, &_this->TouchHandler);
  AddTo(group, &_this->Face);
  AddTo(group, &_this->CaptionText);
}
void WasherStartButton__ReInit(WasherStartButton* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Shadow);
  VnReInitMember(&_this->TouchHandler);
  VnReInitMember(&_this->Face);
  VnReInitMember(&_this->CaptionText);
}
void WasherStartButton__Done(WasherStartButton* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Shadow);
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->Face);
  VnDoneMember(&_this->CaptionText);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(WasherStartButton, "Washer::StartButton",
                VN_EMBEDDED(Shadow, TouchHandler, Face, CaptionText), VN_OBJECTS(),
                VN_SLOTS(PressSlot), VN_REFS(), VN_STRINGS());

void WasherStartButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  WasherStartButton* _this = VnDown<WasherStartButton>(aThis);
  VnSuperSlots<WasherStartButton>().UpdateViewState(aThis, aState);
  // The face shows the stop colour while the finger is down inside the touch area, and the start
  // colour otherwise, including when the finger has slid out.
  const bool pressed = _this->TouchHandler.Down && _this->TouchHandler.Inside;
  ViewsRectangle_OnSetColor(&_this->Face, pressed ? WasherStopColor : WasherStartColor);
}

void WasherStartButton_pressReleaseSlot(WasherStartButton* _this, XObject*) {
  // Makes UpdateViewState run and recolour the face.
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
  // PressSlot fires only on a release inside the touch area, never on the press or on a release
  // outside. It is signalled directly.
  if (!_this->TouchHandler.Down && _this->TouchHandler.Inside)
    VnSignal(_this->PressSlot, VnObj(_this));
}

void WasherStartButton_enterLeaveSlot(WasherStartButton* _this, XObject*) {
  // Crossing the edge changes Inside, and the face colour depends on it.
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
}

/*------------------------------------------------------------------------------
 * The screen
 *----------------------------------------------------------------------------*/

namespace {

// Indexed by the programme number. The order matches the programme names in
// WasherDeviceClass__Init.
const VnVariantTable* const kBackgrounds[8] = {
    &WasherBgHot,  &WasherBgEasyCare, &WasherBgDelicates, &WasherBgSportswear,
    &WasherBgWool, &WasherBgEco,      &WasherBgDrain,     &WasherBgSpin};

template <class F>
void WasherMembers(WasherWasher* _this, F aEach) {
  // Same order as the class's VN_EMBEDDED declaration.
  aEach(&_this->Background);
  aEach(&_this->BackgroundImage);
  aEach(&_this->Shadow);
  aEach(&_this->ProgList);
  aEach(&_this->TempList);
  aEach(&_this->SpinList);
  aEach(&_this->OptList);
  aEach(&_this->TimeList);
  aEach(&_this->Border);
  aEach(&_this->Separator1);
  aEach(&_this->Separator2);
  aEach(&_this->Separator3);
  aEach(&_this->Separator4);
  aEach(&_this->BackgroundEffect);
  aEach(&_this->StartButton);
  aEach(&_this->StartButtonEffect);
  aEach(&_this->MessageEffect);
  aEach(&_this->MessageText);
  aEach(&_this->ProgramObserver);
  aEach(&_this->AutoDemoTimer);
}

void WasherViews(WasherWasher* _this) {
  // The screen is 480 by 272 pixels.
  SetupRectangle(&_this->Background, Rect(0, 0, 480, 272), 63, VnNewColor(0x22, 0x61, 0x73, 255));
  SetBounds(&_this->BackgroundImage, Rect(0, 0, 480, 272));
  ViewsImage_OnSetColor(&_this->BackgroundImage, VnNewColor(0, 0, 0, 255));
  SetBounds(&_this->Shadow, Rect(12, 90, 460, 200));
  ViewsFrame_OnSetColor(&_this->Shadow, VnNewColor(0, 0, 0, 128));
  ViewsFrame_OnSetEdges(&_this->Shadow, 15);
  ViewsFrame_OnSetBitmap(&_this->Shadow, VnLoadResourceOf<ResourcesBitmap>(&WasherShadow));
  // The drums stand side by side without gaps: programme 12..138, temperature 138..184, spin
  // 184..230, options 230..322 and time 322..448. All are 240 tall except the time list, which is
  // 216.
  SetBounds(&_this->ProgList, Rect(12, 18, 138, 258));
  SetBounds(&_this->TempList, Rect(138, 18, 184, 258));
  // The border takes the temperature drum's live colour through DrumUpdate.
  _this->TempList.ColorOutlet =
      VN_REF(&_this->Border, ViewsBorder_OnGetColor, ViewsBorder_OnSetColor);
  SetBounds(&_this->SpinList, Rect(184, 18, 230, 258));
  SetBounds(&_this->OptList, Rect(230, 18, 322, 258));
  SetBounds(&_this->TimeList, Rect(322, 18, 448, 234));
  // The time list's appear and disappear signals move the start button.
  _this->TimeList.ListAppearSlot = VN_SLOT(_this, WasherWasher_OnListAppear);
  _this->TimeList.ListDisappearSlot = VN_SLOT(_this, WasherWasher_OnListDisappear);
  // The border frames the bands. Each band lies at y 72..168 in its drum, which is 90..186 on the
  // screen.
  SetBounds(&_this->Border, Rect(12, 90, 448, 188));
  ViewsBorder_OnSetWidth(&_this->Border, 2);
  ViewsBorder_OnSetColor(&_this->Border, VnNewColor(0xFF, 0xC2, 0x00, 255));
  const VnColor separator = VnNewColor(0x40, 0x40, 0x40, 64);
  // The separators straddle the joins between drums at x 138, 184, 230 and 322.
  SetupRectangle(&_this->Separator1, Rect(137, 103, 139, 178), 0x14, separator);
  SetupRectangle(&_this->Separator2, Rect(183, 103, 185, 178), 0x14, separator);
  SetupRectangle(&_this->Separator3, Rect(229, 103, 231, 178), 0x14, separator);
  SetupRectangle(&_this->Separator4, Rect(321, 103, 323, 178), 0x14, separator);
  // At rest the button covers y 190..234, over the time list's bottom rows at 186..234 on the
  // screen. It is added after the time list, so it draws on top.
  SetBounds(&_this->StartButton, Rect(322, 190, 458, 234));
  _this->StartButton.PressSlot = VN_SLOT(_this, WasherWasher_onStart);
  SetupText(&_this->MessageText, Rect(10, 240, 320, 270), 0x14, 0, 17,
            VnNewColor(255, 255, 255, 255), &WasherDescrFont, &WasherMessage);
  // Hidden until the start button is pressed.
  ViewsText_OnSetOpacity(&_this->MessageText, 0);
}

void WasherEffects(WasherWasher* _this) {
  SetupEffect(&_this->BackgroundEffect, 23, 1, 200);
  // Fades the background image. Its finished slot swaps the bitmap once the image reaches 0 and
  // fades it back in.
  _this->BackgroundEffect.Outlet =
      VN_REF(&_this->BackgroundImage, ViewsImage_OnGetOpacity, ViewsImage_OnSetOpacity);
  VnBase<EffectsEffect>(&_this->BackgroundEffect)->OnFinished =
      VN_SLOT(_this, WasherWasher_changeBackground);
  EffectsEffect* button = VnBase<EffectsEffect>(&_this->StartButtonEffect);
  EffectsEffect_OnSetTiming(button, 25);
  EffectsEffect_OnSetNoOfCycles(button, 1);
  EffectsEffect_OnSetCycleDuration(button, 200);
  // The forward run moves the button from 190..234 down to 234..278, 44 pixels, mostly below the
  // 272-pixel screen. This uncovers the time list's bottom rows.
  _this->StartButtonEffect.Value1 = Rect(322, 190, 458, 234);
  _this->StartButtonEffect.Value2 = Rect(322, 234, 458, 278);
  _this->StartButtonEffect.Outlet = VN_REF(VnBase<CoreRectView>(&_this->StartButton),
                                           CoreRectView_OnGetBounds, CoreRectView__OnSetBounds);
  EffectsEffect* message = VnBase<EffectsEffect>(&_this->MessageEffect);
  EffectsEffect_OnSetNoOfCycles(message, 1);
  EffectsEffect_OnSetInitialDelay(message, 2000);
  // After the initial delay the message fades from 255 to 0.
  _this->MessageEffect.Value1 = 255;
  _this->MessageEffect.Value2 = 0;
  _this->MessageEffect.Outlet = OpacityOf(&_this->MessageText);
  _this->ProgramObserver.OnEvent = VN_SLOT(_this, WasherWasher_onUpdateProgram);
  // The observer follows the device's programme number. Any new programme, from a tap, a slide or
  // an auto step, starts the background change.
  CorePropertyObserver_OnSetOutlet(&_this->ProgramObserver,
                                   VN_REF(_this->Device, WasherDeviceClass_OnGetProgramNumber,
                                          WasherDeviceClass_OnSetProgramNumber)
                                       .Untyped());
  // AutoDemoSlot advances one step on each trigger.
  CoreTimer_OnSetPeriod(&_this->AutoDemoTimer, 1500);
  CoreTimer_OnSetBegin(&_this->AutoDemoTimer, 0);
  _this->AutoDemoTimer.OnTrigger = VN_SLOT(_this, WasherWasher_AutoDemoSlot);
}

}  // namespace

void WasherWasher__Init(WasherWasher* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  WasherMembers(_this, [_this](auto* aMember) { VnInitMember(aMember, _this); });
  // Device must be set before WasherEffects, which builds the programme observer's reference on
  // it.
  _this->Device = VnAutoObject<WasherDeviceClass>(&WasherDevice);
  SetBounds(_this, Rect(0, 0, 480, 272));
  WasherViews(_this);
  WasherEffects(_this);
  CoreGroup* group = VnBase<CoreGroup>(_this);
  // Views are added from bottom to top: background, image and shadow, then the drums, border and
  // separators, with the start button and message last.
  AddTo(group, &_this->Background);
  AddTo(group, &_this->BackgroundImage);
  AddTo(group, &_this->Shadow);
  AddTo(group, &_this->ProgList);
  AddTo(group, &_this->TempList);
  AddTo(group, &_this->SpinList);
  AddTo(group, &_this->OptList);
  AddTo(group, &_this->TimeList);
  AddTo(group, &_this->Border);
  AddTo(group, &_this->Separator1);
  AddTo(group, &_this->Separator2);
  AddTo(group, &_this->Separator3);
  AddTo(group, &_this->Separator4);
  AddTo(group, &_this->StartButton);
  AddTo(group, &_this->MessageText);
  // Posted, so the first background loads through the same fade path. The fade to 0 ends in
  // changeBackground, which loads the bitmap for the current programme.
  VnPostSignal(VN_SLOT(_this, WasherWasher_onUpdateProgram), VnObj(_this));
}
void WasherWasher__ReInit(WasherWasher* _this) {
  VnReInitSuper(_this);
  WasherMembers(_this, [](auto* aMember) { VnReInitMember(aMember); });
}
void WasherWasher__Done(WasherWasher* _this) {
  VnDoneObjectClass(_this);
  WasherMembers(_this, [](auto* aMember) { VnDoneMember(aMember); });
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(WasherWasher, "Washer::Washer",
                VN_EMBEDDED(Background, BackgroundImage, Shadow, ProgList, TempList, SpinList,
                            OptList, TimeList, Border, Separator1, Separator2, Separator3,
                            Separator4, BackgroundEffect, StartButton, StartButtonEffect,
                            MessageEffect, MessageText, ProgramObserver, AutoDemoTimer),
                VN_OBJECTS(Device), VN_SLOTS(), VN_REFS(), VN_STRINGS());

void WasherWasher_onUpdateProgram(WasherWasher* _this, XObject*) {
  // Fades the image out from its current opacity; changeBackground brings in the new bitmap.
  RunEffect(&_this->BackgroundEffect, _this->BackgroundImage.Opacity, 0);
}

void WasherWasher_changeBackground(WasherWasher* _this, XObject*) {
  // The same effect also fades the image back in. Only a finish at opacity 0 swaps the bitmap.
  if (_this->BackgroundImage.Opacity != 0) return;
  const int32_t program = _this->Device->ProgramNumber;
  // A programme outside 0..7 leaves no bitmap.
  ViewsImage_OnSetBitmap(&_this->BackgroundImage,
                         program >= 0 && program < 8
                             ? VnLoadResourceOf<ResourcesBitmap>(kBackgrounds[program])
                             : nullptr);
  // Turns the effect round to run from 0 to 255. It is started by a posted signal, which runs
  // after this finish handler returns.
  _this->BackgroundEffect.Value1 = 0;
  _this->BackgroundEffect.Value2 = 255;
  VnPostSignal(VN_SLOT(VnBase<EffectsEffect>(&_this->BackgroundEffect), EffectsEffect_StartEffect),
               VnObj(_this));
}

void WasherWasher_onStart(WasherWasher* _this, XObject*) {
  EffectsEffect* message = VnBase<EffectsEffect>(&_this->MessageEffect);
  // Restarts the message fade even in the middle of a run. The opacity is set to 255 first, so the
  // text shows fully during the delay.
  EffectsEffect_OnSetEnabled(message, 0);
  ViewsText_OnSetOpacity(&_this->MessageText, 255);
  EffectsEffect_OnSetEnabled(message, 1);
}

void WasherWasher_OnListAppear(WasherWasher* _this, XObject*) {
  EffectsEffect* effect = VnBase<EffectsEffect>(&_this->StartButtonEffect);
  // The forward run slides the button down, away from the time list's bottom rows.
  EffectsEffect_OnSetReversed(effect, 0);
  EffectsEffect_OnSetEnabled(effect, 1);
}

void WasherWasher_OnListDisappear(WasherWasher* _this, XObject*) {
  EffectsEffect* effect = VnBase<EffectsEffect>(&_this->StartButtonEffect);
  // The reversed run slides the button back up to 190..234.
  EffectsEffect_OnSetReversed(effect, 1);
  EffectsEffect_OnSetEnabled(effect, 1);
}

void WasherWasher_AutoDemoSlot(WasherWasher* _this, XObject*) {
  XObject* self = VnObj(_this);
  const VnSlot prog = VN_SLOT(&_this->ProgList, WasherProgList_AutoDemo);
  const VnSlot temp = VN_SLOT(&_this->TempList, WasherTempList_AutoDemo);
  const VnSlot spin = VN_SLOT(&_this->SpinList, WasherSpinList_AutoDemo);
  const VnSlot option = VN_SLOT(&_this->OptList, WasherOptList_AutoDemo);
  // Steps 1..4 move one drum each, and steps 5..7 move two or three drums together. Step 0 moves
  // nothing and acts as a pause.
  switch (_this->AutoDemoStep) {
    case 1: VnPostSignal(prog, self); break;
    case 2: VnPostSignal(temp, self); break;
    case 3: VnPostSignal(spin, self); break;
    case 4: VnPostSignal(option, self); break;
    case 5:
      VnPostSignal(temp, self);
      VnPostSignal(spin, self);
      break;
    case 6:
      VnPostSignal(prog, self);
      VnPostSignal(temp, self);
      break;
    case 7:
      VnPostSignal(prog, self);
      VnPostSignal(spin, self);
      VnPostSignal(option, self);
      break;
    default: break;
  }
  // Wraps from 7 to 0, so a full cycle takes eight triggers: 12000 at the 1500 period.
  _this->AutoDemoStep = _this->AutoDemoStep >= 7 ? 0 : _this->AutoDemoStep + 1;
}
