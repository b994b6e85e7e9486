/*
 * Unit Cutter: the paper-cutter demo (see Cutter.h).
 */
#include "Cutter.h"

#include "CutterStrings.h"
#include "VnUnitHelpers.h"

using namespace VnUnit;

/*------------------------------------------------------------------------------
 * Colours and helpers
 *----------------------------------------------------------------------------*/

VnColor CutterBackColor(void) { return VnNewColor(0xFF, 0xFF, 0xFF, 0x44); }
VnColor CutterCaptionColor(void) { return VnNewColor(0x00, 0xBC, 0xC8, 0xFF); }
VnColor CutterTextColor(void) { return VnNewColor(0x3B, 0x5E, 0x54, 0xFF); }
VnColor CutterSelectColor(void) { return VnNewColor(0xB8, 0xC8, 0xC5, 0xFF); }
VnColor CutterStartColor(void) { return VnNewColor(0x83, 0xC1, 0x0C, 0xFF); }
VnColor CutterStopColor(void) { return VnNewColor(0xC1, 0x0C, 0x4C, 0xFF); }
VnColor CutterButtonBgColor(void) { return VnNewColor(0x3B, 0x5E, 0x54, 0xFF); }
VnColor CutterButtonTextColor(void) { return VnNewColor(0xFF, 0xFF, 0xFF, 0xFF); }

namespace {

// Shorthand for a VnRect given by two corners, where X2 and Y2 are the far edges, so R(0, 0, 170,
// 50) is 170 wide and 50 high, as SizeOf reads it back.
VnRect R(int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) { return VnRect{aX1, aY1, aX2, aY2}; }

// Returns the width and height of any view that BoundsOf can read, as far edge minus near edge: a
// slider built at R(0, 0, 35, 150) gives {35, 150}. Sliders, dialogs, windows and the screen
// layout all size things from it.
template <class G>
VnPoint SizeOf(G* aGroup) {
  const VnRect b = BoundsOf(aGroup);
  return VnPoint{b.X2 - b.X1, b.Y2 - b.Y1};
}


// Every part of the unit reaches the single machine object through this call: VnAutoObject with
// the CutterDevice descriptor, whose two procs leave the object exactly as CutterDeviceClass__Init
// made it.
CutterDeviceClass* Device() { return VnAutoObject<CutterDeviceClass>(&CutterDevice); }

/* A text view's settings; texts of the unit are CutterTextColor unless the
   caller says otherwise. */
struct TextSpec {
  // Position and size the view gets before any layout or resize of its owner applies.
  VnRect Bounds;
  // Handed to SetLayout unchanged.
  VnSet Layout;
  // Passed to ViewsText_OnSetAlignment unchanged.
  VnSet Alignment;
  // String constant loaded with VnLoadString once, at set-up. Windows and dialogs later overwrite
  // it with live figures, so it only shows until the first update.
  const VnStringConstant* Text;
  // Font table, resolved through Font() in SetUpText.
  const VnVariantTable* Font;
  // Wrap and AutoSize go to OnSetWrapText and OnSetAutoSize. The remaining window and the speed
  // window set AutoSize, so their figures take the size of their text.
  bool Wrap;
  bool AutoSize;
};

// Applies every TextSpec field plus the colour in a fixed order: bounds and layout, then
// alignment, string, font, colour, wrapping and auto-size. Callers pass the spec as a braced
// initialiser in field order {Bounds, Layout, Alignment, Text, Font, Wrap, AutoSize}.
void SetUpText(ViewsText* aText, const TextSpec& aSpec, VnColor aColor) {
  SetBounds(aText, aSpec.Bounds);
  SetLayout(aText, aSpec.Layout);
  ViewsText_OnSetAlignment(aText, aSpec.Alignment);
  ViewsText_OnSetString(aText, VnLoadString(aSpec.Text));
  ViewsText_OnSetFont(aText, Font(*aSpec.Font));
  ViewsText_OnSetColor(aText, aColor);
  ViewsText_OnSetWrapText(aText, aSpec.Wrap);
  ViewsText_OnSetAutoSize(aText, aSpec.AutoSize);
}

// Image counterpart of SetUpText. The bitmap table is resolved through Bitmap(), and the frame
// number is not touched, so callers that need a frame other than the default set it afterwards
// (paper feed, speed buttons, status icons).
void SetUpImage(ViewsImage* aImage, VnRect aBounds, VnSet aLayout, VnSet aAlignment,
                const VnVariantTable& aBitmap, bool aAutoSize) {
  SetBounds(aImage, aBounds);
  SetLayout(aImage, aLayout);
  ViewsImage_OnSetAlignment(aImage, aAlignment);
  ViewsImage_OnSetBitmap(aImage, Bitmap(aBitmap));
  ViewsImage_OnSetAutoSize(aImage, aAutoSize);
}

// A rectangle needs only bounds, layout and fill colour. All the unit's faces and line marks are
// built through this.
void SetUpRect(ViewsRectangle* aRect, VnRect aBounds, VnSet aLayout, VnColor aColor) {
  SetBounds(aRect, aBounds);
  SetLayout(aRect, aLayout);
  ViewsRectangle_OnSetColor(aRect, aColor);
}

// Shared timing for every effect of the unit: one cycle of duration 300 with timing 23. Used by
// each window's bounds and fade effects and by the paper picture's opacity effect.
void SetUpEffect(EffectsEffect* aEffect) {
  EffectsEffect_OnSetNoOfCycles(aEffect, 1);
  EffectsEffect_OnSetTiming(aEffect, 23);
  EffectsEffect_OnSetCycleDuration(aEffect, 300);
}

// Base-10 text of an int32, with 0 as the middle argument to VnNewStringInt. Batch, remaining and
// speed figures are shown through this.
VnString Decimal(int32_t aValue) { return VnNewStringInt(aValue, 0, 10); }

/* Millimetres with one decimal after a comma: 2100 gives "210,0". */
VnString Millimetres(int32_t aValue) {
  // The integer part comes first, then the comma, then the remainder. For example, 2970 gives 297,
  // a comma and 0, so the A3 height reads "297,0". Only the last digit becomes the decimal, which
  // fits the tenths of a millimetre the device stores.
  VnString text = VnConcatString(Decimal(VnDivInt32(aValue, 10)), VnLoadString(&CutterComma));
  return VnConcatString(text, Decimal(VnModInt32(aValue, 10)));
}

// One description per paper type, indexed by type 0 to 3. Every lookup in this unit happens only
// after the type has been clamped or range-checked.
const VnStringConstant* const kTypeTexts[4] = {&CutterType0, &CutterType1, &CutterType2,
                                               &CutterType3};

/* The next multiple of 10 above and below (the device's setters keep the
   ranges). */
int32_t StepUp(int32_t aValue) { return VnDivInt32(aValue, 10) * 10 + 10; }
// StepUp drops the last digit and adds 10, so 2105 and 2100 both give 2110. StepDown first rounds
// up to a multiple of 10 and then subtracts 10, so 2105 gives 2100 and 2100 gives 2090. A result
// beyond the limits is left for the device's Clamp: 3600 steps up to 3610 and is stored as 3600.
int32_t StepDown(int32_t aValue) { return VnDivInt32(aValue + 9, 10) * 10 - 10; }

/* The outlet pattern: aObserver moves from the old reference to the new
   one, which is stored; the observer is posted once for a reference that
   is not null. */
void MoveOutlet(VnRefOf<int32_t>* aOutlet, VnRefOf<int32_t> aValue, VnSlot aObserver,
                XObject* aSender) {
  // When VnCompRef yields zero for the stored and the new reference, the call ends here. Assigning
  // the same reference again therefore neither detaches, re-attaches nor reposts the observer.
  if (!VnCompRef(aOutlet->Untyped(), aValue.Untyped())) return;
  // Detaching has to happen before the stored reference is overwritten. Afterwards the old object
  // could no longer be named, and it would keep calling aObserver.
  if (aOutlet->Object) VnDetachRefObserver(aObserver, aOutlet->Untyped(), 0);
  *aOutlet = aValue;
  // Assigning a null reference leaves the outlet empty and posts nothing. Every onUpdate slot of
  // the unit checks Object and returns early in that case.
  if (aValue.Object) {
    VnAttachRefObserver(aObserver, aValue.Untyped(), 0);
    // The single post lets the new owner show the current value at once, rather than waiting for
    // the value to change.
    VnPostSignal(aObserver, aSender);
  }
}

/* Writes through the outlet and tells its observers. */
void WriteOutlet(VnRefOf<int32_t> aOutlet, int32_t aValue) {
  // A null outlet is ignored. VnOnSet writes through the setter bound into the reference, so for
  // device references the stored value may be clamped. After the write the observers of that
  // reference are notified.
  if (!aOutlet.Object) return;
  VnOnSet(aOutlet, aValue);
  VnNotifyRefObservers(aOutlet.Untyped(), 0);
}

/* Opacity of the three kinds of content views, and raising it to a value
   when it is lower. */
void SetOpacity(ViewsText* aView, int32_t aValue) { ViewsText_OnSetOpacity(aView, aValue); }
// The overloads pick the matching opacity setter for text, image and group content, so the fade
// code can treat all three alike. Groups go through CoreGroup__OnSetOpacity.
void SetOpacity(ViewsImage* aView, int32_t aValue) { ViewsImage_OnSetOpacity(aView, aValue); }
void SetOpacity(CoreGroup* aView, int32_t aValue) { CoreGroup__OnSetOpacity(aView, aValue); }
// Raise only ever increases opacity. At fade value 100, a view at 40 goes to 100, while one
// already at 255 stays there. Views that were fully visible therefore do not drop to 0 when a fade
// restarts from its start.
void Raise(ViewsText* aView, int32_t aValue) {
  if (aView->Opacity < aValue) SetOpacity(aView, aValue);
}
void Raise(ViewsImage* aView, int32_t aValue) {
  if (aView->Opacity < aValue) SetOpacity(aView, aValue);
}
void Raise(CoreGroup* aView, int32_t aValue) {
  if (aView->Opacity < aValue) SetOpacity(aView, aValue);
}

/* The members' lifecycle in member order. */
template <class O, class... T>
void InitMembers(O* aOwner, T*... aMembers) {
  (VnInitMember(aMembers, aOwner), ...);
}
// ReInitMembers and DoneMembers are each called with the same members, in the same order, as the
// owning class's InitMembers call. A class that gains a member must add it to all three lists.
template <class... T>
void ReInitMembers(T*... aMembers) {
  (VnReInitMember(aMembers), ...);
}
// The comma fold runs left to right, calling VnDoneMember for each member in turn.
template <class... T>
void DoneMembers(T*... aMembers) {
  (VnDoneMember(aMembers), ...);
}

}  // namespace

/*------------------------------------------------------------------------------
 * The machine
 *----------------------------------------------------------------------------*/

void CutterDeviceClass__Init(CutterDeviceClass* _this, XObject* aLink, uintptr_t aArg) {
  // Base and object class come first, then the embedded timer. The timer's period and trigger are
  // set before the field defaults, and this code enables the timer only in OnSetRunning(1).
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Timer, _this);
  CoreTimer_OnSetPeriod(&_this->Timer, 250);
  // Each trigger runs Animate, which counts Remaining down by one.
  _this->Timer.OnTrigger = VN_SLOT(_this, CutterDeviceClass_Animate);
  // These defaults are written directly, without the setters' clamps, and already lie inside them.
  // Batch 240 is in 10..999, speed 2100 in 600..3600, the A4 width and height 2100 and 2970 in
  // their ranges (tenths of a millimetre), remaining 500 in 0..1000, and type 0 in 0..3.
  _this->PaperBatch = 240;
  _this->PaperSpeed = 2100;
  _this->PaperWidth = 2100;
  _this->PaperHeight = 2970;
  _this->Remaining = 500;
  _this->PaperType = 0;
  _this->Running = 0;
}
// The timer is the only embedded member, so it is the only one re-initialised here.
void CutterDeviceClass__ReInit(CutterDeviceClass* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Timer);
}
// Finishes in the order object class, timer, base, the pattern every Done of this unit follows.
void CutterDeviceClass__Done(CutterDeviceClass* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Timer);
  VnDoneSuper(_this);
}
// Registers the class by name, with the timer as its single embedded member and no owned objects,
// slots, refs or strings.
VN_DEFINE_CLASS(CutterDeviceClass, "Cutter::DeviceClass", VN_EMBEDDED(Timer), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

// Both procs ignore their object, so creation through VnAutoObject adds nothing to what __Init
// does.
static void CutterDevice__Init(XObject* aObject) { (void)aObject; }
static void CutterDevice__ReInit(XObject* aObject) { (void)aObject; }
static const VnAutoObjectProcs CutterDeviceProcs = {CutterDevice__Init, CutterDevice__ReInit};
// Device() passes this descriptor's address to VnAutoObject.
const VnAutoObjectDescriptor CutterDevice = {&CutterDeviceProcs, 1, nullptr};

// Each of these builds a reference from the device and one getter and setter pair. Outlets
// compare, observe and write through such references, so any write through one reaches the
// matching clamping setter.
VnRefOf<int32_t> CutterDeviceRefBatch(CutterDeviceClass* aDevice) {
  return VN_REF(aDevice, CutterDeviceClass_OnGetPaperBatch, CutterDeviceClass_OnSetPaperBatch);
}
VnRefOf<int32_t> CutterDeviceRefSpeed(CutterDeviceClass* aDevice) {
  return VN_REF(aDevice, CutterDeviceClass_OnGetPaperSpeed, CutterDeviceClass_OnSetPaperSpeed);
}
VnRefOf<int32_t> CutterDeviceRefWidth(CutterDeviceClass* aDevice) {
  return VN_REF(aDevice, CutterDeviceClass_OnGetPaperWidth, CutterDeviceClass_OnSetPaperWidth);
}
VnRefOf<int32_t> CutterDeviceRefHeight(CutterDeviceClass* aDevice) {
  return VN_REF(aDevice, CutterDeviceClass_OnGetPaperHeight, CutterDeviceClass_OnSetPaperHeight);
}
VnRefOf<int32_t> CutterDeviceRefRemaining(CutterDeviceClass* aDevice) {
  return VN_REF(aDevice, CutterDeviceClass_OnGetRemaining, CutterDeviceClass_OnSetRemaining);
}
VnRefOf<int32_t> CutterDeviceRefType(CutterDeviceClass* aDevice) {
  return VN_REF(aDevice, CutterDeviceClass_OnGetPaperType, CutterDeviceClass_OnSetPaperType);
}

// Every setter clamps first and hands the result to StoreAndNotify together with the field's own
// reference. Observers attached to that reference by MoveOutlet learn of the change this way. For
// example, a batch of 5 is stored as 10, and 1200 as 999.
void CutterDeviceClass_OnSetPaperBatch(CutterDeviceClass* _this, int32_t aValue) {
  StoreAndNotify(&_this->PaperBatch, Clamp(aValue, 10, 999), CutterDeviceRefBatch(_this));
}
// Speed range 600 to 3600, the same bounds kSpeedDialog gives the speed bar graph.
void CutterDeviceClass_OnSetPaperSpeed(CutterDeviceClass* _this, int32_t aValue) {
  StoreAndNotify(&_this->PaperSpeed, Clamp(aValue, 600, 3600), CutterDeviceRefSpeed(_this));
}
// Width from 520 (A8) to 2970 (A3), the range the paper picture gives its horizontal slider.
void CutterDeviceClass_OnSetPaperWidth(CutterDeviceClass* _this, int32_t aValue) {
  StoreAndNotify(&_this->PaperWidth, Clamp(aValue, 520, 2970), CutterDeviceRefWidth(_this));
}
// Height from 740 (A8) to 4200 (A3), the range of the paper picture's vertical slider.
void CutterDeviceClass_OnSetPaperHeight(CutterDeviceClass* _this, int32_t aValue) {
  StoreAndNotify(&_this->PaperHeight, Clamp(aValue, 740, 4200), CutterDeviceRefHeight(_this));
}
// Remaining cannot go below 0. Animate's decrement therefore stops there, which lets Animate and
// the screen test for exactly 0.
void CutterDeviceClass_OnSetRemaining(CutterDeviceClass* _this, int32_t aValue) {
  StoreAndNotify(&_this->Remaining, Clamp(aValue, 0, 1000), CutterDeviceRefRemaining(_this));
}
// Type 0 to 3 indexes kTypeTexts and the frames of the paper-feed strip.
void CutterDeviceClass_OnSetPaperType(CutterDeviceClass* _this, int32_t aValue) {
  StoreAndNotify(&_this->PaperType, Clamp(aValue, 0, 3), CutterDeviceRefType(_this));
}
// The getters return the fields unchanged, and the reference builders above pair each one with its
// setter.
int32_t CutterDeviceClass_OnGetPaperBatch(CutterDeviceClass* _this) { return _this->PaperBatch; }
int32_t CutterDeviceClass_OnGetPaperSpeed(CutterDeviceClass* _this) { return _this->PaperSpeed; }
int32_t CutterDeviceClass_OnGetPaperWidth(CutterDeviceClass* _this) { return _this->PaperWidth; }
int32_t CutterDeviceClass_OnGetPaperHeight(CutterDeviceClass* _this) { return _this->PaperHeight; }
int32_t CutterDeviceClass_OnGetRemaining(CutterDeviceClass* _this) { return _this->Remaining; }
int32_t CutterDeviceClass_OnGetPaperType(CutterDeviceClass* _this) { return _this->PaperType; }

// Any non-zero value is normalised to 1 so the comparison with Running is exact. Setting the state
// it already has returns without notifying and without touching the timer.
void CutterDeviceClass_OnSetRunning(CutterDeviceClass* _this, VnBool aValue) {
  aValue = aValue ? 1 : 0;
  if (_this->Running == aValue) return;
  _this->Running = aValue;
  // Observers of the running reference are notified before the remaining count and the timer
  // change.
  VnNotifyRefObservers(
      VN_REF(_this, CutterDeviceClass_OnGetRunning, CutterDeviceClass_OnSetRunning).Untyped(), 0);
  if (aValue) {
    // Starting resets Remaining to the batch size before the timer is enabled, so each run counts
    // down a whole batch. Stopping leaves Remaining wherever it was.
    CutterDeviceClass_OnSetRemaining(_this, _this->PaperBatch);
    CoreTimer_OnSetEnabled(&_this->Timer, 1);
  } else {
    CoreTimer_OnSetEnabled(&_this->Timer, 0);
  }
}
// This is the getter paired with OnSetRunning in the reference notified above.
VnBool CutterDeviceClass_OnGetRunning(CutterDeviceClass* _this) { return _this->Running; }

// One tick moves Remaining down by one through its setter. With the default batch of 240, a run
// lasts 240 triggers of the 250-period timer before Remaining reaches 0 and the machine stops
// itself.
void CutterDeviceClass_Animate(CutterDeviceClass* _this, XObject* aSender) {
  (void)aSender;
  CutterDeviceClass_OnSetRemaining(_this, _this->Remaining - 1);
  // The Running test makes the self-stop happen once. Stopping disables the timer, so this timer
  // triggers no further ticks.
  if (_this->Remaining == 0 && _this->Running) CutterDeviceClass_OnSetRunning(_this, 0);
}

/*------------------------------------------------------------------------------
 * Paper-type picture and the speed button
 *----------------------------------------------------------------------------*/

void CutterPaperFeed__Init(CutterPaperFeed* _this, XObject* aLink, uintptr_t aArg) {
  // Two images from the same bitmap strip. Stripe fills the area from x 5 to the right, and Edge
  // is the 5-pixel piece at the left end. OnSetType keeps both on the same frame.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Stripe, &_this->Edge);
  // The feed is built at 344 by 72. Owners then give it their own bounds, and UpdateLayout decides
  // from the resulting width whether Edge shows.
  SetBounds(_this, R(0, 0, 344, 72));
  SetUpImage(&_this->Stripe, R(5, 0, 344, 72), 0x1D, 0x14, CutterPaperStripe, false);
  SetUpImage(&_this->Edge, R(0, 0, 5, 72), 0x14, 0x11, CutterPaperStripe, false);
  AddTo(_this, &_this->Stripe);
  AddTo(_this, &_this->Edge);
}
void CutterPaperFeed__ReInit(CutterPaperFeed* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Stripe, &_this->Edge);
}
void CutterPaperFeed__Done(CutterPaperFeed* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Stripe, &_this->Edge);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterPaperFeed, "Cutter::PaperFeed", VN_EMBEDDED(Stripe, Edge), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

