/*
 * Unit Application: the root of the demo program, its home screen, the
 * demo screens and the automatic tour.
 */
#include "Application.h"

#include "ApplicationStrings.h"
#include "VnUnitHelpers.h"

using namespace VnUnit;

// VnApplicationClass names the class the runtime creates as its root; the 480 by 272 screen size
// is the same rectangle that every screen and demo below takes as its full bounds.
VnClass VnApplicationClass = VN_CLASS(ApplicationApplication);
extern const VnPoint VnScreenSize = {480, 272};

namespace {

/* The snapping step of the tile row. */
int32_t SnapStep(ApplicationHomeScreen* _this) { return _this->SlideTouchHandler.SnapNext.X; }

/* Lets the tile row glide from where it is to aTarget. */
void GlideTo(ApplicationHomeScreen* _this, int32_t aTarget) {
  // The effect is switched off before its endpoints change and on again after, so each call starts
  // a new glide from the list's present ScrollOffset, even when an earlier glide is still running.
  EffectsEffect* effect = VnBase<EffectsEffect>(&_this->ScrollEffect);
  EffectsEffect_OnSetEnabled(effect, 0);
  _this->ScrollEffect.Value1 = _this->HorizontalList.ScrollOffset;
  _this->ScrollEffect.Value2 = aTarget;
  EffectsEffect_OnSetEnabled(effect, 1);
}

}  // namespace

/*------------------------------------------------------------------------------
 * Home screen
 *----------------------------------------------------------------------------*/

static void InitHomeBars(ApplicationHomeScreen* _this) {
  // Background fills the whole screen and is added first, so it lies under everything else; the
  // two gray bars are 50 pixels tall, at the top (0 to 50) and the bottom (222 to 272).
  SetBounds(&_this->Background, 0, 0, 480, 272);
  SetLayout(&_this->Background, 63);
  ViewsRectangle_OnSetColor(&_this->Background, GalvoraVntrRed);
  SetBounds(&_this->BottomBar, 0, 222, 480, 272);
  ViewsRectangle_OnSetColor(&_this->BottomBar, GalvoraVntrGray);
  SetBounds(&_this->TopBar, 0, 0, 480, 50);
  ViewsRectangle_OnSetColor(&_this->TopBar, GalvoraVntrGray);
}

// Sets up the sliding tile row. The slide handler, the list, the glide effect, the edge faders,
// the arrows and the page indicator all assume one tile is 120 pixels wide and that there are six
// tiles.
static void InitHomeTileRow(ApplicationHomeScreen* _this) {
  CoreSlideTouchHandler* slide = &_this->SlideTouchHandler;
  SetBounds(slide, 60, 60, 420, 220);
  SetLayout(slide, 63);
  // The snap step of 120 equals the list's item width, so a slide comes to rest on a tile edge;
  // SnapStep reads this X value for the arrows and the page count.
  CoreSlideTouchHandler_OnSetSnapNext(slide, VnNewPoint(120, 0));
  // Only horizontal sliding is wanted; vertical movement is not taken by this handler.
  slide->SlideVert = 0;
  CoreSlideTouchHandler_OnSetFriction(slide, 0.5f);

  CoreHorizontalList* list = &_this->HorizontalList;
  // The list spans 30 to 450. Its 150-pixel paddings on both sides let the first and last tiles
  // scroll to the middle of the row.
  SetBounds(list, 30, 60, 450, 190);
  CoreHorizontalList_OnSetPaddingRight(list, 150);
  // A start offset of -120 shows tile 1 first: the update posted at the end of Init computes page
  // 120 / 120 = 1, so both arrows start enabled.
  CoreHorizontalList_OnSetScrollOffset(list, -120);
  CoreHorizontalList_OnSetPaddingLeft(list, 150);
  CoreHorizontalList_OnSetItemWidth(list, 120);
  // Six items; this count must match kTiles in OnLoadItem and the six indicators of the page bar,
  // or tiles stay empty or pages go unmarked.
  CoreHorizontalList_OnSetNoOfItems(list, 6);
  CoreHorizontalList_OnSetItemClass(list, VN_CLASS(GalvoraListItem));
  // Linking the list to the slide handler lets a finger drag move the list's ScrollOffset
  // directly.
  CoreHorizontalList_OnSetSlideHandler(list, slide);

  // The glide runs one cycle of 200 ms; its Outlet goes through the list's ScrollOffset getter and
  // setter, so each frame of the glide moves the list as a drag would.
  EffectsEffect* scroll = VnBase<EffectsEffect>(&_this->ScrollEffect);
  EffectsEffect_OnSetTiming(scroll, 23);
  EffectsEffect_OnSetNoOfCycles(scroll, 1);
  EffectsEffect_OnSetCycleDuration(scroll, 200);
  _this->ScrollEffect.Outlet =
      VN_REF(list, CoreHorizontalList_OnGetScrollOffset, CoreHorizontalList_OnSetScrollOffset);

  // Both faders use the same bitmap in frames 0 and 1 and sit exactly over the list's outer 30
  // pixels (30 to 60 and 420 to 450). They are tinted with the background red so that tiles fade
  // into the page.
  ResourcesBitmap* fader = Bitmap(&GalvoraFader);
  SetBounds(&_this->FaderLeft, 30, 60, 60, 210);
  ViewsImage_OnSetBitmap(&_this->FaderLeft, fader);
  ViewsImage_OnSetFrameNumber(&_this->FaderLeft, 0);
  ViewsImage_OnSetColor(&_this->FaderLeft, GalvoraVntrRed);
  SetBounds(&_this->FaderRight, 420, 60, 450, 210);
  ViewsImage_OnSetBitmap(&_this->FaderRight, fader);
  ViewsImage_OnSetFrameNumber(&_this->FaderRight, 1);
  ViewsImage_OnSetColor(&_this->FaderRight, GalvoraVntrRed);

  // The arrows fill the 40-pixel strips left and right of the list, between the two bars.
  SetBounds(&_this->ButtonLeft, 0, 50, 40, 230);
  GalvoraNavigationButton_OnSetImageIndex(&_this->ButtonLeft, 2);
  _this->ButtonLeft.PressSlot = VN_SLOT(_this, ApplicationHomeScreen_OnLeft);
  SetBounds(&_this->ButtonRight, 440, 50, 480, 230);
  GalvoraNavigationButton_OnSetImageIndex(&_this->ButtonRight, 3);
  _this->ButtonRight.PressSlot = VN_SLOT(_this, ApplicationHomeScreen_OnRight);

  SetBounds(&_this->PaginationBar, 100, 190, 380, 222);
  GalvoraPaginationBar_OnSetNoOfIndicators(&_this->PaginationBar, 6);
}

