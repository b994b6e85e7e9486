/*
 * Drives the graphics engine as the board's main loop does, on two static RGB565 frame buffers.
 * Start sets up the heap and configuration, starts the engine, fills the buffers and opens the
 * viewport, then creates and locks the root. Stop undoes these steps and restores the saved
 * globals. The loop calls use root_ and viewport_ unchecked, so Start must succeed before any of
 * them. Update draws through a fresh canvas into the back buffer and counts the frames.
 */
#include "support/core/root_screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "gfxdisplay.h"
#include "support/vntest.h"

// The board layer's display handshake: the buffer committed last is shown
// at once.
__attribute__((weak)) void VnBspDisplayWaitForCompletion(void) {}
__attribute__((weak)) void VnBspDisplayCommitBuffer(void* aAddress) { (void)aAddress; }

namespace vntest {
namespace {

// Static storage, so the buffers stay put across Start and Stop; Buffer reads them by index.
uint16_t gFrameBuffers[2][RootScreen::kWidth * RootScreen::kHeight];

// The configuration globals the main loop sets before the engine starts.
int32_t* const kConfiguration[] = {
    &VnMaxStringCacheSize,      &VnMaxSurfaceCacheSize,           &VnMaxGlyphSurfaceWidth,
    &VnMaxGlyphSurfaceHeight,   &VnMaxNoOfGlyphs,                 &VnMaxIssueTasks,
    &VnLazyLoadBitmaps,         &VnLazyLoadBitmapsIfAnimatedOnly, &VnDiscardBitmaps,
    &VnDiscardBitmapsIfAnimatedOnly, &VnDiscardBitmapsIfNotUsedInCurrentUpdate,
    &VnDiscardBitmapsIfNotUsedInRecentUpdates};
// Paired by position with kConfiguration. Start and Stop copy exactly 12 entries through
// saved_[12], so both lists must keep that length.
const int32_t kMainLoopValues[] = {0x4000, 0x400000, 256, 256, 0, 100, 1, 1, 1, 1, 0, 0};
static_assert(sizeof(kConfiguration) / sizeof(kConfiguration[0]) ==
              sizeof(kMainLoopValues) / sizeof(kMainLoopValues[0]));

}  // namespace

RootScreen::RootScreen(std::function<void(uint32_t)> aAdvanceClock)
    : advance_(std::move(aAdvanceClock)) {}

RootScreen::~RootScreen() { Stop(); }

bool RootScreen::Start(VnClass aRootClass, uint16_t aStale) {
  // The board's heap: the SDRAM behind the two frame buffers.
  InitHeap(0x800000 - 0x7F800);
  // The values in force are saved so that Stop can put them back.
  for (int i = 0; i < 12; i++) {
    saved_[i] = *kConfiguration[i];
    *kConfiguration[i] = kMainLoopValues[i];
  }
  // The display adaptation clears it when the engine starts.
  savedPreserve_ = VnPreserveFramebufferContent;
  // engine_ records a started engine; Stop shuts the engine down and restores the configuration
  // only when it is set.
  engine_ = VnInitGraphicsEngine(0) == 1;
  if (!engine_) return false;
  // Every pixel starts at aStale (0xF81F by default), so a pixel that no update has reached keeps
  // that value.
  for (auto& buffer : gFrameBuffers)
    for (uint16_t& pixel : buffer) pixel = aStale;
  viewport_ = VnInitViewport(VnPoint{kWidth, kHeight}, VnRect{0, 0, kWidth, kHeight}, 0, 255,
                             gFrameBuffers[0], gFrameBuffers[1], nullptr, nullptr);
  if (viewport_ == nullptr) return false;
  XObject* root = VnNewObjectIndirect(aRootClass, 0);
  root_ = VnDown<CoreRoot>(root);
  if (root_ == nullptr) return false;
  // The lock keeps the root through collection until Stop unlocks it.
  VnLockObject(root);
  CoreRoot__Initialize(root_, VnPoint{kWidth, kHeight});
  frames_ = 0;
  // Runs the signals posted during the root's initialisation, before any loop step.
  VnProcessSignals();
  return true;
}

void RootScreen::Stop() {
  if (viewport_) VnDoneViewport(viewport_);
  viewport_ = nullptr;
  if (root_) VnUnlockObject(VnObj(root_));
  root_ = nullptr;
  // Signals still pending are dropped and unused memory is reclaimed before the engine is shut
  // down.
  VnDiscardSignals();
  VnReclaimMemory();
  if (engine_) VnDoneGraphicsEngine();
  if (engine_) {
    VnReleaseDecompressBuffers();
    for (int i = 0; i < 12; i++) *kConfiguration[i] = saved_[i];
    VnPreserveFramebufferContent = savedPreserve_;
  }
  engine_ = false;
}

VnRect RootScreen::Update() {
  VnRect drawn = {0, 0, 0, 0};
  GraphicsCanvas* canvas = VnNew<GraphicsCanvas>();
  // A failed canvas allocation, or a viewport that gives no bitmap, returns the empty rect without
  // counting a frame.
  if (canvas == nullptr) return drawn;
  VnBitmap* screen = VnBeginUpdate(viewport_);
  if (screen == nullptr) return drawn;
  GraphicsCanvas__AttachBitmap(canvas, screen);
  drawn = CoreRoot__UpdateGE20(root_, canvas);
  GraphicsCanvas__DetachBitmap(canvas);
  VnEndUpdate(viewport_, drawn);
  // Only a non-empty drawn area counts as a frame; RunFast reads this count to space its
  // iterations by the frame period.
  if (!VnIsRectEmpty(drawn)) frames_++;
  return drawn;
}

bool RootScreen::Iterate(bool aTouchWork) {
  // Touch work from the caller counts as work even when no timer or signal ran.
  bool work = aTouchWork;
  work |= VnProcessTimers() != 0;
  work |= VnProcessSignals() != 0;
  // With nothing done, the update, the heap check and the reclaim are all skipped.
  if (!work) return false;
  if (CoreRoot__DoesNeedUpdate(root_)) Update();
  VnVerifyHeap();
  VnReclaimMemory();
  return true;
}

void RootScreen::Run(uint32_t aMilliseconds) {
  for (uint32_t i = 0; i < aMilliseconds; i++) {
    // Each millisecond is one tick followed by one iteration, so Run(0) does nothing.
    advance_(1);
    Iterate();
  }
}

bool RootScreen::Touch(int32_t aFinger, int32_t aX, int32_t aY, int32_t aState) {
  const VnPoint at = {aX, aY};
  bool result = false;
  // Any other state passes nothing to the root, returns false and still runs an iteration.
  if (aState == 1)
    result = CoreRoot__DriveMultiTouchHitting(root_, 1, aFinger, at);
  else if (aState == 2)
    result = CoreRoot__DriveMultiTouchMovement(root_, aFinger, at);
  else if (aState == 3)
    result = CoreRoot__DriveMultiTouchHitting(root_, 0, aFinger, at);
  // The root's result counts as touch work, so a handled report always gets its update and
  // collection.
  Iterate(result);
  return result;
}

std::vector<bool> RootScreen::RunTouchScript(const std::string& aScript) {
  std::vector<bool> results;
  std::istringstream lines(aScript);
  std::string line;
  uint32_t now = 0;
  for (int number = 1; std::getline(lines, line); number++) {
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream fields(line);
    uint32_t time = 0;
    int32_t finger, x, y;
    std::string state, rest;
    if ((fields >> std::ws).eof()) continue;  // blank
    // A line needs exactly five fields, a known state and a time no earlier than the previous
    // step. Example: "120 0 40 50 down" after a step at 100 runs 20 ms, then presses finger 0 at
    // (40,50).
    const bool ok = bool(fields >> time >> finger >> x >> y >> state) && !(fields >> rest) &&
                    (state == "down" || state == "move" || state == "up") && time >= now;
    if (!ok) {
      ADD_FAILURE() << "touch script line " << number << ": expected \"TIME FINGER X Y down|move|up\""
                    << " in time order: " << line;
      // Parsing stops at the first bad line, and the results gathered so far are returned.
      return results;
    }
    Run(time - now);
    now = time;
    results.push_back(Touch(finger, x, y, state == "down" ? 1 : state == "move" ? 2 : 3));
  }
  return results;
}

// aIndex & 1 maps any index to buffer 0 or 1.
const uint16_t* RootScreen::Buffer(int aIndex) const { return gFrameBuffers[aIndex & 1]; }

const uint16_t* RootScreen::Front() const {
  // Front and Back follow the viewport's current buffers, so they need a started screen.
  return static_cast<const uint16_t*>(viewport_->DisplayViewport->Front->Pixel);
}

const uint16_t* RootScreen::Back() const {
  return static_cast<const uint16_t*>(viewport_->DisplayViewport->Back->Pixel);
}

}  // namespace vntest