// After the base layout, Edge shows only while the feed is no wider than one frame of the stripe
// bitmap. Without a bitmap the frame width counts as 0, so Edge is hidden at any positive width.
void CutterPaperFeed_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  CutterPaperFeed* _this = VnDown<CutterPaperFeed>(aThis);
  CoreGroup_UpdateLayout(aThis, aSize);
  const ResourcesBitmap* stripe = _this->Stripe.Bitmap;
  const int32_t frame = stripe ? stripe->FrameSize.X : 0;
  ViewsImage_OnSetVisible(&_this->Edge, aSize.X <= frame);
}

// Clamps the type to 0..3 and selects that frame in both images, so they always show the same
// paper. For example, 7 is stored and shown as 3.
void CutterPaperFeed_OnSetType(CutterPaperFeed* _this, int32_t aValue) {
  _this->Type = Clamp(aValue, 0, 3);
  ViewsImage_OnSetFrameNumber(&_this->Stripe, _this->Type);
  ViewsImage_OnSetFrameNumber(&_this->Edge, _this->Type);
}

// A 50 by 160 button whose touch area, face rectangle and arrow image all cover the whole button.
// The owner chooses the arrow frame later through OnSetArrowFrame.
void CutterSpeedButton__Init(CutterSpeedButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->TouchArea, &_this->Face, &_this->Arrow, &_this->RepeatTimer);
  const VnRect area = R(0, 0, 50, 160);
  SetBounds(_this, area);
  SetLayout(&_this->TouchArea, 0x3F);
  SetQuadRect(&_this->TouchArea, area);
  SetUpRect(&_this->Face, area, 0x3F, CutterBackColor());
  SetUpImage(&_this->Arrow, area, 0x3F, 0x12, CutterArrows, false);
  ViewsImage_OnSetColor(&_this->Arrow, CutterTextColor());
  // The repeat timer first triggers after a begin of 300 and then every 50 of period, for as long
  // as enterSlot has it enabled.
  CoreTimer_OnSetPeriod(&_this->RepeatTimer, 50);
  CoreTimer_OnSetBegin(&_this->RepeatTimer, 300);
  // Enter and leave switch the repeat timer on and off. Press and release share one slot, which
  // repaints and fires on a release inside.
  _this->RepeatTimer.OnTrigger = VN_SLOT(_this, CutterSpeedButton_RepetitionSlot);
  _this->TouchArea.OnLeave = VN_SLOT(_this, CutterSpeedButton_leaveSlot);
  _this->TouchArea.OnEnter = VN_SLOT(_this, CutterSpeedButton_enterSlot);
  _this->TouchArea.OnPress = VN_SLOT(_this, CutterSpeedButton_pressReleaseSlot);
  _this->TouchArea.OnRelease = VN_SLOT(_this, CutterSpeedButton_pressReleaseSlot);
  AddTo(_this, &_this->TouchArea);
  AddTo(_this, &_this->Face);
  AddTo(_this, &_this->Arrow);
}
void CutterSpeedButton__ReInit(CutterSpeedButton* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->TouchArea, &_this->Face, &_this->Arrow, &_this->RepeatTimer);
}
void CutterSpeedButton__Done(CutterSpeedButton* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->TouchArea, &_this->Face, &_this->Arrow, &_this->RepeatTimer);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterSpeedButton, "Cutter::SpeedButton",
                VN_EMBEDDED(TouchArea, Face, Arrow, RepeatTimer), VN_OBJECTS(),
                VN_SLOTS(OnActivate), VN_REFS(), VN_STRINGS());

// The base setter runs first, so Opacity already holds the new value. Touch is enabled only above
// 128, so a button faded out by a window's FadeAnimation cannot be hit, and one in the middle of a
// fade becomes usable once past 128.
void CutterSpeedButton_OnSetOpacity(CoreGroup* aThis, int32_t aValue) {
  CutterSpeedButton* _this = VnDown<CutterSpeedButton>(aThis);
  CoreGroup_OnSetOpacity(aThis, aValue);
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchArea, aThis->Opacity > 128);
}

// The face shows the selection colour while pressed inside and the back colour otherwise. The
// arrow keeps the colour set at construction.
void CutterSpeedButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  CutterSpeedButton* _this = VnDown<CutterSpeedButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  ViewsRectangle_OnSetColor(
      &_this->Face, PressedInside(&_this->TouchArea) ? CutterSelectColor() : CutterBackColor());
}

// Stores the frame and shows it. The number dialogs and the speed window pass 0 for the decrement
// arrow and 1 for the increment arrow.
void CutterSpeedButton_OnSetArrowFrame(CutterSpeedButton* _this, int32_t aValue) {
  _this->ArrowFrame = aValue;
  ViewsImage_OnSetFrameNumber(&_this->Arrow, aValue);
}

// Enter repaints and starts the repeat timer, so keeping the touch on the button signals
// OnActivate again and again once the timer's begin has passed.
void CutterSpeedButton_enterSlot(CutterSpeedButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  CoreTimer_OnSetEnabled(&_this->RepeatTimer, 1);
}
// Leave repaints and stops the repeats, so moving the touch off the button ends them without a
// release.
void CutterSpeedButton_leaveSlot(CutterSpeedButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  CoreTimer_OnSetEnabled(&_this->RepeatTimer, 0);
}
// Every press and release repaints, which refreshes the face colour. Only a release inside signals
// OnActivate, and only once.
void CutterSpeedButton_pressReleaseSlot(CutterSpeedButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  if (ReleasedInside(&_this->TouchArea)) VnSignal(_this->OnActivate, VnObj(_this));
}
// Each repeat tick signals the same OnActivate as a release, so owners cannot tell the two apart.
void CutterSpeedButton_RepetitionSlot(CutterSpeedButton* _this, XObject* aSender) {
  (void)aSender;
  VnSignal(_this->OnActivate, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * Buttons of the dialogs
 *----------------------------------------------------------------------------*/

namespace {

/* The touch handler of a control: over the whole control, its four slots
   on the control's. */
template <class C>
void SetUpTouch(C* _this, VnRect aArea, VnSlot aEnterLeave, VnSlot aPressRelease) {
  // The touch area follows the control's size and covers aArea. Enter and leave share one slot,
  // and press and release share another, as every control below wires them.
  SetLayout(&_this->TouchArea, 0x3F);
  SetQuadRect(&_this->TouchArea, aArea);
  _this->TouchArea.OnEnter = aEnterLeave;
  _this->TouchArea.OnLeave = aEnterLeave;
  _this->TouchArea.OnPress = aPressRelease;
  _this->TouchArea.OnRelease = aPressRelease;
}

// True when the CoreViewStateActive bit is set in the state that UpdateViewState receives.
bool IsActive(VnSet aState) { return (aState & CoreViewStateActive) != 0; }

}  // namespace

// A 170 by 50 button whose face, text, border and touch area all cover the whole button. Text,
// face and border colours are left to UpdateViewState.
void CutterButton__Init(CutterButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Face, &_this->Text, &_this->Border, &_this->TouchArea);
  const VnRect area = R(0, 0, 170, 50);
  SetBounds(_this, area);
  SetUpRect(&_this->Face, area, 0x3F, CutterButtonBgColor());
  SetBounds(&_this->Text, area);
  SetLayout(&_this->Text, 0x3F);
  // Placeholder text, shown until a non-empty Caption replaces it in UpdateViewState. The format
  // dialog also sets the text directly when it assigns the caption.
  ViewsText_OnSetString(&_this->Text, VnLoadString(&CutterButtonText));
  ViewsText_OnSetFont(&_this->Text, Font(CutterButtonFont));
  SetBounds(&_this->Border, area);
  SetLayout(&_this->Border, 0x3F);
  SetUpTouch(_this, area, VN_SLOT(_this, CutterButton_enterLeaveSlot),
             VN_SLOT(_this, CutterButton_pressReleaseSlot));
  AddTo(_this, &_this->Face);
  AddTo(_this, &_this->Text);
  AddTo(_this, &_this->Border);
  AddTo(_this, &_this->TouchArea);
}
void CutterButton__ReInit(CutterButton* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Face, &_this->Text, &_this->Border, &_this->TouchArea);
}
void CutterButton__Done(CutterButton* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Face, &_this->Text, &_this->Border, &_this->TouchArea);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterButton, "Cutter::Button", VN_EMBEDDED(Face, Text, Border, TouchArea),
                VN_OBJECTS(), VN_SLOTS(OnActivate), VN_REFS(), VN_STRINGS(Caption));

// Colours follow a priority: inactive first, then pressed inside, then Selected, and otherwise
// light text on the dark face. The border starts as the face colour and keeps the button face
// colour in the pressed and selected cases, where the face changes. It is therefore set off from
// the face only in those two cases.
void CutterButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  CutterButton* _this = VnDown<CutterButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  VnColor text = CutterButtonTextColor(), face = CutterButtonBgColor(),
          border = CutterButtonBgColor();
  if (!IsActive(aState)) {
    text = CutterSelectColor();
    face = border = CutterBackColor();
  } else if (PressedInside(&_this->TouchArea)) {
    text = face = CutterSelectColor();
  } else if (_this->Selected) {
    text = CutterTextColor();
    face = CutterBackColor();
  }
  // An empty Caption leaves the text as it is, so the placeholder or a directly set string
  // survives a repaint.
  if (!VnIsStringEmpty(_this->Caption)) ViewsText_OnSetString(&_this->Text, _this->Caption);
  ViewsText_OnSetColor(&_this->Text, text);
  ViewsRectangle_OnSetColor(&_this->Face, face);
  ViewsBorder_OnSetColor(&_this->Border, border);
}

// Enter and leave only repaint, which picks up the pressed colours.
void CutterButton_enterLeaveSlot(CutterButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}
void CutterButton_pressReleaseSlot(CutterButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  // Only a release inside signals OnActivate, and it does so through VnIdleSignal, where the feed
  // tile and speed button use VnSignal.
  if (ReleasedInside(&_this->TouchArea)) VnIdleSignal(_this->OnActivate, VnObj(_this));
}

// Like CutterButton but without a border, with the text starting at x 30 of the 170-wide face. The
// colours come from UpdateViewState.
void CutterCancelButton__Init(CutterCancelButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Face, &_this->Text, &_this->TouchArea);
  const VnRect area = R(0, 0, 170, 50);
  SetBounds(_this, area);
  SetUpRect(&_this->Face, area, 0x3F, CutterButtonBgColor());
  SetUpText(&_this->Text,
            {R(30, 0, 170, 50), 0x04, 0x11, &CutterCancel, &CutterButtonFont, false, false},
            CutterButtonTextColor());
  SetUpTouch(_this, area, VN_SLOT(_this, CutterCancelButton_enterLeaveSlot),
             VN_SLOT(_this, CutterCancelButton_pressReleaseSlot));
  AddTo(_this, &_this->Face);
  AddTo(_this, &_this->Text);
  AddTo(_this, &_this->TouchArea);
}
void CutterCancelButton__ReInit(CutterCancelButton* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Face, &_this->Text, &_this->TouchArea);
}
void CutterCancelButton__Done(CutterCancelButton* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Face, &_this->Text, &_this->TouchArea);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterCancelButton, "Cutter::CancelButton", VN_EMBEDDED(Face, Text, TouchArea),
                VN_OBJECTS(), VN_SLOTS(OnActivate), VN_REFS(), VN_STRINGS());

// Inactive shows light text on the back colour. Active and pressed inside shows dark text on the
// selection colour. Active otherwise shows the button text colour on the button face.
void CutterCancelButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  CutterCancelButton* _this = VnDown<CutterCancelButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  VnColor text = CutterSelectColor(), face = CutterBackColor();
  if (IsActive(aState) && PressedInside(&_this->TouchArea)) {
    text = CutterTextColor();
    face = CutterSelectColor();
  } else if (IsActive(aState)) {
    text = CutterButtonTextColor();
    face = CutterButtonBgColor();
  }
  ViewsText_OnSetColor(&_this->Text, text);
  ViewsRectangle_OnSetColor(&_this->Face, face);
}

void CutterCancelButton_enterLeaveSlot(CutterCancelButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}
void CutterCancelButton_pressReleaseSlot(CutterCancelButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  if (ReleasedInside(&_this->TouchArea)) VnIdleSignal(_this->OnActivate, VnObj(_this));
}

// A 320 by 140 tile with the paper-feed picture at the top left and the type description at the
// lower right, over a face. The touch area covers the whole tile.
void CutterFeedButton__Init(CutterFeedButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Face, &_this->Description, &_this->PaperFeed, &_this->TouchArea);
  const VnRect area = R(0, 0, 320, 140);
  SetBounds(_this, area);
  SetUpRect(&_this->Face, area, 0x3F, CutterBackColor());
  // The description wraps inside its 190 by 60 box and starts with type 0's text, which OnSetType
  // replaces.
  SetUpText(&_this->Description,
            {R(130, 80, 320, 140), 0x03, 0x11, &CutterType0, &CutterDescrFont, true, false},
            CutterTextColor());
  // The picture is 280 by 72, narrower than the feed's own 344-wide construction size.
  SetBounds(&_this->PaperFeed, R(10, 10, 290, 82));
  SetLayout(&_this->PaperFeed, 0x01);
  CutterPaperFeed_OnSetType(&_this->PaperFeed, 0);
  SetUpTouch(_this, area, VN_SLOT(_this, CutterFeedButton_enterLeaveSlot),
             VN_SLOT(_this, CutterFeedButton_pressReleaseSlot));
  AddTo(_this, &_this->Face);
  AddTo(_this, &_this->Description);
  AddTo(_this, &_this->PaperFeed);
  AddTo(_this, &_this->TouchArea);
}
void CutterFeedButton__ReInit(CutterFeedButton* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Face, &_this->Description, &_this->PaperFeed, &_this->TouchArea);
}
void CutterFeedButton__Done(CutterFeedButton* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Face, &_this->Description, &_this->PaperFeed, &_this->TouchArea);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterFeedButton, "Cutter::FeedButton",
                VN_EMBEDDED(Face, Description, PaperFeed, TouchArea), VN_OBJECTS(),
                VN_SLOTS(OnActivate), VN_REFS(), VN_STRINGS());

// Selected wins over pressed: a selected tile always shows dark text on the selection face.
// Otherwise the face takes the selection colour only while pressed inside, and the text uses the
// button text colour.
void CutterFeedButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  CutterFeedButton* _this = VnDown<CutterFeedButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  VnColor text = CutterButtonTextColor();
  VnColor face = PressedInside(&_this->TouchArea) ? CutterSelectColor() : CutterBackColor();
  if (_this->Selected) {
    text = CutterTextColor();
    face = CutterSelectColor();
  }
  ViewsText_OnSetColor(&_this->Description, text);
  ViewsRectangle_OnSetColor(&_this->Face, face);
}