static void InitHomeFooter(ApplicationHomeScreen* _this) {
  // The four corners span 0,222 to 480,272, the same area as BottomBar, so a press anywhere on the
  // footer reaches onInfo.
  CoreQuadView* footer = VnBase<CoreQuadView>(&_this->InfoTouchHandler);
  CoreQuadView__OnSetPoint4(footer, VnNewPoint(0, 222));
  CoreQuadView__OnSetPoint3(footer, VnNewPoint(480, 222));
  CoreQuadView__OnSetPoint2(footer, VnNewPoint(480, 272));
  CoreQuadView__OnSetPoint1(footer, VnNewPoint(0, 272));
  _this->InfoTouchHandler.OnPress = VN_SLOT(_this, ApplicationHomeScreen_onInfo);

  ResourcesFont* description = Font(&GalvoraDescriptionFont);
  SetBounds(&_this->Logo, 0, 226, 170, 266);
  ViewsImage_OnSetBitmap(&_this->Logo, Bitmap(&GalvoraLogo));
  SetBounds(&_this->InfoText, 190, 240, 290, 270);
  ViewsText_OnSetString(&_this->InfoText, VnLoadString(&ApplicationInfo));
  ViewsText_OnSetFont(&_this->InfoText, description);
  SetBounds(&_this->WebText, 260, 240, 470, 270);
  ViewsText_OnSetAlignment(&_this->WebText, 20);
  ViewsText_OnSetString(&_this->WebText, VnLoadString(&ApplicationWebAddress));
  ViewsText_OnSetFont(&_this->WebText, description);
  SetBounds(&_this->InfoIcon, 190, 222, 290, 251);
  ViewsImage_OnSetBitmap(&_this->InfoIcon, Bitmap(&GalvoraNavigation));
  ViewsImage_OnSetFrameNumber(&_this->InfoIcon, 0);

  SetBounds(&_this->Caption, 10, 10, 470, 40);
  ViewsText_OnSetString(&_this->Caption, VnLoadString(&ApplicationCaption));
  ViewsText_OnSetFont(&_this->Caption, Font(&GalvoraCaptionFont));

  // The quit button is wired to onQuit but starts hidden and disabled, so no press reaches it
  // until both are switched on.
  GalvoraHomeButton* quit = &_this->QuitButton;
  SetBounds(quit, 440, 0, 480, 40);
  SetLayout(quit, 0);
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(quit), 0);
  CoreGroup_OnSetVisible(VnBase<CoreGroup>(quit), 0);
  GalvoraHomeButton_OnSetImageIndex(quit, 1);
  quit->PressSlot = VN_SLOT(_this, ApplicationHomeScreen_onQuit);
}

