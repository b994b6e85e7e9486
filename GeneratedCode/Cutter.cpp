/*
 * Unit Cutter: the stand-in of the demo.
 */
#include "Cutter.h"

#include "CutterStrings.h"

void CutterCutter__Init(CutterCutter* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Caption, _this);
  VnInitMember(&_this->AutoDemoTimer, _this);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 480, 272));
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Background), VnNewRect(0, 0, 480, 272));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Background), 63);
  ViewsRectangle_OnSetColor(&_this->Background, VnNewColor(0x75, 0x7C, 0x62, 255));
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Caption), VnNewRect(20, 100, 460, 172));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Caption), 63);
  ViewsText_OnSetString(&_this->Caption, VnLoadString(&CutterStandInCaption));
  ViewsText_OnSetFont(&_this->Caption, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  CoreTimer_OnSetPeriod(&_this->AutoDemoTimer, 1000);
  CoreTimer_OnSetBegin(&_this->AutoDemoTimer, 0);
  CoreTimer_OnSetEnabled(&_this->AutoDemoTimer, 0);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Background), 0);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Caption), 0);
}

void CutterCutter__ReInit(CutterCutter* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Caption);
  VnReInitMember(&_this->AutoDemoTimer);
}

void CutterCutter__Done(CutterCutter* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Caption);
  VnDoneMember(&_this->AutoDemoTimer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(CutterCutter, "Cutter::Cutter", VN_EMBEDDED(Background, Caption, AutoDemoTimer),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