// Clamping before the array lookup keeps the kTypeTexts index in range. The picture then clamps
// the same value again on its own.
void CutterFeedButton_OnSetType(CutterFeedButton* _this, int32_t aValue) {
  _this->Type = Clamp(aValue, 0, 3);
  CutterPaperFeed_OnSetType(&_this->PaperFeed, _this->Type);
  ViewsText_OnSetString(&_this->Description, VnLoadString(kTypeTexts[_this->Type]));
}

void CutterFeedButton_enterLeaveSlot(CutterFeedButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}
void CutterFeedButton_pressReleaseSlot(CutterFeedButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  if (ReleasedInside(&_this->TouchArea)) VnSignal(_this->OnActivate, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * Sliders and the bar graph
 *----------------------------------------------------------------------------*/

namespace {

/* The two sliders differ in the axis only: kVertical tells which. */
template <class S>
struct SliderAxis;
// Specialisations exist only for the two slider classes. Any other class used with the slider
// templates has no kVertical and does not compile.
template <>
struct SliderAxis<CutterVertSlider> {
  static constexpr bool kVertical = true;
};
template <>
struct SliderAxis<CutterHorzSlider> {
  static constexpr bool kVertical = false;
};

// Shared construction: 35 by 150 upright or 150 by 35 lying, with a 35-pixel thumb image and a
// touch area the size of the thumb alone, so a drag must start on the thumb. Values start at 50
// within 0..100 until the owner sets its own range.
template <class S>
void SliderInit(S* _this, VnSlot aPress, VnSlot aDrag, VnSlot aRelease) {
  constexpr bool vertical = SliderAxis<S>::kVertical;
  InitMembers(_this, &_this->Thumb, &_this->TouchArea);
  SetBounds(_this, vertical ? R(0, 0, 35, 150) : R(0, 0, 150, 35));
  // The thumb auto-sizes, and these construction bounds are overwritten by SliderUpdate, which
  // centres the thumb across the slider and places it along the track.
  SetUpImage(&_this->Thumb, vertical ? R(0, 60, 35, 95) : R(20, 0, 55, 35), vertical ? 0 : 0x14,
             0x12, CutterThumb, true);
  ViewsImage_OnSetColor(&_this->Thumb, CutterTextColor());
  // Initial hit area only. SliderUpdate moves it along with the thumb on every update.
  SetQuadRect(&_this->TouchArea, BoundsOf(&_this->Thumb));
  _this->TouchArea.OnDrag = aDrag;
  _this->TouchArea.OnRelease = aRelease;
  _this->TouchArea.OnPress = aPress;
  // Defaults. CutterPaperCut replaces Min and Max with the device's height and width limits.
  _this->CurrentValue = 50;
  _this->MinValue = 0;
  _this->MaxValue = 100;
  AddTo(_this, &_this->Thumb);
  AddTo(_this, &_this->TouchArea);
}

// True only for a non-empty range that holds the current value. SliderUpdate and the bar graph use
// it so they never divide by a zero MaxValue - MinValue, and fall back to position 0 instead.
template <class S>
bool SliderValid(const S* _this) {
  return _this->MinValue < _this->MaxValue && _this->CurrentValue >= _this->MinValue &&
         _this->CurrentValue <= _this->MaxValue;
}

/* The length the thumb travels: the slider's extent less the thumb's. */
template <class S>
int32_t SliderTrack(S* _this) {
  // Measured along the slider's axis: a vertical slider 150 high with a 35-high thumb has a track
  // of 115.
  const VnPoint size = SizeOf(_this);
  const VnRect thumb = BoundsOf(&_this->Thumb);
  return SliderAxis<S>::kVertical ? size.Y - (thumb.Y2 - thumb.Y1) : size.X - (thumb.X2 - thumb.X1);
}

// An unchanged value stops here, with no repaint and no outlet write. Otherwise the value goes out
// through the outlet, whose setter may clamp it, and the clamped value comes back through
// SliderOutlet.
template <class S>
void SliderStore(S* _this, int32_t aValue) {
  if (aValue == _this->CurrentValue) return;
  _this->CurrentValue = aValue;
  RequestUpdate(_this);
  WriteOutlet(_this->Outlet, aValue);
}

// The value comes from the distance dragged since the press, relative to StartValue. With range
// 0..100, track 115 and StartValue 50, a 23-pixel move adds 100 * 23 / 115 = 20, giving 70. The
// result is then held to MinValue..MaxValue.
template <class S>
void SliderDrag(S* _this) {
  const CoreSimpleTouchHandler* h = &_this->TouchArea;
  // The vertical difference is taken the other way round from the horizontal one, so moving up
  // raises a vertical slider's value.
  const int32_t d = SliderAxis<S>::kVertical ? h->HittingPos.Y - h->CurrentPos.Y
                                             : h->CurrentPos.X - h->HittingPos.X;
  int64_t value = _this->StartValue;
  // The 64-bit product keeps range times distance from overflowing. An invalid range leaves the
  // value at StartValue.
  if (SliderValid(_this))
    value += VnDivInt64((int64_t)(_this->MaxValue - _this->MinValue) * d, SliderTrack(_this));
  if (value < _this->MinValue) value = _this->MinValue;
  if (value > _this->MaxValue) value = _this->MaxValue;
  SliderStore(_this, (int32_t)value);
}

// Places the thumb from the value, with offset = (Current - Min) * track / (Max - Min). Vertical
// sliders measure the offset up from the bottom: 50 in 0..100 on a 150-high slider with a 35-high
// thumb gives offset 57, so the thumb's top lands at 150 - 57 - 35 = 58. Across the axis the thumb
// is centred.
template <class S>
void SliderUpdate(S* _this, VnSet aState) {
  constexpr bool vertical = SliderAxis<S>::kVertical;
  const VnPoint size = SizeOf(_this);
  const VnRect thumb = BoundsOf(&_this->Thumb);
  const int32_t tw = thumb.X2 - thumb.X1, th = thumb.Y2 - thumb.Y1;
  const int32_t offset =
      SliderValid(_this) ? (int32_t)VnDivInt64((int64_t)(_this->CurrentValue - _this->MinValue) *
                                                   SliderTrack(_this),
                                               _this->MaxValue - _this->MinValue)
                         : 0;
  const int32_t x = vertical ? VnDivInt32(size.X - tw, 2) : offset;
  const int32_t y = vertical ? size.Y - offset - th : VnDivInt32(size.Y - th, 2);
  const VnRect place = R(x, y, x + tw, y + th);
  SetBounds(&_this->Thumb, place);
  // The hit area follows the thumb, so the next press must land on the thumb where it now is.
  SetQuadRect(&_this->TouchArea, place);
  // The thumb is hidden whenever the view state lacks the active bit.
  ViewsImage_OnSetVisible(&_this->Thumb, IsActive(aState));
  // While the touch area is down the thumb shows the selection colour, and the release slot's
  // repaint restores the text colour.
  ViewsImage_OnSetColor(&_this->Thumb,
                        _this->TouchArea.Down ? CutterSelectColor() : CutterTextColor());
}

// Observer of the outlet: reads the value, clamps it to the slider's own range and repaints only
// on a change. A null outlet is ignored. The bar graph shares this code through its own Outlet,
// MinValue and MaxValue.
template <class S>
void SliderOutlet(S* _this) {
  if (!_this->Outlet.Object) return;
  // Clamping here keeps a referenced value outside the view's range from placing the thumb beyond
  // its track.
  const int32_t value = Clamp(VnOnGet(_this->Outlet), _this->MinValue, _this->MaxValue);
  if (value == _this->CurrentValue) return;
  _this->CurrentValue = value;
  RequestUpdate(_this);
}

}  // namespace

// Expands to a complete slider class: lifecycle, registration with an Outlet ref, view-state
// update, outlet setter and the four slots. Press saves StartValue so each drag is measured from
// the value at press time. Release only repaints, which drops the pressed colour.
#define CUTTER_SLIDER_CLASS(aClass, aName)                                                       \
  void aClass##__Init(aClass* _this, XObject* aLink, uintptr_t aArg) {                           \
    VnInitSuper(_this, aLink, aArg);                                                             \
    VnInitObjectClass(_this);                                                                    \
    SliderInit(_this, VN_SLOT(_this, aClass##_onPressSlot), VN_SLOT(_this, aClass##_onDragSlot), \
               VN_SLOT(_this, aClass##_onReleaseSlot));                                          \
  }                                                                                              \
  void aClass##__ReInit(aClass* _this) {                                                         \
    VnReInitSuper(_this);                                                                        \
    ReInitMembers(&_this->Thumb, &_this->TouchArea);                                             \
  }                                                                                              \
  void aClass##__Done(aClass* _this) {                                                           \
    VnDoneObjectClass(_this);                                                                    \
    DoneMembers(&_this->Thumb, &_this->TouchArea);                                               \
    VnDoneSuper(_this);                                                                          \
  }                                                                                              \
  VN_DEFINE_CLASS(aClass, aName, VN_EMBEDDED(Thumb, TouchArea), VN_OBJECTS(), VN_SLOTS(),        \
                  VN_REFS(Outlet), VN_STRINGS());                                                \
  void aClass##_UpdateViewState(CoreGroup* aThis, VnSet aState) {                                \
    CoreGroup_UpdateViewState(aThis, aState);                                                    \
    SliderUpdate(VnDown<aClass>(aThis), aState);                                                 \
  }                                                                                              \
  void aClass##_OnSetOutlet(aClass* _this, VnRefOf<int32_t> aValue) {                            \
    MoveOutlet(&_this->Outlet, aValue, VN_SLOT(_this, aClass##_onOutletSlot), VnObj(_this));     \
  }                                                                                              \
  void aClass##_onOutletSlot(aClass* _this, XObject* aSender) {                                  \
    (void)aSender;                                                                               \
    SliderOutlet(_this);                                                                         \
  }                                                                                              \
  void aClass##_onPressSlot(aClass* _this, XObject* aSender) {                                   \
    (void)aSender;                                                                               \
    _this->StartValue = _this->CurrentValue;                                                     \
    RequestUpdate(_this);                                                                        \
  }                                                                                              \
  void aClass##_onDragSlot(aClass* _this, XObject* aSender) {                                    \
    (void)aSender;                                                                               \
    SliderDrag(_this);                                                                           \
  }                                                                                              \
  void aClass##_onReleaseSlot(aClass* _this, XObject* aSender) {                                 \
    (void)aSender;                                                                               \
    RequestUpdate(_this);                                                                        \
  }

// Both sliders share one body, and SliderAxis chooses the axis at compile time.
CUTTER_SLIDER_CLASS(CutterVertSlider, "Cutter::VertSlider")
CUTTER_SLIDER_CLASS(CutterHorzSlider, "Cutter::HorzSlider")

void CutterBarGraph__Init(CutterBarGraph* _this, XObject* aLink, uintptr_t aArg) {
  // A bar built from two images of one raster: Bar to the left of the split point and Rest, in the
  // selection colour, to the right. A press or drag anywhere sets the value. The range is 50..150
  // until the owning dialog sets its own.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->TouchArea, &_this->Bar, &_this->Rest);
  SetBounds(_this, R(0, 0, 698, 118));
  SetLayout(&_this->TouchArea, 0x3F);
  SetQuadRect(&_this->TouchArea, R(0, 0, 698, 118));
  _this->TouchArea.OnDrag = VN_SLOT(_this, CutterBarGraph_onDragSlot);
  // Press is wired to the drag slot, so a tap alone sets a value.
  _this->TouchArea.OnPress = VN_SLOT(_this, CutterBarGraph_onDragSlot);
  _this->TouchArea.OnRelease = VN_SLOT(_this, CutterBarGraph_onReleaseSlot);
  SetUpImage(&_this->Bar, R(0, 0, 698, 118), 0x24, 0x21, CutterBarRaster, false);
  SetUpImage(&_this->Rest, R(0, 0, 698, 118), 0x24, 0x24, CutterBarRaster, false);
  ViewsImage_OnSetColor(&_this->Rest, CutterSelectColor());
  _this->CurrentValue = 50;
  _this->MinValue = 50;
  _this->MaxValue = 150;
  AddTo(_this, &_this->TouchArea);
  AddTo(_this, &_this->Bar);
  AddTo(_this, &_this->Rest);
  /* The raster's size. */
  const VnPoint frame = _this->Bar.Bitmap ? _this->Bar.Bitmap->FrameSize : VnPoint{418, 71};
  // The group takes the size of the raster's frame, or 418 by 71 without a bitmap. Both images are
  // then set to 418 by 71 whatever the frame size.
  SetBounds(_this, R(0, 0, frame.X, frame.Y));
  SetBounds(&_this->Bar, R(0, 0, 418, 71));
  SetBounds(&_this->Rest, R(0, 0, 418, 71));
}
void CutterBarGraph__ReInit(CutterBarGraph* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->TouchArea, &_this->Bar, &_this->Rest);
}
void CutterBarGraph__Done(CutterBarGraph* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->TouchArea, &_this->Bar, &_this->Rest);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterBarGraph, "Cutter::BarGraph", VN_EMBEDDED(TouchArea, Bar, Rest), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(Outlet), VN_STRINGS());

// The split point is p = width * (Current - Min) / (Max - Min). In a 698-wide graph the default
// speed 2100 within 600..3600 gives 698 * 1500 / 3000 = 349. Bar ends and Rest begins at p, and an
// invalid range puts the split at 0.
void CutterBarGraph_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  CutterBarGraph* _this = VnDown<CutterBarGraph>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  const int32_t width = SizeOf(_this).X;
  const int32_t p =
      SliderValid(_this)
          ? (int32_t)VnDivInt64((int64_t)width * (_this->CurrentValue - _this->MinValue),
                                _this->MaxValue - _this->MinValue)
          : 0;
  VnRect bar = BoundsOf(&_this->Bar), rest = BoundsOf(&_this->Rest);
  bar.X2 = p;
  rest.X1 = p;
  SetBounds(&_this->Bar, bar);
  SetBounds(&_this->Rest, rest);
}

void CutterBarGraph_OnSetOutlet(CutterBarGraph* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->Outlet, aValue, VN_SLOT(_this, CutterBarGraph_onOutletSlot), VnObj(_this));
}
void CutterBarGraph_onOutletSlot(CutterBarGraph* _this, XObject* aSender) {
  (void)aSender;
  SliderOutlet(_this);
}

// The touch position is snapped to tenths of the width, plus one, so a touch in the first tenth
// already gives one step above Min. For example, at x 350 of 698 within 600..3600, tenth is 5 and
// the value is 600 + 6 * 3000 / 10 = 2400. A touch at the right edge gives 3900, which is held to
// 3600.
void CutterBarGraph_onDragSlot(CutterBarGraph* _this, XObject* aSender) {
  (void)aSender;
  const int32_t min = _this->MinValue, max = _this->MaxValue;
  int64_t value;
  if (SliderValid(_this)) {
    const int32_t tenth = VnDivInt32(_this->TouchArea.CurrentPos.X * 10, SizeOf(_this).X);
    value = min + VnDivInt64((int64_t)(tenth + 1) * (max - min), 10);
    if (value < min) value = min;
    if (value > max) value = max;
  } else {
    // With an invalid range the value falls back to MinValue, held to 0..MaxValue.
    value = Clamp(min, 0, max);
  }
  SliderStore(_this, (int32_t)value);
}
void CutterBarGraph_onReleaseSlot(CutterBarGraph* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}

/*------------------------------------------------------------------------------
 * Dialogs
 *----------------------------------------------------------------------------*/

namespace {

// Every dialog is built at this size. DialogInit then changes it to 464 by 210, and the views
// added through Place follow that change according to their layout.
const VnRect kDialogArea = {0, 0, 770, 370};
// The cancel button sits at the lower right of the 770 by 370 construction area.
const VnRect kCancelBounds = {463, 317, 770, 362};

/* A view of a dialog: its construction bounds, resized with the dialog. */
template <class G, class T>
void Place(G* aDialog, T* aView, VnRect aBounds) {
  // Views enter at the 770 by 370 construction coordinates and receive the layout under which the
  // final resize in DialogInit carries them along.
  SetBounds(aView, aBounds);
  SetLayout(aView, 0x03);
  AddTo(aDialog, aView);
}

template <class G>
void PlaceText(G* aDialog, ViewsText* aText, VnRect aBounds, VnSet aAlignment,
               const VnStringConstant* aString, const VnVariantTable& aFont) {
  // Dialog texts use the dialog layout, the given alignment and the plain text colour, without
  // wrapping or auto-size.
  SetUpText(aText, {aBounds, 0x03, aAlignment, aString, &aFont, false, false}, CutterTextColor());
  AddTo(aDialog, aText);
}

/* Ends construction: the size that scales the views. */
template <class G>
void DialogInit(G* aDialog) {
  // 464 by 210 is the editing window's 464 by 232 less its 22-pixel caption bar, which is exactly
  // where OpenDialog places the dialog.
  SetBounds(aDialog, R(0, 0, 464, 210));
}

}  // namespace

