// Objects: record figures, the class helpers and virtual methods, creation,
// locks, casts, auto objects, object variants, re-initialisation, the stack
// check, the profiler statistics and the memory statistics counters.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/vnobject_testclasses.h"

// The application supplies the class of its root object.
VnClass VnApplicationClass = VN_CLASS(TestNode);

namespace {

using vnobj::gDone;
using vnobj::gReInit;
using vnobj::NewDerived;
using vnobj::NewNode;
using vnobj::NewPlain;
using vnobj::X;

class Objects : public vnobj::ObjectTest {};

// Takes every byte of the heap; FreeAll gives them back.
std::vector<void*> ExhaustHeap() {
  std::vector<void*> blocks;
  // Sizes halve from 1 MiB down to 1 byte, and at each size blocks are taken until VnAlloc returns
  // null. When the loop ends, not even a one-byte request can succeed. Callers first shrink the
  // heap to 64 KiB with vntest::InitHeap, which keeps the block count small. Every block is kept
  // so FreeAll can return it.
  for (int32_t size = 1 << 20; size >= 1; size /= 2)
    while (void* block = VnAlloc(size)) blocks.push_back(block);
  return blocks;
}
void FreeAll(std::vector<void*>& aBlocks) {
  // Frees the blocks in allocation order and empties the vector, so a second call frees nothing.
  for (void* block : aBlocks) VnFree(block);
  aBlocks.clear();
}

// An address as the error lines print it.
std::string AddressText(const void* aAddress) {
  char text[32];
  // Prints uppercase hexadecimal padded with zeros to two digits per pointer byte, so on a 32-bit
  // build the address 0x1234 prints as 00001234. The 32-byte buffer also fits the 16 digits of a
  // 64-bit pointer plus the terminator.
  std::snprintf(text, sizeof text, "%0*" PRIXPTR, (int)(2 * sizeof(void*)),
                reinterpret_cast<uintptr_t>(aAddress));
  return text;
}

// The console of a panic that followed one error line.
void ExpectErrorAndPanic(int32_t aCode) {
  std::string console = vnobj::TakeLines();
  char expected[64];
  std::snprintf(expected, sizeof expected, "VNTR ERROR: code: %d", (int)aCode);
  // rfind at position 0 can only match at the start, so the console must begin with this error
  // line. Fields after the code, such as info1, are left unchecked by this prefix test.
  EXPECT_EQ(console.rfind(expected, 0), 0u) << console;
  // The panic line may come anywhere after the error line, but the leading newline requires it to
  // start a line of its own.
  EXPECT_NE(console.find("\nPANIC: System halted\n"), std::string::npos) << console;
}

// --- records and tables ------------------------------------------------------------

TEST(ObjectRecords, BoardFigures) {
#if UINTPTR_MAX == 0xFFFFFFFF
  // On a 32-bit build the object header is four words.
  EXPECT_EQ(sizeof(XObject), 16u);
  // Fourteen words in all: Magic, Name, Base and Variants come before InstanceSize at 16. The six
  // Bounds words fill 20 to 43. _Init, _ReInit and _Done sit at 44, 48 and 52, ending the table at
  // 56.
  EXPECT_EQ(sizeof(VnMethodTable), 14u * 4u);
  EXPECT_EQ(offsetof(VnMethodTable, InstanceSize), 16u);
  EXPECT_EQ(offsetof(VnMethodTable, Bounds), 20u);
  EXPECT_EQ(offsetof(VnMethodTable, _Init), 44u);
  EXPECT_EQ(offsetof(VnMethodTable, _Done), 52u);
  EXPECT_EQ(sizeof(VnObjectBlock), 4u);
  // One link word, the size of VnObjectBlock, sits in front of every object;
  // CreationZeroesLinksInitialisesAndCounts checks this through VnIsHeapPtr.
  EXPECT_EQ(VN_OBJECT_LINK_SIZE, 4u);
  EXPECT_EQ(sizeof(VnLockEntry), 12u);
  EXPECT_EQ(sizeof(VnAutoObjectEntry), 12u);
  EXPECT_EQ(sizeof(VnAutoObjectDescriptor), 12u);
  EXPECT_EQ(sizeof(VnStyleVariant), 8u);
  EXPECT_EQ(sizeof(VnProfilerEntry), 16u);
  // The strides of the collector's member ranges.
  EXPECT_EQ(sizeof(XObject*), 4u);
  // A slot is two words, a ref three and a string one. The Bounds differences in
  // GeneratedClassTables are whole multiples of these sizes.
  EXPECT_EQ(sizeof(VnSlot), 8u);
  EXPECT_EQ(sizeof(VnRef), 12u);
  EXPECT_EQ(sizeof(VnString), 4u);
#else
  // On other builds the test is skipped rather than failed, because every figure above assumes
  // 4-byte pointers.
  GTEST_SKIP() << "the board's figures hold on 32-bit builds";
#endif
}

TEST(ObjectRecords, RootClassTable) {
  // The root table has a magic word but no base, no variants and no member ranges, and its
  // instance is just the XObject header.
  EXPECT_EQ(__vmt_XObject.Magic, 0x434C4153u);
  EXPECT_STREQ(__vmt_XObject.Name, "XObject");
  EXPECT_EQ(__vmt_XObject.Base, nullptr);
  EXPECT_EQ(__vmt_XObject.Variants, nullptr);
  EXPECT_EQ(__vmt_XObject.InstanceSize, sizeof(XObject));
  for (uint32_t bound : __vmt_XObject.Bounds) EXPECT_EQ(bound, 0u);
  EXPECT_EQ(__vmt_XObject._Init, &XObject__Init);
  EXPECT_EQ(__vmt_XObject._ReInit, &XObject__ReInit);
  EXPECT_EQ(__vmt_XObject._Done, &XObject__Done);
  // XObjectClass is the address of the root table itself, so class comparisons by pointer agree
  // whichever of the two names is used.
  EXPECT_EQ(XObjectClass, &__vmt_XObject);
}

TEST(ObjectRecords, GeneratedClassTables) {
  const VnMethodTable& node = __vmt_TestNode;
  EXPECT_EQ(node.Magic, VN_CLASS_MAGIC);
  EXPECT_STREQ(node.Name, "Test::Node");
  EXPECT_EQ(node.Base, XObjectClass);
  EXPECT_EQ(node.Variants, nullptr);
  EXPECT_EQ(node.InstanceSize, sizeof(TestNode));
  // The six Bounds are offsets where consecutive member ranges start: embedded objects, object
  // pointers, slots, refs and strings. The last one marks the end at the first plain field, Id.
  // Each range runs up to the next bound.
  const uint32_t expected[6] = {
      (uint32_t)offsetof(TestNode, Leaf1), (uint32_t)offsetof(TestNode, Ref1),
      (uint32_t)offsetof(TestNode, Slot),  (uint32_t)offsetof(TestNode, Prop),
      (uint32_t)offsetof(TestNode, Str1),  (uint32_t)offsetof(TestNode, Id)};
  for (int i = 0; i < 6; i++) EXPECT_EQ(node.Bounds[i], expected[i]) << "b" << i;
  // The widths follow from the members: three embedded TestLeaf objects, two XObject pointers, one
  // VnSlot, one VnRef and two VnString.
  EXPECT_EQ(node.Bounds[1] - node.Bounds[0], 3 * sizeof(TestLeaf));
  EXPECT_EQ(node.Bounds[2] - node.Bounds[1], 2 * sizeof(XObject*));
  EXPECT_EQ(node.Bounds[3] - node.Bounds[2], sizeof(VnSlot));
  EXPECT_EQ(node.Bounds[4] - node.Bounds[3], sizeof(VnRef));
  EXPECT_EQ(node.Bounds[5] - node.Bounds[4], 2 * sizeof(VnString));

  // A derived class's ranges follow its base; an end of instance is 0.
  EXPECT_EQ(__vmt_TestDerived.Base, VN_CLASS(TestNode));
  // TestDerived's own ranges start where its TestNode part ends, and its end bound stops at Value.
  EXPECT_EQ(__vmt_TestDerived.Bounds[0], sizeof(TestNode));
  EXPECT_EQ(__vmt_TestDerived.Bounds[5], offsetof(TestDerived, Value));
  // TestPlain declares no ranges, so every bound is zero. The static_assert shows that a range
  // ending at the instance end is also encoded as 0.
  for (uint32_t bound : __vmt_TestPlain.Bounds) EXPECT_EQ(bound, 0u);
  static_assert(VnBound(sizeof(TestPlain), sizeof(TestPlain)) == 0);
}

// --- virtual methods ------------------------------------------------------------------

}  // namespace

