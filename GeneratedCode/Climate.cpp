/*
 * Unit Climate: the simulated cabinet, the menu entries and value tiles,
 * the slider, the start button, the status bar, the diagram and the demo.
 */
#include "Climate.h"

#include "ClimateStrings.h"
#include "VnUnitHelpers.h"

using namespace VnUnit;

/*------------------------------------------------------------------------------
 * Constants and small helpers
 *----------------------------------------------------------------------------*/

const VnColor ClimateBackColor = {0x03, 0x1C, 0x1F, 0xFF};
// The border colour is also the pressed colour of every button-like view (through ShowPressed),
// the start button's face while the device runs, and the colour of the diagram's axis labels.
const VnColor ClimateBorderColor = {0x05, 0x54, 0x5D, 0xFF};
// The resting background of value tiles, of the status bar and of the graph area inside the
// diagram.
const VnColor ClimateSelectColor = {0x03, 0x27, 0x2B, 0xFF};
// The temperature colour: graph line and dots, the temperature texts of status bar and diagram,
// and the temperature tile's value and slider ramp.
const VnColor ClimateGraphColor = {0xFF, 0x56, 0x01, 0xFF};
// The humidity tile's value, the diagram's humidity line and its percent text.
const VnColor ClimateHumidityColor = {0x00, 0xC9, 0xFF, 0xFF};
// The start button's face while idle, the status bar's running box and the diagram's cursor line.
const VnColor ClimateStartColor = {0x73, 0xBD, 0x13, 0xFF};
const VnColor ClimateTextColor = {0xFF, 0xFF, 0xFF, 0xFF};

// With ClimateSpacing.Y the entries repeat every 53 + 12 = 65 pixels, the row step that
// MenuItemSelected and onAnimateMenu use.
const VnPoint ClimateMenuItemSize = {144, 53};
// Entries start at x 12 and are 144 wide, so a row's first tile begins at x 156; two tiles of 156
// end at 468, the right edge of a row.
const VnPoint ClimateDataItemSize = {156, 53};
// Twice a tile's width, for an entry that has a single tile.
const VnPoint ClimateDataItemSizeLarge = {312, 53};
// ShowSlider takes kHomeButtonClearance and one more pixel off this width, giving 312, so a slider
// at x 128 ends at 440.
const VnPoint ClimateSliderSize = {341, 53};
const VnPoint ClimateSpacing = {12, 12};
// Bounds of the diagram while the device runs: the full screen width, down to y 207, where the
// status bar begins.
const VnRect ClimateChartStartPos = {0, 0, 480, 207};
// Bounds while stopped: right of the entries' column (x 156), below the first row (y 65 = 12 +
// 53), to the screen's bottom-right corner.
const VnRect ClimateChartStopPos = {156, 65, 480, 272};
// Below the menu column and as wide as an entry (144).
const VnRect ClimateStartButtonPos = {12, 195, 156, 272};
// 312 x 53, as wide as a row of tiles, ending at the row edge 468.
const VnRect ClimateStatusBarPos = {156, 207, 468, 260};

namespace {

/* The demo screen's home button covers (440,0)-(480,40): the last tile of
   each row and the slider end this much short of the row's right edge
   (468), at x 440, so that the button takes none of their taps and covers
   neither the slider's OK button nor a tile's corner. */
const int32_t kHomeButtonClearance = 28;

const VnColor kWhite = {0xFF, 0xFF, 0xFF, 0xFF};

/* Layout bits by their numbers. */
const VnSet kLayoutAll = 63;

/* Text alignments: left and vertically centred, centred, right and
   vertically centred. */
const VnSet kAlignLeft = ViewsTextAlignHorzLeft | ViewsTextAlignVertCenter;
const VnSet kAlignCenter = ViewsTextAlignHorzCenter | ViewsTextAlignVertCenter;
const VnSet kAlignRight = ViewsTextAlignHorzRight | ViewsTextAlignVertCenter;

/* Restacking by this many views brings a view to the top of its band. */
const int32_t kToTop = 100;

// Loads a string constant of the unit as a string value.
VnString Text(const VnStringConstant& aConstant) { return VnLoadString(&aConstant); }

// A rectangle of the given size at the origin; callers move it afterwards with VnSetRectOrigin or
// MoveTo.
VnRect RectOfSize(VnPoint aSize) { return VnNewRect(0, 0, aSize.X, aSize.Y); }

template <class TView>
void MoveTo(TView* aView, VnPoint aOrigin) {
  // Only the origin changes and the size is kept; going through SetBounds lets overrides such as
  // the entries' and tiles' OnSetBounds run and drag their followers along.
  SetBounds(aView, VnSetRectOrigin(VnBase<CoreRectView>(aView)->Bounds, aOrigin));
}

// In every caller the points run round the quad as top-left, top-right, bottom-right, bottom-left;
// the quad is the area in which the handler takes touches.
void SetQuad(CoreSimpleTouchHandler* aHandler, VnPoint a1, VnPoint a2, VnPoint a3, VnPoint a4) {
  CoreQuadView* quad = VnBase<CoreQuadView>(aHandler);
  CoreQuadView__OnSetPoint1(quad, a1);
  CoreQuadView__OnSetPoint2(quad, a2);
  CoreQuadView__OnSetPoint3(quad, a3);
  CoreQuadView__OnSetPoint4(quad, a4);
}

/* A text view's common settings. */
void SetUpText(ViewsText* aText, const VnVariantTable& aFont, VnString aString, VnSet aAlignment,
               VnColor aColor) {
  ViewsText_OnSetFont(aText, Font(aFont));
  ViewsText_OnSetString(aText, aString);
  ViewsText_OnSetAlignment(aText, aAlignment);
  ViewsText_OnSetColor(aText, aColor);
}

void SetUpRectangle(ViewsRectangle* aRect, VnRect aBounds, VnSet aLayout, VnColor aColor) {
  SetBounds(aRect, aBounds);
  SetLayout(aRect, aLayout);
  ViewsRectangle_OnSetColor(aRect, aColor);
}

void SetUpBorder(ViewsBorder* aBorder, VnRect aBounds, VnColor aColor) {
  SetBounds(aBorder, aBounds);
  SetLayout(aBorder, kLayoutAll);
  ViewsBorder_OnSetColor(aBorder, aColor);
}

void SetUpWallpaper(ViewsWallpaper* aWiper, VnSet aLayout, int32_t aFrame) {
  SetLayout(aWiper, aLayout);
  // Wallpapers are filled in the back colour and show one frame of the ClimateWiper bitmap: frame
  // 0 for the top strips, frame 1 for the diagram's bottom strip.
  ViewsWallpaper_OnSetColor(aWiper, ClimateBackColor);
  ViewsWallpaper_OnSetBitmap(aWiper, VnLoadResourceOf<ResourcesBitmap>(&ClimateWiper));
  ViewsWallpaper_OnSetFrameNumber(aWiper, aFrame);
}

/* The pen advance and the row height of a text in a font. */
VnPoint TextExtent(ResourcesFont* aFont, VnString aText) {
  // Without a font the extent is (0, 0), and PlaceText then makes a box of no size at its anchor.
  if (!aFont) return VnNewPoint(0, 0);
  // The advance of the whole string (start 0, count -1 as passed) gives the width; ascent plus
  // descent gives the row height.
  return VnNewPoint(ResourcesFont_GetTextAdvance(aFont, aText, 0, -1), aFont->Ascent + aFont->Descent);
}

VnString Number(int32_t aValue) { return VnNewStringInt(aValue, 0, 10); }

/* "H:MMh" of a number of minutes. */
VnString HoursText(int32_t aMinutes) {
  // Whole hours, then the minutes left over in at least two digits: 245 minutes gives hours 4 and
  // minutes 05.
  VnString text = VnConcatString(Number(VnDivInt32(aMinutes, 60)), Text(ClimateHourSeparator));
  text = VnConcatString(text, VnNewStringInt(VnModInt32(aMinutes, 60), 2, 10));
  return VnConcatString(text, Text(ClimateHourUnit));
}

/* The value and a percent sign, as a text view shows it ("%%") and as it
   is measured ("%"). */
VnString PercentText(int32_t aValue) { return VnConcatString(Number(aValue), Text(ClimatePercentUnit)); }
VnString PercentShown(int32_t aValue) { return VnConcatStringChar(Number(aValue), '%'); }
VnString DegreesText(int32_t aValue) { return VnConcatString(Number(aValue), Text(ClimateDegreesUnit)); }

/* aValue brought up to aMin, then down to aMax: where the range is empty
   the upper bound wins. */
int32_t Confine(int32_t aValue, int32_t aMin, int32_t aMax) {
  if (aValue < aMin) aValue = aMin;
  if (aValue > aMax) aValue = aMax;
  return aValue;
}

/* The observer slot moves from the old reference to the new one when they
   differ; true when they did. */
template <class T>
bool Rebind(VnRefOf<T>* aMember, VnRefOf<T> aValue, VnSlot aObserver) {
  // A reference equal to the bound one changes nothing and returns false, so callers skip their
  // refresh.
  if (!VnCompRef(aMember->Untyped(), aValue.Untyped())) return false;
  // The slot is detached from the old reference before the new one is stored, so afterwards it
  // hears only the new property.
  if (!VnIsRefNull(aMember->Untyped())) VnDetachRefObserver(aObserver, aMember->Untyped(), 0);
  *aMember = aValue;
  // A null reference is stored but not observed, which unbinds the member.
  if (!VnIsRefNull(aValue.Untyped())) VnAttachRefObserver(aObserver, aValue.Untyped(), 0);
  return true;
}

template <class T>
bool IsBound(VnRefOf<T> aRef) {
  return !VnIsRefNull(aRef.Untyped());
}

/* The touch handler of a button-like view: presses and releases go to
   aPressRelease, entering and leaving to aEnterLeave. */
template <class TItem>
void ConnectTouch(TItem* _this, VnSlot aPressRelease, VnSlot aEnterLeave) {
  // Press and release run the same slot, which asks the handler's state (ReleasedInside) what
  // happened; enter and leave only repaint.
  _this->TouchHandler.OnPress = aPressRelease;
  _this->TouchHandler.OnRelease = aPressRelease;
  _this->TouchHandler.OnEnter = aEnterLeave;
  _this->TouchHandler.OnLeave = aEnterLeave;
}

/* A button-like view's background: the border colour while pressed
   inside, aNormal else. */
template <class TItem>
void ShowPressed(TItem* _this, VnColor aNormal) {
  // Run from the views' UpdateViewState, so the RequestUpdate after each enter or leave recolours
  // the background.
  ViewsRectangle_OnSetColor(&_this->Background,
                            PressedInside(_this->TouchHandler) ? ClimateBorderColor : aNormal);
}

/* A release inside the handler sends aSlot. */
template <class TItem>
void SignalOnRelease(TItem* _this, VnSlot aSlot) {
  // A release that ReleasedInside does not report as inside the handler sends nothing.
  if (ReleasedInside(_this->TouchHandler)) VnSignal(aSlot, VnObj(_this));
}

/* The caption kept and shown in CaptionText. */
template <class TItem>
void ShowCaption(TItem* _this, VnString aValue) {
  // The string is kept in Caption as well, which MenuItemSelected reads to give a copied entry the
  // same text.
  _this->Caption = VnShareString(aValue);
  ViewsText_OnSetString(&_this->CaptionText, _this->Caption);
}

}  // namespace

/*------------------------------------------------------------------------------
 * Device
 *----------------------------------------------------------------------------*/

VnRefOf<int32_t> ClimateDwellTimeRef(ClimateDeviceClass* aDevice) {
  // Each function pairs a device getter with its setter into one reference; the setters notify
  // through the same pairing, and tiles, sliders and observers bind to it, so the pair must match
  // on both sides.
  return VN_REF(aDevice, ClimateDeviceClass_OnGetDwellTime, ClimateDeviceClass_OnSetDwellTime);
}
VnRefOf<int32_t> ClimateHeatTimeRef(ClimateDeviceClass* aDevice) {
  return VN_REF(aDevice, ClimateDeviceClass_OnGetHeatTime, ClimateDeviceClass_OnSetHeatTime);
}
VnRefOf<int32_t> ClimateCoolTimeRef(ClimateDeviceClass* aDevice) {
  return VN_REF(aDevice, ClimateDeviceClass_OnGetCoolTime, ClimateDeviceClass_OnSetCoolTime);
}
VnRefOf<int32_t> ClimateNominalTempRef(ClimateDeviceClass* aDevice) {
  return VN_REF(aDevice, ClimateDeviceClass_OnGetNominalTemp, ClimateDeviceClass_OnSetNominalTemp);
}
VnRefOf<int32_t> ClimateActualTempRef(ClimateDeviceClass* aDevice) {
  return VN_REF(aDevice, ClimateDeviceClass_OnGetActualTemp, ClimateDeviceClass_OnSetActualTemp);
}
VnRefOf<int32_t> ClimateHumidityRef(ClimateDeviceClass* aDevice) {
  return VN_REF(aDevice, ClimateDeviceClass_OnGetHumidity, ClimateDeviceClass_OnSetHumidity);
}
VnRefOf<int32_t> ClimateRemainingTimeRef(ClimateDeviceClass* aDevice) {
  return VN_REF(aDevice, ClimateDeviceClass_OnGetRemainingTime,
                ClimateDeviceClass_OnSetRemainingTime);
}
VnRefOf<VnBool> ClimateRunningRef(ClimateDeviceClass* aDevice) {
  return VN_REF(aDevice, ClimateDeviceClass_OnGetRunning, ClimateDeviceClass_OnSetRunning);
}

