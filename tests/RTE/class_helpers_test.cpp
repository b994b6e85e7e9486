// The class-declaration helpers: computed boundaries, inherited and
// overridden slots, super calls to the nearest override, typed slots and
// property references, checked casts, and the census catching what no
// compiler sees (a forgotten VnInitObjectClass or embedded __Init).
#include <gtest/gtest.h>

#include "support/vnclass_census.h"
#include "support/vnobject_testclasses.h"

// A small hierarchy with three levels of slots: Shape introduces Area and
// Name, Box overrides Area and adds Grow, Cube adds nothing but overrides
// Name; Crate overrides nothing at all.
struct HelperShape {
  // Members are declared in the order embedded, objects, slots, references, strings, plain data;
  // the first test expects the six Bounds to be these members' offsets in that order.
  XObject _Super;
  TestLeaf Leaf;          // embedded
  XObject* Other;         // object reference
  VnSlot OnChange;        // slot
  VnRefOf<int32_t> Link;  // property reference
  VnString Caption;       // string
  int32_t Side;           // plain data
};
// Only the two embedded leaves need following at this level; Depth is plain data.
struct HelperBox {
  HelperShape _Super;
  TestLeaf Lid;
  TestLeaf Bottom;
  int32_t Depth;
};
// Adds only a counter that HelperCube_Name increments.
struct HelperCube {
  HelperBox _Super;
  int32_t Calls;
};
// Adds no members and overrides no slot, yet it is still defined as a class of its own.
struct HelperCrate {
  HelperCube _Super;
};

// The order of these pointers is the order of the slot words in the class table: Area, then Name.
struct HelperShapeMethods {
  int32_t (*Area)(HelperShape* _this);
  int32_t (*Name)(HelperShape* _this);
};
// Deriving appends Grow after the inherited Area and Name, giving Box three slots.
struct HelperBoxMethods : HelperShapeMethods {
  void (*Grow)(HelperBox* _this, int32_t aBy);
};
// Shape and Box introduce slot structs; Cube and Crate reuse the one of their base.
VN_DECLARE_CLASS_METHODS(HelperShape, XObject, HelperShapeMethods);
VN_DECLARE_CLASS_METHODS(HelperBox, HelperShape, HelperBoxMethods);
VN_DECLARE_CLASS(HelperCube, HelperBox);
VN_DECLARE_CLASS(HelperCrate, HelperCube);

// Declared ahead because the slot lists below name these functions before their bodies.
int32_t HelperShape_Area(HelperShape* _this);
int32_t HelperShape_Name(HelperShape* _this);
// An override keeps the Shape signature of the slot it replaces and downcasts inside.
int32_t HelperBox_Area(HelperShape* aThis);
void HelperBox_Grow(HelperBox* _this, int32_t aBy);
int32_t HelperCube_Name(HelperShape* aThis);
// Each list assigns only what the class introduces or overrides; unassigned slots keep the base's
// pointer, as the static_asserts in the second test confirm.
VN_CLASS_SLOTS(HelperShape, m.Area = HelperShape_Area; m.Name = HelperShape_Name;);
VN_CLASS_SLOTS(HelperBox, m.Area = HelperBox_Area; m.Grow = HelperBox_Grow;);
VN_CLASS_SLOTS(HelperCube, m.Name = HelperCube_Name;);

// With the initial Side of 3, this gives 9.
int32_t HelperShape_Area(HelperShape* _this) { return _this->Side * _this->Side; }
int32_t HelperShape_Name(HelperShape*) { return 1; }
int32_t HelperBox_Area(HelperShape* aThis) {
  HelperBox* _this = VnDown<HelperBox>(aThis);
  // Shape's Area through the super slots, times Depth: 3 × 3 × 2 = 18 for a fresh box.
  return VnSuperSlots<HelperBox>().Area(aThis) * _this->Depth;
}
void HelperBox_Grow(HelperBox* _this, int32_t aBy) { _this->Depth += aBy; }
int32_t HelperCube_Name(HelperShape* aThis) {
  VnDown<HelperCube>(aThis)->Calls++;
  // Counts each call and adds 10 to Shape's Name, giving 11.
  return 10 + VnSuperSlots<HelperCube>().Name(aThis);
}

