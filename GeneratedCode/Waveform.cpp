/*
 * Unit Waveform: the stand-in of the demo.
 */
#include "Waveform.h"

#include "WaveformStrings.h"

void WaveformWaveform__Init(WaveformWaveform* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Background, _this);
  VnInitMember(&_this->Caption, _this);
  VnInitMember(&_this->SweepEffect, _this);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(_this), VnNewRect(0, 0, 480, 272));
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Background), VnNewRect(0, 0, 480, 272));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Background), 63);
  ViewsRectangle_OnSetColor(&_this->Background, VnNewColor(0x00, 0x00, 0x00, 255));
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(&_this->Caption), VnNewRect(20, 100, 460, 172));
  CoreView_OnSetLayout(VnBase<CoreView>(&_this->Caption), 63);
  ViewsText_OnSetString(&_this->Caption, VnLoadString(&WaveformStandInCaption));
  ViewsText_OnSetFont(&_this->Caption, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  EffectsEffect_OnSetCycleDuration(VnBase<EffectsEffect>(&_this->SweepEffect), 12000);
  EffectsEffect_OnSetNoOfCycles(VnBase<EffectsEffect>(&_this->SweepEffect), 0);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Background), 0);
  CoreGroup__Add(VnBase<CoreGroup>(_this), VnBase<CoreView>(&_this->Caption), 0);
}

void WaveformWaveform__ReInit(WaveformWaveform* _this) {
  VnReInitSuper(_this);
  VnReInitMember(&_this->Background);
  VnReInitMember(&_this->Caption);
  VnReInitMember(&_this->SweepEffect);
}

void WaveformWaveform__Done(WaveformWaveform* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Background);
  VnDoneMember(&_this->Caption);
  VnDoneMember(&_this->SweepEffect);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(WaveformWaveform, "Waveform::Waveform", VN_EMBEDDED(Background, Caption, SweepEffect),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