void ClimateDeviceClass__Init(ClimateDeviceClass* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Timer, _this);
  // While enabled, the timer fires every 250 and runs Animate, which takes one off RemainingTime
  // per tick.
  CoreTimer_OnSetPeriod(&_this->Timer, 250);
  _this->Timer.OnTrigger = VN_SLOT(_this, ClimateDeviceClass_Animate);
  // Defaults: a programme of 240 + 30 + 45 = 315 ticks at nominal 79; RemainingTime stays 500
  // until the first start sets it to the total.
  _this->DwellTime = 240;
  _this->HeatTime = 30;
  _this->CoolTime = 45;
  _this->NominalTemp = 79;
  _this->ActualTemp = 0;
  _this->Humidity = 50;
  _this->RemainingTime = 500;
  _this->Running = 0;
}

void ClimateDeviceClass__ReInit(ClimateDeviceClass* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Timer);
}

void ClimateDeviceClass__Done(ClimateDeviceClass* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Timer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateDeviceClass, "Climate::DeviceClass", VN_EMBEDDED(Timer), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

// The auto object needs no setup beyond the class's own Init.
void ClimateDevice__Init(XObject* aObject) { (void)aObject; }
void ClimateDevice__ReInit(XObject* aObject) { (void)aObject; }

static const VnAutoObjectProcs ClimateDeviceProcs = {ClimateDevice__Init, ClimateDevice__ReInit};

// The status bar, the diagram and the demo each reach the device through VnAutoObject with this
// descriptor, and their observers watch its references.
const VnAutoObjectDescriptor ClimateDevice = {&ClimateDeviceProcs, 1, nullptr};

int32_t ClimateDeviceClass_OnGetDwellTime(ClimateDeviceClass* _this) { return _this->DwellTime; }
int32_t ClimateDeviceClass_OnGetHeatTime(ClimateDeviceClass* _this) { return _this->HeatTime; }
int32_t ClimateDeviceClass_OnGetCoolTime(ClimateDeviceClass* _this) { return _this->CoolTime; }
int32_t ClimateDeviceClass_OnGetNominalTemp(ClimateDeviceClass* _this) { return _this->NominalTemp; }
int32_t ClimateDeviceClass_OnGetActualTemp(ClimateDeviceClass* _this) { return _this->ActualTemp; }
int32_t ClimateDeviceClass_OnGetHumidity(ClimateDeviceClass* _this) { return _this->Humidity; }
int32_t ClimateDeviceClass_OnGetRemainingTime(ClimateDeviceClass* _this) {
  return _this->RemainingTime;
}
VnBool ClimateDeviceClass_OnGetRunning(ClimateDeviceClass* _this) { return _this->Running; }

/* Clamp, and on a change store and notify the reference's observers. */
static void ChangeDeviceValue(int32_t* aMember, int32_t aValue, int32_t aMin, int32_t aMax,
                              VnRefOf<int32_t> aRef) {
  // A value outside the range is pulled to its nearer end before the comparison, so a dwell time
  // of 5 is stored as 10 and only then counts as a change.
  StoreAndNotify(aMember, Confine(aValue, aMin, aMax), aRef);
}

void ClimateDeviceClass_OnSetDwellTime(ClimateDeviceClass* _this, int32_t aValue) {
  // The device's ranges are wider than the slider limits in kMenu, where dwell stops at 480 and
  // heat and cool at 60.
  ChangeDeviceValue(&_this->DwellTime, aValue, 10, 760, ClimateDwellTimeRef(_this));
}
void ClimateDeviceClass_OnSetHeatTime(ClimateDeviceClass* _this, int32_t aValue) {
  ChangeDeviceValue(&_this->HeatTime, aValue, 10, 120, ClimateHeatTimeRef(_this));
}
void ClimateDeviceClass_OnSetCoolTime(ClimateDeviceClass* _this, int32_t aValue) {
  ChangeDeviceValue(&_this->CoolTime, aValue, 10, 120, ClimateCoolTimeRef(_this));
}
void ClimateDeviceClass_OnSetNominalTemp(ClimateDeviceClass* _this, int32_t aValue) {
  ChangeDeviceValue(&_this->NominalTemp, aValue, 0, 100, ClimateNominalTempRef(_this));
}
void ClimateDeviceClass_OnSetActualTemp(ClimateDeviceClass* _this, int32_t aValue) {
  ChangeDeviceValue(&_this->ActualTemp, aValue, 0, 100, ClimateActualTempRef(_this));
}
void ClimateDeviceClass_OnSetHumidity(ClimateDeviceClass* _this, int32_t aValue) {
  ChangeDeviceValue(&_this->Humidity, aValue, 0, 100, ClimateHumidityRef(_this));
}
void ClimateDeviceClass_OnSetRemainingTime(ClimateDeviceClass* _this, int32_t aValue) {
  // 1000 is 760 + 120 + 120, the longest programme the other setters allow, so the total that
  // OnSetRunning stores is never clamped.
  ChangeDeviceValue(&_this->RemainingTime, aValue, 0, 1000, ClimateRemainingTimeRef(_this));
}

void ClimateDeviceClass_OnSetRunning(ClimateDeviceClass* _this, VnBool aValue) {
  // Any non-zero input counts as 1, so setting a different true value while running is no change.
  aValue = aValue ? 1 : 0;
  if (_this->Running == aValue) return;
  _this->Running = aValue;
  // Observers of Running hear of the change before RemainingTime and ActualTemp are reset below.
  VnNotifyRefObservers(ClimateRunningRef(_this).Untyped(), 0);
  // Stopping only halts the timer; RemainingTime and ActualTemp keep their last values for the
  // status bar and diagram.
  if (!aValue) {
    CoreTimer_OnSetEnabled(&_this->Timer, 0);
    return;
  }
  // A start runs the whole programme from its beginning: with the defaults RemainingTime becomes
  // 315.
  ClimateDeviceClass_OnSetRemainingTime(_this, _this->DwellTime + _this->HeatTime + _this->CoolTime);
  // The temperature is reset to 0 with its own notification, and only when it was not already 0.
  if (_this->ActualTemp != 0) {
    _this->ActualTemp = 0;
    VnNotifyRefObservers(ClimateActualTempRef(_this).Untyped(), 0);
  }
  // Enabled last, after the start values are in place for the first tick.
  CoreTimer_OnSetEnabled(&_this->Timer, 1);
}

void ClimateDeviceClass_Animate(ClimateDeviceClass* _this, XObject* aSender) {
  (void)aSender;
  // The setter clamps at 0, so a tick with RemainingTime already 0 leaves it there.
  ClimateDeviceClass_OnSetRemainingTime(_this, _this->RemainingTime - 1);
  const int32_t remaining = _this->RemainingTime;
  // Reaching 0 ends the run through the setter, which notifies Running and disables the timer.
  if (remaining == 0) {
    if (_this->Running) ClimateDeviceClass_OnSetRunning(_this, 0);
    return;
  }
  const int32_t heat = _this->HeatTime, cool = _this->CoolTime, nominal = _this->NominalTemp;
  // elapsed counts ticks since the start, because the start set RemainingTime to this same total.
  const int32_t elapsed = _this->DwellTime + heat + cool - remaining;
  int32_t temp;
  // Three phases: a linear rise over the first HeatTime ticks, a linear fall over the last
  // CoolTime ticks, nominal between; HeatTime 20 and NominalTemp 80 give 20 at elapsed 5, and
  // CoolTime 40 gives 20 at remaining 10.
  if (elapsed < heat)
    temp = VnDivInt32(elapsed * nominal, heat);
  else if (remaining < cool)
    temp = VnDivInt32(remaining * nominal, cool);
  else
    temp = nominal;
  // Stored through the setter, so the status bar and diagram observers hear each change.
  ClimateDeviceClass_OnSetActualTemp(_this, temp);
}

/*------------------------------------------------------------------------------
 * Menu entry
 *----------------------------------------------------------------------------*/

static const VnRect kItemDefault = {0, 0, 240, 95};

void ClimateMenuItem__Init(ClimateMenuItem* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->TouchHandler, _this);
  VnInitMember(&_this->Border, _this);
  VnInitMember(&_this->CaptionText, _this);
  // The 240 x 95 default applies only until the demo places the entry at 144 x 53; children with
  // kLayoutAll follow the resize.
  SetBounds(_this, kItemDefault);
  SetUpRectangle(&_this->Background, kItemDefault, kLayoutAll, ClimateBackColor);
  SetLayout(&_this->TouchHandler, kLayoutAll);
  // The touch area covers the whole entry.
  SetQuadRect(&_this->TouchHandler, kItemDefault);
  SetUpBorder(&_this->Border, kItemDefault, ClimateBorderColor);
  // UpdateLayout replaces these caption bounds whenever the entry's size changes.
  SetBounds(&_this->CaptionText, VnNewRect(12, 0, 240, 95));
  SetLayout(&_this->CaptionText, kLayoutAll);
  ViewsText_OnSetWrapText(&_this->CaptionText, 1);
  SetUpText(&_this->CaptionText, ClimateMediumFont, Text(ClimateMenuItemPlaceholder), kAlignLeft,
            kWhite);
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->TouchHandler);
  AddTo(_this, &_this->Border);
  AddTo(_this, &_this->CaptionText);
  // Press and release select the entry; enter and leave only repaint the pressed look.
  ConnectTouch(_this, VN_SLOT(_this, ClimateMenuItem_pressReleaseSlot),
               VN_SLOT(_this, ClimateMenuItem_enterLeaveSlot));
}

void ClimateMenuItem__ReInit(ClimateMenuItem* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->TouchHandler);
  VnReInitMember(&_this->Border);
  VnReInitMember(&_this->CaptionText);
}

void ClimateMenuItem__Done(ClimateMenuItem* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->Border);
  VnDoneMember(&_this->CaptionText);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateMenuItem, "Climate::MenuItem",
                VN_EMBEDDED(Background, TouchHandler, Border, CaptionText),
                VN_OBJECTS(Next, DataItem), VN_SLOTS(SelectSlot), VN_REFS(), VN_STRINGS(Caption));

/* The view moved so that its top-left corner is the top-right corner of
   aBounds, its size kept. */
template <class TView>
static void Follow(TView* aView, VnRect aBounds) {
  if (aView) MoveTo(aView, VnNewPoint(aBounds.X2, aBounds.Y1));
}

void ClimateMenuItem_OnSetBounds(CoreRectView* aThis, VnRect aValue) {
  ClimateMenuItem* _this = VnDown<ClimateMenuItem>(aThis);
  // The super call stores the new bounds first, so Follow reads the updated Bounds.
  VnSuperSlots<ClimateMenuItem>().OnSetBounds(aThis, aValue);
  // The first tile moves to the entry's top-right corner, and its own OnSetBounds moves the next
  // tile, so moving an entry drags its whole row of tiles.
  Follow(_this->DataItem, aThis->Bounds);
}

void ClimateMenuItem_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  ClimateMenuItem* _this = VnDown<ClimateMenuItem>(aThis);
  /* The caption keeps 2 pixels off the right edge, where the border runs: a
     row as wide as the item would touch it ("Heating and Cooling"). */
  SetBounds(&_this->CaptionText, VnNewRect(12, 0, aSize.X - 2, aSize.Y));
}

void ClimateMenuItem_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  ClimateMenuItem* _this = VnDown<ClimateMenuItem>(aThis);
  VnSuperSlots<ClimateMenuItem>().UpdateViewState(aThis, aState);
  // The background takes the border colour while a finger is pressed inside and goes back to the
  // back colour otherwise.
  ShowPressed(_this, ClimateBackColor);
}

void ClimateMenuItem_OnSetDataItem(ClimateMenuItem* _this, ClimateDataItem* aValue) {
  // Only the pointer is replaced; a tile handed over from another entry moves to this entry's
  // corner at once.
  _this->DataItem = aValue;
  Follow(aValue, BoundsOf(_this));
}

void ClimateMenuItem_OnSetCaption(ClimateMenuItem* _this, VnString aValue) {
  ShowCaption(_this, aValue);
}

void ClimateMenuItem_pressReleaseSlot(ClimateMenuItem* _this, XObject* aSender) {
  (void)aSender;
  // For entries appended by ClimateClimate_AppendMenuItem, SelectSlot is
  // ClimateClimate_MenuItemSelected.
  SignalOnRelease(_this, _this->SelectSlot);
}

void ClimateMenuItem_enterLeaveSlot(ClimateMenuItem* _this, XObject* aSender) {
  (void)aSender;
  // A view-state update lets ShowPressed recolour the background.
  RequestUpdate(_this);
}