// Four type tiles in a 2-by-2 grid plus a cancel button. Every tile reports to onSelect, which
// writes the tile's type through the PaperType outlet. onUpdate marks the tile that matches the
// current type.
void CutterFeedDialog__Init(CutterFeedDialog* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  for (CutterFeedButton& button : _this->Buttons) VnInitMember(&button, _this);
  VnInitMember(&_this->CancelButton, _this);
  SetBounds(_this, kDialogArea);
  static const VnRect places[4] = {
      {60, 10, 380, 150}, {390, 10, 710, 150}, {60, 160, 380, 300}, {390, 160, 710, 300}};
  for (int32_t i = 0; i < 4; i++) {
    CutterFeedButton* button = &_this->Buttons[i];
    // Tile i shows type i, so each tile's Type is the value onSelect writes for it.
    CutterFeedButton_OnSetType(button, i);
    button->OnActivate = VN_SLOT(_this, CutterFeedDialog_onSelect);
    Place(_this, button, places[i]);
  }
  // Cancel is forwarded as the dialog's own OnCancel, which OpenDialog wires to the window.
  _this->CancelButton.OnActivate = VN_SLOT(_this, CutterFeedDialog_onCancel);
  Place(_this, &_this->CancelButton, kCancelBounds);
  // Resizes last, after every view has been placed at construction coordinates.
  DialogInit(_this);
}
void CutterFeedDialog__ReInit(CutterFeedDialog* _this) {
  VnReInitSuper(_this);
  for (CutterFeedButton& button : _this->Buttons) VnReInitMember(&button);
  VnReInitMember(&_this->CancelButton);
}
void CutterFeedDialog__Done(CutterFeedDialog* _this) {
  VnDoneObjectClass(_this);
  for (CutterFeedButton& button : _this->Buttons) VnDoneMember(&button);
  VnDoneMember(&_this->CancelButton);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterFeedDialog, "Cutter::FeedDialog", VN_EMBEDDED(Buttons, CancelButton),
                VN_OBJECTS(), VN_SLOTS(OnCancel), VN_REFS(PaperType), VN_STRINGS());

// Binding posts onUpdate once, so the tile of the current type is marked as soon as the dialog is
// bound.
void CutterFeedDialog_OnSetPaperType(CutterFeedDialog* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperType, aValue, VN_SLOT(_this, CutterFeedDialog_onUpdate), VnObj(_this));
}
void CutterFeedDialog_onCancel(CutterFeedDialog* _this, XObject* aSender) {
  (void)aSender;
  // Passes the cancel on to whoever set OnCancel. For dialogs made by OpenDialog that is
  // CutterWindow_onCancel.
  VnPostSignal(_this->OnCancel, VnObj(_this));
}
// Sets Selected on the matching tile, clears it on the others and repaints all four. A type
// outside 0..3 leaves every tile unselected.
void CutterFeedDialog_onUpdate(CutterFeedDialog* _this, XObject* aSender) {
  (void)aSender;
  if (!_this->PaperType.Object) return;
  const int32_t type = VnOnGet(_this->PaperType);
  for (CutterFeedButton& button : _this->Buttons) {
    button.Selected = button.Type == type;
    RequestUpdate(&button);
  }
}
void CutterFeedDialog_onSelect(CutterFeedDialog* _this, XObject* aSender) {
  // VnCast yields null for a sender that is not a feed tile. Such a sender, or an unbound outlet,
  // makes the selection do nothing.
  CutterFeedButton* button = VnCast<CutterFeedButton>(aSender);
  if (!button || !_this->PaperType.Object) return;
  // The write goes through the device setter, whose notification brings onUpdate back round to
  // mark the chosen tile.
  VnOnSet(_this->PaperType, button->Type);
}

namespace {

/* The DIN presets A3 to A8: width and height in tenths of a millimetre. */
struct Preset {
  // Caption of the preset's button.
  const VnStringConstant* Label;
  // Button bounds in the dialog's 770 by 370 construction coordinates, in two columns at x 380 and
  // 560.
  VnRect Bounds;
  // Width and height in the units the device stores, so A4 is 2100 by 2970.
  int32_t Width;
  int32_t Height;
};
// The order A3 to A8 matches the Buttons array and the selectA3 to selectA8 slots index for index.
const Preset kPresets[6] = {
    {&CutterA3, {380, 40, 550, 76}, 2970, 4200},  {&CutterA4, {560, 40, 730, 76}, 2100, 2970},
    {&CutterA5, {380, 86, 550, 126}, 1480, 2100}, {&CutterA6, {560, 86, 730, 126}, 1050, 1480},
    {&CutterA7, {380, 136, 550, 172}, 740, 1050}, {&CutterA8, {560, 136, 730, 172}, 520, 740}};

// Writes the width and then the height, each through its own outlet, and skips an unbound one.
// Each write notifies the dialog's observer, which rereads both values.
void SelectPreset(CutterFormatDialog* _this, int32_t aIndex) {
  if (_this->PaperWidth.Object) VnOnSet(_this->PaperWidth, kPresets[aIndex].Width);
  if (_this->PaperHeight.Object) VnOnSet(_this->PaperHeight, kPresets[aIndex].Height);
}

}  // namespace

// Six preset buttons, width and height labels with their values, a title and a cancel button.
// Presets write through the PaperWidth and PaperHeight outlets, and onUpdate shows the values and
// selects the matching preset.
void CutterFormatDialog__Init(CutterFormatDialog* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  for (CutterButton& button : _this->Buttons) VnInitMember(&button, _this);
  InitMembers(_this, &_this->WidthLabel, &_this->HeightLabel, &_this->WidthValue,
              &_this->HeightValue, &_this->Title, &_this->CancelButton);
  SetBounds(_this, kDialogArea);
  // One slot per button, because a slot only receives the dialog and sender, so the preset index
  // is fixed in each slot's body.
  const VnSlot selects[6] = {
      VN_SLOT(_this, CutterFormatDialog_selectA3), VN_SLOT(_this, CutterFormatDialog_selectA4),
      VN_SLOT(_this, CutterFormatDialog_selectA5), VN_SLOT(_this, CutterFormatDialog_selectA6),
      VN_SLOT(_this, CutterFormatDialog_selectA7), VN_SLOT(_this, CutterFormatDialog_selectA8)};
  for (int32_t i = 0; i < 6; i++) {
    CutterButton* button = &_this->Buttons[i];
    // The caption is kept on the button so UpdateViewState can restore it on every repaint. It is
    // also shown straight away.
    button->Caption = VnLoadString(kPresets[i].Label);
    ViewsText_OnSetString(&button->Text, button->Caption);
    button->OnActivate = selects[i];
    Place(_this, button, kPresets[i].Bounds);
  }
  PlaceText(_this, &_this->WidthLabel, R(380, 200, 550, 230), 0x12, &CutterWidthMm,
            CutterDescrFont);
  PlaceText(_this, &_this->HeightLabel, R(560, 200, 730, 230), 0x12, &CutterHeightMm,
            CutterDescrFont);
  // Both values show a placeholder until onUpdate writes the real figures.
  PlaceText(_this, &_this->WidthValue, R(380, 225, 550, 295), 0x12, &CutterFormat99,
            CutterMediumDigitFont);
  PlaceText(_this, &_this->HeightValue, R(560, 225, 730, 295), 0x12, &CutterFormat99,
            CutterMediumDigitFont);
  PlaceText(_this, &_this->Title, R(380, 10, 720, 40), 0x12, &CutterDinFormats, CutterDescrFont);
  // Cancel leaves through the dialog's OnCancel, as in the feed dialog.
  _this->CancelButton.OnActivate = VN_SLOT(_this, CutterFormatDialog_onCancel);
  Place(_this, &_this->CancelButton, kCancelBounds);
  DialogInit(_this);
}
void CutterFormatDialog__ReInit(CutterFormatDialog* _this) {
  VnReInitSuper(_this);
  for (CutterButton& button : _this->Buttons) VnReInitMember(&button);
  ReInitMembers(&_this->WidthLabel, &_this->HeightLabel, &_this->WidthValue, &_this->HeightValue,
                &_this->Title, &_this->CancelButton);
}
void CutterFormatDialog__Done(CutterFormatDialog* _this) {
  VnDoneObjectClass(_this);
  for (CutterButton& button : _this->Buttons) VnDoneMember(&button);
  DoneMembers(&_this->WidthLabel, &_this->HeightLabel, &_this->WidthValue, &_this->HeightValue,
              &_this->Title, &_this->CancelButton);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterFormatDialog, "Cutter::FormatDialog",
                VN_EMBEDDED(Buttons, WidthLabel, HeightLabel, WidthValue, HeightValue, Title,
                            CancelButton),
                VN_OBJECTS(), VN_SLOTS(OnCancel), VN_REFS(PaperWidth, PaperHeight), VN_STRINGS());

void CutterFormatDialog_OnSetPaperWidth(CutterFormatDialog* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperWidth, aValue, VN_SLOT(_this, CutterFormatDialog_onUpdate), VnObj(_this));
}
void CutterFormatDialog_OnSetPaperHeight(CutterFormatDialog* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperHeight, aValue, VN_SLOT(_this, CutterFormatDialog_onUpdate),
             VnObj(_this));
}
void CutterFormatDialog_onCancel(CutterFormatDialog* _this, XObject* aSender) {
  (void)aSender;
  VnPostSignal(_this->OnCancel, VnObj(_this));
}
// Each bound value is shown in millimetres. Selecting a preset needs both values, so with one
// outlet unbound the buttons keep their state. With A4's 2100 by 2970, button 1 is selected and
// all others cleared.
void CutterFormatDialog_onUpdate(CutterFormatDialog* _this, XObject* aSender) {
  (void)aSender;
  const bool width = _this->PaperWidth.Object != nullptr;
  const bool height = _this->PaperHeight.Object != nullptr;
  const int32_t w = width ? VnOnGet(_this->PaperWidth) : 0;
  const int32_t h = height ? VnOnGet(_this->PaperHeight) : 0;
  if (width) ViewsText_OnSetString(&_this->WidthValue, Millimetres(w));
  if (height) ViewsText_OnSetString(&_this->HeightValue, Millimetres(h));
  if (!width || !height) return;
  for (int32_t i = 0; i < 6; i++) {
    CutterButton* button = &_this->Buttons[i];
    const VnBool selected = kPresets[i].Width == w && kPresets[i].Height == h;
    // Only buttons whose state actually changes are repainted.
    if (button->Selected == selected) continue;
    button->Selected = selected;
    RequestUpdate(button);
  }
}
// The indices 0 to 5 follow kPresets and the Buttons array.
void CutterFormatDialog_selectA3(CutterFormatDialog* _this, XObject*) { SelectPreset(_this, 0); }
void CutterFormatDialog_selectA4(CutterFormatDialog* _this, XObject*) { SelectPreset(_this, 1); }
void CutterFormatDialog_selectA5(CutterFormatDialog* _this, XObject*) { SelectPreset(_this, 2); }
void CutterFormatDialog_selectA6(CutterFormatDialog* _this, XObject*) { SelectPreset(_this, 3); }
void CutterFormatDialog_selectA7(CutterFormatDialog* _this, XObject*) { SelectPreset(_this, 4); }
void CutterFormatDialog_selectA8(CutterFormatDialog* _this, XObject*) { SelectPreset(_this, 5); }

namespace {

/* What the speed and the batch dialog differ in. */
struct NumberDialogSpec {
  // Caption under the value.
  const VnStringConstant* Label;
  // Text shown in the value until the outlet is bound.
  const VnStringConstant* Placeholder;
  // Min and Max become the bar graph's range.
  int32_t Min;
  int32_t Max;
  // Points at ten string constants, one label per column under the bar.
  const VnStringConstant* const* Scale;
};
// Ten labels under the speed bar, one per 70-pixel column.
const VnStringConstant* const kSpeedScale[10] = {
    &CutterSpeed900,  &CutterSpeed1200, &CutterSpeed1500, &CutterSpeed1800, &CutterSpeed2100,
    &CutterSpeed2400, &CutterSpeed2700, &CutterSpeed3000, &CutterSpeed3300, &CutterSpeed3600};
const VnStringConstant* const kBatchScale[10] = {
    &CutterBatch100, &CutterBatch200, &CutterBatch300, &CutterBatch400, &CutterBatch500,
    &CutterBatch600, &CutterBatch700, &CutterBatch800, &CutterBatch900, &CutterBatch1000};
// Range 600..3600, the same as the device's speed clamp.
const NumberDialogSpec kSpeedDialog = {&CutterPapersPerHour, &CutterValue1234, 600, 3600,
                                       kSpeedScale};
// Range 0..1000 of the batch bar graph.
const NumberDialogSpec kBatchDialog = {&CutterPapers, &CutterValue999, 0, 1000, kBatchScale};

// Builds either number dialog: a value text with minus and plus buttons, the bar graph, ten scale
// labels and cancel. The bar graph is bound to the device here. The dialog's own value outlet is
// bound later, by the window's bind function.
template <class D>
void NumberDialogInit(D* _this, const NumberDialogSpec& aSpec, VnRefOf<int32_t> aBarOutlet,
                      VnSlot aMinus, VnSlot aPlus, VnSlot aCancel) {
  InitMembers(_this, &_this->Label, &_this->Value, &_this->BarGraph, &_this->Minus, &_this->Plus);
  for (ViewsText& text : _this->Scale) VnInitMember(&text, _this);
  VnInitMember(&_this->CancelButton, _this);
  SetBounds(_this, kDialogArea);
  PlaceText(_this, &_this->Label, R(310, 90, 460, 120), 0x12, aSpec.Label, CutterDescrFont);
  PlaceText(_this, &_this->Value, R(310, 20, 460, 90), 0x12, aSpec.Placeholder,
            CutterMediumDigitFont);
  // The range is set before the bar graph is bound, and SliderOutlet clamps every value it reads
  // into this range.
  _this->BarGraph.MinValue = aSpec.Min;
  _this->BarGraph.MaxValue = aSpec.Max;
  CutterBarGraph_OnSetOutlet(&_this->BarGraph, aBarOutlet);
  Place(_this, &_this->BarGraph, R(37, 130, 735, 251));
  // Minus shows arrow frame 0 and steps down, and plus shows frame 1 and steps up. As repeat
  // buttons, both step repeatedly while held.
  CutterSpeedButton_OnSetArrowFrame(&_this->Minus, 0);
  _this->Minus.OnActivate = aMinus;
  Place(_this, &_this->Minus, R(250, 29, 310, 89));
  CutterSpeedButton_OnSetArrowFrame(&_this->Plus, 1);
  _this->Plus.OnActivate = aPlus;
  Place(_this, &_this->Plus, R(460, 29, 520, 89));
  // Label i spans x 36 + 70i to 106 + 70i, so the ten labels cover 36 to 736 under the bar placed
  // from 37 to 735.
  for (int32_t i = 0; i < 10; i++)
    PlaceText(_this, &_this->Scale[i], R(36 + 70 * i, 263, 106 + 70 * i, 283), 0x12, aSpec.Scale[i],
              CutterButtonFont);
  _this->CancelButton.OnActivate = aCancel;
  Place(_this, &_this->CancelButton, kCancelBounds);
  DialogInit(_this);
}

template <class D>
void NumberDialogReInit(D* _this) {
  ReInitMembers(&_this->Label, &_this->Value, &_this->BarGraph, &_this->Minus, &_this->Plus);
  for (ViewsText& text : _this->Scale) VnReInitMember(&text);
  VnReInitMember(&_this->CancelButton);
}

template <class D>
void NumberDialogDone(D* _this) {
  DoneMembers(&_this->Label, &_this->Value, &_this->BarGraph, &_this->Minus, &_this->Plus);
  for (ViewsText& text : _this->Scale) VnDoneMember(&text);
  VnDoneMember(&_this->CancelButton);
}

// Shows the bound value as decimal text. Before binding, nothing happens.
void NumberDialogUpdate(ViewsText* aValue, VnRefOf<int32_t> aOutlet) {
  if (!aOutlet.Object) return;
  ViewsText_OnSetString(aValue, Decimal(VnOnGet(aOutlet)));
}

// Reads the value, steps it with StepUp or StepDown and writes it back through the same outlet, so
// the device's clamp applies: 3600 stepped up is stored as 3600.
void NumberDialogStep(VnRefOf<int32_t> aOutlet, int32_t (*aStep)(int32_t)) {
  if (!aOutlet.Object) return;
  VnOnSet(aOutlet, aStep(VnOnGet(aOutlet)));
}

}  // namespace

