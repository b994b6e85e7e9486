/*
 * Unit Galvora: the demo shell.
 */
#include "Galvora.h"

#include "GalvoraStrings.h"
#include "VnUnitHelpers.h"
#include "vngfx.h"

using namespace VnUnit;

/*------------------------------------------------------------------------------
 * Helpers of the unit
 *----------------------------------------------------------------------------*/

namespace {

/* A touch handler over the quad (Point1 to Point4). */
void SetQuad(CoreSimpleTouchHandler* aHandler, VnPoint aPoint1, VnPoint aPoint2, VnPoint aPoint3,
             VnPoint aPoint4) {
  // The handler is treated as the quad view it derives from, and each corner goes through that
  // view's setter, Point4 first and Point1 last; every caller here passes the corners clockwise
  // from the top left.
  CoreQuadView* quad = VnBase<CoreQuadView>(aHandler);
  CoreQuadView__OnSetPoint4(quad, aPoint4);
  CoreQuadView__OnSetPoint3(quad, aPoint3);
  CoreQuadView__OnSetPoint2(quad, aPoint2);
  CoreQuadView__OnSetPoint1(quad, aPoint1);
}

/* A touch handler over the rectangle (0, 0)-(aWidth, aHeight). */
void SetQuadArea(CoreSimpleTouchHandler* aHandler, int32_t aWidth, int32_t aHeight) {
  // The corners run top left, top right, bottom right, bottom left: for 120 and 130 they are (0,
  // 0), (120, 0), (120, 130) and (0, 130), the full area of a list item.
  SetQuad(aHandler, VnNewPoint(0, 0), VnNewPoint(aWidth, 0), VnNewPoint(aWidth, aHeight),
          VnNewPoint(0, aHeight));
}

/* A control acts on a release inside its handler, and only while its screen
   still shows it and takes touch: a screen hidden or disabled since the
   press (a demo opened by another finger) keeps its controls from acting,
   a finger handed on to the handler included. */
bool ReleasedInside(CoreSimpleTouchHandler* aHandler) {
  // Down is still set during the press call, so only the release can pass; Inside must hold at
  // that moment, so a finger dragged off before lifting does nothing.
  return !aHandler->Down && aHandler->Inside && CoreViewKeepsTouch(VnBase<CoreView>(aHandler), -1);
}

/* The buttons' release rule. */
template <class TButton>
void FireOnReleaseInside(TButton* _this) {
  // Both the press and the release of the handler arrive here through one slot; the test lets only
  // a release inside through, and the owner's PressSlot then receives the button itself as sender.
  if (ReleasedInside(&_this->TouchHandler)) VnIdleSignal(_this->PressSlot, VnObj(_this));
}

// Enter and leave share one slot, and press and release share another, so those slots tell the
// events apart by the handler's Down and Inside state rather than by which event came.
template <class TButton>
void ConnectButtonHandler(TButton* _this, VnSlot aEnterLeave, VnSlot aPressRelease) {
  _this->TouchHandler.OnEnter = aEnterLeave;
  _this->TouchHandler.OnLeave = aEnterLeave;
  _this->TouchHandler.OnPress = aPressRelease;
  _this->TouchHandler.OnRelease = aPressRelease;
}

template <class TButton>
void ReInitButton(TButton* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->TouchHandler);
  VnReInitMember(&_this->Image);
}

// The reverse of the init order: the object class is taken down first and the super last, after
// both embedded members.
template <class TButton>
void DoneButton(TButton* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->Image);
  VnDoneSuper(_this);
}

}  // namespace

/*------------------------------------------------------------------------------
 * Home button
 *----------------------------------------------------------------------------*/