void ClimateMenuItem_AutoDemo(ClimateMenuItem* _this, XObject* aSender) {
  (void)aSender;
  // Selects without any touch, for the signals the demo posts.
  VnSignal(_this->SelectSlot, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * Value tile
 *----------------------------------------------------------------------------*/

void ClimateDataItem__Init(ClimateDataItem* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->TouchHandler, _this);
  VnInitMember(&_this->Border, _this);
  VnInitMember(&_this->CaptionText, _this);
  VnInitMember(&_this->ValueText, _this);
  VnInitMember(&_this->EdgeImage, _this);
  // Format 2 shows degrees until the caller sets another format.
  _this->Format = 2;
  _this->Color = kWhite;
  // The tile itself never reads MinValue and MaxValue; ShowSlider passes them on as the slider's
  // limits.
  _this->MinValue = 0;
  _this->MaxValue = 100;
  SetBounds(_this, kItemDefault);
  SetUpRectangle(&_this->Background, kItemDefault, kLayoutAll, ClimateSelectColor);
  SetLayout(&_this->TouchHandler, kLayoutAll);
  SetQuadRect(&_this->TouchHandler, kItemDefault);
  SetUpBorder(&_this->Border, VnNewRect(-1, 0, 240, 95), ClimateBorderColor);
  // The first caption and value bounds split a height of 95 at 57 (three fifths); UpdateLayout
  // recomputes the split for any size.
  SetBounds(&_this->CaptionText, VnNewRect(12, 57, 240, 95));
  SetLayout(&_this->CaptionText, 45);
  ViewsText_OnSetWrapText(&_this->CaptionText, 1);
  SetUpText(&_this->CaptionText, ClimateMediumFont, Text(ClimateDescriptionPlaceholder), kAlignLeft,
            kWhite);
  SetBounds(&_this->ValueText, VnNewRect(12, 0, 240, 57));
  SetLayout(&_this->ValueText, 29);
  ViewsText_OnSetWrapText(&_this->ValueText, 1);
  SetUpText(&_this->ValueText, ClimateLargeFont, Text(ClimatePercentPlaceholder), kAlignLeft, kWhite);
  SetBounds(&_this->EdgeImage, VnNewRect(215, 70, 230, 85));
  SetLayout(&_this->EdgeImage, 40);
  ViewsImage_OnSetBitmap(&_this->EdgeImage, VnLoadResourceOf<ResourcesBitmap>(&ClimateEdge));
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->TouchHandler);
  AddTo(_this, &_this->Border);
  AddTo(_this, &_this->CaptionText);
  AddTo(_this, &_this->ValueText);
  AddTo(_this, &_this->EdgeImage);
  ConnectTouch(_this, VN_SLOT(_this, ClimateDataItem_pressReleaseSlot),
               VN_SLOT(_this, ClimateDataItem_enterLeaveSlot));
}

void ClimateDataItem__ReInit(ClimateDataItem* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->TouchHandler);
  VnReInitMember(&_this->Border);
  VnReInitMember(&_this->CaptionText);
  VnReInitMember(&_this->ValueText);
  VnReInitMember(&_this->EdgeImage);
}

void ClimateDataItem__Done(ClimateDataItem* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->Border);
  VnDoneMember(&_this->CaptionText);
  VnDoneMember(&_this->ValueText);
  VnDoneMember(&_this->EdgeImage);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateDataItem, "Climate::DataItem",
                VN_EMBEDDED(Background, TouchHandler, Border, CaptionText, ValueText, EdgeImage),
                VN_OBJECTS(Next), VN_SLOTS(SelectSlot), VN_REFS(DataPoint), VN_STRINGS(Caption));

void ClimateDataItem_OnSetBounds(CoreRectView* aThis, VnRect aValue) {
  ClimateDataItem* _this = VnDown<ClimateDataItem>(aThis);
  VnSuperSlots<ClimateDataItem>().OnSetBounds(aThis, aValue);
  // Each tile drags its Next to its own top-right corner, so the tiles of a row stay packed edge
  // to edge.
  Follow(_this->Next, aThis->Bounds);
}

void ClimateDataItem_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  ClimateDataItem* _this = VnDown<ClimateDataItem>(aThis);
  // The value gets the top three fifths and the caption the rest: for a height of 53 the split is
  // at 31.
  const int32_t split = VnDivInt32(aSize.Y * 3, 5);
  SetBounds(&_this->ValueText, VnNewRect(12, 0, aSize.X, split));
  SetBounds(&_this->CaptionText, VnNewRect(12, split, aSize.X, aSize.Y));
}

void ClimateDataItem_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  ClimateDataItem* _this = VnDown<ClimateDataItem>(aThis);
  VnSuperSlots<ClimateDataItem>().UpdateViewState(aThis, aState);
  ShowPressed(_this, ClimateSelectColor);
}

void ClimateDataItem_OnSetDataPoint(ClimateDataItem* _this, VnRefOf<int32_t> aValue) {
  const VnSlot observer = VN_SLOT(_this, ClimateDataItem_onUpdate);
  // The same reference again changes nothing.
  if (!Rebind(&_this->DataPoint, aValue, observer)) return;
  // The text is refreshed by a posted onUpdate, also when the new reference is null, which then
  // shows ClimateNoValue.
  VnPostSignal(observer, VnObj(_this));
}

void ClimateDataItem_OnSetFormat(ClimateDataItem* _this, int32_t aValue) {
  // Stored even when unchanged, and the text is refreshed through a posted onUpdate.
  _this->Format = aValue;
  VnPostSignal(VN_SLOT(_this, ClimateDataItem_onUpdate), VnObj(_this));
}

void ClimateDataItem_OnSetCaption(ClimateDataItem* _this, VnString aValue) {
  ShowCaption(_this, aValue);
}

void ClimateDataItem_OnSetColor(ClimateDataItem* _this, VnColor aValue) {
  _this->Color = aValue;
  // Only the value text takes the colour and the caption stays white; ShowSlider also tints the
  // slider's ramp with Color.
  ViewsText_OnSetColor(&_this->ValueText, aValue);
}

void ClimateDataItem_onUpdate(ClimateDataItem* _this, XObject* aSender) {
  (void)aSender;
  if (!IsBound(_this->DataPoint)) {
    ViewsText_OnSetString(&_this->ValueText, Text(ClimateNoValue));
    return;
  }
  const int32_t value = VnOnGet(_this->DataPoint);
  // 0 shows hours and minutes, 1 percent, 2 degrees; any other format leaves the previous text in
  // place.
  switch (_this->Format) {
    case 0: ViewsText_OnSetString(&_this->ValueText, HoursText(value)); break;
    case 1: ViewsText_OnSetString(&_this->ValueText, PercentText(value)); break;
    case 2: ViewsText_OnSetString(&_this->ValueText, DegreesText(value)); break;
    default: break;
  }
}

void ClimateDataItem_pressReleaseSlot(ClimateDataItem* _this, XObject* aSender) {
  (void)aSender;
  // Every tile made by NewTile sends ClimateClimate_ShowSlider here.
  SignalOnRelease(_this, _this->SelectSlot);
}

void ClimateDataItem_enterLeaveSlot(ClimateDataItem* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}

void ClimateDataItem_AutoDemo(ClimateDataItem* _this, XObject* aSender) {
  (void)aSender;
  VnSignal(_this->SelectSlot, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * Button
 *----------------------------------------------------------------------------*/

void ClimateButton__Init(ClimateButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Border, _this);
  VnInitMember(&_this->CaptionText, _this);
  VnInitMember(&_this->TouchHandler, _this);
  // A 50 x 40 default; the slider sizes its three buttons in its own UpdateLayout.
  const VnRect area = VnNewRect(0, 0, 50, 40);
  SetBounds(_this, area);
  SetUpRectangle(&_this->Background, area, kLayoutAll, ClimateSelectColor);
  SetUpBorder(&_this->Border, area, ClimateBorderColor);
  SetBounds(&_this->CaptionText, area);
  SetLayout(&_this->CaptionText, kLayoutAll);
  // Centred, unlike the left-aligned entry and tile captions.
  SetUpText(&_this->CaptionText, ClimateMediumFont, Text(ClimatePlus), kAlignCenter, kWhite);
  SetLayout(&_this->TouchHandler, kLayoutAll);
  SetQuadRect(&_this->TouchHandler, area);
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->Border);
  AddTo(_this, &_this->CaptionText);
  AddTo(_this, &_this->TouchHandler);
  ConnectTouch(_this, VN_SLOT(_this, ClimateButton_pressReleaseSlot),
               VN_SLOT(_this, ClimateButton_enterLeaveSlot));
  // This first update makes ShowPressed paint the resting ClimateBackColor over the
  // ClimateSelectColor set just above.
  RequestUpdate(_this);
}

void ClimateButton__ReInit(ClimateButton* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Border);
  VnReInitMember(&_this->CaptionText);
  VnReInitMember(&_this->TouchHandler);
}

void ClimateButton__Done(ClimateButton* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Border);
  VnDoneMember(&_this->CaptionText);
  VnDoneMember(&_this->TouchHandler);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateButton, "Climate::Button",
                VN_EMBEDDED(Background, Border, CaptionText, TouchHandler), VN_OBJECTS(),
                VN_SLOTS(PressSlot), VN_REFS(), VN_STRINGS(Caption));

void ClimateButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  ClimateButton* _this = VnDown<ClimateButton>(aThis);
  VnSuperSlots<ClimateButton>().UpdateViewState(aThis, aState);
  ShowPressed(_this, ClimateBackColor);
}

void ClimateButton_OnSetCaption(ClimateButton* _this, VnString aValue) {
  ShowCaption(_this, aValue);
}

void ClimateButton_pressReleaseSlot(ClimateButton* _this, XObject* aSender) {
  (void)aSender;
  // For the slider's buttons PressSlot is its increment, decrement or OK handler.
  SignalOnRelease(_this, _this->PressSlot);
}

void ClimateButton_enterLeaveSlot(ClimateButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}

/*------------------------------------------------------------------------------
 * Slider
 *----------------------------------------------------------------------------*/

static void SetUpButton(ClimateButton* aButton, const VnStringConstant& aCaption, VnSlot aSlot) {
  // The caption is shown, and aSlot is what the button fires on a release inside.
  ClimateButton_OnSetCaption(aButton, Text(aCaption));
  aButton->PressSlot = aSlot;
}

void ClimateSliderItem__Init(ClimateSliderItem* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Border, _this);
  VnInitMember(&_this->PlusButton, _this);
  VnInitMember(&_this->MinusButton, _this);
  VnInitMember(&_this->OkButton, _this);
  VnInitMember(&_this->Track, _this);
  for (ViewsLine& tick : _this->Tick) VnInitMember(&tick, _this);
  VnInitMember(&_this->Ramp, _this);
  VnInitMember(&_this->Scale, _this);
  VnInitMember(&_this->Thumb, _this);
  VnInitMember(&_this->TouchHandler, _this);
  // Value starts at 50 within 0..100 until an outlet supplies the property's value.
  _this->Value = 50;
  _this->MinValue = 0;
  _this->MaxValue = 100;
  // A 568 x 95 default; ShowSlider makes each slider 312 x 53.
  const VnRect area = VnNewRect(0, 0, 568, 95);
  SetBounds(_this, area);
  SetUpRectangle(&_this->Background, area, kLayoutAll, ClimateBackColor);
  SetUpBorder(&_this->Border, area, ClimateBorderColor);
  // Plus and minus step to the next multiple of 10, and OK posts OkSlot.
  SetUpButton(&_this->PlusButton, ClimatePlus, VN_SLOT(_this, ClimateSliderItem_onIncrement));
  SetUpButton(&_this->MinusButton, ClimateMinus, VN_SLOT(_this, ClimateSliderItem_onDecrement));
  SetUpButton(&_this->OkButton, ClimateOk, VN_SLOT(_this, ClimateSliderItem_onOk));
  ViewsRectangle_OnSetColor(&_this->Track, ClimateBorderColor);
  for (ViewsLine& tick : _this->Tick) ViewsLine_OnSetColor(&tick, ClimateBackColor);
  ViewsWarpImage_OnSetBitmap(&_this->Ramp, VnLoadResourceOf<ResourcesBitmap>(&ClimateTriangle));
  ViewsWarpImage_OnSetOpacity(&_this->Ramp, 192);
  ViewsLine_OnSetColor(&_this->Scale, kWhite);
  ViewsImage_OnSetBitmap(&_this->Thumb, VnLoadResourceOf<ResourcesBitmap>(&ClimateThumb));
  // The thumb's size comes from its bitmap; the layout code reads the bitmap's FrameSize directly.
  ViewsImage_OnSetAutoSize(&_this->Thumb, 1);
  // Only the handler around the thumb is wired here; the three buttons carry their own handlers.
  _this->TouchHandler.OnDrag = VN_SLOT(_this, ClimateSliderItem_onDragSlot);
  _this->TouchHandler.OnRelease = VN_SLOT(_this, ClimateSliderItem_onReleaseSlot);
  _this->TouchHandler.OnPress = VN_SLOT(_this, ClimateSliderItem_onPressSlot);
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->Border);
  AddTo(_this, &_this->PlusButton);
  AddTo(_this, &_this->MinusButton);
  AddTo(_this, &_this->OkButton);
  AddTo(_this, &_this->Track);
  for (ViewsLine& tick : _this->Tick) AddTo(_this, &tick);
  AddTo(_this, &_this->Ramp);
  AddTo(_this, &_this->Scale);
  AddTo(_this, &_this->Thumb);
  AddTo(_this, &_this->TouchHandler);
  RequestUpdate(_this);
}

void ClimateSliderItem__ReInit(ClimateSliderItem* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Border);
  VnReInitMember(&_this->PlusButton);
  VnReInitMember(&_this->MinusButton);
  VnReInitMember(&_this->OkButton);
  VnReInitMember(&_this->Track);
  for (ViewsLine& tick : _this->Tick) VnReInitMember(&tick);
  VnReInitMember(&_this->Ramp);
  VnReInitMember(&_this->Scale);
  VnReInitMember(&_this->Thumb);
  VnReInitMember(&_this->TouchHandler);
}