// Expands to a complete number dialog bound to one device property. aOutlet names the ref member
// and its setter, aSpec the texts and range, and aDeviceRef the device reference for the bar
// graph. Minus is wired to onDecrement and plus to onIncrement.
#define CUTTER_NUMBER_DIALOG(aClass, aName, aOutlet, aSpec, aDeviceRef)                        \
  void aClass##__Init(aClass* _this, XObject* aLink, uintptr_t aArg) {                         \
    VnInitSuper(_this, aLink, aArg);                                                           \
    VnInitObjectClass(_this);                                                                  \
    NumberDialogInit(_this, aSpec, aDeviceRef(Device()), VN_SLOT(_this, aClass##_onDecrement), \
                     VN_SLOT(_this, aClass##_onIncrement), VN_SLOT(_this, aClass##_onCancel)); \
  }                                                                                            \
  void aClass##__ReInit(aClass* _this) {                                                       \
    VnReInitSuper(_this);                                                                      \
    NumberDialogReInit(_this);                                                                 \
  }                                                                                            \
  void aClass##__Done(aClass* _this) {                                                         \
    VnDoneObjectClass(_this);                                                                  \
    NumberDialogDone(_this);                                                                   \
    VnDoneSuper(_this);                                                                        \
  }                                                                                            \
  VN_DEFINE_CLASS(aClass, aName,                                                               \
                  VN_EMBEDDED(Label, Value, BarGraph, Minus, Plus, Scale, CancelButton),       \
                  VN_OBJECTS(), VN_SLOTS(OnCancel), VN_REFS(aOutlet), VN_STRINGS());           \
  void aClass##_OnSet##aOutlet(aClass* _this, VnRefOf<int32_t> aValue) {                       \
    MoveOutlet(&_this->aOutlet, aValue, VN_SLOT(_this, aClass##_onUpdate), VnObj(_this));      \
  }                                                                                            \
  void aClass##_onCancel(aClass* _this, XObject* aSender) {                                    \
    (void)aSender;                                                                             \
    VnPostSignal(_this->OnCancel, VnObj(_this));                                               \
  }                                                                                            \
  void aClass##_onUpdate(aClass* _this, XObject* aSender) {                                    \
    (void)aSender;                                                                             \
    NumberDialogUpdate(&_this->Value, _this->aOutlet);                                         \
  }                                                                                            \
  void aClass##_onIncrement(aClass* _this, XObject* aSender) {                                 \
    (void)aSender;                                                                             \
    NumberDialogStep(_this->aOutlet, StepUp);                                                  \
  }                                                                                            \
  void aClass##_onDecrement(aClass* _this, XObject* aSender) {                                 \
    (void)aSender;                                                                             \
    NumberDialogStep(_this->aOutlet, StepDown);                                                \
  }

// The speed dialog works on PaperSpeed with kSpeedDialog, the batch dialog on PaperBatch with
// kBatchDialog.
CUTTER_NUMBER_DIALOG(CutterSpeedDialog, "Cutter::SpeedDialog", PaperSpeed, kSpeedDialog,
                     CutterDeviceRefSpeed)
CUTTER_NUMBER_DIALOG(CutterBatchDialog, "Cutter::BatchDialog", PaperBatch, kBatchDialog,
                     CutterDeviceRefBatch)

/*------------------------------------------------------------------------------
 * Windows
 *----------------------------------------------------------------------------*/

void CutterWindow__Init(CutterWindow* _this, XObject* aLink, uintptr_t aArg) {
  // The window base: a 380 by 200 face with a caption bar and caption, a touch area over
  // everything, and two effects. BoundsEffect animates the window's own bounds, and FadeEffect
  // drives FadeAnimation from 0 to 255 on each mode change. Subclasses resize the window in
  // WindowSetUp.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->TouchArea, &_this->Face, &_this->CaptionBar, &_this->Caption,
              &_this->BoundsEffect, &_this->FadeEffect);
  const VnRect area = R(0, 0, 380, 200);
  SetBounds(_this, area);
  SetLayout(&_this->TouchArea, 0x3F);
  SetQuadRect(&_this->TouchArea, area);
  _this->TouchArea.OnEnter = VN_SLOT(_this, CutterWindow_enterLeaveSlot);
  _this->TouchArea.OnLeave = VN_SLOT(_this, CutterWindow_enterLeaveSlot);
  _this->TouchArea.OnPress = VN_SLOT(_this, CutterWindow_pressReleaseSlot);
  _this->TouchArea.OnRelease = VN_SLOT(_this, CutterWindow_pressReleaseSlot);
  SetUpRect(&_this->Face, area, 0x3F, CutterBackColor());
  SetUpRect(&_this->CaptionBar, R(0, 0, 300, 40), 0x1D, CutterCaptionColor());
  SetUpText(&_this->Caption,
            {R(20, 0, 300, 40), 0x14, 0x11, &CutterCaption, &CutterCaptionFont, false, false},
            CutterButtonTextColor());
  SetUpEffect(VnBase<EffectsEffect>(&_this->BoundsEffect));
  // The effect's outlet is the window's own bounds, so each step of the effect moves and resizes
  // the window.
  _this->BoundsEffect.Outlet = VN_REF(_this, CoreRectView_OnGetBounds, CoreRectView__OnSetBounds);
  SetUpEffect(VnBase<EffectsEffect>(&_this->FadeEffect));
  // The fade runs from 0 to 255, and each step calls onFade with the effect's current value.
  _this->FadeEffect.Value1 = 0;
  _this->FadeEffect.Value2 = 255;
  VnBase<EffectsEffect>(&_this->FadeEffect)->OnAnimate = VN_SLOT(_this, CutterWindow_onFade);
  AddTo(_this, &_this->TouchArea);
  AddTo(_this, &_this->Face);
  AddTo(_this, &_this->CaptionBar);
  AddTo(_this, &_this->Caption);
}
void CutterWindow__ReInit(CutterWindow* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->TouchArea, &_this->Face, &_this->CaptionBar, &_this->Caption,
                &_this->BoundsEffect, &_this->FadeEffect);
}
void CutterWindow__Done(CutterWindow* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->TouchArea, &_this->Face, &_this->CaptionBar, &_this->Caption,
              &_this->BoundsEffect, &_this->FadeEffect);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterWindow, "Cutter::Window",
                VN_EMBEDDED(TouchArea, Face, CaptionBar, Caption, BoundsEffect, FadeEffect),
                VN_OBJECTS(), VN_SLOTS(OnActivate, OnCancel), VN_REFS(), VN_STRINGS());

// Dispatches through the class's slot table, so the ChangeMode overrides of the remaining and
// speed windows run when the screen changes layout.
void CutterWindow__ChangeMode(CutterWindow* _this, int32_t aMode, VnRect aRect) {
  VnSlots<CutterWindow>(_this).ChangeMode(_this, aMode, aRect);
}
// Dispatched in the same way. The base version does nothing, and each content window supplies its
// own.
void CutterWindow__FadeAnimation(CutterWindow* _this, int32_t aMode, int32_t aValue) {
  VnSlots<CutterWindow>(_this).FadeAnimation(_this, aMode, aValue);
}

// The caption bar runs the full width at 22 pixels high. The caption moves to the right edge, 243
// wide, only in the large editing size and otherwise starts at x 11. A 464 by 232 editing window
// puts it from 221 to 464, while a 152-wide running window starts it at 11.
void CutterWindow_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  CutterWindow* _this = VnDown<CutterWindow>(aThis);
  CoreGroup_UpdateLayout(aThis, aSize);
  SetBounds(&_this->CaptionBar, R(0, 0, aSize.X, 22));
  const bool editing = aSize.X > 231 && aSize.Y > 135;
  SetBounds(&_this->Caption, editing ? R(aSize.X - 243, 0, aSize.X, 22) : R(11, 0, aSize.X, 22));
}

// The whole face shows the selection colour while pressed inside, as feedback before the window
// activates.
void CutterWindow_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  CutterWindow* _this = VnDown<CutterWindow>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  ViewsRectangle_OnSetColor(
      &_this->Face, PressedInside(&_this->TouchArea) ? CutterSelectColor() : CutterBackColor());
}

// Remembers the mode for onFade, restarts the bounds effect from the present bounds towards aRect,
// and restarts the fade. Disabling before enabling makes an effect that is still running begin
// again. Only mode 0 windows accept touches, so activation, which opens the editing layout, works
// only in programming.
void CutterWindow_ChangeMode(CutterWindow* _this, int32_t aMode, VnRect aRect) {
  _this->Mode = aMode;
  EffectsEffect* bounds = VnBase<EffectsEffect>(&_this->BoundsEffect);
  EffectsEffect_OnSetEnabled(bounds, 0);
  _this->BoundsEffect.Value1 = BoundsOf(_this);
  _this->BoundsEffect.Value2 = aRect;
  EffectsEffect_OnSetEnabled(bounds, 1);
  EffectsEffect* fade = VnBase<EffectsEffect>(&_this->FadeEffect);
  EffectsEffect_OnSetEnabled(fade, 0);
  EffectsEffect_OnSetEnabled(fade, 1);
  CoreSimpleTouchHandler_OnSetEnabled(&_this->TouchArea, aMode == 0);
}

// The base window has no content to fade.
void CutterWindow_FadeAnimation(CutterWindow* _this, int32_t aMode, int32_t aValue) {
  (void)_this;
  (void)aMode;
  (void)aValue;
}

// Each fade step passes the mode from the last ChangeMode and the effect's current value to the
// class's FadeAnimation.
void CutterWindow_onFade(CutterWindow* _this, XObject* aSender) {
  (void)aSender;
  CutterWindow__FadeAnimation(_this, _this->Mode, _this->FadeEffect.Value);
}
// A dialog's cancel becomes the window's OnCancel, which the screen routes to programming mode.
void CutterWindow_onCancel(CutterWindow* _this, XObject* aSender) {
  (void)aSender;
  VnPostSignal(_this->OnCancel, VnObj(_this));
}
// A release inside signals OnActivate, which the screen maps to this window's editing layout.
void CutterWindow_pressReleaseSlot(CutterWindow* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  if (ReleasedInside(&_this->TouchArea)) VnSignal(_this->OnActivate, VnObj(_this));
}
void CutterWindow_enterLeaveSlot(CutterWindow* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}

namespace {

/* A subclass's size and caption; its content follows at these
   coordinates. */
void WindowSetUp(CutterWindow* aWindow, VnRect aBounds, const VnStringConstant* aCaption) {
  // Subclasses call this first, replacing the base 380 by 200 size. Their content is then placed
  // in these coordinates.
  SetBounds(aWindow, aBounds);
  ViewsText_OnSetString(&aWindow->Caption, VnLoadString(aCaption));
}

/* The editing mode's dialog: made when the window has none, placed below
   the caption bar, bound to the device; then shown with the fade value. */
template <class D, class W>
void OpenDialog(W* aWindow, int32_t aValue, void (*aBind)(D*, CutterDeviceClass*)) {
  // The dialog is made once per editing session, and later fade steps only change its opacity.
  // Given the 464 by 210 size from DialogInit, it sits at (0, 22) to (464, 232), just under the
  // 22-pixel caption bar.
  if (!aWindow->Dialog) {
    D* dialog = VnNew<D>();
    const VnPoint size = SizeOf(dialog);
    SetBounds(dialog, R(0, 22, size.X, 22 + size.Y));
    AddTo(aWindow, dialog);
    // Cancel from the dialog reaches the window's onCancel and from there the screen's programming
    // mode.
    dialog->OnCancel = VN_SLOT(aWindow, CutterWindow_onCancel);
    aBind(dialog, Device());
    aWindow->Dialog = dialog;
  }
  // Opacity follows the fade value, so the dialog fades in from 0 to 255 while the content fades
  // out.
  SetOpacity(VnBase<CoreGroup>(aWindow->Dialog), aValue);
}

/* Leaving the editing mode: the dialog goes at the first fade step. */
template <class W>
void CloseDialog(W* aWindow, int32_t aValue) {
  // Runs on every fade step of modes 0 and 1, and does nothing when there is no dialog.
  if (!aWindow->Dialog) return;
  Raise(VnBase<CoreGroup>(aWindow->Dialog), aValue);
  // Steps above 9 keep the dialog. The first step at 9 or below removes it and clears the pointer,
  // so the next OpenDialog builds and binds a new one.
  if (aValue > 9) return;
  CoreGroup__Remove(VnBase<CoreGroup>(aWindow), VnBase<CoreView>(aWindow->Dialog));
  aWindow->Dialog = nullptr;
}

// Each bind hands the device's reference for one property to the dialog's outlet setter, which
// posts the dialog's first update.
void BindFeed(CutterFeedDialog* aDialog, CutterDeviceClass* aDevice) {
  CutterFeedDialog_OnSetPaperType(aDialog, CutterDeviceRefType(aDevice));
}
// Height is bound before width. Each binding posts onUpdate, and presets are matched only once
// both outlets are bound.
void BindFormat(CutterFormatDialog* aDialog, CutterDeviceClass* aDevice) {
  CutterFormatDialog_OnSetPaperHeight(aDialog, CutterDeviceRefHeight(aDevice));
  CutterFormatDialog_OnSetPaperWidth(aDialog, CutterDeviceRefWidth(aDevice));
}
void BindBatch(CutterBatchDialog* aDialog, CutterDeviceClass* aDevice) {
  CutterBatchDialog_OnSetPaperBatch(aDialog, CutterDeviceRefBatch(aDevice));
}
void BindSpeed(CutterSpeedDialog* aDialog, CutterDeviceClass* aDevice) {
  CutterSpeedDialog_OnSetPaperSpeed(aDialog, CutterDeviceRefSpeed(aDevice));
}

}  // namespace

/* Feed window */

void CutterFeedWindow__Init(CutterFeedWindow* _this, XObject* aLink, uintptr_t aArg) {
  // The paper-feed picture and the type description under the caption, both kept in step with
  // PaperType by onUpdate.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Description, &_this->PaperFeed);
  WindowSetUp(VnBase<CutterWindow>(_this), R(0, 0, 230, 114), &CutterCaptionFeed);
  SetUpText(&_this->Description,
            {R(110, 80, 230, 114), 0x28, 0x11, &CutterType0, &CutterDescrFont, true, false},
            CutterTextColor());
  SetBounds(&_this->PaperFeed, R(0, 20, 194, 92));
  SetLayout(&_this->PaperFeed, 0x1D);
  CutterPaperFeed_OnSetType(&_this->PaperFeed, 0);
  AddTo(_this, &_this->Description);
  AddTo(_this, &_this->PaperFeed);
}
void CutterFeedWindow__ReInit(CutterFeedWindow* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Description, &_this->PaperFeed);
}
void CutterFeedWindow__Done(CutterFeedWindow* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Description, &_this->PaperFeed);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterFeedWindow, "Cutter::FeedWindow", VN_EMBEDDED(Description, PaperFeed),
                VN_OBJECTS(Dialog), VN_SLOTS(), VN_REFS(PaperType), VN_STRINGS());

// Mode 2 opens the type dialog and fades the picture and description out as the dialog fades in.
// The other modes drop the dialog at the start of the fade and bring the content back, raising
// only views below the fade value.
void CutterFeedWindow_FadeAnimation(CutterWindow* aThis, int32_t aMode, int32_t aValue) {
  CutterFeedWindow* _this = VnDown<CutterFeedWindow>(aThis);
  CoreGroup* feed = VnBase<CoreGroup>(&_this->PaperFeed);
  if (aMode == 2) {
    OpenDialog(_this, aValue, BindFeed);
    SetOpacity(feed, 255 - aValue);
    SetOpacity(&_this->Description, 255 - aValue);
    return;
  }
  CloseDialog(_this, aValue);
  Raise(feed, aValue);
  Raise(&_this->Description, aValue);
}

void CutterFeedWindow_OnSetPaperType(CutterFeedWindow* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperType, aValue, VN_SLOT(_this, CutterFeedWindow_onUpdate), VnObj(_this));
}
// The picture clamps the type on its own. The description changes only for 0..3, the four entries
// of kTypeTexts.
void CutterFeedWindow_onUpdate(CutterFeedWindow* _this, XObject* aSender) {
  (void)aSender;
  if (!_this->PaperType.Object) return;
  const int32_t type = VnOnGet(_this->PaperType);
  CutterPaperFeed_OnSetType(&_this->PaperFeed, type);
  if (type >= 0 && type <= 3)
    ViewsText_OnSetString(&_this->Description, VnLoadString(kTypeTexts[type]));
}

/* Format window */

void CutterFormatWindow__Init(CutterFormatWindow* _this, XObject* aLink, uintptr_t aArg) {
  // The format picture plus width and height labels and values, with the values following the
  // device's width and height.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Image, &_this->WidthLabel, &_this->HeightLabel, &_this->WidthValue,
              &_this->HeightValue);
  WindowSetUp(VnBase<CutterWindow>(_this), R(0, 0, 230, 114), &CutterCaptionFormat);
  SetUpImage(&_this->Image, R(0, 50, 92, 99), 0x14, 0x12, CutterPaperFormat, true);
  const VnColor text = CutterTextColor();
  SetUpText(&_this->WidthLabel,
            {R(96, 46, 225, 71), 0x08, 0x11, &CutterWidth, &CutterDescrFont, false, false}, text);
  SetUpText(&_this->HeightLabel,
            {R(96, 76, 225, 102), 0x08, 0x11, &CutterHeight, &CutterDescrFont, false, false}, text);
  SetUpText(&_this->WidthValue,
            {R(139, 30, 230, 76), 0x08, 0x11, &CutterFormat99, &CutterSmallDigitFont, false, false},
            text);
  SetUpText(
      &_this->HeightValue,
      {R(139, 60, 230, 108), 0x08, 0x11, &CutterFormat99, &CutterSmallDigitFont, false, false},
      text);
  AddTo(_this, &_this->Image);
  AddTo(_this, &_this->WidthLabel);
  AddTo(_this, &_this->HeightLabel);
  AddTo(_this, &_this->WidthValue);
  AddTo(_this, &_this->HeightValue);
}
void CutterFormatWindow__ReInit(CutterFormatWindow* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Image, &_this->WidthLabel, &_this->HeightLabel, &_this->WidthValue,
                &_this->HeightValue);
}
void CutterFormatWindow__Done(CutterFormatWindow* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Image, &_this->WidthLabel, &_this->HeightLabel, &_this->WidthValue,
              &_this->HeightValue);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterFormatWindow, "Cutter::FormatWindow",
                VN_EMBEDDED(Image, WidthLabel, HeightLabel, WidthValue, HeightValue),
                VN_OBJECTS(Dialog), VN_SLOTS(), VN_REFS(PaperWidth, PaperHeight), VN_STRINGS());

