/*
 * Unit BootDemo: the firmware's application root until the application
 * unit exists.
 */
#include "BootDemo.h"

VnClass VnApplicationClass = VN_CLASS(BootDemoRoot);
// The 480 by 272 size matches the Background panel's bounds, so the background covers the whole
// screen.
extern const VnPoint VnScreenSize = {480, 272};

/* The marker's path along the title bar. */
#define BOOTDEMO_MARKER_FROM 16
// Marker spans X 16 to 32 and moves 4 px per step. Its right edge reaches 32, 36 and so on up to
// 448, which takes 104 steps. The next step would give 452, which is past 448, so the marker jumps
// back to X1 = 16.
#define BOOTDEMO_MARKER_TO 448
#define BOOTDEMO_MARKER_STEP 4

/*------------------------------------------------------------------------------
 * Panel
 *----------------------------------------------------------------------------*/

void BootDemoPanel__Init(BootDemoPanel* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // This white is only a default; AddPanel overwrites it for every panel of the root.
  _this->Color = VnNewColor(255, 255, 255, 255);
}

void BootDemoPanel__ReInit(BootDemoPanel* _this) { VnReInitSuper(_this); }

void BootDemoPanel__Done(BootDemoPanel* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

void BootDemoPanel_Draw(CoreView* aThis, GraphicsCanvas* aCanvas, VnRect aClip, VnPoint aOffset,
                        int32_t aOpacity, VnBool aBlend) {
  BootDemoPanel* _this = VnDown<BootDemoPanel>(aThis);
  VnColor color = _this->Color;
  // This scales the colour's alpha by the opacity. With alpha 255 and opacity 255: 255*256 >> 8 =
  // 255. With opacity 127: 255*128 >> 8 = 127.
  color.Alpha = (uint8_t)((color.Alpha * (aOpacity + 1)) >> 8);
  // Blending happens only when the owner passes blending on and this view is marked alpha-blended;
  // otherwise the fill is opaque.
  const VnBool blend = aBlend && (aThis->ViewState & CoreViewStateAlphaBlended) ? 1 : 0;
  // Bounds are shifted by aOffset into canvas coordinates. The same colour at all four corners
  // gives a flat fill, clipped to aClip.
  GraphicsCanvas_FillRectangle(aCanvas, aClip, VnMoveRectPos(_this->_Super.Bounds, aOffset), color, color,
                               color, color, blend);
}

VN_DEFINE_CLASS(BootDemoPanel, "BootDemo::Panel", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

/*------------------------------------------------------------------------------
 * Root
 *----------------------------------------------------------------------------*/

static void AddPanel(BootDemoRoot* _this, BootDemoPanel* aPanel, VnRect aBounds, VnColor aColor) {
  aPanel->Color = aColor;
  // Bounds are set before the panel joins the group, so the group never holds it with its default
  // bounds.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aPanel), aBounds);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(aPanel), 0);
}

void BootDemoRoot__Init(BootDemoRoot* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->TitleBar, _this);
  VnInitMember(&_this->Tile1, _this);
  VnInitMember(&_this->Tile2, _this);
  VnInitMember(&_this->Tile3, _this);
  VnInitMember(&_this->Marker, _this);
  VnInitMember(&_this->StepTimer, _this);

  AddPanel(_this, &_this->Background, VnNewRect(0, 0, 480, 272), VnNewColor(16, 24, 48, 255));
  AddPanel(_this, &_this->TitleBar, VnNewRect(0, 0, 480, 40), VnNewColor(40, 60, 110, 255));
  AddPanel(_this, &_this->Tile1, VnNewRect(24, 72, 160, 240), VnNewColor(220, 90, 60, 255));
  AddPanel(_this, &_this->Tile2, VnNewRect(172, 72, 308, 240), VnNewColor(70, 170, 90, 255));
  AddPanel(_this, &_this->Tile3, VnNewRect(320, 72, 456, 240), VnNewColor(230, 190, 60, 255));
  // The marker is a 16 by 12 square at Y 14 to 26, centred in the 40 px high title bar. It is
  // added last, so it comes after the title bar in the group.
  AddPanel(_this, &_this->Marker, VnNewRect(BOOTDEMO_MARKER_FROM, 14, BOOTDEMO_MARKER_FROM + 16, 26),
           VnNewColor(255, 255, 255, 255));

  // The slot is connected before the timer is enabled, so the first expiry already reaches onStep.
  _this->StepTimer.OnTrigger = VN_SLOT(_this, BootDemoRoot_onStep);
  // A 40 ms period with 4 px per step moves the marker 100 px per second.
  CoreTimer_OnSetPeriod(&_this->StepTimer, 40);
  CoreTimer_OnSetEnabled(&_this->StepTimer, 1);
}

void BootDemoRoot__ReInit(BootDemoRoot* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->TitleBar);
  VnReInitMember(&_this->Tile1);
  VnReInitMember(&_this->Tile2);
  VnReInitMember(&_this->Tile3);
  VnReInitMember(&_this->Marker);
  VnReInitMember(&_this->StepTimer);
}

void BootDemoRoot__Done(BootDemoRoot* _this) {
  // Members are finalised in the reverse of the order Init created them.
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->StepTimer);
  VnDoneMember(&_this->Marker);
  VnDoneMember(&_this->Tile3);
  VnDoneMember(&_this->Tile2);
  VnDoneMember(&_this->Tile1);
  VnDoneMember(&_this->TitleBar);
  VnDoneMember(&_this->Background);
  VnDoneSuper(_this);
}

void BootDemoRoot_onStep(BootDemoRoot* _this, XObject* aSender) {
  (void)aSender;
  CoreRectView* marker = VnBase<CoreRectView>(&_this->Marker);
  VnRect bounds = VnMoveRectPos(marker->Bounds, VnNewPoint(BOOTDEMO_MARKER_STEP, 0));
  // VnSetRectX keeps the width, so after the jump the marker spans 16 to 32 again.
  if (bounds.X2 > BOOTDEMO_MARKER_TO) bounds = VnSetRectX(bounds, BOOTDEMO_MARKER_FROM);
  CoreRectView__OnSetBounds(marker, bounds);
}

VN_DEFINE_CLASS(BootDemoRoot, "BootDemo::Root",
                VN_EMBEDDED(Background, TitleBar, Tile1, Tile2, Tile3, Marker, StepTimer), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());