void GalvoraHomeButton__Init(GalvoraHomeButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->TouchHandler, _this);
  VnInitMember(&_this->Image, _this);
  // The button is 36 by 36, but the touch quad set below spans only 36 by 31, so the bottom 5
  // pixels show the image without taking touch.
  SetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 36, 36));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->TouchHandler), 27);
  SetQuad(&_this->TouchHandler, VnNewPoint(0, 0), VnNewPoint(36, 0), VnNewPoint(36, 31),
          VnNewPoint(0, 31));
  ViewsImage* image = &_this->Image;
  CoreView_OnSetLayout(VnBase<CoreView>(image), 27);
  SetBounds(VnBase<CoreRectView>(image), VnNewRect(0, 0, 36, 36));
  ViewsImage_OnSetAutoSize(image, 1);
  ViewsImage_OnSetAlignment(image, 12);
  ViewsImage_OnSetFrameNumber(image, 0);
  ViewsImage_OnSetBitmap(image, Bitmap(&GalvoraHome));
  ConnectButtonHandler(_this, VN_SLOT(_this, GalvoraHomeButton_enterLeaveSlot),
                       VN_SLOT(_this, GalvoraHomeButton_pressReleaseSlot));
  AddTo(_this, &_this->TouchHandler);
  AddTo(_this, image);
}

void GalvoraHomeButton__ReInit(GalvoraHomeButton* _this) { ReInitButton(_this); }
void GalvoraHomeButton__Done(GalvoraHomeButton* _this) { DoneButton(_this); }

// The embedded list names the two members that ReInitButton and DoneButton walk; PressSlot is the
// slot the owner fills in, as the demo screen does with its onHome.
VN_DEFINE_CLASS(GalvoraHomeButton, "Galvora::HomeButton", VN_EMBEDDED(TouchHandler, Image),
                VN_OBJECTS(), VN_SLOTS(PressSlot), VN_REFS(), VN_STRINGS());

void GalvoraHomeButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  GalvoraHomeButton* _this = VnDown<GalvoraHomeButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  // Pressed means down and still inside; sliding out while down brings back the normal frame,
  // because the leave slot invalidates the view state and this method runs again.
  const bool pressed = _this->TouchHandler.Down && _this->TouchHandler.Inside;
  // While pressed, the lowest bit of the frame is flipped: ImageIndex 1 shows frame 0, ImageIndex
  // 0 shows frame 1, and 2 and 3 swap the same way, so each look needs its pressed frame beside it
  // in the bitmap.
  ViewsImage_OnSetFrameNumber(&_this->Image, pressed ? _this->ImageIndex ^ 1 : _this->ImageIndex);
}

// Writes the frame at once without looking at the press, so a change during a press shows the
// unpressed frame until the next state update applies the flip.
void GalvoraHomeButton_OnSetImageIndex(GalvoraHomeButton* _this, int32_t aValue) {
  if (_this->ImageIndex == aValue) return;
  _this->ImageIndex = aValue;
  ViewsImage_OnSetFrameNumber(&_this->Image, aValue);
}

void GalvoraHomeButton_enterLeaveSlot(GalvoraHomeButton* _this, XObject* aSender) {
  (void)aSender;
  // Only invalidates; the frame itself is chosen in UpdateViewState when the state is next
  // updated.
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
}

void GalvoraHomeButton_pressReleaseSlot(GalvoraHomeButton* _this, XObject* aSender) {
  (void)aSender;
  // Reached on press and on release; FireOnReleaseInside ignores the press.
  FireOnReleaseInside(_this);
}

/*------------------------------------------------------------------------------
 * Navigation button
 *----------------------------------------------------------------------------*/

void GalvoraNavigationButton__Init(GalvoraNavigationButton* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->TouchHandler, _this);
  VnInitMember(&_this->Image, _this);
  SetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 60, 60));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->TouchHandler), 63);
  // Unlike the home button, the touch quad covers the full 60 by 60 of the button.
  SetQuadArea(&_this->TouchHandler, 60, 60);
  ViewsImage* image = &_this->Image;
  CoreView_OnSetLayout(VnBase<CoreView>(image), 63);
  SetBounds(VnBase<CoreRectView>(image), VnNewRect(0, 0, 60, 60));
  ViewsImage_OnSetColor(image, GalvoraVntrWhite);
  ViewsImage_OnSetFrameNumber(image, 0);
  ViewsImage_OnSetBitmap(image, Bitmap(&GalvoraNavigation));
  ConnectButtonHandler(_this, VN_SLOT(_this, GalvoraNavigationButton_enterLeaveSlot),
                       VN_SLOT(_this, GalvoraNavigationButton_pressReleaseSlot));
  AddTo(_this, &_this->TouchHandler);
  AddTo(_this, image);
}