// Every member is initialized with this screen as its owner before any setter touches it; the Init
// helpers then configure them, and only then are the views added.
void ApplicationHomeScreen__Init(ApplicationHomeScreen* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->BottomBar, _this);
  VnInitMember(&_this->TopBar, _this);
  VnInitMember(&_this->SlideTouchHandler, _this);
  VnInitMember(&_this->HorizontalList, _this);
  VnInitMember(&_this->ScrollEffect, _this);
  VnInitMember(&_this->FaderLeft, _this);
  VnInitMember(&_this->FaderRight, _this);
  VnInitMember(&_this->ButtonLeft, _this);
  VnInitMember(&_this->ButtonRight, _this);
  VnInitMember(&_this->PaginationBar, _this);
  VnInitMember(&_this->InfoTouchHandler, _this);
  VnInitMember(&_this->Logo, _this);
  VnInitMember(&_this->InfoText, _this);
  VnInitMember(&_this->WebText, _this);
  VnInitMember(&_this->InfoIcon, _this);
  VnInitMember(&_this->Caption, _this);
  VnInitMember(&_this->QuitButton, _this);
  // The home screen takes the full screen size; its members' bounds are in its own coordinates.
  SetBounds(_this, 0, 0, 480, 272);
  InitHomeBars(_this);
  InitHomeTileRow(_this);
  InitHomeFooter(_this);

  // Order of adding is drawing order, first at the bottom. ScrollEffect is left out because it is
  // not a view: it drives the list through its Outlet.
  AddTo(_this, &_this->Background);
  AddTo(_this, &_this->BottomBar);
  AddTo(_this, &_this->TopBar);
  AddTo(_this, &_this->SlideTouchHandler);
  AddTo(_this, &_this->HorizontalList);
  AddTo(_this, &_this->FaderLeft);
  AddTo(_this, &_this->FaderRight);
  AddTo(_this, &_this->ButtonLeft);
  AddTo(_this, &_this->ButtonRight);
  AddTo(_this, &_this->PaginationBar);
  AddTo(_this, &_this->InfoTouchHandler);
  AddTo(_this, &_this->Logo);
  AddTo(_this, &_this->InfoText);
  AddTo(_this, &_this->WebText);
  AddTo(_this, &_this->InfoIcon);
  AddTo(_this, &_this->Caption);
  AddTo(_this, &_this->QuitButton);

  // The same update runs after a drag step, at the end of a drag, and when a glide finishes. This
  // covers every way ScrollOffset changes, so the page bar and arrows follow the list.
  const VnSlot update = VN_SLOT(_this, ApplicationHomeScreen_onUpdatePage);
  _this->SlideTouchHandler.OnSlide = update;
  _this->SlideTouchHandler.OnEnd = update;
  _this->ScrollEffect._Super.OnFinished = update;
  // The list calls this for each tile it needs, with its View and Item fields set to the tile and
  // its index.
  _this->HorizontalList.OnLoadItem = VN_SLOT(_this, ApplicationHomeScreen_OnLoadItem);
  // Posted rather than called, so the first page state is computed after Init has returned.
  VnPostSignal(update, VnObj(_this));
}

// Re-initializes the same members as Init, in the same order, after the base class.
void ApplicationHomeScreen__ReInit(ApplicationHomeScreen* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->BottomBar);
  VnReInitMember(&_this->TopBar);
  VnReInitMember(&_this->SlideTouchHandler);
  VnReInitMember(&_this->HorizontalList);
  VnReInitMember(&_this->ScrollEffect);
  VnReInitMember(&_this->FaderLeft);
  VnReInitMember(&_this->FaderRight);
  VnReInitMember(&_this->ButtonLeft);
  VnReInitMember(&_this->ButtonRight);
  VnReInitMember(&_this->PaginationBar);
  VnReInitMember(&_this->InfoTouchHandler);
  VnReInitMember(&_this->Logo);
  VnReInitMember(&_this->InfoText);
  VnReInitMember(&_this->WebText);
  VnReInitMember(&_this->InfoIcon);
  VnReInitMember(&_this->Caption);
  VnReInitMember(&_this->QuitButton);
}

// Teardown mirrors Init: the object class first, then each member, and the base class last.
void ApplicationHomeScreen__Done(ApplicationHomeScreen* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->BottomBar);
  VnDoneMember(&_this->TopBar);
  VnDoneMember(&_this->SlideTouchHandler);
  VnDoneMember(&_this->HorizontalList);
  VnDoneMember(&_this->ScrollEffect);
  VnDoneMember(&_this->FaderLeft);
  VnDoneMember(&_this->FaderRight);
  VnDoneMember(&_this->ButtonLeft);
  VnDoneMember(&_this->ButtonRight);
  VnDoneMember(&_this->PaginationBar);
  VnDoneMember(&_this->InfoTouchHandler);
  VnDoneMember(&_this->Logo);
  VnDoneMember(&_this->InfoText);
  VnDoneMember(&_this->WebText);
  VnDoneMember(&_this->InfoIcon);
  VnDoneMember(&_this->Caption);
  VnDoneMember(&_this->QuitButton);
  VnDoneSuper(_this);
}

// The embedded and slot lists must name the same members as the struct; the eight slot fields are
// filled by the root, not here.
VN_DEFINE_CLASS(ApplicationHomeScreen, "Application::HomeScreen",
                VN_EMBEDDED(Background, BottomBar, TopBar, SlideTouchHandler, HorizontalList,
                            ScrollEffect, FaderLeft, FaderRight, ButtonLeft, ButtonRight,
                            PaginationBar, InfoTouchHandler, Logo, InfoText, WebText, InfoIcon,
                            Caption, QuitButton),
                VN_OBJECTS(),
                VN_SLOTS(InfoSlot, QuitSlot, ClimateSlot, WasherSlot, CutterSlot, WaveformSlot,
                         AcceleratorSlot, BrickGameSlot),
                VN_REFS(), VN_STRINGS());

// Moves one tile toward the start, clamped at offset 0. From -240 the target is -120. From -60 the
// target +60 is clamped to 0, so an offset between tiles lands on the first tile.
void ApplicationHomeScreen_OnLeft(ApplicationHomeScreen* _this, XObject* aSender) {
  (void)aSender;
  const int32_t target = _this->HorizontalList.ScrollOffset + SnapStep(_this);
  GlideTo(_this, target < 0 ? target : 0);
}

void ApplicationHomeScreen_OnRight(ApplicationHomeScreen* _this, XObject* aSender) {
  (void)aSender;
  // The offset of the last tile: 120 × (1 − 6) = −600.
  const int32_t last = SnapStep(_this) * (1 - _this->HorizontalList.NoOfItems);
  // From -480 the target is -600. From -600 it would be -720, which is clamped back to -600, so a
  // press on the last tile glides nowhere.
  const int32_t target = _this->HorizontalList.ScrollOffset - SnapStep(_this);
  GlideTo(_this, target > last ? target : last);
}

