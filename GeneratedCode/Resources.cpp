/*
 * Unit Resources of the class library: bitmap and font objects.
 */
#include "Resources.h"

#include "ResourcesStrings.h"
#include "vngfx.h"

/*------------------------------------------------------------------------------
 * Bitmap
 *----------------------------------------------------------------------------*/

/* Forgets the engine bitmap: one empty frame. */
static void ClearBitmapFields(ResourcesBitmap* _this) {
  // Restores the state __Init leaves when no bitmap loads: a 0 x 0 frame, no delay, one frame, no
  // handle and not animated. Done calls it only after the engine bitmap has been freed, so Handle
  // never outlives the bitmap it named.
  _this->FrameSize = VnNewPoint(0, 0);
  _this->FrameDelay = 0;
  _this->NoOfFrames = 1;
  _this->Handle = 0;
  _this->Animated = 0;
}

// Runs the base initialisers first, then fills the members from the engine bitmap when aArg names
// a resource that loads.
void ResourcesBitmap__Init(ResourcesBitmap* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // NoOfFrames is set to 1 before either early return, so an object with no resource or a failed
  // load still reports one frame.
  _this->NoOfFrames = 1;
  // aArg carries the bitmap resource pointer; 0 leaves the object empty.
  const VnBitmapResource* resource = reinterpret_cast<const VnBitmapResource*>(aArg);
  if (!resource) return;
  VnBitmap* bitmap = VnLoadBitmap(resource);
  if (!bitmap) return;
  _this->Handle = reinterpret_cast<VnHandle>(bitmap);
  _this->FrameSize = bitmap->FrameSize;
  _this->FrameDelay = bitmap->FrameDelay;
  // The frame count is the engine bitmap's virtual frames, which is the count the views wrap their
  // animation at.
  _this->NoOfFrames = bitmap->NoOfVirtFrames;
  // Both a positive delay and more than one frame are needed: delay 100 with 4 frames gives true,
  // while delay 0 with 4 frames or delay 100 with 1 frame gives false.
  _this->Animated = _this->FrameDelay > 0 && _this->NoOfFrames > 1;
}

void ResourcesBitmap__ReInit(ResourcesBitmap* _this) { VnReInitSuper(_this); }

void ResourcesBitmap__Done(ResourcesBitmap* _this) {
  VnDoneObjectClass(_this);
  // Frees and clears only when a bitmap was loaded; an empty object goes straight on to the base
  // teardown.
  if (VnBitmap* bitmap = ResourcesBitmapHandle(_this)) {
    VnFreeBitmap(bitmap);
    ClearBitmapFields(_this);
  }
  VnDoneSuper(_this);
}

void ResourcesBitmap_OnSetFrameSize(ResourcesBitmap* _this, VnPoint aValue) {
  (void)_this;
  (void)aValue;
  // Throws the loaded read-only message whatever the value; no member is changed.
  VnThrow(VnLoadString(&ResourcesFrameSizeReadOnly));
}

void ResourcesBitmap_Update(ResourcesBitmap* _this) { (void)_this; }

void ResourcesBitmap__OnSetFrameSize(ResourcesBitmap* _this, VnPoint aValue) {
  // Dispatches through the object's slot table, so a derived class's OnSetFrameSize runs in place
  // of the resource version.
  VnSlots<ResourcesBitmap>(_this).OnSetFrameSize(_this, aValue);
}

void ResourcesBitmap__Update(ResourcesBitmap* _this) {
  // Dispatched the same way, so a class that builds its bitmap at run time can do that here before
  // the bitmap is drawn.
  VnSlots<ResourcesBitmap>(_this).Update(_this);
}

VN_DEFINE_CLASS(ResourcesBitmap, "Resources::Bitmap", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

/*------------------------------------------------------------------------------
 * Font
 *----------------------------------------------------------------------------*/

void ResourcesFont__Init(ResourcesFont* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // aArg carries the font resource pointer; 0 leaves Handle and the three metrics at the values
  // the base initialisers leave.
  const VnFontResource* resource = reinterpret_cast<const VnFontResource*>(aArg);
  if (!resource) return;
  VnFont* font = VnLoadFont(resource);
  // On a failed load Handle stays null, and the text methods then return 0 or null.
  if (!font) return;
  _this->Handle = reinterpret_cast<VnHandle>(font);
  _this->Ascent = font->Ascent;
  _this->Descent = font->Descent;
  _this->Leading = font->Leading;
}

void ResourcesFont__ReInit(ResourcesFont* _this) { VnReInitSuper(_this); }

void ResourcesFont__Done(ResourcesFont* _this) {
  VnDoneObjectClass(_this);
  // Unlike the bitmap, the four members are cleared even when no font was loaded.
  if (VnFont* font = ResourcesFontHandle(_this)) VnFreeFont(font);
  _this->Handle = 0;
  _this->Leading = 0;
  _this->Descent = 0;
  _this->Ascent = 0;
  VnDoneSuper(_this);
}

/* The offset rules of the text methods: false when nothing is to be
   measured (no engine font, or an offset > 0 at or beyond the end). */
static bool TextFrom(ResourcesFont* _this, VnString aString, int32_t* aOffset) {
  // Without an engine font nothing is measured, whatever the string.
  if (!_this->Handle) return false;
  // A negative offset is written back through aOffset, so the caller goes on with the clamped
  // value.
  if (*aOffset < 0) *aOffset = 0;
  // Offset 0 always passes, even for an empty string; with length 5, offset 4 passes while offset
  // 5 or 9 fails.
  return *aOffset == 0 || *aOffset < VnGetStringLength(aString);
}

int32_t ResourcesFont_GetTextAdvance(ResourcesFont* _this, VnString aString, int32_t aOffset,
                                     int32_t aCount) {
  if (!TextFrom(_this, aString, &aOffset)) return 0;
  // The offset is applied as a pointer step into the characters, and a null string is passed on as
  // null instead of being stepped into.
  return VnGetTextAdvance(ResourcesFontHandle(_this), aString ? aString + aOffset : nullptr,
                          aCount);
}

VnString ResourcesFont_ParseFlowString(ResourcesFont* _this, VnString aString, int32_t aOffset,
                                       int32_t aWidth, int32_t aMaxNoOfRows, VnHandle aBidi) {
  if (!TextFrom(_this, aString, &aOffset)) return nullptr;
  // Past offset 0 the tail up to the end is taken with VnStringMiddle, where GetTextAdvance only
  // steps a pointer; offset 0 passes the string itself.
  VnString text = aOffset > 0 ? VnStringMiddle(aString, aOffset, VnGetStringLength(aString))
                              : aString;
  return VnParseFlowString(ResourcesFontHandle(_this), text, aWidth, aMaxNoOfRows,
                           reinterpret_cast<VnBidiContext*>(aBidi));
}

int32_t ResourcesFont_GetFlowTextAdvance(ResourcesFont* _this, VnString aFlowString) {
  // Checks only for an engine font; the flow string itself is handed to the engine unchecked.
  if (!_this->Handle) return 0;
  return VnGetFlowTextAdvance(ResourcesFontHandle(_this), aFlowString);
}

VN_DEFINE_CLASS(ResourcesFont, "Resources::Font", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