// Classes live at namespace scope: their declarations specialise the class records.
struct DemoShape {
  // The base part is always the first member, so a DemoBox, its DemoShape part and its XObject
  // header share one address.
  XObject _Super;
  int32_t Side;
};
struct DemoBox {
  DemoShape _Super;
  int32_t Depth;
};
struct DemoShapeMethods {
  // Each slot is a function pointer in a struct placed right after the method table.
  // DemoBoxMethods inherits the Area slot, so both classes keep Area in the same first word.
  int32_t (*Area)(DemoShape* _this);
};
struct DemoBoxMethods : DemoShapeMethods {
  void (*Grow)(DemoBox* _this, int32_t aBy);
};
VN_DECLARE_CLASS_METHODS(DemoShape, XObject, DemoShapeMethods);
VN_DECLARE_CLASS_METHODS(DemoBox, DemoShape, DemoBoxMethods);

int32_t DemoShape_Area(DemoShape* _this);
int32_t DemoBox_Area(DemoShape* aThis);  // override: typed on the introducing class
void DemoBox_Grow(DemoBox* _this, int32_t aBy);
// DemoBox stores its own Area in the inherited slot. That is how callers that only know DemoShape
// reach the override.
VN_CLASS_SLOTS(DemoShape, m.Area = DemoShape_Area;);
VN_CLASS_SLOTS(DemoBox, m.Area = DemoBox_Area; m.Grow = DemoBox_Grow;);

int32_t DemoShape_Area(DemoShape* _this) { return _this->Side * _this->Side; }
int32_t DemoBox_Area(DemoShape* aThis) {
  // The slot is typed on DemoShape, so the override receives the base pointer and VnDown recovers
  // the DemoBox view. VnSuperSlots<DemoBox> gives the DemoShape slots, so the base Area returns
  // Side squared, which is then scaled by Depth: Side 3 and Depth 1 give 9.
  DemoBox* _this = VnDown<DemoBox>(aThis);
  return VnSuperSlots<DemoBox>().Area(aThis) * _this->Depth;
}
void DemoBox_Grow(DemoBox* _this, int32_t aBy) { _this->Depth += aBy; }