void ClimateSliderItem__Done(ClimateSliderItem* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Border);
  VnDoneMember(&_this->PlusButton);
  VnDoneMember(&_this->MinusButton);
  VnDoneMember(&_this->OkButton);
  VnDoneMember(&_this->Track);
  for (ViewsLine& tick : _this->Tick) VnDoneMember(&tick);
  VnDoneMember(&_this->Ramp);
  VnDoneMember(&_this->Scale);
  VnDoneMember(&_this->Thumb);
  VnDoneMember(&_this->TouchHandler);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateSliderItem, "Climate::SliderItem",
                VN_EMBEDDED(Background, Border, PlusButton, MinusButton, OkButton, Track, Tick, Ramp,
                            Scale, Thumb, TouchHandler),
                VN_OBJECTS(), VN_SLOTS(OkSlot), VN_REFS(Outlet), VN_STRINGS());

void ClimateSliderItem_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  ClimateSliderItem* _this = VnDown<ClimateSliderItem>(aThis);
  const int32_t w = aSize.X, h = aSize.Y;
  // Ten gaps of c pixels lie between the 28-pixel buttons, with one c plus half the remainder on
  // each side: for w 312, c = 256 / 12 = 21, a = 21 + 2 + 28 = 51, d = 261, leaving 23 pixels at
  // each end.
  const int32_t c = VnDivInt32(w - 56, 12);
  const int32_t a = c + VnDivInt32(VnModInt32(w - 56, 12), 2) + 28;
  const int32_t d = a + 10 * c;
  // e is half the height, 26 for h 53; the plus button reaches one pixel past it, so the two
  // halves share that row.
  const int32_t e = VnDivInt32(h, 2);
  SetBounds(&_this->PlusButton, VnNewRect(0, 0, 28, e + 1));
  SetBounds(&_this->MinusButton, VnNewRect(0, e, 28, h));
  // OK takes the right 28 pixels at full height, and the track fills the space between the
  // buttons.
  SetBounds(&_this->OkButton, VnNewRect(w - 28, 0, w, h));
  SetBounds(&_this->Track, VnNewRect(28, 0, w - 28, h));
  // Tick k stands at x a + k * c, 2 pixels in from top and bottom: 51, 72, 93 and so on in the
  // example above.
  for (int32_t k = 0; k < ClimateSliderTicks; k++) {
    CoreLineView* tick = VnBase<CoreLineView>(&_this->Tick[k]);
    CoreLineView_OnSetPoint1(tick, VnNewPoint(a + k * c, 2));
    CoreLineView_OnSetPoint2(tick, VnNewPoint(a + k * c, h - 2));
  }
  // The ramp fills a..d from y 5 down to the scale line at e.
  CoreQuadView* ramp = VnBase<CoreQuadView>(&_this->Ramp);
  CoreQuadView__OnSetPoint1(ramp, VnNewPoint(a, 5));
  CoreQuadView__OnSetPoint2(ramp, VnNewPoint(d, 5));
  CoreQuadView__OnSetPoint3(ramp, VnNewPoint(d, e));
  CoreQuadView__OnSetPoint4(ramp, VnNewPoint(a, e));
  const int32_t t = _this->Thumb.Bitmap ? _this->Thumb.Bitmap->FrameSize.X : 0;
  CoreLineView* scale = VnBase<CoreLineView>(&_this->Scale);
  // The scale reaches half a thumb past a and past d, so a thumb centred on either end fits on the
  // line.
  CoreLineView_OnSetPoint1(scale, VnNewPoint(a - VnDivInt32(t, 2), e));
  CoreLineView_OnSetPoint2(scale, VnNewPoint(d + VnDivInt32(t, 2), e));
}

/* The scale's ends and the length the thumb's left edge travels (0 when
   the limits or Value are out of order). */
static int32_t ThumbTravel(ClimateSliderItem* _this, int32_t* aStart) {
  const CoreLineView* scale = VnBase<CoreLineView>(&_this->Scale);
  const int32_t t = _this->Thumb.Bitmap ? _this->Thumb.Bitmap->FrameSize.X : 0;
  *aStart = scale->Point1.X;
  // With an even thumb width the travel is d - a, and the thumb's centre runs from a to d: 210
  // pixels in the example above.
  return scale->Point2.X - scale->Point1.X - t;
}

static bool InOrder(ClimateSliderItem* _this) {
  // MinValue must lie below MaxValue, which keeps the range used as a divisor in UpdateViewState
  // above 0.
  return _this->MinValue < _this->MaxValue && _this->MinValue <= _this->Value &&
         _this->Value <= _this->MaxValue;
}

void ClimateSliderItem_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  ClimateSliderItem* _this = VnDown<ClimateSliderItem>(aThis);
  VnSuperSlots<ClimateSliderItem>().UpdateViewState(aThis, aState);
  int32_t p1;
  const int32_t travel = ThumbTravel(_this, &p1);
  int32_t x = p1;
  // Value maps linearly onto the travel: 50 of 0..100 with travel 210 puts the left edge 105 past
  // the scale's start and the centre at 51 + 105 = 156.
  if (InOrder(_this))
    x = p1 + VnDivInt32((_this->Value - _this->MinValue) * travel, _this->MaxValue - _this->MinValue);
  const int32_t thumbHeight = _this->Thumb.Bitmap ? _this->Thumb.Bitmap->FrameSize.Y : 0;
  const int32_t scaleY = VnBase<CoreLineView>(&_this->Scale)->Point1.Y;
  // The thumb is centred vertically on the scale line.
  MoveTo(&_this->Thumb, VnNewPoint(x, scaleY - VnDivInt32(thumbHeight, 2)));
  const VnRect thumb = BoundsOf(&_this->Thumb);
  const int32_t bottom = BoundsOf(&_this->Track).Y2;
  // The touch area follows the thumb, 10 pixels wider on each side and the track's full height, so
  // a drag starts on or next to the thumb.
  SetQuad(&_this->TouchHandler, VnNewPoint(thumb.X1 - 10, 0), VnNewPoint(thumb.X2 + 10, 0),
          VnNewPoint(thumb.X2 + 10, bottom), VnNewPoint(thumb.X1 - 10, bottom));
}

void ClimateSliderItem_OnSetOutlet(ClimateSliderItem* _this, VnRefOf<int32_t> aValue) {
  const VnSlot observer = VN_SLOT(_this, ClimateSliderItem_outletSlot);
  // The same reference again changes nothing.
  if (!Rebind(&_this->Outlet, aValue, observer)) return;
  // An unbound outlet leaves the slider's own Value; a bound one is read by a posted outletSlot.
  if (IsBound(aValue)) VnPostSignal(observer, VnObj(_this));
}

void ClimateSliderItem_OnSetMinValue(ClimateSliderItem* _this, int32_t aValue) {
  // A changed limit only moves the thumb; Value is not clamped to it here.
  if (_this->MinValue == aValue) return;
  _this->MinValue = aValue;
  RequestUpdate(_this);
}

void ClimateSliderItem_OnSetMaxValue(ClimateSliderItem* _this, int32_t aValue) {
  if (_this->MaxValue == aValue) return;
  _this->MaxValue = aValue;
  RequestUpdate(_this);
}

void ClimateSliderItem_onPressSlot(ClimateSliderItem* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
  // onDragSlot adds the drag's offset to this value rather than to the moving Value, so the result
  // depends only on the total distance dragged.
  _this->PressValue = _this->Value;
}

void ClimateSliderItem_onReleaseSlot(ClimateSliderItem* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}

/* Stores a new value (clamped to the limits) and shows it; the callers
   decide whether the property hears of it. */
static void ChangeSliderValue(ClimateSliderItem* _this, int32_t aValue) {
  // Whenever MinValue exceeds MaxValue, Confine returns MaxValue.
  aValue = Confine(aValue, _this->MinValue, _this->MaxValue);
  if (aValue == _this->Value) return;
  _this->Value = aValue;
  RequestUpdate(_this);
}

static void WriteOutlet(ClimateSliderItem* _this) {
  // For the device references the tiles hand over, the setter clamps again to the device's range
  // and notifies the tiles, status bar and diagram.
  if (IsBound(_this->Outlet)) VnOnSet(_this->Outlet, _this->Value);
}

void ClimateSliderItem_onDragSlot(ClimateSliderItem* _this, XObject* aSender) {
  (void)aSender;
  int32_t p1;
  const int32_t travel = ThumbTravel(_this, &p1);
  int32_t delta = 0;
  if (InOrder(_this)) {
    const CoreSimpleTouchHandler* touch = &_this->TouchHandler;
    // The distance is taken in 64 bits, so range times distance cannot overflow before the
    // division.
    const int64_t distance = static_cast<int64_t>(touch->CurrentPos.X) - touch->HittingPos.X;
    // From pixels to value: for the range 0..90 and a travel of 210, a drag of 70 pixels to the
    // right gives 90 * 70 / 210 = 30.
    delta = static_cast<int32_t>(
        VnDivInt64(static_cast<int64_t>(_this->MaxValue - _this->MinValue) * distance, travel));
  }
  const int32_t before = _this->Value;
  ChangeSliderValue(_this, _this->PressValue + delta);
  // The outlet is written only when the value changed, so dragging past a limit sends nothing
  // more.
  if (_this->Value != before) WriteOutlet(_this);
}

void ClimateSliderItem_onIncrement(ClimateSliderItem* _this, XObject* aSender) {
  (void)aSender;
  // Up to the next multiple of 10 above Value: 47 gives 50 and 50 gives 60, then clamped to the
  // limits.
  ChangeSliderValue(_this, VnDivInt32(_this->Value, 10) * 10 + 10);
  WriteOutlet(_this);
}

void ClimateSliderItem_onDecrement(ClimateSliderItem* _this, XObject* aSender) {
  (void)aSender;
  // Down to the next multiple of 10 below Value: 47 gives 40, 50 gives 40 and 41 gives 40.
  ChangeSliderValue(_this, VnDivInt32(_this->Value + 9, 10) * 10 - 10);
  // The outlet is written even when clamping left Value unchanged.
  WriteOutlet(_this);
}

void ClimateSliderItem_outletSlot(ClimateSliderItem* _this, XObject* aSender) {
  (void)aSender;
  // A change from outside updates the slider only; ChangeSliderValue never writes back, so the
  // outlet and the slider do not feed each other.
  if (IsBound(_this->Outlet)) ChangeSliderValue(_this, VnOnGet(_this->Outlet));
}

void ClimateSliderItem_onOk(ClimateSliderItem* _this, XObject* aSender) {
  (void)aSender;
  // In ShowSlider OkSlot becomes ClimateClimate_HideSlider; the signal is posted rather than sent
  // at once.
  VnPostSignal(_this->OkSlot, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * Start button
 *----------------------------------------------------------------------------*/

void ClimateStartButton__Init(ClimateStartButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Wiper, _this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Face, _this);
  VnInitMember(&_this->TouchHandler, _this);
  VnInitMember(&_this->Border, _this);
  VnInitMember(&_this->CaptionText, _this);
  const VnRect area = VnNewRect(0, 0, 240, 135);
  SetBounds(_this, area);
  // The wallpaper strip lies above the face; UpdateLayout sizes it to the bitmap's frame height.
  SetUpWallpaper(&_this->Wiper, 29, 0);
  SetUpRectangle(&_this->Background, area, kLayoutAll, ClimateBackColor);
  SetUpRectangle(&_this->Face, area, kLayoutAll, ClimateStartColor);
  SetLayout(&_this->TouchHandler, kLayoutAll);
  SetQuadRect(&_this->TouchHandler, area);
  SetUpBorder(&_this->Border, area, ClimateBorderColor);
  SetBounds(&_this->CaptionText, area);
  SetLayout(&_this->CaptionText, kLayoutAll);
  // The start text shows until UpdateViewState reads IsRunning.
  SetUpText(&_this->CaptionText, ClimateLargeFont, Text(ClimateStart), kAlignLeft, kWhite);
  AddTo(_this, &_this->Wiper);
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->Face);
  AddTo(_this, &_this->TouchHandler);
  AddTo(_this, &_this->Border);
  AddTo(_this, &_this->CaptionText);
  ConnectTouch(_this, VN_SLOT(_this, ClimateStartButton_pressReleaseSlot),
               VN_SLOT(_this, ClimateStartButton_enterLeaveSlot));
}

void ClimateStartButton__ReInit(ClimateStartButton* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Wiper);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Face);
  VnReInitMember(&_this->TouchHandler);
  VnReInitMember(&_this->Border);
  VnReInitMember(&_this->CaptionText);
}

void ClimateStartButton__Done(ClimateStartButton* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Wiper);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Face);
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->Border);
  VnDoneMember(&_this->CaptionText);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateStartButton, "Climate::StartButton",
                VN_EMBEDDED(Wiper, Background, Face, TouchHandler, Border, CaptionText),
                VN_OBJECTS(), VN_SLOTS(PressSlot), VN_REFS(IsRunning), VN_STRINGS());

/* The frame height of a wallpaper's bitmap (0 without one). */
static int32_t FrameHeight(const ViewsWallpaper& aWiper) {
  return aWiper.Bitmap ? aWiper.Bitmap->FrameSize.Y : 0;
}