void ApplicationHomeScreen_OnReset(ApplicationHomeScreen* _this, XObject* aSender) {
  (void)aSender;
  // Glides back to the first tile; the tour uses this when it restarts.
  GlideTo(_this, 0);
}

void ApplicationHomeScreen_onUpdatePage(ApplicationHomeScreen* _this, XObject* aSender) {
  (void)aSender;
  const int32_t snap = SnapStep(_this);
  // The page is the negated offset divided by the snap step, so -240 gives page 2. The snap > 0
  // guard keeps a zero step from reaching the division and yields page 0 instead.
  const int32_t page = snap > 0 ? VnDivInt32(-_this->HorizontalList.ScrollOffset, snap) : 0;
  GalvoraPaginationBar_OnSetSelection(&_this->PaginationBar, page);
  // The left arrow works from page 1 on and the right arrow up to page 4, so at -600 (page 5) only
  // the left arrow is enabled.
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(&_this->ButtonLeft), page > 0);
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(&_this->ButtonRight),
                         page < _this->HorizontalList.NoOfItems - 1);
}

void ApplicationHomeScreen_OnLoadItem(ApplicationHomeScreen* _this, XObject* aSender) {
  (void)aSender;
  // One row per tile: its caption string, the frame of its icon, and a pointer to the home
  // screen's slot field that its selection must post.
  struct Tile {
    const VnStringConstant* Caption;
    int32_t IconIndex;
    VnSlot ApplicationHomeScreen::*Select;
  };
  static const Tile kTiles[] = {
      {&ApplicationClimateCaption, 0, &ApplicationHomeScreen::ClimateSlot},
      {&ApplicationWasherCaption, 1, &ApplicationHomeScreen::WasherSlot},
      {&ApplicationCutterCaption, 2, &ApplicationHomeScreen::CutterSlot},
      {&ApplicationWaveformCaption, 5, &ApplicationHomeScreen::WaveformSlot},
      {&ApplicationAcceleratorCaption, 11, &ApplicationHomeScreen::AcceleratorSlot},
      {&ApplicationBrickGameCaption, 7, &ApplicationHomeScreen::BrickGameSlot}};
  // An item of another class, or an index outside the six rows, is left as it is rather than read
  // past the table.
  GalvoraListItem* item = VnCast<GalvoraListItem>(_this->HorizontalList.View);
  const int32_t number = _this->HorizontalList.Item;
  if (!item || number < 0 || number >= (int32_t)(sizeof kTiles / sizeof kTiles[0])) return;
  const Tile& tile = kTiles[number];
  GalvoraListItem_OnSetCaption(item, VnLoadString(tile.Caption));
  GalvoraListItem_OnSetIconIndex(item, tile.IconIndex);
  // The slot is copied out of the home screen's field when the tile loads, so a tile shows the
  // slot the root stored there at that moment.
  item->SelectSlot = _this->*tile.Select;
}

void ApplicationHomeScreen_onInfo(ApplicationHomeScreen* _this, XObject* aSender) {
  (void)aSender;
  // Posts to the slot the root set, so the information screen opens after the current event pass
  // and not inside the press handling.
  VnPostSignal(_this->InfoSlot, VnObj(_this));
}

void ApplicationHomeScreen_onQuit(ApplicationHomeScreen* _this, XObject* aSender) {
  (void)aSender;
  // Like onInfo, this only forwards the press to the root's quit slot.
  VnPostSignal(_this->QuitSlot, VnObj(_this));
}

/*------------------------------------------------------------------------------
 * Demo screens
 *----------------------------------------------------------------------------*/

namespace {

/* The demo over the whole of the screen. */
template <class TScreen, class TDemo>
void InitDemoScreen(TScreen* _this, TDemo* aDemo, XObject* aLink, uintptr_t aArg) {
  // Common Init for all six demo screens: base class, object class, then the demo member, sized to
  // the whole screen.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(aDemo, _this);
  SetBounds(aDemo, 0, 0, 480, 272);
}

/* Adds the demo below the screen's home button: every demo covers the whole
   screen with an opaque background, so a button beneath it could be neither
   seen nor reached. */
template <class TScreen, class TDemo>
void AddDemo(TScreen* _this, TDemo* aDemo) {
  // This must follow AddTo. The restack step of 1 lifts the home button over the one view just
  // added above it, the demo.
  GalvoraDemoScreen* screen = VnBase<GalvoraDemoScreen>(_this);
  AddTo(_this, aDemo);
  CoreGroup__Restack(VnBase<CoreGroup>(_this), VnBase<CoreView>(&screen->HomeButton), 1);
}

template <class TScreen, class TDemo>
void ReInitDemoScreen(TScreen* _this, TDemo* aDemo) {
  // Same order as Init: base class first, then the demo.
  VnReInitSuper(_this);
  VnReInitMember(aDemo);
}

template <class TScreen, class TDemo>
void DoneDemoScreen(TScreen* _this, TDemo* aDemo) {
  // Teardown in reverse: object class, demo, base class last.
  VnDoneObjectClass(_this);
  VnDoneMember(aDemo);
  VnDoneSuper(_this);
}

/* Stores a changed AutoDemo; true when it changed. */
bool ChangeAutoDemo(GalvoraDemoScreen* _this, VnBool aValue) {
  // An unchanged value returns false, so callers leave the demo's timer or effect alone.
  // ResetAutoDemo's repeated "off" on a screen already off does nothing.
  if (_this->AutoDemo == aValue) return false;
  _this->AutoDemo = aValue;
  return true;
}

}  // namespace