void DemoShape__Init(DemoShape* _this, XObject* aLink, uintptr_t aArg) {
  // The base part is set up first, then VnInitObjectClass runs, and only then are the class's own
  // fields set. __Done undoes these steps in reverse order, class first and base last. Side takes
  // the creation argument.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Side = (int32_t)aArg;
}
void DemoShape__ReInit(DemoShape* _this) { VnReInitSuper(_this); }
void DemoShape__Done(DemoShape* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
void DemoBox__Init(DemoBox* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // DemoBox passes its argument on to DemoShape, so a box made with 3 has Side 3; Depth always
  // starts at 1.
  _this->Depth = 1;
}
void DemoBox__ReInit(DemoBox* _this) { VnReInitSuper(_this); }
void DemoBox__Done(DemoBox* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

// A class whose constructor makes an object and then ends in a panic.
struct DemoTrap {
  XObject _Super;
  int32_t Mark;
};
VN_DECLARE_CLASS(DemoTrap, XObject);
void DemoTrap__Init(DemoTrap* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  // This DemoShape joins the object chain before the panic below, so the failed creation leaves
  // two objects for the collector to find.
  VnNewObjectIndirect(VN_CLASS(DemoShape), 2);
  _this->Mark = 1;
  VnPanic();
}
void DemoTrap__ReInit(DemoTrap* _this) { VnReInitSuper(_this); }
void DemoTrap__Done(DemoTrap* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(DemoTrap, "Demo::Trap", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

VN_DEFINE_CLASS(DemoShape, "Demo::Shape", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
VN_DEFINE_CLASS(DemoBox, "Demo::Box", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

namespace {

TEST_F(Objects, VirtualMethodsFollowTheTableWords) {
  // The slots begin at word 14 and end with a null word.
  const void* const* words = reinterpret_cast<const void* const*>(
      reinterpret_cast<const uint8_t*>(VN_CLASS(DemoBox)) + sizeof(VnMethodTable));
  // The Methods slots begin right after VnMethodTable. End follows DemoBox's two slots, Area and
  // Grow, and is null, closing the slot list; DemoShape's single slot is likewise followed by a
  // null End.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&__vmt_DemoBox.Methods) -
                reinterpret_cast<const uint8_t*>(&__vmt_DemoBox),
            (ptrdiff_t)sizeof(VnMethodTable));
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&__vmt_DemoBox.End) -
                reinterpret_cast<const uint8_t*>(&__vmt_DemoBox),
            (ptrdiff_t)(sizeof(VnMethodTable) + 2 * sizeof(void*)));
  EXPECT_NE(words[0], nullptr);
  EXPECT_NE(words[1], nullptr);
  EXPECT_EQ(words[2], nullptr);
  EXPECT_EQ(__vmt_DemoShape.End, nullptr);
  EXPECT_EQ(__vmt_DemoBox.Base, VN_CLASS(DemoShape));

  // Both objects are made with argument 3, so both have Side 3; the box starts with Depth 1.
  DemoShape* shape = vnobj::New<DemoShape>(VN_CLASS(DemoShape), 3);
  DemoBox* box = vnobj::New<DemoBox>(VN_CLASS(DemoBox), 3);
  // A call through the introducing class's slots reaches the override.
  for (DemoShape* any : {shape, VnBase<DemoShape>(box)})
    EXPECT_EQ(VnSlots<DemoShape>(any).Area(any), any == shape ? 9 : 9 * box->Depth);
  // Grow adds 2 to Depth, making it 3, so the next Area call through the same DemoShape slot gives
  // 3 * 3 * 3 = 27.
  VnSlots<DemoBox>(box).Grow(box, 2);
  EXPECT_EQ(VnSlots<DemoShape>(box).Area(VnBase<DemoShape>(box)), 27);
  // Casting to the base class returns the same pointer, because the DemoShape part sits at the
  // object's start.
  EXPECT_EQ(VnCastObject(X(box), VN_CLASS(DemoShape)), X(box));
}

// --- creation -----------------------------------------------------------------------

TEST_F(Objects, CreationZeroesLinksInitialisesAndCounts) {
  // Reading the counters first isolates this one creation: it should add one object, and
  // sizeof(TestNode) plus one VnObjectBlock link word of memory.
  const int32_t objects = VnNoOfObjects;
  const int32_t memory = VnObjectsMemory;
  TestNode* node = NewNode(42);
  ASSERT_NE(node, nullptr);
  // Both class words name the created class, while _GCT and _Owner start null for a top-level
  // object. The embedded Leaf2 gets its own class and the node as owner, so creation also sets up
  // embedded objects.
  EXPECT_EQ(node->_Super._Class, VN_CLASS(TestNode));
  EXPECT_EQ(node->_Super._CollectorClass, VN_CLASS(TestNode));
  EXPECT_EQ(node->_Super._GCT, nullptr);
  EXPECT_EQ(node->_Super._Owner, nullptr);
  EXPECT_EQ(node->Id, 42);
  EXPECT_EQ(node->Ref1, nullptr);
  EXPECT_EQ(node->Str2, nullptr);
  EXPECT_EQ(node->Leaf2._Super._Owner, X(node));
  EXPECT_EQ(node->Leaf2._Super._Class, VN_CLASS(TestLeaf));
  EXPECT_EQ(VnNoOfObjects, objects + 1);
  EXPECT_EQ(VnObjectsMemory, memory + (int32_t)(sizeof(TestNode) + sizeof(VnObjectBlock)));
  // Neither peak may fall below its current figure. VnMemoryPeak must cover objects, strings and
  // resources together.
  EXPECT_GE(VnObjectsMemoryPeak, VnObjectsMemory);
  EXPECT_GE(VnMemoryPeak, VnObjectsMemory + VnStringsMemory + VnResourcesMemory);

  // The object follows its block's link word.
  EXPECT_EQ(VnIsHeapPtr(reinterpret_cast<uint8_t*>(node) - sizeof(VnObjectBlock)), 1);
}

// An object is counted from the moment it joins the chain: one whose
// constructor never returned is still freed and uncounted by the collector,
// and the figures come back to where they were.
TEST_F(Objects, AnObjectWhoseConstructorPanicsIsCountedAndCollected) {
  // Collecting first removes garbage left by earlier tests. Otherwise the reclaim further down
  // could free unrelated objects and push the counts below the saved values.
  VnReclaimMemory();
  const int32_t objects = VnNoOfObjects;
  const int32_t memory = VnObjectsMemory;
  VN_EXPECT_PANIC(VnNewObjectIndirect(VN_CLASS(DemoTrap), 0));
  // Draining the console keeps the error and panic lines out of later console checks.
  vnobj::TakeLines();
  // Two objects are counted: the DemoTrap itself and the DemoShape its constructor made before
  // panicking.
  EXPECT_EQ(VnNoOfObjects, objects + 2);
  VnReclaimMemory();
  EXPECT_EQ(VnNoOfObjects, objects);
  EXPECT_EQ(VnObjectsMemory, memory);
}

TEST_F(Objects, RootClassInitStoresClassAndOwnerOnly) {
  XObject owner = {};
  XObject object = {};
  // A sentinel 1 in _GCT shows that XObject__Init leaves that field alone. Only _Class and _Owner
  // are written, and none of the header fields reflects the argument 5.
  object._GCT = reinterpret_cast<XObject*>(uintptr_t{1});
  XObject__Init(&object, &owner, 5);
  EXPECT_EQ(object._Class, XObjectClass);
  EXPECT_EQ(object._Owner, &owner);
  EXPECT_EQ(object._CollectorClass, nullptr);
  EXPECT_EQ(object._GCT, reinterpret_cast<XObject*>(uintptr_t{1}));
  // ReInit and Done of the root class leave the class word in place.
  XObject__ReInit(&object);
  XObject__Done(&object);
  EXPECT_EQ(object._Class, XObjectClass);

  // Unlike TestNode, an object of the root class keeps _CollectorClass null, even when it is made
  // through VnNewObjectIndirect.
  XObject* plain = VnNewObjectIndirect(XObjectClass, 0);
  EXPECT_EQ(plain->_Class, XObjectClass);
  EXPECT_EQ(plain->_CollectorClass, nullptr);
}

TEST_F(Objects, ApplicationRootObject) {
  // VnApplicationClass is TestNode here. Setting null afterwards clears the root, so later tests
  // start without one.
  XObject* root = VnNewObjectIndirect(VnApplicationClass, 0);
  VnSetAppRootObject(root);
  EXPECT_EQ(VnGetAppRootObject(), root);
  VnSetAppRootObject(nullptr);
  EXPECT_EQ(VnGetAppRootObject(), nullptr);
}

// kNoMagic differs from a valid table only in its first word, and creation rejects it with code
// 312. kHuge asks for a 256 MiB instance, and the test expects code 10 for it.
const VnMethodTable kNoMagic = {0x434C4154u, "Test::NoMagic", XObjectClass, nullptr,
                                sizeof(XObject), {0, 0, 0, 0, 0, 0},
                                XObject__Init, XObject__ReInit, XObject__Done};
const VnMethodTable kHuge = {VN_CLASS_MAGIC, "Test::Huge", XObjectClass, nullptr,
                             1u << 28, {0, 0, 0, 0, 0, 0},
                             XObject__Init, XObject__ReInit, XObject__Done};

struct CreationError {
  VnClass Class;
  int32_t Code;
};

TEST_F(Objects, CreationErrorsPanic) {
  // A null class gives code 309. In every case the object count is unchanged, so each failure is
  // caught before an object joins the chain.
  for (const CreationError& error : {CreationError{nullptr, 309}, CreationError{&kNoMagic, 312},
                                     CreationError{&kHuge, 10}}) {
    const int32_t objects = VnNoOfObjects;
    VN_EXPECT_PANIC(VnNewObjectIndirect(error.Class, 0)) << error.Code;
    ExpectErrorAndPanic(error.Code);
    EXPECT_EQ(VnNoOfObjects, objects);
  }
}

// --- locks --------------------------------------------------------------------------

TEST_F(Objects, LocksCountTheirEntries) {
  TestNode* node = NewNode(1);
  const int32_t memory = VnObjectsMemory;
  // Both calls accept null and cost no memory.
  VnLockObject(nullptr);
  VnUnlockObject(nullptr);
  EXPECT_EQ(VnObjectsMemory, memory);
  // Each lock adds an entry, even on an object that is already locked. Locks are therefore
  // counted, not flagged: two locks cost two VnLockEntry records, and one unlock gives one back.
  Lock(X(node));
  Lock(X(node));
  EXPECT_EQ(VnObjectsMemory, memory + 2 * (int32_t)sizeof(VnLockEntry));
  Unlock(X(node));
  EXPECT_EQ(VnObjectsMemory, memory + (int32_t)sizeof(VnLockEntry));
}

TEST_F(Objects, UnlockOfAnUnlockedObjectPanics) {
  TestNode* node = NewNode(1);
  Lock(X(node));
  Unlock(X(node));
  // After one lock and one unlock the object has no entries left. A further unlock fails with code
  // 311, with info1 holding the object's address in AddressText form and info2 zero.
  VN_EXPECT_PANIC(VnUnlockObject(X(node)));
  std::string console = vnobj::TakeLines();
  const std::string expected = "VNTR ERROR: code: 311, info1: " + AddressText(node) + ", info2: 0\n";
  EXPECT_EQ(console.rfind(expected, 0), 0u) << console;
}

TEST_F(Objects, LockWithoutMemoryPanics) {
  // The node is made before the heap is used up, so only the lock entry's allocation fails. That
  // failure gives code 12 and leaves the memory figure unchanged.
  vntest::InitHeap(64 << 10);
  TestNode* node = NewNode(1);
  std::vector<void*> blocks = ExhaustHeap();
  const int32_t memory = VnObjectsMemory;
  VN_EXPECT_PANIC(VnLockObject(X(node)));
  ExpectErrorAndPanic(12);
  EXPECT_EQ(VnObjectsMemory, memory);
  FreeAll(blocks);
}

// --- casts --------------------------------------------------------------------------

TEST_F(Objects, Casts) {
  TestDerived* derived = NewDerived(1);
  TestPlain* plain = NewPlain(2);
  // An object to its own class, a base, the root class and an unrelated class.
  EXPECT_EQ(VnCastObject(X(derived), VN_CLASS(TestDerived)), X(derived));
  EXPECT_EQ(VnCastObject(X(derived), VN_CLASS(TestNode)), X(derived));
  EXPECT_EQ(VnCastObject(X(derived), XObjectClass), X(derived));
  // An unrelated class or object yields null rather than a panic, and a null object gives null.
  EXPECT_EQ(VnCastObject(X(derived), VN_CLASS(TestPlain)), nullptr);
  EXPECT_EQ(VnCastObject(X(plain), VN_CLASS(TestNode)), nullptr);
  EXPECT_EQ(VnCastObject(nullptr, VN_CLASS(TestNode)), nullptr);

  EXPECT_EQ(VnCastClass(VN_CLASS(TestDerived), VN_CLASS(TestNode)), VN_CLASS(TestDerived));
  EXPECT_EQ(VnCastClass(VN_CLASS(TestDerived), XObjectClass), VN_CLASS(TestDerived));
  EXPECT_EQ(VnCastClass(VN_CLASS(TestNode), VN_CLASS(TestDerived)), nullptr);
  // With classes, a null target passes the class through unchanged. VnCastObject instead treats a
  // null class as error 310, as the panic below shows.
  EXPECT_EQ(VnCastClass(VN_CLASS(TestNode), nullptr), VN_CLASS(TestNode));
  EXPECT_EQ(VnCastClass(nullptr, VN_CLASS(TestNode)), nullptr);

  EXPECT_EQ(VnClassOf(X(derived)), VN_CLASS(TestDerived));
  EXPECT_EQ(VnClassOf(nullptr), nullptr);

  // Clearing the console makes the error checked next the first line written.
  vntest::ClearConsole();
  VN_EXPECT_PANIC(VnCastObject(X(derived), nullptr));
  ExpectErrorAndPanic(310);
}

// --- auto objects -------------------------------------------------------------------

int gAutoInits = 0;
std::vector<XObject*> gAutoReInits;
// Counts creations. AutoReInit records the visiting order and also appends -1 to gReInit, so its
// calls can be placed among the objects' own ReInit calls.
void AutoInit(XObject*) { gAutoInits++; }
void AutoReInit(XObject* aObject) {
  gAutoReInits.push_back(aObject);
  gReInit.push_back(-1);
}

// Each descriptor gets a procs record of its own, except descriptor 5, which shares kProcs[0] with
// descriptor 0.
const VnAutoObjectProcs kProcs[5] = {{AutoInit, AutoReInit}, {AutoInit, AutoReInit},
                                     {AutoInit, AutoReInit}, {AutoInit, AutoReInit},
                                     {AutoInit, AutoReInit}};
extern const VnAutoObjectDescriptor kAuto[6];
// A variant list pairs style bits with a descriptor and ends in an entry with no bits, whose
// descriptor is the fallback: null for descriptor 1, descriptor 0 for lists 3 and 5. A chosen
// descriptor's own variants are followed again, so descriptor 1 with style 0x4 leads to 3 and then
// on to 4.
const VnStyleVariant kAuto1Variants[] = {{0x1, &kAuto[2]}, {0x4, &kAuto[3]}, {0, nullptr}};
const VnStyleVariant kAuto3Variants[] = {{0x4, &kAuto[4]}, {0, &kAuto[0]}};
const VnStyleVariant kAuto5Variants[] = {{0x2, &kAuto[2]}, {0, &kAuto[0]}};
const VnAutoObjectDescriptor kAuto[6] = {
    {&kProcs[0], 1, nullptr},        {&kProcs[1], 1, kAuto1Variants},
    {&kProcs[2], 1, nullptr},        {&kProcs[3], 1, kAuto3Variants},
    {&kProcs[4], 1, nullptr},        {&kProcs[0], 1, kAuto5Variants}};

// The fixture resets the creation records and saves VnStylesSet, so tests can change the active
// styles; TearDown restores them.
class AutoObjects : public vnobj::ObjectTest {
 protected:
  void SetUp() override {
    vnobj::ObjectTest::SetUp();
    gAutoInits = 0;
    gAutoReInits.clear();
    styles_ = VnStylesSet;
  }
  void TearDown() override {
    VnStylesSet = styles_;
    vnobj::ObjectTest::TearDown();
  }
  // The auto object of a descriptor without variants.
  XObject* Leaf(int aIndex) { return VnGetAutoObject(&kAuto[aIndex], VN_CLASS(TestPlain)); }
  VnStyles styles_ = 0;
};

TEST_F(AutoObjects, ResolveByTheActiveStyles) {
  struct Case {
    int Descriptor;
    VnStyles Styles;
    int Resolved;  // the descriptor without variants it comes to
  };
  // Descriptor 1 with no matching style keeps itself (its fallback is null).
  XObject* own1 = nullptr;
  // Styles 0 match none of descriptor 1's entries and its fallback is null, so descriptor 1 gets
  // an object of its own. The 0x8 request below must return that same object.
  VnStylesSet = 0;
  own1 = VnGetAutoObject(&kAuto[1], VN_CLASS(TestPlain));
  // Style 0x5 carries the bits of both 0x1 and 0x4 yet resolves to 2, so the first matching entry
  // wins. Style 0xC matches 0x4, moves to descriptor 3, and that list's 0x4 entry leads on to 4.
  // Descriptor 3 with no styles falls back to 0, and descriptor 0, having no variants, ignores
  // every style.
  for (const Case& c : {Case{1, 0x1, 2}, Case{1, 0x5, 2}, Case{1, 0x4, 4}, Case{1, 0xC, 4},
                        Case{3, 0x0, 0}, Case{3, 0x4, 4}, Case{5, 0x0, 0}, Case{5, 0x2, 2},
                        Case{0, 0xFF, 0}}) {
    VnStylesSet = c.Styles;
    EXPECT_EQ(VnGetAutoObject(&kAuto[c.Descriptor], VN_CLASS(TestPlain)), Leaf(c.Resolved))
        << "descriptor " << c.Descriptor << " styles " << c.Styles;
  }
  VnStylesSet = 0x8;
  EXPECT_EQ(VnGetAutoObject(&kAuto[1], VN_CLASS(TestPlain)), own1);
  // Only four creations happen across all the requests, so each resolved descriptor keeps one
  // object and later requests return it.
  EXPECT_EQ(gAutoInits, 4);  // descriptors 1, 2, 4, 0
  EXPECT_EQ(VnGetAutoObject(nullptr, VN_CLASS(TestPlain)), nullptr);
}

TEST_F(AutoObjects, EntriesAreCountedAndKeptMostRecentlyUsedFirst) {
  // Each new auto object costs one VnAutoObjectEntry plus the object's whole block.
  const int32_t memory = VnObjectsMemory;
  XObject* a = Leaf(0);
  XObject* b = Leaf(2);
  XObject* c = Leaf(4);
  EXPECT_EQ(VnObjectsMemory, memory + 3 * (int32_t)sizeof(VnAutoObjectEntry) +
                                 3 * vnobj::BlockBytes(VN_CLASS(TestPlain)));
  // Asking again returns the same object and moves its entry to the front. Reconstruction visits
  // entries from the front, so a comes first, then c and b, newest first.
  EXPECT_EQ(Leaf(0), a);  // a becomes the most recently used
  VnReconstructObjects();
  EXPECT_EQ(gAutoReInits, (std::vector<XObject*>{a, c, b}));
}

bool gReentrantPanicked = false;
extern const VnAutoObjectDescriptor kSelf;
void SelfInit(XObject*) {
  // This request comes while kSelf's own object is still being made, and it panics. Panics catches
  // the panic, so the outer creation can carry on.
  gReentrantPanicked = vntest::Panics([] { VnGetAutoObject(&kSelf, VN_CLASS(TestPlain)); });
}
const VnAutoObjectProcs kSelfProcs = {SelfInit, AutoReInit};
const VnAutoObjectDescriptor kSelf = {&kSelfProcs, 1, nullptr};

TEST_F(AutoObjects, RequestDuringItsOwnCreationPanics) {
  gReentrantPanicked = false;
  XObject* object = VnGetAutoObject(&kSelf, VN_CLASS(TestPlain));
  EXPECT_TRUE(gReentrantPanicked);
  std::string console = vnobj::TakeLines();
  // Code 313 carries in info1 the address of the descriptor's procs record, not the address of the
  // descriptor.
  const std::string expected =
      "VNTR ERROR: code: 313, info1: " + AddressText(&kSelfProcs) + ", info2: 0\n";
  EXPECT_EQ(console.rfind(expected, 0), 0u) << console;
  EXPECT_NE(console.find("\nPANIC: System halted\n"), std::string::npos) << console;
  // The outer creation completed its entry.
  EXPECT_EQ(VnGetAutoObject(&kSelf, VN_CLASS(TestPlain)), object);
}

TEST_F(AutoObjects, EntryWithoutMemoryPanics) {
  vntest::InitHeap(64 << 10);
  std::vector<void*> blocks = ExhaustHeap();
  const int32_t memory = VnObjectsMemory;
  // With no room for an entry the request fails with code 14, and the memory figure stays
  // unchanged.
  VN_EXPECT_PANIC(Leaf(0));
  ExpectErrorAndPanic(14);
  EXPECT_EQ(VnObjectsMemory, memory);
  FreeAll(blocks);
}


// --- object variants ------------------------------------------------------------------

}  // namespace

struct TestVariantHost {
  XObject _Super;
  XObject* _Variant;  // the variant block
  XObject* Ref;
  int32_t Id;
};
VN_DECLARE_CLASS(TestVariantHost, XObject);

// The block starts with its own XObject header, followed by one object pointer for the collector,
// the attach argument and spare words that let the variant tables differ in size.
struct TestVariantBlock {
  XObject _Super;
  XObject* Ref;
  uint32_t Arg;
  int32_t Extra[3];
};

std::vector<std::string> gVariantLog;
extern const VnMethodTable kVariantA, kVariantB, kVariantC;

// A variant class's __Init gets the object; it sets up the block's header.
template <const VnMethodTable* TClass>
void VariantInit(XObject* aObject, XObject* aLink, uintptr_t aArg) {
  // The host's _Variant already holds the block when this runs, because __Init receives the host,
  // not the block. The block's header gets the host as owner; aLink only decides whether the log
  // says "linked".
  TestVariantBlock* block =
      reinterpret_cast<TestVariantBlock*>(reinterpret_cast<TestVariantHost*>(aObject)->_Variant);
  XObject__Init(&block->_Super, aObject, aArg);
  block->_Super._Class = TClass;  // a hand-made table: the class word set directly
  block->_Super._CollectorClass = TClass;
  // Arg keeps the attach argument, which is 77 in the first variant test.
  block->Arg = aArg;
  gVariantLog.push_back(std::string("init ") + TClass->Name + (aLink ? " linked" : ""));
}
template <const VnMethodTable* TClass>
void VariantDone(XObject* aObject) {
  (void)aObject;
  gVariantLog.push_back(std::string("done ") + TClass->Name);
}
void VariantReInit(XObject*) {}

// B's own list leads on to C when style 0x4 is set, so a host with styles 0x6 ends at C.
const VnStyleVariant kVariantBVariants[] = {{0x4, &kVariantC}, {0, nullptr}};
// The embedded range is empty at Ref and the object range runs from Ref to Arg, one pointer. The
// slot, ref and string ranges and the end bound all sit at Arg. InstanceSize decides the block's
// bytes: B is 8 and C 4 bytes smaller than the full TestVariantBlock.
#define VARIANT_TABLE(aName, aVariants, aSize, aSelf)                                        \
  {VN_CLASS_MAGIC, aName, XObjectClass, aVariants, aSize,                                  \
   {(uint32_t)offsetof(TestVariantBlock, Ref), (uint32_t)offsetof(TestVariantBlock, Ref),                    \
    (uint32_t)offsetof(TestVariantBlock, Arg), (uint32_t)offsetof(TestVariantBlock, Arg),                    \
    (uint32_t)offsetof(TestVariantBlock, Arg), (uint32_t)offsetof(TestVariantBlock, Arg)},                   \
   VariantInit<aSelf>, VariantReInit, VariantDone<aSelf>}
const VnMethodTable kVariantA = VARIANT_TABLE("Test::VariantA", nullptr,
                                              (uint32_t)sizeof(TestVariantBlock), &kVariantA);
const VnMethodTable kVariantB = VARIANT_TABLE("Test::VariantB", kVariantBVariants,
                                              (uint32_t)sizeof(TestVariantBlock) - 8, &kVariantB);
const VnMethodTable kVariantC = VARIANT_TABLE("Test::VariantC", nullptr,
                                              (uint32_t)sizeof(TestVariantBlock) - 4, &kVariantC);
const VnStyleVariant kHostVariants[] = {{0x1, &kVariantA}, {0x2, &kVariantB}, {0, nullptr}};

void TestVariantHost__Init(TestVariantHost* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Id = (int32_t)aArg;
}
void TestVariantHost__ReInit(TestVariantHost* _this) { VnReInitSuper(_this); }
void TestVariantHost__Done(TestVariantHost* _this) {
  // The block is detached before the class and base are done, so freeing a host also drops its
  // block, as TheCollectorFollowsTheBlock checks.
  VnDetachObjectVariant(&_this->_Super);
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS_VARIANTS(TestVariantHost, "Test::VariantHost", kHostVariants, VN_EMBEDDED(),
                         VN_OBJECTS(Ref), VN_SLOTS(), VN_REFS(), VN_STRINGS());

namespace {

class Variants : public vnobj::ObjectTest {
 protected:
  // The fixture clears the variant log and saves VnStylesSet, which TearDown restores.
  void SetUp() override {
    vnobj::ObjectTest::SetUp();
    gVariantLog.clear();
    styles_ = VnStylesSet;
  }
  void TearDown() override {
    VnStylesSet = styles_;
    vnobj::ObjectTest::TearDown();
  }
  static TestVariantHost* NewHost() {
    return vnobj::New<TestVariantHost>(VN_CLASS(TestVariantHost), 1);
  }
  VnStyles styles_ = 0;
};

TEST_F(Variants, AttachPicksTheLastAlternativeReached) {
  struct Case {
    VnStyles Styles;
    const VnMethodTable* Variant;
  };
  // Style 0x3 matches both host entries yet picks A, the first. Style 0x2 picks B and stops there,
  // because 0x4 is unset. Style 0x6 reaches B and then C through B's list. Styles 0 and 0x8 match
  // nothing, and the closing entry is null, so no block is attached.
  for (const Case& c : {Case{0x0, nullptr}, Case{0x1, &kVariantA}, Case{0x3, &kVariantA},
                        Case{0x2, &kVariantB}, Case{0x6, &kVariantC}, Case{0x8, nullptr}}) {
    TestVariantHost* host = NewHost();
    // A non-null link makes the log entry end in "linked", which shows that aLink reaches the
    // variant's __Init.
    XObject link = {};
    VnStylesSet = c.Styles;
    gVariantLog.clear();
    const int32_t memory = VnObjectsMemory;
    const int32_t objects = VnNoOfObjects;
    VnAttachObjectVariant(X(host), &link, 77);
    if (!c.Variant) {
      EXPECT_EQ(host->_Variant, nullptr) << c.Styles;
      EXPECT_TRUE(gVariantLog.empty());
      continue;
    }
    ASSERT_NE(host->_Variant, nullptr) << c.Styles;
    const TestVariantBlock* block = reinterpret_cast<const TestVariantBlock*>(host->_Variant);
    EXPECT_EQ(block->_Super._Class, c.Variant);
    EXPECT_EQ(block->_Super._Owner, X(host));
    EXPECT_EQ(block->Arg, 77u);
    EXPECT_EQ(block->Ref, nullptr);  // zeroed
    EXPECT_EQ(gVariantLog, (std::vector<std::string>{std::string("init ") + c.Variant->Name +
                                                     " linked"}));
    // The block adds exactly its variant's InstanceSize to the object memory, with no link word,
    // and it is not counted as an object.
    EXPECT_EQ(VnObjectsMemory, memory + (int32_t)c.Variant->InstanceSize);
    EXPECT_EQ(VnNoOfObjects, objects);

    VnDetachObjectVariant(X(host));
    EXPECT_EQ(host->_Variant, nullptr);
    EXPECT_EQ(VnObjectsMemory, memory);
    EXPECT_EQ(gVariantLog.back(), std::string("done ") + c.Variant->Name);
    VnDetachObjectVariant(X(host));  // nothing attached: nothing happens
    EXPECT_EQ(VnObjectsMemory, memory);
  }
}

TEST_F(Variants, AListWhoseFirstAlternativeIsNullSelectsNone) {
  // The first entry's variant is null. With styles 0x1 the second entry would match, yet no block
  // is attached; the host's class word points at a copy of its table that holds this list.
  const VnStyleVariant list[] = {{0x8, nullptr}, {0x1, &kVariantA}, {0, &kVariantA}};
  VnMethodTable host2 = __vmt_TestVariantHost;
  host2.Variants = list;
  TestVariantHost* host = NewHost();
  host->_Super._Class = &host2;
  VnStylesSet = 0x1;
  VnAttachObjectVariant(X(host), nullptr, 0);
  EXPECT_EQ(host->_Variant, nullptr);
  // ... and the collector does not look for a block.
  host->_Variant = reinterpret_cast<XObject*>(uintptr_t{0x10});
  host->_Super._CollectorClass = &host2;
  Lock(X(host));
  VnReclaimMemory();
  // Restoring the real pointer and class words keeps later collections and teardown off the
  // made-up address.
  host->_Variant = nullptr;
  host->_Super._Class = VN_CLASS(TestVariantHost);
  host->_Super._CollectorClass = VN_CLASS(TestVariantHost);
}

TEST_F(Variants, TheCollectorFollowsTheBlock) {
  TestVariantHost* host = NewHost();
  VnStylesSet = 0x1;
  VnAttachObjectVariant(X(host), nullptr, 0);
  TestVariantBlock* block = reinterpret_cast<TestVariantBlock*>(host->_Variant);
  ASSERT_NE(block, nullptr);
  // This node is reachable only through the block's Ref field.
  TestNode* held = NewNode(5);
  block->Ref = X(held);
  Lock(X(host));
  // With the host locked nothing is freed, and _GCT ends up null again in both the block and the
  // held node.
  EXPECT_EQ(VnReclaimMemory(), 0);
  EXPECT_EQ(block->_Super._GCT, nullptr);
  EXPECT_EQ(held->_Super._GCT, nullptr);

  // Without the lock the host goes, and its __Done drops the block.
  Unlock(X(host));
  const int32_t memory = VnObjectsMemory;
  // Two objects go, the host and the node. The block is not counted among them, but its
  // InstanceSize leaves the memory figure along with both object blocks.
  EXPECT_EQ(VnReclaimMemory(), 2);
  EXPECT_EQ(VnObjectsMemory, memory - vnobj::BlockBytes(VN_CLASS(TestVariantHost)) -
                                 vnobj::BlockBytes(VN_CLASS(TestNode)) -
                                 (int32_t)kVariantA.InstanceSize);
  EXPECT_EQ(gVariantLog.back(), "done Test::VariantA");
}

TEST_F(Variants, BlockWithoutMemoryPanics) {
  // The host is made before the heap is used up, so only the block's allocation fails, with code
  // 11. _Variant stays null and memory is unchanged.
  vntest::InitHeap(64 << 10);
  TestVariantHost* host = NewHost();
  VnStylesSet = 0x1;
  std::vector<void*> blocks = ExhaustHeap();
  const int32_t memory = VnObjectsMemory;
  VN_EXPECT_PANIC(VnAttachObjectVariant(X(host), nullptr, 0));
  ExpectErrorAndPanic(11);
  EXPECT_EQ(host->_Variant, nullptr);
  EXPECT_EQ(VnObjectsMemory, memory);
  FreeAll(blocks);
}

// --- re-initialisation ---------------------------------------------------------------

TEST_F(AutoObjects, ReconstructRunsObjectsNewestFirstThenAutoObjects) {
  // Objects are made with ids 1, 2 and 3, then the auto object with id 0. The ReInit log runs 0,
  // 3, 2, 1: newest object first, including the auto object's own class ReInit. Only after that do
  // the auto object procs run, adding -1.
  NewNode(1);
  NewDerived(2);
  NewPlain(3);
  XObject* autoObject = Leaf(0);  // a TestPlain with id 0
  gReInit.clear();
  gAutoReInits.clear();
  VnReconstructObjects();
  EXPECT_EQ(gReInit, (std::vector<int32_t>{0, 3, 2, 1, -1}));
  EXPECT_EQ(gAutoReInits, (std::vector<XObject*>{autoObject}));
}

// --- stack check ---------------------------------------------------------------------

bool StackCheckPasses(uintptr_t aBound1, uintptr_t aBound2) {
  // The helper always unregisters the area after probing, so a failed probe leaves no area behind
  // for later tests.
  VnSetStackAddressArea(reinterpret_cast<void*>(aBound1), reinterpret_cast<void*>(aBound2));
  const bool panicked = vntest::Panics([] { VnStackCheck(); });
  VnSetStackAddressArea(nullptr, nullptr);
  return !panicked;
}

TEST_F(Objects, StackCheckIncludesBothBoundsInEitherOrder) {
  char here = 0;
  // This is a 2 MiB window around a local of this frame. The assert below requires it to hold
  // whatever address the check tests.
  const uintptr_t low = reinterpret_cast<uintptr_t>(&here) - (1u << 20);
  const uintptr_t high = reinterpret_cast<uintptr_t>(&here) + (1u << 20);

  // Bounds given high first are stored low first, so the order of the two arguments does not
  // matter.
  VnSetStackAddressArea(reinterpret_cast<void*>(high), reinterpret_cast<void*>(low));
  EXPECT_EQ(VnStackStartAddress, low);
  EXPECT_EQ(VnStackEndAddress, high);
  VnSetStackAddressArea(nullptr, nullptr);
  ASSERT_TRUE(StackCheckPasses(low, high));

  // The probed address: the lowest end of a range from `low` that passes.
  uintptr_t fail = low;  // [low, fail] fails (nothing below the probe)
  uintptr_t pass = high;
  // Bisection keeps [low, fail] failing and [low, pass] passing, and stops when the two are
  // adjacent. At that point pass is the lowest upper bound that still covers the tested address,
  // so that address is pass itself.
  while (pass - fail > 1) {
    const uintptr_t middle = fail + (pass - fail) / 2;
    (StackCheckPasses(low, middle) ? pass : fail) = middle;
  }
  const uintptr_t probe = pass;
  // An area of a single address passes, so both bounds are inclusive. Moving either end one byte
  // past the probe fails, in either argument order.
  EXPECT_TRUE(StackCheckPasses(probe, probe));
  EXPECT_TRUE(StackCheckPasses(probe, high));
  EXPECT_TRUE(StackCheckPasses(high, probe));
  EXPECT_FALSE(StackCheckPasses(probe + 1, high));
  EXPECT_FALSE(StackCheckPasses(high, probe + 1));
  EXPECT_FALSE(StackCheckPasses(low, probe - 1));
  vntest::ClearConsole();

  // The failed check writes code 395 with no further fields, then panics.
  EXPECT_FALSE(StackCheckPasses(probe + 1, probe + 100));
  std::string console = vnobj::TakeLines();
  EXPECT_EQ(console.rfind("VNTR ERROR: code: 395\n", 0), 0u) << console;
  EXPECT_NE(console.find("\nPANIC: System halted\n"), std::string::npos) << console;
  // Unregistered, nothing is checked.
  EXPECT_EQ(VnStackStartAddress, 0u);
  // With no area registered, VnStackCheck returns without a panic.
  VnStackCheck();
}

TEST_F(Objects, OperationsBeginWithTheStackCheck) {
  TestNode* node = NewNode(1);
  Lock(X(node));
  char here = 0;
  // The area is 64 bytes wide and 64 MiB above this frame, so the probe lies outside it and every
  // checked call below panics.
  const uintptr_t away = reinterpret_cast<uintptr_t>(&here) + (64u << 20);
  VnSetStackAddressArea(reinterpret_cast<void*>(away), reinterpret_cast<void*>(away + 64));
  // The list covers creation, locks, casts, auto objects, variants, collection, reconstruction and
  // the profiler printout, and each entry must panic on its own.
  const std::vector<std::function<void()>> checked = {
      [] { VnNewObjectIndirect(VN_CLASS(TestNode), 0); },
      [&] { VnLockObject(X(node)); },
      [&] { VnUnlockObject(X(node)); },
      [&] { VnCastObject(X(node), XObjectClass); },
      [] { VnCastClass(XObjectClass, XObjectClass); },
      [] { VnGetAutoObject(&kAuto[0], VN_CLASS(TestPlain)); },
      [&] { VnAttachObjectVariant(X(node), nullptr, 0); },
      [&] { VnDetachObjectVariant(X(node)); },
      [] { VnReclaimMemory(); },
      [] { VnReconstructObjects(); },
      [] { VnPrintProfilerStatistic(0); }};
  for (size_t i = 0; i < checked.size(); i++) EXPECT_TRUE(vntest::Panics(checked[i])) << i;
  // These do not check.
  EXPECT_EQ(VnClassOf(X(node)), VN_CLASS(TestNode));
  VnSetAppRootObject(X(node));
  EXPECT_EQ(VnGetAppRootObject(), X(node));
  // These run even with the distant area still set; the two immediate reclaims return 0 here.
  EXPECT_EQ(VnImmediateReclaimMemory(10), 0);
  EXPECT_EQ(VnTestImmediateReclaimMemory(), 0);
  XObject bare = {};
  XObject__Init(&bare, nullptr, 0);
  XObject__ReInit(&bare);
  XObject__Done(&bare);
  VnSetStackAddressArea(nullptr, nullptr);
  // Only the node exists, so the creation attempt above panicked before any object joined the
  // chain.
  EXPECT_EQ(VnNoOfObjects, 1);
  // Clearing the console keeps the panic lines from reaching later checks.
  vntest::ClearConsole();
}

// --- profiler statistics --------------------------------------------------------------

std::string Formatted(const char* aFormat, ...) {
  char text[512];
  va_list args;
  va_start(args, aFormat);
  // vsnprintf cuts text beyond 511 characters; every line built here is far shorter.
  std::vsnprintf(text, sizeof text, aFormat, args);
  va_end(args);
  return text;
}

class Profiler : public vnobj::ObjectTest {
 protected:
  void SetUp() override {
    vnobj::ObjectTest::SetUp();
    // The eight figures are saved in this order and restored by index in TearDown, so the two
    // lists must match.
    saved_ = {VnNoOfDiscardedSurfaces, VnDiscardedSurfacesMemory, VnOffScreenMemory,
              VnOffScreenMemoryPeak,   VnInvocationsMemory,       VnInvocationsMemoryPeak,
              VnResourcesMemory,       VnResourcesMemoryPeak};
  }
  void TearDown() override {
    VnNoOfDiscardedSurfaces = saved_[0];
    VnDiscardedSurfacesMemory = saved_[1];
    VnOffScreenMemory = saved_[2];
    VnOffScreenMemoryPeak = saved_[3];
    VnInvocationsMemory = saved_[4];
    VnInvocationsMemoryPeak = saved_[5];
    VnResourcesMemory = saved_[6];
    VnResourcesMemoryPeak = saved_[7];
    vnobj::ObjectTest::TearDown();
  }
  std::vector<int32_t> saved_;
};

TEST_F(Profiler, PrintsClassAndMemoryStatistics) {
  // Three classes with 1, 3 and 2 objects. The class lines are ordered by count (Node 3, Derived
  // 2, Plain 1), and the profiler holds three entries.
  NewPlain(1);
  NewNode(2);
  NewDerived(3);
  NewNode(4);
  NewDerived(5);
  NewNode(6);
  VnNoOfDiscardedSurfaces = 2;
  VnDiscardedSurfacesMemory = 1000;
  VnResourcesMemory = 5000;
  VnResourcesMemoryPeak = 7000;
  VnOffScreenMemory = 300;
  VnOffScreenMemoryPeak = 400;
  VnInvocationsMemory = 40;
  // The invocation peak is set below the current 40. The printout shows a peak of 40 and keeps it,
  // so printing raises a stale peak to the current figure.
  VnInvocationsMemoryPeak = 20;
  // One profiler entry per class found; these bytes are added to both totals.
  const int32_t profiler = 3 * (int32_t)sizeof(VnProfilerEntry);

  vntest::ClearConsole();
  VnPrintProfilerStatistic(1);
  // The graphics line subtracts the off-screen buffer from the resource figures: 5000 - 300 = 4700
  // now, and 7000 - 400 = 6600 at peak.
  std::string expected =
      Formatted("%8d object(s) of class '%s' (each %d bytes large)\n", 3, "Test::Node",
             (int)sizeof(TestNode)) +
      Formatted("%8d object(s) of class '%s' (each %d bytes large)\n", 2, "Test::Derived",
             (int)sizeof(TestDerived)) +
      Formatted("%8d object(s) of class '%s' (each %d bytes large)\n", 1, "Test::Plain",
             (int)sizeof(TestPlain)) +
      "\n" +
      Formatted("%8d bytes occupied by %d Morva objects (peak %d bytes)\n", VnObjectsMemory,
             VnNoOfObjects, VnObjectsMemoryPeak) +
      Formatted("%8d bytes occupied by %d strings (peak %d bytes)\n", VnStringsMemory,
             VnNoOfStrings, VnStringsMemoryPeak) +
      Formatted("%8d bytes occupied by Graphics Engine objects (without any framebuffers) "
             "(peak %d bytes)\n",
             4700, 6600) +
      Formatted("%8d discarded surface(s) with totally %d bytes due to surface cache overflow\n"
             "         (surface cache is configured with VN_MAX_SURFACE_CACHE_SIZE=%d)\n",
             2, 1000, VnMaxSurfaceCacheSize) +
      Formatted("%8d bytes occupied by the off-screen buffer (used as off-screen framebuffer)\n",
             300) +
      Formatted("%8d bytes occupied in the invocation queue (peak %d bytes)\n", 40, 40) +
      Formatted("%8d bytes occupied by the profiler itself\n", profiler) +
      Formatted("TOTAL : %d bytes, TOTAL PEAK : %d bytes\n",
             profiler + VnObjectsMemory + VnStringsMemory + VnResourcesMemory,
             profiler + VnMemoryPeak) +
      "\n";
  EXPECT_EQ(vnobj::TakeLines(), expected);
  // Printing resets the discarded-surface figures and the invocation memory but keeps the
  // invocation peak.
  EXPECT_EQ(VnNoOfDiscardedSurfaces, 0);
  EXPECT_EQ(VnDiscardedSurfacesMemory, 0);
  EXPECT_EQ(VnInvocationsMemory, 0);
  EXPECT_EQ(VnInvocationsMemoryPeak, 40);

  // Without the flag: no class lines; the entries were freed, so the
  // profiler has no bytes of its own; what was reset stays silent.
  VnOffScreenMemory = 0;
  // With off-screen memory 0, the graphics line shows the full 5000 and the off-screen line
  // disappears. The peak stays 6600, because the off-screen peak of 400 is still subtracted. The
  // discarded-surface line is gone because its count was reset.
  VnPrintProfilerStatistic(0);
  expected =
      "\n" +
      Formatted("%8d bytes occupied by %d Morva objects (peak %d bytes)\n", VnObjectsMemory,
             VnNoOfObjects, VnObjectsMemoryPeak) +
      Formatted("%8d bytes occupied by %d strings (peak %d bytes)\n", VnStringsMemory,
             VnNoOfStrings, VnStringsMemoryPeak) +
      Formatted("%8d bytes occupied by Graphics Engine objects (without any framebuffers) "
             "(peak %d bytes)\n",
             5000, 6600) +
      Formatted("%8d bytes occupied in the invocation queue (peak %d bytes)\n", 0, 40) +
      Formatted("TOTAL : %d bytes, TOTAL PEAK : %d bytes\n",
             VnObjectsMemory + VnStringsMemory + VnResourcesMemory, VnMemoryPeak) +
      "\n";
  EXPECT_EQ(vnobj::TakeLines(), expected);
}

// A class found again moves to the head of the profiler's list, and the sort
// keeps equal counts in list order: objects of the classes Plain, Node,
// Node, Plain (in either walking direction) list Plain first. Without the
// move Node would stay ahead.
TEST_F(Profiler, AFoundEntryMovesToTheHead) {
  NewPlain(1);
  NewNode(2);
  NewNode(3);
  NewPlain(4);
  vntest::ClearConsole();
  VnPrintProfilerStatistic(1);
  const std::string lines = vnobj::TakeLines();
  const std::string expected =
      Formatted("%8d object(s) of class '%s' (each %d bytes large)\n", 2, "Test::Plain", (int)sizeof(TestPlain)) +
      Formatted("%8d object(s) of class '%s' (each %d bytes large)\n", 2, "Test::Node", (int)sizeof(TestNode));
  // Only the class lines are compared; the memory lines that follow depend on other figures.
  EXPECT_EQ(lines.substr(0, expected.size()), expected);
}

TEST_F(Profiler, EntryWithoutMemoryPanics) {
  vntest::InitHeap(64 << 10);
  // One object means the profiler needs one entry, and that allocation fails with code 13.
  NewPlain(1);
  std::vector<void*> blocks = ExhaustHeap();
  vntest::ClearConsole();
  VN_EXPECT_PANIC(VnPrintProfilerStatistic(1));
  ExpectErrorAndPanic(13);
  FreeAll(blocks);
  // Nothing of the failed statistics is left over.
  VnInvocationsMemory = 0;
  VnInvocationsMemoryPeak = 0;
  VnPrintProfilerStatistic(0);
  EXPECT_EQ(vnobj::TakeLines().find("profiler itself"), std::string::npos);
}

// --- memory statistics counters ------------------------------------------------------

TEST(MemoryStatistics, RaisesPeaksThenTheOverallPeak) {
  // The seven counters are saved and zeroed here and restored at the end, so the steps start from
  // zero without disturbing other tests.
  int32_t* const counters[] = {&VnObjectsMemory, &VnObjectsMemoryPeak, &VnStringsMemory,
                               &VnStringsMemoryPeak, &VnResourcesMemory,
                               &VnResourcesMemoryPeak, &VnMemoryPeak};
  int32_t saved[7];
  for (int i = 0; i < 7; i++) {
    saved[i] = *counters[i];
    *counters[i] = 0;
  }
  struct Step {
    void (*Count)(int32_t);
    int32_t Bytes;
    int32_t Expected[7];  // the counters in the order above
  };
  // Each call moves one figure and raises that figure's own peak if it is passed. It then raises
  // the overall peak to the sum of the three current figures if that sum is higher. After step 4
  // the sum is 20 + 50 + 120 = 190, while the drop of 80 in step 3 left both peaks unchanged. The
  // last step gives 120 + 0 + 120 = 240.
  const Step steps[] = {
      {VnCountObjectsMemory, 100, {100, 100, 0, 0, 0, 0, 100}},
      {VnCountStringsMemory, 50, {100, 100, 50, 50, 0, 0, 150}},
      {VnCountObjectsMemory, -80, {20, 100, 50, 50, 0, 0, 150}},
      {VnCountResourcesMemory, 120, {20, 100, 50, 50, 120, 120, 190}},
      {VnCountStringsMemory, -50, {20, 100, 0, 50, 120, 120, 190}},
      {VnCountObjectsMemory, 40, {60, 100, 0, 50, 120, 120, 190}},
      {VnCountObjectsMemory, 60, {120, 120, 0, 50, 120, 120, 240}},
  };
  for (size_t s = 0; s < sizeof steps / sizeof steps[0]; s++) {
    steps[s].Count(steps[s].Bytes);
    for (int i = 0; i < 7; i++) EXPECT_EQ(*counters[i], steps[s].Expected[i]) << s << "/" << i;
  }
  for (int i = 0; i < 7; i++) *counters[i] = saved[i];
}

TEST(MemoryStatistics, SurfaceCacheDefault) { EXPECT_EQ(VnMaxSurfaceCacheSize, 0x800000); }

TEST(Resources, LanguageAndStylesStartAtZero) {
  // Both globals are expected at zero here, which holds because the fixtures above restore
  // VnStylesSet in TearDown.
  EXPECT_EQ(VnLangId, 0u);
  EXPECT_EQ(VnStylesSet, 0u);
}

}  // namespace