void GalvoraNavigationButton__ReInit(GalvoraNavigationButton* _this) { ReInitButton(_this); }
void GalvoraNavigationButton__Done(GalvoraNavigationButton* _this) { DoneButton(_this); }

VN_DEFINE_CLASS(GalvoraNavigationButton, "Galvora::NavigationButton", VN_EMBEDDED(TouchHandler, Image),
                VN_OBJECTS(), VN_SLOTS(PressSlot), VN_REFS(), VN_STRINGS());

void GalvoraNavigationButton_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  GalvoraNavigationButton* _this = VnDown<GalvoraNavigationButton>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  // The color, not the frame, shows the state: white while the state set includes
  // CoreViewStateActive, gray otherwise. No frame changes with the press, so the enter and leave
  // invalidations only refresh this color.
  ViewsImage_OnSetColor(&_this->Image,
                        (aState & CoreViewStateActive) ? GalvoraVntrWhite : GalvoraVntrGray);
}

void GalvoraNavigationButton_OnSetImageIndex(GalvoraNavigationButton* _this, int32_t aValue) {
  if (_this->ImageIndex == aValue) return;
  _this->ImageIndex = aValue;
  ViewsImage_OnSetFrameNumber(&_this->Image, aValue);
}

void GalvoraNavigationButton_enterLeaveSlot(GalvoraNavigationButton* _this, XObject* aSender) {
  (void)aSender;
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
}

void GalvoraNavigationButton_pressReleaseSlot(GalvoraNavigationButton* _this, XObject* aSender) {
  (void)aSender;
  // As for the home button, only a release inside reaches PressSlot.
  FireOnReleaseInside(_this);
}

/*------------------------------------------------------------------------------
 * Demo screen
 *----------------------------------------------------------------------------*/

void GalvoraDemoScreen__Init(GalvoraDemoScreen* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->HomeButton, _this);
  SetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 480, 272));
  GalvoraHomeButton* home = &_this->HomeButton;
  // These bounds, 40 by 40 at (440, 0) in the top right corner of the 480 by 272 screen, replace
  // the 36 by 36 the button set in its own init.
  SetBounds(VnBase<CoreRectView>(home), VnNewRect(440, 0, 480, 40));
  CoreView_OnSetLayout(VnBase<CoreView>(home), 0);
  // Index 1 shows frame 1 at rest and frame 0 while pressed, through the flip in
  // GalvoraHomeButton_UpdateViewState.
  GalvoraHomeButton_OnSetImageIndex(home, 1);
  // The button's release now reaches onHome of this screen, which relays it through HomeSlot.
  home->PressSlot = VN_SLOT(_this, GalvoraDemoScreen_onHome);
  AddTo(_this, home);
}

void GalvoraDemoScreen__ReInit(GalvoraDemoScreen* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->HomeButton);
}

void GalvoraDemoScreen__Done(GalvoraDemoScreen* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->HomeButton);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(GalvoraDemoScreen, "Galvora::DemoScreen", VN_EMBEDDED(HomeButton), VN_OBJECTS(),
                VN_SLOTS(HomeSlot), VN_REFS(), VN_STRINGS());

void GalvoraDemoScreen_OnSetAutoDemo(GalvoraDemoScreen* _this, VnBool aValue) {
  if (_this->AutoDemo == aValue) return;
  // Only stores the flag; the setter itself starts or stops nothing.
  _this->AutoDemo = aValue;
}

void GalvoraDemoScreen__OnSetAutoDemo(GalvoraDemoScreen* _this, VnBool aValue) {
  // Dispatches through the class slot of the setter, so a class that overrides OnSetAutoDemo
  // receives the call instead of the method above.
  VnSlots<GalvoraDemoScreen>(_this).OnSetAutoDemo(_this, aValue);
}