// The macro generates ReInit, Done and the class definition for one demo screen. Init is written
// out per class because the accelerator needs extra setup before its demo is added.
#define APPLICATION_DEMO_SCREEN(aClass, aName, aDemo)                                  \
  void aClass##__ReInit(aClass* _this) { ReInitDemoScreen(_this, &_this->aDemo); }     \
  void aClass##__Done(aClass* _this) { DoneDemoScreen(_this, &_this->aDemo); }         \
  VN_DEFINE_CLASS(aClass, aName, VN_EMBEDDED(aDemo), VN_OBJECTS(), VN_SLOTS(), VN_REFS(), \
                  VN_STRINGS())

void ApplicationClimaticScreen__Init(ApplicationClimaticScreen* _this, XObject* aLink, uintptr_t aArg) {
  InitDemoScreen(_this, &_this->Climate, aLink, aArg);
  AddDemo(_this, &_this->Climate);
}
APPLICATION_DEMO_SCREEN(ApplicationClimaticScreen, "Application::ClimaticScreen", Climate);

void ApplicationClimaticScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue) {
  // The slot receives the base pointer; VnDown reaches the derived screen that holds the demo,
  // while the stored flag stays in the base.
  ApplicationClimaticScreen* _this = VnDown<ApplicationClimaticScreen>(aThis);
  if (ChangeAutoDemo(aThis, aValue)) CoreTimer_OnSetEnabled(&_this->Climate.AutoDemoTimer, aValue);
}

void ApplicationWasherScreen__Init(ApplicationWasherScreen* _this, XObject* aLink, uintptr_t aArg) {
  InitDemoScreen(_this, &_this->Washer, aLink, aArg);
  AddDemo(_this, &_this->Washer);
}
APPLICATION_DEMO_SCREEN(ApplicationWasherScreen, "Application::WasherScreen", Washer);

void ApplicationWasherScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue) {
  ApplicationWasherScreen* _this = VnDown<ApplicationWasherScreen>(aThis);
  if (ChangeAutoDemo(aThis, aValue)) CoreTimer_OnSetEnabled(&_this->Washer.AutoDemoTimer, aValue);
}

void ApplicationCutterScreen__Init(ApplicationCutterScreen* _this, XObject* aLink, uintptr_t aArg) {
  InitDemoScreen(_this, &_this->Cutter, aLink, aArg);
  AddDemo(_this, &_this->Cutter);
}
APPLICATION_DEMO_SCREEN(ApplicationCutterScreen, "Application::CutterScreen", Cutter);

void ApplicationCutterScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue) {
  ApplicationCutterScreen* _this = VnDown<ApplicationCutterScreen>(aThis);
  if (ChangeAutoDemo(aThis, aValue)) CoreTimer_OnSetEnabled(&_this->Cutter.AutoDemoTimer, aValue);
}

void ApplicationWaveformScreen__Init(ApplicationWaveformScreen* _this, XObject* aLink, uintptr_t aArg) {
  InitDemoScreen(_this, &_this->Waveform, aLink, aArg);
  AddDemo(_this, &_this->Waveform);
}
APPLICATION_DEMO_SCREEN(ApplicationWaveformScreen, "Application::WaveformScreen", Waveform);

void ApplicationWaveformScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue) {
  ApplicationWaveformScreen* _this = VnDown<ApplicationWaveformScreen>(aThis);
  // The waveform demo runs its script through an effect rather than a timer, so switching it on or
  // off enables or disables SweepEffect.
  if (ChangeAutoDemo(aThis, aValue))
    EffectsEffect_OnSetEnabled(VnBase<EffectsEffect>(&_this->Waveform.SweepEffect), aValue);
}

void ApplicationAcceleratorScreen__Init(ApplicationAcceleratorScreen* _this, XObject* aLink,
                                        uintptr_t aArg) {
  InitDemoScreen(_this, &_this->Accelerator, aLink, aArg);
  AcceleratorAccelerator* demo = &_this->Accelerator;
  // All six scene item counts are set to 6 before AddDemo puts the demo on screen.
  AcceleratorAccelerator_OnSetItemsScene1(demo, 6);
  AcceleratorAccelerator_OnSetItemsScene2(demo, 6);
  AcceleratorAccelerator_OnSetItemsScene3(demo, 6);
  AcceleratorAccelerator_OnSetItemsScene4(demo, 6);
  AcceleratorAccelerator_OnSetItemsScene5(demo, 6);
  AcceleratorAccelerator_OnSetItemsScene6(demo, 6);
  AddDemo(_this, demo);
}
APPLICATION_DEMO_SCREEN(ApplicationAcceleratorScreen, "Application::AcceleratorScreen", Accelerator);

void ApplicationAcceleratorScreen_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue) {
  ApplicationAcceleratorScreen* _this = VnDown<ApplicationAcceleratorScreen>(aThis);
  // The accelerator's scripted play is its SceneTimer.
  if (ChangeAutoDemo(aThis, aValue)) CoreTimer_OnSetEnabled(&_this->Accelerator.SceneTimer, aValue);
}

