/*
 * Property references: an object with its property's getter and setter,
 * through which generated code reads and writes a property of an object
 * whose class it does not know.
 *
 * The accessors are stored in their generic form and cast back to the
 * typed form of the property when called. The get and set operations do
 * nothing but call them: no null test, no string sharing, no notification.
 */
#include "vnrte.h"

const VnRef VnNullRef = {nullptr, nullptr, nullptr};

VnRef VnNewRef(XObject* aObject, VnRefProc aOnGet, VnRefProc aOnSet) {
  return VnRef{aObject, aOnGet, aOnSet};
}

int32_t VnCompRef(VnRef aRef1, VnRef aRef2) {
  return aRef1.Object == aRef2.Object && aRef1.OnGet == aRef2.OnGet &&
                 aRef1.OnSet == aRef2.OnSet
             ? 0
             : 1;
}

VnBool VnIsRefNull(VnRef aRef) {
  return aRef.Object == nullptr && aRef.OnGet == nullptr && aRef.OnSet == nullptr;
}

namespace {

template <typename T>
inline T GetThroughRef(VnRef aRef) {
  VnStackCheck();
  return reinterpret_cast<T (*)(XObject*)>(aRef.OnGet)(aRef.Object);
}

template <typename T>
inline void SetThroughRef(VnRef aRef, T aValue) {
  VnStackCheck();
  reinterpret_cast<void (*)(XObject*, T)>(aRef.OnSet)(aRef.Object, aValue);
}

}  // namespace

#define VN_DEFINE_REF_OPS(aName, aType)                                             \
  aType VnOnGet##aName(VnRef aRef) { return GetThroughRef<aType>(aRef); }           \
  void VnOnSet##aName(VnRef aRef, aType aValue) { SetThroughRef<aType>(aRef, aValue); }

VN_DEFINE_REF_OPS(Int8, int8_t)
VN_DEFINE_REF_OPS(Int16, int16_t)
VN_DEFINE_REF_OPS(Int32, int32_t)
VN_DEFINE_REF_OPS(Int64, int64_t)
VN_DEFINE_REF_OPS(UInt8, uint8_t)
VN_DEFINE_REF_OPS(UInt16, uint16_t)
VN_DEFINE_REF_OPS(UInt32, uint32_t)
VN_DEFINE_REF_OPS(UInt64, uint64_t)
VN_DEFINE_REF_OPS(Bool, VnBool)
VN_DEFINE_REF_OPS(Float, float)
VN_DEFINE_REF_OPS(Char, VnChar)
VN_DEFINE_REF_OPS(String, VnString)
VN_DEFINE_REF_OPS(Point, VnPoint)
VN_DEFINE_REF_OPS(Rect, VnRect)
VN_DEFINE_REF_OPS(Color, VnColor)
VN_DEFINE_REF_OPS(Enum, VnEnum)
VN_DEFINE_REF_OPS(Set, VnSet)
VN_DEFINE_REF_OPS(Object, XObject*)
VN_DEFINE_REF_OPS(Slot, VnSlot)
VN_DEFINE_REF_OPS(LangId, VnLanguage)
VN_DEFINE_REF_OPS(StylesSet, VnStyles)
VN_DEFINE_REF_OPS(Class, VnClass)
VN_DEFINE_REF_OPS(Handle, VnHandle)