// Mode 2 fades the dialog in and everything else out. Running (mode 1) fades the picture out and
// programming (mode 0) fades it in. The texts are only raised, so they stay visible in both
// layouts.
void CutterFormatWindow_FadeAnimation(CutterWindow* aThis, int32_t aMode, int32_t aValue) {
  CutterFormatWindow* _this = VnDown<CutterFormatWindow>(aThis);
  const int32_t u = 255 - aValue;
  ViewsText* const texts[4] = {&_this->WidthLabel, &_this->HeightLabel, &_this->WidthValue,
                               &_this->HeightValue};
  if (aMode == 2) {
    OpenDialog(_this, aValue, BindFormat);
    for (ViewsText* text : texts) SetOpacity(text, u);
    SetOpacity(&_this->Image, u);
    return;
  }
  SetOpacity(&_this->Image, aMode == 1 ? u : aValue);
  CloseDialog(_this, aValue);
  for (ViewsText* text : texts) Raise(text, aValue);
}

void CutterFormatWindow_OnSetPaperWidth(CutterFormatWindow* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperWidth, aValue, VN_SLOT(_this, CutterFormatWindow_onUpdate), VnObj(_this));
}
void CutterFormatWindow_OnSetPaperHeight(CutterFormatWindow* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperHeight, aValue, VN_SLOT(_this, CutterFormatWindow_onUpdate),
             VnObj(_this));
}
// Each bound outlet updates its own text. With A4 the values read "210,0" and "297,0".
void CutterFormatWindow_onUpdate(CutterFormatWindow* _this, XObject* aSender) {
  (void)aSender;
  if (_this->PaperWidth.Object)
    ViewsText_OnSetString(&_this->WidthValue, Millimetres(VnOnGet(_this->PaperWidth)));
  if (_this->PaperHeight.Object)
    ViewsText_OnSetString(&_this->HeightValue, Millimetres(VnOnGet(_this->PaperHeight)));
}

/* Batch window */

void CutterBatchWindow__Init(CutterBatchWindow* _this, XObject* aLink, uintptr_t aArg) {
  // A batch picture, a label, and two copies of the batch figure in two fonts, of which
  // FadeAnimation keeps one visible per layout.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Image, &_this->PapersLabel, &_this->LargeValue, &_this->MediumValue);
  WindowSetUp(VnBase<CutterWindow>(_this), R(0, 0, 230, 114), &CutterCaptionBatch);
  SetUpImage(&_this->Image, R(25, 20, 85, 110), 0x10, 0x11, CutterPaperBatch, false);
  const VnColor text = CutterTextColor();
  SetUpText(&_this->PapersLabel,
            {R(103, 80, 224, 98), 0x11, 0x09, &CutterPapers, &CutterDescrFont, false, false}, text);
  /* Both values from x 90, not 101: in the running layout's narrower window
     three digits (90 and 66 pixels) did not fit their boxes. */
  SetUpText(&_this->LargeValue,
            {R(90, 15, 230, 89), 0x11, 0x11, &CutterValue999, &CutterLargeDigitFont, false, false},
            text);
  SetUpText(
      &_this->MediumValue,
      {R(90, 25, 196, 80), 0x11, 0x11, &CutterValue999, &CutterMediumDigitFont, false, false},
      text);
  AddTo(_this, &_this->Image);
  AddTo(_this, &_this->PapersLabel);
  AddTo(_this, &_this->LargeValue);
  AddTo(_this, &_this->MediumValue);
}
void CutterBatchWindow__ReInit(CutterBatchWindow* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Image, &_this->PapersLabel, &_this->LargeValue, &_this->MediumValue);
}
void CutterBatchWindow__Done(CutterBatchWindow* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Image, &_this->PapersLabel, &_this->LargeValue, &_this->MediumValue);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterBatchWindow, "Cutter::BatchWindow",
                VN_EMBEDDED(Image, PapersLabel, LargeValue, MediumValue), VN_OBJECTS(Dialog),
                VN_SLOTS(), VN_REFS(PaperBatch), VN_STRINGS());

// Mode 2 fades the dialog in and all content out. Mode 1 fades LargeValue out and MediumValue in,
// and mode 0 does the reverse, so running shows the medium figure and programming the large one.
void CutterBatchWindow_FadeAnimation(CutterWindow* aThis, int32_t aMode, int32_t aValue) {
  CutterBatchWindow* _this = VnDown<CutterBatchWindow>(aThis);
  const int32_t u = 255 - aValue;
  if (aMode == 2) {
    OpenDialog(_this, aValue, BindBatch);
    SetOpacity(&_this->LargeValue, u);
    SetOpacity(&_this->MediumValue, u);
    SetOpacity(&_this->PapersLabel, u);
    SetOpacity(&_this->Image, u);
    return;
  }
  SetOpacity(&_this->LargeValue, aMode == 1 ? u : aValue);
  SetOpacity(&_this->MediumValue, aMode == 1 ? aValue : u);
  CloseDialog(_this, aValue);
  Raise(&_this->PapersLabel, aValue);
  Raise(&_this->Image, aValue);
}

void CutterBatchWindow_OnSetPaperBatch(CutterBatchWindow* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperBatch, aValue, VN_SLOT(_this, CutterBatchWindow_onUpdate), VnObj(_this));
}
// Both figures always carry the same text, so a layout change only decides which one is visible.
void CutterBatchWindow_onUpdate(CutterBatchWindow* _this, XObject* aSender) {
  (void)aSender;
  if (!_this->PaperBatch.Object) return;
  const VnString text = Decimal(VnOnGet(_this->PaperBatch));
  ViewsText_OnSetString(&_this->LargeValue, text);
  ViewsText_OnSetString(&_this->MediumValue, text);
}

/* Remaining window */

void CutterRemainingWindow__Init(CutterRemainingWindow* _this, XObject* aLink, uintptr_t aArg) {
  // The remaining count under its caption. The base touch area is switched off so this window
  // never activates.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->PapersLabel, &_this->Value);
  CutterWindow* window = VnBase<CutterWindow>(_this);
  WindowSetUp(window, R(0, 0, 230, 114), &CutterCaptionRemaining);
  CoreSimpleTouchHandler_OnSetEnabled(&window->TouchArea, 0);
  const VnColor text = CutterTextColor();
  // Both texts size themselves to their contents from their construction position.
  SetUpText(&_this->PapersLabel,
            {R(20, 80, 61, 94), 0x24, 0x11, &CutterPapers, &CutterDescrFont, false, true}, text);
  SetUpText(&_this->Value,
            {R(20, 20, 101, 82), 0x24, 0x11, &CutterValue999, &CutterLargeDigitFont, false, true},
            text);
  AddTo(_this, &_this->PapersLabel);
  AddTo(_this, &_this->Value);
}
void CutterRemainingWindow__ReInit(CutterRemainingWindow* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->PapersLabel, &_this->Value);
}
void CutterRemainingWindow__Done(CutterRemainingWindow* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->PapersLabel, &_this->Value);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterRemainingWindow, "Cutter::RemainingWindow", VN_EMBEDDED(PapersLabel, Value),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(PaperRemaining), VN_STRINGS());

// The base enables touch in mode 0, so it is switched off again right after. As a result the
// window ignores touches in every mode.
void CutterRemainingWindow_ChangeMode(CutterWindow* aThis, int32_t aMode, VnRect aRect) {
  CutterWindow_ChangeMode(aThis, aMode, aRect);
  CoreSimpleTouchHandler_OnSetEnabled(&aThis->TouchArea, 0);
}

void CutterRemainingWindow_OnSetPaperRemaining(CutterRemainingWindow* _this,
                                               VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperRemaining, aValue, VN_SLOT(_this, CutterRemainingWindow_onUpdate),
             VnObj(_this));
}
// Shows the remaining count as the device's Animate counts it down.
void CutterRemainingWindow_onUpdate(CutterRemainingWindow* _this, XObject* aSender) {
  (void)aSender;
  if (!_this->PaperRemaining.Object) return;
  ViewsText_OnSetString(&_this->Value, Decimal(VnOnGet(_this->PaperRemaining)));
}

/* Speed window */

namespace {

/* The speed window's content. Both layouts' windows are narrower than the
   window is built (198 and 276 pixels against 308, so that they end short
   of the demo screen's home button), and the figure (at most four digits,
   "3600", growing to the right from its left edge) and "PAPERS / HOUR"
   under it must lie between the arrow buttons (2 to 42 and w - 42 to
   w - 2), also where those are faded out: the programming layout's window
   holds four digits of the medium font there (88 pixels, from x 62 to
   150), the running layout's four of the large one (120 pixels, from 108 to
   228), each ending 6 pixels short of the increment button. The gauge (52
   pixels) before the figure: from 6, under the faded-out decrement button,
   and from 48, between the button and the figure. Between and beyond the
   two widths the left edges follow the width in proportion, so that the
   content glides with the window's animation; the digits of both fonts
   stand on y 74. The figure never fades for a change of layout: it takes
   the medium digits at once when the window goes to programming, and the
   large ones when the window going to running has reached its width (in
   the narrower window of the slide four large digits at their place would
   reach under the increment button, which fades in meanwhile). */
constexpr int32_t kSpeedProgrammingWidth = 198;
// Both widths are tied to kProgramming and kRunning by the static_asserts next to those layouts.
constexpr int32_t kSpeedRunningWidth = 276;
// PlaceSpeedContent sets the figure's bottom to this value plus the font's descent.
constexpr int32_t kSpeedBaseline = 74;
struct SpeedPosition {
  int32_t Programming, Running;  /* a left edge in the two layouts */
};
constexpr SpeedPosition kSpeedGauge = {6, 48};
constexpr SpeedPosition kSpeedFigure = {62, 108};  // and the caption's
const VnVariantTable* const kSpeedProgrammingFont = &CutterMediumDigitFont;
const VnVariantTable* const kSpeedRunningFont = &CutterLargeDigitFont;

// Linear in the window width, between the two layouts and beyond them. At 237, halfway, the gauge
// sits at 6 + 39 * 42 / 78 = 27 and the figure at 62 + 39 * 46 / 78 = 85. Division truncates, and
// at the 464-wide editing size the figure lands at 218.
int32_t SpeedLeft(SpeedPosition aPosition, int32_t aWidth) {
  return aPosition.Programming + (aWidth - kSpeedProgrammingWidth) *
                                     (aPosition.Running - aPosition.Programming) /
                                     (kSpeedRunningWidth - kSpeedProgrammingWidth);
}

/* The figure's font for the window's mode and width; kept while editing,
   where the content fades out as it is. */
void ChooseSpeedFont(CutterSpeedWindow* _this, int32_t aWidth) {
  const int32_t mode = VnBase<CutterWindow>(_this)->Mode;
  if (mode == 2) return;
  // Large digits only in running mode at 276 or wider. During the slide to running the medium font
  // stays until that width is reached, and programming always uses medium.
  const bool large = mode == 1 && aWidth >= kSpeedRunningWidth;
  ResourcesFont* font = Font(large ? kSpeedRunningFont : kSpeedProgrammingFont);
  // The font is set only when it actually changes.
  if (_this->Value.Font != font) ViewsText_OnSetFont(&_this->Value, font);
}

// The font comes first because the descent used below depends on it. Gauge, figure and caption are
// then moved without changing their sizes.
void PlaceSpeedContent(CutterSpeedWindow* _this, int32_t aWidth) {
  ChooseSpeedFont(_this, aWidth);
  // The gauge keeps its y and size, and only its x follows the width.
  const VnRect gauge = BoundsOf(&_this->Image);
  SetBounds(&_this->Image,
            VnSetRectOrigin(gauge, VnPoint{SpeedLeft(kSpeedGauge, aWidth), gauge.Y1}));
  const int32_t x = SpeedLeft(kSpeedFigure, aWidth);
  /* The figure sizes itself to its text, from its left edge and its
     bottom: the bottom is the baseline and the font's descent. */
  const VnRect figure = BoundsOf(&_this->Value);
  const ResourcesFont* font = _this->Value.Font;
  // Without a font the figure keeps its present bottom edge.
  const int32_t bottom = font ? kSpeedBaseline + font->Descent : figure.Y2;
  SetBounds(&_this->Value, VnSetRectOrigin(figure, VnPoint{x, bottom - (figure.Y2 - figure.Y1)}));
  const VnRect caption = BoundsOf(&_this->PapersLabel);
  // The caption shares the figure's left edge and keeps its own y.
  SetBounds(&_this->PapersLabel, VnSetRectOrigin(caption, VnPoint{x, caption.Y1}));
}

}  // namespace

// The speed window carries its content directly: the gauge image, the figure, its caption, and two
// repeat buttons that step the device speed through PaperSpeed.
void CutterSpeedWindow__Init(CutterSpeedWindow* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->PapersLabel, &_this->Image, &_this->Value, &_this->Decrement,
              &_this->Increment);
  WindowSetUp(VnBase<CutterWindow>(_this), R(0, 0, 308, 114), &CutterCaptionSpeed);
  const VnColor text = CutterTextColor();
  /* The three stay where the window's layout puts them (default layout
     0x14); the figure in the programming layout's font, the window's mode
     0. */
  SetUpText(&_this->PapersLabel,
            {R(140, 85, 221, 99), 0x14, 0x09, &CutterPapersPerHour, &CutterDescrFont, false, true},
            text);
  SetUpImage(&_this->Image, R(67, 40, 119, 92), 0x14, 0x12, CutterPaperSpeed, true);
  SetUpText(&_this->Value,
            {R(140, 25, 248, 87), 0x14, 0x21, &CutterValue2345, kSpeedProgrammingFont, false, true},
            text);
  // The decrement button is 40 by 87 at the window's left edge.
  SetBounds(&_this->Decrement, R(2, 24, 42, 111));
  CutterSpeedButton_OnSetArrowFrame(&_this->Decrement, 0);
  _this->Decrement.OnActivate = VN_SLOT(_this, CutterSpeedWindow_onDecrement);
  SetBounds(&_this->Increment, R(266, 24, 306, 111));
  /* At the window's right edge whatever its width: the running layout's
     window is narrower than it was built. */
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Increment), CoreLayoutAlignToRight | CoreLayoutAlignToTop);
  CutterSpeedButton_OnSetArrowFrame(&_this->Increment, 1);
  _this->Increment.OnActivate = VN_SLOT(_this, CutterSpeedWindow_onIncrement);
  AddTo(_this, &_this->PapersLabel);
  AddTo(_this, &_this->Image);
  AddTo(_this, &_this->Value);
  AddTo(_this, &_this->Decrement);
  AddTo(_this, &_this->Increment);
}
void CutterSpeedWindow__ReInit(CutterSpeedWindow* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->PapersLabel, &_this->Image, &_this->Value, &_this->Decrement,
                &_this->Increment);
}
void CutterSpeedWindow__Done(CutterSpeedWindow* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->PapersLabel, &_this->Image, &_this->Value, &_this->Decrement,
              &_this->Increment);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterSpeedWindow, "Cutter::SpeedWindow",
                VN_EMBEDDED(PapersLabel, Image, Value, Decrement, Increment), VN_OBJECTS(Dialog),
                VN_SLOTS(), VN_REFS(PaperSpeed), VN_STRINGS());

// Mode 2 fades the dialog in and content and buttons out. Mode 1 fades the buttons in and mode 0
// fades them out. CutterSpeedButton_OnSetOpacity ties their touch to an opacity above 128, so the
// buttons work in the running layout and not in programming.
void CutterSpeedWindow_FadeAnimation(CutterWindow* aThis, int32_t aMode, int32_t aValue) {
  CutterSpeedWindow* _this = VnDown<CutterSpeedWindow>(aThis);
  const int32_t u = 255 - aValue;
  CoreGroup* const buttons[2] = {VnBase<CoreGroup>(&_this->Decrement),
                                 VnBase<CoreGroup>(&_this->Increment)};
  if (aMode == 2) {
    OpenDialog(_this, aValue, BindSpeed);
    for (CoreGroup* button : buttons) SetOpacity(button, u);
    SetOpacity(&_this->Value, u);
    SetOpacity(&_this->PapersLabel, u);
    SetOpacity(&_this->Image, u);
    return;
  }
  for (CoreGroup* button : buttons) SetOpacity(button, aMode == 1 ? aValue : u);
  CloseDialog(_this, aValue);
  Raise(&_this->Value, aValue);
  Raise(&_this->PapersLabel, aValue);
  Raise(&_this->Image, aValue);
}

// After the mode change the content is placed at once for the present width, so the figure takes
// the programming font before the slide starts. UpdateLayout keeps placing it as the window
// resizes.
void CutterSpeedWindow_ChangeMode(CutterWindow* aThis, int32_t aMode, VnRect aRect) {
  CutterSpeedWindow* _this = VnDown<CutterSpeedWindow>(aThis);
  CutterWindow_ChangeMode(aThis, aMode, aRect);
  PlaceSpeedContent(_this, SizeOf(_this).X);
}

// Base layout first, then the content for the new width.
void CutterSpeedWindow_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  CutterWindow_UpdateLayout(aThis, aSize);
  PlaceSpeedContent(VnDown<CutterSpeedWindow>(aThis), aSize.X);
}