void GalvoraDemoScreen_onHome(GalvoraDemoScreen* _this, XObject* aSender) {
  (void)aSender;
  // Relays the home button's press with the screen, not the button, as sender; it is signalled
  // here, while the list item and the info screen post theirs.
  VnSignal(_this->HomeSlot, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * List item
 *----------------------------------------------------------------------------*/

void GalvoraListItem__Init(GalvoraListItem* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Border, _this);
  VnInitMember(&_this->Icon, _this);
  VnInitMember(&_this->CaptionText, _this);
  VnInitMember(&_this->TouchHandler, _this);
  // The item is 120 by 130; background and border are inset 5 pixels on each side, leaving them
  // 110 wide.
  SetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 120, 130));

  SetBounds(VnBase<CoreRectView>(&_this->Background), VnNewRect(5, 0, 115, 130));
  // Gray only until the first state update, which paints the background red.
  ViewsRectangle_OnSetColor(&_this->Background, GalvoraVntrGray);

  SetBounds(VnBase<CoreRectView>(&_this->Border), VnNewRect(5, 0, 115, 130));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Border), 63);
  ViewsBorder_OnSetWidth(&_this->Border, 2);

  ViewsImage* icon = &_this->Icon;
  SetBounds(VnBase<CoreRectView>(icon), VnNewRect(40, 20, 82, 62));
  CoreView_OnSetLayout(VnBase<CoreView>(icon), 0);
  ViewsImage_OnSetAutoSize(icon, 1);
  ViewsImage_OnSetBitmap(icon, Bitmap(&GalvoraAppIcons));

  ViewsText* caption = &_this->CaptionText;
  SetBounds(VnBase<CoreRectView>(caption), VnNewRect(10, 65, 110, 125));
  CoreView_OnSetLayout(VnBase<CoreView>(caption), 45);
  // The caption wraps inside 100 by 60 below the icon; its text is loaded here from the resource
  // and changes later only through OnSetCaption.
  ViewsText_OnSetWrapText(caption, 1);
  ViewsText_OnSetString(caption, VnLoadString(&GalvoraListItemCaption));
  ViewsText_OnSetFont(caption, Font(&GalvoraDescriptionFont));

  SetQuadArea(&_this->TouchHandler, 120, 130);
  // Lets a wipe left or right take the touch away from this item.
  _this->TouchHandler.RetargetCondition = CoreRetargetWipeLeft | CoreRetargetWipeRight;
  // Only the release is connected; press, enter and leave are not, so touching the item never
  // invalidates its view state.
  _this->TouchHandler.OnRelease = VN_SLOT(_this, GalvoraListItem_onSelect);

  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->Border);
  AddTo(_this, icon);
  AddTo(_this, caption);
  AddTo(_this, &_this->TouchHandler);
}

void GalvoraListItem__ReInit(GalvoraListItem* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Border);
  VnReInitMember(&_this->Icon);
  VnReInitMember(&_this->CaptionText);
  VnReInitMember(&_this->TouchHandler);
}

void GalvoraListItem__Done(GalvoraListItem* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Border);
  VnDoneMember(&_this->Icon);
  VnDoneMember(&_this->CaptionText);
  VnDoneMember(&_this->TouchHandler);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(GalvoraListItem, "Galvora::ListItem",
                VN_EMBEDDED(Background, Border, Icon, CaptionText, TouchHandler), VN_OBJECTS(),
                VN_SLOTS(SelectSlot), VN_REFS(), VN_STRINGS(Caption));

void GalvoraListItem_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  GalvoraListItem* _this = VnDown<GalvoraListItem>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  // Active items draw their icon in white, others in the disabled tile color.
  const VnColor color = (aState & CoreViewStateActive) ? GalvoraVntrWhite : GalvoraDisabledTileColor;
  ViewsImage_OnSetColor(&_this->Icon, color);
  // Border and caption copy the icon's color just set, so the three always agree.
  ViewsBorder_OnSetColor(&_this->Border, _this->Icon.Color);
  ViewsText_OnSetColor(&_this->CaptionText, _this->Icon.Color);
  // Red in every state, replacing the gray set at init.
  ViewsRectangle_OnSetColor(&_this->Background, GalvoraVntrRed);
}

void GalvoraListItem_OnSetCaption(GalvoraListItem* _this, VnString aValue) {
  // VnCompString yields zero for equal strings, so an unchanged caption returns here.
  if (!VnCompString(_this->Caption, aValue)) return;
  // The field keeps its own shared reference, and the text view is given that same string.
  _this->Caption = VnShareString(aValue);
  ViewsText_OnSetString(&_this->CaptionText, _this->Caption);
}