void ClimateStartButton_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  ClimateStartButton* _this = VnDown<ClimateStartButton>(aThis);
  const int32_t w = aSize.X, h = aSize.Y, r = FrameHeight(_this->Wiper);
  SetBounds(&_this->Wiper, VnNewRect(0, 0, w, r));
  SetBounds(&_this->Background, VnNewRect(0, r, w, h));
  // Face and Border stop 12 pixels above Background's bottom, leaving a 12-pixel band of
  // Background below them.
  SetBounds(&_this->Face, VnNewRect(0, r, w, h - 12));
  SetBounds(&_this->Border, VnNewRect(0, r, w, h - 12));
  SetBounds(&_this->CaptionText, VnNewRect(12, 12, w, h - 12));
  // Touches count from below the wallpaper strip down to the bottom, the band under the face
  // included.
  SetQuad(&_this->TouchHandler, VnNewPoint(0, r), VnNewPoint(w, r), VnNewPoint(w, h),
          VnNewPoint(0, h));
}

static bool IsRunningNow(ClimateStartButton* _this) {
  // An unbound reference counts as stopped.
  return IsBound(_this->IsRunning) && VnOnGet(_this->IsRunning);
}

void ClimateStartButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  ClimateStartButton* _this = VnDown<ClimateStartButton>(aThis);
  VnSuperSlots<ClimateStartButton>().UpdateViewState(aThis, aState);
  const bool running = IsRunningNow(_this);
  // The caption and face follow the running state read through IsRunning at each update.
  ViewsText_OnSetString(&_this->CaptionText, Text(running ? ClimateStop : ClimateStart));
  ViewsRectangle_OnSetColor(&_this->Face, (PressedInside(_this->TouchHandler) || running)
                                              ? ClimateBorderColor
                                              : ClimateStartColor);
}

void ClimateStartButton_OnSetIsRunning(ClimateStartButton* _this, VnRefOf<VnBool> aValue) {
  const VnSlot observer = VN_SLOT(_this, ClimateStartButton_onUpdate);
  // The same reference again changes nothing; a new one posts onUpdate, which also fires
  // PressSlot.
  if (!Rebind(&_this->IsRunning, aValue, observer)) return;
  VnPostSignal(observer, VnObj(_this));
}

void ClimateStartButton_pressReleaseSlot(ClimateStartButton* _this, XObject* aSender) {
  (void)aSender;
  if (!ReleasedInside(_this->TouchHandler)) return;
  // The demo binds IsRunning to the device's Running, so a tap starts or stops the device through
  // its setter.
  if (IsBound(_this->IsRunning)) VnOnSet(_this->IsRunning, VnOnGet(_this->IsRunning) ? 0 : 1);
  // In the demo PressSlot is ClimateClimate_onStartStop, which reads the device's new state.
  VnSignal(_this->PressSlot, VnObj(_this));
}

void ClimateStartButton_enterLeaveSlot(ClimateStartButton* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}

void ClimateStartButton_onUpdate(ClimateStartButton* _this, XObject* aSender) {
  (void)aSender;
  // Any change of the observed property repaints and fires PressSlot, so a start or stop from
  // elsewhere, such as the demo's steps or the device reaching its end, also moves the diagram.
  RequestUpdate(_this);
  VnSignal(_this->PressSlot, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * Status bar
 *----------------------------------------------------------------------------*/

static void Observe(CorePropertyObserver* aObserver, VnRef aRef, VnSlot aSlot) {
  // Sets the slot, then binds the outlet that the observer watches.
  aObserver->OnEvent = aSlot;
  CorePropertyObserver_OnSetOutlet(aObserver, aRef);
}

void ClimateStatusBar__Init(ClimateStatusBar* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->RunningBox, _this);
  VnInitMember(&_this->Border, _this);
  VnInitMember(&_this->RemainingCaption, _this);
  VnInitMember(&_this->RemainingText, _this);
  VnInitMember(&_this->TempCaption, _this);
  VnInitMember(&_this->TempText, _this);
  VnInitMember(&_this->Line1, _this);
  VnInitMember(&_this->Line2, _this);
  VnInitMember(&_this->RunningText, _this);
  VnInitMember(&_this->RemainingObserver, _this);
  VnInitMember(&_this->TempObserver, _this);
  VnInitMember(&_this->RunningObserver, _this);
  const VnRect area = VnNewRect(0, 0, 520, 95);
  SetBounds(_this, area);
  SetUpRectangle(&_this->Background, area, kLayoutAll, ClimateSelectColor);
  // The running box covers the left part once laid out and is shown only while the device runs.
  SetUpRectangle(&_this->RunningBox, area, 54, ClimateStartColor);
  SetUpBorder(&_this->Border, VnNewRect(-1, 0, 520, 95), ClimateBorderColor);
  // Captions are cut with an ellipsis, while values wrap.
  ViewsText_OnSetEllipsis(&_this->RemainingCaption, 1);
  SetUpText(&_this->RemainingCaption, ClimateMediumFont, Text(ClimateRemainingTime), kAlignLeft,
            kWhite);
  ViewsText_OnSetWrapText(&_this->RemainingText, 1);
  SetUpText(&_this->RemainingText, ClimateLargeFont, Text(ClimateMinutesPlaceholder), kAlignLeft,
            kWhite);
  ViewsText_OnSetEllipsis(&_this->TempCaption, 1);
  SetUpText(&_this->TempCaption, ClimateMediumFont, Text(ClimateCurrentTemp), kAlignLeft, kWhite);
  ViewsText_OnSetWrapText(&_this->TempText, 1);
  // The temperature value is drawn in the graph colour, as in the diagram.
  SetUpText(&_this->TempText, ClimateLargeFont, Text(ClimateDegreesPlaceholder), kAlignLeft,
            ClimateGraphColor);
  SetLayout(&_this->Line1, 54);
  ViewsLine_OnSetColor(&_this->Line1, ClimateBorderColor);
  SetLayout(&_this->Line2, 54);
  ViewsLine_OnSetColor(&_this->Line2, ClimateBorderColor);
  SetLayout(&_this->RunningText, 54);
  ViewsText_OnSetWrapText(&_this->RunningText, 1);
  SetUpText(&_this->RunningText, ClimateMediumFont, Text(ClimateInOperation), kAlignCenter, kWhite);
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->RunningBox);
  AddTo(_this, &_this->Border);
  AddTo(_this, &_this->RemainingCaption);
  AddTo(_this, &_this->RemainingText);
  AddTo(_this, &_this->TempCaption);
  AddTo(_this, &_this->TempText);
  AddTo(_this, &_this->Line1);
  AddTo(_this, &_this->Line2);
  AddTo(_this, &_this->RunningText);
  // All three observers share one slot, which reads all three values again, so the order of the
  // notifications does not matter.
  ClimateDeviceClass* device = VnAutoObject<ClimateDeviceClass>(&ClimateDevice);
  const VnSlot update = VN_SLOT(_this, ClimateStatusBar_onUpdate);
  Observe(&_this->RemainingObserver, ClimateRemainingTimeRef(device).Untyped(), update);
  Observe(&_this->TempObserver, ClimateActualTempRef(device).Untyped(), update);
  Observe(&_this->RunningObserver, ClimateRunningRef(device).Untyped(), update);
  /* The texts of the device's present state. */
  VnPostSignal(update, VnObj(_this));
}

void ClimateStatusBar__ReInit(ClimateStatusBar* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->RunningBox);
  VnReInitMember(&_this->Border);
  VnReInitMember(&_this->RemainingCaption);
  VnReInitMember(&_this->RemainingText);
  VnReInitMember(&_this->TempCaption);
  VnReInitMember(&_this->TempText);
  VnReInitMember(&_this->Line1);
  VnReInitMember(&_this->Line2);
  VnReInitMember(&_this->RunningText);
  VnReInitMember(&_this->RemainingObserver);
  VnReInitMember(&_this->TempObserver);
  VnReInitMember(&_this->RunningObserver);
}

void ClimateStatusBar__Done(ClimateStatusBar* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->RunningBox);
  VnDoneMember(&_this->Border);
  VnDoneMember(&_this->RemainingCaption);
  VnDoneMember(&_this->RemainingText);
  VnDoneMember(&_this->TempCaption);
  VnDoneMember(&_this->TempText);
  VnDoneMember(&_this->Line1);
  VnDoneMember(&_this->Line2);
  VnDoneMember(&_this->RunningText);
  VnDoneMember(&_this->RemainingObserver);
  VnDoneMember(&_this->TempObserver);
  VnDoneMember(&_this->RunningObserver);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateStatusBar, "Climate::StatusBar",
                VN_EMBEDDED(Background, RunningBox, Border, RemainingCaption, RemainingText,
                            TempCaption, TempText, Line1, Line2, RunningText, RemainingObserver,
                            TempObserver, RunningObserver),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

static void SetLine(ViewsLine* aLine, VnPoint aPoint1, VnPoint aPoint2) {
  CoreLineView_OnSetPoint1(VnBase<CoreLineView>(aLine), aPoint1);
  CoreLineView_OnSetPoint2(VnBase<CoreLineView>(aLine), aPoint2);
}

void ClimateStatusBar_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  ClimateStatusBar* _this = VnDown<ClimateStatusBar>(aThis);
  const int32_t w = aSize.X, h = aSize.Y;
  // For the 312-wide bar: c = 2184 / 26 = 84 for the running box, m = 84 + 114 = 198 halves the
  // rest, and e = 31 of height 53 separates values from captions.
  const int32_t c = VnDivInt32(w * 7, 26);
  const int32_t m = c + VnDivInt32(w - c, 2);
  const int32_t e = VnDivInt32(h * 3, 5);
  SetBounds(&_this->RunningBox, VnNewRect(0, 0, c, h));
  SetBounds(&_this->RunningText, VnNewRect(0, 0, c, h));
  SetLine(&_this->Line1, VnNewPoint(c, 0), VnNewPoint(c, h));
  SetBounds(&_this->TempText, VnNewRect(c + 6, 0, m, e));
  SetBounds(&_this->TempCaption, VnNewRect(c + 6, e, m, h));
  SetLine(&_this->Line2, VnNewPoint(m, 0), VnNewPoint(m, h));
  SetBounds(&_this->RemainingText, VnNewRect(m + 6, 0, w, e));
  SetBounds(&_this->RemainingCaption, VnNewRect(m + 6, e, w, h));
}

void ClimateStatusBar_onUpdate(ClimateStatusBar* _this, XObject* aSender) {
  (void)aSender;
  const VnRefOf<int32_t> remaining = VnRefOf<int32_t>::FromUntyped(_this->RemainingObserver.Outlet);
  const VnRefOf<int32_t> temp = VnRefOf<int32_t>::FromUntyped(_this->TempObserver.Outlet);
  const VnRefOf<VnBool> running = VnRefOf<VnBool>::FromUntyped(_this->RunningObserver.Outlet);
  // Returns until all three observers have outlets; Init binds them all before it posts the first
  // update.
  if (!IsBound(remaining) || !IsBound(temp) || !IsBound(running)) return;
  ViewsText_OnSetString(&_this->RemainingText, HoursText(VnOnGet(remaining)));
  ViewsText_OnSetString(&_this->TempText, DegreesText(VnOnGet(temp)));
  // The running box and its text show only while the device runs.
  const VnBool on = VnOnGet(running) ? 1 : 0;
  ViewsText_OnSetVisible(&_this->RunningText, on);
  ViewsRectangle_OnSetVisible(&_this->RunningBox, on);
}

/*------------------------------------------------------------------------------
 * Diagram
 *----------------------------------------------------------------------------*/

/* The observers' properties, in the order of Observers. */
enum { kObsDwell, kObsHeat, kObsCool, kObsNominal, kObsHumidity, kObsActual, kObsRemaining,
       // These indices must follow the order of refs in ClimateDiagram__Init, because
       // ReadDiagramValues reads Observers by them.
       kObsRunning };

// Starting texts of the time axis; UpdateScales replaces them with multiples of Scale / 5.
static const VnStringConstant* const kTimeLabels[ClimateDiagramLabels] = {
    &ClimateLabel120, &ClimateLabel240, &ClimateLabel360, &ClimateLabel480};
// The temperature texts stay fixed; UpdateScales stacks them from the last element at the top to
// the first at the bottom.
static const VnStringConstant* const kTempLabels[ClimateDiagramLabels] = {
    &ClimateLabel20, &ClimateLabel40, &ClimateLabel60, &ClimateLabel80};

static void SetUpDashLine(ViewsImage* aImage, const VnVariantTable& aBitmap) {
  ViewsImage_OnSetColor(aImage, kWhite);
  ViewsImage_OnSetBitmap(aImage, VnLoadResourceOf<ResourcesBitmap>(&aBitmap));
}

/* The graph's settings. */
static void SetUpGraph(ChartsGraph* aGraph) {
  SetLayout(aGraph, kLayoutAll);
  ChartsGraph_OnSetLineColor(aGraph, ClimateGraphColor);
  ChartsGraph_OnSetDotColor(aGraph, ClimateGraphColor);
  ChartsGraph_OnSetLineWidth(aGraph, 4.0f);
  ChartsGraph_OnSetDotWidth(aGraph, 12.0f);
  ChartsGraph_OnSetDotBitmap(aGraph, VnLoadResourceOf<ResourcesBitmap>(&ChartsDots12x12));
  ChartsGraph_OnSetBackColor(aGraph, ClimateSelectColor);
  ChartsGraph_OnSetHorzGridColor(aGraph, ClimateBorderColor);
  // The vertical grid lines are drawn in opaque black.
  ChartsGraph_OnSetVertGridColor(aGraph, VnNewColor(0, 0, 0, 255));
  // A starting distance only; UpdateViewState sets a fifth of the graph's size each way.
  ChartsGraph_OnSetGridDistance(aGraph, VnNewPoint(96, 59));
}

