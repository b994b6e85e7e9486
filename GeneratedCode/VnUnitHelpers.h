/*
 * Typed conveniences the application's units share: setting a view's
 * bounds and layout, adding a view to a group, loading a font or a bitmap
 * resource, reading a touch handler's press state, clamping a value and
 * storing a property that observers follow.
 * Each stands for the one class-library call it forwards to; a unit takes
 * them with `using namespace VnUnit;`.
 */
#ifndef GENERATEDCODE_VNUNITHELPERS_H
#define GENERATEDCODE_VNUNITHELPERS_H

#include "Core.h"
#include "Resources.h"

namespace VnUnit {

template <class TView>
inline VnRect BoundsOf(TView* aView) {
  return VnBase<CoreRectView>(aView)->Bounds;
}

template <class TView>
inline void SetBounds(TView* aView, VnRect aBounds) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aView), aBounds);
}

template <class TView>
inline void SetBounds(TView* aView, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  SetBounds(aView, VnNewRect(aX1, aY1, aX2, aY2));
}

template <class TView>
inline void SetLayout(TView* aView, VnSet aLayout) {
  CoreView_OnSetLayout(VnBase<CoreView>(aView), aLayout);
}

/* Adds aView to aGroup at the top of the stack. */
template <class TGroup, class TView>
inline void AddTo(TGroup* aGroup, TView* aView) {
  CoreGroup__Add(VnBase<CoreGroup>(aGroup), VnBase<CoreView>(aView), 0);
}

/* The group lays out and redraws its views on the next update. */
template <class TGroup>
inline void RequestUpdate(TGroup* aGroup) {
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(aGroup));
}

inline ResourcesFont* Font(const VnVariantTable* aResource) {
  return VnLoadResourceOf<ResourcesFont>(aResource);
}
inline ResourcesFont* Font(const VnVariantTable& aResource) { return Font(&aResource); }

inline ResourcesBitmap* Bitmap(const VnVariantTable* aResource) {
  return VnLoadResourceOf<ResourcesBitmap>(aResource);
}
inline ResourcesBitmap* Bitmap(const VnVariantTable& aResource) { return Bitmap(&aResource); }

/* The handler's four corners on a rectangle, first corner top left, then
   clockwise. */
inline void SetQuadRect(CoreSimpleTouchHandler* aHandler, VnRect aRect) {
  CoreQuadView* quad = VnBase<CoreQuadView>(aHandler);
  CoreQuadView__OnSetPoint1(quad, VnNewPoint(aRect.X1, aRect.Y1));
  CoreQuadView__OnSetPoint2(quad, VnNewPoint(aRect.X2, aRect.Y1));
  CoreQuadView__OnSetPoint3(quad, VnNewPoint(aRect.X2, aRect.Y2));
  CoreQuadView__OnSetPoint4(quad, VnNewPoint(aRect.X1, aRect.Y2));
}

/* The handler's finger is down within its quad; came up within it. */
inline bool PressedInside(const CoreSimpleTouchHandler* aHandler) {
  return aHandler->Down && aHandler->Inside;
}
inline bool PressedInside(const CoreSimpleTouchHandler& aHandler) { return PressedInside(&aHandler); }
inline bool ReleasedInside(const CoreSimpleTouchHandler* aHandler) {
  return !aHandler->Down && aHandler->Inside;
}
inline bool ReleasedInside(const CoreSimpleTouchHandler& aHandler) { return ReleasedInside(&aHandler); }

/* aValue kept within aMin..aMax (aMin wins where the range is empty). */
inline int32_t Clamp(int32_t aValue, int32_t aMin, int32_t aMax) {
  return aValue < aMin ? aMin : aValue > aMax ? aMax : aValue;
}
inline float Clamp(float aValue, float aMin, float aMax) {
  return aValue < aMin ? aMin : aValue > aMax ? aMax : aValue;
}

/* Stores a changed value and notifies the observers of its reference;
   an equal value changes nothing and tells no one. */
inline void StoreAndNotify(int32_t* aField, int32_t aValue, VnRefOf<int32_t> aRef) {
  if (*aField == aValue) return;
  *aField = aValue;
  VnNotifyRefObservers(aRef.Untyped(), 0);
}

}  // namespace VnUnit

#endif  // GENERATEDCODE_VNUNITHELPERS_H