void ApplicationBrickGame__Init(ApplicationBrickGame* _this, XObject* aLink, uintptr_t aArg) {
  InitDemoScreen(_this, &_this->BrickGame, aLink, aArg);
  AddDemo(_this, &_this->BrickGame);
}
APPLICATION_DEMO_SCREEN(ApplicationBrickGame, "Application::BrickGame", BrickGame);

void ApplicationBrickGame_OnSetAutoDemo(GalvoraDemoScreen* aThis, VnBool aValue) {
  ApplicationBrickGame* _this = VnDown<ApplicationBrickGame>(aThis);
  // The brick game's scripted play is its AutoPlayTimer.
  if (ChangeAutoDemo(aThis, aValue)) CoreTimer_OnSetEnabled(&_this->BrickGame.AutoPlayTimer, aValue);
}

/*------------------------------------------------------------------------------
 * Application root
 *----------------------------------------------------------------------------*/

void ApplicationApplication__Init(ApplicationApplication* _this, XObject* aLink, uintptr_t aArg) {
  // The root sets up its home screen, the information slide and the tour timer, then wires every
  // home-screen slot to its own handlers.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->HomeScreen, _this);
  VnInitMember(&_this->InfoEffect, _this);
  VnInitMember(&_this->AutoDemoTimer, _this);
  SetBounds(_this, 0, 0, 480, 272);
  SetBounds(&_this->HomeScreen, 0, 0, 480, 272);
  EffectsEffect* info = VnBase<EffectsEffect>(&_this->InfoEffect);
  // The information slide is a single 300 ms run; its endpoints and Outlet are set for each slide
  // by SlideInfoScreen.
  EffectsEffect_OnSetTiming(info, 24);
  EffectsEffect_OnSetNoOfCycles(info, 1);
  EffectsEffect_OnSetCycleDuration(info, 300);
  // The first trigger comes 30 s after the timer is enabled, then one every second, so
  // AutoDemoStep counts seconds of the tour.
  CoreTimer_OnSetPeriod(&_this->AutoDemoTimer, 1000);
  CoreTimer_OnSetBegin(&_this->AutoDemoTimer, 30000);
  // Enabled from the start, so the tour begins after 30 s without any touch.
  CoreTimer_OnSetEnabled(&_this->AutoDemoTimer, 1);
  // Only the home screen is added here; demo and information screens are added above it when
  // opened.
  AddTo(_this, &_this->HomeScreen);

  ApplicationHomeScreen* home = &_this->HomeScreen;
  // These fields are what the footer, the quit button and the tiles post, so every home-screen
  // action lands in a root handler below.
  home->InfoSlot = VN_SLOT(_this, ApplicationApplication_onShowInfo);
  home->QuitSlot = VN_SLOT(_this, ApplicationApplication_goQuit);
  home->ClimateSlot = VN_SLOT(_this, ApplicationApplication_goClima);
  home->WasherSlot = VN_SLOT(_this, ApplicationApplication_goWasher);
  home->CutterSlot = VN_SLOT(_this, ApplicationApplication_goCutter);
  home->WaveformSlot = VN_SLOT(_this, ApplicationApplication_goWaveform);
  home->AcceleratorSlot = VN_SLOT(_this, ApplicationApplication_goAccelerator);
  home->BrickGameSlot = VN_SLOT(_this, ApplicationApplication_goBrickGame);
  // Each timer trigger advances the tour by one step.
  _this->AutoDemoTimer.OnTrigger = VN_SLOT(_this, ApplicationApplication_AutoDemoSlot);
}

void ApplicationApplication__ReInit(ApplicationApplication* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->HomeScreen);
  VnReInitMember(&_this->InfoEffect);
  VnReInitMember(&_this->AutoDemoTimer);
}

void ApplicationApplication__Done(ApplicationApplication* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->HomeScreen);
  VnDoneMember(&_this->InfoEffect);
  VnDoneMember(&_this->AutoDemoTimer);
  VnDoneSuper(_this);
}