static void SetUpDiagramTexts(ClimateDiagram* _this) {
  for (int32_t i = 0; i < ClimateDiagramLabels; i++) {
    SetLayout(&_this->TimeLabel[i], 32);
    SetUpText(&_this->TimeLabel[i], ClimateSmallFont, Text(*kTimeLabels[i]), kAlignCenter,
              ClimateBorderColor);
  }
  SetLayout(&_this->TimeUnit, 40);
  SetUpText(&_this->TimeUnit, ClimateSmallFont, Text(ClimateMinutesUnit), kAlignRight,
            ClimateBorderColor);
  for (int32_t i = 0; i < ClimateDiagramLabels; i++) {
    SetLayout(&_this->TempLabel[i], 4);
    SetUpText(&_this->TempLabel[i], ClimateSmallFont, Text(*kTempLabels[i]), kAlignRight,
              ClimateBorderColor);
  }
  SetLayout(&_this->TempUnit, 20);
  SetUpText(&_this->TempUnit, ClimateSmallFont, Text(ClimateDegreesUnit), kAlignRight,
            ClimateBorderColor);
  ViewsRectangle_OnSetColor(&_this->HumidityLine, ClimateHumidityColor);
  SetUpText(&_this->HumidityText, ClimateMediumFont, Text(ClimateDiagramHumidityPlaceholder),
            kAlignCenter, ClimateHumidityColor);
  SetUpText(&_this->DwellText, ClimateMediumFont, Text(ClimateDiagramMinutesPlaceholder),
            kAlignCenter, kWhite);
  SetUpText(&_this->TempText, ClimateMediumFont, Text(ClimateDiagramDegreesPlaceholder),
            kAlignCenter, ClimateGraphColor);
}

/* The diagram's views in member order. */
template <class TVisit>
static void ForEachDiagramView(ClimateDiagram* _this, TVisit aVisit) {
  // The one list of the diagram's children: Init adds them in this order, so a new child view
  // belongs here too.
  aVisit(VnBase<CoreView>(&_this->TouchHandler));
  aVisit(VnBase<CoreView>(&_this->TopWiper));
  aVisit(VnBase<CoreView>(&_this->BottomWiper));
  aVisit(VnBase<CoreView>(&_this->Background));
  aVisit(VnBase<CoreView>(&_this->Graph));
  for (ViewsText& label : _this->TimeLabel) aVisit(VnBase<CoreView>(&label));
  aVisit(VnBase<CoreView>(&_this->TimeUnit));
  for (ViewsText& label : _this->TempLabel) aVisit(VnBase<CoreView>(&label));
  aVisit(VnBase<CoreView>(&_this->TempUnit));
  aVisit(VnBase<CoreView>(&_this->HumidityLine));
  aVisit(VnBase<CoreView>(&_this->HumidityText));
  aVisit(VnBase<CoreView>(&_this->DwellText));
  aVisit(VnBase<CoreView>(&_this->TempText));
  aVisit(VnBase<CoreView>(&_this->DashLine1));
  aVisit(VnBase<CoreView>(&_this->DashLine2));
  aVisit(VnBase<CoreView>(&_this->DashLineBottom));
  aVisit(VnBase<CoreView>(&_this->CursorLine));
}

void ClimateDiagram__Init(ClimateDiagram* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->TouchHandler, _this);
  VnInitMember(&_this->TopWiper, _this);
  VnInitMember(&_this->BottomWiper, _this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Graph, _this);
  for (ViewsText& label : _this->TimeLabel) VnInitMember(&label, _this);
  VnInitMember(&_this->TimeUnit, _this);
  for (ViewsText& label : _this->TempLabel) VnInitMember(&label, _this);
  VnInitMember(&_this->TempUnit, _this);
  VnInitMember(&_this->HumidityLine, _this);
  VnInitMember(&_this->HumidityText, _this);
  VnInitMember(&_this->DwellText, _this);
  VnInitMember(&_this->TempText, _this);
  VnInitMember(&_this->DashLine1, _this);
  VnInitMember(&_this->DashLine2, _this);
  VnInitMember(&_this->DashLineBottom, _this);
  VnInitMember(&_this->CursorLine, _this);
  for (CorePropertyObserver& observer : _this->Observers) VnInitMember(&observer, _this);
  // A 540 x 375 default; the demo places the diagram at ClimateChartStopPos.
  const VnRect area = VnNewRect(0, 0, 540, 375);
  SetBounds(_this, area);
  SetLayout(&_this->TouchHandler, kLayoutAll);
  SetQuadRect(&_this->TouchHandler, area);
  SetUpWallpaper(&_this->TopWiper, 29, 0);
  // The bottom strip uses frame 1 of the same bitmap.
  SetUpWallpaper(&_this->BottomWiper, 45, 1);
  SetUpRectangle(&_this->Background, area, kLayoutAll, ClimateBackColor);
  SetBounds(&_this->Graph, area);
  SetUpGraph(&_this->Graph);
  SetUpDiagramTexts(_this);
  SetUpDashLine(&_this->DashLine1, ClimateDashLineV);
  SetUpDashLine(&_this->DashLine2, ClimateDashLineV);
  SetUpDashLine(&_this->DashLineBottom, ClimateDashLineH);
  ViewsRectangle_OnSetColor(&_this->CursorLine, ClimateStartColor);
  ForEachDiagramView(_this, [_this](CoreView* aView) { AddTo(_this, aView); });

  ClimateDeviceClass* device = VnAutoObject<ClimateDeviceClass>(&ClimateDevice);
  // In the order of the kObs indices.
  const VnRef refs[ClimateDiagramObservers] = {
      ClimateDwellTimeRef(device).Untyped(),   ClimateHeatTimeRef(device).Untyped(),
      ClimateCoolTimeRef(device).Untyped(),    ClimateNominalTempRef(device).Untyped(),
      ClimateHumidityRef(device).Untyped(),    ClimateActualTempRef(device).Untyped(),
      ClimateRemainingTimeRef(device).Untyped(), ClimateRunningRef(device).Untyped()};
  const VnSlot update = VN_SLOT(_this, ClimateDiagram_onUpdate);
  // Every observer shares onUpdate, which only requests an update; the redraw then reads all eight
  // values at once.
  for (int32_t i = 0; i < ClimateDiagramObservers; i++) Observe(&_this->Observers[i], refs[i], update);
  /* The content of the device's present state. */
  RequestUpdate(_this);
}

void ClimateDiagram__ReInit(ClimateDiagram* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->TouchHandler);
  VnReInitMember(&_this->TopWiper);
  VnReInitMember(&_this->BottomWiper);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Graph);
  for (ViewsText& label : _this->TimeLabel) VnReInitMember(&label);
  VnReInitMember(&_this->TimeUnit);
  for (ViewsText& label : _this->TempLabel) VnReInitMember(&label);
  VnReInitMember(&_this->TempUnit);
  VnReInitMember(&_this->HumidityLine);
  VnReInitMember(&_this->HumidityText);
  VnReInitMember(&_this->DwellText);
  VnReInitMember(&_this->TempText);
  VnReInitMember(&_this->DashLine1);
  VnReInitMember(&_this->DashLine2);
  VnReInitMember(&_this->DashLineBottom);
  VnReInitMember(&_this->CursorLine);
  for (CorePropertyObserver& observer : _this->Observers) VnReInitMember(&observer);
}