void GalvoraListItem_OnSetIconIndex(GalvoraListItem* _this, int32_t aValue) {
  if (_this->IconIndex == aValue) return;
  _this->IconIndex = aValue;
  ViewsImage_OnSetFrameNumber(&_this->Icon, aValue);
}

void GalvoraListItem_onSelect(GalvoraListItem* _this, XObject* aSender) {
  (void)aSender;
  // A release is ignored when the handler reports it deflected, or when ReleasedInside fails, as
  // after dragging off the item or once its screen no longer takes touch.
  if (_this->TouchHandler.AutoDeflected || !ReleasedInside(&_this->TouchHandler)) return;
  // Posted with the item as sender, so the receiver sees which item was chosen.
  VnPostSignal(_this->SelectSlot, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * Pagination bar
 *----------------------------------------------------------------------------*/

namespace {

// One pointer to member per embedded indicator, Indicator0 to Indicator14 in index order, so the
// loops can reach the separate fields by number.
ViewsImage GalvoraPaginationBar::* const kIndicators[GALVORA_PAGINATION_INDICATORS] = {
    &GalvoraPaginationBar::Indicator0,  &GalvoraPaginationBar::Indicator1,
    &GalvoraPaginationBar::Indicator2,  &GalvoraPaginationBar::Indicator3,
    &GalvoraPaginationBar::Indicator4,  &GalvoraPaginationBar::Indicator5,
    &GalvoraPaginationBar::Indicator6,  &GalvoraPaginationBar::Indicator7,
    &GalvoraPaginationBar::Indicator8,  &GalvoraPaginationBar::Indicator9,
    &GalvoraPaginationBar::Indicator10, &GalvoraPaginationBar::Indicator11,
    &GalvoraPaginationBar::Indicator12, &GalvoraPaginationBar::Indicator13,
    &GalvoraPaginationBar::Indicator14};

// Keeps a value in 0 to GALVORA_PAGINATION_INDICATORS inclusive: -3 gives 0, a value above the
// count gives the count, and the count itself stays, one past the last indicator index.
int32_t ClampIndicators(int32_t aValue) {
  if (aValue < 0) return 0;
  return aValue > GALVORA_PAGINATION_INDICATORS ? GALVORA_PAGINATION_INDICATORS : aValue;
}

}  // namespace

ViewsImage* GalvoraPaginationBar_Indicator(GalvoraPaginationBar* _this, int32_t aIndex) {
  // Any index outside 0 to count minus 1 gives nullptr; every call here passes an index already in
  // range.
  if (aIndex < 0 || aIndex >= GALVORA_PAGINATION_INDICATORS) return nullptr;
  return &(_this->*kIndicators[aIndex]);
}

void GalvoraPaginationBar__Init(GalvoraPaginationBar* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  for (int32_t i = 0; i < GALVORA_PAGINATION_INDICATORS; i++)
    VnInitMember(GalvoraPaginationBar_Indicator(_this, i), _this);
  SetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 240, 20));
  _this->NoOfIndicators = GALVORA_PAGINATION_INDICATORS;
  _this->Selection = 0;
  ResourcesBitmap* dot = Bitmap(&GalvoraPagination);
  for (int32_t i = 0; i < GALVORA_PAGINATION_INDICATORS; i++) {
    ViewsImage* indicator = GalvoraPaginationBar_Indicator(_this, i);
    // Each dot is 15 by 15 at steps of 25: indicator 2 spans x 50 to 65. UpdateViewState later
    // lays them out again at steps of the dot width.
    SetBounds(VnBase<CoreRectView>(indicator), VnNewRect(25 * i, 0, 25 * i + 15, 15));
    // Only the first dot gets alignment 18 and frame 1 here, matching Selection 0; UpdateViewState
    // sets the frames of all of them anew.
    if (i == 0) {
      ViewsImage_OnSetAlignment(indicator, 18);
      ViewsImage_OnSetFrameNumber(indicator, 1);
    }
    ViewsImage_OnSetBitmap(indicator, dot);
  }
  for (int32_t i = 0; i < GALVORA_PAGINATION_INDICATORS; i++)
    AddTo(_this, GalvoraPaginationBar_Indicator(_this, i));
}