// Slot methods and a property of the shape.
void HelperShape_Changed(HelperShape* _this, XObject* aSender) {
  // A null sender adds 1; any other sender adds 100.
  _this->Side += aSender ? 100 : 1;
}
int32_t HelperShape_OnGetSide(HelperShape* _this) { return _this->Side; }
void HelperShape_OnSetSide(HelperShape* _this, int32_t aValue) { _this->Side = aValue; }

// The base is initialised first, then the class word, then the embedded leaf with 7, which becomes
// its Id, and the plain data last.
void HelperShape__Init(HelperShape* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Leaf, _this, 7);
  _this->Side = 3;
}
void HelperShape__ReInit(HelperShape* _this) { VnReInitSuper(_this); }
// Releases this level's class word and members before handing on to the base.
void HelperShape__Done(HelperShape* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Leaf);
  VnDoneSuper(_this);
}
void HelperBox__Init(HelperBox* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->Lid, _this);
  VnInitMember(&_this->Bottom, _this);
  _this->Depth = 2;
}
void HelperBox__ReInit(HelperBox* _this) { VnReInitSuper(_this); }
// Members are released in the reverse order of their initialisation.
void HelperBox__Done(HelperBox* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Bottom);
  VnDoneMember(&_this->Lid);
  VnDoneSuper(_this);
}
// Nothing of its own to initialise beyond the class word.
void HelperCube__Init(HelperCube* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void HelperCube__ReInit(HelperCube* _this) { VnReInitSuper(_this); }
void HelperCube__Done(HelperCube* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
void HelperCrate__Init(HelperCrate* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void HelperCrate__ReInit(HelperCrate* _this) { VnReInitSuper(_this); }
void HelperCrate__Done(HelperCrate* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

// The member names listed per category are what Bounds is computed from.
VN_DEFINE_CLASS(HelperShape, "Helper::Shape", VN_EMBEDDED(Leaf), VN_OBJECTS(Other),
                VN_SLOTS(OnChange), VN_REFS(Link), VN_STRINGS(Caption));
VN_DEFINE_CLASS(HelperBox, "Helper::Box", VN_EMBEDDED(Lid, Bottom), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
// With every category empty, this class's Bounds are all 0.
VN_DEFINE_CLASS(HelperCube, "Helper::Cube", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
VN_DEFINE_CLASS(HelperCrate, "Helper::Crate", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

// Classes with the mistakes no compiler sees.
struct HelperNoClassWord {
  XObject _Super;
  int32_t Value;
};
struct HelperNoMemberInit {
  XObject _Super;
  TestLeaf First;
  TestLeaf Second;
};
struct HelperForeignOwner {
  XObject _Super;
  TestLeaf Leaf;
};
VN_DECLARE_CLASS(HelperNoClassWord, XObject);
VN_DECLARE_CLASS(HelperNoMemberInit, XObject);
VN_DECLARE_CLASS(HelperForeignOwner, XObject);

void HelperNoClassWord__Init(HelperNoClassWord* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);  // VnInitObjectClass forgotten
}
void HelperNoClassWord__ReInit(HelperNoClassWord*) {}
void HelperNoClassWord__Done(HelperNoClassWord* _this) { VnDoneSuper(_this); }
void HelperNoMemberInit__Init(HelperNoMemberInit* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->First, _this);  // Second forgotten
}
void HelperNoMemberInit__ReInit(HelperNoMemberInit*) {}
void HelperNoMemberInit__Done(HelperNoMemberInit* _this) { VnDoneSuper(_this); }
void HelperForeignOwner__Init(HelperForeignOwner* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  TestLeaf__Init(&_this->Leaf, nullptr, 0);  // no owner link
}
void HelperForeignOwner__ReInit(HelperForeignOwner*) {}
void HelperForeignOwner__Done(HelperForeignOwner* _this) { VnDoneSuper(_this); }
VN_DEFINE_CLASS(HelperNoClassWord, "Helper::NoClassWord", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
VN_DEFINE_CLASS(HelperNoMemberInit, "Helper::NoMemberInit", VN_EMBEDDED(First, Second),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());
VN_DEFINE_CLASS(HelperForeignOwner, "Helper::ForeignOwner", VN_EMBEDDED(Leaf), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

namespace {

using ClassHelpers = vnobj::ObjectTest;

TEST_F(ClassHelpers, BoundariesAreComputedFromTheNamedMembers) {
  // Shape has one member per category, so each of the six bounds is that member's offset.
  const VnMethodTable& shape = *VN_CLASS(HelperShape);
  const uint32_t expected[6] = {
      (uint32_t)offsetof(HelperShape, Leaf),     (uint32_t)offsetof(HelperShape, Other),
      (uint32_t)offsetof(HelperShape, OnChange), (uint32_t)offsetof(HelperShape, Link),
      (uint32_t)offsetof(HelperShape, Caption),  (uint32_t)offsetof(HelperShape, Side)};
  for (int i = 0; i < 6; i++) EXPECT_EQ(shape.Bounds[i], expected[i]) << "b" << i;
  // A level that only embeds: its other ranges are empty at the plain data.
  const VnMethodTable& box = *VN_CLASS(HelperBox);
  // Lid follows the base directly, so the embedded range begins at sizeof(HelperShape).
  EXPECT_EQ(box.Bounds[0], sizeof(HelperShape));
  EXPECT_EQ(box.Bounds[1], offsetof(HelperBox, Depth));
  EXPECT_EQ(box.Bounds[5], offsetof(HelperBox, Depth));
  // A level without followed members stores 0 six times.
  for (uint32_t bound : VN_CLASS(HelperCube)->Bounds) EXPECT_EQ(bound, 0u);
  // Base links the table to the parent's, and InstanceSize covers the whole struct, base included.
  EXPECT_EQ(box.Base, VN_CLASS(HelperShape));
  EXPECT_EQ(box.InstanceSize, sizeof(HelperBox));
}

TEST_F(ClassHelpers, SlotsAreInheritedAndOverriddenByName) {
  // The counts include inherited slots: Box has Shape's two plus Grow, Crate inherits all three,
  // and TestLeaf has none.
  static_assert(VnSlotCount<HelperShape>() == 2 && VnSlotCount<HelperBox>() == 3 &&
                VnSlotCount<HelperCrate>() == 3 && VnSlotCount<TestLeaf>() == 0);
  static_assert(VnSlotsOf<HelperBox>.Name == HelperShape_Name);  // inherited
  static_assert(VnSlotsOf<HelperCube>.Area == HelperBox_Area);   // inherited two levels
  static_assert(VnSlotsOf<HelperCrate>.Name == HelperCube_Name); // a class that adds nothing
  static_assert(VnSlotsOf<HelperCrate>.Grow == HelperBox_Grow);

  // The init chain leaves Side at 3 and Depth at 2.
  HelperCrate* crate = VnNew<HelperCrate>();
  HelperShape* shape = VnBase<HelperShape>(crate);
  // Box's Area reaches Shape's through the super call; Cube's Name reaches Shape's.
  EXPECT_EQ(VnSlots<HelperShape>(shape).Area(shape), 3 * 3 * 2);
  EXPECT_EQ(VnSlots<HelperShape>(shape).Name(shape), 11);
  // Grow raises Depth to 3, so Area becomes 3 × 3 × 3.
  VnSlots<HelperBox>(crate).Grow(VnBase<HelperBox>(crate), 1);
  EXPECT_EQ(VnSlots<HelperShape>(crate).Area(shape), 27);
  // Only the Name call above went through Cube's override.
  EXPECT_EQ(crate->_Super.Calls, 1);

  // The table: the slots follow word 13 in the slot struct's order and end
  // with a null word; the lifecycle entries are the class's own.
  const void* const* words = reinterpret_cast<const void* const*>(
      reinterpret_cast<const uint8_t*>(VN_CLASS(HelperCrate)) + sizeof(VnMethodTable));
  EXPECT_EQ(words[0], reinterpret_cast<const void*>(&HelperBox_Area));
  EXPECT_EQ(words[1], reinterpret_cast<const void*>(&HelperCube_Name));
  EXPECT_EQ(words[2], reinterpret_cast<const void*>(&HelperBox_Grow));
  EXPECT_EQ(words[3], nullptr);
  // Even a class that adds nothing has its own _Init entry.
  EXPECT_NE(VN_CLASS(HelperCrate)->_Init, VN_CLASS(HelperCube)->_Init);
}

TEST_F(ClassHelpers, LifecycleFollowsTheLevels) {
  HelperBox* box = VnNew<HelperBox>(5);
  EXPECT_EQ(VnObj(box)->_Class, VN_CLASS(HelperBox));
  // Lid's owner is the box itself, and the Shape level gave Leaf the Id 7.
  EXPECT_EQ(box->Lid._Super._Owner, VnObj(box));
  EXPECT_EQ(box->_Super.Leaf.Id, 7);
  // VnCast returns the object for its own class, and nullptr both for a class it does not belong
  // to (here the derived Cube) and for a null object.
  EXPECT_EQ(VnCast<HelperBox>(VnObj(box)), box);
  EXPECT_EQ(VnCast<HelperCube>(VnObj(box)), nullptr);
  EXPECT_EQ(VnCast<HelperBox>(static_cast<XObject*>(nullptr)), nullptr);
}

TEST_F(ClassHelpers, TypedSlotsAndReferences) {
  HelperBox* box = VnNew<HelperBox>();
  // The box is locked before the collection run at the end of this test.
  Lock(VnObj(box));
  HelperShape* shape = VnBase<HelperShape>(box);
  // A slot to a base-class method of a derived object.
  VnSlot slot = VN_SLOT(box, HelperShape_Changed);
  EXPECT_EQ(slot.Object, VnObj(box));
  // A null sender adds 1 to the initial Side of 3.
  VnSignal(slot, nullptr);
  EXPECT_EQ(shape->Side, 4);
  // Two slots built from the same object and method compare equal.
  EXPECT_EQ(VnCompSlot(slot, VN_SLOT(box, HelperShape_Changed)), 0);

  VnRefOf<int32_t> side = VN_REF(box, HelperShape_OnGetSide, HelperShape_OnSetSide);
  VnOnSet(side, 12);
  EXPECT_EQ(VnOnGet(side), 12);
  // The typed reference and its untyped form read and write the same property.
  EXPECT_EQ(VnOnGetInt32(side.Untyped()), 12);  // the runtime's untyped operations agree
  VnOnSetInt32(side.Untyped(), 13);
  EXPECT_EQ(shape->Side, 13);
  EXPECT_EQ(VnCompRef(side.Untyped(), VN_REF(box, HelperShape_OnGetSide,
                                             HelperShape_OnSetSide).Untyped()), 0);
  // A reference member is followed by the collector like a VnRef.
  HelperShape* other = VnNew<HelperShape>();
  shape->Link = VN_REF(other, HelperShape_OnGetSide, HelperShape_OnSetSide);
  VnReclaimMemory();
  EXPECT_EQ(VnOnGet(shape->Link), 3);
}

TEST_F(ClassHelpers, ADowncastToAnotherClassPanics) {
  // Downcast checks may be compiled out, leaving nothing to test.
  if (!VN_CHECK_DOWNCASTS) GTEST_SKIP() << "the board build does not check downcasts";
  HelperShape* shape = VnNew<HelperShape>();
  vntest::ClearConsole();
  // A plain shape is no box, so the checked downcast must panic and print a fatal error line.
  VN_EXPECT_PANIC(VnDown<HelperBox>(shape));
  EXPECT_NE(vnobj::TakeLines().find("[FATAL ERROR] Object"), std::string::npos);
}

TEST_F(ClassHelpers, CensusPassesSoundClassesAndNamesTheMistakes) {
  // The sound classes, these and the shared test classes, must pass the census without any
  // problem.
  vntest::ClassCensus({VN_CENSUS(HelperShape), VN_CENSUS(HelperBox), VN_CENSUS(HelperCube),
                       VN_CENSUS(HelperCrate), VN_CENSUS(TestLeaf), VN_CENSUS(TestNode),
                       VN_CENSUS(TestDerived), VN_CENSUS(TestPlain)});
  struct Case {
    vntest::CensusEntry Entry;
    const char* Problem;
  };
  // Each faulty class must report at least one problem, and the first must name its mistake.
  for (const Case& c : {Case{VN_CENSUS(HelperNoClassWord), "VnInitObjectClass missing"},
                        Case{VN_CENSUS(HelperNoMemberInit), "is not initialised"},
                        Case{VN_CENSUS(HelperForeignOwner), "is not owned by the object"}}) {
    const std::vector<std::string> problems = vntest::CensusOf(c.Entry);
    ASSERT_FALSE(problems.empty()) << c.Entry.Class->Name;
    EXPECT_NE(problems[0].find(c.Problem), std::string::npos) << problems[0];
  }
  // The census writes its findings to the console; clearing it keeps them out of later tests.
  vntest::ClearConsole();
}

}  // namespace
