// Resources and their registry: loading a living resource yields the same
// object, a collected one a new object; the entries are counted in the
// resources memory; the variants pick the descriptor.
#include <vector>

#include "support/vnobject_testclasses.h"

namespace {

// The creation argument of VnNewObjectIndirect and of __Init.
template <class R, class A, class B>
B SecondArgument(R (*)(A, B));
template <class R, class A, class B, class C>
C ThirdArgument(R (*)(A, B, C));
using CreationArgument = decltype(SecondArgument(&VnNewObjectIndirect));
using InitArgument = decltype(ThirdArgument(VnInitProc{}));

// Descriptors travel through the creation argument: it holds an address.
static_assert(sizeof(CreationArgument) >= sizeof(void*));
static_assert(sizeof(InitArgument) >= sizeof(void*));

}  // namespace

// A resource class as the class library's: registers its descriptor while
// it lives.
struct TestResource {
  XObject _Super;
  const void* Resource;
};
VN_DECLARE_CLASS(TestResource, XObject);

void TestResource__Init(TestResource* _this, XObject* aLink, InitArgument aArg) {
  XObject__Init(&_this->_Super, aLink, 0);
  VnInitObjectClass(_this);
  const void* descriptor = reinterpret_cast<const void*>(static_cast<uintptr_t>(aArg));
  if (descriptor) {
    VnRegisterResource(&_this->_Super, descriptor);
    _this->Resource = descriptor;
  }
}
void TestResource__ReInit(TestResource* _this) { XObject__ReInit(&_this->_Super); }
void TestResource__Done(TestResource* _this) {
  if (_this->Resource) {
    VnDeregisterResource(&_this->_Super);
    _this->Resource = nullptr;
  }
  VnDoneObjectClass(_this);
  XObject__Done(&_this->_Super);
}
VN_DEFINE_CLASS(TestResource, "Test::Resource", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

namespace {

using vnobj::NewNode;
using vnobj::X;

const uint32_t kDescriptorA[4] = {0x626D7064, 1, 2, 3};
const uint32_t kDescriptorB[4] = {0x666E7464, 4, 5, 6};

const VnResourceVariantEntry kEntries[] = {{0, kDescriptorA}, {5, kDescriptorB}};
const VnVariantTable kTable = {kEntries, 2, nullptr};

class ResourceRegistry : public vnobj::ObjectTest {
 protected:
  void SetUp() override {
    vnobj::ObjectTest::SetUp();
    resources_ = VnResourcesMemory;
  }
  void TearDown() override {
    VnLangId = 0;
    vnobj::ObjectTest::TearDown();
    EXPECT_EQ(VnResourcesMemory, resources_);
  }
  static int32_t EntryBytes() { return static_cast<int32_t>(sizeof(VnResourceEntry)); }
  int32_t resources_ = 0;
};

TEST_F(ResourceRegistry, Figures) {
  if (sizeof(void*) == 4) EXPECT_EQ(sizeof(VnResourceEntry), 16u);
}

TEST_F(ResourceRegistry, RegistryEntriesAreResourcesMemory) {
  XObject* a = X(NewNode(1));
  XObject* b = X(NewNode(2));
  const int32_t objects = VnObjectsMemory;
  VnRegisterResource(a, kDescriptorA);
  VnRegisterResource(b, kDescriptorB);
  EXPECT_EQ(VnResourcesMemory, resources_ + 2 * EntryBytes());
  EXPECT_GE(VnResourcesMemoryPeak, VnResourcesMemory);
  EXPECT_GE(VnMemoryPeak, VnObjectsMemory + VnStringsMemory + VnResourcesMemory);
  EXPECT_EQ(VnObjectsMemory, objects);

  VnRegisterResource(nullptr, kDescriptorA);  // nothing for a null object
  VnRegisterResource(a, nullptr);             // ... or descriptor
  EXPECT_EQ(VnResourcesMemory, resources_ + 2 * EntryBytes());

  VnDeregisterResource(a);
  EXPECT_EQ(VnResourcesMemory, resources_ + EntryBytes());
  VnDeregisterResource(a);  // no longer registered
  VnDeregisterResource(nullptr);
  EXPECT_EQ(VnResourcesMemory, resources_ + EntryBytes());
  VnDeregisterResource(b);
  EXPECT_EQ(VnResourcesMemory, resources_);
}

TEST_F(ResourceRegistry, NoMemoryForAnEntryPanicsWith8) {
  vntest::InitHeap(64 * 1024);
  XObject* a = X(NewNode(1));
  std::vector<void*> blocks;
  while (void* block = VnAlloc(16)) blocks.push_back(block);
  VN_EXPECT_PANIC(VnRegisterResource(a, kDescriptorA));
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 8\r\n"), std::string::npos);
  for (void* block : blocks) VnFree(block);
  EXPECT_EQ(VnResourcesMemory, resources_);
}

TEST_F(ResourceRegistry, ALivingResourceIsLoadedOnce) {
  EXPECT_EQ(VnLoadResource(nullptr, VN_CLASS(TestResource)), nullptr);

  XObject* first = VnLoadResource(&kTable, VN_CLASS(TestResource));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<TestResource*>(first)->Resource, kDescriptorA);
  EXPECT_EQ(VnResourcesMemory, resources_ + EntryBytes());
  EXPECT_EQ(VnLoadResource(&kTable, VN_CLASS(TestResource)), first);
  EXPECT_EQ(VnNoOfObjects, 1);

  // Another language, another descriptor, another object.
  VnLangId = 5;
  XObject* second = VnLoadResource(&kTable, VN_CLASS(TestResource));
  EXPECT_NE(second, first);
  EXPECT_EQ(reinterpret_cast<TestResource*>(second)->Resource, kDescriptorB);
  VnLangId = 0;
  EXPECT_EQ(VnLoadResource(&kTable, VN_CLASS(TestResource)), first);

  // The registry does not keep the objects: a collection frees both and
  // their entries; the next load makes a new object.
  TestNode* root = NewNode(9);
  Lock(X(root));
  root->Ref1 = second;
  VnReclaimMemory();
  EXPECT_EQ(VnNoOfObjects, 2);  // the root and the reached resource
  EXPECT_EQ(VnResourcesMemory, resources_ + EntryBytes());
  XObject* again = VnLoadResource(&kTable, VN_CLASS(TestResource));
  EXPECT_EQ(reinterpret_cast<TestResource*>(again)->Resource, kDescriptorA);
  EXPECT_EQ(VnNoOfObjects, 3);
  VnLangId = 5;
  EXPECT_EQ(VnLoadResource(&kTable, VN_CLASS(TestResource)), second);
}

TEST_F(ResourceRegistry, ATableWithoutAnEntryLoadsNothing) {
  static const VnResourceVariantEntry entries[] = {{5, kDescriptorB}};
  const VnVariantTable table = {entries, 1, nullptr};
  EXPECT_EQ(VnLoadResource(&table, VN_CLASS(TestResource)), nullptr);
  EXPECT_EQ(VnNoOfObjects, 0);
}

}  // namespace