// CurrentScreen is declared as an object reference of the class; it is the only screen the root
// holds besides the embedded home screen.
VN_DEFINE_CLASS(ApplicationApplication, "Application::Application",
                VN_EMBEDDED(HomeScreen, InfoEffect, AutoDemoTimer), VN_OBJECTS(CurrentScreen),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

XObject* ApplicationApplication_HandleEvent(CoreView* aThis, CoreEvent* aEvent) {
  ApplicationApplication* _this = VnDown<ApplicationApplication>(aThis);
  // Only cursor events change FingersDown; other events still restart the delay below.
  if (CoreCursorEvent* cursor = VnCast<CoreCursorEvent>(VnObj(aEvent))) {
    // Fingers 0 to 31 map to one bit each (finger 3 gives 0x8); any other finger number gives 0,
    // so it is neither tracked nor able to hold the tour back.
    const uint32_t finger = cursor->Finger >= 0 && cursor->Finger < 32 ? 1u << cursor->Finger : 0u;
    if (cursor->Down) {
      _this->FingersDown |= finger;
      // The tour stops at the press, before this pass's timers: a step of it
      // or of the demo's script due now must not act under the finger.
      ApplicationApplication_ResetAutoDemo(_this, VnObj(_this));
    } else if (!cursor->AutoDeflected) {  // a finger handed on stays down
      // A release clears only its own finger's bit, so with two fingers down, lifting one still
      // leaves the tour waiting.
      _this->FingersDown &= ~finger;
    }
  }
  // Every event, cursor or not, queues a reset for idle time, so the 30-second delay restarts
  // after any activity.
  VnIdleSignal(VN_SLOT(_this, ApplicationApplication_ResetAutoDemo), VnObj(_this));
  // The base class handles the event after the bookkeeping, so views still receive it as usual.
  return VnSuperSlots<ApplicationApplication>().HandleEvent(aThis, aEvent);
}

void ApplicationApplication_ResetAutoDemo(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  // Step 0 marks the tour as stopped; OpenDemoScreen reads it to open later demos without their
  // scripts.
  _this->AutoDemoStep = 0;
  GalvoraDemoScreen* screen = VnCast<GalvoraDemoScreen>(_this->CurrentScreen);
  // Only a demo screen has a script to switch off; the information screen and the home screen are
  // skipped.
  if (screen) GalvoraDemoScreen__OnSetAutoDemo(screen, 0);
  // Switching the timer off first makes the following switch-on start the full Begin delay anew
  // instead of keeping a partly run one.
  CoreTimer_OnSetEnabled(&_this->AutoDemoTimer, 0);
  // While a finger is down the delay waits: its release starts it.
  if (_this->FingersDown == 0) CoreTimer_OnSetEnabled(&_this->AutoDemoTimer, 1);
}

/* Takes the current screen off the root. A running slide of the
   information screen stops with it, so that its end cannot close the
   screen that follows. */
static void RemoveCurrentScreen(ApplicationApplication* _this) {
  // With no current screen there is nothing to remove.
  if (!_this->CurrentScreen) return;
  // Only the information screen has InfoEffect attached to its bounds.
  if (VnCast<GalvoraInfoScreen>(_this->CurrentScreen))
    EffectsEffect_OnSetEnabled(VnBase<EffectsEffect>(&_this->InfoEffect), 0);
  CoreGroup__Remove(VnBase<CoreGroup>(_this), VnBase<CoreView>(_this->CurrentScreen));
  // Cleared so later handlers see that only the home screen is shown.
  _this->CurrentScreen = nullptr;
}

/* Opens a new demo screen of aClass over the hidden home screen. */
static void OpenDemoScreen(ApplicationApplication* _this, VnClass aClass) {
  // The previous screen goes first, so at most one screen lies over the home screen.
  RemoveCurrentScreen(_this);
  // Every class passed in is one of the six demo screen classes, all derived from
  // GalvoraDemoScreen.
  GalvoraDemoScreen* screen = VnDown<GalvoraDemoScreen>(VnNewObjectIndirect(aClass, 0));
  screen->HomeSlot = VN_SLOT(_this, ApplicationApplication_goHome);
  // During the tour AutoDemoStep was already advanced past the triggering step (at least 2 when
  // the climate screen opens), so the demo runs its script. A tile picked by touch comes after the
  // press reset the step to 0, so it does not.
  GalvoraDemoScreen__OnSetAutoDemo(screen, _this->AutoDemoStep > 0);
  AddTo(_this, screen);
  CoreGroup* home = VnBase<CoreGroup>(&_this->HomeScreen);
  // The home screen is hidden and disabled, so its tiles and arrows can neither be seen nor take
  // touches under the demo.
  CoreGroup_OnSetVisible(home, 0);
  CoreGroup_OnSetEnabled(home, 0);
  _this->CurrentScreen = VnBase<CoreGroup>(screen);
}

void ApplicationApplication_goClima(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  OpenDemoScreen(_this, VN_CLASS(ApplicationClimaticScreen));
}

void ApplicationApplication_goWasher(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  OpenDemoScreen(_this, VN_CLASS(ApplicationWasherScreen));
}

void ApplicationApplication_goCutter(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  OpenDemoScreen(_this, VN_CLASS(ApplicationCutterScreen));
}

void ApplicationApplication_goWaveform(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  OpenDemoScreen(_this, VN_CLASS(ApplicationWaveformScreen));
}

void ApplicationApplication_goAccelerator(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  OpenDemoScreen(_this, VN_CLASS(ApplicationAcceleratorScreen));
}

void ApplicationApplication_goBrickGame(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  OpenDemoScreen(_this, VN_CLASS(ApplicationBrickGame));
}

void ApplicationApplication_goHome(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  // The root drops its reference here; the screen is not kept for reuse, and the next open creates
  // a new one.
  if (_this->CurrentScreen)
    CoreGroup__Remove(VnBase<CoreGroup>(_this), VnBase<CoreView>(_this->CurrentScreen));
  _this->CurrentScreen = nullptr;
  CoreGroup* home = VnBase<CoreGroup>(&_this->HomeScreen);
  // Visible and enabled again, undoing what OpenDemoScreen and onShowInfo switched off.
  CoreGroup_OnSetVisible(home, 1);
  CoreGroup_OnSetEnabled(home, 1);
}

/* The information screen's slide: from its bounds to aTo, then aFinished. */
static void SlideInfoScreen(ApplicationApplication* _this, GalvoraInfoScreen* aScreen, VnRect aTo,
                            VnSlot aFinished) {
  // Slides aScreen's bounds from where they are now to aTo, through CoreRectView's Bounds
  // accessors.
  EffectsEffect* effect = VnBase<EffectsEffect>(&_this->InfoEffect);
  CoreRectView* bounds = VnBase<CoreRectView>(aScreen);
  // Stopped before the endpoints change, so a slide still running is replaced rather than mixed
  // with the new one.
  EffectsEffect_OnSetEnabled(effect, 0);
  _this->InfoEffect.Value1 = bounds->Bounds;
  _this->InfoEffect.Value2 = aTo;
  _this->InfoEffect.Outlet = VN_REF(bounds, CoreRectView_OnGetBounds, CoreRectView__OnSetBounds);
  EffectsEffect_OnSetEnabled(effect, 1);
  // Set on every slide: the show passes an empty slot, so a goHome left over from an earlier hide
  // cannot close a newly shown screen.
  effect->OnFinished = aFinished;
}

void ApplicationApplication_onShowInfo(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  RemoveCurrentScreen(_this);
  // A new information screen is created for every showing; its own button posts onHideInfo.
  GalvoraInfoScreen* info = VnNew<GalvoraInfoScreen>();
  info->InfoSlot = VN_SLOT(_this, ApplicationApplication_onHideInfo);
  CoreRectView* view = VnBase<CoreRectView>(info);
  const VnRect root = VnBase<CoreRectView>(_this)->Bounds;
  const VnRect bounds = view->Bounds;
  // The screen is moved down by the root's height minus its own top, so its top edge lands on the
  // root's bottom edge, just out of view. With bounds starting at y 0, the shift is 272.
  SetBounds(view, VnMoveRectPos(bounds, VnNewPoint(0, root.Y2 - root.Y1 - bounds.Y1)));
  AddTo(_this, info);
  /* Visible again when the information screen replaced a demo screen. */
  CoreGroup_OnSetVisible(VnBase<CoreGroup>(&_this->HomeScreen), 1);
  // The home screen shows under the sliding screen but stays disabled, so touches during the slide
  // cannot reach its tiles.
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(&_this->HomeScreen), 0);
  _this->CurrentScreen = VnBase<CoreGroup>(info);
  // The slide ends at the home screen's bounds, 0,0 to 480,272, covering it.
  SlideInfoScreen(_this, info, VnBase<CoreRectView>(&_this->HomeScreen)->Bounds, VnSlot{});
}