void ClimateDiagram__Done(ClimateDiagram* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->TopWiper);
  VnDoneMember(&_this->BottomWiper);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Graph);
  for (ViewsText& label : _this->TimeLabel) VnDoneMember(&label);
  VnDoneMember(&_this->TimeUnit);
  for (ViewsText& label : _this->TempLabel) VnDoneMember(&label);
  VnDoneMember(&_this->TempUnit);
  VnDoneMember(&_this->HumidityLine);
  VnDoneMember(&_this->HumidityText);
  VnDoneMember(&_this->DwellText);
  VnDoneMember(&_this->TempText);
  VnDoneMember(&_this->DashLine1);
  VnDoneMember(&_this->DashLine2);
  VnDoneMember(&_this->DashLineBottom);
  VnDoneMember(&_this->CursorLine);
  for (CorePropertyObserver& observer : _this->Observers) VnDoneMember(&observer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateDiagram, "Climate::Diagram",
                VN_EMBEDDED(TouchHandler, TopWiper, BottomWiper, Background, Graph, TimeLabel,
                            TimeUnit, TempLabel, TempUnit, HumidityLine, HumidityText, DwellText,
                            TempText, DashLine1, DashLine2, DashLineBottom, CursorLine, Observers),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

void ClimateDiagram_UpdateLayout(CoreGroup* aThis, VnPoint aSize) {
  ClimateDiagram* _this = VnDown<ClimateDiagram>(aThis);
  const int32_t w = aSize.X, h = aSize.Y;
  // The wallpaper strips take their bitmaps' frame heights at top and bottom.
  const int32_t t = FrameHeight(_this->TopWiper), b = FrameHeight(_this->BottomWiper);
  SetBounds(&_this->TopWiper, VnNewRect(0, 0, w, t));
  SetBounds(&_this->BottomWiper, VnNewRect(0, h - b, w, h));
  // The graph leaves 24 pixels on the left for the temperature labels and 12 on the right and at
  // the bottom, where the time labels sit.
  SetBounds(&_this->Graph, VnNewRect(24, t, w - 12, h - b - 12));
  SetBounds(&_this->Background, VnNewRect(0, t, w, h - b));
  // All temperature labels and the unit get the same 21 x 12 box in the left margin; UpdateScales
  // then moves the labels vertically.
  const VnRect temp = VnNewRect(0, t, 21, t + 12);
  for (ViewsText& label : _this->TempLabel) SetBounds(&label, temp);
  SetBounds(&_this->TempUnit, temp);
  // The time labels and the unit share a 36 x 12 box at the bottom right; UpdateScales moves the
  // labels horizontally.
  const VnRect time = VnNewRect(w - 48, h - b - 12, w - 12, h - b);
  for (ViewsText& label : _this->TimeLabel) SetBounds(&label, time);
  SetBounds(&_this->TimeUnit, time);
}

int32_t ClimateTimeScale(int32_t aTotal) {
  // The smallest scale above aTotal: 315 gives 600, and so does 300, since the test is strict;
  // totals of 600 and more get 1200.
  static const int32_t kScales[] = {25, 50, 75, 100, 150, 300, 600};
  for (int32_t scale : kScales)
    if (aTotal < scale) return scale;
  return 1200;
}

/* The device's properties as the diagram observes them. */
struct DiagramValues {
  int32_t Heat, Dwell, Cool, Nominal, Humidity, Remaining, Total, Scale;
  bool Running;
};

static DiagramValues ReadDiagramValues(ClimateDiagram* _this) {
  auto get = [_this](int aIndex) {
    // Read through the observer's outlet, which Init bound to the device's reference.
    return VnOnGet(VnRefOf<int32_t>::FromUntyped(_this->Observers[aIndex].Outlet));
  };
  DiagramValues v;
  v.Heat = get(kObsHeat);
  v.Dwell = get(kObsDwell);
  v.Cool = get(kObsCool);
  v.Nominal = get(kObsNominal);
  v.Humidity = get(kObsHumidity);
  v.Remaining = get(kObsRemaining);
  v.Running = VnOnGet(VnRefOf<VnBool>::FromUntyped(_this->Observers[kObsRunning].Outlet)) != 0;
  // The programme length, which OnSetRunning also stores in RemainingTime at a start.
  v.Total = v.Heat + v.Dwell + v.Cool;
  v.Scale = ClimateTimeScale(v.Total);
  return v;
}

/* A text in a box of its font's size for aShown (the string as the view
   shows it), its bottom edge at aBottom and its right edge (aRightEdge) or
   its centre at aX. */
static void PlaceText(ViewsText* aText, VnString aString, VnString aShown, int32_t aX,
                      int32_t aBottom, bool aRightEdge) {
  ViewsText_OnSetString(aText, aString);
  const VnPoint size = TextExtent(aText->Font, aShown);
  // The right edge at aX, or the box centred on it.
  const int32_t x1 = aRightEdge ? aX - size.X : aX - VnDivInt32(size.X, 2);
  // The box is exactly the text's extent and sits on aBottom: a 40 x 20 text right-aligned at 300
  // with bottom 100 gets (260,80)-(300,100).
  SetBounds(aText, VnNewRect(x1, aBottom - size.Y, x1 + size.X, aBottom));
}

/* The view's Bounds centred on aX (aHorz) or on aY, its size kept. */
template <class TView>
static void CentreOn(TView* aView, int32_t aAt, bool aHorz) {
  const VnRect r = BoundsOf(aView);
  // Moves along one axis only.
  if (aHorz)
    MoveTo(aView, VnNewPoint(aAt - VnDivInt32(r.X2 - r.X1, 2), r.Y1));
  else
    MoveTo(aView, VnNewPoint(r.X1, aAt - VnDivInt32(r.Y2 - r.Y1, 2)));
}

/* The programme's profile in chart units: x a fraction of the time scale,
   y of 100 degrees, in float (all are fractions below 1). */
static ChartsCoordList* ProfileOf(const DiagramValues& aV) {
  // A new list on each update, replacing the graph's previous one.
  ChartsCoordList* list = VnNew<ChartsCoordList>();
  const float scale = static_cast<float>(aV.Scale);
  const float nominal = static_cast<float>(aV.Nominal) / 100.0f;
  ChartsCoordList_AddCoord(list, -static_cast<float>(aV.Heat) / scale, -nominal);
  // The end of heating, at nominal: the defaults Heat 30, Scale 600 and nominal 79 give (0.05,
  // 0.79).
  ChartsCoordList_AddCoord(list, static_cast<float>(aV.Heat) / scale, nominal);
  // The end of the dwell plateau: (0.45, 0.79) with a dwell of 240.
  ChartsCoordList_AddCoord(list, static_cast<float>(aV.Heat + aV.Dwell) / scale, nominal);
  // Back to 0 at the end of cooling: (0.525, 0) for a total of 315.
  ChartsCoordList_AddCoord(list, static_cast<float>(aV.Total) / scale, 0.0f);
  return list;
}

static void UpdateScales(ClimateDiagram* _this, const DiagramValues& aV, VnRect aGraph) {
  const int32_t gw = aGraph.X2 - aGraph.X1, gh = aGraph.Y2 - aGraph.Y1;
  // Scale / 5 per grid step: a scale of 600 gives the labels 120, 240, 360 and 480.
  const int32_t step = VnDivInt32(aV.Scale, 5);
  for (int32_t i = 0; i < ClimateDiagramLabels; i++) {
    ViewsText_OnSetString(&_this->TimeLabel[i], Number(step * (i + 1)));
    // Label i sits on grid line i + 1, counted from the graph's left edge.
    CentreOn(&_this->TimeLabel[i], aGraph.X1 + (i + 1) * VnDivInt32(gw, 5), true);
  }
  // Grid lines counted from the top, so the last label (80) sits highest and the first (20)
  // lowest.
  for (int32_t i = 0; i < ClimateDiagramLabels; i++)
    CentreOn(&_this->TempLabel[ClimateDiagramLabels - 1 - i], aGraph.Y1 + (i + 1) * VnDivInt32(gh, 5),
             false);
}

void ClimateDiagram_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  ClimateDiagram* _this = VnDown<ClimateDiagram>(aThis);
  VnSuperSlots<ClimateDiagram>().UpdateViewState(aThis, aState);
  const DiagramValues v = ReadDiagramValues(_this);
  const VnRect g = BoundsOf(&_this->Graph);
  const int32_t gw = g.X2 - g.X1, gh = g.Y2 - g.Y1, S = v.Scale;

  // Five grid cells each way, matching the labels; ChartsGraph raises any distance below 10 to 10.
  ChartsGraph_OnSetGridDistance(&_this->Graph, VnNewPoint(VnDivInt32(gw, 5), VnDivInt32(gh, 5)));
  // Origin at the bottom-left with y pointing up: one unit of x spans the graph's width and one of
  // y its height, so the profile's fractions land inside.
  ChartsGraph_OnSetCoordOrigin(&_this->Graph, VnNewPoint(0, gh));
  ChartsGraph_OnSetPixelPerUnit(&_this->Graph, VnNewPoint(gw, -gh));
  ChartsGraph_OnSetCoordinates(&_this->Graph, ProfileOf(v));

  // Humidity as a share of the height above the bottom: 50 with gh 150 gives Y2 - 75.
  const int32_t yh = g.Y2 + VnDivInt32(v.Humidity * gh, -100);
  // A 2-pixel band across the graph's width.
  SetBounds(&_this->HumidityLine, VnNewRect(g.X1, yh - 1, g.X2, yh + 1));
  // The percent text stands on the line, right-aligned to the graph's right edge.
  PlaceText(&_this->HumidityText, PercentText(v.Humidity), PercentShown(v.Humidity), g.X2, yh, true);

  // The middle of the dwell plateau: Heat 30, Dwell 240, Scale 600 and gw 300 give X1 + 300 * 150
  // / 600 = X1 + 75.
  const int32_t xd = g.X1 + VnDivInt32(gw * (v.Heat + VnDivInt32(v.Dwell, 2)), S);
  const int32_t yn = g.Y2 + VnDivInt32(v.Nominal * gh, -100);
  const VnString degrees = DegreesText(v.Nominal);
  // The nominal temperature stands on the plateau's height and the dwell time on the graph's
  // bottom, both centred at xd.
  PlaceText(&_this->TempText, degrees, degrees, xd, yn, false);
  const VnString hours = HoursText(v.Dwell);
  PlaceText(&_this->DwellText, hours, hours, xd, g.Y2, false);

  // x1 and x2 are the start and end of dwell, by the same mapping as xd.
  const int32_t x1 = g.X1 + VnDivInt32(gw * v.Heat, S);
  const int32_t x2 = g.X1 + VnDivInt32(gw * (v.Heat + v.Dwell), S);
  // The dash lines drop from 10 below the plateau to the bottom, and the bottom dash joins them.
  SetBounds(&_this->DashLine1, VnNewRect(x1, yn + 10, x1 + 2, g.Y2));
  SetBounds(&_this->DashLine2, VnNewRect(x2, yn + 10, x2 + 2, g.Y2));
  SetBounds(&_this->DashLineBottom, VnNewRect(x1 + 2, g.Y2 - 2, x2, g.Y2));

  UpdateScales(_this, v, g);

  // The cursor shows only while the device runs.
  ViewsRectangle_OnSetVisible(&_this->CursorLine, v.Running ? 1 : 0);
  // The elapsed share of the programme: right after a start Remaining equals Total and the cursor
  // sits at X1.
  const int32_t xc = g.X1 + VnDivInt32(gw * (v.Total - v.Remaining), S);
  SetBounds(&_this->CursorLine, VnNewRect(xc, g.Y1, xc + 2, g.Y1 + gh));
}

void ClimateDiagram_onUpdate(ClimateDiagram* _this, XObject* aSender) {
  (void)aSender;
  RequestUpdate(_this);
}

/*------------------------------------------------------------------------------
 * The demo
 *----------------------------------------------------------------------------*/

static void SetUpEffect(EffectsEffect* aEffect, int32_t aDuration) {
  // Each effect runs one cycle of the given duration per start.
  EffectsEffect_OnSetTiming(aEffect, 23);
  EffectsEffect_OnSetNoOfCycles(aEffect, 1);
  EffectsEffect_OnSetCycleDuration(aEffect, aDuration);
}

void ClimateClimate__Init(ClimateClimate* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->MenuEffect, _this);
  VnInitMember(&_this->StatusBar, _this);
  VnInitMember(&_this->Diagram, _this);
  VnInitMember(&_this->StartButton, _this);
  VnInitMember(&_this->DiagramEffect, _this);
  VnInitMember(&_this->SliderEffect, _this);
  VnInitMember(&_this->AutoDemoTimer, _this);
  SetBounds(_this, VnNewRect(0, 0, 480, 272));
  // The same device the status bar and diagram observe.
  _this->Device = VnAutoObject<ClimateDeviceClass>(&ClimateDevice);
  // 270 high here; ClimateClimate_Init sets it to 272.
  SetUpRectangle(&_this->Background, VnNewRect(0, 0, 480, 270), kLayoutAll, ClimateBackColor);
  EffectsEffect* menu = VnBase<EffectsEffect>(&_this->MenuEffect);
  SetUpEffect(menu, 300);
  menu->OnAnimate = VN_SLOT(_this, ClimateClimate_onAnimateMenu);
  menu->OnFinished = VN_SLOT(_this, ClimateClimate_onFinishedMenu);
  SetBounds(&_this->StatusBar, ClimateStatusBarPos);
  SetBounds(&_this->Diagram, ClimateChartStopPos);
  SetBounds(&_this->StartButton, ClimateStartButtonPos);
  _this->StartButton.PressSlot = VN_SLOT(_this, ClimateClimate_onStartStop);
  // The start button reads and toggles the device's Running.
  ClimateStartButton_OnSetIsRunning(&_this->StartButton, ClimateRunningRef(_this->Device));
  SetUpEffect(VnBase<EffectsEffect>(&_this->DiagramEffect), 300);
  // The diagram effect animates the diagram's Bounds between the two chart positions.
  _this->DiagramEffect.Outlet =
      VN_REF(VnBase<CoreRectView>(&_this->Diagram), CoreRectView_OnGetBounds, CoreRectView__OnSetBounds);
  EffectsEffect* slider = VnBase<EffectsEffect>(&_this->SliderEffect);
  // 500 for the slider, against 300 for the menu and the diagram.
  SetUpEffect(slider, 500);
  slider->OnAnimate = VN_SLOT(_this, ClimateClimate_onAnimateSlider);
  slider->OnFinished = VN_SLOT(_this, ClimateClimate_onFinishedSlider);
  // Each trigger runs one step of AutoDemoSlot.
  CoreTimer_OnSetPeriod(&_this->AutoDemoTimer, 1000);
  CoreTimer_OnSetBegin(&_this->AutoDemoTimer, 0);
  _this->AutoDemoTimer.OnTrigger = VN_SLOT(_this, ClimateClimate_AutoDemoSlot);
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->StatusBar);
  AddTo(_this, &_this->Diagram);
  AddTo(_this, &_this->StartButton);
  // The menu is built once all members are in place.
  ClimateClimate_Init(_this, aArg);
}

void ClimateClimate__ReInit(ClimateClimate* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->MenuEffect);
  VnReInitMember(&_this->StatusBar);
  VnReInitMember(&_this->Diagram);
  VnReInitMember(&_this->StartButton);
  VnReInitMember(&_this->DiagramEffect);
  VnReInitMember(&_this->SliderEffect);
  VnReInitMember(&_this->AutoDemoTimer);
}