void CutterSpeedWindow_OnSetPaperSpeed(CutterSpeedWindow* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperSpeed, aValue, VN_SLOT(_this, CutterSpeedWindow_onUpdate), VnObj(_this));
}
void CutterSpeedWindow_onUpdate(CutterSpeedWindow* _this, XObject* aSender) {
  (void)aSender;
  if (!_this->PaperSpeed.Object) return;
  ViewsText_OnSetString(&_this->Value, Decimal(VnOnGet(_this->PaperSpeed)));
}
// Both buttons step the device speed by tens, as the speed dialog does, and the device clamps the
// result to 600..3600.
void CutterSpeedWindow_onIncrement(CutterSpeedWindow* _this, XObject* aSender) {
  (void)aSender;
  NumberDialogStep(_this->PaperSpeed, StepUp);
}
void CutterSpeedWindow_onDecrement(CutterSpeedWindow* _this, XObject* aSender) {
  (void)aSender;
  NumberDialogStep(_this->PaperSpeed, StepDown);
}

/*------------------------------------------------------------------------------
 * Main button, status bar, sheet picture
 *----------------------------------------------------------------------------*/

void CutterMainButton__Init(CutterMainButton* _this, XObject* aLink, uintptr_t aArg) {
  // A 93 by 93 button: an image tinted by mode, a text inset by an eighth, and a touch area over
  // the text's rectangle. Mode 0 shows Start, mode 1 Stop and mode 2 OK.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Image, &_this->Text, &_this->TouchArea);
  SetUpImage(&_this->Image, R(0, 0, 93, 93), 0x14, 0x12, CutterButtonBig, false);
  ViewsImage_OnSetColor(&_this->Image, CutterStartColor());
  SetUpText(&_this->Text,
            {R(11, 11, 93, 93), 0x14, 0x12, &CutterStart, &CutterMainButtonFont, false, false},
            CutterButtonTextColor());
  _this->TouchArea.OnEnter = VN_SLOT(_this, CutterMainButton_enterLeaveSlot);
  _this->TouchArea.OnLeave = VN_SLOT(_this, CutterMainButton_enterLeaveSlot);
  _this->TouchArea.OnPress = VN_SLOT(_this, CutterMainButton_pressReleaseSlot);
  _this->TouchArea.OnRelease = VN_SLOT(_this, CutterMainButton_pressReleaseSlot);
  AddTo(_this, &_this->Image);
  AddTo(_this, &_this->Text);
  AddTo(_this, &_this->TouchArea);
  // The group takes the bitmap frame's size, or 93 by 93 when there is no bitmap.
  const ResourcesBitmap* bitmap = _this->Image.Bitmap;
  const VnPoint size = bitmap ? bitmap->FrameSize : VnPoint{93, 93};
  SetBounds(_this, R(0, 0, size.X, size.Y));
}
void CutterMainButton__ReInit(CutterMainButton* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Image, &_this->Text, &_this->TouchArea);
}
void CutterMainButton__Done(CutterMainButton* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Image, &_this->Text, &_this->TouchArea);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterMainButton, "Cutter::MainButton", VN_EMBEDDED(Image, Text, TouchArea),
                VN_OBJECTS(), VN_SLOTS(OnStart, OnStop, OnOk), VN_REFS(), VN_STRINGS());

void CutterMainButton_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  CutterMainButton* _this = VnDown<CutterMainButton>(aThis);
  CoreGroup_UpdateLayout(aThis, aSize);
  // An inset of one eighth: a 93-pixel button gives 11, matching the text's construction bounds.
  // The touch area shares the text's rectangle.
  const int32_t x = VnDivInt32(aSize.X, 8), y = VnDivInt32(aSize.Y, 8);
  SetBounds(&_this->Image, R(0, 0, aSize.X, aSize.Y));
  SetBounds(&_this->Text, R(x, y, aSize.X, aSize.Y));
  SetQuadRect(&_this->TouchArea, R(x, y, aSize.X, aSize.Y));
}

// Text and colour follow Mode, and a press inside overrides the colour with the selection colour.
// Mode 2 keeps the start colour with the OK text, and any other Mode looks like mode 0.
void CutterMainButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  CutterMainButton* _this = VnDown<CutterMainButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  const VnStringConstant* text = &CutterStart;
  VnColor color = CutterStartColor();
  if (_this->Mode == 1) {
    text = &CutterStop;
    color = CutterStopColor();
  } else if (_this->Mode == 2) {
    text = &CutterOk;
  }
  if (PressedInside(&_this->TouchArea)) color = CutterSelectColor();
  ViewsText_OnSetString(&_this->Text, VnLoadString(text));
  ViewsImage_OnSetColor(&_this->Image, color);
}

void CutterMainButton_enterLeaveSlot(CutterMainButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}
void CutterMainButton_pressReleaseSlot(CutterMainButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  if (!ReleasedInside(&_this->TouchArea)) return;
  // Each mode fires its own slot. For any other Mode, a release does nothing.
  if (_this->Mode == 0)
    VnSignal(_this->OnStart, VnObj(_this));
  else if (_this->Mode == 1)
    VnSignal(_this->OnStop, VnObj(_this));
  else if (_this->Mode == 2)
    VnSignal(_this->OnOk, VnObj(_this));
}

// A clock text and two icons, all in the selection colour. The clock timer rewrites the time on
// each trigger.
void CutterStatusBar__Init(CutterStatusBar* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Clock, &_this->Icon1, &_this->Icon2, &_this->ClockTimer);
  SetUpText(&_this->Clock,
            {R(0, 0, 80, 32), 0x27, 0x14, &CutterClock, &CutterSmallDigitFont, false, false},
            CutterSelectColor());
  SetUpImage(&_this->Icon1, R(88, 0, 118, 32), 0x22, 0x12, CutterStatusIcons, false);
  SetUpImage(&_this->Icon2, R(118, 0, 148, 32), 0x22, 0x12, CutterStatusIcons, false);
  ViewsImage_OnSetColor(&_this->Icon1, CutterSelectColor());
  ViewsImage_OnSetColor(&_this->Icon2, CutterSelectColor());
  ViewsImage_OnSetFrameNumber(&_this->Icon1, 0);
  ViewsImage_OnSetFrameNumber(&_this->Icon2, 1);
  _this->ClockTimer.OnTrigger = VN_SLOT(_this, CutterStatusBar_ClockSlot);
  // The timer is enabled at once, and no period is set for it here.
  CoreTimer_OnSetEnabled(&_this->ClockTimer, 1);
  AddTo(_this, &_this->Clock);
  AddTo(_this, &_this->Icon1);
  AddTo(_this, &_this->Icon2);
  // 160 by 32, from which UpdateLayout places the clock and the icons.
  SetBounds(_this, R(0, 0, 160, 32));
  /* The time of the present moment, not the placeholder until the first
     second has passed. */
  VnPostSignal(VN_SLOT(_this, CutterStatusBar_ClockSlot), VnObj(_this));
}
void CutterStatusBar__ReInit(CutterStatusBar* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Clock, &_this->Icon1, &_this->Icon2, &_this->ClockTimer);
}
void CutterStatusBar__Done(CutterStatusBar* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Clock, &_this->Icon1, &_this->Icon2, &_this->ClockTimer);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterStatusBar, "Cutter::StatusBar", VN_EMBEDDED(Clock, Icon1, Icon2, ClockTimer),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

// The clock fills the left half. The icons follow from half + 8, and each later edge adds the icon
// frame width c plus 8. With no bitmap, c is 0.
void CutterStatusBar_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  CutterStatusBar* _this = VnDown<CutterStatusBar>(aThis);
  CoreGroup_UpdateLayout(aThis, aSize);
  const ResourcesBitmap* icon = _this->Icon1.Bitmap;
  const int32_t c = icon ? icon->FrameSize.X : 0;
  const int32_t half = VnDivInt32(aSize.X, 2), h = aSize.Y;
  SetBounds(&_this->Clock, R(0, 0, half, h));
  SetBounds(&_this->Icon1, R(half + 8, 0, half + c + 16, h));
  SetBounds(&_this->Icon2, R(half + c + 16, 0, half + 2 * c + 24, h));
}

void CutterStatusBar_ClockSlot(CutterStatusBar* _this, XObject* aSender) {
  (void)aSender;
  // A fresh CoreTime on each call, filled with the current time. The text is the hour,
  // CutterColon, then the minute, each made by VnNewStringInt with 2 as its second argument, where
  // Decimal passes 0.
  CoreTime* now = CoreTime_OnGetCurrentTime(VnNew<CoreTime>());
  VnString text = VnConcatString(VnNewStringInt(now->Hour, 2, 10), VnLoadString(&CutterColon));
  ViewsText_OnSetString(&_this->Clock, VnConcatString(text, VnNewStringInt(now->Minute, 2, 10)));
}

// A sheet picture with a cut line, edge lines and two sliders for height and width, all following
// the device. OpacityEffect fades the whole group in for format editing and out for programming.
void CutterPaperCut__Init(CutterPaperCut* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Sheet, &_this->BottomLine, &_this->CutLine, &_this->LeftEdge,
              &_this->RightEdge, &_this->VertSlider, &_this->HorzSlider, &_this->OpacityEffect);
  SetBounds(_this, R(0, 0, 195, 270));
  SetUpImage(&_this->Sheet, R(0, 0, 195, 270), 0x14, 0x12, CutterPaper, true);
  const VnColor line = CutterTextColor();
  // The lines are 3-pixel rectangles. onUpdate moves CutLine vertically and the two edges
  // horizontally.
  SetUpRect(&_this->BottomLine, R(0, 257, 195, 260), 0x14, line);
  SetUpRect(&_this->CutLine, R(0, 16, 195, 19), 0x14, line);
  SetUpRect(&_this->LeftEdge, R(12, 0, 15, 270), 0x14, line);
  SetUpRect(&_this->RightEdge, R(180, 0, 183, 270), 0x14, line);
  // The vertical slider works on the height (740..4200) and the horizontal one on the width
  // (520..2970).
  SetBounds(&_this->VertSlider, R(87, 7, 107, 227));
  _this->VertSlider.MinValue = 740;
  _this->VertSlider.MaxValue = 4200;
  SetBounds(&_this->HorzSlider, R(102, 121, 192, 141));
  _this->HorzSlider.MinValue = 520;
  _this->HorzSlider.MaxValue = 2970;
  EffectsEffect* effect = VnBase<EffectsEffect>(&_this->OpacityEffect);
  SetUpEffect(effect);
  // The effect drives the group's own opacity.
  _this->OpacityEffect.Outlet = VN_REF(_this, CoreGroup_OnGetOpacity, CoreGroup__OnSetOpacity);
  AddTo(_this, &_this->Sheet);
  AddTo(_this, &_this->BottomLine);
  AddTo(_this, &_this->CutLine);
  AddTo(_this, &_this->LeftEdge);
  AddTo(_this, &_this->RightEdge);
  AddTo(_this, &_this->VertSlider);
  AddTo(_this, &_this->HorzSlider);
  // The sliders are bound to the device here. Binding the group's own outlets later rebinds them
  // to the reference passed then.
  CutterDeviceClass* device = Device();
  CutterVertSlider_OnSetOutlet(&_this->VertSlider, CutterDeviceRefHeight(device));
  CutterHorzSlider_OnSetOutlet(&_this->HorzSlider, CutterDeviceRefWidth(device));
}
void CutterPaperCut__ReInit(CutterPaperCut* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Sheet, &_this->BottomLine, &_this->CutLine, &_this->LeftEdge,
                &_this->RightEdge, &_this->VertSlider, &_this->HorzSlider, &_this->OpacityEffect);
}
void CutterPaperCut__Done(CutterPaperCut* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Sheet, &_this->BottomLine, &_this->CutLine, &_this->LeftEdge,
              &_this->RightEdge, &_this->VertSlider, &_this->HorzSlider, &_this->OpacityEffect);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterPaperCut, "Cutter::PaperCut",
                VN_EMBEDDED(Sheet, BottomLine, CutLine, LeftEdge, RightEdge, VertSlider, HorzSlider,
                            OpacityEffect),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(PaperWidth, PaperHeight), VN_STRINGS());

// The slider follows whatever reference the group receives, so the picture and its slider always
// show the same value.
void CutterPaperCut_OnSetPaperWidth(CutterPaperCut* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperWidth, aValue, VN_SLOT(_this, CutterPaperCut_onUpdate), VnObj(_this));
  CutterHorzSlider_OnSetOutlet(&_this->HorzSlider, aValue);
}
void CutterPaperCut_OnSetPaperHeight(CutterPaperCut* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperHeight, aValue, VN_SLOT(_this, CutterPaperCut_onUpdate), VnObj(_this));
  CutterVertSlider_OnSetOutlet(&_this->VertSlider, aValue);
}

// The edges lie symmetric about x 96 at a = (w / 20) * 168 / 297: A4's 2100 gives 105 * 168 / 297
// = 59, putting the edges at 37 and 155, and A3's 2970 gives 83. The cut line sits at 257 - (h /
// 10) * 241 / 420: 4200 gives 16, its construction position, and A4's 2970 gives 87.
void CutterPaperCut_onUpdate(CutterPaperCut* _this, XObject* aSender) {
  (void)aSender;
  if (_this->PaperWidth.Object) {
    const int32_t w = VnOnGet(_this->PaperWidth);
    const int32_t a = VnDivInt32(VnDivInt32(w, 20) * 168, 297);
    VnRect left = BoundsOf(&_this->LeftEdge), right = BoundsOf(&_this->RightEdge);
    SetBounds(&_this->LeftEdge, R(96 - a, left.Y1, 96 - a + (left.X2 - left.X1), left.Y2));
    SetBounds(&_this->RightEdge, R(96 + a, right.Y1, 96 + a + (right.X2 - right.X1), right.Y2));
  }
  if (_this->PaperHeight.Object) {
    const int32_t h = VnOnGet(_this->PaperHeight);
    const int32_t y = 257 - VnDivInt32(VnDivInt32(h, 10) * 241, 420);
    VnRect cut = BoundsOf(&_this->CutLine);
    SetBounds(&_this->CutLine, R(cut.X1, y, cut.X2, y + (cut.Y2 - cut.Y1)));
  }
}

// Restarts the effect towards 255 and enables both sliders while it runs.
void CutterPaperCut_FadeIn(CutterPaperCut* _this, XObject* aSender) {
  (void)aSender;
  EffectsEffect* effect = VnBase<EffectsEffect>(&_this->OpacityEffect);
  EffectsEffect_OnSetEnabled(effect, 0);
  _this->OpacityEffect.Value2 = 255;
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(&_this->VertSlider), 1);
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(&_this->HorzSlider), 1);
  EffectsEffect_OnSetEnabled(effect, 1);
}

// A picture that is already invisible is left alone, so repeated returns to programming do not
// restart the fade. Otherwise the effect heads for 0 and the sliders are disabled.
void CutterPaperCut_FadeOut(CutterPaperCut* _this, XObject* aSender) {
  (void)aSender;
  if (VnBase<CoreGroup>(_this)->Opacity == 0) return;
  EffectsEffect* effect = VnBase<EffectsEffect>(&_this->OpacityEffect);
  EffectsEffect_OnSetEnabled(effect, 0);
  _this->OpacityEffect.Value2 = 0;
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(&_this->VertSlider), 0);
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(&_this->HorzSlider), 0);
  EffectsEffect_OnSetEnabled(effect, 1);
}

/*------------------------------------------------------------------------------
 * The screen
 *----------------------------------------------------------------------------*/

