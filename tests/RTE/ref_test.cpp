// Tests of property references: construction, comparison, the null
// reference, and the typed get and set operations for every value type.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/vntest.h"
#include "vnrte.h"

namespace {

// An object with one property of type T and counters of accessor calls.
template <typename T>
struct Holder {
  // Kept as the first member, so the XObject address handed to the accessors is also the address
  // of the whole holder.
  XObject base;
  T value;
  // Set by each accessor call to the object it received, so a test can check that the reference
  // passed its Object word through.
  XObject* lastObject;
  // The get and set counters start at zero because holders are value-initialized; the round trip
  // checks that each typed get or set reaches exactly one accessor.
  int gets;
  int sets;
};

template <typename T>
Holder<T>* HolderOf(XObject* aObject) {
  // This cast is valid only because base sits at offset zero of Holder.
  return reinterpret_cast<Holder<T>*>(aObject);
}

template <typename T>
T GetProperty(XObject* aObject) {
  // Reached through the reference's getter word; it records the object and counts the call before
  // returning the stored value.
  Holder<T>* h = HolderOf<T>(aObject);
  h->lastObject = aObject;
  h->gets++;
  return h->value;
}

template <typename T>
void SetProperty(XObject* aObject, T aValue) {
  Holder<T>* h = HolderOf<T>(aObject);
  h->lastObject = aObject;
  h->sets++;
  h->value = aValue;
}

template <typename T>
VnRef RefTo(Holder<T>* aHolder) {
  // Both accessors are stored as the generic VnRefProc; the round trip checks that the typed get
  // and set reach them with the right object and value.
  return VnNewRef(&aHolder->base, reinterpret_cast<VnRefProc>(&GetProperty<T>),
                  reinterpret_cast<VnRefProc>(&SetProperty<T>));
}

// Bitwise equality: exact for integers, pointers, records and floats alike.
template <typename T>
bool SameBits(const T& a, const T& b) {
  // memcmp tells -0.0f from 0.0f and needs no operator== for records such as VnPoint or VnSlot.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
void CheckRoundTrip(const char* aName, T (*aGet)(VnRef), void (*aSet)(VnRef, T), T aFirst,
                    T aSecond) {
  SCOPED_TRACE(aName);
  // Value-initialized so that gets, sets and lastObject start at zero and null.
  Holder<T> h{};
  h.value = aFirst;
  const VnRef ref = RefTo(&h);

  const T got = aGet(ref);
  EXPECT_TRUE(SameBits(got, aFirst));
  EXPECT_EQ(h.gets, 1);
  EXPECT_EQ(h.sets, 0);
  EXPECT_EQ(h.lastObject, &h.base);

  // Cleared so that the check below proves the setter saw the object, not just the earlier getter.
  h.lastObject = nullptr;
  aSet(ref, aSecond);
  EXPECT_TRUE(SameBits(h.value, aSecond));
  EXPECT_EQ(h.gets, 1);
  EXPECT_EQ(h.sets, 1);
  EXPECT_EQ(h.lastObject, &h.base);

  // A second get must return the value just set, which raises gets to 2 while sets stays at 1.
  EXPECT_TRUE(SameBits(aGet(ref), aSecond));
  EXPECT_EQ(h.gets, 2);
}

// For example, CHECK_REF_OPS(Int8, int8_t, a, b) becomes CheckRoundTrip<int8_t>("Int8",
// VnOnGetInt8, VnOnSetInt8, a, b).
#define CHECK_REF_OPS(aName, aType, aFirst, aSecond) \
  CheckRoundTrip<aType>(#aName, VnOnGet##aName, VnOnSet##aName, aFirst, aSecond)

void SomeSlot(XObject*, XObject*) {}

TEST(Ref, NewRefHoldsObjectGetterAndSetter) {
  Holder<int32_t> h{};
  const VnRef ref = RefTo(&h);
  EXPECT_EQ(ref.Object, &h.base);
  EXPECT_EQ(ref.OnGet, reinterpret_cast<VnRefProc>(&GetProperty<int32_t>));
  EXPECT_EQ(ref.OnSet, reinterpret_cast<VnRefProc>(&SetProperty<int32_t>));
  // Two references built separately from the same holder compare as 0, meaning equal.
  EXPECT_EQ(VnCompRef(ref, RefTo(&h)), 0);
}

TEST(Ref, CompareDetectsEveryDifferingWord) {
  Holder<int32_t> h{}, other{};
  const VnRef ref = RefTo(&h);
  // Each copy differs from ref in exactly one word, so each comparison tests one word alone.
  VnRef otherObject = ref, otherGetter = ref, otherSetter = ref;
  otherObject.Object = &other.base;
  otherGetter.OnGet = reinterpret_cast<VnRefProc>(&GetProperty<int16_t>);
  otherSetter.OnSet = reinterpret_cast<VnRefProc>(&SetProperty<int16_t>);
  EXPECT_EQ(VnCompRef(ref, otherObject), 1);
  EXPECT_EQ(VnCompRef(ref, otherGetter), 1);
  EXPECT_EQ(VnCompRef(ref, otherSetter), 1);
  // The result is 1 whichever side holds the difference, so the comparison gives no ordering.
  EXPECT_EQ(VnCompRef(otherSetter, ref), 1);
  EXPECT_EQ(VnCompRef(VnNullRef, VnNullRef), 0);
  EXPECT_EQ(VnCompRef(VnNullRef, ref), 1);
}

TEST(Ref, NullReference) {
  EXPECT_EQ(VnNullRef.Object, nullptr);
  EXPECT_EQ(VnNullRef.OnGet, nullptr);
  EXPECT_EQ(VnNullRef.OnSet, nullptr);
  EXPECT_EQ(VnIsRefNull(VnNullRef), 1);
  // A reference counts as null only when all three words are null; any single non-null word makes
  // it non-null.
  EXPECT_EQ(VnIsRefNull(VnNewRef(nullptr, nullptr, nullptr)), 1);

  Holder<int32_t> h{};
  const VnRefProc getter = reinterpret_cast<VnRefProc>(&GetProperty<int32_t>);
  EXPECT_EQ(VnIsRefNull(VnNewRef(nullptr, getter, nullptr)), 0);
  EXPECT_EQ(VnIsRefNull(VnNewRef(nullptr, nullptr, getter)), 0);
  EXPECT_EQ(VnIsRefNull(VnNewRef(&h.base, nullptr, nullptr)), 0);
}

TEST(Ref, GetAndSetPassValuesOfEveryTypeUnchanged) {
  // The first element is a tag, so the string value handed through the reference is text + 1.
  static VnChar text[] = {VN_STRING_TAG_OWNED, u'a', u'b', 0};
  static const VnMethodTable someClass{};
  static const VnMethodTable otherClass{};
  Holder<int32_t> someObject{}, otherObject{};
  const VnSlot slot{&someObject.base, &SomeSlot};

  CHECK_REF_OPS(Int8, int8_t, INT8_MIN, INT8_MAX);
  CHECK_REF_OPS(Int16, int16_t, INT16_MIN, (int16_t)-2);
  CHECK_REF_OPS(Int32, int32_t, INT32_MIN, INT32_MAX);
  CHECK_REF_OPS(Int64, int64_t, INT64_MIN, (int64_t)0x123456789ABCDEF0ll);
  CHECK_REF_OPS(UInt8, uint8_t, (uint8_t)0xFF, (uint8_t)0x80);
  CHECK_REF_OPS(UInt16, uint16_t, (uint16_t)0xFFFF, (uint16_t)0x8001);
  CHECK_REF_OPS(UInt32, uint32_t, 0xFFFFFFFFu, 0x80000001u);
  CHECK_REF_OPS(UInt64, uint64_t, UINT64_MAX, (uint64_t)0x8000000000000001ull);
  CHECK_REF_OPS(Bool, VnBool, (VnBool)1, (VnBool)0);
  // 1.0e-40f is subnormal; together with -0.0f it shows that the float's bits pass through
  // unchanged.
  CHECK_REF_OPS(Float, float, -0.0f, 1.0e-40f);
  CHECK_REF_OPS(Char, VnChar, u'\uFFFF', u'\u20AC');
  // The very string pointer goes through: no sharing, no copy.
  CHECK_REF_OPS(String, VnString, text + 1, (VnString) nullptr);
  CHECK_REF_OPS(Point, VnPoint, (VnPoint{INT32_MIN, 7}), (VnPoint{-1, INT32_MAX}));
  CHECK_REF_OPS(Rect, VnRect, (VnRect{1, 2, 3, 4}), (VnRect{INT32_MIN, -2, INT32_MAX, 0}));
  CHECK_REF_OPS(Color, VnColor, (VnColor{1, 2, 3, 4}), (VnColor{255, 0, 128, 255}));
  CHECK_REF_OPS(Enum, VnEnum, (VnEnum)3, (VnEnum)0xFFFFFFFF);
  CHECK_REF_OPS(Set, VnSet, (VnSet)0x80000001, (VnSet)0);
  CHECK_REF_OPS(Object, XObject*, &someObject.base, &otherObject.base);
  CHECK_REF_OPS(Slot, VnSlot, slot, (VnSlot{nullptr, nullptr}));
  CHECK_REF_OPS(LangId, VnLanguage, (VnLanguage)0, (VnLanguage)0x7FFFFFFF);
  CHECK_REF_OPS(StylesSet, VnStyles, (VnStyles)0xA5A5A5A5, (VnStyles)1);
  CHECK_REF_OPS(Class, VnClass, &someClass, &otherClass);
  CHECK_REF_OPS(Handle, VnHandle, (VnHandle)UINTPTR_MAX, (VnHandle)0x1234);
}

TEST(Ref, ReferenceIsThreeNativeWords) {
  // Object, OnGet and OnSet follow each other in order, each one pointer wide, so a 32-bit build
  // gives 12 bytes.
  EXPECT_EQ(offsetof(VnRef, Object), 0u);
  EXPECT_EQ(offsetof(VnRef, OnGet), sizeof(void*));
  EXPECT_EQ(offsetof(VnRef, OnSet), 2 * sizeof(void*));
  EXPECT_EQ(sizeof(VnRef), 3 * sizeof(void*));
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnRef), 12u);
#endif
}

// Accessors for the stack-check test: they count the calls that got
// through the check.
int gAccessorCalls = 0;
// Returns the running count, so the first get that passes the stack check yields 1.
int32_t CountingGetter(XObject*) { return ++gAccessorCalls; }
void CountingSetter(XObject*, int32_t) { ++gAccessorCalls; }

TEST(Ref, GetAndSetCheckTheStackBeforeCallingTheAccessor) {
  const VnRef ref = VnNewRef(nullptr, reinterpret_cast<VnRefProc>(&CountingGetter),
                             reinterpret_cast<VnRefProc>(&CountingSetter));
  // A registered range that does not hold this thread's stack.
  static char elsewhere[16];
  // The range is saved so that it can be restored; while it is changed, later checked operations
  // would panic too.
  const uintptr_t start = VnStackStartAddress;
  const uintptr_t end = VnStackEndAddress;
  VnStackStartAddress = reinterpret_cast<uintptr_t>(elsewhere);
  VnStackEndAddress = reinterpret_cast<uintptr_t>(elsewhere + sizeof elsewhere);
  vntest::ClearConsole();
  gAccessorCalls = 0;
  VN_EXPECT_PANIC((void)VnOnGetInt32(ref));
  VN_EXPECT_PANIC(VnOnSetInt32(ref, 1));
  VnStackStartAddress = start;
  VnStackEndAddress = end;
  EXPECT_EQ(gAccessorCalls, 0);
  // rfind from position 0 matches only at the start, so the console must begin with the 395 error
  // line.
  EXPECT_EQ(vntest::TakeConsole().rfind("VNTR ERROR: code: 395\r\n", 0), 0u);

  // With the previous range back, the accessors are reached.
  EXPECT_EQ(VnOnGetInt32(ref), 1);
  VnOnSetInt32(ref, 5);
  // One getter call and one setter call got through after the restore, giving 2.
  EXPECT_EQ(gAccessorCalls, 2);
}

}  // namespace