void ClimateClimate__Done(ClimateClimate* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->MenuEffect);
  VnDoneMember(&_this->StatusBar);
  VnDoneMember(&_this->Diagram);
  VnDoneMember(&_this->StartButton);
  VnDoneMember(&_this->DiagramEffect);
  VnDoneMember(&_this->SliderEffect);
  VnDoneMember(&_this->AutoDemoTimer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(ClimateClimate, "Climate::Climate",
                VN_EMBEDDED(Background, MenuEffect, StatusBar, Diagram, StartButton, DiagramEffect,
                            SliderEffect, AutoDemoTimer),
                VN_OBJECTS(FirstMenuItem, LastMenuItem, Device, Slider, EditedItem), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

/* One value tile of the menu table. */
struct TileSpec {
  // Format, DataPoint and the limits go to the tile; Large picks the 312-pixel width.
  const VnStringConstant* Caption;
  int32_t Format;
  VnRefOf<int32_t> (*DataPoint)(ClimateDeviceClass*);
  int32_t MinValue, MaxValue;
  const VnColor* Color;
  bool Large;
};

struct EntrySpec {
  const VnStringConstant* Caption;
  TileSpec Tiles[2];
  int32_t NoOfTiles;
};

// One row for each MenuNumber, in index order: temperature and humidity, dwell time, heating and
// cooling time; the limits bound the slider, inside the device's own ranges.
static const EntrySpec kMenu[] = {
    {&ClimateMenuTempHumidity,
     {{&ClimateCaptionTemperature, 2, ClimateNominalTempRef, 0, 90, &ClimateGraphColor, false},
      {&ClimateCaptionHumidity, 1, ClimateHumidityRef, 0, 100, &ClimateHumidityColor, false}},
     2},
    {&ClimateMenuDwellTime,
     {{&ClimateCaptionDwellTime, 0, ClimateDwellTimeRef, 10, 480, &kWhite, true}, {}},
     1},
    {&ClimateMenuHeatCoolTime,
     {{&ClimateCaptionHeatingTime, 0, ClimateHeatTimeRef, 10, 60, &kWhite, false},
      {&ClimateCaptionCoolingTime, 0, ClimateCoolTimeRef, 10, 60, &kWhite, false}},
     2},
};

static ClimateDataItem* NewTile(ClimateClimate* _this, const TileSpec& aSpec) {
  ClimateDataItem* tile = VnNew<ClimateDataItem>();
  // Tiles start at the origin; the entry's and the previous tile's Follow put them in place.
  SetBounds(tile, RectOfSize(aSpec.Large ? ClimateDataItemSizeLarge : ClimateDataItemSize));
  ClimateDataItem_OnSetCaption(tile, Text(*aSpec.Caption));
  ClimateDataItem_OnSetFormat(tile, aSpec.Format);
  ClimateDataItem_OnSetDataPoint(tile, aSpec.DataPoint(_this->Device));
  tile->MinValue = aSpec.MinValue;
  tile->MaxValue = aSpec.MaxValue;
  ClimateDataItem_OnSetColor(tile, *aSpec.Color);
  // Every tile opens the slider when selected.
  tile->SelectSlot = VN_SLOT(_this, ClimateClimate_ShowSlider);
  return tile;
}

void ClimateClimate_Init(ClimateClimate* _this, uintptr_t aArg) {
  (void)aArg;
  SetBounds(&_this->Background, VnNewRect(0, 0, 480, 272));
  // 3 is the number of rows in kMenu.
  for (int32_t number = 0; number < 3; number++) {
    const EntrySpec& spec = kMenu[number];
    ClimateMenuItem* entry = VnNew<ClimateMenuItem>();
    ClimateMenuItem_OnSetCaption(entry, Text(*spec.Caption));
    entry->MenuNumber = number;
    ClimateDataItem* previous = nullptr;
    for (int32_t i = 0; i < spec.NoOfTiles; i++) {
      ClimateDataItem* tile = NewTile(_this, spec.Tiles[i]);
      // The last tile of a row loses 28 pixels: 312..468 becomes 312..440, and the large tile
      // 156..468 becomes 156..440.
      if (i == spec.NoOfTiles - 1) {
        const VnRect b = BoundsOf(tile);
        SetBounds(tile, VnNewRect(b.X1, b.Y1, b.X2 - kHomeButtonClearance, b.Y2));
      }
      // The first tile is attached through the setter and later ones through Next; the chain is
      // complete before AppendMenuItem places the entry, and that placement moves every tile of
      // the row.
      if (previous)
        previous->Next = tile;
      else
        ClimateMenuItem_OnSetDataItem(entry, tile);
      previous = tile;
    }
    ClimateClimate_AppendMenuItem(_this, entry);
  }
  SetBounds(&_this->Diagram, ClimateChartStopPos);
  // The diagram is brought above the entries and tiles.
  CoreGroup__Restack(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Diagram), kToTop);
  SetBounds(&_this->StartButton, ClimateStartButtonPos);
  SetBounds(&_this->StatusBar, ClimateStatusBarPos);
}

void ClimateClimate_AppendMenuItem(ClimateClimate* _this, ClimateMenuItem* aItem) {
  CoreGroup* group = VnBase<CoreGroup>(_this);
  aItem->SelectSlot = VN_SLOT(_this, ClimateClimate_MenuItemSelected);
  // Entries stack 65 apart from y 12: 12, 77 and 142 for the three rows.
  const int32_t y = _this->LastMenuItem ? BoundsOf(_this->LastMenuItem).Y2 + ClimateSpacing.Y
                                        : ClimateSpacing.Y;
  if (_this->LastMenuItem)
    _this->LastMenuItem->Next = aItem;
  else
    _this->FirstMenuItem = aItem;
  _this->LastMenuItem = aItem;
  SetBounds(aItem, VnSetRectOrigin(RectOfSize(ClimateMenuItemSize), VnNewPoint(ClimateSpacing.X, y)));
  // The entry and its tiles are added as separate children of the screen, not of the entry.
  AddTo(_this, aItem);
  for (ClimateDataItem* tile = aItem->DataItem; tile; tile = tile->Next) AddTo(_this, tile);
  // The diagram and start button go back to the top, so new entries and tiles stay below them.
  CoreGroup__Restack(group, VnBase<CoreView>(&_this->Diagram), kToTop);
  CoreGroup__Restack(group, VnBase<CoreView>(&_this->StartButton), kToTop);
}

static bool InMenu(ClimateClimate* _this, ClimateMenuItem* aItem) {
  for (ClimateMenuItem* item = _this->FirstMenuItem; item; item = item->Next)
    if (item == aItem) return true;
  return false;
}

void ClimateClimate_MenuItemSelected(ClimateClimate* _this, XObject* aSender) {
  // Any selection first closes an open slider.
  if (_this->Slider) VnPostSignal(VN_SLOT(_this, ClimateClimate_HideSlider), VnObj(_this));
  ClimateMenuItem* chosen = VnCast<ClimateMenuItem>(aSender);
  // No rotation while the device runs or while a rotation is still animating.
  if (_this->Device->Running || _this->MenuEffect._Super.Enabled || !chosen) return;
  /* An entry no longer in the menu (dropped after a rotation) would never
     be met below. */
  if (!InMenu(_this, chosen)) return;
  int32_t k = 0;
  // Entries above the chosen one are copied to the end in order; the copies get captions and
  // numbers but no tiles yet.
  for (ClimateMenuItem* item = _this->FirstMenuItem; item != chosen; item = item->Next, k++) {
    ClimateMenuItem* copy = VnNew<ClimateMenuItem>();
    ClimateMenuItem_OnSetCaption(copy, item->Caption);
    copy->MenuNumber = item->MenuNumber;
    ClimateClimate_AppendMenuItem(_this, copy);
  }
  // The whole list slides up by k rows of 65: choosing the third of three entries (k 2) moves it
  // from 142 to 12.
  _this->MenuEffect.Value2 = -65 * k;
  _this->MenuEffect.Value1 = 0;
  EffectsEffect_OnSetEnabled(VnBase<EffectsEffect>(&_this->MenuEffect), 1);
}

void ClimateClimate_onAnimateMenu(ClimateClimate* _this, XObject* aSender) {
  (void)aSender;
  int32_t i = 0;
  // Positions follow list order, so the copies slide in from below as the first k entries leave at
  // the top.
  for (ClimateMenuItem* item = _this->FirstMenuItem; item; item = item->Next, i++)
    MoveTo(item, VnNewPoint(BoundsOf(item).X1, _this->MenuEffect.Value + 12 + 65 * i));
}

void ClimateClimate_onFinishedMenu(ClimateClimate* _this, XObject* aSender) {
  (void)aSender;
  // Removes each entry now above the top edge, which after a rotation by k are the first k.
  while (_this->FirstMenuItem && BoundsOf(_this->FirstMenuItem).Y1 < 0) {
    ClimateMenuItem* first = _this->FirstMenuItem;
    ClimateMenuItem* heir = first->Next;
    while (heir && heir->MenuNumber != first->MenuNumber) heir = heir->Next;
    // The tiles go to the copy with the same MenuNumber and move to that copy's corner.
    if (heir) ClimateMenuItem_OnSetDataItem(heir, first->DataItem);
    CoreGroup__Remove(VnBase<CoreGroup>(_this), VnBase<CoreView>(first));
    _this->FirstMenuItem = first->Next;
  }
}

void ClimateClimate_ShowSlider(ClimateClimate* _this, XObject* aSender) {
  ClimateDataItem* tile = VnCast<ClimateDataItem>(aSender);
  if (_this->Device->Running || _this->Slider || !tile) return;
  ClimateSliderItem* slider = VnNew<ClimateSliderItem>();
  // 312 wide, placed at x 480, just past the right edge of the 480-wide screen.
  const VnPoint size = VnNewPoint(ClimateSliderSize.X - kHomeButtonClearance - 1, ClimateSliderSize.Y);
  SetBounds(slider, VnSetRectOrigin(RectOfSize(size), VnNewPoint(480, 12)));
  ClimateSliderItem_OnSetOutlet(slider, tile->DataPoint);
  ClimateSliderItem_OnSetMinValue(slider, tile->MinValue);
  ClimateSliderItem_OnSetMaxValue(slider, tile->MaxValue);
  ViewsWarpImage_OnSetColor(&slider->Ramp, tile->Color);
  slider->OkSlot = VN_SLOT(_this, ClimateClimate_HideSlider);
  _this->EditedItem = tile;
  // The tile's place in its row, to which onAnimateSlider brings it back.
  _this->EditedItemX = BoundsOf(tile).X1;
  CoreGroup__Restack(VnBase<CoreGroup>(_this), VnBase<CoreView>(tile), kToTop);
  AddTo(_this, slider);
  _this->Slider = slider;
  // Slides in from 480 to 128, so the slider's right edge ends at 440.
  _this->SliderEffect.Value1 = 480;
  _this->SliderEffect.Value2 = 480 - 352;
  EffectsEffect_StartEffect(VnBase<EffectsEffect>(&_this->SliderEffect), VnObj(_this));
}

void ClimateClimate_HideSlider(ClimateClimate* _this, XObject* aSender) {
  (void)aSender;
  /* A slider on its way out takes no touch: a finger on it lets go. */
  if (_this->Slider) CoreGroup_OnSetEnabled(VnBase<CoreGroup>(_this->Slider), 0);
  // The reverse run, from 128 back out to 480.
  _this->SliderEffect.Value1 = 480 - 352;
  _this->SliderEffect.Value2 = 480;
  EffectsEffect_StartEffect(VnBase<EffectsEffect>(&_this->SliderEffect), VnObj(_this));
}

void ClimateClimate_onAnimateSlider(ClimateClimate* _this, XObject* aSender) {
  (void)aSender;
  if (!_this->Slider || !_this->EditedItem) return;
  const int32_t value = _this->SliderEffect.Value;
  MoveTo(_this->Slider, VnNewPoint(value, BoundsOf(_this->Slider).Y1));
  // The tile stays 112 pixels left of the slider until it is back at EditedItemX: with EditedItemX
  // 156 the tile waits until the slider passes 268 and ends at 16 when the slider reaches 128.
  const int32_t x = value - 112 < _this->EditedItemX ? value - 112 : _this->EditedItemX;
  MoveTo(_this->EditedItem, VnNewPoint(x, BoundsOf(_this->EditedItem).Y1));
}

void ClimateClimate_onFinishedSlider(ClimateClimate* _this, XObject* aSender) {
  (void)aSender;
  // Only the hiding run (from 128 to 480, Value1 below Value2) removes the slider; the showing run
  // keeps it.
  if (_this->SliderEffect.Value1 >= _this->SliderEffect.Value2 || !_this->Slider) return;
  CoreGroup__Remove(VnBase<CoreGroup>(_this), VnBase<CoreView>(_this->Slider));
  _this->Slider = nullptr;
}

void ClimateClimate_onStartStop(ClimateClimate* _this, XObject* aSender) {
  (void)aSender;
  if (_this->Slider) VnPostSignal(VN_SLOT(_this, ClimateClimate_HideSlider), VnObj(_this));
  CoreGroup__Restack(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Diagram), kToTop);
  _this->DiagramEffect.Value1 = BoundsOf(&_this->Diagram);
  // Running is read after the change: a running device widens the diagram to ClimateChartStartPos,
  // and a stopped one shrinks it back.
  _this->DiagramEffect.Value2 = _this->Device->Running ? ClimateChartStartPos : ClimateChartStopPos;
  EffectsEffect_StartEffect(VnBase<EffectsEffect>(&_this->DiagramEffect), VnObj(_this));
}

/* The entry after FirstMenuItem, the first tile of FirstMenuItem. */
static void PostSelectSecond(ClimateClimate* _this) {
  ClimateMenuItem* first = _this->FirstMenuItem;
  if (first && first->Next)
    VnPostSignal(VN_SLOT(first->Next, ClimateMenuItem_AutoDemo), VnObj(_this));
}

static void PostOpenFirstTile(ClimateClimate* _this) {
  ClimateMenuItem* first = _this->FirstMenuItem;
  if (first && first->DataItem)
    VnPostSignal(VN_SLOT(first->DataItem, ClimateDataItem_AutoDemo), VnObj(_this));
}

static void PostSelectNumberZero(ClimateClimate* _this) {
  ClimateMenuItem* item = _this->FirstMenuItem;
  // Only the first three entries are searched; copies follow them after a rotation.
  for (int32_t i = 0; item && i < 3; item = item->Next, i++) {
    if (item->MenuNumber != 0) continue;
    VnPostSignal(VN_SLOT(item, ClimateMenuItem_AutoDemo), VnObj(_this));
    return;
  }
}

void ClimateClimate_AutoDemoSlot(ClimateClimate* _this, XObject* aSender) {
  (void)aSender;
  ClimateDeviceClass* device = _this->Device;
  // Values written by the steps, each inside the device setter's range.
  static const int32_t kNominal[] = {65, 75, 79};
  static const int32_t kDwell[] = {110, 100, 80, 70};
  static const int32_t kHeat[] = {25, 20, 15};
  const int32_t step = _this->AutoDemoStep;
  // A cycle of 30 steps: 0 selects entry 0, and each select-second rotates the list by one, so
  // entry 0 leads after step 3, entry 1 after 8, entry 2 after 14 and entry 0 after 19; steps 4, 9
  // and 15 open the leading entry's first tile and the steps after them change its value; 20
  // starts, 29 stops, 21 to 28 wait.
  switch (step) {
    case 0: PostSelectNumberZero(_this); break;
    case 1: case 2: case 3: case 8: case 14: case 19: PostSelectSecond(_this); break;
    case 4: case 9: case 15: PostOpenFirstTile(_this); break;
    // Observers, the open slider included, hear the change as they would from the slider.
    case 5: case 6: case 7:
      /* Written directly, the setter skipped. */
      StoreAndNotify(&device->NominalTemp, kNominal[step - 5], ClimateNominalTempRef(device));
      break;
    case 10: case 11: case 12: case 13:
      StoreAndNotify(&device->DwellTime, kDwell[step - 10], ClimateDwellTimeRef(device));
      break;
    case 16: case 17: case 18:
      StoreAndNotify(&device->HeatTime, kHeat[step - 16], ClimateHeatTimeRef(device));
      break;
    case 20:
    case 29:
      /* Through the device's switch both ways: a stopped device has its
         timer off. */
      ClimateDeviceClass_OnSetRunning(device, step == 20 ? 1 : 0);
      // Moves the diagram to match the new state.
      VnPostSignal(VN_SLOT(_this, ClimateClimate_onStartStop), VnObj(_this));
      break;
    default: break;
  }
  // After step 29 the cycle begins again at 0.
  _this->AutoDemoStep = step >= 29 ? 0 : step + 1;
}
