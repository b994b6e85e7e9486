/*
 * Unit BrickGame: the stand-in of the demo.
 */
#include "BrickGame.h"

#include "BrickGameStrings.h"

void BrickGameBrickGame__Init(BrickGameBrickGame* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Caption, _this);
  VnInitMember(&_this->AutoPlayTimer, _this);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 480, 272));
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Background), VnNewRect(0, 0, 480, 272));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Background), 63);
  ViewsRectangle_OnSetColor(&_this->Background, VnNewColor(0x00, 0x00, 0x00, 255));
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Caption), VnNewRect(20, 100, 460, 172));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Caption), 63);
  ViewsText_OnSetString(&_this->Caption, VnLoadString(&BrickGameStandInCaption));
  ViewsText_OnSetFont(&_this->Caption, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  CoreTimer_OnSetPeriod(&_this->AutoPlayTimer, 10);
  CoreTimer_OnSetBegin(&_this->AutoPlayTimer, 0);
  CoreTimer_OnSetEnabled(&_this->AutoPlayTimer, 1);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Background), 0);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Caption), 0);
}

void BrickGameBrickGame__ReInit(BrickGameBrickGame* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Caption);
  VnReInitMember(&_this->AutoPlayTimer);
}

void BrickGameBrickGame__Done(BrickGameBrickGame* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Caption);
  VnDoneMember(&_this->AutoPlayTimer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(BrickGameBrickGame, "BrickGame::BrickGame", VN_EMBEDDED(Background, Caption, AutoPlayTimer),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