void GalvoraPaginationBar__ReInit(GalvoraPaginationBar* _this) {
  VnReInitSuper(_this);
  for (int32_t i = 0; i < GALVORA_PAGINATION_INDICATORS; i++)
    VnReInitMember(GalvoraPaginationBar_Indicator(_this, i));
}

void GalvoraPaginationBar__Done(GalvoraPaginationBar* _this) {
  VnDoneObjectClass(_this);
  for (int32_t i = 0; i < GALVORA_PAGINATION_INDICATORS; i++)
    VnDoneMember(GalvoraPaginationBar_Indicator(_this, i));
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(GalvoraPaginationBar, "Galvora::PaginationBar",
                VN_EMBEDDED(Indicator0, Indicator1, Indicator2, Indicator3, Indicator4, Indicator5,
                            Indicator6, Indicator7, Indicator8, Indicator9, Indicator10, Indicator11,
                            Indicator12, Indicator13, Indicator14),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

void GalvoraPaginationBar_UpdateViewState(CoreGroup* aThis, VnSet aState) {
  GalvoraPaginationBar* _this = VnDown<GalvoraPaginationBar>(aThis);
  CoreGroup_UpdateViewState(aThis, aState);
  const VnRect bar = VnBase<CoreRectView>(_this)->Bounds;
  // The cell size comes from Indicator0's bounds, which each pass writes back with the same width
  // and height, so it stays 15 by 15 after the init.
  const VnRect cell = VnBase<CoreRectView>(&_this->Indicator0)->Bounds;
  const int32_t w = cell.X2 - cell.X1;
  const int32_t h = cell.Y2 - cell.Y1;
  // The shown dots are centered as a block: with the bar 240 wide, dots 15 wide and 4 of them, x0
  // is (240 - 60) / 2 = 90; with all 15 it is (240 - 225) / 2 = 7 after integer division.
  const int32_t x0 = VnDivInt32(bar.X2 - bar.X1 - w * _this->NoOfIndicators, 2);
  const int32_t y = VnDivInt32(bar.Y2 - bar.Y1 - h, 2);
  for (int32_t i = 0; i < GALVORA_PAGINATION_INDICATORS; i++) {
    ViewsImage* indicator = GalvoraPaginationBar_Indicator(_this, i);
    // Dots follow each other with no gap, as the step equals the width; the hidden ones continue
    // the row past the last shown one.
    SetBounds(VnBase<CoreRectView>(indicator), VnNewRect(x0 + i * w, y, x0 + i * w + w, y + h));
    // Indicators from NoOfIndicators on are hidden, but all are still placed and reset to frame 0
    // before one is lit.
    ViewsImage_OnSetVisible(indicator, _this->NoOfIndicators > i);
    ViewsImage_OnSetFrameNumber(indicator, 0);
  }
  /* Selection 15 has no indicator of its own: it lights the first. */
  const int32_t lit = _this->Selection < GALVORA_PAGINATION_INDICATORS ? _this->Selection : 0;
  // lit is always below the count, so the index check of GalvoraPaginationBar_Indicator never
  // yields nullptr here.
  ViewsImage_OnSetFrameNumber(GalvoraPaginationBar_Indicator(_this, lit), 1);
}

void GalvoraPaginationBar_OnSetNoOfIndicators(GalvoraPaginationBar* _this, int32_t aValue) {
  aValue = ClampIndicators(aValue);
  // Clamped before comparing, so 20 changes nothing when the count is already stored; otherwise
  // the invalidation makes UpdateViewState center and show the dots again.
  if (_this->NoOfIndicators == aValue) return;
  _this->NoOfIndicators = aValue;
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
}

void GalvoraPaginationBar_OnSetSelection(GalvoraPaginationBar* _this, int32_t aValue) {
  aValue = ClampIndicators(aValue);
  // Compared after clamping like the count; Selection equal to the count lights the first dot.
  if (_this->Selection == aValue) return;
  _this->Selection = aValue;
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(_this));
}

/*------------------------------------------------------------------------------
 * Information screen
 *----------------------------------------------------------------------------*/

/* The benefits of the platform. The text names the RGB565 frame buffer; a
   firmware built for another format names its own there. */
static VnString BenefitsText() {
  const VnString text = VnLoadString(&GalvoraBenefits);
  // The format is a compile time constant, so an RGB565 build returns the text untouched.
  if (VN_COLOR_FORMAT == VN_COLOR_FORMAT_RGB565) return text;
  const int32_t at = VnStringFind(text, VnNewStringAnsi("RGB565"), 0);
  if (at < 0) return text;
  // Only the first "RGB565" is replaced: its 6 characters are removed and the name of the build's
  // color format is inserted at the same position.
  return VnStringInsert(VnStringRemove(text, at, 6), VnNewStringAnsi(VN_COLOR_FORMAT_NAME), at);
}

void GalvoraInfoScreen__Init(GalvoraInfoScreen* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->TouchHandler, _this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->TopBar, _this);
  VnInitMember(&_this->Caption, _this);
  VnInitMember(&_this->Picture, _this);
  VnInitMember(&_this->Description, _this);
  SetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 480, 272));

  // The touch quad covers the whole 480 by 272 screen and is added first, before every view that
  // covers it.
  SetQuadArea(&_this->TouchHandler, 480, 272);
  // Connected to the press, not the release: a touch anywhere on the screen signals at once, with
  // no check of Inside or of the screen's state.
  _this->TouchHandler.OnPress = VN_SLOT(_this, GalvoraInfoScreen_onInfo);

  SetBounds(VnBase<CoreRectView>(&_this->Background), VnNewRect(0, 0, 480, 272));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Background), 63);
  ViewsRectangle_OnSetColor(&_this->Background, GalvoraVntrGray);

  SetBounds(VnBase<CoreRectView>(&_this->TopBar), VnNewRect(0, 0, 480, 50));
  ViewsRectangle_OnSetColor(&_this->TopBar, GalvoraVntrRed);

  SetBounds(VnBase<CoreRectView>(&_this->Caption), VnNewRect(10, 10, 470, 40));
  ViewsText_OnSetString(&_this->Caption, VnLoadString(&GalvoraInfoCaption));
  ViewsText_OnSetFont(&_this->Caption, Font(&GalvoraCaptionFont));

  SetBounds(VnBase<CoreRectView>(&_this->Picture), VnNewRect(290, 63, 480, 233));
  ViewsImage_OnSetAlignment(&_this->Picture, 20);
  ViewsImage_OnSetBitmap(&_this->Picture, Bitmap(&GalvoraLaptop));

  ViewsText* description = &_this->Description;
  SetBounds(VnBase<CoreRectView>(description), VnNewRect(15, 70, 330, 250));
  ViewsText_OnSetRowDistance(description, 25);
  ViewsText_OnSetAlignment(description, 17);
  // The description is built once here by BenefitsText, with the build's color format in place of
  // RGB565.
  ViewsText_OnSetString(description, BenefitsText());
  ViewsText_OnSetFont(description, Font(&GalvoraDescriptionFont));

  AddTo(_this, &_this->TouchHandler);
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->TopBar);
  AddTo(_this, &_this->Caption);
  AddTo(_this, &_this->Picture);
  AddTo(_this, description);
}

void GalvoraInfoScreen__ReInit(GalvoraInfoScreen* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->TouchHandler);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->TopBar);
  VnReInitMember(&_this->Caption);
  VnReInitMember(&_this->Picture);
  VnReInitMember(&_this->Description);
}

void GalvoraInfoScreen__Done(GalvoraInfoScreen* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->TouchHandler);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->TopBar);
  VnDoneMember(&_this->Caption);
  VnDoneMember(&_this->Picture);
  VnDoneMember(&_this->Description);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(GalvoraInfoScreen, "Galvora::InfoScreen",
                VN_EMBEDDED(TouchHandler, Background, TopBar, Caption, Picture, Description),
                VN_OBJECTS(), VN_SLOTS(InfoSlot), VN_REFS(), VN_STRINGS());

void GalvoraInfoScreen_onInfo(GalvoraInfoScreen* _this, XObject* aSender) {
  (void)aSender;
  // Posted with the screen as sender; since it runs on press, a finger still held down has already
  // sent it.
  VnPostSignal(_this->InfoSlot, VnObj(_this));
}