void CutterCutter__Init(CutterCutter* _this, XObject* aLink, uintptr_t aArg) {
  // The screen: background, five windows, main button, status bar, paper picture and the demo
  // timer, all sharing the single device. The constructor sets start bounds and binds each window
  // to its device property, and CutterCutter_Init then enters programming mode.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  InitMembers(_this, &_this->Background, &_this->FeedWindow, &_this->FormatWindow,
              &_this->BatchWindow, &_this->RemainingWindow, &_this->SpeedWindow, &_this->MainButton,
              &_this->StatusBar, &_this->PaperCut, &_this->AutoDemoTimer);
  CutterDeviceClass* device = Device();
  _this->Device = device;
  SetBounds(_this, R(0, 0, 480, 272));
  SetUpRect(&_this->Background, R(0, 0, 100, 100), 0x14, VnNewColor(0x75, 0x7C, 0x62, 0xFF));
  // The start positions lie partly beyond the 480 by 272 screen. The first ChangeMode animates
  // each window from here into its layout.
  SetBounds(&_this->FeedWindow, R(480, 20, 750, 220));
  SetBounds(&_this->FormatWindow, R(310, 60, 580, 260));
  SetBounds(&_this->BatchWindow, R(210, 120, 470, 320));
  SetBounds(&_this->RemainingWindow, R(260, 190, 560, 390));
  SetBounds(&_this->SpeedWindow, R(360, 260, 780, 460));
  // AutoDemoSlot runs one demo step per trigger.
  CoreTimer_OnSetPeriod(&_this->AutoDemoTimer, 1000);
  CoreTimer_OnSetBegin(&_this->AutoDemoTimer, 0);
  _this->AutoDemoTimer.OnTrigger = VN_SLOT(_this, CutterCutter_AutoDemoSlot);
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->FeedWindow);
  AddTo(_this, &_this->FormatWindow);
  AddTo(_this, &_this->BatchWindow);
  AddTo(_this, &_this->RemainingWindow);
  AddTo(_this, &_this->SpeedWindow);
  AddTo(_this, &_this->MainButton);
  AddTo(_this, &_this->StatusBar);
  AddTo(_this, &_this->PaperCut);
  // Cancel from any window, Stop and OK all lead back to programming mode.
  const VnSlot programming = VN_SLOT(_this, CutterCutter_ProgrammingMode);
  CutterWindow* feed = VnBase<CutterWindow>(&_this->FeedWindow);
  feed->OnActivate = VN_SLOT(_this, CutterCutter_ChangeFeed);
  feed->OnCancel = programming;
  CutterFeedWindow_OnSetPaperType(&_this->FeedWindow, CutterDeviceRefType(device));
  CutterWindow* format = VnBase<CutterWindow>(&_this->FormatWindow);
  format->OnActivate = VN_SLOT(_this, CutterCutter_ChangeFormat);
  format->OnCancel = programming;
  CutterFormatWindow_OnSetPaperWidth(&_this->FormatWindow, CutterDeviceRefWidth(device));
  CutterFormatWindow_OnSetPaperHeight(&_this->FormatWindow, CutterDeviceRefHeight(device));
  CutterWindow* batch = VnBase<CutterWindow>(&_this->BatchWindow);
  batch->OnActivate = VN_SLOT(_this, CutterCutter_ChangeBatch);
  batch->OnCancel = programming;
  CutterBatchWindow_OnSetPaperBatch(&_this->BatchWindow, CutterDeviceRefBatch(device));
  // The remaining window only gets a cancel route. Its touch is off, so it is never activated.
  VnBase<CutterWindow>(&_this->RemainingWindow)->OnCancel = programming;
  CutterRemainingWindow_OnSetPaperRemaining(&_this->RemainingWindow,
                                            CutterDeviceRefRemaining(device));
  CutterWindow* speed = VnBase<CutterWindow>(&_this->SpeedWindow);
  speed->OnActivate = VN_SLOT(_this, CutterCutter_ChangeSpeed);
  speed->OnCancel = programming;
  CutterSpeedWindow_OnSetPaperSpeed(&_this->SpeedWindow, CutterDeviceRefSpeed(device));
  _this->MainButton.OnStart = VN_SLOT(_this, CutterCutter_RunningMode);
  _this->MainButton.OnStop = programming;
  _this->MainButton.OnOk = programming;
  // Rebinds the paper picture and its sliders to the same device references that its own
  // constructor used.
  CutterPaperCut_OnSetPaperWidth(&_this->PaperCut, CutterDeviceRefWidth(device));
  CutterPaperCut_OnSetPaperHeight(&_this->PaperCut, CutterDeviceRefHeight(device));
  // Runs last, after every binding, so the programming layout starts with all windows connected.
  CutterCutter_Init(_this);
}
void CutterCutter__ReInit(CutterCutter* _this) {
  VnReInitSuper(_this);
  ReInitMembers(&_this->Background, &_this->FeedWindow, &_this->FormatWindow, &_this->BatchWindow,
                &_this->RemainingWindow, &_this->SpeedWindow, &_this->MainButton, &_this->StatusBar,
                &_this->PaperCut, &_this->AutoDemoTimer);
}
void CutterCutter__Done(CutterCutter* _this) {
  VnDoneObjectClass(_this);
  DoneMembers(&_this->Background, &_this->FeedWindow, &_this->FormatWindow, &_this->BatchWindow,
              &_this->RemainingWindow, &_this->SpeedWindow, &_this->MainButton, &_this->StatusBar,
              &_this->PaperCut, &_this->AutoDemoTimer);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(CutterCutter, "Cutter::Cutter",
                VN_EMBEDDED(Background, FeedWindow, FormatWindow, BatchWindow, RemainingWindow,
                            SpeedWindow, MainButton, StatusBar, PaperCut, AutoDemoTimer),
                VN_OBJECTS(Device), VN_SLOTS(), VN_REFS(PaperRemaining), VN_STRINGS());

// Watches the remaining count so the screen leaves running at 0, then enters programming mode.
void CutterCutter_Init(CutterCutter* _this) {
  CutterCutter_OnSetPaperRemaining(_this, CutterDeviceRefRemaining(_this->Device));
  VnSignal(VN_SLOT(_this, CutterCutter_ProgrammingMode), VnObj(_this));
}

// The background fills the screen, with the main button at the bottom right and the status bar at
// the bottom left, each at its own size.
void CutterCutter_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  CutterCutter* _this = VnDown<CutterCutter>(aThis);
  CoreGroup_UpdateLayout(aThis, aSize);
  const int32_t w = aSize.X, h = aSize.Y;
  SetBounds(&_this->Background, R(0, 0, w, h));
  const VnPoint button = SizeOf(&_this->MainButton);
  SetBounds(&_this->MainButton, R(w - button.X, h - button.Y, w, h));
  const VnPoint bar = SizeOf(&_this->StatusBar);
  SetBounds(&_this->StatusBar, R(0, h - bar.Y, bar.X, h));
}

namespace {

/* The five windows in the order the layouts call them. */
struct ModeLayout {
  // One target rectangle per window.
  VnRect Feed, Speed, Format, Batch, Remaining;
};
/* The speed window, top right, ends at x 440, where the demo screen's home
   button (440,0)-(480,40) begins. */
constexpr ModeLayout kProgramming = {{8, 8, 238, 122},
                                     {242, 8, 440, 122},
                                     {8, 126, 238, 240},
                                     {242, 126, 472, 240},
                                     {480, 126, 710, 240}};
constexpr ModeLayout kRunning = {{8, 8, 160, 122},
                                 {164, 8, 440, 122},
                                 {8, 126, 160, 240},
                                 {164, 126, 316, 240},
                                 {320, 126, 472, 240}};

/* The widths the speed window's content is laid out for. */
static_assert(kProgramming.Speed.X2 - kProgramming.Speed.X1 == kSpeedProgrammingWidth);
// Both asserts keep the speed window's content positions in line with these rectangles.
static_assert(kRunning.Speed.X2 - kRunning.Speed.X1 == kSpeedRunningWidth);

// All five windows get the same mode, and each restarts its bounds and fade effects.
void ApplyLayout(CutterCutter* _this, int32_t aMode, const ModeLayout& aLayout) {
  CutterWindow__ChangeMode(VnBase<CutterWindow>(&_this->FeedWindow), aMode, aLayout.Feed);
  CutterWindow__ChangeMode(VnBase<CutterWindow>(&_this->SpeedWindow), aMode, aLayout.Speed);
  CutterWindow__ChangeMode(VnBase<CutterWindow>(&_this->FormatWindow), aMode, aLayout.Format);
  CutterWindow__ChangeMode(VnBase<CutterWindow>(&_this->BatchWindow), aMode, aLayout.Batch);
  CutterWindow__ChangeMode(VnBase<CutterWindow>(&_this->RemainingWindow), aMode, aLayout.Remaining);
}

// The repaint picks the Start, Stop or OK look from the new mode.
void SetButtonMode(CutterCutter* _this, int32_t aMode) {
  _this->MainButton.Mode = aMode;
  RequestUpdate(&_this->MainButton);
}

// Stops only a running machine and skips a null device.
void StopMachine(CutterCutter* _this) {
  if (_this->Device && _this->Device->Running) CutterDeviceClass_OnSetRunning(_this->Device, 0);
}

/* Where the editing layout sends the other windows: away from the chosen
   one, by a displacement taken from the chosen window's bounds. */
enum class FlyOff { Feed, Format, Speed, Batch };

// Feed moves the others by the distance from its bottom-right corner to the screen corner (480,
// 272). Format uses its top-right corner against the top right, Speed its bottom-left corner
// against the bottom left. For example, Feed at (8, 8)-(238, 122) gives (242, 150).
VnPoint Displacement(FlyOff aChosen, VnRect aBounds) {
  switch (aChosen) {
    case FlyOff::Feed: return VnPoint{480 - aBounds.X2, 272 - aBounds.Y2};
    case FlyOff::Format: return VnPoint{480 - aBounds.X2, -aBounds.Y1};
    case FlyOff::Speed: return VnPoint{-aBounds.X1, 272 - aBounds.Y2};
    case FlyOff::Batch: break;
  }
  // Batch moves the others by minus its top-left corner. From (242, 126), the feed window goes to
  // (-234, -118).
  return VnPoint{-aBounds.X1, -aBounds.Y1};
}

// The chosen window grows to (8, 8)-(472, 240) in editing mode 2, and the three others move by the
// displacement in mode 0. The remaining window slides to x 480, keeping its y and width. The main
// button turns to OK and the machine stops.
void EditLayout(CutterCutter* _this, CutterWindow* aChosen, FlyOff aKind,
                CutterWindow* const (&aOthers)[3]) {
  const VnPoint d = Displacement(aKind, BoundsOf(aChosen));
  CutterWindow__ChangeMode(aChosen, 2, R(8, 8, 472, 240));
  // The other windows keep their sizes, and only their positions change.
  for (CutterWindow* other : aOthers)
    CutterWindow__ChangeMode(other, 0, VnMoveRectPos(BoundsOf(other), d));
  CutterWindow* remaining = VnBase<CutterWindow>(&_this->RemainingWindow);
  const VnRect b = BoundsOf(remaining);
  CutterWindow__ChangeMode(remaining, 0, R(480, b.Y1, 480 + (b.X2 - b.X1), b.Y2));
  SetButtonMode(_this, 2);
  StopMachine(_this);
}

}  // namespace

// Programming layout, Start button, machine stopped and the paper picture faded out. Reached from
// Stop, OK, any cancel, the demo steps and a remaining count of 0.
void CutterCutter_ProgrammingMode(CutterCutter* _this, XObject* aSender) {
  (void)aSender;
  ApplyLayout(_this, 0, kProgramming);
  SetButtonMode(_this, 0);
  StopMachine(_this);
  // The fade-out is posted, and FadeOut skips it when the picture is already invisible.
  VnPostSignal(VN_SLOT(&_this->PaperCut, CutterPaperCut_FadeOut), VnObj(_this));
}

// Running layout and Stop button. Starting a stopped machine resets the remaining count to the
// batch size.
void CutterCutter_RunningMode(CutterCutter* _this, XObject* aSender) {
  (void)aSender;
  ApplyLayout(_this, 1, kRunning);
  SetButtonMode(_this, 1);
  if (_this->Device && !_this->Device->Running) CutterDeviceClass_OnSetRunning(_this->Device, 1);
}

// Feed editing: format, speed and batch fly off, and EditLayout moves the remaining window itself.
void CutterCutter_ChangeFeed(CutterCutter* _this, XObject* aSender) {
  (void)aSender;
  CutterWindow* const others[3] = {VnBase<CutterWindow>(&_this->FormatWindow),
                                   VnBase<CutterWindow>(&_this->SpeedWindow),
                                   VnBase<CutterWindow>(&_this->BatchWindow)};
  EditLayout(_this, VnBase<CutterWindow>(&_this->FeedWindow), FlyOff::Feed, others);
}

void CutterCutter_ChangeFormat(CutterCutter* _this, XObject* aSender) {
  (void)aSender;
  CutterWindow* const others[3] = {VnBase<CutterWindow>(&_this->FeedWindow),
                                   VnBase<CutterWindow>(&_this->SpeedWindow),
                                   VnBase<CutterWindow>(&_this->BatchWindow)};
  EditLayout(_this, VnBase<CutterWindow>(&_this->FormatWindow), FlyOff::Format, others);
  // The paper picture moves to x 16, y 0 with its size kept, and is then faded in with its sliders
  // enabled.
  const VnPoint size = SizeOf(&_this->PaperCut);
  SetBounds(&_this->PaperCut, R(16, 0, 16 + size.X, size.Y));
  VnPostSignal(VN_SLOT(&_this->PaperCut, CutterPaperCut_FadeIn), VnObj(_this));
}

void CutterCutter_ChangeSpeed(CutterCutter* _this, XObject* aSender) {
  (void)aSender;
  CutterWindow* const others[3] = {VnBase<CutterWindow>(&_this->FeedWindow),
                                   VnBase<CutterWindow>(&_this->FormatWindow),
                                   VnBase<CutterWindow>(&_this->BatchWindow)};
  EditLayout(_this, VnBase<CutterWindow>(&_this->SpeedWindow), FlyOff::Speed, others);
}

void CutterCutter_ChangeBatch(CutterCutter* _this, XObject* aSender) {
  (void)aSender;
  CutterWindow* const others[3] = {VnBase<CutterWindow>(&_this->FeedWindow),
                                   VnBase<CutterWindow>(&_this->FormatWindow),
                                   VnBase<CutterWindow>(&_this->SpeedWindow)};
  EditLayout(_this, VnBase<CutterWindow>(&_this->BatchWindow), FlyOff::Batch, others);
}

// MoveOutlet posts one update at binding. At construction the count is still the device default of
// 500, so that update does nothing.
void CutterCutter_OnSetPaperRemaining(CutterCutter* _this, VnRefOf<int32_t> aValue) {
  MoveOutlet(&_this->PaperRemaining, aValue, VN_SLOT(_this, CutterCutter_onUpdateRemaining),
             VnObj(_this));
}

// A count of exactly 0 posts programming mode, and any other count is ignored.
void CutterCutter_onUpdateRemaining(CutterCutter* _this, XObject* aSender) {
  (void)aSender;
  if (!_this->PaperRemaining.Object) return;
  if (VnOnGet(_this->PaperRemaining) == 0)
    VnPostSignal(VN_SLOT(_this, CutterCutter_ProgrammingMode), VnObj(_this));
}

namespace {

/* The demonstration: one action a second, 30 steps. */
enum class Demo : uint8_t {
  // Idle step.
  Nothing,
  // Feed, Format, Speed and Batch open that window's editing layout.
  Feed,
  Format,
  Speed,
  Batch,
  // Programming and Running switch the whole screen.
  Programming,
  Running,
  // Type, SetSpeed, Height, Width and SetBatch write the step's Value straight into a device
  // field.
  Type,
  SetSpeed,
  Height,
  Width,
  SetBatch
};
// One entry per demo trigger.
struct DemoStep {
  // What the step does.
  Demo Action;
  // Value for the property steps and 0 elsewhere. The largest value used, 3300, fits an int16_t.
  int16_t Value;
};
// Step 0 does nothing and is reached only after a wrap. The sequence edits the feed type, speed,
// format and batch in turn, returning to programming after each, then runs and lowers the speed by
// hundreds while running.
const DemoStep kDemoSteps[30] = {
    {Demo::Nothing, 0},     {Demo::Feed, 0},        {Demo::Type, 1},        {Demo::Type, 2},
    {Demo::Programming, 0}, {Demo::Speed, 0},       {Demo::SetSpeed, 2400}, {Demo::SetSpeed, 2700},
    {Demo::SetSpeed, 3000}, {Demo::SetSpeed, 3300}, {Demo::Programming, 0}, {Demo::Format, 0},
    {Demo::Height, 2500},   {Demo::Height, 2300},   {Demo::Height, 2100},   {Demo::Width, 2000},
    {Demo::Width, 1640},    {Demo::Width, 1480},    {Demo::Programming, 0}, {Demo::Batch, 0},
    {Demo::SetBatch, 400},  {Demo::SetBatch, 500},  {Demo::SetBatch, 600},  {Demo::Programming, 0},
    {Demo::Running, 0},     {Demo::SetSpeed, 3200}, {Demo::SetSpeed, 3100}, {Demo::SetSpeed, 3000},
    {Demo::SetSpeed, 2900}, {Demo::SetSpeed, 2800}};

}  // namespace

// One call per demo timer trigger: performs step AutoDemoStep, then advances the counter. Step 0
// and a null device only advance it.
void CutterCutter_AutoDemoSlot(CutterCutter* _this, XObject* aSender) {
  (void)aSender;
  const int32_t s = _this->AutoDemoStep;
  CutterDeviceClass* d = _this->Device;
  // s is range-checked before it indexes the 30-entry table.
  if (s >= 1 && s <= 29 && d) {
    const DemoStep step = kDemoSteps[s];
    XObject* self = VnObj(_this);
    switch (step.Action) {
      case Demo::Feed: VnPostSignal(VN_SLOT(_this, CutterCutter_ChangeFeed), self); break;
      case Demo::Format: VnPostSignal(VN_SLOT(_this, CutterCutter_ChangeFormat), self); break;
      case Demo::Speed: VnPostSignal(VN_SLOT(_this, CutterCutter_ChangeSpeed), self); break;
      case Demo::Batch: VnPostSignal(VN_SLOT(_this, CutterCutter_ChangeBatch), self); break;
      case Demo::Programming:
        VnPostSignal(VN_SLOT(_this, CutterCutter_ProgrammingMode), self);
        break;
      case Demo::Running: VnPostSignal(VN_SLOT(_this, CutterCutter_RunningMode), self); break;
      // The type is written directly, and the device reference's observers, the feed window and an
      // open type dialog, then show it.
      case Demo::Type: StoreAndNotify(&d->PaperType, step.Value, CutterDeviceRefType(d)); break;
      case Demo::SetSpeed:
        StoreAndNotify(&d->PaperSpeed, step.Value, CutterDeviceRefSpeed(d));
        break;
      case Demo::Height:
        StoreAndNotify(&d->PaperHeight, step.Value, CutterDeviceRefHeight(d));
        break;
      case Demo::Width: StoreAndNotify(&d->PaperWidth, step.Value, CutterDeviceRefWidth(d)); break;
      case Demo::SetBatch:
        StoreAndNotify(&d->PaperBatch, step.Value, CutterDeviceRefBatch(d));
        break;
      case Demo::Nothing: break;
    }
  }
  /* A property step writes the field directly (not through the setter's
     limits) and notifies only a changed value. The counter also takes any
     value outside the cycle back to step 0. */
  const int32_t next = s + 1;
  // 29 wraps to 0, so a whole cycle is 30 triggers, with step 0 idling for one trigger before step
  // 1 opens feed editing again.
  _this->AutoDemoStep = (next >= 30 || next < 0) ? 0 : next;
}
