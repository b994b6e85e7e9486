/*
 * Unit Accelerator: the stand-in of the demo.
 */
#include "Accelerator.h"

#include "AcceleratorStrings.h"

void AcceleratorAccelerator__Init(AcceleratorAccelerator* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Caption, _this);
  VnInitMember(&_this->SceneTimer, _this);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 480, 272));
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Background), VnNewRect(0, 0, 480, 272));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Background), 63);
  ViewsRectangle_OnSetColor(&_this->Background, VnNewColor(0x08, 0x08, 0x20, 255));
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Caption), VnNewRect(20, 100, 460, 172));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Caption), 63);
  ViewsText_OnSetString(&_this->Caption, VnLoadString(&AcceleratorStandInCaption));
  ViewsText_OnSetFont(&_this->Caption, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  CoreTimer_OnSetPeriod(&_this->SceneTimer, 5000);
  CoreTimer_OnSetBegin(&_this->SceneTimer, 0);
  CoreTimer_OnSetEnabled(&_this->SceneTimer, 0);
  _this->ItemsScene1 = 8;
  _this->ItemsScene2 = 8;
  _this->ItemsScene3 = 8;
  _this->ItemsScene4 = 8;
  _this->ItemsScene5 = 8;
  _this->ItemsScene6 = 8;
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Background), 0);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Caption), 0);
}

void AcceleratorAccelerator__ReInit(AcceleratorAccelerator* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Caption);
  VnReInitMember(&_this->SceneTimer);
}

void AcceleratorAccelerator__Done(AcceleratorAccelerator* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Caption);
  VnDoneMember(&_this->SceneTimer);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(AcceleratorAccelerator, "Accelerator::Accelerator",
                VN_EMBEDDED(Background, Caption, SceneTimer), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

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
