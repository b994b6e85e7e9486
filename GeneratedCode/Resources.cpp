/*
 * Unit Resources of the class library: bitmap objects.
 */
#include "Resources.h"

#include "ResourcesStrings.h"
#include "vngfx.h"

/* Forgets the engine bitmap: one empty frame. */
static void ClearBitmapFields(ResourcesBitmap* _this) {
  _this->FrameSize = VnNewPoint(0, 0);
  _this->FrameDelay = 0;
  _this->NoOfFrames = 1;
  _this->Handle = 0;
  _this->Animated = 0;
}

void ResourcesBitmap__Init(ResourcesBitmap* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->NoOfFrames = 1;
  const VnBitmapResource* resource = reinterpret_cast<const VnBitmapResource*>(aArg);
  if (!resource) return;
  VnBitmap* bitmap = VnLoadBitmap(resource);
  if (!bitmap) return;
  _this->Handle = reinterpret_cast<VnHandle>(bitmap);
  _this->FrameSize = bitmap->FrameSize;
  _this->FrameDelay = bitmap->FrameDelay;
  _this->NoOfFrames = bitmap->NoOfVirtFrames;
  _this->Animated = _this->FrameDelay > 0 && _this->NoOfFrames > 1;
}

void ResourcesBitmap__ReInit(ResourcesBitmap* _this) { VnReInitSuper(_this); }

void ResourcesBitmap__Done(ResourcesBitmap* _this) {
  VnDoneObjectClass(_this);
  if (VnBitmap* bitmap = ResourcesBitmapHandle(_this)) {
    VnFreeBitmap(bitmap);
    ClearBitmapFields(_this);
  }
  VnDoneSuper(_this);
}

void ResourcesBitmap_OnSetFrameSize(ResourcesBitmap* _this, VnPoint aValue) {
  (void)_this;
  (void)aValue;
  VnThrow(VnLoadString(&ResourcesFrameSizeReadOnly));
}

void ResourcesBitmap_Update(ResourcesBitmap* _this) { (void)_this; }

void ResourcesBitmap__OnSetFrameSize(ResourcesBitmap* _this, VnPoint aValue) {
  VnSlots<ResourcesBitmap>(_this).OnSetFrameSize(_this, aValue);
}

void ResourcesBitmap__Update(ResourcesBitmap* _this) {
  VnSlots<ResourcesBitmap>(_this).Update(_this);
}

VN_DEFINE_CLASS(ResourcesBitmap, "Resources::Bitmap", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