void ApplicationApplication_onHideInfo(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  // A hide request while no information screen is current does nothing.
  GalvoraInfoScreen* info = VnCast<GalvoraInfoScreen>(_this->CurrentScreen);
  if (!info) return;
  const VnRect bounds = VnBase<CoreRectView>(info)->Bounds;
  // Slides down by the screen's own height, so 0,0 to 480,272 goes to 0,272 to 480,544. goHome
  // then removes it and enables the home screen.
  SlideInfoScreen(_this, info, VnMoveRectPos(bounds, VnNewPoint(0, bounds.Y2 - bounds.Y1)),
                  VN_SLOT(_this, ApplicationApplication_goHome));
}

void ApplicationApplication_goQuit(ApplicationApplication* _this, XObject* aSender) {
  (void)_this;
  (void)aSender;
  // Quitting only writes the goodbye string to the trace; the root and its screens stay as they
  // are.
  VnTrace("%s", VnLoadString(&ApplicationGoodbye));
}

void ApplicationApplication_AutoDemoSlot(ApplicationApplication* _this, XObject* aSender) {
  (void)aSender;
  // A finger kept on the screen is touch (its press may not have stopped
  // the timer yet): the tour waits until it lifts.
  if (_this->FingersDown != 0) return;
  // The step is read and advanced before acting. After 188 it goes on to 189, and after 189 to 0,
  // so the tour repeats every 190 triggers, or 190 seconds.
  XObject* root = VnObj(_this);
  const int32_t step = _this->AutoDemoStep;
  _this->AutoDemoStep = step > 188 ? 0 : step + 1;
  // The schedule: a demo opens at 1, 33, 65, 97, 119 and 151 and runs until home at 31, 63, 95,
  // 117, 149 and 181 (30 s each, 20 s for the waveform). One second after each return home the
  // tile row steps right, and the next demo opens one second later.
  switch (step) {
    case 0:
      // Step 0 starts each round on the home page with the row glided back to the first tile. It
      // also closes the information screen opened at step 182, eight seconds earlier.
      VnPostSignal(VN_SLOT(_this, ApplicationApplication_goHome), root);
      VnPostSignal(VN_SLOT(&_this->HomeScreen, ApplicationHomeScreen_OnReset), root);
      break;
    case 1: VnPostSignal(VN_SLOT(_this, ApplicationApplication_goClima), root); break;
    case 33: VnPostSignal(VN_SLOT(_this, ApplicationApplication_goWasher), root); break;
    case 65: VnPostSignal(VN_SLOT(_this, ApplicationApplication_goCutter), root); break;
    case 97: VnPostSignal(VN_SLOT(_this, ApplicationApplication_goWaveform), root); break;
    case 119: VnPostSignal(VN_SLOT(_this, ApplicationApplication_goAccelerator), root); break;
    case 151: VnPostSignal(VN_SLOT(_this, ApplicationApplication_goBrickGame), root); break;
    case 31: case 63: case 95: case 117: case 149: case 181:
      VnPostSignal(VN_SLOT(_this, ApplicationApplication_goHome), root);
      break;
    case 32: case 64: case 96: case 118: case 150:
      // Five right steps carry the row from the first tile to the sixth, each onto the tile of the
      // demo that opens next.
      VnPostSignal(VN_SLOT(&_this->HomeScreen, ApplicationHomeScreen_OnRight), root);
      break;
    // After the last demo the tour shows the information screen until the round starts again.
    case 182: VnPostSignal(VN_SLOT(_this, ApplicationApplication_onShowInfo), root); break;
    default: break;
  }
}
